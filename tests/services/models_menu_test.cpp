// Pick menus, user commands (also the start and end commands of the add-in's load
// and unload) and the window list.
#include <filesystem>

#include "ProLayer.h"
#include "ProMdl.h"
#include "ProModelitem.h"
#include "failures.h"
#include "modelFile.h"
#include "modelSession.h"
#include "models.h"
#include "modelsMenu.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "trace.h"

namespace {

namespace fs = std::filesystem;

// Tests selectMenu, callSystemCommand, the start and end commands, and the layer, window and
// reference functions against a simulated host. What the user would answer is queued before the
// call; the menus and messages that reached the host are read back from its journal, the rest from
// the trace. Commands really run as small shell scripts, and the files they write show their
// arguments, environment and directory. SetUp starts the add-in and then clears the journal, so
// start-up messages do not disturb the counts; the start and end command tests use the plain
// HostFixture because they must set their overrides before the start.
class ModelsMenuTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_EQ(startAddin(), 0);
        standin::journalClear();
    }

    // Picks are given in the order the user makes them. An entry is named by its text or by "#"
    // and its position counted from 1, which is the only way to tell empty entries apart.
    static standin::Answer pick(std::vector<std::string> picks) {
        standin::Answer answer;
        answer.kind = standin::Answer::Pick;
        answer.picks = std::move(picks);
        return answer;
    }
    // A default Answer already means that the user cancelled.
    static standin::Answer cancel() {
        return standin::Answer{};
    }
    static standin::Answer hostError(ProError code) {
        standin::Answer answer;
        answer.kind = standin::Answer::Error;
        answer.code = code;
        return answer;
    }
};

