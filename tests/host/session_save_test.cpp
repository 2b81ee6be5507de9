// Saving: the next version in the model's own folder, the family-table index file of
// a generic's folder, and the database-failure event of a save that cannot write.
#include <cstdio>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProNotify.h"
#include "modelSession.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Shared log of the three handlers below, in the order the host calls them. SetUp empties it, and
// tests clear it again right before the call they check, so retrieval leaves nothing in it.
std::vector<std::string> events;

std::string recordText(const ProModelNotifyData* record) {
    return standin::narrowText(record->name) + "." + standin::narrowText(record->type);
}

// The leading number sets the kinds of event apart in the log: 2 for the post-save handler, 3 for
// the post-save-all handler and 20 for the database failure.
ProError onSaved(ProModelNotifyData* record) {
    events.push_back("2 " + recordText(record));
    return 0;
}

ProError onAllSaved(ProModelNotifyData* record) {
    events.push_back("3 " + recordText(record));
    return 0;
}

// Joins device, path, name, type and version. No separator is added between path and name, so the
// path has to end in a backslash: "c", "\work\", "BOLT", "PRT" and 2 give c:\work\BOLT.PRT.2. A
// null record becomes "-".
std::string dataText(const ProMdldata* data) {
    if (data == nullptr) {
        return "-";
    }
    return standin::narrowText(data->device) + ":" + standin::narrowText(data->path) + standin::narrowText(data->name) +
           "." + standin::narrowText(data->type) + "." + std::to_string(data->version);
}

ProError onDbmsFailure(const char* operation, ProMdldata* model1, ProMdldata* model2, ProError code) {
    events.push_back("20 " + std::string(operation) + " " + dataText(model1) + " " + dataText(model2) + " " +
                     std::to_string(code));
    return 0;
}

// The cast drops the signature, so the compiler cannot tell whether a handler fits its notify
// type. The two must be matched by hand in SetUp.
template <typename F>
ProFunction asHandler(F function) {
    return reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(function));
}

// One line of an index file as the host writes it.
std::string idxLine(const std::string& instance, const std::string& generic) {
    // Both names are padded to 36 columns, so M6 is followed by 34 spaces. Names may have at most
    // 36 characters, because the subtraction is unsigned and would wrap around.
    std::string line =
        "2   " + instance + std::string(36 - instance.size(), ' ') + generic + std::string(36 - generic.size(), ' ');
    return line + "\n";
}

// Registers the three recording handlers for each test and offers helpers that read a model's
// state back through the toolkit calls.
class SessionSave : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        events.clear();
        // A failed registration is fatal here, so the test body is not run with a handler absent.
        ASSERT_EQ(ProNotificationSet(PRO_MDL_SAVE_POST, asHandler(onSaved)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_MDL_SAVE_POST_ALL, asHandler(onAllSaved)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_MDL_DBMS_FAILURE, asHandler(onDbmsFailure)), 0);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the test goes on with whatever the call left in the pointer. The widening goes
    // character by character, which suits plain ASCII names only.
    ProMdl retrieved(const std::string& name, int type) {
        std::wstring wide(name.begin(), name.end());
        ProMdl model = nullptr;
        EXPECT_EQ(ProMdlRetrieve(wide.c_str(), type, &model), 0) << name;
        return model;
    }

    static int versionOf(ProMdl model) {
        ProMdldata data = {};
        EXPECT_EQ(ProMdlDataGet(model, &data), 0);
        return data.version;
    }

    static bool modified(ProMdl model) {
        ProBoolean flag = PRO_B_FALSE;
        EXPECT_EQ(ProMdlModificationVerify(model, &flag), 0);
        return flag == PRO_B_TRUE;
    }

    // screw.prt.4 in c:\lib\screws: M6, M8 (the generic of M8S), M10.
    static void screwFamily() {
        // M8S is added last but belongs under M8; the index test expects it right after M8 and
        // before M10.
        ModelBuilder("prt")
            .parameter("D", ModelBuilder::number(5.0))
            .columns({"D"})
            .instance("M6", {{"D", ModelBuilder::number(6.0)}})
            .instance("M8")
            .instance("M10")
            .nestedInstance("M8", "M8S")
            .write("c:\\lib\\screws\\screw.prt.4");
    }
};

