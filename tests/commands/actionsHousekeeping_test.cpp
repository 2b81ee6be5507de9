// The housekeeping commands through the full menu: purge and clean-up among odd names,
// the purge of the search folders, saving and erasing the session (also when a save
// fails), and the removal of cache files, unused or of a structure or a folder.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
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

// Each test builds folders or a session, runs a command from the menu and compares what is left on
// disk, in session and in the trace file. The helpers turn folders and sessions into lists of
// names, so one comparison catches both a missing deletion and one too many. press respects
// whether a button is available, while call runs the command even when press reports it as
// unavailable.
class HousekeepingTest : public FullMenuFixture {
  protected:
    // The entries of a folder, folders marked with a closing "\".
    static std::vector<std::string> entriesOf(const std::string& folder) {
        std::vector<std::string> names;
        // A folder that cannot be listed reads as an empty one.
        for (const platform::Entry& entry : platform::listFolder(folder).value_or(std::vector<platform::Entry>{})) {
            names.push_back(entry.name + (entry.folder ? "\\" : ""));
        }
        return names;
    }
    // Takes away the write permission, which the tests use to make a deletion fail. It returns
    // void because ASSERT_EQ needs that, and a failed assertion leaves only this helper, not the
    // calling test.
    void readOnly(const std::string& hostPath) {
        ASSERT_EQ(chmod(posix(hostPath).c_str(), 0444), 0);
    }
    // A folder of odd names: versions of a, a file without a base, one of digits only, a
    // folder named like a version of b, and a read-only older version of c.
    void putOddFolder(const std::string& folder) {
        // Each file holds its own name, so after a purge the content tells which version survived
        // under the new name.
        for (const char* file : {"a.prt.1", "a.prt.2", ".5", "123", "b.prt.1", "c.prt.1", "c.prt.2"}) {
            writeFile(folder + file, std::string("content of ") + file);
        }
        // Its number is higher than that of the file b.prt.1. A purge that took folders for
        // versions would treat the file as the older one and delete it.
        makeFolder(folder + "b.prt.3");
        readOnly(folder + "c.prt.1");
    }
    // The model names in session, in load order.
    static std::vector<std::string> sessionNames() {
        std::vector<std::string> names;
        for (const std::string& line : standin::sessionLines()) {
            // The name is the second word of a line, between the first and the second blank.
            // Without a second blank, substr runs to the end of the line.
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
    // The newest version loses its number: a.prt.1 goes and a.prt.2 becomes a.prt. b.prt.1 becomes
    // b.prt despite the folder b.prt.3. c.prt.2 becomes c.prt even though the read-only c.prt.1
    // could not be removed, so one failed deletion does not stop the rest.
    EXPECT_EQ(entriesOf("c:\\work\\"),
              (std::vector<std::string>{".5", "123", "a.prt", "b.prt", "b.prt.3\\", "c.prt", "c.prt.1"}));
    EXPECT_EQ(readFile("c:\\work\\a.prt"), "content of a.prt.2");
    std::string trace = traceText("PurgeWorkingDirectory.txt");
    EXPECT_TRUE(has(trace, "purge: error on remove <c:\\work\\c.prt.1>")) << trace;
    EXPECT_TRUE(has(trace, "----------- end PurgeWorkingDirectory -----------")) << trace;
    // The setting governs only the showing: the trace file was still written, as the checks above
    // read it.
    EXPECT_TRUE(shownFiles().empty()) << "SHOW_TRACEFILE is off";
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"PurgeWorkingDirectory"});
}

