// Raster, plot and print exports of a model shown in a window, the paper sizes they
// share and the trace printers of the host's print records.
#include "ndf.h"

#include <cstring>

#include "ProDrawing.h"
#include "ProPrint.h"
#include "ProWindows.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "nameTables.h"
#include "ndfShared.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// The numbers carry no unit of their own: the lettered rows A to F are in inches (11 x 8.5 for A),
// while A4 to A0 are in millimetres (297 x 210 for A4). Code that passes them on has to know from
// the size value which unit it holds.
struct paperRow {
    const char* name;
    int value;
    double width;  // 0 for the variable sizes, which have no numbers
    double height;
};
// The one table behind name-to-value, value-to-numbers and value-to-name lookups, so a new paper
// size needs a single row here. In each row with numbers the larger one is the width, which makes
// the sizes landscape. The two variable sizes are listed so that their names can still be found.
const paperRow paperRows[] = {{"A_SIZE_PLOT", A_SIZE_PLOT, 11.0, 8.5},
                              {"B_SIZE_PLOT", B_SIZE_PLOT, 17.0, 11.0},
                              {"C_SIZE_PLOT", C_SIZE_PLOT, 22.0, 17.0},
                              {"D_SIZE_PLOT", D_SIZE_PLOT, 34.0, 22.0},
                              {"E_SIZE_PLOT", E_SIZE_PLOT, 44.0, 34.0},
                              {"A4_SIZE_PLOT", A4_SIZE_PLOT, 297.0, 210.0},
                              {"A3_SIZE_PLOT", A3_SIZE_PLOT, 420.0, 297.0},
                              {"A2_SIZE_PLOT", A2_SIZE_PLOT, 594.0, 420.0},
                              {"A1_SIZE_PLOT", A1_SIZE_PLOT, 841.0, 594.0},
                              {"A0_SIZE_PLOT", A0_SIZE_PLOT, 1189.0, 841.0},
                              {"F_SIZE_PLOT", F_SIZE_PLOT, 40.0, 28.0},
                              {"VARIABLE_SIZE_IN_MM_PLOT", VARIABLE_SIZE_IN_MM_PLOT, 0.0, 0.0},
                              {"VARIABLE_SIZE_PLOT", VARIABLE_SIZE_PLOT, 0.0, 0.0}};

// These tables serve the trace only; the exports set the host's constants directly. A constant
// added to an export without a row here still works but is traced with the fallback text.
const hostName saveMethodNames[] = {{PRINT_SAVE_NULL, "PRINT_SAVE_NULL"},
                                    {PRINT_SAVE_SINGLE_FILE, "PRINT_SAVE_SINGLE_FILE"},
                                    {PRINT_SAVE_MULTIPLE_FILE, "PRINT_SAVE_MULTIPLE_FILE"},
                                    {PRINT_SAVE_APPEND_TO_FILE, "PRINT_SAVE_APPEND_TO_FILE"}};
const hostName sheetsNames[] = {{PRINT_CURRENT_SHEET, "PRINT_CURRENT_SHEET"},
                                {PRINT_ALL_SHEETS, "PRINT_ALL_SHEETS"},
                                {PRINT_SELECTED_SHEETS, "PRINT_SELECTED_SHEETS"}};
const hostName qualityNames[] = {
    {0, "No line check"}, {1, "No overlap check"}, {2, "Simple overlap check"}, {3, "Complex overlap check"}};

struct rasterRow {
    const char* ndfType;
    int value;
    const char* extension;
};
// The order matters for the first row: callProRasterFileWrite starts from it and keeps it when no
// type name matches, so BMP is the default image type.
const rasterRow rasterRows[] = {{"PRORASTERTYPE_BMP", PRORASTERTYPE_BMP, "bmp"},
                                {"PRORASTERTYPE_TIFF", PRORASTERTYPE_TIFF, "tif"},
                                {"PRORASTERTYPE_EPS", PRORASTERTYPE_EPS, "eps"},
                                {"PRORASTERTYPE_JPEG", PRORASTERTYPE_JPEG, "jpg"}};

// Decides two things in the print export: whether the requested type name replaces the host's
// printer_type, and whether a rotate request is honoured.
bool isPostscript(const std::string& ndfType) {
    return sameNdfType(ndfType, "POSTSCRIPT") || sameNdfType(ndfType, "COLORPOSTSC");
}

