// The relation visitors of one model: components, drawing solids, dependencies,
// declared models, the generic of an instance, the instances of a generic, the drawing
// of a model, and the dispatcher that merges them by type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProFeature.h"
#include "ProMdl.h"
#include "modelFile.h"
#include "modelSession.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"
#include "trace.h"
#include "util.h"

namespace {

using Names = std::vector<std::string>;

// "name/visitType" of every record, in order.
Names shapeOf(const std::vector<visitModelStruct>& list) {
    Names shape;
    for (const visitModelStruct& record : list) {
        // The number tells which visitor made the record: 1 a component, 2 a drawing's solid, 3 a
        // dependency, 4 a declared model, 5 an instance, 6 the generic, 7 a drawing.
        shape.push_back(record.name + "/" + std::to_string(record.visitType));
    }
    return shape;
}

// Writes small model files, opens one and looks at the records and the trace of a visit. Files lie
// on the host's disk and models in its session, so a file rewritten within a test needs a session
// reset before it is read again.
class VisitTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(false);
        makeFolder("c:\\lib");
    }

    ProMdl open(const std::string& file) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // failed open the test goes on with whatever openModel left here, at first a null pointer.
        ProMdl model = nullptr;
        EXPECT_EQ(standin::openModel(file, &model), PRO_TK_NO_ERROR) << file;
        return model;
    }

    // Visits and checks that the visit leaves the working directory and the trace's
    // indentation as it found them.
    std::vector<visitModelStruct> visit(ProMdl model, std::string* out = nullptr) {
        std::optional<std::string> directory = getWorkingDirectory();
        // The indentation is a global that the visitors share. One step left over would shift
        // later trace lines, and the tests that compare whole lines would fail far from the cause.
        int indentation = traceIndentWidth;
        std::vector<visitModelStruct> list;
        // The list is filled inside the lambda through the reference, while everything printed
        // goes into text.
        std::string text = stdoutOf([&] { visitModel(model, &list); });
        EXPECT_EQ(getWorkingDirectory(), directory);
        EXPECT_EQ(traceIndentWidth, indentation);
        if (out != nullptr) {
            *out = text;
        }
        return list;
    }
};

TEST_F(VisitTest, AnAssemblyListsEachComponentFeatureOnceInFeatureOrder) {
    ModelBuilder box("asm");
    // Feature 5 is not a component and must leave no record. Features 11 and 12 name the same part
    // in different case: both get a record, and both records point to one model.
    box.feature(5, 923, 0, "DTM1").component(11, "bolt.prt").component(12, "BOLT.prt").component(13, "nut.prt");
    // The last feature is number 13, nut.prt, so the third record is the hidden one. The flag is 1
    // for yes and -1 for no, not 0.
    box.lastFeature().hidden = true;
    box.write("c:\\work\\box.asm");
    ModelBuilder("prt", "Bolt").write("c:\\work\\bolt.prt");
    ModelBuilder("prt").write("c:\\work\\nut.prt");
    std::vector<visitModelStruct> list = visit(open("c:\\work\\box.asm"));
    EXPECT_EQ(shapeOf(list), (Names{"bolt.prt/1", "bolt.prt/1", "nut.prt/1"}));
    // Stops the test here when the count is wrong, because the lines below index into the list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].featureId, 11);
    EXPECT_EQ(list[1].featureId, 12);
    EXPECT_EQ(list[0].modelId, list[1].modelId);
    EXPECT_NE(list[0].modelId, nullptr);
    EXPECT_EQ(list[0].path, "c:\\work\\");
    EXPECT_EQ(list[0].featureType, PRO_FEATURE);
    EXPECT_EQ(list[0].subType, PROMDLSTYPE_PART_SOLID);
    EXPECT_EQ(list[0].featureIsHidden, -1);
    EXPECT_EQ(list[2].featureIsHidden, 1);
    // A visit does not number its records. The serial ids come from the structure walk, and until
    // then the field holds -1.
    EXPECT_EQ(list[0].treeSerialId, -1);
}

