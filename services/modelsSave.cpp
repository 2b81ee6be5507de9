// Saving, regeneration by model kind, the host's model check and highlighting.
#include "modelsSave.h"
#include "ProDevelop.h"
#include "ProDrawing.h"
#include "ProMdl.h"
#include "ProModelcheck.h"
#include "ProNotify.h"
#include "ProSelection.h"
#include "ProSolid.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "nameTables.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Handed over by the commands at start-up.
ProFunction dbmsFailureHandler = nullptr;

// Settings switches count as on from zero upward and off when negative; saveModel reads
// SAVE_INSTANCES by the same rule.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// The pointer borrows the optional's own buffer, so it holds only while that optional lives
// unchanged. A missing text becomes "", because a null pointer must not reach a %s in a trace
// format.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

struct flagRow {
    int value;
    const char* name;
};

// The values are single bits that callers may combine, but regenerateModel looks a value up here
// by equality. The zero row is what gives a call without flags a name in the trace.
const flagRow regenerationFlags[] = {
    {0, "PRO_REGEN_NO_FLAGS"},
    {1, "PRO_REGEN_CAN_FIX"},
    {2, "PRO_REGEN_SKIP_DISALLOW_SYS_RECOVER"},
    {4, "PRO_REGEN_UPDATE_INSTS"},
    {8, "PRO_REGEN_RGN_BCK_USING_DISK"},
    {16, "PRO_REGEN_FORCE_REGEN"},
    {32, "PRO_REGEN_UPDATE_ASSEMBLY_ONLY"},
    {64, "PRO_REGEN_RESUME_EXCL_COMPS"},
    {128, "PRO_REGEN_NO_RESOLVE_MODE"},
    {256, "PRO_REGEN_RESOLVE_MODE"},
    {512, "PRO_REGEN_ALLOW_CONFIRM"},
    {1024, "PRO_REGEN_UNDO_IF_FAIL"},
};

// Called on both sides of ProSolidRegenerate so the trace shows the state before and after. If the
// query fails, -1 goes to printRegenerationStatus instead of whatever the host left in the
// variable, and that prints as unknown.
void traceRegenerationStatus(const char* caller, ProMdl model) {
    int status = -1;
    ProError result = ProSolidRegenerationstatusGet(model, &status);
    printProError(caller, "ProSolidRegenerationstatusGet", result);
    printRegenerationStatus(result == PRO_TK_NO_ERROR ? status : -1);
}

// Turns the regeneration result into trace text and nothing else, since regenerateModel does not
// pass the result on. Success stays silent; a status without its own case also has its code
// printed, so it can still be identified.
void traceRegenerationFailure(const char* caller, ProError result) {
    switch (result) {
        case PRO_TK_NO_ERROR:
            break;
        case PRO_TK_UNATTACHED_FEATS:
            traceMessage("*** Unattached features were detected, but there was no regeneration failure\n");
            break;
        case PRO_TK_REGEN_AGAIN:
            traceMessage("*** The model is too complex to regenerate the first time\n");
            break;
        case PRO_TK_GENERAL_ERROR:
            traceMessage("*** Failure in regeneration\n");
            break;
        case PRO_TK_BAD_INPUTS:
            traceMessage("*** Incompatible flags used\n");
            break;
        case PRO_TK_BAD_CONTEXT:
            traceMessage(
                "*** Invalid regen flags and/or combination of regeneration flags if mixed with "
                "PRO_REGEN_FORCE_REGEN\n");
            break;
        default:
            traceMessage("*** Failure in regeneration -> unknown failure\n");
            printProError(caller, "ProSolidRegenerate", result);
            break;
    }
}

}  // namespace

// ---- Saving --------------------------------------------------------------------------------------------

int emptyAction() {
    return 0;
}

void setDbmsFailureHandler(ProFunction handler) {
    dbmsFailureHandler = handler;
}

