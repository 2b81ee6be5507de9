// Fuzz target: the analysis cache file reader, with a read-write-read round trip. What
// the reader takes must write a text that reads again into the same header and entries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alc.h"
#include "settings.h"
#include "trace.h"

namespace {

// The settings' defaults, with nothing traced: the reader's lines would only slow it down.
void quietDefaults() {
    static bool done = false;
    if (!done) {
        initSettings(std::nullopt);
        settings.TRACE_ERRORS_ALWAYS = -1;
        traceOff();
        done = true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietDefaults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    alcFileInfo header;
    std::vector<alcStructInfo> list;
    if (readAlcText(text, "fuzz.alc", &header, &list) < 0) {
        return 0;
    }
    const std::string written = alcFileText(header, list);
    alcFileInfo again;
    std::vector<alcStructInfo> againList;
    if (readAlcText(written, "fuzz.alc", &again, &againList) < 0) {
        std::fprintf(stderr, "written text does not read again:\n%s", written.c_str());
        std::abort();
    }
    if (alcFileText(again, againList) != written) {
        std::fprintf(stderr, "round trip changed the text:\n%s", written.c_str());
        std::abort();
    }
    return 0;
}