TEST_F(ModelsMenuTest, PickMenuAnswersCancelsAndRefusals) {
    struct Case {
        const char* name;
        std::string title;
        std::optional<std::string> items;
        int maxCount;
        std::optional<standin::Answer> answer;
        std::optional<std::string> expected;
        bool shown;                        // a menu reached the host
        std::vector<std::string> offered;  // the entries the host offered
        bool failed = false;               // the run's work did not get done
    };
    const std::string title31(31, 't');
    const std::string title32(32, 't');
    const std::vector<Case> cases = {
        {"one pick", "ShowParameter", "YES;NO", 1, pick({"NO"}), "NO", true, {"YES", "NO"}},
        {"cancel", "ShowParameter", "YES;NO", 1, cancel(), std::nullopt, true, {"YES", "NO"}},
        {"picks in the user's order", "pick", "a;b;c", -1, pick({"b", "a"}), "b;a", true, {"a", "b", "c"}},
        {"empty entries are offered", "pick", "a;;b;", 2, pick({"#2", "#4"}), ";", true, {"a", "", "b", ""}},
        {"nothing picked", "pick", "a;b", -1, pick({}), std::nullopt, true, {"a", "b"}},
        {"host failure", "pick", "a;b", 1, hostError(PRO_TK_GENERAL_ERROR), std::nullopt, true, {"a", "b"}, true},
        {"title of 31 characters", title31, "x", 1, pick({"x"}), "x", true, {"x"}},
        {"title of 32 characters", title32, "x", 1, std::nullopt, std::nullopt, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::journalClear();
        standin::clearAnswers();
        if (c.answer) {
            standin::queueAnswer(*c.answer);
        }
        int arraysBefore = standin::liveArrays();
        beginRunTally();

        EXPECT_EQ(selectMenu(c.title, c.items, c.maxCount, ';'), c.expected);
        EXPECT_EQ(runFailed(), c.failed);

        std::vector<standin::JournalEntry> menus = standin::journalOf("select");
        ASSERT_EQ(menus.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(menus[0].title, c.title);
            EXPECT_EQ(menus[0].items, c.offered);
            EXPECT_EQ(menus[0].type, c.maxCount);
        }
        // The pick list goes back to the host whatever the answer.
        EXPECT_EQ(standin::liveArrays(), arraysBefore);
    }

    std::string trace = traceText();
    EXPECT_NE(trace.find("*** selectMenuTitle <" + title32 + "> is longer than <32> characters. ProE will get killed"),
              std::string::npos);
    EXPECT_NE(trace.find("*** selectMenu() -> ProMenuStringsSelect() : -1 = PRO_TK_GENERAL_ERROR"), std::string::npos);
}

// A host call of the menu that fails is no cancel: no pick, a "***" line, and the run's
// work did not get done. A list that could not be built whole is not shown, and a pick
// that could not be read gives no picks at all.
TEST_F(ModelsMenuTest, PickMenuTheHostFailedIsAFailureOfTheRun) {
    struct Case {
        const char* function;
        int skip;    // calls of it that work first
        bool shown;  // the host showed the menu
        const char* line;
    };
    const Case cases[] = {
        {"ProArrayAlloc", 0, false, "*** selectMenu() -> ProArrayAlloc: wStrings() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"ProStringToWstringN", 1, false, "*** selectMenu() -> ProStringToWstringN() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"ProWstringArrayObjectAdd", 1, false,
         "*** selectMenu() -> ProWstringArrayObjectAdd() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"ProWstringArrayObjectAdd", 3, false,
         "*** selectMenu() -> ProWstringArrayObjectAdd() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"ProMenuStringsSelect", 0, false, "*** selectMenu() -> ProMenuStringsSelect() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"ProWstringToStringN", 1, true, "*** selectMenu() -> ProWstringToStringN() : -1 = PRO_TK_GENERAL_ERROR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " after " + std::to_string(c.skip));
        standin::journalClear();
        standin::clearAnswers();
        standin::queueAnswer(pick({"c", "a"}));
        int arraysBefore = standin::liveArrays();
        std::string before = traceText();
        beginRunTally();
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, c.skip);

        EXPECT_EQ(selectMenu("pick", "a;b;c", -1, ';'), std::nullopt);

        standin::clearFailures();
        EXPECT_TRUE(runFailed());
        EXPECT_EQ(standin::journalOf("select").size(), c.shown ? 1u : 0u);
        std::string trace = traceText().substr(before.size());
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_EQ(standin::liveArrays(), arraysBefore);
    }
    // The same menu answered: no failure.
    standin::clearAnswers();
    standin::queueAnswer(pick({"c", "a"}));
    beginRunTally();
    EXPECT_EQ(selectMenu("pick", "a;b;c", -1, ';'), "c;a");
    EXPECT_FALSE(runFailed());
}

// A pick the host could not turn into text is no pick: neither an empty entry, which
// would be another choice, nor the user's cancel, since the user did choose. The run
// that asked cannot do what was chosen.
TEST_F(ModelsMenuTest, APickTheHostCouldNotConvertFailsTheRun) {
    for (int failing : {0, 1}) {
        SCOPED_TRACE(failing);
        beginRunTally();
        standin::queueAnswer(pick({"b", "a"}));
        size_t before = traceText().size();
        standin::injectFailure("ProWstringToStringN", PRO_TK_GENERAL_ERROR, 1, failing);
        EXPECT_EQ(selectMenu("pick", "a;b;c", -1, ';'), std::nullopt);
        standin::clearFailures();
        EXPECT_TRUE(runFailed());
        EXPECT_NE(traceText().substr(before).find("*** selectMenu() -> ProWstringToStringN() : -1"), std::string::npos);
    }
    beginRunTally();
    standin::queueAnswer(cancel());
    EXPECT_EQ(selectMenu("pick", "a;b;c", -1, ';'), std::nullopt);
    EXPECT_FALSE(runFailed());
}

TEST_F(ModelsMenuTest, PickMenuDebugLinesFrameTheDialogue) {
    // The frame and the list of picks are debug output. In that list the picks are numbered from
    // 0, while the closing line gives their count, so a single pick shows as "0: <NO>" and "out:
    // <1>".
    settings.TRACE_DEBUG_ON = 1;
    standin::queueAnswer(pick({"NO"}));
    ASSERT_EQ(selectMenu("question", "YES;NO", 1, ';'), "NO");
    std::string dash(68, '-');
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-   \n"
                              "-<T>-   " +
                                  dash +
                                  "\n"
                                  "-<T>-   selectMenu (<question>, <YES;NO>) -> in\n"
                                  "-<T>-   " +
                                  dash +
                                  "\n"
                                  "-<T>-   \n"
                                  "-<T>-   user selected <1> items ...\n"
                                  "-<T>-   selected:\n"
                                  "-<T>-   0: <NO>\n"
                                  "-<T>-   selectMenu (<question>) -> out: <1>\n"
                                  "-<T>-   " +
                                  dash +
                                  "\n"
                                  "-<T>-   \n"));
}

