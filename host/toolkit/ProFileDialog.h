/* The stand-in host toolkit: the file-open and folder-choice dialogs. Both answer at
 * once from the user's scripted answers and are journaled with their title, filter and
 * default folder. A user who cancels (also an empty answer queue) gives
 * PRO_TK_USER_ABORT; a scripted answer the dialog could not have given (no such file or
 * folder, a file its filter hides, an answer of another kind) is reported as a fault
 * and gives PRO_TK_BAD_INPUTS. */
#ifndef VK_PRO_FILE_DIALOG_H
#define VK_PRO_FILE_DIALOG_H

#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Lets the user choose an existing file. filter: ","-separated patterns ("*.prt,*.asm"),
 * matched as a folder listing matches them (a versioned "a.prt.3" shows under "*.prt"),
 * or null for every file. The shortcut lists and default_name are not used. A relative
 * answer starts at default_path, or at the working directory when there is none.
 * *chosen (a ProPath) receives the file's full path with its stored name, version
 * included. */
ProError ProFileOpen(const wchar_t* title, const wchar_t* filter, ProPath* shortcut_paths, ProLine* shortcut_names,
                     const wchar_t* default_path, const wchar_t* default_name, wchar_t* chosen);

/* Lets the user choose an existing folder; *chosen (a ProPath) receives its full path
 * with a closing backslash. The shortcut lists are not used; default_path as above. */
ProError ProDirectoryChoose(const wchar_t* title, ProPath* shortcut_paths, ProLine* shortcut_names,
                            const wchar_t* default_path, wchar_t* chosen);

#ifdef __cplusplus
}
#endif

#endif
