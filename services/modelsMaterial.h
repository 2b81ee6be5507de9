// Making a material the current material of a part, read from the host's material folder
// (pro_material_dir). One call does it all; a model that is not a part or a material the
// host cannot read or set is traced and answered with a failure status.
#ifndef VK_MODELS_MATERIAL_H
#define VK_MODELS_MATERIAL_H

#include <string>

#include "ProMdl.h"
#include "ProToolkit.h"

// Parts only: reads the material file "<materialName>.mtl" (else ".mat") from the
// folder of the host option pro_material_dir and makes that material current,
// tracing the old and the new material and its data. 0 also when it is current
// already; otherwise the failing status (-1 for a model that is not a part).
ProError setMaterial(ProPart part, const std::string& materialName);

#endif
