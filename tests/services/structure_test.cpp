// Structure records and record lists: copies, membership by name, merges, filters,
// the father look-up and the list printers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ProFeature.h"
#include "ProMdl.h"
#include "modelFile.h"
#include "modelSession.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "support/fixture.h"
#include "trace.h"

namespace {

// Runs on the host fixture with the service settings at their defaults, so a test sets just the
// one it is about, such as TRACE_DEBUG_ON. Most tests here need no models: they build records by
// hand and compare names, handles and the printed trace.
class StructureTest : public HostFixture {
  protected:
    void SetUp() override {
        // The override replaces the base set-up, so it has to be called here, and before the
        // settings are touched.
        HostFixture::SetUp();
        useServiceDefaults(false);
    }
};

// Handles the tests only compare, never hand to the host.
ProMdl fakeHandle(uintptr_t value) {
    // Equal numbers give equal handles, which is all that the comparisons of the lists look at.
    return reinterpret_cast<ProMdl>(value);
}

// Fields that are not named keep the struct's own defaults, for example retrieveError -1 and
// visitType 0, as the printer test shows. The tree ids stay -1 unless a test lays out a tree.
visitModelStruct record(const std::string& name, int serial = -1, int master = -1) {
    visitModelStruct rec = {};
    rec.name = name;
    rec.treeSerialId = serial;
    rec.treeMasterId = master;
    return rec;
}

// Keeps order and repeats, so a comparison with its result checks both as well as the names.
std::vector<std::string> namesOf(const std::vector<visitModelStruct>& list) {
    std::vector<std::string> names;
    for (const visitModelStruct& rec : list) {
        names.push_back(rec.name);
    }
    return names;
}

using Names = std::vector<std::string>;

// ---- Records and lists -----------------------------------------------------------------------

TEST_F(StructureTest, ANewRecordHasTheDefaultsOfAnUnvisitedModel) {
    // The record is filled with other values first; otherwise a reset that did nothing could pass
    // for several of the fields.
    visitModelStruct rec = record("a.prt", 4, 2);
    rec.modelId = fakeHandle(3);
    rec.retrieveError = 1;
    initVisitModelStruct(&rec);
    EXPECT_EQ(rec.modelId, nullptr);
    EXPECT_EQ(rec.name, "");
    EXPECT_EQ(rec.path, "");
    EXPECT_EQ(rec.featureId, 0);
    EXPECT_EQ(rec.featureOwner, nullptr);
    EXPECT_EQ(rec.featureIsHidden, -1);
    EXPECT_EQ(rec.retrieveError, -1);
    // The ids must be -1 and not 0, because 0 is a valid serial id, that of the root in a tree.
    EXPECT_EQ(rec.treeMasterId, -1);
    EXPECT_EQ(rec.treeSerialId, -1);
    EXPECT_EQ(rec.visitedBefore, -1);
    EXPECT_EQ(rec.treePrinted, -1);
}

TEST_F(StructureTest, AppendedRecordsAreCopiesAndAListCanBeAddedToItself) {
    std::vector<visitModelStruct> one;
    std::vector<visitModelStruct> two;
    visitModelStruct rec = record("bolt.prt");
    rec.path = "c:\\w\\";
    addSingleToModelStructList(&one, rec);
    addSingleToModelStructList(&two, rec);
    // A null list is accepted and the call does nothing.
    addSingleToModelStructList(nullptr, rec);
    // Emptying one list must leave the record in the other intact, path included.
    one.clear();
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].path + two[0].name, "c:\\w\\bolt.prt");

    addSingleToModelStructList(&two, record("nut.prt"));
    // Source and target are the same vector, which grows while it is being read. Exactly the two
    // records present at the start may be appended, giving four; reading on through the growing
    // list would not end, and a reallocation would leave references into it dangling.
    addToModelStructList(&two, two);
    EXPECT_EQ(namesOf(two), (Names{"bolt.prt", "nut.prt", "bolt.prt", "nut.prt"}));
    addToModelStructList(nullptr, two);
}

