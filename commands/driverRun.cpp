// The batch driver: what to process (the current model, a named model or every model
// file of a folder) and the steps, in their fixed order, on each model.
#include "driver.h"

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "ProToolkit.h"
#include "ProUI.h"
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

// An unset text becomes "", so "%s" gets a string in either case. The pointer belongs to the
// optional passed in and is good only while that string lives unchanged.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// A function's frame: an empty line, the frame line, the opening or closing line, the
// frame line, an empty line. Long runs are read by eye; the frames show where each
// model begins and ends.
void traceFrame(char character, int width, const std::string& line) {
    std::string frameLine(static_cast<size_t>(width), character);
    traceMessage("\n");
    traceMessage("%s\n", frameLine.c_str());
    // The line goes out as given, so the caller ends it with its own newline. Passing it through
    // "%s" keeps a percent sign in it from being read as a format.
    traceMessage("%s", line.c_str());
    traceMessage("%s\n", frameLine.c_str());
    traceMessage("\n");
}

// The working directory of a branch: changes into a folder and back again when the
// branch ends, however it ends. Nothing of the branch may run in the directory that
// happens to be current, so a failed change is traced and entered() says so.
class folderVisit {
  public:
    // left_ is set in the initialiser list, before the body changes the folder; read any later, it
    // would hold the new folder and there would be no way back.
    explicit folderVisit(const std::optional<std::string>& folder, ProError* status) : left_(getWorkingDirectory()) {
        *status = setWorkingDirectory(folder);
        entered_ = *status == PRO_TK_NO_ERROR;
        if (!entered_) {
            traceMessage("*** could not change to <%s>\n", textOf(folder));
        }
    }
    // Runs after a failed change too, and then sets the directory that was current before. With
    // left_ unset there is nothing to return to.
    ~folderVisit() {
        if (left_) {
            setWorkingDirectory(left_);
        }
    }
    // A copy would change the directory back a second time, when its own life ends.
    folderVisit(const folderVisit&) = delete;
    folderVisit& operator=(const folderVisit&) = delete;
    bool entered() const {
        return entered_;
    }

  private:
    std::optional<std::string> left_;
    bool entered_ = false;
};

// A YES/NO setting that the driver changes for one model and gives back afterwards.
class settingKept {
  public:
    // The value is taken here, so the object must be made before the setting is changed; its
    // destructor writes back whatever was found at this point.
    explicit settingKept(int settingsStruct::*setting) : setting_(setting), saved_(settings.*setting) {}
    ~settingKept() {
        settings.*setting_ = saved_;
    }
    settingKept(const settingKept&) = delete;
    settingKept& operator=(const settingKept&) = delete;

  private:
    // A pointer to member, so one class serves whichever int setting the caller names.
    int settingsStruct::*setting_;
    int saved_;
};

// Settings are numbers: below zero is off, zero and above is on. A setting of 0 therefore counts
// as YES.
bool isOn(int setting) {
    return setting >= 0;
}

// Each setting here switches on a step that gets the model list of the walk. doProcessSingleModel
// asks this before the walk, because these steps would have nothing to work on without it.
bool anyRecursiveStep() {
    return isOn(settings.DELETE_PARAMETERS_RECURSIVE) || isOn(settings.SET_PARAMETERS_RECURSIVE) ||
           isOn(settings.REGENERATE_RECURSIVE) || isOn(settings.SAVE_MODELS_RECURSIVE) ||
           isOn(settings.PRINT_PARAMETERS_RECURSIVE) || isOn(settings.CREATE_NDF_RECURSIVE);
}

// Every model file of the working directory, or those of ANALYZE_ONLY_TYPE.
std::vector<std::string> modelFilesToProcess() {
    // The type is put behind "*.", so "prt" lists "*.prt". Both branches list the working
    // directory, so the caller must have changed into the folder already.
    if (settings.ANALYZE_ONLY_TYPE) {
        traceMessage("\"ANALYZE_ONLY_TYPE\" is active: <%s>\n", settings.ANALYZE_ONLY_TYPE->c_str());
        return getFileTypesInWorkingDirectory("*." + *settings.ANALYZE_ONLY_TYPE, 3);
    }
    return getProeFilesInWorkingDirectory(3);
}

