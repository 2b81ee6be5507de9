// The message area, message dialogs, the information window and the file editor of
// the stand-in host, and how vkhost prints what they journal.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ProUI.h"
#include "support/fixture.h"

namespace {

// Each message, dialog, information window or edit that succeeds leaves a JournalEntry in the
// session's journal. The tests make the calls as an add-in would, read the entries back through
// journal() or by kind through journalOf(), and check the text that describe() makes of them.
// Message texts come from files written by writeMessages and are kept once read, so a test that
// changes a file needs a new session or another language to see the change.
class HostMessages : public HostFixture {
  protected:
    // A message file of the installed text folder ("" = the text folder itself).
    void writeMessages(const std::string& subFolder, const std::string& name, const std::string& content) {
        std::string folder = "c:\\vostrakel\\text\\" + (subFolder.empty() ? "" : subFolder + "\\");
        writeFile(folder + name, content);
    }

    // A new session under the same configuration.
    static void startAgain(const standin::AppConfig& config) {
        // The reset lets go of the message texts read so far. The configuration is set after it,
        // so it is in force for the new session.
        standin::resetSession();
        standin::setAppConfig(config);
    }

    std::string lastMessage() {
        std::vector<standin::JournalEntry> messages = standin::journalOf("message");
        // The placeholder text makes a missing message show up as a plain mismatch, where back()
        // on an empty vector would be undefined.
        return messages.empty() ? "<none>" : messages.back().text;
    }
};

TEST_F(HostMessages, FindsTheFileInTheLanguageFolderThenUsasciiThenTheTextFolder) {
    standin::AppConfig config;
    config.language = "german";
    standin::setAppConfig(config);
    writeMessages("german", "probe.txt", "K|german\n");
    writeMessages("usascii", "probe.txt", "K|usascii\n");
    writeMessages("", "probe.txt", "K|text\n");
    // A file of that name in the working directory is never the one shown.
    writeFile("c:\\work\\probe.txt", "K|work\n");
    writeFile("c:\\work\\text\\probe.txt", "K|work text\n");

    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "K"), 0);
    EXPECT_EQ(lastMessage(), "german");
    // The entry keeps the key as its title beside the text shown, so tests can tell which message
    // was meant.
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "K");

    // The file read first is kept for the session, as the host keeps it.
    removeTree("c:\\vostrakel\\text\\german");
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "K"), 0);
    EXPECT_EQ(lastMessage(), "german");
    // With the german folder gone, the new session has to search again and falls through to
    // usascii; the next round removes that too and reaches the text folder.
    startAgain(config);
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "K"), 0);
    EXPECT_EQ(lastMessage(), "usascii");
    removeTree("c:\\vostrakel\\text\\usascii");
    startAgain(config);
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "K"), 0);
    EXPECT_EQ(lastMessage(), "text");
    // Another language is another set of files.
    writeMessages("usascii", "probe.txt", "K|usascii again\n");
    config.language = "usascii";
    // No reset is needed here, as changing the language alone makes the host read the file again.
    // Without that, the "text" read just before would still be shown.
    standin::setAppConfig(config);
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "K"), 0);
    EXPECT_EQ(lastMessage(), "usascii again");
}

TEST_F(HostMessages, MissingFileOrKeyFailsAndShowsNothing) {
    writeMessages("", "probe.txt", "# only a comment\nOTHER|x\n");
    // The two failures have their own codes: no file found, or a file found that lacks the key.
    EXPECT_EQ(ProMessageDisplay(L"missing.txt", "OTHER"), PRO_TK_CANT_OPEN);
    EXPECT_EQ(ProMessageDisplay(L"probe.txt", "K"), PRO_TK_MSG_NOT_FOUND);
    // A file that was missing is looked for again.
    writeMessages("", "missing.txt", "OTHER|x\n");
    EXPECT_EQ(ProMessageDisplay(L"missing.txt", "OTHER"), PRO_TK_NO_ERROR);
    // The language folder's file is the one read: its missing key is not looked up elsewhere.
    writeMessages("usascii", "probe.txt", "ELSE|y\n");
    // The text folder's probe.txt was read above, so only a new session can find the usascii one.
    // That file hides the other completely, although the other does hold OTHER.
    standin::resetSession();
    EXPECT_EQ(ProMessageDisplay(L"probe.txt", "OTHER"), PRO_TK_MSG_NOT_FOUND);
    standin::resetSession();
    standin::AppConfig config;
    config.textPath = "c:\\nowhere";
    standin::setAppConfig(config);
    EXPECT_EQ(ProMessageDisplay(L"proemessage.txt", "USER goodbye!!"), PRO_TK_CANT_OPEN);
    // The resets have also cleared the message shown above, so the journal is empty if the last
    // failing call added nothing.
    EXPECT_TRUE(standin::journal().empty());
}

