/* The stand-in host toolkit: external references of a solid, its children and parents.
 * Reference types 1..20; 100 asks for every external type (all but 2 and 5), 101 for
 * every type. */
#ifndef VK_PRO_EXTREF_H
#define VK_PRO_EXTREF_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    PRO_EXT_GEOM_REF = 1,
    PRO_LOC_GEOM_REF = 2,
    PRO_MERGE_REF = 3,
    PRO_EXT_REL_REF = 4,
    PRO_LOC_REL_REF = 5,
    PRO_PRGM_REF = 6,
    PRO_MOVE_COMP_REF = 7,
    PRO_SUBS_REF = 8,
    PRO_MFG_INFO_REF = 9,
    PRO_INTRCH_REF = 10,
    PRO_HARN_REF = 11,
    PRO_FEAT_PAT_REF = 12,
    PRO_NON_ASSY_GEOM_REF = 13,
    PRO_DIM_BOUND_REF = 14,
    PRO_HIDDEN_FEM_REFS = 15,
    PRO_ANALYSIS_REF = 16,
    PRO_FEAT_PAT_LOC_REF = 17,
    PRO_DEPENDENCY_REFS = 18,
    PRO_IN_CIRCLE_REFS = 19,
    PRO_MEMBER_REFS = 20,
    PRO_ALL_EXT_REF_TYPES = 100,
    PRO_ALL_REF_TYPES = 101
};
/* Reference states (2 has no name). */
enum {
    PRO_REF_NOT_FOUND = 0,
    PRO_REF_ACTIVE = 1,
    PRO_REF_EXCLUDED = 3,
    PRO_REF_FROZEN = 4,
    PRO_REF_SUPPRESSED = 5,
    PRO_REF_MISSING = 6,
    PRO_REF_FROZEN_PLACE = 7,
    PRO_REF_INVALID = 8,
    PRO_REF_ALTERNATE = 9,
    PRO_REF_QUILT = 10
};
typedef struct vk_ext_ref* ProExtRef;
typedef struct {
    int type;
    ProExtRef* ext_refs;
    int n_refs;
} ProExtRefInfo;
/* infos must be null on input; a new host array of entries the caller frees with
 * ProExtRefInfoFree. */
ProError ProSolidExternChildrenGet(ProSolid solid, int type, ProExtRefInfo** infos, int* n_infos);
ProError ProSolidExternParentsGet(ProSolid solid, int type, ProExtRefInfo** infos, int* n_infos);
ProError ProExtRefInfoFree(ProExtRefInfo** infos);
ProError ProExtRefMdlGet(ProExtRef reference, ProMdl* model);
ProError ProExtRefStateGet(ProExtRef reference, int* state);

#ifdef __cplusplus
}
#endif

#endif
