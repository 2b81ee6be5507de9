// The parameter file: written for a structure into the model's folder, read from the
// working directory and applied to a model or a list; bad lines skipped one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "ProNotify.h"
#include "failures.h"
#include "modelSession.h"
#include "models.h"
#include "paramFile.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"
#include "util.h"

namespace {

namespace fs = std::filesystem;

class ParamFileTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(false);
        settings.PARAMETER_FILE_NAME = "params.txt";
        // A note parameter carries its id in the integer member, so the file is expected to show
        // it as a plain number: 7 becomes the line "top.asm;NOTE;7".
        standin::ParamValue note;
        note.type = standin::PARAM_NOTE_ID;
        note.integer = 7;
        standin::ParamValue nothing;
        nothing.type = standin::PARAM_VOID;
        // The values are picked to strain the line format: DESC holds the separator itself, INDENT
        // starts with blanks that must survive, and BLANK is empty. The same bolt is placed twice,
        // which must still give its parameter a single line.
        ModelBuilder("asm")
            .component(11, "bolt.prt")
            .component(12, "bolt.prt")
            .parameter("DESC", ModelBuilder::text("gear box; top level"))
            .parameter("MASS", ModelBuilder::number(12.5))
            .parameter("COUNT", ModelBuilder::integer(4))
            .parameter("RELEASED", ModelBuilder::boolean(true))
            .parameter("NOTE", note)
            .parameter("NOTHING", nothing)
            .parameter("INDENT", ModelBuilder::text("  indented"))
            .parameter("BLANK", ModelBuilder::text(""))
            .write("c:\\work\\prj\\top.asm");
        // The bolt has to be on disk before the assembly is opened, because it is that opening
        // which brings it into session. The lookup by name below finds it there without an open of
        // its own.
        ModelBuilder("prt").parameter("PART_NO", ModelBuilder::text("4711")).write("c:\\work\\prj\\bolt.prt");
        ASSERT_EQ(standin::openModel("c:\\work\\prj\\top.asm", &top_), PRO_TK_NO_ERROR);
        bolt_ = standin::findModel("bolt.prt");
        ASSERT_NE(bolt_, nullptr);

        // The walk's list: the root, the bolt twice, and a nut that is not in session.
        structure_ = {record(top_, "top.asm", 0), record(bolt_, "bolt.prt", 11), record(bolt_, "bolt.prt", 12),
                      record(nullptr, "nut.prt", 13)};
    }

    // A featureId of 0 stands for the root: the visit type and the feature members then keep their
    // defaults. Any other id describes a component placed by a feature of top_, so top_ must
    // already be open when this is called.
    visitModelStruct record(ProMdl model, const std::string& name, int featureId) const {
        visitModelStruct made;
        made.modelId = model;
        made.name = name;
        made.path = "c:\\work\\prj\\";
        if (featureId != 0) {
            made.visitType = visitTypeAssembly;
            made.featureType = PRO_FEATURE;
            made.featureId = featureId;
            made.featureOwner = top_;
        }
        return made;
    }

    // Tells a missing parameter from an empty one: the result stays nullopt when getModelParameter
    // fills nothing in, and is "" for a parameter that exists without text. The trace of the call
    // is captured and dropped, so that it does not mix with the output a test compares.
    static std::optional<std::string> read(ProMdl model, const std::string& name) {
        std::optional<std::string> value;
        stdoutOf([&] { (void)getModelParameter(model, name, &value); });
        return value;
    }

    // Adds up the host calls that change a value or make a parameter. The counters also hold the
    // calls made earlier in the test, so take the sum before and after a step and compare the two.
    static int writes() {
        return standin::callCount("ProParameterValueSet") + standin::callCount("ProParameterCreate");
    }

    ProMdl top_ = nullptr;
    ProMdl bolt_ = nullptr;
    // Passing this list to doCreateParameterFile spares it its own analysis, which lets a test
    // fail the reading of parameters apart from the visiting of features.
    std::vector<visitModelStruct> structure_;
};

