// Importing foreign part files: what the host recognises, what it refuses, and the new,
// unsaved part an import brings into session.
#include <string>
#include <vector>

#include "ProIntfimport.h"
#include "ProMaterial.h"
#include "ProMdl.h"
#include "foreignPart.h"
#include "modelFile.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Exercises what the format tolerates: CRLF line ends, a comment, a blank line, and blanks around
// a line. A string value runs to the end of its line, so the comma in "Mounting bracket, left"
// belongs to it, and NOTE with nothing after its type is an empty string.
const char* const bracketText =
    "VKSTANDIN-FOREIGN-PART 1\r\n"
    "# from the supplier\r\n"
    "\r\n"
    "  parameter LENGTH double 120.5  \r\n"
    "parameter DESCRIPTION string Mounting bracket, left\r\n"
    "parameter HOLES integer -4\r\n"
    "parameter MACHINED boolean true\r\n"
    "parameter NOTE string\r\n"
    "material STEEL\r\n";

class SessionImport : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeFile("c:\\import\\bracket.prt", bracketText);
        ModelBuilder("prt").parameter("D", ModelBuilder::number(6)).write("c:\\import\\bolt.prt");
        writeFile("c:\\import\\notes.prt", "a text file someone named .prt\n");
        writeFile("c:\\import\\broken.prt", "VKSTANDIN-FOREIGN-PART 1\nparameter HOLES integer four\n");
    }

    // Fixes the import type and the part type for the plain case. The refusal test calls the host
    // function itself, because it varies the model type.
    ProError create(const wchar_t* file, const wchar_t* name, ProMdl* model) {
        return ProIntfimportModelCreate(file, VK_INTF_IMPORT_FOREIGN_PART, PRO_PART, name, nullptr, nullptr, model);
    }
};

