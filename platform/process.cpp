// Environment and programs: the process environment, and running a program file
// without a shell.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

// Wraps the process environment and starts programs through fork and execve. A pipe carries an
// exec failure back to the parent, so a program that never ran is told apart from one that ran and
// returned 127. The parent reads the pipe until it gets the errno or end of file, then reaps the
// child, and only then fills in the result.
extern char** environ;

namespace platform {

std::optional<std::string> getEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    // Copied because a later setenv or unsetenv may invalidate the pointer; a variable set to
    // nothing gives an empty string, not nullopt.
    return std::string(value);
}

int setEnv(const std::string& name, const std::string& value) {
    return setenv(name.c_str(), value.c_str(), 1);
}

int unsetEnv(const std::string& name) {
    return unsetenv(name.c_str());
}

RunResult runProgram(const std::string& hostProgram, const std::vector<std::string>& arguments) {
    RunResult result;
    Mapped program = mapPath(hostProgram);
    if (!program.ok) {
        result.error = program.error;
        return result;
    }
    // Everything the child needs is built before fork: after it only exec and _exit.
    std::vector<char*> argv;
    argv.push_back(program.path.data());
    // execve takes non-const pointers, and argv points into these strings, so the vector must not
    // change after the loop.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // The child writes its errno here when exec fails; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        result.error = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    // Output still buffered here would otherwise appear after the program's own.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        result.error = std::string("fork: ") + std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return result;
    }
    if (child == 0) {
        close(report[0]);
        execve(program.path.c_str(), argv.data(), environ);
        int error = errno;
        ssize_t written = write(report[1], &error, sizeof error);
        (void)written;
        _exit(127);
    }
    // While the parent holds this end open, the read below would never see end of file after a
    // successful exec.
    close(report[1]);
    int execError = 0;
    ssize_t got;
    do {
        got = read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);

    // A successful exec leaves got at 0; a full int is the child's errno.
    if (got == static_cast<ssize_t>(sizeof execError)) {
        result.error = program.path + ": " + std::strerror(execError);
        return result;
    }
    if (waited < 0) {
        result.error = std::string("waitpid: ") + std::strerror(errno);
        return result;
    }
    result.started = true;
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A program ended by SIGKILL (9) gives 137.
        result.exitCode = 128 + WTERMSIG(status);
    }
    return result;
}

}  // namespace platform
