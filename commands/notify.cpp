// The notification handlers and their registration from the settings.
#include "notify.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "ProAsmcomp.h"
#include "ProWindows.h"
#include "driver.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsMenu.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "nameTables.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"

namespace {

// The pointer belongs to the optional passed in, so it is good only while that optional lives
// unchanged. An empty optional prints as "<>" in the trace lines that use it.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// Every handler's lines sit between an opening and a closing line of equal length,
// one step deeper.
class handlerBlock {
  public:
    // Opening the frame in the constructor and closing it in the destructor keeps the indent
    // balanced on every way out of a handler, early returns and exceptions included. Only the
    // pointer to the name is kept, so the text must outlive the block; the handlers pass literals.
    explicit handlerBlock(const char* eventName) : eventName_(eventName) {
        traceMessage("\n");
        traceMessage("----------- %s () -> in -----------\n", eventName_);
        traceIndent();
    }
    // When a handler throws, this runs during unwinding, before answerHost's catch writes its
    // "***" line, so that line stands after the closed frame and at the outer indent.
    ~handlerBlock() {
        traceOutdent();
        traceMessage("----------- %s () -> out ----------\n", eventName_);
        traceMessage("\n");
    }
    // A copy would outdent and write the closing line a second time.
    handlerBlock(const handlerBlock&) = delete;
    handlerBlock& operator=(const handlerBlock&) = delete;

  private:
    const char* eventName_;
};

// The host ignores what a handler answers, but nothing may be thrown into it.
template <typename Work>
ProError answerHost(const char* handler, Work work) {
    try {
        // The work returns nothing, so a bare return inside a handler's lambda counts as success:
        // a model not found or a type that cannot be read still answers PRO_TK_NO_ERROR. Only an
        // exception leads to PRO_TK_GENERAL_ERROR.
        work();
        return PRO_TK_NO_ERROR;
    } catch (const std::exception& error) {
        traceMessage("*** %s: %s\n", handler, error.what());
    } catch (...) {
        traceMessage("*** %s: unexpected failure\n", handler);
    }
    return PRO_TK_GENERAL_ERROR;
}

// The drawing's neutral data files, with CREATE_NDF_CURRENT_MODEL on for this one call.
void createNdfOfDrawing(ProMdl drawing) {
    struct restore {
        // Read when keep is created, so it holds the user's value before the assignment below
        // replaces it. With a setting of -1, the call runs with 1 and -1 is back afterwards, also
        // when the call throws.
        int saved = settings.CREATE_NDF_CURRENT_MODEL;
        ~restore() {
            settings.CREATE_NDF_CURRENT_MODEL = saved;
        }
    } keep;
    settings.CREATE_NDF_CURRENT_MODEL = 1;
    doCreateNdfCurrentModel(drawing);
}

// A drawing's neutral data files, asked for by the settings, that may not have been
// written because the host could not say which model it is or what kind: said even while
// the trace is off at work, since no command may be there to say it, and a command that
// runs meanwhile (a save) ends as a failure.
void ndfNotWritten(const char* eventName, const std::string& model, const char* cause) {
    forcedTraceBlock visible;
    traceMessage("*** %s: <%s> %s -> no ndf files written\n", eventName, model.c_str(), cause);
    noteFailedWork();
}

// Asked only when the drawing's files are to be written.
bool isDrawing(const char* caller, ProMdl model) {
    ProMdlType type = PRO_TYPE_UNUSED;
    ProError result = ProMdlTypeGet(model, &type);
    printProError(caller, "ProMdlTypeGet", result);
    if (result != PRO_TK_NO_ERROR) {
        ndfNotWritten(caller, textOf(getModelName(model)), "could not be told a drawing or not");
    }
    return result == PRO_TK_NO_ERROR && type == PRO_DRAWING;
}

// The result goes to printProError and nowhere else, so one refused event does not stop those
// after it. ProFunction has lost the handler's own signature: the compiler cannot tell whether
// handler and event belong together, so check that pairing by hand.
void setOne(const char* caller, int event, ProFunction handler, const char* label) {
    printProError(caller, label, ProNotificationSet(event, handler));
}

void unsetOne(const char* caller, int event, const char* label) {
    printProError(caller, label, ProNotificationUnset(event));
}

// A null record leaves just the heading that the caller has already traced.
void printRecord(ProMdldata* record) {
    if (record == nullptr) {
        return;
    }
    traceIndent();
    printModelData(*record);
    traceOutdent();
}

}  // namespace

// ---- Registration ------------------------------------------------------------------------

