// The stand-in host's own face, for vkhost and the tests: the application it loads,
// the journal of everything a user would see, the registry and call log of its toolkit
// functions, failure injection and the scripted answers of the user. The add-in never
// includes this header.
//
// Where each part is built: the journal, host codes, the registry, failure injection,
// the call log, the scripted answers, the application's load and the session's reset
// in hostCore.cpp; the menu bar and its commands in menuBar.cpp; the host arrays and
// wide texts (liveArrays, narrowText, copyToWide, hostArray*) in arrays.cpp; host files
// and message files (readHostFile, findTextFile, parseMessageText, fillMessage) in
// messages.cpp; configuration values and file filters (configValues, filterPatterns,
// matchesFilter) in files.cpp. The toolkit functions themselves are spread over the
// mdl*.cpp, ui*.cpp and other sources by family, each defined with VK_TOOLKIT_FUNCTION.
#ifndef VK_STANDIN_H
#define VK_STANDIN_H

#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/ProMdl.h"
#include "toolkit/ProToolkit.h"
#include "toolkit/ProUI.h"
#include "toolkit/VkStandin.h"

namespace standin {

// ---- Journal ---------------------------------------------------------------------
// kind        fields used
// "message"   title = key, text = the display text with its values filled in,
//             items = the values
// "dialog"    type (0 error, 2 note), title, text, buttons, defaultButton
// "info"      path, content (the file's text when it was shown; empty when missing),
//             size and location (when the caller gave them)
// "edit"      path, content
// "select"    title, items (offered entries), type (max count), text (picks joined by
//             "|" or "<cancel>")
// "menu"      title = name, path = the parent menu ("" for the bar), items = {label},
//             text = "<name> \"<label>\" in <parent>"
// "button"    as "menu", items = {label, help text}, type = the command id
// "file"      a file dialog: title, items (the filter's patterns, none without a
//             filter), path (the default folder as given, empty for none), text (the
//             file chosen, "<cancel>" or "<error N>")
// "folder"    a folder dialog: title, path (the default folder), text as for "file"
// "uidialog"  a run-time dialog as it was activated: title, text (the title, then per
//             table its column labels and one line per row with its cells)
// "note"      text: something the host itself reports (a refused model file, ...)
struct JournalEntry {
    std::string kind;
    int type = 0;
    std::string title;
    std::string text;
    std::string path;
    std::string content;
    std::vector<std::string> items;
    std::vector<int> buttons;  // "dialog": the buttons offered, in order
    int defaultButton = 0;     // "dialog": the default one, which the host presses
    std::optional<ProInfoWindowSize> size;
    std::optional<ProInfoWindowLocation> location;
};

void journalAdd(JournalEntry entry);
// A "message" entry of a key with its text and values, made when the journal is read
// (or at once for a listener): key and text must stay until journalSettle, which
// whoever lets them go calls first.
void journalAddMessage(const std::string& key, const std::string& text, std::vector<std::string> values);
// Makes the entries of the messages shown so far.
void journalSettle();
// A "note" entry.
void journalNote(const std::string& text);
const std::vector<JournalEntry>& journal();
void journalClear();
// Entries of one kind, in order.
std::vector<JournalEntry> journalOf(const std::string& kind);
// Called for every new entry (vkhost prints them as they come); resetSession removes it.
// Without `keep` the journal hands its entries to the listener only and keeps none: vkhost
// never reads them again, and a long session would grow the journal without end.
void setJournalListener(std::function<void(const JournalEntry&)> listener, bool keep = true);
// The entry as vkhost prints it, one or more lines ending with "\n".
std::string describe(const JournalEntry& entry);

// ---- Host codes ----------------------------------------------------------------------
// "PRO_TK_CANT_WRITE" for -17; null for a code the toolkit does not define.
const char* errorName(ProError code);
// "PRO_TK_CANT_WRITE (-17)", or the bare number for a code without a name.
std::string codeText(ProError code);

// ---- Toolkit functions --------------------------------------------------------------
// One registry of the toolkit functions the stand-in defines: VK_TOOLKIT_FUNCTION
// (below) enters each one at load time, so the registry cannot miss a definition.
bool registerToolkitFunction(const char* name);
bool isToolkitFunction(const std::string& name);
// Every registered name, sorted.
std::vector<std::string> toolkitFunctions();

// ---- Failure injection -------------------------------------------------------------
// The named host function answers code instead of doing its work: after `skip`
// calls that work normally, `times` calls fail (-1: every further call).
void injectFailure(const std::string& function, ProError code, int times = 1, int skip = 0);
void clearFailures();
// Counts the call; true and *code set when this call must fail. ToolkitCall runs it
// first in every toolkit function, before the arguments are looked at. function stays
// valid for the process (a literal): its count is found by its address.
bool failHere(const char* function, ProError* code);
int callCount(const std::string& function);

// ---- Call log ------------------------------------------------------------------------
// The recent calls of toolkit functions with their arguments and results, in the order
// the calls began, and every notification the host delivered to a handler, as an event
// record under the operation that raised it. A call made while another runs (from a
// handler called inside a retrieval) is one level deeper. The log keeps the last
// callLogLimit records and drops the older ones, so that a long session or a walk of a
// large product does not grow it without end; a call whose record was dropped while it
// ran leaves no result.
struct CallRecord {
    const char* function = "";  // a registered name, or the event's ("PRO_MDL_SAVE_POST"); valid for the process
    bool event = false;         // a notification delivered; result: the handler's answer
    std::string arguments;      // as argumentText shows them
    ProError result = 0;
    int depth = 0;
    bool injected = false;  // the result came from failure injection
    bool finished = false;  // false while the call runs, or when it ended by an exception
};
constexpr size_t callLogLimit = 100000;
using CallLog = std::deque<CallRecord>;
const CallLog& callLog();
// Records dropped from the front of the log since the session began: the first record
// kept is the record of number callsDropped() + 1.
size_t callsDropped();
// Whether calls go into the log (and count, and answer injected failures, either way).
// On in a fresh session; a long measured run turns it off, where the log would
// outgrow the work it records.
void setCallLogging(bool on);
bool callLogging();
// The log line of a call: "ProMdlSave(model 5) -> PRO_TK_CANT_WRITE (-17)", indented
// by two blanks per level, " [injected]" after an injected result; of an event:
// "event PRO_MDL_SAVE_POST(model 5) -> PRO_TK_NO_ERROR (0)".
std::string describeCall(const CallRecord& call);

// One running call of a toolkit function: counts it, finds an injected failure and
// holds its log entry until answer() records the result.
class ToolkitCall {
  public:
    ToolkitCall(const char* function, std::string arguments);
    // A notification delivered to a handler: logged, never counted or failed.
    struct Event {};
    ToolkitCall(Event, const char* event, std::string arguments);
    ~ToolkitCall();
    ToolkitCall(const ToolkitCall&) = delete;
    ToolkitCall& operator=(const ToolkitCall&) = delete;
    // True (and *code) when an injected failure answers this call.
    bool injected(ProError* code) const;
    // One more argument, for a function that learns its arguments as it goes.
    void addArgument(const std::string& text);
    // Records the result and returns it.
    ProError answer(ProError result);

