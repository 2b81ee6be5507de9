// The frame every command runs in: forced settings, the model's folder, the command's
// trace file and closing message, and putting it all back.
#include "actions.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProUI.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsMenu.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Gives a text setting its text back when the scope ends, also by an exception.
class textSettingGuard {
  public:
    explicit textSettingGuard(std::optional<std::string> settingsStruct::*setting)
        : setting_(setting), saved_(settings.*setting) {}
    ~textSettingGuard() {
        settings.*setting_ = std::move(saved_);
    }
    textSettingGuard(const textSettingGuard&) = delete;
    textSettingGuard& operator=(const textSettingGuard&) = delete;

  private:
    std::optional<std::string> settingsStruct::*setting_;
    std::optional<std::string> saved_;
};

// Stores value; only the first change of a setting in a run remembers what it held.
template <typename Value>
void forceSetting(std::vector<std::pair<Value settingsStruct::*, Value>>* saved, Value settingsStruct::*setting,
                  const Value& value) {
    bool remembered = false;
    for (const auto& entry : *saved) {
        remembered = remembered || entry.first == setting;
    }
    if (!remembered) {
        saved->emplace_back(setting, settings.*setting);
    }
    settings.*setting = value;
}

}  // namespace

commandFrame::commandFrame(const char* name)
    : name_(name != nullptr ? name : ""), traceAtStart_(traceEnabled), indentAtStart_(traceIndentWidth) {
    beginRunTally();
}

commandFrame::~commandFrame() {
    // Nothing may leave a destructor; what fails here is traced and the rest still runs.
    try {
        if (traceFileOpen_) {
            // After a failure the trace may be off still from the work it stopped.
            if (failed_) {
                traceOn();
            }
            closeTraceFile(1);
        }
    } catch (...) {
        traceMessage("*** %s: the trace file could not be closed\n", name_);
    }
    try {
        changeBack();
    } catch (...) {
        traceMessage("*** %s: could not change back to the working directory\n", name_);
    }
    try {
        traceFailedAlcWrites();
    } catch (...) {
        traceMessage("*** %s: the failed alc-files could not be counted\n", name_);
    }
    if (failed_) {
        traceEnabled = traceAtStart_;
    }
    for (auto entry = savedNumbers_.rbegin(); entry != savedNumbers_.rend(); ++entry) {
        settings.*(entry->first) = entry->second;
    }
    for (auto entry = savedTexts_.rbegin(); entry != savedTexts_.rend(); ++entry) {
        settings.*(entry->first) = std::move(entry->second);
    }
}

void commandFrame::force(int settingsStruct::*setting, int value) {
    forceSetting(&savedNumbers_, setting, value);
}

void commandFrame::force(std::optional<std::string> settingsStruct::*setting, const std::optional<std::string>& value) {
    forceSetting(&savedTexts_, setting, value);
}

void commandFrame::forceDrawingSearch() {
    // Read before anything is forced: a command that also switches the cache off still
    // searches by reference when the user's setting uses cache files.
    bool useAlcFiles = settings.USE_ALC_FILES >= 0;
    force(&settingsStruct::SEARCH_FOR_DRAWINGS, 1);
    if (useAlcFiles) {
        force(&settingsStruct::SEARCH_DRAWINGS_BY_REFERENCE, 1);
    }
}

void commandFrame::applyGenericRule(ProMdl model) {
    if (isGenericModel(model) == 1 && settings.RETRIEVE_INST_RECURSIVE >= 0) {
        force(&settingsStruct::RETRIEVE_SIMP_REP, -1);
    }
}

void commandFrame::changeToModelFolder(ProMdl model) {
    if (!leftDirectory_) {
        leftDirectory_.emplace();
    }
    std::optional<std::string> folder;
    {
        // A folder the host could not give leaves the command's files where they do not
        // belong: the run is no success.
        hostFailureWatch asked;
        folder = getModelPath(model);
        if (asked.count() > 0) {
            noteFailedWork();
        }
    }
    // A model without a folder, or one that cannot be entered, is worked on where the
    // command is. The command's files belong in the model's folder, also when the way
    // back could not be had (changeBack says so then).
    if (isEmptyString(folder) != 1) {
        (void)leftDirectory_->enterWithoutWayBack(folder);
    }
}

void commandFrame::changeBack() {
    if (leftDirectory_) {
        leftDirectory_->leave();
        leftDirectory_.reset();
    }
}

void commandFrame::openTraceFile() {
    openActionTraceFile(name_);
    traceFileOpen_ = true;
}

void commandFrame::closeTraceFile(int show) {
    traceFileOpen_ = false;
    // Said in the file the user is shown.
    traceFailedAlcWrites();
    closeActionTraceFile(name_, show);
}

void commandFrame::showClosingMessage() {
    if (runFailed()) {
        ProError result = ProMessageDisplay(messageFileName, "USER action failed: %0s", name_);
        printProError(name_, "ProMessageDisplay: USER action failed", result);
        return;
    }
    ProError result = ProMessageDisplay(messageFileName, "USER successfully run action: %0s", name_);
    printProError(name_, "ProMessageDisplay: USER successfully run action", result);
}

void commandFrame::endByFailure(const char* what) {
    failed_ = true;
    traceOn();
    // The work stopped wherever it was indented: the run's own lines, and every later
    // command's, stand where the run began.
    traceIndentWidth = indentAtStart_;
    traceMessage("*** %s: %s\n", name_, what != nullptr ? what : "");
}

void commandFrame::traceFailedAlcWrites() {
    int failedWrites = failedAlcWritesOfRun();
    if (failedWrites > alcWritesTraced_) {
        alcWritesTraced_ = failedWrites;
        forcedTraceBlock shown;
        traceMessage("*** %i alc-files could not be written\n", failedWrites);
    }
}

bool commandFrame::runStepWithPicks(const std::optional<std::string>& items, int maxCount,
                                    std::optional<std::string> settingsStruct::*setting,
                                    const std::function<void()>& step) {
    std::optional<std::string> picks = selectMenu(name_, items, maxCount, ';');
    if (!picks) {
        return false;
    }
    textSettingGuard guard(setting);
    settings.*setting = std::move(picks);
    step();
    return true;
}

int runCommand(const char* name, const std::function<void(commandFrame&)>& body) {
    // The frame outlives the handler, so that the failure line still reaches the
    // command's trace file before the frame closes it.
    commandFrame frame(name);
    try {
        body(frame);
    } catch (const std::exception& error) {
        frame.endByFailure(error.what());
    } catch (...) {
        frame.endByFailure("unexpected failure");
    }
    return 0;
}

void runTracedWork(commandFrame& frame, bool alwaysShow, const std::function<void()>& work) {
    frame.openTraceFile();
    work();
    frame.closeTraceFile(alwaysShow ? 1 : settings.SHOW_TRACEFILE);
    frame.showClosingMessage();
}