// The component itself is the first piece, so a quantity of 3 adds two more records, traced as <2>
// and <3>. Zero, a negative number, a text without digits and a missing parameter all leave the
// one record.
TEST_F(VisitTest, ABulkItemCountsAsOftenAsItsQuantitySays) {
    struct Case {
        const char* name;
        // nullopt means that the feature gets no parameter at all, which differs from a quantity
        // of zero.
        std::optional<standin::ParamValue> quantity;
        size_t records;
    };
    const Case cases[] = {
        {"three", ModelBuilder::integer(3), 3},       {"leading digits of a text", ModelBuilder::text("2 pieces"), 2},
        {"zero", ModelBuilder::integer(0), 1},        {"negative", ModelBuilder::integer(-4), 1},
        {"no digits", ModelBuilder::text("many"), 1}, {"no parameter", std::nullopt, 1},
    };
    ModelBuilder("prt").subtype(PROMDLSTYPE_BULK).write("c:\\work\\grease.prt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // box.asm is written anew for each case. Without the reset the session could still hold
        // the one with the previous quantity. grease.prt stays on disk and is loaded again.
        standin::resetSession();
        ModelBuilder box("asm");
        box.component(11, "grease.prt");
        if (c.quantity) {
            // The quantity belongs to the component feature in the assembly, not to the bulk part,
            // so two uses of one part can differ.
            box.lastFeature().parameters.push_back(standin::Parameter{"BOM_REPORT_QUANTITY", *c.quantity, false});
        }
        box.write("c:\\work\\box.asm");
        std::string out;
        std::vector<visitModelStruct> list = visit(open("c:\\work\\box.asm"), &out);
        EXPECT_EQ(list.size(), c.records);
        if (c.records == 3) {
            EXPECT_TRUE(containsBlock(out,
                                      "          found BULK with parameter <BOM_REPORT_QUANTITY>: <3> = <3>\n"
                                      "          *** add BULK <2> to structure ...\n"
                                      "          *** add BULK <3> to structure ...\n"))
                << out;
        }
    }
}

TEST_F(VisitTest, ASuppressedComponentIsRetrievedOnlyWhenTheSettingSaysSo) {
    ModelBuilder box("asm");
    // M6 is a row of screw.prt, written below, while gone.prt has no file. With retrieval on, one
    // can be had and the other cannot.
    box.component(11, "M6<SCREW>.prt", PRO_FEAT_SUPPRESSED).component(12, "gone.prt", PRO_FEAT_SUPPRESSED);
    box.write("c:\\work\\box.asm");
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6");
    screw.write("c:\\work\\screw.prt");

    settings.RETRIEVE_SUPPRESSED = -1;
    std::string out;
    std::vector<visitModelStruct> list = visit(open("c:\\work\\box.asm"), &out);
    // Nothing is retrieved, so the names are those the feature gives, with the extension in
    // capitals. A retrieved model brings its own name, as m6.prt does further down.
    EXPECT_EQ(shapeOf(list), (Names{"M6<SCREW>.PRT/1", "gone.PRT/1"}));
    EXPECT_EQ(list[0].modelId, nullptr);
    EXPECT_EQ(list[0].path, "");
    // Not retrieving is no error: the record has neither model nor path, but retrieveError stays
    // at -1. It becomes 1 when a retrieval was tried and failed, as for gone.prt below.
    EXPECT_EQ(list[0].retrieveError, -1);
    EXPECT_EQ(list[0].featureStatus, PRO_FEAT_SUPPRESSED);
    EXPECT_NE(out.find("do not retrieve suppressed: <M6<SCREW>.PRT>"), std::string::npos) << out;

    settings.RETRIEVE_SUPPRESSED = 1;
    // The setting is read at each visit, so the same open assembly gives another result now.
    list = visit(open("c:\\work\\box.asm"), &out);
    EXPECT_EQ(shapeOf(list), (Names{"m6.prt/1", "gone.PRT/1"}));
    EXPECT_NE(list[0].modelId, nullptr);
    // 1 stands for an instance. Further down 2 is a generic and 3 a model that is both.
    EXPECT_EQ(list[0].modelIs, 1);
    EXPECT_EQ(list[1].retrieveError, 1);
    EXPECT_NE(out.find("*** visitModelFeatureAction (gone.PRT) -> could not retrieve it"), std::string::npos) << out;
}

