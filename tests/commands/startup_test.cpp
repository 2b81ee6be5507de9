// Start-up and shut-down of the add-in through the stand-in's entry.
#include <signal.h>

#include <regex>

#include "platform.h"
#include "settings.h"
#include "startup.h"
#include "support/fixture.h"
#include "trace.h"
#include "util.h"

namespace {

class StartupTest : public HostFixture {
  protected:
    void TearDown() override {
        platform::unsetEnv("COMPUTERNAME");
        platform::unsetEnv("USERNAME");
        HostFixture::TearDown();
    }

    static std::string maskBuildTime(const std::string& text) {
        static const std::regex built(
            "version         : <[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}> <[0-9]{2}:[0-9]{2}:[0-9]{2}>");
        return std::regex_replace(text, built, "version         : <DATE> <TIME>");
    }
};

TEST_F(StartupTest, WritesTheInformationBlockAndWelcomes) {
    platform::setEnv("COMPUTERNAME", "ws17");
    platform::unsetEnv("USERNAME");
    ASSERT_EQ(startAddin(), 0);

    std::string trace = maskBuildTime(traceText());
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-   \n"
                              "-<T>-   programName     : <vostrakel.dll> for Wildfire 5\n"
                              "-<T>-   \n"
                              "-<T>-   version         : <DATE> <TIME>\n"
                              "-<T>-   \n"
                              "-<T>-   \n"
                              "-<T>-   exec path: c:\\vostrakel\\vostrakel.dll\n"
                              "-<T>-   text path: c:\\vostrakel\n"
                              "-<T>-   \n"
                              "-<T>-   proe version: Wildfire 5.0\n"
                              "-<T>-   build: M280\n"
                              "-<T>-   dateCode: 2012280\n"
                              "-<T>-   \n"
                              "-<T>-   computer name: ws17\n"
                              "-<T>-   user name: ???\n"
                              "-<T>-   \n"));

    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "USER welcome to %0s");
    EXPECT_NE(messages[0].text.find("vostrakel.dll"), std::string::npos);
    EXPECT_TRUE(standin::journalOf("dialog").empty());

    EXPECT_EQ(execDirectory, "c:\\vostrakel\\");
    EXPECT_EQ(programName, "vostrakel.dll");
    EXPECT_EQ(messageTextFolder, "c:\\vostrakel\\text");
    // Back in the directory the host started in, and the defaults are in place.
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    EXPECT_EQ(settings.SHOW_MENU.value_or(""), "REFERENCE");
    EXPECT_EQ(settings.TRACE_DEBUG_ON, -1);
}

TEST_F(StartupTest, MissingHostTextsHaveTheirStandIns) {
    standin::AppConfig config;
    config.build = std::nullopt;
    config.dateCode = std::nullopt;
    standin::setAppConfig(config);
    ASSERT_EQ(startAddin(), 0);
    std::string trace = traceText();
    EXPECT_NE(trace.find("   build: unknown build\n"), std::string::npos);
    EXPECT_NE(trace.find("   dateCode: unknown dateCode\n"), std::string::npos);
    EXPECT_NE(trace.find("   computer name: ???\n"), std::string::npos);
}

TEST_F(StartupTest, FailedHostQueriesAreReportedAndStartUpGoesOn) {
    standin::injectFailure("ProToolkitApplTextPathGet", PRO_TK_GENERAL_ERROR);
    testing::internal::CaptureStdout();
    int started = startAddin();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(started, 0);
    // The main trace file is not open yet: the reporter line reaches standard output only.
    const char* line = "*** user_initialize() -> ProToolkitApplTextPathGet() : -1 = PRO_TK_GENERAL_ERROR\n";
    EXPECT_NE(out.find(line), std::string::npos);
    std::string trace = traceText();
    EXPECT_EQ(trace.find(line), std::string::npos);
    EXPECT_NE(trace.find("   text path: \n"), std::string::npos);
}

TEST_F(StartupTest, MissingTraceFolderFailsWithTheDialog) {
    removeTree("c:\\Melgrun\\trace");
    EXPECT_EQ(startAddin(), -1);
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].type, 0);
    EXPECT_EQ(dialogs[0].title, "Vostrakel");
    EXPECT_EQ(dialogs[0].text, "could not open tracefile -> exit");
    EXPECT_FALSE(standin::addinLoaded());
    EXPECT_FALSE(fileExists("c:\\Melgrun\\trace"));  // never created
}

