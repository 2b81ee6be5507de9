// vkhost's commands on the drive and on the host's own records, between the add-in's
// commands: list, touch and remove files, print a configuration option and the call log.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform.h"
#include "shell.h"
#include "standin.h"

namespace vkhost {

namespace {

const char* const timeFormat = "%Y-%m-%d %H:%M:%S";

// UTC, so that a script's times mean the same everywhere.
std::string timeText(long long seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts = {};
    // The question mark remains when gmtime_r cannot express the time.
    char text[32] = "?";
    if (gmtime_r(&time, &parts) != nullptr) {
        std::strftime(text, sizeof text, timeFormat, &parts);
    }
    return text;
}

// Seconds since 1970 ("1700000000"), or "YYYY-MM-DD HH:MM:SS" (also with "T") in UTC.
bool parseTime(const std::string& text, long long* seconds) {
    // Digits alone are seconds. A sign or an empty text falls through to the date form, which
    // refuses it.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        errno = 0;
        char* end = nullptr;
        *seconds = std::strtoll(text.c_str(), &end, 10);
        return errno == 0 && *end == '\0';
    }
    std::string spaced = text;
    // Index 10 is the place just after YYYY-MM-DD, so 2024-01-31T08:00:00 turns into the form with
    // a blank.
    if (spaced.size() > 10 && spaced[10] == 'T') {
        spaced[10] = ' ';
    }
    std::tm parts = {};
    const char* end = strptime(spaced.c_str(), timeFormat, &parts);
    // strptime returns where it stopped, so text left over after the seconds is refused as well.
    if (end == nullptr || *end != '\0') {
        return false;
    }
    *seconds = static_cast<long long>(timegm(&parts));
    return true;
}

// Reads errno, so it has to be called before another library call can change it.
std::string failure(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::string lsCommand(Shell&, const std::string& arguments) {
    std::string path = arguments.empty() ? platform::workingDirectory() : arguments;
    platform::Kind kind = platform::kind(path);
    if (kind == platform::Kind::None) {
        // Tells a path that does not map onto the drive, which has its own error text, from one
        // that maps but names nothing.
        platform::Mapped mapped = platform::mapPath(path);
        return mapped.ok ? path + ": no such file or folder" : path + ": " + mapped.error;
    }
    std::string shown = platform::absolutePath(path);
    if (kind != platform::Kind::Folder) {
        std::printf("%s  %s\n", timeText(platform::modificationTime(path)).c_str(), shown.c_str());
        return "";
    }
    auto entries = platform::listFolder(path);
    if (!entries) {
        return failure("cannot list " + path);
    }
    // Entry names are appended directly to this path below, so it must end in a separator; a
    // drive's root already does.
    if (shown.back() != '\\') {
        shown += '\\';
    }
    std::printf("---- %s ----\n", shown.c_str());
    for (const platform::Entry& entry : *entries) {
        std::printf("%s  %s%s\n", timeText(platform::modificationTime(shown + entry.name)).c_str(), entry.name.c_str(),
                    entry.folder ? "\\" : "");
    }
    return "";
}

std::string touchCommand(Shell&, const std::string& arguments) {
    const char* usage = "usage: touch HOSTPATH [TIME] (TIME: seconds since 1970, or YYYY-MM-DD HH:MM:SS in UTC)";
    std::vector<std::string> words;
    std::string reason;
    if (!splitWords(arguments, &words, &reason)) {
        return reason;
    }
    // An unquoted date and time are two words, which makes three with the path.
    if (words.empty() || words.size() > 3) {
        return usage;
    }
    long long seconds = static_cast<long long>(std::time(nullptr));
    if (words.size() > 1) {
        std::string time = words[1] + (words.size() > 2 ? " " + words[2] : "");
        // The time is checked before the file is made, so a mistyped one leaves no new file
        // behind.
        if (!parseTime(time, &seconds)) {
            return usage;
        }
    }
    const std::string& path = words[0];
    if (platform::kind(path) == platform::Kind::None) {
        // Appending creates the file empty and never truncates one that appeared meanwhile.
        FILE* file = platform::openFile(path, "ab");
        if (file == nullptr) {
            return failure("cannot make " + path);
        }
        if (std::fclose(file) != 0) {
            return failure("cannot make " + path);
        }
    }
    // Reached for new and existing paths alike. If this fails, a file just made stays.
    if (platform::setModificationTime(path, seconds) != 0) {
        return failure("cannot set the time of " + path);
    }
    return "";
}

std::string rmCommand(Shell&, const std::string& arguments) {
    if (arguments.empty()) {
        return "usage: rm HOSTPATH";
    }
    platform::Kind kind = platform::kind(arguments);
    if (kind == platform::Kind::None) {
        return arguments + ": no such file";
    }
    if (kind == platform::Kind::Folder) {
        return arguments + " is a folder; rm removes files only";
    }
    if (platform::removeFile(arguments) != 0) {
        return failure("cannot remove " + arguments);
    }
    return "";
}

std::string optionCommand(Shell&, const std::string& arguments) {
    if (arguments.empty() || arguments.find_first_of(" \t") != std::string::npos) {
        return "usage: option NAME";
    }
    std::vector<std::string> values = standin::configValues(arguments);
    // The loop below then has nothing to print, and an unset option is still a success.
    if (values.empty()) {
        std::printf("%s is not set\n", arguments.c_str());
    }
    for (const std::string& value : values) {
        std::printf("%s = %s\n", arguments.c_str(), value.c_str());
    }
    return "";
}

std::string journalCommand(Shell&, const std::string& arguments) {
    if (arguments.find_first_of(" \t") != std::string::npos) {
        return "usage: journal [FUNCTION]";
    }
    if (!arguments.empty() && !standin::isToolkitFunction(arguments)) {
        return unknownFunction(arguments);
    }
    std::printf("---- call log%s%s ----\n", arguments.empty() ? "" : ": ", arguments.c_str());
    const standin::CallLog& log = standin::callLog();
    // Records keep their numbers when older ones are dropped.
    size_t dropped = standin::callsDropped();
    if (dropped > 0) {
        std::printf("(%zu earlier records dropped: the log keeps the last %zu)\n", dropped, standin::callLogLimit);
    }
    for (size_t i = 0; i < log.size(); ++i) {
        if (arguments.empty() || arguments == log[i].function) {
            // Numbers count from the first record ever logged: with 5 dropped, the first one kept
            // is 6. A filtered list keeps these numbers, so it can have gaps.
            std::printf("%zu %s\n", dropped + i + 1, standin::describeCall(log[i]).c_str());
        }
    }
    return "";
}

}  // namespace vkhost
