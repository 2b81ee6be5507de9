// The only code that touches the operating system. Paths are in the host's Windows
// form ("c:\work\proj\a.prt.3", "/" also separates, relative paths start at the
// logical working directory); each drive letter maps onto a folder. Names of
// existing entries are found without regard to case; new entries keep the case they
// were given. An unmapped drive, or ".." above a drive's root, is an error: such a
// path is never mapped anywhere else.
#ifndef VK_PLATFORM_H
#define VK_PLATFORM_H

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// ---- Drives --------------------------------------------------------------------------
// Every drive x maps onto root/x. Without a root, VOSTRAKEL_ROOT (when set) is the
// root. A relative folder is made absolute when it is set.
void setRoot(const std::string& posixRoot);
// One drive onto one folder (overrides the root for that drive).
void mapDrive(char drive, const std::string& posixFolder);
// Forgets the root and every drive, and sets the working directory back to "c:"
// (the process directory stays where it is).
void clearDrives();

struct Mapped {
    bool ok = false;
    std::string path;   // the POSIX path
    std::string error;  // why it could not be mapped ("no such drive: q", ...)
};
// Maps a host path. Existing components are matched without regard to case (the exact
// name first, else the first such name in the order of listFolder); from the first
// missing component on, names keep the case given. An empty path, a "\\server" path,
// an unmapped drive and ".." above the drive root are refused.
Mapped mapPath(const std::string& hostPath);
// The absolute host form of a path: drive, ":\", components joined by "\"; "." and
// ".." resolved; no closing backslash. Empty when the path cannot be mapped.
std::string absolutePath(const std::string& hostPath);
// The host path of a POSIX path under a mapped drive (empty when none holds it).
std::string hostPathOf(const std::string& posixPath);

// ---- Working directory (logical, kept here; the process directory follows it) ---------
// The absolute form of the folder last set (as absolutePath, drive letter as given),
// always ending with a backslash; "c:\" until changed.
std::string workingDirectory();
// 0 on success, -1 when the folder cannot be mapped or does not exist (nothing changes).
int changeDirectory(const std::string& hostPath);

// ---- Files and folders --------------------------------------------------------------------
// The whole content of a file; false (errno set) when it cannot be opened or read.
bool readFile(const std::string& hostPath, std::string* content);
enum class Kind { None, File, Folder, Other };
Kind kind(const std::string& hostPath);
bool exists(const std::string& hostPath);
// fopen of the mapped path; null (errno set) when it cannot be mapped or opened.
FILE* openFile(const std::string& hostPath, const char* mode);

struct Entry {
    std::string name;  // as stored
    bool folder = false;
    bool regular = false;
};
// Entries of a folder, without "." and "..", sorted by name without regard to case.
// nullopt when the folder cannot be read.
std::optional<std::vector<Entry>> listFolder(const std::string& hostPath);
// "*" and "?" pattern, compared without regard to case.
bool matchPattern(const std::string& pattern, const std::string& name);

// Modification time in seconds, 0 when the entry does not exist.
long long modificationTime(const std::string& hostPath);
int setModificationTime(const std::string& hostPath, long long seconds);
// 0 on success, -1 (errno set) otherwise. removeFile removes files (and links) only,
// never a folder. renameFile replaces an existing target, and a new spelling of the
// same name changes the case of the stored name.
int removeFile(const std::string& hostPath);
int renameFile(const std::string& from, const std::string& to);
int makeFolder(const std::string& hostPath);
// True when both name one existing entry (also under two spellings).
bool sameEntry(const std::string& a, const std::string& b);

// ---- Environment and programs -----------------------------------------------------------
std::optional<std::string> getEnv(const std::string& name);
int setEnv(const std::string& name, const std::string& value);
int unsetEnv(const std::string& name);

struct RunResult {
    bool started = false;
    int exitCode = -1;
    std::string error;  // why it did not start
};
// Runs a program file (host path) directly, without a shell, in the working
// directory with the process environment, and waits for it. exitCode is the exit
// status, or 128 + the signal that ended it; a file that cannot be executed is
// started = false with the reason.
RunResult runProgram(const std::string& hostProgram, const std::vector<std::string>& arguments);

// Lower-case copy (bytes above 127 are kept).
std::string lowerCase(const std::string& text);
bool equalsNoCase(const std::string& a, const std::string& b);

}  // namespace platform

#endif
