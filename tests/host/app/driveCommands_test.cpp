// vkhost's commands on the host's own records: the call log as `journal` prints it.
#include <string>
#include <vector>

#include "ProMdl.h"
#include "ProToolkit.h"
#include "app/shell.h"
#include "standin.h"
#include "support/fixture.h"

namespace {

// The helper runs journalCommand with a new shell, captures what it prints and returns it line by
// line; an empty reason means the command succeeded.
class JournalCommand : public HostFixture {
  protected:
    static std::vector<std::string> journal(const std::string& arguments) {
        vkhost::Shell shell;
        std::string reason;
        std::vector<std::string> lines = linesOf(stdoutOf([&] { reason = vkhost::journalCommand(shell, arguments); }));
        EXPECT_EQ(reason, "");
        return lines;
    }
};

TEST_F(JournalCommand, NumbersEveryRecordAndSaysHowManyEarlierOnesWereDropped) {
    // The reset makes the next call record 1, whatever the fixture's set-up logged.
    standin::resetSession();
    EXPECT_EQ(ProMdlSave(nullptr), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(journal(""),
              (std::vector<std::string>{"---- call log ----", "1 ProMdlSave(null) -> PRO_TK_BAD_INPUTS (-2)"}));

    const size_t limit = standin::callLogLimit;
    ProLine wide;
    // The loop adds limit + 2 records, numbered 2 to limit + 3, and the save after it is limit +
    // 4, here 100004. Records 1 to 4 fall out, so the oldest one kept is 5, the copy made with i =
    // 4.
    for (size_t i = 1; i < limit + 3; ++i) {
        ProStringToWstringN(wide, "a", static_cast<int>(i));
    }
    EXPECT_EQ(ProMdlSave(nullptr), PRO_TK_BAD_INPUTS);
    std::vector<std::string> all = journal("");
    // The title and the line about dropped records come on top of the kept ones.
    ASSERT_EQ(all.size(), limit + 2);
    EXPECT_EQ(all[1], "(4 earlier records dropped: the log keeps the last 100000)");
    EXPECT_EQ(all[2], "5 ProStringToWstringN(&, \"a\", 4) -> PRO_TK_NO_ERROR (0)");
    EXPECT_EQ(all.back(), "100004 ProMdlSave(null) -> PRO_TK_BAD_INPUTS (-2)");
    // A filtered listing keeps the numbers of the whole log, and the first save, record 1, is
    // among those dropped.
    EXPECT_EQ(journal("ProMdlSave"),
              (std::vector<std::string>{"---- call log: ProMdlSave ----",
                                        "(4 earlier records dropped: the log keeps the last 100000)",
                                        "100004 ProMdlSave(null) -> PRO_TK_BAD_INPUTS (-2)"}));
}

}  // namespace
