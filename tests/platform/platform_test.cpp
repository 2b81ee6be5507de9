// Tests of the platform layer: path mapping, working directory, folders, files,
// environment and running programs, on a temporary drive root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder under /tmp in which drive c holds one file, Work/Proj/A.prt.3.
// The drive table, the environment and the process's working directory belong to the whole process
// and not to the fixture object, so SetUp starts from cleared drives and TearDown undoes what a
// test left behind. The stored names are in mixed case, so that a lower-case host path reaches
// them only through the mapping.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // array and not a pointer to a literal. The returned pointer points into this local array,
        // hence the copy into root_.
        char pattern[] = "/tmp/vk-platform-XXXXXX";
        const char* made = mkdtemp(pattern);
        // A fatal failure here leaves SetUp at once. gtest then skips the test body but still runs
        // TearDown, which finds root_ empty.
        ASSERT_NE(made, nullptr);
        root_ = made;
        // Only drive c is mapped, so other drives are unmapped; setRoot has its own tests.
        platform::clearDrives();
        platform::mapDrive('c', root_ + "/c");
        fs::create_directories(root_ + "/c/Work/Proj");
        // Several tests rely on this content being exactly the four bytes of "part", with no line
        // end.
        write("c/Work/Proj/A.prt.3", "part");
    }

    void TearDown() override {
        platform::clearDrives();
        platform::unsetEnv("VK_PLATFORM_TEST");
        // changeDirectory also moves the process, so a test may end inside its own root. Leaving
        // before the removal keeps the next test from starting in a deleted folder. The failure is
        // not a fatal one, so the removal below still runs.
        if (chdir("/tmp") != 0) {
            ADD_FAILURE() << "could not leave the test root";
        }
        // The overload with an error code does not throw, so a root that cannot be fully removed
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Writes a file below the root (POSIX path relative to it).
    void write(const std::string& relative, const std::string& content) const {
        std::string path = root_ + "/" + relative;
        // Missing parent folders are made first, so a test can name a file in a folder that does
        // not exist yet.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << content;
        // ASSERT returns from this helper alone; the calling test records the failure and goes on.
        ASSERT_TRUE(out.good()) << path;
    }

    // Reads a whole file by its exact POSIX spelling, past the platform layer, so the layer's
    // writes are checked independently. A missing file gives an empty string just as an empty file
    // does; where that matters, tests also look with fs::exists.
    std::string read(const std::string& relative) const {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
};

// A change of a folder, one step of a test that lists or looks at it after each.
struct FolderStep {
    // Names the step in a failure message, since the same checks run after every step.
    const char* what;
    std::function<void()> change;
};

// Another program's change comes a clock tick after the platform's last look, as on
// kernels that stamp changes with the coarse clock only it could otherwise hide.
template <typename Change>
std::function<void()> outside(Change change) {
    // The change is copied into the returned function, so it may outlive the argument. usleep
    // counts microseconds: 10000 is 10 ms, a full tick even of a kernel timer running at 100 Hz.
    return [change] {
        usleep(10000);
        change();
    };
}

// Asks the system, not the platform layer, where the process stands, so both views can be
// compared. The result is empty on failure, which includes a path that does not fit in the buffer.
// getcwd resolves links, so comparing with root_ relies on /tmp not being a link.
std::string currentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// ---- Mapping ----------------------------------------------------------------------------

TEST_F(PlatformTest, MapsHostPaths) {
    // The folder holds two names that differ only in case. An exact spelling picks its own file,
    // so abc gives abc. Abc matches neither exactly and takes ABC, which sorts first because 'A'
    // (0x41) is below 'a' (0x61).
    fs::create_directories(root_ + "/c/Dup");
    write("c/Dup/abc", "lower");
    write("c/Dup/ABC", "upper");
    fs::create_directories(root_ + "/elsewhere");
    // The letter is given in upper case while the table uses both d: and D:, so drive letters must
    // match in any case.
    platform::mapDrive('D', root_ + "/elsewhere");
    // The relative cases start from here. From c:\work\proj two ".." steps reach the drive's root,
    // so the third in ..\..\..\x goes above it and is refused. A path such as \work drops the
    // folder but keeps the current drive.
    ASSERT_EQ(platform::changeDirectory("c:\\work\\proj"), 0);

    struct Case {
        const char* host;
        const char* posix;  // below the root; null when the path must be refused
        const char* error;  // part of the error text when refused
    };
    // Names that exist come back in their stored spelling, the rest as the caller wrote them: in
    // c:\WORK\NewDir\Sub\X.Txt the first becomes Work, while NewDir and everything after it stay
    // unchanged. D:x names a drive other than the current one, so it is taken from that drive's
    // root.
    const Case cases[] = {
        {"c:\\Work\\Proj\\A.prt.3", "/c/Work/Proj/A.prt.3", nullptr},
        {"C:/work/PROJ/a.PRT.3", "/c/Work/Proj/A.prt.3", nullptr},
        {"c:\\work/proj\\a.prt.3", "/c/Work/Proj/A.prt.3", nullptr},
        {"c:\\\\work\\\\proj\\\\", "/c/Work/Proj", nullptr},
        {"c:\\", "/c", nullptr},
        {"c:\\work\\proj\\New.Txt", "/c/Work/Proj/New.Txt", nullptr},
        {"c:\\WORK\\NewDir\\Sub\\X.Txt", "/c/Work/NewDir/Sub/X.Txt", nullptr},
        {"c:\\work\\.\\proj\\..\\proj\\a.prt.3", "/c/Work/Proj/A.prt.3", nullptr},
        {"c:\\dup\\abc", "/c/Dup/abc", nullptr},
        {"c:\\dup\\Abc", "/c/Dup/ABC", nullptr},
        {"a.prt.3", "/c/Work/Proj/A.prt.3", nullptr},
        {"sub\\b.txt", "/c/Work/Proj/sub/b.txt", nullptr},
        {"..\\proj\\a.prt.3", "/c/Work/Proj/A.prt.3", nullptr},
        {"\\work", "/c/Work", nullptr},
        {"c:a.prt.3", "/c/Work/Proj/A.prt.3", nullptr},
        {"d:\\x\\y", "/elsewhere/x/y", nullptr},
        {"D:x", "/elsewhere/x", nullptr},
        {"q:\\a", nullptr, "no such drive: q"},
        {"Q:\\a", nullptr, "no such drive: q"},
        {"c:\\..\\x", nullptr, "above"},
        {"c:\\work\\..\\..\\x", nullptr, "above"},
        {"..\\..\\..\\x", nullptr, "above"},
        {"\\\\server\\share\\a", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        platform::Mapped mapped = platform::mapPath(c.host);
        if (c.posix != nullptr) {
            EXPECT_TRUE(mapped.ok) << mapped.error;
            EXPECT_EQ(mapped.path, root_ + c.posix);
        } else {
            EXPECT_FALSE(mapped.ok) << mapped.path;
            EXPECT_NE(mapped.error.find(c.error), std::string::npos) << mapped.error;
        }
    }
}

// A link may be followed while its target stays within the drive folder, and is refused once it
// leads out of it, whether it is absolute or relative, leads to a file or a folder, or stands last
// or in the middle of the path.
TEST_F(PlatformTest, LinksLeadingOutsideTheDriveAreRefused) {
    fs::create_directories(root_ + "/outside/data");
    write("outside/data/secret.txt", "secret");
    fs::create_directories(root_ + "/c/Work/Inner");
    write("c/Work/Inner/x.txt", "inside");
    fs::create_directory_symlink(root_ + "/outside/data", root_ + "/c/Work/Out");
    // A relative link is resolved from the folder that holds it: from c/Work, the two ".." steps
    // lead to root_, and so to root_/outside.
    fs::create_directory_symlink("../../outside", root_ + "/c/Work/Up");
    fs::create_symlink(root_ + "/outside/data/secret.txt", root_ + "/c/Work/Secret.txt");
    // The target does not exist, yet the link must be refused all the same, because opening it for
    // writing would create the file outside the drive.
    fs::create_symlink(root_ + "/outside/new.txt", root_ + "/c/Work/dangling.txt");
    fs::create_directory_symlink(root_ + "/c/Work/Inner", root_ + "/c/Work/In");
    fs::create_directory_symlink("Inner", root_ + "/c/Work/InRelative");
    // Leads to the drive folder itself, the outermost place that still counts as inside.
    fs::create_directory_symlink(root_ + "/c", root_ + "/c/Work/Root");

    struct Case {
        const char* host;
        bool refused;
    };
    const Case cases[] = {
        {"c:\\work\\out\\secret.txt", true},
        {"c:\\work\\out", true},
        {"c:\\work\\out\\new.txt", true},
        {"c:\\work\\up\\data\\secret.txt", true},
        {"c:\\work\\secret.txt", true},
        {"c:\\work\\dangling.txt", true},
        {"c:\\work\\in\\x.txt", false},
        {"c:\\work\\inrelative\\x.txt", false},
        {"c:\\work\\root\\work\\inner\\x.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        platform::Mapped mapped = platform::mapPath(c.host);
        EXPECT_EQ(mapped.ok, !c.refused) << mapped.path;
        if (c.refused) {
            EXPECT_NE(mapped.error.find("outside the drive"), std::string::npos) << mapped.error;
        }
    }
    // Every operation goes through the mapping, so nothing outside is read, listed,
    // written or entered.
    std::string content;
    EXPECT_FALSE(platform::readFile("c:\\work\\secret.txt", &content));
    // The same file in its stored spelling. readFile opens exact spellings without the search name
    // by name, so that shorter way has to refuse the link as well.
    EXPECT_FALSE(platform::readFile("c:\\Work\\Secret.txt", &content));
    EXPECT_FALSE(platform::readFile("c:\\Work\\Out\\secret.txt", &content));
    EXPECT_EQ(content, "");
    EXPECT_FALSE(platform::listFolder("c:\\work\\out").has_value());
    // Mode "w" creates a missing file, so following the link would leave new.txt outside; the next
    // line checks that it did not.
    EXPECT_EQ(platform::openFile("c:\\work\\dangling.txt", "w"), nullptr);
    EXPECT_FALSE(fs::exists(root_ + "/outside/new.txt"));
    EXPECT_EQ(platform::changeDirectory("c:\\work\\out"), -1);
    EXPECT_EQ(platform::kind("c:\\work\\out"), platform::Kind::None);
    EXPECT_EQ(platform::kind("c:\\work\\in"), platform::Kind::Folder);

    // The listing gives each link the kind every other call gives its path: one that
    // leads outside is neither file nor folder, and still a link.
    for (const auto& listing : {platform::listFolder("c:\\work"), platform::listFolderAsStored("c:\\work")}) {
        ASSERT_TRUE(listing.has_value());
        // Proj from SetUp, the folder Inner, and the seven links made above.
        ASSERT_EQ(listing->size(), 9u);
        for (const platform::Entry& entry : *listing) {
            SCOPED_TRACE(entry.name);
            platform::Kind kind = platform::kind("c:\\work\\" + entry.name);
            EXPECT_EQ(entry.regular, kind == platform::Kind::File);
            EXPECT_EQ(entry.folder, kind == platform::Kind::Folder);
            // Inner and Proj are the two real folders here; everything else in Work was made as a
            // link.
            EXPECT_EQ(entry.link, entry.name != "Inner" && entry.name != "Proj");
        }
    }
}

TEST_F(PlatformTest, LinksAreJudgedByWhereTheyReallyLead) {
    // The drive folder reached through a link of its own.
    fs::create_directory_symlink(root_ + "/c", root_ + "/linkedC");
    // The link made next points to root_/c/Work/Proj, which as text does not begin with
    // root_/linkedC. It counts as inside the drive only when the drive folder, too, is resolved to
    // its real place before the two are compared.
    platform::mapDrive('c', root_ + "/linkedC");
    fs::create_directory_symlink(root_ + "/c/Work/Proj", root_ + "/c/Work/ProjLink");
    platform::Mapped mapped = platform::mapPath("c:\\work\\projlink\\a.prt.3");
    EXPECT_TRUE(mapped.ok) << mapped.error;
    // Resolving serves the check alone: the returned path still goes through linkedC and ProjLink
    // and does not name their targets.
    EXPECT_EQ(mapped.path, root_ + "/linkedC/Work/ProjLink/A.prt.3");
}

TEST_F(PlatformTest, RootFromEnvironmentOnlyWithoutSetRoot) {
    // The variable may be set for the whole test run, so its value is kept and put back at the
    // end.
    std::optional<std::string> saved = platform::getEnv("VOSTRAKEL_ROOT");
    platform::unsetEnv("VOSTRAKEL_ROOT");
    platform::clearDrives();
    // With no mapped drive, no root set and no variable, there is nothing to map c: to.
    EXPECT_FALSE(platform::mapPath("c:\\work").ok);

    ASSERT_EQ(platform::setEnv("VOSTRAKEL_ROOT", root_), 0);
    // Under a root, each drive is the folder named by its letter: c: becomes root_/c.
    platform::Mapped mapped = platform::mapPath("c:\\work\\proj\\a.prt.3");
    EXPECT_TRUE(mapped.ok) << mapped.error;
    EXPECT_EQ(mapped.path, root_ + "/c/Work/Proj/A.prt.3");

    // A root that was set wins over the environment; a mapped drive over both.
    platform::setRoot(root_ + "/c");
    // The root is now root_/c, so drive c is the folder c inside that one. It does not exist, so
    // Work keeps the spelling it was asked for.
    EXPECT_EQ(platform::mapPath("c:\\Work").path, root_ + "/c/c/Work");
    EXPECT_EQ(platform::mapPath("q:\\x").path, root_ + "/c/q/x");
    platform::mapDrive('C', root_ + "/c");
    EXPECT_EQ(platform::mapPath("c:\\Work").path, root_ + "/c/Work");

    if (saved.has_value()) {
        platform::setEnv("VOSTRAKEL_ROOT", *saved);
    } else {
        platform::unsetEnv("VOSTRAKEL_ROOT");
    }
}

TEST_F(PlatformTest, RelativeRootKeepsItsFolderAfterChangeDirectory) {
    ASSERT_EQ(chdir(root_.c_str()), 0);
    platform::clearDrives();
    // changeDirectory moves the process, so "." has to be turned into a full path when it is set.
    // Read again after the move to c/Work, it would put the drive below root_/c/Work, and the last
    // check would fail.
    platform::setRoot(".");
    ASSERT_EQ(platform::changeDirectory("c:\\work"), 0);
    EXPECT_EQ(platform::mapPath("c:\\work\\proj").path, root_ + "/c/Work/Proj");
}

TEST_F(PlatformTest, AbsolutePath) {
    // Gives the relative cases their start. Its spelling matters too: a.prt becomes
    // c:\Work\Proj\a.prt with the names as they were typed here.
    ASSERT_EQ(platform::changeDirectory("c:\\Work\\Proj\\"), 0);
    struct Case {
        const char* host;
        const char* absolute;
    };
    // The result is built from the text: the names need not exist, and their case and that of the
    // drive letter stay as given, so C:/a/b/ becomes C:\a\b. A closing separator is dropped except
    // at the drive's root. A path that cannot be mapped, by its drive or by going above the root,
    // gives an empty string.
    const Case cases[] = {
        {"c:\\Work\\\\Proj\\..\\x", "c:\\Work\\x"},
        {"C:/a/b/", "C:\\a\\b"},
        {"c:\\", "c:\\"},
        {"c:\\a\\..", "c:\\"},
        {"a.prt", "c:\\Work\\Proj\\a.prt"},
        {"..\\x\\.\\y", "c:\\Work\\x\\y"},
        {"\\top", "c:\\top"},
        {"q:\\a", ""},
        {"c:\\..", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(platform::absolutePath(c.host), c.absolute);
    }
}

TEST_F(PlatformTest, HostPathOf) {
    // With a root set, a folder with a one-letter name below it is a drive, which is why root_/q/x
    // becomes q:\x although no folder q exists.
    platform::setRoot(root_);
    fs::create_directories(root_ + "/c/Work/Inner");
    // Drive e lies inside drive c, so root_/c/Work/Inner/z could be either c:\Work\Inner\z or
    // e:\z. The drive with the longer folder wins, giving e:\z.
    platform::mapDrive('e', root_ + "/c/Work/Inner");
    struct Case {
        std::string posix;
        const char* host;
    };
    // A drive's folder has to match whole names: root_/cc/x begins with the text root_/c but lies
    // beside that folder, so it belongs to no drive. Doubled separators and "." steps are dropped
    // before the comparison.
    const Case cases[] = {
        {root_ + "/c/Work/Proj/A.prt.3", "c:\\Work\\Proj\\A.prt.3"},
        {root_ + "//c/./Work/", "c:\\Work"},
        {root_ + "/c", "c:\\"},
        {root_ + "/q/x", "q:\\x"},
        {root_ + "/c/Work/Inner/z", "e:\\z"},
        {root_ + "/cc/x", ""},
        {"/nowhere/x", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posix);
        EXPECT_EQ(platform::hostPathOf(c.posix), c.host);
    }
}

// ---- Working directory ----------------------------------------------------------------------

TEST_F(PlatformTest, ChangeDirectoryStoresAbsoluteFormAndFollowsWithProcess) {
    EXPECT_EQ(platform::workingDirectory(), "c:\\");

    ASSERT_EQ(platform::changeDirectory("c:/work//proj"), 0);
    // The stored form has backslashes, no doubled separators and one at the end, but keeps the
    // caller's case. The process itself enters the folder by its name on disk, Work/Proj.
    EXPECT_EQ(platform::workingDirectory(), "c:\\work\\proj\\");
    EXPECT_EQ(currentDirectory(), root_ + "/c/Work/Proj");

    ASSERT_EQ(platform::changeDirectory(".."), 0);
    EXPECT_EQ(platform::workingDirectory(), "c:\\work\\");
    EXPECT_EQ(currentDirectory(), root_ + "/c/Work");

    ASSERT_EQ(platform::changeDirectory("c:\\"), 0);
    EXPECT_EQ(platform::workingDirectory(), "c:\\");
    EXPECT_EQ(currentDirectory(), root_ + "/c");
}

TEST_F(PlatformTest, ChangeDirectoryRefusalChangesNothing) {
    ASSERT_EQ(platform::changeDirectory("c:\\Work\\Proj\\"), 0);
    // A missing folder, a file, a drive that is not mapped and a path above the root are among the
    // refusals. After each one both the stored text and the process's directory are checked, so
    // that neither can move without the other.
    const char* refused[] = {"c:\\work\\missing", "c:\\work\\proj\\a.prt.3", "q:\\", "c:\\..\\..", ""};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::changeDirectory(path), -1);
        EXPECT_EQ(platform::workingDirectory(), "c:\\Work\\Proj\\");
        EXPECT_EQ(currentDirectory(), root_ + "/c/Work/Proj");
    }
}

// ---- Folders and patterns -------------------------------------------------------------------

TEST_F(PlatformTest, ListFolderSortsWithoutCaseAndFlagsKinds) {
    write("c/L/beta", "");
    write("c/L/Alpha", "");
    write("c/L/alpha2", "");
    // The underscore (0x5F) lies between 'Z' (0x5A) and 'a' (0x61). It comes first only when names
    // are compared in lower case; comparing in upper case would put _x last.
    write("c/L/_x", "");
    write("c/L/abc", "");
    // Equal to abc without case, so the order of these two is settled by their bytes, and ABC
    // comes first.
    write("c/L/ABC", "");
    fs::create_directories(root_ + "/c/L/Sub");
    fs::create_directory_symlink(root_ + "/c/L/Sub", root_ + "/c/L/toSub");
    fs::create_symlink(root_ + "/c/L/missing", root_ + "/c/L/dangling");
    fs::create_symlink("beta", root_ + "/c/L/toBeta");
    // A pipe is neither folder nor regular file, and it must not be reported as something that can
    // be read.
    ASSERT_EQ(mkfifo((root_ + "/c/L/pipe").c_str(), 0600), 0);

    std::optional<std::vector<platform::Entry>> listed = platform::listFolder("C:\\l");
    ASSERT_TRUE(listed.has_value());
    struct Expected {
        const char* name;
        bool folder;
        bool regular;
    };
    // Links carry the kind of their target: toSub is a folder, toBeta a regular file, and
    // dangling, whose target is missing, is neither. Among the names, abc comes before Alpha
    // because 'b' is below 'l', and Alpha before alpha2 because it is a prefix of it.
    const Expected expected[] = {
        {"_x", false, true},     {"ABC", false, true},    {"abc", false, true},       {"Alpha", false, true},
        {"alpha2", false, true}, {"beta", false, true},   {"dangling", false, false}, {"pipe", false, false},
        {"Sub", true, false},    {"toBeta", false, true}, {"toSub", true, false},
    };
    ASSERT_EQ(listed->size(), std::size(expected));
    for (size_t i = 0; i < listed->size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ((*listed)[i].name, expected[i].name);
        EXPECT_EQ((*listed)[i].folder, expected[i].folder);
        EXPECT_EQ((*listed)[i].regular, expected[i].regular);
    }

    // An empty folder gives a list without entries, which callers can tell from the missing list
    // returned for a path that is no folder.
    std::optional<std::vector<platform::Entry>> empty = platform::listFolder("c:\\l\\sub");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(platform::listFolder("c:\\missing").has_value());
    EXPECT_FALSE(platform::listFolder("c:\\work\\proj\\a.prt.3").has_value());
    EXPECT_FALSE(platform::listFolder("q:\\").has_value());
}

// A folder listed again gives what it holds now, after changes of its own and by another
// program, and after the target of a link in it changed kind (the folder's own time stays).
TEST_F(PlatformTest, ListingsFollowEveryChangeOfTheFolder) {
    const std::string folder = root_ + "/c/L";
    write("c/L/a.prt", "");
    fs::create_directories(root_ + "/c/T");
    write("c/T/target", "");
    // Long settled, so that a listing of it may be kept.
    ASSERT_EQ(platform::setModificationTime("c:\\l", 1000000000LL), 0);
    // The steps build on each other, so their order matters. "the same again" allows a kept
    // listing to be used. Adding B.asm and then setting the folder's time back leaves the stamp
    // unchanged, so the platform must remember its own change. In the last step only c/T changes:
    // the time of c/L stays as it was, yet the link in it must now be listed as a folder.
    const FolderStep steps[] = {
        {"nothing yet", [] {}},
        {"the same again", [] {}},
        {"add, on a file system whose stamp did not move",
         [] {
             std::fclose(platform::openFile("c:\\l\\B.asm", "w"));
             ASSERT_EQ(platform::setModificationTime("c:\\l", 1000000000LL), 0);
         }},
        {"another program adds", outside([folder] { std::ofstream(folder + "/c.drw") << "x"; })},
        {"another program removes", outside([folder] { fs::remove(folder + "/a.prt"); })},
        {"make folder", [] { ASSERT_EQ(platform::makeFolder("c:\\l\\d"), 0); }},
        {"a link, and the folder long settled again",
         [this] {
             fs::create_symlink(root_ + "/c/T/target", root_ + "/c/L/link");
             ASSERT_EQ(platform::setModificationTime("c:\\l", 1000000000LL), 0);
         }},
        {"its target becomes a folder", outside([this] {
             fs::remove(root_ + "/c/T/target");
             fs::create_directories(root_ + "/c/T/target");
         })},
    };
    for (const FolderStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::vector<std::string> expected;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // Folders get a closing slash, so a change of kind shows up as a different name: link
            // becomes link/. is_directory follows links, as the platform's folder flag does.
            expected.push_back(entry.path().filename().string() + (fs::is_directory(entry.path()) ? "/" : ""));
        }
        std::sort(expected.begin(), expected.end());
        for (bool sorted : {true, false}) {
            std::optional<std::vector<platform::Entry>> listed =
                sorted ? platform::listFolder("c:\\l") : platform::listFolderAsStored("c:\\l");
            ASSERT_TRUE(listed.has_value());
            std::vector<std::string> names;
            for (const platform::Entry& entry : *listed) {
                names.push_back(entry.name + (entry.folder ? "/" : ""));
            }
            // Here only the set of names counts, as listFolderAsStored promises no order; the
            // sorted order has its own test.
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, expected) << (sorted ? "sorted" : "as stored");
        }
    }
}

