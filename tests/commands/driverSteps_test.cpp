// The batch steps, each on one model and on a list of models, with its setting on and
// off; then what single steps do with their list settings, layers, erasing and purge.
#include <optional>
#include <string>
#include <vector>

#include "ProLayer.h"
#include "ProMdl.h"
#include "commands/ndfFixture.h"
#include "driver.h"
#include "modelSession.h"
#include "modelsRetrieve.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

// Runs the batch steps on models made with ModelBuilder and judges each by what it leaves behind:
// trace text, files on disk, parameters, and the calls and session state that the standin
// functions report. A test sets up the session, changes global settings, calls mark(), runs one
// step and compares traceSinceMark() with the expected lines. Settings, trace state and session
// are shared by the whole program, so each test begins with freshSession(), directly or through
// twoParts(). The large table test repeats that for every combination it runs.
const std::string frameLine = "--------------------------------------------------------------------";

// A step's heading as the trace shows it at the first indentation.
std::string heading(const std::string& text) {
    // Gives five whole lines: blank, frame, text, frame, blank. The result ends with a newline, so
    // a caller can append the line that has to follow directly, as the layer and bill of materials
    // tests do.
    return "-<T>-   \n-<T>-   " + frameLine + "\n-<T>-   " + text + "\n-<T>-   " + frameLine + "\n-<T>-   \n";
}

// Searches the whole call log, not just the calls since mark(). It answers whether a host function
// was called for this model at least once, whatever arguments follow the handle.
bool calledWith(const char* function, ProMdl model) {
    std::string handle = "model " + std::to_string(standin::modelNumber(model));
    for (const standin::CallRecord& call : standin::callLog()) {
        // The std::string around call.function makes == compare text; two plain char pointers
        // would compare addresses. rfind with position 0 accepts the handle at the very start
        // only, so for model 1 the arguments "model 1, 16" match.
        if (function == std::string(call.function) && call.arguments.rfind(handle, 0) == 0) {
            return true;
        }
    }
    return false;
}

// A failed lookup and a lookup that leaves no value both give nullopt. A parameter that exists
// with empty text gives "", so a test can tell an empty parameter from a missing one.
std::optional<std::string> parameterOf(ProMdl model, const std::string& name) {
    std::optional<std::string> value;
    if (getModelParameter(model, name, &value) != PRO_TK_NO_ERROR) {
        return std::nullopt;
    }
    return value;
}

// Adds the starting state shared by the tests that need two plain parts. Tests that need a drawing
// or an assembly call freshSession() themselves and load their own models.
class StepsTest : public NdfFixture {
  protected:
    // Two parts in "c:\models\" with a parameter each; the settings at their defaults.
    std::vector<ProMdl> twoParts() {
        // The table test calls this once per run, so a setting switched on by one run must not
        // reach the next. The time stamp setting comes after initSettings(), which would otherwise
        // put its default back.
        freshSession();
        initSettings(std::nullopt);
        settings.TRACE_TIME_STAMP = 1;
        ProMdl bracket = load(ModelBuilder("prt", "BRACKET").parameter("OLD", ModelBuilder::text("x")), "bracket.prt");
        ProMdl shaft = load(ModelBuilder("prt", "SHAFT").parameter("OLD", ModelBuilder::text("y")), "shaft.prt");
        // Marking last keeps the trace of loading the two parts out of traceSinceMark(), so what a
        // test reads starts with its step.
        mark();
        return {bracket, shaft};
    }
};

