/* The stand-in host toolkit: windows and the models shown in them.
 * Window ids are serials from 1 in creation order. The session starts without a window;
 * unknown ids give PRO_TK_BAD_INPUTS. A model in a window counts as displayed. */
#ifndef VK_PRO_WINDOWS_H
#define VK_PRO_WINDOWS_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

ProError ProMdlDisplay(ProMdl model);
/* PRO_TK_E_NOT_FOUND when the model is in no window. */
ProError ProMdlWindowGet(ProMdl model, int* window);
/* A new window bound to the model of that name and type in session (type 1 also finds
 * a manufacturing model), not made current; PRO_TK_E_NOT_FOUND when not in session. */
ProError ProObjectwindowCreate(const wchar_t* name, ProType type, int* window);
/* PRO_TK_E_NOT_FOUND when no window is current. */
ProError ProWindowCurrentGet(int* window);
ProError ProWindowCurrentSet(int window);
ProError ProWindowActivate(int window);
ProError ProWindowRefresh(int window);
/* An empty window gives 0 and a null model. */
ProError ProWindowMdlGet(int window, ProMdl* model);
typedef ProError (*ProWindowVisitAction)(int window, void* app_data);
/* Calls the action per open window in id order; stops on a non-zero answer and
 * returns it; PRO_TK_E_NOT_FOUND when no window is open. */
ProError ProWindowsVisit(ProWindowVisitAction action, void* app_data);

#ifdef __cplusplus
}
#endif

#endif
