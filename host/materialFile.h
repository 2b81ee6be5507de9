// The stand-in's material files ("steel.mtl", "steel.mat"): a small "key = value" text
// with the properties the host reports for a material, described in
// docs/model-files.md. The reader takes text from memory (so a fuzz target can call
// it) and refuses anything it does not know, naming the line and the fault.
#ifndef VK_MATERIAL_FILE_H
#define VK_MATERIAL_FILE_H

#include <string>

namespace standin {

// Longest texts a material can carry: the host's line and name fields less their
// terminators.
constexpr size_t materialConditionLength = 80;
constexpr size_t materialBendTableLength = 31;

struct MaterialData {
    double young_modulus = 0.0;
    double poisson_ratio = 0.0;
    double shear_modulus = 0.0;
    double mass_density = 0.0;
    double therm_exp_coef = 0.0;
    double therm_exp_ref_temp = 0.0;
    double struct_damp_coef = 0.0;
    double stress_lim_tension = 0.0;
    double stress_lim_compress = 0.0;
    double stress_lim_shear = 0.0;
    double therm_conductivity = 0.0;
    double emissivity = 0.0;
    double specific_heat = 0.0;
    double hardness = 0.0;
    std::string condition;
    double init_bend_y_factor = 0.0;
    std::string bend_table;
};

// Reads a material file's text; keys not given keep their zero or empty value. On a
// fault: false and *fault = "line L: <what is wrong>".
bool readMaterialText(const std::string& text, MaterialData* data, std::string* fault);

}  // namespace standin

#endif
