// The structure step and the listings beside it: the step's trace, the instance flag it
// leaves, the trace switched on afterwards, and the modified and in-session listings.
#include <string>
#include <vector>

#include "driver.h"
#include "modelSession.h"
#include "services/walkFixture.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"
#include "support/golden.h"
#include "trace.h"

namespace {

class StructureStepTest : public WalkFixture {
  protected:
    // top.asm holds a.prt twice and sub.asm, which holds a.prt and is modified; lost.prt
    // cannot be retrieved. Answers top.asm in session.
    ProMdl putExample() {
        ModelBuilder top("asm");
        top.component(11, "a.prt").component(12, "a.prt").component(13, "sub.asm").component(14, "lost.prt");
        put("c:\\work\\top.asm", top);
        ModelBuilder sub("asm");
        sub.component(11, "a.prt");
        put("c:\\work\\sub.asm", sub);
        put("c:\\work\\a.prt", ModelBuilder("prt"));
        put("c:\\work\\lost.prt", ModelBuilder("prt").retrievalFails(PRO_TK_E_NOT_FOUND));
        ProMdl model = open("c:\\work\\top.asm");
        EXPECT_EQ(standin::markModified(open("c:\\work\\sub.asm")), PRO_TK_NO_ERROR);
        return model;
    }

    std::string analyze(ProMdl model) {
        return stdoutOf([&] { doAnalyzeModelStruct(model, &structList_, &modelList_); });
    }

    std::vector<visitModelStruct> structList_;
    std::vector<ProMdl> modelList_;
};

TEST_F(StructureStepTest, TheExampleStructurePrintsItsTreeAndItsLists) {
    ProMdl top = putExample();
    settings.TREE_SHOW_IDS = -1;
    std::string trace = analyze(top);
    trace += stdoutOf([&] { doPrintModifiedModels(modelList_); });
    expectGolden("structure_step/example", trace);
    EXPECT_EQ(shapeOf(structList_), (Names{"top.asm [0][0]", "a.prt [0][1]", "a.prt [0][2] r", "sub.asm [0][3]",
                                           "a.prt [3][4] r", "lost.PRT [0][5] #"}));
    EXPECT_EQ(modelList_.size(), 3u);
    EXPECT_EQ(modelList_.front(), top);
}

TEST_F(StructureStepTest, TheStepSetsTheInstanceFlagAndLeavesTheTraceOn) {
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6");
    put("c:\\work\\screw.prt", screw);
    put("c:\\work\\plain.prt", ModelBuilder("prt"));
    struct Case {
        const char* model;
        int instancesRecursive;  // RETRIEVE_INST_RECURSIVE
        bool traceOffBefore;
        int flag;  // checkInstancesRecursive afterwards
    };
    const Case cases[] = {
        {"c:\\work\\screw.prt", -1, false, -1}, {"c:\\work\\screw.prt", 1, true, 1},   {"m6<screw>.prt", 1, false, 1},
        {"m6<screw>.prt", -1, true, -1},        {"c:\\work\\plain.prt", 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.instancesRecursive));
        ProMdl model = open(c.model);
        settings.RETRIEVE_INST_RECURSIVE = c.instancesRecursive;
        checkInstancesRecursive = -c.flag;
        if (c.traceOffBefore) {
            traceOff();
        }
        std::string trace = analyze(model);
        EXPECT_EQ(checkInstancesRecursive, c.flag);
        // A trace the caller switched off shows nothing until the step switches it on.
        EXPECT_EQ(has(trace, "- retrieve instances recursive\n"), c.flag == 1 && !c.traceOffBefore) << trace;
        EXPECT_EQ(has(trace, "- trace off at analyze\n"), !c.traceOffBefore) << trace;
        EXPECT_GE(traceEnabled, 0);
        EXPECT_TRUE(has(trace, "get the single model names:\n")) << trace;
        EXPECT_FALSE(structList_.empty());
    }
}

