// The notification handlers: their registration from the settings, each handler fired
// by the host operation that fires it, the neutral data files of drawings on save and
// on window vacate, and the trace state the forced handlers leave behind.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProMdl.h"
#include "ProNotify.h"
#include "ProSolid.h"
#include "commands/ndfFixture.h"
#include "commands/registrations.h"
#include "failures.h"
#include "modelSession.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "notify.h"
#include "settings.h"
#include "standin.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

// The names of the handler blocks a trace opens, in order.
std::vector<std::string> blocksIn(const std::string& trace) {
    // Only the opening lines count: a closing line says "-> out" and fails the second search, so a
    // handler run gives one name. The name lies between the two patterns, and 12 is the length of
    // the first one. In "-<T>-     ----------- savePostAction () -> in -----------" the dashes
    // start at 10 and " () -> in" at 36, so 14 characters are taken from 22 on.
    std::vector<std::string> names;
    for (const std::string& line : linesOf(trace)) {
        size_t open = line.find("----------- ");
        size_t close = line.find(" () -> in -----------");
        if (open != std::string::npos && close != std::string::npos) {
            names.push_back(line.substr(open + 12, close - open - 12));
        }
    }
    return names;
}

// The settings are global and reach the registrations only when setOrUnsetNotifications() runs, so
// a test changes a setting first and calls registerAsSet() after it. The inherited drawing and
// load are made public because the case lambdas call them through a NotifyTest reference, which
// protected access from a test's own derived class would not allow.
class NotifyTest : public NdfFixture {
  public:
    // For the cases' own set-up.
    using NdfFixture::drawing;
    using NdfFixture::load;

  protected:
    // GoogleTest runs this even when a fatal assertion has ended the test body, which a reset at
    // the end of each test would not survive.
    void TearDown() override {
        // A test that fails halfway leaves no setting to the next one.
        initSettings(std::nullopt);
        NdfFixture::TearDown();
    }
    // Registers the handlers as the settings now say, with the trace of it out of the way.
    void registerAsSet() {
        setOrUnsetNotifications();
        // A test that sets no later mark of its own reads its trace from here, as the
        // manufacturing model's test does.
        mark();
    }
    // Logging alone is not enough for the save handler: with USE_NOTIFICATION on and the files on
    // save off, the registration pass unsets it. All three settings are therefore on, 1 meaning on
    // and -1 off.
    void everyHandler() {
        settings.USE_NOTIFICATION = 1;
        settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE = 1;
        settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW = 1;
        registerAsSet();
    }
    // The drawing "housing" and its part "bracket" in session, PDF as the one type of
    // neutral data file, and the handlers registered with `setting` on.
    std::pair<ProMdl, ProMdl> drawingWithPdf(int* setting) {
        *setting = 1;
        // The setting behind the pointer and the type list are both in place before the pass below
        // reads the settings.
        settings.NDF_TYPES = "PRO_PDF_EXPORT";
        registerAsSet();
        // Loading comes after the registration and so after its mark. A test that checks the trace
        // of one operation marks again just before it.
        ProMdl housing = drawing();
        return {housing, standin::findModel("bracket.prt")};
    }
    // The check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value. A failed retrieval is recorded, and the test goes on with whatever the host left in
    // the pointer, null at the start.
    ProMdl retrieved(const wchar_t* name, ProMdlType type) {
        ProMdl model = nullptr;
        EXPECT_EQ(ProMdlRetrieve(name, type, &model), 0);
        return model;
    }
};