TEST_F(HostMessages, FillsValuesByTheKeysPlaceholders) {
    writeMessages("", "probe.txt",
                  "N %0s has %1d|%1d parts in %0s (%0s)\n"
                  "NONE|plain %0s\n"
                  "GAP %0d %2s|%0d then %2s\n");
    int count = 12;
    // The placeholders in the key tell how many values follow and their types: %0s takes a string
    // and %1d the address of an int. The text may then use them in another order or more than
    // once.
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "N %0s has %1d", "box", &count), 0);
    EXPECT_EQ(lastMessage(), "12 parts in box (box)");
    // The values are kept in the order of their index, here box and 12, not in the order in which
    // the text shows them.
    EXPECT_EQ(standin::journalOf("message").back().items, (std::vector<std::string>{"box", "12"}));

    // Values the key does not name are ignored; their placeholders stay as written.
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "NONE", "extra", &count), 0);
    EXPECT_EQ(lastMessage(), "plain %0s");
    // Values come in index order, so nothing after a missing index can be read.
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "GAP %0d %2s", &count), 0);
    EXPECT_EQ(lastMessage(), "12 then %2s");
}

TEST_F(HostMessages, TheShippedFileHoldsEveryKeyOfTheAddin) {
    // Numbers are passed by address, so these must outlive the table; the lambdas that use them
    // capture them by reference.
    int one = 1;
    int three = 3;
    struct Case {
        const char* key;
        // Each key takes its own number and types of arguments, which a table cannot hold, so each
        // case carries the call itself. The values are the texts that must appear in the message;
        // the list is empty where the key has no placeholder, even if an argument is passed.
        std::function<ProError(const char*)> show;
        std::vector<std::string> values;
    } cases[] = {
        {"USER welcome to %0s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "vostrakel.dll"); },
         {"vostrakel.dll"}},
        {"USER goodbye!!", [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k); }, {}},
        {"USER successfully run action: %0s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "ShowStructure"); },
         {"ShowStructure"}},
        {"USER no current model",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "ProcessModel"); },
         {}},
        {"USER try to retrieve %0d of %1d. model: %2s",
         [&](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, &one, &three, "a.prt"); },
         {"1", "3", "a.prt"}},
        {"USER analyze: %0s", [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "top"); }, {"top"}},
        {"USER succesfully analyzed: %0s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "top"); },
         {"top"}},
        {"USER check %0d of %1d. model: %2s",
         [&](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, &one, &three, "b"); },
         {"1", "3", "b"}},
        {"USER search references %0d of %1d. model: %2s",
         [&](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, &one, &three, "c"); },
         {"1", "3", "c"}},
        {"USER search for top-objects %0d of %1d. model: %2s",
         [&](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, &one, &three, "d"); },
         {"1", "3", "d"}},
        {"USER start systemCommand: %0s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "c:\\bin\\go"); },
         {"c:\\bin\\go"}},
        {"USER end systemCommand: %0s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "c:\\bin\\go"); },
         {"c:\\bin\\go"}},
        {"USER do not open new window: window exists for: %0s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "top"); },
         {"top"}},
        {"USER In Pro/Engineer not longer supported: %0s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "MFG"); },
         {"MFG"}},
        {"USER Please type in the value <%0s> for parameter: %1s",
         [](const char* k) { return ProMessageDisplay(L"proemessage.txt", k, "double", "LENGTH"); },
         {"double", "LENGTH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Without this, lastMessage() could return the text of the case before.
        standin::journalClear();
        ASSERT_EQ(c.show(c.key), 0);
        std::string shown = lastMessage();
        EXPECT_FALSE(shown.empty());
        // A percent sign left in the text means a placeholder that got no value.
        EXPECT_EQ(shown.find('%'), std::string::npos) << shown;
        for (const std::string& value : c.values) {
            EXPECT_NE(shown.find(value), std::string::npos) << shown;
        }
    }
}

