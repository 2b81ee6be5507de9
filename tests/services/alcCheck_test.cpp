// Cache validity (settings, file times, the session, a generic's instances against the
// folder's index file), the three filters and the collection of a generic's instances.
#include <string>
#include <vector>

#include "alc.h"
#include "modelSession.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "services/cacheFixture.h"
#include "standin.h"
#include "support/golden.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

// The trailing backslash matters: the tests get a model path by plain joining, so folder followed
// by "a.prt" gives "c:\lib\screws\a.prt" with no separator added in between.
const char* const folder = "c:\\lib\\screws\\";
// Model files are stamped earlier than their caches, 1000000 against 2000000, so a cache is
// current unless a test moves a time. Tests that need the border use cacheTime itself for "same
// time" and cacheTime + 1 for "just newer".
const long long modelTime = 1000000;
const long long cacheTime = 2000000;

// Fills only the fields the checks and filters here differ in; the feature fields keep the
// defaults of the struct. The defaults give a normal model that names no generic.
alcStructInfo entryOf(const std::string& name, int visitType, int modelIs = modelIsNormal,
                      const std::string& genericName = "") {
    alcStructInfo entry;
    entry.name = name;
    entry.path = folder;
    entry.visitType = visitType;
    entry.modelIs = modelIs;
    entry.genericName = genericName;
    entry.subType = 2;
    return entry;
}

// The entry as it stands in a generic's cache, pointing down to an instance with visitTypeGeneric.
// The entry in an instance's cache that points up to its generic has visitTypeInstance instead.
// Passing "" as the generic gives an instance cached without its generic's name.
alcStructInfo instanceOf(const std::string& name, const std::string& generic = "screw.prt") {
    return entryOf(name, visitTypeGeneric, modelIsInstance, generic);
}

// Keeps order and duplicates, so comparing the result with a list of names also checks the
// sequence and that nothing occurs twice.
std::vector<std::string> namesOf(const std::vector<alcStructInfo>& list) {
    std::vector<std::string> names;
    for (const alcStructInfo& entry : list) {
        names.push_back(entry.name);
    }
    return names;
}

using Names = std::vector<std::string>;

// Builds model files, caches and the folder's index file with controlled times, then lets
// checkAlcFile judge a cache read back from disk. The result is 1 for a cache that may be used and
// -1 for one that is stale. The checks depend on the global settings and on
// checkInstancesRecursive, so a test has to set these before it writes a cache and again before it
// checks one, wherever the two are meant to differ.
class AlcCheckTest : public CacheFixture {
  protected:
    // This hides the function of the same name in the base class, so tests of this class always
    // get the common folder and must say what kind of model they mean.
    static alcFileInfo headerOf(const std::string& name, int modelIs) {
        return CacheFixture::headerOf(name, folder, modelIs);
    }
    // Asks the code under test for the name, so the result follows the cache directory now set and
    // is the very file that writeAlcFile creates for the model.
    std::string cacheOf(const std::string& name) const {
        return getAlcFileName(std::string(folder) + name);
    }
    // The cache as the walk would have written it, with the settings now in force, and
    // older than nothing: its model file was written before it.
    void putCache(const alcFileInfo& header, const std::vector<alcStructInfo>& list, long long time = cacheTime) {
        // The settings lines of the file come from the global settings and not from the header
        // passed in. A test that wants a cache written under other settings must change the
        // globals before this call.
        writeAlcFile(header, list);
        // The time has to be set after the write, which stamps the file with the present. A
        // failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(platform::setModificationTime(cacheOf(header.name), time), 0);
    }
    void putModelFile(const std::string& fileName, const ModelBuilder& model) {
        model.write(folder + fileName);
        // Each model file written here gets modelTime. A test that wants another time sets it
        // again afterwards, as a later call of this helper would put modelTime back.
        ASSERT_EQ(platform::setModificationTime(folder + fileName, modelTime), 0);
    }

    // A generic screw.prt with the instances m6 and m8, their caches, and the folder's
    // index file, all in agreement; checked as an instance walk checks it.
    void family() {
        // Both switches are needed before the index file is compared at all. They are set ahead of
        // the caches because writeAlcFile stores the settings in force at the time of writing.
        settings.RETRIEVE_INST_RECURSIVE = 1;
        checkInstancesRecursive = 1;
        putModelFile("screw.prt", ModelBuilder("prt").columns({"D"}).instance("M6").instance("M8"));
        putCache(headerOf("screw.prt", modelIsGeneric), {instanceOf("m6.prt"), instanceOf("m8.prt")});
        // The two directions of the family must match: the generic lists m6 and m8, and each of
        // them names screw.prt in its header and lists it as its one entry.
        for (const char* name : {"m6.prt", "m8.prt"}) {
            alcFileInfo header = headerOf(name, modelIsInstance);
            header.genericName = "screw.prt";
            putCache(header, {entryOf("screw.prt", visitTypeInstance, modelIsGeneric)});
        }
        // The index file holds names in upper case without a type, the caches "m6.prt" in lower
        // case with one. The check has to bring both forms together, so M6 here agrees with m6.prt
        // there.
        putIdx({"M6", "M8"});
    }
    // Writes one block: a line with the counter, then a line for each instance. For {"M6", "M8"}
    // the counter line is "INST_IDX", seven blanks and 2. A test calls it again after family() to
    // make the index disagree with the caches.
    void putIdx(const std::vector<std::string>& instances, const std::string& generic = "SCREW") {
        std::string text = "INST_IDX" + std::string(7, ' ') + std::to_string(instances.size()) + "\n";
        for (const std::string& instance : instances) {
            text += idxLine("2", instance, generic) + "\n";
        }
        writeFile(std::string(folder) + "screws.idx", text);
    }
    // Marks the trace before reading, so trace() afterwards covers the read and the check of this
    // one call. The header is taken from the file because the settings stored there are what the
    // check compares with the current ones. EXPECT is used since an ASSERT cannot stand in a
    // function that returns a value.
    int check(const std::string& name, int modelIs) {
        mark();
        alcFileInfo header;
        std::vector<alcStructInfo> list;
        EXPECT_EQ(readAlcFileOfModel(std::string(folder) + name, &header, &list), 0);
        EXPECT_EQ(header.modelIs, modelIs);
        return checkAlcFile(header);
    }
};