// Every step that works on one model has a twin for the models of a structure. The
// model step touches that model alone, the list step every model of the list, and
// either does nothing but say why when its setting is off.
TEST_F(StepsTest, EachStepOnAModelAndOnAList) {
    using ModelStep = void (*)(ProMdl);
    using ListStep = void (*)(const std::vector<ProMdl>&);
    // One row describes a step and its list twin. All hooks are plain function pointers, so named
    // steps and lambdas can stand in the same column, but the lambdas must capture nothing;
    // whatever done needs is therefore passed to it as an argument.
    struct Case {
        const char* name;
        void (*on)();
        void (*off)();  // null: the step tests no setting of its own
        ModelStep onModel;
        ListStep onList;  // null: the step has no list form
        const char* modelHeading;
        const char* listHeading;
        const char* modelOff;
        const char* listOff;
        // The step's work shows on the model ("bracket.prt"), the trace since the step began.
        bool (*done)(ProMdl model, const std::string& name, const std::string& trace);
        // Headings with the setting off, where the setting is part of them.
        const char* modelHeadingOff = nullptr;
        // Null means that the heading reads the same with the setting on and off. Only the
        // parameter file row fills the pair, because its heading contains the file name and shows
        // <> when none is set.
        const char* listHeadingOff = nullptr;
    } cases[] = {
        {"neutral data files",
         [] {
             // The model step and the list step each have a switch of their own, so both are set
             // and the row can serve either form. NDF_TYPES is what both of them export.
             settings.NDF_TYPES = "PRO_STEP_FILE";
             settings.CREATE_NDF_CURRENT_MODEL = 1;
             settings.CREATE_NDF_RECURSIVE = 1;
         },
         [] {
             // NDF_TYPES stays filled from the hook above, so an export that fails to happen is
             // due to the switch and not to an empty list of types.
             settings.CREATE_NDF_CURRENT_MODEL = -1;
             settings.CREATE_NDF_RECURSIVE = -1;
         },
         doCreateNdfCurrentModel, doCreateNdfModelList, "create NDF for current model: <bracket.prt>",
         "create NDF recursive for <2> models", "parameter CREATE_NDF_CURRENT_MODEL is not set",
         "parameter CREATE_NDF_RECURSIVE is not set",
         [](ProMdl, const std::string& name, const std::string& trace) {
             // The export takes the model name up to its first dot: "bracket.prt" gives "bracket"
             // and so c:\models\bracket.stp. File and trace line are both required, so an "ok"
             // without a file does not count as done.
             std::string stem = name.substr(0, name.find('.'));
             return platform::exists("c:\\models\\" + stem + ".stp") &&
                    trace.find("<" + name + ">: <PRO_STEP_FILE> ok\n") != std::string::npos;
         }},
        {"saving",
         [] {
             settings.SAVE_CURRENT_MODEL = 1;
             settings.SAVE_MODELS_RECURSIVE = 1;
         },
         [] {
             settings.SAVE_CURRENT_MODEL = -1;
             settings.SAVE_MODELS_RECURSIVE = -1;
         },
         [](ProMdl model) { (void)doSaveCurrentModel(model, -1); },
         [](const std::vector<ProMdl>& models) { (void)doSaveModelList(models, -1); },
         "save current model: <bracket.prt>", "save <2> models recursive", "parameter SAVE_CURRENT_MODEL is not set",
         "parameter SAVE_MODELS_RECURSIVE is not set",
         [](ProMdl, const std::string& name, const std::string& trace) {
             // The name with ".1" is looked for, since a plain "bracket.prt" would not prove a
             // save. The parts are unmodified here and are written because the row passes -1; with
             // 1 the list step skips such models, as a later test shows.
             return platform::exists("c:\\models\\" + name + ".1") &&
                    trace.find("save model: <" + name + ">\n") != std::string::npos;
         }},
        {"regeneration", [] { settings.REGENERATE_MODELS = 16; }, [] { settings.REGENERATE_MODELS = -1; },
         doRegenerateCurrentModel, doRegenerateModelList, "regenerate current model <bracket.prt>",
         "regenerate <2> models recursive", "parameter REGENERATE_MODELS is not set",
         "parameter REGENERATE_MODELS is not set",
         [](ProMdl model, const std::string&, const std::string&) { return calledWith("ProSolidRegenerate", model); }},
        {"parameters set", [] { settings.SET_PARAMETERS = " PART_NO , 4711 ;MAKER,acme"; },
         [] { settings.SET_PARAMETERS = std::nullopt; }, doSetParameterCurrentModel, doSetParameterModelList,
         "set parameters for current model <bracket.prt>:", "set parameters recursive for <2> models",
         "parameter SET_PARAMETERS is not set", "could not set parameters recursive: SET_PARAMETERS is not set",
         [](ProMdl model, const std::string&, const std::string&) {
             // The setting splits at ";" into pairs and each pair at "," into name and value, with
             // blanks cut from both: " PART_NO , 4711 " becomes PART_NO with the value 4711.
             // Neither parameter exists before, so the step has to create them.
             return parameterOf(model, "PART_NO") == "4711" && parameterOf(model, "MAKER") == "acme";
         }},
        {"parameters deleted", [] { settings.DELETE_PARAMETERS = "NONE_SUCH; OLD "; },
         [] { settings.DELETE_PARAMETERS = std::nullopt; }, doDeleteParameterCurrentModel, doDeleteParameterModelList,
         "delete parameters in model <bracket.prt>", "delete parameters recursive for <2> models",
         "parameter DELETE_PARAMETERS is not set", "parameter DELETE_PARAMETERS is not set",
         [](ProMdl model, const std::string&, const std::string&) { return !parameterOf(model, "OLD"); }},
        {"parameters from the parameter file",
         [] {
             // Read from the working directory; the model names in any case.
             settings.PARAMETER_FILE_NAME = "params.txt";
             // A failing ASSERT returns from this lambda only, not from the test, so the run would
             // go on and fail again at the checks on the step. The file has to be written before
             // the step starts, which holds because the hook runs first.
             std::string error;
             ASSERT_TRUE(platform::writeFileReplacing(
                 "c:\\work\\params.txt", "BRACKET.PRT;FROM_FILE;b;1\nshaft.prt;FROM_FILE;s\nbolt.prt;FROM_FILE;x\n",
                 &error));
         },
         [] { settings.PARAMETER_FILE_NAME = std::nullopt; }, doSetParameterFromParameterFileForModel,
         doSetParameterFromParameterFileForModelList,
         "set parameters from parameter file <params.txt> for model <bracket.prt>",
         "set parameters from parameter file <params.txt> for <2> models", "parameter PARAMETER_FILE_NAME is not set",
         "parameter PARAMETER_FILE_NAME is not set",
         [](ProMdl model, const std::string& name, const std::string&) {
             // Only the first two semicolons separate, so the line "BRACKET.PRT;FROM_FILE;b;1"
             // gives the value "b;1" with its own semicolon kept. The file also has a line for
             // bolt.prt, a model that is not among the two, and that line must do no harm.
             return parameterOf(model, "FROM_FILE") == (name == "bracket.prt" ? "b;1" : "s");
         },
         "set parameters from parameter file <> for model <bracket.prt>",
         "set parameters from parameter file <> for <2> models"},
        {"parameters printed", [] {}, nullptr, [](ProMdl model) { doPrintParameterCurrentModel(model, {}); },
         [](const std::vector<ProMdl>& models) { doPrintParameterModelList({}, models); },
         "parameter of the current model", "parameter of the models (2 models/recursive):", nullptr, nullptr,
         [](ProMdl, const std::string& name, const std::string& trace) {
             return trace.find("parameter of model <" + name + ">\n") != std::string::npos;
         }},
        {"model check", [] {}, nullptr, [](ProMdl model) { (void)doModelCheck(model); }, nullptr, "call modelCheck",
         nullptr, nullptr, nullptr,
         [](ProMdl, const std::string& name, const std::string&) {
             // The heading of this step names no model, so the recorded checks have to tell which
             // one was examined: bracket.prt must be among them and shaft.prt must not.
             for (const standin::ModelCheckCall& call : standin::modelCheckCalls()) {
                 if (call.model == name) {
                     return true;
                 }
             }
             return false;
         }},
    };
    // Six rows have a list form and an off hook and run four times each, the printing row runs
    // twice and the model check once, which makes 27 runs. The three SCOPED_TRACE texts name the
    // run in a failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool list : {false, true}) {
            if (list && c.onList == nullptr) {
                continue;
            }
            SCOPED_TRACE(list ? "list" : "model");
            for (bool on : {true, false}) {
                if (!on && c.off == nullptr) {
                    continue;
                }
                SCOPED_TRACE(on ? "setting on" : "setting off");
                // Parts and settings are made anew for each run. The off run follows the on run of
                // the same step and expects that nothing was done, so a parameter or file left
                // from the on run would make it fail.
                std::vector<ProMdl> models = twoParts();
                c.on();
                // The on hook always runs first and the off hook then takes back only the switch.
                // The step thus finds everything else it needs, and doing nothing can only come
                // from the switch.
                if (!on) {
                    c.off();
                }
                if (list) {
                    c.onList(models);
                } else {
                    c.onModel(models[0]);
                }
                std::string trace = traceSinceMark();
                const char* offHeading = list ? c.listHeadingOff : c.modelHeadingOff;
                const char* onHeading = list ? c.listHeading : c.modelHeading;
                // The heading is expected in the off run as well: a step that is switched off
                // still announces itself and then gives the reason in a line of its own.
                EXPECT_TRUE(containsBlock(trace, heading(!on && offHeading != nullptr ? offHeading : onHeading)));
                if (!on) {
                    EXPECT_TRUE(containsBlock(trace, std::string("-<T>-   ") + (list ? c.listOff : c.modelOff) + "\n"));
                }
                // Both models are examined after every run. The second part must stay untouched
                // after the model step and be worked on after the list step, so a model step that
                // reached beyond its argument would show here.
                EXPECT_EQ(c.done(models[0], "bracket.prt", trace), on);
                EXPECT_EQ(c.done(models[1], "shaft.prt", trace), on && list);
            }
        }
    }
}

