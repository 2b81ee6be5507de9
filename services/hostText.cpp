// Narrow and wide texts at the host boundary, always within the host's field sizes.
#include "hostText.h"

#include <vector>

#include "failures.h"
#include "trace.h"

// Converts between std::string and the host's wide character fields through the toolkit's string
// functions. On the way in, toWide refuses what does not fit and toWideCut keeps the part that
// does; both empty the field first and again when the conversion fails. fromWide goes the other
// way through a temporary buffer.
ProFileName messageFileName = {};

bool toWide(wchar_t* field, int capacity, const std::string& text, const char* caller, const char* what) {
    if (field == nullptr || capacity <= 0) {
        return false;
    }
    field[0] = L'\0';
    // A cut name would name something else (another file, another option): refuse it.
    if (text.size() >= static_cast<size_t>(capacity)) {
        traceMessage("*** %s: %s <%s> is longer than %i characters\n", caller != nullptr ? caller : "",
                     what != nullptr ? what : "", text.c_str(), capacity - 1);
        return false;
    }
    ProError result = ProStringToWstringN(field, text.c_str(), capacity);
    if (result != PRO_TK_NO_ERROR) {
        field[0] = L'\0';
        printProError(caller != nullptr ? caller : "", "ProStringToWstringN", result);
        return false;
    }
    return true;
}

void toWideCut(wchar_t* field, int capacity, const std::string& text) {
    if (field == nullptr || capacity <= 0) {
        return;
    }
    field[0] = L'\0';
    ProError result = ProStringToWstringN(field, text.c_str(), capacity);
    // PRO_TK_LINE_TOO_LONG is accepted because the shortened text is wanted here; other errors
    // leave an empty field.
    if (result != PRO_TK_NO_ERROR && result != PRO_TK_LINE_TOO_LONG) {
        field[0] = L'\0';
    }
}

namespace {

// The host's conversion into `out`; a text cut to the capacity is still the host's answer.
ProError convertFromWide(const wchar_t* text, int capacity, std::string* out) {
    out->clear();
    if (text == nullptr || capacity <= 0) {
        return PRO_TK_NO_ERROR;
    }
    // The host's fields are small: a name or a path fits the stack.
    char onStack[1024];
    std::vector<char> onHeap;
    char* buffer = onStack;
    if (static_cast<size_t>(capacity) > sizeof onStack) {
        onHeap.resize(static_cast<size_t>(capacity));
        buffer = onHeap.data();
    }
    buffer[0] = '\0';
    ProError result = ProWstringToStringN(buffer, text, capacity);
    if (result != PRO_TK_NO_ERROR && result != PRO_TK_LINE_TOO_LONG) {
        return result;
    }
    buffer[capacity - 1] = '\0';
    out->assign(buffer);
    return PRO_TK_NO_ERROR;
}

}  // namespace

std::string fromWide(const wchar_t* text, int capacity) {
    std::string narrow;
    ProError result = convertFromWide(text, capacity, &narrow);
    if (result != PRO_TK_NO_ERROR) {
        // An empty text where the host has a name would pass for an answer.
        noteHostFailure("fromWide", "ProWstringToStringN", result);
    }
    return narrow;
}

std::optional<std::string> fromWideChecked(const wchar_t* text, int capacity, const char* caller) {
    std::string narrow;
    ProError result = convertFromWide(text, capacity, &narrow);
    if (result != PRO_TK_NO_ERROR) {
        printProError(caller != nullptr ? caller : "", "ProWstringToStringN", result);
        return std::nullopt;
    }
    return narrow;
}
