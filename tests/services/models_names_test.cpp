// Model names, paths, type conversions, family roles, the current model and the
// splitting of instance names.
#include <algorithm>
#include <functional>

#include "ProFamtable.h"
#include "ProMdl.h"
#include "modelFile.h"
#include "modelSession.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "support/addinFixture.h"
#include "trace.h"
#include "util.h"

namespace {

using standin::ModelFile;

// The model builders here only describe files in memory. A test stores them with putModel and then
// opens them through retrieveFrom, so the handles it checks have gone through retrieveModel.
class ModelsNamesTest : public AddinFixture {
  protected:
    // Sets nothing but the name. With no nested table added, the row stands for a plain instance.
    static standin::FamilyRow row(const char* name) {
        standin::FamilyRow made;
        made.name = name;
        return made;
    }
    // screw.prt with the instances M6 and M8, and M8 a generic of M8S.
    static ModelFile screwFamily() {
        ModelFile screw = modelOf("prt");
        // The table has to exist before rows are added through the arrow.
        screw.familyTable = standin::FamilyTable{};
        screw.familyTable->rows.push_back(row("M6"));
        standin::FamilyRow m8 = row("M8");
        standin::FamilyTable nested;
        nested.rows.push_back(row("M8S"));
        // The nested table goes into m8 before m8 goes into the screw's rows. push_back copies, so
        // a table added afterwards would not reach the family.
        m8.nested.push_back(nested);
        screw.familyTable->rows.push_back(m8);
        return screw;
    }
    // A failed retrieval is recorded with the model's name but does not stop the test, because
    // gtest's ASSERT macros cannot be used in a function that returns a value. Callers that cannot
    // go on with a null handle assert it themselves.
    ProMdl retrieveFrom(const std::string& folder, const std::string& name, const std::string& type) {
        ProMdl model = nullptr;
        EXPECT_EQ(retrieveModel(folder, name, type, &model), 0) << name;
        return model;
    }
};

// The two directions are not exact inverses: "prt" and "PRT" both give PRO_PART, which comes back
// as upper case "PRT".
TEST_F(ModelsNamesTest, TypeTextsAndCodes) {
    struct Case {
        const char* text;
        int code;  // getModelTypeFromExtension
    };
    // Case does not matter. Unknown texts, the empty text and also "XPR" and "XAS" give -1.
    const std::vector<Case> fromText = {
        {"prt", PRO_PART},    {"PRT", PRO_PART},    {"Asm", PRO_ASSEMBLY}, {"drw", PRO_DRAWING}, {"SEC", PRO_3DSECTION},
        {"lay", PRO_LAYOUT},  {"frm", PRO_DWGFORM}, {"mfg", PRO_MFG},      {"rep", PRO_REPORT},  {"mrk", PRO_MARKUP},
        {"dgm", PRO_DIAGRAM}, {"XPR", -1},          {"XAS", -1},           {"xyz", -1},          {"", -1},
    };
    for (const Case& c : fromText) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(getModelTypeFromExtension(std::string(c.text)), c.code);
    }
    // No text at all is answered like an unknown one.
    EXPECT_EQ(getModelTypeFromExtension(std::nullopt), -1);

    struct Back {
        int code;
        const char* text;  // getExtensionFromModelType
    };
    const std::vector<Back> fromCode = {
        {PRO_ASSEMBLY, "ASM"},
        {PRO_PART, "PRT"},
        {PRO_DRAWING, "DRW"},
        {PRO_3DSECTION, "SEC"},
        {PRO_2DSECTION, "???"},
        {PRO_LAYOUT, "LAY"},
        {PRO_DWGFORM, "FRM"},
        {PRO_MFG, "MFG"},
        {PRO_REPORT, "REP"},
        {PRO_MARKUP, "MRK"},
        {PRO_DIAGRAM, "DGM"},
        {3, "???"},
        {0, "???"},
    };
    for (const Back& c : fromCode) {
        SCOPED_TRACE(c.code);
        // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
        EXPECT_STREQ(getExtensionFromModelType(c.code), c.text);
    }
    // Each answer stays valid after the next call.
    const char* part = getExtensionFromModelType(PRO_PART);
    // With one buffer shared between calls, part would now read "DRW".
    getExtensionFromModelType(PRO_DRAWING);
    EXPECT_STREQ(part, "PRT");
}

