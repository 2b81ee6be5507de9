// The watches over failed host calls and the tally of one command run.
#include "failures.h"

namespace {

// The innermost watch alive; each links to the one it was made inside.
hostFailureWatch* innermostWatch = nullptr;
// How many onlyShownCalls scopes are alive.
int shownOnlyDepth = 0;

struct runTally {
    int failedAnalyses = 0;
    int failedAlcWrites = 0;
    bool failedWork = false;
};

runTally tally;

}  // namespace

void noteHostFailure(const std::string& text) {
    if (shownOnlyDepth > 0) {
        return;
    }
    for (hostFailureWatch* watch = innermostWatch; watch != nullptr; watch = watch->outer_) {
        if (watch->count_++ == 0) {
            watch->first_ = text;
        }
    }
}

hostFailureWatch::hostFailureWatch() : outer_(innermostWatch) {
    innermostWatch = this;
}

hostFailureWatch::~hostFailureWatch() {
    innermostWatch = outer_;
}

onlyShownCalls::onlyShownCalls() {
    ++shownOnlyDepth;
}

onlyShownCalls::~onlyShownCalls() {
    --shownOnlyDepth;
}

void beginRunTally() {
    tally = runTally{};
}

void noteFailedAnalysis() {
    ++tally.failedAnalyses;
}

int failedAnalysesOfRun() {
    return tally.failedAnalyses;
}

bool noteFailedAlcWrite() {
    return ++tally.failedAlcWrites == 1;
}

int failedAlcWritesOfRun() {
    return tally.failedAlcWrites;
}

void noteFailedWork() {
    tally.failedWork = true;
}

bool runFailed() {
    return tally.failedAnalyses > 0 || tally.failedWork;
}
