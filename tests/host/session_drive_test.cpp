// What the stand-in remembers of the drive between calls: a folder's files follow every
// writer of the folder, parsed model and index files follow their files, and the
// family-table index file is rewritten whole or not at all.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProFamtable.h"
#include "ProFiles.h"
#include "ProMdl.h"
#include "modelSession.h"
#include "platform.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

namespace fs = std::filesystem;

class SessionDrive : public HostFixture {
  protected:
    // The file the host retrieves a part of that name from, "" when it finds none. The
    // session is emptied first (what the stand-in remembers of the drive stays).
    static std::string retrievedFile(const std::string& name) {
        standin::eraseNotDisplayed();
        ProMdl model = nullptr;
        std::wstring wide(name.begin(), name.end());
        if (ProMdlRetrieve(wide.c_str(), PRO_PART, &model) != PRO_TK_NO_ERROR) {
            return "";
        }
        // The first model it brought in, "<serial> <name.type> <file> v<version>": for an
        // instance its generic.
        std::vector<std::string> lines = standin::sessionLines();
        if (lines.empty()) {
            return "?";
        }
        size_t first = lines[0].find(' ');
        size_t second = lines[0].find(' ', first + 1);
        size_t third = lines[0].find(' ', second + 1);
        return lines[0].substr(second + 1, third - second - 1);
    }

    // Moves a modification time into the past, as of a file or folder changed long ago:
    // what is read from it can then be kept.
    void age(const std::string& hostPath, long long seconds) const {
        ASSERT_EQ(platform::setModificationTime(hostPath, seconds), 0) << hostPath;
    }

    static std::string idxLine(const char* instance, const char* generic) {
        char line[100];
        std::snprintf(line, sizeof line, "%-4d%-36s%-36s\n", PRO_PART, instance, generic);
        return line;
    }
};

TEST_F(SessionDrive, AFoldersFilesFollowEveryWriterOfTheFolder) {
    struct Case {
        const char* name;
        void (*change)(SessionDrive& test);
        const char* expected;  // the file retrieved afterwards, "" for none
    };
    const std::vector<Case> cases = {
        {"the add-in writes a newer version",
         [](SessionDrive&) {
             FILE* out = platform::openFile("c:\\work\\a.prt.3", "wb");
             ASSERT_NE(out, nullptr);
             std::string text = ModelBuilder("prt").text();
             EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), out), text.size());
             std::fclose(out);
         },
         "c:\\work\\a.prt.3"},
        {"the add-in removes the newest",
         [](SessionDrive&) { ASSERT_EQ(platform::removeFile("c:\\work\\a.prt.2"), 0); }, "c:\\work\\a.prt.1"},
        {"the add-in renames the oldest to a higher version",
         [](SessionDrive&) { ASSERT_EQ(platform::renameFile("c:\\work\\a.prt.1", "c:\\work\\a.prt.7"), 0); },
         "c:\\work\\a.prt.7"},
        {"another program writes a newer version",
         [](SessionDrive&) { ModelBuilder("prt").write("c:\\work\\a.prt.5"); }, "c:\\work\\a.prt.5"},
        {"another program removes every version",
         [](SessionDrive&) {
             // Beside the platform layer, as another program would.
             fs::remove(platform::mapPath("c:\\work\\a.prt.1").path);
             fs::remove(platform::mapPath("c:\\work\\a.prt.2").path);
         },
         ""},
        {"the host saves the model", [](SessionDrive&) { ASSERT_EQ(ProMdlSave(standin::findModel("a.prt")), 0); },
         "c:\\work\\a.prt.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBuilder("prt").write("c:\\work\\a.prt.1");
        ModelBuilder("prt").write("c:\\work\\a.prt.2");
        age("c:\\work", 1600000000);
        ASSERT_EQ(retrievedFile("a"), "c:\\work\\a.prt.2");
        c.change(*this);
        EXPECT_EQ(retrievedFile("a"), c.expected);
        standin::eraseNotDisplayed();
        for (const auto& entry : fs::directory_iterator(posix("c:\\work"))) {
            fs::remove(entry.path());
        }
    }
}

// Another program adds a file within the tick of the file system's clock in which a
// folder was listed, and the folder's stamp does not move. Neither the platform's names
// of a folder nor the stand-in's folder index keeps a listing that fresh, so the file is
// found, under any spelling.
TEST_F(SessionDrive, AFileAddedInTheTickOfAListingIsFound) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& name)> look;  // "" when nothing is found
    };
    const Case cases[] = {
        {"names without regard to case",
         [](const std::string& name) {
             platform::Mapped mapped = platform::mapPath("c:\\work\\" + name + ".PRT.1");
             return platform::kind("c:\\work\\" + name + ".PRT.1") == platform::Kind::File ? mapped.path
                                                                                           : std::string();
         }},
        {"the stand-in's folder index", [](const std::string& name) { return retrievedFile(name); }},
    };
    // A stamp the clock has not reached stands for the tick the folder is listed in.
    const long long tick = static_cast<long long>(std::time(nullptr)) + 3600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(posix("c:\\work"))) {
            fs::remove(entry.path());
        }
        ModelBuilder("prt").write("c:\\work\\a.prt.1");
        age("c:\\work", tick);
        ASSERT_NE(c.look("A"), "");
        ModelBuilder("prt").write("c:\\work\\New.prt.1");
        age("c:\\work", tick);
        std::string found = c.look("NEW");
        EXPECT_TRUE(found == posix("c:\\work\\New.prt.1") || found == "c:\\work\\New.prt.1") << found;
    }
}

