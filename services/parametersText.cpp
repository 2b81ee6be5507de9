// Typed parameter values as texts and back, for model parameters and family-table cells.
#include "parametersText.h"

#include <cstdio>
#include <cstdlib>

#include "hostText.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace paramtext {

bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// The pointer leads into the optional's own string, so it holds only while that optional lives
// unchanged; don't keep it from a temporary.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

namespace {

// "%lf" without a bound: a large double has hundreds of digits.
std::string doubleText(double number) {
    // The first call only measures, the second writes. For 2.5 the size is 8, the text becomes
    // "2.500000", and the extra byte in the second call is the terminator the string already has
    // room for.
    int size = std::snprintf(nullptr, 0, "%lf", number);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%lf", number);
    return text;
}

}  // namespace

std::string stringOf(const ProParamvalue& value) {
    return fromWide(value.text, PRO_LINE_SIZE);
}

std::optional<std::string> valueText(const ProParamvalue& value) {
    switch (value.type) {
        case PRO_PARAM_DOUBLE:
            return doubleText(value.number);
        case PRO_PARAM_STRING:
            return stringOf(value);
        case PRO_PARAM_INTEGER:
        case PRO_PARAM_NOTE_ID:
        case PRO_PARAM_VOID:
            return std::to_string(value.integer);
        case PRO_PARAM_BOOLEAN:
            return std::to_string(value.boolean);
        default:
            traceMessage("*** Unknown parameter type # %d\n", value.type);
            return std::nullopt;
    }
}

std::string cellText(const ProParamvalue& value) {
    switch (value.type) {
        case PRO_PARAM_NOTE_ID:
            return "PRO_PARAM_NOTE_ID";
        case PRO_PARAM_VOID:
            return "PRO_PARAM_VOID";
        case PRO_PARAM_DOUBLE:
        case PRO_PARAM_STRING:
        case PRO_PARAM_INTEGER:
        case PRO_PARAM_BOOLEAN:
            // The dereference relies on valueText giving a text for each of these four types; a
            // type added here needs a case there too.
            return *valueText(value);
        default:
            return "No value.";
    }
}

ProParamvalue valueOf(int type, const std::string& text) {
    // Members that the type does not use stay zero, so the result holds no leftover memory.
    ProParamvalue value = {};
    value.type = type;
    switch (type) {
        case PRO_PARAM_DOUBLE:
            value.number = std::strtod(text.c_str(), nullptr);
            break;
        case PRO_PARAM_STRING:
            toWideCut(value.text, PRO_LINE_SIZE, text);
            break;
        case PRO_PARAM_BOOLEAN:
            value.boolean = textToInt(text);
            break;
        default:
            value.integer = textToInt(text);
            break;
    }
    return value;
}

bool nameField(const std::string& name, ProName field) {
    // A name of 31 characters passes, one of 32 is refused. The field is emptied on refusal, so a
    // caller that reads it anyway finds a terminated string.
    if (name.size() > nameCapacity) {
        field[0] = L'\0';
        return false;
    }
    toWideCut(field, PRO_NAME_SIZE, name);
    return true;
}

}  // namespace paramtext
