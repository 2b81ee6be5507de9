// Structure records and record lists: membership by name, merges, the filters that
// turn a structure into lists of files, handles or component features, the father
// look-up, and the list printers.
#include "structure.h"

#include "ProMdl.h"
#include "hostText.h"
#include "models.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// Path lists hold what fits the host's path field. A cut entry could match another
// file in isInPathList, so a text that does not fit is left out with an error line.
bool fitsPathList(const std::string& text, const char* caller) {
    ProPath field;
    return toWide(field, PRO_PATH_SIZE, text, caller, "path list entry");
}

void addToPathList(std::vector<std::string>* pathList, const std::string& text, const char* caller) {
    if (isInPathList(*pathList, text) == 1 || !fitsPathList(text, caller)) {
        return;
    }
    pathList->push_back(text);
}

}  // namespace

// ---- Records and record lists ----------------------------------------------------------------

void initVisitModelStruct(visitModelStruct* record) {
    if (record != nullptr) {
        *record = visitModelStruct{};
    }
}

int isInModelStructList(const std::vector<visitModelStruct>& list, const visitModelStruct& record) {
    for (const visitModelStruct& entry : list) {
        if (platform::equalsNoCase(entry.name, record.name)) {
            if (entry.modelId != record.modelId) {
                traceMessage("??? found model with the same name but different modelId: <%s>\n", entry.name.c_str());
            }
            return 1;
        }
    }
    return -1;
}

void addSingleToModelStructList(std::vector<visitModelStruct>* list, const visitModelStruct& record) {
    if (list != nullptr) {
        list->push_back(record);
    }
}

void addToModelStructList(std::vector<visitModelStruct>* list, const std::vector<visitModelStruct>& addList) {
    if (list == nullptr) {
        return;
    }
    // The list may be added to itself; copy first so that nothing moves under the loop.
    std::vector<visitModelStruct> copies = addList;
    list->insert(list->end(), copies.begin(), copies.end());
}

ProError checkModelStructList(const char* label, const std::vector<visitModelStruct>& baseList,
                              const std::vector<visitModelStruct>& otherList,
                              std::vector<visitModelStruct>* mergedList) {
    traceMessage("%s () -> in\n", label);
    std::vector<visitModelStruct> merged = baseList;
    for (const visitModelStruct& record : otherList) {
        traceMessage("check <%s>\n", record.name.c_str());
        // Against the merged list as it stands, so a name twice in otherList comes once.
        if (isInModelStructList(merged, record) == 1) {
            traceMessage("=> was in the list before\n");
        } else {
            traceMessage("=> add it to the list\n");
            merged.push_back(record);
        }
    }
    traceMessage("%s () -> out: %i\n", label, static_cast<int>(merged.size()));
    if (mergedList != nullptr) {
        *mergedList = std::move(merged);
    }
    return PRO_TK_NO_ERROR;
}

ProError checkDeclaredList(const std::vector<visitModelStruct>& baseList,
                           const std::vector<visitModelStruct>& declaredList,
                           std::vector<visitModelStruct>* mergedList) {
    return checkModelStructList("checkDeclaredList", baseList, declaredList, mergedList);
}

ProError checkDependenciesList(const std::vector<visitModelStruct>& baseList,
                               const std::vector<visitModelStruct>& dependenciesList,
                               std::vector<visitModelStruct>* mergedList) {
    return checkModelStructList("checkDependenciesList", baseList, dependenciesList, mergedList);
}

// ---- Filters ------------------------------------------------------------------------------------

ProError filterDrawingsFromVisitModelList(std::vector<visitModelStruct>* list) {
    if (list == nullptr) {
        return PRO_TK_NO_ERROR;
    }
    std::vector<visitModelStruct> kept;
    for (const visitModelStruct& record : *list) {
        std::string name;
        std::string type;
        splittFileNameToNameAndType(record.name, &name, &type);
        if (!platform::equalsNoCase(type, "drw")) {
            kept.push_back(record);
        }
    }
    *list = std::move(kept);
    return PRO_TK_NO_ERROR;
}

ProError filterModelListFromModelStruct(const std::vector<visitModelStruct>& list, std::vector<ProMdl>* modelList) {
    std::vector<ProMdl> models;
    for (const visitModelStruct& record : list) {
        if (record.modelId != nullptr && isInModelList(models, record.modelId) == -1) {
            models.push_back(record.modelId);
        }
    }
    if (modelList != nullptr) {
        *modelList = std::move(models);
    }
    return PRO_TK_NO_ERROR;
}

ProError filterModelNameFromModelStruct(const std::vector<visitModelStruct>& list, std::vector<std::string>* pathList) {
    std::vector<std::string> files;
    for (const visitModelStruct& record : list) {
        addToPathList(&files, record.path + record.name, "filterModelNameFromModelStruct");
    }
    if (pathList != nullptr) {
        *pathList = std::move(files);
    }
    return PRO_TK_NO_ERROR;
}