// A result of 0 does not promise a generic: "odd>.prt" and "m6<>.prt" return 0 with an empty one.
// For a plain name such as "screw.prt" the result is -1, yet all three outputs are filled, with
// the name as both instance and generic.
TEST_F(ModelsNamesTest, SplittFeatureNameSeparatesInstanceAndGeneric) {
    struct Case {
        const char* text;
        const char* instance;
        const char* generic;
        const char* type;
        int result;
    };
    // A trailing version is dropped from the type, so "m6<screw>.prt.3" gives "prt". Upper and
    // lower case stay as given.
    const std::vector<Case> cases = {
        {"m6<screw>.prt", "m6", "screw", "prt", 0},
        {"m6<screw>.prt.3", "m6", "screw", "prt", 0},
        {"screw.prt", "screw", "screw", "prt", -1},
        {"screw.prt.12", "screw", "screw", "prt", -1},
        {"M8<BOLT>.asm", "M8", "BOLT", "asm", 0},
        {"odd>.prt", "odd>", "", "prt", 0},  // no "<": the whole name, no generic
        {"m6<>.prt", "m6", "", "prt", 0},    // an empty generic stays empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The outputs start as "x" so that one left unwritten differs from one set to the empty
        // text, which two of the rows expect.
        std::string instance = "x";
        std::string generic = "x";
        std::string type = "x";
        EXPECT_EQ(splittFeatureName(std::string(c.text), &instance, &generic, &type), c.result);
        EXPECT_EQ(instance, c.instance);
        EXPECT_EQ(generic, c.generic);
        EXPECT_EQ(type, c.type);
    }
    EXPECT_NE(traceText().find("splittFeatureName (m6<screw>.prt.3) -> instance: <m6>, generic: <screw>, type: "
                               "<prt>, status: <0>\n"),
              std::string::npos);
}

// The difference is one-sided: it holds names of the first list that the second lacks, in the
// order and spelling of the first. "x.prt" stands only in the second list and is not reported.
TEST_F(ModelsNamesTest, DiffOfNameListsIgnoresCase) {
    // The old entry must be gone afterwards, since the result replaces the list and is not
    // appended to it.
    std::vector<std::string> diff = {"stale"};
    getDiffOfCharModelNameLists({"a.prt", "B.asm", "c.drw"}, {"b.ASM", "x.prt"}, &diff);
    EXPECT_EQ(diff, (std::vector<std::string>{"a.prt", "c.drw"}));
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-   diffList:\n"
                              "-<T>-     0: a.prt\n"
                              "-<T>-     1: c.drw\n"));

    // diff still holds two names from the call above, so an empty result also shows that the list
    // is cleared when nothing differs.
    getDiffOfCharModelNameLists({"a.prt"}, {"A.PRT"}, &diff);
    EXPECT_TRUE(diff.empty());
}