void setOrUnsetNotifications() {
    const char* ownName = "setOrUnsetNotifications";
    traceStepHeading("set or unset notifications\n");
    if (settings.USE_NOTIFICATION >= 0) {
        setNotification();
    } else {
        unsetNotification();
    }

    if (settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE >= 0) {
        traceMessage("set notification for PRO_MDL_SAVE_POST -> CREATE_NDF_FOR_DRAWINGS_ON_SAVE: <%i>\n",
                     settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE);
        setOne(ownName, PRO_MDL_SAVE_POST, notificationHandler(savePostAction), "ProNotificationSet <savePostAction>");
    } else if (settings.USE_NOTIFICATION < 0) {
        setOne(ownName, PRO_MDL_SAVE_POST, notificationHandler(savePostAction), "ProNotificationSet <savePostAction>");
    } else {
        // The logging set's savePostAllAction logs every save already.
        unsetOne(ownName, PRO_MDL_SAVE_POST, "ProNotificationUnset <savePostAction>");
    }

    if (settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW >= 0) {
        traceMessage(
            "set notification PRO_WINDOW_VACATE_PRE because parameter CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW is set "
            "to YES\n");
        setOne(ownName, PRO_WINDOW_VACATE_PRE, notificationHandler(windowVacatePreAction),
               "ProNotificationSet <PRO_WINDOW_VACATE_PRE>");
    }

    traceMessage("set allways notification: PRO_FEATURE_REGEN_FAILURE\n");
    setOne(ownName, PRO_FEATURE_REGEN_FAILURE, notificationHandler(featureRegenFailureAction),
           "ProNotificationSet <PRO_FEATURE_REGEN_FAILURE>");

    // The save service registers it for the length of each save.
    setDbmsFailureHandler(notificationHandler(dbmsFailureAction));
}

void setNotification() {
    const char* ownName = "setNotification";
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("set notifications -> USE_NOTIFICATION: <%i>\n", settings.USE_NOTIFICATION);
    }
    setOne(ownName, PRO_MDL_RETRIEVE_POST_ALL, notificationHandler(retrievePostAllAction),
           "ProNotificationSet <retrievePostAll>");
    setOne(ownName, PRO_MDL_RETRIEVE_POST, notificationHandler(retrievePostAction),
           "ProNotificationSet <retrievePost>");
    // PRO_MDL_SAVE_POST is left out on purpose of this set: setOrUnsetNotifications decides on it
    // after this call.
    setOne(ownName, PRO_MDL_SAVE_POST_ALL, notificationHandler(savePostAllAction),
           "ProNotificationSet <savePostAllAction>");
    setOne(ownName, PRO_MDL_ERASE_POST_ALL, notificationHandler(erasePostAllAction),
           "ProNotificationSet <PRO_MDL_ERASE_POST_ALL>");
    setOne(ownName, PRO_MDL_ERASE_POST, notificationHandler(erasePostAction),
           "ProNotificationSet <PRO_MDL_ERASE_POST>");
    setOne(ownName, PRO_SOLID_REGEN_POST, notificationHandler(solidRegenPostAction),
           "ProNotificationSet <PRO_SOLID_REGEN_POST>");
    setOne(ownName, PRO_FEATURE_REGEN_POST, notificationHandler(featureRegenPostAction),
           "ProNotificationSet <PRO_FEATURE_REGEN_POST>");
}

// Touches the logging events and the window-change event only. The save, window-vacate and
// regeneration-failure handlers stay as they are.
void unsetNotification() {
    const char* ownName = "unsetNotification";
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("unset notifications -> USE_NOTIFICATION: <%i>\n", settings.USE_NOTIFICATION);
    }
    unsetOne(ownName, PRO_MDL_RETRIEVE_POST_ALL, "ProNotificationUnset <retrievePostAll>");
    unsetOne(ownName, PRO_MDL_RETRIEVE_POST, "ProNotificationUnset <retrievePost>");
    unsetOne(ownName, PRO_MDL_SAVE_POST_ALL, "ProNotificationUnset <savePostAllAction>");
    unsetOne(ownName, PRO_MDL_ERASE_POST_ALL, "ProNotificationUnset <PRO_MDL_ERASE_POST_ALL>");
    unsetOne(ownName, PRO_MDL_ERASE_POST, "ProNotificationUnset <PRO_MDL_ERASE_POST>");
    unsetOne(ownName, PRO_SOLID_REGEN_POST, "ProNotificationUnset <PRO_SOLID_REGEN_POST>");
    unsetOne(ownName, PRO_FEATURE_REGEN_POST, "ProNotificationUnset <PRO_FEATURE_REGEN_POST>");
    unsetOne(ownName, PRO_WINDOW_CHANGE_POST, "ProNotificationUnset <PRO_WINDOW_CHANGE_POST>");
}