// Each row sets four settings, runs one registration pass and compares two records of it: the host
// calls, which must match completely and in order, and selected trace lines.
TEST_F(NotifyTest, RegistrationFollowsTheSettings) {
    const std::vector<std::string> unsetLogging = {"Unset 19", "Unset 18", "Unset 3",  "Unset 11",
                                                   "Unset 10", "Unset 22", "Unset 36", "Unset 24"};
    // One entry shorter than the list above: 24 is unset while logging is off, but has no matching
    // call while it is on.
    const std::vector<std::string> setLogging = {"Set 19", "Set 18", "Set 3", "Set 11", "Set 10", "Set 22", "Set 36"};
    // The first list is taken by value, so the additions go to a copy and the two shared lists
    // stay as they are for the next row. The defaults row becomes the eight unset calls followed
    // by "Set 2" and "Set 42".
    auto with = [](std::vector<std::string> calls, std::vector<std::string> more) {
        calls.insert(calls.end(), more.begin(), more.end());
        return calls;
    };
    // The rows "defaults" and "files on save" expect the same calls and differ only in their trace
    // lines, so both records are needed to tell them apart.
    struct Case {
        const char* name;
        int useNotification;
        int ndfOnSave;
        int ndfOnClose;
        int debug;
        std::vector<std::string> calls;
        std::vector<std::string> lines;  // trace lines after the heading, in order
    } cases[] = {
        {"defaults",
         -1,
         -1,
         -1,
         -1,
         with(unsetLogging, {"Set 2", "Set 42"}),
         {"set allways notification: PRO_FEATURE_REGEN_FAILURE"}},
        {"logging, no files on save",
         1,
         -1,
         -1,
         -1,
         with(setLogging, {"Unset 2", "Set 42"}),
         {"set allways notification: PRO_FEATURE_REGEN_FAILURE"}},
        {"files on save",
         -1,
         1,
         -1,
         -1,
         with(unsetLogging, {"Set 2", "Set 42"}),
         {"set notification for PRO_MDL_SAVE_POST -> CREATE_NDF_FOR_DRAWINGS_ON_SAVE: <1>",
          "set allways notification: PRO_FEATURE_REGEN_FAILURE"}},
        {"logging and files on close",
         1,
         -1,
         1,
         -1,
         with(setLogging, {"Unset 2", "Set 91", "Set 42"}),
         {"set notification PRO_WINDOW_VACATE_PRE because parameter CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW is set "
          "to YES",
          "set allways notification: PRO_FEATURE_REGEN_FAILURE"}},
        {"debug",
         1,
         1,
         -1,
         1,
         with(setLogging, {"Set 2", "Set 42"}),
         {"set notifications -> USE_NOTIFICATION: <1>",
          "set notification for PRO_MDL_SAVE_POST -> CREATE_NDF_FOR_DRAWINGS_ON_SAVE: <1>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row assigns all four settings, including those that stay at -1, so nothing carries
        // over from the row before.
        settings.USE_NOTIFICATION = c.useNotification;
        settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE = c.ndfOnSave;
        settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW = c.ndfOnClose;
        settings.TRACE_DEBUG_ON = c.debug;
        // The call log keeps growing over the rows. Its size before the pass is the index from
        // which the calls of this row are read.
        size_t from = standin::callLog().size();
        mark();
        setOrUnsetNotifications();
        EXPECT_EQ(registrationsSince(from), c.calls);
        std::string trace = traceSinceMark();
        EXPECT_TRUE(containsBlock(trace,
                                  "-<T>-   \n"
                                  "-<T>-   --------------------------------------------------------------------\n"
                                  "-<T>-   set or unset notifications\n"
                                  "-<T>-   --------------------------------------------------------------------\n"
                                  "-<T>-   \n"));
        // The search for a line starts where the one before it was found, which checks the order.
        // Once a line is missing, the position is npos and the later lines of the row fail as
        // well.
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = trace.find("-<T>-   " + line + "\n", at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << trace;
        }
        // A refused registration is traced with "***", so this shows that the host accepted the
        // whole pass.
        EXPECT_EQ(trace.find("***"), std::string::npos) << trace;
    }
}

// A refusal is reported and the pass goes on with the next registration.
TEST_F(NotifyTest, ARefusedRegistrationIsReported) {
    // With the defaults the logging handlers are only unset, so the first ProNotificationSet call
    // of the pass is the one for savePostAction, and the failure lands there.
    standin::injectFailure("ProNotificationSet", PRO_TK_GENERAL_ERROR);
    size_t from = standin::callLog().size();
    mark();
    setOrUnsetNotifications();
    // The error line is followed directly by the line of the next registration, which has no error
    // of its own.
    EXPECT_TRUE(containsBlock(traceSinceMark(),
                              "-<T>-   *** setOrUnsetNotifications() -> ProNotificationSet <savePostAction>() : -1 = "
                              "PRO_TK_GENERAL_ERROR\n"
                              "-<T>-   set allways notification: PRO_FEATURE_REGEN_FAILURE\n"));
    EXPECT_EQ(registrationsSince(from).back(), "Set 42");
}

// Each handler runs inside the host operation that fires its event, in the host's order.
TEST_F(NotifyTest, EachHandlerIsFiredByItsHostOperation) {
    struct Case {
        const char* name;
        void (*before)(NotifyTest&);  // what the operation needs, before the trace is marked
        void (*operation)();
        std::vector<std::string> blocks;
        std::vector<std::string> lines;  // lines the blocks hold, in order
        int regenerationFailedAfter;
    } cases[] = {
        {"retrieval",
         [](NotifyTest&) { ModelBuilder("prt", "BOLT").write("c:\\work\\bolt.prt"); },
         [] {
             ProMdl model = nullptr;
             ASSERT_EQ(ProMdlRetrieve(L"bolt", PRO_PART, &model), 0);
         },
         {"retrievePostAction", "retrievePostAllAction"},
         {"notification for <BOLT.PRT>", "model is in session <c:\\work\\bolt.prt>", "notification for <BOLT.PRT>",
          "model is in session <c:\\work\\bolt.prt>"},
         -1},
        {"save",
         [](NotifyTest& t) { t.load(ModelBuilder("prt", "BOLT"), "bolt.prt"); },
         [] { ASSERT_EQ(saveModel(standin::findModel("bolt.prt"), -1), 0); },
         {"savePostAction", "savePostAllAction"},
         {"notification for <BOLT.PRT>", "model is in session <c:\\models\\bolt.prt>"},
         -1},
        {"erase",
         [](NotifyTest& t) { t.load(ModelBuilder("prt", "BOLT"), "bolt.prt"); },
         [] { eraseModelsFromSession(nullptr); },
         {"erasePostAction", "erasePostAllAction"},
         {"notification for <BOLT.PRT>", "notification for <BOLT.PRT>"},
         -1},
        {"regeneration",
         [](NotifyTest& t) { t.load(ModelBuilder("prt", "BOLT").feature(4, 923).feature(5, 917), "bolt.prt"); },
         [] { regenerateModel(standin::findModel("bolt.prt"), 0); },
         {"featureRegenPostAction", "featureRegenPostAction", "solidRegenPostAction"},
         {"get notification for a feature that is not a component. FeatureType: <923>", "id:    <4>",
          "get notification for a feature that is not a component. FeatureType: <917>",
          "notification for <c:\\models\\bolt.prt>"},
         -1},
        {"failed regeneration",
         [](NotifyTest& t) {
             t.load(ModelBuilder("prt", "BOLT").feature(4, 923).feature(5, 917).regeneration(-1, {5}), "bolt.prt");
         },
         [] { regenerateModel(standin::findModel("bolt.prt"), 0); },
         {"featureRegenPostAction", "*** featureRegenFailureAction ***", "solidRegenPostAction"},
         {"get notification for a feature that is not a component. FeatureType: <917>", "id:    <5>",
          "notification for <c:\\models\\bolt.prt>",
          "*** regenerationFailure() -> bolt.prt() : -1 = PRO_TK_GENERAL_ERROR", "id:    <5>"},
         1},
        {"window closed",
         [](NotifyTest& t) {
             t.drawing();
             standin::openEmptyWindow();
             ASSERT_EQ(displayModel(standin::findModel("housing.drw"), -1), 0);
         },
         [] { ASSERT_EQ(standin::closeWindow(standin::windowList().back().id), 0); },
         {"windowVacatePreAction"},
         {"try to create NDF for <housing.drw> ...", "create NDF for current model: <housing.drw>"},
         -1},
        {"failed save",
         [](NotifyTest& t) {
             t.load(ModelBuilder("prt", "BOLT"), "bolt.prt");
             standin::failModelFile("bolt.prt", standin::FileFault::Save);
         },
         [] { EXPECT_NE(saveModel(standin::findModel("bolt.prt"), -1), 0); },
         {"*** dbmsFailureAction ***"},
         {"dbms failure: <dbms_save_object>",
          "model data:", "*** error on last action() -> dbms_save_object() : -17 = PRO_TK_CANT_WRITE"},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSession();  // which also forgets the handlers
        everyHandler();
        c.before(*this);
        regenerationFailed = -1;
        mark();
        c.operation();
        std::string trace = traceSinceMark();
        EXPECT_EQ(blocksIn(trace), c.blocks) << trace;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = trace.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << trace;
            at += line.size();
        }
        EXPECT_EQ(regenerationFailed, c.regenerationFailedAfter);
    }
    // After an erase the model is only named: it is no longer in session.
    freshSession();
    everyHandler();
    load(ModelBuilder("prt", "BOLT"), "bolt.prt");
    mark();
    eraseModelsFromSession(nullptr);
    EXPECT_EQ(traceSinceMark().find("model is in session"), std::string::npos);
}

// A failed regeneration the host tells about is shown, but is no failed call of the work
// around it: a walk whose retrieval regenerates a model that fails is still whole.
TEST_F(NotifyTest, AFailedRegenerationShownByTheHandlerFailsNoWork) {
    load(ModelBuilder("prt", "BOLT"), "bolt.prt");
    mark();
    hostFailureWatch work;
    solidRegenPostAction(standin::findModel("bolt.prt"), nullptr, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(work.count(), 0);
    EXPECT_EQ(regenerationFailed, 1);
    std::string trace = traceSinceMark();
    EXPECT_NE(trace.find("*** regenerationFailure() -> bolt.prt() : -1 = PRO_TK_GENERAL_ERROR"), std::string::npos)
        << trace;
}

// With the defaults a save is logged by the save handler, nothing is exported, and an
// erase or a retrieval runs no handler of the add-in.
TEST_F(NotifyTest, TheDefaultsLogSavesOnly) {
    // The test registers nothing itself and relies on the default registrations being in place by
    // the time of the save.
    ProMdl housing = drawing();
    mark();
    ASSERT_EQ(saveModel(housing, -1), 0);
    std::string trace = traceSinceMark();
    EXPECT_EQ(blocksIn(trace), (std::vector<std::string>{"savePostAction"}));
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     \n"
                              "-<T>-     ----------- savePostAction () -> in -----------\n"
                              "-<T>-       notification for <HOUSING.DRW>\n"
                              "-<T>-       model is in session <c:\\models\\housing.drw>\n"
                              "-<T>-     ----------- savePostAction () -> out ----------\n"
                              "-<T>-     \n"));
    // The complete listing is also the proof that nothing was exported: a neutral data file beside
    // the drawing would be an extra entry.
    EXPECT_EQ(filesIn("c:\\models"), (std::vector<std::string>{"bracket.prt", "housing.drw", "housing.drw.1"}));

    // Leaves the save's block out of the trace, so the check at the end covers just the erase and
    // the retrieval.
    mark();
    eraseModelsFromSession(nullptr);
    ModelBuilder("prt", "BOLT").write("c:\\work\\bolt.prt");
    retrieved(L"bolt", PRO_PART);
    EXPECT_TRUE(blocksIn(traceSinceMark()).empty());
}

// The drawing's neutral data files come with its save, with CREATE_NDF_CURRENT_MODEL on
// for that one call; a part's save exports nothing.
TEST_F(NotifyTest, ADrawingGetsItsNeutralDataFilesOnSave) {
    auto [housing, bracket] = drawingWithPdf(&settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE);
    // The setting is on and the PDF type chosen for this save too, so only the kind of model can
    // keep the file from being written.
    ASSERT_EQ(saveModel(bracket, -1), 0);
    EXPECT_FALSE(fileExists("c:\\models\\bracket.pdf"));

    mark();
    ASSERT_EQ(saveModel(housing, -1), 0);
    EXPECT_EQ(exportFile("c:\\models\\housing.pdf")["function"], "ProPDFExport");
    std::string trace = traceSinceMark();
    EXPECT_NE(trace.find("create NDF for current model: <housing.drw>\n"), std::string::npos);
    EXPECT_NE(trace.find("<housing.drw>: <PRO_PDF_EXPORT> ok\n"), std::string::npos);
    // The switch is global. If it stayed on after the save, it would reach whatever reads it next.
    EXPECT_EQ(settings.CREATE_NDF_CURRENT_MODEL, -1);
}

// A drawing's files that the save could not write, while the trace is off at work as in
// a command: no command frame may be there to say it, so the handler's line is seen in
// the trace, names the cause, and a command running meanwhile ends as a failure. The
// failed export is not called a type that is not supported.
TEST_F(NotifyTest, ADrawingsFilesNotWrittenOnSaveAreSaidSo) {
    struct Case {
        const char* failing;
        // The handler's own call, counted from the end of the calls that a save without the
        // files makes: the handler looks the drawing up also then, as the save's last such
        // call (1); it asks for the type only to write the files, after them (0). None: -1.
        int handlersCall;
        const char* line;
    } cases[] = {
        {"ProPDFExport", -1, "*** <housing.drw>: export <PRO_PDF_EXPORT> failed: <PRO_TK_GENERAL_ERROR>\n"},
        {"ProMdlTypeGet", 0, "*** savePostAction: <housing.drw> could not be told a drawing or not"},
        {"ProMdlInit", 1, "*** savePostAction: <HOUSING.DRW> was not found in session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        freshSession();
        auto [housing, bracket] = drawingWithPdf(&settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE);
        (void)bracket;
        settings.TRACE_OFF_AT_WORK = 1;
        int skip = 0;
        if (c.handlersCall >= 0) {
            settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE = -1;
            int before = standin::callCount(c.failing);
            ASSERT_EQ(saveModel(housing, -1), 0);
            skip = standin::callCount(c.failing) - before - c.handlersCall;
            settings.CREATE_NDF_FOR_DRAWINGS_ON_SAVE = 1;
        }
        standin::injectFailure(c.failing, PRO_TK_GENERAL_ERROR, 1, skip);
        beginRunTally();
        mark();
        traceOff();
        EXPECT_EQ(saveModel(housing, -1), 0);
        traceOn();
        std::string trace = traceSinceMark();
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_EQ(trace.find("not supported"), std::string::npos) << trace;
        EXPECT_FALSE(fileExists("c:\\models\\housing.pdf"));
        EXPECT_TRUE(runFailed());
    }
}

// The window's drawing gets its files before the window lets it go; a part's window, or
// a drawing's while the setting is off, gets none.
TEST_F(NotifyTest, ADrawingGetsItsNeutralDataFilesWhenItsWindowIsVacated) {
    auto [housing, bracket] = drawingWithPdf(&settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW);
    int window = standin::openEmptyWindow();
    ASSERT_EQ(displayModel(bracket, -1), 0);
    // Showing the drawing there replaces the part: the part's window is vacated.
    ASSERT_EQ(displayModel(housing, -1), 0);
    // The part's window has been vacated by now, yet the part is not exported. The drawing has
    // only arrived in the window, and arriving exports nothing either.
    EXPECT_FALSE(fileExists("c:\\models\\bracket.pdf"));
    EXPECT_FALSE(fileExists("c:\\models\\housing.pdf"));

    mark();
    ASSERT_EQ(standin::closeWindow(window), 0);
    EXPECT_EQ(exportFile("c:\\models\\housing.pdf")["function"], "ProPDFExport");
    EXPECT_NE(traceSinceMark().find("try to create NDF for <housing.drw> ...\n"), std::string::npos);
    EXPECT_EQ(settings.CREATE_NDF_CURRENT_MODEL, -1);

    // The handler stays registered; with the setting off it exports nothing.
    removeTree("c:\\models\\housing.pdf");
    // The PDF of the first close is removed beforehand, because the last check of this test could
    // not tell it from a new one.
    settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW = -1;
    registerAsSet();
    window = standin::openEmptyWindow();
    ASSERT_EQ(displayModel(housing, -1), 0);
    ASSERT_EQ(standin::closeWindow(window), 0);
    // The trace runs from the mark in registerAsSet() over opening, showing and closing. The
    // single block shows that the pass did not unregister the handler and that filling an empty
    // window does not fire it.
    EXPECT_EQ(blocksIn(traceSinceMark()), (std::vector<std::string>{"windowVacatePreAction"}));
    EXPECT_FALSE(fileExists("c:\\models\\housing.pdf"));
}

// The window's drawing whose files the handler could not write, while the trace is off:
// the windows the host could not visit, or the drawing's kind it could not tell.
TEST_F(NotifyTest, ADrawingsFilesNotWrittenOnCloseAreSaidSo) {
    struct Case {
        const char* failing;
        const char* line;
    } cases[] = {
        {"ProWindowsVisit", "*** windowVacatePreAction: <window "},
        {"ProMdlTypeGet", "*** windowVacatePreAction: <housing.drw> could not be told a drawing or not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        freshSession();
        auto [housing, bracket] = drawingWithPdf(&settings.CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW);
        (void)bracket;
        settings.TRACE_OFF_AT_WORK = 1;
        int window = standin::openEmptyWindow();
        ASSERT_EQ(displayModel(housing, -1), 0);
        standin::injectFailure(c.failing, PRO_TK_GENERAL_ERROR);
        beginRunTally();
        mark();
        traceOff();
        ASSERT_EQ(standin::closeWindow(window), 0);
        traceOn();
        std::string trace = traceSinceMark();
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_FALSE(fileExists("c:\\models\\housing.pdf"));
        EXPECT_TRUE(runFailed());
    }
}

// What the solid's regeneration hands over decides: no change is no failure.
TEST_F(NotifyTest, OnlyARealRegenerationFailureSetsTheFlag) {
    struct Case {
        ProError notified;
        int flagAfter;
        bool reported;
    } cases[] = {{PRO_TK_NO_ERROR, -1, false}, {PRO_TK_NO_CHANGE, -1, false}, {PRO_TK_GENERAL_ERROR, 1, true}};
    settings.USE_NOTIFICATION = 1;
    registerAsSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notified);
        ProMdl bolt = load(ModelBuilder("prt", "BOLT"), "bolt.prt");
        standin::RegenerationOutcome outcome;
        outcome.notifyResult = c.notified;
        standin::setRegenerationOutcome(bolt, outcome);
        regenerationFailed = -1;
        mark();
        regenerateModel(bolt, 0);
        EXPECT_EQ(regenerationFailed, c.flagAfter);
        EXPECT_EQ(traceSinceMark().find("*** regenerationFailure() -> bolt.prt() : ") != std::string::npos, c.reported);
    }
}

// A component feature is named with its model and its status.
TEST_F(NotifyTest, AComponentFeatureIsNamedWithItsModelAndStatus) {
    settings.USE_NOTIFICATION = 1;
    registerAsSet();
    ProMdl gearbox = assembly();
    mark();
    regenerateModel(gearbox, 0);
    std::string trace = traceSinceMark();
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     ----------- featureRegenPostAction () -> in -----------\n"
                              "-<T>-       notification for <bracket.PRT> = <bracket.prt>\n"
                              "-<T>-         type:  <PRO_FEATURE>\n"
                              "-<T>-         id:    <11>\n"
                              "-<T>-         owner: <gearbox.asm>\n"
                              "-<T>-         feature is placed\n"
                              "-<T>-       featureStatus of <bracket.prt>:\n"
                              "-<T>-         PRO_FEAT_ACTIVE: feature is active\n"
                              "-<T>-     ----------- featureRegenPostAction () -> out ----------\n"));
    // Two feature blocks come first and the solid's block closes the regeneration. The text
    // checked above belongs to just one of the two.
    EXPECT_EQ(blocksIn(trace),
              (std::vector<std::string>{"featureRegenPostAction", "featureRegenPostAction", "solidRegenPostAction"}));
}

