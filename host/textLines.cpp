// Trimming and numbers for the stand-in's line files.
#include "textLines.h"

#include <charconv>
#include <cmath>

namespace standin {

std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    // Empty or all-blank text ends here, since substr would throw at npos.
    if (begin == std::string::npos) {
        return "";
    }
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool numberOf(const std::string& text, double* value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    auto [stop, error] = std::from_chars(begin, end, *value);
    // from_chars also reads "inf" and "nan", which isfinite refuses. "12x" stops before the end
    // and answers false, yet has already put 12 in *value.
    return begin != end && error == std::errc() && stop == end && std::isfinite(*value);
}

}  // namespace standin