TEST_F(SessionDrive, ParsedFilesAreReadAgainWhenTheyChange) {
    // Without an index file the instance is looked for in every generic file, in order.
    ASSERT_EQ(ProConfigoptSet(L"instance_search_exhaustive", L"yes"), 0);
    ModelBuilder("prt").columns({"D"}).instance("B1").write("c:\\work\\a_bolts.prt");
    ModelBuilder("prt").columns({"D"}).instance("N1").write("c:\\work\\c_nuts.prt");
    ModelBuilder("prt").columns({"D"}).instance("M6").write("c:\\work\\screw.prt");
    for (const char* file : {"c:\\work\\a_bolts.prt", "c:\\work\\c_nuts.prt", "c:\\work\\screw.prt"}) {
        age(file, 1600000000);
    }
    EXPECT_EQ(retrievedFile("m6"), "c:\\work\\screw.prt");

    // Rewritten in place within the same second: the size tells the new content apart.
    ModelBuilder("prt").columns({"D"}).instance("N1").instance("M7").write("c:\\work\\c_nuts.prt");
    age("c:\\work\\c_nuts.prt", 1600000000);
    EXPECT_EQ(retrievedFile("m7"), "c:\\work\\c_nuts.prt");
    // Of the same size, at another time.
    ModelBuilder("prt").columns({"D"}).instance("B2").write("c:\\work\\a_bolts.prt");
    age("c:\\work\\a_bolts.prt", 1600000100);
    EXPECT_EQ(retrievedFile("b2"), "c:\\work\\a_bolts.prt");
    EXPECT_EQ(retrievedFile("b1"), "");

    // The index file of a folder, changed to name another generic of the instance.
    ASSERT_EQ(ProConfigoptSet(L"instance_search_exhaustive", L""), 0);
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib"), 0);
    ModelBuilder("prt").columns({"D"}).instance("M9").write("c:\\lib\\screw9.prt");
    ModelBuilder("prt").columns({"D"}).instance("M9").write("c:\\lib\\bolt9.prt");
    writeFile("c:\\lib\\lib.idx", "INST_IDX       1\n" + idxLine("M9", "SCREW9"));
    age("c:\\lib\\lib.idx", 1600000000);
    EXPECT_EQ(retrievedFile("m9"), "c:\\lib\\screw9.prt");
    writeFile("c:\\lib\\lib.idx", "INST_IDX       1\n" + idxLine("M9", "BOLT9"));
    age("c:\\lib\\lib.idx", 1600000100);
    EXPECT_EQ(retrievedFile("m9"), "c:\\lib\\bolt9.prt");
}

TEST_F(SessionDrive, AnIndexFileThatCannotBeWrittenWholeStaysAsItWas) {
    // Other generics' blocks make the index file larger than the model's file.
    ModelBuilder screw("prt");
    screw.columns({"D"}).instance("S1").instance("S2");
    screw.write("c:\\lib\\screw.prt");
    std::string before = "INST_IDX     200\n";
    for (int i = 1; i <= 200; ++i) {
        std::string name = "N";
        name += std::to_string(i);
        before += idxLine(name.c_str(), "NUT");
    }
    writeFile("c:\\lib\\lib.idx", before);
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib"), 0);
    ProMdl model = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"screw", PRO_PART, &model), 0);

    ProError saveResult = PRO_TK_GENERAL_ERROR;
    {
        FileSizeLimit limit(screw.text().size() + 512);
        ASSERT_TRUE(limit.ok());
        ASSERT_LT(screw.text().size() + 512, before.size()) << "the index file would fit";
        saveResult = ProMdlSave(model);
    }
    EXPECT_EQ(saveResult, 0) << "the model's own file was written";
    EXPECT_TRUE(fileExists("c:\\lib\\screw.prt.1"));
    EXPECT_EQ(readFile("c:\\lib\\lib.idx"), before);
    std::vector<std::string> notes;
    for (const standin::JournalEntry& entry : standin::journalOf("note")) {
        notes.push_back(entry.text);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"index file c:\\lib\\lib.idx: cannot be written"}));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(posix("c:\\lib"))) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"lib.idx", "screw.prt", "screw.prt.1"})) << "no temporary file left";
}

TEST_F(SessionDrive, AGenericWithoutInstancesLosesItsBlockOfTheIndexFile) {
    ModelBuilder("prt").columns({"D"}).write("c:\\work\\screw.prt");
    ModelBuilder("prt").write("c:\\work\\plain.prt");
    const std::string bolt = "INST_IDX       1\n" + idxLine("B1", "BOLT");
    const std::string nut = "INST_IDX       1\n" + idxLine("N1", "NUT");
    writeFile("c:\\work\\work.idx",
              bolt + "INST_IDX       2\n" + idxLine("S1", "SCREW") + idxLine("S2", "SCREW") + nut);
    ProMdl plain = nullptr;
    ProMdl screw = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"plain", PRO_PART, &plain), 0);
    ASSERT_EQ(ProMdlRetrieve(L"screw", PRO_PART, &screw), 0);
    ProFamtable table = {};
    ASSERT_EQ(ProFamtableInit(screw, &table), 0);
    ASSERT_EQ(ProFamtableCheck(&table), PRO_TK_EMPTY);

    ASSERT_EQ(ProMdlSave(plain), 0);
    EXPECT_EQ(readFile("c:\\work\\work.idx"),
              bolt + "INST_IDX       2\n" + idxLine("S1", "SCREW") + idxLine("S2", "SCREW") + nut)
        << "a model with no block leaves the file as it is";
    ASSERT_EQ(ProMdlSave(screw), 0);
    EXPECT_EQ(readFile("c:\\work\\work.idx"), bolt + nut);
}

}  // namespace
