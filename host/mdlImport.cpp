// Importing foreign part files: what a file would import as, and the new, unsaved part
// an import brings into session.
#include <memory>

#include "ProIntfimport.h"
#include "ProMdl.h"
#include "foreignPart.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"

namespace {

using namespace standin;
using namespace standin::mdl;

// The foreign part a file holds; the host's code when it holds none.
ProError readForeignFile(const std::string& file, ForeignPart* part) {
    std::string text;
    // A folder or a missing path fails the kind test, so no read is tried on it.
    if (platform::kind(file) != platform::Kind::File || !platform::readFile(file, &text)) {
        return PRO_TK_CANT_OPEN;
    }
    // Text that is no foreign part at all is turned down quietly; text that is one but is
    // malformed also gets its fault reported below.
    if (!isForeignPartText(text)) {
        return PRO_TK_E_NOT_FOUND;
    }
    std::string fault;
    if (!readForeignPartText(text, part, &fault)) {
        reportFault("foreign part file " + platform::absolutePath(file) + ": " + fault);
        return PRO_TK_INVALID_FILE;
    }
    return PRO_TK_NO_ERROR;
}

// The length must stay below PRO_NAME_SIZE to leave room for the terminator. The dot is among the
// refused characters, so "bolt.prt" is no valid name while "bolt" is.
bool validModelName(const std::string& name) {
    return !name.empty() && name.size() < PRO_NAME_SIZE && name.find_first_of("<>.\\/: \t") == std::string::npos;
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProIntfimportSourceTypeGet, (file, import_type, model_type), const wchar_t* file, int import_type,
                    ProMdlType* model_type) {
    if (file == nullptr || model_type == nullptr || import_type != VK_INTF_IMPORT_FOREIGN_PART) {
        return PRO_TK_BAD_INPUTS;
    }
    // The whole file is parsed although only the type is wanted, so a malformed part fails here
    // just as it would in the import.
    ForeignPart part;
    ProError result = readForeignFile(narrowText(file), &part);
    if (result == PRO_TK_NO_ERROR) {
        *model_type = PRO_PART;
    }
    return result;
}

VK_TOOLKIT_FUNCTION(ProIntfimportModelCreate, (file, import_type, model_type, new_name, unused1, unused2, model),
                    const wchar_t* file, int import_type, ProMdlType model_type, const wchar_t* new_name,
                    const void* unused1, const void* unused2, ProMdl* model) {
    (void)unused1;
    (void)unused2;
    if (file == nullptr || new_name == nullptr || model == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *model = nullptr;
    if (import_type != VK_INTF_IMPORT_FOREIGN_PART || model_type != PRO_PART) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string name = narrowText(new_name);
    if (!validModelName(name)) {
        return PRO_TK_INVALID_NAME;
    }
    // Name and duplicate checks come before the file is read, so a taken name is reported even if
    // the file is bad.
    if (lookupModel(name, PRO_PART) != nullptr) {
        return PRO_TK_E_FOUND;
    }
    ForeignPart part;
    ProError result = readForeignFile(narrowText(file), &part);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    // The model is built outside the session and entered only when complete, so no failed import
    // leaves a partial part behind.
    auto made = std::make_unique<Model>();
    made->name = upper(name);
    made->type = PRO_PART;
    made->data.type = "prt";
    made->data.parameters = part.parameters;
    made->data.material = part.material;
    // The current material must also be in the list, because the material calls look names up
    // there.
    if (!part.material.empty()) {
        made->data.materials.push_back(part.material);
    }
    // No file, no folder: the first save puts it into the working directory.
    made->modified = true;
    *model = handleOf(enterSession(std::move(made)));
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
