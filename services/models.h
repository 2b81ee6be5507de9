// Every model operation the add-in makes through the host: the names and folders by
// which models are known ("a.prt", "c:\w\"), type codes and type texts, family-table
// roles, the current model, retrieval (with its fallbacks and error reports),
// display, session lists, erasing, saving, regeneration, the model check, pick menus,
// user commands, layers, windows and external references.
// Every function takes what the host hands out (a handle that may be null or stale);
// a model the host cannot describe gives a none name or a failure status, never a
// crash. Host results are reported once, by the function that made the call.
#ifndef VK_MODELS_H
#define VK_MODELS_H

#include <optional>
#include <string>
#include <vector>

#include "ProAsmcomp.h"
#include "ProExtRef.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProToolkit.h"

struct visitModelStruct;

// Family-table roles of a model.
enum {
    modelIsNormal = 0,
    modelIsInstance = 1,
    modelIsGeneric = 2,
    modelIsInstanceAndGeneric = 3  // an instance with a family table of its own
};

// ---- Names, paths and types -----------------------------------------------------------------
// Name and type text, both lower case; both untouched when the host cannot describe
// the model.
void getModelNameAndType(ProMdl model, std::optional<std::string>* name, std::optional<std::string>* type);
// "bolt.prt"
std::optional<std::string> getModelName(ProMdl model);
// "c:\work\" (device and path as the host gives them)
std::optional<std::string> getModelPath(ProMdl model);
// "c:\work\bolt.prt"
std::optional<std::string> getModelNameWithPath(ProMdl model);
// "c:\work\bolt.prt.3"
std::optional<std::string> getModelNameWithPathAndVersion(ProMdl model);
// The host no longer supports manufacturing models: a type text "MFG" becomes "ASM"
// (at most capacity characters), with a warning line and a message.
void checkProMdlDataGet(const std::string& name, std::string* type, int capacity);
// The component's model name and type code, also when the model is not in session.
ProError getAsmcompMdlName(ProAsmcomp* component, ProMdlType* type, wchar_t* name);

// The type code; a manufacturing model answers PRO_ASSEMBLY (and the message's status).
// The code is 0 when the host cannot tell.
ProError getModelType(ProMdl model, ProMdlType* type);
// Subtype 0..30 of parts and assemblies; 0 for every other kind.
int getModelSubType(ProMdl model);
// "prt" -> PRO_PART ... without regard to case; -1 for any other text.
int getModelTypeFromExtension(const std::optional<std::string>& text);
// PRO_PART -> "PRT" ...; "???" for any other code. The text stays valid.
const char* getExtensionFromModelType(int code);

// ---- Family-table roles (questions answer 1 / -1) ---------------------------------------------
int isGenericModel(ProMdl model);
int isInstanceModel(ProMdl model);
int getModelIs(ProMdl model);  // modelIsNormal ... modelIsInstanceAndGeneric
// The instance's immediate generic, retrieved when it is not in session (at last with
// instance_search_exhaustive switched on for one more try).
ProError getGenericModelId(ProMdl instance, ProMdl* generic);
// The generic at the top of a nested family.
ProError getHighestGenericModelId(ProMdl instance, ProMdl* generic);
int isDrawingModel(ProMdl model);
int isAssemblyModel(ProMdl model);

// ---- Session look-ups, current model, windows --------------------------------------------------
ProError findModelInSession(const std::string& name, const std::string& typeText, ProMdl* model);
ProError findModelInSessionFromPath(const std::optional<std::string>& fullPath, ProMdl* model);
// The model of the current window; any non-zero result means there is none (handle null).
ProError getCurrentModel(ProMdl* model);
// -1 when the window shows no model.
ProError getWindowModel(int window, ProMdl* model);

// "m6<screw>.prt" -> "m6", "screw", "prt", 0; "screw.prt" -> "screw", "screw", "prt", -1.
// A version ("...prt.3") is dropped first.
int splittFeatureName(const std::optional<std::string>& text, std::string* instance, std::string* generic,
                      std::string* type);

// The entries of listOne that equal no entry of listTwo (without regard to case).
void getDiffOfCharModelNameLists(const std::vector<std::string>& listOne, const std::vector<std::string>& listTwo,
                                 std::vector<std::string>* diffList);
// One indented line "<c:\w\a.prt>" (with the handle in debug).
void printModelNameWithPath(ProMdl model);

// ---- Retrieval ---------------------------------------------------------------------------------
// Brings "<folder><name>.<type>" into session (folder none or "": the host's search).
// Tries a simplified representation first when RETRIEVE_SIMP_REP is on, accepts a
// model already in session, can retry with instance_search_exhaustive, and reports
// the retrieval errors and failed features of parts and assemblies. 0 when the model
// is in session afterwards. The working directory and the option are as before.
ProError retrieveModel(const std::optional<std::string>& folder, const std::string& name, const std::string& type,
                       ProMdl* model);
