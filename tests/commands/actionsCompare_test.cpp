// The comparisons through the full menu: the versions a file dialog or the current
// model offers, the copies they are compared under, each refusal with its dialog, the
// second model's filter, and the import of a folder of foreign parts.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "commands/commandFixture.h"
#include "modelSession.h"
#include "modelsRetrieve.h"
#include "settings.h"
#include "standin.h"

namespace {

// Each test builds its files in c:\work, queues the answers the dialogs will get, runs the command
// and then reads back the report, the trace and the journal. The journal goes on growing until
// journalClear, so a test that runs several cases and expects exact lists of dialogs has to clear
// it before each case.
class CompareTest : public FullMenuFixture {
  protected:
    // Versions of c:\work\bolt.prt, each with a LENGTH of ten times its number.
    void putBoltVersions(const std::vector<int>& versions) {
        for (int version : versions) {
            // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal joined
            // to a temporary string.
            std::string file = "c:\\work\\bolt.prt";
            // Version 0 stands for the plain name without a suffix: {0, 1} writes bolt.prt and
            // bolt.prt.1.
            if (version != 0) {
                file += '.';
                file += std::to_string(version);
            }
            // Because the length follows from the version, a report line identifies the files that
            // were compared and their order: "LENGTH: 50 -> 20" can only be version 5 against
            // version 2.
            put(file, ModelBuilder("prt", "Bolt").parameter("LENGTH", ModelBuilder::number(10.0 * version)));
        }
    }
    // What the select menu offered, and the filters of the file dialogs.
    static std::vector<std::string> offered() {
        // Only the latest menu counts. If none was shown the result is an empty list, so the
        // comparison in the test fails normally instead of back() being called on an empty vector.
        std::vector<standin::JournalEntry> selects = standin::journalOf("select");
        return selects.empty() ? std::vector<std::string>{} : selects.back().items;
    }
    // Gives one string per file dialog, in the order they were shown, so a single comparison
    // checks the number of dialogs, their titles and their filters.
    static std::vector<std::string> fileDialogs() {
        std::vector<std::string> dialogs;
        for (const standin::JournalEntry& entry : standin::journalOf("file")) {
            std::string filter;
            for (const std::string& pattern : entry.items) {
                // The comma goes before every pattern but the first: *.prt and *.asm become
                // "*.prt,*.asm".
                filter += (filter.empty() ? "" : ",") + pattern;
            }
            dialogs.push_back(entry.title + " [" + filter + "]");
        }
        return dialogs;
    }
    // Takes the name of the command, not of the button: DiffProeVersion reports as
    // ShowDiffVersions and DiffTwoProeModels as ShowDiffModels.
    std::string report(const std::string& command) const {
        return readFile("c:\\work\\" + command + ".txt");
    }
};

TEST_F(CompareTest, VersionsOfAFileComparedUnderCopiesThatAreRemovedAgain) {
    struct Case {
        const char* name;
        std::vector<int> stored;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"versions 1, 2 and 5", {1, 2, 5}, {"1", "2", "5"}},
        {"and the file without a version", {0, 1, 2, 5}, {"0", "1", "2", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeTree("c:\\work");
        makeFolder("c:\\work");
        emptySession();
        standin::journalClear();
        putBoltVersions(c.stored);
        // A version above the one chosen is not offered.
        putBoltVersions({7});
        answerFile("c:\\work\\bolt.prt.5");
        pick({"5", "2"});

        EXPECT_EQ(press("DiffProeVersion"), standin::Press::Ran);
        EXPECT_EQ(fileDialogs(),
                  std::vector<std::string>{"Select the file to compare different versions [*.prt,*.asm]"});
        EXPECT_EQ(offered(), c.offered);
        std::string text = report("ShowDiffVersions");
        EXPECT_TRUE(has(text, "first:  BOLT_VERSION_5_.PRT (c:\\work\\bolt_version_5_.prt)\n")) << text;
        EXPECT_TRUE(has(text, "second: BOLT_VERSION_2_.PRT (c:\\work\\bolt_version_2_.prt)\n")) << text;
        EXPECT_TRUE(has(text, "changed  LENGTH: 50 -> 20")) << text;
        EXPECT_FALSE(fileExists("c:\\work\\bolt_version_5_.prt"));
        EXPECT_FALSE(fileExists("c:\\work\\bolt_version_2_.prt"));
        EXPECT_EQ(standin::findModel("bolt_version_5_.prt"), nullptr) << "the copies leave the session";
        EXPECT_EQ(standin::findModel("bolt_version_2_.prt"), nullptr);
        std::string trace = traceText("ShowDiffVersions.txt");
        EXPECT_TRUE(has(trace, "user selected model <c:\\work\\bolt.prt> with version <5>")) << trace;
        EXPECT_EQ(closingMessages(), std::vector<std::string>{"ShowDiffVersions"});
        EXPECT_TRUE(dialogs(0).empty());
    }
}

// The session is deliberately not emptied between the two runs. Both pick versions 1 and 2, so
// only the part's own name within the copy names keeps the nut's models apart from the bolt's.
TEST_F(CompareTest, ASecondRunOnAnotherPartComparesThatPart) {
    putBoltVersions({1, 2});
    put("c:\\work\\nut.prt.1", ModelBuilder("prt").parameter("SIZE", ModelBuilder::number(6)));
    put("c:\\work\\nut.prt.2", ModelBuilder("prt").parameter("SIZE", ModelBuilder::number(8)));
    answerFile("c:\\work\\bolt.prt.2");
    pick({"1", "2"});
    ASSERT_EQ(press("DiffProeVersion"), standin::Press::Ran);
    ASSERT_TRUE(has(report("ShowDiffVersions"), "changed  LENGTH: 10 -> 20"));

    // The nut's copies are its own.
    answerFile("c:\\work\\nut.prt.2");
    pick({"1", "2"});
    ASSERT_EQ(press("DiffProeVersion"), standin::Press::Ran);
    std::string text = report("ShowDiffVersions");
    EXPECT_TRUE(has(text, "first:  NUT_VERSION_1_.PRT")) << text;
    EXPECT_TRUE(has(text, "changed  SIZE: 6 -> 8")) << text;
}

// One part name in two folders, and a version saved anew after a purge: each report
// compares the files it names, and no copy is left for a later save of the session.
TEST_F(CompareTest, TheSamePartNameInTwoFoldersIsComparedFolderByFolder) {
    auto putQ = [this](const std::string& folder, int version, double value) {
        put(folder + "q.prt." + std::to_string(version),
            ModelBuilder("prt", "Q").parameter("V", ModelBuilder::number(value)));
    };
    putQ("c:\\a\\", 1, 1);
    putQ("c:\\a\\", 2, 2);
    putQ("c:\\b\\", 1, 100);
    putQ("c:\\b\\", 2, 200);
    struct Step {
        const char* name;
        const char* file;
        std::vector<std::string> changed;  // each line that must be in the report
    };
    const Step steps[] = {
        {"c:\\a", "c:\\a\\q.prt.2", {"first:  Q_VERSION_1_.PRT (c:\\a\\q_version_1_.prt)\n", "changed  V: 1 -> 2"}},
        {"c:\\b", "c:\\b\\q.prt.2", {"first:  Q_VERSION_1_.PRT (c:\\b\\q_version_1_.prt)\n", "changed  V: 100 -> 200"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        answerFile(step.file);
        pick({"1", "2"});
        ASSERT_EQ(press("DiffProeVersion"), standin::Press::Ran);
        std::string text = report("ShowDiffVersions");
        for (const std::string& line : step.changed) {
            EXPECT_TRUE(has(text, line)) << text;
        }
        EXPECT_EQ(standin::findModel("q_version_1_.prt"), nullptr);
        EXPECT_EQ(standin::findModel("q_version_2_.prt"), nullptr);
    }

    // c:\b purged and version 2 saved anew with another value: the new file is compared.
    removeTree("c:\\b");
    putQ("c:\\b\\", 1, 100);
    putQ("c:\\b\\", 2, 300);
    answerFile("c:\\b\\q.prt.2");
    pick({"1", "2"});
    ASSERT_EQ(press("DiffProeVersion"), standin::Press::Ran);
    std::string text = report("ShowDiffVersions");
    EXPECT_TRUE(has(text, "changed  V: 100 -> 300")) << text;

    open("c:\\a\\q.prt");
    ASSERT_EQ(press("SaveAllModelsSession"), standin::Press::Ran);
    EXPECT_TRUE(fileExists("c:\\a\\q.prt.3"));
    for (const char* folder : {"c:\\a\\", "c:\\b\\", "c:\\work\\"}) {
        EXPECT_FALSE(fileExists(std::string(folder) + "q_version_1_.prt.1")) << folder;
        EXPECT_FALSE(fileExists(std::string(folder) + "q_version_2_.prt.1")) << folder;
    }
}

// A model in session under a copy's name would be compared in the copy's place: it is
// erased first, unless the host keeps it or it holds unsaved changes. Those are
// refusals; an erase the host failed ends the run as a failure.
TEST_F(CompareTest, AModelInSessionUnderACopysNameGoesFirstOrTheComparisonIsRefused) {
    putBoltVersions({1, 2});
    put("c:\\other\\bolt_version_1_.prt", ModelBuilder("prt").parameter("LENGTH", ModelBuilder::number(999)));
    struct Case {
        const char* name;
        bool shown;
        bool modified;
        bool eraseFails;
        bool compared;
    };
    const Case cases[] = {
        {"left in session", false, false, false, true},
        {"shown in a window", true, false, false, false},
        {"with unsaved changes", false, true, false, false},
        {"the host fails the erase", false, false, true, false},
    };
    const std::vector<std::string> ran{"ShowDiffVersions"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySession();
        std::remove(posix("c:\\work\\ShowDiffVersions.txt").c_str());
        standin::journalClear();
        ProMdl other = nullptr;
        if (c.shown) {
            other = open("c:\\other\\bolt_version_1_.prt");
            standin::openEmptyWindow();  // the current window shows no model: the file dialog asks
        } else {
            ASSERT_EQ(retrieveModelFromPath("c:\\other\\bolt_version_1_.prt", &other), PRO_TK_NO_ERROR);
        }
        if (c.modified) {
            ASSERT_EQ(standin::markModified(other), PRO_TK_NO_ERROR);
        }
        if (c.eraseFails) {
            standin::injectFailure("ProMdlErase", PRO_TK_GENERAL_ERROR);
        }
        answerFile("c:\\work\\bolt.prt.2");
        pick({"1", "2"});
        ASSERT_EQ(press("DiffProeVersion"), standin::Press::Ran);
        EXPECT_EQ(fileExists("c:\\work\\ShowDiffVersions.txt"), c.compared);
        EXPECT_EQ(has(traceText(), "*** ShowDiffVersions() -> ProMdlErase() : -1 = PRO_TK_GENERAL_ERROR"),
                  c.eraseFails);
        if (c.compared) {
            std::string text = report("ShowDiffVersions");
            EXPECT_TRUE(has(text, "first:  BOLT_VERSION_1_.PRT (c:\\work\\bolt_version_1_.prt)\n")) << text;
            EXPECT_TRUE(has(text, "changed  LENGTH: 10 -> 20")) << text;
            EXPECT_TRUE(dialogs(0).empty());
            EXPECT_EQ(standin::findModel("bolt_version_1_.prt"), nullptr);
        } else {
            EXPECT_EQ(dialogs(0), std::vector<std::string>{"ShowDiffVersions: sorry, could not open tmp-file "
                                                           "<c:\\work\\bolt_version_1_.prt>"});
            EXPECT_EQ(standin::findModel("bolt_version_1_.prt"), other) << "the user's model stays";
        }
        EXPECT_FALSE(fileExists("c:\\work\\bolt_version_1_.prt"));
        EXPECT_FALSE(fileExists("c:\\work\\bolt_version_2_.prt"));
        EXPECT_EQ(closingMessages(), c.eraseFails ? std::vector<std::string>{} : ran);
        EXPECT_EQ(failureMessages(), c.eraseFails ? ran : std::vector<std::string>{});
    }
}

TEST_F(CompareTest, VersionsOfTheCurrentModelAndEachRefusal) {
    putBoltVersions({1, 3});
    // The number of stored files counts, not the version number: a lone version 4 is still only
    // one version.
    put("c:\\work\\single.prt.4", ModelBuilder("prt"));
    put("c:\\work\\plan.drw", ModelBuilder("drw"));
    put("c:\\work\\fam.prt", ModelBuilder("prt").columns({}).instance("F1"));
    struct Case {
        const char* name;
        const char* open;                  // the current model; none: the file dialog
        std::vector<std::string> answers;  // the file dialog's answer, then the picks
        const char* refusal;               // the error dialog's text; none for no dialog
        bool traceFile;                    // the command's trace file was written
        // True if the report file was written, which needs two picked versions.
        bool compared;
    };
    // The expected trace files show how far each case gets. A drawing or an instance is refused
    // before the command's trace file is opened, while a single version is found out only after
    // that. Too few picks or a cancelled menu end the command without any error dialog.
    const Case cases[] = {
        {"current part", "c:\\work\\bolt.prt", {"1", "3"}, nullptr, true, true},
        {"one pick is no pair", "c:\\work\\bolt.prt", {"1"}, nullptr, true, false},
        {"cancelled menu", "c:\\work\\bolt.prt", {}, nullptr, true, false},
        {"one version",
         "c:\\work\\single.prt",
         {},
         "sorry, found for <c:\\work\\single.prt> only one version => break",
         true,
         false},
        {"drawing",
         "c:\\work\\plan.drw",
         {},
         "sorry, this function works only for parts and assemblies => break",
         false,
         false},
        {"instance",
         "c:\\work\\F1<fam>.prt",
         {},
         "sorry, this function works not for instances => break",
         false,
         false},
        {"cancelled file dialog", nullptr, {}, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySession();
        // The first case writes both files. Left in place, they would make the later cases look as
        // if they had traced or compared.
        std::remove(posix(traceFileOf("ShowDiffVersions")).c_str());
        std::remove(posix("c:\\work\\ShowDiffVersions.txt").c_str());
        standin::journalClear();
        if (c.open != nullptr) {
            open(c.open);
        }
        // With no answers nothing is queued, and the menu or file dialog that then comes up counts
        // as cancelled.
        if (!c.answers.empty()) {
            pick(c.answers);
        }
        EXPECT_EQ(call("DiffProeVersion"), standin::Press::Ran);
        EXPECT_EQ(fileExists(traceFileOf("ShowDiffVersions")), c.traceFile);
        EXPECT_EQ(fileExists("c:\\work\\ShowDiffVersions.txt"), c.compared);
        std::vector<std::string> expected;
        // A refusal has to appear twice: in the error dialog after the command's name, and in the
        // general trace after "*** ".
        if (c.refusal != nullptr) {
            expected.push_back(std::string("ShowDiffVersions: ") + c.refusal);
            EXPECT_TRUE(has(traceText(), std::string("*** ") + c.refusal));
        }
        EXPECT_EQ(dialogs(0), expected);
        EXPECT_EQ(closingMessages(), std::vector<std::string>{"ShowDiffVersions"});
        // An answer left over would mean that a menu the case relies on never asked for it. The
        // array count must be back at zero on every way out, refusals included.
        EXPECT_EQ(standin::pendingAnswers(), 0u);
        EXPECT_EQ(standin::liveArrays(), 0);
    }
}

// A host call that fails on the way to the report is no refusal of the user's case and
// no cancel: it is said with a "***" line, nothing is left behind, and the run ends with
// the failure message. Counts of calls are those of one run on bolt.prt version 2.
TEST_F(CompareTest, AVersionComparisonAHostCallStoppedEndsAsAFailure) {
    putBoltVersions({1, 2});
    struct Case {
        const char* function;
        int skip;            // calls of it that work first
        bool current;        // bolt.prt is the current model; otherwise the file dialog picks it
        const char* line;    // what the main trace says
        const char* dialog;  // the refusal shown, or none
        bool reported;       // the report was still written
    };
    const Case cases[] = {
        // The host cannot say which model is current: the user is not asked for a file.
        {"ProWindowCurrentGet", 0, true, "*** getCurrentModel() -> ProWindowCurrentGet() : -1", nullptr, false},
        // A type the host could not give is no wrong type.
        {"ProMdlTypeGet", 0, true, "*** ShowDiffVersions() -> ProMdlTypeGet() : -1", nullptr, false},
        // The model's file: its data, then one of its names (the instance check converts two).
        {"ProMdlDataGet", 1, true,
         "*** could not get the model's file name: getModelNameWithPathAndVersion() -> ProMdlDataGet() : -1", nullptr,
         false},
        {"ProWstringToStringN", 2, true,
         "*** could not get the model's file name: getModelNameWithPathAndVersion() -> ProWstringToStringN() : -1",
         nullptr, false},
        // The file dialog, and the path it chose.
        {"ProFileOpen", 0, false, "*** ShowDiffVersions() -> ProFileOpen() : -1", nullptr, false},
        {"ProWstringToStringN", 0, false,
         "*** could not read the chosen path: fromWide() -> ProWstringToStringN() : -1", nullptr, false},
        // The pick menu: an entry, the menu, a pick that came back.
        {"ProStringToWstringN", 0, true,
         "*** could not offer the versions of <c:\\work\\bolt.prt>: selectMenu() -> ProStringToWstringN() : -1",
         nullptr, false},
        {"ProMenuStringsSelect", 0, true,
         "*** could not offer the versions of <c:\\work\\bolt.prt>: selectMenu() -> ProMenuStringsSelect() : -1",
         nullptr, false},
        {"ProWstringToStringN", 6, true,
         "*** could not offer the versions of <c:\\work\\bolt.prt>: selectMenu() -> ProWstringToStringN() : -1",
         nullptr, false},
        // The copies: the session searched for their names, retrieved, compared, erased.
        {"ProMdlInit", 0, true, "*** initModel() -> ProMdlInit (Part)() : -1",
         "sorry, could not open tmp-file <c:\\work\\bolt_version_1_.prt>", false},
        {"ProMdlRetrieve", 1, true, "*** sorry, could not open tmp-file <c:\\work\\bolt_version_2_.prt>",
         "sorry, could not open tmp-file <c:\\work\\bolt_version_2_.prt>", false},
        {"ProOutputFileWrite", 0, true, "*** ShowDiffVersions() -> ProOutputFileWrite() : -1",
         "sorry, could not call diff", false},
        {"ProMdlErase", 0, true, "*** ShowDiffVersions() -> ProMdlErase: c:\\work\\bolt_version_1_.prt() : -1", nullptr,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " after " + std::to_string(c.skip));
        emptySession();
        std::remove(posix("c:\\work\\ShowDiffVersions.txt").c_str());
        forgetPresses();
        size_t traced = traceText().size();
        if (c.current) {
            open("c:\\work\\bolt.prt");
        } else {
            answerFile("c:\\work\\bolt.prt.2");
        }
        pick({"1", "2"});
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, c.skip);
        ASSERT_EQ(call("DiffProeVersion"), standin::Press::Ran);
        standin::clearFailures();
        standin::clearAnswers();

        EXPECT_EQ(fileExists("c:\\work\\ShowDiffVersions.txt"), c.reported);
        std::string trace = traceText().substr(traced);
        EXPECT_TRUE(has(trace, c.line)) << trace;
        std::vector<std::string> refused;
        if (c.dialog != nullptr) {
            refused.push_back(std::string("ShowDiffVersions: ") + c.dialog);
        }
        EXPECT_EQ(dialogs(0), refused);
        if (c.current) {
            EXPECT_TRUE(fileDialogs().empty());
        }
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});
        EXPECT_EQ(failureMessages(), std::vector<std::string>{"ShowDiffVersions"});
        EXPECT_FALSE(fileExists("c:\\work\\bolt_version_1_.prt"));
        EXPECT_FALSE(fileExists("c:\\work\\bolt_version_2_.prt"));
        EXPECT_EQ(standin::findModel("bolt_version_2_.prt"), nullptr);
        EXPECT_EQ(standin::liveArrays(), 0);
    }
}

// Version 1 is picked first and its copy name is free; only the second name is taken. A copy made
// before the second name was found to be taken, and left behind, would show up here.
TEST_F(CompareTest, ACopyNameThatExistsRefusesTheComparisonAndStays) {
    putBoltVersions({1, 2});
    writeFile("c:\\work\\bolt_version_2_.prt", "the user's own file");
    answerFile("c:\\work\\bolt.prt.2");
    pick({"1", "2"});
    EXPECT_EQ(press("DiffProeVersion"), standin::Press::Ran);
    EXPECT_EQ(readFile("c:\\work\\bolt_version_2_.prt"), "the user's own file");
    EXPECT_FALSE(fileExists("c:\\work\\bolt_version_1_.prt")) << "nothing is copied";
    EXPECT_FALSE(fileExists("c:\\work\\ShowDiffVersions.txt"));
    EXPECT_EQ(dialogs(0), std::vector<std::string>{"ShowDiffVersions: sorry, could not copy file from "
                                                   "<c:\\work\\bolt.prt.2> to <c:\\work\\bolt_version_2_.prt>: "
                                                   "file exist => break"});
}

// The text file can be copied but not opened as a model, so the refusal comes when both copies
// already exist. The dialog names the copy, not the file the user chose.
TEST_F(CompareTest, ACopyThatCannotBeOpenedIsRefusedAndBothCopiesGo) {
    putBoltVersions({1});
    writeFile("c:\\work\\bolt.prt.2", "not a model file");
    answerFile("c:\\work\\bolt.prt.2");
    pick({"1", "2"});
    EXPECT_EQ(press("DiffProeVersion"), standin::Press::Ran);
    EXPECT_EQ(dialogs(0), std::vector<std::string>{
                              "ShowDiffVersions: sorry, could not open tmp-file <c:\\work\\bolt_version_2_.prt>"});
    EXPECT_FALSE(fileExists("c:\\work\\bolt_version_1_.prt"));
    EXPECT_FALSE(fileExists("c:\\work\\bolt_version_2_.prt"));
}

// The first answer is an assembly, so the second dialog's filter narrows from both types to *.asm.
// Only the first assembly has component 11, which the report therefore lists as removed.
TEST_F(CompareTest, TwoModelsThroughTwoFileDialogsTheSecondOfTheFirstsType) {
    put("c:\\work\\box.asm", ModelBuilder("asm").component(11, "shaft.prt"));
    put("c:\\work\\box2.asm.3", ModelBuilder("asm"));
    put("c:\\work\\shaft.prt", ModelBuilder("prt"));
    answerFile("c:\\work\\box.asm");
    answerFile("c:\\work\\box2.asm.3");
    EXPECT_EQ(press("DiffTwoProeModels"), standin::Press::Ran);
    EXPECT_EQ(fileDialogs(), (std::vector<std::string>{"Select the first model to compare [*.prt,*.asm]",
                                                       "Select the second model to compare [*.asm]"}));
    std::string text = report("ShowDiffModels");
    EXPECT_TRUE(has(text, "first:  BOX.ASM")) << text;
    EXPECT_TRUE(has(text, "removed  11: shaft.prt")) << text;
    // The second file was chosen as box2.asm.3, but the trace shows it without the version.
    EXPECT_TRUE(containsBlock(traceText("ShowDiffModels.txt"),
                              "  user will compare:\n"
                              "  <c:\\work\\box.asm>\n"
                              "  with\n"
                              "  <c:\\work\\box2.asm>\n"));
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"ShowDiffModels"});
}

