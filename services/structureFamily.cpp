// The family-table instances of a generic and the drawing of a model, as records of
// the relation visitors.
#include "ProFamtable.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "settings.h"
#include "structure.h"
#include "trace.h"

namespace {

bool isOn(int setting) {
    return setting >= 0;
}

std::string instanceNameOf(const ProFaminstance* instance) {
    return fromWide(instance->name, PRO_NAME_SIZE);
}

ProError visitInstances(ProFamtable* table, const char* label, ProFamtableInstanceAction action,
                        std::vector<visitModelStruct>* list) {
    ProError result = ProFamtableInstanceVisit(table, action, nullptr, list);
    printProError("visitGeneric", label, result);
    return result;
}

}  // namespace

int visitGeneric(ProMdl model, std::vector<visitModelStruct>* list, int mode) {
    const char* ownName = "visitGeneric";
    std::string modelName = getModelName(model).value_or("");
    traceMessage("%s (%s) -> in\n", ownName, modelName.c_str());
    traceIndent();
    std::vector<visitModelStruct> found;
    ProFamtable table = {};
    ProError result = ProFamtableInit(model, &table);
    printProError(ownName, "ProFamtableInit", result);
    if (result == PRO_TK_NO_ERROR) {
        result = ProFamtableCheck(&table);
        if (result == PRO_TK_EMPTY) {
            traceMessage("*** model has an empty family table\n");
        } else if (result == PRO_TK_E_NOT_FOUND) {
            traceMessage("*** family table not found\n");
        } else {
            printProError(ownName, "ProFamtableCheck", result);
        }
    }
    if (result == PRO_TK_NO_ERROR) {
        if (mode >= 0) {
            visitInstances(&table, "ProFamtableInstanceVisit: visitFamTableActionRetrieveInstances",
                           visitFamTableActionRetrieveInstances, &found);
        } else {
            visitInstances(&table, "ProFamtableInstanceVisit: visitFamTableActionVisitInstances",
                           visitFamTableActionVisitInstances, &found);
        }
    }
    traceOutdent();
    int size = static_cast<int>(found.size());
    if (list != nullptr) {
        *list = std::move(found);
    }
    traceMessage("%s (%s) -> out: %i\n", ownName, modelName.c_str(), size);
    return size;
}

ProError visitFamTableActionRetrieveInstances(ProFaminstance* instance, ProError status, void* list) {
    const char* ownName = "visitFamTableActionRetrieveInstances";
    if (status != PRO_TK_NO_ERROR) {
        printProError(ownName, "filterStatus", status);
    }
    std::string name = instanceNameOf(instance);
    traceMessage("visit instance: <%s>\n", name.c_str());
    traceIndent();
    visitModelStruct record;
    initVisitModelStruct(&record);
    record.name = name;
    record.visitType = visitTypeGeneric;
    ProMdl model = nullptr;
    if (ProFaminstanceMdlGet(instance, &model) == PRO_TK_NO_ERROR && model != nullptr) {
        traceMessage("instance is in session\n");
    } else {
        model = nullptr;
        ProError result = ProFaminstanceRetrieve(instance, &model);
        printProError(ownName, "ProFaminstanceRetrieve", result);
        if (result != PRO_TK_NO_ERROR) {
            model = nullptr;
            traceMessage("*** could not retrieve instance <%s>\n", name.c_str());
            if (isOn(settings.SHOW_RETRIEVE_ERROR_DIALOG)) {
                messageDialogError("retrieve model", ("could not retrieve instance " + name).c_str());
            }
            record.retrieveError = 1;
        }
    }
    if (model != nullptr) {
        record.subType = getModelSubType(model);
        record.modelIs = getModelIs(model);
        ProMdl generic = nullptr;
        if (getGenericModelId(model, &generic) == PRO_TK_NO_ERROR) {
            record.genericModelId = generic;
        }
        record.modelId = model;
        if (std::optional<std::string> modelName = getModelName(model)) {
            record.name = *modelName;
        }
        record.path = getModelPath(model).value_or("");
    }
    if (list != nullptr) {
        static_cast<std::vector<visitModelStruct>*>(list)->push_back(record);
    }
    traceOutdent();
    return PRO_TK_NO_ERROR;
}

ProError visitFamTableActionVisitInstances(ProFaminstance* instance, ProError status, void* list) {
    if (status != PRO_TK_NO_ERROR) {
        printProError("visitFamTableActionVisitInstances", "filterStatus", status);
    }
    visitModelStruct record;
    initVisitModelStruct(&record);
    record.name = instanceNameOf(instance);
    record.visitType = visitTypeGeneric;
    traceMessage("visit instance: <%s>\n", record.name.c_str());
    if (list != nullptr) {
        static_cast<std::vector<visitModelStruct>*>(list)->push_back(record);
    }
    return PRO_TK_NO_ERROR;
}

int findDrawing(ProMdl model, std::vector<visitModelStruct>* list) {
    const char* ownName = "findDrawing";
    std::string modelName = getModelName(model).value_or("");
    traceMessage("%s (%s) -> in\n", ownName, modelName.c_str());
    traceIndent();
    std::vector<visitModelStruct> found;
    std::optional<std::string> name;
    std::optional<std::string> type;
    getModelNameAndType(model, &name, &type);
    if (name) {
        traceMessage("try to retrieve <%s>.<%s>\n", name->c_str(), "drw");
        ProName wideName;
        ProMdl drawing = nullptr;
        ProError result = PRO_TK_LINE_TOO_LONG;
        if (toWide(wideName, PRO_NAME_SIZE, *name, ownName, "model name")) {
            result = retrieveModelByName(wideName, PRO_DRAWING, &drawing);
        }
        if (result == PRO_TK_NO_ERROR && drawing != nullptr) {
            traceMessage("successfully retrieved drawing => found drawing\n");
            visitModelStruct record;
            initVisitModelStruct(&record);
            record.modelId = drawing;
            record.name = getModelName(drawing).value_or("");
            record.path = getModelPath(drawing).value_or("");
            record.visitType = visitTypeOther;
            record.subType = getModelSubType(drawing);
            record.modelIs = getModelIs(drawing);
            found.push_back(record);
        } else {
            traceMessage("could not retrieve drawing => found NO drawing ...\n");
        }
    }
    traceOutdent();
    int size = static_cast<int>(found.size());
    if (list != nullptr) {
        *list = std::move(found);
    }
    traceMessage("%s (%s) -> out: %i\n", ownName, modelName.c_str(), size);
    return size;
}