TEST_F(StructureTest, MembershipIsByNameWithoutCaseAndWarnsOfAnotherHandle) {
    std::vector<visitModelStruct> list = {record("ABC.PRT"), record("x.asm")};
    list[0].modelId = fakeHandle(7);
    visitModelStruct asked = record("abc.prt");
    asked.modelId = fakeHandle(7);
    // Name and handle both agree, so the answer is 1 and nothing is printed.
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(isInModelStructList(list, asked), 1); }), "");

    asked.modelId = fakeHandle(8);
    // The name alone decides: another handle still gives 1 and merely adds the warning, which
    // shows the name as the list spells it. Absence is answered with -1, not 0.
    EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(isInModelStructList(list, asked), 1); }),
              "  ??? found model with the same name but different modelId: <ABC.PRT>\n");
    // The type is part of the name; folders do not count.
    EXPECT_EQ(isInModelStructList(list, record("abc.asm")), -1);
    visitModelStruct elsewhere = record("x.asm");
    elsewhere.path = "c:\\other\\";
    EXPECT_EQ(isInModelStructList(list, elsewhere), 1);
}

TEST_F(StructureTest, AnIndexBesideTheListAnswersAsTheList) {
    // The second "abc.prt" must not hide the handle of the first.
    std::vector<visitModelStruct> list = {record("ABC.PRT"), record("x.asm"), record("abc.prt")};
    list[0].modelId = fakeHandle(7);
    list[2].modelId = fakeHandle(9);
    modelStructIndex index;
    for (const visitModelStruct& entry : list) {
        addToModelStructIndex(&index, entry);
    }
    addToModelStructIndex(nullptr, list[0]);
    // The cases are: the handle of the first entry, the handle of the later repeat, a match in
    // other case, a name with another type, and an empty name. For each one the index must give
    // the same answer and the same trace as the list.
    std::vector<visitModelStruct> asked = {record("abc.prt"), record("abc.prt"), record("X.ASM"), record("abc.asm"),
                                           record("")};
    asked[0].modelId = fakeHandle(7);
    asked[1].modelId = fakeHandle(9);
    for (const visitModelStruct& one : asked) {
        SCOPED_TRACE(one.name);
        int fromList = 0;
        int fromIndex = 0;
        std::string listTrace = stdoutOf([&] { fromList = isInModelStructList(list, one); });
        std::string indexTrace = stdoutOf([&] { fromIndex = isInModelStructIndex(index, one); });
        EXPECT_EQ(fromIndex, fromList);
        EXPECT_EQ(indexTrace, listTrace);
    }
    // Handle 9 does belong to the third entry, yet the warning appears, because the comparison is
    // with the first entry of that name, which has handle 7.
    EXPECT_EQ(stdoutOf([&] { isInModelStructIndex(index, asked[1]); }),
              "  ??? found model with the same name but different modelId: <ABC.PRT>\n");
}

TEST_F(StructureTest, AMergeKeepsTheBaseListAndAddsEachNewNameOnce) {
    // The repeated a.prt belongs to the base and must survive the merge; only names coming from
    // the second list are tested for membership.
    std::vector<visitModelStruct> base = {record("a.prt"), record("b.prt"), record("a.prt")};
    // B.PRT is known from the base by its name in other case. The second c.prt is turned away
    // because the first one was added a step earlier, so the test has to run against the growing
    // result.
    std::vector<visitModelStruct> declared = {record("B.PRT"), record("c.prt"), record("c.prt"), record("d.prt")};
    std::vector<visitModelStruct> merged;
    std::string out = stdoutOf([&] { EXPECT_EQ(checkDeclaredList(base, declared, &merged), PRO_TK_NO_ERROR); });
    // Three base records and two new ones make the 5 that the trace reports at the end.
    EXPECT_EQ(namesOf(merged), (Names{"a.prt", "b.prt", "a.prt", "c.prt", "d.prt"}));
    EXPECT_EQ(out,
              "  checkDeclaredList () -> in\n"
              "  check <B.PRT>\n"
              "  => was in the list before\n"
              "  check <c.prt>\n"
              "  => add it to the list\n"
              "  check <c.prt>\n"
              "  => was in the list before\n"
              "  check <d.prt>\n"
              "  => add it to the list\n"
              "  checkDeclaredList () -> out: 5\n");

    // Merging into the base list itself, as the visitors chain their merges.
    std::vector<visitModelStruct> dependencies = {record("e.prt"), record("a.prt")};
    // Input and output are the same list here. The merge must not clear its output before it has
    // read the base, or the five records would be lost; e.prt is then appended and a.prt is not.
    stdoutOf([&] { checkDependenciesList(merged, dependencies, &merged); });
    EXPECT_EQ(namesOf(merged), (Names{"a.prt", "b.prt", "a.prt", "c.prt", "d.prt", "e.prt"}));
}

// ---- Filters -------------------------------------------------------------------------------------