// The new number is one above the highest version in the folder at the time of the save: an
// unnumbered file gives 1, version 3 gives 4, and version 2 with a later 5 gives 6.
TEST_F(SessionSave, WritesTheNextVersionIntoTheModelsOwnFolder) {
    // Lets b be found in c:\lib while the working directory stays c:\work.
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib"), 0);
    struct Case {
        const char* name;
        std::vector<std::string> files;  // the first is the one retrieved
        const char* later;               // a version that appears after the retrieval, or ""
        const char* saved;
        int version;
    };
    const std::vector<Case> cases = {
        {"a", {"c:\\work\\a.prt"}, "", "c:\\work\\a.prt.1", 1},
        {"b", {"c:\\lib\\b.prt.3"}, "", "c:\\lib\\b.prt.4", 4},
        {"c", {"c:\\work\\c.prt.2"}, "c:\\work\\c.prt.5", "c:\\work\\c.prt.6", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : c.files) {
            ModelBuilder("prt").parameter("L", ModelBuilder::number(1.5)).layer("A", 2).write(file);
        }
        ProMdl model = retrieved(c.name, PRO_PART);
        // Written after the retrieval, so the session still holds version 2 when 5 appears. The
        // save has to look at the folder again instead of adding one to the version it knows.
        if (*c.later != '\0') {
            writeFile(c.later, "later");
        }
        // Without this mark the later check that the model is unmodified would prove nothing about
        // the save.
        ASSERT_EQ(standin::markModified(model), 0);
        events.clear();
        EXPECT_EQ(ProMdlSave(model), 0);
        // Unchanged, the model's file is written again byte for byte.
        EXPECT_EQ(readFile(c.saved), readFile(c.files[0]));
        EXPECT_EQ(versionOf(model), c.version);
        EXPECT_FALSE(modified(model));
        std::string upper = c.name;
        // Only the first letter is raised, which is enough because the case names have one letter:
        // "b" is expected as "B.PRT".
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        EXPECT_EQ(events, (std::vector<std::string>{"2 " + upper + ".PRT", "3 " + upper + ".PRT"}));
    }
    EXPECT_FALSE(fileExists("c:\\work\\b.prt.1")) << "saved where it came from, not in the working directory";
    wchar_t directory[PRO_PATH_SIZE] = {};
    ASSERT_EQ(ProDirectoryCurrentGet(directory), 0);
    EXPECT_EQ(standin::narrowText(directory), "c:\\work\\");
}

// The layer is built as "A" and addressed as "a", so the lookup must ignore case. Blanking it
// marks the drawing as modified without help from the test, and the saved text must equal that of
// a drawing built with 3 in place of 1.
TEST_F(SessionSave, WritesWhatChangedInSession) {
    ModelBuilder("drw").layer("A", 1).write("c:\\work\\sheet.drw");
    ProMdl sheet = retrieved("sheet", PRO_DRAWING);
    ProLayerItemR19 layer = {sheet, L"a"};
    ASSERT_EQ(ProLayerDisplaystatusSetR19(&layer, PRO_LAYER_TYPE_BLANK), 0);
    EXPECT_TRUE(modified(sheet));
    ASSERT_EQ(ProMdlSave(sheet), 0);
    EXPECT_EQ(readFile("c:\\work\\sheet.drw.1"), ModelBuilder("drw").layer("A", 3).text());
}

TEST_F(SessionSave, SavingAGenericRewritesItsBlockOfTheFoldersIndexFile) {
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib\\screws"), 0);
    screwFamily();
    // The number in each header counts the lines that follow it. Only the SCREW block may change:
    // OLD goes, four instances come in, and BOLT and NUT keep their places and text.
    writeFile("c:\\lib\\screws\\screws.idx", "INST_IDX       1\n" + idxLine("B1", "BOLT") + "INST_IDX       1\n" +
                                                 idxLine("OLD", "SCREW") + "INST_IDX       2\n" + idxLine("N1", "NUT") +
                                                 idxLine("N2", "NUT"));
    ProMdl screw = retrieved("screw", PRO_PART);
    // The model is not marked as modified, yet the save still writes version 5.
    ASSERT_EQ(ProMdlSave(screw), 0);
    EXPECT_TRUE(fileExists("c:\\lib\\screws\\screw.prt.5"));
    // A nested family is one block under its top-level generic.
    EXPECT_EQ(readFile("c:\\lib\\screws\\screws.idx"),
              "INST_IDX       1\n" + idxLine("B1", "BOLT") + "INST_IDX       4\n" + idxLine("M6", "SCREW") +
                  idxLine("M8", "SCREW") + idxLine("M8S", "SCREW") + idxLine("M10", "SCREW") + "INST_IDX       2\n" +
                  idxLine("N1", "NUT") + idxLine("N2", "NUT"));

    // Saving an instance saves its generic's file, and the index file again.
    ProMdl m8s = retrieved("m8s", PRO_PART);
    events.clear();
    ASSERT_EQ(ProMdlSave(m8s), 0);
    EXPECT_TRUE(fileExists("c:\\lib\\screws\\screw.prt.6"));
    // The instance has no file of its own and reports the version of its generic's file, while the
    // events name the instance itself.
    EXPECT_EQ(versionOf(m8s), 6);
    EXPECT_EQ(events, (std::vector<std::string>{"2 M8S.PRT", "3 M8S.PRT"}));
}