// Entries reach the export trimmed, an empty one as an empty type, which is refused
// and does not stop the next; the trace is on afterwards whatever it was before.
TEST_F(StepsTest, NeutralDataFileEntriesAndTheTraceAfterwards) {
    std::vector<ProMdl> models = twoParts();
    settings.NDF_TYPES = " PRO_STEP_FILE ;;PRO_IGES_3D_FILE";
    settings.CREATE_NDF_CURRENT_MODEL = 1;
    settings.CREATE_NDF_RECURSIVE = 1;
    settings.TRACE_OFF_AT_WORK = 1;
    // The trace starts switched off, the opposite of what the step must leave. A traceEnabled of 1
    // afterwards therefore proves that the step set it and did not merely keep what it found.
    traceOff();
    doCreateNdfCurrentModel(models[0]);
    EXPECT_EQ(traceEnabled, 1);
    std::string trace = traceSinceMark();
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     <bracket.prt>: <PRO_STEP_FILE> ok\n"
                              "-<T>-     <bracket.prt>: not supported <>\n"
                              "-<T>-     <bracket.prt>: <PRO_IGES_3D_FILE> ok\n"));
    // The exports' own lines went nowhere while the trace was off.
    EXPECT_EQ(trace.find("ndf (<bracket.prt>"), std::string::npos);
    // The IGES entry comes after the refused empty one, so this file shows on disk, and not just
    // in the trace, that the refusal did not end the loop.
    EXPECT_TRUE(fileExists("c:\\models\\bracket.igs"));

    mark();
    // With this setting at -1 the trace stays on while the models are exported, so the export's
    // own "ndf (" lines, which had to be absent above, must now be there.
    settings.TRACE_OFF_AT_WORK = -1;
    doCreateNdfModelList(models);
    trace = traceSinceMark();
    // The two forms word a refusal differently: the list step puts the type before "not
    // supported", the model step puts it after. Each text is matched as its step writes it.
    EXPECT_TRUE(containsBlock(trace, "-<T>-     <shaft.prt>: <> not supported\n"));
    EXPECT_NE(trace.find("ndf (<shaft.prt>: ndfType <PRO_STEP_FILE>) -> in"), std::string::npos);
}

