/* The stand-in host toolkit: solids (parts, assemblies and manufacturing models):
 * retrieval of a simplified representation, what the last retrieval could not bring in
 * or regenerate, and regeneration. */
#ifndef VK_PRO_SOLID_H
#define VK_PRO_SOLID_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* As ProMdlRetrieve, for a part that has a simplified representation of rep_type
 * (rep_name is not used); PRO_TK_E_NOT_FOUND, nothing retrieved, otherwise. */
ProError ProPartSimprepRetrieve(const wchar_t* name, int rep_type, const wchar_t* rep_name, ProPart* part);
/* As ProMdlRetrieve, for an assembly that has a symbolic representation. */
ProError ProSymbSimprepRetrieve(const wchar_t* name, ProAssembly* assembly);

typedef struct vk_retrieval_errors* ProSolidretrievalerrs;
/* 0 when the retrieval that brought the solid in recorded errors, PRO_TK_E_NOT_FOUND
 * when not. */
ProError ProSolidRetrievalErrorsGet(ProSolid solid, ProSolidretrievalerrs* errors);
ProError ProSolidRetrievalerrsCount(ProSolidretrievalerrs errors, int* count);
/* Three new host arrays of feature ids; PRO_TK_E_NOT_FOUND (arrays left as they are)
 * when no feature failed. */
ProError ProSolidFailedfeaturesList(ProSolid solid, int** failed, int** co_failed, int** co_x_failed);

enum { PRO_SOLID_REGENERATED = 0, PRO_SOLID_NEEDS_REGENERATION = 1, PRO_SOLID_FAILED_REGENERATION = 2 };
/* Regeneration flags, passed as one int (combinations as they are). */
enum {
    PRO_REGEN_NO_FLAGS = 0,
    PRO_REGEN_CAN_FIX = 1,
    PRO_REGEN_SKIP_DISALLOW_SYS_RECOVER = 2,
    PRO_REGEN_UPDATE_INSTS = 4,
    PRO_REGEN_RGN_BCK_USING_DISK = 8,
    PRO_REGEN_FORCE_REGEN = 16,
    PRO_REGEN_UPDATE_ASSEMBLY_ONLY = 32,
    PRO_REGEN_RESUME_EXCL_COMPS = 64,
    PRO_REGEN_NO_RESOLVE_MODE = 128,
    PRO_REGEN_RESOLVE_MODE = 256,
    PRO_REGEN_ALLOW_CONFIRM = 512,
    PRO_REGEN_UNDO_IF_FAIL = 1024
};
/* Parts, assemblies and manufacturing models. The outcome is the model's (its file's
 * "simulate" section or the session's knobs), whatever the flags: 0 leaves the solid
 * regenerated (and modified), any failure leaves it failed. */
ProError ProSolidRegenerate(ProSolid solid, int flags);
ProError ProSolidRegenerationstatusGet(ProSolid solid, int* status);

#ifdef __cplusplus
}
#endif

#endif