TEST_F(HostMessages, ParsesTheMessageFormat) {
    std::string text =
        "\xEF\xBB\xBF# comment|not an entry\r\n"
        "\n"
        "A|first|with bar\r\n"
        "no bar here\n"
        "B|\n"
        "C|last";
    // The mark at the start is skipped, so the first line counts as a comment even though it has a
    // bar. The key ends at the first bar and later ones belong to the text. Lines without a bar
    // are dropped, B has an empty text, the carriage returns go, and the last line needs no line
    // end.
    std::vector<std::pair<std::string, std::string>> expected = {{"A", "first|with bar"}, {"B", ""}, {"C", "last"}};
    EXPECT_EQ(standin::parseMessageText(text), expected);
    EXPECT_TRUE(standin::parseMessageText("").empty());
    // A doubled percent sign is no escape: the first sign is copied and "%1s" after it is filled
    // with y. "%9d" has no value and stays, as does the lone sign at the end.
    EXPECT_EQ(standin::fillMessage("%0s%9d%%1s%", {"x", "y"}), "x%9d%y%");
}

TEST_F(HostMessages, DialogsAnswerTheDefaultButtonAtOnceAndKeepTheButtonsOffered) {
    ProArray buttons = nullptr;
    ASSERT_EQ(ProArrayAlloc(2, sizeof(ProUIMessageButton), 1, &buttons), 0);
    static_cast<ProUIMessageButton*>(buttons)[0] = PRO_UI_MESSAGE_OK;
    static_cast<ProUIMessageButton*>(buttons)[1] = 3;
    // -1 is none of the buttons offered, so it shows that the call wrote the answer.
    ProUIMessageButton pressed = -1;
    ASSERT_EQ(ProUIMessageDialogDisplay(PRO_UI_MESSAGE_ERROR, L"Vostrakel", L"could not open tracefile -> exit",
                                        static_cast<ProUIMessageButton*>(buttons), 3, &pressed),
              0);
    EXPECT_EQ(pressed, 3);
    // A list that is no host array is not read.
    ProUIMessageButton own[] = {PRO_UI_MESSAGE_OK};
    // Title, text and the output for the answer may be null. The plain C array is not known to the
    // host, so its length cannot be found and the entry must keep no buttons.
    ASSERT_EQ(ProUIMessageDialogDisplay(PRO_UI_MESSAGE_INFO, nullptr, nullptr, own, PRO_UI_MESSAGE_OK, nullptr), 0);
    ASSERT_EQ(ProArrayFree(&buttons), 0);

    std::vector<standin::JournalEntry> dialogs = standin::journalOf("dialog");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].type, PRO_UI_MESSAGE_ERROR);
    EXPECT_EQ(dialogs[0].title, "Vostrakel");
    EXPECT_EQ(dialogs[0].text, "could not open tracefile -> exit");
    EXPECT_EQ(dialogs[0].buttons, (std::vector<int>{PRO_UI_MESSAGE_OK, 3}));
    EXPECT_EQ(dialogs[0].defaultButton, 3);
    EXPECT_EQ(standin::describe(dialogs[0]),
              "[dialog error, buttons 6 3, default 3] Vostrakel: could not open tracefile -> exit\n");
    EXPECT_TRUE(dialogs[1].buttons.empty());
    // The missing title and text are printed as empty around the colon, and the default button is
    // still named.
    EXPECT_EQ(standin::describe(dialogs[1]), "[dialog note, buttons none, default 6] : \n");
}

