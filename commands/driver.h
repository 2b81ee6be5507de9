// The batch driver's steps: each does one thing to one model, or to the models of an
// analysed structure (the distinct models of its records that are in session, in list
// order), and announces itself under a heading framed by lines of 68 "-". The driver
// runs them in its fixed order, each when its setting is on; commands call them
// directly, and the drawing notifications call the neutral-data-file step.
//
// A step whose own setting is off or unset traces why and does nothing more. An
// operation that fails inside a step is reported by that operation; the step goes on
// with the next entry and the next model. The steps change no setting and keep nothing
// between calls. The workers below are the bodies of the commands that do more than
// run steps.
#ifndef VK_DRIVER_H
#define VK_DRIVER_H

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "ProToolkit.h"

struct visitModelStruct;

// ---- Batch steps ------------------------------------------------------------------------------
// Each step announces itself with traceStepHeading (trace.h).

// For each model and each entry of NDF_TYPES (trimmed, empty entries kept) one
// neutral data file through ndf, with the trace off while it is written when
// TRACE_OFF_AT_WORK is on; the trace is on when the step ends, whatever it was.
void doCreateNdfCurrentModel(ProMdl model);                       // with CREATE_NDF_CURRENT_MODEL on
void doCreateNdfModelList(const std::vector<ProMdl>& modelList);  // with CREATE_NDF_RECURSIVE on

// The host's model check; its result.
ProError doModelCheck(ProMdl model);

void doPrintParameterCurrentModel(ProMdl model, const std::vector<visitModelStruct>& structureList);
void doPrintParameterModelList(const std::vector<visitModelStruct>& structureList,
                               const std::vector<ProMdl>& modelList);

// flag < 0 saves every model, otherwise only the modified ones. The first save that
// failed gives the result (0 when none did), and its model goes to failedModel when
// given, so that a caller can keep what it would otherwise lose.
ProError doSaveCurrentModel(ProMdl model, int flag);  // with SAVE_CURRENT_MODEL on
// With SAVE_MODELS_RECURSIVE on.
ProError doSaveModelList(const std::vector<ProMdl>& modelList, int flag, ProMdl* failedModel = nullptr);

// With REGENERATE_MODELS flags (0 or more); the window is refreshed in any case.
void doRegenerateCurrentModel(ProMdl model);
void doRegenerateModelList(const std::vector<ProMdl>& modelList);

// Traces the display status of every layer (by the older names and by the layer
// items), then sets the SET_LAYER_STATUS pairs "layer,status" in order.
void doManipulateLayers(ProMdl model);

// The SET_PARAMETERS pairs "name,value" in order (a pair without "," is a name with
// an empty value); the list step goes pair by pair, each over every model.
void doSetParameterCurrentModel(ProMdl model);
void doSetParameterModelList(const std::vector<ProMdl>& modelList);
// The DELETE_PARAMETERS names in order; the list step goes name by name.
void doDeleteParameterCurrentModel(ProMdl model);
void doDeleteParameterModelList(const std::vector<ProMdl>& modelList);
// The lines of the parameter file PARAMETER_FILE_NAME in the working directory that
// name the model (or a model of the list).
void doSetParameterFromParameterFileForModel(ProMdl model);
void doSetParameterFromParameterFileForModelList(const std::vector<ProMdl>& modelList);

// The bill-of-materials tree of an assembly (nothing for any other kind), then the
// component list of each model of the list that has components in the structure.
void doPrintBom(ProMdl model, const std::vector<visitModelStruct>& structureList, const std::vector<ProMdl>& modelList,
                const std::optional<std::string>& controlParameter, int onlyActive);

// Erases every model that is not displayed and lists the models left in session.
void doEraseModelsFromSession(ProMdl model);
void doPurgeWorkingDirectory();

// ---- Workers: directory, reference and generic work ---------------------------------------
// The bodies of the commands that open, check or tidy a set of models. Each works in
// the working directory unless it names another folder; a folder the host cannot
// change into is traced ("*** could not change to <%s>") and nothing is listed, opened
// or removed there. Nothing found gives the worker's note dialog and a normal end.
// Models opened are shown in new windows, the last one retrieved activated.

