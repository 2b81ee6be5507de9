// The structure commands through the menu and as callbacks: no window, a model from
// another folder, the settings each forces for its run, failing steps, and what each
// writes to its trace file and shows.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "actions.h"
#include "alc.h"
#include "commands/commandFixture.h"
#include "modelSession.h"
#include "settings.h"
#include "standin.h"
#include "trace.h"
#include "util.h"

namespace {

// The full menu, which offers every structure command that has a button.
class StructureCommandTest : public FullMenuFixture {
  protected:
    // The key as the command hands it over, with its placeholder still unfilled. journalKinds()
    // compares it with a journal entry's title, so the text has to match to the letter; a changed
    // wording would drop the messages from the list without an error.
    static constexpr const char* closingKey = "USER successfully run action: %0s";

    // c:\other\top.asm holds a.prt and sub.asm (modified), which holds a.prt; plan.drw
    // shows top.asm. The working directory stays c:\work\.
    void putProduct() {
        // The files are only put in place here; nothing is opened. Tests that need no model in
        // session, or that open one themselves, call this alone. a.prt is used twice, under
        // top.asm and under sub.asm, so the printed tree also has to deal with a repeated part.
        put("c:\\other\\top.asm", ModelBuilder("asm").component(11, "a.prt").component(12, "sub.asm"));
        put("c:\\other\\sub.asm", ModelBuilder("asm").component(11, "a.prt"));
        put("c:\\other\\a.prt", ModelBuilder("prt"));
        put("c:\\other\\plan.drw", ModelBuilder("drw").drawingModel("top.asm"));
    }
    ProMdl openProduct() {
        putProduct();
        ProMdl top = open("c:\\other\\top.asm");
        // Marking sub.asm works because opening top.asm brings its components into session, where
        // findModel() finds it. EXPECT is used because gtest's ASSERT macros return without a
        // value and so don't compile in a function that returns a ProMdl.
        EXPECT_EQ(standin::markModified(standin::findModel("sub.asm")), PRO_TK_NO_ERROR);
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        // Cleared last, so that what opening the product put in the journal does not count as
        // output of the command under test.
        standin::journalClear();
        return top;
    }

    // The models stay in session, but there is no current model.
    static void closeEveryWindow() {
        closeWindows();
        // A failed ASSERT in a helper leaves the helper alone, not the calling test; the test then
        // goes on and reports its own failures as well.
        ASSERT_NE(getCurrentModel(nullptr), PRO_TK_NO_ERROR);
        standin::journalClear();
    }

    // Runs a callback, keeping what it wrote to standard output.
    std::string run(int (*command)()) {
        // The callback is called directly, past the menu and its availability rule, and its return
        // value is dropped. What it did is judged by the captured output, the trace file, the
        // journal and the settings.
        return stdoutOf([&] { command(); });
    }

