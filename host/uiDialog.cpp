// The stand-in's run-time dialogs: their set-up, one kind of component (a table of
// labelled cells), and an activation that shows the dialog in the journal and closes it
// at once through its close action.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin.h"
#include "toolkit/ProUIDialog.h"

namespace {

// A cell's content as the journal shows it. The colours stay empty until a caller sets them, which
// keeps a cell coloured 0 0 distinct from one that was given no colours.
struct Cell {
    std::string label;
    std::optional<std::pair<int, int>> colours;  // background, foreground
};

// Columns and rows are vectors because their order is the display order. Cells are sparse and
// keyed by names, not positions, so two columns with the same name show the same cell.
struct Table {
    std::vector<std::pair<std::string, std::string>> columns;   // name, label
    std::vector<std::pair<std::string, std::string>> rows;      // name, label
    std::map<std::pair<std::string, std::string>, Cell> cells;  // by row and column
};

// One dialog from its creation to its destruction. The title starts as the dialog's name. The
// close data is the caller's pointer, kept as given and handed back to the close action, so it has
// to outlive the activation.
struct Dialog {
    std::string title;
    ProUIAction closeAction = nullptr;
    void* closeData = nullptr;
    std::map<std::string, Table> tables;
    // Holds the order in which tables were added, which the map loses by sorting. Each name here
    // must also be a key of the tables, since describeDialog looks it up with at(), which throws
    // on a missing key.
    std::vector<std::string> tableOrder;
    bool shown = false;
};

// The map lives in a function so that it is built on first use, whatever the order of static
// initialisation. Pointers to its entries survive the adding of other dialogs, but not the erasing
// of their own.
std::map<std::string, Dialog>& dialogs() {
    static std::map<std::string, Dialog> all;
    return all;
}

// The activations running, innermost last: the dialog's name and the status it was
// ended with. Kept apart from the dialogs, which an action may destroy while it runs.
struct Activation {
    std::string dialog;
    // Empty until ProUIDialogExit fills it, so any int, 0 included, can serve as a real exit
    // status.
    std::optional<int> exitStatus;
};
std::vector<Activation>& activations() {
    static std::vector<Activation> running;
    return running;
}

// Gives a pointer into the vector, good only until the next activation is pushed or popped. Look
// the entry up again after running an action instead of keeping the pointer.
Activation* findActivation(const std::string& dialog) {
    for (auto entry = activations().rbegin(); entry != activations().rend(); ++entry) {
        if (entry->dialog == dialog) {
            return &*entry;
        }
    }
    return nullptr;
}

// The variable exists for its initialiser, which registers the reset hook during static
// initialisation. Both stores are cleared together, so a new session sees neither old dialogs nor
// old activations.
[[maybe_unused]] const bool resetHooked = [] {
    standin::onSessionReset([] {
        dialogs().clear();
        activations().clear();
    });
    return true;
}();

// A null name counts as a dialog that does not exist. The test has to come first, because the map
// lookup builds a std::string from the pointer.
Dialog* findDialog(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    auto found = dialogs().find(name);
    return found == dialogs().end() ? nullptr : &found->second;
}

Table* findTable(const char* dialog, const char* table) {
    Dialog* owner = findDialog(dialog);
    if (owner == nullptr || table == nullptr) {
        return nullptr;
    }
    auto found = owner->tables.find(table);
    return found == owner->tables.end() ? nullptr : &found->second;
}

bool hasRow(const Table& table, const std::string& row) {
    for (const auto& entry : table.rows) {
        if (entry.first == row) {
            return true;
        }
    }
    return false;
}

bool hasColumn(const Table& table, const std::string& column) {
    for (const auto& entry : table.columns) {
        if (entry.first == column) {
            return true;
        }
    }
    return false;
}

// The cell of an existing row and column, made on first use.
Cell* findCell(const char* dialog, const char* table, const char* row, const char* column) {
    // The null tests stand before hasRow and hasColumn, which turn their arguments into
    // std::string; the short circuit keeps a null from getting there.
    Table* found = findTable(dialog, table);
    if (found == nullptr || row == nullptr || column == nullptr || !hasRow(*found, row) || !hasColumn(*found, column)) {
        return nullptr;
    }
    // The brackets insert an empty cell when the pair is new. The address stays good while the
    // table exists, as a map does not move its entries.
    return &found->cells[{row, column}];
}

// The dialog as the user sees it: its title, then per table the column labels and one
// line per row with its label and its cells in column order.
std::string describeDialog(const Dialog& dialog) {
    // Example: title T, table tab with columns A and B, row R whose cell A is x with colours 1 and
    // 2, cell B unset. The lines are "T", "  tab: | A | B" and "  R: | x [colours 1 2] | ".
    std::string text = dialog.title;
    for (const std::string& name : dialog.tableOrder) {
        const Table& table = dialog.tables.at(name);
        text += "\n  " + name + ":";
        for (const auto& column : table.columns) {
            text += " | " + column.second;
        }
        for (const auto& row : table.rows) {
            text += "\n  " + row.second + ":";
            for (const auto& column : table.columns) {
                auto cell = table.cells.find({row.first, column.first});
                // The separator is written even for a cell that was not set, so later cells stay
                // under their own columns.
                text += " | ";
                if (cell != table.cells.end()) {
                    text += cell->second.label;
                    if (cell->second.colours) {
                        text += " [colours " + std::to_string(cell->second.colours->first) + " " +
                                std::to_string(cell->second.colours->second) + "]";
                    }
                }
            }
        }
    }
    return text;
}

}  // namespace

