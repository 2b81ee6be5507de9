// Parameters of models and of model items (the model itself, or a component feature of
// an assembly), always as texts: callers give and take values as text and the
// service converts to and from the host's typed value. Also the cells of a family
// table (an instance's row, a parameter's column), whether an instance is verified,
// the parameter reports, the typed prompt, the filters over model lists, and the
// component name, status and trace block that visitors, reports and handlers share.
// Reads and writes of an instance go to its generic's table when
// USE_FAMTAB_FOR_INSTANCES is on. Names of 32 or more characters and value texts of
// more than 80 are warned about and refused: nothing is ever written cut.
#ifndef VK_PARAMETERS_H
#define VK_PARAMETERS_H

#include <optional>
#include <string>
#include <vector>

#include "ProFeature.h"
#include "ProMdl.h"
#include "ProParameter.h"
#include "ProToolkit.h"

struct visitModelStruct;

// One parameter of a model or item, or one family-table cell, as name and text.
struct parameterData {
    std::string parameterName;   // parameter or column name, at most 31 characters
    std::string parameterValue;  // the value's text form
};

// ---- Model parameters (the model itself is the item) ---------------------------------------
// For an instance with USE_FAMTAB_FOR_INSTANCES on, set and get work on the instance's
// row of its immediate generic's table; a generic that cannot be had gives its status.
// Every set and delete is work a command was asked to do: one that fails (a parameter
// already missing does not, for a delete) has its "*** " line from where it failed and
// is work of the run that did not get done (noteFailedWork).
ProError deleteModelParameter(ProMdl model, const std::string& name);
ProError setModelParameter(ProMdl model, const std::string& name, const std::string& value);
// On success *value receives the text; otherwise it is left as the caller set it.
ProError getModelParameter(ProMdl model, const std::string& name, std::optional<std::string>* value);

// ---- Item parameters (model serves the trace only) ------------------------------------------
// PRO_TK_E_NOT_FOUND, not reported, for a parameter that does not exist.
ProError deleteFeatureParameter(ProMdl model, ProModelitem item, const std::string& name);
// The write rule: the text is converted to the parameter's current type (a number by
// its leading digits, a double as the standard conversion reads it), a missing
// parameter is created as a string, and nothing is written when the current text
// equals the new one without regard to case. -1 for a parameter of unknown type.
ProError setFeatureParameter(ProMdl model, ProModelitem item, const std::string& name, const std::string& value);
ProError getFeatureParameter(ProMdl model, ProModelitem item, const std::string& name,
                             std::optional<std::string>* value);
// The value-type code of the model's parameter; -1 when it cannot be had.
int getParameterType(ProMdl model, const std::string& name);

// ---- Lists and reports ------------------------------------------------------------------------
// Every parameter in the host's order; the count.
int visitModelParameter(ProMdl model, std::vector<parameterData>* list);
int visitFeatureParameter(ProModelitem item, std::vector<parameterData>* list);
// The host's visit action of both: appends one record to the list (a
// std::vector<parameterData>*); always 0.
ProError visitParameterActionFunction(ProParameter* parameter, ProError status, void* list);
void printParameterList(const std::vector<parameterData>& list);
// The model's parameters, those of its component features found in structureList
// (may be null), and for an instance its family-table row.
void printModelParameter(ProMdl model, const std::vector<visitModelStruct>* structureList);
// Prompts for a value of the parameter's type. *value always receives a text: the
// typed value, or "" when the read failed, was cancelled or no prompt was shown
// (-1: a parameter of unknown type, or none). A read the host failed, or a typed text
// it could not convert, is traced and is work of the run not done; quitting the
// prompt is the user's answer.
ProError readParameterValueFromInput(ProMdl model, const std::string& name, std::string* value);

// ---- Filters over model lists ---------------------------------------------------------------------
// The distinct parameter names of all models in order of first appearance (names
// differing only in case count once, the first form kept).
ProError getFiltertParameter(const std::vector<ProMdl>& modelList, std::vector<std::string>* nameList);
int isInCharProNameList(const std::vector<std::string>& nameList, const std::string& name);  // 1 / -1
// The names joined by ";".
std::string charProNameListToString(const std::vector<std::string>& nameList);
// The models having at least one of the ";"-separated names (empty pieces match nothing).
void getModelsWithFiltertParameter(const std::vector<ProMdl>& modelList, const std::string& names,
                                   std::vector<ProMdl>* foundList);
// The models lacking the parameter or having it with a value of blanks only.
void getModelsWithFiltertParameterNotOrEmpty(const std::vector<ProMdl>& modelList, const std::string& name,
                                             std::vector<ProMdl>* foundList);
// Sets newValue in every model whose parameter reads as value (without regard to
// case), then regenerates the model. No command calls it.
void changeModelParametersValueInModelList(const std::string& name, const std::string& value,
                                           const std::string& newValue, const std::vector<ProMdl>& modelList);

// ---- Family-table cells and verification ------------------------------------------------------------
// instance: the instance's name and type joined by a dot ("m6.prt"). The write follows
// the write rule; a missing column first gets a parameter on the generic
// (FAMTAB_NEW_PARAMETER_VALUE) and, with FAMTAB_RESET_VALUE set, the column itself with
// that value in every row. -1 for a cell of unknown type.
ProError setFamTabParameter(ProMdl generic, const std::string& instance, const std::string& name,
                            const std::string& value);
// On success *value receives the cell's text; otherwise it is left as the caller set it.
ProError getFamTabParameter(ProMdl generic, const std::string& instance, const std::string& name,
                            std::optional<std::string>* value);
// Every column of the instance's row (instanceName without type) as the host's older
// table interface gives it; the count.
int visitFamTabParameterDevelop(ProMdl generic, const std::string& instanceName, std::vector<parameterData>* list);
// The value of the row's column named name (the last one when several match); no
// command calls it. PRO_TK_E_NOT_FOUND when there is none.
ProError getFamTabParameterDevelop(ProMdl generic, const std::string& instance, const std::string& name,
                                   std::optional<std::string>* value);
// 0 verified, 1 verification failed, 2 not verified; -1 for a model that is no
// instance, and when the host cannot give a status.
int isInstanceVerified(ProMdl model);

// ---- Component name, status and trace block ------------------------------------------------
// "<component model name>.<PRT|ASM|...>"; none for an item that is no component
// feature, or when the host cannot name the component's model.
std::optional<std::string> getFeatureName(ProFeature* feature);
// The host's feature status; an active substitute that is not placed reads as
// PRO_FEAT_SIMP_REP_SUPPRESSED. The status of the last host call.
ProError getFeatureStatus(ProFeature* feature, int* status);
// Type, id and owner of the item; with flag >= 0 also the component's properties.
void printFeatureData(ProModelitem* item, int flag);

#endif
