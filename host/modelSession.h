// The stand-in's simulated CAD session of models, as vkhost and the tests drive it:
// opening model files into windows, closing windows, saving, erasing, regenerating,
// listing the session, and the knobs that make model files fail. The add-in never
// includes this header; it sees the session only through host/toolkit/ProMdl.h.
//
// Every function here takes the session as the toolkit functions left it and fires the
// same notifications they fire (see ProMdl.h). A null or stale handle gives
// PRO_TK_BAD_INPUTS, never a crash. standin::resetSession() also resets this session
// (through resetModelSession, registered as a reset hook).
#ifndef VK_MODEL_SESSION_H
#define VK_MODEL_SESSION_H

#include <optional>
#include <string>
#include <vector>

#include "modelFile.h"
#include "toolkit/ProMdl.h"

namespace standin {

// ---- Models --------------------------------------------------------------------------
// Opens a model file as a user would: retrieves it and shows it in a new window (or the
// window that already shows it), which becomes the current and active one. `file` is a host path ("c:\lib\box.asm",
// "box.asm.3") or a file name ("box.asm"); a folder given is searched first, then the
// working directory and search_path as ProMdlRetrieve searches; without a version the
// highest one is taken. *window (when given) receives the window.
ProError openModel(const std::string& file, ProMdl* model = nullptr, int* window = nullptr);
// The model of that name (without type, any case) and type text ("prt", "asm", ...)
// in session; null when there is none. The one-argument form takes "name.type".
ProMdl findModel(const std::string& name, const std::string& typeText);
ProMdl findModel(const std::string& nameDotType);
// The serial number the handle stands for (0 for null).
unsigned modelNumber(ProMdl model);
// What the session holds for a model (its parameters, features, family table ...);
// null for a null or stale handle. Valid until the session changes.
const ModelFile* modelContent(ProMdl model);
// One line per model in session, in load order:
// "<n> <name>.<type> <file or "instance of <generic>.<type>"> v<version>" followed by
// " modified" and " window <id>" where they apply.
std::vector<std::string> sessionLines();
// What the steps of a batch run change, per model in session in load order: for a
// solid "<n> <name>.<type> regeneration <PRO_SOLID_REGENERATED|...>", for each layer
// "<n> <name>.<type> layer <layer> <PRO_LAYER_TYPE_NORMAL|...>".
std::vector<std::string> sessionStateLines();

ProError markModified(ProMdl model);
// As ProMdlSave, ProSolidRegenerate and ProMdlEraseNotDisplayed.
ProError saveModel(ProMdl model);
ProError regenerateModel(ProMdl model, int flags = 0);
ProError eraseNotDisplayed();
// Erases one model whatever needs it (events 10 and 11), leaving a session the host
// itself would not: an instance whose generic is gone, a drawing without its model.
ProError eraseModel(ProMdl model);

// ---- Windows -------------------------------------------------------------------------
// A new window without a model, made current and active.
int openEmptyWindow();
// Closes a window: event 91 first, while it still shows its model. A closed current or
// active window leaves no current or active window.
ProError closeWindow(int window);
struct WindowInfo {
    int id = 0;
    ProMdl model = nullptr;  // null for an empty window
    bool current = false;
    bool active = false;
    int refreshes = 0;  // ProWindowRefresh calls
};
std::vector<WindowInfo> windowList();  // open windows in id order

// ---- Knobs ---------------------------------------------------------------------------
// Marks a model file ("bolt.prt": every folder and version) as failing: its retrieval
// answers code; its save fails as a file that cannot be written (event 20,
// PRO_TK_CANT_WRITE, code not used); its regeneration answers code.
enum class FileFault { Retrieve, Save, Regenerate };
void failModelFile(const std::string& fileName, FileFault fault, ProError code = PRO_TK_GENERAL_ERROR);
void clearModelFileFailures();
// The outcome of the model's next regenerations (over its file's "simulate" section).
void setRegenerationOutcome(ProMdl model, const RegenerationOutcome& outcome);
// How the family-table index file is written: CRLF line ends, lines without their
// trailing blanks.
struct IdxStyle {
    bool crlf = false;
    bool unpadded = false;
};
void setIdxStyle(const IdxStyle& style);
// Fires the database-failure event as a host operation would ("dbms_copy_object_all",
// "menu_dbms_rename_object" with two models).
void fireDbmsFailure(const std::string& operation, ProMdl model1, ProMdl model2, ProError code);
// Without the model check installed ProModelcheckExecute answers PRO_TK_NOT_IMPLEMENTED.
void setModelCheckInstalled(bool installed);
struct ModelCheckCall {
    std::string model;  // "name.type"
    int showUi = 0;
    int mode = 0;
    int config = 0;
    std::string output;
};
std::vector<ModelCheckCall> modelCheckCalls();
// Flags of every ProSolidRegenerate call that got past its checks, in order.
std::vector<int> regenerateFlags();
// "highlight <name.type> <colour>" and "unhighlight <name.type>" per selection call.
std::vector<std::string> highlightLog();

// Back to an empty session: no models, windows, handlers, marks or knobs; handle
// serials start at 1 again.
void resetModelSession();

}  // namespace standin

#endif
