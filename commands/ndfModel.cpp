// Model exports: ProductView, shrinkwrap, PDF, the 2D export, the output-file write,
// VRML and the 3D interfaces.
#include "ndf.h"

#include <cerrno>
#include <span>

#include "ProDrawing.h"
#include "ProExport.h"
#include "ProFiles.h"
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

// A type name with its host value and file extension.
struct ndfTypeRow {
    // The key that findNdfType compares. It has to be unique within its table, since the first
    // match is returned.
    const char* ndfType;
    // The host's constant, passed unchanged to the export call or to the option that selects the
    // format.
    int value;
    // Written without the dot, which getNdfOutputName adds. Null in the tables whose exports ask
    // for a name without an extension.
    const char* extension;
};

// The row of a type name (without regard to case); null when the table has none.
const ndfTypeRow* findNdfType(std::span<const ndfTypeRow> rows, const std::string& ndfType) {
    // The pointer returned leads into the caller's table. The tables in this file last for the
    // whole run, so callers may keep it, but they must test it for null before reading a field.
    for (const ndfTypeRow& row : rows) {
        if (sameNdfType(ndfType, row.ndfType)) {
            return &row;
        }
    }
    return nullptr;
}

// Holds the eight names of twoDTypes and PRO_DXF_FILE, which arrives through callDxfExport. The
// extension goes into the name that Pro2dExport is given.
const ndfTypeRow twoDRows[] = {{"PRO_IGES_FILE", PRO_IGES_FILE, "igs"},
                               {"PRO_DXF_FILE", PRO_DXF_FILE, "dxf"},
                               {"PRO_STEP_FILE", PRO_STEP_FILE, "stp"},
                               {"PRO_SET_FILE", PRO_SET_FILE, "set"},
                               {"PRO_CGM_FILE", PRO_CGM_FILE, "cgm"},
                               {"PRO_DWG_FILE", PRO_DWG_FILE, "dwg"},
                               {"PRO_MEDUSA_FILE", PRO_MEDUSA_FILE, "med"},
                               {"PRO_STHENO_FILE", PRO_STHENO_FILE, "sth"},
                               // The host writes a snap TIFF as a DWG file.
                               {"PRO_SNAP_TIFF_FILE", PRO_SNAP_TIFF_FILE, "dwg"}};

// Some types share an extension: both SLA types give "stl" and both Optegra types "gbf". Two such
// exports of one model into the same folder therefore use the same file name. PRO_STEP_FILE and
// PRO_SET_FILE also stand in twoDRows; selectNdfExportFunction decides by model kind which row is
// used.
const ndfTypeRow outputFileRows[] = {{"PRO_RELATION_FILE", PRO_RELATION_FILE, "rel"},
                                     {"PRO_MODEL_INFO", PRO_MODEL_INFO, "inf"},
                                     {"PRO_PROGRAM_FILE", PRO_PROGRAM_FILE, "prg"},
                                     {"PRO_DXF_FILE", PRO_DXF_FILE, "dxf"},
                                     {"PRO_RENDER_FILE", PRO_RENDER_FILE, "slp"},
                                     {"PRO_SLA_ASCII_FILE", PRO_SLA_ASCII_FILE, "stl"},
                                     {"PRO_SLA_BINARY_FILE", PRO_SLA_BINARY_FILE, "stl"},
                                     {"PRO_CATIAFACETS_FILE", PRO_CATIAFACETS_FILE, "cat"},
                                     {"PRO_BOM_FILE", PRO_BOM_FILE, "bom"},
                                     {"PRO_DWG_SETUP_FILE", PRO_DWG_SETUP_FILE, "dwg"},
                                     {"PRO_MATERIAL_FILE", PRO_MATERIAL_FILE, "mat"},
                                     {"PRO_IGES_3D_FILE", PRO_IGES_3D_FILE, "igs"},
                                     {"PRO_STEP_FILE", PRO_STEP_FILE, "stp"},
                                     {"PRO_VDA_FILE", PRO_VDA_FILE, "vda"},
                                     {"PRO_SET_FILE", PRO_SET_FILE, "set"},
                                     {"PRO_INVENTOR_FILE", PRO_INVENTOR_FILE, "iv"},
                                     {"PRO_FIAT_FILE", PRO_FIAT_FILE, "fia"},
                                     {"PRO_CONNECTOR_PARAMS_FILE", PRO_CONNECTOR_PARAMS_FILE, "con"},
                                     {"PRO_CATIA_FILE", PRO_CATIA_FILE, "ct"},
                                     {"PRO_CABLE_PARAMS_FILE", PRO_CABLE_PARAMS_FILE, "cbl"},
                                     {"PRO_OPTEGRA_VIS_FILE", PRO_OPTEGRA_VIS_FILE, "gbf"},
                                     {"PRO_OPTEGRA_VIS_BINARY_FILE", PRO_OPTEGRA_VIS_BINARY_FILE, "gbf"},
                                     {"PRO_ACIS_FILE", PRO_ACIS_FILE, "acs"},
                                     {"PRO_CATIA_DIRECT_FILE", PRO_CATIA_DIRECT_FILE, "model"}};

