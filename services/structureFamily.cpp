// The family-table instances of a generic and the drawing of a model, as records of
// the relation visitors; the instance names through the host's older table interface.
#include "structure.h"

#include <algorithm>
#include <cstring>

#include "ProDevelop.h"
#include "ProFamtable.h"
#include "alc.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "structureWalk.h"
#include "trace.h"
#include "util.h"

namespace {

// Settings are integers read by sign: 0 and above is on, below 0 is off. A plain truth test would
// turn 0 into off and -1 into on.
bool isOn(int setting) {
    return setting >= 0;
}

// The folder of the last drawing search by reference; it lives as long as the add-in.
std::string lastSearchDir;

// None when the host could not convert it (reported under caller): a record without its
// name would stand for another model.
std::optional<std::string> instanceNameOf(const ProFaminstance* instance, const char* caller) {
    return fromWideChecked(instance->name, PRO_NAME_SIZE, caller);
}

// The list travels through the host as the untyped data pointer and the action casts it back, so
// an action passed here must expect a vector of visitModelStruct. With no filter, the selection is
// left to the action. The label serves the trace alone.
ProError visitInstances(ProFamtable* table, const char* label, ProFamtableInstanceAction action,
                        std::vector<visitModelStruct>* list) {
    ProError result = ProFamtableInstanceVisit(table, action, nullptr, list);
    printProError("visitGeneric", label, result);
    return result;
}

}  // namespace

// Returns the number of instance records. A table that cannot be opened, is missing or is empty
// gives 0, and the caller's list is then replaced by an empty one. A null list is allowed when
// just the count is wanted.
int visitGeneric(ProMdl model, std::vector<visitModelStruct>* list, int mode) {
    const char* ownName = "visitGeneric";
    std::string modelName = getModelName(model).value_or("");
    traceMessage("%s (%s) -> in\n", ownName, modelName.c_str());
    traceIndent();
    std::vector<visitModelStruct> found;
    ProFamtable table = {};
    ProError result = ProFamtableInit(model, &table);
    printProError(ownName, "ProFamtableInit", result);
    if (result == PRO_TK_NO_ERROR) {
        // The result of the check replaces that of the init, so an empty or missing table leaves
        // an error code here and the visit below is skipped.
        result = ProFamtableCheck(&table);
        if (result == PRO_TK_EMPTY) {
            traceMessage("*** model has an empty family table\n");
        } else if (result == PRO_TK_E_NOT_FOUND) {
            traceMessage("*** family table not found\n");
        } else {
            printProError(ownName, "ProFamtableCheck", result);
        }
    }
    if (result == PRO_TK_NO_ERROR) {
        // A mode of 0 or more brings each instance into session and fills its record from the
        // model. A negative mode takes the names from the table and loads nothing, which costs far
        // less for a large family.
        if (mode >= 0) {
            visitInstances(&table, "ProFamtableInstanceVisit: visitFamTableActionRetrieveInstances",
                           visitFamTableActionRetrieveInstances, &found);
        } else {
            visitInstances(&table, "ProFamtableInstanceVisit: visitFamTableActionVisitInstances",
                           visitFamTableActionVisitInstances, &found);
        }
    }
    traceOutdent();
    // The count is taken before the move below, since the contents of a moved-from vector cannot
    // be relied on.
    int size = static_cast<int>(found.size());
    if (list != nullptr) {
        *list = std::move(found);
    }
    traceMessage("%s (%s) -> out: %i\n", ownName, modelName.c_str(), size);
    return size;
}

