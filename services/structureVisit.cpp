// One level of a structure analysis: the models one model is directly related to
// (components, drawing solids, dependencies, declared models, the generic of an
// instance, the instances of a generic, its drawing), and the dispatcher that merges
// them by the model's type.
#include "structure.h"

#include <cwchar>

#include "ProAsmcomp.h"
#include "ProDrawing.h"
#include "ProFamtable.h"
#include "ProFeature.h"
#include "ProModelitem.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "nameTables.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

bool isOn(int setting) {
    return setting >= 0;
}

// An unreadable name becomes an empty string, so trace lines can be written without a check.
std::string nameOf(ProMdl model) {
    return getModelName(model).value_or("");
}

// Every visitor's frame: "-> in", one step deeper for the work, "-> out" with the count.
struct visitorFrame {
    // Only the pointer is kept, so the text has to outlive the frame; the callers pass literals or
    // the names in the relation kinds.
    const char* ownName;
    std::string modelName;
    bool shown;
    visitorFrame(const char* name, ProMdl model, bool show = true)
        : ownName(name), modelName(nameOf(model)), shown(show) {
        if (shown) {
            traceMessage("%s (%s) -> in\n", ownName, modelName.c_str());
        }
        // The indent happens even when the frame is not shown, and out() undoes it under the same
        // terms. No destructor does this, so every frame needs exactly one call of out(), or the
        // later trace stays shifted.
        traceIndent();
    }
    int out(const std::vector<visitModelStruct>& list) const {
        traceOutdent();
        int size = static_cast<int>(list.size());
        if (shown) {
            traceMessage("%s (%s) -> out: %i\n", ownName, modelName.c_str(), size);
        }
        return size;
    }
};

// The count is taken and traced before the records are moved away, since the moved vector no
// longer tells its size. The caller's list is replaced, not appended to; with a null list only the
// count is returned.
int finish(const visitorFrame& frame, std::vector<visitModelStruct>& found, std::vector<visitModelStruct>* list) {
    int size = frame.out(found);
    if (list != nullptr) {
        *list = std::move(found);
    }
    return size;
}

// What a record takes from the model it stands for.
void describeModel(visitModelStruct* record, ProMdl model, bool withSubType) {
    record->modelId = model;
    // If the model gives no name, the one already in the record stays, such as the name.type text
    // a relation was looked up by. The path has no such fallback and becomes empty.
    if (std::optional<std::string> name = getModelName(model)) {
        record->name = *name;
    }
    record->path = getModelPath(model).value_or("");
    record->modelIs = getModelIs(model);
    record->subType = withSubType ? getModelSubType(model) : 0;
}

// The working directory comes back when the visit ends, however it ends.
struct directoryRestore {
    // Read when the object is created, so it has to be declared before the directory is changed.
    // If the directory could not be read, the destructor leaves the current one in place.
    std::optional<std::string> remembered = getWorkingDirectory();
    ~directoryRestore() {
        if (remembered) {
            setWorkingDirectory(remembered);
        }
    }
};

// The dependency and declared lists work alike.
struct relationKind {
    const char* ownName;
    const char* label;  // the reporter's label of the list query
    // Both Toolkit list calls share this signature, which lets visitRelations run either through
    // one pointer.
    ProError (*list)(ProMdl, ProMdlnameTypeRecord**, int*);
    const char* freeLabel;
    int visitType;
    // Selects only the wording of the trace; the lookup and the records are the same for both
    // kinds.
    bool dependencies;
};

const relationKind dependenciesKind = {"visitDependencies",    "ProMdlDependenciesGet",
                                       ProMdlDependenciesList, "ProArrayFree: dependenciesList",
                                       visitTypeDependencies,  true};
const relationKind declaredKind = {
    "visitDeclared", "ProMdlDeclaredList", ProMdlDeclaredList, "ProArrayFree: declaredList", visitTypeDeclared, false};