TEST_F(HousekeepingTest, CleanUpDeletesOnlyFilesOfItsPatternsAndNothingWithoutThem) {
    putOddFolder("c:\\work\\");
    for (const char* file : {"x.log", "ro.log", "y.bak"}) {
        writeFile(std::string("c:\\work\\") + file, "log");
    }
    // The folder and the read-only file both match *.log but must still be there afterwards, the
    // one because it is no file, the other because its deletion fails.
    makeFolder("c:\\work\\dir.log");
    readOnly("c:\\work\\ro.log");
    std::vector<std::string> before = entriesOf("c:\\work\\");

    // The pattern setting is still absent here, so the listing must stay exactly as it was.
    EXPECT_EQ(press("CleanWorkingDirectory"), standin::Press::Ran);
    EXPECT_EQ(entriesOf("c:\\work\\"), before);
    EXPECT_TRUE(has(traceText("CleanUpWorkingDirectory.txt"),
                    "parameter FILES_TO_CLEAN_IN_WORKING_DIRECTORY not set => nothing to do ..."));

    // An empty entry is no pattern: it would match every file.
    settings.FILES_TO_CLEAN_IN_WORKING_DIRECTORY = "*.log; ;*.BAK;";
    EXPECT_EQ(press("CleanWorkingDirectory"), standin::Press::Ran);
    std::vector<std::string> after = before;
    // Only these two may go. y.bak is matched by *.BAK, so case does not count, and the blank
    // around an entry is no part of its pattern.
    std::erase(after, "x.log");
    std::erase(after, "y.bak");
    EXPECT_EQ(entriesOf("c:\\work\\"), after);
    std::string trace = traceText("CleanUpWorkingDirectory.txt");
    EXPECT_TRUE(containsBlock(trace,
                              "    try delete <c:\\work\\ro.log>\n"
                              "    could not delete file ...\n"));
    // The journal is not cleared between the two presses, so both runs are counted here and in the
    // next check.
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
    // The path mixes a blank, a tab, an empty entry and folders without a closing separator. c:\s2
    // comes after the missing folder, so its purge shows that the run goes on after a folder it
    // could not enter.
    EXPECT_EQ(press("PurgeAlcSearchDirectory"), standin::Press::Ran);
    EXPECT_EQ(entriesOf("c:\\s1\\"), std::vector<std::string>{"p.prt"});
    EXPECT_EQ(entriesOf("c:\\s2\\"), std::vector<std::string>{"p.prt"});
    EXPECT_EQ(entriesOf("c:\\work\\"), (std::vector<std::string>{"p.prt.1", "p.prt.2"}));
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"PurgeAlcSearchDirectory"});

    // Without search folders there is nothing to purge.
    settings.REFERENCE_SEARCH_PATH = std::nullopt;
    EXPECT_EQ(press("PurgeAlcSearchDirectory"), standin::Press::Unavailable);
    // Runs the command past the unavailable button, so its own handling of a missing path is
    // tested as well.
    EXPECT_EQ(call("PurgeAlcSearchDirectory"), standin::Press::Ran);
    EXPECT_EQ(entriesOf("c:\\work\\"), (std::vector<std::string>{"p.prt.1", "p.prt.2"}));
}