    // The trace files shown ("info") and the closing messages ("message"), in order.
    static std::vector<std::string> journalKinds() {
        std::vector<std::string> kinds;
        for (const standin::JournalEntry& entry : standin::journal()) {
            // Messages with another title are left out, so the result shows the order of the two
            // steps: {"info", "message"} means the trace file was shown before the closing
            // message, {"message", "info"} the reverse.
            if (entry.kind == "info" || (entry.kind == "message" && entry.title == closingKey)) {
                kinds.push_back(entry.kind);
            }
        }
        return kinds;
    }
};

// The product's files exist but none is open, so there is no current model. press() respects the
// availability rule and gets Unavailable; call() gets past it and runs the command, which has to
// end by itself without a trace file, a message or a changed setting.
TEST_F(StructureCommandTest, ShowStructureWithoutAWindowEndsQuietly) {
    putProduct();
    std::string before = settingsText();
    EXPECT_EQ(press("ShowStructure"), standin::Press::Unavailable);
    EXPECT_EQ(call("ShowStructure"), standin::Press::Ran);
    EXPECT_FALSE(fileExists("c:\\Melgrun\\trace\\ShowStructure.txt"));
    EXPECT_TRUE(standin::journalOf("message").empty());
    EXPECT_TRUE(standin::journalOf("info").empty());
    EXPECT_EQ(settingsChangedSince(before), "");
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

TEST_F(StructureCommandTest, ShowStructureOfAModelFromAnotherFolderWorksThereAndComesBack) {
    openProduct();
    // With the ids switched off the tree lines can be compared as fixed text. The settings are
    // recorded after this change, so it does not count as something the command left behind.
    settings.TREE_SHOW_IDS = -1;
    std::string before = settingsText();
    EXPECT_EQ(press("ShowStructure"), standin::Press::Ran);

    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(settingsChangedSince(before), "");
    EXPECT_EQ(actionTraceFile, nullptr);
    // The tree was printed inside the model's folder, so it shows no folder; the drawing
    // is left out of it.
    std::string file = traceText("ShowStructure.txt");
    // In each bracket pair the second number counts the lines and the first is the number of the
    // parent: a.prt under sub.asm is [2][3], the line with number 3 below sub.asm, which has
    // number 2. The star stands on sub.asm, the model marked as modified, and the r on the a.prt
    // that the tree already listed as [0][1].
    EXPECT_TRUE(containsBlock(file,
                              "  |----------- [0][0] top.asm\n"
                              "    |----------- [0][1] a.prt\n"
                              "    |--------*-- [0][2] sub.asm\n"
                              "      |-------r--- [2][3] a.prt\n"))
        << file;
    EXPECT_FALSE(has(file, "plan.drw")) << file;
    EXPECT_TRUE(has(file, "      1. <sub.asm>\n")) << file;
    EXPECT_TRUE(has(file, "----------- end ShowStructure -----------")) << file;
    // Shown first, then the closing message.
    EXPECT_EQ(journalKinds(), (std::vector<std::string>{"info", "message"}));
    // An ASSERT, because the lines below index the first entry and would read past the end of an
    // empty list.
    ASSERT_EQ(standin::journalOf("info").size(), 1u);
    EXPECT_EQ(standin::journalOf("info")[0].path, "c:\\Melgrun\\trace\\ShowStructure.txt");
    EXPECT_TRUE(has(standin::journalOf("info")[0].content, "[0][0] top.asm")) << standin::journalOf("info")[0].content;
    EXPECT_EQ(closingMessages(), (std::vector<std::string>{"ShowStructure"}));
}

// Both drawing settings are off before the run, so the option line "- search for drawings" can
// only come from the command turning the search on for itself. With USE_ALC_FILES at 1 the line
// appears and the cache file names plan.drw; at -1 there is neither line nor cache file.
TEST_F(StructureCommandTest, ShowStructureSearchesDrawingsByReferenceOnlyWithCacheFiles) {
    struct Case {
        int useAlcFiles;
        bool drawingInCache;  // the model's cache file holds the drawing found by reference
    };
    for (const Case& c : {Case{1, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.useAlcFiles);
        // Without this the cache file written in the first round would still be there in the
        // second, which expects none.
        clearCaches();
        emptySession();
        openProduct();
        settings.USE_ALC_FILES = c.useAlcFiles;
        settings.SEARCH_FOR_DRAWINGS = -1;
        settings.SEARCH_DRAWINGS_BY_REFERENCE = -1;
        std::string before = settingsText();
        std::string trace = run(ShowStructure);
        EXPECT_EQ(has(trace, "- search for drawings\n"), c.useAlcFiles >= 0) << trace;
        std::string cacheFile = getAlcFileName("c:\\other\\top.asm");
        EXPECT_EQ(fileExists(cacheFile), c.drawingInCache);
        if (c.drawingInCache) {
            EXPECT_TRUE(has(readFile(cacheFile), "plan.drw")) << readFile(cacheFile);
        }
        EXPECT_EQ(settingsChangedSince(before), "");
    }
}

// An instance is built from its generic's file: once the generic gains or swaps a
// component, a later session's walk of the instance from its cache shows it.
TEST_F(StructureCommandTest, ShowStructureOfAnInstanceFollowsItsGenericsFile) {
    struct Case {
        const char* name;
        std::vector<std::string> components;  // of box.asm after the change
        std::string tree;                     // the instance's level in the later session
    };
    const std::vector<Case> cases = {
        {"a component added",
         {"a.prt", "b.prt"},
         "[0][1] a.prt\n    |----------- [0][2] b.prt\n    |----iG----- [0][3] box.asm\n"},
        {"a component replaced", {"c.prt"}, "[0][1] c.prt\n    |----iG----- [0][2] box.asm\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearCaches();
        emptySession();
        resetDrawingSearch();
        for (const char* part : {"a.prt", "b.prt", "c.prt"}) {
            put(std::string("c:\\other\\") + part, ModelBuilder("prt"));
        }
        put("c:\\other\\box.asm", ModelBuilder("asm").component(11, "a.prt").columns({}).instance("BOX1"));
        settings.TREE_SHOW_IDS = -1;
        open("c:\\other\\BOX1<BOX>.asm");
        ASSERT_EQ(press("ShowStructure"), standin::Press::Ran);
        ASSERT_TRUE(fileExists(getAlcFileName("c:\\other\\box1.asm")));

        // A later session, after box.asm was changed and saved.
        emptySession();
        resetDrawingSearch();
        ModelBuilder changed("asm");
        int id = 10;
        for (const std::string& component : c.components) {
            changed.component(++id, component);
        }
        changed.columns({}).instance("BOX1").write("c:\\other\\box.asm");
        ASSERT_EQ(platform::setModificationTime("c:\\other\\box.asm", 4000000000LL), 0);
        open("c:\\other\\BOX1<BOX>.asm");
        ASSERT_EQ(press("ShowStructure"), standin::Press::Ran);
        std::string file = traceText("ShowStructure.txt");
        EXPECT_TRUE(has(file, "  |-----In---- [0][0] box1.asm\n    |----------- " + c.tree)) << file;
    }
}

TEST_F(StructureCommandTest, ShowStructureComesBackWhenAStepFails) {
    enum class Failure { folder, traceFile, message };
    struct Case {
        const char* name;
        Failure failure;
        const char* inTrace;  // a line the failure leaves in the trace
    };
    // When the folder cannot be entered the walk runs from c:\work\, so the tree names the model's
    // folder behind top.asm; in the other two cases the start of that line is enough. The last
    // line is the command's own report of the failed host call.
    const Case cases[] = {
        {"the model's folder cannot be entered", Failure::folder, "[0][0] top.asm [c:\\other\\]"},
        {"the trace file cannot be opened", Failure::traceFile, "[0][0] top.asm"},
        {"the closing message fails", Failure::message,
         "*** ShowStructure() -> ProMessageDisplay: USER successfully run action() : -28 = PRO_TK_MSG_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySession();
        // The trace file case removes this folder, so it is made again for the case that follows.
        makeFolder("c:\\Melgrun\\trace");
        openProduct();
        settings.TREE_SHOW_IDS = -1;
        std::string before = settingsText();
        // The failure is set up only after the product is open, so it meets the calls of the
        // command and not those of the preparation.
        switch (c.failure) {
            case Failure::folder:
                standin::injectFailure("ProDirectoryChange", PRO_TK_GENERAL_ERROR);
                break;
            case Failure::traceFile:
                removeTree("c:\\Melgrun\\trace");
                break;
            case Failure::message:
                standin::injectFailure("ProMessageDisplay", PRO_TK_MSG_NOT_FOUND, -1);
                break;
        }
        // The checks read the captured standard output and not the trace file, since in one of the
        // cases that file cannot be opened.
        std::string trace = run(ShowStructure);
        // Injected failures are taken away before anything else calls the host, so that they
        // cannot reach the checks below or the next round's preparation.
        standin::clearFailures();
        EXPECT_TRUE(has(trace, c.inTrace)) << trace;
        EXPECT_TRUE(has(trace, "----------- end ShowStructure -----------")) << trace;
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(settingsChangedSince(before), "");
        EXPECT_EQ(actionTraceFile, nullptr);
    }
}

// Whichever name or folder the host cannot turn into text, the report never shows one
// built from the rest ("<.asm>", "top.", ":\\other\\"); a report that differs from the
// clean one says what failed. Each conversion of a run fails in turn, on a drive with and
// without caches.
TEST_F(StructureCommandTest, ShowStructureShowsNoNameTheHostCouldNotConvert) {
    const std::regex wrongName(R"(<\.[a-z]{3}>|\] \.[a-z]{3}|[a-z0-9]\.(>| \[)|(^|[^a-z]):\\)");
    openProduct();
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "warm" : "cold");
        if (!cached) {
            clearCaches();
        }
        int before = standin::callCount("ProWstringToStringN");
        run(ShowStructure);
        int conversions = standin::callCount("ProWstringToStringN") - before;
        const std::string clean = traceText("ShowStructure.txt");
        ASSERT_GT(conversions, 0);
        for (int failing = 0; failing < conversions; ++failing) {
            SCOPED_TRACE(failing);
            if (!cached) {
                clearCaches();
            }
            standin::journalClear();
            standin::injectFailure("ProWstringToStringN", PRO_TK_GENERAL_ERROR, 1, failing);
            std::string out = run(ShowStructure);
            standin::clearFailures();
            std::string report = traceText("ShowStructure.txt");
            std::smatch found;
            EXPECT_FALSE(std::regex_search(report, found, wrongName)) << found.str() << "\n" << report;
            if (report != clean) {
                EXPECT_TRUE(has(out, "ProWstringToStringN() : -1")) << out;
                // A report short of a name is no success.
                EXPECT_TRUE(closingMessages().empty()) << report;
            }
            // The walk runs in the model's folder; without the directory it left, the
            // command cannot come back, and says so.
            if (getWorkingDirectory() != "c:\\work\\") {
                EXPECT_TRUE(has(out, "*** could not get the working directory -> not changed back from <c:\\other\\>"))
                    << out;
                setWorkingDirectory("c:\\work\\");
            }
        }
    }
}

// The way back into the user's folder is the command's last change of directory: when
// the host refuses it, the run says so and does not end as a success.
TEST_F(StructureCommandTest, ShowStructureThatCouldNotComeBackEndsAsAFailure) {
    openProduct();
    int before = standin::callCount("ProDirectoryChange");
    run(ShowStructure);
    int changes = standin::callCount("ProDirectoryChange") - before;
    ASSERT_GE(changes, 2);
    standin::journalClear();
    standin::injectFailure("ProDirectoryChange", PRO_TK_GENERAL_ERROR, 1, changes - 1);
    std::string out = run(ShowStructure);
    standin::clearFailures();
    EXPECT_TRUE(has(out, "*** setWorkingDirectory() -> ProDirectoryChange() : -1 = PRO_TK_GENERAL_ERROR")) << out;
    EXPECT_EQ(getWorkingDirectory(), "c:\\other\\");
    EXPECT_EQ(failureMessages(), std::vector<std::string>{"ShowStructure"});
    EXPECT_TRUE(closingMessages().empty());
}

TEST_F(StructureCommandTest, ShowStructureWithDrawingsListsWhatEachDrawingShows) {
    openProduct();
    std::string before = settingsText();
    std::string trace = run(ShowStructureWithDrawings);
    std::string file = traceText("ShowStructureWithDrawings.txt");
    EXPECT_TRUE(has(file, "plan.drw")) << file;
    size_t block = file.find("drawings in structure:\n");
    // The test has to stop here if the block is missing: searching from npos finds nothing, and
    // the substr(npos) in the failure text would then throw.
    ASSERT_NE(block, std::string::npos) << file;
    EXPECT_LT(file.find("models that are modified:\n"), block);
    // The search starts at the drawings block because the tree further up names top.asm too; only
    // a hit behind the heading shows that the drawing's model was listed.
    EXPECT_NE(file.find("top.asm", block), std::string::npos) << file.substr(block);
    EXPECT_EQ(closingMessages(), (std::vector<std::string>{"ShowStructureWithDrawings"}));
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(settingsChangedSince(before), "");
}

// A drawing made after the walk wrote its caches is listed by the next session's walk.
TEST_F(StructureCommandTest, ShowStructureWithDrawingsListsADrawingMadeAfterTheCaches) {
    openProduct();
    ASSERT_EQ(press("ShowStructDrawings"), standin::Press::Ran);
    EXPECT_FALSE(has(traceText("ShowStructureWithDrawings.txt"), "detail.drw"));

    emptySession();
    resetDrawingSearch();
    put("c:\\other\\detail.drw", ModelBuilder("drw").drawingModel("top.asm"));
    openProduct();
    ASSERT_EQ(press("ShowStructDrawings"), standin::Press::Ran);
    std::string file = traceText("ShowStructureWithDrawings.txt");
    size_t block = file.find("drawings in structure:\n");
    ASSERT_NE(block, std::string::npos) << file;
    EXPECT_NE(file.find("detail.drw", block), std::string::npos) << file.substr(block);
    EXPECT_NE(file.find("plan.drw", block), std::string::npos) << file.substr(block);
}

TEST_F(StructureCommandTest, ShowBomPrintsTheBillOfAnAssemblyAfterAWalkWithoutCaches) {
    putProduct();
    struct Case {
        const char* model;
        const char* inFile;
    };
    // A part has no bill of material, yet the command treats it as a normal run: the file says so,
    // and the closing message and the display of the file follow as they do for the assembly.
    const Case cases[] = {
        {"c:\\other\\top.asm", "BOM of model <top.asm>:\n"},
        {"c:\\other\\a.prt", "current model is not a assambly ...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        emptySession();
        open(c.model);
        standin::journalClear();
        std::string before = settingsText();
        std::string trace = run(ShowBom);
        std::string file = traceText("ShowBom.txt");
        EXPECT_TRUE(has(file, "try to print \"bill of material\" tree\n")) << file;
        EXPECT_TRUE(has(file, c.inFile)) << file;
        // The walk went to the main trace only, outside the model's folder.
        EXPECT_FALSE(has(file, "infoCode")) << file;
        // "c:\other\" has nine characters, so substr(9) leaves the bare file name:
        // "c:\other\top.asm" becomes "top.asm".
        EXPECT_TRUE(has(trace, "[0][0] " + std::string(c.model).substr(9) + " [c:\\other\\]")) << trace;
        EXPECT_FALSE(has(trace, "- search for drawings\n")) << trace;
        EXPECT_FALSE(fileExists(getAlcFileName(c.model)));
        EXPECT_EQ(journalKinds(), (std::vector<std::string>{"message", "info"}));
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(settingsChangedSince(before), "");
    }
}

// A short chain with a drawing of its middle assembly, line by line and the walk's own
// lines with it: the structure through the host and from the caches, with the drawings
// searched by reference, and the bill of materials, each level one step deeper.
TEST_F(StructureCommandTest, AShortChainOfNestedAssembliesLineByLine) {
    putChain("c:\\chain\\", 4, modelTime);
    put("c:\\chain\\a2.drw", ModelBuilder("drw").drawingModel("a2.asm"));
    ASSERT_EQ(setWorkingDirectory(std::string("c:\\chain\\")), PRO_TK_NO_ERROR);
    settings.TRACE_OFF_AT_WORK = -1;
    struct Case {
        const char* button;
        const char* command;
    };
    const Case cases[] = {
        {"ShowStructure", "ShowStructure"},
        {"ShowStructure", "ShowStructure"},
        {"ShowStructDrawings", "ShowStructureWithDrawings"},
        {"ShowBOM", "ShowBom"},
    };
    std::string text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        emptySession();
        open("c:\\chain\\a0.asm");
        stdoutOf([&] { EXPECT_EQ(press(c.button), standin::Press::Ran); });
        text += std::string("---- ") + c.button + "\n" + traceText(std::string(c.command) + ".txt");
    }
    expectGolden("structure_step/chain", text);
}

// A chain of nested assemblies (a0.asm holds a1.asm, ..., the last one p.prt): through
// the host and again from the caches, the tree runs from the root to the part at the
// chain's depth, every model once, and each model is listed; the top-model and reference
// searches over the chain's caches find its ends.
TEST_F(StructureCommandTest, ShowStructureOfAChainOfTenThousandNestedAssemblies) {
    const int assemblies = 10000;
    const Names chain = putChain("c:\\chain\\", assemblies, modelTime);
    ASSERT_EQ(setWorkingDirectory(std::string("c:\\chain\\")), PRO_TK_NO_ERROR);
    settings.TREE_SHOW_IDS = -1;
    for (const char* pass : {"through the host", "from the caches"}) {
        SCOPED_TRACE(pass);
        emptySession();
        open("c:\\chain\\a0.asm");
        int before = retrievals();
        stdoutOf([&] { EXPECT_EQ(press("ShowStructure"), standin::Press::Ran); });
        // No time stamps to mask: the file is read as it stands.
        std::string file = readFile(traceFileOf("ShowStructure"));
        // Each tree line holds its level's blanks and "|----------- [father][serial] name";
        // the other lines are few.
        std::vector<std::string> tree;
        std::string rest;
        std::istringstream lines(file);
        for (std::string line; std::getline(lines, line);) {
            size_t text = line.find_first_not_of(' ');
            if (text != std::string::npos && line.compare(text, 2, "|-") == 0) {
                tree.push_back(line);
            } else {
                rest += line + "\n";
            }
        }
        ASSERT_EQ(tree.size(), chain.size());
        EXPECT_EQ(tree.front(), "  |----------- [0][0] a0.asm");
        EXPECT_EQ(tree[1], "    |----------- [0][1] a1.asm");
        EXPECT_EQ(tree.back(), std::string(2 + 2 * assemblies, ' ') + "|----------- [9999][10000] p.prt");
        EXPECT_TRUE(has(rest, "      10001. <c:\\chain\\p.prt>\n")) << rest.substr(0, 2000);
        EXPECT_FALSE(has(rest, "***")) << rest.substr(0, 2000);
        EXPECT_TRUE(fileExists(getAlcFileName("c:\\chain\\a9999.asm")));
        if (std::string(pass) == "from the caches") {
            EXPECT_EQ(retrievals(), before) << "every level from its cache";
        }
        EXPECT_EQ(closingMessages(), (std::vector<std::string>{"ShowStructure"}));
        standin::journalClear();
    }

    // From the same caches: the chain's root is the one top model of its folder, and the
    // part is used by the deepest assembly alone.
    EXPECT_EQ(press("ShowTopModels"), standin::Press::Ran);
    EXPECT_TRUE(containsBlock(readFile(traceFileOf("ShowTopModelsInWorkingDirectory")),
                              "  top objects without any reference:\n"
                              "    c:\\chain\\a0.asm\n"
                              "  \n"
                              "  top objects who are in a drawing or are dependencies:\n"));
    emptySession();
    open("c:\\chain\\p.prt");
    EXPECT_EQ(press("ShowReference"), standin::Press::Ran);
    std::string references = readFile(traceFileOf("ShowReferenceWithCheck"));
    EXPECT_TRUE(has(references, "found for <p.prt> <1> references. print it ...\n")) << references;
    EXPECT_TRUE(has(references, "found <p.prt> as reference in <a9999.asm>. path: <c:\\chain\\>\n")) << references;
}

TEST_F(StructureCommandTest, TheModifiedModelsCommandsListTheModifiedModels) {
    struct Case {
        int (*command)();
        const char* name;
        bool needsWindow;
        bool treeInFile;  // the trace file was opened before the walk
        std::vector<std::string> kinds;
    };
    // treeInFile is false in both rows, so the walk's marker "infoCode" must be missing from
    // either file. The rows differ in the window they need and in the order of message and
    // display.
    const Case cases[] = {
        {ShowModifiedModelsStructure, "ShowModifiedModelsStructure", true, false, {"info", "message"}},
        // Its closing message comes before the trace file is shown.
        {ShowModifiedModelsInSession, "ShowModifiedModelsInSession", false, false, {"message", "info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySession();
        openProduct();
        if (!c.needsWindow) {
            // Closing the windows takes away the current model but leaves sub.asm in session and
            // modified, so the session command must still list it.
            closeEveryWindow();
        }
        std::string before = settingsText();
        run(c.command);
        std::string file = traceText(std::string(c.name) + ".txt");
        EXPECT_TRUE(has(file, "models that are modified:\n")) << file;
        EXPECT_TRUE(has(file, "      1. <sub.asm>\n")) << file;
        EXPECT_EQ(has(file, "infoCode"), c.treeInFile) << file;
        EXPECT_EQ(journalKinds(), c.kinds);
        EXPECT_EQ(closingMessages(), (std::vector<std::string>{c.name}));
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(settingsChangedSince(before), "");
    }
}

TEST_F(StructureCommandTest, TheSessionAndReferenceListingsWorkWhereTheUserIs) {
    struct Case {
        const char* name;
        const char* button;  // null: no button calls it
        int (*command)();
        bool withWindow;
        std::vector<std::string> inFile;
        std::vector<std::string> kinds;
    };
    // The star behind sub.asm is again the mark of a modified model. An empty inFile means that no
    // particular line is expected; the closing line and the display of the file are still checked
    // for that row.
    const Case cases[] = {
        {"ShowModelsInSession",
         "ShowModelsInSession",
         ShowModelsInSession,
         true,
         {"workingDirectory is set to: <c:\\work\\>\n", ": <top.asm>\n", "  path: <c:\\other\\>\n", ": <sub.asm>*\n"},
         {"info", "message"}},
        // The session is listed with no window open as well.
        {"ShowModelsInSession",
         "ShowModelsInSession",
         ShowModelsInSession,
         false,
         {": <top.asm>\n"},
         {"info", "message"}},
        // Every reference type of the current model; its closing message comes before
        // the trace file is shown.
        {"ShowToolkitReferences",
         nullptr,
         ShowToolkitReferences,
         true,
         {"try to print ext references of the current model\n", "printExternReferences (modelName: <top.asm>) -> in\n",
          "PRO_ALL_REF_TYPES: All ref types\n"},
         {"message", "info"}},
        // Without a current model the trace file is still shown, but no message.
        {"ShowToolkitReferences", nullptr, ShowToolkitReferences, false, {}, {"info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.withWindow ? " with a window" : " without a window"));
        emptySession();
        openProduct();
        if (!c.withWindow) {
            closeEveryWindow();
        }
        std::string before = settingsText();
        // The count is compared after the run because the directory alone would not tell: a
        // command that changed it and came back would also end in c:\work\.
        int directoryChanges = standin::callCount("ProDirectoryChange");
        if (c.button != nullptr) {
            // stdoutOf() returns the captured text, so the result of the press is carried out
            // through this variable. It starts with a value that fails the check if the press does
            // not set it.
            standin::Press pressed = standin::Press::NoSuchButton;
            stdoutOf([&] { pressed = press(c.button); });
            EXPECT_EQ(pressed, standin::Press::Ran);
        } else {
            run(c.command);
        }
        std::string file = traceText(std::string(c.name) + ".txt");
        for (const std::string& line : c.inFile) {
            EXPECT_TRUE(has(file, line)) << line << "\n--- in ---\n" << file;
        }
        EXPECT_EQ(has(file, "printExternReferences"), std::string(c.name) == "ShowToolkitReferences" && c.withWindow);
        EXPECT_TRUE(has(file, "----------- end " + std::string(c.name) + " -----------")) << file;
        EXPECT_EQ(journalKinds(), c.kinds);
        ASSERT_EQ(standin::journalOf("info").size(), 1u);
        EXPECT_EQ(standin::journalOf("info")[0].path, "c:\\Melgrun\\trace\\" + std::string(c.name) + ".txt");
        EXPECT_EQ(standin::callCount("ProDirectoryChange"), directoryChanges);
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(settingsChangedSince(before), "");
    }
    // The button is offered only while the session holds a model; called anyway, the
    // listing of an empty session is written and shown.
    emptySession();
    // Drops the entries of the last table row, so that the closing message found below belongs to
    // this call.
    standin::journalClear();
    EXPECT_EQ(press("ShowModelsInSession"), standin::Press::Unavailable);
    EXPECT_EQ(call("ShowModelsInSession"), standin::Press::Ran);
    std::string file = traceText("ShowModelsInSession.txt");
    EXPECT_TRUE(has(file, "get models in session:\n")) << file;
    // The earlier rows wrote a file of the same name that did hold top.asm, so its absence shows
    // that the file was written anew.
    EXPECT_FALSE(has(file, ": <top.asm>")) << file;
    EXPECT_EQ(closingMessages(), (std::vector<std::string>{"ShowModelsInSession"}));
}

TEST_F(StructureCommandTest, TheInvertingCommandsWalkWithTheirSettingTurnedAndPutItBack) {
    // A part with a family table and one instance, which gives the instance setting something to
    // act on. It lies in the working directory.
    put("c:\\work\\screw.prt", ModelBuilder("prt").columns({}).instance("M6"));
    struct Case {
        const char* name;
        int (*command)();
        int settingsStruct::*setting;
        int value;
        const char* line;  // the option line the inverted setting shows
        bool lineSeen;
    };
    // Each command runs with its setting at -1 and at 1 and must show the opposite:
    // RETRIEVE_INST_RECURSIVE at -1 makes ShowStructGeneric print the option line, at 1 the line
    // is missing. Testing both directions tells an inversion from a setting that is merely forced
    // on.
    const Case cases[] = {
        {"ShowStructGeneric", ShowStructGeneric, &settingsStruct::RETRIEVE_INST_RECURSIVE, -1,
         "- retrieve instances recursive\n", true},
        {"ShowStructGeneric", ShowStructGeneric, &settingsStruct::RETRIEVE_INST_RECURSIVE, 1,
         "- retrieve instances recursive\n", false},
        {"ShowStructDependencies", ShowStructDependencies, &settingsStruct::RETRIEVE_DEPENDENCIES, 1,
         "- retrieve also dependencies\n", false},
        {"ShowStructDependencies", ShowStructDependencies, &settingsStruct::RETRIEVE_DEPENDENCIES, -1,
         "- retrieve also dependencies\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        emptySession();
        open("c:\\work\\screw.prt");
        standin::journalClear();
        settings.*(c.setting) = c.value;
        // Switched on so that the missing "- search for drawings" line below shows the command
        // turning the search off for its walk. The settings text is taken afterwards, so this 1
        // has to be back at the end too.
        settings.SEARCH_FOR_DRAWINGS = 1;
        std::string before = settingsText();
        std::string trace = run(c.command);
        EXPECT_EQ(has(trace, c.line), c.lineSeen) << trace;
        EXPECT_FALSE(has(trace, "- search for drawings\n")) << trace;
        EXPECT_FALSE(has(trace, "models that are modified:\n")) << trace;
        EXPECT_EQ(journalKinds(), (std::vector<std::string>{"message", "info"}));
        EXPECT_EQ(settingsChangedSince(before), "");
    }
    // Without a current model the trace file is still written and shown, and no message.
    emptySession();
    standin::journalClear();
    run(ShowStructGeneric);
    EXPECT_EQ(journalKinds(), (std::vector<std::string>{"info"}));
    EXPECT_TRUE(has(traceText("ShowStructGeneric.txt"), "----------- end ShowStructGeneric -----------"));
}

}  // namespace
