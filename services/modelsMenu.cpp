// Pick menus, user commands, layer display states, the list of open windows and the
// printout of a solid's external references.
#include "modelsMenu.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>

#include "ProExtRef.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProUI.h"
#include "ProWindows.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "nameTables.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Wraps the host's pick menus, layers, window list and external references, and runs programs the
// user configured. The groups do not depend on one another and keep no data between calls; what
// they share is the trace indentation, which a function that raises it must lower again, and the
// debug setting that gates the menu's trace. The visit functions follow one pattern: a callback
// appends to a vector passed as an untyped pointer, so the vector handed to the visit must have
// exactly the type the callback casts to.
#define VK_DASH_LINE "--------------------------------------------------------------------\n"

// The host kills itself on a menu title of this many characters or more.
const int menuTitleLimit = 32;

// Settings of this kind count as on from 0 upwards and as off when negative.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// Gives "" for an unset text, so that %s gets a valid pointer; the result must not outlive the
// argument.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// Appends one entry, as wide text of any length (pick-list entries have no field of
// their own). False, reported, when the host could not take it.
bool appendEntry(wchar_t*** strings, const std::string& entry, const char* caller) {
    std::vector<wchar_t> wide(entry.size() + 1, L'\0');
    if (!toWide(wide.data(), static_cast<int>(wide.size()), entry, caller, "menu entry")) {
        return false;
    }
    wchar_t* text = wide.data();
    ProError result = ProWstringArrayObjectAdd(strings, 1, &text);
    printProError(caller, "ProWstringArrayObjectAdd", result);
    return result == PRO_TK_NO_ERROR;
}

// None when the host could not convert it (reported).
std::optional<std::string> narrowCopy(const wchar_t* text, const char* caller) {
    if (text == nullptr) {
        return std::string();
    }
    return fromWideChecked(text, static_cast<int>(std::wcslen(text)) + 1, caller);
}

}  // namespace

// ---- Pick menu -------------------------------------------------------------------------------------------

std::optional<std::string> selectMenu(const std::string& title, const std::optional<std::string>& items, int maxCount,
                                      char separator) {
    const char* ownName = "selectMenu";
    if (debugOn()) {
        traceMessage("\n");
        traceMessage(VK_DASH_LINE);
        traceMessage("%s (<%s>, <%s>) -> in\n", ownName, title.c_str(), textOf(items));
        traceMessage(VK_DASH_LINE);
        traceMessage("\n");
    }
    // A menu that could not be shown, or whose picks could not be read, is no answer of
    // the user's: the command that asked did not do its work, and ends as a failure. A
    // cancel is the user's answer.
    if (title.size() >= static_cast<size_t>(menuTitleLimit)) {
        traceMessage("*** selectMenuTitle <%s> is longer than <%i> characters. ProE will get killed ...\n",
                     title.c_str(), menuTitleLimit);
        noteFailedWork();
        return std::nullopt;
    }

    std::optional<std::string> picks;
    int pickCount = 0;
    wchar_t** strings = nullptr;
    ProError result = ProArrayAlloc(0, sizeof(wchar_t*), 1, reinterpret_cast<ProArray*>(&strings));
    printProError(ownName, "ProArrayAlloc: wStrings", result);
    bool failed = result != PRO_TK_NO_ERROR;
    if (!failed) {
        // A list that lacks an entry, or shows one empty, is not the list asked about:
        // it is not shown.
        nextToken tokens(items, separator);
        for (std::optional<std::string> entry = tokens.next(); entry && !failed; entry = tokens.next()) {
            failed = !appendEntry(&strings, *entry, ownName);
        }
        if (!failed) {
            // The host takes the empty string as the end of the list.
            wchar_t terminator[1] = {L'\0'};
            wchar_t* end = terminator;
            result = ProWstringArrayObjectAdd(&strings, 1, &end);
            printProError(ownName, "ProWstringArrayObjectAdd", result);
            failed = result != PRO_TK_NO_ERROR;
        }

        wchar_t** picked = nullptr;
        int count = 0;
        if (!failed) {
            ProName wideTitle;
            toWideCut(wideTitle, PRO_NAME_SIZE, title);
            result = ProMenuStringsSelect(wideTitle, strings, maxCount, nullptr, &picked, &count);
            if (result == PRO_TK_USER_ABORT) {
                if (debugOn()) {
                    traceMessage("%s: user abort\n", ownName);
                }
            } else if (result == PRO_TK_NO_ERROR) {
                if (debugOn()) {
                    traceMessage("user selected <%i> items ...\n", count);
                }
            } else {
                printProError(ownName, "ProMenuStringsSelect", result);
                failed = true;
            }
        }

        if (!failed && result == PRO_TK_NO_ERROR && count > 0 && picked != nullptr) {
            if (debugOn()) {
                traceMessage("selected:\n");
            }
            std::string joined;
            for (int i = 0; i < count; ++i) {
                std::optional<std::string> pick = narrowCopy(picked[i], ownName);
                if (!pick) {
                    // A pick read as empty would pass for another entry: none is taken.
                    failed = true;
                    break;
                }
                if (debugOn()) {
                    traceMessage("%i: <%s>\n", i, pick->c_str());
                }
                joined += *pick;
                if (i < count - 1) {
                    joined += separator;
                }
            }
            if (!failed) {
                picks = joined;
                pickCount = count;
            }
        }
        printProError(ownName, "ProWstringArrayFree", ProWstringArrayFree(strings));
    }
    if (failed) {
        noteFailedWork();
    }

    if (debugOn()) {
        traceMessage("%s (<%s>) -> out: <%i>\n", ownName, title.c_str(), pickCount);
        traceMessage(VK_DASH_LINE);
        traceMessage("\n");
    }
    return picks;
}

