// Start-up and shut-down entries of the add-in, and the information block.
#include "startup.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <exception>
#include <optional>

#include "ProFiles.h"
#include "ProUI.h"
#include "hostText.h"
#include "menu.h"
#include "modelsMenu.h"
#include "notify.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

std::string proeVersion;
std::string proeBuild;
std::string execPath;
std::string textPath;
std::string dateCode;
std::string execDirectory;
std::string programName;
std::string messageTextFolder;

void (*afterInitSettingsHook)() = nullptr;

namespace {

// The handlers that were in place before start-up; put back when the add-in goes,
// so that a fault after unload never jumps into unloaded code.
struct savedSignals {
    bool installed = false;
    struct sigaction segv = {};
    struct sigaction ill = {};
    bool ownStack = false;  // alternateStack is the thread's signal stack
    stack_t stack = {};     // the thread's signal stack before
} previousSignals;

// A stack overflow leaves no room on the stack for the handler's frame; it runs here.
alignas(16) char alternateStack[64 * 1024];

void writeAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void installSignalHandlers() {
    if (previousSignals.installed) {
        return;  // a second start in one process keeps the handlers found by the first
    }
    // A signal stack the host (or a sanitizer) already set up serves as well.
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own = {};
        own.ss_sp = alternateStack;
        own.ss_size = sizeof alternateStack;
        previousSignals.ownStack = sigaltstack(&own, &previousSignals.stack) == 0;
    }
    struct sigaction action = {};
    action.sa_handler = signalHandler;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previousSignals.segv);
    sigaction(SIGILL, &action, &previousSignals.ill);
    previousSignals.installed = true;
}

void restoreSignalHandlers() {
    if (!previousSignals.installed) {
        return;
    }
    sigaction(SIGSEGV, &previousSignals.segv, nullptr);
    sigaction(SIGILL, &previousSignals.ill, nullptr);
    if (previousSignals.ownStack) {
        sigaltstack(&previousSignals.stack, nullptr);
        previousSignals.ownStack = false;
    }
    previousSignals.installed = false;
}

// The descriptor goes first: a crash in between must not write into whatever file
// gets the number next.
void closeTraceFile() {
    traceFileDescriptor = -1;
    if (traceFile != nullptr) {
        fclose(traceFile);
        traceFile = nullptr;
    }
}

// An error line framed by empty lines, and the same text in an error dialog.
void reportStartupError(const char* text) {
    traceMessage("\n");
    traceMessage("*** %s\n", text);
    traceMessage("\n");
    messageDialogError("Vostrakel", text);
}

void changeToStartDirectory() {
    if (!settings.WORKING_DIRECTORY) {
        return;
    }
    std::string& directory = *settings.WORKING_DIRECTORY;
    // "c:" without its backslash is the drive's current folder, not its root.
    bool driveRoot = directory.size() == 3 && std::isalpha(static_cast<unsigned char>(directory[0])) &&
                     directory[1] == ':' && directory[2] == '\\';
    if (!driveRoot) {
        removeTrailingChar(directory, '\\');
    }
    traceMessage("try to set <%s> as working directory\n", directory.c_str());
    if (!platform::exists(directory)) {
        reportStartupError("could not change to working directory specified in settings!! => directory not exists");
    } else if (setWorkingDirectory(directory) != PRO_TK_NO_ERROR) {
        reportStartupError("could not change to working directory specified in settings!!");
    }
}

