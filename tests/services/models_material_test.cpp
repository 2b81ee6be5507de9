// Setting a part's material from the host's material folder: the refusals, the read
// of the material file and the trace of the new material's data.
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProMaterial.h"
#include "ProMdl.h"
#include "modelsMaterial.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"
#include "util.h"

namespace {

// Exercises setMaterial on parts held by a simulated host. SetUp starts the add-in, retrieves a
// bolt whose current material is STEEL and writes a brass file into c:\mat, but leaves the option
// pro_material_dir unset, so a test that wants the folder has to set it first. A test then calls
// setMaterial, mostly through traceOf, and compares the result code, the trace lines of that one
// call, the part's current material and often the working directory. Call counters and injected
// failures of the host show how far a call got before it stopped.
class ModelsMaterialTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // add-in that did not start.
        ASSERT_EQ(startAddin(), 0);
        // c:\work\bolt.prt: materials STEEL, ALU, current STEEL.
        ModelBuilder builder("prt");
        builder.file().material = "STEEL";
        builder.file().materials = {"STEEL", "ALU"};
        builder.write("c:\\work\\bolt.prt");
        bolt_ = retrieved("bolt", PRO_PART);
        makeFolder("c:\\mat");
        // The values are picked for how the trace prints them, with six decimals: 8.47e-06 becomes
        // 0.000008 and 120.25 becomes 120.250000. Properties left out here, such as shear_modulus,
        // are expected as 0.000000.
        writeFile("c:\\mat\\brass.mat",
                  "young_modulus = 100000\n"
                  "poisson_ratio = 0.34\n"
                  "mass_density = 8.47e-06\n"
                  "hardness = 120.25\n"
                  "condition = cold drawn\n"
                  "bend_table = TABLE_2\n");
        standin::journalClear();
    }

    // Widens the name character by character, which is enough for the plain ASCII names used here.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
    // failure the caller still gets whatever is in model, which starts as nullptr.
    ProMdl retrieved(const std::string& name, int type) {
        std::wstring wide(name.begin(), name.end());
        ProMdl model = nullptr;
        EXPECT_EQ(ProMdlRetrieve(wide.c_str(), type, &model), 0) << name;
        return model;
    }
    // The value goes to the host as written. Tests pass the folder both with and without a closing
    // backslash, and setMaterial has to cope with either.
    static void setOption(const wchar_t* value) {
        ASSERT_EQ(ProConfigoptSet(L"pro_material_dir", value), 0);
    }
    // Gives an empty text when the host reports no current material or fails, so a comparison with
    // "STEEL" also proves that the query itself worked.
    static std::string currentOf(ProMdl part) {
        ProMaterial material = {};
        return ProMaterialCurrentGet(part, &material) == 0 ? standin::narrowText(material.name) : "";
    }
    // The trace written by one call.
    template <typename Work>
    std::string traceOf(Work work) {
        // The trace grows by appending, so cutting off its former length leaves just what work()
        // wrote. Work must not shorten the trace: substr throws when the start lies behind the
        // end.
        std::string before = traceText();
        work();
        return traceText().substr(before.size());
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    ProMdl bolt_ = nullptr;
};

