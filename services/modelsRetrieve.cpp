// Retrieval of model files into the session, session look-ups and lists, display in
// windows, the modified test and erasing.
#include "modelsRetrieve.h"

#include <cstdint>

#include "ProMdl.h"
#include "ProSolid.h"
#include "ProUI.h"
#include "ProWindows.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "platform.h"
#include "settings.h"
#include "structure.h"
#include "trace.h"
#include "util.h"

namespace {

// Written through a format that begins with "*** ", so that it shows also while the
// trace is off.
#define VK_STAR_LINE "*** *************************************************************\n"

// Brings models into the session by folder, name and type, and looks up, lists, displays and
// erases them. retrieveModel is the centre: a simplified or plain retrieval, then a session
// look-up, then for parts and assemblies one more try with exhaustive search, and at last a
// report. Functions taking a path or a wide name convert it and end there or in initModel. A
// retrieval may change the working directory, a host option and the simplified-representation
// setting for a while, and new early returns must not skip putting them back.
const char* const exhaustiveOption = "instance_search_exhaustive";

// Longest model name handed to the host, instance form ("m6<screw>") included.
const int modelNameCapacity = PRO_LINE_SIZE;

// getModelsInSession asks for the kinds in this order, so its result starts with the assemblies,
// followed by the parts and the drawings.
const int sessionOrder[] = {PRO_ASSEMBLY, PRO_PART, PRO_DRAWING, PRO_3DSECTION, PRO_2DSECTION, PRO_LAYOUT,
                            PRO_DWGFORM,  PRO_MFG,  PRO_REPORT,  PRO_MARKUP,    PRO_DIAGRAM};

// A row links a type text to the host code used for the look-up and to the label under which a
// failure is reported.
struct initRow {
    const char* text;
    int code;
    const char* label;
};

// "SEC" means a sketch here, unlike in the extension table.
const initRow initTable[] = {
    {"PRT", PRO_PART, "ProMdlInit (Part)"},        {"ASM", PRO_ASSEMBLY, "ProMdlInit (Assembly)"},
    {"DRW", PRO_DRAWING, "ProMdlInit (Drawing)"},  {"FRM", PRO_DWGFORM, "ProMdlInit (DWGForm)"},
    {"LAY", PRO_LAYOUT, "ProMdlInit (Layout)"},    {"MFG", PRO_MFG, "ProMdlInit (MFG)"},
    {"SEC", PRO_2DSECTION, "ProMdlInit (Sketch)"}, {"DGM", PRO_DIAGRAM, "ProMdlInit (Diagram)"},
    {"XPR", PRO_PART, "ProMdlInit (XPR)"},         {"XAS", PRO_ASSEMBLY, "ProMdlInit (XAS)"},
};

// Debug traces are on from 0 upwards and off when the setting is negative.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// Gives "" for an unset text, which keeps %s and the text comparisons valid.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// Type texts arrive in either case, "prt" from file names and "PRT" from the extension table, so
// case is ignored.
bool isType(const std::string& type, const char* text) {
    return platform::equalsNoCase(type, text);
}

// Frees a host array the host handed back; lists it never filled stay untouched.
void freeHostArray(const char* caller, const char* label, void* array) {
    if (array == nullptr) {
        return;
    }
    // ProArrayFree takes the address of the array variable. This copy is what it works on, so the
    // caller's pointer keeps its old value and must not be used again.
    ProArray owned = array;
    printProError(caller, label, ProArrayFree(&owned));
}

// Retrieval errors and failed features the host recorded for a solid just retrieved.
void reportRetrieval(const char* caller, ProMdl model, const std::string& name, const std::string& type,
                     ProError status) {
    // Errors are asked for after a successful retrieval alone: after a failure the model handle is
    // null.
    if (status == PRO_TK_NO_ERROR) {
        ProSolidretrievalerrs errors = nullptr;
        ProError result = ProSolidRetrievalErrorsGet(model, &errors);
        if (result == PRO_TK_NO_ERROR) {
            int count = 0;
            // count starts at 0, so the lines below have a number to show even if the count call
            // fails.
            printProError(caller, "ProSolidRetrievalerrsCount", ProSolidRetrievalerrsCount(errors, &count));
            {
                // The inner braces end this block object before the dialog below opens.
                forcedTraceBlock block;
                traceMessage("\n");
                traceMessage(VK_STAR_LINE);
                traceMessage("*** retrieveModel: <%s.%s> found <%i> errors\n", name.c_str(), type.c_str(), count);
                traceMessage(VK_STAR_LINE);
                traceMessage("\n");
            }
            if (settings.SHOW_RETRIEVE_ERROR_DIALOG >= 0) {
                std::string text =
                    "found " + std::to_string(count) + " errors on retrieving model " + name + "." + type;
                messageDialogError("retrieve model", text.c_str());
            }
        } else if (result == PRO_TK_E_NOT_FOUND) {
            traceMessage("retrieveModel: found <%i> errors\n", 0);
        } else {
            printProError(caller, "ProSolidRetrievalErrorsGet", result);
        }
    }

    // The dialog is limited to "not found". Other failing statuses go back to the caller without
    // one.
    if (status == PRO_TK_E_NOT_FOUND && settings.SHOW_RETRIEVE_ERROR_DIALOG >= 0) {
        std::string text = "could not retrieve model " + name + "." + type;
        messageDialogError("retrieve model", text.c_str());
    }

    if (status == PRO_TK_NO_ERROR) {
        // All three start as null, so that lists the host does not fill are skipped when they are
        // freed.
        int* failedIds = nullptr;
        int* coFailedIds = nullptr;
        int* coXfailedIds = nullptr;
        ProError result = ProSolidFailedfeaturesList(model, &failedIds, &coFailedIds, &coXfailedIds);
        // Here, too, "not found" is the normal answer of a model without failed features, so it is
        // not reported as an error.
        if (result != PRO_TK_E_NOT_FOUND) {
            printProError(caller, "ProSolidFailedfeaturesList", result);
        }
        if (result == PRO_TK_NO_ERROR) {
            forcedTraceBlock block;
            traceMessage("\n");
            traceMessage(VK_STAR_LINE);
            traceMessage("*** model retrieved with feature failer: <%s.%s>\n", name.c_str(), type.c_str());
            traceMessage(VK_STAR_LINE);
            traceIndent();
            traceMessage("*** failed feature identifiers:\n");
            traceIndent();
            printFaileIdentifiers(failedIds);
            traceOutdent();
            traceMessage("*** child of failed feature identifiers:\n");
            traceIndent();
            printFaileIdentifiers(coFailedIds);
            traceOutdent();
            traceMessage("*** child of external failed feature identifiers:\n");
            traceIndent();
            printFaileIdentifiers(coXfailedIds);
            traceOutdent();
            traceOutdent();
            traceMessage(VK_STAR_LINE);
            traceMessage("\n");
        }
        // Freed whatever the result was; the lists must have been printed by then.
        freeHostArray(caller, "ProArrayFree: failedIds", failedIds);
        freeHostArray(caller, "ProArrayFree: coFailedIds", coFailedIds);
        freeHostArray(caller, "ProArrayFree: coXfailedIds", coXfailedIds);
    }
}

// One more plain retrieval with the host searching every family table, when the
// user's settings allow it; the option is set back afterwards.
ProError retryExhaustive(const std::string& name, const std::string& type, ProMdl* model, ProError status) {
    traceMessage("could not retrieve model <%s.%s>. Check <%s> ...\n", name.c_str(), type.c_str(), exhaustiveOption);
    std::vector<std::string> values;
    hostFailureWatch read;
    getConfigProOptions(exhaustiveOption, &values);
    std::string remembered = values.empty() ? std::string() : values[0];
    // The user's value could not be read, so it could not be put back.
    if (read.count() > 0) {
        return status;
    }
    if (isYes(remembered) == 1) {
        traceMessage("\"instance_search_exhaustive\" is set to \"yes\" -> do not try a second retrieve\n");
        return status;
    }
    if (settings.RETRY_INSTANCE_SEARCH_EXHAUSTIVE < 0) {
        return status;
    }
    traceMessage("try to set \"instance_search_exhaustive\" to \"yes\"\n");
    setConfigProOption(exhaustiveOption, "yes");
    traceMessage("try to retrieve again ...\n");
    status = retrieveModelPlain(name, type, model);
    if (status != PRO_TK_NO_ERROR) {
        traceMessage("*** ... ok. could not retrieve it ...\n");
    } else {
        traceMessage("... ok. successfully retrieved it ...\n");
    }
    setConfigProOption(exhaustiveOption, remembered.c_str());
    return status;
}

// The first attempt: a simplified representation of a part or assembly when the
// settings ask for one, else (or when it fails) the plain retrieval.
ProError firstAttempt(const std::string& name, const std::string& type, ProMdl* model) {
    // Both conditions send the call straight to the plain retrieval: the setting is negative, or
    // the type is neither part nor assembly. A drawing thus goes there whatever the setting says.
    if (settings.RETRIEVE_SIMP_REP < 0 || (!isType(type, "prt") && !isType(type, "asm"))) {
        return retrieveModelPlain(name, type, model);
    }
    bool part = isType(type, "prt");
    const char* function = part ? "ProPartSimprepRetrieve" : "ProSymbSimprepRetrieve";
    wchar_t wideName[modelNameCapacity];
    // Stands when the name does not fit the buffer. The plain retrieval is then tried as after any
    // other failure and checks the name again.
    ProError status = PRO_TK_BAD_INPUTS;
    if (toWide(wideName, modelNameCapacity, name, "retrieveModel", "model name")) {
        status = part ? ProPartSimprepRetrieve(wideName, 4, nullptr, model) : ProSymbSimprepRetrieve(wideName, model);
    }
    if (status != PRO_TK_NO_ERROR) {
        if (debugOn()) {
            traceMessage("%s has not worked correct!! -> try normal retrieve\n", function);
        }
        // Overwrites what the simplified call may have left in model: the plain retrieval sets it
        // to its own handle or to null.
        return retrieveModelPlain(name, type, model);
    }
    if (debugOn()) {
        traceMessage("%s has worked correct!!\n", function);
    }
    return status;
}

}  // namespace

