// vkhost's commands: one table (name, argument help, handler) that a script and the
// prompt both run through, one line at a time. A failing command is reported on
// standard error (with the script's name and line) and counted; the run goes on, and
// the count decides the exit status.
#ifndef VK_APP_SHELL_H
#define VK_APP_SHELL_H

#include <cstdio>
#include <string>
#include <vector>

#include "ProToolkit.h"

namespace vkhost {

// vkhost's exit status.
enum ExitStatus {
    exitOk = 0,
    exitStartup = 1,  // the add-in could not be loaded or its start-up failed
    exitUsage = 2,    // a wrong command line
    exitCommand = 3,  // the add-in ran, but a command line failed
};

// What the command lines of one run share.
struct Shell {
    bool quit = false;   // "quit" was given: no further line runs
    int failures = 0;    // command lines that failed so far
    std::string source;  // the script's name; empty at the prompt
    int line = 0;        // number of the script's line running
};

// A handler answers "" when it did its work, else the reason it failed.
using CommandFn = std::string (*)(Shell& shell, const std::string& arguments);

struct Command {
    const char* name;
    const char* arguments;  // argument help, "" when it takes none
    const char* help;
    CommandFn run;
};

const std::vector<Command>& commands();

// A whole decimal int ("12", "-3"); false for anything else.
bool parseInt(const std::string& text, int* value);
// The host's wide form of a text, one byte to one character, never cut: the host
// decides what it accepts.
std::wstring wideText(const std::string& text);
// The reason a command refuses a name the registry of toolkit functions lacks.
std::string unknownFunction(const std::string& name);
// "<function> answered PRO_TK_... (-n)".
std::string answered(const char* function, ProError status);
// Words separated by blanks; a word in double quotes may hold blanks. False and
// *reason for a quote that is not closed.
bool splitWords(const std::string& text, std::vector<std::string>* words, std::string* reason);

// Handlers on the simulated session (sessionCommands.cpp).
std::string openCommand(Shell& shell, const std::string& arguments);
std::string closeCommand(Shell& shell, const std::string& arguments);
std::string modifyCommand(Shell& shell, const std::string& arguments);
std::string saveCommand(Shell& shell, const std::string& arguments);
std::string eraseCommand(Shell& shell, const std::string& arguments);
std::string regenerateCommand(Shell& shell, const std::string& arguments);
std::string listCommand(Shell& shell, const std::string& arguments);
std::string windowCommand(Shell& shell, const std::string& arguments);
// Handlers on the drive and the host's records (driveCommands.cpp).
std::string lsCommand(Shell& shell, const std::string& arguments);
std::string touchCommand(Shell& shell, const std::string& arguments);
std::string rmCommand(Shell& shell, const std::string& arguments);
std::string optionCommand(Shell& shell, const std::string& arguments);
std::string journalCommand(Shell& shell, const std::string& arguments);
std::string paramCommand(Shell& shell, const std::string& arguments);
// Handlers on the add-in's menu (menuCommands.cpp).
std::string menuCommand(Shell& shell, const std::string& arguments);
std::string pressCommand(Shell& shell, const std::string& arguments);
std::string callCommand(Shell& shell, const std::string& arguments);
std::string settingsCommand(Shell& shell, const std::string& arguments);
// The table as "help" and --help show it.
void printCommands(FILE* out);

// The folder whose files `trace` shows.
inline constexpr const char* traceFolder = "c:\\Melgrun\\trace\\";

// What Tab offers for the line typed at the prompt, the cursor at `cursor`: each
// candidate replaces line[start, cursor). Command names for the first word; after press
// and call the buttons of the menu bar as it stands; after fail (its first word) and
// journal the stand-in's toolkit functions; after cd the drive's folders, after open and
// ls its files and folders, after trace the files of the trace folder. Names are sorted
// and match in their letter case; paths come in listing order, match in any letter case
// and keep what was typed as it was typed. None anywhere else.
struct Completion {
    size_t start = 0;
    std::vector<std::string> candidates;
};
Completion complete(const std::string& line, size_t cursor);

// Runs one line: "#" comment lines and empty lines are skipped; with echo the line is
// printed as "vkhost> <line>" first (scripts), as a user at the prompt would have typed it.
void runLine(Shell& shell, const std::string& line, bool echo);

}  // namespace vkhost

#endif
