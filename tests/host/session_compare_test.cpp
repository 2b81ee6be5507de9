// The difference report: two models as the session holds them, compared by type,
// parameters, components, features, family table and material, written as text.
#include <string>

#include "ProExport.h"
#include "ProFeature.h"
#include "ProMdl.h"
#include "mdlCompare.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// These tests pin the text of the difference report. Each one writes model files with
// ModelBuilder, retrieves them by name into the session and hands two handles to the export call,
// first model first, because the report reads as a change from the first to the second. The first
// test compares the whole file, the second compares single blocks, and the last calls the report
// writer directly to see what it refuses. The report helper returns the file's text, so a test
// only has to build and retrieve its models.
class SessionCompare : public HostFixture {
  protected:
    // Uses EXPECT because an ASSERT cannot return from a function that yields a value. A failed
    // retrieval is therefore recorded and the test runs on with whatever the handle holds, which
    // starts as null.
    ProMdl retrieve(const std::wstring& name, ProMdlType type) {
        ProMdl model = nullptr;
        EXPECT_EQ(ProMdlRetrieve(name.c_str(), type, &model), 0);
        return model;
    }

    // The report ProOutputFileWrite writes for first against second.
    std::string report(ProMdl first, ProMdl second) {
        // The second model travels in the last argument. The name is given without an extension
        // and the host adds .txt. Each call uses the same name, so the text is read back before
        // another call can write there.
        EXPECT_EQ(ProOutputFileWrite(first, L"ShowDiffVersions", PRO_DIFFERENCE_REPORT_FILE, nullptr, nullptr, nullptr,
                                     second),
                  0);
        return readFile("c:\\work\\ShowDiffVersions.txt");
    }
};

// Two versions of one part, as the version comparison copies them under names of their
// own: every kind of difference once, and what stayed the same not at all.
TEST_F(SessionCompare, TwoVersionsOfAPartShowWhatChanged) {
    ModelBuilder first("prt");
    // Each parameter stands for one case against the second model: LENGTH changes its value,
    // DESCRIPTION stays equal and must not be reported, WEIGHT is missing there, and THREADS goes
    // from the integer 1 to the string "1".
    first.parameter("LENGTH", ModelBuilder::number(20))
        .parameter("DESCRIPTION", ModelBuilder::text("hex bolt"))
        .parameter("WEIGHT", ModelBuilder::number(1.5))
        .parameter("THREADS", ModelBuilder::integer(1))
        .feature(10, 917, 0, "PROTRUSION")
        .feature(12, 917, 0, "HOLE")
        .columns({"LENGTH"})
        .instance("M6", {{"LENGTH", ModelBuilder::number(30)}}, 0)
        .instance("M8");
    // Only the first model gets a material, which gives the line "STEEL -> none".
    first.file().material = "STEEL";
    first.write("c:\\work\\bolt_version_1_.prt");

    ModelBuilder second("prt");
    // Written in lower case on purpose: the report must show one changed LENGTH, 20 -> 25, and not
    // one parameter removed and another added.
    second.parameter("length", ModelBuilder::number(25))
        .parameter("DESCRIPTION", ModelBuilder::text("hex bolt"))
        .parameter("THREADS", ModelBuilder::text("1"))
        .parameter("FINISH", ModelBuilder::text("zinc"))
        .feature(10, 917, 0, "PROTRUSION")
        .feature(12, 917, PRO_FEAT_SUPPRESSED, "HOLE")
        .feature(14, 917, 0, "CHAMFER")
        .columns({"LENGTH", "DIAMETER"})
        .instance("M6", {{"LENGTH", ModelBuilder::number(35)}}, 0)
        .instance("M10", {{"DIAMETER", ModelBuilder::number(10)}});
    second.write("c:\\work\\bolt_version_2_.prt");

    std::string text = report(retrieve(L"bolt_version_1_", PRO_PART), retrieve(L"bolt_version_2_", PRO_PART));
    // Comparing the whole text also fixes the order of the sections and the total: 4 parameters, 2
    // features, 4 family table lines and 1 material make 11. M6 differs in two cells but counts
    // once. A cell without a value shows as *, while a column the model lacks shows as none.
    EXPECT_EQ(text,
              "VKSTANDIN-EXPORT ProOutputFileWrite\n"
              "difference report\n"
              "first:  BOLT_VERSION_1_.PRT (c:\\work\\bolt_version_1_.prt)\n"
              "second: BOLT_VERSION_2_.PRT (c:\\work\\bolt_version_2_.prt)\n"
              "(added: only in the second model; removed: only in the first)\n"
              "\n"
              "type\n"
              "  no differences\n"
              "parameters\n"
              "  changed  LENGTH: 20 -> 25\n"
              "  removed  WEIGHT: 1.5, type double\n"
              "  changed  THREADS: 1 -> \"1\"; type integer -> string\n"
              "  added    FINISH: \"zinc\", type string\n"
              "components\n"
              "  none in either\n"
              "features\n"
              "  changed  12: status 0 -> 5\n"
              "  added    14: type 917, name CHAMFER, status 0\n"
              "family table\n"
              "  changed  instance M6: LENGTH 30 -> 35; DIAMETER none -> *\n"
              "  removed  instance M8: LENGTH *, verification not verified\n"
              "  added    column DIAMETER\n"
              "  added    instance M10: LENGTH *, DIAMETER 10, verification not verified\n"
              "material\n"
              "  changed  material: STEEL -> none\n"
              "\n"
              "differences: 11\n");
    // One report makes one journal entry, whose path is the full one with the added extension.
    auto exports = standin::journalOf("export");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].path, "c:\\work\\ShowDiffVersions.txt");
}