// Has a row for each name in the dispatcher's interfaceTypes. The extension is null because
// callProIntf3DFileWrite hands the host a name without one.
const ndfTypeRow interfaceRows[] = {{"PRO_INTF_EXPORT_STEP", PRO_INTF_EXPORT_STEP, nullptr},
                                    {"PRO_INTF_EXPORT_SET", PRO_INTF_EXPORT_SET, nullptr},
                                    {"PRO_INTF_EXPORT_VDA", PRO_INTF_EXPORT_VDA, nullptr},
                                    {"PRO_INTF_EXPORT_IGES", PRO_INTF_EXPORT_IGES, nullptr},
                                    {"PRO_INTF_EXPORT_CATIA", PRO_INTF_EXPORT_CATIA, nullptr},
                                    {"PRO_INTF_EXPORT_CATIA_MODEL", PRO_INTF_EXPORT_CATIA_MODEL, nullptr},
                                    {"PRO_INTF_EXPORT_SAT", PRO_INTF_EXPORT_SAT, nullptr},
                                    {"PRO_INTF_EXPORT_NEUTRAL", PRO_INTF_EXPORT_NEUTRAL, nullptr},
                                    {"PRO_INTF_EXPORT_CADDS", PRO_INTF_EXPORT_CADDS, nullptr},
                                    {"PRO_INTF_EXPORT_PARASOLID", PRO_INTF_EXPORT_PARASOLID, nullptr},
                                    {"PRO_INTF_EXPORT_UG", PRO_INTF_EXPORT_UG, nullptr},
                                    {"PRO_INTF_EXPORT_RESERVED", PRO_INTF_EXPORT_RESERVED, nullptr},
                                    {"PRO_INTF_EXPORT_CATIA_PART", PRO_INTF_EXPORT_CATIA_PART, nullptr},
                                    {"PRO_INTF_EXPORT_CATIA_PRODUCT", PRO_INTF_EXPORT_CATIA_PRODUCT, nullptr},
                                    {"PRO_INTF_EXPORT_CATIA_CGR", PRO_INTF_EXPORT_CATIA_CGR, nullptr},
                                    {"PRO_INTF_EXPORT_JT", PRO_INTF_EXPORT_JT, nullptr}};

// Only the value is used: it selects the faceted format in the shrinkwrap options, while the
// output name is built without an extension.
const ndfTypeRow shrinkwrapRows[] = {{"PRO_SWFACETED_STL", PRO_SWFACETED_STL, nullptr},
                                     {"PRO_SWFACETED_VRML", PRO_SWFACETED_VRML, nullptr}};

// ProductView formats and the trace lines that name the files each one makes.
struct productViewRow {
    const char* ndfType;
    // Set in the host's export options; the file name itself does not show the format.
    int format;
    const char* lines[4];  // the heading, then the lines indented once (null: none)
};
// The first two rows fill all four entries. The other two end in null, which stops the trace loop
// after a single indented line. A new row must keep its lines together, as those after a null are
// not printed.
const productViewRow productViewRows[] = {
    {"PRO_PV_FORMAT_PVS",
     PRO_PV_FORMAT_PVS,
     {"PRO_PV_FORMAT_PVS:\n", "Part     : create .pvs file, .ol file\n",
      "Assembly : create .pvs file, separate .ol file for each part contained in the assembly\n",
      "Drawing  : create .pvs file, .plt file\n"}},
    {"PRO_PV_FORMAT_ED",
     PRO_PV_FORMAT_ED,
     {"PRO_PV_FORMAT_ED:\n", "Part     : create .ed file, .ol file\n",
      "Assembly : create .ed file, separate .ol file for each part contained in the assembly\n",
      "Drawing  : create .ed file, .plt file\n"}},
    {"PRO_PV_FORMAT_EDZ", PRO_PV_FORMAT_EDZ, {"PRO_PV_FORMAT_EDZ:\n", "create .edz file\n", nullptr, nullptr}},
    {"PRO_PV_FORMAT_PVZ", PRO_PV_FORMAT_PVZ, {"PRO_PV_FORMAT_PVZ:\n", "create .pvz file\n", nullptr, nullptr}}};

