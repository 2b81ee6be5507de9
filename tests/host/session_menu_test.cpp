// The pick menu: answered from the scripted answers, journaled, and refusing a title
// the real host would not survive.
#include <string>
#include <vector>

#include "ProUI.h"
#include "standin.h"
#include "support/fixture.h"

namespace {

// Scripts an answer, offers a list of texts through ProMenuStringsSelect, and compares the result
// code, the picked texts and the journal with what the script should lead to. The fixture owns one
// offered list at a time, and building a new one frees the last. Answers and journal belong to the
// host and outlive a single call, so a test that runs several menus clears the journal between
// them.
class SessionMenu : public HostFixture {
  protected:
    void TearDown() override {
        freeEntries();
        HostFixture::TearDown();
    }

    // The list as the add-in builds it: every entry, then one empty terminator.
    wchar_t** entries(const std::vector<std::string>& texts) {
        // Frees the list of the previous call, so a loop can build one per case without leaking.
        // The pointer returned is therefore good only until the next call of entries or
        // freeEntries.
        freeEntries();
        ProArray array = nullptr;
        EXPECT_EQ(ProArrayAlloc(0, sizeof(wchar_t*), 1, &array), 0);
        list_ = static_cast<wchar_t**>(array);
        std::vector<std::string> all = texts;
        all.push_back("");
        for (const std::string& text : all) {
            std::wstring wide(text.begin(), text.end());
            // The string dies at the end of each pass, so the list works only because the call
            // stores a copy. The list is passed by address because growing the array may move it.
            wchar_t* entry = wide.data();
            EXPECT_EQ(ProWstringArrayObjectAdd(&list_, 1, &entry), 0);
        }
        return list_;
    }

    void freeEntries() {
        // Clearing the pointer makes a second call harmless; TearDown also calls this after tests
        // that have freed the list themselves.
        if (list_ != nullptr) {
            ProWstringArrayFree(list_);
            list_ = nullptr;
        }
    }

    static standin::Answer pick(std::vector<std::string> picks) {
        standin::Answer answer;
        answer.kind = standin::Answer::Pick;
        answer.picks = std::move(picks);
        return answer;
    }

    static std::vector<std::string> texts(wchar_t** picked, int count) {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i) {
            result.push_back(standin::narrowText(picked[i]));
        }
        return result;
    }

    wchar_t** list_ = nullptr;
};