// ---- Model events ------------------------------------------------------------------------------

ProError retrievePostAllAction(ProModelNotifyData* model) {
    return modelPostAction("retrievePostAllAction", model);
}

ProError retrievePostAction(ProModelNotifyData* model) {
    return modelPostAction("retrievePostAction", model);
}

ProError savePostAllAction(ProModelNotifyData* model) {
    return modelPostAction("savePostAllAction", model);
}

ProError savePostAction(ProModelNotifyData* model) {
    // The name is more than a trace label: modelPostAction compares it to decide on the drawing
    // files. Renaming it here alone would end their creation on save, while "savePostAllAction"
    // does not match and so never starts it.
    return modelPostAction("savePostAction", model);
}

ProError erasePostAllAction(ProModelNotifyData* model) {
    return modelPostAction("erasePostAllAction", model);
}

ProError erasePostAction(ProModelNotifyData* model) {
    return modelPostAction("erasePostAction", model);
}

ProError modelPostAction(const char* eventName, ProModelNotifyData* model) {
    return answerHost(eventName, [&] {
        handlerBlock block(eventName);
        std::string name = model != nullptr ? fromWide(model->name, 81) : "";
        std::string type = model != nullptr ? fromWide(model->type, 11) : "";
        traceMessage("notification for <%s.%s>\n", name.c_str(), type.c_str());

        ProMdl found = nullptr;
        if (name.empty() || initModel(name, type, &found) != PRO_TK_NO_ERROR) {
            // A drawing just saved is in session: not finding it is a failure.
            if (platform::equalsNoCase(eventName, "savePostAction") && settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE >= 0 &&
                platform::equalsNoCase(type, "DRW")) {
                ndfNotWritten(eventName, name + "." + type, "was not found in session");
            }
            return;  // erased: the host has let it go already
        }
        if (platform::equalsNoCase(type, "MFG")) {
            // The message itself comes once, from the name look-up below.
            traceMessage("*** WF5 <%s>: type of <%s><%s> is wrong! -> is not longer supported\n", eventName,
                         name.c_str(), type.c_str());
        }
        std::optional<std::string> fullName = getModelNameWithPath(found);
        traceMessage("model is in session <%s>\n", textOf(fullName));

        if (platform::equalsNoCase(eventName, "savePostAction") && settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE >= 0 &&
            isDrawing(eventName, found)) {
            createNdfOfDrawing(found);
        }
    });
}

// ---- Regeneration --------------------------------------------------------------------------------

ProError solidRegenPostAction(ProSolid solid, ProFeature* feature, ProError result) {
    const char* eventName = "solidRegenPostAction";
    return answerHost(eventName, [&] {
        handlerBlock block(eventName);
        std::optional<std::string> fullName = getModelNameWithPath(solid);
        traceMessage("notification for <%s>\n", textOf(fullName));
        if (result != PRO_TK_NO_ERROR && result != PRO_TK_NO_CHANGE) {
            regenerationFailed = 1;
            // The host's news about its own regeneration: shown, but no failed call of
            // the work that is running (a walk whose retrieval regenerates stays whole;
            // a regeneration command has the call's own result).
            onlyShownCalls shown;
            printProError("regenerationFailure", textOf(getModelName(solid)), result);
        }
        if (feature != nullptr) {
            printFeatureData(feature, -1);
        }
    });
}

ProError featureRegenPostAction(ProFeature* feature) {
    return featureNotification("featureRegenPostAction", feature);
}

ProError featureRegenFailureAction(ProFeature* feature) {
    return answerHost("featureRegenFailureAction", [&] {
        // Lives until the lambda ends, so it covers the whole block that featureNotification opens
        // and closes inside it.
        forcedTraceBlock forced;
        // Set before the feature is examined, so the failure is noted even if its type or model
        // cannot be read. An exception in featureNotification is caught by that function's own
        // answerHost and does not reach this one.
        regenerationFailed = 1;
        featureNotification("*** featureRegenFailureAction ***", feature);
    });
}

