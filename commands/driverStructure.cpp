// The structure step and the two listings that callers run beside it.
#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "settings.h"
#include "structure.h"
#include "structureWalk.h"
#include "trace.h"

// Walks a model's structure into structList, then derives three listings from that one list: the
// single names, the single models in session and the models that failed. Both output vectors are
// emptied first, so nothing from an earlier call mixes in. The single models go back through
// modelList, in the form the modified-models listing takes, while the session listing needs no
// walk.
void doAnalyzeModelStruct(ProMdl model, std::vector<visitModelStruct>* structList, std::vector<ProMdl>* modelList) {
    structList->clear();
    modelList->clear();
    std::optional<std::string> name = getModelName(model);
    traceStepHeading("visit the active model and print the tree: <%s>\n", name ? name->c_str() : "");
    // In these settings 0 or more counts as on, a negative value as off.
    if (settings.RETRIEVE_DEPENDENCIES >= 0) {
        traceMessage("- retrieve also dependencies\n");
    }
    if (settings.SEARCH_FOR_DRAWINGS >= 0) {
        traceMessage("- search for drawings\n");
    }
    // The variable outlives this call, so it is reset on each run; a 1 left by an earlier generic
    // or instance would otherwise remain.
    checkInstancesRecursive = -1;
    if ((isGenericModel(model) == 1 || isInstanceModel(model) == 1) && settings.RETRIEVE_INST_RECURSIVE >= 0) {
        traceMessage("- retrieve instances recursive\n");
        checkInstancesRecursive = 1;
    }
    if (settings.TRACE_OFF_AT_WORK >= 0) {
        traceMessage("- trace off at analyze\n");
        traceOff();
    }
    // A model the host cannot name cannot be walked: its name service has said why, and
    // the printouts below then show an empty structure.
    std::optional<std::string> modelFile = getModelNameWithPath(model);
    if (modelFile) {
        visitModelRecursive(model, *modelFile, structList);
    }
    // Called without testing the setting again, and ahead of the tree and the lists, which go to
    // the trace.
    traceOn();
    printTree(structList);

    traceStepHeading("get the single model names:\n");
    std::vector<std::string> pathList;
    filterModelNameFromModelStruct(*structList, &pathList);
    printProPathList(pathList);

    traceStepHeading("get the single models that are in session:\n");
    filterModelListFromModelStruct(*structList, modelList);
    printModelList(*modelList);

    traceStepHeading("models that could not retrieved:\n");
    std::vector<std::string> failedModelList;
    filterFailedModelFromModelStruct(*structList, &failedModelList);
    printFailedModelList(failedModelList, *structList);
}

void doPrintModifiedModels(const std::vector<ProMdl>& modelList) {
    traceStepHeading("models that are modified:\n");
    std::vector<std::string> pathList;
    filterModifiedModelFromModelList(modelList, &pathList);
    printProPathList(pathList);
}

void doPrintModelsInSession() {
    traceStepHeading("models in session\n");
    printModelList(getModelsInSession());
}
