/* The stand-in host toolkit: materials.
 * Parts only: any other model gives PRO_TK_BAD_INPUTS, as does a null or stale part. A
 * part's materials come from its model file ("materials", the current one "material")
 * and from the material files read into it; names compare without regard to case. */
#ifndef VK_PRO_MATERIAL_H
#define VK_PRO_MATERIAL_H

#include "ProMdl.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    ProName name; /* "STEEL" */
    ProPart part; /* the part that has it */
} ProMaterial;
/* What a material file says; a material that came with the model file has zeros and
 * empty texts. */
typedef struct {
    double young_modulus;
    double poisson_ratio;
    double shear_modulus;
    double mass_density;
    double therm_exp_coef;
    double therm_exp_ref_temp;
    double struct_damp_coef;
    double stress_lim_tension;
    double stress_lim_compress;
    double stress_lim_shear;
    double therm_conductivity;
    double emissivity;
    double specific_heat;
    double hardness;
    ProLine condition;
    double init_bend_y_factor;
    ProName bend_table;
} ProMaterialData;
/* A new host array of the part's materials in the order it got them;
 * PRO_TK_E_NOT_FOUND and no array when it has none. */
ProError ProPartMaterialsGet(ProPart part, ProMaterial** materials);
/* PRO_TK_E_NOT_FOUND when the part has no current material. */
ProError ProMaterialCurrentGet(ProPart part, ProMaterial* material);
/* The material must be one of its part's (PRO_TK_E_NOT_FOUND otherwise); a change of
 * the current material marks the part modified. */
ProError ProMaterialCurrentSet(ProMaterial* material);
/* Reads a material file of the working directory, "steel.mtl" or "steel.mat" (named
 * with its extension, without folder; any other name PRO_TK_BAD_INPUTS), into the
 * part: the material "STEEL" (the base name in upper case, at most 31 characters)
 * joins the part's materials with the file's data, or takes the new data when the
 * part has it already, and the part is marked modified. No such file:
 * PRO_TK_E_NOT_FOUND; a file that cannot be read PRO_TK_CANT_OPEN; one that is not a
 * valid material file PRO_TK_INVALID_FILE, with a line on standard error and a
 * journal note naming the file and the fault. The format is in docs/model-files.md. */
ProError ProMaterialfileRead(ProPart part, const wchar_t* file_name);
/* The material must be one of its part's (PRO_TK_E_NOT_FOUND otherwise). */
ProError ProMaterialDataGet(ProMaterial* material, ProMaterialData* data);

#ifdef __cplusplus
}
#endif

#endif
