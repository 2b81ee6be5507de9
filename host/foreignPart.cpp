// The reader of the stand-in's foreign part files.
#include "foreignPart.h"

#include <charconv>
#include <climits>
#include <set>

#include "platform.h"
#include "textLines.h"

namespace standin {

namespace {

// Longest name and string value a part's parameter can hold: the host's name and line
// fields less their terminators.
constexpr size_t nameLength = 31;
constexpr size_t valueLength = 80;

// The first word of a text and the rest after the blanks that follow it.
void splitWord(const std::string& text, std::string* word, std::string* rest) {
    // Without a blank the whole text is the word and the rest is empty. The word is assigned
    // before the rest, and the rest is built as a new string first, so a caller may pass the same
    // string as text and rest; word must be a different string from text.
    size_t end = text.find_first_of(" \t");
    *word = text.substr(0, end);
    *rest = end == std::string::npos ? std::string() : trimmed(text.substr(end));
}

// Blanks pass this check. A parameter name cannot hold any, since splitWord cut it at the first
// one; the material, which is the whole rest of its line, is checked for them by the caller.
bool validName(const std::string& name) {
    return !name.empty() && name.size() <= nameLength && name.find_first_of("<>.\\/:\"") == std::string::npos;
}

// The value text of a parameter line as a value of its type; "" on success, else what
// is wrong.
std::string readValue(int type, const std::string& text, ParamValue* value) {
    // The type is set before the text is checked, so after a fault the value holds a type without
    // its content and must be dropped.
    value->type = type;
    switch (type) {
        case PARAM_DOUBLE:
            return numberOf(text, &value->number) ? "" : "expected a number, found <" + text + ">";
        case PARAM_INTEGER: {
            int number = 0;
            // std::from_chars takes a minus sign but no plus sign, so a leading "+" is stepped
            // over: "+12" is read from the "1".
            const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
            const char* end = text.data() + text.size();
            auto [stop, error] = std::from_chars(begin, end, number);
            // The whole text must be used up: "12mm" stops at the "m" and is refused, as are a
            // lone "+", an empty text and a number outside the range of int.
            if (begin == end || error != std::errc() || stop != end) {
                return "expected an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) +
                       ", found <" + text + ">";
            }
            value->integer = number;
            return "";
        }
        case PARAM_BOOLEAN:
            if (text != "true" && text != "false") {
                return "expected true or false, found <" + text + ">";
            }
            value->boolean = text == "true";
            return "";
        // The caller lets only four types through, so this branch is the string case. An empty
        // string is a valid value, and 80 characters still fit while 81 are refused.
        default:
            if (text.size() > valueLength) {
                return "the value is longer than " + std::to_string(valueLength) + " characters";
            }
            value->text = text;
            return "";
    }
}

}  // namespace

// Looks at the first line only, so a true result says nothing about the lines after it. The "\r"
// of a Windows line end is dropped before the comparison.
bool isForeignPartText(const std::string& text) {
    size_t end = text.find('\n');
    std::string first = text.substr(0, end);
    if (!first.empty() && first.back() == '\r') {
        first.pop_back();
    }
    return trimmed(first) == foreignPartMark;
}

bool readForeignPartText(const std::string& text, ForeignPart* part, std::string* fault) {
    if (!isForeignPartText(text)) {
        *fault = std::string("line 1: expected \"") + foreignPartMark + "\"";
        return false;
    }
    // Everything is collected in a local part and handed over after the last line, so a fault
    // halfway leaves the caller's part as it was.
    ForeignPart read;
    std::set<std::string> names;  // lower case
    bool whole = forEachLine(text, [&](int number, const std::string& line) {
        if (number == 1) {
            return true;  // the mark
        }
        std::string place = "line " + std::to_string(number) + ": ";
        std::string keyword;
        std::string rest;
        splitWord(line, &keyword, &rest);
        if (keyword == "material") {
            // An empty material stands for "none given yet", which works because validName refuses
            // an empty name.
            if (!read.material.empty()) {
                *fault = place + "a second material";
                return false;
            }
            if (!validName(rest) || rest.find_first_of(" \t") != std::string::npos) {
                *fault = place + "expected a material name of 1 to " + std::to_string(nameLength) +
                         " characters without blanks, found <" + rest + ">";
                return false;
            }
            read.material = rest;
            return true;
        }
        if (keyword != "parameter") {
            *fault = place + "unknown keyword <" + keyword + "> (expected parameter or material)";
            return false;
        }
        Parameter parameter;
        std::string typeName;
        std::string value;
        // Takes the line apart from the left: "parameter LENGTH double 12.5" leaves "LENGTH double
        // 12.5" after the keyword, then the name LENGTH, the type double and the value 12.5. What
        // follows the type is the value with its inner blanks, so a string may consist of several
        // words.
        splitWord(rest, &parameter.name, &rest);
        splitWord(rest, &typeName, &value);
        if (!validName(parameter.name)) {
            *fault = place + "expected a parameter name of 1 to " + std::to_string(nameLength) +
                     " characters, found <" + parameter.name + ">";
            return false;
        }
        // The set holds lower-case names, so "Length" after "LENGTH" counts as given twice, while
        // the part keeps the spelling of the file.
        if (!names.insert(platform::lowerCase(parameter.name)).second) {
            *fault = place + "the parameter " + parameter.name + " is given twice";
            return false;
        }
        int type = valueTypeCode(typeName);
        // Any other code must stop here, because readValue would take it for a string.
        if (type != PARAM_DOUBLE && type != PARAM_STRING && type != PARAM_INTEGER && type != PARAM_BOOLEAN) {
            *fault = place + parameter.name + ": expected the type double, string, integer or boolean, found <" +
                     typeName + ">";
            return false;
        }
        if (std::string wrong = readValue(type, value, &parameter.value); !wrong.empty()) {
            *fault = place + parameter.name + ": " + wrong;
            return false;
        }
        read.parameters.push_back(parameter);
        return true;
    });
    // The callback has already written the fault, with its line number, before it returned false.
    if (!whole) {
        return false;
    }
    *part = read;
    return true;
}

}  // namespace standin