// ---- Retrieval ------------------------------------------------------------------------------------------------

ProError retrieveModel(const std::optional<std::string>& folder, const std::string& name, const std::string& type,
                       ProMdl* model) {
    const char* ownName = "retrieveModel";
    bool hasFolder = isEmptyString(folder) < 0;
    if (hasFolder) {
        traceMessage("%s (%s%s.%s) -> in\n", ownName, folder->c_str(), name.c_str(), type.c_str());
    } else {
        traceMessage("%s (%s.%s) -> in\n", ownName, name.c_str(), type.c_str());
    }
    traceIndent();

    std::optional<std::string> remembered;
    if (hasFolder) {
        // A folder that cannot be entered still leaves the host's own search.
        remembered = getWorkingDirectory();
        setWorkingDirectory(folder);
    }

    ProMdl found = nullptr;
    ProError status = firstAttempt(name, type, &found);

    if (status != PRO_TK_NO_ERROR) {
        ProMdl inSession = nullptr;
        if (initModel(name, type, &inSession) == PRO_TK_NO_ERROR) {
            traceMessage("??? could not retrieve model <%s>.<%s> but it is in session -> is ok\n", name.c_str(),
                         type.c_str());
            status = PRO_TK_NO_ERROR;
            found = inSession;
        }
    }

    bool solid = isType(type, "prt") || isType(type, "asm");
    if (solid && status != PRO_TK_NO_ERROR) {
        found = nullptr;
        status = retryExhaustive(name, type, &found, status);
    }
    if (status != PRO_TK_NO_ERROR) {
        found = nullptr;
        // A file that is not there is an answer; a type the host cannot retrieve by is
        // known before asking. Anything else failed, and the model may well be there.
        if (status != PRO_TK_E_NOT_FOUND && getModelTypeFromExtension(type) > 0) {
            noteHostFailure(ownName, "ProMdlRetrieve", status);
        }
    }
    if (solid) {
        reportRetrieval(ownName, found, name, type, status);
    }

    if (remembered) {
        setWorkingDirectory(remembered);
    }
    ProEventProcess();
    traceOutdent();
    if (hasFolder) {
        traceMessage("%s (%s%s.%s) -> out: %i\n", ownName, folder->c_str(), name.c_str(), type.c_str(), status);
    } else {
        traceMessage("%s (%s.%s) -> out: %i\n", ownName, name.c_str(), type.c_str(), status);
    }
    if (model != nullptr) {
        *model = found;
    }
    return status;
}

