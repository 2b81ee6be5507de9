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

/* The older family-table interface over the same tables, by the generic: counts, or
 * a negative number for a model that is not in session; the others answer 1 for
 * success and 0 otherwise. Column kinds: 1 a user parameter, 3 a feature (its cells
 * "Y" kept, "N" suppressed, or for a component the model that replaces it). Texts are
 * written into the caller's buffers of the sizes below, terminator included. */
#define PROTDO_INSTANCE_NAME_SIZE 38
#define PROTDO_COLUMN_NAME_SIZE 32
#define PROTDO_FIELD_SIZE 81
int protdo_num_instances(ProMdl generic);
int protdo_num_columns(ProMdl generic);
int protdo_instance_name(ProMdl generic, int index, char* name);
int protdo_get_column_info(ProMdl generic, int index, int* kind, char* name);
/* The cell of the row named instance as text: "*" for a default cell, numbers as
 * "%d" and "%lf" (a double too long for the field as "%g"), booleans 0 or 1. */
int protdo_read_field(ProMdl generic, const char* instance, int column, char* text);

#ifdef __cplusplus
}
#endif

#endif
