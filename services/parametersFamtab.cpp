// Family-table cells as texts (an instance's row, a parameter's column), the listing
// of a row through the host's older table interface, and the verification status.
#include "parameters.h"

#include "ProDevelop.h"
#include "ProFamtable.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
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

// The family-table cell operations share their opening: the generic's table, a table
// with rows, the instance's row and the column item.
struct cellAccess {
    // openCell fills the table first, makes the row from it, and adds the column last. The three
    // can be used together once openCell has returned 0; after another status the later ones may
    // still be zeroed.
    ProFamtable table = {};
    ProFaminstance instance = {};
    ProFamtableItem column = {};
};

// The write's and the read's own lines for the failures they expect.
enum cellPurpose { forWrite, forRead };

void traceNoInstance(cellPurpose purpose, const std::string& instanceText) {
    if (purpose == forWrite) {
        traceMessage("*** instance exist not in the familyTable -> could not set value\n");
    } else {
        traceMessage("*** instance <%s> exist not in the familyTable -> could not get value\n", instanceText.c_str());
    }
}

// 0 and the access, or the status that ends the operation.
ProError openCell(const char* ownName, ProMdl generic, const std::string& instanceText, const std::string& name,
                  cellPurpose purpose, cellAccess* access) {
    ProError result = ProFamtableInit(generic, &access->table);
    printProError(ownName, "ProFamtableInit", result);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    result = ProFamtableCheck(&access->table);
    if (result == PRO_TK_EMPTY) {
        traceMessage(purpose == forWrite ? "*** model has an empty family table -> could not set value\n"
                                         : "*** model has an empty family table -> could not get value\n");
        return result;
    }
    if (result == PRO_TK_E_NOT_FOUND) {
        traceMessage(purpose == forWrite ? "*** family table not found -> could not set value\n"
                                         : "*** family table not found -> could not get value\n");
        return result;
    }
    printProError(ownName, "ProFamtableCheck", result);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }

    std::string instanceName;
    std::string type;
    splittFileNameToNameAndType(instanceText, &instanceName, &type);
    ProName wideInstance;
    // Preset for a name that does not fit: when toWide fails, neither host call below runs, and
    // this status reaches the common failure branch, which reports the instance as missing and
    // returns it.
    result = PRO_TK_LINE_TOO_LONG;
    if (toWide(wideInstance, PRO_NAME_SIZE, instanceName, ownName, "instance name")) {
        result = ProFaminstanceInit(wideInstance, &access->table, &access->instance);
        printProError(ownName, "ProFaminstanceInit", result);
    }
    if (result == PRO_TK_NO_ERROR) {
        // Initialising the handle does not show that the row exists, so the table is asked as
        // well. Without this check a wrong instance name would surface later as an unreadable
        // cell, which setFamTabParameter takes for a missing column.
        result = ProFaminstanceCheck(&access->instance);
        printProError(ownName, "ProFaminstanceCheck", result);
    }
    if (result != PRO_TK_NO_ERROR) {
        traceNoInstance(purpose, instanceText);
        return result;
    }

    ProName wideName;
    if (!paramtext::nameField(name, wideName)) {
        traceMessage("*** %s (%s): parameterName is longer than PRO_NAME_SIZE\n", ownName, name.c_str());
        return PRO_TK_LINE_TOO_LONG;
    }
    // This builds the handle for a parameter column and does not test that the table has such a
    // column. That shows when the cell is read: the write then goes on to writeNewColumn, the read
    // returns the status.
    result = ProFamtableItemInit(PRO_FAM_ITEM_PARAMETER, wideName, &access->column);
    printProError(ownName, "ProFamtableItemInit", result);
    return result;
}

// Returns the status of the query, not the answer. The answer goes to the debug trace; since the
// flag starts as PRO_B_FALSE, a query that leaves it alone is traced as not default. The write
// ignores the returned status, the read hands it on as its own.
ProError traceDefault(const char* ownName, cellAccess* access, const std::string& name) {
    ProBoolean isDefault = PRO_B_FALSE;
    ProError result = ProFaminstanceFamtableItemIsDefault(&access->instance, &access->column, &isDefault);
    printProError(ownName, "ProFaminstanceFamtableItemIsDefault", result);
    if (debugOn()) {
        traceMessage(isDefault == PRO_B_TRUE ? "instance parameter <%s> is default!\n"
                                             : "instance parameter <%s> is NOT default!\n",
                     name.c_str());
    }
    return result;
}

// The cell's string, warned about; false when it does not fit the host's line.
bool cellStringFits(const char* ownName, const std::string& name, const std::string& text) {
    // Length decides the return value; the printable check below runs for short and long texts
    // alike and does not change it. A text of exactly valueCapacity characters still fits, one
    // more does not.
    bool fits = text.size() <= valueCapacity;
    if (!fits) {
        traceMessage("*** <%s>: parameterValue <%s> of parameterName <%s> is longer than <%i>\n", ownName, text.c_str(),
                     name.c_str(), PRO_LINE_SIZE);
    }
    checkPrintableString(text);
    return fits;
}