TEST_F(StepsTest, SavingOnlyModifiedModelsAndTheFirstFailure) {
    std::vector<ProMdl> models = twoParts();
    settings.SAVE_MODELS_RECURSIVE = 1;
    // The 1 asks for modified models only. Freshly loaded parts are not modified, so both are
    // skipped with a line each, and skipping counts as success with the result 0.
    EXPECT_EQ(doSaveModelList(models, 1), 0);
    EXPECT_TRUE(containsBlock(traceSinceMark(),
                              "-<T>-     model is NOT modified: <bracket.prt> -> do not save it ...\n"
                              "-<T>-     model is NOT modified: <shaft.prt> -> do not save it ...\n"));
    EXPECT_FALSE(fileExists("c:\\models\\bracket.prt.1"));

    // A save that fails is handed back; the models after it are saved all the same.
    ASSERT_EQ(standin::markModified(models[0]), 0);
    ASSERT_EQ(standin::markModified(models[1]), 0);
    // The fault is put on the first model of the list so that there is still one after it. Both
    // were marked as modified before, otherwise they would be skipped and no save would be tried.
    standin::failModelFile("bracket.prt", standin::FileFault::Save);
    mark();
    // The shaft comes second and its save succeeds, so a result other than 0 shows that the later
    // success did not overwrite the error of the bracket.
    EXPECT_NE(doSaveModelList(models, 1), 0);
    EXPECT_TRUE(containsBlock(traceSinceMark(), "-<T>-     model is modified: <shaft.prt> -> save it ...\n"));
    EXPECT_FALSE(fileExists("c:\\models\\bracket.prt.1"));
    EXPECT_TRUE(fileExists("c:\\models\\shaft.prt.1"));
}