TEST_F(HousekeepingTest, EraseModelsSavesTheModifiedModelsAndKeepsWhatAWindowShows) {
    put("c:\\work\\box.asm", ModelBuilder("asm").component(11, "shaft.prt"));
    put("c:\\work\\shaft.prt", ModelBuilder("prt"));
    put("c:\\work\\bolt.prt", ModelBuilder("prt"));
    put("c:\\work\\nut.prt", ModelBuilder("prt"));
    // Opening the assembly brings shaft.prt into session as its component. bolt.prt and nut.prt
    // are only retrieved, without a window, so they are the ones that can be erased.
    open("c:\\work\\box.asm");
    ProMdl bolt = nullptr;
    ASSERT_EQ(retrieveModelFromPath("c:\\work\\bolt.prt", &bolt), PRO_TK_NO_ERROR);
    ProMdl nut = nullptr;
    ASSERT_EQ(retrieveModelFromPath("c:\\work\\nut.prt", &nut), PRO_TK_NO_ERROR);
    // Only bolt.prt is marked, so the files on disk afterwards tell a save of modified models from
    // a save of everything.
    ASSERT_EQ(standin::markModified(bolt), PRO_TK_NO_ERROR);
    std::string before = settingsText();

    EXPECT_EQ(press("EraseModels"), standin::Press::Ran);
    EXPECT_TRUE(fileExists("c:\\work\\bolt.prt.1")) << "saved before it was erased";
    EXPECT_FALSE(fileExists("c:\\work\\nut.prt.1")) << "not modified";
    // Load order puts the component before its assembly, while the trace checked below names the
    // assembly first.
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
    // Taken before the loop changes ALC_DIRECTORY, so it names the file in the default cache
    // folder. The colon and each backslash of the model path become dots: c:\gone\a.prt gives
    // c..gone.a.prt.alc.
    std::string stale = getAlcFileName("c:\\gone\\a.prt");
    writeFile(stale, alcFileText(header, {}));
    struct Case {
        const char* directory;
        const char* checked;  // the line of the sweep, none when refused
    };
    // 3 + 257 = 260 characters, two more than the 258 allowed. The string must outlive the table
    // below, which keeps only a pointer to its text.
    std::string tooLong = "c:\\" + std::string(257, 'x');
    // The first three spell the same folder without a closing separator, with one, and with
    // forward slashes. The expected line has exactly one separator before the file name, of the
    // kind used in the setting.
    const Case cases[] = {
        {"c:\\Melgrun\\alc", "check <c:\\Melgrun\\alc\\c..gone.a.prt.alc>"},
        {"c:\\Melgrun\\alc\\", "check <c:\\Melgrun\\alc\\c..gone.a.prt.alc>"},
        {"c:/Melgrun/alc/", "check <c:/Melgrun/alc/c..gone.a.prt.alc>"},
        {tooLong.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        // Written anew for each case, because the sweep of the case before has deleted it.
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
        // Only the last message is compared, as those of earlier cases are still in the journal.
        // The closing message comes even when the folder is refused.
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
    // Has to hold before the second search, which starts one character behind this position.
    ASSERT_NE(first, std::string::npos) << trace;
    EXPECT_NE(trace.find("check alc-files:", first + 1), std::string::npos) << trace;
}

TEST_F(HousekeepingTest, RemoveAlcFilesOfAStructureLeavesTheOtherCaches) {
    put("c:\\work\\box.asm", ModelBuilder("asm").component(11, "shaft.prt"));
    put("c:\\work\\shaft.prt", ModelBuilder("prt"));
    put("c:\\work\\other.prt", ModelBuilder("prt"));
    // The unrelated part gets its cache first and then leaves the session, so that only the
    // assembly and its component are loaded when the command runs.
    walk("c:\\work\\other.prt");
    emptySession();
    open("c:\\work\\box.asm");
    walk("c:\\work\\box.asm");
    for (const char* file : {"c:\\work\\box.asm", "c:\\work\\shaft.prt", "c:\\work\\other.prt"}) {
        // Without this check, a walk that wrote no cache would let the checks for removed files
        // pass.
        ASSERT_TRUE(fileExists(getAlcFileName(file))) << file;
    }

    // box.asm is the current model here, which limits the removal to its structure although
    // other.prt lies in the same folder.
    EXPECT_EQ(press("RemoveAlcFiles"), standin::Press::Ran);
    EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\box.asm")));
    EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\shaft.prt")));
    EXPECT_TRUE(fileExists(getAlcFileName("c:\\work\\other.prt")));
    std::string trace = traceText("RemoveAlcFiles.txt");
    EXPECT_TRUE(has(trace, "found current model: delete only alc-files of model struct")) << trace;
    EXPECT_TRUE(has(trace, "try to remove <" + getAlcFileName("c:\\work\\shaft.prt") + ">")) << trace;
}

TEST_F(HousekeepingTest, RemoveAlcFilesOfAFolderTakesTheInstancesOfEachGeneric) {
    // On disk the file carries a version number, but it is walked and its cache is named without
    // one.
    put("c:\\work\\bolt.prt.2", ModelBuilder("prt").columns({}).instance("M6").instance("M8"));
    put("c:\\work\\nut.prt", ModelBuilder("prt"));
    // A walk into the instances writes their caches too.
    checkInstancesRecursive = 1;
    walk("c:\\work\\bolt.prt");
    // Switched back at once, because it is a global that the later walks would otherwise see too.
    checkInstancesRecursive = -1;
    walk("c:\\work\\nut.prt");
    // Leaves no current model, which is what makes the command take the working directory instead
    // of a structure.
    emptySession();
    // The instances M6 and M8 have caches under lower-case names. The order matters, since
    // caches[1] is used below as the cache of an instance.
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
    // The count is of the model files bolt.prt and nut.prt. The instances have no file of their
    // own and are reached through their generic, so two models account for four removed caches.
    EXPECT_TRUE(has(trace, "found <2> models in workingDirectory")) << trace;
    EXPECT_TRUE(has(trace, "try to remove instance <" + caches[1] + ">")) << trace;
}

// ---- A failed host call never costs a cache ----------------------------------------------------

// The demo product (the gear box and the screws' family) walked once, so that each of
// its models has a cache, beside the caches of a part and of a generic with its
// instance whose files are gone.
class CacheFaultTest : public HousekeepingTest {
  protected:
    void SetUp() override {
        HousekeepingTest::SetUp();
        std::filesystem::copy(
            std::string(VK_SOURCE_DIR) + "/examples/drive", root_ + "/c",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        for (const auto& [path, content] : driveFiles()) {
            if (path.rfind("c:\\Melgrun\\", 0) != 0) {
                ASSERT_EQ(platform::setModificationTime(path, modelTime), 0) << path;
            }
        }
        ProConfigoptSet(L"search_path", L"c:\\lib\\screws");
        ASSERT_EQ(platform::changeDirectory("c:\\work\\gearbox\\"), 0);
        settings.SHOW_TRACEFILE = -1;
        open("gearbox.asm");
        ASSERT_EQ(call("ShowStructure"), standin::Press::Ran);
        emptySession();
        for (const char* model :
             {"c:\\work\\gearbox\\old.prt", "c:\\lib\\screws\\gone.prt", "c:\\lib\\screws\\g1.prt"}) {
            alcFileInfo header;
            splittPathAndFile(model, &header.path, &header.name);
            header.modelIs = header.name == "gone.prt" ? modelIsGeneric
                             : header.name == "g1.prt" ? modelIsInstance
                                                       : modelIsNormal;
            std::vector<alcStructInfo> instances;
            if (header.modelIs == modelIsGeneric) {
                alcStructInfo instance;
                instance.name = "g1.prt";
                instance.path = header.path;
                instance.modelIs = modelIsInstance;
                instances.push_back(instance);
            }
            writeFile(getAlcFileName(model), alcFileText(header, instances));
        }
        caches_ = cacheFiles();
        ASSERT_EQ(caches_.size(), 11u) << "eight models walked, three gone";
    }

    // Every file of the drive but the trace files, by host path, with its content.
    std::map<std::string, std::string> driveFiles() const {
        std::map<std::string, std::string> files;
        std::string drive = root_ + "/c";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drive)) {
            std::string relative = entry.path().string().substr(drive.size());
            if (!entry.is_regular_file() || relative.rfind("/Melgrun/trace/", 0) == 0) {
                continue;
            }
            std::replace(relative.begin(), relative.end(), '/', '\\');
            files["c:" + relative] = readFile("c:" + relative);
        }
        return files;
    }
    std::map<std::string, std::string> cacheFiles() const {
        std::map<std::string, std::string> caches;
        for (const auto& [path, content] : driveFiles()) {
            if (path.rfind("c:\\Melgrun\\alc\\", 0) == 0) {
                caches.emplace(path, content);
            }
        }
        return caches;
    }
    // The caches as the walk left them, and the session and directory a run starts from.
    void startAgain(bool currentModel) {
        standin::clearFailures();
        emptySession();
        removeTree("c:\\Melgrun\\alc");
        makeFolder("c:\\Melgrun\\alc");
        for (const auto& [path, content] : caches_) {
            writeFile(path, content);
        }
        ASSERT_EQ(platform::changeDirectory("c:\\work\\gearbox\\"), 0);
        if (currentModel) {
            open("gearbox.asm");
        }
        forgetPresses();
    }
    // The number of calls of each toolkit function that `run` makes.
    static std::map<std::string, int> callsOf(const std::function<void()>& run) {
        std::map<std::string, int> before;
        for (const std::string& function : standin::toolkitFunctions()) {
            before[function] = standin::callCount(function);
        }
        run();
        std::map<std::string, int> calls;
        for (const std::string& function : standin::toolkitFunctions()) {
            if (int made = standin::callCount(function) - before[function]; made > 0) {
                calls[function] = made;
            }
        }
        return calls;
    }

    // The calls of the clean run `run` makes (its part of the call log).
    static std::vector<standin::CallRecord> cleanCallsOf(const std::function<void()>& run) {
        size_t first = standin::callLog().size();
        run();
        return std::vector<standin::CallRecord>(standin::callLog().begin() + static_cast<long>(first),
                                                standin::callLog().end());
    }
    // How many calls of function work before the one to fail: of its calls from the first
    // record of the clean run's log that holds `from` (the whole log for none), the one at
    // `further` (counted from the end when negative: -1 is the last). -1 when there is none.
    static int callsBefore(const std::vector<standin::CallRecord>& clean, const char* function, const char* from,
                           int further) {
        std::vector<int> ordinals;
        int made = 0;
        bool reached = from == nullptr;
        for (const standin::CallRecord& record : clean) {
            reached = reached || standin::describeCall(record).find(from) != std::string::npos;
            if (record.event || std::string(record.function) != function) {
                continue;
            }
            if (reached) {
                ordinals.push_back(made);
            }
            ++made;
        }
        int index = further >= 0 ? further : static_cast<int>(ordinals.size()) + further;
        return index >= 0 && index < static_cast<int>(ordinals.size()) ? ordinals[static_cast<size_t>(index)] : -1;
    }

    std::map<std::string, std::string> caches_;
};

TEST_F(CacheFaultTest, ACheckThatCannotTellKeepsTheCache) {
    // The sweep lists the screws' folder first (bolt.prt's cache comes first), then the
    // gear box's. Each case fails one call of that work: the call of `function` that
    // comes `further` calls of it after the first line of a clean run's log holding `from`.
    struct Case {
        const char* function;
        const char* from;
        int further;
        const char* kept;  // the model whose cache the failure must not cost
    };
    const std::string screws = "c:\\lib\\screws\\bolt.prt";
    const std::string gearbox = "c:\\work\\gearbox\\shaft.prt";
    const Case cases[] = {
        // The way back into the cache folder cannot be had.
        {"ProDirectoryCurrentGet", "ProDirectoryChange(\"c:\\Melgrun\\alc\\\")", 0, screws.c_str()},
        {"ProStringToWstringN", "ProStringToWstringN(&, \"c:\\lib\\screws\\\"", 0, screws.c_str()},
        {"ProDirectoryChange", "ProDirectoryChange(\"c:\\lib\\screws\\\")", 0, screws.c_str()},
        {"ProStringToWstringN", "ProStringToWstringN(&, \"*\"", 0, screws.c_str()},
        {"ProDirectoryCurrentGet", "ProDirectoryChange(\"c:\\lib\\screws\\\")", 0, screws.c_str()},
        {"ProArrayAlloc", "ProDirectoryChange(\"c:\\lib\\screws\\\")", 0, screws.c_str()},
        {"ProFilesList", "ProFilesList(\"c:\\lib\\screws\\\"", 0, screws.c_str()},
        // The second size query is the one the listing is copied by.
        {"ProArraySizeGet", "ProFilesList(\"c:\\lib\\screws\\\"", 1, screws.c_str()},
        {"ProWstringToStringN", "ProFilesList(\"c:\\lib\\screws\\\"", 0, screws.c_str()},
        {"ProFilesList", "ProFilesList(\"c:\\work\\gearbox\\\"", 0, gearbox.c_str()},
    };
    startAgain(false);
    const std::vector<standin::CallRecord> clean =
        cleanCallsOf([this] { ASSERT_EQ(call("RemoveUnusedAlcFiles"), standin::Press::Ran); });
    std::string cleanTrace = traceText("RemoveUnusedAlcFiles.txt");
    ASSERT_TRUE(has(cleanTrace, "<" + screws + "> model exists. Do not need further checks ...")) << cleanTrace;
    ASSERT_TRUE(has(cleanTrace, "remove alc file <" + getAlcFileName("c:\\work\\gearbox\\old.prt") + ">"));

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " from " + c.from);
        int skip = callsBefore(clean, c.function, c.from, c.further);
        ASSERT_GE(skip, 0);
        startAgain(false);
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, skip);
        ASSERT_EQ(call("RemoveUnusedAlcFiles"), standin::Press::Ran);
        standin::clearFailures();
        std::string trace = traceText("RemoveUnusedAlcFiles.txt");
        EXPECT_TRUE(fileExists(getAlcFileName(c.kept))) << trace;
        EXPECT_TRUE(has(trace, std::string("*** could not check <") + c.kept + "> -> alc-file kept\n")) << trace;
        EXPECT_FALSE(has(trace, std::string("<") + c.kept + "> model exists")) << trace;
        // The cache of a model that is gone is still removed when its folder was listed.
        EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\gearbox\\old.prt")) && c.kept == screws) << trace;
        // A sweep that could not check every cache is no success.
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});
        EXPECT_EQ(failureMessages(), std::vector<std::string>{"RemoveUnusedAlcFiles"});
    }
}