TEST_F(CompareTest, TwoModelsFromTheCurrentOneAndEachWayOut) {
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    put("c:\\work\\b.prt", ModelBuilder("prt"));
    put("c:\\work\\plan.drw", ModelBuilder("drw"));
    struct Case {
        const char* name;
        const char* open;
        std::vector<std::string> files;  // the file dialogs' answers
        std::vector<std::string> dialogs;
        const char* refusal;
        bool compared;
        bool failed;  // the run ends with the failure message
    };
    const Case cases[] = {
        {"current part",
         "c:\\work\\a.prt",
         {"c:\\work\\b.prt"},
         {"Select the second model to compare [*.prt]"},
         nullptr,
         true,
         false},
        {"current drawing",
         "c:\\work\\plan.drw",
         {},
         {},
         "sorry, this function works only for parts and assemblies => break",
         false,
         false},
        {"cancelled second dialog",
         "c:\\work\\a.prt",
         {},
         {"Select the second model to compare [*.prt]"},
         nullptr,
         false,
         false},
        {"first model cannot be retrieved",
         nullptr,
         {"c:\\work\\b.prt"},
         {"Select the first model to compare [*.prt,*.asm]"},
         "sorry, could not retrieve selected model",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySession();
        std::remove(posix("c:\\work\\ShowDiffModels.txt").c_str());
        standin::journalClear();
        standin::clearModelFileFailures();
        if (c.open != nullptr) {
            open(c.open);
        } else {
            standin::failModelFile("b.prt", standin::FileFault::Retrieve);
        }
        for (const std::string& file : c.files) {
            answerFile(file);
        }
        EXPECT_EQ(press("DiffTwoProeModels"), standin::Press::Ran);
        EXPECT_EQ(fileDialogs(), c.dialogs);
        EXPECT_EQ(fileExists("c:\\work\\ShowDiffModels.txt"), c.compared);
        std::vector<std::string> expected;
        if (c.refusal != nullptr) {
            expected.push_back(std::string("ShowDiffModels: ") + c.refusal);
        }
        EXPECT_EQ(dialogs(0), expected);
        EXPECT_TRUE(fileExists(traceFileOf("ShowDiffModels"))) << "opened first, in every case";
        const std::vector<std::string> ran{"ShowDiffModels"};
        EXPECT_EQ(closingMessages(), c.failed ? std::vector<std::string>{} : ran);
        EXPECT_EQ(failureMessages(), c.failed ? ran : std::vector<std::string>{});
    }
}

// The same for two models: a failed query is no refusal of the model, and no second
// dialog is offered without the first model's type.
TEST_F(CompareTest, AModelComparisonAHostCallStoppedEndsAsAFailure) {
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    put("c:\\work\\b.prt", ModelBuilder("prt"));
    struct Case {
        const char* function;
        bool current;  // a.prt is the current model; otherwise the file dialog picks it
        const char* line;
    };
    const Case cases[] = {
        {"ProWindowCurrentGet", true, "*** getCurrentModel() -> ProWindowCurrentGet() : -1"},
        {"ProMdlTypeGet", true, "*** ShowDiffModels() -> ProMdlTypeGet() : -1"},
        {"ProMdlDataGet", true,
         "*** could not get the model's file name: getModelNameWithPath() -> ProMdlDataGet() : -1"},
        {"ProFileOpen", false, "*** ShowDiffModels() -> ProFileOpen() : -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        emptySession();
        std::remove(posix("c:\\work\\ShowDiffModels.txt").c_str());
        forgetPresses();
        if (c.current) {
            open("c:\\work\\a.prt");
        } else {
            answerFile("c:\\work\\a.prt");
        }
        answerFile("c:\\work\\b.prt");
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR);
        ASSERT_EQ(call("DiffTwoProeModels"), standin::Press::Ran);
        standin::clearFailures();
        standin::clearAnswers();

        EXPECT_FALSE(fileExists("c:\\work\\ShowDiffModels.txt"));
        std::optional<std::string> trace = commandTrace("ShowDiffModels");
        ASSERT_TRUE(trace);
        EXPECT_TRUE(has(*trace, c.line)) << *trace;
        EXPECT_TRUE(fileDialogs().empty());
        EXPECT_TRUE(dialogs(0).empty());
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});
        EXPECT_EQ(failureMessages(), std::vector<std::string>{"ShowDiffModels"});
    }
}