TEST(PlatformPattern, MatchesWholeNameWithoutCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The pattern must cover the whole name, and the dot is an ordinary character: *.prt takes
    // neither a.prt.3 nor xprt. A question mark stands for exactly one character. In a*b*c against
    // aXXbYYbZc the stars take XX and YYbZ, leaving the final c; without that c there is nothing
    // for the pattern's last letter to match.
    const Case cases[] = {
        {"*.prt", "a.prt", true},
        {"*.prt", "A.PRT", true},
        {"*.PRT", "a.prt", true},
        {"*.prt", "a.prt.3", false},
        {"*.prt*", "a.prt.3", true},
        {"*.prt", "xprt", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abbc", false},
        {"*", "", true},
        {"*", "anything.at.all", true},
        {"", "", true},
        {"", "a", false},
        {"a*b*c", "aXXbYYbZc", true},
        {"a*b*c", "aXXbYYbZ", false},
        {"*a*", "bab", true},
        {"**x", "x", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"*.idx", "screw.IDX", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(platform::matchPattern(c.pattern, c.name), c.match);
    }
}

// ---- Files ------------------------------------------------------------------------------------

TEST_F(PlatformTest, KindAndOpenUnderAnySpelling) {
    fs::create_directories(root_ + "/c/Work/Empty");
    EXPECT_EQ(platform::kind("C:\\WORK\\PROJ\\a.PRT.3"), platform::Kind::File);
    EXPECT_EQ(platform::kind("c:\\work\\proj"), platform::Kind::Folder);
    EXPECT_EQ(platform::kind("c:\\work\\proj\\b.prt"), platform::Kind::None);
    EXPECT_EQ(platform::kind("q:\\work"), platform::Kind::None);
    EXPECT_TRUE(platform::exists("c:\\work\\empty"));
    EXPECT_FALSE(platform::exists("c:\\work\\full"));

    FILE* in = platform::openFile("c:\\WORK\\proj\\a.prt.3", "rb");
    ASSERT_NE(in, nullptr);
    // Zeroed, so that the four bytes read are followed by a terminator for the string comparison
    // below.
    char buffer[16] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 4U);
    std::fclose(in);
    EXPECT_STREQ(buffer, "part");

    // A new file takes its name from the caller, while the folders above it are found under their
    // stored spelling; the read below looks for exactly Work/Proj/New.Txt.
    FILE* out = platform::openFile("c:\\work\\proj\\New.Txt", "w");
    ASSERT_NE(out, nullptr);
    std::fputs("new", out);
    std::fclose(out);
    EXPECT_EQ(read("c/Work/Proj/New.Txt"), "new");

    // Cleared first, so that ENOENT must come from this call and not from an earlier one.
    errno = 0;
    EXPECT_EQ(platform::openFile("q:\\a.txt", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    // Opening for writing creates the file but not the folder it should stand in.
    EXPECT_EQ(platform::openFile("c:\\missing\\a.txt", "w"), nullptr);
}

TEST_F(PlatformTest, ReadFileReadsOnlyRegularFiles) {
    fs::create_directories(root_ + "/c/Work/Folder");
    ASSERT_EQ(mkfifo((root_ + "/c/Work/pipe").c_str(), 0644), 0);
    fs::create_symlink(root_ + "/c/Work/Proj/A.prt.3", root_ + "/c/Work/link");
    // Larger than any one read, and empty: both whole, by the exact path and by another spelling.
    std::string large;
    // Grows past 3 * 16384 + 5 = 49157 bytes. Numbered lines make a block that is lost, repeated
    // or out of place visible, which one repeated character would not.
    for (int i = 0; large.size() < 3 * 16384 + 5; ++i) {
        large += std::to_string(i) + "\n";
    }
    write("c/Work/Large.txt", large);
    write("c/Work/Empty.txt", "");
    // Names that merely begin with dots are ordinary files and must not be taken for the "." and
    // ".." steps of a path.
    write("c/Work/.hidden", "dot");
    write("c/Work/..x", "dots");
    struct Case {
        const char* path;
        bool read;
        int error;
        std::string content;
    };
    // The exact spellings are opened in one look; the others, and the link, are mapped
    // name by name first.
    const Case cases[] = {
        {"c:\\work\\proj\\a.prt.3", true, 0, "part"},
        {"c:\\Work\\Proj\\A.prt.3", true, 0, "part"},
        {"c:/Work/Proj/A.prt.3", true, 0, "part"},
        {"c:\\Work\\.\\Proj\\A.prt.3", true, 0, "part"},
        {"c:\\Work\\Folder\\..\\Proj\\A.prt.3", true, 0, "part"},
        {"c:\\Work\\\\Proj\\A.prt.3", true, 0, "part"},
        {"Work\\Proj\\A.prt.3", true, 0, "part"},
        // A closing separator is dropped as the mapping drops it.
        {"c:\\Work\\Proj\\A.prt.3\\", true, 0, "part"},
        {"q:\\Work\\Proj\\A.prt.3", false, ENOENT, ""},
        {"c:\\work\\link", true, 0, "part"},
        {"c:\\Work\\link", true, 0, "part"},
        {"c:\\Work\\Large.txt", true, 0, large},
        {"c:\\work\\large.TXT", true, 0, large},
        {"c:\\Work\\Empty.txt", true, 0, ""},
        {"c:\\Work\\.hidden", true, 0, "dot"},
        {"c:\\Work\\..x", true, 0, "dots"},
        {"c:\\work\\folder", false, EISDIR, ""},
        {"c:\\work\\FOLDER", false, EISDIR, ""},
        {"c:\\Work\\Folder", false, EISDIR, ""},
        // A pipe nobody writes to would block an open made for reading.
        {"c:\\work\\pipe", false, EINVAL, ""},
        {"c:\\Work\\pipe", false, EINVAL, ""},
        {"c:\\work\\missing", false, ENOENT, ""},
        {"c:\\Work\\missing", false, ENOENT, ""},
    };
    for (const Case& c : cases) {
        // Old content must go even when the read fails: the failing cases expect an empty string
        // here, not "old".
        std::string content = "old";
        // Starts as the opposite of the expected answer, so a call that does not set it fails the
        // check.
        bool opened = !c.read;
        errno = 0;
        EXPECT_EQ(platform::readFile(c.path, &content, &opened), c.read) << c.path;
        EXPECT_EQ(opened, c.read) << c.path;
        EXPECT_EQ(content, c.content) << c.path;
        if (!c.read) {
            // errno is compared after a failure only; a successful call may leave it at any value.
            EXPECT_EQ(errno, c.error) << c.path;
        }
    }
}

TEST_F(PlatformTest, RemoveFileRefusesFolders) {
    fs::create_directories(root_ + "/c/Work/Empty");
    fs::create_directory_symlink(root_ + "/c/Work/Proj", root_ + "/c/Work/link");

    // The C library's remove() would delete an empty folder, so removeFile has to refuse folders
    // by itself.
    EXPECT_EQ(platform::removeFile("c:\\work\\empty"), -1);
    EXPECT_TRUE(fs::is_directory(root_ + "/c/Work/Empty"));
    EXPECT_EQ(platform::removeFile("c:\\work\\proj"), -1);
    EXPECT_TRUE(fs::exists(root_ + "/c/Work/Proj/A.prt.3"));

    // A link to a folder is removed as a link, while the folder it leads to keeps its file.
    EXPECT_EQ(platform::removeFile("c:\\work\\link"), 0);
    // symlink_status looks at the link itself and does not follow it to Proj, which still exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ + "/c/Work/link")));
    EXPECT_TRUE(fs::exists(root_ + "/c/Work/Proj/A.prt.3"));

    EXPECT_EQ(platform::removeFile("c:\\work\\proj\\A.PRT.3"), 0);
    EXPECT_FALSE(fs::exists(root_ + "/c/Work/Proj/A.prt.3"));
    EXPECT_EQ(platform::removeFile("c:\\work\\proj\\a.prt.3"), -1);
    EXPECT_EQ(platform::removeFile("q:\\a"), -1);
}

TEST_F(PlatformTest, RenameAndMakeFolder) {
    EXPECT_EQ(platform::makeFolder("c:\\work\\Made"), 0);
    EXPECT_TRUE(fs::is_directory(root_ + "/c/Work/Made"));
    // The folder Made already exists under another case, so making it again fails as it would for
    // the same spelling.
    EXPECT_EQ(platform::makeFolder("c:\\work\\made"), -1);
    // Parent folders are not made along the way: a is missing, so a\b cannot be made.
    EXPECT_EQ(platform::makeFolder("c:\\work\\a\\b"), -1);
    EXPECT_EQ(platform::makeFolder("q:\\x"), -1);

    EXPECT_EQ(platform::renameFile("c:\\work\\proj\\a.prt.3", "c:\\WORK\\made\\B.prt.1"), 0);
    EXPECT_EQ(read("c/Work/Made/B.prt.1"), "part");
    EXPECT_FALSE(fs::exists(root_ + "/c/Work/Proj/A.prt.3"));

    // A change of case only must reach the file system.
    EXPECT_EQ(platform::renameFile("c:\\work\\made\\b.prt.1", "c:\\work\\made\\b.PRT.1"), 0);
    // A listing shows the name as stored. Asking for the file by path would prove nothing, since
    // either spelling finds it.
    std::optional<std::vector<platform::Entry>> listed = platform::listFolder("c:\\work\\made");
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ((*listed)[0].name, "b.PRT.1");

    EXPECT_EQ(platform::renameFile("c:\\work\\made\\missing", "c:\\work\\made\\other"), -1);
    EXPECT_EQ(platform::renameFile("c:\\work\\made\\b.prt.1", "q:\\x"), -1);
    EXPECT_TRUE(fs::exists(root_ + "/c/Work/Made/b.PRT.1"));
}

// Names are found under any spelling from what the platform knows of a folder; that
// must follow its own changes and those another program makes, step by step.
TEST_F(PlatformTest, NamesUnderAnySpellingFollowEveryChangeOfTheFolder) {
    const std::string folder = root_ + "/c/Work/Proj";
    const std::vector<std::string> names = {"a.prt.3", "b.prt", "c.asm", "d", "e.txt", "f.drw"};
    // Each step works on what the previous ones left. The files are created as B.prt and c.ASM,
    // then B.prt is renamed to E.txt under another spelling. When another program adds c.asm, two
    // names match c.asm without case. The last step moves F.DRW to a different folder, so a change
    // of the source folder must be noticed too.
    const FolderStep steps[] = {
        {"nothing yet", [] {}},
        {"open for writing", [] { std::fclose(platform::openFile("c:\\work\\proj\\B.prt", "w")); }},
        {"replacing write", [] { ASSERT_TRUE(platform::writeFileReplacing("c:\\work\\proj\\c.ASM", "x", nullptr)); }},
        {"rename in the folder",
         [] { ASSERT_EQ(platform::renameFile("c:\\work\\proj\\b.prt", "c:\\work\\proj\\E.txt"), 0); }},
        {"remove", [] { ASSERT_EQ(platform::removeFile("c:\\work\\proj\\a.PRT.3"), 0); }},
        {"make folder", [] { ASSERT_EQ(platform::makeFolder("c:\\work\\proj\\D"), 0); }},
        {"another program adds", outside([folder] { std::ofstream(folder + "/F.DRW") << "x"; })},
        {"another program adds a second spelling", outside([folder] { std::ofstream(folder + "/c.asm") << "y"; })},
        {"another program removes", outside([folder] { fs::remove(folder + "/E.txt"); })},
        {"rename out of the folder",
         [] { ASSERT_EQ(platform::renameFile("c:\\work\\proj\\f.drw", "c:\\work\\f.drw"), 0); }},
    };
    for (const FolderStep& step : steps) {
        step.change();
        for (const std::string& name : names) {
            // What a search of the folder finds, the first spelling in listing order.
            std::vector<std::string> spellings;
            // Read straight from the file system, so the expected answer does not depend on what
            // the platform remembers.
            for (const auto& entry : fs::directory_iterator(folder)) {
                std::string stored = entry.path().filename().string();
                if (platform::equalsNoCase(stored, name)) {
                    spellings.push_back(stored);
                }
            }
            // The same order as in a sorted listing: without case first, then by bytes. With c.ASM
            // and c.asm both present, c.ASM comes first, and the upper-case C.ASM asked for below
            // matches neither exactly, so it must lead to c.ASM.
            std::sort(spellings.begin(), spellings.end(), [](const std::string& a, const std::string& b) {
                int order = platform::compareNoCase(a, b);
                return order != 0 ? order < 0 : a < b;
            });
            platform::Kind expected = platform::Kind::None;
            if (!spellings.empty()) {
                expected =
                    fs::is_directory(folder + "/" + spellings.front()) ? platform::Kind::Folder : platform::Kind::File;
            }
            // Upper case asks for names such as B.prt under a spelling that is not the stored one,
            // so an exact look at the disk cannot answer for them.
            std::string upper = name;
            std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return std::toupper(c); });
            EXPECT_EQ(platform::kind("c:\\work\\proj\\" + upper), expected) << step.what << ": " << name;
            if (!spellings.empty()) {
                EXPECT_EQ(platform::mapPath("c:\\work\\proj\\" + upper).path, folder + "/" + spellings.front())
                    << step.what << ": " << name;
            }
        }
    }
}

TEST_F(PlatformTest, ReadOnlyFilesAreNeitherRemovedNorReplaced) {
    write("c/Work/Proj/ro.txt", "read-only");
    write("c/Work/Proj/new.txt", "new");
    fs::permissions(root_ + "/c/Work/Proj/ro.txt",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    errno = 0;
    // On POSIX, removing or replacing a file needs write permission on its folder, not on the
    // file. The system would therefore allow this, and the refusal has to come from the platform
    // layer.
    EXPECT_EQ(platform::removeFile("c:\\work\\proj\\ro.txt"), -1);
    EXPECT_EQ(errno, EACCES);
    errno = 0;
    // RO.txt must be found as the existing ro.txt. Taken as a new name, it would be created beside
    // the read-only file and the rename would succeed.
    EXPECT_EQ(platform::renameFile("c:\\work\\proj\\new.txt", "c:\\work\\proj\\RO.txt"), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(read("c/Work/Proj/ro.txt"), "read-only");
    EXPECT_EQ(read("c/Work/Proj/new.txt"), "new");

    // The read-only file itself may move, and may change the case of its name.
    EXPECT_EQ(platform::renameFile("c:\\work\\proj\\ro.txt", "c:\\work\\proj\\Ro.txt"), 0);
    EXPECT_EQ(platform::renameFile("c:\\work\\proj\\ro.txt", "c:\\work\\proj\\moved.txt"), 0);
    EXPECT_EQ(read("c/Work/Proj/moved.txt"), "read-only");

    // Once the target is writable again, the same kind of rename replaces it, which shows that the
    // permission alone stood in the way.
    fs::permissions(root_ + "/c/Work/Proj/moved.txt", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(platform::renameFile("c:\\work\\proj\\new.txt", "c:\\work\\proj\\moved.txt"), 0);
    EXPECT_EQ(read("c/Work/Proj/moved.txt"), "new");
    EXPECT_EQ(platform::removeFile("c:\\work\\proj\\moved.txt"), 0);
}

TEST_F(PlatformTest, FolderModificationTimeMovesWithItsEntries) {
    fs::create_directories(root_ + "/c/Work/Idx");
    // A time far in the past makes any later change of the folder clearly newer, with no need to
    // wait for the clock.
    ASSERT_EQ(platform::setModificationTime("c:\\work\\idx", 1000000000LL), 0);
    long long before = platform::folderModificationTime("C:\\WORK\\IDX\\");
    // The time is set in seconds but a folder's time is returned in nanoseconds: 1000000000 s
    // becomes 10^18, which still fits in a signed 64-bit number (about 9.2 * 10^18).
    EXPECT_EQ(before, 1000000000LL * 1000000000LL);
    write("c/Work/Idx/a.prt.1", "");
    EXPECT_GT(platform::folderModificationTime("c:\\work\\idx"), before);
    // A file's content is no entry of the folder.
    ASSERT_EQ(platform::setModificationTime("c:\\work\\idx", 1000000000LL), 0);
    write("c/Work/Idx/a.prt.1", "more");
    EXPECT_EQ(platform::folderModificationTime("c:\\work\\idx"), before);

    // Zero stands for no answer: a file, a missing path and a drive that is not mapped give it
    // alike.
    EXPECT_EQ(platform::folderModificationTime("c:\\work\\idx\\a.prt.1"), 0);
    EXPECT_EQ(platform::folderModificationTime("c:\\work\\missing"), 0);
    EXPECT_EQ(platform::folderModificationTime("q:\\"), 0);
}

// ---- Replace-safe writes ----------------------------------------------------------------------

// The folder's entries other than the ones named: what a failed write may have left.
std::vector<std::string> strayEntries(const std::string& folder, const std::vector<std::string>& expected) {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // Compared byte for byte, so a target that came back under another spelling counts as a
        // stray entry as well.
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
            stray.push_back(name);
        }
    }
    return stray;
}

TEST_F(PlatformTest, ReplacingWritesAWholeNewContent) {
    write("c/Work/Proj/target.txt", "old");
    // The new content arrives as a different file renamed over the old one, so the permissions
    // survive only if they are carried over to it.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(root_ + "/c/Work/Proj/target.txt", mode);
    // A successful write must clear the error text, so it starts with something in it.
    std::string error = "stale";
    ASSERT_TRUE(platform::writeFileReplacing("c:\\work\\proj\\TARGET.TXT", "new content", &error)) << error;
    EXPECT_EQ(error, "");
    // Written as TARGET.TXT but read back as target.txt: replacing a file keeps the name it has on
    // disk.
    EXPECT_EQ(read("c/Work/Proj/target.txt"), "new content");
    EXPECT_EQ(fs::status(root_ + "/c/Work/Proj/target.txt").permissions() & fs::perms::all, mode);

    // The explicit length keeps the zero byte and the b after it, so content must be written by
    // its size and not up to the first zero.
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(platform::writeFileReplacing("c:\\work\\proj\\Fresh.txt", withNul, nullptr));
    EXPECT_EQ(read("c/Work/Proj/Fresh.txt"), withNul);
    EXPECT_TRUE(strayEntries(root_ + "/c/Work/Proj", {"A.prt.3", "target.txt", "Fresh.txt"}).empty());

    platform::ReplacingWriter writer("c:\\work\\proj\\streamed.txt");
    ASSERT_TRUE(writer.ok()) << writer.error();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(writer.print("line %d: %s\n", i, "text"));
    }
    EXPECT_TRUE(writer.write("end\n"));
    // Nothing reaches the target before the commit.
    EXPECT_FALSE(fs::exists(root_ + "/c/Work/Proj/streamed.txt"));
    ASSERT_TRUE(writer.commit()) << writer.error();
    EXPECT_EQ(read("c/Work/Proj/streamed.txt"), "line 0: text\nline 1: text\nline 2: text\nend\n");
}

TEST_F(PlatformTest, ReplacingRefusesWhatItMayNotReplace) {
    write("c/Work/Proj/ro.txt", "read-only");
    fs::permissions(root_ + "/c/Work/Proj/ro.txt", fs::perms::owner_read);
    struct Case {
        const char* host;
        const char* error;
    };
    // The temporary file is made in the target's own folder, so a missing folder shows up as a
    // failure to create that file. The other refusals name the reason found on the target or its
    // drive.
    const Case cases[] = {
        {"c:\\work\\proj\\ro.txt", "read-only"},
        {"c:\\work\\proj", "folder"},
        {"c:\\work\\missing\\a.txt", "temporary"},
        {"q:\\a.txt", "no such drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        std::string error;
        EXPECT_FALSE(platform::writeFileReplacing(c.host, "x", &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(read("c/Work/Proj/ro.txt"), "read-only");
    EXPECT_TRUE(strayEntries(root_ + "/c/Work/Proj", {"A.prt.3", "ro.txt"}).empty());

    // A writer given up before its commit leaves the target as it was.
    {
        // Ends with its scope and without a commit, so the destructor has to drop the half-written
        // content.
        platform::ReplacingWriter writer("c:\\work\\proj\\a.prt.3");
        EXPECT_TRUE(writer.write("half"));
    }
    platform::ReplacingWriter dropped("c:\\work\\proj\\a.prt.3");
    EXPECT_TRUE(dropped.write("half"));
    dropped.discard();
    // After discard the writer stays closed: further writes and a commit both fail and nothing
    // reaches the target.
    EXPECT_FALSE(dropped.write("more"));
    EXPECT_FALSE(dropped.commit());
    EXPECT_EQ(read("c/Work/Proj/A.prt.3"), "part");
    // The writer named dropped is still alive here, so its temporary file must have been removed
    // by discard and not by the destructor.
    EXPECT_TRUE(strayEntries(root_ + "/c/Work/Proj", {"A.prt.3", "ro.txt"}).empty());
}

TEST_F(PlatformTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    write("c/Work/Proj/target.txt", "precious");
    const std::string big(256 * 1024, 'x');
    // Each way of writing, where files may not grow beyond 1000 bytes.
    struct Case {
        const char* name;
        bool streamed;
    };
    const Case cases[] = {{"whole content", false}, {"streamed lines", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        bool written = false;
        {
            // The object lives only in the inner block, so the checks and their messages come
            // after it is gone.
            FileSizeLimit lower(1000);
            ASSERT_TRUE(lower.ok());
            if (c.streamed) {
                platform::ReplacingWriter writer("c:\\work\\proj\\target.txt");
                // Each line has at least 15 bytes, so the limit is passed within the first 67
                // lines. Buffering may delay the error, which is why the loop watches ok() and the
                // commit gives the final answer.
                for (int i = 0; i < 10000 && writer.ok(); ++i) {
                    writer.print("line %d of many\n", i);
                }
                written = writer.commit();
                error = writer.error();
            } else {
                written = platform::writeFileReplacing("c:\\work\\proj\\target.txt", big, &error);
            }
        }
        EXPECT_FALSE(written);
        // The system's text for EFBIG, so the cause of the first failure must survive the cleanup.
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
        EXPECT_EQ(read("c/Work/Proj/target.txt"), "precious");
        EXPECT_TRUE(strayEntries(root_ + "/c/Work/Proj", {"A.prt.3", "target.txt"}).empty());
    }
}

// Each step of a write failing in turn, as the system would have answered: the target
// keeps its content (the rename already made when the folder flush fails) and no
// temporary file is left, streamed or whole.
TEST_F(PlatformTest, EveryFailingStepOfAWriteRemovesItsTemporaryFile) {
    struct Case {
        const char* name;
        platform::WriteStep step;
        const char* error;
        bool replaced;
    };
    // Listed in the order in which a write goes through them. Every step up to the rename leaves
    // the old target in place; the folder flush comes after the rename, so it fails with the new
    // content already there.
    const Case cases[] = {
        {"permissions", platform::WriteStep::Permissions, "cannot set the permissions of the temporary file", false},
        {"open", platform::WriteStep::Open, "cannot open the temporary file", false},
        {"write", platform::WriteStep::Write, "write failed", false},
        {"flush", platform::WriteStep::Flush, "write failed", false},
        {"flush to the disk", platform::WriteStep::Sync, "flush to the disk failed", false},
        {"close", platform::WriteStep::Close, "close failed", false},
        {"rename", platform::WriteStep::Rename, "rename failed", false},
        {"folder flush", platform::WriteStep::FolderSync, "folder flush failed", true},
    };
    for (const Case& c : cases) {
        for (bool streamed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (streamed ? ", streamed" : ", whole"));
            // Written anew each round, because a failed folder flush leaves the new content in the
            // target.
            write("c/Work/Proj/target.txt", "precious");
            // Arms one failure, which the write below has to meet. EIO is a plain disk error, and
            // its text must end the message.
            platform::failNextWriteStep(c.step, EIO);
            std::string error;
            bool written = false;
            if (streamed) {
                platform::ReplacingWriter writer("c:\\work\\proj\\target.txt");
                writer.print("%s", "new ");
                writer.write("content");
                written = writer.commit();
                error = writer.error();
                EXPECT_EQ(writer.errorNumber(), written ? 0 : EIO);
            } else {
                written = platform::writeFileReplacing("c:\\work\\proj\\target.txt", "new content", &error);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(error, std::string(c.error) + ": " + std::strerror(EIO));
            // In the folder flush case the call reports a failure although the target is already
            // replaced, so callers cannot take false to mean that nothing changed.
            EXPECT_EQ(read("c/Work/Proj/target.txt"), c.replaced ? "new content" : "precious");
            EXPECT_TRUE(strayEntries(root_ + "/c/Work/Proj", {"A.prt.3", "target.txt"}).empty());
        }
    }
}

// A cache is rebuilt when it is lost: its write is not flushed to the disk, so a
// failure the disk would give there cannot reach it. A file that cannot be rebuilt
// meets that step.
TEST_F(PlatformTest, OnlyDurableWritesAreFlushedToTheDisk) {
    for (platform::WriteStep step : {platform::WriteStep::Sync, platform::WriteStep::FolderSync}) {
        // The armed failure waits for the next write that reaches this step. Both rebuildable
        // writes succeed while it is armed, which shows that they skip it; the durable write that
        // follows runs into it.
        platform::failNextWriteStep(step, EIO);
        std::string error;
        EXPECT_TRUE(platform::writeFileReplacing("c:\\work\\proj\\cache.alc", "cache", &error,
                                                 platform::WriteKind::Rebuildable))
            << error;
        platform::ReplacingWriter cache("c:\\work\\proj\\other.alc", platform::WriteKind::Rebuildable);
        EXPECT_TRUE(cache.write("cache") && cache.commit()) << cache.error();
        // The step is still to fail: the next durable write meets it.
        EXPECT_FALSE(platform::writeFileReplacing("c:\\work\\proj\\params.txt", "a;b;c\n", &error));
        // Both possible messages contain this word: "flush to the disk failed" and "folder flush
        // failed".
        EXPECT_NE(error.find("flush"), std::string::npos) << error;
    }
    EXPECT_EQ(read("c/Work/Proj/cache.alc"), "cache");
    EXPECT_EQ(read("c/Work/Proj/other.alc"), "cache");
    // The first round fails before the rename and writes no params.txt. The second fails only at
    // the folder flush, after the rename, so the file is there.
    EXPECT_EQ(read("c/Work/Proj/params.txt"), "a;b;c\n");
}

TEST_F(PlatformTest, SameEntryUnderTwoSpellings) {
    write("c/Work/Proj/Other.prt", "");
    // Drive w shows the same folder as c:\Work, so one file has two host paths and two drives.
    // Comparing path texts could not tell that they are the same.
    platform::mapDrive('w', root_ + "/c/Work");
    ASSERT_EQ(platform::changeDirectory("c:\\work"), 0);
    EXPECT_TRUE(platform::sameEntry("c:\\Work\\Proj\\A.prt.3", "C:/work/proj/a.PRT.3"));
    EXPECT_TRUE(platform::sameEntry("proj\\a.prt.3", "w:\\Proj\\A.prt.3"));
    EXPECT_TRUE(platform::sameEntry("c:\\work\\proj", "c:\\work\\proj\\..\\proj\\"));
    EXPECT_FALSE(platform::sameEntry("c:\\work\\proj\\a.prt.3", "c:\\work\\proj\\other.prt"));
    // A path that leads to nothing is not the same entry as anything, not even as itself.
    EXPECT_FALSE(platform::sameEntry("c:\\work\\proj\\missing", "c:\\work\\proj\\missing"));
    EXPECT_FALSE(platform::sameEntry("q:\\a", "c:\\work\\proj\\a.prt.3"));
}

TEST_F(PlatformTest, ModificationTime) {
    EXPECT_EQ(platform::setModificationTime("c:\\work\\proj\\A.PRT.3", 1000000000LL), 0);
    EXPECT_EQ(platform::modificationTime("c:\\work\\proj\\a.prt.3"), 1000000000LL);
    struct stat info = {};
    ASSERT_EQ(stat((root_ + "/c/Work/Proj/A.prt.3").c_str(), &info), 0);
    // Checked with stat as well, so an error made alike in setting and reading the time cannot
    // hide.
    EXPECT_EQ(info.st_mtime, 1000000000);

    // A missing time is given as 0, whereas setting a time reports failure with -1.
    EXPECT_EQ(platform::modificationTime("c:\\work\\proj\\missing"), 0);
    EXPECT_EQ(platform::modificationTime("q:\\a"), 0);
    EXPECT_EQ(platform::setModificationTime("c:\\work\\proj\\missing", 5), -1);
    EXPECT_EQ(platform::setModificationTime("q:\\a", 5), -1);
}

// ---- Environment and programs ---------------------------------------------------------------

TEST_F(PlatformTest, Environment) {
    EXPECT_FALSE(platform::getEnv("VK_PLATFORM_TEST").has_value());
    ASSERT_EQ(platform::setEnv("VK_PLATFORM_TEST", "one"), 0);
    // The optional is compared with the text directly; an unset variable would hold no value and
    // so would not be equal.
    EXPECT_EQ(platform::getEnv("VK_PLATFORM_TEST"), "one");
    ASSERT_EQ(platform::setEnv("VK_PLATFORM_TEST", ""), 0);
    EXPECT_EQ(platform::getEnv("VK_PLATFORM_TEST"), "");
    ASSERT_EQ(platform::unsetEnv("VK_PLATFORM_TEST"), 0);
    EXPECT_FALSE(platform::getEnv("VK_PLATFORM_TEST").has_value());
    EXPECT_EQ(platform::setEnv("", "x"), -1);
    // An equals sign ends the name in an environment entry, so a name that contains one cannot be
    // stored.
    EXPECT_EQ(platform::setEnv("A=B", "x"), -1);
}

TEST_F(PlatformTest, RunProgramInWorkingDirectoryWithEnvironment) {
    // The script records where it runs, what it sees in the environment and every argument in
    // brackets, so spaces and empty arguments stay visible. Its exit code 3 differs from the usual
    // 0 and 1.
    write("c/Bin/Report.sh",
          "#!/bin/sh\n"
          "pwd > out.txt\n"
          "echo \"$VK_PLATFORM_TEST\" >> out.txt\n"
          "for a in \"$@\"; do echo \"[$a]\" >> out.txt; done\n"
          "exit 3\n");
    fs::permissions(root_ + "/c/Bin/Report.sh", fs::perms::owner_all);
    ASSERT_EQ(platform::changeDirectory("c:\\work\\proj"), 0);
    ASSERT_EQ(platform::setEnv("VK_PLATFORM_TEST", "from the add-in"), 0);

    // The arguments must arrive as they are. Passed through a shell, "$(echo x)" would be
    // replaced, ";" would end the command and "a b" would fall apart into two. The program itself
    // is found as Bin/Report.sh under another spelling.
    platform::RunResult run = platform::runProgram("C:\\bin\\report.SH", {"a b", "$(echo x)", ";", ""});
    EXPECT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(read("c/Work/Proj/out.txt"), root_ + "/c/Work/Proj\nfrom the add-in\n[a b]\n[$(echo x)]\n[;]\n[]\n");
}

// A program run while a file is being rewritten does not hold its temporary file open.
TEST_F(PlatformTest, RunProgramInheritsNoTemporaryFile) {
    write("c/Bin/Fds.sh",
          "#!/bin/sh\n"
          "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > fds.txt\n"
          "exit 0\n");
    fs::permissions(root_ + "/c/Bin/Fds.sh", fs::perms::owner_all);
    ASSERT_EQ(platform::changeDirectory("c:\\work\\proj"), 0);
    platform::ReplacingWriter writer("c:\\work\\proj\\params.txt");
    // The flush leaves the temporary file open with data in it while the program runs, which is
    // the state under test.
    ASSERT_TRUE(writer.write("half") && writer.flush()) << writer.error();
    // Has to be looked at before the program runs, since fds.txt would then be a second stray
    // entry. The single one found now is the temporary file.
    ASSERT_EQ(strayEntries(root_ + "/c/Work/Proj", {"A.prt.3"}).size(), 1u);
    std::string temporary = strayEntries(root_ + "/c/Work/Proj", {"A.prt.3"}).front();

    platform::RunResult run = platform::runProgram("c:\\bin\\fds.sh", {});
    ASSERT_TRUE(run.started) << run.error;
    std::string fds = read("c/Work/Proj/fds.txt");
    // Shows that the script did list its open files; with an empty list the next check would pass
    // without proving anything.
    EXPECT_NE(fds.find("/dev/"), std::string::npos) << fds;
    EXPECT_EQ(fds.find(temporary), std::string::npos) << fds;
}

TEST_F(PlatformTest, RunProgramExitCodes) {
    // Shells use 127 for a command that was not found. A program that ends with 127 by itself must
    // still count as started.
    write("c/Bin/exit127", "#!/bin/sh\nexit 127\n");
    write("c/Bin/killed", "#!/bin/sh\nkill -TERM $$\n");
    fs::permissions(root_ + "/c/Bin/exit127", fs::perms::owner_all);
    fs::permissions(root_ + "/c/Bin/killed", fs::perms::owner_all);

    platform::RunResult exited = platform::runProgram("c:\\bin\\exit127", {});
    EXPECT_TRUE(exited.started) << exited.error;
    EXPECT_EQ(exited.exitCode, 127);

    platform::RunResult killed = platform::runProgram("c:\\bin\\killed", {});
    EXPECT_TRUE(killed.started) << killed.error;
    // A program ended by a signal gives 128 plus the signal's number, as shells report it: SIGTERM
    // is 15, so 143.
    EXPECT_EQ(killed.exitCode, 128 + 15);
}

TEST_F(PlatformTest, RunProgramThatCannotStart) {
    write("c/Bin/plain.sh", "#!/bin/sh\nexit 0\n");
    // Readable and writable but not executable, so it exists and yet cannot be started.
    fs::permissions(root_ + "/c/Bin/plain.sh", fs::perms::owner_read | fs::perms::owner_write);
    const char* programs[] = {"c:\\bin\\missing.sh", "c:\\bin\\plain.sh", "c:\\bin", "q:\\bin\\x", ""};
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        platform::RunResult run = platform::runProgram(program, {"x"});
        EXPECT_FALSE(run.started);
        // Every refusal has to give its reason, as the caller has no exit code to go by.
        EXPECT_FALSE(run.error.empty());
    }
}

TEST(PlatformText, LowerCaseAndEqualsNoCase) {
    // Only ASCII letters fold. The byte 0xC4 stays as it is, though in Latin-1 it is an upper-case
    // letter whose lower case is 0xE4.
    EXPECT_EQ(platform::lowerCase("AbC:\\X.PRT \xC4"), "abc:\\x.prt \xC4");
    EXPECT_TRUE(platform::equalsNoCase("C:\\Work", "c:\\WORK"));
    EXPECT_FALSE(platform::equalsNoCase("work", "works"));
    EXPECT_FALSE(platform::equalsNoCase("\xC4", "\xE4"));
}

TEST(PlatformText, CompareNoCaseOrdersAsTheLowerCasedCopies) {
    // '[' and '_' lie between 'Z' and 'a', so they tell folding to lower case from folding to
    // upper case. Bytes from 0x80 up must sort after ASCII, as std::string compares them unsigned:
    // "a\x80" comes after "abc". Taken as signed numbers they would come first.
    const std::string names[] = {"", "a", "A", "ab", "aB", "b", "_x", "[", "Z", "z", "\xC4", "\xE4", "a\x80", "abc"};
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            SCOPED_TRACE(a + " / " + b);
            int expected = platform::lowerCase(a).compare(platform::lowerCase(b));
            int order = platform::compareNoCase(a, b);
            // The two comparisons may return different numbers, so only the sign is compared. All
            // 14 * 14 = 196 ordered pairs run through here, so each pair is also seen the other
            // way round.
            EXPECT_EQ(order < 0, expected < 0);
            EXPECT_EQ(order == 0, expected == 0);
            EXPECT_EQ(platform::equalsNoCase(a, b), expected == 0);
        }
    }
}

}  // namespace
