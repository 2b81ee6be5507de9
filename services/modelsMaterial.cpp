// Making a material the current material of a part, read from the host's material
// folder.
#include "modelsMaterial.h"

#include <cctype>

#include "ProMaterial.h"
#include "ProMdl.h"
#include "hostText.h"
#include "models.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Makes a named material current on a part and traces the old and the new state. setMaterial
// brackets the work with trace lines, while changeMaterial runs the steps and leaves at the first
// one that fails: check the model kind, compare with the current material, find the folder, read
// the file, set the material, read it back. The file has to be read before the set call, so that
// the part knows the material by then. Reading goes through the working directory, which
// readMaterialFile changes and puts back.
const char* ownName = "setMaterial";

// An unset text becomes "", because %s needs a valid pointer. The result points into the argument
// and lasts no longer than it does.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// The sizes are compared first, which also keeps b[i] in range: "Steel" equals "STEEL", while
// "Steel" and "Steel2" differ before a character is looked at.
bool sameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters where char is signed: tolower is undefined for negative values other
        // than EOF, which characters beyond ASCII would give.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The part's materials as the host hands them over; the caller owns the array.
struct materialArray {
    // Stays null when the host fills nothing in, and the destructor then has nothing to free.
    ProMaterial* items = nullptr;
    ~materialArray() {
        if (items != nullptr) {
            // ProArrayFree wants the address of a ProArray variable, hence the copy of the
            // pointer.
            ProArray array = items;
            printProError(ownName, "ProArrayFree: materialList", ProArrayFree(&array));
        }
    }
};

void printMaterialList(ProPart part) {
    materialArray list;
    ProError result = ProPartMaterialsGet(part, &list.items);
    printProError(ownName, "ProPartMaterialsGet", result);
    int count = 0;
    if (result == PRO_TK_NO_ERROR) {
        result = ProArraySizeGet(list.items, &count);
        printProError(ownName, "ProArraySizeGet: materialList", result);
    }
    // Covers both a failed list call and a failed size call. The list's destructor still runs on
    // this return.
    if (result != PRO_TK_NO_ERROR) {
        traceMessage("could not found a materials list ...\n");
        return;
    }
    traceMessage("materialList:\n");
    for (int i = 0; i < count; ++i) {
        traceMessage("%i: material: <%s>\n", i, fromWide(list.items[i].name, PRO_NAME_SIZE).c_str());
    }
}

void printMaterialData(const ProMaterialData& data) {
    traceMessage("new materialData:\n");
    traceIndent();
    traceMessage("young_modulus      : <%lf>\n", data.young_modulus);
    traceMessage("poisson_ratio      : <%lf>\n", data.poisson_ratio);
    traceMessage("shear_modulus      : <%lf>\n", data.shear_modulus);
    traceMessage("mass_density       : <%lf>\n", data.mass_density);
    traceMessage("therm_exp_coef     : <%lf>\n", data.therm_exp_coef);
    traceMessage("therm_exp_ref_temp : <%lf>\n", data.therm_exp_ref_temp);
    traceMessage("struct_damp_coef   : <%lf>\n", data.struct_damp_coef);
    traceMessage("stress_lim_tension : <%lf>\n", data.stress_lim_tension);
    traceMessage("stress_lim_compress: <%lf>\n", data.stress_lim_compress);
    traceMessage("stress_lim_shear   : <%lf>\n", data.stress_lim_shear);
    traceMessage("therm_conductivity : <%lf>\n", data.therm_conductivity);
    traceMessage("emissivity         : <%lf>\n", data.emissivity);
    traceMessage("specific_heat      : <%lf>\n", data.specific_heat);
    traceMessage("hardness           : <%lf>\n", data.hardness);
    // The temporary string made by fromWide lives until the traceMessage call is over, so its
    // c_str() may be passed directly.
    traceMessage("condition          : <%s>\n", fromWide(data.condition, PRO_LINE_SIZE).c_str());
    traceMessage("init_bend_y_factor : <%lf>\n", data.init_bend_y_factor);
    traceMessage("bend_table         : <%s>\n", fromWide(data.bend_table, PRO_NAME_SIZE).c_str());
    traceOutdent();
}

