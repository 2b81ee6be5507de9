// The menu and its availability rules: each variant is a table of entries that one walk
// adds to the host, each rule a row of tests.
#include "menu.h"

#include <exception>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "ProMdl.h"
#include "actions.h"
#include "hostText.h"
#include "idx.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Menu and button names, and help keys, live in the host's fields of 32 characters.
constexpr size_t nameLimit = 31;
// The field size with its terminating null, 31 characters plus one. It only appears in the trace
// messages; the length tests compare with nameLimit.
constexpr int nameField = 32;
// Used three ways: as the host's name for the menu, as the key of its label, and as the parent
// under which addEntries puts the outermost entries.
const char* const menuName = "Vostrakel";

// ---- Menu variants ------------------------------------------------------------------------------

struct menuEntry {
    // Serves as the host's name and as the label key, for a button also as the command name. A
    // sub-menu's name becomes the parent name of its entries. A button name may have at most 28
    // characters, because "Hlp" is appended for the help key and the sum must stay within 31.
    const char* name;
    uiCmdCmdActFn callback;  // null for a sub-menu
    // Handed to the host with the command and asked again later, so it must be a plain function
    // without state of its own. Null for a sub-menu, which gets no rule.
    uiCmdAccessFn rule;
    // A view that owns nothing: the table behind it must outlive it. The tables here are namespace
    // constants, and an inner one has to be defined above the table that names it.
    std::span<const menuEntry> entries;  // a sub-menu's entries, in build order
    // Tested once by addEntries while the menu is built. Setting or clearing the path later
    // neither adds nor removes the button, whereas the rule is evaluated at each call.
    bool needsSearchPath;                // a button offered only when REFERENCE_SEARCH_PATH is set
};

constexpr menuEntry button(const char* name, uiCmdCmdActFn callback, uiCmdAccessFn rule) {
    return {name, callback, rule, {}, false};
}

// Differs from button only in the last flag. The rule does not repeat the test for the search
// path, so the flag alone decides whether the entry exists.
constexpr menuEntry localButton(const char* name, uiCmdCmdActFn callback, uiCmdAccessFn rule) {
    return {name, callback, rule, {}, true};
}

// The null callback is what makes addEntries descend, so a real button must never be given a null
// callback: it would be added as an empty sub-menu.
constexpr menuEntry subMenu(const char* name, std::span<const menuEntry> entries) {
    return {name, nullptr, nullptr, entries, false};
}

// clang-format off
const menuEntry ndfDrawingMenu[] = {
    button("NdfCurrent",                   NdfCurrentModel,                    AccessCurrentDrawingNdf),
    button("NdfRecursiveDrawing",          NdfRecursiveOnlyDrawings,           AccessCurrentModelNdfTypes),
    button("NdfDrawingsWorkDir",           NdfDrawingsWorkDir,                 AccessNoModelInSessionCreateNdf),
};

// Also the sub-menu `Ndf` of the full menu.
const menuEntry ndfMenu[] = {
    button("NdfCurrent",                   NdfCurrentModel,                    AccessCurrentModelNdfTypes),
    button("NdfRecursive",                 NdfRecursive,                       AccessCurrentModelNdfTypes),
    button("NdfRecursiveSelect",           NdfRecursiveSelect,                 AccessCurrentModelNdfTypes),
    button("NdfRecursiveDrawing",          NdfRecursiveOnlyDrawings,           AccessCurrentModelNdfTypes),
    button("NdfDrawingsWorkDir",           NdfDrawingsWorkDir,                 AccessNoModelInSessionCreateNdf),
};

// These buttons share their names with entries of structureMenu and openMenu. That causes no
// second registration, since initMenue builds one variant only.
const menuEntry referenceMenu[] = {
    button("ShowStructure",                ShowStructure,                      AccessCurrentModel),
    button("ShowReference",                ShowReferenceWithCheck,             AccessCurrentModelUseAlcFile),
    button("OpenReferences",               DisplayReferenceWithCheck,          AccessCurrentModelUseAlcFile),
};

// ---- The full menu, from its innermost sub-menus out

