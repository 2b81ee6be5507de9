// The working directory, folder listings and configuration options of the stand-in
// host.
#include <optional>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "platform.h"
#include "support/fixture.h"

namespace {

// Each char becomes one wchar_t with no decoding, which is right for the ASCII names and paths
// used here. Other bytes could change value where char is signed.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::string currentDirectory() {
    // The test goes on after a failed EXPECT, so a failing call is reported here while the
    // comparison in the caller also runs.
    ProPath path;
    EXPECT_EQ(ProDirectoryCurrentGet(path), 0);
    return standin::narrowText(path);
}

// A caller-made list of ProPath, freed at the end of the test.
struct PathList {
    ProPath* array = nullptr;
    PathList() {
        // ProFilesList appends to an existing list and refuses a null one, so the list must be
        // allocated, with no elements, before it is passed. The element size must be that of
        // ProPath, as lists of other elements are refused.
        EXPECT_EQ(ProArrayAlloc(0, sizeof(ProPath), 1, reinterpret_cast<ProArray*>(&array)), 0);
    }
    ~PathList() {
        ProArrayFree(reinterpret_cast<ProArray*>(&array));
    }
    // The texts are copied out, so they stay valid after the destructor has freed the array.
    std::vector<std::string> texts() const {
        int size = 0;
        EXPECT_EQ(ProArraySizeGet(array, &size), 0);
        std::vector<std::string> out;
        for (int i = 0; i < size; ++i) {
            out.push_back(standin::narrowText(array[i]));
        }
        return out;
    }
};

// The folder holds one model without a version and with versions 2 and 10, a name with a capital
// letter, a plain text file and a folder that is named like a part. These are what the tests on
// versions, sorting without case and the split between files and folders rely on. The list helper
// runs ProFilesList on it with fresh lists and returns plain strings.
class HostFiles : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* name : {"a.prt", "a.prt.2", "a.prt.10", "b.asm.3", "notes.txt", "C.prt.1"}) {
            writeFile(std::string("c:\\work\\") + name, "x");
        }
        makeFolder("c:\\work\\sub.prt");
        makeFolder("c:\\work\\Other");
    }

    std::vector<std::string> list(const std::string& filter, int option, std::vector<std::string>* folders = nullptr,
                                  const std::string& directory = "c:\\work\\") {
        PathList files;
        PathList subFolders;
        // The sub-folder list is handed over only if the caller asked for folders; otherwise the
        // null covers the case in which it is left out. A refused call fails the test here, so
        // tests that expect an error call ProFilesList directly.
        EXPECT_EQ(ProFilesList(wide(directory).c_str(), wide(filter).c_str(), option, &files.array,
                               folders != nullptr ? &subFolders.array : nullptr),
                  0);
        if (folders != nullptr) {
            *folders = subFolders.texts();
        }
        return files.texts();
    }
};

using Paths = std::vector<std::string>;

TEST_F(HostFiles, ChangesTheWorkingDirectoryAndKeepsItsFolderForm) {
    makeFolder("c:\\work\\proj");
    EXPECT_EQ(currentDirectory(), "c:\\work\\");
    // Forward slashes and the doubled slash are accepted, and the directory reads back with single
    // backslashes and one at its end.
    ASSERT_EQ(ProDirectoryChange(L"c:/work//proj"), 0);
    EXPECT_EQ(currentDirectory(), "c:\\work\\proj\\");
    // Going back up first makes the next change start from c:\work, so that the bare name proj can
    // be resolved.
    ASSERT_EQ(ProDirectoryChange(L"c:\\work\\"), 0);
    ASSERT_EQ(ProDirectoryChange(L"proj"), 0);  // relative to the working directory
    EXPECT_EQ(currentDirectory(), "c:\\work\\proj\\");
}

TEST_F(HostFiles, RefusesFoldersThatCannotBeEntered) {
    struct Case {
        const wchar_t* path;
        ProError code;
    } cases[] = {
        {L"", PRO_TK_BAD_INPUTS},
        {nullptr, PRO_TK_BAD_INPUTS},
        {L"c:\\work\\missing", PRO_TK_INVALID_DIR},
        {L"c:\\work\\notes.txt", PRO_TK_INVALID_DIR},
        {L"q:\\unmapped", PRO_TK_INVALID_DIR},
    };
    for (const Case& c : cases) {
        // A null path cannot be turned into text, so the trace names it by hand.
        SCOPED_TRACE(c.path == nullptr ? "null" : standin::narrowText(c.path));
        EXPECT_EQ(ProDirectoryChange(c.path), c.code);
        // A refused change must leave the working directory where it was.
        EXPECT_EQ(currentDirectory(), "c:\\work\\");
    }
}

