// Replace-safe writes: a new content reaches its file whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "internal.h"
#include "platform.h"

namespace platform {

namespace {

struct PendingFailure {
    WriteStep step;
    int error;
};
std::optional<PendingFailure> pendingFailure;

// True (errno set) when a test asked this step to fail.
bool injected(WriteStep step) {
    if (!pendingFailure || pendingFailure->step != step) {
        return false;
    }
    errno = pendingFailure->error;
    pendingFailure.reset();
    return true;
}

std::string folderOfPath(const std::string& posixPath) {
    size_t slash = posixPath.rfind('/');
    return slash == 0 ? std::string("/") : posixPath.substr(0, slash);
}

}  // namespace

void failNextWriteStep(WriteStep step, int error) {
    pendingFailure = PendingFailure{step, error};
}

ReplacingWriter::ReplacingWriter(const std::string& hostPath, WriteKind kind) : kind_(kind) {
    Mapped mapped = mapPath(hostPath);
    if (!mapped.ok) {
        error_ = mapped.error;
        errorNumber_ = ENOENT;
        return;
    }
    target_ = mapped.path;
    struct stat info = {};
    bool replacing = lstat(target_.c_str(), &info) == 0;
    if (replacing && S_ISDIR(info.st_mode)) {
        error_ = "the target is a folder";
        errorNumber_ = EISDIR;
        return;
    }
    if (replacing && readOnly(info)) {
        error_ = "the target is read-only";
        errorNumber_ = EACCES;
        return;
    }
    // In the target's own folder, so that the final rename never crosses file systems.
    // Without a dot in it, no listing by pattern ("*.*" included) or by version sees it.
    temporary_ = folderOfPath(target_) + "/vk~XXXXXX";
    folderBefore_ = beforeChange(target_);
    // Not inherited by a program the add-in runs while the file is open.
    int fd = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd < 0) {
        temporary_.clear();
        fail("cannot create a temporary file", errno);
        return;
    }
    // The file that comes into place keeps the permissions of the one it replaces, and a
    // new one gets those every new file gets.
    mode_t mode = 0;
    if (replacing && !S_ISLNK(info.st_mode)) {
        mode = info.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (injected(WriteStep::Permissions) || fchmod(fd, mode) != 0) {
        int error = errno;
        close(fd);
        fail("cannot set the permissions of the temporary file", error);
        return;
    }
    file_ = injected(WriteStep::Open) ? nullptr : fdopen(fd, "wb");
    if (file_ == nullptr) {
        int error = errno;
        close(fd);
        fail("cannot open the temporary file", error);
    }
}

ReplacingWriter::~ReplacingWriter() {
    discard();
}

void ReplacingWriter::fail(const char* step, int error) {
    if (error_.empty()) {
        errorNumber_ = error != 0 ? error : EIO;
        error_ = std::string(step) + ": " + std::strerror(errorNumber_);
    }
    discard();
}

bool ReplacingWriter::write(std::string_view text) {
    if (!ok()) {
        return false;
    }
    errno = 0;
    if (!text.empty() &&
        (injected(WriteStep::Write) || std::fwrite(text.data(), 1, text.size(), file_) != text.size())) {
        fail("write failed", errno);
        return false;
    }
    return true;
}

bool ReplacingWriter::print(const char* format, ...) {
    if (!ok()) {
        return false;
    }
    va_list arguments;
    va_start(arguments, format);
    errno = 0;
    int written = injected(WriteStep::Write) ? -1 : std::vfprintf(file_, format, arguments);
    va_end(arguments);
    if (written < 0) {
        fail("write failed", errno);
        return false;
    }
    return true;
}

bool ReplacingWriter::flush() {
    if (!ok()) {
        return false;
    }
    errno = 0;
    if (injected(WriteStep::Flush) || std::fflush(file_) != 0 || std::ferror(file_) != 0) {
        fail("write failed", errno);
        return false;
    }
    return true;
}

// A rename is on the disk once the folder that holds the name is. File systems that
// cannot flush a folder (EINVAL) keep no more than they already have.
bool ReplacingWriter::syncFolder() {
    if (injected(WriteStep::FolderSync)) {
        return false;
    }
    int fd = open(folderOfPath(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool synced = fsync(fd) == 0 || errno == EINVAL;
    int error = errno;
    close(fd);
    errno = error;
    return synced;
}

bool ReplacingWriter::commit() {
    if (!flush()) {
        return false;
    }
    if (kind_ == WriteKind::Durable && (injected(WriteStep::Sync) || fsync(fileno(file_)) != 0)) {
        fail("flush to the disk failed", errno);
        return false;
    }
    FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0 || injected(WriteStep::Close)) {
        fail("close failed", errno);
        return false;
    }
    // The target may have turned read-only since the writer was made.
    struct stat info = {};
    if (lstat(target_.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || readOnly(info))) {
        fail("cannot replace the target", S_ISDIR(info.st_mode) ? EISDIR : EACCES);
        return false;
    }
    if (injected(WriteStep::Rename) || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("rename failed", errno);
        return false;
    }
    temporary_.clear();
    // The temporary name came and went; the target's name is what the folder gained.
    afterChange(target_, folderBefore_, NameChange::Added, DT_REG);
    if (kind_ == WriteKind::Durable && !syncFolder()) {
        fail("folder flush failed", errno);
        return false;
    }
    return true;
}

void ReplacingWriter::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
        // Nothing written after this may reach the target.
        if (error_.empty()) {
            error_ = "discarded";
            errorNumber_ = -1;
        }
    }
}

bool writeFileReplacing(const std::string& hostPath, std::string_view content, std::string* error, WriteKind kind) {
    ReplacingWriter writer(hostPath, kind);
    bool written = writer.write(content) && writer.commit();
    if (error != nullptr) {
        *error = written ? std::string() : writer.error();
    }
    return written;
}

}  // namespace platform
