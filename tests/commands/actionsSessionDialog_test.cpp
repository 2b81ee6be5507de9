// The dialog of the models in session: the table the user sees, the calls that set it
// up and end it, and failing host calls.
#include <string>
#include <vector>

#include "actions.h"
#include "commands/commandFixture.h"
#include "modelSession.h"
#include "standin.h"
#include "trace.h"

namespace {

class SessionDialogTest : public CommandFixture {
  protected:
    // The screw family with its instance M6 (a generic and an instance), a part whose
    // regeneration failed, a modified assembly of both and its drawing; the assembly's
    // window is closed again unless keepWindow.
    void openSession(bool keepWindow) {
        put("c:\\work\\screw.prt", ModelBuilder("prt").columns({}).instance("M6"));
        ModelBuilder broken("prt");
        broken.file().simulate.regenerationStatus = PRO_SOLID_FAILED_REGENERATION;
        put("c:\\work\\broken.prt", broken);
        put("c:\\work\\box.asm", ModelBuilder("asm").component(11, "m6<screw>.prt").component(12, "broken.prt"));
        put("c:\\work\\box.drw", ModelBuilder("drw").drawingModel("box.asm"));
        open("c:\\work\\box.drw");
        ProMdl box = open("c:\\work\\box.asm");
        ASSERT_EQ(standin::markModified(box), PRO_TK_NO_ERROR);
        if (!keepWindow) {
            for (const standin::WindowInfo& window : standin::windowList()) {
                standin::closeWindow(window.id);
            }
        }
        standin::journalClear();
    }

    static std::vector<std::string> calls(const std::string& function) {
        std::vector<std::string> found;
        for (const standin::CallRecord& call : standin::callLog()) {
            if (call.function == function) {
                found.push_back(standin::describeCall(call));
            }
        }
        return found;
    }
};

TEST_F(SessionDialogTest, TheTableShowsEveryModelInSessionAndOkEndsIt) {
    openSession(false);
    std::string trace = stdoutOf([] { modelsInSessionAction(); });
    std::vector<standin::JournalEntry> shown = standin::journalOf("uidialog");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "ModelsInSession\n"
              "  table: | Name | Path | Generic | Modified | Status\n"
              "  box.asm: | box | c:\\work\\ |  | * | PRO_SOLID_REGENERATED\n"
              "  screw.prt: | screw | c:\\work\\ |  |  | PRO_SOLID_REGENERATED\n"
              "  m6.prt: | m6 | c:\\work\\ | screw.prt |  | PRO_SOLID_REGENERATED\n"
              "  broken.prt: | broken | c:\\work\\ |  |  | PRO_SOLID_FAILED_REGENERATION [colours 9 15]\n"
              "  box.drw: | box | c:\\work\\ |  |  | ");
    EXPECT_EQ(calls("ProUIDialogExit"), (std::vector<std::string>{"  ProUIDialogExit(\"ModelsInSession\", 1) -> "
                                                                  "PRO_TK_NO_ERROR (0)"}));
    EXPECT_EQ(calls("ProUIDialogDestroy").size(), 1u);
    EXPECT_FALSE(has(trace, "() -> ProUI")) << trace;
    // Without a current model there is no structure to analyse.
    EXPECT_FALSE(has(trace, "visit the active model")) << trace;
}

TEST_F(SessionDialogTest, WithACurrentModelItsStructureIsAnalysedFirst) {
    openSession(true);
    std::string trace = stdoutOf([] { modelsInSessionAction(); });
    size_t analysis = trace.find("visit the active model and print the tree: <box.asm>");
    ASSERT_NE(analysis, std::string::npos) << trace;
    EXPECT_EQ(standin::journalOf("uidialog").size(), 1u);
}

TEST_F(SessionDialogTest, FailingHostCallsAreReportedUnderTheirLabels) {
    struct Case {
        const char* function;
        const char* line;
        size_t shown;  // dialogs shown
    };
    const Case cases[] = {
        {"ProUIDialogCreate", "*** initDialog() -> ProUIDialogCreate() : -1 = PRO_TK_GENERAL_ERROR", 0},
        {"ProUITableCellLabelSet",
         "*** runDialogModelsInSession() -> ProUITableCellLabelSet: Name() : -1 = PRO_TK_GENERAL_ERROR", 1},
        {"ProUIDialogExit", "*** buttonOkAction() -> ProUIDialogExit() : -1 = PRO_TK_GENERAL_ERROR", 1},
    };
    openSession(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        standin::journalClear();
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR);
        std::string trace = stdoutOf([] { modelsInSessionAction(); });
        standin::clearFailures();
        EXPECT_TRUE(has(trace, c.line)) << trace;
        EXPECT_EQ(standin::journalOf("uidialog").size(), c.shown);
        // The dialog is gone either way: the next one can be created under the same name.
        EXPECT_EQ(ProUIDialogCreate("ModelsInSession", nullptr), PRO_TK_NO_ERROR);
        EXPECT_EQ(ProUIDialogDestroy("ModelsInSession"), PRO_TK_NO_ERROR);
    }
}

}  // namespace