// The result is the status of the change of folder alone; the 0 that doProcessSingleModel returns
// is not taken over.
ProError processCurrentModel(ProMdl current, const std::optional<std::string>& currentName) {
    traceStepHeading("analyze the current model <%s> .....\n", textOf(currentName));
    ProError status = PRO_TK_NO_ERROR;
    folderVisit visit(getModelPath(current), &status);
    if (visit.entered()) {
        doProcessSingleModel(current);
    }
    return status;
}

ProError processDirectory(const char* ownName, const std::string& workDir, int displayFlag) {
    traceStepHeading("analyze the workingDirectory <%s> ...\n", workDir.c_str());
    ProError status = PRO_TK_NO_ERROR;
    folderVisit visit(workDir, &status);
    if (!visit.entered()) {
        return status;
    }
    // The list is made only after the folder was entered, because it is read from the working
    // directory.
    std::vector<std::string> workingDirList = modelFilesToProcess();
    int count = static_cast<int>(workingDirList.size());
    traceMessage("found <%i> models in workingDirectory\n", count);
    // Each model's walk lists its folders for the versions and searches their drawings:
    // held for the whole directory, a folder is listed once, not once per model of it.
    std::optional<drawingSearchPass> pass(std::in_place);
    // Counted from 1 so that i is also the number shown to the user, as in "1 of 12"; the index
    // into the list is one less.
    for (int i = 1; i <= count; ++i) {
        const std::string& path = workingDirList[static_cast<size_t>(i - 1)];
        traceStepHeading("try to retrieve <%i> of <%i> model: <%s>\n", i, count, path.c_str());
        // ProMessageDisplay takes its integers by address, so it gets a copy and not the loop
        // counter itself.
        int number = i;
        printProError(ownName, "ProMessageDisplay: USER try to retrieve",
                      ProMessageDisplay(messageFileName, "USER try to retrieve %0d of %1d. model: %2s", &number, &count,
                                        path.c_str()));
        ProMdl model = nullptr;
        // status is set anew for each file, so the result speaks for the last one: with three
        // files of which only the second fails, PRO_TK_NO_ERROR is returned.
        status = retrieveModelFromPath(path, &model);
        if (status != PRO_TK_NO_ERROR) {
            continue;  // the retrieval has said why
        }
        // A model that cannot be displayed is passed over whole: no step runs on it and the erase
        // below is skipped for this round.
        if (displayFlag >= 0) {
            status = displayModel(model, -1);
            if (status != PRO_TK_NO_ERROR) {
                traceMessage("*** ignore model <%s> -> could not be displayed ....\n", path.c_str());
                continue;
            }
        }
        doProcessSingleModel(model);
        // Lets the host work off waiting events, such as window updates, between the models of a
        // long run.
        ProEventProcess();
        // The list holds paths and not model handles, so erasing here leaves the remaining rounds
        // nothing stale to work with.
        if (isOn(settings.ERASE_MODELS_AFTER_PROCESS)) {
            doEraseModelsFromSession(model);
        }
        ProEventProcess();
    }
    // Ended before the purge, which changes the files of the folder while the pass would still
    // hold its earlier listing.
    pass.reset();
    // Still inside the visited folder: visit changes back only when the function returns, so the
    // purge works on workDir.
    if (isOn(settings.PURGE_AFTER_PROCESS)) {
        doPurgeWorkingDirectory();
    }
    return status;
}

