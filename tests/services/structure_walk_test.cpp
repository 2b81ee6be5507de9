// The structure walk: depth-first numbering, the visited test, failed relations, one
// level from a cache or through the host, and the caches it writes and trusts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "failures.h"
#include "services/walkFixture.h"
#include "support/golden.h"
#include "trace.h"

namespace {

// The walk's own lines of a trace, as they stand (the visitors' lines left out).
std::string walkLines(const std::string& trace) {
    // A trace line is kept when it contains one of these fragments, wherever in the line it
    // stands. A walk message that is reworded drops out of the golden text unless its fragment
    // here changes with it.
    static const char* const marks[] = {"visitModelRecursive",  "check visited models <", "check <",
                                        "was visited before",   "could not be retrieved", "visitModelOrReadAlcFile",
                                        "must retrieve model",  "read successfully",      "... ok",
                                        "could not retrieve <", "filter drawings"};
    std::istringstream lines(trace);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark : marks) {
            if (line.find(mark) != std::string::npos) {
                kept += line + "\n";
                // Stops at the first match, so a line that holds two fragments, such as "check <"
                // and "... ok", is kept once.
                break;
            }
        }
    }
    // Kept lines stay in trace order with their leading blanks, so the golden text also pins the
    // order of steps and the indentation.
    return kept;
}

// Fixture for the walk tests. Models are written as files through assembly() and part(), or their
// caches are written directly through putCache() and entryOf(), which lets a test state something
// the model file itself does not say.
class WalkTest : public WalkFixture {
  protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // Set after the base SetUp, so this is the value a test starts with. Tests about drawings
        // switch the search on themselves; in the others no drawing record shifts the expected
        // numbers.
        settings.SEARCH_FOR_DRAWINGS = -1;
    }
    // An assembly of the working folder with these components.
    void assembly(const std::string& name, const std::vector<std::string>& components) {
        ModelBuilder model("asm");
        // Feature ids count up from 11, so a name given twice becomes two components with ids of
        // their own, for example a.prt as 11 and again as 14 in a list of four.
        int id = 10;
        for (const std::string& component : components) {
            model.component(++id, component);
        }
        put("c:\\work\\" + name, model);
    }
    void part(const std::string& file) {
        put(file, ModelBuilder("prt"));
    }
    // A cache file written by hand for a model file path + name.
    static void putCache(const std::string& path, const std::string& name, const std::vector<alcStructInfo>& list,
                         int modelIs = modelIsNormal) {
        // Writes the cache alone, not the model file. A test that wants the model to be found has
        // to put it as well, and one that wants it missing leaves it out. The path needs its
        // closing backslash, since path and name are joined as they are.
        alcFileInfo header;
        header.name = name;
        header.path = path;
        header.modelIs = modelIs;
        header.subType = 2;
        writeAlcFile(header, list);
    }
    // The default visit type describes a component. The tests with a part as father pass
    // visitTypeDependencies instead.
    static alcStructInfo entryOf(const std::string& path, const std::string& name, int visitType = visitTypeAssembly) {
        alcStructInfo entry;
        entry.name = name;
        entry.path = path;
        entry.visitType = visitType;
        entry.subType = 2;
        return entry;
    }
};

