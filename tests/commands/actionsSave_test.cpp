// The save and regenerate commands pressed in the full menu: what each saves or
// regenerates, its trace file and closing message, its ends without a current model,
// the flag picked from the menu, and the settings and directory put back afterwards.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "commands/commandFixture.h"
#include "modelsRetrieve.h"
#include "util.h"

namespace {

const char* const modelFolder = "c:\\models\\";

// box.asm (shaft.prt and bolt.prt) in "c:\models\", and loose.prt there too but in no
// structure; shaft.prt and loose.prt are modified. box.asm is the current model, the
// working directory stays "c:\work\".
class SaveCommands : public FullMenuFixture {
  protected:
    void SetUp() override {
        FullMenuFixture::SetUp();
        ModelBuilder box("asm");
        box.component(11, "shaft.prt").component(12, "bolt.prt");
        put(file("box.asm"), box);
        put(file("shaft.prt"), ModelBuilder("prt"));
        put(file("bolt.prt"), ModelBuilder("prt"));
        put(file("loose.prt"), ModelBuilder("prt"));
        loose_ = open(file("loose.prt"));
        box_ = open(file("box.asm"));
        ASSERT_EQ(standin::markModified(standin::findModel("shaft.prt")), PRO_TK_NO_ERROR);
        ASSERT_EQ(standin::markModified(loose_), PRO_TK_NO_ERROR);
    }

    static std::string file(const std::string& name) {
        return modelFolder + name;
    }
    // The models ("box", "shaft", "bolt", "loose") whose files got a new version.
    std::vector<std::string> saved() const {
        std::vector<std::string> names;
        for (const char* name : {"box.asm", "shaft.prt", "bolt.prt", "loose.prt"}) {
            if (fileExists(file(name) + ".1")) {
                std::string stem = name;
                names.push_back(stem.substr(0, stem.find('.')));
            }
        }
        return names;
    }

