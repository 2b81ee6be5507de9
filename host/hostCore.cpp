// The stand-in's host core: journal, failure injection, scripted answers, the
// application entry and the load of the add-in (the session of models is modelSession.cpp).
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "platform.h"
#include "standin.h"
#include "toolkit/ProToolkit.h"
#include "toolkit/ProUI.h"

namespace {

// Holds the state of a simulated host in one process-wide session that callers can script, inspect
// and reset. A ToolkitCall logs a call and asks failHere whether a rule makes it fail; answer
// writes the result back and the destructor closes the nesting level. Messages wait in a pending
// list until journalSettle turns them into entries, so readers of the journal settle first. The
// one add-in lives in a record of its own: a start fills it, and unloading runs its terminate
// function, then the drop hooks, then closes the module. resetSession leaves that record alone.
struct FailureRule {
    ProError code = PRO_TK_GENERAL_ERROR;
    // A positive count drops with each failure and the rule is erased when it reaches 0;
    // injectFailure folds every negative value into -1.
    int times = 1;  // -1: every further call
    // Calls still let through before the first failure, counted down one per call.
    int skip = 0;
};

// A message shown since the journal was last read, as its display had it: the key and
// text are the message table's own, the values sit in the session's list of shown values.
struct ShownMessage {
    // Borrowed, not copied: key and text must stay alive and unchanged until journalSettle or a
    // clear drops this record.
    const std::string* key;
    const std::string* text;
    // An index, not an iterator, because shownValues may reallocate as it grows. After messages
    // with 2 and 0 values, the third one starts at 2.
    size_t firstValue;
    size_t values;
};

struct Session {
    std::vector<standin::JournalEntry> journal;
    // A walk shows thousands of progress messages: they become journal entries when
    // someone reads the journal, or adds another kind of entry after them.
    std::vector<ShownMessage> shown;
    std::vector<std::string> shownValues;
    standin::CallLog callLog;
    size_t callsDropped = 0;  // from the front of callLog, since the reset
    bool logging = true;      // calls go into the call log
    int depth = 0;            // toolkit calls running
    unsigned resets = 0;      // a call that outlives a reset finds no log entry of its own
    std::function<void(const standin::JournalEntry&)> listener;
    bool keepJournal = true;  // with a listener: the journal keeps its entries too
    // Looked up by the caller's name as it stands: a call costs no copy of it.
    std::map<std::string, FailureRule, std::less<>> failures;
    std::map<std::string, int, std::less<>> calls;
    // The counts of the functions called last, found by the address of their names:
    // the names calls are made under stay for the process, so most calls compare no text.
    struct RecentCount {
        const char* function = nullptr;
        int* count = nullptr;
    };
    static constexpr size_t recentSize = 64;
    std::array<RecentCount, recentSize> recentCounts;
    std::deque<standin::Answer> answers;
    standin::AppConfig config;
    standin::SettingOverrides overrides;
    int events = 0;
    // Backing store of the date code pointer handed out; host-owned, the caller
    // never frees it.
    std::string dateCodeText;
};

Session& session() {
    static Session state;
    return state;
}

// Apart from Session, so resetting the session does not forget a loaded add-in.
struct Addin {
    bool loaded = false;
    // May be null for an add-in started directly; unloadAddin then skips the call.
    ProUserTerminateFn terminate = nullptr;
    void* module = nullptr;  // dlopen handle when it came from a module file
    // The build text handed to user_initialize stays valid while the add-in is
    // loaded; the add-in copies it anyway.
    std::vector<char> build;
};

Addin& addin() {
    static Addin state;
    return state;
}

// Names live as long as the process: the definitions' string literals.
std::set<std::string, std::less<>>& registry() {
    // Created on first use, so a registration made while other static objects are being
    // initialised finds the set ready.
    static std::set<std::string, std::less<>> names;
    return names;
}

struct ErrorName {
    ProError code;
    const char* name;
};

const ErrorName errorNames[] = {
    {PRO_TK_NO_ERROR, "PRO_TK_NO_ERROR"},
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

std::vector<std::function<void()>>& resetHooks() {
    // Hooks run in the order they were added and are never removed; one added twice runs twice.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<std::function<void()>>& dropHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// Used by a failed start as well as by an unload, in both cases while the module is still open.
void runDropHooks() {
    for (const auto& hook : dropHooks()) {
        hook();
    }
}

void closeModule() {
    // An add-in started from function pointers has no handle, so there is nothing to close.
    // Clearing the handle also makes a second call harmless.
    if (addin().module != nullptr) {
        dlclose(addin().module);
        addin().module = nullptr;
    }
}

// Content lines of an info or edit window, each indented by four blanks.
void appendIndented(std::string* out, const std::string& content) {
    std::istringstream in(content);
    std::string line;
    // A closing newline adds no extra line and empty content adds none at all, but a blank line in
    // the middle becomes four blanks.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        *out += "    " + line + "\n";
    }
}

}  // namespace

namespace standin {

// ---- Journal ---------------------------------------------------------------------

namespace {

JournalEntry messageEntry(const std::string& key, const std::string& text, std::vector<std::string> values) {
    JournalEntry entry;
    entry.kind = "message";
    entry.title = key;
    // The text must be filled in before the next line moves the values away.
    entry.text = fillMessage(text, values);
    entry.items = std::move(values);
    return entry;
}

}  // namespace

void journalSettle() {
    // Turns the waiting messages into journal entries in the order they were shown. The listener
    // is not called for them: they were shown while none was set.
    Session& state = session();
    for (const ShownMessage& message : state.shown) {
        // A message with firstValue 2 and values 3 takes the strings at 2, 3 and 4.
        auto first = state.shownValues.begin() + static_cast<std::ptrdiff_t>(message.firstValue);
        std::vector<std::string> values(first, first + static_cast<std::ptrdiff_t>(message.values));
        state.journal.push_back(messageEntry(*message.key, *message.text, std::move(values)));
    }
    state.shown.clear();
    state.shownValues.clear();
}

void journalAdd(JournalEntry entry) {
    journalSettle();
    Session& state = session();
    if (state.listener && !state.keepJournal) {
        state.listener(entry);
        return;
    }
    state.journal.push_back(std::move(entry));
    if (state.listener) {
        state.listener(state.journal.back());
    }
}

void journalAddMessage(const std::string& key, const std::string& text, std::vector<std::string> values) {
    Session& state = session();
    // A listener expects the entry now, so the message is built at once; journalAdd also settles
    // whatever waited from before the listener was set.
    if (state.listener) {
        journalAdd(messageEntry(key, text, std::move(values)));
        return;
    }
    // The start index is taken before the values are appended: with 3 strings already stored, a
    // message with 2 values records start 3 and count 2.
    state.shown.push_back(ShownMessage{&key, &text, state.shownValues.size(), values.size()});
    for (std::string& value : values) {
        state.shownValues.push_back(std::move(value));
    }
}

void journalNote(const std::string& text) {
    JournalEntry entry;
    entry.kind = "note";
    entry.text = text;
    journalAdd(std::move(entry));
}

const std::vector<JournalEntry>& journal() {
    // Settling happens only here, so a reference kept by the caller does not show later messages
    // until something settles again.
    journalSettle();
    return session().journal;
}

void journalClear() {
    // Waiting messages are dropped too; otherwise those shown before the clear would turn up at
    // the next read.
    session().journal.clear();
    session().shown.clear();
    session().shownValues.clear();
}

std::vector<JournalEntry> journalOf(const std::string& kind) {
    journalSettle();
    // The result holds copies, so it survives a later clear or reset.
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : session().journal) {
        if (entry.kind == kind) {
            found.push_back(entry);
        }
    }
    return found;
}

void setJournalListener(std::function<void(const JournalEntry&)> listener, bool keep) {
    session().listener = std::move(listener);
    session().keepJournal = keep;
}

std::string describe(const JournalEntry& entry) {
    std::string out;
    if (entry.kind == "message") {
        out = "[message] " + entry.text + " (key \"" + entry.title + "\"";
        // Items "a" and "b" give: , values "a", "b" after the key; with no items the key is
        // followed by the closing bracket.
        for (size_t i = 0; i < entry.items.size(); ++i) {
            out += (i == 0 ? ", values \"" : ", \"") + entry.items[i] + "\"";
        }
        out += ")\n";
    } else if (entry.kind == "dialog") {
        // A type other than error or info is shown as its number.
        std::string type = entry.type == PRO_UI_MESSAGE_ERROR  ? "error"
                           : entry.type == PRO_UI_MESSAGE_INFO ? "note"
                                                               : std::to_string(entry.type);
        std::string buttons;
        for (int button : entry.buttons) {
            buttons += (buttons.empty() ? "" : " ") + std::to_string(button);
        }
        out = "[dialog " + type + ", buttons " + (buttons.empty() ? "none" : buttons) + ", default " +
              std::to_string(entry.defaultButton) + "] " + entry.title + ": " + entry.text + "\n";
    } else if (entry.kind == "info" || entry.kind == "edit") {
        std::string shape;
        // Size and location are optional, and each adds its part to the heading only when it was
        // given.
        if (entry.size) {
            shape +=
                ", " + std::to_string(entry.size->rows) + " rows x " + std::to_string(entry.size->columns) + " columns";
        }
        if (entry.location) {
            shape += ", at " + argumentOf(entry.location->x) + " " + argumentOf(entry.location->y);
        }
        out = "[" + entry.kind + shape + "] " + entry.path + "\n";
        appendIndented(&out, entry.content);
    } else if (entry.kind == "select") {
        std::string offered;
        for (size_t i = 0; i < entry.items.size(); ++i) {
            offered += (i == 0 ? "" : " | ") + entry.items[i];
        }
        // The type field carries the pick limit here: 1 gives "pick 1", 3 gives "pick up to 3",
        // and 0 or less gives "pick any number".
        std::string count = entry.type == 1  ? "pick 1"
                            : entry.type > 1 ? "pick up to " + std::to_string(entry.type)
                                             : "pick any number";
        out = "[select, " + count + "] " + entry.title + ": " + offered + " -> " + entry.text + "\n";
    } else if (entry.kind == "file" || entry.kind == "folder") {
        std::string shown;
        // Items *.prt and *.asm with the path /work give "filter *.prt,*.asm, in /work"; with
        // neither, the heading is just the kind and "dialog".
        for (size_t i = 0; i < entry.items.size(); ++i) {
            shown += (i == 0 ? "filter " : ",") + entry.items[i];
        }
        if (!entry.path.empty()) {
            shown += (shown.empty() ? "" : ", ") + std::string("in ") + entry.path;
        }
        out = "[" + entry.kind + " dialog" + (shown.empty() ? "" : ", " + shown) + "] " + entry.title + " -> " +
              entry.text + "\n";
    } else {
        out = "[" + entry.kind + "] " + entry.text + "\n";
    }
    return out;
}

// ---- Host codes and toolkit functions --------------------------------------------------

const char* errorName(ProError code) {
    // A code that is not in the table gives null, so callers need a fallback, as codeText has.
    for (const ErrorName& known : errorNames) {
        if (known.code == code) {
            return known.name;
        }
    }
    return nullptr;
}

std::string codeText(ProError code) {
    const char* name = errorName(code);
    // PRO_TK_NO_ERROR reads "PRO_TK_NO_ERROR (0)"; an unknown code is just its number.
    return name == nullptr ? std::to_string(code) : std::string(name) + " (" + std::to_string(code) + ")";
}

bool registerToolkitFunction(const char* name) {
    // Registering a name again changes nothing. The constant result lets the call serve as the
    // initialiser of a variable.
    registry().emplace(name);
    return true;
}

bool isToolkitFunction(const std::string& name) {
    return registry().count(name) != 0;
}

std::vector<std::string> toolkitFunctions() {
    // The set keeps the names sorted and free of duplicates, so the list does not depend on the
    // order of registration.
    return std::vector<std::string>(registry().begin(), registry().end());
}

// ---- Failure injection -------------------------------------------------------------

void injectFailure(const std::string& function, ProError code, int times, int skip) {
    // Zero times withdraws the function's rule instead of storing one that could never fail.
    if (times == 0) {
        session().failures.erase(function);
        return;
    }
    FailureRule rule;
    rule.code = code;
    rule.times = times < 0 ? -1 : times;
    rule.skip = skip < 0 ? 0 : skip;
    // Replaces an earlier rule whole, with whatever was left of its counts. With skip 2 and times
    // 1, calls one and two pass, the third fails and the fourth passes again.
    session().failures[function] = rule;
}

void clearFailures() {
    session().failures.clear();
}

bool failHere(const char* function, ProError* code) {
    // A null name is counted under the empty name, since a string_view must not be built from a
    // null pointer.
    std::string_view name = function == nullptr ? "" : function;
    Session& state = session();
    // The address picks one of 64 slots: 0x1048 shifted right by 3 is 521, and 521 % 64 is 9.
    // Names that share a slot only push each other out, which costs a lookup by text and loses no
    // count.
    Session::RecentCount& recent =
        state.recentCounts[(reinterpret_cast<uintptr_t>(function) >> 3) % Session::recentSize];
    // An unused slot holds a null function, which would match a null name, so the count pointer is
    // checked as well.
    if (recent.function != function || recent.count == nullptr) {
        auto counted = state.calls.find(name);
        if (counted == state.calls.end()) {
            counted = state.calls.emplace(std::string(name), 0).first;
        }
        recent = Session::RecentCount{function, &counted->second};
    }
    // Counted before any rule is looked at, so calls that are made to fail are part of callCount
    // too.
    ++*recent.count;
    if (state.failures.empty()) {
        return false;
    }
    auto found = state.failures.find(name);
    if (found == session().failures.end()) {
        return false;
    }
    FailureRule& rule = found->second;
    // A skipped call uses up one skip and leaves times as it was.
    if (rule.skip > 0) {
        --rule.skip;
        return false;
    }
    if (code != nullptr) {
        *code = rule.code;
    }
    // The last failure removes the rule. A times of -1 fails the first test, so such a rule stays
    // until it is withdrawn, replaced or cleared.
    if (rule.times > 0 && --rule.times == 0) {
        session().failures.erase(found);
    }
    return true;
}

int callCount(const std::string& function) {
    // Looks the name up without inserting it, so asking about a function never called leaves the
    // map unchanged.
    auto found = session().calls.find(function);
    return found == session().calls.end() ? 0 : found->second;
}

// ---- Call log ------------------------------------------------------------------------

const CallLog& callLog() {
    return session().callLog;
}

size_t callsDropped() {
    return session().callsDropped;
}

namespace {

// The record of a call that began as number `entry` (from 0); null once it was dropped.
CallRecord* loggedCall(size_t entry) {
    Session& state = session();
    return entry < state.callsDropped ? nullptr : &state.callLog[entry - state.callsDropped];
}

}  // namespace

std::string describeCall(const CallRecord& call) {
    // Two blanks for each level: a call made inside another, at depth 1, is indented by two.
    std::string line(static_cast<size_t>(call.depth) * 2, ' ');
    if (call.event) {
        line += "event ";
    }
    line += std::string(call.function) + "(" + call.arguments + ") -> ";
    // A call still running, or one that ended without passing through answer, has no result to
    // show.
    line += call.finished ? codeText(call.result) : std::string("(no result)");
    if (call.injected) {
        line += " [injected]";
    }
    return line;
}

void setCallLogging(bool on) {
    // Each call notes this setting when it begins, so a change does not affect calls already
    // running.
    session().logging = on;
}

bool callLogging() {
    return session().logging;
}

ToolkitCall::ToolkitCall(const char* function, std::string arguments) {
    begin(function, std::move(arguments), false);
    // Decided once at the start and kept, because asking failHere again would count the call twice
    // and use up the rule.
    injected_ = failHere(function, &code_);
}

ToolkitCall::ToolkitCall(Event, const char* event, std::string arguments) {
    // Events do not go through failHere, so they are neither counted nor made to fail.
    begin(event, std::move(arguments), true);
}

void ToolkitCall::begin(const char* function, std::string arguments, bool event) {
    Session& state = session();
    resets_ = state.resets;
    logged_ = state.logging;
    if (logged_) {
        CallRecord record;
        record.function = function;
        record.event = event;
        record.arguments = std::move(arguments);
        record.depth = state.depth;
        if (state.callLog.size() >= callLogLimit) {
            state.callLog.pop_front();
            ++state.callsDropped;
        }
        entry_ = state.callsDropped + state.callLog.size();
        state.callLog.push_back(std::move(record));
    }
    ++state.depth;
}

ToolkitCall::~ToolkitCall() {
    --session().depth;
}

bool ToolkitCall::injected(ProError* code) const {
    if (injected_ && code != nullptr) {
        *code = code_;
    }
    return injected_;
}

void ToolkitCall::addArgument(const std::string& text) {
    CallRecord* record = logged_ && resets_ == session().resets ? loggedCall(entry_) : nullptr;
    if (record != nullptr) {
        record->arguments += (record->arguments.empty() ? "" : ", ") + text;
    }
}

ProError ToolkitCall::answer(ProError result) {
    // A reset from inside a call (a test's handler) leaves no entry to complete.
    CallRecord* record = logged_ && resets_ == session().resets ? loggedCall(entry_) : nullptr;
    if (record != nullptr) {
        record->result = result;
        record->injected = injected_;
        record->finished = true;
    }
    return result;
}

std::string argumentOf(const char* text) {
    // Const text is input and is quoted; the overloads for writable buffers show only "&", as
    // their content is not yet an answer.
    return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}

std::string argumentOf(const wchar_t* text) {
    return text == nullptr ? "null" : "\"" + narrowText(text) + "\"";
}

std::string argumentOf(char* buffer) {
    return buffer == nullptr ? "null" : "&";
}

std::string argumentOf(wchar_t* buffer) {
    return buffer == nullptr ? "null" : "&";
}

std::string argumentOf(ProMdl model) {
    return model == nullptr ? "null" : "model " + std::to_string(reinterpret_cast<uintptr_t>(model));
}

std::string argumentOf(const void* pointer) {
    if (pointer == nullptr) {
        return "null";
    }
    // A negative size means the pointer is not a host array; an empty array still reads "array of
    // 0".
    int size = hostArraySize(const_cast<void*>(pointer));
    return size < 0 ? "&" : "array of " + std::to_string(size);
}

// ---- Scripted answers -------------------------------------------------------------

void queueAnswer(Answer answer) {
    session().answers.push_back(std::move(answer));
}

bool nextAnswer(Answer* answer) {
    // Answers are used up in the order they were queued. False leaves *answer untouched, and a
    // null answer discards the one at the front.
    if (session().answers.empty()) {
        return false;
    }
    if (answer != nullptr) {
        *answer = std::move(session().answers.front());
    }
    session().answers.pop_front();
    return true;
}

void clearAnswers() {
    session().answers.clear();
}

size_t pendingAnswers() {
    return session().answers.size();
}

// ---- Application and its load ---------------------------------------------------------

void setAppConfig(const AppConfig& config) {
    session().config = config;
}

const AppConfig& appConfig() {
    return session().config;
}

void setSettingOverrides(const SettingOverrides& overrides) {
    session().overrides = overrides;
}

const SettingOverrides& settingOverrides() {
    return session().overrides;
}

void onSessionReset(std::function<void()> hook) {
    resetHooks().push_back(std::move(hook));
}

void onAddinDropped(std::function<void()> hook) {
    dropHooks().push_back(std::move(hook));
}

int startAddin(ProUserInitializeFn initialize, ProUserTerminateFn terminate) {
    if (addin().loaded) {
        journalNote("an add-in is already loaded; unload it first");
        return -1;
    }
    if (initialize == nullptr) {
        journalNote("the add-in has no user_initialize");
        return -1;
    }
    const AppConfig& config = session().config;
    // The version text is the host's own and gone after the call, so an add-in that
    // keeps the pointer instead of a copy reads freed memory.
    char* version = strdup(config.version.c_str());
    if (version == nullptr) {
        return -1;
    }
    Addin& state = addin();
    state.build.clear();
    // No build passes a null pointer to the add-in, while an empty build text passes a pointer to
    // "": the closing zero keeps the vector from being empty.
    if (config.build) {
        state.build.assign(config.build->begin(), config.build->end());
        state.build.push_back('\0');
    }
    char program[] = "vkhost";
    char* argv[] = {program, nullptr};
    wchar_t errorBuffer[80] = {};
    int result = -1;
    // An exception is turned into a failed start, so the version text is still released and the
    // hooks still run.
    try {
        result = initialize(1, argv, version, state.build.empty() ? nullptr : state.build.data(), errorBuffer);
    } catch (...) {
        journalNote("user_initialize let an exception escape");
        result = -1;
    }
    // Overwritten before it is freed, so a pointer kept by the add-in is more likely to show
    // garbage than the old text.
    std::memset(version, 0xA5, config.version.size());
    std::free(version);
    // A refused start never reaches user_terminate, so what the add-in set up before refusing is
    // left to the drop hooks.
    if (result != 0) {
        state.build.clear();
        runDropHooks();
        return result;
    }
    // Set only after success, so addinLoaded answers false while user_initialize runs.
    state.loaded = true;
    state.terminate = terminate;
    return 0;
}

int loadAddinModule(const std::string& hostPath, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return -1;
    };
    if (addin().loaded) {
        return fail("an add-in is already loaded");
    }
    platform::Mapped mapped = platform::mapPath(hostPath);
    if (!mapped.ok) {
        return fail(hostPath + ": " + mapped.error);
    }
    if (platform::kind(hostPath) != platform::Kind::File) {
        return fail(hostPath + ": no such file");
    }
    // RTLD_NOW makes an unresolved function fail here with a message instead of at its first call;
    // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
    void* module = dlopen(mapped.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        return fail(hostPath + ": " + (why != nullptr ? why : "cannot be loaded"));
    }
    auto initialize = reinterpret_cast<ProUserInitializeFn>(dlsym(module, "user_initialize"));
    auto terminate = reinterpret_cast<ProUserTerminateFn>(dlsym(module, "user_terminate"));
    // Both entry points are required before any of them is called, so a module that could not be
    // ended is never started.
    if (initialize == nullptr || terminate == nullptr) {
        dlclose(module);
        return fail(hostPath + ": the module lacks user_initialize or user_terminate");
    }
    // Known before the start, so that the add-in's start-up can already look its own
    // symbols up.
    addin().module = module;
    int result = startAddin(initialize, terminate);
    if (result != 0) {
        // The handle was stored before the start, so it has to be closed and cleared again for
        // addinSymbol to answer null.
        closeModule();
        return fail(hostPath + ": user_initialize answered " + std::to_string(result));
    }
    return 0;
}