// The extension of a printer type the print export knows; null for any other name.
const char* knownPrintExtension(const std::string& ndfType) {
    if (sameNdfType(ndfType, "TIFF")) {
        return "tif";
    }
    if (sameNdfType(ndfType, "CGM")) {
        return "cgm";
    }
    if (sameNdfType(ndfType, "JPEG")) {
        return "jpg";
    }
    // Only the first two characters are compared, so a whole family of plotter names shares one
    // extension: "HPGL2" is cut to "HP" and gives "plt". The other types have to match as a whole.
    if (ndfType.size() >= 2 && sameNdfType(ndfType.substr(0, 2), "HP")) {
        return "plt";
    }
    if (sameNdfType(ndfType, "COLORPOSTSC")) {
        return "eps";
    }
    if (sameNdfType(ndfType, "POSTSCRIPT")) {
        return "ps";
    }
    // Null is a real answer here, not just an error: callProPrintExecute uses it to tell an
    // unknown printer type from a known one when the host has no options for it.
    return nullptr;
}

// The print export's extension for a printer type.
const char* printExtension(const std::string& ndfType) {
    // Unlike knownPrintExtension this never returns null, so its callers can compare the result
    // with strcmp directly. An unknown type is traced and exported as "plt".
    if (const char* known = knownPrintExtension(ndfType)) {
        return known;
    }
    traceMessage("+++ found no ndfType <%s> -> try to create plt with this type\n", ndfType.c_str());
    return "plt";
}

// "w:h" as two whole numbers.
void splitSize(const std::string& ndfFormat, int* width, int* height) {
    // "297:210" gives width 297 and height 210. The result of the split is dropped, so the text
    // has to be checked beforehand: the exports call checkNdfFormat and look for the ':' before
    // they come here.
    std::string left;
    std::string right;
    (void)stringSplitt(ndfFormat, ':', &left, &right);
    *width = textToInt(left);
    *height = textToInt(right);
}

bool hasFormat(const std::optional<std::string>& ndfFormat) {
    // An empty text counts as no format, just like an absent one, so the defaults or the sheet's
    // own paper stay in force. Code behind this test may dereference the optional.
    return ndfFormat && !ndfFormat->empty();
}

const char* boolName(ProBoolean value) {
    return getProBooleanName(value);
}

// Shows the model in a window for an export of the window's picture: 0 and the window,
// or the failure, shown as the export's.
ProError showInWindow(ProMdl model, const std::string& ndfType, const char* caller, const char* exportName,
                      int* window) {
    // The model is displayed first because the window id is asked for afterwards, and that id is
    // what the raster and print calls work on.
    ProError status = displayModel(model, -1);
    if (status != PRO_TK_NO_ERROR) {
        traceMessage("*** to call %s() the model must be open in a window ...\n", exportName);
        return ndfExportFailed(model, ndfType, status);
    }
    status = ProMdlWindowGet(model, window);
    printProError(caller, "ProMdlWindowGet", status);
    if (status != PRO_TK_NO_ERROR) {
        traceMessage("*** could not get the window id for the model ...\n");
    }
    // Success takes this way too, so the caller has one status to test. *window may be used only
    // when that status is PRO_TK_NO_ERROR.
    return ndfExportFailed(model, ndfType, status);
}

// The first sheet, which gives a drawing's paper: 0, with *read telling whether the host
// gave it. A model that is not a drawing or a format has no sheet, and the exports take
// their standard paper; for a drawing or a format the host's failure is the export's,
// shown: the standard paper is not the drawing's.
ProError firstSheet(ProMdl model, int type, const std::string& ndfType, ProSheetInfo* info, bool* read) {
    // Sheet 1 is asked for whatever the model's type is, and the type matters only if that fails.
    // For a part the result is then 0 with *read false, and the caller must fill in its own paper
    // instead of using *info.
    ProError status = ProDrawingSheetInfoGet(model, 1, info);
    *read = status == PRO_TK_NO_ERROR;
    if (*read || (type != PRO_DRAWING && type != PRO_DWGFORM)) {
        return PRO_TK_NO_ERROR;
    }
    return ndfExportFailed(model, ndfType, status);
}

void traceSheetInfo(const char* paperName, int width, int height) {
    traceMessage("sheetInfo.ProPlotPaperSize: <%s>\n", paperName);
    traceMessage("sheetInfo.width: <%i>\n", width);
    traceMessage("sheetInfo.height: <%i>\n", height);
}

}  // namespace

// ---- Paper sizes ---------------------------------------------------------------------------------

int getPaperSizeFromName(const std::string& name) {
    // Returns the host's size value, for example A3_SIZE_PLOT for "A3_SIZE_PLOT", or -1 after a
    // trace message when no row has the name. The variable sizes are found here although they have
    // no dimensions.
    for (const paperRow& row : paperRows) {
        if (sameNdfType(name, row.name)) {
            return row.value;
        }
    }
    traceMessage("*** unknown paper size\n");
    return -1;
}

