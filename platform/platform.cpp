// The platform layer: Windows-form host paths onto the Linux file system, and the few
// operating-system calls the add-in and the stand-in need.
#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "internal.h"
#include "stamp.h"

namespace platform {

namespace {

// What a folder held when it was last read, for look-ups of names without regard to
// case: the first name of each lower-case spelling in listing order with its kind, and
// how many names share that spelling.
struct FolderNames {
    struct Name {
        std::string stored;
        unsigned char type = DT_UNKNOWN;
        int spellings = 0;
    };
    long long stamp = 0;  // the folder's modification time it stands for; 0: use once
    std::unordered_map<std::string, Name> byLower;
};

struct State {
    std::string root;                    // POSIX root of the drives; empty: VOSTRAKEL_ROOT
    std::map<char, std::string> drives;  // lower-case letter -> POSIX folder
    std::string workingDirectory = "c:\\";
    std::unordered_map<std::string, FolderNames> names;  // by POSIX folder
};

State& state() {
    static State s;
    return s;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Case-insensitive order of names; byte order breaks ties so the order is total.
bool nameBefore(std::string_view a, std::string_view b) {
    int order = compareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
}

std::vector<std::string> splitPosix(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + "/") {
        if (c != '/') {
            part += c;
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    return parts;
}

std::string joinPosix(const std::vector<std::string>& parts) {
    if (parts.empty()) {
        return "/";
    }
    std::string path;
    for (const std::string& part : parts) {
        path += "/" + part;
    }
    return path;
}

// An absolute, lexically clean POSIX folder. Drive folders are fixed this way when they
// are set, so that a relative root keeps meaning the same folder after the process
// directory follows the working directory.
std::string cleanPosix(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::string full = path;
    if (full[0] != '/') {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer) != nullptr) {
            full = std::string(buffer) + "/" + full;
        }
    }
    return joinPosix(splitPosix(full));
}

std::string rootFolder() {
    if (!state().root.empty()) {
        return state().root;
    }
    const char* fromEnvironment = std::getenv("VOSTRAKEL_ROOT");
    return fromEnvironment != nullptr ? cleanPosix(fromEnvironment) : std::string();
}

// The POSIX folder of a drive; empty when the drive is not mapped.
std::string driveFolder(char drive) {
    char letter = lowerChar(drive);
    auto found = state().drives.find(letter);
    if (found != state().drives.end()) {
        return found->second;
    }
    const std::string& set = state().root;
    std::string fromEnvironment = set.empty() ? rootFolder() : std::string();
    const std::string& root = set.empty() ? fromEnvironment : set;
    if (root.empty()) {
        return std::string();
    }
    std::string folder;
    folder.reserve(root.size() + 2);
    if (root != "/") {
        folder = root;
    }
    folder.push_back('/');
    folder.push_back(letter);
    return folder;
}

struct Parsed {
    bool ok = false;
    char drive = 'c';                // as written (or as in the working directory)
    std::vector<std::string> names;  // components below the drive root, "." and ".." resolved
    std::string folder;              // POSIX folder of the drive
    std::string error;
};

void splitHost(std::string_view text, std::vector<std::string>& names, bool& above) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view part = text.substr(start, end - start);
        if (part == "..") {
            if (names.empty()) {
                above = true;
            } else {
                names.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            names.emplace_back(part);
        }
        start = end + 1;
    }
}

// Splits a host path into drive and components, resolving a relative path against the
// working directory. Nothing is looked up in the file system here.
Parsed parse(const std::string& hostPath) {
    Parsed parsed;
    if (hostPath.empty()) {
        parsed.error = "empty path";
        return parsed;
    }
    bool above = false;
    std::string_view rest = hostPath;
    bool hasDrive = rest.size() >= 2 && isLetter(rest[0]) && rest[1] == ':';
    const std::string& wd = state().workingDirectory;
    if (hasDrive) {
        parsed.drive = rest[0];
        rest.remove_prefix(2);
    } else {
        parsed.drive = wd[0];
    }
    bool fromRoot = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    if (!hasDrive && rest.size() >= 2 && fromRoot && (rest[1] == '\\' || rest[1] == '/')) {
        parsed.error = "no drive in path: " + hostPath;
        return parsed;
    }
    // "c:name" is relative to the working directory only when it is on that drive.
    parsed.names.reserve(8);
    if (!fromRoot && lowerChar(parsed.drive) == lowerChar(wd[0])) {
        splitHost(std::string_view(wd).substr(2), parsed.names, above);
    }
    splitHost(rest, parsed.names, above);
    parsed.folder = driveFolder(parsed.drive);
    if (parsed.folder.empty()) {
        parsed.error = "no such drive: " + std::string(1, lowerChar(parsed.drive));
        return parsed;
    }
    if (above) {
        parsed.error = "path above the drive root: " + hostPath;
        return parsed;
    }
    parsed.ok = true;
    return parsed;
}

struct Found {
    std::string stored;    // empty when there is no such entry
    bool link = false;     // the entry is a symbolic link
    bool statted = false;  // info holds the entry's own status
    struct stat info = {};
};

// A folder's modification time in nanoseconds; 0 for what is no folder.
long long folderStampOf(const struct stat& info) {
    if (!S_ISDIR(info.st_mode)) {
        return 0;
    }
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

long long stampOfFolder(const std::string& posixFolder) {
    struct stat info = {};
    return stat(posixFolder.c_str(), &info) == 0 ? folderStampOf(info) : 0;
}

// The names of the folder as they are now, read again only when its modification time
// moved; null when it cannot be read. A listing is kept only as keepListing allows: one
// during which the folder changed, or whose stamp is too fresh to show a name another
// program adds in the same clock tick, is used once.
const FolderNames* currentNames(const std::string& folder) {
    auto& all = state().names;
    long long clock = fileClock();
    long long before = stampOfFolder(folder);
    auto known = all.find(folder);
    if (before != 0 && known != all.end() && known->second.stamp == before) {
        return &known->second;
    }
    DIR* dir = before == 0 ? nullptr : opendir(folder.c_str());
    if (dir == nullptr) {
        if (known != all.end()) {
            all.erase(known);
        }
        return nullptr;
    }
    FolderNames read;
    while (const dirent* entry = readdir(dir)) {
        std::string_view stored = entry->d_name;
        if (stored == "." || stored == "..") {
            continue;
        }
        FolderNames::Name& name = read.byLower[lowerCase(stored)];
        if (name.spellings++ == 0 || nameBefore(stored, name.stored)) {
            name.stored = stored;
            name.type = entry->d_type;
        }
    }
    closedir(dir);
    read.stamp = keepListing(before, stampOfFolder(folder), clock) ? before : 0;
    FolderNames& slot = all[folder];
    slot = std::move(read);
    return &slot;
}

// The stored name in `folder` that `name` stands for: the exact name when it exists,
// else the first name equal without regard to case.
Found findName(const std::string& folder, const std::string& name) {
    Found found;
    struct stat info = {};
    std::string exact = folder + "/" + name;
    if (lstat(exact.c_str(), &info) == 0) {
        found.stored = name;
        found.link = S_ISLNK(info.st_mode);
        found.statted = true;
        found.info = info;
        return found;
    }
    const FolderNames* names = currentNames(folder);
    if (names == nullptr) {
        return found;
    }
    auto match = names->byLower.find(lowerCase(name));
    if (match == names->byLower.end()) {
        return found;
    }
    found.stored = match->second.stored;
    unsigned char type = match->second.type;
    if (type == DT_UNKNOWN) {
        std::string path = folder + "/" + found.stored;
        type = lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
    }
    found.link = type == DT_LNK;
    return found;
}

std::string folderOf(const std::string& posixPath) {
    size_t slash = posixPath.rfind('/');
    return slash == std::string::npos ? std::string() : (slash == 0 ? "/" : posixPath.substr(0, slash));
}

std::string lastName(const std::string& posixPath) {
    size_t slash = posixPath.rfind('/');
    return slash == std::string::npos ? posixPath : posixPath.substr(slash + 1);
}

bool insideFolder(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return true;
    }
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// Where a symbolic link leads, absolute and clean. A link that leads nowhere yet is
// read as written: creating a file through it would still create it there.
std::string linkTarget(const std::string& link) {
    char resolved[PATH_MAX];
    if (realpath(link.c_str(), resolved) != nullptr) {
        return resolved;
    }
    char text[PATH_MAX];
    ssize_t length = readlink(link.c_str(), text, sizeof text - 1);
    if (length < 0) {
        return std::string();
    }
    std::string target(text, static_cast<size_t>(length));
    if (target.empty() || target[0] != '/') {
        std::string folder = link.substr(0, link.rfind('/'));
        target = (realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder) + "/" + target;
    }
    return joinPosix(splitPosix(target));
}

// Whether the symbolic link at posixLink leads outside the drive folder driveFolder.
// driveReal holds the drive folder with its own links resolved, found at the first
// question and kept for the next ones.
bool leadsOutside(const std::string& posixLink, const std::string& driveFolder, std::string* driveReal) {
    if (driveReal->empty()) {
        char resolved[PATH_MAX];
        *driveReal = realpath(driveFolder.c_str(), resolved) != nullptr ? resolved : driveFolder;
    }
    return !insideFolder(linkTarget(posixLink), *driveReal);
}

// The kind of what a path leads to, as a directory entry would give it.
unsigned char statType(const std::string& path) {
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0) {
        return DT_UNKNOWN;
    }
    return S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
}

int failWith(int error) {
    errno = error;
    return -1;
}

}  // namespace

