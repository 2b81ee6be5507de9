// Names of enumeration values and the trace printers built on them.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <set>
#include <string>

#include "ProMdl.h"
#include "models.h"
#include "nameTables.h"
#include "settings.h"
#include "support/fixture.h"
#include "trace.h"

namespace {

// Checks the functions that turn codes into names and the printers that write those names to the
// trace. Pure lookups run as plain TESTs, while the printers need this fixture and have their
// output caught by stdoutOf and compared letter by letter. Expected lines start with the base
// indentation of two spaces, so a printer that shifts the shared indentation must put it back
// before it returns.
class NameTablesTest : public HostFixture {
  protected:
    void SetUp() override {
        // The override replaces the base version, so the host is set up only if it is called here
        // explicitly.
        HostFixture::SetUp();
        useServiceDefaults(false);
    }
};

// ---- Name functions -----------------------------------------------------------------------

TEST(NameTables, NamesAndUnknownTextsAtTheBoundaries) {
    struct Case {
        const char* table;
        // The lookups share this signature, so one loop can run the cases of different tables.
        const char* (*name)(int);
        int value;
        const char* expected;
    };
    // Values are picked at the ends of the tables, just outside them and in gaps. Layer status 4
    // is unknown although 3 and 5 have names, and unit 3 is unknown although 2 and 11 have names.
    // Feature status -1 has a name of its own, while -2 does not. Booleans have no unknown text: 7
    // and -1 give PRO_B_FALSE just like 0.
    const Case cases[] = {
        {"subtype", getModelSubTypeName, 0, "PROMDLSTYPE_NONE"},
        {"subtype", getModelSubTypeName, 8, "PROMDLSTYPE_ASM_INTCHG_SUBST"},
        {"subtype", getModelSubTypeName, 30, "PROMDLSTYPE_MANIKIN_SEG"},
        {"subtype", getModelSubTypeName, 31, "*** unknown subType ???\n"},
        {"subtype", getModelSubTypeName, -1, "*** unknown subType ???\n"},
        {"feature", getFeatureStatusName, 0, "PRO_FEAT_ACTIVE"},
        {"feature", getFeatureStatusName, 2, "PRO_FEAT_FAMTAB_SUPPRESSED"},
        {"feature", getFeatureStatusName, 6, "PRO_FEAT_UNREGENERATED"},
        {"feature", getFeatureStatusName, -1, "*** PRO_FEAT_INVALID"},
        {"feature", getFeatureStatusName, 7, "*** unknown feature status"},
        {"feature", getFeatureStatusName, 9, "*** unknown feature status"},
        {"feature", getFeatureStatusName, -2, "*** unknown feature status"},
        {"visitType", getVisitTypeName, 0, "None"},
        {"visitType", getVisitTypeName, 3, "Dependencies"},
        {"visitType", getVisitTypeName, 7, "Other"},
        {"visitType", getVisitTypeName, 8, "*** unknown visitType"},
        {"visitType", getVisitTypeName, -1, "*** unknown visitType"},
        {"modelIs", getModelIsName, 0, "modelIsNormal"},
        {"modelIs", getModelIsName, 3, "modelIsInstanceAndGeneric"},
        {"modelIs", getModelIsName, 4, "*** unknown modelIs"},
        {"layer", getLayerDisplayStatusName, -1, "PRO_LAYER_TYPE_NONE"},
        {"layer", getLayerDisplayStatusName, 1, "PRO_LAYER_TYPE_NORMAL"},
        {"layer", getLayerDisplayStatusName, 3, "PRO_LAYER_TYPE_BLANK"},
        {"layer", getLayerDisplayStatusName, 4, "*** unknown layer display status type"},
        {"layer", getLayerDisplayStatusName, 5, "PRO_LAYER_TYPE_HIDDEN"},
        {"layer", getLayerDisplayStatusName, 0, "*** unknown layer display status type"},
        {"unit", getUnitTypeName, 1, "inches"},
        {"unit", getUnitTypeName, 2, "feet"},
        {"unit", getUnitTypeName, 3, "*** unknown unit type"},
        {"unit", getUnitTypeName, 11, "mm"},
        {"unit", getUnitTypeName, 13, "M"},
        {"unit", getUnitTypeName, 14, "mcm"},
        {"unit", getUnitTypeName, 15, "*** unknown unit type"},
        {"boolean", getProBooleanName, 1, "PRO_B_TRUE"},
        {"boolean", getProBooleanName, 0, "PRO_B_FALSE"},
        {"boolean", getProBooleanName, 7, "PRO_B_FALSE"},
        {"boolean", getProBooleanName, -1, "PRO_B_FALSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.value));
        // Compares the characters, not the pointers. The unknown subtype text ends with a line
        // break that belongs to the result, unlike the other unknown texts.
        EXPECT_STREQ(c.name(c.value), c.expected);
    }
}

// Both pointers are taken before either is read. If the names were built in one shared buffer, the
// second call would overwrite the first and it would read PRO_FEAT_INACTIVE.
TEST(NameTables, NamesStayValidAfterLaterCalls) {
    const char* first = getFeatureStatusName(5);
    const char* second = getFeatureStatusName(1);
    EXPECT_STREQ(first, "PRO_FEAT_SUPPRESSED");
    EXPECT_STREQ(second, "PRO_FEAT_INACTIVE");
}

// Unlike getModelSubTypeName, which answers an unknown code with a text, the description is null
// for 31 and -1, so callers must test it before printing. The 31 rows match the codes 0 to 30.
TEST(NameTables, SubtypeDescriptionsKeepTheirWording) {
    EXPECT_STREQ(getModelSubTypeDescription(0), "no subtype");
    EXPECT_STREQ(getModelSubTypeDescription(7), "Interchange Assembly (both func & subst)");
    EXPECT_STREQ(getModelSubTypeDescription(8), "Substutional interchange");
    EXPECT_STREQ(getModelSubTypeDescription(21), "diaface");
    EXPECT_STREQ(getModelSubTypeDescription(30), "Sub-assembly/part Manikin");
    EXPECT_EQ(getModelSubTypeDescription(31), nullptr);
    EXPECT_EQ(getModelSubTypeDescription(-1), nullptr);
    EXPECT_EQ(modelSubTypeTable.size(), 31u);
}

TEST(NameTables, ItemTypesCoverTheHostEnumeration) {
    // Must be fatal, because front() and back() below are undefined on an empty table.
    ASSERT_EQ(proTypeTable.size(), 163u);
    EXPECT_EQ(proTypeTable.front().code, -5);
    EXPECT_EQ(proTypeTable.back().code, 71000);
    struct Case {
        int value;
        const char* expected;
    };
    // The codes do not form one run. 9, 0, -3 and 11031 lie between the first code, -5, and the
    // last, 71000, yet have no row; -6 and 71001 lie just outside. A lookup therefore has to match
    // the exact code and cannot use it as an index.
    const Case cases[] = {
        {-5, "PRO_TYPE_DIR"},
        {-2, "PRO_TYPE_INVALID"},
        {-1, "PRO_TYPE_UNUSED"},
        {1, "PRO_ASSEMBLY"},
        {3, "PRO_FEATURE"},
        {117, "PRO_LAYER"},
        {1000, "PRO_CONTOUR"},
        {10018, "PRO_PATREL_FIRST_DIR"},
        {11999, "PRO_MESH_MESH"},
        {70024, "PRO_MDO_SLOT_AXIS"},
        {71000, "PRO_COLSN_DATA"},
        {9, "*** unknown ProType"},
        {0, "*** unknown ProType"},
        {-3, "*** unknown ProType"},
        {-6, "*** unknown ProType"},
        {71001, "*** unknown ProType"},
        {11031, "*** unknown ProType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(getProTypeName(c.value), c.expected);
    }
}

// The toolkit header's own item-type and model-type values must name the same rows.
TEST(NameTables, ItemTypesAgreeWithTheToolkitHeader) {
    struct Case {
        int value;
        const char* expected;
    };
    // The left side is the value the header gives at compile time, not a number typed here. If a
    // row's code differed from the header's, the lookup would return another name or the unknown
    // text.
    const Case cases[] = {
        {PRO_TYPE_UNUSED, "PRO_TYPE_UNUSED"},
        {PRO_ASSEMBLY, "PRO_ASSEMBLY"},
        {PRO_PART, "PRO_PART"},
        {PRO_FEATURE, "PRO_FEATURE"},
        {PRO_DRAWING, "PRO_DRAWING"},
        {PRO_3DSECTION, "PRO_3DSECTION"},
        {PRO_2DSECTION, "PRO_2DSECTION"},
        {PRO_LAYOUT, "PRO_LAYOUT"},
        {PRO_DWGFORM, "PRO_DWGFORM"},
        {PRO_MFG, "PRO_MFG"},
        {PRO_REPORT, "PRO_REPORT"},
        {PRO_MARKUP, "PRO_MARKUP"},
        {PRO_LAYER, "PRO_LAYER"},
        {PRO_DIAGRAM, "PRO_DIAGRAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(getProTypeName(c.value), c.expected);
    }
}

// A repeated value would hide the later row behind the first.
TEST(NameTables, NoTableRepeatsAValue) {
    // The tables have different row types, so the lambda is generic and asks only for a `code`
    // member. A multiset keeps repeated codes, which the comparison below depends on.
    auto codesOf = [](auto rows) {
        std::multiset<int> codes;
        for (const auto& row : rows) {
            codes.insert(row.code);
        }
        return codes;
    };
    auto expectUnique = [](const char* table, const std::multiset<int>& codes) {
        // A set drops repeats, so the sizes differ as soon as one code occurs twice: codes 1, 2, 2
        // give 2 against 3. A failure names the table but not the code.
        EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), codes.size()) << table;
    };
    // The tables are listed by hand, so a new one is covered only after it is added here.
    expectUnique("subtypes", codesOf(modelSubTypeTable));
    expectUnique("feature states", codesOf(featureStatusTable));
    expectUnique("visit types", codesOf(visitTypeTable));
    expectUnique("modelIs", codesOf(modelIsTable));
    expectUnique("layer states", codesOf(layerDisplayStatusTable));
    expectUnique("units", codesOf(unitTypeTable));
    expectUnique("item types", codesOf(proTypeTable));
    expectUnique("mfg types", codesOf(mfgTypeTable));
    expectUnique("assembly configurations", codesOf(assemblyConfigurationTable));
    expectUnique("ext ref types", codesOf(extRefTypeTable));
    expectUnique("ext ref states", codesOf(extRefStateTable));
    expectUnique("ext ref errors", codesOf(extRefErrorTable));
}

// ---- Printers -------------------------------------------------------------------------------

TEST_F(NameTablesTest, FeatureStatusLinesAreOneStepDeeper) {
    struct Case {
        int status;
        const char* expected;
    };
    // Four spaces are the base indentation of two plus one step of two, which the printer adds
    // itself. Status -1 and the unknown status 7 carry the "*** " mark, the others do not.
    const Case cases[] = {
        {0, "    PRO_FEAT_ACTIVE: feature is active\n"},
        {2, "    PRO_FEAT_FAMTAB_SUPPRESSED: feature is suppessed by family table functionality\n"},
        {4, "    PRO_FEAT_PROG_SUPPRESSED: feature is suppressed by Pro/PROGRAM functionality\n"},
        {6, "    PRO_FEAT_UNREGENERATED: feature is active but unregenerated\n"},
        {-1, "    *** PRO_FEAT_INVALID: input was invalid\n"},
        {7, "    *** unknown feature status\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(stdoutOf([&] { printFeatureStatus(c.status); }), c.expected);
        // The width is shared state. A path through the printer that left without stepping back,
        // such as the one for unknown codes, would push the following lines further to the right.
        EXPECT_EQ(traceIndentWidth, 2);
    }
}

// Error lines still reach the trace while it is off (TRACE_ERRORS_ALWAYS); plain ones do not.
TEST_F(NameTablesTest, ErrorLinesAreWrittenWhileTheTraceIsOff) {
    settings.TRACE_ERRORS_ALWAYS = 1;
    settings.TRACE_OFF_AT_WORK = -1;
    traceOff();
    std::string out = stdoutOf([] {
        // Of the five calls, this one and the reference state below write plain lines and must
        // stay silent. The other three write lines marked "*** " and come through.
        printFeatureStatus(0);
        printFeatureStatus(-1);
        printFeatureStatus(12);
        // State 2 is unknown, but its text has no "*** " mark, so it counts as a plain line and is
        // dropped. The mark decides, not whether the code is known.
        printExtRefState(2);
        printExtRefError(7, "child");
    });
    EXPECT_EQ(out,
              "    *** PRO_FEAT_INVALID: input was invalid\n"
              "    *** unknown feature status\n"
              "  *** unknown error: <7>\n");
    // Letting error lines through must not switch the trace back on; the switch still has to read
    // as off afterwards.
    EXPECT_EQ(traceEnabled, -1);
}

// The known codes have a gap: 20 is known, 21 is not, and 100 and 101 are known again. The text
// for an unknown type has no "*** " mark, unlike the one for an unknown feature status.
TEST_F(NameTablesTest, ExternalReferenceTypeLines) {
    struct Case {
        int type;
        const char* expected;
    };
    const Case cases[] = {
        {1,
         "  PRO_EXT_GEOM_REF: all out of solid references, created in assembly context, kept in plins, sections, "
         "draft sections\n"},
        {4,
         "  PRO_EXT_REL_REF: out of solid references, , kept in symbols used for relations. Can be \"to solid\" or "
         "feature, geometry references.\n"},
        {9, "  PRO_MFG_INFO_REF: Mfg Info references.  Kept in mfg feat, always \"to solid\"\n"},
        {20, "  PRO_MEMBER_REFS: Component models of assembly members.\n"},
        {100, "  PRO_ALL_EXT_REF_TYPES: All the types except for PRO_LOC_GEOM_REF and PRO_LOC_REL_REF\n"},
        {101, "  PRO_ALL_REF_TYPES: All ref types\n"},
        {0, "  unknown reference type ...\n"},
        {21, "  unknown reference type ...\n"},
        {102, "  unknown reference type ...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(stdoutOf([&] { printExtRefType(c.type); }), c.expected);
    }
    EXPECT_EQ(extRefTypeTable.size(), 22u);
}

// State 2 lies inside the range of known states but has no row, so it gets the same text as 11 and
// -1. State 8 is the one case here that writes three lines.
TEST_F(NameTablesTest, ExternalReferenceStateLines) {
    struct Case {
        int state;
        const char* expected;
    };
    const Case cases[] = {
        {0, "  PRO_REF_NOT_FOUND = PRO_COPIED_REF_NOT_FOUND: references are not found\n"},
        {3,
         "  PRO_REF_EXCLUDED = PRO_COPIED_REF_EXCLUDED: \"master\" model currently is excluded by Simp Rep or by "
         "Family Table.\n"},
        {8,
         "  PRO_REF_INVALID: Referenced entity is not valid. For example:\n"
         "                   - Straight edge becomes non straight\n"
         "                   - Planar surface becomes non planar\n"},
        {9, "  PRO_REF_ALTERNATE: alternate ...\n"},
        {10, "  PRO_REF_QUILT = PRO_COPIED_REF_QUILT: quilt ...\n"},
        {2, "  unknown reference state ...\n"},
        {11, "  unknown reference state ...\n"},
        {-1, "  unknown reference state ...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(stdoutOf([&] { printExtRefState(c.state); }), c.expected);
    }
}

// Each of the three lines of state 8 is a trace line of its own, so each gets the indentation.
TEST_F(NameTablesTest, ExternalReferenceStateLinesFollowTheIndentation) {
    // Raises the shared indentation by one step, so the three lines start two columns further
    // right than in the table above. It is lowered again right after the capture, before the
    // comparison.
    traceIndent();
    std::string out = stdoutOf([] { printExtRefState(8); });
    traceOutdent();
    EXPECT_EQ(out,
              "    PRO_REF_INVALID: Referenced entity is not valid. For example:\n"
              "                     - Straight edge becomes non straight\n"
              "                     - Planar surface becomes non planar\n");
}

// The second argument is put into just some of the messages: with -4, "child" gives "No child of
// type are found", while -39, -26 and -1 print the same text whatever is passed.
TEST_F(NameTablesTest, ExternalReferenceErrorLines) {
    struct Case {
        ProError status;
        const char* what;
        const char* expected;
    };
    // A null word prints as nothing, which leaves two spaces in "or  infos". Status 0 has no
    // success text and is reported as an unknown error, so the printer suits failed calls only.
    const Case cases[] = {
        {-39, "child", "  PRO_TK_E_IN_USE: infos is not NULL.\n"},
        {-26, "child", "  PRO_TK_NOT_VALID: The solid or the reference type is not valid for this query.\n"},
        {-10, "parent",
         "  PRO_TK_OUT_OF_MEMORY: There are too many references in model to fit them into an array. Some "
         "references will be excluded.\n"},
        {-4, "child", "  PRO_TK_E_NOT_FOUND: No child of type are found.\n"},
        {-4, "parent", "  PRO_TK_E_NOT_FOUND: No parent of type are found.\n"},
        {-2, "parent",
         "  PRO_TK_BAD_INPUTS: Invalid solid handler or invalid reference type, or parent infos is NULL.\n"},
        {-2, nullptr, "  PRO_TK_BAD_INPUTS: Invalid solid handler or invalid reference type, or  infos is NULL.\n"},
        {-1, "child", "  PRO_TK_GENERAL_ERROR: The operation failed.\n"},
        {0, "child", "  *** unknown error: <0>\n"},
        {-3, "parent", "  *** unknown error: <-3>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(stdoutOf([&] { printExtRefError(c.status, c.what); }), c.expected);
    }
}

// Values 0 to 3 print a name after the label. With 4 or -1 the line is marked as an error and
// repeats the label, not the wrong number. A null label prints as empty, so the line begins with
// the colon.
TEST_F(NameTablesTest, AssemblyConfigurationLines) {
    struct Case {
        const char* label;
        int configuration;
        const char* expected;
    };
    const Case cases[] = {
        {"PRO_INTF_EXPORT_STEP", 0, "  PRO_INTF_EXPORT_STEP: PRO_OUTPUT_ASSEMBLY_FLAT_FILE\n"},
        {"PRO_INTF_EXPORT_STEP", 2, "  PRO_INTF_EXPORT_STEP: PRO_OUTPUT_ASSEMBLY_MULTI_FILES\n"},
        {"PRO_INTF_EXPORT_JT", 3, "  PRO_INTF_EXPORT_JT: PRO_OUTPUT_ASSEMBLY_PARTS\n"},
        {"PRO_INTF_EXPORT_JT", 4, "  *** assemblyConfiguration: no correct value for <PRO_INTF_EXPORT_JT>!!!\n"},
        {"PRO_INTF_EXPORT_JT", -1, "  *** assemblyConfiguration: no correct value for <PRO_INTF_EXPORT_JT>!!!\n"},
        {nullptr, 1, "  : PRO_OUTPUT_ASSEMBLY_SINGLE_FILE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuration);
        EXPECT_EQ(stdoutOf([&] { printAssemblyConfiguration(c.label, c.configuration); }), c.expected);
    }
}

TEST_F(NameTablesTest, ModelDataPrintsSevenLines) {
    // Zeroing the whole structure leaves its text fields terminated, so one that is not filled
    // prints as empty instead of running on.
    ProMdldata data = {};
    std::wcscpy(data.name, L"BOLT");
    std::wcscpy(data.type, L"PRT");
    // The path holds no drive letter; that is kept apart in device, and the two are printed on
    // separate lines without being joined.
    std::wcscpy(data.path, L"\\work\\proj\\");
    std::wcscpy(data.device, L"c");
    std::wcscpy(data.host, L"");
    data.version = 3;
    // A negative value shows that the number is printed with its sign.
    data.subclass = -7;
    EXPECT_EQ(stdoutOf([&] { printModelData(data); }),
              "  name:     <BOLT>\n"
              "  type:     <PRT>\n"
              "  path:     <\\work\\proj\\>\n"
              "  device:   <c>\n"
              "  host:     <>\n"
              "  version:  <3>\n"
              "  subclass: <-7>\n");
}

// A field filled to its capacity prints in full and nothing beyond it.
TEST_F(NameTablesTest, ModelDataFieldsAtFullWidth) {
    ProMdldata data = {};
    // wcscpy also writes the closing zero, so 80 letters take 81 elements of the field, and the
    // 260 of the path below take 261. Longer strings here would write past the arrays.
    std::wstring name(80, L'n');
    std::wcscpy(data.name, name.c_str());
    std::wstring path(260, L'p');
    std::wcscpy(data.path, path.c_str());
    std::string out = stdoutOf([&] { printModelData(data); });
    // Both brackets belong to the searched text. A shortened name would have too few letters
    // between them, and a read past the end would put something before the closing bracket.
    EXPECT_NE(out.find("  name:     <" + std::string(80, 'n') + ">\n"), std::string::npos);
    EXPECT_NE(out.find("  path:     <" + std::string(260, 'p') + ">\n"), std::string::npos);
}

// A model the host cannot describe: its name prints empty and the type as unknown.
TEST_F(NameTablesTest, ManufacturingTypeOfNoModelIsUnknown) {
    // With null two things must be traced: the failed host call, and after it the type as unknown
    // with an empty name between the brackets. The printer goes on after the error instead of
    // returning early.
    std::string out = stdoutOf([] { printMfgType(nullptr); });
    // The search stops before the status, so the test does not fix which error the host gives for
    // null.
    EXPECT_NE(out.find("*** printMfgType() -> ProMfgTypeGet() : "), std::string::npos) << out;
    // ends_with makes the unknown type the last line written, while other lines may come before
    // it.
    EXPECT_TRUE(out.ends_with("  *** mfgType <>: unknow mfgType?\n")) << out;
}

}  // namespace
