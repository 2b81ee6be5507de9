// vkhost: a small CAD session of the stand-in host. It maps the drives, loads the add-in
// module from its install folder on a drive, prints everything the user would see as
// it happens, runs a script or a prompt, and unloads the add-in at the end.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef VK_HAVE_READLINE
#include <readline/history.h>
#include <readline/readline.h>
#endif

#include "ProFiles.h"
#include "ProToolkit.h"
#include "platform.h"
#include "shell.h"
#include "standin.h"

namespace {

struct Options {
    std::optional<std::string> root;  // POSIX folder holding one folder per drive
    std::string addin = standin::AppConfig{}.execPath;
    std::optional<std::string> text;  // the module's folder when absent
    std::string cwd = "c:\\";
    standin::AppConfig config;  // version, build and date code; the paths are set later
    standin::SettingOverrides overrides;
    std::optional<std::string> script;  // POSIX path; standard input when absent
    bool help = false;
};

void printUsage(FILE* out) {
    standin::AppConfig defaults;
    std::fprintf(out,
                 "usage: vkhost [options]\n"
                 "Loads the add-in module from a mapped drive, runs the commands of a script (or of a\n"
                 "prompt on standard input) and unloads the add-in at the end.\n"
                 "  --root DIR          drive x is DIR/x (default: the environment variable VOSTRAKEL_ROOT)\n"
                 "  --addin HOSTPATH    the add-in module (default %s)\n"
                 "  --text HOSTPATH     the application's text folder (default: the module's folder)\n"
                 "  --cwd HOSTPATH      working directory before start-up (default c:\\)\n"
                 "  --version TEXT      the host's version text (default \"%s\")\n"
                 "  --build TEXT        the host's build text (default \"%s\"); --no-build: none\n"
                 "  --datecode TEXT     the host's date code (default \"%s\"); --no-datecode: none\n"
                 "  --set KEY=VALUE     a setting for the test build of the add-in (repeatable)\n"
                 "  --unset KEY         a text setting the test build of the add-in leaves absent\n"
                 "  --script FILE       run the commands of FILE instead of standard input\n"
                 "  --help              this text\n"
                 "Without --script the commands come from standard input: a prompt with line editing\n"
                 "and history on a terminal, else read as a script.\n"
                 "Exit status: 0 when everything worked, 1 when the add-in could not start, 2 for a wrong\n"
                 "command line, 3 when a command failed.\n"
                 "Commands, one per line (\"#\" begins a comment line):\n",
                 defaults.execPath.c_str(), defaults.version.c_str(), defaults.build.value_or("").c_str(),
                 defaults.dateCode.value_or("").c_str());
    vkhost::printCommands(out);
}

// false and *error for a wrong command line.
bool parseOptions(int argc, char** argv, Options* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](std::string* into) {
            if (i + 1 >= argc) {
                *error = option + " needs a value";
                return false;
            }
            *into = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--help") {
            options->help = true;
        } else if (option == "--root") {
            if (!value(&text)) {
                return false;
            }
            options->root = text;
        } else if (option == "--addin") {
            if (!value(&options->addin)) {
                return false;
            }
        } else if (option == "--text") {
            if (!value(&text)) {
                return false;
            }
            options->text = text;
        } else if (option == "--cwd") {
            if (!value(&options->cwd)) {
                return false;
            }
        } else if (option == "--version") {
            if (!value(&options->config.version)) {
                return false;
            }
        } else if (option == "--build") {
            if (!value(&text)) {
                return false;
            }
            options->config.build = text;
        } else if (option == "--no-build") {
            options->config.build = std::nullopt;
        } else if (option == "--datecode") {
            if (!value(&text)) {
                return false;
            }
            options->config.dateCode = text;
        } else if (option == "--no-datecode") {
            options->config.dateCode = std::nullopt;
        } else if (option == "--set") {
            if (!value(&text)) {
                return false;
            }
            size_t equals = text.find('=');
            if (equals == std::string::npos || equals == 0) {
                *error = "--set needs KEY=VALUE, not \"" + text + "\"";
                return false;
            }
            options->overrides.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        } else if (option == "--unset") {
            if (!value(&text)) {
                return false;
            }
            if (text.empty() || text.find('=') != std::string::npos) {
                *error = "--unset needs a KEY, not \"" + text + "\"";
                return false;
            }
            options->overrides.emplace_back(text, std::nullopt);
        } else if (option == "--script") {
            if (!value(&text)) {
                return false;
            }
            options->script = text;
        } else {
            *error = "unknown option " + option;
            return false;
        }
    }
    if (options->addin.empty() || options->cwd.empty() || (options->text && options->text->empty())) {
        *error = "--addin, --text and --cwd need a path";
        return false;
    }
    return true;
}

// The absolute host form, so that the add-in's own changes of directory cannot move
// what it was given; a path that cannot be mapped stays as it is and fails where used.
std::string absoluteHostPath(const std::string& hostPath) {
    std::string absolute = platform::absolutePath(hostPath);
    return absolute.empty() ? hostPath : absolute;
}

std::string folderOf(const std::string& hostPath) {
    size_t last = hostPath.find_last_of("\\/");
    return last == std::string::npos ? std::string() : hostPath.substr(0, last);
}

void printEntry(const standin::JournalEntry& entry) {
    std::fputs(standin::describe(entry).c_str(), stdout);
    std::fflush(stdout);
}

void fail(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "vkhost: %s\n", text.c_str());
}

// Lines of a script, or of standard input that is no terminal: each echoed after the
// prompt text, as a user at the prompt would have typed it; an error names its line.
void runScript(vkhost::Shell& shell, std::istream& in, const std::string& source) {
    shell.source = source;
    std::string line;
    while (!shell.quit && std::getline(in, line)) {
        ++shell.line;
        vkhost::runLine(shell, line, true);
    }
}