const menuEntry structureMenu[] = {
    button("ShowStructure",                ShowStructure,                      AccessCurrentModel),
    button("ShowStructDrawings",           ShowStructureWithDrawings,          AccessCurrentModel),
    button("ShowBOM",                      ShowBom,                            AccessCurrentModel),
    button("ShowModelsInSession",          ShowModelsInSession,                AccessModelInSession),
    button("ShowReference",                ShowReferenceWithCheck,             AccessCurrentModelUseAlcFile),
    localButton("ShowReferencesLocal",     ShowReferenceWithCheckLocal,        AccessCurrentModelUseAlcFile),
    button("ShowReferenceWithoutCheck",    ShowReferenceWithoutCheck,          AccessCurrentModelUseAlcFile),
    button("ShowTopModels",                ShowTopModelsInWorkingDirectory,    AccessUseAlcFile),
};

// The last name here is at the limit: ShowModsWithSelParNotOrEmpty has 28 characters, with "Hlp"
// 31. One more letter and addButtonToMenue would leave the button out.
const menuEntry parameterShowMenu[] = {
    button("ShowParameterCurrent",         ShowParameterCurrentModel,          AccessCurrentModel),
    button("ShowParameterRecursive",       ShowParameterRecursive,             AccessCurrentModel),
    button("ShowModsWithSelParameter",     ShowModelsWithSelectedParameter,    AccessCurrentModel),
    button("ShowModsWithSelParNotOrEmpty", ShowModelsSelParamNotOrEmpty,       AccessCurrentModel),
};

const menuEntry modifiedMenu[] = {
    button("ShowModifiedStructure",        ShowModifiedModelsStructure,        AccessCurrentModel),
    button("ShowModifiedSession",          ShowModifiedModelsInSession,        AccessModelInSession),
};

const menuEntry diffMenu[] = {
    button("DiffProeVersion",              ShowDiffVersions,                   AccessAlways),
    button("DiffTwoProeModels",            ShowDiffModels,                     AccessAlways),
};

const menuEntry showMenu[] = {
    subMenu("Structure",                   structureMenu),
    subMenu("ParameterShow",               parameterShowMenu),
    subMenu("MyModified",                  modifiedMenu),
    subMenu("Diff",                        diffMenu),
};

// OpenReferencesLocal and OpenReferences have the same rule; what sets them apart is that the
// local one is missing from the menu if no search path was set at build time.
const menuEntry openMenu[] = {
    button("OpenDrawings",                 DisplayAllDrawingsInWorkDir,        AccessAlways),
    button("OpenDrawingsStructure",        DisplayAllDrawingsStructure,        AccessCurrentModel),
    button("OpenHigherGeneric",            DisplayHigherGeneric,               AccessCurrentModelInstance),
    button("OpenGenerics",                 DisplayAllGenerics,                 AccessUseAlcFileOrIdxFile),
    button("OpenLayouts",                  DisplayAllLayoutsInWorkDir,         AccessAlways),
    button("OpenMfgOrAsm",                 DisplayAllMfgOrAsmInWorkDir,        AccessAlways),
    button("OpenReferences",               DisplayReferenceWithCheck,          AccessCurrentModelUseAlcFile),
    localButton("OpenReferencesLocal",     DisplayReferenceWithCheckLocal,     AccessCurrentModelUseAlcFile),
    button("OpenReferencesWithoutCheck",   DisplayReferenceWithoutCheck,       AccessCurrentModelUseAlcFile),
    button("OpenTopModels",                DisplayTopModelsInWorkingDirectory, AccessUseAlcFile),
};

const menuEntry saveMenu[] = {
    button("SaveCurrentModel",             SaveCurrentModel,                   AccessCurrentModel),
    button("SaveAllModelsSession",         SaveAllModelsInSession,             AccessModelInSession),
    button("SaveModModelsSession",         SaveModifiedModelsInSession,        AccessModelInSession),
    button("SaveModModelsStrukt",          SaveModifiedModelsStructure,        AccessCurrentModel),
    button("SaveModelsRecursive",          SaveModelsRecursiveStructure,       AccessCurrentModel),
};

