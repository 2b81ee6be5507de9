// The trace, the call-result reporter and the one-button dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ProUI.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "trace.h"

namespace {

class TraceTest : public HostFixture {
  protected:
    // This override replaces the base SetUp, so the base must be called explicitly or its
    // preparation would be skipped. Tests that need other settings change them in their own body,
    // after these defaults are in place.
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(true);
    }
};

// ---- Lines -----------------------------------------------------------------------------------

TEST_F(TraceTest, LinesGoToStdoutAndBothFilesWithTheSamePrefix) {
    std::string out = stdoutOf([] {
        traceMessage("first %s %i\n", "line", 7);
        openActionTraceFile("ShowStructure");
        // The prefix is added per call, not per line of output. "open " and "line\n" each get two
        // blanks, so the joined line reads "  open   line", with three blanks in the middle: one
        // from the text and two from the second prefix.
        traceMessage("open ");
        traceMessage("line\n");
        traceMessage("\n");
        traceIndent();
        traceMessage("deeper\n");
        traceOutdent();
        closeActionTraceFile("ShowStructure", -1);
    });
    // The width starts at 2, and traceIndent adds 2, which puts "deeper" behind four blanks.
    // Closing adds an empty line and the end line, both at the width in force at that moment.
    EXPECT_EQ(out,
              "  first line 7\n"
              "  open   line\n"
              "  \n"
              "    deeper\n"
              "  \n"
              "  ----------- end ShowStructure -----------\n");
    EXPECT_EQ(traceText(), out);
    EXPECT_EQ(traceText("ShowStructure.txt"),
              "  open   line\n"
              "  \n"
              "    deeper\n"
              "  \n"
              "  ----------- end ShowStructure -----------\n");
    // Closing resets the global pointer, so later lines no longer go to a command file. The
    // argument -1 closes without showing the file, hence the empty journal below.
    EXPECT_EQ(actionTraceFile, nullptr);
    EXPECT_TRUE(standin::journalOf("info").empty());
}