ProError filterFailedModelFromModelStruct(const std::vector<visitModelStruct>& list,
                                          std::vector<std::string>* pathList) {
    std::vector<std::string> failed;
    for (const visitModelStruct& record : list) {
        if (record.retrieveError == 1) {
            addToPathList(&failed, record.name, "filterFailedModelFromModelStruct");
        }
    }
    if (pathList != nullptr) {
        *pathList = std::move(failed);
    }
    return PRO_TK_NO_ERROR;
}

ProError filterModifiedModelFromModelList(const std::vector<ProMdl>& modelList, std::vector<std::string>* pathList) {
    const char* ownName = "filterModifiedModelFromModelList";
    std::vector<std::string> modified;
    for (ProMdl model : modelList) {
        ProBoolean isModified = PRO_B_FALSE;
        ProError result = ProMdlModificationVerify(model, &isModified);
        printProError(ownName, "ProMdlModificationVerify", result);
        if (result != PRO_TK_NO_ERROR || isModified != PRO_B_TRUE) {
            continue;
        }
        if (std::optional<std::string> name = getModelName(model)) {
            addToPathList(&modified, *name, ownName);
        }
    }
    if (pathList != nullptr) {
        *pathList = std::move(modified);
    }
    return PRO_TK_NO_ERROR;
}

ProError filterFeatureListForModelIdFromModelStruct(ProMdl model, const std::vector<visitModelStruct>& list,
                                                    std::vector<ProModelitem>* featureList) {
    std::vector<ProModelitem> features;
    for (const visitModelStruct& record : list) {
        // Records read back from a cache file carry the cached model as owner also
        // when they are no component; only a component has a feature id.
        if (record.featureOwner == model && record.featureId != 0) {
            ProModelitem item = {};
            item.type = record.featureType;
            item.id = record.featureId;
            item.owner = record.featureOwner;
            features.push_back(item);
        }
    }
    if (featureList != nullptr) {
        *featureList = std::move(features);
    }
    return PRO_TK_NO_ERROR;
}

ProError filterInstancesOfGenericFromModelList(ProMdl generic, const std::vector<visitModelStruct>& list,
                                               std::vector<visitModelStruct>* instanceList) {
    std::vector<visitModelStruct> instances;
    for (const visitModelStruct& record : list) {
        if (record.modelIs != modelIsInstance && record.modelIs != modelIsInstanceAndGeneric) {
            continue;
        }
        // Without a model in session the top-level generic cannot be asked for.
        if (record.modelId == nullptr) {
            continue;
        }
        ProMdl topGeneric = nullptr;
        if (getHighestGenericModelId(record.modelId, &topGeneric) != PRO_TK_NO_ERROR || topGeneric != generic) {
            continue;
        }
        if (isInModelStructList(instances, record) == -1) {
            instances.push_back(record);
        }
    }
    if (instanceList != nullptr) {
        *instanceList = std::move(instances);
    }
    return PRO_TK_NO_ERROR;
}

ProError getFatherListFromVisitModelStructForModelName(const std::string& name,
                                                       const std::vector<visitModelStruct>& list,
                                                       std::vector<std::string>* pathList) {
    const char* ownName = "getFatherListFromVisitModelStructForModelName";
    std::vector<std::string> fathers;
    if (debugOn()) {
        traceMessage("search for model <%s> in modelStruct\n", name.c_str());
    }
    for (const visitModelStruct& record : list) {
        if (!platform::equalsNoCase(record.name, name)) {
            continue;
        }
        if (debugOn()) {
            traceMessage("found model <%s> in modelStruct with treeSerialId <%i>\n", record.name.c_str(),
                         record.treeSerialId);
            traceMessage("try to get the name of the master with treeMasterId <%i>\n", record.treeMasterId);
        }
        std::optional<std::string> father = getNameOfMasterId(list, record.treeMasterId);
        if (debugOn()) {
            traceMessage("name of treeMasterId <%i>: <%s>\n", record.treeMasterId, father ? father->c_str() : "");
        }
        if (father) {
            addToPathList(&fathers, *father, ownName);
        }
    }
    if (pathList != nullptr) {
        *pathList = std::move(fathers);
    }
    return PRO_TK_NO_ERROR;
}

ProError getFatherListForWideModelName(const wchar_t* name, const std::vector<visitModelStruct>& list,
                                       std::vector<std::string>* pathList) {
    return getFatherListFromVisitModelStructForModelName(fromWide(name, PRO_PATH_SIZE), list, pathList);
}

