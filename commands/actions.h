// The command callbacks of the menu: the host calls one when the user presses its
// button and reads nothing of what it answers. Each has a name of its own, which its
// trace file, closing line and messages use; it is not always its button's name.
#ifndef VK_ACTIONS_H
#define VK_ACTIONS_H

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProMdl.h"
#include "ProUIDialog.h"
#include "settings.h"
#include "util.h"

// ---- Command frame --------------------------------------------------------------------------
// One run of a command: the settings it forces for the run, the working directory it
// leaves for the model's folder and its trace file. Whatever way the run ends, also by
// a failing step, the frame changes back to the directory it left, closes and shows a
// trace file left open and puts every forced setting back as it found it. The steps a command
// takes, and their order, are the command's own.
// A run starts an empty tally of its failures (failures.h). Cache files that could not be
// written are counted in a "*** " line before the trace file closes; a run in which a
// model could not be analysed, or other work failed, ends with "USER action failed"
// instead of the success message.
class commandFrame {
  public:
    // name: the command's own name, which its trace file, messages and titles carry.
    explicit commandFrame(const char* name);
    ~commandFrame();
    commandFrame(const commandFrame&) = delete;
    commandFrame& operator=(const commandFrame&) = delete;

    const char* name() const {
        return name_;
    }
    // Stores value; the setting's value before the first change of the run comes back
    // at the end. Absent text settings come back absent.
    void force(int settingsStruct::*setting, int value);
    void force(std::optional<std::string> settingsStruct::*setting, const std::optional<std::string>& value);
    // SEARCH_FOR_DRAWINGS on and, when USE_ALC_FILES is on now, SEARCH_DRAWINGS_BY_REFERENCE on.
    void forceDrawingSearch();
    // RETRIEVE_SIMP_REP off for a generic when RETRIEVE_INST_RECURSIVE is on.
    void applyGenericRule(ProMdl model);
    // Into the model's folder; the directory left is remembered. No folder, no change.
    void changeToModelFolder(ProMdl model);
    // Back to the directory left (nothing when none was left); a change back that fails,
    // or that could not be made as the directory left was not known, ends the run as
    // failed.
    void changeBack();
    void openTraceFile();
    void closeTraceFile(int show);
    // "USER successfully run action" with the command's name, or "USER action failed"
    // when the run's tally holds a failure.
    void showClosingMessage();
    // A failure that stopped the body: its line, and the closing lines of a trace file
    // left open, are written with the trace on, and the trace is then as the run found
    // it.
    void endByFailure(const char* what);
    // A pick of entries of items (";"-separated; at most maxCount, -1: any) in a menu
    // titled with the command's name; when the user picks, step runs with setting holding the picks,
    // and the setting gets its text back right after. False when the user picked
    // nothing, so that step did not run.
    bool runStepWithPicks(const std::optional<std::string>& items, int maxCount,
                          std::optional<std::string> settingsStruct::*setting, const std::function<void()>& step);

  private:
    void traceFailedAlcWrites();

    const char* name_;
    int traceAtStart_;
    int indentAtStart_;
    std::vector<std::pair<int settingsStruct::*, int>> savedNumbers_;
    std::vector<std::pair<std::optional<std::string> settingsStruct::*, std::optional<std::string>>> savedTexts_;
    std::optional<workingDirectoryScope> leftDirectory_;
    bool traceFileOpen_ = false;
    bool failed_ = false;
    int alcWritesTraced_ = 0;
};

// Runs a command's body in a frame of its own. An exception from the body is traced as
// "*** <name>: <what>" (endByFailure) and ends the run like any other end. The host
// reads nothing of the result: 0.
int runCommand(const char* name, const std::function<void(commandFrame&)>& body);
// The body of a command that is one piece of work where the working directory is: its
// trace file opened, the work, the file closed and shown (always with alwaysShow, else
// as SHOW_TRACEFILE says), then the closing message.
void runTracedWork(commandFrame& frame, bool alwaysShow, const std::function<void()>& work);

// ---- Structure ------------------------------------------------------------------------------
int ShowStructure();
int ShowStructureWithDrawings();
int ShowModelsInSession();
int ShowBom();
int ShowModifiedModelsStructure();
int ShowModifiedModelsInSession();
// No button calls these.
int ShowToolkitReferences();
int ShowStructGeneric();
int ShowStructDependencies();

