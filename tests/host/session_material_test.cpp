// Materials of parts: the list and current material of the model file, setting the
// current one, material files read from the working directory, and their data.
#include <cwchar>
#include <string>
#include <vector>

#include "ProMaterial.h"
#include "ProMdl.h"
#include "materialFile.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Writes part and material files into a fake working directory, retrieves the parts as an add-in
// would, and checks the error codes, names and values the host gives back. The helpers turn host
// structures into plain strings and build material handles from a part and a name. A file has to
// be written before it is retrieved or read, and a material has to belong to the part before it
// can become current or give data. One test skips the parts and feeds text straight to the parser.
class SessionMaterial : public HostFixture {
  protected:
    // c:\work\bolt.prt: materials STEEL, ALU, current STEEL.
    ProMdl bolt() {
        ModelBuilder builder("prt");
        builder.file().material = "STEEL";
        builder.file().materials = {"STEEL", "ALU"};
        builder.write("c:\\work\\bolt.prt");
        return retrieved("bolt", PRO_PART);
    }
    ProMdl retrieved(const std::string& name, int type) {
        // Each byte becomes one wide character, which is right only for plain ASCII names.
        std::wstring wide(name.begin(), name.end());
        ProMdl model = nullptr;
        // A function that returns a value cannot use ASSERT, so a failed retrieve is recorded and
        // the test goes on with a null model.
        EXPECT_EQ(ProMdlRetrieve(wide.c_str(), type, &model), 0) << name;
        return model;
    }
    static std::vector<std::string> materialsOf(ProMdl part) {
        ProMaterial* list = nullptr;
        std::vector<std::string> names;
        // Every error comes back as an empty list, so a caller cannot tell a refusal from a part
        // without materials. Tests that care about the code call ProPartMaterialsGet themselves.
        if (ProPartMaterialsGet(part, &list) != 0) {
            return names;
        }
        int count = 0;
        EXPECT_EQ(ProArraySizeGet(list, &count), 0);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(list[i].part, part);
            names.push_back(standin::narrowText(list[i].name));
        }
        // The caller owns the array. ProArrayFree takes the address of a ProArray, so the typed
        // pointer is copied into one first; without the free, the count of live arrays in the
        // first test would not return to its start.
        ProArray array = list;
        EXPECT_EQ(ProArrayFree(&array), 0);
        return names;
    }
    static std::string currentOf(ProMdl part) {
        ProMaterial material = {};
        ProError result = ProMaterialCurrentGet(part, &material);
        // An error is given in angle brackets, so code -4 reads "<-4>" and cannot be mistaken for
        // a material name in a comparison.
        return result == 0 ? standin::narrowText(material.name) : "<" + std::to_string(result) + ">";
    }
    static ProMaterial materialOf(ProMdl part, const wchar_t* name) {
        ProMaterial material = {};
        // Copying one character less than the field holds keeps the last zero of the initialised
        // structure, so even a name that is cut short stays terminated.
        wcsncpy(material.name, name, PRO_NAME_SIZE - 1);
        material.part = part;
        return material;
    }
    static bool modified(ProMdl model) {
        ProBoolean flag = PRO_B_FALSE;
        EXPECT_EQ(ProMdlModificationVerify(model, &flag), 0);
        return flag == PRO_B_TRUE;
    }
    // The lines vary on purpose: letter case, spacing around the equals sign, a CRLF ending, a
    // blank line, a comment, signs, an exponent and a value with spaces in it. The test that reads
    // this text checks each value, and also a key that is left out here.
    static const char* steelText() {
        return "# structural steel\n"
               "young_modulus      = 210000\n"
               "Poisson_Ratio=0.3\r\n"
               "\n"
               "mass_density       = 7.85e-9\n"
               "hardness           = -12.5\n"
               "condition          = annealed at 650 C\n"
               "init_bend_y_factor = +0.5\n"
               "bend_table         = TABLE_1\n";
    }
};

