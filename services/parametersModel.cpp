// Parameters of models and model items as texts: the write rule, reads, deletes, the
// parameter lists and reports, the typed prompt and the filters over model lists.
#include "parameters.h"

#include <unordered_set>

#include "ProModelitem.h"
#include "ProUI.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "parametersText.h"
#include "platform.h"
#include "settings.h"
#include "structure.h"
#include "trace.h"
#include "util.h"

using paramtext::debugOn;
using paramtext::nameCapacity;
using paramtext::textOf;
using paramtext::valueCapacity;

namespace {

// The name serves more than the trace: setModelParameter and getModelParameter pass it on as the
// instance whose row is looked up in the generic's table.
std::string modelNameOf(ProMdl model) {
    return getModelName(model).value_or("");
}

bool isInstanceRole(int role) {
    return role == modelIsInstance || role == modelIsInstanceAndGeneric;
}

// An instance's parameters live in its generic's table when the setting says so.
bool famTabRoute(ProMdl model) {
    // 0 and above switch the table route on, a negative setting switches it off. The setting is
    // tested first, so the model's role is not looked up when the route is off.
    return settings.USE_FAMTAB_FOR_INSTANCES >= 0 && isInstanceRole(getModelIs(model));
}

// The item's host handle and the parameter of that name, as every item operation
// starts; failures other than a missing parameter are reported here. False when the
// item itself cannot be had (*result is then that status).
bool lookUp(const char* ownName, ProModelitem item, const ProName wideName, ProModelitem* handle,
            ProParameter* parameter, ProError* result) {
    *result = ProModelitemInit(item.owner, item.id, item.type, handle);
    printProError(ownName, "ProModelitemInit", *result);
    if (*result != PRO_TK_NO_ERROR) {
        return false;
    }
    *result = ProParameterInit(handle, wideName, parameter);
    if (*result != PRO_TK_E_NOT_FOUND) {
        printProError(ownName, "ProParameterInit", *result);
    }
    // True says that the item was had, not that the parameter exists: *result may still be
    // PRO_TK_E_NOT_FOUND or another failure, and callers have to look at both.
    return true;
}

void traceFeatureData(ProModelitem* item) {
    if (debugOn()) {
        traceMessage("featureData:\n");
        printFeatureData(item, -1);
    }
}

// The opening of a write or read: the name within the host's field (warned about and
// refused otherwise), the item in the debug trace, the item and its parameter.
bool openParameter(const char* ownName, ProModelitem item, const std::string& name, ProName wideName,
                   ProModelitem* handle, ProParameter* parameter, ProError* result) {
    // A name that is too long is refused before the host is asked for the item. On a false return
    // *result is the status to hand back; on true it is the status of the parameter lookup.
    if (!paramtext::nameField(name, wideName)) {
        traceMessage("*** %s (%s): parameterName is longer than PRO_NAME_SIZE\n", ownName, name.c_str());
        *result = PRO_TK_LINE_TOO_LONG;
        return false;
    }
    traceFeatureData(&item);
    return lookUp(ownName, item, wideName, handle, parameter, result);
}

// The string a value text becomes, warned about and refused when it does not fit.
bool stringFits(const char* ownName, const std::string& name, const std::string& text) {
    if (text.size() > valueCapacity) {
        traceMessage("*** %s (%s, %s): parameterValue is longer than PRO_LINE_SIZE\n", ownName, name.c_str(),
                     text.c_str());
        return false;
    }
    checkPrintableString(text);
    return true;
}

// Steps 2 to 8 of the write rule, between the frame lines.
ProError writeParameter(const char* ownName, ProModelitem item, const std::string& name, const std::string& value) {
    // The present state of the parameter decides what is written. Missing: it is created as a
    // string. Not readable: the text is written as a string. Readable: the text is written in the
    // type the parameter has, unless it is equal already.
    ProName wideName;
    ProModelitem handle = {};
    ProParameter parameter = {};
    ProError result = PRO_TK_NO_ERROR;
    if (!openParameter(ownName, item, name, wideName, &handle, &parameter, &result)) {
        return result;
    }
    if (result == PRO_TK_E_NOT_FOUND) {
        if (!stringFits(ownName, name, value)) {
            return PRO_TK_LINE_TOO_LONG;
        }
        // A new parameter gets the string type whatever the text looks like: "12.5" becomes a
        // string, not a number.
        ProParamvalue created = paramtext::valueOf(PRO_PARAM_STRING, value);
        result = ProParameterCreate(&handle, wideName, &created, &parameter);
        printProError(ownName, "ProParameterCreate", result);
        return result;
    }
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    ProParamvalue current = {};
    if (ProParameterValueGet(&parameter, &current) != PRO_TK_NO_ERROR) {
        // What cannot be read is written as a string; the host refuses it when the
        // parameter has another type.
        if (!stringFits(ownName, name, value)) {
            return PRO_TK_LINE_TOO_LONG;
        }
        traceMessage("write string parameter: <%s>\n", value.c_str());
        ProParamvalue written = paramtext::valueOf(PRO_PARAM_STRING, value);
        result = ProParameterValueSet(&parameter, &written);
        printProError(ownName, "ProParameterValueSet", result);
        return result;
    }
    std::optional<std::string> currentText = paramtext::valueText(current);
    if (!currentText) {
        // valueText has no text for this type, so the present value cannot be compared and the
        // parameter stays unchanged. readParameter, in contrast, succeeds on such a type with a
        // fixed text.
        return -1;
    }
    if (current.type == PRO_PARAM_STRING) {
        stringFits(ownName, name, *currentText);
    }
    // The texts are compared, not the numbers. If valueText gives "2.5" for a number, the value
    // "2.5" writes nothing, while "2.50" is a different text and is written. For strings a change
    // of case alone is not written.
    if (platform::equalsNoCase(value, *currentText)) {
        if (debugOn()) {
            traceMessage("parameterName <%s> with parameterValue <%s> exists on model\n", name.c_str(), value.c_str());
        }
        return PRO_TK_NO_ERROR;
    }
    if (current.type == PRO_PARAM_STRING && !stringFits(ownName, name, value)) {
        return PRO_TK_LINE_TOO_LONG;
    }
    ProParamvalue written = paramtext::valueOf(current.type, value);
    result = ProParameterValueSet(&parameter, &written);
    printProError(ownName, "ProParameterValueSet", result);
    return result;
}

// Gives the value as text, or the status of the first step that failed, with *value untouched
// then. A missing parameter is an ordinary answer here: it shows as PRO_TK_E_NOT_FOUND and in the
// debug trace, without an error report.
ProError readParameter(const char* ownName, ProModelitem item, const std::string& name,
                       std::optional<std::string>* value) {
    ProName wideName;
    ProModelitem handle = {};
    ProParameter parameter = {};
    ProError result = PRO_TK_NO_ERROR;
    if (!openParameter(ownName, item, name, wideName, &handle, &parameter, &result)) {
        return result;
    }
    ProParamvalue current = {};
    if (result == PRO_TK_NO_ERROR) {
        result = ProParameterValueGet(&parameter, &current);
        if (result != PRO_TK_E_NOT_FOUND) {
            printProError(ownName, "ProParameterValueGet", result);
        }
    }
    if (result == PRO_TK_E_NOT_FOUND && debugOn()) {
        traceMessage("parameter <%s> does not exist ...\n", name.c_str());
    }
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    std::optional<std::string> text = paramtext::valueText(current);
    if (!text) {
        // A type without a text still counts as a successful read, so the caller receives these
        // words as the value, with status 0.
        text = "unknown value type";
    } else if (current.type == PRO_PARAM_STRING) {
        stringFits(ownName, name, *text);
    }
    if (value != nullptr) {
        *value = text;
    }
    return PRO_TK_NO_ERROR;
}

// The models of the list whose parameters pass the test, each once, in list order. A
// model list can hold the whole session, so each model is looked at once, by a set.
template <typename Test>
void modelsWhere(const std::vector<ProMdl>& modelList, Test test, std::vector<ProMdl>* foundList) {
    // Collected apart and moved out at the end, so foundList may be the same vector as modelList
    // without disturbing the loop.
    std::vector<ProMdl> found;
    std::unordered_set<ProMdl> tested;
    for (ProMdl model : modelList) {
        // insert reports false for a model met before, so a repeated handle is skipped whether or
        // not its first test passed.
        if (!tested.insert(model).second) {
            continue;
        }
        std::vector<parameterData> parameters;
        // The count is ignored: a model whose parameters cannot be read arrives at the test with
        // an empty list, as if it had none.
        visitModelParameter(model, &parameters);
        if (test(parameters)) {
            found.push_back(model);
        }
    }
    if (foundList != nullptr) {
        *foundList = std::move(found);
    }
}

}  // namespace

