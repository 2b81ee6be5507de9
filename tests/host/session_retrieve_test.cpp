// The stand-in's retrieval: where it finds model files, what it brings into session
// with a model, family-table instances, the records it keeps, and the files it refuses.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ProAsmcomp.h"
#include "ProDrawing.h"
#include "ProFamtable.h"
#include "ProFeature.h"
#include "ProFiles.h"
#include "ProMdl.h"
#include "ProNotify.h"
#include "ProSolid.h"
#include "modelSession.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Shared by the three handlers below, which append to it in the order they are called, so one
// comparison checks the order across all event kinds. An entry starts with 18 for a model brought
// in, 19 for a finished retrieval and 22 for a regeneration. It stands at namespace scope because
// the handlers are plain functions with no argument to carry a test's own state.
std::vector<std::string> events;

std::string recordText(const ProModelNotifyData* record) {
    return standin::narrowText(record->name) + "." + standin::narrowText(record->type);
}

ProError onRetrieved(ProModelNotifyData* record) {
    events.push_back("18 " + recordText(record));
    return 0;
}

ProError onAllRetrieved(ProModelNotifyData* record) {
    events.push_back("19 " + recordText(record));
    return 0;
}

// A null feature is logged as 0, so "22 0 0" reads as a regeneration that named no feature and
// ended with result 0.
ProError onRegenerated(ProSolid, ProFeature* feature, ProError result) {
    events.push_back("22 " + std::to_string(feature == nullptr ? 0 : feature->id) + " " + std::to_string(result));
    return 0;
}

// Handlers are registered as ProFunction and called with their event's arguments.
template <typename F>
ProFunction asHandler(F function) {
    // The step through void (*)() is the customary way to convert between unlike function types
    // without a compiler warning. Nothing checks the signature here, so a handler must have
    // exactly the arguments its event is called with.
    return reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(function));
}

// Every test starts with an empty event list and the three handlers registered. The helpers write
// small model files, retrieve them through the host's API, and read back what came into session.
class SessionRetrieve : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        listen();
    }

    // Kept apart from SetUp because a test that calls standin::resetModelSession() midway calls
    // this again, to record the second half from an empty list with the handlers in place.
    static void listen() {
        events.clear();
        ASSERT_EQ(ProNotificationSet(PRO_MDL_RETRIEVE_POST, asHandler(onRetrieved)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_MDL_RETRIEVE_POST_ALL, asHandler(onAllRetrieved)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_SOLID_REGEN_POST, asHandler(onRegenerated)), 0);
    }

    // Widens char by char without decoding anything, so it fits the ASCII names used here and
    // would garble other text.
    static std::wstring wide(const std::string& text) {
        return std::wstring(text.begin(), text.end());
    }

    // The output is preset to a handle that is not null, so a test that then finds nullptr knows
    // the call cleared it. Left at null beforehand, an output the call never touched would pass as
    // well.
    ProError retrieve(const std::string& name, int type, ProMdl* model) {
        *model = reinterpret_cast<ProMdl>(99);
        return ProMdlRetrieve(wide(name).c_str(), type, model);
    }

    // For retrievals that must succeed. The check is an EXPECT because an ASSERT cannot stand in a
    // function that returns a value; after a failure the test therefore goes on with whatever
    // handle the call left.
    ProMdl retrieved(const std::string& name, int type) {
        ProMdl model = nullptr;
        EXPECT_EQ(retrieve(name, type, &model), 0) << name;
        return model;
    }

    static ProMdldata dataOf(ProMdl model) {
        ProMdldata data = {};
        EXPECT_EQ(ProMdlDataGet(model, &data), 0);
        return data;
    }

    static std::string nameOf(ProMdl model) {
        return standin::narrowText(dataOf(model).name);
    }

    // A part whose parameter FROM tells which file it came from.
    static void part(const std::string& hostPath) {
        ModelBuilder("prt").parameter("FROM", ModelBuilder::text(hostPath)).write(hostPath);
    }

    // Reads the first parameter only, so the answer means something just for models written by
    // part(). A model without content or without parameters gives "", which matches no path a test
    // expects.
    static std::string fromOf(ProMdl model) {
        const standin::ModelFile* content = standin::modelContent(model);
        return content == nullptr || content->parameters.empty() ? "" : content->parameters[0].value.text;
    }

    // One instance line of an index file: the model type left-aligned in 4 columns, then instance
    // and generic padded to 36 each. With names of up to 36 characters that makes 4 + 36 + 36 and
    // the line end, 77 characters, well inside the buffer.
    static std::string idxLine(const char* instance, const char* generic) {
        char line[100];
        std::snprintf(line, sizeof line, "%-4d%-36s%-36s\n", PRO_PART, instance, generic);
        return line;
    }

    // screw.prt.4 in c:\lib\screws: M6 and M8, M8 the generic of M8S, M10 broken.
    static void screwFamily() {
        // The values of D tell the rows apart after retrieval: 5.0 in the generic, 6.0 in M6, 8.0
        // in M8 and 8.5 in M8S. The file carries version 4 so that a test can see an instance
        // report its generic's version.
        ModelBuilder screw("prt");
        screw.parameter("D", ModelBuilder::number(5.0))
            .columns({"D"})
            .instance("M6", {{"D", ModelBuilder::number(6.0)}}, 0)
            .instance("M8", {{"D", ModelBuilder::number(8.0)}})
            .instance("M10")
            .nestedColumns("M8", {"D"})
            .nestedInstance("M8", "M8S", {{"D", ModelBuilder::number(8.5)}});
        // Set in the builder's row before write(), since only what the builder holds by then
        // reaches the file. Retrieving m10<screw> then ends in PRO_TK_GENERAL_ERROR.
        screw.row("M10").broken = true;
        screw.write("c:\\lib\\screws\\screw.prt.4");
    }
};