// The host's platform cannot delete or replace a file whose read-only attribute is set;
// the owner's write permission stands for that attribute here.
bool readOnly(const struct stat& info) {
    return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

void setRoot(const std::string& posixRoot) {
    state().root = cleanPosix(posixRoot);
}

void mapDrive(char drive, const std::string& posixFolder) {
    if (isLetter(drive)) {
        state().drives[lowerChar(drive)] = cleanPosix(posixFolder);
    }
}

// Back to the state of a fresh process; the process directory is left where it is.
void clearDrives() {
    state() = State();
}

namespace {

// The POSIX path of a parsed host path with every name as written.
std::string exactPath(const Parsed& parsed) {
    size_t length = parsed.folder.size();
    for (const std::string& name : parsed.names) {
        length += name.size() + 1;
    }
    std::string exact;
    exact.reserve(length);
    if (parsed.folder != "/") {
        exact = parsed.folder;
    }
    for (const std::string& name : parsed.names) {
        exact.push_back('/');
        exact.append(name);
    }
    return exact;
}

// exactPath(parse(hostPath)) of an absolute path on a mapped drive whose names need no
// resolving (no ".", "..", empty name or closing separator), made in one piece without
// splitting it; false for any other path.
bool plainExactPath(const std::string& hostPath, std::string* exact) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (hostPath.size() < 4 || !isLetter(hostPath[0]) || hostPath[1] != ':' || !separator(hostPath[2])) {
        return false;
    }
    // One pass over the names: none may be empty, "." or "..".
    std::string_view rest = std::string_view(hostPath).substr(3);
    char before = '\\';
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (separator(before)) {
            if (separator(c)) {
                return false;
            }
            if (c == '.') {
                size_t after = i + 1 < rest.size() && rest[i + 1] == '.' ? i + 2 : i + 1;
                if (after == rest.size() || separator(rest[after])) {
                    return false;
                }
            }
        }
        before = c;
    }
    if (separator(before)) {
        return false;
    }
    std::string folder = driveFolder(hostPath[0]);
    if (folder.empty()) {
        return false;
    }
    if (folder == "/") {
        folder.clear();
    }
    exact->reserve(folder.size() + 1 + rest.size());
    exact->assign(folder).push_back('/');
    size_t start = exact->size();
    exact->append(rest);
    std::replace(exact->begin() + static_cast<std::ptrdiff_t>(start), exact->end(), '\\', '/');
    return true;
}