// An unknown name gives 0 and no message. The callers do not test for it, so a name added to the
// dispatcher's interface or shrinkwrap table needs its row here as well.
int valueOf(std::span<const ndfTypeRow> rows, const std::string& ndfType) {
    const ndfTypeRow* row = findNdfType(rows, ndfType);
    return row == nullptr ? 0 : row->value;
}

// Formats count with drawings here, which is wider than the tests for PRO_DRAWING alone elsewhere
// in this file.
bool isDrawingOrFormat(int type) {
    return type == PRO_DRAWING || type == PRO_DWGFORM;
}

// The representations tried for a 3D interface, in order.
struct representationRow {
    // Written to the trace before the host is asked, so the last such line shows the
    // representation that was accepted or tried last.
    const char* line;
    // Each row below sets exactly one of the four, so the host is asked about single
    // representations and not about mixtures.
    ProBoolean wireframe, surfaces, solid, quilts;
};
// The order is the preference, because the search stops at the first row the host supports. A
// format that supports both wireframe and solid is therefore written as wireframe, and moving a
// row changes the files produced.
const representationRow representationRows[] = {
    {"check representation for geometry as wireframe\n", PRO_B_TRUE, PRO_B_FALSE, PRO_B_FALSE, PRO_B_FALSE},
    {"check representation for geometry as surfaces\n", PRO_B_FALSE, PRO_B_TRUE, PRO_B_FALSE, PRO_B_FALSE},
    {"check representation for geometry as solid\n", PRO_B_FALSE, PRO_B_FALSE, PRO_B_TRUE, PRO_B_FALSE},
    {"check representation for geometry as quilts\n", PRO_B_FALSE, PRO_B_FALSE, PRO_B_FALSE, PRO_B_TRUE}};

// Moves the PDF back from the temporary folder, replacing a file of that name, also
// when the two folders lie on different file systems. 0 or -1.
int movePdfBack(const std::string& source, const std::string& target) {
    // A rename is tried first, as it needs no second copy of the file.
    if (platform::renameFile(source, target) == 0) {
        return 0;
    }
    // errno has to be read directly after the rename, before another call can change it. Only
    // EXDEV, the error for two different file systems, leads to the copy; after any other error
    // the file stays in the temporary folder.
    if (errno != EXDEV || copyFileFromTo(source, target) != 0) {
        return -1;
    }
    // If only the removal fails the result is -1 although the target has been copied, and the
    // source is left behind.
    return platform::removeFile(source) == 0 ? 0 : -1;
}

}  // namespace

// ---- ProductView --------------------------------------------------------------------------------

