// Analysis cache files: names, the text written and read back, refused files, foreign
// caches, safe replacement, and the conversions to and from structure records.

#include <filesystem>
#include <string>
#include <vector>

#include "alc.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "services/cacheFixture.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

// Writes caches through the module under test or as raw text, reads them back and compares bytes,
// fields and trace lines. The conversion tests add models in session, since a cache holds names
// only and these must be turned back into model handles.
class AlcTest : public CacheFixture {
  protected:
    // A failure is recorded with the path and nullptr is returned, so the test goes on. The model
    // stays in session, which the conversions need in order to find it by name.
    ProMdl open(const std::string& path) {
        ProMdl model = nullptr;
        EXPECT_EQ(retrieveModelFromPath(path, &model), 0) << path;
        return model;
    }
};

// PRO_FEATURE is the featureType that appears as 3 in the cache text and in the joined fields
// below.
alcStructInfo component(const std::string& name, int featureId) {
    alcStructInfo entry;
    entry.name = name;
    entry.path = "c:\\w\\m\\";
    entry.visitType = visitTypeAssembly;
    entry.featureId = featureId;
    entry.featureType = PRO_FEATURE;
    entry.subType = 2;
    return entry;
}

// Every field of an entry, so that a comparison names the one that differs.
std::string fieldsOf(const alcStructInfo& e) {
    // The order differs from that of the cache text: visitType comes before the feature fields
    // here and after them in the file. The entry in entryText becomes
    // "a.prt|c:\w\m\|0||1|39|3|0|-1|2|-1", where the empty place is the generic's name.
    return e.name + "|" + e.path + "|" + std::to_string(e.modelIs) + "|" + e.genericName + "|" +
           std::to_string(e.visitType) + "|" + std::to_string(e.featureId) + "|" + std::to_string(e.featureType) + "|" +
           std::to_string(e.featureStatus) + "|" + std::to_string(e.featureIsHidden) + "|" + std::to_string(e.subType) +
           "|" + std::to_string(e.retrieveError);
}

std::string fieldsOf(const alcFileInfo& h) {
    // Here genericName precedes subType, while the file has them the other way round. The last
    // three numbers are the settings, for drawings, dependencies and instances.
    return h.name + "|" + h.path + "|" + std::to_string(h.modelIs) + "|" + h.genericName + "|" +
           std::to_string(h.subType) + "|" + std::to_string(h.withSearchForDrawings) + "|" +
           std::to_string(h.withRetrieveDependencies) + "|" + std::to_string(h.withRetrieveInstances);
}

const char* const headerText =
    "name=a.prt\npath=c:\\w\\m\\\nmodelIs=0\nsubType=2\ngenericName=\nwithSearchForDrawings=1\n"
    "withRetrieveDependencies=1\nwithRetrieveInstances=-1\n";
// Has no line end, so that a test can cut it at any place or add something to its last field.
const char* const entryText =
    "#structure#;name=a.prt;path=c:\\w\\m\\;modelIs=0;genericName=;featureId=39;featureType=3;featureStatus=0;"
    "featureIsHidden=-1;visitType=1;subType=2;retrieveError=-1";

// ---- Names -----------------------------------------------------------------------------------------

