// Golden excerpts beside the tests, their rewrite switch and the line diff.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Compares a test's text with a stored file and shows the difference by lines. expectGolden masks
// the time stamps, then either rewrites the stored file or passes both texts to lineDiff, whose
// empty result means a match. lineDiff splits the texts, fills a table of common subsequence
// lengths, walks it into marked rows and prints those near a change. Problems are reported as
// non-fatal test failures at the caller's line.
const size_t contextLines = 3;
// Above this many cells the diff table would be large; both texts are shown whole.
const size_t largestTable = 16u * 1024u * 1024u;

// Lines without their ends; a last line without one is marked, so that a missing line
// end shows in the diff.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Ends once start reaches the size, so "a\n" gives one line, "a\n\n" gives "a" and an empty
    // line, and an empty text gives none.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + " (no line end)");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool updating() {
    const char* value = std::getenv("VK_UPDATE_GOLDEN");
    // Only the exact value "1" switches to rewriting. The variable is read at each call, so a test
    // can change it while running.
    return value != nullptr && std::string(value) == "1";
}

std::string goldenPath(const std::string& name) {
    return std::string(VK_SOURCE_DIR) + "/tests/golden/" + name + ".txt";
}

}  // namespace

std::string lineDiff(const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        return std::string();
    }
    std::vector<std::string> a = splitLines(expected);
    std::vector<std::string> b = splitLines(actual);
    size_t n = a.size();
    size_t m = b.size();
    // The extra row and column stand for the empty tails. Two texts of 4095 lines need 4096 * 4096
    // cells, exactly the limit, and are still compared line by line. The text returned here is
    // never empty, so callers still see a difference.
    if ((n + 1) * (m + 1) > largestTable) {
        return "---- expected ----\n" + expected + "\n---- got ----\n" + actual + "\n";
    }
    // common[i][j]: length of the longest common subsequence of a[i..] and b[j..].
    std::vector<unsigned> common((n + 1) * (m + 1), 0);
    // Rows lie one after another: with m = 3, at(2, 1) is common[2 * 4 + 1], element 9.
    auto at = [m, &common](size_t i, size_t j) -> unsigned& { return common[i * (m + 1) + j]; };
    // Runs backwards because each cell needs its neighbours at i + 1 and j + 1; the last row and
    // column stay 0. The test comes before the decrement, so the unsigned index reaches 0 without
    // wrapping.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }

    struct Row {
        char mark;
        // Points into a or b, so neither may change while the rows are in use.
        const std::string* text;
        size_t line;  // in `expected` for ' ' and '-', in `actual` for '+'
    };
    std::vector<Row> rows;
    size_t i = 0;
    size_t j = 0;
    // Follows the table from the front, taking equal lines as common. On a tie the removal goes
    // first, so a changed line prints as "-b" and then "+B".
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            rows.push_back({' ', &a[i], i + 1});
            ++i;
            ++j;
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            rows.push_back({'-', &a[i], i + 1});
            ++i;
        } else {
            rows.push_back({'+', &b[j], j + 1});
            ++j;
        }
    }

    // Common rows far from every change are left out.
    std::vector<bool> shown(rows.size(), false);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].mark != ' ') {
            // Guards the unsigned subtraction near the start. A change in row 10 shows rows 7 to
            // 13; overlapping ranges merge into one block.
            size_t from = r > contextLines ? r - contextLines : 0;
            size_t to = std::min(rows.size(), r + contextLines + 1);
            std::fill(shown.begin() + static_cast<long>(from), shown.begin() + static_cast<long>(to), true);
        }
    }
    std::ostringstream out;
    // Starts true so that the first block gets its "@@" line even when nothing was left out before
    // it.
    bool skipped = true;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!shown[r]) {
            skipped = true;
            continue;
        }
        if (skipped) {
            out << "@@ line " << rows[r].line << (rows[r].mark == '+' ? " (got)" : "") << "\n";
            skipped = false;
        }
        out << rows[r].mark << *rows[r].text << "\n";
    }
    return out.str();
}

void expectGolden(const std::string& name, const std::string& text, std::source_location where) {
    std::string path = goldenPath(name);
    // Masked before both writing and comparing; the stored text is not masked again when read.
    std::string got = maskTime(text);
    if (updating()) {
        fs::create_directories(fs::path(path).parent_path());
        // The golden file keeps its old content until the rename. The inner block closes the
        // stream first, so that its buffer is written out by then.
        std::string temporary = path + ".new";
        {
            std::ofstream out(temporary, std::ios::binary);
            out << got;
            if (!out.good()) {
                ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "could not write " << temporary;
                return;
            }
        }
        fs::rename(temporary, path);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "golden file " << path << " is missing (VK_UPDATE_GOLDEN=1 writes it); got:\n"
            << got;
        return;
    }
    std::stringstream content;
    content << in.rdbuf();
    std::string diff = lineDiff(content.str(), got);
    if (!diff.empty()) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "differs from " << path << " (\"-\" golden, \"+\" got; VK_UPDATE_GOLDEN=1 rewrites it):\n"
            << diff;
    }
}
