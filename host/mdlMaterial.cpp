// Materials of parts: the list and the current material their model files give, and
// material files read into a part with their data.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <map>
#include <utility>

#include "ProMaterial.h"
#include "ProMdl.h"
#include "materialFile.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"
#include "textLines.h"

namespace standin {

namespace {

// Ties a key of the material file to the field it fills, so the parser can loop over a table
// instead of testing each key by hand.
struct numberKey {
    const char* key;
    double MaterialData::*field;
};

// Keys have to be in lower case here, because the parser lowers the key it read before comparing.
// A new field needs a row in this table and a line in ProMaterialDataGet.
const numberKey numberKeys[] = {
    {"young_modulus", &MaterialData::young_modulus},
    {"poisson_ratio", &MaterialData::poisson_ratio},
    {"shear_modulus", &MaterialData::shear_modulus},
    {"mass_density", &MaterialData::mass_density},
    {"therm_exp_coef", &MaterialData::therm_exp_coef},
    {"therm_exp_ref_temp", &MaterialData::therm_exp_ref_temp},
    {"struct_damp_coef", &MaterialData::struct_damp_coef},
    {"stress_lim_tension", &MaterialData::stress_lim_tension},
    {"stress_lim_compress", &MaterialData::stress_lim_compress},
    {"stress_lim_shear", &MaterialData::stress_lim_shear},
    {"therm_conductivity", &MaterialData::therm_conductivity},
    {"emissivity", &MaterialData::emissivity},
    {"specific_heat", &MaterialData::specific_heat},
    {"hardness", &MaterialData::hardness},
    {"init_bend_y_factor", &MaterialData::init_bend_y_factor},
};

// Like numberKey, but for text, with the greatest length a value may have; a value of exactly that
// length is accepted.
struct textKey {
    const char* key;
    std::string MaterialData::*field;
    size_t longest;
};

const textKey textKeys[] = {
    {"condition", &MaterialData::condition, materialConditionLength},
    {"bend_table", &MaterialData::bend_table, materialBendTableLength},
};

}  // namespace

// Parses "key = value" lines into a local record and copies it out only when every line was
// accepted, so *data is unchanged after a fault. Keys that are not given keep the defaults of
// MaterialData.
bool readMaterialText(const std::string& text, MaterialData* data, std::string* fault) {
    MaterialData read;
    std::map<std::string, int> seen;  // key -> line it was given on
    bool whole = forEachLine(text, [&](int lineNumber, const std::string& line) {
        std::string place = "line " + std::to_string(lineNumber) + ": ";
        // The first equals sign splits the line, so a value may contain more of them: "Condition =
        // a=b" gives the key "condition" and the value "a=b".
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            *fault = place + "expected \"key = value\"";
            return false;
        }
        std::string key = platform::lowerCase(trimmed(line.substr(0, equals)));
        std::string value = trimmed(line.substr(equals + 1));
        // The lookup uses the lowered key, so "Hardness" and "hardness" count as the same key
        // given twice.
        auto given = seen.find(key);
        if (given != seen.end()) {
            *fault = place + "key <" + key + "> given twice (first on line " + std::to_string(given->second) + ")";
            return false;
        }
        bool known = false;
        // Both tables are searched to the end without a break; the keys are distinct, so at most
        // one row matches.
        for (const numberKey& each : numberKeys) {
            if (key == each.key) {
                known = true;
                if (!numberOf(value, &(read.*each.field))) {
                    *fault = place + key + ": expected a number, found <" + value + ">";
                    return false;
                }
            }
        }
        for (const textKey& each : textKeys) {
            if (key == each.key) {
                known = true;
                if (value.size() > each.longest) {
                    *fault = place + key + ": longer than " + std::to_string(each.longest) + " characters";
                    return false;
                }
                read.*each.field = value;
            }
        }
        // An unknown key fails the whole file instead of being skipped, so a misspelt key cannot
        // silently leave a default in place.
        if (!known) {
            *fault = place + "unknown key <" + key + ">";
            return false;
        }
        seen[key] = lineNumber;
        return true;
    });
    if (!whole) {
        return false;
    }
    *data = read;
    return true;
}

}  // namespace standin