TEST_F(HostFiles, LatestOptionGivesEachModelOnceAtItsHighestVersion) {
    Paths folders;
    // Versions are compared as numbers: a.prt, a.prt.2 and a.prt.10 count as 0, 2 and 10, so 10
    // wins, although ".10" comes before ".2" as text.
    EXPECT_EQ(list("*.prt,*.asm", PRO_FILE_LIST_LATEST, &folders),
              (Paths{"c:\\work\\a.prt.10", "c:\\work\\b.asm.3", "c:\\work\\C.prt.1"}));
    // Folders never count as files, whatever their name, and are all listed apart.
    EXPECT_EQ(folders, (Paths{"c:\\work\\Other", "c:\\work\\sub.prt"}));
    // A plain file is version 0.
    writeFile("c:\\work\\d.prt", "x");
    EXPECT_EQ(list("d.prt", PRO_FILE_LIST_LATEST), Paths{"c:\\work\\d.prt"});
}

TEST_F(HostFiles, AllOptionGivesEveryMatchingFileSortedWithoutCase) {
    // The order is that of the text, not of the version, so a.prt.10 stands before a.prt.2.
    // Without case, C.prt.1 comes after b.asm.3 and not before the small letters.
    EXPECT_EQ(list("*.prt,*.asm", PRO_FILE_LIST_ALL),
              (Paths{"c:\\work\\a.prt", "c:\\work\\a.prt.10", "c:\\work\\a.prt.2", "c:\\work\\b.asm.3",
                     "c:\\work\\C.prt.1"}));
}