// openat2 of the exact path, refusing every symbolic link on the way: -1 (errno set)
// when a name is missing or differs in case, is a link, or the kernel has no openat2.
int openExact(const std::string& exact, int flags) {
    open_how how = {};
    how.flags = static_cast<unsigned long long>(flags);
    how.resolve = RESOLVE_NO_SYMLINKS;
    return static_cast<int>(syscall(SYS_openat2, AT_FDCWD, exact.c_str(), &how, sizeof how));
}

// The common case in one look: every name exists as written and none is a link, which
// is what the walk over the names below would find too. Where the kernel cannot tell
// (no openat2), or a name differs in case, is missing or is a link, the walk decides.
bool exactWithoutLinks(const Parsed& parsed, std::string* path, struct stat* last) {
    if (parsed.names.empty()) {
        return false;
    }
    std::string exact = exactPath(parsed);
    int fd = openExact(exact, O_PATH | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool statted = last == nullptr || fstat(fd, last) == 0;
    close(fd);
    if (!statted) {
        last->st_mode = 0;
    }
    *path = std::move(exact);
    return true;
}

// mapPathWithStatus of a parsed path; tryExact: look at the exact path in one go first.
Mapped mapParsed(const Parsed& parsed, const std::string& hostPath, struct stat* last, bool tryExact) {
    Mapped mapped;
    if (last != nullptr) {
        last->st_mode = 0;
    }
    if (!parsed.ok) {
        mapped.error = parsed.error;
        return mapped;
    }
    if (tryExact && exactWithoutLinks(parsed, &mapped.path, last)) {
        mapped.ok = true;
        return mapped;
    }
    std::string path = parsed.folder;
    std::string driveReal;  // the drive folder with its own links resolved, once a link is met
    bool found = true;      // once a component is missing, the rest are new names
    for (size_t i = 0; i < parsed.names.size(); ++i) {
        const std::string& name = parsed.names[i];
        Found entry = found ? findName(path, name) : Found();
        // The last entry's own status is what a stat of the path gives, unless it is a link.
        if (last != nullptr && i + 1 == parsed.names.size() && entry.statted && !entry.link) {
            *last = entry.info;
        }
        if (entry.stored.empty()) {
            found = false;
            entry.stored = name;
        }
        path += (path == "/" ? "" : "/") + entry.stored;
        // A link may lead anywhere; what lies outside the drive is no part of it, just
        // as ".." above its root is not.
        if (entry.link && leadsOutside(path, parsed.folder, &driveReal)) {
            mapped.error = "path leads outside the drive: " + hostPath;
            return mapped;
        }
    }
    mapped.ok = true;
    mapped.path = path;
    return mapped;
}

// The last folders read, as stored: the model files' versions, their kinds and the
// drawings among them are asked of one folder in a row, and a folder that did not change
// gives the same entries. A listing is kept as keepListing allows, and only without a
// symbolic link among its entries, whose target may change while the folder does not.
struct KeptListing {
    std::string folder;  // POSIX
    long long stamp = 0;
    std::vector<Entry> entries;
    std::optional<std::vector<Entry>> sorted;  // made when first asked for
};
constexpr size_t keptListings = 4;

std::vector<KeptListing>& keptListingsOf() {
    static std::vector<KeptListing> kept;
    return kept;
}

// A change the platform makes itself in the folder drops its kept listing, even where
// the folder's time stamp could not show it (a file system of coarse stamps).
void forgetKeptListing(const std::string& folder) {
    std::vector<KeptListing>& kept = keptListingsOf();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&folder](const KeptListing& listing) { return listing.folder == folder; }),
               kept.end());
}

}  // namespace

