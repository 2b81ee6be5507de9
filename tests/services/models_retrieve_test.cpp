// Retrieval (plain, by folder, through search_path, simplified representations, the
// in-session fallback, the exhaustive retry, the framed error reports), session
// look-ups and lists, display and erasing.
#include "ProFiles.h"
#include "ProMdl.h"
#include "modelFile.h"
#include "models.h"
#include "modelsMenu.h"
#include "modelsRetrieve.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "support/addinFixture.h"
#include "trace.h"
#include "util.h"

namespace {

using standin::ModelFile;

class ModelsRetrieveTest : public AddinFixture {
  protected:
    // Retrieves without a folder, which leaves the search to the host, and hands back the model,
    // or null when there is none. The code goes to `status` when the caller passes one; a caller
    // that leaves it out has to check the returned model instead.
    static ProMdl retrieve(const std::string& name, const std::string& type, ProError* status = nullptr) {
        ProMdl model = nullptr;
        ProError result = retrieveModel(std::nullopt, name, type, &model);
        if (status != nullptr) {
            *status = result;
        }
        return model;
    }
    // Both texts are converted into the fixed-size wide buffers the host takes. The ASSERT leaves
    // only this helper when it fails, not the test that called it, so the test would go on with
    // the old option value.
    static void setOption(const char* option, const char* value) {
        ProName wideOption;
        ProPath wideValue;
        ProStringToWstringN(wideOption, option, PRO_NAME_SIZE);
        ProStringToWstringN(wideValue, value, PRO_PATH_SIZE);
        ASSERT_EQ(ProConfigoptSet(wideOption, wideValue), 0);
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(ModelsRetrieveTest, FindsFilesWhereTheHostLooks) {
    // bolt and shaft lie in the working directory, nut and washer in a folder the host reaches
    // only when it is named or listed in search_path. The versions 1 and 3 of shaft leave a gap,
    // so the highest number has to be picked, not the count of files.
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    putModel("c:\\lib\\nut.prt", modelOf("prt"));
    putModel("c:\\lib\\washer.prt", modelOf("prt"));
    putModel("c:\\work\\shaft.prt.1", modelOf("prt"));
    putModel("c:\\work\\shaft.prt.3", modelOf("prt"));
    setOption("search_path", "c:\\lib");

    struct Case {
        const char* name;
        // No value and an empty string both mean that no folder is given: "shaft" passes "" and is
        // still found in the working directory.
        std::optional<std::string> folder;
        const char* model;
        // A file stored without a version number is reported as version 0, so bolt.prt comes back
        // as bolt.prt.0, while shaft.prt.3 keeps its 3.
        const char* fullName;
    };
    const std::vector<Case> cases = {
        {"working directory", std::nullopt, "bolt", "c:\\work\\bolt.prt.0"},
        {"given folder", std::string("c:\\lib\\"), "washer", "c:\\lib\\washer.prt.0"},
        {"search path", std::nullopt, "nut", "c:\\lib\\nut.prt.0"},
        {"highest version", std::string(""), "shaft", "c:\\work\\shaft.prt.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProMdl model = nullptr;
        EXPECT_EQ(retrieveModel(c.folder, c.model, "prt", &model), 0);
        // A missing name becomes "", which equals none of the expected names, so it shows up as a
        // failed comparison instead of an access to an empty optional.
        EXPECT_EQ(getModelNameWithPathAndVersion(model).value_or(""), c.fullName);
        // The working directory is the one before the retrieval.
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    }

    // With a folder the trace names the model by its full path; with the empty folder of the shaft
    // case it is the bare file name. The error count is written between the in and out lines even
    // when it is 0.
    std::string trace = traceText();
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-   retrieveModel (c:\\lib\\washer.prt) -> in\n"
                              "-<T>-     retrieveModel: found <0> errors\n"
                              "-<T>-   retrieveModel (c:\\lib\\washer.prt) -> out: 0\n"));
    EXPECT_TRUE(has(trace, "retrieveModel (shaft.prt) -> in\n"));

    // From a full file name, version and all.
    ProMdl model = nullptr;
    // There is no version 7 of nut.prt, and the call succeeds all the same: the number in the path
    // does not have to match a file. The name read back has neither folder nor version.
    EXPECT_EQ(retrieveModelFromPath(std::string("c:\\lib\\nut.prt.7"), &model), 0);
    EXPECT_EQ(getModelName(model).value_or(""), "nut.prt");
}

TEST_F(ModelsRetrieveTest, MissingFileIsReportedByKind) {
    settings.SHOW_RETRIEVE_ERROR_DIALOG = 1;
    // Starts at 0, the code for success, so the expected code must really have been written by the
    // retrieval.
    ProError status = 0;
    EXPECT_EQ(retrieve("ghost", "prt", &status), nullptr);
    EXPECT_EQ(status, PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(retrieve("ghost", "drw", &status), nullptr);
    EXPECT_EQ(status, PRO_TK_E_NOT_FOUND);

    std::string trace = traceText();
    EXPECT_TRUE(has(trace, "could not retrieve model <ghost.prt>. Check <instance_search_exhaustive> ...\n"));
    // The hint to check the option is written, but no attempt to set it: with the retry setting as
    // the fixture leaves it, one failed retrieval is the end of the matter.
    EXPECT_FALSE(has(trace, "try to set \"instance_search_exhaustive\""));
    EXPECT_FALSE(has(trace, "<ghost.drw>. Check"));
    // The drawing fails with the same code, -4, which is PRO_TK_E_NOT_FOUND, but without the hint
    // about instances that the part gets.
    EXPECT_TRUE(has(trace, "retrieveModel (ghost.drw) -> out: -4\n"));
    // Only the part gets the dialog: drawings have no retrieval report.
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    // The size is asserted before the first entry is read, since indexing an empty vector is
    // undefined. One entry for two failed retrievals shows that the drawing added none.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "retrieve model");
    EXPECT_EQ(dialogs[0].text, "could not retrieve model ghost.prt");
}

TEST_F(ModelsRetrieveTest, ModelInSessionWithoutItsFileIsAccepted) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    ProMdl first = retrieve("bolt", "prt");
    ASSERT_NE(first, nullptr);
    // Only the file goes away. The model stays in the session, so the next retrieval fails at the
    // host although the model can still be used.
    removeTree("c:\\work\\bolt.prt");

    ProError status = -1;
    // The very same handle must come back, not a second copy of the model. `status` starts at -1
    // so that the 0 checked next is known to come from this call.
    EXPECT_EQ(retrieve("bolt", "prt", &status), first);
    EXPECT_EQ(status, 0);
    std::string trace = traceText();
    EXPECT_TRUE(has(trace, "??? could not retrieve model <bolt>.<prt> but it is in session -> is ok\n"));
    // The look-up in the session settles the matter before the advice for a model that was not
    // found is written.
    EXPECT_FALSE(has(trace, "Check <instance_search_exhaustive>"));
}

TEST_F(ModelsRetrieveTest, FailingModelFilesGiveTheHostsCode) {
    ModelFile refused = modelOf("prt");
    // This file is well formed and the host is told to refuse it, whereas the next one breaks off
    // in the middle of its text and cannot be parsed. The two ways of failing must stay apart in
    // the returned code.
    refused.simulate.retrieval = PRO_TK_GENERAL_ERROR;
    putModel("c:\\work\\refused.prt", refused);
    writeFile("c:\\work\\broken.prt", "{ \"type\": \"prt\", ");

    struct Case {
        const char* name;
        ProError code;  // what the host answered for the file
    };
    const Case cases[] = {
        {"refused", PRO_TK_GENERAL_ERROR},
        {"broken", PRO_TK_INVALID_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProError status = 0;
        EXPECT_EQ(retrieve(c.name, "prt", &status), nullptr);
        EXPECT_EQ(status, c.code);
        ProMdl inSession = nullptr;
        // A failed retrieval must leave nothing behind in the session, or a later look-up would
        // hand out a model that never loaded.
        EXPECT_EQ(initModel(c.name, "PRT", &inSession), PRO_TK_E_NOT_FOUND);
    }
    // The host's code is passed through unchanged to the closing trace line: -1 is
    // PRO_TK_GENERAL_ERROR.
    EXPECT_TRUE(has(traceText(), "retrieveModel (refused.prt) -> out: -1\n"));
}

TEST_F(ModelsRetrieveTest, RetrievalErrorsAreFramedAndTheTraceStateKept) {
    ModelFile box = modelOf("asm");
    // Two retrieval errors and three lists of feature ids: 11 and 12 failed, 13 is a child of a
    // failed feature, and the list for external failures is empty. The model is still retrieved;
    // the errors are only reported.
    box.simulate.retrievalErrors = {"component lid.prt not found", "component pin.prt not found"};
    box.simulate.failedFeatures = standin::FailedFeatures{{11, 12}, {13}, {}};
    putModel("c:\\work\\box.asm", box);
    settings.SHOW_RETRIEVE_ERROR_DIALOG = 1;

    // Taken before the first retrieval and compared at the end, so an id array that one of the
    // three retrievals below did not free would show as a higher count.
    int arraysBefore = standin::liveArrays();
    // The trace is off at work: the block is written anyway and the trace stays off.
    traceOff();
    ASSERT_NE(retrieve("box", "asm"), nullptr);
    EXPECT_LT(traceEnabled, 0);
    // The frame line is "*** " followed by 61 asterisks; the expected blocks below are built
    // around it because it occurs four times.
    std::string stars = "*** " + std::string(61, '*');
    std::string trace = traceText();
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     \n"
                              "-<T>-     " +
                                  stars +
                                  "\n"
                                  "-<T>-     *** retrieveModel: <box.asm> found <2> errors\n"
                                  "-<T>-     " +
                                  stars +
                                  "\n"
                                  "-<T>-     \n"));
    // The second block lists the ids by kind, each list with its count first. The empty third list
    // still gets its heading, a count of 0 and a line with nothing after the asterisks.
    EXPECT_TRUE(containsBlock(trace, "-<T>-     " + stars +
                                         "\n"
                                         "-<T>-     *** model retrieved with feature failer: <box.asm>\n"
                                         "-<T>-     " +
                                         stars +
                                         "\n"
                                         "-<T>-       *** failed feature identifiers:\n"
                                         "-<T>-         *** count identifieres: <2>\n"
                                         "-<T>-         *** 11, 12\n"
                                         "-<T>-       *** child of failed feature identifiers:\n"
                                         "-<T>-         *** count identifieres: <1>\n"
                                         "-<T>-         *** 13\n"
                                         "-<T>-       *** child of external failed feature identifiers:\n"
                                         "-<T>-         *** count identifieres: <0>\n"
                                         "-<T>-         *** \n"
                                         "-<T>-     " +
                                         stars + "\n"));
    // The trace was switched on for the report alone: the closing line of the retrieval is already
    // missing again.
    EXPECT_FALSE(has(trace, "retrieveModel (box.asm) -> out"));
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    // Looked at before the further retrievals of the same model, so the one dialog belongs to the
    // first of them.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, "found 2 errors on retrieving model box.asm");