ProError saveModel(ProMdl model, int flag) {
    const char* ownName = "saveModel";
    std::optional<std::string> remembered = getWorkingDirectory();
    std::optional<std::string> folder = getModelPath(model);
    // The host writes into the model's own folder whatever the working directory is;
    // a folder that cannot be entered leaves the directory as it is, and so does a
    // directory that could not be remembered, which there would be no way back to.
    if (remembered && folder) {
        setWorkingDirectory(folder);
    }
    std::optional<std::string> name = getModelName(model);
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, textOf(name));
    }
    traceIndent();

    // The one way this service reaches the commands: the host calls their handler if
    // the save fails in its database.
    if (dbmsFailureHandler != nullptr) {
        ProError registered = ProNotificationSet(PRO_MDL_DBMS_FAILURE, dbmsFailureHandler);
        printProError(ownName, "ProNotificationSet <PRO_MDL_DBMS_FAILURE>", registered);
    }

    ProError saved = PRO_TK_NO_ERROR;
    int instance = -1;
    ProError asked = queryInstanceModel(model, &instance);
    if (asked != PRO_TK_NO_ERROR) {
        // Saving an instance saves its generic: a model the host could not place is not
        // saved at all.
        printProError(ownName, "ProFaminstanceGenericGet", asked);
        saved = asked;
    } else if (instance < 0) {
        saved = ProMdlSave(model);
        printProError(ownName, "ProMdlSave", saved);
    } else if (settings.SAVE_INSTANCES >= 0) {
        traceMessage("model is instance! Save it allways ...\n");
        saved = ProMdlSave(model);
        printProError(ownName, "ProMdlSave", saved);
    }

    // A new version now stands in the model's folder.
    forgetHeldFileVersions();

    ProError result = PRO_TK_NO_ERROR;
    if (dbmsFailureHandler != nullptr) {
        result = ProNotificationUnset(PRO_MDL_DBMS_FAILURE);
        printProError(ownName, "ProNotificationUnset <PRO_MDL_DBMS_FAILURE>", result);
    }
    if (flag >= 0) {
        emptyAction();
    }

    ProEventProcess();
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%s) -> out\n", ownName, textOf(name));
    }
    if (remembered && setWorkingDirectory(remembered) != PRO_TK_NO_ERROR) {
        // Reported by the change itself; the model is saved, but the command leaves
        // the user in another folder than it found.
        noteFailedWork();
    }
    // A failed save must not read as success to the caller.
    return saved != PRO_TK_NO_ERROR ? saved : result;
}

// ---- Regeneration --------------------------------------------------------------------------------------------

const char* getRegenerationStatusName(int status) {
    switch (status) {
        case PRO_SOLID_REGENERATED:
            return "PRO_SOLID_REGENERATED";
        case PRO_SOLID_NEEDS_REGENERATION:
            return "PRO_SOLID_NEEDS_REGENERATION";
        case PRO_SOLID_FAILED_REGENERATION:
            return "PRO_SOLID_FAILED_REGENERATION";
        default:
            return "UNKNOWN???";
    }
}

void printRegenerationStatus(int status) {
    switch (status) {
        case PRO_SOLID_REGENERATED:
            traceMessage("regeneration status: PRO_SOLID_REGENERATED\n");
            break;
        case PRO_SOLID_NEEDS_REGENERATION:
            traceMessage("regeneration status: PRO_SOLID_NEEDS_REGENERATION\n");
            break;
        case PRO_SOLID_FAILED_REGENERATION:
            traceMessage("*** regeneration status: PRO_SOLID_FAILED_REGENERATION\n");
            break;
        default:
            traceMessage("*** regeneration status: UNKNOWN???\n");
            break;
    }
}

int regenerateModel(ProMdl model, int flags) {
    const char* ownName = "regenerateModel";
    std::optional<std::string> name = getModelName(model);
    traceMessage("%s (%s) -> in\n", ownName, textOf(name));
    traceIndent();

    ProError failure = PRO_TK_NO_ERROR;
    ProMdlType type = 0;
    (void)getModelType(model, &type);
    if (type == PRO_LAYOUT || type == PRO_DWGFORM) {
        (void)pro_regenerate_object(model);
    } else if (type == PRO_DRAWING) {
        failure = ProDwgDraftRegenerate(model);
        printProError(ownName, "ProDwgDraftRegenerate", failure);
        hostFailureWatch counting;
        int sheets = traceDrawingSheetCount(model, ownName);
        // Without the count no sheet is regenerated.
        if (failure == PRO_TK_NO_ERROR && counting.count() > 0) {
            failure = PRO_TK_GENERAL_ERROR;
        }
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            traceMessage("try to regenerate sheet <%i>\n", sheet);
            if (ProDwgSheetRegenerate(model, sheet) != PRO_TK_NO_ERROR) {
                traceMessage("sheet <%i> is not the current sheet ...\n", sheet);
            }
        }
    } else {
        traceRegenerationStatus(ownName, model);
        const char* flagName = nullptr;
        for (const flagRow& row : regenerationFlags) {
            if (row.value == flags) {
                flagName = row.name;
            }
        }
        if (flagName != nullptr) {
            traceMessage("try to regenerate with option %s\n", flagName);
        } else {
            traceMessage("try to regenerate with option %i\n", flags);
        }
        ProError result = ProSolidRegenerate(model, flags);
        traceRegenerationFailure(ownName, result);
        if (result != PRO_TK_UNATTACHED_FEATS) {
            failure = result;
        }
        traceRegenerationStatus(ownName, model);
    }

    ProEventProcess();
    traceOutdent();
    traceMessage("%s (%s) -> out\n", ownName, textOf(name));
    // The result stays 0 whatever happened: each failure is traced, and what a caller
    // must know of it, that the run's work did not get done, goes to the run's tally.
    if (failure != PRO_TK_NO_ERROR) {
        noteFailedWork();
    }
    return 0;
}

