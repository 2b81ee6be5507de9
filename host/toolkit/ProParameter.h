/* The stand-in host toolkit: parameters of model items (the model itself, as
 * ProMdlToModelitem gives it, or one of its features) and their typed values. Names
 * are compared without regard to case and hold at most PRO_NAME_SIZE - 1 characters;
 * string values at most PRO_LINE_SIZE - 1. */
#ifndef VK_PRO_PARAMETER_H
#define VK_PRO_PARAMETER_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Value types; a model file may give a parameter a code of its own (55, 56, ...),
 * which carries an integer. */
typedef int ProParamvalueType;
enum {
    PRO_PARAM_DOUBLE = 50,
    PRO_PARAM_STRING = 51,
    PRO_PARAM_INTEGER = 52,
    PRO_PARAM_BOOLEAN = 53,
    PRO_PARAM_NOTE_ID = 54,
    PRO_PARAM_VOID = 57
};

/* A typed value: only the member of its type counts (integer also for note ids,
 * voids and codes of a file's own). text is always terminated. */
typedef struct {
    ProParamvalueType type;
    double number;
    ProLine text;
    int integer;
    ProBoolean boolean;
} ProParamvalue;

/* A parameter: the item that owns it and its name. */
typedef struct {
    ProModelitem owner;
    ProName name;
} ProParameter;

typedef ProError (*ProParameterAction)(ProParameter* parameter, ProError status, void* app_data);
typedef ProError (*ProParameterFilter)(ProParameter* parameter, void* app_data);

/* The parameter of that name; PRO_TK_E_NOT_FOUND when the item has none. An item
 * that does not exist (or a name that does not fit): PRO_TK_BAD_INPUTS. */
ProError ProParameterInit(ProModelitem* owner, const wchar_t* name, ProParameter* parameter);
/* A value the host cannot read (a model file's "unreadable"): PRO_TK_GENERAL_ERROR. */
ProError ProParameterValueGet(ProParameter* parameter, ProParamvalue* value);
/* A value of another type than the parameter's is refused with PRO_TK_BAD_INPUTS,
 * so is a string that is not terminated within its field: a parameter never changes
 * its type. A change marks the model modified and, for a solid, in need of
 * regeneration. */
ProError ProParameterValueSet(ProParameter* parameter, ProParamvalue* value);
/* A new parameter at the end of the item's list; PRO_TK_E_FOUND when the item has one
 * of that name in any case. parameter may be null. Marks the model as a change does. */
ProError ProParameterCreate(ProModelitem* owner, const wchar_t* name, ProParamvalue* value, ProParameter* parameter);
ProError ProParameterDelete(ProParameter* parameter);
/* The item's parameters in creation order, as every visit of this toolkit goes;
 * PRO_TK_E_NOT_FOUND when it has none. */
ProError ProParameterVisit(ProModelitem* owner, ProParameterFilter filter, ProParameterAction action, void* app_data);

#ifdef __cplusplus
}
#endif

#endif