// ---- Model parameters ---------------------------------------------------------------------------

ProError deleteModelParameter(ProMdl model, const std::string& name) {
    const char* ownName = "deleteModelParameter";
    std::string modelName = modelNameOf(model);
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>) -> in\n", ownName, modelName.c_str(), name.c_str());
    } else {
        traceMessage("delete parameter <%s> in model <%s>\n", name.c_str(), modelName.c_str());
    }
    ProModelitem item = {};
    ProError result = ProMdlToModelitem(model, &item);
    printProError(ownName, "ProMdlToModelitem", result);
    if (result == PRO_TK_NO_ERROR) {
        // The parameter is deleted on the model itself; there is no family-table route here,
        // unlike in setModelParameter and getModelParameter.
        result = deleteFeatureParameter(model, item, name);
    }
    // A parameter that is not there is gone already.
    if (result != PRO_TK_NO_ERROR && result != PRO_TK_E_NOT_FOUND) {
        noteFailedWork();
    }
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>) -> out: %i\n", ownName, modelName.c_str(), name.c_str(), result);
    }
    return result;
}

// Chooses between two places for the value: the instance's row in the generic's table when
// famTabRoute holds, otherwise the model's own parameter. There is no fallback from one to the
// other: if the generic cannot be had, nothing is written and that status is returned.
ProError setModelParameter(ProMdl model, const std::string& name, const std::string& value) {
    const char* ownName = "setModelParameter";
    std::string modelName = modelNameOf(model);
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>, <%s>) -> in\n", ownName, modelName.c_str(), name.c_str(), value.c_str());
    } else {
        traceMessage("set parameter <%s> in model <%s> with value <%s>\n", name.c_str(), modelName.c_str(),
                     value.c_str());
    }
    ProError result = PRO_TK_NO_ERROR;
    if (famTabRoute(model)) {
        ProMdl generic = nullptr;
        result = getGenericModelId(model, &generic);
        if (result == PRO_TK_NO_ERROR) {
            result = setFamTabParameter(generic, modelName, name, value);
        }
    } else {
        ProModelitem item = {};
        result = ProMdlToModelitem(model, &item);
        printProError(ownName, "ProMdlToModelitem", result);
        if (result == PRO_TK_NO_ERROR) {
            result = setFeatureParameter(model, item, name, value);
        }
    }
    if (result != PRO_TK_NO_ERROR) {
        // A nonzero status counts as failed work here, the -1 for a type without a text included.
        // A value that is equal already returns 0 and does not count.
        noteFailedWork();
    }
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>, <%s>) -> out: %i\n", ownName, modelName.c_str(), name.c_str(), value.c_str(),
                     result);
    }
    return result;
}

