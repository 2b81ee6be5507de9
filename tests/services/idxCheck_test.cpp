// The generic checks: a folder's generics from its caches and its index file.
#include <string>
#include <vector>

#include "alc.h"
#include "idx.h"
#include "models.h"
#include "services/cacheFixture.h"
#include "settings.h"
#include "support/modelBuilder.h"
#include "util.h"

namespace {

const char* const folder = "c:\\lib\\screws\\";

using Paths = std::vector<std::string>;

class IdxCheckTest : public CacheFixture {
  protected:
    // A model file of the folder and, unless modelIs is negative, its cache.
    void putModelWithCache(const std::string& file, int modelIs) {
        ModelBuilder(file.substr(file.find('.') + 1, 3)).write(folder + file);
        if (modelIs >= 0) {
            std::string spec = file;
            int version = 0;
            splittVersionFromFileName(file, &spec, &version);
            writeAlcFile(headerOf(spec, folder, modelIs), {});
        }
    }
    void putIdx(const std::string& text) {
        writeFile(std::string(folder) + "screws.idx", text);
    }
};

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
        Paths generics = c.before;
        EXPECT_EQ(searchGenericsInWorkingDirectory(folder, &generics), 0);
        EXPECT_EQ(generics, c.after);
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    }
}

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
    EXPECT_EQ(generics, Paths{"c:\\work\\screw.prt"});
}

}  // namespace
