// Notification handlers: their registration and the calls the host's operations make
// to them. One handler per event type, called on the host thread before the operation
// that raises the event returns.
#include <string>

#include "ProFeature.h"
#include "ProMdl.h"
#include "ProNotify.h"
#include "mdlState.h"
#include "standin.h"

namespace standin::mdl {

namespace {

// The handler is registered as a ProFunction; it is called through its event's own
// signature, which is the one it was written with.
template <typename Action>
Action handlerFor(int event) {
    // A search with find adds no entry for an event without a handler, as indexing the map would.
    // A missing entry and a null one both mean there is nothing to call.
    auto found = state().handlers.find(event);
    if (found == state().handlers.end() || found->second == nullptr) {
        return nullptr;
    }
    // The step through void (*)() only changes the pointer's type. The call is valid only if
    // Action is the handler's real signature, which the compiler cannot check, so the caller must
    // pair event and Action correctly.
    return reinterpret_cast<Action>(reinterpret_cast<void (*)()>(found->second));
}

// The names serve the log only. An event without a case is still delivered and is logged as
// PRO_EVENT, so a new event needs a case here to be told apart.
const char* eventName(int event) {
    switch (event) {
        case PRO_MDL_SAVE_POST:
            return "PRO_MDL_SAVE_POST";
        case PRO_MDL_SAVE_POST_ALL:
            return "PRO_MDL_SAVE_POST_ALL";
        case PRO_MDL_ERASE_POST:
            return "PRO_MDL_ERASE_POST";
        case PRO_MDL_ERASE_POST_ALL:
            return "PRO_MDL_ERASE_POST_ALL";
        case PRO_MDL_RETRIEVE_POST:
            return "PRO_MDL_RETRIEVE_POST";
        case PRO_MDL_RETRIEVE_POST_ALL:
            return "PRO_MDL_RETRIEVE_POST_ALL";
        case PRO_MDL_DBMS_FAILURE:
            return "PRO_MDL_DBMS_FAILURE";
        case PRO_SOLID_REGEN_POST:
            return "PRO_SOLID_REGEN_POST";
        case PRO_FEATURE_REGEN_POST:
            return "PRO_FEATURE_REGEN_POST";
        case PRO_FEATURE_REGEN_FAILURE:
            return "PRO_FEATURE_REGEN_FAILURE";
        case PRO_WINDOW_VACATE_PRE:
            return "PRO_WINDOW_VACATE_PRE";
        default:
            return "PRO_EVENT";
    }
}

// The call of a handler, logged among the toolkit calls with the handler's answer, so
// that the log shows which events an operation fired and what the handler did then.
template <typename Call>
void deliver(int event, std::string arguments, Call call) {
    // The entry is made before the handler runs and gets its answer afterwards. The answer goes no
    // further than the log: deliver returns nothing, so a handler cannot stop or fail the
    // operation through it.
    ToolkitCall logged(ToolkitCall::Event{}, eventName(event), std::move(arguments));
    logged.answer(call());
}

std::string featureText(const Model& model, int featureId) {
    return argumentOf(handleOf(&model)) + ", feature " + std::to_string(featureId);
}

}  // namespace

// Without a handler nothing is built or logged. The record lives on the stack, so the handler may
// use it during the call but must copy what it wants to keep.
void fireModelEvent(int event, const Model& model) {
    auto action = handlerFor<ProMdlNotifyAction>(event);
    if (action == nullptr) {
        return;
    }
    ProModelNotifyData record = {};
    copyToWide(record.name, 81, model.name);
    copyToWide(record.type, 11, typeTextOf(model.type));
    // The casts hand the record's arrays over as plain string pointers, so they are logged as
    // texts.
    deliver(event, argumentText(static_cast<const wchar_t*>(record.name), static_cast<const wchar_t*>(record.type)),
            [&] { return action(&record); });
}

void fireFeatureEvent(int event, Model& model, int featureId) {
    auto action = handlerFor<ProFeatureNotifyAction>(event);
    if (action == nullptr) {
        return;
    }
    // The lambda refers to this local by reference, which works because deliver calls it before
    // returning.
    ProFeature feature = {PRO_FEATURE, featureId, handleOf(&model)};
    deliver(event, featureText(model, featureId), [&] { return action(&feature); });
}

// A null featureId means the regeneration concerns no single feature. The handler then gets a null
// feature pointer and the log says "no feature"; with id 12 it gets the feature and the log says
// "feature 12".
void fireSolidRegen(Model& model, const int* featureId, ProError result) {
    auto action = handlerFor<ProSolidRegenNotifyAction>(PRO_SOLID_REGEN_POST);
    if (action == nullptr) {
        return;
    }
    // The 0 only fills the structure when there is no feature; the handler does not see it,
    // because the pointer passed below is null then.
    ProFeature feature = {PRO_FEATURE, featureId == nullptr ? 0 : *featureId, handleOf(&model)};
    std::string arguments =
        featureId == nullptr ? argumentOf(handleOf(&model)) + ", no feature" : featureText(model, *featureId);
    deliver(PRO_SOLID_REGEN_POST, arguments + ", " + codeText(result),
            [&] { return action(handleOf(&model), featureId == nullptr ? nullptr : &feature, result); });
}

void fireDbms(const char* operation, const Model* model1, const Model* model2, ProError code) {
    auto action = handlerFor<ProDbmsFailureNotifyAction>(PRO_MDL_DBMS_FAILURE);
    if (action == nullptr) {
        return;
    }
    // A record is filled only for a model that was given. For a missing one the handler gets null
    // instead of a zeroed record, so it can tell the two apart.
    ProMdldata data1 = {};
    ProMdldata data2 = {};
    if (model1 != nullptr) {
        fillModelData(*model1, &data1);
    }
    if (model2 != nullptr) {
        fillModelData(*model2, &data2);
    }
    deliver(
        PRO_MDL_DBMS_FAILURE, argumentText(operation, handleOf(model1), handleOf(model2)) + ", " + codeText(code), [&] {
            return action(operation, model1 == nullptr ? nullptr : &data1, model2 == nullptr ? nullptr : &data2, code);
        });
}

void fireWindowEvent(int event, int window) {
    auto action = handlerFor<ProWindowNotifyAction>(event);
    if (action != nullptr) {
        deliver(event, "window " + std::to_string(window), [&] { return action(window); });
    }
}

}  // namespace standin::mdl

using namespace standin;
using namespace standin::mdl;

extern "C" {

// A null handler is refused, so removal goes through ProNotificationUnset. Setting an event again
// replaces its earlier handler.
VK_TOOLKIT_FUNCTION(ProNotificationSet, (event, handler), int event, ProFunction handler) {
    if (handler == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    state().handlers[event] = handler;
    return PRO_TK_NO_ERROR;
}

// Erasing an absent key does nothing, so unsetting an event that has no handler succeeds too.
VK_TOOLKIT_FUNCTION(ProNotificationUnset, (event), int event) {
    state().handlers.erase(event);
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
