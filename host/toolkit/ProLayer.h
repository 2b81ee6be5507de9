/* The stand-in host toolkit: the layers of a model and their display statuses, by
 * layer item or by the older record of owner and name. */
#ifndef VK_PRO_LAYER_H
#define VK_PRO_LAYER_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ProModelitem ProLayer;

enum {
    PRO_LAYER_TYPE_NONE = -1,
    PRO_LAYER_TYPE_NORMAL = 1,
    PRO_LAYER_TYPE_DISPLAY = 2,
    PRO_LAYER_TYPE_BLANK = 3,
    PRO_LAYER_TYPE_HIDDEN = 5
};
typedef int ProLayerDisplay;
typedef struct {
    ProMdl owner;
    ProName layer_name;
} ProLayerItemR19;
typedef ProError (*ProLayerVisitAction)(ProLayer* layer, ProError status, void* app_data);
typedef ProError (*ProLayerFilterAction)(ProLayer* layer, void* app_data);
/* The model's layers in order, as ProSolidFeatVisit visits features. */
ProError ProMdlLayerVisit(ProMdl model, ProLayerVisitAction action, ProLayerFilterAction filter, void* app_data);
/* A new host array of ProName; PRO_TK_E_NOT_FOUND when the model has no layer. */
ProError ProMdlLayerNamesGetR19(ProMdl model, ProName** names);
ProError ProLayerDisplaystatusGetR19(ProLayerItemR19* layer, ProLayerDisplay* status);
ProError ProLayerDisplaystatusSetR19(ProLayerItemR19* layer, ProLayerDisplay status);
ProError ProLayerDisplaystatusGet(ProLayer* layer, ProLayerDisplay* status);

#ifdef __cplusplus
}
#endif

#endif
