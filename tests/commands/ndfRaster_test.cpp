// Raster, plot and print exports: paper sizes, the sizes passed to the host, sheets,
// the display mode around the export, repeated prints; the PDF export's detour
// through TEMP.
#include <sys/stat.h>

#include <filesystem>

#include "commands/ndfFixture.h"
#include "modelsRetrieve.h"
#include "ndf.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "standinExport.h"
#include "util.h"

namespace {

// Adds nothing to the base fixture; it gives the tests below a suite name of their own. GoogleTest
// builds a new object for each TEST_F and runs SetUp before it, so the trace mark starts at 0
// every time. Within one test, the cases of a table stay apart through freshSession() and mark().
class NdfRasterTest : public NdfFixture {};

// Checks the paper size table in both directions, from name to value and from value to name and
// dimensions, then how the lookups answer values outside the table.
TEST_F(NdfRasterTest, PaperSizes) {
    // A width of -1 marks a size without fixed dimensions. The units differ between rows:
    // A_SIZE_PLOT is 11 by 8.5 inches, A4_SIZE_PLOT 297 by 210 millimetres.
    struct Case {
        const char* name;
        int value;
        double width;
        double height;
    };
    const std::vector<Case> cases = {
        {"A_SIZE_PLOT", 0, 11.0, 8.5},       {"B_SIZE_PLOT", 1, 17.0, 11.0},
        {"C_SIZE_PLOT", 2, 22.0, 17.0},      {"D_SIZE_PLOT", 3, 34.0, 22.0},
        {"E_SIZE_PLOT", 4, 44.0, 34.0},      {"A4_SIZE_PLOT", 5, 297.0, 210.0},
        {"A3_SIZE_PLOT", 6, 420.0, 297.0},   {"A2_SIZE_PLOT", 7, 594.0, 420.0},
        {"A1_SIZE_PLOT", 8, 841.0, 594.0},   {"A0_SIZE_PLOT", 9, 1189.0, 841.0},
        {"F_SIZE_PLOT", 10, 40.0, 28.0},     {"VARIABLE_SIZE_IN_MM_PLOT", 99, -1, -1},
        {"VARIABLE_SIZE_PLOT", 100, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(getPaperSizeFromName(c.name), c.value);
        // The name lookup must ignore case, since a format may be typed in lower case; the export
        // test below passes "a_size_plot".
        EXPECT_EQ(getPaperSizeFromName(platform::lowerCase(c.name)), c.value);
        // Both start at 0.0, a value no row expects, so the comparisons below show that the
        // function wrote its outputs, even where it returns -1.
        double width = 0.0;
        double height = 0.0;
        // For A4_SIZE_PLOT (5) this expects 0 with 297 and 210. For VARIABLE_SIZE_PLOT (100) it
        // expects -1, with -1 written to both outputs.
        EXPECT_EQ(getPaperSizeDimensions(c.value, &width, &height), c.width > 0 ? 0 : -1);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Value 100 does not round-trip: its printed name carries the unit, "VARIABLE_SIZE_PLOT
        // [inch]", which is not the name the lookup takes. Text from getPaperSizeName is therefore
        // for display, not for feeding back into getPaperSizeFromName.
        EXPECT_STREQ(getPaperSizeName(c.value), c.value == 100 ? "VARIABLE_SIZE_PLOT [inch]" : c.name);
    }
    // Set after the loop, so the exact comparison below covers just the failing calls. Between
    // them they must write these two lines in this order and nothing else.
    mark();
    EXPECT_EQ(getPaperSizeFromName("LETTER"), -1);
    EXPECT_STREQ(getPaperSizeName(11), "*** unknown paper size");
    double width = 0.0;
    double height = 0.0;
    EXPECT_EQ(getPaperSizeDimensions(-1, &width, &height), -1);
    EXPECT_EQ(traceSinceMark(),
              "-<T>-   *** unknown paper size\n"
              "-<T>-   *** unknown format\n");
    // The name functions return a readable text for a value outside their range, not a null
    // pointer, so callers can put the result straight into a trace line.
    EXPECT_STREQ(getPrintSaveMethodName(3), "PRINT_SAVE_APPEND_TO_FILE");
    EXPECT_STREQ(getPrintSaveMethodName(4), "*** unknown ProPrintSaveMethod");
    EXPECT_STREQ(getPrintSheetsName(2), "PRINT_SELECTED_SHEETS");
    EXPECT_STREQ(getPrintSheetsName(-1), "*** unknown ProPrintSheets");
}

// What each export hands the host for a size and a sheet range.
TEST_F(NdfRasterTest, SizesAndSheetsPassedToTheHost) {
    // An empty format or range means the argument is not given, which is when the defaults of the
    // model apply. The name is more than a label: the loop picks the plot or the print path by its
    // first four letters, so a new plot case has to begin with "plot".
    struct Case {
        const char* name;
        const char* ndfType;
        char model;  // 'p' part, 'd' drawing
        // Either a size name from the table or a "width:height" pair such as "8:6".
        std::optional<std::string> format;
        std::optional<std::string> range;
        int rotate;
        const char* file;
        // A subset of the export file's keys; keys that are not listed here are not checked.
        std::map<std::string, std::string> keys;
    };
    // Raster sizes are cut to whole numbers and multiplied by the dpi: 10 x 300 gives 3000 pixels,
    // A4 gives 297 x 300 = 89100, and 8.5 becomes 8. Plot and print keep fractions and a paper
    // size value. A drawing takes its size from its sheet, here A3 (6, 420 by 297); a rotated plot
    // keeps these numbers but changes the size to 99. Sheet choices are numbered differently: all,
    // current and range are 1, 2, 3 for a plot and 1, 0, 2 for a print.
    const std::vector<Case> cases = {
        {"raster default",
         "PRORASTERTYPE_TIFF",
         'p',
         std::nullopt,
         std::nullopt,
         0,
         "bracket.tif",
         {{"width", "10"}, {"height", "10"}, {"dpi", "300"}, {"pixels", "3000x3000"}}},
        {"raster w:h",
         "PRORASTERTYPE_TIFF",
         'p',
         "8:6",
         std::nullopt,
         0,
         "bracket.tif",
         {{"width", "8"}, {"height", "6"}}},
        {"raster cut to whole inches",
         "PRORASTERTYPE_TIFF",
         'p',
         "8.5:11",
         std::nullopt,
         0,
         "bracket.tif",
         {{"width", "8"}, {"height", "11"}}},
        // The table's millimetres go to the host as inches.
        {"raster A4",
         "PRORASTERTYPE_TIFF",
         'p',
         "A4_SIZE_PLOT",
         std::nullopt,
         0,
         "bracket.tif",
         {{"width", "297"}, {"height", "210"}, {"pixels", "89100x63000"}}},
        {"raster A",
         "PRORASTERTYPE_TIFF",
         'p',
         "a_size_plot",
         std::nullopt,
         0,
         "bracket.tif",
         {{"width", "11"}, {"height", "8"}}},
        {"plot of a part",
         "POSTSCRIPT",
         'p',
         std::nullopt,
         std::nullopt,
         0,
         "bracket.ps",
         {{"paper_size", "99"}, {"paper_size_xy", "297,210"}, {"page_range_choice", "1"}, {"output_quality", "3"}}},
        {"plot w:h",
         "POSTSCRIPT",
         'p',
         "210:297",
         std::nullopt,
         0,
         "bracket.ps",
         {{"paper_size", "99"}, {"paper_size_xy", "210,297"}}},
        {"plot A3",
         "POSTSCRIPT",
         'p',
         "A3_SIZE_PLOT",
         std::nullopt,
         0,
         "bracket.ps",
         {{"paper_size", "6"}, {"paper_size_xy", "420,297"}}},
        {"plot of a drawing",
         "COLORPOSTSC",
         'd',
         std::nullopt,
         std::nullopt,
         0,
         "housing.eps",
         {{"paper_size", "6"}, {"paper_size_xy", "420,297"}}},
        {"plot rotated",
         "COLORPOSTSC",
         'd',
         std::nullopt,
         std::nullopt,
         1,
         "housing.eps",
         {{"paper_size", "99"}, {"paper_size_xy", "420,297"}}},
        {"plot current sheet",
         "POSTSCRIPT",
         'd',
         std::nullopt,
         "current",
         0,
         "housing.ps",
         {{"page_range_choice", "2"}}},
        {"plot range",
         "POSTSCRIPT",
         'd',
         std::nullopt,
         "2,3",
         0,
         "housing.ps",
         {{"page_range_choice", "3"}, {"page_range", "2,3"}}},
        {"plot of a part ignores the range",
         "POSTSCRIPT",
         'p',
         std::nullopt,
         "2,3",
         0,
         "bracket.ps",
         {{"page_range_choice", "1"}}},
        {"print of a part",
         "TIFF",
         'p',
         std::nullopt,
         std::nullopt,
         0,
         "bracket.tif",
         {{"paper_size", "5"},
          {"paper_width", "297"},
          {"paper_height", "210"},
          {"use_solid_scale", "true"},
          {"use_drawing_size", "false"},
          {"rotate_plot", "false"}}},
        {"print A",
         "TIFF",
         'p',
         "A_SIZE_PLOT",
         std::nullopt,
         0,
         "bracket.tif",
         {{"paper_size", "0"}, {"paper_width", "11"}, {"paper_height", "8.5"}, {"use_solid_scale", "false"}}},
        {"print w:h",
         "JPEG",
         'p',
         "100:50",
         std::nullopt,
         0,
         "bracket.jpg",
         {{"paper_size", "99"}, {"paper_width", "100"}, {"paper_height", "50"}}},
        {"print of a drawing",
         "CGM",
         'd',
         std::nullopt,
         std::nullopt,
         0,
         "housing.cgm",
         {{"paper_size", "6"}, {"use_drawing_size", "true"}, {"use_solid_scale", "false"}, {"sheets", "1"}}},
        {"print current sheet", "CGM", 'd', std::nullopt, "CURRENT", 0, "housing.cgm", {{"sheets", "0"}}},
        {"print range", "CGM", 'd', std::nullopt, "2,4", 0, "housing.cgm", {{"sheets", "2"}, {"range", "2,4"}}},
        {"print rotated", "POSTSCRIPT", 'p', std::nullopt, std::nullopt, 1, "bracket.ps", {{"rotate_plot", "true"}}},
        {"print rotation only for PostScript",
         "TIFF",
         'p',
         std::nullopt,
         std::nullopt,
         1,
         "bracket.tif",
         {{"rotate_plot", "false"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Many cases write the same file name, bracket.tif for instance. Emptying the folder first
        // keeps a case from passing on the export of the case before it.
        freshSession();
        // rfind with position 0 tests for a prefix. PostScript can go out as a plot file or as a
        // print, and this setting decides: "plot of a part" runs with 1, while "print rotated",
        // also POSTSCRIPT, runs with -1 and is checked by a key of the print path. It is set in
        // every round so that no value carries over.
        settings.NDF_POSTSCRIPT_AS_PLOTFILE = std::string(c.name).rfind("plot", 0) == 0 ? 1 : -1;
        ProMdl model = modelOfKind(c.model);

        EXPECT_EQ(ndf(model, c.ndfType, c.format, c.range, c.rotate), 0);

        std::map<std::string, std::string> keys = exportFile(std::string("c:\\models\\") + c.file);
        for (const auto& [key, value] : c.keys) {
            // operator[] yields an empty string for a key the file lacks, so a missing key, or a
            // missing file, shows up as a failed comparison carrying the key's name.
            EXPECT_EQ(keys[key], value) << key;
        }
    }
}

// Follows the paper size through its three stages. The sheet gives A3, the rotation turns that
// into a variable size in millimetres with the same 420 by 297, and the format given by the caller
// then overrides both with A4, 297 by 210. The range "1,2" becomes choice 3 with the bounds 1 and
// 2.
TEST_F(NdfRasterTest, PlotTrace) {
    settings.NDF_POSTSCRIPT_AS_PLOTFILE = 1;
    ProMdl housing = drawing();
    // Marked after the drawing is loaded, so that the trace read below starts with the export
    // itself.
    mark();
    EXPECT_EQ(ndf(housing, "POSTSCRIPT", std::string("A4_SIZE_PLOT"), std::string("1,2"), 1), 0);
    EXPECT_TRUE(containsBlock(traceSinceMark(),
                              "-<T>-     sheetInfo.ProPlotPaperSize: <A3_SIZE_PLOT>\n"
                              "-<T>-     sheetInfo.width: <420>\n"
                              "-<T>-     sheetInfo.height: <297>\n"
                              "-<T>-     sheetInfo.units: <mm>\n"
                              "-<T>-     sheetInfo.orientation: <1>\n"
                              "-<T>-     reset sheetInfo for ndfType <POSTSCRIPT>\n"
                              "-<T>-       sheetInfo.ProPlotPaperSize: <VARIABLE_SIZE_IN_MM_PLOT>\n"
                              "-<T>-       sheetInfo.width: <420>\n"
                              "-<T>-       sheetInfo.height: <297>\n"
                              "-<T>-       sheetInfo.orientation: <1>\n"
                              "-<T>-     ... but the user wants other options: <A4_SIZE_PLOT>\n"
                              "-<T>-     sheetRange: <1,2>\n"
                              "-<T>-     plot-options:\n"
                              "-<T>-       plotOptions.plotter_name: \"POSTSCRIPT\"\n"
                              "-<T>-       plotOptions.paper_size: A4_SIZE_PLOT\n"
                              "-<T>-       plotOptions.paper_size_xy[0]: 297.000000\n"
                              "-<T>-       plotOptions.paper_size_xy[1]: 210.000000\n"
                              "-<T>-       plotOptions.output_quality : 3\n"
                              "-<T>-       plotOptions.user_scale: 1.000000\n"
                              "-<T>-       plotOptions.pen_slew: 1\n"
                              "-<T>-       plotOptions.pen_velocity[0]: 0.000000\n"
                              "-<T>-       plotOptions.pen_velocity[1]: 0.000000\n"
                              "-<T>-       plotOptions.page_range_choice: 3\n"
                              "-<T>-       plotOptions.page_range[0]: 1\n"
                              "-<T>-       plotOptions.page_range[1]: 2\n"
                              "-<T>-       plotOptions.segmented_output: 0\n"
                              "-<T>-       plotOptions.label_plot: 0\n"
                              "-<T>-       plotOptions.separate_plot_files: 0\n"
                              "-<T>-     call ProPlotfileWrite() ...\n"
                              "-<T>-     ... end ProPlotfileWrite()\n"));
}

// Pins the whole option dump of a default print, so a changed default shows up here even where no
// export key covers it. A part gets A4 and solid scaling, with the drawing options off. The file
// name is traced without its folder, although the export ends up beside the model in "c:\models\".
// The save method is append, the reason an old output file has to go before a print.
TEST_F(NdfRasterTest, PrintTrace) {
    ProMdl bracket = part();
    mark();
    EXPECT_EQ(ndf(bracket, "TIFF", std::nullopt, std::nullopt, 0), 0);
    EXPECT_TRUE(containsBlock(traceSinceMark(),
                              "-<T>-     options:\n"
                              "-<T>-       --- printerOptions ---\n"
                              "-<T>-         printer_type: <TIFF>\n"
                              "-<T>-         paperSize:\n"
                              "-<T>-           size  : <A4_SIZE_PLOT>\n"
                              "-<T>-           width : <297.000000>\n"
                              "-<T>-           height: <210.000000>\n"
                              "-<T>-         quantity: <1>\n"
                              "-<T>-         File related options:\n"
                              "-<T>-           save_to_file: <PRO_B_TRUE>\n"
                              "-<T>-           save_method : <PRINT_SAVE_APPEND_TO_FILE>\n"
                              "-<T>-           filename    : <bracket.tif>\n"
                              "-<T>-           delete_after: <PRO_B_FALSE>\n"
                              "-<T>-         Print command options:\n"
                              "-<T>-           send_to_printer: <PRO_B_FALSE>\n"
                              "-<T>-           print_command  : <>\n"
                              "-<T>-           pen_table      : <>\n"
                              "-<T>-         Printer specific options:\n"
                              "-<T>-           sw_handshake: <PRO_B_FALSE>\n"
                              "-<T>-           roll_media  : <PRO_B_FALSE>\n"
                              "-<T>-           use_ttf     : <PRO_B_TRUE>\n"
                              "-<T>-           slew        : <1.000000>\n"
                              "-<T>-           rotate_plot : <PRO_B_FALSE>\n"
                              "-<T>-       --- modelOptions ---\n"
                              "-<T>-         mdl    : <bracket.prt>\n"
                              "-<T>-         quality: <No line check>\n"
                              "-<T>-         Options available only with solid objects:\n"
                              "-<T>-           use_solid_scale: <PRO_B_TRUE>\n"
                              "-<T>-         Options available only with drawing objects:\n"
                              "-<T>-           use_drawing_size: <PRO_B_FALSE>\n"
                              "-<T>-           draw_format     : <PRO_B_FALSE>\n"
                              "-<T>-           segmented       : <PRO_B_FALSE>\n"
                              "-<T>-           layer_only      : <PRO_B_FALSE>\n"
                              "-<T>-           layer_name      : <>\n"
                              "-<T>-           sheets          : <PRINT_ALL_SHEETS>\n"
                              "-<T>-           range           : [0][0]\n"
                              "-<T>-       --- placementOptions ---\n"
                              "-<T>-         scale       : <1.000000>\n"
                              "-<T>-         offset      : [0.000000][0.000000]\n"
                              "-<T>-         keep_panzoom: <PRO_B_FALSE>\n"
                              "-<T>-         options for clipping:\n"
                              "-<T>-           clip_plot         : <PRO_B_FALSE>\n"
                              "-<T>-           shift_to_ll_corner: <PRO_B_FALSE>\n"
                              "-<T>-           clip_area         : [0.000000][0.000000][0.000000][0.000000]\n"
                              "-<T>-         options for label:\n"
                              "-<T>-           place_label : <PRO_B_FALSE>\n"
                              "-<T>-           label_height: <0.000000>\n"
                              "-<T>-     call ProPrintExecute() ...\n"
                              "-<T>-     ... end ProPrintExecute()\n"));
}

// For a model that is not a drawing, a print other than PostScript replaces the display option
// "shade" by "wireframe" while the host runs and puts the old value back afterwards. The option
// belongs to the user's session, so leaving it switched would change the screen display after an
// export.
TEST_F(NdfRasterTest, DisplayModeAroundThePrint) {
    // Here "before" is the option set ahead of the export, or empty to leave it unset; "during" is
    // what the host recorded in the export file; "after" is what the session holds once ndf has
    // returned.
    struct Case {
        const char* name;
        const char* ndfType;
        char model;
        std::optional<std::string> before;
        std::string during;
        std::string after;
    };
    // The comparison with "shade" ignores case, but the value is restored as it was spelled:
    // "Shade" comes back as "Shade". An unset option cannot be told from the default afterwards,
    // since it ends as "shade".
    const std::vector<Case> cases = {
        {"shade becomes wireframe", "TIFF", 'p', "shade", "wireframe", "shade"},
        {"any case", "JPEG", 'p', "Shade", "wireframe", "Shade"},
        {"empty becomes shade afterwards", "hp_gl", 'p', std::nullopt, "wireframe", "shade"},
        {"other value kept", "TIFF", 'p', "hiddenline", "hiddenline", "hiddenline"},
        {"not for PostScript", "POSTSCRIPT", 'p', "shade", "shade", "shade"},
        {"not for drawings", "TIFF", 'd', "shade", "shade", "shade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case with the unset option follows one that leaves "Shade" behind, so it depends on
        // the fresh session dropping the option.
        freshSession();
        if (c.before) {
            ASSERT_EQ(setConfigProOption("display", c.before->c_str()), 0);
        }
        ProMdl model = modelOfKind(c.model);
        // The comparison is exact and everything unlisted falls through to "plt", which fits
        // "hp_gl" here. A new case of another type, such as CGM with its "cgm" files, needs a
        // branch of its own.
        const char* extension = std::string(c.ndfType) == "TIFF"         ? "tif"
                                : std::string(c.ndfType) == "JPEG"       ? "jpg"
                                : std::string(c.ndfType) == "POSTSCRIPT" ? "ps"
                                                                         : "plt";
        EXPECT_EQ(ndf(model, c.ndfType, std::nullopt, std::nullopt, 0), 0);
        std::string file = std::string("c:\\models\\") + (c.model == 'p' ? "bracket." : "housing.") + extension;
        EXPECT_EQ(exportFile(file)["display"], c.during);
        // Compares the whole list, so an export that added a second "display" value beside the old
        // one, instead of replacing it, would fail too.
        EXPECT_EQ(standin::configValues("display"), std::vector<std::string>{c.after});
    }
    // A plot file never switches, but sets an empty option to "shade" afterwards.
    standin::resetSession();
    // With the session reset, the option has no value when the plot starts. The "shade" found at
    // the end therefore comes from the export, and the empty "display" in the file shows that it
    // was set after the host had written, not before.
    settings.NDF_POSTSCRIPT_AS_PLOTFILE = 1;
    ProMdl bracket = part();
    EXPECT_EQ(ndf(bracket, "POSTSCRIPT", std::nullopt, std::nullopt, 0), 0);
    EXPECT_EQ(exportFile("c:\\models\\bracket.ps")["display"], "");
    EXPECT_EQ(standin::configValues("display"), std::vector<std::string>{"shade"});
}

// A type that the add-in's own table lacks is still passed on to the host, with "plt" as the file
// extension and a "+++" line in the trace.
TEST_F(NdfRasterTest, PrinterTypesTheTableDoesNotList) {
    standin::addPrinterType("MYPLOTTER");
    ProMdl bracket = part();
    mark();
    EXPECT_EQ(ndf(bracket, "myplotter", std::nullopt, std::nullopt, 0), 0);
    EXPECT_TRUE(fileExists("c:\\models\\bracket.plt"));
    EXPECT_NE(traceSinceMark().find("+++ found no ndfType <myplotter> -> try to create plt with this type\n"),
              std::string::npos);
    // A new mark separates the two exports. "hp_plotter" is in the table, so its part of the trace
    // must hold no "+++" line; without the mark the line from "myplotter" would be found again.
    mark();
    EXPECT_EQ(ndf(bracket, "hp_plotter", std::nullopt, std::nullopt, 0), 0);
    EXPECT_EQ(traceSinceMark().find("+++"), std::string::npos);
}

// The host appends to a file of that name; a second export must replace the first.
TEST_F(NdfRasterTest, PrintingAgainReplacesTheFile) {
    ProMdl bracket = part();
    EXPECT_EQ(ndf(bracket, "TIFF", std::nullopt, std::nullopt, 0), 0);
    // Kept as the reference for both checks below. Appended output would make the file longer than
    // this text.
    std::string first = readFile("c:\\models\\bracket.tif");
    EXPECT_EQ(ndf(bracket, "TIFF", std::nullopt, std::nullopt, 0), 0);
    EXPECT_EQ(readFile("c:\\models\\bracket.tif"), first);

    // An old file that cannot be removed is not appended to.
    std::filesystem::permissions(posix("c:\\models\\bracket.tif"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Deleting a file on a POSIX system needs write permission on its folder, not on the file. The
    // expected refusal therefore rests on the removal step respecting the file's missing write
    // permission.
    mark();
    EXPECT_EQ(ndf(bracket, "TIFF", std::nullopt, std::nullopt, 0), -1);
    EXPECT_NE(
        traceSinceMark().find("*** could not remove the old output file <bracket.tif> -> no ndfFile of type <TIFF>\n"),
        std::string::npos);
    // The two calls are those of the successful exports. The third attempt must stop before it
    // reaches the host, because the host would append to the file that is still there.
    EXPECT_EQ(standin::callCount("ProPrintExecute"), 2);
    EXPECT_EQ(readFile("c:\\models\\bracket.tif"), first);
}

// The PDF is written to the TEMP folder, moved next to the model, and the command that runs after
// an export is then told about the final place. The checks cover each of these steps and the state
// left behind.
TEST_F(NdfRasterTest, PdfThroughTempWhenTheFolderNameIsNotPlain) {
    // The byte outside ASCII is what makes the folder name count as having bad characters. The
    // escape ends at the "l", which is no hexadecimal digit; a letter from a to f in that place
    // would be read as part of it.
    const std::string folder = "c:\\mod\xe8le\\";
    makeFolder(folder);
    makeFolder("c:\\temp");
    platform::setEnv("TEMP", "c:\\temp");
    // Built by hand because the fixture's load() writes to "c:\models\", whose plain name would
    // not lead to the detour.
    ModelBuilder housing("drw", "HOUSING");
    housing.write(folder + "housing.drw");
    // An older file at the target checks that the move replaces it. The text has no export
    // function in it, so the check for "ProPDFExport" cannot be met by this file.
    writeFile(folder + "housing.pdf", "an older export\n");
    ProMdl model = nullptr;
    ASSERT_EQ(retrieveModelFromPath(folder + "housing.drw", &model), 0);
    writePostCommand("c:\\tools\\post.sh");
    settings.NDF_SYSTEM_COMMAND = "c:\\tools\\post.sh";
    mark();

    EXPECT_EQ(ndf(model, "PRO_PDF_EXPORT", std::nullopt, std::nullopt, 0), 0);

    EXPECT_EQ(exportFile(folder + "housing.pdf")["function"], "ProPDFExport");
    EXPECT_FALSE(fileExists("c:\\temp\\housing.pdf"));
    // The line names the model's folder for the PDF too, not "c:\temp", so the command ran after
    // the move. Reading "post.out" from that folder also shows which working directory it ran in,
    // and a single line shows that it ran once.
    EXPECT_EQ(readFile(folder + "post.out"), folder + "|housing.drw|" + folder + "|housing.pdf|297|210|0\n");
    std::string trace = traceSinceMark();
    EXPECT_NE(trace.find("output directory <" + folder + "> has bad characters ...\n"), std::string::npos);
    EXPECT_NE(trace.find("try to use directory <c:\\temp>\n"), std::string::npos);
    // The traced target has two backslashes before the file name, because the folder already ends
    // in one and another is put between. The text has to match exactly, so a change to how the
    // path is joined shows up here.
    EXPECT_NE(trace.find("try to move <c:\\temp\\housing.pdf> to <" + folder + "\\housing.pdf>\n"), std::string::npos);
    // The command ran in the model's folder, so this checks that the working directory is back
    // where it was before the export.
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");

    // Without TEMP the export goes into the folder itself.
    platform::unsetEnv("TEMP");
    mark();
    // This type name leads to the same host function as PRO_PDF_EXPORT, as the check of the file
    // shows. The missing TEMP is traced but does not fail the export.
    EXPECT_EQ(ndf(model, "PRO_PDF_2D_DRAWING", std::nullopt, std::nullopt, 0), 0);
    EXPECT_NE(traceSinceMark().find("*** could not get environment variable \"temp\" -> try to use directory <" +
                                    folder + ">\n"),
              std::string::npos);
    EXPECT_EQ(exportFile(folder + "housing.pdf")["function"], "ProPDFExport");
}

// The temporary folder on another file system than the model's: the file is copied
// back, replacing an older one, and removed from the temporary folder.
TEST_F(NdfRasterTest, PdfMovedBackAcrossFileSystems) {
    // A writable array and not a string literal, because mkdtemp replaces the six X in place.
    // After the condition below, it holds the name of the folder that was made.
    char pattern[] = "/dev/shm/vk-temp-XXXXXX";
    struct stat shm = {};
    struct stat drive = {};
    // Differing device numbers are what make a plain rename impossible and force the copy. The
    // order matters: mkdtemp comes last, so no folder is created when one of the earlier tests
    // already leads to the skip.
    if (stat("/dev/shm", &shm) != 0 || stat(root_.c_str(), &drive) != 0 || shm.st_dev == drive.st_dev ||
        mkdtemp(pattern) == nullptr) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    // Gives the folder a drive letter, so that the code under test can reach it through a Windows
    // path in TEMP.
    platform::mapDrive('t', pattern);
    platform::setEnv("TEMP", "t:\\");
    const std::string folder = "c:\\mod\xe8le\\";
    ModelBuilder("drw", "HOUSING").write(folder + "housing.drw");
    writeFile(folder + "housing.pdf", "an older export\n");
    ProMdl model = nullptr;
    ASSERT_EQ(retrieveModelFromPath(folder + "housing.drw", &model), 0);

    EXPECT_EQ(ndf(model, "PRO_PDF_EXPORT", std::nullopt, std::nullopt, 0), 0);

    EXPECT_EQ(exportFile(folder + "housing.pdf")["function"], "ProPDFExport");
    // Looks at the host path directly, not through the drive mapping. A copy without the removal
    // would leave the PDF here.
    EXPECT_FALSE(std::filesystem::exists(std::string(pattern) + "/housing.pdf"));
    platform::unsetEnv("TEMP");
    // The folder lies outside the test drive, so the test has to delete it itself.
    std::filesystem::remove_all(pattern);
}

// Covers how the sheet choice and the profile setting reach the PDF export, and how a profile that
// is missing or too long ends it.
TEST_F(NdfRasterTest, PdfSheetsAndProfile) {
    ProMdl housing = drawing();
    EXPECT_EQ(ndf(housing, "PRO_PDF_EXPORT", std::nullopt, std::string("current"), 0), 0);
    EXPECT_EQ(exportFile("c:\\models\\housing.pdf")["sheets"], "0");
    EXPECT_EQ(ndf(housing, "PRO_PDF_EXPORT", std::nullopt, std::string("2,3"), 0), 0);
    EXPECT_EQ(exportFile("c:\\models\\housing.pdf")["sheets"], "2");
    EXPECT_EQ(exportFile("c:\\models\\housing.pdf")["sheet_range"], "2,3");

    writeFile("c:\\profiles\\a3.pdfprofile", "profile\n");
    // A profile in the settings switches the export to another host function, which the "function"
    // key of the file makes visible.
    settings.NDF_PDF_PROFILE = "c:\\profiles\\a3.pdfprofile";
    EXPECT_EQ(ndf(housing, "PRO_PDF_EXPORT", std::nullopt, std::nullopt, 0), 0);
    EXPECT_EQ(exportFile("c:\\models\\housing.pdf")["function"], "ProPDFWithProfileExport");
    EXPECT_EQ(exportFile("c:\\models\\housing.pdf")["profile"], "c:\\profiles\\a3.pdfprofile");
    settings.NDF_PDF_PROFILE = "c:\\profiles\\missing";
    // The host's error code comes back unchanged from ndf, whereas a refusal by the add-in itself,
    // as further down, is -1.
    EXPECT_EQ(ndf(housing, "PRO_PDF_EXPORT", std::nullopt, std::nullopt, 0), PRO_TK_E_NOT_FOUND);
    // Export options are allocated by the host and must be given back. Checking right after a
    // failed export shows that the error path releases them as well.
    EXPECT_EQ(standin::liveExportOptions(), 0);

    // A profile too long to hand over: refused before the export, so no command runs
    // for a file that was never asked for.
    writePostCommand("c:\\tools\\post.sh");
    settings.NDF_SYSTEM_COMMAND = "c:\\tools\\post.sh";
    // The path is 12 + 300 = 312 characters long.
    settings.NDF_PDF_PROFILE = "c:\\profiles\\" + std::string(300, 'p');
    // Both functions are counted together, so falling back to the export without a profile would
    // be noticed as well.
    int exports = standin::callCount("ProPDFWithProfileExport") + standin::callCount("ProPDFExport");
    mark();
    EXPECT_EQ(ndf(housing, "PRO_PDF_EXPORT", std::nullopt, std::nullopt, 0), -1);
    EXPECT_NE(traceSinceMark().find("*** callProPDFExport: profile <"), std::string::npos) << traceSinceMark();
    EXPECT_EQ(standin::callCount("ProPDFWithProfileExport") + standin::callCount("ProPDFExport"), exports);
    // The command would leave "post.out" in the model's folder, so its absence shows that a
    // refused export does not start it.
    EXPECT_FALSE(fileExists("c:\\models\\post.out"));
    EXPECT_EQ(standin::liveExportOptions(), 0);
}

// Any sheet range but "all" and "current" is the host's to read: the PDF export hands
// the text over as it stands, and the host writes it or refuses it. Only a text the
// host's field cannot hold is refused before the host sees it.
TEST_F(NdfRasterTest, PdfSheetRangeTextGoesToTheHost) {
    // The result tells who refused: 0 is a written file, a PRO_TK code comes from the host, and -1
    // means that the add-in stopped before calling it.
    struct Case {
        std::string range;
        int result;
        const char* line;  // "" for none
    };
    const std::string tooLong(300, '1');
    // The drawing has four sheets, so "1-3,4" names existing ones and "9" does not. The add-in
    // does not judge either; the host's answer decides. The text of 300 digits exceeds the limit
    // of 259 and never gets that far.
    const std::vector<Case> cases = {
        {"3", 0, ""},
        {"1-3,4", 0, ""},
        {"2,3", 0, ""},
        {"2,x", PRO_TK_BAD_INPUTS, "*** <housing.drw>: export <PRO_PDF_EXPORT> failed: <PRO_TK_BAD_INPUTS>\n"},
        {"9", PRO_TK_BAD_INPUTS, "*** <housing.drw>: export <PRO_PDF_EXPORT> failed: <PRO_TK_BAD_INPUTS>\n"},
        {"", PRO_TK_BAD_INPUTS, "*** <housing.drw>: export <PRO_PDF_EXPORT> failed: <PRO_TK_BAD_INPUTS>\n"},
        {tooLong, -1, "is longer than 259 characters\n"},
    };
    ProMdl housing = drawing();
    for (const Case& c : cases) {
        // Cuts the label to ten characters, so a failure of the long case does not print all 300
        // digits.
        SCOPED_TRACE(c.range.substr(0, 10));
        // Without this, the PDF of an earlier case would hide that a refused one wrote nothing.
        // Removing a file that does not exist is no error, so the first round passes as well.
        std::filesystem::remove(posix("c:\\models\\housing.pdf"));
        int exports = standin::callCount("ProPDFExport");
        mark();
        EXPECT_EQ(ndf(housing, "PRO_PDF_EXPORT", std::nullopt, c.range, 0), c.result);
        std::string trace = traceSinceMark();
        EXPECT_NE(trace.find("sheetRange: <" + c.range + ">\n"), std::string::npos);
        // This message would mean that the add-in had parsed the range itself, which the PDF
        // export must leave to the host.
        EXPECT_EQ(trace.find("*** bad sheetRange"), std::string::npos) << trace;
        if (*c.line != '\0') {
            EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        }
        // "2,x" and "9" still count as one call, because the host has to see them to refuse them;
        // the text that is too long adds none.
        EXPECT_EQ(standin::callCount("ProPDFExport"), exports + (c.result == -1 ? 0 : 1));
        std::map<std::string, std::string> file = exportFile("c:\\models\\housing.pdf");
        // A file must exist exactly when the export reports success, so a refusal may not leave a
        // partial one.
        EXPECT_EQ(file.empty(), c.result != 0);
        if (c.result == 0) {
            // Even a single sheet such as "3" goes over as a selected range, with its text
            // unchanged in "sheet_range".
            EXPECT_EQ(file["sheets"], "2");
            EXPECT_EQ(file["sheet_range"], c.range);
        }
        // Checked in every round, so success, refusal by the host and refusal before the call must
        // each release the options.
        EXPECT_EQ(standin::liveExportOptions(), 0);
    }
}

}  // namespace