// One plain host retrieval, not reported.
ProError retrieveModelPlain(const std::string& name, const std::string& type, ProMdl* model);
// "c:\w\a.prt.3" (the version is dropped).
ProError retrieveModelFromPath(const std::optional<std::string>& fullPath, ProMdl* model);
ProError retrieveModelByName(const wchar_t* wideName, int code, ProMdl* model);
// For each instance record, retrieves "<generic's folder><record's name>.<generic's
// type>" with RETRIEVE_SIMP_REP forced on, and appends a Generic record (failures as
// records with retrieveError 1). The last status.
ProError retrieveGenericListSuppressed(ProMdl generic, const std::vector<visitModelStruct>& instances,
                                       std::vector<visitModelStruct>* genericList);

// Is the model of that name and type text ("PRT", "XPR", ...) in session: 0 and the
// handle, PRO_TK_E_NOT_FOUND, or -1 for a type text it does not know.
ProError initModel(const std::string& name, const std::string& type, ProMdl* model);
ProError initModelFromPath(const std::optional<std::string>& fullPath, ProMdl* model);

// ---- Session lists -----------------------------------------------------------------------------
// Every model in session: assemblies, parts, drawings, ... (by kind), within a kind in
// the host's order.
std::vector<ProMdl> getModelsInSession();
// The models of one type code.
std::vector<ProMdl> getSpecificModelsInSession(int code);
// getModelName of every model of getModelsInSession; the count.
int getModelsInSessionAsName(std::vector<std::string>* names);

// ---- Display and state ---------------------------------------------------------------------------
// window < 0: in the current window; >= 0: in a new window (which is not made current).
ProError displayModel(ProMdl model, int window);
ProError activateModelWindow(ProMdl model);
void refreshWindow();
int isModelModified(ProMdl model);
// Erases every model that is not displayed; the argument is not used. Always 0.
int eraseModelsFromSession(ProMdl model);
// "*** count identifieres: <n>" and the ids in one line of at most 1023 characters.
void printFaileIdentifiers(int* ids);

// ---- Saving, regeneration, model check ------------------------------------------------------------
// Saves in the model's own folder (instances only with SAVE_INSTANCES); a database
// failure during the save is traced. The save's failure status, else the status of
// unregistering the failure handler.
ProError saveModel(ProMdl model, int flag);
int emptyAction();
// Regenerates by kind; failures are traced only. Always 0.
int regenerateModel(ProMdl model, int flags);
// "PRO_SOLID_REGENERATED" ...; "UNKNOWN???". The text stays valid.
const char* getRegenerationStatusName(int status);
void printRegenerationStatus(int status);
ProError modelCheck(ProMdl model);
void highlightModel(ProMdl model);
void unhighlightModel(ProMdl model);
// Parts only: reads the material file "<materialName>.mtl" (else ".mat") from the
// folder of the host option pro_material_dir and makes that material current,
// tracing the old and the new material and its data. 0 also when it is current
// already; otherwise the failing status (-1 for a model that is not a part).
ProError setMaterial(ProPart part, const std::string& materialName);

// ---- Pick menu, user commands ------------------------------------------------------------------------
// A host menu of the entries of items split at separator ("YES;NO"); maxCount 1, 2 or
// -1 (any). The picks joined by separator, in pick order; none when the user cancels,
// picks nothing, the host fails or the title has 32 characters or more.
std::optional<std::string> selectMenu(const std::string& title, const std::optional<std::string>& items, int maxCount,
                                      char separator);
// Runs a program file the user configured (no shell) and waits for it; its exit code
// is not looked at. A file that does not exist is only traced.
void callSystemCommand(const std::string& command, const std::optional<std::string>& arguments);

// ---- Layers, windows -----------------------------------------------------------------------------------
// statusText "3" sets the layer to blank; a text that is no number gives 0. The host result.
ProError setDisplayStatusOfLayer(ProMdl model, const std::string& layerName, const std::string& statusText);
// The model's layer items; the count.
int visitLayer(ProMdl model, std::vector<ProLayer>* layerList);
ProError visitLayerActionFunction(ProLayer* layer, ProError status, void* layerList);
// The ids of all open windows; the visit's status.
ProError visitWindows(std::vector<int>* visitedWindows);
ProError visitWindowAction(int windowId, void* visitedWindows);

// ---- External references --------------------------------------------------------------------------------
// Children and parents of a solid for one reference type (100 all external, 101 all).
void printExternReferences(ProSolid solid, int refType);
void printExtRefInfo(const ProExtRefInfo& entry);

#endif
