// Text and path helpers, the text-file reader, the file copy and the working directory.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "trace.h"
#include "util.h"

namespace {

namespace fs = std::filesystem;
using opt = std::optional<std::string>;

// Every test in this suite starts from the host fixture's set-up with the service defaults applied
// on top. A test that needs other trace switches changes the settings global in its own body,
// after this has run.
class UtilTest : public HostFixture {
  protected:
    void SetUp() override {
        // gtest calls just the most derived SetUp, so without this call the base fixture's part
        // would be skipped.
        HostFixture::SetUp();
        useServiceDefaults(true);
    }
};

// ---- Splitters ---------------------------------------------------------------------------------

TEST_F(UtilTest, VersionSplit) {
    struct Case {
        const char* fileName;
        const char* name;
        int version;
    };
    // The version tells three cases apart: -1 when the last path part has no dot, 0 when it has
    // one but no positive number follows the last dot, and otherwise that number. The name is cut
    // only for a positive number, so "a.prt.0" stays whole, while "a.prt.7x" loses its whole
    // suffix and gives 7. The dot in "c:\\rel.2\\a" belongs to a folder and does not count.
    const Case cases[] = {
        {"a.prt.3", "a.prt", 3},
        {"a.prt", "a.prt", 0},
        {"a", "a", -1},
        {"c:\\w\\a.prt.12", "c:\\w\\a.prt", 12},
        {"a.prt.0", "a.prt.0", 0},
        {"a.prt.7x", "a.prt", 7},
        {"notes.1", "notes", 1},
        {"c:\\rel.2\\a", "c:\\rel.2\\a", -1},
        {"", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        // The start values differ from every expected result, so an output that the split leaves
        // unwritten shows up as a failure.
        std::string name = "unset";
        int version = 99;
        splittVersionFromFileName(std::string(c.fileName), &name, &version);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(version, c.version);
    }
    // With no file name at all, both outputs keep what the caller had in them. The splitters that
    // return a result code clear theirs instead.
    std::string name = "kept";
    int version = 5;
    splittVersionFromFileName(std::nullopt, &name, &version);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(version, 5);
}

TEST_F(UtilTest, NameAndTypeSplit) {
    struct Case {
        opt fileName;
        int result;
        const char* name;
        const char* type;
    };
    // A version is dropped first and the rest is split at its last dot, so "a.prt.3" gives "a" and
    // "prt", and "x.y.drw" keeps the inner dot in its name. A name without a dot is still a
    // success with an empty type. No name and an empty name both return -1 and clear both outputs.
    const Case cases[] = {
        {"a.prt.3", 0, "a", "prt"}, {"bolt.asm", 0, "bolt", "asm"}, {"x.y.drw", 0, "x.y", "drw"},
        {"a", 0, "a", ""},          {std::nullopt, -1, "", ""},     {"", -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.value_or("<none>"));
        std::string name = "unset";
        std::string type = "unset";
        EXPECT_EQ(splittFileNameToNameAndType(c.fileName, &name, &type), c.result);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(type, c.type);
    }
    // The expected text has the message for no name ahead of the one for an empty name, which is
    // the order of the last two table rows.
    EXPECT_TRUE(containsBlock(traceText(),
                              "  *** splittFileNameToNameAndType: splittFileName == NULL ?\n"
                              "  *** splittFileNameToNameAndType: splittFileName = \"\" ?\n"));
}

TEST_F(UtilTest, PathAndFileSplitAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    };
    // The folder part ends in a backslash even where the path used a slash there, while the
    // slashes before it stay: "c:/w/a.prt" gives "c:/w\\". A path without a separator gives an
    // empty folder, and one that ends in a separator gives an empty file.
    const Case cases[] = {
        {"c:\\w\\a.prt", "c:\\w\\", "a.prt"},
        {"c:/w/a.prt", "c:/w\\", "a.prt"},
        {"a.prt", "", "a.prt"},
        {"c:\\w\\", "c:\\w\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string folder = "unset";
        std::string file = "unset";
        splittPathAndFile(c.path, &folder, &file);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(file, c.file);
    }
}

TEST_F(UtilTest, PathSplitsLookAtWhatExists) {
    // These two files decide the results below: "a.prt.12" exists and loses its version, while
    // "b.prt.12" was not created and comes back with its version still on.
    writeFile("c:\\w\\a.prt.12", "part");
    writeFile("c:\\w\\a.prt", "part");
    struct Case {
        opt path;
        int result;
        const char* folder;
        const char* file;
    };
    // The folder is split off whether or not the file exists, and only the version depends on the
    // disk. A path that ends in a separator is a success with an empty file name, unlike no path
    // or an empty one, which return -1.
    const Case cases[] = {
        {"c:\\w\\a.prt.12", 0, "c:\\w\\", "a.prt"},
        {"c:\\w\\b.prt.12", 0, "c:\\w\\", "b.prt.12"},
        {"c:/w/a.prt", 0, "c:/w\\", "a.prt"},
        {"c:\\w\\", 0, "c:\\w\\", ""},
        {std::nullopt, -1, "", ""},
        {"", -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.value_or("<none>"));
        std::string folder = "unset";
        std::string file = "unset";
        EXPECT_EQ(splittFileNameToPathAndFileName(c.path, &folder, &file), c.result);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(file, c.file);
    }
    EXPECT_TRUE(containsBlock(traceText(),
                              "  *** splittFileNameToPathAndFileName: splittFileName == NULL ?\n"
                              "  *** splittFileNameToPathAndFileName: splittFileName = \"\" ?\n"));
}

TEST_F(UtilTest, PathNameAndTypeSplit) {
    writeFile("c:\\w\\a.prt.12", "part");
    struct Case {
        opt path;
        int result;
        const char* folder;
        const char* name;
        const char* type;
    };
    // Here the version goes even when the file does not exist: "missing.asm.2" gives "missing" and
    // "asm". Both spellings of the folder return 0 with all three outputs empty, so a caller that
    // needs a file has to look at the name as well as the result.
    const Case cases[] = {
        {"c:\\w\\a.prt.12", 0, "c:\\w\\", "a", "prt"},
        {"c:\\w\\missing.asm.2", 0, "c:\\w\\", "missing", "asm"},
        {"c:\\w\\", 0, "", "", ""},
        {"c:\\w", 0, "", "", ""},
        {std::nullopt, -1, "", "", ""},
        {"", -1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.value_or("<none>"));
        std::string folder = "unset";
        std::string name = "unset";
        std::string type = "unset";
        EXPECT_EQ(splittFileNameToPathAndNameAndType(c.path, &folder, &name, &type), c.result);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(type, c.type);
    }
    EXPECT_TRUE(containsBlock(traceText(), "  *** splittFileNameToPathAndNameAndType: splittFileName == NULL ?\n"));
    // The trace texts are compared literally: this one has "==" before the empty quotes, where the
    // two splitters tested above write a single "=".
    EXPECT_TRUE(containsBlock(traceText(), "  *** splittFileNameToPathAndNameAndType: splittFileName == \"\" ?\n"));
}

TEST_F(UtilTest, StringSplitAtTheFirstOccurrence) {
    struct Case {
        opt text;
        int result;
        const char* left;
        const char* right;
    };
    // Only the first separator splits, so "a=b=c" leaves "b=c" on the right. Without a separator
    // the whole text goes to the left and the result is still 0, which means that "abc" and "abc="
    // cannot be told apart by the result code and an empty right side alone.
    const Case cases[] = {
        {"a=b=c", 0, "a", "b=c"},   {"abc", 0, "abc", ""}, {"=x", 0, "", "x"},
        {std::nullopt, -1, "", ""}, {"", -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        std::string left = "unset";
        std::string right = "unset";
        EXPECT_EQ(stringSplitt(c.text, '=', &left, &right), c.result);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
    EXPECT_TRUE(containsBlock(traceText(),
                              "  stringSplitt: stringSplitt == NULL ?\n"
                              "  stringSplitt: stringSplitt == \"\" ?\n"));
}

TEST_F(UtilTest, TrimRemovesWhiteSpaceAtBothEnds) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"   \t\r\n ", ""},
        {" \ta b\r\n", "a b"},
        {"x", "x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // The addresses are compared to show that the text is edited in place and that the same
        // object is returned, not a copy.
        EXPECT_EQ(&trimString(text), &text);
        EXPECT_EQ(text, c.trimmed);
    }
}

TEST_F(UtilTest, TokenizerKeepsEmptyTokens) {
    struct Case {
        opt text;
        std::vector<std::string> tokens;
    };
    // The number of tokens is the number of separators plus one, so ";" gives two empty tokens and
    // an empty text gives one. Only an absent text gives none.
    const std::vector<Case> cases = {
        {"a;;b", {"a", "", "b"}}, {"a;", {"a", ""}}, {"", {""}},
        {"single", {"single"}},   {";", {"", ""}},   {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        nextToken tokens(c.text, ';');
        std::vector<std::string> got;
        // The loop ends on a missing token, not on an empty one. A test for emptiness would stop
        // "a;;b" after "a" and lose the "b".
        for (opt token = tokens.next(); token; token = tokens.next()) {
            got.push_back(*token);
        }
        EXPECT_EQ(got, c.tokens);
        // A tokenizer that has run out keeps answering with no token when it is asked again.
        EXPECT_EQ(tokens.next(), std::nullopt);
    }
}

TEST_F(UtilTest, NestedTokenizersKeepTheirOwnRest) {
    nextToken outer(std::string("a,1;b,2"), ';');
    std::vector<std::string> got;
    for (opt entry = outer.next(); entry; entry = outer.next()) {
        // The inner tokenizer starts while the outer one still has "b,2" to give. Each object has
        // to hold its own rest for this to work; a single shared position, as strtok keeps it,
        // would lose the outer entries once "a,1" had been split.
        nextToken inner(entry, ',');
        for (opt part = inner.next(); part; part = inner.next()) {
            got.push_back(*part);
        }
    }
    EXPECT_EQ(got, (std::vector<std::string>{"a", "1", "b", "2"}));
}

// ---- Small text operations --------------------------------------------------------------------

TEST_F(UtilTest, TextAnswers) {
    struct Case {
        opt text;
        int yes;
        int empty;
    };
    // Both functions answer 1 or -1, never 0 in this table, so a caller must compare with 1: a
    // plain truth test would take -1 for yes. Case does not matter, but leading blanks do, as " y"
    // is not a yes. An absent text counts as empty.
    const Case cases[] = {
        {"YES", 1, -1}, {"yes", 1, -1}, {"J", 1, -1}, {"ja", 1, -1},         {"NO", -1, -1},
        {"n", -1, -1},  {" y", -1, -1}, {"", -1, 1},  {std::nullopt, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(isYes(c.text), c.yes);
        EXPECT_EQ(isEmptyString(c.text), c.empty);
    }
}

TEST_F(UtilTest, CaseCopiesKeepBytesAbove127) {
    // In Latin-1, 0xC4 and 0xE4 are the upper and lower case of one letter. Both conversions leave
    // them alone and change only the ASCII letters around them.
    EXPECT_EQ(toLowerCopy(std::string("AbC.PRT\xC4")), std::string("abc.prt\xC4"));
    EXPECT_EQ(toUpperCopy(std::string("abc.prt\xE4")), std::string("ABC.PRT\xE4"));
    // An absent text stays absent and does not turn into an empty one.
    EXPECT_EQ(toLowerCopy(std::nullopt), std::nullopt);
    EXPECT_EQ(toUpperCopy(std::nullopt), std::nullopt);
}

TEST_F(UtilTest, CharacterEdits) {
    EXPECT_EQ(removeChar(std::string("a\"b\"c"), '"'), std::string("abc"));
    EXPECT_EQ(removeChar(std::nullopt, '"'), std::nullopt);

    std::string path = "c:/w/a.prt";
    replaceChar(path, '/', '\\');
    EXPECT_EQ(path, "c:\\w\\a.prt");

    struct Case {
        const char* text;
        const char* after;
    };
    // A text that is just the separator becomes empty, and a text that does not end in it, the
    // empty one included, stays as it is.
    for (Case c : {Case{"c:\\w\\", "c:\\w"}, Case{"c:\\w", "c:\\w"}, Case{"\\", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        removeTrailingChar(text, '\\');
        EXPECT_EQ(text, c.after);
    }
}

TEST_F(UtilTest, PrintableStrings) {
    struct Case {
        std::string text;
        int result;
    };
    // The rows sit on both edges of the printable ASCII range: 0x20 (blank) and 0x7E (~) pass,
    // while 0x1F, 0x7F and 0x80 are refused. An empty text has nothing to refuse and gives 0.
    const std::vector<Case> cases = {
        {"display wireframe", 0}, {" ~!", 0}, {"", 0}, {"a\tb", -1}, {"\x1f", -1}, {"\x7f", -1}, {"\x80", -1},
        {"caf\xE9", -1},
    };
    // The message checked after the loop is debug output, so its switch is turned on before the
    // calls.
    settings.TRACE_DEBUG_ON = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(checkPrintableString(c.text), c.result);
    }
    EXPECT_TRUE(containsBlock(traceText(), "  <a\tb> has characters that could made problems ...\n"));
}

// ---- Text-file reader -------------------------------------------------------------------------

TEST_F(UtilTest, ReadTextFileCutsLongLinesAndReadsTheLastLineWithoutEnd) {
    std::string longLine(1500, 'x');
    // A line of exactly 1023 characters is one entry, also with a "\r\n" line end.
    writeFile("c:\\work\\lines.txt",
              longLine + "\n  second\t \r\n\n" + std::string(1023, 'y') + "\n" + std::string(1023, 'z') + "\r\nlast");
    std::vector<textFileLine> lines;
    ASSERT_EQ(readTextFile("c:\\work\\lines.txt", &lines), 0);
    struct Expected {
        int number;
        std::string text;
    };
    // Numbers count entries, not lines of the file: the first line of 1500 characters takes 1 and
    // 2 (1023 + 477), so "second" on the file's second line is number 3. Blanks around a text are
    // trimmed, and an empty line keeps its own number.
    const std::vector<Expected> expected = {
        {1, std::string(1023, 'x')}, {2, std::string(477, 'x')},  {3, "second"}, {4, ""},
        {5, std::string(1023, 'y')}, {6, std::string(1023, 'z')}, {7, "last"},
    };
    // The loop indexes both vectors with one counter, so a difference in size has to end the test
    // here.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].lineNumber, expected[i].number);
        EXPECT_EQ(lines[i].text, expected[i].text);
    }
}

TEST_F(UtilTest, TextLinesFromMemory) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;  // numbered from 1 in this order
        // One mark a line: "." a whole line with its line end, "-" a piece of a longer
        // line, "u" and "p" the same without a line end (the text's last line).
        std::string marks;
    };
    // The length is given because a string built from the pointer alone would end at the NUL byte.
    const std::string nul("a\0b", 3);
    // A piece holds up to 1023 characters, and the line end does not count towards them. Trimming
    // comes after the cut: 1022 y, two blanks and a z are cut after the first blank, so the pieces
    // become 1022 y and "z". A line end closes a line and does not open an empty one after it, so
    // "\n" alone gives one line.
    const std::vector<Case> cases = {
        {"empty text", "", {}, ""},
        {"one line end", "\n", {""}, "."},
        {"LF and CR LF", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}, "..."},
        {"no final line end", "one\ntwo", {"one", "two"}, ".u"},
        {"a final CR alone", "one\r", {"one"}, "u"},
        {"empty lines are kept", "\n\n x \n", {"", "", "x"}, "..."},
        {"a CR inside a line stays", "a\rb\n", {"a\rb"}, "."},
        {"NUL bytes are kept", nul + "\n" + nul, {nul, nul}, ".u"},
        {"1023 characters are one piece", std::string(1023, 'y') + "\r\n", {std::string(1023, 'y')}, "."},
        {"1024 characters are two", std::string(1024, 'y'), {std::string(1023, 'y'), "y"}, "pp"},
        {"pieces are trimmed", std::string(1022, 'y') + "  z\nnext", {std::string(1022, 'y'), "z", "next"}, "--u"},
        {"2046 characters and more",
         std::string(2047, 'w') + "\n",
         {std::string(1023, 'w'), std::string(1023, 'w'), "w"},
         "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<textFileLine> lines = splitTextLines(c.text);
        ASSERT_EQ(lines.size(), c.lines.size());
        // This guards the table itself, as the marks are read with the same index as the lines.
        ASSERT_EQ(c.marks.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].lineNumber, static_cast<int>(i) + 1);
            EXPECT_EQ(lines[i].text, c.lines[i]);
            // The two flags are independent, and the four marks are their four combinations.
            EXPECT_EQ(lines[i].whole, c.marks[i] == '.' || c.marks[i] == 'u');
            // The flag belongs to the full line, not to the piece: for 2047 characters and a line
            // end all three pieces have it set, although the line end follows only the last one.
            EXPECT_EQ(lines[i].ended, c.marks[i] == '.' || c.marks[i] == '-');
        }
    }
}

