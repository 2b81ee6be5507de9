// The stand-in's call log: every toolkit call with its arguments and result, nested
// calls one level deeper, and the names of the host's codes.
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProMdl.h"
#include "ProNotify.h"
#include "ProUI.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Runs toolkit calls against the host and compares the log they leave, as text, with the exact
// lines expected. Tests either reset the session and compare the whole log, or note the log's size
// first and compare only what came later. Injected failures and notification handlers show how the
// log marks results that were forced and calls made inside other calls. The last tests check the
// names given to result codes and the registry of known functions.
class CallLog : public HostFixture {
  protected:
    // The log lines from the entry `from` on.
    static std::vector<std::string> lines(size_t from = 0) {
        std::vector<std::string> found;
        const std::vector<standin::CallRecord>& log = standin::callLog();
        // A start equal to the log's size gives an empty list, which is what a caller sees when
        // nothing was logged since it noted the size.
        for (size_t i = from; i < log.size(); ++i) {
            found.push_back(standin::describeCall(log[i]));
        }
        return found;
    }
};

TEST_F(CallLog, EachCallShowsItsArgumentsAndResult) {
    // The reset empties the log, so the comparison at the end can cover every entry from the
    // first.
    standin::resetSession();
    ProArray array = nullptr;
    ASSERT_EQ(ProArrayAlloc(2, sizeof(int), 1, &array), 0);
    int size = 0;
    ASSERT_EQ(ProArraySizeGet(array, &size), 0);
    ProLine wide;
    // The log shows the text as it was passed, "abc", not the part that fitted into two places.
    EXPECT_EQ(ProStringToWstringN(wide, "abc", 2), PRO_TK_LINE_TOO_LONG);
    EXPECT_EQ(ProDirectoryChange(L"c:\\no\\such"), PRO_TK_INVALID_DIR);
    int number = 7;
    ASSERT_EQ(
        ProMessageDisplay(L"proemessage.txt", "USER try to retrieve %0d of %1d. model: %2s", &number, &number, "a.prt"),
        0);
    ASSERT_EQ(ProArrayFree(&array), 0);
    EXPECT_EQ(ProMdlSave(nullptr), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProArraySizeGet(nullptr, nullptr), PRO_TK_BAD_INPUTS);

    // Output pointers appear as a bare &, integers passed by address with their value as &7, and
    // an array handle with its element count. The message entry is one string split over two
    // source lines, so the eight calls give eight entries.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  "ProArrayAlloc(2, 4, 1, &) -> PRO_TK_NO_ERROR (0)",
                  "ProArraySizeGet(array of 2, &) -> PRO_TK_NO_ERROR (0)",
                  "ProStringToWstringN(&, \"abc\", 2) -> PRO_TK_LINE_TOO_LONG (-6)",
                  "ProDirectoryChange(\"c:\\no\\such\") -> PRO_TK_INVALID_DIR (-15)",
                  "ProMessageDisplay(\"proemessage.txt\", \"USER try to retrieve %0d of %1d. model: %2s\", &7, "
                  "&7, \"a.prt\") -> PRO_TK_NO_ERROR (0)",
                  "ProArrayFree(&) -> PRO_TK_NO_ERROR (0)",
                  "ProMdlSave(null) -> PRO_TK_BAD_INPUTS (-2)",
                  "ProArraySizeGet(null, null) -> PRO_TK_BAD_INPUTS (-2)",
              }));
}

