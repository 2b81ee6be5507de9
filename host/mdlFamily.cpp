// Family tables: whether a model has a table, an instance's generics, the rows,
// columns and cells of a table, its instances in session, and the older interface.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <unordered_map>

#include "ProDevelop.h"
#include "ProFamtable.h"
#include "ProFeature.h"
#include "ProMdl.h"
#include "mdlState.h"
#include "standin.h"

using namespace standin;
using namespace standin::mdl;

namespace standin::mdl {

// Returns a pointer into the storage of either the owner or its top generic, so nothing is copied
// and edits through it land in the model. A model with no table of its own gets null before its
// family is looked at.
FamilyTable* familyTableOf(Model& owner) {
    if (!owner.data.familyTable) {
        return nullptr;
    }
    // A nested generic's table lives in the file of the generic at the top of its
    // family; the model keeps a copy for the look-ups that read it directly.
    if (owner.instance) {
        // If the top generic, its row for this model or the row's nested table is not there,
        // control falls through to the model's own copy instead of failing.
        if (Model* top = topGenericOf(owner); top != nullptr && top->data.familyTable) {
            FamilyRow* row = familyRowAt(*top->data.familyTable, owner.rowPath);
            if (row != nullptr && !row->nested.empty()) {
                return &row->nested.front();
            }
        }
    }
    return &*owner.data.familyTable;
}

// Overlays one row on the generic's content in place. The result is true only when a component was
// pointed at another model; parameter changes and suppressed features do not count.
bool applyRow(const FamilyTable& table, const FamilyRow& row, ModelFile* content) {
    bool replaced = false;
    // A row may hold fewer cells than the table has columns. With three columns and two cells, the
    // third column is left as the generic has it.
    for (size_t i = 0; i < table.columns.size() && i < row.cells.size(); ++i) {
        const FamilyColumn& column = table.columns[i];
        const FamilyCell& cell = row.cells[i];
        if (cell.isDefault) {
            continue;
        }
        if (column.kind == COLUMN_PARAMETER) {
            if (Parameter* parameter = findParameter(content->parameters, column.name)) {
                parameter->value = cell.value;
            } else {
                // A parameter the content lacks is added, so the row's value is kept even without
                // a counterpart in the generic.
                content->parameters.push_back(Parameter{column.name, cell.value, false});
            }
        } else if (column.kind == COLUMN_FEATURE) {
            for (Feature& feature : content->features) {
                // A feature column is named by the feature's id in decimal digits and compared as
                // exact text: feature 39 matches "39" but not "039".
                if (std::to_string(feature.id) != column.name) {
                    continue;
                }
                // "N" suppresses the feature and "Y" leaves its status as it was. Other text
                // counts only on a component, where it is the name of the model to put in its
                // place; on other features it is ignored.
                if (cell.value.text == "N") {
                    feature.status = PRO_FEAT_FAMTAB_SUPPRESSED;
                } else if (cell.value.text != "Y" && feature.type == FEATURE_COMPONENT) {
                    feature.model = cell.value.text;
                    replaced = true;
                }
            }
        }
    }
    return replaced;
}

}  // namespace standin::mdl