// A pair without "," is a name with an empty value; without regeneration flags the
// window is still refreshed.
TEST_F(StepsTest, APairWithoutValueAndARefreshWithoutRegeneration) {
    std::vector<ProMdl> models = twoParts();
    settings.SET_PARAMETERS = "NOTE";
    doSetParameterCurrentModel(models[0]);
    // An optional without a value never equals "", so this holds only if NOTE was created and has
    // an empty text.
    EXPECT_EQ(parameterOf(models[0], "NOTE"), "");

    // The part needs a window for the refresh to be counted, so it is displayed in one first.
    // twoParts() alone only loads the parts.
    standin::openEmptyWindow();
    ASSERT_EQ(displayModel(models[0], -1), 0);
    // Taken after displayModel(), so that refreshes made while displaying the part are not
    // counted. The step must then add exactly one.
    int before = standin::windowList().back().refreshes;
    settings.REGENERATE_MODELS = -1;
    doRegenerateCurrentModel(models[0]);
    EXPECT_FALSE(calledWith("ProSolidRegenerate", models[0]));
    EXPECT_EQ(standin::windowList().back().refreshes, before + 1);
}

// Follows one drawing through the whole layer step: both ways of listing the layers, then setting
// their status entry by entry, and finally the same step on a drawing without layers.
TEST_F(StepsTest, LayersAreListedAndSet) {
    freshSession();
    ProMdl drawing =
        load(ModelBuilder("drw", "PLAN").layer("DIMS", PRO_LAYER_TYPE_NORMAL).layer("NOTES", PRO_LAYER_TYPE_DISPLAY),
             "plan.drw");
    // Three entries that differ in form: blanks before the number, a lower-case name with a blank
    // after it, and a name the drawing does not have. DIMS with 3 must end as BLANK and NOTES with
    // 5 as HIDDEN, so names are trimmed and found in any case.
    settings.SET_LAYER_STATUS = "DIMS, 3; notes ,5;GHOST,3";
    mark();
    doManipulateLayers(drawing);
    std::string trace = traceSinceMark();
    // The layers are listed twice by two different host interfaces and both lists must agree in
    // names, types and order. The whole run of lines is compared as one block, so an extra line
    // between them would fail.
    EXPECT_TRUE(containsBlock(trace, heading("try to manipulate some layers") +
                                         "-<T>-   found layers with R19 functionality:\n"
                                         "-<T>-     DIMS: <PRO_LAYER_TYPE_NORMAL>\n"
                                         "-<T>-     NOTES: <PRO_LAYER_TYPE_DISPLAY>\n"
                                         "-<T>-   visitLayer (plan.drw) -> in\n"
                                         "-<T>-   visitLayer (plan.drw) -> out: 2\n"
                                         "-<T>-   found layers with visit functionality:\n"
                                         "-<T>-     DIMS: <PRO_LAYER_TYPE_NORMAL>\n"
                                         "-<T>-     NOTES: <PRO_LAYER_TYPE_DISPLAY>\n"
                                         "-<T>-   try to set the layers:\n"));
    // A layer the drawing lacks is reported by the setter; the others are set.
    EXPECT_NE(trace.find("*** setDisplayStatusOfLayer() -> ProLayerDisplaystatusSetR19() : -4"), std::string::npos);
    std::vector<std::string> state = standin::sessionStateLines();
    // The state is read from the session and not from the trace. GHOST must not appear, which
    // shows that setting the status of an unknown layer does not create it.
    EXPECT_EQ(state, (std::vector<std::string>{"1 plan.drw layer DIMS PRO_LAYER_TYPE_BLANK",
                                               "1 plan.drw layer NOTES PRO_LAYER_TYPE_HIDDEN"}));
    // No array may be left alive once the step has returned, even though one of its three entries
    // failed.
    EXPECT_EQ(standin::liveArrays(), 0);

    // A drawing without layers lists nothing and sets nothing.
    ProMdl bare = load(ModelBuilder("drw", "BARE"), "bare.drw");
    // Without the setting there are no entries, and without layers there is nothing to list. The
    // step must get through both without an error line and still trace its last heading.
    settings.SET_LAYER_STATUS = std::nullopt;
    mark();
    doManipulateLayers(bare);
    trace = traceSinceMark();
    EXPECT_EQ(trace.find("found layers"), std::string::npos);
    EXPECT_EQ(trace.find("***"), std::string::npos);
    EXPECT_TRUE(containsBlock(trace, "-<T>-   try to set the layers:\n"));
}

