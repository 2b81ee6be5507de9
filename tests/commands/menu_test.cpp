// The add-in's menu: the build of each variant, the name limits, failing host calls,
// the availability rules, and presses through the stand-in's menu bar.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ProMenuBar.h"
#include "actions.h"
#include "menu.h"
#include "modelSession.h"
#include "settings.h"
#include "support/fixture.h"
#include "support/golden.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

class MenuTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(true);
    }

    // The menu bar as the user sees it now: one line per entry, indented by depth, a
    // button with what its rule answers.
    static std::string menuBarText() {
        std::string text;
        for (const standin::MenuItem& item : standin::menuTree()) {
            // Two spaces per level, so an entry at depth 2 starts after four spaces and the golden
            // text shows the nesting.
            text += std::string(static_cast<size_t>(item.depth) * 2, ' ') + item.name + " \"" + item.label + "\"";
            if (item.button) {
                std::optional<int> state = standin::askAvailability(item.name);
                text += state == ACCESS_AVAILABLE ? " available" : " unavailable";
            }
            text += "\n";
        }
        return text;
    }

    static std::vector<std::string> buttonNames() {
        std::vector<std::string> names;
        for (const standin::MenuItem& item : standin::menuTree()) {
            if (item.button) {
                names.push_back(item.name);
            }
        }
        return names;
    }

    // Every line of the trace that reports a failing host call.
    std::vector<std::string> reporterLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : linesOf(traceText())) {
            if (line.find("() -> ") != std::string::npos) {
                // Cutting at the stars drops the indentation, so callers can compare whole
                // strings. A line with the arrow but without "*** " would make substr throw, so a
                // new trace text containing "() -> " has to carry the stars as well.
                lines.push_back(line.substr(line.find("*** ")));
            }
        }
        return lines;
    }
};

// ---- Variants ---------------------------------------------------------------------------------

struct VariantCase {
    // Serves both as the golden's name under menu/ and as the name of the test instance.
    // GoogleTest accepts only letters, digits and underscores there, and no name twice.
    const char* golden;
    const char* showMenu;  // null: none
    bool searchPath;       // REFERENCE_SEARCH_PATH set (to an empty text, which counts as set)
    size_t buttons;
};

// The spellings vary on purpose: "reference", "NDF_DRW" and "Ndf" each get a menu, so the variant
// is matched without regard to case. A missing variant and an unknown one both end with no
// buttons, and neither counts as a failure.
const VariantCase variantCases[] = {
    {"reference_lower_case", "reference", false, 3},
    {"ndf_drw", "NDF_DRW", false, 3},
    {"ndf", "Ndf", false, 5},
    {"full_with_search_path", "YES", true, 69},
    {"no_menu", nullptr, false, 0},
    {"unknown_variant", "FULL", false, 0},
};

// GoogleTest finds this by argument lookup and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const VariantCase& c, std::ostream* out) {
    *out << c.golden;
}

class MenuVariants : public MenuTest, public ::testing::WithParamInterface<VariantCase> {};