TEST_F(CacheFaultTest, RemoveAlcFilesTakesTheWorkingDirectoryOnlyWhenThereIsNoCurrentModel) {
    struct Case {
        const char* name;
        const char* failing;  // the window query that fails, or none
        bool emptyWindow;     // the current window shows no model
        bool removed;         // the caches of the working directory's models go
    };
    const Case cases[] = {
        {"no window", nullptr, false, true},
        {"a window without a model", nullptr, true, true},
        {"the current window cannot be had", "ProWindowCurrentGet", false, false},
        {"the window's model cannot be had", "ProWindowMdlGet", false, false},
    };
    const std::string housing = getAlcFileName("c:\\work\\gearbox\\housing.prt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain(c.failing != nullptr);
        if (c.emptyWindow) {
            standin::openEmptyWindow();
        }
        if (c.failing != nullptr) {
            standin::injectFailure(c.failing, PRO_TK_GENERAL_ERROR);
        }
        ASSERT_EQ(call("RemoveAlcFiles"), standin::Press::Ran);
        standin::clearFailures();
        std::string trace = traceText("RemoveAlcFiles.txt");
        EXPECT_EQ(fileExists(housing), !c.removed) << trace;
        EXPECT_EQ(has(trace, "found no current model: delete alc-files of the working directory"), c.removed) << trace;
        EXPECT_EQ(has(trace, "*** could not get the current model -> no alc-file removed\n"), !c.removed) << trace;
        EXPECT_FALSE(has(trace, "found current model")) << trace;
        // A run that removed nothing because the host could not tell ends as a failure.
        const std::vector<std::string> ran{"RemoveAlcFiles"};
        EXPECT_EQ(closingMessages(), c.removed ? ran : std::vector<std::string>{});
        EXPECT_EQ(failureMessages(), c.removed ? std::vector<std::string>{} : ran);
    }
}

