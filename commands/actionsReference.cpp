// The reference, top-model and open commands: each runs one worker in its own trace
// file. The workers take the current model and change folders themselves; the commands
// that only show what they find always show their trace file, those that open models
// as SHOW_TRACEFILE says.
#include "actions.h"

#include <optional>
#include <string>

#include "ProMdl.h"
#include "driver.h"
#include "models.h"
#include "settings.h"

namespace {

enum searchPath { withSearchPath, workingDirectoryOnly };

// shown: the trace file is always shown; else as SHOW_TRACEFILE says.
int workerCommand(const char* name, bool shown, void (*worker)(), searchPath search = withSearchPath) {
    return runCommand(name, [=](commandFrame& frame) {
        if (search == workingDirectoryOnly) {
            frame.force(&settingsStruct::REFERENCE_SEARCH_PATH, std::nullopt);
        }
        runTracedWork(frame, shown, worker);
    });
}

}  // namespace

int ShowReferenceWithCheck() {
    return workerCommand("ShowReferenceWithCheck", true, [] { doGetReference(1, -1); });
}

int ShowReferenceWithCheckLocal() {
    return workerCommand(
        "ShowReferenceWithCheckLocal", true, [] { doGetReference(1, -1); }, workingDirectoryOnly);
}

int ShowReferenceWithoutCheck() {
    return workerCommand("ShowReferenceWithoutCheck", true, [] { doGetReference(-1, -1); });
}

int ShowTopModelsInWorkingDirectory() {
    return workerCommand("ShowTopModelsInWorkingDirectory", true, [] { GetTopObjects(-1); });
}

int DisplayTopModelsInWorkingDirectory() {
    return workerCommand("DisplayTopModelsInWorkingDirectory", false, [] { GetTopObjects(1); });
}

int DisplayReferenceWithCheck() {
    return workerCommand("DisplayReferenceWithCheck", false, [] { doGetReference(1, 1); });
}

int DisplayReferenceWithCheckLocal() {
    return workerCommand(
        "DisplayReferenceWithCheckLocal", false, [] { doGetReference(1, 1); }, workingDirectoryOnly);
}

int DisplayReferenceWithoutCheck() {
    return workerCommand("DisplayReferenceWithoutCheck", false, [] { doGetReference(-1, 1); });
}

int DisplayAllLayoutsInWorkDir() {
    return workerCommand("DisplayAllLayoutsInWorkDir", false, doDisplayLayoutsInWorkDir);
}

int DisplayAllMfgOrAsmInWorkDir() {
    return workerCommand("DisplayAllMfgOrAsmInWorkDir", false, doDisplayMfgOrAsmInWorkDir);
}

int DisplayAllDrawingsInWorkDir() {
    return workerCommand("DisplayAllDrawingsInWorkDir", false, doDisplayDrawingsInWorkDir);
}

int DisplayAllDrawingsStructure() {
    return runCommand("DisplayAllDrawingsStructure", [](commandFrame& frame) {
        // The drawings are found by reference when the user's setting uses cache files,
        // while the walk itself reads none.
        frame.forceDrawingSearch();
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        runTracedWork(frame, false, [] {
            ProMdl model = nullptr;
            if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
                doDisplayDrawingsStructure(model);
            }
        });
    });
}

int DisplayHigherGeneric() {
    return workerCommand("DisplayHigherGeneric", false, doDisplayHigherGeneric);
}

int DisplayAllGenerics() {
    return workerCommand("DisplayAllGenerics", false, doDisplayGenericsInWorkDir);
}