TEST_F(TraceTest, NothingAnywhereWhileTheTraceIsOff) {
    std::string out = stdoutOf([] {
        openActionTraceFile("Quiet");
        // The switch goes off after the file is opened and comes on again after it is closed, so
        // the end line of the close is suppressed too.
        traceOff();
        traceMessage("not written\n");
        printProError("quiet", "ProMdlSave", PRO_TK_GENERAL_ERROR);
        closeActionTraceFile("Quiet", -1);
        traceOn();
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(traceText(), "");
    EXPECT_EQ(traceText("Quiet.txt"), "");
}

TEST_F(TraceTest, ErrorFormatsAreForcedOutWhileTheTraceIsOff) {
    settings.TRACE_ERRORS_ALWAYS = 1;
    settings.TRACE_OFF_AT_WORK = -1;
    traceIndent();
    traceIndent();  // width 6
    std::string out = stdoutOf([] {
        traceOff();
        // What counts is the format string, which must begin with exactly three stars and then
        // something else. The next call has the stars in its argument and the one after has four,
        // so neither is forced. The reporter's line is not forced either, although its text would
        // begin with three stars.
        traceMessage("*** could not read the config.pro-file\n");
        traceMessage("%s", "*** passed as a text\n");
        traceMessage("**** not an error format\n");
        printProError("saveModel", "ProMdlSave", PRO_TK_GENERAL_ERROR);
    });
    EXPECT_EQ(out, "      *** could not read the config.pro-file\n");
    // Forcing a line out leaves the switch off and the width as it was; a forced line must not
    // change how later lines are treated.
    EXPECT_EQ(traceEnabled, -1);
    EXPECT_EQ(traceIndentWidth, 6);
}

TEST_F(TraceTest, ForcedLinesUseWidthTwoWithTraceOffAtWork) {
    settings.TRACE_ERRORS_ALWAYS = 1;
    settings.TRACE_OFF_AT_WORK = 1;
    traceIndent();
    traceIndent();  // width 6
    std::string out = stdoutOf([] {
        // With TRACE_OFF_AT_WORK at 1, an error format is written at width 2 even while the trace
        // is on. The ordinary line after it still gets 6 blanks, so the width is replaced for that
        // one line and then put back.
        traceMessage("*** while on\n");
        traceMessage("ordinary\n");
        traceOff();
        traceMessage("*** while off\n");
        traceMessage("ordinary while off\n");
    });
    EXPECT_EQ(out,
              "  *** while on\n"
              "      ordinary\n"
              "  *** while off\n");
    EXPECT_EQ(traceIndentWidth, 6);
}

TEST_F(TraceTest, ErrorFormatsAreNotForcedWithoutTraceErrorsAlways) {
    settings.TRACE_ERRORS_ALWAYS = -1;
    traceOff();
    EXPECT_EQ(stdoutOf([] { traceMessage("*** an error\n"); }), "");
}

TEST_F(TraceTest, UnbalancedOutdentsGiveNegativeWidthsOfAsManyBlanks) {
    // The width goes 2, 0, -2, -4 and then back to 2 after three indents. A negative width gives
    // as many blanks as its absolute value, so -4 prints four, and the count is not clamped at
    // zero, which lets later indents balance it.
    std::string out = stdoutOf([] {
        traceOutdent();
        traceMessage("zero\n");
        traceOutdent();
        traceMessage("minus two\n");
        traceOutdent();
        traceMessage("minus four\n");
        traceIndent();
        traceIndent();
        traceIndent();
        traceMessage("balanced\n");
    });
    EXPECT_EQ(out,
              "zero\n"
              "  minus two\n"
              "    minus four\n"
              "  balanced\n");
}

TEST_F(TraceTest, TimeStampPrefixHasTheLocalTime) {
    settings.TRACE_TIME_STAMP = 1;
    std::string out = stdoutOf([] { traceMessage("stamped\n"); });
    // With the stamp on, three blanks stand between the closing dash and the text at the starting
    // width, against two blanks in total without it. The local time varies, so stdout is matched
    // by pattern.
    EXPECT_TRUE(std::regex_match(out, std::regex("-[0-2][0-9]:[0-5][0-9]:[0-6][0-9]-   stamped\n"))) << out;
    // traceText returns the stamp masked as <T>, which allows an exact comparison.
    EXPECT_EQ(traceText(), "-<T>-   stamped\n");
    EXPECT_TRUE(std::regex_match(getTimeString(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")));
}

// The stamp of a line is the local time when it was written, also once the second
// has moved on since the line before.
TEST_F(TraceTest, TimeStampFollowsTheClock) {
    settings.TRACE_TIME_STAMP = 1;
    auto localText = [](std::time_t at) {
        std::tm local = {};
        localtime_r(&at, &local);
        char text[16];
        // strftime returns the number of characters written, here 8, and that serves as the length
        // of the string. The 16 bytes leave room for the terminating null.
        return std::string(text, std::strftime(text, sizeof text, "%H:%M:%S", &local));
    };
    auto stampOfLine = [] {
        std::string out = stdoutOf([] { traceMessage("now\n"); });
        // In "-12:34:56-   now" the time is the 8 characters from index 1. Output of 10 characters
        // or fewer is returned whole, so a missing stamp shows up in the failure message;
        // substr(1, 8) would throw on empty output.
        return out.size() > 10 ? out.substr(1, 8) : out;
    };
    // The clock may tick while the line is being written, so its stamp may match the time read
    // before or the time read after.
    std::time_t before = std::time(nullptr);
    std::string first = stampOfLine();
    std::time_t after = std::time(nullptr);
    EXPECT_TRUE(first == localText(before) || first == localText(after)) << first;
    // Waits until the clock has left the second in "after". The first stamp is no later than that
    // second, so the second stamp has to differ from it.
    while (std::time(nullptr) == after) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    before = std::time(nullptr);
    std::string second = stampOfLine();
    after = std::time(nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second == localText(before) || second == localText(after)) << second;
}

// A text longer than any buffer a line is formatted in comes out whole.
TEST_F(TraceTest, LongLinesAreWrittenWhole) {
    settings.TRACE_TIME_STAMP = -1;
    // The lengths cover empty text, the values on both sides of 1024 and one far larger. Length 0
    // must still give the prefix and the bar.
    for (size_t length : {size_t{0}, size_t{1}, size_t{1022}, size_t{1023}, size_t{1024}, size_t{70000}}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        // Every 97th character becomes a letter that depends on its position: index 97 gives 't'
        // (97 % 26 = 19) and index 194 gives 'm'. A piece that is lost, doubled or moved then
        // changes the text, which a run of equal characters could hide.
        for (size_t i = 0; i < length; i += 97) {
            text[i] = static_cast<char>('a' + i % 26);
        }
        std::string out = stdoutOf([&text] { traceMessage("%s|\n", text.c_str()); });
        EXPECT_EQ(out, "  " + text + "|\n");
    }
}

TEST_F(TraceTest, WithoutTimeStampALineAtTheDefaultWidthBeginsWithTwoBlanks) {
    settings.TRACE_TIME_STAMP = -1;
    EXPECT_EQ(stdoutOf([] { traceMessage("plain\n"); }), "  plain\n");
}

// ---- Command trace files ---------------------------------------------------------------------

TEST_F(TraceTest, TracePathIsInTheFixedFolder) {
    EXPECT_EQ(getTracePath("x"), "c:\\Melgrun\\trace\\x");
}

TEST_F(TraceTest, ClosingWithShowOneShowsTheFileInTheInfoWindow) {
    stdoutOf([] {
        openActionTraceFile("Info");
        traceMessage("shown\n");
        closeActionTraceFile("Info", 1);
    });
    std::vector<standin::JournalEntry> shown = standin::journalOf("info");
    // ASSERT ends the test here, since indexing an empty vector below would be undefined
    // behaviour.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(platform::equalsNoCase(shown[0].path, "c:\\Melgrun\\trace\\Info.txt")) << shown[0].path;
    ASSERT_TRUE(shown[0].size.has_value());
    EXPECT_EQ(shown[0].size->rows, 1000);
    EXPECT_EQ(shown[0].size->columns, 120);
    EXPECT_FALSE(shown[0].location.has_value());
    // The shown content already includes the end line, so the file must be written out completely
    // before the window is opened on it.
    EXPECT_EQ(maskTime(shown[0].content),
              "  shown\n"
              "  \n"
              "  ----------- end Info -----------\n");
    EXPECT_TRUE(standin::journalOf("edit").empty());
}

TEST_F(TraceTest, InEditorModeTheFileIsEditedAndNoChangeIsNotReported) {
    settings.SHOW_TRACEFILE_IN_EDITOR = 1;
    std::string out = stdoutOf([] {
        openActionTraceFile("Edit");
        // The argument 0 also shows the file, and SHOW_TRACEFILE_IN_EDITOR sends it to the editor
        // instead of the info window. Three stars in the output would mean that the host's answer
        // had been reported as an error.
        closeActionTraceFile("Edit", 0);
    });
    EXPECT_EQ(standin::journalOf("edit").size(), 1u);
    EXPECT_TRUE(standin::journalOf("info").empty());
    EXPECT_EQ(out.find("***"), std::string::npos) << out;
}

TEST_F(TraceTest, AFailedInfoWindowIsReported) {
    // The injected code makes the window call fail, so this checks the route from the host's
    // answer through the reporter to the trace line.
    standin::injectFailure("ProInfoWindowDisplay", PRO_TK_GENERAL_ERROR);
    std::string out = stdoutOf([] { showProeTextWindow(getTracePath("Vostrakel.txt")); });
    EXPECT_EQ(out, "  *** showProeTextWindow() -> ProInfoWindowDisplay() : -1 = PRO_TK_GENERAL_ERROR\n");
}

TEST_F(TraceTest, ARunRewritesItsFileAndTheMainFileKeepsBoth) {
    stdoutOf([] {
        openActionTraceFile("Twice");
        traceMessage("run one\n");
        closeActionTraceFile("Twice", -1);
        openActionTraceFile("Twice");
        traceMessage("run two\n");
        closeActionTraceFile("Twice", -1);
    });
    // The second opening starts the command file afresh, while the main file goes on growing; so
    // "run one" survives in the main file alone.
    EXPECT_EQ(traceText("Twice.txt"),
              "  run two\n"
              "  \n"
              "  ----------- end Twice -----------\n");
    EXPECT_TRUE(containsBlock(traceText(), "  run one\n"));
    EXPECT_TRUE(containsBlock(traceText(), "  run two\n"));
}

TEST_F(TraceTest, MissingTraceFolderGivesTheDialogAndTheCommandGoesOn) {
    removeTree("c:\\Melgrun\\trace");
    std::string out = stdoutOf([] {
        // Opening fails because its folder is gone. The pointer stays null, one error dialog
        // appears, and both the following message and the close must cope without a file.
        openActionTraceFile("Lost");
        traceMessage("still on stdout\n");
        closeActionTraceFile("Lost", -1);
    });
    EXPECT_EQ(actionTraceFile, nullptr);
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].type, 0);
    EXPECT_EQ(dialogs[0].title, "Vostrakel");
    EXPECT_EQ(dialogs[0].text, "could not open tracefile");
    EXPECT_TRUE(containsBlock(out, "  still on stdout\n"));
    // The folder must not be created again as a side effect.
    EXPECT_FALSE(fileExists("c:\\Melgrun\\trace"));
}

TEST_F(TraceTest, AFileThatCouldNotBeOpenedIsStillShownByItsPath) {
    // The file is locked: a folder stands where the command's trace file would be.
    makeFolder("c:\\Melgrun\\trace\\Locked.txt");
    std::string out = stdoutOf([] {
        openActionTraceFile("Locked");
        // Showing works from the path and does not depend on a successful open, so the close still
        // asks the host and gets -24 back.
        closeActionTraceFile("Locked", 1);
    });
    EXPECT_EQ(standin::journalOf("dialog").size(), 1u);
    // The host cannot show it; its answer is reported like any other.
    EXPECT_TRUE(containsBlock(out, "  *** showProeTextWindow() -> ProInfoWindowDisplay() : -24 = PRO_TK_CANT_OPEN\n"));
    EXPECT_TRUE(standin::journalOf("info").empty());
}

// ---- Call-result reporter ----------------------------------------------------------------------

TEST_F(TraceTest, ReporterNamesEveryCode) {
    struct Case {
        ProError code;
        const char* name;
    };
    // Codes -1 to -58 and -92 to -99 have names, 66 in total. The last four entries probe the
    // edges: both ends of the gap between the two ranges, one below the lowest code, and a
    // positive value.
    const std::vector<Case> cases = {
        {-1, "PRO_TK_GENERAL_ERROR"},
        {-2, "PRO_TK_BAD_INPUTS"},
        {-3, "PRO_TK_USER_ABORT"},
        {-4, "PRO_TK_E_NOT_FOUND"},
        {-5, "PRO_TK_E_FOUND"},
        {-6, "PRO_TK_LINE_TOO_LONG"},
        {-7, "PRO_TK_CONTINUE"},
        {-8, "PRO_TK_BAD_CONTEXT"},
        {-9, "PRO_TK_NOT_IMPLEMENTED"},
        {-10, "PRO_TK_OUT_OF_MEMORY"},
        {-11, "PRO_TK_COMM_ERROR"},
        {-12, "PRO_TK_NO_CHANGE"},
        {-13, "PRO_TK_SUPP_PARENTS"},
        {-14, "PRO_TK_PICK_ABOVE"},
        {-15, "PRO_TK_INVALID_DIR"},
        {-16, "PRO_TK_INVALID_FILE"},
        {-17, "PRO_TK_CANT_WRITE"},
        {-18, "PRO_TK_INVALID_TYPE"},
        {-19, "PRO_TK_INVALID_PTR"},
        {-20, "PRO_TK_UNAV_SEC"},
        {-21, "PRO_TK_INVALID_MATRIX"},
        {-22, "PRO_TK_INVALID_NAME"},
        {-23, "PRO_TK_NOT_EXIST"},
        {-24, "PRO_TK_CANT_OPEN"},
        {-25, "PRO_TK_ABORT"},
        {-26, "PRO_TK_NOT_VALID"},
        {-27, "PRO_TK_INVALID_ITEM"},
        {-28, "PRO_TK_MSG_NOT_FOUND"},
        {-29, "PRO_TK_MSG_NO_TRANS"},
        {-30, "PRO_TK_MSG_FMT_ERROR"},
        {-31, "PRO_TK_MSG_USER_QUIT"},
        {-32, "PRO_TK_MSG_TOO_LONG"},
        {-33, "PRO_TK_CANT_ACCESS"},
        {-34, "PRO_TK_OBSOLETE_FUNC"},
        {-35, "PRO_TK_NO_COORD_SYSTEM"},
        {-36, "PRO_TK_E_AMBIGUOUS"},
        {-37, "PRO_TK_E_DEADLOCK"},
        {-38, "PRO_TK_E_BUSY"},
        {-39, "PRO_TK_E_IN_USE"},
        {-40, "PRO_TK_NO_LICENSE"},
        {-41, "PRO_TK_BSPL_UNSUITABLE_DEGREE"},
        {-42, "PRO_TK_BSPL_NON_STD_END_KNOTS"},
        {-43, "PRO_TK_BSPL_MULTI_INNER_KNOTS"},
        {-44, "PRO_TK_BAD_SRF_CRV"},
        {-45, "PRO_TK_EMPTY"},
        {-46, "PRO_TK_BAD_DIM_ATTACH"},
        {-47, "PRO_TK_NOT_DISPLAYED"},
        {-48, "PRO_TK_CANT_MODIFY"},
        {-49, "PRO_TK_CHECKOUT_CONFLICT"},
        {-50, "PRO_TK_CRE_VIEW_BAD_SHEET"},
        {-51, "PRO_TK_CRE_VIEW_BAD_MODEL"},
        {-52, "PRO_TK_CRE_VIEW_BAD_PARENT"},
        {-53, "PRO_TK_CRE_VIEW_BAD_TYPE"},
        {-54, "PRO_TK_CRE_VIEW_BAD_EXPLODE"},
        {-55, "PRO_TK_UNATTACHED_FEATS"},
        {-56, "PRO_TK_REGEN_AGAIN"},
        {-57, "PRO_TK_DWGCREATE_ERRORS"},
        {-58, "PRO_TK_UNSUPPORTED"},
        {-92, "PRO_TK_APP_NO_LICENSE"},
        {-93, "PRO_TK_APP_XS_CALLBACKS"},
        {-94, "PRO_TK_APP_STARTUP_FAIL"},
        {-95, "PRO_TK_APP_INIT_FAIL"},
        {-96, "PRO_TK_APP_VERSION_MISMATCH"},
        {-97, "PRO_TK_APP_COMM_FAILURE"},
        {-98, "PRO_TK_APP_NEW_VERSION"},
        {-99, "PRO_TK_APP_UNLOCK"},
        {-59, "unknown error number"},
        {-91, "unknown error number"},
        {-100, "unknown error number"},
        {1, "unknown error number"},
    };
    ASSERT_EQ(cases.size(), 66u + 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Some codes also write to stderr. That text is captured and dropped here to keep the test
        // output readable; its content is checked in a separate test.
        testing::internal::CaptureStderr();
        std::string out = stdoutOf([&] { printProError("saveModel", "ProMdlSave", c.code); });
        testing::internal::GetCapturedStderr();
        EXPECT_STREQ(proErrorName(c.code), c.name);
        EXPECT_EQ(out, "  *** saveModel() -> ProMdlSave() : " + std::to_string(c.code) + " = " + c.name + "\n");
    }
}

TEST_F(TraceTest, ReporterWritesNothingForSuccess) {
    testing::internal::CaptureStderr();
    std::string out = stdoutOf([] { printProError("anyCaller", "ProAnything: with a label", PRO_TK_NO_ERROR); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(out, "");
    EXPECT_EQ(traceText(), "");
}

TEST_F(TraceTest, CantOpenAndInvalidItemDescribeTheSystemErrorOnStderr) {
    struct Case {
        ProError code;
        bool describes;
    };
    for (Case c : {Case{-24, true}, Case{-27, true}, Case{-23, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.code);
        testing::internal::CaptureStderr();
        stdoutOf([&] { printProError("readIt", "ProInfoWindowDisplay", c.code); });
        std::string err = testing::internal::GetCapturedStderr();
        if (c.describes) {
            // The wording of the system error differs between systems, so any non-empty text on a
            // single line is accepted. -23 and -1 stand for codes that add nothing.
            EXPECT_TRUE(std::regex_match(err, std::regex("system: .+\n"))) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// ---- Dialogs -----------------------------------------------------------------------------------

TEST_F(TraceTest, DialogsShowOneButtonAndFreeTheirButtonList) {
    // The button list is a host array. Comparing the count of live arrays before and after shows
    // that each of the three dialogs released its list.
    int before = standin::liveArrays();
    messageDialogError("Vostrakel", "an error");
    messageDialogNote("bolt.prt", "a note");
    proMessageOneButton(2, "t", "x", PRO_UI_MESSAGE_OK);
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].type, 0);
    EXPECT_EQ(dialogs[0].title, "Vostrakel");
    EXPECT_EQ(dialogs[0].text, "an error");
    EXPECT_EQ(dialogs[1].type, 2);
    EXPECT_EQ(dialogs[1].title, "bolt.prt");
    EXPECT_EQ(dialogs[1].text, "a note");
    for (const standin::JournalEntry& dialog : dialogs) {
        // The one button passed in is both the whole list and the default.
        EXPECT_EQ(dialog.buttons, std::vector<int>{PRO_UI_MESSAGE_OK});
        EXPECT_EQ(dialog.defaultButton, PRO_UI_MESSAGE_OK);
    }
    EXPECT_EQ(standin::liveArrays(), before);
    EXPECT_EQ(traceText(), "");
}

TEST_F(TraceTest, AFailedButtonListShowsNoDialog) {
    standin::injectFailure("ProArrayAlloc", PRO_TK_OUT_OF_MEMORY);
    int pressed = 0;
    // Without a button list no dialog can be shown, yet the caller still gets the button it passed
    // in. Since "pressed" starts at 0, a 6 can only come from the return value.
    std::string out = stdoutOf([&] { pressed = proMessageOneButton(0, "Vostrakel", "lost", 6); });
    EXPECT_EQ(pressed, 6);
    EXPECT_TRUE(standin::journalOf("dialog").empty());
    // The reporter puts "()" behind the complete label, so a label with an added note reads
    // "ProArrayAlloc: buttonList()".
    EXPECT_EQ(out, "  *** proMessageOneButton() -> ProArrayAlloc: buttonList() : -10 = PRO_TK_OUT_OF_MEMORY\n");
}

TEST_F(TraceTest, AFailedDialogAnswersTheButton) {
    standin::injectFailure("ProUIMessageDialogDisplay", PRO_TK_GENERAL_ERROR);
    int before = standin::liveArrays();
    int pressed = 0;
    std::string out = stdoutOf([&] { pressed = proMessageOneButton(0, "Vostrakel", "lost", 6); });
    EXPECT_EQ(pressed, 6);
    EXPECT_EQ(out, "  *** proMessageOneButton() -> ProUIMessageDialogDisplay() : -1 = PRO_TK_GENERAL_ERROR\n");
    // Here the list was allocated before the display failed, so it has to be freed on the failure
    // path as well.
    EXPECT_EQ(standin::liveArrays(), before);
}

TEST_F(TraceTest, LongDialogTextsAreCutNotRefused) {
    std::string text(3000, 'w');
    messageDialogNote("Vostrakel", text.c_str());
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    // Of the 3000 characters 1023 are left, and the dialog is still shown.
    EXPECT_EQ(dialogs[0].text, std::string(1023, 'w'));
}

}  // namespace