TEST_F(SessionRetrieve, TakesTheHighestVersionOfTheFirstFolderThatHasTheModel) {
    // Setting search_path twice adds a second folder and does not replace the first: case "b" is
    // found in lib and case "d" in lib2. The second folder is given with a trailing backslash, yet
    // the path reported for it has just one.
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib"), 0);
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib2\\"), 0);
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* from;
        const char* path;
        int version;
    };
    // Folder order comes before version: "a" takes version 3 from the work folder although lib has
    // 7, and "c" takes the file without a version, reported as 0, over lib's 9. Within a folder
    // versions compare as numbers, so in "d" 10 beats 4, where a comparison as text would pick 4.
    // The assembly d.asm.12 does not count for a part.
    const std::vector<Case> cases = {
        {"a",
         {"c:\\work\\a.prt.1", "c:\\work\\a.prt.3", "c:\\work\\a.prt", "c:\\lib\\a.prt.7"},
         "c:\\work\\a.prt.3",
         "\\work\\",
         3},
        {"b", {"c:\\lib\\b.prt.2", "c:\\lib2\\b.prt.5"}, "c:\\lib\\b.prt.2", "\\lib\\", 2},
        {"c", {"c:\\work\\c.prt", "c:\\lib\\c.prt.9"}, "c:\\work\\c.prt", "\\work\\", 0},
        {"d", {"c:\\lib2\\d.prt.4", "c:\\lib2\\d.prt.10", "c:\\lib2\\d.asm.12"}, "c:\\lib2\\d.prt.10", "\\lib2\\", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of earlier cases stay on the drive, so a new case needs a model name of its own.
        for (const std::string& file : c.files) {
            part(file);
        }
        ProMdl model = retrieved(c.name, PRO_PART);
        EXPECT_EQ(fromOf(model), c.from);
        ProMdldata data = dataOf(model);
        EXPECT_EQ(standin::narrowText(data.path), c.path);
        EXPECT_EQ(standin::narrowText(data.device), "c");
        EXPECT_EQ(data.version, c.version);
    }
}