// ProcessModel asks for a current model, the two directory entries for a session without models.
const menuEntry processAllMenu[] = {
    button("ProcessModel",                 ProcessModel,                       AccessCurrentModel),
    button("ProcessDirectory",             ProcessDirectory,                   AccessNoModelInSession),
    button("ProcessDirSelType",            ProcessDirectorySelect,             AccessNoModelInSession),
};

// The two SelExist entries ask only for a current model, while the other delete and set entries
// also need DELETE_PARAMETERS or SET_PARAMETERS to be present.
const menuEntry parameterProcessMenu[] = {
    button("DeleteParameterCurrent",       DeleteParametersCurrentModel,       AccessCurrentModelDeleteParameters),
    button("DelParameterRecursive",        DeleteParameterRecursive,           AccessCurrentModelDeleteParameters),
    button("DelParamRecSel",               DeleteParametersRecursiveSelect,    AccessCurrentModelDeleteParameters),
    button("DelParamRecSelExist",          DelParamRecSelectExist,             AccessCurrentModel),
    button("SetParameter",                 SetParametersCurrentModel,          AccessCurrentModelSetParameters),
    button("SetParameterRecursive",        SetParametersRecursive,             AccessCurrentModelSetParameters),
    button("SetParamRecSel",               SetParametersRecursiveSelect,       AccessCurrentModelSetParameters),
    button("SetParamRecSelExist",          SetParamRecSelectExist,             AccessCurrentModel),
    button("SetParamCurParamFile",         SetParamCurParamFile,               AccessCurrentModelParameterFile),
    button("SetParamRecParamFile",         SetParamRecParamFile,               AccessCurrentModelParameterFile),
    button("CreateParamFileRec",           CreateParameterFileRecursive,       AccessCurrentModelParameterFile),
};

// REGENERATE_MODELS governs only the first entry; the second is offered for any current model,
// whatever that setting holds.
const menuEntry regenerateMenu[] = {
    button("RegenerateRecursive",          RegenerateRecursive,                AccessCurrentModelRegenerate),
    button("RegenRecSel",                  RegenerateRecursiveSelect,          AccessCurrentModel),
};

const menuEntry checkMenu[] = {
    button("CheckActiveGeneric",           CheckActiveGeneric,                 AccessCurrentModelGeneric),
    button("CheckForWrongGenerics",        CheckWrongGenerics,                 AccessExistIdxFile),
};

const menuEntry processMenu[] = {
    subMenu("MySave",                      saveMenu),
    subMenu("Ndf",                         ndfMenu),
    subMenu("ProcessAll",                  processAllMenu),
    subMenu("ParameterProcess",            parameterProcessMenu),
    subMenu("Regenerate",                  regenerateMenu),
    subMenu("Check",                       checkMenu),
};

const menuEntry miscellaneousMenu[] = {
    button("PurgeWorkingDirectory",        PurgeWorkingDirectory,              AccessAlways),
    button("PurgeAlcSearchDirectory",      PurgeAlcSearchDirectory,            AccessUseAlcFileAndSearchPath),
    button("CleanWorkingDirectory",        CleanUpWorkingDirectory,            AccessAlways),
    button("EraseModels",                  EraseModels,                        AccessModelInSession),
    button("RemoveUnusedAlcFiles",         RemoveUnusedAlcFiles,               AccessUseAlcFile),
    button("RemoveAlcFiles",               RemoveAlcFiles,                     AccessUseAlcFile),
};

// The rules read the settings at each call, so a changed setting shows there without a rebuild.
// The set of entries in the menu stays as it was built.
const menuEntry localSettingsMenu[] = {
    button("FullTrace",                    toggleFullTrace,                    AccessAlways),
    button("UseAlcFiles",                  toggleUseAlcFiles,                  AccessAlways),
    button("RetrieveDependencies",         toggleRetrieveDependencies,         AccessAlways),
    button("RetrieveInstancesRecursive",   toggleRetrieveInstancesRecursive,   AccessAlways),
    button("RetrieveSuppressed",           toggleRetrieveSuppressed,           AccessAlways),
    button("RetrieveSimpRep",              toggleRetrieveSimpRep,              AccessAlways),
    button("SearchForDrawings",            toggleSearchForDrawings,            AccessAlways),
    button("LoadSettingsFile",             LoadSettingsFile,                   AccessAlways),
};