TEST_F(StructureStepTest, TheOptionLinesFollowTheSettings) {
    put("c:\\work\\plain.prt", ModelBuilder("prt"));
    ProMdl model = open("c:\\work\\plain.prt");
    settings.RETRIEVE_DEPENDENCIES = -1;
    settings.SEARCH_FOR_DRAWINGS = -1;
    settings.TRACE_OFF_AT_WORK = -1;
    std::string quiet = analyze(model);
    EXPECT_FALSE(has(quiet, "- retrieve also dependencies")) << quiet;
    EXPECT_FALSE(has(quiet, "- search for drawings")) << quiet;
    EXPECT_FALSE(has(quiet, "- trace off at analyze")) << quiet;
    // With the trace on at work the walk's own lines are seen.
    EXPECT_TRUE(has(quiet, "visitModelRecursive (plain.prt) -> in")) << quiet;
}

TEST_F(StructureStepTest, AModelTheHostCannotNameGivesEmptyLists) {
    ProMdl model = putExample();
    standin::injectFailure("ProMdlDataGet", PRO_TK_GENERAL_ERROR, -1);
    structList_.push_back(visitModelStruct{});
    modelList_.push_back(model);
    int notAnalysed = 0;
    std::string trace = stdoutOf([&] { notAnalysed = doAnalyzeModelStruct(model, &structList_, &modelList_); });
    standin::clearFailures();
    EXPECT_TRUE(structList_.empty());
    EXPECT_TRUE(modelList_.empty());
    EXPECT_FALSE(has(trace, "visitModelRecursive")) << trace;
    EXPECT_TRUE(has(trace, "get the single model names:")) << trace;
    // The empty lists are no structure: the callers are told, and so is the user.
    EXPECT_EQ(notAnalysed, 1);
    EXPECT_TRUE(has(trace, "*** could not analyse <<no name>>: getModelName() -> ProMdlDataGet() : -1")) << trace;
    EXPECT_TRUE(has(trace, "*** 1 models could not be analysed: <no name>\n")) << trace;
}

TEST_F(StructureStepTest, TheStepNamesTheModelsThatCouldNotBeAnalysed) {
    ProMdl top = putExample();
    int notAnalysed = 0;
    std::string trace = stdoutOf([&] { notAnalysed = doAnalyzeModelStruct(top, &structList_, &modelList_); });
    EXPECT_EQ(notAnalysed, 0);
    EXPECT_FALSE(has(trace, "could not be analysed")) << trace;

    // The feature visits of top.asm and of sub.asm fail: what they did find is walked.
    clearCaches();
    standin::injectFailure("ProSolidFeatVisit", PRO_TK_GENERAL_ERROR, 2);
    trace = stdoutOf([&] { notAnalysed = doAnalyzeModelStruct(top, &structList_, &modelList_); });
    standin::clearFailures();
    EXPECT_EQ(notAnalysed, 1);
    EXPECT_EQ(shapeOf(structList_), Names{"top.asm [0][0]"});
    EXPECT_TRUE(has(trace, "*** 1 models could not be analysed: top.asm\n")) << trace;
}

TEST_F(StructureStepTest, TheListingsPrintTheirHeadingAndTheirModels) {
    ProMdl top = putExample();
    std::vector<ProMdl> unchanged = {top};
    EXPECT_TRUE(containsBlock(stdoutOf([&] { doPrintModifiedModels(unchanged); }),
                              "  \n"
                              "  --------------------------------------------------------------------\n"
                              "  models that are modified:\n"
                              "  --------------------------------------------------------------------\n"
                              "  \n"
                              "    0 models:\n"));
    std::string session = stdoutOf([] { doPrintModelsInSession(); });
    EXPECT_TRUE(containsBlock(session,
                              "  models in session\n"
                              "  --------------------------------------------------------------------\n"
                              "  \n"
                              "    3 models\n"))
        << session;
    EXPECT_TRUE(has(session, "<c:\\work\\sub.asm>")) << session;
}

}  // namespace
