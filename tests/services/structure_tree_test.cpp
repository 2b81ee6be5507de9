// The tree printout: legend, letter code, numbers, name, folder and ids of each line,
// children under their father in walk order, and records it cannot reach.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "services/walkFixture.h"
#include "support/golden.h"
#include "trace.h"

namespace {

// The tree lines of a printout: those that start, after the indentation, with "|".
std::string treeLines(const std::string& printout) {
    std::istringstream lines(printout);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // A blank or empty line gives npos here, so the check below has to come before line[text]
        // is read.
        size_t text = line.find_first_not_of(' ');
        if (text != std::string::npos && line[text] == '|') {
            // getline strips the line end, so it is put back. The indentation stays in, which lets
            // the expected texts check the depth of each line too.
            kept += line + "\n";
        }
    }
    return kept;
}

// Prints record lists and compares the text. Most tests build their records by hand with root()
// and child(), so a single field can be set without a walk. Only the example assembly goes through
// walk().
class TreeTest : public WalkFixture {
  protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // Set after the base set-up, so that nothing done there can undo it. With -1 a line ends
        // after the name or the folder; the test of the folder and the ids sets 1 where it wants
        // them.
        settings.TREE_SHOW_IDS = -1;
    }
    // The list is passed on by pointer because printTree marks the records it prints. Printing the
    // same list twice therefore gives two different texts.
    std::string print(std::vector<visitModelStruct>* list) {
        return stdoutOf([&] { printTree(list); });
    }
    // A record numbered as the root's child.
    static visitModelStruct child(const std::string& name, int serial) {
        visitModelStruct record;
        record.name = name;
        // 0 is the serial number of the root's record, so this record hangs under the root. Fields
        // not set here keep the defaults of visitModelStruct.
        record.treeMasterId = 0;
        record.treeSerialId = serial;
        return record;
    }
    // The root carries 0 both as its father's number and as its own, which prints as [0][0].
    static visitModelStruct root(const std::string& name) {
        visitModelStruct record = child(name, 0);
        return record;
    }
};

// The brackets hold the father's number, then the record's own. sub.asm is number 3, so its
// component prints as [3][4], and it carries an r because a.prt was already met as number 1.
TEST_F(TreeTest, TheExampleAssemblyPrintsWithItsRepeatsAndItsModifiedSubassembly) {
    ModelBuilder top("asm");
    top.component(11, "a.prt").component(12, "a.prt").component(13, "sub.asm");
    put("c:\\work\\top.asm", top);
    ModelBuilder sub("asm");
    sub.component(11, "a.prt");
    put("c:\\work\\sub.asm", sub);
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    // The mark sits on the model in the session, so it has to be set before the walk. It gives the
    // star on the line of sub.asm.
    ASSERT_EQ(standin::markModified(open("c:\\work\\sub.asm")), PRO_TK_NO_ERROR);
    std::vector<visitModelStruct> list = walk("c:\\work\\top.asm");
    std::string printout = print(&list);
    EXPECT_EQ(treeLines(printout),
              "  |----------- [0][0] top.asm\n"
              "    |----------- [0][1] a.prt\n"
              "    |-------r--- [0][2] a.prt\n"
              "    |--------*-- [0][3] sub.asm\n"
              "      |-------r--- [3][4] a.prt\n");
    expectGolden("tree/example", printout);
    // Each record was reached, repeats included, so each must carry the mark that keeps it out of
    // the error list.
    for (const visitModelStruct& record : list) {
        EXPECT_EQ(record.treePrinted, 1) << record.name;
    }
}