// A single host retrieval with no fallback and no report; retrieveModel and retryExhaustive build
// on it. On failure the caller's handle becomes null.
ProError retrieveModelPlain(const std::string& name, const std::string& type, ProMdl* model) {
    ProMdl found = nullptr;
    wchar_t wideName[modelNameCapacity];
    // The answer for a name too long for the buffer; the host is not called then.
    ProError status = PRO_TK_BAD_INPUTS;
    if (toWide(wideName, modelNameCapacity, name, "retrieveModelPlain", "model name")) {
        // The extension table gives -1 for an unknown type text, and that value goes to the host
        // as it is.
        status = ProMdlRetrieve(wideName, getModelTypeFromExtension(type), &found);
    }
    if (model != nullptr) {
        *model = status == PRO_TK_NO_ERROR ? found : nullptr;
    }
    return status;
}

// Takes the path apart and leaves the work to retrieveModel: "c:\work\bolt.prt" becomes folder
// "c:\work\", name "bolt" and type "prt". Without a folder the working directory stays as it is.
ProError retrieveModelFromPath(const std::optional<std::string>& fullPath, ProMdl* model) {
    std::string folder;
    std::string name;
    std::string type;
    splittFileNameToPathAndNameAndType(fullPath, &folder, &name, &type);
    return retrieveModel(folder, name, type, model);
}

