// The pick menu: answered at once from the scripted answers of the user, and
// journaled with its title, entries, largest pick count and the picks.
#include <cstdio>

#include "mdlState.h"
#include "standin.h"
#include "toolkit/ProUI.h"

namespace {

using namespace standin;
using namespace standin::mdl;

constexpr size_t titleCapacity = 31;

void journalSelect(const std::string& title, const std::vector<std::string>& entries, int maxCount,
                   const std::string& outcome) {
    JournalEntry entry;
    entry.kind = "select";
    entry.title = title;
    entry.items = entries;
    entry.type = maxCount;
    entry.text = outcome;
    journalAdd(std::move(entry));
}

// The offered entry a pick names: its text (exactly, else without regard to case) or
// "#N", the N-th entry from 1; -1 when it names none.
int pickedIndex(const std::vector<std::string>& entries, const std::string& pick) {
    // At most nine digits: no menu has more entries, and the number cannot overflow.
    if (pick.size() > 1 && pick.size() <= 10 && pick[0] == '#' &&
        pick.find_first_not_of("0123456789", 1) == std::string::npos) {
        size_t number = std::stoul(pick.substr(1));
        return number >= 1 && number <= entries.size() ? static_cast<int>(number - 1) : -1;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == pick) {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (sameText(entries[i], pick)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProMenuStringsSelect, (title, entries, max_count, help, picked, n_picked), const wchar_t* title,
                    wchar_t** entries, int max_count, wchar_t** help, wchar_t*** picked, int* n_picked) {
    (void)help;
    if (title == nullptr || entries == nullptr || picked == nullptr || n_picked == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string text = narrowText(title);
    if (text.size() > titleCapacity) {
        // The real host does not survive such a menu; a test must see it at once.
        reportFault("pick menu title too long (" + std::to_string(text.size()) + " characters, at most " +
                    std::to_string(titleCapacity) + "): " + text);
        return PRO_TK_BAD_INPUTS;
    }
    // Sized by the host itself: a failure injected into ProArraySizeGet is meant for
    // the add-in's own calls.
    int size = hostArraySize(entries);
    if (size < 1) {
        return PRO_TK_BAD_INPUTS;
    }
    // The last element ends the list; empty entries before it are entries.
    std::vector<std::string> offered;
    for (int i = 0; i + 1 < size; ++i) {
        offered.push_back(narrowText(entries[i]));
    }
    State& session = state();
    session.picked.clear();
    session.pickedPointers.clear();
    *picked = nullptr;
    *n_picked = 0;

    Answer answer;
    if (!nextAnswer(&answer) || answer.kind == Answer::Cancel) {
        journalSelect(text, offered, max_count, "<cancel>");
        return PRO_TK_USER_ABORT;
    }
    if (answer.kind == Answer::Error) {
        journalSelect(text, offered, max_count, "<error " + std::to_string(answer.code) + ">");
        return answer.code;
    }
    if (answer.kind == Answer::File || answer.kind == Answer::Folder) {
        reportFault("pick menu \"" + text + "\": the scripted answer is a file or folder, not a pick");
        journalSelect(text, offered, max_count, "<error " + std::to_string(PRO_TK_BAD_INPUTS) + ">");
        return PRO_TK_BAD_INPUTS;
    }
    std::vector<std::string> picks = answer.picks;
    if (answer.kind == Answer::Text) {
        picks.assign(1, answer.text);
    }
    std::vector<int> chosen;
    for (const std::string& pick : picks) {
        int index = pickedIndex(offered, pick);
        if (index < 0) {
            reportFault("pick menu \"" + text + "\": the scripted pick \"" + pick + "\" is not offered");
            journalSelect(text, offered, max_count, "<error " + std::to_string(PRO_TK_BAD_INPUTS) + ">");
            return PRO_TK_BAD_INPUTS;
        }
        chosen.push_back(index);
    }
    if (max_count > 0 && chosen.size() > static_cast<size_t>(max_count)) {
        reportFault("pick menu \"" + text + "\": " + std::to_string(chosen.size()) + " scripted picks, at most " +
                    std::to_string(max_count) + " allowed");
        journalSelect(text, offered, max_count, "<error " + std::to_string(PRO_TK_BAD_INPUTS) + ">");
        return PRO_TK_BAD_INPUTS;
    }
    std::string joined;
    for (size_t i = 0; i < chosen.size(); ++i) {
        joined += (i == 0 ? "" : "|") + offered[chosen[i]];
        session.picked.emplace_back(entries[chosen[i]]);
    }
    for (std::wstring& pick : session.picked) {
        session.pickedPointers.push_back(pick.data());
    }
    journalSelect(text, offered, max_count, joined);
    *picked = session.pickedPointers.empty() ? nullptr : session.pickedPointers.data();
    *n_picked = static_cast<int>(chosen.size());
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