// ---- User commands ---------------------------------------------------------------------------------------

class ModelsSystemCommandTest : public ModelsMenuTest {
  protected:
    // A program file on the test drive that writes what it was given into out.txt of
    // the directory it runs in.
    void writeScript(const std::string& hostPath, const std::string& body) {
        // The first line lets the system run the file directly as a program, without a shell being
        // named by the caller.
        writeFile(hostPath, "#!/bin/sh\n" + body);
        // A newly written file normally lacks the right to execute. The add option sets the
        // owner's rights and leaves the other permission bits as they are.
        fs::permissions(posix(hostPath), fs::perms::owner_all, fs::perm_options::add);
    }
};

TEST_F(ModelsSystemCommandTest, RunsTheProgramFileAndWaitsForIt) {
    // The script prints its argument count, its first argument and an environment variable, so one
    // line of output covers all three. The blank in its own path checks that the path is not split
    // either.
    writeScript("c:\\tools\\show args.sh", "printf '%s|%s|%s\\n' \"$#\" \"$1\" \"$vk_modname\" > out.txt\n");
    platform::setEnv("vk_modname", "bolt.prt");

    // Blanks and shell characters reach the program as one argument, unchanged.
    callSystemCommand("c:\\tools\\show args.sh", std::string("a b; touch hacked"));

    // The leading 1 is the argument count: "a b; touch hacked" came through whole. Reading the
    // file straight after the call also proves that the call waited, and its place shows that the
    // program ran in c:\work.
    EXPECT_EQ(readFile("c:\\work\\out.txt"), "1|a b; touch hacked|bolt.prt\n");
    // Had a shell interpreted the argument, the part behind the semicolon would have created this
    // file.
    EXPECT_FALSE(fileExists("c:\\work\\hacked"));
    std::string dash(68, '-');
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-   \n"
                              "-<T>-   " +
                                  dash +
                                  "\n"
                                  "-<T>-   start systemCommand <c:\\tools\\show args.sh>\n"
                                  "-<T>-   " +
                                  dash +
                                  "\n"
                                  "-<T>-   \n"
                                  "-<T>-   start systemCommand: <c:\\tools\\show args.sh a b; touch hacked>\n"
                                  "-<T>-   end systemCommand: <c:\\tools\\show args.sh>\n"
                                  "-<T>-   \n"
                                  "-<T>-   " +
                                  dash +
                                  "\n"
                                  "-<T>-   \n"));
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "USER start systemCommand: %0s");
    EXPECT_EQ(messages[1].title, "USER end systemCommand: %0s");
    EXPECT_NE(messages[1].text.find("c:\\tools\\show args.sh"), std::string::npos);
    // The environment belongs to the whole process, so the variable would otherwise still be there
    // for later tests.
    platform::unsetEnv("vk_modname");
}

// The file proves that the script ran up to its exit with code 3. The trace must then hold the
// usual start and end lines and no "*** " error mark.
TEST_F(ModelsSystemCommandTest, ExitCodeIsNotLookedAt) {
    writeScript("c:\\tools\\fail.sh", "echo ran > out.txt\nexit 3\n");
    callSystemCommand("c:\\tools\\fail.sh", std::nullopt);
    EXPECT_EQ(readFile("c:\\work\\out.txt"), "ran\n");
    std::string trace = traceText();
    EXPECT_NE(trace.find("start systemCommand: <c:\\tools\\fail.sh>\n"), std::string::npos);
    EXPECT_NE(trace.find("end systemCommand: <c:\\tools\\fail.sh>\n"), std::string::npos);
    EXPECT_EQ(trace.find("*** "), std::string::npos);
}

TEST_F(ModelsSystemCommandTest, MissingProgramIsOnlyTraced) {
    callSystemCommand("c:\\tools\\missing.sh", std::nullopt);
    std::string trace = traceText();
    EXPECT_NE(trace.find("start systemCommand <c:\\tools\\missing.sh>\n"), std::string::npos);
    EXPECT_NE(trace.find("systemCommand <c:\\tools\\missing.sh> not exist ...\n"), std::string::npos);
    // The colon makes the difference: "start systemCommand <" is the heading written before the
    // check for the file, "start systemCommand: <" announces the run itself. A missing program
    // gets only the first, and the user sees no message.
    EXPECT_EQ(trace.find("start systemCommand: <"), std::string::npos);
    EXPECT_TRUE(standin::journalOf("message").empty());
}

