// The housekeeping commands through the full menu: purge and clean-up among odd names,
// the purge of the search folders, saving and erasing the session (also when a save
// fails), and the removal of cache files, unused or of a structure or a folder.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions.h"
#include "alc.h"
#include "commands/commandFixture.h"
#include "modelSession.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "util.h"

namespace {

class HousekeepingTest : public FullMenuFixture {
  protected:
    // The entries of a folder, folders marked with a closing "\".
    static std::vector<std::string> entriesOf(const std::string& folder) {
        std::vector<std::string> names;
        for (const platform::Entry& entry : platform::listFolder(folder).value_or(std::vector<platform::Entry>{})) {
            names.push_back(entry.name + (entry.folder ? "\\" : ""));
        }
        return names;
    }
    void readOnly(const std::string& hostPath) {
        ASSERT_EQ(chmod(posix(hostPath).c_str(), 0444), 0);
    }
    // A folder of odd names: versions of a, a file without a base, one of digits only, a
    // folder named like a version of b, and a read-only older version of c.
    void putOddFolder(const std::string& folder) {
        for (const char* file : {"a.prt.1", "a.prt.2", ".5", "123", "b.prt.1", "c.prt.1", "c.prt.2"}) {
            writeFile(folder + file, std::string("content of ") + file);
        }
        makeFolder(folder + "b.prt.3");
        readOnly(folder + "c.prt.1");
    }
    // The model names in session, in load order.
    static std::vector<std::string> sessionNames() {
        std::vector<std::string> names;
        for (const std::string& line : standin::sessionLines()) {
            size_t start = line.find(' ') + 1;
            names.push_back(line.substr(start, line.find(' ', start) - start));
        }
        return names;
    }
};

TEST_F(HousekeepingTest, PurgeKeepsTheNewestVersionOfEachFileAndLeavesOddNamesAlone) {
    putOddFolder("c:\\work\\");
    settings.SHOW_TRACEFILE = -1;
    EXPECT_EQ(press("PurgeWorkingDirectory"), standin::Press::Ran);
    EXPECT_EQ(entriesOf("c:\\work\\"),
              (std::vector<std::string>{".5", "123", "a.prt", "b.prt", "b.prt.3\\", "c.prt", "c.prt.1"}));
    EXPECT_EQ(readFile("c:\\work\\a.prt"), "content of a.prt.2");
    std::string trace = traceText("PurgeWorkingDirectory.txt");
    EXPECT_TRUE(has(trace, "purge: error on remove <c:\\work\\c.prt.1>")) << trace;
    EXPECT_TRUE(has(trace, "----------- end PurgeWorkingDirectory -----------")) << trace;
    EXPECT_TRUE(shownFiles().empty()) << "SHOW_TRACEFILE is off";
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"PurgeWorkingDirectory"});
}

TEST_F(HousekeepingTest, CleanUpDeletesOnlyFilesOfItsPatternsAndNothingWithoutThem) {
    putOddFolder("c:\\work\\");
    for (const char* file : {"x.log", "ro.log", "y.bak"}) {
        writeFile(std::string("c:\\work\\") + file, "log");
    }
    makeFolder("c:\\work\\dir.log");
    readOnly("c:\\work\\ro.log");
    std::vector<std::string> before = entriesOf("c:\\work\\");

    EXPECT_EQ(press("CleanWorkingDirectory"), standin::Press::Ran);
    EXPECT_EQ(entriesOf("c:\\work\\"), before);
    EXPECT_TRUE(has(traceText("CleanUpWorkingDirectory.txt"),
                    "parameter FILES_TO_CLEAN_IN_WORKING_DIRECTORY not set => nothing to do ..."));

    // An empty entry is no pattern: it would match every file.
    settings.FILES_TO_CLEAN_IN_WORKING_DIRECTORY = "*.log; ;*.BAK;";
    EXPECT_EQ(press("CleanWorkingDirectory"), standin::Press::Ran);
    std::vector<std::string> after = before;
    std::erase(after, "x.log");
    std::erase(after, "y.bak");
    EXPECT_EQ(entriesOf("c:\\work\\"), after);
    std::string trace = traceText("CleanUpWorkingDirectory.txt");
    EXPECT_TRUE(containsBlock(trace,
                              "    try delete <c:\\work\\ro.log>\n"
                              "    could not delete file ...\n"));
    EXPECT_EQ(closingMessages(), (std::vector<std::string>{"CleanUpWorkingDirectory", "CleanUpWorkingDirectory"}));
    EXPECT_EQ(shownFiles().size(), 2u) << "SHOW_TRACEFILE is on";
}