TEST_F(SessionRetrieve, GivesTheModelDataInTheHostsForm) {
    // The builder's second argument is the name kept inside the file. It is used, with its case,
    // when it equals the file's name apart from case: asking for "bolt" gives "Bolt". The assembly
    // below has no name inside and gets its file name in upper case.
    ModelBuilder("prt", "Bolt").write("c:\\work\\sub\\bolt.prt.2");
    ModelBuilder("asm").write("c:\\work\\sub\\box.asm");
    // A copy made outside the host keeps the name inside; the host goes by the file.
    ModelBuilder("prt", "Bolt").write("c:\\work\\sub\\bolt_version_2_.prt");
    ASSERT_EQ(ProDirectoryChange(L"c:\\work\\sub\\"), 0);
    struct Case {
        const char* name;
        int type;
        const char* modelName;  // the file's name, else the file name in upper case
        const char* typeText;
        int version;
    };
    // The last case shows both rules at once: the inner name "Bolt" differs from the file's name
    // and is dropped, and the 2 within the file name is not taken for a version, so the version is
    // 0.
    const Case cases[] = {{"bolt", PRO_PART, "Bolt", "PRT", 2},
                          {"BOX", PRO_ASSEMBLY, "BOX", "ASM", 0},
                          {"bolt_version_2_", PRO_PART, "BOLT_VERSION_2_", "PRT", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProMdldata data = dataOf(retrieved(c.name, c.type));
        EXPECT_EQ(standin::narrowText(data.name), c.modelName);
        EXPECT_EQ(standin::narrowText(data.type), c.typeText);
        EXPECT_EQ(standin::narrowText(data.path), "\\work\\sub\\");
        EXPECT_EQ(standin::narrowText(data.device), "c");
        EXPECT_EQ(data.version, c.version);
        EXPECT_EQ(data.subclass, 0);
    }
}

TEST_F(SessionRetrieve, AMissingFileIsNotFoundAlsoWhenTheModelIsInSession) {
    ProMdl model = nullptr;
    EXPECT_EQ(retrieve("nothing", PRO_PART, &model), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(model, nullptr);

    part("c:\\work\\bolt.prt.1");
    ProMdl bolt = retrieved("bolt", PRO_PART);
    // Only the file goes; the model stays in session. Retrieval still fails, because it has to
    // find a file before it looks at the session, while ProMdlInit finds the same handle by name
    // without regard to case.
    std::remove(posix("c:\\work\\bolt.prt.1").c_str());
    EXPECT_EQ(retrieve("bolt", PRO_PART, &model), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(model, nullptr);
    ProMdl inSession = nullptr;
    EXPECT_EQ(ProMdlInit(L"BOLT", PRO_PART, &inSession), 0);
    EXPECT_EQ(inSession, bolt);
}

TEST_F(SessionRetrieve, AModelInSessionIsReturnedAsItIsWhenItsFileResolves) {
    part("c:\\work\\bolt.prt.1");
    ProMdl bolt = retrieved("bolt", PRO_PART);
    // A newer file appears after the model came in. The second retrieval must return the same
    // handle with the content and version of the first file, so the drive does not replace what is
    // in session.
    part("c:\\work\\bolt.prt.2");
    // Drops the events of the first retrieval, so that the empty list below speaks for the second
    // one alone.
    events.clear();
    EXPECT_EQ(retrieved("Bolt", PRO_PART), bolt);
    EXPECT_EQ(fromOf(bolt), "c:\\work\\bolt.prt.1");
    EXPECT_EQ(dataOf(bolt).version, 1);
    EXPECT_TRUE(events.empty()) << "nothing was brought in";
}

TEST_F(SessionRetrieve, RefusesMalformedFilesWithOneLineNamingFilePlaceAndFault) {
    struct Case {
        const char* file;
        const char* text;
        const char* line;  // after "model file <file>: "
    };
    const Case cases[] = {
        {"c:\\work\\json.prt", "{\"type\": \"prt\",\n  \"features\": [\n", "line 3, column 1: not valid JSON: "},
        {"c:\\work\\key.prt", "{\"type\": \"prt\", \"stauts\": 1}", "(top): unknown key \"stauts\""},
        {"c:\\work\\deep.prt", "{\"type\": \"prt\", \"features\": [{\"id\": 11, \"type\": 900, \"stat\": 1}]}",
         "features[0]: unknown key \"stat\""},
        {"c:\\work\\kind.prt", "{\"type\": \"prt\", \"features\": [{\"id\": \"11\", \"type\": 900}]}",
         "features[0].id: expected an integer, found a string"},
        {"c:\\work\\range.prt", "{\"type\": \"prt\", \"features\": [{\"id\": 11, \"type\": 900, \"status\": 7}]}",
         "features[0].status: the value 7 is outside -1..6"},
        {"c:\\work\\unknown.prt", "{\"type\": \"xyz\"}", "type: unknown model type \"xyz\""},
        {"c:\\work\\other.prt", "{\"type\": \"asm\"}",
         "type: the model is of type \"asm\" but its file name says \"prt\""},
        {"c:\\work\\twice.prt",
         "{\"type\": \"prt\", \"parameters\": [{\"name\": \"A\", \"type\": \"string\", "
         "\"value\": \"x\", \"value\": \"y\"}]}",
         "parameters[0].value: the key is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, c.text);
        std::string file = c.file;
        // Cuts the bare name out of the path: "c:\work\" is 8 characters and ".prt" 4, 12 in all.
        // For "c:\work\json.prt", 16 characters long, that leaves 4 from position 8, "json".
        std::string name = file.substr(8, file.size() - 12);
        // The journal is emptied for each case, as the check for exactly one note would otherwise
        // count the notes of earlier files.
        standin::journalClear();
        testing::internal::CaptureStderr();
        ProMdl model = nullptr;
        ProError result = retrieve(name, PRO_PART, &model);
        std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, PRO_TK_INVALID_FILE);
        EXPECT_EQ(model, nullptr);
        std::string expected = "model file " + file + ": " + c.line;
        std::vector<standin::JournalEntry> notes = standin::journalOf("note");
        ASSERT_EQ(notes.size(), 1u);
        // Only the beginning is compared, which leaves the JSON parser free in how it words the
        // rest of its message.
        EXPECT_EQ(notes[0].text.substr(0, expected.size()), expected);
        EXPECT_EQ(stderrText, notes[0].text + "\n");
        // A refused file must leave no half-read model behind in session.
        EXPECT_EQ(standin::findModel(name, "prt"), nullptr);
    }
}

TEST_F(SessionRetrieve, AnAssemblyBringsInItsActiveComponentsFirstAndRecordsWhatIsMissing) {
    // One component for each way a reference can go: active, suppressed, unregenerated, not on the
    // drive, an assembly of its own, and inactive, with a datum feature between them that is no
    // component at all.
    ModelBuilder("asm")
        .component(11, "shaft.prt")
        .component(12, "bolt.prt", PRO_FEAT_SUPPRESSED)
        .component(13, "nut.prt", PRO_FEAT_UNREGENERATED)
        .feature(14, 923, 0, "DTM1")
        .component(15, "missing.prt")
        .component(16, "sub.asm")
        .component(17, "pin.prt", PRO_FEAT_INACTIVE)
        .write("c:\\work\\box.asm.2");
    ModelBuilder("asm").component(21, "washer.prt").write("c:\\work\\sub.asm");
    for (const char* name : {"shaft", "bolt", "nut", "washer", "pin"}) {
        part(std::string("c:\\work\\") + name + ".prt");
    }

    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    // The serials show the order of loading: components before their assembly, depth first, so
    // washer precedes sub and sub precedes box. The unregenerated nut comes in, while the
    // suppressed bolt and the inactive pin stay out although their files exist.
    EXPECT_EQ(standin::sessionLines(),
              (std::vector<std::string>{"1 shaft.prt c:\\work\\shaft.prt v0", "2 nut.prt c:\\work\\nut.prt v0",
                                        "3 washer.prt c:\\work\\washer.prt v0", "4 sub.asm c:\\work\\sub.asm v0",
                                        "5 box.asm c:\\work\\box.asm.2 v2"}));
    // Event 18 comes once for each model brought in, event 19 once at the end, for the model that
    // was asked for.
    EXPECT_EQ(events, (std::vector<std::string>{"18 SHAFT.PRT", "18 NUT.PRT", "18 WASHER.PRT", "18 SUB.ASM",
                                                "18 BOX.ASM", "19 BOX.ASM"}));

    // A component handle is filled in by hand from type, feature id and owning assembly. For the
    // suppressed component there is no model to give, yet its name and type can still be read, in
    // the case the assembly's file uses.
    ProAsmcomp suppressed = {PRO_FEATURE, 12, box};
    ProMdl model = nullptr;
    EXPECT_EQ(ProAsmcompMdlGet(&suppressed, &model), PRO_TK_E_NOT_FOUND);
    ProMdlType type = 0;
    wchar_t name[PRO_LINE_SIZE] = {};
    EXPECT_EQ(ProAsmcompMdlNameGet(&suppressed, &type, name), 0);
    EXPECT_EQ(standin::narrowText(name), "bolt");
    EXPECT_EQ(type, PRO_PART);
    ProAsmcomp active = {PRO_FEATURE, 11, box};
    EXPECT_EQ(ProAsmcompMdlGet(&active, &model), 0);
    EXPECT_EQ(model, standin::findModel("shaft.prt"));
    ProAsmcomp datum = {PRO_FEATURE, 14, box};
    EXPECT_EQ(ProAsmcompMdlGet(&datum, &model), PRO_TK_BAD_INPUTS);

    ProSolidretrievalerrs errors = nullptr;
    ASSERT_EQ(ProSolidRetrievalErrorsGet(box, &errors), 0);
    int count = 0;
    EXPECT_EQ(ProSolidRetrievalerrsCount(errors, &count), 0);
    // Only missing.prt counts as an error; leaving out the suppressed and the inactive component
    // is not one. A model without errors, like sub.asm below, answers PRO_TK_E_NOT_FOUND instead
    // of an empty list.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ProSolidRetrievalErrorsGet(standin::findModel("sub.asm"), &errors), PRO_TK_E_NOT_FOUND);
}

// A model that needs one of the models it is being loaded for is not loaded again: the
// reference is recorded where the cycle closes and the rest comes in.
TEST_F(SessionRetrieve, AModelThatNeedsItselfIsRecordedWhereTheCycleCloses) {
    // box needs sub and sub needs box. While sub is loading, box is already under way, so the
    // reference is recorded on sub and not on box. q.prt still comes in, then sub, p and box, as
    // the serials below show.
    ModelBuilder("asm").component(11, "sub.asm").component(12, "p.prt").write("c:\\work\\box.asm");
    ModelBuilder("asm").component(21, "box.asm").component(22, "q.prt").write("c:\\work\\sub.asm");
    ModelBuilder rig("asm");
    rig.component(31, "p.prt").columns({"31"}).instance("RIG_B");
    // The column is turned into one for feature 31, the component p.prt. The cell set next
    // replaces that component's model with rig_b.asm, which is the instance itself.
    rig.file().familyTable->columns[0].kind = standin::COLUMN_FEATURE;
    rig.row("RIG_B").cells[0] = standin::FamilyCell{false, ModelBuilder::text("rig_b.asm")};
    rig.write("c:\\work\\rig.asm");
    part("c:\\work\\p.prt");
    part("c:\\work\\q.prt");

    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    EXPECT_EQ(standin::sessionLines(),
              (std::vector<std::string>{"1 q.prt c:\\work\\q.prt v0", "2 sub.asm c:\\work\\sub.asm v0",
                                        "3 p.prt c:\\work\\p.prt v0", "4 box.asm c:\\work\\box.asm v0"}));
    ProSolidretrievalerrs errors = nullptr;
    EXPECT_EQ(ProSolidRetrievalErrorsGet(box, &errors), PRO_TK_E_NOT_FOUND);
    ASSERT_EQ(ProSolidRetrievalErrorsGet(standin::findModel("sub.asm"), &errors), 0);
    int count = 0;
    EXPECT_EQ(ProSolidRetrievalerrsCount(errors, &count), 0);
    EXPECT_EQ(count, 1);

    // An instance whose row makes it a component of itself.
    ProMdl instance = retrieved("rig_b<rig>", PRO_ASSEMBLY);
    ASSERT_EQ(ProSolidRetrievalErrorsGet(instance, &errors), 0);
    EXPECT_EQ(ProSolidRetrievalerrsCount(errors, &count), 0);
    EXPECT_EQ(count, 1);
    // Four models were in session from the first retrieval, p.prt among them, so the generic rig
    // and its instance make six.
    EXPECT_EQ(standin::sessionLines().size(), 6u) << "the generic and its instance came in";
}

// A chain of assemblies far deeper than any call stack would hold, each holding the
// next, the last its part and the first again: retrieved as a flat assembly would be.
TEST_F(SessionRetrieve, AChainOfTenThousandAssembliesComesInDeepestFirst) {
    // The files are a0 to a9999. A retrieval that called itself for each component would nest ten
    // thousand levels here, so this test fails for one that relies on the call stack.
    const int levels = 10000;
    makeFolder("c:\\chain");
    // Written straight into the folder: the files are many and plain.
    for (int level = 0; level < levels; ++level) {
        std::ofstream out(root_ + "/c/chain/a" + std::to_string(level) + ".asm");
        // Writes for level 0 a single component, a1.asm. The last level names a0.asm, which closes
        // the cycle, and p.prt as a second component.
        out << "{\"type\": \"asm\", \"features\": [{\"id\": 1, \"model\": \"a"
            << (level + 1 < levels ? std::to_string(level + 1) : "0") << ".asm\"}"
            << (level + 1 < levels ? "" : ", {\"id\": 2, \"model\": \"p.prt\"}") << "]}\n";
        ASSERT_TRUE(out.good());
    }
    part("c:\\chain\\p.prt");
    ASSERT_EQ(ProDirectoryChange(L"c:\\chain"), 0);

    ProMdl top = retrieved("a0", PRO_ASSEMBLY);
    std::vector<std::string> lines = standin::sessionLines();
    // Ten thousand assemblies and the part. The part is first because a9999 is the first assembly
    // to have its components settled, and it must wait for p.prt; a0 finishes last with serial
    // 10001.
    ASSERT_EQ(lines.size(), static_cast<size_t>(levels) + 1);
    EXPECT_EQ(lines[0], "1 p.prt c:\\chain\\p.prt v0");
    EXPECT_EQ(lines[1], "2 a9999.asm c:\\chain\\a9999.asm v0");
    EXPECT_EQ(lines[levels], "10001 a0.asm c:\\chain\\a0.asm v0");
    EXPECT_EQ(standin::modelNumber(top), static_cast<unsigned>(levels) + 1);
    // One event 18 for each of the 10001 models and a single event 19 for a0, 10002 in all.
    ASSERT_EQ(events.size(), static_cast<size_t>(levels) + 2);
    EXPECT_EQ(events.front(), "18 P.PRT");
    EXPECT_EQ(events.back(), "19 A0.ASM");
    ProSolidretrievalerrs errors = nullptr;
    ASSERT_EQ(ProSolidRetrievalErrorsGet(standin::findModel("a9999.asm"), &errors), 0) << "a0.asm needs itself";
    EXPECT_EQ(ProSolidRetrievalErrorsGet(standin::findModel("a5000.asm"), &errors), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionRetrieve, ADrawingBringsInItsModelsAndFormat) {
    // gone.prt is never written. The drawing is retrieved all the same, and the list of its solids
    // then holds bolt.prt alone.
    ModelBuilder("drw").drawingModel("bolt.prt").drawingModel("gone.prt").format("a4.frm").write("c:\\work\\bolt.drw");
    part("c:\\work\\bolt.prt");
    ModelBuilder("frm").write("c:\\work\\a4.frm.3");
    ProMdl drawing = retrieved("bolt", PRO_DRAWING);
    // The model comes in first, then the format, and the drawing after both, by the same rule as
    // an assembly and its components.
    EXPECT_EQ(events, (std::vector<std::string>{"18 BOLT.PRT", "18 A4.FRM", "18 BOLT.DRW", "19 BOLT.DRW"}));
    ProSolid* solids = nullptr;
    ASSERT_EQ(ProDrawingSolidsCollect(drawing, &solids), 0);
    int size = 0;
    ASSERT_EQ(ProArraySizeGet(solids, &size), 0);
    ASSERT_EQ(size, 1);
    EXPECT_EQ(solids[0], standin::findModel("bolt.prt"));
    ProArrayFree(reinterpret_cast<ProArray*>(&solids));
}

TEST_F(SessionRetrieve, InstancesByGenericFormAndThroughTheFoldersIndexFile) {
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib\\screws"), 0);
    screwFamily();

    // The form instance<generic> names the generic outright, so no index file is needed yet. Path
    // and version of the instance are those of the generic's file, screw.prt.4.
    ProMdl m6 = retrieved("m6<screw>", PRO_PART);
    EXPECT_EQ(nameOf(m6), "M6");
    ProMdldata data = dataOf(m6);
    EXPECT_EQ(standin::narrowText(data.path), "\\lib\\screws\\");
    EXPECT_EQ(data.version, 4);
    ASSERT_EQ(standin::modelContent(m6)->parameters.size(), 1u);
    EXPECT_EQ(standin::modelContent(m6)->parameters[0].value.number, 6.0);
    // The generic comes in before its instance, with a regeneration between them. Event 19 names
    // only the instance asked for.
    EXPECT_EQ(events, (std::vector<std::string>{"18 SCREW.PRT", "22 0 0", "18 M6.PRT", "19 M6.PRT"}));
    ProMdl generic = nullptr;
    EXPECT_EQ(ProFaminstanceGenericGet(m6, PRO_B_TRUE, &generic), 0);
    EXPECT_EQ(generic, standin::findModel("screw.prt"));
    ProMdl plain = nullptr;
    // The generic form is understood by retrieval only; a look into the session takes the plain
    // instance name.
    EXPECT_EQ(ProMdlInit(L"m6<screw>", PRO_PART, &plain), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProMdlInit(L"m6", PRO_PART, &plain), 0);
    EXPECT_EQ(plain, m6);
    EXPECT_EQ(retrieved("M6", PRO_PART), m6) << "an instance in session is returned";
    ProMdl broken = nullptr;
    EXPECT_EQ(retrieve("m10<screw>", PRO_PART, &broken), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(broken, nullptr);

    // A fresh session: the bare name of a nested instance through the index file.
    standin::resetModelSession();
    listen();
    // The index names SCREW for M8S too, the generic whose file holds the row, and not its
    // immediate generic M8. The retrieval goes through M8 by itself, as the events below show with
    // a regeneration for each of the two levels.
    writeFile("c:\\lib\\screws\\screws.idx",
              "INST_IDX       3\n" + idxLine("M6", "SCREW") + idxLine("M8", "SCREW") + idxLine("M8S", "SCREW"));
    ProMdl m8s = retrieved("m8s", PRO_PART);
    EXPECT_EQ(nameOf(m8s), "M8S");
    EXPECT_EQ(standin::modelContent(m8s)->parameters[0].value.number, 8.5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"18 SCREW.PRT", "22 0 0", "18 M8.PRT", "22 0 0", "18 M8S.PRT", "19 M8S.PRT"}));
    ProMdl immediate = nullptr;
    ProMdl top = nullptr;
    // PRO_B_TRUE asks for the immediate generic, M8, and PRO_B_FALSE for the one at the top of the
    // nesting, SCREW.
    EXPECT_EQ(ProFaminstanceGenericGet(m8s, PRO_B_TRUE, &immediate), 0);
    EXPECT_EQ(ProFaminstanceGenericGet(m8s, PRO_B_FALSE, &top), 0);
    EXPECT_EQ(nameOf(immediate), "M8");
    EXPECT_EQ(nameOf(top), "SCREW");
    ProName genericName = {};
    ProMdlType genericType = 0;
    EXPECT_EQ(ProFaminstanceImmediategenericinfoGet(m8s, genericName, &genericType), 0);
    EXPECT_EQ(standin::narrowText(genericName), "M8");
    EXPECT_EQ(genericType, PRO_PART);
    EXPECT_EQ(ProFaminstanceGenericGet(top, PRO_B_TRUE, &generic), PRO_TK_E_NOT_FOUND) << "not an instance";
}

TEST_F(SessionRetrieve, AnInstanceWithoutIndexFileNeedsTheExhaustiveSearch) {
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib\\screws"), 0);
    screwFamily();
    ModelBuilder("prt").write("c:\\lib\\screws\\bolt.prt");
    ProMdl model = nullptr;
    // The folder is on the search path and its file holds the row, but without an index file a
    // bare instance name leads nowhere until the option set next allows looking into the generics.
    EXPECT_EQ(retrieve("m6", PRO_PART, &model), PRO_TK_E_NOT_FOUND);
    ASSERT_EQ(ProConfigoptSet(L"instance_search_exhaustive", L"yes"), 0);
    model = retrieved("m6", PRO_PART);
    EXPECT_EQ(nameOf(model), "M6");
    EXPECT_EQ(standin::findModel("bolt.prt"), nullptr) << "only the generic that has the instance comes in";
}

TEST_F(SessionRetrieve, TheFamilyTableRolesOfGenericsAndOtherModels) {
    screwFamily();
    ModelBuilder("prt").write("c:\\work\\plain.prt");
    ModelBuilder("prt").columns({"D"}).write("c:\\work\\empty.prt");
    // No search path is set in this test, so the current folder has to follow the files: first
    // that of the screws, then the work folder for the two other parts.
    ASSERT_EQ(ProDirectoryChange(L"c:\\lib\\screws"), 0);
    ProMdl screw = retrieved("screw", PRO_PART);
    ASSERT_EQ(ProDirectoryChange(L"c:\\work"), 0);
    struct Case {
        const char* name;
        ProMdl model;
        ProError check;
    };
    // ProFamtableInit succeeds for all three, and only the check tells them apart: 0 with
    // instances, PRO_TK_E_NOT_FOUND without a table, PRO_TK_EMPTY for a table that has columns but
    // no rows.
    const Case cases[] = {
        {"generic", screw, 0},
        {"plain part", retrieved("plain", PRO_PART), PRO_TK_E_NOT_FOUND},
        {"table without instances", retrieved("empty", PRO_PART), PRO_TK_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProFamtable table = {};
        ASSERT_EQ(ProFamtableInit(c.model, &table), 0);
        EXPECT_EQ(ProFamtableCheck(&table), c.check);
    }
    ProFamtable table = {};
    EXPECT_EQ(ProFamtableInit(nullptr, &table), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionRetrieve, AGenericThatCannotBeOpenedAgainGivesCantOpen) {
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib\\screws"), 0);
    screwFamily();
    ProMdl m6 = retrieved("m6<screw>", PRO_PART);
    // The generic has to vanish from both places, erased from the session and its file renamed to
    // a name that is no model file, since either one would be enough to supply it again.
    ASSERT_EQ(standin::eraseModel(standin::findModel("screw.prt")), 0);
    ASSERT_EQ(std::rename(posix("c:\\lib\\screws\\screw.prt.4").c_str(), posix("c:\\lib\\screws\\keep").c_str()), 0);
    ProMdl generic = reinterpret_cast<ProMdl>(99);
    EXPECT_EQ(ProFaminstanceGenericGet(m6, PRO_B_TRUE, &generic), PRO_TK_CANT_OPEN);
    EXPECT_EQ(generic, nullptr);
    ProName name = {};
    ProMdlType type = 0;
    // The name and type of the generic are still known through the instance, without the generic
    // being opened.
    EXPECT_EQ(ProFaminstanceImmediategenericinfoGet(m6, name, &type), 0);
    EXPECT_EQ(standin::narrowText(name), "SCREW");

    ASSERT_EQ(std::rename(posix("c:\\lib\\screws\\keep").c_str(), posix("c:\\lib\\screws\\screw.prt.4").c_str()), 0);
    events.clear();
    EXPECT_EQ(ProFaminstanceGenericGet(m6, PRO_B_FALSE, &generic), 0);
    EXPECT_EQ(nameOf(generic), "SCREW");
    // With the file back under its name the generic is retrieved anew, as a model of its own:
    // events 18 and 19, and no regeneration, as no instance is made.
    EXPECT_EQ(events, (std::vector<std::string>{"18 SCREW.PRT", "19 SCREW.PRT"}));
}

TEST_F(SessionRetrieve, HandlesAreSerialsNeverReusedAndStaleAfterErase) {
    part("c:\\work\\a.prt");
    part("c:\\work\\b.prt");
    ProMdl a = retrieved("a", PRO_PART);
    ProMdl b = retrieved("b", PRO_PART);
    EXPECT_EQ(standin::modelNumber(a), 1u);
    EXPECT_EQ(standin::modelNumber(b), 2u);
    // Neither part is shown in a window, so both are erased and their handles go stale.
    ASSERT_EQ(ProMdlEraseNotDisplayed(), 0);
    ProMdldata data = {};
    ProMdlType type = 0;
    EXPECT_EQ(ProMdlDataGet(a, &data), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProMdlTypeGet(b, &type), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProMdlDataGet(nullptr, &data), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProMdlTypeGet(reinterpret_cast<ProMdl>(1000), &type), PRO_TK_BAD_INPUTS);
    ProMdl again = retrieved("a", PRO_PART);
    // The same file comes back under serial 3, not 1. Were the number used again, the old handle
    // would silently stand for the new model instead of being refused.
    EXPECT_EQ(standin::modelNumber(again), 3u);
    EXPECT_EQ(ProMdlDataGet(a, &data), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionRetrieve, RefusesWhatNamesNoModelKind) {
    part("c:\\work\\a.prt");
    ProMdl model = nullptr;
    // The file a.prt exists throughout, so these calls are refused for their arguments and not for
    // want of a file. A name with a folder in it is refused as well: the folder comes from the
    // current directory or the search path.
    EXPECT_EQ(retrieve("a", -1, &model), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(retrieve("a", PRO_2DSECTION, &model), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(retrieve("", PRO_PART, &model), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(retrieve("c:\\work\\a", PRO_PART, &model), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProMdlRetrieve(nullptr, PRO_PART, &model), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionRetrieve, RetrievalFailsForAMarkedOrSimulatedFileAlsoAsAComponent) {
    part("c:\\work\\bolt.prt");
    ModelBuilder("prt").retrievalFails(-1).write("c:\\work\\nut.prt");
    ModelBuilder("asm").component(11, "bolt.prt").component(12, "nut.prt").write("c:\\work\\box.asm");
    standin::failModelFile("BOLT.prt", standin::FileFault::Retrieve, PRO_TK_CANT_ACCESS);
    ProMdl model = nullptr;
    EXPECT_EQ(retrieve("bolt", PRO_PART, &model), PRO_TK_CANT_ACCESS);
    EXPECT_EQ(retrieve("nut", PRO_PART, &model), PRO_TK_GENERAL_ERROR);
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    ProSolidretrievalerrs errors = nullptr;
    ASSERT_EQ(ProSolidRetrievalErrorsGet(box, &errors), 0);
    int count = 0;
    EXPECT_EQ(ProSolidRetrievalerrsCount(errors, &count), 0);
    // A component that cannot be retrieved does not stop its assembly; both failures are recorded
    // on box instead.
    EXPECT_EQ(count, 2);
    standin::clearModelFileFailures();
    EXPECT_EQ(retrieve("bolt", PRO_PART, &model), 0);
}

TEST_F(SessionRetrieve, RecordsTheFileRetrievalErrorsAndFailedFeatures) {
    ModelBuilder("prt")
        .retrievalError("feature 12 lost its reference")
        .failedFeatures({12}, {13, 14})
        .write("c:\\work\\bolt.prt");
    part("c:\\work\\nut.prt");
    ProMdl bolt = retrieved("bolt", PRO_PART);
    ProSolidretrievalerrs errors = nullptr;
    ASSERT_EQ(ProSolidRetrievalErrorsGet(bolt, &errors), 0);
    int* failed = nullptr;
    int* children = nullptr;
    int* external = nullptr;
    ASSERT_EQ(ProSolidFailedfeaturesList(bolt, &failed, &children, &external), 0);
    // Preset to -1, which is no valid size, so that 0 for the external list can only come from the
    // call.
    int sizes[3] = {-1, -1, -1};
    ProArraySizeGet(failed, &sizes[0]);
    ProArraySizeGet(children, &sizes[1]);
    ProArraySizeGet(external, &sizes[2]);
    EXPECT_EQ(sizes[0], 1);
    EXPECT_EQ(failed[0], 12);
    EXPECT_EQ(sizes[1], 2);
    EXPECT_EQ(children[1], 14);
    EXPECT_EQ(sizes[2], 0);
    // The caller owns the three arrays and frees them one by one, the empty one included.
    for (int** list : {&failed, &children, &external}) {
        ProArrayFree(reinterpret_cast<ProArray*>(list));
    }
    ProMdl nut = retrieved("nut", PRO_PART);
    EXPECT_EQ(ProSolidFailedfeaturesList(nut, &failed, &children, &external), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(ProSolidRetrievalErrorsGet(nut, &errors), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionRetrieve, RetrievalErrorsBelongToTheRetrievalThatBroughtTheModelIn) {
    ModelBuilder("prt").retrievalError("feature 12 lost its reference").write("c:\\work\\bolt.prt");
    ModelBuilder("asm").component(11, "bolt.prt").component(12, "missing.prt").write("c:\\work\\box.asm");
    // The number of errors recorded, 0 for the host's "none".
    auto errorsOf = [](ProMdl model) {
        ProSolidretrievalerrs errors = nullptr;
        ProError result = ProSolidRetrievalErrorsGet(model, &errors);
        int count = -1;
        if (result == PRO_TK_NO_ERROR) {
            ProSolidRetrievalerrsCount(errors, &count);
        }
        // Any failure other than "none" gives -1, so a broken call cannot pass for a model without
        // errors.
        return result == PRO_TK_E_NOT_FOUND ? 0 : count;
    };
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    ProMdl bolt = standin::findModel("bolt.prt");
    EXPECT_EQ(errorsOf(box), 1);
    EXPECT_EQ(errorsOf(bolt), 1) << "brought in with the assembly";

    // Found in session, each by the retrieval of its own name and by opening it.
    EXPECT_EQ(retrieved("box", PRO_ASSEMBLY), box);
    // Asking for box again finds it in session, and that retrieval had no errors, so its record is
    // cleared. The record of bolt stays until bolt itself is asked for, which opening it does
    // below.
    EXPECT_EQ(errorsOf(box), 0);
    EXPECT_EQ(errorsOf(bolt), 1) << "only the model asked for was found in session";
    ASSERT_EQ(standin::openModel("bolt.prt"), 0);
    EXPECT_EQ(errorsOf(bolt), 0);

    // Brought in anew after an erase: the errors of that retrieval.
    ASSERT_EQ(standin::closeWindow(standin::windowList().front().id), 0);
    ASSERT_EQ(standin::eraseNotDisplayed(), 0);
    box = retrieved("box", PRO_ASSEMBLY);
    EXPECT_EQ(errorsOf(box), 1);
    EXPECT_EQ(errorsOf(standin::findModel("bolt.prt")), 1);
}

TEST_F(SessionRetrieve, SimplifiedRepresentationsOnlyWhereTheModelHasThem) {
    // The light models have the representation and the heavy ones do not. The number has to match
    // as well: light.prt has 4, so asking for 3 finds nothing.
    ModelBuilder("prt").simplifiedRep(4).write("c:\\work\\light.prt");
    part("c:\\work\\heavy.prt");
    ModelBuilder("asm").symbolicRep().write("c:\\work\\light.asm");
    ModelBuilder("asm").write("c:\\work\\heavy.asm");
    ProMdl model = nullptr;
    EXPECT_EQ(ProPartSimprepRetrieve(L"light", 4, nullptr, &model), 0);
    EXPECT_EQ(model, standin::findModel("light.prt"));
    EXPECT_EQ(ProPartSimprepRetrieve(L"heavy", 4, nullptr, &model), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProPartSimprepRetrieve(L"light", 3, nullptr, &model), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(standin::findModel("heavy.prt"), nullptr);
    EXPECT_EQ(ProSymbSimprepRetrieve(L"light", &model), 0);
    EXPECT_EQ(model, standin::findModel("light.asm"));
    EXPECT_EQ(ProSymbSimprepRetrieve(L"heavy", &model), PRO_TK_E_NOT_FOUND);
    // The refused requests leave no trace: no events, and no heavy.prt in session.
    EXPECT_EQ(events, (std::vector<std::string>{"18 LIGHT.PRT", "19 LIGHT.PRT", "18 LIGHT.ASM", "19 LIGHT.ASM"}));
}

TEST_F(SessionRetrieve, SessionListsPerKindInLoadOrder) {
    part("c:\\work\\b.prt");
    part("c:\\work\\a.prt");
    ModelBuilder("asm").write("c:\\work\\box.asm");
    // Loaded as b, box, a, so that the part list B, A follows neither the alphabet nor simply
    // takes in the whole session.
    retrieved("b", PRO_PART);
    retrieved("box", PRO_ASSEMBLY);
    retrieved("a", PRO_PART);
    ProMdl* models = nullptr;
    int count = 0;
    ASSERT_EQ(ProSessionMdlList(PRO_PART, &models, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(nameOf(models[0]), "B");
    EXPECT_EQ(nameOf(models[1]), "A");
    ProArrayFree(reinterpret_cast<ProArray*>(&models));
    // A kind with no model in session is reported as not found, with a null list in place of an
    // empty array.
    EXPECT_EQ(ProSessionMdlList(PRO_DRAWING, &models, &count), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(models, nullptr);
}

TEST_F(SessionRetrieve, DependencyAndDeclaredListsAreTheFilesOwn) {
    ModelBuilder("asm")
        .component(11, "a.prt")
        .dependency("skel.prt")
        .dependency("Top.asm")
        .declared("lay1.lay")
        .write("c:\\work\\box.asm");
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    ProMdlnameTypeRecord* list = nullptr;
    int count = 0;
    ASSERT_EQ(ProMdlDependenciesList(box, &list, &count), 0);
    // The component a.prt is not among the two: the list holds what the file states as its
    // dependencies, not what its features refer to. Names keep the file's case, while types come
    // in upper case.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(standin::narrowText(list[0].name), "skel");
    EXPECT_EQ(standin::narrowText(list[0].type), "PRT");
    EXPECT_EQ(standin::narrowText(list[1].name), "Top");
    EXPECT_EQ(standin::narrowText(list[1].type), "ASM");
    ProArrayFree(reinterpret_cast<ProArray*>(&list));
    ASSERT_EQ(ProMdlDeclaredList(box, &list, &count), 0);
    EXPECT_EQ(count, 1);
    ProArrayFree(reinterpret_cast<ProArray*>(&list));
    // Written only now, so a.prt was absent when box came in. As a part that states no
    // dependencies it gets PRO_TK_E_NOT_FOUND.
    part("c:\\work\\a.prt");
    EXPECT_EQ(ProMdlDependenciesList(retrieved("a", PRO_PART), &list, &count), PRO_TK_E_NOT_FOUND);
}

}  // namespace
