// The difference report of two models: each section lists the items of both models
// (parameters, components, features, family-table columns and instances) as named
// fields, matches them by key and writes one line per item that differs.
#include "mdlCompare.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "exportFile.h"
#include "mdlState.h"
#include "modelFile.h"
#include "standin.h"

namespace standin {

namespace {

using mdl::Model;

// One thing a section compares: its key and its fields (label, value) in a fixed order.
// A field with an empty label is the item's value itself.
struct Item {
    // The text that findItem matches on, and also what the report prints. Removed and changed
    // lines show the spelling of the first model, added lines that of the second.
    std::string key;
    // findField stops at the first field with a given label, so a label should occur once in an
    // item; a second field of the same label would not be compared.
    std::vector<std::pair<std::string, std::string>> fields;
};

// to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale: 10.0 becomes "10", 0.1 becomes "0.1". The longest such text has 24
// characters, so 32 are enough. It writes no terminator, hence the end taken from result.ptr.
std::string numberText(double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The quotes keep a string "5" apart from an integer 5 in the report. A type code without a case
// of its own is shown by the integer member.
std::string valueText(const ParamValue& value) {
    switch (value.type) {
        case PARAM_DOUBLE:
            return numberText(value.number);
        case PARAM_STRING:
            return "\"" + value.text + "\"";
        case PARAM_BOOLEAN:
            return value.boolean ? "true" : "false";
        default:
            return std::to_string(value.integer);
    }
}

// A code that valueTypeName has no name for still gets a text of its own, so two unknown types
// remain distinguishable.
std::string typeName(int code) {
    std::string name = valueTypeName(code);
    return name.empty() ? "type " + std::to_string(code) : name;
}

// The type is a field beside the value, because the value text alone can hide a change: an integer
// 5 and a double 5.0 both read "5", and then only the "type" field differs.
Item parameterItem(const std::string& key, const Parameter& parameter) {
    return Item{key, {{"", valueText(parameter.value)}, {"type", typeName(parameter.value.type)}}};
}

// Parameters of a feature become fields of that feature's item, not items themselves, so several
// changed ones still make one line and count as one difference.
void addParameterFields(Item* item, const std::vector<Parameter>& parameters) {
    for (const Parameter& parameter : parameters) {
        item->fields.emplace_back("parameter " + parameter.name,
                                  valueText(parameter.value) + " (" + typeName(parameter.value.type) + ")");
    }
}

// Serves two sections: with `components` true it takes the component features, with false all the
// others, so a feature lands in exactly one of them. The key is the feature id; a feature whose id
// differs between the models shows as one removed and one added.
std::vector<Item> componentItems(const Model& model, bool components) {
    std::vector<Item> items;
    for (const Feature& feature : model.data.features) {
        if ((feature.type == FEATURE_COMPONENT) != components) {
            continue;
        }
        Item item{std::to_string(feature.id), {}};
        if (components) {
            // The placed model has the empty label, so exchanging it reads "changed  7: a -> b"
            // without a word before the names.
            item.fields.emplace_back("", feature.model);
        } else {
            item.fields.emplace_back("type", std::to_string(feature.type));
            // The name is listed when there is one, so naming a feature later shows as "name none
            // -> X". The hidden mark below works the same way.
            if (!feature.name.empty()) {
                item.fields.emplace_back("name", feature.name);
            }
        }
        item.fields.emplace_back("status", std::to_string(feature.status));
        if (feature.hidden) {
            item.fields.emplace_back("hidden", "yes");
        }
        addParameterFields(&item, feature.parameters);
        items.push_back(std::move(item));
    }
    return items;
}

// Any code besides 0 and 1 gives the same text, so two different codes of that sort do not count
// as a difference.
const char* verificationText(int status) {
    switch (status) {
        case 0:
            return "verified";
        case 1:
            return "failed";
        default:
            return "not verified";
    }
}

// Every instance of the tree, a row before the rows of its own table; a nested row names
// its generic, which is an instance name and so the same in both models.
void familyItems(const FamilyTable& table, const std::string& generic, std::vector<Item>* items) {
    for (const FamilyRow& row : table.rows) {
        Item item{"instance " + row.name, {}};
        // Rows of the top table come with an empty generic and get no such field. An instance that
        // moves from the top table into a nested one therefore shows "generic none -> X".
        if (!generic.empty()) {
            item.fields.emplace_back("generic", generic);
        }
        // The table's columns drive the loop, not the row's cells: a row with fewer cells than
        // columns reads as "*" for the rest, the same as a cell set to its default.
        for (size_t column = 0; column < table.columns.size(); ++column) {
            const FamilyCell* cell = column < row.cells.size() ? &row.cells[column] : nullptr;
            item.fields.emplace_back(table.columns[column].name,
                                     cell == nullptr || cell->isDefault ? "*" : valueText(cell->value));
        }
        item.fields.emplace_back("verification", verificationText(row.verification));
        items->push_back(std::move(item));
        for (const FamilyTable& nested : row.nested) {
            familyItems(nested, row.name, items);
        }
    }
}

// Without a family table the list is empty, so comparing with a model that has one reports each of
// its columns and instances as added or removed. The "column " and "instance " prefixes keep a
// column and an instance of the same name from matching each other.
std::vector<Item> familyTableItems(const Model& model) {
    std::vector<Item> items;
    if (!model.data.familyTable) {
        return items;
    }
    for (const FamilyColumn& column : model.data.familyTable->columns) {
        Item item{"column " + column.name, {}};
        // Kind 1 is left out, which leaves the item without fields; its line then ends after the
        // column name.
        if (column.kind != 1) {
            item.fields.emplace_back("kind", std::to_string(column.kind));
        }
        items.push_back(std::move(item));
    }
    // Columns of nested tables get no items of their own; they appear as fields of the instances
    // in those tables.
    familyItems(*model.data.familyTable, "", &items);
    return items;
}

std::vector<Item> parameterItems(const Model& model) {
    std::vector<Item> items;
    for (const Parameter& parameter : model.data.parameters) {
        items.push_back(parameterItem(parameter.name, parameter));
    }
    return items;
}

// The first match wins. The pointer leads into `items` and holds as long as that vector is neither
// changed nor destroyed.
const Item* findItem(const std::vector<Item>& items, const std::string& key) {
    for (const Item& item : items) {
        if (mdl::sameText(item.key, key)) {
            return &item;
        }
    }
    return nullptr;
}

// Labels are compared exactly, unlike keys. Null means the item lacks the field, which differs
// from a field with an empty value.
const std::string* findField(const Item& item, const std::string& label) {
    for (const auto& field : item.fields) {
        if (field.first == label) {
            return &field.second;
        }
    }
    return nullptr;
}

std::string fieldText(const std::pair<std::string, std::string>& field) {
    return field.first.empty() ? field.second : field.first + " " + field.second;
}

// Used for items that one model lacks, where there is nothing to compare: fields ("", "bolt") and
// ("status", "0") give "bolt, status 0".
std::string summary(const Item& item) {
    std::string text;
    for (const auto& field : item.fields) {
        text += (text.empty() ? "" : ", ") + fieldText(field);
    }
    return text;
}

// "label a -> b" for every field that differs; a field one side lacks shows as "none".
std::string changes(const Item& first, const Item& second) {
    // Collects the labels of both items, those of the first in their order and then the new ones
    // of the second, so that a field only the second has is reported too.
    std::vector<std::string> labels;
    for (const Item* item : {&first, &second}) {
        for (const auto& field : item->fields) {
            bool known = false;
            for (const std::string& label : labels) {
                known = known || label == field.first;
            }
            if (!known) {
                labels.push_back(field.first);
            }
        }
    }
    std::string text;
    for (const std::string& label : labels) {
        const std::string* a = findField(first, label);
        const std::string* b = findField(second, label);
        // At least one of the two is present, since each label came from one of the items. An
        // absent field differs from any present one.
        if (a != nullptr && b != nullptr && *a == *b) {
            continue;
        }
        text += (text.empty() ? "" : "; ") + (label.empty() ? "" : label + " ") + (a == nullptr ? "none" : *a) +
                " -> " + (b == nullptr ? "none" : *b);
    }
    return text;
}

void line(std::string* out, const char* what, const std::string& key, const std::string& text) {
    *out += std::string("  ") + what + key + (text.empty() ? "" : ": " + text) + "\n";
}

// Writes one section and answers how many lines of difference it has.
int section(std::string* out, const char* heading, const std::vector<Item>& first, const std::vector<Item>& second) {
    *out += std::string(heading) + "\n";
    // The first pass covers what the first model has (removed or changed), the second adds only
    // keys the first lacks, so an item present in both is counted once.
    int count = 0;
    for (const Item& item : first) {
        const Item* other = findItem(second, item.key);
        if (other == nullptr) {
            line(out, "removed  ", item.key, summary(item));
            ++count;
        } else if (std::string changed = changes(item, *other); !changed.empty()) {
            line(out, "changed  ", item.key, changed);
            ++count;
        }
    }
    for (const Item& item : second) {
        if (findItem(first, item.key) == nullptr) {
            line(out, "added    ", item.key, summary(item));
            ++count;
        }
    }
    if (count == 0) {
        *out += first.empty() && second.empty() ? "  none in either\n" : "  no differences\n";
    }
    return count;
}

// For an instance, the file named is that of the generic at the top of its family; the " in ..."
// part is dropped if no such generic is found or it has no file.
std::string origin(const Model& model) {
    if (model.instance) {
        const Model* top = mdl::topGenericOf(model);
        return "instance of " + model.genericName + (top != nullptr && !top->file.empty() ? " in " + top->file : "");
    }
    return model.file.empty() ? "new, not saved" : model.file;
}

}  // namespace

// Builds the text without writing anything. The counts of all sections are summed, and that sum
// alone decides the closing line.
std::string differenceReportText(const Model& first, const Model& second) {
    std::string out = "difference report\n";
    for (const auto& [label, model] :
         {std::pair<const char*, const Model*>{"first:  ", &first}, {"second: ", &second}}) {
        out += label + model->name + "." + mdl::typeTextOf(model->type) + " (" + origin(*model) + ")\n";
    }
    out += "(added: only in the second model; removed: only in the first)\n\n";

    // Both models yield one item with the same key, so this section can show a change but no added
    // or removed item. An unset subtype is replaced by the type's default, so it equals the same
    // subtype given explicitly.
    auto typeItem = [](const Model& model) {
        int subtype = model.data.subtype.value_or(defaultSubtype(model.data.type));
        Item item{"type", {{"", mdl::typeTextOf(model.type)}, {"subtype", std::to_string(subtype)}}};
        if (model.data.skeleton) {
            item.fields.emplace_back("skeleton", "yes");
        }
        return std::vector<Item>{item};
    };
    // "none" stands in for an empty material so that the item always has a value and a new
    // material reads "none -> steel".
    auto materialItem = [](const Model& model) {
        return std::vector<Item>{Item{"material", {{"", model.data.material.empty() ? "none" : model.data.material}}}};
    };
    int count = section(&out, "type", typeItem(first), typeItem(second));
    count += section(&out, "parameters", parameterItems(first), parameterItems(second));
    count += section(&out, "components", componentItems(first, true), componentItems(second, true));
    count += section(&out, "features", componentItems(first, false), componentItems(second, false));
    count += section(&out, "family table", familyTableItems(first), familyTableItems(second));
    count += section(&out, "material", materialItem(first), materialItem(second));
    out += count == 0 ? "\nthe models do not differ\n" : "\ndifferences: " + std::to_string(count) + "\n";
    return out;
}

// Both handles are resolved before any text is built. The call name handed on is that of the
// toolkit function which leads here.
ProError writeDifferenceReport(ProMdl first, ProMdl second, const std::string& hostPath) {
    const Model* a = mdl::modelOf(first);
    const Model* b = mdl::modelOf(second);
    if (a == nullptr || b == nullptr || hostPath.empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    return exports::writeExportText("ProOutputFileWrite", hostPath, differenceReportText(*a, *b));
}

}  // namespace standin
