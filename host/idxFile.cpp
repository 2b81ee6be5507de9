// The family-table index file: its reader from memory and the rewrite of a block.
#include "idxFile.h"

#include <cstdlib>

#include "platform.h"

namespace standin {

namespace {

// Splits index text into a prefix and blocks that each begin at a header line, and can rebuild the
// text with one generic's block replaced. Every other line is also parsed into one flat list of
// entries. A block keeps its raw lines and a range in that list, so ownership is judged by the
// parsed columns while the rebuilt text repeats the lines as read.
bool isHeader(const std::string& line) {
    return line.compare(0, 8, "INST_IDX") == 0;
}

// A fixed-width column without the blanks around it.
std::string column(const std::string& line, size_t from, size_t width) {
    if (from >= line.size()) {
        return "";
    }
    std::string text = line.substr(from, width);
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

IdxLine parseLine(const std::string& line) {
    IdxLine parsed;
    // A blank or non-numeric column gives type 0. The instance fills columns 4 to 39, the generic
    // 40 to 75.
    parsed.type = std::atoi(column(line, 0, 4).c_str());
    parsed.instance = column(line, 4, 36);
    parsed.generic = column(line, 40, 36);
    return parsed;
}

// type 0: of any type.
bool ownedBy(const IdxFile& file, const IdxFile::Block& block, const std::string& generic, int type = 0) {
    // One matching entry is enough; a block with only a header belongs to nobody.
    for (size_t i = block.firstEntry; i < block.firstEntry + block.entryCount; ++i) {
        if (platform::equalsNoCase(file.entries[i].generic, generic) && (type == 0 || file.entries[i].type == type)) {
            return true;
        }
    }
    return false;
}

}  // namespace

IdxFile readIdxText(const std::string& text) {
    IdxFile file;
    size_t start = 0;
    // A closing newline adds no empty line: "a\nb\n" gives two.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (isHeader(line)) {
            IdxFile::Block block;
            block.lines.push_back(line);
            block.firstEntry = file.entries.size();
            file.blocks.push_back(std::move(block));
            continue;
        }
        if (file.blocks.empty()) {
            file.prefix.push_back(line);
        } else {
            file.blocks.back().lines.push_back(line);
            ++file.blocks.back().entryCount;
        }
        IdxLine parsed = parseLine(line);
        // The size before the push is the new entry's index; names are lowered so lookups can
        // ignore case.
        file.byInstance[platform::lowerCase(parsed.instance)].push_back(file.entries.size());
        file.entries.push_back(std::move(parsed));
    }
    return file;
}

bool hasIdxBlock(const IdxFile& file, const std::string& generic, int type) {
    for (const IdxFile::Block& block : file.blocks) {
        if (ownedBy(file, block, generic, type)) {
            return true;
        }
    }
    return false;
}

std::string replaceIdxBlock(const IdxFile& file, const std::string& generic, const std::vector<std::string>& block,
                            bool crlf) {
    // Pointers avoid copying lines; file and block both outlive them.
    std::vector<const std::string*> out;
    for (const std::string& line : file.prefix) {
        out.push_back(&line);
    }
    bool placed = false;
    for (const IdxFile::Block& each : file.blocks) {
        // No type is passed, so blocks of any type count as the generic's.
        if (!ownedBy(file, each, generic)) {
            for (const std::string& line : each.lines) {
                out.push_back(&line);
            }
        } else if (!placed) {
            for (const std::string& line : block) {
                out.push_back(&line);
            }
            // Further blocks of the same generic are dropped, leaving one.
            placed = true;
        }
    }
    // A generic without a block gets it at the end.
    if (!placed) {
        for (const std::string& line : block) {
            out.push_back(&line);
        }
    }
    std::string text;
    for (const std::string* line : out) {
        text += *line;
        // Every line gets the chosen ending, the last included, whatever it had when read.
        text += crlf ? "\r\n" : "\n";
    }
    return text;
}

}  // namespace standin
