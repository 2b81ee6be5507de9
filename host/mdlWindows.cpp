// Windows: the current and active window, windows made for a model, the display of a
// model, refresh and the window visit. The session starts without a window.
#include <cstdint>

#include "ProMdl.h"
#include "ProNotify.h"
#include "ProWindows.h"
#include "mdlState.h"
#include "standin.h"

namespace standin::mdl {

// Keeps the session's windows in one list where an id is the position plus one, so window 3 sits
// at index 2. The toolkit functions that take a window id check it through windowOf, which turns
// down zero, negative, too large and closed ids alike. Windows refer to their model by serial, and
// the handles given out are made from that number. The pointer windowOf returns lies inside the
// list, so it must not be kept across a call that may add a window.
Window* windowOf(int id) {
    auto& windows = state().windows;
    if (id <= 0 || static_cast<size_t>(id) > windows.size() || !windows[id - 1].open) {
        return nullptr;
    }
    return &windows[id - 1];
}

// Appends, so ids already given out keep their windows. The current and active windows stay as
// they are; ProMdlDisplay sets them itself.
int newWindow(unsigned model) {
    auto& windows = state().windows;
    Window window;
    window.id = static_cast<int>(windows.size() + 1);
    window.model = model;
    windows.push_back(window);
    return window.id;
}

// Goes through the list in id order, so of two windows showing the model the lower id wins; a
// closed window is passed over even if it still holds the serial.
int windowShowing(unsigned model) {
    for (const Window& window : state().windows) {
        if (window.open && window.model == model) {
            return window.id;
        }
    }
    return 0;
}

}  // namespace standin::mdl

using namespace standin;
using namespace standin::mdl;

extern "C" {

VK_TOOLKIT_FUNCTION(ProMdlDisplay, (model), ProMdl model) {
    Model* found = modelOf(model);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // A model already on show stays where it is: no event is fired, and the current window does
    // not change even when it is a different one.
    if (windowShowing(found->id) != 0) {
        return PRO_TK_NO_ERROR;
    }
    int current = state().current;
    if (Window* window = windowOf(current)) {
        if (window->model != 0) {
            // The window still shows its old model while the handler runs.
            fireWindowEvent(PRO_WINDOW_VACATE_PRE, current);
        }
        // Looked up again because the handler may have closed the window or added one, which can
        // move the list and leave the first pointer dangling. If the window is gone, a new one is
        // made below.
        if (Window* still = windowOf(current)) {
            still->model = found->id;
            return PRO_TK_NO_ERROR;
        }
    }
    int id = newWindow(found->id);
    state().current = id;
    state().active = id;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMdlWindowGet, (model, window), ProMdl model, int* window) {
    Model* found = modelOf(model);
    if (found == nullptr || window == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    int id = windowShowing(found->id);
    if (id == 0) {
        return PRO_TK_E_NOT_FOUND;
    }
    *window = id;
    return PRO_TK_NO_ERROR;
}

// Makes a further window even when the model already has one.
VK_TOOLKIT_FUNCTION(ProObjectwindowCreate, (name, type, window), const wchar_t* name, ProType type, int* window) {
    if (name == nullptr || window == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string text = narrowText(name);
    Model* found = lookupModel(text, type);
    // The add-in names manufacturing models as assemblies.
    if (found == nullptr && type == PRO_ASSEMBLY) {
        found = lookupModel(text, PRO_MFG);
    }
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    *window = newWindow(found->id);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProWindowCurrentGet, (window), int* window) {
    if (window == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Covers both a session with no current window yet (0) and a current window that has been
    // closed.
    if (windowOf(state().current) == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    *window = state().current;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProWindowCurrentSet, (window), int window) {
    if (windowOf(window) == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    state().current = window;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProWindowActivate, (window), int window) {
    if (windowOf(window) == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    state().active = window;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProWindowRefresh, (window), int window) {
    Window* found = windowOf(window);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    ++found->refreshes;
    return PRO_TK_NO_ERROR;
}

// An empty window is a success with a null handle.
VK_TOOLKIT_FUNCTION(ProWindowMdlGet, (window, model), int window, ProMdl* model) {
    Window* found = windowOf(window);
    if (found == nullptr || model == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *model = found->model == 0 ? nullptr : reinterpret_cast<ProMdl>(static_cast<uintptr_t>(found->model));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProWindowsVisit, (action, app_data), ProWindowVisitAction action, void* app_data) {
    if (action == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The ids are copied first, so an action can open windows without upsetting the loop; those
    // new windows are not part of this visit.
    std::vector<int> open;
    for (const Window& window : state().windows) {
        if (window.open) {
            open.push_back(window.id);
        }
    }
    if (open.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    for (int id : open) {
        ProError answer = action(id, app_data);
        if (answer != PRO_TK_NO_ERROR) {
            return answer;
        }
    }
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