// Follows the same route as setModelParameter, so a value written to the table is read back from
// the table. A failed read is returned to the caller but not noted here as failed work.
ProError getModelParameter(ProMdl model, const std::string& name, std::optional<std::string>* value) {
    const char* ownName = "getModelParameter";
    std::string modelName = modelNameOf(model);
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>) -> in\n", ownName, modelName.c_str(), name.c_str());
    }
    std::optional<std::string> found;
    ProError result = PRO_TK_NO_ERROR;
    if (famTabRoute(model)) {
        ProMdl generic = nullptr;
        result = getGenericModelId(model, &generic);
        if (result == PRO_TK_NO_ERROR) {
            result = getFamTabParameter(generic, modelName, name, &found);
        }
    } else {
        ProModelitem item = {};
        result = ProMdlToModelitem(model, &item);
        printProError(ownName, "ProMdlToModelitem", result);
        if (result == PRO_TK_NO_ERROR) {
            result = getFeatureParameter(model, item, name, &found);
        }
    }
    if (result == PRO_TK_NO_ERROR && found && value != nullptr) {
        *value = found;
    }
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>, <%s>) -> out: %i\n", ownName, modelName.c_str(), name.c_str(),
                     found ? found->c_str() : "NULL", result);
    }
    return result;
}

// ---- Item parameters ------------------------------------------------------------------------------