namespace {

// A table that changed: its generic's copy follows and the file's owner is modified.
void tableChanged(Model& owner, const FamilyTable& table) {
    // The addresses differ when the edit was made in the table nested in the top generic's row.
    // The model's own copy is then overwritten, so this must run after the edit is complete. The
    // optional must hold a table here, which a non-null result from familyTableOf ensures.
    if (&*owner.data.familyTable != &table) {
        owner.data.familyTable = table;
    }
    standin::mdl::forgetSessionGenerics();
    owner.modified = true;
    // An instance's table may be stored in the top generic, so that model is marked as modified
    // too.
    if (owner.instance) {
        if (Model* top = topGenericOf(owner)) {
            top->modified = true;
        }
    }
}

// Rows by lower-case name. A family table can have thousands of rows and one command
// may address each of them, so the index is kept for the table last asked and built
// again when the rows change.
struct RowIndex {
    // Table address, row storage address and row count together tell whether the index still fits.
    // The pointers are only compared, not followed, so they may outlive what they pointed at.
    const FamilyTable* table = nullptr;
    const FamilyRow* rows = nullptr;
    size_t size = 0;
    // Holds positions rather than row pointers, so that a stale entry can be range-checked against
    // the table actually being searched.
    std::unordered_map<std::string, size_t> byName;
};

// One index is shared by every look-up in this file. Switching back and forth between two tables
// therefore rebuilds it at each switch.
RowIndex& rowIndex() {
    static RowIndex index;
    return index;
}

void buildIndex(RowIndex& index, const FamilyTable& table) {
    index.table = &table;
    index.rows = table.rows.data();
    index.size = table.rows.size();
    index.byName.clear();
    for (size_t i = 0; i < table.rows.size(); ++i) {
        // emplace keeps the first entry for a key: if rows 0 and 3 are named "A1" and "a1", both
        // names lead to row 0.
        index.byName.emplace(lower(table.rows[i].name), i);
    }
}

// Treats the index as a hint: the position must lie inside the table and the row there must still
// bear the name. A hit from an outdated index therefore cannot return a row of another name. The
// pointer lasts until the table's rows are reallocated.
FamilyRow* lookUpRow(const RowIndex& index, FamilyTable& table, const std::string& name) {
    auto found = index.byName.find(lower(name));
    if (found == index.byName.end() || found->second >= table.rows.size() ||
        !sameText(table.rows[found->second].name, name)) {
        return nullptr;
    }
    return &table.rows[found->second];
}

// Finds a row by name through the shared index, rebuilding it at most once per call. A hit costs
// one hash look-up, while a miss on an index that looked current costs a full pass over the rows.
FamilyRow* findRow(FamilyTable& table, const std::string& name) {
    RowIndex& index = rowIndex();
    if (index.table != &table || index.rows != table.rows.data() || index.size != table.rows.size()) {
        buildIndex(index, table);
        return lookUpRow(index, table, name);
    }
    // A row renamed in place changes neither address nor count. If "B" became "C", looking for "C"
    // misses here and is found after the rebuild below.
    if (FamilyRow* row = lookUpRow(index, table, name)) {
        return row;
    }
    // Another table made where a freed one was would look current: a miss is only
    // believed from a fresh index.
    buildIndex(index, table);
    return lookUpRow(index, table, name);
}

// Exists for the side effect of its initializer, which registers the reset at program start.
// Clearing the index sets its table pointer to null, which matches no table, so the next look-up
// builds it afresh.
[[maybe_unused]] const bool hooked = [] {
    onSessionReset([] { rowIndex() = RowIndex{}; });
    return true;
}();

// Answers the number of columns when no name matches, so callers must compare the result with that
// count before using it as an index.
size_t findColumn(const FamilyTable& table, const std::string& name) {
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (sameText(table.columns[i].name, name)) {
            return i;
        }
    }
    return table.columns.size();
}

// The table a handle names: its owner and the owner's table; *code says why not.
FamilyTable* tableOf(ProFamtable* table, Model** owner, ProError* code) {
    *code = PRO_TK_BAD_INPUTS;
    // A null record and an owner handle that names no model both end as bad inputs, and the
    // caller's owner is then left untouched.
    Model* model = table == nullptr ? nullptr : modelOf(table->owner);
    if (model == nullptr) {
        return nullptr;
    }
    *owner = model;
    // The owner is already set at this point, so a "not found" code means a valid model without a
    // table.
    FamilyTable* found = familyTableOf(*model);
    *code = found == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
    return found;
}

bool nameOf(const wchar_t* text, std::string* name) {
    // The length scan stops at PRO_NAME_SIZE, so an unterminated buffer is refused without reading
    // past it. The longest accepted name has PRO_NAME_SIZE - 1 characters; null and empty names
    // are refused too.
    if (text == nullptr || wcsnlen(text, PRO_NAME_SIZE) == PRO_NAME_SIZE || text[0] == L'\0') {
        return false;
    }
    *name = narrowText(text);
    return true;
}

// What rowOf and cellOf find for a call. The pointers are borrowed from session data, and the
// column means something only after cellOf succeeds. After a failure the record may be partly
// filled.
struct Cell {
    Model* owner = nullptr;
    FamilyTable* table = nullptr;
    FamilyRow* row = nullptr;
    size_t column = 0;
};

