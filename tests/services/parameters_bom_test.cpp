// Bill of materials: the component list of an assembly with its counts, and the tree
// with the control parameter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProFeature.h"
#include "ProMdl.h"
#include "modelSession.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "parameters.h"
#include "parametersBom.h"
#include "standin.h"
#include "structure.h"
#include "support/fixture.h"
#include "support/golden.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

// top.asm: three bolts, one suppressed (11-13); the subassembly sub.asm (14) with a
// bolt and a suppressed washer that is not in session (21, 22); a suppressed nut whose
// file is nowhere (15); the suppressed subassembly frame.asm (16), in session, with a
// rod (31); a cover (17); a substitute pin that is not placed (18); a fourth bolt whose
// component name has another case (19); a datum (40).
class BomTest : public HostFixture {
  protected:
    // The files are written first and opened after, and the records are built last, because
    // record() looks up each model in the session and can only store a handle that is already
    // there. top.asm and frame.asm are opened by path, while sub.asm is expected to have come into
    // session with top.asm.
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(false);
        // No nut.prt is written here, so component 15 of top.asm names a file that does not exist.
        for (const char* part : {"bolt", "washer", "rod", "cover", "pin"}) {
            ModelBuilder("prt").write(std::string("c:\\work\\") + part + ".prt");
        }
        ModelBuilder("asm")
            .component(21, "bolt.prt")
            .component(22, "washer.prt", PRO_FEAT_SUPPRESSED)
            .write("c:\\work\\sub.asm");
        ModelBuilder("asm").component(31, "rod.prt").write("c:\\work\\frame.asm");
        ModelBuilder top("asm");
        top.component(11, "bolt.prt")
            .component(12, "bolt.prt")
            .component(13, "bolt.prt", PRO_FEAT_SUPPRESSED)
            .component(14, "sub.asm")
            .component(15, "nut.prt", PRO_FEAT_SUPPRESSED)
            .component(16, "frame.asm", PRO_FEAT_SUPPRESSED)
            .component(17, "cover.prt")
            .component(18, "pin.prt");
        // lastFeature() is the component added just before, so these two lines must stay between
        // component 18 and component 19; moved below the next call they would mark the fourth bolt
        // instead of the pin.
        top.lastFeature().substitute = true;
        top.lastFeature().placed = false;
        top.component(19, "Bolt.prt");
        // The datum goes into the file but gets no record in structure_, so it can only reach a
        // listing when a test names its id.
        top.feature(40, 923, 0, "ASM_FRONT");
        top.write("c:\\work\\top.asm");

        ASSERT_EQ(standin::openModel("c:\\work\\top.asm", &top_), PRO_TK_NO_ERROR);
        // frame.asm is suppressed in top.asm, so it is opened on its own. Its handle is needed as
        // the model of component 16, as the owner of rod 31 and for setting its BOM value.
        ASSERT_EQ(standin::openModel("c:\\work\\frame.asm", &frame_), PRO_TK_NO_ERROR);
        sub_ = inSession("sub", "asm");
        ASSERT_NE(sub_, nullptr);
        // The cover carries this value in all tests of the fixture, yet it only matters when a
        // control parameter name is given to the tree. The mixed case checks that the value is
        // compared without regard to case.
        stdoutOf([&] { ASSERT_EQ(setModelParameter(inSession("cover", "prt"), "BOM", "Ignore"), PRO_TK_NO_ERROR); });

