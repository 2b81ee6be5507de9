// The stand-in's menu bar and command registry: placing menus and buttons, labels from
// the menu files, the codes of refused calls, and presses that ask a button's rule.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProMenuBar.h"
#include "support/fixture.h"

namespace {

// What the test commands and rules saw; reset by the fixture.
struct Calls {
    // The callbacks are plain functions without user data, so they can report only through this
    // one global object.
    int commands = 0;
    int rules = 0;
    // What countingRule returns; a test changes it to make the buttons unavailable.
    int answer = ACCESS_AVAILABLE;
    std::optional<int> askedInside;  // what asking a rule from inside a command gave
    // Starts as Ran, so the Busy a test expects can only have been written by the nested press.
    standin::Press pressedInside = standin::Press::Ran;
} calls;

int countingCommand() {
    ++calls.commands;
    return 0;
}

// Takes no notice of the mode it is asked with; just the number of questions and the set answer
// matter.
uiCmdAccessState countingRule(uiCmdAccessMode) {
    ++calls.rules;
    return calls.answer;
}

// A command that tries what the host never does while a command runs.
int nestingCommand() {
    ++calls.commands;
    // Both attempts name "Plain", so a test using this command has to add that button too.
    // Otherwise the missing button, not the running command, would decide the answers.
    calls.askedInside = standin::askAvailability("Plain");
    calls.pressedInside = standin::pressButton("Plain");
    return 0;
}

// Leaves without counting itself, so a test's command total does not include it.
int throwingCommand() {
    throw std::runtime_error("broken");
}

class MenuBar : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The object is global and outlives a test, so counts would otherwise carry over when
        // tests share a process.
        calls = Calls{};
        // One file lies in the usascii folder and the other in the text folder itself, so finding
        // the labels covers both places.
        writeFile("c:\\vostrakel\\text\\usascii\\probe.mnu", "Box|The Box\nInner|Inside\n");
        writeFile("c:\\vostrakel\\text\\probe.btn", "Plain|Plain Button\nPlainHlp|Presses plainly\n");
    }

    // A command registered under `name` with its push button in `parent`.
    ProError addButton(const char* parent, const char* name, uiCmdCmdActFn command = countingCommand,
                       uiCmdAccessFn rule = countingRule) {
        uiCmdCmdId id = 0;
        ProError status = ProCmdActionAdd(name, command, 2, rule, PRO_B_FALSE, PRO_B_FALSE, &id);
        // Stops at the command's code, so a failure is not hidden by the code of the button call.
        if (status != PRO_TK_NO_ERROR) {
            return status;
        }
        // The help key is the name with "Hlp" added: "Plain" gives "PlainHlp", which probe.btn
        // holds.
        std::string help = std::string(name) + "Hlp";
        // The name serves as label key as well. No neighbour together with PRO_B_TRUE puts the
        // button last in its parent.
        return ProMenubarmenuPushbuttonAdd(parent, name, name, help.c_str(), nullptr, PRO_B_TRUE, id, L"probe.btn");
    }

    // "depth name label" per entry of the bar.
    static std::vector<std::string> tree() {
        // Flattens the tree with each menu followed by its own entries. A button also shows its
        // command, so Deep inside Inner reads "2 Deep Deep -> Deep".
        std::vector<std::string> lines;
        for (const standin::MenuItem& item : standin::menuTree()) {
            lines.push_back(std::to_string(item.depth) + " " + item.name + " " + item.label +
                            (item.button ? " -> " + item.command : ""));
        }
        return lines;
    }
};

TEST_F(MenuBar, PlacesMenusAndButtonsWithTheirLabelsAndJournalsThem) {
    // The bar already holds the host's Help menu, which serves as the neighbour. PRO_B_TRUE places
    // Box after it, and the next call's PRO_B_FALSE places Front before it.
    ASSERT_EQ(ProMenubarMenuAdd("Box", "Box", "Help", PRO_B_TRUE, L"probe.mnu"), 0);
    ASSERT_EQ(ProMenubarMenuAdd("Front", "Front", "Help", PRO_B_FALSE, L"probe.mnu"), 0);
    ASSERT_EQ(ProMenubarmenuMenuAdd("Box", "Inner", "Inner", nullptr, PRO_B_TRUE, L"probe.mnu"), 0);
    ASSERT_EQ(addButton("Box", "Plain"), 0);
    // probe.btn has neither "Deep" nor "DeepHlp", so this button shows its key and causes two of
    // the notes counted below.
    ASSERT_EQ(addButton("Inner", "Deep"), 0);
    // Without a neighbour and not after: the first entry.
    ASSERT_EQ(ProMenubarmenuMenuAdd("Box", "First", "First", nullptr, PRO_B_FALSE, L"probe.mnu"), 0);

    EXPECT_EQ(tree(), (std::vector<std::string>{
                          "0 Front Front",
                          "0 Help Help",
                          "0 Box The Box",
                          "1 First First",
                          "1 Inner Inside",
                          "2 Deep Deep -> Deep",
                          "1 Plain Plain Button -> Plain",
                      }));
    std::vector<standin::MenuItem> items = standin::menuTree();
    // Plain is the last entry of the flattened tree, after Inner and its child.
    EXPECT_EQ(items.back().help, "Presses plainly");

    // The journal follows the order of the calls, not that of the bar: Plain was added before
    // Deep.
    std::vector<standin::JournalEntry> buttons = standin::journalOf("button");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].title, "Plain");
    EXPECT_EQ(buttons[0].path, "Box");
    EXPECT_EQ(buttons[0].items, (std::vector<std::string>{"Plain Button", "Presses plainly"}));
    EXPECT_EQ(standin::describe(buttons[0]), "[button] Plain \"Plain Button\" in Box\n");
    std::vector<standin::JournalEntry> menus = standin::journalOf("menu");
    // Box, Front, Inner and First; the host's own Help menu is not journaled.
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(standin::describe(menus[0]), "[menu] Box \"The Box\" in the menu bar\n");
    // Keys missing from a file found show as themselves, each with a note.
    std::vector<standin::JournalEntry> notes = standin::journalOf("note");
    // Front, Deep, DeepHlp and First, one note for each missing text.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].text, "the menu file \"probe.mnu\" has no text for \"Front\"");
}

