// The command frame: every way out of a run puts the working directory, the forced
// settings and the trace file back; the forcing helpers; a pick for one step.
#include <stdexcept>
#include <string>

#include "actions.h"
#include "commands/commandFixture.h"
#include "models.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "trace.h"
#include "util.h"

namespace {

class CommandFrameTest : public CommandFixture {
  protected:
    void SetUp() override {
        CommandFixture::SetUp();
        put("c:\\other\\box.prt", ModelBuilder("prt"));
        box_ = open("c:\\other\\box.prt");
    }

    // Set anew for each test. It supplies the folder to enter in the first test and the model
    // without instances in the second.
    ProMdl box_ = nullptr;
};

// All three cases share one run body and differ only in where they leave it: at the last line, by
// a return, or by a throw. The checks after the run are the same for each case, apart from what
// only a normal end may say.
TEST_F(CommandFrameTest, EveryExitPutsBackTheDirectoryTheSettingsAndTheTraceFile) {
    enum class End { normal, early, failing };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {{"normal", End::normal}, {"early", End::early}, {"failing", End::failing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal keeps growing over the loop, so without this the counts of exactly one entry
        // below would include earlier cases.
        standin::journalClear();
        // The start values differ from the forced ones and cover a number, an absent optional and
        // a set one. The snapshot must follow them, because it is what the run has to restore.
        settings.FILTER_DRAWINGS = -1;
        settings.ALC_DIRECTORY = std::nullopt;
        settings.NDF_TYPES = "pdf";
        std::string before = settingsText();
        bool ranToTheEnd = false;
        std::string trace = stdoutOf([&] {
            runCommand("Frame", [&](commandFrame& frame) {
                frame.force(&settingsStruct::FILTER_DRAWINGS, 1);
                // Forced twice: the value from before the run comes back.
                frame.force(&settingsStruct::FILTER_DRAWINGS, 0);
                // The two optionals move in opposite directions: an absent one gets a text, and
                // "pdf" becomes absent. Putting back has to restore the absent state as well as a
                // value.
                frame.force(&settingsStruct::ALC_DIRECTORY, std::string("c:\\cache\\"));
                frame.force(&settingsStruct::NDF_TYPES, std::nullopt);
                frame.changeToModelFolder(box_);
                frame.openTraceFile();
                // These checks prove that the changes were in force during the run. Without them,
                // a frame that changed nothing would pass the checks for restoring.
                EXPECT_EQ(getWorkingDirectory(), "c:\\other\\");
                EXPECT_EQ(settings.FILTER_DRAWINGS, 0);
                EXPECT_EQ(settings.ALC_DIRECTORY, "c:\\cache\\");
                EXPECT_EQ(settings.NDF_TYPES, std::nullopt);
                // Leaves the body with the trace file open and the directory changed, so whatever
                // is put back is the work of the frame or of runCommand.
                if (c.end == End::early) {
                    return;
                }
                if (c.end == End::failing) {
                    throw std::runtime_error("the step failed");
                }
                frame.closeTraceFile(1);
                frame.changeBack();
                frame.showClosingMessage();
                ranToTheEnd = true;
            });
        });
        EXPECT_EQ(ranToTheEnd, c.end == End::normal);
        EXPECT_EQ(settingsChangedSince(before), "");
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
        EXPECT_EQ(actionTraceFile, nullptr);
        std::string file = traceText("Frame.txt");
        // The closing line is expected for all three ends. The error line must stand both in the
        // file and in the captured output, but only for the failing run.
        EXPECT_TRUE(has(file, "----------- end Frame -----------")) << file;
        EXPECT_EQ(has(file, "*** Frame: the step failed\n"), c.end == End::failing) << file;
        EXPECT_EQ(has(trace, "*** Frame: the step failed\n"), c.end == End::failing) << trace;
        // The trace file is shown however the run ended; success is said only at the end.
        EXPECT_EQ(standin::journalOf("info").size(), 1u);
        EXPECT_EQ(standin::journalOf("message").size(), c.end == End::normal ? 1u : 0u);
    }
}

TEST_F(CommandFrameTest, TheForcingHelpersFollowTheSettingsOfTheMoment) {
    put("c:\\work\\screw.prt", ModelBuilder("prt").columns({}).instance("M6"));
    ProMdl generic = open("c:\\work\\screw.prt");
    struct Case {
        const char* name;
        ProMdl model;
        int useAlcFiles;
        int instancesRecursive;
        // Expected to follow USE_ALC_FILES: 1 gives 1, and -1 leaves it at -1.
        int byReference;  // SEARCH_DRAWINGS_BY_REFERENCE in the run
        // Drops from 1 to -1 only when the model is a generic and RETRIEVE_INST_RECURSIVE is 1.
        // The second and third cases each miss one of these conditions and keep 1.
        int simpRep;      // RETRIEVE_SIMP_REP in the run
    };
    const Case cases[] = {
        {"caches on, generic with instances", generic, 1, 1, 1, -1},
        {"caches off, generic without instances", generic, -1, -1, -1, 1},
        {"caches on, plain model with instances", box_, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.USE_ALC_FILES = c.useAlcFiles;
        settings.RETRIEVE_INST_RECURSIVE = c.instancesRecursive;
        // Each setting starts at the value opposite to the one a helper may force, so a forced
        // change can be told from a value left alone.
        settings.SEARCH_FOR_DRAWINGS = -1;
        settings.SEARCH_DRAWINGS_BY_REFERENCE = -1;
        settings.RETRIEVE_SIMP_REP = 1;
        std::string before = settingsText();
        runCommand("Frame", [&](commandFrame& frame) {
            frame.forceDrawingSearch();
            frame.applyGenericRule(c.model);
            EXPECT_EQ(settings.SEARCH_FOR_DRAWINGS, 1);
            EXPECT_EQ(settings.SEARCH_DRAWINGS_BY_REFERENCE, c.byReference);
            EXPECT_EQ(settings.RETRIEVE_SIMP_REP, c.simpRep);
        });
        EXPECT_EQ(settingsChangedSince(before), "");
    }
}

TEST_F(CommandFrameTest, APickReplacesTheSettingForOneStepOnly) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;  // before the pick
        bool cancel;
        bool stepFails;
    };
    const Case cases[] = {
        {"picked, setting absent", std::nullopt, false, false},
        {"picked, setting set", std::string("step"), false, false},
        {"cancelled", std::string("step"), true, false},
        {"picked, step fails", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::journalClear();
        settings.NDF_TYPES = c.setting;
        if (!c.cancel) {
            standin::Answer answer;
            answer.kind = standin::Answer::Pick;
            // One entry is picked by its text and one by its position: "#3" is the third of
            // "pdf;dxf;iges", so the step sees "pdf;iges". When nothing is queued, the selection
            // counts as cancelled.
            answer.picks = {"pdf", "#3"};
            standin::queueAnswer(answer);
        }
        // Stays absent unless the step runs, which is how the cancelled case shows that the step
        // was skipped.
        std::optional<std::string> seen;
        bool ran = false;
        bool afterPick = false;
        stdoutOf([&] {
            runCommand("PickCommand", [&](commandFrame& frame) {
                // A throwing step leaves this lambda before ran and afterPick are assigned, so
                // both stay false in the failing case. The setting is then checked once more after
                // the run.
                ran = frame.runStepWithPicks("pdf;dxf;iges", -1, &settingsStruct::NDF_TYPES, [&] {
                    seen = settings.NDF_TYPES;
                    if (c.stepFails) {
                        throw std::runtime_error("no export");
                    }
                });
                afterPick = settings.NDF_TYPES == c.setting;
            });
        });
        EXPECT_EQ(ran, !c.cancel && !c.stepFails);
        EXPECT_EQ(seen, c.cancel ? std::nullopt : std::optional<std::string>("pdf;iges"));
        EXPECT_EQ(afterPick, !c.stepFails);
        EXPECT_EQ(settings.NDF_TYPES, c.setting);
        // Asserted rather than expected, because the next line reads the first entry. The
        // selection is shown even in the cancelled case, under the command's name.
        ASSERT_EQ(standin::journalOf("select").size(), 1u);
        EXPECT_EQ(standin::journalOf("select")[0].title, "PickCommand");
    }
}

// A failure thrown at work, where the trace is off: its line and the trace file's
// closing lines are seen all the same, and the trace is on again as the run found it.
TEST_F(CommandFrameTest, AFailureThrownWhileTheTraceIsOffIsSeenAndTheTraceComesBack) {
    settings.TRACE_OFF_AT_WORK = 1;
    settings.TRACE_ERRORS_ALWAYS = -1;
    int indentation = traceIndentWidth;
    std::string trace = stdoutOf([&] {
        runCommand("Frame", [&](commandFrame& frame) {
            frame.openTraceFile();
            traceOff();
            // Deep in the work, as a walk is.
            traceIndent();
            traceIndent();
            traceIndent();
            throw std::runtime_error("the walk failed");
        });
    });
    EXPECT_EQ(traceIndentWidth, indentation);
    EXPECT_TRUE(has(trace, "*** Frame: the walk failed\n")) << trace;
    // At the run's own place, not that of the work it stopped.
    EXPECT_FALSE(has(trace, "        *** Frame: the walk failed\n")) << trace;
    std::string file = traceText("Frame.txt");
    EXPECT_TRUE(has(file, "*** Frame: the walk failed\n")) << file;
    EXPECT_TRUE(has(file, "----------- end Frame -----------")) << file;
    EXPECT_EQ(traceEnabled, 1);
    EXPECT_EQ(standin::journalOf("info").size(), 1u);
}

TEST_F(CommandFrameTest, AChangeBackThatCannotBeMadeIsSaidAndEndsTheRunAsAFailure) {
    put("c:\\work\\here.prt", ModelBuilder("prt"));
    ProMdl here = open("c:\\work\\here.prt");
    struct Case {
        const char* name;
        bool inOtherFolder;    // box.prt in c:\other\, else here.prt in c:\work\ itself
        const char* function;  // fails once, after `skip` calls that work
        int skip;
        const char* said;  // none: the run ends as always
        const char* after;
    };
    const Case cases[] = {
        {"the directory left cannot be had", true, "ProDirectoryCurrentGet", 0,
         "*** could not get the working directory -> not changed back from <c:\\other\\>\n", "c:\\other\\"},
        {"the directory left cannot be converted", true, "ProWstringToStringN", 0,
         "*** could not get the working directory -> not changed back from <c:\\other\\>\n", "c:\\other\\"},
        {"the change back fails", true, "ProDirectoryChange", 1,
         "*** could not change back to the working directory <c:\\work\\>\n", "c:\\other\\"},
        // Nothing to come back to: the model's folder is where the command is.
        {"the directory left cannot be had, and is the model's", false, "ProDirectoryCurrentGet", 0, nullptr,
         "c:\\work\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(platform::changeDirectory("c:\\work\\"), 0);
        standin::journalClear();
        size_t traced = traceText().size();
        ProMdl model = c.inOtherFolder ? box_ : here;
        std::string workedIn;
        standin::injectFailure(c.function, PRO_TK_GENERAL_ERROR, 1, c.skip);
        runCommand("Frame", [&](commandFrame& frame) {
            frame.changeToModelFolder(model);
            frame.openTraceFile();
            workedIn = getWorkingDirectory().value_or("");
            frame.closeTraceFile(1);
            frame.changeBack();
            frame.showClosingMessage();
        });
        standin::clearFailures();
        // The command's files go to the model's folder, also without a way back.
        EXPECT_EQ(workedIn, c.inOtherFolder ? "c:\\other\\" : "c:\\work\\");
        EXPECT_EQ(getWorkingDirectory(), c.after);
        std::string trace = traceText().substr(traced);
        if (c.said != nullptr) {
            EXPECT_TRUE(has(trace, c.said)) << trace;
            EXPECT_EQ(failureMessages(), std::vector<std::string>{"Frame"});
            EXPECT_EQ(closingMessages(), std::vector<std::string>{});
        } else {
            EXPECT_FALSE(has(trace, "changed back")) << trace;
            EXPECT_EQ(failureMessages(), std::vector<std::string>{});
            EXPECT_EQ(closingMessages(), std::vector<std::string>{"Frame"});
        }
    }
}

// How a run over the current model's structure ends: box.asm's components could not be
// visited, or the structure could not be cached, or a save failed.
class RunEndTest : public ParameterProduct {
  protected:
    // The main trace from here on holds every line, also those of walks that run
    // before a command opens its own file.
    std::string traceSince(size_t from) const {
        return traceText().substr(from);
    }
};

TEST_F(RunEndTest, ACommandOverAStructureThatCouldNotBeAnalysedSaysSoAndEndsAsAFailure) {
    struct Case {
        const char* button;
        const char* command;
        int errorsAlways;  // TRACE_ERRORS_ALWAYS
    };
    const Case cases[] = {
        {"ShowStructure", "ShowStructure", -1},
        {"SaveModelsRecursive", "SaveModelsRecursiveStructure", -1},
        {"SaveModelsRecursive", "SaveModelsRecursiveStructure", 1},
        {"RegenerateRecursive", "RegenerateRecursive", -1},
        {"SetParameterRecursive", "SetParametersRecursive", -1},
        {"DelParameterRecursive", "DeleteParameterRecursive", -1},
        {"SetParamRecParamFile", "SetParamRecParamFile", -1},
        {"CreateParamFileRec", "CreateParameterFileRecursive", -1},
        {"NdfRecursive", "NdfRecursive", -1},
        {"ProcessModel", "ProcessModel", -1},
    };
    settings.DO_ANALYZE_MODELSTRUCT = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.errorsAlways));
        settings.TRACE_ERRORS_ALWAYS = c.errorsAlways;
        standin::journalClear();
        size_t before = traceText().size();
        standin::injectFailure("ProSolidFeatVisit", PRO_TK_GENERAL_ERROR);
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        standin::clearFailures();
        std::string trace = traceSince(before);
        EXPECT_TRUE(has(trace, "*** could not analyse <c:\\models\\box.asm>: visitAssembly() -> ProSolidFeatVisit()"))
            << trace;
        EXPECT_TRUE(has(trace, "*** 1 models could not be analysed: box.asm\n")) << trace;
        EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});

        // Nothing failing, the same command ends as it always did.
        standin::journalClear();
        before = traceText().size();
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        EXPECT_FALSE(has(traceSince(before), "could not be analysed")) << traceSince(before);
        EXPECT_EQ(failureMessages(), std::vector<std::string>{});
        EXPECT_EQ(closingMessages(), std::vector<std::string>{c.command});
    }
}