ProError processNamedModel(const std::string& workDir, const std::string& modelName, int displayFlag) {
    traceStepHeading("analyze the model <%s> .....\n", modelName.c_str());
    ProError status = PRO_TK_NO_ERROR;
    folderVisit visit(workDir, &status);
    if (!visit.entered()) {
        return status;
    }
    std::string folder;
    std::string name;
    std::string type;
    // The name may carry a folder of its own, so it is split into the three parts that
    // retrieveModel takes.
    splittFileNameToPathAndNameAndType(modelName, &folder, &name, &type);
    ProMdl model = nullptr;
    status = retrieveModel(folder, name, type, &model);
    if (status != PRO_TK_NO_ERROR) {
        return status;  // the retrieval has said why
    }
    // Unlike in a directory run, a failed display is only traced here. The steps still run on the
    // model, and the display's status becomes the result.
    if (displayFlag == 0) {
        status = displayModel(model, -1);
        if (status != PRO_TK_NO_ERROR) {
            traceMessage("model <%s> -> could not be displayed ....\n", modelName.c_str());
        }
    }
    doProcessSingleModel(model);
    return status;
}

}  // namespace

int doProcessAllModels(const std::optional<std::string>& workDir, const std::optional<std::string>& modelName,
                       int displayFlag) {
    const char* ownName = "doProcessAllModels";
    traceFrame('*', 68, std::string(ownName) + " () -> in\n");
    traceIndent();

    // Each input adds its own power of two: 4 for a folder, 2 for a model name, 1 for a current
    // model. Every combination thus has its own number from 0 to 7 for the switch below.
    int workCode = 0;
    // A negative answer means that there is text, so the optional may be dereferenced from here
    // on.
    if (isEmptyString(workDir) < 0) {
        traceMessage("working directory is set to <%s>\n", workDir->c_str());
        workCode += 4;
    }
    if (isEmptyString(modelName) < 0) {
        traceMessage("modelName is set to <%s>\n", modelName->c_str());
        workCode += 2;
    }
    ProMdl current = nullptr;
    std::optional<std::string> currentName;
    if (getCurrentModel(&current) == PRO_TK_NO_ERROR) {
        currentName = getModelNameWithPath(current);
        traceMessage("found a model that is active in ProE: <%s>\n", textOf(currentName));
        workCode += 1;
    } else {
        traceMessage("could not found a current model ....\n");
    }

    ProError status = PRO_TK_NO_ERROR;
    // A folder outranks the current model: folder and current model make 5 and run the folder, and
    // all three make 7 and run the named model. Without a folder the current model is taken, with
    // a name (3) or without (1).
    switch (workCode) {
        case 1:
        case 3:
            status = processCurrentModel(current, currentName);
            break;
        case 4:
        case 5:
            status = processDirectory(ownName, *workDir, displayFlag);
            break;
        case 6:
        case 7:
            status = processNamedModel(*workDir, *modelName, displayFlag);
            break;
        // Left over are 0, nothing given at all, and 2, a model name with neither folder nor
        // current model. status stays PRO_TK_NO_ERROR.
        default:
            traceStepHeading("sorry for this combination i do not know what i have to do ...\n");
            break;
    }

    traceOutdent();
    traceFrame('*', 68, std::string(ownName) + " () -> out: " + std::to_string(status) + "\n");
    return status;
}

