// Start-up and shut-down of the add-in through the stand-in's entry.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform.h"
#include "settings.h"
#include "startup.h"
#include "support/fixture.h"
#include "support/golden.h"
#include "trace.h"
#include "util.h"

namespace fs = std::filesystem;

namespace {

const char* const environmentNames[] = {"COMPUTERNAME", "USERNAME", "vk_execpath", "vk_workpath"};

class StartupTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* name : environmentNames) {
            platform::unsetEnv(name);
        }
    }
    void TearDown() override {
        for (const char* name : environmentNames) {
            platform::unsetEnv(name);
        }
        HostFixture::TearDown();
    }

    // The main trace file with the time stamps and the add-in's build date and time masked.
    std::string startTrace() const {
        static const std::regex built(
            "version         : <[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}> <[0-9]{2}:[0-9]{2}:[0-9]{2}>");
        return std::regex_replace(traceText(), built, "version         : <DATE> <TIME>");
    }
    // What start-up writes after its information block, which closes with the user
    // name and an empty line.
    std::string afterInformationBlock() const {
        std::string trace = startTrace();
        size_t user = trace.find("   user name: ");
        EXPECT_NE(user, std::string::npos) << trace;
        size_t blank = trace.find('\n', trace.find('\n', user) + 1);
        return user == std::string::npos || blank == std::string::npos ? trace : trace.substr(blank + 1);
    }

    // An executable script that writes its environment into `output` (a host path).
    void writeEnvironmentScript(const std::string& hostPath, const std::string& output) {
        writeFile(hostPath, "#!/bin/sh\nenv > '" + posix(output) + "'\n");
        fs::permissions(posix(hostPath), fs::perms::owner_all, fs::perm_options::add);
    }
    // The vk_ variables of an environment file, by name.
    std::map<std::string, std::string> variablesIn(const std::string& hostPath) const {
        std::map<std::string, std::string> variables;
        for (const std::string& line : linesOf(readFile(hostPath))) {
            size_t equals = line.find('=');
            if (line.rfind("vk_", 0) == 0 && equals != std::string::npos) {
                variables[line.substr(0, equals)] = line.substr(equals + 1);
            }
        }
        return variables;
    }
};

// The reporter's lines of one caller, in order.
std::vector<std::string> reporterLinesOf(const std::string& text, const std::string& caller) {
    std::vector<std::string> lines;
    std::string opening = "*** " + caller + "() -> ";
    for (const std::string& line : linesOf(text)) {
        size_t at = line.find(opening);
        if (at != std::string::npos) {
            lines.push_back(line.substr(at));
        }
    }
    return lines;
}

TEST_F(StartupTest, WritesTheInformationBlockAndWelcomes) {
    platform::setEnv("COMPUTERNAME", "ws17");
    ASSERT_EQ(startAddin(), 0);
    // The whole file: a successful start with the defaults writes its block and the
    // registration of its notification handlers, and nothing else.
    expectGolden("startup/information", startTrace());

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
    platform::setEnv("USERNAME", "mia");
    ASSERT_EQ(startAddin(), 0);
    EXPECT_TRUE(containsBlock(startTrace(),
                              "-<T>-   proe version: Wildfire 5.0\n"
                              "-<T>-   build: unknown build\n"
                              "-<T>-   dateCode: unknown dateCode\n"
                              "-<T>-   \n"
                              "-<T>-   computer name: ???\n"
                              "-<T>-   user name: mia\n"));
}