TEST_F(ModelsNamesTest, FailedFeatureIdsFitOneLine) {
    // A null array is logged as a count of 0, with no line of ids after it.
    printFaileIdentifiers(nullptr);

    int* ids = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, reinterpret_cast<ProArray*>(&ids)), 0);
    for (int id : {7, 12, 40}) {
        // Index -1 appends at the end. The address of ids is passed because growing the array may
        // move it, and the pointer is then updated.
        ASSERT_EQ(ProArrayObjectAdd(reinterpret_cast<ProArray*>(&ids), -1, 1, &id), 0);
    }
    printFaileIdentifiers(ids);
    // Freed here because ids is reused for the long array below.
    ProArrayFree(reinterpret_cast<ProArray*>(&ids));

    // 400 ids of six digits: the line stops before 1024 characters, the count stays.
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, reinterpret_cast<ProArray*>(&ids)), 0);
    for (int i = 0; i < 400; ++i) {
        // Starting at 100000 gives every id six digits, which makes the length of the line easy to
        // work out.
        int id = 100000 + i;
        ASSERT_EQ(ProArrayObjectAdd(reinterpret_cast<ProArray*>(&ids), -1, 1, &id), 0);
    }
    printFaileIdentifiers(ids);
    ProArrayFree(reinterpret_cast<ProArray*>(&ids));

    std::string trace = traceText();
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-   *** count identifieres: <0>\n"
                              "-<T>-   *** count identifieres: <3>\n"
                              "-<T>-   *** 7, 12, 40\n"
                              "-<T>-   *** count identifieres: <400>\n"));
    std::vector<std::string> lines = linesOf(trace);
    const std::string prefix = "-<T>-   *** 100000, 100001";
    // rfind with position 0 tests whether the line starts with the prefix, without searching the
    // rest of it.
    auto longLine =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    // Must stop the test on failure, because the iterator is dereferenced next.
    ASSERT_NE(longLine, lines.end());
    // 128 ids make 6 + 127 * 8 = 1022 characters; one more would pass 1023.
    std::string idText = longLine->substr(std::string("-<T>-   *** ").size());
    EXPECT_EQ(idText.size(), 1022u);
    // The cut falls between two ids: the last eight characters are a comma, a blank and six whole
    // digits. Counting from 100000, the 128th id is 100127.
    EXPECT_EQ(idText.substr(idText.size() - 8), ", 100127");
}

