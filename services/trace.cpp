// The trace (stdout, main trace file, command trace file), the call-result reporter
// and the one-button message dialogs.
#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "ProUI.h"
#include "failures.h"
#include "platform.h"
#include "settings.h"

// Writes indented, optionally time-stamped messages to stdout and to up to two open files, and
// turns failed host calls into readable error lines. The trace functions share the globals below:
// the enabled flag decides whether a message is shown, the width how far it is indented. Headings
// and the error reporter build their text first and hand it to traceMessage, which does the
// formatting, forcing and flushing. A failed call is noted for the failure watches before its line
// is traced, so the tally does not depend on the trace being on. Indents and outdents must be
// paired by the callers.
FILE* traceFile = nullptr;
FILE* actionTraceFile = nullptr;
// On when 0 or greater, off when negative; the same convention as the settings tested here.
int traceEnabled = 1;
int traceIndentWidth = 2;
int traceIndentStep = 2;
// The type is one a signal handler may read, which a FILE pointer is not; -1 means there is no
// file to write to.
volatile sig_atomic_t traceFileDescriptor = -1;
volatile sig_atomic_t actionTraceFileDescriptor = -1;

namespace {

const char* const traceFolder = "c:\\Melgrun";
const char* const traceSubFolder = "trace";

// The caller's text formatted once: into the stack buffer when it fits, else into
// spill. Empty when the format gives nothing or fails.
__attribute__((format(printf, 1, 0))) std::string_view formatText(const char* format, va_list args, char* buffer,
                                                                  size_t capacity, std::string* spill) {
    // Formatting may run twice and a va_list can be read only once, so the first pass consumes a
    // copy and leaves args for the second.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(buffer, capacity, format, measure);
    va_end(measure);
    if (length <= 0) {
        return std::string_view();
    }
    // The length excludes the terminator: with a capacity of 1024, 1023 characters still fit,
    // while 1024 go to spill. The view returned points into buffer or spill, so both must outlive
    // it.
    if (static_cast<size_t>(length) < capacity) {
        return std::string_view(buffer, static_cast<size_t>(length));
    }
    spill->assign(static_cast<size_t>(length), '\0');
    // The extra one is room for the terminator, which lands on the string's own closing null.
    std::vsnprintf(spill->data(), spill->size() + 1, format, args);
    return *spill;
}

// The local time as "%H:%M:%S", made again only when the second changes: every trace
// line carries it. localtime_r, unlike localtime, does not look at the time zone file
// again at every call.
std::string_view timeText() {
    // The value -1 marks that no text has been made yet.
    static std::time_t madeFor = static_cast<std::time_t>(-1);
    static char text[16] = {};
    static size_t length = 0;
    std::time_t now = std::time(nullptr);
    if (now != madeFor) {
        std::tm local = {};
        length = localtime_r(&now, &local) != nullptr ? std::strftime(text, sizeof text, "%H:%M:%S", &local) : 0;
        // After a failed conversion the mark goes back to -1, so the next call tries again instead
        // of keeping an empty text for the rest of that second.
        madeFor = length > 0 ? now : static_cast<std::time_t>(-1);
    }
    return std::string_view(text, length);
}

// "%*s" with an empty text: a negative width pads to the left just as a positive one
// pads to the right, so both give |width| blanks.
void appendIndentBlanks(std::string* text, int width) {
    // Widened before the sign is turned, because the smallest int has no positive counterpart. One
    // outdent too many, say from 2 by 2 twice, gives -2 and so two blanks.
    long long count = width < 0 ? -static_cast<long long>(width) : width;
    text->append(static_cast<size_t>(count), ' ');
}

void writeTo(FILE* file, std::string_view text) {
    if (file != nullptr && !text.empty()) {
        std::fwrite(text.data(), 1, text.size(), file);
    }
}

}  // namespace