TEST_F(SessionImport, OnlyAForeignPartIsRecognised) {
    struct Case {
        const char* name;
        const wchar_t* file;
        int importType;
        ProError result;
        size_t notes;
    };
    // The first line decides between two answers: without it the file is simply not a foreign
    // part, E_NOT_FOUND with no note, while with it a later fault gives INVALID_FILE and one note
    // in the journal. The relative path starts from c:\work, so "..\import" leads to the same
    // bracket.prt.
    const std::vector<Case> cases = {
        {"a foreign part", L"c:\\import\\bracket.prt", VK_INTF_IMPORT_FOREIGN_PART, 0, 0},
        {"relative to the working directory", L"..\\import\\bracket.prt", VK_INTF_IMPORT_FOREIGN_PART, 0, 0},
        {"a model file of the host's own", L"c:\\import\\bolt.prt", VK_INTF_IMPORT_FOREIGN_PART, PRO_TK_E_NOT_FOUND, 0},
        {"some other text", L"c:\\import\\notes.prt", VK_INTF_IMPORT_FOREIGN_PART, PRO_TK_E_NOT_FOUND, 0},
        {"a foreign part with a fault", L"c:\\import\\broken.prt", VK_INTF_IMPORT_FOREIGN_PART, PRO_TK_INVALID_FILE, 1},
        {"no such file", L"c:\\import\\gone.prt", VK_INTF_IMPORT_FOREIGN_PART, PRO_TK_CANT_OPEN, 0},
        {"a folder", L"c:\\import", VK_INTF_IMPORT_FOREIGN_PART, PRO_TK_CANT_OPEN, 0},
        {"another import type", L"c:\\import\\bracket.prt", 5, PRO_TK_BAD_INPUTS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the number of notes below belongs to this case alone and not
        // to an earlier one.
        standin::journalClear();
        // The value -1 is a marker: the function sets the type on success and must leave it as it
        // was on failure.
        ProMdlType type = -1;
        EXPECT_EQ(ProIntfimportSourceTypeGet(c.file, c.importType, &type), c.result);
        EXPECT_EQ(type, c.result == 0 ? PRO_PART : -1);
        auto notes = standin::journalOf("note");
        // An ASSERT, because notes[0] is read below and must exist.
        ASSERT_EQ(notes.size(), c.notes);
        if (c.notes > 0) {
            EXPECT_EQ(notes[0].text,
                      "foreign part file c:\\import\\broken.prt: line 2: HOLES: expected an integer from -2147483648 "
                      "to 2147483647, found <four>");
        }
        // Recognising a file brings nothing into session.
        ProMdl model = nullptr;
        EXPECT_EQ(ProMdlInit(L"bracket", PRO_PART, &model), PRO_TK_E_NOT_FOUND);
    }
}

// The imported part is new: modified, without file or folder, until its first save puts
// it into the working directory.
TEST_F(SessionImport, AnImportedPartHasNoFolderUntilItIsSaved) {
    ProMdl bracket = nullptr;
    ASSERT_EQ(create(L"c:\\import\\bracket.prt", L"bracket", &bracket), 0);
    ProMdl found = nullptr;
    // The part was created as "bracket" and is looked up as "BRACKET". Lookup ignores case and
    // must return the same handle, not a second model.
    ASSERT_EQ(ProMdlInit(L"BRACKET", PRO_PART, &found), 0);
    EXPECT_EQ(found, bracket);
    ProMdldata data = {};
    ASSERT_EQ(ProMdlDataGet(bracket, &data), 0);
    // The host reports name and type in capitals, whatever case the import was given. Device and
    // path stay empty and the version 0 until the save further down.
    EXPECT_EQ(standin::narrowText(data.name), "BRACKET");
    EXPECT_EQ(standin::narrowText(data.type), "PRT");
    EXPECT_EQ(standin::narrowText(data.device), "");
    EXPECT_EQ(standin::narrowText(data.path), "");
    EXPECT_EQ(data.version, 0);
    ProBoolean modified = PRO_B_FALSE;
    ASSERT_EQ(ProMdlModificationVerify(bracket, &modified), 0);
    EXPECT_EQ(modified, PRO_B_TRUE);
    ProMaterial material = {};
    ASSERT_EQ(ProMaterialCurrentGet(bracket, &material), 0);
    EXPECT_EQ(standin::narrowText(material.name), "STEEL");

    // The first save picks the working directory, not the folder of the foreign file. It raises
    // the version from 0 to 1, which also becomes the end of the file name, bracket.prt.1, and
    // clears the modified flag.
    ASSERT_EQ(ProMdlSave(bracket), 0);
    ASSERT_EQ(ProMdlDataGet(bracket, &data), 0);
    EXPECT_EQ(standin::narrowText(data.device), "c");
    EXPECT_EQ(standin::narrowText(data.path), "\\work\\");
    EXPECT_EQ(data.version, 1);
    ASSERT_EQ(ProMdlModificationVerify(bracket, &modified), 0);
    EXPECT_EQ(modified, PRO_B_FALSE);
    standin::ModelFile saved;
    std::string fault;
    // Reads the saved file with the reader for the host's own format, which shows that the save
    // converts the part instead of copying the foreign text.
    ASSERT_TRUE(standin::readModelText(readFile("c:\\work\\bracket.prt.1"), "bracket.prt.1", &saved, &fault)) << fault;
    // The parameters keep the order of the foreign file, so the indexes below follow bracketText:
    // LENGTH, DESCRIPTION, HOLES, MACHINED, NOTE.
    ASSERT_EQ(saved.parameters.size(), 5u);
    EXPECT_EQ(saved.parameters[0].name, "LENGTH");
    EXPECT_EQ(saved.parameters[0].value.number, 120.5);
    EXPECT_EQ(saved.parameters[1].value.text, "Mounting bracket, left");
    EXPECT_EQ(saved.parameters[2].value.integer, -4);
    EXPECT_TRUE(saved.parameters[3].value.boolean);
    EXPECT_EQ(saved.parameters[4].value.text, "");
    EXPECT_EQ(saved.material, "STEEL");
    // The foreign file stays as it was.
    EXPECT_EQ(readFile("c:\\import\\bracket.prt"), bracketText);
}

TEST_F(SessionImport, WhatAnImportRefuses) {
    // Puts a part named bolt into session, for two uses: the new name "Bolt" clashes with it
    // despite the capital letter, and its handle serves as the starting value of model below.
    ModelBuilder("prt").write("c:\\work\\bolt.prt");
    ProMdl bolt = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"bolt", PRO_PART, &bolt), 0);
    struct Case {
        const char* name;
        const wchar_t* file;
        int modelType;
        const wchar_t* newName;
        ProError result;
    };
    const std::vector<Case> cases = {
        {"a name in session", L"c:\\import\\bracket.prt", PRO_PART, L"Bolt", PRO_TK_E_FOUND},
        {"an empty name", L"c:\\import\\bracket.prt", PRO_PART, L"", PRO_TK_INVALID_NAME},
        {"a name with a type", L"c:\\import\\bracket.prt", PRO_PART, L"bracket.prt", PRO_TK_INVALID_NAME},
        {"a name of 32 characters", L"c:\\import\\bracket.prt", PRO_PART, L"B234567890123456789012345678901X",
         PRO_TK_INVALID_NAME},
        {"as an assembly", L"c:\\import\\bracket.prt", PRO_ASSEMBLY, L"bracket", PRO_TK_BAD_INPUTS},
        {"a model file of the host's own", L"c:\\import\\bolt.prt", PRO_PART, L"other", PRO_TK_E_NOT_FOUND},
        {"a foreign part with a fault", L"c:\\import\\broken.prt", PRO_PART, L"broken", PRO_TK_INVALID_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a valid handle, so that finding nullptr afterwards proves the call cleared
        // it. A refused import must not leave the caller with an older model in hand.
        ProMdl model = bolt;
        EXPECT_EQ(ProIntfimportModelCreate(c.file, VK_INTF_IMPORT_FOREIGN_PART, c.modelType, c.newName, nullptr,
                                           nullptr, &model),
                  c.result);
        EXPECT_EQ(model, nullptr);
    }
    int count = 0;
    ProMdl* models = nullptr;
    ASSERT_EQ(ProSessionMdlList(PRO_PART, &models, &count), 0);
    // The one part is bolt, retrieved at the start. A higher count would mean that a refused
    // import had left a part behind in session.
    EXPECT_EQ(count, 1);
    // The list is a host array that belongs to the caller. The address of the pointer is passed,
    // hence the cast of &models and not of models.
    standin::hostArrayFree(reinterpret_cast<ProArray*>(&models));
}