ProError retrieveModelByName(const wchar_t* wideName, int code, ProMdl* model) {
    std::optional<std::string> name = fromWideChecked(wideName, PRO_NAME_SIZE, "retrieveModelByName");
    if (!name) {
        // Without its name the host would be asked for another model.
        if (model != nullptr) {
            *model = nullptr;
        }
        return PRO_TK_GENERAL_ERROR;
    }
    return retrieveModel(std::nullopt, *name, getExtensionFromModelType(code), model);
}

ProError retrieveGenericListSuppressed(ProMdl generic, const std::vector<visitModelStruct>& instances,
                                       std::vector<visitModelStruct>* genericList) {
    // Retrieves the instances one by one from the generic's folder and adds a record for each,
    // retrieved or not, so the new records keep the order of instances. A null genericList still
    // loads the models.
    const char* ownName = "retrieveGenericListSuppressed";
    std::optional<std::string> genericName;
    std::optional<std::string> genericType;
    getModelNameAndType(generic, &genericName, &genericType);
    std::string folder = getModelPath(generic).value_or("");
    traceMessage("%s (generic: <%s.%s>) -> in\n", ownName, textOf(genericName), textOf(genericType));

    // Instances are asked for as simplified representations, and the user's setting
    // comes back afterwards.
    struct simpRepForced {
        // The member is initialised before the constructor body runs, so it holds the user's value
        // and not the 1 set below.
        int saved = settings.RETRIEVE_SIMP_REP;
        simpRepForced() {
            settings.RETRIEVE_SIMP_REP = 1;
        }
        ~simpRepForced() {
            settings.RETRIEVE_SIMP_REP = saved;
        }
    } forced;

    ProError status = PRO_TK_NO_ERROR;
    for (const visitModelStruct& instance : instances) {
        // The record may carry its type already ("m6.prt"); the generic's type decides.
        std::string baseName;
        std::string ownType;
        splittFileNameToNameAndType(instance.name, &baseName, &ownType);
        // With a generic "screw.prt", "m6.prt" is cut to "m6". If the part behind the dot is not
        // the generic's type, it belongs to the name: "m6.x" stays whole and is looked for as
        // "m6.x.prt".
        if (!isType(ownType, textOf(genericType))) {
            baseName = instance.name;
        }
        std::string path = folder + baseName + "." + textOf(genericType);
        ProMdl found = nullptr;
        status = retrieveModelFromPath(path, &found);

        visitModelStruct record = {};
        record.visitType = visitTypeGeneric;
        record.genericModelId = generic;
        // The handle is checked too, because the lines below ask the host about it.
        if (status == PRO_TK_NO_ERROR && found != nullptr) {
            record.modelId = found;
            record.name = getModelName(found).value_or(instance.name);
            record.path = folder;
            record.modelIs = getModelIs(found);
            record.subType = getModelSubType(found);
        } else {
            record.name = instance.name;
            record.path = instance.path;
            // Marks a record whose instance could not be retrieved. Its modelId stays null, and
            // name and path come from the instance as given.
            record.retrieveError = 1;
        }
        if (genericList != nullptr) {
            genericList->push_back(record);
        }
    }
    traceMessage("%s (generic: <%s.%s>) -> out: %i\n", ownName, textOf(genericName), textOf(genericType), status);
    // This is the status of the last instance, or no error for an empty list. Failures of earlier
    // ones show in retrieveError alone.
    return status;
}

