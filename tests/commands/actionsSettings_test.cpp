// The session toggles, the full trace, the settings reload from a chosen file and the
// information command, through the buttons of the full menu.
#include <string>
#include <vector>

#include "ProMenuBar.h"
#include "commands/commandFixture.h"
#include "settings.h"
#include "standin.h"

namespace {

class SettingsCommandsTest : public FullMenuFixture {
  protected:
    static void chooseFile(const std::string& hostPath) {
        standin::Answer answer;
        answer.kind = standin::Answer::File;
        answer.text = hostPath;
        standin::queueAnswer(answer);
    }
};

// Each toggle asks for its setting's new value under a title that shows the value it
// has, stores the answer (a cancel as NO), writes the one trace file "SetTmpSettings"
// and shows no closing message.
TEST_F(SettingsCommandsTest, EachToggleStoresTheAnswer) {
    struct Toggle {
        const char* button;
        const char* command;
        const char* key;
        int settingsStruct::*setting;
    } toggles[] = {
        {"UseAlcFiles", "toggleUseAlcFiles", "USE_ALC_FILES", &settingsStruct::USE_ALC_FILES},
        {"RetrieveDependencies", "toggleRetrieveDependencies", "RETRIEVE_DEPENDENCIES",
         &settingsStruct::RETRIEVE_DEPENDENCIES},
        {"RetrieveInstancesRecursive", "toggleRetrieveInstancesRecursive", "RETRIEVE_INST_RECURSIVE",
         &settingsStruct::RETRIEVE_INST_RECURSIVE},
        {"RetrieveSuppressed", "toggleRetrieveSuppressed", "RETRIEVE_SUPPRESSED", &settingsStruct::RETRIEVE_SUPPRESSED},
        {"RetrieveSimpRep", "toggleRetrieveSimpRep", "RETRIEVE_SIMP_REP", &settingsStruct::RETRIEVE_SIMP_REP},
        {"SearchForDrawings", "toggleSearchForDrawings", "SEARCH_FOR_DRAWINGS", &settingsStruct::SEARCH_FOR_DRAWINGS},
        {"FullTrace", "toggleFullTrace", "SET_FULL_TRACE", &settingsStruct::SET_FULL_TRACE},
    };
    struct Answer {
        int before;
        const char* pick;  // null: the user cancels
        const char* title;
        int after;
        const char* traced;
    } answers[] = {
        {1, "NO", "=YES", -1, "setting now: NO"},
        {-1, "YES", "=NO", 1, "setting now: YES"},
        {1, nullptr, "=YES", -1, "setting now: NO"},
        {0, "YES", "=NO", 1, "setting now: YES"},
    };
    for (const Toggle& toggle : toggles) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(toggle.button) + " " + (answer.pick ? answer.pick : "cancel"));
            settings.*toggle.setting = answer.before;
            standin::journalClear();
            if (answer.pick) {
                pick({answer.pick});
            }
            ASSERT_EQ(press(toggle.button), standin::Press::Ran);
            EXPECT_EQ(settings.*toggle.setting, answer.after);
            std::string title = std::string(toggle.key) + answer.title;
            EXPECT_EQ(pickTitles(), std::vector<std::string>{title});
            std::string trace = traceText("SetTmpSettings.txt");
            EXPECT_TRUE(containsBlock(trace, "  setting: <" + title + ">\n")) << trace;
            EXPECT_TRUE(containsBlock(trace, std::string("  ") + answer.traced + "\n")) << trace;
            EXPECT_EQ(shownFiles(), std::vector<std::string>{"c:\\Melgrun\\trace\\SetTmpSettings.txt"});
            EXPECT_FALSE(hasTraceFile(toggle.command));
            EXPECT_TRUE(messages().empty());
        }
    }
}

// A toggle changes its setting for the rest of the session: the rules read it at once.
TEST_F(SettingsCommandsTest, AToggledSettingIsReadByTheRules) {
    settings.USE_ALC_FILES = 1;
    EXPECT_EQ(standin::askAvailability("ShowTopModels"), ACCESS_AVAILABLE);
    pick({"NO"});
    press("UseAlcFiles");
    EXPECT_EQ(standin::askAvailability("ShowTopModels"), ACCESS_UNAVAILABLE);
}

