// The stand-in's session: failure injection, the application entry, the load of the
// add-in, scripted answers and the reset between tests.
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProUI.h"
#include "support/fixture.h"

namespace {

// ---- A fake add-in: records what the host handed to it ---------------------------------

struct FakeAddin {
    int initializeCalls = 0;
    int terminateCalls = 0;
    // What fakeInitialize returns to the host. A test sets it to -1 to play an add-in that refuses
    // to start.
    int answer = 0;
    // Starts at a value no real call passes, so an initialize that never ran cannot look like one
    // with an empty argument list.
    int argc = -1;
    std::string argv0;
    bool argvEnds = false;
    std::string version;
    // Empty when the host passed a null build, which keeps that case apart from an empty text.
    std::optional<std::string> build;
};
// The entry points are plain functions without a context argument, so they record into this
// global. SetUp replaces it before each test.
FakeAddin fake;

int fakeInitialize(int argc, char* argv[], char* version, char* build, wchar_t err_buff[80]) {
    ++fake.initializeCalls;
    fake.argc = argc;
    fake.argv0 = argv[0];
    // Looks one past the single argument the host passes, where the list must end in a null
    // pointer.
    fake.argvEnds = argv[1] == nullptr;
    fake.version = version;
    fake.build = build != nullptr ? std::optional<std::string>(build) : std::nullopt;
    // The host's texts are its own copies: writing them changes nothing of the host.
    version[0] = '#';
    // Writes the last of the 80 characters, so the host has to supply the full buffer.
    err_buff[79] = L'x';
    return fake.answer;
}

void fakeTerminate() {
    ++fake.terminateCalls;
}

// Not reset between tests, because the callback that raises it stays registered. Compare it with a
// value taken beforehand, not with a fixed number.
int droppedCount = 0;

class HostSession : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        fake = FakeAddin();
    }
};