// Runs each kind of model through all the name, path and type functions, so that their answers can
// be compared with one another for the same handle.
TEST_F(ModelsNamesTest, NamesAndPathsOfEachKind) {
    // The model is given the name "Bolt" while the expected answers say "bolt": names come back in
    // lower case. Folders keep their case, as "c:\\Proj\\" shows.
    putModel("c:\\work\\bolt.prt.2", modelOf("prt", "Bolt"));
    putModel("c:\\Proj\\box.asm", modelOf("asm"));
    putModel("c:\\work\\sheet.drw", modelOf("drw"));
    putModel("c:\\lib\\screws\\screw.prt.4", screwFamily());
    putModel("c:\\work\\cell.mfg", modelOf("mfg"));

    struct Case {
        const char* name;
        const char* folder;
        const char* file;
        const char* type;
        const char* modelName;
        const char* modelPath;
        const char* withVersion;
        int code;
        int subType;
        const char* subTypeLine;
    };
    // The version is the number at the end of the file name, so bolt.prt.2 gives ".2". A file
    // stored without a number, such as box.asm, gives ".0".
    const std::vector<Case> cases = {
        {"part", "c:\\work\\", "bolt", "prt", "bolt.prt", "c:\\work\\", "c:\\work\\bolt.prt.2", PRO_PART, 2,
         "subType <bolt.prt>: Solid Part\n"},
        {"assembly", "c:\\Proj\\", "box", "asm", "box.asm", "c:\\Proj\\", "c:\\Proj\\box.asm.0", PRO_ASSEMBLY, 6,
         "subType <box.asm>: Design Assembly\n"},
        {"drawing", "c:\\work\\", "sheet", "drw", "sheet.drw", "c:\\work\\", "c:\\work\\sheet.drw.0", PRO_DRAWING, 0,
         "<sheet.drw> has no sybType ...\n"},
        {"generic", "c:\\lib\\screws\\", "screw", "prt", "screw.prt", "c:\\lib\\screws\\",
         "c:\\lib\\screws\\screw.prt.4", PRO_PART, 2, "subType <screw.prt>: Solid Part\n"},
        // An instance lives in its generic's file: folder and version are the generic's.
        {"instance", "c:\\lib\\screws\\", "m6", "prt", "m6.prt", "c:\\lib\\screws\\", "c:\\lib\\screws\\m6.prt.4",
         PRO_PART, 2, "subType <m6.prt>: Solid Part\n"},
        // The host no longer knows manufacturing models: they are named and typed as assemblies.
        {"manufacturing", "c:\\work\\", "cell", "mfg", "cell.asm", "c:\\work\\", "c:\\work\\cell.asm.0", PRO_ASSEMBLY,
         14, "subType <cell.asm>: Manufacturing Assembly\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProMdl model = retrieveFrom(c.folder, c.file, c.type);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(getModelName(model).value_or("-"), c.modelName);
        EXPECT_EQ(getModelPath(model).value_or("-"), c.modelPath);
        // The folder ends in a backslash, so folder and name are joined with nothing in between.
        EXPECT_EQ(getModelNameWithPath(model).value_or("-"), std::string(c.modelPath) + c.modelName);
        EXPECT_EQ(getModelNameWithPathAndVersion(model).value_or("-"), c.withVersion);
        std::optional<std::string> name;
        std::optional<std::string> type;
        getModelNameAndType(model, &name, &type);
        EXPECT_EQ(name.value_or("-") + "." + type.value_or("-"), c.modelName);
        // Starts at a value that no row expects, so the call has to write the code itself.
        ProMdlType code = -1;
        EXPECT_EQ(getModelType(model, &code), 0);
        EXPECT_EQ(code, c.code);
        // Marks the end of the trace so far. The search below starts there, and a subtype line
        // from an earlier step cannot satisfy it.
        std::string before = traceText();
        EXPECT_EQ(getModelSubType(model), c.subType);
        EXPECT_NE(traceText().find(c.subTypeLine, before.size()), std::string::npos);
    }

    std::string trace = traceText();
    // The manufacturing model is reported by two functions, in different words: checkProMdlDataGet
    // prints the host's own upper case texts, getModelType the converted name and type.
    EXPECT_NE(trace.find("*** WF5 <checkProMdlDataGet>: type of <CELL><MFG> is wrong! -> is not longer supported\n"),
              std::string::npos);
    EXPECT_NE(trace.find("*** WF5 <getModelType>: type of <cell><asm> is wrong: <MFG>\n"), std::string::npos);
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    // Without this check the loop would pass with no message at all.
    ASSERT_FALSE(messages.empty());
    // Every message has to mention MFG, so the other kinds of model in the table must not raise
    // one.
    for (const standin::JournalEntry& message : messages) {
        EXPECT_EQ(message.title, "USER In Pro/Engineer not longer supported: %0s");
        EXPECT_NE(message.text.find("MFG"), std::string::npos);
    }
}

// Covers two handles the host rejects: a null one, and one whose model has left the session. Both
// must give the same answers.
TEST_F(ModelsNamesTest, ModelTheHostCannotDescribe) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    ProMdl bolt = retrieveFrom("", "bolt", "prt");
    // From here on bolt is not null but no longer stands for a model in the session.
    ASSERT_EQ(eraseModelsFromSession(nullptr), 0);

    // The cast gives both list elements the type ProMdl; the loop's element type could not be
    // deduced from a bare nullptr.
    for (ProMdl model : {static_cast<ProMdl>(nullptr), bolt}) {
        EXPECT_EQ(getModelName(model), std::nullopt);
        EXPECT_EQ(getModelPath(model), std::nullopt);
        EXPECT_EQ(getModelNameWithPath(model), std::nullopt);
        EXPECT_EQ(getModelNameWithPathAndVersion(model), std::nullopt);
        // On failure the name keeps its earlier content, so a caller cannot tell failure from the
        // text alone. The type may be passed as null when it is not wanted.
        std::optional<std::string> name = "kept";
        getModelNameAndType(model, &name, nullptr);
        EXPECT_EQ(name, "kept");
        // Unlike the name above, the code is overwritten on failure: 5 becomes 0.
        ProMdlType code = 5;
        EXPECT_EQ(getModelType(model, &code), PRO_TK_BAD_INPUTS);
        EXPECT_EQ(code, 0);
        // There is no error answer for the role. A model that cannot be read counts as normal, so
        // modelIsNormal does not prove that the handle is valid.
        EXPECT_EQ(getModelIs(model), modelIsNormal);
    }
    EXPECT_NE(traceText().find("*** getModelName() -> ProMdlDataGet() : -2 = PRO_TK_BAD_INPUTS"), std::string::npos);
}