TEST_F(StartupTest, EveryHostCallIsReportedUnderItsLabelInOrder) {
    // Each query fails once; the goodbye fails, the welcome (the first display) works.
    // The welcome's own label shows in the failed-welcome frames below.
    for (const char* function :
         {"ProToolkitApplExecPathGet", "ProToolkitApplTextPathGet", "ProEngineerDisplaydatecodeGet"}) {
        standin::injectFailure(function, PRO_TK_GENERAL_ERROR);
    }
    standin::injectFailure("ProMessageDisplay", PRO_TK_MSG_NOT_FOUND, 1, 1);
    std::string out = stdoutOf([&] {
        EXPECT_EQ(startAddin(), 0);
        stopAddin();
    });
    EXPECT_EQ(reporterLinesOf(out, "user_initialize"),
              (std::vector<std::string>{
                  "*** user_initialize() -> ProToolkitApplExecPathGet() : -1 = PRO_TK_GENERAL_ERROR",
                  "*** user_initialize() -> ProToolkitApplTextPathGet() : -1 = PRO_TK_GENERAL_ERROR",
                  "*** user_initialize() -> ProEngineerDisplaydatecodeGet() : -1 = PRO_TK_GENERAL_ERROR",
              }));
    EXPECT_EQ(reporterLinesOf(out, "user_terminate"),
              (std::vector<std::string>{
                  "*** user_terminate() -> ProMessageDisplay: USER goodbye!!() : -28 = PRO_TK_MSG_NOT_FOUND",
              }));
    // The queries fail before the main trace file is open: standard output only.
    EXPECT_EQ(traceText().find("ProToolkitAppl"), std::string::npos);
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-   exec path: \n"
                              "-<T>-   text path: \n"
                              "-<T>-   \n"
                              "-<T>-   proe version: Wildfire 5.0\n"
                              "-<T>-   build: M280\n"
                              "-<T>-   dateCode: unknown dateCode\n"));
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

// What start-up writes after its information block when the welcome fails or a start
// directory is configured, as golden excerpts, with the result, the dialog and the
// directory start-up leaves.
struct FrameCase {
    const char* golden;
    const char* messageFile;     // the message file's text; null keeps it, "" removes it
    const char* startDirectory;  // WORKING_DIRECTORY, or null
    const char* folder;          // made first, or null
    const char* plainFile;       // written first, or null
    int result;
    const char* dialog;  // the one error dialog, or null for none
    const char* directory;
};

const char* const noFile = "could not open proemessage.txt -> exit program";
const char* const noDirectory = "could not change to working directory specified in settings!! => directory not exists";
const char* const notEntered = "could not change to working directory specified in settings!!";

const FrameCase frameCases[] = {
    {"no_message_file", "", nullptr, nullptr, nullptr, -1, noFile, "c:\\vostrakel\\text\\"},
    {"no_welcome_key", "USER goodbye!!|Goodbye\n", nullptr, nullptr, nullptr, -1, noFile, "c:\\vostrakel\\text\\"},
    {"start_directory", nullptr, "c:\\work\\proj\\", "c:\\work\\proj", nullptr, 0, nullptr, "c:\\work\\proj\\"},
    // "c:" alone would be the current folder of the drive, not its root.
    {"drive_root_start_directory", nullptr, "c:\\", nullptr, nullptr, 0, nullptr, "c:\\"},
    {"missing_start_directory", nullptr, "c:\\nowhere", nullptr, nullptr, 0, noDirectory, "c:\\work\\"},
    {"start_directory_is_a_file", nullptr, "c:\\work\\plain.txt", nullptr, "c:\\work\\plain.txt", 0, notEntered,
     "c:\\work\\"},
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.golden;
}

class StartupFrames : public StartupTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(StartupFrames, WritesItsFramesAsBlocks) {
    const FrameCase& c = GetParam();
    if (c.messageFile != nullptr && *c.messageFile == '\0') {
        removeTree("c:\\vostrakel\\text\\proemessage.txt");
    } else if (c.messageFile != nullptr) {
        writeFile("c:\\vostrakel\\text\\proemessage.txt", c.messageFile);
    }
    if (c.folder != nullptr) {
        makeFolder(c.folder);
    }
    if (c.plainFile != nullptr) {
        writeFile(c.plainFile, "not a folder");
    }
    if (c.startDirectory != nullptr) {
        standin::setSettingOverrides({{"WORKING_DIRECTORY", c.startDirectory}});
    }

    EXPECT_EQ(startAddin(), c.result);
    expectGolden(std::string("startup/") + c.golden, afterInformationBlock());
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    if (c.dialog == nullptr) {
        EXPECT_TRUE(dialogs.empty());
    } else {
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].title, "Vostrakel");
        EXPECT_EQ(dialogs[0].text, c.dialog);
    }
    EXPECT_EQ(getWorkingDirectory().value_or(""), c.directory);
    EXPECT_EQ(standin::addinLoaded(), c.result == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupFrames, ::testing::ValuesIn(frameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& param) {
                             return std::string(param.param.golden);
                         });

