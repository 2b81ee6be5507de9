// Writer of a model file's canonical text.
#include "modelFileJson.h"

#include <string>
#include <vector>

namespace standin {

namespace modelfile {

namespace {

// The type code decides which member of the value is read. The default branch takes integers
// together with void and unknown codes, so a parameter whose type is not recognised still has its
// integer written.
Json valueJson(const ParamValue& value) {
    switch (value.type) {
        case PARAM_DOUBLE:
            return value.number;
        case PARAM_STRING:
            return value.text;
        case PARAM_BOOLEAN:
            return value.boolean;
        default:
            return value.integer;
    }
}

Json parametersJson(const std::vector<Parameter>& parameters) {
    Json list = Json::array();
    for (const Parameter& parameter : parameters) {
        Json item = Json::object();
        item["name"] = parameter.name;
        // The type is written as its text from paramTypeTable. A code with no row leaves typeName
        // empty, and the bare number is written instead, so the code itself is not lost.
        std::string typeName;
        for (const ParamTypeRow& row : paramTypeTable) {
            if (row.code == parameter.value.type) {
                typeName = row.text;
            }
        }
        if (typeName.empty()) {
            item["type"] = parameter.value.type;
        } else {
            item["type"] = typeName;
        }
        // The value key is left out just for a void or unknown type whose integer is 0. An integer
        // parameter of 0 still writes "value": 0, and a void one holding 5 writes 5.
        bool valueless = (parameter.value.type == PARAM_VOID || typeName.empty()) && parameter.value.integer == 0;
        if (!valueless) {
            item["value"] = valueJson(parameter.value);
        }
        if (parameter.unreadable) {
            item["unreadable"] = true;
        }
        list.push_back(item);
    }
    return list;
}

// Shared by the rows of a family table and by the model's own simulate block. The result is
// written even when it is zero, while the other keys appear just when they carry something.
Json regenerationJson(const RegenerationOutcome& outcome) {
    Json item = Json::object();
    item["result"] = outcome.result;
    if (!outcome.failingFeatures.empty()) {
        item["failingFeatures"] = outcome.failingFeatures;
    }
    // notifyResult is optional, so the test asks whether it was set, not whether it is nonzero: a
    // set value of 0 is written.
    if (outcome.notifyResult) {
        item["notifyResult"] = *outcome.notifyResult;
    }
    return item;
}

// Calls itself for a row that holds a table of its own, so the depth of the output follows the
// nesting of the data. Columns and instances are written even when empty.
Json familyTableJson(const FamilyTable& table) {
    Json item = Json::object();
    Json columns = Json::array();
    for (const FamilyColumn& column : table.columns) {
        // Kind 1 is the short form, a bare string. Another kind needs the object form, because the
        // string alone would lose the kind.
        if (column.kind == 1) {
            columns.push_back(column.name);
        } else {
            Json entry = Json::object();
            entry["name"] = column.name;
            entry["kind"] = column.kind;
            columns.push_back(entry);
        }
    }
    item["columns"] = columns;
    Json rows = Json::array();
    for (const FamilyRow& row : table.rows) {
        Json entry = Json::object();
        entry["name"] = row.name;
        // Cells are keyed by column name, not by position, so the names within one table have to
        // differ for each cell to keep its own entry. A table without columns writes no cells key.
        if (!table.columns.empty()) {
            Json cells = Json::object();
            for (size_t i = 0; i < table.columns.size(); ++i) {
                // The size test must come before the index, since a row may hold fewer cells than
                // there are columns. With three columns and one cell, the second and third are
                // written as "*", the same mark as a cell flagged default. Cells beyond the last
                // column are not written.
                bool isDefault = i >= row.cells.size() || row.cells[i].isDefault;
                cells[table.columns[i].name] = isDefault ? Json("*") : valueJson(row.cells[i].value);
            }
            entry["cells"] = cells;
        }
        // The value 2 is the one that goes unwritten, so here a 0 does appear in the text.
        if (row.verification != 2) {
            entry["verification"] = row.verification;
        }
        if (row.broken) {
            entry["broken"] = true;
        }
        // nested is a container, but just its first element is written. It must be tested for
        // empty before front() is called.
        if (!row.nested.empty()) {
            entry["familyTable"] = familyTableJson(row.nested.front());
        }
        if (row.regeneration) {
            entry["simulate"] = Json::object();
            entry["simulate"]["regeneration"] = regenerationJson(*row.regeneration);
        }
        rows.push_back(entry);
    }
    item["instances"] = rows;
    return item;
}

// Serves both directions, children and parents. An entry with no targets still writes an empty
// references array, and a target's state is written just when it differs from 1.
Json extRefsJson(const std::vector<ExtRefEntry>& entries) {
    Json list = Json::array();
    for (const ExtRefEntry& entry : entries) {
        Json item = Json::object();
        item["type"] = entry.type;
        Json refs = Json::array();
        for (const ExtRefTarget& target : entry.references) {
            Json ref = Json::object();
            ref["model"] = target.model;
            if (target.state != 1) {
                ref["state"] = target.state;
            }
            refs.push_back(ref);
        }
        item["references"] = refs;
        list.push_back(item);
    }
    return list;
}

// Builds the whole document from the model. Optional members are written when set, even if they
// hold an empty text or zero; plain lists, texts and flags are written when they differ from their
// empty or usual value. A new field should follow one of these two patterns, so that a minimal
// model stays a minimal text.
Json modelJson(const ModelFile& model) {
    Json top = Json::object();
    if (model.name) {
        top["name"] = *model.name;
    }
    top["type"] = model.type;
    if (model.subtype) {
        top["subtype"] = *model.subtype;
    }
    if (model.skeleton) {
        top["skeleton"] = true;
    }
    if (!model.material.empty()) {
        top["material"] = model.material;
    }
    if (!model.materials.empty()) {
        top["materials"] = model.materials;
    }
    if (!model.parameters.empty()) {
        top["parameters"] = parametersJson(model.parameters);
    }
    if (!model.features.empty()) {
        Json features = Json::array();
        for (const Feature& feature : model.features) {
            Json item = Json::object();
            item["id"] = feature.id;
            // A component writes a model key in place of a type key, so the two kinds of feature
            // have different shapes in the text.
            bool component = feature.type == FEATURE_COMPONENT;
            if (!component) {
                item["type"] = feature.type;
            }
            if (feature.status != 0) {
                item["status"] = feature.status;
            }
            if (!feature.name.empty()) {
                item["name"] = feature.name;
            }
            if (feature.hidden) {
                item["hidden"] = true;
            }
            if (feature.embedded) {
                item["embedded"] = true;
            }
            // These keys belong to components alone. A flag such as frozen that is set on a
            // feature of another type is not written.
            if (component) {
                item["model"] = feature.model;
                if (feature.bulk) {
                    item["bulk"] = true;
                }
                if (feature.unplaced) {
                    item["unplaced"] = true;
                }
                // Components are placed unless the file says otherwise.
                if (!feature.placed) {
                    item["placed"] = false;
                }
                if (feature.substitute) {
                    item["substitute"] = true;
                }
                if (feature.packaged) {
                    item["packaged"] = true;
                }
                if (feature.frozen) {
                    item["frozen"] = true;
                }
                if (feature.underconstrained) {
                    item["underconstrained"] = true;
                }
            }
            if (feature.group) {
                item["group"] = Json::object();
                item["group"]["udf"] = feature.group->udf;
                item["group"]["instance"] = feature.group->instance;
            }
            // Feature parameters go through the same function as the model's own, so both lists
            // follow one format.
            if (!feature.parameters.empty()) {
                item["parameters"] = parametersJson(feature.parameters);
            }
            features.push_back(item);
        }
        top["features"] = features;
    }
    if (model.familyTable) {
        top["familyTable"] = familyTableJson(*model.familyTable);
    }
    // Once the model has drawing data the object is written, even if it ends up as {}: the
    // presence of the key is information in itself.
    if (model.drawing) {
        Json drawing = Json::object();
        if (!model.drawing->models.empty()) {
            drawing["models"] = model.drawing->models;
        }
        if (!model.drawing->format.empty()) {
            drawing["format"] = model.drawing->format;
        }
        if (!model.drawing->sheets.empty()) {
            Json sheets = Json::array();
            for (const Sheet& sheet : model.drawing->sheets) {
                Json item = Json::object();
                item["paperSize"] = sheet.paperSize;
                item["width"] = sheet.width;
                item["height"] = sheet.height;
                item["units"] = sheet.units;
                item["orientation"] = sheet.orientation;
                // The size, units and orientation of a sheet are written unconditionally; just the
                // regeneration code has a silent value, 0.
                if (sheet.regeneration != 0) {
                    item["regeneration"] = sheet.regeneration;
                }
                sheets.push_back(item);
            }
            drawing["sheets"] = sheets;
        }
        top["drawing"] = drawing;
    }
    // As with the drawing, the object appears whenever the data is there. Its type is written in
    // each case and the assembly just when it is named.
    if (model.mfg) {
        Json mfg = Json::object();
        mfg["type"] = model.mfg->type;
        if (!model.mfg->assembly.empty()) {
            mfg["assembly"] = model.mfg->assembly;
        }
        top["mfg"] = mfg;
    }
    if (!model.dependencies.empty()) {
        top["dependencies"] = model.dependencies;
    }
    if (!model.declared.empty()) {
        top["declared"] = model.declared;
    }
    if (!model.layers.empty()) {
        Json layers = Json::array();
        for (const Layer& layer : model.layers) {
            Json item = Json::object();
            item["name"] = layer.name;
            item["status"] = layer.status;
            layers.push_back(item);
        }
        top["layers"] = layers;
    }
    if (!model.simplifiedReps.empty()) {
        top["simplifiedReps"] = model.simplifiedReps;
    }
    if (model.symbolicRep) {
        top["symbolicRep"] = true;
    }
    // The outer test keeps an empty externalReferences object out of the text; the inner ones do
    // the same for each direction.
    if (!model.externalChildren.empty() || !model.externalParents.empty()) {
        Json refs = Json::object();
        if (!model.externalChildren.empty()) {
            refs["children"] = extRefsJson(model.externalChildren);
        }
        if (!model.externalParents.empty()) {
            refs["parents"] = extRefsJson(model.externalParents);
        }
        top["externalReferences"] = refs;
    }
    const Simulation& sim = model.simulate;
    // Collected apart from top and attached at the end, so that a model with nothing to simulate
    // gets no simulate key.
    Json simulate = Json::object();
    if (sim.retrieval) {
        simulate["retrieval"] = *sim.retrieval;
    }
    if (!sim.retrievalErrors.empty()) {
        simulate["retrievalErrors"] = sim.retrievalErrors;
    }
    // All three lists are written once the optional is set, even empty ones. That keeps a set
    // answer of three empty lists apart from no answer at all.
    if (sim.failedFeatures) {
        Json lists = Json::object();
        lists["failed"] = sim.failedFeatures->failed;
        lists["childrenOfFailed"] = sim.failedFeatures->childrenOfFailed;
        lists["childrenOfExternalFailed"] = sim.failedFeatures->childrenOfExternalFailed;
        simulate["failedFeatures"] = lists;
    }
    if (sim.regeneration) {
        simulate["regeneration"] = regenerationJson(*sim.regeneration);
    }
    if (sim.regenerationOnRetrieval) {
        simulate["regenerationOnRetrieval"] = regenerationJson(*sim.regenerationOnRetrieval);
    }
    if (sim.regenerationStatus != 0) {
        simulate["regenerationStatus"] = sim.regenerationStatus;
    }
    // One value that differs from its default brings out all three: 0 errors, 2 warnings and not
    // saved writes errors 0, warnings 2 and saved false.
    if (sim.modelCheck.errors != 0 || sim.modelCheck.warnings != 0 || sim.modelCheck.saved) {
        Json check = Json::object();
        check["errors"] = sim.modelCheck.errors;
        check["warnings"] = sim.modelCheck.warnings;
        check["saved"] = sim.modelCheck.saved;
        simulate["modelCheck"] = check;
    }
    if (sim.cannotSave) {
        simulate["cannotSave"] = true;
    }
    Json reported = Json::object();
    // Pairs each key with a pointer to the optional behind it, so that one loop can treat the
    // three alike. The pointers lead into the model passed in and are used just within this call.
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"device", &sim.modelData.device}, {"path", &sim.modelData.path}, {"type", &sim.modelData.type}};
    for (const auto& field : fields) {
        // One star reaches the optional and tests whether it is set; the second star, on the next
        // line, reaches the text. A text that is set but empty is therefore still written.
        if (*field.second) {
            reported[field.first] = **field.second;
        }
    }
    if (!reported.empty()) {
        simulate["modelData"] = reported;
    }
    if (!simulate.empty()) {
        top["simulate"] = simulate;
    }
    return top;
}

}  // namespace

}  // namespace modelfile

using namespace modelfile;

// The tree goes through recoded before it is turned into text. The output is indented by two
// spaces and ends in exactly one newline added here.
std::string writeModelText(const ModelFile& model) {
    return recoded(modelJson(model), true).dump(2) + "\n";
}

}  // namespace standin
