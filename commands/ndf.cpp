// The neutral-data-file dispatcher and what every export shares: output folder and
// names, sheet ranges, sizes and the command run after a file is written.
#include "ndf.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "ProDrawing.h"
#include "hostText.h"
#include "models.h"
#include "modelsMenu.h"
#include "ndfShared.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// A name in this table ends the dispatch with a traced line and -4, before any export function is
// called.
const char* const refusedTypes[] = {"PRO_FEATURE_INFO", "PRO_MFG_OPER_CL", "PRO_MFG_FEAT_CL"};
const char* const shrinkwrapTypes[] = {"PRO_SWFACETED_STL", "PRO_SWFACETED_VRML"};
const char* const pdfTypes[] = {"PRO_PDF_EXPORT", "PRO_PDF_2D_DRAWING", "PRO_PDF_3D_AS_NAMED_VIEWS",
                                "PRO_PDF_3D_AS_U3D_PDF", "PRO_PDF_3D_AS_U3D"};
const char* const outputFileTypes[] = {"PRO_RELATION_FILE",
                                       "PRO_MODEL_INFO",
                                       "PRO_PROGRAM_FILE",
                                       "PRO_RENDER_FILE",
                                       "PRO_SLA_ASCII_FILE",
                                       "PRO_SLA_BINARY_FILE",
                                       "PRO_CATIAFACETS_FILE",
                                       "PRO_BOM_FILE",
                                       "PRO_DWG_SETUP_FILE",
                                       "PRO_MATERIAL_FILE",
                                       "PRO_IGES_3D_FILE",
                                       "PRO_VDA_FILE",
                                       "PRO_INVENTOR_FILE",
                                       "PRO_FIAT_FILE",
                                       "PRO_CONNECTOR_PARAMS_FILE",
                                       "PRO_CATIA_FILE",
                                       "PRO_CABLE_PARAMS_FILE",
                                       "PRO_OPTEGRA_VIS_FILE",
                                       "PRO_OPTEGRA_VIS_BINARY_FILE",
                                       "PRO_ACIS_FILE",
                                       "PRO_CATIA_DIRECT_FILE",
                                       "PRO_IGES_FILE",
                                       "PRO_MEDUSA_FILE",
                                       "PRO_STEP_FILE",
                                       "PRO_SET_FILE",
                                       "PRO_DWG_FILE",
                                       "PRO_SNAP_TIFF_FILE",
                                       "PRO_STHENO_FILE",
                                       "PRO_CGM_FILE"};
// These rows are handed the ndfFormat but no sheet range, unlike the plot file and printer rows,
// which take both.
const char* const rasterTypes[] = {"PRORASTERTYPE_JPEG", "PRORASTERTYPE_TIFF", "PRORASTERTYPE_EPS",
                                   "PRORASTERTYPE_BMP"};
const char* const interfaceTypes[] = {"PRO_INTF_EXPORT_STEP",       "PRO_INTF_EXPORT_SET",
                                      "PRO_INTF_EXPORT_VDA",        "PRO_INTF_EXPORT_IGES",
                                      "PRO_INTF_EXPORT_CATIA",      "PRO_INTF_EXPORT_CATIA_MODEL",
                                      "PRO_INTF_EXPORT_SAT",        "PRO_INTF_EXPORT_NEUTRAL",
                                      "PRO_INTF_EXPORT_CADDS",      "PRO_INTF_EXPORT_PARASOLID",
                                      "PRO_INTF_EXPORT_UG",         "PRO_INTF_EXPORT_RESERVED",
                                      "PRO_INTF_EXPORT_CATIA_PART", "PRO_INTF_EXPORT_CATIA_PRODUCT",
                                      "PRO_INTF_EXPORT_CATIA_CGR",  "PRO_INTF_EXPORT_JT"};
// The setting NDF_POSTSCRIPT_AS_PLOTFILE decides about these two: on, they are written as plot
// files; off, they match no row and end at the printers.
const char* const postscriptTypes[] = {"COLORPOSTSC", "POSTSCRIPT"};
const char* const productViewTypes[] = {"PRO_PV_FORMAT_PVS", "PRO_PV_FORMAT_ED", "PRO_PV_FORMAT_EDZ",
                                        "PRO_PV_FORMAT_PVZ"};
