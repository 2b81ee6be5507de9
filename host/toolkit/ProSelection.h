/* The stand-in host toolkit: selections of model items and their highlight. */
#ifndef VK_PRO_SELECTION_H
#define VK_PRO_SELECTION_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vk_selection* ProSelection;
ProError ProSelectionAlloc(void* component_path, ProModelitem* item, ProSelection* selection);
ProError ProSelectionHighlight(ProSelection selection, int colour);
ProError ProSelectionUnhighlight(ProSelection selection);
ProError ProSelectionFree(ProSelection* selection);

#ifdef __cplusplus
}
#endif

#endif
