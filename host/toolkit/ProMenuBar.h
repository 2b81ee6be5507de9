/* The stand-in host toolkit: the menu bar and its command registry. An application
 * registers a command (a callback and an availability rule) under a name, then adds
 * push buttons bound to it to menus of the bar. The host asks a button's rule whenever
 * it offers the button (the stand-in: when the menu is shown or a test asks, never
 * while a command runs) and calls the command when the user presses it.
 * Labels are looked up in the application's menu and button files, under the text
 * folder as the message files are; names are at most 31 characters. */
#ifndef VK_PRO_MENU_BAR_H
#define VK_PRO_MENU_BAR_H

#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a rule answers. */
typedef int uiCmdAccessState;
#define ACCESS_UNAVAILABLE 1
#define ACCESS_AVAILABLE 3

typedef int uiCmdCmdId;      /* a registered command, numbered from 1 in the order registered */
typedef int uiCmdAccessMode; /* handed to every rule; the stand-in passes 0 */
typedef int uiCmdPriority;

/* A command; the host reads nothing of what it answers. */
typedef int (*uiCmdCmdActFn)(void);
/* An availability rule: ACCESS_AVAILABLE or ACCESS_UNAVAILABLE. */
typedef uiCmdAccessState (*uiCmdAccessFn)(uiCmdAccessMode mode);

/* A menu of the bar, next to the bar's menu `neighbour` (after it when add_after is
 * true), or at the end (start) without a neighbour. The label is the key of its text
 * in menu_file. Missing neighbour: PRO_TK_E_NOT_FOUND; a name the bar already holds:
 * PRO_TK_E_FOUND. */
ProError ProMenubarMenuAdd(const char* name, const char* label, const char* neighbour, ProBoolean add_after,
                           const wchar_t* menu_file);
/* A sub-menu of the menu `parent`, placed as above among the parent's entries.
 * Missing parent or neighbour: PRO_TK_E_NOT_FOUND; a name taken: PRO_TK_E_FOUND. */
ProError ProMenubarmenuMenuAdd(const char* parent, const char* name, const char* label, const char* neighbour,
                               ProBoolean add_after, const wchar_t* menu_file);
/* Registers a command under a name; *command is its id. The two flags are kept, not
 * read. A name registered before: PRO_TK_E_FOUND; no name or callback:
 * PRO_TK_BAD_INPUTS. A null rule makes the command always available. */
ProError ProCmdActionAdd(const char* name, uiCmdCmdActFn callback, uiCmdPriority priority, uiCmdAccessFn rule,
                         ProBoolean flag_one, ProBoolean flag_two, uiCmdCmdId* command);
/* A push button bound to a registered command, placed as above in the menu `parent`;
 * its label and help text are the keys `label` and `help` of button_file. Unknown
 * parent, neighbour or command: PRO_TK_E_NOT_FOUND; a name taken: PRO_TK_E_FOUND. */
ProError ProMenubarmenuPushbuttonAdd(const char* parent, const char* name, const char* label, const char* help,
                                     const char* neighbour, ProBoolean add_after, uiCmdCmdId command,
                                     const wchar_t* button_file);

#ifdef __cplusplus
}
#endif

#endif
