// The settings record and its defaults, the full trace, the settings-file lookup and
// the host's configuration options.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "trace.h"
#include "util.h"

namespace {

class SettingsTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(true);
    }

    // The return code is dropped, so an option that is not set reads as an empty string, just like
    // one set to nothing. Reading also writes its own in and out lines to the trace, which matters
    // to a test that compares the whole trace.
    static std::string optionValue(const char* option) {
        std::string value;
        getConfigProOption(option, &value, PRO_LINE_SIZE);
        return value;
    }
};

// ---- Defaults ------------------------------------------------------------------------------------

// Every setting with its kind and default, in the record's order.
struct DefaultRow {
    const char* name;
    const char* kind;
    // Written as text for all kinds: YES stands for 1 and NO for -1 in the record, an int is
    // parsed, and none means that the text field holds no value, not the word itself.
    const char* value;
};
// The position of a row counts, because the test compares names index by index. A new setting
// needs its row here at the same place as in settingDefaults(), otherwise the size check or the
// names after it fail.
const std::vector<DefaultRow> expectedDefaults = {
    {"TRACE_DEBUG_ON", "YES/NO", "NO"},
    {"TRACE_OFF_AT_WORK", "YES/NO", "YES"},
    {"TRACE_ERRORS_ALWAYS", "YES/NO", "NO"},
    {"SET_FULL_TRACE", "YES/NO", "NO"},
    {"TRACE_TIME_STAMP", "YES/NO", "YES"},
    {"TREE_SHOW_GENERIC_NAME", "YES/NO", "NO"},
    {"TREE_SHOW_IDS", "YES/NO", "YES"},
    {"SHOW_TRACEFILE", "YES/NO", "YES"},
    {"SHOW_TRACEFILE_IN_EDITOR", "YES/NO", "NO"},
    {"DISPLAY_MODELS_AT_PROCESS", "int", "-1"},
    {"CONFIG_PRO_FILE", "text", "none"},
    {"CONFIG_PRO_OPTIONS", "text", "none"},
    {"USE_NOTIFICATION", "YES/NO", "NO"},
    {"USE_FAMTAB_FOR_INSTANCES", "YES/NO", "NO"},
    {"FAMTAB_NEW_PARAMETER_VALUE", "text", "none"},
    {"FAMTAB_RESET_VALUE", "text", "none"},
    {"RETRY_INSTANCE_SEARCH_EXHAUSTIVE", "YES/NO", "NO"},
    {"ANALYZE_ONLY_TYPE", "text", "none"},
    {"DO_ANALYZE_MODELSTRUCT", "YES/NO", "NO"},
    {"SHOW_RETRIEVE_ERROR_DIALOG", "YES/NO", "NO"},
    {"RETRIEVE_DEPENDENCIES", "YES/NO", "YES"},
    {"RETRIEVE_LAYOUT_DEPENDENCIES", "YES/NO", "YES"},
    {"RETRIEVE_INST_RECURSIVE", "YES/NO", "NO"},
    {"RETRIEVE_SUPPRESSED", "YES/NO", "YES"},
    {"RETRIEVE_SIMP_REP", "YES/NO", "NO"},
    {"SEARCH_FOR_DRAWINGS", "YES/NO", "YES"},
    {"SEARCH_DRAWINGS_BY_REFERENCE", "YES/NO", "NO"},
    {"DRAWING_SEARCH_DIRECTORY", "text", "none"},
    {"FILTER_DRAWINGS", "YES/NO", "NO"},
    {"DO_MODEL_CHECK", "YES/NO", "NO"},
    {"MODEL_CHECK_DIRECTORY", "text", "none"},
    {"USE_ALC_FILES", "YES/NO", "YES"},
    {"ALC_DIRECTORY", "text", "c:\\Melgrun\\alc"},
    {"REFERENCE_SEARCH_PATH", "text", "none"},
    {"PRINT_MODELS_IN_SESSION", "YES/NO", "NO"},
    {"PRINT_PARAMETERS_RECURSIVE", "YES/NO", "NO"},
    {"PRINT_PARAMETERS_CURRENT_MODEL", "YES/NO", "NO"},
    {"PRINT_BOM", "YES/NO", "NO"},
    {"BOM_CONTROL_PARAMETER", "text", "none"},
    {"BOM_ONLY_ACTIVE", "YES/NO", "NO"},
    {"TOP_MODEL_TYPE", "text", "ASM"},
    {"PARAMETERS_TO_SHOW", "text", "none"},
    {"DELETE_PARAMETERS", "text", "none"},
    {"DELETE_PARAMETERS_CURRENT_MODEL", "YES/NO", "NO"},
    {"DELETE_PARAMETERS_RECURSIVE", "YES/NO", "NO"},
    {"SET_PARAMETERS", "text", "none"},
    {"SET_PARAMETERS_CURRENT_MODEL", "YES/NO", "NO"},
    {"SET_PARAMETERS_RECURSIVE", "YES/NO", "NO"},
    {"PARAMETER_FILE_NAME", "text", "none"},
    {"SAVE_MODELS_RECURSIVE", "YES/NO", "NO"},
    {"SAVE_CURRENT_MODEL", "YES/NO", "NO"},
    {"SAVE_INSTANCES", "YES/NO", "NO"},
    {"SET_LAYER_STATUS", "text", "none"},
    {"REGENERATE_MODELS", "int", "-1"},
    {"REGENERATE_RECURSIVE", "YES/NO", "NO"},
    {"REGENERATE_CURRENT_MODEL", "YES/NO", "NO"},
    {"CREATE_NDF_CURRENT_MODEL", "YES/NO", "NO"},
    {"CREATE_NDF_RECURSIVE", "YES/NO", "NO"},
    {"NDF_TYPES", "text", "none"},
    {"NDF_FORMAT", "text", "none"},
    {"NDF_DIRECTORY", "text", "none"},
    {"NDF_NAME_WITH_TYPE", "YES/NO", "NO"},
    {"NDF_SHEET_RANGE", "text", "none"},
    {"NDF_ROTATE", "int", "-1"},
    {"NDF_POSTSCRIPT_AS_PLOTFILE", "YES/NO", "NO"},
    {"NDF_DXF_AS_OUTPUT_FILE", "YES/NO", "NO"},
    {"NDF_PDF_PROFILE", "text", "none"},
    {"CREATE_NDF_FOR_DRAWINGS_ON_SAVE", "YES/NO", "NO"},
    {"CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW", "YES/NO", "NO"},
    {"PRINT_XML_INFO", "YES/NO", "NO"},
    {"SHOW_MENU", "text", "REFERENCE"},
    {"ERASE_MODELS_AFTER_PROCESS", "YES/NO", "NO"},
    {"PURGE_AFTER_PROCESS", "YES/NO", "NO"},
    {"FILES_TO_CLEAN_IN_WORKING_DIRECTORY", "text", "none"},
    {"WORKING_DIRECTORY", "text", "none"},
    {"START_COMMAND", "text", "none"},
    {"END_COMMAND", "text", "none"},
    {"NDF_SYSTEM_COMMAND", "text", "none"},
};