ProError deleteFeatureParameter(ProMdl model, ProModelitem item, const std::string& name) {
    // model is used for the name in the trace; the item carries the owner from which the host
    // handle is made.
    const char* ownName = "deleteFeatureParameter";
    std::string modelName = modelNameOf(model);
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>) -> in\n", ownName, modelName.c_str(), name.c_str());
    }
    traceFeatureData(&item);
    ProName wideName;
    ProError result = PRO_TK_LINE_TOO_LONG;
    if (toWide(wideName, PRO_NAME_SIZE, name, ownName, "parameter name")) {
        ProModelitem handle = {};
        ProParameter parameter = {};
        // Both tests are needed: lookUp also returns true when the parameter is missing. The
        // deletion is then skipped and PRO_TK_E_NOT_FOUND goes back, which deleteModelParameter
        // does not count as a failure.
        if (lookUp(ownName, item, wideName, &handle, &parameter, &result) && result == PRO_TK_NO_ERROR) {
            result = ProParameterDelete(&parameter);
            printProError(ownName, "ProParameterDelete", result);
        }
    }
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>) -> out: %i\n", ownName, modelName.c_str(), name.c_str(), result);
    }
    return result;
}

ProError setFeatureParameter(ProMdl model, ProModelitem item, const std::string& name, const std::string& value) {
    const char* ownName = "setFeatureParameter";
    std::string modelName = modelNameOf(model);
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>, <%s>) -> in\n", ownName, modelName.c_str(), name.c_str(), value.c_str());
    }
    traceIndent();
    // The indentation frames the call from outside, so it stays paired whichever of
    // writeParameter's early returns is taken.
    ProError result = writeParameter(ownName, item, name, value);
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (<%s>: <%s>, <%s>) -> out: %i\n", ownName, modelName.c_str(), name.c_str(), value.c_str(),
                     result);
    }
    return result;
}

ProError getFeatureParameter(ProMdl model, ProModelitem item, const std::string& name,
                             std::optional<std::string>* value) {
    const char* ownName = "getFeatureParameter";
    std::string modelName = modelNameOf(model);
    if (debugOn()) {
        traceMessage("%s (<%s>, <%s>) -> in\n", ownName, modelName.c_str(), name.c_str());
    }
    traceIndent();
    std::optional<std::string> found;
    ProError result = readParameter(ownName, item, name, &found);
    traceOutdent();
    if (result == PRO_TK_NO_ERROR && value != nullptr) {
        *value = found;
    }
    if (debugOn()) {
        traceMessage("%s (<%s>, <%s>, <%s>) -> out: %i\n", ownName, modelName.c_str(), name.c_str(),
                     found ? found->c_str() : "NULL", result);
    }
    return result;
}

// Returns the host's type code, or -1 when the item cannot be had, the name is too long, the
// parameter is missing or its value is unreadable. The parameter is looked up on the model itself,
// not in the family table.
int getParameterType(ProMdl model, const std::string& name) {
    ProModelitem item = {};
    ProError result = ProMdlToModelitem(model, &item);
    printProError("getParameterType", "ProMdlToModelitem", result);
    ProName wideName;
    if (result != PRO_TK_NO_ERROR || !paramtext::nameField(name, wideName)) {
        return -1;
    }
    ProParameter parameter = {};
    ProParamvalue value = {};
    if (ProParameterInit(&item, wideName, &parameter) != PRO_TK_NO_ERROR ||
        ProParameterValueGet(&parameter, &value) != PRO_TK_NO_ERROR) {
        return -1;
    }
    return value.type;
}

// ---- Lists and reports ------------------------------------------------------------------------------