int doProcessSingleModel(ProMdl model) {
    const char* ownName = "doProcessSingleModel";
    traceFrame('=', 55, std::string(ownName) + " () -> in\n");
    traceIndent();
    {
        // Inside a block of its own, so that the settingKept objects give their settings back
        // before the closing frame is traced. If the type cannot be read it stays PRO_TYPE_UNUSED,
        // and the layer step is passed over.
        ProMdlType type = PRO_TYPE_UNUSED;
        getModelType(model, &type);

        if (isOn(settings.PRINT_MODELS_IN_SESSION)) {
            doPrintModelsInSession();
        }

        settingKept searchByReference(&settingsStruct::SEARCH_DRAWINGS_BY_REFERENCE);
        if (isOn(settings.USE_ALC_FILES)) {
            settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
        }
        // Kept only after the test above, which must see the user's own value: the search by
        // reference is forced even when a recursive step then turns the cache files off.
        settingKept useAlcFiles(&settingsStruct::USE_ALC_FILES);
        if (anyRecursiveStep()) {
            // The recursive steps work on the models in session, so the walk must bring
            // every model of the structure in rather than read it from cache files.
            traceMessage("recursive is set:\n");
            traceMessage("=> set USE_ALC_FILES to NO\n");
            traceMessage("=> set DO_ANALYZE_MODELSTRUCT to YES\n");
            settings.USE_ALC_FILES = -1;
            settings.DO_ANALYZE_MODELSTRUCT = 1;
        }

        std::vector<visitModelStruct> structureList;
        std::vector<ProMdl> modelList;
        // Tells a walk that was not made from one that found nothing. Without a walk both lists
        // stay empty, and the steps that print from them are skipped or print less.
        bool analysed = false;
        if (isOn(settings.DO_ANALYZE_MODELSTRUCT)) {
            doAnalyzeModelStruct(model, &structureList, &modelList);
            analysed = true;
        }
        if (analysed) {
            doPrintModifiedModels(modelList);
        }
        ProMdlType typeNow = PRO_TYPE_UNUSED;
        // doPrintBom tests the type as well, but only under its heading; asked here, a part or
        // drawing gets no heading at all.
        if (isOn(settings.PRINT_BOM) && analysed && getModelType(model, &typeNow) == PRO_TK_NO_ERROR &&
            typeNow == PRO_ASSEMBLY) {
            doPrintBom(model, structureList, modelList, settings.BOM_CONTROL_PARAMETER, settings.BOM_ONLY_ACTIVE);
        }
        // Deleting comes before setting, so a parameter named in both DELETE_PARAMETERS and
        // SET_PARAMETERS is there at the end with its new value.
        if (isOn(settings.DELETE_PARAMETERS_CURRENT_MODEL)) {
            doDeleteParameterCurrentModel(model);
        }
        if (isOn(settings.DELETE_PARAMETERS_RECURSIVE)) {
            doDeleteParameterModelList(modelList);
        }
        if (isOn(settings.SET_PARAMETERS_CURRENT_MODEL)) {
            doSetParameterCurrentModel(model);
        }
        if (isOn(settings.SET_PARAMETERS_RECURSIVE)) {
            doSetParameterModelList(modelList);
        }
        // The parameter file has no switch of its own and follows the two SET_PARAMETERS switches.
        // It comes after the pairs, so for a parameter given in both places the file is applied
        // last.
        if (settings.PARAMETER_FILE_NAME) {
            if (isOn(settings.SET_PARAMETERS_CURRENT_MODEL)) {
                doSetParameterFromParameterFileForModel(model);
            }
            if (isOn(settings.SET_PARAMETERS_RECURSIVE)) {
                doSetParameterFromParameterFileForModelList(modelList);
            }
        }
        if (settings.SET_LAYER_STATUS && (type == PRO_DRAWING || type == PRO_DWGFORM)) {
            doManipulateLayers(model);
        }
        // After the parameters, so that the geometry follows their new values, and before saving,
        // so that the regenerated state is what gets saved.
        if (isOn(settings.REGENERATE_CURRENT_MODEL)) {
            doRegenerateCurrentModel(model);
        }
        if (isOn(settings.REGENERATE_RECURSIVE)) {
            doRegenerateModelList(modelList);
        }
        if (isOn(settings.SAVE_CURRENT_MODEL)) {
            (void)doSaveCurrentModel(model, -1);
        }
        if (isOn(settings.SAVE_MODELS_RECURSIVE)) {
            (void)doSaveModelList(modelList, -1);
        }
        if (isOn(settings.PRINT_PARAMETERS_CURRENT_MODEL)) {
            doPrintParameterCurrentModel(model, structureList);
        }
        if (isOn(settings.PRINT_PARAMETERS_RECURSIVE)) {
            doPrintParameterModelList(structureList, modelList);
        }
        if (isOn(settings.DO_MODEL_CHECK)) {
            doModelCheck(model);
        }
        // The exports come last and so show the model after parameters, layers and regeneration.
        if (isOn(settings.CREATE_NDF_CURRENT_MODEL)) {
            doCreateNdfCurrentModel(model);
        }
        if (isOn(settings.CREATE_NDF_RECURSIVE)) {
            doCreateNdfModelList(modelList);
        }
    }
    traceOutdent();
    traceFrame('=', 55, std::string(ownName) + " () -> out\n");
    return 0;
}
