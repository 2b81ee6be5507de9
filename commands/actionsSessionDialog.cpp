// The dialog of the models in session: one table row per model with its folder, its
// generic, whether it is modified and its regeneration status.
#include "actions.h"

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "ProSolid.h"
#include "ProUIDialog.h"
#include "driver.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "structure.h"
#include "structureStep.h"
#include "trace.h"
#include "util.h"

namespace {

// The one name the table is created under; the column, row and cell calls find the table by it.
const char* const tableName = "table";
// The columns the cells are filled by; each column's label is its name.
const char* const columnList = "Name,Path,Generic,Modified,Status";

// Where the dialog was last shown; nothing reads it yet.
struct dialogPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
dialogPlacement lastPlacement;

// Splits columnList at its commas into two parallel arrays, the names that address the columns and
// the wide labels shown above them. addModelRow repeats these names as literals, so a column
// renamed in one place only would leave its cells without a column.
void setColumns(const char* dialog) {
    const char* ownName = "runDialogModelsInSession";
    std::vector<std::string> names;
    nextToken tokens(std::string(columnList), ',');
    for (std::optional<std::string> name = tokens.next(); name; name = tokens.next()) {
        names.push_back(*name);
    }
    // Pointers into names are taken only now that it is complete: a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> nameList;
    std::vector<std::wstring> labels;
    std::vector<wchar_t*> labelList;
    for (std::string& name : names) {
        nameList.push_back(name.data());
        labels.emplace_back(name.begin(), name.end());
    }
    // A loop of its own for the same reason: labels still grows in the loop above.
    for (std::wstring& label : labels) {
        labelList.push_back(label.data());
    }
    ProError result =
        ProUITableColumnsSet(dialog, tableName, static_cast<int>(names.size()), nameList.data(), labelList.data());
    printProError(ownName, "ProUITableColumnsSet", result);
}

void setCell(const char* dialog, const std::string& row, const char* column, const std::string& text) {
    const char* ownName = "runDialogModelsInSession";
    ProPath label;
    toWideCut(label, PRO_PATH_SIZE, text);
    ProError result = ProUITableCellLabelSet(dialog, tableName, row.c_str(), column, label);
    printProError(ownName, (std::string("ProUITableCellLabelSet: ") + column).c_str(), result);
}

// One row of the table: the model's cells, the regeneration status of a part or an
// assembly marked in colour when it needs a regeneration or failed one.
void addModelRow(const char* dialog, ProMdl model) {
    const char* ownName = "runDialogModelsInSession";
    // This name is the key of the row and of each cell in it, so a model without one gets no row.
    std::optional<std::string> rowName = getModelName(model);
    if (!rowName) {
        return;
    }
    ProPath rowLabel;
    toWideCut(rowLabel, PRO_PATH_SIZE, *rowName);
    ProError added = ProUITableRowAdd(dialog, tableName, rowName->c_str(), rowLabel);
    printProError(ownName, "ProUITableRowAdd", added);
    if (added != PRO_TK_NO_ERROR) {
        return;
    }
    std::optional<std::string> name;
    std::optional<std::string> type;
    getModelNameAndType(model, &name, &type);
    setCell(dialog, *rowName, "Name", name.value_or(""));
    setCell(dialog, *rowName, "Path", getModelPath(model).value_or(""));
    // Tested against 1 because -1 is this program's usual "no" and would count as true in a plain
    // test.
    if (isInstanceModel(model) == 1) {
        ProMdl generic = nullptr;
        if (getGenericModelId(model, &generic) == PRO_TK_NO_ERROR) {
            setCell(dialog, *rowName, "Generic", getModelName(generic).value_or(""));
        }
    }
    if (isModelModified(model) == 1) {
        setCell(dialog, *rowName, "Modified", "*");
    }
    ProMdlType modelType = PRO_TYPE_UNUSED;
    // Only parts and assemblies are solids, which the status call below needs; a drawing's row,
    // for example, ends here with its Status cell unset.
    if (getModelType(model, &modelType) != PRO_TK_NO_ERROR || (modelType != PRO_PART && modelType != PRO_ASSEMBLY)) {
        return;
    }
    int status = 0;
    ProError result = ProSolidRegenerationstatusGet(model, &status);
    printProError(ownName, "ProSolidRegenerationstatusGet", result);
    // After a failed call status may still hold its initial 0, which would be shown as if the host
    // had reported it.
    if (result != PRO_TK_NO_ERROR) {
        return;
    }
    setCell(dialog, *rowName, "Status", getRegenerationStatusName(status));
    if (status == PRO_SOLID_NEEDS_REGENERATION || status == PRO_SOLID_FAILED_REGENERATION) {
        printProError(ownName, "ProUITableCellColorsSet: Status",
                      ProUITableCellColorsSet(dialog, tableName, rowName->c_str(), "Status", 9, 15));
    }
}

}  // namespace

