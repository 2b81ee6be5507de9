// The parameter commands pressed in the full menu: deleting and setting parameters from
// the settings, from picks out of them, from picks among the structure's parameters
// with a typed value, and from the parameter file; writing the parameter file; their
// ends without a current model; the settings and the directory put back afterwards.
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commands/commandFixture.h"
#include "util.h"

namespace {

class ParameterCommands : public ParameterProduct {};

struct ParameterCase {
    const char* name;
    const char* button;
    const char* command;
    std::vector<std::vector<std::string>> picks;             // one answer per menu; {} cancels it
    std::vector<std::string> typed;                          // typed answers, in order
    std::vector<std::pair<std::string, std::string>> files;  // written before the press
    std::vector<std::string> state;
    bool traceFile;
    const char* traced = nullptr;  // a line of the trace file, or else of the main trace
};

class EachParameterCommand : public ParameterCommands, public testing::WithParamInterface<ParameterCase> {};

// Each command changes the parameters it is meant to and no other, writes its trace
// file when it worked, says it ran, and leaves the settings and directory as they were.
TEST_P(EachParameterCommand, ChangesItsParametersAndPutsEverythingBack) {
    const ParameterCase& c = GetParam();
    for (const auto& [path, content] : c.files) {
        writeFile(path, content);
    }
    for (const std::vector<std::string>& answer : c.picks) {
        if (answer.empty()) {
            cancel();
        } else {
            pick(answer);
        }
    }
    for (const std::string& text : c.typed) {
        type(text);
    }
    std::string before = settingsText();
    std::string mainBefore = traceText();
    ASSERT_EQ(press(c.button), standin::Press::Ran);

    EXPECT_EQ(state(), c.state);
    std::optional<std::string> trace = commandTrace(c.command);
    EXPECT_EQ(trace.has_value(), c.traceFile);
    if (c.traced != nullptr) {
        const std::string& where = trace ? *trace : traceText().substr(mainBefore.size());
        EXPECT_TRUE(has(where, c.traced)) << where;
    }
    EXPECT_EQ(shown(c.command), c.traceFile);
    EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
    EXPECT_EQ(standin::pendingAnswers(), 0u);
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(settingsChangedSince(before), "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EachParameterCommand,
    testing::Values(
        // From the settings.
        ParameterCase{"DeleteCurrent",
                      "DeleteParameterCurrent",
                      "DeleteParametersCurrentModel",
                      {},
                      {},
                      {},
                      {"box.asm", "shaft.prt DESC=shaft MASS=1.500000 OLD=x", "bolt.prt MASS=3 OLD=y"},
                      true,
                      "delete parameters in model <box.asm>\n"},
        ParameterCase{"DeleteRecursive",
                      "DelParameterRecursive",
                      "DeleteParameterRecursive",
                      {},
                      {},
                      {},
                      {"box.asm", "shaft.prt MASS=1.500000", "bolt.prt MASS=3"},
                      true,
                      "delete parameters recursive for <3> models\n"},
        ParameterCase{"SetCurrent",
                      "SetParameter",
                      "SetParametersCurrentModel",
                      {},
                      {},
                      {},
                      {"box.asm DESC=box COLOR=red FINISH=matt", untouched[1], untouched[2]},
                      true,
                      "set parameters for current model <box.asm>:\n"},
        ParameterCase{
            "SetRecursive",
            "SetParameterRecursive",
            "SetParametersRecursive",
            {},
            {},
            {},
            {"box.asm DESC=box COLOR=red FINISH=matt", "shaft.prt DESC=shaft MASS=1.500000 OLD=x COLOR=red FINISH=matt",
             "bolt.prt MASS=3 OLD=y COLOR=red FINISH=matt"},
            true},
        // Picks out of the settings: the step sees only the picked entries.
        ParameterCase{"SetPickedPair",
                      "SetParamRecSel",
                      "SetParametersRecursiveSelect",
                      {{"FINISH,matt"}},
                      {},
                      {},
                      {"box.asm DESC=box FINISH=matt", "shaft.prt DESC=shaft MASS=1.500000 OLD=x FINISH=matt",
                       "bolt.prt MASS=3 OLD=y FINISH=matt"},
                      true},
        ParameterCase{"DeletePickedName",
                      "DelParamRecSel",
                      "DeleteParametersRecursiveSelect",
                      {{"OLD"}},
                      {},
                      {},
                      {"box.asm DESC=box", "shaft.prt DESC=shaft MASS=1.500000", "bolt.prt MASS=3"},
                      true},
        ParameterCase{
            "NoPickOutOfTheSettings", "SetParamRecSel", "SetParametersRecursiveSelect", {{}}, {}, {}, untouched, false},
        // Picks among the parameters the structure has.
        ParameterCase{"DeleteTwoExistingNames",
                      "DelParamRecSelExist",
                      "DelParamRecSelectExist",
                      {{"OLD", "DESC"}},
                      {},
                      {},
                      {"box.asm", "shaft.prt MASS=1.500000", "bolt.prt MASS=3"},
                      true,
                      "selected parameter: <OLD;DESC>\n"},
        ParameterCase{"TypedDoubleInEachModelsOwnType",
                      "SetParamRecSelExist",
                      "SetParamRecSelectExist",
                      {{"MASS"}},
                      {"abc", "2.5"},
                      {},
                      {"box.asm DESC=box", "shaft.prt DESC=shaft MASS=2.500000 OLD=x", "bolt.prt MASS=2 OLD=y"},
                      true,
                      "set parameters recursive for <2> models\n"},
        ParameterCase{"TypedTextIsOneValue",
                      "SetParamRecSelExist",
                      "SetParamRecSelectExist",
                      {{"OLD"}},
                      {" a;DESC,evil "},
                      {},
                      {"box.asm DESC=box", "shaft.prt DESC=shaft MASS=1.500000 OLD= a;DESC,evil ",
                       "bolt.prt MASS=3 OLD= a;DESC,evil "},
                      true},
        ParameterCase{"CancelledValue",
                      "SetParamRecSelExist",
                      "SetParamRecSelectExist",
                      {{"OLD"}},
                      {},
                      {},
                      untouched,
                      true,
                      "selected parameter: <OLD>\n"},
        ParameterCase{"NoPickAmongTheStructuresNames",
                      "DelParamRecSelExist",
                      "DelParamRecSelectExist",
                      {{}},
                      {},
                      {},
                      untouched,
                      false},
        // The parameter file: read from the working directory for the current model, from
        // the model's folder for its structure.
        ParameterCase{"FileOfTheWorkingDirectory",
                      "SetParamCurParamFile",
                      "SetParamCurParamFile",
                      {},
                      {},
                      {{"c:\\work\\params.txt", "box.asm;DESC;from work\n"},
                       {"c:\\models\\params.txt", "box.asm;DESC;from models\n"}},
                      {"box.asm DESC=from work", untouched[1], untouched[2]},
                      true},
        ParameterCase{"FileOfTheModelsFolder",
                      "SetParamRecParamFile",
                      "SetParamRecParamFile",
                      {},
                      {},
                      {{"c:\\work\\params.txt", "shaft.prt;DESC;from work\n"},
                       {"c:\\models\\params.txt", "shaft.prt;OLD\nBOLT.PRT;OLD;from models\n"}},
                      {untouched[0], "shaft.prt DESC=shaft MASS=1.500000 OLD=", "bolt.prt MASS=3 OLD=from models"},
                      true,
                      "set parameter <OLD> in model <shaft.prt> with value <>\n"},
        ParameterCase{
            "MissingFile",
            "SetParamRecParamFile",
            "SetParamRecParamFile",
            {},
            {},
            {},
            untouched,
            true,
            "could not set parameter from parameter file <c:\\models\\params.txt>: file does not exist ...\n"}),
    [](const testing::TestParamInfo<ParameterCase>& param) { return std::string(param.param.name); });

// A pick menu offers what its command picks from: the setting's entries as they stand,
// or the distinct names of the structure's parameters in order of first appearance,
// under the command's name; any number of picks except for the typed value.
TEST_F(ParameterCommands, PickMenusOfferTheirEntries) {
    struct Case {
        const char* button;
        const char* title;
        std::vector<std::string> items;
        int count;
    } cases[] = {
        {"DelParamRecSel", "DeleteParametersRecursiveSelect", {"OLD", "DESC"}, -1},
        {"SetParamRecSel", "SetParametersRecursiveSelect", {"COLOR,red", "FINISH,matt"}, -1},
        {"DelParamRecSelExist", "DelParamRecSelectExist", {"DESC", "MASS", "OLD"}, -1},
        {"SetParamRecSelExist", "SetParamRecSelectExist", {"DESC", "MASS", "OLD"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        forgetPresses();
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        EXPECT_EQ(pickMenus(), (std::vector<PickMenu>{{c.title, c.items, c.count}}));
    }
}

// Picking out of a setting that is not set offers no menu: the command says why in the
// main trace and ends with its closing message.
TEST_F(ParameterCommands, PickingOutOfAnUnsetSetting) {
    settings.SET_PARAMETERS.reset();
    settings.DELETE_PARAMETERS.reset();
    struct Case {
        const char* button;
        const char* command;
        const char* line;
    } cases[] = {
        {"DelParamRecSel", "DeleteParametersRecursiveSelect", "sorry, no values for deleting parameters ...\n"},
        {"SetParamRecSel", "SetParametersRecursiveSelect", "sorry, no values for setting parameters ...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        forgetPresses();
        std::string mainBefore = traceText();
        // The button is unavailable then; called anyway:
        EXPECT_EQ(press(c.button), standin::Press::Unavailable);
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        std::string written = traceText().substr(mainBefore.size());
        EXPECT_TRUE(has(written, c.line)) << written;
        EXPECT_FALSE(has(written, "visit the active model")) << written;
        EXPECT_TRUE(pickMenus().empty());
        EXPECT_FALSE(commandTrace(c.command));
        EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
        EXPECT_FALSE(settings.SET_PARAMETERS);
        EXPECT_FALSE(settings.DELETE_PARAMETERS);
    }
}

// A structure without parameters offers one empty entry; picking it for a typed value
// finds no model to take the prompt's type from: the command says so, closes its trace
// file and asks for nothing.
TEST_F(ParameterCommands, ATypedValueForAParameterNoModelHas) {
    closeWindows();
    put(file("plain.asm"), ModelBuilder("asm").component(11, "part.prt"));
    put(file("part.prt"), ModelBuilder("prt"));
    open(file("plain.asm"));
    pick({"#1"});
    type("never read");
    ASSERT_EQ(press("SetParamRecSelExist"), standin::Press::Ran);
    EXPECT_EQ(pickMenus(), (std::vector<PickMenu>{{"SetParamRecSelectExist", {""}, 1}}));
    std::optional<std::string> trace = commandTrace("SetParamRecSelectExist");
    ASSERT_TRUE(trace);
    EXPECT_TRUE(has(*trace, "*** no model has parameter <>\n")) << *trace;
    EXPECT_TRUE(standin::journalOf("prompt").empty());
    EXPECT_EQ(standin::pendingAnswers(), 1u);
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"SetParamRecSelectExist"});
}

// CreateParameterFileRecursive writes the file into the current model's folder, whatever
// the working directory, and shows its trace file as SHOW_TRACEFILE says.
TEST_F(ParameterCommands, CreateParameterFileWritesIntoTheModelsFolder) {
    settings.SHOW_TRACEFILE = -1;
    std::string before = settingsText();
    ASSERT_EQ(press("CreateParamFileRec"), standin::Press::Ran);
    EXPECT_EQ(readFile("c:\\models\\params.txt"),
              "box.asm;DESC;box\n"
              "shaft.prt;DESC;shaft\n"
              "shaft.prt;MASS;1.500000\n"
              "shaft.prt;OLD;x\n"
              "bolt.prt;MASS;3\n"
              "bolt.prt;OLD;y\n");
    EXPECT_FALSE(fileExists("c:\\work\\params.txt"));
    std::optional<std::string> trace = commandTrace("CreateParameterFileRecursive");
    ASSERT_TRUE(trace);
    EXPECT_TRUE(has(*trace, "add for model <bolt.prt> parameter <OLD> with value <y>\n")) << *trace;
    EXPECT_FALSE(shown("CreateParameterFileRecursive"));
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"CreateParameterFileRecursive"});
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_EQ(settingsChangedSince(before), "");
}

// A value the host cannot hold is refused with its line, and nothing is written cut;
// the parameter was not set, so the command does not end as if it had been.
TEST_F(ParameterCommands, AValueTooLongIsRefusedNotCut) {
    settings.SET_PARAMETERS = "COLOR," + std::string(81, 'v') + ";FINISH,matt";
    ASSERT_EQ(press("SetParameter"), standin::Press::Ran);
    EXPECT_EQ(state(), (std::vector<std::string>{"box.asm DESC=box FINISH=matt", untouched[1], untouched[2]}));
    std::optional<std::string> trace = commandTrace("SetParametersCurrentModel");
    ASSERT_TRUE(trace);
    EXPECT_TRUE(has(*trace, "*** setFeatureParameter (COLOR, " + std::string(81, 'v') +
                                "): parameterValue is longer than PRO_LINE_SIZE\n"))
        << *trace;
    EXPECT_EQ(failureMessages(), std::vector<std::string>{"SetParametersCurrentModel"});
}

struct WriteFailureCase {
    const char* name;
    const char* button;
    const char* command;
    const char* function;  // its call after `skip` calls that work fails
    int skip;
    std::vector<std::string> state;
    std::vector<std::string> typed = {};  // typed answers, in order
    friend void PrintTo(const WriteFailureCase& c, std::ostream* out) {
        *out << c.name;
    }
};

class AParameterTheHostDidNotWrite : public ParameterCommands, public testing::WithParamInterface<WriteFailureCase> {};

// A parameter the host did not set or delete leaves the other models and parameters
// done, has its reporter line, and ends the command with its failure message instead
// of the closing message: from the settings, from the parameter file, and typed.
TEST_P(AParameterTheHostDidNotWrite, EndsTheCommandAsAFailure) {
    const WriteFailureCase& c = GetParam();
    writeFile("c:\\models\\params.txt", "shaft.prt;OLD;from file\nbolt.prt;OLD;from file\n");
    pick({"OLD"});
    for (const std::string& text : c.typed) {
        type(text);
    }
    standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, c.skip);
    ASSERT_EQ(press(c.button), standin::Press::Ran);
    standin::clearFailures();