        // The structure as the walk lists it, depth first.
        structure_.push_back(record(nullptr, 0, "top.asm"));
        // The three bolts share one model handle and differ only in their feature id, which is
        // what lets the list tell an active one from a suppressed one.
        for (int id : {11, 12, 13}) {
            structure_.push_back(record(top_, id, "bolt.prt"));
        }
        structure_.push_back(record(top_, 14, "sub.asm"));
        // The components of a subassembly stand directly behind its own record and name it as
        // owner: 14, then 21 and 22, then 15. The expected trees below follow this order.
        structure_.push_back(record(sub_, 21, "bolt.prt"));
        structure_.push_back(record(sub_, 22, "washer.prt"));
        structure_.push_back(record(top_, 15, "nut.prt"));
        structure_.push_back(record(top_, 16, "frame.asm"));
        structure_.push_back(record(frame_, 31, "rod.prt"));
        structure_.push_back(record(top_, 17, "cover.prt"));
        structure_.push_back(record(top_, 18, "pin.prt"));
        // The assembly names this component Bolt.prt, while the record has the file name in lower
        // case like the other bolts.
        structure_.push_back(record(top_, 19, "bolt.prt"));
    }

    // A null result is a valid answer here: the washer and the nut are not in session, and their
    // records keep a null model handle.
    static ProMdl inSession(const std::string& name, const std::string& type) {
        ProMdl model = nullptr;
        return findModelInSession(name, type, &model) == PRO_TK_NO_ERROR ? model : nullptr;
    }

    // Without an owner the visit type and the feature fields keep the defaults of
    // visitModelStruct; only the record of top.asm itself is made that way.
    visitModelStruct record(ProMdl owner, int featureId, const std::string& file) {
        visitModelStruct made;
        made.name = file;
        made.path = "c:\\work\\";
        // The name is split at the first dot for the session lookup, so sub.asm is looked up as
        // name sub and type asm. The file name must contain a dot.
        size_t dot = file.find('.');
        made.modelId = inSession(file.substr(0, dot), file.substr(dot + 1));
        if (owner != nullptr) {
            made.visitType = visitTypeAssembly;
            made.featureType = PRO_FEATURE;
            made.featureId = featureId;
            made.featureOwner = owner;
        }
        return made;
    }

    // Captures the printed tree of top.asm from the current structure_. In these tests -1 for
    // onlyActive also lists suppressed components and 1 leaves them out.
    std::string tree(const std::optional<std::string>& control, int onlyActive) {
        return stdoutOf([&] { printProFileBom(top_, structure_, control, onlyActive); });
    }

    // Session handles filled by SetUp(). They serve both as owners in the records and as the
    // models whose BOM value the tests set.
    ProMdl top_ = nullptr;
    ProMdl sub_ = nullptr;
    ProMdl frame_ = nullptr;
    std::vector<visitModelStruct> structure_;
};

// The tree's own lines, with their indentation.
std::string treeLines(const std::string& text) {
    std::string lines;
    for (const std::string& line : linesOf(text)) {
        // The text is common to the three markers |---, |-s- and |-S-, so headings and messages
        // drop out while component lines stay.
        if (line.find("|-") != std::string::npos) {
            lines += line + "\n";
        }
    }
    return lines;
}

// The component list is taken from the structure by the filter and then printed, so the golden
// text covers the filter and the printer together. A record added to SetUp() changes this text as
// well.
TEST_F(BomTest, SmallAssemblyWithRepeatedAndSuppressedComponents) {
    std::vector<ProFeature> components;
    ASSERT_EQ(filterFeatureListForModelIdFromModelStruct(top_, structure_, &components), PRO_TK_NO_ERROR);
    // Both trees are made without a control parameter, so the cover is treated like the other
    // parts in spite of its BOM value.
    std::string text = "== tree, suppressed components listed\n" + tree(std::nullopt, -1) +
                       "== tree, only active components\n" + tree(std::nullopt, 1) + "== component list of top.asm\n" +
                       stdoutOf([&] { printBomList(components); });
    expectGolden("bom/small_assembly", text);
}