TEST_F(UtilTest, ReadTextFileOfAFolderWritesOnlyItsDebugLines) {
    makeFolder("c:\\work\\folder.txt");
    // The stale entry shows that a failed read empties the caller's vector and does not leave old
    // lines in it.
    std::vector<textFileLine> lines = {{1, "stale"}};
    // Even with this switch on, a failed open must stay silent while tracing is off, so the
    // failure is not reported as an error.
    settings.TRACE_ERRORS_ALWAYS = 1;
    traceOff();
    std::string out = stdoutOf([&] { EXPECT_EQ(readTextFile("c:\\work\\folder.txt", &lines), -1); });
    traceOn();
    EXPECT_EQ(out, "");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(traceText(), "");

    // With the error switch back at -1 and debug output on, the same failure writes its three
    // lines to standard output. The "***" line therefore belongs to the debug output as well.
    settings.TRACE_ERRORS_ALWAYS = -1;
    settings.TRACE_DEBUG_ON = 1;
    out = stdoutOf([&] { EXPECT_EQ(readTextFile("c:\\work\\folder.txt", &lines), -1); });
    EXPECT_EQ(out,
              "  readTextFile (c:\\work\\folder.txt) -> in\n"
              "    *** could not open <c:\\work\\folder.txt>\n"
              "  readTextFile (c:\\work\\folder.txt) -> out:-1\n");
}