// The build's trace and the menu it leaves, with every rule asked with no window and
// an empty session; every label and help text comes from the shipped menu files.
TEST_P(MenuVariants, BuildsItsTableAndTracesIt) {
    const VariantCase& c = GetParam();
    // The null case is split off because a std::string must not be built from a null pointer, and
    // "not set" has to stay distinct from an empty text.
    settings.SHOW_MENU = c.showMenu != nullptr ? std::optional<std::string>(c.showMenu) : std::nullopt;
    if (c.searchPath) {
        settings.REFERENCE_SEARCH_PATH = "";
    }
    initMenue();
    // Copied before menuBarText() asks the rules. Some rules trace a failed window query when no
    // window is open, and such a line would end up in the golden and trip the search for "() -> "
    // below.
    std::string trace = traceText();
    expectGolden(std::string("menu/") + c.golden, trace + "---- menu bar ----\n" + menuBarText());
    EXPECT_EQ(buttonNames().size(), c.buttons);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty journal.
    EXPECT_TRUE(standin::journalOf("note").empty()) << standin::describe(standin::journalOf("note").front());
    // No host call failed.
    EXPECT_EQ(trace.find("() -> "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuVariants, ::testing::ValuesIn(variantCases),
                         [](const ::testing::TestParamInfo<VariantCase>& param) {
                             return std::string(param.param.golden);
                         });

TEST_F(MenuTest, TheFullMenuOffersTheLocalReferenceButtonsOnlyWithASearchPath) {
    settings.SHOW_MENU = "Yes";
    initMenue();
    std::vector<std::string> names = buttonNames();
    // Two fewer than the 69 of the full_with_search_path case: exactly the two local buttons named
    // below.
    EXPECT_EQ(names.size(), 67u);
    for (const char* local : {"ShowReferencesLocal", "OpenReferencesLocal"}) {
        SCOPED_TRACE(local);
        EXPECT_EQ(std::count(names.begin(), names.end(), local), 0);
    }
    // The trace writes names in angle brackets, so this finds any name ending in Local. Its
    // absence shows that the buttons were not even attempted, which the menu tree alone could not
    // tell.
    EXPECT_EQ(traceText().find("Local>"), std::string::npos);
}

// ---- Name limits and failing host calls ---------------------------------------------------------

TEST_F(MenuTest, NamesOverTheirLimitsAreRefusedBeforeAnyHostCall) {
    // Added straight through the host call, so that the accepted cases have a parent to go into
    // and no trace line of the add-in's own build is involved.
    ASSERT_EQ(ProMenubarMenuAdd("Vostrakel", "Vostrakel", "Help", PRO_B_TRUE, L"vostrakel.mnu"), 0);
    // The help name adds "Hlp" to the button name, and the longest name accepted has 31
    // characters. So 28 + 3 = 31 passes, while 29 + 3 = 32 is refused although the button name
    // itself would fit.
    const std::string name28(28, 'b');
    const std::string name29(29, 'c');
    const std::string name32(32, 'd');
    auto button = [](const std::string& name, const std::string& parent) {
        return addButtonToMenue(name, parent, ShowStructure, AccessAlways, L"vostrakel.btn");
    };
    auto menu = [](const std::string& name, const std::string& parent) {
        return addMenueToMenue(name, parent, L"vostrakel.mnu");
    };

    // Where the name and the parent are both too long, the expected line names the existing menu.
    // These cases therefore also pin which of the two complaints ends the trace.
    struct Case {
        const char* name;
        std::function<int()> add;
        int result;
        std::string line;  // the last trace line
    };
    const std::vector<Case> cases = {
        {"button of 28 characters", [&] { return button(name28, "Vostrakel"); }, 0,
         "add button <" + name28 + "> to submenu <Vostrakel>"},
        {"button of 29 characters", [&] { return button(name29, "Vostrakel"); }, -1,
         "*** addButtonToMenue: button name <" + name29 + "Hlp> is longer than <32> characters!!"},
        {"button of 32 characters", [&] { return button(name32, "Vostrakel"); }, -1,
         "*** addButtonToMenue: button name <" + name32 + "> is longer than <32> characters!!"},
        {"button in a parent of 32 characters", [&] { return button(name32, name32); }, -1,
         "*** addButtonToMenue: existing menue <" + name32 + "> is longer than <32> characters!!"},
        {"sub-menu of 31 characters", [&] { return menu(std::string(31, 'e'), "Vostrakel"); }, 0,
         "add submenu <" + std::string(31, 'e') + "> to menue <Vostrakel>"},
        {"sub-menu of 32 characters", [&] { return menu(name32, "Vostrakel"); }, -1,
         "*** addMenueToMenue: new menue <" + name32 + "> is longer than <32> characters!!"},
        {"sub-menu in a parent of 32 characters", [&] { return menu(name32, name32); }, -1,
         "*** addMenueToMenue: existing menue <" + name32 + "> is longer than <32> characters!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts run on through the whole test, so only the difference across one add means
        // anything. An accepted button makes one ProCmdActionAdd call and an accepted sub-menu one
        // ProMenubarmenuMenuAdd call, hence a single sum serves both kinds: 1 when accepted, 0
        // when refused.
        int hostCalls = standin::callCount("ProCmdActionAdd") + standin::callCount("ProMenubarmenuMenuAdd");
        EXPECT_EQ(c.add(), c.result);
        std::vector<std::string> lines = linesOf(traceText());
        ASSERT_FALSE(lines.empty());
        // Leading blanks are stripped so that the comparison does not depend on the indentation of
        // the trace.
        EXPECT_EQ(lines.back().substr(lines.back().find_first_not_of(' ')), c.line);
        int calledNow = standin::callCount("ProCmdActionAdd") + standin::callCount("ProMenubarmenuMenuAdd");
        EXPECT_EQ(calledNow - hostCalls, c.result == 0 ? 1 : 0);
    }
    EXPECT_EQ(buttonNames(), std::vector<std::string>{name28});
}

TEST_F(MenuTest, AFailedRegistrationAddsNoButtonAndIsTheResult) {
    ASSERT_EQ(ProMenubarMenuAdd("Vostrakel", "Vostrakel", "Help", PRO_B_TRUE, L"vostrakel.mnu"), 0);
    standin::injectFailure("ProCmdActionAdd", PRO_TK_E_FOUND);
    EXPECT_EQ(addButtonToMenue("ShowStructure", "Vostrakel", ShowStructure, AccessAlways, L"vostrakel.btn"),
              PRO_TK_E_FOUND);
    // Registration comes before placement: when it fails, the function returns the host's code
    // without trying to place the button.
    EXPECT_EQ(standin::callCount("ProMenubarmenuPushbuttonAdd"), 0);
    EXPECT_EQ(
        reporterLines(),
        std::vector<std::string>{"*** addButtonToMenue() -> ProCmdActionAdd (ShowStructure)() : -5 = PRO_TK_E_FOUND"});
    EXPECT_TRUE(buttonNames().empty());
}

TEST_F(MenuTest, TheBuildGoesOnPastFailingHostCalls) {
    settings.SHOW_MENU = "YES";
    // The menu itself and its first sub-menu fail; no entry finds its menu after that,
    // and every one is still attempted.
    standin::injectFailure("ProMenubarMenuAdd", PRO_TK_GENERAL_ERROR);
    // An injected failure hits one call only. MyShow gets the injected -1, while Structure, the
    // next sub-menu, gets a genuine -4 because its parent was never created.
    standin::injectFailure("ProMenubarmenuMenuAdd", PRO_TK_GENERAL_ERROR);
    initMenue();
    std::vector<std::string> lines = reporterLines();
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "*** initMenue() -> ProMenubarMenuAdd() : -1 = PRO_TK_GENERAL_ERROR");
    EXPECT_EQ(lines[1], "*** addMenueToMenue() -> ProMenubarmenuMenuAdd (MyShow)() : -1 = PRO_TK_GENERAL_ERROR");
    EXPECT_EQ(lines[2], "*** addMenueToMenue() -> ProMenubarmenuMenuAdd (Structure)() : -4 = PRO_TK_E_NOT_FOUND");
    // Every entry was attempted: each button was registered, and none found its menu.
    EXPECT_EQ(standin::callCount("ProCmdActionAdd"), 67);
    // The same count as the registrations: a failed placement does not keep the next button from
    // being tried.
    EXPECT_EQ(standin::callCount("ProMenubarmenuPushbuttonAdd"), 67);
    EXPECT_EQ(standin::callCount("ProMenubarmenuMenuAdd"), 15);
    EXPECT_TRUE(buttonNames().empty());
    std::vector<std::string> trace = linesOf(traceText());
    // Keeps size() - 2 from wrapping round, as it is unsigned.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "  --------------------------------------------------------------------");
}

// ---- Availability rules -------------------------------------------------------------------------

struct Scenario {
    const char* name;
    std::vector<const char*> windows;  // model files opened into windows; the last one is current
    // Separates "in session" from "current": in scenario 1 AccessModelInSession answers available
    // but AccessCurrentModel does not.
    bool closeWindow;                  // the model stays in session, its window is closed
    // Runs as the last step of enter(), after the defaults have been put back, so it needs to name
    // only what differs from them.
    std::function<void()> settings;
    bool idxFile = false;  // a family-table index file of the working directory
};

// The columns of the expectations below, in order.
const std::vector<Scenario>& scenarios() {
    // A scenario's position is its column in every `expected` string of ruleCases, and the number
    // in its name repeats it. Inserting or adding one means adding a character at the same place
    // in each of those strings.
    static const std::vector<Scenario> all = {
        {"0 empty session, NDF_TYPES empty", {}, false, [] { settings.NDF_TYPES = ""; }},
        {"1 part without window, REFERENCE_SEARCH_PATH empty",
         {"bolt.prt"},
         true,
         [] { settings.REFERENCE_SEARCH_PATH = ""; }},
        {"2 part shown", {"bolt.prt"}, false, [] {}},
        {"3 part, DELETE_PARAMETERS and REFERENCE_SEARCH_PATH empty",
         {"bolt.prt"},
         false,
         [] {
             // An empty text counts as set: this is the only column where
             // AccessCurrentModelDeleteParameters is available, and the empty search path is
             // enough for AccessUseAlcFileAndSearchPath.
             settings.DELETE_PARAMETERS = "";
             settings.REFERENCE_SEARCH_PATH = "";
         }},
        {"4 part, no cache files, SET_PARAMETERS and REFERENCE_SEARCH_PATH",
         {"bolt.prt"},
         false,
         [] {
             // Turns off the cache files while a search path is set, which shows that
             // AccessUseAlcFileAndSearchPath needs both: available in columns 1 and 3, not in 4.
             settings.USE_ALC_FILES = -1;
             settings.SET_PARAMETERS = "a,1";
             settings.REFERENCE_SEARCH_PATH = "c:\\lib";
         }},
        {"5 drawing, NDF_TYPES, SHOW_MENU Ndf_Drw",
         {"bolt.drw"},
         false,
         [] {
             settings.NDF_TYPES = "PDF";
             settings.SHOW_MENU = "Ndf_Drw";
         }},
        {"6 drawing, NDF_TYPES, no SHOW_MENU, PARAMETER_FILE_NAME",
         {"bolt.drw"},
         false,
         [] {
             settings.NDF_TYPES = "PDF";
             // The difference that matters against scenario 5: AccessCurrentDrawingNdf drops out
             // without SHOW_MENU, while AccessCurrentModelNdfTypes stays available.
             settings.SHOW_MENU = std::nullopt;
             settings.PARAMETER_FILE_NAME = "p.txt";
         }},
        {"7 part, SHOW_MENU NDF_DRW, NDF_TYPES empty, REGENERATE_MODELS 0",
         {"bolt.prt"},
         false,
         [] {
             settings.SHOW_MENU = "NDF_DRW";
             settings.NDF_TYPES = "";
             // Zero does not switch the rule off: this is the one column where
             // AccessCurrentModelRegenerate is available.
             settings.REGENERATE_MODELS = 0;
         }},
        {"8 generic", {"screw.prt"}, false, [] {}},
        {"9 instance that is a generic", {"screw.prt", "m8.prt"}, false, [] {}},
        {"10 instance", {"screw.prt", "m6.prt"}, false, [] {}},
        {"11 empty session, no cache files, an index file", {}, false, [] { settings.USE_ALC_FILES = -1; }, true},
    };
    return all;
}

struct RuleCase {
    const char* name;
    uiCmdAccessFn rule;
    // Such a rule turns the trace back on without regard to its earlier state, so it is on even if
    // the caller had it off.
    bool traceOff;         // nothing it calls reaches the trace, which is on afterwards
    bool tracesWindow;     // with no window, the failed window query reaches the trace
    const char* expected;  // per scenario: 'A' available, '.' unavailable
};

// clang-format off
const RuleCase ruleCases[] = {
    //                                                                       scenario 0         11
    {"AccessAlways",                       AccessAlways,                       false, false, "AAAAAAAAAAAA"},
    {"AccessCurrentModel",                 AccessCurrentModel,                 true,  false, "..AAAAAAAAA."},
    {"AccessCurrentModelGeneric",          AccessCurrentModelGeneric,          true,  false, "........A..."},
    {"AccessCurrentModelInstance",         AccessCurrentModelInstance,         true,  false, ".........AA."},
    {"AccessUseAlcFileAndSearchPath",      AccessUseAlcFileAndSearchPath,      false, false, ".A.A........"},
    {"AccessUseAlcFileOrIdxFile",          AccessUseAlcFileOrIdxFile,          true,  false, "AAAA.AAAAAAA"},
    {"AccessExistIdxFile",                 AccessExistIdxFile,                 true,  false, "...........A"},
    {"AccessModelInSession",               AccessModelInSession,               true,  false, ".AAAAAAAAAA."},
    {"AccessNoModelInSession",             AccessNoModelInSession,             true,  false, "A..........A"},
    {"AccessUseAlcFile",                   AccessUseAlcFile,                   false, false, "AAAA.AAAAAA."},
    {"AccessCurrentModelUseAlcFile",       AccessCurrentModelUseAlcFile,       false, true,  "..AA.AAAAAA."},
    {"AccessCurrentModelDeleteParameters", AccessCurrentModelDeleteParameters, false, true,  "...A........"},
    {"AccessCurrentModelSetParameters",    AccessCurrentModelSetParameters,    false, true,  "....A......."},
    {"AccessCurrentModelParameterFile",    AccessCurrentModelParameterFile,    false, true,  "......A....."},
    {"AccessCurrentModelNdfTypes",         AccessCurrentModelNdfTypes,         false, true,  ".....AAA...."},
    {"AccessNoModelInSessionCreateNdf",    AccessNoModelInSessionCreateNdf,    true,  false, "A..........."},
    {"AccessCurrentDrawingNdf",            AccessCurrentDrawingNdf,            false, true,  ".....A......"},
    {"AccessCurrentModelRegenerate",       AccessCurrentModelRegenerate,       false, true,  ".......A...."},
};
// clang-format on

class AccessRules : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        ModelBuilder("prt").write("c:\\work\\bolt.prt");
        ModelBuilder("drw").drawingModel("bolt.prt").write("c:\\work\\bolt.drw");
        // M8 is an instance of screw and the generic of M8S. Scenario 9 uses it to pin that such a
        // model answers as an instance and not as a generic. No file is written for M6 or M8,
        // which is why the scenarios open screw.prt first.
        ModelBuilder("prt").instance("M6").instance("M8").nestedInstance("M8", "M8S").write("c:\\work\\screw.prt");
    }

    // A fresh session and the defaults, then the scenario.
    void enter(const Scenario& scenario) {
        // A failing ASSERT in here leaves only this function; the calling test goes on to ask its
        // rules. After a failed set-up the mismatches that follow are consequences, so read the
        // first message.
        standin::resetSession();
        useServiceDefaults(false);
        // Removed every time, so that a scenario does not depend on whether an earlier one left
        // the index file behind.
        removeTree("c:\\work\\work.idx");
        if (scenario.idxFile) {
            // An empty file will do, since AccessExistIdxFile answers available for it.
            writeFile("c:\\work\\work.idx", "");
        }
        int window = 0;
        for (const char* file : scenario.windows) {
            // `window` is overwritten by each open and ends up holding the last one, which is the
            // window closed below.
            ASSERT_EQ(standin::openModel(file, nullptr, &window), PRO_TK_NO_ERROR) << file;
        }
        if (scenario.closeWindow) {
            ASSERT_EQ(standin::closeWindow(window), PRO_TK_NO_ERROR);
        }
        scenario.settings();
    }
};