// The root of the nested tables. The deepest path has three steps, for example MyShow, Structure,
// ShowStructure, and the top level may mix sub-menus with a plain button.
const menuEntry fullMenu[] = {
    subMenu("MyShow",                      showMenu),
    subMenu("MyOpen",                      openMenu),
    subMenu("Process",                     processMenu),
    subMenu("Miscellaneous",               miscellaneousMenu),
    subMenu("LocalSettings",               localSettingsMenu),
    button("MyInfo",                       Info,                               AccessAlways),
};
// clang-format on

struct menuVariant {
    const char* name;  // the text of SHOW_MENU, compared without regard to case
    // Affects the trace only: initMenue writes an extra line and indents the entries. The build
    // takes the same path through addEntries either way.
    bool flat;         // buttons directly in the menu, under a line of their own
    std::span<const menuEntry> entries;
};

// The search in initMenue stops at the first match. The names differ by more than case, so their
// order has no effect.
const menuVariant variants[] = {
    {"NDF_DRW", true, ndfDrawingMenu},
    {"NDF", true, ndfMenu},
    {"YES", false, fullMenu},
    {"REFERENCE", true, referenceMenu},
};

void traceDashLine() {
    traceMessage("--------------------------------------------------------------------\n");
}

// Each sub-menu's entries are traced one step further in.
void addEntries(const std::string& parent, std::span<const menuEntry> entries, const wchar_t* menuFile,
                const wchar_t* buttonFile) {
    // Goes depth first in table order, and since each entry is added at the end of its parent,
    // table order is menu order. A local button without a search path is passed over without a
    // trace line.
    for (const menuEntry& entry : entries) {
        // A sub-menu must be added before its entries, because they name it as their parent. The
        // result is dropped on purpose: even if the sub-menu fails, its entries are still tried
        // and each reports its own outcome.
        if (entry.callback == nullptr) {
            (void)addMenueToMenue(entry.name, parent, menuFile);
            // Must be matched by the outdent after the recursion, or all later trace lines stay
            // shifted.
            traceIndent();
            addEntries(entry.name, entry.entries, menuFile, buttonFile);
            traceOutdent();
        } else if (!entry.needsSearchPath || settings.REFERENCE_SEARCH_PATH) {
            (void)addButtonToMenue(entry.name, parent, entry.callback, entry.rule, buttonFile);
        }
    }
}

// ---- Availability rules ---------------------------------------------------------------------

// What the tests of one rule share: the current model, once a test has found it.
struct ruleContext {
    // Stays null until hasCurrentModel has run. The tests that read it do not check it, so in a
    // row they must stand after hasCurrentModel, with allOf as the combination.
    ProMdl model = nullptr;
};
using accessTest = bool (*)(ruleContext& context);

struct accessRule {
    // Only used to label the trace line when a test throws; it plays no part in finding the rule.
    const char* name;
    bool traceOff;  // nothing the rule's services write reaches the trace
    bool anyOf;     // one passing test is enough, and every test runs; else the first failing one ends it
    // Run from left to right. As vectors, the rows are built during static initialisation, so no
    // rule may be asked before that is done.
    std::vector<accessTest> tests;
};

// Has a side effect the later tests rely on: it stores the model in the shared context. Any result
// other than PRO_TK_NO_ERROR counts as no current model.
bool hasCurrentModel(ruleContext& context) {
    return getCurrentModel(&context.model) == PRO_TK_NO_ERROR;
}

bool currentIsGeneric(ruleContext& context) {
    // An instance that is a generic too does not count.
    return getModelIs(context.model) == modelIsGeneric;
}

// Counts a model that is both instance and generic, unlike currentIsGeneric. For such a model
// OpenHigherGeneric is available and CheckActiveGeneric is not.
bool currentIsInstance(ruleContext& context) {
    int role = getModelIs(context.model);
    return role == modelIsInstance || role == modelIsInstanceAndGeneric;
}