// The type names a drawing or a format writes through the 2D export.
const char* const twoDTypes[] = {"PRO_IGES_FILE", "PRO_MEDUSA_FILE",    "PRO_STEP_FILE",   "PRO_SET_FILE",
                                 "PRO_CGM_FILE",  "PRO_SNAP_TIFF_FILE", "PRO_STHENO_FILE", "PRO_DWG_FILE"};

// The table is taken by reference to an array so that N comes from its declaration: a name added
// to a table is searched without a count to update. A plain pointer would not compile here.
template <size_t N>
bool isOneOf(const std::string& ndfType, const char* const (&names)[N]) {
    for (const char* name : names) {
        if (sameNdfType(ndfType, name)) {
            return true;
        }
    }
    return false;
}

// The yes/no settings hold 1 for yes and -1 for no, so a plain truth test would take -1 for yes. A
// value of 0 counts as on here.
bool isOn(int setting) {
    return setting >= 0;
}

// For trace lines only: a missing text prints as <>, the same as an empty one. The pointer belongs
// to the optional passed in and must not outlive it.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// The rows of the dispatch, in order; the first match wins and every other name goes
// to the printers.
int dispatch(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
             const std::optional<std::string>& sheetRange, int rotate) {
    if (isOneOf(ndfType, refusedTypes)) {
        traceMessage("*** not supported output-file of type <%s>\n", ndfType.c_str());
        return -4;
    }
    if (isOneOf(ndfType, shrinkwrapTypes)) {
        return callProSolidShrinkwrapCreate(model, ndfType);
    }
    if (isOneOf(ndfType, pdfTypes)) {
        return callProPDFExport(model, ndfType, sheetRange);
    }
    if (isOneOf(ndfType, outputFileTypes)) {
        return selectNdfExportFunction(model, ndfType, sheetRange);
    }
    if (sameNdfType(ndfType, "PRO_DXF_FILE")) {
        return callDxfExport(model, ndfType, sheetRange);
    }
    if (sameNdfType(ndfType, "PRO_VRML_FILE")) {
        return callProExportVRML(model);
    }
    if (isOneOf(ndfType, rasterTypes)) {
        return callProRasterFileWrite(model, ndfType, ndfFormat);
    }
    if (isOneOf(ndfType, interfaceTypes)) {
        return callProIntf3DFileWrite(model, ndfType);
    }
    // Both conditions belong to this row. With the setting off, POSTSCRIPT falls through to
    // callProPrintExecute with the same format, range and rotation.
    if (isOneOf(ndfType, postscriptTypes) && isOn(settings.NDF_POSTSCRIPT_AS_PLOTFILE)) {
        return callProPlotfileWrite(model, ndfType, ndfFormat, sheetRange, rotate);
    }
    if (isOneOf(ndfType, productViewTypes)) {
        return ProductViewExport(model, ndfType);
    }
    return callProPrintExecute(model, ndfType, ndfFormat, sheetRange, rotate);
}

// The mark of the call of ndf that is running; calls nest when showing a model for an
// export makes the host fire a drawing's notification, which writes that drawing's files.
bool* runningExportFailed = nullptr;

// Points runningExportFailed at the flag of one ndf call for as long as that call lasts. With an
// outer and a nested ndf, a failure inside the nested one sets only the nested flag; when it ends,
// marks go to the outer flag again.
class runningExport {
  public:
    // The outer pointer has to be saved before it is overwritten in the body; it is null for an
    // outermost call. The flag must live longer than this object, which ndf ensures by declaring
    // it first.
    explicit runningExport(bool* failed) : outer_(runningExportFailed) {
        runningExportFailed = failed;
    }
    ~runningExport() {
        runningExportFailed = outer_;
    }
    // A copy would put the outer pointer back a second time, at the wrong moment, so copying is
    // ruled out.
    runningExport(const runningExport&) = delete;
    runningExport& operator=(const runningExport&) = delete;

  private:
    bool* outer_;
};