// The tree of an assembly, then the component list of each model of the structure that
// has components; any other kind gets neither.
TEST_F(StepsTest, BillOfMaterialsOfAnAssemblyOnly) {
    freshSession();
    // Components are written before the assemblies that use them, bolt before sub and sub before
    // top, because loading the top assembly has to find their files.
    ModelBuilder("prt", "BOLT").write("c:\\models\\bolt.prt");
    ModelBuilder("asm", "SUB").component(21, "bolt.prt").write("c:\\models\\sub.asm");
    ProMdl top = load(ModelBuilder("asm", "TOP").component(11, "bolt.prt").component(12, "sub.asm"), "top.asm");
    // The components came into the session with the top assembly, so they are looked up by name
    // here and not loaded again.
    ProMdl sub = standin::findModel("sub.asm");
    ProMdl bolt = standin::findModel("bolt.prt");
    // Builds one entry of the structure list by hand, so the printing can be tested without
    // running the structure walk. Owner and feature id tell where a component hangs; the top model
    // has no owner and the id 0.
    auto record = [](ProMdl owner, int id, const char* name, ProMdl model) {
        visitModelStruct entry;
        entry.name = name;
        entry.modelId = model;
        entry.featureOwner = owner;
        entry.featureId = id;
        entry.featureType = PRO_FEATURE;
        return entry;
    };
    // The list is flat, and each component stands after the assembly that owns it. bolt.prt occurs
    // twice, once below top and once below sub, while the list of models passed to the step holds
    // it once.
    std::vector<visitModelStruct> structure = {record(nullptr, 0, "top.asm", top), record(top, 11, "bolt.prt", bolt),
                                               record(top, 12, "sub.asm", sub), record(sub, 21, "bolt.prt", bolt)};
    mark();
    doPrintBom(top, structure, {top, bolt, sub}, std::nullopt, -1);
    std::string trace = traceSinceMark();
    EXPECT_TRUE(containsBlock(trace, heading("try to print \"bill of material\" tree") + "-<T>-   top.asm\n"));
    size_t single = trace.find(heading("print bill of material for the single files (ignore status)"));
    ASSERT_NE(single, std::string::npos) << trace;
    // The search starts at the second heading, so a match can only come from the lists of the
    // single models and not from the tree printed before them.
    size_t ofTop = trace.find("-<T>-   BOM of model <top.asm>:\n", single);
    size_t ofSub = trace.find("-<T>-   BOM of model <sub.asm>:\n", single);
    EXPECT_NE(ofTop, std::string::npos);
    // npos is the largest size_t value, so this comparison alone would also pass if the block of
    // sub.asm were missing. The checks before and after it rule that out for both positions.
    EXPECT_LT(ofTop, ofSub);
    EXPECT_NE(ofSub, std::string::npos);
    EXPECT_EQ(trace.find("BOM of model <bolt.prt>"), std::string::npos);
    EXPECT_EQ(trace.substr(ofSub).find("2 features"), std::string::npos);  // sub's own list has one

    mark();
    // The structure list is the same as before and still describes an assembly; only the current
    // model is a part now. That alone must stop the step after its first heading.
    doPrintBom(bolt, structure, {bolt}, std::nullopt, -1);
    trace = traceSinceMark();
    EXPECT_TRUE(containsBlock(
        trace, heading("try to print \"bill of material\" tree") + "-<T>-   current model is not a assambly ...\n"));
    EXPECT_EQ(trace.find("single files"), std::string::npos);
}

