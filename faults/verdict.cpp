// A run compared with the clean run of the same command and mode, by the rules main.cpp
// gives: files lost or changed, caches poisoned, and a run that did less without saying so.
#include <algorithm>
#include <iterator>

#include "faults.h"

namespace faults {

namespace {

const char* const successKey = "USER successfully run action: %0s";

struct FileState {
    std::string hash;
    std::string size;
    bool operator==(const FileState&) const = default;
};
using FileMap = std::map<std::string, FileState>;

FileMap filesOf(const Sections& sections, const char* name) {
    FileMap files;
    auto found = sections.find(name);
    if (found == sections.end()) {
        return files;
    }
    for (const std::string& line : found->second) {
        size_t first = line.find(' ');
        size_t second = line.find(' ', first + 1);
        files[line.substr(second + 1)] = {line.substr(0, first), line.substr(first + 1, second - first - 1)};
    }
    return files;
}

const std::vector<std::string>& section(const Sections& sections, const char* name) {
    static const std::vector<std::string> none;
    auto found = sections.find(name);
    return found == sections.end() ? none : found->second;
}

// Lines of `run` beyond those of `clean`, counted as multisets.
std::vector<std::string> added(std::vector<std::string> clean, std::vector<std::string> run) {
    std::sort(clean.begin(), clean.end());
    std::sort(run.begin(), run.end());
    std::vector<std::string> extra;
    std::set_difference(run.begin(), run.end(), clean.begin(), clean.end(), std::back_inserter(extra));
    return extra;
}

const FileState* at(const FileMap& files, const std::string& path) {
    auto found = files.find(path);
    return found == files.end() ? nullptr : &found->second;
}

// How the run's file differs from what the clean run left.
std::string fileDifference(const std::string& path, const FileState* before, const FileState* clean,
                           const FileState* run) {
    if (clean != nullptr && run == nullptr) {
        return path + (before != nullptr ? " removed" : " not written");
    }
    if (clean == nullptr && run != nullptr) {
        return path + (before != nullptr ? " not removed" : " left, where the clean run leaves no such file");
    }
    return path + " written differently";
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

}  // namespace

std::vector<Finding> judgeRun(const CommandCase& command, const Sections& clean, const Sections& run,
                              bool* checkNeeded) {
    std::vector<Finding> findings;
    FileMap before = filesOf(run, "before");
    FileMap cleanAfter = filesOf(clean, "after");
    FileMap runAfter = filesOf(run, "after");
    std::vector<std::string> paths;
    for (const FileMap* files : {&before, &cleanAfter, &runAfter}) {
        for (const auto& [path, state] : *files) {
            paths.push_back(path);
        }
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());

    std::vector<std::string> lost;
    std::vector<std::string> poisoned;
    std::vector<std::string> different;  // what the run left otherwise than the clean run
    *checkNeeded = false;
    for (const std::string& path : paths) {
        const FileState* b = at(before, path);
        const FileState* c = at(cleanAfter, path);
        const FileState* r = at(runAfter, path);
        bool cache = inFolder(path, cacheFolder);
        bool same = (c == nullptr) == (r == nullptr) && (c == nullptr || *c == *r);
        if (cache && !same) {
            *checkNeeded = true;
        }
        if (!same && (!cache || (command.probes & Caches) != 0)) {
            different.push_back(fileDifference(path, b, c, r));
        }
        if (b != nullptr) {
            bool leftAlone = c != nullptr && *c == *b;
            bool rewritten = c != nullptr && !(*c == *b);
            if ((leftAlone || rewritten) && r == nullptr) {
                lost.push_back(path + " lost");
            } else if (r != nullptr && !(*r == *b) && !(rewritten && *r == *c)) {
                lost.push_back(path +
                               (leftAlone || c == nullptr ? " changed" : " changed otherwise than the clean run"));
            }
        } else if (cache) {
            if (c != nullptr && r != nullptr && !(*c == *r)) {
                poisoned.push_back(path + " written otherwise than by the clean run");
            }
        } else if (r != nullptr && (c == nullptr || !(*c == *r))) {
            lost.push_back(path + (c == nullptr ? " left, where the clean run leaves no such file"
                                                : " written otherwise than by the clean run"));
        }
    }
    if (!lost.empty()) {
        findings.push_back({"data", joined(lost, "; ")});
    }
    if (!poisoned.empty()) {
        findings.push_back({"poisoned", joined(poisoned, "; ")});
    }

    // Did the run do less (or other) than the clean run?
    std::vector<std::string> less;
    if ((command.probes & Report) != 0) {
        std::vector<std::string> changes = lineChanges(section(clean, "report"), section(run, "report"), 2);
        if (!changes.empty()) {
            less.push_back("report " + joined(changes, " | "));
        }
    }
    if ((command.probes & (Files | Caches)) != 0 && !different.empty()) {
        if (different.size() > 3) {
            different.resize(3);
            different.push_back("...");
        }
        less.push_back(joined(different, ", "));
    }
    // Every command leaves the working directory where the clean run leaves it.
    if (section(clean, "directory") != section(run, "directory")) {
        less.push_back("working directory " + joined(section(run, "directory"), "") + " instead of " +
                       joined(section(clean, "directory"), ""));
    }
    if ((command.probes & Session) != 0) {
        std::vector<std::string> changes = lineChanges(section(clean, "session"), section(run, "session"), 2);
        if (!changes.empty()) {
            less.push_back("session " + joined(changes, " | "));
        }
    }
    if (!less.empty()) {
        bool saidSo = !added(section(clean, "stars"), section(run, "stars")).empty() ||
                      !added(section(clean, "dialogs"), section(run, "dialogs")).empty();
        const std::vector<std::string>& messages = section(run, "messages");
        bool success = std::find(messages.begin(), messages.end(), successKey) != messages.end();
        std::vector<std::string> wrong;
        if (!saidSo) {
            wrong.push_back("no \"***\" line or dialog");
        }
        if (success) {
            wrong.push_back("ends with the success message");
        }
        if (!wrong.empty()) {
            findings.push_back(
                {"silent", "did less than the clean run (" + joined(less, "; ") + "); " + joined(wrong, ", ")});
        }
    }
    return findings;
}

std::optional<Finding> judgeCheck(const Sections& reference, const Sections& check) {
    if (!section(check, "problem").empty()) {
        return Finding{"poisoned", "the fresh check could not run: " + section(check, "problem")[0]};
    }
    for (const char* name : {"ShowStructure", "ShowReference"}) {
        std::vector<std::string> changes = lineChanges(section(reference, name), section(check, name), 2);
        if (!changes.empty()) {
            return Finding{"poisoned", std::string("a fresh ") + name + " differs: " + joined(changes, " | ")};
        }
    }
    return std::nullopt;
}

}  // namespace faults