TEST_F(AccessRules, AnswerAsTheirTestsSay) {
    const std::vector<Scenario>& all = scenarios();
    for (size_t column = 0; column < all.size(); ++column) {
        SCOPED_TRACE(all[column].name);
        // Entered once per column and shared by all the rules, so a rule that changed the session
        // or the settings would spoil the answers of those after it.
        enter(all[column]);
        for (const RuleCase& c : ruleCases) {
            SCOPED_TRACE(c.name);
            // Guards the index below: a scenario added without lengthening the strings is reported
            // here instead of being read past the end.
            ASSERT_EQ(std::string(c.expected).size(), all.size());
            int expected = c.expected[column] == 'A' ? ACCESS_AVAILABLE : ACCESS_UNAVAILABLE;
            EXPECT_EQ(c.rule(0), expected);
        }
    }
}

TEST_F(AccessRules, TraceOffRulesWriteNothingAndLeaveTheTraceOn) {
    for (const RuleCase& c : ruleCases) {
        SCOPED_TRACE(c.name);
        // Needed on each round, because the previous one ends with the trace off for rules that do
        // not touch it.
        traceOn();
        std::string written = stdoutOf([&] { (void)c.rule(0); });
        // No model is open here, so a rule that looks for the current model hits the failing
        // window query. The comparison works both ways: the line must appear for the flagged rules
        // and must be missing for the others.
        EXPECT_EQ(written.find("*** getCurrentModel() -> ProWindowCurrentGet()") != std::string::npos, c.tracesWindow)
            << written;
        if (c.traceOff) {
            EXPECT_EQ(written, "");
        }
        traceOff();
        (void)c.rule(0);
        // traceEnabled is 1 when on and -1 when off. With the trace off beforehand, 1 proves that
        // the rule switched it on itself, and -1 that it left it alone.
        EXPECT_EQ(traceEnabled, c.traceOff ? 1 : -1);
    }
    // The trace state is global, so it is put back on for whatever runs next.
    traceOn();
}