TEST_F(ParamFileTest, EveryValueTypeGoesRoundTrip) {
    std::string out = stdoutOf([&] { doCreateParameterFile(top_, structure_); });
    // Into the model's folder; the working directory is as it was.
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    EXPECT_FALSE(fileExists("c:\\work\\params.txt"));
    // Eight lines for the assembly and one for the bolt. The bolt's second placement adds no line,
    // and neither does the nut, whose model is null. A double is written with six decimals, a
    // boolean as 0 or 1, and an empty text leaves nothing after the second ";".
    const std::string written =
        "top.asm;DESC;gear box; top level\n"
        "top.asm;MASS;12.500000\n"
        "top.asm;COUNT;4\n"
        "top.asm;RELEASED;1\n"
        "top.asm;NOTE;7\n"
        "top.asm;NOTHING;0\n"
        "top.asm;INDENT;  indented\n"
        "top.asm;BLANK;\n"
        "bolt.prt;PART_NO;4711\n";
    EXPECT_EQ(readFile("c:\\work\\prj\\params.txt"), written);
    EXPECT_TRUE(containsBlock(out, "  add for model <top.asm> parameter <MASS> with value <12.500000>\n"));

    // Read from the working directory: not found until that is the model's folder.
    out = stdoutOf([&] { applyParameterFileToModelList({top_, bolt_}); });
    EXPECT_EQ(out, "  could not set parameter from parameter file <c:\\work\\params.txt>: file does not exist ...\n");
    ASSERT_EQ(setWorkingDirectory("c:\\work\\prj\\"), PRO_TK_NO_ERROR);
    // The file now holds exactly what the models hold, so applying it must leave the counters
    // alone. This also shows that the written form of each value, such as 12.500000 for 12.5,
    // compares equal to the value in the model.
    int before = writes();
    stdoutOf([&] { applyParameterFileToModelList({top_, bolt_}); });
    EXPECT_EQ(writes(), before) << "reading back what was written sets nothing";

    // Edited outside the host: every value is set in its parameter's own type.
    writeFile("c:\\work\\prj\\params.txt",
              "TOP.ASM;DESC;new; text\n"
              "top.asm;MASS;2.25\n"
              "top.asm;COUNT;7\n"
              "top.asm;RELEASED;0\n"
              "top.asm;NOTE;9\n"
              "top.asm;NOTHING;3\n"
              "top.asm;INDENT;   more\n"
              "top.asm;BLANK;filled\n"
              "bolt.prt;PART_NO;4712\n");
    stdoutOf([&] { applyParameterFileToModelList({top_, bolt_}); });
    struct Expected {
        const char* name;
        const char* text;
        int type;
    };
    // Setting a value from text must not turn the parameter into a string: COUNT stays an integer
    // and reads back as 7, and MASS given as 2.25 stays a double and reads back as 2.250000. DESC
    // is set by a line that spells the model TOP.ASM, so the model's name is matched without
    // regard to case.
    const Expected expected[] = {
        {"DESC", "new; text", standin::PARAM_STRING}, {"MASS", "2.250000", standin::PARAM_DOUBLE},
        {"COUNT", "7", standin::PARAM_INTEGER},       {"RELEASED", "0", standin::PARAM_BOOLEAN},
        {"NOTE", "9", standin::PARAM_NOTE_ID},        {"NOTHING", "3", standin::PARAM_VOID},
        {"INDENT", "   more", standin::PARAM_STRING}, {"BLANK", "filled", standin::PARAM_STRING},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(read(top_, e.name), e.text);
        EXPECT_EQ(getParameterType(top_, e.name), e.type);
    }
    EXPECT_EQ(read(bolt_, "PART_NO"), "4712");
}