int startUp(char* version, char* build) {
    const char* name = "user_initialize";

    installSignalHandlers();
    proeVersion = version != nullptr ? version : "";
    proeBuild = build != nullptr ? build : "unknown build";
    std::optional<std::string> startDirectory = getWorkingDirectory();

    ProPath widePath = {};
    printProError(name, "ProToolkitApplExecPathGet", ProToolkitApplExecPathGet(widePath));
    execPath = fromWide(widePath);
    ProPath wideText = {};
    printProError(name, "ProToolkitApplTextPathGet", ProToolkitApplTextPathGet(wideText));
    textPath = fromWide(wideText);
    char* hostDateCode = nullptr;
    printProError(name, "ProEngineerDisplaydatecodeGet", ProEngineerDisplaydatecodeGet(&hostDateCode));
    dateCode = hostDateCode != nullptr ? hostDateCode : "unknown dateCode";

    splittFileNameToPathAndFileName(execPath, &execDirectory, &programName);

    // Only the settings-file lookup below can write debug lines before the defaults
    // switch the debug trace off again.
    settings.TRACE_DEBUG_ON = -1;
    if (isYes(platform::getEnv("TRACE_DEBUG_ON")) == 1) {
        settings.TRACE_DEBUG_ON = 1;
    }

    closeTraceFile();  // left open by an earlier start that failed later on
    traceFile = platform::openFile(getTracePath("Vostrakel.txt"), "w");
    if (traceFile == nullptr) {
        messageDialogError("Vostrakel", "could not open tracefile -> exit");
        restoreSignalHandlers();
        return -1;
    }
    traceFileDescriptor = fileno(traceFile);

    printProgramInfo();
    std::string settingsFileName = getSettingsFileName(execDirectory);
    initSettings(settingsFileName);
    if (afterInitSettingsHook != nullptr) {
        afterInitSettingsHook();
    }
    doReadConfigPro();
    doSetConfigProOptions();
    setOrUnsetNotifications();

    messageTextFolder = textPath + "\\text";
    initMenue();
    toWideCut(messageFileName, PRO_PATH_SIZE, "proemessage.txt");

    setWorkingDirectory(messageTextFolder);
    ProError shown = ProMessageDisplay(messageFileName, "USER welcome to %0s", programName.c_str());
    printProError(name, "ProMessageDisplay", shown);
    if (shown != PRO_TK_NO_ERROR) {
        reportStartupError("could not open proemessage.txt -> exit program");
        restoreSignalHandlers();
        return -1;
    }
    if (startDirectory) {
        setWorkingDirectory(startDirectory);
    }

    changeToStartDirectory();
    if (settings.START_COMMAND) {
        platform::setEnv("vk_execpath", execDirectory);
        callSystemCommand(*settings.START_COMMAND, std::nullopt);
    }
    return 0;
}

void shutDown() {
    const char* name = "user_terminate";
    std::optional<std::string> directory = getWorkingDirectory();
    if (settings.END_COMMAND) {
        platform::setEnv("vk_workpath", directory.value_or(""));
        callSystemCommand(*settings.END_COMMAND, std::nullopt);
    }
    printProError(name, "ProMessageDisplay: USER goodbye!!", ProMessageDisplay(messageFileName, "USER goodbye!!"));
    closeTraceFile();
    restoreSignalHandlers();
}

}  // namespace

void signalHandler(int signal) {
    // Only async-signal-safe calls here: the process may be anywhere when it faults.
    const char* text = signal == SIGSEGV ? "SIGSEGV reached\n" : signal == SIGILL ? "SIGILL reached\n" : "";
    size_t length = strlen(text);
    writeAll(STDOUT_FILENO, text, length);
    int descriptors[] = {traceFileDescriptor, actionTraceFileDescriptor};
    for (int descriptor : descriptors) {
        if (descriptor >= 0) {
            writeAll(descriptor, text, length);
        }
    }
    _exit(1);
}

void printProgramInfo() {
    traceMessage("\n");
    traceMessage("programName     : <%s> for Wildfire 5\n", programName.c_str());
    traceMessage("\n");
    traceMessage("version         : <%s> <%s>\n", __DATE__, __TIME__);
    traceMessage("\n");
    traceMessage("\n");
    traceMessage("exec path: %s\n", execPath.c_str());
    traceMessage("text path: %s\n", textPath.c_str());
    traceMessage("\n");
    traceMessage("proe version: %s\n", proeVersion.c_str());
    traceMessage("build: %s\n", proeBuild.c_str());
    traceMessage("dateCode: %s\n", dateCode.c_str());
    traceMessage("\n");
    std::optional<std::string> computer = platform::getEnv("COMPUTERNAME");
    if (computer) {
        traceMessage("computer name: %s\n", computer->c_str());
    } else {
        traceMessage("computer name: ???\n");
    }
    std::optional<std::string> user = platform::getEnv("USERNAME");
    if (user) {
        traceMessage("user name: %s\n", user->c_str());
    } else {
        traceMessage("user name: ???\n");
    }
    traceMessage("\n");
}

void resetStartupState() {
    restoreSignalHandlers();
    proeVersion.clear();
    proeBuild.clear();
    execPath.clear();
    textPath.clear();
    dateCode.clear();
    execDirectory.clear();
    programName.clear();
    messageTextFolder.clear();
    messageFileName[0] = L'\0';
}

extern "C" int user_initialize(int argc, char* argv[], char* version, char* build, wchar_t errbuf[80]) {
    (void)argc;
    (void)argv;
    (void)errbuf;
    try {
        return startUp(version, build);
    } catch (const std::exception& error) {
        traceMessage("*** user_initialize: %s\n", error.what());
    } catch (...) {
        traceMessage("*** user_initialize: unexpected failure\n");
    }
    restoreSignalHandlers();
    return -1;
}

extern "C" void user_terminate(void) {
    try {
        shutDown();
    } catch (const std::exception& error) {
        traceMessage("*** user_terminate: %s\n", error.what());
    } catch (...) {
        traceMessage("*** user_terminate: unexpected failure\n");
    }
}