TEST_F(StepsTest, ErasingListsWhatStaysAndPurgeKeepsTheNewestVersion) {
    std::vector<ProMdl> models = twoParts();
    standin::openEmptyWindow();
    ASSERT_EQ(displayModel(models[1], -1), 0);
    // The shaft is shown in a window and the bracket is in none, which makes the difference
    // between what stays in the session and what is erased.
    doEraseModelsFromSession(models[1]);
    std::string trace = traceSinceMark();
    EXPECT_TRUE(
        containsBlock(trace, heading("erase models from session") + "-<T>-   models in session after erase:\n"));
    EXPECT_TRUE(containsBlock(trace, "-<T>-   \n-<T>-   " + frameLine + "\n-<T>-   \n"));
    // Looked up by name, since the handle in models[0] no longer stands for a loaded model once
    // the bracket has been erased.
    EXPECT_EQ(standin::findModel("bracket.prt"), nullptr);
    EXPECT_NE(standin::findModel("shaft.prt"), nullptr);
    EXPECT_NE(trace.find("shaft.prt"), std::string::npos);

    // Two versions with a gap between their numbers and different contents. Purging must keep the
    // text of version 4 and leave it under the plain name note.txt, so both the choice of version
    // and the renaming can be seen.
    writeFile("c:\\work\\note.txt.1", "a");
    writeFile("c:\\work\\note.txt.4", "b");
    mark();
    doPurgeWorkingDirectory();
    EXPECT_TRUE(containsBlock(traceSinceMark(), heading("purge working directory")));
    EXPECT_EQ(filesIn("c:\\work"), (std::vector<std::string>{"note.txt"}));
    EXPECT_EQ(readFile("c:\\work\\note.txt"), "b");
}

}  // namespace
