// The batch driver: what its arguments make it process, a directory run in which some
// models fail, the display flag, a folder it cannot enter, and the steps of one model in
// their order, with the settings they leave behind.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "commands/commandFixture.h"
#include "driver.h"
#include "modelSession.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "support/modelBuilder.h"
#include "trace.h"
#include "util.h"

namespace {

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class DriverTest : public FullMenuFixture {
  protected:
    void SetUp() override {
        FullMenuFixture::SetUp();
        // A part, an assembly of it and of a shaft, a drawing of the part in the
        // working directory, and a part of its own in c:\lib\.
        ModelBuilder("prt", "BOLT").write("c:\\work\\bolt.prt");
        ModelBuilder("prt", "SHAFT").write("c:\\work\\shaft.prt");
        ModelBuilder("asm", "BOX").component(11, "bolt.prt").component(12, "shaft.prt").write("c:\\work\\box.asm");
        ModelBuilder("drw", "PLATE").drawingModel("bolt.prt").write("c:\\work\\plate.drw");
        ModelBuilder("prt", "NUT").write("c:\\lib\\nut.prt");
    }

    // Runs the driver and keeps what it traced.
    int run(const std::optional<std::string>& workDir, const std::optional<std::string>& modelName,
            int displayFlag = -1) {
        int result = 0;
        trace_ = stdoutOf([&] { result = doProcessAllModels(workDir, modelName, displayFlag); });
        return result;
    }
    bool traced(const std::string& line) const {
        return trace_.find(line) != std::string::npos;
    }
    std::string trace_;
};

// The arguments and the current model choose one branch; the others are ignored.
TEST_F(DriverTest, TheArgumentsChooseWhatIsProcessed) {
    struct Case {
        const char* name;
        std::optional<std::string> workDir;
        std::optional<std::string> modelName;
        bool current;
        const char* heading;
        std::vector<std::string> processed;
    } cases[] = {
        {"nothing",
         std::nullopt,
         std::nullopt,
         false,
         "sorry for this combination i do not know what i have to do ...",
         {}},
        {"empty texts", "", "", false, "sorry for this combination i do not know what i have to do ...", {}},
        {"a model name alone",
         std::nullopt,
         "nut.prt",
         false,
         "sorry for this combination i do not know what i have to do ...",
         {}},
        {"the current model",
         std::nullopt,
         std::nullopt,
         true,
         "analyze the current model <c:\\work\\box.asm> .....",
         {"box.asm"}},
        {"a model name without folder is ignored",
         "",
         "nut.prt",
         true,
         "analyze the current model <c:\\work\\box.asm> .....",
         {"box.asm"}},
        {"a named model before the current one",
         "c:\\lib\\",
         "nut.prt",
         true,
         "analyze the model <nut.prt> .....",
         {"nut.prt"}},
        {"a folder before the current model",
         "c:\\lib\\",
         std::nullopt,
         true,
         "analyze the workingDirectory <c:\\lib\\> ...",
         {"nut.prt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::resetSession();
        if (c.current) {
            open("c:\\work\\box.asm");
        }
        settings.SAVE_CURRENT_MODEL = 1;
        run(c.workDir, c.modelName);
        EXPECT_TRUE(traced(std::string(c.heading) + "\n")) << trace_;
        EXPECT_EQ(savedModelsIn(trace_), c.processed) << trace_;
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(traced("found a model that is active in ProE: <c:\\work\\box.asm>\n"), c.current);
        EXPECT_EQ(traced("could not found a current model ....\n"), !c.current);
    }
}

// The frames of the driver and of each model, as a reader of a long run finds them.
TEST_F(DriverTest, TheDriverFramesItsRunAndEachModel) {
    open("c:\\work\\bolt.prt");
    run(std::nullopt, std::nullopt);
    std::string stars(68, '*');
    std::string equals(55, '=');
    EXPECT_TRUE(containsBlock(trace_, "  \n  " + stars + "\n  doProcessAllModels () -> in\n  " + stars + "\n  \n"))
        << trace_;
    EXPECT_TRUE(containsBlock(trace_, "  \n  " + stars + "\n  doProcessAllModels () -> out: 0\n  " + stars + "\n  \n"));
    // With every step off a model's frame holds nothing else.
    EXPECT_TRUE(containsBlock(trace_, "    \n    " + equals + "\n    doProcessSingleModel () -> in\n    " + equals +
                                          "\n    \n    \n    " + equals + "\n    doProcessSingleModel () -> out\n    " +
                                          equals + "\n    \n"))
        << trace_;
}

// A model file that cannot be read and a model that cannot be saved: both are reported,
// every other model of the folder is still processed, and the message area counts the
// models through.
TEST_F(DriverTest, ADirectoryRunGoesOnPastFailingModels) {
    writeFile("c:\\work\\broken.prt", "{ this is no model file");
    standin::failModelFile("shaft.prt", standin::FileFault::Save);
    settings.SAVE_CURRENT_MODEL = 1;
    run("c:\\work\\", std::nullopt);

    EXPECT_TRUE(traced("found <5> models in workingDirectory\n")) << trace_;
    EXPECT_TRUE(traced("try to retrieve <3> of <5> model: <c:\\work\\broken.prt>\n"));
    EXPECT_EQ(savedModelsIn(trace_), (std::vector<std::string>{"bolt.prt", "box.asm", "plate.drw", "shaft.prt"}));
    for (const char* saved : {"bolt.prt.1", "box.asm.1", "plate.drw.1"}) {
        EXPECT_TRUE(fileExists(std::string("c:\\work\\") + saved)) << saved;
    }
    EXPECT_FALSE(fileExists("c:\\work\\shaft.prt.1"));
    EXPECT_TRUE(traced("retrieveModel (c:\\work\\broken.prt) -> out: -16\n")) << trace_;
    EXPECT_TRUE(traced("*** saveModel() -> ProMdlSave() : -17 = PRO_TK_CANT_WRITE\n"));
    EXPECT_EQ(countOf(trace_, "doProcessSingleModel () -> in"), 4);

    std::vector<std::string> progress;
    for (const std::string& message : messages()) {
        if (message.rfind("USER try to retrieve", 0) == 0) {
            progress.push_back(message);
        }
    }
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress[2], "USER try to retrieve %0d of %1d. model: %2s | 3, 5, c:\\work\\broken.prt");
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

TEST_F(DriverTest, AnAnalyzeOnlyTypeLimitsTheDirectoryRun) {
    settings.ANALYZE_ONLY_TYPE = "drw";
    settings.SAVE_CURRENT_MODEL = 1;
    run("c:\\work\\", std::nullopt);
    EXPECT_TRUE(traced("\"ANALYZE_ONLY_TYPE\" is active: <drw>\n"));
    EXPECT_TRUE(traced("found <1> models in workingDirectory\n"));
    EXPECT_EQ(savedModelsIn(trace_), (std::vector<std::string>{"plate.drw"}));
}

// -1 never displays; 0 displays named and directory models; 1 directory models only.
TEST_F(DriverTest, TheDisplayFlagSaysWhichModelsAreShown) {
    struct Case {
        int flag;
        bool named;
        bool directory;
    } cases[] = {{-1, false, false}, {0, true, true}, {1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        for (bool namedRun : {true, false}) {
            standin::resetSession();
            standin::openEmptyWindow();
            run("c:\\lib\\", namedRun ? std::optional<std::string>("nut.prt") : std::nullopt, c.flag);
            ProMdl shown = standin::windowList().front().model;
            bool displayed = shown != nullptr && shown == standin::findModel("nut.prt");
            EXPECT_EQ(displayed, namedRun ? c.named : c.directory) << (namedRun ? "named" : "directory");
        }
    }
}

// Nothing of a run may happen in whatever folder is current instead: no model, no save,
// no purge.
TEST_F(DriverTest, AFolderThatCannotBeEnteredIsNotProcessed) {
    ModelBuilder("prt", "BOLT").write("c:\\work\\bolt.prt.2");
    settings.SAVE_CURRENT_MODEL = 1;
    settings.PURGE_AFTER_PROCESS = 1;
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "named model" : "directory");
        run("c:\\nowhere\\", named ? std::optional<std::string>("bolt.prt") : std::nullopt);
        EXPECT_TRUE(traced("*** could not change to <c:\\nowhere\\>\n")) << trace_;
        EXPECT_EQ(countOf(trace_, "doProcessSingleModel () -> in"), 0);
        EXPECT_FALSE(traced("purge working directory"));
        EXPECT_TRUE(fileExists("c:\\work\\bolt.prt"));
        EXPECT_TRUE(fileExists("c:\\work\\bolt.prt.2"));
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    }
}

// A recursive step needs every model of the structure in session, so the walk runs
// without cache files; afterwards the cache setting is back, the analysis stays on.
TEST_F(DriverTest, ARecursiveStepWalksWithoutCacheFiles) {
    const std::string boxCache = "c:\\Melgrun\\alc\\c..work.box.asm.alc";
    ProMdl box = open("c:\\work\\box.asm");
    settings.USE_ALC_FILES = 1;
    settings.SEARCH_DRAWINGS_BY_REFERENCE = -1;
    settings.SAVE_MODELS_RECURSIVE = 1;
    trace_ = stdoutOf([&] { EXPECT_EQ(doProcessSingleModel(box), 0); });
    EXPECT_TRUE(containsBlock(trace_,
                              "    recursive is set:\n    => set USE_ALC_FILES to NO\n"
                              "    => set DO_ANALYZE_MODELSTRUCT to YES\n"))
        << trace_;
    EXPECT_TRUE(traced("save <4> models recursive\n")) << trace_;
    EXPECT_TRUE(traced("models that are modified:\n"));
    // (The drawing search by reference keeps the drawings' caches in any case.)
    EXPECT_FALSE(fileExists(boxCache));
    EXPECT_EQ(settings.USE_ALC_FILES, 1);
    EXPECT_EQ(settings.SEARCH_DRAWINGS_BY_REFERENCE, -1);
    EXPECT_EQ(settings.DO_ANALYZE_MODELSTRUCT, 1);

    // Without a recursive step the analysis it left on reads the caches again.
    settings.SAVE_MODELS_RECURSIVE = -1;
    trace_ = stdoutOf([&] { doProcessSingleModel(box); });
    EXPECT_FALSE(traced("recursive is set:"));
    EXPECT_TRUE(traced("visit the active model and print the tree: <box.asm>\n"));
    EXPECT_TRUE(fileExists(boxCache));
}

// The step headings of a trace, in order: each text framed by lines of 68 "-", without
// its indentation.
std::vector<std::string> stepHeadings(const std::string& trace) {
    const std::string frame(68, '-');
    std::vector<std::string> lines;
    for (size_t from = 0; from < trace.size();) {
        size_t end = trace.find('\n', from);
        end = end == std::string::npos ? trace.size() : end;
        std::string line = trace.substr(from, end - from);
        lines.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
        from = end + 1;
    }
    std::vector<std::string> headings;
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i] == frame && lines[i + 2] == frame) {
            headings.push_back(lines[i + 1]);
            i += 2;
        }
    }
    return headings;
}

