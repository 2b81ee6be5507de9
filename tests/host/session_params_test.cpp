// Parameters of models and features, family-table rows, columns and cells, the older
// table interface, feature groups and the typed reads, as the stand-in host answers them.
#include <cwchar>
#include <string>
#include <vector>

#include "ProAsmcomp.h"
#include "ProDevelop.h"
#include "ProFamtable.h"
#include "ProFeature.h"
#include "ProModelitem.h"
#include "ProParameter.h"
#include "ProSolid.h"
#include "ProUI.h"
#include "ProWindows.h"
#include "modelFile.h"
#include "modelSession.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Builds models with parameters, family tables, features and groups, writes them to disk,
// retrieves them and checks what the host answers through its parameter, table, group and prompt
// calls. The fixture's helpers make the small handle structures and values that those calls take,
// and two callbacks gather visited names into a vector. A handle only names a thing: making a row
// or a column does not check that it exists, and the later call decides. Tests that change
// something also check the model's modified flag, which refused calls must leave alone.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The vector travels through the untyped data pointer, so the caller must pass exactly that type.
// Returning no error keeps the visit going, and since names are appended, a vector used twice has
// to be cleared in between.
ProError collectName(ProParameter* parameter, ProError, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(standin::narrowText(parameter->name));
    return PRO_TK_NO_ERROR;
}

ProError collectRow(ProFaminstance* instance, ProError, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(standin::narrowText(instance->name));
    return PRO_TK_NO_ERROR;
}

class SessionParams : public HostFixture {
  protected:
    ProMdl retrieved(const std::string& name, int type) {
        ProMdl model = nullptr;
        // On failure the test goes on with a null model, because ASSERT is not allowed in a
        // function that returns a value.
        EXPECT_EQ(ProMdlRetrieve(wide(name).c_str(), type, &model), 0) << name;
        return model;
    }

    ProModelitem itemOf(ProMdl model) {
        ProModelitem item = {};
        EXPECT_EQ(ProMdlToModelitem(model, &item), 0);
        return item;
    }

    // Hands the error back instead of checking it, because some tests expect the parameter to be
    // absent. Names are found without regard to case.
    ProError parameter(ProModelitem* item, const std::string& name, ProParameter* out) {
        return ProParameterInit(item, wide(name).c_str(), out);
    }

    static ProParamvalue integer(int value) {
        ProParamvalue made = {};
        made.type = PRO_PARAM_INTEGER;
        made.integer = value;
        return made;
    }
    static ProParamvalue text(const std::string& value) {
        ProParamvalue made = {};
        made.type = PRO_PARAM_STRING;
        // The copy is bounded by the host's line size, and a text that does not fit fails the test
        // here rather than later.
        EXPECT_EQ(standin::copyToWide(made.text, PRO_LINE_SIZE, value), 0);
        return made;
    }

    bool modified(ProMdl model) {
        ProBoolean flag = PRO_B_FALSE;
        EXPECT_EQ(ProMdlModificationVerify(model, &flag), 0);
        return flag == PRO_B_TRUE;
    }

    // screw.prt: a generic with the columns D (double) and MAT (string) and three
    // rows; M8 is a generic too (M8_LONG below it).
    ProMdl screws() {
        // PART_NO is a parameter but no column of the top table, which the tests use for cells
        // that must not be found and for adding a column. It is a column only of the table below
        // M8. The last argument of the first two rows is the verification state read back later;
        // M10 leaves it out and reads back 2.
        ModelBuilder screw("prt");
        screw.parameter("D", ModelBuilder::number(6.0))
            .parameter("MAT", ModelBuilder::text("steel"))
            .parameter("PART_NO", ModelBuilder::integer(100));
        screw.columns({"D", "MAT"})
            .instance("M6", {}, 0)
            .instance("M8", {{"D", ModelBuilder::number(8.0)}}, 1)
            .instance("M10", {{"MAT", ModelBuilder::text("brass")}});
        screw.nestedColumns("M8", {"PART_NO"}).nestedInstance("M8", "M8_LONG", {{"PART_NO", ModelBuilder::integer(7)}});
        screw.write("c:\\work\\screw.prt");
        return retrieved("screw", PRO_PART);
    }