    EXPECT_EQ(state(), c.state);
    std::optional<std::string> trace = commandTrace(c.command);
    ASSERT_TRUE(trace);
    EXPECT_TRUE(has(*trace, std::string(c.function) + "() : -1 = PRO_TK_GENERAL_ERROR\n")) << *trace;
    EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
    EXPECT_TRUE(closingMessages().empty());
}

const std::vector<std::string> colourLeftOutOfShaft = {"box.asm DESC=box COLOR=red FINISH=matt",
                                                       "shaft.prt DESC=shaft MASS=1.500000 OLD=x FINISH=matt",
                                                       "bolt.prt MASS=3 OLD=y COLOR=red FINISH=matt"};

INSTANTIATE_TEST_SUITE_P(
    Commands, AParameterTheHostDidNotWrite,
    testing::Values(WriteFailureCase{"Item", "SetParameterRecursive", "SetParametersRecursive", "ProMdlToModelitem", 1,
                                     colourLeftOutOfShaft},
                    WriteFailureCase{"ItemHandle", "SetParameterRecursive", "SetParametersRecursive",
                                     "ProModelitemInit", 1, colourLeftOutOfShaft},
                    WriteFailureCase{"LookUp", "SetParameterRecursive", "SetParametersRecursive", "ProParameterInit", 1,
                                     colourLeftOutOfShaft},
                    WriteFailureCase{"Create", "SetParameterRecursive", "SetParametersRecursive", "ProParameterCreate",
                                     1, colourLeftOutOfShaft},
                    WriteFailureCase{"Delete",
                                     "DelParameterRecursive",
                                     "DeleteParameterRecursive",
                                     "ProParameterDelete",
                                     0,
                                     {"box.asm", "shaft.prt MASS=1.500000 OLD=x", "bolt.prt MASS=3"}},
                    WriteFailureCase{"FromTheFile",
                                     "SetParamRecParamFile",
                                     "SetParamRecParamFile",
                                     "ProParameterValueSet",
                                     0,
                                     {untouched[0], untouched[1], "bolt.prt MASS=3 OLD=from file"}},
                    WriteFailureCase{"Typed",
                                     "SetParamRecSelExist",
                                     "SetParamRecSelectExist",
                                     "ProParameterValueSet",
                                     0,
                                     {untouched[0], untouched[1], "bolt.prt MASS=3 OLD=typed"},
                                     {"typed"}}),
    [](const testing::TestParamInfo<WriteFailureCase>& param) { return std::string(param.param.name); });