// Counting the bar as column 0, the code has # in column 2, the feature status in 3, H in 4, the
// visit type in 5, the kind of model in 6, r in 8 and the subtype in 10. Each case but the first
// and last sets one field; a drawing's solid has no letter.
TEST_F(TreeTest, EachLetterStandsAtItsPlace) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*set)(visitModelStruct*);
        const char* code;
    };
    const Case cases[] = {
        {"plain", [](visitModelStruct*) {}, "|-----------"},
        {"not retrieved", [](visitModelStruct* r) { r->retrieveError = 1; }, "|-#---------"},
        {"invalid", [](visitModelStruct* r) { r->featureStatus = PRO_FEAT_INVALID; }, "|--#--------"},
        {"inactive", [](visitModelStruct* r) { r->featureStatus = PRO_FEAT_INACTIVE; }, "|--I--------"},
        {"family suppressed", [](visitModelStruct* r) { r->featureStatus = PRO_FEAT_FAMTAB_SUPPRESSED; },
         "|--F--------"},
        {"representation suppressed", [](visitModelStruct* r) { r->featureStatus = PRO_FEAT_SIMP_REP_SUPPRESSED; },
         "|--R--------"},
        {"program suppressed", [](visitModelStruct* r) { r->featureStatus = PRO_FEAT_PROG_SUPPRESSED; },
         "|--P--------"},
        {"suppressed", [](visitModelStruct* r) { r->featureStatus = PRO_FEAT_SUPPRESSED; }, "|--S--------"},
        {"unregenerated", [](visitModelStruct* r) { r->featureStatus = PRO_FEAT_UNREGENERATED; }, "|--U--------"},
        {"hidden", [](visitModelStruct* r) { r->featureIsHidden = 1; }, "|---H-------"},
        {"dependency", [](visitModelStruct* r) { r->visitType = visitTypeDependencies; }, "|----D------"},
        {"declared", [](visitModelStruct* r) { r->visitType = visitTypeDeclared; }, "|----d------"},
        {"instance of a table", [](visitModelStruct* r) { r->visitType = visitTypeGeneric; }, "|----g------"},
        {"generic of an instance", [](visitModelStruct* r) { r->visitType = visitTypeInstance; }, "|----i------"},
        {"a drawing's solid", [](visitModelStruct* r) { r->visitType = visitTypeDrawing; }, "|-----------"},
        {"instance and generic", [](visitModelStruct* r) { r->modelIs = modelIsInstanceAndGeneric; }, "|-----X-----"},
        {"generic", [](visitModelStruct* r) { r->modelIs = modelIsGeneric; }, "|-----G-----"},
        {"instance", [](visitModelStruct* r) { r->modelIs = modelIsInstance; }, "|-----I-----"},
        {"visited before", [](visitModelStruct* r) { r->visitedBefore = 1; }, "|-------r---"},
        {"bulk", [](visitModelStruct* r) { r->subType = PROMDLSTYPE_BULK; }, "|---------B-"},
        {"interchange", [](visitModelStruct* r) { r->subType = PROMDLSTYPE_ASM_INTCHG_FUNC; }, "|---------I-"},
        {"manufacturing", [](visitModelStruct* r) { r->subType = PROMDLSTYPE_MFG_PROCPLAN; }, "|---------M-"},
        {"manikin", [](visitModelStruct* r) { r->subType = PROMDLSTYPE_MANIKIN_TOP; }, "|---------A-"},
        {"all at once",
         [](visitModelStruct* r) {
             // Seven fields at once show that no letter pushes another from its column. Columns 7
             // and 9 stay dashes; other tests fill them.
             r->retrieveError = 1;
             r->featureStatus = PRO_FEAT_SUPPRESSED;
             r->featureIsHidden = 1;
             r->visitType = visitTypeDeclared;
             r->modelIs = modelIsGeneric;
             r->visitedBefore = 1;
             r->subType = PROMDLSTYPE_BULK;
         },
         "|-#SHdG-r-B-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, since the setters would add up and the printout marks its
        // records.
        std::vector<visitModelStruct> list = {root("x.prt")};
        c.set(&list[0]);
        EXPECT_EQ(treeLines(print(&list)), std::string("  ") + c.code + " [0][0] x.prt\n");
    }
}

// The third argument of instance() decides the letter in column 7: 0 gives s for M6, 1 gives f for
// M8 and 2 gives n for M10. The S of skel.prt in column 10 also comes from the model.
TEST_F(TreeTest, LettersThatAskTheHostNeedTheModel) {
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6", {}, 0).instance("M8", {}, 1).instance("M10", {}, 2);
    put("c:\\work\\screw.prt", screw);
    put("c:\\work\\skel.prt", ModelBuilder("prt").skeleton());
    // The instances have no files of their own here. Their generic is opened first, and they are
    // then opened by bare name.
    open("c:\\work\\screw.prt");
    std::vector<visitModelStruct> list = {root("top.asm")};
    int serial = 0;
    for (const char* name : {"m6.prt", "m8.prt", "m10.prt", "skel.prt"}) {
        // Counted up before use, so the first child gets 1 and 0 stays with the root.
        visitModelStruct record = child(name, ++serial);
        record.modelId = open(name);
        record.modelIs = std::string(name) == "skel.prt" ? modelIsNormal : modelIsInstance;
        list.push_back(record);
    }
    // Without a model nothing is asked.
    visitModelStruct unknown = child("m6.prt", ++serial);
    unknown.modelIs = modelIsInstance;
    list.push_back(unknown);
    EXPECT_EQ(treeLines(print(&list)),
              "  |----------- [0][0] top.asm\n"
              "    |-----Is---- [0][1] m6.prt\n"
              "    |-----If---- [0][2] m8.prt\n"
              "    |-----In---- [0][3] m10.prt\n"
              "    |---------S- [0][4] skel.prt\n"
              "    |-----I----- [0][5] m6.prt\n");
}

