// Fuzz target: the parameter-file reader. Every line of the text comes back, and a
// good line's fields, joined by ";" again, are the line itself (a line with one ";"
// only has an empty value), with no ";" in the two names and no control byte anywhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "paramFile.h"
#include "util.h"

namespace {

void fail(const char* what, int lineNumber) {
    std::fprintf(stderr, "line %i: %s\n", lineNumber, what);
    std::abort();
}

bool holdsControl(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t') {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<textFileLine> lines = splitTextLines(text);
    const std::vector<parameterFileLine> parsed = parseParameterFileText(text);
    if (parsed.size() != lines.size()) {
        fail("a line was lost or added", 0);
    }
    for (size_t i = 0; i < parsed.size(); ++i) {
        const parameterFileLine& line = parsed[i];
        if (line.lineNumber != lines[i].lineNumber) {
            fail("line numbers out of order", line.lineNumber);
        }
        if (line.fault != nullptr) {
            continue;
        }
        if (line.modelName.empty() || line.parameterName.empty()) {
            fail("a good line without a model or parameter name", line.lineNumber);
        }
        if (line.modelName.find(';') != std::string::npos || line.parameterName.find(';') != std::string::npos) {
            fail("a name holds \";\"", line.lineNumber);
        }
        const std::string names = line.modelName + ";" + line.parameterName;
        bool valueless = names == lines[i].text && line.parameterValue.empty();
        if (!valueless && names + ";" + line.parameterValue != lines[i].text) {
            fail("the fields are not the line", line.lineNumber);
        }
        if (holdsControl(lines[i].text) || !lines[i].whole) {
            fail("a bad line was taken", line.lineNumber);
        }
    }
    return 0;
}