    ProMdl box_ = nullptr;
    ProMdl loose_ = nullptr;
};

struct SaveCase {
    const char* button;
    const char* command;
    std::vector<std::string> saved;
    bool walkInTraceFile;  // the trace file opened before the analysis
    const char* traced;    // a line of the trace file
};

class EachSaveCommand : public SaveCommands, public testing::WithParamInterface<SaveCase> {};

// Each command saves its own set of models, with its step switched on for the run
// alone, writes and shows its trace file and says it ran; the working directory and
// every setting are as before.
TEST_P(EachSaveCommand, SavesItsModelsAndPutsEverythingBack) {
    const SaveCase& c = GetParam();
    std::string before = settingsText();
    ASSERT_EQ(press(c.button), standin::Press::Ran);

    EXPECT_EQ(saved(), c.saved);
    std::optional<std::string> trace = commandTrace(c.command);
    ASSERT_TRUE(trace);
    EXPECT_TRUE(has(*trace, c.traced)) << *trace;
    EXPECT_EQ(has(*trace, "visit the active model and print the tree: <box.asm>"), c.walkInTraceFile) << *trace;
    EXPECT_TRUE(shown(c.command));
    EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(settingsChangedSince(before), "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EachSaveCommand,
    testing::Values(SaveCase{"SaveCurrentModel", "SaveCurrentModel", {"box"}, false, "save model: <box.asm>\n"},
                    SaveCase{"SaveAllModelsSession",
                             "SaveAllModelsInSession",
                             {"box", "shaft", "bolt", "loose"},
                             false,
                             "save <4> models recursive\n"},
                    SaveCase{"SaveModModelsSession",
                             "SaveModifiedModelsInSession",
                             {"shaft", "loose"},
                             false,
                             "model is NOT modified: <bolt.prt> -> do not save it ...\n"},
                    SaveCase{"SaveModModelsStrukt",
                             "SaveModifiedModelsStructure",
                             {"shaft"},
                             false,
                             "model is modified: <shaft.prt> -> save it ...\n"},
                    SaveCase{"SaveModelsRecursive",
                             "SaveModelsRecursiveStructure",
                             {"box", "shaft", "bolt"},
                             true,
                             "models that are modified:\n"}),
    [](const testing::TestParamInfo<SaveCase>& param) { return std::string(param.param.button); });

// A session save that could not do all its work says so and ends with the failure
// message: a kind of model the host could not list, a model it could not say is modified,
// one it could not say is an instance (saving an instance would write its generic once
// more), a working directory it could not change back to.
TEST_F(SaveCommands, ASessionSaveThatCouldNotDoItsWorkEndsAsAFailure) {
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6");
    put(file("screw.prt"), screw);
    struct Case {
        const char* button;
        const char* command;
        const char* function;
        const char* askedFor;  // the model whose question fails; null: the call of `skip`
        int skip;
        std::vector<std::string> saved;
        const char* said;  // the line that tells what failed
    };
    const Case cases[] = {
        {"SaveAllModelsSession",
         "SaveAllModelsInSession",
         "ProSessionMdlList",
         nullptr,
         0,
         {"shaft", "bolt", "loose"},
         "*** getModelsInSession() -> ProSessionMdlList() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"SaveModModelsSession",
         "SaveModifiedModelsInSession",
         "ProMdlModificationVerify",
         "shaft.prt",
         0,
         {"loose"},
         "*** could not tell whether <shaft.prt> is modified -> not saved ...\n"},
        {"SaveAllModelsSession",
         "SaveAllModelsInSession",
         "ProFaminstanceGenericGet",
         "m6.prt",
         0,
         {"box", "shaft", "bolt", "loose"},
         "*** saveModel() -> ProFaminstanceGenericGet() : -1 = PRO_TK_GENERAL_ERROR\n"},
        // Into c:\models\ for box.asm, and the way back fails.
        {"SaveAllModelsSession",
         "SaveAllModelsInSession",
         "ProDirectoryChange",
         nullptr,
         1,
         {"box", "shaft", "bolt", "loose"},
         "*** setWorkingDirectory() -> ProDirectoryChange() : -1 = PRO_TK_GENERAL_ERROR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        emptySession();
        for (const char* name : {"box.asm", "shaft.prt", "bolt.prt", "loose.prt", "screw.prt"}) {
            for (const char* version : {".1", ".2"}) {
                removeTree(file(name) + version);
            }
        }
        ASSERT_EQ(setWorkingDirectory(std::string("c:\\work\\")), PRO_TK_NO_ERROR);
        ASSERT_EQ(standin::markModified(open(file("loose.prt"))), PRO_TK_NO_ERROR);
        ASSERT_NE(open(file("m6<screw>.prt")), nullptr);
        ASSERT_NE(open(file("box.asm")), nullptr);
        ASSERT_EQ(standin::markModified(standin::findModel("shaft.prt")), PRO_TK_NO_ERROR);
        int skip = c.skip;
        if (c.askedFor != nullptr) {
            // The session saves ask once for each model, in the session's order.
            std::vector<ProMdl> order = getModelsInSession();
            skip =
                static_cast<int>(std::find(order.begin(), order.end(), standin::findModel(c.askedFor)) - order.begin());
        }
        forgetPresses();
        // Called, not pressed: the button's rule lists the session too.
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, skip);
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        standin::clearFailures();
        EXPECT_EQ(saved(), c.saved);
        EXPECT_FALSE(fileExists(file("screw.prt.2")));
        std::string trace = commandTrace(c.command).value_or("");
        EXPECT_TRUE(has(trace, c.said)) << trace;
        EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
        EXPECT_TRUE(closingMessages().empty());
    }
}

// With SHOW_TRACEFILE off every one of these commands still writes its trace file, and
// the host does not show it.
TEST_F(SaveCommands, TheirTraceFilesAreShownAsShowTracefileSays) {
    settings.SHOW_TRACEFILE = -1;
    settings.REGENERATE_MODELS = 0;
    struct Case {
        const char* button;
        const char* command;
    } cases[] = {
        {"SaveCurrentModel", "SaveCurrentModel"},
        {"SaveAllModelsSession", "SaveAllModelsInSession"},
        {"SaveModModelsSession", "SaveModifiedModelsInSession"},
        {"SaveModModelsStrukt", "SaveModifiedModelsStructure"},
        {"SaveModelsRecursive", "SaveModelsRecursiveStructure"},
        {"RegenerateRecursive", "RegenerateRecursive"},
        {"RegenRecSel", "RegenerateRecursiveSelect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        forgetPresses();
        pick({"PRO_REGEN_NO_FLAGS"});
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        standin::clearAnswers();
        EXPECT_TRUE(commandTrace(c.command));
        EXPECT_FALSE(shown(c.command));
        EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
    }
}

// Without a current model the structure and regenerate commands end at once, leaving
// nothing behind; SaveCurrentModel writes and shows a trace file that holds only its
// closing line (and the window query's report); the session commands need no current model.
TEST_F(SaveCommands, WithoutACurrentModel) {
    closeWindows();
    settings.REGENERATE_MODELS = 0;
    for (const NoModelCase& c : {
             NoModelCase{"SaveModModelsStrukt", "SaveModifiedModelsStructure", false, false},
             NoModelCase{"SaveModelsRecursive", "SaveModelsRecursiveStructure", false, false},
             NoModelCase{"RegenerateRecursive", "RegenerateRecursive", false, false},
             NoModelCase{"RegenRecSel", "RegenerateRecursiveSelect", false, false},
             NoModelCase{"SaveCurrentModel", "SaveCurrentModel", true, true},
         }) {
        expectEndWithoutCurrentModel(c);
        EXPECT_TRUE(saved().empty());
        EXPECT_TRUE(standin::regenerateFlags().empty());
    }
    forgetPresses();
    ASSERT_EQ(press("SaveModModelsSession"), standin::Press::Ran);
    EXPECT_EQ(saved(), (std::vector<std::string>{"shaft", "loose"}));
    EXPECT_TRUE(shown("SaveModifiedModelsInSession"));
}

// The recursive save walks without cache files whatever USE_ALC_FILES says, and leaves
// the setting on; the save of the modified models walks as the settings say.
TEST_F(SaveCommands, OnlyTheRecursiveSaveWalksWithoutCacheFiles) {
    ASSERT_EQ(settings.USE_ALC_FILES, 1);
    auto cacheFiles = [this] {
        return platform::listFolder("c:\\Melgrun\\alc\\").value_or(std::vector<platform::Entry>{}).size();
    };
    ASSERT_EQ(press("SaveModelsRecursive"), standin::Press::Ran);
    EXPECT_EQ(cacheFiles(), 0u);
    EXPECT_EQ(settings.USE_ALC_FILES, 1);
    ASSERT_EQ(press("SaveModModelsStrukt"), standin::Press::Ran);
    EXPECT_GT(cacheFiles(), 0u);
}

// For a family-table generic with RETRIEVE_INST_RECURSIVE on, the recursive save walks
// without simplified representations; the other structure commands keep the setting.
TEST_F(SaveCommands, OnlyTheRecursiveSaveAppliesTheGenericRule) {
    settings.REGENERATE_MODELS = 0;
    expectGenericRule({
        {"SaveModelsRecursive", true},
        {"SaveModModelsStrukt", false},
        {"RegenerateRecursive", false},
        {"RegenRecSel", false},
    });
}

// RegenerateRecursive regenerates every model of the structure with the settings'
// flags; without flags set (the button is then unavailable) the step says so.
TEST_F(SaveCommands, RegenerateRecursiveUsesTheSettingsFlags) {
    EXPECT_EQ(press("RegenerateRecursive"), standin::Press::Unavailable);
    ASSERT_EQ(call("RegenerateRecursive"), standin::Press::Ran);
    EXPECT_TRUE(standin::regenerateFlags().empty());
    EXPECT_TRUE(has(*commandTrace("RegenerateRecursive"), "parameter REGENERATE_MODELS is not set\n"));

    settings.REGENERATE_MODELS = 16;
    ASSERT_EQ(press("RegenerateRecursive"), standin::Press::Ran);
    EXPECT_EQ(standin::regenerateFlags(), (std::vector<int>{16, 16, 16}));
    std::string trace = *commandTrace("RegenerateRecursive");
    EXPECT_TRUE(has(trace, "regenerate <3> models recursive\n")) << trace;
    EXPECT_FALSE(has(trace, "visit the active model")) << trace;
    EXPECT_EQ(settings.REGENERATE_MODELS, 16);
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

// RegenerateRecursiveSelect regenerates with the one flag picked and gives
// REGENERATE_MODELS its value back; a cancel or PRO_REGEN_LAST_USED regenerates
// nothing, writes no trace file and still ends with the closing message.
TEST_F(SaveCommands, RegenerateRecursiveSelectUsesThePickedFlag) {
    struct Case {
        const char* pick;  // null: the user cancels
        std::vector<int> flags;
    } cases[] = {
        {"PRO_REGEN_NO_FLAGS", {0, 0, 0}},
        {"PRO_REGEN_UNDO_IF_FAIL", {1024, 1024, 1024}},
        {"PRO_REGEN_LAST_USED", {}},
        {nullptr, {}},
    };
    size_t regenerations = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick != nullptr ? c.pick : "cancel");
        forgetPresses();
        if (c.pick != nullptr) {
            pick({c.pick});
        }
        ASSERT_EQ(press("RegenRecSel"), standin::Press::Ran);
        std::vector<int> all = standin::regenerateFlags();
        EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(regenerations), all.end()), c.flags);
        regenerations = all.size();
        EXPECT_EQ(commandTrace("RegenerateRecursiveSelect").has_value(), !c.flags.empty());
        EXPECT_EQ(closingMessages(), std::vector<std::string>{"RegenerateRecursiveSelect"});
        EXPECT_EQ(settings.REGENERATE_MODELS, -1);
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");

        std::vector<PickMenu> menus = pickMenus();
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].title, "RegenerateRecursiveSelect");
        EXPECT_EQ(menus[0].count, 1);
        ASSERT_EQ(menus[0].items.size(), 12u);
        EXPECT_EQ(menus[0].items.front(), "PRO_REGEN_NO_FLAGS");
        EXPECT_EQ(menus[0].items.back(), "PRO_REGEN_LAST_USED");
    }
}

