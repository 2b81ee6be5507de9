// The watches over failed host calls and the run's tally: what the reporter and the
// services that answer for themselves tell, who sees it, and what only shows something.
#include <gtest/gtest.h>

#include <string>

#include "ProMdl.h"
#include "failures.h"
#include "modelSession.h"
#include "models.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

class FailuresTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(true);
    }
};

TEST_F(FailuresTest, NestedWatchesSeeWhatIsReportedInsideThemAndNothingElse) {
    stdoutOf([] {
        printProError("before", "ProMdlSave", PRO_TK_GENERAL_ERROR);
        hostFailureWatch outer;
        printProError("caller", "ProArrayFree: list", PRO_TK_NO_ERROR);
        EXPECT_EQ(outer.count(), 0) << "success is no failure";
        {
            hostFailureWatch inner;
            printProError("visitDependencies", "ProMdlDependenciesGet", PRO_TK_GENERAL_ERROR);
            noteHostFailure("visitAssembly", "ProSolidFeatVisit", PRO_TK_BAD_CONTEXT);
            EXPECT_EQ(inner.count(), 2);
            EXPECT_EQ(inner.first(), "visitDependencies() -> ProMdlDependenciesGet() : -1 = PRO_TK_GENERAL_ERROR");
        }
        printProError("after", "ProMdlTypeGet", PRO_TK_E_NOT_FOUND);
        EXPECT_EQ(outer.count(), 3);
        EXPECT_EQ(outer.first(), "visitDependencies() -> ProMdlDependenciesGet() : -1 = PRO_TK_GENERAL_ERROR");
        {
            hostFailureWatch later;
            EXPECT_EQ(later.count(), 0);
            EXPECT_EQ(later.first(), "");
        }
    });
}

TEST_F(FailuresTest, CallsThatOnlyShowSomethingAreNotWatchedButStillReported) {
    standin::injectFailure("ProUIMessageDialogDisplay", PRO_TK_GENERAL_ERROR);
    hostFailureWatch watch;
    std::string out = stdoutOf([] {
        messageDialogError("Vostrakel", "a note");
        onlyShownCalls shown;
        printProError("walk", "ProMessageDisplay: USER analyze", PRO_TK_MSG_NOT_FOUND);
    });
    EXPECT_EQ(watch.count(), 0);
    EXPECT_EQ(out,
              "  *** proMessageOneButton() -> ProUIMessageDialogDisplay() : -1 = PRO_TK_GENERAL_ERROR\n"
              "  *** walk() -> ProMessageDisplay: USER analyze() : -28 = PRO_TK_MSG_NOT_FOUND\n");
    stdoutOf([] { printProError("walk", "ProMdlTypeGet", PRO_TK_GENERAL_ERROR); });
    EXPECT_EQ(watch.count(), 1) << "the scope ended with its calls";
}

// The questions whose "no" is also what a failure gives: only the host's own answers are
// answers, the rest is told (without a line of their own, as ever).
TEST_F(FailuresTest, AQuestionTheHostCouldNotAnswerIsToldAsAFailure) {
    ModelBuilder("prt").write("c:\\work\\plain.prt");
    ProMdl plain = nullptr;
    ASSERT_EQ(standin::openModel("c:\\work\\plain.prt", &plain), PRO_TK_NO_ERROR);
    struct Case {
        const char* function;
        ProError code;  // injected; PRO_TK_NO_ERROR: none
        int (*question)(ProMdl);
        int told;
    };
    const Case cases[] = {
        {"", PRO_TK_NO_ERROR, isGenericModel, 0},
        {"", PRO_TK_NO_ERROR, isInstanceModel, 0},
        {"ProFamtableInit", PRO_TK_GENERAL_ERROR, isGenericModel, 1},
        {"ProFamtableCheck", PRO_TK_GENERAL_ERROR, isGenericModel, 1},
        {"ProFamtableCheck", PRO_TK_EMPTY, isGenericModel, 0},
        {"ProFaminstanceGenericGet", PRO_TK_GENERAL_ERROR, isInstanceModel, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.code));
        if (c.code != PRO_TK_NO_ERROR) {
            standin::injectFailure(c.function, c.code);
        }
        hostFailureWatch watch;
        std::string out = stdoutOf([&] { EXPECT_EQ(c.question(plain), -1); });
        EXPECT_EQ(watch.count(), c.told);
        EXPECT_EQ(out, "");
        standin::clearFailures();
    }
}

TEST_F(FailuresTest, TheTallyStartsAfreshAndCountsEachKind) {
    beginRunTally();
    EXPECT_FALSE(runFailed());
    EXPECT_TRUE(noteFailedAlcWrite());
    EXPECT_FALSE(noteFailedAlcWrite()) << "only the first write of a run is the first";
    EXPECT_EQ(failedAlcWritesOfRun(), 2);
    EXPECT_FALSE(runFailed()) << "a cache that could not be written changes no result";
    noteFailedAnalysis();
    EXPECT_EQ(failedAnalysesOfRun(), 1);
    EXPECT_TRUE(runFailed());
    beginRunTally();
    EXPECT_FALSE(runFailed());
    EXPECT_EQ(failedAlcWritesOfRun(), 0);
    EXPECT_TRUE(noteFailedAlcWrite());
    noteFailedWork();
    EXPECT_TRUE(runFailed());
}

}  // namespace