std::string addinModuleKind(const std::string& hostPath) {
    platform::Mapped mapped = platform::mapPath(hostPath);
    if (!mapped.ok || platform::kind(hostPath) != platform::Kind::File) {
        return std::string();
    }
    void* module = dlopen(mapped.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return std::string();
    }
    // The symbol's address is taken as the text itself, so a module must export a zero-terminated
    // character array, not a pointer to one.
    const char* kind = static_cast<const char*>(dlsym(module, "vk_module_kind"));
    // Copied before dlclose, which may unmap the memory the text lies in.
    std::string result = kind != nullptr ? kind : "";
    dlclose(module);
    return result;
}

void* addinSymbol(const char* name) {
    if (addin().module == nullptr || name == nullptr) {
        return nullptr;
    }
    return dlsym(addin().module, name);
}

void unloadAddin() {
    Addin& state = addin();
    if (!state.loaded) {
        return;
    }
    ProUserTerminateFn terminate = state.terminate;
    // Cleared before user_terminate runs, so an unload requested from inside it returns at once.
    state.loaded = false;
    state.terminate = nullptr;
    if (terminate != nullptr) {
        try {
            terminate();
        } catch (...) {
            journalNote("user_terminate let an exception escape");
        }
    }
    // The hooks, and the build text's release, come after user_terminate, which may still use what
    // they drop. The module closes last, because its code must stay mapped until then.
    runDropHooks();
    state.build.clear();
    closeModule();
}