// Shows one message with a single prefix, however many line breaks the text holds; a text without
// a final line break is followed on the same line by the next prefix. Forcing changes the globals
// only for this call, and both are put back at the end.
void traceMessage(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    int savedEnabled = traceEnabled;
    int savedWidth = traceIndentWidth;

    // Only the format decides: a "*** " text handed in through "%s" is not forced.
    if (settings.TRACE_ERRORS_ALWAYS >= 0 && std::strncmp(format, "*** ", 4) == 0) {
        traceEnabled = 1;
        if (settings.TRACE_OFF_AT_WORK >= 0) {
            // A forced line may come from any depth of work whose surrounding lines were not
            // shown, so it starts at the base width.
            traceIndentWidth = 2;
        }
    }

    if (traceEnabled >= 0) {
        char buffer[1024];
        std::string spill;
        va_list args;
        va_start(args, format);
        std::string_view text = formatText(format, args, buffer, sizeof buffer, &spill);
        va_end(args);

        // One thread writes the trace; the prefix keeps its capacity from line to line.
        static std::string prefix;
        prefix.clear();
        if (settings.TRACE_TIME_STAMP >= 0) {
            prefix += '-';
            prefix += timeText();
            prefix += "- ";
        }
        appendIndentBlanks(&prefix, traceIndentWidth);

        writeTo(stdout, prefix);
        writeTo(stdout, text);
        std::fflush(stdout);

        if (traceFile != nullptr || actionTraceFile != nullptr) {
            writeTo(traceFile, prefix);
            writeTo(actionTraceFile, prefix);
            writeTo(traceFile, text);
            writeTo(actionTraceFile, text);
            // Flushed line by line, so both files are complete whenever the host stops.
            if (traceFile != nullptr) {
                std::fflush(traceFile);
            }
            if (actionTraceFile != nullptr) {
                std::fflush(actionTraceFile);
            }
        }
    }

    traceEnabled = savedEnabled;
    traceIndentWidth = savedWidth;
}

void traceIndent() {
    // Moves even while the trace is off, so the depth is right when it is switched on in the
    // middle of nested work.
    traceIndentWidth += traceIndentStep;
}

void traceOutdent() {
    traceIndentWidth -= traceIndentStep;
}

void traceOn() {
    traceEnabled = 1;
}

void traceOff() {
    traceEnabled = -1;
}

// The flag is saved before the body switches the trace on; nested blocks each restore what they
// found.
forcedTraceBlock::forcedTraceBlock() : saved_(traceEnabled) {
    traceOn();
}

forcedTraceBlock::~forcedTraceBlock() {
    // With TRACE_OFF_AT_WORK negative the flag is not restored, and the trace stays on after the
    // block.
    if (settings.TRACE_OFF_AT_WORK >= 0) {
        traceEnabled = saved_;
    }
}

// The 68 "-" that frame a heading.
static const char* const headingLine = "--------------------------------------------------------------------";

// Formats the heading itself, measuring first, and passes it on through "%s": percent signs in the
// finished text are not read again, and a leading "*** " does not force it. The text must bring
// its own line break, or the closing rule follows on the same line.
void traceStepHeading(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string heading(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(heading.data(), heading.size() + 1, format, args);
    }
    va_end(args);
    traceMessage("\n");
    traceMessage("%s\n", headingLine);
    traceMessage("%s", heading.c_str());
    traceMessage("%s\n", headingLine);
    traceMessage("\n");
}

std::string getTimeString() {
    // Copies the text, since the view shows a static buffer that a later call rewrites.
    return std::string(timeText());
}

std::string getTracePath(const std::string& fileName) {
    // Only joins the names with backslashes; no folder is created here.
    return std::string(traceFolder) + "\\" + traceSubFolder + "\\" + fileName;
}

// The descriptor is given up before the file closes, so that a crash in between never
// writes into whatever file gets the number next.
void dropActionTraceFile() {
    actionTraceFileDescriptor = -1;
    if (actionTraceFile != nullptr) {
        std::fclose(actionTraceFile);
        actionTraceFile = nullptr;
    }
}

// Closes both files and returns the globals to their starting values, which must stay equal to the
// initializers at the top. As in dropActionTraceFile, the descriptor goes first.
void resetTraceState() {
    dropActionTraceFile();
    traceFileDescriptor = -1;
    if (traceFile != nullptr) {
        std::fclose(traceFile);
    }
    traceFile = nullptr;
    traceEnabled = 1;
    traceIndentWidth = 2;
    traceIndentStep = 2;
}

// ---- Call-result reporter ------------------------------------------------------