int ProductViewExport(ProMdl model, const std::string& ndfType) {
    const char* ownName = "ProductViewExport";
    ndfOption<ProProductviewExportOptions> options(ownName, "ProProductviewexportoptsFree",
                                                   ProProductviewexportoptsFree);
    ProError status = options.allocated("ProProductviewexportoptsAlloc", ProProductviewexportoptsAlloc(options.out()));
    if (status != PRO_TK_NO_ERROR) {
        return ndfExportFailed(model, ndfType, status);
    }

    int format = 0;
    for (const productViewRow& row : productViewRows) {
        if (sameNdfType(ndfType, row.ndfType)) {
            format = row.format;
            traceMessage("%s", row.lines[0]);
            traceIndent();
            for (int i = 1; i < 4 && row.lines[i] != nullptr; ++i) {
                traceMessage("%s", row.lines[i]);
            }
            traceOutdent();
        }
    }

    status = displayModel(model, -1);
    if (status != PRO_TK_NO_ERROR) {
        traceMessage("*** to call ProProductviewFormattedExport() the model must be open in a window ...\n");
        return ndfExportFailed(model, ndfType, status);
    }
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "ProProductviewexportoptsFormatSet",
                                          ProProductviewexportoptsFormatSet(options.get(), format))) {
        return failed;
    }

    std::optional<std::string> name = getNdfOutputName(model, nullptr, ndfType);
    if (!name) {
        return -1;
    }
    ProPath wideName;
    if (int failed = ndfWideName(wideName, *name, ownName, model, ndfType)) {
        return failed;
    }
    traceMessage("call ProProductviewFormattedExport() ...\n");
    status = ProProductviewFormattedExport(model, nullptr, wideName, options.get());
    printProError(ownName, "ProProductviewFormattedExport", status);
    traceMessage("... end ProProductviewFormattedExport()\n");
    if (status == PRO_TK_NOT_DISPLAYED) {
        traceMessage("*** Model not displayed in any window\n");
    } else if (status == PRO_TK_E_NOT_FOUND) {
        traceMessage("*** pro2prod_view.dll not found\n");
    } else if (status == PRO_TK_BAD_CONTEXT) {
        traceMessage("*** pro2prod_view.dll could not be loaded\n");
    }
    (void)ndfExportFailed(model, ndfType, status);
    options.release();
    return status;
}

// ---- Shrinkwrap ---------------------------------------------------------------------------------------

int callProSolidShrinkwrapCreate(ProMdl model, const std::string& ndfType) {
    const char* ownName = "ProSolidShrinkwrapCreate";
    ProMdlType type = 0;
    if (ProError failed = ndfModelType(model, ndfType, &type)) {
        return failed;
    }
    if (type == PRO_DRAWING || type == PRO_DIAGRAM) {
        traceMessage("-> output-file of type <%s> works only for parts and assemblies\n", ndfType.c_str());
        return -1;
    }
    int format = valueOf(shrinkwrapRows, ndfType);
    std::optional<std::string> name = getNdfOutputName(model, nullptr, ndfType);
    if (!name) {
        return -1;
    }
    ProPath wideName;
    if (int failed = ndfWideName(wideName, *name, ownName, model, ndfType)) {
        return failed;
    }

    ndfOption<ProShrinkwrapOptions> options(ownName, "ProShrinkwrapoptionsFree", ProShrinkwrapoptionsFree);
    ProError status = ndfExportFailed(
        model, ndfType, options.allocated("ProShrinkwrapoptionsAlloc", ProShrinkwrapoptionsAlloc(1, options.out())));
    if (status != PRO_TK_NO_ERROR) {
        return status;
    }
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "ProShrinkwrapoptionsQualitySet",
                                          ProShrinkwrapoptionsQualitySet(options.get(), 10))) {
        return failed;
    }
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "ProShrinkwrapoptionsAutoholefillingSet",
                                          ProShrinkwrapoptionsAutoholefillingSet(options.get(), PRO_B_TRUE))) {
        return failed;
    }
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "ProShrinkwrapoptionsFacetedformatSet",
                                          ProShrinkwrapoptionsFacetedformatSet(options.get(), format))) {
        return failed;
    }

    traceMessage("call ProSolidShrinkwrapCreate() ...\n");
    status = ProSolidShrinkwrapCreate(model, nullptr, wideName, options.get());
    printProError(ownName, "ProSolidShrinkwrapCreate", status);
    traceMessage("... end ProSolidShrinkwrapCreate()\n");
    (void)ndfExportFailed(model, ndfType, status);
    options.release();
    return status;
}

// ---- PDF --------------------------------------------------------------------------------------------------