ProError featureNotification(const char* eventName, ProFeature* feature) {
    return answerHost(eventName, [&] {
        handlerBlock block(eventName);
        int featureType = 0;
        ProError result = ProFeatureTypeGet(feature, &featureType);
        printProError(eventName, "ProFeatureTypeGet", result);
        if (result != PRO_TK_NO_ERROR) {
            return;  // what the feature is cannot be told
        }
        // Features other than components have no model behind them to name, so their data is all
        // that is traced.
        if (featureType != PRO_FEAT_COMPONENT) {
            traceMessage("get notification for a feature that is not a component. FeatureType: <%i>\n", featureType);
            printFeatureData(feature, -1);
            return;
        }

        ProMdlType modelType = PRO_TYPE_UNUSED;
        wchar_t wideName[PRO_LINE_SIZE];
        wideName[0] = L'\0';
        if (getAsmcompMdlName(feature, &modelType, wideName) != PRO_TK_NO_ERROR) {
            return;
        }
        // Built from the feature's own record, not from a loaded model, so there is a name to
        // trace even if the model cannot be had. A name "BOLT" with the extension "prt" gives
        // "BOLT.prt".
        std::string componentName = fromWide(wideName, PRO_LINE_SIZE) + "." + getExtensionFromModelType(modelType);
        ProMdl componentModel = nullptr;
        std::optional<std::string> modelName;
        // A missing model does not end the work: the feature's data and status are still traced,
        // under componentName.
        if (ProAsmcompMdlGet(feature, &componentModel) != PRO_TK_NO_ERROR) {
            traceMessage("*** could not get modelId for feature <%s>!!!\n", componentName.c_str());
            traceMessage("notification for <%s>\n", componentName.c_str());
        } else {
            modelName = getModelName(componentModel);
            traceMessage("notification for <%s> = <%s>\n", componentName.c_str(), textOf(modelName));
        }
        printFeatureData(feature, 1);
        int status = 0;
        if (getFeatureStatus(feature, &status) == PRO_TK_NO_ERROR) {
            // modelName is empty when the model could not be had or has no name; componentName
            // stands in for both.
            traceMessage("featureStatus of <%s>:\n", modelName ? modelName->c_str() : componentName.c_str());
            printFeatureStatus(status);
        }
    });
}

// ---- Window and database events --------------------------------------------------------------------

ProError windowVacatePreAction(int window) {
    const char* eventName = "windowVacatePreAction";
    return answerHost(eventName, [&] {
        handlerBlock block(eventName);
        std::vector<int> visitedWindows;
        if (visitWindows(&visitedWindows) != PRO_TK_NO_ERROR) {
            if (settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW >= 0) {
                ndfNotWritten(eventName, "window " + std::to_string(window), "could not be looked at");
            }
            return;
        }
        ProMdl model = nullptr;
        if (getWindowModel(window, &model) != PRO_TK_NO_ERROR || settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW < 0) {
            return;
        }
        if (isDrawing(eventName, model)) {
            std::optional<std::string> name = getModelName(model);
            traceMessage("try to create NDF for <%s> ...\n", textOf(name));
            createNdfOfDrawing(model);
        }
    });
}

ProError dbmsFailureAction(const char* operation, ProMdldata* model1, ProMdldata* model2, ProError result) {
    const char* eventName = "*** dbmsFailureAction ***";
    // The plain name is given here because answerHost puts "*** " before it; the block's name
    // carries its own stars.
    return answerHost("dbmsFailureAction", [&] {
        // Declared before the block and therefore destroyed after it, so the closing line is still
        // written with the trace forced on.
        forcedTraceBlock forced;
        handlerBlock block(eventName);
        // A null operation becomes an empty text, matches neither name below and is traced with
        // the first model only.
        std::string operationName = operation != nullptr ? operation : "";
        traceMessage("dbms failure: <%s>\n", operationName.c_str());
        // These two operations are traced with both records; for any other, model2 is not looked
        // at.
        if (platform::equalsNoCase(operationName, "dbms_copy_object_all") ||
            platform::equalsNoCase(operationName, "menu_dbms_rename_object")) {
            traceMessage("data of model 1:\n");
            printRecord(model1);
            traceMessage("data of model 2:\n");
            printRecord(model2);
        } else {
            traceMessage("model data:\n");
            printRecord(model1);
        }
        printProError("error on last action", operationName.c_str(), result);
    });
}

int ProeTerminationAction(int type) {
    traceMessage("%s reached!\n", "ProeTerminationAction");
    switch (type) {
        case 1:
            traceMessage("PROTERM_EXIT = normal exit\n");
            return 1;
        case 2:
            traceMessage("*** PROTERM_ABNORMAL = exit with error exit status\n");
            // std::exit does not return, so control cannot run on into the next case. The trace
            // line has to come first.
            std::exit(2);
        case 3:
            traceMessage("*** PROTERM_SIGNAL = fatal signal raised\n");
            std::exit(3);
        default:
            traceMessage("*** unknown exit???\n");
            return type;
    }
}