TEST_F(StructureTest, DrawingsAreFilteredOutByTheirType) {
    // The type has to be recognised in capitals and in front of a version number, as in w.drw.3. A
    // name without a dot has no type and stays in the list.
    std::vector<visitModelStruct> list = {record("x.prt"), record("y.DRW"), record("z.asm"), record("w.drw.3"),
                                          record("nodot")};
    stdoutOf([&] { EXPECT_EQ(filterDrawingsFromVisitModelList(&list), PRO_TK_NO_ERROR); });
    EXPECT_EQ(namesOf(list), (Names{"x.prt", "z.asm", "nodot"}));
}

TEST_F(StructureTest, ModelFilesHandlesAndFailuresAreListedOnce) {
    // The first two records are one file spelled in two ways, with the same handle but different
    // retrieval results, so each filter below shows what it counts as a repeat.
    std::vector<visitModelStruct> list = {record("a.prt"), record("A.PRT"), record("b.prt"), record("c.prt")};
    list[0].path = "c:\\w\\";
    list[1].path = "C:\\W\\";
    list[2].path = "c:\\w\\";
    list[3].path = "c:\\w\\";
    list[0].modelId = fakeHandle(1);
    list[1].modelId = fakeHandle(1);
    list[2].modelId = fakeHandle(2);
    list[1].retrieveError = 1;
    list[2].retrieveError = 1;
    list[3].retrieveError = 1;
    list[0].retrieveError = -1;

    std::vector<std::string> files;
    // Folder and name together are compared without case, and the first spelling is the one kept.
    filterModelNameFromModelStruct(list, &files);
    EXPECT_EQ(files, (Names{"c:\\w\\a.prt", "c:\\w\\b.prt", "c:\\w\\c.prt"}));
    std::vector<ProMdl> models;
    // Repeats are found by handle here, and c.prt drops out since it has none.
    filterModelListFromModelStruct(list, &models);
    EXPECT_EQ(models, (std::vector<ProMdl>{fakeHandle(1), fakeHandle(2)}));
    // The flag of each record counts, not that of the file: a.prt was retrieved and is skipped,
    // while its second record A.PRT failed and is listed, by name without folder.
    std::vector<std::string> failed;
    filterFailedModelFromModelStruct(list, &failed);
    EXPECT_EQ(failed, (Names{"A.PRT", "b.prt", "c.prt"}));
}

TEST_F(StructureTest, APathTooLongForTheHostFieldIsLeftOutNotCut) {
    // Cut to 259 characters both would be the same entry.
    std::string folder = "c:\\" + std::string(250, 'f') + "\\";
    std::vector<visitModelStruct> list = {record("abcdefgh.prt"), record("abcdefgh.asm")};
    list[0].path = folder;
    list[1].path = folder;
    // The old entry shows that the result is emptied even when no path can be entered.
    std::vector<std::string> files = {"unchanged"};
    std::string out = stdoutOf([&] { filterModelNameFromModelStruct(list, &files); });
    EXPECT_TRUE(files.empty());
    EXPECT_NE(out.find("*** filterModelNameFromModelStruct: path list entry <" + folder +
                       "abcdefgh.prt> is longer than 259 characters"),
              std::string::npos)
        << out;
}

TEST_F(StructureTest, OnlyComponentsOfTheModelMakeTheFeatureList) {
    ProMdl assembly = fakeHandle(5);
    visitModelStruct component = record("bolt.prt");
    component.featureType = PRO_FEATURE;
    component.featureId = 11;
    component.featureOwner = assembly;
    // Read back from a cache file: the cached model is the owner, the feature id 0.
    visitModelStruct cachedDrawing = record("top.drw");
    cachedDrawing.featureOwner = assembly;
    visitModelStruct otherOwner = component;
    otherOwner.featureId = 12;
    otherOwner.featureOwner = fakeHandle(6);
    // Three reasons meet in this list: component belongs to the assembly, cachedDrawing has the
    // right owner but is not a component feature, and otherOwner is a feature of another assembly.
    std::vector<visitModelStruct> list = {component, cachedDrawing, otherOwner, component};

    std::vector<ProModelitem> features;
    filterFeatureListForModelIdFromModelStruct(assembly, list, &features);
    // The component stands in the list twice and yields two items; this filter does not remove
    // repeats, unlike those for files and handles.
    ASSERT_EQ(features.size(), 2u);
    for (const ProModelitem& item : features) {
        EXPECT_EQ(item.type, PRO_FEATURE);
        EXPECT_EQ(item.id, 11);
        EXPECT_EQ(item.owner, assembly);
    }
    // An empty input must clear the result of the call before.
    filterFeatureListForModelIdFromModelStruct(assembly, {}, &features);
    EXPECT_TRUE(features.empty());
}

