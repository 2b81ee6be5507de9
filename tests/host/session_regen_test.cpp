// Regeneration by kind with its outcomes, statuses and events; drawings' sheets; the
// model check.
#include <optional>
#include <string>
#include <vector>

#include "ProDevelop.h"
#include "ProDrawing.h"
#include "ProFeature.h"
#include "ProMdl.h"
#include "ProModelcheck.h"
#include "ProNotify.h"
#include "ProSolid.h"
#include "modelSession.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// The handlers append here and the tests compare the whole vector, so order, repeats and missing
// events all count. An entry starts with the event's number as the tests write it: 36 for a
// regenerated feature, 42 for a failed one, 22 for the end of a solid's regeneration. The handlers
// are plain functions without a context argument, hence a variable at file scope.
std::vector<std::string> events;

// The cast drops the handler's signature, so the compiler no longer checks it against the event. A
// handler passed here must take exactly the arguments the event is fired with, since a call
// through any other function type is undefined.
template <typename F>
ProFunction asHandler(F function) {
    return reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(function));
}

ProError onFeatureRegenerated(ProFeature* feature) {
    events.push_back("36 " + std::to_string(feature->id));
    return 0;
}

ProError onFeatureFailed(ProFeature* feature) {
    int type = 0;
    // The feature handed over is one the host answers for.
    ProError known = ProFeatureTypeGet(feature, &type);
    // The suffix turns a failed lookup into a text mismatch: an expected "42 11" also asserts that
    // the host could answer for feature 11 while the event was running.
    events.push_back("42 " + std::to_string(feature->id) + (known == 0 ? "" : " (unknown)"));
    return 0;
}

ProError onSolidRegenerated(ProSolid, ProFeature* feature, ProError result) {
    // A null feature is logged as "-". So "22 11 -1" names feature 11 with result -1, while "22 -
    // 0" is a regeneration that names no feature.
    events.push_back("22 " + (feature == nullptr ? std::string("-") : std::to_string(feature->id)) + " " +
                     std::to_string(result));
    return 0;
}

class SessionRegen : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The log outlives a single test, so entries of the previous one have to go before the
        // handlers are registered again.
        events.clear();
        ASSERT_EQ(ProNotificationSet(PRO_FEATURE_REGEN_POST, asHandler(onFeatureRegenerated)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_FEATURE_REGEN_FAILURE, asHandler(onFeatureFailed)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_SOLID_REGEN_POST, asHandler(onSolidRegenerated)), 0);
    }

    // Returns null when the retrieval fails. The failure is reported with EXPECT because ASSERT
    // cannot be used in a function that returns a value, so the caller runs on. The widening
    // copies char by char and suits plain ASCII names.
    ProMdl retrieved(const std::string& name, int type) {
        std::wstring wide(name.begin(), name.end());
        ProMdl model = nullptr;
        EXPECT_EQ(ProMdlRetrieve(wide.c_str(), type, &model), 0) << name;
        return model;
    }

    static int statusOf(ProMdl model) {
        int status = -1;
        EXPECT_EQ(ProSolidRegenerationstatusGet(model, &status), 0);
        return status;
    }

    static bool modified(ProMdl model) {
        ProBoolean flag = PRO_B_FALSE;
        EXPECT_EQ(ProMdlModificationVerify(model, &flag), 0);
        return flag == PRO_B_TRUE;
    }
};