// A field the host could not turn into text leaves the name or folder none, said under
// the function that wanted it: "<.prt>" or ":\\work\\" would name another model or
// folder. Each field of each builder fails in turn; the next call is whole again.
TEST_F(ModelsNamesTest, ANameOrFolderTheHostCouldNotConvertIsNone) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    ProMdl bolt = retrieveFrom("c:\\work\\", "bolt", "prt");
    ASSERT_NE(bolt, nullptr);
    // Both texts start as "kept". The failed result expected below is "kept.kept" whichever field
    // fails, so the function must write both texts or neither.
    auto nameAndType = [](ProMdl model) -> std::optional<std::string> {
        std::optional<std::string> name = "kept";
        std::optional<std::string> type = "kept";
        getModelNameAndType(model, &name, &type);
        return *name + "." + *type;
    };
    struct Case {
        const char* function;
        std::function<std::optional<std::string>()> build;
        // Has to match the number of conversions exactly. If it is too low, the last ones go
        // untested; if it is too high, the injected failure is not reached and the whole name
        // comes back where a failure is expected. The full name needs 4: 2 for the folder and 2
        // for the name.
        int fields;  // texts the builder converts
        std::optional<std::string> failed;
        std::string whole;
    };
    const std::vector<Case> cases = {
        {"getModelName", [&] { return getModelName(bolt); }, 2, std::nullopt, "bolt.prt"},
        {"getModelPath", [&] { return getModelPath(bolt); }, 2, std::nullopt, "c:\\work\\"},
        {"getModelNameWithPath", [&] { return getModelNameWithPath(bolt); }, 4, std::nullopt, "c:\\work\\bolt.prt"},
        {"getModelNameWithPathAndVersion", [&] { return getModelNameWithPathAndVersion(bolt); }, 4, std::nullopt,
         "c:\\work\\bolt.prt.0"},
        {"getModelNameAndType", [&] { return nameAndType(bolt); }, 2, "kept.kept", "bolt.prt"},
        {"getWorkingDirectory", [] { return getWorkingDirectory(); }, 1, std::nullopt, "c:\\work\\"},
    };
    for (const Case& c : cases) {
        for (int field = 0; field < c.fields; ++field) {
            SCOPED_TRACE(std::string(c.function) + ", field " + std::to_string(field));
            // Limits the search to this round, as the same line was already written for the
            // previous field.
            size_t before = traceText().size();
            // Lets the first "field" conversions succeed and fails the next one. With field 2 in
            // getModelNameWithPath, the third of its four conversions fails.
            standin::injectFailure("ProWstringToStringN", PRO_TK_GENERAL_ERROR, 1, field);
            EXPECT_EQ(c.build(), c.failed);
            // Cleared before the second build, which has to succeed.
            standin::clearFailures();
            std::string said =
                std::string("*** ") + c.function + "() -> ProWstringToStringN() : -1 = PRO_TK_GENERAL_ERROR\n";
            EXPECT_NE(traceText().substr(before).find(said), std::string::npos) << traceText().substr(before);
            EXPECT_EQ(c.build(), c.whole);
        }
    }

    // Retrieving by a name that could not be had asks the host for nothing.
    putModel("c:\\work\\nut.prt", modelOf("prt"));
    ProName wideName = L"nut";
    int retrievals = standin::callCount("ProMdlRetrieve");
    standin::injectFailure("ProWstringToStringN", PRO_TK_GENERAL_ERROR);
    // Starts as a valid handle, so the null expected below shows that the output is reset on
    // failure and does not keep the old model.
    ProMdl nut = bolt;
    EXPECT_NE(retrieveModelByName(wideName, PRO_PART, &nut), PRO_TK_NO_ERROR);
    standin::clearFailures();
    EXPECT_EQ(nut, nullptr);
    // An unchanged count shows that the function gave up before reaching the host, and did not
    // merely get an error from it.
    EXPECT_EQ(standin::callCount("ProMdlRetrieve"), retrievals);
    EXPECT_EQ(retrieveModelByName(wideName, PRO_PART, &nut), PRO_TK_NO_ERROR);
    EXPECT_EQ(getModelName(nut).value_or("-"), "nut.prt");
}

