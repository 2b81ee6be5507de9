// vk_faults (make faults): a sweep of single failed host calls through the add-in's
// commands, to keep a failed host call from ever becoming a wrong result or a lost file.
//
// For each command of the table in cases.cpp, on the demo drive (examples/drive, with
// a user's parameter file, a cache of a model that no longer exists and the test build
// of the add-in installed), in two modes:
//   cold  no cache of the product's models;
//   warm  the caches a clean ShowStructure of the gear box and ShowReference of its
//         shaft wrote (dated after the model files, so they are valid),
// the sweep runs the command once clean, which tells it the toolkit functions the
// command calls and how often; then once for each of the first FAULTS_CALLS calls
// (default 5) of each of those functions, with that one call answering FAULTS_CODE
// (default -1, PRO_TK_GENERAL_ERROR), as vkhost's `fail FUNCTION CODE 1 SKIP` does. Each
// run is a process of its own, forked from a process that never started the add-in:
// the host is set up as vkhost sets it up, the add-in is the linked core (the test
// build, so the table's settings apply), the command's setup is vkhost lines run
// through vkhost's own command table, and the command is vkhost's `call`. One clean run
// more per command and mode must come out exactly as the first, or the sweep stops.
//
// What is wrong with a run, each a column of the table at the end (a run can be in
// several; the sweep fails on any of them):
// - crash: the run's process, or one of its fresh checks, ended by a signal, a
//   sanitizer report (leaks too), an exit status other than 0, or no end within
//   FAULTS_TIMEOUT seconds (default 300). A leak after a failed call of a function
//   that frees (its name ends in "Free") is the host's memory, not the add-in's fault.
// - data changed, judged per file of the drive outside c:\Melgrun\trace (trace files
//   are logs), by its state before the command, after the clean run and after the run:
//   a file the clean run leaves alone must be there unchanged; a file the clean run
//   rewrites may be rewritten, but must be there, as before or as the clean run writes
//   it; a file the clean run removes may be removed or kept, but not changed; a new file
//   must be what the clean run writes, or not be written at all, and a file the clean
//   run does not write must not appear. New cache files are left to the next rule.
// - poisoned: later runs would see something else than after the clean run. A new
//   cache file that differs from the one the clean run writes is poisoned. Whenever the
//   run's caches differ from the clean run's in any way (missing, kept, extra), a fresh
//   check runs on a drive made of the clean run's files and the run's caches: a new
//   process with nothing injected and the built-in settings opens the gear box and
//   calls ShowStructure, opens the shaft and calls ShowReference, and a second such
//   process does it again; the second one's trace files must be those the same two
//   checks give after the clean run. The clean run's other files keep what the command
//   did or did not do to model files out of this rule (that is the next rule's), and
//   the second check reads every cache, so that a cache merely missing (rebuilt by the
//   first) is no poison while a wrong one, taken as valid, is.
// - silent: the run did less than the clean run and does not say so. What a command's
//   result is comes from the table: for a command that shows a report, the command's
//   trace file without its "***" lines (time stamps masked); for a command that acts,
//   the drive's files outside the trace folder (the cache files only for the commands
//   that remove them: for the others they are by-products, judged as above) and, for
//   the commands that save, regenerate or set parameters, the models in session (file
//   and version, modified mark, regeneration status, parameters); for every command,
//   the working directory it leaves. Any difference from the clean run is "did less".
//   Saying so: a "***" line in a trace file (the command's or the main one) or an
//   error dialog that the clean run does not have (a note such as "Could not found any
//   reference" tells a result, not a failure). Every command must say so and must not
//   end with the message "USER successfully run action: %0s": a report that is wrong is
//   no success either. An injected failure that the add-in handles fully
//   (a retry, a call whose answer changes nothing) leaves the result as the clean
//   run's and is no finding, whatever the trace says.
//
// Each finding names the command, the function and its call, the mode, what was wrong,
// the run's folder (kept under FAULTS_WORK/runs; runs without findings are removed),
// and a one-line vkhost reproduction on a copy of the mode's drive (FAULTS_WORK/cold or
// FAULTS_WORK/warm, kept until the next sweep); FAULTS_WORK/report.txt keeps what the
// sweep printed.
//
// Environment: FAULTS_FILTER=TERM[,TERM...] runs only what a term matches; a term is
// one or more of a command (its name or button), a function and a mode joined by "/"
// ("SaveModelsRecursive", "ProMdlDataGet", "RemoveAlcFiles/ProFilesList/warm").
// FAULTS_JOBS: runs at the same time (default: the processors, at most 8). FAULTS_WORK:
// the sweep's folder (default faults/ in the build folder), removed at the start.
// Exit status: 0 nothing found, 1 findings, 2 the sweep itself could not run.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "faults.h"
#include "standin.h"