    // Succeeds for a name the table lacks, such as M12. Whether the row exists shows only in
    // ProFaminstanceCheck or when a value is asked for.
    ProFaminstance row(ProMdl generic, const std::string& name) {
        ProFamtable table = {};
        EXPECT_EQ(ProFamtableInit(generic, &table), 0);
        ProFaminstance instance = {};
        EXPECT_EQ(ProFaminstanceInit(wide(name).c_str(), &table, &instance), 0);
        return instance;
    }

    // No table is involved here, so a column for a parameter the generic lacks can be made too;
    // ProFamtableItemAdd is what refuses it.
    static ProFamtableItem column(const std::string& name) {
        ProFamtableItem item = {};
        EXPECT_EQ(ProFamtableItemInit(PRO_FAM_ITEM_PARAMETER, wide(name).c_str(), &item), 0);
        return item;
    }
};

TEST_F(SessionParams, ValuesKeepTheirTypeAndAChangeMarksTheModel) {
    ModelBuilder part("prt");
    part.parameter("LENGTH", ModelBuilder::number(1.5))
        .parameter("DESC", ModelBuilder::text("bolt"))
        .parameter("QTY", ModelBuilder::integer(4))
        .parameter("STD", ModelBuilder::boolean(true));
    // These two are put straight into the file's data. The note holds its id, 12, in the integer
    // member. The last member of BROKEN is set, which makes its value unreadable although the
    // parameter itself is found.
    part.file().parameters.push_back(standin::Parameter{"NOTE", {standin::PARAM_NOTE_ID, 0.0, "", 12, false}, false});
    part.file().parameters.push_back(standin::Parameter{"BROKEN", ModelBuilder::integer(1), true});
    part.write("c:\\work\\bolt.prt");
    ProMdl bolt = retrieved("bolt", PRO_PART);
    ProModelitem item = itemOf(bolt);
    EXPECT_FALSE(modified(bolt));

    struct Case {
        const char* name;
        int type;
        double number;
        const char* text;
        int integer;
        ProBoolean boolean;
    };
    // Each row also states what the members of the other types must be, zero or empty, so a value
    // put into the wrong member is caught. Two names differ in case from the file.
    const Case cases[] = {{"length", PRO_PARAM_DOUBLE, 1.5, "", 0, 0},
                          {"DESC", PRO_PARAM_STRING, 0, "bolt", 0, 0},
                          {"Qty", PRO_PARAM_INTEGER, 0, "", 4, 0},
                          {"STD", PRO_PARAM_BOOLEAN, 0, "", 0, 1},
                          {"NOTE", PRO_PARAM_NOTE_ID, 0, "", 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProParameter found = {};
        ASSERT_EQ(parameter(&item, c.name, &found), 0);
        ProParamvalue value = {};
        ASSERT_EQ(ProParameterValueGet(&found, &value), 0);
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.number, c.number);
        EXPECT_EQ(standin::narrowText(value.text), c.text);
        EXPECT_EQ(value.integer, c.integer);
        EXPECT_EQ(value.boolean, c.boolean);
    }
    ProParameter broken = {};
    ProParamvalue value = {};
    ASSERT_EQ(parameter(&item, "BROKEN", &broken), 0);
    EXPECT_EQ(ProParameterValueGet(&broken, &value), PRO_TK_GENERAL_ERROR);

    // Another type is refused and changes nothing; the same type is written.
    ProParameter qty = {};
    ASSERT_EQ(parameter(&item, "QTY", &qty), 0);
    // The text "5" is not converted for an integer parameter. The flag checked after it also shows
    // that the reads above did not mark the model.
    ProParamvalue asText = text("5");
    EXPECT_EQ(ProParameterValueSet(&qty, &asText), PRO_TK_BAD_INPUTS);
    EXPECT_FALSE(modified(bolt));
    ProParamvalue five = integer(5);
    EXPECT_EQ(ProParameterValueSet(&qty, &five), 0);
    ASSERT_EQ(ProParameterValueGet(&qty, &value), 0);
    EXPECT_EQ(value.integer, 5);
    EXPECT_TRUE(modified(bolt));
    int status = -1;
    // The same write that marks the model as modified leaves the solid waiting for regeneration.
    EXPECT_EQ(ProSolidRegenerationstatusGet(bolt, &status), 0);
    EXPECT_EQ(status, PRO_SOLID_NEEDS_REGENERATION);

    // A string that is not ended within the host's line is refused.
    ProParameter desc = {};
    ASSERT_EQ(parameter(&item, "DESC", &desc), 0);
    ProParamvalue unended = text("x");
    // Overwrites every character of the field including the terminator, so the host has to stop at
    // the size of the field and not search on for an end.
    std::wmemset(unended.text, L'a', PRO_LINE_SIZE);
    EXPECT_EQ(ProParameterValueSet(&desc, &unended), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionParams, ItemsCreateDeleteAndVisitTheirOwnParameters) {
    ModelBuilder box("asm");
    box.parameter("DESC", ModelBuilder::text("box")).component(11, "bolt.prt");
    // The last feature is the component just added, number 11, so this parameter belongs to it and
    // not to the assembly.
    box.lastFeature().parameters.push_back(standin::Parameter{"BOM_REPORT_QUANTITY", ModelBuilder::integer(3), false});
    box.write("c:\\work\\box.asm");
    ModelBuilder("prt").write("c:\\work\\bolt.prt");
    ProMdl assembly = retrieved("box", PRO_ASSEMBLY);
    ProModelitem item = itemOf(assembly);

    ProParamvalue value = text("new");
    // "desc" clashes with DESC because case is ignored, while a new name keeps the spelling it was
    // created with, as the visit below shows.
    EXPECT_EQ(ProParameterCreate(&item, L"desc", &value, nullptr), PRO_TK_E_FOUND);
    EXPECT_EQ(ProParameterCreate(&item, L"Color", &value, nullptr), 0);
    // PRO_NAME_SIZE characters leave no room for the terminator, so this is the shortest name that
    // is too long.
    std::wstring tooLong(PRO_NAME_SIZE, L'N');
    EXPECT_EQ(ProParameterCreate(&item, tooLong.c_str(), &value, nullptr), PRO_TK_BAD_INPUTS);
    std::vector<std::string> names;
    EXPECT_EQ(ProParameterVisit(&item, nullptr, collectName, &names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"DESC", "Color"}));

    ProParameter color = {};
    ASSERT_EQ(parameter(&item, "COLOR", &color), 0);
    EXPECT_EQ(ProParameterDelete(&color), 0);
    EXPECT_EQ(parameter(&item, "COLOR", &color), PRO_TK_E_NOT_FOUND);

    // The component feature has its own parameters, apart from the model's.
    ProModelitem feature = {};
    ASSERT_EQ(ProModelitemInit(assembly, 11, PRO_FEATURE, &feature), 0);
    names.clear();
    EXPECT_EQ(ProParameterVisit(&feature, nullptr, collectName, &names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"BOM_REPORT_QUANTITY"}));
    ProModelitem bolt = itemOf(retrieved("bolt", PRO_PART));
    // An owner without parameters gives not-found, unlike a visit that ran to its end.
    EXPECT_EQ(ProParameterVisit(&bolt, nullptr, collectName, &names), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionParams, CellsReadTheGenericsValueUntilTheyHoldTheirOwn) {
    ProMdl generic = screws();
    struct Case {
        const char* row;
        const char* column;
        int type;
        double number;
        const char* text;
        bool isDefault;
    };
    // M6 holds no value of its own, so its D reads 6.0 from the generic and counts as default. M8
    // has its own 8.0, and M10 its own MAT in place of steel.
    const Case cases[] = {{"M6", "D", PRO_PARAM_DOUBLE, 6.0, "", true},
                          {"m8", "d", PRO_PARAM_DOUBLE, 8.0, "", false},
                          {"M10", "MAT", PRO_PARAM_STRING, 0, "brass", false},
                          {"M6", "MAT", PRO_PARAM_STRING, 0, "steel", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + "." + c.column);
        ProFaminstance instance = row(generic, c.row);
        ProFamtableItem item = column(c.column);
        ProParamvalue value = {};
        ASSERT_EQ(ProFaminstanceValueGet(&instance, &item, &value), 0);
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.number, c.number);
        EXPECT_EQ(standin::narrowText(value.text), c.text);
        ProBoolean isDefault = PRO_B_FALSE;
        EXPECT_EQ(ProFaminstanceFamtableItemIsDefault(&instance, &item, &isDefault), 0);
        EXPECT_EQ(isDefault == PRO_B_TRUE, c.isDefault);
    }

    ProFaminstance m6 = row(generic, "M6");
    ProFamtableItem mat = column("MAT");
    ProFamtableItem partNo = column("PART_NO");
    ProParamvalue value = text("alu");
    EXPECT_FALSE(modified(generic));
    // The generic has PART_NO, but its table has no such column, so there is no cell to write. The
    // next call finds the column but brings an integer for a string. Neither may mark the generic.
    EXPECT_EQ(ProFaminstanceValueSet(&m6, &partNo, &value), PRO_TK_E_NOT_FOUND);
    ProParamvalue number = integer(3);
    EXPECT_EQ(ProFaminstanceValueSet(&m6, &mat, &number), PRO_TK_BAD_INPUTS);
    EXPECT_FALSE(modified(generic));
    EXPECT_EQ(ProFaminstanceValueSet(&m6, &mat, &value), 0);
    EXPECT_TRUE(modified(generic));
    ProParamvalue read = {};
    ASSERT_EQ(ProFaminstanceValueGet(&m6, &mat, &read), 0);
    EXPECT_EQ(standin::narrowText(read.text), "alu");
    // A star is not stored as text: it empties the cell, which then reads the generic's steel
    // again in place of alu.
    ProParamvalue star = text("*");
    EXPECT_EQ(ProFaminstanceValueSet(&m6, &mat, &star), 0);
    ASSERT_EQ(ProFaminstanceValueGet(&m6, &mat, &read), 0);
    EXPECT_EQ(standin::narrowText(read.text), "steel");

    ProFaminstance nobody = row(generic, "M12");
    EXPECT_EQ(ProFaminstanceCheck(&nobody), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProFaminstanceValueGet(&nobody, &mat, &read), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProFaminstanceCheck(&m6), 0);
}

