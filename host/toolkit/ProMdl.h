/* The stand-in host toolkit: models in session, their files, windows, features and
 * assembly components, family-table roles, layers, drawings, regeneration, model
 * check, notifications, external references and selections. A null or stale
 * (erased) model handle gives PRO_TK_BAD_INPUTS, never a crash. */
#ifndef VK_PRO_MDL_H
#define VK_PRO_MDL_H

#include "ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A model in session. The value is a small serial number (1, 2, 3 ... in the order
 * models enter the session, never reused); null is no model. */
typedef struct vk_model* ProMdl;
typedef ProMdl ProSolid;
typedef ProMdl ProPart;
typedef ProMdl ProAssembly;
typedef ProMdl ProDrawing;

/* Model type codes; also item types. */
typedef int ProMdlType;
typedef int ProType;
enum {
    PRO_TYPE_UNUSED = -1,
    PRO_ASSEMBLY = 1,
    PRO_PART = 2,
    PRO_FEATURE = 3,
    PRO_DRAWING = 4,
    PRO_3DSECTION = 7,
    PRO_2DSECTION = 11,
    PRO_LAYOUT = 19,
    PRO_DWGFORM = 33,
    PRO_MFG = 37,
    PRO_REPORT = 105,
    PRO_MARKUP = 116,
    PRO_LAYER = 117,
    PRO_DIAGRAM = 121
};

/* Model subtypes 0..30 (2 part solid and 6 assembly design are the defaults). */
typedef int ProMdlsubtype;
enum {
    PROMDLSTYPE_NONE = 0,
    PROMDLSTYPE_BULK = 1,
    PROMDLSTYPE_PART_SOLID = 2,
    PROMDLSTYPE_ASM_DESIGN = 6
};

/* What the host says about a model's file. The text fields hold one character more
 * than the host's own capacities and are always terminated. */
typedef struct {
    wchar_t name[81];   /* model name without type */
    wchar_t type[11];   /* "PRT", "ASM", ..., "MFG" */
    wchar_t path[261];  /* folder without device, "\w\m\" */
    wchar_t device[21]; /* "c" */
    wchar_t host[81];
    int version; /* version of the model file; 0 for a file without one */
    int subclass;
} ProMdldata;

/* A model item: a feature (type PRO_FEATURE), a layer (PRO_LAYER), or the model
 * itself (its type code). */
typedef struct {
    ProType type;
    int id;
    ProMdl owner;
} ProModelitem;
typedef ProModelitem ProFeature;
typedef ProModelitem ProAsmcomp;
typedef ProModelitem ProLayer;

/* A model's name and type text, as dependency and declared lists give them. */
typedef struct {
    wchar_t name[81];
    wchar_t type[11];
} ProMdlnameTypeRecord;

/* ---- Models ----------------------------------------------------------------------- */
/* The model of that name (without type, without regard to case) and exact type code
 * in session; PRO_TK_E_NOT_FOUND when there is none. */
ProError ProMdlInit(const wchar_t* name, ProMdlType type, ProMdl* model);
/* Finds the model file in the working directory, then in each search_path folder, at
 * its highest version, and brings the model (with what it needs) into session.
 * "inst<gen>" names an instance of a generic. Not found: PRO_TK_E_NOT_FOUND. */
ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model);
ProError ProPartSimprepRetrieve(const wchar_t* name, int rep_type, const wchar_t* rep_name, ProPart* part);
ProError ProSymbSimprepRetrieve(const wchar_t* name, ProAssembly* assembly);

typedef struct vk_retrieval_errors* ProSolidretrievalerrs;
/* 0 when the last retrieval of the solid recorded errors, PRO_TK_E_NOT_FOUND when not. */
ProError ProSolidRetrievalErrorsGet(ProSolid solid, ProSolidretrievalerrs* errors);
ProError ProSolidRetrievalerrsCount(ProSolidretrievalerrs errors, int* count);
/* Three new host arrays of feature ids; PRO_TK_E_NOT_FOUND (arrays left as they are)
 * when no feature failed. */
ProError ProSolidFailedfeaturesList(ProSolid solid, int** failed, int** co_failed, int** co_x_failed);

