// Parameters of models and items as texts: the write rule, reads and deletes, the
// lists and reports, the typed prompt and the filters over model lists.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ProFeature.h"
#include "ProParameter.h"
#include "ProSolid.h"
#include "failures.h"
#include "modelFile.h"
#include "modelSession.h"
#include "parameters.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "support/addinFixture.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

// The last argument marks a parameter that is present in the model but whose value the host fails
// to read.
standin::Parameter parameterOf(const std::string& name, const standin::ParamValue& value, bool unreadable = false) {
    return standin::Parameter{name, value, unreadable};
}

// bolt.prt: a parameter of each kind, one of a type of its own, two the host cannot read.
void writeBolt() {
    // The order of the parameters matters: the list test picks them by index, DESC being 0, LENGTH
    // 1, ODD 4 and LOST 5.
    ModelBuilder part("prt");
    part.parameter("DESC", ModelBuilder::text("abc"))
        .parameter("LENGTH", ModelBuilder::number(1.5))
        .parameter("QTY", ModelBuilder::integer(4))
        .parameter("STD", ModelBuilder::boolean(false));
    // A type number outside the known kinds. It reads as the text for an unknown type, and writing
    // to it is refused.
    standin::ParamValue odd;
    odd.type = 55;
    part.file().parameters.push_back(parameterOf("ODD", odd));
    part.file().parameters.push_back(parameterOf("LOST", ModelBuilder::text("x"), true));
    // LOST and LOSTNUM are both unreadable but differ in their real type, which decides whether
    // the host later accepts a string for them.
    part.file().parameters.push_back(parameterOf("LOSTNUM", ModelBuilder::integer(1), true));
    part.write("c:\\work\\bolt.prt");
}

// Opens a fresh bolt.prt for each test. The tests that need families, assemblies or further parts
// write these themselves and leave the bolt alone.
class ModelParamTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(false);
        writeBolt();
        ASSERT_EQ(standin::openModel("c:\\work\\bolt.prt", &bolt_), PRO_TK_NO_ERROR);
    }

    // The result code is dropped on purpose: the value stays empty when the read fails, so a
    // missing parameter and an unreadable one look the same here.
    std::optional<std::string> read(ProMdl model, const std::string& name) {
        std::optional<std::string> value;
        getModelParameter(model, name, &value);
        return value;
    }

    // A failed open is reported with the file name, and the test goes on with a null handle.
    ProMdl open(const std::string& file) {
        ProMdl model = nullptr;
        EXPECT_EQ(standin::openModel(file, &model), PRO_TK_NO_ERROR) << file;
        return model;
    }

    ProMdl bolt_ = nullptr;
};

