// vkhost: a small CAD session of the stand-in host. It maps the drives, loads the add-in
// module from its install folder on a drive, prints everything the user would see as
// it happens, runs a script or a prompt, and unloads the add-in at the end.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    std::vector<std::pair<std::string, std::string>> overrides;
    std::optional<std::string> script;  // POSIX path; the prompt when absent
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
                 "  --script FILE       run the commands of FILE instead of the prompt\n"
                 "  --help              this text\n"
                 "Exit status: 0 when everything worked, 1 when the add-in could not start or a command\n"
                 "failed, 2 for a wrong command line.\n"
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

void runScript(vkhost::Shell& shell, std::istream& in) {
    std::string line;
    while (!shell.quit && std::getline(in, line)) {
        vkhost::runLine(shell, line, true);
    }
}

void runPrompt(vkhost::Shell& shell) {
    std::string line;
    while (!shell.quit) {
        std::fputs("vkhost> ", stdout);
        std::fflush(stdout);
        if (!std::getline(std::cin, line)) {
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
        fail(error);
        printUsage(stderr);
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }

    std::optional<std::string> root = options.root ? options.root : platform::getEnv("VOSTRAKEL_ROOT");
    if (!root || root->empty()) {
        fail("no drive root: give --root DIR or set VOSTRAKEL_ROOT");
        return 2;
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
            return 2;
        }
    }

    std::vector<wchar_t> cwd(options.cwd.size() + 1);
    (void)ProStringToWstringN(cwd.data(), options.cwd.c_str(), static_cast<int>(cwd.size()));
    ProError status = ProDirectoryChange(cwd.data());
    if (status != PRO_TK_NO_ERROR) {
        fail("cannot change to the working directory " + options.cwd + " (ProDirectoryChange answered " +
             std::to_string(status) + "; drive root " + driveRoot + ")");
        return 1;
    }

    standin::AppConfig config = options.config;
    config.execPath = absoluteHostPath(options.addin);
    config.textPath = options.text ? absoluteHostPath(*options.text) : folderOf(config.execPath);
    standin::setAppConfig(config);
    // In place before user_initialize runs, which is when the test build applies them.
    standin::setSettingOverrides(options.overrides);
    standin::setJournalListener(printEntry);

    // Refused before anything starts: the production module keeps its built-in settings.
    if (!options.overrides.empty() && standin::addinModuleKind(config.execPath) != "test") {
        fail(
            "--set needs the test build of the add-in (vostrakel_test); the production add-in keeps its built-in "
            "settings");
        return 2;
    }

    std::string loadError;
    int started = standin::loadAddinModule(config.execPath, &loadError);
    if (started != 0) {
        // The stand-in's text says whether the module could not be loaded or its start-up failed.
        if (loadError.empty()) {
            loadError = config.execPath + ": user_initialize answered " + std::to_string(started);
        }
        fail("the add-in did not start: " + loadError);
        return 1;
    }

    vkhost::Shell shell;
    if (options.script) {
        runScript(shell, script);
    } else {
        runPrompt(shell);
    }
    if (standin::addinLoaded()) {
        standin::unloadAddin();
    }
    std::fflush(stdout);
    return shell.failures == 0 ? 0 : 1;
}