int visitRelations(const relationKind& kind, ProMdl model, std::vector<visitModelStruct>* list) {
    visitorFrame frame(kind.ownName, model);
    std::vector<visitModelStruct> found;
    ProMdlnameTypeRecord* entries = nullptr;
    int count = 0;
    ProError result = kind.list(model, &entries, &count);
    if (result != PRO_TK_E_NOT_FOUND) {
        printProError(kind.ownName, kind.label, result);
    }
    if (result != PRO_TK_NO_ERROR || entries == nullptr) {
        count = 0;
    }
    struct names {
        std::string name;
        std::string type;
    };
    std::vector<names> relations;
    for (int i = 0; i < count; ++i) {
        // A relation whose name could not be had is left out (reported); the level then
        // counts as failed.
        std::optional<std::string> name = fromWideChecked(entries[i].name, 81, kind.ownName);
        std::optional<std::string> type = name ? fromWideChecked(entries[i].type, 11, kind.ownName) : std::nullopt;
        if (name && type) {
            relations.push_back({*name, *type});
        }
    }
    if (kind.dependencies) {
        traceMessage("found dependencies (%i):\n", count);
    } else {
        traceMessage("found declared (%i):\n", count);
    }
    traceIndent();
    for (size_t i = 0; i < relations.size(); ++i) {
        traceMessage("%i: %s.%s\n", static_cast<int>(i), relations[i].name.c_str(), relations[i].type.c_str());
    }
    traceOutdent();
    for (const names& relation : relations) {
        if (kind.dependencies) {
            traceMessage("now check dependencies <%s.%s>\n", relation.name.c_str(), relation.type.c_str());
        } else {
            traceMessage("check declared: %s.%s\n", relation.name.c_str(), relation.type.c_str());
        }
        traceIndent();
        visitModelStruct record;
        initVisitModelStruct(&record);
        record.visitType = kind.visitType;
        record.name = relation.name + "." + relation.type;
        ProMdl related = nullptr;
        if (initModel(relation.name, relation.type, &related) == PRO_TK_NO_ERROR) {
            if (kind.dependencies) {
                traceMessage("<%s> is in memory ...\n", record.name.c_str());
            }
        } else {
            related = nullptr;
            ProName wideName;
            ProError retrieved = PRO_TK_LINE_TOO_LONG;
            if (toWide(wideName, PRO_NAME_SIZE, relation.name, kind.ownName, "model name")) {
                retrieved = retrieveModelByName(wideName, getModelTypeFromExtension(relation.type), &related);
            }
            if (retrieved != PRO_TK_NO_ERROR) {
                related = nullptr;
                traceMessage("*** %s : could not retrieve <%s.%s>\n", kind.ownName, relation.name.c_str(),
                             relation.type.c_str());
                record.retrieveError = 1;
            }
        }
        if (related != nullptr) {
            describeModel(&record, related, true);
        }
        found.push_back(record);
        traceOutdent();
    }
    if (entries != nullptr) {
        printProError(kind.ownName, kind.freeLabel, ProArrayFree(reinterpret_cast<ProArray*>(&entries)));
    }
    return finish(frame, found, list);
}

// X + D: the declared models and then the dependencies whose names X lacks.
std::vector<visitModelStruct> withRelations(const std::vector<visitModelStruct>& base,
                                            const std::vector<visitModelStruct>& declared,
                                            const std::vector<visitModelStruct>& dependencies) {
    std::vector<visitModelStruct> withDeclared;
    checkDeclaredList(base, declared, &withDeclared);
    std::vector<visitModelStruct> merged;
    // The second check works on the outcome of the first, so a dependency is compared with the
    // declared models as well as with the base list. Swapping the two calls would change which of
    // them takes precedence.
    checkDependenciesList(withDeclared, dependencies, &merged);
    return merged;
}

}  // namespace

// ---- The dispatcher -----------------------------------------------------------------------------