TEST_F(StartupTest, DebugTraceFromTheEnvironmentLastsUntilTheDefaults) {
    platform::setEnv("TRACE_DEBUG_ON", "yes");
    ASSERT_EQ(startAddin(), 0);
    platform::unsetEnv("TRACE_DEBUG_ON");
    // settings.dat does not exist: the reader's debug line shows the lookup.
    EXPECT_NE(traceText().find("*** could not open <c:\\vostrakel\\settings.dat>\n"), std::string::npos);
    EXPECT_EQ(settings.TRACE_DEBUG_ON, -1);
}

// The test build's overrides: a value, an empty text, an absent text; what the seam did
// is a note for whoever runs the host, and the trace stays as production writes it.
TEST_F(StartupTest, TheTestSeamSetsAndUnsetsSettingsAndSaysSoOutsideTheTrace) {
    standin::setSettingOverrides({{"TOP_MODEL_TYPE", "PRT"},
                                  {"NDF_FORMAT", ""},
                                  {"ALC_DIRECTORY", std::nullopt},
                                  {"TRACE_DEBUG_ON", std::nullopt},
                                  {"NO_SUCH_SETTING", "1"}});
    ASSERT_EQ(startAddin(), 0);
    EXPECT_EQ(settings.TOP_MODEL_TYPE.value_or("<none>"), "PRT");
    EXPECT_EQ(settings.NDF_FORMAT.value_or("<none>"), "");
    EXPECT_FALSE(settings.ALC_DIRECTORY.has_value());
    std::vector<std::string> notes;
    for (const standin::JournalEntry& note : standin::journalOf("note")) {
        notes.push_back(note.text);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "test settings: TOP_MODEL_TYPE = <PRT>",
                         "test settings: NDF_FORMAT = <>",
                         "test settings: ALC_DIRECTORY unset",
                         "*** test settings: TRACE_DEBUG_ON is no text setting and cannot be unset",
                         "*** test settings: unknown setting <NO_SUCH_SETTING>",
                     }));
    EXPECT_EQ(traceText().find("test settings"), std::string::npos);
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

// The end command runs long after start-up returned; what it finds in its environment
// must not depend on anything start-up kept only for itself.
struct CommandCase {
    const char* name;
    bool startCommand;
    const char* startDirectory;                  // WORKING_DIRECTORY, or null
    bool directoryUnknownAtEnd;                  // the host cannot say its directory at unload
    std::map<std::string, std::string> atStart;  // the vk_ variables the start command saw
    std::map<std::string, std::string> atEnd;    // and the end command
};