ProError ProMdlDataGet(ProMdl model, ProMdldata* data);
ProError ProMdlTypeGet(ProMdl model, ProMdlType* type);
/* Parts and assemblies only. */
ProError ProMdlSubtypeGet(ProMdl model, ProMdlsubtype* subtype);
ProError ProMdlNameGet(ProMdl model, wchar_t* name /* ProName */);
ProError ProMdlIsSkeleton(ProMdl model, ProBoolean* skeleton);
ProError ProMdlToModelitem(ProMdl model, ProModelitem* item);
ProError ProMdlModificationVerify(ProMdl model, ProBoolean* modified);

/* A new host array of the models of one type code in session, in load order;
 * PRO_TK_E_NOT_FOUND and no array when there is none. */
ProError ProSessionMdlList(ProMdlType type, ProMdl** models, int* count);
/* New host arrays of the model file's dependencies / declared models;
 * PRO_TK_E_NOT_FOUND when the list is empty. */
ProError ProMdlDependenciesList(ProMdl model, ProMdlnameTypeRecord** list, int* count);
ProError ProMdlDeclaredList(ProMdl model, ProMdlnameTypeRecord** list, int* count);

/* Erases every model that is in no window and not needed by a displayed model
 * (components, drawing models and format, an instance's generics, the assembly of a
 * manufacturing model), dropping unsaved changes. */
ProError ProMdlEraseNotDisplayed(void);
/* Erases one model; PRO_TK_E_IN_USE when it is in a window or another model in
 * session needs it. */
ProError ProMdlErase(ProMdl model);
/* Writes the next version of the model file into its own folder. */
ProError ProMdlSave(ProMdl model);

/* ---- Windows ------------------------------------------------------------------------ */
ProError ProMdlDisplay(ProMdl model);
ProError ProMdlWindowGet(ProMdl model, int* window);
ProError ProObjectwindowCreate(const wchar_t* name, ProType type, int* window);
/* PRO_TK_E_NOT_FOUND when no window is current. */
ProError ProWindowCurrentGet(int* window);
ProError ProWindowCurrentSet(int window);
ProError ProWindowActivate(int window);
ProError ProWindowRefresh(int window);
/* An empty window gives 0 and a null model. */
ProError ProWindowMdlGet(int window, ProMdl* model);
typedef ProError (*ProWindowVisitAction)(int window, void* app_data);
/* Calls the action per open window in id order; stops on a non-zero answer and
 * returns it; PRO_TK_E_NOT_FOUND when no window is open. */
ProError ProWindowsVisit(ProWindowVisitAction action, void* app_data);

/* ---- Features and assembly components ------------------------------------------------ */
#define PRO_FEAT_COMPONENT 1000
enum {
    PRO_FEAT_INVALID = -1,
    PRO_FEAT_ACTIVE = 0,
    PRO_FEAT_INACTIVE = 1,
    PRO_FEAT_FAMTAB_SUPPRESSED = 2,
    PRO_FEAT_SIMP_REP_SUPPRESSED = 3,
    PRO_FEAT_PROG_SUPPRESSED = 4,
    PRO_FEAT_SUPPRESSED = 5,
    PRO_FEAT_UNREGENERATED = 6
};
typedef ProError (*ProFeatureVisitAction)(ProFeature* feature, ProError status, void* app_data);
typedef ProError (*ProFeatureFilterAction)(ProFeature* feature, void* app_data);
/* Visits the solid's features in order. Every visit of this toolkit works alike: the
 * action's first non-zero answer stops the visit and is returned, a full visit answers
 * 0, nothing to visit PRO_TK_E_NOT_FOUND. Without a filter the action gets status 0; a
 * filter answering PRO_TK_CONTINUE skips the item, any other answer becomes the
 * action's status. */
ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action, ProFeatureFilterAction filter,
                           void* app_data);
ProError ProFeatureTypeGet(ProFeature* feature, int* type);
ProError ProFeatureStatusGet(ProFeature* feature, int* status);
ProError ProFeatureIsEmbedded(ProFeature* feature, ProBoolean* embedded);
ProError ProModelitemInit(ProMdl owner, int id, ProType type, ProModelitem* item);
ProError ProModelitemIsHidden(ProModelitem* item, ProBoolean* hidden);
ProError ProModelitemNameGet(ProModelitem* item, wchar_t* name /* ProName */);
/* The component's model, only when it is in session (PRO_TK_E_NOT_FOUND otherwise). */
ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* model);
/* The component model's name ("M6<SCREW>" for an instance) and type, also when it is
 * not in session. name holds PRO_LINE_SIZE characters. */