TEST_F(HostFiles, PatternsMatchTheNameOrTheNameWithoutItsVersion) {
    // The commas part the patterns and the blanks around them are dropped. The filter is applied
    // before the latest version is chosen: "*.2" gives a.prt.2, although the folder also holds
    // version 10. An empty pattern matches nothing.
    struct Case {
        const char* filter;
        Paths files;
    } cases[] = {
        {"", {}},
        {",", {}},
        {"*.PRT", {"c:\\work\\a.prt.10", "c:\\work\\C.prt.1"}},
        {"a.prt", {"c:\\work\\a.prt.10"}},
        {"?.asm", {"c:\\work\\b.asm.3"}},
        {" *.txt , b*", {"c:\\work\\b.asm.3", "c:\\work\\notes.txt"}},
        {"*.2", {"c:\\work\\a.prt.2"}},
        {"*.drw", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(list(c.filter, PRO_FILE_LIST_LATEST), c.files);
    }
}

TEST_F(HostFiles, EntriesStartWithTheDirectoryAsGivenAndAppendToTheCallersList) {
    // A missing separator is added after the directory, but its spelling is kept otherwise:
    // "C:/WORK/" gives "C:/WORK/b.asm.3".
    EXPECT_EQ(list("b*", PRO_FILE_LIST_ALL, nullptr, "c:\\work"), Paths{"c:\\work\\b.asm.3"});
    EXPECT_EQ(list("b*", PRO_FILE_LIST_ALL, nullptr, "C:/WORK/"), Paths{"C:/WORK/b.asm.3"});

    PathList files;
    ProPath first = L"kept";
    // An entry already in the list must still be there, and first, after the listing.
    ASSERT_EQ(ProArrayObjectAdd(reinterpret_cast<ProArray*>(&files.array), -1, 1, first), 0);
    ASSERT_EQ(ProFilesList(L"c:\\work\\", L"notes.txt", PRO_FILE_LIST_ALL, &files.array, nullptr), 0);
    EXPECT_EQ(files.texts(), (Paths{"kept", "c:\\work\\notes.txt"}));
}

// A file being rewritten in the folder (a parameter file, a cache, a saved version)
// has a temporary file beside it until its commit: no listing the add-in makes takes
// it for a model, a version, a cache or an index file.
TEST_F(HostFiles, AWriteUnderWayAddsNothingToAListing) {
    writeFile("c:\\work\\screws.idx", "x");
    writeFile("c:\\work\\c..work.a.prt.alc", "x");
    const char* const filters[] = {
        "*.prt,*.asm,*.drw,*.lay,*.mfg,*.frm,*.sec,*.dgm", "*.*", "*.", "*.alc", "*.idx", "*.prt"};
    // The listings are stored in the order of the two loops, filter outside and option inside. The
    // check below walks them with one running index, so both pairs of loops must keep the same
    // order.
    std::vector<Paths> before;
    for (const char* filter : filters) {
        for (int option : {PRO_FILE_LIST_ALL, PRO_FILE_LIST_LATEST}) {
            before.push_back(list(filter, option));
        }
    }
    // The targets are a file that does not exist yet, a version that would become the latest of
    // a.prt, and a cache file that is already there.
    for (const char* target : {"params.txt", "a.prt.11", "c..work.a.prt.alc"}) {
        SCOPED_TRACE(target);
        platform::ReplacingWriter writer(std::string("c:\\work\\") + target);
        // The flush brings the half-written content to the disk, so that the temporary file really
        // exists while the folder is listed.
        ASSERT_TRUE(writer.write("half") && writer.flush()) << writer.error();
        size_t at = 0;
        for (const char* filter : filters) {
            for (int option : {PRO_FILE_LIST_ALL, PRO_FILE_LIST_LATEST}) {
                SCOPED_TRACE(std::string(filter) + (option == PRO_FILE_LIST_ALL ? ", all" : ", latest"));
                EXPECT_EQ(list(filter, option), before[at++]);
            }
        }
        // The write ends without a commit, so the next target starts from the same folder
        // contents.
        writer.discard();
    }
}

// A path field holds 259 characters: a file whose path would not fit is left out, the
// files around it are listed in order.
TEST_F(HostFiles, FilesWhosePathDoesNotFitAreLeftOut) {
    // "c:\\work\\" and 251 characters fill the field; one more does not fit.
    std::string fits = std::string(247, 'f') + ".txt";
    std::string tooLong = std::string(248, 'g') + ".txt";
    writeFile("c:\\work\\" + fits, "x");
    writeFile("c:\\work\\" + tooLong, "x");
    EXPECT_EQ(list("*.txt", PRO_FILE_LIST_ALL), (Paths{"c:\\work\\" + fits, "c:\\work\\notes.txt"}));
    EXPECT_EQ(list("*.txt", PRO_FILE_LIST_LATEST), (Paths{"c:\\work\\" + fits, "c:\\work\\notes.txt"}));
    // Even when asked for by its exact name the file is left out, and the listing still succeeds,
    // as the helper checks.
    EXPECT_EQ(list(tooLong, PRO_FILE_LIST_ALL), Paths{});
}

TEST_F(HostFiles, RefusesUnreadableFoldersAndBadLists) {
    PathList files;
    EXPECT_EQ(ProFilesList(L"c:\\work\\missing\\", L"*", PRO_FILE_LIST_ALL, &files.array, nullptr), PRO_TK_INVALID_DIR);
    // 7 is neither of the two list options, so the call is refused before it lists anything.
    EXPECT_EQ(ProFilesList(L"c:\\work\\", L"*", 7, &files.array, nullptr), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProFilesList(L"c:\\work\\", L"*", PRO_FILE_LIST_ALL, nullptr, nullptr), PRO_TK_BAD_INPUTS);
    // A null list differs from a null address of the list, tested above; both are refused.
    ProPath* none = nullptr;
    EXPECT_EQ(ProFilesList(L"c:\\work\\", L"*", PRO_FILE_LIST_ALL, &none, nullptr), PRO_TK_BAD_INPUTS);
    // A list of other elements would be written past its elements.
    ProArray ints = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, &ints), 0);
    ProPath* wrong = static_cast<ProPath*>(ints);
    EXPECT_EQ(ProFilesList(L"c:\\work\\", L"*", PRO_FILE_LIST_ALL, &wrong, nullptr), PRO_TK_BAD_INPUTS);
    ASSERT_EQ(ProArrayFree(&ints), 0);
    // None of the refused calls has added to the list.
    EXPECT_TRUE(files.texts().empty());
}

// Options are set and read through the toolkit's calls, with the text conversion kept in the
// helpers. The get helper reads one value into a line, values reads them all as paths, and both
// report a missing option, so tests can compare the two views of the same option.
class HostConfig : public HostFixture {
  protected:
    ProError get(const std::string& name, std::string* value) {
        // The starting text makes it plain whether a call wrote to the line; the value is copied
        // out even if the call fails, so callers check the code first.
        ProLine line = L"untouched";
        ProError result = ProConfigoptGet(wide(name).c_str(), line);
        *value = standin::narrowText(line);
        return result;
    }

    ProError set(const std::string& name, const std::string& value) {
        return ProConfigoptSet(wide(name).c_str(), wide(value).c_str());
    }