TEST_F(StartupTest, MissingMessageFileFailsAndLeavesTheTextFolderCurrent) {
    removeTree("c:\\vostrakel\\text\\proemessage.txt");
    EXPECT_EQ(startAddin(), -1);
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-   \n"
                              "-<T>-   *** could not open proemessage.txt -> exit program\n"
                              "-<T>-   \n"));
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, "could not open proemessage.txt -> exit program");
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\vostrakel\\text\\");
    EXPECT_FALSE(standin::addinLoaded());
}

TEST_F(StartupTest, MissingWelcomeKeyFailsTheStart) {
    writeFile("c:\\vostrakel\\text\\proemessage.txt", "USER goodbye!!|Goodbye\n");
    EXPECT_EQ(startAddin(), -1);
    EXPECT_NE(traceText().find("*** could not open proemessage.txt -> exit program\n"), std::string::npos);
}

TEST_F(StartupTest, DebugTraceFromTheEnvironmentLastsUntilTheDefaults) {
    platform::setEnv("TRACE_DEBUG_ON", "yes");
    ASSERT_EQ(startAddin(), 0);
    platform::unsetEnv("TRACE_DEBUG_ON");
    // settings.dat does not exist: the reader's debug line shows the lookup.
    EXPECT_NE(traceText().find("*** could not open <c:\\vostrakel\\settings.dat>\n"), std::string::npos);
    EXPECT_EQ(settings.TRACE_DEBUG_ON, -1);
}

TEST_F(StartupTest, ChangesToTheConfiguredStartDirectory) {
    makeFolder("c:\\work\\proj");
    standin::setSettingOverrides({{"WORKING_DIRECTORY", "c:\\work\\proj\\"}});
    ASSERT_EQ(startAddin(), 0);
    EXPECT_NE(traceText().find("try to set <c:\\work\\proj> as working directory\n"), std::string::npos);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\proj\\");
    EXPECT_TRUE(standin::journalOf("dialog").empty());
}

TEST_F(StartupTest, MissingStartDirectoryShowsTheDialogAndGoesOn) {
    standin::setSettingOverrides({{"WORKING_DIRECTORY", "c:\\nowhere"}});
    ASSERT_EQ(startAddin(), 0);
    const char* text = "could not change to working directory specified in settings!! => directory not exists";
    EXPECT_TRUE(containsBlock(traceText(), std::string("-<T>-   \n-<T>-   *** ") + text + "\n-<T>-   \n"));
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, text);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
}

TEST_F(StartupTest, AStartDirectoryThatCannotBeEnteredShowsTheDialog) {
    writeFile("c:\\work\\plain.txt", "not a folder");
    standin::setSettingOverrides({{"WORKING_DIRECTORY", "c:\\work\\plain.txt"}});
    ASSERT_EQ(startAddin(), 0);
    const char* text = "could not change to working directory specified in settings!!";
    EXPECT_TRUE(containsBlock(traceText(), std::string("-<T>-   \n-<T>-   *** ") + text + "\n-<T>-   \n"));
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, text);
}

TEST_F(StartupTest, ShutDownSaysGoodbyeAndClosesTheTraceFile) {
    ASSERT_EQ(startAddin(), 0);
    standin::journalClear();
    stopAddin();
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "USER goodbye!!");
    EXPECT_EQ(traceFile, nullptr);
    // Lines after shut-down reach standard output only.
    traceMessage("after unload\n");
    EXPECT_EQ(traceText().find("after unload"), std::string::npos);
}

TEST_F(StartupTest, SignalHandlersAreRestoredAfterUnloadAndFailedStart) {
    struct sigaction before = {};
    sigaction(SIGSEGV, nullptr, &before);
    ASSERT_EQ(startAddin(), 0);
    struct sigaction during = {};
    sigaction(SIGSEGV, nullptr, &during);
    EXPECT_EQ(during.sa_handler, &signalHandler);
    stopAddin();
    struct sigaction after = {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);

    removeTree("c:\\Melgrun\\trace");
    ASSERT_EQ(startAddin(), -1);
    sigaction(SIGILL, nullptr, &after);
    EXPECT_NE(after.sa_handler, &signalHandler);
}

TEST_F(StartupTest, SignalHandlerWritesItsLineAndEndsWithStatusOne) {
    ASSERT_EQ(startAddin(), 0);
    EXPECT_EXIT(raise(SIGSEGV), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(readFile("c:\\Melgrun\\trace\\Vostrakel.txt").find("SIGSEGV reached\n"), std::string::npos);
}

}  // namespace
