/* The stand-in host toolkit: model items (the model itself, its features and layers)
 * by owner and id, their names and hidden flags. */
#ifndef VK_PRO_MODELITEM_H
#define VK_PRO_MODELITEM_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

ProError ProModelitemInit(ProMdl owner, int id, ProType type, ProModelitem* item);
ProError ProModelitemIsHidden(ProModelitem* item, ProBoolean* hidden);
ProError ProModelitemNameGet(ProModelitem* item, wchar_t* name /* ProName */);

#ifdef __cplusplus
}
#endif

#endif