// Accepts a text only if all of it is one decimal number that fits an int: "12" gives 12, "12a"
// and "" are refused. On refusal *value is left as it was.
bool isWholeNumber(const std::string& text, int* value) {
    std::string trimmed = text;
    trimString(trimmed);
    // Needed because strtol on an empty text stops at once at the terminator, which the check of
    // *end would accept as the number 0.
    if (trimmed.empty()) {
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    long read = std::strtol(trimmed.c_str(), &end, 10);
    // The two int limits matter where long is wider than int: there 3000000000 is read without
    // ERANGE and would be cut by the cast.
    if (*end != '\0' || errno == ERANGE || read > INT_MAX || read < INT_MIN) {
        return false;
    }
    *value = static_cast<int>(read);
    return true;
}

}  // namespace

// Letter case does not count, so "pro_step_file" finds the row of "PRO_STEP_FILE". The tables, the
// paper size names and the single rows of the dispatch all compare through here.
bool sameNdfType(const std::string& a, const char* b) {
    return platform::equalsNoCase(a, b);
}

// ---- Dispatcher ------------------------------------------------------------------------------

int ndf(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
        const std::optional<std::string>& sheetRange, int rotate) {
    // For callers that need only the result; failures are still traced, but the mark is dropped.
    return ndf(model, ndfType, ndfFormat, sheetRange, rotate, nullptr);
}

int ndf(ProMdl model, const std::string& ndfType, const std::optional<std::string>& ndfFormat,
        const std::optional<std::string>& sheetRange, int rotate, bool* exportFailed) {
    const char* ownName = "ndf";
    bool failed = false;
    // Has to stand before the first step that can fail, since markNdfExportFailed writes to
    // whichever flag is current. Its destructor runs on each way out, so the pointer cannot be
    // left on a dead local.
    runningExport running(&failed);
    std::optional<std::string> modelName = getModelName(model);
    // The long line dereferences both optionals, so it is used only when both are set; with just
    // one of them, the short line leaves it out.
    if (ndfFormat && sheetRange) {
        traceMessage("%s (<%s>: ndfType <%s>, ndfFormat <%s>, sheetRange <%s>) -> in\n", ownName, textOf(modelName),
                     ndfType.c_str(), ndfFormat->c_str(), sheetRange->c_str());
    } else {
        traceMessage("%s (<%s>: ndfType <%s>) -> in\n", ownName, textOf(modelName), ndfType.c_str());
    }
    traceIndent();

    // Stays the result when ndfType is empty, the same value a refused type gets. Neither case
    // sets the failure mark, so exportFailed alone does not tell that no file was written.
    int result = -4;
    if (ndfType.empty()) {
        traceMessage("*** no ndfType set. Could not create a ndfFile ...\n");
    } else {
        // The exports run with the output folder as the working directory, which is why
        // getNdfOutputName gives bare names without a path and callNdfSystemCommand can ask for
        // the current directory.
        workingDirectoryScope directory;
        std::optional<std::string> folder =
            isEmptyString(settings.NDF_DIRECTORY) < 0 ? settings.NDF_DIRECTORY : getModelPath(model);
        // Writing into whatever folder happens to be current could overwrite a file of the
        // same name there, so without the output folder there is no export; the export is
        // made there also when the way back cannot be had (the scope says so on leaving).
        ProError changed = directory.enterWithoutWayBack(folder);
        if (changed != PRO_TK_NO_ERROR) {
            traceMessage("*** could not change to the output directory <%s> -> no ndfFile of type <%s>\n",
                         textOf(folder), ndfType.c_str());
            // The host's status becomes the result, and the failure is traced by name and marked
            // for exportFailed.
            result = ndfExportFailed(model, ndfType, changed);
        } else {
            result = dispatch(model, ndfType, ndfFormat, sheetRange, rotate);
        }
        directory.leave();
    }

    // Comes after the scope was left, so whatever the host handles here no longer runs inside the
    // output folder's scope.
    ProEventProcess();
    traceOutdent();
    traceMessage("%s (<%s>: <%s>) -> out: %i\n", ownName, textOf(modelName), ndfType.c_str(), result);
    // Copied out last, so marks set during the event processing above are still included. The
    // caller's variable is written on success too and needs no starting value.
    if (exportFailed != nullptr) {
        *exportFailed = failed;
    }
    return result;
}