// The option points to a folder that exists, so a refusal here cannot come from a missing option.
// It has to come from the model, the material list or the name.
TEST_F(ModelsMaterialTest, StopsBeforeTheMaterialFolder) {
    ModelBuilder("asm").write("c:\\work\\box.asm");
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    setOption(L"c:\\mat");
    struct Case {
        const char* name;
        ProMdl model;
        const char* material;
        ProError result;
        std::vector<std::string> lines;  // in this order
    };
    // "Steel" against STEEL shows that names are compared without regard to case and that an equal
    // name counts as success. The long name has exactly 32 characters, one more than the 31
    // allowed, and is refused only after the old material was looked up.
    const std::vector<Case> cases = {
        {"an assembly",
         box,
         "brass",
         PRO_TK_GENERAL_ERROR,
         {"setMaterial (box.asm) -> in", "model is not a part: could not set material ...",
          "setMaterial (box.asm) -> out"}},
        {"no model",
         nullptr,
         "brass",
         PRO_TK_GENERAL_ERROR,
         {"setMaterial () -> in", "model is not a part: could not set material ...", "setMaterial () -> out"}},
        {"the current material",
         bolt_,
         "Steel",
         0,
         {"setMaterial (bolt.prt) -> in", "materialList:", "0: material: <STEEL>", "1: material: <ALU>",
          "found old material <STEEL>", "old material and new material are the same: <STEEL> <-> <Steel>",
          "setMaterial (bolt.prt) -> out"}},
        {"a name longer than the host's",
         bolt_,
         "brass_with_a_name_of_32_letters_",
         PRO_TK_LINE_TOO_LONG,
         {"found old material <STEEL>",
          "*** setMaterial: material name <brass_with_a_name_of_32_letters_> is longer than 31 characters",
          "setMaterial (bolt.prt) -> out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProError result = 0;
        std::string trace = traceOf([&] { result = setMaterial(c.model, c.material); });
        EXPECT_EQ(result, c.result);
        // Searching on from the last hit enforces the order of the lines while allowing others in
        // between. The added newline ties a match to the end of a trace line; its start is left
        // free, so the cases need not repeat the prefix and indentation.
        size_t at = 0;
        for (const std::string& line : c.lines) {
            size_t found = trace.find(line + "\n", at);
            ASSERT_NE(found, std::string::npos) << line << "\n---- in ----\n" << trace;
            at = found + line.size();
        }
        // The option lookup leaves a line with this name in the trace, so its absence shows that
        // the call ended before the folder was even asked for.
        EXPECT_FALSE(has(trace, "getConfigProOption")) << trace;
    }
    // Checked after the loop, so the zero holds for the four cases together.
    EXPECT_EQ(standin::callCount("ProMaterialfileRead"), 0);
    EXPECT_EQ(standin::callCount("ProMaterialCurrentSet"), 0);
    EXPECT_EQ(currentOf(bolt_), "STEEL");
}

TEST_F(ModelsMaterialTest, WithoutTheOptionNothingIsRead) {
    // The count from before the call is the reference, which keeps directory changes made during
    // set-up out of the comparison.
    int changes = standin::callCount("ProDirectoryChange");
    std::string trace = traceOf([&] { EXPECT_EQ(setMaterial(bolt_, "brass"), PRO_TK_E_NOT_FOUND); });
    EXPECT_TRUE(has(trace, "config.pro variable <pro_material_dir> is not set\n")) << trace;
    EXPECT_EQ(standin::callCount("ProMaterialfileRead"), 0);
    EXPECT_EQ(standin::callCount("ProDirectoryChange"), changes);
    EXPECT_EQ(currentOf(bolt_), "STEEL");
}

TEST_F(ModelsMaterialTest, AMissingMaterialFileLeavesThePartAsItWas) {
    setOption(L"c:\\mat\\");
    std::string trace = traceOf([&] { EXPECT_EQ(setMaterial(bolt_, "copper"), PRO_TK_E_NOT_FOUND); });
    // Both extensions are tried; the line names the last one.
    EXPECT_EQ(standin::callCount("ProMaterialfileRead"), 2);
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     *** setMaterial() -> ProMaterialfileRead() : -4 = PRO_TK_E_NOT_FOUND\n"
                              "-<T>-     could not found the materialFile <copper>.<mat> ...\n"
                              "-<T>-   setMaterial (bolt.prt) -> out\n"));
    EXPECT_FALSE(has(trace, "try to set new material"));
    EXPECT_EQ(currentOf(bolt_), "STEEL");
    // The way back to the old directory must also be taken when the read fails, otherwise later
    // relative file names would resolve in the material folder.
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");

    // A folder that cannot be entered is not read from: the working directory's own
    // file of that name is not the material.
    writeFile("c:\\work\\brass.mat", "hardness = 1\n");
    setOption(L"c:\\nomat");
    trace = traceOf([&] { EXPECT_NE(setMaterial(bolt_, "brass"), 0); });
    EXPECT_TRUE(has(trace, "*** could not change to <c:\\nomat>\n")) << trace;
    // Still the two reads of "copper" from above: the failed change of directory added none.
    EXPECT_EQ(standin::callCount("ProMaterialfileRead"), 2);
    EXPECT_EQ(currentOf(bolt_), "STEEL");
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");
}

