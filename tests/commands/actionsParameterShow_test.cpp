// The parameter display commands pressed in the full menu: the parameters of the
// current model and of its structure, the models with picked parameters and those
// lacking one; their trace files are shown whatever SHOW_TRACEFILE says.
#include <optional>
#include <string>
#include <vector>

#include "commands/commandFixture.h"
#include "util.h"

namespace {

class ParameterDisplay : public ParameterProduct {
  protected:
    void SetUp() override {
        ParameterProduct::SetUp();
        settings.SHOW_TRACEFILE = -1;
    }
    static size_t cacheFiles() {
        return platform::listFolder("c:\\Melgrun\\alc\\").value_or(std::vector<platform::Entry>{}).size();
    }
};

// Each command prints what it is for into its trace file, which the host shows; the
// picking commands print the models their filter finds with the picked parameters.
TEST_F(ParameterDisplay, EachCommandPrintsItsParameters) {
    // A value of blanks counts as empty.
    ASSERT_EQ(setModelParameter(standin::findModel("bolt.prt"), "OLD", "  "), PRO_TK_NO_ERROR);
    struct Case {
        const char* button;
        const char* command;
        std::vector<std::string> picks;
        std::vector<std::string> printed;     // lines of the trace file
        std::vector<std::string> notPrinted;  // lines it must not hold
    } cases[] = {
        {"ShowParameterCurrent",
         "ShowParameterCurrentModel",
         {},
         {"parameter of model <box.asm>\n", "feature <11> => modelName <shaft.PRT>:\n"},
         {"parameter of model <shaft.prt>\n"}},
        {"ShowParameterRecursive",
         "ShowParameterRecursive",
         {},
         {"parameter of the models (3 models/recursive):\n", "parameter of model <box.asm>\n",
          "parameter of model <shaft.prt>\n", "parameter of model <bolt.prt>\n"},
         {}},
        {"ShowModsWithSelParameter",
         "ShowModelsWithSelectedParameter",
         {"DESC", "MASS"},
         {"selected parameter: <DESC;MASS>\n", "  box.asm:\n", "  shaft.prt:\n", "  bolt.prt:\n", "    <MASS>: <3>\n"},
         {"    <OLD>: <x>\n"}},
        {"ShowModsWithSelParameter",
         "ShowModelsWithSelectedParameter",
         {"DESC"},
         {"  box.asm:\n", "  shaft.prt:\n", "    <DESC>: <shaft>\n"},
         {"  bolt.prt:\n"}},
        {"ShowModsWithSelParNotOrEmpty",
         "ShowModelsSelParamNotOrEmpty",
         {"OLD"},
         {"selected parameter: <OLD>\n", "  box.asm:\n", "  bolt.prt:\n"},
         {"  shaft.prt:\n"}},
    };
    std::string before = settingsText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + std::string(" ") + std::to_string(c.picks.size()));
        forgetPresses();
        if (!c.picks.empty()) {
            pick(c.picks);
        }
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        std::optional<std::string> trace = commandTrace(c.command);
        ASSERT_TRUE(trace);
        for (const std::string& line : c.printed) {
            EXPECT_TRUE(has(*trace, line)) << line << *trace;
        }
        for (const std::string& line : c.notPrinted) {
            EXPECT_FALSE(has(*trace, line)) << line << *trace;
        }
        EXPECT_TRUE(shown(c.command));
        EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(settingsChangedSince(before), "");
    }
}

// The picking commands offer the structure's parameter names under their own names, any
// number of them or exactly one; a cancelled pick writes no trace file and still ends
// with the closing message.
TEST_F(ParameterDisplay, ACancelledPickWritesNoTraceFile) {
    struct Case {
        const char* button;
        const char* command;
        int count;
    } cases[] = {
        {"ShowModsWithSelParameter", "ShowModelsWithSelectedParameter", -1},
        {"ShowModsWithSelParNotOrEmpty", "ShowModelsSelParamNotOrEmpty", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        forgetPresses();
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        EXPECT_EQ(pickMenus(), (std::vector<PickMenu>{{c.command, {"DESC", "MASS", "OLD"}, c.count}}));
        EXPECT_FALSE(commandTrace(c.command));
        EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    }
}

// The current model's parameters come from a fresh visit: no cache file is read or
// written for it, and USE_ALC_FILES is on again afterwards.
TEST_F(ParameterDisplay, TheCurrentModelIsVisitedWithoutCacheFiles) {
    ASSERT_EQ(settings.USE_ALC_FILES, 1);
    ASSERT_EQ(press("ShowParameterCurrent"), standin::Press::Ran);
    EXPECT_EQ(cacheFiles(), 0u);
    EXPECT_EQ(settings.USE_ALC_FILES, 1);
}

// Without a current model ShowParameterCurrentModel writes and shows a trace file
// without any work in it; the other three end at once, leaving nothing behind.
TEST_F(ParameterDisplay, WithoutACurrentModel) {
    closeWindows();
    for (const NoModelCase& c : {
             NoModelCase{"ShowParameterCurrent", "ShowParameterCurrentModel", true, true},
             NoModelCase{"ShowParameterRecursive", "ShowParameterRecursive", false, false},
             NoModelCase{"ShowModsWithSelParameter", "ShowModelsWithSelectedParameter", false, false},
             NoModelCase{"ShowModsWithSelParNotOrEmpty", "ShowModelsSelParamNotOrEmpty", false, false},
         }) {
        expectEndWithoutCurrentModel(c);
    }
}

// For a family-table generic with RETRIEVE_INST_RECURSIVE on, ShowParameterRecursive
// walks without simplified representations; the picking commands keep the setting.
TEST_F(ParameterDisplay, TheGenericRule) {
    expectGenericRule({
        {"ShowParameterRecursive", true},
        {"ShowModsWithSelParameter", false},
        {"ShowModsWithSelParNotOrEmpty", false},
    });
}

}  // namespace