TEST_F(HousekeepingTest, PurgeOfTheSearchFoldersSkipsThoseThatCannotBeEntered) {
    for (const char* folder : {"c:\\s1\\", "c:\\s2\\", "c:\\work\\"}) {
        writeFile(std::string(folder) + "p.prt.1", "old");
        writeFile(std::string(folder) + "p.prt.2", "new");
    }
    // The folder that cannot be entered and the empty entry must not purge the folder
    // the command stayed in.
    settings.REFERENCE_SEARCH_PATH = "c:\\s1; c:\\gone ;;\tc:\\s2";
    EXPECT_EQ(press("PurgeAlcSearchDirectory"), standin::Press::Ran);
    EXPECT_EQ(entriesOf("c:\\s1\\"), std::vector<std::string>{"p.prt"});
    EXPECT_EQ(entriesOf("c:\\s2\\"), std::vector<std::string>{"p.prt"});
    EXPECT_EQ(entriesOf("c:\\work\\"), (std::vector<std::string>{"p.prt.1", "p.prt.2"}));
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"PurgeAlcSearchDirectory"});

    // Without search folders there is nothing to purge.
    settings.REFERENCE_SEARCH_PATH = std::nullopt;
    EXPECT_EQ(press("PurgeAlcSearchDirectory"), standin::Press::Unavailable);
    EXPECT_EQ(call("PurgeAlcSearchDirectory"), standin::Press::Ran);
    EXPECT_EQ(entriesOf("c:\\work\\"), (std::vector<std::string>{"p.prt.1", "p.prt.2"}));
}

TEST_F(HousekeepingTest, EraseModelsSavesTheModifiedModelsAndKeepsWhatAWindowShows) {
    put("c:\\work\\box.asm", ModelBuilder("asm").component(11, "shaft.prt"));
    put("c:\\work\\shaft.prt", ModelBuilder("prt"));
    put("c:\\work\\bolt.prt", ModelBuilder("prt"));
    put("c:\\work\\nut.prt", ModelBuilder("prt"));
    open("c:\\work\\box.asm");
    ProMdl bolt = nullptr;
    ASSERT_EQ(retrieveModelFromPath("c:\\work\\bolt.prt", &bolt), PRO_TK_NO_ERROR);
    ProMdl nut = nullptr;
    ASSERT_EQ(retrieveModelFromPath("c:\\work\\nut.prt", &nut), PRO_TK_NO_ERROR);
    ASSERT_EQ(standin::markModified(bolt), PRO_TK_NO_ERROR);
    std::string before = settingsText();

    EXPECT_EQ(press("EraseModels"), standin::Press::Ran);
    EXPECT_TRUE(fileExists("c:\\work\\bolt.prt.1")) << "saved before it was erased";
    EXPECT_FALSE(fileExists("c:\\work\\nut.prt.1")) << "not modified";
    EXPECT_EQ(sessionNames(), (std::vector<std::string>{"shaft.prt", "box.asm"}));
    EXPECT_EQ(settingsChangedSince(before), "") << "SAVE_MODELS_RECURSIVE is forced for the run only";
    std::string trace = traceText("EraseModels.txt");
    EXPECT_TRUE(has(trace, "model is modified: <bolt.prt> -> save it ...")) << trace;
    EXPECT_TRUE(containsBlock(trace,
                              "  models in session after erase:\n"
                              "      2 models\n"
                              "        <c:\\work\\box.asm>\n"
                              "        <c:\\work\\shaft.prt>\n"));
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"EraseModels"});
}