// The file exists, so it passes the check that stops a missing program, but it is neither a script
// nor executable. The failure to start is traced and the end line still follows; the reason behind
// the colon is left open because it comes from the system.
TEST_F(ModelsSystemCommandTest, FileThatCannotRunIsReported) {
    writeFile("c:\\tools\\notes.txt", "not a program\n");
    callSystemCommand("c:\\tools\\notes.txt", std::nullopt);
    std::string trace = traceText();
    EXPECT_NE(trace.find("*** systemCommand <c:\\tools\\notes.txt> could not be started: "), std::string::npos);
    EXPECT_NE(trace.find("end systemCommand: <c:\\tools\\notes.txt>\n"), std::string::npos);
}

// The start command runs at the end of the load with the add-in's folder in
// vk_execpath, the end command at unload with the working directory in vk_workpath.
class ModelsStartEndCommandTest : public HostFixture {};

TEST_F(ModelsStartEndCommandTest, StartAndEndCommandsSeeTheirVariables) {
    writeFile("c:\\tools\\start.sh", "#!/bin/sh\nprintf '%s\\n' \"$vk_execpath\" > start.txt\n");
    writeFile("c:\\tools\\end.sh", "#!/bin/sh\nprintf '%s\\n' \"$vk_workpath\" > end.txt\n");
    for (const char* script : {"c:\\tools\\start.sh", "c:\\tools\\end.sh"}) {
        fs::permissions(posix(script), fs::perms::owner_all, fs::perm_options::add);
    }
    // The overrides must be in place before startAddin, since the start command already runs
    // within that call.
    standin::setSettingOverrides({{"START_COMMAND", "c:\\tools\\start.sh"}, {"END_COMMAND", "c:\\tools\\end.sh"}});

    ASSERT_EQ(startAddin(), 0);
    // The folder is passed with its closing backslash; the newline comes from the script's printf.
    EXPECT_EQ(readFile("c:\\work\\start.txt"), "c:\\vostrakel\\\n");
    EXPECT_FALSE(fileExists("c:\\work\\end.txt"));
    std::string trace = traceText();
    EXPECT_NE(trace.find("start systemCommand: <c:\\tools\\start.sh>\n"), std::string::npos);

    // Moving away from c:\work before the unload shows that the end command gets the directory of
    // that moment, both in vk_workpath and as the place where end.txt is written.
    ASSERT_EQ(platform::changeDirectory("c:\\tools\\"), 0);
    stopAddin();
    EXPECT_EQ(readFile("c:\\tools\\end.txt"), "c:\\tools\\\n");
    // The end command runs before the goodbye.
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    // Guards the index size() - 3 below, which would wrap round for a shorter list. Counting from
    // the end leaves room for messages from the start of the add-in.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 3].title, "USER start systemCommand: %0s");
    EXPECT_EQ(messages[messages.size() - 2].title, "USER end systemCommand: %0s");
    EXPECT_EQ(messages.back().title, "USER goodbye!!");
    platform::unsetEnv("vk_execpath");
    platform::unsetEnv("vk_workpath");
}

TEST_F(ModelsStartEndCommandTest, NoCommandsByDefault) {
    ASSERT_EQ(startAddin(), 0);
    stopAddin();
    // The bare word occurs in the heading, start, end and error lines of a command, so one search
    // rules them all out.
    EXPECT_EQ(traceText().find("systemCommand"), std::string::npos);
}

// ---- Layers, windows, external references -------------------------------------------------------------------

class ModelsLayersTest : public ModelsMenuTest {
  protected:
    // Gives the two layers different display statuses, so that a test can tell a changed status
    // from an untouched one. May return nullptr after a failed retrieve, as EXPECT does not stop
    // the function.
    ProMdl openSheet() {
        standin::ModelFile sheet;
        sheet.type = "drw";
        sheet.layers = {{"DATUMS", PRO_LAYER_TYPE_NORMAL}, {"NOTES", PRO_LAYER_TYPE_DISPLAY}};
        writeFile("c:\\work\\sheet.drw", standin::writeModelText(sheet));
        ProMdl model = nullptr;
        EXPECT_EQ(retrieveModel(std::nullopt, "sheet", "drw", &model), 0);
        return model;
    }
    // Reads the host's own model content instead of asking the code under test. The 99 for an
    // unknown layer is a value that no test here expects, so a wrong name fails the comparison.
    static int layerStatus(ProMdl model, const char* name) {
        for (const standin::Layer& layer : standin::modelContent(model)->layers) {
            if (layer.name == name) {
                return layer.status;
            }
        }
        return 99;
    }
};

