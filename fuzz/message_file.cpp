// Fuzz target: the stand-in's message-file reader and the filling of a message's values.
#include <cstdint>
#include <string>
#include <vector>

#include "standin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> values = {"one", "", "%0s"};
    for (const auto& entry : standin::parseMessageText(text)) {
        (void)standin::fillMessage(entry.second, values);
    }
    return 0;
}