TEST_F(SettingsTest, DefaultsAreTheTable) {
    // After the reset the numbers are 0 and the texts have no value. A YES/NO setting that
    // initSettings() left out would therefore read 0, which is neither 1 nor -1, and fail below.
    resetSettingsState();
    initSettings(std::string("c:\\vostrakel\\settings.dat"));
    const std::vector<settingDefault>& table = settingDefaults();
    // Fatal on purpose of the loop: table[i] is indexed with the size of the expected list and
    // would run past the end of a shorter table.
    ASSERT_EQ(table.size(), expectedDefaults.size());
    for (size_t i = 0; i < expectedDefaults.size(); ++i) {
        const DefaultRow& want = expectedDefaults[i];
        SCOPED_TRACE(want.name);
        EXPECT_STREQ(table[i].name, want.name);
        // The values are checked through the row found by name rather than through table[i], so
        // the lookup is exercised for every setting as well.
        const settingDefault* row = findSettingDefault(want.name);
        ASSERT_NE(row, nullptr);
        std::string kind = want.kind;
        std::string value = want.value;
        if (kind == "YES/NO") {
            ASSERT_EQ(row->kind, settingKind::yesNo);
            // intField is a pointer to a member, so it names a field of the record and is applied
            // to the global settings here.
            EXPECT_EQ(settings.*(row->intField), value == "YES" ? 1 : -1);
        } else if (kind == "int") {
            ASSERT_EQ(row->kind, settingKind::number);
            EXPECT_EQ(settings.*(row->intField), std::stoi(value));
        } else {
            ASSERT_EQ(row->kind, settingKind::text);
            if (value == "none") {
                EXPECT_EQ(settings.*(row->textField), std::nullopt);
            } else {
                EXPECT_EQ(settings.*(row->textField), value);
            }
        }
    }
    // The rows above read through the table's own bindings; these read the fields by name.
    for (int field : {settings.TRACE_OFF_AT_WORK, settings.TRACE_TIME_STAMP, settings.TREE_SHOW_IDS,
                      settings.SHOW_TRACEFILE, settings.RETRIEVE_DEPENDENCIES, settings.RETRIEVE_LAYOUT_DEPENDENCIES,
                      settings.RETRIEVE_SUPPRESSED, settings.SEARCH_FOR_DRAWINGS, settings.USE_ALC_FILES}) {
        EXPECT_EQ(field, 1);
    }
    for (int field : {settings.TRACE_DEBUG_ON, settings.USE_NOTIFICATION, settings.DISPLAY_MODELS_AT_PROCESS,
                      settings.REGENERATE_MODELS, settings.NDF_ROTATE}) {
        EXPECT_EQ(field, -1);
    }
    EXPECT_EQ(settings.SHOW_MENU, std::string("REFERENCE"));
    EXPECT_EQ(settings.ALC_DIRECTORY, std::string("c:\\Melgrun\\alc"));
    EXPECT_EQ(settings.TOP_MODEL_TYPE, std::string("ASM"));
    // No two rows write one field.
    for (size_t i = 0; i < table.size(); ++i) {
        for (size_t j = i + 1; j < table.size(); ++j) {
            // Text and number bindings are pointers to members of different types and cannot name
            // the same field, so mixed pairs are left out. YES/NO and int rows share intField and
            // are compared with each other too.
            if (table[i].kind == settingKind::text && table[j].kind == settingKind::text) {
                EXPECT_NE(table[i].textField, table[j].textField) << table[i].name << " " << table[j].name;
            } else if (table[i].kind != settingKind::text && table[j].kind != settingKind::text) {
                EXPECT_NE(table[i].intField, table[j].intField) << table[i].name << " " << table[j].name;
            }
        }
    }
}

