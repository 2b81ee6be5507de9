// Golden excerpts: texts whose exact lines are the behaviour (trace blocks, printouts),
// kept in files beside the tests as tests/golden/<name>.txt, the name being
// "<suite>/<case>" (e.g. "startup/information"). Time stamps "-HH:MM:SS-" are masked
// as "-<T>-" before the comparison; anything else that changes from run to run is the
// caller's to mask.
//
// After a deliberate change of such lines, rewrite the files and review their diff:
//     VK_UPDATE_GOLDEN=1 build/vostrakel_tests --gtest_filter='Suite.*'
// With VK_UPDATE_GOLDEN=1 a test writes what it got and passes; without it a missing
// or different file fails with a line diff.
#ifndef VK_TEST_GOLDEN_H
#define VK_TEST_GOLDEN_H

#include <source_location>
#include <string>

// A test failure at the caller's line, with the diff, when `text` is not the golden
// file's content.
void expectGolden(const std::string& name, const std::string& text,
                  std::source_location where = std::source_location::current());

// The diff of two texts by lines: "-" for lines only in `expected`, "+" for lines only
// in `actual`, " " for up to three common lines around each change, "@@ line N" where
// a change starts after skipped lines. Empty when both are the same.
std::string lineDiff(const std::string& expected, const std::string& actual);

#endif
