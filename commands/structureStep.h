// The structure step: the one way commands, the batch driver, the parameter file and
// the workers analyse a model's structure, with the two listings that callers run
// beside it. It hands the model to the structure walk of the services and prints what
// the walk found.
#ifndef VK_STRUCTURE_STEP_H
#define VK_STRUCTURE_STEP_H

#include <vector>

#include "ProMdl.h"

struct visitModelStruct;

// The one way commands and the driver analyse a structure: logs the options in force,
// walks the model's structure (the trace off meanwhile with TRACE_OFF_AT_WORK), prints
// its tree, its distinct model files, those of its models in session and those that
// could not be retrieved. Hands back the structure list and the distinct models of the
// structure that are in session; both start empty, and stay so when the model cannot be
// named. Leaves checkInstancesRecursive as it chose it for the walk (on only for a
// generic or an instance with RETRIEVE_INST_RECURSIVE on) and the trace on.
// The result is the number of models that could not be analysed: those whose relations
// a failed host call may have cut short (filterNotAnalysedModelFromModelStruct of the
// structure list; the model itself when it could not even be walked). 0 means the
// lists are the whole structure. When there are any, the step ends with "*** <n> models
// could not be analysed: <names>" with the trace on, and the run's tally has them, so
// the command ends with its failure message. Callers that replace what they cannot
// rebuild (the parameter file) act only on a complete analysis.
int doAnalyzeModelStruct(ProMdl model, std::vector<visitModelStruct>* structList, std::vector<ProMdl>* modelList);
// The models of the list that the host reports as modified.
void doPrintModifiedModels(const std::vector<ProMdl>& modelList);
// Every model in session.
void doPrintModelsInSession();

#endif
