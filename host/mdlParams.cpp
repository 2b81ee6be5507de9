// Parameters of model items: the model itself and its features, each holding its
// parameters in creation order; and the typed values they exchange with callers.
#include <cwchar>

#include "ProModelitem.h"
#include "ProParameter.h"
#include "mdlState.h"
#include "standin.h"

using namespace standin;
using namespace standin::mdl;

namespace standin::mdl {

// The value is built in a local and copied out at the end, so a refused text leaves the target
// unchanged. Its counterpart is valueToHost.
bool valueFromHost(const ProParamvalue& from, ParamValue* to) {
    ParamValue value;
    value.type = from.type;
    switch (from.type) {
        case PARAM_DOUBLE:
            value.number = from.number;
            break;
        case PARAM_STRING:
            // The host's field holds a line; a text that is not ended in it is refused.
            if (wcsnlen(from.text, PRO_LINE_SIZE) == PRO_LINE_SIZE) {
                return false;
            }
            // The end mark was found within the field, so the conversion stops inside it. The
            // longest text accepted has PRO_LINE_SIZE - 1 characters.
            value.text = narrowText(from.text);
            break;
        case PARAM_BOOLEAN:
            // A value other than PRO_B_FALSE counts as true, so odd non-zero values are stored as
            // a plain true.
            value.boolean = from.boolean != PRO_B_FALSE;
            break;
        // The remaining types share the integer field; the type copied above keeps them apart.
        default:
            value.integer = from.integer;
            break;
    }
    *to = value;
    return true;
}

// The target is cleared first, so the fields its type does not use hold zeros instead of the
// caller's old content.
ProError valueToHost(const ParamValue& from, ProParamvalue* to) {
    *to = ProParamvalue{};
    to->type = from.type;
    switch (from.type) {
        case PARAM_DOUBLE:
            to->number = from.number;
            return PRO_TK_NO_ERROR;
        case PARAM_STRING:
            // A failed copy is reported as PRO_TK_LINE_TOO_LONG, whatever code copyToWide gave.
            return copyToWide(to->text, PRO_LINE_SIZE, from.text) == PRO_TK_NO_ERROR ? PRO_TK_NO_ERROR
                                                                                     : PRO_TK_LINE_TOO_LONG;
        case PARAM_BOOLEAN:
            to->boolean = from.boolean ? PRO_B_TRUE : PRO_B_FALSE;
            return PRO_TK_NO_ERROR;
        default:
            to->integer = static_cast<int>(from.integer);
            return PRO_TK_NO_ERROR;
    }
}

// Returns the first match, or null. The pointer leads into the vector, so it must not be used
// after a parameter is added or erased.
Parameter* findParameter(std::vector<Parameter>& parameters, const std::string& name) {
    for (Parameter& parameter : parameters) {
        if (sameText(parameter.name, name)) {
            return &parameter;
        }
    }
    return nullptr;
}

// Called after a parameter is set, created or deleted. The modified flag is what
// ProMdlModificationVerify reports; regenerationStatus is touched for solids only.
void markChanged(Model& model) {
    model.modified = true;
    if (isSolid(model.type)) {
        model.regenerationStatus = 1;
    }
}

}  // namespace standin::mdl

