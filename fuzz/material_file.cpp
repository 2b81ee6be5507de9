// Fuzz target: the stand-in's material-file reader.
#include <cstdint>
#include <string>

#include "materialFile.h"

// Hands the input to readMaterialText and ignores both its answer and its fault text, so only a
// crash or a sanitizer report is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    standin::MaterialData material;
    std::string fault;
    (void)standin::readMaterialText(text, &material, &fault);
    return 0;
}