// The second model's name is only shown: one the host could not give is said instead
// of a name built from a failed conversion, and the comparison goes on.
TEST_F(CompareTest, TheSecondModelsNameTheHostCouldNotGiveIsSaidAndTheModelsAreCompared) {
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    put("c:\\work\\b.prt", ModelBuilder("prt"));
    open("c:\\work\\a.prt");
    answerFile("c:\\work\\b.prt");
    // The first model's four name fields, the chosen path, three working directories
    // while retrieving, then the second model's device, path, name and type.
    standin::injectFailure("ProWstringToStringN", PRO_TK_GENERAL_ERROR, 1, 11);
    ASSERT_EQ(press("DiffTwoProeModels"), standin::Press::Ran);
    EXPECT_TRUE(has(report("ShowDiffModels"), "second: B.PRT")) << report("ShowDiffModels");
    std::optional<std::string> trace = commandTrace("ShowDiffModels");
    ASSERT_TRUE(trace);
    EXPECT_TRUE(containsBlock(
        *trace,
        "  *** could not get the model's file name: getModelNameWithPath() -> ProWstringToStringN() : -1 = "
        "PRO_TK_GENERAL_ERROR\n"
        "  user will compare:\n"
        "  <c:\\work\\a.prt>\n"
        "  with\n"
        "  <>\n"))
        << *trace;
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"ShowDiffModels"});
}