  private:
    void begin(const char* function, std::string arguments, bool event);
    size_t entry_ = 0;  // the record's place among the session's records, from 0
    unsigned resets_ = 0;
    bool logged_ = false;
    bool injected_ = false;
    ProError code_ = 0;
};

// How a call's arguments show in the log. Texts the caller hands in are quoted, model
// handles show their serial, host arrays their size; an out buffer (char*, wchar_t*)
// is never read, and other pointers show as "&" or "null". A new argument type gets
// its own argumentOf overload.
std::string argumentOf(const char* text);
std::string argumentOf(const wchar_t* text);
std::string argumentOf(char* buffer);
std::string argumentOf(wchar_t* buffer);
std::string argumentOf(ProMdl model);
std::string argumentOf(const void* pointer);
template <typename T>
std::string argumentOf(T* pointer) {
    return argumentOf(static_cast<const void*>(pointer));
}
template <typename R, typename... A>
std::string argumentOf(R (*function)(A...)) {
    return function == nullptr ? "null" : "&";
}
template <typename T>
requires std::is_arithmetic_v<T> std::string argumentOf(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    } else {
        return std::to_string(value);
    }
}
template <typename... A>
std::string argumentText(const A&... arguments) {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + argumentOf(arguments)), ...);
    return text;
}