TEST_F(SessionMaterial, PartsGiveTheMaterialsOfTheirModelFile) {
    // Taken before any list is fetched; the same count afterwards shows that the material calls
    // left no array behind.
    int before = standin::liveArrays();
    ProMdl part = bolt();
    EXPECT_EQ(materialsOf(part), (std::vector<std::string>{"STEEL", "ALU"}));
    EXPECT_EQ(currentOf(part), "STEEL");
    EXPECT_EQ(standin::liveArrays(), before);

    ModelBuilder("prt").write("c:\\work\\plain.prt");
    ProMdl plain = retrieved("plain", PRO_PART);
    ProMaterial* list = nullptr;
    EXPECT_EQ(ProPartMaterialsGet(plain, &list), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(list, nullptr) << "no array when there is none";
    EXPECT_EQ(currentOf(plain), "<-4>");

    // Other kinds, null and stale handles are refused.
    ModelBuilder("asm").write("c:\\work\\box.asm");
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    ProMaterial material = {};
    // The cast gives both elements the type ProMdl, without which the type of the braced list
    // could not be deduced.
    for (ProMdl refused : {box, static_cast<ProMdl>(nullptr)}) {
        EXPECT_EQ(ProPartMaterialsGet(refused, &list), PRO_TK_BAD_INPUTS);
        EXPECT_EQ(ProMaterialCurrentGet(refused, &material), PRO_TK_BAD_INPUTS);
        EXPECT_EQ(ProMaterialfileRead(refused, L"steel.mtl"), PRO_TK_BAD_INPUTS);
    }
    // The variable keeps its old value after the erase, so it now stands for a handle the host
    // once gave out and must no longer accept.
    ASSERT_EQ(ProMdlErase(plain), 0);
    EXPECT_EQ(ProMaterialCurrentGet(plain, &material), PRO_TK_BAD_INPUTS);
    ProMaterial stale = materialOf(plain, L"STEEL");
    EXPECT_EQ(ProMaterialCurrentSet(&stale), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProMaterialCurrentSet(nullptr), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionMaterial, OnlyAMaterialOfThePartBecomesCurrent) {
    ProMdl part = bolt();
    // The lower-case name finds STEEL, so names match without regard to case. Setting what is
    // current already succeeds but does not count as a change.
    ProMaterial steel = materialOf(part, L"steel");
    EXPECT_EQ(ProMaterialCurrentSet(&steel), 0);
    EXPECT_FALSE(modified(part)) << "already current";

    ProMaterial brass = materialOf(part, L"BRASS");
    EXPECT_EQ(ProMaterialCurrentSet(&brass), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(currentOf(part), "STEEL");
    EXPECT_FALSE(modified(part));

    ProMaterial alu = materialOf(part, L"alu");
    EXPECT_EQ(ProMaterialCurrentSet(&alu), 0);
    EXPECT_EQ(currentOf(part), "ALU") << "the name as the part has it";
    EXPECT_TRUE(modified(part));
}

TEST_F(SessionMaterial, MaterialFilesOfTheWorkingDirectoryJoinThePart) {
    ProMdl part = bolt();
    // The case on disk differs from the case asked for below, so the file lookup ignores it too.
    // The material is named after the file without its extension, in capitals: brass.mat gives
    // BRASS.
    writeFile("c:\\work\\Steel.MTL", steelText());
    writeFile("c:\\work\\brass.mat", "hardness = 3\n");

    // STEEL is one of the part's already: it keeps its place and takes the file's data.
    ASSERT_EQ(ProMaterialfileRead(part, L"steel.mtl"), 0);
    ASSERT_EQ(ProMaterialfileRead(part, L"brass.mat"), 0);
    EXPECT_EQ(materialsOf(part), (std::vector<std::string>{"STEEL", "ALU", "BRASS"}));
    EXPECT_EQ(currentOf(part), "STEEL") << "reading does not make it current";
    EXPECT_TRUE(modified(part));

    ProMaterial steel = materialOf(part, L"Steel");
    ProMaterialData data = {};
    // A value planted beforehand. The text has no such key, so reading 0.0 afterwards proves that
    // the call overwrites the whole structure and not just the keys it found.
    data.emissivity = 9.0;
    ASSERT_EQ(ProMaterialDataGet(&steel, &data), 0);
    EXPECT_EQ(data.young_modulus, 210000.0);
    EXPECT_EQ(data.poisson_ratio, 0.3);
    EXPECT_EQ(data.mass_density, 7.85e-9);
    EXPECT_EQ(data.hardness, -12.5);
    EXPECT_EQ(data.init_bend_y_factor, 0.5);
    EXPECT_EQ(data.emissivity, 0.0) << "a key left out";
    EXPECT_EQ(standin::narrowText(data.condition), "annealed at 650 C");
    EXPECT_EQ(standin::narrowText(data.bend_table), "TABLE_1");

    // A material of the model file has no data; one the part lacks is refused.
    ProMaterial alu = materialOf(part, L"ALU");
    // Planted again, because the data of STEEL is still in the structure and must not show through
    // as data of ALU.
    data.hardness = 1.0;
    ASSERT_EQ(ProMaterialDataGet(&alu, &data), 0);
    EXPECT_EQ(data.hardness, 0.0);
    EXPECT_EQ(data.young_modulus, 0.0);
    EXPECT_EQ(standin::narrowText(data.condition), "");
    ProMaterial copper = materialOf(part, L"COPPER");
    EXPECT_EQ(ProMaterialDataGet(&copper, &data), PRO_TK_E_NOT_FOUND);

    // Reading again replaces the data without a second entry.
    writeFile("c:\\work\\brass.mat", "hardness = 4\n");
    ASSERT_EQ(ProMaterialfileRead(part, L"BRASS.MAT"), 0);
    ProMaterial brass = materialOf(part, L"BRASS");
    ASSERT_EQ(ProMaterialDataGet(&brass, &data), 0);
    EXPECT_EQ(data.hardness, 4.0);
    EXPECT_EQ(materialsOf(part).size(), 3u);
}

TEST_F(SessionMaterial, FileNamesTheHostRefusesOrCannotFind) {
    ProMdl part = bolt();
    // This file exists, so the two cases below that give a path to it are refused for the form of
    // the name and not because nothing is there.
    makeFolder("c:\\mat");
    writeFile("c:\\mat\\steel.mtl", "hardness = 1\n");
    writeFile("c:\\work\\steel.txt", "hardness = 1\n");
    // Both long names exist on disk as well. The one of 32 characters is refused for its length
    // alone, while 31 is the longest that is accepted.
    writeFile("c:\\work\\" + std::string(32, 'a') + ".mtl", "hardness = 1\n");
    writeFile("c:\\work\\" + std::string(31, 'b') + ".mtl", "hardness = 1\n");
    struct Case {
        std::wstring file;
        ProError result;
    };
    const std::vector<Case> cases = {
        {L"steel.mtl", PRO_TK_E_NOT_FOUND},  // only in c:\mat, not in the working directory
        {L"steel.txt", PRO_TK_BAD_INPUTS},
        {L"steel", PRO_TK_BAD_INPUTS},
        {L".mtl", PRO_TK_BAD_INPUTS},
        {L"c:\\mat\\steel.mtl", PRO_TK_BAD_INPUTS},
        {L"..\\mat\\steel.mtl", PRO_TK_BAD_INPUTS},
        {std::wstring(32, L'a') + L".mtl", PRO_TK_BAD_INPUTS},
        {std::wstring(31, L'b') + L".mtl", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(standin::narrowText(c.file.c_str()));
        EXPECT_EQ(ProMaterialfileRead(part, c.file.c_str()), c.result);
    }
    // Of all the cases only the last adds a material; the refused ones leave the list as it was.
    EXPECT_EQ(materialsOf(part), (std::vector<std::string>{"STEEL", "ALU", std::string(31, 'B')}));
    EXPECT_TRUE(standin::journalOf("note").empty());
    EXPECT_EQ(ProMaterialfileRead(part, nullptr), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionMaterial, AnInvalidMaterialFileIsRefusedAndNamed) {
    ProMdl part = bolt();
    // The first line is good and the second is not. The whole file is refused, so no material BAD
    // appears and the part stays unmodified.
    writeFile("c:\\work\\bad.mtl", "young_modulus = 1\nhardness = hard\n");
    standin::journalClear();
    EXPECT_EQ(ProMaterialfileRead(part, L"bad.mtl"), PRO_TK_INVALID_FILE);
    EXPECT_EQ(materialsOf(part), (std::vector<std::string>{"STEEL", "ALU"}));
    EXPECT_FALSE(modified(part));
    auto notes = standin::journalOf("note");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "material file c:\\work\\bad.mtl: line 2: hardness: expected a number, found <hard>");
}

TEST_F(SessionMaterial, MaterialTextFaults) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"hardness 3\n", "line 1: expected \"key = value\""},
        {"\n# c\ncolour = red\n", "line 3: unknown key <colour>"},
        {"= 3\n", "line 1: unknown key <>"},
        {"hardness = 3\nHARDNESS = 4\n", "line 2: key <hardness> given twice (first on line 1)"},
        {"hardness =\n", "line 1: hardness: expected a number, found <>"},
        {"hardness = 3 mm\n", "line 1: hardness: expected a number, found <3 mm>"},
        {"hardness = inf\n", "line 1: hardness: expected a number, found <inf>"},
        {"hardness = 1e999\n", "line 1: hardness: expected a number, found <1e999>"},
        {"hardness = ++3\n", "line 1: hardness: expected a number, found <++3>"},
        {"bend_table = 12345678901234567890123456789012\n", "line 1: bend_table: longer than 31 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        standin::MaterialData data;
        data.hardness = 7.0;
        std::string fault;
        EXPECT_FALSE(standin::readMaterialText(c.text, &data, &fault));
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(data.hardness, 7.0) << "nothing is taken from a refused file";
    }

    standin::MaterialData data;
    std::string fault;
    // The longest condition taken is 80 characters; 81 is refused below. An empty text is valid,
    // as no key is required.
    std::string longest = "condition = " + std::string(80, 'x') + "\nbend_table = = T\n";
    ASSERT_TRUE(standin::readMaterialText(longest, &data, &fault)) << fault;
    EXPECT_EQ(data.condition, std::string(80, 'x'));
    EXPECT_EQ(data.bend_table, "= T") << "split at the first \"=\"";
    EXPECT_FALSE(standin::readMaterialText("condition = " + std::string(81, 'x'), &data, &fault));
    EXPECT_TRUE(standin::readMaterialText("", &data, &fault));
}

TEST_F(SessionMaterial, ReadDataStaysInTheSession) {
    ProMdl part = bolt();
    writeFile("c:\\work\\brass.mat", "hardness = 3\n");
    ASSERT_EQ(ProMaterialfileRead(part, L"brass.mat"), 0);
    ProMaterial brass = materialOf(part, L"BRASS");
    ASSERT_EQ(ProMaterialCurrentSet(&brass), 0);
    ASSERT_EQ(ProMdlSave(part), 0);
    ASSERT_EQ(ProMdlErase(part), 0);

    // The saved part lists the material by name; its data came from the file read
    // into the part that is gone.
    ProMdl again = retrieved("bolt", PRO_PART);
    EXPECT_EQ(materialsOf(again), (std::vector<std::string>{"STEEL", "ALU", "BRASS"}));
    EXPECT_EQ(currentOf(again), "BRASS");
    // The old handle died with the erased part, so the same structure is pointed at the new one;
    // its name still fits.
    brass.part = again;
    ProMaterialData data = {};
    ASSERT_EQ(ProMaterialDataGet(&brass, &data), 0);
    EXPECT_EQ(data.hardness, 0.0);
}

}  // namespace