// In a shape the first number is the index of the father record and the second the record's own
// index; the root is 0 under 0. A closing r marks a name visited before, and # one that could not
// be retrieved.
TEST_F(WalkTest, RecordsComeInDepthFirstOrderAndANameIsExpandedOnce) {
    // R has the relations A and B, A has C, B has A.
    assembly("r.asm", {"a.asm", "b.asm"});
    assembly("a.asm", {"c.prt"});
    assembly("b.asm", {"a.asm"});
    part("c:\\work\\c.prt");
    std::vector<visitModelStruct> list = walk("c:\\work\\r.asm");
    // a.asm is met first under the root and expanded at once, so c.prt gets index 2 before b.asm
    // gets 3. The second a.asm, under b.asm, is marked r and c.prt is not listed again below it.
    EXPECT_EQ(shapeOf(list), (Names{"r.asm [0][0]", "a.asm [0][1]", "c.prt [1][2]", "b.asm [0][3]", "a.asm [3][4] r"}));
    EXPECT_EQ(count_, 5);
    // Taken before the next walk because trace_ holds the lines of the latest walk.
    std::string cold = walkLines(trace_);
    // Again from the caches just written.
    emptySession();
    // The session was emptied, so the equal shape has to come from the cache files. The argument
    // true lets the root be read from its cache too instead of being opened first.
    EXPECT_EQ(shapeOf(walk("c:\\work\\r.asm", true)), shapeOf(list));
    // Both traces go into one golden text under their own headings, so a change in either way of
    // walking shows up.
    expectGolden("walk/depth_first", "---- through the host\n" + cold + "---- from the caches\n" + walkLines(trace_));
}

