// What the stand-in's readers of small line files (material files, foreign part files)
// share: the lines of a text, trimmed, and numbers read the same way everywhere.
// Internal to host/.
#ifndef VK_TEXT_LINES_H
#define VK_TEXT_LINES_H

#include <string>

namespace standin {

// Blanks and tabs around a text dropped.
std::string trimmed(const std::string& text);
// The whole text as a finite number (a leading "+" allowed); unlike strtod, not
// dependent on the locale.
bool numberOf(const std::string& text, double* value);

// Calls each(lineNumber, line) for every line of a text, numbered from 1, its closing
// "\r" and its surrounding blanks dropped; empty lines and lines starting with "#" are
// skipped. Stops at the first call that answers false; true when it read to the end.
template <typename Each>
bool forEachLine(const std::string& text, Each each) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        line = trimmed(line);
        if (!line.empty() && line[0] != '#' && !each(number, line)) {
            return false;
        }
    }
    return true;
}

}  // namespace standin

#endif