TEST_F(SettingsTest, InitSettingsSetsTheInstanceFlagAndLeavesRegenerationAlone) {
    resetSettingsState();
    EXPECT_EQ(settings.USE_ALC_FILES, 0);
    EXPECT_EQ(settings.SHOW_MENU, std::nullopt);
    // Each value set here differs from what initSettings() would leave, so the checks can tell a
    // field that was written from one that was not. The regeneration flag has to survive a reload,
    // while the instance flag goes to -1 and the texts return to their defaults, NDF_TYPES to no
    // value.
    regenerationFailed = 1;
    checkInstancesRecursive = 1;
    settings.SHOW_MENU = "YES";
    settings.NDF_TYPES = "pdf";
    initSettings(std::nullopt);
    EXPECT_EQ(regenerationFailed, 1);
    EXPECT_EQ(checkInstancesRecursive, -1);
    EXPECT_EQ(settings.SHOW_MENU, std::string("REFERENCE"));
    EXPECT_EQ(settings.NDF_TYPES, std::nullopt);
    EXPECT_EQ(traceText(), "");
}

TEST_F(SettingsTest, SettingsAreFoundByNameWithoutRegardToCase) {
    const settingDefault* row = findSettingDefault("show_menu");
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, "SHOW_MENU");
    // Compares the binding itself, not the value behind it, so a row with the right name but
    // another field would fail.
    EXPECT_EQ(row->textField, &settingsStruct::SHOW_MENU);
    EXPECT_EQ(findSettingDefault("NO_SUCH_SETTING"), nullptr);
    EXPECT_EQ(findSettingDefault(""), nullptr);
}