// ---- Models that are no generics ---------------------------------------------------------------------

TEST_F(AlcCheckTest, ACacheStandsForItsModelUntilTheModelOrTheSettingsMoveOn) {
    // One row describes the state when the cache was written, the state when it is checked, and
    // what must come out. The line is looked for in the trace, because several rows share a result
    // and only the line tells which rule led to it.
    struct Case {
        const char* name;
        int modelIs;
        long long modelAt;        // 0: the model file is gone
        int writtenDependencies;  // RETRIEVE_DEPENDENCIES when the cache was written
        int dependencies;         // and when it is checked
        int useAlcFiles;
        int result;
        const char* line;
        bool cacheStays;
    };
    // Only a strictly newer model file makes a cache stale: 2000000 against 2000000 still gives 1,
    // 2000001 gives -1. Settings count in one direction. Going from -1 to 1 asks for data the
    // cache lacks, so it is stale and deleted; going from 1 to -1 leaves a cache that holds more
    // than is wanted, and it stays valid. In the other stale rows the cache file remains on disk.
    const std::vector<Case> cases = {
        {"older model file", modelIsNormal, modelTime, 1, 1, 1, 1, "alcFile is actual ...", true},
        {"same time", modelIsNormal, cacheTime, 1, 1, 1, 1, "alcFile is actual ...", true},
        {"newer model file", modelIsNormal, cacheTime + 1, 1, 1, 1, -1,
         "model is younger then the alcFile -> check it ...", true},
        {"missing model file", modelIsNormal, 0, 1, 1, 1, -1,
         "model file <c:\\lib\\screws\\a.prt> not found -> check it ...", true},
        {"a setting now YES", modelIsNormal, modelTime, -1, 1, 1, -1,
         "settings have changed -> delete the alc-file of model <c:\\lib\\screws\\a.prt>", false},
        {"a setting now NO", modelIsNormal, modelTime, 1, -1, 1, 1, "alcFile is actual ...", true},
        {"caching off", modelIsNormal, modelTime, 1, 1, -1, -1, "do not use alc-files ...", true},
        // An instance has no file of its own; without its generic's name it cannot be judged.
        {"an instance whose cache names no generic", modelIsInstance, 0, 1, 1, 1, 1,
         "model is instance -> do not need to be checked ...", true},
        {"nor an instance that is a generic", modelIsInstanceAndGeneric, cacheTime + 1, 1, 1, 1, 1,
         "model is instance -> do not need to be checked ...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.RETRIEVE_DEPENDENCIES = c.writtenDependencies;
        putCache(headerOf("a.prt", c.modelIs), {entryOf("b.prt", visitTypeAssembly)});
        // A time of 0 means that no file is written, which is how the row with the absent model
        // file and the first instance row come about.
        if (c.modelAt != 0) {
            ModelBuilder("prt").write(std::string(folder) + "a.prt");
            ASSERT_EQ(platform::setModificationTime(std::string(folder) + "a.prt", c.modelAt), 0);
        }
        // From here on the settings are those of the check. The cache on disk still carries the
        // ones set before putCache, and their difference is what the two settings rows test.
        settings.RETRIEVE_DEPENDENCIES = c.dependencies;
        alcFileInfo header;
        std::vector<alcStructInfo> list;
        ASSERT_EQ(readAlcFileOfModel(std::string(folder) + "a.prt", &header, &list), 0);
        // Caching is switched off only after the read, since readAlcFile refuses with -1 while it
        // is off and the check would have no header to judge.
        settings.USE_ALC_FILES = c.useAlcFiles;
        mark();
        EXPECT_EQ(checkAlcFile(header), c.result);
        EXPECT_TRUE(has(trace(), std::string(c.line) + "\n")) << trace();
        EXPECT_TRUE(has(trace(), "  checkAlcFile (a.prt) -> out: " + std::to_string(c.result) + "\n"));
        EXPECT_EQ(fileExists(cacheOf("a.prt")), c.cacheStays);
        // Must be back on before the next row, otherwise its putCache would write nothing.
        settings.USE_ALC_FILES = 1;
        // Each row starts from empty folders. Without this the row for an absent model file would
        // find the a.prt that the row before it has written.
        removeTree("c:\\lib");
        removeTree("c:\\Melgrun\\alc");
        makeFolder("c:\\Melgrun\\alc");
    }
}

TEST_F(AlcCheckTest, AModelModifiedInSessionMakesItsCacheStale) {
    putModelFile("a.prt", ModelBuilder("prt"));
    // The cache is newer than the model file and stays so for the whole test, so a stale result
    // can only come from the session.
    putCache(headerOf("a.prt", modelIsNormal), {});
    ProMdl model = nullptr;
    ASSERT_EQ(retrieveModelFromPath(std::string(folder) + "a.prt", &model), 0);
    // Being in session is not enough to make the cache stale; this is the state just before the
    // model is marked as modified.
    EXPECT_EQ(check("a.prt", modelIsNormal), 1);
    ASSERT_EQ(standin::markModified(model), 0);
    EXPECT_EQ(check("a.prt", modelIsNormal), -1);
    // The two lines in this order show that the file times are compared first and found good, and
    // that the session is asked only then. A current file does not outweigh unsaved changes.
    EXPECT_TRUE(has(trace(), "alcFile is actual ...\n    model <a.prt> is modified -> check it ...\n")) << trace();
}

// ---- Instances -------------------------------------------------------------------------------------------

// An instance lives in the file of the generic at the top of its family: the nested
// instance m8_short of m8 of screw.prt is as current as screw.prt.
TEST_F(AlcCheckTest, AnInstanceCacheIsStaleOnceItsTopGenericMovesOn) {
    // Each row checks one member of a three level family. The instances have no model file of
    // their own, so all times that matter are that of screw.prt and those of the caches.
    struct Case {
        const char* name;
        const char* instance;  // checked: m6.prt of screw.prt, m8.prt (a generic too) or m8_short.prt of m8.prt
        long long genericAt;   // time of screw.prt; 0: there is none
        bool m8Cached;         // m8.prt has its cache, which names screw.prt as its generic
        bool modified;         // screw.prt is in session with unsaved changes
        int result;
        std::vector<std::string> lines;
    };
    // The file name that follows this text in the trace tells whose time was compared. For
    // m8_short.prt it has to be screw.prt and not m8.prt, which proves that the check climbed to
    // the top.
    const std::string asked = "model is instance -> check if its generic <c:\\lib\\screws\\";
    // For m8_short.prt the climb runs over the caches: its header names m8.prt, the cache of
    // m8.prt names screw.prt, and the time of that file is compared. When m8.prt has no cache the
    // climb ends there, and as no file m8.prt exists the result is -1. A time equal to the cache's
    // is still current, one more is stale.
    const std::vector<Case> cases = {
        {"an older generic",
         "m6.prt",
         modelTime,
         true,
         false,
         1,
         {asked + "screw.prt> is younger then the alcFile\n", "alcFile is actual ...\n"}},
        {"a generic of the cache's time", "m6.prt", cacheTime, true, false, 1, {"alcFile is actual ...\n"}},
        {"a newer generic",
         "m6.prt",
         cacheTime + 1,
         true,
         false,
         -1,
         {"generic is younger then the alcFile -> check it ...\n"}},
        {"a generic modified in session",
         "m6.prt",
         modelTime,
         true,
         true,
         -1,
         {"alcFile is actual ...\n", "generic <screw.prt> is modified -> check it ...\n"}},
        {"a generic whose file is gone",
         "m6.prt",
         0,
         true,
         false,
         -1,
         {"generic file <c:\\lib\\screws\\screw.prt> not found -> check it ...\n"}},
        {"an instance that is a generic",
         "m8.prt",
         cacheTime + 1,
         true,
         false,
         -1,
         {asked + "screw.prt> is younger then the alcFile\n", "generic is younger then the alcFile -> check it ...\n"}},
        {"a nested instance, older top generic",
         "m8_short.prt",
         modelTime,
         true,
         false,
         1,
         {asked + "screw.prt> is younger then the alcFile\n", "alcFile is actual ...\n"}},
        {"a nested instance, newer top generic",
         "m8_short.prt",
         cacheTime + 1,
         true,
         false,
         -1,
         {asked + "screw.prt> is younger then the alcFile\n", "generic is younger then the alcFile -> check it ...\n"}},
        {"a nested instance, modified top generic",
         "m8_short.prt",
         modelTime,
         true,
         true,
         -1,
         {"generic <screw.prt> is modified -> check it ...\n"}},
        {"a nested instance whose generic has no cache",
         "m8_short.prt",
         modelTime,
         false,
         false,
         -1,
         {"generic file <c:\\lib\\screws\\m8.prt> not found -> check it ...\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A screw.prt marked as modified by an earlier row would still be in session and would
        // turn the next rows stale for the wrong reason.
        standin::resetSession();
        // Removes the model files only. The caches lie in another folder and survive from row to
        // row, so the loop below has to overwrite or delete each of them.
        removeTree("c:\\lib");
        if (c.genericAt != 0) {
            putModelFile("screw.prt", ModelBuilder("prt")
                                          .columns({"D"})
                                          .instance("M6")
                                          .instance("M8")
                                          .nestedColumns("M8", {"L"})
                                          .nestedInstance("M8", "M8_SHORT"));
            // putModelFile has just stamped the file with modelTime, so the time of the row must
            // be set after it.
            ASSERT_EQ(platform::setModificationTime(std::string(folder) + "screw.prt", c.genericAt), 0);
        }
        // Only the session state changes here; the time of the file stays as set above. The rows
        // with a modified generic use modelTime, so nothing but the unsaved changes can make them
        // stale.
        if (c.modified) {
            ProMdl generic = nullptr;
            ASSERT_EQ(retrieveModelFromPath(std::string(folder) + "screw.prt", &generic), 0);
            ASSERT_EQ(standin::markModified(generic), 0);
        }
        struct Cached {
            const char* name;
            int modelIs;
            const char* generic;
        };
        // Each cache names the generic directly above its model: m8_short.prt names m8.prt and not
        // screw.prt. The top of the family is nowhere written down for it and has to be found step
        // by step.
        for (const Cached& cached :
             {Cached{"m6.prt", modelIsInstance, "screw.prt"}, Cached{"m8.prt", modelIsInstanceAndGeneric, "screw.prt"},
              Cached{"m8_short.prt", modelIsInstance, "m8.prt"}}) {
            alcFileInfo header = headerOf(cached.name, cached.modelIs);
            header.genericName = cached.generic;
            // Only m8.prt is ever left without a cache. It is then deleted explicitly, because the
            // one written by the row before is still there.
            if (c.m8Cached || std::string(cached.name) != "m8.prt") {
                putCache(header, {entryOf(cached.generic, visitTypeInstance)});
            } else {
                deleteAlcFile(std::string(folder) + cached.name);
            }
        }
        bool instanceAndGeneric = std::string(c.instance) == "m8.prt";
        EXPECT_EQ(check(c.instance, instanceAndGeneric ? modelIsInstanceAndGeneric : modelIsInstance), c.result);
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(has(trace(), line)) << line << trace();
        }
    }
}

// ---- Generics --------------------------------------------------------------------------------------------

TEST_F(AlcCheckTest, AGenericOutsideAnInstanceWalkIsJudgedByTimeOnly) {
    family();
    putIdx({"M6", "M10"});  // would disagree, were it looked at
    // The model file is now newer than the cache, so the time alone gives -1 while the wrong index
    // file stays unmentioned in the trace.
    ASSERT_EQ(platform::setModificationTime(std::string(folder) + "screw.prt", cacheTime + 1), 0);
    checkInstancesRecursive = -1;
    EXPECT_EQ(check("screw.prt", modelIsGeneric), -1);
    EXPECT_TRUE(has(trace(), "... is not current model or the user do not wants to check generics recursive ...\n"));
    EXPECT_TRUE(has(trace(), "model is younger then the alcFile -> check it ...\n"));
    EXPECT_FALSE(has(trace(), "compare the entries"));

    // In an instance walk that does not want the instances, a generic is taken at once.
    checkInstancesRecursive = 1;
    settings.RETRIEVE_INST_RECURSIVE = -1;
    // screw.prt is still newer than its cache and the index still disagrees. The 1 therefore shows
    // that neither is looked at when the instances are not wanted.
    EXPECT_EQ(check("screw.prt", modelIsGeneric), 1);
    EXPECT_TRUE(has(trace(), "... it is current model -> but the user do not want the instances recursive\n"));
    EXPECT_FALSE(has(trace(), "check if the model is younger"));
}

TEST_F(AlcCheckTest, AGenericsInstancesAgainstTheIndexFile) {
    struct Case {
        const char* name;
        std::vector<std::string> idx;  // the generic's index lines (SCREW); none: the family's own
        bool m8Failed;                 // m8 was cached as an instance that could not be retrieved
        int result;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
        bool m8CacheStays;
    };
    // The comparison goes both ways. An index name without a cached entry makes the generic stale,
    // and the search stops at the first one: with M10 and M12 both unknown only M10 is reported,
    // and no cache is deleted. A cached instance that the index does not list is taken as gone, so
    // its cache is deleted and the generic is stale. An entry with a retrieve error is exempt, as
    // it was never expected to be usable.
    const std::vector<Case> cases = {
        {"in agreement", {}, false, 1, {"compare the entries in the idx-file with alc-struct\n"}, {"*** "}, true},
        {"case does not count", {"m6", "m8"}, false, 1, {"alcFile is actual ...\n"}, {"*** "}, true},
        {"an index line missing among the caches",
         {"M6", "M8", "M10", "M12"},
         false,
         -1,
         {"*** could not find instance <M10.prt> from the idxFile in the alcFile -> must analyse generic "
          "<screw.prt>!!!\n",
          "*** generic model <screw.prt>: instance <M10.prt> could not retrieved => please check generic\n"},
         {"<M12.prt>", "seems to be not longer exist"},
         true},
        {"a cached instance the index file no longer lists",
         {"M6"},
         false,
         -1,
         {"*** instance <m8.prt> seems to be not longer exist in generic <screw.prt> -> delete it and reread the "
          "generic!!!\n",
          "delete alcFile <c:\\Melgrun\\alc\\c..lib.screws.m8.prt.alc>\n"},
         {"could not find instance"},
         false},
        {"unless it could not be retrieved",
         {"M6"},
         true,
         1,
         {"*** instance <m8.prt> had an error on retrieve -> ignore it ...\n"},
         {"seems to be not longer exist"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, since one row deletes the cache of m8 and the next expects to
        // find it.
        family();
        // Replaces the cache of the generic that family() wrote, so it has to come after it. The
        // failed instance carries no generic name, and it must still be recognised and passed
        // over.
        if (c.m8Failed) {
            alcStructInfo m8 = instanceOf("m8.prt", "");
            m8.retrieveError = 1;
            putCache(headerOf("screw.prt", modelIsGeneric), {instanceOf("m6.prt"), m8});
        }
        if (!c.idx.empty()) {
            putIdx(c.idx);
        }
        EXPECT_EQ(check("screw.prt", modelIsGeneric), c.result);
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(has(trace(), line)) << line << trace();
        }
        for (const std::string& part : c.absent) {
            EXPECT_FALSE(has(trace(), part)) << part;
        }
        EXPECT_EQ(fileExists(cacheOf("m8.prt")), c.m8CacheStays);
        // Even where the result is -1 the cache of the generic itself is left in place; only the
        // caches of instances are removed.
        EXPECT_TRUE(fileExists(cacheOf("screw.prt")));
    }
}

TEST_F(AlcCheckTest, OtherGenericsOfTheIndexFileAreNotCompared) {
    family();
    // B1 belongs to BOLT and has no entry in the cache of screw.prt, so a check that ignored the
    // generic's name would report it. M6 appears in two blocks of SCREW, and the repetition is no
    // disagreement either.
    writeFile(std::string(folder) + "screws.idx",
              "INST_IDX       1\n" + idxLine("2", "B1", "BOLT") + "\nINST_IDX       2\n" + idxLine("2", "M6", "SCREW") +
                  "\n" + idxLine("2", "M8", "SCREW") + "\nINST_IDX       1\n" + idxLine("1", "M6", "SCREW") + "\n");
    EXPECT_EQ(check("screw.prt", modelIsGeneric), 1);
}

TEST_F(AlcCheckTest, TheMissingLineIsSeenWhateverTheTraceWasSwitchedTo) {
    family();
    // M10 has no cached entry, which is the one disagreement that also raises a dialog.
    putIdx({"M6", "M8", "M10"});
    settings.SHOW_RETRIEVE_ERROR_DIALOG = 1;
    settings.TRACE_ERRORS_ALWAYS = -1;
    standin::journalClear();
    mark();
    alcFileInfo header;
    std::vector<alcStructInfo> list;
    ASSERT_EQ(readAlcFileOfModel(std::string(folder) + "screw.prt", &header, &list), 0);
    // The trace is switched off between the read and the check, which is why the helper check() is
    // not used here: it does both in one go.
    traceOff();
    EXPECT_EQ(checkAlcFile(header), -1);
    // The check gets its error lines out although the trace is off, and must leave it off. This
    // has to be asked before traceOn below, which would hide a changed state.
    EXPECT_LT(traceEnabled, 0);
    traceOn();
    // The whole text is compared, so nothing but the report of the absent instance may get through
    // while the trace is off; the usual lines about entering, leaving and comparing must not
    // appear.
    EXPECT_EQ(trace(),
              "      \n"
              "      *** could not find instance <M10.prt> from the idxFile in the alcFile -> must analyse generic "
              "<screw.prt>!!!\n"
              "      *** generic model <screw.prt>: instance <M10.prt> could not retrieved => please check generic\n"
              "      \n"
              "      generic model <screw.prt>: instance <M10.prt> could not retrieved => please check generic\n");
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "checkAlcFile");
    EXPECT_EQ(dialogs[0].text,
              "generic model <screw.prt>: instance <M10.prt> could not retrieved => please check generic");
}

TEST_F(AlcCheckTest, WithoutAnIndexFileTheGenericIsSavedToGetOne) {
    family();
    removeTree(std::string(folder) + "screws.idx");
    // The save writes a new model version; the caches are newer still.
    for (const char* name : {"screw.prt", "m6.prt", "m8.prt"}) {
        ASSERT_EQ(platform::setModificationTime(cacheOf(name), 4000000000LL), 0);
    }
    // The check saves the generic, reads the index file that comes with the save, finds M6 and M8
    // in it and so agrees with the caches.
    EXPECT_EQ(check("screw.prt", modelIsGeneric), 1);
    EXPECT_TRUE(has(trace(), "*** could not found idx-file => save generic <screw.prt> to get it ...\n"));
    EXPECT_TRUE(has(trace(), "try again to get the idx-file ...\n"));
    // The save puts a new numbered file beside screw.prt, and this file is the proof that it took
    // place.
    EXPECT_TRUE(fileExists(std::string(folder) + "screw.prt.1"));
    EXPECT_TRUE(fileExists(std::string(folder) + "screws.idx"));
}

TEST_F(AlcCheckTest, AnIndexFileThatCannotBeHadMakesTheGenericStaleAndKeepsItsInstances) {
    struct Case {
        const char* name;
        bool modified;    // the generic is in session with unsaved changes
        bool cannotSave;  // the host refuses to save it
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a modified generic is not saved for it", true, false,
         "*** generic <screw.prt> is modified -> it is not saved to get the idx-file\n"},
        {"a save that fails", false, true, "*** could not found a correct idx-file => generic with no instances ???\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row leaves a modified screw.prt in session. Without the reset the second row
        // would stop at the modified generic and never try to save.
        standin::resetSession();
        family();
        removeTree(std::string(folder) + "screws.idx");
        if (c.cannotSave) {
            // The same family as before, but written after family() so that the file refusing to
            // be saved is the one that counts.
            putModelFile("screw.prt", ModelBuilder("prt").columns({"D"}).instance("M6").instance("M8").cannotSave());
        }
        if (c.modified) {
            ProMdl generic = nullptr;
            ASSERT_EQ(retrieveModelFromPath(std::string(folder) + "screw.prt", &generic), 0);
            ASSERT_EQ(standin::markModified(generic), 0);
        }
        EXPECT_EQ(check("screw.prt", modelIsGeneric), -1);
        EXPECT_TRUE(has(trace(), c.line)) << trace();
        EXPECT_FALSE(fileExists(std::string(folder) + "screw.prt.1"));
        // Having no index file is not the same as having one without lines. If it were treated so,
        // m6 and m8 would both pass for deleted instances and lose their caches.
        EXPECT_TRUE(fileExists(cacheOf("m6.prt")));
        EXPECT_TRUE(fileExists(cacheOf("m8.prt")));
    }
}

// The index file is taken as the host wrote it: what stands beside the blocks, and a
// counter that is not the number of lines after it, leave a generic that agrees valid.
TEST_F(AlcCheckTest, AnIndexFileIsComparedWhateverElseItHolds) {
    for (const auto& [name, text] : screwIndexFilesOfOddShape()) {
        SCOPED_TRACE(name);
        family();
        writeFile(std::string(folder) + "screws.idx", text);
        EXPECT_EQ(check("screw.prt", modelIsGeneric), 1);
        // Every disagreement is traced with three stars, so their absence shows that no odd line
        // was taken for an instance or a fault.
        EXPECT_FALSE(has(trace(), "*** ")) << trace();
        EXPECT_TRUE(fileExists(cacheOf("m6.prt")));
        EXPECT_TRUE(fileExists(cacheOf("m8.prt")));
    }
}

TEST_F(AlcCheckTest, ANestedGenericWhoseCacheLostItsInstancesIsRemoved) {
    family();
    alcFileInfo m8 = headerOf("m8.prt", modelIsInstanceAndGeneric);
    m8.genericName = "screw.prt";
    // This cache says that m8 is a generic too, yet its only entry points up to screw.prt and no
    // entry points down to an instance. Such a cache counts as empty, although the index file and
    // the cache of screw.prt agree.
    putCache(m8, {entryOf("screw.prt", visitTypeInstance, modelIsGeneric)});
    EXPECT_EQ(check("screw.prt", modelIsGeneric), -1);
    EXPECT_TRUE(has(
        trace(), "*** found an empty alc-file: <c:\\lib\\screws\\m8.prt> => delete it and analyse generic again!!!\n"));
    EXPECT_FALSE(fileExists(cacheOf("m8.prt")));

    // With its own instances cached it stands, and they count for the top generic.
    family();
    // Written over the plain cache that family() has just made again for m8. The entry
    // m8_short.prt is found only here and not in the cache of screw.prt, so the index line
    // M8_SHORT can match only if nested instances are collected as well. The test writes no cache
    // for m8_short itself, and none is needed.
    putCache(m8, {entryOf("screw.prt", visitTypeInstance, modelIsGeneric), instanceOf("m8_short.prt", "m8.prt")});
    putIdx({"M6", "M8", "M8_SHORT"});
    EXPECT_EQ(check("screw.prt", modelIsGeneric), 1);
}

TEST_F(AlcCheckTest, GrownSettingsRemoveTheInstanceCachesOfAGeneric) {
    family();
    settings.SEARCH_FOR_DRAWINGS = -1;
    // Only the generic's cache is rewritten with the drawing search off. Switching it on
    // afterwards makes that one cache too poor, and the instances lose theirs along with it.
    putCache(headerOf("screw.prt", modelIsGeneric), {instanceOf("m6.prt"), instanceOf("m8.prt")});
    settings.SEARCH_FOR_DRAWINGS = 1;
    EXPECT_EQ(check("screw.prt", modelIsGeneric), -1);
    EXPECT_TRUE(
        has(trace(), "settings have changed -> delete recursive the alc-file of model <c:\\lib\\screws\\screw.prt>\n"));
    // Differs from a model that is no generic, whose own cache is deleted when the settings have
    // grown.
    EXPECT_TRUE(fileExists(cacheOf("screw.prt")));
    EXPECT_FALSE(fileExists(cacheOf("m6.prt")));
    EXPECT_FALSE(fileExists(cacheOf("m8.prt")));
}

// ---- Filters ------------------------------------------------------------------------------------------------

TEST_F(AlcCheckTest, FiltersKeepTheOrderOfWhatTheyKeep) {
    // The list holds near misses for each filter: a drawing with a version number, a type that
    // only begins like a drawing's, a generic's name in upper case, an instance without a
    // generic's name and an instance of another generic.
    const std::vector<alcStructInfo> list = {
        entryOf("x.drw", visitTypeOther),
        entryOf("a.prt", visitTypeAssembly),
        entryOf("y.drw.3", visitTypeDrawing),
        entryOf("x.drwx", visitTypeAssembly),
        entryOf("skel.prt", visitTypeDependencies),
        entryOf("lay.lay", visitTypeDeclared),
        instanceOf("m6.prt"),
        instanceOf("m8.prt", "SCREW.PRT"),
        entryOf("m9.prt", visitTypeGeneric),
        entryOf("other.prt", visitTypeAssembly, modelIsInstance, "bolt.prt"),
    };
    // Drawings are told by the file type and not by visitType: x.drw and y.drw.3 go although their
    // visit types differ, while x.drwx stays.
    std::vector<alcStructInfo> drawings = list;
    filterAlcDrawings(&drawings);
    EXPECT_EQ(namesOf(drawings),
              (Names{"a.prt", "x.drwx", "skel.prt", "lay.lay", "m6.prt", "m8.prt", "m9.prt", "other.prt"}));
    // Here visitType decides, and it takes two kinds: entries of type visitTypeDependencies and
    // those of visitTypeDeclared. The drawings stay, so the filters do not depend on one another.
    std::vector<alcStructInfo> dependencies = list;
    filterAlcDependencies(&dependencies);
    EXPECT_EQ(namesOf(dependencies),
              (Names{"x.drw", "a.prt", "y.drw.3", "x.drwx", "m6.prt", "m8.prt", "m9.prt", "other.prt"}));

    // A generic's own instances, also one cached without its generic's name.
    checkInstancesRecursive = -1;
    // The generic's name is compared without regard to case, so m8.prt goes with m6.prt and
    // m9.prt. The entry other.prt names bolt.prt and is kept.
    std::vector<alcStructInfo> own = list;
    filterAlcInstancesFromGeneric(headerOf("screw.prt", modelIsGeneric), &own);
    EXPECT_EQ(namesOf(own), (Names{"x.drw", "a.prt", "y.drw.3", "x.drwx", "skel.prt", "lay.lay", "other.prt"}));
    // The filter acts only for a header that is purely a generic. An instance that is a generic as
    // well keeps its whole list.
    for (int modelIs : {modelIsNormal, modelIsInstanceAndGeneric}) {
        std::vector<alcStructInfo> untouched = list;
        filterAlcInstancesFromGeneric(headerOf("screw.prt", modelIs), &untouched);
        EXPECT_EQ(untouched.size(), list.size());
    }
    // In an instance walk the instances are what is wanted, so the filter returns without touching
    // the list or writing a line.
    checkInstancesRecursive = 1;
    mark();
    std::vector<alcStructInfo> walked = list;
    filterAlcInstancesFromGeneric(headerOf("screw.prt", modelIsGeneric), &walked);
    EXPECT_EQ(walked.size(), list.size());
    EXPECT_EQ(trace(), "");

    // Entries are matched by name without regard to case, and the differing visitType does not
    // matter. The type is part of the name, so a.asm is not a.prt. The answer is 1 or -1, so it
    // must not be used as a plain truth value.
    EXPECT_EQ(isInAlcStructInfoList(list, entryOf("A.PRT", visitTypeNone)), 1);
    EXPECT_EQ(isInAlcStructInfoList(list, entryOf("a.asm", visitTypeNone)), -1);
}

TEST_F(AlcCheckTest, FilterTraces) {
    settings.TRACE_DEBUG_ON = 1;
    checkInstancesRecursive = -1;
    // The same list runs through all three filters. The drawing goes in the first, so the second
    // sees and reports only m6.prt, and the third removes that too.
    std::vector<alcStructInfo> list = {entryOf("x.drw", visitTypeOther), instanceOf("m6.prt")};
    filterAlcDrawings(&list);
    filterAlcDependencies(&list);
    filterAlcInstancesFromGeneric(headerOf("screw.prt", modelIsGeneric), &list);
    EXPECT_EQ(trace(),
              "  filterAlcDrawings () -> in\n"
              "    filter drawing <x.drw>\n"
              "    leave <m6.prt>\n"
              "  filterAlcDrawings () -> out\n"
              "  filterAlcDependencies () -> in\n"
              "    leave <m6.prt>\n"
              "  filterAlcDependencies () -> out\n"
              "  filterAlcInstancesFromGeneric (screw.prt) -> in\n"
              "    filter instance <m6.prt> from generic <screw.prt>\n"
              "  filterAlcInstancesFromGeneric (screw.prt) -> out\n");
}

// ---- Instance collection ----------------------------------------------------------------------------------------

TEST_F(AlcCheckTest, InstancesAreCollectedDepthFirstEachOnce) {
    alcStructInfo failed = instanceOf("m12.prt");
    failed.retrieveError = 1;
    // An entry with an error and an empty path gives no place to descend to. It is still
    // collected, with one line for each of the two conditions.
    failed.path = "";
    // Tests three things at once: skel.prt is no instance and is skipped, M6.prt is the first
    // entry again in another case, and the failed one stands behind m8 to show the order.
    putCache(headerOf("screw.prt", modelIsGeneric), {instanceOf("m6.prt"), entryOf("skel.prt", visitTypeDependencies),
                                                     instanceOf("m8.prt"), failed, instanceOf("M6.prt")});
    putCache(headerOf("m6.prt", modelIsInstance), {entryOf("screw.prt", visitTypeInstance)});
    // m8 is a generic of its own, whose instance m8_short lists m8 again.
    putCache(headerOf("m8.prt", modelIsInstanceAndGeneric),
             {entryOf("screw.prt", visitTypeInstance), instanceOf("m6.prt"), instanceOf("m8_short.prt", "m8.prt")});
    // This entry closes a ring from m8 to m8_short and back. The walk ends only because a name
    // already collected is not descended into again.
    putCache(headerOf("m8_short.prt", modelIsInstance), {instanceOf("m8.prt")});

    settings.TRACE_DEBUG_ON = 1;
    std::vector<alcStructInfo> collected;
    EXPECT_EQ(readAlcStructRecursiveGeneric(std::string(folder) + "screw.prt", &collected), 0);
    // m8_short.prt comes before m12.prt because the instances of m8 are taken before the next
    // entry of screw.prt.
    EXPECT_EQ(namesOf(collected), (Names{"m6.prt", "m8.prt", "m8_short.prt", "m12.prt"}));
    EXPECT_TRUE(has(trace(), "readAlcStructRecursiveGeneric: found alc-file with retrieve error: <m12.prt>\n"));
    EXPECT_TRUE(has(trace(), "readAlcStructRecursiveGeneric: path in alc-file is empty: <m12.prt>\n"));
    EXPECT_TRUE(has(trace(), "readAlcStructRecursiveGenericIntern (c:\\lib\\screws\\m8.prt) -> in\n"));
    EXPECT_TRUE(has(trace(), "readAlcStructRecursiveGeneric (c:\\lib\\screws\\screw.prt) -> out: 4\n"));

    // The last instance descended into has no cache: the status says so.
    removeTree(cacheOf("m8_short.prt"));
    // The vector still holds four names from the call before, and afterwards only those of m8, so
    // the function empties it first. A negative status does not mean an empty result: m8_short.prt
    // is listed although its own cache could not be read.
    EXPECT_LT(readAlcStructRecursiveGeneric(std::string(folder) + "m8.prt", &collected), 0);
    EXPECT_EQ(namesOf(collected), (Names{"m6.prt", "m8_short.prt"}));
    // Without the generic's own cache there is nothing.
    EXPECT_LT(readAlcStructRecursiveGeneric(std::string(folder) + "bolt.prt", &collected), 0);
    EXPECT_TRUE(collected.empty());
    // Covers the trace of all three calls, including the two that fail.
    expectGolden("alc/instances_collected", trace());
}

// A family nested far deeper than a call stack would hold a frame per level for: g0 is
// the generic of g1, which is the generic of g2, and so on.
TEST_F(AlcCheckTest, AFamilyNestedTwentyThousandDeepIsCollectedWhole) {
    const int levels = 20000;
    Names nested;
    // The expected names are g1.prt to g19999.prt, 19999 in all; g0.prt is the start and is not
    // its own instance.
    std::vector<std::pair<alcFileInfo, std::vector<alcStructInfo>>> caches;
    for (int level = 0; level < levels; ++level) {
        // Built by appending: GCC 12 at -O3 warns falsely on a literal joined to a temporary.
        std::string name = "g";
        name += std::to_string(level) + ".prt";
        std::string next = "g";
        next += std::to_string(level + 1) + ".prt";
        // Only the two ends differ: g0 is purely a generic, g19999 purely an instance, and every
        // level between is both.
        int modelIs = level == 0 ? modelIsGeneric : level + 1 < levels ? modelIsInstanceAndGeneric : modelIsInstance;
        caches.push_back({headerOf(name, modelIs), {}});
        if (level + 1 < levels) {
            // The entry names the level directly above as its generic. The last level gets no
            // entry, which ends the chain; it still has a cache, so the status below is 0.
            caches.back().second.push_back(instanceOf(next, name));
            nested.push_back(next);
        }
    }
    putCacheFiles(caches);
    std::vector<alcStructInfo> collected;
    EXPECT_EQ(readAlcStructRecursiveGeneric(std::string(folder) + "g0.prt", &collected), 0);
    EXPECT_EQ(namesOf(collected), nested);
}

}  // namespace
