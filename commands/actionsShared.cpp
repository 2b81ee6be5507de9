// The pieces that several save, regenerate and parameter commands are built from.
#include "actionsShared.h"

#include "driver.h"
#include "models.h"
#include "modelsMenu.h"
#include "parameters.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"
#include "trace.h"

void runOverStructure(commandFrame& frame, structureRun how,
                      const std::function<void(const std::vector<visitModelStruct>& structList,
                                               const std::vector<ProMdl>& modelList)>& work) {
    ProMdl model = nullptr;
    if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
        return;
    }
    if (how.genericRule) {
        frame.applyGenericRule(model);
    }
    frame.changeToModelFolder(model);
    if (how.traceFileFirst) {
        frame.openTraceFile();
    }
    std::vector<visitModelStruct> structList;
    std::vector<ProMdl> modelList;
    doAnalyzeModelStruct(model, &structList, &modelList);
    if (!how.traceFileFirst) {
        frame.openTraceFile();
    }
    work(structList, modelList);
    frame.closeTraceFile(how.showAlways ? 1 : settings.SHOW_TRACEFILE);
    frame.changeBack();
    frame.showClosingMessage();
}

structureParameterPick pickStructureParameters(commandFrame& frame, int maxCount) {
    structureParameterPick pick;
    frame.forceDrawingSearch();
    frame.force(&settingsStruct::USE_ALC_FILES, -1);
    ProMdl model = nullptr;
    if (getCurrentModel(&model) != PRO_TK_NO_ERROR) {
        return pick;
    }
    pick.hasModel = true;
    frame.changeToModelFolder(model);
    std::vector<visitModelStruct> structList;
    doAnalyzeModelStruct(model, &structList, &pick.modelList);
    doPrintModifiedModels(pick.modelList);
    std::vector<std::string> parameterList;
    (void)getFiltertParameter(pick.modelList, &parameterList);
    pick.picks = selectMenu(frame.name(), charProNameListToString(parameterList), maxCount, ';');
    if (pick.picks) {
        frame.openTraceFile();
        traceMessage("selected parameter: <%s>\n", pick.picks->c_str());
    }
    return pick;
}
