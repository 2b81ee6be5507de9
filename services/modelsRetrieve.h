// Bringing model files into the session and finding them there, the lists of models in
// session, display in windows, the modified test and erasing. A retrieval may go through
// several host calls (simplified representation, in-session fallback, exhaustive instance
// search); a name the host cannot find gives a failure status and no handle, reported once.
#ifndef VK_MODELS_RETRIEVE_H
#define VK_MODELS_RETRIEVE_H

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "ProToolkit.h"

struct visitModelStruct;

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
// The instance's immediate generic, retrieved when it is not in session (at last with
// instance_search_exhaustive switched on for one more try).
ProError getGenericModelId(ProMdl instance, ProMdl* generic);
// For each instance record, retrieves "<generic's folder><record's name>.<generic's
// type>" with RETRIEVE_SIMP_REP forced on, and appends a Generic record (failures as
// records with retrieveError 1). The last status.
ProError retrieveGenericListSuppressed(ProMdl generic, const std::vector<visitModelStruct>& instances,
                                       std::vector<visitModelStruct>* genericList);

// Is the model of that name and type text ("PRT", "XPR", ...) in session: 0 and the
// handle, PRO_TK_E_NOT_FOUND, or -1 for a type text it does not know.
ProError initModel(const std::string& name, const std::string& type, ProMdl* model);
ProError initModelFromPath(const std::optional<std::string>& fullPath, ProMdl* model);
// The same, under the names the commands use.
ProError findModelInSession(const std::string& name, const std::string& typeText, ProMdl* model);
ProError findModelInSessionFromPath(const std::optional<std::string>& fullPath, ProMdl* model);

// ---- Session lists -----------------------------------------------------------------------------
// Every model in session: assemblies, parts, drawings, ... (by kind), within a kind in
// the host's order. A kind the host could not list is left out (reported); failed then
// holds the first such result, else PRO_TK_NO_ERROR.
std::vector<ProMdl> getModelsInSession(ProError* failed = nullptr);
// The models of one type code.
std::vector<ProMdl> getSpecificModelsInSession(int code);
// getModelName of every model of getModelsInSession; the count.
int getModelsInSessionAsName(std::vector<std::string>* names);

// ---- Display and state ---------------------------------------------------------------------------
// window < 0: in the current window; >= 0: in a new window (which is not made current).
ProError displayModel(ProMdl model, int window);
ProError activateModelWindow(ProMdl model);
void refreshWindow();
// 1 modified, -1 not, also when the host cannot tell.
int isModelModified(ProMdl model);
// The same for a caller that must not take "not modified" for an answer it did not get:
// the host's failure when it could not tell (*modified is then -1), else PRO_TK_NO_ERROR.
ProError queryModelModified(ProMdl model, int* modified);
// Erases every model that is not displayed; the argument is not used. Always 0.
int eraseModelsFromSession(ProMdl model);
// "*** count identifieres: <n>" and the ids in one line of at most 1023 characters.
void printFaileIdentifiers(int* ids);

#endif
