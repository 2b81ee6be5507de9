/* The stand-in host toolkit: dialogs built at run time, with a table of labelled
 * cells. An application creates a dialog by name, sets it up, adds a table with its
 * columns, rows and cells, then activates it; the activation returns when something
 * calls ProUIDialogExit, and the dialog is destroyed afterwards.
 * The stand-in is not interactive: activating a dialog shows it in the journal (its
 * title and every row's cells) and runs its close action at once, as a user who closes
 * it would. A dialog or table that does not exist: PRO_TK_E_NOT_FOUND; a name taken:
 * PRO_TK_E_FOUND. */
#ifndef VK_PRO_UI_DIALOG_H
#define VK_PRO_UI_DIALOG_H

#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a component sits in its dialog's grid: column and row -1 place it after the
 * last; the cells it spans; the sides it is attached to (1) or not (0). */
typedef struct {
    int column;
    int row;
    int horz_cells;
    int vert_cells;
    int attach_top;
    int attach_bottom;
    int attach_left;
    int attach_right;
} ProUIGridopts;

/* An action of a dialog: the dialog's name, the component's name and the data given
 * with the action. */
typedef void (*ProUIAction)(char* dialog, char* component, void* data);

/* resource: a resource file describing the dialog, or null for an empty dialog. */
ProError ProUIDialogCreate(const char* dialog, const char* resource);
ProError ProUIDialogTitleSet(const char* dialog, const wchar_t* title);
ProError ProUIDialogDefaultbuttonSet(const char* dialog, const char* button);
ProError ProUIDialogCloseActionSet(const char* dialog, ProUIAction action, void* data);
ProError ProUIDialogAboveactivewindowSet(const char* dialog, ProBoolean above);
/* style: a host value (3: a dialog of its own). */
ProError ProUIDialogDialogstyleSet(const char* dialog, int style);
ProError ProUIDialogEnableResizing(const char* dialog, ProBoolean resizing);
/* Runs the dialog until ProUIDialogExit; *status is the status it was ended with. */
ProError ProUIDialogActivate(const char* dialog, int* status);
/* Ends the running activation of the dialog with status. */
ProError ProUIDialogExit(const char* dialog, int status);
/* Position and size of the dialog as it was last shown. */
ProError ProUIDialogPlacementGet(const char* dialog, int* x, int* y, int* width, int* height);
ProError ProUIDialogDestroy(const char* dialog);

ProError ProUIDialogTableAdd(const char* dialog, const char* table, ProUIGridopts* grid);
/* The table's columns by name, with their labels: count entries each. */
ProError ProUITableColumnsSet(const char* dialog, const char* table, int count, char** names, wchar_t** labels);
/* A row at the end of the table. */
ProError ProUITableRowAdd(const char* dialog, const char* table, const char* row, const wchar_t* label);
ProError ProUITableScrollbarsShow(const char* dialog, const char* table);
ProError ProUITableGridShow(const char* dialog, const char* table);
/* A cell by its row's and its column's name; the colours are host values. */
ProError ProUITableCellLabelSet(const char* dialog, const char* table, const char* row, const char* column,
                                const wchar_t* label);
ProError ProUITableCellColorsSet(const char* dialog, const char* table, const char* row, const char* column,
                                 int background, int foreground);

#ifdef __cplusplus
}
#endif

#endif