TEST_F(ModelParamTest, TheWriteRuleConvertsToTheCurrentTypeAndSkipsWhatMatches) {
    struct Case {
        const char* name;
        const char* parameter;
        const char* value;
        ProError result;
        int writes;  // calls of ProParameterValueSet and ProParameterCreate
        // Empty means that the parameter cannot be read after the write, as with LOSTNUM.
        std::optional<std::string> after;
        const char* line;  // a trace line the write must show, "" for none
    };
    // The current type decides the conversion: 2.9 for the integer QTY becomes 2, and abc becomes
    // 0. LOST and LOSTNUM give no type, so a string is tried; the host takes it for LOST, after
    // which y can be read, and refuses it for the integer LOSTNUM with -2. That refused attempt
    // still counts as one write, while ODD is stopped before the host is called.
    const Case cases[] = {
        {"same text in another case", "DESC", "ABC", 0, 0, "abc", ""},
        {"a double's text has six decimals", "LENGTH", "1.5", 0, 1, "1.500000", ""},
        {"a text without digits is 0", "QTY", "abc", 0, 1, "0", ""},
        {"an integer by its leading digits", "QTY", "2.9", 0, 1, "2", ""},
        {"a boolean as a number", "STD", "1", 0, 1, "1", ""},
        {"a missing parameter becomes a string", "PART_NO", "12", 0, 1, "12", ""},
        {"an unknown type is never written", "ODD", "3", -1, 0, "unknown value type",
         "*** Unknown parameter type # 55"},
        {"what cannot be read is written as a string", "LOST", "y", 0, 1, "y", "write string parameter: <y>"},
        {"which the host refuses for another type", "LOSTNUM", "2", PRO_TK_BAD_INPUTS, 1, std::nullopt,
         "*** setFeatureParameter() -> ProParameterValueSet() : -2 = PRO_TK_BAD_INPUTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changing a parameter and creating one go through different host calls. Adding both
        // counters lets one number cover either way.
        int before = standin::callCount("ProParameterValueSet") + standin::callCount("ProParameterCreate");
        ProError result = 0;
        std::string out = stdoutOf([&] { result = setModelParameter(bolt_, c.parameter, c.value); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(standin::callCount("ProParameterValueSet") + standin::callCount("ProParameterCreate") - before,
                  c.writes);
        EXPECT_EQ(read(bolt_, c.parameter), c.after);
        // The announcement comes before the decision, so it is expected even when nothing is
        // written or the write fails.
        EXPECT_NE(out.find(std::string("set parameter <") + c.parameter + "> in model <bolt.prt> with value <" +
                           c.value + ">"),
                  std::string::npos)
            << out;
        if (c.line[0] != '\0') {
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
        }
    }
    // Created as PART_NO with the value 12 and found as part_no: a new parameter is a string even
    // if its text is a number.
    int type = getParameterType(bolt_, "part_no");
    EXPECT_EQ(type, PRO_PARAM_STRING);
    // A parameter that does not exist has the type -1, which no real type may be confused with.
    EXPECT_EQ(getParameterType(bolt_, "NONE"), -1);
}

TEST_F(ModelParamTest, NamesAndValuesBeyondTheHostsFieldsAreRefusedAfterTheWarning) {
    // Both texts have just the size of the host's field. As the field must hold the terminating
    // null too, they are one character too long.
    std::string longName(32, 'N');
    std::string longValue(81, 'v');
    ProError result = 0;
    std::string out = stdoutOf([&] { result = setModelParameter(bolt_, longName, "x"); });
    EXPECT_EQ(result, PRO_TK_LINE_TOO_LONG);
    EXPECT_NE(out.find("*** setFeatureParameter (" + longName + "): parameterName is longer than PRO_NAME_SIZE"),
              std::string::npos)
        << out;
    // DESC exists and NEW does not, so the length is checked both when a value is changed and when
    // a parameter is created.
    for (const char* name : {"DESC", "NEW"}) {
        SCOPED_TRACE(name);
        out = stdoutOf([&] { result = setModelParameter(bolt_, name, longValue); });
        EXPECT_EQ(result, PRO_TK_LINE_TOO_LONG);
        EXPECT_NE(out.find(std::string("*** setFeatureParameter (") + name + ", " + longValue +
                           "): parameterValue is longer than PRO_LINE_SIZE"),
                  std::string::npos)
            << out;
    }
    EXPECT_EQ(read(bolt_, "DESC"), "abc");
    EXPECT_EQ(read(bolt_, "NEW"), std::nullopt);
    // The refusal comes before any host call; a shortened value would have shown up here as a
    // write.
    EXPECT_EQ(standin::callCount("ProParameterValueSet") + standin::callCount("ProParameterCreate"), 0);
    // Starts as true so that the false expected below must come from the host.
    ProBoolean modified = PRO_B_TRUE;
    ASSERT_EQ(ProMdlModificationVerify(bolt_, &modified), 0);
    EXPECT_EQ(modified, PRO_B_FALSE);
}

TEST_F(ModelParamTest, ReadsAndDeletesAnswerNotFoundWithoutAReporterLine) {
    // A failed read must leave this text as it is; callers can therefore preset a default.
    std::optional<std::string> value = "untouched";
    ProError result = 0;
    std::string out = stdoutOf([&] { result = getModelParameter(bolt_, "NONE", &value); });
    EXPECT_EQ(result, PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(value, "untouched");
    // A missing parameter is an ordinary answer for a read, so nothing at all is printed.
    EXPECT_EQ(out, "");
    out = stdoutOf([&] { result = deleteModelParameter(bolt_, "NONE"); });
    EXPECT_EQ(result, PRO_TK_E_NOT_FOUND);
    // A delete announces itself first, and that line is all: the not-found answer adds no error
    // line.
    EXPECT_EQ(out, "  delete parameter <NONE> in model <bolt.prt>\n");
    // The parameter is stored as DESC and deleted as desc, so names are matched without regard to
    // case.
    EXPECT_EQ(deleteModelParameter(bolt_, "desc"), 0);
    EXPECT_EQ(read(bolt_, "DESC"), std::nullopt);

    // Debug tracing is switched on only now, because the checks above expect exact output and
    // would fail with the extra lines.
    settings.TRACE_DEBUG_ON = 1;
    out = stdoutOf([&] { getModelParameter(bolt_, "QTY", &value); });
    // Reading a model parameter passes through the feature function, with the model itself
    // standing as an item of type PRO_PART and id -1. The nested lines show the inner call
    // entering after the outer one and leaving before it.
    EXPECT_TRUE(containsBlock(out,
                              "  getModelParameter (<bolt.prt>: <QTY>) -> in\n"
                              "  getFeatureParameter (<bolt.prt>, <QTY>) -> in\n"
                              "    featureData:\n"
                              "      type:  <PRO_PART>\n"
                              "      id:    <-1>\n"))
        << out;
    EXPECT_TRUE(containsBlock(out,
                              "  getFeatureParameter (<bolt.prt>, <QTY>, <4>) -> out: 0\n"
                              "  getModelParameter (<bolt.prt>: <QTY>, <4>) -> out: 0\n"))
        << out;
}

TEST_F(ModelParamTest, AnInstanceIsReadAndWrittenOnItselfUnlessTheTableIsToBeUsed) {
    ModelBuilder screw("prt");
    // The generic has D 6.0 and the row M8 has 8.0, so the values read below tell which place they
    // came from.
    screw.parameter("D", ModelBuilder::number(6.0)).columns({"D"}).instance("M8", {{"D", ModelBuilder::number(8.0)}});
    screw.write("c:\\work\\screw.prt");
    ProMdl generic = open("c:\\work\\screw.prt");
    ProMdl m8 = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"m8", PRO_PART, &m8), 0);

    // With the setting off the value goes to the instance model alone. D reads 9.000000 there
    // while the table cell keeps 8.000000.
    EXPECT_EQ(setModelParameter(m8, "D", "9"), 0);
    EXPECT_EQ(read(m8, "D"), "9.000000");
    std::optional<std::string> cell;
    EXPECT_EQ(getFamTabParameter(generic, "m8.prt", "D", &cell), 0);
    EXPECT_EQ(cell, "8.000000");

    // The setting is looked at on each call, so no reopening is needed. The same instance now
    // reads 8.000000 from its cell, not the 9 it holds itself, and the 10 written next lands in
    // the table.
    settings.USE_FAMTAB_FOR_INSTANCES = 1;
    EXPECT_EQ(read(m8, "D"), "8.000000");
    EXPECT_EQ(setModelParameter(m8, "D", "10"), 0);
    EXPECT_EQ(getFamTabParameter(generic, "m8.prt", "D", &cell), 0);
    EXPECT_EQ(cell, "10.000000");
}

TEST_F(ModelParamTest, ListsAndReportsShowModelFeatureAndRowParameters) {
    ModelBuilder empty("prt");
    empty.write("c:\\work\\empty.prt");
    std::vector<parameterData> list;
    // A model without parameters gives the count 0 and one message, which is not treated as an
    // error.
    std::string out = stdoutOf([&] { EXPECT_EQ(visitModelParameter(open("c:\\work\\empty.prt"), &list), 0); });
    EXPECT_EQ(out, "    model has no parameters: <empty.prt>\n");

    // The count takes in the parameters that cannot be read and the one of unknown type; none of
    // the seven is skipped.
    EXPECT_EQ(visitModelParameter(bolt_, &list), 7);
    EXPECT_EQ(list[0].parameterName, "DESC");
    EXPECT_EQ(list[1].parameterValue, "1.500000");
    EXPECT_EQ(list[4].parameterValue, "unknown value type");
    // In a list the unreadable LOST shows as an empty text, whereas a single read gives no value
    // for it.
    EXPECT_EQ(list[5].parameterValue, "");

    ModelBuilder screw("prt");
    screw.parameter("D", ModelBuilder::number(6.0)).columns({"D"}).instance("M8", {{"D", ModelBuilder::number(8.0)}});
    screw.write("c:\\work\\screw.prt");
    ModelBuilder box("asm");
    // The component is a family table instance, named in the host's form of instance with the
    // generic in angle brackets.
    box.parameter("DESC", ModelBuilder::text("box")).component(11, "M8<SCREW>.prt");
    // This puts QTY on the component feature in the assembly, not on the part, and must follow the
    // component() call it refers to.
    box.lastFeature().parameters.push_back(parameterOf("QTY", ModelBuilder::integer(2)));
    box.write("c:\\work\\box.asm");
    ProMdl assembly = open("c:\\work\\box.asm");
    std::vector<visitModelStruct> structure;
    // The walk fills the structure from which the report takes the features to look at; its own
    // output is dropped to keep the compared text exact.
    stdoutOf([&] { visitModel(assembly, &structure); });
    out = stdoutOf([&] { printModelParameter(assembly, &structure); });
    // The feature section comes from the structure: component 11 has one parameter of its own, and
    // its heading names the model by the component name.
    EXPECT_EQ(out,
              "  parameter of model <box.asm>\n"
              "    model parameter:\n"
              "      1 parameter\n"
              "        name: <DESC> value: <box>\n"
              "    feature parameter:\n"
              "      feature <11> => modelName <M8<SCREW>.PRT>:\n"
              "        1 parameter\n"
              "          name: <QTY> value: <2>\n");
    // The first record is the component M8, not the assembly. Without a structure there is no
    // feature section, but since the model is an instance its family table row follows its own
    // parameters.
    out = stdoutOf([&] { printModelParameter(structure[0].modelId, nullptr); });
    EXPECT_EQ(out,
              "  parameter of model <m8.prt>\n"
              "    model parameter:\n"
              "      1 parameter\n"
              "        name: <D> value: <8.000000>\n"
              "    famTabParameter:\n"
              "      <1> instances\n"
              "      <1> columns\n"
              "      found data for <m8>\n"
              "      1 parameter\n"
              "        name: <D> value: <8.000000>\n");
}

// The prompt shows a key of the add-in's message file, so the add-in is started.
class PromptTest : public AddinFixture {
  protected:
    static void typed(const std::string& text) {
        standin::Answer answer;
        answer.kind = standin::Answer::Text;
        answer.text = text;
        standin::queueAnswer(answer);
    }
};

TEST_F(PromptTest, ThePromptAsksInTheParametersTypeAndGivesWhatWasTyped) {
    writeBolt();
    ProMdl bolt = nullptr;
    ASSERT_EQ(standin::openModel("c:\\work\\bolt.prt", &bolt), PRO_TK_NO_ERROR);
    struct Case {
        const char* parameter;
        const char* typed;  // null: cancel
        ProError result;
        const char* value;
        const char* message;  // null: no prompt
    };
    const Case cases[] = {
        {"STD", "1", 0, "1", "Type in the integer value for parameter STD:"},
        {"LENGTH", "2.25", 0, "2.250000", "Type in the double value for parameter LENGTH:"},
        {"DESC", "zinc plated", 0, "zinc plated", "Type in the string value for parameter DESC:"},
        {"QTY", nullptr, PRO_TK_MSG_USER_QUIT, "", "Type in the integer value for parameter QTY:"},
        {"ODD", "3", -1, "", nullptr},
        {"NONE", "3", -1, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        standin::clearAnswers();
        standin::journalClear();
        if (c.typed != nullptr) {
            typed(c.typed);
        }
        std::string value = "untouched";
        beginRunTally();
        stdoutOf([&] { EXPECT_EQ(readParameterValueFromInput(bolt, c.parameter, &value), c.result); });
        EXPECT_EQ(value, c.value);
        // Quitting, and a parameter that gives no prompt, are answers, not failures.
        EXPECT_FALSE(runFailed());
        std::vector<standin::JournalEntry> messages = standin::journalOf("message");
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
        }
    }
}

// A read the host failed, or a typed text it could not convert, gives no value (a text
// lost in the conversion must not be written as ""), a "***" line, and the run's work
// did not get done.
TEST_F(PromptTest, AReadOrAConversionTheHostFailedGivesNoValue) {
    writeBolt();
    ProMdl bolt = nullptr;
    ASSERT_EQ(standin::openModel("c:\\work\\bolt.prt", &bolt), PRO_TK_NO_ERROR);
    // The typed text is the last text the read converts.
    int before = standin::callCount("ProWstringToStringN");
    typed("zinc plated");
    std::string value;
    stdoutOf([&] { ASSERT_EQ(readParameterValueFromInput(bolt, "DESC", &value), PRO_TK_NO_ERROR); });
    ASSERT_EQ(value, "zinc plated");
    int conversions = standin::callCount("ProWstringToStringN") - before;
    ASSERT_GT(conversions, 0);

    struct Case {
        const char* function;
        int skip;
        const char* line;
    };
    const Case cases[] = {
        {"ProMessageStringRead", 0,
         "*** readParameterValueFromInput() -> ProMessageStringRead() : -1 = PRO_TK_GENERAL_ERROR\n"},
        {"ProWstringToStringN", conversions - 1,
         "*** readParameterValueFromInput: the value typed could not be read: fromWide() -> ProWstringToStringN() : -1 "
         "= PRO_TK_GENERAL_ERROR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        standin::clearAnswers();
        typed("zinc plated");
        std::string mark = traceText();
        beginRunTally();
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, c.skip);
        value = "untouched";
        stdoutOf([&] { EXPECT_NE(readParameterValueFromInput(bolt, "DESC", &value), PRO_TK_NO_ERROR); });
        standin::clearFailures();
        EXPECT_EQ(value, "");
        EXPECT_TRUE(runFailed());
        std::string trace = traceText().substr(mark.size());
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
    }
}

TEST_F(ModelParamTest, FiltersFindNamesAndTheModelsHavingOrLackingThem) {
    ModelBuilder first("prt");
    // The spelling differs between the parts on purpose: Part_No here and PART_NO in the second
    // part are one name to the filters.
    first.parameter("Part_No", ModelBuilder::text("1")).parameter("mass", ModelBuilder::number(2.0));
    first.write("c:\\work\\first.prt");
    ModelBuilder second("prt");
    // A value of blanks only, which the search for empty parameters must treat like no value.
    second.parameter("PART_NO", ModelBuilder::text("   ")).parameter("Color", ModelBuilder::text("red"));
    second.write("c:\\work\\second.prt");
    ModelBuilder("prt").write("c:\\work\\third.prt");
    ProMdl a = open("c:\\work\\first.prt");
    ProMdl b = open("c:\\work\\second.prt");
    ProMdl c = open("c:\\work\\third.prt");
    // A model named twice is looked at, and found, once.
    std::vector<ProMdl> models = {a, b, c, a};

    std::vector<std::string> names;
    // Names are gathered without duplicates and in the order met. PART_NO of the second part adds
    // nothing, since Part_No is already there in its first spelling.
    EXPECT_EQ(getFiltertParameter(models, &names), 0);
    EXPECT_EQ(charProNameListToString(names), "Part_No;mass;Color");
    EXPECT_EQ(charProNameListToString({"DESC"}), "DESC");
    EXPECT_EQ(charProNameListToString({}), "");
    // The result says only found or not: Color is third in the list and the answer is still 1, so
    // it must not be used as an index.
    EXPECT_EQ(isInCharProNameList(names, "COLOR"), 1);
    EXPECT_EQ(isInCharProNameList(names, "weight"), -1);

    struct Case {
        const char* names;
        std::vector<ProMdl> found;
    };
    // One matching name is enough for a model to be found. COLOR;MASS finds the first part by mass
    // and the second by Color. The gap in weight;;color is passed over, and a lone separator finds
    // nothing.
    for (const Case& k : {Case{"COLOR;MASS", {a, b}}, Case{"weight;;color", {b}}, Case{";", {}}}) {
        SCOPED_TRACE(k.names);
        std::vector<ProMdl> found;
        getModelsWithFiltertParameter(models, k.names, &found);
        EXPECT_EQ(found, k.found);
    }
    std::vector<ProMdl> lacking;
    getModelsWithFiltertParameterNotOrEmpty(models, "part_no", &lacking);
    // The first part has the value 1 and is left out. The second has only blanks and the third
    // lacks the parameter, so both are listed.
    EXPECT_EQ(lacking, (std::vector<ProMdl>{b, c}));
}

TEST_F(ModelParamTest, AValueIsChangedWhereTheModelHoldsTheOldOneAndTheModelRegenerated) {
    ModelBuilder other("prt");
    other.parameter("DESC", ModelBuilder::text("other"));
    other.write("c:\\work\\other.prt");
    ProMdl second = open("c:\\work\\other.prt");
    // The old value is a condition, compared without regard to case: the bolt's abc matches ABC
    // and becomes xyz, while other does not match and stays. The parameter's name is matched in
    // the same way.
    std::string out = stdoutOf([&] { changeModelParametersValueInModelList("desc", "ABC", "xyz", {bolt_, second}); });
    EXPECT_EQ(read(bolt_, "DESC"), "xyz");
    EXPECT_EQ(read(second, "DESC"), "other");
    EXPECT_NE(out.find("<bolt.prt>: try to set parameter <desc> from <ABC> to <xyz>"), std::string::npos) << out;
    EXPECT_NE(out.find("set the parameter successfully"), std::string::npos) << out;
    // Preset to a number that is not the expected one, so the status must really come from the
    // host.
    int status = -1;
    ASSERT_EQ(ProSolidRegenerationstatusGet(bolt_, &status), 0);
    // The changed model has been regenerated as part of the call, so a caller need not do it
    // afterwards.
    EXPECT_EQ(status, PRO_SOLID_REGENERATED);
}

}  // namespace
