// Fuzz target: the family-table index file reader and the line selections over what it
// read. Any text reads, into texts that fit their columns, each line under the header
// that came last before it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "idx.h"
#include "settings.h"
#include "trace.h"

namespace {

// Feeds the input bytes to the index reader, then checks every record it gave and two selections
// made from those records. A broken rule ends the process through fail(), since an abort is what
// the fuzzer records as a crash. The settings are set up on the first input only, because one
// process runs many inputs.
void quietDefaults() {
    static bool done = false;
    if (!done) {
        initSettings(std::nullopt);
        settings.TRACE_ERRORS_ALWAYS = -1;
        traceOff();
        done = true;
    }
}

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietDefaults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<idxFileStruct> list;
    readIdxText(text, &list);
    // Each record has to use up at least one byte, so an empty input must give no records.
    if (list.size() > text.size()) {
        fail("more lines than the text can hold");
    }
    bool headerSeen = false;
    for (const idxFileStruct& line : list) {
        if (line.header.size() > 8 || line.counter.size() > 8 || line.instance.size() > 36 ||
            line.generic.size() > 36 || line.type.size() > 4) {
            fail("a text longer than its column");
        }
        // Records without a header may stand only before the first one with a header, and hold no
        // counter.
        if (line.header.empty() ? headerSeen || !line.counter.empty() : line.header != "INST_IDX") {
            fail("a line under a header that did not come before it");
        }
        headerSeen = !line.header.empty();
    }
    std::vector<idxFileStruct> generics;
    filterIdxFile("", "", list, &generics);
    if (list.empty() != generics.empty()) {
        fail("lines without a generic among them");
    }
    if (!list.empty()) {
        std::vector<idxFileStruct> selected;
        // Keys built from a record must select at least that record.
        filterIdxFile(idxGenericKey(list.back()), idxInstanceKey(list.back()), list, &selected);
        if (selected.empty()) {
            fail("a line is not found by its own keys");
        }
    }
    return 0;
}