TEST_F(HousekeepingTest, EraseModelsErasesNothingWhenASaveFailed) {
    put("c:\\work\\bolt.prt", ModelBuilder("prt"));
    put("c:\\work\\nut.prt", ModelBuilder("prt"));
    ProMdl bolt = nullptr;
    ASSERT_EQ(retrieveModelFromPath("c:\\work\\bolt.prt", &bolt), PRO_TK_NO_ERROR);
    ProMdl nut = nullptr;
    ASSERT_EQ(retrieveModelFromPath("c:\\work\\nut.prt", &nut), PRO_TK_NO_ERROR);
    ASSERT_EQ(standin::markModified(bolt), PRO_TK_NO_ERROR);
    standin::failModelFile("bolt.prt", standin::FileFault::Save);

    EXPECT_EQ(press("EraseModels"), standin::Press::Ran);
    EXPECT_EQ(sessionNames(), (std::vector<std::string>{"bolt.prt", "nut.prt"}));
    EXPECT_EQ(standin::callCount("ProMdlEraseNotDisplayed"), 0);
    std::string trace = traceText("EraseModels.txt");
    EXPECT_TRUE(has(trace, "*** could not save <bolt.prt> -> no model is erased")) << trace;
    // A save that failed left changes unsaved: the run does not end as a success.
    EXPECT_EQ(closingMessages(), std::vector<std::string>{});
    EXPECT_EQ(failureMessages(), std::vector<std::string>{"EraseModels"});

    // Once the save works, the session is emptied: without a window the host erases
    // every model itself.
    standin::clearModelFileFailures();
    EXPECT_EQ(press("EraseModels"), standin::Press::Ran);
    EXPECT_TRUE(sessionNames().empty());
    EXPECT_EQ(standin::callCount("ProMdlEraseNotDisplayed"), 1);
    EXPECT_TRUE(fileExists("c:\\work\\bolt.prt.1"));
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"EraseModels"}) << "the next run starts afresh";
}

