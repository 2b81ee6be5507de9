// The structure commands: the tree of the current model, with its drawings, its bill of
// materials, its modified models, the models and the modified models in session, the
// current model's external references, and two walks with a setting inverted.
#include "actions.h"

#include <functional>
#include <string>
#include <vector>

#include "ProExtRef.h"
#include "ProMdl.h"
#include "driver.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"
#include "structureWalk.h"
#include "trace.h"

namespace {

// The models each drawing of the structure shows.
void printDrawingsBlock(const std::vector<visitModelStruct>& structList) {
    traceStepHeading("drawings in structure:\n");
    std::vector<std::string> drwPathList;
    filterModelNameFromModelStruct(structList, &drwPathList);
    printDrawingsPathList(drwPathList);
}

// ShowStructure and ShowStructureWithDrawings once their settings are forced: the tree
// in the model's folder, written to the command's trace file as it is walked.
void showStructureOfCurrentModel(commandFrame& frame, bool withDrawings) {
    ProMdl model = nullptr;
    if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
        return;
    }
    // The drawings' variant retrieves as the user's settings say, generics included.
    if (!withDrawings) {
        frame.applyGenericRule(model);
    }
    frame.changeToModelFolder(model);
    frame.openTraceFile();
    std::vector<visitModelStruct> structList;
    std::vector<ProMdl> modelList;
    doAnalyzeModelStruct(model, &structList, &modelList);
    doPrintModifiedModels(modelList);
    if (withDrawings) {
        printDrawingsBlock(structList);
    }
    frame.closeTraceFile(1);
    frame.changeBack();
    frame.showClosingMessage();
}

// The commands no button calls: work on the current model in the working directory as
// it is, inside a trace file that is shown whether or not there was a model.
void withCurrentModelInTraceFile(commandFrame& frame, const std::function<void(ProMdl)>& work) {
    frame.openTraceFile();
    ProMdl model = nullptr;
    if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
        work(model);
        frame.showClosingMessage();
    }
    frame.closeTraceFile(1);
}

// The walk alone, with settings the caller forced.
void showStructureWithInvertedSetting(commandFrame& frame) {
    withCurrentModelInTraceFile(frame, [](ProMdl model) {
        std::vector<visitModelStruct> structList;
        std::vector<ProMdl> modelList;
        doAnalyzeModelStruct(model, &structList, &modelList);
    });
}

// YES becomes NO and NO becomes YES.
int inverted(int value) {
    return value >= 0 ? -1 : 1;
}

}  // namespace

int ShowStructure() {
    return runCommand("ShowStructure", [](commandFrame& frame) {
        if (settings.USE_ALC_FILES >= 0) {
            frame.force(&settingsStruct::SEARCH_FOR_DRAWINGS, 1);
            frame.force(&settingsStruct::SEARCH_DRAWINGS_BY_REFERENCE, 1);
        }
        frame.force(&settingsStruct::FILTER_DRAWINGS, 1);
        showStructureOfCurrentModel(frame, false);
    });
}

int ShowStructureWithDrawings() {
    return runCommand("ShowStructureWithDrawings", [](commandFrame& frame) {
        frame.forceDrawingSearch();
        showStructureOfCurrentModel(frame, true);
    });
}

int ShowModelsInSession() {
    return runCommand("ShowModelsInSession", [](commandFrame& frame) {
        frame.openTraceFile();
        doShowModelsInSession();
        frame.closeTraceFile(1);
        frame.showClosingMessage();
    });
}

int ShowBom() {
    return runCommand("ShowBom", [](commandFrame& frame) {
        // The bill of materials counts the components as they stand: no instances,
        // dependencies, drawings or cache files.
        frame.force(&settingsStruct::RETRIEVE_INST_RECURSIVE, -1);
        frame.force(&settingsStruct::RETRIEVE_DEPENDENCIES, -1);
        frame.force(&settingsStruct::SEARCH_FOR_DRAWINGS, -1);
        frame.force(&settingsStruct::FILTER_DRAWINGS, 1);
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        ProMdl model = nullptr;
        if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
            return;
        }
        std::vector<visitModelStruct> structList;
        std::vector<ProMdl> modelList;
        doAnalyzeModelStruct(model, &structList, &modelList);
        frame.openTraceFile();
        doPrintBom(model, structList, modelList, settings.BOM_CONTROL_PARAMETER, settings.BOM_ONLY_ACTIVE);
        frame.showClosingMessage();
        frame.closeTraceFile(1);
    });
}

int ShowModifiedModelsStructure() {
    return runCommand("ShowModifiedModelsStructure", [](commandFrame& frame) {
        ProMdl model = nullptr;
        if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
            return;
        }
        frame.changeToModelFolder(model);
        // Opened after the walk: its lines go to the main trace only.
        std::vector<visitModelStruct> structList;
        std::vector<ProMdl> modelList;
        doAnalyzeModelStruct(model, &structList, &modelList);
        frame.openTraceFile();
        doPrintModifiedModels(modelList);
        frame.closeTraceFile(1);
        frame.changeBack();
        frame.showClosingMessage();
    });
}

int ShowModifiedModelsInSession() {
    return runCommand("ShowModifiedModelsInSession", [](commandFrame& frame) {
        std::vector<ProMdl> modelList = getModelsInSession();
        frame.openTraceFile();
        doPrintModifiedModels(modelList);
        frame.showClosingMessage();
        frame.closeTraceFile(1);
    });
}

int ShowToolkitReferences() {
    return runCommand("ShowToolkitReferences", [](commandFrame& frame) {
        withCurrentModelInTraceFile(frame, [](ProMdl model) { doPrintExternReferences(model, PRO_ALL_REF_TYPES); });
    });
}

int ShowStructGeneric() {
    return runCommand("ShowStructGeneric", [](commandFrame& frame) {
        frame.force(&settingsStruct::RETRIEVE_SIMP_REP, -1);
        frame.force(&settingsStruct::RETRIEVE_INST_RECURSIVE, inverted(settings.RETRIEVE_INST_RECURSIVE));
        frame.force(&settingsStruct::SEARCH_FOR_DRAWINGS, -1);
        frame.force(&settingsStruct::FILTER_DRAWINGS, 1);
        showStructureWithInvertedSetting(frame);
    });
}

int ShowStructDependencies() {
    return runCommand("ShowStructDependencies", [](commandFrame& frame) {
        frame.force(&settingsStruct::RETRIEVE_DEPENDENCIES, inverted(settings.RETRIEVE_DEPENDENCIES));
        frame.force(&settingsStruct::SEARCH_FOR_DRAWINGS, -1);
        frame.force(&settingsStruct::FILTER_DRAWINGS, 1);
        showStructureWithInvertedSetting(frame);
    });
}
