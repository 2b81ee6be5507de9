// Narrow and wide texts at the host boundary, always within the host's field sizes.
#include "hostText.h"

#include <vector>

#include "trace.h"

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
    if (result != PRO_TK_NO_ERROR && result != PRO_TK_LINE_TOO_LONG) {
        field[0] = L'\0';
    }
}

std::string fromWide(const wchar_t* text, int capacity) {
    if (text == nullptr || capacity <= 0) {
        return std::string();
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
        return std::string();
    }
    buffer[capacity - 1] = '\0';
    return std::string(buffer);
}
