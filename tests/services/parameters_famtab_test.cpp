// Family-table cells as texts, the listing of a row through the older interface, and
// the verification status of instances.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ProFamtable.h"
#include "ProModelitem.h"
#include "ProParameter.h"
#include "modelFile.h"
#include "modelSession.h"
#include "models.h"
#include "parameters.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"
#include "trace.h"

namespace {

// The tests work on one generic part, screw.prt, opened afresh for each of them. Cells are read
// and written through the generic by instance name, while the verification test retrieves the
// instances as models of their own.
class FamTabTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        useServiceDefaults(false);
        // screw.prt: DESC (string), D (double), QTY (integer), NOTE (note id); the
        // rows M6 (verified), M8 (failed, D 8.0), M10 (not verified, DESC "abc").
        ModelBuilder screw("prt");
        // These are the generic's own values, and a row that has no cell of its own for a column
        // reads as them.
        screw.parameter("DESC", ModelBuilder::text("screw"))
            .parameter("D", ModelBuilder::number(1.5))
            .parameter("QTY", ModelBuilder::integer(1));
        // The note id is put straight into the file's parameter list, since it needs a full
        // standin value; its number 7 is what the read of the model parameter returns later.
        screw.file().parameters.push_back(
            standin::Parameter{"NOTE", {standin::PARAM_NOTE_ID, 0.0, "", 7, false}, false});
        // The column order fixes the indexes used by the row listing: DESC is 0 and D is 1. A row
        // names only the cells that differ from the generic, so M6 with its empty list has none.
        screw.columns({"DESC", "D", "QTY", "NOTE"})
            .instance("M6", {}, 0)
            .instance("M8", {{"D", ModelBuilder::number(8.0)}}, 1)
            .instance("M10", {{"DESC", ModelBuilder::text("abc")}});
        screw.write("c:\\work\\screw.prt");
        ASSERT_EQ(standin::openModel("c:\\work\\screw.prt", &generic_), PRO_TK_NO_ERROR);
    }

    // The read must succeed, otherwise the test fails with the instance and the column named; the
    // value then stays empty.
    std::optional<std::string> cell(const std::string& instance, const std::string& name) {
        std::optional<std::string> value;
        EXPECT_EQ(getFamTabParameter(generic_, instance, name, &value), PRO_TK_NO_ERROR) << instance << "." << name;
        return value;
    }

    // Lets a test prove both directions: a written cell marks the generic as modified, and a
    // refused call leaves it unmarked.
    bool genericModified() {
        ProBoolean modified = PRO_B_FALSE;
        EXPECT_EQ(ProMdlModificationVerify(generic_, &modified), 0);
        return modified == PRO_B_TRUE;
    }

    // The name is widened character by character, which is enough for the plain ASCII names used
    // here.
    ProMdl instance(const std::string& name) {
        ProMdl model = nullptr;
        std::wstring wide(name.begin(), name.end());
        EXPECT_EQ(ProMdlRetrieve(wide.c_str(), PRO_PART, &model), 0) << name;
        return model;
    }

    ProMdl generic_ = nullptr;
};