TEST_F(SessionParams, AColumnIsAddedOnceForAParameterTheGenericHas) {
    ProMdl generic = screws();
    ProFamtable table = {};
    ASSERT_EQ(ProFamtableInit(generic, &table), 0);
    ProFamtableItem partNo = column("part_no");
    ProFamtableItem missing = column("WEIGHT");
    // A column needs a parameter of that name in the generic. The refusal must come before
    // anything changes, hence the check of the flag.
    EXPECT_EQ(ProFamtableItemAdd(&table, &missing), PRO_TK_E_NOT_FOUND);
    EXPECT_FALSE(modified(generic));
    EXPECT_EQ(ProFamtableItemAdd(&table, &partNo), 0);
    EXPECT_EQ(ProFamtableItemAdd(&table, &partNo), PRO_TK_E_FOUND);
    EXPECT_TRUE(modified(generic));
    // Two columns from the builder and the one added; the second attempt to add it did not count.
    EXPECT_EQ(protdo_num_columns(generic), 3);

    // Every row has the new column at its default; a saved generic keeps it.
    ProFaminstance m10 = row(generic, "M10");
    ProBoolean isDefault = PRO_B_FALSE;
    EXPECT_EQ(ProFaminstanceFamtableItemIsDefault(&m10, &partNo, &isDefault), 0);
    EXPECT_EQ(isDefault, PRO_B_TRUE);
    ProParamvalue seven = integer(7);
    EXPECT_EQ(ProFaminstanceValueSet(&m10, &partNo, &seven), 0);
    // Saving writes a new numbered file, screw.prt.1, instead of replacing screw.prt.
    ASSERT_EQ(ProMdlSave(generic), 0);
    EXPECT_NE(readFile("c:\\work\\screw.prt.1").find("\"PART_NO\": 7"), std::string::npos)
        << readFile("c:\\work\\screw.prt.1");
}

