// The stand-in's export functions: their files, their option objects, and what they
// refuse; printing that appends or replaces.
#include <functional>
#include <string>

#include "ProExport.h"
#include "ProMdl.h"
#include "ProPrint.h"
#include "ProWindows.h"
#include "platform.h"
#include "standin.h"
#include "standinExport.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

class HostExport : public HostFixture {
  protected:
    ProMdl retrieve(const wchar_t* name, ProMdlType type) {
        ProMdl model = nullptr;
        EXPECT_EQ(ProMdlRetrieve(name, type, &model), 0);
        return model;
    }
    void SetUp() override {
        HostFixture::SetUp();
        // The two parts differ only in name and in MASS, 2 against 3, which is the change the
        // difference report test looks for.
        ModelBuilder("prt", "BRACKET").parameter("MASS", ModelBuilder::number(2.0)).write("c:\\work\\bracket.prt");
        ModelBuilder("prt", "BRACKET2").parameter("MASS", ModelBuilder::number(3.0)).write("c:\\work\\bracket2.prt");
        // The drawing refers to bracket.prt, so every file is written before the first model is
        // retrieved.
        ModelBuilder("drw", "HOUSING").drawingModel("bracket.prt").write("c:\\work\\housing.drw");
        ModelBuilder("frm", "A4").write("c:\\work\\a4.frm");
        bracket = retrieve(L"bracket", PRO_PART);
        housing = retrieve(L"housing", PRO_DRAWING);
        format = retrieve(L"a4", PRO_DWGFORM);
    }
    // Handles into the host's session. GoogleTest makes a new fixture object for each test, so
    // they start as null and SetUp fills them again.
    ProMdl bracket = nullptr;
    ProMdl housing = nullptr;
    ProMdl format = nullptr;
};

TEST_F(HostExport, AnExportFileNamesTheFunctionAndWhatItWasAskedFor) {
    ProPDFOptions options = nullptr;
    ASSERT_EQ(ProPDFoptionsAlloc(&options), 0);
    // The mode shows up in the file as the number 2. The expected text holds just the two
    // properties set here, so an unset property must not be written.
    ASSERT_EQ(ProPDFoptionsIntpropertySet(options, PRO_PDFOPT_EXPORT_MODE, PRO_PDF_3D_AS_U3D_PDF), 0);
    ASSERT_EQ(ProPDFoptionsBoolpropertySet(options, PRO_PDFOPT_LAUNCH_VIEWER, PRO_B_FALSE), 0);
    EXPECT_EQ(standin::liveExportOptions(), 1);
    EXPECT_EQ(ProPDFExport(bracket, L"bracket.pdf", options), 0);
    // The name line repeats the name as it was passed, while the journal below holds the full path
    // in the working directory.
    EXPECT_EQ(readFile("c:\\work\\bracket.pdf"),
              "VKSTANDIN-EXPORT ProPDFExport\n"
              "model=BRACKET\n"
              "type=PRT\n"
              "name=bracket.pdf\n"
              "export_mode=2\n"
              "launch_viewer=false\n");
    std::vector<standin::JournalEntry> exports = standin::journalOf("export");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].title, "ProPDFExport");
    EXPECT_EQ(exports[0].path, "c:\\work\\bracket.pdf");
    EXPECT_EQ(ProPDFoptionsFree(options), 0);
    EXPECT_EQ(standin::liveExportOptions(), 0);
    // A freed object is known as freed.
    EXPECT_EQ(ProPDFoptionsFree(options), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProPDFExport(bracket, L"again.pdf", options), PRO_TK_BAD_INPUTS);
}

