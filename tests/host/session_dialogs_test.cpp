// The file and folder dialogs: answered from the scripted answers, journaled with their
// title, filter and default folder, and refusing an answer the user could not have given.
#include <optional>
#include <string>
#include <vector>

#include "ProFileDialog.h"
#include "standin.h"
#include "support/fixture.h"

namespace {

// Checks how the file and folder dialogs turn a scripted answer into a result. A test queues an
// answer built by this helper, calls the dialog, then looks at the returned code, the caller's
// path buffer and the journal. A cancel or a scripted error code is passed on as it is, while an
// answer that does not fit the dialog gives PRO_TK_BAD_INPUTS, and the file dialog tests also
// expect a note for it. The fixture puts the files and folders on the drive that the answers name,
// and the table tests reset the session before each row so that their counts start from nothing.
standin::Answer answer(standin::Answer::Kind kind, const std::string& text = "", ProError code = 0) {
    standin::Answer made;
    made.kind = kind;
    made.text = text;
    made.code = code;
    return made;
}

class SessionDialogs : public HostFixture {
  protected:
    void SetUp() override {
        // The base class sets up the host first; overriding SetUp would otherwise skip that.
        HostFixture::SetUp();
        // The dialogs only need these files to exist, so the content is a placeholder. The capital
        // in Bolt matters: a row below answers with bolt and WORK, and must still find the file.
        writeFile("c:\\work\\Bolt.prt.5", "{}");
        writeFile("c:\\work\\box.asm", "{}");
        writeFile("c:\\models\\nut.prt", "{}");
        makeFolder("c:\\models\\Old");
    }
};

TEST_F(SessionDialogs, FileOpenAnswersFromTheScript) {
    using K = standin::Answer::Kind;
    struct Case {
        const char* name;
        std::optional<standin::Answer> given;  // none: the queue is empty
        const wchar_t* filter;
        const wchar_t* defaultFolder;
        ProError result;
        // For a row that succeeds this is also the path the caller gets; for the others it is only
        // the journal's text, and the caller gets an empty path.
        std::string chosen;  // also what the journal shows as the outcome
        bool fault;          // the host reports the script's mistake
    };
    // The first row shows that *.prt lets bolt.prt.5 through despite its version number, and that
    // the path comes back spelled as typed. An empty queue must look just like a cancel. Only the
    // rows where the script names something the dialog could not have offered count as faults; the
    // scripted busy error does not.
    const std::vector<Case> cases = {
        {"a versioned file, as typed", answer(K::File, "c:\\WORK\\bolt.prt.5"), L"*.prt,*.asm", nullptr, 0,
         "c:\\WORK\\bolt.prt.5", false},
        {"relative to the working directory", answer(K::File, "box.asm"), L"*.prt,*.asm", nullptr, 0,
         "c:\\work\\box.asm", false},
        {"relative to the default folder", answer(K::File, "nut.prt"), nullptr, L"c:\\models\\", 0,
         "c:\\models\\nut.prt", false},
        {"cancel", answer(K::Cancel), L"*.prt", nullptr, PRO_TK_USER_ABORT, "<cancel>", false},
        {"empty queue", std::nullopt, L"*.prt", nullptr, PRO_TK_USER_ABORT, "<cancel>", false},
        {"host error", answer(K::Error, "", PRO_TK_E_BUSY), L"*.prt", nullptr, PRO_TK_E_BUSY, "<error -38>", false},
        {"hidden by the filter", answer(K::File, "c:\\work\\box.asm"), L"*.prt", nullptr, PRO_TK_BAD_INPUTS,
         "<error -2>", true},
        {"no such file", answer(K::File, "c:\\work\\gone.prt"), nullptr, nullptr, PRO_TK_BAD_INPUTS, "<error -2>",
         true},
        {"a folder is no file", answer(K::File, "c:\\models\\Old"), nullptr, nullptr, PRO_TK_BAD_INPUTS, "<error -2>",
         true},
        {"an answer for a folder dialog", answer(K::Folder, "c:\\work"), nullptr, nullptr, PRO_TK_BAD_INPUTS,
         "<error -2>", true},
        {"a pick", answer(K::Pick), nullptr, nullptr, PRO_TK_BAD_INPUTS, "<error -2>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the journal and the queue, so the counts of one entry and no pending answer hold
        // for each row. The files on the drive stay.
        standin::resetSession();
        if (c.given) {
            standin::queueAnswer(*c.given);
        }
        // A non-empty start value shows that a refused or cancelled dialog clears the buffer, not
        // merely leaves it alone.
        ProPath chosen = L"stale";
        EXPECT_EQ(ProFileOpen(L"Select the first model to compare", c.filter, nullptr, nullptr, c.defaultFolder,
                              nullptr, chosen),
                  c.result);
        EXPECT_EQ(standin::narrowText(chosen), c.result == 0 ? c.chosen : "");
        auto shown = standin::journalOf("file");
        // Must stop the test when it fails, since the lines below index the first entry.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Select the first model to compare");
        EXPECT_EQ(shown[0].items, standin::filterPatterns(standin::narrowText(c.filter)));
        EXPECT_EQ(shown[0].path, standin::narrowText(c.defaultFolder));
        EXPECT_EQ(shown[0].text, c.chosen);
        EXPECT_EQ(standin::journalOf("note").size(), c.fault ? 1u : 0u);
        // A refused answer is used up as well, so it cannot leak into the next dialog.
        EXPECT_EQ(standin::pendingAnswers(), 0u);
    }
}

TEST_F(SessionDialogs, FolderChooseAnswersFromTheScript) {
    using K = standin::Answer::Kind;
    struct Case {
        const char* name;
        standin::Answer given;
        const wchar_t* defaultFolder;
        ProError result;
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {"with a closing backslash", answer(K::Folder, "c:\\models"), nullptr, 0, "c:\\models\\"},
        {"relative to the default folder", answer(K::Folder, "Old"), L"c:\\models", 0, "c:\\models\\Old\\"},
        {"a drive's root", answer(K::Folder, "c:\\"), nullptr, 0, "c:\\"},
        {"cancel", answer(K::Cancel), nullptr, PRO_TK_USER_ABORT, "<cancel>"},
        {"no such folder", answer(K::Folder, "c:\\nowhere"), nullptr, PRO_TK_BAD_INPUTS, "<error -2>"},
        {"a file is no folder", answer(K::Folder, "c:\\work\\box.asm"), nullptr, PRO_TK_BAD_INPUTS, "<error -2>"},
        {"an answer for a file dialog", answer(K::File, "c:\\work\\box.asm"), nullptr, PRO_TK_BAD_INPUTS, "<error -2>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::resetSession();
        standin::queueAnswer(c.given);
        // As in the file test, the old text must be gone after a cancel or a refusal.
        ProPath chosen = L"stale";
        EXPECT_EQ(ProDirectoryChoose(L"Select the directory to import", nullptr, nullptr, c.defaultFolder, chosen),
                  c.result);
        EXPECT_EQ(standin::narrowText(chosen), c.result == 0 ? c.chosen : "");
        auto shown = standin::journalOf("folder");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Select the directory to import");
        EXPECT_EQ(shown[0].path, standin::narrowText(c.defaultFolder));
        EXPECT_EQ(shown[0].text, c.chosen);
    }
}

// A path longer than the caller's ProPath is refused whole: a cut one would name
// another file.
TEST_F(SessionDialogs, APathTooLongForTheCallerIsRefused) {
    // The folder has 3 + 150 = 153 characters, and the file adds 1 + 120 + 4, which makes 278
    // against the 260 a ProPath holds. Each single name stays below 255, so the drive itself can
    // store the file.
    std::string folder = "c:\\" + std::string(150, 'd');
    std::string file = folder + "\\" + std::string(120, 'f') + ".prt";
    makeFolder(folder);
    writeFile(file, "{}");
    standin::queueAnswer(answer(standin::Answer::File, file));
    ProPath chosen = {};
    EXPECT_EQ(ProFileOpen(L"t", nullptr, nullptr, nullptr, nullptr, nullptr, chosen), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(standin::narrowText(chosen), "");
    EXPECT_EQ(standin::journalOf("note").size(), 1u);
}

// A file or folder answer in the queue is no pick: the menu refuses it, and the answer
// is used up, as a user's click would be.
TEST_F(SessionDialogs, APickMenuRefusesADialogAnswer) {
    ProArray array = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(wchar_t*), 1, &array), 0);
    // Adding entries may move the array, which is why its address is passed below. From then on
    // only entries is valid, and it is what gets freed.
    wchar_t** entries = static_cast<wchar_t**>(array);
    wchar_t yes[] = L"YES";
    wchar_t end[] = L"";
    wchar_t* texts[] = {yes, end};
    ASSERT_EQ(ProWstringArrayObjectAdd(&entries, 2, texts), 0);
    standin::queueAnswer(answer(standin::Answer::File, "c:\\work\\box.asm"));
    wchar_t** picked = nullptr;
    // Starts at -1 so that the 0 expected below proves the refused call set it.
    int count = -1;
    EXPECT_EQ(ProMenuStringsSelect(L"pick", entries, 1, nullptr, &picked, &count), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(standin::pendingAnswers(), 0u);
    EXPECT_EQ(standin::journalOf("note").size(), 1u);
    ProWstringArrayFree(entries);
}

TEST_F(SessionDialogs, TheJournalLineShowsTitleFilterFolderAndOutcome) {
    // Only one answer is queued for two dialogs: the file dialog takes it, and the folder dialog
    // then finds the queue empty and reports a cancel.
    standin::queueAnswer(answer(standin::Answer::File, "box.asm"));
    ProPath chosen = {};
    ASSERT_EQ(
        ProFileOpen(L"Select the second model to compare", L"*.asm", nullptr, nullptr, L"c:\\work\\", nullptr, chosen),
        0);
    ASSERT_EQ(ProDirectoryChoose(L"Select the directory to import", nullptr, nullptr, nullptr, chosen),
              PRO_TK_USER_ABORT);
    auto files = standin::journalOf("file");
    auto folders = standin::journalOf("folder");
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(standin::describe(files[0]),
              "[file dialog, filter *.asm, in c:\\work\\] Select the second model to compare -> c:\\work\\box.asm\n");
    // With no default folder given, the line leaves out the "in" part.
    EXPECT_EQ(standin::describe(folders[0]), "[folder dialog] Select the directory to import -> <cancel>\n");
}

}  // namespace