ProError visitParameterActionFunction(ProParameter* parameter, ProError status, void* list) {
    // ProParameterVisit calls this for each parameter it visits, and the name and value texts are
    // appended as one record. A parameter whose value cannot be read is still listed, with an
    // empty value, so the length of the list is the number of parameters visited.
    const char* ownName = "visitParameterActionFunction";
    if (status != PRO_TK_NO_ERROR) {
        printProError(ownName, "filterStatus", status);
    }
    parameterData record;
    record.parameterName = fromWide(parameter->name, PRO_NAME_SIZE);
    if (record.parameterName.size() > nameCapacity) {
        traceMessage("*** <%s>: parameterName <%s> is longer than <%i>\n", ownName, record.parameterName.c_str(),
                     PRO_NAME_SIZE);
    }
    ProParamvalue value = {};
    ProError result = ProParameterValueGet(parameter, &value);
    printProError(ownName, "ProParameterValueGet", result);
    if (result == PRO_TK_NO_ERROR) {
        std::optional<std::string> text = paramtext::valueText(value);
        record.parameterValue = text.value_or("unknown value type");
        if (value.type == PRO_PARAM_STRING && record.parameterValue.size() > valueCapacity) {
            traceMessage("*** <%s>: parameterValue <%s> of parameterName <%s> is longer than <%i>\n", ownName,
                         record.parameterValue.c_str(), record.parameterName.c_str(), PRO_LINE_SIZE);
        }
        if (value.type == PRO_PARAM_STRING) {
            checkPrintableString(record.parameterValue);
        }
    }
    if (list != nullptr) {
        // The untyped pointer must be a std::vector<parameterData>, as visitModelParameter and
        // visitFeatureParameter pass; the cast cannot check it.
        static_cast<std::vector<parameterData>*>(list)->push_back(record);
    }
    // Another status than PRO_TK_NO_ERROR would end the host's visit, so an unreadable value above
    // does not keep the remaining parameters from being listed.
    return PRO_TK_NO_ERROR;
}

// Returns the number of parameters and replaces *list. 0 stands both for a model without
// parameters and for one whose item could not be had; the trace tells them apart.
int visitModelParameter(ProMdl model, std::vector<parameterData>* list) {
    const char* ownName = "visitModelParameter";
    std::string modelName = modelNameOf(model);
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, modelName.c_str());
    }
    traceIndent();
    std::vector<parameterData> found;
    ProModelitem item = {};
    ProError result = ProMdlToModelitem(model, &item);
    printProError(ownName, "ProMdlToModelitem", result);
    if (result == PRO_TK_NO_ERROR) {
        result = ProParameterVisit(&item, nullptr, visitParameterActionFunction, &found);
        if (result == PRO_TK_E_NOT_FOUND) {
            traceMessage("model has no parameters: <%s>\n", modelName.c_str());
        } else {
            printProError(ownName, "ProParameterVisit", result);
        }
    }
    int size = static_cast<int>(found.size());
    if (list != nullptr) {
        *list = std::move(found);
    }
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%s) -> out: %i\n", ownName, modelName.c_str(), size);
    }
    return size;
}

int visitFeatureParameter(ProModelitem item, std::vector<parameterData>* list) {
    const char* ownName = "visitFeatureParameter";
    std::string featureName = getFeatureName(&item).value_or("");
    if (debugOn()) {
        traceMessage("%s (<%s>: <%i>) -> in\n", ownName, featureName.c_str(), item.id);
    }
    traceIndent();
    std::vector<parameterData> found;
    ProError result = ProParameterVisit(&item, nullptr, visitParameterActionFunction, &found);
    if (result != PRO_TK_E_NOT_FOUND) {
        printProError(ownName, "ProParameterVisit", result);
    }
    int size = static_cast<int>(found.size());
    if (list != nullptr) {
        *list = std::move(found);
    }
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (<%s>: <%i>) -> out: %i\n", ownName, featureName.c_str(), item.id, size);
    }
    return size;
}

void printParameterList(const std::vector<parameterData>& list) {
    traceIndent();
    traceMessage("%i parameter\n", static_cast<int>(list.size()));
    traceIndent();
    for (const parameterData& record : list) {
        traceMessage("name: <%s> value: <%s>\n", record.parameterName.c_str(), record.parameterValue.c_str());
    }
    traceOutdent();
    traceOutdent();
}