TEST_F(SessionCompare, ComponentsTypesAndInstancesOfAssemblies) {
    ModelBuilder("prt").write("c:\\work\\shaft.prt");
    ModelBuilder("prt").write("c:\\work\\pin.prt");
    // A generic with no columns and one instance. PIN_S has no file of its own; it serves below as
    // a component and as a model to compare.
    ModelBuilder("prt").columns({}).instance("PIN_S").write("c:\\work\\pinfam.prt");
    ModelBuilder("asm").component(11, "shaft.prt").component(12, "pin.prt").write("c:\\work\\box.asm");
    // Components pair up by id: 11 is in both assemblies and differs in status, 12 is only in box,
    // and 13 is only here.
    ModelBuilder("asm")
        .subtype(PROMDLSTYPE_ASM_INTERCHANGE)
        .component(11, "shaft.prt", PRO_FEAT_SUPPRESSED)
        .component(13, "PIN_S<PINFAM>.prt")
        .write("c:\\work\\box2.asm");
    ProMdl box = retrieve(L"box", PRO_ASSEMBLY);
    std::string text = report(box, retrieve(L"box2", PRO_ASSEMBLY));
    EXPECT_TRUE(containsBlock(text,
                              "type\n"
                              "  changed  type: subtype 6 -> 7\n"
                              "parameters\n"
                              "  none in either\n"
                              "components\n"
                              "  changed  11: status 0 -> 5\n"
                              "  removed  12: pin.prt, status 0\n"
                              "  added    13: PIN_S<PINFAM>.prt, status 0\n"))
        << text;

    // A model against itself, and an instance, which names its generic's file.
    text = report(box, box);
    // The newlines on both sides make sure the sentence is a line of its own.
    EXPECT_NE(text.find("\nthe models do not differ\n"), std::string::npos) << text;
    text = report(retrieve(L"pin_s", PRO_PART), retrieve(L"pin", PRO_PART));
    EXPECT_TRUE(containsBlock(text,
                              "first:  PIN_S.PRT (instance of PINFAM in c:\\work\\pinfam.prt)\n"
                              "second: PIN.PRT (c:\\work\\pin.prt)\n"))
        << text;
}

TEST_F(SessionCompare, AMissingModelOrNameWritesNothing) {
    ModelBuilder("prt").write("c:\\work\\pin.prt");
    ProMdl pin = retrieve(L"pin", PRO_PART);
    // A null handle is refused on either side, so both positions are tried.
    EXPECT_EQ(standin::writeDifferenceReport(pin, nullptr, "c:\\work\\d.txt"), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(standin::writeDifferenceReport(nullptr, pin, "c:\\work\\d.txt"), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(standin::writeDifferenceReport(pin, pin, ""), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(standin::writeDifferenceReport(pin, pin, "c:\\no\\such\\d.txt"), PRO_TK_CANT_WRITE);
    // The pin was never displayed, so this erases it. The handle below is still non-null but no
    // longer names a model in the session, and must be refused like a null one.
    ASSERT_EQ(ProMdlEraseNotDisplayed(), 0);
    EXPECT_EQ(standin::writeDifferenceReport(pin, pin, "c:\\work\\d.txt"), PRO_TK_BAD_INPUTS);
    EXPECT_FALSE(fileExists("c:\\work\\d.txt"));
    // Covers the unwritable folder too: a report that fails leaves no export entry.
    EXPECT_TRUE(standin::journalOf("export").empty());
}

}  // namespace
