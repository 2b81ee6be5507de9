// The neutral-data-file commands and the batch driver's runs from the menu: what each
// writes or processes, the picks that narrow a run, the ends without a current model,
// and the settings and working directory each leaves as it found them.
#include <string>
#include <vector>

#include "ProMdl.h"
#include "commands/commandFixture.h"
#include "modelSession.h"
#include "settings.h"
#include "standin.h"
#include "support/modelBuilder.h"
#include "util.h"

namespace {

class NdfCommandsTest : public FullMenuFixture {
  protected:
    void SetUp() override {
        FullMenuFixture::SetUp();
        // An assembly of two parts and a drawing of one of them, away from the working
        // directory; the drawing is found only by its reference to the part.
        ModelBuilder("prt", "BOLT").write("c:\\models\\bolt.prt");
        ModelBuilder("prt", "SHAFT").write("c:\\models\\shaft.prt");
        ModelBuilder("asm", "BOX").component(11, "bolt.prt").component(12, "shaft.prt").write("c:\\models\\box.asm");
        ModelBuilder("drw", "PLATE").drawingModel("bolt.prt").write("c:\\models\\plate.drw");
        settings.NDF_TYPES = "PRO_STEP_FILE";
    }

    // The files of c:\models\ with one extension, sorted.
    std::vector<std::string> written(const std::string& extension) const {
        std::vector<std::string> names;
        for (const char* name : {"bolt", "box", "plate", "shaft"}) {
            if (fileExists(std::string("c:\\models\\") + name + "." + extension)) {
                names.push_back(std::string(name) + "." + extension);
            }
        }
        return names;
    }
    static ProMdl currentModel() {
        for (const standin::WindowInfo& window : standin::windowList()) {
            if (window.current) {
                return window.model;
            }
        }
        return nullptr;
    }
};

// Each export command writes the files of its models and then leaves the settings, the
// working directory and the model on screen as they were.
TEST_F(NdfCommandsTest, TheExportCommandsWriteTheFilesOfTheirModels) {
    struct Case {
        const char* button;
        const char* command;
        std::vector<std::string> files;
    } cases[] = {
        {"NdfCurrent", "NdfCurrentModel", {"box.stp"}},
        {"NdfRecursive", "NdfRecursive", {"bolt.stp", "box.stp", "shaft.stp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        freshSession();
        removeTree("c:\\Melgrun\\trace\\" + std::string(c.command) + ".txt");
        for (const std::string& file : written("stp")) {
            removeTree("c:\\models\\" + file);
        }
        ProMdl box = open("c:\\models\\box.asm");
        std::string before = settingsText();
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        EXPECT_EQ(written("stp"), c.files);
        EXPECT_EQ(settingsText(), before);
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(currentModel(), box);
        EXPECT_TRUE(hasTraceFile(c.command));
        EXPECT_EQ(messages().back(), closingMessage(c.command));
    }
}

// An export whose host call fails, while the trace is off at work as by default: the
// command's trace names the model, the type and the host's code, no file is left, the
// failed type is not called a type that is not supported, the other types are still
// written, and the command ends with the failure message. The recursive command goes
// on with the other models.
TEST_F(NdfCommandsTest, AFailedExportNamesTheHostsCode) {
    struct Case {
        const char* button;
        const char* command;
        const char* ndfType;
        const char* failing;
        const char* file;
        const char* line;
    } cases[] = {
        {"NdfCurrent", "NdfCurrentModel", "PRO_INTF_EXPORT_STEP", "ProIntf3DFileWrite", "box.stp",
         "*** <box.asm>: export <PRO_INTF_EXPORT_STEP> failed: <PRO_TK_GENERAL_ERROR>\n"},
        {"NdfCurrent", "NdfCurrentModel", "PRO_PDF_EXPORT", "ProPDFExport", "box.pdf",
         "*** <box.asm>: export <PRO_PDF_EXPORT> failed: <PRO_TK_GENERAL_ERROR>\n"},
        {"NdfCurrent", "NdfCurrentModel", "PRORASTERTYPE_TIFF", "ProRasterFileWrite", "box.tif",
         "*** <box.asm>: export <PRORASTERTYPE_TIFF> failed: <PRO_TK_GENERAL_ERROR>\n"},
        // The model list comes in its own order; the first export is the one that fails.
        {"NdfRecursive", "NdfRecursive", "PRO_INTF_EXPORT_STEP", "ProOutputInclusionFlagsSet", nullptr,
         "export <PRO_INTF_EXPORT_STEP> failed: <PRO_TK_GENERAL_ERROR>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.ndfType);
        freshSession();
        removeTree("c:\\Melgrun\\trace\\" + std::string(c.command) + ".txt");
        settings.NDF_TYPES = std::string(c.ndfType) + ";PRO_VRML_FILE";
        ASSERT_GE(settings.TRACE_OFF_AT_WORK, 0);
        open("c:\\models\\box.asm");
        standin::injectFailure(c.failing, PRO_TK_GENERAL_ERROR);
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        std::string trace = traceText(std::string(c.command) + ".txt");
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_EQ(trace.find(std::string("not supported")), std::string::npos) << trace;
        if (c.file != nullptr) {
            EXPECT_FALSE(fileExists(std::string("c:\\models\\") + c.file));
            EXPECT_EQ(written("wrl"), std::vector<std::string>{"box.wrl"});
        } else {
            EXPECT_EQ(written("stp").size(), 2u);
            EXPECT_EQ(written("wrl"), (std::vector<std::string>{"bolt.wrl", "box.wrl", "shaft.wrl"}));
        }
        EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
        EXPECT_TRUE(closingMessages().empty());
    }
}

// The picked types stand in NDF_TYPES for the run; a cancel exports nothing, opens no
// trace file, and still ends with the model on screen and the closing message.
TEST_F(NdfCommandsTest, TheSelectedTypesAreTheOnlyOnesWritten) {
    settings.NDF_TYPES = "PRO_STEP_FILE;PRO_VRML_FILE;PRO_PDF_EXPORT";
    ProMdl box = open("c:\\models\\box.asm");
    pick({"PRO_STEP_FILE", "PRO_VRML_FILE"});
    ASSERT_EQ(press("NdfRecursiveSelect"), standin::Press::Ran);
    EXPECT_EQ(pickTitles(), std::vector<std::string>{"NdfRecursiveSelect"});
    EXPECT_EQ(written("stp"), (std::vector<std::string>{"bolt.stp", "box.stp", "shaft.stp"}));
    EXPECT_EQ(written("wrl"), (std::vector<std::string>{"bolt.wrl", "box.wrl", "shaft.wrl"}));
    EXPECT_TRUE(written("pdf").empty());
    EXPECT_EQ(settings.NDF_TYPES, "PRO_STEP_FILE;PRO_VRML_FILE;PRO_PDF_EXPORT");
    EXPECT_EQ(settings.CREATE_NDF_RECURSIVE, -1);
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");

    removeTree("c:\\Melgrun\\trace\\NdfRecursiveSelect.txt");
    standin::journalClear();
    ASSERT_EQ(press("NdfRecursiveSelect"), standin::Press::Ran);
    EXPECT_FALSE(hasTraceFile("NdfRecursiveSelect"));
    EXPECT_EQ(currentModel(), box);
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(messages().back(), closingMessage("NdfRecursiveSelect"));
}

// The drawings of a structure are searched by reference when the user's setting uses
// cache files; without any drawing the user is told and nothing is written.
TEST_F(NdfCommandsTest, TheDrawingsOfTheStructureAreExported) {
    struct Case {
        int useAlcFiles;
        std::vector<std::string> files;
        std::vector<std::string> notes;
    } cases[] = {
        {-1, {}, {"Could not found any drawing"}},
        {1, {"plate.stp"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useAlcFiles);
        freshSession();
        settings.USE_ALC_FILES = c.useAlcFiles;
        open("c:\\models\\box.asm");
        std::string before = settingsText();
        ASSERT_EQ(press("NdfRecursiveDrawing"), standin::Press::Ran);
        EXPECT_EQ(written("stp"), c.files);
        EXPECT_EQ(dialogTexts(), c.notes);
        EXPECT_EQ(settingsText(), before);
        EXPECT_EQ(shownFiles(), std::vector<std::string>{"c:\\Melgrun\\trace\\NdfRecursiveOnlyDrawings.txt"});
        EXPECT_EQ(messages().back(), closingMessage("NdfRecursiveOnlyDrawings"));
    }
}

// Every drawing of the working directory, in a session that holds no model.
TEST_F(NdfCommandsTest, TheDrawingsOfTheWorkingDirectoryAreExported) {
    struct Case {
        bool drawings;
        std::vector<std::string> files;
        std::vector<std::string> notes;
    } cases[] = {
        {false, {}, {"Could not found any drawing in working directory"}},
        {true, {"c:\\work\\plate.stp", "c:\\work\\sheet.stp"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawings ? "drawings" : "none");
        if (c.drawings) {
            ModelBuilder("prt", "BOLT").write("c:\\work\\bolt.prt");
            ModelBuilder("drw", "PLATE").drawingModel("bolt.prt").write("c:\\work\\plate.drw");
            ModelBuilder("drw", "SHEET").write("c:\\work\\sheet.drw");
        }
        freshSession();
        std::string before = settingsText();
        ASSERT_EQ(press("NdfDrawingsWorkDir"), standin::Press::Ran);
        std::vector<std::string> files;
        for (const char* file : {"c:\\work\\bolt.stp", "c:\\work\\plate.stp", "c:\\work\\sheet.stp"}) {
            if (fileExists(file)) {
                files.push_back(file);
            }
        }
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(dialogTexts(), c.notes);
        EXPECT_EQ(settingsText(), before);
        EXPECT_EQ(shownFiles(), std::vector<std::string>{"c:\\Melgrun\\trace\\NdfDrawingsWorkDir.txt"});
        EXPECT_EQ(messages().back(), closingMessage("NdfDrawingsWorkDir"));
    }
}

// Drawings of the working directory the host could not list or retrieve get no files:
// the trace says so, no note passes "none found" off as the answer, the other drawings
// are still written, and the command ends as a failure.
TEST_F(NdfCommandsTest, DrawingsOfTheWorkingDirectoryThatGetNoFilesAreSaidSo) {
    struct Case {
        const char* failing;
        std::vector<std::string> files;
        const char* line;
    } cases[] = {
        {"ProFilesList",
         {},
         "*** could not list all drawings of the working directory -> their ndf files are missing\n"},
        // The drawings come in the order of their names.
        {"ProMdlRetrieve", {"c:\\work\\sheet.stp"}, "*** could not retrieve <c:\\work\\plate.drw> -> no ndf files\n"},
    };
    ModelBuilder("prt", "BOLT").write("c:\\work\\bolt.prt");
    ModelBuilder("drw", "PLATE").drawingModel("bolt.prt").write("c:\\work\\plate.drw");
    ModelBuilder("drw", "SHEET").write("c:\\work\\sheet.drw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        freshSession();
        removeTree("c:\\work\\plate.stp");
        removeTree("c:\\work\\sheet.stp");
        settings.TRACE_OFF_AT_WORK = 1;
        standin::injectFailure(c.failing, PRO_TK_GENERAL_ERROR);
        ASSERT_EQ(press("NdfDrawingsWorkDir"), standin::Press::Ran);
        std::vector<std::string> files;
        for (const char* file : {"c:\\work\\plate.stp", "c:\\work\\sheet.stp"}) {
            if (fileExists(file)) {
                files.push_back(file);
            }
        }
        EXPECT_EQ(files, c.files);
        std::string trace = traceText("NdfDrawingsWorkDir.txt");
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_TRUE(dialogTexts().empty());
        EXPECT_EQ(failureMessages(), std::vector<std::string>{"NdfDrawingsWorkDir"});
    }
}

// Without a current model the export commands end without a word; the model run says
// there is none.
TEST_F(NdfCommandsTest, WithoutACurrentModelNothingIsDone) {
    struct Case {
        const char* button;
        const char* command;
        std::vector<std::string> messages;
    } cases[] = {
        {"NdfCurrent", "NdfCurrentModel", {}},
        {"NdfRecursive", "NdfRecursive", {}},
        {"NdfRecursiveSelect", "NdfRecursiveSelect", {}},
        {"NdfRecursiveDrawing", "NdfRecursiveOnlyDrawings", {}},
        {"ProcessModel", "ProcessModel", {"USER no current model"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        standin::journalClear();
        std::string before = settingsText();
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_FALSE(hasTraceFile(c.command));
        EXPECT_TRUE(pickTitles().empty());
        EXPECT_EQ(settingsText(), before);
    }
}

// The current model is processed in its own folder, as the model file it was read from.
TEST_F(NdfCommandsTest, TheModelRunWorksInTheModelsFolder) {
    settings.SAVE_CURRENT_MODEL = 1;
    open("c:\\models\\box.asm");
    ASSERT_EQ(press("ProcessModel"), standin::Press::Ran);
    std::string trace = traceText("ProcessModel.txt");
    EXPECT_TRUE(containsBlock(trace,
                              "    working directory is set to <c:\\models\\>\n"
                              "    modelName is set to <box.asm>\n"))
        << trace;
    EXPECT_TRUE(containsBlock(trace, "    analyze the model <box.asm> .....\n"));
    EXPECT_EQ(savedModelsIn(traceText("ProcessModel.txt")), std::vector<std::string>{"box.asm"});
    EXPECT_TRUE(fileExists("c:\\models\\box.asm.1"));
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(messages(), std::vector<std::string>{closingMessage("ProcessModel")});
}

// The directory runs go over the working directory, the picked type only when asked;
// a cancelled pick processes nothing but still closes the trace file.
TEST_F(NdfCommandsTest, TheDirectoryRunsProcessTheWorkingDirectory) {
    ModelBuilder("prt", "BOLT").write("c:\\work\\bolt.prt");
    ModelBuilder("drw", "PLATE").drawingModel("bolt.prt").write("c:\\work\\plate.drw");
    ModelBuilder("drw", "SHEET").write("c:\\work\\sheet.drw");
    settings.SAVE_CURRENT_MODEL = 1;
    struct Case {
        const char* button;
        const char* command;
        std::vector<std::string> picks;  // empty: none offered or cancelled
        std::vector<std::string> processed;
    } cases[] = {
        {"ProcessDirectory", "ProcessDirectory", {}, {"bolt.prt", "plate.drw", "sheet.drw"}},
        {"ProcessDirSelType", "ProcessDirectorySelect", {"drw"}, {"plate.drw", "sheet.drw"}},
        {"ProcessDirSelType", "ProcessDirectorySelect", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.picks.empty() ? "" : " " + c.picks.front()));
        freshSession();
        if (!c.picks.empty()) {
            pick(c.picks);
        }
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        EXPECT_EQ(savedModelsIn(traceText(std::string(c.command) + ".txt")), c.processed);
        EXPECT_FALSE(settings.ANALYZE_ONLY_TYPE.has_value());
        EXPECT_EQ(shownFiles(), std::vector<std::string>{"c:\\Melgrun\\trace\\" + std::string(c.command) + ".txt"});
        EXPECT_EQ(messages().back(), closingMessage(c.command));
    }
}

}  // namespace