// The skipped calls succeed first, then the given number of calls fail, and later ones succeed
// again. A count of -1 fails without end: skip 2 with one failure gives 0, 0, -1, 0, 0.
TEST_F(HostSession, FailuresComeOnceNTimesOrAlwaysAfterSkippedCalls) {
    struct Case {
        const char* name;
        int times;
        int skip;
        std::vector<ProError> results;
    } cases[] = {
        {"once", 1, 0, {-1, 0, 0, 0, 0}},
        {"twice", 2, 0, {-1, -1, 0, 0, 0}},
        {"always", -1, 0, {-1, -1, -1, -1, -1}},
        {"third call", 1, 2, {0, 0, -1, 0, 0}},
        {"always from the fourth", -1, 3, {0, 0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own reset, or the failures and call counts of the case before would
        // carry over.
        standin::resetSession();
        standin::injectFailure("ProEventProcess", PRO_TK_GENERAL_ERROR, c.times, c.skip);
        std::vector<ProError> results;
        for (int i = 0; i < 5; ++i) {
            results.push_back(ProEventProcess());
        }
        EXPECT_EQ(results, c.results);
        // Failed calls count as calls, but not as processed events. In the "twice" case the call
        // count is 5 and the event count 3.
        EXPECT_EQ(standin::callCount("ProEventProcess"), 5);
        int worked = 0;
        for (ProError result : results) {
            worked += result == 0 ? 1 : 0;
        }
        EXPECT_EQ(standin::eventProcessCount(), worked);
    }
    // An endless failure would also hit the next call, so the success below shows that clearing
    // removed it.
    standin::injectFailure("ProEventProcess", PRO_TK_GENERAL_ERROR, -1);
    standin::clearFailures();
    EXPECT_EQ(ProEventProcess(), 0);
}

// An injected failure must act before the call does any work: the output pointer stays null and
// the count of live arrays does not move.
TEST_F(HostSession, AFailedAllocationMakesNoArray) {
    int before = standin::liveArrays();
    standin::injectFailure("ProArrayAlloc", PRO_TK_OUT_OF_MEMORY);
    ProArray array = nullptr;
    EXPECT_EQ(ProArrayAlloc(0, sizeof(int), 1, &array), PRO_TK_OUT_OF_MEMORY);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(standin::liveArrays(), before);
}

TEST_F(HostSession, ReportsTheApplicationsPathsAndDateCode) {
    ProPath path;
    ASSERT_EQ(ProToolkitApplExecPathGet(path), 0);
    EXPECT_EQ(standin::narrowText(path), "c:\\vostrakel\\vostrakel.dll");
    ASSERT_EQ(ProToolkitApplTextPathGet(path), 0);
    EXPECT_EQ(standin::narrowText(path), "c:\\vostrakel");
    char* dateCode = nullptr;
    ASSERT_EQ(ProEngineerDisplaydatecodeGet(&dateCode), 0);
    ASSERT_NE(dateCode, nullptr);
    EXPECT_STREQ(dateCode, "2012280");

    standin::AppConfig config;
    // The path has 303 characters and does not fit a ProPath. The call reports this, yet still
    // fills the buffer with a cut text that leaves room for the terminator.
    config.execPath = "c:\\" + std::string(300, 'x');
    config.dateCode = std::nullopt;
    standin::setAppConfig(config);
    EXPECT_EQ(ProToolkitApplExecPathGet(path), PRO_TK_LINE_TOO_LONG);
    EXPECT_EQ(std::wcslen(path), static_cast<size_t>(PRO_PATH_SIZE - 1));
    // A host without a date code still answers success and leaves a null pointer, so callers must
    // check the pointer as well as the result.
    char* untouched = nullptr;
    ASSERT_EQ(ProEngineerDisplaydatecodeGet(&untouched), 0);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(HostSession, StartsTheAddinWithItsOwnCopiesAndKeepsItOnSuccess) {
    ASSERT_EQ(standin::startAddin(fakeInitialize, fakeTerminate), 0);
    EXPECT_TRUE(standin::addinLoaded());
    EXPECT_EQ(fake.argc, 1);
    EXPECT_EQ(fake.argv0, "vkhost");
    EXPECT_TRUE(fake.argvEnds);
    EXPECT_EQ(fake.version, "Wildfire 5.0");
    EXPECT_EQ(fake.build, std::optional<std::string>("M280"));
    // fakeInitialize overwrote the first character of the version it got; the host's own text must
    // not show it.
    EXPECT_EQ(standin::appConfig().version, "Wildfire 5.0");

    // A second add-in is refused while one is loaded.
    EXPECT_NE(standin::startAddin(fakeInitialize, fakeTerminate), 0);
    EXPECT_EQ(fake.initializeCalls, 1);

    standin::unloadAddin();
    EXPECT_FALSE(standin::addinLoaded());
    EXPECT_EQ(fake.terminateCalls, 1);
    // Unloading with nothing loaded does nothing, so terminate is not called a second time.
    standin::unloadAddin();
    EXPECT_EQ(fake.terminateCalls, 1);
}

// The entry function receives a null pointer here, not an empty text.
TEST_F(HostSession, ABuildTheHostDoesNotHaveIsNull) {
    standin::AppConfig config;
    config.build = std::nullopt;
    standin::setAppConfig(config);
    ASSERT_EQ(standin::startAddin(fakeInitialize, fakeTerminate), 0);
    EXPECT_EQ(fake.build, std::nullopt);
}

TEST_F(HostSession, AFailedStartIsDroppedAndNeverTerminated) {
    // Registered once per process, so that repeating the test does not add the callback again and
    // count each drop twice.
    static bool registered = false;
    if (!registered) {
        standin::onAddinDropped([] { ++droppedCount; });
        registered = true;
    }
    int droppedBefore = droppedCount;
    fake.answer = -1;
    EXPECT_EQ(standin::startAddin(fakeInitialize, fakeTerminate), -1);
    EXPECT_FALSE(standin::addinLoaded());
    EXPECT_EQ(droppedCount, droppedBefore + 1);
    // The failed start left nothing loaded, so this unload must not reach terminate.
    standin::unloadAddin();
    EXPECT_EQ(fake.terminateCalls, 0);

    // The next start works, and its unload drops it once more.
    fake.answer = 0;
    ASSERT_EQ(standin::startAddin(fakeInitialize, fakeTerminate), 0);
    standin::unloadAddin();
    EXPECT_EQ(fake.terminateCalls, 1);
    // One drop comes from the failed start and one from the unload after the good start.
    EXPECT_EQ(droppedCount, droppedBefore + 2);
}

// Tries a file that does not exist, a path on another drive and a file that is no module. Each
// must answer -1, name the path in the error text and leave no add-in loaded.
TEST_F(HostSession, TheLoaderRefusesWhatIsNoModule) {
    writeFile("c:\\vostrakel\\text.dll", "not a module");
    for (const char* path : {"c:\\vostrakel\\missing.dll", "q:\\vostrakel.dll", "c:\\vostrakel\\text.dll"}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(standin::loadAddinModule(path, &error), -1);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(standin::addinLoaded());
        EXPECT_EQ(standin::addinSymbol("user_initialize"), nullptr);
    }
}

// The real add-in module, installed where the host's configuration says it is.
class HostModule : public HostFixture {
  protected:
    // Copies the built module to the place the host expects. The error_code form turns a failed
    // copy into a test failure with a message instead of an exception. The copy does not
    // overwrite, so the target must not exist yet.
    void SetUp() override {
        HostFixture::SetUp();
        std::error_code error;
        std::filesystem::copy_file(VK_TEST_MODULE, posix("c:\\vostrakel\\vostrakel.dll"), error);
        ASSERT_FALSE(error) << VK_TEST_MODULE << ": " << error.message();
    }
};

TEST_F(HostModule, LoadsStartsAndUnloadsTheModule) {
    std::string error;
    ASSERT_EQ(standin::loadAddinModule("c:\\vostrakel\\vostrakel.dll", &error), 0) << error;
    EXPECT_TRUE(standin::addinLoaded());
    // The symbol's address is itself read as the start of the text. It points into the module, so
    // it may be used only until the unload below.
    const char* kind = static_cast<const char*>(standin::addinSymbol("vk_module_kind"));
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind, "test");
    EXPECT_EQ(standin::addinSymbol("no_such_symbol"), nullptr);
    ASSERT_FALSE(standin::journalOf("message").empty());
    // The module's own messages show that its entry functions ran: the welcome is the first in the
    // journal, and the goodbye is the last after the unload.
    EXPECT_EQ(standin::journalOf("message").front().title, "USER welcome to %0s");

    standin::unloadAddin();
    EXPECT_FALSE(standin::addinLoaded());
    EXPECT_EQ(standin::addinSymbol("vk_module_kind"), nullptr);
    EXPECT_EQ(standin::journalOf("message").back().title, "USER goodbye!!");
}

TEST_F(HostModule, AModuleWhoseStartFailsIsNotKept) {
    // Without its trace folder the add-in refuses to start.
    removeTree("c:\\Melgrun\\trace");
    std::string error;
    EXPECT_EQ(standin::loadAddinModule("c:\\vostrakel\\vostrakel.dll", &error), -1);
    EXPECT_NE(error.find("answered -1"), std::string::npos) << error;
    EXPECT_FALSE(standin::addinLoaded());
    EXPECT_EQ(standin::addinSymbol("vk_module_kind"), nullptr);
    standin::unloadAddin();
    // Neither a welcome nor a goodbye appears: the start gave up before its greeting, and the
    // unload had nothing to end.
    EXPECT_TRUE(standin::journalOf("message").empty());
}

// Overrides are read by index from 0 in the order they were set. With two of them, index 2 answers
// -1 and so ends a reading loop; a negative index or a null output pointer is refused the same
// way.
TEST_F(HostSession, HandsTheSettingOverridesToTheAddin) {
    standin::setSettingOverrides({{"TRACE_ON", "yes"}, {"WORKING_DIRECTORY", ""}});
    const char* key = nullptr;
    const char* value = nullptr;
    ASSERT_EQ(VkStandinSettingOverrideGet(0, &key, &value), 0);
    EXPECT_STREQ(key, "TRACE_ON");
    EXPECT_STREQ(value, "yes");
    ASSERT_EQ(VkStandinSettingOverrideGet(1, &key, &value), 0);
    EXPECT_STREQ(key, "WORKING_DIRECTORY");
    EXPECT_STREQ(value, "");
    EXPECT_EQ(VkStandinSettingOverrideGet(2, &key, &value), -1);
    EXPECT_EQ(VkStandinSettingOverrideGet(-1, &key, &value), -1);
    EXPECT_EQ(VkStandinSettingOverrideGet(0, nullptr, &value), -1);
}

// The queue is first in, first out, and taking an answer removes it. On an empty queue nextAnswer
// returns false.
TEST_F(HostSession, AnswersComeInTheOrderQueued) {
    standin::Answer pick;
    pick.kind = standin::Answer::Pick;
    pick.picks = {"#2"};
    standin::Answer text;
    text.kind = standin::Answer::Text;
    text.text = "c:\\work\\a.prt";
    standin::queueAnswer(pick);
    standin::queueAnswer(text);
    EXPECT_EQ(standin::pendingAnswers(), 2u);
    standin::Answer got;
    ASSERT_TRUE(standin::nextAnswer(&got));
    EXPECT_EQ(got.kind, standin::Answer::Pick);
    EXPECT_EQ(got.picks, std::vector<std::string>{"#2"});
    ASSERT_TRUE(standin::nextAnswer(&got));
    EXPECT_EQ(got.text, "c:\\work\\a.prt");
    EXPECT_FALSE(standin::nextAnswer(&got));
}

// Changes several kinds of session state first, so that the checks after the reset cannot pass
// merely because nothing had been touched.
TEST_F(HostSession, ResetGivesAFreshSession) {
    standin::AppConfig config;
    config.language = "german";
    config.version = "other";
    standin::setAppConfig(config);
    standin::setSettingOverrides({{"TRACE_ON", "yes"}});
    standin::queueAnswer(standin::Answer());
    // The failure has no end, so the successful directory change in the last line is possible only
    // if the reset removed it.
    standin::injectFailure("ProDirectoryChange", PRO_TK_GENERAL_ERROR, -1);
    ASSERT_EQ(ProEventProcess(), 0);
    ASSERT_EQ(ProConfigoptSet(L"display", L"shade"), 0);
    ProUIMessageButton pressed = 0;
    ASSERT_EQ(ProUIMessageDialogDisplay(0, L"t", L"x", nullptr, PRO_UI_MESSAGE_OK, &pressed), 0);

    standin::resetSession();
    EXPECT_TRUE(standin::journal().empty());
    EXPECT_EQ(standin::pendingAnswers(), 0u);
    EXPECT_TRUE(standin::settingOverrides().empty());
    EXPECT_EQ(standin::appConfig().language, "usascii");
    EXPECT_EQ(standin::appConfig().version, "Wildfire 5.0");
    EXPECT_EQ(standin::eventProcessCount(), 0);
    EXPECT_EQ(standin::callCount("ProEventProcess"), 0);
    EXPECT_TRUE(standin::configValues("display").empty());
    EXPECT_EQ(ProDirectoryChange(L"c:\\work\\"), 0);
}

}  // namespace
