// The save and regenerate commands: the current model, the models in session and the
// models of the current model's structure, regenerated with the settings' flags or with
// one flag picked from a menu. Each switches on the setting its step needs, for its run.
#include "actions.h"

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "actionsShared.h"
#include "driver.h"
#include "failures.h"
#include "models.h"
#include "modelsMenu.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"

namespace {

struct regenerationFlag {
    const char* name;
    int value;
};

// Every flag a pick can name. PRO_REGEN_RGN_BCK_USING_DISK is known but not offered.
const regenerationFlag regenerationFlags[] = {
    {"PRO_REGEN_NO_FLAGS", 0},
    {"PRO_REGEN_CAN_FIX", 1},
    {"PRO_REGEN_SKIP_DISALLOW_SYS_RECOVER", 2},
    {"PRO_REGEN_UPDATE_INSTS", 4},
    {"PRO_REGEN_RGN_BCK_USING_DISK", 8},
    {"PRO_REGEN_FORCE_REGEN", 16},
    {"PRO_REGEN_UPDATE_ASSEMBLY_ONLY", 32},
    {"PRO_REGEN_RESUME_EXCL_COMPS", 64},
    {"PRO_REGEN_NO_RESOLVE_MODE", 128},
    {"PRO_REGEN_RESOLVE_MODE", 256},
    {"PRO_REGEN_ALLOW_CONFIRM", 512},
    {"PRO_REGEN_UNDO_IF_FAIL", 1024},
};

const char* const offeredRegenerationFlags =
    "PRO_REGEN_NO_FLAGS;PRO_REGEN_CAN_FIX;PRO_REGEN_SKIP_DISALLOW_SYS_RECOVER;PRO_REGEN_UPDATE_INSTS;"
    "PRO_REGEN_FORCE_REGEN;PRO_REGEN_UPDATE_ASSEMBLY_ONLY;PRO_REGEN_RESUME_EXCL_COMPS;PRO_REGEN_NO_RESOLVE_MODE;"
    "PRO_REGEN_RESOLVE_MODE;PRO_REGEN_ALLOW_CONFIRM;PRO_REGEN_UNDO_IF_FAIL;PRO_REGEN_LAST_USED";

// The single flag the user picks; -1 for no pick and for PRO_REGEN_LAST_USED, which
// names no flag of its own.
int selectRegenerationFlag(const char* title) {
    std::optional<std::string> pick = selectMenu(title, std::string(offeredRegenerationFlags), 1, ';');
    if (!pick) {
        return -1;
    }
    for (const regenerationFlag& flag : regenerationFlags) {
        if (platform::equalsNoCase(*pick, flag.name)) {
            return flag.value;
        }
    }
    return -1;
}

// SaveAllModelsInSession and SaveModifiedModelsInSession: flag < 0 saves every model
// in session, otherwise only the modified ones.
int saveModelsInSession(const char* name, int flag) {
    return runCommand(name, [flag](commandFrame& frame) {
        frame.force(&settingsStruct::SAVE_MODELS_RECURSIVE, 1);
        frame.openTraceFile();
        ProError listed = PRO_TK_NO_ERROR;
        std::vector<ProMdl> modelsInSession = getModelsInSession(&listed);
        if (listed != PRO_TK_NO_ERROR) {
            // The models of a kind the host could not list are not saved.
            noteFailedWork();
        }
        (void)doSaveModelList(modelsInSession, flag);
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
        frame.showClosingMessage();
    });
}

}  // namespace

int SaveCurrentModel() {
    return runCommand("SaveCurrentModel", [](commandFrame& frame) {
        frame.force(&settingsStruct::SAVE_CURRENT_MODEL, 1);
        frame.openTraceFile();
        ProMdl model = nullptr;
        if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
            (void)doSaveCurrentModel(model, -1);
        }
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
        frame.showClosingMessage();
    });
}

int SaveAllModelsInSession() {
    return saveModelsInSession("SaveAllModelsInSession", -1);
}

int SaveModifiedModelsInSession() {
    return saveModelsInSession("SaveModifiedModelsInSession", 1);
}

int SaveModifiedModelsStructure() {
    return runCommand("SaveModifiedModelsStructure", [](commandFrame& frame) {
        frame.force(&settingsStruct::SAVE_MODELS_RECURSIVE, 1);
        runOverStructure(frame, {}, [](const std::vector<visitModelStruct>&, const std::vector<ProMdl>& modelList) {
            doPrintModifiedModels(modelList);
            (void)doSaveModelList(modelList, 1);
        });
    });
}

int SaveModelsRecursiveStructure() {
    return runCommand("SaveModelsRecursiveStructure", [](commandFrame& frame) {
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        frame.force(&settingsStruct::SAVE_MODELS_RECURSIVE, 1);
        // The trace file opened before the walk holds what the walk met beside what was saved.
        runOverStructure(frame, {.genericRule = true, .traceFileFirst = true},
                         [](const std::vector<visitModelStruct>&, const std::vector<ProMdl>& modelList) {
                             doPrintModifiedModels(modelList);
                             (void)doSaveModelList(modelList, -1);
                         });
    });
}

int RegenerateRecursive() {
    return runCommand("RegenerateRecursive", [](commandFrame& frame) {
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        runOverStructure(frame, {}, [](const std::vector<visitModelStruct>&, const std::vector<ProMdl>& modelList) {
            doRegenerateModelList(modelList);
            doPrintModifiedModels(modelList);
        });
    });
}

int RegenerateRecursiveSelect() {
    return runCommand("RegenerateRecursiveSelect", [](commandFrame& frame) {
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        ProMdl model = nullptr;
        if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
            return;
        }
        frame.changeToModelFolder(model);
        int flag = selectRegenerationFlag(frame.name());
        if (flag >= 0) {
            std::vector<visitModelStruct> structList;
            std::vector<ProMdl> modelList;
            doAnalyzeModelStruct(model, &structList, &modelList);
            frame.openTraceFile();
            // The picked flag serves this one step; the setting is back right after it
            // (and the frame puts it back as well, should the step fail).
            int storedFlags = settings.REGENERATE_MODELS;
            frame.force(&settingsStruct::REGENERATE_MODELS, flag);
            doRegenerateModelList(modelList);
            settings.REGENERATE_MODELS = storedFlags;
            doPrintModifiedModels(modelList);
            frame.closeTraceFile(settings.SHOW_TRACEFILE);
        }
        frame.changeBack();
        frame.showClosingMessage();
    });
}
