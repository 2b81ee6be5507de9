/* The stand-in host toolkit: importing parts written by another system. The stand-in
 * knows one import type, 21, which reads its own foreign part files
 * (docs/model-files.md). */
#ifndef VK_PRO_INTF_IMPORT_H
#define VK_PRO_INTF_IMPORT_H

#include "ProMdl.h"
#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VK_INTF_IMPORT_FOREIGN_PART 21

/* The kind of model a file would import as: PRO_PART for a foreign part file.
 * PRO_TK_E_NOT_FOUND for a file of any other kind (a model file of the host's own
 * among them), PRO_TK_CANT_OPEN for one that cannot be read, PRO_TK_INVALID_FILE (and a
 * line on standard error) for a foreign part file with a fault, PRO_TK_BAD_INPUTS for
 * another import type. A relative path starts at the working directory. */
ProError ProIntfimportSourceTypeGet(const wchar_t* file, int import_type, ProMdlType* model_type);

/* Imports a file as a new model named new_name (upper-cased as the host names models):
 * it is in session, modified and unsaved, and has no folder until its first save, which
 * goes into the working directory. The two option arguments are not used. Refused: a
 * name in session already for that type (PRO_TK_E_FOUND), a name that is empty, longer
 * than 31 characters or holds < > . \ / : or a blank (PRO_TK_INVALID_NAME), a model
 * type the file does not import as (PRO_TK_BAD_INPUTS); the file's own faults as for
 * ProIntfimportSourceTypeGet. */
ProError ProIntfimportModelCreate(const wchar_t* file, int import_type, ProMdlType model_type, const wchar_t* new_name,
                                  const void* unused1, const void* unused2, ProMdl* model);

#ifdef __cplusplus
}
#endif

#endif
