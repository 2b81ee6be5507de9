// Typed reads in the message area: the user's scripted answers, each read journaled
// with what it asked for and what it got.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "mdlState.h"
#include "standin.h"
#include "toolkit/ProUI.h"

namespace {

using namespace standin;
using namespace standin::mdl;

void journalPrompt(const std::string& kind, const std::string& outcome) {
    JournalEntry entry;
    entry.kind = "prompt";
    entry.title = kind;
    entry.text = kind + ": " + outcome;
    journalAdd(std::move(entry));
}

// The whole text as a number, blanks around it allowed; false for anything else.
bool wholeInt(const std::string& text, int* value) {
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    while (end != nullptr && (*end == ' ' || *end == '\t')) {
        ++end;
    }
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

bool wholeDouble(const std::string& text, double* value) {
    errno = 0;
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    while (end != nullptr && (*end == ' ' || *end == '\t')) {
        ++end;
    }
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(number)) {
        return false;
    }
    *value = number;
    return true;
}

// Takes answers until one is a text the read accepts (accept answers why not, or ""),
// or the user cancels, types nothing, or the script gives an error.
template <typename Accept>
ProError readTyped(const std::string& kind, Accept accept) {
    while (true) {
        Answer answer;
        if (!nextAnswer(&answer) || answer.kind == Answer::Cancel) {
            journalPrompt(kind, "<cancel>");
            return PRO_TK_MSG_USER_QUIT;
        }
        if (answer.kind == Answer::Error) {
            journalPrompt(kind, "<error " + std::to_string(answer.code) + ">");
            return answer.code;
        }
        if (answer.kind != Answer::Text) {
            reportFault("prompt for " + kind + ": the scripted answer is no typed text (a pick, file or folder)");
            journalPrompt(kind, "<error " + std::to_string(PRO_TK_BAD_INPUTS) + ">");
            return PRO_TK_BAD_INPUTS;
        }
        if (answer.text.empty()) {
            journalPrompt(kind, "<nothing typed>");
            return PRO_TK_GENERAL_ERROR;
        }
        std::string refused = accept(answer.text);
        if (refused.empty()) {
            journalPrompt(kind, answer.text);
            return PRO_TK_NO_ERROR;
        }
        // The host says why and asks again.
        journalPrompt(kind, answer.text + " <refused: " + refused + ">");
    }
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProMessageDoubleRead, (range, value), double range[2], double* value) {
    if (value == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return readTyped("double", [&](const std::string& text) -> std::string {
        double number = 0.0;
        if (!wholeDouble(text, &number)) {
            return "not a number";
        }
        if (range != nullptr && (number < range[0] || number > range[1])) {
            return "out of range";
        }
        *value = number;
        return "";
    });
}

VK_TOOLKIT_FUNCTION(ProMessageIntegerRead, (range, value), int range[2], int* value) {
    if (value == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return readTyped("integer", [&](const std::string& text) -> std::string {
        int number = 0;
        if (!wholeInt(text, &number)) {
            return "not an integer";
        }
        if (range != nullptr && (number < range[0] || number > range[1])) {
            return "out of range";
        }
        *value = number;
        return "";
    });
}

VK_TOOLKIT_FUNCTION(ProMessageStringRead, (max_length, value), int max_length, wchar_t* value) {
    if (value == nullptr || max_length < 1 || max_length >= PRO_LINE_SIZE) {
        return PRO_TK_BAD_INPUTS;
    }
    return readTyped("string", [&](const std::string& text) -> std::string {
        // The input field takes no more than it was given room for.
        copyToWide(value, max_length + 1, text);
        return "";
    });
}

}  // extern "C"