#ifdef VK_HAVE_READLINE
// The candidates of the Tab being completed, in readline's own word.
std::vector<std::string>& offered() {
    static std::vector<std::string> candidates;
    return candidates;
}

char* nextOffered(const char*, int state) {
    static size_t next = 0;
    if (state == 0) {
        next = 0;
    }
    return next < offered().size() ? strdup(offered()[next++].c_str()) : nullptr;
}

// Tab: what vkhost::complete offers. readline replaces its own word, which starts at the
// last blank; a candidate whose word starts elsewhere (a path with blanks) is cut or
// widened to it.
char** completeAtPrompt(const char* text, int start, int end) {
    // Never the file names of the machine's own file system.
    rl_attempted_completion_over = 1;
    std::string line = rl_line_buffer;
    vkhost::Completion found = vkhost::complete(line, static_cast<size_t>(end));
    size_t from = static_cast<size_t>(start);
    offered().clear();
    for (const std::string& candidate : found.candidates) {
        if (found.start > from) {
            offered().push_back(line.substr(from, found.start - from) + candidate);
        } else if (candidate.size() >= from - found.start) {
            offered().push_back(candidate.substr(from - found.start));
        }
    }
    if (offered().empty()) {
        return nullptr;
    }
    // A folder goes on with what is in it.
    rl_completion_append_character =
        offered().size() == 1 && !offered()[0].empty() && offered()[0].back() == '\\' ? '\0' : ' ';
    return rl_completion_matches(text, nextOffered);
}

void setUpCompletion() {
    rl_readline_name = "vkhost";
    // Words end at blanks only: host paths hold backslashes and colons.
    rl_completer_word_break_characters = " \t";
    rl_attempted_completion_function = completeAtPrompt;
}

// One line typed at the prompt with line editing; false at the end of input.
bool readPromptLine(std::string* line) {
    char* typed = readline("vkhost> ");
    if (typed == nullptr) {
        return false;
    }
    *line = typed;
    std::free(typed);
    if (line->find_first_not_of(" \t") != std::string::npos) {
        add_history(line->c_str());
    }
    return true;
}
#else
void setUpCompletion() {}

bool readPromptLine(std::string* line) {
    std::fputs("vkhost> ", stdout);
    std::fflush(stdout);
    return static_cast<bool>(std::getline(std::cin, *line));
}
#endif

void runPrompt(vkhost::Shell& shell) {
    setUpCompletion();
    std::string line;
    while (!shell.quit) {
        if (!readPromptLine(&line)) {
            // End of input ends the session; the unload's lines start on a line of their own.
            std::fputs("\n", stdout);
            break;
        }
        vkhost::runLine(shell, line, false);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, &options, &error)) {
        fail(error + "; try vkhost --help");
        return vkhost::exitUsage;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }

    std::optional<std::string> root = options.root ? options.root : platform::getEnv("VOSTRAKEL_ROOT");
    if (!root || root->empty()) {
        fail("no drive root: give --root DIR or set VOSTRAKEL_ROOT");
        return vkhost::exitUsage;
    }
    // Absolute, because the working directory moves with the host's.
    std::error_code ignored;
    std::string driveRoot = std::filesystem::absolute(*root, ignored).string();
    if (driveRoot.empty()) {
        driveRoot = *root;
    }
    platform::setRoot(driveRoot);

    // Opened before the working directory moves: the script's path is the caller's.
    std::ifstream script;
    if (options.script) {
        script.open(*options.script);
        if (!script) {
            fail("cannot read the script " + *options.script + ": " + std::strerror(errno));
            return vkhost::exitUsage;
        }
    }

    ProError status = ProDirectoryChange(vkhost::wideText(options.cwd).c_str());
    if (status != PRO_TK_NO_ERROR) {
        fail("cannot change to the working directory " + options.cwd + " (ProDirectoryChange answered " +
             standin::codeText(status) + "; drive root " + driveRoot + ")");
        return vkhost::exitStartup;
    }

    standin::AppConfig config = options.config;
    config.execPath = absoluteHostPath(options.addin);
    config.textPath = options.text ? absoluteHostPath(*options.text) : folderOf(config.execPath);
    standin::setAppConfig(config);
    // In place before user_initialize runs, which is when the test build applies them.
    standin::setSettingOverrides(options.overrides);
    // Printed as they come, and never read again.
    standin::setJournalListener(printEntry, false);

    // Refused before anything starts: the production module keeps its built-in settings.
    if (!options.overrides.empty() && standin::addinModuleKind(config.execPath) != "test") {
        fail(
            "--set and --unset need the test build of the add-in (vostrakel_test); the production add-in keeps its "
            "built-in settings");
        return vkhost::exitUsage;
    }

    std::string loadError;
    int started = standin::loadAddinModule(config.execPath, &loadError);
    if (started != 0) {
        // The stand-in's text says whether the module could not be loaded or its start-up failed.
        if (loadError.empty()) {
            loadError = config.execPath + ": user_initialize answered " + std::to_string(started);
        }
        fail("the add-in did not start: " + loadError);
        return vkhost::exitStartup;
    }

    vkhost::Shell shell;
    if (options.script) {
        runScript(shell, script, *options.script);
    } else if (isatty(STDIN_FILENO) == 1) {
        runPrompt(shell);
    } else {
        runScript(shell, std::cin, "standard input");
    }
    if (standin::addinLoaded()) {
        standin::unloadAddin();
    }
    std::fflush(stdout);
    return shell.failures == 0 ? vkhost::exitOk : vkhost::exitCommand;
}