TEST_F(SessionParams, RowsAreVisitedAndTheirInstancesRetrievedAndErased) {
    ProMdl generic = screws();
    ProFamtable table = {};
    ASSERT_EQ(ProFamtableInit(generic, &table), 0);
    std::vector<std::string> rows;
    EXPECT_EQ(ProFamtableInstanceVisit(&table, collectRow, nullptr, &rows), 0);
    // M8_LONG is absent because the visit covers the rows of this table and does not go down into
    // the nested one.
    EXPECT_EQ(rows, (std::vector<std::string>{"M6", "M8", "M10"}));

    struct Case {
        const char* row;
        int verification;
    };
    for (const Case& c : {Case{"M6", 0}, Case{"M8", 1}, Case{"M10", 2}}) {
        SCOPED_TRACE(c.row);
        ProFaminstance instance = row(generic, c.row);
        int status = -1;
        EXPECT_EQ(ProFaminstanceIsVerified(&instance, &status), 0);
        EXPECT_EQ(status, c.verification);
    }

    ProFaminstance m10 = row(generic, "M10");
    ProMdl model = nullptr;
    // Both calls look only among the models in session and never build the instance, so they find
    // nothing until ProFaminstanceRetrieve has run. After that the same handle is given each time.
    EXPECT_EQ(ProFaminstanceMdlGet(&m10, &model), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProFaminstanceErase(&m10), PRO_TK_E_NOT_FOUND);
    ASSERT_EQ(ProFaminstanceRetrieve(&m10, &model), 0);
    ProMdl again = nullptr;
    EXPECT_EQ(ProFaminstanceMdlGet(&m10, &again), 0);
    EXPECT_EQ(again, model);
    ProModelitem item = itemOf(model);
    ProParameter mat = {};
    ProParamvalue value = {};
    ASSERT_EQ(parameter(&item, "MAT", &mat), 0);
    ASSERT_EQ(ProParameterValueGet(&mat, &value), 0);
    // The retrieved instance is a model whose parameter has taken the row's own value instead of
    // the generic's steel.
    EXPECT_EQ(standin::narrowText(value.text), "brass");

    int window = 0;
    ASSERT_EQ(ProMdlDisplay(model), 0);
    // A model shown in a window is in use and cannot be erased. Closing the window first is what
    // lets the next erase succeed.
    EXPECT_EQ(ProFaminstanceErase(&m10), PRO_TK_E_IN_USE);
    ASSERT_EQ(ProMdlWindowGet(model, &window), 0);
    ASSERT_EQ(standin::closeWindow(window), 0);
    EXPECT_EQ(ProFaminstanceErase(&m10), 0);
    EXPECT_EQ(ProFaminstanceMdlGet(&m10, &again), PRO_TK_E_NOT_FOUND);

    // A row of a nested table is reached through its own generic.
    ProMdl m8 = nullptr;
    ProFaminstance m8Row = row(generic, "M8");
    ASSERT_EQ(ProFaminstanceRetrieve(&m8Row, &m8), 0);
    // M8 is a row of the top table and, once retrieved, the generic of its own table, so its
    // handle takes the place of the generic here.
    ProFaminstance longRow = row(m8, "M8_LONG");
    ProFamtableItem partNo = column("PART_NO");
    ASSERT_EQ(ProFaminstanceValueGet(&longRow, &partNo, &value), 0);
    EXPECT_EQ(value.integer, 7);
    ProParamvalue eight = integer(8);
    EXPECT_EQ(ProFaminstanceValueSet(&longRow, &partNo, &eight), 0);
    // The cell lies in the nested table, yet the top generic is the one marked, since its file
    // holds the nested rows as well.
    EXPECT_TRUE(modified(generic));
    ProMdl longModel = nullptr;
    // Retrieved only after the cell was changed, so the instance is expected with 8 and not the 7
    // from the file. The variable mat now holds PART_NO.
    ASSERT_EQ(ProFaminstanceRetrieve(&longRow, &longModel), 0);
    item = itemOf(longModel);
    ASSERT_EQ(parameter(&item, "PART_NO", &mat), 0);
    ASSERT_EQ(ProParameterValueGet(&mat, &value), 0);
    EXPECT_EQ(value.integer, 8);
}

