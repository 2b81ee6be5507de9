// The only code that touches the operating system. Paths are in the host's Windows
// form ("c:\work\proj\a.prt.3", "/" also separates, relative paths start at the
// logical working directory); each drive letter maps onto a folder. Names of
// existing entries are found without regard to case; new entries keep the case they
// were given. An unmapped drive, ".." above a drive's root, or a symbolic link on the
// drive that leads outside it, is an error: such a path is never mapped anywhere else.
#ifndef VK_PLATFORM_H
#define VK_PLATFORM_H

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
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
// an unmapped drive, ".." above the drive root and an existing component that is a
// symbolic link leading outside the drive's folder are refused.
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
// The whole content of a regular file; false (errno set) when it cannot be opened or
// read. opened (when given) tells the two apart: false when no regular file could be
// opened. What is no regular file (a folder, a device, a pipe) is never read (EISDIR,
// EINVAL): one the path's look already shows is not opened; otherwise it may be opened
// without blocking and is closed at once, since the file is opened in the same look
// that checks its path, so that nothing can be swapped in between.
// modified (when given) receives the file's modification time in seconds, as
// modificationTime gives it, from the file that was read.
bool readFile(const std::string& hostPath, std::string* content, bool* opened = nullptr, long long* modified = nullptr);
enum class Kind { None, File, Folder, Other };
Kind kind(const std::string& hostPath);
// The kind and the modification time (seconds, 0 when there is none) of one look.
Kind kindAndTime(const std::string& hostPath, long long* modified);
bool exists(const std::string& hostPath);
// fopen of the mapped path; null (errno set) when it cannot be mapped or opened.
FILE* openFile(const std::string& hostPath, const char* mode);

struct Entry {
    std::string name;  // as stored
    bool folder = false;
    bool regular = false;
    bool link = false;  // a symbolic link: folder and regular tell what it leads to
};
// Entries of a folder, without "." and "..", sorted by name without regard to case
// (byte order breaks ties). The kind comes from the directory entry; only symbolic
// links, which count as what they lead to, and entries of unknown kind cost a stat.
// nullopt when the folder cannot be read.
std::optional<std::vector<Entry>> listFolder(const std::string& hostPath);
// The same entries in the order the folder holds them, for look-ups that need none.
std::optional<std::vector<Entry>> listFolderAsStored(const std::string& hostPath);
// "*" and "?" pattern, compared without regard to case.
bool matchPattern(std::string_view pattern, std::string_view name);

// Modification time in seconds, 0 when the entry does not exist.
long long modificationTime(const std::string& hostPath);
// A folder mapped before, held open to look at its entries by name without walking its
// path again; closed with the handle. Invalid when the folder could not be opened.
class FolderHandle {
  public:
    FolderHandle() = default;
    explicit FolderHandle(const Mapped& folder);
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    bool valid() const {
        return fd_ >= 0;
    }
    int fd() const {
        return fd_;
    }

  private:
    int fd_ = -1;
};
// The modification time of the entry stored under `name` in a held folder; none when
// the entry is missing or a link (only the whole path tells where a link leads).
std::optional<long long> entryModificationTime(const FolderHandle& folder, const std::string& name);
int setModificationTime(const std::string& hostPath, long long seconds);
// The modification time of a folder in nanoseconds, 0 when the path is no folder.
// It moves whenever an entry is added, removed or renamed in the folder (not when a
// file's content changes), so a cached listing stays good while it stands; one stat.
long long folderModificationTime(const std::string& hostPath);
// 0 on success, -1 (errno set) otherwise. removeFile removes files (and links) only,
// never a folder. renameFile replaces an existing target, and a new spelling of the
// same name changes the case of the stored name. As on the host's own platform, a
// file without the owner's write permission is read-only: removeFile refuses it and
// renameFile refuses to replace it (EACCES); renaming the file itself is allowed.
int removeFile(const std::string& hostPath);
int renameFile(const std::string& from, const std::string& to);
int makeFolder(const std::string& hostPath);
// True when both name one existing entry (also under two spellings).
bool sameEntry(const std::string& a, const std::string& b);

// ---- Replace-safe writes -------------------------------------------------------------------
// A file is rewritten through a temporary file in its own folder; only a content that
// was written whole (every write, the flush and the close checked) is renamed over the
// target. On any failure the temporary file is removed and the target is as it was.
// A target that is a folder or read-only is refused before anything is written. The
// new file keeps the permissions of the one it replaces. error (when given) receives
// why it failed, e.g. "write failed: File too large".
//
// The temporary name ("vk~" and six letters or digits) holds no dot, so no listing of
// model files, versions ("name.type.N"), caches or index files ever takes it for one,
// whatever pattern ("*.prt", "*.*") it lists with.
//
// What cannot be rebuilt (the user's parameter file, a saved model version) is Durable:
// its content reaches the disk before the rename, and the rename itself before the
// write is done, so that a power loss leaves the old file or the new one. A failure of
// that last step leaves the new content in place but answers false ("folder flush
// failed: ..."). A cache is Rebuildable: it is made again when it is lost, and a flush
// for each of the thousands a walk writes would cost more than the walk.
enum class WriteKind { Durable, Rebuildable };
bool writeFileReplacing(const std::string& hostPath, std::string_view content, std::string* error,
                        WriteKind kind = WriteKind::Durable);

// The same for a content written piece by piece. Construct (the temporary file is
// made at once), write or print, then commit. After the first failure every further
// write does nothing and commit answers false with that failure in error(). A writer
// destroyed without a successful commit removes its temporary file.
class ReplacingWriter {
  public:
    explicit ReplacingWriter(const std::string& hostPath, WriteKind kind = WriteKind::Durable);
    ~ReplacingWriter();
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;

    bool ok() const {
        return error_.empty();
    }
    const std::string& error() const {
        return error_;
    }
    // The errno of the failure (-1 for a discarded writer), 0 while ok.
    int errorNumber() const {
        return errorNumber_;
    }
    bool write(std::string_view text);
    bool print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes out what the stream still holds, so that a caller can tell a failed write
    // from a failed close or rename; commit does it too.
    bool flush();
    // Flushes, closes and renames over the target; true only when all of it worked.
    bool commit();
    // Drops what was written; the target stays as it was.
    void discard();

  private:
    void fail(const char* step, int error);
    bool syncFolder();

    std::string target_;          // POSIX path of the target
    std::string temporary_;       // POSIX path of the temporary file; empty once gone
    long long folderBefore_ = 0;  // the target folder's stamp before the temporary file came
    FILE* file_ = nullptr;
    std::string error_;
    int errorNumber_ = 0;
    WriteKind kind_ = WriteKind::Durable;
};

// For tests of the failure paths: the next replace-safe write fails at `step` with the
// errno `error`, as the system would have answered there. Once.
enum class WriteStep { Permissions, Open, Write, Flush, Sync, Close, Rename, FolderSync };
void failNextWriteStep(WriteStep step, int error);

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

// ---- Names without regard to case (ASCII letters; other bytes are kept as they are) ----
inline char lowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string lowerCase(std::string_view text);
// Neither builds a copy: cheap enough for look-ups in long lists.
bool equalsNoCase(std::string_view a, std::string_view b);
// Below, equal to or above zero as a is ordered before, with or after b when both are
// lower-cased (bytes compared unsigned, as std::string compares).
int compareNoCase(std::string_view a, std::string_view b);

}  // namespace platform

#endif