ProError getGenericModelId(ProMdl instance, ProMdl* generic) {
    const char* ownName = "getGenericModelId";
    ProMdl found = nullptr;
    ProError status = ProFaminstanceGenericGet(instance, PRO_B_TRUE, &found);
    if (status != PRO_TK_CANT_OPEN) {
        printProError(ownName, "ProFaminstanceGenericGet", status);
        if (generic != nullptr) {
            *generic = status == PRO_TK_NO_ERROR ? found : nullptr;
        }
        return status;
    }

    // The generic is not in session and the host could not open it on its own.
    ProName genericName = {};
    ProMdlType genericType = 0;
    status = ProFaminstanceImmediategenericinfoGet(instance, genericName, &genericType);
    printProError(ownName, "ProFaminstanceImmediategenericinfoGet", status);
    if (status != PRO_TK_NO_ERROR) {
        if (generic != nullptr) {
            *generic = nullptr;
        }
        return status;
    }
    ProMdl retrieved = nullptr;
    status = retrieveModelByName(genericName, genericType, &retrieved);
    if (status != PRO_TK_NO_ERROR) {
        const char* option = "instance_search_exhaustive";
        std::vector<std::string> values;
        hostFailureWatch read;
        getConfigProOptions(option, &values);
        std::string remembered = values.empty() ? std::string() : values[0];
        // Without the user's value to put back the option is left as it is.
        if (read.count() == 0) {
            setConfigProOption(option, "yes");
            retrieved = nullptr;
            status = retrieveModelByName(genericName, genericType, &retrieved);
            setConfigProOption(option, remembered.c_str());
        }
    }
    if (generic != nullptr) {
        *generic = status == PRO_TK_NO_ERROR ? retrieved : nullptr;
    }
    return status;
}

// ---- Session look-up ---------------------------------------------------------------------------------------

ProError initModel(const std::string& name, const std::string& type, ProMdl* model) {
    // Looks for a model that is in the session already and reads no file. The type text picks the
    // row, without regard to case, and the row gives the host code: "xpr" is looked up as a part.
    const char* ownName = "initModel";
    ProMdl found = nullptr;
    // Stays the answer when no row fits the type text.
    ProError status = PRO_TK_GENERAL_ERROR;
    const initRow* row = nullptr;
    for (const initRow& candidate : initTable) {
        if (isType(type, candidate.text)) {
            row = &candidate;
            break;
        }
    }
    traceIndent();
    if (row == nullptr) {
        traceMessage("*** model <%s> has unknown type <%s>\n", name.c_str(), type.c_str());
        printProError(ownName, "", status);
    } else {
        wchar_t wideName[modelNameCapacity];
        status = PRO_TK_BAD_INPUTS;
        if (toWide(wideName, modelNameCapacity, name, ownName, "model name")) {
            status = ProMdlInit(wideName, row->code, &found);
        }
        // "Not found" is an ordinary answer to a look-up, for example from retrieveModel, so it is
        // returned without a report.
        if (status != PRO_TK_E_NOT_FOUND) {
            printProError(ownName, row->label, status);
        }
    }
    traceOutdent();
    if (model != nullptr) {
        *model = status == PRO_TK_NO_ERROR ? found : nullptr;
    }
    return status;
}