TEST_F(ModelsLayersTest, DisplayStatusFromItsText) {
    ProMdl sheet = openSheet();
    ASSERT_NE(sheet, nullptr);

    // The status arrives as text and is turned into a number: "3" reaches the host as
    // PRO_LAYER_TYPE_BLANK, and the trace shows that name in place of the number.
    EXPECT_EQ(setDisplayStatusOfLayer(sheet, "DATUMS", "3"), 0);
    EXPECT_EQ(layerStatus(sheet, "DATUMS"), PRO_LAYER_TYPE_BLANK);
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-     setDisplayStatusOfLayer (layerName: <DATUMS>, displayStatus "
                              "<PRO_LAYER_TYPE_BLANK>) -> in\n"
                              "-<T>-     setDisplayStatusOfLayer (layerName: <DATUMS>, displayStatus "
                              "<PRO_LAYER_TYPE_BLANK>) -> out: 0\n"));

    // A text that is no number still reaches the host, as 0, which it refuses.
    EXPECT_EQ(setDisplayStatusOfLayer(sheet, "NOTES", "x"), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(layerStatus(sheet, "NOTES"), PRO_LAYER_TYPE_DISPLAY);
    std::string trace = traceText();
    EXPECT_NE(trace.find("*** error on convert value <x> in function setDisplayStatusOfLayer\n"), std::string::npos);
    EXPECT_NE(trace.find("*** setDisplayStatusOfLayer() -> ProLayerDisplaystatusSetR19() : -2 = PRO_TK_BAD_INPUTS"),
              std::string::npos);

    // A layer name longer than the host's field is refused, not cut.
    std::string longName(32, 'L');
    // 32 letters are one more than allowed. Only a result other than 0 is asked for; the trace
    // line tells which refusal it was.
    EXPECT_NE(setDisplayStatusOfLayer(sheet, longName, "1"), 0);
    EXPECT_NE(traceText().find("layer name <" + longName + "> is longer than 31 characters"), std::string::npos);
}

TEST_F(ModelsLayersTest, VisitLayerListsTheItems) {
    ProMdl sheet = openSheet();
    std::vector<ProLayer> layers;
    // The result is the number of layers, not an error code, so 2 is the good case here.
    EXPECT_EQ(visitLayer(sheet, &layers), 2);
    ASSERT_EQ(layers.size(), 2u);
    ProName name = {};
    ASSERT_EQ(ProModelitemNameGet(&layers[1], name), 0);
    EXPECT_EQ(standin::narrowText(name), "NOTES");
    EXPECT_EQ(layers[0].type, PRO_LAYER);

    standin::ModelFile bare;
    bare.type = "prt";
    writeFile("c:\\work\\bare.prt", standin::writeModelText(bare));
    ProMdl part = nullptr;
    ASSERT_EQ(retrieveModel(std::nullopt, "bare", "prt", &part), 0);
    // The vector still holds the two layers of the sheet. It must come back empty, which shows
    // that visitLayer clears it even when there is nothing to add.
    EXPECT_EQ(visitLayer(part, &layers), 0);
    EXPECT_TRUE(layers.empty());
    std::string trace = traceText();
    EXPECT_NE(trace.find("visitLayer (sheet.drw) -> out: 2\n"), std::string::npos);
    EXPECT_NE(trace.find("visitLayer (bare.prt) -> out: 0\n"), std::string::npos);
}

