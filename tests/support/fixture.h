// The shared test fixture: a fresh drive in a temporary folder ("c:" maps onto it),
// the fixed folders "c:\Melgrun\trace" and "c:\Melgrun\alc", the add-in's text
// folder installed at "c:\vostrakel\text", the working directory "c:\work\", a fresh
// stand-in session and fresh add-in state. The add-in is started only on request.
#ifndef VK_TEST_FIXTURE_H
#define VK_TEST_FIXTURE_H

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "standin.h"

class HostFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // For tests of single services without start-up: the default settings with the
    // time stamp off, and (openTrace) the main trace file open as start-up opens it.
    void useServiceDefaults(bool openTrace);

    // Starts the linked-in add-in through the stand-in's entry; user_initialize's result.
    int startAddin();
    void stopAddin();

    // The user presses a button of the menu bar (its rule is asked first); a test calls
    // the button's command directly, without the rule.
    standin::Press press(const std::string& button);
    standin::Press call(const std::string& button);

    // The POSIX path of a host path on the test drive.
    std::string posix(const std::string& hostPath) const;
    void writeFile(const std::string& hostPath, const std::string& content) const;
    std::string readFile(const std::string& hostPath) const;
    bool fileExists(const std::string& hostPath) const;
    void makeFolder(const std::string& hostPath) const;
    void removeTree(const std::string& hostPath) const;
    // A chain of nested assemblies in folder ("c:\\chain\\"): a0.asm holds a1.asm, ...,
    // the last one p.prt; the file names, the root first. Written straight into the
    // folder, the files being many and plain, each with the modification time given.
    std::vector<std::string> putChain(const std::string& folder, int assemblies, long long time) const;

    // A trace file of "c:\Melgrun\trace" with every time stamp masked as "-<T>-".
    std::string traceText(const std::string& fileName = "Vostrakel.txt") const;
    // Every setting of the add-in's settings record by name with its value, one a line,
    // to compare before and after a run.
    static std::string settingsText();
    // What `work` writes to standard output (the trace writes every line there too).
    template <typename Work>
    static std::string stdoutOf(Work work) {
        testing::internal::CaptureStdout();
        work();
        return testing::internal::GetCapturedStdout();
    }

    std::string root_;  // POSIX root of the drives
};

// Every time stamp "-HH:MM:SS-" of a trace text as "-<T>-".
std::string maskTime(const std::string& text);
// Lines of a text, for compact comparisons.
std::vector<std::string> linesOf(const std::string& text);
// True when `block` occurs in `text` as consecutive whole lines.
::testing::AssertionResult containsBlock(const std::string& text, const std::string& block);
// The folder listings (ProFilesList calls) the call log holds whose filter is `filter`
// ("*.idx"), or all of them for "".
int folderListings(const std::string& filter = "");

// A lower file-size limit for this process while it lives. Writes past the limit fail
// with EFBIG instead of ending the process with SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ok_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0 && sigaction(SIGXFSZ, nullptr, &savedAction_) == 0;
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct rlimit lower = saved_;
        lower.rlim_cur = bytes;
        ok_ = ok_ && sigaction(SIGXFSZ, &ignore, nullptr) == 0 && setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &savedAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const {
        return ok_;
    }

  private:
    bool ok_ = false;
    struct rlimit saved_ = {};
    struct sigaction savedAction_ = {};
};

#endif