// Without a current model the commands on the current model show only their closing
// message, the structure commands end at once, and CreateParameterFileRecursive writes
// and shows a trace file without any work in it.
TEST_F(ParameterCommands, WithoutACurrentModel) {
    closeWindows();
    for (const NoModelCase& c : {
             NoModelCase{"DeleteParameterCurrent", "DeleteParametersCurrentModel", true, false},
             NoModelCase{"SetParameter", "SetParametersCurrentModel", true, false},
             NoModelCase{"SetParamCurParamFile", "SetParamCurParamFile", true, false},
             NoModelCase{"DelParameterRecursive", "DeleteParameterRecursive", false, false},
             NoModelCase{"SetParameterRecursive", "SetParametersRecursive", false, false},
             NoModelCase{"SetParamRecParamFile", "SetParamRecParamFile", false, false},
             NoModelCase{"DelParamRecSel", "DeleteParametersRecursiveSelect", false, false},
             NoModelCase{"SetParamRecSel", "SetParametersRecursiveSelect", false, false},
             NoModelCase{"DelParamRecSelExist", "DelParamRecSelectExist", false, false},
             NoModelCase{"SetParamRecSelExist", "SetParamRecSelectExist", false, false},
             NoModelCase{"CreateParamFileRec", "CreateParameterFileRecursive", true, true},
         }) {
        expectEndWithoutCurrentModel(c);
        EXPECT_EQ(state(), untouched);
    }
    EXPECT_FALSE(fileExists("c:\\models\\params.txt"));
}

// For a family-table generic with RETRIEVE_INST_RECURSIVE on, the commands that set or
// delete over the structure walk without simplified representations; those that pick
// among the structure's parameters, and the parameter file's writer, keep the setting.
TEST_F(ParameterCommands, TheGenericRule) {
    expectGenericRule({
        {"DelParameterRecursive", true},
        {"SetParameterRecursive", true},
        {"SetParamRecParamFile", true},
        {"DelParamRecSel", true},
        {"SetParamRecSel", true},
        {"DelParamRecSelExist", false},
        {"SetParamRecSelExist", false},
        {"CreateParamFileRec", false},
    });
}

}  // namespace
