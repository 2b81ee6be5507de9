// Component features: the component's name, its status with the correction for
// unplaced substitutes, and the trace block of a model item.
#include <gtest/gtest.h>

#include <string>

#include "ProFeature.h"
#include "ProMdl.h"
#include "modelFile.h"
#include "modelSession.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "trace.h"

namespace {

// Every field except id and model keeps the default of standin::Feature, and the tests count on
// the result being an active, placed component. A fixture feature therefore states just its
// deviations; the unplaced substitute, for example, has to clear placed itself.
standin::Feature component(int id, const std::string& model) {
    standin::Feature feature;
    feature.id = id;
    feature.model = model;
    return feature;
}

class ParametersTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(false);

        standin::ModelFile bolt;
        bolt.type = "prt";
        writeFile("c:\\work\\bolt.prt", standin::writeModelText(bolt));

        // top.asm: a placed bolt (11), a substitute that is not placed (12), a placed
        // substitute (13), a suppressed nut whose file is nowhere (14), a datum plane
        // (15), and a bolt with every property (16).
        standin::ModelFile top;
        top.type = "asm";
        top.features.push_back(component(11, "bolt.prt"));
        standin::Feature unplacedSubstitute = component(12, "bolt.prt");
        unplacedSubstitute.substitute = true;
        // Both flags are needed for the status correction. Feature 13 sets substitute alone and
        // keeps its active status.
        unplacedSubstitute.placed = false;
        top.features.push_back(unplacedSubstitute);
        standin::Feature placedSubstitute = component(13, "bolt.prt");
        placedSubstitute.substitute = true;
        top.features.push_back(placedSubstitute);
        standin::Feature nut = component(14, "nut.prt");
        // The status is already something other than active, so getFeatureStatus() returns it
        // unchanged and never asks whether the nut is a substitute.
        nut.status = PRO_FEAT_SUPPRESSED;
        top.features.push_back(nut);
        standin::Feature datum;
        datum.id = 15;
        datum.type = 923;
        // A name on the datum does not make it a component: getFeatureName() still has to return
        // no value for 15.
        datum.name = "ASM_FRONT";
        top.features.push_back(datum);
        standin::Feature everything = component(16, "bolt.prt");
        // Substitute stays unset, so the trace block of 16 shows the other property lines without
        // that one.
        everything.bulk = true;
        everything.packaged = true;
        everything.frozen = true;
        everything.underconstrained = true;
        everything.embedded = true;
        everything.hidden = true;
        top.features.push_back(everything);
        writeFile("c:\\work\\top.asm", standin::writeModelText(top));

        // A fatal failure in SetUp() makes GoogleTest skip the test body, so feature() is not used
        // with a null owner.
        ASSERT_EQ(standin::openModel("c:\\work\\top.asm", &top_), PRO_TK_NO_ERROR);
        ASSERT_NE(top_, nullptr);
    }

    // The item is zeroed first and then bound to the assembly by id and owner. It is valid only
    // after SetUp() has opened the model.
    ProFeature feature(int id) const {
        ProFeature item = {};
        item.type = PRO_FEATURE;
        item.id = id;
        item.owner = top_;
        return item;
    }


    ProMdl top_ = nullptr;
};