// Logging controls only the record. Counting and injected failures must work without it.
TEST_F(CallLog, WithLoggingOffCallsStillCountAndFailAsInjectedButLeaveNoEntry) {
    standin::resetSession();
    EXPECT_TRUE(standin::callLogging());
    standin::setCallLogging(false);
    standin::injectFailure("ProMdlSave", PRO_TK_CANT_WRITE);
    int number = 3;
    EXPECT_EQ(ProMessageDisplay(L"proemessage.txt", "USER try to retrieve %0d of %1d. model: %2s", &number, &number,
                                "a.prt"),
              0);
    // A null model would normally give PRO_TK_BAD_INPUTS. Getting the injected code instead shows
    // that the injection comes before the check of the arguments.
    EXPECT_EQ(ProMdlSave(nullptr), PRO_TK_CANT_WRITE);
    EXPECT_EQ(standin::callCount("ProMdlSave"), 1);
    EXPECT_TRUE(standin::callLog().empty());
    // Turned on again, the log goes on with the next call; a fresh session logs.
    standin::setCallLogging(true);
    // The injection was used up by the save above, so the same call now gets its ordinary result.
    // The log holds only this entry, and nothing from the silent period is added afterwards.
    EXPECT_EQ(ProMdlSave(nullptr), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(lines(), (std::vector<std::string>{"ProMdlSave(null) -> PRO_TK_BAD_INPUTS (-2)"}));
    // Logging is turned off first so that the check after the reset proves the reset turns it on
    // again.
    standin::setCallLogging(false);
    standin::resetSession();
    EXPECT_TRUE(standin::callLogging());
}

TEST_F(CallLog, AnInjectedResultIsMarkedAndTheWorkIsNotDone) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt.1");
    ProMdl model = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"bolt", PRO_PART, &model), 0);
    // Noted after the retrieval, so that only the two saves are compared.
    size_t from = standin::callLog().size();
    // The injection applies to one call. The first save fails and writes no second version; the
    // next one does the real work and creates bolt.prt.2.
    standin::injectFailure("ProMdlSave", PRO_TK_CANT_WRITE);
    EXPECT_EQ(ProMdlSave(model), PRO_TK_CANT_WRITE);
    EXPECT_FALSE(fileExists("c:\\work\\bolt.prt.2"));
    EXPECT_EQ(ProMdlSave(model), 0);
    EXPECT_TRUE(fileExists("c:\\work\\bolt.prt.2"));
    EXPECT_EQ(lines(from), (std::vector<std::string>{
                               "ProMdlSave(model 1) -> PRO_TK_CANT_WRITE (-17) [injected]",
                               "ProMdlSave(model 1) -> PRO_TK_NO_ERROR (0)",
                           }));
}

// Handlers are plain functions without a context argument, so they report through this shared
// list. It outlives a single test, so each test that uses it clears it first.
std::vector<std::string> namesSeen;

// Makes a toolkit call of its own to produce a nested entry, and returns that call's result, which
// the log then shows as the result of the event.
ProError onRetrieved(ProModelNotifyData* data) {
    ProMdl model = nullptr;
    ProError result = ProMdlInit(data->name, PRO_PART, &model);
    namesSeen.push_back(standin::narrowText(data->name));  // the host's record of the model
    return result;
}

// What an add-in's handler calls from inside a host operation sits under that call.
TEST_F(CallLog, CallsFromAHandlerAreOneLevelDeeper) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt.1");
    namesSeen.clear();
    // The casts hide the handler's real signature from the compiler, so a handler with the wrong
    // parameters would still build. It must match what the host passes for this event.
    ASSERT_EQ(ProNotificationSet(PRO_MDL_RETRIEVE_POST,
                                 reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(onRetrieved))),
              0);
    size_t from = standin::callLog().size();
    ProMdl model = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"bolt", PRO_PART, &model), 0);
    EXPECT_EQ(namesSeen, (std::vector<std::string>{"BOLT"}));
    // The event sits under the retrieval that fired it, the handler's calls under it.
    EXPECT_EQ(lines(from), (std::vector<std::string>{
                               "ProMdlRetrieve(\"bolt\", 2, &) -> PRO_TK_NO_ERROR (0)",
                               "  event PRO_MDL_RETRIEVE_POST(\"BOLT\", \"PRT\") -> PRO_TK_NO_ERROR (0)",
                               "    ProMdlInit(\"BOLT\", 2, &) -> PRO_TK_NO_ERROR (0)",
                           }));
    // Depth starts at 0 for the retrieval, is 1 for the event and 2 for the handler's call, and
    // each level is indented by two spaces. An outer call stands before the calls made inside it,
    // although its result is known only after them.
    EXPECT_EQ(standin::callLog()[from + 2].depth, 2);
    EXPECT_TRUE(standin::callLog()[from + 1].event);
    EXPECT_EQ(standin::callCount("PRO_MDL_RETRIEVE_POST"), 0);  // an event is no call

    standin::resetSession();
    EXPECT_TRUE(standin::callLog().empty());
}