TEST_F(ParamFileTest, ValuesThatWouldNotReadBackAreLeftOut) {
    struct Case {
        const char* name;
        const char* value;
        const char* fault;
    };
    // One parameter takes one line, so a value with a line end in it would come back as two lines.
    // In the last case the letter after \x01 must not be a hex digit, or the compiler would take
    // it into the escape.
    const Case cases[] = {
        {"TRAILING", "abc ", "ends in white space"},
        {"TAB", "abc\t", "ends in white space"},
        {"LF", "one\ntwo", "holds a line end"},
        {"CR", "one\rtwo", "holds a line end"},
        {"CONTROL", "a\x01z", "holds a control character"},
    };
    for (const Case& c : cases) {
        stdoutOf([&] { ASSERT_EQ(setModelParameter(bolt_, c.name, c.value), PRO_TK_NO_ERROR); });
    }
    std::string out = stdoutOf([&] { doCreateParameterFile(top_, structure_); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(containsBlock(out, std::string("  *** leave out parameter <") + c.name +
                                           "> of model <bolt.prt>: its value " + c.fault + "\n"));
    }
    std::string text = readFile("c:\\work\\prj\\params.txt");
    EXPECT_NE(text.find("bolt.prt;PART_NO;4711\n"), std::string::npos);
    EXPECT_EQ(text.find("bolt.prt;TRAILING"), std::string::npos);
    // The eight lines of the assembly and PART_NO remain, so leaving out five values costs no
    // other line. A value with a line feed that slipped through would show here as well.
    EXPECT_EQ(linesOf(text).size(), 9u);
}

TEST_F(ParamFileTest, BadLinesAreTracedAndSkippedTheOthersApplied) {
    struct Case {
        const char* name;
        // A std::string and not a plain pointer, since one of the lines contains a NUL byte and
        // its length has to be kept.
        std::string line;       // as it stands in the file, line end included
        const char* parameter;  // what the line would set in bolt.prt
        // nullopt demands that the parameter does not exist afterwards, while "" demands that it
        // exists and is empty.
        std::optional<std::string> value;
        const char* traced;  // a line of the trace it must give, "" for none
    };
    // Must outlive the table below, which keeps a pointer into this string as the parameter's
    // name.
    const std::string longName(32, 'N');
    const std::vector<Case> cases = {
        {"model name in upper case", "BOLT.PRT;A;1\n", "A", "1", ""},
        {"CR LF line end", "bolt.prt;B;2\r\n", "B", "2", ""},
        {"a further \";\" stays in the value", "bolt.prt;C;x;y\n", "C", "x;y", ""},
        {"another model", "nut.prt;D;4\n", "D", std::nullopt, "check model <nut.prt>"},
        {"no \";\"", "bolt.prt\n", "", std::nullopt, "line 5 has no \";\" => skipped"},
        {"one \";\" only: an empty value", "bolt.prt;E\n", "E", "",
         "set parameter <E> in model <bolt.prt> with value <>"},
        {"empty line", "\n", "", std::nullopt, "line 7 is empty => skipped"},
        {"blanks only", "  \t \n", "", std::nullopt, "line 8 is empty => skipped"},
        {"no model name", ";F;1\n", "F", std::nullopt, "line 9 has no model name => skipped"},
        {"no parameter name", "bolt.prt;;1\n", "", std::nullopt, "line 10 has no parameter name => skipped"},
        {"NUL byte", std::string("bolt.prt;G;a\0b\n", 15), "G", std::nullopt,
         "line 11 holds control characters => skipped"},
        {"a CR alone ends no line", "bolt.prt;H;1\rbolt.prt;I;2\n", "I", std::nullopt,
         "line 12 holds control characters => skipped"},
        {"name too long for the host", "bolt.prt;" + longName + ";1\n", longName.c_str(), std::nullopt,
         "parameterName is longer than PRO_NAME_SIZE"},
        {"value too long for the host", "bolt.prt;J;" + std::string(81, 'v') + "\n", "J", std::nullopt,
         "parameterValue is longer than PRO_LINE_SIZE"},
        {"line too long to read", "bolt.prt;K;" + std::string(1100, 'k') + "\n", "K", std::nullopt,
         "line 15 is longer than 1023 characters => skipped"},
        {"its second piece", "", "K", std::nullopt, "line 16 is longer than 1023 characters => skipped"},
        {"a last line without its line end", "bolt.prt;L;12", "L", "12", "check model <bolt.prt>"},
    };
    std::string text;
    for (const Case& c : cases) {
        text += c.line;
    }
    writeFile("c:\\work\\params.txt", text);
    std::string out = stdoutOf([&] { applyParameterFileToModelList({top_, bolt_}); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases whose line names no parameter leave this empty and are judged by their trace
        // alone.
        if (*c.parameter != '\0') {
            EXPECT_EQ(read(bolt_, c.parameter), c.value);
        }
        // An empty search text is found at position 0, so a case with "" passes here whatever the
        // trace says.
        EXPECT_NE(out.find(c.traced), std::string::npos) << out;
    }
    // Nothing of a bad line's content reaches the trace.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\0'), 0);
    // The trace writes model names as <bolt.prt>. The name followed by ";" could only come from a
    // raw line that was echoed.
    EXPECT_EQ(out.find("bolt.prt;"), std::string::npos);
}

TEST_F(ParamFileTest, ALineIsAppliedToEachModelOfItsNameInAListOrToTheOneModel) {
    writeFile("c:\\work\\params.txt", "bolt.prt;A;1\ntop.asm;A;2\n");
    // The trace follows the order of the lines in the file, not that of the models in the list,
    // which is why the bolt comes first although top_ is passed first.
    EXPECT_EQ(stdoutOf([&] {
                  applyParameterFileToModelList({top_, bolt_});
              }),
              "  check model <bolt.prt>\n"
              "    set parameter <A> in model <bolt.prt> with value <1>\n"
              "  check model <top.asm>\n"
              "    set parameter <A> in model <top.asm> with value <2>\n");
    // A fresh parameter name keeps the values set by the first half out of play. The line for
    // top.asm is still checked, but as it does not name the one model given, nothing is set, and B
    // must be missing there.
    writeFile("c:\\work\\params.txt", "bolt.prt;B;1\ntop.asm;B;2\n");
    EXPECT_EQ(stdoutOf([&] { applyParameterFileToModel(bolt_); }),
              "  check model <bolt.prt>\n"
              "  set parameter <B> in model <bolt.prt> with value <1>\n"
              "  check model <top.asm>\n");
    EXPECT_EQ(read(top_, "B"), std::nullopt);
}

TEST_F(ParamFileTest, AFileThatCannotBeWrittenWholeLeavesTheOldOne) {
    const std::string path = "c:\\work\\prj\\params.txt";
    auto dialogs = [] { return standin::journalOf("dialog"); };

    // A folder of that name cannot become the file.
    makeFolder(path);
    stdoutOf([&] { doCreateParameterFile(top_, structure_); });
    // The journal keeps growing within the test: one dialog now, two after the second failure. The
    // second one is therefore looked up at index 1.
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].title, "create parameter file");
    EXPECT_EQ(dialogs()[0].text, "could not create file: " + path);
    // The folder has to go before a regular file can be put under the same path.
    removeTree(path);

    // A write that fails half-way keeps the file as it was.
    writeFile(path, "old\n");
    {
        // The first line takes 33 characters and the second 23, so a limit of 40 is hit inside the
        // second line, after writing has begun. The block ends the life of the limit before the
        // file and the folder are examined.
        FileSizeLimit limit(40);
        ASSERT_TRUE(limit.ok());
        stdoutOf([&] { doCreateParameterFile(top_, structure_); });
    }
    EXPECT_EQ(readFile(path), "old\n");
    std::vector<std::string> names;
    std::optional<std::vector<platform::Entry>> listed = platform::listFolder("c:\\work\\prj");
    ASSERT_TRUE(listed);
    for (const platform::Entry& entry : *listed) {
        names.push_back(entry.name);
    }
    // The whole listing is compared, so a leftover is noticed under whatever name it was created.
    EXPECT_EQ(names, (std::vector<std::string>{"bolt.prt", "params.txt", "top.asm"})) << "no temporary file is left";
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[1].text, "could not create file: " + path);
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

