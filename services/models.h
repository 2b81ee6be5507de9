// The names and folders by which the add-in knows models ("a.prt", "c:\w\"), type codes
// and type texts, family-table roles and session look-ups, the current model and the
// splitting of instance names. Callable in any order once the add-in is loaded; a null
// or stale handle gives a none name or a failure status, never a crash, and each host
// result is reported once, by the function that made the call.
#ifndef VK_MODELS_H
#define VK_MODELS_H

#include <optional>
#include <string>
#include <vector>

#include "ProAsmcomp.h"
#include "ProMdl.h"
#include "ProToolkit.h"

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

// "mfgType <name>: <type>"; a failed query or an unknown type prints the unknown line.
void printMfgType(ProMdl model);

// ---- Family-table roles (questions answer 1 / -1) ---------------------------------------------
int isGenericModel(ProMdl model);
int isInstanceModel(ProMdl model);
// The same question for a caller that must not take "no" for an answer it did not get:
// the host's failure when it could not tell (*answer is then -1), else PRO_TK_NO_ERROR.
ProError queryInstanceModel(ProMdl model, int* answer);
int getModelIs(ProMdl model);  // modelIsNormal ... modelIsInstanceAndGeneric
// The generic at the top of a nested family.
ProError getHighestGenericModelId(ProMdl instance, ProMdl* generic);
int isDrawingModel(ProMdl model);
// The sheets of a drawing or format, traced as "found <n> sheets in drawing"; 0 when
// the host cannot count them (its result reported under caller).
int traceDrawingSheetCount(ProMdl model, const char* caller);
int isAssemblyModel(ProMdl model);

// ---- Session look-ups, current model, windows --------------------------------------------------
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

#endif