TEST_F(HousekeepingTest, RemoveUnusedAlcFilesSweepsTheCacheFolderWithOneSeparator) {
    // A cache of a model whose folder is gone.
    alcFileInfo header;
    header.name = "a.prt";
    header.path = "c:\\gone\\";
    header.subType = 2;
    std::string stale = getAlcFileName("c:\\gone\\a.prt");
    writeFile(stale, alcFileText(header, {}));
    struct Case {
        const char* directory;
        const char* checked;  // the line of the sweep, none when refused
    };
    std::string tooLong = "c:\\" + std::string(257, 'x');
    const Case cases[] = {
        {"c:\\Melgrun\\alc", "check <c:\\Melgrun\\alc\\c..gone.a.prt.alc>"},
        {"c:\\Melgrun\\alc\\", "check <c:\\Melgrun\\alc\\c..gone.a.prt.alc>"},
        {"c:/Melgrun/alc/", "check <c:/Melgrun/alc/c..gone.a.prt.alc>"},
        {tooLong.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        writeFile(stale, alcFileText(header, {}));
        settings.ALC_DIRECTORY = c.directory;
        EXPECT_EQ(press("RemoveUnusedAlcFiles"), standin::Press::Ran);
        std::string trace = traceText("RemoveUnusedAlcFiles.txt");
        if (c.checked != nullptr) {
            EXPECT_TRUE(has(trace, c.checked)) << trace;
            EXPECT_FALSE(fileExists(stale));
        } else {
            EXPECT_TRUE(has(trace, "*** ALC_DIRECTORY <" + tooLong + "> is longer than 258 characters")) << trace;
            EXPECT_TRUE(fileExists(stale)) << "a folder cut to fit is another folder";
        }
        EXPECT_EQ(closingMessages().back(), "RemoveUnusedAlcFiles");
    }
}

TEST_F(HousekeepingTest, RemoveUnusedAlcFilesAlsoSweepsTheCurrentModelsCacheFolder) {
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    open("c:\\work\\a.prt");
    call("RemoveUnusedAlcFiles");
    std::string trace = traceText("RemoveUnusedAlcFiles.txt");
    // The default folder and the current model's: the same one, swept twice.
    size_t first = trace.find("check alc-files:");
    ASSERT_NE(first, std::string::npos) << trace;
    EXPECT_NE(trace.find("check alc-files:", first + 1), std::string::npos) << trace;
}

TEST_F(HousekeepingTest, RemoveAlcFilesOfAStructureLeavesTheOtherCaches) {
    put("c:\\work\\box.asm", ModelBuilder("asm").component(11, "shaft.prt"));
    put("c:\\work\\shaft.prt", ModelBuilder("prt"));
    put("c:\\work\\other.prt", ModelBuilder("prt"));
    walk("c:\\work\\other.prt");
    emptySession();
    open("c:\\work\\box.asm");
    walk("c:\\work\\box.asm");
    for (const char* file : {"c:\\work\\box.asm", "c:\\work\\shaft.prt", "c:\\work\\other.prt"}) {
        ASSERT_TRUE(fileExists(getAlcFileName(file))) << file;
    }

    EXPECT_EQ(press("RemoveAlcFiles"), standin::Press::Ran);
    EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\box.asm")));
    EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\shaft.prt")));
    EXPECT_TRUE(fileExists(getAlcFileName("c:\\work\\other.prt")));
    std::string trace = traceText("RemoveAlcFiles.txt");
    EXPECT_TRUE(has(trace, "found current model: delete only alc-files of model struct")) << trace;
    EXPECT_TRUE(has(trace, "try to remove <" + getAlcFileName("c:\\work\\shaft.prt") + ">")) << trace;
}

TEST_F(HousekeepingTest, RemoveAlcFilesOfAFolderTakesTheInstancesOfEachGeneric) {
    put("c:\\work\\bolt.prt.2", ModelBuilder("prt").columns({}).instance("M6").instance("M8"));
    put("c:\\work\\nut.prt", ModelBuilder("prt"));
    // A walk into the instances writes their caches too.
    checkInstancesRecursive = 1;
    walk("c:\\work\\bolt.prt");
    checkInstancesRecursive = -1;
    walk("c:\\work\\nut.prt");
    emptySession();
    std::vector<std::string> caches = {getAlcFileName("c:\\work\\bolt.prt"), getAlcFileName("c:\\work\\m6.prt"),
                                       getAlcFileName("c:\\work\\m8.prt"), getAlcFileName("c:\\work\\nut.prt")};
    for (const std::string& cache : caches) {
        ASSERT_TRUE(fileExists(cache)) << cache;
    }
    // A cache of a model outside the folder stays.
    put("c:\\lib\\far.prt", ModelBuilder("prt"));
    walk("c:\\lib\\far.prt");
    emptySession();

    EXPECT_EQ(press("RemoveAlcFiles"), standin::Press::Ran);
    for (const std::string& cache : caches) {
        EXPECT_FALSE(fileExists(cache)) << cache;
    }
    EXPECT_TRUE(fileExists(getAlcFileName("c:\\lib\\far.prt")));
    std::string trace = traceText("RemoveAlcFiles.txt");
    EXPECT_TRUE(has(trace, "found no current model: delete alc-files of the working directory")) << trace;
    EXPECT_TRUE(has(trace, "found <2> models in workingDirectory")) << trace;
    EXPECT_TRUE(has(trace, "try to remove instance <" + caches[1] + ">")) << trace;
}

}  // namespace