TEST_F(UtilTest, ReadTextFileOfAnEmptyFileAndOfAMissingOne) {
    writeFile("c:\\work\\empty.txt", "");
    std::vector<textFileLine> lines = {{1, "stale"}};
    // An empty file is a success with no lines. The vector is empty after a missing file too, so
    // only the result tells the two apart.
    EXPECT_EQ(readTextFile("c:\\work\\empty.txt", &lines), 0);
    EXPECT_TRUE(lines.empty());

    lines = {{1, "stale"}};
    settings.TRACE_DEBUG_ON = 1;
    EXPECT_EQ(readTextFile("c:\\work\\missing.txt", &lines), -1);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(containsBlock(traceText(),
                              "  readTextFile (c:\\work\\missing.txt) -> in\n"
                              "    *** could not open <c:\\work\\missing.txt>\n"
                              "  readTextFile (c:\\work\\missing.txt) -> out:-1\n"));
}

// ---- File copy ---------------------------------------------------------------------------------

TEST_F(UtilTest, CopyOfAnEmptySourceCreatesAnEmptyTarget) {
    writeFile("c:\\work\\empty.txt", "");
    EXPECT_EQ(copyFileFromTo("c:\\work\\empty.txt", "c:\\work\\copy.txt"), 0);
    // An empty source must still produce a file, so its existence is checked apart from its
    // content.
    EXPECT_TRUE(fileExists("c:\\work\\copy.txt"));
    EXPECT_EQ(readFile("c:\\work\\copy.txt"), "");
    EXPECT_TRUE(
        containsBlock(traceText(), "  copyFileFromTo : copy file <c:\\work\\empty.txt> to <c:\\work\\copy.txt>\n"));
}