// Only name and type take part in the look-up; the folder of the path is split off and dropped, so
// a model loaded from another folder matches too.
ProError initModelFromPath(const std::optional<std::string>& fullPath, ProMdl* model) {
    std::string folder;
    std::string name;
    std::string type;
    splittFileNameToPathAndNameAndType(fullPath, &folder, &name, &type);
    return initModel(name, type, model);
}

ProError findModelInSession(const std::string& name, const std::string& typeText, ProMdl* model) {
    return initModel(name, typeText, model);
}

ProError findModelInSessionFromPath(const std::optional<std::string>& fullPath, ProMdl* model) {
    return initModelFromPath(fullPath, model);
}

// ---- Session lists ---------------------------------------------------------------------------------------

namespace {

// The host's list of one kind, copied; the host's array is freed here.
ProError sessionListOf(const char* caller, int code, std::vector<ProMdl>* models) {
    ProMdl* hostList = nullptr;
    int count = 0;
    ProError result = ProSessionMdlList(code, &hostList, &count);
    if (result == PRO_TK_NO_ERROR && hostList != nullptr) {
        int size = 0;
        // The smaller number wins: a reported count of 5 with an array of 3 reads 3 elements and
        // does not run past the end.
        if (ProArraySizeGet(hostList, &size) == PRO_TK_NO_ERROR && size < count) {
            count = size;
        }
        for (int i = 0; i < count; ++i) {
            if (hostList[i] != nullptr) {
                models->push_back(hostList[i]);
            }
        }
    }
    freeHostArray(caller, "ProArrayFree: tmpModelArray", hostList);
    return result;
}

void printSessionList(const char* heading, const std::vector<ProMdl>& models) {
    if (models.empty()) {
        traceMessage("0 models in session!\n");
        return;
    }
    // The heading is passed through %s, so a percent sign in it would do no harm.
    traceMessage("%s", heading);
    for (ProMdl model : models) {
        printModelNameWithPath(model);
    }
}

}  // namespace

std::vector<ProMdl> getModelsInSession(ProError* failed) {
    const char* ownName = "getModelsInSession";
    ProError firstFailure = PRO_TK_NO_ERROR;
    if (debugOn()) {
        traceMessage("%s () -> in\n", ownName);
    }
    traceIndent();
    std::vector<ProMdl> models;
    for (int code : sessionOrder) {
        ProError result = sessionListOf(ownName, code, &models);
        if (result == PRO_TK_E_NOT_FOUND) {
            continue;
        }
        printProError(ownName, "ProSessionMdlList", result);
        if (firstFailure == PRO_TK_NO_ERROR) {
            firstFailure = result;
        }
        ProEventProcess();
    }
    if (failed != nullptr) {
        *failed = firstFailure;
    }
    if (debugOn()) {
        printSessionList("collect all models in session:\n", models);
    }
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%i) -> out\n", ownName, static_cast<int>(models.size()));
    }
    return models;
}