// A clean-up or removal whose listing, or whose current model's cache name, the host
// could not give says so and ends as a failure: "nothing found" is no answer the user
// could tell from a folder that holds nothing to remove.
TEST_F(CacheFaultTest, ARemovalThatCouldNotSeeWhatToRemoveSaysSo) {
    struct Case {
        const char* button;
        const char* traceFile;
        const char* function;
        bool currentModel;
        const char* line;
    };
    const Case cases[] = {
        {"CleanWorkingDirectory", "CleanUpWorkingDirectory.txt", "ProFilesList", false,
         "*** could not list <*.log> of the working directory -> not all deleted\n"},
        {"RemoveAlcFiles", "RemoveAlcFiles.txt", "ProFilesList", false,
         "*** could not list the models of the working directory -> not all alc-files removed\n"},
        // Without a cache folder of its own the sweep takes the current model's.
        {"RemoveUnusedAlcFiles", "RemoveUnusedAlcFiles.txt", "ProMdlDataGet", true,
         "*** could not get the alc-file of the current model -> its folder not checked\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        settings.FILES_TO_CLEAN_IN_WORKING_DIRECTORY = "*.log";
        settings.ALC_DIRECTORY = std::nullopt;
        startAgain(c.currentModel);
        writeFile("c:\\work\\gearbox\\x.log", "log");
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR);
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        standin::clearFailures();
        std::string trace = traceText(c.traceFile);
        EXPECT_TRUE(has(trace, c.line)) << trace;
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});
        EXPECT_EQ(failureMessages().size(), 1u);
        EXPECT_TRUE(fileExists("c:\\work\\gearbox\\x.log"));
    }
}