TEST_F(UtilTest, CopyReplacesTheTargetByteForByte) {
    std::string content;
    // 5000 bytes run through all 256 values 19 times and 136 bytes further. They include NUL, CR
    // and LF, so a copy that stops at a NUL or converts line ends would not compare equal.
    for (int i = 0; i < 5000; ++i) {
        content.push_back(static_cast<char>(i % 256));
    }
    writeFile("c:\\work\\source.bin", content);
    writeFile("c:\\work\\target.bin", "old and longer than nothing");
    EXPECT_EQ(copyFileFromTo("c:\\work\\source.bin", "c:\\work\\target.bin"), 0);
    EXPECT_EQ(readFile("c:\\work\\target.bin"), content);
}

TEST_F(UtilTest, CopyOfAMissingSourceKeepsTheTarget) {
    writeFile("c:\\work\\target.txt", "keep me");
    EXPECT_EQ(copyFileFromTo("c:\\work\\missing.txt", "c:\\work\\target.txt"), -1);
    // A copy that emptied the target before it had opened the source would fail here.
    EXPECT_EQ(readFile("c:\\work\\target.txt"), "keep me");
    EXPECT_TRUE(containsBlock(traceText(), "  *** copyFileFromTo : could not open <c:\\work\\missing.txt>\n"));
}

