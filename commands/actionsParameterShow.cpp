// The parameter display commands: the parameters of the current model, of every model
// of its structure, and the models of the structure that have picked parameters or lack
// one. They only show information, so their trace file is always shown.
#include "actions.h"

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "actionsShared.h"
#include "driver.h"
#include "models.h"
#include "parameters.h"
#include "settings.h"
#include "structure.h"
#include "structureWalk.h"
#include "trace.h"

namespace {

// ShowModelsWithSelectedParameter and ShowModelsSelParamNotOrEmpty: the models that
// `find` picks out of the structure, printed with the picked parameters.
int showModelsBySelectedParameter(const char* name, int maxCount,
                                  void (*find)(const std::vector<ProMdl>&, const std::string&, std::vector<ProMdl>*)) {
    return runCommand(name, [maxCount, find](commandFrame& frame) {
        structureParameterPick pick = pickStructureParameters(frame, maxCount);
        if (!pick.hasModel) {
            return;
        }
        if (pick.picks) {
            std::vector<ProMdl> modelListWithParameter;
            find(pick.modelList, *pick.picks, &modelListWithParameter);
            doPrintModelsWithFiltertParameter(modelListWithParameter, pick.picks);
            frame.closeTraceFile(1);
        }
        frame.changeBack();
        frame.showClosingMessage();
    });
}

}  // namespace

int ShowParameterCurrentModel() {
    return runCommand("ShowParameterCurrentModel", [](commandFrame& frame) {
        // The model is visited afresh rather than read from its cache file, and the
        // visit leaves the cache file as it was.
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        frame.openTraceFile();
        ProMdl model = nullptr;
        if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
            std::optional<std::vector<visitModelStruct>> relations;
            if (std::optional<std::string> modelFile = getModelNameWithPath(model)) {
                if (settings.TRACE_OFF_AT_WORK >= 0) {
                    traceOff();
                }
                (void)visitModelOrReadAlcFile(*modelFile, &relations);
                traceOn();
            }
            doPrintParameterCurrentModel(model, relations.value_or(std::vector<visitModelStruct>{}));
        }
        frame.closeTraceFile(1);
        frame.showClosingMessage();
    });
}

int ShowParameterRecursive() {
    return runCommand("ShowParameterRecursive", [](commandFrame& frame) {
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        runOverStructure(frame, {.genericRule = true, .showAlways = true},
                         [](const std::vector<visitModelStruct>& structList, const std::vector<ProMdl>& modelList) {
                             doPrintParameterModelList(structList, modelList);
                         });
    });
}

int ShowModelsWithSelectedParameter() {
    return showModelsBySelectedParameter("ShowModelsWithSelectedParameter", -1, getModelsWithFiltertParameter);
}

int ShowModelsSelParamNotOrEmpty() {
    return showModelsBySelectedParameter("ShowModelsSelParamNotOrEmpty", 1, getModelsWithFiltertParameterNotOrEmpty);
}
