// Models in session: look-up, what the host says about a model, session lists,
// dependency lists and erasing.
#include <cstdint>
#include <set>

#include "ProMdl.h"
#include "ProNotify.h"
#include "mdlState.h"
#include "standin.h"

namespace standin::mdl {

namespace {

// Models shown in a window and, recursively, what they need.
std::set<unsigned> keptModels() {
    // The set is both the result and the record of visited models; pending holds models still to
    // be looked at, so the walk needs no recursion however deep the needs go.
    std::set<unsigned> kept;
    std::vector<Model*> pending;
    // The walk starts from open windows with a model id other than 0. The window stores that id as
    // a number, so it is turned into a handle for modelOf, and an id that gives no model adds no
    // start.
    for (const Window& window : state().windows) {
        if (window.open && window.model != 0) {
            if (Model* model = modelOf(reinterpret_cast<ProMdl>(static_cast<uintptr_t>(window.model)))) {
                pending.push_back(model);
            }
        }
    }
    while (!pending.empty()) {
        Model* model = pending.back();
        pending.pop_back();
        // A failed insert means the model was handled before. This ends the walk when models need
        // one another: if A needs B and B needs A, A is pushed a second time and dropped here.
        // Without the test the loop would not end.
        if (!kept.insert(model->id).second) {
            continue;
        }
        for (Model* needed : neededBy(*model)) {
            pending.push_back(needed);
        }
    }
    return kept;
}

// Turns stored references into a host array of name and type records. With no references it
// answers PRO_TK_E_NOT_FOUND before list or count is written. On success the array is handed over
// through list and no pointer to it is kept here.
ProError nameTypeList(const std::vector<std::string>& refs, ProMdlnameTypeRecord** list, int* count) {
    if (refs.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    // The append takes the address of array and can replace the pointer, so list receives it only
    // after the last append.
    ProArray array = nullptr;
    hostArrayAlloc(sizeof(ProMdlnameTypeRecord), &array);
    for (const std::string& ref : refs) {
        ModelRef parsed;
        parseModelRef(ref, &parsed);
        // The record starts zeroed, and 81 and 11 are the limits passed for its two fields. The
        // type is put in upper case, so the case used in the reference does not reach the caller.
        ProMdlnameTypeRecord record = {};
        copyToWide(record.name, 81, parsed.name);
        copyToWide(record.type, 11, upper(parsed.type));
        hostArrayAppend(&array, &record);
    }
    *list = static_cast<ProMdlnameTypeRecord*>(array);
    if (count != nullptr) {
        *count = static_cast<int>(refs.size());
    }
    return PRO_TK_NO_ERROR;
}

}  // namespace

// Takes out living models that are neither shown nor needed by a shown one. The answer is
// PRO_TK_NO_ERROR even when nothing was erased.
ProError eraseUnneeded() {
    std::set<unsigned> kept = keptModels();
    const Model* last = nullptr;
    // Only the models in session when the erase began: the handlers may bring models in
    // (and show them) while it runs.
    size_t count = state().models.size();
    // Indexing still works if the list grows during the loop, where an iterator could become
    // invalid. The reference is to the model itself, not to its slot in the list.
    for (size_t i = 0; i < count; ++i) {
        Model& model = *state().models[i];
        // The list can hold models that are no longer alive, so they are passed over. The kept set
        // is a snapshot from before the loop; windowShowing is asked again to spare a model that a
        // window has come to show since.
        if (model.alive && kept.count(model.id) == 0 && windowShowing(model.id) == 0) {
            takeOut(model);
            last = &model;
        }
    }
    // The whole erase raises one event, with the last model taken out. If of models 1, 2 and 3
    // only 2 is shown and it needs 1, then 3 is taken out and named in the event. No erased model
    // means no event.
    if (last != nullptr) {
        fireModelEvent(PRO_MDL_ERASE_POST_ALL, *last);
    }
    return PRO_TK_NO_ERROR;
}

}  // namespace standin::mdl

using namespace standin;
using namespace standin::mdl;

namespace standin::mdl {

// Both refusals come before takeOut, so PRO_TK_E_IN_USE leaves the model as it was. Here a need
// counts even if the model that has it is not shown: a part needed by a hidden assembly is
// refused, while eraseUnneeded can take out both.
ProError eraseIfUnused(Model& model) {
    if (windowShowing(model.id) != 0) {
        return PRO_TK_E_IN_USE;
    }
    for (const auto& other : state().models) {
        // Dead models no longer hold on to what they needed, and a model that lists itself must
        // not block its own erase.
        if (!other->alive || other.get() == &model) {
            continue;
        }
        for (Model* needed : neededBy(*other)) {
            if (needed == &model) {
                return PRO_TK_E_IN_USE;
            }
        }
    }
    takeOut(model);
    // The event reads the name and type from the model after takeOut, so takeOut must leave the
    // object and those fields in place.
    fireModelEvent(PRO_MDL_ERASE_POST_ALL, model);
    return PRO_TK_NO_ERROR;
}

}  // namespace standin::mdl

extern "C" {

// The handle is cleared once both pointers are known to be good, so an empty name or a failed
// look-up leaves null in it. Null arguments are refused before that.
VK_TOOLKIT_FUNCTION(ProMdlInit, (name, type, model), const wchar_t* name, ProMdlType type, ProMdl* model) {
    if (name == nullptr || model == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *model = nullptr;
    std::string text = narrowText(name);
    if (text.empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    // Names only: "m6<screw>" names no model in session.
    Model* found = text.find('<') == std::string::npos ? lookupModel(text, type) : nullptr;
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    *model = handleOf(found);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMdlDataGet, (model, data), ProMdl model, ProMdldata* data) {
    Model* found = modelOf(model);
    if (found == nullptr || data == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    fillModelData(*found, data);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMdlTypeGet, (model, type), ProMdl model, ProMdlType* type) {
    Model* found = modelOf(model);
    if (found == nullptr || type == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *type = found->type;
    return PRO_TK_NO_ERROR;
}

// Only solids have a subtype here; other models are refused as bad input. A subtype stored with
// the model wins, and without one the default is derived from its data.type.
VK_TOOLKIT_FUNCTION(ProMdlSubtypeGet, (model, subtype), ProMdl model, ProMdlsubtype* subtype) {
    Model* found = modelOf(model);
    if (found == nullptr || subtype == nullptr || !isSolid(found->type)) {
        return PRO_TK_BAD_INPUTS;
    }
    *subtype = found->data.subtype.value_or(defaultSubtype(found->data.type));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMdlNameGet, (model, name), ProMdl model, wchar_t* name) {
    Model* found = modelOf(model);
    if (found == nullptr || name == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The buffer's size is not passed in, so the caller must provide PRO_NAME_SIZE characters. The
    // result of the copy is the answer, so its failure reaches the caller.
    return copyToWide(name, PRO_NAME_SIZE, found->name);
}

VK_TOOLKIT_FUNCTION(ProMdlIsSkeleton, (model, skeleton), ProMdl model, ProBoolean* skeleton) {
    Model* found = modelOf(model);
    if (found == nullptr || skeleton == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *skeleton = found->data.skeleton ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

// The item's type equals the model's, which is how the parameter calls recognise it as the model
// itself; they do not read its id in that case.
VK_TOOLKIT_FUNCTION(ProMdlToModelitem, (model, item), ProMdl model, ProModelitem* item) {
    Model* found = modelOf(model);
    if (found == nullptr || item == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The model itself is the item of its own type; it has no id of its own.
    *item = ProModelitem{found->type, -1, model};
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMdlModificationVerify, (model, modified), ProMdl model, ProBoolean* modified) {
    Model* found = modelOf(model);
    if (found == nullptr || modified == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *modified = found->modified ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

// The handles are gathered before the host array is allocated. With no living model of exactly
// this type, no array is made, and models and count stay as the caller left them.
VK_TOOLKIT_FUNCTION(ProSessionMdlList, (type, models, count), ProMdlType type, ProMdl** models, int* count) {
    if (models == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::vector<ProMdl> found;
    for (const auto& model : state().models) {
        if (model->alive && model->type == type) {
            found.push_back(handleOf(model.get()));
        }
    }
    if (found.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    ProArray array = nullptr;
    hostArrayAlloc(sizeof(ProMdl), &array);
    for (ProMdl handle : found) {
        hostArrayAppend(&array, &handle);
    }
    *models = static_cast<ProMdl*>(array);
    if (count != nullptr) {
        *count = static_cast<int>(found.size());
    }
    return PRO_TK_NO_ERROR;
}

// The list comes from stored references and not from a look-up, so a dependency is listed whether
// or not it is in session.
VK_TOOLKIT_FUNCTION(ProMdlDependenciesList, (model, list, count), ProMdl model, ProMdlnameTypeRecord** list,
                    int* count) {
    Model* found = modelOf(model);
    if (found == nullptr || list == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return nameTypeList(found->data.dependencies, list, count);
}

VK_TOOLKIT_FUNCTION(ProMdlDeclaredList, (model, list, count), ProMdl model, ProMdlnameTypeRecord** list, int* count) {
    Model* found = modelOf(model);
    if (found == nullptr || list == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return nameTypeList(found->data.declared, list, count);
}

VK_TOOLKIT_FUNCTION(ProMdlEraseNotDisplayed, (), void) {
    return eraseUnneeded();
}

VK_TOOLKIT_FUNCTION(ProMdlErase, (model), ProMdl model) {
    Model* found = modelOf(model);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return eraseIfUnused(*found);
}

}  // extern "C"