// Sends one type name two ways by model: PRO_STEP_FILE of a drawing goes to the 2D export, of any
// model that is neither drawing nor format to the output file call. PRO_BOM_FILE goes to the
// output file call even for a drawing, and there the sheet range is dropped.
int selectNdfExportFunction(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange) {
    ProMdlType type = 0;
    // Works as a test because PRO_TK_NO_ERROR is 0; any other status is returned, already traced
    // and marked by ndfModelType.
    if (ProError failed = ndfModelType(model, ndfType, &type)) {
        return failed;
    }
    // The names in twoDTypes also stand in outputFileTypes, and they must: dispatch comes here
    // only for names of that larger table, so one added to twoDTypes alone would not arrive.
    if ((type == PRO_DRAWING || type == PRO_DWGFORM) && isOneOf(ndfType, twoDTypes)) {
        return printPro2dExport(model, ndfType, sheetRange);
    }
    return printProOutputFileWrite(model, ndfType);
}

// Here the setting chooses the route, not the model type as in selectNdfExportFunction. The output
// file route takes no sheet range.
int callDxfExport(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange) {
    if (isOn(settings.NDF_DXF_AS_OUTPUT_FILE)) {
        return printProOutputFileWrite(model, ndfType);
    }
    return printPro2dExport(model, ndfType, sheetRange);
}

// ---- Names, sheet ranges, sizes -------------------------------------------------------------------

std::optional<std::string> getNdfOutputName(ProMdl model, const char* extension, const std::string& ndfType) {
    std::optional<std::string> name;
    std::optional<std::string> type;
    getModelNameAndType(model, &name, &type);
    // Only the name is indispensable. The status of the lookup is not read; a missing or empty
    // name is what stops the export and marks it as failed.
    if (!name || name->empty()) {
        // The host could not describe the model: seen even while the trace is off at work.
        forcedTraceBlock visible;
        traceMessage("*** could not get the model's name -> no ndfFile of type <%s>\n", ndfType.c_str());
        markNdfExportFailed();
        return std::nullopt;
    }
    std::string out = *name;
    // For a model "bolt" of type "PRT" with extension "stp" the result is "bolt_PRT.stp" with the
    // setting on and "bolt.stp" with it off. If the type could not be had, the underscore stays:
    // "bolt_.stp".
    if (isOn(settings.NDF_NAME_WITH_TYPE)) {
        out += '_';
        out += type.value_or("");
    }
    // A null extension means a name without a dot; the extension is passed without its own dot.
    if (extension != nullptr) {
        out += ".";
        out += extension;
    }
    return out;
}

// Passes the status through unchanged, so a caller can end with "return ndfExportFailed(...)" for
// success and failure alike. PRO_TK_NO_ERROR neither traces nor marks.
ProError ndfExportFailed(ProMdl model, const std::string& ndfType, ProError status) {
    if (status != PRO_TK_NO_ERROR) {
        // Looked up before the forced block opens, so that the block covers the failure line
        // alone.
        std::optional<std::string> name = getModelName(model);
        forcedTraceBlock visible;
        traceMessage("*** <%s>: export <%s> failed: <%s>\n", textOf(name), ndfType.c_str(), proErrorName(status));
        markNdfExportFailed();
    }
    return status;
}

// Sets the flag of the innermost running ndf. Outside any ndf call the pointer is null and nothing
// is recorded.
void markNdfExportFailed() {
    if (runningExportFailed != nullptr) {
        *runningExportFailed = true;
    }
}

// For host calls an export cannot do without: the status is reported under the caller's and the
// call's name, then judged by ndfExportFailed and handed back. The host call itself is made in the
// argument list, before this function is entered.
ProError ndfRequiredCall(ProMdl model, const std::string& ndfType, const char* caller, const char* label,
                         ProError status) {
    printProError(caller, label, status);
    return ndfExportFailed(model, ndfType, status);
}

// Success is decided by the type as well as by the status, so *type should be 0 on entry, as
// selectNdfExportFunction sets it.
ProError ndfModelType(ProMdl model, const std::string& ndfType, ProMdlType* type) {
    ProError status = getModelType(model, type);
    // A manufacturing model's type comes with the result of its warning; the type is had.
    return status != PRO_TK_NO_ERROR && *type == 0 ? ndfExportFailed(model, ndfType, status) : PRO_TK_NO_ERROR;
}