// Calls the text parser directly, without the host fixture, since it needs neither files nor a
// session.
TEST(ForeignPartText, FaultsNameTheLine) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"", "line 1: expected \"VKSTANDIN-FOREIGN-PART 1\""},
        {"\nVKSTANDIN-FOREIGN-PART 1\n", "line 1: expected \"VKSTANDIN-FOREIGN-PART 1\""},
        {"VKSTANDIN-FOREIGN-PART 2\n", "line 1: expected \"VKSTANDIN-FOREIGN-PART 1\""},
        {"VKSTANDIN-FOREIGN-PART 1\nfeature 12\n",
         "line 2: unknown keyword <feature> (expected parameter or material)"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter\n", "line 2: expected a parameter name of 1 to 31 characters, found <>"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter A.B double 1\n",
         "line 2: expected a parameter name of 1 to 31 characters, found <A.B>"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter A double 1\n\nparameter a double 2\n",
         "line 4: the parameter a is given twice"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter A noteId 1\n",
         "line 2: A: expected the type double, string, integer or boolean, found <noteId>"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter A double 1,5\n", "line 2: A: expected a number, found <1,5>"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter A double inf\n", "line 2: A: expected a number, found <inf>"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter A integer 2147483648\n",
         "line 2: A: expected an integer from -2147483648 to 2147483647, found <2147483648>"},
        {"VKSTANDIN-FOREIGN-PART 1\nparameter A boolean yes\n", "line 2: A: expected true or false, found <yes>"},
        {"VKSTANDIN-FOREIGN-PART 1\nmaterial STEEL\nmaterial ALU\n", "line 3: a second material"},
        {"VKSTANDIN-FOREIGN-PART 1\nmaterial MILD STEEL\n",
         "line 2: expected a material name of 1 to 31 characters without blanks, found <MILD STEEL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        standin::ForeignPart part;
        std::string fault;
        EXPECT_FALSE(standin::readForeignPartText(c.text, &part, &fault));
        EXPECT_EQ(fault, c.fault);
    }
    standin::ForeignPart part;
    std::string fault;
    // 81 characters, one more than a string value may have.
    std::string longValue = "VKSTANDIN-FOREIGN-PART 1\nparameter S string " + std::string(81, 'x') + "\n";
    EXPECT_FALSE(standin::readForeignPartText(longValue, &part, &fault));
    EXPECT_EQ(fault, "line 2: S: the value is longer than 80 characters");
    // The header alone, even without a line end, is a complete foreign part. The same part object
    // went through the failed read above, so the empty list also shows that nothing from that read
    // is left in it.
    ASSERT_TRUE(standin::readForeignPartText("VKSTANDIN-FOREIGN-PART 1", &part, &fault)) << fault;
    EXPECT_TRUE(part.parameters.empty());
    EXPECT_EQ(part.material, "");
}

}  // namespace
