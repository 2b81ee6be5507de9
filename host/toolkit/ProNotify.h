/* The stand-in host toolkit: notifications.
 * One handler per event type; setting again replaces it, unsetting an event without a
 * handler answers 0. Handlers run inside the operation that raises the event, before it
 * returns; their answers are ignored. The handler is registered as a ProFunction and
 * called with its event's own arguments:
 *   18, 19, 2, 3, 10, 11  ProMdlNotifyAction        (the model's name and type text)
 *   20                    ProDbmsFailureNotifyAction (operation, two model records, code)
 *   22                    ProSolidRegenNotifyAction  (solid, first failing feature or null, result)
 *   36, 42                ProFeatureNotifyAction     (the feature)
 *   91                    ProWindowNotifyAction      (the window id)
 * What fires them:
 *   retrieval (ProMdlRetrieve, both simplified-representation retrievals, a generic
 *     brought in by ProFaminstanceGenericGet): 18 per model brought into session, what a
 *     model needs before the model itself, then 19 once with the model asked for; a
 *     retrieval that finds everything in session already fires neither. An instance
 *     brought in is regenerated first (36, 42, 22 as below).
 *   ProMdlSave: 2 then 3 with the model saved; a save that cannot write fires 20 with
 *     "dbms_save_object", the model's record twice and PRO_TK_CANT_WRITE, and no 2/3.
 *   erase: 10 per erased model after it has left the session, then 11 once with the
 *     last one.
 *   ProSolidRegenerate: in feature order 36 per regenerated feature and 42 per failing
 *     one (suppressed features are skipped), then 22.
 *   91 before a window is closed or its model is replaced by ProMdlDisplay, while the
 *     window still shows its model. */
#ifndef VK_PRO_NOTIFY_H
#define VK_PRO_NOTIFY_H

#include "ProFeature.h"
#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    PRO_MDL_SAVE_POST = 2,
    PRO_MDL_SAVE_POST_ALL = 3,
    PRO_MDL_ERASE_POST = 10,
    PRO_MDL_ERASE_POST_ALL = 11,
    PRO_MDL_RETRIEVE_POST = 18,
    PRO_MDL_RETRIEVE_POST_ALL = 19,
    PRO_MDL_DBMS_FAILURE = 20,
    PRO_SOLID_REGEN_POST = 22,
    PRO_WINDOW_CHANGE_POST = 24,
    PRO_FEATURE_REGEN_POST = 36,
    PRO_FEATURE_REGEN_FAILURE = 42,
    PRO_WINDOW_VACATE_PRE = 91
};
/* The model record of the model events. */
typedef struct {
    wchar_t name[81]; /* model name without type */
    wchar_t type[11]; /* "PRT", "ASM", ..., as ProMdlDataGet gives it */
} ProModelNotifyData;
typedef ProError (*ProMdlNotifyAction)(ProModelNotifyData* model);
typedef ProError (*ProDbmsFailureNotifyAction)(const char* operation, ProMdldata* model1, ProMdldata* model2,
                                               ProError code);
typedef ProError (*ProSolidRegenNotifyAction)(ProSolid solid, ProFeature* feature, ProError result);
typedef ProError (*ProFeatureNotifyAction)(ProFeature* feature);
typedef ProError (*ProWindowNotifyAction)(int window);

typedef ProError (*ProFunction)(void);
/* A null handler: PRO_TK_BAD_INPUTS. */
ProError ProNotificationSet(int event, ProFunction handler);
ProError ProNotificationUnset(int event);

#ifdef __cplusplus
}
#endif

#endif