TEST_F(ParamFileTest, NothingIsWrittenOutsideTheModelsFolder) {
    // The models stay open while their folder is gone, so changing into it fails. The writer must
    // then stop and not fall back on the working directory, where the file would land in the wrong
    // place.
    removeTree("c:\\work\\prj");
    std::string out = stdoutOf([&] { doCreateParameterFile(top_, structure_); });
    EXPECT_EQ(out,
              "  *** setWorkingDirectory() -> ProDirectoryChange() : -15 = PRO_TK_INVALID_DIR\n"
              "  *** could not change to <c:\\work\\prj\\>\n");
    EXPECT_FALSE(fileExists("c:\\work\\params.txt"));
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");

    // The folder is still missing, yet the trace names just the setting: the file name is checked
    // before any change of directory is tried.
    settings.PARAMETER_FILE_NAME.reset();
    EXPECT_EQ(stdoutOf([&] { doCreateParameterFile(top_, structure_); }),
              "  parameter PARAMETER_FILE_NAME is not set\n");
    EXPECT_EQ(stdoutOf([&] { applyParameterFileToModel(top_); }), "  parameter PARAMETER_FILE_NAME is not set\n");
}

// Without the working directory to come back to the file is still written in the
// model's folder, and the user is told that the command stayed there.
TEST_F(ParamFileTest, AWayBackThatCannotBeHadIsSaid) {
    beginRunTally();
    standin::injectFailure("ProDirectoryCurrentGet", PRO_TK_GENERAL_ERROR);
    std::string out = stdoutOf([&] { doCreateParameterFile(top_, structure_); });
    EXPECT_TRUE(fileExists("c:\\work\\prj\\params.txt"));
    EXPECT_NE(out.find("*** could not get the working directory -> not changed back from <c:\\work\\prj\\>"),
              std::string::npos)
        << out;
    // The file was written, but the run still counts as failed, because the working directory was
    // not put back.
    EXPECT_TRUE(runFailed());
}

