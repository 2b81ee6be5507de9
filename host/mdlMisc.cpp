// Layers and their display states, external references, selections and highlight,
// and manufacturing models.
#include <cstdint>

#include "ProExtRef.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProMfg.h"
#include "ProSelection.h"
#include "mdlState.h"
#include "standin.h"

namespace {

using namespace standin;
using namespace standin::mdl;

// The status reaches ProLayerDisplaystatusSetR19 from the caller as a bare value, so it is checked
// against the known ones before it is stored.
bool knownLayerStatus(int status) {
    return status == PRO_LAYER_TYPE_NORMAL || status == PRO_LAYER_TYPE_DISPLAY || status == PRO_LAYER_TYPE_BLANK ||
           status == PRO_LAYER_TYPE_HIDDEN || status == PRO_LAYER_TYPE_NONE;
}

// Returns the first match in list order. The pointer refers to an element of the model's own list,
// so it must not be kept while layers are added or removed.
Layer* layerNamed(Model& model, const wchar_t* name) {
    std::string text = narrowText(name);
    for (Layer& layer : model.data.layers) {
        if (sameText(layer.name, text)) {
            return &layer;
        }
    }
    return nullptr;
}

Layer* layerOf(const ProLayer* item, ProError* code) {
    *code = PRO_TK_BAD_INPUTS;
    Model* model = item == nullptr || item->type != PRO_LAYER ? nullptr : modelOf(item->owner);
    if (model == nullptr) {
        return nullptr;
    }
    // The id is the layer's position counted from 1, as ProMdlLayerVisit hands it out; id 1 is
    // element 0.
    if (item->id < 1 || static_cast<size_t>(item->id) > model->data.layers.size()) {
        *code = PRO_TK_E_NOT_FOUND;
        return nullptr;
    }
    *code = PRO_TK_NO_ERROR;
    return &model->data.layers[item->id - 1];
}

// The asked type is either a filter value or one exact type. An entry of type 2, for instance, is
// found by asking for 101 or 2, but not for 100.
bool wantedRefType(int asked, int type) {
    if (asked == 101) {
        return true;  // every reference type
    }
    if (asked == 100) {
        return type != 2 && type != 5;  // the external ones: not the local references
    }
    return asked == type;
}

// Common body of the children and parents queries. It returns an array of infos, each with its own
// array of reference handles, and records both levels so that ProExtRefInfoFree can release them
// together.
ProError externRefs(ProSolid solid, int type, ProExtRefInfo** infos, int* n_infos, bool children) {
    if (infos == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The caller must pass in a null list pointer. Overwriting one that is still in use would lose
    // the only address by which that list can be freed.
    if (*infos != nullptr) {
        return PRO_TK_E_IN_USE;
    }
    Model* model = modelOf(solid);
    if (model == nullptr || !isSolid(model->type) || !((type >= 1 && type <= 20) || type == 100 || type == 101)) {
        return PRO_TK_BAD_INPUTS;
    }
    const std::vector<ExtRefEntry>& entries = children ? model->data.externalChildren : model->data.externalParents;
    std::vector<const ExtRefEntry*> wanted;
    for (const ExtRefEntry& entry : entries) {
        if (wantedRefType(type, entry.type)) {
            wanted.push_back(&entry);
        }
    }
    // Nothing has been allocated up to here, so not found leaves the caller nothing to free.
    if (wanted.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    ProArray list = nullptr;
    hostArrayAlloc(sizeof(ProExtRefInfo), &list);
    std::vector<ProArray> referenceArrays;
    for (const ExtRefEntry* entry : wanted) {
        ProArray refs = nullptr;
        hostArrayAlloc(sizeof(ProExtRef), &refs);
        for (const ExtRefTarget& target : entry->references) {
            // The object is appended first and the new size becomes its handle, so the first
            // handle is 1 and a null handle never names a reference. Freeing the infos does not
            // remove these objects, so the numbers of later ones do not shift.
            state().extRefs.push_back(ExtRefObject{target.model, target.state});
            auto handle = reinterpret_cast<ProExtRef>(static_cast<uintptr_t>(state().extRefs.size()));
            hostArrayAppend(&refs, &handle);
        }
        referenceArrays.push_back(refs);
        // The array pointer is stored only after its last append, because appending may change it.
        // An entry without references still gets an array, with a count of 0.
        ProExtRefInfo info = {entry->type, static_cast<ProExtRef*>(refs), static_cast<int>(entry->references.size())};
        hostArrayAppend(&list, &info);
    }
    // The finished list's address is the key under which ProExtRefInfoFree finds the inner arrays,
    // so this must follow the last append to the list.
    state().extRefInfos[list] = referenceArrays;
    *infos = static_cast<ProExtRefInfo*>(list);
    if (n_infos != nullptr) {
        *n_infos = static_cast<int>(wanted.size());
    }
    return PRO_TK_NO_ERROR;
}

// Turns a handle back into its object: handle n is element n - 1, and 0 or a number beyond the end
// gives null.
const ExtRefObject* extRefOf(ProExtRef reference) {
    auto index = static_cast<size_t>(reinterpret_cast<uintptr_t>(reference));
    if (index == 0 || index > state().extRefs.size()) {
        return nullptr;
    }
    return &state().extRefs[index - 1];
}

SelectionObject* selectionOf(ProSelection selection) {
    auto index = static_cast<size_t>(reinterpret_cast<uintptr_t>(selection));
    // A freed selection keeps its slot and merely loses its live flag, so a stale handle is
    // refused while the handles after it stay valid.
    if (index == 0 || index > state().selections.size() || !state().selections[index - 1].live) {
        return nullptr;
    }
    return &state().selections[index - 1];
}

std::string selectedName(const SelectionObject& selection) {
    // A selection can outlive the model it points to; a question mark then stands in for the file
    // name.
    Model* model = modelOf(selection.item.owner);
    return model == nullptr ? "?" : fileNameOf(*model);
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProMdlLayerVisit, (model, action, filter, app_data), ProMdl model, ProLayerVisitAction action,
                    ProLayerFilterAction filter, void* app_data) {
    Model* found = modelOf(model);
    if (found == nullptr || action == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::vector<int> ids;
    // A layer's id is made from its position, so removing or reordering layers changes which layer
    // an id means.
    for (size_t i = 0; i < found->data.layers.size(); ++i) {
        ids.push_back(static_cast<int>(i + 1));
    }
    return visitItems<ProLayer>(
        ids,
        [model](int id) {
            return ProLayer{PRO_LAYER, id, model};
        },
        filter, action, app_data);
}

VK_TOOLKIT_FUNCTION(ProMdlLayerNamesGetR19, (model, names), ProMdl model, ProName** names) {
    Model* found = modelOf(model);
    if (found == nullptr || names == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    if (found->data.layers.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    ProArray array = nullptr;
    hostArrayAlloc(sizeof(ProName), &array);
    for (const Layer& layer : found->data.layers) {
        ProName name = {};
        copyToWide(name, PRO_NAME_SIZE, layer.name);
        // The array name decays to the address of its first character, so a whole ProName is
        // appended, zero-filled behind the text.
        hostArrayAppend(&array, name);
    }
    *names = static_cast<ProName*>(array);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProLayerDisplaystatusGetR19, (layer, status), ProLayerItemR19* layer, ProLayerDisplay* status) {
    Model* model = layer == nullptr ? nullptr : modelOf(layer->owner);
    if (model == nullptr || status == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The R19 calls identify a layer by owner and name, where ProLayerDisplaystatusGet goes by its
    // id.
    Layer* found = layerNamed(*model, layer->layer_name);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    *status = found->status;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProLayerDisplaystatusSetR19, (layer, status), ProLayerItemR19* layer, ProLayerDisplay status) {
    Model* model = layer == nullptr ? nullptr : modelOf(layer->owner);
    if (model == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    Layer* found = layerNamed(*model, layer->layer_name);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // The layer is looked up first, so an unknown layer with an unknown status gives not found.
    if (!knownLayerStatus(status)) {
        return PRO_TK_BAD_INPUTS;
    }
    found->status = status;
    // The model counts as modified even when the layer already had this status.
    model->modified = true;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProLayerDisplaystatusGet, (layer, status), ProLayer* layer, ProLayerDisplay* status) {
    ProError code = PRO_TK_NO_ERROR;
    Layer* found = layerOf(layer, &code);
    if (found == nullptr || status == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    *status = found->status;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProSolidExternChildrenGet, (solid, type, infos, n_infos), ProSolid solid, int type,
                    ProExtRefInfo** infos, int* n_infos) {
    return externRefs(solid, type, infos, n_infos, true);
}

VK_TOOLKIT_FUNCTION(ProSolidExternParentsGet, (solid, type, infos, n_infos), ProSolid solid, int type,
                    ProExtRefInfo** infos, int* n_infos) {
    return externRefs(solid, type, infos, n_infos, false);
}

VK_TOOLKIT_FUNCTION(ProExtRefInfoFree, (infos), ProExtRefInfo** infos) {
    if (infos == nullptr || *infos == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Only lists that externRefs recorded are accepted. A list freed before is no longer recorded,
    // so a second attempt through a copied pointer gives bad inputs.
    auto found = state().extRefInfos.find(*infos);
    if (found == state().extRefInfos.end()) {
        return PRO_TK_BAD_INPUTS;
    }
    // The inner arrays are taken from the record, not from the infos, so changes the caller made
    // to those do not matter. The entry is erased last because this loop still reads it.
    for (ProArray refs : found->second) {
        hostArrayFree(&refs);
    }
    ProArray list = *infos;
    hostArrayFree(&list);
    state().extRefInfos.erase(found);
    *infos = nullptr;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProExtRefMdlGet, (reference, model), ProExtRef reference, ProMdl* model) {
    const ExtRefObject* found = extRefOf(reference);
    if (found == nullptr || model == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The reference is resolved at the time of the call, so a valid handle can still give not
    // found, with *model left as it was.
    Model* referenced = modelOfRef(found->model);
    if (referenced == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    *model = handleOf(referenced);
    return PRO_TK_NO_ERROR;
}

// Returns the state copied when the infos were fetched; a later change to the model's entries does
// not show through an old handle.
VK_TOOLKIT_FUNCTION(ProExtRefStateGet, (reference, state_out), ProExtRef reference, int* state_out) {
    const ExtRefObject* found = extRefOf(reference);
    if (found == nullptr || state_out == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *state_out = found->state;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProSelectionAlloc, (component_path, item, selection), void* component_path, ProModelitem* item,
                    ProSelection* selection) {
    (void)component_path;
    // Only the item's owner is verified; its type and id are taken as given. The item is copied,
    // so the caller's record need not outlive the selection.
    if (item == nullptr || selection == nullptr || modelOf(item->owner) == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    state().selections.push_back(SelectionObject{*item, true});
    *selection = reinterpret_cast<ProSelection>(static_cast<uintptr_t>(state().selections.size()));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProSelectionHighlight, (selection, colour), ProSelection selection, int colour) {
    SelectionObject* found = selectionOf(selection);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Highlighting is a line of text added to the session state. Colour 4 on a selection whose
    // model is gone is logged as "highlight ? 4".
    state().highlights.push_back("highlight " + selectedName(*found) + " " + std::to_string(colour));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProSelectionUnhighlight, (selection), ProSelection selection) {
    SelectionObject* found = selectionOf(selection);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The line is added whether or not a highlight came before it, so the list shows the calls in
    // order rather than what is lit.
    state().highlights.push_back("unhighlight " + selectedName(*found));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProSelectionFree, (selection), ProSelection* selection) {
    SelectionObject* found = selection == nullptr ? nullptr : selectionOf(*selection);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The slot is kept, since removing it would shift the handles of later selections. Clearing
    // the caller's variable does not reach copies of the handle; those fail on the live flag.
    found->live = false;
    *selection = nullptr;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMfgTypeGet, (mfg, type), ProMdl mfg, int* type) {
    Model* model = modelOf(mfg);
    // A manufacturing model without manufacturing data still succeeds below, with the type -1.
    if (model == nullptr || model->type != PRO_MFG || type == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *type = model->data.mfg ? model->data.mfg->type : -1;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMfgAssemGet, (mfg, assembly), ProMdl mfg, ProAssembly* assembly) {
    Model* model = modelOf(mfg);
    if (model == nullptr || model->type != PRO_MFG || assembly == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The data and the reference are tested before they are used. Missing data, an empty reference
    // and one that resolves to no model all end in the same not found.
    Model* found =
        model->data.mfg && !model->data.mfg->assembly.empty() ? modelOfRef(model->data.mfg->assembly) : nullptr;
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    *assembly = handleOf(found);
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
