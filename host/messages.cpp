// The message area, message dialogs, the information window and the file editor of
// the stand-in host. Everything shown goes to the journal.
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform.h"
#include "standin.h"
#include "toolkit/ProToolkit.h"
#include "toolkit/ProUI.h"

namespace standin {

std::optional<std::string> readHostFile(const std::string& hostPath) {
    if (platform::kind(hostPath) != platform::Kind::File) {
        return std::nullopt;
    }
    std::string content;
    if (!platform::readFile(hostPath, &content)) {
        return std::nullopt;
    }
    return content;
}

std::optional<std::string> findTextFile(const std::string& fileName) {
    const standin::AppConfig& config = standin::appConfig();
    std::string text = config.textPath;
    while (!text.empty() && (text.back() == '\\' || text.back() == '/')) {
        text.pop_back();
    }
    if (text.empty() || fileName.empty()) {
        return std::nullopt;
    }
    text += "\\text\\";
    std::vector<std::string> candidates;
    if (!config.language.empty()) {
        candidates.push_back(text + config.language + "\\" + fileName);
    }
    candidates.push_back(text + "usascii\\" + fileName);
    candidates.push_back(text + fileName);
    for (const std::string& candidate : candidates) {
        if (platform::kind(candidate) == platform::Kind::File) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace standin

namespace {

// What each value of a key is, by index: 's' a narrow text, 'd' the address of an
// int, 0 none. The first placeholder of an index decides.
std::string valueKinds(std::string_view key) {
    char kinds[10] = {};
    for (size_t i = 0; i + 2 < key.size(); ++i) {
        if (key[i] != '%') {
            continue;
        }
        char digit = key[i + 1];
        char kind = key[i + 2];
        if (digit >= '0' && digit <= '9' && (kind == 's' || kind == 'd') && kinds[digit - '0'] == 0) {
            kinds[digit - '0'] = kind;
        }
    }
    // Values come in index order, so the first index the key does not use ends them:
    // nothing after it could be typed.
    std::string found;
    for (char kind : kinds) {
        if (kind == 0) {
            break;
        }
        found.push_back(kind);
    }
    return found;
}

standin::JournalEntry shownEntry(const char* kind, const std::string& hostPath, const std::string& content) {
    standin::JournalEntry entry;
    entry.kind = kind;
    entry.path = hostPath;
    entry.content = content;
    return entry;
}

}  // namespace

namespace standin {

std::vector<std::pair<std::string, std::string>> parseMessageText(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> entries;
    size_t start = 0;
    // A byte order mark some editors put in front of the first key.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        start = 3;
    }
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        size_t bar = line.find('|');
        if (bar == std::string::npos) {
            continue;
        }
        entries.emplace_back(line.substr(0, bar), line.substr(bar + 1));
    }
    return entries;
}

std::string fillMessage(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            char digit = text[i + 1];
            char kind = text[i + 2];
            if (digit >= '0' && digit <= '9' && (kind == 's' || kind == 'd') &&
                static_cast<size_t>(digit - '0') < values.size()) {
                out += values[static_cast<size_t>(digit - '0')];
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace standin

namespace {

[[maybe_unused]] const bool messageDisplayRegistered = standin::registerToolkitFunction("ProMessageDisplay");

// Key -> text of a message file; the first entry of a key wins. Looked up by the key as
// the caller passes it.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>()(key);
    }
};
using MessageTable = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

// Like the host, the stand-in reads a message file at its first display and keeps its
// texts for the session: a file changed or removed later shows once the session starts
// again. A file that cannot be read is looked for again at the next display.
struct KeptMessages {
    std::string textPath;  // the configuration the files were found under
    std::string language;
    std::unordered_map<std::string, MessageTable> byFile;
};

KeptMessages& keptMessages() {
    static KeptMessages kept;
    return kept;
}

[[maybe_unused]] const bool messagesHooked = [] {
    standin::onSessionReset([] { keptMessages() = KeptMessages(); });
    return true;
}();

const MessageTable* messageTable(const std::string& fileName) {
    KeptMessages& kept = keptMessages();
    const standin::AppConfig& config = standin::appConfig();
    if (kept.textPath != config.textPath || kept.language != config.language) {
        // The journal's messages still point at the texts that go.
        standin::journalSettle();
        kept = KeptMessages();
        kept.textPath = config.textPath;
        kept.language = config.language;
    }
    auto found = kept.byFile.find(fileName);
    if (found != kept.byFile.end()) {
        return &found->second;
    }
    std::optional<std::string> path = standin::findTextFile(fileName);
    std::optional<std::string> content = path ? standin::readHostFile(*path) : std::nullopt;
    if (!content) {
        return nullptr;
    }
    MessageTable table;
    for (auto& [key, text] : standin::parseMessageText(*content)) {
        table.emplace(std::move(key), std::move(text));
    }
    return &kept.byFile.emplace(fileName, std::move(table)).first->second;
}

// The values follow the key's own placeholders; each one read joins the call's log entry.
ProError displayMessage(standin::ToolkitCall& call, const wchar_t* file, const char* key, va_list arguments) {
    if (file == nullptr || key == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    const MessageTable* table = messageTable(standin::narrowText(file));
    if (table == nullptr) {
        return PRO_TK_CANT_OPEN;
    }
    auto shown = table->find(std::string_view(key));
    if (shown == table->end()) {
        return PRO_TK_MSG_NOT_FOUND;
    }
    const std::string& text = shown->second;
    bool logged = standin::callLogging();
    std::vector<std::string> values;
    for (char kind : valueKinds(key)) {
        if (kind == 's') {
            const char* value = va_arg(arguments, const char*);
            if (logged) {
                call.addArgument(standin::argumentOf(value));
            }
            values.push_back(value != nullptr ? value : "");
        } else {
            const int* value = va_arg(arguments, const int*);
            values.push_back(value != nullptr ? std::to_string(*value) : "");
            if (logged) {
                call.addArgument(value != nullptr ? "&" + values.back() : "null");
            }
        }
    }
    standin::journalAddMessage(shown->first, text, std::move(values));
    return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" {

// Variadic, so written out rather than through VK_TOOLKIT_FUNCTION.
ProError ProMessageDisplay(const wchar_t* file, const char* key, ...) {
    standin::ToolkitCall call("ProMessageDisplay", standin::callLogging() ? standin::argumentText(file, key) : "");
    ProError code = PRO_TK_NO_ERROR;
    if (call.injected(&code)) {
        return call.answer(code);
    }
    va_list arguments;
    va_start(arguments, key);
    ProError result = displayMessage(call, file, key, arguments);
    va_end(arguments);
    return call.answer(result);
}

VK_TOOLKIT_FUNCTION(ProUIMessageDialogDisplay, (type, title, text, buttons, default_button, pressed),
                    ProUIMessageType type, const wchar_t* title, const wchar_t* text, ProUIMessageButton* buttons,
                    ProUIMessageButton default_button, ProUIMessageButton* pressed) {
    standin::JournalEntry entry;
    entry.kind = "dialog";
    entry.type = type;
    entry.title = standin::narrowText(title);
    entry.text = standin::narrowText(text);
    // The button list is the caller's host array; anything else is not read. The
    // stand-in presses the default button at once.
    int count = standin::hostArraySize(buttons);
    if (count > 0 && standin::hostArrayElementSize(buttons) == static_cast<int>(sizeof(ProUIMessageButton))) {
        entry.buttons.assign(buttons, buttons + count);
    }
    entry.defaultButton = default_button;
    standin::journalAdd(std::move(entry));
    if (pressed != nullptr) {
        *pressed = default_button;
    }
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProInfoWindowDisplay, (path, location, size), const wchar_t* path, ProInfoWindowLocation* location,
                    ProInfoWindowSize* size) {
    if (path == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string hostPath = standin::narrowText(path);
    std::optional<std::string> content = standin::readHostFile(hostPath);
    if (!content) {
        return PRO_TK_CANT_OPEN;
    }
    standin::JournalEntry entry = shownEntry("info", hostPath, *content);
    if (location != nullptr) {
        entry.location = *location;
    }
    if (size != nullptr) {
        entry.size = *size;
    }
    standin::journalAdd(std::move(entry));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFileEdit, (path), const wchar_t* path) {
    if (path == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string hostPath = standin::narrowText(path);
    std::optional<std::string> content = standin::readHostFile(hostPath);
    if (!content) {
        return PRO_TK_CANT_OPEN;
    }
    standin::journalAdd(shownEntry("edit", hostPath, *content));
    // Nobody sits at the editor, so nothing was ever changed.
    return PRO_TK_NO_CHANGE;
}

}  // extern "C"