// A model whose folder the host gives as the device alone ("c:": its path text could
// not be had) has no folder to write into; the device's current folder is none of its.
TEST_F(ParamFileTest, AModelFolderOfTheDeviceAloneGetsNoFile) {
    ModelBuilder rootless("prt");
    // Emptying the simulated path affects what the host reports about the model, not where it is
    // stored, so it can still be opened from c:\work\prj\. The check of getModelPath below
    // confirms that "c:" is what the writer gets to see.
    rootless.parameter("PART_NO", ModelBuilder::text("1")).file().simulate.modelData.path = "";
    rootless.write("c:\\work\\prj\\rootless.prt");
    ProMdl model = nullptr;
    ASSERT_EQ(standin::openModel("c:\\work\\prj\\rootless.prt", &model), PRO_TK_NO_ERROR);
    ASSERT_EQ(getModelPath(model), "c:");
    beginRunTally();
    // Both forms of the writer have to refuse, the one that analyses the model and the one that is
    // handed a list. The root of the device, the working directory and the folder the model was
    // read from are each checked for a stray file.
    for (bool analyse : {false, true}) {
        SCOPED_TRACE(analyse ? "analysed here" : "structure given");
        std::string out = stdoutOf([&] {
            if (analyse) {
                doCreateParameterFile(model);
            } else {
                doCreateParameterFile(model, {record(model, "rootless.prt", 0)});
            }
        });
        EXPECT_EQ(out, "  *** doCreateParameterFile: the model's folder <c:> names no folder -> no parameter file\n");
        EXPECT_FALSE(fileExists("c:\\params.txt"));
        EXPECT_FALSE(fileExists("c:\\work\\params.txt"));
        EXPECT_FALSE(fileExists("c:\\work\\prj\\params.txt"));
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
    }
    EXPECT_TRUE(runFailed());
}