TEST_F(VisitTest, RelationsMergeSoThatEarlierListsWinAndEachNameComesOnce) {
    // skel.prt is a component, declared and a dependency; lay.lay is declared only;
    // ref.prt is a dependency that no folder has.
    ModelBuilder box("asm");
    // The order of the lists is components, declared models, dependencies. skel.prt is in all
    // three and keeps type 1. The dependency is spelled SKEL.prt to show that names are compared
    // without regard to case.
    box.component(11, "skel.prt").declared("skel.prt").declared("lay.lay").dependency("SKEL.prt").dependency("ref.prt");
    box.write("c:\\work\\box.asm");
    ModelBuilder("prt").write("c:\\work\\skel.prt");
    ModelBuilder("lay").write("c:\\work\\lay.lay");
    ProMdl model = open("c:\\work\\box.asm");

    std::string out;
    std::vector<visitModelStruct> list = visit(model, &out);
    EXPECT_EQ(shapeOf(list), (Names{"skel.prt/1", "lay.lay/4", "ref.PRT/3"}));
    // A dependency that cannot be retrieved still gets its record, marked as failed, so that it
    // does not vanish from the structure.
    EXPECT_EQ(list[2].retrieveError, 1);
    EXPECT_NE(out.find("*** visitDependencies : could not retrieve <ref.PRT>"), std::string::npos) << out;
    // The component was visited first and has loaded the part, so the dependency finds it in the
    // session.
    EXPECT_NE(out.find("<SKEL.PRT> is in memory ..."), std::string::npos) << out;

    // This setting switches off more than its name says: the declared lay.lay goes as well as
    // ref.prt.
    settings.RETRIEVE_DEPENDENCIES = -1;
    EXPECT_EQ(shapeOf(visit(model)), (Names{"skel.prt/1"}));
}