TEST_F(StructureTest, InstancesWithoutAModelInSessionAreSkipped) {
    visitModelStruct instance = record("m6.prt");
    // 1 marks a plain instance and 3 an instance that is a generic as well; both kinds are
    // candidates and both are skipped for want of a handle.
    instance.modelIs = 1;
    visitModelStruct nested = record("m8.prt");
    nested.modelIs = 3;
    std::vector<visitModelStruct> instances = {record("unchanged")};
    stdoutOf([&] { filterInstancesOfGenericFromModelList(fakeHandle(9), {instance, nested}, &instances); });
    EXPECT_TRUE(instances.empty());
    // The missing handle has to be noticed before the host is asked for the generic, so not a
    // single call may be counted.
    EXPECT_EQ(standin::callCount("ProFaminstanceGenericGet"), 0);
}

// A tree: top.asm holds sub.asm and bolt.prt; sub.asm holds bolt.prt; a second
// occurrence of SUB.ASM (not expanded again) holds bolt.prt once more.
std::vector<visitModelStruct> fatherTree() {
    // The numbers are the record's serial id and that of its father. The root names itself with 0
    // and 0, and lost.prt points to 9, which no record has.
    return {record("top.asm", 0, 0), record("sub.asm", 1, 0),  record("bolt.prt", 2, 1), record("bolt.prt", 3, 0),
            record("SUB.ASM", 4, 0), record("bolt.prt", 5, 4), record("lost.prt", 6, 9)};
}

TEST_F(StructureTest, FathersAreListedOnceAndTheRootIsItsOwnFather) {
    std::vector<visitModelStruct> tree = fatherTree();
    std::vector<std::string> fathers;
    // Every occurrence is looked up: serial 2 leads to sub.asm, 3 to top.asm, and 5 to SUB.ASM,
    // which is the same name as the first in other case. Two fathers remain, in the order they
    // were met.
    getFatherListFromVisitModelStructForModelName("BOLT.PRT", tree, &fathers);
    EXPECT_EQ(fathers, (Names{"sub.asm", "top.asm"}));
    getFatherListFromVisitModelStructForModelName("top.asm", tree, &fathers);
    EXPECT_EQ(fathers, (Names{"top.asm"}));
    // A father id without a record adds nothing, and the list left from the call before is
    // emptied.
    getFatherListFromVisitModelStructForModelName("lost.prt", tree, &fathers);
    EXPECT_TRUE(fathers.empty());
    // Both occurrences of sub.asm have the root as father, so top.asm is entered once.
    getFatherListForWideModelName(L"sub.asm", tree, &fathers);
    EXPECT_EQ(fathers, (Names{"top.asm"}));

    EXPECT_EQ(getNameOfMasterId(tree, 4), "SUB.ASM");
    // An unknown id gives no value at all, which a caller can tell from an empty name.
    EXPECT_EQ(getNameOfMasterId(tree, 9), std::nullopt);
}

TEST_F(StructureTest, TheFatherSearchIsTracedInDebug) {
    // The steps of the search are traced under this setting. The unknown father 9 then shows as an
    // empty name between the brackets.
    settings.TRACE_DEBUG_ON = 1;
    std::vector<visitModelStruct> tree = fatherTree();
    std::vector<std::string> fathers;
    std::string out = stdoutOf([&] { getFatherListFromVisitModelStructForModelName("lost.prt", tree, &fathers); });
    EXPECT_EQ(out,
              "  search for model <lost.prt> in modelStruct\n"
              "  found model <lost.prt> in modelStruct with treeSerialId <6>\n"
              "  try to get the name of the master with treeMasterId <9>\n"
              "  name of treeMasterId <9>: <>\n");
}

// ---- Other lists ------------------------------------------------------------------------------------