TEST_F(SessionMenu, AnswersFromTheScriptAndJournalsTheMenu) {
    standin::Answer error;
    error.kind = standin::Answer::Error;
    error.code = PRO_TK_E_BUSY;
    struct Case {
        const char* name;
        std::vector<std::string> offered;
        int maxCount;
        std::optional<standin::Answer> answer;  // none: the queue is empty
        ProError result;
        std::vector<std::string> picked;
        const char* journaled;
    };
    // Numbers count from 1, so "#1" is YES, and they are the only way to tell equal entries apart:
    // "#4" and "#2" both pick an empty text, journaled as "|" because picks are joined with a bar.
    // A limit of -1 lets through several picks. A default Answer cancels, just as an empty queue
    // does.
    const std::vector<Case> cases = {
        {"by text", {"YES", "NO"}, 1, pick({"NO"}), 0, {"NO"}, "NO"},
        {"by number", {"YES", "NO"}, 1, pick({"#1"}), 0, {"YES"}, "YES"},
        {"in pick order", {"a", "b", "c"}, -1, pick({"c", "a"}), 0, {"c", "a"}, "c|a"},
        {"without regard to case", {"Bolt"}, 1, pick({"BOLT"}), 0, {"Bolt"}, "Bolt"},
        {"an empty entry", {"a", "", "b", ""}, 2, pick({"#4", "#2"}), 0, {"", ""}, "|"},
        {"nothing picked", {"a"}, -1, pick({}), 0, {}, ""},
        {"empty queue", {"YES", "NO"}, 1, std::nullopt, PRO_TK_USER_ABORT, {}, "<cancel>"},
        {"cancel", {"YES", "NO"}, 1, standin::Answer(), PRO_TK_USER_ABORT, {}, "<cancel>"},
        {"host error", {"YES", "NO"}, 1, error, PRO_TK_E_BUSY, {}, "<error -38>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::journalClear();
        // An answer left over from an earlier case would otherwise be taken first, and the
        // empty-queue case would not find the queue empty.
        standin::clearAnswers();
        if (c.answer) {
            standin::queueAnswer(*c.answer);
        }
        // Starts as a non-null address that is no list. It is read only when the count is above
        // zero, so a call that gave a count without setting the list would not pass unnoticed.
        wchar_t** picked = reinterpret_cast<wchar_t**>(this);
        int count = -1;
        EXPECT_EQ(ProMenuStringsSelect(L"Choose", entries(c.offered), c.maxCount, nullptr, &picked, &count), c.result);
        EXPECT_EQ(texts(picked, count), c.picked);
        std::vector<standin::JournalEntry> selects = standin::journalOf("select");
        ASSERT_EQ(selects.size(), 1u);
        EXPECT_EQ(selects[0].title, "Choose");
        // The items equal the offered texts without the empty terminator, even when the last real
        // entry is empty too.
        EXPECT_EQ(selects[0].items, c.offered);
        EXPECT_EQ(selects[0].type, c.maxCount);
        EXPECT_EQ(selects[0].text, c.journaled);
        EXPECT_TRUE(standin::journalOf("note").empty());
    }
}

TEST_F(SessionMenu, APickTheMenuDoesNotOfferFailsTheScriptLoudly) {
    struct Case {
        const char* name;
        std::vector<std::string> picks;
        int maxCount;
        const char* note;
    };
    // The long number has 23 digits, more than a 64-bit integer holds, and must be refused rather
    // than wrap round to a valid entry. In the last case both texts are offered, so only their
    // number is at fault.
    const Case cases[] = {
        {"unknown text", {"MAYBE"}, 1, "pick menu \"Choose\": the scripted pick \"MAYBE\" is not offered"},
        {"number out of range", {"#3"}, 1, "pick menu \"Choose\": the scripted pick \"#3\" is not offered"},
        {"number too long for any menu",
         {"#99999999999999999999999"},
         1,
         "pick menu \"Choose\": the scripted pick \"#99999999999999999999999\" is not offered"},
        {"too many", {"YES", "NO"}, 1, "pick menu \"Choose\": 2 scripted picks, at most 1 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::journalClear();
        // The queue is not cleared here: a refused answer has to be used up all the same, or the
        // next case would meet it and report the wrong note.
        standin::queueAnswer(pick(c.picks));
        wchar_t** picked = nullptr;
        int count = -1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ProMenuStringsSelect(L"Choose", entries({"YES", "NO"}), c.maxCount, nullptr, &picked, &count),
                  PRO_TK_BAD_INPUTS);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.note) + "\n");
        EXPECT_EQ(count, 0);
        std::vector<standin::JournalEntry> notes = standin::journalOf("note");
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].text, c.note);
    }
}

TEST_F(SessionMenu, ATitleOf32CharactersFailsWithoutAMenu) {
    // 31 characters is the longest title that still gives a menu; the second half adds one more.
    std::wstring title31(31, L'T');
    standin::queueAnswer(pick({"YES"}));
    wchar_t** picked = nullptr;
    int count = 0;
    EXPECT_EQ(ProMenuStringsSelect(title31.c_str(), entries({"YES"}), 1, nullptr, &picked, &count), 0);
    EXPECT_EQ(count, 1);

    standin::journalClear();
    // This answer is meant to stay in the queue, since the title is refused before any answer is
    // taken.
    standin::queueAnswer(pick({"YES"}));
    std::wstring title32(32, L'T');
    testing::internal::CaptureStderr();
    EXPECT_EQ(ProMenuStringsSelect(title32.c_str(), entries({"YES"}), 1, nullptr, &picked, &count), PRO_TK_BAD_INPUTS);
    std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("title too long"), std::string::npos) << stderrText;
    EXPECT_TRUE(standin::journalOf("select").empty());
    std::vector<standin::JournalEntry> notes = standin::journalOf("note");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "pick menu title too long (32 characters, at most 31): " + std::string(32, 'T'));
    EXPECT_EQ(standin::pendingAnswers(), 1u) << "no answer was taken";
}

TEST_F(SessionMenu, PicksStayValidUntilTheNextMenu) {
    standin::queueAnswer(pick({"b"}));
    wchar_t** picked = nullptr;
    int count = 0;
    ASSERT_EQ(ProMenuStringsSelect(L"One", entries({"a", "b"}), 1, nullptr, &picked, &count), 0);
    freeEntries();  // the picks are the host's own copies
    EXPECT_EQ(texts(picked, count), std::vector<std::string>{"b"});
    EXPECT_EQ(ProMenuStringsSelect(nullptr, entries({"a"}), 1, nullptr, &picked, &count), PRO_TK_BAD_INPUTS);
}

}  // namespace
