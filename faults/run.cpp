// One run of the sweep inside its own process: the host set up on a drive as vkhost
// sets it up, the add-in started from the linked core, the vkhost lines of the
// command's setup, one command with or without an injected failure, and what it left
// written as sections.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "ProFiles.h"
#include "faults.h"
#include "modelSession.h"
#include "platform.h"
#include "shell.h"
#include "standin.h"
#include "startup.h"

namespace fs = std::filesystem;

namespace faults {

namespace {

const char* const mainTrace = "Vostrakel.txt";

std::string fnv1a(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// "<hash> <size> <host path>" of every regular file of the drive outside the trace folder.
std::vector<std::string> driveLines(const std::string& drive) {
    std::vector<std::string> lines;
    std::error_code error;
    for (fs::recursive_directory_iterator it(drive, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        std::string hostPath = hostPathUnder(fs::relative(it->path(), drive, error).string());
        if (inFolder(hostPath, traceFolder)) {
            continue;
        }
        std::string content = readWhole(it->path().string()).value_or("");
        lines.push_back(fnv1a(content) + " " + std::to_string(content.size()) + " " + hostPath);
    }
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return a.substr(a.find(' ', 17) + 1) < b.substr(b.find(' ', 17) + 1);
    });
    return lines;
}

std::map<std::string, int> callCounts() {
    std::map<std::string, int> counts;
    for (const std::string& name : standin::toolkitFunctions()) {
        counts[name] = standin::callCount(name);
    }
    return counts;
}

// The host as vkhost sets it up: the drive mapped, the working directory c:\, the
// add-in at c:\vostrakel\vostrakel.dll with its text folder, the settings given.
std::string startHost(const std::string& drive, const std::vector<std::string>& settings) {
    platform::clearDrives();
    platform::setRoot(drive);
    standin::resetSession();
    std::wstring root = L"c:\\";
    if (ProDirectoryChange(root.c_str()) != PRO_TK_NO_ERROR) {
        return "cannot change to c:\\ on " + drive;
    }
    standin::setAppConfig(standin::AppConfig());
    standin::SettingOverrides overrides;
    for (const std::string& setting : settings) {
        size_t equals = setting.find('=');
        overrides.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
    }
    standin::setSettingOverrides(overrides);
    if (standin::startAddin(user_initialize, user_terminate) != 0) {
        return "the add-in did not start";
    }
    return "";
}

// Runs vkhost lines; the first that fails is the answer.
std::string runLines(vkhost::Shell& shell, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        ++shell.line;
        int failures = shell.failures;
        vkhost::runLine(shell, line, true);
        if (shell.failures != failures) {
            return "the line \"" + line + "\" failed";
        }
    }
    return "";
}

std::string tracePath(const std::string& drive, const std::string& name) {
    return drive + "/c/Melgrun/trace/" + name;
}

// The trace files a command wrote besides the main one, by name.
std::vector<std::pair<std::string, std::string>> commandTraces(const std::string& drive) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(tracePath(drive, ""), error)) {
        std::string name = entry.path().filename().string();
        if (name != mainTrace && entry.is_regular_file(error)) {
            files.emplace_back(name, maskTimes(readWhole(entry.path().string()).value_or("")));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool isStar(const std::string& line) {
    return traceText(line).rfind("*** ", 0) == 0;
}

// A masked trace text's lines without the masked time stamp (its indentation stays).
std::vector<std::string> reportLines(const std::string& masked) {
    std::vector<std::string> lines = linesOf(masked);
    for (std::string& line : lines) {
        if (line.rfind("-<T>- ", 0) == 0) {
            line.erase(0, 6);
        }
    }
    return lines;
}

std::string parameterText(const standin::ParamValue& value) {
    switch (value.type) {
        case standin::PARAM_DOUBLE: {
            char text[40];
            std::snprintf(text, sizeof text, "%g", value.number);
            return text;
        }
        case standin::PARAM_STRING:
            return "\"" + value.text + "\"";
        case standin::PARAM_BOOLEAN:
            return value.boolean ? "true" : "false";
        default:
            return std::to_string(value.integer);
    }
}

// Without the handle serial and the window: what a command changes in the session.
std::string withoutSerial(const std::string& line) {
    std::string text = line.substr(line.find(' ') + 1);
    size_t window = text.find(" window ");
    return window == std::string::npos ? text : text.substr(0, window);
}

std::vector<std::string> sessionDump() {
    std::vector<std::string> lines;
    for (const std::string& line : standin::sessionLines()) {
        std::string model = withoutSerial(line);
        lines.push_back(model);
        std::string name = model.substr(0, model.find(' '));
        if (const standin::ModelFile* content = standin::modelContent(standin::findModel(name))) {
            for (const standin::Parameter& parameter : content->parameters) {
                lines.push_back(name + " parameter " + parameter.name + " = " + parameterText(parameter.value));
            }
        }
    }
    for (const std::string& line : standin::sessionStateLines()) {
        lines.push_back(withoutSerial(line));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

int runCommand(const RunRequest& request, const std::string& drive, const std::string& resultPath) {
    Sections sections;
    auto give = [&](const std::string& problem) {
        sections["problem"].push_back(problem);
        return writeSections(resultPath, sections) ? 0 : 1;
    };
    std::vector<std::string> settings = {"SHOW_MENU=YES"};
    settings.insert(settings.end(), request.command->settings.begin(), request.command->settings.end());
    std::string problem = startHost(drive, settings);
    vkhost::Shell shell;
    shell.source = "setup";
    if (problem.empty()) {
        problem = runLines(shell, commonSetup());
    }
    if (problem.empty()) {
        problem = runLines(shell, request.command->setup);
    }
    if (!problem.empty()) {
        return give(problem);
    }

    sections["before"] = driveLines(drive);
    std::string mainBefore = readWhole(tracePath(drive, mainTrace)).value_or("");
    standin::journalSettle();
    size_t journalBefore = standin::journal().size();
    std::map<std::string, int> countsBefore = callCounts();

    if (request.injection) {
        const Injection& injection = *request.injection;
        standin::injectFailure(injection.function, injection.code, 1, injection.skip);
    }
    shell.source = "command";
    problem = runLines(shell, {std::string("call ") + request.command->button});
    standin::clearFailures();
    if (!problem.empty()) {
        return give(problem);
    }

    for (const auto& [name, count] : callCounts()) {
        if (count != countsBefore[name]) {
            sections["calls"].push_back(name + " " + std::to_string(count - countsBefore[name]));
        }
    }
    standin::journalSettle();
    const std::vector<standin::JournalEntry>& journal = standin::journal();
    for (size_t i = journalBefore; i < journal.size(); ++i) {
        if (journal[i].kind == "message") {
            sections["messages"].push_back(journal[i].title);
        } else if (journal[i].kind == "dialog" && journal[i].type == 0) {
            // Error dialogs only: a note tells a result, not a failure.
            sections["dialogs"].push_back(journal[i].title + ": " + journal[i].text);
        }
    }
    sections["session"] = sessionDump();
    sections["directory"].push_back(platform::workingDirectory());

    std::vector<std::string>& stars = sections["stars"];
    std::vector<std::string>& report = sections["report"];
    for (const auto& [name, text] : commandTraces(drive)) {
        report.push_back("== " + name);
        for (const std::string& line : reportLines(text)) {
            (isStar(line) ? stars : report).push_back(isStar(line) ? traceText(line) : line);
        }
    }
    // The main trace gets every line a command writes, and also those written while
    // no command trace file is open.
    std::string mainAfter = readWhole(tracePath(drive, mainTrace)).value_or("");
    if (mainAfter.size() >= mainBefore.size()) {
        for (const std::string& line : linesOf(maskTimes(mainAfter.substr(mainBefore.size())))) {
            if (isStar(line)) {
                stars.push_back(traceText(line));
            }
        }
    }
    std::sort(stars.begin(), stars.end());

    standin::unloadAddin();
    sections["after"] = driveLines(drive);
    return writeSections(resultPath, sections) ? 0 : 1;
}

int runCheck(const std::string& drive, const std::string& resultPath) {
    Sections sections;
    std::string problem = startHost(drive, {});
    vkhost::Shell shell;
    shell.source = "check";
    if (problem.empty()) {
        problem = runLines(shell, commonSetup());
    }
    if (problem.empty()) {
        problem = runLines(shell, checkLines());
    }
    if (!problem.empty()) {
        sections["problem"].push_back(problem);
    }
    for (const auto& [section, file] : {std::pair<const char*, const char*>{"ShowStructure", "ShowStructure.txt"},
                                        {"ShowReference", "ShowReferenceWithCheck.txt"}}) {
        sections[section] = reportLines(maskTimes(readWhole(tracePath(drive, file)).value_or("")));
    }
    if (standin::addinLoaded()) {
        standin::unloadAddin();
    }
    return writeSections(resultPath, sections) ? 0 : 1;
}

}  // namespace faults