// ---- The dialog of the models in session (no button opens it) ------------------------------
// A table of every model in session: name, folder, generic, modified mark and, for parts
// and assemblies, the regeneration status. With a current model its structure is
// analysed first (for the trace only).
int modelsInSessionAction();
void runDialogModelsInSession(const char* dialog);
// Creates the dialog titled with its name, closed by buttonOkAction; defaultButton may
// be null. The result of creating it.
ProError initDialog(const char* dialog, const char* defaultButton);
// A component placed after the last, spanning one cell, attached on every side.
void initGridOptions(ProUIGridopts* grid);
// Shows the dialog until it is ended, remembers where it was shown and destroys it.
ProError runDialog(const char* dialog);
// The dialog's close action: ends it with status 1.
void buttonOkAction(char* dialog, char* component, void* data);

// ---- References, top models, opening models ------------------------------------------------
int ShowReferenceWithCheck();
int ShowReferenceWithCheckLocal();
int ShowReferenceWithoutCheck();
int ShowTopModelsInWorkingDirectory();
int DisplayAllDrawingsInWorkDir();
int DisplayAllDrawingsStructure();
int DisplayHigherGeneric();
int DisplayAllGenerics();
int DisplayAllLayoutsInWorkDir();
int DisplayAllMfgOrAsmInWorkDir();
int DisplayReferenceWithCheck();
int DisplayReferenceWithCheckLocal();
int DisplayReferenceWithoutCheck();
int DisplayTopModelsInWorkingDirectory();

// ---- Parameter display ------------------------------------------------------------------------
int ShowParameterCurrentModel();
int ShowParameterRecursive();
int ShowModelsWithSelectedParameter();
int ShowModelsSelParamNotOrEmpty();

// ---- Housekeeping -----------------------------------------------------------------------------
int PurgeWorkingDirectory();
int PurgeAlcSearchDirectory();
int CleanUpWorkingDirectory();
int EraseModels();
int RemoveUnusedAlcFiles();
int RemoveAlcFiles();

// ---- Settings toggles, settings reload, information -------------------------------------------
// Asks the question (the title of a YES/NO menu) in the trace file "SetTmpSettings":
// 1 for YES, -1 for NO or when the user cancels.
int SetTmpSettings(const std::string& question);
int toggleFullTrace();
int toggleUseAlcFiles();
int toggleRetrieveDependencies();
int toggleRetrieveInstancesRecursive();
int toggleRetrieveSuppressed();
int toggleRetrieveSimpRep();
int toggleSearchForDrawings();
int LoadSettingsFile();
int Info();

// ---- Comparisons ------------------------------------------------------------------------------
int ShowDiffVersions();
int ShowDiffModels();
// No button calls these: every "*.prt" of a folder the user picks imported with the
// import type (ImportDirectoryAction: 21), then every model in session saved into
// another folder the user picks.
void ImportDirectory(int importType);
int ImportDirectoryAction();

// ---- Save and regenerate ----------------------------------------------------------------------
int SaveCurrentModel();
int SaveAllModelsInSession();
int SaveModifiedModelsInSession();
int SaveModifiedModelsStructure();
int SaveModelsRecursiveStructure();
int RegenerateRecursive();
int RegenerateRecursiveSelect();

// ---- Parameters -------------------------------------------------------------------------------
int DeleteParametersCurrentModel();
int DeleteParameterRecursive();
int DeleteParametersRecursiveSelect();
int DelParamRecSelectExist();
int SetParametersCurrentModel();
int SetParametersRecursive();
int SetParametersRecursiveSelect();
int SetParamRecSelectExist();
int SetParamCurParamFile();
int SetParamRecParamFile();
int CreateParameterFileRecursive();

// ---- Neutral data files and processing --------------------------------------------------------
int NdfCurrentModel();
int NdfRecursive();
int NdfRecursiveSelect();
int NdfRecursiveOnlyDrawings();
int NdfDrawingsWorkDir();
int ProcessModel();
int ProcessDirectory();
int ProcessDirectorySelect();

// ---- Generic checks ---------------------------------------------------------------------------
int CheckActiveGeneric();
int CheckWrongGenerics();

#endif