// The two forced handlers write while the trace is off and leave it as they found it
// when the trace is switched off at work.
TEST_F(NotifyTest, ForcedHandlersLeaveTheTraceAsTheyFoundIt) {
    // Each row runs twice, once with the trace on and once with it off, and expects its block both
    // times.
    struct Case {
        const char* name;
        const char* block;
        void (*fire)(ProMdl model);
    } cases[] = {
        {"feature regeneration failure", "*** featureRegenFailureAction ***",
         [](ProMdl model) { regenerateModel(model, 0); }},
        {"database failure", "*** dbmsFailureAction ***",
         [](ProMdl model) { standin::fireDbmsFailure("dbms_save_object", model, model, PRO_TK_CANT_WRITE); }},
    };
    settings.TRACE_OFF_AT_WORK = 1;
    for (const Case& c : cases) {
        for (int before : {1, -1}) {
            SCOPED_TRACE(std::string(c.name) + (before > 0 ? ", trace on" : ", trace off"));
            freshSession();
            registerAsSet();
            // Registered by hand because logging is off here and the default pass does not set
            // this handler. Logging stays off so that no other handler adds a block of its own.
            ASSERT_EQ(ProNotificationSet(PRO_MDL_DBMS_FAILURE, notificationHandler(dbmsFailureAction)), 0);
            // The failing feature 4 serves the first row. The second row fires its failure
            // directly and regenerates nothing.
            ProMdl bolt = load(ModelBuilder("prt", "BOLT").feature(4, 923).regeneration(-1, {4}), "bolt.prt");
            mark();
            // Set only after the loading and the mark, so that the set-up runs with the trace as
            // usual and just the fired handler meets the state under test.
            traceEnabled = before;
            c.fire(bolt);
            // Has to be checked before traceOn() below changes the state again.
            EXPECT_EQ(traceEnabled, before);
            EXPECT_EQ(blocksIn(traceSinceMark()), (std::vector<std::string>{c.block}));
            // A round that began with the trace off has just left it off. It goes back on before
            // the next round sets up its session.
            traceOn();
        }
    }
}

