/* The stand-in host toolkit: the working directory, folder listings and the host's
 * configuration options. Paths are in the host's form ("c:\work\proj\"). */
#ifndef VK_PRO_FILES_H
#define VK_PRO_FILES_H

#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The working directory, always ending with a backslash. */
ProError ProDirectoryCurrentGet(wchar_t* path);
/* A folder that does not exist gives PRO_TK_INVALID_DIR, an empty text PRO_TK_BAD_INPUTS. */
ProError ProDirectoryChange(const wchar_t* path);

#define PRO_FILE_LIST_ALL 0
#define PRO_FILE_LIST_LATEST 3

/* Lists the files of a folder that match one of the ","-separated patterns of
 * filter. files and folders are host arrays of ProPath made by the caller; the host
 * appends full paths. PRO_FILE_LIST_LATEST gives one entry per model file at its
 * highest version; PRO_FILE_LIST_ALL every matching file. Sorted without regard to
 * case. Patterns select files only: folders gets every sub-folder, and may be null
 * (or point at a null list) when the caller wants none. */
ProError ProFilesList(const wchar_t* directory, const wchar_t* filter, int option, ProPath** files,
                      ProPath** folders);

/* The (first) value of an option; PRO_TK_E_NOT_FOUND when it is not set. */
ProError ProConfigoptGet(const wchar_t* option, wchar_t* value /* ProLine */);
/* Every value of an option as a new host array of ProPath the caller frees;
 * PRO_TK_E_NOT_FOUND and no array when the option is not set. */
ProError ProConfigoptArrayGet(const wchar_t* option, ProPath** values);
/* Options with several values (search_path, search_path_file) gain the value, the
 * others take it; an empty value clears the option, an empty name is refused. */
ProError ProConfigoptSet(const wchar_t* option, const wchar_t* value);

#ifdef __cplusplus
}
#endif

#endif