// ---- Scripted answers of the user -------------------------------------------------
// Menus, prompts and choosers take the next answer; an empty queue answers as a
// user who cancels. A file or folder dialog takes only a File or Folder answer, a pick
// menu none of them: an answer of the wrong kind is a fault of the script.
struct Answer {
    enum Kind { Pick, Cancel, Error, Text, File, Folder } kind = Cancel;
    std::vector<std::string> picks;  // Pick: entries by text, or "#N" for the N-th entry (from 1)
    ProError code = 0;               // Error: the code the host call answers
    std::string text;                // Text: what the user types; File, Folder: the host path chosen
};
void queueAnswer(Answer answer);
bool nextAnswer(Answer* answer);  // false when the queue is empty
void clearAnswers();
size_t pendingAnswers();

// ---- The application and its load -----------------------------------------------------
struct AppConfig {
    std::string execPath = "c:\\vostrakel\\vostrakel.dll";  // what ProToolkitApplExecPathGet reports
    std::string textPath = "c:\\vostrakel";                 // what ProToolkitApplTextPathGet reports
    std::string version = "Wildfire 5.0";
    std::optional<std::string> build = std::string("M280");
    std::optional<std::string> dateCode = std::string("2012280");
    std::string language = "usascii";
};
void setAppConfig(const AppConfig& config);
const AppConfig& appConfig();

// Settings the test build of the add-in applies right after it stored its defaults, as
// (key, value); a value of none makes a text setting absent.
using SettingOverrides = std::vector<std::pair<std::string, std::optional<std::string>>>;
void setSettingOverrides(const SettingOverrides& overrides);
const SettingOverrides& settingOverrides();

// Starts an add-in whose entries are linked in (tests). Result: what user_initialize
// answered; the add-in is kept only on 0.
int startAddin(ProUserInitializeFn initialize, ProUserTerminateFn terminate);
// Loads the add-in module at a path of the host's form, finds its entries and starts
// it. Result as startAddin; -1 and *error when the module cannot be loaded.
int loadAddinModule(const std::string& hostPath, std::string* error);
// Looks a symbol up in the loaded module (null when there is none).
void* addinSymbol(const char* name);
// The text an add-in module exports as "vk_module_kind" ("production", "test"),
// read without starting the module; empty when it has none or cannot be loaded.
std::string addinModuleKind(const std::string& hostPath);
// Calls user_terminate of a kept add-in and unloads the module.
void unloadAddin();
bool addinLoaded();

// ---- Menu bar and commands ---------------------------------------------------------------
// One entry of the menu bar, in the bar's order, depth first: the bar's own menus
// (the host's "Help" among them) at depth 0.
struct MenuItem {
    int depth = 0;
    std::string name;
    std::string label;
    std::string help;  // a button's help text
    bool button = false;
    std::string command;  // a button's command name
};
std::vector<MenuItem> menuTree();
// The answer of a button's availability rule now (ACCESS_AVAILABLE or
// ACCESS_UNAVAILABLE); none for an unknown button, or while a command runs: the host
// asks rules only between commands.
std::optional<int> askAvailability(const std::string& button);
enum class Press { Ran, Unavailable, NoSuchButton, Busy };
// The user presses a button: its rule is asked first and an unavailable button does
// nothing. Busy while a command runs.
Press pressButton(const std::string& button);
// Runs the button's command without asking its rule, as a test calls a callback.
Press callButton(const std::string& button);

// ---- Whole session ---------------------------------------------------------------------
// Back to a fresh host: journal, failures, answers, options, overrides, application
// configuration. The drive map and working directory are the platform layer's.
void resetSession();
// Host arrays that were allocated and not yet freed.
int liveArrays();
// Calls of ProEventProcess so far.
int eventProcessCount();

