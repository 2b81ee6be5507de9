// The reference, top-model and open commands through the menu: the models that use a
// part, with and without caches, with a search path and without it, the top models of
// a folder, each opener with and without something to open, and which of them show
// their trace file.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProFiles.h"
#include "actions.h"
#include "alc.h"
#include "commands/commandFixture.h"
#include "modelSession.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "structureWalk.h"
#include "util.h"

namespace {

class ReferenceCommandTest : public FullMenuFixture {
  protected:
    void SetUp() override {
        FullMenuFixture::SetUp();
        // The Local buttons are offered only with search folders when the menu is built.
        stopAddin();
        // The overrides go in while the add-in is stopped, so that the start below builds the menu
        // with REFERENCE_SEARCH_PATH already set.
        standin::setSettingOverrides(
            {{"SHOW_MENU", "YES"}, {"TRACE_TIME_STAMP", "NO"}, {"REFERENCE_SEARCH_PATH", "c:\\work"}});
        ASSERT_EQ(startAddin(), 0);
        // Drops what the restart left in the journal, so that a test's expected lists hold only
        // the entries of its own presses.
        standin::journalClear();
    }

    // c:\lib\shaft.prt is used by c:\lib\stand.asm beside it and by c:\work\box.asm,
    // which finds it through the host's search path; c:\work\other.asm does not use it.
    void putProduct() {
        ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib"), PRO_TK_NO_ERROR);
        put("c:\\lib\\shaft.prt", ModelBuilder("prt"));
        put("c:\\lib\\stand.asm", ModelBuilder("asm").component(11, "shaft.prt"));
        put("c:\\work\\box.asm", ModelBuilder("asm").component(11, "shaft.prt"));
        put("c:\\work\\other.asm", ModelBuilder("asm"));
    }
    // A chain of n assemblies in c:\chain<n>\ (a0.asm holds a1.asm ... the last holds
    // p.prt) with two drawings: a1.drw of a1.asm, a3.drw of a3.asm and p.prt.
    std::string putChainWithDrawings(int n) {
        std::string folder = "c:\\chain" + std::to_string(n) + "\\";
        putChain(folder, n, modelTime);
        put(folder + "a1.drw", ModelBuilder("drw").drawingModel("a1.asm"));
        put(folder + "a3.drw", ModelBuilder("drw").drawingModel("a3.asm").drawingModel("p.prt"));
        return folder;
    }