// ---- User commands -------------------------------------------------------------------------------------------

void callSystemCommand(const std::string& command, const std::optional<std::string>& arguments) {
    const char* ownName = "callSystemCommand";
    traceMessage("\n");
    traceMessage(VK_DASH_LINE);
    traceMessage("start systemCommand <%s>\n", command.c_str());
    traceMessage(VK_DASH_LINE);
    traceMessage("\n");

    if (!platform::exists(command)) {
        traceMessage("systemCommand <%s> not exist ...\n", command.c_str());
    } else {
        printProError(ownName, "ProMessageDisplay",
                      ProMessageDisplay(messageFileName, "USER start systemCommand: %0s", command.c_str()));
        // The program file runs as it is, never through a shell: its path and the
        // arguments text reach it unchanged.
        std::vector<std::string> argumentList;
        if (arguments) {
            std::string line = command + " " + *arguments;
            traceMessage("start systemCommand: <%s>\n", line.c_str());
            argumentList.push_back(*arguments);
        } else {
            traceMessage("start systemCommand: <%s>\n", command.c_str());
        }
        platform::RunResult run = platform::runProgram(command, argumentList);
        if (!run.started) {
            traceMessage("*** systemCommand <%s> could not be started: %s\n", command.c_str(), run.error.c_str());
        }
        // The program may have written, renamed or removed model files.
        forgetHeldFileVersions();
        traceMessage("end systemCommand: <%s>\n", command.c_str());
        printProError(ownName, "ProMessageDisplay",
                      ProMessageDisplay(messageFileName, "USER end systemCommand: %0s", command.c_str()));
    }

    traceMessage("\n");
    traceMessage(VK_DASH_LINE);
    traceMessage("\n");
}

// ---- Layers --------------------------------------------------------------------------------------------

ProError setDisplayStatusOfLayer(ProMdl model, const std::string& layerName, const std::string& statusText) {
    const char* ownName = "setDisplayStatusOfLayer";
    // Text that is no number gives 0. That is traced, and the 0 is still handed to the host, whose
    // status then is the answer.
    int status = textToInt(statusText);
    if (status == 0) {
        traceMessage("*** error on convert value <%s> in function %s\n", statusText.c_str(), ownName);
    }
    traceIndent();
    traceMessage("%s (layerName: <%s>, displayStatus <%s>) -> in\n", ownName, layerName.c_str(),
                 getLayerDisplayStatusName(status));
    // The answer when the name does not fit the layer record; the host is not called in that case.
    ProError result = PRO_TK_LINE_TOO_LONG;
    ProLayerItemR19 layer = {};
    layer.owner = model;
    if (toWide(layer.layer_name, PRO_NAME_SIZE, layerName, ownName, "layer name")) {
        result = ProLayerDisplaystatusSetR19(&layer, status);
        printProError(ownName, "ProLayerDisplaystatusSetR19", result);
    }
    traceMessage("%s (layerName: <%s>, displayStatus <%s>) -> out: %i\n", ownName, layerName.c_str(),
                 getLayerDisplayStatusName(status), result);
    traceOutdent();
    return result;
}

// Called by the host once for a visited layer. The item is copied into the vector, since the
// pointer is the host's. Returning no error lets the visit go on; another value would end it.
ProError visitLayerActionFunction(ProLayer* layer, ProError status, void* layerList) {
    (void)status;
    if (layer != nullptr && layerList != nullptr) {
        static_cast<std::vector<ProLayer>*>(layerList)->push_back(*layer);
    }
    return PRO_TK_NO_ERROR;
}