VK_TOOLKIT_FUNCTION(ProUIDialogCreate, (dialog, resource), const char* dialog, const char* resource) {
    (void)resource;
    if (dialog == nullptr || *dialog == '\0') {
        return PRO_TK_BAD_INPUTS;
    }
    // Needed before the insertion below, whose brackets would otherwise return the existing dialog
    // and overwrite its title.
    if (findDialog(dialog) != nullptr) {
        return PRO_TK_E_FOUND;
    }
    dialogs()[dialog].title = dialog;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogTitleSet, (dialog, title), const char* dialog, const wchar_t* title) {
    Dialog* found = findDialog(dialog);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    found->title = standin::narrowText(title);
    return PRO_TK_NO_ERROR;
}

// The button is not kept; the call only checks that the dialog exists. The setters for
// above-window, style and resizing work the same way.
VK_TOOLKIT_FUNCTION(ProUIDialogDefaultbuttonSet, (dialog, button), const char* dialog, const char* button) {
    (void)button;
    return findDialog(dialog) == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogCloseActionSet, (dialog, action, data), const char* dialog, ProUIAction action,
                    void* data) {
    Dialog* found = findDialog(dialog);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    found->closeAction = action;
    found->closeData = data;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogAboveactivewindowSet, (dialog, above), const char* dialog, ProBoolean above) {
    (void)above;
    return findDialog(dialog) == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogDialogstyleSet, (dialog, style), const char* dialog, int style) {
    (void)style;
    return findDialog(dialog) == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogEnableResizing, (dialog, resizing), const char* dialog, ProBoolean resizing) {
    (void)resizing;
    return findDialog(dialog) == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

// Journals the dialog, then runs the close action synchronously and reads the status that the
// action left through ProUIDialogExit. Different dialogs may be activated inside one another, but
// a name that is already running is refused.
VK_TOOLKIT_FUNCTION(ProUIDialogActivate, (dialog, status), const char* dialog, int* status) {
    Dialog* found = findDialog(dialog);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    if (findActivation(dialog) != nullptr) {
        return PRO_TK_GENERAL_ERROR;
    }
    standin::JournalEntry entry;
    entry.kind = "uidialog";
    entry.title = found->title;
    // The text is taken before the close action runs, so changes the action makes to the dialog do
    // not appear in this entry.
    entry.text = describeDialog(*found);
    standin::journalAdd(std::move(entry));
    found->shown = true;
    // Action and data are copied out because the action may destroy the dialog, after which found
    // would dangle.
    ProUIAction action = found->closeAction;
    void* data = found->closeData;
    // Pushed before the action runs; ProUIDialogExit looks for this record and fails without it.
    activations().push_back(Activation{dialog, std::nullopt});
    if (action != nullptr) {
        // The action takes writable char pointers, so it gets copies of its own. The component it
        // is told of is the dialog itself.
        std::string name = dialog;
        std::string component = dialog;
        action(name.data(), component.data(), data);
    }
    // Searched for again because a nested activation may have made the vector reallocate. Nested
    // ones pop their own record before returning, so the last record is this one.
    std::optional<int> exitStatus = findActivation(dialog)->exitStatus;
    activations().pop_back();
    // A dialog that nothing ends would wait for the user for ever.
    if (!exitStatus) {
        return PRO_TK_GENERAL_ERROR;
    }
    if (status != nullptr) {
        *status = *exitStatus;
    }
    return PRO_TK_NO_ERROR;
}

// Only records the status; the action goes on running after the call. With several calls the last
// wins: 5 and then 7 ends the activation with 7. An action must exit before it destroys the
// dialog, since a destroyed dialog gives PRO_TK_E_NOT_FOUND here and leaves the activation without
// a status.
VK_TOOLKIT_FUNCTION(ProUIDialogExit, (dialog, status), const char* dialog, int status) {
    if (findDialog(dialog) == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    Activation* running = findActivation(dialog);
    if (running == nullptr) {
        return PRO_TK_GENERAL_ERROR;
    }
    running->exitStatus = status;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogPlacementGet, (dialog, x, y, width, height), const char* dialog, int* x, int* y,
                    int* width, int* height) {
    Dialog* found = findDialog(dialog);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // The placement can be asked for once the dialog has been activated and until it is destroyed.
    // The outputs are written all together or not at all.
    if (!found->shown || x == nullptr || y == nullptr || width == nullptr || height == nullptr) {
        return PRO_TK_GENERAL_ERROR;
    }
    // The stand-in shows every dialog at the same place and size.
    *x = 100;
    *y = 100;
    *width = 600;
    *height = 400;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogDestroy, (dialog), const char* dialog) {
    if (findDialog(dialog) == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // Takes the tables and cells along. A running activation keeps its own record, so an action
    // may destroy its dialog after ending it.
    dialogs().erase(dialog);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUIDialogTableAdd, (dialog, table, grid), const char* dialog, const char* table,
                    ProUIGridopts* grid) {
    (void)grid;
    Dialog* found = findDialog(dialog);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    if (table == nullptr || *table == '\0') {
        return PRO_TK_BAD_INPUTS;
    }
    if (found->tables.count(table) != 0) {
        return PRO_TK_E_FOUND;
    }
    found->tables[table] = Table{};
    // Kept in step with the map entry above; the journal lists tables in this order, as the grid
    // position is ignored.
    found->tableOrder.push_back(table);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUITableColumnsSet, (dialog, table, count, names, labels), const char* dialog, const char* table,
                    int count, char** names, wchar_t** labels) {
    Table* found = findTable(dialog, table);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // Checked before the old columns are cleared, so a refused call leaves the table as it was. A
    // count of 0 is accepted and removes the columns.
    if (count < 0 || (count > 0 && (names == nullptr || labels == nullptr))) {
        return PRO_TK_BAD_INPUTS;
    }
    // The cells stay stored. One whose column is gone is not shown, and it appears again if a
    // column of that name is set later.
    found->columns.clear();
    for (int i = 0; i < count; ++i) {
        found->columns.emplace_back(names[i] != nullptr ? names[i] : "", standin::narrowText(labels[i]));
    }
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUITableRowAdd, (dialog, table, row, label), const char* dialog, const char* table,
                    const char* row, const wchar_t* label) {
    Table* found = findTable(dialog, table);
    if (found == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // Only null is refused; an empty row name is an ordinary name. The test must precede hasRow,
    // which needs a real string.
    if (row == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    if (hasRow(*found, row)) {
        return PRO_TK_E_FOUND;
    }
    found->rows.emplace_back(row, standin::narrowText(label));
    return PRO_TK_NO_ERROR;
}

// Scrollbars and grid lines leave no trace in the journal, so this call and the next only check
// that the table exists.
VK_TOOLKIT_FUNCTION(ProUITableScrollbarsShow, (dialog, table), const char* dialog, const char* table) {
    return findTable(dialog, table) == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUITableGridShow, (dialog, table), const char* dialog, const char* table) {
    return findTable(dialog, table) == nullptr ? PRO_TK_E_NOT_FOUND : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUITableCellLabelSet, (dialog, table, row, column, label), const char* dialog, const char* table,
                    const char* row, const char* column, const wchar_t* label) {
    Cell* cell = findCell(dialog, table, row, column);
    if (cell == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    cell->label = standin::narrowText(label);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProUITableCellColorsSet, (dialog, table, row, column, background, foreground), const char* dialog,
                    const char* table, const char* row, const char* column, int background, int foreground) {
    Cell* cell = findCell(dialog, table, row, column);
    if (cell == nullptr) {
        return PRO_TK_E_NOT_FOUND;
    }
    // Colours may be set before any label. Such a cell has an empty label and shows just its
    // colours.
    cell->colours = std::make_pair(background, foreground);
    return PRO_TK_NO_ERROR;
}