// ---- Full trace ----------------------------------------------------------------------------------

struct FiveValues {
    int doAnalyze;
    int printModels;
    int traceOffAtWork;
    int showTracefile;
    int useNotification;
    bool operator==(const FiveValues&) const = default;
};

FiveValues fiveValues() {
    return {settings.DO_ANALYZE_MODELSTRUCT, settings.PRINT_MODELS_IN_SESSION, settings.TRACE_OFF_AT_WORK,
            settings.SHOW_TRACEFILE, settings.USE_NOTIFICATION};
}

// The inverse of fiveValues(). It writes straight to the record, past setFullTrace(), so it adds
// no trace lines and leaves any values saved for the reset alone.
void storeFive(const FiveValues& values) {
    settings.DO_ANALYZE_MODELSTRUCT = values.doAnalyze;
    settings.PRINT_MODELS_IN_SESSION = values.printModels;
    settings.TRACE_OFF_AT_WORK = values.traceOffAtWork;
    settings.SHOW_TRACEFILE = values.showTracefile;
    settings.USE_NOTIFICATION = values.useNotification;
}

// The third value is the odd one out: TRACE_OFF_AT_WORK suppresses output when it is YES, so a
// full trace has to turn it to NO, which is -1.
const FiveValues forced = {1, 1, -1, 1, 1};

// Wording and order are compared exactly, so setFullTrace() must report the settings in this
// sequence, and resetFullTrace() in the same one.
const char* const setLines =
    "  => set DO_ANALYZE_MODELSTRUCT to YES\n"
    "  => set PRINT_MODELS_IN_SESSION to YES\n"
    "  => set TRACE_OFF_AT_WORK to NO\n"
    "  => set SHOW_TRACEFILE to YES\n"
    "  => set USE_NOTIFICATION to YES\n";
const char* const resetLines =
    "  => reset DO_ANALYZE_MODELSTRUCT\n"
    "  => reset PRINT_MODELS_IN_SESSION\n"
    "  => reset TRACE_OFF_AT_WORK\n"
    "  => reset SHOW_TRACEFILE\n"
    "  => reset USE_NOTIFICATION\n";

TEST_F(SettingsTest, FullTraceForcesFiveSettingsAndResetRestoresWhateverTheyWere) {
    // The second row already has three settings at their forced value. The third uses numbers
    // outside YES and NO, such as 7 and -3, which must come back unchanged: the saved values are
    // plain integers and are not normalised.
    const FiveValues starts[] = {{-1, -1, 1, -1, -1}, {0, 1, -1, 0, 1}, {7, -3, 0, 2, -1}};
    for (const FiveValues& start : starts) {
        SCOPED_TRACE(start.doAnalyze);
        storeFive(start);
        setFullTrace();
        EXPECT_EQ(fiveValues(), forced);
        resetFullTrace();
        EXPECT_EQ(fiveValues(), start);
    }
    // The trace adds up over the three rounds. Its repeated blocks show that all five lines are
    // printed even when a setting, as in the second round, already had the forced value.
    EXPECT_EQ(traceText(), std::string(setLines) + resetLines + setLines + resetLines + setLines + resetLines);
}

TEST_F(SettingsTest, ResetWithoutSetChangesNothing) {
    const FiveValues start = {-1, -1, 1, -1, -1};
    storeFive(start);
    resetFullTrace();
    EXPECT_EQ(fiveValues(), start);
    // The five reset lines are printed although nothing was saved and no value changes, so they
    // are no proof that a full trace was active.
    EXPECT_EQ(traceText(), resetLines);
}

TEST_F(SettingsTest, SetTwiceThenResetRestoresTheOriginals) {
    const FiveValues start = {-1, -1, 1, -1, -1};
    storeFive(start);
    setFullTrace();
    // The second call must not save the forced values over the originals. If it did, the reset
    // would leave {1, 1, -1, 1, 1} instead of the start values.
    setFullTrace();
    EXPECT_EQ(fiveValues(), forced);
    resetFullTrace();
    EXPECT_EQ(fiveValues(), start);
    // The saved values are used up by the first reset, and a further one has to leave the record
    // alone.
    resetFullTrace();
    EXPECT_EQ(fiveValues(), start);
}