// Every step on: the steps of one model run in their one order, which the user's
// settings never change (the parameters are set before the models are regenerated and
// saved, and the neutral data files are written last, of what was saved).
TEST_F(DriverTest, EveryStepRunsInItsOneOrder) {
    writeFile("c:\\work\\params.txt", "box.asm;FINISH;matt\n");
    settings.PRINT_MODELS_IN_SESSION = 1;
    settings.PRINT_BOM = 1;
    settings.DELETE_PARAMETERS = "QTY";
    settings.DELETE_PARAMETERS_CURRENT_MODEL = 1;
    settings.DELETE_PARAMETERS_RECURSIVE = 1;
    settings.SET_PARAMETERS = "FINISH,matt";
    settings.SET_PARAMETERS_CURRENT_MODEL = 1;
    settings.SET_PARAMETERS_RECURSIVE = 1;
    settings.PARAMETER_FILE_NAME = "params.txt";
    settings.SET_LAYER_STATUS = "DIMS,3";
    settings.REGENERATE_MODELS = 1;
    settings.REGENERATE_CURRENT_MODEL = 1;
    settings.REGENERATE_RECURSIVE = 1;
    settings.SAVE_CURRENT_MODEL = 1;
    settings.SAVE_MODELS_RECURSIVE = 1;
    settings.PRINT_PARAMETERS_CURRENT_MODEL = 1;
    settings.PRINT_PARAMETERS_RECURSIVE = 1;
    settings.DO_MODEL_CHECK = 1;
    settings.NDF_TYPES = "STEP";
    settings.CREATE_NDF_CURRENT_MODEL = 1;
    settings.CREATE_NDF_RECURSIVE = 1;
    struct Case {
        const char* file;
        std::vector<std::string> headings;
    };
    const Case cases[] = {
        {"c:\\work\\box.asm",
         {"models in session",
          "visit the active model and print the tree: <box.asm>",
          "get the single model names:",
          "get the single models that are in session:",
          "models that could not retrieved:",
          "models that are modified:",
          "try to print \"bill of material\" tree",
          "print bill of material for the single files (ignore status)",
          "delete parameters in model <box.asm>",
          "delete parameters recursive for <4> models",
          "set parameters for current model <box.asm>:",
          "set parameters recursive for <4> models",
          "set parameters from parameter file <params.txt> for model <box.asm>",
          "set parameters from parameter file <params.txt> for <4> models",
          "regenerate current model <box.asm>",
          "regenerate <4> models recursive",
          "save current model: <box.asm>",
          "save <4> models recursive",
          "parameter of the current model",
          "parameter of the models (4 models/recursive):",
          "call modelCheck",
          "create NDF for current model: <box.asm>",
          "create NDF recursive for <4> models"}},
        {"c:\\work\\plate.drw",
         {"models in session",
          "visit the active model and print the tree: <plate.drw>",
          "get the single model names:",
          "get the single models that are in session:",
          "models that could not retrieved:",
          "models that are modified:",
          "delete parameters in model <plate.drw>",
          "delete parameters recursive for <2> models",
          "set parameters for current model <plate.drw>:",
          "set parameters recursive for <2> models",
          "set parameters from parameter file <params.txt> for model <plate.drw>",
          "set parameters from parameter file <params.txt> for <2> models",
          "try to manipulate some layers",
          "regenerate current model <plate.drw>",
          "regenerate <2> models recursive",
          "save current model: <plate.drw>",
          "save <2> models recursive",
          "parameter of the current model",
          "parameter of the models (2 models/recursive):",
          "call modelCheck",
          "create NDF for current model: <plate.drw>",
          "create NDF recursive for <2> models"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        standin::resetSession();
        ProMdl model = open(c.file);
        trace_ = stdoutOf([&] { doProcessSingleModel(model); });
        EXPECT_EQ(stepHeadings(trace_), c.headings) << trace_;
    }
}

// A directory of n assemblies, each of a part of its own, and a drawing of one of them:
// the run walks every model with one listing of the folder for the versions and one
// search of its drawings, a directory of 40 models as one of 20, and writes the caches
// that processing each model on its own writes.
TEST_F(DriverTest, ADirectoryRunListsTheFolderOnceForAllItsWalks) {
    settings.DO_ANALYZE_MODELSTRUCT = 1;
    settings.SEARCH_FOR_DRAWINGS = 1;
    std::map<int, int> listings;
    for (int n : {20, 40}) {
        SCOPED_TRACE(std::to_string(n) + " assemblies");
        const std::string folder = "c:\\batch" + std::to_string(n) + "\\";
        for (int i = 0; i < n; ++i) {
            std::string part = "p" + std::to_string(i) + ".prt";
            put(folder + "a" + std::to_string(i) + ".asm", ModelBuilder("asm").component(11, part));
            put(folder + part, ModelBuilder("prt"));
        }
        put(folder + "a1.drw", ModelBuilder("drw").drawingModel("a1.asm"));
        ASSERT_EQ(setWorkingDirectory(folder), PRO_TK_NO_ERROR);
        std::vector<std::string> files = getProeFilesInWorkingDirectory(PRO_FILE_LIST_LATEST);
        ASSERT_EQ(setWorkingDirectory(std::string("c:\\work\\")), PRO_TK_NO_ERROR);
        ASSERT_EQ(files.size(), static_cast<size_t>(2 * n + 1));

        clearCaches();
        emptySession();
        resetDrawingSearch();
        for (const std::string& file : files) {
            std::string modelFile;
            int version = 0;
            splittVersionFromFileName(file, &modelFile, &version);
            run(folder, modelFile.substr(folder.size()));
        }
        std::map<std::string, std::string> oneByOne = cacheFiles();
        EXPECT_TRUE(cacheNames(folder + "a1.asm", "a1.drw"));

        clearCaches();
        emptySession();
        resetDrawingSearch();
        int before = folderListings();
        EXPECT_EQ(run(folder, std::nullopt), 0);
        listings[n] = folderListings() - before;
        EXPECT_EQ(cacheFiles(), oneByOne);
    }
    EXPECT_EQ(listings[40], listings[20]);
}

// The layer step is for drawings and drawing formats; the bill of materials for
// assemblies, and only when the structure was analysed.
TEST_F(DriverTest, StepsOfOneKindOfModelSkipTheOthers) {
    settings.SET_LAYER_STATUS = "DIMS,3";
    settings.PRINT_BOM = 1;
    struct Case {
        const char* file;
        int analyse;
        bool layers;
        bool bom;
    } cases[] = {
        {"c:\\work\\plate.drw", -1, true, false},
        {"c:\\work\\bolt.prt", 1, false, false},
        {"c:\\work\\box.asm", -1, false, false},
        {"c:\\work\\box.asm", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.analyse > 0 ? " analysed" : ""));
        settings.DO_ANALYZE_MODELSTRUCT = c.analyse;
        ProMdl model = open(c.file);
        trace_ = stdoutOf([&] { doProcessSingleModel(model); });
        EXPECT_EQ(traced("try to manipulate some layers\n"), c.layers);
        EXPECT_EQ(traced("try to print \"bill of material\" tree\n"), c.bom);
    }
}

}  // namespace