ProError visitFamTableActionRetrieveInstances(ProFaminstance* instance, ProError status, void* list) {
    const char* ownName = "visitFamTableActionRetrieveInstances";
    if (status != PRO_TK_NO_ERROR) {
        printProError(ownName, "filterStatus", status);
    }
    std::optional<std::string> instanceName = instanceNameOf(instance, ownName);
    if (!instanceName) {
        return PRO_TK_NO_ERROR;
    }
    std::string name = *instanceName;
    traceMessage("visit instance: <%s>\n", name.c_str());
    traceIndent();
    visitModelStruct record;
    initVisitModelStruct(&record);
    record.name = name;
    record.visitType = visitTypeGeneric;
    ProMdl model = nullptr;
    bool retrievedHere = false;
    ProError inSession = ProFaminstanceMdlGet(instance, &model);
    if (inSession == PRO_TK_NO_ERROR && model != nullptr) {
        traceMessage("instance is in session\n");
    } else {
        // Only a plain "not in session" makes the model this visit's own to erase again:
        // after a failed look it may be the user's, with changes not saved.
        if (inSession != PRO_TK_NO_ERROR && inSession != PRO_TK_E_NOT_FOUND) {
            printProError(ownName, "ProFaminstanceMdlGet", inSession);
        } else {
            retrievedHere = true;
        }
        model = nullptr;
        ProError result = ProFaminstanceRetrieve(instance, &model);
        printProError(ownName, "ProFaminstanceRetrieve", result);
        if (result != PRO_TK_NO_ERROR) {
            model = nullptr;
            traceMessage("*** could not retrieve instance <%s>\n", name.c_str());
            if (isOn(settings.SHOW_RETRIEVE_ERROR_DIALOG)) {
                messageDialogError("retrieve model", ("could not retrieve instance " + name).c_str());
            }
            record.retrieveError = 1;
        }
    }
    if (model != nullptr) {
        record.subType = getModelSubType(model);
        record.modelIs = getModelIs(model);
        ProMdl generic = nullptr;
        if (getGenericModelId(model, &generic) == PRO_TK_NO_ERROR) {
            record.genericModelId = generic;
        }
        record.modelId = model;
        if (std::optional<std::string> modelName = getModelName(model)) {
            record.name = *modelName;
        }
        record.path = getModelPath(model).value_or("");
    }
    // A large family would otherwise stay in session whole: an instance whose cache
    // exists is expanded from it later, without its model.
    if (isOn(settings.USE_ALC_FILES) && retrievedHere && model != nullptr && record.modelIs == modelIsInstance) {
        std::optional<std::string> cacheFile = getAlcFileNameOfModel(model);
        if (cacheFile && platform::exists(*cacheFile)) {
            ProError result = ProFaminstanceErase(instance);
            printProError(ownName, "ProFaminstanceErase", result);
            if (result == PRO_TK_NO_ERROR) {
                traceMessage("---> erased instance from session\n");
            }
            record.modelId = nullptr;
        }
    }
    if (list != nullptr) {
        static_cast<std::vector<visitModelStruct>*>(list)->push_back(record);
    }
    traceOutdent();
    return PRO_TK_NO_ERROR;
}

ProError visitFamTableActionVisitInstances(ProFaminstance* instance, ProError status, void* list) {
    if (status != PRO_TK_NO_ERROR) {
        printProError("visitFamTableActionVisitInstances", "filterStatus", status);
    }
    std::optional<std::string> name = instanceNameOf(instance, "visitFamTableActionVisitInstances");
    if (!name) {
        return PRO_TK_NO_ERROR;
    }
    visitModelStruct record;
    initVisitModelStruct(&record);
    record.name = *name;
    record.visitType = visitTypeGeneric;
    traceMessage("visit instance: <%s>\n", record.name.c_str());
    if (list != nullptr) {
        static_cast<std::vector<visitModelStruct>*>(list)->push_back(record);
    }
    return PRO_TK_NO_ERROR;
}

// A negative count is traced but returned unchanged. visitTableInstanceNames copes with it: for -1
// its loop condition 0 < -1 fails at once and no name is visited.
int countTableInstances(ProMdl generic) {
    int instances = protdo_num_instances(generic);
    traceMessage("<%i> instances\n", instances);
    if (instances < 0) {
        traceMessage("*** illegal number of instances: aborting...\n");
    }
    return instances;
}

// Calls visit for each name that can be read, in table order, until visit returns false. An
// unreadable entry is skipped, so the number of calls can be lower than count.
void visitTableInstanceNames(ProMdl generic, int count, const std::function<bool(const std::string&)>& visit) {
    for (int index = 0; index < count; ++index) {
        // Declared inside the loop so that it starts zeroed for each instance and no characters of
        // the previous name remain behind a shorter one.
        char name[PROTDO_INSTANCE_NAME_SIZE] = {};
        if (protdo_instance_name(generic, index, name) != 1) {
            traceMessage("*** %i: could not get instanceName\n", index);
            continue;
        }
        // The field holds 37 characters and the terminator; a host that filled it to
        // the brim is not read past it.
        if (!visit(std::string(name, strnlen(name, PROTDO_INSTANCE_NAME_SIZE - 1)))) {
            return;
        }
    }
}

