// Files of the working directory: host listings, versions, modification times and the
// purge of old versions.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "failures.h"
#include "modelFile.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "trace.h"
#include "util.h"

namespace {

// Lays out small folders of versioned files, runs the purge, the listings and the version and time
// queries on them, and compares the results, the remaining files and the traced lines. The working
// directory is the shared state behind nearly all of it: purge and listings act on whatever
// directory is current, and queries for a full path enter that folder and must give the caller's
// directory back. Counts of host calls and live arrays show that refused requests never reach the
// host and that lists are freed.
class UtilFilesTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(false);
    }

    // Files of a folder with their contents; folders as "<folder>".
    std::map<std::string, std::string> folderState(const std::string& folder) const {
        std::map<std::string, std::string> state;
        std::vector<platform::Entry> entries = platform::listFolder(folder).value();
        for (const platform::Entry& entry : entries) {
            // The entry name is appended directly, so the folder has to be passed with its closing
            // backslash.
            state[entry.name] = entry.folder ? "<folder>" : readFile(folder + entry.name);
        }
        return state;
    }
};

// ---- Purge -------------------------------------------------------------------------------------

TEST_F(UtilFilesTest, PurgeKeepsTheHighestVersionUnderThePlainName) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> before;  // a value "<folder>" makes a folder
        std::map<std::string, std::string> after;
    };
    // Versions are compared as numbers: of 1, 2 and 10 the last wins, although "10" sorts before
    // "2" as text. A numbered file also beats a plain one, so "three" replaces "plain". In the
    // last row version 1 is removed, but version 3 keeps its number because a folder occupies the
    // name it would take.
    const std::vector<Case> cases = {
        {"versions 1, 2 and 10", {{"a.prt.1", "one"}, {"a.prt.2", "two"}, {"a.prt.10", "ten"}}, {{"a.prt", "ten"}}},
        {"plain file and version 3", {{"a.prt", "plain"}, {"a.prt.3", "three"}}, {{"a.prt", "three"}}},
        {"plain file alone", {{"a.prt", "plain"}}, {{"a.prt", "plain"}}},
        {"no model file", {{"report.txt", "r"}}, {{"report.txt", "r"}}},
        {"any numeric last extension", {{"notes.1", "n"}}, {{"notes", "n"}}},
        {"an extension that only starts with digits is no version",
         {{"notes.7z", "archive"}, {"notes", "keep"}, {"notes.1", "one"}},
         {{"notes.7z", "archive"}, {"notes", "one"}}},
        {"two models side by side",
         {{"a.prt.2", "a2"}, {"b.asm.1", "b1"}, {"b.asm.4", "b4"}},
         {{"a.prt", "a2"}, {"b.asm", "b4"}}},
        {"a folder with a version is no file",
         {{"x.2", "<folder>"}, {"x", "keep"}},
         {{"x.2", "<folder>"}, {"x", "keep"}}},
        {"a folder of the plain name stays, and so does the version",
         {{"a.prt", "<folder>"}, {"a.prt.1", "one"}, {"a.prt.3", "three"}},
         {{"a.prt", "<folder>"}, {"a.prt.3", "three"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty folder, since a file left from the row before would appear in
        // the comparison with the expected state.
        removeTree("c:\\work\\p\\");
        makeFolder("c:\\work\\p\\");
        for (const auto& [name, content] : c.before) {
            if (content == "<folder>") {
                makeFolder("c:\\work\\p\\" + name);
            } else {
                writeFile("c:\\work\\p\\" + name, content);
            }
        }
        // Purge works on the current directory, so the case must stop here if the change fails;
        // otherwise some other folder would be purged.
        ASSERT_EQ(setWorkingDirectory("c:\\work\\p\\"), PRO_TK_NO_ERROR);
        stdoutOf([] { purgeWorkingDirectory(); });
        EXPECT_EQ(folderState("c:\\work\\p\\"), c.after);
        EXPECT_EQ(getWorkingDirectory(), "c:\\work\\p\\");
        // Leaves the folder before the next case deletes it, so the working directory never points
        // at a removed folder.
        ASSERT_EQ(setWorkingDirectory("c:\\work\\"), PRO_TK_NO_ERROR);
    }
}

TEST_F(UtilFilesTest, PurgeLeavesSymbolicLinksAlone) {
    // Contents; "-> target" makes a symbolic link (a relative target stays in the
    // folder, "/outside" leads off the drive).
    struct Case {
        const char* name;
        std::map<std::string, std::string> before;
        std::map<std::string, std::string> after;
        const char* leftAlone;  // the link the trace names
    };
    const std::vector<Case> cases = {
        {"the newest version leads to an older one",
         {{"a.prt.1", "one"}, {"a.prt.2", "two"}, {"a.prt.3", "-> a.prt.2"}},
         {{"a.prt.1", "one"}, {"a.prt.2", "two"}, {"a.prt.3", "-> a.prt.2"}},
         "a.prt.3"},
        {"the newest version leads off the drive",
         {{"a.prt.1", "one"}, {"a.prt.2", "-> /outside"}},
         {{"a.prt.1", "one"}, {"a.prt.2", "-> /outside"}},
         "a.prt.2"},
        {"the plain name leads to a version",
         {{"a.prt", "-> a.prt.1"}, {"a.prt.1", "one"}, {"a.prt.2", "two"}},
         {{"a.prt", "-> a.prt.1"}, {"a.prt.1", "one"}, {"a.prt.2", "two"}},
         "a.prt"},
        {"an older version is a link, the other files are purged",
         {{"a.prt.1", "-> x.txt"}, {"x.txt", "x"}, {"a.prt.2", "two"}, {"a.prt.3", "three"}},
         {{"a.prt.1", "-> x.txt"}, {"x.txt", "x"}, {"a.prt", "three"}},
         "a.prt.1"},
        {"a link of one model leaves the other alone",
         {{"a.prt.1", "one"}, {"a.prt.2", "-> a.prt.1"}, {"b.prt.1", "b1"}, {"b.prt.2", "b2"}},
         {{"a.prt.1", "one"}, {"a.prt.2", "-> a.prt.1"}, {"b.prt", "b2"}},
         "a.prt.2"},
    };
    std::filesystem::create_directories(root_ + "/outside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeTree("c:\\work\\p\\");
        makeFolder("c:\\work\\p\\");
        for (const auto& [name, content] : c.before) {
            if (content.rfind("-> ", 0) == 0) {
                std::string target = content.substr(3);
                std::filesystem::create_symlink(target[0] == '/' ? root_ + target : target,
                                                posix("c:\\work\\p\\" + name));
            } else {
                writeFile("c:\\work\\p\\" + name, content);
            }
        }
        ASSERT_EQ(setWorkingDirectory("c:\\work\\p\\"), PRO_TK_NO_ERROR);
        std::string trace = stdoutOf([] { purgeWorkingDirectory(); });
        std::map<std::string, std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(posix("c:\\work\\p"))) {
            std::string name = entry.path().filename().string();
            if (entry.is_symlink()) {
                std::string target = std::filesystem::read_symlink(entry.path()).string();
                after[name] = "-> " + (target.rfind(root_, 0) == 0 ? target.substr(root_.size()) : target);
            } else {
                after[name] = readFile("c:\\work\\p\\" + name);
            }
        }
        EXPECT_EQ(after, c.after) << trace;
        EXPECT_NE(trace.find(std::string("*** <c:\\work\\p\\") + c.leftAlone + "> is a link -> left alone\n"),
                  std::string::npos)
            << trace;
        ASSERT_EQ(setWorkingDirectory("c:\\work\\"), PRO_TK_NO_ERROR);
    }
}

TEST_F(UtilFilesTest, PurgeTracesEveryEntryAndWhatItRemovesAndRenames) {
    writeFile("c:\\work\\a.prt.1", "one");
    writeFile("c:\\work\\a.prt.2", "two");
    writeFile("c:\\work\\a.prt.10", "ten");
    // A folder with a version-like name gets its check line, and nothing more may follow for it.
    makeFolder("c:\\work\\x.2");
    // Sorted by name: version 10 comes before version 2, which is gone by then.
    EXPECT_EQ(stdoutOf([] { purgeWorkingDirectory(); }),
              "  purgeWorkingDirectory (c:\\work\\) -> in\n"
              "    check: <c:\\work\\a.prt.1>\n"
              "    check: <c:\\work\\a.prt.10>\n"
              "    remove: <c:\\work\\a.prt.1>\n"
              "    remove: <c:\\work\\a.prt.2>\n"
              "    rename: <c:\\work\\a.prt.10> -> <c:\\work\\a.prt>\n"
              "    check: <c:\\work\\a.prt.2>\n"
              "    check: <c:\\work\\x.2>\n"
              "  purgeWorkingDirectory (c:\\work\\) -> out\n");
}

TEST_F(UtilFilesTest, PurgeTakesOlderVersionsFromItsListingAndLeavesWhatItMayNotTouch) {
    // "..5" and ".5" end in a number but would leave just a dot or nothing as a name, so they are
    // checked and kept. "backup.20240101" shows the other side: any whole number at the end counts
    // as a version, whatever it was meant to be, and the file becomes "backup".
    const std::map<std::string, std::string> before = {
        {"..5", "dots"},       {".5", "dot"},       {"a.prt.1", "one"},   {"a.prt.2", "two"},
        {"a.prt.5", "five"},   {"b.prt.1", "ro"},   {"b.prt.3", "three"}, {"backup.20240101", "backup"},
        {"c.prt", "ro plain"}, {"c.prt.4", "four"},
    };
    for (const auto& [name, content] : before) {
        writeFile("c:\\work\\" + name, content);
    }
    // Read-only files: an old version, and a plain file the newest would replace.
    for (const char* name : {"b.prt.1", "c.prt"}) {
        // The permissions are replaced, leaving the owner's read right alone. A POSIX unlink asks
        // for rights on the folder and not on the file, so the refusals expected below come from
        // the read-only state being respected by the purge's file calls.
        std::filesystem::permissions(posix(std::string("c:\\work\\") + name), std::filesystem::perms::owner_read);
    }
    // A failed removal does not end the work on a model. b.prt.1 stays, yet b.prt.3 can still
    // become b.prt because that name is free. With c.prt the plain file itself cannot be removed,
    // so the rename of c.prt.4 is tried and fails as well, and both files keep their content.
    EXPECT_EQ(stdoutOf([] { purgeWorkingDirectory(); }),
              "  purgeWorkingDirectory (c:\\work\\) -> in\n"
              "    check: <c:\\work\\..5>\n"
              "    check: <c:\\work\\.5>\n"
              "    check: <c:\\work\\a.prt.1>\n"
              "    check: <c:\\work\\a.prt.2>\n"
              "    check: <c:\\work\\a.prt.5>\n"
              "    remove: <c:\\work\\a.prt.1>\n"
              "    remove: <c:\\work\\a.prt.2>\n"
              "    rename: <c:\\work\\a.prt.5> -> <c:\\work\\a.prt>\n"
              "    check: <c:\\work\\b.prt.1>\n"
              "    check: <c:\\work\\b.prt.3>\n"
              "    remove: <c:\\work\\b.prt.1>\n"
              "    purge: error on remove <c:\\work\\b.prt.1>\n"
              "    rename: <c:\\work\\b.prt.3> -> <c:\\work\\b.prt>\n"
              "    check: <c:\\work\\backup.20240101>\n"
              "    rename: <c:\\work\\backup.20240101> -> <c:\\work\\backup>\n"
              "    check: <c:\\work\\c.prt>\n"
              "    check: <c:\\work\\c.prt.4>\n"
              "    remove: <c:\\work\\c.prt>\n"
              "    purge: error on remove <c:\\work\\c.prt>\n"
              "    rename: <c:\\work\\c.prt.4> -> <c:\\work\\c.prt>\n"
              "    purge: error on rename <c:\\work\\c.prt.4> to <c:\\work\\c.prt>\n"
              "  purgeWorkingDirectory (c:\\work\\) -> out\n");
    EXPECT_EQ(folderState("c:\\work\\"), (std::map<std::string, std::string>{
                                             {"..5", "dots"},
                                             {".5", "dot"},
                                             {"a.prt", "five"},
                                             {"b.prt.1", "ro"},
                                             {"b.prt", "three"},
                                             {"backup", "backup"},
                                             {"c.prt", "ro plain"},
                                             {"c.prt.4", "four"},
                                         }));
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

TEST_F(UtilFilesTest, PurgeSeesTheFilesItsOwnRenamesMake) {
    // "x.1.5" becomes "x.1", which is then an older version of "x.2", as it would be on
    // a disk looked at afresh.
    writeFile("c:\\work\\x.1.5", "x.1 five");
    writeFile("c:\\work\\x.2", "x two");
    std::string out = stdoutOf([] { purgeWorkingDirectory(); });
    // No check line appears for x.1, as it was not in the listing. It is found at the turn of x.2,
    // counted as version 1 of "x" and removed, which is how "x.1 five" is lost and "x two" remains
    // alone.
    EXPECT_TRUE(containsBlock(out,
                              "    rename: <c:\\work\\x.1.5> -> <c:\\work\\x.1>\n"
                              "    check: <c:\\work\\x.2>\n"
                              "    remove: <c:\\work\\x.1>\n"
                              "    rename: <c:\\work\\x.2> -> <c:\\work\\x>\n"))
        << out;
    EXPECT_EQ(folderState("c:\\work\\"), (std::map<std::string, std::string>{{"x", "x two"}}));
}

TEST_F(UtilFilesTest, PurgeReportsWhatItCannotRemoveOrRename) {
    // A folder under the plain name can be neither removed nor replaced. Each action is traced
    // before it is tried, so every error line follows the line of the action it belongs to.
    makeFolder("c:\\work\\a.prt");
    writeFile("c:\\work\\a.prt.3", "three");
    std::string out = stdoutOf([] { purgeWorkingDirectory(); });
    EXPECT_TRUE(containsBlock(out,
                              "    remove: <c:\\work\\a.prt>\n"
                              "    purge: error on remove <c:\\work\\a.prt>\n"
                              "    rename: <c:\\work\\a.prt.3> -> <c:\\work\\a.prt>\n"
                              "    purge: error on rename <c:\\work\\a.prt.3> to <c:\\work\\a.prt>\n"));
    // The newest version must survive a failed rename with its content intact.
    EXPECT_EQ(readFile("c:\\work\\a.prt.3"), "three");
}

TEST_F(UtilFilesTest, PurgeWithoutAWorkingDirectorySaysNothingWasPurged) {
    // The directory query fails, or its text cannot be converted: a purge of nothing
    // must not pass for a folder without versions.
    for (const char* failing : {"ProDirectoryCurrentGet", "ProWstringToStringN"}) {
        SCOPED_TRACE(failing);
        writeFile("c:\\work\\a.prt.2", "two");
        beginRunTally();
        standin::injectFailure(failing, PRO_TK_GENERAL_ERROR);
        std::string out = stdoutOf([] { purgeWorkingDirectory(); });
        standin::clearFailures();
        EXPECT_TRUE(containsBlock(out,
                                  "  purgeWorkingDirectory () -> in\n"
                                  "    *** could not get the working directory -> nothing purged\n"
                                  "  purgeWorkingDirectory () -> out\n"))
            << out;
        EXPECT_TRUE(fileExists("c:\\work\\a.prt.2"));
        EXPECT_TRUE(runFailed());
    }
    // A working directory that cannot be listed (here: removed under the host's feet).
    makeFolder("c:\\gone");
    ASSERT_EQ(platform::changeDirectory("c:\\gone\\"), 0);
    removeTree("c:\\gone");
    beginRunTally();
    std::string out = stdoutOf([] { purgeWorkingDirectory(); });
    EXPECT_TRUE(containsBlock(out, "    *** could not list <c:\\gone\\> -> nothing purged\n")) << out;
    EXPECT_TRUE(runFailed());
}

// ---- Listings ------------------------------------------------------------------------------------

TEST_F(UtilFilesTest, ModelFilesAreListedOncePerModelAtTheHighestVersion) {
    // The set covers a model with two versions, a plain one, one that exists only as version 5, a
    // file that is no model, and a folder named like a part, which must appear in neither listing.
    writeFile("c:\\work\\a.prt.1", "");
    writeFile("c:\\work\\a.prt.2", "");
    writeFile("c:\\work\\b.asm", "");
    writeFile("c:\\work\\c.drw.5", "");
    writeFile("c:\\work\\notes.txt", "");
    makeFolder("c:\\work\\sub.prt");
    std::vector<std::string> latest;
    std::string out = stdoutOf([&latest] { latest = getProeFilesInWorkingDirectory(PRO_FILE_LIST_LATEST); });
    EXPECT_EQ(latest, (std::vector<std::string>{"c:\\work\\a.prt.2", "c:\\work\\b.asm", "c:\\work\\c.drw.5"}));
    EXPECT_EQ(out,
              "  getProeFilesInWorkingDirectory () -> in\n"
              "  getProeFilesInWorkingDirectory () -> out\n");
    std::vector<std::string> all;
    // The filter is a comma-separated list of patterns and may name types that are not models.
    // PRO_FILE_LIST_ALL brings both versions of a.prt where the listing above gave only a.prt.2.
    stdoutOf([&all] { all = getFileTypesInWorkingDirectory("*.prt,*.txt", PRO_FILE_LIST_ALL); });
    EXPECT_EQ(all, (std::vector<std::string>{"c:\\work\\a.prt.1", "c:\\work\\a.prt.2", "c:\\work\\notes.txt"}));
    // The results are copied into a vector, so the host arrays behind both listings must be gone
    // by now.
    EXPECT_EQ(standin::liveArrays(), 0);
}

TEST_F(UtilFilesTest, AFilterLongerThanTheHostFieldIsRefusedNotCut) {
    writeFile("c:\\work\\report_1.txt", "");
    // Cut to 80 characters this filter would end in "*" and select every report.
    std::string longFilter = std::string(71, 'x') + ",report_*_old.txt";
    ASSERT_EQ(longFilter.size(), 88u);
    // Starts with an entry, so that an empty list afterwards proves the call returned one.
    std::vector<std::string> files = {"unchanged"};
    std::string out = stdoutOf([&] { files = getFileTypesInWorkingDirectory(longFilter, PRO_FILE_LIST_ALL); });
    EXPECT_TRUE(files.empty());
    EXPECT_NE(out.find("*** getFileTypesInWorkingDirectory: filter <" + longFilter + "> is longer than 80"),
              std::string::npos)
        << out;
    // The length is tested before the host is asked.
    EXPECT_EQ(standin::callCount("ProFilesList"), 0);

    // 71 + 9 = 80 characters exactly: the limit itself is still allowed, and the second pattern
    // finds the report.
    std::string fits = std::string(71, 'x') + ",report_*";
    ASSERT_EQ(fits.size(), 80u);
    stdoutOf([&] { files = getFileTypesInWorkingDirectory(fits, PRO_FILE_LIST_ALL); });
    EXPECT_EQ(files, std::vector<std::string>{"c:\\work\\report_1.txt"});
}

TEST_F(UtilFilesTest, AFailedListingIsTracedAndGivesAnEmptyList) {
    writeFile("c:\\work\\a.prt", "");
    standin::injectFailure("ProFilesList", PRO_TK_GENERAL_ERROR);
    std::vector<std::string> files = {"unchanged"};
    std::string out = stdoutOf([&files] { files = getFileTypesInWorkingDirectory("*.prt", PRO_FILE_LIST_LATEST); });
    EXPECT_TRUE(files.empty());
    // Two lines are wanted: a readable one with the filter and the directory, and the reporter's
    // line with the code. Both stand at width 4, inside the frame of the listing function.
    EXPECT_TRUE(containsBlock(out,
                              "    could not read fileTypes <*.prt> from directory <c:\\work\\>\n"
                              "    *** getFileTypesInWorkingDirectory() -> ProFilesList() : -1 = "
                              "PRO_TK_GENERAL_ERROR\n"));
    // Only the beginning of this line is compared; the number after it is left open.
    EXPECT_NE(out.find("    <getFileTypesInWorkingDirectory>: maxObjects to allocate: "), std::string::npos) << out;
    // The failing path must not leave an array behind either.
    EXPECT_EQ(standin::liveArrays(), 0);
}

// ---- Versions and times -----------------------------------------------------------------------------

TEST_F(UtilFilesTest, TheHighestVersionAndItsModificationTime) {
    writeFile("c:\\work\\m\\a.prt", "plain");
    writeFile("c:\\work\\m\\a.prt.3", "three");
    writeFile("c:\\work\\m\\a.prt.12", "twelve");
    // The highest number in the folder belongs to another model, so a search that ignored the
    // model name would answer 20 and not 12.
    writeFile("c:\\work\\m\\b.prt.20", "other model");
    // Three different times make the source of an answer recognizable: 1000000 is the plain file,
    // 2000000 version 3 and 3000000 version 12.
    ASSERT_EQ(platform::setModificationTime("c:\\work\\m\\a.prt", 1000000), 0);
    ASSERT_EQ(platform::setModificationTime("c:\\work\\m\\a.prt.3", 2000000), 0);
    ASSERT_EQ(platform::setModificationTime("c:\\work\\m\\a.prt.12", 3000000), 0);

    int version = 0;
    std::string out = stdoutOf([&version] { version = getHighestProeFileVersion("c:\\work\\m\\a.prt"); });
    EXPECT_EQ(version, 12);
    EXPECT_TRUE(containsBlock(out,
                              "  getHighestProeFileVersion (c:\\work\\m\\a.prt) -> in\n"
                              "  getHighestProeFileVersion (c:\\work\\m\\a.prt) -> out: <12>\n"));
    // The caller's directory is given back.
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");

    stdoutOf([] {
        // The second argument picks the file: 0 means the highest version present, -1 the file
        // with exactly the given name.
        EXPECT_EQ(getFileModificationTime("c:\\work\\m\\a.prt", 0), 3000000);
        EXPECT_EQ(getFileModificationTime("c:\\work\\m\\a.prt", -1), 1000000);
        // A model without any file gives version -1 and time 0, so a caller must treat a time of 0
        // as no file.
        EXPECT_EQ(getHighestProeFileVersion("c:\\work\\m\\c.prt"), -1);
        EXPECT_EQ(getFileModificationTime("c:\\work\\m\\c.prt", 0), 0);
    });
}

TEST_F(UtilFilesTest, APlainModelFileIsVersionZero) {
    writeFile("c:\\work\\m\\a.prt", "plain");
    ASSERT_EQ(platform::setModificationTime("c:\\work\\m\\a.prt", 1000000), 0);
    stdoutOf([] {
        // Version 0 is a result and not a failure: the plain file exists without numbered ones. A
        // missing model gives -1, so the two must not be tested together as "not positive".
        EXPECT_EQ(getHighestProeFileVersion("c:\\work\\m\\a.prt"), 0);
        EXPECT_EQ(getFileModificationTime("c:\\work\\m\\a.prt", 0), 1000000);
    });
}

TEST_F(UtilFilesTest, AFolderThatCannotBeEnteredIsNotListedInItsPlace) {
    // The working directory holds a file of that name; it must not be taken for the
    // missing folder's.
    writeFile("c:\\work\\a.prt.7", "");
    int version = 0;
    stdoutOf([&version] { version = getHighestProeFileVersion("c:\\work\\missing\\a.prt"); });
    EXPECT_EQ(version, -1);
    EXPECT_EQ(standin::callCount("ProFilesList"), 0);
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\");
}

// The same paths are asked twice, first without and then within a fileVersionsScope, and both
// rounds must agree. What the scope holds may save looks at the disk but may not change an answer.
TEST_F(UtilFilesTest, AWalksKindsAndTimesOfModelFilesAreWhatALookGives) {
    namespace fs = std::filesystem;
    writeFile("c:\\work\\k\\a.prt", "");
    writeFile("c:\\work\\k\\c.prt.2", "");
    writeFile("c:\\work\\k\\Twice.prt", "");
    makeFolder("c:\\work\\k\\b.prt\\");
    writeFile("c:\\outside.prt", "");
    // Names the host cannot tell apart: only the file system makes the second one.
    std::string folder = platform::mapPath("c:\\work\\k").path;
    fs::create_directory(folder + "/twice.PRT");
    // A link to a file of the same folder counts as a file and has the time of its target, hence
    // the 1000000 expected for inside.prt.
    fs::create_symlink(folder + "/a.prt", folder + "/inside.prt");
    // Making a link does not require its target to exist; this one has to be seen as no file at
    // all.
    fs::create_symlink(platform::mapPath("c:\\outside.prt").path + "/../../../elsewhere.prt", folder + "/out.prt");
    // The spellings matter as much as the files: other letter case, a model present only as a
    // version, a closing backslash, a detour over "..", a bare name and a missing folder.
    const char* paths[] = {
        "c:\\work\\k\\a.prt",     "c:\\work\\k\\A.PRT",        "c:\\work\\k\\b.prt",
        "c:\\work\\k\\c.prt",     "c:\\work\\k\\c.prt.2",      "c:\\work\\k\\twice.prt",
        "c:\\work\\k\\TWICE.prt", "c:\\work\\k\\twice.PRT",    "c:\\work\\k\\inside.prt",
        "c:\\work\\k\\out.prt",   "c:\\work\\k\\none.prt",     "c:\\work\\missing\\a.prt",
        "c:\\work\\k\\",          "c:\\work\\k\\..\\k\\a.prt", "a.prt",
    };
    ASSERT_EQ(platform::setModificationTime("c:\\work\\k\\a.prt", 1000000), 0);
    ASSERT_EQ(platform::setModificationTime("c:\\work\\k\\c.prt.2", 2000000), 0);
    std::map<std::string, platform::Kind> looked;
    std::map<std::string, long long> times;
    stdoutOf([&] {
        for (const char* path : paths) {
            looked[path] = platform::kind(path);
            times[path] = getFileModificationTime(path, 0);
        }
    });
    // The first round is the yardstick, so a few of its values are pinned here. Without them two
    // rounds that were wrong in the same way would pass.
    ASSERT_EQ(times["c:\\work\\k\\c.prt"], 2000000);
    ASSERT_EQ(times["c:\\work\\k\\inside.prt"], 1000000);
    ASSERT_EQ(looked["c:\\work\\k\\b.prt"], platform::Kind::Folder);
    ASSERT_EQ(looked["c:\\work\\k\\inside.prt"], platform::Kind::File);
    ASSERT_EQ(looked["c:\\work\\k\\out.prt"], platform::Kind::None);
    // Declared only now, so that nothing held could have influenced the first round; it stays in
    // force until the test ends.
    fileVersionsScope walk;
    stdoutOf([&] {
        for (const char* path : paths) {
            EXPECT_EQ(modelFileKind(path), looked[path]) << path;
            EXPECT_EQ(getFileModificationTime(path, 0), times[path]) << path;
        }
    });
    // What the add-in itself changes is seen once it lets go of what is held.
    writeFile("c:\\work\\k\\none.prt", "");
    forgetHeldFileVersions();
    EXPECT_EQ(modelFileKind("c:\\work\\k\\none.prt"), platform::Kind::File);
}

// ---- Working directory -----------------------------------------------------------------------------

TEST_F(UtilFilesTest, TheSameDirectoryInOtherLetterCaseMakesNoHostCall) {
    makeFolder("c:\\work\\m\\");
    ASSERT_EQ(setWorkingDirectory("c:\\work\\m\\"), PRO_TK_NO_ERROR);
    // Sets the base for the rest: one real change, one host call. The counts below have to stay at
    // 1.
    ASSERT_EQ(standin::callCount("ProDirectoryChange"), 1);
    EXPECT_EQ(setWorkingDirectory("C:\\WORK\\M\\"), PRO_TK_NO_ERROR);
    EXPECT_EQ(standin::callCount("ProDirectoryChange"), 1);
    // An empty path and an absent one are refused in the same way, before any host call, and the
    // directory set earlier remains.
    EXPECT_EQ(setWorkingDirectory(std::string()), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(setWorkingDirectory(std::nullopt), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(standin::callCount("ProDirectoryChange"), 1);
    EXPECT_EQ(getWorkingDirectory(), "c:\\work\\m\\");
}

// ---- Unused models ------------------------------------------------------------------------------------

TEST_F(UtilFilesTest, UnusedModelsAreTheModelFilesThatNameNoModelOfTheList) {
    standin::ModelFile part;
    part.type = "prt";
    writeFile("c:\\work\\bolt.prt", standin::writeModelText(part));
    // Exists only as a numbered file and belongs to no listed model, so it is the one reported,
    // under its full path with the version.
    writeFile("c:\\work\\nut.prt.2", standin::writeModelText(part));
    // The test is a plain containment: "abolt.prt" holds "bolt.prt".
    writeFile("c:\\work\\abolt.prt", standin::writeModelText(part));
    ProMdl bolt = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"bolt", PRO_PART, &bolt), PRO_TK_NO_ERROR);

    std::vector<std::string> unused;
    // Each file path is searched for the names in the list, here just "bolt.prt".
    // "c:\work\abolt.prt" contains it and therefore counts as used, so a similarly named model can
    // be missing from the result.
    std::string out = stdoutOf([&] { unused = getUnusedModels(bolt, {bolt}); });
    EXPECT_EQ(unused, std::vector<std::string>{"c:\\work\\nut.prt.2"});
    // The listing is called inside this function's frame, so its own in and out lines stand two
    // blanks further in.
    EXPECT_EQ(out,
              "  getUnusedModels (bolt.prt) -> in\n"
              "    search for models in the working directory who are unused with the current model\n"
              "    getProeFilesInWorkingDirectory () -> in\n"
              "    getProeFilesInWorkingDirectory () -> out\n"
              "  getUnusedModels (bolt.prt) -> out: <1>\n");

    // With nut.prt.2 gone, abolt.prt is still in the folder, yet the list is empty. The "highest
    // model" line therefore depends on the result being empty and not on bolt.prt being the only
    // model file.
    ASSERT_EQ(platform::removeFile("c:\\work\\nut.prt.2"), 0);
    out = stdoutOf([&] { unused = getUnusedModels(bolt, {bolt}); });
    EXPECT_TRUE(unused.empty());
    EXPECT_TRUE(containsBlock(out,
                              "    <bolt.prt> is the highest model ...\n"
                              "  getUnusedModels (bolt.prt) -> out: <0>\n"));
}

}  // namespace
