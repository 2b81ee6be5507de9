// Pick menus, user commands, layer display states, the list of open windows and the
// printout of a solid's external references. Each call stands alone; a cancelled pick,
// a program that does not exist or a layer the host does not know is traced, never fatal.
#ifndef VK_MODELS_MENU_H
#define VK_MODELS_MENU_H

#include <optional>
#include <string>
#include <vector>

#include "ProExtRef.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProToolkit.h"

// ---- Pick menu, user commands ------------------------------------------------------------------------
// A host menu of the entries of items split at separator ("YES;NO"); maxCount 1, 2 or
// -1 (any). The picks joined by separator, in pick order; none when the user cancels,
// picks nothing, the host fails or the title has 32 characters or more. A menu that
// could not be shown whole, or whose picks could not be read, is traced "*** " and is
// work of the run that did not get done (noteFailedWork): the command ends with its
// failure message. A cancel or an empty pick is the user's answer and no failure.
std::optional<std::string> selectMenu(const std::string& title, const std::optional<std::string>& items, int maxCount,
                                      char separator);
// Runs a program file the user configured (no shell) and waits for it; its exit code
// is not looked at. A file that does not exist is only traced.
void callSystemCommand(const std::string& command, const std::optional<std::string>& arguments);

// ---- Layers, windows -----------------------------------------------------------------------------------
// statusText "3" sets the layer to blank; a text that is no number gives 0. The host result.
ProError setDisplayStatusOfLayer(ProMdl model, const std::string& layerName, const std::string& statusText);
// The model's layer items; the count.
int visitLayer(ProMdl model, std::vector<ProLayer>* layerList);
ProError visitLayerActionFunction(ProLayer* layer, ProError status, void* layerList);
// The ids of all open windows; the visit's status.
ProError visitWindows(std::vector<int>* visitedWindows);
ProError visitWindowAction(int windowId, void* visitedWindows);

// ---- External references --------------------------------------------------------------------------------
// Children and parents of a solid for one reference type (100 all external, 101 all).
void printExternReferences(ProSolid solid, int refType);
void printExtRefInfo(const ProExtRefInfo& entry);

#endif