int callProPDFExport(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange) {
    const char* ownName = "callProPDFExport";
    ProMdlType type = 0;
    if (ProError failed = ndfModelType(model, ndfType, &type)) {
        return failed;
    }
    bool solid = type == PRO_ASSEMBLY || type == PRO_PART;
    int mode = PRO_PDF_2D_DRAWING;
    if (sameNdfType(ndfType, "PRO_PDF_2D_DRAWING")) {
        if (solid) {
            traceMessage("-> output-file of type <%s> works only for drawings\n", ndfType.c_str());
            return -1;
        }
    } else if (sameNdfType(ndfType, "PRO_PDF_EXPORT")) {
        mode = isDrawingOrFormat(type) ? PRO_PDF_2D_DRAWING : PRO_PDF_3D_AS_U3D_PDF;
    } else {
        if (isDrawingOrFormat(type)) {
            traceMessage("-> output-file of type <%s> works only for parts and assemblies\n", ndfType.c_str());
            return -1;
        }
        mode = sameNdfType(ndfType, "PRO_PDF_3D_AS_NAMED_VIEWS") ? PRO_PDF_3D_AS_NAMED_VIEWS
               : sameNdfType(ndfType, "PRO_PDF_3D_AS_U3D_PDF")   ? PRO_PDF_3D_AS_U3D_PDF
                                                                 : PRO_PDF_3D_AS_U3D;
    }

    std::optional<std::string> name = getNdfOutputName(model, mode == PRO_PDF_3D_AS_U3D ? "u3d" : "pdf", ndfType);
    if (!name) {
        return -1;
    }
    ProPath wideName;
    if (int failed = ndfWideName(wideName, *name, ownName, model, ndfType)) {
        return failed;
    }
    // Any text but "all" and "current" is a range the host reads itself ("3", "1-3,5");
    // only one its field cannot hold is refused.
    int sheets = PRO_PDF_ALL_SHEETS;
    ProPath wideRange;
    if (sheetRange) {
        traceMessage("sheetRange: <%s>\n", sheetRange->c_str());
        sheetChoice choice = readSheetRange(sheetRange).choice;
        sheets = choice == sheetChoice::all       ? PRO_PDF_ALL_SHEETS
                 : choice == sheetChoice::current ? PRO_PDF_CURRENT_SHEET
                                                  : PRO_PDF_SHEET_RANGE;
        if (sheets == PRO_PDF_SHEET_RANGE) {
            if (int failed =
                    ndfWideText(wideRange, PRO_PATH_SIZE, *sheetRange, ownName, "sheet range", model, ndfType)) {
                return failed;
            }
        }
    }

    // A drawing exported with a profile takes its options from the profile; for every
    // other export an option the host refused would write another file than the one asked.
    bool withProfile = type == PRO_DRAWING && settings.NDF_PDF_PROFILE;
    auto option = [&](const char* label, ProError result) -> ProError {
        if (withProfile) {
            printProError(ownName, label, result);
            return PRO_TK_NO_ERROR;
        }
        return ndfRequiredCall(model, ndfType, ownName, label, result);
    };
    ndfOption<ProPDFOptions> options(ownName, "ProPDFoptionsFree", ProPDFoptionsFree);
    ProError status = options.allocated("ProPDFoptionsAlloc", ProPDFoptionsAlloc(options.out()));
    if (!withProfile && status != PRO_TK_NO_ERROR) {
        return ndfExportFailed(model, ndfType, status);
    }
    if (ProError failed = option("ProPDFoptionsIntpropertySet -> PRO_PDFOPT_EXPORT_MODE",
                                 ProPDFoptionsIntpropertySet(options.get(), PRO_PDFOPT_EXPORT_MODE, mode))) {
        return failed;
    }
    if (ProError failed = option("ProPDFoptionsBoolpropertySet -> PRO_PDFOPT_LAUNCH_VIEWER",
                                 ProPDFoptionsBoolpropertySet(options.get(), PRO_PDFOPT_LAUNCH_VIEWER, PRO_B_FALSE))) {
        return failed;
    }
    if (ProError failed = option("ProPDFoptionsIntpropertySet",
                                 ProPDFoptionsIntpropertySet(options.get(), PRO_PDFOPT_SHEETS, sheets))) {
        return failed;
    }
    if (sheets == PRO_PDF_SHEET_RANGE) {
        if (ProError failed =
                option("ProPDFoptionsStringpropertySet",
                       ProPDFoptionsStringpropertySet(options.get(), PRO_PDFOPT_SHEET_RANGE, wideRange))) {
            return failed;
        }
    }

    status = displayModel(model, -1);
    if (status != PRO_TK_NO_ERROR) {
        traceMessage("*** to call ProPDFExport() the model must be open in a window ...\n");
        return ndfExportFailed(model, ndfType, status);
    }
    // A profile the host cannot be handed stops the export before anything is written
    // or run.
    ProPath wideProfile;
    if (withProfile) {
        if (int failed = ndfWideText(wideProfile, PRO_PATH_SIZE, *settings.NDF_PDF_PROFILE, ownName, "profile", model,
                                     ndfType)) {
            return failed;
        }
    }

    // A folder whose name the host cannot write to: export into TEMP and move the file back.
    std::optional<std::string> workingDirectory = getWorkingDirectory();
    std::optional<std::string> temp;
    bool moveBack = false;
    if (workingDirectory && checkPrintableString(*workingDirectory) != 0) {
        traceMessage("output directory <%s> has bad characters ...\n", workingDirectory->c_str());
        temp = platform::getEnv("TEMP");
        if (temp) {
            traceMessage("try to use directory <%s>\n", temp->c_str());
            if (setWorkingDirectory(temp) == PRO_TK_NO_ERROR) {
                moveBack = true;
            } else {
                traceMessage("could not change to directory \"temp\": <%s> -> try to use directory <%s>\n",
                             temp->c_str(), workingDirectory->c_str());
            }
        } else {
            traceMessage("*** could not get environment variable \"temp\" -> try to use directory <%s>\n",
                         workingDirectory->c_str());
        }
    }

    if (withProfile) {
        traceMessage("call ProPDFWithProfileExport() ...\n");
        status = ProPDFWithProfileExport(model, wideName, wideProfile);
        printProError(ownName, "ProPDFWithProfileExport", status);
        traceMessage("... end ProPDFWithProfileExport()\n");
    } else {
        traceMessage("call ProPDFExport() ...\n");
        status = ProPDFExport(model, wideName, options.get());
        printProError(ownName, "ProPDFExport", status);
        traceMessage("... end ProPDFExport()\n");
    }
    (void)ndfExportFailed(model, ndfType, status);
    options.release();

    int moved = 0;
    if (moveBack) {
        std::string source = *temp + "\\" + *name;
        std::string target = *workingDirectory + "\\" + *name;
        traceMessage("try to move <%s> to <%s>\n", source.c_str(), target.c_str());
        moved = movePdfBack(source, target);
        if (moved != 0 && status == PRO_TK_NO_ERROR) {
            // The file is where the user does not look for it.
            forcedTraceBlock visible;
            traceMessage("*** could not move <%s> to <%s>\n", source.c_str(), target.c_str());
            markNdfExportFailed();
        }
        (void)setWorkingDirectory(workingDirectory);
    }
    callNdfSystemCommand(model, *name);
    if (status != PRO_TK_NO_ERROR) {
        return status;
    }
    return moved;
}