int getPaperSizeDimensions(int value, double* width, double* height) {
    for (const paperRow& row : paperRows) {
        // The width test keeps the variable sizes out: their rows match by value but hold zeros,
        // so they end in the failure branch like an unknown value. A3_SIZE_PLOT gives 420 and 297
        // with result 0.
        if (row.value == value && row.width > 0.0) {
            *width = row.width;
            *height = row.height;
            return 0;
        }
    }
    // Both outputs are overwritten on failure as well, so a caller finds -1 in them and not the
    // value it initialised them with.
    traceMessage("*** unknown format\n");
    *width = -1.0;
    *height = -1.0;
    return -1;
}

const char* getPaperSizeName(int value) {
    // Handled ahead of the table because the trace text adds the unit. The table row must keep the
    // plain name, since getPaperSizeFromName compares with it; the text returned here is therefore
    // for display and not for looking a size up again.
    if (value == VARIABLE_SIZE_PLOT) {
        return "VARIABLE_SIZE_PLOT [inch]";
    }
    for (const paperRow& row : paperRows) {
        if (row.value == value) {
            return row.name;
        }
    }
    return "*** unknown paper size";
}

const char* getPrintSaveMethodName(int value) {
    return hostNameOf(saveMethodNames, value, "*** unknown ProPrintSaveMethod");
}

const char* getPrintSheetsName(int value) {
    return hostNameOf(sheetsNames, value, "*** unknown ProPrintSheets");
}

// ---- Trace printers -----------------------------------------------------------------------------------

void printPaperSize(const ProPrintPaperSize& paperSize) {
    // Raises the indent and lowers it again before returning, so the block can be nested in
    // printPrinterOptions without shifting the lines that follow. The other printers keep the same
    // balance; a return between the two calls would leave the rest of the trace indented.
    traceMessage("paperSize:\n");
    traceIndent();
    traceMessage("size  : <%s>\n", getPaperSizeName(paperSize.size));
    traceMessage("width : <%f>\n", paperSize.width);
    traceMessage("height: <%f>\n", paperSize.height);
    traceOutdent();
}

void printPrinterOptions(const ProPrintPrinterOpts& printerOptions) {
    traceMessage("--- printerOptions ---\n");
    traceIndent();
    // The std::string made by fromWide is a temporary that lives until the end of the full
    // statement, so c_str() is valid during the traceMessage call. Storing the pointer for a later
    // line would leave it dangling.
    traceMessage("printer_type: <%s>\n", fromWide(printerOptions.printer_type, PRO_NAME_SIZE).c_str());
    printPaperSize(printerOptions.paper_size);
    traceMessage("quantity: <%i>\n", printerOptions.quantity);
    traceMessage("File related options:\n");
    traceIndent();
    traceMessage("save_to_file: <%s>\n", boolName(printerOptions.save_to_file));
    traceMessage("save_method : <%s>\n", getPrintSaveMethodName(printerOptions.save_method));
    traceMessage("filename    : <%s>\n", fromWide(printerOptions.filename).c_str());
    traceMessage("delete_after: <%s>\n", boolName(printerOptions.delete_after));
    traceOutdent();
    traceMessage("Print command options:\n");
    traceIndent();
    traceMessage("send_to_printer: <%s>\n", boolName(printerOptions.send_to_printer));
    traceMessage("print_command  : <%s>\n", fromWide(printerOptions.print_command).c_str());
    traceMessage("pen_table      : <%s>\n", fromWide(printerOptions.pen_table).c_str());
    traceOutdent();
    traceMessage("Printer specific options:\n");
    traceIndent();
    traceMessage("sw_handshake: <%s>\n", boolName(printerOptions.sw_handshake));
    traceMessage("roll_media  : <%s>\n", boolName(printerOptions.roll_media));
    traceMessage("use_ttf     : <%s>\n", boolName(printerOptions.use_ttf));
    traceMessage("slew        : <%f>\n", printerOptions.slew);
    traceMessage("rotate_plot : <%s>\n", boolName(printerOptions.rotate_plot));
    traceOutdent();
    // The second of two outdents: the one before closes the printer specific group, this one
    // closes the indent opened under the method's heading.
    traceOutdent();
}

void printModelOptions(const ProPrintMdlOpts& modelOptions) {
    traceMessage("--- modelOptions ---\n");
    traceIndent();
    // A model whose name cannot be had is traced with an empty name, so the rest of the options
    // still gets printed.
    traceMessage("mdl    : <%s>\n", getModelName(modelOptions.mdl).value_or("").c_str());
    traceMessage("quality: <%s>\n", hostNameOf(qualityNames, modelOptions.quality, "*** wrong quality"));
    traceMessage("Options available only with solid objects:\n");
    traceIndent();
    traceMessage("use_solid_scale: <%s>\n", boolName(modelOptions.use_solid_scale));
    traceOutdent();
    traceMessage("Options available only with drawing objects:\n");
    traceIndent();
    traceMessage("use_drawing_size: <%s>\n", boolName(modelOptions.use_drawing_size));
    traceMessage("draw_format     : <%s>\n", boolName(modelOptions.draw_format));
    traceMessage("segmented       : <%s>\n", boolName(modelOptions.segmented));
    traceMessage("layer_only      : <%s>\n", boolName(modelOptions.layer_only));
    traceMessage("layer_name      : <%s>\n", fromWide(modelOptions.layer_name, PRO_NAME_SIZE).c_str());
    traceMessage("sheets          : <%s>\n", getPrintSheetsName(modelOptions.sheets));
    // callProPrintExecute sets this pair only together with PRINT_SELECTED_SHEETS. With any other
    // sheets value the two numbers are whatever the record held before and say nothing about what
    // is printed.
    traceMessage("range           : [%i][%i]\n", modelOptions.range[0], modelOptions.range[1]);
    traceOutdent();
    traceOutdent();
}

