// The session toggles, the settings reload from a chosen settings file and the
// information command. Unlike every other command they change settings for good: a
// toggled value lasts until the next reload or unload, and a reload undoes every toggle.
#include "actions.h"

#include <optional>
#include <string>

#include "ProFileDialog.h"
#include "ProToolkit.h"
#include "driver.h"
#include "hostText.h"
#include "modelsMenu.h"
#include "notify.h"
#include "settings.h"
#include "startup.h"
#include "trace.h"
#include "util.h"

namespace {

// The question of a toggle: "USE_ALC_FILES=YES". It is the pick menu's title, which
// holds at most 31 characters; the longest question has 27.
std::string questionOf(const char* key, int value) {
    return std::string(key) + "=" + (value > 0 ? "YES" : "NO");
}

// The setting takes the user's answer to its question: YES, or NO for anything else.
int toggle(const char* command, const char* key, int settingsStruct::*setting) {
    return runCommand(command,
                      [&](commandFrame&) { settings.*setting = SetTmpSettings(questionOf(key, settings.*setting)); });
}

// The built-in defaults with fileName as the settings file found, then the host
// configuration and the notification handlers as the fresh settings say.
void reloadSettings(const std::string& fileName) {
    initSettings(fileName);
    if (afterInitSettingsHook != nullptr) {
        afterInitSettingsHook();
    }
    doReadConfigPro();
    doSetConfigProOptions();
    setOrUnsetNotifications();
}

}  // namespace

int SetTmpSettings(const std::string& question) {
    // Every toggle writes this one trace file, not one of its own name.
    commandFrame frame("SetTmpSettings");
    frame.openTraceFile();
    traceStepHeading("setting: <%s>\n", question.c_str());
    std::optional<std::string> choice = selectMenu(question, "YES;NO", 1, ';');
    int answer = choice && isYes(choice) == 1 ? 1 : -1;
    traceMessage("setting now: %s\n", answer == 1 ? "YES" : "NO");
    frame.closeTraceFile(settings.SHOW_TRACEFILE);
    return answer;
}

int toggleFullTrace() {
    return runCommand("toggleFullTrace", [](commandFrame&) {
        settings.SET_FULL_TRACE = SetTmpSettings(questionOf("SET_FULL_TRACE", settings.SET_FULL_TRACE));
        if (settings.SET_FULL_TRACE == 1) {
            setFullTrace();
        } else {
            resetFullTrace();
        }
    });
}

int toggleUseAlcFiles() {
    return toggle("toggleUseAlcFiles", "USE_ALC_FILES", &settingsStruct::USE_ALC_FILES);
}

int toggleRetrieveDependencies() {
    return toggle("toggleRetrieveDependencies", "RETRIEVE_DEPENDENCIES", &settingsStruct::RETRIEVE_DEPENDENCIES);
}

int toggleRetrieveInstancesRecursive() {
    return toggle("toggleRetrieveInstancesRecursive", "RETRIEVE_INST_RECURSIVE",
                  &settingsStruct::RETRIEVE_INST_RECURSIVE);
}

int toggleRetrieveSuppressed() {
    return toggle("toggleRetrieveSuppressed", "RETRIEVE_SUPPRESSED", &settingsStruct::RETRIEVE_SUPPRESSED);
}

int toggleRetrieveSimpRep() {
    return toggle("toggleRetrieveSimpRep", "RETRIEVE_SIMP_REP", &settingsStruct::RETRIEVE_SIMP_REP);
}

int toggleSearchForDrawings() {
    return toggle("toggleSearchForDrawings", "SEARCH_FOR_DRAWINGS", &settingsStruct::SEARCH_FOR_DRAWINGS);
}

int LoadSettingsFile() {
    const char* name = "LoadSettingsFile";
    return runCommand(name, [&](commandFrame& frame) {
        ProPath defaultFolder = {};
        // A folder too long for the dialog is traced; the dialog then starts where the host likes.
        bool haveFolder = toWide(defaultFolder, PRO_PATH_SIZE, execDirectory, name, "default folder");
        ProPath chosen = {};
        ProError result = ProFileOpen(L"Open settings file", nullptr, nullptr, nullptr,
                                      haveFolder ? defaultFolder : nullptr, nullptr, chosen);
        if (result == PRO_TK_NO_ERROR) {
            frame.openTraceFile();
            reloadSettings(fromWide(chosen));
            frame.closeTraceFile(1);
        } else if (result != PRO_TK_USER_ABORT) {
            printProError(name, "ProFileOpen", result);
        }
        frame.showClosingMessage();
    });
}

int Info() {
    return runCommand("Info", [](commandFrame& frame) {
        frame.openTraceFile();
        printProgramInfo();
        reloadSettings(getSettingsFileName(execDirectory));
        frame.closeTraceFile(1);
    });
}
