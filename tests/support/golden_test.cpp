// The golden-file helper: its diff and its verdicts.
#include "support/golden.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Checks lineDiff against exact outputs, and expectGolden against a stored sample and a missing
// file. The second test runs on a fixture that takes the rewrite switch out of the environment and
// restores it afterwards.
TEST(Golden, LineDiffShowsChangesWithTheirContext) {
    struct Case {
        const char* name;
        std::string expected;
        std::string actual;
        std::string diff;
    };
    const Case cases[] = {
        {"same", "a\nb\n", "a\nb\n", ""},
        {"changed line", "a\nb\nc\n", "a\nB\nc\n", "@@ line 1\n a\n-b\n+B\n c\n"},
        {"far context skipped", "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\n5\n6\n7\n8\nx\n9\n",
         "@@ line 6\n 6\n 7\n 8\n+x\n 9\n"},
        {"two changes apart", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "0\n2\n3\n4\n5\n6\n7\n8\n9\n11\n",
         "@@ line 1\n-1\n+0\n 2\n 3\n 4\n@@ line 7\n 7\n 8\n 9\n-10\n+11\n"},
        {"missing line end", "a\nb\n", "a\nb", "@@ line 1\n a\n-b\n+b (no line end)\n"},
        {"only in got", "", "new\n", "@@ line 1 (got)\n+new\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineDiff(c.expected, c.actual), c.diff);
    }
}

// The switch is off here, whatever the run was started with, so that the failing
// comparisons below rewrite nothing.
class GoldenVerdicts : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* value = std::getenv("VK_UPDATE_GOLDEN")) {
            // Copied before unsetenv, which may invalidate the pointer from getenv.
            saved_ = value;
        }
        unsetenv("VK_UPDATE_GOLDEN");
    }
    void TearDown() override {
        // An empty optional means the variable was not set, and it stays unset.
        if (saved_) {
            setenv("VK_UPDATE_GOLDEN", saved_->c_str(), 1);
        }
    }
    std::optional<std::string> saved_;
};

TEST_F(GoldenVerdicts, MasksTheTimeStampAndFailsWithTheDiff) {
    expectGolden("support/sample", "-12:34:56-   first\n-23:59:01-   second\n");
    // The macro wants exactly one non-fatal failure containing this text. In "--<T>-" the first
    // dash is the diff's mark and the second belongs to the stamp.
    EXPECT_NONFATAL_FAILURE(expectGolden("support/sample", "-12:34:56-   first\n-12:34:56-   third\n"),
                            "@@ line 1\n -<T>-   first\n--<T>-   second\n+-<T>-   third\n");
    EXPECT_NONFATAL_FAILURE(expectGolden("support/no-such-file", "anything\n"), "is missing");
}

}  // namespace