TEST_F(MenuBar, AMissingMenuFileLeavesTheKeysWithOneNote) {
    ASSERT_EQ(ProMenubarMenuAdd("Box", "Box", nullptr, PRO_B_TRUE, L"missing.mnu"), 0);
    // A second use of the same missing file must not add a second note. The menus are still
    // placed, with their keys as labels.
    ASSERT_EQ(ProMenubarmenuMenuAdd("Box", "Inner", "Inner", nullptr, PRO_B_TRUE, L"missing.mnu"), 0);
    EXPECT_EQ(tree(), (std::vector<std::string>{"0 Help Help", "0 Box Box", "1 Inner Inner"}));
    std::vector<standin::JournalEntry> notes = standin::journalOf("note");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "the menu file \"missing.mnu\" is not in the text folder; its entries show their keys");
}

TEST_F(MenuBar, RefusedCallsAnswerTheirCodesAndAddNothing) {
    ASSERT_EQ(ProMenubarMenuAdd("Box", "Box", "Help", PRO_B_TRUE, L"probe.mnu"), 0);
    // The first command of the session gets id 1, which the button cases below rely on.
    ASSERT_EQ(addButton("Box", "Plain"), 0);
    uiCmdCmdId id = 0;
    ASSERT_EQ(ProCmdActionAdd("Free", countingCommand, 2, nullptr, 0, 0, &id), 0);
    // 32 characters are already too many for a menu name.
    const std::string tooLong(32, 'x');

    struct Case {
        const char* name;
        ProError got;
        ProError expected;
    };
    // The calls run here, from top to bottom while the array is filled, and the loop only compares
    // their codes. Each case has one thing wrong: the button cases use id 1, a real command,
    // except for the one that tests the unknown id 99. Menus and buttons share one set of names,
    // so a sub-menu called "Plain" is refused because of the button.
    const Case cases[] = {
        {"menu next to a missing neighbour", ProMenubarMenuAdd("M", "M", "Nowhere", PRO_B_TRUE, L"probe.mnu"),
         PRO_TK_E_NOT_FOUND},
        {"menu of a name taken", ProMenubarMenuAdd("Box", "Box", nullptr, PRO_B_TRUE, L"probe.mnu"), PRO_TK_E_FOUND},
        {"menu of a name too long", ProMenubarMenuAdd(tooLong.c_str(), "x", nullptr, PRO_B_TRUE, L"probe.mnu"),
         PRO_TK_BAD_INPUTS},
        {"sub-menu of a missing parent", ProMenubarmenuMenuAdd("Nope", "S", "S", nullptr, PRO_B_TRUE, L"probe.mnu"),
         PRO_TK_E_NOT_FOUND},
        {"sub-menu of a button", ProMenubarmenuMenuAdd("Plain", "S", "S", nullptr, PRO_B_TRUE, L"probe.mnu"),
         PRO_TK_E_NOT_FOUND},
        {"sub-menu of a button's name", ProMenubarmenuMenuAdd("Box", "Plain", "S", nullptr, PRO_B_TRUE, L"probe.mnu"),
         PRO_TK_E_FOUND},
        {"command of a name taken", ProCmdActionAdd("Plain", countingCommand, 2, nullptr, 0, 0, &id), PRO_TK_E_FOUND},
        {"command without callback", ProCmdActionAdd("Other", nullptr, 2, nullptr, 0, 0, &id), PRO_TK_BAD_INPUTS},
        {"button of an unknown command", ProMenubarmenuPushbuttonAdd("Box", "B", "B", "BHlp", nullptr, 1, 99, L"x"),
         PRO_TK_E_NOT_FOUND},
        {"button in a missing menu", ProMenubarmenuPushbuttonAdd("Nope", "B", "B", "BHlp", nullptr, 1, 1, L"x"),
         PRO_TK_E_NOT_FOUND},
        {"button next to a missing neighbour",
         ProMenubarmenuPushbuttonAdd("Box", "B", "B", "BHlp", "Nowhere", 1, 1, L"x"), PRO_TK_E_NOT_FOUND},
        {"button of a name taken", ProMenubarmenuPushbuttonAdd("Box", "Box", "B", "BHlp", nullptr, 1, 1, L"x"),
         PRO_TK_E_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    // Still the three entries from before the table, so no refused call has left a trace in the
    // bar.
    EXPECT_EQ(tree(), (std::vector<std::string>{"0 Help Help", "0 Box The Box", "1 Plain Plain Button -> Plain"}));
}

TEST_F(MenuBar, APressAsksTheRuleFirstAndACallDoesNot) {
    ASSERT_EQ(ProMenubarMenuAdd("Box", "Box", "Help", PRO_B_TRUE, L"probe.mnu"), 0);
    ASSERT_EQ(addButton("Box", "Plain"), 0);
    EXPECT_EQ(calls.rules, 0);  // adding asks nothing

    // A press acts like a user's click: it asks the rule and runs the command only if the answer
    // allows it.
    EXPECT_EQ(press("Plain"), standin::Press::Ran);
    EXPECT_EQ(calls.rules, 1);
    EXPECT_EQ(calls.commands, 1);

    calls.answer = ACCESS_UNAVAILABLE;
    EXPECT_EQ(standin::askAvailability("Plain"), ACCESS_UNAVAILABLE);
    EXPECT_EQ(press("Plain"), standin::Press::Unavailable);
    // One question from the first press, one from askAvailability and one from the refused press.
    EXPECT_EQ(calls.rules, 3);
    EXPECT_EQ(calls.commands, 1);

    // A call goes straight to the command, so it runs although the rule would still answer
    // unavailable.
    EXPECT_EQ(call("Plain"), standin::Press::Ran);
    EXPECT_EQ(calls.rules, 3);
    EXPECT_EQ(calls.commands, 2);

    // Box exists but is a menu, which cannot be pressed.
    EXPECT_EQ(press("Box"), standin::Press::NoSuchButton);
    EXPECT_EQ(call("Nope"), standin::Press::NoSuchButton);
    EXPECT_EQ(standin::askAvailability("Nope"), std::nullopt);
}

TEST_F(MenuBar, NoRuleIsAskedWhileACommandRuns) {
    ASSERT_EQ(ProMenubarMenuAdd("Box", "Box", "Help", PRO_B_TRUE, L"probe.mnu"), 0);
    ASSERT_EQ(addButton("Box", "Plain"), 0);
    ASSERT_EQ(addButton("Box", "Nesting", nestingCommand), 0);
    ASSERT_EQ(addButton("Box", "Throwing", throwingCommand), 0);

    // Started by a call and not by a press, so no rule has been asked beforehand and the zero
    // below covers the nested attempts alone.
    EXPECT_EQ(call("Nesting"), standin::Press::Ran);
    // An unknown button would give the same empty answer; the Busy on the next line shows that the
    // running command is the reason.
    EXPECT_EQ(calls.askedInside, std::nullopt);
    EXPECT_EQ(calls.pressedInside, standin::Press::Busy);
    EXPECT_EQ(calls.rules, 0);
    // Only the nesting command itself has counted; the nested press did not run Plain.
    EXPECT_EQ(calls.commands, 1);

    // A command that throws is noted, and the bar takes the next press.
    EXPECT_EQ(call("Throwing"), standin::Press::Ran);
    EXPECT_EQ(standin::journalOf("note").back().text, "the command Throwing let an exception escape");
    // This would answer Busy if the throwing command were still taken to be running.
    EXPECT_EQ(press("Plain"), standin::Press::Ran);
    EXPECT_EQ(calls.commands, 2);
}

TEST_F(MenuBar, ASessionResetLeavesTheHostsHelpMenuOnly) {
    ASSERT_EQ(ProMenubarMenuAdd("Box", "Box", "Help", PRO_B_TRUE, L"probe.mnu"), 0);
    ASSERT_EQ(addButton("Box", "Plain"), 0);
    standin::resetSession();
    EXPECT_EQ(tree(), (std::vector<std::string>{"0 Help Help"}));
    // The button is gone together with its menu, so the answer is not that of an unavailable
    // button.
    EXPECT_EQ(press("Plain"), standin::Press::NoSuchButton);
    // The command's name is free again, and ids start anew.
    uiCmdCmdId id = 0;
    // A name still registered would answer PRO_TK_E_FOUND, as in the test of refused calls.
    EXPECT_EQ(ProCmdActionAdd("Plain", countingCommand, 2, nullptr, 0, 0, &id), 0);
    EXPECT_EQ(id, 1);
}

}  // namespace