// The yes/no functions answer 1 or -1, not 1 or 0. Both values are true in a plain condition, so
// results must be compared with 1.
TEST_F(ModelsNamesTest, FamilyRoles) {
    putModel("c:\\lib\\screws\\screw.prt", screwFamily());
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    putModel("c:\\work\\sheet.drw", modelOf("drw"));
    putModel("c:\\work\\box.asm", modelOf("asm"));
    ProMdl screw = retrieveFrom("c:\\lib\\screws\\", "screw", "prt");
    ProMdl m6 = retrieveFrom("c:\\lib\\screws\\", "m6", "prt");
    ProMdl m8 = retrieveFrom("c:\\lib\\screws\\", "m8", "prt");
    ProMdl m8s = retrieveFrom("c:\\lib\\screws\\", "m8s", "prt");
    ProMdl bolt = retrieveFrom("", "bolt", "prt");

    struct Case {
        const char* name;
        ProMdl model;
        int generic;
        int instance;
        int role;
    };
    // The nested generic m8 is both at once: an instance of screw and the generic of m8s. That is
    // why the role has a fourth value beside normal, generic and instance.
    const std::vector<Case> cases = {
        {"normal part", bolt, -1, -1, modelIsNormal},
        {"generic", screw, 1, -1, modelIsGeneric},
        {"instance", m6, -1, 1, modelIsInstance},
        {"nested generic", m8, 1, 1, modelIsInstanceAndGeneric},
        {"instance of the nested generic", m8s, -1, 1, modelIsInstance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isGenericModel(c.model), c.generic);
        EXPECT_EQ(isInstanceModel(c.model), c.instance);
        EXPECT_EQ(getModelIs(c.model), c.role);
    }

    ProMdl generic = nullptr;
    // getGenericModelId climbs one level, from m8s to m8, while getHighestGenericModelId goes on
    // to the top, screw. The handles are compared directly, so the answer must be the model
    // already in the session and not a second copy.
    EXPECT_EQ(getGenericModelId(m8s, &generic), 0);
    EXPECT_EQ(generic, m8);
    EXPECT_EQ(getHighestGenericModelId(m8s, &generic), 0);
    EXPECT_EQ(generic, screw);
    EXPECT_EQ(getGenericModelId(m6, &generic), 0);
    EXPECT_EQ(generic, screw);
    // generic still holds screw from the call before; a model without a generic must reset it to
    // null.
    EXPECT_EQ(getGenericModelId(bolt, &generic), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(generic, nullptr);
    EXPECT_NE(traceText().find("*** getGenericModelId() -> ProFaminstanceGenericGet() : -4 = PRO_TK_E_NOT_FOUND"),
              std::string::npos);

    ProMdl sheet = retrieveFrom("", "sheet", "drw");
    ProMdl box = retrieveFrom("", "box", "asm");
    EXPECT_EQ(isDrawingModel(sheet), 1);
    EXPECT_EQ(isDrawingModel(box), -1);
    EXPECT_EQ(isAssemblyModel(box), 1);
    EXPECT_EQ(isAssemblyModel(bolt), -1);
}

// When the host cannot open an instance's generic, getGenericModelId looks for it by name. The
// test first leaves nothing to find, then puts a file where the search succeeds.
TEST_F(ModelsNamesTest, GenericThatTheHostCannotOpenIsRetrievedByName) {
    putModel("c:\\lib\\screws\\screw.prt", screwFamily());
    ProMdl oldGeneric = retrieveFrom("c:\\lib\\screws\\", "screw", "prt");
    ProMdl m6 = retrieveFrom("c:\\lib\\screws\\", "m6", "prt");
    ASSERT_NE(m6, nullptr);

    // The generic leaves the session and its file the instance's folder.
    ASSERT_EQ(standin::eraseModel(oldGeneric), 0);
    // With the file still there, the host could load the generic again and the search by name
    // would not be needed.
    removeTree("c:\\lib\\screws\\screw.prt");
    EXPECT_EQ(isInstanceModel(m6), 1);
    ProMdl generic = nullptr;
    // Confirms the starting point: asked directly, the host answers PRO_TK_CANT_OPEN. With another
    // answer, the checks below would not test the search by name.
    EXPECT_EQ(ProFaminstanceGenericGet(m6, PRO_B_TRUE, &generic), PRO_TK_CANT_OPEN);

    // Nowhere to be found: one more try with the exhaustive search, then the option is back.
    std::string before = traceText();
    // The caller gets the result of the search, PRO_TK_E_NOT_FOUND, and not the host's
    // PRO_TK_CANT_OPEN.
    EXPECT_EQ(getGenericModelId(m6, &generic), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(generic, nullptr);
    std::string trace = traceText().substr(before.size());
    EXPECT_NE(trace.find("set config.pro option <instance_search_exhaustive> to <yes>"), std::string::npos);
    EXPECT_NE(trace.find("set config.pro option <instance_search_exhaustive> to <>"), std::string::npos);
    // The option had no value before, so putting it back must leave none behind, not even "yes".
    EXPECT_TRUE(standin::configValues("instance_search_exhaustive").empty());
    // The host's first refusal is expected here and must not be logged as an error of that call.
    EXPECT_EQ(trace.find("ProFaminstanceGenericGet()"), std::string::npos);

    // Found by name where the host searches models (here the working directory).
    putModel("c:\\work\\screw.prt", screwFamily());
    EXPECT_EQ(getGenericModelId(m6, &generic), 0);
    ASSERT_NE(generic, nullptr);
    // The path tells which file was used: the new one in the working directory, not the removed
    // one in the library folder.
    EXPECT_EQ(getModelNameWithPath(generic).value_or(""), "c:\\work\\screw.prt");
}

TEST_F(ModelsNamesTest, DebugLinesOfRolesAndNames) {
    putModel("c:\\lib\\screws\\screw.prt", screwFamily());
    ProMdl screw = retrieveFrom("c:\\lib\\screws\\", "screw", "prt");
    settings.TRACE_DEBUG_ON = 1;
    // Finding the role asks both questions, instance and generic, so one call writes both of the
    // lines checked below.
    EXPECT_EQ(getModelIs(screw), modelIsGeneric);
    printModelNameWithPath(screw);
    std::string trace = traceText();
    EXPECT_NE(trace.find("model is NOT instance: <screw.prt>\n"), std::string::npos);
    EXPECT_NE(trace.find("model is generic: <screw.prt>\n"), std::string::npos);
    // The id is the handle cut down to an unsigned int. The step through uintptr_t is needed
    // because a pointer cannot be cast directly to a narrower integer. With 64-bit pointers the
    // line shows just the low 32 bits.
    std::string idLine = "<c:\\lib\\screws\\screw.prt>\tmodelId: <" +
                         std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(screw))) + ">\n";
    EXPECT_NE(trace.find("-<T>-     " + idLine), std::string::npos);
}