int visitModel(ProMdl model, std::vector<visitModelStruct>* list) {
    const char* ownName = "visitModel";
    std::string modelName = nameOf(model);
    std::optional<std::string> folder = getModelPath(model);
    // Has to stand before the directory change below, because it remembers the directory at this
    // point. The old one returns only when the function ends, so all visits in between run in the
    // model's folder.
    directoryRestore restore;
    // Related models named without a folder are found next to the model first.
    setWorkingDirectory(folder);
    traceMessage("%s (%s) -> in\n", ownName, modelName.c_str());
    traceIndent();
    std::vector<visitModelStruct> result;

    // The result of getModelType is not looked at: a type still at 0 leads to the error branch,
    // and the visit ends with an empty list.
    ProMdlType type = 0;
    getModelType(model, &type);
    if (type <= 0) {
        traceMessage("*** visitModel (%s): could not get model type\n", modelName.c_str());
    } else {
        traceIndent();
        std::vector<visitModelStruct> instances;  // I
        std::vector<visitModelStruct> generic;    // G
        std::vector<visitModelStruct> components;
        std::vector<visitModelStruct> solids;
        std::vector<visitModelStruct> declared;
        std::vector<visitModelStruct> dependencies;
        std::vector<visitModelStruct> drawings;  // W
        bool retrieveDependencies = isOn(settings.RETRIEVE_DEPENDENCIES);
        switch (type) {
            case PRO_PART:
            case PRO_ASSEMBLY: {
                // This test and the next are independent, so a model that is both generic and
                // instance fills both lists.
                if (isGenericModel(model) == 1 && isOn(checkInstancesRecursive)) {
                    visitGeneric(model, &instances, 1);
                }
                if (isInstanceModel(model) == 1) {
                    visitInstance(model, &generic);
                }
                if (type == PRO_ASSEMBLY) {
                    visitAssembly(model, &components);
                }
                if (retrieveDependencies) {
                    visitDeclared(model, &declared);
                    visitDependencies(model, &dependencies);
                }
                // A part has no component list to merge into, so its declared models serve as the
                // base. The merge goes through a separate vector because dependencies is still
                // being read as input.
                if (type == PRO_PART && retrieveDependencies) {
                    std::vector<visitModelStruct> merged;
                    checkDependenciesList(declared, dependencies, &merged);
                    dependencies = std::move(merged);
                }
                if (isOn(settings.SEARCH_FOR_DRAWINGS)) {
                    findDrawing(model, &drawings);
                }
                // The order of the result depends on the type: a part lists instances, generic and
                // then relations, an assembly its components with the relations first. Drawings
                // come last for both.
                if (type == PRO_PART) {
                    addToModelStructList(&result, instances);
                    addToModelStructList(&result, generic);
                    if (retrieveDependencies) {
                        addToModelStructList(&result, dependencies);
                    }
                } else {
                    addToModelStructList(
                        &result, retrieveDependencies ? withRelations(components, declared, dependencies) : components);
                    addToModelStructList(&result, instances);
                    addToModelStructList(&result, generic);
                }
                addToModelStructList(&result, drawings);
                break;
            }
            // The solids shown on the drawing take the place that components have in an assembly:
            // they are the base the relations are merged into.
            case PRO_DRAWING:
                visitDrawing(model, &solids);
                if (retrieveDependencies) {
                    visitDeclared(model, &declared);
                    visitDependencies(model, &dependencies);
                    addToModelStructList(&result, withRelations(solids, declared, dependencies));
                } else {
                    addToModelStructList(&result, solids);
                }
                break;
            case PRO_LAYOUT:
                // A layout's declared models are always part of its structure.
                visitDeclared(model, &declared);
                // Layouts follow their own setting; RETRIEVE_DEPENDENCIES has no influence here.
                if (isOn(settings.RETRIEVE_LAYOUT_DEPENDENCIES)) {
                    visitDependencies(model, &dependencies);
                    std::vector<visitModelStruct> merged;
                    checkDependenciesList(declared, dependencies, &merged);
                    addToModelStructList(&result, merged);
                } else {
                    addToModelStructList(&result, declared);
                }
                break;
            // Other types are no error: the result stays empty and the count is 0.
            default:
                traceMessage("sorry, this type is under construction ...\n");
                break;
        }
        traceOutdent();
    }
    traceOutdent();
    // Taken before the move below, as the trace line and the return value both need it.
    int size = static_cast<int>(result.size());
    if (list != nullptr) {
        *list = std::move(result);
    }
    traceMessage("%s (%s) -> out: %i\n", ownName, modelName.c_str(), size);
    return size;
}

// ---- Components -----------------------------------------------------------------------------------

int visitAssembly(ProMdl model, std::vector<visitModelStruct>* list) {
    visitorFrame frame("visitAssembly", model);
    std::vector<visitModelStruct> found;
    ProMdlType type = 0;
    getModelType(model, &type);
    if (type != PRO_ASSEMBLY) {
        traceMessage("*** model <%s> is not a ASSEMBLY or MFG!\n", frame.modelName.c_str());
    } else {
        // A visit that stops keeps the records made before. Its result is no line of its
        // own, but a visit that failed may have missed components.
        ProError visited = ProSolidFeatVisit(model, visitModelFeatureAction, nullptr, &found);
        if (visited != PRO_TK_NO_ERROR && visited != PRO_TK_E_NOT_FOUND) {
            noteHostFailure("visitAssembly", "ProSolidFeatVisit", visited);
        }
    }
    return finish(frame, found, list);
}

