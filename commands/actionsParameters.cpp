// The parameter commands: delete and set parameters in the current model or in every
// model of its structure, from the settings, from a pick out of the settings, from a
// pick among the parameters the structure has, or from the parameter file; and write
// the parameter file of a structure.
#include "actions.h"

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "actionsShared.h"
#include "driver.h"
#include "models.h"
#include "paramFile.h"
#include "parameters.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"
#include "trace.h"

namespace {

using modelStep = void (*)(ProMdl);
using listStep = void (*)(const std::vector<ProMdl>&);

// The step on the current model alone, in the working directory as it is. Without a
// current model only the closing message.
int runModelStep(const char* name, modelStep step) {
    return runCommand(name, [step](commandFrame& frame) {
        ProMdl model = nullptr;
        if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
            frame.openTraceFile();
            step(model);
            frame.closeTraceFile(settings.SHOW_TRACEFILE);
        }
        frame.showClosingMessage();
    });
}

// The step over the models of the current model's structure, analysed afresh in the
// model's folder.
int runStructureStep(const char* name, listStep step) {
    return runCommand(name, [step](commandFrame& frame) {
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        runOverStructure(frame, {.genericRule = true},
                         [step](const std::vector<visitModelStruct>&, const std::vector<ProMdl>& modelList) {
                             step(modelList);
                             doPrintModifiedModels(modelList);
                         });
    });
}

// As runStructureStep, with the step's ";"-list setting cut down to the entries the
// user picks from it; nothing is analysed until the user has picked.
int runStructureStepWithPicks(const char* name, std::optional<std::string> settingsStruct::*setting,
                              const char* noValuesLine, listStep step) {
    return runCommand(name, [setting, noValuesLine, step](commandFrame& frame) {
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        ProMdl model = nullptr;
        if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
            return;
        }
        frame.applyGenericRule(model);
        frame.changeToModelFolder(model);
        if (!(settings.*setting)) {
            traceMessage("%s", noValuesLine);
        } else {
            std::vector<ProMdl> modelList;
            bool picked = frame.runStepWithPicks(settings.*setting, -1, setting, [&frame, model, step, &modelList] {
                std::vector<visitModelStruct> structList;
                doAnalyzeModelStruct(model, &structList, &modelList);
                frame.openTraceFile();
                step(modelList);
            });
            if (picked) {
                doPrintModifiedModels(modelList);
                frame.closeTraceFile(settings.SHOW_TRACEFILE);
            }
        }
        frame.changeBack();
        frame.showClosingMessage();
    });
}

// The typed value goes to each model as it stands, so a ";" or "," in it is part of
// the value and cannot name further parameters, and blanks at its ends stay.
void setTypedValue(const std::vector<ProMdl>& models, const std::string& name, const std::string& value) {
    traceStepHeading("set parameters recursive for <%i> models\n", static_cast<int>(models.size()));
    traceIndent();
    for (ProMdl model : models) {
        (void)setModelParameter(model, name, value);
    }
    traceOutdent();
}

}  // namespace

int DeleteParametersCurrentModel() {
    return runModelStep("DeleteParametersCurrentModel", doDeleteParameterCurrentModel);
}

int SetParametersCurrentModel() {
    return runModelStep("SetParametersCurrentModel", doSetParameterCurrentModel);
}

int SetParamCurParamFile() {
    return runModelStep("SetParamCurParamFile", doSetParameterFromParameterFileForModel);
}

int DeleteParameterRecursive() {
    return runStructureStep("DeleteParameterRecursive", doDeleteParameterModelList);
}

int SetParametersRecursive() {
    return runStructureStep("SetParametersRecursive", doSetParameterModelList);
}

int SetParamRecParamFile() {
    return runStructureStep("SetParamRecParamFile", doSetParameterFromParameterFileForModelList);
}

int DeleteParametersRecursiveSelect() {
    return runStructureStepWithPicks("DeleteParametersRecursiveSelect", &settingsStruct::DELETE_PARAMETERS,
                                     "sorry, no values for deleting parameters ...\n", doDeleteParameterModelList);
}

int SetParametersRecursiveSelect() {
    return runStructureStepWithPicks("SetParametersRecursiveSelect", &settingsStruct::SET_PARAMETERS,
                                     "sorry, no values for setting parameters ...\n", doSetParameterModelList);
}

int DelParamRecSelectExist() {
    return runCommand("DelParamRecSelectExist", [](commandFrame& frame) {
        structureParameterPick pick = pickStructureParameters(frame, -1);
        if (!pick.hasModel) {
            return;
        }
        if (pick.picks) {
            std::vector<ProMdl> modelListWithParameter;
            getModelsWithFiltertParameter(pick.modelList, *pick.picks, &modelListWithParameter);
            std::optional<std::string> storedNames = settings.DELETE_PARAMETERS;
            frame.force(&settingsStruct::DELETE_PARAMETERS, pick.picks);
            doDeleteParameterModelList(modelListWithParameter);
            settings.DELETE_PARAMETERS = std::move(storedNames);
            doPrintModifiedModels(pick.modelList);
            frame.closeTraceFile(settings.SHOW_TRACEFILE);
        }
        frame.changeBack();
        frame.showClosingMessage();
    });
}

int SetParamRecSelectExist() {
    return runCommand("SetParamRecSelectExist", [](commandFrame& frame) {
        structureParameterPick pick = pickStructureParameters(frame, 1);
        if (!pick.hasModel) {
            return;
        }
        if (pick.picks) {
            const std::string& name = *pick.picks;
            std::vector<ProMdl> modelListWithParameter;
            getModelsWithFiltertParameter(pick.modelList, name, &modelListWithParameter);
            std::string value;
            if (modelListWithParameter.empty()) {
                // The prompt takes its type from a model that has the parameter.
                traceMessage("*** no model has parameter <%s>\n", name.c_str());
            } else if (readParameterValueFromInput(modelListWithParameter.front(), name, &value) == PRO_TK_NO_ERROR) {
                setTypedValue(modelListWithParameter, name, value);
                doPrintModifiedModels(pick.modelList);
            }
            frame.closeTraceFile(settings.SHOW_TRACEFILE);
        }
        frame.changeBack();
        frame.showClosingMessage();
    });
}

int CreateParameterFileRecursive() {
    return runCommand("CreateParameterFileRecursive", [](commandFrame& frame) {
        frame.forceDrawingSearch();
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        frame.openTraceFile();
        ProMdl model = nullptr;
        if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
            doCreateParameterFile(model);
        }
        frame.showClosingMessage();
        frame.closeTraceFile(settings.SHOW_TRACEFILE);
    });
}
