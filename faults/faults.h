// The fault sweep's pieces: the table of commands it runs, one run of a command in a
// process of its own (with or without one injected failure), the quick look at a
// run's drive, and the comparison of a run with the clean run of the same command.
// main.cpp says what the sweep checks and how it decides; this header is its parts.
#ifndef VK_FAULTS_H
#define VK_FAULTS_H

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace faults {

// ---- The commands swept ------------------------------------------------------------
// What a command is for decides what "did less" means for it (main.cpp).
enum class Kind {
    Shows,  // its result is the report it shows (the command trace file)
    Acts,   // its result is what it does to files and models
};
// What a command's result is made of.
enum Probe : unsigned {
    Report = 1,   // the command trace file, without its "***" lines
    Files = 2,    // the drive's files outside the trace and cache folders
    Caches = 4,   // the cache files (for the commands that remove them)
    Session = 8,  // the models in session: saved versions, modified marks, regeneration, parameters
};
struct CommandCase {
    const char* name;    // how findings and FAULTS_FILTER name it
    const char* button;  // what vkhost's `call` runs
    Kind kind;
    unsigned probes;                    // Probe bits
    std::vector<std::string> settings;  // KEY=VALUE, as vkhost --set takes them
    std::vector<std::string> setup;     // vkhost lines run before the command
};
const std::vector<CommandCase>& commandCases();
// The vkhost lines every command and the fresh check start with.
const std::vector<std::string>& commonSetup();
// The fresh check: ShowStructure of the gear box and ShowReference of its shaft, in a
// new process with nothing injected and the built-in settings.
const std::vector<std::string>& checkLines();

// ---- One run ---------------------------------------------------------------------------
struct Injection {
    std::string function;
    int skip = 0;  // the failure answers the call after `skip` calls that work
    int code = -1;
};
struct RunRequest {
    const CommandCase* command = nullptr;
    std::optional<Injection> injection;  // none: a clean run
};

// What a run leaves, as named sections of lines (written by the run's process, read by
// the sweep). Sections of a command run:
//   "calls"     "<function> <count>": the toolkit calls the command made
//   "before"    "<hash> <size> <host path>": the drive's files before the command
//   "after"     the same after the command (the trace folder is never listed)
//   "report"    the command trace files, time stamps masked, without "***" lines
//   "stars"     the "***" lines the command wrote to any trace file, sorted
//   "dialogs"   "<title>: <text>" of each error dialog shown
//   "messages"  the key of each message shown, in order
//   "session"   the models in session as main.cpp's session rule reads them, sorted
//   "directory" the host's working directory after the command
//   "problem"   a line when the run could not do what the sweep asked (a setup line failed)
// A fresh check writes "ShowStructure" and "ShowReference" (their trace files, masked).
using Sections = std::map<std::string, std::vector<std::string>>;
bool writeSections(const std::string& path, const Sections& sections);
std::optional<Sections> readSections(const std::string& path);

// In the process of the run (main.cpp forks it): sets up the host on the drive at the
// POSIX folder `drive`, runs the command and writes its sections to `resultPath`.
// Answers the process's exit status.
int runCommand(const RunRequest& request, const std::string& drive, const std::string& resultPath);
// The fresh check on a drive, likewise.
int runCheck(const std::string& drive, const std::string& resultPath);

// ---- Drives ------------------------------------------------------------------------------
// Copies a folder tree, keeping every file's time, but for what `leaveOut` names of a
// drive: the cache folder's files (the folder itself is made) or the add-in module,
// which only vkhost loads from the drive (the runs link the add-in in).
enum LeaveOut : unsigned { NoCaches = 1, NoModule = 2 };
bool copyTree(const std::string& from, const std::string& to, unsigned leaveOut = 0);
// Sets the time of every regular file under a folder.
void setTimes(const std::string& folder, long long seconds);
void removeTree(const std::string& folder);
std::optional<std::string> readWhole(const std::string& posixPath);
bool writeWhole(const std::string& posixPath, const std::string& content);
// Host paths of the cache folder and the trace folder.
extern const char* const cacheFolder;
extern const char* const traceFolder;
bool inFolder(const std::string& hostPath, const char* folder);
// A path under a drive root ("c/work/a.prt") as the host writes it ("c:\work\a.prt").
std::string hostPathUnder(const std::string& relative);

// ---- Verdicts -------------------------------------------------------------------------------
struct Finding {
    std::string kind;    // "crash", "silent", "data", "poisoned"
    std::string detail;  // what was wrong, one line
};
// The findings of a run compared with the clean run of the same command and mode.
// `checkNeeded` is set when the run's caches differ from the clean run's, so that only
// the fresh check can tell whether later runs see the clean answer.
std::vector<Finding> judgeRun(const CommandCase& command, const Sections& clean, const Sections& run,
                              bool* checkNeeded);
// A finding when a fresh check's answers differ from the clean run's.
std::optional<Finding> judgeCheck(const Sections& reference, const Sections& check);

// ---- Texts ------------------------------------------------------------------------------------
// Every "-HH:MM:SS-" as "-<T>-".
std::string maskTimes(const std::string& text);
std::vector<std::string> linesOf(const std::string& text);
// The text of a trace line after its time stamp and indentation.
std::string traceText(const std::string& line);
// The lines the two lists do not share, as "-line" and "+line", at most `most` of them.
std::vector<std::string> lineChanges(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                     size_t most);
// A word list joined with blanks, each in single quotes when the shell needs them.
std::string shellWords(const std::vector<std::string>& words);

}  // namespace faults

#endif