std::optional<std::string> getNameOfMasterId(const std::vector<visitModelStruct>& list, int treeMasterId) {
    std::optional<std::string> name;
    for (const visitModelStruct& record : list) {
        if (record.treeSerialId != treeMasterId) {
            continue;
        }
        if (debugOn()) {
            traceMessage("found for treeMasterId treeSerialId: <%i>\n", record.treeSerialId);
            traceMessage("name of this model: <%s>\n", record.name.c_str());
        }
        name = record.name;
    }
    return name;
}

// ---- Tests on the other lists ------------------------------------------------------------------

int isInPathList(const std::vector<std::string>& pathList, const std::string& name) {
    for (const std::string& entry : pathList) {
        if (platform::equalsNoCase(entry, name)) {
            return 1;
        }
    }
    return -1;
}

int isInModelList(const std::vector<ProMdl>& modelList, ProMdl model) {
    for (ProMdl entry : modelList) {
        if (entry == model) {
            return 1;
        }
    }
    return -1;
}

void addToModelList(std::vector<ProMdl>* modelList, ProMdl model) {
    if (modelList != nullptr && isInModelList(*modelList, model) == -1) {
        modelList->push_back(model);
    }
}

// ---- Printers -------------------------------------------------------------------------------------

void printVisitModelStruct(const visitModelStruct& record) {
    traceMessage("name: <%s>, visitType: <%i>, featureStatus: <%i>, error?: <%i>\n", record.name.c_str(),
                 record.visitType, record.featureStatus, record.retrieveError);
}

void printModelStructList(const std::vector<visitModelStruct>& list) {
    traceIndent();
    traceMessage("%i models\n", static_cast<int>(list.size()));
    traceIndent();
    for (const visitModelStruct& record : list) {
        printVisitModelStruct(record);
    }
    traceOutdent();
    traceOutdent();
}

void printModelList(const std::vector<ProMdl>& modelList) {
    traceIndent();
    traceMessage("%i models\n", static_cast<int>(modelList.size()));
    // The entry printer indents one step of its own.
    for (ProMdl model : modelList) {
        printModelNameWithPath(model);
    }
    traceOutdent();
}

void printProPathList(const std::vector<std::string>& pathList) {
    traceIndent();
    traceMessage("%i models:\n", static_cast<int>(pathList.size()));
    traceIndent();
    int number = 0;
    for (const std::string& entry : pathList) {
        traceMessage("%i. <%s>\n", ++number, entry.c_str());
    }
    traceOutdent();
    traceOutdent();
}

void printFullModelNameList(const std::vector<std::string>& nameStructList) {
    printProPathList(nameStructList);
}

void printFailedModelList(const std::vector<std::string>& failedList, const std::vector<visitModelStruct>& list) {
    traceIndent();
    traceMessage("%i models:\n", static_cast<int>(failedList.size()));
    traceIndent();
    int number = 0;
    for (const std::string& failed : failedList) {
        traceMessage("%i. <%s>\n", ++number, failed.c_str());
        traceIndent();
        traceMessage("referenced in:\n");
        traceIndent();
        std::vector<std::string> fathers;
        getFatherListFromVisitModelStructForModelName(failed, list, &fathers);
        for (const std::string& father : fathers) {
            traceMessage("<%s>\n", father.c_str());
        }
        traceOutdent();
        traceOutdent();
    }
    traceOutdent();
    traceOutdent();
}

void printCharProPathList(const std::vector<std::string>& charProPathList) {
    int number = 0;
    for (const std::string& entry : charProPathList) {
        traceMessage("%i: <%s>\n", number++, entry.c_str());
    }
}

void printProFeatureList(const std::vector<ProModelitem>& featureList) {
    traceIndent();
    traceMessage("%i features\n", static_cast<int>(featureList.size()));
    // The block printer indents one step of its own.
    for (ProModelitem item : featureList) {
        printFeatureData(&item, 1);
    }
    traceOutdent();
}

void printCheckModelsPathList(const std::vector<std::string>& pathList) {
    traceIndent();
    traceMessage("%i models:\n", static_cast<int>(pathList.size()));
    traceIndent();
    int number = 0;
    for (const std::string& entry : pathList) {
        traceMessage("%i. <%s>\n", ++number, entry.c_str());
        traceIndent();
        traceMessage("-> version:     <%i>\n", getHighestProeFileVersion(entry));
        if (settings.PRINT_XML_INFO >= 0) {
            std::string folder;
            std::string name;
            std::string type;
            splittFileNameToPathAndNameAndType(entry, &folder, &name, &type);
            std::string metadata = folder + "\\_dravenul_\\" + name + "." + type + ".";
            std::string xml = metadata + "xml";
            std::string cadInfo = metadata + "cadinfo.xml";
            traceMessage("-> xml:         <%i>\n", platform::exists(xml) ? 0 : -1);
            traceMessage("-> cadinfo.xml: <%i>\n", platform::exists(cadInfo) ? 0 : -1);
        }
        traceOutdent();
    }
    traceOutdent();
    traceOutdent();
}