// Writes up to three blocks: the model's own parameters, those of its features, and the instance's
// row in the family table. The feature block depends on structureList: without one, or when the
// filter finds no feature for this model, the block is left out.
void printModelParameter(ProMdl model, const std::vector<visitModelStruct>* structureList) {
    traceMessage("parameter of model <%s>\n", modelNameOf(model).c_str());
    traceIndent();
    traceMessage("model parameter:\n");
    std::vector<parameterData> parameters;
    visitModelParameter(model, &parameters);
    printParameterList(parameters);
    traceOutdent();

    std::vector<ProModelitem> features;
    if (structureList != nullptr) {
        filterFeatureListForModelIdFromModelStruct(model, *structureList, &features);
    }
    if (!features.empty()) {
        traceIndent();
        traceMessage("feature parameter:\n");
        traceIndent();
        for (ProModelitem& feature : features) {
            traceMessage("feature <%i> => modelName <%s>:\n", feature.id, textOf(getFeatureName(&feature)));
            std::vector<parameterData> featureParameters;
            visitFeatureParameter(feature, &featureParameters);
            printParameterList(featureParameters);
        }
        traceOutdent();
        traceOutdent();
    }

    traceIndent();
    if (isInstanceModel(model) == 1) {
        ProMdl generic = nullptr;
        getGenericModelId(model, &generic);
        std::optional<std::string> name;
        std::optional<std::string> type;
        getModelNameAndType(model, &name, &type);
        traceMessage("famTabParameter:\n");
        std::vector<parameterData> row;
        // The row comes from the older table interface and is listed without a test of the
        // column's kind, so entries other than parameters can appear under this heading.
        visitFamTabParameterDevelop(generic, name.value_or(""), &row);
        printParameterList(row);
    }
    traceOutdent();
}

// The parameter has to exist on the model with a readable value, because its type chooses the
// prompt; otherwise -1 comes back without a prompt. The typed value is returned as text; nothing
// is written to the model.
ProError readParameterValueFromInput(ProMdl model, const std::string& name, std::string* value) {
    const char* ownName = "readParameterValueFromInput";
    if (value != nullptr) {
        value->clear();
    }
    int type = getParameterType(model, name);
    const char* word = nullptr;
    switch (type) {
        case PRO_PARAM_DOUBLE:
            word = "double";
            break;
        case PRO_PARAM_STRING:
            word = "string";
            break;
        case PRO_PARAM_INTEGER:
        // These types share the integer prompt: for a boolean parameter the user types a number
        // such as 1, which comes back as the text "1".
        case PRO_PARAM_BOOLEAN:
        case PRO_PARAM_NOTE_ID:
        case PRO_PARAM_VOID:
            word = "integer";
            break;
        default:
            return -1;
    }
    // The key must match an entry in the message file, and %0s and %1s take the word and the name
    // in this order; a change of the text here needs the same change there.
    ProError result = ProMessageDisplay(messageFileName, "USER Please type in the value <%0s> for parameter: %1s", word,
                                        name.c_str());
    printProError(ownName, "ProMessageDisplay", result);
    std::string typed;
    if (type == PRO_PARAM_DOUBLE) {
        double number = 0.0;
        result = ProMessageDoubleRead(nullptr, &number);
        printProError(ownName, "ProMessageDoubleRead", result);
        if (result == PRO_TK_NO_ERROR) {
            ProParamvalue read = {};
            read.type = PRO_PARAM_DOUBLE;
            read.number = number;
            typed = *paramtext::valueText(read);
        }
    } else if (type == PRO_PARAM_STRING) {
        ProLine line = {};
        result = ProMessageStringRead(static_cast<int>(valueCapacity), line);
        printProError(ownName, "ProMessageStringRead", result);
        if (result == PRO_TK_NO_ERROR) {
            // What the user typed, lost in the conversion, would be written as "".
            hostFailureWatch conversion;
            typed = fromWide(line, PRO_LINE_SIZE);
            if (conversion.count() > 0) {
                traceMessage("*** %s: the value typed could not be read: %s\n", ownName, conversion.first().c_str());
                result = PRO_TK_GENERAL_ERROR;
                typed.clear();
            }
        }
    } else {
        int number = 0;
        result = ProMessageIntegerRead(nullptr, &number);
        printProError(ownName, "ProMessageIntegerRead", result);
        if (result == PRO_TK_NO_ERROR) {
            typed = std::to_string(number);
        }
    }
    // Quitting the prompt is the user's answer; a read the host could not do is work
    // not done.
    if (result != PRO_TK_NO_ERROR && result != PRO_TK_MSG_USER_QUIT) {
        noteFailedWork();
    }
    // After quitting or a failed read the text is empty, and the status is what shows that it is
    // no answer; an empty text with status 0 was entered by the user.
    if (value != nullptr) {
        *value = typed;
    }
    return result;
}

// ---- Filters over model lists ---------------------------------------------------------------------------