TEST_F(ModelsMaterialTest, ChangesTheMaterialAndTracesItsData) {
    setOption(L"c:\\mat");
    std::string trace = traceOf([&] { EXPECT_EQ(setMaterial(bolt_, "brass"), 0); });
    EXPECT_EQ(currentOf(bolt_), "BRASS");
    // Setting a material has to mark the part as modified in the host as well, which the material
    // name alone would not show.
    ProBoolean modified = PRO_B_FALSE;
    ASSERT_EQ(ProMdlModificationVerify(bolt_, &modified), 0);
    EXPECT_EQ(modified, PRO_B_TRUE);
    // The ".mtl" that is not there is no error: ".mat" is the other name a material
    // file may have.
    EXPECT_EQ(standin::callCount("ProMaterialfileRead"), 2);
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-   setMaterial (bolt.prt) -> in\n"
                              "-<T>-     materialList:\n"
                              "-<T>-     0: material: <STEEL>\n"
                              "-<T>-     1: material: <ALU>\n"
                              "-<T>-     found old material <STEEL>\n"
                              "-<T>-     getConfigProOption (<pro_material_dir>) -> in\n"
                              "-<T>-     getConfigProOption (<pro_material_dir>, <c:\\mat>) -> out\n"
                              "-<T>-     try to set new material <brass>\n"
                              "-<T>-     new material <BRASS>\n"
                              "-<T>-     new materialData:\n"
                              "-<T>-       young_modulus      : <100000.000000>\n"
                              "-<T>-       poisson_ratio      : <0.340000>\n"
                              "-<T>-       shear_modulus      : <0.000000>\n"
                              "-<T>-       mass_density       : <0.000008>\n"
                              "-<T>-       therm_exp_coef     : <0.000000>\n"
                              "-<T>-       therm_exp_ref_temp : <0.000000>\n"
                              "-<T>-       struct_damp_coef   : <0.000000>\n"
                              "-<T>-       stress_lim_tension : <0.000000>\n"
                              "-<T>-       stress_lim_compress: <0.000000>\n"
                              "-<T>-       stress_lim_shear   : <0.000000>\n"
                              "-<T>-       therm_conductivity : <0.000000>\n"
                              "-<T>-       emissivity         : <0.000000>\n"
                              "-<T>-       specific_heat      : <0.000000>\n"
                              "-<T>-       hardness           : <120.250000>\n"
                              "-<T>-       condition          : <cold drawn>\n"
                              "-<T>-       init_bend_y_factor : <0.000000>\n"
                              "-<T>-       bend_table         : <TABLE_2>\n"
                              "-<T>-   setMaterial (bolt.prt) -> out\n"));
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\work\\");

    // The new material is one of the part's now: the next call lists it.
    trace = traceOf([&] { EXPECT_EQ(setMaterial(bolt_, "BRASS"), 0); });
    // BRASS follows STEEL and ALU and so gets index 2. Being current by now, it also takes the
    // early exit for equal names.
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     2: material: <BRASS>\n"
                              "-<T>-     found old material <BRASS>\n"
                              "-<T>-     old material and new material are the same: <BRASS> <-> <BRASS>\n"));
}