// Fills a wide field for a host call; 0 is success, anything else means the field must not be
// used. The capacity counts the terminator: a field of 32 takes 31 characters, and 32 are refused.
int ndfWideText(wchar_t* field, int capacity, const std::string& text, const char* caller, const char* what,
                ProMdl model, const std::string& ndfType) {
    if (text.size() >= static_cast<size_t>(capacity)) {
        // Refused with its line before the host is asked: a cut text would name another.
        (void)toWide(field, capacity, text, caller, what);
        return -1;
    }
    ProError status = ProStringToWstringN(field, text.c_str(), capacity);
    printProError(caller, "ProStringToWstringN", status);
    if (status != PRO_TK_NO_ERROR) {
        // Leaves an empty text instead of a partly converted one should the field be read after a
        // failure.
        field[0] = L'\0';
    }
    return ndfExportFailed(model, ndfType, status);
}

// The field must have room for PRO_PATH_SIZE wide characters; the size is not passed and cannot be
// checked here.
int ndfWideName(wchar_t* field, const std::string& name, const char* caller, ProMdl model, const std::string& ndfType) {
    return ndfWideText(field, PRO_PATH_SIZE, name, caller, "output name", model, ndfType);
}

// Parses without tracing; traceSheetRange adds the lines. No range at all returns the default
// sheetRangeValue, which is different from a text that cannot be read.
sheetRangeValue readSheetRange(const std::optional<std::string>& sheetRange) {
    sheetRangeValue value;
    if (!sheetRange) {
        return value;
    }
    if (platform::equalsNoCase(*sheetRange, "all")) {
        value.choice = sheetChoice::all;
        return value;
    }
    if (platform::equalsNoCase(*sheetRange, "current")) {
        value.choice = sheetChoice::current;
        return value;
    }
    // Set before parsing, so each way out below that finds no valid range returns bad: "3" has no
    // comma, "0,3" starts below 1, "5,2" runs backwards, and in "1,2,3" the rest "2,3" is no whole
    // number.
    value.choice = sheetChoice::bad;
    size_t comma = sheetRange->find(',');
    if (comma == std::string::npos) {
        return value;
    }
    int first = 0;
    int last = 0;
    if (isWholeNumber(sheetRange->substr(0, comma), &first) && isWholeNumber(sheetRange->substr(comma + 1), &last) &&
        first >= 1 && last >= first) {
        // Reached only with both ends read: "2,5" gives first 2 and last 5, and "4,4" is a valid
        // range of one sheet. The upper end is not compared with the model's sheet count.
        value = sheetRangeValue{sheetChoice::range, first, last};
    }
    return value;
}

// A bad range is traced but still returned, so the caller has to test the choice before exporting.
sheetRangeValue traceSheetRange(const std::string& sheetRange) {
    traceMessage("sheetRange: <%s>\n", sheetRange.c_str());
    sheetRangeValue value = readSheetRange(sheetRange);
    if (value.choice == sheetChoice::bad) {
        traceMessage("*** bad sheetRange <%s>: use \"all\", \"current\" or the first and the last sheet as \"a,b\"\n",
                     sheetRange.c_str());
    }
    return value;
}

// A colon decides how the text is read: "297:210" needs both numbers above 0, so "0:210" is
// refused. Without a colon it must be one of the paper size names, in any letter case.
bool checkNdfFormat(const std::string& ndfFormat) {
    size_t colon = ndfFormat.find(':');
    bool ok = false;
    if (colon != std::string::npos) {
        ok = textToInt(ndfFormat.substr(0, colon)) > 0 && textToInt(ndfFormat.substr(colon + 1)) > 0;
    } else {
        static const char* const withNumbers[] = {"A_SIZE_PLOT",  "B_SIZE_PLOT",  "C_SIZE_PLOT",  "D_SIZE_PLOT",
                                                  "E_SIZE_PLOT",  "A4_SIZE_PLOT", "A3_SIZE_PLOT", "A2_SIZE_PLOT",
                                                  "A1_SIZE_PLOT", "A0_SIZE_PLOT", "F_SIZE_PLOT"};
        ok = isOneOf(ndfFormat, withNumbers);
    }
    if (!ok) {
        traceMessage("*** bad ndfFormat <%s>: use width and height as \"w:h\" or a paper size name\n",
                     ndfFormat.c_str());
    }
    return ok;
}

