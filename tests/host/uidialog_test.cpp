// The stand-in's run-time dialogs: what a missing dialog, table, row or column answers,
// and an activation that only a close action calling ProUIDialogExit ends.
#include <string>

#include "ProUIDialog.h"
#include "standin.h"
#include "support/fixture.h"

namespace {

// Builds dialogs and tables by name and checks the answer to each call. The first test gathers
// results in a table, where existing names, missing names and calls at the wrong time each have
// their own error. The second activates three dialogs in turn: one without a close action, one
// whose action exits, and one whose action also destroys it. Both callbacks work through the
// dialog name they are handed, and the exit status travels from ProUIDialogExit to the caller of
// the activation.
class UiDialogs : public HostFixture {};

void exitWithSeven(char* dialog, char*, void*) {
    ProUIDialogExit(dialog, 7);
}

void destroyItself(char* dialog, char*, void*) {
    // The exit must come first: once the dialog is destroyed its name is gone and there is nothing
    // left to give the status to.
    ProUIDialogExit(dialog, 1);
    ProUIDialogDestroy(dialog);
}

TEST_F(UiDialogs, NamesThatDoNotExistOrAreTakenAreRefused) {
    ASSERT_EQ(ProUIDialogCreate("d", nullptr), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUIDialogTableAdd("d", "t", nullptr), PRO_TK_NO_ERROR);
    // The names and labels are writable arrays because the call takes pointers to non-const text.
    char column[] = "C";
    char* names[] = {column};
    wchar_t label[] = L"Column";
    wchar_t* labels[] = {label};
    ASSERT_EQ(ProUITableColumnsSet("d", "t", 1, names, labels), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUITableRowAdd("d", "t", "r", L"Row"), PRO_TK_NO_ERROR);
    struct Case {
        const char* name;
        ProError result;
        ProError expected;
    };
    // The calls run while the array is filled, from top to bottom as braced lists guarantee. Every
    // row therefore sees the dialog "d", table "t", column "C" and row "r" made above.
    const Case cases[] = {
        {"second dialog of a name", ProUIDialogCreate("d", nullptr), PRO_TK_E_FOUND},
        {"dialog without a name", ProUIDialogCreate("", nullptr), PRO_TK_BAD_INPUTS},
        {"title of a missing dialog", ProUIDialogTitleSet("x", L"x"), PRO_TK_E_NOT_FOUND},
        {"second table of a name", ProUIDialogTableAdd("d", "t", nullptr), PRO_TK_E_FOUND},
        {"row of a missing table", ProUITableRowAdd("d", "x", "r", L"r"), PRO_TK_E_NOT_FOUND},
        {"second row of a name", ProUITableRowAdd("d", "t", "r", L"r"), PRO_TK_E_FOUND},
        {"cell of a missing row", ProUITableCellLabelSet("d", "t", "x", "C", L"v"), PRO_TK_E_NOT_FOUND},
        {"cell of a missing column", ProUITableCellLabelSet("d", "t", "r", "X", L"v"), PRO_TK_E_NOT_FOUND},
        {"cell", ProUITableCellLabelSet("d", "t", "r", "C", L"v"), PRO_TK_NO_ERROR},
        {"exit outside an activation", ProUIDialogExit("d", 1), PRO_TK_GENERAL_ERROR},
        {"placement before it was shown", ProUIDialogPlacementGet("d", nullptr, nullptr, nullptr, nullptr),
         PRO_TK_GENERAL_ERROR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }
}

TEST_F(UiDialogs, AnActivationEndsOnlyThroughItsCloseAction) {
    int status = 0;
    ASSERT_EQ(ProUIDialogCreate("plain", nullptr), PRO_TK_NO_ERROR);
    // Nothing ends a dialog without a close action: the host would wait for ever.
    EXPECT_EQ(ProUIDialogActivate("plain", &status), PRO_TK_GENERAL_ERROR);

    ASSERT_EQ(ProUIDialogCreate("closing", nullptr), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUIDialogTitleSet("closing", L"Closing"), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUIDialogCloseActionSet("closing", exitWithSeven, nullptr), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProUIDialogActivate("closing", &status), PRO_TK_NO_ERROR);
    // The 7 given to ProUIDialogExit inside the callback arrives here.
    EXPECT_EQ(status, 7);
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(ProUIDialogPlacementGet("closing", &x, &y, &width, &height), PRO_TK_NO_ERROR);
    EXPECT_GT(width, 0);

    // A dialog its own action destroys still ends with the status it was given.
    ASSERT_EQ(ProUIDialogCreate("gone", nullptr), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUIDialogCloseActionSet("gone", destroyItself, nullptr), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProUIDialogActivate("gone", &status), PRO_TK_NO_ERROR);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ProUIDialogDestroy("gone"), PRO_TK_E_NOT_FOUND);

    std::vector<standin::JournalEntry> shown = standin::journalOf("uidialog");
    // Three dialogs leave three entries. The refused activation of "plain" counts too, which puts
    // "closing" at index 1.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].title, "Closing");
    EXPECT_EQ(standin::describe(shown[1]), "[uidialog] Closing\n");
}

}  // namespace