TEST_F(ModelsMaterialTest, APartWithoutMaterialsGetsItsFirst) {
    ModelBuilder("prt").write("c:\\work\\plain.prt");
    ProMdl plain = retrieved("plain", PRO_PART);
    setOption(L"c:\\mat");
    std::string trace = traceOf([&] { EXPECT_EQ(setMaterial(plain, "brass"), 0); });
    // Neither a missing material list nor a missing current material ends the call. Both are
    // traced as errors, then the read goes on as for a part that has materials.
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-   setMaterial (plain.prt) -> in\n"
                              "-<T>-     *** setMaterial() -> ProPartMaterialsGet() : -4 = PRO_TK_E_NOT_FOUND\n"
                              "-<T>-     could not found a materials list ...\n"
                              "-<T>-     *** setMaterial() -> ProMaterialCurrentGet() : -4 = PRO_TK_E_NOT_FOUND\n"));
    EXPECT_FALSE(has(trace, "found old material"));
    EXPECT_TRUE(has(trace, "new material <BRASS>\n"));
    EXPECT_EQ(currentOf(plain), "BRASS");
}

TEST_F(ModelsMaterialTest, HostFailuresAfterTheReadAreReported) {
    setOption(L"c:\\mat");
    // An injected failure hits one call only: the second setMaterial below gets past
    // ProMaterialCurrentSet without any reset.
    standin::injectFailure("ProMaterialCurrentSet", PRO_TK_GENERAL_ERROR);
    std::string trace = traceOf([&] { EXPECT_EQ(setMaterial(bolt_, "brass"), PRO_TK_GENERAL_ERROR); });
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     try to set new material <brass>\n"
                              "-<T>-     *** setMaterial() -> ProMaterialCurrentSet() : -1 = PRO_TK_GENERAL_ERROR\n"
                              "-<T>-   setMaterial (bolt.prt) -> out\n"));
    EXPECT_EQ(currentOf(bolt_), "STEEL");

    // This failure comes after the new material was set, so the error result does not mean that
    // the part kept its old one. Only the data block is missing from the trace.
    standin::injectFailure("ProMaterialDataGet", PRO_TK_GENERAL_ERROR);
    trace = traceOf([&] { EXPECT_EQ(setMaterial(bolt_, "brass"), PRO_TK_GENERAL_ERROR); });
    EXPECT_TRUE(containsBlock(trace,
                              "-<T>-     new material <BRASS>\n"
                              "-<T>-     *** setMaterial() -> ProMaterialDataGet() : -1 = PRO_TK_GENERAL_ERROR\n"
                              "-<T>-   setMaterial (bolt.prt) -> out\n"));
    EXPECT_FALSE(has(trace, "new materialData:"));
}

TEST_F(ModelsMaterialTest, TheWorkingDirectoryIsBackWhereItWas) {
    setOption(L"c:\\mat");
    makeFolder("c:\\elsewhere");
    ASSERT_EQ(setWorkingDirectory(std::string("c:\\elsewhere\\")), 0);
    EXPECT_EQ(setMaterial(bolt_, "brass"), 0);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\elsewhere\\");

    // Already in the material folder: nothing to change, nothing to change back.
    ASSERT_EQ(setWorkingDirectory(std::string("c:\\mat\\")), 0);
    int changes = standin::callCount("ProDirectoryChange");
    setOption(L"c:\\MAT\\");
    // ALU is in the part's list but not current, so it is still looked for as a file, and c:\mat
    // has none for it.
    EXPECT_EQ(setMaterial(bolt_, "alu"), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(standin::callCount("ProDirectoryChange"), changes);
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\mat\\");

    // When the directory cannot be had beforehand there is none to go back to.
    writeFile("c:\\mat\\steel.mtl", "hardness = 2\n");
    ASSERT_EQ(setWorkingDirectory(std::string("c:\\work\\")), 0);
    // BRASS has been current since the first call, so "steel" is a real change and not the early
    // exit for equal names. The failure is used up inside setMaterial, which leaves
    // getWorkingDirectory below working again.
    standin::injectFailure("ProDirectoryCurrentGet", PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(setMaterial(bolt_, "steel"), 0);
    EXPECT_EQ(currentOf(bolt_), "STEEL");
    EXPECT_EQ(getWorkingDirectory().value_or(""), "c:\\MAT\\") << "the option's folder as it is written";
}

}  // namespace