namespace {

// Where an item's parameters live. Both pointers are borrowed from the session's model and nothing
// here frees them.
struct Owner {
    Model* model = nullptr;
    std::vector<Parameter>* parameters = nullptr;
};

// The parameters of an item: the model's own for an item of the model's type, a
// feature's for a feature.
bool ownerOf(const ProModelitem* item, Owner* owner) {
    if (item == nullptr) {
        return false;
    }
    Model* model = modelOf(item->owner);
    if (model == nullptr) {
        return false;
    }
    // The model is stored before the item is known to have parameters, so a false answer can leave
    // it set with parameters still null. Callers must use the owner only after true.
    owner->model = model;
    if (item->type == model->type) {
        owner->parameters = &model->data.parameters;
        return true;
    }
    // The id matters only for a feature. An id the model does not have and an item type without
    // parameters fail alike.
    if (item->type == PRO_FEATURE) {
        if (Feature* feature = featureById(*model, item->id)) {
            owner->parameters = &feature->parameters;
            return true;
        }
    }
    return false;
}

// A name as the host takes it: ended within its field, not empty.
bool nameOf(const wchar_t* text, std::string* name) {
    // The null test must come first, since the other two read the text. A name of PRO_NAME_SIZE -
    // 1 characters passes; one character more leaves no room for the end mark and is refused.
    if (text == nullptr || wcsnlen(text, PRO_NAME_SIZE) == PRO_NAME_SIZE || text[0] == L'\0') {
        return false;
    }
    *name = narrowText(text);
    return true;
}

// The common first step of get, set and delete. The caller's ProParameter holds an owner and a
// name, not a pointer, so it is looked up again on each call and gives PRO_TK_E_NOT_FOUND once the
// parameter is deleted.
ProError parameterOf(ProParameter* parameter, Owner* owner, Parameter** found) {
    std::string name;
    if (parameter == nullptr || !ownerOf(&parameter->owner, owner) || !nameOf(parameter->name, &name)) {
        return PRO_TK_BAD_INPUTS;
    }
    *found = findParameter(*owner->parameters, name);
    return *found == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProParameterInit, (owner, name, parameter), ProModelitem* owner, const wchar_t* name,
                    ProParameter* parameter) {
    Owner found;
    std::string text;
    if (!ownerOf(owner, &found) || !nameOf(name, &text) || parameter == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    Parameter* existing = findParameter(*found.parameters, text);
    if (existing == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // The name written back is the stored one, not the caller's text. The caller's structure is
    // filled only after the parameter has been found.
    parameter->owner = *owner;
    copyToWide(parameter->name, PRO_NAME_SIZE, existing->name);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProParameterValueGet, (parameter, value), ProParameter* parameter, ProParamvalue* value) {
    Owner owner;
    Parameter* found = nullptr;
    ProError code = parameterOf(parameter, &owner, &found);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    // The parameter is resolved before the value pointer is tested, so a missing parameter with a
    // null value answers PRO_TK_E_NOT_FOUND.
    if (value == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // An unreadable parameter exists but gives no value until ProParameterValueSet writes one and
    // clears the mark.
    if (found->unreadable) {
        return PRO_TK_GENERAL_ERROR;
    }
    return valueToHost(found->value, value);
}

VK_TOOLKIT_FUNCTION(ProParameterValueSet, (parameter, value), ProParameter* parameter, ProParamvalue* value) {
    Owner owner;
    Parameter* found = nullptr;
    ProError code = parameterOf(parameter, &owner, &found);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    ParamValue written;
    // A set cannot change the type: an integer offered to a PARAM_DOUBLE parameter is refused. The
    // conversion goes to a local, so a refusal leaves the stored value and the model's modified
    // flag alone.
    if (value == nullptr || value->type != found->value.type || !valueFromHost(*value, &written)) {
        return PRO_TK_BAD_INPUTS;
    }
    found->value = written;
    found->unreadable = false;
    markChanged(*owner.model);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProParameterCreate, (owner, name, value, parameter), ProModelitem* owner, const wchar_t* name,
                    ProParamvalue* value, ProParameter* parameter) {
    Owner found;
    std::string text;
    ParamValue created;
    if (!ownerOf(owner, &found) || !nameOf(name, &text) || value == nullptr || !valueFromHost(*value, &created)) {
        return PRO_TK_BAD_INPUTS;
    }
    // Names are unique within one owner. The same name may exist on the model and on its features,
    // because only this owner's list is searched.
    if (findParameter(*found.parameters, text) != nullptr) {
        return PRO_TK_E_FOUND;
    }
    // Appending keeps the creation order. It may move the vector's storage, so pointers from
    // findParameter do not outlive it.
    found.parameters->push_back(Parameter{text, created, false});
    markChanged(*found.model);
    // The returned parameter is optional; a caller that passes null still gets the parameter
    // created.
    if (parameter != nullptr) {
        parameter->owner = *owner;
        copyToWide(parameter->name, PRO_NAME_SIZE, text);
    }
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProParameterDelete, (parameter), ProParameter* parameter) {
    Owner owner;
    Parameter* found = nullptr;
    ProError code = parameterOf(parameter, &owner, &found);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    // The distance from the start of the storage turns the pointer into a position: the third
    // parameter gives 2. The later ones move up one place and keep their order.
    owner.parameters->erase(owner.parameters->begin() + (found - owner.parameters->data()));
    markChanged(*owner.model);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProParameterVisit, (owner, filter, action, app_data), ProModelitem* owner,
                    ProParameterFilter filter, ProParameterAction action, void* app_data) {
    Owner found;
    if (!ownerOf(owner, &found) || action == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The visit runs over a copy of the names, so an action that creates or deletes parameters
    // does not disturb the loop. A parameter created during the visit is not in the copy.
    std::vector<std::string> names;
    for (const Parameter& parameter : *found.parameters) {
        names.push_back(parameter.name);
    }
    ProModelitem item = *owner;
    // Each name is turned into a ProParameter on the stack. The owner item is captured by value,
    // so the result does not depend on the caller's structure staying unchanged.
    return visitItems<ProParameter>(
        names,
        [item](const std::string& name) {
            ProParameter parameter = {};
            parameter.owner = item;
            copyToWide(parameter.name, PRO_NAME_SIZE, name);
            return parameter;
        },
        filter, action, app_data);
}

}  // extern "C"
