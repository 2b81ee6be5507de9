// Family-table roles: whether a model has a table, and an instance's generics.
#include "ProFamtable.h"
#include "ProMdl.h"
#include "mdlState.h"
#include "standin.h"

using namespace standin;
using namespace standin::mdl;

extern "C" {

VK_TOOLKIT_FUNCTION(ProFamtableInit, (model, table), ProMdl model, ProFamtable* table) {
    if (modelOf(model) == nullptr || table == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    table->owner = model;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFamtableCheck, (table), ProFamtable* table) {
    Model* model = table == nullptr ? nullptr : modelOf(table->owner);
    if (model == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    if (!model->data.familyTable) {
        return PRO_TK_E_NOT_FOUND;
    }
    return model->data.familyTable->rows.empty() ? PRO_TK_EMPTY : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFaminstanceGenericGet, (instance, immediate, generic), ProMdl instance, ProBoolean immediate,
                    ProMdl* generic) {
    Model* model = modelOf(instance);
    if (model == nullptr || generic == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *generic = nullptr;
    if (!model->instance) {
        return PRO_TK_E_NOT_FOUND;
    }
    std::string name = immediate ? model->genericName : model->topGeneric;
    Model* found = lookupModel(name, model->type);
    if (found == nullptr) {
        // Brought back in from where the instance's family lives, then the search path.
        Location where = locationOf(*model);
        int type = model->type;
        if (retrieve(name, type, where.device + ":" + where.path, &found) != PRO_TK_NO_ERROR) {
            return PRO_TK_CANT_OPEN;
        }
    }
    *generic = handleOf(found);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFaminstanceImmediategenericinfoGet, (instance, name, type), ProMdl instance, wchar_t* name,
                    ProMdlType* type) {
    Model* model = modelOf(instance);
    if (model == nullptr || name == nullptr || type == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    if (!model->instance) {
        return PRO_TK_E_NOT_FOUND;
    }
    *type = model->type;
    return copyToWide(name, PRO_NAME_SIZE, model->genericName);
}

}  // extern "C"