// The single-kind form of getModelsInSession. A failing host call gives an empty list and a
// report, so an empty result alone does not prove that there are no such models.
std::vector<ProMdl> getSpecificModelsInSession(int code) {
    const char* ownName = "getSpecificModelsInSession";
    const char* typeText = getExtensionFromModelType(code);
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, typeText);
    }
    traceIndent();
    std::vector<ProMdl> models;
    ProError result = sessionListOf(ownName, code, &models);
    if (result == PRO_TK_E_NOT_FOUND) {
        if (debugOn()) {
            traceMessage("found no model of the specific type ...\n");
        }
    } else {
        printProError(ownName, "ProSessionMdlList", result);
    }
    if (debugOn()) {
        printSessionList("collected models in session:\n", models);
    }
    ProEventProcess();
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%s) -> out: %i\n", ownName, typeText, static_cast<int>(models.size()));
    }
    return models;
}

int getModelsInSessionAsName(std::vector<std::string>* names) {
    const char* ownName = "getModelsInSessionAsName";
    if (debugOn()) {
        traceMessage("%s () -> in\n", ownName);
    }
    std::vector<std::string> found;
    for (ProMdl model : getModelsInSession()) {
        std::optional<std::string> name = getModelName(model);
        // A model the host cannot name is left out, so the count may be smaller than the number of
        // models in the session.
        if (!name) {
            continue;
        }
        if (debugOn()) {
            traceMessage("modelName: <%s>\n", name->c_str());
        }
        found.push_back(*name);
    }
    // Taken before the vector is moved to the caller.
    int count = static_cast<int>(found.size());
    if (debugOn()) {
        traceMessage("%s (%i) -> out\n", ownName, count);
    }
    if (names != nullptr) {
        *names = std::move(found);
    }
    return count;
}

// ---- Display and state -----------------------------------------------------------------------------------

ProError displayModel(ProMdl model, int window) {
    // A model that has a window is brought to the front there and window is not looked at.
    // Otherwise a value of 0 or more creates a window, and a negative one uses the current window.
    const char* ownName = "displayModel";
    std::optional<std::string> name = getModelName(model);
    if (debugOn()) {
        traceMessage("%s (%s, %i) -> in\n", ownName, textOf(name), window);
    }
    traceIndent();

    int w = 0;
    ProError status = PRO_TK_NO_ERROR;
    if (ProMdlWindowGet(model, &w) == PRO_TK_NO_ERROR) {
        if (debugOn()) {
            traceMessage("for <%s> do not need to open a new window -> is opened in a window\n", textOf(name));
        }
        ProError shown =
            ProMessageDisplay(messageFileName, "USER do not open new window: window exists for: %0s", textOf(name));
        printProError(ownName, "ProMessageDisplay: USER do not open new window", shown);
        status = ProWindowCurrentSet(w);
        printProError(ownName, "ProWindowCurrentSet", status);
        status = ProWindowActivate(w);
        printProError(ownName, "ProWindowActivate", status);
    } else {
        // Cleared first, so that the name is an empty text and not random characters if the host
        // cannot give it.
        ProName wideName = {};
        status = ProMdlNameGet(model, wideName);
        printProError(ownName, "ProMdlNameGet", status);
        ProMdlType code = 0;
        (void)getModelType(model, &code);
        if (window >= 0) {
            if (debugOn()) {
                traceMessage("create a new window ...\n");
            }
            status = ProObjectwindowCreate(wideName, code, &w);
            printProError(ownName, "ProObjectwindowCreate", status);
        } else {
            if (debugOn()) {
                traceMessage("use the active window ...\n");
            }
            status = ProWindowCurrentGet(&w);
            printProError(ownName, "ProWindowCurrentGet", status);
            // With no current window to use, one is created after all; its status replaces the
            // failed one and decides whether the model is displayed.
            if (status != PRO_TK_NO_ERROR) {
                if (debugOn()) {
                    traceMessage("... try to create a new window ...\n");
                }
                status = ProObjectwindowCreate(wideName, code, &w);
                printProError(ownName, "ProObjectwindowCreate", status);
            }
        }
        if (status == PRO_TK_NO_ERROR) {
            status = ProMdlDisplay(model);
            printProError(ownName, "ProMdlDisplay", status);
            // So 0 means a new window that is also activated, a positive value a new window
            // without activation, and a negative value the current window, activated and
            // refreshed.
            if (window <= 0) {
                status = ProWindowCurrentSet(w);
                printProError(ownName, "ProWindowCurrentSet", status);
                status = ProWindowActivate(w);
                printProError(ownName, "ProWindowActivate", status);
                status = ProWindowRefresh(w);
                printProError(ownName, "ProWindowRefresh", status);
            }
        }
    }

    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%s, %i) -> out\n", ownName, textOf(name), window);
    }
    ProEventProcess();
    // The status of the last host call on the path taken; earlier ones are found in the reports.
    return status;
}

