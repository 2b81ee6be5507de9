// Fuzz target: the stand-in's family-table index-file reader and the rewrite of a
// generic's block. Every instance line is found through its name, and a file written
// without a generic's block reads again without it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "idxFile.h"
#include "platform.h"

// Parses the input once and checks the result in two stages: first the byInstance index against
// the entries it points into, then replaceIdxBlock against a fresh parse of the text it returned.
// A broken rule prints one line and aborts, which the fuzzer records as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const standin::IdxFile file = standin::readIdxText(text);
    size_t indexed = 0;
    for (const auto& [name, lines] : file.byInstance) {
        for (size_t at : lines) {
            // The range test comes first, so a wrong position is reported here and never used to
            // read. The index keys are compared in lower case, so the entry's name is lowered
            // before the test.
            if (at >= file.entries.size() || platform::lowerCase(file.entries[at].instance) != name) {
                std::fprintf(stderr, "instance index points at the wrong line\n");
                std::abort();
            }
        }
        indexed += lines.size();
    }
    // Each position was found in range and under its own name, so a differing total means that
    // entries and index do not match one to one.
    if (indexed != file.entries.size()) {
        std::fprintf(stderr, "an instance line is missing from the index\n");
        std::abort();
    }
    for (const standin::IdxLine& line : file.entries) {
        if (line.generic.empty()) {
            continue;
        }
        // A smallest replacement block: one header line and one instance X of the generic.
        const std::vector<std::string> block = {"INST_IDX       1",
                                                "2   X                                   " + line.generic};
        for (bool crlf : {false, true}) {
            const standin::IdxFile without =
                standin::readIdxText(standin::replaceIdxBlock(file, line.generic, {}, crlf));
            if (standin::hasIdxBlock(without, line.generic, 0)) {
                std::fprintf(stderr, "a removed block is still there: %s\n", line.generic.c_str());
                std::abort();
            }
            const standin::IdxFile with =
                standin::readIdxText(standin::replaceIdxBlock(file, line.generic, block, crlf));
            if (!standin::hasIdxBlock(with, line.generic, 2)) {
                std::fprintf(stderr, "a written block is missing: %s\n", line.generic.c_str());
                std::abort();
            }
        }
        // One generic an input: each costs four rewrites and parses of the whole text, without and
        // with the block for both kinds of line end.
        break;
    }
    return 0;
}