TEST_F(SettingsTest, AReloadEndsTheFullTrace) {
    settings.DO_ANALYZE_MODELSTRUCT = 1;  // left behind by a command
    setFullTrace();
    // Loading the defaults must also discard what setFullTrace() saved. Otherwise the later reset
    // would bring back the 1 left in DO_ANALYZE_MODELSTRUCT and undo part of the reload.
    initSettings(std::nullopt);
    const FiveValues defaults = fiveValues();
    // The two values of 1 are the defaults of TRACE_OFF_AT_WORK and SHOW_TRACEFILE; the other
    // three settings default to NO.
    EXPECT_EQ(defaults, (FiveValues{-1, -1, 1, 1, -1}));
    resetFullTrace();
    EXPECT_EQ(fiveValues(), defaults);
}

// ---- Settings file ------------------------------------------------------------------------------

TEST_F(SettingsTest, TheLastKeyWinsAndBlanksAroundTheEqualsSignAreReported) {
    // The fourth line decides: keyword and key match in any case, it comes after a.txt, and its
    // value is trimmed to b.txt despite the blanks. The last line has no blank after set and does
    // not count as an assignment, or the answer would be d.txt.
    writeFile("c:\\vostrakel\\settings.dat",
              "rem settings\n"
              "set SETTINGS_FILENAME=a.txt\n"
              "\n"
              "SET settings_filename = b.txt\n"
              "set OTHER=c.txt\n"
              "setSETTINGS_FILENAME=d.txt\n");
    EXPECT_EQ(getSettingsFileName("c:\\vostrakel\\"), "b.txt");
    // The report is a warning and not a refusal, since the value of that line is still used. It
    // quotes the line without its leading keyword.
    EXPECT_EQ(traceText(),
              "  *** error in settingsFile in line: <settings_filename = b.txt>\n"
              "  *** please remove the signs around \"=\" !!!!\n");
}

