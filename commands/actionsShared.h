// What the save, regenerate and parameter commands (actionsSave.cpp, actionsParameters.cpp,
// actionsParameterShow.cpp) share beyond their callbacks: the usual run over the current
// model's structure, and the pick among the parameter names its models have. Only these
// files include it.
#ifndef VK_ACTIONS_SHARED_H
#define VK_ACTIONS_SHARED_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "actions.h"

struct visitModelStruct;

struct structureRun {
    bool genericRule = false;     // RETRIEVE_SIMP_REP off for a generic with RETRIEVE_INST_RECURSIVE on
    bool traceFileFirst = false;  // opened before the walk, so that the walk's lines go into it too
    bool showAlways = false;      // shown in any case; else as SHOW_TRACEFILE says
};

// Without a current model nothing at all. Otherwise, in the model's folder: the
// structure analysed, `work` over its records and its models in session with the
// command's trace file open, the file closed, back to the directory left, the closing
// message.
void runOverStructure(commandFrame& frame, structureRun how,
                      const std::function<void(const std::vector<visitModelStruct>& structList,
                                               const std::vector<ProMdl>& modelList)>& work);

struct structureParameterPick {
    bool hasModel = false;             // false: no current model, and nothing else was done
    std::vector<ProMdl> modelList;     // the structure's distinct models in session
    std::optional<std::string> picks;  // the names picked, joined by ";"; none: nothing picked
};

// With the drawing search on and the cache off: the current model's structure analysed
// in the model's folder and its modified models listed (both to the main trace only),
// then a menu titled with the command's name offering the distinct parameter names of
// the structure's models, maxCount picks. When the user picks, the command's trace file
// is open and says which names. The frame changes back and closes the file.
structureParameterPick pickStructureParameters(commandFrame& frame, int maxCount);

#endif
