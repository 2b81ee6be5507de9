// The inner state of the simulated session, shared by the stand-in's model functions
// (host/mdl*.cpp, host/modelSession.cpp, host/menuSelect.cpp). Nothing outside host/
// includes it.
#ifndef VK_MDL_STATE_H
#define VK_MDL_STATE_H

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "modelFile.h"
#include "modelSession.h"
#include "noCaseMap.h"
#include "toolkit/ProMdl.h"
#include "toolkit/ProNotify.h"
#include "toolkit/ProParameter.h"

namespace standin::mdl {

struct Model {
    unsigned id = 0;  // the handle's serial
    bool alive = true;
    std::string name;    // as the host gives it ("BOLT", "Bolt", "M6")
    int type = 0;        // type code
    ModelFile data;      // what the session holds; dropped when erased
    std::string device;  // "c"
    std::string path;    // "\work\"
    std::string file;    // host path of the file it came from; "" for an instance
    int version = 0;
    bool modified = false;
    int regenerationStatus = 0;
    // Family roles. An instance has no file of its own: it lives in the file of the
    // generic at the top of its family.
    bool instance = false;
    std::string genericName;           // immediate generic
    std::string topGeneric;            // generic that owns the file
    std::vector<std::string> rowPath;  // row names from the top generic's table down to it
    // Recorded by the retrieval that brought the model in.
    std::vector<std::string> retrievalErrors;
    std::optional<FailedFeatures> failedFeatures;
    std::optional<RegenerationOutcome> regenerationOverride;
    // Position of each feature id in data.features (the first feature of an id), built
    // when first asked and again whenever it no longer fits the list: an assembly's
    // visit asks for every component by id several times.
    std::unordered_map<int, size_t> featurePositions;
    size_t featurePositionsBuiltFor = 0;             // the list's size when it was built; 0: never
    const Feature* featurePositionsBlock = nullptr;  // and where the list lay then
};

struct Window {
    int id = 0;
    bool open = true;
    unsigned model = 0;  // 0: empty
    int refreshes = 0;
};

struct FileMarks {
    std::optional<ProError> retrieve;
    bool save = false;
    std::optional<ProError> regenerate;
};

struct ExtRefObject {
    std::string model;  // "name.type"
    int state = 0;
};

struct SelectionObject {
    ProModelitem item = {};
    bool live = true;
};

struct State {
    std::vector<std::unique_ptr<Model>> models;  // index = serial - 1
    // The living models by type, then by name in any letter case, in serial order.
    std::map<int, platform::NoCaseMap<std::vector<unsigned>>> byName;
    std::vector<Window> windows;  // index = id - 1
    int current = 0;
    int active = 0;
    std::map<int, ProFunction> handlers;
    std::map<std::string, FileMarks> marks;  // by lower-case "name.type"
    IdxStyle idx;
    bool modelCheckInstalled = true;
    std::vector<ModelCheckCall> modelChecks;
    std::vector<int> regenerateFlags;
    std::vector<std::string> highlights;
    std::vector<ExtRefObject> extRefs;                   // handle = index + 1
    std::map<void*, std::vector<ProArray>> extRefInfos;  // reference arrays of each info list
    std::vector<SelectionObject> selections;             // handle = index + 1
    // The picks of the last pick menu, host-owned until the next one.
    std::vector<std::wstring> picked;
    std::vector<wchar_t*> pickedPointers;
    // The models with a family table of their own (no instances), by index in serial
    // order, as far as the first genericsKnown models: where a bare instance name is
    // looked for. A table a model gains or changes starts it anew.
    std::vector<size_t> generics;
    size_t genericsKnown = 0;
};
State& state();
// The models with a family table of their own, brought up to the session's models.
const std::vector<size_t>& sessionGenerics();
void forgetSessionGenerics();

std::string lower(const std::string& text);
std::string upper(const std::string& text);
bool sameText(const std::string& a, const std::string& b);  // without regard to case

// The living model of a handle; null for a null or stale one.
Model* modelOf(ProMdl handle);
// The model's first feature of that id; null when it has none.
Feature* featureById(Model& model, int id);
ProMdl handleOf(const Model* model);
// The living model of that name (any case) and exact type code.
Model* lookupModel(const std::string& name, int type);
// A new model in session: its serial is the next one.
Model* enterSession(std::unique_ptr<Model> model);
// The model a reference "name.type" / "INST<GEN>.type" stands for, when in session.
Model* modelOfRef(const std::string& ref);
bool isSolid(int type);
// "PRT", "ASM", ..., "MFG"; "???" for a code no model has.
std::string typeTextOf(int code);
// "bolt.prt"
std::string fileNameOf(const Model& model);

// Where the model's file lives; an instance reports its top generic's.
struct Location {
    std::string device;
    std::string path;
    int version = 0;
};
Location locationOf(const Model& model);
Model* topGenericOf(const Model& model);
// "c:\work\" -> device "c", path "\work\".
void splitFolder(const std::string& folder, std::string* device, std::string* path);
// The folder of a host file path, with its closing backslash.
std::string folderOfFile(const std::string& file);
// Folders a retrieval searches, in order: `first` (when given), the working directory,
// every search_path value; each with a closing backslash, none twice.
std::vector<std::string> searchFolders(const std::string& first);

void fillModelData(const Model& model, ProMdldata* data);
// A fault the host reports itself: one line on standard error and a journal note.
void reportFault(const std::string& line);

// Models a model needs in session (components, drawing models and format, the assembly
// of a manufacturing model, an instance's generics), as far as they are in session.
std::vector<Model*> neededBy(const Model& model);
// Takes a model out of the session and fires event 10 for it.
void takeOut(Model& model);

// ---- Retrieval (mdlRetrieve.cpp) ------------------------------------------------------
// Brings a model in by name ("bolt", "m6<screw>") and type code, searching
// searchFolders(firstFolder); fires the retrieval events.
ProError retrieve(const std::string& name, int type, const std::string& firstFolder, Model** out);
// Brings in the model of one file exactly (a host path with or without version);
// a model of its name already in session is returned as it is.
ProError retrieveFile(const std::string& hostPath, Model** out);
// A model file's content when the retrieval would find one for that name and type
// (the data of a model in session, else the parsed file); for the simplified
// representations' checks. Valid until the session or the drive cache changes.
const ModelFile* peekModelFile(const std::string& name, int type);

// ---- Notifications (mdlNotify.cpp) ----------------------------------------------------
void fireModelEvent(int event, const Model& model);
void fireFeatureEvent(int event, Model& model, int featureId);
void fireSolidRegen(Model& model, const int* featureId, ProError result);
void fireDbms(const char* operation, const Model* model1, const Model* model2, ProError code);
void fireWindowEvent(int event, int window);

// ---- Regeneration (mdlRegen.cpp) ------------------------------------------------------
// Regenerates a solid with its outcome knobs, firing 36/42/22. On retrieval the model
// stays unmodified and the failing features are recorded as failed features.
ProError regenerate(Model& model, int flags, bool onRetrieval);

// ---- Saving and erasing (mdlSave.cpp, mdlModels.cpp) -----------------------------------
ProError save(Model& model);
ProError eraseUnneeded();
// Erases one model (events 10 and 11); PRO_TK_E_IN_USE when it is in a window or
// another model in session needs it.
ProError eraseIfUnused(Model& model);

// ---- Parameters and family tables (mdlParams.cpp, mdlFamily.cpp) ------------------------
// The host's typed value and the session's; false for a string not ended in its field.
bool valueFromHost(const ProParamvalue& from, ParamValue* to);
ProError valueToHost(const ParamValue& from, ProParamvalue* to);
Parameter* findParameter(std::vector<Parameter>& parameters, const std::string& name);  // without regard to case
// A parameter changed: the model is modified and a solid needs regeneration.
void markChanged(Model& model);
// The table a generic owns (for a nested generic the one in its top generic's file);
// null when it has none.
FamilyTable* familyTableOf(Model& owner);
// What a row of table makes of its generic's content for the instance: its parameter
// cells, its features kept or suppressed, its components' models replaced. True when
// a component now has another model.
bool applyRow(const FamilyTable& table, const FamilyRow& row, ModelFile* content);

// ---- Visits ------------------------------------------------------------------------------
// Every item visit of this toolkit goes alike: items are made from keys taken before
// the first action runs (an action may change the model); a filter's PRO_TK_CONTINUE
// skips an item, its other answers become the action's status; the action's first
// non-zero answer stops the visit and is returned; a full visit answers 0, one with
// no key PRO_TK_E_NOT_FOUND.
template <typename Item, typename Key, typename Make, typename Filter, typename Action>
ProError visitItems(const std::vector<Key>& keys, Make make, Filter filter, Action action, void* appData) {
    if (keys.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    for (const Key& key : keys) {
        Item item = make(key);
        ProError status = PRO_TK_NO_ERROR;
        if (filter != nullptr) {
            status = filter(&item, appData);
            if (status == PRO_TK_CONTINUE) {
                continue;
            }
        }
        ProError answer = action(&item, status, appData);
        if (answer != PRO_TK_NO_ERROR) {
            return answer;
        }
    }
    return PRO_TK_NO_ERROR;
}

// ---- Windows (mdlWindows.cpp) ------------------------------------------------------------
Window* windowOf(int id);  // open windows only
int newWindow(unsigned model);
// The first open window showing the model, 0 when none.
int windowShowing(unsigned model);

}  // namespace standin::mdl

#endif
