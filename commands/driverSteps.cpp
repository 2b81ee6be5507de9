// The batch steps: neutral data files, saving, regeneration, layers, parameters from
// the settings, parameter printouts, model check, erasing and purge.
#include "driver.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ProLayer.h"
#include "ProModelitem.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsMenu.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "nameTables.h"
#include "ndf.h"
#include "paramFile.h"
#include "parameters.h"
#include "parametersBom.h"
#include "settings.h"
#include "structure.h"
#include "trace.h"
#include "util.h"

namespace {

// Closes the list of remaining models in doEraseModelsFromSession, the one place that uses it.
const char* const frameLine = "--------------------------------------------------------------------";

const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// The trace lines print counts with "%i", which takes an int; a size_t passed there would not
// match the format.
int countOf(const std::vector<ProMdl>& modelList) {
    return static_cast<int>(modelList.size());
}

// The entries of a ";"-list setting, each trimmed; none when the setting is unset.
std::vector<std::string> entriesOf(const std::optional<std::string>& setting) {
    std::vector<std::string> entries;
    if (!setting) {
        return entries;
    }
    nextToken tokens(setting, ';');
    // The loop ends on an unset token and not on an empty one, so an empty entry goes into the
    // list as "" and reaches the step.
    for (std::optional<std::string> entry = tokens.next(); entry; entry = tokens.next()) {
        entries.push_back(trimString(*entry));
    }
    return entries;
}

// Serves two settings: in SET_PARAMETERS the value is a parameter's value, in SET_LAYER_STATUS it
// is the status wanted for the layer.
struct settingPair {
    std::string name;
    std::string value;
};

// The pairs of a ";"-list of "name,value" entries, split at the first "," and both
// halves trimmed.
std::vector<settingPair> pairsOf(const std::optional<std::string>& setting) {
    std::vector<settingPair> pairs;
    if (!setting) {
        return pairs;
    }
    nextToken tokens(setting, ';');
    for (std::optional<std::string> entry = tokens.next(); entry; entry = tokens.next()) {
        settingPair pair;
        // Only the first "," divides: " colour , red,matt " gives the name "colour" and the value
        // "red,matt". An entry without "," is all name and leaves the value empty.
        stringSplitt(entry, ',', &pair.name, &pair.value);
        trimString(pair.name);
        trimString(pair.value);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// Each type of NDF_TYPES for each model. The list step words its failure line
// differently, which readers of its trace know it by. An export that failed has said so
// itself, with the host's code where there is one; it is no type that is not supported,
// and the run has not written what it was asked to.
void createNdfFiles(const std::vector<ProMdl>& models, bool listStep) {
    // Split once for all models. With NDF_TYPES unset the list is empty, the inner loop does
    // nothing and the step leaves only its heading.
    std::vector<std::string> types = entriesOf(settings.NDF_TYPES);
    traceIndent();
    for (ProMdl model : models) {
        std::optional<std::string> name = getModelName(model);
        for (const std::string& type : types) {
            if (settings.TRACE_OFF_AT_WORK >= 0) {
                traceOff();
            }
            // Indent and outdent stand as a pair around ndf, whether the trace is on or off, so
            // the depth is the same again for the result line.
            traceIndent();
            bool failed = false;
            int result = ndf(model, type, settings.NDF_FORMAT, settings.NDF_SHEET_RANGE, settings.NDF_ROTATE, &failed);
            traceOutdent();
            // The result line below has to reach the trace, so it is switched on after each file
            // and not just at the end of the step.
            traceOn();
            if (failed) {
                noteFailedWork();
            }
            // A result of 0 is a written file. Anything else without the failed flag means a type
            // that ndf does not handle; with the flag no line is added here.
            if (result == 0) {
                traceMessage("<%s>: <%s> ok\n", textOf(name), type.c_str());
            } else if (!failed && listStep) {
                traceMessage("<%s>: <%s> not supported\n", textOf(name), type.c_str());
            } else if (!failed) {
                traceMessage("<%s>: not supported <%s>\n", textOf(name), type.c_str());
            }
        }
    }
    traceOutdent();
}

// Shared by both save steps. A failure does not end the loop: if the second and third of three
// models fail, the third is still tried, and the second gives the result and failedModel.
ProError saveModels(const std::vector<ProMdl>& models, int flag, ProMdl* failedModel) {
    ProError firstFailure = PRO_TK_NO_ERROR;
    traceIndent();
    for (ProMdl model : models) {
        std::optional<std::string> name = getModelName(model);
        ProError result = PRO_TK_NO_ERROR;
        if (flag < 0) {
            traceMessage("save model: <%s>\n", textOf(name));
            result = saveModel(model, -1);
        } else {
            // Only an answer of exactly 1 leads to a save; the starting value of -1 counts as not
            // modified.
            int modified = -1;
            ProError asked = queryModelModified(model, &modified);
            if (asked != PRO_TK_NO_ERROR) {
                // Its changes, if any, are not saved: the run must not read as complete.
                traceMessage("*** could not tell whether <%s> is modified -> not saved ...\n", textOf(name));
                // Not being able to ask counts as a failed save, so the caller gets this error and
                // the model as it would after saveModel had failed.
                result = asked;
            } else if (modified == 1) {
                traceMessage("model is modified: <%s> -> save it ...\n", textOf(name));
                result = saveModel(model, -1);
            } else {
                traceMessage("model is NOT modified: <%s> -> do not save it ...\n", textOf(name));
            }
        }
        // Entered once at most, which keeps a later failure from replacing the first. When nothing
        // fails, failedModel is not written, so the caller must have set it beforehand.
        if (firstFailure == PRO_TK_NO_ERROR && result != PRO_TK_NO_ERROR) {
            firstFailure = result;
            if (failedModel != nullptr) {
                *failedModel = model;
            }
            // Unsaved changes: the command must not end as if all were saved.
            noteFailedWork();
        }
    }
    traceOutdent();
    return firstFailure;
}

// REGENERATE_MODELS is switch and flags in one: below zero nothing is regenerated, and from 0 up
// the number itself is handed to regenerateModel.
void regenerateModels(const std::vector<ProMdl>& models) {
    if (settings.REGENERATE_MODELS < 0) {
        traceMessage("parameter REGENERATE_MODELS is not set\n");
    } else {
        traceIndent();
        for (ProMdl model : models) {
            // The result is not looked at, so a model that fails to regenerate does not keep the
            // next ones from their turn.
            regenerateModel(model, settings.REGENERATE_MODELS);
        }
        traceOutdent();
    }
    // Once after the loop and outside the test, so the window is redrawn one time however many
    // models there were.
    refreshWindow();
}

// Parameter by parameter, each over every model; the list steps' lines one step deeper.
void setParameters(const std::vector<ProMdl>& models, bool indented) {
    if (indented) {
        traceIndent();
    }
    // The list returned by pairsOf lives until the loop ends. Pairs are taken in the order
    // written, so a name given twice is set twice and the later value is applied last.
    for (const settingPair& pair : pairsOf(settings.SET_PARAMETERS)) {
        for (ProMdl model : models) {
            setModelParameter(model, pair.name, pair.value);
        }
    }
    if (indented) {
        traceOutdent();
    }
}

// Built like setParameters: one name over all models before the next name, with indented changing
// only the depth of the trace lines.
void deleteParameters(const std::vector<ProMdl>& models, bool indented) {
    if (indented) {
        traceIndent();
    }
    for (const std::string& parameter : entriesOf(settings.DELETE_PARAMETERS)) {
        for (ProMdl model : models) {
            deleteModelParameter(model, parameter);
        }
    }
    if (indented) {
        traceOutdent();
    }
}

// Both layer listings print through here, so a layer reads the same whichever interface found it.
void traceLayerStatus(const std::string& name, int status) {
    traceMessage("%s: <%s>\n", name.c_str(), getLayerDisplayStatusName(status));
}

// The layers by their names, as the older interface gives them.
void traceLayersByName(const char* caller, ProMdl model) {
    // Starts as null so that a failed call can be told from a filled array by the test below.
    ProName* names = nullptr;
    ProError result = ProMdlLayerNamesGetR19(model, &names);
    // Having no layers is an ordinary answer for a model and is not reported as an error.
    if (result != PRO_TK_E_NOT_FOUND) {
        printProError(caller, "ProMdlLayerNamesGetR19", result);
    }
    if (names == nullptr) {
        return;
    }
    // If the size cannot be read, the loop is skipped but the array is still freed at the end.
    int count = 0;
    result = ProArraySizeGet(names, &count);
    printProError(caller, "ProArraySizeGet: layerNames", result);
    if (result == PRO_TK_NO_ERROR && count > 0) {
        traceMessage("found layers with R19 functionality:\n");
        traceIndent();
        for (int i = 0; i < count; ++i) {
            // Zeroed first because wcsncpy does not end a name that fills its limit. At most
            // PRO_NAME_SIZE - 1 characters are copied, so the last one stays zero and closes the
            // string.
            ProLayerItemR19 layer = {};
            layer.owner = model;
            std::wcsncpy(layer.layer_name, names[i], PRO_NAME_SIZE - 1);
            // Set beforehand, so that a query that fails prints a defined status rather than a
            // stray number.
            ProLayerDisplay status = PRO_LAYER_TYPE_NONE;
            printProError(caller, "ProLayerDisplaystatusGetR19", ProLayerDisplaystatusGetR19(&layer, &status));
            traceLayerStatus(fromWide(layer.layer_name, PRO_NAME_SIZE), status);
        }
        traceOutdent();
    }
    // The toolkit allocated the array and leaves it to the caller to release. ProArrayFree wants
    // the address of a ProArray, hence the variable of that type. An empty array comes through
    // here as well.
    ProArray owned = names;
    printProError(caller, "ProArrayFree: layerNames", ProArrayFree(&owned));
}

// The layers as model items.
void traceLayerItems(const char* caller, ProMdl model) {
    std::vector<ProLayer> layers;
    // No layers and a failed visit end alike here, without a heading in the trace.
    if (visitLayer(model, &layers) <= 0) {
        return;
    }
    traceMessage("found layers with visit functionality:\n");
    traceIndent();
    for (ProLayer& layer : layers) {
        // Stays an empty string if the name cannot be read; the layer is then listed with its
        // status alone.
        ProName name = {};
        printProError(caller, "ProModelitemNameGet", ProModelitemNameGet(&layer, name));
        ProLayerDisplay status = PRO_LAYER_TYPE_NONE;
        printProError(caller, "ProLayerDisplaystatusGet", ProLayerDisplaystatusGet(&layer, &status));
        traceLayerStatus(fromWide(name, PRO_NAME_SIZE), status);
    }
    traceOutdent();
}

}  // namespace

// ---- Neutral data files ---------------------------------------------------------------------

void doCreateNdfCurrentModel(ProMdl model) {
    std::optional<std::string> name = getModelName(model);
    traceStepHeading("create NDF for current model: <%s>\n", textOf(name));
    // Tested here although the driver tests it too, because commands call the step directly; they
    // get the reason in the trace instead of silence.
    if (settings.CREATE_NDF_CURRENT_MODEL < 0) {
        traceMessage("parameter CREATE_NDF_CURRENT_MODEL is not set\n");
        return;
    }
    createNdfFiles({model}, false);
}

void doCreateNdfModelList(const std::vector<ProMdl>& modelList) {
    traceStepHeading("create NDF recursive for <%i> models\n", countOf(modelList));
    if (settings.CREATE_NDF_RECURSIVE < 0) {
        traceMessage("parameter CREATE_NDF_RECURSIVE is not set\n");
        return;
    }
    createNdfFiles(modelList, true);
}

// ---- Model check, parameter printouts ---------------------------------------------------------

ProError doModelCheck(ProMdl model) {
    traceStepHeading("call modelCheck\n");
    return modelCheck(model);
}

void doPrintParameterCurrentModel(ProMdl model, const std::vector<visitModelStruct>& structureList) {
    traceStepHeading("parameter of the current model\n");
    // The structure may be empty: the driver runs this step whether or not the model was analysed.
    printModelParameter(model, &structureList);
}

void doPrintParameterModelList(const std::vector<visitModelStruct>& structureList,
                               const std::vector<ProMdl>& modelList) {
    traceStepHeading("parameter of the models (%i models/recursive):\n", countOf(modelList));
    for (ProMdl model : modelList) {
        printModelParameter(model, &structureList);
        traceMessage("\n");
    }
}

// ---- Saving, regeneration --------------------------------------------------------------------------

ProError doSaveCurrentModel(ProMdl model, int flag) {
    std::optional<std::string> name = getModelName(model);
    traceStepHeading("save current model: <%s>\n", textOf(name));
    // A step that is switched off returns PRO_TK_NO_ERROR, so the caller cannot tell from the
    // result that nothing was saved.
    if (settings.SAVE_CURRENT_MODEL < 0) {
        traceMessage("parameter SAVE_CURRENT_MODEL is not set\n");
        return PRO_TK_NO_ERROR;
    }
    // No failedModel is asked for, since the only model that can fail is the one the caller passed
    // in.
    return saveModels({model}, flag, nullptr);
}

ProError doSaveModelList(const std::vector<ProMdl>& modelList, int flag, ProMdl* failedModel) {
    traceStepHeading("save <%i> models recursive\n", countOf(modelList));
    if (settings.SAVE_MODELS_RECURSIVE < 0) {
        traceMessage("parameter SAVE_MODELS_RECURSIVE is not set\n");
        return PRO_TK_NO_ERROR;
    }
    return saveModels(modelList, flag, failedModel);
}

void doRegenerateCurrentModel(ProMdl model) {
    std::optional<std::string> name = getModelName(model);
    traceStepHeading("regenerate current model <%s>\n", textOf(name));
    // Unlike the saving steps, the setting is tested in regenerateModels, after the heading, so
    // both regeneration steps share one test and one line for it.
    regenerateModels({model});
}

void doRegenerateModelList(const std::vector<ProMdl>& modelList) {
    traceStepHeading("regenerate <%i> models recursive\n", countOf(modelList));
    regenerateModels(modelList);
}

// ---- Layers --------------------------------------------------------------------------------------

void doManipulateLayers(ProMdl model) {
    const char* ownName = "doManipulateLayers";
    traceStepHeading("try to manipulate some layers\n");
    // Both listings come before the changes, so the trace shows the status each layer had when the
    // step began, not the one it ends with.
    traceLayersByName(ownName, model);
    traceLayerItems(ownName, model);
    traceMessage("try to set the layers:\n");
    // With SET_LAYER_STATUS unset there are no pairs, and the step does no more than list the
    // layers.
    for (const settingPair& pair : pairsOf(settings.SET_LAYER_STATUS)) {
        setDisplayStatusOfLayer(model, pair.name, pair.value);
    }
}

// ---- Parameters from the settings ------------------------------------------------------------------

void doSetParameterCurrentModel(ProMdl model) {
    std::optional<std::string> name = getModelName(model);
    traceStepHeading("set parameters for current model <%s>:\n", textOf(name));
    // pairsOf would return an empty list for an unset value and the step would end without a word;
    // the test is here to trace the reason.
    if (!settings.SET_PARAMETERS) {
        traceMessage("parameter SET_PARAMETERS is not set\n");
        return;
    }
    setParameters({model}, false);
}

void doSetParameterModelList(const std::vector<ProMdl>& modelList) {
    traceStepHeading("set parameters recursive for <%i> models\n", countOf(modelList));
    if (!settings.SET_PARAMETERS) {
        traceMessage("could not set parameters recursive: SET_PARAMETERS is not set\n");
        return;
    }
    setParameters(modelList, true);
}

void doDeleteParameterCurrentModel(ProMdl model) {
    std::optional<std::string> name = getModelName(model);
    traceStepHeading("delete parameters in model <%s>\n", textOf(name));
    if (!settings.DELETE_PARAMETERS) {
        traceMessage("parameter DELETE_PARAMETERS is not set\n");
        return;
    }
    deleteParameters({model}, false);
}

void doDeleteParameterModelList(const std::vector<ProMdl>& modelList) {
    traceStepHeading("delete parameters recursive for <%i> models\n", countOf(modelList));
    if (!settings.DELETE_PARAMETERS) {
        traceMessage("parameter DELETE_PARAMETERS is not set\n");
        return;
    }
    deleteParameters(modelList, true);
}

void doSetParameterFromParameterFileForModel(ProMdl model) {
    std::optional<std::string> name = getModelName(model);
    // The heading is traced before the test, so PARAMETER_FILE_NAME may still be unset here;
    // textOf then prints empty brackets.
    traceStepHeading("set parameters from parameter file <%s> for model <%s>\n", textOf(settings.PARAMETER_FILE_NAME),
                     textOf(name));
    if (!settings.PARAMETER_FILE_NAME) {
        traceMessage("parameter PARAMETER_FILE_NAME is not set\n");
        return;
    }
    applyParameterFileToModel(model);
}

void doSetParameterFromParameterFileForModelList(const std::vector<ProMdl>& modelList) {
    traceStepHeading("set parameters from parameter file <%s> for <%i> models\n", textOf(settings.PARAMETER_FILE_NAME),
                     countOf(modelList));
    if (!settings.PARAMETER_FILE_NAME) {
        traceMessage("parameter PARAMETER_FILE_NAME is not set\n");
        return;
    }
    applyParameterFileToModelList(modelList);
}

// ---- Bill of materials --------------------------------------------------------------------------------

void doPrintBom(ProMdl model, const std::vector<visitModelStruct>& structureList, const std::vector<ProMdl>& modelList,
                const std::optional<std::string>& controlParameter, int onlyActive) {
    traceStepHeading("try to print \"bill of material\" tree\n");
    // If the type cannot be read it stays PRO_TYPE_UNUSED and the step ends below as for any model
    // that is no assembly.
    ProMdlType type = PRO_TYPE_UNUSED;
    (void)getModelType(model, &type);
    if (type != PRO_ASSEMBLY) {
        traceMessage("current model is not a assambly ...\n");
        return;
    }
    printProFileBom(model, structureList, controlParameter, onlyActive);
    traceMessage("\n");

    traceStepHeading("print bill of material for the single files (ignore status)\n");
    // Every owner's components at once: one pass over the structure, however many models.
    std::unordered_map<ProMdl, std::vector<ProModelitem>> components = componentFeaturesByOwner(structureList);
    // Goes by modelList and not by the map, whose order is unspecified, so the lists come out in
    // the order of the walk.
    for (ProMdl member : modelList) {
        auto found = components.find(member);
        // A model without components, such as a plain part, is passed over without a "BOM of
        // model" line.
        if (found == components.end() || found->second.empty()) {
            continue;
        }
        std::optional<std::string> name = getModelName(member);
        traceMessage("BOM of model <%s>:\n", textOf(name));
        traceIndent();
        printBomList(found->second);
        traceOutdent();
    }
}

// ---- Erasing, purge ------------------------------------------------------------------------------------

void doEraseModelsFromSession(ProMdl model) {
    traceStepHeading("erase models from session\n");
    eraseModelsFromSession(model);
    traceMessage("models in session after erase:\n");
    traceIndent();
    // The session is asked again after the erase, so the list shows what really stayed, such as
    // models still displayed.
    printModelList(getModelsInSession());
    traceOutdent();
    traceMessage("\n");
    traceMessage("%s\n", frameLine);
    traceMessage("\n");
}

void doPurgeWorkingDirectory() {
    traceStepHeading("purge working directory\n");
    // Takes no folder and works on whichever directory is current; processDirectory calls the step
    // before it leaves the folder it worked on.
    purgeWorkingDirectory();
}