// A regeneration that failed, or a flag menu the host could not show, is no success:
// the other models are still regenerated, and the command ends with its failure
// message instead of the closing message. A menu that failed is no cancel.
TEST_F(SaveCommands, RegenerationsThatFailedEndTheCommandAsAFailure) {
    settings.REGENERATE_MODELS = 0;
    struct Case {
        const char* button;
        const char* command;
        const char* function;
        int skip;              // calls of it that work first
        size_t regenerations;  // models the host regenerated
        const char* traced;    // in the trace file; none: no trace file
    } cases[] = {
        {"RegenerateRecursive", "RegenerateRecursive", "ProSolidRegenerate", 1, 2, "*** Failure in regeneration\n"},
        {"RegenRecSel", "RegenerateRecursiveSelect", "ProSolidRegenerate", 0, 2, "*** Failure in regeneration\n"},
        {"RegenRecSel", "RegenerateRecursiveSelect", "ProMenuStringsSelect", 0, 0, nullptr},
        {"RegenRecSel", "RegenerateRecursiveSelect", "ProArrayAlloc", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.function);
        forgetPresses();
        size_t before = standin::regenerateFlags().size();
        pick({"PRO_REGEN_NO_FLAGS"});
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, c.skip);
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        standin::clearFailures();
        standin::clearAnswers();

        EXPECT_EQ(standin::regenerateFlags().size() - before, c.regenerations);
        std::optional<std::string> trace = commandTrace(c.command);
        ASSERT_EQ(trace.has_value(), c.traced != nullptr);
        if (trace) {
            EXPECT_TRUE(has(*trace, c.traced)) << *trace;
        }
        EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
        EXPECT_TRUE(closingMessages().empty());
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(settings.REGENERATE_MODELS, 0);
    }
}

}  // namespace
