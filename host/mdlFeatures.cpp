// Features and assembly components of solids, and model items.
#include "ProAsmcomp.h"
#include "ProFeature.h"
#include "ProMdl.h"
#include "ProModelitem.h"
#include "mdlState.h"
#include "standin.h"

namespace {

using namespace standin;
using namespace standin::mdl;

// The feature an item names; *code says why there is none.
Feature* featureOf(const ProModelitem* item, Model** owner, ProError* code) {
    *code = PRO_TK_BAD_INPUTS;
    // The code starts out as bad inputs, so a null item, an item of another type and an owner that
    // modelOf does not resolve all report that; only a failed id lookup turns it into not found.
    if (item == nullptr || item->type != PRO_FEATURE) {
        return nullptr;
    }
    Model* model = modelOf(item->owner);
    if (model == nullptr) {
        return nullptr;
    }
    Feature* feature = featureById(*model, item->id);
    if (feature == nullptr) {
        *code = PRO_TK_E_NOT_FOUND;
        return nullptr;
    }
    // The owner is written on success only, so a caller that asks for it has to check the returned
    // feature before using it.
    if (owner != nullptr) {
        *owner = model;
    }
    *code = PRO_TK_NO_ERROR;
    return feature;
}

// Narrows featureOf to features of the component type. A code set by featureOf passes through
// unchanged, while a feature that exists but is no component gives bad inputs rather than not
// found.
Feature* componentOf(const ProAsmcomp* component, ProError* code) {
    Feature* feature = featureOf(component, nullptr, code);
    if (feature != nullptr && feature->type != FEATURE_COMPONENT) {
        *code = PRO_TK_BAD_INPUTS;
        return nullptr;
    }
    return feature;
}

// Common body of the yes/no component queries below: the pointer to member picks which bool of the
// feature is read, so a new query needs only a new field. The component is checked before the
// output pointer, and *flag stays untouched on failure.
ProError flagOf(ProAsmcomp* component, ProBoolean* flag, bool Feature::*member) {
    ProError code = 0;
    Feature* feature = componentOf(component, &code);
    if (feature == nullptr) {
        return code;
    }
    if (flag == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *flag = feature->*member ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

// Two features without a group do not count as the same group. Both the udf and the instance name
// must match, so two instances of one udf stay apart.
bool sameGroup(const Feature& a, const Feature& b) {
    return a.group && b.group && a.group->udf == b.group->udf && a.group->instance == b.group->instance;
}

// The groups of a solid by their first feature's index: consecutive features with the
// same group form one.
std::vector<size_t> groupStarts(const Model& model) {
    std::vector<size_t> starts;
    const std::vector<Feature>& features = model.data.features;
    for (size_t i = 0; i < features.size(); ++i) {
        // With groups A, A, none, A the starts are 0 and 3: index 3 opens a new group because its
        // predecessor has none. Testing i == 0 first keeps features[i - 1] from being read before
        // the beginning.
        if (features[i].group && (i == 0 || !sameGroup(features[i - 1], features[i]))) {
            starts.push_back(i);
        }
    }
    return starts;
}

// The index of the first feature of a group record; features.size() when it names none.
size_t groupStart(const ProGroup* group, Model** owner) {
    *owner = group == nullptr ? nullptr : modelOf(group->owner);
    // The returned 0 is also a valid index, so callers have to look at *owner before they trust
    // the result.
    if (*owner == nullptr) {
        return 0;
    }
    const std::vector<Feature>& features = (*owner)->data.features;
    for (size_t start : groupStarts(**owner)) {
        // A group record carries the id of its first feature, so the id of a later member matches
        // no start and ends in features.size().
        if (features[start].id == group->id) {
            return start;
        }
    }
    return features.size();
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProSolidFeatVisit, (solid, action, filter, app_data), ProSolid solid, ProFeatureVisitAction action,
                    ProFeatureFilterAction filter, void* app_data) {
    Model* model = modelOf(solid);
    if (model == nullptr || !isSolid(model->type) || action == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The ids are copied before the first callback runs, so an action that changes the feature
    // list does not upset a loop over it.
    std::vector<int> ids;
    for (const Feature& feature : model->data.features) {
        ids.push_back(feature.id);
    }
    return visitItems<ProFeature>(
        ids,
        [solid](int id) {
            return ProFeature{PRO_FEATURE, id, solid};
        },
        filter, action, app_data);
}

VK_TOOLKIT_FUNCTION(ProFeatureTypeGet, (feature, type), ProFeature* feature, int* type) {
    ProError code = PRO_TK_NO_ERROR;
    Feature* found = featureOf(feature, nullptr, &code);
    // The feature is judged before the output pointer: an unknown id together with a null type
    // reports not found, not bad inputs. The other getters built on featureOf and componentOf keep
    // this order.
    if (found == nullptr || type == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    *type = found->type;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFeatureStatusGet, (feature, status), ProFeature* feature, int* status) {
    ProError code = PRO_TK_NO_ERROR;
    Feature* found = featureOf(feature, nullptr, &code);
    if (found == nullptr || status == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    *status = found->status;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFeatureIsEmbedded, (feature, embedded), ProFeature* feature, ProBoolean* embedded) {
    ProError code = PRO_TK_NO_ERROR;
    Feature* found = featureOf(feature, nullptr, &code);
    if (found == nullptr || embedded == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    *embedded = found->embedded ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

// Builds an item only for something the owner really has; *item is written on success alone. What
// counts as existing depends on the type: features are matched by their stored id, layers by their
// position in the list.
VK_TOOLKIT_FUNCTION(ProModelitemInit, (owner, id, type, item), ProMdl owner, int id, ProType type, ProModelitem* item) {
    Model* model = modelOf(owner);
    if (model == nullptr || item == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    bool found = false;
    if (type == PRO_FEATURE) {
        for (const Feature& feature : model->data.features) {
            found = found || feature.id == id;
        }
    } else if (type == PRO_LAYER) {
        // Layer ids are positions counted from 1, so with three layers the ids 1 to 3 are found.
        // Without the lower bound, 0 would pass the size test and later index the element before
        // the first.
        found = id >= 1 && static_cast<size_t>(id) <= model->data.layers.size();
    } else {
        // For an item that stands for the model itself only the type is compared; the id is stored
        // as the caller gave it.
        found = type == model->type;
    }
    if (!found) {
        return PRO_TK_E_NOT_FOUND;
    }
    *item = ProModelitem{type, id, owner};
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProModelitemIsHidden, (item, hidden), ProModelitem* item, ProBoolean* hidden) {
    ProError code = PRO_TK_NO_ERROR;
    if (item == nullptr || hidden == nullptr || modelOf(item->owner) == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *hidden = PRO_B_FALSE;
    // Only features carry a hidden flag. Items of other types report false once their owner
    // resolves, and their id is not looked up.
    if (item->type == PRO_FEATURE) {
        Feature* found = featureOf(item, nullptr, &code);
        if (found == nullptr) {
            return code;
        }
        *hidden = found->hidden ? PRO_B_TRUE : PRO_B_FALSE;
    }
    return PRO_TK_NO_ERROR;
}

// The name comes from the feature, the layer or the model itself, depending on the item's type.
// The caller's buffer must hold PRO_NAME_SIZE wide characters, because that is the capacity
// copyToWide is told.
VK_TOOLKIT_FUNCTION(ProModelitemNameGet, (item, name), ProModelitem* item, wchar_t* name) {
    ProError code = PRO_TK_NO_ERROR;
    Model* model = item == nullptr ? nullptr : modelOf(item->owner);
    if (model == nullptr || name == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string text;
    if (item->type == PRO_FEATURE) {
        Feature* found = featureOf(item, nullptr, &code);
        if (found == nullptr) {
            return code;
        }
        text = found->name;
    } else if (item->type == PRO_LAYER) {
        // The range is checked before the subscript below, which subtracts 1 from the id.
        if (item->id < 1 || static_cast<size_t>(item->id) > model->data.layers.size()) {
            return PRO_TK_E_NOT_FOUND;
        }
        text = model->data.layers[item->id - 1].name;
    } else if (item->type == model->type) {
        text = model->name;
    } else {
        return PRO_TK_BAD_INPUTS;
    }
    // An item that exists but has no name is reported as not found too, so this code alone does
    // not prove that the item is missing.
    if (text.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    return copyToWide(name, PRO_NAME_SIZE, text);
}

VK_TOOLKIT_FUNCTION(ProAsmcompMdlGet, (component, model), ProAsmcomp* component, ProMdl* model) {
    ProError code = PRO_TK_NO_ERROR;
    Feature* found = componentOf(component, &code);
    if (found == nullptr || model == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    *model = nullptr;
    // A component stores a textual reference to its model, which is resolved on each call. When it
    // does not resolve, the caller gets not found and the null written above.
    Model* placed = modelOfRef(found->model);
    if (placed == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    *model = handleOf(placed);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProAsmcompMdlNameGet, (component, type, name), ProAsmcomp* component, ProMdlType* type,
                    wchar_t* name) {
    ProError code = PRO_TK_NO_ERROR;
    Feature* found = componentOf(component, &code);
    if (found == nullptr || type == nullptr || name == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    // Type and name are taken from the reference text itself, so they can be had even where
    // ProAsmcompMdlGet finds no model. The name buffer needs PRO_LINE_SIZE characters here, not
    // PRO_NAME_SIZE.
    ModelRef ref;
    parseModelRef(found->model, &ref);
    *type = modelTypeCode(ref.type);
    return copyToWide(name, PRO_LINE_SIZE, ref.name);
}

VK_TOOLKIT_FUNCTION(ProAsmcompIsBulkitem, (component, flag), ProAsmcomp* component, ProBoolean* flag) {
    return flagOf(component, flag, &Feature::bulk);
}

VK_TOOLKIT_FUNCTION(ProAsmcompIsUnplaced, (component, flag), ProAsmcomp* component, ProBoolean* flag) {
    return flagOf(component, flag, &Feature::unplaced);
}

// Placed is a stored flag of its own, not the negation of unplaced, so neither answer can be
// derived from the other.
VK_TOOLKIT_FUNCTION(ProAsmcompIsPlaced, (component, flag), ProAsmcomp* component, ProBoolean* flag) {
    return flagOf(component, flag, &Feature::placed);
}

VK_TOOLKIT_FUNCTION(ProAsmcompIsSubstitute, (component, flag), ProAsmcomp* component, ProBoolean* flag) {
    return flagOf(component, flag, &Feature::substitute);
}

VK_TOOLKIT_FUNCTION(ProAsmcompIsPackaged, (component, flag), ProAsmcomp* component, ProBoolean* flag) {
    return flagOf(component, flag, &Feature::packaged);
}

VK_TOOLKIT_FUNCTION(ProAsmcompIsFrozen, (component, flag), ProAsmcomp* component, ProBoolean* flag) {
    return flagOf(component, flag, &Feature::frozen);
}

VK_TOOLKIT_FUNCTION(ProAsmcompIsUnderconstrained, (component, flag), ProAsmcomp* component, ProBoolean* flag) {
    return flagOf(component, flag, &Feature::underconstrained);
}

VK_TOOLKIT_FUNCTION(ProSolidGroupVisit, (solid, action, filter, app_data), ProSolid solid, ProGroupVisitAction action,
                    ProGroupFilterAction filter, void* app_data) {
    Model* model = modelOf(solid);
    if (model == nullptr || !isSolid(model->type) || action == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::vector<int> ids;
    // Each run of features with the same group is visited once, under the id of its first feature
    // and in list order; features without a group add nothing.
    for (size_t start : groupStarts(*model)) {
        ids.push_back(model->data.features[start].id);
    }
    return visitItems<ProGroup>(
        ids,
        [solid](int id) {
            return ProGroup{solid, id};
        },
        filter, action, app_data);
}

// Finds the group record of any member by walking back to the start of its run, so the result
// equals the one ProSolidGroupVisit hands out. If features 5, 6 and 7 share a group, asking for 7
// goes from index 2 to index 0 and returns id 5.
VK_TOOLKIT_FUNCTION(ProFeatureGroupGet, (feature, group), ProFeature* feature, ProGroup* group) {
    ProError code = 0;
    Model* owner = nullptr;
    Feature* found = featureOf(feature, &owner, &code);
    if (found == nullptr || group == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    if (!found->group) {
        return PRO_TK_E_NOT_FOUND;
    }
    const std::vector<Feature>& features = owner->data.features;
    // The subtraction gives the index only because found points into this same vector; a copy of
    // the feature would not do.
    size_t at = static_cast<size_t>(found - features.data());
    while (at > 0 && sameGroup(features[at - 1], features[at])) {
        --at;
    }
    *group = ProGroup{feature->owner, features[at].id};
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUdfNameGet, (group, udf_name, instance_name), ProGroup* group, wchar_t* udf_name,
                    wchar_t* instance_name) {
    Model* owner = nullptr;
    size_t start = groupStart(group, &owner);
    // The owner is tested first because groupStart returns 0 without one. A group id that starts
    // no run gives bad inputs here, not not found.
    if (owner == nullptr || start >= owner->data.features.size() || udf_name == nullptr || instance_name == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Dereferencing is valid since groupStarts lists only features that have a group.
    const FeatureGroup& names = *owner->data.features[start].group;
    ProError udf = copyToWide(udf_name, PRO_NAME_SIZE, names.udf);
    ProError instance = copyToWide(instance_name, PRO_NAME_SIZE, names.instance);
    // Both names are copied whatever the first copy returns; if both fail, the udf's error is the
    // one reported.
    return udf != PRO_TK_NO_ERROR ? udf : instance;
}

}  // extern "C"