// ---- For the stand-in's own toolkit functions -----------------------------------------
// Other parts of the stand-in clear their state in these hooks, run by every
// resetSession. Registered once (at static initialisation); never removed.
void onSessionReset(std::function<void()> hook);
// Run when an add-in is dropped: after its user_terminate at unload, and after a start
// that did not answer 0 (the host then forgets the add-in's menus, commands and
// handlers; its user_terminate is never called).
void onAddinDropped(std::function<void()> hook);

// A file of the host drive, whole; none when it is not a readable file.
std::optional<std::string> readHostFile(const std::string& hostPath);
// A message or menu file as the host finds it under the application's text folder:
// the language's own folder first, then "usascii", then the text folder itself. The
// working directory plays no part. None when it is in none of them.
std::optional<std::string> findTextFile(const std::string& fileName);

// Narrow copy of a wide text, one wide character to one byte (null gives "";
// characters above 255 become "?").
std::string narrowText(const wchar_t* text);
// Copies text into a wide field of `capacity` characters, terminator included;
// PRO_TK_LINE_TOO_LONG when it had to be cut (still terminated).
ProError copyToWide(wchar_t* field, int capacity, const std::string& text);

// Host arrays the host itself makes and fills for a caller: the same arrays as
// ProArrayAlloc / ProArrayObjectAdd, without counting calls or injecting failures.
ProError hostArrayAlloc(int objectSize, ProArray* array);
ProError hostArrayAppend(ProArray* array, const void* object);
// Appends `count` objects laid out one after the other, growing the array once.
ProError hostArrayAppendMany(ProArray* array, int count, const void* objects);
// Grows the array by `count` zero-filled objects, once, and points *added at the first
// of them, for a caller that fills them in place.
ProError hostArrayAppendRoom(ProArray* array, int count, void** added);
ProError hostArrayFree(ProArray* array);
// Element size of a live host array; -1 for a null, freed or unknown pointer.
int hostArrayElementSize(ProArray array);
// Element count of a live host array; -1 for a null, freed or unknown pointer.
int hostArraySize(ProArray array);

// Every value of a host configuration option, in order (empty when not set).
std::vector<std::string> configValues(const std::string& name);

// The patterns of a ","-separated file filter, blanks around each dropped; an empty
// pattern is left out (it selects nothing).
std::vector<std::string> filterPatterns(const std::string& filter);
// True when a file name matches one of the patterns, as it is or without its numeric
// last extension ("*.prt" matches "a.prt.3").
bool matchesFilter(const std::vector<std::string>& patterns, const std::string& name);

// A message file's text as (key, display text) pairs, in file order. Format: one
// entry per line "key|display text"; empty lines and lines starting with "#" are
// skipped, so are lines without "|"; a closing "\r" is dropped.
std::vector<std::pair<std::string, std::string>> parseMessageText(const std::string& text);
// The display text with "%Ns" / "%Nd" (N = 0..9) replaced by values[N]; a
// placeholder without a value stays as written.
std::string fillMessage(const std::string& text, const std::vector<std::string>& values);

}  // namespace standin

// Defines the toolkit function `name` with C linkage and the host's signature: the
// argument names in parentheses, then the parameters, then the work:
//   VK_TOOLKIT_FUNCTION(ProMdlSave, (model), ProMdl model) { ...the work... }
// The definition registers the name, counts every call, answers an injected failure
// before the work sees its arguments, and logs the call with its arguments and result.
// A new function needs a row in one of the call tables of
// tests/host/session_inject_test.cpp (coreCases, modelCases or exportCases: one call
// that works when nothing is injected); TheTablesCoverTheRegistryExactly fails until
// it has one. The fault sweep (faults/) then reaches it by itself, from the call log.
#define VK_TOOLKIT_FUNCTION(name, arguments, ...)                                                        \
    static ProError name##Work(__VA_ARGS__);                                                             \
    [[maybe_unused]] static const bool name##Registered = standin::registerToolkitFunction(#name);       \
    extern "C" ProError name(__VA_ARGS__) {                                                              \
        standin::ToolkitCall call(#name, standin::callLogging() ? standin::argumentText arguments : ""); \
        ProError injected = PRO_TK_NO_ERROR;                                                             \
        return call.answer(call.injected(&injected) ? injected : name##Work arguments);                  \
    }                                                                                                    \
    static ProError name##Work(__VA_ARGS__)

#endif
