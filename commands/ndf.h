// Neutral data files: every file the host writes from a model through one of its
// export functions. `ndf` is the one entry: it makes NDF_DIRECTORY (else the model's
// folder) the working directory, picks the export by the type name (without regard to
// case; unknown names go to the host's printers), and changes back on every path. The
// exports build their file names by one rule, read the sheet range and the size by one
// rule each, and run the configured NDF_SYSTEM_COMMAND after their host call.
// Bad input (an empty type name, a sheet range other than "all", "current" or
// "first,last" for the 2D, plot and print exports, a size other than "width:height" or
// a paper name, a model kind an export cannot write) gives one "*** " line and a
// failure result; nothing is written. The PDF export hands any other range text to the
// host, which reads it itself. A host call an export cannot do without that fails is
// shown, also while the trace is off at work, as "*** <model>: export <type> failed:
// <code name>", and its code is the result. An option the export asks the host for
// counts as such a call: a file written without it would not be the file asked for.
#ifndef VK_NDF_H
#define VK_NDF_H

#include <optional>
#include <string>

#include "ProMdl.h"
#include "ProPrint.h"

// ---- Dispatcher and what every export shares ----------------------------------------------
// 0 on success; -4 for an empty or refused type name; -1 for a refusal; the failure of
// the change into the output folder (-1 when there is no folder); else the export's
// host result.
int ndf(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
        const std::optional<std::string>& sheetRange, int rotate);
// As above; *exportFailed tells a file that was not written because something the
// export needed failed (its "***" line already shown) from a type or a model the export
// refuses, which a run without any failure refuses the same way.
int ndf(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
        const std::optional<std::string>& sheetRange, int rotate, bool* exportFailed);
// Drawings and formats with the eight 2D type names go to printPro2dExport, the rest to
// printProOutputFileWrite.
int selectNdfExportFunction(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange);
// "PRO_DXF_FILE": the output-file write with NDF_DXF_AS_OUTPUT_FILE on, else the 2D export.
int callDxfExport(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange);
// Sets vk_modpath, vk_modname, vk_ndfpath, vk_ndfname, vk_ndfwidth, vk_ndfheight and
// runs NDF_SYSTEM_COMMAND (without a shell) when it is set.
void callNdfSystemCommand(ProMdl model, const std::string& fileName);

// The output name: the model's name, "_" and its type with NDF_NAME_WITH_TYPE, "." and
// the extension when one is given (all lower case). None, with a "*** " line, when the
// model's name cannot be had.
std::optional<std::string> getNdfOutputName(ProMdl model, const char* extension, const std::string& ndfType);

// The sheet range as an export reads it.
enum class sheetChoice { none, all, current, range, bad };
struct sheetRangeValue {
    sheetChoice choice = sheetChoice::none;
    int first = 0;
    int last = 0;
};
// "all" and "current" without regard to case; "first,last" with 1 <= first <= last;
// anything else is bad. Writes nothing.
sheetRangeValue readSheetRange(const std::optional<std::string>& sheetRange);

// ---- Model exports ---------------------------------------------------------------------------
// Each returns 0 for success, -1 for a refusal, else the host's result.
int ProductViewExport(ProMdl model, const std::string& ndfType);
int callProSolidShrinkwrapCreate(ProMdl model, const std::string& ndfType);
int callProPDFExport(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange);
int printPro2dExport(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange);
int printProOutputFileWrite(ProMdl model, const std::string& ndfType);
int callProExportVRML(ProMdl model);
int callProIntf3DFileWrite(ProMdl model, const std::string& ndfType);

// ---- Raster, plot and print exports ---------------------------------------------------------------
int callProRasterFileWrite(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat);
int callProPlotfileWrite(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
                         const std::optional<std::string>& sheetRange, int rotate);
int callProPrintExecute(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
                        const std::optional<std::string>& sheetRange, int rotate);

// Paper sizes by name (without regard to case): the value, or -1 with "*** unknown paper size".
int getPaperSizeFromName(const std::string& name);
// Width and height of a paper size (inches for A to F, millimetres for A4 to A0): 0;
// -1 with "*** unknown format" and both -1.0 for a size without numbers.
int getPaperSizeDimensions(int value, double* width, double* height);
// "A4_SIZE_PLOT", "VARIABLE_SIZE_PLOT [inch]" for 100, "*** unknown paper size".
const char* getPaperSizeName(int value);
const char* getPrintSaveMethodName(int value);  // "*** unknown ProPrintSaveMethod"
const char* getPrintSheetsName(int value);      // "*** unknown ProPrintSheets"

// Trace printers of the host's print records.
void printPrinterOptions(const ProPrintPrinterOpts& printerOptions);
void printPaperSize(const ProPrintPaperSize& paperSize);
void printModelOptions(const ProPrintMdlOpts& modelOptions);
void printPlacementOptions(const ProPrintPlacementOpts& placementOptions);

#endif