// ---- 2D export --------------------------------------------------------------------------------------------

int printPro2dExport(ProMdl model, const std::string& ndfType, const std::optional<std::string>& sheetRange) {
    const char* ownName = "printPro2dExport";
    const ndfTypeRow* row = findNdfType(twoDRows, ndfType);
    (void)traceDrawingSheetCount(model, ownName);

    ndfOption<Pro2dExportdata> data(ownName, "Pro2dExportdataFree", Pro2dExportdataFree);
    ProError status = data.allocated("Pro2dExportdataAlloc", Pro2dExportdataAlloc(data.out()));
    if (status != PRO_TK_NO_ERROR) {
        return ndfExportFailed(model, ndfType, status);
    }
    sheetRangeValue range;
    if (sheetRange) {
        range = traceSheetRange(*sheetRange);
        if (range.choice == sheetChoice::bad) {
            return -1;
        }
    }
    int option = range.choice == sheetChoice::current ? PRO2DEXPORT_CURRENT_SHEET
                 : range.choice == sheetChoice::range ? PRO2DEXPORT_SELECTED_SHEETS
                                                      : PRO2DEXPORT_ALL_SHEETS;
    // Without the sheet option the host would write other sheets than the ones asked for.
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "Pro2dExportdataSheetoptionSet",
                                          Pro2dExportdataSheetoptionSet(data.get(), option))) {
        return failed;
    }
    if (option == PRO2DEXPORT_SELECTED_SHEETS) {
        int pair[2] = {range.first, range.last};
        if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "Pro2dExportdataSheetsSet",
                                              Pro2dExportdataSheetsSet(data.get(), pair))) {
            return failed;
        }
    }

    std::optional<std::string> name = getNdfOutputName(model, row == nullptr ? "" : row->extension, ndfType);
    if (!name) {
        return -1;
    }
    ProPath wideName;
    if (int failed = ndfWideName(wideName, *name, ownName, model, ndfType)) {
        return failed;
    }
    traceMessage("call Pro2dExport() ...\n");
    status = Pro2dExport(row == nullptr ? 0 : row->value, wideName, model, data.get());
    printProError(ownName, "Pro2dExport", status);
    traceMessage("... end Pro2dExport()\n");
    (void)ndfExportFailed(model, ndfType, status);
    callNdfSystemCommand(model, *name);
    data.release();
    return status;
}