    // The models shown in windows, in window order.
    static std::vector<std::string> windowModels() {
        std::vector<std::string> names;
        for (const standin::WindowInfo& window : standin::windowList()) {
            names.push_back(window.model == nullptr ? "" : getModelName(window.model).value_or("?"));
        }
        return names;
    }
};

TEST_F(ReferenceCommandTest, TheModelsThatUseAPartFromTheirCachesAndTheSearchFolders) {
    putProduct();
    open("c:\\lib\\shaft.prt");
    settings.SHOW_TRACEFILE = -1;
    // Taken after SHOW_TRACEFILE is changed, so the later comparison reports only what the
    // commands themselves alter.
    std::string before = settingsText();

    // No cache yet: the search without the update finds nothing.
    EXPECT_EQ(press("ShowReferenceWithoutCheck"), standin::Press::Ran);
    EXPECT_EQ(dialogs(2), std::vector<std::string>{"Vostrakel: Could not found any reference"});
    EXPECT_TRUE(has(traceText("ShowReferenceWithoutCheck.txt"), "Could not found any reference"));

    struct Case {
        const char* button;
        const char* command;
        std::vector<std::string> found;  // "found ... in <...>" lines
    };
    // The order matters: the last case is the same button that found nothing above, and it finds
    // both users now only because the checking searches ran before it. The Local case leaves out
    // box.asm, which lies in the search folder c:\work and not beside the part.
    const Case cases[] = {
        {"ShowReference", "ShowReferenceWithCheck", {"box.asm", "stand.asm"}},
        {"ShowReferencesLocal", "ShowReferenceWithCheckLocal", {"stand.asm"}},
        {"ShowReferenceWithoutCheck", "ShowReferenceWithoutCheck", {"box.asm", "stand.asm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        standin::journalClear();
        EXPECT_EQ(press(c.button), standin::Press::Ran);
        std::string trace = traceText(std::string(c.command) + ".txt");
        // Both users are looked up in every case, so absence is tested too: for
        // ShowReferencesLocal, stand.asm must be in the trace and box.asm must not.
        for (const char* user : {"box.asm", "stand.asm"}) {
            bool expected = std::find(c.found.begin(), c.found.end(), user) != c.found.end();
            EXPECT_EQ(has(trace, std::string("found <shaft.prt> as reference in <") + user + ">"), expected)
                << user << "\n"
                << trace;
        }
        EXPECT_EQ(shownFiles(), std::vector<std::string>{traceFileOf(c.command)}) << "always shown";
        EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
        EXPECT_EQ(windowModels(), std::vector<std::string>{"shaft.prt"}) << "nothing opened";
        EXPECT_EQ(settingsChangedSince(before), "");
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    }
}

TEST_F(ReferenceCommandTest, OpenReferencesOpensThemAndShowsItsTraceFileAsTheSettingSays) {
    putProduct();
    open("c:\\lib\\shaft.prt");
    settings.SHOW_TRACEFILE = -1;
    EXPECT_EQ(press("OpenReferences"), standin::Press::Ran);
    EXPECT_EQ(windowModels(), (std::vector<std::string>{"shaft.prt", "box.asm", "stand.asm"}));
    EXPECT_TRUE(shownFiles().empty());
    // The trace file is written even though SHOW_TRACEFILE kept it from being shown.
    EXPECT_TRUE(fileExists(traceFileOf("DisplayReferenceWithCheck")));

    // Only the model's own folder: the box is not opened again, the stand is in its window.
    emptySession();
    open("c:\\lib\\shaft.prt");
    settings.SHOW_TRACEFILE = 1;
    EXPECT_EQ(press("OpenReferencesLocal"), standin::Press::Ran);
    EXPECT_EQ(windowModels(), (std::vector<std::string>{"shaft.prt", "stand.asm"}));
    // One entry is enough here although the journal was not cleared, because the first press
    // showed nothing.
    EXPECT_EQ(shownFiles(), std::vector<std::string>{traceFileOf("DisplayReferenceWithCheckLocal")});
    // The Local search leaves out the search folders for its own run only; the setting must still
    // hold them afterwards.
    EXPECT_EQ(settings.REFERENCE_SEARCH_PATH, "c:\\work");

    EXPECT_EQ(press("OpenReferencesWithoutCheck"), standin::Press::Ran);
    EXPECT_EQ(closingMessages(),
              (std::vector<std::string>{"DisplayReferenceWithCheck", "DisplayReferenceWithCheckLocal",
                                        "DisplayReferenceWithoutCheck"}));
}

TEST_F(ReferenceCommandTest, TopModelsOfTheWorkingDirectoryShownAndOpened) {
    // A chain of three: top.asm uses sub.asm, which uses a.prt. Two of them are used by another
    // model, so only top.asm may be reported.
    put("c:\\work\\top.asm", ModelBuilder("asm").component(11, "sub.asm"));
    put("c:\\work\\sub.asm", ModelBuilder("asm").component(11, "a.prt"));
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    EXPECT_EQ(press("ShowTopModels"), standin::Press::Ran);
    EXPECT_TRUE(containsBlock(traceText("ShowTopModelsInWorkingDirectory.txt"),
                              "  top objects without any reference:\n"
                              "    c:\\work\\top.asm\n"));
    EXPECT_TRUE(windowModels().empty());
    EXPECT_EQ(shownFiles().size(), 1u);

    settings.SHOW_TRACEFILE = -1;
    EXPECT_EQ(press("OpenTopModels"), standin::Press::Ran);
    EXPECT_EQ(windowModels(), std::vector<std::string>{"top.asm"});
    // Still the one file from ShowTopModels; a second entry would mean that OpenTopModels had
    // shown its own.
    EXPECT_EQ(shownFiles().size(), 1u) << "not shown with SHOW_TRACEFILE off";
    EXPECT_EQ(closingMessages(),
              (std::vector<std::string>{"ShowTopModelsInWorkingDirectory", "DisplayTopModelsInWorkingDirectory"}));
}

TEST_F(ReferenceCommandTest, EachOpenerWithAndWithoutSomethingToOpen) {
    using Files = std::vector<std::pair<std::string, ModelBuilder>>;
    struct Case {
        const char* button;
        const char* command;
        Files files;
        std::vector<std::string> opened;
        const char* note;  // the note when there is nothing to open
    };
    // The parts among the files are needed by the drawing and the assembly, and they also check
    // the choice: a.prt lies in the folder but must get no window.
    const Case cases[] = {
        {"OpenDrawings",
         "DisplayAllDrawingsInWorkDir",
         Files{{"c:\\work\\a.prt", ModelBuilder("prt")},
               {"c:\\work\\plan.drw", ModelBuilder("drw").drawingModel("a.prt")}},
         {"plan.drw"},
         "Could not found any drawing in working directory"},
        {"OpenLayouts",
         "DisplayAllLayoutsInWorkDir",
         Files{{"c:\\work\\sketch.lay", ModelBuilder("lay")}},
         {"sketch.lay"},
         "Could not found any layout in working directory"},
        {"OpenMfgOrAsm",
         "DisplayAllMfgOrAsmInWorkDir",
         Files{{"c:\\work\\a.prt", ModelBuilder("prt")},
               {"c:\\work\\box.asm", ModelBuilder("asm").component(11, "a.prt")}},
         {"box.asm"},
         "Could not found any MFG or assembly in working directory"},
    };
    for (const Case& c : cases) {
        for (bool withFiles : {true, false}) {
            SCOPED_TRACE(std::string(c.button) + (withFiles ? " with files" : " without files"));
            // Each round starts from an empty session and a newly made folder. Otherwise the round
            // without files would still find those of the round before it. The folder is made
            // again at once because it is the working directory the commands search.
            emptySession();
            removeTree("c:\\work");
            makeFolder("c:\\work");
            standin::journalClear();
            if (withFiles) {
                for (const auto& [file, model] : c.files) {
                    put(file, model);
                }
            }
            settings.SHOW_TRACEFILE = -1;
            EXPECT_EQ(press(c.button), standin::Press::Ran);
            EXPECT_EQ(windowModels(), withFiles ? c.opened : std::vector<std::string>{});
            // The note appears only when nothing was found; a successful run must raise no dialog
            // at all.
            EXPECT_EQ(dialogs(2), withFiles ? std::vector<std::string>{}
                                            : std::vector<std::string>{std::string("Vostrakel: ") + c.note});
            EXPECT_TRUE(shownFiles().empty());
            EXPECT_TRUE(fileExists(traceFileOf(c.command)));
            EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
        }
    }
}

TEST_F(ReferenceCommandTest, TheGenericOfAnInstanceAndTheGenericsOfAFolder) {
    put("c:\\work\\bolt.prt", ModelBuilder("prt").columns({}).instance("M6").instance("M8"));
    walk("c:\\work\\bolt.prt");
    emptySession();
    // The instance is opened by its own name with the generic's in angle brackets. Its window then
    // reports m6.prt in lower case, and the generic is expected in a second window after it.
    open("c:\\work\\M6<bolt>.prt");
    EXPECT_EQ(press("OpenHigherGeneric"), standin::Press::Ran);
    EXPECT_EQ(windowModels(), (std::vector<std::string>{"m6.prt", "bolt.prt"}));

    emptySession();
    // Pressed with no window open: the command works from the folder, and only the generic gets a
    // window, not its instances M6 and M8.
    EXPECT_EQ(press("OpenGenerics"), standin::Press::Ran);
    EXPECT_EQ(windowModels(), std::vector<std::string>{"bolt.prt"});
    EXPECT_EQ(closingMessages(), (std::vector<std::string>{"DisplayHigherGeneric", "DisplayAllGenerics"}));
}

TEST_F(ReferenceCommandTest, DrawingsOfTheStructureWithTheirSearchForcedForTheRun) {
    put("c:\\other\\top.asm", ModelBuilder("asm").component(11, "a.prt"));
    put("c:\\other\\a.prt", ModelBuilder("prt"));
    put("c:\\other\\a.drw", ModelBuilder("drw").drawingModel("a.prt"));
    // Switched off beforehand, so a.drw can be opened below only if the command turns the drawing
    // search on by itself, and the value it has to put back is -1.
    settings.SEARCH_FOR_DRAWINGS = -1;
    std::string before = settingsText();

    // Without a window the trace file holds the closing line alone, after the host's
    // answer that there is no current window.
    EXPECT_EQ(call("OpenDrawingsStructure"), standin::Press::Ran);
    EXPECT_EQ(commandTrace("DisplayAllDrawingsStructure"), traceWithoutCurrentModel("DisplayAllDrawingsStructure"));
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"DisplayAllDrawingsStructure"});

    // The structure lies outside the working directory, so the drawing has to be found beside its
    // models, and the directory check at the end would notice a change that was not undone.
    open("c:\\other\\top.asm");
    EXPECT_EQ(press("OpenDrawingsStructure"), standin::Press::Ran);
    EXPECT_EQ(windowModels(), (std::vector<std::string>{"top.asm", "a.drw"}));
    EXPECT_EQ(settingsChangedSince(before), "") << "the drawing search and the caches forced for the run only";
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

// A cold search brings its candidates' caches up to date with one listing of each
// folder and one search of its drawings, however many candidates it visits: a folder of
// 100 assemblies is listed as often as one of 50. The caches it writes are those that
// visiting each candidate on its own, with a drawing search of its own, writes, and the
// answer is the one a search over those caches gives.
TEST_F(ReferenceCommandTest, AColdSearchListsEachFolderOnceHoweverManyCandidatesItVisits) {
    struct Case {
        const char* button;
        const char* command;
        bool fromPart;      // run with p.prt in the window, else in the chain's folder
        const char* first;  // where the answer's lines begin
        const char* filter;
    };
    const Case cases[] = {
        {"ShowTopModels", "ShowTopModelsInWorkingDirectory", false, "top objects without any reference:", "*.asm"},
        {"ShowReference", "ShowReferenceWithCheck", true, "found for <p.prt>",
         "*.prt,*.asm,*.drw,*.lay,*.mfg,*.frm,*.sec,*.dgm"},
    };
    for (const Case& c : cases) {
        std::map<int, int> listings;
        for (int n : {50, 100}) {
            SCOPED_TRACE(std::string(c.button) + " over " + std::to_string(n) + " assemblies");
            std::string folder = putChainWithDrawings(n);
            std::optional<std::string> searchPath = c.fromPart ? settings.REFERENCE_SEARCH_PATH : folder;
            auto run = [&] {
                emptySession();
                resetDrawingSearch();
                ASSERT_EQ(setWorkingDirectory(folder), PRO_TK_NO_ERROR);
                if (c.fromPart) {
                    open(folder + "p.prt");
                }
                stdoutOf([&] { EXPECT_EQ(press(c.button), standin::Press::Ran); });
            };
            auto answer = [&] {
                std::string trace = traceText(std::string(c.command) + ".txt");
                size_t first = trace.find(c.first);
                return first == std::string::npos ? trace : trace.substr(first);
            };

            // Each candidate visited on its own, its drawings searched afresh, as the
            // command forces the search.
            clearCaches();
            emptySession();
            resetDrawingSearch();
            ASSERT_EQ(setWorkingDirectory(folder), PRO_TK_NO_ERROR);
            settings.SEARCH_FOR_DRAWINGS = 1;
            settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
            std::vector<std::string> candidates;
            stdoutOf([&] {
                getModelsSearchPath(searchPath, c.filter, &candidates);
                for (const std::string& candidate : candidates) {
                    std::string modelFile;
                    int version = 0;
                    splittVersionFromFileName(candidate, &modelFile, &version);
                    std::optional<std::vector<visitModelStruct>> relations;
                    visitModelOrReadAlcFile(modelFile, &relations);
                }
            });
            settings.SEARCH_FOR_DRAWINGS = -1;
            settings.SEARCH_DRAWINGS_BY_REFERENCE = -1;
            ASSERT_EQ(candidates.size(), static_cast<size_t>(c.fromPart ? n + 3 : n));
            std::map<std::string, std::string> oneByOne = cacheFiles();
            EXPECT_TRUE(cacheNames(folder + "a3.asm", "a3.drw"));
            run();
            std::string fromTheseCaches = answer();

            clearCaches();
            int before = standin::callCount("ProFilesList");
            run();
            listings[n] = standin::callCount("ProFilesList") - before;
            EXPECT_EQ(cacheFiles(), oneByOne);
            EXPECT_EQ(answer(), fromTheseCaches);
        }
        EXPECT_EQ(listings[100], listings[50]) << c.button;
    }
    std::string topModels = traceText("ShowTopModelsInWorkingDirectory.txt");
    EXPECT_TRUE(containsBlock(topModels, "  top objects without any reference:\n    c:\\chain100\\a0.asm\n  \n"))
        << topModels;
    std::string references = traceText("ShowReferenceWithCheck.txt");
    EXPECT_TRUE(containsBlock(references,
                              "  found for <p.prt> <2> references. print it ...\n"
                              "    found <p.prt> as reference in <a3.drw>. path: <c:\\chain100\\>\n"
                              "    found <p.prt> as reference in <a99.asm>. path: <c:\\chain100\\>\n"))
        << references;
}

// A failed host call in the search of a folder's drawings spoils only the candidate
// whose visit met it: that one gets no cache and the run ends as a failure, and the next
// candidate searches the folder again, so every other cache is written.
TEST_F(ReferenceCommandTest, ADrawingSearchThatMetAFailureIsMadeAgainForTheNextCandidate) {
    std::string folder = putChainWithDrawings(5);
    ASSERT_EQ(setWorkingDirectory(folder), PRO_TK_NO_ERROR);
    // The folder's listing for the candidates, then the first one's search of drawings.
    standin::injectFailure("ProFilesList", PRO_TK_GENERAL_ERROR, 1, 2);
    stdoutOf([&] { EXPECT_EQ(press("ShowTopModels"), standin::Press::Ran); });
    standin::clearFailures();
    std::string trace = traceText("ShowTopModelsInWorkingDirectory.txt");
    EXPECT_TRUE(has(trace, "*** could not analyse <" + folder + "a0.asm>: ")) << trace;
    EXPECT_EQ(failureMessages(), std::vector<std::string>{"ShowTopModelsInWorkingDirectory"});
    for (const char* model : {"a0.asm", "a1.asm", "a2.asm", "a3.asm", "a4.asm", "a1.drw", "a3.drw"}) {
        SCOPED_TRACE(model);
        EXPECT_EQ(fileExists(getAlcFileName(folder + model)), std::string(model) != "a0.asm");
    }
}

// A search that could not list its folders, or read a name, may have missed what it
// looks for: "none found" is not its answer, and the run ends as a failure.
TEST_F(ReferenceCommandTest, ASearchThatMetAFailedHostCallSaysSoAndEndsAsAFailure) {
    putProduct();
    put("c:\\work\\top.asm", ModelBuilder("asm").component(11, "box.asm"));
    struct Case {
        const char* button;
        const char* command;
        const char* open;
        const char* function;  // fails once
        const char* line;
    };
    const Case cases[] = {
        {"ShowReference", "ShowReferenceWithCheck", "c:\\lib\\shaft.prt", "ProFilesList",
         "*** could not search all references of <shaft.prt>: "},
        {"ShowReference", "ShowReferenceWithCheck", "c:\\lib\\shaft.prt", "ProArraySizeGet",
         "*** could not search all references of <shaft.prt>: "},
        {"ShowTopModels", "ShowTopModelsInWorkingDirectory", "", "ProFilesList",
         "*** could not search all top objects of <c:\\work\\>: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.function);
        emptySession();
        if (*c.open != '\0') {
            open(c.open);
        }
        standin::journalClear();
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(call(c.button), standin::Press::Ran);
        standin::clearFailures();
        std::string trace = traceText(std::string(c.command) + ".txt");
        EXPECT_TRUE(has(trace, c.line)) << trace;
        EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});
    }
}

}  // namespace
