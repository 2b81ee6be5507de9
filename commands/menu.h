// The add-in's menu `Vostrakel` in the host's menu bar, in one of four variants chosen
// by SHOW_MENU, and the availability rules the host asks before it offers a button.
// initMenue builds the menu once, at start-up; it is never rebuilt, also not when the
// settings are reloaded. A name over its limit is traced and its entry left out, a
// failing host call is reported; either way the build goes on with the next entry.
#ifndef VK_MENU_H
#define VK_MENU_H

#include <string>

#include "ProMenuBar.h"
#include "ProToolkit.h"

void initMenue();
// A sub-menu at the end of the parent menu. The host's result, or -1 when a name has
// more than 31 characters.
int addMenueToMenue(const std::string& newMenu, const std::string& parentMenu, const wchar_t* menuFile);
// Registers the host command named like the button, with its callback and rule, and
// adds its push button at the end of the parent menu; the help key is the name and
// "Hlp". The host's result of adding the button, -1 when a name or the help key has
// more than 31 characters, or the failure of registering the command (then no button).
int addButtonToMenue(const std::string& button, const std::string& parentMenu, uiCmdCmdActFn callback,
                     uiCmdAccessFn rule, const wchar_t* buttonFile);

// ---- Availability rules ---------------------------------------------------------------------
// ACCESS_AVAILABLE (3) or ACCESS_UNAVAILABLE (1); the host's argument is not read.
// They read the settings as they stand when asked.
uiCmdAccessState AccessAlways(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModel(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelGeneric(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelInstance(uiCmdAccessMode mode);
uiCmdAccessState AccessUseAlcFileAndSearchPath(uiCmdAccessMode mode);
uiCmdAccessState AccessUseAlcFileOrIdxFile(uiCmdAccessMode mode);
uiCmdAccessState AccessExistIdxFile(uiCmdAccessMode mode);
uiCmdAccessState AccessModelInSession(uiCmdAccessMode mode);
uiCmdAccessState AccessNoModelInSession(uiCmdAccessMode mode);
uiCmdAccessState AccessUseAlcFile(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelUseAlcFile(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelDeleteParameters(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelSetParameters(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelParameterFile(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelNdfTypes(uiCmdAccessMode mode);
uiCmdAccessState AccessNoModelInSessionCreateNdf(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentDrawingNdf(uiCmdAccessMode mode);
uiCmdAccessState AccessCurrentModelRegenerate(uiCmdAccessMode mode);

#endif