TEST_F(BomTest, ControlParameterSteersTheTree) {
    struct Case {
        const char* value;  // of BOM on sub.asm (active) and frame.asm (suppressed)
        int onlyActive;
        const char* lines;
    };
    // With -1, move_up drops the line of sub.asm (14) and puts bolt 21 and washer 22 at its level;
    // rod 31 replaces frame.asm likewise. With 1, MOVE_UP_CHECK_SUPPRESSED still raises bolt 21
    // from the active sub.asm, but the suppressed frame.asm goes together with its rod.
    // IGNORE_COMPLETE removes both subassemblies with all below them. MOVE_UP_LATER matches no
    // known value although it begins like one, so sub.asm stays.
    const Case cases[] = {
        {"move_up", -1,
         "    |--- bolt.prt (11)\n    |--- bolt.prt (12)\n    |-s- bolt.prt (13)\n    |--- bolt.prt (21)\n"
         "    |-S- washer.PRT (22)\n    |-S- nut.PRT (15)\n    |--- rod.prt (31)\n    |-s- pin.prt (18)\n    |--- "
         "bolt.prt (19)\n"},
        // In its place whatever its status: the suppressed frame's rod too.
        {"MOVE_UP", 1,
         "    |--- bolt.prt (11)\n    |--- bolt.prt (12)\n    |--- bolt.prt (21)\n    |--- rod.prt (31)\n    |--- "
         "bolt.prt (19)\n"},
        {"MOVE_UP_CHECK_SUPPRESSED", -1,
         "    |--- bolt.prt (11)\n    |--- bolt.prt (12)\n    |-s- bolt.prt (13)\n    |--- sub.asm (14)\n"
         "      |--- bolt.prt (21)\n      |-S- washer.PRT (22)\n    |-S- nut.PRT (15)\n    |-s- frame.asm (16)\n"
         "      |--- rod.prt (31)\n    |-s- pin.prt (18)\n    |--- bolt.prt (19)\n"},
        {"Move_Up_Check_Suppressed", 1,
         "    |--- bolt.prt (11)\n    |--- bolt.prt (12)\n    |--- bolt.prt (21)\n    |--- bolt.prt (19)\n"},
        {"IGNORE_COMPLETE", -1,
         "    |--- bolt.prt (11)\n    |--- bolt.prt (12)\n    |-s- bolt.prt (13)\n    |-S- nut.PRT (15)\n"
         "    |-s- pin.prt (18)\n    |--- bolt.prt (19)\n"},
        {"MOVE_UP_LATER", 1,
         "    |--- bolt.prt (11)\n    |--- bolt.prt (12)\n    |--- sub.asm (14)\n      |--- bolt.prt (21)\n    |--- "
         "bolt.prt (19)\n"},
    };
    // The cases share one session, and each overwrites the value the case before left on both
    // subassemblies. The last value is therefore still set when the trees after the loop are
    // printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        stdoutOf([&] {
            ASSERT_EQ(setModelParameter(sub_, "BOM", c.value), PRO_TK_NO_ERROR);
            ASSERT_EQ(setModelParameter(frame_, "BOM", c.value), PRO_TK_NO_ERROR);
        });
        // The cover (IGNORE) is left out; the pin after it, without the parameter, is not.
        EXPECT_EQ(treeLines(tree("bom", c.onlyActive)), c.lines);
    }
    // Without a control parameter the same values change nothing.
    EXPECT_EQ(treeLines(tree(std::nullopt, 1)),
              "    |--- bolt.prt (11)\n    |--- bolt.prt (12)\n    |--- sub.asm (14)\n      |--- bolt.prt (21)\n"
              "    |--- cover.prt (17)\n    |--- bolt.prt (19)\n");
    EXPECT_EQ(treeLines(tree(std::string(""), 1)), treeLines(tree(std::nullopt, 1)));
}

TEST_F(BomTest, ComponentListCountsByNameAndLeavesOutWhatHasNoName) {
    // Builds just what identifies a feature, namely type, id and owner; the braces zero the
    // remaining fields.
    auto feature = [&](int id) {
        ProFeature made = {};
        made.type = PRO_FEATURE;
        made.id = id;
        made.owner = top_;
        return made;
    };
    // The four ids cover an active bolt, a datum that is no component, a suppressed bolt and a nut
    // without a model.
    std::string out = stdoutOf([&] { printBomList({feature(11), feature(40), feature(13), feature(15)}); });
    // The datum uses up number 2, so the next bolt is numbered 3, but it enters no sum. The nut's
    // model cannot be got either, yet its name is known, so it is counted. The line shows nut.PRT
    // and the sum nut.prt, because the sums go by the lower-case name.
    EXPECT_EQ(out,
              "    4 features\n"
              "      1: <bolt.prt> (11) -> <PRO_FEAT_ACTIVE>\n"
              "      *** printBomList() -> ProAsmcompMdlGet() : -2 = PRO_TK_BAD_INPUTS\n"
              "      *** unknown feature ***\n"
              "      3: <bolt.prt> (13) -> <PRO_FEAT_SUPPRESSED>\n"
              "      *** printBomList() -> ProAsmcompMdlGet() : -4 = PRO_TK_E_NOT_FOUND\n"
              "      4: <nut.PRT> (15) -> <PRO_FEAT_SUPPRESSED>\n"
              "      \n"
              "    bolt.prt: active: 1, suppressed: 1\n"
              "    nut.prt: active: 0, suppressed: 1\n"
              "    \n");
}

