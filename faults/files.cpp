// What the sweep's pieces share: the sections a run leaves, copies of drives, and the
// texts of traces and findings.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "faults.h"
#include "platform.h"

namespace fs = std::filesystem;

namespace faults {

// Carries texts and folder trees between the disk and the sweep, and brings texts into a form that
// can be compared. A run's process hands its result over through writeSections, and the sweep gets
// it back through readSections; the two must agree on the format. copyTree judges files by host
// path, so it turns each relative path into one before testing what to leave out. traceText knows
// a stamp only in its masked form, so maskTimes has to run first.
const char* const cacheFolder = "c:\\Melgrun\\alc\\";
// The closing backslash matters to inFolder, which compares prefixes: without it
// "c:\Melgrun\trace2\x" would count as inside.
const char* const traceFolder = "c:\\Melgrun\\trace\\";

std::string hostPathUnder(const std::string& relative) {
    std::string text;
    bool first = true;
    // Appended piece by piece: GCC 12 at -O3 warns falsely on a literal joined to a
    // temporary.
    for (const fs::path& part : fs::path(relative)) {
        if (!first) {
            text += '\\';
        }
        text += part.string();
        if (first) {
            // The colon goes after the first part, a backslash before each later one:
            // "c/work/a.prt" grows as "c:", "c:\work", "c:\work\a.prt".
            text += ':';
        }
        first = false;
    }
    return text;
}

// ---- Sections ------------------------------------------------------------------------------

// "@name" opens a section; each of its lines follows with one blank in front, so a
// line may hold anything but a line end.
bool writeSections(const std::string& path, const Sections& sections) {
    std::string text;
    for (const auto& [name, lines] : sections) {
        // Written for an empty section too, so that it reads back as present without lines.
        text += "@" + name + "\n";
        for (const std::string& line : lines) {
            text += " " + line + "\n";
        }
    }
    return writeWhole(path, text);
}

std::optional<Sections> readSections(const std::string& path) {
    std::optional<std::string> text = readWhole(path);
    if (!text) {
        return std::nullopt;
    }
    Sections sections;
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : linesOf(*text)) {
        // A content line that starts with "@" was written as " @...", so it cannot be taken for a
        // section here.
        if (!line.empty() && line[0] == '@') {
            current = &sections[line.substr(1)];
        } else if (current != nullptr && !line.empty()) {
            // An empty content line was stored as a single blank and comes back as "".
            current->push_back(line.substr(1));
        } else {
            // Text before the first section, or a line without even the blank, refuses the whole
            // file; an empty file gives an empty map.
            return std::nullopt;
        }
    }
    return sections;
}

// ---- Drives -----------------------------------------------------------------------------------

bool copyTree(const std::string& from, const std::string& to, unsigned leaveOut) {
    std::error_code error;
    fs::create_directories(to, error);
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        fs::path relative = fs::relative(it->path(), from, error);
        fs::path target = fs::path(to) / relative;
        if (it->is_directory(error)) {
            // Folders are made before the leave-out test, which is why the cache folder exists
            // even under NoCaches.
            fs::create_directories(target, error);
            continue;
        }
        // The path is relative to `from`, so `leaveOut` matches only when `from` is a drive's
        // root, the folder that holds "c".
        std::string hostPath = hostPathUnder(relative.string());
        if (((leaveOut & NoCaches) != 0 && inFolder(hostPath, cacheFolder)) ||
            ((leaveOut & NoModule) != 0 && platform::equalsNoCase(hostPath, "c:\\vostrakel\\vostrakel.dll"))) {
            continue;
        }
        if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, error)) {
            return false;
        }
        // A copied file gets a new time, and the warm caches count as valid by being dated after
        // the models.
        fs::last_write_time(target, fs::last_write_time(it->path(), error), error);
        if (error) {
            return false;
        }
    }
    return !error;
}

void setTimes(const std::string& folder, long long seconds) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            // `seconds` counts from the Unix epoch; file_clock may have another, hence the
            // conversion.
            auto time = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
            fs::last_write_time(it->path(), time, error);
        }
    }
}