// The print export sets only the scale and keep_panzoom of this record itself; the offset,
// clipping and label values traced here are those the host delivered.
void printPlacementOptions(const ProPrintPlacementOpts& placementOptions) {
    traceMessage("--- placementOptions ---\n");
    traceIndent();
    traceMessage("scale       : <%f>\n", placementOptions.scale);
    traceMessage("offset      : [%f][%f]\n", placementOptions.offset[0], placementOptions.offset[1]);
    traceMessage("keep_panzoom: <%s>\n", boolName(placementOptions.keep_panzoom));
    traceMessage("options for clipping:\n");
    traceIndent();
    traceMessage("clip_plot         : <%s>\n", boolName(placementOptions.clip_plot));
    traceMessage("shift_to_ll_corner: <%s>\n", boolName(placementOptions.shift_to_ll_corner));
    traceMessage("clip_area         : [%f][%f][%f][%f]\n", placementOptions.clip_area[0], placementOptions.clip_area[1],
                 placementOptions.clip_area[2], placementOptions.clip_area[3]);
    traceOutdent();
    traceMessage("options for label:\n");
    traceIndent();
    traceMessage("place_label : <%s>\n", boolName(placementOptions.place_label));
    traceMessage("label_height: <%f>\n", placementOptions.label_height);
    traceOutdent();
    traceOutdent();
}

// ---- Raster image ------------------------------------------------------------------------------------------

