// What Tab offers at vkhost's prompt: command names, the menu bar's buttons, the
// stand-in's toolkit functions and the drive's host paths, by the word the cursor is in.
#include <algorithm>
#include <string>
#include <vector>

#include "platform.h"
#include "shell.h"
#include "standin.h"

namespace vkhost {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The names that begin with prefix (letter case counts), sorted.
std::vector<std::string> namesFrom(std::vector<std::string> names, const std::string& prefix) {
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&prefix](const std::string& name) { return !startsWith(name, prefix); }),
                names.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const Command& command : commands()) {
        names.push_back(command.name);
    }
    return names;
}

std::vector<std::string> buttonNames() {
    std::vector<std::string> names;
    for (const standin::MenuItem& item : standin::menuTree()) {
        if (item.button) {
            names.push_back(item.name);
        }
    }
    return names;
}

enum class Paths { Folders, FilesAndFolders };

// The entries of a folder of the drive that go on from what was typed, the typed text
// kept as it is (host names match in any letter case), a folder with its closing
// backslash. Typed text without a separator is a name of the working directory.
std::vector<std::string> hostPaths(const std::string& typed, Paths kind) {
    size_t separator = typed.find_last_of("\\/");
    std::string folder = separator == std::string::npos ? std::string() : typed.substr(0, separator + 1);
    std::string partial = typed.substr(folder.size());
    std::vector<std::string> found;
    // A drive letter and its colon go on with the drive's root.
    if (folder.empty() && partial.size() == 2 && partial[1] == ':' &&
        platform::kind(partial + "\\") == platform::Kind::Folder) {
        found.push_back(partial + "\\");
        return found;
    }
    auto entries = platform::listFolder(folder.empty() ? platform::workingDirectory() : folder);
    if (!entries) {
        return found;
    }
    std::string lowerPartial = platform::lowerCase(partial);
    for (const platform::Entry& entry : *entries) {
        if ((kind == Paths::Folders && !entry.folder) || (!entry.folder && !entry.regular)) {
            continue;
        }
        if (entry.name.size() < partial.size() || !startsWith(platform::lowerCase(entry.name), lowerPartial)) {
            continue;
        }
        found.push_back(folder + partial + entry.name.substr(partial.size()) + (entry.folder ? "\\" : ""));
    }
    return found;
}

}  // namespace

Completion complete(const std::string& line, size_t cursor) {
    Completion result;
    std::string typed = line.substr(0, std::min(cursor, line.size()));
    size_t nameStart = 0;
    while (nameStart < typed.size() && blank(typed[nameStart])) {
        ++nameStart;
    }
    size_t nameEnd = nameStart;
    while (nameEnd < typed.size() && !blank(typed[nameEnd])) {
        ++nameEnd;
    }
    std::string name = typed.substr(nameStart, nameEnd - nameStart);
    result.start = nameStart;
    if (!name.empty() && name[0] == '#') {
        return result;  // a comment
    }
    if (nameEnd == typed.size()) {
        result.candidates = namesFrom(commandNames(), name);
        return result;
    }
    size_t argumentStart = nameEnd;
    while (argumentStart < typed.size() && blank(typed[argumentStart])) {
        ++argumentStart;
    }
    result.start = argumentStart;
    std::string argument = typed.substr(argumentStart);
    bool oneWord = std::none_of(argument.begin(), argument.end(), blank);
    if (name == "press" || name == "call") {
        result.candidates = namesFrom(buttonNames(), argument);
    } else if ((name == "fail" || name == "journal") && oneWord) {
        result.candidates = namesFrom(standin::toolkitFunctions(), argument);
    } else if (name == "cd") {
        result.candidates = hostPaths(argument, Paths::Folders);
    } else if (name == "open" || name == "ls") {
        result.candidates = hostPaths(argument, Paths::FilesAndFolders);
    } else if (name == "trace" && argument.find_first_of("\\/:") == std::string::npos) {
        // A file name of the trace folder, shown without the folder.
        for (std::string& path : hostPaths(traceFolder + argument, Paths::FilesAndFolders)) {
            if (path.back() != '\\') {
                result.candidates.push_back(path.substr(std::string(traceFolder).size()));
            }
        }
    }
    return result;
}

}  // namespace vkhost
