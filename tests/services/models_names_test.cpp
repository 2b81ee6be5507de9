// Model names, paths, type conversions, family roles, the current model and the
// splitting of instance names.
#include <algorithm>

#include "models.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "trace.h"

namespace {

class ModelsNamesTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_EQ(startAddin(), 0);
        standin::journalClear();
    }
};

TEST_F(ModelsNamesTest, TypeTextsAndCodes) {
    struct Case {
        const char* text;
        int code;  // getModelTypeFromExtension
    };
    const std::vector<Case> fromText = {
        {"prt", PRO_PART},    {"PRT", PRO_PART},    {"Asm", PRO_ASSEMBLY}, {"drw", PRO_DRAWING}, {"SEC", PRO_3DSECTION},
        {"lay", PRO_LAYOUT},  {"frm", PRO_DWGFORM}, {"mfg", PRO_MFG},      {"rep", PRO_REPORT},  {"mrk", PRO_MARKUP},
        {"dgm", PRO_DIAGRAM}, {"XPR", -1},          {"XAS", -1},           {"xyz", -1},          {"", -1},
    };
    for (const Case& c : fromText) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(getModelTypeFromExtension(std::string(c.text)), c.code);
    }
    EXPECT_EQ(getModelTypeFromExtension(std::nullopt), -1);

    struct Back {
        int code;
        const char* text;  // getExtensionFromModelType
    };
    const std::vector<Back> fromCode = {
        {PRO_ASSEMBLY, "ASM"},
        {PRO_PART, "PRT"},
        {PRO_DRAWING, "DRW"},
        {PRO_3DSECTION, "SEC"},
        {PRO_2DSECTION, "???"},
        {PRO_LAYOUT, "LAY"},
        {PRO_DWGFORM, "FRM"},
        {PRO_MFG, "MFG"},
        {PRO_REPORT, "REP"},
        {PRO_MARKUP, "MRK"},
        {PRO_DIAGRAM, "DGM"},
        {3, "???"},
        {0, "???"},
    };
    for (const Back& c : fromCode) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(getExtensionFromModelType(c.code), c.text);
    }
    // Each answer stays valid after the next call.
    const char* part = getExtensionFromModelType(PRO_PART);
    getExtensionFromModelType(PRO_DRAWING);
    EXPECT_STREQ(part, "PRT");
}

TEST_F(ModelsNamesTest, SplittFeatureNameSeparatesInstanceAndGeneric) {
    struct Case {
        const char* text;
        const char* instance;
        const char* generic;
        const char* type;
        int result;
    };
    const std::vector<Case> cases = {
        {"m6<screw>.prt", "m6", "screw", "prt", 0},
        {"m6<screw>.prt.3", "m6", "screw", "prt", 0},
        {"screw.prt", "screw", "screw", "prt", -1},
        {"screw.prt.12", "screw", "screw", "prt", -1},
        {"M8<BOLT>.asm", "M8", "BOLT", "asm", 0},
        {"odd>.prt", "odd>", "", "prt", 0},  // no "<": the whole name, no generic
        {"m6<>.prt", "m6", "", "prt", 0},    // an empty generic stays empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string instance = "x";
        std::string generic = "x";
        std::string type = "x";
        EXPECT_EQ(splittFeatureName(std::string(c.text), &instance, &generic, &type), c.result);
        EXPECT_EQ(instance, c.instance);
        EXPECT_EQ(generic, c.generic);
        EXPECT_EQ(type, c.type);
    }
    EXPECT_NE(traceText().find("splittFeatureName (m6<screw>.prt.3) -> instance: <m6>, generic: <screw>, type: "
                               "<prt>, status: <0>\n"),
              std::string::npos);
}

TEST_F(ModelsNamesTest, DiffOfNameListsIgnoresCase) {
    std::vector<std::string> diff = {"stale"};
    getDiffOfCharModelNameLists({"a.prt", "B.asm", "c.drw"}, {"b.ASM", "x.prt"}, &diff);
    EXPECT_EQ(diff, (std::vector<std::string>{"a.prt", "c.drw"}));
    EXPECT_TRUE(containsBlock(traceText(),
                              "-<T>-   diffList:\n"
                              "-<T>-     0: a.prt\n"
                              "-<T>-     1: c.drw\n"));

    getDiffOfCharModelNameLists({"a.prt"}, {"A.PRT"}, &diff);
    EXPECT_TRUE(diff.empty());
}

TEST_F(ModelsNamesTest, FailedFeatureIdsFitOneLine) {
    printFaileIdentifiers(nullptr);

    int* ids = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, reinterpret_cast<ProArray*>(&ids)), 0);
    for (int id : {7, 12, 40}) {
        ASSERT_EQ(ProArrayObjectAdd(reinterpret_cast<ProArray*>(&ids), -1, 1, &id), 0);
    }
    printFaileIdentifiers(ids);
    ProArrayFree(reinterpret_cast<ProArray*>(&ids));

    // 400 ids of six digits: the line stops before 1024 characters, the count stays.
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, reinterpret_cast<ProArray*>(&ids)), 0);
    for (int i = 0; i < 400; ++i) {
        int id = 100000 + i;
        ASSERT_EQ(ProArrayObjectAdd(reinterpret_cast<ProArray*>(&ids), -1, 1, &id), 0);
    }
    printFaileIdentifiers(ids);
    ProArrayFree(reinterpret_cast<ProArray*>(&ids));

    std::string trace = traceText();
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-   *** count identifieres: <0>\n"
                              "-<T>-   *** count identifieres: <3>\n"
                              "-<T>-   *** 7, 12, 40\n"
                              "-<T>-   *** count identifieres: <400>\n"));
    std::vector<std::string> lines = linesOf(trace);
    const std::string prefix = "-<T>-   *** 100000, 100001";
    auto longLine =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    ASSERT_NE(longLine, lines.end());
    // 128 ids make 6 + 127 * 8 = 1022 characters; one more would pass 1023.
    std::string idText = longLine->substr(std::string("-<T>-   *** ").size());
    EXPECT_EQ(idText.size(), 1022u);
    EXPECT_EQ(idText.substr(idText.size() - 8), ", 100127");
}

}  // namespace