TEST_F(CacheFaultTest, NoSingleFailedHostCallCostsWhatACleanRunKeeps) {
    struct Case {
        const char* command;
        bool currentModel;
        // A run that removed less than the clean run says so in a "***" line. The
        // structure analysis RemoveAlcFiles runs on a current model reports its own
        // failures as the walk does.
        bool saysWhenLess;
    };
    const Case cases[] = {
        {"RemoveUnusedAlcFiles", false, true},
        {"RemoveUnusedAlcFiles", true, true},
        {"RemoveAlcFiles", false, true},
        {"RemoveAlcFiles", true, false},
    };
    // The first calls of each function are where a command's listings and queries begin.
    const int firstCalls = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.currentModel ? " with" : " without") + " a current model");
        startAgain(c.currentModel);
        std::map<std::string, std::string> before = driveFiles();
        std::map<std::string, int> calls = callsOf([&] { ASSERT_EQ(call(c.command), standin::Press::Ran); });
        // What the clean run leaves as it was.
        std::map<std::string, std::string> kept;
        for (const auto& [path, content] : driveFiles()) {
            if (auto found = before.find(path); found != before.end() && found->second == content) {
                kept.emplace(path, content);
            }
        }
        ASSERT_LT(cacheFiles().size(), caches_.size()) << "the clean run removes caches";
        ASSERT_GT(calls.size(), 5u);
        for (const auto& [function, made] : calls) {
            // A free that fails keeps what it was to free (the leak checker would say so)
            // and comes after the list was read: it cannot cost a file.
            if (function == "ProArrayFree") {
                continue;
            }
            for (int skip = 0; skip < std::min(made, firstCalls); ++skip) {
                startAgain(c.currentModel);
                standin::injectFailure(function, PRO_TK_GENERAL_ERROR, 1, skip);
                ASSERT_EQ(call(c.command), standin::Press::Ran);
                standin::clearFailures();
                std::map<std::string, std::string> now = driveFiles();
                for (const auto& [path, content] : kept) {
                    auto found = now.find(path);
                    EXPECT_TRUE(found != now.end() && found->second == content)
                        << function << " failing after " << skip << " calls: " << path
                        << (found == now.end() ? " is gone" : " changed");
                }
                bool less = std::any_of(before.begin(), before.end(), [&](const auto& file) {
                    return kept.count(file.first) == 0 && now.count(file.first) > 0;
                });
                if (c.saysWhenLess && less) {
                    EXPECT_TRUE(has(traceText(std::string(c.command) + ".txt"), "***"))
                        << function << " failing after " << skip << " calls removed less without a word";
                }
            }
        }
    }
}