// Reads "<name>.mtl", else "<name>.mat", from the material folder; the working
// directory is as before afterwards. *extension: the extension tried last.
ProError readMaterialFile(ProPart part, const std::string& folder, const std::string& name, const char** extension) {
    // Taken before the change, as it is the one way back to the caller's directory.
    std::optional<std::string> remembered = getWorkingDirectory();
    ProError result = setWorkingDirectory(folder);
    if (result != PRO_TK_NO_ERROR) {
        // Another folder's file of that name must not be taken for the material.
        traceMessage("*** could not change to <%s>\n", folder.c_str());
        return result;
    }
    // For "steel" this tries "steel.mtl" and then "steel.mat"; the first file that is read ends
    // the loop.
    for (const char* each : {"mtl", "mat"}) {
        *extension = each;
        ProPath fileName;
        if (!toWide(fileName, PRO_PATH_SIZE, name + "." + each, ownName, "material file")) {
            // Leaves by break and not by return, so that the working directory is still put back
            // below.
            result = PRO_TK_LINE_TOO_LONG;
            break;
        }
        result = ProMaterialfileRead(part, fileName);
        if (result == PRO_TK_NO_ERROR) {
            break;
        }
    }
    // Only the last try can tell why no file was read.
    printProError(ownName, "ProMaterialfileRead", result);
    // Without a remembered directory there is nothing to go back to, and the material folder stays
    // the working directory.
    if (remembered) {
        setWorkingDirectory(remembered);
    }
    return result;
}

ProError changeMaterial(ProPart part, const std::string& materialName) {
    // The start value 0 matters: a kind the host cannot tell stays 0 and is refused below like any
    // model that is not a part.
    ProMdlType type = 0;
    (void)getModelType(part, &type);
    if (type != PRO_PART) {
        traceMessage("model is not a part: could not set material ...\n");
        return PRO_TK_GENERAL_ERROR;
    }

    printMaterialList(part);
    ProMaterial old = {};
    ProError result = ProMaterialCurrentGet(part, &old);
    printProError(ownName, "ProMaterialCurrentGet", result);
    if (result == PRO_TK_NO_ERROR) {
        std::string oldName = fromWide(old.name, PRO_NAME_SIZE);
        traceMessage("found old material <%s>\n", oldName.c_str());
        // The comparison ignores case, so asking for "steel" while "STEEL" is current ends here
        // with success and no file is read.
        if (sameNoCase(oldName, materialName)) {
            traceMessage("old material and new material are the same: <%s> <-> <%s>\n", oldName.c_str(),
                         materialName.c_str());
            return PRO_TK_NO_ERROR;
        }
    }

    ProMaterial wanted = {};
    if (!toWide(wanted.name, PRO_NAME_SIZE, materialName, ownName, "material name")) {
        return PRO_TK_LINE_TOO_LONG;
    }
    // A material is identified by its part and its name together; the set call takes both from
    // this record.
    wanted.part = part;

    const char* option = "pro_material_dir";
    std::string folder;
    result = getConfigProOption(option, &folder, PRO_PATH_SIZE);
    // The empty folder decides, not the status. A failing status is passed on, and a status of 0
    // is turned into "not found", so that the caller cannot take a missing folder for success.
    if (folder.empty()) {
        traceMessage("config.pro variable <%s> is not set\n", option);
        return result != PRO_TK_NO_ERROR ? result : PRO_TK_E_NOT_FOUND;
    }
    // Stays "" when the folder cannot be entered, because readMaterialFile returns before it tries
    // an extension; the trace then shows "<steel>.<>".
    const char* extension = "";
    result = readMaterialFile(part, folder, materialName, &extension);
    if (result != PRO_TK_NO_ERROR) {
        traceMessage("could not found the materialFile <%s>.<%s> ...\n", materialName.c_str(), extension);
        return result;
    }

    traceMessage("try to set new material <%s>\n", materialName.c_str());
    result = ProMaterialCurrentSet(&wanted);
    printProError(ownName, "ProMaterialCurrentSet", result);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    // From here on the material is set. A failing status below means that reading it back failed,
    // not that the old material is still current.
    ProMaterial current = {};
    result = ProMaterialCurrentGet(part, &current);
    printProError(ownName, "ProMaterialCurrentGet", result);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    traceMessage("new material <%s>\n", fromWide(current.name, PRO_NAME_SIZE).c_str());
    ProMaterialData data = {};
    result = ProMaterialDataGet(&current, &data);
    printProError(ownName, "ProMaterialDataGet", result);
    if (result == PRO_TK_NO_ERROR) {
        printMaterialData(data);
    }
    return result;
}

}  // namespace

ProError setMaterial(ProPart part, const std::string& materialName) {
    std::optional<std::string> modelName = getModelName(part);
    traceMessage("%s (%s) -> in\n", ownName, textOf(modelName));
    traceIndent();
    // The early returns of changeMaterial all come back to this point, so the indentation and the
    // "out" line stay paired with the "in" line.
    ProError result = changeMaterial(part, materialName);
    traceOutdent();
    traceMessage("%s (%s) -> out\n", ownName, textOf(modelName));
    return result;
}