// ---- Output-file write ------------------------------------------------------------------------------------

int printProOutputFileWrite(ProMdl model, const std::string& ndfType) {
    const char* ownName = "printProOutputFileWrite";
    ProMdlType type = 0;
    if (ProError failed = ndfModelType(model, ndfType, &type)) {
        return failed;
    }
    bool drawingOnly = sameNdfType(ndfType, "PRO_IGES_FILE") || sameNdfType(ndfType, "PRO_DXF_FILE") ||
                       sameNdfType(ndfType, "PRO_DWG_FILE") || sameNdfType(ndfType, "PRO_CGM_FILE");
    if (drawingOnly && type != PRO_DRAWING) {
        traceMessage("-> output-file of type <%s> works only for drawings\n", ndfType.c_str());
        return -1;
    }
    if (sameNdfType(ndfType, "PRO_MODEL_INFO") && (type == PRO_DRAWING || type == PRO_DIAGRAM)) {
        traceMessage("-> output-file of type <%s> works only for models\n", ndfType.c_str());
        return -1;
    }
    // A type without a row passes 0 and a name ending in a bare "."; the host refuses it.
    const ndfTypeRow* row = findNdfType(outputFileRows, ndfType);
    int value = row == nullptr ? 0 : row->value;
    const double quality[2] = {0.5, 0.05};
    bool withQuality = value == PRO_RENDER_FILE || value == PRO_SLA_ASCII_FILE || value == PRO_SLA_BINARY_FILE;

    std::optional<std::string> name = getNdfOutputName(model, row == nullptr ? "" : row->extension, ndfType);
    if (!name) {
        return -1;
    }
    // The host adds ".dxf" itself.
    std::string hostName = value == PRO_DXF_FILE ? name->substr(0, name->size() - 4) : *name;
    ProPath wideName;
    if (int failed = ndfWideName(wideName, hostName, ownName, model, ndfType)) {
        return failed;
    }
    traceMessage("call ProOutputFileWrite() ...\n");
    ProError status =
        ProOutputFileWrite(model, wideName, value, nullptr, nullptr, withQuality ? quality : nullptr, nullptr);
    printProError(ownName, "ProOutputFileWrite", status);
    traceMessage("... end ProOutputFileWrite()\n");
    (void)ndfExportFailed(model, ndfType, status);
    callNdfSystemCommand(model, *name);
    return status;
}

// ---- VRML ---------------------------------------------------------------------------------------------------

int callProExportVRML(ProMdl model) {
    const char* ownName = "callProExportVRML";
    // The one type name of this export.
    const std::string ndfType = "PRO_VRML_FILE";
    ProPath folder = {};
    ProError status = ProDirectoryCurrentGet(folder);
    printProError(ownName, "ProDirectoryCurrentGet", status);
    // Without the output folder the host would be told to write nowhere it was asked to.
    if (status != PRO_TK_NO_ERROR) {
        return ndfExportFailed(model, ndfType, status);
    }
    traceMessage("call ProExportVRML() ...\n");
    status = ProExportVRML(nullptr, model, nullptr, folder);
    printProError(ownName, "ProExportVRML", status);
    traceMessage("... end ProExportVRML()\n");
    return ndfExportFailed(model, ndfType, status);
}

// ---- 3D interfaces --------------------------------------------------------------------------------------------

