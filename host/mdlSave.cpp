// Saving: the next version of a model's file in its own folder and, for a generic,
// the folder's family-table index file.
#include <algorithm>
#include <cstdio>

#include "ProMdl.h"
#include "ProNotify.h"
#include "driveCache.h"
#include "idxFile.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"

namespace standin::mdl {

namespace {

// Creates or replaces a file of a folder as a whole: a write that fails leaves what
// was there. A saved version is the user's work, on the disk before the save is done.
bool writeInto(const std::string& folder, const std::string& name, const std::string& text) {
    long long before = beforeWrite(folder);
    std::string error;
    if (!platform::writeFileReplacing(folder + name, text, &error, platform::WriteKind::Durable)) {
        return false;
    }
    noteWritten(folder, name, before);
    return true;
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

// Sets the generic's block of the folder's index file: the other generics' blocks stay
// in their order, a generic new to the file goes to the end. A nested family is one
// block under its top-level generic. A generic without instances loses its block.
void writeIdx(const Model& top, const std::string& folder) {
    const IdxStyle& style = state().idx;
    std::string generic = upper(top.name);
    std::vector<std::string> block;
    if (top.data.familyTable && !top.data.familyTable->rows.empty()) {
        std::vector<std::string> names;
        instancesOf(*top.data.familyTable, &names);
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
    }
    std::string name = idxNameOf(folder);
    const IdxFile* old = idxFileContent(folder + name);
    if (block.empty() && (old == nullptr || !hasIdxBlock(*old, generic, top.type))) {
        return;
    }
    std::string text = replaceIdxBlock(old == nullptr ? IdxFile() : *old, generic, block, style.crlf);
    if (!writeInto(folder, name, text)) {
        reportFault("index file " + folder + name + ": cannot be written");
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
        auto stored = highestVersion(folder, base);
        version = (stored ? stored->version : 0) + 1;
        std::string name = base + "." + std::to_string(version);
        path = folder + name;
        canSave = writeInto(folder, name, writeModelText(target->data));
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
    if (target->type == PRO_PART || target->type == PRO_ASSEMBLY) {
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
