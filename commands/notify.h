// The host's notifications: the handlers that log what happens to models (retrieved,
// saved, erased, regenerated), note failed regenerations for the wrong-generics check,
// write the neutral data files of a drawing after its save or when its window is
// vacated, and trace a database failure during a save; and their registration from the
// settings. setOrUnsetNotifications runs at start-up and after every settings reload;
// the save service registers dbmsFailureAction for the length of one save.
//
// Each handler frames its lines in a block named after its event, is called by the
// host inside the operation that raised the event, and answers 0. A model that is no
// longer in session (after an erase) is only traced by name.
#ifndef VK_NOTIFY_H
#define VK_NOTIFY_H

#include "ProFeature.h"
#include "ProMdl.h"
#include "ProNotify.h"
#include "ProSolid.h"
#include "ProToolkit.h"

// ---- Registration ------------------------------------------------------------------------
// The logging set when USE_NOTIFICATION is on, else its removal; the save handler when
// CREATE_NDF_FOR_DRAWINGS_ON_SAVE is on or USE_NOTIFICATION is off; the window handler
// when CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW is on (never removed here); always the
// feature-regeneration-failure handler. A refused registration is reported and the pass
// goes on.
void setOrUnsetNotifications();
// Registers / removes the logging set: models retrieved, saved and erased, solids and
// features regenerated (and removes the window-change event, which has no handler).
void setNotification();
void unsetNotification();

// ---- Handlers, with each event's own arguments ---------------------------------------------
ProError retrievePostAllAction(ProModelNotifyData* model);
ProError retrievePostAction(ProModelNotifyData* model);
ProError savePostAllAction(ProModelNotifyData* model);
ProError savePostAction(ProModelNotifyData* model);
ProError erasePostAllAction(ProModelNotifyData* model);
ProError erasePostAction(ProModelNotifyData* model);
// The model handlers' common work; eventName is the handler's name. After
// "savePostAction", with CREATE_NDF_FOR_DRAWINGS_ON_SAVE on, a drawing gets its
// neutral data files.
ProError modelPostAction(const char* eventName, ProModelNotifyData* model);

// A result other than 0 and PRO_TK_NO_CHANGE sets regenerationFailed.
ProError solidRegenPostAction(ProSolid solid, ProFeature* feature, ProError result);
ProError featureRegenPostAction(ProFeature* feature);
// Sets regenerationFailed; its lines are written even while the trace is off.
ProError featureRegenFailureAction(ProFeature* feature);
ProError featureNotification(const char* eventName, ProFeature* feature);

// With CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW on, the drawing in the window gets its
// neutral data files before the window lets it go.
ProError windowVacatePreAction(int window);

// Traces the failed operation and its model records, even while the trace is off.
ProError dbmsFailureAction(const char* operation, ProMdldata* model1, ProMdldata* model2, ProError result);

// The host's termination: 1 a normal exit (answers 1); 2 and 3 end the process with
// that status; any other type is answered as it came. Nothing registers it.
int ProeTerminationAction(int type);

// The registration form of a handler with its event's own signature.
template <typename Handler>
ProFunction notificationHandler(Handler handler) {
    return reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(handler));
}

#endif