ProError writeCell(const char* ownName, cellAccess* access, const std::string& name, int type,
                   const std::string& text) {
    if (type == PRO_PARAM_STRING && !cellStringFits(ownName, name, text)) {
        return PRO_TK_LINE_TOO_LONG;
    }
    ProParamvalue value = paramtext::valueOf(type, text);
    ProError result = ProFaminstanceValueSet(&access->instance, &access->column, &value);
    printProError(ownName, "ProFaminstanceValueSet", result);
    return result;
}

// A column the table lacks: the parameter on the generic, the column in every row
// when a reset value is set, then the cell itself.
ProError writeNewColumn(const char* ownName, ProMdl generic, cellAccess* access, const std::string& name,
                        const std::string& value) {
    ProModelitem item = {};
    ProError result = ProMdlToModelitem(generic, &item);
    printProError(ownName, "ProMdlToModelitem", result);
    ProName wideName;
    // The returned flag needs no test: openCell has already taken the same name through nameField
    // and would have ended the operation had it not fitted.
    paramtext::nameField(name, wideName);
    ProParameter parameter = {};
    ProError found = ProParameterInit(&item, wideName, &parameter);
    // Presence on the generic is what counts here. PRO_TK_E_NOT_FOUND leads to a new string
    // parameter; another status is traced and the work goes on.
    if (found == PRO_TK_E_NOT_FOUND) {
        std::string initial = settings.FAMTAB_NEW_PARAMETER_VALUE.value_or("");
        // Holds when the initial value is too long: creation is skipped, and the check below ends
        // the operation before a cell is touched.
        result = PRO_TK_LINE_TOO_LONG;
        if (cellStringFits(ownName, name, initial)) {
            ProParamvalue created = paramtext::valueOf(PRO_PARAM_STRING, initial);
            result = ProParameterCreate(&item, wideName, &created, &parameter);
            printProError(ownName, "ProParameterCreate", result);
        }
        if (result != PRO_TK_NO_ERROR) {
            traceMessage("*** could not create parameter at the generic -> abort\n");
            return result;
        }
    } else {
        printProError(ownName, "ProParameterInit", found);
    }

    // The reset has to come before the write at the end: when the target instance is among the
    // listed rows it gets the reset value too, and the last write then puts its own value in. With
    // reset "-" and value "A1", the target ends with "A1" and the other rows with "-".
    if (settings.FAMTAB_RESET_VALUE) {
        const std::string& reset = *settings.FAMTAB_RESET_VALUE;
        traceMessage("get all instances of the generic to reset the parameter from '*' to <%s>\n", reset.c_str());
        std::vector<visitModelStruct> instances;
        traceIndent();
        visitGeneric(generic, &instances, -1);
        traceOutdent();
        for (const visitModelStruct& record : instances) {
            // The call is repeated for each listed row. Once the column is in the table the host
            // answers PRO_TK_E_FOUND, which is expected and kept out of the error trace.
            result = ProFamtableItemAdd(&access->table, &access->column);
            if (result != PRO_TK_E_FOUND) {
                printProError(ownName, "ProFamtableItemAdd", result);
            }
            // A copy gives this row its own instance handle; initialising access->instance instead
            // would turn the final write to the last listed row and away from the caller's
            // instance.
            cellAccess row = *access;
            ProName wideInstance;
            if (!toWide(wideInstance, PRO_NAME_SIZE, record.name, ownName, "instance name")) {
                continue;
            }
            result = ProFaminstanceInit(wideInstance, &row.table, &row.instance);
            printProError(ownName, "ProFaminstanceInit", result);
            if (result == PRO_TK_NO_ERROR) {
                writeCell(ownName, &row, name, PRO_PARAM_STRING, reset);
            }
        }
    }
    return writeCell(ownName, access, name, PRO_PARAM_STRING, value);
}

}  // namespace

