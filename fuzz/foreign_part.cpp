// Fuzz target: the stand-in's foreign part file reader.
#include <cstdint>
#include <string>

#include "foreignPart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    standin::ForeignPart part;
    std::string fault;
    (void)standin::readForeignPartText(text, &part, &fault);
    return 0;
}
