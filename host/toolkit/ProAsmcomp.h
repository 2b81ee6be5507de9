/* The stand-in host toolkit: assembly components (component features), their models
 * and their placement flags. */
#ifndef VK_PRO_ASMCOMP_H
#define VK_PRO_ASMCOMP_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef ProModelitem ProAsmcomp;

/* The component's model, only when it is in session (PRO_TK_E_NOT_FOUND otherwise). */
ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* model);
/* The component model's name ("M6<SCREW>" for an instance) and type, also when it is
 * not in session. name holds PRO_LINE_SIZE characters. */
ProError ProAsmcompMdlNameGet(ProAsmcomp* component, ProMdlType* type, wchar_t* name);
ProError ProAsmcompIsBulkitem(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsUnplaced(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsPlaced(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsSubstitute(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsPackaged(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsFrozen(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsUnderconstrained(ProAsmcomp* component, ProBoolean* flag);

#ifdef __cplusplus
}
#endif

#endif