// ---- Presses, and the menu at start-up -------------------------------------------------------------

class MenuPresses : public HostFixture {};

// press() asks the button's rule first, while call() runs the command regardless. The traced
// window query tells the two apart: it is missing after the refused press and present after the
// call, so the command has to cope with having no window by itself.
TEST_F(MenuPresses, AnUnavailableButtonIsRefusedAndACallRunsItAnyway) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt");
    ASSERT_EQ(startAddin(), 0);
    // Without a window the command ends quietly, after asking the host for the current model.
    const std::string line = "*** getCurrentModel() -> ProWindowCurrentGet()";

    EXPECT_EQ(press("ShowStructure"), standin::Press::Unavailable);
    EXPECT_EQ(traceText().find(line), std::string::npos);
    EXPECT_EQ(call("ShowStructure"), standin::Press::Ran);
    EXPECT_NE(traceText().find(line), std::string::npos);

    ASSERT_EQ(standin::openModel("bolt.prt"), PRO_TK_NO_ERROR);
    EXPECT_EQ(press("OpenReferences"), standin::Press::Ran);
    EXPECT_NE(traceText().find("----------- end DisplayReferenceWithCheck -----------"), std::string::npos);
    // Changed after the menu was built, yet the next press is refused: the rule reads the settings
    // each time it is asked, and no rebuild is needed.
    settings.USE_ALC_FILES = -1;
    EXPECT_EQ(press("OpenReferences"), standin::Press::Unavailable);
}

TEST_F(MenuPresses, AStartThatFailsAfterTheMenuLeavesItToTheHostToDrop) {
    // Without its message file the welcome fails, and that step comes after the menu build, so the
    // start breaks off with the menu already in place.
    removeTree("c:\\vostrakel\\text\\proemessage.txt");
    EXPECT_EQ(startAddin(), -1);
    // The add-in built its menu before the welcome failed ...
    std::vector<standin::JournalEntry> buttons = standin::journalOf("button");
    // The journal keeps what was added even after the host has dropped it, whereas menuTree()
    // shows only what is there now. The test needs both to tell "built, then dropped" from "never
    // built".
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].title, "ShowStructure");
    EXPECT_EQ(standin::journalOf("menu").size(), 1u);
    // ... and the host, which does not keep the add-in, dropped it.
    std::vector<standin::MenuItem> items = standin::menuTree();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "Help");
}

}  // namespace
