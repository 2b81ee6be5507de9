// The commands the sweep runs, each with what it needs on the demo drive and what its
// result is made of.
#include "faults.h"

namespace faults {

// The list is a function-local static, built on the first call and then shared, so the returned
// reference stays good after the return; a plain local would leave it dangling. The doubled
// backslashes are C++ escapes: the second line reads cd c:\work\gearbox.
const std::vector<std::string>& commonSetup() {
    static const std::vector<std::string> lines = {
        "config search_path c:\\lib\\screws",
        "cd c:\\work\\gearbox",
    };
    return lines;
}

// The order matters: each open line comes before the call that is to work on that model. The gear
// box is opened first, so the shaft is opened with its assembly already there, as in the
// ShowReference row of commandCases.
const std::vector<std::string>& checkLines() {
    static const std::vector<std::string> lines = {
        "open gearbox.asm",
        "call ShowStructure",
        "open shaft.prt",
        "call ShowReference",
    };
    return lines;
}

const std::vector<CommandCase>& commandCases() {
    // The save commands find the shaft modified; the current model is the gear box
    // unless a row opens another model last.
    const std::vector<std::string> modifiedShaft = {"open gearbox.asm", "modify shaft.prt"};
    // Both helper lists are rebuilt on each call, but the table copies them only while it is first
    // built, so no row refers to a list that is gone after the return.
    const std::vector<std::string> gearbox = {"open gearbox.asm"};
    // The two leading strings are equal in every row but the last, which pairs ShowDiffVersions
    // with DiffProeVersion, so neither can stand in for the other. The Shows rows carry Report
    // alone; each Acts row has Files, joined by Session or Caches where needed. In the NAME=value
    // strings the value may itself hold separators: SET_PARAMETERS=COLOR,red;FINISH,matt is one
    // entry, not two.
    static const std::vector<CommandCase> cases = {
        {"ShowStructure", "ShowStructure", Kind::Shows, Report, {}, gearbox},
        {"ShowReference", "ShowReference", Kind::Shows, Report, {}, {"open gearbox.asm", "open shaft.prt"}},
        {"ShowTopModels", "ShowTopModels", Kind::Shows, Report, {}, {}},
        {"SaveCurrentModel", "SaveCurrentModel", Kind::Acts, Files | Session, {}, modifiedShaft},
        {"SaveAllModelsSession", "SaveAllModelsSession", Kind::Acts, Files | Session, {}, modifiedShaft},
        {"SaveModModelsSession", "SaveModModelsSession", Kind::Acts, Files | Session, {}, modifiedShaft},
        {"SaveModModelsStrukt", "SaveModModelsStrukt", Kind::Acts, Files | Session, {}, modifiedShaft},
        {"SaveModelsRecursive", "SaveModelsRecursive", Kind::Acts, Files | Session, {}, modifiedShaft},
        {"RegenerateRecursive", "RegenerateRecursive", Kind::Acts, Files | Session, {"REGENERATE_MODELS=0"}, gearbox},
        {"RegenRecSel",
         "RegenRecSel",
         Kind::Acts,
         Files | Session,
         {},
         {"open gearbox.asm", "answer pick PRO_REGEN_NO_FLAGS"}},
        {"SetParameterRecursive",
         "SetParameterRecursive",
         Kind::Acts,
         Files | Session,
         {"SET_PARAMETERS=COLOR,red;FINISH,matt"},
         gearbox},
        {"CreateParamFileRec", "CreateParamFileRec", Kind::Acts, Files, {"PARAMETER_FILE_NAME=params.txt"}, gearbox},
        {"RemoveUnusedAlcFiles", "RemoveUnusedAlcFiles", Kind::Acts, Files | Caches, {}, gearbox},
        {"RemoveAlcFiles", "RemoveAlcFiles", Kind::Acts, Files | Caches, {}, gearbox},
        {"PurgeWorkingDirectory", "PurgeWorkingDirectory", Kind::Acts, Files, {}, {}},
        {"PurgeAlcSearchDirectory",
         "PurgeAlcSearchDirectory",
         Kind::Acts,
         Files,
         {"REFERENCE_SEARCH_PATH=c:\\work\\gearbox;c:\\lib\\screws"},
         {}},
        {"NdfCurrent", "NdfCurrent", Kind::Acts, Files, {"NDF_TYPES=PRO_INTF_EXPORT_STEP;PRO_IGES_3D_FILE"}, gearbox},
        {"ShowDiffVersions", "DiffProeVersion", Kind::Acts, Files, {}, {"open shaft.prt", "answer pick 1 2"}},
    };
    return cases;
}

}  // namespace faults
