// Parameters of models and component features. For now the three operations on
// assembly components that the visitors, reports and handlers share: a component's
// name ("SCREW.PRT", also when its model is not in session), its feature status with
// the correction for unplaced substitutes, and a trace block describing a model item.
#ifndef VK_PARAMETERS_H
#define VK_PARAMETERS_H

#include <optional>
#include <string>

#include "ProFeature.h"
#include "ProMdl.h"
#include "ProToolkit.h"

// ---- Component name, status and trace block ------------------------------------------------
// "<component model name>.<PRT|ASM|...>"; none for an item that is no component
// feature, or when the host cannot name the component's model.
std::optional<std::string> getFeatureName(ProFeature* feature);
// The host's feature status; an active substitute that is not placed reads as
// PRO_FEAT_SIMP_REP_SUPPRESSED. The status of the last host call.
ProError getFeatureStatus(ProFeature* feature, int* status);
// Type, id and owner of the item; with flag >= 0 also the component's properties.
void printFeatureData(ProModelitem* item, int flag);

#endif