TEST_F(ModelsLayersTest, WindowsAndTheCurrentModel) {
    // Starts with an entry that is no window, so that the empty result below proves the list was
    // cleared although the call reports PRO_TK_E_NOT_FOUND.
    std::vector<int> windows = {7};
    EXPECT_EQ(visitWindows(&windows), PRO_TK_E_NOT_FOUND);
    EXPECT_TRUE(windows.empty());

    // A window without a model: no current model.
    int empty = standin::openEmptyWindow();
    // A pointer that is neither null nor a real model, and is never followed. Only if
    // getCurrentModel writes to it on failure can it be nullptr afterwards.
    ProMdl model = reinterpret_cast<ProMdl>(1);
    EXPECT_NE(getCurrentModel(&model), 0);
    EXPECT_EQ(model, nullptr);
    EXPECT_NE(getWindowModel(empty, &model), 0);

    ProMdl sheet = openSheet();
    ASSERT_EQ(displayModel(sheet, 1), 0);
    EXPECT_EQ(visitWindows(&windows), 0);
    // displayModel opened a second window and left the empty one alone. The list holds them in the
    // order they were opened, so index 1 is the sheet's.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], empty);
    EXPECT_EQ(getWindowModel(windows[1], &model), 0);
    EXPECT_EQ(model, sheet);
}

TEST_F(ModelsLayersTest, ExternalReferencesOfASolid) {
    standin::ModelFile lid;
    lid.type = "prt";
    writeFile("c:\\work\\lid.prt", standin::writeModelText(lid));
    standin::ModelFile box;
    box.type = "prt";
    // pin.prt is never written to the drive, so its reference has no model to name and is traced
    // as missing, while lid.prt is retrieved before box.prt and is found.
    box.externalChildren = {{1, {{"lid.prt", 1}, {"pin.prt", 6}}}, {8, {{"pin.prt", 6}}}};
    writeFile("c:\\work\\box.prt", standin::writeModelText(box));
    ProMdl boxModel = nullptr;
    ProMdl lidModel = nullptr;
    ASSERT_EQ(retrieveModel(std::nullopt, "lid", "prt", &lidModel), 0);
    ASSERT_EQ(retrieveModel(std::nullopt, "box", "prt", &boxModel), 0);
    // Taken after the models are loaded, so the comparison at the end covers just the arrays of
    // the two printExternReferences calls.
    int arraysBefore = standin::liveArrays();

    printExternReferences(boxModel, 101);
    printExternReferences(lidModel, 101);

    std::string trace = traceText();
    EXPECT_TRUE(containsBlock(
        trace,
        "-<T>-   printExternReferences (modelName: <box.prt>) -> in\n"
        "-<T>-     check config.pro entry dm_hide_model_dummy_deps:\n"
        "-<T>-         config.pro option <dm_hide_model_dummy_deps> not set\n"
        "-<T>-     search for extern ref Type:\n"
        "-<T>-       PRO_ALL_REF_TYPES: All ref types\n"
        "-<T>-     children:\n"
        "-<T>-       ref <1> of <2>:\n"
        "-<T>-         ExtRefType:\n"
        "-<T>-           PRO_EXT_GEOM_REF: all out of solid references, created in assembly context, kept in plins, "
        "sections, draft sections\n"
        "-<T>-         ExtRefMdl:\n"
        "-<T>-           refModelName: <lid.prt>\n"
        "-<T>-         ExtRefState:\n"
        "-<T>-           PRO_REF_ACTIVE = PRO_COPIED_REF_ACTIVE: referenced entity on the \"master\" model is up to "
        "date\n"
        "-<T>-       ref <2> of <2>:\n"
        "-<T>-         ExtRefType:\n"
        "-<T>-           PRO_SUBS_REF: Substitute Component references. Kept in components and always \"to solid\"\n"
        "-<T>-         ExtRefMdl:\n"
        "-<T>-           could not get any extRefMdl ...\n"
        "-<T>-         ExtRefState:\n"
        "-<T>-           PRO_REF_MISSING = PRO_COPIED_REF_MISSING: referenced entity is missing in the \"master\" "
        "model\n"
        "-<T>-     parents:\n"
        "-<T>-       PRO_TK_E_NOT_FOUND: No parent of type are found.\n"
        "-<T>-   printExternReferences (modelName: <box.prt>) -> out\n"));
    // A part without references is no failure: both directions are traced as not found and the
    // closing line is still written.
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     children:\n"
                              "-<T>-       PRO_TK_E_NOT_FOUND: No child of type are found.\n"
                              "-<T>-     parents:\n"
                              "-<T>-       PRO_TK_E_NOT_FOUND: No parent of type are found.\n"
                              "-<T>-   printExternReferences (modelName: <lid.prt>) -> out\n"));
    EXPECT_EQ(standin::liveArrays(), arraysBefore);
}

}  // namespace