bool currentIsDrawing(ruleContext& context) {
    ProMdlType type = 0;
    // The type is compared only after the call succeeded, so a failed query means no drawing
    // rather than a comparison with the initial 0.
    return getModelType(context.model, &type) == PRO_TK_NO_ERROR && type == PRO_DRAWING;
}

bool usesAlcFiles(ruleContext&) {
    // Only a negative value means off; 0 counts as on, just like 1.
    return settings.USE_ALC_FILES >= 0;
}

bool hasReferenceSearchPath(ruleContext&) {
    return settings.REFERENCE_SEARCH_PATH.has_value();
}

bool idxFileFound(ruleContext&) {
    // A working directory that cannot be determined makes the test fail; it is not treated as an
    // error.
    std::optional<std::string> directory = getWorkingDirectory();
    if (!directory) {
        return false;
    }
    std::optional<std::string> idxFileName;
    // Only the sign of the result matters, and 0 already counts as found. The file name is
    // required by the call but not used here. The search is repeated each time the rule is asked.
    return searchIdxFile(*directory, &idxFileName) >= 0;
}

bool sessionHoldsModel(ruleContext&) {
    return !getModelsInSession().empty();
}

bool sessionIsEmpty(ruleContext& context) {
    // The exact opposite of sessionHoldsModel, so for one state of the session exactly one of the
    // two tests passes.
    return !sessionHoldsModel(context);
}

bool hasDeleteParameters(ruleContext&) {
    // Tests presence, not content: a setting that holds an empty text still passes. The same goes
    // for the other has_value tests below.
    return settings.DELETE_PARAMETERS.has_value();
}

bool hasSetParameters(ruleContext&) {
    return settings.SET_PARAMETERS.has_value();
}

bool hasParameterFileName(ruleContext&) {
    // Says only that a name is set; whether the file exists is not looked at.
    return settings.PARAMETER_FILE_NAME.has_value();
}

bool hasNdfTypes(ruleContext&) {
    return settings.NDF_TYPES.has_value();
}

bool showsDrawingNdfMenu(ruleContext&) {
    // The first half guards the dereference of an unset value. SHOW_MENU is read afresh here, so
    // if it changes after start-up, NdfCurrent in the drawing menu becomes unavailable although
    // the menu itself stays.
    return settings.SHOW_MENU && platform::equalsNoCase(*settings.SHOW_MENU, "NDF_DRW");
}

bool regenerates(ruleContext&) {
    // As with the ALC files, 0 counts as on and only a negative value switches it off.
    return settings.REGENERATE_MODELS >= 0;
}

constexpr bool kept = false;  // the trace as the rule found it
constexpr bool off = true;    // the trace off while the rule works, and on afterwards
// Names for the anyOf column, so that the table reads in words. Inside passes, rule.anyOf is the
// field of the row, not the constant below.
constexpr bool allOf = false;
constexpr bool anyOf = true;

// The rows of accessRules, in the same order.
enum ruleIndex {
    // Counting starts at 0, so each name is the index of its row: idx is 6 and selects the seventh
    // row, AccessExistIdxFile.
    always,
    currentModel,
    currentGeneric,
    currentInstance,
    alcAndSearchPath,
    alcOrIdx,
    idx,
    modelInSession,
    noModelInSession,
    alc,
    currentAlc,
    currentDelete,
    currentSet,
    currentParameterFile,
    currentNdf,
    noModelNdf,
    currentDrawingNdf,
    currentRegenerate,
    // Must stay last, as its value, 18, is the number of rows. The static_assert below notices a
    // row added or removed on one side only, but not two rows in swapped order.
    ruleCount
};

