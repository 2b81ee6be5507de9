// Fuzz target: the text-file reader's line splitting (numbering, trimming, 1023-character
// pieces). Every piece must fit its bound and hold no line end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int previous = 0;
    for (const textFileLine& line : splitTextLines(text)) {
        if (line.text.size() > 1023 || line.text.find('\n') != std::string::npos || line.lineNumber < previous) {
            std::fprintf(stderr, "line %d: %zu characters\n", line.lineNumber, line.text.size());
            std::abort();
        }
        previous = line.lineNumber;
    }
    return 0;
}