namespace {

struct errorName {
    ProError code;
    const char* name;
};

// Searched from the top by proErrorName. PRO_TK_NO_ERROR has no entry, so it too would be reported
// as an unknown number.
const errorName errorNames[] = {
    {PRO_TK_GENERAL_ERROR, "PRO_TK_GENERAL_ERROR"},
    {PRO_TK_BAD_INPUTS, "PRO_TK_BAD_INPUTS"},
    {PRO_TK_USER_ABORT, "PRO_TK_USER_ABORT"},
    {PRO_TK_E_NOT_FOUND, "PRO_TK_E_NOT_FOUND"},
    {PRO_TK_E_FOUND, "PRO_TK_E_FOUND"},
    {PRO_TK_LINE_TOO_LONG, "PRO_TK_LINE_TOO_LONG"},
    {PRO_TK_CONTINUE, "PRO_TK_CONTINUE"},
    {PRO_TK_BAD_CONTEXT, "PRO_TK_BAD_CONTEXT"},
    {PRO_TK_NOT_IMPLEMENTED, "PRO_TK_NOT_IMPLEMENTED"},
    {PRO_TK_OUT_OF_MEMORY, "PRO_TK_OUT_OF_MEMORY"},
    {PRO_TK_COMM_ERROR, "PRO_TK_COMM_ERROR"},
    {PRO_TK_NO_CHANGE, "PRO_TK_NO_CHANGE"},
    {PRO_TK_SUPP_PARENTS, "PRO_TK_SUPP_PARENTS"},
    {PRO_TK_PICK_ABOVE, "PRO_TK_PICK_ABOVE"},
    {PRO_TK_INVALID_DIR, "PRO_TK_INVALID_DIR"},
    {PRO_TK_INVALID_FILE, "PRO_TK_INVALID_FILE"},
    {PRO_TK_CANT_WRITE, "PRO_TK_CANT_WRITE"},
    {PRO_TK_INVALID_TYPE, "PRO_TK_INVALID_TYPE"},
    {PRO_TK_INVALID_PTR, "PRO_TK_INVALID_PTR"},
    {PRO_TK_UNAV_SEC, "PRO_TK_UNAV_SEC"},
    {PRO_TK_INVALID_MATRIX, "PRO_TK_INVALID_MATRIX"},
    {PRO_TK_INVALID_NAME, "PRO_TK_INVALID_NAME"},
    {PRO_TK_NOT_EXIST, "PRO_TK_NOT_EXIST"},
    {PRO_TK_CANT_OPEN, "PRO_TK_CANT_OPEN"},
    {PRO_TK_ABORT, "PRO_TK_ABORT"},
    {PRO_TK_NOT_VALID, "PRO_TK_NOT_VALID"},
    {PRO_TK_INVALID_ITEM, "PRO_TK_INVALID_ITEM"},
    {PRO_TK_MSG_NOT_FOUND, "PRO_TK_MSG_NOT_FOUND"},
    {PRO_TK_MSG_NO_TRANS, "PRO_TK_MSG_NO_TRANS"},
    {PRO_TK_MSG_FMT_ERROR, "PRO_TK_MSG_FMT_ERROR"},
    {PRO_TK_MSG_USER_QUIT, "PRO_TK_MSG_USER_QUIT"},
    {PRO_TK_MSG_TOO_LONG, "PRO_TK_MSG_TOO_LONG"},
    {PRO_TK_CANT_ACCESS, "PRO_TK_CANT_ACCESS"},
    {PRO_TK_OBSOLETE_FUNC, "PRO_TK_OBSOLETE_FUNC"},
    {PRO_TK_NO_COORD_SYSTEM, "PRO_TK_NO_COORD_SYSTEM"},
    {PRO_TK_E_AMBIGUOUS, "PRO_TK_E_AMBIGUOUS"},
    {PRO_TK_E_DEADLOCK, "PRO_TK_E_DEADLOCK"},
    {PRO_TK_E_BUSY, "PRO_TK_E_BUSY"},
    {PRO_TK_E_IN_USE, "PRO_TK_E_IN_USE"},
    {PRO_TK_NO_LICENSE, "PRO_TK_NO_LICENSE"},
    {PRO_TK_BSPL_UNSUITABLE_DEGREE, "PRO_TK_BSPL_UNSUITABLE_DEGREE"},
    {PRO_TK_BSPL_NON_STD_END_KNOTS, "PRO_TK_BSPL_NON_STD_END_KNOTS"},
    {PRO_TK_BSPL_MULTI_INNER_KNOTS, "PRO_TK_BSPL_MULTI_INNER_KNOTS"},
    {PRO_TK_BAD_SRF_CRV, "PRO_TK_BAD_SRF_CRV"},
    {PRO_TK_EMPTY, "PRO_TK_EMPTY"},
    {PRO_TK_BAD_DIM_ATTACH, "PRO_TK_BAD_DIM_ATTACH"},
    {PRO_TK_NOT_DISPLAYED, "PRO_TK_NOT_DISPLAYED"},
    {PRO_TK_CANT_MODIFY, "PRO_TK_CANT_MODIFY"},
    {PRO_TK_CHECKOUT_CONFLICT, "PRO_TK_CHECKOUT_CONFLICT"},
    {PRO_TK_CRE_VIEW_BAD_SHEET, "PRO_TK_CRE_VIEW_BAD_SHEET"},
    {PRO_TK_CRE_VIEW_BAD_MODEL, "PRO_TK_CRE_VIEW_BAD_MODEL"},
    {PRO_TK_CRE_VIEW_BAD_PARENT, "PRO_TK_CRE_VIEW_BAD_PARENT"},
    {PRO_TK_CRE_VIEW_BAD_TYPE, "PRO_TK_CRE_VIEW_BAD_TYPE"},
    {PRO_TK_CRE_VIEW_BAD_EXPLODE, "PRO_TK_CRE_VIEW_BAD_EXPLODE"},
    {PRO_TK_UNATTACHED_FEATS, "PRO_TK_UNATTACHED_FEATS"},
    {PRO_TK_REGEN_AGAIN, "PRO_TK_REGEN_AGAIN"},
    {PRO_TK_DWGCREATE_ERRORS, "PRO_TK_DWGCREATE_ERRORS"},
    {PRO_TK_UNSUPPORTED, "PRO_TK_UNSUPPORTED"},
    {PRO_TK_APP_NO_LICENSE, "PRO_TK_APP_NO_LICENSE"},
    {PRO_TK_APP_XS_CALLBACKS, "PRO_TK_APP_XS_CALLBACKS"},
    {PRO_TK_APP_STARTUP_FAIL, "PRO_TK_APP_STARTUP_FAIL"},
    {PRO_TK_APP_INIT_FAIL, "PRO_TK_APP_INIT_FAIL"},
    {PRO_TK_APP_VERSION_MISMATCH, "PRO_TK_APP_VERSION_MISMATCH"},
    {PRO_TK_APP_COMM_FAILURE, "PRO_TK_APP_COMM_FAILURE"},
    {PRO_TK_APP_NEW_VERSION, "PRO_TK_APP_NEW_VERSION"},
    {PRO_TK_APP_UNLOCK, "PRO_TK_APP_UNLOCK"},
};

}  // namespace