// clang-format off
const accessRule accessRules[] = {
    // name                                trace  combine  tests, in order
    {"AccessAlways",                       kept,  allOf,   {}},
    {"AccessCurrentModel",                 off,   allOf,   {hasCurrentModel}},
    {"AccessCurrentModelGeneric",          off,   allOf,   {hasCurrentModel, currentIsGeneric}},
    {"AccessCurrentModelInstance",         off,   allOf,   {hasCurrentModel, currentIsInstance}},
    {"AccessUseAlcFileAndSearchPath",      kept,  allOf,   {usesAlcFiles, hasReferenceSearchPath}},
    {"AccessUseAlcFileOrIdxFile",          off,   anyOf,   {usesAlcFiles, idxFileFound}},
    {"AccessExistIdxFile",                 off,   allOf,   {idxFileFound}},
    {"AccessModelInSession",               off,   allOf,   {sessionHoldsModel}},
    {"AccessNoModelInSession",             off,   allOf,   {sessionIsEmpty}},
    {"AccessUseAlcFile",                   kept,  allOf,   {usesAlcFiles}},
    {"AccessCurrentModelUseAlcFile",       kept,  allOf,   {hasCurrentModel, usesAlcFiles}},
    {"AccessCurrentModelDeleteParameters", kept,  allOf,   {hasCurrentModel, hasDeleteParameters}},
    {"AccessCurrentModelSetParameters",    kept,  allOf,   {hasCurrentModel, hasSetParameters}},
    {"AccessCurrentModelParameterFile",    kept,  allOf,   {hasCurrentModel, hasParameterFileName}},
    {"AccessCurrentModelNdfTypes",         kept,  allOf,   {hasCurrentModel, hasNdfTypes}},
    {"AccessNoModelInSessionCreateNdf",    off,   allOf,   {sessionIsEmpty, hasNdfTypes}},
    {"AccessCurrentDrawingNdf",            kept,  allOf,   {hasCurrentModel, showsDrawingNdfMenu,
                                                            currentIsDrawing, hasNdfTypes}},
    {"AccessCurrentModelRegenerate",       kept,  allOf,   {hasCurrentModel, regenerates}},
};
// clang-format on
static_assert(std::size(accessRules) == ruleCount);

bool passes(const accessRule& rule) {
    // A new context for each question, so a model found for an earlier one is never reused.
    ruleContext context;
    // Starts as the answer for an empty row: true for allOf, which is how AccessAlways passes
    // without a test, and false for anyOf.
    bool passed = !rule.anyOf;
    for (accessTest test : rule.tests) {
        // The test runs before the results are combined, so with anyOf a pass does not spare the
        // later ones. With USE_ALC_FILES at 1 and no idx file, the search still runs and the
        // answer stays true.
        bool result = test(context);
        if (rule.anyOf) {
            passed = passed || result;
        } else if (!result) {
            // Leaving here protects the tests that follow: without a current model,
            // currentIsGeneric is never called with a null model.
            return false;
        }
    }
    return passed;
}

// The host's callback: no exception reaches the host, and a rule that switched the
// trace off always switches it on again.
uiCmdAccessState answer(const accessRule& rule) {
    // Keeps this value when a test throws, so a failure ends as unavailable.
    bool available = false;
    // Holds the text until the trace is on again; a message written inside the handlers would be
    // lost for the rules that switch it off.
    std::optional<std::string> failure;
    if (rule.traceOff) {
        traceOff();
    }
    try {
        available = passes(rule);
    } catch (const std::exception& error) {
        // Copied into the string, because the exception object is gone once the handler ends.
        failure = error.what();
    } catch (...) {
        failure = "unexpected failure";
    }
    // Placed after the handlers so that the normal path and both failure paths all come through
    // here, and before the failure is written.
    if (rule.traceOff) {
        traceOn();
    }
    if (failure) {
        traceMessage("*** %s: %s\n", rule.name, failure->c_str());
    }
    return available ? ACCESS_AVAILABLE : ACCESS_UNAVAILABLE;
}

}  // namespace

