/* The stand-in host toolkit: the features of a solid, their types and statuses, and
 * the visit over them. A component is a feature of type PRO_FEAT_COMPONENT. */
#ifndef VK_PRO_FEATURE_H
#define VK_PRO_FEATURE_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ProModelitem ProFeature;

#define PRO_FEAT_COMPONENT 1000
enum {
    PRO_FEAT_INVALID = -1,
    PRO_FEAT_ACTIVE = 0,
    PRO_FEAT_INACTIVE = 1,
    PRO_FEAT_FAMTAB_SUPPRESSED = 2,
    PRO_FEAT_SIMP_REP_SUPPRESSED = 3,
    PRO_FEAT_PROG_SUPPRESSED = 4,
    PRO_FEAT_SUPPRESSED = 5,
    PRO_FEAT_UNREGENERATED = 6
};
typedef ProError (*ProFeatureVisitAction)(ProFeature* feature, ProError status, void* app_data);
typedef ProError (*ProFeatureFilterAction)(ProFeature* feature, void* app_data);
/* Visits the solid's features in order. Every visit of this toolkit works alike: the
 * action's first non-zero answer stops the visit and is returned, a full visit answers
 * 0, nothing to visit PRO_TK_E_NOT_FOUND. Without a filter the action gets status 0; a
 * filter answering PRO_TK_CONTINUE skips the item, any other answer becomes the
 * action's status. */
ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action, ProFeatureFilterAction filter, void* app_data);
ProError ProFeatureTypeGet(ProFeature* feature, int* type);
ProError ProFeatureStatusGet(ProFeature* feature, int* status);
ProError ProFeatureIsEmbedded(ProFeature* feature, ProBoolean* embedded);

/* A group of features placed by one user-defined feature: consecutive features whose
 * model file gives them the same "group". id is the group's first feature. */
typedef struct {
    ProMdl owner;
    int id;
} ProGroup;
typedef ProError (*ProGroupVisitAction)(ProGroup* group, ProError status, void* app_data);
typedef ProError (*ProGroupFilterAction)(ProGroup* group, void* app_data);
/* The solid's groups in feature order, as every visit goes. */
ProError ProSolidGroupVisit(ProSolid solid, ProGroupVisitAction action, ProGroupFilterAction filter, void* app_data);
/* The feature's group; PRO_TK_E_NOT_FOUND when it belongs to none. */
ProError ProFeatureGroupGet(ProFeature* feature, ProGroup* group);
/* The user-defined feature's name and its instance name ("" for the generic). */
ProError ProUdfNameGet(ProGroup* group, wchar_t* udf_name /* ProName */, wchar_t* instance_name /* ProName */);

#ifdef __cplusplus
}
#endif

#endif