TEST_F(CompareTest, AFailedReportIsRefused) {
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    open("c:\\work\\a.prt");
    answerFile("c:\\work\\a.prt");
    standin::injectFailure("ProOutputFileWrite", PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(press("DiffTwoProeModels"), standin::Press::Ran);
    EXPECT_EQ(dialogs(0), std::vector<std::string>{"ShowDiffModels: sorry, could not call diff"});
    EXPECT_EQ(closingMessages(), std::vector<std::string>{});
    EXPECT_EQ(failureMessages(), std::vector<std::string>{"ShowDiffModels"});
}

TEST_F(CompareTest, ImportOfAFolderTakesItsForeignPartsAndSavesThemWhereTheUserSays) {
    writeFile("c:\\import\\bracket.prt",
              "VKSTANDIN-FOREIGN-PART 1\n"
              "parameter LENGTH double 120.5\n");
    put("c:\\import\\native.prt", ModelBuilder("prt"));
    makeFolder("c:\\saved");
    // The first answer is the folder to import from, the second the folder to save in. The second
    // is asked for only once something has been imported.
    answerFolder("c:\\import\\");
    answerFolder("c:\\saved\\");
    ImportDirectoryAction();
    std::string trace = traceText();
    EXPECT_TRUE(has(trace, "check file <c:\\import\\bracket.prt>")) << trace;
    EXPECT_TRUE(has(trace, "check file <c:\\import\\native.prt>")) << trace;
    EXPECT_NE(standin::findModel("bracket.prt"), nullptr);
    EXPECT_EQ(standin::findModel("native.prt"), nullptr) << "a model file of the host's own is not imported";
    EXPECT_TRUE(fileExists("c:\\saved\\bracket.prt.1"));
    EXPECT_FALSE(fileExists("c:\\import\\bracket.prt.1"));
    // The import leaves the save folder as the working directory, and the next step starts from
    // there.
    EXPECT_EQ(getWorkingDirectory(), "c:\\saved\\");

    // A folder the host cannot change into is not listed: the working directory would be.
    emptySession();
    standin::journalClear();
    answerFolder("c:\\import\\");
    // If the command went on after this failure, it would list the working directory, still
    // c:\saved\, instead of the chosen folder.
    standin::injectFailure("ProDirectoryChange", PRO_TK_GENERAL_ERROR);
    ImportDirectoryAction();
    // The count runs on across both imports: two calls for bracket.prt and native.prt, and none
    // added by the second import.
    EXPECT_EQ(standin::callCount("ProIntfimportSourceTypeGet"), 2) << "only the first import looked at files";
    EXPECT_TRUE(standin::sessionLines().empty());
    EXPECT_EQ(standin::journalOf("folder").size(), 1u);

    // Nothing to import: nothing is saved anywhere.
    emptySession();
    standin::journalClear();
    // This folder holds the bracket.prt.1 saved by the first import. That is now a model file of
    // the host's own, like native.prt, so there is nothing foreign to take.
    answerFolder("c:\\saved\\");
    ImportDirectoryAction();
    EXPECT_EQ(dialogs(0), std::vector<std::string>{"Import: sorry, could not import any file :-("});
    EXPECT_EQ(standin::journalOf("folder").size(), 1u) << "no second folder dialog";
}

}  // namespace