TEST_F(HostMessages, InfoWindowAndEditorShowTheFileAsItIsThen) {
    writeFile("c:\\work\\t.txt", "first\r\nsecond\n");
    ProInfoWindowSize size = {1000, 120};
    ProInfoWindowLocation location = {0.25, 0.5};
    ASSERT_EQ(ProInfoWindowDisplay(L"c:\\work\\t.txt", &location, &size), 0);
    // The rewrite comes between the two displays: the first entry must hold the old content and
    // the second the new one, so the content is read at the time of the call.
    writeFile("c:\\work\\t.txt", "changed later\n");
    // PRO_TK_NO_CHANGE is the expected answer here, not a failure: the edit is journalled all the
    // same.
    EXPECT_EQ(ProFileEdit(L"t.txt"), PRO_TK_NO_CHANGE);

    std::vector<standin::JournalEntry> shown = standin::journal();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, "info");
    EXPECT_EQ(shown[0].path, "c:\\work\\t.txt");
    // The entry keeps the line ends as they are in the file; only describe() splits the content
    // and indents each line.
    EXPECT_EQ(shown[0].content, "first\r\nsecond\n");
    ASSERT_TRUE(shown[0].size.has_value());
    EXPECT_EQ(shown[0].size->rows, 1000);
    EXPECT_EQ(shown[0].size->columns, 120);
    EXPECT_EQ(standin::describe(shown[0]),
              "[info, 1000 rows x 120 columns, at 0.25 0.5] c:\\work\\t.txt\n    first\n    second\n");
    EXPECT_EQ(shown[1].kind, "edit");
    // The path is kept as given, though the file was found through the working directory.
    EXPECT_EQ(shown[1].path, "t.txt");
    EXPECT_EQ(standin::describe(shown[1]), "[edit] t.txt\n    changed later\n");

    EXPECT_EQ(ProInfoWindowDisplay(L"c:\\work\\missing.txt", nullptr, nullptr), PRO_TK_CANT_OPEN);
    EXPECT_EQ(ProFileEdit(L"c:\\work\\missing.txt"), PRO_TK_CANT_OPEN);
    EXPECT_EQ(ProInfoWindowDisplay(L"c:\\work", nullptr, nullptr), PRO_TK_CANT_OPEN);  // a folder
    // The three refused calls have added no entries.
    EXPECT_EQ(standin::journal().size(), 2u);
}

TEST_F(HostMessages, DescribesEveryKindOnItsOwnLines) {
    // The entries are built by hand, so the output of describe() is tested apart from the calls
    // that fill them.
    standin::JournalEntry message;
    message.kind = "message";
    message.title = "USER goodbye!!";
    message.text = "Goodbye!";
    EXPECT_EQ(standin::describe(message), "[message] Goodbye! (key \"USER goodbye!!\")\n");
    message.title = "USER try to retrieve %0d of %1d. model: %2s";
    message.text = "Retrieving model 1 of 2: a.prt";
    message.items = {"1", "2", "a.prt"};
    EXPECT_EQ(standin::describe(message),
              "[message] Retrieving model 1 of 2: a.prt (key \"USER try to retrieve %0d of %1d. model: %2s\", values "
              "\"1\", \"2\", \"a.prt\")\n");

    standin::JournalEntry select;
    select.kind = "select";
    select.title = "Pick";
    // The empty third choice is still printed, which leaves a bar and two blanks before the arrow.
    select.items = {"a", "b", ""};
    select.text = "a|b";
    // For a selection the type holds the number of picks allowed: -1 is any number, 1 is exactly
    // one, and a larger number is an upper limit.
    select.type = -1;
    EXPECT_EQ(standin::describe(select), "[select, pick any number] Pick: a | b |  -> a|b\n");
    select.type = 1;
    EXPECT_EQ(standin::describe(select), "[select, pick 1] Pick: a | b |  -> a|b\n");
    select.type = 2;
    EXPECT_EQ(standin::describe(select), "[select, pick up to 2] Pick: a | b |  -> a|b\n");

    standin::JournalEntry note;
    note.kind = "note";
    note.text = "refused c:\\work\\x.prt";
    EXPECT_EQ(standin::describe(note), "[note] refused c:\\work\\x.prt\n");

    standin::JournalEntry emptyInfo;
    emptyInfo.kind = "info";
    emptyInfo.path = "c:\\x.txt";
    // Size, position and content are left out when the entry has none.
    EXPECT_EQ(standin::describe(emptyInfo), "[info] c:\\x.txt\n");
}

