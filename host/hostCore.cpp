// The stand-in's host core: journal, failure injection, scripted answers, the
// application entry and the load of the add-in (the session of models is modelSession.cpp).
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <sstream>

#include "platform.h"
#include "standin.h"
#include "toolkit/ProToolkit.h"
#include "toolkit/ProUI.h"

namespace {

struct FailureRule {
    ProError code = PRO_TK_GENERAL_ERROR;
    int times = 1;  // -1: every further call
    int skip = 0;
};

struct Session {
    std::vector<standin::JournalEntry> journal;
    std::function<void(const standin::JournalEntry&)> listener;
    std::map<std::string, FailureRule> failures;
    std::map<std::string, int> calls;
    std::deque<standin::Answer> answers;
    standin::AppConfig config;
    std::vector<std::pair<std::string, std::string>> overrides;
    int events = 0;
    // Backing store of the date code pointer handed out; host-owned, the caller
    // never frees it.
    std::string dateCodeText;
};

Session& session() {
    static Session state;
    return state;
}

struct Addin {
    bool loaded = false;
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

std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<std::function<void()>>& dropHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void note(const std::string& text) {
    standin::JournalEntry entry;
    entry.kind = "note";
    entry.text = text;
    standin::journalAdd(std::move(entry));
}

void runDropHooks() {
    for (const auto& hook : dropHooks()) {
        hook();
    }
}

void closeModule() {
    if (addin().module != nullptr) {
        dlclose(addin().module);
        addin().module = nullptr;
    }
}

// Content lines of an info or edit window, each indented by four blanks.
void appendIndented(std::string* out, const std::string& content) {
    std::istringstream in(content);
    std::string line;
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

void journalAdd(JournalEntry entry) {
    session().journal.push_back(std::move(entry));
    if (session().listener) {
        session().listener(session().journal.back());
    }
}

const std::vector<JournalEntry>& journal() {
    return session().journal;
}

void journalClear() {
    session().journal.clear();
}

std::vector<JournalEntry> journalOf(const std::string& kind) {
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : session().journal) {
        if (entry.kind == kind) {
            found.push_back(entry);
        }
    }
    return found;
}

void setJournalListener(std::function<void(const JournalEntry&)> listener) {
    session().listener = std::move(listener);
}

std::string describe(const JournalEntry& entry) {
    std::string out;
    if (entry.kind == "message") {
        out = "[message] " + entry.text + "\n";
    } else if (entry.kind == "dialog") {
        std::string type = entry.type == PRO_UI_MESSAGE_ERROR  ? "error"
                           : entry.type == PRO_UI_MESSAGE_INFO ? "note"
                                                               : std::to_string(entry.type);
        out = "[dialog " + type + "] " + entry.title + ": " + entry.text + "\n";
    } else if (entry.kind == "info" || entry.kind == "edit") {
        out = "[" + entry.kind + "] " + entry.path + "\n";
        appendIndented(&out, entry.content);
    } else if (entry.kind == "select") {
        std::string offered;
        for (size_t i = 0; i < entry.items.size(); ++i) {
            offered += (i == 0 ? "" : " | ") + entry.items[i];
        }
        out = "[select] " + entry.title + ": " + offered + " -> " + entry.text + "\n";
    } else {
        out = "[" + entry.kind + "] " + entry.text + "\n";
    }
    return out;
}

// ---- Failure injection -------------------------------------------------------------

void injectFailure(const std::string& function, ProError code, int times, int skip) {
    if (times == 0) {
        session().failures.erase(function);
        return;
    }
    FailureRule rule;
    rule.code = code;
    rule.times = times < 0 ? -1 : times;
    rule.skip = skip < 0 ? 0 : skip;
    session().failures[function] = rule;
}

void clearFailures() {
    session().failures.clear();
}

bool failHere(const char* function, ProError* code) {
    std::string name = function == nullptr ? "" : function;
    ++session().calls[name];
    auto found = session().failures.find(name);
    if (found == session().failures.end()) {
        return false;
    }
    FailureRule& rule = found->second;
    if (rule.skip > 0) {
        --rule.skip;
        return false;
    }
    if (code != nullptr) {
        *code = rule.code;
    }
    if (rule.times > 0 && --rule.times == 0) {
        session().failures.erase(found);
    }
    return true;
}

int callCount(const std::string& function) {
    auto found = session().calls.find(function);
    return found == session().calls.end() ? 0 : found->second;
}

// ---- Scripted answers -------------------------------------------------------------

void queueAnswer(Answer answer) {
    session().answers.push_back(std::move(answer));
}

bool nextAnswer(Answer* answer) {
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

void setSettingOverrides(const std::vector<std::pair<std::string, std::string>>& overrides) {
    session().overrides = overrides;
}

const std::vector<std::pair<std::string, std::string>>& settingOverrides() {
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
        note("an add-in is already loaded; unload it first");
        return -1;
    }
    if (initialize == nullptr) {
        note("the add-in has no user_initialize");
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
    if (config.build) {
        state.build.assign(config.build->begin(), config.build->end());
        state.build.push_back('\0');
    }
    char program[] = "vkhost";
    char* argv[] = {program, nullptr};
    wchar_t errorBuffer[80] = {};
    int result = -1;
    try {
        result = initialize(1, argv, version, state.build.empty() ? nullptr : state.build.data(), errorBuffer);
    } catch (...) {
        note("user_initialize let an exception escape");
        result = -1;
    }
    std::memset(version, 0xA5, config.version.size());
    std::free(version);
    if (result != 0) {
        state.build.clear();
        runDropHooks();
        return result;
    }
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
    void* module = dlopen(mapped.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        return fail(hostPath + ": " + (why != nullptr ? why : "cannot be loaded"));
    }
    auto initialize = reinterpret_cast<ProUserInitializeFn>(dlsym(module, "user_initialize"));
    auto terminate = reinterpret_cast<ProUserTerminateFn>(dlsym(module, "user_terminate"));
    if (initialize == nullptr || terminate == nullptr) {
        dlclose(module);
        return fail(hostPath + ": the module lacks user_initialize or user_terminate");
    }
    // Known before the start, so that the add-in's start-up can already look its own
    // symbols up.
    addin().module = module;
    int result = startAddin(initialize, terminate);
    if (result != 0) {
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
    const char* kind = static_cast<const char*>(dlsym(module, "vk_module_kind"));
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
    state.loaded = false;
    state.terminate = nullptr;
    if (terminate != nullptr) {
        try {
            terminate();
        } catch (...) {
            note("user_terminate let an exception escape");
        }
    }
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
    state.listener = nullptr;
    state.failures.clear();
    state.calls.clear();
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
    if (index < 0 || static_cast<size_t>(index) >= overrides.size() || key == nullptr || value == nullptr) {
        return -1;
    }
    *key = overrides[index].first.c_str();
    *value = overrides[index].second.c_str();
    return 0;
}

ProError ProToolkitApplExecPathGet(wchar_t* path) {
    ProError code = 0;
    if (standin::failHere("ProToolkitApplExecPathGet", &code)) {
        return code;
    }
    if (path == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return standin::copyToWide(path, PRO_PATH_SIZE, session().config.execPath);
}

ProError ProToolkitApplTextPathGet(wchar_t* path) {
    ProError code = 0;
    if (standin::failHere("ProToolkitApplTextPathGet", &code)) {
        return code;
    }
    if (path == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return standin::copyToWide(path, PRO_PATH_SIZE, session().config.textPath);
}

ProError ProEngineerDisplaydatecodeGet(char** date_code) {
    ProError code = 0;
    if (standin::failHere("ProEngineerDisplaydatecodeGet", &code)) {
        return code;
    }
    if (date_code == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    const auto& wanted = session().config.dateCode;
    if (wanted) {
        session().dateCodeText = *wanted;
        *date_code = session().dateCodeText.data();
    }
    return PRO_TK_NO_ERROR;
}

ProError ProEventProcess(void) {
    ProError code = 0;
    if (standin::failHere("ProEventProcess", &code)) {
        return code;
    }
    ++session().events;
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
