// The stand-in host's own face, for vkhost and the tests: the application it loads,
// the journal of everything a user would see, failure injection and the scripted
// answers of the user. The add-in never includes this header.
#ifndef VK_STANDIN_H
#define VK_STANDIN_H

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/ProToolkit.h"
#include "toolkit/VkStandin.h"

namespace standin {

// ---- Journal ---------------------------------------------------------------------
// kind        fields used
// "message"   title = key, text = the display text with its values filled in
// "dialog"    type (0 error, 2 note), title, text
// "info"      path, content (the file's text when it was shown; empty when missing)
// "edit"      path, content
// "select"    title, items (offered entries), type (max count), text (picks joined by
//             "|" or "<cancel>")
// "note"      text: something the host itself reports (a refused model file, ...)
struct JournalEntry {
    std::string kind;
    int type = 0;
    std::string title;
    std::string text;
    std::string path;
    std::string content;
    std::vector<std::string> items;
};

void journalAdd(JournalEntry entry);
const std::vector<JournalEntry>& journal();
void journalClear();
// Entries of one kind, in order.
std::vector<JournalEntry> journalOf(const std::string& kind);
// Called for every new entry (vkhost prints them as they come); resetSession removes it.
void setJournalListener(std::function<void(const JournalEntry&)> listener);
// The entry as vkhost prints it, one or more lines ending with "\n".
std::string describe(const JournalEntry& entry);

// ---- Failure injection -------------------------------------------------------------
// The named host function answers code instead of doing its work: after `skip`
// calls that work normally, `times` calls fail (-1: every further call).
void injectFailure(const std::string& function, ProError code, int times = 1, int skip = 0);
void clearFailures();
// Used by every host function first: true and *code set when this call must fail.
// Also counts the call.
bool failHere(const char* function, ProError* code);
int callCount(const std::string& function);

// ---- Scripted answers of the user -------------------------------------------------
// Menus, prompts and choosers take the next answer; an empty queue answers as a
// user who cancels.
struct Answer {
    enum Kind { Pick, Cancel, Error, Text } kind = Cancel;
    std::vector<std::string> picks;  // Pick: entries by text, or "#N" for the N-th entry (from 1)
    ProError code = 0;               // Error: the code the host call answers
    std::string text;                // Text: what the user types or chooses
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

// Settings the test build of the add-in applies right after it stored its defaults.
void setSettingOverrides(const std::vector<std::pair<std::string, std::string>>& overrides);
const std::vector<std::pair<std::string, std::string>>& settingOverrides();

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
ProError hostArrayFree(ProArray* array);
// Element size of a live host array; -1 for a null, freed or unknown pointer.
int hostArrayElementSize(ProArray array);
// Element count of a live host array; -1 for a null, freed or unknown pointer.
int hostArraySize(ProArray array);

// Every value of a host configuration option, in order (empty when not set).
std::vector<std::string> configValues(const std::string& name);

// A message file's text as (key, display text) pairs, in file order. Format: one
// entry per line "key|display text"; empty lines and lines starting with "#" are
// skipped, so are lines without "|"; a closing "\r" is dropped.
std::vector<std::pair<std::string, std::string>> parseMessageText(const std::string& text);
// The display text with "%Ns" / "%Nd" (N = 0..9) replaced by values[N]; a
// placeholder without a value stays as written.
std::string fillMessage(const std::string& text, const std::vector<std::string>& values);

}  // namespace standin

#endif