// Adds a prefix so that the list tells which handler ran. It returns an error to show that a
// handler's failure is logged on the event while the retrieval itself still succeeds.
ProError onRetrievedToo(ProModelNotifyData* data) {
    namesSeen.push_back("too " + standin::narrowText(data->name));
    return PRO_TK_GENERAL_ERROR;
}

// One handler per event: a second registration replaces the first; an event without a
// handler is delivered to nobody and does not show in the log.
TEST_F(CallLog, OneHandlerPerEventAndOnlyDeliveredEventsAreLogged) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt.1");
    namesSeen.clear();
    auto handler = [](auto function) { return reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(function)); };
    ASSERT_EQ(ProNotificationSet(PRO_MDL_RETRIEVE_POST, handler(onRetrieved)), 0);
    ASSERT_EQ(ProNotificationSet(PRO_MDL_RETRIEVE_POST, handler(onRetrievedToo)), 0);
    size_t from = standin::callLog().size();
    ProMdl model = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"bolt", PRO_PART, &model), 0);
    EXPECT_EQ(namesSeen, (std::vector<std::string>{"too BOLT"}));
    EXPECT_EQ(lines(from), (std::vector<std::string>{
                               "ProMdlRetrieve(\"bolt\", 2, &) -> PRO_TK_NO_ERROR (0)",
                               "  event PRO_MDL_RETRIEVE_POST(\"BOLT\", \"PRT\") -> PRO_TK_GENERAL_ERROR (-1)",
                           }));

    EXPECT_EQ(ProNotificationUnset(PRO_MDL_RETRIEVE_POST), 0);
    // Unsetting an event that no longer has a handler is not an error.
    EXPECT_EQ(ProNotificationUnset(PRO_MDL_RETRIEVE_POST), 0);
    // Takes the undisplayed model out of the session, so that the next retrieval does not simply
    // find it there. The log position is noted after this, which keeps the unset and erase entries
    // out of the comparison.
    ASSERT_EQ(ProMdlEraseNotDisplayed(), 0);
    from = standin::callLog().size();
    ASSERT_EQ(ProMdlRetrieve(L"bolt", PRO_PART, &model), 0);
    EXPECT_EQ(lines(from), (std::vector<std::string>{"ProMdlRetrieve(\"bolt\", 2, &) -> PRO_TK_NO_ERROR (0)"}));
    // The one name is from the first retrieval; the second reached no handler.
    EXPECT_EQ(namesSeen.size(), 1u);
}

// A known code is shown as its name with the number in brackets. A code without a name, negative
// or positive, is shown as the bare number.
TEST_F(CallLog, CodesHaveTheirNames) {
    struct Case {
        ProError code;
        const char* text;
    } cases[] = {
        {PRO_TK_NO_ERROR, "PRO_TK_NO_ERROR (0)"},
        {PRO_TK_CANT_WRITE, "PRO_TK_CANT_WRITE (-17)"},
        {PRO_TK_UNSUPPORTED, "PRO_TK_UNSUPPORTED (-58)"},
        {PRO_TK_APP_UNLOCK, "PRO_TK_APP_UNLOCK (-99)"},
        {-60, "-60"},
        {5, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(standin::codeText(c.code), c.text);
    }
    // The name lookup answers null for an unknown code, so its result must be checked before it is
    // used as text.
    EXPECT_EQ(standin::errorName(-60), nullptr);
}

// Names must match exactly, including case: "ProMdlsave" differs from a known function by one
// letter and is refused. The Pro prefix is neither enough nor required, as pro_regenerate_object
// is known.
TEST_F(CallLog, TheRegistryKnowsTheDefinedFunctionsOnly) {
    EXPECT_TRUE(standin::isToolkitFunction("ProMdlSave"));
    EXPECT_TRUE(standin::isToolkitFunction("ProMessageDisplay"));
    EXPECT_TRUE(standin::isToolkitFunction("pro_regenerate_object"));
    EXPECT_FALSE(standin::isToolkitFunction("ProMdlsave"));
    EXPECT_FALSE(standin::isToolkitFunction("ProArrayFreeVisitModelStructList"));  // the add-in's own
    EXPECT_FALSE(standin::isToolkitFunction(""));
}

}  // namespace
