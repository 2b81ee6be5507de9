// The neutral-data-file commands (the current model, its structure, the drawings of its
// structure, the drawings of the working directory) and the batch driver's runs over
// the current model and over the working directory.
#include "actions.h"

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "ProUI.h"
#include "driver.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"
#include "structureWalk.h"
#include "trace.h"
#include "util.h"

namespace {

// The exports open other models in the current window; the user gets the model back
// that the command started from.
void redisplay(ProMdl model) {
    displayModel(model, -1);
}

using structureExports = void (*)(const std::vector<visitModelStruct>& structureList,
                                  const std::vector<ProMdl>& modelList);

// The structure analysed, then in the command's trace file the neutral data files of
// the models `exports` takes from it, each with every type of NDF_TYPES.
void exportStructure(commandFrame& frame, ProMdl model, structureExports exports) {
    std::vector<visitModelStruct> structureList;
    std::vector<ProMdl> modelList;
    doAnalyzeModelStruct(model, &structureList, &modelList);
    frame.openTraceFile();
    exports(structureList, modelList);
    frame.closeTraceFile(settings.SHOW_TRACEFILE);
}

void everyModel(const std::vector<visitModelStruct>&, const std::vector<ProMdl>& modelList) {
    doCreateNdfModelList(modelList);
}

// The structure commands' common course: the cache off, since the steps need every
// model of the structure in session; `run` in the current model's folder; the model
// shown again. Without a current model nothing is done.
int structureCommand(const char* name, bool searchDrawings, void (*run)(commandFrame& frame, ProMdl model)) {
    return runCommand(name, [&](commandFrame& frame) {
        if (searchDrawings) {
            frame.forceDrawingSearch();
        }
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        frame.force(&settingsStruct::CREATE_NDF_RECURSIVE, 1);
        ProMdl model = nullptr;
        if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
            return;
        }
        frame.changeToModelFolder(model);
        run(frame, model);
        redisplay(model);
        frame.changeBack();
        frame.showClosingMessage();
    });
}

}  // namespace

int NdfCurrentModel() {
    // No change of folder: the export chooses its own.
    return runCommand("NdfCurrentModel", [](commandFrame& frame) {
        frame.force(&settingsStruct::CREATE_NDF_CURRENT_MODEL, 1);
        ProMdl model = nullptr;
        if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
            return;
        }
        frame.openTraceFile();
        doCreateNdfCurrentModel(model);
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
        frame.showClosingMessage();
    });
}

int NdfRecursive() {
    return structureCommand("NdfRecursive", false,
                            [](commandFrame& frame, ProMdl model) { exportStructure(frame, model, everyModel); });
}

int NdfRecursiveOnlyDrawings() {
    return structureCommand("NdfRecursiveOnlyDrawings", true, [](commandFrame& frame, ProMdl model) {
        exportStructure(frame, model,
                        [](const std::vector<visitModelStruct>& structureList, const std::vector<ProMdl>&) {
                            std::vector<ProMdl> drwModelList;
                            getDrawingsFromModelStruct(structureList, &drwModelList);
                            if (drwModelList.empty()) {
                                messageDialogNote("Vostrakel", "Could not found any drawing");
                            } else {
                                doCreateNdfModelList(drwModelList);
                            }
                        });
    });
}

int NdfRecursiveSelect() {
    return structureCommand("NdfRecursiveSelect", false, [](commandFrame& frame, ProMdl model) {
        // The picked types stand in NDF_TYPES for this run's exports only; without a
        // pick nothing is analysed or written.
        frame.runStepWithPicks(settings.NDF_TYPES, -1, &settingsStruct::NDF_TYPES,
                               [&] { exportStructure(frame, model, everyModel); });
    });
}

int NdfDrawingsWorkDir() {
    return runCommand("NdfDrawingsWorkDir", [](commandFrame& frame) {
        frame.force(&settingsStruct::CREATE_NDF_CURRENT_MODEL, 1);
        frame.openTraceFile();
        doCreateNdfDrawingsWorkDir();
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
        frame.showClosingMessage();
    });
}

int ProcessModel() {
    const char* name = "ProcessModel";
    return runCommand(name, [&](commandFrame& frame) {
        ProMdl model = nullptr;
        if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
            printProError(name, "ProMessageDisplay: USER no current model",
                          ProMessageDisplay(messageFileName, "USER no current model"));
            return;
        }
        frame.changeToModelFolder(model);
        // The driver retrieves the model by its file name in its own folder, where the
        // model in session counts as retrieved.
        std::string folder;
        std::string fileName;
        splittFileNameToPathAndFileName(getModelNameWithPath(model), &folder, &fileName);
        frame.openTraceFile();
        doProcessAllModels(folder, fileName, settings.DISPLAY_MODELS_AT_PROCESS);
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
        frame.changeBack();
        frame.showClosingMessage();
    });
}

int ProcessDirectory() {
    return runCommand("ProcessDirectory", [](commandFrame& frame) {
        frame.openTraceFile();
        doProcessAllModels(getWorkingDirectory(), "", settings.DISPLAY_MODELS_AT_PROCESS);
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
        frame.showClosingMessage();
    });
}

int ProcessDirectorySelect() {
    return runCommand("ProcessDirectorySelect", [](commandFrame& frame) {
        std::optional<std::string> workDir = getWorkingDirectory();
        frame.openTraceFile();
        // Only the model files of the picked type, for this run.
        frame.runStepWithPicks("prt;asm;drw", 1, &settingsStruct::ANALYZE_ONLY_TYPE,
                               [&] { doProcessAllModels(workDir, "", settings.DISPLAY_MODELS_AT_PROCESS); });
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
        frame.showClosingMessage();
    });
}