long long beforeChange(const std::string& posixPath) {
    return stampOfFolder(folderOf(posixPath));
}

void afterChange(const std::string& posixPath, long long before, NameChange change, unsigned char type) {
    auto& all = state().names;
    std::string folder = folderOf(posixPath);
    forgetKeptListing(folder);
    auto known = all.find(folder);
    if (known == all.end()) {
        return;
    }
    FolderNames& names = known->second;
    long long now = stampOfFolder(folder);
    std::string name = lastName(posixPath);
    auto match = names.byLower.find(lowerCase(name));
    // Only what was true just before the change stays true with it; a second spelling
    // of a name is not followed.
    bool follows = before != 0 && now != 0 && names.stamp == before;
    if (follows && change == NameChange::Added) {
        if (match == names.byLower.end()) {
            names.byLower.emplace(lowerCase(name), FolderNames::Name{name, type, 1});
        } else {
            follows = match->second.stored == name && match->second.spellings == 1;
        }
    } else if (follows && change == NameChange::Removed && match != names.byLower.end()) {
        follows = match->second.stored == name && match->second.spellings == 1;
        if (follows) {
            names.byLower.erase(match);
        }
    }
    if (!follows) {
        all.erase(known);
        return;
    }
    names.stamp = now;
}

Mapped mapPath(const std::string& hostPath) {
    return mapPathWithStatus(hostPath, nullptr);
}

