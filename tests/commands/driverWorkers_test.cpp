// The workers: the directory openers, the generic of an instance, chosen parameters,
// the session listing, the sweep of cache files and the clean-up by pattern.
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "alc.h"
#include "driver.h"
#include "failures.h"
#include "modelSession.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "services/cacheFixture.h"
#include "settings.h"
#include "standin.h"
#include "structureWalk.h"
#include "support/modelBuilder.h"
#include "trace.h"
#include "util.h"

namespace {

using Names = std::vector<std::string>;

// A test here makes its files and models, calls mark(), runs one worker and then reads three
// separate records: the trace, the journal of dialogs and the window list. The mark limits the
// trace only; the dialogs are limited by standin::journalClear(), so a test with several rounds
// that checks its notes has to clear the journal as well.
class WorkersTest : public CacheFixture {
  protected:
    // The trace from the mark on, each line without the two blanks every line starts with.
    std::string trace() const {
        std::string text;
        for (const std::string& line : linesOf(traceText().substr(start_))) {
            // One pair of blanks is taken off, not the whole indentation, so the nesting of the
            // trace can still be checked: a line with four leading blanks is compared with two.
            // Each line gets its own line end, so a last line the worker left open also ends in
            // one here.
            text += (line.rfind("  ", 0) == 0 ? line.substr(2) : line) + "\n";
        }
        return text;
    }
    // The texts of the note dialogs shown since the journal was cleared.
    static Names notes() {
        Names texts;
        for (const standin::JournalEntry& entry : standin::journalOf("dialog")) {
            texts.push_back(entry.text);
        }
        return texts;
    }
    // The models of the open windows, in window order, and the active one.
    static Names windowModels() {
        Names names;
        for (const standin::WindowInfo& window : standin::windowList()) {
            // A window whose model gives no name still takes its place in the list as "-", so the
            // expected lists compare both the number and the order of the windows.
            names.push_back(getModelName(window.model).value_or("-"));
        }
        return names;
    }
    // The answer is an empty text when no window is active, which is what the table rows expect
    // whose worker opens nothing.
    static std::string activeModel() {
        for (const standin::WindowInfo& window : standin::windowList()) {
            if (window.active) {
                return getModelName(window.model).value_or("-");
            }
        }
        return "";
    }
    // An empty working directory "c:\work\" and a fresh session, for the next case.
    void freshWorkingDirectory() {
        // The cache folder goes with the working directory, because a cache of the previous case
        // could otherwise describe a model of the same name in the next one. The mark is set last,
        // so whatever the clean-up itself traces stays out of the next comparison. The settings
        // are not touched here: a value set by one case is still there in the next.
        removeTree("c:\\work");
        makeFolder("c:\\work");
        removeTree("c:\\Melgrun\\alc");
        makeFolder("c:\\Melgrun\\alc");
        standin::resetSession();
        standin::journalClear();
        mark();
    }
};

// ---- Directory openers -----------------------------------------------------------------------------

TEST_F(WorkersTest, EachDirectoryOpenerShowsItsModelsOrSaysItFoundNone) {
    // One row is one worker with one set of files. The texts in lines are looked up one by one, so
    // the order is checked inside a block but not between two blocks; lines that must follow each
    // other belong in the same block. An entry must not be empty, since its first character is
    // read.
    struct Case {
        const char* name;
        std::function<void()> worker;
        std::function<void()> files;  // what the working directory holds
        Names windows;                // models shown, in window order
        std::string active;
        Names notes;
        std::vector<std::string> lines;  // trace blocks; "!" first: a text the trace must not hold
    };
    // Both the drawing and the layout rows use these files, so each opener also has to pass over
    // the other kind. The second drawing exists only as version 2: the trace names it with the
    // version, the window without.
    auto drawings = [] {
        ModelBuilder("prt").write("c:\\work\\bracket.prt");
        ModelBuilder("drw").drawingModel("bracket.prt").write("c:\\work\\bracket.drw.2");
        ModelBuilder("drw").drawingModel("bracket.prt").write("c:\\work\\assy.drw");
        ModelBuilder("lay").write("c:\\work\\plan.lay");
    };
    // The files are taken in the order box.asm, mill.mfg, rig.asm. For mill.mfg its assembly
    // rig.asm is shown first and then the model itself, which is listed as mill.asm. When rig.asm
    // has its own turn it gets no second window but becomes active, so the active window is the
    // second of three and not the last.
    auto mfg = [] {
        ModelBuilder("asm").write("c:\\work\\rig.asm");
        ModelBuilder("asm").write("c:\\work\\box.asm");
        ModelBuilder mill("mfg");
        mill.file().mfg = standin::MfgContent{1, "rig.asm"};
        mill.write("c:\\work\\mill.mfg");
        ModelBuilder("prt").write("c:\\work\\bracket.prt");
    };
    // Two sources make a generic known here: the index file names screw, and a cache header names
    // box.asm. plain.prt is in neither and must not be opened.
    auto generics = [this] {
        ModelBuilder("prt").columns({"D"}).instance("M6").write("c:\\work\\screw.prt");
        ModelBuilder("prt").write("c:\\work\\plain.prt");
        // Known from its cache only.
        ModelBuilder("asm").columns({"N"}).instance("BOX_S").write("c:\\work\\box.asm");
        // The list of the cache stays empty, so the kind in its header alone has to mark box.asm
        // as a generic.
        writeAlcFile(headerOf("box.asm", "c:\\work\\", modelIsGeneric), {});
        // The index file holds the name in capitals, and the trace takes it over with the type
        // added, as SCREW.prt, while the window shows the model's own name screw.prt. Comparisons
        // of the two must ignore case.
        writeFile("c:\\work\\work.idx", idxBlocks({{"SCREW", {"M6"}}}));
    };
    // The folder is not empty but holds a part only, so the rows that find nothing also prove that
    // a part is not taken for one of the wanted kinds.
    auto nothing = [] { ModelBuilder("prt").write("c:\\work\\bracket.prt"); };
    auto drawingsWithNdf = [drawings] {
        drawings();
        // These two settings stay on for the rows that follow, since freshWorkingDirectory() does
        // not put them back. A new row that needs them off has to set them itself or stand before
        // this one.
        settings.CREATE_NDF_CURRENT_MODEL = 1;
        settings.NDF_TYPES = "PRO_DXF_FILE";
    };
    // The row for neutral data files ends with one window for two drawings, because the second
    // replaces the first. In its counterpart without drawings the user gets the dialog but the
    // trace must not hold the text, unlike in the other rows that find nothing.
    const std::vector<Case> cases = {
        {"drawings",
         doDisplayDrawingsInWorkDir,
         drawings,
         {"assy.drw", "bracket.drw"},
         "bracket.drw",
         {},
         {"found drawings. try to retrieve and display them:\n  <0>: <c:\\work\\assy.drw>\n"
          "  <1>: <c:\\work\\bracket.drw.2>\n",
          "\ntry to retrieve model: <c:\\work\\assy.drw>\n"}},
        {"no drawing",
         doDisplayDrawingsInWorkDir,
         nothing,
         {},
         "",
         {"Could not found any drawing in working directory"},
         {"open drawings in working directory\n" + std::string(68, '-') +
          "\n\nCould not found any drawing in working directory\n"}},
        {"layouts",
         doDisplayLayoutsInWorkDir,
         drawings,
         {"plan.lay"},
         "plan.lay",
         {},
         {"layouts in workingDirectory:\n  <c:\\work\\plan.lay>\ntry to retrieve model: <c:\\work\\plan.lay>\n"}},
        {"no layout",
         doDisplayLayoutsInWorkDir,
         nothing,
         {},
         "",
         {"Could not found any layout in working directory"},
         {"Could not found any layout in working directory\n"}},
        {"a manufacturing model's assembly first",
         doDisplayMfgOrAsmInWorkDir,
         mfg,
         {"box.asm", "rig.asm", "mill.asm"},
         "rig.asm",
         {},
         {"try to retrieve and display models:\n0: <c:\\work\\box.asm>\n1: <c:\\work\\mill.mfg>\n"
          "2: <c:\\work\\rig.asm>\n",
          "retrieveModel (c:\\work\\mill.mfg) -> out: 0\n  -> display the asm of the mfg\n"}},
        {"no manufacturing model or assembly",
         doDisplayMfgOrAsmInWorkDir,
         nothing,
         {},
         "",
         {"Could not found any MFG or assembly in working directory"},
         // The line is left open, so the next one follows it.
         {"Could not found any MFG or assembly in working directory"}},
        {"generics",
         doDisplayGenericsInWorkDir,
         generics,
         {"box.asm", "screw.prt"},
         "screw.prt",
         {},
         {"found generics:\n  <c:\\work\\box.asm>\n  <c:\\work\\SCREW.prt>\n\n"
          "try to retrieve and display model: <c:\\work\\box.asm>\n"}},
        {"neutral data files of drawings, each in the current window",
         doCreateNdfDrawingsWorkDir,
         drawingsWithNdf,
         {"bracket.drw"},
         "bracket.drw",
         {},
         {"ndf drawings in working directory\n", "try to retrieve model: <c:\\work\\assy.drw>\n",
          "<assy.drw>: <PRO_DXF_FILE> ok\n", "<bracket.drw>: <PRO_DXF_FILE> ok\n"}},
        {"no drawing for neutral data files",
         doCreateNdfDrawingsWorkDir,
         nothing,
         {},
         "",
         {"Could not found any drawing in working directory"},
         {"ndf drawings in working directory\n", "!Could not found any drawing"}},
        {"no generic",
         doDisplayGenericsInWorkDir,
         nothing,
         {},
         "",
         {"Could not found any generic in working directory -> please analyze models"},
         {"Could not found any generic in working directory -> please analyze models\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorkingDirectory();
        // With the trace switched off during the work the lines of the single retrievals would be
        // absent, and the rows that expect them would fail.
        settings.TRACE_OFF_AT_WORK = -1;
        c.files();
        c.worker();
        EXPECT_EQ(windowModels(), c.windows);
        EXPECT_EQ(activeModel(), c.active);
        EXPECT_EQ(notes(), c.notes);
        for (const std::string& block : c.lines) {
            bool absent = block[0] == '!';
            // One comparison serves both kinds of entry: for "!Could not found any drawing" the
            // mark is cut off and the search has to give false, for any other entry it has to give
            // true.
            EXPECT_EQ(has(trace(), absent ? block.substr(1) : block), !absent) << block << "\n--- in ---\n" << trace();
        }
        // A worker that left the trace off would silence the rows after it, so the switch is
        // checked in each round.
        EXPECT_EQ(traceEnabled, 1);
    }
}

TEST_F(WorkersTest, TheOpenersWorkWithTheTraceOffAndSwitchItOnAgain) {
    // The list of the drawings found is traced before the switch-off and so still appears; the
    // line for each retrieval falls into the silent stretch. The last check shows that the worker
    // turns the trace on again.
    settings.TRACE_OFF_AT_WORK = 1;
    ModelBuilder("drw").write("c:\\work\\assy.drw");
    doDisplayDrawingsInWorkDir();
    EXPECT_EQ(windowModels(), Names{"assy.drw"});
    EXPECT_TRUE(has(trace(), "found drawings. try to retrieve and display them:\n  <0>: <c:\\work\\assy.drw>\n"));
    EXPECT_FALSE(has(trace(), "try to retrieve model:"));
    EXPECT_EQ(traceEnabled, 1);
}

TEST_F(WorkersTest, TheDrawingsOfAStructureOpenFromItsFolder) {
    settings.SEARCH_FOR_DRAWINGS = 1;
    settings.FILTER_DRAWINGS = -1;
    ModelBuilder("prt").write("c:\\lib\\bolt.prt");
    ModelBuilder("asm").component(11, "bolt.prt").write("c:\\lib\\box.asm");
    ProMdl box = nullptr;
    ASSERT_EQ(standin::openModel("c:\\lib\\box.asm", &box), 0);

    doDisplayDrawingsStructure(box);
    EXPECT_EQ(notes(), Names{"Could not found any drawing in structure"});
    EXPECT_TRUE(has(trace(), "Could not found any drawing in structure\n")) << trace();
    EXPECT_EQ(windowModels(), Names{"box.asm"});

    ModelBuilder("drw").drawingModel("bolt.prt").write("c:\\lib\\bolt.drw");
    ModelBuilder("drw").drawingModel("box.asm").write("c:\\lib\\box.drw");
    // The first call walked the same assembly when it had no drawings. The cache folder is emptied
    // so that no cache from that walk can answer for the second one and hide the two new drawings.
    removeTree("c:\\Melgrun\\alc");
    makeFolder("c:\\Melgrun\\alc");
    standin::journalClear();
    mark();
    doDisplayDrawingsStructure(box);
    EXPECT_EQ(notes(), Names{});
    EXPECT_TRUE(has(trace(), "display drawings ...\n" + std::string(68, '-') +
                                 "\n\nfound drawings in structure:\n  0: <bolt.drw>\n  1: <box.drw>\n"))
        << trace();
    // box.asm was open before the call and keeps the first window. The drawings follow in the
    // order of the traced list, each in a window of its own, and the last one opened is active.
    EXPECT_EQ(windowModels(), (Names{"box.asm", "bolt.drw", "box.drw"}));
    EXPECT_EQ(activeModel(), "box.drw");
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    EXPECT_EQ(traceEnabled, 1);
}

TEST_F(WorkersTest, TheDrawingsOfAStructureWhoseFolderCannotBeEnteredStayClosedAndTheRunFails) {
    settings.SEARCH_FOR_DRAWINGS = 1;
    settings.FILTER_DRAWINGS = -1;
    ModelBuilder("prt").write("c:\\lib\\bolt.prt");
    ModelBuilder("asm").component(11, "bolt.prt").write("c:\\lib\\box.asm");
    ModelBuilder("drw").drawingModel("box.asm").write("c:\\lib\\box.drw");
    ProMdl box = nullptr;
    ASSERT_EQ(standin::openModel("c:\\lib\\box.asm", &box), 0);
    struct Case {
        const char* function;  // fails once
        const char* said;
    };
    // The two failures come at different points: in the first the change of folder is refused, in
    // the second the present folder cannot be read. Then the worker would not know where to return
    // to, so it does not enter the other folder at all.
    const Case cases[] = {
        {"ProDirectoryChange", "*** could not change to <c:\\lib\\>\n"},
        {"ProDirectoryCurrentGet", "*** could not get the working directory -> <c:\\lib\\> not entered\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        standin::journalClear();
        mark();
        // The tally is started anew in each round, so that runFailed() further down speaks of this
        // call and not of the round before.
        beginRunTally();
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, 0);
        doDisplayDrawingsStructure(box);
        // The injected failure is taken away before the checks, because they ask for the working
        // directory themselves and could otherwise meet a failure meant for the worker.
        standin::clearFailures();
        EXPECT_TRUE(has(trace(), c.said)) << trace();
        EXPECT_EQ(windowModels(), Names{"box.asm"});
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
        EXPECT_TRUE(runFailed());
        EXPECT_EQ(traceEnabled, 1);
    }
}

// ---- Generics against the index file -----------------------------------------------------------------

class WrongGenericsTest : public WorkersTest {
  protected:
    // Each block is a generic's name and the names of its instances, without a type. A second call
    // replaces the whole index file, so all generics of a test have to be given at once.
    void putIdx(const std::vector<std::pair<std::string, std::vector<std::string>>>& blocks) {
        writeFile("c:\\work\\work.idx", idxBlocks(blocks));
    }
    // A model can be in session without a window, so this list is compared beside windowModels()
    // to see whether the check removed what it had loaded itself.
    static Names sessionNames() {
        Names names;
        for (ProMdl model : getModelsInSession()) {
            names.push_back(getModelName(model).value_or("-"));
        }
        return names;
    }
};

TEST_F(WrongGenericsTest, AGenericThatFailsItsCheckStaysOpenAndTheUsersModelsStayInSession) {
    // screw agrees with the index file, bolt does not (b2 is listed but not in its
    // table), nut agrees and was in session before, modified and in no window.
    ModelBuilder("prt").columns({"D"}).instance("M6", {}, 0).instance("M8", {}, 0).write("c:\\work\\screw.prt");
    ModelBuilder("prt").columns({"D"}).instance("B1", {}, 0).write("c:\\work\\bolt.prt");
    ModelBuilder("prt").columns({"D"}).instance("N1", {}, 0).write("c:\\work\\nut.prt");
    putIdx({{"SCREW", {"M6", "M8"}}, {"BOLT", {"B1", "B2"}}, {"NUT", {"N1"}}});
    ModelBuilder("prt").write("c:\\lib\\draft.prt");
    ModelBuilder("prt").write("c:\\lib\\shown.prt");
    ProMdl nut = nullptr;
    ProMdl draft = nullptr;
    // nut and draft are only retrieved, which gives them no window. Both are then marked as
    // modified: a worker that dropped them and read them again from disk would lose the mark, even
    // if the names in session looked right afterwards.
    ASSERT_EQ(retrieveModelFromPath(std::string("c:\\work\\nut.prt"), &nut), 0);
    ASSERT_EQ(retrieveModelFromPath(std::string("c:\\lib\\draft.prt"), &draft), 0);
    ASSERT_EQ(standin::markModified(nut), 0);
    ASSERT_EQ(standin::markModified(draft), 0);
    ASSERT_EQ(standin::openModel("c:\\lib\\shown.prt"), 0);
    mark();

    doDisplayWrongGenericsInWorkDir();

    EXPECT_EQ(windowModels(), (Names{"shown.prt", "bolt.prt"}));
    // screw.prt is absent: it was loaded for its check, passed it and was removed again. nut.prt
    // passed too but stays, because it was in session before the call. bolt.prt stays because its
    // check failed.
    EXPECT_EQ(sessionNames(), (Names{"nut.prt", "draft.prt", "shown.prt", "bolt.prt"}));
    EXPECT_EQ(isModelModified(nut), 1);
    EXPECT_EQ(isModelModified(draft), 1);
    EXPECT_EQ(notes(), Names{});
    const std::string t = trace();
    EXPECT_TRUE(has(t, "open wrong generics in working directory <c:\\work\\>\n")) << t;
    for (const char* generic : {"SCREW", "BOLT", "NUT"}) {
        EXPECT_TRUE(has(t, std::string("check generic <c:\\work\\") + generic + ".prt>\n")) << generic;
    }
    EXPECT_TRUE(has(t, "  *** could not found <B2.prt> from the idx-file in the modelList!?\n")) << t;
    EXPECT_EQ(traceEnabled, 1);
}

TEST_F(WrongGenericsTest, AGenericThatCannotBeRetrievedIsTracedAndNoGenericGivesANote) {
    ModelBuilder("prt").columns({"D"}).instance("M6", {}, 0).write("c:\\work\\screw.prt");
    putIdx({{"SCREW", {"M6"}}});
    // A retrieval that fails is reported in the trace only. The dialog is kept for a folder in
    // which no generic is found, which the second half of the test checks.
    standin::failModelFile("screw.prt", standin::FileFault::Retrieve);
    doDisplayWrongGenericsInWorkDir();
    EXPECT_TRUE(has(trace(), "check generic <c:\\work\\SCREW.prt>\n")) << trace();
    EXPECT_TRUE(has(trace(), "  *** could not retrieve model <c:\\work\\SCREW.prt>!\n")) << trace();
    EXPECT_EQ(windowModels(), Names{});
    EXPECT_EQ(notes(), Names{});

    // The index file goes with the old folder, so plain.prt is left with nothing that would make
    // it a generic.
    freshWorkingDirectory();
    ModelBuilder("prt").write("c:\\work\\plain.prt");
    doDisplayWrongGenericsInWorkDir();
    EXPECT_EQ(notes(), Names{"Could not found any generic in working directory -> please check models"});
}

TEST_F(WrongGenericsTest, AGenericWhoseRetrievalFailedToRegenerateStaysOpenThoughItsCheckPasses) {
    // gear's retrieval regenerates it and feature 12 fails; screw after it is in order,
    // so the flag is taken afresh for each generic.
    ModelBuilder gear("prt");
    // The 12 in the list of failed features is the number of the feature added at the start of
    // this chain. Table and index file both hold just G1, so the comparison of the instances gives
    // no reason to keep gear.prt open.
    gear.feature(12, 917).columns({"D"}).instance("G1", {}, 0).regenerationOnRetrieval(-55, {12});
    gear.write("c:\\work\\gear.prt");
    ModelBuilder("prt").columns({"D"}).instance("M6", {}, 0).write("c:\\work\\screw.prt");
    putIdx({{"GEAR", {"G1"}}, {"SCREW", {"M6"}}});
    doDisplayWrongGenericsInWorkDir();
    EXPECT_EQ(windowModels(), Names{"gear.prt"});
    EXPECT_EQ(sessionNames(), Names{"gear.prt"});
    // This tells the two reasons for an open window apart: gear.prt has to be there for its failed
    // regeneration and not for a difference in its instances.
    EXPECT_FALSE(has(trace(), "*** different count")) << trace();
}

// Each generic's check, and each generic a reference search walks with its instances,
// asks for the folder's index file: it is looked for once for all of them, in a folder
// of eight generics as in one of four, and the check still opens the one that is wrong.
TEST_F(WrongGenericsTest, TheFoldersIndexFileIsLookedForOnceForAllItsGenerics) {
    settings.RETRIEVE_INST_RECURSIVE = 1;
    std::map<int, std::pair<int, int>> lookups;  // by generics: the check's, the search's
    for (int generics : {4, 8}) {
        SCOPED_TRACE(std::to_string(generics) + " generics");
        freshWorkingDirectory();
        std::vector<std::pair<std::string, std::vector<std::string>>> blocks;
        for (int i = 0; i < generics; ++i) {
            // Built by appending: GCC 12 at -O3 warns falsely on a literal joined to a temporary.
            std::string name = "G";
            name += std::to_string(i);
            ModelBuilder("prt")
                .columns({"D"})
                .instance(name + "A", {}, 0)
                .instance(name + "B", {}, 0)
                .write("c:\\work\\" + name + ".prt");
            // The last one's table holds an instance the index file does not list.
            blocks.push_back({name, i + 1 < generics ? Names{name + "A", name + "B"} : Names{name + "A"}});
        }
        putIdx(blocks);
        const std::string wrong = "g" + std::to_string(generics - 1) + ".prt";

        // The counter runs on through the whole test, so each measurement takes the value before
        // the call and subtracts it.
        int before = folderListings("*.idx");
        doDisplayWrongGenericsInWorkDir();
        lookups[generics].first = folderListings("*.idx") - before;
        EXPECT_EQ(windowModels(), Names{wrong});

        before = folderListings("*.idx");
        std::vector<std::string> references;
        findReferences("c:\\work\\g0a.prt", std::nullopt, "*.prt", 1, 1, &references);
        lookups[generics].second = folderListings("*.idx") - before;
        EXPECT_EQ(references, Names{"c:\\work\\G0.prt"});
    }
    // No fixed number of lookups is asked for, only that eight generics need as many as four. A
    // lookup for each generic would make the two counts differ.
    EXPECT_EQ(lookups[8], lookups[4]);
}

TEST_F(WrongGenericsTest, TheCurrentGenericIsRegeneratedAndChecked) {
    ModelBuilder("prt").columns({"D"}).instance("B1", {}, 0).write("c:\\work\\bolt.prt");
    putIdx({{"BOLT", {"B1", "B2"}}});
    ProMdl bolt = nullptr;
    ASSERT_EQ(standin::openModel("bolt.prt", &bolt), 0);
    // A negative setting is passed to the regeneration as 0, another value as it is: -1 has to
    // give "model 1, 0" and 4 has to give "model 1, 4".
    for (int flags : {-1, 4}) {
        SCOPED_TRACE(flags);
        settings.REGENERATE_MODELS = flags;
        mark();
        doCheckActiveGeneric(bolt);
        Names regenerations;
        for (const standin::CallRecord& call : standin::callLog()) {
            if (std::string(call.function) == "ProSolidRegenerate") {
                regenerations.push_back(call.arguments);
            }
        }
        // Only the last regeneration in the log is compared, so one recorded in the round before
        // does not matter. The list must not be empty, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(regenerations.empty());
        EXPECT_EQ(regenerations.back(), "model 1, " + std::to_string(flags < 0 ? 0 : flags));
        EXPECT_TRUE(has(trace(), "check generic <bolt.prt>\n")) << trace();
        EXPECT_TRUE(has(trace(), "*** could not found <B2.prt> from the idx-file in the modelList!?\n")) << trace();
    }
}

// ---- The generic of an instance -----------------------------------------------------------------------

TEST_F(WorkersTest, TheGenericOfTheCurrentInstanceOpensInANewWindow) {
    ModelBuilder("prt").columns({"D"}).instance("M6").write("c:\\work\\screw.prt");
    ModelBuilder("prt").write("c:\\work\\plain.prt");

    doDisplayHigherGeneric();
    EXPECT_EQ(notes(), Names{"no current/active model!!!"});
    EXPECT_TRUE(has(trace(), "no current/active model!!!\n"));

    // The journal is cleared before each of the next two steps, so notes() gives only the dialog
    // of that step. The trace is not marked anew and grows; this works because each step looks for
    // a text of its own.
    standin::journalClear();
    ASSERT_EQ(standin::openModel("plain.prt"), 0);
    doDisplayHigherGeneric();
    EXPECT_EQ(notes(), Names{"Could not get the generic of the active model!!!"});
    EXPECT_TRUE(has(trace(), "*** could not get the modelId of the generic for model <plain.prt>!!!\n"));

    standin::journalClear();
    // An instance is opened by its own name with the generic's in angle brackets. The window of
    // the instance stays, and the generic is added behind it and becomes active.
    ASSERT_EQ(standin::openModel("m6<screw>.prt"), 0);
    doDisplayHigherGeneric();
    EXPECT_EQ(notes(), Names{});
    EXPECT_TRUE(has(trace(), "found generic of model <m6.prt>: <screw.prt>\n"));
    EXPECT_EQ(windowModels(), (Names{"plain.prt", "m6.prt", "screw.prt"}));
    EXPECT_EQ(activeModel(), "screw.prt");
}

// ---- Chosen parameters ------------------------------------------------------------------------------

TEST_F(WorkersTest, ChosenParametersArePrintedPerModelOncePerEntryNamingThem) {
    ModelBuilder("prt")
        .parameter("D", ModelBuilder::number(6))
        .parameter("L", ModelBuilder::text("long"))
        .parameter("MAT", ModelBuilder::text("steel"))
        .write("c:\\work\\bolt.prt");
    ModelBuilder("prt").parameter("MAT", ModelBuilder::text("brass")).write("c:\\work\\nut.prt");
    ProMdl bolt = nullptr;
    ProMdl nut = nullptr;
    ASSERT_EQ(retrieveModelFromPath(std::string("c:\\work\\bolt.prt"), &bolt), 0);
    ASSERT_EQ(retrieveModelFromPath(std::string("c:\\work\\nut.prt"), &nut), 0);
    mark();
    // Entries are not trimmed: " l" names no parameter; "d" and "D" are one name twice.
    doPrintModelsWithFiltertParameter({bolt, nut}, std::string("mat;d; l;D"));
    // The lines come in the order of the model's parameters and not of the filter: MAT is asked
    // for first but printed after D. Names match without regard to case, so "d" and "D" each give
    // a line for D. A model without a named parameter gets no line for it, as nut.prt with D.
    EXPECT_TRUE(has(trace(), "model(s) with filtert parameter(s):\n" + std::string(68, '-') +
                                 "\n\nbolt.prt:\n  <D>: <6.000000>\n  <D>: <6.000000>\n  <MAT>: <steel>\n\n"
                                 "nut.prt:\n  <MAT>: <brass>\n\n"))
        << trace();
}

// ---- Cache files whose models are gone ---------------------------------------------------------------

TEST_F(WorkersTest, ExistModelFindsAnyVersionAndNeverLeavesTheWorkingDirectory) {
    ModelBuilder("prt").write("c:\\lib\\bolt.prt.3");
    // The file on disk is bolt.prt.3, yet it is asked for without a version and in either case.
    // The answers are 1 and -1, and both count as true in a condition, so the result has to be
    // compared with a number.
    EXPECT_EQ(existModel("c:\\lib\\bolt.prt"), 1);
    EXPECT_EQ(existModel("c:\\lib\\BOLT.PRT"), 1);
    EXPECT_EQ(existModel("c:\\lib\\nut.prt"), -1);
    EXPECT_EQ(existModel("c:\\gone\\bolt.prt"), -1);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
}

class AlcSweepTest : public WorkersTest {
  protected:
    // Such an entry stands in the list of a generic's cache and leads to the caches of its
    // instances. The path is fixed, so it suits only generics whose cache is put for c:\lib\.
    static alcStructInfo instanceEntry(const std::string& name, const std::string& generic) {
        alcStructInfo entry;
        entry.name = name;
        entry.path = "c:\\lib\\";
        entry.modelIs = modelIsInstance;
        entry.genericName = generic;
        entry.visitType = visitTypeGeneric;
        return entry;
    }
    // Only the cache is written and no model file, so a cache can be made for a model, or even a
    // folder, that does not exist.
    static void putCache(const std::string& folder, const std::string& name, int modelIs,
                         const std::vector<alcStructInfo>& list = {}) {
        writeAlcFile(headerOf(name, folder, modelIs), list);
    }
    // The argument is the full path of the model and not of its cache: c:\lib\lost.prt leads to
    // c..lib.lost.prt.alc in the cache folder.
    bool cacheExists(const std::string& modelFile) const {
        return fileExists(getAlcFileName(modelFile));
    }
    // The caches of a folder c:\lib\ in every state the sweep tells apart.
    void caches() {
        // The part exists only as version 3, while its cache speaks of plain.prt. A sweep that
        // looked for the exact name would wrongly remove this cache.
        ModelBuilder("prt").write("c:\\lib\\plain.prt.3");
        ModelBuilder("prt").columns({"D"}).instance("N6").write("c:\\lib\\nut.prt");
        putCache("c:\\gone\\", "a.prt", modelIsNormal);
        putCache("c:\\lib\\", "plain.prt", modelIsNormal);
        putCache("c:\\lib\\", "lost.prt", modelIsNormal);
        // A generic whose file is gone, with its instances' caches.
        putCache("c:\\lib\\", "screw.prt", modelIsGeneric,
                 {instanceEntry("m6.prt", "screw.prt"), instanceEntry("m8.prt", "screw.prt")});
        putCache("c:\\lib\\", "m6.prt", modelIsInstance);
        putCache("c:\\lib\\", "m8.prt", modelIsInstance);
        // An existing generic and its instance, whose own file never exists.
        putCache("c:\\lib\\", "nut.prt", modelIsGeneric, {instanceEntry("n6.prt", "nut.prt")});
        putCache("c:\\lib\\", "n6.prt", modelIsInstance);
        // What is no cache file: a folder and another file.
        makeFolder("c:\\Melgrun\\alc\\old.alc");
        writeFile("c:\\Melgrun\\alc\\readme.txt", "not a cache\n");
    }
};

TEST_F(AlcSweepTest, TheSweepRemovesTheCachesOfModelsThatAreGoneAndNothingElse) {
    caches();
    mark();
    doCheckAlcFiles("c:\\Melgrun\\alc\\");
    EXPECT_FALSE(cacheExists("c:\\gone\\a.prt"));
    EXPECT_FALSE(cacheExists("c:\\lib\\lost.prt"));
    EXPECT_FALSE(cacheExists("c:\\lib\\screw.prt"));
    EXPECT_FALSE(cacheExists("c:\\lib\\m6.prt"));
    EXPECT_FALSE(cacheExists("c:\\lib\\m8.prt"));
    EXPECT_TRUE(cacheExists("c:\\lib\\plain.prt"));
    EXPECT_TRUE(cacheExists("c:\\lib\\nut.prt"));
    EXPECT_TRUE(cacheExists("c:\\lib\\n6.prt"));
    EXPECT_TRUE(fileExists("c:\\Melgrun\\alc\\old.alc"));
    EXPECT_TRUE(fileExists("c:\\Melgrun\\alc\\readme.txt"));
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");

    const std::string t = trace();
    const std::string alc = "c:\\Melgrun\\alc\\";
    // In the block of screw.prt the caches of m6 and m8 have to go before the generic's own. The
    // instances are named only in the list inside that cache, and once it was gone nothing would
    // lead to them. An instance's cache met by itself is passed over, because an instance has no
    // file whose absence could be tested.
    for (const std::string& block : Names{
             "check alc-files:\n  check <" + alc +
                 "c..gone.a.prt.alc>\n    path <c:\\gone\\> not exist: -> remove alc file <" + alc +
                 "c..gone.a.prt.alc>\n",
             "check <" + alc + "c..lib.n6.prt.alc>\n    <" + alc +
                 "c..lib.n6.prt.alc> is instance -> ignore it -> check it with the generic\n",
             "    <c:\\lib\\nut.prt> model exists. Do not need further checks ...\n"
             "    <c:\\lib\\nut.prt> model exists. Do not need further checks ...\n",
             "    generic <c:\\lib\\screw.prt> not exists -> check also the structure!\n"
             "    remove alc file (instance) <" +
                 alc + "c..lib.m6.prt.alc>\n    remove alc file (instance) <" + alc +
                 "c..lib.m8.prt.alc>\n    remove alc file <" + alc + "c..lib.screw.prt.alc>\n",
             "    remove alc file <" + alc + "c..lib.lost.prt.alc>\n",
         }) {
        EXPECT_TRUE(has(t, block)) << block << "\n--- in ---\n" << t;
    }
    EXPECT_FALSE(has(t, "old.alc>")) << t;
}

TEST_F(AlcSweepTest, AFolderThatCannotBeEnteredIsNotSwept) {
    caches();
    // A folder name longer than the host's path field is refused, not cut.
    std::string deep = "c:\\Melgrun\\alc";
    // The text starts with 14 characters and grows by 41 each time: six steps give 260, which is
    // still below 270, and the seventh gives 301.
    while (deep.size() < 270) {
        deep += "\\" + std::string(40, 'd');
    }
    // The long folder is really created, so its refusal comes from the length of the name and not
    // from its absence.
    makeFolder(deep);
    for (const std::string& folder : {std::string("c:\\gone\\alc\\"), deep + "\\"}) {
        SCOPED_TRACE(folder);
        mark();
        doCheckAlcFiles(folder);
        EXPECT_TRUE(has(trace(), "*** could not change to <" + folder + ">\n")) << trace();
        EXPECT_FALSE(has(trace(), "check alc-files:"));
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    }
    // Both caches belong to models that are gone and would be removed by a sweep, so they show
    // that none ran in some other folder instead.
    EXPECT_TRUE(cacheExists("c:\\gone\\a.prt"));
    EXPECT_TRUE(cacheExists("c:\\lib\\lost.prt"));
}

// ---- The session -------------------------------------------------------------------------------------

TEST_F(WorkersTest, TheSessionListingShowsEachModelAndChecksTheSearchPaths) {
    ModelBuilder bolt("prt");
    bolt.parameter("D", ModelBuilder::number(6));
    bolt.file().material = "STEEL";
    bolt.file().materials = {"STEEL"};
    bolt.write("c:\\lib\\bolt.prt");
    // M8 is built with the status 0 and M6 with the default one, which gives the listing both of
    // its texts, "0k" and "Not0k", each spelled with a zero. Opening m6 also brings its generic
    // into session, so screw.prt stands before it as number 1; opening m8 adds no second one.
    ModelBuilder("prt").columns({"D"}).instance("M6").instance("M8", {}, 0).write("c:\\work\\screw.prt");
    ModelBuilder("drw").write("c:\\work\\sheet.drw");
    ASSERT_EQ(standin::openModel("c:\\lib\\bolt.prt"), 0);
    ASSERT_EQ(standin::openModel("m6<screw>.prt"), 0);
    ASSERT_EQ(standin::openModel("m8<screw>.prt"), 0);
    ASSERT_EQ(standin::openModel("sheet.drw"), 0);
    // The mark as modified shows up as a star behind the name, "<sheet.drw>*".
    ASSERT_EQ(standin::markModified(standin::findModel("sheet.drw")), 0);
    // No model here has a parameter NONE, and the listing has to pass over it without a word; the
    // last check of the test looks for that.
    settings.PARAMETERS_TO_SHOW = "D,NONE";
    ASSERT_EQ(setConfigProOption("search_path", "c:\\lib"), 0);
    // Setting the same option again adds a second folder and does not replace the first; the
    // listing has to show both, one found and one not.
    ASSERT_EQ(setConfigProOption("search_path", "c:\\nowhere"), 0);
    // The second line is blank on purpose. It is counted and reported as "2 <> NOK", so the
    // numbers in the listing stay those of the lines in the file.
    writeFile("c:\\work\\paths.txt", "c:\\lib\n\nc:\\nowhere\n");
    ASSERT_EQ(setConfigProOption("search_path_file", "c:\\work\\paths.txt"), 0);
    mark();

    doShowModelsInSession();
    const std::string t = trace();
    EXPECT_TRUE(
        has(t, "get models in session:\n" + std::string(68, '-') + "\n\nworkingDirectory is set to: <c:\\work\\>\n\n"))
        << t;
    for (const std::string& block : Names{
             "0: <bolt.prt>\n  path: <c:\\lib\\>\n  regeneration status: PRO_SOLID_REGENERATED\n"
             "  material: <STEEL>\n  parameter: <D> value: <6.000000>\n  \n",
             "1: <screw.prt>\n  generic\n  regeneration status: PRO_SOLID_REGENERATED\n  \n",
             "2: <m6.prt>\n  instance => isVerified: Not0k, generic: <screw.prt>\n",
             "3: <m8.prt>\n  instance => isVerified: 0k, generic: <screw.prt>\n",
             "4: <sheet.drw>*\n  \n\nsearch path:\n",
             "\ncheck search_path:\n  <c:\\lib> ok\n  <c:\\nowhere> NOK\n",
             "\ncheck search_path_file:\n  check entries in <c:\\work\\paths.txt>:\n    1 <c:\\lib> ok\n"
             "    2 <> NOK\n    3 <c:\\nowhere> NOK\n",
         }) {
        EXPECT_TRUE(has(t, block)) << block << "\n--- in ---\n" << t;
    }
    EXPECT_FALSE(has(t, "NONE"));
}

// ---- References and top models ---------------------------------------------------------------------

TEST_F(WorkersTest, TheReferencesOfTheCurrentModelArePrintedAndOpenedOnRequest) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt");
    ModelBuilder("prt").write("c:\\work\\lone.prt");
    ModelBuilder("asm").component(11, "bolt.prt").write("c:\\work\\box.asm");
    settings.SEARCH_FOR_DRAWINGS = -1;
    settings.SEARCH_DRAWINGS_BY_REFERENCE = -1;

    ASSERT_EQ(standin::openModel("c:\\work\\bolt.prt"), 0);
    mark();
    // The first argument asks for the search alone, the second for opening what was found, and 1
    // switches on while -1 switches off. With the second one off, box.asm may be found but must
    // not get a window.
    doGetReference(1, -1);
    EXPECT_TRUE(has(trace(), "find references for <bolt.prt>\n")) << trace();
    EXPECT_FALSE(has(trace(), "try to retrieve and display models ..."));
    EXPECT_EQ(windowModels(), Names{"bolt.prt"});
    // Both settings were turned off above and have to read the same after the call, whatever the
    // search needed meanwhile.
    EXPECT_EQ(settings.SEARCH_FOR_DRAWINGS, -1);
    EXPECT_EQ(settings.SEARCH_DRAWINGS_BY_REFERENCE, -1);

    mark();
    doGetReference(-1, 1);
    EXPECT_TRUE(has(trace(), "display references for <bolt.prt>\n")) << trace();
    EXPECT_TRUE(has(trace(), "\ntry to retrieve and display models ...\n0: <c:\\work\\box.asm>\n")) << trace();
    EXPECT_EQ(windowModels(), (Names{"bolt.prt", "box.asm"}));
    EXPECT_EQ(activeModel(), "box.asm");
    EXPECT_EQ(notes(), Names{});

    // Nothing uses lone.prt, so even with both arguments on no window is added. The third window
    // in the list is the one opened here by the test.
    ASSERT_EQ(standin::openModel("c:\\work\\lone.prt"), 0);
    mark();
    doGetReference(1, 1);
    EXPECT_TRUE(has(trace(), "Could not found any reference\n")) << trace();
    EXPECT_EQ(notes(), Names{"Could not found any reference"});
    EXPECT_EQ(windowModels(), (Names{"bolt.prt", "box.asm", "lone.prt"}));
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
}

TEST_F(WorkersTest, TopModelsAreOpenedAndGenericsOnlyWhenThereIsNoOtherTopModel) {
    struct Case {
        const char* name;
        bool withBox;
        Names windows;
    };
    // The generic frame.asm is traced as a top object in both rows but opened only in the first.
    // There bolt.prt is used by no assembly and still gets no window; in the second row box.asm
    // uses it and is the one model opened.
    const std::vector<Case> cases = {
        {"only a generic", false, {"frame.asm"}},
        {"a real top model beside it", true, {"box.asm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorkingDirectory();
        ModelBuilder("prt").write("c:\\work\\bolt.prt");
        ModelBuilder("asm").columns({"N"}).instance("FRAME_S", {}, 0).write("c:\\work\\frame.asm");
        if (c.withBox) {
            ModelBuilder("asm").component(11, "bolt.prt").write("c:\\work\\box.asm");
        }
        GetTopObjects(1);
        EXPECT_EQ(windowModels(), c.windows);
        EXPECT_EQ(activeModel(), c.windows.back());
        const std::string t = trace();
        EXPECT_TRUE(has(t, "find top objects in workingdirectory <c:\\work\\>\n")) << t;
        EXPECT_TRUE(has(t, "\ntop objects who are generic models:\n  c:\\work\\frame.asm\n")) << t;
        EXPECT_TRUE(has(t, "\ntry to open the models ...\n")) << t;
        EXPECT_EQ(settings.SEARCH_FOR_DRAWINGS, 1);
    }
}

// ---- Files by pattern -------------------------------------------------------------------------------

TEST_F(WorkersTest, TheCleanUpDeletesMatchingFilesOnlyAndSkipsEmptyPatterns) {
    // The names test the edges of the patterns: ".log" has nothing in place of the star, "123" is
    // matched by a pattern without a star, and "b.prt" must survive although "b.prt.3" beside it
    // is deleted.
    for (const char* file : {"a.log", ".log", "123", "b.prt.3", "b.prt", "keep.txt", "ro.log"}) {
        writeFile(std::string("c:\\work\\") + file, "x\n");
    }
    // The name of this folder matches *.log, but the clean-up is for files, so it has to stay and
    // is not even tried in the trace.
    makeFolder("c:\\work\\old.log");
    makeFolder("c:\\work\\c.prt.2");
    // The read-only file is tried and refused. The trace says so, and the work has to go on with
    // the patterns behind it.
    ASSERT_EQ(chmod(posix("c:\\work\\ro.log").c_str(), 0444), 0);
    // Empty entries, also blank ones, name no file: were they passed on as patterns, a
    // host that lists everything for them would have every file deleted.
    settings.FILES_TO_CLEAN_IN_WORKING_DIRECTORY = "*.log; ;;*.3;123 ";
    mark();
    doCleanUpWorkingDirectory();
    for (const char* file : {"a.log", ".log", "123", "b.prt.3"}) {
        EXPECT_FALSE(fileExists(std::string("c:\\work\\") + file)) << file;
    }
    for (const char* file : {"b.prt", "keep.txt", "ro.log", "old.log", "c.prt.2"}) {
        EXPECT_TRUE(fileExists(std::string("c:\\work\\") + file)) << file;
    }
    const std::string t = trace();
    EXPECT_TRUE(has(t, "try to clean working directory <c:\\work\\>: <*.log; ;;*.3;123 >\n")) << t;
    // The text splits into five entries, of which the blank and the empty one are dropped, leaving
    // *.log, *.3 and 123. The last was given as "123 " with a blank behind it, so the entries are
    // trimmed here, unlike those of the parameter filter above.
    EXPECT_TRUE(has(t,
                    "check file type <*.log>\n  try delete <c:\\work\\.log>\n  try delete <c:\\work\\a.log>\n"
                    "  try delete <c:\\work\\ro.log>\n  could not delete file ...\n"))
        << t;
    EXPECT_TRUE(has(t, "check file type <*.3>\n  try delete <c:\\work\\b.prt.3>\ncheck file type <123>\n")) << t;
    EXPECT_FALSE(has(t, "check file type <>"));
}

}  // namespace