const CommandCase commandCases[] = {
    {"start_directory_and_start_command",
     true,
     "c:\\work\\proj",
     false,
     {{"vk_execpath", "c:\\vostrakel\\"}},
     {{"vk_execpath", "c:\\vostrakel\\"}, {"vk_workpath", "c:\\work\\proj\\"}}},
    {"no_working_directory", false, nullptr, true, {}, {{"vk_workpath", ""}}},
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupCommands : public StartupTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(StartupCommands, TheEndCommandSeesItsVariables) {
    const CommandCase& c = GetParam();
    makeFolder("c:\\work\\proj");
    writeEnvironmentScript("c:\\tools\\start.sh", "c:\\work\\start.env");
    writeEnvironmentScript("c:\\tools\\end.sh", "c:\\work\\end.env");
    standin::SettingOverrides overrides = {{"END_COMMAND", "c:\\tools\\end.sh"}};
    if (c.startCommand) {
        overrides.emplace_back("START_COMMAND", "c:\\tools\\start.sh");
    }
    if (c.startDirectory != nullptr) {
        overrides.emplace_back("WORKING_DIRECTORY", c.startDirectory);
    }
    standin::setSettingOverrides(overrides);

    ASSERT_EQ(startAddin(), 0);
    ASSERT_EQ(fileExists("c:\\work\\start.env"), c.startCommand);
    if (c.startCommand) {
        EXPECT_EQ(variablesIn("c:\\work\\start.env"), c.atStart);
    }
    if (c.directoryUnknownAtEnd) {
        standin::injectFailure("ProDirectoryCurrentGet", PRO_TK_GENERAL_ERROR);
    }
    stopAddin();
    EXPECT_EQ(variablesIn("c:\\work\\end.env"), c.atEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupCommands, ::testing::ValuesIn(commandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- Crash signals ---------------------------------------------------------------------------

[[gnu::noinline]] int descend(volatile int* depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(*depth);
    *depth = *depth + 1;
    return *depth > 0 ? descend(depth) + frame[0] : 0;  // never ends: depth only grows
}

// Grows the stack until the process faults. A soft stack limit keeps that quick where
// the stack has none.
void overflowTheStack() {
    struct rlimit limit = {};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > (64u << 20))) {
        limit.rlim_cur = 64u << 20;
        setrlimit(RLIMIT_STACK, &limit);
    }
    volatile int depth = 1;
    descend(&depth);
}

TEST_F(StartupTest, SignalHandlersAreRestoredAfterUnloadAndFailedStart) {
    struct sigaction before = {};
    sigaction(SIGSEGV, nullptr, &before);
    stack_t stackBefore = {};
    sigaltstack(nullptr, &stackBefore);

    ASSERT_EQ(startAddin(), 0);
    for (int signal : {SIGSEGV, SIGILL}) {
        struct sigaction during = {};
        sigaction(signal, nullptr, &during);
        EXPECT_EQ(during.sa_handler, &signalHandler) << signal;
        EXPECT_NE(during.sa_flags & SA_ONSTACK, 0) << signal;
    }
    stack_t stackDuring = {};
    sigaltstack(nullptr, &stackDuring);
    EXPECT_EQ(stackDuring.ss_flags & SS_DISABLE, 0);

    stopAddin();
    struct sigaction after = {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    stack_t stackAfter = {};
    sigaltstack(nullptr, &stackAfter);
    EXPECT_EQ(stackAfter.ss_sp, stackBefore.ss_sp);
    EXPECT_EQ(stackAfter.ss_flags, stackBefore.ss_flags);

    removeTree("c:\\Melgrun\\trace");
    ASSERT_EQ(startAddin(), -1);
    sigaction(SIGILL, nullptr, &after);
    EXPECT_NE(after.sa_handler, &signalHandler);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct CrashCase {
    const char* name;
    void (*crash)();
    const char* line;
};

const CrashCase crashCases[] = {
    {"stack_overflow", overflowTheStack, "SIGSEGV reached\n"},
    {"illegal_instruction", [] { raise(SIGILL); }, "SIGILL reached\n"},
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupCrash : public StartupTest, public ::testing::WithParamInterface<CrashCase> {
  protected:
    // The parent reads the files the child wrote, so the child must be a plain fork of
    // this process, not a new run of the test.
    void SetUp() override {
        StartupTest::SetUp();
        style_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    void TearDown() override {
        GTEST_FLAG_SET(death_test_style, style_);
        StartupTest::TearDown();
    }
    std::string style_;
};

TEST_P(StartupCrash, WritesItsLineEverywhereAndEndsWithStatusOne) {
    const CrashCase& c = GetParam();
    ASSERT_EQ(startAddin(), 0);
    openActionTraceFile("ShowStructure");
    traceMessage("working\n");
    std::string out = posix("c:\\work\\stdout.txt");
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) != nullptr) {
                c.crash();
            }
        },
        ::testing::ExitedWithCode(1), "");
    // The fixed text right after the last line, in both trace files and on standard output.
    for (const char* file : {"Vostrakel.txt", "ShowStructure.txt"}) {
        std::string trace = traceText(file);
        EXPECT_TRUE(endsWith(trace, std::string("-<T>-   working\n") + c.line)) << file << ":\n" << trace;
    }
    EXPECT_EQ(readFile("c:\\work\\stdout.txt"), c.line);
    closeActionTraceFile("ShowStructure", -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupCrash, ::testing::ValuesIn(crashCases),
                         [](const ::testing::TestParamInfo<CrashCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