ProError visitModelFeatureAction(ProFeature* feature, ProError status, void* list) {
    const char* ownName = "visitModelFeatureAction";
    if (status != PRO_TK_NO_ERROR) {
        printProError(ownName, "filterStatus", status);
    }
    int featureType = 0;
    ProError result = ProFeatureTypeGet(feature, &featureType);
    printProError(ownName, "ProFeatureTypeGet", result);
    if (result != PRO_TK_NO_ERROR || featureType != PRO_FEAT_COMPONENT) {
        return PRO_TK_NO_ERROR;
    }
    ProMdlType componentType = 0;
    wchar_t wideName[PRO_LINE_SIZE] = {};
    if (getAsmcompMdlName(feature, &componentType, wideName) != PRO_TK_NO_ERROR) {
        return PRO_TK_NO_ERROR;
    }
    std::optional<std::string> narrowName = fromWideChecked(wideName, PRO_LINE_SIZE, ownName);
    if (!narrowName) {
        return PRO_TK_NO_ERROR;
    }
    std::string componentName = *narrowName;
    const char* typeText = getExtensionFromModelType(componentType);
    std::string provisional = componentName + "." + typeText;
    traceMessage("visitModelFeatureAction (%s) -> in\n", provisional.c_str());
    traceIndent();

    visitModelStruct record;
    initVisitModelStruct(&record);
    record.name = provisional;
    record.visitType = visitTypeAssembly;
    record.featureType = feature->type;
    record.featureId = feature->id;
    record.featureOwner = feature->owner;
    int featureStatus = 0;
    if (getFeatureStatus(feature, &featureStatus) == PRO_TK_NO_ERROR) {
        record.featureStatus = featureStatus;
        traceMessage("featureStatus of <%s>:\n", provisional.c_str());
        printFeatureStatus(featureStatus);
        traceMessage("feature info:\n");
        printFeatureData(feature, 1);
    }

    ProMdl component = nullptr;
    result = ProAsmcompMdlGet(feature, &component);
    if (result == PRO_TK_E_NOT_FOUND) {
        component = nullptr;
        if (isOn(settings.RETRIEVE_SUPPRESSED)) {
            if (retrieveModelByName(wideName, componentType, &component) != PRO_TK_NO_ERROR) {
                component = nullptr;
                traceMessage("*** %s (%s.%s) -> could not retrieve it\n", ownName, componentName.c_str(), typeText);
                record.retrieveError = 1;
            }
        } else {
            traceMessage("do not retrieve suppressed: <%s.%s>\n", componentName.c_str(), typeText);
            if (initModel(componentName, typeText, &component) != PRO_TK_NO_ERROR) {
                component = nullptr;
            }
        }
    } else if (result != PRO_TK_NO_ERROR) {
        printProError(ownName, "ProAsmcompMdlGet", result);
        component = nullptr;
    }

    int quantity = 0;
    if (component != nullptr) {
        ProBoolean hidden = PRO_B_FALSE;
        result = ProModelitemIsHidden(feature, &hidden);
        printProError(ownName, "ProModelitemIsHidden", result);
        record.featureIsHidden = result == PRO_TK_NO_ERROR && hidden == PRO_B_TRUE ? 1 : -1;
        record.modelId = component;
        record.subType = getModelSubType(component);
        record.modelIs = getModelIs(component);
        if (std::optional<std::string> modelName = getModelName(component)) {
            record.name = *modelName;
            if (!platform::equalsNoCase(provisional, *modelName)) {
                std::string instance;
                std::string generic;
                std::string type;
                splittFeatureName(provisional, &instance, &generic, &type);
                std::string baseName;
                std::string baseType;
                splittFileNameToNameAndType(*modelName, &baseName, &baseType);
                if (!platform::equalsNoCase(instance, baseName)) {
                    traceMessage("*** featureName <%s> <-- ??? --> modelName <%s>\n", provisional.c_str(),
                                 modelName->c_str());
                }
            }
        }
        record.path = getModelPath(component).value_or("");

        // A bulk item stands for as many pieces as its quantity parameter says.
        ProMdlsubtype subtype = PROMDLSTYPE_NONE;
        result = ProMdlSubtypeGet(component, &subtype);
        printProError(ownName, "ProMdlSubtypeGet", result);
        if (result == PRO_TK_NO_ERROR && subtype == PROMDLSTYPE_BULK) {
            std::optional<std::string> value;
            if (getFeatureParameter(feature->owner, *feature, "BOM_REPORT_QUANTITY", &value) == PRO_TK_NO_ERROR &&
                value) {
                quantity = textToInt(*value);
                traceMessage("found BULK with parameter <BOM_REPORT_QUANTITY>: <%s> = <%i>\n", value->c_str(),
                             quantity);
            }
        }
    }

    auto* records = static_cast<std::vector<visitModelStruct>*>(list);
    int copies = quantity > 0 ? quantity : 1;
    for (int copy = 1; copy <= copies && records != nullptr; ++copy) {
        if (copy > 1) {
            traceMessage("*** add BULK <%i> to structure ...\n", copy);
        }
        records->push_back(record);
    }
    traceOutdent();
    traceMessage("visitModelFeatureAction (%s) -> out\n", record.name.c_str());
    return PRO_TK_NO_ERROR;
}