// Seven valid option objects are prepared first, so that a row fails for the one thing it gets
// wrong and not for a missing option. The rows that need no options pass null or plain values.
TEST_F(HostExport, RefusesWhatItCannotWrite) {
    ProPDFOptions pdf = nullptr;
    Pro2dExportdata data = nullptr;
    ProOutputBrepRepresentation brep = nullptr;
    ProOutputInclusion inclusion = nullptr;
    ProOutputLayerOptions layers = nullptr;
    ProShrinkwrapOptions shrinkwrap = nullptr;
    ProProductviewExportOptions productview = nullptr;
    ASSERT_EQ(ProPDFoptionsAlloc(&pdf), 0);
    ASSERT_EQ(Pro2dExportdataAlloc(&data), 0);
    ASSERT_EQ(ProOutputBrepRepresentationAlloc(&brep), 0);
    // One representation is switched on so that the 3D interface rows are not refused for an empty
    // choice.
    ASSERT_EQ(ProOutputBrepRepresentationFlagsSet(brep, 0, 0, 1, 0), 0);
    ASSERT_EQ(ProOutputInclusionAlloc(&inclusion), 0);
    ASSERT_EQ(ProOutputLayerOptionsAlloc(&layers), 0);
    ASSERT_EQ(ProShrinkwrapoptionsAlloc(1, &shrinkwrap), 0);
    ASSERT_EQ(ProShrinkwrapoptionsFacetedformatSet(shrinkwrap, PRO_SWFACETED_STL), 0);
    ASSERT_EQ(ProProductviewexportoptsAlloc(&productview), 0);
    ASSERT_EQ(ProProductviewexportoptsFormatSet(productview, PRO_PV_FORMAT_PVZ), 0);
    // Zeroed, so both paper sizes are 0. With the variable paper size chosen below, that is
    // exactly what the 0 x 0 row needs to be refused.
    ProPlotOptions plot = {};
    plot.paper_size = VARIABLE_SIZE_IN_MM_PLOT;
    plot.page_range_choice = PRO_PLOT_RANGE_ALL;
    // First and last sheet. The drawing is built without any further sheets, so a range from 2 to
    // 3 lies beyond it.
    const int range[2] = {2, 3};

    struct Case {
        const char* name;
        std::function<ProError()> call;
        ProError expected;
    };
    // The calls capture by reference and run only in the loop below, in this order. They share the
    // option objects, so what one row sets stays set for the later ones; a new row must not count
    // on fresh options.
    const std::vector<Case> cases = {
        {"PDF without options", [&] { return ProPDFExport(housing, L"x.pdf", nullptr); }, PRO_TK_BAD_INPUTS},
        {"PDF 3D of a drawing",
         [&] {
             // The mode itself is a valid one. The refusal has to come from the export, because a
             // drawing has no 3D content to write.
             ProPDFoptionsIntpropertySet(pdf, PRO_PDFOPT_EXPORT_MODE, PRO_PDF_3D_AS_NAMED_VIEWS);
             return ProPDFExport(housing, L"x.pdf", pdf);
         },
         PRO_TK_BAD_INPUTS},
        {"PDF mode 4", [&] { return ProPDFoptionsIntpropertySet(pdf, PRO_PDFOPT_EXPORT_MODE, 4); }, PRO_TK_BAD_INPUTS},
        {"PDF property 7", [&] { return ProPDFoptionsIntpropertySet(pdf, 7, 0); }, PRO_TK_BAD_INPUTS},
        {"PDF profile missing", [&] { return ProPDFWithProfileExport(housing, L"x.pdf", L"c:\\no.pro"); },
         PRO_TK_E_NOT_FOUND},
        {"2D of a part", [&] { return Pro2dExport(PRO_DXF_FILE, L"x.dxf", bracket, data); }, PRO_TK_BAD_INPUTS},
        {"2D value 0", [&] { return Pro2dExport(0, L"x.", housing, data); }, PRO_TK_BAD_INPUTS},
        {"2D range beyond the sheets",
         [&] {
             // The range counts only once selected sheets are asked for. The setters' results are
             // not looked at; the row judges the export alone.
             Pro2dExportdataSheetoptionSet(data, PRO2DEXPORT_SELECTED_SHEETS);
             Pro2dExportdataSheetsSet(data, range);
             return Pro2dExport(PRO_DWG_FILE, L"x.dwg", housing, data);
         },
         PRO_TK_BAD_INPUTS},
        {"output file value 0",
         [&] { return ProOutputFileWrite(bracket, L"x.", 0, nullptr, nullptr, nullptr, nullptr); }, PRO_TK_BAD_INPUTS},
        {"output file DXF of a part",
         [&] { return ProOutputFileWrite(bracket, L"x", PRO_DXF_FILE, nullptr, nullptr, nullptr, nullptr); },
         PRO_TK_BAD_INPUTS},
        {"output file STEP of a drawing",
         [&] { return ProOutputFileWrite(housing, L"x.stp", PRO_STEP_FILE, nullptr, nullptr, nullptr, nullptr); },
         PRO_TK_BAD_INPUTS},
        {"output file quality 0",
         [&] {
             // Only the first of the two values is 0, and that is enough for a refusal.
             const double none[2] = {0.0, 0.05};
             return ProOutputFileWrite(bracket, L"x.slp", PRO_RENDER_FILE, nullptr, nullptr, none, nullptr);
         },
         PRO_TK_BAD_INPUTS},
        {"difference report without a second model",
         [&] { return ProOutputFileWrite(bracket, L"diff", 39, nullptr, nullptr, nullptr, nullptr); },
         PRO_TK_BAD_INPUTS},
        {"3D interface value 0",
         [&] { return ProIntf3DFileWrite(bracket, 0, L"x", 0, nullptr, brep, inclusion, layers); }, PRO_TK_BAD_INPUTS},
        {"3D interface of a drawing",
         [&] { return ProIntf3DFileWrite(housing, PRO_INTF_EXPORT_STEP, L"x", 0, nullptr, brep, inclusion, layers); },
         PRO_TK_BAD_INPUTS},
        {"3D interface, unsupported configuration",
         [&] { return ProIntf3DFileWrite(bracket, PRO_INTF_EXPORT_STEP, L"x", 3, nullptr, brep, inclusion, layers); },
         PRO_TK_BAD_INPUTS},
        {"3D interface without inclusion",
         [&] { return ProIntf3DFileWrite(bracket, PRO_INTF_EXPORT_STEP, L"x", 0, nullptr, brep, nullptr, layers); },
         PRO_TK_BAD_INPUTS},
        {"3D interface, options of another kind",
         [&] {
             // The object is live but is a PDF options object, so the host has to check the kind
             // of a handle and not just whether it exists.
             return ProIntf3DFileWrite(bracket, PRO_INTF_EXPORT_STEP, L"x", 0, nullptr,
                                       reinterpret_cast<ProOutputBrepRepresentation>(pdf), inclusion, layers);
         },
         PRO_TK_BAD_INPUTS},
        {"shrinkwrap of a format", [&] { return ProSolidShrinkwrapCreate(format, nullptr, L"x", shrinkwrap); },
         PRO_TK_BAD_INPUTS},
        {"shrinkwrap format 4", [&] { return ProShrinkwrapoptionsFacetedformatSet(shrinkwrap, 4); }, PRO_TK_BAD_INPUTS},
        {"ProductView in no window", [&] { return ProProductviewFormattedExport(bracket, nullptr, L"x", productview); },
         PRO_TK_NOT_DISPLAYED},
        {"VRML into a missing folder", [&] { return ProExportVRML(nullptr, bracket, nullptr, L"c:\\missing\\"); },
         PRO_TK_BAD_INPUTS},
        {"raster of no window", [&] { return ProRasterFileWrite(7, 2, 10, 10, 300, PRORASTERTYPE_BMP, L"x.bmp"); },
         PRO_TK_BAD_INPUTS},
        {"plot of variable size 0 x 0", [&] { return ProPlotfileWrite(bracket, L"x.ps", &plot); }, PRO_TK_BAD_INPUTS},
        {"plot of an unknown paper size",
         [&] {
             // Works on a copy to leave the shared options unchanged, and gives a size of 10 x 10
             // so that the paper size is the only thing wrong.
             ProPlotOptions unknown = plot;
             unknown.paper_size = -1;
             unknown.paper_size_xy[0] = 10;
             unknown.paper_size_xy[1] = 10;
             return ProPlotfileWrite(bracket, L"x.ps", &unknown);
         },
         PRO_TK_BAD_INPUTS},
        {"printer unknown",
         [&] {
             ProPrintPrinterOpts printer = {};
             return ProPrintPrinterOptionsGet(L"LASER", &printer);
         },
         PRO_TK_E_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wrong code is recorded and the loop goes on, so one run shows every row that fails.
        EXPECT_EQ(c.call(), c.expected);
    }
    EXPECT_TRUE(standin::journalOf("export").empty());
    // All seven are still live: neither a refused setter nor a refused export may free its
    // options.
    EXPECT_EQ(standin::liveExportOptions(), 7);
    EXPECT_EQ(ProPDFoptionsFree(pdf), 0);
    EXPECT_EQ(Pro2dExportdataFree(data), 0);
    EXPECT_EQ(ProOutputBrepRepresentationFree(brep), 0);
    EXPECT_EQ(ProOutputInclusionFree(inclusion), 0);
    EXPECT_EQ(ProOutputLayerOptionsFree(layers), 0);
    EXPECT_EQ(ProShrinkwrapoptionsFree(shrinkwrap), 0);
    EXPECT_EQ(ProProductviewexportoptsFree(productview), 0);
    EXPECT_EQ(standin::liveExportOptions(), 0);
}

TEST_F(HostExport, RasterWritesOnlyAHeader) {
    // The raster function takes a window, and a model has one only after it is displayed.
    ASSERT_EQ(ProMdlDisplay(bracket), 0);
    int window = 0;
    ASSERT_EQ(ProMdlWindowGet(bracket, &window), 0);
    // The size is multiplied by the resolution: 1189 x 300 = 356700 and 841 x 300 = 252300.
    EXPECT_EQ(ProRasterFileWrite(window, 2, 1189, 841, 300, PRORASTERTYPE_TIFF, L"big.tif"), 0);
    std::string text = readFile("c:\\work\\big.tif");
    EXPECT_NE(text.find("pixels=356700x252300\n"), std::string::npos);
    // Real pixels at that size would number about 90 billion; the file must stay a few lines of
    // text.
    EXPECT_LT(text.size(), 1000u);
    // A width of 0 must be refused before the file is created, which the next check confirms.
    EXPECT_EQ(ProRasterFileWrite(window, 2, 0, 10, 300, PRORASTERTYPE_TIFF, L"none.tif"), PRO_TK_BAD_INPUTS);
    EXPECT_FALSE(fileExists("c:\\work\\none.tif"));
}

TEST_F(HostExport, PrintAppendsWithSaveMethodThreeAndReplacesWithOne) {
    ASSERT_EQ(ProMdlDisplay(bracket), 0);
    int window = 0;
    ASSERT_EQ(ProMdlWindowGet(bracket, &window), 0);
    ProPrintPrinterOpts printer = {};
    ProPrintMdlOpts model = {};
    ProPrintPlacementOpts placement = {};
    // The three option structures are filled by the host and then adjusted. The printer is found
    // although its name is given in lower case.
    ASSERT_EQ(ProPrintPrinterOptionsGet(L"hp_laser", &printer), 0);
    ASSERT_EQ(ProPrintMdlOptionsGet(bracket, &model), 0);
    ASSERT_EQ(ProPrintPlacementOptionsGet(&placement), 0);
    EXPECT_EQ(standin::narrowText(printer.printer_type), "HP_LASER");
    EXPECT_EQ(printer.send_to_printer, PRO_B_TRUE);
    // The stand-in has no printer devices.
    standin::copyToWide(printer.filename, PRO_PATH_SIZE, "out.plt");
    // The file name alone is not enough: saving to a file is still off, so the job would go to a
    // device.
    EXPECT_EQ(ProPrintExecute(window, &printer, &model, &placement), PRO_TK_BAD_INPUTS);

    // These two fields are all that changes before the same call succeeds; send_to_printer stays
    // as the host filled it.
    printer.save_to_file = PRO_B_TRUE;
    printer.save_method = PRINT_SAVE_APPEND_TO_FILE;
    ASSERT_EQ(ProPrintExecute(window, &printer, &model, &placement), 0);
    ASSERT_EQ(ProPrintExecute(window, &printer, &model, &placement), 0);
    std::string twice = readFile("c:\\work\\out.plt");
    // The first header must stand at offset 0. The search for the second starts one character
    // later so that it cannot find the same one again.
    size_t first = twice.find("VKSTANDIN-EXPORT ProPrintExecute\n");
    EXPECT_EQ(first, 0u);
    EXPECT_NE(twice.find("VKSTANDIN-EXPORT ProPrintExecute\n", first + 1), std::string::npos);

    // The file holds two prints by now, so finding a single header afterwards proves that it was
    // replaced.
    printer.save_method = PRINT_SAVE_SINGLE_FILE;
    ASSERT_EQ(ProPrintExecute(window, &printer, &model, &placement), 0);
    std::string once = readFile("c:\\work\\out.plt");
    // Starts at 1 to skip the header at offset 0; any other would be left over from an earlier
    // print.
    EXPECT_EQ(once.find("VKSTANDIN-EXPORT ProPrintExecute\n", 1), std::string::npos);
    EXPECT_NE(once.find("save_method=1\n"), std::string::npos);
}

TEST_F(HostExport, NamesTheHostChooses) {
    ModelBuilder("asm", "GEARBOX").component(11, "bracket.prt").write("c:\\work\\gearbox.asm");
    ProMdl gearbox = retrieve(L"gearbox", PRO_ASSEMBLY);
    makeFolder("c:\\out");
    // Only a folder is passed. The host takes the file name from the model, in lower case although
    // the model is called GEARBOX.
    EXPECT_EQ(ProExportVRML(nullptr, gearbox, nullptr, L"c:\\out\\"), 0);
    EXPECT_TRUE(fileExists("c:\\out\\gearbox.wrl"));

    ProOutputBrepRepresentation brep = nullptr;
    ProOutputInclusion inclusion = nullptr;
    ProOutputLayerOptions layers = nullptr;
    ASSERT_EQ(ProOutputBrepRepresentationAlloc(&brep), 0);
    ASSERT_EQ(ProOutputInclusionAlloc(&inclusion), 0);
    ASSERT_EQ(ProOutputLayerOptionsAlloc(&layers), 0);
    standin::setAssemblyConfigurations(PRO_INTF_EXPORT_CATIA_PRODUCT, {PRO_OUTPUT_ASSEMBLY_MULTI_FILES});
    standin::setBrepRepresentations(PRO_INTF_EXPORT_CATIA_PRODUCT, {{0, 1, 0, 0}});
    // Starts as true so that the false expected below must come from the call. Configuration 0 is
    // not in the list just set, yet asking about it is no error.
    ProBoolean supported = PRO_B_TRUE;
    EXPECT_EQ(ProOutputAssemblyConfigurationIsSupported(PRO_INTF_EXPORT_CATIA_PRODUCT, 0, &supported), 0);
    EXPECT_EQ(supported, PRO_B_FALSE);
    ASSERT_EQ(ProOutputBrepRepresentationFlagsSet(brep, 0, 1, 0, 0), 0);
    // The name is passed bare, and the host adds the format's own extension, .CATProduct.
    EXPECT_EQ(ProIntf3DFileWrite(gearbox, PRO_INTF_EXPORT_CATIA_PRODUCT, L"gearbox", PRO_OUTPUT_ASSEMBLY_MULTI_FILES,
                                 nullptr, brep, inclusion, layers),
              0);
    EXPECT_TRUE(fileExists("c:\\work\\gearbox.CATProduct"));
    ProOutputBrepRepresentationFree(brep);
    ProOutputInclusionFree(inclusion);
    ProOutputLayerOptionsFree(layers);

    // A drawing may be written as DXF here, unlike the part in the table of refusals, and the
    // extension is again added by the host.
    EXPECT_EQ(ProOutputFileWrite(housing, L"housing", PRO_DXF_FILE, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(fileExists("c:\\work\\housing.dxf"));
}

TEST_F(HostExport, DifferenceReport) {
    ProMdl other = retrieve(L"bracket2", PRO_PART);
    EXPECT_EQ(
        ProOutputFileWrite(bracket, L"ShowDiffModels", PRO_DIFFERENCE_REPORT_FILE, nullptr, nullptr, nullptr, other),
        0);
    std::string text = readFile("c:\\work\\ShowDiffModels.txt");
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(text.rfind("VKSTANDIN-EXPORT ProOutputFileWrite\ndifference report\n", 0), 0u) << text;
    // Whole numbers are printed without decimals, so 2.0 and 3.0 appear as 2 and 3.
    EXPECT_TRUE(containsBlock(text, "parameters\n  changed  MASS: 2 -> 3\n"));
}

}  // namespace