ProError ProAsmcompMdlNameGet(ProAsmcomp* component, ProMdlType* type, wchar_t* name);
ProError ProAsmcompIsBulkitem(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsUnplaced(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsPlaced(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsSubstitute(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsPackaged(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsFrozen(ProAsmcomp* component, ProBoolean* flag);
ProError ProAsmcompIsUnderconstrained(ProAsmcomp* component, ProBoolean* flag);

/* ---- Family tables ------------------------------------------------------------------- */
typedef struct {
    ProMdl owner;
} ProFamtable;
/* 0 for any valid model, with or without a table. */
ProError ProFamtableInit(ProMdl model, ProFamtable* table);
/* 0 for a table with instance rows, PRO_TK_EMPTY without rows, PRO_TK_E_NOT_FOUND without a table. */
ProError ProFamtableCheck(ProFamtable* table);
/* immediate 1: the instance's own generic; 0: the generic at the top of a nested family.
 * Not an instance: PRO_TK_E_NOT_FOUND; a generic that cannot be opened: PRO_TK_CANT_OPEN. */
ProError ProFaminstanceGenericGet(ProMdl instance, ProBoolean immediate, ProMdl* generic);
/* The immediate generic's name and type, without opening it. */
ProError ProFaminstanceImmediategenericinfoGet(ProMdl instance, wchar_t* name /* ProName */, ProMdlType* type);

/* ---- Layers ------------------------------------------------------------------------------ */
enum {
    PRO_LAYER_TYPE_NONE = -1,
    PRO_LAYER_TYPE_NORMAL = 1,
    PRO_LAYER_TYPE_DISPLAY = 2,
    PRO_LAYER_TYPE_BLANK = 3,
    PRO_LAYER_TYPE_HIDDEN = 5
};
typedef int ProLayerDisplay;
typedef struct {
    ProMdl owner;
    ProName layer_name;
} ProLayerItemR19;
typedef ProError (*ProLayerVisitAction)(ProLayer* layer, ProError status, void* app_data);
typedef ProError (*ProLayerFilterAction)(ProLayer* layer, void* app_data);
/* The model's layers in order, as ProSolidFeatVisit visits features. */
ProError ProMdlLayerVisit(ProMdl model, ProLayerVisitAction action, ProLayerFilterAction filter, void* app_data);
/* A new host array of ProName; PRO_TK_E_NOT_FOUND when the model has no layer. */
ProError ProMdlLayerNamesGetR19(ProMdl model, ProName** names);
ProError ProLayerDisplaystatusGetR19(ProLayerItemR19* layer, ProLayerDisplay* status);
ProError ProLayerDisplaystatusSetR19(ProLayerItemR19* layer, ProLayerDisplay status);
ProError ProLayerDisplaystatusGet(ProLayer* layer, ProLayerDisplay* status);

/* ---- Drawings ------------------------------------------------------------------------------ */
typedef struct {
    int paper_size;
    double width;
    double height;
    int units;
    int orientation;
} ProSheetInfo;
/* A new host array of the drawing's solids (empty for a drawing without any). */
ProError ProDrawingSolidsCollect(ProDrawing drawing, ProSolid** solids);
ProError ProDrawingSheetsCount(ProDrawing drawing, int* count);
ProError ProDrawingSheetInfoGet(ProDrawing drawing, int sheet, ProSheetInfo* info);

/* ---- Regeneration and model check ----------------------------------------------------------- */
enum {
    PRO_SOLID_REGENERATED = 0,
    PRO_SOLID_NEEDS_REGENERATION = 1,
    PRO_SOLID_FAILED_REGENERATION = 2
};
ProError ProSolidRegenerate(ProSolid solid, int flags);
ProError ProSolidRegenerationstatusGet(ProSolid solid, int* status);
ProError ProDwgDraftRegenerate(ProDrawing drawing);
ProError ProDwgSheetRegenerate(ProDrawing drawing, int sheet);
/* The older interface: layouts and drawing formats. */
int pro_regenerate_object(ProMdl model);
ProError ProModelcheckExecute(ProMdl model, int show_ui, int mode, int config, const wchar_t* output,
                              int* errors, int* warnings, ProBoolean* saved);

/* ---- Notifications ---------------------------------------------------------------------------
 * One handler per event type; setting again replaces it, unsetting an event without a
 * handler answers 0. Handlers run inside the operation that raises the event, before it
 * returns; their answers are ignored. The handler is registered as a ProFunction and
 * called with its event's own arguments:
 *   18, 19, 2, 3, 10, 11  ProMdlNotifyAction        (the model's name and type text)
 *   20                    ProDbmsFailureNotifyAction (operation, two model records, code)
 *   22                    ProSolidRegenNotifyAction  (solid, first failing feature or null, result)
 *   36, 42                ProFeatureNotifyAction     (the feature)
 *   91                    ProWindowNotifyAction      (the window id)
 * What fires them:
 *   retrieval (ProMdlRetrieve, both simplified-representation retrievals, a generic
 *     brought in by ProFaminstanceGenericGet): 18 per model brought into session, what a
 *     model needs before the model itself, then 19 once with the model asked for; a
 *     retrieval that finds everything in session already fires neither. An instance
 *     brought in is regenerated first (36, 42, 22 as below).
 *   ProMdlSave: 2 then 3 with the model saved; a save that cannot write fires 20 with
 *     "dbms_save_object", the model's record twice and PRO_TK_CANT_WRITE, and no 2/3.
 *   erase: 10 per erased model after it has left the session, then 11 once with the
 *     last one.
 *   ProSolidRegenerate: in feature order 36 per regenerated feature and 42 per failing
 *     one (suppressed features are skipped), then 22.
 *   91 before a window is closed or its model is replaced by ProMdlDisplay, while the
 *     window still shows its model. */
enum {
    PRO_MDL_SAVE_POST = 2,
    PRO_MDL_SAVE_POST_ALL = 3,
    PRO_MDL_ERASE_POST = 10,
    PRO_MDL_ERASE_POST_ALL = 11,
    PRO_MDL_RETRIEVE_POST = 18,
    PRO_MDL_RETRIEVE_POST_ALL = 19,
    PRO_MDL_DBMS_FAILURE = 20,
    PRO_SOLID_REGEN_POST = 22,
    PRO_WINDOW_CHANGE_POST = 24,
    PRO_FEATURE_REGEN_POST = 36,
    PRO_FEATURE_REGEN_FAILURE = 42,
    PRO_WINDOW_VACATE_PRE = 91
};
/* The model record of the model events. */
typedef struct {
    wchar_t name[81]; /* model name without type */
    wchar_t type[11]; /* "PRT", "ASM", ..., as ProMdlDataGet gives it */
} ProModelNotifyData;
typedef ProError (*ProMdlNotifyAction)(ProModelNotifyData* model);
typedef ProError (*ProDbmsFailureNotifyAction)(const char* operation, ProMdldata* model1, ProMdldata* model2,
                                               ProError code);
typedef ProError (*ProSolidRegenNotifyAction)(ProSolid solid, ProFeature* feature, ProError result);
typedef ProError (*ProFeatureNotifyAction)(ProFeature* feature);
typedef ProError (*ProWindowNotifyAction)(int window);

typedef ProError (*ProFunction)(void);
/* A null handler: PRO_TK_BAD_INPUTS. */
ProError ProNotificationSet(int event, ProFunction handler);
ProError ProNotificationUnset(int event);

/* ---- External references -------------------------------------------------------------------- */
typedef struct vk_ext_ref* ProExtRef;
typedef struct {
    int type;
    ProExtRef* ext_refs;
    int n_refs;
} ProExtRefInfo;
/* infos must be null on input; a new host array of entries the caller frees with
 * ProExtRefInfoFree. */
ProError ProSolidExternChildrenGet(ProSolid solid, int type, ProExtRefInfo** infos, int* n_infos);
ProError ProSolidExternParentsGet(ProSolid solid, int type, ProExtRefInfo** infos, int* n_infos);
ProError ProExtRefInfoFree(ProExtRefInfo** infos);
ProError ProExtRefMdlGet(ProExtRef reference, ProMdl* model);
ProError ProExtRefStateGet(ProExtRef reference, int* state);

/* ---- Selections and highlight ----------------------------------------------------------------- */
typedef struct vk_selection* ProSelection;
ProError ProSelectionAlloc(void* component_path, ProModelitem* item, ProSelection* selection);
ProError ProSelectionHighlight(ProSelection selection, int colour);
ProError ProSelectionUnhighlight(ProSelection selection);
ProError ProSelectionFree(ProSelection* selection);

/* ---- Manufacturing models ---------------------------------------------------------------------- */
ProError ProMfgTypeGet(ProMdl mfg, int* type);
/* The assembly of a manufacturing model; PRO_TK_BAD_INPUTS for other kinds. */
ProError ProMfgAssemGet(ProMdl mfg, ProAssembly* assembly);

#ifdef __cplusplus
}
#endif

#endif