namespace {

using namespace standin;
using namespace standin::mdl;

// Data of the materials read from files, by the part's serial and the material's name
// in upper case. Serials are never reused, so a part that is erased and retrieved
// again has only what its model file gives.
std::map<std::pair<unsigned, std::string>, MaterialData>& fileData() {
    // A static local is built on first use, so the map is there whenever it is first asked for,
    // even during static initialisation.
    static std::map<std::pair<unsigned, std::string>, MaterialData> data;
    return data;
}

// The bool exists for its initialiser, which registers the clean-up while the program's static
// objects are set up. After a session reset no file data is left.
[[maybe_unused]] const bool hooked = [] {
    onSessionReset([] { fileData().clear(); });
    return true;
}();

// Models of other types come back as null just like dead handles, so callers answer both with bad
// inputs.
Model* partOf(ProPart part) {
    Model* model = modelOf(part);
    return model != nullptr && model->type == PRO_PART ? model : nullptr;
}

// A wide name field read no further than its capacity.
std::string nameText(const wchar_t* name) {
    // The field may lack a terminator, so the scan stops at PRO_NAME_SIZE - 1 characters; the
    // bounded copy then supplies the terminator for narrowText.
    std::wstring bounded(name, wcsnlen(name, PRO_NAME_SIZE - 1));
    return narrowText(bounded.c_str());
}

// The entry of the part's materials that has that name; -1 when none.
int materialIndex(const Model& part, const std::string& name) {
    const std::vector<std::string>& materials = part.data.materials;
    for (size_t i = 0; i < materials.size(); ++i) {
        if (sameText(materials[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The record is reset first, so nothing from an earlier use of it remains beside the name and the
// part.
void fillMaterial(ProMaterial* material, ProPart part, const std::string& name) {
    *material = ProMaterial();
    copyToWide(material->name, PRO_NAME_SIZE, name);
    material->part = part;
}

// The material's part and its entry in the part's list; null and *code set when the
// material is no material of a living part.
Model* materialPart(const ProMaterial* material, int* index, ProError* code) {
    *code = PRO_TK_BAD_INPUTS;
    Model* part = material == nullptr ? nullptr : partOf(material->part);
    if (part == nullptr) {
        return nullptr;
    }
    *index = materialIndex(*part, nameText(material->name));
    // The part is valid but has no such material, which is told apart from a bad handle; *index is
    // -1 then and must not be used as a subscript.
    if (*index < 0) {
        *code = PRO_TK_E_NOT_FOUND;
        return nullptr;
    }
    *code = PRO_TK_NO_ERROR;
    return part;
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProPartMaterialsGet, (part, materials), ProPart part, ProMaterial** materials) {
    Model* found = partOf(part);
    if (found == nullptr || materials == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // An empty list is answered before an array is allocated, so the caller has nothing to release
    // and *materials is untouched.
    if (found->data.materials.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    ProArray array = nullptr;
    hostArrayAlloc(sizeof(ProMaterial), &array);
    for (const std::string& name : found->data.materials) {
        ProMaterial material;
        fillMaterial(&material, part, name);
        // Appending takes the array by address and may change it, so *materials is set only after
        // the last one.
        hostArrayAppend(&array, &material);
    }
    *materials = static_cast<ProMaterial*>(array);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMaterialCurrentGet, (part, material), ProPart part, ProMaterial* material) {
    Model* found = partOf(part);
    if (found == nullptr || material == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The current material is read from its own field and is not checked against the part's list.
    if (found->data.material.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    fillMaterial(material, part, found->data.material);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMaterialCurrentSet, (material), ProMaterial* material) {
    ProError code = PRO_TK_NO_ERROR;
    int index = -1;
    Model* part = materialPart(material, &index, &code);
    if (part == nullptr) {
        return code;
    }
    // The list's spelling of the name is stored, not the caller's. Setting the material that is
    // already current changes nothing and does not mark the part as modified.
    const std::string& name = part->data.materials[static_cast<size_t>(index)];
    if (!sameText(part->data.material, name)) {
        part->data.material = name;
        part->modified = true;
    }
    return PRO_TK_NO_ERROR;
}

// Reads a material file from the working directory and adds its material to the part, named after
// the file. The current material stays as it is; ProMaterialCurrentSet changes that.
VK_TOOLKIT_FUNCTION(ProMaterialfileRead, (part, file_name), ProPart part, const wchar_t* file_name) {
    Model* found = partOf(part);
    if (found == nullptr || file_name == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string fileName = narrowText(file_name);
    // The last dot ends the name, so "steel.v2.mtl" yields the material "STEEL.V2". The dot's
    // position is also the name's length: 0 means an empty name, and PRO_NAME_SIZE or more leaves
    // no room for the terminator. Path separators and colons are refused, as the name is appended
    // to a folder.
    size_t dot = fileName.rfind('.');
    if (fileName.find_first_of("\\/:") != std::string::npos || dot == std::string::npos || dot == 0 ||
        dot >= PRO_NAME_SIZE) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string extension = lower(fileName.substr(dot + 1));
    if (extension != "mtl" && extension != "mat") {
        return PRO_TK_BAD_INPUTS;
    }
    std::string path = platform::workingDirectory() + fileName;
    // A missing file is a plain not found, without a reported fault; one that exists but cannot be
    // read is reported.
    if (platform::kind(path) != platform::Kind::File) {
        return PRO_TK_E_NOT_FOUND;
    }
    std::string text;
    if (!platform::readFile(path, &text)) {
        reportFault("material file " + path + ": cannot be read");
        return PRO_TK_CANT_OPEN;
    }
    MaterialData data;
    std::string fault;
    // Parsing finishes before the part is touched, so a faulty file leaves its materials and their
    // data as they were.
    if (!readMaterialText(text, &data, &fault)) {
        reportFault("material file " + path + ": " + fault);
        return PRO_TK_INVALID_FILE;
    }
    std::string name = upper(fileName.substr(0, dot));
    // Reading the same material again adds no second list entry; the data below is replaced by the
    // newer file's.
    if (materialIndex(*found, name) < 0) {
        found->data.materials.push_back(name);
    }
    // The key holds the upper-case name, and ProMaterialDataGet must build it the same way to find
    // the entry.
    fileData()[{found->id, name}] = data;
    found->modified = true;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMaterialDataGet, (material, data), ProMaterial* material, ProMaterialData* data) {
    ProError code = PRO_TK_NO_ERROR;
    int index = -1;
    Model* part = materialPart(material, &index, &code);
    if (part == nullptr || data == nullptr) {
        return part == nullptr ? code : PRO_TK_BAD_INPUTS;
    }
    *data = ProMaterialData();
    // A list entry that came from the model file may be in any case, so it is raised to upper case
    // to match the key used when the file was read.
    auto read = fileData().find({part->id, upper(part->data.materials[static_cast<size_t>(index)])});
    // A material without file data is no error: the caller gets success and a record with its
    // initial values.
    if (read == fileData().end()) {
        return PRO_TK_NO_ERROR;
    }
    // The fields are copied one by one because the texts have to go from narrow strings into wide,
    // fixed-size buffers.
    const MaterialData& from = read->second;
    data->young_modulus = from.young_modulus;
    data->poisson_ratio = from.poisson_ratio;
    data->shear_modulus = from.shear_modulus;
    data->mass_density = from.mass_density;
    data->therm_exp_coef = from.therm_exp_coef;
    data->therm_exp_ref_temp = from.therm_exp_ref_temp;
    data->struct_damp_coef = from.struct_damp_coef;
    data->stress_lim_tension = from.stress_lim_tension;
    data->stress_lim_compress = from.stress_lim_compress;
    data->stress_lim_shear = from.stress_lim_shear;
    data->therm_conductivity = from.therm_conductivity;
    data->emissivity = from.emissivity;
    data->specific_heat = from.specific_heat;
    data->hardness = from.hardness;
    copyToWide(data->condition, PRO_LINE_SIZE, from.condition);
    data->init_bend_y_factor = from.init_bend_y_factor;
    copyToWide(data->bend_table, PRO_NAME_SIZE, from.bend_table);
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
