// Family-table index files: the fixed columns, refused files, the folder's file by the
// containment rule, line selection and the printout.
#include <optional>
#include <string>
#include <vector>

#include "idx.h"
#include "modelSession.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "services/cacheFixture.h"
#include "settings.h"
#include "support/modelBuilder.h"
#include "trace.h"
#include "util.h"

namespace {

class IdxTest : public CacheFixture {
  protected:
    static std::string line(const std::string& code, const std::string& instance, const std::string& generic) {
        return idxLine(code, instance, generic);
    }
};

// The counter is not set, so rowsOf shows nothing between its bars, as in INST_IDX||prt|M6|BOLT.
idxFileStruct entry(const std::string& type, const std::string& instance, const std::string& generic) {
    idxFileStruct made;
    made.header = "INST_IDX";
    made.type = type;
    made.instance = instance;
    made.generic = generic;
    return made;
}

// Joining all five fields lets one comparison cover an entry and makes a failure readable. The
// bars keep empty fields visible: a blank line in a block reads INST_IDX||||.
std::vector<std::string> rowsOf(const std::vector<idxFileStruct>& list) {
    std::vector<std::string> rows;
    for (const idxFileStruct& each : list) {
        rows.push_back(each.header + "|" + each.counter + "|" + each.type + "|" + each.instance + "|" + each.generic);
    }
    return rows;
}

using Rows = std::vector<std::string>;

// ---- Columns ------------------------------------------------------------------------------------

TEST_F(IdxTest, ColumnsAreReadFromTheirFixedPlaces) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    const std::string longer = line("2", "M10X40", "SCREW");
    const std::vector<Case> cases = {
        {"a block as the host writes it",
         "INST_IDX       2\n" + line("2", "M6", "SCREW") + "\n" + line("1", "BOX_S", "BOX") + "\n",
         {"INST_IDX|2|prt|M6|SCREW", "INST_IDX|2|asm|BOX_S|BOX"}},
        {"a header without a counter", "INST_IDX\n" + line("2", "M6", "SCREW"), {"INST_IDX||prt|M6|SCREW"}},
        {"each block carries its own counter",
         "INST_IDX       1\n" + line("2", "M6", "SCREW") + "\nINST_IDX  1\n" + line("2", "N1", "NUT") + "\n",
         {"INST_IDX|1|prt|M6|SCREW", "INST_IDX|1|prt|N1|NUT"}},
        {"lower case is no header line", "INST_IDX\ninst_idx       1\n", {"INST_IDX||inst|_idx       1|"}},
        {"a blank line is an empty entry", "INST_IDX\n\n", {"INST_IDX||||"}},
        {"a short line after a longer one has no generic",
         "INST_IDX\n" + longer + "\n" + std::string("2   ") + std::string(26, 'A') + "\n",
         {"INST_IDX||prt|M10X40|SCREW", "INST_IDX||prt|" + std::string(26, 'A') + "|"}},
        {"codes other than 1 and 2 stay as they are",
         "INST_IDX\n" + line("3", "X", "Y") + "\n" + line(" 1 ", "B", "C"),
         {"INST_IDX||3|X|Y", "INST_IDX||asm|B|C"}},
        {"characters from 76 on are ignored",
         "INST_IDX\n" + line("2", "M6", "SCREW") + "TAIL",
         {"INST_IDX||prt|M6|SCREW"}},
        {"CR/LF line ends read the same",
         "INST_IDX       2\r\n" + line("2", "M6", "SCREW") + "\r\n" + line("2", "M8", "SCREW") + "\r\n",
         {"INST_IDX|2|prt|M6|SCREW", "INST_IDX|2|prt|M8|SCREW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<idxFileStruct> list;
        readIdxText(c.text, &list);
        EXPECT_EQ(rowsOf(list), c.rows);
    }
}

// Whatever else the host writes around its blocks, each line it wrote is read, and a
// file is refused only when it cannot be opened.
TEST_F(IdxTest, EveryLineOfAFileIsReadWhateverItsShape) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    const std::string m6 = line("2", "M6", "SCREW");
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"a trailing blank line", "INST_IDX       1\n" + m6 + "\n\n", {"INST_IDX|1|prt|M6|SCREW", "INST_IDX|1|||"}},
        {"fewer lines than the counter says",
         "INST_IDX       3\n" + m6 + "\n" + m6 + "\n",
         {"INST_IDX|3|prt|M6|SCREW", "INST_IDX|3|prt|M6|SCREW"}},
        {"an earlier block with more lines than its counter",
         "INST_IDX       1\n" + m6 + "\n" + m6 + "\nINST_IDX       1\n" + line("2", "N1", "NUT") + "\n",
         {"INST_IDX|1|prt|M6|SCREW", "INST_IDX|1|prt|M6|SCREW", "INST_IDX|1|prt|N1|NUT"}},
        {"a counter that is no number", "INST_IDX  two\n" + m6 + "\n", {"INST_IDX|two|prt|M6|SCREW"}},
        {"lines before the first header",
         m6 + "\n\nINST_IDX       1\n" + m6 + "\n",
         {"||prt|M6|SCREW", "||||", "INST_IDX|1|prt|M6|SCREW"}},
        {"no header at all", m6, {"||prt|M6|SCREW"}},
        {"control bytes are kept in their column",
         "INST_IDX\n2   M8" + std::string(1, '\0') + "\n2   M6\r" + m6 + "\n",
         {"INST_IDX||prt|M8" + std::string(1, '\0') + "|", "INST_IDX||prt|M6\r2   M6|SCREW"}},
        {"a line longer than 1023 characters is read as several",
         "INST_IDX\n" + m6 + std::string(1023 - m6.size(), ' ') + line("2", "M8", "SCREW") + "\n",
         {"INST_IDX||prt|M6|SCREW", "INST_IDX||prt|M8|SCREW"}},
        {"a line of 1023 characters is one",
         "INST_IDX\n" + m6 + std::string(1023 - m6.size(), ' ') + "\n",
         {"INST_IDX||prt|M6|SCREW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<idxFileStruct> list = {entry("prt", "OLD", "OLD")};
        readIdxText(c.text, &list);
        EXPECT_EQ(rowsOf(list), c.rows);
        // Read from the folder it gives the same, without a word in the trace.
        writeFile("c:\\lib\\lib.idx", c.text);
        mark();
        EXPECT_EQ(readIdxFile("c:\\lib\\lib.idx", &list), 0);
        EXPECT_EQ(rowsOf(list), c.rows);
        EXPECT_EQ(trace(), "");
    }
}

TEST_F(IdxTest, TheReaderTracesAFileItCannotOpen) {
    std::vector<idxFileStruct> list;
    EXPECT_EQ(readIdxFile("c:\\lib\\none.idx", &list), -1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(trace(), "    could not open idx-file <c:\\lib\\none.idx>\n");

    writeFile("c:\\lib\\lib.idx", "INST_IDX       1\n" + line("2", "M6", "SCREW") + "\n");
    // Switched on after the first read, which has to trace a file it cannot open without the debug
    // setting. Debug adds the in and out lines expected below.
    settings.TRACE_DEBUG_ON = 1;
    mark();
    EXPECT_EQ(readIdxFile("c:\\lib\\lib.idx", &list), 0);
    EXPECT_EQ(rowsOf(list), Rows{"INST_IDX|1|prt|M6|SCREW"});
    EXPECT_EQ(trace(),
              "  readIdxFile (c:\\lib\\lib.idx) -> in\n"
              "  readIdxFile (c:\\lib\\lib.idx) -> out: status: 0, lines: 1\n");
}

// The stand-in's save writes what the reader reads; a nested family is one block
// under its top-level generic, so both generic checks can select it by that name.
TEST_F(IdxTest, TheHostsIndexFileOfANestedFamilyReadsUnderTheTopGeneric) {
    // M8 is an instance of screw and at the same time the generic of M8_SHORT. The index line of
    // M8_SHORT must name SCREW and not M8, which puts three lines into one block.
    ModelBuilder("prt")
        .columns({"D"})
        .instance("M6")
        .instance("M8")
        .nestedColumns("M8", {"L"})
        .nestedInstance("M8", "M8_SHORT")
        .write("c:\\lib\\screws\\screw.prt");
    ModelBuilder("asm").columns({"D"}).instance("BOX_S").write("c:\\lib\\screws\\box.asm");
    ProMdl screw = nullptr;
    ProMdl box = nullptr;
    ASSERT_EQ(retrieveModelFromPath(std::string("c:\\lib\\screws\\screw.prt"), &screw), 0);
    ASSERT_EQ(retrieveModelFromPath(std::string("c:\\lib\\screws\\box.asm"), &box), 0);
    // Each way the host may end its lines reads the same.
    for (const standin::IdxStyle& style : {standin::IdxStyle{}, standin::IdxStyle{true, true}}) {
        SCOPED_TRACE(style.crlf ? "CR/LF, unpadded" : "LF, padded");
        standin::setIdxStyle(style);
        // Without this the second round could read the file left by the first and miss its own
        // line style.
        removeTree("c:\\lib\\screws\\screws.idx");
        ASSERT_EQ(saveModel(screw, -1), 0);
        // The second save must keep the block the first one wrote: the file then holds 3 + 1 = 4
        // entries, with the assembly's block last.
        ASSERT_EQ(saveModel(box, -1), 0);

        std::optional<std::string> idxFileName;
        // ASSERT is needed because the optional is dereferenced in the next read, which is
        // undefined when it holds no value.
        ASSERT_EQ(searchIdxFile("c:\\lib\\screws\\", &idxFileName), 1);
        std::vector<idxFileStruct> list;
        ASSERT_EQ(readIdxFile(*idxFileName, &list), 0);
        EXPECT_EQ(rowsOf(list), (Rows{"INST_IDX|3|prt|M6|SCREW", "INST_IDX|3|prt|M8|SCREW",
                                      "INST_IDX|3|prt|M8_SHORT|SCREW", "INST_IDX|1|asm|BOX_S|BOX"}));
        std::vector<idxFileStruct> ofScrew;
        // The key carries the type and ignores case, so screw.prt selects the three SCREW lines of
        // type prt and leaves out BOX_S.
        filterIdxFile("screw.prt", "", list, &ofScrew);
        EXPECT_EQ(ofScrew.size(), 3u);
    }
}

// ---- Finding the folder's file ------------------------------------------------------------------

TEST_F(IdxTest, TheFoldersFileIsTheOneItsNameContains) {
    // The folder's name must contain the file's name without its extension, not the reverse:
    // screws_v2 accepts screws.idx. A lone index file is not taken by default, as the folder
    // Screws shows, where the capital letter prevents the match.
    struct Case {
        const char* name;
        std::string folder;
        std::vector<std::string> files;
        std::optional<std::string> found;
    };
    const std::vector<Case> cases = {
        {"the one of two that fits", "c:\\lib\\screws", {"bolts.idx", "screws.idx"}, "c:\\lib\\screws\\screws.idx"},
        {"contained in a longer name", "c:\\lib\\screws_v2", {"screws.idx"}, "c:\\lib\\screws_v2\\screws.idx"},
        {"case matters", "c:\\lib\\Screws", {"screws.idx"}, std::nullopt},
        {"a closing backslash changes nothing", "c:\\lib\\screws\\", {"screws.idx"}, "c:\\lib\\screws\\screws.idx"},
        {"none fits", "c:\\lib\\nuts", {"bolts.idx", "screws.idx"}, std::nullopt},
        {"no index file", "c:\\lib\\empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paths are built from a copy without the closing backslash. The search below still
        // gets c.folder as the case spells it, so both spellings are tried.
        std::string folder = c.folder;
        removeTrailingChar(folder, '\\');
        makeFolder(folder);
        for (const std::string& file : c.files) {
            writeFile(folder + "\\" + file, "INST_IDX\n");
        }
        // The old value shows that a search without a result clears the name as well as returning
        // -1.
        std::optional<std::string> found = "stale";
        EXPECT_EQ(searchIdxFile(c.folder, &found), c.found ? 1 : -1);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
        // Two cases use c:\lib\screws. The later one is meant to have screws.idx alone, so the
        // bolts.idx of the first must not remain.
        removeTree(folder);
    }
}

TEST_F(IdxTest, AFolderThatCannotBeEnteredIsNotListed) {
    // Listing the working directory instead would find its screws.idx.
    writeFile("c:\\lib\\screws\\screws.idx", "INST_IDX\n");
    // The last component of the missing folder is screws too, so the index file in this working
    // directory would fit by its name. A fit found here would prove that the wrong folder was
    // listed.
    ASSERT_EQ(setWorkingDirectory(std::string("c:\\lib\\screws\\")), 0);
    mark();
    std::optional<std::string> found;
    EXPECT_EQ(searchIdxFile("c:\\gone\\screws\\", &found), -1);
    EXPECT_EQ(found, std::nullopt);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\lib\\screws\\");
    EXPECT_TRUE(has(trace(), "*** searchIdxFile: could not change to directory <c:\\gone\\screws\\>\n"));
}

// Both kinds of slash separate components, and a closing one is ignored. A drive root has no
// component to return and a bare name has no separator; both give -1 and clear the old name.
TEST_F(IdxTest, TheFolderNameIsItsLastComponent) {
    struct Case {
        const char* path;
        int result;
        std::optional<std::string> name;
    };
    for (const Case& c : std::vector<Case>{{"c:\\lib\\screws", 0, "screws"},
                                           {"c:\\lib\\screws\\", 0, "screws"},
                                           {"c:/lib/screws/", 0, "screws"},
                                           {"c:\\", -1, std::nullopt},
                                           {"screws", -1, std::nullopt}}) {
        SCOPED_TRACE(c.path);
        std::optional<std::string> name = "stale";
        EXPECT_EQ(getIdxFileNameFromWorkingDirectory(c.path, &name), c.result);
        EXPECT_EQ(name, c.name);
    }
}

// Every generic of a folder asks for the folder's file: while listings are held (a walk,
// a search's update pass) the folder is listed for it once, and again after the
// add-in's own save, which may write it, or after a lookup that met a failed call.
TEST_F(IdxTest, WhileListingsAreHeldAFoldersFileIsLookedForOnceUntilASave) {
    ModelBuilder("prt").columns({"D"}).instance("M6").write("c:\\lib\\screws\\screw.prt");
    ProMdl screw = nullptr;
    ASSERT_EQ(retrieveModelFromPath(std::string("c:\\lib\\screws\\screw.prt"), &screw), 0);
    auto lookups = [] { return folderListings("*.idx"); };
    auto look = [](const char* folder) {
        std::optional<std::string> found;
        searchIdxFile(folder, &found);
        return found;
    };
    const std::optional<std::string> file = "c:\\lib\\screws\\screws.idx";
    struct Step {
        const char* name;
        const char* folder;
        bool saveFirst;
        bool failing;  // the listing fails
        std::optional<std::string> found;
        int lookups;  // made so far
    };
    const std::vector<Step> steps = {
        {"the first lookup", "c:\\lib\\screws\\", false, false, std::nullopt, 1},
        {"the same folder without its closing backslash", "c:\\lib\\screws", false, false, std::nullopt, 1},
        {"after the save that wrote the file", "c:\\lib\\screws\\", true, false, file, 2},
        {"another letter case of the folder's name", "c:\\lib\\Screws\\", false, false, std::nullopt, 3},
        {"a listing that failed", "c:\\lib\\screws\\", true, true, std::nullopt, 4},
        {"after it", "c:\\lib\\screws\\", false, false, file, 5},
        {"and then", "c:\\lib\\screws\\", false, false, file, 5},
    };
    int before = lookups();
    {
        fileVersionsScope held;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.saveFirst) {
                ASSERT_EQ(saveModel(screw, -1), 0);
            }
            if (step.failing) {
                standin::injectFailure("ProFilesList", PRO_TK_GENERAL_ERROR);
            }
            EXPECT_EQ(look(step.folder), step.found);
            standin::clearFailures();
            EXPECT_EQ(lookups() - before, step.lookups);
        }
    }
    // Without held listings each lookup lists the folder.
    before = lookups();
    EXPECT_EQ(look("c:\\lib\\screws\\"), file);
    EXPECT_EQ(look("c:\\lib\\screws\\"), file);
    EXPECT_EQ(lookups() - before, 2);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
}

TEST_F(IdxTest, SearchTracesTheCandidatesInDebug) {
    // bolts is tried first and rejected, since the name screws does not contain it, and the search
    // goes on to the next candidate. The block below fixes the order of these messages.
    writeFile("c:\\lib\\screws\\bolts.idx", "INST_IDX\n");
    writeFile("c:\\lib\\screws\\screws.idx", "INST_IDX\n");
    settings.TRACE_DEBUG_ON = 1;
    std::optional<std::string> found;
    ASSERT_EQ(searchIdxFile("c:\\lib\\screws\\", &found), 1);
    EXPECT_TRUE(containsBlock(trace(),
                              "    *** found more then one idx-file in directory <c:\\lib\\screws\\>. Try to find the "
                              "correct one\n"
                              "      <c:\\lib\\screws\\bolts.idx>\n"
                              "      <c:\\lib\\screws\\screws.idx>\n"
                              "    check <bolts>\n"
                              "    *** no: <bolts> is not the correct idx-file\n"
                              "    check <screws>\n"
                              "    found the correct idxFileName: <c:\\lib\\screws\\screws.idx>\n"));
    EXPECT_TRUE(has(trace(), "  searchIdxFile (c:\\lib\\screws\\) -> out: <c:\\lib\\screws\\screws.idx>\n"));
}

// ---- Selecting and printing -----------------------------------------------------------------------

TEST_F(IdxTest, LinesAreSelectedByGenericOrInstance) {
    // With both keys empty M8 drops out, because bolt and BOLT are the same generic without case,
    // while B1 stays because its type is asm. M6 stands under two generics so that a look-up by
    // instance has two lines to return.
    const std::vector<idxFileStruct> list = {
        entry("prt", "M6", "BOLT"), entry("prt", "M8", "bolt"),  entry("prt", "N6", "NUT"),
        entry("asm", "B1", "BOLT"), entry("prt", "M6", "SCREW"),
    };
    // With both keys given, a line is taken when either fits: nut.prt brings N6 and b1.asm brings
    // B1, though no line fits both.
    struct Case {
        const char* name;
        const char* genericKey;
        const char* instanceKey;
        Rows rows;
    };
    const std::vector<Case> cases = {
        // A part and an assembly may share a generic name: both are generics of their own.
        {"first line of each generic",
         "",
         "",
         {"INST_IDX||prt|M6|BOLT", "INST_IDX||prt|N6|NUT", "INST_IDX||asm|B1|BOLT", "INST_IDX||prt|M6|SCREW"}},
        {"the lines of a generic, without case", "Bolt.PRT", "", {"INST_IDX||prt|M6|BOLT", "INST_IDX||prt|M8|bolt"}},
        {"every generic of an instance", "", "m6.prt", {"INST_IDX||prt|M6|BOLT", "INST_IDX||prt|M6|SCREW"}},
        {"either key", "nut.prt", "b1.asm", {"INST_IDX||prt|N6|NUT", "INST_IDX||asm|B1|BOLT"}},
        {"the type belongs to the key", "bolt.asm", "", {"INST_IDX||asm|B1|BOLT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old entry must be gone afterwards: the result replaces the contents of the list and
        // is not appended.
        std::vector<idxFileStruct> filtered = {entry("prt", "OLD", "OLD")};
        filterIdxFile(c.genericKey, c.instanceKey, list, &filtered);
        EXPECT_EQ(rowsOf(filtered), c.rows);
    }
    // The look-up ignores case but compares the type, so NUT.prt is found with 1 and nut.asm gives
    // -1.
    EXPECT_EQ(genericIsInIdxFileStructList(list, "NUT.prt"), 1);
    EXPECT_EQ(genericIsInIdxFileStructList(list, "nut.asm"), -1);
}

TEST_F(IdxTest, SelectionAndPrintoutTrace) {
    std::vector<idxFileStruct> list = {entry("prt", "M6", "BOLT"), entry("prt", "M8", "BOLT")};
    // Both entries get the counter that a block of two lines would carry. The printout shows
    // header and counter once, above the numbered entries.
    list[0].counter = list[1].counter = "2";
    settings.TRACE_DEBUG_ON = 1;
    std::vector<idxFileStruct> filtered;
    filterIdxFile("", "", list, &filtered);
    // The same output list serves all the calls. Because each call replaces its contents, the
    // traced sizes are 1, 1 and 2 and do not add up.
    filterIdxFile("", "m8.prt", list, &filtered);
    filterIdxFile("bolt.prt", "", list, &filtered);
    // With both keys set the filter traces nothing, even in debug: after the third call's out line
    // the expected text goes straight on to the printout's header.
    filterIdxFile("bolt.prt", "m8.prt", list, &filtered);
    printIdxFileStructList(list);
    // The look-up by instance leaves its entry line open, as it always has.
    EXPECT_EQ(trace(),
              "  filterIdxFile -> in => return all generics\n"
              "  filterIdxFile -> out: 2 -> 1\n"
              "  filterIdxFile -> in => return generics of <m8.prt>  filterIdxFile -> <m8.prt> out: 2 -> 1\n"
              "  filterIdxFile -> in => return all instances of generic <bolt.prt>\n"
              "  filterIdxFile -> <bolt.prt> out: 2 -> 2\n"
              "    header: <INST_IDX>, counter: <2>\n"
              "    0: instance: <M6.prt>, generic: <BOLT.prt>\n"
              "    1: instance: <M8.prt>, generic: <BOLT.prt>\n");
}

}  // namespace