int callProRasterFileWrite(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat) {
    const char* ownName = "callProRasterFileWrite";
    ProMdlType type = 0;
    // The type is read before the model is shown, so a drawing or another unsupported model is
    // turned away without opening a window. A nonzero status is true in the condition and ends the
    // export.
    if (ProError failed = ndfModelType(model, ndfType, &type)) {
        return failed;
    }
    if (type != PRO_ASSEMBLY && type != PRO_PART) {
        traceMessage("*** <%s> works only for part and assemblies\n", ndfType.c_str());
        return -1;
    }
    int window = 0;
    ProError status = showInWindow(model, ndfType, ownName, "ProRasterFileWrite", &window);
    if (status != PRO_TK_NO_ERROR) {
        return status;
    }

    // Starts at the BMP row so that the pointer is never null, even for an unmatched type. With
    // "PRORASTERTYPE_JPEG" the loop moves it to the last row, which supplies both the "jpg"
    // extension and the value for the host call.
    const rasterRow* raster = &rasterRows[0];
    for (const rasterRow& row : rasterRows) {
        if (sameNdfType(ndfType, row.ndfType)) {
            raster = &row;
        }
    }
    std::optional<std::string> name = getNdfOutputName(model, raster->extension, ndfType);
    if (!name) {
        return -1;
    }
    // The name is needed in two forms: the wide copy goes to the host, while the std::string is
    // kept for callNdfSystemCommand at the end.
    ProPath wideName;
    if (int failed = ndfWideName(wideName, *name, ownName, model, ndfType)) {
        return failed;
    }

    int width = 10;
    int height = 10;
    traceMessage("default for width = 10 and height = 10 (in INCH)\n");
    if (hasFormat(ndfFormat)) {
        traceMessage("... but the user wants other options: <%s> in INCH\n", ndfFormat->c_str());
        if (!checkNdfFormat(*ndfFormat)) {
            return -1;
        }
        // A ':' means a size given in numbers, so "12:9" becomes 12 by 9 inches. Without it the
        // text is looked up as a paper name, and "B_SIZE_PLOT" becomes 17 by 11.
        if (ndfFormat->find(':') != std::string::npos) {
            splitSize(*ndfFormat, &width, &height);
        } else {
            // The table's numbers go to the host as inches whatever their unit.
            double w = 0.0;
            double h = 0.0;
            (void)getPaperSizeDimensions(getPaperSizeFromName(*ndfFormat), &w, &h);
            // The variables are whole numbers, so the cast drops the fraction instead of rounding.
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
    }

    traceMessage("call ProRasterFileWrite() ...\n");
    status = ProRasterFileWrite(window, 2, width, height, 300, raster->value, wideName);
    printProError(ownName, "ProRasterFileWrite", status);
    traceMessage("... end ProRasterFileWrite()\n");
    (void)ndfExportFailed(model, ndfType, status);
    callNdfSystemCommand(model, *name);
    // The caller gets the status of the host's write. The ndfExportFailed and callNdfSystemCommand
    // calls before it do not change the result.
    return status;
}

// ---- Plot file ----------------------------------------------------------------------------------------------

int callProPlotfileWrite(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
                         const std::optional<std::string>& sheetRange, int rotate) {
    const char* ownName = "callProPlotfileWrite";
    // Only the colour type gets "eps"; every other type name that reaches this export is written
    // with "ps".
    const char* extension = sameNdfType(ndfType, "COLORPOSTSC") ? "eps" : "ps";
    // Only the display itself is needed here, not a window id, because ProPlotfileWrite takes the
    // model. That is why showInWindow is not used.
    ProError status = displayModel(model, -1);
    if (status != PRO_TK_NO_ERROR) {
        traceMessage("*** to call ProPlotfileWrite() the model must be open in a window ...\n");
        return ndfExportFailed(model, ndfType, status);
    }
    ProMdlType type = 0;
    if (ProError failed = ndfModelType(model, ndfType, &type)) {
        return failed;
    }
    std::string display;
    // A failure here returns before the guard below exists, so nothing is written back when the
    // option's value could not be read.
    if (ProError failed = readDisplayOption(model, ndfType, &display)) {
        return failed;
    }
    // Every path from here on sets "display" back as it was read.
    struct displayBack {
        // Only a reference is held, so the display string has to be declared before the guard.
        // Locals are destroyed in reverse order, which keeps the string alive while the destructor
        // reads it. Changing the string later in the method would change what gets restored.
        const std::string& value;
        ~displayBack() {
            restoreDisplayOption(value);
        }
    } restore{display};

    std::optional<std::string> name = getNdfOutputName(model, extension, ndfType);
    if (!name) {
        return -1;
    }
    ProPath wideName;
    if (int failed = ndfWideName(wideName, *name, ownName, model, ndfType)) {
        return failed;
    }

    // Zeroed before the call, and used further on only if sheetRead says the host filled it.
    // Otherwise the whole record is replaced by the standard values.
    ProSheetInfo sheetInfo = {};
    bool sheetRead = false;
    if (ProError failed = firstSheet(model, type, ndfType, &sheetInfo, &sheetRead)) {
        return failed;
    }
    if (!sheetRead) {
        traceMessage("could not get sheetInfo -> works only for drawings. Set temporary my standard values ...\n");
        // The dimensions are those of the A4_SIZE_PLOT row, 297 by 210, but they are declared as a
        // variable size in millimetres. callProPrintExecute takes the fixed A4_SIZE_PLOT in the
        // same situation.
        sheetInfo = ProSheetInfo{VARIABLE_SIZE_IN_MM_PLOT, 297.0, 210.0, 11, 1};
    }
    int paperSize = sheetInfo.paper_size;
    int width = static_cast<int>(sheetInfo.width);
    int height = static_cast<int>(sheetInfo.height);
    int orientation = sheetInfo.orientation;
    traceSheetInfo(getPaperSizeName(paperSize), width, height);
    traceMessage("sheetInfo.units: <%s>\n", getUnitTypeName(sheetInfo.units));
    traceMessage("sheetInfo.orientation: <%i>\n", orientation);
    if (rotate > 0) {
        paperSize = VARIABLE_SIZE_IN_MM_PLOT;
        orientation = rotate;
        traceMessage("reset sheetInfo for ndfType <%s>\n", ndfType.c_str());
        traceIndent();
        traceSheetInfo(getPaperSizeName(paperSize), width, height);
        traceMessage("sheetInfo.orientation: <%i>\n", orientation);
        traceOutdent();
    }
    // Stands after the sheet and rotate handling so that a format given by the user has the last
    // word on paper size, width and height.
    if (hasFormat(ndfFormat)) {
        traceMessage("... but the user wants other options: <%s>\n", ndfFormat->c_str());
        if (!checkNdfFormat(*ndfFormat)) {
            return -1;
        }
        // "420:297" gives the variable size in millimetres with 420 and 297. "A3_SIZE_PLOT" ends
        // with the same two numbers but keeps its own size value, so the host is told the named
        // paper.
        if (ndfFormat->find(':') != std::string::npos) {
            paperSize = VARIABLE_SIZE_IN_MM_PLOT;
            splitSize(*ndfFormat, &width, &height);
        } else {
            paperSize = getPaperSizeFromName(*ndfFormat);
            double w = 0.0;
            double h = 0.0;
            (void)getPaperSizeDimensions(getPaperSizeFromName(*ndfFormat), &w, &h);
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
    }

    // Zeroing the record settles the fields that are not assigned below, such as pen_velocity,
    // segmented_output and label_plot; they are traced and handed over as 0.
    ProPlotOptions plotOptions = {};
    // At most one character less than the array is copied, and the zeroed record provides the
    // terminator that strncpy leaves out for a long name. A type name that does not fit is cut,
    // not refused.
    std::strncpy(plotOptions.plotter_name, ndfType.c_str(), sizeof plotOptions.plotter_name - 1);
    plotOptions.paper_size = paperSize;
    plotOptions.paper_size_xy[0] = width;
    plotOptions.paper_size_xy[1] = height;
    plotOptions.output_quality = 3;
    plotOptions.user_scale = 1.0;
    plotOptions.pen_slew = 1;
    // All sheets is the starting value and stays for any model that is not a drawing, even if a
    // sheet range was passed, and for a drawing without one.
    plotOptions.page_range_choice = PRO_PLOT_RANGE_ALL;
    if (type == PRO_DRAWING && sheetRange) {
        sheetRangeValue range = traceSheetRange(*sheetRange);
        // An unreadable range ends the export before the host is called, so no file with the wrong
        // sheets is written. The guard restores the display option on this return too.
        if (range.choice == sheetChoice::bad) {
            return -1;
        }
        if (range.choice == sheetChoice::current) {
            plotOptions.page_range_choice = PRO_PLOT_RANGE_CURRENT;
        } else if (range.choice == sheetChoice::range) {
            // The host's range choice: with "all" every sheet would be plotted.
            plotOptions.page_range_choice = PRO_PLOT_RANGE_PAGES;
            plotOptions.page_range[0] = range.first;
            plotOptions.page_range[1] = range.last;
        }
    }

    // Traced after the last assignment, so the log shows exactly the record the host receives.
    traceMessage("plot-options:\n");
    traceIndent();
    traceMessage("plotOptions.plotter_name: \"%s\"\n", plotOptions.plotter_name);
    traceMessage("plotOptions.paper_size: %s\n", getPaperSizeName(plotOptions.paper_size));
    traceMessage("plotOptions.paper_size_xy[0]: %f\n", plotOptions.paper_size_xy[0]);
    traceMessage("plotOptions.paper_size_xy[1]: %f\n", plotOptions.paper_size_xy[1]);
    traceMessage("plotOptions.output_quality : %d\n", plotOptions.output_quality);
    traceMessage("plotOptions.user_scale: %f\n", plotOptions.user_scale);
    traceMessage("plotOptions.pen_slew: %d\n", plotOptions.pen_slew);
    traceMessage("plotOptions.pen_velocity[0]: %f\n", plotOptions.pen_velocity[0]);
    traceMessage("plotOptions.pen_velocity[1]: %f\n", plotOptions.pen_velocity[1]);
    traceMessage("plotOptions.page_range_choice: %d\n", plotOptions.page_range_choice);
    traceMessage("plotOptions.page_range[0]: %d\n", plotOptions.page_range[0]);
    traceMessage("plotOptions.page_range[1]: %d\n", plotOptions.page_range[1]);
    traceMessage("plotOptions.segmented_output: %d\n", plotOptions.segmented_output);
    traceMessage("plotOptions.label_plot: %d\n", plotOptions.label_plot);
    traceMessage("plotOptions.separate_plot_files: %d\n", plotOptions.separate_plot_files);
    traceOutdent();

    traceMessage("call ProPlotfileWrite() ...\n");
    status = ProPlotfileWrite(model, wideName, &plotOptions);
    printProError(ownName, "ProPlotfileWrite", status);
    traceMessage("... end ProPlotfileWrite()\n");
    (void)ndfExportFailed(model, ndfType, status);
    callNdfSystemCommand(model, *name);
    return status;
}

// ---- Print --------------------------------------------------------------------------------------------------

int callProPrintExecute(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
                        const std::optional<std::string>& sheetRange, int rotate) {
    const char* ownName = "callProPrintExecute";
    int window = 0;
    // Comes first because ProPrintExecute at the end prints from this window id; without a window
    // none of the option handling below would be of use.
    ProError status = showInWindow(model, ndfType, ownName, "ProPrintExecute", &window);
    if (status != PRO_TK_NO_ERROR) {
        return status;
    }

    ProPrintPrinterOpts printerOptions = {};
    ProName widePrinter;
    int converted = ndfWideText(widePrinter, PRO_NAME_SIZE, ndfType, ownName, "printer type", model, ndfType);
    // Separates two reasons for a failed conversion. A name shorter than PRO_NAME_SIZE fits with
    // its terminator, so its failure has another cause and is returned at once. A name that is too
    // long goes on and is treated as a printer the host has no options for.
    if (converted != 0 && ndfType.size() < PRO_NAME_SIZE) {
        return converted;
    }
    // The host is asked only with a converted name. An overlong one gets PRO_TK_LINE_TOO_LONG in
    // its place and leaves through the branch below with that plain status, since ndfExportFailed
    // is reserved there for converted names of a known type.
    status = converted == 0 ? ProPrintPrinterOptionsGet(widePrinter, &printerOptions) : PRO_TK_LINE_TOO_LONG;
    if (status != PRO_TK_NO_ERROR) {
        traceMessage("*** could not find printer options for <%s>:\n", ndfType.c_str());
        // A name no table knows is a type the host may lack; a known printer type that
        // the host could not give is a failed export.
        return converted == 0 && knownPrintExtension(ndfType) != nullptr ? ndfExportFailed(model, ndfType, status)
                                                                         : status;
    }
    // Without the host's model and placement options the print would go out with other
    // options than the host's own.
    ProPrintMdlOpts modelOptions = {};
    // The host's values are fetched first and single fields are replaced further down. Moving an
    // assignment above this call would let the host's answer overwrite it.
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "ProPrintMdlOptionsGet",
                                          ProPrintMdlOptionsGet(model, &modelOptions))) {
        return failed;
    }
    ProPrintPlacementOpts placementOptions = {};
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "ProPrintPlacementOptionsGet",
                                          ProPrintPlacementOptionsGet(&placementOptions))) {
        return failed;
    }

    const char* extension = printExtension(ndfType);
    // For these two types the requested name itself is written over the printer_type in the host's
    // answer; for the others the host's entry stays.
    if (isPostscript(ndfType)) {
        if (int failed = ndfWideText(printerOptions.printer_type, PRO_NAME_SIZE, ndfType, ownName, "printer type",
                                     model, ndfType)) {
            return failed;
        }
    }

    ProMdlType type = 0;
    if (ProError failed = ndfModelType(model, ndfType, &type)) {
        return failed;
    }
    std::string display;
    if (ProError failed = readDisplayOption(model, ndfType, &display)) {
        return failed;
    }
    // Has to stand before the switch to wireframe below. From here on the failing returns as well
    // as the normal end put the user's setting back, so the change lasts only for this export.
    struct displayBack {
        const std::string& value;
        ~displayBack() {
            restoreDisplayOption(value);
        }
    } restore{display};
    // The test is on the extension and not on the type name, so it also takes in the HP family and
    // unknown types, which both end up as "plt". The cgm, eps and ps outputs leave the display
    // setting alone.
    bool picture =
        std::strcmp(extension, "tif") == 0 || std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "plt") == 0;
    // An empty option is treated like "shade". A part exported as "JPEG" with "shade" set is
    // switched to wireframe; with any other display value, or for a drawing, the setting stays as
    // it is.
    if ((type == PRO_ASSEMBLY || type == PRO_PART) && picture &&
        (display.empty() || platform::equalsNoCase(display, "shade"))) {
        traceMessage("! change config.pro of display entry to wireframe\n");
        // A shaded picture is not the wireframe one the print is made as.
        if (ProError failed = ndfExportFailed(model, ndfType, setConfigProOption("display", "wireframe"))) {
            return failed;
        }
    }

    std::optional<std::string> name = getNdfOutputName(model, extension, ndfType);
    if (!name) {
        return -1;
    }
    // Converted straight into the options record, so the host's file name is replaced here and the
    // save settings below refer to this file.
    if (int failed = ndfWideName(printerOptions.filename, *name, ownName, model, ndfType)) {
        return failed;
    }
    if (type == PRO_DRAWING || type == PRO_DWGFORM) {
        (void)traceDrawingSheetCount(model, ownName);
    }
    // These assignments override the host's own settings so that the result is a file that stays
    // on disk: nothing goes to a printer, and the file is not deleted afterwards.
    printerOptions.send_to_printer = PRO_B_FALSE;
    printerOptions.save_to_file = PRO_B_TRUE;
    // Because output is appended, a file left from an earlier run must be gone before
    // ProPrintExecute; changing this method also changes why the removal further down is needed.
    printerOptions.save_method = PRINT_SAVE_APPEND_TO_FILE;
    printerOptions.delete_after = PRO_B_FALSE;
    printerOptions.slew = 1.0;
    printerOptions.use_ttf = PRO_B_TRUE;

    ProSheetInfo sheetInfo = {};
    bool sheetRead = false;
    if (ProError failed = firstSheet(model, type, ndfType, &sheetInfo, &sheetRead)) {
        return failed;
    }
    if (sheetRead) {
        printerOptions.paper_size.size = sheetInfo.paper_size;
        // The target field is a double, but the cast drops the fraction, so the print uses whole
        // numbers as the plot export does.
        printerOptions.paper_size.width = static_cast<int>(sheetInfo.width);
        printerOptions.paper_size.height = static_cast<int>(sheetInfo.height);
    } else {
        traceMessage(
            "could not get sheetInfo -> works only for drawings. Set temporary my standard value A4_SIZE_PLOT ...\n");
        printerOptions.paper_size = ProPrintPaperSize{A4_SIZE_PLOT, 297.0, 210.0};
    }
    if (hasFormat(ndfFormat)) {
        traceMessage("... but the user wants other options: <%s>\n", ndfFormat->c_str());
        if (!checkNdfFormat(*ndfFormat)) {
            return -1;
        }
        if (ndfFormat->find(':') != std::string::npos) {
            int width = 0;
            int height = 0;
            splitSize(*ndfFormat, &width, &height);
            // The explicit conversions are needed: a braced initialiser does not accept an int
            // variable for a double member, as that counts as narrowing.
            printerOptions.paper_size = ProPrintPaperSize{VARIABLE_SIZE_IN_MM_PLOT, double(width), double(height)};
        } else {
            printerOptions.paper_size.size = getPaperSizeFromName(*ndfFormat);
            (void)getPaperSizeDimensions(getPaperSizeFromName(*ndfFormat), &printerOptions.paper_size.width,
                                         &printerOptions.paper_size.height);
        }
        // At most one of the two flags is true on any path. A format from the user clears both, so
        // neither the solid's scale nor the drawing's size competes with the paper just chosen.
        modelOptions.use_solid_scale = PRO_B_FALSE;
        modelOptions.use_drawing_size = PRO_B_FALSE;
    } else if (type == PRO_DRAWING) {
        modelOptions.use_solid_scale = PRO_B_FALSE;
        modelOptions.use_drawing_size = PRO_B_TRUE;
    } else {
        // Reached by everything that is not a drawing when no format was given. That includes
        // PRO_DWGFORM, since the test above names PRO_DRAWING alone.
        modelOptions.use_solid_scale = PRO_B_TRUE;
        modelOptions.use_drawing_size = PRO_B_FALSE;
    }
    // Written in both cases, so a rotation set in the host's printer options does not survive.
    // Only a positive rotate with one of the two PostScript types turns the plot.
    printerOptions.rotate_plot = rotate > 0 && isPostscript(ndfType) ? PRO_B_TRUE : PRO_B_FALSE;

    if (type == PRO_DRAWING) {
        // Replaces the host's choice, so a drawing without a sheet range is printed completely.
        // For other models the sheets value from the host is left untouched.
        modelOptions.sheets = PRINT_ALL_SHEETS;
        if (sheetRange) {
            sheetRangeValue range = traceSheetRange(*sheetRange);
            if (range.choice == sheetChoice::bad) {
                return -1;
            }
            if (range.choice == sheetChoice::current) {
                modelOptions.sheets = PRINT_CURRENT_SHEET;
            } else if (range.choice == sheetChoice::range) {
                // The range is only filled along with this choice. For a range from 2 to 4 the
                // record holds PRINT_SELECTED_SHEETS with 2 and 4.
                modelOptions.sheets = PRINT_SELECTED_SHEETS;
                modelOptions.range[0] = range.first;
                modelOptions.range[1] = range.last;
            }
        }
    }
    // Fixes the scale at 1 and does not keep the window's pan and zoom, so how the user last moved
    // the view is not carried over from the host's placement options.
    placementOptions.keep_panzoom = PRO_B_FALSE;
    placementOptions.scale = 1.0;

    traceMessage("options:\n");
    traceIndent();
    printPrinterOptions(printerOptions);
    printModelOptions(modelOptions);
    printPlacementOptions(placementOptions);
    traceOutdent();

    // The host appends to a file of that name; an earlier export's output is replaced,
    // as every other export replaces its file.
    if (platform::exists(*name) && platform::removeFile(*name) != 0) {
        // The removal is the last step that can end the export before the host call. A refused
        // format or a bad sheet range has already returned by then and leaves the earlier output
        // in place.
        forcedTraceBlock visible;
        traceMessage("*** could not remove the old output file <%s> -> no ndfFile of type <%s>\n", name->c_str(),
                     ndfType.c_str());
        // There is no host status to pass to ndfExportFailed in this case, so the failure is
        // recorded directly. Without it only the return value would tell of it.
        markNdfExportFailed();
        return -1;
    }
    traceMessage("call ProPrintExecute() ...\n");
    // The window supplies what is printed, and the three records supply the printer and file, the
    // sheets and scaling, and the placement. All of them must be complete here, as nothing is
    // adjusted afterwards.
    status = ProPrintExecute(window, &printerOptions, &modelOptions, &placementOptions);
    printProError(ownName, "ProPrintExecute", status);
    traceMessage("... end ProPrintExecute()\n");
    (void)ndfExportFailed(model, ndfType, status);
    callNdfSystemCommand(model, *name);
    return status;
}