// Opens the cell, reads it and then takes one of three ways: no write when the text is equal
// already, a write in the cell's present type when it differs, or writeNewColumn when the cell
// cannot be read. Failures come back as the status; noting them as failed work is left to the
// caller, as setModelParameter does.
ProError setFamTabParameter(ProMdl generic, const std::string& instance, const std::string& name,
                            const std::string& value) {
    const char* ownName = "setFamTabParameter";
    std::string genericName = getModelName(generic).value_or("");
    if (debugOn()) {
        traceMessage("%s (generic: <%s>, instance: <%s>, name: <%s>, value: <%s>) -> in\n", ownName,
                     genericName.c_str(), instance.c_str(), name.c_str(), value.c_str());
    } else {
        traceMessage("set famTab-parameter <%s> in instance <%s> with value <%s>\n", name.c_str(), instance.c_str(),
                     value.c_str());
    }
    traceIndent();
    cellAccess access;
    ProError result = openCell(ownName, generic, instance, name, forWrite, &access);
    if (result == PRO_TK_NO_ERROR) {
        ProParamvalue current = {};
        if (ProFaminstanceValueGet(&access.instance, &access.column, &current) == PRO_TK_NO_ERROR) {
            traceDefault(ownName, &access, name);
            std::optional<std::string> currentText = paramtext::valueText(current);
            if (!currentText) {
                // The cell holds a type for which valueText has no text, so there is nothing to
                // compare with; the cell is left as it is and -1 returned.
                result = -1;
            } else {
                if (current.type == PRO_PARAM_STRING) {
                    cellStringFits(ownName, name, *currentText);
                }
                // Compared without case: with "Steel" in the cell, the value "STEEL" counts as
                // present, nothing is written and the result stays 0.
                if (platform::equalsNoCase(value, *currentText)) {
                    if (debugOn()) {
                        traceMessage("parameterName <%s> with parameterValue <%s> exists on model\n", name.c_str(),
                                     value.c_str());
                    }
                } else {
                    // Passing current.type keeps the cell's type, so a number cell is written as a
                    // number although the value arrives as text.
                    result = writeCell(ownName, &access, name, current.type, value);
                }
            }
        } else {
            result = writeNewColumn(ownName, generic, &access, name, value);
        }
    }
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (generic: <%s>, instance: <%s>, name: <%s>, value: <%s>) -> out: %i\n", ownName,
                     genericName.c_str(), instance.c_str(), name.c_str(), value.c_str(), result);
    }
    return result;
}

ProError getFamTabParameter(ProMdl generic, const std::string& instance, const std::string& name,
                            std::optional<std::string>* value) {
    const char* ownName = "getFamTabParameter";
    std::string genericName = getModelName(generic).value_or("");
    if (debugOn()) {
        traceMessage("%s (generic: <%s>, instance: <%s>, name: <%s>) -> in\n", ownName, genericName.c_str(),
                     instance.c_str(), name.c_str());
    }
    traceIndent();
    std::optional<std::string> found;
    cellAccess access;
    ProError result = openCell(ownName, generic, instance, name, forRead, &access);
    if (result == PRO_TK_NO_ERROR) {
        ProParamvalue current = {};
        result = ProFaminstanceValueGet(&access.instance, &access.column, &current);
        if (result == PRO_TK_NO_ERROR) {
            result = traceDefault(ownName, &access, name);
            found = paramtext::cellText(current);
            if (current.type == PRO_PARAM_STRING) {
                cellStringFits(ownName, name, *found);
            }
            if (value != nullptr) {
                *value = found;
            }
        } else if (debugOn()) {
            traceMessage("could not get instance value <%s>!! Exist parameter in model <%s>?\n", name.c_str(),
                         instance.c_str());
        }
    }
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (generic: <%s>, instance: <%s>, name: <%s>, value: <%s>) -> out: %i\n", ownName,
                     genericName.c_str(), instance.c_str(), name.c_str(), found ? found->c_str() : "NULL", result);
    }
    return result;
}