    // Every value through ProConfigoptArrayGet; none when it fails.
    std::optional<Paths> values(const std::string& name) {
        ProPath* array = nullptr;
        if (ProConfigoptArrayGet(wide(name).c_str(), &array) != 0) {
            // On failure the caller must get no array, as nobody would free it.
            EXPECT_EQ(array, nullptr);
            return std::nullopt;
        }
        int size = 0;
        EXPECT_EQ(ProArraySizeGet(array, &size), 0);
        Paths out;
        for (int i = 0; i < size; ++i) {
            out.push_back(standin::narrowText(array[i]));
        }
        // The returned array belongs to the caller, who frees it like one of its own.
        EXPECT_EQ(ProArrayFree(reinterpret_cast<ProArray*>(&array)), 0);
        return out;
    }
};

TEST_F(HostConfig, UnsetOptionsAreNotFound) {
    int before = standin::liveArrays();
    std::string value;
    EXPECT_EQ(get("display", &value), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(values("display"), std::nullopt);
    // A failed lookup must not leave an array alive.
    EXPECT_EQ(standin::liveArrays(), before);
}

TEST_F(HostConfig, SingleOptionsReplaceAndCompareWithoutCase) {
    ASSERT_EQ(set("Display", "shade"), 0);
    // The same name in another case is the same option, so "wireframe" replaces "shade" and does
    // not stand beside it.
    ASSERT_EQ(set("DISPLAY", "wireframe"), 0);
    std::string value;
    ASSERT_EQ(get("display", &value), 0);
    EXPECT_EQ(value, "wireframe");
    EXPECT_EQ(values("display"), Paths{"wireframe"});
    // A value may begin with a blank.
    ASSERT_EQ(set("pro_material_dir", " c:\\mat"), 0);
    ASSERT_EQ(get("pro_material_dir", &value), 0);
    EXPECT_EQ(value, " c:\\mat");
}

TEST_F(HostConfig, SearchPathsGainEachValueOnce) {
    for (const char* name : {"search_path", "search_path_file"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(set(name, "c:\\lib"), 0);
        ASSERT_EQ(set(name, "c:\\parts"), 0);
        // The third value equals the first but for case, so it is not added, and the first
        // spelling stays.
        ASSERT_EQ(set(name, "C:\\LIB"), 0);
        EXPECT_EQ(values(name), (Paths{"c:\\lib", "c:\\parts"}));
        std::string first;
        // For an option with several values the single read gives the one set first.
        ASSERT_EQ(get(name, &first), 0);
        EXPECT_EQ(first, "c:\\lib");
    }
    EXPECT_EQ(standin::configValues("SEARCH_PATH"), (Paths{"c:\\lib", "c:\\parts"}));
}

TEST_F(HostConfig, EmptyValueClearsAndEmptyNameIsRefused) {
    ASSERT_EQ(set("instance_search_exhaustive", "yes"), 0);
    ASSERT_EQ(set("search_path", "c:\\lib"), 0);
    // An empty value removes the option, or the whole list of a search path, so reading reports it
    // as not found and not as an empty text.
    ASSERT_EQ(set("instance_search_exhaustive", ""), 0);
    ASSERT_EQ(set("search_path", ""), 0);
    std::string value;
    EXPECT_EQ(get("instance_search_exhaustive", &value), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(values("search_path"), std::nullopt);
    EXPECT_EQ(set("", "yes"), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProConfigoptSet(nullptr, L"yes"), PRO_TK_BAD_INPUTS);
    // Clearing an option that was never set is no error.
    EXPECT_EQ(set("unset_option", ""), 0);
}

TEST_F(HostConfig, ReadingCutsALongValueToTheLine) {
    std::string longValue(100, 'v');
    ASSERT_EQ(set("display", longValue), 0);
    std::string value;
    ASSERT_EQ(get("display", &value), 0);
    // The read into a line succeeds and cuts the value without a warning. The stored value is
    // whole: the array's elements are paths, which have room for its 100 characters.
    EXPECT_EQ(value, std::string(PRO_LINE_SIZE - 1, 'v'));
    EXPECT_EQ(values("display"), Paths{longValue});
}

TEST_F(HostConfig, ASessionResetForgetsEveryOption) {
    ASSERT_EQ(set("display", "shade"), 0);
    // The options belong to the session, so the reset drops them.
    standin::resetSession();
    std::string value;
    EXPECT_EQ(get("display", &value), PRO_TK_E_NOT_FOUND);
}

}  // namespace