// The row of an instance record; *code says why there is none.
ProError rowOf(ProFaminstance* instance, Cell* cell) {
    std::string name;
    // The name is checked before the table, so a malformed name is reported as bad inputs even
    // when the model has no table.
    if (instance == nullptr || !nameOf(instance->name, &name)) {
        return PRO_TK_BAD_INPUTS;
    }
    ProError code = 0;
    cell->table = tableOf(&instance->table, &cell->owner, &code);
    if (cell->table == nullptr) {
        return code;
    }
    cell->row = findRow(*cell->table, name);
    return cell->row == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

// The parameter cell of an instance record and a column item.
ProError cellOf(ProFaminstance* instance, ProFamtableItem* item, Cell* cell) {
    std::string name;
    if (item == nullptr || !nameOf(item->name, &name)) {
        return PRO_TK_BAD_INPUTS;
    }
    ProError code = rowOf(instance, cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    cell->column = findColumn(*cell->table, name);
    // The comparison with the column count has to come before the column's kind is read, because
    // findColumn's "no match" value is one past the end. Feature columns are answered as not
    // found.
    if (item->type != PRO_FAM_ITEM_PARAMETER || cell->column == cell->table->columns.size() ||
        cell->table->columns[cell->column].kind != PRO_FAM_ITEM_PARAMETER) {
        return PRO_TK_E_NOT_FOUND;
    }
    // A short row is padded with default cells, so callers can index the cell without a check of
    // their own. This happens for reads as well, and does not mark the model as modified.
    if (cell->row->cells.size() < cell->table->columns.size()) {
        cell->row->cells.resize(cell->table->columns.size());
    }
    return PRO_TK_NO_ERROR;
}

// A call's row or cell, with the out argument it must be given.
ProError rowFor(ProFaminstance* instance, const void* out, Cell* cell) {
    ProError code = rowOf(instance, cell);
    // The out argument is judged last: a missing row gives "not found" even when the out pointer
    // is null.
    return code == PRO_TK_NO_ERROR && out == nullptr ? PRO_TK_BAD_INPUTS : code;
}

ProError cellFor(ProFaminstance* instance, ProFamtableItem* item, const void* out, Cell* cell) {
    // Keeps the same order of errors as rowFor, with the column's errors also ahead of a null out
    // pointer.
    ProError code = cellOf(instance, item, cell);
    return code == PRO_TK_NO_ERROR && out == nullptr ? PRO_TK_BAD_INPUTS : code;
}

// The type a column's cells have: that of the generic's parameter, else that of a
// cell that holds a value; none when nothing tells.
std::optional<int> columnType(Cell& cell) {
    const std::string& name = cell.table->columns[cell.column].name;
    // The generic's parameter decides when it exists, whatever the cells hold.
    if (Parameter* parameter = findParameter(cell.owner->data.parameters, name)) {
        return parameter->value.type;
    }
    for (const FamilyRow& row : cell.table->rows) {
        // Only the row being addressed has been padded, so the others may still be too short for
        // this column.
        if (cell.column < row.cells.size() && !row.cells[cell.column].isDefault) {
            return row.cells[cell.column].value.type;
        }
    }
    return std::nullopt;
}

// Name and type are not enough, since an unrelated model may share them. The model must also be an
// instance whose immediate generic is this table's owner. Nothing is loaded from disk by this
// function itself.
Model* instanceInSession(Cell& cell) {
    Model* model = lookupModel(cell.row->name, cell.owner->type);
    if (model == nullptr || !model->instance || !sameText(model->genericName, cell.owner->name)) {
        return nullptr;
    }
    return model;
}

// The older interface answers 1 for success.
constexpr int tdoDone = 1;
constexpr int tdoFailed = 0;

int copyText(char* out, size_t size, const std::string& text) {
    // The size includes the terminator: 31 characters fit a size of 32, and 32 do not. Text that
    // is too long is refused and the buffer left alone, rather than cut short.
    if (out == nullptr || text.size() >= size) {
        return tdoFailed;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return tdoDone;
}

// Two kinds of null result are told apart by the owner: null for a bad handle, set for a model
// that has no table. The counting calls below depend on this.
FamilyTable* tdoTable(ProMdl generic, Model** owner) {
    *owner = modelOf(generic);
    return *owner == nullptr ? nullptr : familyTableOf(**owner);
}

}  // namespace

extern "C" {

// Only records the owner's handle. Success does not mean that the model has a family table;
// ProFamtableCheck answers that.
VK_TOOLKIT_FUNCTION(ProFamtableInit, (model, table), ProMdl model, ProFamtable* table) {
    if (modelOf(model) == nullptr || table == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    table->owner = model;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFamtableCheck, (table), ProFamtable* table) {
    ProError code = 0;
    Model* owner = nullptr;
    FamilyTable* found = tableOf(table, &owner, &code);
    if (found == nullptr) {
        return code;
    }
    // Emptiness is judged by rows alone, so a table with columns but no instances is reported as
    // empty.
    return found->rows.empty() ? PRO_TK_EMPTY : PRO_TK_NO_ERROR;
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
    // If C is an instance of nested generic B in the family of A, the immediate generic is B and
    // the other choice is A.
    std::string name = immediate ? model->genericName : model->topGeneric;
    Model* found = lookupModel(name, model->type);
    if (found == nullptr) {
        // Brought back in from where the instance's family lives, then the search path.
        Location where = locationOf(*model);
        int type = model->type;
        // Whatever the reason for a failed retrieval, the caller sees "can't open" and a null
        // generic.
        if (retrieve(name, type, where.device + ":" + where.path, &found) != PRO_TK_NO_ERROR) {
            return PRO_TK_CANT_OPEN;
        }
    }
    *generic = handleOf(found);
    return PRO_TK_NO_ERROR;
}

// Answers from what the instance itself records, so the generic need not be in session, unlike
// with ProFaminstanceGenericGet.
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

// Fills the record without looking for the row, so a name absent from the table is accepted here
// and shows up as "not found" in later calls. The table record is copied into the instance.
VK_TOOLKIT_FUNCTION(ProFaminstanceInit, (name, table, instance), const wchar_t* name, ProFamtable* table,
                    ProFaminstance* instance) {
    std::string text;
    if (!nameOf(name, &text) || table == nullptr || instance == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *instance = ProFaminstance{};
    copyToWide(instance->name, PRO_NAME_SIZE, text);
    instance->table = *table;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFamtableItemInit, (type, name, item), int type, const wchar_t* name, ProFamtableItem* item) {
    std::string text;
    if (!nameOf(name, &text) || item == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *item = ProFamtableItem{};
    // The type is stored unchecked; ProFamtableItemAdd and the cell calls are where types other
    // than parameter are turned down.
    item->type = type;
    copyToWide(item->name, PRO_NAME_SIZE, text);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFamtableInstanceVisit, (table, action, filter, app_data), ProFamtable* table,
                    ProFamtableInstanceAction action, ProFamtableInstanceFilter filter, void* app_data) {
    ProError code = 0;
    Model* owner = nullptr;
    FamilyTable* found = tableOf(table, &owner, &code);
    if (found == nullptr || action == nullptr) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    // Names are copied out first, so the caller's action may change the table's rows without
    // upsetting the walk over them.
    std::vector<std::string> names;
    for (const FamilyRow& row : found->rows) {
        names.push_back(row.name);
    }
    ProFamtable owned = *table;
    return visitItems<ProFaminstance>(
        names,
        [owned](const std::string& name) {
            ProFaminstance instance = {};
            copyToWide(instance.name, PRO_NAME_SIZE, name);
            instance.table = owned;
            return instance;
        },
        filter, action, app_data);
}

VK_TOOLKIT_FUNCTION(ProFamtableItemAdd, (table, item), ProFamtable* table, ProFamtableItem* item) {
    ProError code = 0;
    Model* owner = nullptr;
    FamilyTable* found = tableOf(table, &owner, &code);
    std::string name;
    if (found == nullptr || item == nullptr || !nameOf(item->name, &name)) {
        return found == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    if (item->type != PRO_FAM_ITEM_PARAMETER) {
        return PRO_TK_BAD_INPUTS;
    }
    // Any column of that name blocks the addition, whatever its kind, because only names are
    // compared.
    if (findColumn(*found, name) != found->columns.size()) {
        return PRO_TK_E_FOUND;
    }
    Parameter* parameter = findParameter(owner->data.parameters, name);
    if (parameter == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // The column takes the parameter's own spelling of the name, not the caller's.
    found->columns.push_back(FamilyColumn{parameter->name, PRO_FAM_ITEM_PARAMETER});
    // The new cells start as defaults, so each instance keeps the generic's value until one is
    // set. The rows must be widened before tableChanged, which may copy the whole table.
    for (FamilyRow& row : found->rows) {
        row.cells.resize(found->columns.size());
    }
    tableChanged(*owner, *found);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFaminstanceCheck, (instance), ProFaminstance* instance) {
    Cell cell;
    return rowOf(instance, &cell);
}

VK_TOOLKIT_FUNCTION(ProFaminstanceIsVerified, (instance, status), ProFaminstance* instance, int* status) {
    Cell cell;
    ProError code = rowFor(instance, status, &cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    *status = cell.row->verification;
    return PRO_TK_NO_ERROR;
}

// Reports an instance that is already in session and does not bring one in; ProFaminstanceRetrieve
// does that.
VK_TOOLKIT_FUNCTION(ProFaminstanceMdlGet, (instance, model), ProFaminstance* instance, ProMdl* model) {
    Cell cell;
    ProError code = rowFor(instance, model, &cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    Model* found = instanceInSession(cell);
    *model = handleOf(found);
    return found == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFaminstanceRetrieve, (instance, model), ProFaminstance* instance, ProMdl* model) {
    Cell cell;
    ProError code = rowFor(instance, model, &cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    *model = nullptr;
    Location where = locationOf(*cell.owner);
    Model* found = nullptr;
    // The instance is asked for by its full name, such as "BOLT_10<BOLT>" for row BOLT_10 of
    // generic BOLT, starting from the owner's location.
    code = retrieve(cell.row->name + "<" + cell.owner->name + ">", cell.owner->type, where.device + ":" + where.path,
                    &found);
    if (code == PRO_TK_NO_ERROR) {
        *model = handleOf(found);
    }
    return code;
}

VK_TOOLKIT_FUNCTION(ProFaminstanceErase, (instance), ProFaminstance* instance) {
    Cell cell;
    ProError code = rowOf(instance, &cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    // Acts on the instance's model in session; the table row is not edited here, so the instance
    // can be retrieved again later.
    Model* found = instanceInSession(cell);
    return found == nullptr ? PRO_TK_E_NOT_FOUND : eraseIfUnused(*found);
}

VK_TOOLKIT_FUNCTION(ProFaminstanceValueGet, (instance, item, value), ProFaminstance* instance, ProFamtableItem* item,
                    ProParamvalue* value) {
    Cell cell;
    ProError code = cellFor(instance, item, value, &cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    const FamilyCell& stored = cell.row->cells[cell.column];
    // A value held by the cell wins; the generic's parameter is consulted only for a default cell.
    if (!stored.isDefault) {
        return valueToHost(stored.value, value);
    }
    Parameter* parameter = findParameter(cell.owner->data.parameters, cell.table->columns[cell.column].name);
    if (parameter == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // A parameter that exists but could not be read gives a general error, which callers can tell
    // from a missing one.
    if (parameter->unreadable) {
        return PRO_TK_GENERAL_ERROR;
    }
    return valueToHost(parameter->value, value);
}

VK_TOOLKIT_FUNCTION(ProFaminstanceValueSet, (instance, item, value), ProFaminstance* instance, ProFamtableItem* item,
                    ProParamvalue* value) {
    Cell cell;
    ProError code = cellFor(instance, item, value, &cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    ParamValue written;
    // Conversion goes to a local first, so a value that cannot be converted leaves the cell as it
    // was.
    if (!valueFromHost(*value, &written)) {
        return PRO_TK_BAD_INPUTS;
    }
    FamilyCell& stored = cell.row->cells[cell.column];
    // The string "*" resets the cell to the generic's value. It is tested before the type check so
    // that it works on a numeric column as well; it also means "*" cannot be stored as an ordinary
    // string.
    if (written.type == PARAM_STRING && written.text == "*") {
        stored = FamilyCell{};
    } else {
        std::optional<int> type = columnType(cell);
        // Types must match exactly, with no conversion: an integer is refused for a double
        // parameter. When no type is known, the value is accepted and its type then binds later
        // writes to the column.
        if (type && *type != written.type) {
            return PRO_TK_BAD_INPUTS;
        }
        stored.isDefault = false;
        stored.value = written;
    }
    tableChanged(*cell.owner, *cell.table);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFaminstanceFamtableItemIsDefault, (instance, item, is_default), ProFaminstance* instance,
                    ProFamtableItem* item, ProBoolean* is_default) {
    Cell cell;
    // The answer is about the cell, not the value: a cell explicitly set to the same value as the
    // generic's parameter is not default.
    ProError code = cellFor(instance, item, is_default, &cell);
    if (code != PRO_TK_NO_ERROR) {
        return code;
    }
    *is_default = cell.row->cells[cell.column].isDefault ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

// ---- The older interface ---------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(protdo_num_instances, (generic), ProMdl generic) {
    Model* owner = nullptr;
    FamilyTable* table = tdoTable(generic, &owner);
    // -1 marks a bad handle, while a valid model without a table counts as 0 instances.
    if (owner == nullptr) {
        return -1;
    }
    return table == nullptr ? 0 : static_cast<int>(table->rows.size());
}

VK_TOOLKIT_FUNCTION(protdo_num_columns, (generic), ProMdl generic) {
    Model* owner = nullptr;
    FamilyTable* table = tdoTable(generic, &owner);
    if (owner == nullptr) {
        return -1;
    }
    // Counts columns of every kind, including feature columns that the item calls above do not
    // accept.
    return table == nullptr ? 0 : static_cast<int>(table->columns.size());
}

VK_TOOLKIT_FUNCTION(protdo_instance_name, (generic, index, name), ProMdl generic, int index, char* name) {
    Model* owner = nullptr;
    FamilyTable* table = tdoTable(generic, &owner);
    // Indexes run from 0 to the row count less one. The sign is tested before the cast, which
    // would turn a negative index into a huge one.
    if (table == nullptr || index < 0 || static_cast<size_t>(index) >= table->rows.size()) {
        return tdoFailed;
    }
    return copyText(name, PROTDO_INSTANCE_NAME_SIZE, table->rows[static_cast<size_t>(index)].name);
}

VK_TOOLKIT_FUNCTION(protdo_get_column_info, (generic, index, kind, name), ProMdl generic, int index, int* kind,
                    char* name) {
    Model* owner = nullptr;
    FamilyTable* table = tdoTable(generic, &owner);
    if (table == nullptr || kind == nullptr || index < 0 || static_cast<size_t>(index) >= table->columns.size()) {
        return tdoFailed;
    }
    const FamilyColumn& column = table->columns[static_cast<size_t>(index)];
    *kind = column.kind;
    // The kind has already been written by now, so it may be set even when the call fails because
    // the name does not fit.
    return copyText(name, PROTDO_COLUMN_NAME_SIZE, column.name);
}

VK_TOOLKIT_FUNCTION(protdo_read_field, (generic, instance, column, text), ProMdl generic, const char* instance,
                    int column, char* text) {
    Model* owner = nullptr;
    FamilyTable* table = tdoTable(generic, &owner);
    // The instance pointer has to be checked before findRow, since building a std::string from
    // null is undefined.
    if (table == nullptr || instance == nullptr || column < 0 || static_cast<size_t>(column) >= table->columns.size()) {
        return tdoFailed;
    }
    FamilyRow* row = findRow(*table, instance);
    if (row == nullptr) {
        return tdoFailed;
    }
    size_t at = static_cast<size_t>(column);
    // A default cell and one beyond the end of a short row read alike as "*", the same mark
    // ProFaminstanceValueSet takes to reset a cell.
    if (at >= row->cells.size() || row->cells[at].isDefault) {
        return copyText(text, PROTDO_FIELD_SIZE, "*");
    }
    const ParamValue& value = row->cells[at].value;
    std::string shown;
    switch (value.type) {
        case PARAM_DOUBLE: {
            char buffer[PROTDO_FIELD_SIZE];
            int size = std::snprintf(buffer, sizeof buffer, "%lf", value.number);
            // snprintf returns the length it needed, which reveals a cut-off result. 2.5 is
            // written as "2.500000"; a number too long in that form, as a very large one can be,
            // is written again with "%g" in exponent form.
            if (size < 0 || static_cast<size_t>(size) >= sizeof buffer) {
                std::snprintf(buffer, sizeof buffer, "%g", value.number);
            }
            shown = buffer;
            break;
        }
        case PARAM_STRING:
            shown = value.text;
            break;
        case PARAM_BOOLEAN:
            shown = value.boolean ? "1" : "0";
            break;
        // Types without a case of their own are shown through the integer member.
        default:
            shown = std::to_string(value.integer);
            break;
    }
    return copyText(text, PROTDO_FIELD_SIZE, shown);
}

}  // extern "C"
