// The generic checks: a folder's generics from its caches and its index file, and one
// generic's walk against its index lines.
#include <functional>
#include <string>
#include <vector>

#include "alc.h"
#include "idx.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "services/cacheFixture.h"
#include "settings.h"
#include "support/modelBuilder.h"
#include "trace.h"
#include "util.h"

namespace {

// The closing backslash matters, since file names are appended directly. Its last component,
// screws, must also agree with the screws.idx that putIdx writes: an index file is taken for a
// folder's own when the folder's name contains the file's name.
const char* const folder = "c:\\lib\\screws\\";

using Paths = std::vector<std::string>;

class IdxCheckTest : public CacheFixture {
  protected:
    // A model file of the folder and, unless modelIs is negative, its cache.
    void putModelWithCache(const std::string& file, int modelIs) {
        // The builder's type is the three characters after the first dot, so screw.prt.2 gives prt
        // and nocache.asm gives asm. A name passed in must have no dot before its extension.
        ModelBuilder(file.substr(file.find('.') + 1, 3)).write(folder + file);
        if (modelIs >= 0) {
            std::string spec = file;
            int version = 0;
            splittVersionFromFileName(file, &spec, &version);
            // The cache header carries the name without its version: screw.prt.2 is cached as
            // screw.prt, the form in which the search results name it too.
            writeAlcFile(headerOf(spec, folder, modelIs), {});
        }
    }
    void putIdx(const std::string& text) {
        writeFile(std::string(folder) + "screws.idx", text);
    }
};

// Of the caches, those of screw and gear make generics. m8, instance and generic at once, and the
// normal plain.prt do not, and nocache.asm has no cache to tell. From the index file BOX comes as
// BOX.asm, because its type code is 1.
TEST_F(IdxCheckTest, AFoldersGenericsComeFromItsCachesThenFromItsIndexFileEachOnce) {
    putModelWithCache("screw.prt.2", modelIsGeneric);
    putModelWithCache("gear.prt", modelIsGeneric);  // known from its cache alone
    putModelWithCache("m8.prt", modelIsInstanceAndGeneric);
    putModelWithCache("plain.prt", modelIsNormal);
    putModelWithCache("nocache.asm", -1);
    putIdx("INST_IDX       2\n" + idxLine("2", "M6", "SCREW") + "\n" + idxLine("2", "M8", "SCREW") +
           "\nINST_IDX       1\n" + idxLine("1", "BOX_S", "BOX") + "\n");

    struct Case {
        const char* name;
        // 1 uses the caches and -1 leaves them out. Without them gear.prt is lost, as no index
        // line names it, and the screw appears in the index file's spelling, SCREW.prt.
        int useAlcFiles;
        Paths before;  // what the caller's list holds already
        Paths after;
    };
    const std::vector<Case> cases = {
        {"caches first, the index file's generic of another case not again",
         1,
         {},
         {"c:\\lib\\screws\\gear.prt", "c:\\lib\\screws\\screw.prt", "c:\\lib\\screws\\BOX.asm"}},
        {"without caches the index file alone", -1, {}, {"c:\\lib\\screws\\SCREW.prt", "c:\\lib\\screws\\BOX.asm"}},
        {"what the caller holds is not added again",
         1,
         {"C:\\LIB\\SCREWS\\BOX.ASM"},
         {"C:\\LIB\\SCREWS\\BOX.ASM", "c:\\lib\\screws\\gear.prt", "c:\\lib\\screws\\screw.prt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.USE_ALC_FILES = c.useAlcFiles;
        // The search appends to the list it is given, so each case starts from a copy. Entries
        // already held stay in front with their spelling, and C:\LIB\SCREWS\BOX.ASM keeps BOX.asm
        // out because case is ignored.
        Paths generics = c.before;
        EXPECT_EQ(searchGenericsInWorkingDirectory(folder, &generics), 0);
        EXPECT_EQ(generics, c.after);
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    }
}

// The trace alone reports the failure: the result is still 0 and the list stays empty. By the
// return value a caller cannot tell this folder from one without generics.
TEST_F(IdxCheckTest, AFolderThatCannotBeEnteredGivesNoGenerics) {
    // The working directory has a generic of its own, which must not be taken for the
    // other folder's.
    ModelBuilder("prt").write("c:\\work\\screw.prt");
    writeAlcFile(headerOf("screw.prt", "c:\\work\\", modelIsGeneric), {});
    writeFile("c:\\work\\work.idx", "INST_IDX       1\n" + idxLine("2", "M6", "SCREW") + "\n");
    Paths generics;
    EXPECT_EQ(searchGenericsInWorkingDirectory("c:\\gone\\", &generics), 0);
    EXPECT_EQ(generics, Paths{});
    EXPECT_TRUE(has(trace(), "*** could not change to <c:\\gone\\>\n")) << trace();
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    // The working directory's own generics, for comparison.
    EXPECT_EQ(searchGenericsInWorkingDirectory("c:\\work\\", &generics), 0);
    // One entry, although the cache and the index file both name the generic: screw and SCREW
    // differ in case alone.
    EXPECT_EQ(generics, Paths{"c:\\work\\screw.prt"});
}

// ---- One generic against its index lines ----------------------------------------------------------

class GenericCheckTest : public IdxCheckTest {
  protected:
    // A fatal ASSERT cannot be used in a function that returns a value, hence EXPECT. The handle
    // starts as null so that a failed retrieval does not return an indeterminate one.
    ProMdl retrieve(const std::string& file) {
        ProMdl model = nullptr;
        EXPECT_EQ(retrieveModelFromPath(std::string(folder) + file, &model), 0);
        return model;
    }
};

// Names are compared in both directions, so the message tells which side lacks an instance.
// Verification states and an instance listed under two generics are judged as well, and either can
// give -1 although counts and names agree.
TEST_F(GenericCheckTest, AGenericAgreesWithItsIndexLinesOrEachDisagreementIsTraced) {
    using Blocks = std::vector<std::pair<std::string, std::vector<std::string>>>;
    struct Case {
        const char* name;
        std::function<void(ModelBuilder&)> family;  // the table of screw.prt
        // No value and an empty list differ: the empty list would still write an index file, one
        // without text.
        std::optional<Blocks> idx;                  // none: no index file
        int result;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    auto verified = [](ModelBuilder& screw) {
        // The last argument is the verification state. As the messages of a later case show, 0 is
        // verified, 1 failed and 2 not verified.
        screw.columns({"D"}).instance("M6", {}, 0).instance("M8", {}, 0).instance("M10", {}, 0);
    };
    const std::vector<Case> cases = {
        {"in agreement, the index file in upper case",
         verified,
         Blocks{{"SCREW", {"M6", "M8", "M10"}}},
         0,
         {"found <3> instances in the generic\n", "found <3> instances in the idx-file\n",
          "all models seems to be verified\n"},
         {"*** "}},
        {"an instance not in the index file",
         verified,
         Blocks{{"SCREW", {"M6", "M8"}}},
         -1,
         {"found <2> instances in the idx-file\n", "*** different count of instances?!\n",
          "*** could not found <m10.prt> from the modelList in the idx-file?!\n"},
         {"from the idx-file in the modelList"}},
        {"an index line without its instance",
         [](ModelBuilder& screw) { screw.columns({"D"}).instance("M6", {}, 0); },
         Blocks{{"SCREW", {"M6", "M12"}}},
         -1,
         {"*** different count of instances?!\n",
          "*** could not found <M12.prt> from the idx-file in the modelList!?\n"},
         {"from the modelList in the idx-file"}},
        {"no index file",
         [](ModelBuilder& screw) { screw.columns({"D"}).instance("M6", {}, 0); },
         std::nullopt,
         -1,
         {"found <0> instances in the idx-file\n",
          "*** could not found <m6.prt> from the modelList in the idx-file?!\n"},
         {}},
        {"an instance under two generics",
         [](ModelBuilder& screw) { screw.columns({"D"}).instance("M6", {}, 0); },
         Blocks{{"SCREW", {"M6"}}, {"BOLT", {"M6"}}},
         -1,
         {"*** instance <m6.prt> found in different generics:\n    <SCREW>.<prt>\n    <BOLT>.<prt>\n"},
         {"different count", "could not found"}},
        {"instances not verified or failed",
         [](ModelBuilder& screw) { screw.columns({"D"}).instance("M6", {}, 2).instance("M8", {}, 1); },
         Blocks{{"SCREW", {"M6", "M8"}}},
         -1,
         {"*** <m6.prt> -> is not verified\n", "*** <m8.prt> -> is failed verified\n"},
         {"all models seems to be verified", "different count"}},
        {"an instance that cannot be retrieved",
         [](ModelBuilder& screw) {
             screw.columns({"D"}).instance("M6", {}, 0).instance("M8", {}, 0);
             // The row stays in the table but its model cannot be retrieved. The walk therefore
             // counts 1 instance against 2 index lines and M8 is reported as absent from the model
             // list.
             screw.row("M8").broken = true;
         },
         Blocks{{"SCREW", {"M6", "M8"}}},
         -1,
         {"*** models that could not retrieved:\n", "found <1> instances in the generic\n",
          "*** different count of instances?!\n",
          "*** could not found <M8.prt> from the idx-file in the modelList!?\n"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::resetSession();
        // The cases share one folder. Without this removal the case with no index file would find
        // the file of the case before it, which lists M6 and M12.
        removeTree("c:\\lib");
        removeTree("c:\\Melgrun\\alc");
        makeFolder("c:\\Melgrun\\alc");
        ModelBuilder screw("prt");
        c.family(screw);
        screw.write(std::string(folder) + "screw.prt");
        if (c.idx) {
            putIdx(idxBlocks(*c.idx));
        }
        ProMdl generic = retrieve("screw.prt");
        checkInstancesRecursive = -1;
        // The mark comes after building and retrieving, so that the absent texts, such as the bare
        // "*** " of the first case, are searched in the check's own trace.
        mark();
        EXPECT_EQ(checkGenericAgainstTheIdxFile(generic), c.result);
        // The check must hand back this switch as it was set before the call, and tracing switched
        // on.
        EXPECT_EQ(checkInstancesRecursive, -1);
        EXPECT_EQ(traceEnabled, 1);
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(has(trace(), line)) << line << "\n--- in ---\n" << trace();
        }
        for (const std::string& line : c.absent) {
            EXPECT_FALSE(has(trace(), line)) << line << "\n--- in ---\n" << trace();
        }
    }
}

// The lines of each instance come from the whole file's filter, whose own lines show in
// debug; with debug off or on the check finds the same instances under two generics.
TEST_F(GenericCheckTest, EachInstancesLinesAreSelectedByTheFileFilter) {
    ModelBuilder screw("prt");
    screw.columns({"D"}).instance("M6", {}, 0).instance("M8", {}, 0);
    screw.write(std::string(folder) + "screw.prt");
    putIdx(idxBlocks({{"SCREW", {"M6", "M8"}}, {"BOLT", {"M6"}}}));
    const std::string twoGenerics = "*** instance <m6.prt> found in different generics:\n";
    struct Case {
        int debug;
        std::vector<std::string> lines;  // in this order
    };
    const Case cases[] = {
        {-1, {twoGenerics}},
        {1,
         {"filterIdxFile -> in => return generics of <m6.prt>", "filterIdxFile -> <m6.prt> out: 3 -> 2\n",
          "idx-file after filter instance <m6.prt>\n", twoGenerics,
          "filterIdxFile -> in => return generics of <m8.prt>", "filterIdxFile -> <m8.prt> out: 3 -> 1\n",
          "idx-file after filter instance <m8.prt>\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debug);
        standin::resetSession();
        removeTree("c:\\Melgrun\\alc");
        makeFolder("c:\\Melgrun\\alc");
        settings.TRACE_DEBUG_ON = c.debug;
        ProMdl generic = retrieve("screw.prt");
        mark();
        EXPECT_EQ(checkGenericAgainstTheIdxFile(generic), -1);
        std::string text = trace();
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = text.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n--- in ---\n" << text;
            at += line.size();
        }
        EXPECT_EQ(has(text, "filterIdxFile -> in => return generics of"), c.debug > 0) << text;
        EXPECT_FALSE(has(text, "instance <m8.prt> found in different generics")) << text;
    }
}

// The host's own index file, written by saving the generic: a nested family is one
// block under its top-level generic, as the walk's instances are.
TEST_F(GenericCheckTest, ANestedFamilyAgreesWithTheIndexFileTheHostWrites) {
    ModelBuilder screw("prt");
    screw.columns({"D"})
        .instance("M6", {}, 0)
        .instance("M8", {}, 0)
        .nestedColumns("M8", {"L"})
        .nestedInstance("M8", "M8_SHORT");
    // The nested instance is added without a state, so its row gets one here. The expected line
    // about all models being verified covers M8_SHORT too.
    screw.row("M8_SHORT").verification = 0;
    screw.write(std::string(folder) + "screw.prt");
    ProMdl generic = retrieve("screw.prt");
    ASSERT_EQ(saveModel(generic, -1), 0);
    ASSERT_TRUE(fileExists(std::string(folder) + "screws.idx"));
    mark();
    // Both sides count three: M6, M8 and M8_SHORT. M8 counts as an instance although it is also
    // the generic of the nested table.
    EXPECT_EQ(checkGenericAgainstTheIdxFile(generic), 0);
    EXPECT_TRUE(has(trace(),
                    "found <3> instances in the generic\n  found <3> instances in the idx-file\n"
                    "  all models seems to be verified\n"))
        << trace();
}

// Lines beside the blocks and a counter that is not the block's size hide none of the
// generic's instances, and a blank line names no generic of the folder.
TEST_F(GenericCheckTest, AnIndexFileIsReadWhateverElseItHolds) {
    for (const auto& [name, text] : screwIndexFilesOfOddShape()) {
        SCOPED_TRACE(name);
        standin::resetSession();
        removeTree("c:\\Melgrun\\alc");
        makeFolder("c:\\Melgrun\\alc");
        ModelBuilder screw("prt");
        screw.columns({"D"}).instance("M6", {}, 0).instance("M8", {}, 0);
        screw.write(std::string(folder) + "screw.prt");
        putIdx(text);
        ProMdl generic = retrieve("screw.prt");
        mark();
        EXPECT_EQ(checkGenericAgainstTheIdxFile(generic), 0);
        EXPECT_TRUE(has(trace(), "found <2> instances in the idx-file\n")) << trace();
        EXPECT_FALSE(has(trace(), "*** ")) << trace();

        settings.USE_ALC_FILES = -1;
        Paths generics;
        EXPECT_EQ(searchGenericsInWorkingDirectory(folder, &generics), 0);
        EXPECT_EQ(generics, Paths{"c:\\lib\\screws\\SCREW.prt"});
        settings.USE_ALC_FILES = 1;
    }
}

TEST_F(GenericCheckTest, ANullHandleFailsAndAModelThatIsNoGenericPassesQuietly) {
    ModelBuilder("prt").write(std::string(folder) + "plain.prt");
    ProMdl plain = retrieve("plain.prt");
    mark();
    // Null gives -1 and a part without a family table gives 0, both without a trace line. A caller
    // that wants a message for a null handle has to write it.
    EXPECT_EQ(checkGenericAgainstTheIdxFile(nullptr), -1);
    EXPECT_EQ(checkGenericAgainstTheIdxFile(plain), 0);
    EXPECT_EQ(trace(), "");
}

}  // namespace