// YES forces the full trace's five settings, a second YES keeps what the first one
// saved, and NO gives back the values from before the first YES.
TEST_F(SettingsCommandsTest, TheFullTraceForcesItsSettingsAndGivesThemBack) {
    std::string before = settingsText();
    pick({"YES"});
    press("FullTrace");
    EXPECT_EQ(settings.DO_ANALYZE_MODELSTRUCT, 1);
    EXPECT_EQ(settings.PRINT_MODELS_IN_SESSION, 1);
    EXPECT_EQ(settings.TRACE_OFF_AT_WORK, -1);
    EXPECT_EQ(settings.SHOW_TRACEFILE, 1);
    EXPECT_EQ(settings.USE_NOTIFICATION, 1);
    pick({"YES"});
    press("FullTrace");
    pick({"NO"});
    press("FullTrace");
    EXPECT_EQ(settingsText(), before);
}

// Cancelling the file dialog changes nothing and writes no trace file; a chosen file
// brings every setting back to its default and registers the handlers anew.
TEST_F(SettingsCommandsTest, TheSettingsReloadStartsFromTheDefaults) {
    writeFile("c:\\vostrakel\\settings.dat", "set SETTINGS_FILENAME=c:\\vostrakel\\mine.dat\n");
    settings.USE_ALC_FILES = -1;
    settings.RETRIEVE_SIMP_REP = 1;
    size_t from = standin::callLog().size();
    ASSERT_EQ(press("LoadSettingsFile"), standin::Press::Ran);
    std::vector<standin::JournalEntry> dialogs = standin::journalOf("file");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Open settings file");
    EXPECT_EQ(dialogs[0].path, "c:\\vostrakel\\");
    EXPECT_EQ(settings.USE_ALC_FILES, -1);
    EXPECT_FALSE(hasTraceFile("LoadSettingsFile"));
    EXPECT_TRUE(registrationsSince(from).empty());
    EXPECT_EQ(messages(), std::vector<std::string>{closingMessage("LoadSettingsFile")});

    standin::journalClear();
    chooseFile("c:\\vostrakel\\settings.dat");
    ASSERT_EQ(press("LoadSettingsFile"), standin::Press::Ran);
    EXPECT_EQ(settings.USE_ALC_FILES, 1);
    EXPECT_EQ(settings.RETRIEVE_SIMP_REP, -1);
    EXPECT_EQ(registrationsSince(from).back(), "Set 42");
    std::string trace = traceText("LoadSettingsFile.txt");
    EXPECT_TRUE(containsBlock(trace, "  set or unset notifications\n")) << trace;
    EXPECT_EQ(shownFiles(), std::vector<std::string>{"c:\\Melgrun\\trace\\LoadSettingsFile.txt"});
    EXPECT_EQ(messages(), std::vector<std::string>{closingMessage("LoadSettingsFile")});
}

// The information command writes the information block and reloads the settings: every
// toggle is undone, the menu variant is the default again while the menu on screen stays.
TEST_F(SettingsCommandsTest, InfoWritesTheInformationAndReloadsTheSettings) {
    // From now on the defaults are the built-in ones but for the time stamp.
    standin::setSettingOverrides({{"TRACE_TIME_STAMP", "NO"}});
    pick({"NO"});
    press("UseAlcFiles");
    pick({"YES"});
    press("FullTrace");
    standin::journalClear();
    size_t from = standin::callLog().size();
    ASSERT_EQ(press("MyInfo"), standin::Press::Ran);
    EXPECT_EQ(settings.USE_ALC_FILES, 1);
    EXPECT_EQ(settings.SET_FULL_TRACE, -1);
    EXPECT_EQ(settings.USE_NOTIFICATION, -1);
    EXPECT_EQ(settings.SHOW_MENU, "REFERENCE");
    EXPECT_TRUE(standin::askAvailability("UseAlcFiles").has_value());
    EXPECT_EQ(registrationsSince(from).back(), "Set 42");
    std::string trace = traceText("Info.txt");
    EXPECT_TRUE(containsBlock(trace, "  programName     : <vostrakel.dll> for Wildfire 5\n")) << trace;
    EXPECT_TRUE(containsBlock(trace, "  set or unset notifications\n"));
    EXPECT_EQ(shownFiles().front(), "c:\\Melgrun\\trace\\Info.txt");
    EXPECT_TRUE(messages().empty());
}

}  // namespace
