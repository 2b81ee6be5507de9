/* The stand-in host toolkit: manufacturing models, their type and their assembly. */
#ifndef VK_PRO_MFG_H
#define VK_PRO_MFG_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    PRO_MFGTYPE_NONE = -1,
    PRO_MFGTYPE_MACH_ASSEM = 1,
    PRO_MFGTYPE_MACH_PART = 2,
    PRO_MFGTYPE_SHEET_METAL = 81,
    PRO_MFGTYPE_MOLD = -10,
    PRO_MFGTYPE_CAST = -20,
    PRO_MFGTYPE_CMM = 420
};
/* The stored manufacturing type (PRO_MFGTYPE_NONE when the file gives none). */
ProError ProMfgTypeGet(ProMdl mfg, int* type);
/* The assembly of a manufacturing model; PRO_TK_BAD_INPUTS for other kinds. */
ProError ProMfgAssemGet(ProMdl mfg, ProAssembly* assembly);

#ifdef __cplusplus
}
#endif

#endif