// Each row after the first takes one text to its limit and keeps the others below theirs, so a
// warning can be traced to a single text.
TEST_F(ModelsNamesTest, LengthWarningsOfTheNameBuildersAtTheirLimits) {
    struct Case {
        const char* name;
        size_t nameLength;  // of the model's name
        size_t device;      // characters of the device the host reports
        size_t path;        // of its path, backslashes included
        const char* type;
        // In the order of the calls made below, because the lists are compared element by element.
        std::vector<std::string> warned;  // functions that warn, with the text of the warning
    };
    // Warnings start at 20 characters for the device, 260 for the path, 4 for the type and 32 for
    // the name. The first row stays one below each and must be silent.
    const std::vector<Case> cases = {
        {"everything one below its limit", 31, 19, 259, "PRT", {}},
        // getModelPath warns above 20 only, which no device of the record reaches.
        {"a device of 20",
         31,
         20,
         259,
         "PRT",
         {"getModelNameWithPath: device", "getModelNameWithPathAndVersion: device"}},
        {"a device longer than the record holds",
         31,
         25,
         259,
         "PRT",
         {"getModelNameWithPath: device", "getModelNameWithPathAndVersion: device"}},
        {"a path of 260",
         31,
         1,
         260,
         "PRT",
         {"getModelPath: path", "getModelNameWithPath: path", "getModelNameWithPathAndVersion: path"}},
        {"a type of 4",
         31,
         1,
         2,
         "PRTX",
         {"getModelNameAndType: tmpType", "getModelName: type", "getModelNameWithPath: type",
          "getModelNameWithPathAndVersion: type"}},
        {"a name of 32",
         32,
         1,
         2,
         "PRT",
         {"getModelNameAndType: tmpName", "getModelName: name", "getModelNameWithPath: name",
          "getModelNameWithPathAndVersion: name"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "p";
        // The running number keeps the names distinct, so no row can get the model of an earlier
        // one from the session. For the first row the name is "p1" filled up with "n" to 31
        // characters.
        name += std::to_string(++n);
        name.resize(c.nameLength, 'n');
        ModelFile part = modelOf("prt", name);
        part.simulate.modelData.device = std::string(c.device, 'd');
        std::string path(c.path, 'f');
        // The first and last characters are overwritten, not added, so the length stays as given.
        // A path of 2 becomes two backslashes.
        path.front() = '\\';
        path.back() = '\\';
        part.simulate.modelData.path = path;
        part.simulate.modelData.type = c.type;
        putModel("c:\\work\\" + platform::lowerCase(name) + ".prt", part);
        ProMdl model = retrieveFrom("c:\\work\\", platform::lowerCase(name), "prt");
        ASSERT_NE(model, nullptr);

        size_t before = traceText().size();
        std::optional<std::string> shortName;
        std::optional<std::string> type;
        getModelNameAndType(model, &shortName, &type);
        getModelName(model);
        getModelPath(model);
        getModelNameWithPath(model);
        std::optional<std::string> full = getModelNameWithPathAndVersion(model);
        // The builders use the texts as the record holds them.
        std::string device(std::min<size_t>(c.device, 20), 'd');
        EXPECT_EQ(full.value_or("-"),
                  device + ":" + path + platform::lowerCase(name) + "." + platform::lowerCase(c.type) + ".0");

        std::vector<std::string> warned;
        // Any line with "*** " is counted, so an unexpected error message fails the row just as a
        // missing warning does.
        for (const std::string& line : linesOf(traceText().substr(before))) {
            size_t stars = line.find("*** ");
            if (stars == std::string::npos) {
                continue;
            }
            // "*** getModelPath (<text>): path is longer than PRO_PATH_SIZE" -> "getModelPath: path"
            std::string function = line.substr(stars + 4, line.find(' ', stars + 4) - stars - 4);
            // Searched from the end, because the text in the brackets is a name or path and comes
            // before the wording of the warning.
            size_t colon = line.rfind("): ");
            std::string what = line.substr(colon + 3, line.find(' ', colon + 3) - colon - 3);
            warned.push_back(function + ": " + what);
        }
        EXPECT_EQ(warned, c.warned);
    }
}

}  // namespace
