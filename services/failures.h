// Failed host calls, and what one command run met of them. The call-result reporter
// tells every failed result it reports; a service that answers a failure for itself,
// without a line, tells it with noteHostFailure. A hostFailureWatch sees every failure
// told while it lives; watches nest, and an outer one also sees what its inner ones see.
// Failures of calls that only show something (onlyShownCalls) are not told.
// A level of the structure walk watches its visit: a visit that met any failure may have
// missed relations, so it writes no cache and is marked failed for the walk.
// The run tally holds what the command frame says at a command's end: how many models
// could not be analysed, how many cache files could not be written and whether other
// work of the run failed (a save). The frame begins it; nothing here traces.
#ifndef VK_FAILURES_H
#define VK_FAILURES_H

#include <string>

#include "ProToolkit.h"

// A failure in the reporter's words (hostFailureText, trace.h); a failure with its
// host code is told through noteHostFailure of trace.h.
void noteHostFailure(const std::string& text);

class hostFailureWatch {
  public:
    hostFailureWatch();
    ~hostFailureWatch();
    hostFailureWatch(const hostFailureWatch&) = delete;
    hostFailureWatch& operator=(const hostFailureWatch&) = delete;

    int count() const {
        return count_;
    }
    // The first failure seen, in the reporter's words; "" while there is none.
    const std::string& first() const {
        return first_;
    }

  private:
    friend void noteHostFailure(const std::string& text);
    hostFailureWatch* outer_;
    int count_ = 0;
    std::string first_;
};

// While one lives, failures are not told to the watches: around calls that only show
// something to the user (a message, a dialog), whose failures the reporter still
// reports but which change no result.
class onlyShownCalls {
  public:
    onlyShownCalls();
    ~onlyShownCalls();
    onlyShownCalls(const onlyShownCalls&) = delete;
    onlyShownCalls& operator=(const onlyShownCalls&) = delete;
};

// ---- The run tally ----------------------------------------------------------------------
// A command run starts with an empty tally.
void beginRunTally();
// A model whose relations could not be had completely.
void noteFailedAnalysis();
int failedAnalysesOfRun();
// A cache file that could not be written: true for the first one of the run.
bool noteFailedAlcWrite();
int failedAlcWritesOfRun();
// Work of the run that did not get done (a save that failed).
void noteFailedWork();
// An analysis or other work failed. Cache files that could not be written do not count:
// they change no result of the run.
bool runFailed();

#endif