TEST_F(SessionSave, AGenericNewToAFolderStartsItsIndexFileInTheChosenStyle) {
    ModelBuilder("asm").columns({"X"}).instance("V1").write("c:\\work\\Parts\\rack.asm");
    ModelBuilder("prt").columns({"X"}).write("c:\\work\\Parts\\empty.prt");
    ASSERT_EQ(ProDirectoryChange(L"c:\\work\\Parts"), 0);
    ProMdl empty = retrieved("empty", PRO_PART);
    ASSERT_EQ(ProMdlSave(empty), 0);
    EXPECT_FALSE(fileExists("c:\\work\\Parts\\Parts.idx")) << "a table without instances lists nothing";

    // In this style the line starts with 1 instead of 2, the generic's name has no padding after
    // it, and lines end in CR LF. The style is set before the index file first comes into being.
    standin::setIdxStyle({true, true});
    ProMdl rack = retrieved("rack", PRO_ASSEMBLY);
    ASSERT_EQ(ProMdlSave(rack), 0);
    EXPECT_EQ(readFile("c:\\work\\Parts\\Parts.idx"), "INST_IDX       1\r\n1   V1" + std::string(34, ' ') + "RACK\r\n");
}

// Covers two causes of failure: a fault set on the file name, and a model built as one that cannot
// be saved. In both, the failure event is the only one logged, so the post-save handlers must stay
// silent.
TEST_F(SessionSave, ASaveThatCannotWriteFiresTheDatabaseFailureAndAnswersCantWrite) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt.2");
    ModelBuilder("prt").cannotSave().write("c:\\work\\nut.prt");
    struct Case {
        const char* name;
        bool mark;
        const char* event;
    };
    // Both records describe the same model, with the version it was retrieved with: 2 for bolt,
    // and 0 for nut, whose file has no number.
    const Case cases[] = {
        {"bolt", true, "20 dbms_save_object c:\\work\\BOLT.PRT.2 c:\\work\\BOLT.PRT.2 -17"},
        {"nut", false, "20 dbms_save_object c:\\work\\NUT.PRT.0 c:\\work\\NUT.PRT.0 -17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mark) {
            // The fault concerns saving, so the retrieval that follows still has to work.
            standin::failModelFile(std::string(c.name) + ".prt", standin::FileFault::Save);
        }
        ProMdl model = retrieved(c.name, PRO_PART);
        ASSERT_EQ(standin::markModified(model), 0);
        events.clear();
        EXPECT_EQ(ProMdlSave(model), PRO_TK_CANT_WRITE);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_TRUE(modified(model)) << "nothing was saved";
        // Version 3 would be the next file for bolt and version 1 the next for nut; neither may be
        // left behind.
        EXPECT_FALSE(fileExists("c:\\work\\" + std::string(c.name) + ".prt.3"));
        EXPECT_FALSE(fileExists("c:\\work\\" + std::string(c.name) + ".prt.1"));
    }

    events.clear();
    // Two different models show that the first and second record are not swapped. Both are still
    // in session from the loop above.
    standin::fireDbmsFailure("menu_dbms_rename_object", standin::findModel("bolt.prt"), standin::findModel("nut.prt"),
                             PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(events,
              std::vector<std::string>{"20 menu_dbms_rename_object c:\\work\\BOLT.PRT.2 c:\\work\\NUT.PRT.0 -1"});
    EXPECT_EQ(ProMdlSave(nullptr), PRO_TK_BAD_INPUTS);
}

}  // namespace