TEST_F(SettingsTest, WithoutAValueTheSettingsFileItselfIsTheAnswer) {
    struct Case {
        const char* directory;
        std::optional<std::string> content;
        const char* result;
    };
    // The directory may come with or without its final backslash and gives the same path. An empty
    // value counts like a missing key, and blanks around a value are trimmed.
    const Case cases[] = {
        {"c:\\vostrakel\\", std::nullopt, "c:\\vostrakel\\settings.dat"},
        {"c:\\vostrakel", std::nullopt, "c:\\vostrakel\\settings.dat"},
        {"c:\\vostrakel\\", std::string("set SETTINGS_FILENAME=\n"), "c:\\vostrakel\\settings.dat"},
        {"c:\\vostrakel\\", std::string("set OTHER_KEY=x.txt\n"), "c:\\vostrakel\\settings.dat"},
        {"c:\\vostrakel\\", std::string("set SETTINGS_FILENAME=  c:\\s\\mine.txt  \n"), "c:\\s\\mine.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.value_or("<no file>"));
        // All cases share one path, so the file is removed first; a case without content must not
        // read what was there before.
        removeTree("c:\\vostrakel\\settings.dat");
        if (c.content) {
            writeFile("c:\\vostrakel\\settings.dat", *c.content);
        }
        EXPECT_EQ(getSettingsFileName(c.directory), c.result);
    }
}

TEST_F(SettingsTest, TheEnvironmentOverridesTheSettingsFile) {
    // The variable is set before both lookups, so the two trace messages differ only because of
    // the file: the first file has a value to override, the second has none.
    ASSERT_EQ(platform::setEnv("SETTINGS_FILENAME", "c:\\env\\env.txt"), 0);
    writeFile("c:\\vostrakel\\settings.dat", "set SETTINGS_FILENAME=a.txt\n");
    EXPECT_EQ(getSettingsFileName("c:\\vostrakel\\"), "c:\\env\\env.txt");
    writeFile("c:\\vostrakel\\settings.dat", "set OTHER=a.txt\n");
    EXPECT_EQ(getSettingsFileName("c:\\vostrakel\\"), "c:\\env\\env.txt");
    EXPECT_EQ(traceText(),
              "  found <SETTINGS_FILENAME> in the environment -> override value <a.txt> with value "
              "<c:\\env\\env.txt>\n"
              "  found <SETTINGS_FILENAME> in the environment -> use value <c:\\env\\env.txt>\n");
}

TEST_F(SettingsTest, WithoutSettingsFileTheEnvironmentIsNotRead) {
    ASSERT_EQ(platform::setEnv("SETTINGS_FILENAME", "c:\\env\\env.txt"), 0);
    // The lookup ends as soon as the file is missing, before the environment is looked at. An
    // environment value therefore needs a settings file to exist, even one without the key.
    EXPECT_EQ(getSettingsFileName("c:\\vostrakel\\"), "c:\\vostrakel\\settings.dat");
    EXPECT_EQ(traceText(), "");
}

// ---- Configuration options ---------------------------------------------------------------------

TEST_F(SettingsTest, ConfigurationFileLinesThatAreSkipped) {
    // Name and value are split at the first blank. A tab does not separate them, so that line is
    // skipped, and of the two blanks before wireframe the second one belongs to the value. Key
    // macros are skipped in any case, and a name on its own is set to an empty value.
    writeFile("c:\\work\\config.pro",
              "! display shade\n"
              "mapkey display shade\n"
              "MAPKEY $F2 display\n"
              "display\tshade\n"
              "\n"
              "display  wireframe\n"
              "search_path c:\\lib\\a c:\\lib\\b\n"
              "lonely\n");
    EXPECT_EQ(readAndSetConfigPro("c:\\work\\config.pro"), 0);
    EXPECT_EQ(optionValue("display"), " wireframe");
    // Only the first blank splits the line, so a value may contain blanks itself.
    EXPECT_EQ(optionValue("search_path"), "c:\\lib\\a c:\\lib\\b");
    std::string trace = traceText();
    EXPECT_TRUE(containsBlock(trace,
                              "    set config.pro option <display> to < wireframe>\n"
                              "    set config.pro option <search_path> to <c:\\lib\\a c:\\lib\\b>\n"
                              "    set config.pro option <lonely> to <>\n"));
    // Three of the eight lines reach the host: the one with two blanks, search_path and lonely.
    EXPECT_EQ(standin::callCount("ProConfigoptSet"), 3);
}

TEST_F(SettingsTest, ConfigurationTextFromMemory) {
    struct Case {
        const char* name;
        std::string text;
        // An empty value in this list means that the option must not be set, since optionValue()
        // reads it as empty then.
        std::vector<std::pair<const char*, const char*>> options;  // what is set afterwards
    };
    // The NUL is appended as a character because a string literal holding it would be cut there on
    // conversion. The damaged line is dropped as a whole, not shortened to wire, and the line
    // after it is still applied. With CR LF ends the CR must not stay in the value.
    const std::vector<Case> cases = {
        {"CR LF line ends",
         "display shade\r\nsearch_path c:\\lib\r\n",
         {{"display", "shade"}, {"search_path", "c:\\lib"}}},
        {"no final line end", "display shade\nsave_dir c:\\out", {{"display", "shade"}, {"save_dir", "c:\\out"}}},
        {"a NUL byte skips its line",
         std::string("display wire") + '\0' + "frame\nsave_dir c:\\out\n",
         {{"display", ""}, {"save_dir", "c:\\out"}}},
        {"comments and key macros", "! display shade\nMapKey x display\n\n", {{"display", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases set display and the last two expect it to be empty. Without a fresh
        // session they would read shade from an earlier case.
        standin::resetSession();
        EXPECT_EQ(applyConfigurationText(c.text), 0);
        for (const auto& [option, value] : c.options) {
            EXPECT_EQ(optionValue(option), value) << option;
        }
    }
}

TEST_F(SettingsTest, ConfigurationFileNamedBySettings) {
    writeFile("c:\\work\\config.pro", "display wireframe\n");
    settings.CONFIG_PRO_FILE = "c:\\work\\config.pro";
    doReadConfigPro();
    EXPECT_EQ(optionValue("display"), "wireframe");
    // The heading is framed by two rules of exactly 68 dashes with an empty, indented line before
    // and after; the option lines follow one level deeper.
    const std::string dashes(68, '-');
    EXPECT_TRUE(containsBlock(traceText(), "  \n  " + dashes + "\n  read config.pro file <c:\\work\\config.pro>\n  " +
                                               dashes + "\n  \n    set config.pro option <display> to <wireframe>\n"));
}

TEST_F(SettingsTest, AMissingConfigurationFileIsReported) {
    settings.CONFIG_PRO_FILE = "c:\\work\\missing.pro";
    doReadConfigPro();
    EXPECT_TRUE(containsBlock(traceText(),
                              "  *** could not read config.pro: <c:\\work\\missing.pro>\n"
                              "  *** could not read the config.pro-file\n"));
    // Both error lines come without a single option being passed on, so a missing file leaves the
    // host's configuration as it was.
    EXPECT_EQ(standin::callCount("ProConfigoptSet"), 0);
}

TEST_F(SettingsTest, NoConfigurationSettingsDoNothing) {
    doReadConfigPro();
    // With neither setting filled, both functions return before they print their heading, which is
    // why the trace stays empty.
    doSetConfigProOptions();
    EXPECT_EQ(traceText(), "");
    EXPECT_EQ(standin::callCount("ProConfigoptSet"), 0);
}

TEST_F(SettingsTest, OptionListOfASetting) {
    // Entries are separated by semicolons, name and value by a comma, and the blanks around both
    // are trimmed: the first entry gives display and shade. The doubled semicolon yields an empty
    // entry; its refusal does not stop the list, so the last search_path is still set.
    settings.CONFIG_PRO_OPTIONS = " display , shade ;search_path,c:\\lib;;search_path,c:\\lib2";
    doSetConfigProOptions();
    EXPECT_EQ(optionValue("display"), "shade");
    std::vector<std::string> paths;
    // Setting search_path twice adds a second value rather than replacing the first, and the
    // result is the number of values.
    EXPECT_EQ(getConfigProOptions("search_path", &paths), 2);
    EXPECT_EQ(paths, (std::vector<std::string>{"c:\\lib", "c:\\lib2"}));
    const std::string dashes(68, '-');
    EXPECT_TRUE(containsBlock(traceText(), "  \n  " + dashes + "\n  set some config.pro options\n  " + dashes +
                                               "\n  \n    set config.pro option <display> to <shade>\n"));
    // The empty entry is asked for like any other and the host refuses it.
    EXPECT_TRUE(containsBlock(traceText(),
                              "  stringSplitt: stringSplitt == \"\" ?\n"
                              "    set config.pro option <> to <>\n"
                              "    *** setConfigProOption() -> ProConfigoptSet() : -2 = PRO_TK_BAD_INPUTS\n"
                              "    set config.pro option <search_path> to <c:\\lib2>\n"));
}

TEST_F(SettingsTest, ValuesOfAnOption) {
    int before = standin::liveArrays();
    // Filled beforehand to show that the list is cleared even when the option is not set and the
    // call returns -1.
    std::vector<std::string> values = {"stale"};
    EXPECT_EQ(getConfigProOptions("search_path", &values), -1);
    EXPECT_TRUE(values.empty());

    ASSERT_EQ(setConfigProOption("search_path", "c:\\a"), 0);
    EXPECT_EQ(getConfigProOptions("search_path", &values), 1);
    EXPECT_EQ(values, (std::vector<std::string>{"c:\\a"}));

    ASSERT_EQ(setConfigProOption("search_path", "c:\\b"), 0);
    // The list is replaced on each call, not extended: c:\a from the query before appears once,
    // and the values keep the order in which they were set.
    EXPECT_EQ(getConfigProOptions("search_path", &values), 2);
    EXPECT_EQ(values, (std::vector<std::string>{"c:\\a", "c:\\b"}));
    EXPECT_EQ(standin::liveArrays(), before);

    EXPECT_TRUE(containsBlock(traceText(),
                              "    config.pro option <search_path> not set\n"
                              "    set config.pro option <search_path> to <c:\\a>\n"
                              "    config.pro option <search_path> has only one value: <c:\\a>\n"
                              "    set config.pro option <search_path> to <c:\\b>\n"
                              "    config.pro option <search_path> has <2> values:\n"
                              "      0: <c:\\a>\n"
                              "      1: <c:\\b>\n"));
}

TEST_F(SettingsTest, OneValueIsCutToTheCallersSize) {
    ASSERT_EQ(setConfigProOption("display", "wireframe"), 0);
    std::string value;
    // The size counts the terminating character as the C interface does, so 5 leaves room for four
    // characters and wireframe becomes wire. Cutting is no error: the call returns 0.
    EXPECT_EQ(getConfigProOption("display", &value, 5), 0);
    EXPECT_EQ(value, "wire");
    EXPECT_TRUE(containsBlock(traceText(),
                              "  getConfigProOption (<display>) -> in\n"
                              "  getConfigProOption (<display>, <wire>) -> out\n"));
}

TEST_F(SettingsTest, AnUnsetOptionReadsEmpty) {
    std::string value = "stale";
    // The host's code is handed on and the old content is cleared, so a caller that ignores the
    // code, as optionValue() does, still gets an empty string.
    EXPECT_EQ(getConfigProOption("display", &value, PRO_LINE_SIZE), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(value, "");
    EXPECT_TRUE(containsBlock(traceText(),
                              "    *** getConfigProOption() -> ProConfigoptGet() : -4 = PRO_TK_E_NOT_FOUND\n"
                              "  getConfigProOption (<display>, <>) -> out\n"));
}

TEST_F(SettingsTest, NamesAndValuesThatDoNotFitAreRefused) {
    // Each pair lies on either side of a limit: 31 and 259 characters are the longest accepted
    // name and value, and one character more is refused.
    const std::string name31(31, 'n');
    const std::string name32(32, 'n');
    const std::string value259(259, 'v');
    const std::string value260(260, 'v');

    EXPECT_EQ(setConfigProOption(name31.c_str(), "x"), 0);
    EXPECT_EQ(setConfigProOption("display", value259.c_str()), 0);
    // Taken as the base for the same count further down, which must still be 2 after the refused
    // calls.
    EXPECT_EQ(standin::callCount("ProConfigoptSet"), 2);

    EXPECT_NE(setConfigProOption(name32.c_str(), "x"), 0);
    EXPECT_NE(setConfigProOption("display", value260.c_str()), 0);
    std::string value = "stale";
    // A refused name clears the output as an unset option does, so stale text cannot be taken for
    // a value.
    EXPECT_NE(getConfigProOption(name32.c_str(), &value, PRO_LINE_SIZE), 0);
    EXPECT_EQ(value, "");
    std::vector<std::string> values = {"stale"};
    // The result is -1, as for an option that is not set; only the trace tells the two apart.
    EXPECT_EQ(getConfigProOptions(name32.c_str(), &values), -1);
    EXPECT_TRUE(values.empty());

    // The lengths are checked before the host is called. The refused calls leave the count of sets
    // at 2 and cause no query at all.
    EXPECT_EQ(standin::callCount("ProConfigoptSet"), 2);
    EXPECT_EQ(standin::callCount("ProConfigoptGet"), 0);
    EXPECT_EQ(standin::callCount("ProConfigoptArrayGet"), 0);
    std::string trace = traceText();
    EXPECT_TRUE(containsBlock(
        trace, "    *** setConfigProOption: option name <" + name32 + "> is longer than 31 characters\n"));
    EXPECT_TRUE(containsBlock(
        trace, "    *** setConfigProOption: option value <" + value260 + "> is longer than 259 characters\n"));
    EXPECT_TRUE(containsBlock(
        trace, "    *** getConfigProOption: option name <" + name32 + "> is longer than 31 characters\n"));
    // The value read back is cut to the host's line, as the host does.
    EXPECT_EQ(optionValue("display"), std::string(80, 'v'));
}

}  // namespace