TEST_F(FamTabTest, ACellIsWrittenInItsColumnsTypeUnlessItsTextIsTheSame) {
    struct Case {
        const char* name;
        const char* instance;
        const char* column;
        const char* value;
        int writes;  // calls of ProFaminstanceValueSet
        const char* after;
    };
    // The new value is compared with the cell's text, not with its number. For 1.5 the texts 1.5
    // and 1.500000 differ, so one write happens although the number is the same. ABC matches abc
    // without regard to case and is not written. The first case must stay ahead of the second,
    // since both use the DESC cell of M10 and the second replaces abc.
    const Case cases[] = {
        {"same text in another case", "m10.prt", "DESC", "ABC", 0, "abc"},
        {"a new text", "m10.prt", "DESC", "brass", 1, "brass"},
        {"a default cell reads as the generic's", "m6.prt", "DESC", "screw", 0, "screw"},
        {"a double's text has six decimals", "m6.prt", "D", "1.5", 1, "1.500000"},
        {"an integer by its leading digits", "m6.prt", "QTY", "2.9", 1, "2"},
        {"no digits give 0", "m8.prt", "QTY", "abc", 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host's call counter runs on through all cases, so only the difference to this value
        // belongs to the current one.
        int before = standin::callCount("ProFaminstanceValueSet");
        EXPECT_EQ(setFamTabParameter(generic_, c.instance, c.column, c.value), PRO_TK_NO_ERROR);
        EXPECT_EQ(standin::callCount("ProFaminstanceValueSet") - before, c.writes);
        // Reads the cell back in the column's own format: 2.9 written to an integer column gives
        // 2, and 1.5 in a double column gives 1.500000.
        EXPECT_EQ(cell(c.instance, c.column), c.after);
    }
    EXPECT_TRUE(genericModified());
}

TEST_F(FamTabTest, CellsReadAsTheirOwnTextsAndANoteIdByItsName) {
    // The instance is named with its file extension and in either case; m8.prt and M6.PRT both
    // find their rows.
    EXPECT_EQ(cell("m8.prt", "D"), "8.000000");
    // M6 has no DESC cell of its own, so the text comes from the generic.
    EXPECT_EQ(cell("M6.PRT", "DESC"), "screw");
    EXPECT_EQ(cell("m6.prt", "NOTE"), "PRO_PARAM_NOTE_ID");
    // A model parameter of the same type reads as its number.
    std::optional<std::string> note;
    // The same NOTE is read from the model instead of the table, and there the id itself is the
    // text.
    EXPECT_EQ(getModelParameter(generic_, "NOTE", &note), PRO_TK_NO_ERROR);
    EXPECT_EQ(note, "7");
}

TEST_F(FamTabTest, TheExpectedFailuresEndTheOperationWithTheirOwnLines) {
    ModelBuilder empty("prt");
    // A column without a row makes a family table that exists but is empty, whereas plain.prt
    // below has no table at all. The two are answered with different errors.
    empty.parameter("DESC", ModelBuilder::text("x")).columns({"DESC"});
    empty.write("c:\\work\\empty.prt");
    ModelBuilder("prt").write("c:\\work\\plain.prt");
    ProMdl emptyModel = nullptr;
    ProMdl plainModel = nullptr;
    ASSERT_EQ(standin::openModel("c:\\work\\empty.prt", &emptyModel), 0);
    ASSERT_EQ(standin::openModel("c:\\work\\plain.prt", &plainModel), 0);
    struct Case {
        const char* name;
        // Points to the handle, which is fetched when the case runs.
        ProMdl* generic;
        const char* instance;
        ProError result;
        const char* setLine;
        const char* getLine;
    };
    // The write and the read give the same result code but end in different words. For a missing
    // row only the read's line names the instance.
    const Case cases[] = {
        {"a table without rows", &emptyModel, "m6.prt", PRO_TK_EMPTY,
         "*** model has an empty family table -> could not set value",
         "*** model has an empty family table -> could not get value"},
        {"no table", &plainModel, "m6.prt", PRO_TK_E_NOT_FOUND, "*** family table not found -> could not set value",
         "*** family table not found -> could not get value"},
        {"no such row", &generic_, "m12.prt", PRO_TK_E_NOT_FOUND,
         "*** instance exist not in the familyTable -> could not set value",
         "*** instance <m12.prt> exist not in the familyTable -> could not get value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProError result = 0;
        std::string out = stdoutOf([&] { result = setFamTabParameter(*c.generic, c.instance, "DESC", "y"); });
        EXPECT_EQ(result, c.result);
        EXPECT_NE(out.find(c.setLine), std::string::npos) << out;
        // A value set beforehand shows that a failed read leaves the caller's variable alone
        // instead of emptying it.
        std::optional<std::string> value = "untouched";
        out = stdoutOf([&] { result = getFamTabParameter(*c.generic, c.instance, "DESC", &value); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, "untouched");
        EXPECT_NE(out.find(c.getLine), std::string::npos) << out;
    }
    // The last case ran against generic_, so this shows that a write to a missing row did not
    // touch the table's model.
    EXPECT_FALSE(genericModified());
}

TEST_F(FamTabTest, TextsBeyondTheHostsFieldsAreWarnedAboutAndNeverWritten) {
    // The host's line field of 81 characters includes the terminating null, so 81 characters is
    // the shortest value that no longer fits.
    std::string longValue(81, 'v');
    ProError result = 0;
    std::string out = stdoutOf([&] { result = setFamTabParameter(generic_, "m10.prt", "DESC", longValue); });
    EXPECT_EQ(result, PRO_TK_LINE_TOO_LONG);
    EXPECT_NE(out.find("*** <setFamTabParameter>: parameterValue <" + longValue +
                       "> of parameterName <DESC> is longer than <81>"),
              std::string::npos)
        << out;
    // Likewise a name field has 32 characters with the null, so a name of 32 is one too long.
    std::string longName(32, 'N');
    out = stdoutOf([&] { result = setFamTabParameter(generic_, "m10.prt", longName, "x"); });
    EXPECT_EQ(result, PRO_TK_LINE_TOO_LONG);
    EXPECT_NE(out.find("*** setFamTabParameter (" + longName + "): parameterName is longer than PRO_NAME_SIZE"),
              std::string::npos)
        << out;
    // The refused value was meant for this cell, which must still hold its old text rather than a
    // cut-off version of the new one.
    EXPECT_EQ(cell("m10.prt", "DESC"), "abc");
    EXPECT_FALSE(genericModified());
}

TEST_F(FamTabTest, ANewColumnTakesTheResetValueInEveryRowBeforeTheCellIsWritten) {
    // The two settings go to different places: this one becomes the value of the new parameter in
    // the generic itself, the next one the value of the new column's cells in the rows.
    settings.FAMTAB_NEW_PARAMETER_VALUE = "none";
    settings.FAMTAB_RESET_VALUE = "-";
    // FINISH exists nowhere yet. The generic gets it with none, the column is added, M6, M8 and
    // M10 are set to -, and only then M8 gets zinc. Were the reset to come last, it would
    // overwrite zinc.
    std::string out = stdoutOf([&] { EXPECT_EQ(setFamTabParameter(generic_, "m8.prt", "FINISH", "zinc"), 0); });
    EXPECT_NE(out.find("get all instances of the generic to reset the parameter from '*' to <->"), std::string::npos)
        << out;
    EXPECT_EQ(cell("m6.prt", "FINISH"), "-");
    EXPECT_EQ(cell("m10.prt", "FINISH"), "-");
    EXPECT_EQ(cell("m8.prt", "FINISH"), "zinc");
    std::optional<std::string> own;
    EXPECT_EQ(getModelParameter(generic_, "FINISH", &own), 0);
    EXPECT_EQ(own, "none");
    // The column was added once; the later adds are the expected "exists" answers.
    EXPECT_EQ(standin::callCount("ProFamtableItemAdd"), 3);
    // The answers for a column that already exists are part of the normal course and must not
    // appear as reported errors.
    EXPECT_EQ(out.find("ProFamtableItemAdd() :"), std::string::npos) << out;
}

TEST_F(FamTabTest, WithoutAResetValueTheGenericGetsTheParameterButTheTableNoColumn) {
    ProError result = 0;
    // Here the test sets neither of the two settings. The parameter is created in the generic, but
    // no column follows, so the final write of the cell finds nothing and its error becomes the
    // result.
    std::string out = stdoutOf([&] { result = setFamTabParameter(generic_, "m8.prt", "FINISH", "zinc"); });
    EXPECT_EQ(result, PRO_TK_E_NOT_FOUND);
    EXPECT_NE(out.find("*** setFamTabParameter() -> ProFaminstanceValueSet() : -4"), std::string::npos) << out;
    std::optional<std::string> own;
    EXPECT_EQ(getModelParameter(generic_, "FINISH", &own), 0);
    EXPECT_EQ(own, "");
    // The failed call is not undone: the generic keeps the new parameter and counts as modified.
    EXPECT_TRUE(genericModified());
}

TEST_F(FamTabTest, ARowIsListedThroughTheOlderInterfaceAsTheTableGivesIt) {
    std::vector<parameterData> row;
    // The result is the number of columns, and the row is named without extension here.
    std::string out = stdoutOf([&] { EXPECT_EQ(visitFamTabParameterDevelop(generic_, "m8", &row), 4); });
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].parameterName, "DESC");
    // The older interface gives the raw cell, so the star of a default cell shows up.
    // getFamTabParameter() would give the generic's screw instead.
    EXPECT_EQ(row[0].parameterValue, "*");
    EXPECT_EQ(row[1].parameterName, "D");
    EXPECT_EQ(row[1].parameterValue, "8.000000");
    EXPECT_TRUE(containsBlock(out, "    <3> instances\n    <4> columns\n    found data for <m8>\n")) << out;

    // The vector still holds the four records of the call before, so this also shows that a
    // missing row empties it.
    out = stdoutOf([&] { EXPECT_EQ(visitFamTabParameterDevelop(generic_, "m12", &row), 0); });
    EXPECT_TRUE(row.empty());
    EXPECT_NE(out.find("could not found <m12>"), std::string::npos) << out;

    std::optional<std::string> value;
    // Reading a single value takes the name with its extension and finds the column D by a
    // lower-case d.
    EXPECT_EQ(getFamTabParameterDevelop(generic_, "M8.prt", "d", &value), 0);
    EXPECT_EQ(value, "8.000000");
    EXPECT_EQ(getFamTabParameterDevelop(generic_, "m8.prt", "WEIGHT", &value), PRO_TK_E_NOT_FOUND);

    // A failing column query still gives the record, empty.
    standin::injectFailure("protdo_get_column_info", 0, 1);
    // The column that failed keeps its place with an empty name, so the count stays 4 despite the
    // failure.
    out = stdoutOf([&] { EXPECT_EQ(visitFamTabParameterDevelop(generic_, "m8", &row), 4); });
    EXPECT_EQ(row[0].parameterName, "");
    EXPECT_NE(out.find("*** 0: could not get columnInfo"), std::string::npos) << out;
}

// A count the table cannot give ends the listing: the row was not looked for, so it is
// neither found nor missing.
TEST_F(FamTabTest, AListingWithoutTheTablesCountsSaysNothingOfTheRow) {
    struct Case {
        const char* function;
        const char* aborting;
    };
    const Case cases[] = {
        {"protdo_num_instances", "*** illegal number of instances: aborting...\n"},
        {"protdo_num_columns", "*** illegal number of columns: aborting...\n"},
    };
    settings.TRACE_DEBUG_ON = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        standin::injectFailure(c.function, -1);
        std::vector<parameterData> row = {parameterData{}};
        std::string out = stdoutOf([&] { EXPECT_EQ(visitFamTabParameterDevelop(generic_, "m6", &row), 0); });
        EXPECT_TRUE(row.empty());
        EXPECT_NE(out.find(c.aborting), std::string::npos) << out;
        EXPECT_EQ(out.find("could not found"), std::string::npos) << out;
        EXPECT_EQ(out.find("found data"), std::string::npos) << out;
        EXPECT_EQ(standin::callCount("protdo_instance_name"), 0);
        EXPECT_NE(out.find("visitFamTabParameterDevelop (m6) -> out: 0\n"), std::string::npos) << out;
    }
}