ProError getFiltertParameter(const std::vector<ProMdl>& modelList, std::vector<std::string>* nameList) {
    std::vector<std::string> names;
    // The names so far in lower case: many models hold many parameters between them.
    std::unordered_set<std::string> seen;
    for (ProMdl model : modelList) {
        std::vector<parameterData> parameters;
        visitModelParameter(model, &parameters);
        for (const parameterData& record : parameters) {
            // The first spelling met is kept: "Material" in one model and "MATERIAL" in the next
            // give the one entry "Material".
            if (seen.insert(platform::lowerCase(record.parameterName)).second) {
                names.push_back(record.parameterName);
            }
        }
    }
    if (nameList != nullptr) {
        *nameList = std::move(names);
    }
    return PRO_TK_NO_ERROR;
}

// The answer is 1 or -1, not a truth value: used as a bare condition, -1 would count as found.
int isInCharProNameList(const std::vector<std::string>& nameList, const std::string& name) {
    for (const std::string& entry : nameList) {
        if (platform::equalsNoCase(entry, name)) {
            return 1;
        }
    }
    return -1;
}

// Puts ";" between the names and none at the ends: "A", "B" and "C" give "A;B;C", and an empty
// list gives an empty text. getModelsWithFiltertParameter splits its names at the same sign, so a
// name meant for it must not contain one.
std::string charProNameListToString(const std::vector<std::string>& nameList) {
    std::string text;
    for (size_t i = 0; i < nameList.size(); ++i) {
        if (i > 0) {
            text += ";";
        }
        text += nameList[i];
    }
    return text;
}

void getModelsWithFiltertParameter(const std::vector<ProMdl>& modelList, const std::string& names,
                                   std::vector<ProMdl>* foundList) {
    std::unordered_set<std::string> wanted;
    nextToken pieces(names, ';');
    for (std::optional<std::string> piece = pieces.next(); piece; piece = pieces.next()) {
        // Empty pieces are dropped, so "A;;B" asks for two names. If no name is left, no model
        // passes the filter.
        if (!piece->empty()) {
            wanted.insert(platform::lowerCase(*piece));
        }
    }
    modelsWhere(
        modelList,
        [&wanted](const std::vector<parameterData>& parameters) {
            for (const parameterData& record : parameters) {
                // One matching name is enough; the value is not looked at. Both sides are in lower
                // case, which makes the set lookup independent of case.
                if (wanted.count(platform::lowerCase(record.parameterName)) != 0) {
                    return true;
                }
            }
            return false;
        },
        foundList);
}

// Finds the models that lack the parameter or have it with a blank value. The loop looks for one
// filled value and rejects the model on it; a list without the parameter, even an empty one, runs
// through to true.
void getModelsWithFiltertParameterNotOrEmpty(const std::vector<ProMdl>& modelList, const std::string& name,
                                             std::vector<ProMdl>* foundList) {
    modelsWhere(
        modelList,
        [&name](const std::vector<parameterData>& parameters) {
            for (const parameterData& record : parameters) {
                std::string value = record.parameterValue;
                // The words that visitParameterActionFunction puts in for a type without a text
                // count as filled, whereas a value that could not be read is empty and lets the
                // model pass.
                if (platform::equalsNoCase(record.parameterName, name) && !trimString(value).empty()) {
                    return false;
                }
            }
            return true;
        },
        foundList);
}

// Takes the models one by one: read, compare without case, write, regenerate. Models without the
// parameter or with another value are passed over, and a failed write does not stop the loop.
void changeModelParametersValueInModelList(const std::string& name, const std::string& value,
                                           const std::string& newValue, const std::vector<ProMdl>& modelList) {
    for (ProMdl model : modelList) {
        std::optional<std::string> current;
        if (getModelParameter(model, name, &current) != PRO_TK_NO_ERROR || !current ||
            !platform::equalsNoCase(*current, value)) {
            continue;
        }
        traceMessage("<%s>: try to set parameter <%s> from <%s> to <%s>\n", modelNameOf(model).c_str(), name.c_str(),
                     value.c_str(), newValue.c_str());
        // A new value that differs from the old one in case alone is not written: the write rule
        // takes it as present and returns 0, so the success line follows. For example, changing
        // "steel" to "STEEL" leaves "steel".
        if (setModelParameter(model, name, newValue) != PRO_TK_NO_ERROR) {
            traceMessage("*** could not set parameterValue\n");
        } else {
            traceMessage("set the parameter successfully\n");
        }
        // Runs after a failed write as well; models skipped above are not regenerated.
        regenerateModel(model, 0);
    }
}