// The returned size counts the names obtained, not the table's instances: with 5 instances of
// which one name cannot be read, it is 4. A negative instance count gives 0 and an empty list.
int visitFamTabDevelop(ProMdl model, std::vector<std::string>* list) {
    const char* ownName = "visitFamTabDevelop";
    traceMessage("%s () -> in\n", ownName);
    traceIndent();
    std::vector<std::string> names;
    visitTableInstanceNames(model, countTableInstances(model), [&names](const std::string& name) {
        names.push_back(name);
        return true;
    });
    traceOutdent();
    int size = static_cast<int>(names.size());
    if (list != nullptr) {
        *list = std::move(names);
    }
    traceMessage("%s () -> out: %i\n", ownName, size);
    return size;
}

namespace {

// The drawing of the model's own name.
void findDrawingByName(ProMdl model, std::vector<visitModelStruct>* found) {
    const char* ownName = "findDrawing";
    std::optional<std::string> name;
    std::optional<std::string> type;
    getModelNameAndType(model, &name, &type);
    // A model without a name has nothing to search by; found stays as it is and findDrawing
    // reports 0.
    if (!name) {
        return;
    }
    traceMessage("try to retrieve <%s>.<%s>\n", name->c_str(), "drw");
    ProName wideName;
    ProMdl drawing = nullptr;
    // Preset to an error so that a name which does not convert into the wide buffer takes the same
    // path as a drawing that was not found.
    ProError result = PRO_TK_LINE_TOO_LONG;
    if (toWide(wideName, PRO_NAME_SIZE, *name, ownName, "model name")) {
        result = retrieveModelByName(wideName, PRO_DRAWING, &drawing);
    }
    if (result == PRO_TK_NO_ERROR && drawing != nullptr) {
        traceMessage("successfully retrieved drawing => found drawing\n");
        visitModelStruct record;
        initVisitModelStruct(&record);
        record.modelId = drawing;
        record.name = getModelName(drawing).value_or("");
        record.path = getModelPath(drawing).value_or("");
        record.visitType = visitTypeOther;
        record.subType = getModelSubType(drawing);
        record.modelIs = getModelIs(drawing);
        found->push_back(record);
    } else {
        traceMessage("could not retrieve drawing => found NO drawing ...\n");
    }
}

// The drawing files whose caches show that they use the model of modelName ("a.prt",
// in modelFolder), searched from `from` as findReferencedDrawings takes it. A folder's
// drawing caches are brought up to date when it is searched first, or again after a
// search in another folder; with `refresh` always (once in a walk: a later walk of the
// same session must see a drawing made since).
std::vector<std::string> drawingsByReference(const std::string& modelName, const std::string& modelFolder,
                                             const std::optional<std::string>& from, bool refresh = false) {
    // The search works on cache files; the user's setting comes back however it ends.
    struct cachesForced {
        int saved = settings.USE_ALC_FILES;
        cachesForced() {
            settings.USE_ALC_FILES = 1;
        }
        ~cachesForced() {
            settings.USE_ALC_FILES = saved;
        }
    } forced;
    bool fixedFolder = isEmptyString(settings.DRAWING_SEARCH_DIRECTORY) == -1;
    std::string folder = fixedFolder ? *settings.DRAWING_SEARCH_DIRECTORY : modelFolder;
    refresh = refresh || lastSearchDir.empty() || (!fixedFolder && !platform::equalsNoCase(lastSearchDir, modelFolder));
    std::vector<std::string> references;
    hostFailureWatch search;
    findReferencedDrawings(modelName, folder, refresh ? 1 : -1, &references, from);
    // A folder whose drawings could not all be brought up to date is brought up to date
    // again by the next search.
    lastSearchDir = search.count() == 0 ? folder : std::string();
    return references;
}

// The drawing files whose caches show that they use the model.
void findDrawingByReference(ProMdl model, std::vector<visitModelStruct>* found) {
    bool caches = isOn(settings.USE_ALC_FILES);
    std::vector<std::string> references =
        drawingsByReference(getModelName(model).value_or(""), getModelPath(model).value_or(""), std::nullopt);
    for (const std::string& reference : references) {
        std::string modelFile;
        int version = 0;
        splittVersionFromFileName(reference, &modelFile, &version);
        visitModelStruct record;
        initVisitModelStruct(&record);
        splittFileNameToPathAndFileName(modelFile, &record.path, &record.name);
        record.visitType = visitTypeOther;
        // With caches the walk expands the drawing from its cache file.
        if (!caches) {
            std::string name;
            std::string type;
            splittFileNameToNameAndType(record.name, &name, &type);
            ProMdl drawing = nullptr;
            if (retrieveModel(record.path, name, type, &drawing) == PRO_TK_NO_ERROR) {
                record.modelId = drawing;
            }
        }
        found->push_back(record);
    }
}

// The types whose visit searches for drawings (a manufacturing model is visited as an
// assembly).
bool searchesDrawings(const std::string& type) {
    return platform::equalsNoCase(type, "prt") || platform::equalsNoCase(type, "asm") ||
           platform::equalsNoCase(type, "mfg");
}

// True when the entry's folder and name make up the file spec (without regard to case).
bool isFileOf(std::string_view spec, const alcStructInfo& entry) {
    return spec.size() == entry.path.size() + entry.name.size() &&
           platform::equalsNoCase(spec.substr(0, entry.path.size()), entry.path) &&
           platform::equalsNoCase(spec.substr(entry.path.size()), entry.name);
}

}  // namespace