TEST_F(SessionParams, FeatureColumnsSuppressFeaturesAndReplaceComponentsPerInstance) {
    ModelBuilder rig("asm");
    rig.component(11, "bolt.prt").component(12, "nut.prt");
    // These columns are named by feature number. The builder makes them like parameter columns, so
    // the loop below has to change their kind before the file is written.
    rig.columns({"11", "12"}).instance("RIG_B", {}).instance("RIG_C", {});
    for (standin::FamilyColumn& column : rig.file().familyTable->columns) {
        column.kind = standin::COLUMN_FEATURE;
    }
    standin::FamilyRow& b = rig.row("RIG_B");
    // Cells follow the order of the columns, and false means the cell is not at its default. A
    // model name swaps the component of feature 11, and "N" suppresses feature 12. RIG_C has no
    // cells of its own and so keeps both features as they are.
    b.cells[0] = standin::FamilyCell{false, ModelBuilder::text("screw.prt")};
    b.cells[1] = standin::FamilyCell{false, ModelBuilder::text("N")};
    rig.write("c:\\work\\rig.asm");
    for (const char* part : {"bolt", "nut", "screw"}) {
        ModelBuilder("prt").write(std::string("c:\\work\\") + part + ".prt");
    }
    ProMdl generic = retrieved("rig", PRO_ASSEMBLY);
    // The generic itself does not use the screw, so it comes into session only when the instance
    // that needs it is retrieved.
    EXPECT_EQ(standin::findModel("screw.prt"), nullptr);
    ProMdl instance = retrieved("rig_b", PRO_ASSEMBLY);
    ASSERT_NE(instance, nullptr);

    ProFeature replaced = {PRO_FEATURE, 11, instance};
    ProMdl component = nullptr;
    ASSERT_EQ(ProAsmcompMdlGet(&replaced, &component), 0);
    EXPECT_EQ(component, standin::findModel("screw.prt"));
    ProFeature suppressed = {PRO_FEATURE, 12, instance};
    int status = -1;
    ASSERT_EQ(ProFeatureStatusGet(&suppressed, &status), 0);
    EXPECT_EQ(status, PRO_FEAT_FAMTAB_SUPPRESSED);
    // The same feature in the sister row is still active, so suppression belongs to the instance
    // and does not reach the generic's other rows.
    ProFeature kept = {PRO_FEATURE, 12, retrieved("rig_c", PRO_ASSEMBLY)};
    ASSERT_EQ(ProFeatureStatusGet(&kept, &status), 0);
    EXPECT_EQ(status, PRO_FEAT_ACTIVE);

    int kind = 0;
    char name[PROTDO_COLUMN_NAME_SIZE] = {};
    EXPECT_EQ(protdo_get_column_info(generic, 0, &kind, name), 1);
    EXPECT_EQ(kind, standin::COLUMN_FEATURE);
    char field[PROTDO_FIELD_SIZE] = {};
    EXPECT_EQ(protdo_read_field(generic, "RIG_B", 0, field), 1);
    EXPECT_STREQ(field, "screw.prt");
    // A feature column is no parameter column.
    ProFaminstance row_b = row(generic, "RIG_B");
    ProFamtableItem item = column("11");
    ProParamvalue value = {};
    EXPECT_EQ(ProFaminstanceValueGet(&row_b, &item, &value), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionParams, TheOlderInterfaceGivesTheSameTableAsTexts) {
    ProMdl generic = screws();
    EXPECT_EQ(protdo_num_instances(generic), 3);
    EXPECT_EQ(protdo_num_columns(generic), 2);
    char name[PROTDO_INSTANCE_NAME_SIZE] = {};
    EXPECT_EQ(protdo_instance_name(generic, 2, name), 1);
    EXPECT_STREQ(name, "M10");
    // Rows count from 0, so with three rows index 3 is the first past the end. These calls give 1
    // for success and 0 for nothing found, unlike the error codes of the newer interface.
    EXPECT_EQ(protdo_instance_name(generic, 3, name), 0);
    int kind = 0;
    char columnName[PROTDO_COLUMN_NAME_SIZE] = {};
    EXPECT_EQ(protdo_get_column_info(generic, 1, &kind, columnName), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(columnName, "MAT");
    struct Case {
        const char* row;
        int column;
        const char* text;
    };
    // A cell at its default reads as a star here, whereas ProFaminstanceValueGet would give the
    // generic's 6.0. Numbers are written with six decimals and strings as they are.
    for (const Case& c : {Case{"M6", 0, "*"}, Case{"m8", 0, "8.000000"}, Case{"M10", 1, "brass"}}) {
        SCOPED_TRACE(c.row);
        char field[PROTDO_FIELD_SIZE] = {};
        EXPECT_EQ(protdo_read_field(generic, c.row, c.column, field), 1);
        EXPECT_STREQ(field, c.text);
    }
    char field[PROTDO_FIELD_SIZE] = {};
    EXPECT_EQ(protdo_read_field(generic, "M12", 0, field), 0);
    EXPECT_EQ(protdo_read_field(generic, "M6", 2, field), 0);

    ModelBuilder("prt").write("c:\\work\\plain.prt");
    EXPECT_EQ(protdo_num_instances(retrieved("plain", PRO_PART)), 0);
    // A null model gives a negative number, which keeps it apart from the 0 of a part without a
    // table.
    EXPECT_LT(protdo_num_instances(nullptr), 0);
}

TEST_F(SessionParams, GroupsAreRunsOfFeaturesOfOneUserDefinedFeature) {
    ModelBuilder part("prt");
    part.feature(1, 923).feature(2, 917).feature(3, 917).feature(4, 923).feature(5, 917);
    // The indexes are one less than the feature numbers: 1, 2 and 4 are features 2, 3 and 5.
    // Features 2 and 3 form one run, feature 4 belongs to no group and ends it, and feature 5
    // starts another.
    part.file().features[1].group = standin::FeatureGroup{"HOLE", ""};
    part.file().features[2].group = standin::FeatureGroup{"HOLE", ""};
    part.file().features[4].group = standin::FeatureGroup{"HOLE", "DEEP"};
    part.write("c:\\work\\plate.prt");
    ProMdl plate = retrieved("plate", PRO_PART);
    struct Seen {
        std::vector<std::string> groups;
    } seen;
    // The lambda captures nothing, as it must to be passed as a plain function pointer, so its
    // results go out through the data pointer.
    auto action = [](ProGroup* group, ProError, void* data) -> ProError {
        ProName udf = {};
        ProName instance = {};
        EXPECT_EQ(ProUdfNameGet(group, udf, instance), 0);
        static_cast<Seen*>(data)->groups.push_back(std::to_string(group->id) + ":" + standin::narrowText(udf) + "/" +
                                                   standin::narrowText(instance));
        return PRO_TK_NO_ERROR;
    };
    EXPECT_EQ(ProSolidGroupVisit(plate, action, nullptr, &seen), 0);
    EXPECT_EQ(seen.groups, (std::vector<std::string>{"2:HOLE/", "5:HOLE/DEEP"}));
    ProFeature third = {PRO_FEATURE, 3, plate};
    ProGroup group = {};
    EXPECT_EQ(ProFeatureGroupGet(&third, &group), 0);
    // A group carries the number of its first feature, so asking from feature 3 gives 2.
    EXPECT_EQ(group.id, 2);
    ProFeature datum = {PRO_FEATURE, 4, plate};
    EXPECT_EQ(ProFeatureGroupGet(&datum, &group), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionParams, TypedReadsTakeTheScriptedAnswersAndAreJournaled) {
    auto typed = [](const std::string& text) {
        standin::Answer answer;
        answer.kind = standin::Answer::Text;
        answer.text = text;
        standin::queueAnswer(answer);
    };
    // One read uses up both answers: "abc" is refused and asked again, then " 12 " is taken with
    // its spaces ignored.
    typed("abc");
    typed(" 12 ");
    int number = 0;
    EXPECT_EQ(ProMessageIntegerRead(nullptr, &number), 0);
    EXPECT_EQ(number, 12);
    // 7 lies outside 1 to 5 and is refused; the empty answer that follows ends the read with an
    // error instead of asking again.
    int range[2] = {1, 5};
    typed("7");
    typed("");
    EXPECT_EQ(ProMessageIntegerRead(range, &number), PRO_TK_GENERAL_ERROR);
    typed("1.5e0");
    double real = 0.0;
    EXPECT_EQ(ProMessageDoubleRead(nullptr, &real), 0);
    EXPECT_EQ(real, 1.5);
    typed("a long text");
    // Six characters and the terminator. The typed text is cut to "a long", and the second read
    // then finds the queue empty, which counts as the user quitting.
    wchar_t line[7] = {};
    EXPECT_EQ(ProMessageStringRead(6, line), 0);
    EXPECT_EQ(standin::narrowText(line), "a long");
    EXPECT_EQ(ProMessageStringRead(6, line), PRO_TK_MSG_USER_QUIT);

    // Five reads leave seven entries, since a refused answer is journaled on its own. The string
    // appears in full although the caller got only six characters of it.
    std::vector<std::string> shown;
    for (const standin::JournalEntry& entry : standin::journalOf("prompt")) {
        shown.push_back(entry.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"integer: abc <refused: not an integer>", "integer:  12 ",
                                               "integer: 7 <refused: out of range>", "integer: <nothing typed>",
                                               "double: 1.5e0", "string: a long text", "string: <cancel>"}));
}

}  // namespace