TEST_F(VisitTest, EachTypeHasItsOwnRelations) {
    ModelBuilder("prt").write("c:\\work\\a.prt");
    ModelBuilder("prt").write("c:\\work\\b.prt");
    ModelBuilder drawing("drw");
    // a.prt is both a solid and a dependency of the drawing, and c.prt a dependency only. The
    // solids keep the drawing's own order, b before a.
    drawing.drawingModel("b.prt").drawingModel("a.prt").dependency("a.prt").dependency("c.prt");
    drawing.write("c:\\work\\ab.drw");
    ModelBuilder("prt").write("c:\\work\\c.prt");
    ModelBuilder layout("lay");
    layout.declared("a.prt").dependency("b.prt");
    layout.write("c:\\work\\plan.lay");
    ModelBuilder("frm").write("c:\\work\\a4.frm");

    // Off for the whole table. The drawing case has the layout setting on and still gets no c.prt,
    // so that setting does not reach drawings.
    settings.RETRIEVE_DEPENDENCIES = -1;
    struct Case {
        const char* file;
        int layoutDependencies;
        Names shape;
    };
    const Case cases[] = {
        {"c:\\work\\ab.drw", 1, {"b.prt/2", "a.prt/2"}},
        // A layout's declared models count even without RETRIEVE_DEPENDENCIES.
        {"c:\\work\\plan.lay", -1, {"a.prt/4"}},
        {"c:\\work\\plan.lay", 1, {"a.prt/4", "b.prt/3"}},
        {"c:\\work\\a4.frm", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Layouts have a setting of their own for dependencies: with 1 b.prt joins the declared
        // a.prt, with -1 it does not.
        settings.RETRIEVE_LAYOUT_DEPENDENCIES = c.layoutDependencies;
        std::string out;
        std::vector<visitModelStruct> list = visit(open(c.file), &out);
        EXPECT_EQ(shapeOf(list), c.shape);
        // A format has no visitor. The result is an empty list and a notice in the trace, not an
        // error.
        if (c.shape.empty()) {
            EXPECT_NE(out.find("sorry, this type is under construction ..."), std::string::npos) << out;
        }
    }
    // Now c.prt joins at the end. a.prt keeps type 2, because the solids come before the
    // dependencies.
    settings.RETRIEVE_DEPENDENCIES = 1;
    EXPECT_EQ(shapeOf(visit(open("c:\\work\\ab.drw"))), (Names{"b.prt/2", "a.prt/2", "c.prt/3"}));
}

TEST_F(VisitTest, APartListsItsInstancesItsGenericItsRelationsThenItsDrawing) {
    ModelBuilder screw("prt");
    screw.parameter("D", ModelBuilder::number(6.0)).dependency("skel.prt");
    screw.columns({"D"}).instance("M6").instance("M8").instance("M10");
    // The host cannot retrieve this row. Its record keeps the bare row name M10, without an
    // extension, and has no model.
    screw.row("M10").broken = true;
    // M8 gets a table of its own and so is instance and generic at once. M8_LONG does not appear
    // among the instances of screw.prt, since a visit goes down one level.
    screw.nestedColumns("M8", {"D"}).nestedInstance("M8", "M8_LONG");
    screw.write("c:\\work\\screw.prt");
    ModelBuilder("prt").write("c:\\work\\skel.prt");
    ModelBuilder drawing("drw");
    drawing.drawingModel("screw.prt");
    drawing.write("c:\\work\\screw.drw");
    ProMdl generic = open("c:\\work\\screw.prt");

    std::vector<visitModelStruct> list = visit(generic);
    EXPECT_EQ(shapeOf(list), (Names{"skel.prt/3", "screw.drw/7"}));

    // Instances are listed only while this global is on; the visit above left them out. It stays
    // on for the visit of m8 below.
    checkInstancesRecursive = 1;
    list = visit(generic);
    EXPECT_EQ(shapeOf(list), (Names{"m6.prt/5", "m8.prt/5", "M10/5", "skel.prt/3", "screw.drw/7"}));
    EXPECT_EQ(list[1].modelIs, 3);
    EXPECT_EQ(list[1].genericModelId, generic);
    EXPECT_EQ(list[2].retrieveError, 1);
    EXPECT_EQ(list[2].modelId, nullptr);

    // An instance that is a generic too lists its own instances and its generic.
    ProMdl m8 = list[1].modelId;
    // m8 lists its own row first, then its generic, then skel.prt, which it shares with screw.prt.
    // The rows beside it, M6 and M10, are not listed.
    list = visit(m8);
    EXPECT_EQ(shapeOf(list), (Names{"m8_long.prt/5", "screw.prt/6", "skel.prt/3"}));
    EXPECT_EQ(list[1].modelId, generic);
    EXPECT_EQ(list[1].modelIs, 2);
}

TEST_F(VisitTest, TheInstanceListingNamesTheRowsWithoutRetrievingThem) {
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6").instance("M8");
    screw.write("c:\\work\\screw.prt");
    ProMdl generic = open("c:\\work\\screw.prt");
    std::vector<visitModelStruct> list;
    // The return value is checked inside the lambda, while the output is being captured. With -1
    // as last argument the rows are named but not retrieved, so the names have no extension.
    std::string out = stdoutOf([&] { EXPECT_EQ(visitGeneric(generic, &list, -1), 2); });
    EXPECT_EQ(shapeOf(list), (Names{"M6/5", "M8/5"}));
    EXPECT_EQ(list[0].modelId, nullptr);
    // The empty modelId alone would not show that no retrieval was tried; the host's call counter
    // does.
    EXPECT_EQ(standin::callCount("ProFaminstanceRetrieve"), 0);
    EXPECT_EQ(out,
              "  visitGeneric (screw.prt) -> in\n"
              "    visit instance: <M6>\n"
              "    visit instance: <M8>\n"
              "  visitGeneric (screw.prt) -> out: 2\n");

    ModelBuilder("prt").write("c:\\work\\plain.prt");
    // A part without a family table returns 0 and says so in the trace.
    out = stdoutOf([&] { EXPECT_EQ(visitGeneric(open("c:\\work\\plain.prt"), &list, 1), 0); });
    EXPECT_NE(out.find("*** family table not found"), std::string::npos) << out;
}

TEST_F(VisitTest, TheOlderTableInterfaceNamesTheRowsAndPassesOverANameItCannotGive) {
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6").instance("M8").instance("M10");
    screw.write("c:\\work\\screw.prt");
    ModelBuilder("prt").write("c:\\work\\plain.prt");
    ProMdl generic = open("c:\\work\\screw.prt");
    ProMdl plain = open("c:\\work\\plain.prt");
    struct Case {
        const char* name;
        ProMdl model;
        // 1 lets the first call through and fails the second, which is the row M8. The trace
        // counts rows from 0 and so reports it as 1.
        int skipBeforeFailure;  // the row whose name the host cannot give; -1: none
        Names names;
        std::string trace;
    };
    // A failed name costs just that row: the loop goes on to M10, and the count returned is 2, not
    // 3. No table means zero rows and a normal end, whereas no model gives -1 rows and an early
    // stop.
    const Case cases[] = {
        {"every row",
         generic,
         -1,
         {"M6", "M8", "M10"},
         "  visitFamTabDevelop () -> in\n"
         "    <3> instances\n"
         "  visitFamTabDevelop () -> out: 3\n"},
        {"the second name fails",
         generic,
         1,
         {"M6", "M10"},
         "  visitFamTabDevelop () -> in\n"
         "    <3> instances\n"
         "    *** 1: could not get instanceName\n"
         "  visitFamTabDevelop () -> out: 2\n"},
        {"no family table",
         plain,
         -1,
         {},
         "  visitFamTabDevelop () -> in\n"
         "    <0> instances\n"
         "  visitFamTabDevelop () -> out: 0\n"},
        {"no model",
         nullptr,
         -1,
         {},
         "  visitFamTabDevelop () -> in\n"
         "    <-1> instances\n"
         "    *** illegal number of instances: aborting...\n"
         "  visitFamTabDevelop () -> out: 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.skipBeforeFailure >= 0) {
            standin::injectFailure("protdo_instance_name", PRO_TK_NO_ERROR, 1, c.skipBeforeFailure);
        }
        // Filled on purpose, to show that the list is cleared and the count returned even when the
        // function stops early.
        Names names = {"left over"};
        int count = -1;
        std::string out = stdoutOf([&] { count = visitFamTabDevelop(c.model, &names); });
        // Taken back after each case, so that a failure that was not used up cannot hit the next
        // one.
        standin::clearFailures();
        EXPECT_EQ(count, static_cast<int>(c.names.size()));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(out, c.trace);
    }
}

TEST_F(VisitTest, TheDispatcherFramesItsWorkAndLeavesTheIndentationAsItFoundIt) {
    ModelBuilder("prt").write("c:\\lib\\bolt.prt");
    ModelBuilder box("asm");
    box.component(11, "bolt.prt");
    box.write("c:\\lib\\box.asm");
    // Dependencies and drawings are switched off so that the components are the one relation left
    // and the block below has no other visitor's lines in between.
    settings.RETRIEVE_DEPENDENCIES = -1;
    settings.SEARCH_FOR_DRAWINGS = -1;
    std::string out;
    visit(open("c:\\lib\\box.asm"), &out);
    // The name changes from bolt.PRT to bolt.prt on the way: the first comes from the feature, the
    // second from the retrieved model.
    EXPECT_TRUE(containsBlock(out,
                              "  visitModel (box.asm) -> in\n"
                              "      visitAssembly (box.asm) -> in\n"
                              "        visitModelFeatureAction (bolt.PRT) -> in\n"
                              "          featureStatus of <bolt.PRT>:\n"
                              "            PRO_FEAT_ACTIVE: feature is active\n"
                              "          feature info:\n"
                              "            type:  <PRO_FEATURE>\n"
                              "            id:    <11>\n"
                              "            owner: <box.asm>\n"
                              "            feature is placed\n"
                              "          subType <bolt.prt>: Solid Part\n"
                              "        visitModelFeatureAction (bolt.prt) -> out\n"
                              "      visitAssembly (box.asm) -> out: 1\n"
                              "  visitModel (box.asm) -> out: 1\n"))
        << out;
}

TEST_F(VisitTest, GroupsAreTracedWithTheirUserDefinedFeature) {
    ModelBuilder part("prt");
    part.feature(1, 917).feature(2, 917);
    // Only the first of the two features gets a group, so exactly one info line is expected.
    part.file().features[0].group = standin::FeatureGroup{"HOLE", "DEEP"};
    part.write("c:\\work\\plate.prt");
    std::string out = stdoutOf([&] { EXPECT_EQ(visitModelGroups(open("c:\\work\\plate.prt")), 0); });
    EXPECT_EQ(out,
              "  plate.prt:\n"
              "    group info: udfname: <HOLE>, name of the instance: <DEEP> => if empty the generic\n");
}

}  // namespace