// Clears the whole structure first, because the caller passes it uninitialised. The table then
// takes one cell and is attached on all four sides, so it follows the size of the resizable
// dialog.
void initGridOptions(ProUIGridopts* grid) {
    *grid = ProUIGridopts{};
    grid->column = -1;
    grid->row = -1;
    grid->horz_cells = 1;
    grid->vert_cells = 1;
    grid->attach_top = 1;
    grid->attach_bottom = 1;
    grid->attach_left = 1;
    grid->attach_right = 1;
}

// Only a failed creation is returned. A property that cannot be set is reported and the result is
// still PRO_TK_NO_ERROR, so the dialog may lack its title, say. After success the caller must
// reach runDialog, which destroys the dialog.
ProError initDialog(const char* dialog, const char* defaultButton) {
    const char* ownName = "initDialog";
    ProError created = ProUIDialogCreate(dialog, nullptr);
    printProError(ownName, "ProUIDialogCreate", created);
    if (created != PRO_TK_NO_ERROR) {
        return created;
    }
    ProPath title;
    toWideCut(title, PRO_PATH_SIZE, dialog);
    printProError(ownName, "ProUIDialogTitleSet", ProUIDialogTitleSet(dialog, title));
    if (defaultButton != nullptr) {
        printProError(ownName, "ProUIDialogDefaultbuttonSet", ProUIDialogDefaultbuttonSet(dialog, defaultButton));
    }
    // The models dialog has no button, so closing its window is what ends it, through this action.
    printProError(ownName, "ProUIDialogCloseActionSet", ProUIDialogCloseActionSet(dialog, buttonOkAction, nullptr));
    printProError(ownName, "ProUIDialogAboveactivewindowSet", ProUIDialogAboveactivewindowSet(dialog, PRO_B_TRUE));
    printProError(ownName, "ProUIDialogDialogstyleSet", ProUIDialogDialogstyleSet(dialog, 3));
    printProError(ownName, "ProUIDialogEnableResizing", ProUIDialogEnableResizing(dialog, PRO_B_TRUE));
    return PRO_TK_NO_ERROR;
}

// ProUIDialogActivate returns only when the dialog has ended. The placement is read between that
// and the destroy, while the dialog still exists. The result is the activation's alone; the dialog
// is destroyed even if that failed.
ProError runDialog(const char* dialog) {
    const char* ownName = "runDialog";
    int status = 0;
    ProError result = ProUIDialogActivate(dialog, &status);
    printProError(ownName, "ProUIDialogActivate", result);
    dialogPlacement placement;
    ProError placed = ProUIDialogPlacementGet(dialog, &placement.x, &placement.y, &placement.width, &placement.height);
    printProError(ownName, "ProUIDialogPlacementGet", placed);
    // Read into a local first, so that a failed call leaves the last good placement as it was.
    if (placed == PRO_TK_NO_ERROR) {
        lastPlacement = placement;
    }
    printProError(ownName, "ProUIDialogDestroy", ProUIDialogDestroy(dialog));
    return result;
}

// Ends the dialog but does not destroy it, as runDialog still reads its placement. The 1 comes
// back as the status of ProUIDialogActivate.
void buttonOkAction(char* dialog, char* component, void* data) {
    (void)component;
    (void)data;
    printProError("buttonOkAction", "ProUIDialogExit", ProUIDialogExit(dialog, 1));
}

void runDialogModelsInSession(const char* dialog) {
    const char* ownName = "runDialogModelsInSession";
    // Taken before the structure walk, so a model that the walk brings into session gets no row.
    std::vector<ProMdl> models = getModelsInSession();
    ProMdl current = nullptr;
    if (getCurrentModel(&current) == PRO_TK_NO_ERROR) {
        std::vector<visitModelStruct> structList;
        std::vector<ProMdl> modelList;
        doAnalyzeModelStruct(current, &structList, &modelList);
    }
    if (initDialog(dialog, nullptr) != PRO_TK_NO_ERROR) {
        return;
    }
    ProUIGridopts grid;
    initGridOptions(&grid);
    ProError added = ProUIDialogTableAdd(dialog, tableName, &grid);
    printProError(ownName, "ProUIDialogTableAdd", added);
    // Without a table the dialog is still run, empty, because runDialog also destroys it.
    if (added == PRO_TK_NO_ERROR) {
        printProError(ownName, "ProUITableScrollbarsShow", ProUITableScrollbarsShow(dialog, tableName));
        printProError(ownName, "ProUITableGridShow", ProUITableGridShow(dialog, tableName));
        // The columns come before the rows, since each cell is addressed by row and column name.
        setColumns(dialog);
        for (ProMdl model : models) {
            addModelRow(dialog, model);
        }
    }
    runDialog(dialog);
}

// The name passed here serves as both the dialog's identifier and its title.
int modelsInSessionAction() {
    return runCommand("modelsInSessionAction", [](commandFrame&) { runDialogModelsInSession("ModelsInSession"); });
}
