// Saving: the next version of a model's file in its own folder and, for a generic,
// the folder's family-table index file.
#include <algorithm>
#include <cstdio>

#include "ProMdl.h"
#include "ProNotify.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"

namespace standin::mdl {

namespace {

// Highest version of "name.type" in a folder (a plain file counts 0); -1 when none.
int highestVersion(const std::string& folder, const std::string& base) {
    int highest = -1;
    auto entries = platform::listFolder(folder);
    if (!entries) {
        return highest;
    }
    for (const platform::Entry& entry : *entries) {
        std::string name = lower(entry.name);
        int version = -1;
        if (name == base) {
            version = 0;
        } else if (name.size() > base.size() + 1 && name.compare(0, base.size() + 1, base + ".") == 0) {
            std::string digits = name.substr(base.size() + 1);
            if (digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos) {
                version = std::stoi(digits);
            }
        }
        if (entry.regular && version > highest) {
            highest = version;
        }
    }
    return highest;
}

ProError writeWhole(const std::string& path, const std::string& text) {
    FILE* out = platform::openFile(path, "wb");
    if (out == nullptr) {
        return PRO_TK_CANT_WRITE;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fclose(out) == 0 && written;
    if (!written) {
        platform::removeFile(path);
        return PRO_TK_CANT_WRITE;
    }
    return PRO_TK_NO_ERROR;
}

// The index file takes the folder's own name: "c:\lib\screws\" -> "screws.idx"; a
// drive's root takes the drive letter, which its own name "c:" contains.
std::string idxNameOf(const std::string& folder) {
    std::string trimmed = folder;
    while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) {
        trimmed.pop_back();
    }
    size_t slash = trimmed.find_last_of("\\/");
    std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (!last.empty() && last.back() == ':') {
        last.pop_back();
    }
    return last + ".idx";
}

// Every instance of a family tree, a row before the rows of its own table.
void instancesOf(const FamilyTable& table, std::vector<std::string>* names) {
    for (const FamilyRow& row : table.rows) {
        names->push_back(row.name);
        for (const FamilyTable& nested : row.nested) {
            instancesOf(nested, names);
        }
    }
}

std::string idxColumn(const std::string& line, size_t from, size_t width) {
    if (from >= line.size()) {
        return "";
    }
    std::string text = line.substr(from, width);
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// Rewrites the generic's block of the folder's index file: the other generics' blocks
// stay in their order, a generic new to the file goes to the end. A nested family is
// one block under its top-level generic.
void writeIdx(const Model& top, const std::string& folder) {
    const IdxStyle& style = state().idx;
    std::string generic = upper(top.name);
    std::vector<std::string> names;
    instancesOf(*top.data.familyTable, &names);
    std::vector<std::string> block;
    char line[128];
    std::snprintf(line, sizeof line, "INST_IDX%8d", static_cast<int>(names.size()));
    block.push_back(line);
    for (const std::string& name : names) {
        std::snprintf(line, sizeof line, "%-4d%-36.36s%-36.36s", top.type, upper(name).c_str(), generic.c_str());
        std::string text = line;
        if (style.unpadded) {
            text.erase(text.find_last_not_of(' ') + 1);
        }
        block.push_back(text);
    }

    std::string path = folder + idxNameOf(folder);
    std::string old;
    std::vector<std::string> prefix;
    std::vector<std::vector<std::string>> blocks;
    if (platform::readFile(path, &old)) {
        size_t start = 0;
        while (start < old.size()) {
            size_t end = old.find('\n', start);
            std::string text = old.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? old.size() : end + 1;
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
            }
            if (text.compare(0, 8, "INST_IDX") == 0) {
                blocks.push_back({text});
            } else if (blocks.empty()) {
                prefix.push_back(text);
            } else {
                blocks.back().push_back(text);
            }
        }
    }
    auto ownBlock = [&generic](const std::vector<std::string>& lines) {
        for (size_t i = 1; i < lines.size(); ++i) {
            if (sameText(idxColumn(lines[i], 40, 36), generic)) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> out = prefix;
    bool placed = false;
    for (const auto& lines : blocks) {
        if (!ownBlock(lines)) {
            out.insert(out.end(), lines.begin(), lines.end());
        } else if (!placed) {
            out.insert(out.end(), block.begin(), block.end());
            placed = true;
        }
    }
    if (!placed) {
        out.insert(out.end(), block.begin(), block.end());
    }
    std::string text;
    for (const std::string& each : out) {
        text += each + (style.crlf ? "\r\n" : "\n");
    }
    if (writeWhole(path, text) != PRO_TK_NO_ERROR) {
        reportFault("index file " + path + ": cannot be written");
    }
}

// Nested generics in session carry their own tables; the top generic's file holds them.
void gatherNestedTables(Model& top) {
    for (const auto& other : state().models) {
        if (!other->alive || !other->instance || other->type != top.type || !sameText(other->topGeneric, top.name) ||
            !other->data.familyTable) {
            continue;
        }
        if (FamilyRow* row = familyRowAt(*top.data.familyTable, other->rowPath)) {
            row->nested.assign(1, *other->data.familyTable);
        }
    }
}

}  // namespace

ProError save(Model& model) {
    Model* target = model.instance ? topGenericOf(model) : &model;
    std::string folder;
    bool canSave = target != nullptr;
    if (canSave) {
        folder = target->file.empty() ? platform::workingDirectory() : folderOfFile(target->file);
        auto marks = state().marks.find(fileNameOf(*target));
        canSave = !target->data.simulate.cannotSave && (marks == state().marks.end() || !marks->second.save);
    }
    std::string path;
    int version = 0;
    if (canSave) {
        if (target->data.familyTable) {
            gatherNestedTables(*target);
        }
        std::string base = fileNameOf(*target);
        version = std::max(highestVersion(folder, base), 0) + 1;
        path = folder + base + "." + std::to_string(version);
        canSave = writeWhole(path, writeModelText(target->data)) == PRO_TK_NO_ERROR;
    }
    if (!canSave) {
        fireDbms("dbms_save_object", &model, &model, PRO_TK_CANT_WRITE);
        return PRO_TK_CANT_WRITE;
    }
    target->file = path;
    target->version = version;
    splitFolder(folder, &target->device, &target->path);
    target->modified = false;
    model.modified = false;
    if (target->data.familyTable && !target->data.familyTable->rows.empty()) {
        writeIdx(*target, folder);
    }
    fireModelEvent(PRO_MDL_SAVE_POST, model);
    fireModelEvent(PRO_MDL_SAVE_POST_ALL, model);
    return PRO_TK_NO_ERROR;
}

}  // namespace standin::mdl

using namespace standin;
using namespace standin::mdl;

extern "C" {

VK_TOOLKIT_FUNCTION(ProMdlSave, (model), ProMdl model) {
    Model* found = modelOf(model);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return save(*found);
}

}  // extern "C"
