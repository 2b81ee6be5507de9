// Saving (next version, index file of a generic, instances, a failed save),
// regeneration by kind and the model check.
#include <algorithm>

#include "ProMdl.h"
#include "failures.h"
#include "modelFile.h"
#include "modelSession.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "settings.h"
#include "standin.h"
#include "support/addinFixture.h"
#include "trace.h"
#include "util.h"

namespace {

using standin::ModelFile;

// Tests that change or examine a retrieved model: saving, regenerating, checking and highlighting.
// A model file is put in place, retrieved by its path and handed to the function under test; then
// the files on disk, the trace and the host's records are compared. Failures are injected after
// the retrieval, so they meet only the step in question.
class ModelsSaveTest : public AddinFixture {
  protected:
    // A part with a LENGTH of 10.0 and a family table driven by that parameter, with the instances
    // M6 and M8. It serves the tests on index files and on saving instances.
    static ModelFile generic() {
        ModelFile screw = modelOf("prt");
        screw.parameters.push_back(standin::Parameter{"LENGTH", {standin::PARAM_DOUBLE, 10.0, "", 0, false}, false});
        screw.familyTable = standin::FamilyTable{};
        screw.familyTable->columns.push_back(standin::FamilyColumn{"LENGTH", 1});
        for (const char* name : {"M6", "M8"}) {
            standin::FamilyRow row;
            row.name = name;
            // One cell per column: the table has the single column LENGTH, and the cell is left at
            // its default value.
            row.cells.resize(1);
            screw.familyTable->rows.push_back(row);
        }
        return screw;
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a
    // failed retrieval the test therefore goes on with whatever model came back, and the path in
    // the message tells which file it was.
    ProMdl retrieveFrom(const std::string& path) {
        ProMdl model = nullptr;
        EXPECT_EQ(retrieveModelFromPath(path, &model), 0) << path;
        return model;
    }
    // The trace written since `before`.
    std::string traceSince(const std::string& before) const {
        // `before` must be an earlier traceText() of the same test. The trace only grows, so its
        // old length marks the start of the new part; a longer text would make substr throw.
        return traceText().substr(before.size());
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

// A walk holds each folder's versions; its own saves must not leave it with the old ones.
TEST_F(ModelsSaveTest, HeldVersionsListEachFolderOnceAndFollowTheAddInsSaves) {
    putModel("c:\\lib\\bolt.prt.1", modelOf("prt"));
    putModel("c:\\lib\\nut.prt.4", modelOf("prt"));
    ProMdl bolt = retrieveFrom("c:\\lib\\bolt.prt");
    // From here to the end of the test the listing of a folder is held, so repeated questions
    // about versions do not go to the host again.
    fileVersionsScope walk;
    {
        // Only the outermost scope lets go of what is held.
        fileVersionsScope nested;
        // The first question about c:\lib makes the host list the folder. The answer is held by
        // the outer scope and has to outlive the nested one.
        EXPECT_EQ(getHighestProeFileVersion("c:\\lib\\bolt.prt"), 1);
    }
    // Counted after the nested scope has ended. If that scope had dropped the listing, the next
    // look-up would raise the number.
    int listings = standin::callCount("ProFilesList");
    // nut was not asked for before, but it lies in the folder already listed. The upper-case
    // spelling finds the same entry, and a file that is not there gives -1 without a new listing.
    EXPECT_EQ(getHighestProeFileVersion("c:\\lib\\nut.prt"), 4);
    EXPECT_EQ(getHighestProeFileVersion("c:\\lib\\NUT.PRT"), 4);
    EXPECT_EQ(getHighestProeFileVersion("c:\\lib\\washer.prt"), -1);
    EXPECT_EQ(standin::callCount("ProFilesList"), listings);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");

    ASSERT_EQ(saveModel(bolt, -1), 0);
    // The save wrote version 2, so the held listing with version 1 is out of date and must be
    // dropped. A walk that went on with 1 would work with the wrong file.
    EXPECT_EQ(getHighestProeFileVersion("c:\\lib\\bolt.prt"), 2);
    // Saving and asking again cost one new listing together, not one per question.
    EXPECT_EQ(standin::callCount("ProFilesList"), listings + 1);
}

TEST_F(ModelsSaveTest, SaveWritesTheNextVersionInTheModelsFolder) {
    putModel("c:\\lib\\bolt.prt.1", modelOf("prt"));
    ProMdl bolt = retrieveFrom("c:\\lib\\bolt.prt");

    EXPECT_EQ(saveModel(bolt, -1), 0);
    EXPECT_TRUE(fileExists("c:\\lib\\bolt.prt.2"));
    // The model came from c:\lib while the user is in c:\work. The new version belongs next to the
    // old one and must not land in the working directory.
    EXPECT_FALSE(fileExists("c:\\work\\bolt.prt.2"));
    // The user's working directory is the same after the save as before it.
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    // The other value of the second argument also writes a new version: 1 became 2 with the first
    // save and becomes 3 with this one.
    EXPECT_EQ(saveModel(bolt, 1), 0);
    EXPECT_TRUE(fileExists("c:\\lib\\bolt.prt.3"));
    // The model itself reports the version just written, so later look-ups by its full name point
    // to the new file.
    EXPECT_EQ(getModelNameWithPathAndVersion(bolt).value_or(""), "c:\\lib\\bolt.prt.3");
    EXPECT_EQ(traceText().find("*** saveModel"), std::string::npos);
}

// A working directory the host could not give is no way back: the save stays where the
// user is, and the host still writes into the model's own folder.
TEST_F(ModelsSaveTest, ASaveThatCouldNotRememberTheDirectoryDoesNotLeaveIt) {
    putModel("c:\\lib\\bolt.prt.1", modelOf("prt"));
    ProMdl bolt = retrieveFrom("c:\\lib\\bolt.prt");
    // The directory can get lost in two ways: the host does not return it, or its wide text cannot
    // be converted. Both must have the same effect.
    for (const char* function : {"ProDirectoryCurrentGet", "ProWstringToStringN"}) {
        SCOPED_TRACE(function);
        int changes = standin::callCount("ProDirectoryChange");
        standin::injectFailure(function, PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(saveModel(bolt, -1), 0);
        // Cleared before the directory is read below, so that the injected failure does not hit
        // the check itself.
        standin::clearFailures();
        // No change at all, neither into the model's folder nor back. Leaving without knowing the
        // way back would strand the user in another folder.
        EXPECT_EQ(standin::callCount("ProDirectoryChange"), changes);
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    }
    // Both rounds saved: starting from version 1, the first wrote 2 and the second 3.
    EXPECT_TRUE(fileExists("c:\\lib\\bolt.prt.3"));
}

TEST_F(ModelsSaveTest, SavingAGenericWritesTheIndexFile) {
    putModel("c:\\lib\\screws\\screw.prt", generic());
    ProMdl screw = retrieveFrom("c:\\lib\\screws\\screw.prt");
    // Makes sure that the index checked below is written by the save and was not there from the
    // start.
    ASSERT_FALSE(fileExists("c:\\lib\\screws\\screws.idx"));

    EXPECT_EQ(saveModel(screw, -1), 0);
    // The file was stored without a version, which counts as 0, so the first save writes version
    // 1.
    EXPECT_TRUE(fileExists("c:\\lib\\screws\\screw.prt.1"));
    // The index is named after its folder, screws, not after the generic screw.
    std::string index = readFile("c:\\lib\\screws\\screws.idx");
    // rfind with position 0 can only match at the very start, so this checks that the index begins
    // with the text; the content is printed when it does not.
    EXPECT_EQ(index.rfind("INST_IDX", 0), 0u) << index;
    EXPECT_NE(index.find("M6"), std::string::npos);
    EXPECT_NE(index.find("M8"), std::string::npos);
}

TEST_F(ModelsSaveTest, InstancesAreSavedOnlyWhenTheSettingSaysSo) {
    putModel("c:\\lib\\screws\\screw.prt", generic());
    ProMdl screw = retrieveFrom("c:\\lib\\screws\\screw.prt");
    ASSERT_NE(screw, nullptr);
    ProMdl m6 = nullptr;
    ASSERT_EQ(retrieveModel(std::string("c:\\lib\\screws\\"), "m6", "prt", &m6), 0);
    ASSERT_EQ(isInstanceModel(m6), 1);

    std::string before = traceText();
    // The save answers 0 although nothing is written: skipping an instance is no failure. A caller
    // that needs the file has to look at the setting as well.
    EXPECT_EQ(saveModel(m6, -1), 0);
    EXPECT_FALSE(fileExists("c:\\lib\\screws\\screw.prt.1"));
    EXPECT_FALSE(has(traceSince(before), "model is instance!"));

    settings.SAVE_INSTANCES = 1;
    // Taken anew, so that the line checked next comes from the second save.
    before = traceText();
    EXPECT_EQ(saveModel(m6, -1), 0);
    EXPECT_TRUE(has(traceSince(before), "model is instance! Save it allways ...\n"));
    // An instance has no file of its own: its generic's file is written.
    EXPECT_TRUE(fileExists("c:\\lib\\screws\\screw.prt.1"));
}

TEST_F(ModelsSaveTest, FailedSaveIsReportedWithItsStatus) {
    ModelFile locked = modelOf("prt");
    locked.simulate.cannotSave = true;
    putModel("c:\\work\\locked.prt", locked);
    ProMdl model = retrieveFrom("c:\\work\\locked.prt");

    // The host's code is returned as it is. -17, PRO_TK_CANT_WRITE, appears in the trace twice:
    // once from the failure handler, which names the failed action, and once from saveModel for
    // its own call.
    EXPECT_EQ(saveModel(model, -1), PRO_TK_CANT_WRITE);
    EXPECT_FALSE(fileExists("c:\\work\\locked.prt.1"));
    std::string trace = traceText();
    EXPECT_TRUE(has(trace, "dbms failure: <dbms_save_object>\n"));
    EXPECT_TRUE(has(trace, "*** error on last action() -> dbms_save_object() : -17 = PRO_TK_CANT_WRITE"));
    EXPECT_TRUE(has(trace, "*** saveModel() -> ProMdlSave() : -17 = PRO_TK_CANT_WRITE"));

    // A model the host cannot describe is not saved either, and says so.
    EXPECT_EQ(saveModel(nullptr, -1), PRO_TK_BAD_INPUTS);

    // The failure handler is registered for the save alone: a later failing save
    // outside saveModel reaches no handler.
    std::string after = traceText();
    // Goes to the host directly, past saveModel. It fails in the same way, but leaves no handler
    // line in the trace.
    EXPECT_EQ(ProMdlSave(model), PRO_TK_CANT_WRITE);
    EXPECT_FALSE(has(traceSince(after), "dbms failure"));
}

TEST_F(ModelsSaveTest, RegenerationByKind) {
    struct Case {
        const char* name;
        ModelFile model;
        int flags;
        std::vector<std::string> lines;  // in this order
        std::vector<std::string> absent;
        ProError result = PRO_TK_NO_ERROR;  // the failure met; not PRO_TK_NO_ERROR: the run's work failed
    };
    // Builds a part whose regeneration ends with the given code. The other values of the outcome
    // stay empty.
    auto failing = [](int result) {
        ModelFile model;
        model.type = "prt";
        model.simulate.regeneration = standin::RegenerationOutcome{result, {}, std::nullopt};
        return model;
    };
    ModelFile sheets = modelOf("drw");
    sheets.drawing = standin::DrawingContent{};
    sheets.drawing->sheets.resize(3);
    // Only the middle one of the three sheets fails, which shows that the loop carries on to the
    // third and that the message counts from 1: index 1 is sheet <2>.
    sheets.drawing->sheets[1].regeneration = PRO_TK_GENERAL_ERROR;
    // Flags 0 and 16 are written by name, the combination 5 as a number. Unattached features and a
    // sheet that is not current are traced but do not make the run a failure, so their `result`
    // stays at PRO_TK_NO_ERROR; the codes for a real failure do. A layout is neither a solid with
    // a status nor a drawing with sheets, so it gets just the enclosing lines.
    std::vector<Case> cases = {
        {"good",
         modelOf("prt"),
         0,
         {"regenerateModel (good.prt) -> in\n", "regeneration status: PRO_SOLID_REGENERATED\n",
          "try to regenerate with option PRO_REGEN_NO_FLAGS\n", "regeneration status: PRO_SOLID_REGENERATED\n",
          "regenerateModel (good.prt) -> out\n"},
         {"*** "}},
        {"flags", modelOf("asm"), 5, {"try to regenerate with option 5\n"}, {"*** "}},
        {"forced", modelOf("prt"), 16, {"try to regenerate with option PRO_REGEN_FORCE_REGEN\n"}, {}},
        {"unattached",
         failing(PRO_TK_UNATTACHED_FEATS),
         0,
         {"*** Unattached features were detected, but there was no regeneration failure\n"},
         {}},
        {"complex",
         failing(PRO_TK_REGEN_AGAIN),
         0,
         {"*** The model is too complex to regenerate the first time\n"},
         {},
         PRO_TK_REGEN_AGAIN},
        {"failure",
         failing(PRO_TK_GENERAL_ERROR),
         0,
         {"*** Failure in regeneration\n", "*** regeneration status: PRO_SOLID_FAILED_REGENERATION\n"},
         {"unknown failure"},
         PRO_TK_GENERAL_ERROR},
        {"flagsbad", failing(PRO_TK_BAD_INPUTS), 0, {"*** Incompatible flags used\n"}, {}, PRO_TK_BAD_INPUTS},
        {"context",
         failing(PRO_TK_BAD_CONTEXT),
         0,
         {"*** Invalid regen flags and/or combination of regeneration flags if mixed with PRO_REGEN_FORCE_REGEN\n"},
         {},
         PRO_TK_BAD_CONTEXT},
        {"odd",
         failing(PRO_TK_NOT_IMPLEMENTED),
         0,
         {"*** Failure in regeneration -> unknown failure\n",
          "*** regenerateModel() -> ProSolidRegenerate() : -9 = PRO_TK_NOT_IMPLEMENTED"},
         {},
         PRO_TK_NOT_IMPLEMENTED},
        {"sheets",
         sheets,
         0,
         {"found <3> sheets in drawing\n", "try to regenerate sheet <1>\n", "try to regenerate sheet <2>\n",
          "sheet <2> is not the current sheet ...\n", "try to regenerate sheet <3>\n"},
         {"regeneration status", "sheet <1> is not", "sheet <3> is not"}},
        {"plan", modelOf("lay"), 0, {"regenerateModel (plan.lay) -> out\n"}, {"regeneration status", "sheets"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("c:\\work\\") + c.name + "." + c.model.type;
        putModel(path, c.model);
        ProMdl model = retrieveFrom(path);
        std::string before = traceText();
        // Starts the tally afresh for each case; a failure from an earlier row would otherwise
        // still count here.
        beginRunTally();
        // The answer is 0 whatever happened; a failure shows in the run's tally.
        EXPECT_EQ(regenerateModel(model, c.flags), 0);
        EXPECT_EQ(runFailed(), c.result != PRO_TK_NO_ERROR);
        std::string trace = traceSince(before);
        size_t at = 0;
        for (const std::string& line : c.lines) {
            // The search starts behind the line found last, which checks the order and lets a text
            // be asked for twice. "good" lists its status before and after the regeneration: the
            // second entry needs a second occurrence and is not satisfied by the first.
            size_t found = trace.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\n" << trace;
            // When a line is missing, the position stays where it was, so the remaining lines are
            // still checked and reported.
            at = found == std::string::npos ? at : found + line.size();
        }
        for (const std::string& text : c.absent) {
            EXPECT_FALSE(has(trace, text)) << text << "\n" << trace;
        }
    }
    // Over all the cases together this host function is called once; the parts, the assembly and
    // the drawing are regenerated through other calls.
    EXPECT_EQ(standin::callCount("pro_regenerate_object"), 1);
    // The flags reach the host as they are, combinations too.
    std::vector<int> flags = standin::regenerateFlags();
    EXPECT_NE(std::find(flags.begin(), flags.end(), 5), flags.end());
    EXPECT_NE(std::find(flags.begin(), flags.end(), 16), flags.end());
}

// A host call of the regeneration that fails: the regeneration's own calls make it a
// failure of the run's work; the sheet that is not the current one and the status
// queries, which only tell, do not.
TEST_F(ModelsSaveTest, FailedHostCallsOfTheRegeneration) {
    // The row says which host call fails, whether that counts against the run, and what the trace
    // then says. The answer of regenerateModel stays 0 in every row, so the tally is the only way
    // for a caller to notice.
    struct Case {
        const char* model;
        const char* function;
        ProError result;   // the failure met; not PRO_TK_NO_ERROR: the run's work failed
        const char* line;  // in the trace
    };
    ModelFile drawing = modelOf("drw");
    drawing.drawing = standin::DrawingContent{};
    // Two sheets, so there is something to lose when their number cannot be read: the count then
    // becomes 0 and no sheet is regenerated, which counts as a failure.
    drawing.drawing->sheets.resize(2);
    putModel("c:\\work\\plan.drw", drawing);
    putModel("c:\\work\\part.prt", modelOf("prt"));
    const Case cases[] = {
        {"plan.drw", "ProDwgDraftRegenerate", PRO_TK_GENERAL_ERROR,
         "*** regenerateModel() -> ProDwgDraftRegenerate() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"plan.drw", "ProDrawingSheetsCount", PRO_TK_GENERAL_ERROR, "found <0> sheets in drawing\n"},
        {"plan.drw", "ProDwgSheetRegenerate", PRO_TK_NO_ERROR, "sheet <1> is not the current sheet ...\n"},
        {"part.prt", "ProSolidRegenerate", PRO_TK_GENERAL_ERROR, "*** Failure in regeneration\n"},
        {"part.prt", "ProSolidRegenerationstatusGet", PRO_TK_NO_ERROR, "*** regeneration status: UNKNOWN???\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // Retrieved before the failure is injected, so the injected call can fail only in the
        // regeneration.
        ProMdl model = retrieveFrom(std::string("c:\\work\\") + c.model);
        std::string before = traceText();
        beginRunTally();
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(regenerateModel(model, 0), 0);
        EXPECT_EQ(runFailed(), c.result != PRO_TK_NO_ERROR);
        std::string trace = traceSince(before);
        EXPECT_TRUE(has(trace, c.line)) << trace;
        // Must come before the next round, where the model is retrieved again and another function
        // is meant to fail alone.
        standin::clearFailures();
    }
}

TEST_F(ModelsSaveTest, RegenerationStatusNames) {
    EXPECT_STREQ(getRegenerationStatusName(0), "PRO_SOLID_REGENERATED");
    EXPECT_STREQ(getRegenerationStatusName(1), "PRO_SOLID_NEEDS_REGENERATION");
    EXPECT_STREQ(getRegenerationStatusName(2), "PRO_SOLID_FAILED_REGENERATION");
    // The known values are 0 to 2. 3 is the first beyond them and gets a fixed text instead of a
    // null pointer, so the result can be printed without a check.
    EXPECT_STREQ(getRegenerationStatusName(3), "UNKNOWN???");
    // A status other than a good one is marked with asterisks, the unknown 7 included.
    printRegenerationStatus(7);
    EXPECT_TRUE(has(traceText(), "*** regeneration status: UNKNOWN???\n"));
}

TEST_F(ModelsSaveTest, ModelCheckCountsAndMissingModule) {
    ModelFile bolt = modelOf("prt");
    // Two errors, one warning and a model saved by the check.
    bolt.simulate.modelCheck = standin::ModelCheckCounts{2, 1, true};
    putModel("c:\\work\\bolt.prt", bolt);
    ProMdl model = retrieveFrom("c:\\work\\bolt.prt");

    EXPECT_EQ(modelCheck(model), 0);
    // The line with the errors starts with asterisks because there are some. With a count of 0 it
    // is indented by blanks instead, as in the test of the output location.
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-   *** errors:     <2>\n"
                              "-<T>-       warnings:   <1>\n"
                              "-<T>-       modelSaved: <PRO_B_TRUE>\n"));

    standin::injectFailure("ProModelcheckExecute", PRO_TK_NOT_IMPLEMENTED);
    // Errors found in the model are a result and give 0, as above; only a check that could not run
    // gives the host's code.
    EXPECT_EQ(modelCheck(model), PRO_TK_NOT_IMPLEMENTED);
    std::string trace = traceText();
    EXPECT_TRUE(has(trace, "*** modelCheck() -> ProModelcheckExecute() : -9 = PRO_TK_NOT_IMPLEMENTED"));
    EXPECT_TRUE(has(trace, "modelCheck returns an error. Not installed?\n"));

    // Without a model there is nothing to check and nothing reaches the host.
    standin::journalClear();
    int calls = standin::callCount("ProModelcheckExecute");
    // The injected failure is still in force and would give PRO_TK_NOT_IMPLEMENTED. The different
    // code and the unchanged call count both show that the function turned back before the host
    // call.
    EXPECT_EQ(modelCheck(nullptr), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(standin::callCount("ProModelcheckExecute"), calls);
}

TEST_F(ModelsSaveTest, ModelCheckOutputLocation) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    ProMdl model = retrieveFrom("c:\\work\\bolt.prt");
    struct Case {
        const char* name;
        std::optional<std::string> directory;
        const char* output;
    };
    const std::vector<Case> cases = {
        {"model's folder", std::nullopt, "c:\\work\\ModelCheck_bolt.prt"},
        {"setting with backslash", std::string("d:\\mc\\"), "d:\\mc\\ModelCheck_bolt.prt"},
        {"setting without backslash", std::string("d:\\mc"), "d:\\mc\\ModelCheck_bolt.prt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.MODEL_CHECK_DIRECTORY = c.directory;
        EXPECT_EQ(modelCheck(model), 0);
        std::vector<standin::ModelCheckCall> calls = standin::modelCheckCalls();
        // The list holds the calls of all rounds so far and its last entry is the current one;
        // back() on an empty vector would be undefined.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().output, c.output);
        EXPECT_EQ(calls.back().model, "bolt.prt");
        EXPECT_EQ(calls.back().showUi, 0);
        EXPECT_EQ(calls.back().mode, 1);
        // The missing backslash goes into the path that is built, not into the setting: "d:\mc"
        // has to read the same afterwards.
        EXPECT_EQ(calls.back().config, 0);
        // The setting itself keeps its text.
        EXPECT_EQ(settings.MODEL_CHECK_DIRECTORY, c.directory);
    }
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-       errors:     <0>\n"
                              "-<T>-       warnings:   <0>\n"
                              "-<T>-       modelSaved: <PRO_B_FALSE>\n"));
}

TEST_F(ModelsSaveTest, HighlightOnlyPartsAndAssemblies) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    putModel("c:\\work\\sheet.drw", modelOf("drw"));
    ProMdl bolt = retrieveFrom("c:\\work\\bolt.prt");
    ProMdl sheet = retrieveFrom("c:\\work\\sheet.drw");
    highlightModel(bolt);
    unhighlightModel(bolt);
    highlightModel(sheet);
    // The whole log is compared, so a single entry for the drawing would fail the test. Its
    // highlight request is dropped before it reaches the host.
    EXPECT_EQ(standin::highlightLog(), (std::vector<std::string>{"highlight bolt.prt 1", "unhighlight bolt.prt"}));
}

}  // namespace