// Collects the columns of one row and returns their number. The result is 0 both for a row that is
// not there and for a table whose counts cannot be had; the trace tells them apart. A given list
// is replaced in either case, not appended to.
int visitFamTabParameterDevelop(ProMdl generic, const std::string& instanceName, std::vector<parameterData>* list) {
    const char* ownName = "visitFamTabParameterDevelop";
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, instanceName.c_str());
    }
    traceIndent();
    std::vector<parameterData> row;
    int instances = countTableInstances(generic);
    int columns = -1;
    if (instances >= 0) {
        columns = protdo_num_columns(generic);
        traceMessage("<%i> columns\n", columns);
        if (columns < 0) {
            traceMessage("*** illegal number of columns: aborting...\n");
        }
    }
    bool aborted = instances < 0 || columns < 0;
    bool matched = false;
    // An aborted table is visited with a count of 0, which leaves nothing to search. The callback
    // returns true for names that do not match and false once the wanted row has been read.
    visitTableInstanceNames(generic, aborted ? 0 : instances, [&](const std::string& tableName) {
        if (!platform::equalsNoCase(tableName, instanceName)) {
            return true;
        }
        matched = true;
        for (int column = 0; column < columns; ++column) {
            // A record is added even when the host gives no name or no field; the missing part
            // stays empty. Thus positions in the list match the column numbers: if the name of
            // column 1 of 3 fails, the list still has three records and the second has an empty
            // name.
            parameterData record;
            int kind = 0;
            char columnName[PROTDO_COLUMN_NAME_SIZE] = {};
            char field[PROTDO_FIELD_SIZE] = {};
            // The protdo calls here report success with 1, unlike the ProError functions, where 0
            // is success.
            if (protdo_get_column_info(generic, column, &kind, columnName) != 1) {
                traceMessage("*** %i: could not get columnInfo\n", column);
            } else {
                record.parameterName = columnName;
            }
            // Read with the name as the table spells it, since instanceName may differ from it in
            // case.
            if (protdo_read_field(generic, tableName.c_str(), column, field) != 1) {
                traceMessage("*** %i: could not get fieldValue\n", column);
            } else {
                record.parameterValue = field;
            }
            if (record.parameterName.size() > nameCapacity) {
                traceMessage("*** <%s>: parameterName <%s> is longer than <%i>\n", ownName,
                             record.parameterName.c_str(), PRO_NAME_SIZE);
            }
            if (record.parameterValue.size() > valueCapacity) {
                traceMessage("*** <%s>: parameterValue <%s> of parameterName <%s> is longer than <%i>\n", ownName,
                             record.parameterValue.c_str(), record.parameterName.c_str(), PRO_LINE_SIZE);
            }
            row.push_back(record);
        }
        return false;
    });
    // A table whose counts cannot be had was not searched: nothing to say about the row.
    if (matched) {
        traceMessage("found data for <%s>\n", instanceName.c_str());
    } else if (!aborted) {
        traceMessage("could not found <%s>\n", instanceName.c_str());
    }
    int size = static_cast<int>(row.size());
    if (list != nullptr) {
        *list = std::move(row);
    }
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%s) -> out: %i\n", ownName, instanceName.c_str(), size);
    }
    return size;
}

// Reads the whole row through visitFamTabParameterDevelop and searches it by name. A missing
// table, row or column ends as PRO_TK_E_NOT_FOUND, and *value is then left alone.
ProError getFamTabParameterDevelop(ProMdl generic, const std::string& instance, const std::string& name,
                                   std::optional<std::string>* value) {
    std::string instanceName;
    std::string type;
    splittFileNameToNameAndType(instance, &instanceName, &type);
    std::vector<parameterData> row;
    visitFamTabParameterDevelop(generic, instanceName, &row);
    std::optional<std::string> found;
    for (const parameterData& record : row) {
        if (platform::equalsNoCase(record.parameterName, name)) {
            // There is no break: if two columns have names that differ only in case, the later one
            // wins.
            found = record.parameterValue;
        }
    }
    if (!found) {
        return PRO_TK_E_NOT_FOUND;
    }
    if (value != nullptr) {
        *value = found;
    }
    return PRO_TK_NO_ERROR;
}

// Returns the host's verification status (0 verified, 1 failed, 2 not verified), or -1 when the
// model is not an instance or a step on the way to the answer fails. The status belongs to a row
// of the generic's table, so the generic is fetched first and the model's own name picks the row.
int isInstanceVerified(ProMdl model) {
    const char* ownName = "isInstanceVerified";
    int role = getModelIs(model);
    if (role != modelIsInstance && role != modelIsInstanceAndGeneric) {
        return -1;
    }
    std::optional<std::string> name;
    std::optional<std::string> type;
    getModelNameAndType(model, &name, &type);
    ProMdl generic = nullptr;
    int status = -1;
    if (getGenericModelId(model, &generic) == PRO_TK_NO_ERROR) {
        ProFamtable table = {};
        ProError result = ProFamtableInit(generic, &table);
        printProError(ownName, "ProFamtableInit", result);
        ProFaminstance instance = {};
        ProName wideName;
        if (result == PRO_TK_NO_ERROR && toWide(wideName, PRO_NAME_SIZE, textOf(name), ownName, "instance name")) {
            result = ProFaminstanceInit(wideName, &table, &instance);
            printProError(ownName, "ProFaminstanceInit", result);
            // Kept apart from status and copied after the query has succeeded, so a failed query
            // still ends as -1.
            int verified = -1;
            if (result == PRO_TK_NO_ERROR) {
                result = ProFaminstanceIsVerified(&instance, &verified);
                printProError(ownName, "ProFaminstanceIsVerified", result);
            }
            if (result == PRO_TK_NO_ERROR) {
                status = verified;
            }
        }
    }
    if (debugOn()) {
        traceMessage("check if <%s.%s> is verified:\n", textOf(name), textOf(type));
        switch (status) {
            case 0:
                traceMessage("-> is success verified\n");
                break;
            case 1:
                traceMessage("*** -> is failed verified\n");
                break;
            case 2:
                traceMessage("*** -> is not verified\n");
                break;
            default:
                traceMessage("*** -> unknown verified status\n");
                break;
        }
    }
    return status;
}
