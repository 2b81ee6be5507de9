// The command callbacks of the menu: the host calls one when the user presses its
// button and reads nothing of what it answers. Each has a name of its own, which its
// trace file, closing line and messages use; it is not always its button's name.
#ifndef VK_ACTIONS_H
#define VK_ACTIONS_H

// ---- Structure ------------------------------------------------------------------------------
int ShowStructure();
int ShowStructureWithDrawings();
int ShowModelsInSession();
int ShowBom();
int ShowModifiedModelsStructure();
int ShowModifiedModelsInSession();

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
