/* The stand-in host toolkit: the model check, with its error and warning counts. */
#ifndef VK_PRO_MODELCHECK_H
#define VK_PRO_MODELCHECK_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

ProError ProModelcheckExecute(ProMdl model, int show_ui, int mode, int config, const wchar_t* output, int* errors,
                              int* warnings, ProBoolean* saved);

#ifdef __cplusplus
}
#endif

#endif