Mapped mapPathWithStatus(const std::string& hostPath, struct stat* last) {
    return mapParsed(parse(hostPath), hostPath, last, true);
}

std::string absolutePath(const std::string& hostPath) {
    Parsed parsed = parse(hostPath);
    if (!parsed.ok) {
        return std::string();
    }
    std::string text = std::string(1, parsed.drive) + ":";
    if (parsed.names.empty()) {
        return text + "\\";
    }
    for (const std::string& name : parsed.names) {
        text += "\\" + name;
    }
    return text;
}

std::string hostPathOf(const std::string& posixPath) {
    if (posixPath.empty()) {
        return std::string();
    }
    std::vector<std::string> parts = splitPosix(cleanPosix(posixPath));
    // The deepest drive folder holding the path wins, so a drive mapped inside another
    // drive's folder reports its own paths.
    size_t bestLength = 0;
    char bestDrive = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        std::string folder = driveFolder(letter);
        if (folder.empty()) {
            continue;
        }
        std::vector<std::string> folderParts = splitPosix(folder);
        if (folderParts.size() > parts.size() || (bestDrive != 0 && folderParts.size() <= bestLength)) {
            continue;
        }
        if (std::equal(folderParts.begin(), folderParts.end(), parts.begin())) {
            bestLength = folderParts.size();
            bestDrive = letter;
        }
    }
    if (bestDrive == 0) {
        return std::string();
    }
    std::string text = std::string(1, bestDrive) + ":";
    if (bestLength == parts.size()) {
        return text + "\\";
    }
    for (size_t i = bestLength; i < parts.size(); ++i) {
        text += "\\" + parts[i];
    }
    return text;
}

std::string workingDirectory() {
    return state().workingDirectory;
}