// ---- Model check ----------------------------------------------------------------------------------------------

ProError modelCheck(ProMdl model) {
    const char* ownName = "modelCheck";
    std::optional<std::string> name = getModelName(model);
    std::optional<std::string> folder;
    // A configured directory takes precedence; the model's own folder is used only when the
    // setting is empty.
    if (isEmptyString(settings.MODEL_CHECK_DIRECTORY) < 0) {
        folder = settings.MODEL_CHECK_DIRECTORY;
    } else {
        folder = getModelPath(model);
    }
    // Both parts are dereferenced below to build the output location, so this test has to stay
    // ahead of them.
    if (!name || !folder) {
        traceMessage("*** %s: model has no name or folder -> no model check\n", ownName);
        return PRO_TK_GENERAL_ERROR;
    }
    // Trimmed so that the joined path does not get a doubled separator: "c:\chk\" and a model
    // "plate" give "c:\chk\ModelCheck_plate". The folder is a copy, so the setting keeps its text.
    removeTrailingChar(*folder, '\\');
    std::string location = *folder + "\\" + "ModelCheck" + "_" + *name;
    ProPath wideLocation;
    // The host takes a fixed-size wide buffer. A location that cannot be converted into it ends
    // the function before the check starts.
    if (!toWide(wideLocation, PRO_PATH_SIZE, location, ownName, "output location")) {
        return PRO_TK_LINE_TOO_LONG;
    }

    int errors = 0;
    int warnings = 0;
    ProBoolean saved = PRO_B_FALSE;
    ProError result = ProModelcheckExecute(model, 0, 1, 0, wideLocation, &errors, &warnings, &saved);
    if (result != PRO_TK_NO_ERROR) {
        printProError(ownName, "ProModelcheckExecute", result);
        traceMessage("modelCheck returns an error. Not installed?\n");
        return result;
    }
    // What the check finds goes to the trace only. A run that reports 5 errors still returns
    // PRO_TK_NO_ERROR, because the status tells whether the check ran, not whether the model
    // passed.
    if (errors > 0) {
        traceMessage("*** errors:     <%i>\n", errors);
    } else {
        traceMessage("    errors:     <%i>\n", errors);
    }
    traceMessage("    warnings:   <%i>\n", warnings);
    traceMessage("    modelSaved: <%s>\n", getProBooleanName(saved));
    return result;
}

// ---- Highlight ----------------------------------------------------------------------------------------------

namespace {

// Shared body of highlightModel and unhighlightModel. The host highlights selections, not models,
// so the handle is first turned into a model item and then into a temporary selection. Kinds other
// than parts and assemblies return silently.
void setHighlight(ProMdl model, bool on) {
    const char* ownName = on ? "highlightModel" : "unhighlightModel";
    ProMdlType type = 0;
    (void)getModelType(model, &type);
    if (type != PRO_PART && type != PRO_ASSEMBLY) {
        return;
    }
    ProModelitem item = {};
    ProError result = ProMdlToModelitem(model, &item);
    printProError(ownName, "ProMdlToModelitem", result);
    if (result != PRO_TK_NO_ERROR) {
        return;
    }
    ProSelection selection = nullptr;
    // The null component path makes the selection stand for the model itself rather than for a
    // component inside an assembly.
    result = ProSelectionAlloc(nullptr, &item, &selection);
    printProError(ownName, "ProSelectionAlloc", result);
    if (result != PRO_TK_NO_ERROR) {
        return;
    }
    if (on) {
        printProError(ownName, "ProSelectionAlloc", ProSelectionHighlight(selection, 1));
    } else {
        printProError(ownName, "ProSelectionUnhighlight", ProSelectionUnhighlight(selection));
    }
    // The selection belongs to this function and is freed whether or not the highlight call
    // succeeded. The earlier returns need no free, as no selection has been allocated by then.
    printProError(ownName, "ProSelectionAlloc", ProSelectionFree(&selection));
    ProEventProcess();
}

}  // namespace

void highlightModel(ProMdl model) {
    setHighlight(model, true);
}

void unhighlightModel(ProMdl model) {
    setHighlight(model, false);
}