// Null names become empty text. Caller "walk", label "ProMdlSave" and PRO_TK_BAD_INPUTS give
// "walk() -> ProMdlSave() : -2 = PRO_TK_BAD_INPUTS".
std::string hostFailureText(const char* caller, const char* label, ProError result) {
    return std::string(caller != nullptr ? caller : "") + "() -> " + (label != nullptr ? label : "") +
           "() : " + std::to_string(result) + " = " + proErrorName(result);
}

void noteHostFailure(const char* caller, const char* label, ProError result) {
    noteHostFailure(hostFailureText(caller, label, result));
}

const char* proErrorName(ProError result) {
    for (const errorName& entry : errorNames) {
        if (entry.code == result) {
            return entry.name;
        }
    }
    return "unknown error number";
}

// Does nothing on success, so callers can pass each result straight in without testing it.
void printProError(const char* caller, const char* label, ProError result) {
    if (result == PRO_TK_NO_ERROR) {
        return;
    }
    if (result == PRO_TK_CANT_OPEN || result == PRO_TK_INVALID_ITEM) {
        // Comes before any other work because perror reads errno, which later library calls may
        // change. Its output goes to stderr, not to the trace files.
        std::perror("system");
    }
    std::string text = hostFailureText(caller, label, result);
    noteHostFailure(text);
    std::string line = "*** " + text + "\n";
    // Through "%s": the reporter's lines are never forced out while the trace is off.
    traceMessage("%s", line.c_str());
}
