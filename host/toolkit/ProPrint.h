/* The stand-in host toolkit: picture-like output of a model shown in a window: raster
 * images, plot files and the host's printers writing to a file, with the paper sizes
 * they share.
 *
 * Each writes a file of the stand-in's own format into the working directory, as the
 * exports of ProExport.h do, with a "display=<value>" line giving the configuration
 * option "display" at the time of the call. A paper size the host does not know, a
 * variable size with a width or height of 0 or below, a window that does not exist
 * and a null record answer PRO_TK_BAD_INPUTS and write nothing. */
#ifndef VK_PRO_PRINT_H
#define VK_PRO_PRINT_H

#include "ProMdl.h"
#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Paper sizes: A to F in inches, A4 to A0 in millimetres; the two variable sizes take
 * their width and height from the caller. */
typedef int ProPlotPaperSize;
enum {
    A_SIZE_PLOT = 0,
    B_SIZE_PLOT = 1,
    C_SIZE_PLOT = 2,
    D_SIZE_PLOT = 3,
    E_SIZE_PLOT = 4,
    A4_SIZE_PLOT = 5,
    A3_SIZE_PLOT = 6,
    A2_SIZE_PLOT = 7,
    A1_SIZE_PLOT = 8,
    A0_SIZE_PLOT = 9,
    F_SIZE_PLOT = 10,
    VARIABLE_SIZE_IN_MM_PLOT = 99,
    VARIABLE_SIZE_PLOT = 100
};

/* ---- Raster images ------------------------------------------------------------------ */
enum { PRORASTERTYPE_BMP = 0, PRORASTERTYPE_TIFF = 1, PRORASTERTYPE_EPS = 2, PRORASTERTYPE_JPEG = 3 };
/* The window's picture, width and height in inches at `dpi` dots per inch. Only the
 * header of the picture is written, whatever its size. */
ProError ProRasterFileWrite(int window, int depth, double width, double height, int dpi, int type, const wchar_t* name);

/* ---- Plot files --------------------------------------------------------------------------- */
enum { PRO_PLOT_RANGE_ALL = 1, PRO_PLOT_RANGE_CURRENT = 2, PRO_PLOT_RANGE_PAGES = 3 };
typedef struct {
    char plotter_name[32];
    int paper_size; /* ProPlotPaperSize */
    double paper_size_xy[2];
    int output_quality;
    double user_scale;
    int pen_slew;
    double pen_velocity[2];
    int page_range_choice; /* PRO_PLOT_RANGE_... */
    int page_range[2];     /* first and last sheet, with PRO_PLOT_RANGE_PAGES */
    int segmented_output;
    int label_plot;
    int separate_plot_files;
} ProPlotOptions;
ProError ProPlotfileWrite(ProMdl model, const wchar_t* name, const ProPlotOptions* options);

/* ---- Printers ----------------------------------------------------------------------------- */
enum { PRINT_SAVE_NULL = 0, PRINT_SAVE_SINGLE_FILE = 1, PRINT_SAVE_MULTIPLE_FILE = 2, PRINT_SAVE_APPEND_TO_FILE = 3 };
enum { PRINT_CURRENT_SHEET = 0, PRINT_ALL_SHEETS = 1, PRINT_SELECTED_SHEETS = 2 };
typedef struct {
    int size; /* ProPlotPaperSize */
    double width;
    double height;
} ProPrintPaperSize;
typedef struct {
    ProName printer_type;
    ProBoolean save_to_file;
    int save_method; /* PRINT_SAVE_... */
    ProPath filename;
    ProBoolean delete_after;
    ProBoolean send_to_printer;
    ProPath print_command;
    ProPath pen_table;
    ProPrintPaperSize paper_size;
    int quantity;
    ProBoolean sw_handshake;
    ProBoolean roll_media;
    ProBoolean use_ttf;
    double slew;
    ProBoolean rotate_plot;
} ProPrintPrinterOpts;
typedef struct {
    ProMdl mdl;
    int quality; /* 0 no line check ... 3 complex overlap check */
    ProBoolean use_solid_scale;
    ProBoolean use_drawing_size;
    ProBoolean draw_format;
    ProBoolean segmented;
    ProBoolean layer_only;
    ProName layer_name;
    int sheets; /* PRINT_CURRENT_SHEET ... */
    int range[2];
} ProPrintMdlOpts;
typedef struct {
    double scale;
    double offset[2];
    ProBoolean keep_panzoom;
    ProBoolean clip_plot;
    ProBoolean shift_to_ll_corner;
    double clip_area[4];
    ProBoolean place_label;
    double label_height;
} ProPrintPlacementOpts;

/* The defaults of a printer type the host knows ("POSTSCRIPT", "COLORPOSTSC", "TIFF",
 * "CGM", "JPEG", every name beginning with "HP", and the names the session adds);
 * PRO_TK_E_NOT_FOUND for any other name. */
ProError ProPrintPrinterOptionsGet(const wchar_t* printer_type, ProPrintPrinterOpts* options);
ProError ProPrintMdlOptionsGet(ProMdl model, ProPrintMdlOpts* options);
ProError ProPrintPlacementOptionsGet(ProPrintPlacementOpts* options);
/* Prints the model of the window to the file of the printer options, in the working
 * directory. The file must be saved (save_to_file) under a name; PRINT_SAVE_APPEND_TO_FILE
 * adds one block to a file already there, every other method replaces it. */
ProError ProPrintExecute(int window, const ProPrintPrinterOpts* printer, const ProPrintMdlOpts* model,
                         const ProPrintPlacementOpts* placement);

#ifdef __cplusplus
}
#endif

#endif
