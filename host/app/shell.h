// vkhost's commands: one table (name, argument help, handler) that a script and the
// prompt both run through, one line at a time. A failing command is reported on
// standard error and counted; the run goes on, and the count decides the exit status.
#ifndef VK_APP_SHELL_H
#define VK_APP_SHELL_H

#include <cstdio>
#include <string>
#include <vector>

namespace vkhost {

// What the command lines of one run share.
struct Shell {
    bool quit = false;  // "quit" was given: no further line runs
    int failures = 0;   // command lines that failed so far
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

// Handlers on the simulated session (sessionCommands.cpp).
std::string openCommand(Shell& shell, const std::string& arguments);
std::string closeCommand(Shell& shell, const std::string& arguments);
std::string modifyCommand(Shell& shell, const std::string& arguments);
std::string saveCommand(Shell& shell, const std::string& arguments);
std::string eraseCommand(Shell& shell, const std::string& arguments);
std::string regenerateCommand(Shell& shell, const std::string& arguments);
std::string listCommand(Shell& shell, const std::string& arguments);
// The table as "help" and --help show it.
void printCommands(FILE* out);

// Runs one line: "#" comment lines and empty lines are skipped; with echo the line is
// printed as "vkhost> <line>" first (scripts), as a user at the prompt would have typed it.
void runLine(Shell& shell, const std::string& line, bool echo);

}  // namespace vkhost

#endif
