// The family-table index file a folder of generics holds ("screws.idx"): its reader,
// which takes the text from memory, and the rewrite of one generic's block. A block is
// a header line "INST_IDX" + count, then one line per instance: columns 0-3 the type
// code, 4-39 the instance name, 40-75 the name of the generic at the top of its
// family. Lines before the first header are kept as they are; every line that is not a
// header is read as an instance line, whatever block it stands in.
#ifndef VK_IDX_FILE_H
#define VK_IDX_FILE_H

#include <string>
#include <unordered_map>
#include <vector>

namespace standin {

struct IdxLine {
    int type = 0;  // 1 assembly, 2 part; 0 for a line without a number
    std::string instance;
    std::string generic;
};

struct IdxFile {
    struct Block {
        std::vector<std::string> lines;  // the header first, without line ends
        size_t firstEntry = 0;           // its instance lines in `entries`
        size_t entryCount = 0;
    };
    std::vector<std::string> prefix;  // lines before the first header
    std::vector<Block> blocks;
    // Every line that is not a header, in file order (the prefix's lines first).
    std::vector<IdxLine> entries;
    // Lower-case instance name -> its entries, in file order.
    std::unordered_map<std::string, std::vector<size_t>> byInstance;
};

// Lines end with LF or CRLF; a last line may lack its end. Never fails.
IdxFile readIdxText(const std::string& text);

// The text of the file with the block of `generic` (any line of the block names it as
// its generic, without regard to case) replaced by `block` in the place of the first
// such block; further blocks of it are dropped; a generic new to the file goes to the
// end. An empty `block` removes the generic's blocks.
std::string replaceIdxBlock(const IdxFile& file, const std::string& generic, const std::vector<std::string>& block,
                            bool crlf);

// True when a block of the file belongs to `generic` of that type code (its lines name
// the generic with that type).
bool hasIdxBlock(const IdxFile& file, const std::string& generic, int type);

}  // namespace standin

#endif
