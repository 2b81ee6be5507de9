// The stand-in's foreign part files: parts written by another system, which the host
// cannot open as models of its own but imports (import type 21) as new parts. A small
// line format of its own, described in docs/model-files.md. The reader takes text from
// memory (so a fuzz target can call it) and refuses anything it does not know, naming
// the line and the fault.
#ifndef VK_FOREIGN_PART_H
#define VK_FOREIGN_PART_H

#include <string>
#include <vector>

#include "modelFile.h"

namespace standin {

// The first line of every foreign part file.
inline constexpr const char* foreignPartMark = "VKSTANDIN-FOREIGN-PART 1";

struct ForeignPart {
    std::vector<Parameter> parameters;  // in file order
    std::string material;               // "" for none
};

// True when the text's first line is the mark (blanks around it and a closing "\r"
// allowed), whatever follows: the file claims to be a foreign part.
bool isForeignPartText(const std::string& text);
// Reads a foreign part file's text. On a fault: false and *fault = "line L: <what is
// wrong>" (a text without the mark: line 1).
bool readForeignPartText(const std::string& text, ForeignPart* part, std::string* fault);

}  // namespace standin

#endif
