// Fuzz target: the host configuration file reader, applied to the stand-in's options. The
// session is reset after each input, so options set by one input do not pile up.
#include <cstdint>
#include <string_view>

#include "settings.h"
#include "standin.h"
#include "trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    traceOff();
    (void)applyConfigurationText(std::string_view(reinterpret_cast<const char*>(data), size));
    standin::resetSession();
    return 0;
}
