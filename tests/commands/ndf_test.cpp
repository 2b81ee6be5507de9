// The neutral-data-file dispatcher: output names, sheet ranges, the type-name dispatch
// to the host's export functions, the output folder, refusals, failures and the
// command run after each file.
#include <filesystem>
#include <functional>

#include "ProExport.h"
#include "commands/ndfFixture.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "ndf.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "standinExport.h"
#include "trace.h"
#include "util.h"

namespace {

// Adds readers for the host's call log to the fixture. They are static and work on copied records
// or plain strings, so a result stays as it was taken even when later checks cause further host
// calls.
class NdfTest : public NdfFixture {
  protected:
    // Returns a copy of the records from position start to the end of the log. The caller notes
    // the log's size before the export and passes it here, so the log must not be emptied or
    // shortened in between: the iterator arithmetic needs start to be at most the current size. A
    // start equal to the size gives an empty list.
    static std::vector<standin::CallRecord> callsSince(size_t start) {
        const standin::CallLog& log = standin::callLog();
        return std::vector<standin::CallRecord>(log.begin() + static_cast<long>(start), log.end());
    }
    // Filters by exact function name and keeps the order of the calls. The size of the result
    // therefore tells how often the function ran within the given slice, not within the whole
    // session.
    static std::vector<standin::CallRecord> callsOf(const std::vector<standin::CallRecord>& calls,
                                                    const std::string& function) {
        std::vector<standin::CallRecord> found;
        for (const standin::CallRecord& call : calls) {
            if (function == call.function) {
                found.push_back(call);
            }
        }
        return found;
    }
    // "options 3" for each option object among a call's arguments.
    static std::vector<std::string> optionsIn(const std::string& arguments) {
        // For arguments such as "x, options 3, options 12" the result is "options 3" and "options
        // 12", in that order and without the commas. Arguments that hold no option object give an
        // empty list, and a loop over it then checks nothing.
        std::vector<std::string> options;
        // The next search starts one character after the last hit, so the same hit is not found
        // again and the loop ends.
        for (size_t at = arguments.find("options "); at != std::string::npos; at = arguments.find("options ", at + 1)) {
            // An option object that is the last argument has no comma after it. The search then
            // gives npos, and the substring runs to the end of the text instead of using a wrapped
            // length.
            size_t end = arguments.find(',', at);
            options.push_back(arguments.substr(at, end == std::string::npos ? std::string::npos : end - at));
        }
        return options;
    }
    // The name the host is handed: the file's, without extension where the host adds its
    // own, the folder for VRML.
    static std::string passedName(const std::string& function, const std::string& file,
                                  const std::map<std::string, std::string>& keys) {
        // Cuts at the last dot, so "bracket.CATPart" becomes "bracket". A name without a dot would
        // stay whole, because rfind then gives npos and substr takes everything.
        std::string stem = file.substr(0, file.rfind('.'));
        // Only a table row that lists the key "name" can take part in the stem comparison below.
        // The DXF row written by ProOutputFileWrite lists "housing", which equals the stem of
        // "housing.dxf", so that row expects the name without extension while the other
        // ProOutputFileWrite rows expect it with one.
        auto dxf = keys.find("name");
        // This case has to come first, since the result is a folder and does not depend on the
        // file name at all.
        if (function == "ProExportVRML") {
            return "\"c:\\models\\\"";
        }
        // The quotes are part of the expected text. A search for the quoted stem "bracket" does
        // not match a quoted "bracket.stl", so an extension handed over by mistake is noticed, and
        // so is a missing one in the last case.
        if (function == "ProSolidShrinkwrapCreate" || function == "ProIntf3DFileWrite" ||
            function == "ProProductviewFormattedExport" || (dxf != keys.end() && dxf->second == stem)) {
            return "\"" + stem + "\"";
        }
        return "\"" + file + "\"";
    }
};

TEST_F(NdfTest, OutputNames) {
    struct Case {
        const char* name;
        const char* file;  // model file in c:\models
        ModelBuilder builder;
        bool withType;
        const char* extension;
        std::string expected;
    };
    // The type is joined to the stem with an underscore before the dot: BRACKET with type and
    // "stp" gives bracket_prt.stp. The last two rows tell a null extension from an empty one: null
    // adds no dot (gear_asm), while an empty one still adds it (gear.).
    const std::vector<Case> cases = {
        {"plain", "bracket.prt", ModelBuilder("prt", "BRACKET"), false, "stp", "bracket.stp"},
        {"with type", "bracket.prt", ModelBuilder("prt", "BRACKET"), true, "stp", "bracket_prt.stp"},
        {"host case lowered", "bolt.prt", ModelBuilder("prt", "Bolt"), false, "igs", "bolt.igs"},
        {"drawing with type", "housing.drw", ModelBuilder("drw", "HOUSING"), true, "dwg", "housing_drw.dwg"},
        {"stem only", "gear.asm", ModelBuilder("asm", "GEAR"), true, nullptr, "gear_asm"},
        {"empty extension", "gear.asm", ModelBuilder("asm", "GEAR"), false, "", "gear."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each row, with -1 as the off value, so that a row without type does not
        // inherit the setting of the row before it.
        settings.NDF_NAME_WITH_TYPE = c.withType ? 1 : -1;
        ProMdl model = load(c.builder, c.file);
        EXPECT_EQ(getNdfOutputName(model, c.extension, "T").value_or("<none>"), c.expected);
    }
    mark();
    // Without a model there is no name to build from: the result is empty rather than a made-up
    // name, and the type passed as third argument appears in the trace line that says why.
    EXPECT_FALSE(getNdfOutputName(nullptr, "stp", "PRO_STEP_FILE").has_value());
    EXPECT_NE(traceSinceMark().find("*** could not get the model's name -> no ndfFile of type <PRO_STEP_FILE>\n"),
              std::string::npos);
}

TEST_F(NdfTest, SheetRanges) {
    struct Case {
        std::optional<std::string> text;
        sheetChoice choice;
        int first;
        int last;
    };
    // Keywords are matched in any case and blanks around the numbers are ignored. A range needs
    // exactly two numbers, the first at least 1 and the last not below it, so "3,3" is one sheet
    // while "4,2", "0,1" and "1,2,3" are bad. No text at all means no choice was made, which
    // differs from an empty text, which is bad.
    const std::vector<Case> cases = {
        {std::nullopt, sheetChoice::none, 0, 0},
        {"all", sheetChoice::all, 0, 0},
        {"ALL", sheetChoice::all, 0, 0},
        {"Current", sheetChoice::current, 0, 0},
        {"2,4", sheetChoice::range, 2, 4},
        {" 2 , 4 ", sheetChoice::range, 2, 4},
        {"3,3", sheetChoice::range, 3, 3},
        {"2,x", sheetChoice::bad, 0, 0},
        {"3", sheetChoice::bad, 0, 0},
        {"4,2", sheetChoice::bad, 0, 0},
        {"0,1", sheetChoice::bad, 0, 0},
        {"1,2,3", sheetChoice::bad, 0, 0},
        {"", sheetChoice::bad, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        // For every choice but a range, first and last must both be 0. For " 2 , 4 " they are 2
        // and 4. Bad text must not leave a half-read number behind: "2,x" gives 0 and 0, not 2 and
        // 0.
        sheetRangeValue value = readSheetRange(c.text);
        EXPECT_EQ(value.choice, c.choice);
        EXPECT_EQ(value.first, c.first);
        EXPECT_EQ(value.last, c.last);
    }
}

// Every type name of the dispatch (some in another case), with the host function that
// must write the file and what the file must say.
TEST_F(NdfTest, EveryTypeNameReachesItsExport) {
    struct Case {
        const char* ndfType;
        char model;  // as modelOfKind
        const char* function;
        const char* file;
        // Only a selection of what the export file has to contain. Keys that the file holds beyond
        // these are not compared, so a row lists just what tells its type from the others.
        std::map<std::string, std::string> keys;
        // An empty function by default, so rows that need no special setting can leave it out. It
        // is tested before it is called, because calling an empty std::function throws.
        std::function<void()> before = {};
    };
    // Shared by the rows that expect ProPlotfileWrite. The same type names without it are expected
    // at ProPrintExecute, so this setting alone decides between the two host functions.
    auto postscriptAsPlot = [] { settings.NDF_POSTSCRIPT_AS_PLOTFILE = 1; };
    // The type name alone does not fix the host function. PRO_STEP_FILE goes to ProOutputFileWrite
    // for a part but to Pro2dExport for a drawing or a format, both with file_type 22, and
    // PRO_DXF_FILE changes its function with NDF_DXF_AS_OUTPUT_FILE. A new type name therefore
    // needs a row for each model kind and setting that leads to another function.
    const std::vector<Case> cases = {
        {"PRO_SWFACETED_STL",
         'p',
         "ProSolidShrinkwrapCreate",
         "bracket.stl",
         {{"faceted_format", "2"}, {"quality", "10"}, {"auto_hole_filling", "true"}, {"method", "1"}}},
        {"pro_swfaceted_vrml", 'a', "ProSolidShrinkwrapCreate", "gearbox.wrl", {{"faceted_format", "3"}}},
        {"PRO_PDF_EXPORT",
         'd',
         "ProPDFExport",
         "housing.pdf",
         {{"export_mode", "0"}, {"launch_viewer", "false"}, {"sheets", "1"}}},
        {"PRO_PDF_EXPORT", 'p', "ProPDFExport", "bracket.pdf", {{"export_mode", "2"}}},
        {"PRO_PDF_2D_DRAWING", 'd', "ProPDFExport", "housing.pdf", {{"export_mode", "0"}}},
        {"PRO_PDF_2D_DRAWING", 'g', "ProPDFExport", "wiring.pdf", {{"export_mode", "0"}, {"type", "DGM"}}},
        {"PRO_PDF_3D_AS_NAMED_VIEWS", 'a', "ProPDFExport", "gearbox.pdf", {{"export_mode", "1"}}},
        {"PRO_PDF_3D_AS_U3D_PDF", 'p', "ProPDFExport", "bracket.pdf", {{"export_mode", "2"}}},
        {"PRO_PDF_3D_AS_U3D", 'p', "ProPDFExport", "bracket.u3d", {{"export_mode", "3"}}},
        {"pro_step_file", 'p', "ProOutputFileWrite", "bracket.stp", {{"file_type", "22"}, {"model", "BRACKET"}}},
        {"PRO_STEP_FILE", 'd', "Pro2dExport", "housing.stp", {{"file_type", "22"}, {"sheet_option", "2"}}},
        {"PRO_IGES_FILE", 'd', "Pro2dExport", "housing.igs", {{"file_type", "8"}}},
        {"PRO_SNAP_TIFF_FILE", 'd', "Pro2dExport", "housing.dwg", {{"file_type", "41"}}},
        {"PRO_DWG_FILE", 'd', "Pro2dExport", "housing.dwg", {{"file_type", "34"}, {"type", "DRW"}}},
        {"PRO_DXF_FILE", 'd', "Pro2dExport", "housing.dxf", {{"file_type", "9"}}},
        {"PRO_DXF_FILE",
         'd',
         "ProOutputFileWrite",
         "housing.dxf",
         {{"file_type", "9"}, {"name", "housing"}},
         [] { settings.NDF_DXF_AS_OUTPUT_FILE = 1; }},
        {"PRO_DWG_SETUP_FILE", 'd', "ProOutputFileWrite", "housing.dwg", {{"file_type", "15"}}},
        {"PRO_RENDER_FILE", 'p', "ProOutputFileWrite", "bracket.slp", {{"file_type", "10"}, {"quality", "0.5,0.05"}}},
        {"PRO_SLA_BINARY_FILE", 'p', "ProOutputFileWrite", "bracket.stl", {{"quality", "0.5,0.05"}}},
        {"PRO_RELATION_FILE", 'p', "ProOutputFileWrite", "bracket.rel", {{"file_type", "1"}, {"quality", ""}}},
        {"PRO_MODEL_INFO", 'a', "ProOutputFileWrite", "gearbox.inf", {{"file_type", "3"}}},
        {"PRO_CATIA_DIRECT_FILE", 'p', "ProOutputFileWrite", "bracket.model", {{"file_type", "37"}}},
        {"PRO_VRML_FILE", 'p', "ProExportVRML", "bracket.wrl", {{"folder", "c:\\models\\"}}},
        {"PRORASTERTYPE_JPEG",
         'p',
         "ProRasterFileWrite",
         "bracket.jpg",
         {{"width", "10"}, {"height", "10"}, {"dpi", "300"}, {"depth", "2"}, {"raster_type", "3"}}},
        {"PRORASTERTYPE_BMP", 'a', "ProRasterFileWrite", "gearbox.bmp", {{"raster_type", "0"}}},
        {"PRO_INTF_EXPORT_STEP",
         'p',
         "ProIntf3DFileWrite",
         "bracket.stp",
         {{"interface", "1"},
          {"configuration", "0"},
          {"geometry_solid", "1"},
          {"geometry_wireframe", "0"},
          {"include_datums", "true"},
          {"include_blanked", "true"},
          {"include_facets", "true"},
          {"layers_auto_id", "true"}}},
        {"PRO_INTF_EXPORT_SET", 'a', "ProIntf3DFileWrite", "gearbox.set", {{"interface", "2"}}},
        {"PRO_INTF_EXPORT_JT", 'p', "ProIntf3DFileWrite", "bracket.jt", {{"interface", "18"}}},
        {"PRO_PV_FORMAT_PVS", 'p', "ProProductviewFormattedExport", "bracket.pvs", {{"format", "1"}}},
        {"PRO_PV_FORMAT_EDZ", 'd', "ProProductviewFormattedExport", "housing.edz", {{"format", "3"}}},
        {"POSTSCRIPT", 'p', "ProPrintExecute", "bracket.ps", {{"printer_type", "POSTSCRIPT"}}},
        {"POSTSCRIPT", 'p', "ProPlotfileWrite", "bracket.ps", {{"plotter_name", "POSTSCRIPT"}}, postscriptAsPlot},
        {"colorpostsc", 'd', "ProPlotfileWrite", "housing.eps", {{"paper_size", "6"}}, postscriptAsPlot},
        {"COLORPOSTSC", 'p', "ProPrintExecute", "bracket.eps", {{"save_method", "3"}}},
        {"TIFF", 'p', "ProPrintExecute", "bracket.tif", {{"save_to_file", "true"}, {"send_to_printer", "false"}}},
        {"CGM", 'd', "ProPrintExecute", "housing.cgm", {{"sheets", "1"}}},
        {"JPEG", 'a', "ProPrintExecute", "gearbox.jpg", {{"use_ttf", "true"}}},
        {"hp_plotter", 'p', "ProPrintExecute", "bracket.plt", {{"printer_type", "HP_PLOTTER"}}},
        {"HPGL2", 'p', "ProPrintExecute", "bracket.plt", {{"slew", "1"}}},
        // The remaining names, each with the host value it must carry.
        {"PRO_PROGRAM_FILE", 'p', "ProOutputFileWrite", "bracket.prg", {{"file_type", "4"}}},
        {"PRO_SLA_ASCII_FILE", 'p', "ProOutputFileWrite", "bracket.stl", {{"file_type", "11"}}},
        {"PRO_CATIAFACETS_FILE", 'p', "ProOutputFileWrite", "bracket.cat", {{"file_type", "13"}}},
        {"PRO_BOM_FILE", 'a', "ProOutputFileWrite", "gearbox.bom", {{"file_type", "14"}}},
        {"PRO_MATERIAL_FILE", 'p', "ProOutputFileWrite", "bracket.mat", {{"file_type", "20"}}},
        {"PRO_IGES_3D_FILE", 'p', "ProOutputFileWrite", "bracket.igs", {{"file_type", "21"}}},
        {"PRO_VDA_FILE", 'p', "ProOutputFileWrite", "bracket.vda", {{"file_type", "23"}}},
        {"PRO_SET_FILE", 'p', "ProOutputFileWrite", "bracket.set", {{"file_type", "24"}}},
        {"PRO_INVENTOR_FILE", 'p', "ProOutputFileWrite", "bracket.iv", {{"file_type", "26"}}},
        {"PRO_FIAT_FILE", 'p', "ProOutputFileWrite", "bracket.fia", {{"file_type", "27"}}},
        {"PRO_CONNECTOR_PARAMS_FILE", 'a', "ProOutputFileWrite", "gearbox.con", {{"file_type", "28"}}},
        {"PRO_CATIA_FILE", 'p', "ProOutputFileWrite", "bracket.ct", {{"file_type", "29"}}},
        {"PRO_CABLE_PARAMS_FILE", 'a', "ProOutputFileWrite", "gearbox.cbl", {{"file_type", "30"}}},
        {"PRO_OPTEGRA_VIS_FILE", 'p', "ProOutputFileWrite", "bracket.gbf", {{"file_type", "32"}}},
        {"PRO_OPTEGRA_VIS_BINARY_FILE", 'p', "ProOutputFileWrite", "bracket.gbf", {{"file_type", "35"}}},
        {"PRO_ACIS_FILE", 'p', "ProOutputFileWrite", "bracket.acs", {{"file_type", "36"}}},
        {"PRO_MEDUSA_FILE", 'd', "Pro2dExport", "housing.med", {{"file_type", "38"}}},
        {"PRO_STHENO_FILE", 'd', "Pro2dExport", "housing.sth", {{"file_type", "40"}}},
        {"PRO_CGM_FILE", 'd', "Pro2dExport", "housing.cgm", {{"file_type", "25"}}},
        {"PRO_SET_FILE", 'd', "Pro2dExport", "housing.set", {{"file_type", "24"}}},
        {"PRO_STEP_FILE", 'f', "Pro2dExport", "a3.stp", {{"file_type", "22"}}},
        {"PRORASTERTYPE_TIFF", 'p', "ProRasterFileWrite", "bracket.tif", {{"raster_type", "1"}}},
        {"PRORASTERTYPE_EPS", 'p', "ProRasterFileWrite", "bracket.eps", {{"raster_type", "2"}}},
        {"PRO_INTF_EXPORT_VDA", 'p', "ProIntf3DFileWrite", "bracket.vda", {{"interface", "3"}}},
        {"PRO_INTF_EXPORT_IGES", 'p', "ProIntf3DFileWrite", "bracket.igs", {{"interface", "4"}}},
        {"PRO_INTF_EXPORT_CATIA", 'p', "ProIntf3DFileWrite", "bracket.cat", {{"interface", "5"}}},
        {"PRO_INTF_EXPORT_CATIA_MODEL", 'p', "ProIntf3DFileWrite", "bracket.model", {{"interface", "6"}}},
        {"PRO_INTF_EXPORT_SAT", 'p', "ProIntf3DFileWrite", "bracket.sat", {{"interface", "7"}}},
        {"PRO_INTF_EXPORT_NEUTRAL", 'p', "ProIntf3DFileWrite", "bracket.neu", {{"interface", "8"}}},
        {"PRO_INTF_EXPORT_CADDS", 'p', "ProIntf3DFileWrite", "bracket.cadds", {{"interface", "9"}}},
        {"PRO_INTF_EXPORT_PARASOLID", 'p', "ProIntf3DFileWrite", "bracket.x_t", {{"interface", "12"}}},
        {"PRO_INTF_EXPORT_UG", 'p', "ProIntf3DFileWrite", "bracket.ug", {{"interface", "13"}}},
        {"PRO_INTF_EXPORT_CATIA_PART", 'p', "ProIntf3DFileWrite", "bracket.CATPart", {{"interface", "15"}}},
        {"PRO_INTF_EXPORT_CATIA_PRODUCT", 'p', "ProIntf3DFileWrite", "bracket.CATProduct", {{"interface", "16"}}},
        {"PRO_INTF_EXPORT_CATIA_CGR", 'p', "ProIntf3DFileWrite", "bracket.cgr", {{"interface", "17"}}},
        {"PRO_PV_FORMAT_ED", 'p', "ProProductviewFormattedExport", "bracket.ed", {{"format", "2"}}},
        {"PRO_PV_FORMAT_PVZ", 'p', "ProProductviewFormattedExport", "bracket.pvz", {{"format", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ndfType) + " of " + c.model);
        // Both switches go back to off before the row's own hook runs. In the opposite order the
        // reset would undo what the hook has just set, and without the reset a switch would stay
        // on for the rows that follow.
        settings.NDF_DXF_AS_OUTPUT_FILE = -1;
        settings.NDF_POSTSCRIPT_AS_PLOTFILE = -1;
        freshSession();
        if (c.before) {
            c.before();
        }
        ProMdl model = modelOfKind(c.model);
        // Taken after the model is built, so the host calls made for building it are not counted
        // as part of the export.
        size_t logStart = standin::callLog().size();

        EXPECT_EQ(ndf(model, c.ndfType, std::nullopt, std::nullopt, 0), 0);

        // The one export call, with the name the host is handed, and every option object it
        // got released after it.
        std::vector<standin::CallRecord> calls = callsSince(logStart);
        std::vector<standin::CallRecord> exports = callsOf(calls, c.function);
        // An assertion and not an expectation, because exports[0] is read next and an empty list
        // would be read out of bounds. It also rejects a second host call for the same file. When
        // it fails, the rest of the table is not run.
        ASSERT_EQ(exports.size(), 1u);
        EXPECT_NE(exports[0].arguments.find(passedName(c.function, c.file, c.keys)), std::string::npos)
            << exports[0].arguments;
        // An option counts as released when some function whose name ends in "Free" was called
        // with exactly this text as its arguments. Comparing the whole text matters: a release of
        // "options 12" must not pass for one of "options 1".
        for (const std::string& option : optionsIn(exports[0].arguments)) {
            bool released = false;
            for (size_t i = 0; i < calls.size(); ++i) {
                std::string function = calls[i].function;
                released = released || (function.ends_with("Free") && calls[i].arguments == option);
            }
            EXPECT_TRUE(released) << option;
        }
        // Reads the written file back as key and value pairs. The map is a local, changeable copy
        // because the [] used below inserts an empty string for a key the file does not have,
        // which then shows as a mismatch against the expected value.
        std::map<std::string, std::string> keys = exportFile(std::string("c:\\models\\") + c.file);
        EXPECT_EQ(keys["function"], c.function);
        for (const auto& [key, value] : c.keys) {
            EXPECT_EQ(keys[key], value) << key;
        }
        // What has to hold after each export, whatever its type: the working directory is the one
        // from before, no option object is still alive, and nothing was left in the folder that
        // was current when the call came.
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
        EXPECT_EQ(standin::liveExportOptions(), 0);
        EXPECT_TRUE(filesIn("c:\\work").empty());
    }
}

TEST_F(NdfTest, ProductViewWritesTheFilesItsTraceNames) {
    ProMdl gearbox = assembly();
    EXPECT_EQ(ndf(gearbox, "PRO_PV_FORMAT_ED", std::nullopt, std::nullopt, 0), 0);
    // The complete listing is compared, so a surplus file fails as well as a missing one. For the
    // assembly the host adds one .ol file per part beside the single gearbox.ed. The check stands
    // before drawing() because that puts more model files into the same folder.
    EXPECT_EQ(filesIn("c:\\models"), (std::vector<std::string>{"bracket.ol", "bracket.prt", "gearbox.asm", "gearbox.ed",
                                                               "shaft.ol", "shaft.prt"}));
    // A drawing gets another set of files than an assembly: the .pvs and a .plt, and no .ol file
    // is announced. The trace line is compared with what was really written, so the two have to be
    // changed together.
    ProMdl housing = drawing();
    EXPECT_EQ(ndf(housing, "PRO_PV_FORMAT_PVS", std::nullopt, std::nullopt, 0), 0);
    EXPECT_TRUE(fileExists("c:\\models\\housing.pvs"));
    EXPECT_TRUE(fileExists("c:\\models\\housing.plt"));
    EXPECT_NE(traceText().find("PRO_PV_FORMAT_PVS:\n"), std::string::npos);
    EXPECT_NE(traceText().find("  Drawing  : create .pvs file, .plt file\n"), std::string::npos);
}

TEST_F(NdfTest, ThreeDInterfaceTakesTheFirstSupportedChoices) {
    ProMdl gearbox = assembly();
    // The order of this list does not decide. PARTS stands first, yet MULTI_FILES is expected, the
    // value 2 in the file, because the exporter asks in its own order and takes the first choice
    // the host accepts.
    standin::setAssemblyConfigurations(PRO_INTF_EXPORT_CATIA_PRODUCT,
                                       {PRO_OUTPUT_ASSEMBLY_PARTS, PRO_OUTPUT_ASSEMBLY_MULTI_FILES});
    // Here too the first entry does not win. The exporter asks for wireframe, which is in neither
    // entry, then for surfaces, which {0, 1, 0, 0} supports, and stops. The entry {0, 0, 0, 1} is
    // therefore not reached, and the file says geometry_surfaces is 1.
    standin::setBrepRepresentations(PRO_INTF_EXPORT_CATIA_PRODUCT, {{0, 0, 0, 1}, {0, 1, 0, 0}});
    mark();
    EXPECT_EQ(ndf(gearbox, "PRO_INTF_EXPORT_CATIA_PRODUCT", std::nullopt, std::nullopt, 0), 0);
    std::map<std::string, std::string> keys = exportFile("c:\\models\\gearbox.CATProduct");
    EXPECT_EQ(keys["configuration"], "2");
    EXPECT_EQ(keys["geometry_surfaces"], "1");
    // The lines must follow each other without a gap. That proves there was no further
    // representation check between the accepted one and the host call.
    EXPECT_TRUE(containsBlock(traceSinceMark(),
                              "-<T>-     PRO_INTF_EXPORT_CATIA_PRODUCT: PRO_OUTPUT_ASSEMBLY_MULTI_FILES\n"
                              "-<T>-     check representation for geometry as wireframe\n"
                              "-<T>-     check representation for geometry as surfaces\n"
                              "-<T>-     call ProIntf3DFileWrite() ...\n"
                              "-<T>-     ... end ProIntf3DFileWrite()\n"));

    // No configuration supported: the flat file, untraced.
    standin::setAssemblyConfigurations(PRO_INTF_EXPORT_JT, {});
    // A new mark, so that the search below sees only the trace of this second export and not the
    // configuration line of the first one.
    mark();
    // The export still calls the host, and the host's refusal comes back as the result. The option
    // objects made on the way to that call have to be gone afterwards, as after a successful one.
    EXPECT_EQ(ndf(gearbox, "PRO_INTF_EXPORT_JT", std::nullopt, std::nullopt, 0), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(traceSinceMark().find("PRO_INTF_EXPORT_JT: PRO_OUTPUT"), std::string::npos);
    EXPECT_EQ(standin::liveExportOptions(), 0);
}

TEST_F(NdfTest, OutputFolder) {
    // With no output directory set, the file goes into the folder of the model, not into the
    // working directory.
    ProMdl bracket = part();
    mark();
    EXPECT_EQ(ndf(bracket, "PRO_STEP_FILE", std::nullopt, std::nullopt, 0), 0);
    EXPECT_TRUE(fileExists("c:\\models\\bracket.stp"));
    EXPECT_TRUE(containsBlock(traceSinceMark(), "-<T>-   ndf (<bracket.prt>: ndfType <PRO_STEP_FILE>) -> in\n"));
    EXPECT_TRUE(containsBlock(traceSinceMark(), "-<T>-   ndf (<bracket.prt>: <PRO_STEP_FILE>) -> out: 0\n"));

    // The folder has to exist before the export, which changes into it and does not create it.
    makeFolder("c:\\out");
    settings.NDF_DIRECTORY = "c:\\out\\";
    // This type takes neither a paper format nor a sheet range for a part. Both are accepted
    // without an error and are still named in the trace line on entry, which for a call without
    // them leaves them out.
    EXPECT_EQ(ndf(bracket, "PRO_IGES_3D_FILE", std::string("A4_SIZE_PLOT"), std::string("all"), 0), 0);
    EXPECT_TRUE(fileExists("c:\\out\\bracket.igs"));
    EXPECT_FALSE(fileExists("c:\\models\\bracket.igs"));
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    EXPECT_NE(traceText().find("ndf (<bracket.prt>: ndfType <PRO_IGES_3D_FILE>, ndfFormat <A4_SIZE_PLOT>, "
                               "sheetRange <all>) -> in\n"),
              std::string::npos);
}

// Nothing may land in whatever folder happens to be current.
TEST_F(NdfTest, AFailedChangeIntoTheOutputFolderSkipsTheExport) {
    ProMdl bracket = part();
    // This folder is deliberately not created, so the change into it fails on its own, without an
    // injected failure.
    settings.NDF_DIRECTORY = "c:\\missing\\";
    mark();
    EXPECT_NE(ndf(bracket, "PRO_STEP_FILE", std::nullopt, std::nullopt, 0), 0);
    // The host call must not be reached at all. The host writes relative to the current folder, so
    // going on after the failed change would leave bracket.stp in c:\work, which the next line
    // checks.
    EXPECT_EQ(standin::callCount("ProOutputFileWrite"), 0);
    EXPECT_TRUE(filesIn("c:\\work").empty());
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    EXPECT_NE(
        traceSinceMark().find(
            "*** could not change to the output directory <c:\\missing\\> -> no ndfFile of type <PRO_STEP_FILE>\n"),
        std::string::npos);

    // Without a set directory the export still changes folder, into the one of the model. A
    // failure there has to stop the export in the same way and come back with the host's own code.
    settings.NDF_DIRECTORY = std::nullopt;
    standin::injectFailure("ProDirectoryChange", PRO_TK_INVALID_DIR);
    EXPECT_EQ(ndf(bracket, "PRO_STEP_FILE", std::nullopt, std::nullopt, 0), PRO_TK_INVALID_DIR);
    EXPECT_EQ(standin::callCount("ProOutputFileWrite"), 0);
    EXPECT_FALSE(fileExists("c:\\models\\bracket.stp"));
}

TEST_F(NdfTest, RefusalsWriteNothing) {
    struct Case {
        const char* ndfType;
        char model;
        std::optional<std::string> format;
        std::optional<std::string> range;
        // An int rather than a ProError, because two sources are mixed here: the dispatcher's own
        // -1 and -4, and codes passed on from the host, such as PRO_TK_BAD_INPUTS, which is -2.
        int result;
        const char* line;
        std::function<void()> before = {};
    };
    // A missing or unsupported type gives -4. A known type that does not fit the model, the sheet
    // range or the paper format gives -1. Where the kind of model is left for the host to judge,
    // the host's code is expected. PRO_DXF_FILE of a part shows the difference: -1 when it is
    // written as an output file, -2 from Pro2dExport when it is not.
    const std::vector<Case> cases = {
        {"", 'p', std::nullopt, std::nullopt, -4, "*** no ndfType set. Could not create a ndfFile ...\n"},
        {"PRO_FEATURE_INFO", 'p', std::nullopt, std::nullopt, -4,
         "*** not supported output-file of type <PRO_FEATURE_INFO>\n"},
        {"pro_mfg_oper_cl", 'a', std::nullopt, std::nullopt, -4,
         "*** not supported output-file of type <pro_mfg_oper_cl>\n"},
        {"PRO_MFG_FEAT_CL", 'p', std::nullopt, std::nullopt, -4,
         "*** not supported output-file of type <PRO_MFG_FEAT_CL>\n"},
        {"PRO_PDF_2D_DRAWING", 'p', std::nullopt, std::nullopt, -1,
         "-> output-file of type <PRO_PDF_2D_DRAWING> works only for drawings\n"},
        {"PRO_PDF_3D_AS_U3D", 'd', std::nullopt, std::nullopt, -1,
         "-> output-file of type <PRO_PDF_3D_AS_U3D> works only for parts and assemblies\n"},
        {"PRO_INTF_EXPORT_STEP", 'd', std::nullopt, std::nullopt, -1,
         "-> output-file of type <PRO_INTF_EXPORT_STEP> works only for part and assemblies\n"},
        {"PRO_INTF_EXPORT_RESERVED", 'p', std::nullopt, std::nullopt, -1,
         "*** could not found a correct representation for <PRO_INTF_EXPORT_RESERVED>\n"},
        {"PRO_SWFACETED_STL", 'd', std::nullopt, std::nullopt, -1,
         "-> output-file of type <PRO_SWFACETED_STL> works only for parts and assemblies\n"},
        {"PRO_MODEL_INFO", 'g', std::nullopt, std::nullopt, -1,
         "-> output-file of type <PRO_MODEL_INFO> works only for models\n"},
        // Only drawings and diagrams are refused; the host refuses a format.
        {"PRO_SWFACETED_STL", 'f', std::nullopt, std::nullopt, PRO_TK_BAD_INPUTS,
         "*** ProSolidShrinkwrapCreate() -> ProSolidShrinkwrapCreate() : -2 = PRO_TK_BAD_INPUTS\n"},
        {"PRORASTERTYPE_TIFF", 'd', std::nullopt, std::nullopt, -1,
         "*** <PRORASTERTYPE_TIFF> works only for part and assemblies\n"},
        {"PRO_IGES_FILE", 'p', std::nullopt, std::nullopt, -1,
         "-> output-file of type <PRO_IGES_FILE> works only for drawings\n"},
        {"PRO_DXF_FILE", 'p', std::nullopt, std::nullopt, -1,
         "-> output-file of type <PRO_DXF_FILE> works only for drawings\n",
         [] { settings.NDF_DXF_AS_OUTPUT_FILE = 1; }},
        {"PRO_DXF_FILE", 'p', std::nullopt, std::nullopt, PRO_TK_BAD_INPUTS,
         "*** printPro2dExport() -> Pro2dExport() : -2 = PRO_TK_BAD_INPUTS\n"},
        {"PRO_MEDUSA_FILE", 'p', std::nullopt, std::nullopt, PRO_TK_BAD_INPUTS,
         "*** printProOutputFileWrite() -> ProOutputFileWrite() : -2 = PRO_TK_BAD_INPUTS\n"},
        {"FOO", 'p', std::nullopt, std::nullopt, PRO_TK_E_NOT_FOUND, "*** could not find printer options for <FOO>:\n"},
        {"POSTSCRIPT", 'd', std::nullopt, std::string("2,x"), -1,
         "*** bad sheetRange <2,x>: use \"all\", \"current\" or the first and the last sheet as \"a,b\"\n",
         [] { settings.NDF_POSTSCRIPT_AS_PLOTFILE = 1; }},
        {"PRO_DWG_FILE", 'd', std::nullopt, std::string("3"), -1,
         "*** bad sheetRange <3>: use \"all\", \"current\" or the first and the last sheet as \"a,b\"\n"},
        {"CGM", 'd', std::nullopt, std::string("last"), -1,
         "*** bad sheetRange <last>: use \"all\", \"current\" or the first and the last sheet as \"a,b\"\n"},
        {"PRORASTERTYPE_JPEG", 'p', std::string("LETTER"), std::nullopt, -1,
         "*** bad ndfFormat <LETTER>: use width and height as \"w:h\" or a paper size name\n"},
        {"TIFF", 'p', std::string("0:5"), std::nullopt, -1,
         "*** bad ndfFormat <0:5>: use width and height as \"w:h\" or a paper size name\n"},
        {"POSTSCRIPT", 'p', std::string("VARIABLE_SIZE_PLOT"), std::nullopt, -1,
         "*** bad ndfFormat <VARIABLE_SIZE_PLOT>: use width and height as \"w:h\" or a paper size name\n",
         [] { settings.NDF_POSTSCRIPT_AS_PLOTFILE = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ndfType) + " of " + c.model);
        settings.NDF_DXF_AS_OUTPUT_FILE = -1;
        settings.NDF_POSTSCRIPT_AS_PLOTFILE = -1;
        freshSession();
        if (c.before) {
            c.before();
        }
        ProMdl model = modelOfKind(c.model);
        // Listed after the model is built, so its own files are in both listings and any
        // difference comes from the refused export.
        std::vector<std::string> filesBefore = filesIn("c:\\models");
        (void)setConfigProOption("display", "hidden");
        mark();

        // Format and range come from the row here, since some refusals depend on them alone:
        // PRO_DWG_FILE of a drawing is written without a range and refused with "3".
        EXPECT_EQ(ndf(model, c.ndfType, c.format, c.range, 0), c.result);

        std::string trace = traceSinceMark();
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_EQ(filesIn("c:\\models"), filesBefore);
        EXPECT_TRUE(filesIn("c:\\work").empty());
        EXPECT_EQ(standin::liveExportOptions(), 0);
        // The option was set to "hidden" before the call, a value that the print does not set
        // itself. If a refused print left its switch to wireframe in place, the list would hold
        // something else.
        EXPECT_EQ(standin::configValues("display"), std::vector<std::string>{"hidden"});
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
        // A refusal also has to leave through the closing trace line with its code, "-> out: -4"
        // for example. An early return that skips this line would fail here.
        EXPECT_NE(trace.find(std::string("-> out: ") + std::to_string(c.result) + "\n"), std::string::npos);
    }
}

// A failing export and failing option calls: every option object is released, one that
// was never allocated is never freed, and the post-export command still runs after a
// failed host export. An option object the host could not allocate stops the export
// before its host call with the allocation's code.
TEST_F(NdfTest, FailuresReleaseEveryOption) {
    struct Case {
        const char* ndfType;
        char model;
        const char* failing;
        ProError code;
        ProError result;
        // Empty for the rows without an option object to release. The count in the next field is
        // then not checked.
        const char* freeFunction;
        int frees;  // calls of freeFunction
        // Tells whether post.out is expected. It is true only where the file's own host call
        // failed in an export that runs the command. It is false where an earlier step failed, and
        // for ProductView and the 3D interfaces, which run no command even after success.
        bool postCommand;
    };
    // The number of releases follows from where the failure sits. If the allocation itself fails
    // there is nothing to free, so 0. If a later step fails, as ProObjectwindowCreate does after
    // the PDF options were allocated, the object exists and must be freed exactly once.
    const std::vector<Case> cases = {
        {"PRO_PDF_EXPORT", 'd', "ProPDFExport", PRO_TK_CANT_WRITE, PRO_TK_CANT_WRITE, "ProPDFoptionsFree", 1, true},
        {"PRO_PDF_EXPORT", 'd', "ProPDFoptionsAlloc", PRO_TK_OUT_OF_MEMORY, PRO_TK_OUT_OF_MEMORY, "ProPDFoptionsFree",
         0, false},
        {"PRO_PDF_EXPORT", 'd', "ProObjectwindowCreate", PRO_TK_GENERAL_ERROR, PRO_TK_GENERAL_ERROR,
         "ProPDFoptionsFree", 1, false},
        {"PRO_PV_FORMAT_PVZ", 'p', "ProObjectwindowCreate", PRO_TK_GENERAL_ERROR, PRO_TK_GENERAL_ERROR,
         "ProProductviewexportoptsFree", 1, false},
        {"PRO_PV_FORMAT_PVZ", 'p', "ProProductviewexportoptsAlloc", PRO_TK_OUT_OF_MEMORY, PRO_TK_OUT_OF_MEMORY,
         "ProProductviewexportoptsFree", 0, false},
        {"PRO_PV_FORMAT_PVZ", 'p', "ProProductviewFormattedExport", PRO_TK_E_NOT_FOUND, PRO_TK_E_NOT_FOUND,
         "ProProductviewexportoptsFree", 1, false},
        {"PRO_DWG_FILE", 'd', "Pro2dExport", PRO_TK_GENERAL_ERROR, PRO_TK_GENERAL_ERROR, "Pro2dExportdataFree", 1,
         true},
        {"PRO_DWG_FILE", 'd', "Pro2dExportdataAlloc", PRO_TK_OUT_OF_MEMORY, PRO_TK_OUT_OF_MEMORY, "Pro2dExportdataFree",
         0, false},
        {"PRO_SWFACETED_STL", 'p', "ProShrinkwrapoptionsAlloc", PRO_TK_OUT_OF_MEMORY, PRO_TK_OUT_OF_MEMORY,
         "ProShrinkwrapoptionsFree", 0, false},
        {"PRO_INTF_EXPORT_IGES", 'p', "ProIntf3DFileWrite", PRO_TK_GENERAL_ERROR, PRO_TK_GENERAL_ERROR,
         "ProOutputLayerOptionsFree", 1, false},
        {"PRO_INTF_EXPORT_IGES", 'p', "ProOutputInclusionAlloc", PRO_TK_OUT_OF_MEMORY, PRO_TK_OUT_OF_MEMORY,
         "ProOutputInclusionFree", 0, false},
        {"PRORASTERTYPE_EPS", 'p', "ProRasterFileWrite", PRO_TK_GENERAL_ERROR, PRO_TK_GENERAL_ERROR, "", 0, true},
        {"TIFF", 'p', "ProPrintExecute", PRO_TK_GENERAL_ERROR, PRO_TK_GENERAL_ERROR, "", 0, true},
    };
    writePostCommand("c:\\tools\\post.sh");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ndfType) + " with " + c.failing + " failing");
        freshSession();
        settings.NDF_SYSTEM_COMMAND = "c:\\tools\\post.sh";
        ProMdl model = modelOfKind(c.model);
        // Injected after the model is built. Otherwise a call made while building it could use up
        // the failure, and the export would run through undisturbed.
        standin::injectFailure(c.failing, c.code);
        mark();

        EXPECT_EQ(ndf(model, c.ndfType, std::nullopt, std::nullopt, 0), c.result);

        EXPECT_EQ(standin::liveExportOptions(), 0);
        // The count must be exact, since a second release of the same object is as wrong as none.
        // The three PDF rows expect 1, 0 and 1 for the same function, which only works because the
        // count starts anew with each row.
        if (*c.freeFunction != '\0') {
            EXPECT_EQ(standin::callCount(c.freeFunction), c.frees);
        }
        EXPECT_EQ(fileExists("c:\\models\\post.out"), c.postCommand);
        std::vector<std::string> files = filesIn("c:\\models");
        // A part brings one file into the folder and a drawing two. With post.out that makes two
        // and three. Any larger number would mean that the failed export left a file behind.
        EXPECT_EQ(files.size(), c.model == 'p' ? (c.postCommand ? 2u : 1u) : (c.postCommand ? 3u : 2u));
    }
}

// Every export path whose host call fails: the failure names the model, the type and the
// host's code in a line seen while the trace is off at work, and nothing is written. A
// refusal, and a type no table knows, stay what they were.
TEST_F(NdfTest, AFailedHostCallIsShownAsAFailedExport) {
    struct Case {
        const char* ndfType;
        char model;
        const char* failing;  // "" for none
        ProError code;        // the result
        // False for the refusals in the last two rows. These must not print the failure line, so
        // the check works in both directions.
        bool shown;
        // How many calls of the failing function succeed first. With 2, the third call is the one
        // that fails. This count depends on how often the export path calls the function before
        // the interesting place, so an added or removed call there means a new number here.
        int skip = 0;
        int times = 1;
        std::function<void()> before = {};
    };
    // A row without numbers fails the first call made after the model is built. "0, 4" lets the
    // first four calls fail in a row, and a single 1 spares the first call and fails the second.
    const std::vector<Case> cases = {
        {"PRO_PDF_EXPORT", 'd', "ProPDFExport", PRO_TK_CANT_WRITE, true},
        {"PRO_PDF_2D_DRAWING", 'd', "ProMdlTypeGet", PRO_TK_BAD_CONTEXT, true},
        {"PRO_PDF_EXPORT", 'p', "ProObjectwindowCreate", PRO_TK_GENERAL_ERROR, true},
        {"PRO_INTF_EXPORT_STEP", 'a', "ProIntf3DFileWrite", PRO_TK_GENERAL_ERROR, true},
        {"PRO_INTF_EXPORT_STEP", 'a', "ProMdlTypeGet", PRO_TK_BAD_CONTEXT, true},
        {"PRO_INTF_EXPORT_IGES", 'p', "ProOutputBrepRepresentationIsSupported", PRO_TK_GENERAL_ERROR, true, 0, 4},
        {"PRO_STEP_FILE", 'p', "ProOutputFileWrite", PRO_TK_CANT_WRITE, true},
        {"PRO_IGES_FILE", 'd', "ProMdlTypeGet", PRO_TK_BAD_CONTEXT, true},
        {"PRO_DWG_FILE", 'd', "Pro2dExport", PRO_TK_GENERAL_ERROR, true},
        {"PRO_DXF_FILE", 'd', "Pro2dExportdataAlloc", PRO_TK_OUT_OF_MEMORY, true},
        {"PRO_VRML_FILE", 'p', "ProExportVRML", PRO_TK_CANT_WRITE, true},
        // The dispatcher asks for the folder to come back to, and to change into; then the
        // export asks for the folder it names to the host.
        {"PRO_VRML_FILE", 'p', "ProDirectoryCurrentGet", PRO_TK_GENERAL_ERROR, true, 2},
        {"PRO_PV_FORMAT_PVZ", 'p', "ProProductviewFormattedExport", PRO_TK_E_NOT_FOUND, true},
        {"PRO_SWFACETED_STL", 'p', "ProSolidShrinkwrapCreate", PRO_TK_GENERAL_ERROR, true},
        {"PRORASTERTYPE_JPEG", 'p', "ProRasterFileWrite", PRO_TK_GENERAL_ERROR, true},
        {"PRORASTERTYPE_JPEG", 'p', "ProMdlWindowGet", PRO_TK_BAD_CONTEXT, true, 1},
        {"POSTSCRIPT", 'd', "ProPlotfileWrite", PRO_TK_GENERAL_ERROR, true, 0, 1,
         [] { settings.NDF_POSTSCRIPT_AS_PLOTFILE = 1; }},
        {"TIFF", 'p', "ProPrintExecute", PRO_TK_GENERAL_ERROR, true},
        {"TIFF", 'p', "ProPrintPrinterOptionsGet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_STEP_FILE", 'p', "ProDirectoryChange", PRO_TK_INVALID_DIR, true},
        // The output name, the one text this export hands over (after the output folder's).
        {"PRO_INTF_EXPORT_STEP", 'p', "ProStringToWstringN", PRO_TK_GENERAL_ERROR, true, 1},
        // An option the export asks for is part of the file asked for: a refused one stops
        // the export, which would otherwise write the file with other options.
        {"PRO_INTF_EXPORT_STEP", 'a', "ProOutputInclusionFlagsSet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_INTF_EXPORT_STEP", 'a', "ProOutputLayerOptionsAutoidSet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_INTF_EXPORT_STEP", 'a', "ProOutputLayerOptionsAlloc", PRO_TK_OUT_OF_MEMORY, true},
        {"PRO_INTF_EXPORT_STEP", 'a', "ProOutputBrepRepresentationAlloc", PRO_TK_OUT_OF_MEMORY, true},
        // The representation the host supports is the third one asked about.
        {"PRO_INTF_EXPORT_STEP", 'a', "ProOutputBrepRepresentationFlagsSet", PRO_TK_GENERAL_ERROR, true, 2},
        // A question the host could not answer is not taken as a no: the next supported
        // choice would give another file than the host's first.
        {"PRO_INTF_EXPORT_STEP", 'a', "ProOutputBrepRepresentationIsSupported", PRO_TK_GENERAL_ERROR, true, 0, 1,
         [] {
             // Both wireframe and solid are supported, and the question about wireframe fails. If
             // that counted as a no, the export would move on to solid and succeed with another
             // geometry. With only one supported representation the test could not tell the two
             // behaviours apart.
             standin::setBrepRepresentations(PRO_INTF_EXPORT_STEP, {{1, 0, 0, 0}, {0, 0, 1, 0}});
         }},
        {"PRO_INTF_EXPORT_STEP", 'a', "ProOutputAssemblyConfigurationIsSupported", PRO_TK_GENERAL_ERROR, true, 0, 1,
         [] {
             // The same arrangement for the assembly configuration: two are supported, so an
             // exporter that skipped the failed question would find the other one and report
             // success.
             standin::setAssemblyConfigurations(PRO_INTF_EXPORT_STEP,
                                                {PRO_OUTPUT_ASSEMBLY_FLAT_FILE, PRO_OUTPUT_ASSEMBLY_MULTI_FILES});
         }},
        {"PRO_SWFACETED_STL", 'p', "ProShrinkwrapoptionsQualitySet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_SWFACETED_STL", 'p', "ProShrinkwrapoptionsAutoholefillingSet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_SWFACETED_STL", 'p', "ProShrinkwrapoptionsFacetedformatSet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_PDF_EXPORT", 'p', "ProPDFoptionsIntpropertySet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_PDF_EXPORT", 'p', "ProPDFoptionsBoolpropertySet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_PDF_EXPORT", 'd', "ProPDFoptionsIntpropertySet", PRO_TK_GENERAL_ERROR, true, 1},
        {"PRO_DWG_FILE", 'd', "Pro2dExportdataSheetoptionSet", PRO_TK_GENERAL_ERROR, true},
        {"PRO_PV_FORMAT_PVZ", 'p', "ProProductviewexportoptsFormatSet", PRO_TK_GENERAL_ERROR, true},
        {"TIFF", 'p', "ProPrintMdlOptionsGet", PRO_TK_GENERAL_ERROR, true},
        {"TIFF", 'p', "ProPrintPlacementOptionsGet", PRO_TK_GENERAL_ERROR, true},
        // "display": without its value the switch to wireframe cannot be decided nor set
        // back, and a shaded picture is not the one asked for.
        {"TIFF", 'p', "ProConfigoptGet", PRO_TK_GENERAL_ERROR, true},
        {"TIFF", 'p', "ProConfigoptSet", PRO_TK_GENERAL_ERROR, true},
        // A drawing's first sheet gives its paper; the standard paper is for other models.
        {"TIFF", 'd', "ProDrawingSheetInfoGet", PRO_TK_GENERAL_ERROR, true},
        {"POSTSCRIPT", 'd', "ProDrawingSheetInfoGet", PRO_TK_GENERAL_ERROR, true, 0, 1,
         [] { settings.NDF_POSTSCRIPT_AS_PLOTFILE = 1; }},
        // A printer type the host does not know, and a model kind an export cannot write.
        {"FOO", 'p', "", PRO_TK_E_NOT_FOUND, false},
        {"PRO_INTF_EXPORT_STEP", 'd', "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ndfType) + " of " + c.model + " with " + c.failing + " failing");
        freshSession();
        settings.NDF_POSTSCRIPT_AS_PLOTFILE = -1;
        // Works together with the traceOff call below. The failure line has to come through in
        // this state, while the ordinary entry and exit lines must not.
        settings.TRACE_OFF_AT_WORK = 1;
        if (c.before) {
            c.before();
        }
        ProMdl model = modelOfKind(c.model);
        // Asked for before the failure is armed, because the query goes to the host as well and
        // could fail itself or use up the injected failure.
        std::optional<std::string> name = getModelName(model);
        std::vector<std::string> filesBefore = filesIn("c:\\models");
        if (*c.failing != '\0') {
            // The order of the arguments differs from the order of the fields: the call takes
            // times before skip, the struct declares skip before times. Both are plain integers,
            // so the compiler would not notice a swap.
            standin::injectFailure(c.failing, c.code, c.times, c.skip);
        }
        mark();
        traceOff();
        // Only the export runs with the trace off. The result is kept and checked after traceOn,
        // so no check can leave the trace switched off for the next row.
        int result = ndf(model, c.ndfType, std::nullopt, std::nullopt, 0);
        traceOn();

        EXPECT_EQ(result, c.code);
        // For the first STEP row of a part this gives "*** <bracket.prt>: export <PRO_STEP_FILE>
        // failed: <PRO_TK_CANT_WRITE>". The code is shown by name, and the type as the caller
        // spelled it.
        std::string line =
            "*** <" + name.value_or("") + ">: export <" + c.ndfType + "> failed: <" + proErrorName(c.code) + ">\n";
        std::string trace = traceSinceMark();
        // Compares presence with the expected flag, so a line printed for a refusal is an error
        // just like a missing line for a failure.
        EXPECT_EQ(trace.find(line) != std::string::npos, c.shown) << trace;
        // Nothing else of the export is seen while the trace is off.
        EXPECT_EQ(trace.find("-> out: "), std::string::npos) << trace;
        EXPECT_EQ(filesIn("c:\\models"), filesBefore);
        EXPECT_EQ(standin::liveExportOptions(), 0);
        EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
    }
}

// What an export could not do beyond its host calls, while the trace is off at work: a
// file it could not put in place, an output name it could not build, the option
// "display" it could not set back, a drawing's size the post-export command cannot be
// given. Each is said in a line seen while the trace is off; all but the last tell the
// caller that the export failed, not that the type was refused.
TEST_F(NdfTest, WhatAnExportCouldNotDoBeyondItsHostCallIsSaid) {
    struct Case {
        const char* name;
        const char* ndfType;
        // A function and not a finished model, because it also prepares files, folders, variables
        // and settings. It has to run after freshSession, once for each row.
        std::function<ProMdl()> model;
        const char* failing;  // "" for none
        // Zero or more is used as it stands. Counting from the end keeps a row valid when calls
        // are added at the start of an export, but not when calls are added after the one meant.
        int skip;             // -n: the n-th call from the end of those a clean export makes
        int result;
        // Expected value of the flag that ndf sets through its last parameter. It is separate from
        // the result: when "display" cannot be set back the result is 0 and the flag is true, and
        // when only the command's drawing size is missing both say success.
        bool failed;
        const char* line;
    };
    // The character written as an escape lies outside ASCII. The escape ends before the "l"
    // because that is no hex digit. A letter from a to f in that place would be read as part of
    // the number.
    const std::string folder = "c:\\mod\xe8le\\";
    const std::vector<Case> cases = {
        {"old print file that cannot be removed", "TIFF",
         [this] {
             writeFile("c:\\models\\bracket.tif", "an older print\n");
             // The old print loses its write permission, which is what keeps the export from
             // removing it. The path goes through posix because std::filesystem works on the real
             // file system and does not know the c: paths.
             std::filesystem::permissions(posix("c:\\models\\bracket.tif"), std::filesystem::perms::owner_write,
                                          std::filesystem::perm_options::remove);
             return part();
         },
         "", 0, -1, true, "*** could not remove the old output file <bracket.tif> -> no ndfFile of type <TIFF>\n"},
        {"PDF that cannot be moved back from TEMP", "PRO_PDF_EXPORT",
         [&] {
             // The PDF is expected to be created here first and then moved beside the drawing.
             // Both the folder and the variable are needed for that, and the variable is taken
             // away again at the end of the row.
             makeFolder("c:\\temp");
             platform::setEnv("TEMP", "c:\\temp");
             // Written and retrieved by hand, because the fixture's drawing() puts its model into
             // c:\models and this row needs it in the folder with the accented name.
             ModelBuilder("drw", "HOUSING").write(folder + "housing.drw");
             // A folder of the file's name takes its place.
             writeFile(folder + "housing.pdf\\keep.txt", "kept\n");
             ProMdl model = nullptr;
             EXPECT_EQ(retrieveModelFromPath(folder + "housing.drw", &model), 0);
             return model;
         },
         "", 0, -1, true, "*** could not move <c:\\temp\\housing.pdf> to <c:\\mod\xe8le\\\\housing.pdf>\n"},
        // The last data query of this export is the one for its output name.
        {"output name", "PRO_INTF_EXPORT_STEP", [this] { return assembly(); }, "ProMdlDataGet", -1, -1, true,
         "*** could not get the model's name -> no ndfFile of type <PRO_INTF_EXPORT_STEP>\n"},
        // The print switches "display" to wireframe, then sets it back.
        {"display set back", "TIFF",
         [this] {
             (void)setConfigProOption("display", "shade");
             return part();
         },
         "ProConfigoptSet", -1, 0, true, "*** could not set the option display back to <shade>\n"},
        {"drawing size for the post-export command", "PRO_DWG_FILE",
         [this] {
             // Without an existing command the export would have no use for the sheet size or the
             // model type after writing the file, so the script and the setting come before the
             // model is handed back.
             writePostCommand("c:\\tools\\post.sh");
             settings.NDF_SYSTEM_COMMAND = "c:\\tools\\post.sh";
             return drawing();
         },
         "ProDrawingSheetInfoGet", 0, 0, false, "*** could not get sheetInfo to call systemCommand\n"},
        // The last type query of this export is the one for the post-export command.
        {"model type for the post-export command", "PRO_DWG_FILE",
         [this] {
             writePostCommand("c:\\tools\\post.sh");
             settings.NDF_SYSTEM_COMMAND = "c:\\tools\\post.sh";
             return drawing();
         },
         "ProMdlTypeGet", -1, 0, false, "*** could not get the model type to call systemCommand\n"},
        // The printer type of a PostScript print is set by its name; handed over after it:
        // the name of the option "display" read, the output name, the option's name and
        // value set back, the folder to come back to.
        {"PostScript printer type", "COLORPOSTSC", [this] { return part(); }, "ProStringToWstringN", -6,
         PRO_TK_GENERAL_ERROR, true, "*** <bracket.prt>: export <COLORPOSTSC> failed: <PRO_TK_GENERAL_ERROR>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSession();
        settings.TRACE_OFF_AT_WORK = 1;
        ProMdl model = c.model();
        int skip = c.skip;
        // A negative value is resolved by a clean run of the same export. If that run makes 5
        // calls of the function, -1 becomes a skip of 4 and the fifth call fails; with 9 calls, -6
        // becomes 3 and the fourth fails.
        if (skip < 0) {
            int before = standin::callCount(c.failing);
            // Must succeed, since a run that stopped early would give too small a count and the
            // failure would then hit another call than the one meant.
            ASSERT_EQ(ndf(model, c.ndfType, std::nullopt, std::nullopt, 0), 0);
            // The count from before the run is subtracted, so calls made while the model was built
            // are left out. The option "display" is then set to "shade" again, so that the second
            // run starts from the value that the row's message names.
            skip = standin::callCount(c.failing) - before + skip;
            (void)setConfigProOption("display", "shade");
        }
        if (*c.failing != '\0') {
            standin::injectFailure(c.failing, PRO_TK_GENERAL_ERROR, 1, skip);
        }
        mark();
        traceOff();
        // Starts as the opposite of what is expected. If ndf did not write to the flag at all, the
        // comparison below would fail instead of passing by chance.
        bool failed = !c.failed;
        int result = ndf(model, c.ndfType, std::nullopt, std::nullopt, 0, &failed);
        traceOn();

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(failed, c.failed);
        std::string trace = traceSinceMark();
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_EQ(trace.find("-> out: "), std::string::npos) << trace;
        // These two outlive the row, being an environment variable and a global setting. If they
        // stayed, a later PDF would take the way through TEMP and a later export would run the
        // command.
        platform::unsetEnv("TEMP");
        settings.NDF_SYSTEM_COMMAND = std::nullopt;
    }
}

TEST_F(NdfTest, PostExportCommandReceivesItsVariables) {
    writePostCommand("c:\\tools\\post.sh");
    settings.NDF_SYSTEM_COMMAND = "c:\\tools\\post.sh";
    // With the type in the name, the output and the model file differ in more than the extension,
    // so the lines below also show which of the two names went into which variable.
    settings.NDF_NAME_WITH_TYPE = 1;
    ProMdl bracket = part();
    ProMdl housing = drawing();

    EXPECT_EQ(ndf(bracket, "PRO_STEP_FILE", std::nullopt, std::nullopt, 0), 0);
    EXPECT_EQ(ndf(housing, "PRO_DXF_FILE", std::nullopt, std::nullopt, 0), 0);
    settings.NDF_DXF_AS_OUTPUT_FILE = 1;
    EXPECT_EQ(ndf(housing, "PRO_DXF_FILE", std::nullopt, std::nullopt, 0), 0);
    // ProductView, shrinkwrap, VRML and the 3D interfaces run no command.
    for (const char* type : {"PRO_PV_FORMAT_PVZ", "PRO_SWFACETED_STL", "PRO_VRML_FILE", "PRO_INTF_EXPORT_STEP"}) {
        // These calls succeed without adding a line to post.out. The exact comparison further down
        // would show a line from any of them.
        EXPECT_EQ(ndf(bracket, type, std::nullopt, std::nullopt, 0), 0) << type;
    }
    makeFolder("c:\\out");
    // Given without a closing backslash on purpose: the command still receives the folder as
    // "c:\\out\\", with one.
    settings.NDF_DIRECTORY = "c:\\out";
    EXPECT_EQ(ndf(bracket, "TIFF", std::nullopt, std::nullopt, 0), 0);

    // Each line holds the model's folder and file, then the output folder and file, then width and
    // height and a last number. A part has no sheet and gives 0 and 0; the drawing gives 420 and
    // 297. The two DXF lines are equal although they come from different host functions, so the
    // command cannot see which way the file was written.
    EXPECT_EQ(readFile("c:\\models\\post.out"),
              "c:\\models\\|bracket.prt|c:\\models\\|bracket_prt.stp|0|0|0\n"
              "c:\\models\\|housing.drw|c:\\models\\|housing_drw.dxf|420|297|0\n"
              "c:\\models\\|housing.drw|c:\\models\\|housing_drw.dxf|420|297|0\n");
    // The command's own output follows the export into the new folder, while the first two fields
    // still name the folder and file of the model.
    EXPECT_EQ(readFile("c:\\out\\post.out"), "c:\\models\\|bracket.prt|c:\\out\\|bracket_prt.tif|0|0|0\n");
    // The second DXF export replaced the file of the first, so what is read here comes from
    // ProOutputFileWrite. It was handed the name without extension.
    EXPECT_EQ(exportFile("c:\\models\\housing_drw.dxf")["name"], "housing_drw");
    // The variables stay set in this process after the export, with the values of the last export
    // that ran the command, here the TIFF.
    EXPECT_EQ(platform::getEnv("vk_ndfname").value_or(""), "bracket_prt.tif");
}

TEST_F(NdfTest, PostExportCommandFaults) {
    ProMdl housing = drawing();
    settings.NDF_SYSTEM_COMMAND = "c:\\tools\\missing.sh";
    // Removed first, so that the "0" found at the end must have been set by this export and is not
    // left from an earlier one.
    platform::unsetEnv("vk_ndfwidth");
    standin::injectFailure("ProDrawingSheetInfoGet", PRO_TK_GENERAL_ERROR, -1);
    mark();
    // The file itself was written, so neither the unreadable sheet size nor the missing command
    // changes the result. Both are only reported in the trace.
    EXPECT_EQ(ndf(housing, "PRO_DWG_FILE", std::nullopt, std::nullopt, 0), 0);
    std::string trace = traceSinceMark();
    EXPECT_NE(trace.find("*** could not get sheetInfo to call systemCommand\n"), std::string::npos);
    EXPECT_NE(trace.find("systemCommand <c:\\tools\\missing.sh> not exist ...\n"), std::string::npos);
    // The variable is set even though the size could not be read. The command sees 0, the same
    // value as for a part, and not an old width or no variable.
    EXPECT_EQ(platform::getEnv("vk_ndfwidth").value_or(""), "0");

    // Without a command nothing is set.
    settings.NDF_SYSTEM_COMMAND = std::nullopt;
    // Cleared so that its absence afterwards proves something: the earlier export in this test had
    // a command configured and may have set it.
    platform::unsetEnv("vk_ndfname");
    EXPECT_EQ(ndf(housing, "PRO_CGM_FILE", std::nullopt, std::nullopt, 0), 0);
    EXPECT_FALSE(platform::getEnv("vk_ndfname").has_value());
}

}  // namespace