TEST_F(TreeTest, TheFolderAndTheIdsShowAsTheSettingsSay) {
    struct Case {
        const char* path;
        int showIds;
        const char* line;
    };
    const Case cases[] = {
        {"c:\\lib\\", 1, "  |----------- [0][0] x.prt [c:\\lib\\] [featureId: <7>, modelId: <0>]\n"},
        {"c:\\lib\\", -1, "  |----------- [0][0] x.prt [c:\\lib\\]\n"},
        {"C:\\WORK\\", 1, "  |----------- [0][0] x.prt [featureId: <7>, modelId: <0>]\n"},
        {"", -1, "  |----------- [0][0] x.prt\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.showIds));
        settings.TREE_SHOW_IDS = c.showIds;
        std::vector<visitModelStruct> list = {root("x.prt")};
        list[0].path = c.path;
        // Only the feature id is set; the missing model prints as modelId <0>.
        list[0].featureId = 7;
        EXPECT_EQ(treeLines(print(&list)), c.line);
    }
}

// One record for each source of the name: a model in the session, a cache file, and neither, which
// prints <...>.
TEST_F(TreeTest, AnInstanceShowsItsTopGenericFromTheSessionOrFromItsCache) {
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6").instance("M8");
    // M8_LONG is a row of M8, which is itself a row of screw.prt. The line must name screw.prt, so
    // the search has to climb past M8.
    screw.nestedColumns("M8", {}).nestedInstance("M8", "M8_LONG");
    put("c:\\work\\screw.prt", screw);
    open("c:\\work\\screw.prt");
    settings.TREE_SHOW_GENERIC_NAME = 1;
    alcFileInfo header;
    header.name = "m6.prt";
    header.path = "c:\\work\\";
    header.modelIs = modelIsInstance;
    header.genericName = "screw.prt";
    // The list of relations is empty because the tree needs just the header's genericName.
    writeAlcFile(header, {});

    std::vector<visitModelStruct> list = {root("top.asm")};
    visitModelStruct nested = child("m8_long.prt", 1);
    nested.modelId = open("m8_long.prt");
    nested.modelIs = modelIsInstance;
    visitModelStruct cached = child("m6.prt", 2);
    // Without a model, folder and name together are what leads to the cache file. They have to
    // match the path and name in the header above.
    cached.path = "c:\\work\\";
    cached.modelIs = modelIsInstance;
    // No cache was written for m9.prt and no model is set, so its generic cannot be found.
    visitModelStruct uncached = child("m9.prt", 3);
    uncached.path = "c:\\work\\";
    uncached.modelIs = modelIsInstanceAndGeneric;
    list.insert(list.end(), {nested, cached, uncached});
    EXPECT_EQ(treeLines(print(&list)),
              "  |----------- [0][0] top.asm\n"
              "    |-----In---- [0][1] m8_long.prt<screw.prt>\n"
              "    |-----I----- [0][2] m6.prt<screw.prt>\n"
              "    |-----X----- [0][3] m9.prt<...>\n");
}

TEST_F(TreeTest, RecordsTheTreeCannotReachAreListedAsErrors) {
    std::vector<visitModelStruct> list = {child("a.prt", 1), child("b.prt", 2)};
    // No record has the number 9. a.prt is out of reach as well: its father is 0, and this list
    // has no root.
    list[1].treeMasterId = 9;
    std::string printout = print(&list);
    EXPECT_EQ(treeLines(printout), "");
    EXPECT_TRUE(containsBlock(printout,
                              "  ---------------------------------------------------\n"
                              "  \n"
                              "  *** treeError: <a.prt>, <0>, <1>\n"
                              "  *** treeError: <b.prt>, <9>, <2>\n"))
        << printout;

    // Once printed, a second printout shows the root alone.
    list = {root("top.asm"), child("a.prt", 1), child("b.prt", 2)};
    // b.prt moves under a.prt, number 1, so it prints one level deeper as [1][2].
    list[2].treeMasterId = 1;
    EXPECT_EQ(treeLines(print(&list)),
              "  |----------- [0][0] top.asm\n"
              "    |----------- [0][1] a.prt\n"
              "      |----------- [1][2] b.prt\n");
    // The same list again: the marks of the first printout keep the children out, yet the root is
    // printed regardless of its own.
    EXPECT_EQ(treeLines(print(&list)), "  |----------- [0][0] top.asm\n");
}

}  // namespace
