// Start-up and shut-down: the entries the host calls when it loads and unloads the
// add-in. Start-up prepares, in a fixed order, the crash signals, the host's version
// texts and paths, the main trace file, the settings, the host configuration, the
// notification handlers, the menu and the message file, then moves to a configured
// start directory and runs a configured start command. Shut-down runs the end command,
// says goodbye and closes the main trace file.
#ifndef VK_STARTUP_H
#define VK_STARTUP_H

#include <string>

#include "ProToolkit.h"

extern "C" int user_initialize(int argc, char* argv[], char* version, char* build, wchar_t errbuf[80]);
extern "C" void user_terminate(void);

// Process-wide values of start-up.
extern std::string proeVersion;
extern std::string proeBuild;
extern std::string execPath;
extern std::string textPath;
extern std::string dateCode;
extern std::string execDirectory;  // folder of execPath, with its closing backslash
extern std::string programName;    // file name of execPath
extern std::string messageTextFolder;

void signalHandler(int signal);
void printProgramInfo();

// The test build of the add-in sets this; start-up calls it right after it stored the
// default settings, before anything reads them.
extern void (*afterInitSettingsHook)();

// Back to the state of a freshly loaded add-in. For tests.
void resetStartupState();

#endif