TEST_F(FamTabTest, AnInstanceIsVerifiedAsItsRowSays) {
    struct Case {
        const char* instance;
        int status;
    };
    // The statuses are those given to the rows in SetUp(): 0 for verified, 1 for failed; M10 was
    // given none and answers 2.
    for (const Case& c : {Case{"m6", 0}, Case{"m8", 1}, Case{"m10", 2}}) {
        SCOPED_TRACE(c.instance);
        EXPECT_EQ(isInstanceVerified(instance(c.instance)), c.status);
    }
    // Not an instance: no question to the host.
    EXPECT_EQ(isInstanceVerified(generic_), -1);
    // The loop accounts for the three calls, so the question about the generic was answered
    // without asking the host.
    EXPECT_EQ(standin::callCount("ProFaminstanceIsVerified"), 3);
    // A status the host cannot give is none.
    ProMdl m6 = instance("m6");
    // M6 answered 0 in the loop above, so the -1 expected next can only come from this failure.
    standin::injectFailure("ProFaminstanceIsVerified", PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(isInstanceVerified(m6), -1);

    settings.TRACE_DEBUG_ON = 1;
    // The status is 1 again, which shows that the injected failure was used up by the call before.
    std::string out = stdoutOf([&] { EXPECT_EQ(isInstanceVerified(instance("m8")), 1); });
    EXPECT_TRUE(containsBlock(out, "  check if <m8.prt> is verified:\n  *** -> is failed verified\n")) << out;
}

}  // namespace