TEST_F(StructureTest, PathAndModelListTests) {
    Names paths = {"c:\\w\\a.prt", "c:\\w\\b.asm"};
    // The whole path is compared without case; the same name with another type is a different
    // path, and as for records the answer is 1 or -1.
    EXPECT_EQ(isInPathList(paths, "C:\\W\\A.PRT"), 1);
    EXPECT_EQ(isInPathList(paths, "c:\\w\\a.asm"), -1);
    EXPECT_EQ(isInPathList({}, "a.prt"), -1);

    std::vector<ProMdl> models;
    addToModelList(&models, fakeHandle(1));
    addToModelList(&models, fakeHandle(2));
    // A handle already in the list is not entered again, unlike addSingleToModelStructList(),
    // which appends whatever it is given. A null list is ignored.
    addToModelList(&models, fakeHandle(1));
    addToModelList(nullptr, fakeHandle(3));
    EXPECT_EQ(models, (std::vector<ProMdl>{fakeHandle(1), fakeHandle(2)}));
    EXPECT_EQ(isInModelList(models, fakeHandle(2)), 1);
    EXPECT_EQ(isInModelList(models, fakeHandle(3)), -1);
}

// ---- Printers ------------------------------------------------------------------------------------------

TEST_F(StructureTest, PrintersIndentTheirHeaderOneStepAndTheirEntriesTwo) {
    std::vector<visitModelStruct> list = {record("top.asm"), record("bolt.prt")};
    // The printer writes the plain numbers of these values, so the expected text has 1 for this
    // visit type and 5 for the suppressed status.
    list[1].visitType = visitTypeAssembly;
    list[1].featureStatus = PRO_FEAT_SUPPRESSED;
    list[1].retrieveError = 1;
    EXPECT_EQ(stdoutOf([&] { printModelStructList(list); }),
              "    2 models\n"
              "      name: <top.asm>, visitType: <0>, featureStatus: <0>, error?: <-1>\n"
              "      name: <bolt.prt>, visitType: <1>, featureStatus: <5>, error?: <1>\n");
    // Entries are numbered from 1 below a header with their count.
    EXPECT_EQ(stdoutOf([] {
                  printProPathList({"c:\\w\\a.prt", "c:\\w\\b.asm"});
              }),
              "    2 models:\n"
              "      1. <c:\\w\\a.prt>\n"
              "      2. <c:\\w\\b.asm>\n");
    // An empty list still gets its header, with 0.
    EXPECT_EQ(stdoutOf([] { printFullModelNameList({}); }), "    0 models:\n");
    // This printer differs from the others: it has no header, numbers from 0 and stays at the
    // current indentation.
    EXPECT_EQ(stdoutOf([] {
                  printCharProPathList({"a.prt", "b.prt"});
              }),
              "  0: <a.prt>\n"
              "  1: <b.prt>\n");
    // The printers widen the shared indentation while they run and must set it back, or each later
    // trace line would move to the right.
    EXPECT_EQ(traceIndentWidth, 2);
}

TEST_F(StructureTest, FailedModelsArePrintedWithTheModelsTheyAreReferencedIn) {
    std::vector<visitModelStruct> tree = fatherTree();
    EXPECT_EQ(stdoutOf([&] {
                  // The fathers come from the tree by the same look-up as above, hence sub.asm
                  // before top.asm and no second SUB.ASM. For lost.prt the heading is printed with
                  // nothing under it.
                  printFailedModelList({"bolt.prt", "lost.prt"}, tree);
              }),
              "    2 models:\n"
              "      1. <bolt.prt>\n"
              "        referenced in:\n"
              "          <sub.asm>\n"
              "          <top.asm>\n"
              "      2. <lost.prt>\n"
              "        referenced in:\n");
    EXPECT_EQ(traceIndentWidth, 2);
}

TEST_F(StructureTest, TheCheckListShowsEachFilesVersionAndItsMetadataFiles) {
    // The file carries its version as a suffix while the list names it without one, so the printer
    // has to find the 4 on disk.
    writeFile("c:\\work\\a.prt.4", "");
    writeFile("c:\\work\\_dravenul_\\a.prt.xml", "");
    // With this setting on, the metadata files are listed too. The one written above shows as 0,
    // and the cadinfo file, which does not exist, as -1.
    settings.PRINT_XML_INFO = 1;
    std::string out = stdoutOf([] { printCheckModelsPathList({"c:\\work\\a.prt"}); });
    EXPECT_TRUE(containsBlock(out,
                              "    1 models:\n"
                              "      1. <c:\\work\\a.prt>\n"))
        << out;
    EXPECT_TRUE(containsBlock(out,
                              "        -> version:     <4>\n"
                              "        -> xml:         <0>\n"
                              "        -> cadinfo.xml: <-1>\n"))
        << out;
}

// ---- With models in session -----------------------------------------------------------------------

