// The trace's faces in the host: the command's trace file opened and closed, and shown
// in the host's information window or file editor, and the one-button message dialogs.
// Above the trace lines and the host texts, which these need to speak to the host.
#include "trace.h"

#include <string>
#include <vector>

#include "ProUI.h"
#include "failures.h"
#include "hostText.h"
#include "platform.h"
#include "settings.h"

namespace {

const int dialogTextSize = 1024;

// The button list crosses into the host, so it is a host array; freed on every path.
struct buttonArray {
    ProArray array = nullptr;
    ~buttonArray() {
        if (array != nullptr) {
            ProError result = ProArrayFree(&array);
            printProError("proMessageOneButton", "ProArrayFree: buttonList", result);
        }
    }
};

}  // namespace

void openActionTraceFile(const char* name) {
    // Commands do not nest; a file left open by a command that never closed it is
    // closed here rather than leaked.
    dropActionTraceFile();
    std::string path = getTracePath(std::string(name != nullptr ? name : "") + "." + "txt");
    actionTraceFile = platform::openFile(path, "w");
    if (actionTraceFile == nullptr) {
        messageDialogError("Vostrakel", "could not open tracefile");
        return;
    }
    actionTraceFileDescriptor = fileno(actionTraceFile);
}

void closeActionTraceFile(const char* name, int show) {
    const char* commandName = name != nullptr ? name : "";
    traceMessage("\n");
    traceMessage("----------- end %s -----------\n", commandName);
    dropActionTraceFile();
    std::string path = getTracePath(std::string(commandName) + "." + "txt");
    if (show >= 0) {
        showProeTextWindow(path);
    }
}

void showProeTextWindow(const std::string& path) {
    const char* ownName = "showProeTextWindow";
    ProPath widePath;
    if (!toWide(widePath, PRO_PATH_SIZE, path, ownName, "path")) {
        return;
    }
    if (settings.SHOW_TRACEFILE_IN_EDITOR < 0) {
        ProInfoWindowSize size = {1000, 120};
        ProError result = ProInfoWindowDisplay(widePath, nullptr, &size);
        printProError(ownName, "ProInfoWindowDisplay", result);
    } else {
        ProError result = ProFileEdit(widePath);
        if (result != PRO_TK_NO_CHANGE) {
            printProError(ownName, "ProFileEdit", result);
        }
    }
}

void messageDialogError(const char* title, const char* text) {
    proMessageOneButton(PRO_UI_MESSAGE_ERROR, title, text, PRO_UI_MESSAGE_OK);
}

void messageDialogNote(const char* title, const char* text) {
    proMessageOneButton(PRO_UI_MESSAGE_INFO, title, text, PRO_UI_MESSAGE_OK);
}

int proMessageOneButton(int type, const char* title, const char* text, int button) {
    const char* ownName = "proMessageOneButton";
    ProUIMessageButton pressed = button;
    onlyShownCalls dialog;

    buttonArray buttons;
    ProError result = ProArrayAlloc(1, sizeof(ProUIMessageButton), 1, &buttons.array);
    printProError(ownName, "ProArrayAlloc: buttonList", result);
    if (result != PRO_TK_NO_ERROR || buttons.array == nullptr) {
        buttons.array = nullptr;
        return pressed;
    }
    ProUIMessageButton* buttonList = static_cast<ProUIMessageButton*>(buttons.array);
    buttonList[0] = button;

    // Shown texts only: a text too long for the dialog is cut, not refused.
    std::vector<wchar_t> wideTitle(dialogTextSize, L'\0');
    std::vector<wchar_t> wideText(dialogTextSize, L'\0');
    toWideCut(wideTitle.data(), dialogTextSize, title != nullptr ? title : "");
    toWideCut(wideText.data(), dialogTextSize, text != nullptr ? text : "");

    result = ProUIMessageDialogDisplay(type, wideTitle.data(), wideText.data(), buttonList, button, &pressed);
    printProError(ownName, "ProUIMessageDialogDisplay", result);
    if (result != PRO_TK_NO_ERROR) {
        pressed = button;
    }
    return pressed;
}