// ---- Drawings, dependencies, declared models, the generic -------------------------------------------

int visitDrawing(ProMdl model, std::vector<visitModelStruct>* list) {
    const char* ownName = "visitDrawing";
    // The in and out lines appear only with debug tracing on, while the indent is made either way.
    visitorFrame frame(ownName, model, debugOn());
    std::vector<visitModelStruct> found;
    ProMdlType type = 0;
    if (getModelType(model, &type) == PRO_TK_NO_ERROR && type == PRO_DRAWING) {
        ProSolid* solids = nullptr;
        ProError result = ProDrawingSolidsCollect(model, &solids);
        printProError(ownName, "ProDrawingSolidsCollect", result);
        if (result == PRO_TK_NO_ERROR && solids != nullptr) {
            int count = 0;
            result = ProArraySizeGet(solids, &count);
            printProError(ownName, "ProArraySizeGet: drawingList", result);
            // The result is part of the loop condition, so a failed size query yields no records;
            // the array is still freed below.
            for (int i = 0; result == PRO_TK_NO_ERROR && i < count; ++i) {
                visitModelStruct record;
                initVisitModelStruct(&record);
                record.visitType = visitTypeDrawing;
                // No subtype is asked for here, so the record's subType is 0.
                describeModel(&record, solids[i], false);
                found.push_back(record);
            }
            printProError(ownName, "ProArrayFree: drawingList", ProArrayFree(reinterpret_cast<ProArray*>(&solids)));
        }
    }
    return finish(frame, found, list);
}

int visitDependencies(ProMdl model, std::vector<visitModelStruct>* list) {
    return visitRelations(dependenciesKind, model, list);
}

int visitDeclared(ProMdl model, std::vector<visitModelStruct>* list) {
    return visitRelations(declaredKind, model, list);
}

int visitInstance(ProMdl model, std::vector<visitModelStruct>* list) {
    visitorFrame frame("visitInstance", model);
    std::vector<visitModelStruct> found;
    ProMdl generic = nullptr;
    // Gives at most one record. A failed lookup or a null generic is not traced as an error and
    // ends with a count of 0.
    if (getGenericModelId(model, &generic) == PRO_TK_NO_ERROR && generic != nullptr) {
        visitModelStruct record;
        initVisitModelStruct(&record);
        // The type names the relation followed, not the role of the model found: the record stands
        // for the generic, yet the tree marks it with 'i' because it was reached from an instance.
        record.visitType = visitTypeInstance;
        describeModel(&record, generic, true);
        traceMessage("found <%s>\n", record.name.c_str());
        found.push_back(record);
    }
    return finish(frame, found, list);
}

// ---- Groups -------------------------------------------------------------------------------------------

ProError visitModelGroups(ProMdl model) {
    traceMessage("%s:\n", nameOf(model).c_str());
    traceIndent();
    // Neither a filter nor a data pointer is passed, so the groups are only traced and nothing is
    // collected. The caller gets the result of the visit itself.
    ProError result = ProSolidGroupVisit(model, visitModelGroupAction, nullptr, nullptr);
    traceOutdent();
    return result;
}

// Returns PRO_TK_NO_ERROR even when a name cannot be read, so one unreadable group does not end
// the visit for those after it.
ProError visitModelGroupAction(ProGroup* group, ProError status, void*) {
    const char* ownName = "visitModelGroupAction";
    if (status != PRO_TK_NO_ERROR) {
        printProError(ownName, "filterStatus", status);
    }
    // Both buffers start zeroed, so an instance name that is not filled in prints as empty, which
    // the trace text explains as the generic.
    ProName udfName = {};
    ProName instanceName = {};
    ProError result = ProUdfNameGet(group, udfName, instanceName);
    printProError(ownName, "ProUdfNameGet", result);
    if (result == PRO_TK_NO_ERROR) {
        traceMessage("group info: udfname: <%s>, name of the instance: <%s> => if empty the generic\n",
                     fromWide(udfName, PRO_NAME_SIZE).c_str(), fromWide(instanceName, PRO_NAME_SIZE).c_str());
    }
    return PRO_TK_NO_ERROR;
}