// The copy and rename failures name both models.
TEST_F(NotifyTest, ADatabaseFailureOfTwoModelsPrintsBoth) {
    ProMdl housing = drawing();
    ProMdl bracket = standin::findModel("bracket.prt");
    ASSERT_EQ(ProNotificationSet(PRO_MDL_DBMS_FAILURE, notificationHandler(dbmsFailureAction)), 0);
    mark();
    // Two different models are passed here, while the forced handler test passes the same one
    // twice.
    standin::fireDbmsFailure("MENU_DBMS_RENAME_OBJECT", housing, bracket, PRO_TK_GENERAL_ERROR);
    std::string trace = traceSinceMark();
    size_t first = trace.find("data of model 1:\n");
    size_t second = trace.find("data of model 2:\n");
    // Both headings must exist before the trace is cut: substr() throws when its start is npos.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // The text between the two headings belongs to the first model, and the rest of the trace from
    // the second heading on is searched for the other.
    EXPECT_NE(trace.substr(first, second - first).find("HOUSING"), std::string::npos);
    EXPECT_NE(trace.substr(second).find("BRACKET"), std::string::npos);
    EXPECT_NE(trace.find("*** error on last action() -> MENU_DBMS_RENAME_OBJECT() : -1"), std::string::npos);
}

// A model the host no longer supports: one message each time a model notification
// finds it in session.
TEST_F(NotifyTest, AManufacturingModelIsMentionedOncePerNotification) {
    settings.USE_NOTIFICATION = 1;
    registerAsSet();
    ModelBuilder("mfg", "CELL").write("c:\\work\\cell.mfg");
    ProMdl cell = retrieved(L"cell", PRO_MFG);
    std::string trace = traceSinceMark();
    EXPECT_EQ(blocksIn(trace), (std::vector<std::string>{"retrievePostAction", "retrievePostAllAction"}));
    EXPECT_NE(trace.find("*** WF5 <retrievePostAction>: type of <CELL><MFG> is wrong! -> is not longer supported\n"),
              std::string::npos);
    // One retrieval runs two handlers, and each of them puts out the message once.
    EXPECT_EQ(standin::journalOf("message").size(), 2u);

    // With logging off the save is answered by savePostAction alone, so one message is expected
    // where the retrieval gave two.
    settings.USE_NOTIFICATION = -1;
    registerAsSet();
    // Drops the two messages of the retrieval, which would otherwise be counted with that of the
    // save.
    standin::journalClear();
    ASSERT_EQ(ProMdlSave(cell), 0);
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    // Fatal on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "USER In Pro/Engineer not longer supported: %0s");
}

// The codes 1 and 7 come back to the caller unchanged, although 7 is traced as unknown. The codes
// 2 and 3 end the process with the same number as exit code.
TEST_F(NotifyTest, TerminationIsAnsweredOrEndsTheProcess) {
    mark();
    EXPECT_EQ(ProeTerminationAction(1), 1);
    EXPECT_EQ(ProeTerminationAction(7), 7);
    EXPECT_TRUE(containsBlock(traceSinceMark(),
                              "-<T>-   ProeTerminationAction reached!\n"
                              "-<T>-   PROTERM_EXIT = normal exit\n"
                              "-<T>-   ProeTerminationAction reached!\n"
                              "-<T>-   *** unknown exit???\n"));
    // In this style GoogleTest starts the test program anew for each death test and runs this test
    // again up to the statement, so the checks above are also executed in the child. The exit ends
    // that child and not the test run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ProeTerminationAction(2), testing::ExitedWithCode(2), "");
    EXPECT_EXIT(ProeTerminationAction(3), testing::ExitedWithCode(3), "");
}

}  // namespace
