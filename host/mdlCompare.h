// The host's difference report of two models (the output file of type 39): what the
// session holds of each, unsaved changes included, compared section by section (type,
// parameters, components, other features, family table, material) and written as a
// readable text. Internal to host/; ProOutputFileWrite calls it.
#ifndef VK_MDL_COMPARE_H
#define VK_MDL_COMPARE_H

#include <string>

#include "mdlState.h"
#include "toolkit/ProMdl.h"
#include "toolkit/ProToolkit.h"

namespace standin {

// The report's text, from its first line "difference report" on. "added" marks what
// only the second model has, "removed" what only the first has; items are matched by
// parameter name (without regard to case), feature id, column and instance name.
std::string differenceReportText(const mdl::Model& first, const mdl::Model& second);

// Writes the report as an export file at hostPath (a relative path lands in the working
// directory), replacing one of that name, and journals it. PRO_TK_BAD_INPUTS for a null
// or stale model or an empty path, PRO_TK_CANT_WRITE when the file cannot be written.
ProError writeDifferenceReport(ProMdl first, ProMdl second, const std::string& hostPath);

}  // namespace standin

#endif
