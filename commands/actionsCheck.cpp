// The generic checks: the current generic, and every generic of the working directory,
// against their family-table index files.
#include "actions.h"

#include "ProMdl.h"
#include "driver.h"
#include "models.h"
#include "notify.h"
#include "settings.h"

namespace {

// A check in its frame, with the structure settings the check needs. While it runs the
// logging handlers stay out of the way of its many retrievals, unless the debug trace
// wants them; the feature-regeneration-failure handler, which the check reads, stays.
int runGenericCheck(const char* name, bool keepDrawingSearch, void (*check)(commandFrame& frame)) {
    runCommand(name, [&](commandFrame& frame) {
        frame.force(&settingsStruct::USE_ALC_FILES, -1);
        frame.force(&settingsStruct::RETRIEVE_INST_RECURSIVE, 1);
        frame.force(&settingsStruct::RETRIEVE_DEPENDENCIES, -1);
        frame.force(&settingsStruct::RETRIEVE_LAYOUT_DEPENDENCIES, -1);
        frame.force(&settingsStruct::RETRIEVE_SIMP_REP, -1);
        if (!keepDrawingSearch) {
            frame.force(&settingsStruct::SEARCH_FOR_DRAWINGS, -1);
        }
        if (settings.TRACE_DEBUG_ON < 0) {
            frame.force(&settingsStruct::USE_NOTIFICATION, -1);
            unsetNotification();
        }
        check(frame);
    });
    // The restored USE_NOTIFICATION decides whether the logging set is registered again,
    // so this comes after the frame above gave it back; a frame of its own keeps
    // anything thrown away from the host.
    return runCommand(name, [](commandFrame&) {
        if (settings.USE_NOTIFICATION >= 0) {
            setNotification();
        }
    });
}

}  // namespace

int CheckActiveGeneric() {
    return runGenericCheck("CheckActiveGeneric", false, [](commandFrame& frame) {
        ProMdl model = nullptr;
        if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
            frame.openTraceFile();
            doCheckActiveGeneric(model);
            frame.closeTraceFile(1);
        }
        frame.showClosingMessage();
    });
}

int CheckWrongGenerics() {
    return runGenericCheck("CheckWrongGenerics", true, [](commandFrame& frame) {
        frame.openTraceFile();
        doDisplayWrongGenericsInWorkDir();
        frame.closeTraceFile(1);
        frame.showClosingMessage();
    });
}