// The generic of the current instance, in a new window.
void doDisplayHigherGeneric();
// Every generic of the working directory (see searchGenericsInWorkingDirectory).
void doDisplayGenericsInWorkDir();
// Retrieves each generic of the working directory and checks it against the index
// file (checkGenericAgainstTheIdxFile); one that fails, or whose retrieval reported a
// regeneration failure, stays open in a new window. The models each retrieval brought
// in are erased again unless displayed; models that were in session before are never
// touched.
void doDisplayWrongGenericsInWorkDir();
// Regenerates the generic (REGENERATE_MODELS flags, 0 when below zero) and checks it.
void doCheckActiveGeneric(ProMdl model);
// Every layout ("*.lay"), every manufacturing model and assembly ("*.mfg,*.asm": a
// manufacturing model's assembly first), every drawing ("*.drw") of the working
// directory.
void doDisplayLayoutsInWorkDir();
void doDisplayMfgOrAsmInWorkDir();
void doDisplayDrawingsInWorkDir();
// The neutral data files of every drawing of the working directory, each shown in the
// current window first (doCreateNdfCurrentModel, which tests CREATE_NDF_CURRENT_MODEL).
void doCreateNdfDrawingsWorkDir();
// The drawings of the model's structure (analysed in the model's folder), each in a new
// window, the last one activated.
void doDisplayDrawingsStructure(ProMdl model);
// The parameters of `names` (";"-separated, compared without regard to case) of each
// model, in the models' order.
void doPrintModelsWithFiltertParameter(const std::vector<ProMdl>& models, const std::optional<std::string>& names);
// 1 when a file of that path ("c:\w\a.prt", any version) exists, -1 when there is none
// (also when its folder does not exist), 0 when the host could not tell: the folder
// could not be entered or listed whole. The working directory is as before.
int existModel(const std::string& path);
// The cache files of dir ("c:\Melgrun\alc\") whose model files are gone: a cache whose
// folder is gone, or of a plain model or generic whose file is gone, is removed (a
// missing generic takes its instances' caches with it); an instance's cache is left to
// its generic. Only regular files are looked at; what is no cache file is passed over.
// A model that could not be checked keeps its cache ("*** could not check ..."). Each
// model folder is listed once for the sweep.
void removeUnusedAlcFiles(const std::string& dir);
// removeUnusedAlcFiles with dir as the working directory.
void doCheckAlcFiles(const std::string& dir);
void doPrintExternReferences(ProMdl model, int referenceType);
// Every model in session with its folder, family role, regeneration status, material
// and PARAMETERS_TO_SHOW, then each search_path and search_path_file entry checked on
// disk.
void doShowModelsInSession();
// The models that reference the current model (findReferences over
// REFERENCE_SEARCH_PATH and its folder, caches brought up to date when check >= 0),
// printed and, when displayFound >= 0, opened. Works in the model's folder, with the
// drawing search by reference forced on.
void doGetReference(int check, int displayFound);
// The top models of the working directory in their three kinds, printed and, when open
// > 0, opened: the real and other ones, or the generics when there are none of those.
void GetTopObjects(int open);
// Deletes the working directory's files that match a ";"-entry of
// FILES_TO_CLEAN_IN_WORKING_DIRECTORY (entries trimmed; an empty one matches nothing).
// Folders are never touched; a file that cannot be deleted is traced and kept.
void doCleanUpWorkingDirectory();

// ---- Batch driver -----------------------------------------------------------------------------
// Runs the steps above, in one fixed order and each when its setting is on, over one
// model or over every model file of a folder. What is processed follows from which
// arguments are given (empty means none or ""): a folder with a model file name the
// named model, retrieved there; a folder alone every model file of it (only those of
// ANALYZE_ONLY_TYPE when set), showing its progress in the message area; no folder the
// current model, in its own folder (a model name alone is ignored), and without one
// nothing. A folder that cannot be entered is traced and nothing is processed there.
// displayFlag: directory runs display each model when it is 0 or more, a named model
// is displayed only when it is exactly 0. The result is the status of the last host
// operation; the working directory is as before.
int doProcessAllModels(const std::optional<std::string>& workDir, const std::optional<std::string>& modelName,
                       int displayFlag);
// The steps on one model in session; 0.
int doProcessSingleModel(ProMdl model);

#endif