// Chooses the variant first and touches the host only when one was found, so both early returns
// leave the menu bar as it was.
void initMenue() {
    const char* ownName = "initMenue";
    ProFileName menuFile = {};
    ProFileName buttonFile = {};
    toWideCut(menuFile, PRO_PATH_SIZE, "vostrakel.mnu");
    toWideCut(buttonFile, PRO_PATH_SIZE, "vostrakel.btn");

    traceMessage("\n");
    traceDashLine();
    traceMessage("init Menu\n");
    traceDashLine();
    traceMessage("\n");

    // An unset SHOW_MENU is the regular way to have no menu and is not traced as an error.
    if (!settings.SHOW_MENU) {
        traceMessage("user wants no menue ...\n");
        return;
    }
    const std::string& wanted = *settings.SHOW_MENU;
    const menuVariant* variant = nullptr;
    for (const menuVariant& candidate : variants) {
        if (platform::equalsNoCase(wanted, candidate.name)) {
            variant = &candidate;
            break;
        }
    }
    // Any text that is not a variant name ends here. Even NO does, as no row has that name, and it
    // is traced as unknown.
    if (variant == nullptr) {
        traceMessage("*** unknown settings: <%s> => do not show a menu\n", wanted.c_str());
        return;
    }

    traceMessage("add the menu <%s> to the menu bar\n", menuName);
    // Puts the menu after the host's Help menu. It has to come before addEntries, which names it
    // as parent. A failure is only reported; the entries are tried all the same.
    printProError(ownName, "ProMenubarMenuAdd", ProMenubarMenuAdd(menuName, menuName, "Help", PRO_B_TRUE, menuFile));
    if (variant->flat) {
        traceMessage("add buttons for menue <%s>\n", wanted.c_str());
        traceIndent();
    }
    addEntries(menuName, variant->entries, menuFile, buttonFile);
    if (variant->flat) {
        traceOutdent();
    }

    traceMessage("\n");
    traceDashLine();
    traceMessage("\n");
}

// Both names are checked before the host is called, so a name too long for its fields never gets
// there.
int addMenueToMenue(const std::string& newMenu, const std::string& parentMenu, const wchar_t* menuFile) {
    const char* ownName = "addMenueToMenue";
    traceMessage("add submenu <%s> to menue <%s>\n", newMenu.c_str(), parentMenu.c_str());
    if (parentMenu.size() > nameLimit) {
        traceMessage("*** %s: existing menue <%s> is longer than <%i> characters!!\n", ownName, parentMenu.c_str(),
                     nameField);
        return -1;
    }
    if (newMenu.size() > nameLimit) {
        traceMessage("*** %s: new menue <%s> is longer than <%i> characters!!\n", ownName, newMenu.c_str(), nameField);
        return -1;
    }
    // No neighbour together with PRO_B_TRUE places the sub-menu at the end of its parent. The name
    // is passed twice, as identifier and as label key.
    ProError result =
        ProMenubarmenuMenuAdd(parentMenu.c_str(), newMenu.c_str(), newMenu.c_str(), nullptr, PRO_B_TRUE, menuFile);
    std::string label = "ProMenubarmenuMenuAdd (" + newMenu + ")";
    printProError(ownName, label.c_str(), result);
    return result;
}

// Works in a fixed order: check the lengths, register the command, then add the button that refers
// to it by its id.
int addButtonToMenue(const std::string& button, const std::string& parentMenu, uiCmdCmdActFn callback,
                     uiCmdAccessFn rule, const wchar_t* buttonFile) {
    const char* ownName = "addButtonToMenue";
    traceMessage("add button <%s> to submenu <%s>\n", button.c_str(), parentMenu.c_str());
    if (parentMenu.size() > nameLimit) {
        traceMessage("*** %s: existing menue <%s> is longer than <%i> characters!!\n", ownName, parentMenu.c_str(),
                     nameField);
        return -1;
    }
    if (button.size() > nameLimit) {
        traceMessage("*** %s: button name <%s> is longer than <%i> characters!!\n", ownName, button.c_str(), nameField);
        return -1;
    }
    std::string helpKey = button + "Hlp";
    // Catches names of 29 to 31 characters, which pass the test above. With 29 the key would have
    // 32 characters and not fit.
    if (helpKey.size() > nameLimit) {
        traceMessage("*** %s: button name <%sHlp> is longer than <%i> characters!!\n", ownName, button.c_str(),
                     nameField);
        return -1;
    }

    uiCmdCmdId command = 0;
    // The host keeps callback and rule with the command and calls them later. The two PRO_B_FALSE
    // keep the command from being used in non-active and accessory windows.
    ProError result = ProCmdActionAdd(button.c_str(), callback, 2, rule, PRO_B_FALSE, PRO_B_FALSE, &command);
    std::string label = "ProCmdActionAdd (" + button + ")";
    printProError(ownName, label.c_str(), result);
    // Without a registered command there is no valid id to attach a button to, so nothing is added
    // to the menu.
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    // If this call fails, the command registered above stays registered; it just has no button in
    // this menu.
    result = ProMenubarmenuPushbuttonAdd(parentMenu.c_str(), button.c_str(), button.c_str(), helpKey.c_str(), nullptr,
                                         PRO_B_TRUE, command, buttonFile);
    label = "ProMenubarmenuPushbuttonAdd (" + parentMenu + " -> " + button + ")";
    printProError(ownName, label.c_str(), result);
    return result;
}