namespace fs = std::filesystem;

namespace {

using faults::CommandCase;
using faults::Finding;
using faults::Sections;

const long long modelTime = 1000000000;        // every file of the drive
const long long cacheTime = modelTime + 1000;  // the warm caches: newer than the models

struct Options {
    std::vector<std::vector<std::string>> filter;  // terms, each a list of parts
    int calls = 5;
    int jobs = 1;
    int code = -1;
    int timeout = 300;
    std::string work;
};

std::optional<int> envNumber(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0') {
        std::fprintf(stderr, "vk_faults: %s is no number: %s\n", name, text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            parts.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

bool namesCommandOrMode(const std::string& part) {
    return part == "cold" || part == "warm" ||
           std::any_of(faults::commandCases().begin(), faults::commandCases().end(),
                       [&](const CommandCase& c) { return part == c.name || part == c.button; });
}

Options readOptions() {
    Options options;
    if (const char* filter = std::getenv("FAULTS_FILTER")) {
        for (const std::string& term : split(filter, ',')) {
            options.filter.push_back(split(term, '/'));
            for (const std::string& part : options.filter.back()) {
                if (!namesCommandOrMode(part) && !standin::isToolkitFunction(part)) {
                    std::fprintf(stderr, "vk_faults: FAULTS_FILTER: %s names no command, toolkit function or mode\n",
                                 part.c_str());
                    std::exit(2);
                }
            }
        }
    }
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    options.jobs = static_cast<int>(std::clamp(processors, 1L, 8L));
    options.jobs = std::max(1, envNumber("FAULTS_JOBS").value_or(options.jobs));
    options.calls = std::max(1, envNumber("FAULTS_CALLS").value_or(options.calls));
    options.code = envNumber("FAULTS_CODE").value_or(options.code);
    options.timeout = std::max(1, envNumber("FAULTS_TIMEOUT").value_or(options.timeout));
    const char* work = std::getenv("FAULTS_WORK");
    options.work = fs::absolute(work != nullptr && *work != '\0' ? work : VK_BINARY_DIR "/faults").string();
    return options;
}

// Whether a run (function given) or any run of a command and mode (none) is asked for.
// Before the functions are known, a part that names no command or mode may name one.
bool selected(const Options& options, const CommandCase& command, const std::string& mode,
              const std::string* function) {
    if (options.filter.empty()) {
        return true;
    }
    for (const std::vector<std::string>& term : options.filter) {
        bool all = true;
        for (const std::string& part : term) {
            bool names = part == command.name || part == command.button || part == mode ||
                         (function != nullptr ? part == *function : !namesCommandOrMode(part));
            all = all && names;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

__attribute__((format(printf, 2, 3))) void appendf(std::string* text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char line[4096];
    int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length >= static_cast<int>(sizeof line)) {
        std::vector<char> longer(static_cast<size_t>(length) + 1);
        va_start(arguments, format);
        std::vsnprintf(longer.data(), longer.size(), format, arguments);
        va_end(arguments);
        *text += longer.data();
    } else if (length > 0) {
        *text += line;
    }
}

// ---- Processes ---------------------------------------------------------------------------

// How a process ended: empty when it ended well.
std::string endOf(int status, const std::string& logBase, int timeout) {
    std::string err = faults::readWhole(logBase + ".err").value_or("");
    // The add-in's own handler ends the process with status 1 after these lines.
    std::string out = faults::readWhole(logBase + ".out").value_or("");
    for (const char* reached : {"SIGSEGV reached", "SIGILL reached"}) {
        if (out.find(reached) != std::string::npos && WIFEXITED(status) && WEXITSTATUS(status) == 1) {
            return std::string(reached) + " (the add-in's signal handler ended the process)";
        }
    }
    for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
        size_t at = err.find(mark);
        if (at != std::string::npos) {
            size_t start = err.rfind('\n', at);
            start = start == std::string::npos ? 0 : start + 1;
            std::string line = err.substr(start, err.find('\n', at) - start);
            if (std::strcmp(mark, "ERROR: LeakSanitizer") == 0) {
                size_t summary = err.find("SUMMARY: AddressSanitizer:");
                return "leak: " +
                       (summary == std::string::npos ? line : err.substr(summary, err.find('\n', summary) - summary));
            }
            return "sanitizer: " + line;
        }
    }
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        if (signal == SIGALRM) {
            return "no end after " + std::to_string(timeout) + " s";
        }
        return std::string("ended by signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return "";
}

// Runs `work` in a child process, its output in logBase.out and logBase.err; answers
// how it ended ("" when well).
std::string inChild(const std::function<int()>& work, const std::string& logBase, int timeout) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        return std::string("fork failed: ") + std::strerror(errno);
    }
    if (pid == 0) {
        int out = open((logBase + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open((logBase + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int none = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || none < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || dup2(none, 0) < 0) {
            _exit(3);
        }
        alarm(static_cast<unsigned>(timeout));
        int status = work();
        std::fflush(stdout);
        std::fflush(stderr);
        // exit, not _exit: the leak check runs at exit.
        std::exit(status);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return endOf(status, logBase, timeout);
}

// Runs every job in a process of its own, `parallel` at a time. A job's exit status
// other than 0 is a fault of the sweep; the count of such jobs is the answer.
int runJobs(const std::vector<std::function<int()>>& jobs, int parallel, const char* what) {
    size_t next = 0;
    size_t done = 0;
    int running = 0;
    int broken = 0;
    size_t step = std::max<size_t>(1, jobs.size() / 10);
    auto started = std::chrono::steady_clock::now();
    while (next < jobs.size() || running > 0) {
        while (running < parallel && next < jobs.size()) {
            std::fflush(stdout);
            std::fflush(stderr);
            pid_t pid = fork();
            if (pid == 0) {
                int status = jobs[next]();
                std::fflush(stdout);
                std::fflush(stderr);
                _exit(status);
            }
            if (pid < 0) {
                std::fprintf(stderr, "vk_faults: fork failed: %s\n", std::strerror(errno));
                ++broken;
            } else {
                ++running;
            }
            ++next;
        }
        int status = 0;
        pid_t ended = wait(&status);
        if (ended < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        --running;
        ++done;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++broken;
        }
        if (done % step == 0 || done == jobs.size()) {
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("  %s: %zu of %zu (%.0f s)\n", what, done, jobs.size(), seconds);
            std::fflush(stdout);
        }
    }
    return broken;
}

// ---- The drive ------------------------------------------------------------------------------

std::string drivePath(const std::string& drive, const std::string& relative) {
    return drive + "/c/" + relative;
}

void clearTraces(const std::string& drive) {
    std::string folder = drivePath(drive, "Melgrun/trace");
    faults::removeTree(folder);
    fs::create_directories(folder);
}

// The demo drive with what the commands need beside it: the test build of the add-in
// as c:\vostrakel\vostrakel.dll (so vkhost takes --set), a parameter file of the user's
// in the gear box's folder and the cache of a model that is gone.
bool makeColdDrive(const std::string& drive) {
    std::error_code error;
    for (const char* folder : {"Melgrun/trace", "Melgrun/alc", "vostrakel"}) {
        fs::create_directories(drivePath(drive, folder), error);
    }
    if (!faults::copyTree(VK_SOURCE_DIR "/examples/drive", drive + "/c") ||
        !faults::copyTree(VK_SOURCE_DIR "/text", drivePath(drive, "vostrakel/text"))) {
        return false;
    }
    fs::copy_file(VK_TEST_MODULE, drivePath(drive, "vostrakel/vostrakel.dll"), error);
    bool written =
        !error &&
        faults::writeWhole(drivePath(drive, "work/gearbox/params.txt"), "gearbox.asm;DESC;the user's own entry\n") &&
        faults::writeWhole(drivePath(drive, "Melgrun/alc/c..work.gearbox.oldgear.prt.alc"),
                           "name=oldgear.prt\npath=c:\\work\\gearbox\\\nmodelIs=0\nsubType=2\ngenericName=\n"
                           "withSearchForDrawings=1\nwithRetrieveDependencies=1\nwithRetrieveInstances=-1\n");
    faults::setTimes(drive, modelTime);
    return written;
}

// ---- Runs --------------------------------------------------------------------------------------

struct Target {
    const CommandCase* command = nullptr;
    std::string mode;
    std::string cleanDir;
};

std::string callText(const faults::Injection& injection) {
    return injection.function + " call " + std::to_string(injection.skip + 1);
}

std::string reproduction(const Options& options, const Target& target, const faults::Injection& injection) {
    std::vector<std::string> lines = faults::commonSetup();
    lines.insert(lines.end(), target.command->setup.begin(), target.command->setup.end());
    lines.push_back("fail " + injection.function + " " + std::to_string(injection.code) + " 1 " +
                    std::to_string(injection.skip));
    lines.push_back(std::string("call ") + target.command->button);
    std::vector<std::string> words = {VK_VKHOST, "--root", "/tmp/vk-fault", "--set", "SHOW_MENU=YES"};
    for (const std::string& setting : target.command->settings) {
        words.push_back("--set");
        words.push_back(setting);
    }
    return "rm -rf /tmp/vk-fault && cp -a " + faults::shellWords({options.work + "/" + target.mode}) +
           " /tmp/vk-fault && printf '%s\\n' " + faults::shellWords(lines) + " | " + faults::shellWords(words);
}

// The fresh check twice on a drive; the second one's sections land in resultPath.
std::string checkTwice(const std::string& drive, const std::string& dir, int timeout) {
    for (const char* pass : {"check1", "check2"}) {
        std::string resultPath = dir + "/" + pass + ".txt";
        std::string end = inChild([&] { return faults::runCheck(drive, resultPath); }, dir + "/" + pass, timeout);
        if (!end.empty()) {
            return std::string("the fresh check ") + (pass[5] == '1' ? "(first) " : "(second) ") + end;
        }
    }
    return "";
}

// The clean run of a command in a mode, and the fresh check after it.
int cleanJob(const Options& options, const Target& target) {
    std::string drive = target.cleanDir + "/drive";
    faults::RunRequest request{target.command, std::nullopt};
    if (!faults::copyTree(options.work + "/" + target.mode, drive, faults::NoModule)) {
        return 1;
    }
    std::string end = inChild([&] { return faults::runCommand(request, drive, target.cleanDir + "/result.txt"); },
                              target.cleanDir + "/run", options.timeout);
    std::optional<Sections> result = faults::readSections(target.cleanDir + "/result.txt");
    std::string problem = !end.empty()                    ? end
                          : !result                       ? std::string("no result")
                          : result->count("problem") != 0 ? (*result)["problem"][0]
                                                          : std::string();
    if (problem.empty()) {
        std::string checkDrive = target.cleanDir + "/check";
        if (!faults::copyTree(drive, checkDrive)) {
            return 1;
        }
        clearTraces(checkDrive);
        problem = checkTwice(checkDrive, target.cleanDir, options.timeout);
    }
    if (!problem.empty()) {
        faults::writeWhole(target.cleanDir + "/problem.txt", problem + "\n");
    }
    return 0;
}

// One injected run (none: the clean run once more) and its verdict at verdictPath; the
// run's folder stays only when something was found.
int injectedJob(const Options& options, const Target& target, const std::optional<faults::Injection>& injection,
                const std::string& runDir, const std::string& verdictPath) {
    fs::create_directories(runDir);
    std::string drive = runDir + "/drive";
    if (!faults::copyTree(options.work + "/" + target.mode, drive, faults::NoModule)) {
        return 1;
    }
    faults::RunRequest request{target.command, injection};
    std::string end = inChild([&] { return faults::runCommand(request, drive, runDir + "/result.txt"); },
                              runDir + "/run", options.timeout);
    Sections verdict;
    std::vector<std::string>& findings = verdict["findings"];
    std::optional<Sections> clean = faults::readSections(target.cleanDir + "/result.txt");
    std::optional<Sections> run = faults::readSections(runDir + "/result.txt");
    if (!clean) {
        return 1;
    }
    // The memory a host function could not free stays the host's: a leak after a failed
    // free is none of the add-in's.
    if (end.rfind("leak: ", 0) == 0 && injection && injection->function.size() > 4 &&
        injection->function.compare(injection->function.size() - 4, 4, "Free") == 0) {
        end.clear();
    }
    if (injection && run) {
        int count = 0;
        for (const std::string& line : (*run)["calls"]) {
            if (line.rfind(injection->function + " ", 0) == 0) {
                count = std::atoi(line.c_str() + injection->function.size() + 1);
            }
        }
        verdict["fired"].push_back(count > injection->skip ? "yes" : "no");
    }
    if (!end.empty()) {
        findings.push_back("crash\t" + end);
        // A run that ended early may not have reached the call.
        verdict["fired"] = {"yes"};
    } else if (!run) {
        findings.push_back("crash\tthe run wrote no result");
        verdict["fired"] = {"yes"};
    } else if (run->count("problem") != 0) {
        verdict["problem"].push_back((*run)["problem"][0]);
    } else {
        bool checkNeeded = false;
        for (const Finding& finding : faults::judgeRun(*target.command, *clean, *run, &checkNeeded)) {
            findings.push_back(finding.kind + "\t" + finding.detail);
        }
        if (checkNeeded) {
            std::string checkDrive = runDir + "/check";
            bool made = faults::copyTree(target.cleanDir + "/drive", checkDrive, faults::NoCaches) &&
                        faults::copyTree(drive + "/c/Melgrun/alc", checkDrive + "/c/Melgrun/alc");
            if (!made) {
                return 1;
            }
            clearTraces(checkDrive);
            std::string checkEnd = checkTwice(checkDrive, runDir, options.timeout);
            std::optional<Sections> reference = faults::readSections(target.cleanDir + "/check2.txt");
            std::optional<Sections> check = faults::readSections(runDir + "/check2.txt");
            if (!checkEnd.empty()) {
                findings.push_back("crash\t" + checkEnd);
                findings.push_back("poisoned\tthe fresh check did not end well");
            } else if (!reference || !check) {
                return 1;
            } else if (std::optional<Finding> poisoned = faults::judgeCheck(*reference, *check)) {
                findings.push_back(poisoned->kind + "\t" + poisoned->detail);
            }
        }
    }
    if (!faults::writeSections(verdictPath, verdict)) {
        return 1;
    }
    if (findings.empty() && verdict.count("problem") == 0) {
        faults::removeTree(runDir);
    }
    return 0;
}

struct Planned {
    Target target;
    std::optional<faults::Injection> injection;
    std::string runDir;
    std::string verdictPath;
};

struct Tally {
    int injections = 0;
    int crashes = 0;
    int silent = 0;
    int data = 0;
    int poisoned = 0;
};

struct Reported {
    int order = 0;  // kind first, then the table's order
    std::string text;
};

const char* const kindNames[] = {"crash", "data", "poisoned", "silent"};

int kindOrder(const std::string& kind) {
    for (int i = 0; i < 4; ++i) {
        if (kind == kindNames[i]) {
            return i;
        }
    }
    return 4;
}

}  // namespace

int main() {
    Options options = readOptions();
    auto started = std::chrono::steady_clock::now();
    faults::removeTree(options.work);
    fs::create_directories(options.work + "/clean");
    fs::create_directories(options.work + "/runs");
    fs::create_directories(options.work + "/verdicts");
    fs::create_directories(options.work + "/warm-check");

    // The two drives every run copies.
    std::string cold = options.work + "/cold";
    std::string warm = options.work + "/warm";
    if (!makeColdDrive(cold) || !faults::copyTree(cold, warm)) {
        std::fprintf(stderr, "vk_faults: could not make the drives under %s\n", options.work.c_str());
        return 2;
    }
    std::string end = checkTwice(warm, options.work + "/warm-check", options.timeout);
    if (!end.empty()) {
        std::fprintf(stderr, "vk_faults: the caches of the warm drive could not be written: %s\n", end.c_str());
        return 2;
    }
    faults::setTimes(drivePath(warm, "Melgrun/alc"), cacheTime);
    clearTraces(warm);

    // Clean runs.
    std::vector<Target> targets;
    for (const CommandCase& command : faults::commandCases()) {
        for (const char* mode : {"cold", "warm"}) {
            if (selected(options, command, mode, nullptr)) {
                targets.push_back({&command, mode, options.work + "/clean/" + command.name + "-" + mode});
            }
        }
    }
    if (targets.empty()) {
        std::fprintf(stderr, "vk_faults: FAULTS_FILTER selects no command\n");
        return 2;
    }
    std::printf("fault sweep: %zu clean runs\n", targets.size());
    std::vector<std::function<int()>> jobs;
    for (const Target& target : targets) {
        fs::create_directories(target.cleanDir);
        jobs.push_back([&options, target] { return cleanJob(options, target); });
    }
    int broken = runJobs(jobs, options.jobs, "clean runs");
    for (const Target& target : targets) {
        if (std::optional<std::string> problem = faults::readWhole(target.cleanDir + "/problem.txt")) {
            std::fprintf(stderr, "vk_faults: the clean run of %s (%s) went wrong: %s(see %s)\n", target.command->name,
                         target.mode.c_str(), problem->c_str(), target.cleanDir.c_str());
            ++broken;
        }
    }
    if (broken != 0) {
        return 2;
    }

    // One run per call injected, and the clean run once more.
    std::vector<Planned> planned;
    for (const Target& target : targets) {
        std::string base = options.work + "/runs/" + target.command->name + "-" + target.mode + "/";
        planned.push_back({target, std::nullopt, base + "clean-again", ""});
        std::optional<Sections> clean = faults::readSections(target.cleanDir + "/result.txt");
        for (const std::string& line : (*clean)["calls"]) {
            std::string function = line.substr(0, line.find(' '));
            int count = std::atoi(line.c_str() + function.size() + 1);
            if (!selected(options, *target.command, target.mode, &function)) {
                continue;
            }
            for (int skip = 0; skip < std::min(count, options.calls); ++skip) {
                faults::Injection injection{function, skip, options.code};
                planned.push_back({target, injection, base + function + "-" + std::to_string(skip + 1), ""});
            }
        }
    }
    for (size_t i = 0; i < planned.size(); ++i) {
        planned[i].verdictPath = options.work + "/verdicts/" + std::to_string(i) + ".txt";
    }
    std::printf("fault sweep: %zu runs\n", planned.size());
    jobs.clear();
    for (const Planned& plan : planned) {
        jobs.push_back([&options, &plan] {
            return injectedJob(options, plan.target, plan.injection, plan.runDir, plan.verdictPath);
        });
    }
    broken = runJobs(jobs, options.jobs, "runs");

    // The verdicts.
    std::vector<Tally> tallies(faults::commandCases().size());
    std::map<std::string, Tally> byFunction;
    std::vector<Reported> reported;
    int harness = broken;
    for (const Planned& plan : planned) {
        size_t row = static_cast<size_t>(plan.target.command - faults::commandCases().data());
        std::optional<Sections> verdict = faults::readSections(plan.verdictPath);
        if (!verdict) {
            std::fprintf(stderr, "vk_faults: no verdict for %s\n", plan.runDir.c_str());
            ++harness;
            continue;
        }
        std::string what = std::string(plan.target.command->name) + " " +
                           (plan.injection ? callText(*plan.injection) : std::string("clean run")) + " " +
                           plan.target.mode;
        if (verdict->count("problem") != 0) {
            std::fprintf(stderr, "vk_faults: %s: %s (see %s)\n", what.c_str(), (*verdict)["problem"][0].c_str(),
                         plan.runDir.c_str());
            ++harness;
            continue;
        }
        if (plan.injection && (*verdict)["fired"] != std::vector<std::string>{"yes"}) {
            std::fprintf(stderr, "vk_faults: %s: the call was not reached, the clean run did more (see %s)\n",
                         what.c_str(), plan.runDir.c_str());
            ++harness;
            continue;
        }
        const std::vector<std::string>& findings = (*verdict)["findings"];
        if (!plan.injection) {
            if (!findings.empty()) {
                std::fprintf(stderr, "vk_faults: the clean run of %s (%s) does not repeat: %s (see %s)\n",
                             plan.target.command->name, plan.target.mode.c_str(), findings[0].c_str(),
                             plan.runDir.c_str());
                ++harness;
            }
            continue;
        }
        Tally& tally = tallies[row];
        Tally& ofFunction = byFunction[plan.injection->function];
        ++tally.injections;
        ++ofFunction.injections;
        // One finding per kind and run, its details joined.
        std::string details[5];
        for (const std::string& finding : findings) {
            int order = kindOrder(finding.substr(0, finding.find('\t')));
            std::string detail = finding.substr(finding.find('\t') + 1);
            details[order] += (details[order].empty() ? "" : "; ") + detail;
        }
        bool kinds[4] = {};
        for (int order = 0; order < 4; ++order) {
            if (details[order].empty()) {
                continue;
            }
            kinds[order] = true;
            reported.push_back({order, "[" + std::string(kindNames[order]) + "] " + what + ": " + details[order] +
                                           "\n    run: " + plan.runDir +
                                           "\n    vkhost: " + reproduction(options, plan.target, *plan.injection)});
        }
        for (Tally* t : {&tally, &ofFunction}) {
            t->crashes += kinds[0];
            t->data += kinds[1];
            t->poisoned += kinds[2];
            t->silent += kinds[3];
        }
    }
    if (harness != 0) {
        std::fprintf(stderr, "vk_faults: %d runs went wrong in the sweep itself\n", harness);
        return 2;
    }

    std::string report;
    std::stable_sort(reported.begin(), reported.end(),
                     [](const Reported& a, const Reported& b) { return a.order < b.order; });
    if (!reported.empty()) {
        appendf(&report, "\nfindings (%zu):\n", reported.size());
        for (const Reported& finding : reported) {
            appendf(&report, "%s\n", finding.text.c_str());
        }
    }
    // The functions whose failures found something, then the commands.
    auto printRow = [&report](const std::string& name, const Tally& t) {
        appendf(&report, "%-40s %10d %8d %7d %13d %9d\n", name.c_str(), t.injections, t.crashes, t.silent, t.data,
                t.poisoned);
    };
    auto heading = [&report](const char* first) {
        appendf(&report, "\n%-40s %10s %8s %7s %13s %9s\n", first, "injections", "crashes", "silent", "data changed",
                "poisoned");
    };
    if (!reported.empty()) {
        heading("function");
        for (const auto& [function, t] : byFunction) {
            if (t.crashes + t.silent + t.data + t.poisoned != 0) {
                printRow(function, t);
            }
        }
    }
    heading("command");
    Tally all;
    for (size_t row = 0; row < tallies.size(); ++row) {
        const Tally& t = tallies[row];
        if (t.injections == 0) {
            continue;
        }
        printRow(faults::commandCases()[row].name, t);
        all.injections += t.injections;
        all.crashes += t.crashes;
        all.silent += t.silent;
        all.data += t.data;
        all.poisoned += t.poisoned;
    }
    printRow("all", all);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    appendf(&report, "(failure code %d at each of the first %d calls of each function; %.0f s)\n", options.code,
            options.calls, seconds);
    // The same in the sweep's folder, beside the runs it names.
    std::fputs(report.c_str(), stdout);
    faults::writeWhole(options.work + "/report.txt", report);
    return all.crashes + all.silent + all.data + all.poisoned == 0 ? 0 : 1;
}