// Each case writes a part of its own, retrieves it and regenerates it once, then compares result,
// events, status and modification flag. The part's file carries the outcome, except in the last
// case, where a mark on the file name sets it.
TEST_F(SessionRegen, OutcomesStatusesAndEventsOfASolid) {
    struct Case {
        const char* name;
        std::optional<standin::RegenerationOutcome> file;  // the file's own outcome
        std::optional<ProError> mark;                      // failModelFile
        ProError result;
        std::vector<std::string> events;
        int status;
        bool modified;
    };
    // An outcome holds the result of the call, the features that fail and, optionally, a different
    // result for the closing event. In "nothing changed" the call returns 0 while the event
    // carries -12. With {13, 11} as failures the events still come as 11, 13, and the closing
    // event names 11. Failures turn the status to failed and leave the model unmodified.
    const std::vector<Case> cases = {
        {"plain", std::nullopt, std::nullopt, 0, {"36 11", "36 13", "22 - 0"}, PRO_SOLID_REGENERATED, true},
        {"failing",
         standin::RegenerationOutcome{-1, {13, 11}, std::nullopt},
         std::nullopt,
         -1,
         {"42 11", "42 13", "22 11 -1"},
         PRO_SOLID_FAILED_REGENERATION,
         false},
        {"suppressed failing",
         standin::RegenerationOutcome{-1, {12}, std::nullopt},
         std::nullopt,
         -1,
         {"36 11", "36 13", "22 - -1"},
         PRO_SOLID_FAILED_REGENERATION,
         false},
        {"unattached",
         standin::RegenerationOutcome{-55, {}, std::nullopt},
         std::nullopt,
         -55,
         {"36 11", "36 13", "22 - -55"},
         PRO_SOLID_FAILED_REGENERATION,
         false},
        {"again",
         standin::RegenerationOutcome{-56, {}, std::nullopt},
         std::nullopt,
         -56,
         {"36 11", "36 13", "22 - -56"},
         PRO_SOLID_FAILED_REGENERATION,
         false},
        {"nothing changed",
         standin::RegenerationOutcome{0, {}, -12},
         std::nullopt,
         0,
         {"36 11", "36 13", "22 - -12"},
         PRO_SOLID_REGENERATED,
         true},
        {"marked",
         std::nullopt,
         PRO_TK_BAD_CONTEXT,
         PRO_TK_BAD_CONTEXT,
         {"36 11", "36 13", "22 - -8"},
         PRO_SOLID_FAILED_REGENERATION,
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "p";
        // The counter gives the names p1 to p7. A repeated name would find the earlier case's
        // model in session instead of reading the new file.
        name += std::to_string(++n);  // a literal joined to a temporary trips GCC 12 at -O3
        ModelBuilder part("prt");
        // Feature 12 is suppressed and gets no event in any case, even when the outcome lists it
        // as the failing one; the closing event then names no feature. Feature 13 is unregenerated
        // and takes part like 11.
        part.feature(11, 917).feature(12, 917, PRO_FEAT_SUPPRESSED).feature(13, 917, PRO_FEAT_UNREGENERATED);
        part.file().simulate.regeneration = c.file;
        // The file starts the model at "needs regeneration", so both final statuses the cases
        // expect differ from the one checked before the call.
        part.file().simulate.regenerationStatus = PRO_SOLID_NEEDS_REGENERATION;
        part.write("c:\\work\\" + name + ".prt");
        // The mark goes by file name, not by handle, so it can be set before the model is in
        // session. It has to be in place before ProSolidRegenerate runs.
        if (c.mark) {
            standin::failModelFile(name + ".prt", standin::FileFault::Regenerate, *c.mark);
        }
        ProMdl model = retrieved(name, PRO_PART);
        EXPECT_EQ(statusOf(model), PRO_SOLID_NEEDS_REGENERATION);
        // Drops whatever the retrieval logged, so that the comparison below covers the
        // regeneration alone.
        events.clear();
        EXPECT_EQ(ProSolidRegenerate(model, 5), c.result);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(statusOf(model), c.status);
        EXPECT_EQ(modified(model), c.modified);
    }
    // The host recorded the flags of every call: seven cases, seven fives.
    EXPECT_EQ(standin::regenerateFlags(), std::vector<int>(cases.size(), 5));
}

TEST_F(SessionRegen, TheOutcomeCanBeSetForAModelInSession) {
    ModelBuilder("asm").feature(11, 917).write("c:\\work\\box.asm");
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    // The outcome is attached to the handle after retrieval; the file itself asks for no failure.
    // The failing feature 11 gets a 42 and no 36 entry.
    standin::setRegenerationOutcome(box, standin::RegenerationOutcome{-1, {11}, std::nullopt});
    EXPECT_EQ(ProSolidRegenerate(box, 0), -1);
    EXPECT_EQ(events, (std::vector<std::string>{"42 11", "22 11 -1"}));
    // The drawing shares the name "box" with the assembly, so type and extension tell them apart.
    // A drawing is no solid, and both solid calls refuse it with PRO_TK_BAD_INPUTS.
    ModelBuilder("drw").write("c:\\work\\box.drw");
    EXPECT_EQ(ProSolidRegenerate(retrieved("box", PRO_DRAWING), 0), PRO_TK_BAD_INPUTS);
    int status = 0;
    EXPECT_EQ(ProSolidRegenerationstatusGet(standin::findModel("box.drw"), &status), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionRegen, ARetrievedInstanceIsRegeneratedAndItsFailuresRecorded) {
    ModelBuilder screw("prt");
    screw.feature(11, 917).feature(12, 917).columns({}).instance("M6").instance("M8");
    // The outcome belongs to the M8 row alone, so M6, from the same file, regenerates without
    // failures.
    screw.row("M8").regeneration = standin::RegenerationOutcome{-1, {12}, std::nullopt};
    screw.write("c:\\work\\screw.prt");
    ProMdl m6 = retrieved("m6<screw>", PRO_PART);
    // There is one round of events, the instance's. Bringing in the generic on the way adds none.
    EXPECT_EQ(events, (std::vector<std::string>{"36 11", "36 12", "22 - 0"}));
    EXPECT_FALSE(modified(m6)) << "a retrieved model is not modified";
    events.clear();
    // The retrieval itself still returns 0, which retrieved() checks, although the regeneration
    // inside it ended with -1. The failure shows in the events, the status and the failed list.
    ProMdl m8 = retrieved("m8<screw>", PRO_PART);
    EXPECT_EQ(events, (std::vector<std::string>{"36 11", "42 12", "22 12 -1"}));
    EXPECT_EQ(statusOf(m8), PRO_SOLID_FAILED_REGENERATION);
    int* failed = nullptr;
    int* children = nullptr;
    int* external = nullptr;
    ASSERT_EQ(ProSolidFailedfeaturesList(m8, &failed, &children, &external), 0);
    int size = 0;
    ASSERT_EQ(ProArraySizeGet(failed, &size), 0);
    ASSERT_EQ(size, 1);
    EXPECT_EQ(failed[0], 12);
    // ProArrayFree takes the address of the array pointer, so the loop runs over the addresses of
    // the three lists.
    for (int** list : {&failed, &children, &external}) {
        ProArrayFree(reinterpret_cast<ProArray*>(list));
    }
}

// Logs the model's name without its type, so a generic and its instance appear as "18 SCREW" and
// "18 M6".
ProError onRetrieved(ProModelNotifyData* model) {
    events.push_back("18 " + standin::narrowText(model->name));
    return 0;
}

// A generic stored unregenerated: its retrieval regenerates it, so a handler learns of
// the failure while the retrieval runs, before the model's own retrieval event. Its
// instances and later regenerations keep their own outcomes.
TEST_F(SessionRegen, ARetrievalThatRegeneratesFiresTheFailureInsideIt) {
    // Registered in this test alone; the expected logs of the other tests hold no 18 entries.
    ASSERT_EQ(ProNotificationSet(PRO_MDL_RETRIEVE_POST, asHandler(onRetrieved)), 0);
    ModelBuilder screw("prt");
    screw.feature(11, 917).feature(12, 917).columns({}).instance("M6").regenerationOnRetrieval(-1, {12});
    screw.write("c:\\work\\screw.prt");
    ProMdl generic = retrieved("screw", PRO_PART);
    EXPECT_EQ(events, (std::vector<std::string>{"36 11", "42 12", "22 12 -1", "18 SCREW"}));
    EXPECT_EQ(statusOf(generic), PRO_SOLID_FAILED_REGENERATION);
    EXPECT_FALSE(modified(generic));
    int* failed = nullptr;
    int* children = nullptr;
    int* external = nullptr;
    ASSERT_EQ(ProSolidFailedfeaturesList(generic, &failed, &children, &external), 0);
    EXPECT_EQ(standin::hostArraySize(failed), 1);
    for (int** list : {&failed, &children, &external}) {
        ProArrayFree(reinterpret_cast<ProArray*>(list));
    }

    events.clear();
    EXPECT_EQ(retrieved("screw", PRO_PART), generic);
    EXPECT_TRUE(events.empty()) << "a model in session is not retrieved again";
    ProMdl m6 = retrieved("m6<screw>", PRO_PART);
    EXPECT_EQ(events, (std::vector<std::string>{"36 11", "36 12", "22 - 0", "18 M6"}));
    EXPECT_EQ(statusOf(m6), PRO_SOLID_REGENERATED);
    events.clear();
    // The failure set with regenerationOnRetrieval applied to the retrieval only. An explicit
    // regeneration succeeds and moves the status from failed to regenerated.
    EXPECT_EQ(ProSolidRegenerate(generic, 0), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"36 11", "36 12", "22 - 0"}));
    EXPECT_EQ(statusOf(generic), PRO_SOLID_REGENERATED);
}