// The host passes a rule nothing but the mode, so each row of accessRules needs a function of its
// own to bind it. All of them leave the work to answer.
uiCmdAccessState AccessAlways(uiCmdAccessMode) {
    return answer(accessRules[always]);
}

uiCmdAccessState AccessCurrentModel(uiCmdAccessMode) {
    return answer(accessRules[currentModel]);
}

uiCmdAccessState AccessCurrentModelGeneric(uiCmdAccessMode) {
    return answer(accessRules[currentGeneric]);
}

uiCmdAccessState AccessCurrentModelInstance(uiCmdAccessMode) {
    return answer(accessRules[currentInstance]);
}

uiCmdAccessState AccessUseAlcFileAndSearchPath(uiCmdAccessMode) {
    return answer(accessRules[alcAndSearchPath]);
}

// The only rule where one passing test is enough: with the ALC files off it is still available
// once an idx file is found.
uiCmdAccessState AccessUseAlcFileOrIdxFile(uiCmdAccessMode) {
    return answer(accessRules[alcOrIdx]);
}

uiCmdAccessState AccessExistIdxFile(uiCmdAccessMode) {
    return answer(accessRules[idx]);
}

uiCmdAccessState AccessModelInSession(uiCmdAccessMode) {
    return answer(accessRules[modelInSession]);
}

uiCmdAccessState AccessNoModelInSession(uiCmdAccessMode) {
    return answer(accessRules[noModelInSession]);
}

uiCmdAccessState AccessUseAlcFile(uiCmdAccessMode) {
    return answer(accessRules[alc]);
}

// Unlike AccessCurrentModel, this leaves the trace on, so whatever the lookup of the model writes
// does appear there.
uiCmdAccessState AccessCurrentModelUseAlcFile(uiCmdAccessMode) {
    return answer(accessRules[currentAlc]);
}

uiCmdAccessState AccessCurrentModelDeleteParameters(uiCmdAccessMode) {
    return answer(accessRules[currentDelete]);
}

uiCmdAccessState AccessCurrentModelSetParameters(uiCmdAccessMode) {
    return answer(accessRules[currentSet]);
}

uiCmdAccessState AccessCurrentModelParameterFile(uiCmdAccessMode) {
    return answer(accessRules[currentParameterFile]);
}

uiCmdAccessState AccessCurrentModelNdfTypes(uiCmdAccessMode) {
    return answer(accessRules[currentNdf]);
}

// Both tests must pass: a session without models is not enough while NDF_TYPES is unset.
uiCmdAccessState AccessNoModelInSessionCreateNdf(uiCmdAccessMode) {
    return answer(accessRules[noModelNdf]);
}

// The row with the most tests, four. The model comes first because currentIsDrawing needs it, and
// the check of SHOW_MENU runs before the host is asked for the type.
uiCmdAccessState AccessCurrentDrawingNdf(uiCmdAccessMode) {
    return answer(accessRules[currentDrawingNdf]);
}

uiCmdAccessState AccessCurrentModelRegenerate(uiCmdAccessMode) {
    return answer(accessRules[currentRegenerate]);
}