void removeTree(const std::string& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::optional<std::string> readWhole(const std::string& posixPath) {
    std::ifstream in(posixPath, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file sets only the fail bit of `text`; str() still gives "", distinct from the
    // nullopt of a file that did not open.
    text << in.rdbuf();
    return text.str();
}

bool writeWhole(const std::string& posixPath, const std::string& content) {
    std::ofstream out(posixPath, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing flushes, so a write that fails late, as on a full disk, shows in the state tested
    // next.
    out.close();
    return static_cast<bool>(out);
}

bool inFolder(const std::string& hostPath, const char* folder) {
    return platform::lowerCase(hostPath).rfind(platform::lowerCase(folder), 0) == 0;
}

// ---- Texts ---------------------------------------------------------------------------------------

std::string maskTimes(const std::string& text) {
    static const std::regex stamp("-[0-9]{2}:[0-9]{2}:[0-9]{2}-");
    return std::regex_replace(text, stamp, "-<T>-");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    // A line end at the very end of the text adds no empty last line: "a\n\nb\n" gives "a", "",
    // "b".
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string traceText(const std::string& line) {
    size_t at = 0;
    if (line.rfind("-<T>-", 0) == 0) {
        // The length of "-<T>-".
        at = 5;
    }
    at = line.find_first_not_of(' ', at);
    return at == std::string::npos ? "" : line.substr(at);
}

std::vector<std::string> lineChanges(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                     size_t most) {
    // Common lines at both ends are left out; between them the longest common
    // subsequence of lines tells what was removed and what added.
    size_t head = 0;
    while (head < expected.size() && head < actual.size() && expected[head] == actual[head]) {
        ++head;
    }
    size_t tail = 0;
    // Taking `head` off both sizes keeps the ends from overlapping: for {a, a} against {a}, head
    // is 1 and tail stays 0. Otherwise n or m, being unsigned, could wrap.
    while (tail < expected.size() - head && tail < actual.size() - head &&
           expected[expected.size() - 1 - tail] == actual[actual.size() - 1 - tail]) {
        ++tail;
    }
    size_t n = expected.size() - head - tail;
    size_t m = actual.size() - head - tail;
    // common[i][j]: the longest common subsequence of the lines from i and from j on.
    std::vector<std::vector<unsigned>> common(n + 1, std::vector<unsigned>(m + 1, 0));
    // Filled from the end, as each cell needs its neighbours at i + 1 and j + 1; the extra row and
    // column stay 0, for nothing left to match.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = expected[head + i] == actual[head + j] ? common[i + 1][j + 1] + 1
                                                                  : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<std::string> changes;
    size_t removed = 0;
    size_t addedLines = 0;
    size_t i = 0;
    size_t j = 0;
    // Follows the table from the front; a tie takes the removal first. {A, B, C} against {A, X, C}
    // leaves B and X in the middle and gives "-B", "+X".
    while (i < n || j < m) {
        if (i < n && j < m && expected[head + i] == actual[head + j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            // Counts on past the limit, which holds for removed and added lines separately, so the
            // summary has the full numbers.
            if (removed++ < most) {
                changes.push_back("-" + expected[head + i]);
            }
            ++i;
        } else {
            if (addedLines++ < most) {
                changes.push_back("+" + actual[head + j]);
            }
            ++j;
        }
    }
    // True only when something was held back: with `most` 2, five removed and one added give three
    // changes and then "(5 lines removed, 1 added)".
    if (removed + addedLines > changes.size()) {
        std::string summary = "(";
        summary += std::to_string(removed);
        summary += " lines removed, ";
        summary += std::to_string(addedLines);
        summary += " added)";
        changes.push_back(summary);
    }
    return changes;
}

std::string shellWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        // An empty word needs quotes, or the shell would drop it.
        bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_-./=:,%+@") == std::string::npos;
        std::string quoted = "'";
        for (char c : word) {
            // A quote cannot stand inside single quotes, so they are closed, an escaped one added,
            // and opened again: it's becomes 'it'\''s'.
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        text += (text.empty() ? "" : " ") + (plain ? word : quoted + "'");
    }
    return text;
}

}  // namespace faults