    // A retrieval while the trace is on leaves it on for the rest of the command.
    traceOn();
    // The model is in the session by now, but its retrieval still runs to the end and returns 0,
    // this time with the closing line in the trace.
    ASSERT_NE(retrieve("box", "asm"), nullptr);
    EXPECT_GE(traceEnabled, 0);
    EXPECT_TRUE(has(traceText(), "retrieveModel (box.asm) -> out: 0\n"));
    // Without switching the trace off at work, the block leaves the trace on.
    settings.TRACE_OFF_AT_WORK = -1;
    traceOff();
    ASSERT_NE(retrieve("box", "asm"), nullptr);
    EXPECT_GE(traceEnabled, 0);
    // The three id lists went back to the host.
    EXPECT_EQ(standin::liveArrays(), arraysBefore);
}

TEST_F(ModelsRetrieveTest, ExhaustiveRetryFollowsSettingAndOption) {
    // Only a search through every family table finds an instance of a folder without
    // an index file.
    ModelFile screw = modelOf("prt");
    // The table has one row, M6, and no columns, which is enough to make screw a generic with an
    // instance. No index file is written next to it, so a plain retrieval of m6 has nothing to go
    // by.
    screw.familyTable = standin::FamilyTable{};
    screw.familyTable->rows.push_back(standin::FamilyRow{});
    screw.familyTable->rows.back().name = "M6";
    putModel("c:\\work\\screw.prt", screw);

    struct Case {
        const char* name;
        int retry;
        const char* option;  // instance_search_exhaustive before, "" unset
        const char* model;
        ProError status;
        // The texts are looked for one by one, not in order. Those in `absent` must not occur in
        // the part of the trace this case wrote.
        std::vector<std::string> lines;
        std::vector<std::string> absent;
        bool readFails = false;  // the option cannot be read
    };
    // For "retry finds the instance" the option is unset and the retry is on: the first search for
    // m6 fails, the option goes to "yes", the second search reads the family table and returns 0,
    // and the option ends up unset again. With "yes" from the start a second search could find no
    // more than the first, so it is left out.
    const std::vector<Case> cases = {
        // Without the user's value to put back, the option is not touched.
        {"the option cannot be read",
         1,
         "no",
         "ghost",
         PRO_TK_E_NOT_FOUND,
         {"ProConfigoptArrayGet() : -1 = PRO_TK_GENERAL_ERROR"},
         {"try to retrieve again"},
         true},
        {"retry off",
         -1,
         "",
         "ghost",
         PRO_TK_E_NOT_FOUND,
         {"could not retrieve model <ghost.prt>. Check <instance_search_exhaustive> ...\n"},
         {"try to retrieve again"}},
        {"retry fails",
         1,
         "",
         "ghost",
         PRO_TK_E_NOT_FOUND,
         {"try to set \"instance_search_exhaustive\" to \"yes\"\n", "try to retrieve again ...\n",
          "*** ... ok. could not retrieve it ...\n"},
         {}},
        {"retry finds the instance", 1, "", "m6", PRO_TK_NO_ERROR, {"... ok. successfully retrieved it ...\n"}, {}},
        {"option already yes",
         1,
         "yes",
         "ghost",
         PRO_TK_E_NOT_FOUND,
         {"\"instance_search_exhaustive\" is set to \"yes\" -> do not try a second retrieve\n"},
         {"try to retrieve again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOption("instance_search_exhaustive", c.option);
        settings.RETRY_INSTANCE_SEARCH_EXHAUSTIVE = c.retry;
        // The trace of the earlier cases is cut off by this length. Otherwise "try to retrieve
        // again" from one case would spoil the check for its absence in a later one.
        std::string before = traceText();
        ProError status = 0;
        if (c.readFails) {
            // Injected after the option was set and cleared right after the retrieval, so the
            // failure meets the retrieval and not the preparation or the checks.
            standin::injectFailure("ProConfigoptArrayGet", PRO_TK_GENERAL_ERROR);
        }
        ProMdl model = retrieve(c.model, "prt", &status);
        standin::clearFailures();
        EXPECT_EQ(status, c.status);
        // Model and status must agree: a model exactly when the code is PRO_TK_NO_ERROR, null
        // otherwise.
        EXPECT_EQ(model != nullptr, c.status == PRO_TK_NO_ERROR);
        std::string trace = traceText().substr(before.size());
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(has(trace, line)) << line;
        }
        for (const std::string& line : c.absent) {
            EXPECT_FALSE(has(trace, line)) << line;
        }
        // The option is as it was.
        std::vector<std::string> values = standin::configValues("instance_search_exhaustive");
        // An unset option has no values at all, which is treated as the "" of the case. This also
        // holds for the case whose option could not be read: it has to stay "no".
        EXPECT_EQ(values.empty() ? std::string() : values[0], c.option);
        if (model != nullptr) {
            EXPECT_EQ(isInstanceModel(model), 1);
        }
    }
}

TEST_F(ModelsRetrieveTest, SimplifiedRepresentationFirstWhenAsked) {
    ModelFile lean = modelOf("prt");
    // Only lean has a simplified representation and only symbolic a symbolic one. plain has
    // neither and sheet is a drawing, which covers the fallback and a kind that is not asked for
    // in this way.
    lean.simplifiedReps = {4};
    putModel("c:\\work\\lean.prt", lean);
    putModel("c:\\work\\plain.prt", modelOf("prt"));
    ModelFile symbolic = modelOf("asm");
    symbolic.symbolicRep = true;
    putModel("c:\\work\\symbolic.asm", symbolic);
    ModelFile sheet = modelOf("drw");
    putModel("c:\\work\\sheet.drw", sheet);
    settings.RETRIEVE_SIMP_REP = 1;
    settings.TRACE_DEBUG_ON = 1;

    struct Case {
        const char* name;
        const char* type;
        const char* line;  // "" none
    };
    const std::vector<Case> cases = {
        {"lean", "prt", "ProPartSimprepRetrieve has worked correct!!\n"},
        {"plain", "prt", "ProPartSimprepRetrieve has not worked correct!! -> try normal retrieve\n"},
        {"symbolic", "asm", "ProSymbSimprepRetrieve has worked correct!!\n"},
        {"sheet", "drw", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = traceText();
        // A model comes back in all four cases: for plain the failed attempt at a simplified
        // representation is followed by a normal retrieval.
        EXPECT_NE(retrieve(c.name, c.type), nullptr);
        std::string trace = traceText().substr(before.size());
        // An empty text is found in any string, so a "" in the table must not reach the first
        // check; it asks for the opposite, that no such attempt was traced.
        if (*c.line != '\0') {
            EXPECT_TRUE(has(trace, c.line));
        } else {
            EXPECT_FALSE(has(trace, "Simprep"));
        }
    }
    // lean and plain each cost one attempt, the failed one included, which makes 2. The assembly
    // goes through the other host function once, and the drawing calls neither.
    EXPECT_EQ(standin::callCount("ProPartSimprepRetrieve"), 2);
    EXPECT_EQ(standin::callCount("ProSymbSimprepRetrieve"), 1);
}

TEST_F(ModelsRetrieveTest, InstancesOfAGenericAsGenericRecords) {
    ModelFile screw = modelOf("prt");
    screw.familyTable = standin::FamilyTable{};
    for (const char* name : {"M6", "M8"}) {
        screw.familyTable->rows.push_back(standin::FamilyRow{});
        screw.familyTable->rows.back().name = name;
    }
    putModel("c:\\lib\\screws\\screw.prt", screw);
    ProMdl generic = nullptr;
    ASSERT_EQ(retrieveModel(std::string("c:\\lib\\screws\\"), "screw", "prt", &generic), 0);

    // The three names cover an instance with its extension, one without, and one that does not
    // exist. The last also carries a folder of its own, to see whether that survives the failure.
    std::vector<visitModelStruct> instances(3);
    instances[0].name = "m6.prt";
    instances[1].name = "m8";
    instances[2].name = "ghost.prt";
    instances[2].path = "c:\\old\\";
    std::vector<visitModelStruct> records;
    // One missing instance decides the returned code, yet the records are filled all the same. A
    // caller has to look at each record to learn which instance failed.
    EXPECT_EQ(retrieveGenericListSuppressed(generic, instances, &records), PRO_TK_E_NOT_FOUND);

    // One record per requested instance, in the order of the request; the failed one keeps its
    // place, so the indexes of both lists match.
    ASSERT_EQ(records.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(records[i].modelId, nullptr);
        EXPECT_EQ(records[i].visitType, visitTypeGeneric);
        EXPECT_EQ(records[i].genericModelId, generic);
        // The requests for these two had no path. The folder comes from the generic, whose file
        // lies there.
        EXPECT_EQ(records[i].path, "c:\\lib\\screws\\");
        EXPECT_EQ(records[i].modelIs, modelIsInstance);
        EXPECT_EQ(records[i].subType, PROMDLSTYPE_PART_SOLID);
        // In these records -1 stands for no error and 1 for a failed retrieval, so a plain test
        // for non-zero would take both for errors.
        EXPECT_EQ(records[i].retrieveError, -1);
    }
    EXPECT_EQ(records[0].name, "m6.prt");
    // The request said "m8" only; the type of the generic supplies the extension.
    EXPECT_EQ(records[1].name, "m8.prt");
    EXPECT_EQ(records[2].modelId, nullptr);
    EXPECT_EQ(records[2].name, "ghost.prt");
    // For the failed instance the folder from the request is kept, not replaced by that of the
    // generic.
    EXPECT_EQ(records[2].path, "c:\\old\\");
    EXPECT_EQ(records[2].retrieveError, 1);
    // Asked for as simplified representations; the setting is back afterwards.
    EXPECT_EQ(standin::callCount("ProPartSimprepRetrieve"), 3);
    // The function switches the setting on for its own retrievals and must put it back, or later
    // retrievals in the same session would also ask for simplified representations.
    EXPECT_EQ(settings.RETRIEVE_SIMP_REP, -1);

    std::string trace = traceText();
    EXPECT_TRUE(has(trace, "retrieveGenericListSuppressed (generic: <screw.prt>) -> in\n"));
    EXPECT_TRUE(has(trace, "retrieveModel (c:\\lib\\screws\\m8.prt) -> in\n"));
    EXPECT_TRUE(has(trace, "retrieveGenericListSuppressed (generic: <screw.prt>) -> out: -4\n"));
}

TEST_F(ModelsRetrieveTest, SessionLookUpByTypeText) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    ProMdl bolt = retrieve("bolt", "prt");
    ASSERT_NE(bolt, nullptr);

    struct Case {
        const char* type;
        ProError status;
        bool found;
    };
    // Upper and lower case count the same, and XPR leads to the part as well. A known type without
    // such a model gives PRO_TK_E_NOT_FOUND, while a text that is no type at all gives
    // PRO_TK_GENERAL_ERROR.
    const std::vector<Case> cases = {
        {"PRT", 0, true},
        {"prt", 0, true},
        {"XPR", 0, true},
        {"ASM", PRO_TK_E_NOT_FOUND, false},
        {"xyz", PRO_TK_GENERAL_ERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A value that is neither null nor a real handle, and is never dereferenced. When the
        // look-up fails, the null checked below must therefore have been written by initModel
        // itself.
        ProMdl model = reinterpret_cast<ProMdl>(1);
        EXPECT_EQ(initModel("BOLT", c.type, &model), c.status);
        EXPECT_EQ(model, c.found ? bolt : nullptr);
    }
    ProMdl model = nullptr;
    // Neither the folder c:\else nor version 4 exists: the look-up takes just the name and the
    // type from the path.
    EXPECT_EQ(initModelFromPath(std::string("c:\\else\\bolt.prt.4"), &model), 0);
    EXPECT_EQ(model, bolt);
    EXPECT_EQ(findModelInSession("bolt", "PRT", &model), 0);

    std::string trace = traceText();
    EXPECT_TRUE(has(trace, "*** model <BOLT> has unknown type <xyz>\n"));
    EXPECT_TRUE(has(trace, "*** initModel() -> () : -1 = PRO_TK_GENERAL_ERROR"));
    // A model that is simply not in the session is an ordinary answer and leaves no error line for
    // the host call, unlike the unknown type above.
    EXPECT_FALSE(has(trace, "ProMdlInit (Assembly)"));
}

TEST_F(ModelsRetrieveTest, SessionListInKindOrder) {
    settings.TRACE_DEBUG_ON = 1;
    int arraysBefore = standin::liveArrays();
    EXPECT_TRUE(getModelsInSession().empty());
    EXPECT_TRUE(has(traceText(), "0 models in session!\n"));

    ModelFile sheet = modelOf("drw");
    sheet.drawing = standin::DrawingContent{};
    // The drawing refers to bolt.prt, so retrieving it brings the part into the session too. Two
    // retrievals thus give three models.
    sheet.drawing->models = {"bolt.prt"};
    putModel("c:\\work\\sheet.drw", sheet);
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    putModel("c:\\work\\box.asm", modelOf("asm"));
    ASSERT_NE(retrieve("sheet", "drw"), nullptr);
    ASSERT_NE(retrieve("box", "asm"), nullptr);

    std::vector<std::string> names;
    EXPECT_EQ(getModelsInSessionAsName(&names), 3);
    // The order is by kind, assembly before part before drawing, although the drawing was
    // retrieved first.
    EXPECT_EQ(names, (std::vector<std::string>{"box.asm", "bolt.prt", "sheet.drw"}));
    std::vector<ProMdl> parts = getSpecificModelsInSession(PRO_PART);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(getModelName(parts[0]).value_or(""), "bolt.prt");
    EXPECT_TRUE(getSpecificModelsInSession(PRO_LAYOUT).empty());
    EXPECT_TRUE(has(traceText(), "found no model of the specific type ...\n"));
    // The lists the host allocates for these queries have to be freed, also when the session is
    // empty or no model of the kind is found.
    EXPECT_EQ(standin::liveArrays(), arraysBefore);
}

TEST_F(ModelsRetrieveTest, DisplayUsesOneWindowPerModel) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    putModel("c:\\work\\nut.prt", modelOf("prt"));
    ProMdl bolt = retrieve("bolt", "prt");
    ProMdl nut = retrieve("nut", "prt");
    ProMdl current = nullptr;
    // Without a window there is no current model: the call fails and the handle stays null.
    EXPECT_NE(getCurrentModel(&current), 0);
    EXPECT_EQ(current, nullptr);

    // No window yet: the current-window request makes one and makes it current.
    EXPECT_EQ(displayModel(bolt, -1), 0);
    EXPECT_EQ(getCurrentModel(&current), 0);
    EXPECT_EQ(current, bolt);

    // A new window for nut is shown but not made current.
    EXPECT_EQ(displayModel(nut, 1), 0);
    EXPECT_EQ(getCurrentModel(&current), 0);
    EXPECT_EQ(current, bolt);

    // A model that has a window gets no second one.
    standin::journalClear();
    EXPECT_EQ(displayModel(nut, 1), 0);
    std::vector<int> windows;
    EXPECT_EQ(visitWindows(&windows), 0);
    // Three display calls, but two windows: the second request for nut found its window and opened
    // none.
    EXPECT_EQ(windows.size(), 2u);
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "USER do not open new window: window exists for: %0s");
    EXPECT_EQ(getCurrentModel(&current), 0);
    // Instead of a new window the existing one is activated, which makes nut current. When its
    // window was first opened, bolt had stayed current.
    EXPECT_EQ(current, nut);
    EXPECT_EQ(activateModelWindow(bolt), 0);
    ProMdl shown = nullptr;
    // Windows are listed in the order they were opened, so index 1 is that of nut. Activating bolt
    // just before does not change what it shows.
    EXPECT_EQ(getWindowModel(windows[1], &shown), 0);
    EXPECT_EQ(shown, nut);
}

TEST_F(ModelsRetrieveTest, EraseKeepsDisplayedModels) {
    putModel("c:\\work\\bolt.prt", modelOf("prt"));
    putModel("c:\\work\\nut.prt", modelOf("prt"));
    ProMdl bolt = retrieve("bolt", "prt");
    // The handle is not kept, because it is of no use once the model has been erased below.
    ASSERT_NE(retrieve("nut", "prt"), nullptr);
    ASSERT_EQ(displayModel(bolt, 1), 0);
    EXPECT_EQ(isModelModified(bolt), -1);

    // bolt is shown in a window and nut is not. The call erases nut and leaves bolt, whose handle
    // stays valid for the comparison that follows.
    EXPECT_EQ(eraseModelsFromSession(bolt), 0);
    std::vector<ProMdl> left = getModelsInSession();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], bolt);
    ProMdl nut = nullptr;
    EXPECT_EQ(initModel("nut", "prt", &nut), PRO_TK_E_NOT_FOUND);
}

}  // namespace