bool addinLoaded() {
    return addin().loaded;
}

// ---- Whole session ---------------------------------------------------------------------

void resetSession() {
    Session& state = session();
    state.journal.clear();
    state.shown.clear();
    state.shownValues.clear();
    state.callLog.clear();
    state.callsDropped = 0;
    state.logging = true;
    ++state.resets;
    state.listener = nullptr;
    state.keepJournal = true;
    state.failures.clear();
    state.calls.clear();
    state.recentCounts = {};
    state.answers.clear();
    state.config = AppConfig();
    state.overrides.clear();
    state.events = 0;
    for (const auto& hook : resetHooks()) {
        hook();
    }
}

int eventProcessCount() {
    return session().events;
}

}  // namespace standin

extern "C" {

int VkStandinSettingOverrideGet(int index, const char** key, const char** value) {
    const auto& overrides = session().overrides;
    // A caller can count up from 0 until it gets -1: with two overrides, 0 and 1 succeed and 2
    // ends the loop.
    if (index < 0 || static_cast<size_t>(index) >= overrides.size() || key == nullptr || value == nullptr) {
        return -1;
    }
    *key = overrides[index].first.c_str();
    // An override without a value still answers 0 but hands out a null value. Both pointers go
    // stale when the overrides are replaced or reset.
    const std::optional<std::string>& wanted = overrides[index].second;
    *value = wanted ? wanted->c_str() : nullptr;
    return 0;
}

int VkStandinNote(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    standin::journalNote(text);
    return 0;
}

VK_TOOLKIT_FUNCTION(ProToolkitApplExecPathGet, (path), wchar_t* path) {
    if (path == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The caller's buffer must have room for PRO_PATH_SIZE wide characters.
    return standin::copyToWide(path, PRO_PATH_SIZE, session().config.execPath);
}

VK_TOOLKIT_FUNCTION(ProToolkitApplTextPathGet, (path), wchar_t* path) {
    if (path == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return standin::copyToWide(path, PRO_PATH_SIZE, session().config.textPath);
}

VK_TOOLKIT_FUNCTION(ProEngineerDisplaydatecodeGet, (date_code), char** date_code) {
    if (date_code == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    const auto& wanted = session().config.dateCode;
    // Without a configured date code the call still answers no error and leaves the caller's
    // pointer as it was.
    if (wanted) {
        session().dateCodeText = *wanted;
        *date_code = session().dateCodeText.data();
    }
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProEventProcess, (), void) {
    ++session().events;
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