TEST_F(ParametersTest, ComponentNamesCarryTheUpperCaseTypeAlsoOutOfSession) {
    struct Case {
        int id;
        std::optional<std::string> name;
    };
    // The nut has no file, yet its name is expected, so the name must not depend on loading the
    // component's model.
    const Case cases[] = {{11, "bolt.PRT"}, {14, "nut.PRT"}, {15, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ProFeature item = feature(c.id);
        std::optional<std::string> name;
        EXPECT_EQ(stdoutOf([&] { name = getFeatureName(&item); }), "");
        // The host gives the component's name in its own case.
        if (c.name) {
            ASSERT_TRUE(name.has_value());
            EXPECT_TRUE(platform::equalsNoCase(*name, *c.name)) << *name;
            // The comparison above ignores case, so the upper-case type needs its own check: for
            // bolt.PRT the last four characters are .PRT.
            EXPECT_EQ(name->substr(name->size() - 4), ".PRT");
        } else {
            EXPECT_EQ(name, std::nullopt);
        }
    }
}

TEST_F(ParametersTest, AnUnplacedSubstituteReadsAsLeftOutByTheSimplifiedRep) {
    struct Case {
        int id;
        int status;
        bool corrected;
    };
    const Case cases[] = {{11, PRO_FEAT_ACTIVE, false},
                          {12, PRO_FEAT_SIMP_REP_SUPPRESSED, true},
                          {13, PRO_FEAT_ACTIVE, false},
                          {14, PRO_FEAT_SUPPRESSED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ProFeature item = feature(c.id);
        // Neither preset is an expected answer, so a call that leaves its output or result
        // untouched fails the case.
        int status = -99;
        ProError result = PRO_TK_GENERAL_ERROR;
        std::string out = stdoutOf([&] { result = getFeatureStatus(&item, &status); });
        EXPECT_EQ(result, PRO_TK_NO_ERROR);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out, c.corrected ? "  => change featureStatus from PRO_FEAT_ACTIVE to PRO_FEAT_SIMP_REP_SUPPRESSED "
                                     "because feature is substitute and not placed !!!\n"
                                   : "");
    }
    // Only an active component is asked whether it is a substitute.
    EXPECT_EQ(standin::callCount("ProAsmcompIsSubstitute"), 3);
}

TEST_F(ParametersTest, AFailedStatusQueryIsReportedAndReadsAsInvalid) {
    standin::injectFailure("ProFeatureStatusGet", PRO_TK_GENERAL_ERROR);
    ProFeature item = feature(11);
    int status = 0;
    // Here the preset is success, the reverse of the test above, so the error code has to come
    // from the failed call.
    ProError result = PRO_TK_NO_ERROR;
    std::string out = stdoutOf([&] { result = getFeatureStatus(&item, &status); });
    EXPECT_EQ(result, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(status, PRO_FEAT_INVALID);
    EXPECT_EQ(out, "  *** getFeatureStatus() -> ProFeatureStatusGet() : -1 = PRO_TK_GENERAL_ERROR\n");
}

TEST_F(ParametersTest, TheTraceBlockNamesTheItemAndTheComponentsProperties) {
    ProFeature plain = feature(11);
    // Feature 11 is placed, yet with -1 the block ends after the owner line. The calls below with
    // 1 and 0 both go on to the properties.
    EXPECT_EQ(stdoutOf([&] { printFeatureData(&plain, -1); }),
              "    type:  <PRO_FEATURE>\n"
              "    id:    <11>\n"
              "    owner: <top.asm>\n");
    ProFeature everything = feature(16);
    EXPECT_EQ(stdoutOf([&] { printFeatureData(&everything, 1); }),
              "    type:  <PRO_FEATURE>\n"
              "    id:    <16>\n"
              "    owner: <top.asm>\n"
              "    feature is bulk\n"
              "    feature is placed\n"
              "    feature is packaged\n"
              "    feature is frozen\n"
              "    feature is under constrained\n"
              "    feature is embedded\n"
              "    feature is hidden\n");
    ProFeature unplaced = feature(12);
    // A property that does not hold prints nothing, so the missing placed line is the sign that 12
    // is unplaced.
    EXPECT_EQ(stdoutOf([&] { printFeatureData(&unplaced, 0); }),
              "    type:  <PRO_FEATURE>\n"
              "    id:    <12>\n"
              "    owner: <top.asm>\n"
              "    feature is substitute\n");
    // The indent is shared by all trace output. It has to be 2 again after the three blocks, or
    // later lines would shift.
    EXPECT_EQ(traceIndentWidth, 2);
}

TEST_F(ParametersTest, TheOwnerCarriesItsHandleInDebugAndAFailedQueryPrintsNoLine) {
    settings.TRACE_DEBUG_ON = 1;
    standin::injectFailure("ProAsmcompIsFrozen", PRO_TK_GENERAL_ERROR);
    ProFeature everything = feature(16);
    std::string out = stdoutOf([&] { printFeatureData(&everything, 1); });
    EXPECT_TRUE(
        containsBlock(out, "    owner: <top.asm> -> modelId: <" + std::to_string(standin::modelNumber(top_)) + ">\n"));
    // The error line stands exactly where the frozen line would be, between packaged and under
    // constrained: one failed query does not end the block.
    EXPECT_TRUE(containsBlock(out,
                              "    feature is packaged\n"
                              "    *** printFeatureData() -> ProAsmcompIsFrozen() : -1 = PRO_TK_GENERAL_ERROR\n"
                              "    feature is under constrained\n"));
}

}  // namespace