class StructureSessionTest : public StructureTest {
  protected:
    // Adds model files on disk to the plain set-up. Nothing is opened here; a test retrieves what
    // it needs and so decides what is in session.
    void SetUp() override {
        StructureTest::SetUp();
        standin::ModelFile part;
        part.type = "prt";
        writeFile("c:\\work\\bolt.prt", standin::writeModelText(part));
        writeFile("c:\\work\\nut.prt", standin::writeModelText(part));
        // Two generics: screw.prt with the instances M6 and M8, washer.prt with W1.
        standin::ModelFile screw = part;
        // The table has to be created before its rows can be reached through the arrow. The copy
        // of part has none, which is what makes bolt.prt and nut.prt plain parts.
        screw.familyTable = standin::FamilyTable{};
        screw.familyTable->rows.resize(2);
        screw.familyTable->rows[0].name = "M6";
        screw.familyTable->rows[1].name = "M8";
        writeFile("c:\\work\\screw.prt", standin::writeModelText(screw));
        standin::ModelFile washer = part;
        washer.familyTable = standin::FamilyTable{};
        washer.familyTable->rows.resize(1);
        washer.familyTable->rows[0].name = "W1";
        writeFile("c:\\work\\washer.prt", standin::writeModelText(washer));
    }

    ProMdl retrieve(const wchar_t* name) {
        ProMdl model = nullptr;
        // A failure is recorded but does not stop the test, and the null handle is returned. A
        // test that goes on to use an instance therefore asserts the handle itself.
        EXPECT_EQ(ProMdlRetrieve(name, PRO_PART, &model), PRO_TK_NO_ERROR) << standin::narrowText(name);
        return model;
    }

    visitModelStruct modelRecord(ProMdl model, const std::string& name, int modelIs) {
        visitModelStruct rec = record(name);
        rec.modelId = model;
        rec.modelIs = modelIs;
        return rec;
    }
};

TEST_F(StructureSessionTest, InstancesAreSelectedByTheirTopLevelGeneric) {
    ProMdl screw = retrieve(L"screw");
    // An instance is asked for together with its generic in angle brackets.
    ProMdl m6 = retrieve(L"M6<SCREW>");
    ProMdl w1 = retrieve(L"W1<WASHER>");
    ASSERT_NE(m6, nullptr);
    ASSERT_NE(w1, nullptr);
    // Only one of the five records qualifies: screw.prt is the generic itself, w1 belongs to
    // washer.prt, m8 has no handle, and M6.PRT repeats an instance already taken.
    std::vector<visitModelStruct> list = {modelRecord(screw, "screw.prt", 2), modelRecord(m6, "m6.prt", 1),
                                          modelRecord(w1, "w1.prt", 1), modelRecord(nullptr, "m8.prt", 1),
                                          modelRecord(m6, "M6.PRT", 1)};
    std::vector<visitModelStruct> instances;
    stdoutOf([&] { filterInstancesOfGenericFromModelList(screw, list, &instances); });
    EXPECT_EQ(namesOf(instances), (Names{"m6.prt"}));
    EXPECT_EQ(instances[0].modelId, m6);
}

TEST_F(StructureSessionTest, ModifiedModelsAreListedByNameAndAFailedQueryIsReported) {
    ProMdl bolt = retrieve(L"bolt");
    ProMdl nut = retrieve(L"nut");
    ASSERT_EQ(standin::markModified(bolt), PRO_TK_NO_ERROR);
    std::vector<std::string> modified;
    // nut is unmodified and left out, bolt is given twice and named once. The null handle makes
    // the host query fail, which is reported in a line of its own and adds no name to the result.
    std::string out = stdoutOf([&] { filterModifiedModelFromModelList({bolt, nut, nullptr, bolt}, &modified); });
    EXPECT_EQ(modified, (Names{"bolt.prt"}));
    EXPECT_EQ(out, "  *** filterModifiedModelFromModelList() -> ProMdlModificationVerify() : -2 = PRO_TK_BAD_INPUTS\n");
}

TEST_F(StructureSessionTest, TheModelListPrintsEachModelFileOneStepBelowItsHeader) {
    ProMdl bolt = retrieve(L"bolt");
    ProMdl nut = retrieve(L"nut");
    EXPECT_EQ(stdoutOf([&] {
                  // Only handles are passed in, so the folder and name of each line have to come
                  // from the host.
                  printModelList({bolt, nut});
              }),
              "    2 models\n"
              "      <c:\\work\\bolt.prt>\n"
              "      <c:\\work\\nut.prt>\n");
}

}  // namespace