ProError activateModelWindow(ProMdl model) {
    int window = 0;
    ProError status = ProMdlWindowGet(model, &window);
    // A model without a window is not reported; the status goes back for the caller to judge.
    if (status == PRO_TK_NO_ERROR) {
        status = ProWindowActivate(window);
        printProError("activateModelWindow", "ProWindowActivate", status);
    }
    return status;
}

void refreshWindow() {
    const char* ownName = "refreshWindow";
    int window = 0;
    ProError status = ProWindowCurrentGet(&window);
    printProError(ownName, "ProWindowCurrentGet", status);
    // window holds a usable id only after success, so nothing is refreshed otherwise.
    if (status == PRO_TK_NO_ERROR) {
        printProError(ownName, "ProWindowRefresh", ProWindowRefresh(window));
    }
}

ProError queryModelModified(ProMdl model, int* modified) {
    std::optional<std::string> name;
    if (debugOn()) {
        name = getModelName(model);
    }
    ProBoolean flag = PRO_B_FALSE;
    ProError result = ProMdlModificationVerify(model, &flag);
    printProError("isModelModified", "ProMdlModificationVerify", result);
    int answer = -1;
    if (result == PRO_TK_NO_ERROR && flag == PRO_B_TRUE) {
        if (debugOn()) {
            traceMessage("<%s> IS modified\n", textOf(name));
        }
        answer = 1;
    } else if (debugOn()) {
        traceMessage("<%s> IS NOT modified\n", textOf(name));
    }
    if (modified != nullptr) {
        *modified = answer;
    }
    return result;
}

int isModelModified(ProMdl model) {
    int modified = -1;
    (void)queryModelModified(model, &modified);
    return modified;
}

int eraseModelsFromSession(ProMdl model) {
    (void)model;
    const char* ownName = "eraseModelsFromSession";
    if (debugOn()) {
        traceMessage("%s() -> in\n", ownName);
    }
    traceIndent();
    // The host call takes no model: it erases what is not displayed. Handles kept to such models
    // are stale afterwards. A failure is reported, while the return value stays 0.
    printProError(ownName, "ProMdlEraseNotDisplayed", ProMdlEraseNotDisplayed());
    ProEventProcess();
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s() -> out: %i\n", ownName, 0);
    }
    return 0;
}

void printFaileIdentifiers(int* ids) {
    // The host hands back no list when there is nothing in it, so null is printed as a count of 0.
    if (ids == nullptr) {
        traceMessage("*** count identifieres: <%i>\n", 0);
        return;
    }
    int count = 0;
    ProError result = ProArraySizeGet(ids, &count);
    printProError("printFaileIdentifiers", "ProArraySizeGet: identifiers", result);
    if (result != PRO_TK_NO_ERROR) {
        // Keeps the loop below from reading the array when its size is unknown.
        count = 0;
    }
    traceMessage("*** count identifieres: <%i>\n", count);
    // One line of at most 1023 characters: the ids that do not fit are left out.
    std::string line;
    for (int i = 0; i < count; ++i) {
        std::string id = std::to_string(ids[i]);
        // The 2 stands for the separator ", ". Four-digit ids take 6 characters each after the
        // first: 170 of them make 1018, and the next gives 1018 + 4 + 2 = 1024 and ends the line.
        // The count printed above still covers all ids.
        if (line.size() + id.size() + 2 >= 1024) {
            break;
        }
        if (!line.empty()) {
            line += ", ";
        }
        line += id;
    }
    traceMessage("*** %s\n", line.c_str());
}