// The user's file cannot be rebuilt from anything: an analysis that may have missed
// models, or parameters that could not be read, leave it as it was, and say so.
TEST_F(ParamFileTest, TheUsersFileIsReplacedOnlyFromACompleteAnalysis) {
    const std::string path = "c:\\work\\prj\\params.txt";
    const std::string edited = "top.asm;DESC;edited outside the host, kept\n";
    struct Case {
        const char* name;
        bool analyse;  // the writer analyses the structure itself
        const char* function;
        const char* line;
    };
    // The first failure strikes while the structure is visited, so the writer has to do the
    // analysis itself. The second strikes while parameters are read, and the ready-made list keeps
    // the visit of features out of it.
    const Case cases[] = {
        {"a level whose visit failed", true, "ProSolidFeatVisit",
         "  *** doCreateParameterFile: 1 models could not be analysed -> parameter file "
         "<c:\\work\\prj\\params.txt> kept\n"},
        {"parameters that could not be read", false, "ProParameterVisit",
         "  *** doCreateParameterFile: visitModelParameter() -> ProParameterVisit() : -1 = PRO_TK_GENERAL_ERROR -> "
         "parameter file <c:\\work\\prj\\params.txt> kept\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, since the previous one ends with the file replaced by the
        // structure's own.
        writeFile(path, edited);
        beginRunTally();
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR);
        std::string out = stdoutOf([&] {
            if (c.analyse) {
                doCreateParameterFile(top_);
            } else {
                doCreateParameterFile(top_, structure_);
            }
        });
        // Has to come before the second half of the round, which expects the same call to succeed
        // and the file to be replaced.
        standin::clearFailures();
        EXPECT_EQ(readFile(path), edited);
        EXPECT_TRUE(containsBlock(out, c.line)) << out;
        EXPECT_TRUE(runFailed());
        // Keeping the old file is reported in the trace and by the failed run, without a dialog. A
        // file that could not be created does raise one.
        EXPECT_TRUE(standin::journalOf("dialog").empty());
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");

        // The same once nothing fails: the file is the structure's.
        beginRunTally();
        stdoutOf([&] { doCreateParameterFile(top_); });
        // 33 is the length of the first line with its line end, enough to show that the edited
        // text is gone.
        EXPECT_EQ(readFile(path).substr(0, 33), "top.asm;DESC;gear box; top level\n");
        EXPECT_FALSE(runFailed());
    }
}

// The file is written once the analysis is done: while the walk runs, nothing of it is in
// the model's folder, so a walk that is stopped leaves nothing behind.
TEST_F(ParamFileTest, NothingOfTheFileIsInTheFolderWhileTheStructureIsWalked) {
    ModelBuilder frame("asm");
    frame.component(11, "bolt.prt").dependency("washer.prt");
    frame.write("c:\\work\\prj\\frame.asm");
    ModelBuilder("prt").write("c:\\work\\prj\\washer.prt");
    // Makes the walk fetch washer.prt, which is not in session yet. That retrieval is what sets
    // off the notification in the middle of the walk.
    settings.RETRIEVE_DEPENDENCIES = 1;
    ProMdl model = nullptr;
    ASSERT_EQ(standin::openModel("c:\\work\\prj\\frame.asm", &model), PRO_TK_NO_ERROR);
    // Retrieving the dependency is part of the walk; what is in the folder then is seen.
    static std::string folder;
    // Static because the callback is handed over as a plain function pointer, which a lambda with
    // captures cannot become. Statics outlive the test, so both are set afresh before use.
    static std::vector<std::string> seen;
    folder = posix("c:\\work\\prj");
    seen.clear();
    auto onRetrieved = [](ProModelNotifyData*) -> ProError {
        for (const auto& entry : fs::directory_iterator(folder)) {
            seen.push_back(entry.path().filename().string());
        }
        return PRO_TK_NO_ERROR;
    };
    // Going through a variable of the action's type lets the compiler check the callback's
    // signature before the casts below discard it.
    ProMdlNotifyAction action = onRetrieved;
    // Registered after the model was opened, so that the retrievals done by the opening itself are
    // not recorded.
    ASSERT_EQ(
        ProNotificationSet(PRO_MDL_RETRIEVE_POST, reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(action))),
        PRO_TK_NO_ERROR);
    stdoutOf([&] { doCreateParameterFile(model); });
    ProNotificationUnset(PRO_MDL_RETRIEVE_POST);
    // A directory iterator gives entries in no particular order, so they are sorted before the
    // comparison.
    std::sort(seen.begin(), seen.end());
    // Each notification appends a full listing, so four names without repeats also mean that the
    // callback ran exactly once. Neither params.txt nor any temporary file may be among them.
    EXPECT_EQ(seen, (std::vector<std::string>{"bolt.prt", "frame.asm", "top.asm", "washer.prt"}));
    EXPECT_EQ(readFile("c:\\work\\prj\\params.txt"), "bolt.prt;PART_NO;4711\n");
}

}  // namespace