// ---- The command after each file -------------------------------------------------------------------

void callNdfSystemCommand(ProMdl model, const std::string& fileName) {
    // Must be called while the output folder is still the working directory, because that
    // directory is what vk_ndfpath reports; after ndf has left the folder it would name another.
    const char* ownName = "callNdfSystemCommand";
    std::optional<std::string> modelPath = getModelPath(model);
    std::optional<std::string> modelName = getModelName(model);
    std::optional<std::string> workingDirectory = getWorkingDirectory();

    // Both stay 0 for a model that is not a drawing, and the command gets them as "0".
    int width = 0;
    int height = 0;
    ProMdlType type = 0;
    if (getModelType(model, &type) != PRO_TK_NO_ERROR && type == 0) {
        // A drawing's sheet size cannot be looked for; the command is run all the same.
        forcedTraceBlock visible;
        traceMessage("*** could not get the model type to call systemCommand\n");
    }
    if (type == PRO_DRAWING) {
        ProSheetInfo sheetInfo = {};
        // Sheet 1 is asked whatever sheets were exported. The casts below drop fractions: a width
        // of 841.9 is passed as 841.
        if (ProDrawingSheetInfoGet(model, 1, &sheetInfo) == PRO_TK_NO_ERROR) {
            width = static_cast<int>(sheetInfo.width);
            height = static_cast<int>(sheetInfo.height);
        } else {
            // The command is run all the same; its reader must know why the sizes are 0.
            forcedTraceBlock visible;
            traceMessage("*** could not get sheetInfo to call systemCommand\n");
        }
    }

    if (settings.NDF_SYSTEM_COMMAND) {
        // The command gets its data only through these variables, so they have to be set before it
        // is started. An unknown path or name is passed as an empty text.
        const std::vector<std::pair<const char*, std::string>> variables = {
            {"vk_modpath", modelPath.value_or("")},        {"vk_modname", modelName.value_or("")},
            {"vk_ndfpath", workingDirectory.value_or("")}, {"vk_ndfname", fileName},
            {"vk_ndfwidth", std::to_string(width)},        {"vk_ndfheight", std::to_string(height)}};
        for (const auto& [name, value] : variables) {
            // One variable that cannot be set is traced, and the command still runs with the
            // others.
            if (platform::setEnv(name, value) != 0) {
                traceMessage("*** %s: could not set the environment variable %s\n", ownName, name);
            }
        }
        callSystemCommand(*settings.NDF_SYSTEM_COMMAND, std::nullopt);
    }
}

// ---- The host option "display" --------------------------------------------------------------------

ProError readDisplayOption(ProMdl model, const std::string& ndfType, std::string* value) {
    // Read before an export changes the option; the value is what restoreDisplayOption later
    // needs. Any status other than success or not found is traced, marked and returned.
    ProError status = getConfigProOption("display", value, 32);
    // An option that is not set is the host's default: an answer.
    if (status == PRO_TK_E_NOT_FOUND) {
        // Empties the text so that restoreDisplayOption can tell an unset option from one with a
        // value.
        value->clear();
        return PRO_TK_NO_ERROR;
    }
    return ndfExportFailed(model, ndfType, status);
}

void restoreDisplayOption(const std::string& valueRead) {
    // An option that was not set comes here as an empty text and is put back as "shade"; a value
    // such as "wireframe" is put back as read.
    const char* value = valueRead.empty() ? "shade" : valueRead.c_str();
    if (setConfigProOption("display", value) != PRO_TK_NO_ERROR) {
        forcedTraceBlock visible;
        traceMessage("*** could not set the option display back to <%s>\n", value);
        // An option that stays changed counts as a failure of the running export, though this
        // function returns nothing: the caller of ndf learns of it through exportFailed.
        markNdfExportFailed();
    }
}
