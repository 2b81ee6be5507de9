// The stand-in's picture-like output: raster images of a window, plot files and the
// printers that write to a file, with the paper sizes they accept.
#include <cstring>
#include <string>

#include "exportFile.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"
#include "toolkit/ProPrint.h"

using namespace standin;
using namespace standin::mdl;
using standin::exports::addModelLines;
using standin::exports::ExportLines;
using standin::exports::flag;
using standin::exports::number;
using standin::exports::writeExportFile;

namespace {

// The fixed sizes are tested as one numeric range, which relies on their constants lying between
// A_SIZE_PLOT and F_SIZE_PLOT. The two variable sizes are tested by name.
bool knownPaperSize(int size) {
    return (size >= A_SIZE_PLOT && size <= F_SIZE_PLOT) || size == VARIABLE_SIZE_IN_MM_PLOT ||
           size == VARIABLE_SIZE_PLOT;
}

// A paper the host can lay out: a known size, and for the variable sizes a width and a
// height above 0.
bool paperFits(int size, double width, double height) {
    if (!knownPaperSize(size)) {
        return false;
    }
    // The width and height count only for a variable size: 0 by 210 is refused there, while a
    // fixed size passes with 0 by 0.
    bool variable = size == VARIABLE_SIZE_IN_MM_PLOT || size == VARIABLE_SIZE_PLOT;
    return !variable || (width > 0.0 && height > 0.0);
}

// A type is known if it is one of the built-in names, begins with HP, or is among the extra types
// from exports. Both ProPrintPrinterOptionsGet and ProPrintExecute ask here, so they accept the
// same types.
bool knownPrinter(const std::string& type) {
    static const char* const own[] = {"POSTSCRIPT", "COLORPOSTSC", "TIFF", "CGM", "JPEG"};
    for (const char* name : own) {
        if (sameText(type, name)) {
            return true;
        }
    }
    // The first two characters decide: "HP" alone and "HPGL2" both pass, "H" does not. The length
    // test keeps a shorter type from reaching the comparison.
    if (type.size() >= 2 && sameText(type.substr(0, 2), "HP")) {
        return true;
    }
    for (const std::string& name : exports::extraPrinterTypes()) {
        if (sameText(type, name)) {
            return true;
        }
    }
    return false;
}

// The model a window shows; null for an unknown or empty window.
Model* windowModel(int window) {
    Window* found = windowOf(window);
    // A model id is its place in the list counted from 1, and 0 stands for no model: id 3 is found
    // at index 2. Testing 0 and the upper bound first keeps the index below within the list.
    if (found == nullptr || found->model == 0 || found->model > state().models.size()) {
        return nullptr;
    }
    Model* model = state().models[found->model - 1].get();
    // An entry can stay in the list after its model is gone, so a window that still carries the id
    // of a dead model counts as empty.
    return model != nullptr && model->alive ? model : nullptr;
}

bool isDrawingKind(int type) {
    return type == PRO_DRAWING || type == PRO_DWGFORM;
}

// A model without drawing data, or with an empty sheet list, counts as one sheet, so a range from
// 1 to 1 fits it.
int sheetCount(const Model& model) {
    return model.data.drawing && !model.data.drawing->sheets.empty()
               ? static_cast<int>(model.data.drawing->sheets.size())
               : 1;
}

bool rangeFits(const Model& model, int first, int last) {
    // Sheets count from 1 and both ends belong to the range. With 3 sheets, 2 to 3 fits, while 0
    // to 2, 3 to 2 and 2 to 4 do not.
    return first >= 1 && last >= first && last <= sheetCount(model);
}

std::string pair(double a, double b) {
    return number(a) + "," + number(b);
}

}  // namespace