int callProIntf3DFileWrite(ProMdl model, const std::string& ndfType) {
    const char* ownName = "callProIntf3DFileWrite";
    ProMdlType type = 0;
    ProError status = ProMdlTypeGet(model, &type);
    printProError(ownName, "ProMdlTypeGet", status);
    if (status != PRO_TK_NO_ERROR) {
        return ndfExportFailed(model, ndfType, status);
    }
    if (type != PRO_ASSEMBLY && type != PRO_PART) {
        traceMessage("-> output-file of type <%s> works only for part and assemblies\n", ndfType.c_str());
        return -1;
    }
    int value = valueOf(interfaceRows, ndfType);
    std::optional<std::string> name = getNdfOutputName(model, nullptr, ndfType);
    if (!name) {
        return -1;
    }
    ProPath wideName;
    if (int failed = ndfWideName(wideName, *name, ownName, model, ndfType)) {
        return failed;
    }

    // Each question the host could not answer stops the export: going on to the next
    // configuration or representation would write another file than the host's first
    // choice, which a run without the failure writes.
    int configuration = PRO_OUTPUT_ASSEMBLY_FLAT_FILE;
    for (int candidate = PRO_OUTPUT_ASSEMBLY_FLAT_FILE; candidate <= PRO_OUTPUT_ASSEMBLY_PARTS; ++candidate) {
        ProBoolean supported = PRO_B_FALSE;
        if (ProError failed =
                ndfRequiredCall(model, ndfType, ownName, "ProOutputAssemblyConfigurationIsSupported",
                                ProOutputAssemblyConfigurationIsSupported(value, candidate, &supported))) {
            return failed;
        }
        if (supported == PRO_B_TRUE) {
            configuration = candidate;
            printAssemblyConfiguration(ndfType.c_str(), configuration);
            break;
        }
    }

    ndfOption<ProOutputBrepRepresentation> representation(ownName, "ProOutputBrepRepresentationFree",
                                                          ProOutputBrepRepresentationFree);
    if (ProError failed =
            ndfExportFailed(model, ndfType,
                            representation.allocated("ProOutputBrepRepresentationAlloc",
                                                     ProOutputBrepRepresentationAlloc(representation.out())))) {
        return failed;
    }
    bool found = false;
    for (const representationRow& row : representationRows) {
        traceMessage("%s", row.line);
        if (ProError failed =
                ndfRequiredCall(model, ndfType, ownName, "ProOutputBrepRepresentationFlagsSet",
                                ProOutputBrepRepresentationFlagsSet(representation.get(), row.wireframe, row.surfaces,
                                                                    row.solid, row.quilts))) {
            return failed;
        }
        ProBoolean supported = PRO_B_FALSE;
        if (ProError failed =
                ndfRequiredCall(model, ndfType, ownName, "ProOutputBrepRepresentationIsSupported",
                                ProOutputBrepRepresentationIsSupported(value, representation.get(), &supported))) {
            return failed;
        }
        if (supported == PRO_B_TRUE) {
            found = true;
            break;
        }
    }
    if (!found) {
        traceMessage("*** could not found a correct representation for <%s>\n", ndfType.c_str());
        representation.release();
        return -1;
    }

    ndfOption<ProOutputInclusion> inclusion(ownName, "ProOutputInclusionFree", ProOutputInclusionFree);
    if (ProError failed = ndfExportFailed(
            model, ndfType, inclusion.allocated("ProOutputInclusionAlloc", ProOutputInclusionAlloc(inclusion.out())))) {
        return failed;
    }
    if (ProError failed =
            ndfRequiredCall(model, ndfType, ownName, "ProOutputInclusionFlagsSet",
                            ProOutputInclusionFlagsSet(inclusion.get(), PRO_B_TRUE, PRO_B_TRUE, PRO_B_TRUE))) {
        return failed;
    }
    ndfOption<ProOutputLayerOptions> layers(ownName, "ProOutputLayerOptionsFree", ProOutputLayerOptionsFree);
    if (ProError failed = ndfExportFailed(
            model, ndfType, layers.allocated("ProOutputLayerOptionsAlloc", ProOutputLayerOptionsAlloc(layers.out())))) {
        return failed;
    }
    if (ProError failed = ndfRequiredCall(model, ndfType, ownName, "ProOutputLayerOptionsAutoidSet",
                                          ProOutputLayerOptionsAutoidSet(layers.get(), PRO_B_TRUE))) {
        return failed;
    }

    traceMessage("call ProIntf3DFileWrite() ...\n");
    status = ProIntf3DFileWrite(model, value, wideName, configuration, nullptr, representation.get(), inclusion.get(),
                                layers.get());
    printProError(ownName, "ProIntf3DFileWrite", status);
    traceMessage("... end ProIntf3DFileWrite()\n");
    (void)ndfExportFailed(model, ndfType, status);
    representation.release();
    inclusion.release();
    layers.release();
    return status;
}
