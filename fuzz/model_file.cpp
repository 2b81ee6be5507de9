// Fuzz target: the stand-in's model-file reader, with a write-read-write round trip. A
// text the reader takes must write back to a text that reads again and writes the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    standin::ModelFile model;
    std::string fault;
    if (!standin::readModelText(text, "", &model, &fault)) {
        return 0;
    }
    const std::string written = standin::writeModelText(model);
    standin::ModelFile again;
    if (!standin::readModelText(written, "", &again, &fault)) {
        std::fprintf(stderr, "written text does not read again: %s\n%s", fault.c_str(), written.c_str());
        std::abort();
    }
    if (standin::writeModelText(again) != written) {
        std::fprintf(stderr, "round trip changed the text:\n%s", written.c_str());
        std::abort();
    }
    return 0;
}