int changeDirectory(const std::string& hostPath) {
    std::string absolute = absolutePath(hostPath);
    Mapped mapped = mapPath(hostPath);
    struct stat info = {};
    if (absolute.empty() || !mapped.ok || stat(mapped.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return -1;
    }
    if (chdir(mapped.path.c_str()) != 0) {
        return -1;
    }
    if (absolute.back() != '\\') {
        absolute += "\\";
    }
    state().workingDirectory = absolute;
    return 0;
}

bool statusOf(const std::string& hostPath, struct stat* info) {
    Mapped mapped = mapPathWithStatus(hostPath, info);
    if (!mapped.ok) {
        return false;
    }
    return info->st_mode != 0 || stat(mapped.path.c_str(), info) == 0;
}

Kind kind(const std::string& hostPath) {
    long long modified = 0;
    return kindAndTime(hostPath, &modified);
}

Kind kindAndTime(const std::string& hostPath, long long* modified) {
    *modified = 0;
    struct stat info = {};
    if (!statusOf(hostPath, &info)) {
        return Kind::None;
    }
    *modified = static_cast<long long>(info.st_mtime);
    if (S_ISREG(info.st_mode)) {
        return Kind::File;
    }
    if (S_ISDIR(info.st_mode)) {
        return Kind::Folder;
    }
    return Kind::Other;
}

bool exists(const std::string& hostPath) {
    return kind(hostPath) != Kind::None;
}

FILE* openFile(const std::string& hostPath, const char* mode) {
    Mapped mapped = mapPath(hostPath);
    if (!mapped.ok) {
        errno = ENOENT;
        return nullptr;
    }
    // Every mode but reading may create the file.
    bool creates = mode != nullptr && mode[0] != 'r';
    long long before = creates ? beforeChange(mapped.path) : 0;
    FILE* file = std::fopen(mapped.path.c_str(), mode);
    if (creates && file != nullptr) {
        afterChange(mapped.path, before, NameChange::Added, DT_REG);
    }
    return file;
}

namespace {

// Opens the file a host path names for reading, without blocking on a pipe: the exact
// path in one open that refuses symbolic links, which leaves no gap between a look and
// the open; where that fails (another letter case, a link, a missing name) the walk
// over the names maps it, and what it already knows to be no regular file is refused
// unopened. -1 with errno set when it cannot be opened.
int openForReading(const std::string& hostPath) {
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    std::string exact;
    if (plainExactPath(hostPath, &exact)) {
        int fd = openExact(exact, flags);
        if (fd >= 0) {
            return fd;
        }
    }
    Parsed parsed = parse(hostPath);
    if (!parsed.ok) {
        errno = ENOENT;
        return -1;
    }
    struct stat info = {};
    Mapped mapped = mapParsed(parsed, hostPath, &info, false);
    if (!mapped.ok) {
        errno = ENOENT;
        return -1;
    }
    if (info.st_mode != 0 && !S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return open(mapped.path.c_str(), flags);
}

}  // namespace

bool readFile(const std::string& hostPath, std::string* content, bool* opened, long long* modified) {
    content->clear();
    if (opened != nullptr) {
        *opened = false;
    }
    int fd = openForReading(hostPath);
    if (fd < 0) {
        return false;
    }
    struct stat info = {};
    bool status = fstat(fd, &info) == 0;
    if (!status || !S_ISREG(info.st_mode)) {
        int error = !status ? errno : (S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        close(fd);
        errno = error;
        return false;
    }
    if (opened != nullptr) {
        *opened = true;
    }
    if (modified != nullptr) {
        *modified = static_cast<long long>(info.st_mtime);
    }
    // Read straight into the content, one byte more than the file's size: a file that
    // gives back its whole size and no more is read in one call; one that grew since the
    // look is read on to its end.
    size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    size_t have = 0;
    content->resize(expected + 1);
    int readError = 0;
    while (true) {
        if (have == content->size()) {
            content->resize(content->size() + std::max<size_t>(content->size(), 16384));
        }
        size_t wanted = content->size() - have;
        ssize_t got = read(fd, content->data() + have, wanted);
        if (got > 0) {
            have += static_cast<size_t>(got);
            if (static_cast<size_t>(got) < wanted && have == expected) {
                break;
            }
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            readError = errno != 0 ? errno : EIO;
            break;
        }
    }
    close(fd);
    if (readError != 0) {
        content->clear();
        errno = readError;
        return false;
    }
    content->resize(have);
    return true;
}

namespace {

std::vector<Entry> sortedEntries(std::vector<Entry> entries) {
    // Each name lower-cased once for the sort.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        keys.emplace_back(lowerCase(entries[i].name), i);
    }
    std::sort(keys.begin(), keys.end(), [&entries](const auto& a, const auto& b) {
        int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : entries[a.second].name < entries[b.second].name;
    });
    std::vector<Entry> ordered;
    ordered.reserve(entries.size());
    for (const auto& key : keys) {
        ordered.push_back(std::move(entries[key.second]));
    }
    return ordered;
}

std::optional<std::vector<Entry>> readFolder(const std::string& hostPath, bool sorted) {
    Mapped mapped = mapPath(hostPath);
    if (!mapped.ok) {
        return std::nullopt;
    }
    std::vector<KeptListing>& kept = keptListingsOf();
    long long clock = fileClock();
    long long before = stampOfFolder(mapped.path);
    for (KeptListing& listing : kept) {
        if (listing.folder == mapped.path) {
            if (before == 0 || listing.stamp != before) {
                break;
            }
            if (!sorted) {
                return listing.entries;
            }
            if (!listing.sorted) {
                listing.sorted = sortedEntries(listing.entries);
            }
            return listing.sorted;
        }
    }
    // For a link among the entries, the drive's folder as mapPath finds it.
    std::string drive;
    std::string driveReal;
    DIR* dir = opendir(mapped.path.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    bool links = false;
    while (const dirent* found = readdir(dir)) {
        std::string_view name = found->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        Entry entry;
        entry.name = name;
        unsigned char type = found->d_type;
        // Kinds follow symbolic links: a link to a folder is listed as a folder. A link
        // that leads outside the drive is no part of it: every other call refuses its
        // path, so it is listed as neither file nor folder.
        if (type == DT_LNK || type == DT_UNKNOWN) {
            std::string path = mapped.path + "/" + entry.name;
            struct stat own = {};
            entry.link = type == DT_LNK || (lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode));
            links = links || entry.link;
            if (entry.link && drive.empty()) {
                drive = parse(hostPath).folder;
            }
            type = entry.link && leadsOutside(path, drive, &driveReal) ? static_cast<unsigned char>(DT_UNKNOWN)
                                                                       : statType(path);
        }
        entry.folder = type == DT_DIR;
        entry.regular = type == DT_REG;
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    forgetKeptListing(mapped.path);
    if (!links && keepListing(before, stampOfFolder(mapped.path), clock)) {
        if (kept.size() == keptListings) {
            kept.erase(kept.begin());
        }
        kept.push_back(KeptListing{mapped.path, before, entries, std::nullopt});
        if (sorted) {
            kept.back().sorted = sortedEntries(std::move(entries));
            return kept.back().sorted;
        }
        return entries;
    }
    return sorted ? sortedEntries(std::move(entries)) : std::move(entries);
}

}  // namespace

std::optional<std::vector<Entry>> listFolder(const std::string& hostPath) {
    return readFolder(hostPath, true);
}

std::optional<std::vector<Entry>> listFolderAsStored(const std::string& hostPath) {
    return readFolder(hostPath, false);
}

bool matchPattern(std::string_view pattern, std::string_view name) {
    // Greedy match with one back-tracking point: the last "*" seen.
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string_view::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerChar(pattern[p]) == lowerChar(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

long long modificationTime(const std::string& hostPath) {
    struct stat info = {};
    if (!statusOf(hostPath, &info)) {
        return 0;
    }
    return static_cast<long long>(info.st_mtime);
}

FolderHandle::FolderHandle(const Mapped& folder) {
    if (folder.ok) {
        fd_ = open(folder.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

std::optional<long long> entryModificationTime(const FolderHandle& folder, const std::string& name) {
    struct stat info = {};
    // One name, never a path: a separator would walk on from the held folder.
    if (!folder.valid() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<long long>(info.st_mtime);
}

long long folderModificationTime(const std::string& hostPath) {
    struct stat info = {};
    return statusOf(hostPath, &info) ? folderStampOf(info) : 0;
}

int setModificationTime(const std::string& hostPath, long long seconds) {
    Mapped mapped = mapPath(hostPath);
    if (!mapped.ok) {
        return failWith(ENOENT);
    }
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    return utimensat(AT_FDCWD, mapped.path.c_str(), times, 0);
}

int removeFile(const std::string& hostPath) {
    Mapped mapped = mapPath(hostPath);
    if (!mapped.ok) {
        return failWith(ENOENT);
    }
    // remove(3) would also take an empty folder; only files are ever meant here.
    struct stat info = {};
    if (lstat(mapped.path.c_str(), &info) != 0) {
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        return failWith(EISDIR);
    }
    if (readOnly(info)) {
        return failWith(EACCES);
    }
    long long before = beforeChange(mapped.path);
    if (unlink(mapped.path.c_str()) != 0) {
        return -1;
    }
    afterChange(mapped.path, before, NameChange::Removed, DT_UNKNOWN);
    return 0;
}

int renameFile(const std::string& from, const std::string& to) {
    Mapped source = mapPath(from);
    Mapped target = mapPath(to);
    if (!source.ok || !target.ok) {
        return failWith(ENOENT);
    }
    // A new spelling of the same name maps onto the entry itself; take the spelling as
    // given so that a change of case is not lost.
    if (sameEntry(from, to)) {
        Parsed parsed = parse(to);
        size_t slash = target.path.rfind('/');
        if (!parsed.names.empty() && slash != std::string::npos) {
            target.path = target.path.substr(0, slash + 1) + parsed.names.back();
        }
    } else {
        struct stat info = {};
        if (lstat(target.path.c_str(), &info) == 0 && readOnly(info)) {
            return failWith(EACCES);
        }
    }
    struct stat moved = {};
    unsigned char type = lstat(source.path.c_str(), &moved) == 0 && S_ISDIR(moved.st_mode) ? DT_DIR : DT_UNKNOWN;
    long long sourceBefore = beforeChange(source.path);
    long long targetBefore = beforeChange(target.path);
    if (std::rename(source.path.c_str(), target.path.c_str()) != 0) {
        return -1;
    }
    // In one folder the stamp before the second step is the one the first step left.
    afterChange(source.path, sourceBefore, NameChange::Removed, DT_UNKNOWN);
    if (folderOf(source.path) == folderOf(target.path)) {
        targetBefore = beforeChange(target.path);
    }
    afterChange(target.path, targetBefore, NameChange::Added, type);
    return 0;
}

int makeFolder(const std::string& hostPath) {
    Mapped mapped = mapPath(hostPath);
    if (!mapped.ok) {
        return failWith(ENOENT);
    }
    long long before = beforeChange(mapped.path);
    if (mkdir(mapped.path.c_str(), 0755) != 0) {
        return -1;
    }
    afterChange(mapped.path, before, NameChange::Added, DT_DIR);
    return 0;
}

bool sameEntry(const std::string& a, const std::string& b) {
    Mapped first = mapPath(a);
    Mapped second = mapPath(b);
    struct stat infoA = {};
    struct stat infoB = {};
    if (!first.ok || !second.ok || stat(first.path.c_str(), &infoA) != 0 || stat(second.path.c_str(), &infoB) != 0) {
        return false;
    }
    return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = lowerChar(c);
    }
    return lower;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Most names compared are spelt alike.
    if (a == b) {
        return true;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerChar(a[i]) != lowerChar(b[i])) {
            return false;
        }
    }
    return true;
}

int compareNoCase(std::string_view a, std::string_view b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        unsigned char ca = static_cast<unsigned char>(lowerChar(a[i]));
        unsigned char cb = static_cast<unsigned char>(lowerChar(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace platform
