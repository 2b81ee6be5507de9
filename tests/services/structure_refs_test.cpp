// The searches over cache files (references, top models, drawing lists), the drawing
// search of the walk by name and by reference, and the family-table instances that a
// walk brings into session and erases again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/walkFixture.h"
#include "trace.h"
#include "util.h"

namespace {

// Works on folders and cache files that each test writes itself. References are searched in the
// caches, so a test either lets an update write them from the models of product() or writes them
// directly with putCache() and entryOf(). Retrievals and message counts then tell whether an
// answer came from the caches or from opened models.
class RefsTest : public WalkFixture {
  protected:
    // A folder c:\work\ of assemblies and parts: top.asm uses sub.asm and the instance M1
    // of gen.asm and depends on dep.asm; sub.asm uses a.prt; lone.asm uses nothing.
    void product() {
        ModelBuilder top("asm");
        top.component(11, "sub.asm").component(12, "M1<GEN>.asm").dependency("dep.asm");
        put("c:\\work\\top.asm", top);
        ModelBuilder sub("asm");
        sub.component(11, "a.prt");
        put("c:\\work\\sub.asm", sub);
        put("c:\\work\\a.prt", ModelBuilder("prt"));
        put("c:\\work\\dep.asm", ModelBuilder("asm"));
        put("c:\\work\\lone.asm", ModelBuilder("asm"));
        ModelBuilder gen("asm");
        // The empty column list still makes a family table, so gen.asm is a generic although its
        // instance differs in nothing but the name.
        gen.columns({}).instance("M1");
        put("c:\\work\\gen.asm", gen);
    }
    // Passes check on to the search: with 1 the caches are brought up to date first, with -1 they
    // are read as they stand. Each call starts from an empty list, so a result cannot hold names
    // from an earlier search.
    static Names references(const std::string& model, int check, const std::string& filter = "*.prt,*.asm") {
        Names found;
        findReferences(model, std::nullopt, filter, check, -1, &found);
        return found;
    }
    // Messages of one key shown so far.
    static int messages(const std::string& key) {
        // Counts over the whole journal of the test, by the message key with its placeholders
        // unfilled. A test that repeats an action must therefore compare differences, not totals.
        int count = 0;
        for (const standin::JournalEntry& entry : standin::journalOf("message")) {
            count += entry.title == key ? 1 : 0;
        }
        return count;
    }
    static void putCache(const std::string& name, int modelIs, const std::string& genericName,
                         const std::vector<alcStructInfo>& list) {
        alcFileInfo header;
        header.name = name;
        header.path = "c:\\work\\";
        header.modelIs = modelIs;
        header.genericName = genericName;
        writeAlcFile(header, list);
    }
    // The visit type says how the cached model uses the entry; genericName is filled when the
    // entry is itself an instance of another model.
    static alcStructInfo entryOf(const std::string& name, int visitType, const std::string& genericName = "") {
        alcStructInfo entry;
        entry.name = name;
        entry.path = "c:\\work\\";
        entry.visitType = visitType;
        entry.genericName = genericName;
        return entry;
    }
};

TEST_F(RefsTest, ReferencesComeFromTheCachesWhichOnlyTheUpdateWrites) {
    product();
    int before = retrievals();
    // No cache exists yet and check is -1, so the search finds nothing. It must neither open a
    // model nor leave a cache behind to make up for that.
    EXPECT_EQ(references("c:\\work\\a.prt", -1), Names{});
    EXPECT_EQ(retrievals(), before);
    EXPECT_FALSE(fileExists(getAlcFileName("c:\\work\\sub.asm")));

    // With check at 1 the same question is answered. The count is 6 because the filter matches
    // a.prt and the five assemblies, and each candidate is checked once.
    EXPECT_EQ(references("c:\\work\\a.prt", 1), (Names{"c:\\work\\sub.asm"}));
    EXPECT_EQ(messages("USER check %0d of %1d. model: %2s"), 6);
    // With nothing left in session, a search that needed a model would have to retrieve it and
    // would show up in the count below.
    emptySession();
    before = retrievals();
    std::string out = stdoutOf([&] {
        // A bare name in other case must match as well as the full path. gen.asm is found through
        // the generic name of the component M1<GEN>, and m1.asm through the instance name of that
        // same component.
        EXPECT_EQ(references("A.PRT", -1), (Names{"c:\\work\\sub.asm"}));
        EXPECT_EQ(references("c:\\work\\sub.asm", -1), (Names{"c:\\work\\top.asm"}));
        EXPECT_EQ(references("gen.asm", -1), (Names{"c:\\work\\top.asm"}));
        EXPECT_EQ(references("m1.asm", -1), (Names{"c:\\work\\top.asm"}));
        EXPECT_EQ(references("top.asm", -1), Names{});
    });
    EXPECT_EQ(retrievals(), before);
    EXPECT_TRUE(containsBlock(out,
                              "  search 6 of 6: c:\\work\\top.asm\n"
                              "    add as reference <c:\\work\\top.asm>\n"))
        << out;

    // The header counts the paths handed in, here 2, while a line is printed just for a file whose
    // cache really names the model. That is why lone.asm is counted but not shown.
    out = stdoutOf([] { printReferences("gen.asm", {"c:\\work\\top.asm", "c:\\work\\lone.asm"}); });
    EXPECT_EQ(out,
              "  found for <gen.asm> <2> references. print it ...\n"
              "    found <gen.asm> as reference in <top.asm>. path: <c:\\work\\>\n");
}

TEST_F(RefsTest, EachCandidateIsListedOnceForTheFirstWayItUsesTheModel) {
    // The search goes through the model files, so p1 to p4 need files beside their caches. i1.prt
    // gets a cache alone and is reached through the entry in p3's cache.
    for (const char* name : {"p1.prt", "p2.prt", "p3.prt", "p4.prt"}) {
        put(std::string("c:\\work\\") + name, ModelBuilder("prt"));
    }
    // p1 is an instance of x.prt and uses it too; p2 uses it twice and as a generic;
    // p3 is a generic one of whose nested instances is x.prt; p4 does not use it.
    putCache("p1.prt", modelIsInstance, "x.prt", {entryOf("x.prt", visitTypeInstance)});
    putCache("p2.prt", modelIsNormal, "",
             {entryOf("x.prt", visitTypeAssembly), entryOf("X.PRT", visitTypeAssembly),
              entryOf("y.prt", visitTypeAssembly, "x.prt")});
    putCache("p3.prt", modelIsGeneric, "", {entryOf("i1.prt", visitTypeGeneric, "p3.prt")});
    putCache("i1.prt", modelIsInstanceAndGeneric, "p3.prt", {entryOf("x.prt", visitTypeGeneric, "i1.prt")});
    putCache("p4.prt", modelIsNormal, "", {entryOf("z.prt", visitTypeAssembly)});
    std::string out;
    Names found;
    out = stdoutOf([&] { found = references("x.prt", -1, "*.prt"); });
    EXPECT_EQ(found, (Names{"c:\\work\\p1.prt", "c:\\work\\p2.prt", "c:\\work\\p3.prt"}));
    // One way of use is reported for each candidate: p1 as generic although its entries name x.prt
    // too, p2 as reference although y.prt has x.prt as its generic.
    for (const char* line : {"add as generic <c:\\work\\p1.prt>", "add as reference <c:\\work\\p2.prt>",
                             "add as instance <c:\\work\\p3.prt>"}) {
        EXPECT_TRUE(has(out, line)) << line << "\n" << out;
    }
    EXPECT_EQ(out.find("add as reference <c:\\work\\p1.prt>"), std::string::npos) << out;
    // Equal first and last positions mean a single occurrence. The loop above has already shown
    // that the line is there, without which two failed searches would compare equal as well.
    EXPECT_EQ(out.rfind("add as reference <c:\\work\\p2.prt>"), out.find("add as reference <c:\\work\\p2.prt>"));

    // The paths are printed grouped by kind of use, references before instances, and p3 must not
    // turn up in the reference group.
    out = stdoutOf([] { printReferences("x.prt", {"c:\\work\\p2.prt", "c:\\work\\p3.prt"}); });
    size_t reference = out.find("    found <x.prt> as reference in <p2.prt>. path: <c:\\work\\>\n");
    size_t instance = out.find("    found <x.prt> as instance in <p3.prt>. path: <c:\\work\\>\n");
    EXPECT_NE(reference, std::string::npos) << out;
    EXPECT_NE(instance, std::string::npos) << out;
    EXPECT_LT(reference, instance) << out;
    EXPECT_EQ(out.find("as reference in <p3.prt>"), std::string::npos) << out;
}

TEST_F(RefsTest, TopModelsAreThoseNoFileUsesWithOrWithoutCachesOnDisk) {
    product();
    struct Lists {
        Names real;
        Names generic;
        Names other;
    };
    // Fresh lists for every call, so the second and third runs cannot pass on results left by the
    // first.
    auto topModels = [] {
        Lists lists;
        getTopModels(std::nullopt, &lists.real, &lists.generic, &lists.other);
        return lists;
    };
    Lists first = topModels();
    // sub.asm is missing from all three lists because top.asm uses it as a component. dep.asm, on
    // which top.asm merely depends, goes to the third list, and gen.asm to the generic ones even
    // though its instance M1 is used.
    EXPECT_EQ(first.real, (Names{"c:\\work\\lone.asm", "c:\\work\\top.asm"}));
    EXPECT_EQ(first.generic, (Names{"c:\\work\\gen.asm"}));
    EXPECT_EQ(first.other, (Names{"c:\\work\\dep.asm"}));
    EXPECT_EQ(messages("USER search for top-objects %0d of %1d. model: %2s"), 5);
    // The candidates' caches are read and brought up to date once, for all five files.
    EXPECT_EQ(messages("USER check %0d of %1d. model: %2s"), 5);
    EXPECT_EQ(messages("USER search references %0d of %1d. model: %2s"), 5);

    emptySession();
    int before = retrievals();
    // The same three lists must come out of the caches written by the first run, without one
    // retrieval.
    Lists again = topModels();
    EXPECT_EQ(retrievals(), before);
    EXPECT_EQ(again.real, first.real);
    EXPECT_EQ(again.generic, first.generic);
    EXPECT_EQ(again.other, first.other);

    // Parts now count as candidates too. a.prt is examined and rejected because sub.asm uses it,
    // so the real top models stay the same two.
    settings.TOP_MODEL_TYPE = "prt_and_asm";
    std::string out = stdoutOf([&] { again = topModels(); });
    EXPECT_EQ(again.real, (Names{"c:\\work\\lone.asm", "c:\\work\\top.asm"}));
    EXPECT_TRUE(has(out, "<c:\\work\\a.prt> is not a top model ...")) << out;
    EXPECT_TRUE(has(out, "<c:\\work\\gen.asm> is a generic top model ...")) << out;
}

TEST_F(RefsTest, TheCandidatesAreTheSearchPathsFilesThenTheWorkingFoldersEachOnce) {
    makeFolder("c:\\lib");
    put("c:\\lib\\l.prt", ModelBuilder("prt"));
    put("c:\\work\\w.prt", ModelBuilder("prt"));
    put("c:\\work\\w.asm", ModelBuilder("asm"));
    Names list;
    // The path holds blanks around a folder, an empty entry, a missing folder and the working
    // folder itself. None of these may end the search, and w.prt, reachable both by the path and
    // by the working folder, is listed once.
    std::string out = stdoutOf([&] { getModelsSearchPath(" c:\\lib\\ ;;c:\\missing\\;c:\\work\\", "*.prt", &list); });
    EXPECT_EQ(list, (Names{"c:\\lib\\l.prt", "c:\\work\\w.prt"}));
    // Whatever folders the search went through, the working folder must be the same afterwards.
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_TRUE(has(out, "get models in searchPath: <c:\\lib\\>")) << out;
    EXPECT_TRUE(has(out, "get models in workingDirectory: <c:\\work\\>")) << out;
    // Without a search path the working folder alone is read. The list is replaced rather than
    // extended, since l.prt is gone, and w.asm comes first although the filter names parts first.
    getModelsSearchPath(std::nullopt, "*.prt,*.asm", &list);
    EXPECT_EQ(list, (Names{"c:\\work\\w.asm", "c:\\work\\w.prt"}));
}

TEST_F(RefsTest, TheDrawingOfTheModelsOwnName) {
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    ModelBuilder drawing("drw");
    drawing.drawingModel("a.prt");
    put("c:\\work\\a.drw", drawing);
    std::vector<visitModelStruct> list;
    // Here the drawing is found by its file name, a.drw for a.prt, and its record carries a
    // handle. b.prt has no drawing of its own name, so the result is 0.
    EXPECT_EQ(findDrawing(open("c:\\work\\a.prt"), &list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "a.drw");
    EXPECT_EQ(list[0].visitType, visitTypeOther);
    EXPECT_NE(list[0].modelId, nullptr);
    put("c:\\work\\b.prt", ModelBuilder("prt"));
    EXPECT_EQ(findDrawing(open("c:\\work\\b.prt"), &list), 0);
}

TEST_F(RefsTest, DrawingsByReferenceRefreshAFolderOnlyWhenTheSearchesMoveToIt) {
    makeFolder("c:\\lib");
    struct Folder {
        const char* folder;
        const char* part;
        const char* sheet;
    };
    // Both folders get the same layout: one drawing of the folder's own part and one of b.prt. A
    // refresh thus checks two files, of which one matches.
    for (const Folder& f : {Folder{"c:\\work\\", "a.prt", "sheet.drw"}, Folder{"c:\\lib\\", "l.prt", "lsheet.drw"}}) {
        put(std::string(f.folder) + f.part, ModelBuilder("prt"));
        ModelBuilder sheet("drw");
        sheet.drawingModel(f.part);
        put(std::string(f.folder) + f.sheet, sheet);
        ModelBuilder other("drw");
        other.drawingModel("b.prt");
        put(std::string(f.folder) + "other.drw", other);
    }
    put("c:\\work\\b.prt", ModelBuilder("prt"));
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    ProMdl work = open("c:\\work\\a.prt");
    ProMdl lib = open("c:\\lib\\l.prt");
    const char* check = "USER check %0d of %1d. model: %2s";
    struct Step {
        ProMdl model;
        const char* folder;
        const char* sheet;
        int checks;  // the drawing files whose caches that search brought up to date
    };
    const Step steps[] = {{work, "c:\\work\\", "sheet.drw", 2},
                          {work, "c:\\work\\", "sheet.drw", 0},
                          {lib, "c:\\lib\\", "lsheet.drw", 2},
                          {work, "c:\\work\\", "sheet.drw", 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.folder);
        int before = messages(check);
        std::vector<visitModelStruct> list;
        // As in a walk, which visits each model inside its folder.
        ASSERT_EQ(setWorkingDirectory(step.folder), PRO_TK_NO_ERROR);
        EXPECT_EQ(findDrawing(step.model, &list), 1);
        EXPECT_EQ(messages(check) - before, step.checks);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, step.sheet);
        EXPECT_EQ(list[0].path, step.folder);
        EXPECT_EQ(list[0].visitType, visitTypeOther);
        // The record is built from the cache, so it names the drawing without a handle to it.
        EXPECT_EQ(list[0].modelId, nullptr);
    }

    // Without caches the drawings found are retrieved, and caches stay off.
    ASSERT_EQ(setWorkingDirectory("c:\\work\\"), PRO_TK_NO_ERROR);
    settings.USE_ALC_FILES = -1;
    std::vector<visitModelStruct> list;
    EXPECT_EQ(findDrawing(work, &list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NE(list[0].modelId, nullptr);
    EXPECT_EQ(settings.USE_ALC_FILES, -1);

    // A fixed search folder is brought up to date at the first search alone.
    settings.USE_ALC_FILES = 1;
    settings.DRAWING_SEARCH_DIRECTORY = "c:\\lib\\";
    int before = messages(check);
    EXPECT_EQ(findDrawing(lib, &list), 1);
    EXPECT_EQ(findDrawing(work, &list), 1);
    EXPECT_EQ(messages(check), before);
}

TEST_F(RefsTest, AWalkReadsEachFoldersDrawingsOnceAndExpandsThemFromTheirCaches) {
    ModelBuilder top("asm");
    top.component(11, "a.prt").component(12, "b.prt").component(13, "c.prt");
    put("c:\\work\\top.asm", top);
    for (const char* part : {"a.prt", "b.prt", "c.prt"}) {
        put(std::string("c:\\work\\") + part, ModelBuilder("prt"));
    }
    ModelBuilder ab("drw");
    ab.drawingModel("a.prt").drawingModel("b.prt");
    put("c:\\work\\ab.drw", ab);
    ModelBuilder c("drw");
    c.drawingModel("c.prt");
    put("c:\\work\\c.drw", c);
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;

    std::vector<visitModelStruct> list = walk("c:\\work\\top.asm");
    // The brackets hold the father's serial id and the record's own; r marks a model met before,
    // which is not expanded again. ab.drw, found under a.prt, brings in b.prt at serial 4 and has
    // it expanded there, so the component b.prt of top.asm at serial 6 is already the repeat.
    EXPECT_EQ(shapeOf(list),
              (Names{"top.asm [0][0]", "a.prt [0][1]", "ab.drw [1][2]", "a.prt [2][3] r", "b.prt [2][4]",
                     "ab.drw [4][5] r", "b.prt [0][6] r", "c.prt [0][7]", "c.drw [7][8]", "c.prt [8][9] r"}));
    // Four searches (top, a, b, c) over two drawings: each drawing checked and read once.
    EXPECT_EQ(messages("USER check %0d of %1d. model: %2s"), 2);
    EXPECT_EQ(messages("USER search references %0d of %1d. model: %2s"), 2);
    EXPECT_EQ(messages("USER analyze: %0s"), 5);

    // A second walk finds the same from the caches alone.
    emptySession();
    // Cleared together with the session, so that the second walk starts its drawing search afresh
    // instead of continuing the first one's.
    resetDrawingSearch();
    int before = retrievals();
    EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm", true)), shapeOf(list));
    EXPECT_EQ(retrievals(), before);
}

// A drawing made after the caches were written is found by the next walk, in either
// way of searching, and once the caches hold it the walk after that retrieves nothing.
TEST_F(RefsTest, AWalkFindsADrawingMadeAfterItsModelsCache) {
    struct Case {
        const char* name;
        int byReference;
        bool drawingFirst;    // top.drw is there at the first walk already
        const char* drawing;  // the file written after the first walk
        bool newer;           // newer than the caches (else as old as the other model files)
        Names shape;          // the second walk
        const char* line;
    };
    const std::vector<Case> cases = {
        {"by name, made after the cache",
         -1,
         false,
         "top.drw",
         false,
         {"top.asm [0][0]", "a.prt [0][1]", "top.drw [0][2]", "top.asm [2][3] r"},
         "drawing <c:\\work\\top.drw> is not in the alcFile -> check it ...\n"},
        {"by name, saved again after the cache",
         -1,
         true,
         "top.drw",
         true,
         {"top.asm [0][0]", "a.prt [0][1]", "top.drw [0][2]", "top.asm [2][3] r"},
         "drawing <c:\\work\\top.drw> is younger then the alcFile -> check it ...\n"},
        {"by reference",
         1,
         true,
         "detail.drw",
         false,
         {"top.asm [0][0]", "a.prt [0][1]", "detail.drw [0][2]", "top.asm [2][3] r", "top.drw [0][4]",
          "top.asm [4][5] r"},
         "drawing <c:\\work\\detail.drw> references the model but is not in the alcFile -> check it ...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearCaches();
        emptySession();
        removeTree("c:\\work");
        settings.SEARCH_DRAWINGS_BY_REFERENCE = c.byReference;
        put("c:\\work\\top.asm", ModelBuilder("asm").component(11, "a.prt"));
        put("c:\\work\\a.prt", ModelBuilder("prt"));
        if (c.drawingFirst) {
            put("c:\\work\\top.drw", ModelBuilder("drw").drawingModel("top.asm"));
        }
        resetDrawingSearch();
        walk("c:\\work\\top.asm");

        emptySession();
        resetDrawingSearch();
        std::string drawing = std::string("c:\\work\\") + c.drawing;
        if (c.newer) {
            // Saved now, after caches that were written a while ago.
            for (const char* model : {"c:\\work\\top.asm", "c:\\work\\a.prt", "c:\\work\\top.drw"}) {
                ASSERT_EQ(platform::setModificationTime(getAlcFileName(model), modelTime + 10), 0);
            }
            ModelBuilder("drw").drawingModel("top.asm").write(drawing);
        } else {
            put(drawing, ModelBuilder("drw").drawingModel("top.asm"));
        }
        EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm", true)), c.shape);
        EXPECT_TRUE(has(trace_, c.line)) << trace_;

        emptySession();
        resetDrawingSearch();
        int before = retrievals();
        EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm", true)), c.shape);
        EXPECT_EQ(retrievals(), before) << trace_;
    }
}

// A later walk of the same session in the same folder sees a drawing made since the
// first one: each walk brings the folder's drawings up to date once.
TEST_F(RefsTest, ALaterWalkOfTheSessionFindsADrawingMadeSince) {
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    put("c:\\work\\top.asm", ModelBuilder("asm").component(11, "a.prt"));
    put("c:\\work\\a.prt", ModelBuilder("prt"));
    put("c:\\work\\top.drw", ModelBuilder("drw").drawingModel("top.asm"));
    resetDrawingSearch();
    walk("c:\\work\\top.asm");

    put("c:\\work\\detail.drw", ModelBuilder("drw").drawingModel("top.asm"));
    Names shape = {"top.asm [0][0]",   "a.prt [0][1]",   "detail.drw [0][2]",
                   "top.asm [2][3] r", "top.drw [0][4]", "top.asm [4][5] r"};
    EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm", true)), shape);
    EXPECT_TRUE(has(trace_, "drawing <c:\\work\\detail.drw> references the model but is not in the alcFile")) << trace_;
}

// A drawing whose cache the walk reads and finds stale is read again once analysed:
// saved again to show the assembly too, it is found under the assembly, as a walk
// without caches finds it, whatever the letter case its file is stored in.
TEST_F(RefsTest, ADrawingSavedAgainIsSearchedAsItIsNow) {
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    for (const char* stored : {"plan.drw", "Plan.DRW"}) {
        SCOPED_TRACE(stored);
        clearCaches();
        emptySession();
        removeTree("c:\\work");
        settings.USE_ALC_FILES = 1;
        std::string drawing = std::string("c:\\work\\") + stored;
        put("c:\\work\\top.asm", ModelBuilder("asm").component(11, "a.prt"));
        put("c:\\work\\a.prt", ModelBuilder("prt"));
        put(drawing, ModelBuilder("drw").drawingModel("a.prt"));
        resetDrawingSearch();
        Names before = shapeOf(walk("c:\\work\\top.asm"));
        EXPECT_FALSE(has(trace_, "references the model but is not in the alcFile")) << trace_;

        emptySession();
        resetDrawingSearch();
        for (const char* model : {"c:\\work\\top.asm", "c:\\work\\a.prt", "c:\\work\\plan.drw"}) {
            ASSERT_EQ(platform::setModificationTime(getAlcFileName(model), modelTime + 10), 0);
        }
        ModelBuilder("drw").drawingModel("top.asm").drawingModel("a.prt").write(drawing);
        Names cached = shapeOf(walk("c:\\work\\top.asm", true));
        EXPECT_TRUE(has(trace_, "references the model but is not in the alcFile")) << trace_;
        EXPECT_NE(cached, before);

        emptySession();
        resetDrawingSearch();
        settings.USE_ALC_FILES = -1;
        EXPECT_EQ(cached, shapeOf(walk("c:\\work\\top.asm")));
    }
}

// The walk looks for a model's drawings from the model's folder, wherever the walk
// started: a drawing of the starting folder that shows a library part leaves the
// part's cache as valid as the visit that wrote it.
TEST_F(RefsTest, TheDrawingCheckSearchesWhereTheVisitSearched) {
    ProName option;
    ProPath value;
    ProStringToWstringN(option, "search_path", PRO_NAME_SIZE);
    ProStringToWstringN(value, "c:\\lib", PRO_PATH_SIZE);
    ASSERT_EQ(ProConfigoptSet(option, value), 0);
    put("c:\\lib\\l.prt", ModelBuilder("prt"));
    put("c:\\work\\top.asm", ModelBuilder("asm").component(11, "l.prt"));
    put("c:\\work\\plan.drw", ModelBuilder("drw").drawingModel("top.asm").drawingModel("l.prt"));
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    ASSERT_EQ(setWorkingDirectory("c:\\work\\"), PRO_TK_NO_ERROR);
    Names shape = {"top.asm [0][0]", "l.prt [0][1]", "plan.drw [0][2]", "top.asm [2][3] r", "l.prt [2][4] r"};
    EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm")), shape);

    emptySession();
    resetDrawingSearch();
    int before = retrievals();
    EXPECT_EQ(shapeOf(walk("c:\\work\\top.asm", true)), shape);
    EXPECT_EQ(retrievals(), before) << trace_;
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

TEST_F(RefsTest, InstancesWithACacheAreErasedAgainAfterTheirRetrieval) {
    ModelBuilder screw("prt");
    screw.columns({}).instance("M6").instance("M8").instance("M10").instance("M12");
    screw.row("M10").broken = true;
    screw.nestedColumns("M12", {}).nestedInstance("M12", "M12_LONG");
    put("c:\\work\\screw.prt", screw);
    ProMdl generic = open("c:\\work\\screw.prt");
    ProMdl m6 = open("m6.prt");
    for (const char* name : {"m6.prt", "m8.prt", "m12.prt"}) {
        alcFileInfo header;
        header.name = name;
        header.path = "c:\\work\\";
        writeAlcFile(header, {});
    }
    struct Case {
        int caches;
        bool m8InSession;
    };
    for (const Case& c : {Case{1, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.caches);
        settings.USE_ALC_FILES = c.caches;
        std::vector<visitModelStruct> list;
        std::string out = stdoutOf([&] { visitGeneric(generic, &list, 1); });
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[0].modelId, m6);
        EXPECT_EQ(list[1].name, "m8.prt");
        EXPECT_EQ(list[1].path, "c:\\work\\");
        EXPECT_EQ(list[1].modelIs, modelIsInstance);
        EXPECT_EQ(list[1].genericModelId, generic);
        EXPECT_EQ(list[1].modelId != nullptr, c.m8InSession);
        EXPECT_EQ(standin::findModel("m8.prt") != nullptr, c.m8InSession);
        EXPECT_EQ(has(out, "---> erased instance from session"), !c.m8InSession) << out;
        EXPECT_EQ(list[2].name, "M10");
        EXPECT_EQ(list[2].retrieveError, 1);
        // An instance with a table of its own stays.
        EXPECT_EQ(list[3].modelIs, modelIsInstanceAndGeneric);
        EXPECT_NE(list[3].modelId, nullptr);
        ASSERT_EQ(standin::eraseModel(standin::findModel("m12.prt")), PRO_TK_NO_ERROR);
    }

    // A look for the instance in session that failed may have missed the user's model:
    // it is retrieved (the host gives the one in session) and left there.
    settings.USE_ALC_FILES = 1;
    ProMdl m8 = open("m8.prt");
    standin::injectFailure("ProFaminstanceMdlGet", PRO_TK_GENERAL_ERROR, 1, 1);
    std::vector<visitModelStruct> list;
    std::string out = stdoutOf([&] { visitGeneric(generic, &list, 1); });
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].modelId, m8);
    EXPECT_EQ(standin::findModel("m8.prt"), m8);
    EXPECT_FALSE(has(out, "---> erased instance from session")) << out;
    EXPECT_TRUE(has(out, "ProFaminstanceMdlGet")) << out;
}

}  // namespace