TEST_F(BomTest, ComponentsOfEveryOwnerAtOnceAreThoseOfTheFilter) {
    // Records read back from a cache carry the cached model as owner, components or not.
    visitModelStruct drawing = record(top_, 0, "top.drw");
    // record() has marked the drawing as an assembly visit because it was given an owner. The type
    // is changed here so that only the visit type tells it apart from a component of top.asm.
    drawing.visitType = visitTypeDrawing;
    structure_.push_back(drawing);
    // Reduces both results to their ids in order, so the comparison fails on a different sequence
    // as well as on a different set.
    auto ids = [](const std::vector<ProModelitem>& items) {
        std::vector<int> found;
        for (const ProModelitem& item : items) {
            found.push_back(item.id);
        }
        return found;
    };
    auto byOwner = componentFeaturesByOwner(structure_);
    // The owners are top.asm, sub.asm and frame.asm. The record of top.asm itself has no owner and
    // must not open a group of its own.
    EXPECT_EQ(byOwner.size(), 3u);
    for (ProMdl owner : {top_, sub_, frame_}) {
        std::vector<ProModelitem> filtered;
        ASSERT_EQ(filterFeatureListForModelIdFromModelStruct(owner, structure_, &filtered), PRO_TK_NO_ERROR);
        EXPECT_EQ(ids(byOwner[owner]), ids(filtered));
    }
    // A fixed list besides the comparison, so that the two functions cannot pass by making the
    // same mistake. The drawing's id 0 must be missing, and 21, 22 and 31 belong to other owners.
    EXPECT_EQ(ids(byOwner[top_]), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

// An assembly that holds itself, as the stand-in's files can say and the host's own
// assemblies never do: where the path comes back to a model whose components are being
// listed, the component is listed without them, and MOVE_UP there lists nothing.
TEST_F(BomTest, AnAssemblyThatHoldsItselfEndsWhereThePathComesBack) {
    ModelBuilder("asm").component(1, "y.asm").write("c:\\work\\x.asm");
    ModelBuilder("asm").component(1, "x.asm").component(2, "bolt.prt").write("c:\\work\\y.asm");
    ProMdl x = nullptr;
    ASSERT_EQ(standin::openModel("c:\\work\\x.asm", &x), PRO_TK_NO_ERROR);
    ProMdl y = inSession("y", "asm");
    ASSERT_NE(y, nullptr);
    const std::vector<visitModelStruct> structure = {record(nullptr, 0, "x.asm"), record(x, 1, "y.asm"),
                                                     record(y, 1, "x.asm"), record(y, 2, "bolt.prt")};
    struct Case {
        ProMdl movedUp;  // the model whose BOM parameter is MOVE_UP, if any
        const char* lines;
    };
    const Case cases[] = {
        {nullptr, "    |--- y.asm (1)\n      |--- x.asm (1)\n      |--- bolt.prt (2)\n"},
        {y, "    |--- x.asm (1)\n    |--- bolt.prt (2)\n"},
        {x, "    |--- y.asm (1)\n      |--- bolt.prt (2)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movedUp == nullptr ? "no control value" : getModelName(c.movedUp).value_or("?"));
        stdoutOf([&] {
            for (ProMdl model : {x, y}) {
                ASSERT_EQ(setModelParameter(model, "BOM", model == c.movedUp ? "MOVE_UP" : "-"), PRO_TK_NO_ERROR);
            }
        });
        std::string out = stdoutOf([&] { printProFileBom(x, structure, std::string("BOM"), -1); });
        EXPECT_EQ(treeLines(out), c.lines) << out;
    }
}

// A chain of nested assemblies far deeper than a call stack would hold a frame per level
// for: every component down to the part is looked at once.
TEST_F(BomTest, AChainOfTwentyThousandNestedAssembliesIsListedDownToItsPart) {
    const int assemblies = 20000;
    const std::vector<std::string> chain = putChain("c:\\chain\\", assemblies, 1000000);
    ProMdl top = nullptr;
    ASSERT_EQ(standin::openModel("c:\\chain\\a0.asm", &top), PRO_TK_NO_ERROR);
    std::vector<visitModelStruct> structure = {record(nullptr, 0, chain[0])};
    ProMdl owner = top;
    for (size_t level = 1; level < chain.size(); ++level) {
        structure.push_back(record(owner, 1, chain[level]));
        owner = structure.back().modelId;
        ASSERT_NE(owner, nullptr) << chain[level];
    }
    int before = standin::callCount("ProAsmcompMdlGet");
    // The trace would give each line as many blanks as its level is deep.
    traceOff();
    printProFileBom(top, structure, std::nullopt, -1);
    traceOn();
    EXPECT_EQ(standin::callCount("ProAsmcompMdlGet") - before, assemblies);
}

}  // namespace
