/* The stand-in host toolkit: the older interface (pro_ and protdo_ functions), which
 * answers plain ints rather than ProError codes. */
#ifndef VK_PRO_DEVELOP_H
#define VK_PRO_DEVELOP_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Layouts and drawing formats; the answer is 0. */
int pro_regenerate_object(ProMdl model);

#ifdef __cplusplus
}
#endif

#endif