extern "C" {

// No picture is drawn: the file holds the request as named lines. The arguments are checked before
// the first line is built, so a refused call writes no file.
VK_TOOLKIT_FUNCTION(ProRasterFileWrite, (window, depth, width, height, dpi, type, name), int window, int depth,
                    double width, double height, int dpi, int type, const wchar_t* name) {
    Model* shown = windowModel(window);
    std::string fileName = narrowText(name);
    // The raster type is tested as a numeric range from BMP to JPEG, and sizes, depth and dpi must
    // be above 0.
    if (shown == nullptr || fileName.empty() || depth <= 0 || width <= 0.0 || height <= 0.0 || dpi <= 0 ||
        type < PRORASTERTYPE_BMP || type > PRORASTERTYPE_JPEG) {
        return PRO_TK_BAD_INPUTS;
    }
    ExportLines lines;
    addModelLines(&lines, *shown);
    lines.emplace_back("name", fileName);
    lines.emplace_back("window", std::to_string(window));
    lines.emplace_back("depth", std::to_string(depth));
    lines.emplace_back("width", number(width));
    lines.emplace_back("height", number(height));
    // The dpi also multiplies width and height for the "pixels" line: 10 by 7.5 at 100 dpi gives
    // 1000 and 750.
    lines.emplace_back("dpi", std::to_string(dpi));
    lines.emplace_back("raster_type", std::to_string(type));
    // The picture's size in dots is only named: a paper size read as inches makes
    // pictures of billions of dots.
    lines.emplace_back("pixels", number(width * dpi) + "x" + number(height * dpi));
    lines.emplace_back("display", exports::displayOption());
    return writeExportFile("ProRasterFileWrite", fileName, lines);
}

// Like the raster call, this writes a description of the plot and not the plot. The paper and the
// page choice must be valid before the file is written.
VK_TOOLKIT_FUNCTION(ProPlotfileWrite, (model, name, options), ProMdl model, const wchar_t* name,
                    const ProPlotOptions* options) {
    Model* found = modelOf(model);
    std::string fileName = narrowText(name);
    if (found == nullptr || options == nullptr || fileName.empty() ||
        !paperFits(options->paper_size, options->paper_size_xy[0], options->paper_size_xy[1]) ||
        options->page_range_choice < PRO_PLOT_RANGE_ALL || options->page_range_choice > PRO_PLOT_RANGE_PAGES) {
        return PRO_TK_BAD_INPUTS;
    }
    // The pages are checked against the model's sheets only when a page range was chosen. With
    // another choice the two numbers are ignored by the check but still written out as given.
    if (options->page_range_choice == PRO_PLOT_RANGE_PAGES &&
        !rangeFits(*found, options->page_range[0], options->page_range[1])) {
        return PRO_TK_BAD_INPUTS;
    }
    // The length is limited to the field, so a name that fills it without an end mark is taken
    // whole and the read does not run past it.
    std::string plotter(options->plotter_name, strnlen(options->plotter_name, sizeof options->plotter_name));
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("name", fileName);
    lines.emplace_back("plotter_name", plotter);
    lines.emplace_back("paper_size", std::to_string(options->paper_size));
    lines.emplace_back("paper_size_xy", pair(options->paper_size_xy[0], options->paper_size_xy[1]));
    lines.emplace_back("output_quality", std::to_string(options->output_quality));
    lines.emplace_back("user_scale", number(options->user_scale));
    lines.emplace_back("pen_slew", std::to_string(options->pen_slew));
    lines.emplace_back("pen_velocity", pair(options->pen_velocity[0], options->pen_velocity[1]));
    lines.emplace_back("page_range_choice", std::to_string(options->page_range_choice));
    lines.emplace_back("page_range",
                       std::to_string(options->page_range[0]) + "," + std::to_string(options->page_range[1]));
    lines.emplace_back("segmented_output", std::to_string(options->segmented_output));
    lines.emplace_back("label_plot", std::to_string(options->label_plot));
    lines.emplace_back("separate_plot_files", std::to_string(options->separate_plot_files));
    lines.emplace_back("display", exports::displayOption());
    return writeExportFile("ProPlotfileWrite", fileName, lines);
}

VK_TOOLKIT_FUNCTION(ProPrintPrinterOptionsGet, (printer_type, options), const wchar_t* printer_type,
                    ProPrintPrinterOpts* options) {
    std::string type = narrowText(printer_type);
    if (type.empty() || options == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // An empty type or a null pointer is bad input, while a type that is merely unknown is not
    // found. In both cases the caller's options are left unchanged.
    if (!knownPrinter(type)) {
        return PRO_TK_E_NOT_FOUND;
    }
    // A printer sends to its device by default; writing to a file is the caller's choice.
    *options = ProPrintPrinterOpts{};
    // The type is returned in upper case, whatever case the caller used to ask for it.
    copyToWide(options->printer_type, PRO_NAME_SIZE, upper(type));
    // These defaults are not enough for ProPrintExecute, which demands save_to_file and a file
    // name; the caller must set both first.
    options->save_to_file = PRO_B_FALSE;
    options->save_method = PRINT_SAVE_SINGLE_FILE;
    options->send_to_printer = PRO_B_TRUE;
    // A4 on its side: 297 wide and 210 high, in millimetres.
    options->paper_size = ProPrintPaperSize{A4_SIZE_PLOT, 297.0, 210.0};
    options->quantity = 1;
    options->slew = 0.0;
    return PRO_TK_NO_ERROR;
}

// The options keep the model's handle, which ProPrintExecute resolves again when it runs.
// PRINT_ALL_SHEETS means the sheet range is not checked there unless the caller selects sheets.
VK_TOOLKIT_FUNCTION(ProPrintMdlOptionsGet, (model, options), ProMdl model, ProPrintMdlOpts* options) {
    if (modelOf(model) == nullptr || options == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *options = ProPrintMdlOpts{};
    options->mdl = model;
    options->sheets = PRINT_ALL_SHEETS;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProPrintPlacementOptionsGet, (options), ProPrintPlacementOpts* options) {
    if (options == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *options = ProPrintPlacementOpts{};
    // The other fields stay zero from the reset; a scale of 1 keeps the size unchanged.
    options->scale = 1.0;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProPrintExecute, (window, printer, model, placement), int window,
                    const ProPrintPrinterOpts* printer, const ProPrintMdlOpts* model,
                    const ProPrintPlacementOpts* placement) {
    // The window must show a living model even when the options name another one to print.
    Model* shown = windowModel(window);
    if (shown == nullptr || printer == nullptr || model == nullptr || placement == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // A null mdl means the window's own model. A given handle is resolved here, and one that gives
    // no model is caught by the check below.
    Model* printed = model->mdl == nullptr ? shown : modelOf(model->mdl);
    std::string type = narrowText(printer->printer_type);
    std::string fileName = narrowText(printer->filename);
    // The stand-in has no printer devices: only output saved to a named file exists.
    if (printed == nullptr || !knownPrinter(type) || printer->save_to_file != PRO_B_TRUE || fileName.empty() ||
        !paperFits(printer->paper_size.size, printer->paper_size.width, printer->paper_size.height) ||
        printer->save_method < PRINT_SAVE_NULL || printer->save_method > PRINT_SAVE_APPEND_TO_FILE) {
        return PRO_TK_BAD_INPUTS;
    }
    // The range matters only for a drawing or a format with selected sheets. For other models and
    // choices it is written out unchecked.
    if (isDrawingKind(printed->type) && model->sheets == PRINT_SELECTED_SHEETS &&
        !rangeFits(*printed, model->range[0], model->range[1])) {
        return PRO_TK_BAD_INPUTS;
    }
    // The lines record the printer's settings first, then the model's and then the placement's, as
    // the caller gave them. In this function only filename and save_method change how the file is
    // written.
    ExportLines lines;
    addModelLines(&lines, *printed);
    lines.emplace_back("window", std::to_string(window));
    // This is the caller's own spelling of the type, not the upper-case form that
    // ProPrintPrinterOptionsGet returns.
    lines.emplace_back("printer_type", type);
    lines.emplace_back("save_to_file", flag(printer->save_to_file));
    lines.emplace_back("save_method", std::to_string(printer->save_method));
    lines.emplace_back("filename", fileName);
    lines.emplace_back("delete_after", flag(printer->delete_after));
    lines.emplace_back("send_to_printer", flag(printer->send_to_printer));
    lines.emplace_back("print_command", narrowText(printer->print_command));
    lines.emplace_back("pen_table", narrowText(printer->pen_table));
    lines.emplace_back("paper_size", std::to_string(printer->paper_size.size));
    lines.emplace_back("paper_width", number(printer->paper_size.width));
    lines.emplace_back("paper_height", number(printer->paper_size.height));
    lines.emplace_back("quantity", std::to_string(printer->quantity));
    lines.emplace_back("sw_handshake", flag(printer->sw_handshake));
    lines.emplace_back("roll_media", flag(printer->roll_media));
    lines.emplace_back("use_ttf", flag(printer->use_ttf));
    lines.emplace_back("slew", number(printer->slew));
    lines.emplace_back("rotate_plot", flag(printer->rotate_plot));
    lines.emplace_back("quality", std::to_string(model->quality));
    lines.emplace_back("use_solid_scale", flag(model->use_solid_scale));
    lines.emplace_back("use_drawing_size", flag(model->use_drawing_size));
    lines.emplace_back("draw_format", flag(model->draw_format));
    lines.emplace_back("segmented", flag(model->segmented));
    lines.emplace_back("layer_only", flag(model->layer_only));
    lines.emplace_back("layer_name", narrowText(model->layer_name));
    lines.emplace_back("sheets", std::to_string(model->sheets));
    lines.emplace_back("range", std::to_string(model->range[0]) + "," + std::to_string(model->range[1]));
    lines.emplace_back("scale", number(placement->scale));
    lines.emplace_back("offset", pair(placement->offset[0], placement->offset[1]));
    lines.emplace_back("keep_panzoom", flag(placement->keep_panzoom));
    lines.emplace_back("clip_plot", flag(placement->clip_plot));
    lines.emplace_back("shift_to_ll_corner", flag(placement->shift_to_ll_corner));
    // The four numbers go on one line in array order, two pairs joined by a comma: 0, 0, 1 and 0.5
    // give the two corners' worth of values in that order.
    lines.emplace_back("clip_area", pair(placement->clip_area[0], placement->clip_area[1]) + "," +
                                        pair(placement->clip_area[2], placement->clip_area[3]));
    lines.emplace_back("place_label", flag(placement->place_label));
    lines.emplace_back("label_height", number(placement->label_height));
    lines.emplace_back("display", exports::displayOption());
    // PRINT_SAVE_APPEND_TO_FILE is passed on as the append flag; the other save methods pass
    // false. The raster and plot calls leave this argument at its default.
    return writeExportFile("ProPrintExecute", fileName, lines, printer->save_method == PRINT_SAVE_APPEND_TO_FILE);
}

}  // extern "C"