TEST_F(HostMessages, AMessageKeepsItsPlaceAndItsTextWhateverComesAfterIt) {
    writeMessages("", "probe.txt", "SHOW %0s|shown %0s\n");
    writeMessages("german", "probe.txt", "SHOW %0s|gezeigt %0s\n");
    char name[16] = "first";
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "SHOW %0s", name), 0);
    // The caller's buffer changes after the display.
    std::snprintf(name, sizeof name, "second");
    standin::journalNote("between");
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "SHOW %0s", name), 0);
    // Another language lets go of the texts read so far.
    standin::AppConfig config;
    // The change drops the texts read from the files, but the entries already made hold their own
    // copies and must not change.
    config.language = "german";
    standin::setAppConfig(config);
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "SHOW %0s", name), 0);
    std::vector<std::string> seen;
    // Each entry is flattened to one string, so a single comparison covers kind, title, text,
    // values and order.
    for (const standin::JournalEntry& entry : standin::journal()) {
        std::string items;
        for (const std::string& item : entry.items) {
            items += "[" + item + "]";
        }
        seen.push_back(entry.kind + " " + entry.title + ": " + entry.text + " " + items);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"message SHOW %0s: shown first [first]", "note : between ",
                                              "message SHOW %0s: shown second [second]",
                                              "message SHOW %0s: gezeigt second [second]"}));
    // Clearing removes the entries only; the next message is shown as before and is then the sole
    // entry.
    standin::journalClear();
    ASSERT_EQ(ProMessageDisplay(L"probe.txt", "SHOW %0s", name), 0);
    EXPECT_EQ(standin::journal().size(), 1u);
}

TEST_F(HostMessages, TheListenerSeesEachEntryAsItComes) {
    std::vector<std::string> seen;
    // With no second argument the listener gets the entries while the journal keeps them too. It
    // holds a reference to seen, so it must be gone before seen is.
    standin::setJournalListener([&seen](const standin::JournalEntry& entry) { seen.push_back(entry.kind); });
    ProUIMessageButton pressed = 0;
    ASSERT_EQ(ProUIMessageDialogDisplay(PRO_UI_MESSAGE_INFO, L"t", L"x", nullptr, PRO_UI_MESSAGE_OK, &pressed), 0);
    ASSERT_EQ(ProMessageDisplay(L"proemessage.txt", "USER goodbye!!"), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog", "message"}));
    EXPECT_EQ(standin::journal().size(), 2u);
    // The reset removes the listener, so the message after it leaves seen at two entries.
    standin::resetSession();
    ASSERT_EQ(ProMessageDisplay(L"proemessage.txt", "USER goodbye!!"), 0);
    EXPECT_EQ(seen.size(), 2u);
}

// A listener that takes the entries as they come, as vkhost prints them, leaves none
// in the journal: a long session does not grow it.
TEST_F(HostMessages, AListenerCanTakeTheEntriesWithoutTheJournalKeepingThem) {
    std::vector<std::string> seen;
    // The false tells the host not to keep the entries, so the listener is the only one to see
    // them.
    standin::setJournalListener([&seen](const standin::JournalEntry& entry) { seen.push_back(entry.text); }, false);
    standin::journalNote("first");
    int number = 2;
    ASSERT_EQ(
        ProMessageDisplay(L"proemessage.txt", "USER try to retrieve %0d of %1d. model: %2s", &number, &number, "a.prt"),
        0);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.front(), "first");
    EXPECT_TRUE(standin::journal().empty());
    // The reset ends both the listener and the choice not to keep entries, so the next note stays
    // in the journal.
    standin::resetSession();
    standin::journalNote("kept");
    EXPECT_EQ(standin::journal().size(), 1u) << "a fresh session keeps its entries";
}

}  // namespace
