// Reports on the components of assemblies: the flat component list of one assembly
// with a count per component, and the bill-of-materials tree, which follows the
// structure the walk found. The components of an assembly are always taken from that
// structure list (the records whose owner is the assembly, in list order), never from
// the host's feature list. A model parameter on each component's model (the BOM
// control parameter) can drop the component from the tree or replace it by its own
// components. Component names are compared without regard to case.
#ifndef VK_PARAMETERS_BOM_H
#define VK_PARAMETERS_BOM_H

#include <optional>
#include <string>
#include <vector>

#include "ProFeature.h"
#include "ProMdl.h"

struct visitModelStruct;

// One line "<name>: active: <n>, suppressed: <m>" per component name (lower case), in
// order of first appearance. Status 0 and 6 count as active, every other as
// suppressed. A feature whose component name cannot be had is left out.
void printBomCountList(const std::vector<ProFeature>& featureList);
// The numbered component list of one assembly with each feature's status, then its
// count lines.
void printBomList(const std::vector<ProFeature>& featureList);

// The bill-of-materials tree of the assembly: its name, then its components, each with
// its own components one step deeper. controlParameter (none or empty: no control)
// names the parameter whose value on a component's model steers it: IGNORE and
// IGNORE_COMPLETE leave it out with everything below it, MOVE_UP lists its components
// in its place, MOVE_UP_CHECK_SUPPRESSED does so when only active components are listed
// (leaving a suppressed one out) and has no effect otherwise. onlyActive >= 0 lists
// only active components; below 0 also suppressed ones and components whose model is
// not in session ("|-S-", with nothing below them).
void printProFileBom(ProMdl assembly, const std::vector<visitModelStruct>& structureList,
                     const std::optional<std::string>& controlParameter, int onlyActive);

#endif