TEST_F(RunEndTest, ASaveThatFailedDoesNotEndAsASuccess) {
    struct Case {
        const char* button;
        const char* command;
        const char* failing;  // the model file whose save fails
    };
    const Case cases[] = {
        {"SaveCurrentModel", "SaveCurrentModel", "box.asm"},
        {"SaveModelsRecursive", "SaveModelsRecursiveStructure", "shaft.prt"},
        {"SaveAllModelsSession", "SaveAllModelsInSession", "bolt.prt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        standin::journalClear();
        standin::failModelFile(c.failing, standin::FileFault::Save);
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        standin::clearModelFileFailures();
        EXPECT_EQ(failureMessages(), std::vector<std::string>{c.command});
        EXPECT_EQ(closingMessages(), std::vector<std::string>{});
    }
}

// A host that cannot say which model is current is no session without one: a command
// that stops on it did not do its work. No window at all is the plain answer.
TEST_F(RunEndTest, ACurrentModelTheHostCouldNotGiveEndsAsAFailure) {
    struct Case {
        const char* failing;  // the window query that fails, or null: no window is open
        std::vector<std::string> failed;
        std::vector<std::string> closed;
    };
    const Case cases[] = {
        {"ProWindowCurrentGet", {"SaveCurrentModel"}, {}},
        {"ProWindowMdlGet", {"SaveCurrentModel"}, {}},
        {nullptr, {}, {"SaveCurrentModel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing != nullptr ? c.failing : "no window");
        if (c.failing == nullptr) {
            closeWindows();
        }
        standin::journalClear();
        if (c.failing != nullptr) {
            standin::injectFailure(c.failing, PRO_TK_GENERAL_ERROR);
        }
        ASSERT_EQ(call("SaveCurrentModel"), standin::Press::Ran);
        standin::clearFailures();
        EXPECT_EQ(failureMessages(), c.failed);
        EXPECT_EQ(closingMessages(), c.closed);
    }
}

// A cache folder that takes no file: the structure is shown as ever, the first failed
// write is said, and the command's end counts them all.
TEST_F(RunEndTest, CacheFilesThatCouldNotBeWrittenAreSaidOnceAndCountedAtTheEnd) {
    writeFile("c:\\blocked", "a file where the cache folder should be");
    settings.ALC_DIRECTORY = "c:\\blocked\\alc";
    settings.TRACE_OFF_AT_WORK = 1;
    settings.TRACE_ERRORS_ALWAYS = -1;
    ASSERT_EQ(press("ShowStructure"), standin::Press::Ran);
    std::string trace = traceText("ShowStructure.txt");
    const std::string first = "*** could not write alc-file <c:\\blocked\\alc\\c..models.box.asm.alc>: ";
    EXPECT_TRUE(has(trace, first)) << trace;
    EXPECT_EQ(trace.find("*** could not write alc-file"), trace.rfind("*** could not write alc-file")) << trace;
    EXPECT_TRUE(containsBlock(trace,
                              "  *** 3 alc-files could not be written\n"
                              "  \n"
                              "  ----------- end ShowStructure -----------\n"))
        << trace;
    EXPECT_TRUE(has(trace, "    3 models:\n")) << trace;
    EXPECT_EQ(closingMessages(), std::vector<std::string>{"ShowStructure"});
}

}  // namespace