// Both searches append to the same local vector, and the caller's list is replaced at the end, not
// extended. By name there is at most one drawing; by reference there can be several.
int findDrawing(ProMdl model, std::vector<visitModelStruct>* list) {
    const char* ownName = "findDrawing";
    std::string modelName = getModelName(model).value_or("");
    traceMessage("%s (%s) -> in\n", ownName, modelName.c_str());
    traceIndent();
    std::vector<visitModelStruct> found;
    if (isOn(settings.SEARCH_DRAWINGS_BY_REFERENCE)) {
        findDrawingByReference(model, &found);
    } else {
        findDrawingByName(model, &found);
    }
    traceOutdent();
    int size = static_cast<int>(found.size());
    if (list != nullptr) {
        *list = std::move(found);
    }
    traceMessage("%s (%s) -> out: %i\n", ownName, modelName.c_str(), size);
    return size;
}

// After this the next search by reference refreshes the caches again, even with a fixed search
// directory.
void resetDrawingSearch() {
    lastSearchDir.clear();
}

int checkAlcFileDrawings(const alcFileInfo& header, const std::vector<alcStructInfo>& entries) {
    std::string name;
    std::string type;
    splittFileNameToNameAndType(header.name, &name, &type);
    // A drawing is looked for only where the walk would look for it now and did when
    // the cache was written; a cache written without drawings is stale by its settings.
    if (!isOn(settings.SEARCH_FOR_DRAWINGS) || !isOn(header.withSearchForDrawings) || !searchesDrawings(type)) {
        return 1;
    }
    std::string modelFile = header.path + header.name;
    if (isOn(settings.SEARCH_DRAWINGS_BY_REFERENCE)) {
        // Only within a walk, whose search of a folder serves each of its models.
        if (!drawingSearchScope::held()) {
            return 1;
        }
        // The search gives each file once, without its version, as the cache holds it.
        for (const std::string& drawing : drawingsByReference(modelFile, header.path, header.path, true)) {
            if (std::none_of(entries.begin(), entries.end(),
                             [&drawing](const alcStructInfo& entry) { return isFileOf(drawing, entry); })) {
                traceMessage("drawing <%s> references the model but is not in the alcFile -> check it ...\n",
                             drawing.c_str());
                return -1;
            }
        }
        return 1;
    }
    // By name: the drawing of the model's name, which the walk retrieves from the model's
    // folder or the search path.
    std::string drawingName = name + ".drw";
    for (const alcStructInfo& entry : entries) {
        if (platform::equalsNoCase(entry.name, drawingName)) {
            std::string drawing = entry.path + entry.name;
            if (getFileModificationTime(drawing, 0) > alcFileTimeOfModel(modelFile)) {
                traceMessage("drawing <%s> is younger then the alcFile -> check it ...\n", drawing.c_str());
                return -1;
            }
            return 1;
        }
    }
    std::string drawing = header.path + drawingName;
    if (getHighestProeFileVersion(drawing) >= 0) {
        traceMessage("drawing <%s> is not in the alcFile -> check it ...\n", drawing.c_str());
        return -1;
    }
    return 1;
}