TEST_F(SessionRegen, DrawingsSheetBySheetAndFormatsThroughTheOlderInterface) {
    standin::Sheet a4;
    // The values come back through the sheet info: 6 as paper size, 420.0 as width, 2 as
    // orientation. The last one is what regenerating this sheet returns, here -1.
    standin::Sheet a3{6, 420.0, 297.0, 11, 2, -1};
    standin::Sheet b{1, 17.0, 11.0, 1, 1, 0};
    ModelBuilder("drw").sheet(a4).sheet(a3).sheet(b).write("c:\\work\\three.drw");
    ModelBuilder("drw").write("c:\\work\\plain.drw");
    ModelBuilder("frm").write("c:\\work\\a4.frm");
    ModelBuilder("prt").write("c:\\work\\bolt.prt");
    ProMdl three = retrieved("three", PRO_DRAWING);
    ProMdl plain = retrieved("plain", PRO_DRAWING);
    ProMdl format = retrieved("a4", PRO_DWGFORM);
    ProMdl bolt = retrieved("bolt", PRO_PART);

    // Regenerating the whole drawing gives 0 although its second sheet fails when regenerated by
    // itself.
    EXPECT_EQ(ProDwgDraftRegenerate(three), 0);
    int count = 0;
    ASSERT_EQ(ProDrawingSheetsCount(three, &count), 0);
    EXPECT_EQ(count, 3);
    std::vector<ProError> sheets;
    // Sheets count from 1, so 0 and 4 lie just outside the three sheets and are refused, while 2
    // returns the -1 of its own.
    for (int sheet = 0; sheet <= 4; ++sheet) {
        sheets.push_back(ProDwgSheetRegenerate(three, sheet));
    }
    EXPECT_EQ(sheets, (std::vector<ProError>{PRO_TK_BAD_INPUTS, 0, -1, 0, PRO_TK_BAD_INPUTS}));
    ProSheetInfo info = {};
    ASSERT_EQ(ProDrawingSheetInfoGet(three, 2, &info), 0);
    EXPECT_EQ(info.paper_size, 6);
    EXPECT_EQ(info.width, 420.0);
    EXPECT_EQ(info.orientation, 2);

    // Without sheets in its file a drawing has one A4 sheet.
    ASSERT_EQ(ProDrawingSheetsCount(plain, &count), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(ProDrawingSheetInfoGet(plain, 1, &info), 0);
    EXPECT_EQ(info.paper_size, 5);
    EXPECT_EQ(info.width, 297.0);
    EXPECT_EQ(info.height, 210.0);
    EXPECT_EQ(info.units, 11);

    ProSolid* solids = nullptr;
    ASSERT_EQ(ProDrawingSolidsCollect(plain, &solids), 0) << "a drawing without models is no error";
    ASSERT_EQ(ProArraySizeGet(solids, &count), 0);
    EXPECT_EQ(count, 0);
    ProArrayFree(reinterpret_cast<ProArray*>(&solids));

    EXPECT_EQ(ProDrawingSheetsCount(format, &count), 0);
    // A format answers the sheet count like a drawing but is refused by the draft call. It
    // regenerates through pro_regenerate_object, whose single call the host has counted.
    EXPECT_EQ(ProDwgDraftRegenerate(format), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(pro_regenerate_object(format), 0);
    EXPECT_EQ(standin::callCount("pro_regenerate_object"), 1);
    EXPECT_EQ(ProDrawingSheetsCount(bolt, &count), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProDrawingSheetInfoGet(bolt, 1, &info), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProDwgSheetRegenerate(bolt, 1), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionRegen, TheModelCheckGivesTheFilesCountsAndRecordsItsCall) {
    ModelBuilder("prt").modelCheck(2, 5, true).write("c:\\work\\bolt.prt");
    ProMdl bolt = retrieved("bolt", PRO_PART);
    int errors = -1;
    int warnings = -1;
    // Starts as neither true nor false, so the check below passes only if the call wrote the flag.
    // The counts start at -1 for the same reason.
    ProBoolean saved = -1;
    ASSERT_EQ(ProModelcheckExecute(bolt, 0, 1, 0, L"d:\\mc\\ModelCheck_bolt.prt", &errors, &warnings, &saved), 0);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(warnings, 5);
    EXPECT_EQ(saved, PRO_B_TRUE);
    std::vector<standin::ModelCheckCall> calls = standin::modelCheckCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].model, "bolt.prt");
    EXPECT_EQ(calls[0].mode, 1);
    EXPECT_EQ(calls[0].output, "d:\\mc\\ModelCheck_bolt.prt");
    EXPECT_FALSE(fileExists("c:\\work\\ModelCheck_bolt.prt"));

    standin::setModelCheckInstalled(false);
    EXPECT_EQ(ProModelcheckExecute(bolt, 0, 1, 0, L"c:\\work\\x", &errors, &warnings, &saved), PRO_TK_NOT_IMPLEMENTED);
}

}  // namespace
