// The structure step and the two listings that callers run beside it.
#include "structureStep.h"

#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "failures.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "settings.h"
#include "structure.h"
#include "structureWalk.h"
#include "trace.h"
#include "util.h"

int doAnalyzeModelStruct(ProMdl model, std::vector<visitModelStruct>* structList, std::vector<ProMdl>* modelList) {
    structList->clear();
    modelList->clear();
    // A failed host call while the structure is reported (its heading, the tree's marks,
    // the lists) leaves the report wrong: the run is no success, whatever the walk found.
    std::optional<std::string> name;
    int reportFailures = 0;
    {
        hostFailureWatch heading;
        name = getModelName(model);
        reportFailures = heading.count();
    }
    traceStepHeading("visit the active model and print the tree: <%s>\n", name ? name->c_str() : "");
    if (settings.RETRIEVE_DEPENDENCIES >= 0) {
        traceMessage("- retrieve also dependencies\n");
    }
    if (settings.SEARCH_FOR_DRAWINGS >= 0) {
        traceMessage("- search for drawings\n");
    }
    // The instance flag and the model's own file name decide what the walk can find: a
    // failure while they are had leaves the whole analysis in doubt.
    std::optional<std::string> modelFile;
    std::string failure;
    {
        hostFailureWatch prepared;
        checkInstancesRecursive = -1;
        if ((isGenericModel(model) == 1 || isInstanceModel(model) == 1) && settings.RETRIEVE_INST_RECURSIVE >= 0) {
            traceMessage("- retrieve instances recursive\n");
            checkInstancesRecursive = 1;
        }
        if (settings.TRACE_OFF_AT_WORK >= 0) {
            traceMessage("- trace off at analyze\n");
            traceOff();
        }
        // A model the host cannot name cannot be walked: its name service has said why,
        // and the printouts below then show an empty structure.
        modelFile = getModelNameWithPath(model);
        failure = prepared.first();
    }
    std::string rootName = name.value_or("<no name>");
    if (modelFile) {
        std::string folder;
        splittFileNameToPathAndFileName(*modelFile, &folder, &rootName);
    }
    if (!failure.empty()) {
        {
            forcedTraceBlock shown;
            traceMessage("*** could not analyse <%s>: %s\n", modelFile.value_or(rootName).c_str(), failure.c_str());
        }
        noteFailedAnalysis();
    }
    if (modelFile) {
        visitModelRecursive(model, *modelFile, structList);
        if (!failure.empty() && !structList->empty()) {
            structList->front().analysisFailed = 1;
        }
    }
    traceOn();
    hostFailureWatch printed;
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
    if (reportFailures + printed.count() > 0) {
        noteFailedWork();
    }

    // What the commands act on may be short of the structure: said where they act.
    std::vector<std::string> notAnalysed;
    filterNotAnalysedModelFromModelStruct(*structList, &notAnalysed);
    if (!failure.empty() && structList->empty()) {
        notAnalysed.push_back(rootName);
    }
    if (!notAnalysed.empty()) {
        std::string names;
        for (const std::string& notAnalysedName : notAnalysed) {
            names += (names.empty() ? "" : ", ") + notAnalysedName;
        }
        forcedTraceBlock shown;
        traceMessage("*** %i models could not be analysed: %s\n", static_cast<int>(notAnalysed.size()), names.c_str());
    }
    return static_cast<int>(notAnalysed.size());
}

void doPrintModifiedModels(const std::vector<ProMdl>& modelList) {
    traceStepHeading("models that are modified:\n");
    hostFailureWatch listed;
    std::vector<std::string> pathList;
    filterModifiedModelFromModelList(modelList, &pathList);
    printProPathList(pathList);
    if (listed.count() > 0) {
        noteFailedWork();
    }
}

void doPrintModelsInSession() {
    traceStepHeading("models in session\n");
    hostFailureWatch listed;
    printModelList(getModelsInSession());
    if (listed.count() > 0) {
        noteFailedWork();
    }
}