TEST_F(CacheFaultTest, WorkInAnotherFolderComesBackOrEndsAsAFailure) {
    // Each case fails one call (as callsBefore picks it) of a command that works in other
    // folders from c:\work\gearbox\, whose shaft has the versions 1 and 2.
    struct Case {
        const char* command;
        const char* function;
        const char* from;  // none: the calls from the start of the run
        int further;       // -1: the last call
        const char* said;
        bool done;  // the purge or the sweep was made all the same
        bool back;  // the working directory is c:\work\gearbox\ again
    };
    const char* const sweep = "RemoveUnusedAlcFiles";
    const char* const purge = "PurgeWorkingDirectory";
    const char* const searchPurge = "PurgeAlcSearchDirectory";
    const char* const notAlc = "*** could not get the working directory -> <c:\\Melgrun\\alc\\> not entered\n";
    const char* const notGearbox = "*** could not get the working directory -> <c:\\work\\gearbox> not entered\n";
    const char* const noPurge = "*** could not get the working directory -> nothing purged\n";
    const char* const notBack = "*** could not change back to the working directory <c:\\work\\gearbox\\>\n";
    const char* const intoGearbox = "ProDirectoryChange(\"c:\\work\\gearbox\")";
    const Case cases[] = {
        // The directory to come back to cannot be had, or its text not converted.
        {sweep, "ProDirectoryCurrentGet", nullptr, 0, notAlc, false, true},
        {sweep, "ProWstringToStringN", nullptr, 0, notAlc, false, true},
        {searchPurge, "ProDirectoryCurrentGet", nullptr, 0, notGearbox, false, true},
        {searchPurge, "ProWstringToStringN", nullptr, 0, notGearbox, false, true},
        // The change back fails: said, and no success.
        {sweep, "ProDirectoryChange", nullptr, -1, notBack, true, false},
        {sweep, "ProStringToWstringN", nullptr, -1, notBack, true, false},
        {searchPurge, "ProDirectoryChange", nullptr, -1, notBack, true, false},
        {searchPurge, "ProStringToWstringN", nullptr, -1, notBack, true, false},
        // A search folder that is there cannot be entered.
        {searchPurge, "ProDirectoryChange", nullptr, 0, "*** could not change to <c:\\work\\gearbox>\n", false, true},
        {searchPurge, "ProStringToWstringN", nullptr, 0, "*** could not change to <c:\\work\\gearbox>\n", false, true},
        // The purge cannot tell which folder it is in.
        {purge, "ProDirectoryCurrentGet", nullptr, 0, noPurge, false, true},
        {purge, "ProWstringToStringN", nullptr, 0, noPurge, false, true},
        {searchPurge, "ProDirectoryCurrentGet", intoGearbox, 0, noPurge, false, true},
        {searchPurge, "ProWstringToStringN", intoGearbox, 0, noPurge, false, true},
    };
    settings.REFERENCE_SEARCH_PATH = "c:\\work\\gearbox;c:\\lib\\screws";
    const std::string gone = getAlcFileName("c:\\work\\gearbox\\old.prt");
    auto done = [this, &gone](const std::string& command) {
        return command == "RemoveUnusedAlcFiles"
                   ? !fileExists(gone)
                   : fileExists("c:\\work\\gearbox\\shaft.prt") && !fileExists("c:\\work\\gearbox\\shaft.prt.2");
    };
    auto putVersionsBack = [this] {
        removeTree("c:\\work\\gearbox\\shaft.prt");
        writeFile("c:\\work\\gearbox\\shaft.prt.1", "one");
        writeFile("c:\\work\\gearbox\\shaft.prt.2", "two");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + ", " + c.function + " " + std::to_string(c.further) + " from " +
                     (c.from != nullptr ? c.from : "the start"));
        putVersionsBack();
        startAgain(false);
        const std::vector<standin::CallRecord> clean =
            cleanCallsOf([this, &c] { ASSERT_EQ(call(c.command), standin::Press::Ran); });
        ASSERT_TRUE(done(c.command));
        ASSERT_EQ(getWorkingDirectory(), "c:\\work\\gearbox\\");
        ASSERT_EQ(closingMessages(), std::vector<std::string>{c.command});
        int skip = callsBefore(clean, c.function, c.from, c.further);
        ASSERT_GE(skip, 0);

        putVersionsBack();
        startAgain(false);
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, skip);
        ASSERT_EQ(call(c.command), standin::Press::Ran);
        standin::clearFailures();
        std::string trace = traceText(std::string(c.command) + ".txt");
        EXPECT_TRUE(has(trace, c.said)) << trace;
        EXPECT_EQ(done(c.command), c.done) << trace;
        EXPECT_EQ(getWorkingDirectory() == "c:\\work\\gearbox\\", c.back) << trace;
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});
        EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
    }
}

}  // namespace