// Collects into a local vector and hands it over at the end, so the caller's old entries are
// replaced and not added to. With a null layerList just the count is wanted.
int visitLayer(ProMdl model, std::vector<ProLayer>* layerList) {
    const char* ownName = "visitLayer";
    std::optional<std::string> name = getModelName(model);
    traceMessage("%s (%s) -> in\n", ownName, textOf(name));
    traceIndent();
    std::vector<ProLayer> layers;
    // A model without layers answers "not found"; the count says it.
    (void)ProMdlLayerVisit(model, visitLayerActionFunction, nullptr, &layers);
    // Counted before the vector is moved away; afterwards its size could not be relied on.
    int count = static_cast<int>(layers.size());
    traceOutdent();
    traceMessage("%s (%s) -> out: %i\n", ownName, textOf(name), count);
    if (layerList != nullptr) {
        *layerList = std::move(layers);
    }
    return count;
}

// ---- Windows --------------------------------------------------------------------------------------------

ProError visitWindowAction(int windowId, void* visitedWindows) {
    // Same contract as the layer callback, with int elements: the untyped pointer must be a
    // std::vector<int>.
    if (visitedWindows != nullptr) {
        static_cast<std::vector<int>*>(visitedWindows)->push_back(windowId);
    }
    return PRO_TK_NO_ERROR;
}

// The caller's list is replaced even when the visit fails, then with the ids gathered up to that
// point; the status tells the two cases apart.
ProError visitWindows(std::vector<int>* visitedWindows) {
    std::vector<int> windows;
    ProError result = ProWindowsVisit(visitWindowAction, &windows);
    if (visitedWindows != nullptr) {
        *visitedWindows = std::move(windows);
    }
    return result;
}

// ---- External references -----------------------------------------------------------------------------

namespace {

using externQuery = ProError (*)(ProSolid, int, ProExtRefInfo**, int*);

// Serves children and parents alike: query is the host function to ask, what names the relation in
// an error report, and freeLabel names the release call.
void printExternList(ProSolid solid, int refType, externQuery query, const char* what, const char* freeLabel) {
    ProExtRefInfo* infos = nullptr;
    int count = 0;
    ProError result = query(solid, refType, &infos, &count);
    if (result != PRO_TK_NO_ERROR) {
        printExtRefError(result, what);
    } else {
        for (int i = 0; i < count && infos != nullptr; ++i) {
            traceMessage("ref <%i> of <%i>:\n", i + 1, count);
            traceIndent();
            printExtRefInfo(infos[i]);
            traceOutdent();
        }
    }
    // Stands outside the success branch, so an array that came with a failing status is freed too.
    if (infos != nullptr) {
        printProError("printExternReferences", freeLabel, ProExtRefInfoFree(&infos));
    }
}

}  // namespace

void printExternReferences(ProSolid solid, int refType) {
    const char* ownName = "printExternReferences";
    std::optional<std::string> name = getModelName(solid);
    traceMessage("%s (modelName: <%s>) -> in\n", ownName, textOf(name));
    traceIndent();

    traceMessage("check config.pro entry dm_hide_model_dummy_deps:\n");
    traceIndent();
    std::vector<std::string> values;
    getConfigProOptions("dm_hide_model_dummy_deps", &values);
    traceOutdent();

    traceMessage("search for extern ref Type:\n");
    traceIndent();
    printExtRefType(refType);
    traceOutdent();

    traceMessage("children:\n");
    traceIndent();
    // Children and parents are asked separately, and a failure of the first query does not keep
    // the second from running.
    printExternList(solid, refType, ProSolidExternChildrenGet, "child", "ProExtRefInfoFree (rChildInfos)");
    traceOutdent();

    traceMessage("parents:\n");
    traceIndent();
    printExternList(solid, refType, ProSolidExternParentsGet, "parent", "ProExtRefInfoFree");
    traceOutdent();

    traceOutdent();
    traceMessage("%s (modelName: <%s>) -> out\n", ownName, textOf(name));
}

void printExtRefInfo(const ProExtRefInfo& entry) {
    traceMessage("ExtRefType:\n");
    traceIndent();
    printExtRefType(entry.type);
    traceOutdent();
    // An entry without references ends after its type, as reading element 0 would go past the
    // array.
    if (entry.n_refs <= 0 || entry.ext_refs == nullptr) {
        return;
    }
    // Only the entry's first reference is shown.
    ProExtRef reference = entry.ext_refs[0];

    traceMessage("ExtRefMdl:\n");
    traceIndent();
    ProMdl model = nullptr;
    // The handle is checked as well as the status, because a reference may have no model to show.
    if (ProExtRefMdlGet(reference, &model) == PRO_TK_NO_ERROR && model != nullptr) {
        traceMessage("refModelName: <%s>\n", textOf(getModelName(model)));
    } else {
        traceMessage("could not get any extRefMdl ...\n");
    }
    traceOutdent();

    int state = -1;
    ProError result = ProExtRefStateGet(reference, &state);
    printProError("printExtRefInfo", "ProExtRefStateGet", result);
    traceMessage("ExtRefState:\n");
    traceIndent();
    // When the host fails, -1 is printed in place of whatever the call may have left in state.
    printExtRefState(result == PRO_TK_NO_ERROR ? state : -1);
    traceOutdent();
}