TEST_F(UtilTest, CopyOfOneFileUnderTwoSpellingsIsRefused) {
    writeFile("c:\\work\\same.txt", "precious");
    struct Case {
        const char* source;
        const char* target;
    };
    // The pairs differ in case, in a "." folder and in the kind of slash. A plain comparison of
    // the two strings would take each pair for two different files.
    const Case cases[] = {
        {"c:\\work\\same.txt", "C:\\WORK\\SAME.TXT"},
        {"c:\\work\\same.txt", "c:\\work\\.\\same.txt"},
        {"c:/work/same.txt", "c:\\work\\same.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(copyFileFromTo(c.source, c.target), -1);
        EXPECT_EQ(readFile("c:\\work\\same.txt"), "precious");
        // The message repeats both paths as the caller wrote them, not in a common form.
        EXPECT_TRUE(containsBlock(traceText(), std::string("  *** copyFileFromTo : files are the same : <") + c.source +
                                                   "> <-> <" + c.target + "> ?\n"));
    }
}

TEST_F(UtilTest, AFolderAsSourceKeepsTheTarget) {
    makeFolder("c:\\work\\folder");
    writeFile("c:\\work\\target.txt", "precious");
    // On POSIX systems fopen may open a folder for reading, and only the first read then fails. A
    // folder therefore needs its own case beside the missing source, although the trace text is
    // the same.
    EXPECT_EQ(copyFileFromTo("c:\\work\\folder", "c:\\work\\target.txt"), -1);
    EXPECT_EQ(readFile("c:\\work\\target.txt"), "precious");
    EXPECT_TRUE(containsBlock(traceText(), "  *** copyFileFromTo : could not open <c:\\work\\folder>\n"));
}

TEST_F(UtilTest, ACopyWhoseWriteFailsLeavesTheTargetAsItWas) {
    struct Case {
        const char* name;
        size_t size;
    };
    // The limit is below both sources; the small one still fits the write buffer, so its
    // write fails only when the target is closed.
    const rlim_t limit = 3000;
    const Case cases[] = {
        {"fails at the close", 3500},
        {"fails while copying", 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew in each round, before the limit applies, as the larger
        // source would not fit under it.
        writeFile("c:\\work\\source.bin", std::string(c.size, 'x'));
        writeFile("c:\\work\\target.bin", "old");
        // Both rounds trace the same text. The length saved here cuts off what was there before,
        // so the first round's messages cannot satisfy the check in the second.
        std::string before = traceText();
        int result = 0;
        {
            FileSizeLimit lower(limit);
            // Without the limit in force the copy would simply succeed, and the checks below would
            // say nothing about a failed write.
            ASSERT_TRUE(lower.ok());
            result = copyFileFromTo("c:\\work\\source.bin", "c:\\work\\target.bin");
        }
        EXPECT_EQ(result, -1);
        // No partial copy: the target is the one that was there, and nothing else is left.
        EXPECT_EQ(readFile("c:\\work\\target.bin"), "old");
        std::vector<std::string> names;
        std::vector<platform::Entry> entries = platform::listFolder("c:\\work").value();
        for (const platform::Entry& entry : entries) {
            names.push_back(entry.name);
        }
        // The whole folder is compared, so a temporary file left behind by the failed copy would
        // show up as a third name.
        EXPECT_EQ(names, (std::vector<std::string>{"source.bin", "target.bin"}));
        // EFBIG is the POSIX error for a write beyond the file size limit. Finding its number in
        // the last message shows that the cause of the failed write is still known when the copy
        // gives up.
        EXPECT_TRUE(containsBlock(traceText().substr(before.size()),
                                  "  copyFileFromTo : copy file <c:\\work\\source.bin> to <c:\\work\\target.bin>\n"
                                  "  *** copyFileFromTo : error on write file <c:\\work\\target.bin>\n"
                                  "  *** copyFileFromTo : could not copy <c:\\work\\source.bin> to "
                                  "<c:\\work\\target.bin>! Error : " +
                                      std::to_string(EFBIG) + "\n"));
    }
}

TEST_F(UtilTest, ACopyIntoAReadOnlyTargetFailsAndKeepsIt) {
    writeFile("c:\\work\\source.txt", "new");
    writeFile("c:\\work\\target.txt", "read-only");
    // With no further option, permissions() replaces all the bits, so the owner may read the file
    // and nobody may write it.
    fs::permissions(posix("c:\\work\\target.txt"), fs::perms::owner_read);
    EXPECT_EQ(copyFileFromTo("c:\\work\\source.txt", "c:\\work\\target.txt"), -1);
    EXPECT_EQ(readFile("c:\\work\\target.txt"), "read-only");
    EXPECT_TRUE(containsBlock(traceText(), "  *** copyFileFromTo : could not open <c:\\work\\target.txt>\n"));
}

TEST_F(UtilTest, CopyIntoAFolderThatDoesNotExistFails) {
    writeFile("c:\\work\\source.txt", "x");
    EXPECT_EQ(copyFileFromTo("c:\\work\\source.txt", "c:\\nowhere\\target.txt"), -1);
    // The message names the target, as with the read-only one, so the trace tells which side of
    // the copy failed. The missing folder is not created.
    EXPECT_TRUE(containsBlock(traceText(), "  *** copyFileFromTo : could not open <c:\\nowhere\\target.txt>\n"));
}

// ---- Working directory -------------------------------------------------------------------------

TEST_F(UtilTest, WorkingDirectoryIsTheHosts) {
    // The directory comes back with its final backslash, so a file name can be appended directly.
    EXPECT_EQ(getWorkingDirectory(), std::string("c:\\work\\"));
    makeFolder("c:\\other");
    EXPECT_EQ(setWorkingDirectory(std::string("c:\\other\\")), 0);
    EXPECT_EQ(getWorkingDirectory(), std::string("c:\\other\\"));
}

TEST_F(UtilTest, SameDirectoryInOtherCaseMakesNoChange) {
    // The comparison with the current directory ignores case. An equal one is a success without a
    // change call to the host.
    EXPECT_EQ(setWorkingDirectory(std::string("C:\\WORK\\")), 0);
    EXPECT_EQ(standin::callCount("ProDirectoryChange"), 0);
}

TEST_F(UtilTest, NoDirectoryMakesNoHostCall) {
    EXPECT_EQ(setWorkingDirectory(std::nullopt), -1);
    EXPECT_EQ(setWorkingDirectory(std::string("")), -1);
    // Both calls are counted because the argument is checked first: without a directory the host
    // is not even asked for the current one.
    EXPECT_EQ(standin::callCount("ProDirectoryChange"), 0);
    EXPECT_EQ(standin::callCount("ProDirectoryCurrentGet"), 0);
}

TEST_F(UtilTest, AFolderThatDoesNotExistIsReported) {
    // The host's own code is passed on here (-15), whereas a missing argument gives -1. A caller
    // should therefore test for a result other than 0, not for -1 alone.
    EXPECT_EQ(setWorkingDirectory(std::string("c:\\missing\\")), PRO_TK_INVALID_DIR);
    // After the failed change the old directory still applies.
    EXPECT_EQ(getWorkingDirectory(), std::string("c:\\work\\"));
    EXPECT_TRUE(
        containsBlock(traceText(), "  *** setWorkingDirectory() -> ProDirectoryChange() : -15 = PRO_TK_INVALID_DIR\n"));
}

TEST_F(UtilTest, AHostThatCannotGiveTheDirectoryGivesNone) {
    standin::injectFailure("ProDirectoryCurrentGet", PRO_TK_GENERAL_ERROR);
    // A failure gives no value at all, not an empty string, so the caller has to check before
    // using the result as a path.
    EXPECT_EQ(getWorkingDirectory(), std::nullopt);
    EXPECT_TRUE(containsBlock(traceText(),
                              "  *** getWorkingDirectory() -> ProDirectoryCurrentGet() : -1 = PRO_TK_GENERAL_ERROR\n"));
}

}  // namespace