// Without the visited test the first case would never end. With it, a repeated name still gets a
// record of its own, marked r, but no records below it: in the second case z.asm appears once
// although y.asm is met twice.
TEST_F(WalkTest, CyclesEndWithTheSecondMeetingMarked) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<std::string>>> assemblies;
        Names shape;
    };
    // The third case names the root as X.asm while its file is x.asm. It must still end the cycle,
    // so the visited test may not depend on letter case.
    const Case cases[] = {
        {"two assemblies that use each other",
         {{"x.asm", {"y.asm"}}, {"y.asm", {"x.asm"}}},
         {"x.asm [0][0]", "y.asm [0][1]", "x.asm [1][2] r"}},
        {"a component met twice under one assembly",
         {{"x.asm", {"y.asm", "y.asm"}}, {"y.asm", {"z.asm"}}, {"z.asm", {}}},
         {"x.asm [0][0]", "y.asm [0][1]", "z.asm [1][2]", "y.asm [0][3] r"}},
        {"a component that is the root itself",
         {{"x.asm", {"y.asm"}}, {"y.asm", {"z.asm", "X.asm"}}, {"z.asm", {}}},
         {"x.asm [0][0]", "y.asm [0][1]", "z.asm [1][2]", "x.asm [1][3] r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases write different contents under the same file names. Models left in session or
        // caches left on disk from the case before could answer for the new files.
        emptySession();
        clearCaches();
        for (const auto& [name, components] : c.assemblies) {
            assembly(name, components);
        }
        EXPECT_EQ(shapeOf(walk("c:\\work\\x.asm")), c.shape);
    }
}

// A failed record is no proof that the name was expanded, so the visited test passes over it. The
// three meetings of gone.prt, at indexes 1, 3 and 4, are each marked # and none is marked r.
TEST_F(WalkTest, AFailedComponentIsListedWhereverItIsMetAndNeverCountsAsVisited) {
    assembly("top.asm", {"gone.prt", "sub.asm", "gone.prt"});
    assembly("sub.asm", {"gone.prt"});
    std::vector<visitModelStruct> list = walk("c:\\work\\top.asm");
    EXPECT_EQ(shapeOf(list), (Names{"top.asm [0][0]", "gone.PRT [0][1] #", "sub.asm [0][2]", "gone.PRT [2][3] #",
                                    "gone.PRT [0][4] #"}));
    EXPECT_TRUE(has(trace_, "*** <gone.PRT> could not be retrieved ...")) << trace_;
}

TEST_F(WalkTest, AModelThatCannotBeExpandedIsMarkedFailedAndAnotherFatherMayStillFindIt) {
    // The root's cache names lost.prt twice: in a folder that no longer holds it, then
    // in one that does.
    makeFolder("c:\\old");
    makeFolder("c:\\new");
    part("c:\\work\\top.prt");
    part("c:\\new\\lost.prt");
    // The third entry repeats the second on purpose: index 1 fails and does not count, index 2 is
    // expanded, and index 3 is then marked r because of index 2.
    putCache("c:\\work\\", "top.prt",
             {entryOf("c:\\old\\", "lost.prt", visitTypeDependencies),
              entryOf("c:\\new\\", "lost.prt", visitTypeDependencies),
              entryOf("c:\\new\\", "lost.prt", visitTypeDependencies)});
    // Nothing on the search path: the first lost.prt can only be looked for in c:\old\.
    std::vector<visitModelStruct> list = walk("c:\\work\\top.prt", true);
    EXPECT_EQ(shapeOf(list), (Names{"top.prt [0][0]", "lost.prt [0][1] #", "lost.prt [0][2]", "lost.prt [0][3] r"}));
    EXPECT_TRUE(has(trace_, "*** could not retrieve <c:\\old\\lost.prt>. Please check!!")) << trace_;

    // A root that can be had neither way is the only record, and failed.
    list = walk("c:\\work\\nothing.prt", true);
    // The list is not left empty for a root that cannot be had; callers find one record with the
    // error set.
    EXPECT_EQ(shapeOf(list), (Names{"nothing.prt [0][0] #"}));
    EXPECT_EQ(count_, 1);
}

TEST_F(WalkTest, OnlyTheFirstOfTwoFilesOfOneNameIsExpanded) {
    makeFolder("c:\\p1");
    makeFolder("c:\\p2");
    part("c:\\work\\top.prt");
    part("c:\\p1\\x.prt");
    part("c:\\p2\\x.prt");
    part("c:\\p1\\only1.prt");
    putCache(
        "c:\\work\\", "top.prt",
        {entryOf("c:\\p1\\", "x.prt", visitTypeDependencies), entryOf("c:\\p2\\", "X.PRT", visitTypeDependencies)});
    putCache("c:\\p1\\", "x.prt", {entryOf("c:\\p1\\", "only1.prt", visitTypeDependencies)});
    putCache("c:\\p1\\", "only1.prt", {});
    std::vector<visitModelStruct> list = walk("c:\\work\\top.prt", true);
    EXPECT_EQ(shapeOf(list), (Names{"top.prt [0][0]", "x.prt [0][1]", "only1.prt [1][2]", "X.PRT [0][3] r"}));
    // Being marked as visited changes neither path nor spelling: the record still names the file
    // it was found as, not the one that was expanded.
    EXPECT_EQ(list[3].path, "c:\\p2\\");
}

// Covers the kinds of relation together: components, a repeated part, an instance with its generic
// below it, and a drawing that leads back to the assembly.
TEST_F(WalkTest, ASecondWalkFromValidCachesGivesTheSameRecordsWithoutRetrievingAModel) {
    assembly("top.asm", {"a.prt", "sub.asm", "M6<SCREW>.prt", "a.prt"});
    assembly("sub.asm", {"a.prt", "b.prt"});
    part("c:\\work\\a.prt");
    part("c:\\work\\b.prt");
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6");
    put("c:\\work\\screw.prt", screw);
    ModelBuilder drawing("drw");
    drawing.drawingModel("top.asm");
    put("c:\\work\\top.drw", drawing);
    settings.SEARCH_FOR_DRAWINGS = 1;

    std::vector<visitModelStruct> cold = walk("c:\\work\\top.asm");
    // The drawing comes after the components, at index 8. Its own model, top.asm, is listed below
    // it and marked r, which keeps the walk from starting over.
    EXPECT_EQ(shapeOf(cold),
              (Names{"top.asm [0][0]", "a.prt [0][1]", "sub.asm [0][2]", "a.prt [2][3] r", "b.prt [2][4]",
                     "m6.prt [0][5]", "screw.prt [5][6]", "a.prt [0][7] r", "top.drw [0][8]", "top.asm [8][9] r"}));
    // m6.prt has no model file of its own, only a row in screw.prt, yet it gets a cache under its
    // own name. Without that cache the second walk would have to retrieve it.
    for (const char* name : {"top.asm", "sub.asm", "a.prt", "b.prt", "m6.prt", "screw.prt", "top.drw"}) {
        EXPECT_TRUE(fileExists(getAlcFileName(std::string("c:\\work\\") + name))) << name;
    }

    // With nothing in session, a model that is needed has to be retrieved and so raises the count
    // compared below.
    emptySession();
    int before = retrievals();
    std::vector<visitModelStruct> warm = walk("c:\\work\\top.asm", true);
    EXPECT_EQ(retrievals(), before);
    EXPECT_TRUE(standin::sessionLines().empty());
    EXPECT_EQ(shapeOf(warm), shapeOf(cold));
    // Bounded by both sizes because the shape comparison above does not stop the test when it
    // fails.
    for (size_t i = 0; i < warm.size() && i < cold.size(); ++i) {
        SCOPED_TRACE(cold[i].name);
        EXPECT_EQ(warm[i].visitType, cold[i].visitType);
        EXPECT_EQ(warm[i].modelIs, cold[i].modelIs);
        EXPECT_EQ(warm[i].featureId, cold[i].featureId);
        EXPECT_EQ(warm[i].path, cold[i].path);
        // A record read from a cache has no model handle, the root included. Code that uses the
        // list must work from path and name, or retrieve the model itself.
        EXPECT_EQ(warm[i].modelId, nullptr);
    }
    // The cache name is the model's full path with colon and backslashes turned into dots, plus
    // .alc: c:\work\sub.asm becomes c..work.sub.asm.alc.
    EXPECT_TRUE(has(trace_, "read successfully alcFileName <c:\\Melgrun\\alc\\c..work.sub.asm.alc>")) << trace_;
    EXPECT_FALSE(has(trace_, "must retrieve model")) << trace_;
}

TEST_F(WalkTest, WithoutCachesEveryModelIsRetrievedAndNoCacheIsWritten) {
    assembly("top.asm", {"a.prt"});
    part("c:\\work\\a.prt");
    // In these settings -1 is off and 1 is on. Off stops both the reading and the writing of
    // caches.
    settings.USE_ALC_FILES = -1;
    EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm")), (Names{"top.asm [0][0]", "a.prt [0][1]"}));
    EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\top.asm")));
    EXPECT_TRUE(has(trace_, "  must retrieve model to analyze it ...")) << trace_;
}

TEST_F(WalkTest, DrawingsAreFilteredFromEachLevelButKeptInItsCache) {
    part("c:\\work\\a.prt");
    ModelBuilder drawing("drw");
    drawing.drawingModel("a.prt");
    put("c:\\work\\a.drw", drawing);
    settings.SEARCH_FOR_DRAWINGS = 1;
    settings.FILTER_DRAWINGS = 1;
    EXPECT_EQ(shapeOf(walk("c:\\work\\a.prt")), (Names{"a.prt [0][0]"}));
    alcFileInfo header;
    std::vector<alcStructInfo> entries;
    // The filter works on the list handed to the walk, after the level has been stored. If the
    // cache were written from the filtered list, switching the filter off later would miss the
    // drawing.
    ASSERT_EQ(readAlcFileOfModel("c:\\work\\a.prt", &header, &entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.drw");

    emptySession();
    EXPECT_EQ(shapeOf(walk("c:\\work\\a.prt", true)), (Names{"a.prt [0][0]"}));
    // No model changed in between, so the drawing now listed at index 1 comes from the same cache
    // that was read with the filter on.
    settings.FILTER_DRAWINGS = -1;
    EXPECT_EQ(shapeOf(walk("c:\\work\\a.prt", true)), (Names{"a.prt [0][0]", "a.drw [0][1]", "a.prt [1][2] r"}));
}

// Caches are written with the dependencies included and cut down when they are read, so one cache
// serves both settings. The declared models of a layout are its content and stay.
TEST_F(WalkTest, ACacheReadWithoutDependenciesDropsThemExceptTheDeclaredModelsOfALayout) {
    ModelBuilder box("asm");
    box.component(11, "a.prt").dependency("skel.prt");
    put("c:\\work\\box.asm", box);
    part("c:\\work\\a.prt");
    part("c:\\work\\skel.prt");
    ModelBuilder plan("lay");
    plan.declared("a.prt");
    put("c:\\work\\plan.lay", plan);
    settings.RETRIEVE_DEPENDENCIES = 1;
    EXPECT_EQ(shapeOf(walk("c:\\work\\box.asm")), (Names{"box.asm [0][0]", "a.prt [0][1]", "skel.prt [0][2]"}));
    // Numbering and the visited test start afresh with each walk, so a.prt is not marked r here
    // although the walk before listed it.
    EXPECT_EQ(shapeOf(walk("c:\\work\\plan.lay")), (Names{"plan.lay [0][0]", "a.prt [0][1]"}));

    emptySession();
    // Changed after the caches were written: skel.prt is in the cache of box.asm and has to be
    // dropped on reading.
    settings.RETRIEVE_DEPENDENCIES = -1;
    EXPECT_EQ(shapeOf(walk("c:\\work\\box.asm", true)), (Names{"box.asm [0][0]", "a.prt [0][1]"}));
    EXPECT_EQ(shapeOf(walk("c:\\work\\plan.lay", true)), (Names{"plan.lay [0][0]", "a.prt [0][1]"}));
    EXPECT_FALSE(has(trace_, "must retrieve model")) << trace_;
}

TEST_F(WalkTest, NoCacheIsWrittenFromAModelWithUnsavedChanges) {
    assembly("top.asm", {"a.prt"});
    part("c:\\work\\a.prt");
    ProMdl top = open("c:\\work\\top.asm");
    // The model in session now differs from its file, and a cache made from it would describe a
    // state that is not on disk. The walk still lists the whole level.
    ASSERT_EQ(standin::markModified(top), PRO_TK_NO_ERROR);
    EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm")), (Names{"top.asm [0][0]", "a.prt [0][1]"}));
    EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\top.asm")));
    // The change blocks the cache of the changed model alone; the part below it is stored as
    // usual.
    EXPECT_TRUE(fileExists(getAlcFileName("c:\\work\\a.prt")));
    EXPECT_TRUE(has(trace_, "model <top.asm> is modified -> do not write alc-file")) << trace_;
}

TEST_F(WalkTest, OneLevelLeavesTheListUntouchedWhenTheModelCannotBeHad) {
    part("c:\\work\\a.prt");
    std::optional<std::vector<visitModelStruct>> list;
    // The return value is 0 here and also for the model that is found. A caller tells the two
    // apart by the list: no value means the model could not be had, an empty list means it has no
    // relations.
    EXPECT_EQ(visitModelOrReadAlcFile("c:\\work\\missing.prt", &list), 0);
    EXPECT_FALSE(list.has_value());
    EXPECT_EQ(visitModelOrReadAlcFile("c:\\work\\a.prt", &list), 0);
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
}

// A chain of nested assemblies far deeper than a call stack would hold a frame per level
// for, with a valid cache for each (as a walk through the host leaves them, which the
// structure command's test of a chain shows): walked from the caches, each level one
// below the one before, and printed whole.
TEST_F(WalkTest, AChainOfTwentyThousandNestedAssembliesIsWalkedAndPrintedWhole) {
    const int assemblies = 20000;
    const Names chain = putChain("c:\\chain\\", assemblies, modelTime);
    Names shape;
    std::vector<std::pair<alcFileInfo, std::vector<alcStructInfo>>> caches;
    for (size_t level = 0; level < chain.size(); ++level) {
        alcFileInfo header;
        header.name = chain[level];
        header.path = "c:\\chain\\";
        header.subType = 2;
        caches.push_back({header, {}});
        // The last link has no next name, so its cache holds an empty list and ends the chain.
        if (level + 1 < chain.size()) {
            caches.back().second.push_back(entryOf("c:\\chain\\", chain[level + 1]));
        }
        // The root is its own father at index 0, and each later record hangs on the one before it:
        // level 5 is expected as [4][5].
        int father = level == 0 ? 0 : static_cast<int>(level) - 1;
        shape.push_back(chain[level] + " [" + std::to_string(father) + "][" + std::to_string(level) + "]");
    }
    putCacheFiles(caches);
    // The trace would give each line as many blanks as its level is deep.
    traceOff();
    std::vector<visitModelStruct> list = walk("c:\\chain\\a0.asm", true);
    printTree(&list);
    // Tracing is shared state, so it is switched on again before the checks, which may end the
    // test.
    traceOn();
    EXPECT_EQ(shapeOf(list), shape);
    EXPECT_EQ(retrievals(), 0);
    // Equal shapes show that the walk reached the end; counting treePrinted shows the same of the
    // printing, which goes through the list in its own way.
    size_t printed = 0;
    for (const visitModelStruct& record : list) {
        printed += record.treePrinted == 1 ? 1 : 0;
    }
    EXPECT_EQ(printed, chain.size());
}

// ---- Failed host calls -------------------------------------------------------------------------

// What a level met of the host decides whether its cache may stand for the model: any
// failure, reported or answered for itself by a service, keeps the cache unwritten, and
// the line saying so is seen with the trace off. The next look at the model is whole.
TEST_F(WalkTest, ALevelThatMetAFailedHostCallWritesNoCacheAndTheNextLevelIsWhole) {
    ModelBuilder box("asm");
    box.component(11, "a.prt").component(12, "b.prt").dependency("dep.prt");
    put("c:\\work\\box.asm", box);
    part("c:\\work\\a.prt");
    part("c:\\work\\b.prt");
    part("c:\\work\\dep.prt");
    settings.RETRIEVE_DEPENDENCIES = 1;
    const Names whole = {"a.prt", "b.prt", "dep.prt"};
    // A list without a value gives no names, and a failed retrieval is marked #, so a dependency
    // that is listed but not retrieved does not pass as whole.
    auto namesOf = [](const std::optional<std::vector<visitModelStruct>>& list) {
        Names names;
        for (const visitModelStruct& record : list.value_or(std::vector<visitModelStruct>{})) {
            names.push_back(record.name + (record.retrieveError == 1 ? " #" : ""));
        }
        return names;
    };
    struct Case {
        const char* function;
        ProError code;
        int times;
        const char* named;  // what the level's line names as the failure
    };
    // The expected text is kept apart from the function name because the reported line can use
    // another one: a failed ProMdlDependenciesList is reported as ProMdlDependenciesGet.
    const Case cases[] = {
        {"ProMdlTypeGet", PRO_TK_E_NOT_FOUND, 1, "getModelType() -> ProMdlTypeGet() : -4 = PRO_TK_E_NOT_FOUND"},
        {"ProSolidFeatVisit", PRO_TK_GENERAL_ERROR, 1, "visitAssembly() -> ProSolidFeatVisit() : -1"},
        {"ProMdlDependenciesList", PRO_TK_GENERAL_ERROR, 1, "visitDependencies() -> ProMdlDependenciesGet() : -1"},
        {"ProStringToWstringN", PRO_TK_GENERAL_ERROR, 1, "ProStringToWstringN() : -1"},
        {"ProWstringToStringN", PRO_TK_GENERAL_ERROR, 1, "getWorkingDirectory() -> ProWstringToStringN() : -1"},
        {"ProMdlDataGet", PRO_TK_GENERAL_ERROR, 1, "ProMdlDataGet() : -1"},
        // The box itself is in session; the dependency has to be retrieved.
        {"ProMdlRetrieve", PRO_TK_GENERAL_ERROR, -1, "retrieveModel() -> ProMdlRetrieve() : -1"},
        {"ProFamtableInit", PRO_TK_GENERAL_ERROR, 1, "isGenericModel() -> ProFamtableInit() : -1"},
        {"ProFaminstanceGenericGet", PRO_TK_GENERAL_ERROR, 1, "isInstanceModel() -> ProFaminstanceGenericGet() : -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        emptySession();
        clearCaches();
        // Opened before the failure is set up, so that opening the model does not use up the one
        // failing call meant for the level.
        open("c:\\work\\box.asm");
        standin::injectFailure(c.function, c.code, c.times);
        std::optional<std::vector<visitModelStruct>> list;
        bool failed = false;
        // The counter runs on through the cases, so the difference is compared: one failed level
        // adds exactly one.
        int before = failedAnalysesOfRun();
        traceOff();
        std::string out = stdoutOf([&] { visitModelOrReadAlcFile("c:\\work\\box.asm", &list, &failed); });
        traceOn();
        standin::clearFailures();
        EXPECT_TRUE(failed);
        EXPECT_TRUE(has(out, "*** could not analyse <c:\\work\\box.asm>: ")) << out;
        EXPECT_TRUE(has(out, c.named)) << out;
        EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\box.asm")));
        EXPECT_EQ(failedAnalysesOfRun(), before + 1);

        // The same list and flag are passed again without being reset. The call has to replace
        // both: failed goes back to false, and the list holds the three names once, not added to
        // what the failed look left.
        out = stdoutOf([&] { visitModelOrReadAlcFile("c:\\work\\box.asm", &list, &failed); });
        EXPECT_FALSE(failed) << out;
        EXPECT_EQ(namesOf(list), whole);
        EXPECT_TRUE(fileExists(getAlcFileName("c:\\work\\box.asm")));
    }
}

// Answers of the host are no failures: a missing file, no dependencies, no components.
TEST_F(WalkTest, AModelThatIsGenuinelyMissingStaysFailedInTheCache) {
    ModelBuilder box("asm");
    box.component(11, "gone.prt");
    put("c:\\work\\box.asm", box);
    put("c:\\work\\empty.asm", ModelBuilder("asm"));
    settings.RETRIEVE_DEPENDENCIES = 1;
    for (const char* file : {"c:\\work\\box.asm", "c:\\work\\empty.asm"}) {
        SCOPED_TRACE(file);
        open(file);
        std::optional<std::vector<visitModelStruct>> list;
        // Starts as true so that the check below passes only when the call itself writes false.
        bool failed = true;
        std::string out = stdoutOf([&] { visitModelOrReadAlcFile(file, &list, &failed); });
        EXPECT_FALSE(failed) << out;
        EXPECT_FALSE(has(out, "could not analyse")) << out;
        EXPECT_TRUE(fileExists(getAlcFileName(file)));
    }
    alcFileInfo header;
    std::vector<alcStructInfo> entries;
    ASSERT_EQ(readAlcFileOfModel("c:\\work\\box.asm", &header, &entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    // The missing part is stored with its error, so a later read of this cache reports it without
    // asking the host again.
    EXPECT_EQ(entries[0].retrieveError, 1);
}

// A failed level is something other than a failed retrieval: the record carries analysisFailed but
// no #, since the model was there and only its relations could not be read.
TEST_F(WalkTest, TheWalkGoesOnBelowAFailedLevelAndAFreshWalkIsWhole) {
    assembly("top.asm", {"sub.asm", "a.prt"});
    assembly("sub.asm", {"b.prt", "c.prt"});
    for (const char* name : {"a.prt", "b.prt", "c.prt"}) {
        part(std::string("c:\\work\\") + name);
    }
    const Names whole = {"top.asm [0][0]", "sub.asm [0][1]", "b.prt [1][2]", "c.prt [1][3]", "a.prt [0][4]"};
    struct Case {
        const char* name;
        // With skip 1 the root's visit works and that of sub.asm fails. b.prt and c.prt are then
        // missing, and a.prt moves up from index 4 to 2.
        int skip;  // feature visits that work before the one that fails: 0 the root's, 1 sub.asm's
        Names shape;
        const char* failedName;
    };
    const Case cases[] = {
        {"the root's level", 0, {"top.asm [0][0]"}, "top.asm"},
        {"a level below", 1, {"top.asm [0][0]", "sub.asm [0][1]", "a.prt [0][2]"}, "sub.asm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySession();
        clearCaches();
        standin::injectFailure("ProSolidFeatVisit", PRO_TK_GENERAL_ERROR, 1, c.skip);
        std::vector<visitModelStruct> list = walk("c:\\work\\top.asm");
        standin::clearFailures();
        EXPECT_EQ(shapeOf(list), c.shape);
        Names failed;
        for (const visitModelStruct& record : list) {
            if (record.analysisFailed == 1) {
                failed.push_back(record.name);
                // Cache and flag must agree for each record: a failed level leaves no file, and
                // its neighbours keep theirs. Otherwise the incomplete level would be taken as
                // valid by the next walk.
                EXPECT_FALSE(fileExists(getAlcFileName(record.path + record.name))) << record.name;
            } else {
                EXPECT_TRUE(fileExists(getAlcFileName(record.path + record.name))) << record.name;
            }
        }
        EXPECT_EQ(failed, Names{c.failedName});

        // A new session, nothing failing: the caches the failed walk wrote are good, and the
        // level it could not write is visited again.
        emptySession();
        // The names lost in the failed walk are back, which they could not be had the incomplete
        // level been stored.
        EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm")), whole);
        EXPECT_TRUE(fileExists(getAlcFileName(std::string("c:\\work\\") + c.failedName)));
    }
}

// A folder's drawings are brought up to date once in a walk and later searches there
// answer from what was read: when that met a failure, so does every level it answers.
TEST_F(WalkTest, ADrawingSearchThatMetAFailureFailsEveryLevelItAnswers) {
    assembly("box.asm", {"a.prt", "b.prt"});
    part("c:\\work\\a.prt");
    part("c:\\work\\b.prt");
    ModelBuilder drawing("drw");
    drawing.drawingModel("a.prt").drawingModel("b.prt");
    put("c:\\work\\ab.drw", drawing);
    settings.SEARCH_FOR_DRAWINGS = 1;
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    // Keeps the drawing out of the list, so the failed names are the three models alone. The
    // drawing's missing cache is checked on disk instead.
    settings.FILTER_DRAWINGS = 1;
    standin::injectFailure("ProDrawingSolidsCollect", PRO_TK_GENERAL_ERROR);
    std::vector<visitModelStruct> list = walk("c:\\work\\box.asm");
    standin::clearFailures();
    Names failed;
    for (const visitModelStruct& record : list) {
        if (record.analysisFailed == 1) {
            failed.push_back(record.name);
        }
    }
    EXPECT_EQ(failed, (Names{"box.asm", "a.prt", "b.prt"})) << trace_;
    for (const char* name : {"box.asm", "a.prt", "b.prt", "ab.drw"}) {
        EXPECT_FALSE(fileExists(getAlcFileName(std::string("c:\\work\\") + name))) << name;
    }

    // The next walk brings the folder's drawings up to date again.
    emptySession();
    // No reset of the drawing search is needed in between; a new walk does not inherit the failure
    // of the one before.
    walk("c:\\work\\box.asm");
    alcFileInfo header;
    std::vector<alcStructInfo> entries;
    // The filter is still on, so the drawing is looked for in the cache of b.prt, which holds the
    // unfiltered level.
    ASSERT_EQ(readAlcFileOfModel("c:\\work\\b.prt", &header, &entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "ab.drw");
}

}  // namespace