TEST_F(AlcTest, CacheFileNames) {
    // No directory means that no central cache folder is set. The field existing names a file that
    // has to be on disk, since the name depends on whether the model path is a real file.
    struct Case {
        const char* modelFile;
        std::optional<std::string> directory;
        const char* existing;  // a file to make first, or null
        const char* name;
    };
    const std::string melgrun = "c:\\Melgrun\\alc";
    // In the central folder the whole path becomes part of the name, with the colon and each
    // separator turned into a dot: "c:\w\m\a.prt" gives "c..w.m.a.prt" and then ".alc". A
    // generic's name in angle brackets is dropped. The ending ".3" is dropped only if that file
    // exists, and kept otherwise. Without a central folder the cache goes into a folder beside the
    // model, and the plain file name is enough. Letter case is kept.
    const std::vector<Case> cases = {
        {"c:\\w\\m\\a.prt", melgrun, nullptr, "c:\\Melgrun\\alc\\c..w.m.a.prt.alc"},
        {"c:\\w\\m\\a.prt.3", melgrun, "c:\\w\\m\\a.prt.3", "c:\\Melgrun\\alc\\c..w.m.a.prt.alc"},
        {"c:\\w\\m\\a.prt.3", melgrun, nullptr, "c:\\Melgrun\\alc\\c..w.m.a.prt.3.alc"},
        {"c:\\w\\m\\bolt8<bolt>.prt", melgrun, nullptr, "c:\\Melgrun\\alc\\c..w.m.bolt8.prt.alc"},
        {"a.prt", melgrun, nullptr, "c:\\Melgrun\\alc\\.a.prt.alc"},
        {"c:\\w\\m\\a.prt", std::nullopt, nullptr, "c:\\w\\m\\_VostrakelTemp\\a.prt.alc"},
        {"c:\\w\\m\\bolt8<bolt>.prt", std::nullopt, nullptr, "c:\\w\\m\\_VostrakelTemp\\bolt8.prt.alc"},
        {"c:/w/m/a.prt", melgrun, nullptr, "c:\\Melgrun\\alc\\c..w.m.a.prt.alc"},
        {"c:\\w\\m\\a.prt", "d:\\cache\\", nullptr, "d:\\cache\\c..w.m.a.prt.alc"},
        {"c:\\W\\M\\A.PRT", melgrun, nullptr, "c:\\Melgrun\\alc\\c..W.M.A.PRT.alc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelFile);
        settings.ALC_DIRECTORY = c.directory;
        if (c.existing != nullptr) {
            writeFile(c.existing, "");
        }
        EXPECT_EQ(getAlcFileName(c.modelFile), c.name);
        // The row after the one with the file uses the same path and expects the number to stay,
        // so the file must be gone by then.
        if (c.existing != nullptr) {
            removeTree(c.existing);
        }
    }
}

TEST_F(AlcTest, TheCacheNameOfAModelIsThatOfItsFile) {
    // The file has a version number but the model is opened without it, and the cache name must
    // not contain it; otherwise each save would lead to another cache.
    ModelBuilder("prt").write("c:\\w\\m\\a.prt.2");
    EXPECT_EQ(getAlcFileNameOfModel(open("c:\\w\\m\\a.prt")), "c:\\Melgrun\\alc\\c..w.m.a.prt.alc");
    // No model gives no name at all, not an empty one.
    EXPECT_EQ(getAlcFileNameOfModel(nullptr), std::nullopt);
}

// ---- Writing and reading ------------------------------------------------------------------------------

TEST_F(AlcTest, WrittenFilesReadBackWithEveryField) {
    alcFileInfo header = headerOf("gen8.asm", "c:\\w\\m\\", modelIsInstanceAndGeneric);
    header.genericName = "gen.asm";
    header.subType = 6;
    header.withSearchForDrawings = 7;  // a header's own settings fields are never written
    // The two entries differ in as many fields as possible, with values off their defaults, so
    // that a field written under another's key or left out cannot go unnoticed.
    alcStructInfo first = component("a.prt", 39);
    first.featureStatus = 5;
    first.featureIsHidden = 1;
    alcStructInfo second;
    second.name = "m6.prt";
    second.path = "";
    second.modelIs = modelIsInstance;
    second.genericName = "screw.prt";
    second.visitType = visitTypeGeneric;
    second.featureStatus = -1;
    second.subType = 30;
    second.retrieveError = 1;
    // These three values are what the settings lines must show. The first one differs from the 7
    // in the header, which tells the two sources apart.
    settings.SEARCH_FOR_DRAWINGS = -1;
    settings.RETRIEVE_DEPENDENCIES = 1;
    settings.RETRIEVE_INST_RECURSIVE = 1;

    writeAlcFile(header, {first, second});
    const std::string fileName = "c:\\Melgrun\\alc\\c..w.m.gen8.asm.alc";
    // The text is compared as a whole because other caches are read by these very keys. An empty
    // path or generic's name keeps its key with nothing after it, and the reader requires the key
    // to be there.
    EXPECT_EQ(readFile(fileName),
              "name=gen8.asm\npath=c:\\w\\m\\\nmodelIs=3\nsubType=6\ngenericName=gen.asm\n"
              "withSearchForDrawings=-1\nwithRetrieveDependencies=1\nwithRetrieveInstances=1\n"
              "#structure#;name=a.prt;path=c:\\w\\m\\;modelIs=0;genericName=;featureId=39;featureType=3;"
              "featureStatus=5;featureIsHidden=1;visitType=1;subType=2;retrieveError=-1\n"
              "#structure#;name=m6.prt;path=;modelIs=1;genericName=screw.prt;featureId=0;featureType=0;"
              "featureStatus=-1;featureIsHidden=-1;visitType=5;subType=30;retrieveError=1\n");
    EXPECT_TRUE(has(trace(), "  try to create alc-fileName <" + fileName + ">\n"));

    alcFileInfo read;
    std::vector<alcStructInfo> list;
    ASSERT_EQ(readAlcFile(fileName, &read, &list), 0);
    // The header that was passed in still has its own settings, so the expected one is adjusted to
    // those that were in force at the write.
    header.withSearchForDrawings = -1;
    header.withRetrieveDependencies = 1;
    header.withRetrieveInstances = 1;
    EXPECT_EQ(fieldsOf(read), fieldsOf(header));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(fieldsOf(list[0]), fieldsOf(first));
    EXPECT_EQ(fieldsOf(list[1]), fieldsOf(second));

    // Written again, the file is replaced, not added to.
    writeAlcFile(header, {second});
    // The list still has the two entries of the first read. One entry afterwards shows both that
    // the file was replaced and that the reader empties the list it is given.
    ASSERT_EQ(readAlcFile(fileName, &read, &list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "m6.prt");
}

// A walk takes a cache's time from the file it read; its own writes and deletes of
// that cache drop what it took.
TEST_F(AlcTest, AWalkTakesACachesTimeFromItsReadUntilItWritesOrDeletesIt) {
    const std::string fileName = "c:\\Melgrun\\alc\\c..w.m.a.prt.alc";
    writeAlcFile(headerOf("a.prt", "c:\\w\\m\\"), {});
    ASSERT_EQ(platform::setModificationTime(fileName, 1000000), 0);
    // From here to the end of the test the times taken by reads are remembered; before this line
    // the file already has its first time.
    fileVersionsScope walk;
    alcFileInfo read;
    std::vector<alcStructInfo> list;
    ASSERT_EQ(readAlcFile(fileName, &read, &list), 0);
    // Changes the time behind the back of the walk. The answer stays at 1000000, so a cache is
    // judged by the state that was really read.
    ASSERT_EQ(platform::setModificationTime(fileName, 2000000), 0);
    EXPECT_EQ(alcFileTime(fileName), 1000000);

    // The write drops the remembered 1000000, so the next question goes to the disk and finds
    // 3000000.
    writeAlcFile(headerOf("a.prt", "c:\\w\\m\\"), {});
    ASSERT_EQ(platform::setModificationTime(fileName, 3000000), 0);
    EXPECT_EQ(alcFileTime(fileName), 3000000);
    // Read again so that there is a remembered time for the delete to drop. Without the drop the
    // answer would be 3000000 instead of the 0 that stands for no file.
    ASSERT_EQ(readAlcFile(fileName, &read, &list), 0);
    deleteAlcFile("c:\\w\\m\\a.prt");
    EXPECT_EQ(alcFileTime(fileName), 0);
}

TEST_F(AlcTest, CachingOffNeitherWritesNorReads) {
    // The file is a valid cache, so the refusal below can only come from the setting.
    writeFile("c:\\Melgrun\\alc\\c..w.m.a.prt.alc", std::string(headerText) + entryText + "\n");
    settings.USE_ALC_FILES = -1;
    writeAlcFile(headerOf("b.prt", "c:\\w\\m\\"), {});
    EXPECT_FALSE(fileExists("c:\\Melgrun\\alc\\c..w.m.b.prt.alc"));
    alcFileInfo header;
    // Starts with an entry on purpose: a refused read must still leave an empty list, or a caller
    // would go on with the entries of another model.
    std::vector<alcStructInfo> list = {component("old.prt", 1)};
    EXPECT_EQ(readAlcFile("c:\\Melgrun\\alc\\c..w.m.a.prt.alc", &header, &list), -1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(header.name, "");
    EXPECT_EQ(trace(), "  do not write alc-file ...\n  do not read alc-file ...\n");
}

TEST_F(AlcTest, AMissingCacheFolderIsMadeOneLevelDeep) {
    // The parent folder exists and only the last level has to be made.
    settings.ALC_DIRECTORY = "c:\\Melgrun\\cache";
    writeAlcFile(headerOf("a.prt", "c:\\w\\"), {component("b.prt", 3)});
    EXPECT_TRUE(fileExists("c:\\Melgrun\\cache\\c..w.a.prt.alc"));
    EXPECT_TRUE(has(trace(), "  writeAlcFile: try to create dir <c:\\Melgrun\\cache>\n"));

    mark();
    // Here two levels are absent. Only one would be made, so the folder cannot be created, nothing
    // is left behind and the write ends with a trace line.
    settings.ALC_DIRECTORY = "c:\\none\\cache";
    writeAlcFile(headerOf("a.prt", "c:\\w\\"), {});
    EXPECT_FALSE(fileExists("c:\\none"));
    EXPECT_TRUE(has(trace(), "  *** could not create dir <c:\\none\\cache>\n"));
    EXPECT_TRUE(
        has(trace(),
            "  *** writeAlcFile: alcFile could not be opened for creating <c:\\none\\cache\\c..w.a.prt.alc>!!!\n"));
}

// A write that fails part way (here: the file-size limit) leaves the old cache whole
// and no temporary file beside it.
TEST_F(AlcTest, AnInterruptedWriteLeavesTheOldCache) {
    const std::string fileName = "c:\\Melgrun\\alc\\c..w.m.a.prt.alc";
    writeAlcFile(headerOf("a.prt", "c:\\w\\m\\"), {component("old.prt", 1)});
    const std::string old = readFile(fileName);
    // The name has 42 characters, so the names alone come to 840000 bytes. That is far more than
    // the limit of 262144 bytes set below, and the write is sure to break off part way.
    std::vector<alcStructInfo> many(20000, component("part_with_a_long_name_to_fill_the_file.prt", 12));

    {
        // The limit holds only within this block, so the comparisons after it run without it.
        FileSizeLimit lower(256 * 1024);
        ASSERT_TRUE(lower.ok());
        writeAlcFile(headerOf("a.prt", "c:\\w\\m\\"), many);
    }
    // The old bytes can only survive if the new text was written elsewhere first and takes the
    // place of the cache once it is complete.
    EXPECT_EQ(readFile(fileName), old);
    EXPECT_TRUE(has(trace(), "  *** writeAlcFile: alcFile could not be written <" + fileName + ">: write failed: "));
    // Lists the folder itself, because a leftover temporary file could have a name that the test
    // does not know.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(posix("c:\\Melgrun\\alc"))) {
        entries.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(entries, std::vector<std::string>{"c..w.m.a.prt.alc"});
}

TEST_F(AlcTest, ReaderEdgeCasesThatAreStillCaches) {
    struct Case {
        const char* name;
        std::string text;
        std::string header;                // fieldsOf the header read
        std::vector<std::string> entries;  // fieldsOf each entry
    };
    // These are headerText and entryText as the reader should see them. Most rows change only the
    // writing and must lead to the same values.
    const std::string plainHeader = "a.prt|c:\\w\\m\\|0||2|1|1|-1";
    const std::string plainEntry = "a.prt|c:\\w\\m\\|0||1|39|3|0|-1|2|-1";
    // Header values are taken as they stand, so "name= a.prt" keeps its blank, while blanks in
    // entries are trimmed. A key is matched by its beginning: "featureIdentity" sets featureId,
    // and "withRetrieveInstancesX" supplies the required settings line. Of two name lines the last
    // counts. Numbers are read up to the first other character, so "2abc" is 2, and 99999999999
    // becomes 2147483647. An entry may come before the header, and the last line needs no line
    // end.
    const std::vector<Case> cases = {
        {"the example as written", std::string(headerText) + entryText + "\n", plainHeader, {plainEntry}},
        {"CR/LF line ends",
         "name=a.prt\r\npath=c:\\w\\m\\\r\nmodelIs=0\r\nsubType=2\r\ngenericName=\r\n"
         "withSearchForDrawings=1\r\nwithRetrieveDependencies=1\r\nwithRetrieveInstances=-1\r\n" +
             std::string(entryText) + "\r\n",
         plainHeader,
         {plainEntry}},
        {"header values keep their blanks, entry values do not",
         "name= a.prt\npath=c:\\w\\m\\\nmodelIs=0\nsubType=2\ngenericName=\nwithSearchForDrawings=1\n"
         "withRetrieveDependencies=1\nwithRetrieveInstances=-1\n#structure# ; name = a.prt ;path=c:\\w\\m\\;modelIs= 0;"
         "genericName=;featureId=+39;featureType=3;featureStatus=0;featureIsHidden=-1;visitType=1;subType=2;"
         "retrieveError=-1",
         " a.prt|c:\\w\\m\\|0||2|1|1|-1",
         {plainEntry}},
        {"line kinds and keys ignore case",
         "NAME=a.prt\nPATH=c:\\w\\m\\\nMODELIS=0\nSUBTYPE=2\nGENERICNAME=\nWITHSEARCHFORDRAWINGS=1\n"
         "WITHRETRIEVEDEPENDENCIES=1\nWITHRETRIEVEINSTANCES=-1\n#STRUCTURE#;NAME=a.prt;PATH=c:\\w\\m\\;MODELIS=0;"
         "GENERICNAME=;FEATUREID=39;FEATURETYPE=3;FEATURESTATUS=0;FEATUREISHIDDEN=-1;VISITTYPE=1;SUBTYPE=2;"
         "RETRIEVEERROR=-1",
         plainHeader,
         {plainEntry}},
        {"header lines anywhere, the last one wins, keys by their beginning",
         "withRetrieveInstancesX=1\n" + std::string(entryText) +
             "\nname=b.prt\nname=a.prt\npath=c:\\w\\m\\\nmodelIs=0\nsubType=2abc\ngenericName=\n"
             "withSearchForDrawings=1\nwithRetrieveDependencies=1\n",
         "a.prt|c:\\w\\m\\|0||2|1|1|1",
         {plainEntry}},
        {"entry fields in any order, numbers past an int clamped",
         std::string(headerText) +
             "#structure#;retrieveError=-1;subType=2;visitType=1;featureIsHidden=-99999999999;featureStatus=0;"
             "featureType=3;featureIdentity=99999999999;genericName=;modelIs=0;path=c:\\w\\m\\;name=a.prt\n",
         plainHeader,
         {"a.prt|c:\\w\\m\\|0||1|2147483647|3|0|-2147483648|2|-1"}},
        {"no entries", headerText, plainHeader, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark();
        alcFileInfo header;
        std::vector<alcStructInfo> list;
        // The text is read from memory; "x.alc" serves only as the name in messages.
        EXPECT_EQ(readAlcText(c.text, "x.alc", &header, &list), 0);
        EXPECT_EQ(fieldsOf(header), c.header);
        std::vector<std::string> entries;
        for (const alcStructInfo& entry : list) {
            entries.push_back(fieldsOf(entry));
        }
        EXPECT_EQ(entries, c.entries);
        // Tolerated deviations are not reported at all, not even as a hint.
        EXPECT_EQ(trace(), "");
    }
}

TEST_F(AlcTest, BadFilesReadAsNoCacheWithOneLine) {
    // The line is the complete trace expected for the text, without its two leading blanks.
    struct Case {
        const char* name;
        std::string text;
        std::string line;
    };
    const std::string header = headerText;
    const std::string entry = entryText;
    // Cuts one line out of the header, from its key to its line end. The key must be one of the
    // header: for an unknown one both searches fail and the header would come back twice.
    auto without = [&header](const std::string& key) {
        size_t at = header.find(key + "=");
        return header.substr(0, at) + header.substr(header.find('\n', at) + 1);
    };
    const std::vector<Case> cases = {
        {"empty", "", "*** alc-file <x.alc> is empty\n"},
        {"a header line missing", without("withRetrieveInstances") + entry,
         "*** alc-file <x.alc> lacks the line <withRetrieveInstances>\n"},
        {"cut inside the header", header.substr(0, header.find("modelIs") + 3), "*** unknown line entry <mod>\n"},
        {"cut inside a key", header + entry.substr(0, entry.find("subType") + 3), "*** unknown parameter <sub>\n"},
        {"cut after a sign", header + entry.substr(0, entry.size() - 1),
         "*** alc-file <x.alc>: line 9 holds no number in <" + entry.substr(0, entry.size() - 1) + ">\n"},
        {"an entry without its last field", header + entry.substr(0, entry.find(";retrieveError")),
         "*** alc-file <x.alc>: line 9 lacks <retrieveError> <" + entry.substr(0, entry.find(";retrieveError")) +
             ">\n"},
        {"an unknown line", header + "hello\n" + entry, "*** unknown line entry <hello>\n"},
        {"a blank line", header + "\n" + entry, "*** unknown line entry <>\n"},
        {"a settings line without \"=\"", without("withSearchForDrawings") + "withSearchForDrawings\n",
         "*** alc-file <x.alc>: line 8 has no \"=\" <withSearchForDrawings>\n"},
        {"a closing \";\"", header + entry + ";", "*** unknown parameter <>\n"},
        {"a \";\" inside a path", header + "#structure#;name=a.prt;path=c:\\w;x\\;modelIs=0",
         "*** unknown parameter <x\\>\n"},
        {"an overlong name", "name=" + std::string(81, 'a') + "\n",
         "*** alc-file <x.alc>: line 1 holds a text longer than 80 characters <name=" + std::string(81, 'a') + ">\n"},
        {"an overlong entry path", header + "#structure#;path=" + std::string(260, 'p'),
         "*** alc-file <x.alc>: line 9 holds a text longer than 259 characters <#structure#;path=" +
             std::string(260, 'p') + ">\n"},
        {"a NUL byte", header + "#structure#;name=a" + std::string(1, '\0') + ".prt",
         "*** alc-file <x.alc>: line 9 holds binary bytes\n"},
        {"an escape byte", "name=a\x1b.prt\n", "*** alc-file <x.alc>: line 1 holds binary bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark();
        alcFileInfo read;
        std::vector<alcStructInfo> list;
        EXPECT_EQ(readAlcText(c.text, "x.alc", &read, &list), -1);
        // Compared for equality, so reading stops at the first fault and gives exactly one line,
        // however much follows.
        EXPECT_EQ(trace(), "  " + c.line);
    }
}

TEST_F(AlcTest, AFileThatCannotBeReadIsTraced) {
    alcFileInfo header;
    std::vector<alcStructInfo> list;
    EXPECT_LT(readAlcFile("c:\\Melgrun\\alc\\none.alc", &header, &list), 0);
    EXPECT_TRUE(has(trace(), "  could not read alcFile <c:\\Melgrun\\alc\\none.alc>\n"));
}

// "c:\w\m.x\a.prt" and "c:\w\m\x\a.prt" share one cache name; each sees only its own.
TEST_F(AlcTest, ACacheOfAnotherModelFileIsNotUsed) {
    // The dot in "m.x" and the separator in "m\x" both end up as a dot, so the two models share
    // the name "c..w.m.x.a.prt.alc". Only the path and name in the header can tell whose cache it
    // is.
    writeAlcFile(headerOf("a.prt", "c:\\w\\m.x\\"), {component("b.prt", 3)});
    alcFileInfo header;
    std::vector<alcStructInfo> list;
    EXPECT_EQ(readAlcFileOfModel("c:\\w\\m\\x\\a.prt", &header, &list), -1);
    EXPECT_TRUE(has(trace(),
                    "  *** alc-file <c:\\Melgrun\\alc\\c..w.m.x.a.prt.alc> holds <c:\\w\\m.x\\a.prt>, not "
                    "<c:\\w\\m\\x\\a.prt> -> do not use it\n"));
    // This file makes the ending ".4" count as a version number below; without it the number would
    // stay in the cache name and no cache would be found.
    writeFile("c:\\w\\m.x\\a.prt.4", "");
    // Five ways to write the same model file. Case, separators, the generic in angle brackets and
    // the version number must not matter when the header is held against it.
    for (const char* modelFile : {"c:\\w\\m.x\\a.prt", "C:\\W\\M.X\\A.PRT", "c:/w/m.x/a.prt", "c:\\w\\m.x\\a<gen>.prt",
                                  "c:\\w\\m.x\\a.prt.4"}) {
        SCOPED_TRACE(modelFile);
        EXPECT_EQ(readAlcFileOfModel(modelFile, &header, &list), 0);
        EXPECT_EQ(list.size(), 1u);
    }
    // The header's folder in either separator, with or without its last one; a name one
    // letter longer or shorter is another file.
    struct Held {
        const char* path;
        const char* name;
        int status;
    };
    // The folder and the name are compared each for itself. The row with "c:\w\m." and "x\a.prt"
    // would give exactly the wanted path if the two were simply joined, and must be refused all
    // the same.
    for (const Held& held : std::vector<Held>{{"c:/w/m.x/", "a.prt", 0},
                                              {"c:\\w\\m.x", "a.prt", 0},
                                              {"C:/W/M.X", "A.prt", 0},
                                              {"c:\\w\\m.x\\", "a.prt1", -1},
                                              {"c:\\w\\m.x\\", "a.pr", -1},
                                              {"c:\\w\\m.", "x\\a.prt", -1},
                                              {"c:\\w\\m.x/", "/a.prt", -1}}) {
        SCOPED_TRACE(std::string(held.path) + " " + held.name);
        // Keeps the header from modelIs on, so that the row's own name and path can go before it.
        const std::string otherLines = std::string(headerText).substr(std::string(headerText).find("modelIs="));
        writeFile("c:\\Melgrun\\alc\\c..w.m.x.a.prt.alc",
                  std::string("name=") + held.name + "\npath=" + held.path + "\n" + otherLines + entryText + "\n");
        EXPECT_EQ(readAlcFileOfModel("c:\\w\\m.x\\a.prt", &header, &list), held.status);
    }
    // Without a folder there is nothing to hold the header against.
    writeFile("c:\\Melgrun\\alc\\.a.prt.alc", std::string(headerText) + entryText + "\n");
    EXPECT_EQ(readAlcFileOfModel("a.prt", &header, &list), 0);
}

// ---- Conversions --------------------------------------------------------------------------------------

TEST_F(AlcTest, RecordsBecomeEntriesAndBack) {
    ModelBuilder("prt").columns({"D"}).instance("I1").write("c:\\w\\gen.prt");
    ModelBuilder("prt").write("c:\\w\\a.prt");
    ModelBuilder("asm").component(11, "a.prt").write("c:\\w\\box.asm");
    // All models are opened before the conversions, as the way back looks for the names among the
    // models in session.
    ProMdl box = open("c:\\w\\box.asm");
    ProMdl a = open("c:\\w\\a.prt");
    ProMdl generic = open("c:\\w\\gen.prt");
    ProMdl instance = nullptr;
    ASSERT_EQ(retrieveModel(std::string("c:\\w\\"), "i1", "prt", &instance), 0);

    visitModelStruct part = {};
    part.modelId = a;
    part.name = "a.prt";
    part.path = "c:\\w\\";
    part.visitType = visitTypeAssembly;
    part.featureType = PRO_FEATURE;
    part.featureId = 11;
    part.featureOwner = box;
    part.featureStatus = 5;
    part.featureIsHidden = 1;
    part.subType = 2;
    // A copy that differs only in having no owner, to show what the owner is needed for.
    visitModelStruct noOwner = part;
    noOwner.featureOwner = nullptr;
    visitModelStruct inst = {};
    inst.modelId = instance;
    inst.name = "i1.prt";
    inst.path = "c:\\w\\";
    inst.modelIs = modelIsInstance;
    inst.visitType = visitTypeGeneric;
    // An instance that could not be retrieved: it has a name but neither a model nor a path.
    visitModelStruct failed = {};
    failed.name = "gone.prt";
    failed.modelIs = modelIsInstance;
    failed.retrieveError = 1;

    std::vector<alcStructInfo> entries;
    convertVisitModelStructToAlcStructInfo({part, noOwner, inst, failed}, &entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(fieldsOf(entries[0]), "a.prt|c:\\w\\|0||1|11|3|5|1|2|-1");
    // Feature id and type mean something only within an owner, so without one both are 0 although
    // the record has 11 and PRO_FEATURE. Status and visibility are kept.
    EXPECT_EQ(fieldsOf(entries[1]), "a.prt|c:\\w\\|0||1|0|0|5|1|2|-1");
    // The generic's name comes from the model, as the record does not hold it. A flag that is 0 in
    // the record is written as -1, here for both featureIsHidden and retrieveError.
    EXPECT_EQ(fieldsOf(entries[2]), "i1.prt|c:\\w\\|1|gen.prt|5|0|0|0|-1|0|-1");
    EXPECT_EQ(fieldsOf(entries[3]), "gone.prt||1||0|0|0|0|-1|0|1");

    // Holds a record beforehand; four records afterwards show that the result replaces the
    // content.
    std::vector<visitModelStruct> records = {part};
    convertAlcStructInfoToVisitModelStruct(headerOf("box.asm", "c:\\w\\"), entries, &records);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].modelId, a);
    // The entries do not name their owner. It is the model of the cache's header, here box.asm.
    EXPECT_EQ(records[0].featureOwner, box);
    EXPECT_EQ(records[0].featureId, 11);
    EXPECT_EQ(records[0].featureStatus, 5);
    EXPECT_EQ(records[0].featureIsHidden, 1);
    // The cache holds no such number, so each record starts with -1 rather than the 0 of the
    // source record.
    EXPECT_EQ(records[0].treeSerialId, -1);
    EXPECT_EQ(records[2].modelId, instance);
    EXPECT_EQ(records[2].genericModelId, generic);
    // No model of this name is in session. The record is kept with null handles and its error
    // flag, so users of the list have to test modelId.
    EXPECT_EQ(records[3].modelId, nullptr);
    EXPECT_EQ(records[3].genericModelId, nullptr);
    EXPECT_EQ(records[3].retrieveError, 1);
    EXPECT_EQ(records[3].path, "");
}

TEST_F(AlcTest, NamesWithoutTypeFindNoModel) {
    ModelBuilder("prt").write("c:\\w\\a.prt");
    ProMdl a = open("c:\\w\\a.prt");
    // The header decides on the owner and the entry on the model, each apart from the other. A
    // fault in one must not cost the other.
    struct Case {
        const char* header;
        const char* entry;
        bool owner;
        bool model;
        std::vector<std::string> lines;
    };
    // A name needs both its parts. The one that is lacking is shown as a star, so "a" is reported
    // as <a.*> and ".prt" as <*.prt>; the wording tells whether the header or an entry is at
    // fault.
    const std::vector<Case> cases = {
        {"a.prt", "a.prt", true, true, {}},
        {"a.prt", "a", true, false, {"  *** please check #structure for model <a.*>\n"}},
        {"a.prt", ".prt", true, false, {"  *** please check #structure for model <*.prt>\n"}},
        {"a", "a.prt", false, true, {"  *** please check alcFile for model <a.*>\n"}},
        {".prt", "a.prt", false, true, {"  *** please check alcFile for model <*.prt>\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " / " + c.entry);
        mark();
        alcStructInfo entry;
        entry.name = c.entry;
        std::vector<visitModelStruct> records;
        convertAlcStructInfoToVisitModelStruct(headerOf(c.header, "c:\\w\\"), {entry}, &records);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].featureOwner, c.owner ? a : nullptr);
        EXPECT_EQ(records[0].modelId, c.model ? a : nullptr);
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(has(trace(), line)) << trace();
        }
    }
}

// The cache's own model is looked up once for all its entries, whether it is in session
// or not; a look that reported a fault is made again for every entry, each reporting it.
TEST_F(AlcTest, TheCachesOwnModelIsLookedUpOnce) {
    ModelBuilder("prt").write("c:\\w\\a.prt");
    ModelBuilder("prt").write("c:\\w\\b.prt");
    ModelBuilder("asm").component(11, "a.prt").component(12, "b.prt").write("c:\\w\\box.asm");
    ProMdl a = open("c:\\w\\a.prt");
    ProMdl b = open("c:\\w\\b.prt");
    // The first and third entry name the same model. Each still costs a look of its own, so only
    // the look for the owner is saved.
    const std::vector<alcStructInfo> entries = {component("a.prt", 11), component("b.prt", 12), component("a.prt", 13)};
    struct Case {
        const char* name;
        const char* header;
        bool boxInSession;
        const char* failure;  // ProMdlInit fails once, for the first look, with this code
        // Three entries need three calls and the owner one more, which makes 4. An owner without a
        // type never gets as far as a call, so 3 remain. After a failed first look the owner is
        // tried again for the second entry and then kept: 3 + 2 = 5.
        int lookups;          // ProMdlInit calls
        int reports;          // lines saying the cache's model could not be had
    };
    const Case cases[] = {
        {"owner in session", "box.asm", true, nullptr, 4, 0},
        {"owner not in session", "box.asm", false, nullptr, 4, 0},
        {"owner without type", "box", true, nullptr, 3, 3},
        {"first look failed", "box.asm", true, "-1", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProMdl box = c.boxInSession ? open("c:\\w\\box.asm") : nullptr;
        if (c.failure != nullptr) {
            // Set up after box.asm was opened, so that the opening cannot use up the one failure.
            standin::injectFailure("ProMdlInit", std::atoi(c.failure));
        }
        mark();
        int before = standin::callCount("ProMdlInit");
        std::vector<visitModelStruct> records;
        convertAlcStructInfoToVisitModelStruct(headerOf(c.header, "c:\\w\\"), entries, &records);
        EXPECT_EQ(standin::callCount("ProMdlInit") - before, c.lookups);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].modelId, a);
        EXPECT_EQ(records[1].modelId, b);
        EXPECT_EQ(records[2].modelId, a);
        bool ownerFound = c.boxInSession && std::string(c.header) == "box.asm";
        for (size_t i = 0; i < records.size(); ++i) {
            // The failure hits the owner of the first entry and not the entry's own model, so the
            // look for the owner comes first.
            bool failedHere = c.failure != nullptr && i == 0;
            EXPECT_EQ(records[i].featureOwner, ownerFound && !failedHere ? box : nullptr) << i;
        }
        std::string lines = trace();
        int reports = 0;
        // Counts the reports by their three stars, moving on by one character after each find.
        for (size_t at = 0; (at = lines.find("***", at)) != std::string::npos; ++at) {
            ++reports;
        }
        EXPECT_EQ(reports, c.reports) << lines;
        standin::clearFailures();
        if (box != nullptr) {
            // Takes box.asm out of the session again, since the next row expects that it is not
            // there. The two parts stay, as all rows share them.
            ASSERT_EQ(ProMdlErase(box), PRO_TK_NO_ERROR);
        }
    }
}

TEST_F(AlcTest, TheHeaderOfAModel) {
    ModelBuilder("prt").columns({"D"}).instance("I1").write("c:\\w\\gen.prt");
    ProMdl generic = open("c:\\w\\gen.prt");
    ProMdl instance = nullptr;
    ASSERT_EQ(retrieveModel(std::string("c:\\w\\"), "i1", "prt", &instance), 0);
    alcFileInfo header;
    fillAlcFileInfoFromModel(instance, &header);
    // The three settings fields stay at -1 whatever is set, as they are filled in only when a
    // cache is written.
    EXPECT_EQ(fieldsOf(header), "i1.prt|c:\\w\\|1|gen.prt|" + std::to_string(getModelSubType(instance)) + "|-1|-1|-1");
    fillAlcFileInfoFromModel(generic, &header);
    // The header still has the values of the instance; the empty generic's name shows that old
    // content is cleared.
    EXPECT_EQ(fieldsOf(header), "gen.prt|c:\\w\\|2||" + std::to_string(getModelSubType(generic)) + "|-1|-1|-1");
}

TEST_F(AlcTest, DeleteAndPrint) {
    writeAlcFile(headerOf("a.prt", "c:\\w\\"), {});
    mark();
    deleteAlcFile("c:\\w\\a.prt");
    EXPECT_FALSE(fileExists("c:\\Melgrun\\alc\\c..w.a.prt.alc"));
    // Deleting a cache that is not there does no harm beyond a second trace line. The first line
    // is written before the attempt, so it alone does not prove that a file was removed.
    deleteAlcFile("c:\\w\\a.prt");
    EXPECT_EQ(trace(),
              "  delete alcFile <c:\\Melgrun\\alc\\c..w.a.prt.alc>\n"
              "  delete alcFile <c:\\Melgrun\\alc\\c..w.a.prt.alc>\n"
              "  could not delete <c:\\Melgrun\\alc\\c..w.a.prt.alc>\n");

    mark();
    alcStructInfo m6 = component("m6.prt", 0);
    m6.visitType = visitTypeGeneric;
    m6.modelIs = modelIsInstance;
    printAlcInfo(headerOf("box.asm", "c:\\w\\", modelIsGeneric), {component("a.prt", 3), m6});
    // Without entries the heading for the structure is left out as well.
    printAlcInfo(headerOf("a.prt", "c:\\w\\"), {});
    // The numbers of the cache are shown by name. The subtype is printed as the header has it, so
    // box.asm appears with that of a part here.
    EXPECT_EQ(trace(),
              "  name: <box.asm>; path: <c:\\w\\>\n"
              "    subType: <PROMDLSTYPE_PART_SOLID>; modelIs: <modelIsGeneric>; genericName: <>\n"
              "      structure:\n"
              "        name: <a.prt>, visitType: <Assembly>, modelIs: <modelIsNormal>, featureStatus: "
              "<PRO_FEAT_ACTIVE>\n"
              "        name: <m6.prt>, visitType: <Generic>, modelIs: <modelIsInstance>, featureStatus: "
              "<PRO_FEAT_ACTIVE>\n"
              "  name: <a.prt>; path: <c:\\w\\>\n"
              "    subType: <PROMDLSTYPE_PART_SOLID>; modelIs: <modelIsNormal>; genericName: <>\n");
}

}  // namespace
