/* The stand-in host toolkit: models in session, their files, windows, features and
 * assembly components, family-table roles, layers, drawings, regeneration, model
 * check, notifications, external references, selections and materials. A null or stale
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

/* Model subtypes 0..30 (2 part solid, 6 assembly design and 14 for manufacturing
 * models are the defaults). */
typedef int ProMdlsubtype;
enum {
    PROMDLSTYPE_NONE = 0,
    PROMDLSTYPE_BULK = 1,
    PROMDLSTYPE_PART_SOLID = 2,
    PROMDLSTYPE_PART_COMPOSITE = 3,
    PROMDLSTYPE_PART_SHEETMETAL = 4,
    PROMDLSTYPE_PART_CONCEPT_MODEL = 5,
    PROMDLSTYPE_ASM_DESIGN = 6,
    PROMDLSTYPE_ASM_INTERCHANGE = 7,
    PROMDLSTYPE_ASM_INTCHG_SUBST = 8,
    PROMDLSTYPE_ASM_INTCHG_FUNC = 9,
    PROMDLSTYPE_ASM_CLASS_CAV = 10,
    PROMDLSTYPE_ASM_VERIFY = 11,
    PROMDLSTYPE_ASM_PROCPLAN = 12,
    PROMDLSTYPE_ASM_NCMODEL = 13,
    PROMDLSTYPE_MFG_NCASM = 14,
    PROMDLSTYPE_MFG_NCPART = 15,
    PROMDLSTYPE_MFG_EXPMACH = 16,
    PROMDLSTYPE_MFG_CMM = 17,
    PROMDLSTYPE_MFG_SHEETMETAL = 18,
    PROMDLSTYPE_MFG_CAST = 19,
    PROMDLSTYPE_MFG_MOLD = 20,
    PROMDLSTYPE_MFG_DIEFACE = 21,
    PROMDLSTYPE_MFG_HARNESS = 22,
    PROMDLSTYPE_MFG_PROCPLAN = 23,
    PROMDLSTYPE_REGEN_BACKUP = 24,
    PROMDLSTYPE_OLD_REG_MFG = 25,
    PROMDLSTYPE_ASM_CLASS_SCAN_SET = 26,
    PROMDLSTYPE_ASM_EXT_SIMP_REP = 27,
    PROMDLSTYPE_ASM_FIGURE = 28,
    PROMDLSTYPE_MANIKIN_TOP = 29,
    PROMDLSTYPE_MANIKIN_SEG = 30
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
/* Finds the model file in the working directory, then in each search_path folder (the
 * first folder that has it wins, at its highest version there; "bolt.prt" counts as
 * version 0) and brings the model into session after what it needs: its active
 * components (status 0 or 6; from its own folder first), a drawing's models and
 * format, the assembly of a manufacturing model, an instance's generics. What cannot
 * be brought in is recorded as a retrieval error of the model that needs it.
 * A model of that name and type in session is returned as it is when its file is
 * found; without a file the answer is PRO_TK_E_NOT_FOUND, in session or not.
 * Instances: "inst<gen>" names the row inst of gen's table; a bare instance name is
 * found through a generic in session, the index files of the searched folders, and with
 * instance_search_exhaustive "yes" through every generic file there. A broken row
 * answers PRO_TK_GENERAL_ERROR.
 * A file that is not a valid model file answers PRO_TK_INVALID_FILE (one that cannot
 * be read PRO_TK_CANT_OPEN), with a line on standard error and a journal note naming
 * the file, the place and the fault. A type code no file has: PRO_TK_BAD_INPUTS. */
ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model);
/* As ProMdlRetrieve, for a part that has a simplified representation of rep_type
 * (rep_name is not used); PRO_TK_E_NOT_FOUND, nothing retrieved, otherwise. */
ProError ProPartSimprepRetrieve(const wchar_t* name, int rep_type, const wchar_t* rep_name, ProPart* part);
/* As ProMdlRetrieve, for an assembly that has a symbolic representation. */
ProError ProSymbSimprepRetrieve(const wchar_t* name, ProAssembly* assembly);

typedef struct vk_retrieval_errors* ProSolidretrievalerrs;
/* 0 when the retrieval that brought the solid in recorded errors, PRO_TK_E_NOT_FOUND
 * when not. */
ProError ProSolidRetrievalErrorsGet(ProSolid solid, ProSolidretrievalerrs* errors);
ProError ProSolidRetrievalerrsCount(ProSolidretrievalerrs errors, int* count);
/* Three new host arrays of feature ids; PRO_TK_E_NOT_FOUND (arrays left as they are)
 * when no feature failed. */
ProError ProSolidFailedfeaturesList(ProSolid solid, int** failed, int** co_failed, int** co_x_failed);

/* An instance reports its generic's folder, device and version. */
ProError ProMdlDataGet(ProMdl model, ProMdldata* data);
ProError ProMdlTypeGet(ProMdl model, ProMdlType* type);
/* Parts, assemblies and manufacturing models only. */
ProError ProMdlSubtypeGet(ProMdl model, ProMdlsubtype* subtype);
ProError ProMdlNameGet(ProMdl model, wchar_t* name /* ProName */);
ProError ProMdlIsSkeleton(ProMdl model, ProBoolean* skeleton);
/* The item {model type code, -1, model}. */
ProError ProMdlToModelitem(ProMdl model, ProModelitem* item);
/* Modified since it was retrieved or saved: set by a successful regeneration and by
 * changes made through the host (layer states, ...); cleared by a save. */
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
/* Writes "name.type.N+1" into the model's own folder (N the highest version there, a
 * plain file counting 0; a model without file goes to the working directory). An
 * instance saves its generic's file. Saving a generic with instances rewrites its block
 * of the folder's index file "<folder name>.idx" (header "INST_IDX%8d", lines
 * "%-4d%-36.36s%-36.36s" of type code, instance and generic in upper case; a nested
 * family is one block under its top-level generic; other blocks are kept). A save that
 * cannot write answers PRO_TK_CANT_WRITE (event 20). */
ProError ProMdlSave(ProMdl model);

/* ---- Windows ------------------------------------------------------------------------
 * Window ids are serials from 1 in creation order. The session starts without a window;
 * unknown ids give PRO_TK_BAD_INPUTS. A model in a window counts as displayed. */
/* Shows the model in a window bound to it, else in the current window (which vacates
 * its old model first, event 91), else in a new window that becomes current. */
ProError ProMdlDisplay(ProMdl model);
/* PRO_TK_E_NOT_FOUND when the model is in no window. */
ProError ProMdlWindowGet(ProMdl model, int* window);
/* A new window bound to the model of that name and type in session (type 1 also finds
 * a manufacturing model), not made current; PRO_TK_E_NOT_FOUND when not in session. */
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
ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action, ProFeatureFilterAction filter, void* app_data);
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
enum { PRO_SOLID_REGENERATED = 0, PRO_SOLID_NEEDS_REGENERATION = 1, PRO_SOLID_FAILED_REGENERATION = 2 };
/* Regeneration flags, passed as one int (combinations as they are). */
enum {
    PRO_REGEN_NO_FLAGS = 0,
    PRO_REGEN_CAN_FIX = 1,
    PRO_REGEN_SKIP_DISALLOW_SYS_RECOVER = 2,
    PRO_REGEN_UPDATE_INSTS = 4,
    PRO_REGEN_RGN_BCK_USING_DISK = 8,
    PRO_REGEN_FORCE_REGEN = 16,
    PRO_REGEN_UPDATE_ASSEMBLY_ONLY = 32,
    PRO_REGEN_RESUME_EXCL_COMPS = 64,
    PRO_REGEN_NO_RESOLVE_MODE = 128,
    PRO_REGEN_RESOLVE_MODE = 256,
    PRO_REGEN_ALLOW_CONFIRM = 512,
    PRO_REGEN_UNDO_IF_FAIL = 1024
};
/* Parts, assemblies and manufacturing models. The outcome is the model's (its file's
 * "simulate" section or the session's knobs), whatever the flags: 0 leaves the solid
 * regenerated (and modified), any failure leaves it failed. */
ProError ProSolidRegenerate(ProSolid solid, int flags);
ProError ProSolidRegenerationstatusGet(ProSolid solid, int* status);
ProError ProDwgDraftRegenerate(ProDrawing drawing);
ProError ProDwgSheetRegenerate(ProDrawing drawing, int sheet);
/* The older interface: layouts and drawing formats. */
int pro_regenerate_object(ProMdl model);
ProError ProModelcheckExecute(ProMdl model, int show_ui, int mode, int config, const wchar_t* output, int* errors,
                              int* warnings, ProBoolean* saved);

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

/* ---- External references --------------------------------------------------------------------
 * Reference types 1..20; 100 asks for every external type (all but 2 and 5), 101 for
 * every type. */
enum {
    PRO_EXT_GEOM_REF = 1,
    PRO_LOC_GEOM_REF = 2,
    PRO_MERGE_REF = 3,
    PRO_EXT_REL_REF = 4,
    PRO_LOC_REL_REF = 5,
    PRO_PRGM_REF = 6,
    PRO_MOVE_COMP_REF = 7,
    PRO_SUBS_REF = 8,
    PRO_MFG_INFO_REF = 9,
    PRO_INTRCH_REF = 10,
    PRO_HARN_REF = 11,
    PRO_FEAT_PAT_REF = 12,
    PRO_NON_ASSY_GEOM_REF = 13,
    PRO_DIM_BOUND_REF = 14,
    PRO_HIDDEN_FEM_REFS = 15,
    PRO_ANALYSIS_REF = 16,
    PRO_FEAT_PAT_LOC_REF = 17,
    PRO_DEPENDENCY_REFS = 18,
    PRO_IN_CIRCLE_REFS = 19,
    PRO_MEMBER_REFS = 20,
    PRO_ALL_EXT_REF_TYPES = 100,
    PRO_ALL_REF_TYPES = 101
};
/* Reference states (2 has no name). */
enum {
    PRO_REF_NOT_FOUND = 0,
    PRO_REF_ACTIVE = 1,
    PRO_REF_EXCLUDED = 3,
    PRO_REF_FROZEN = 4,
    PRO_REF_SUPPRESSED = 5,
    PRO_REF_MISSING = 6,
    PRO_REF_FROZEN_PLACE = 7,
    PRO_REF_INVALID = 8,
    PRO_REF_ALTERNATE = 9,
    PRO_REF_QUILT = 10
};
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

/* ---- Materials --------------------------------------------------------------------------------
 * Parts only: any other model gives PRO_TK_BAD_INPUTS, as does a null or stale part. A
 * part's materials come from its model file ("materials", the current one "material")
 * and from the material files read into it; names compare without regard to case. */
typedef struct {
    ProName name; /* "STEEL" */
    ProPart part; /* the part that has it */
} ProMaterial;
/* What a material file says; a material that came with the model file has zeros and
 * empty texts. */
typedef struct {
    double young_modulus;
    double poisson_ratio;
    double shear_modulus;
    double mass_density;
    double therm_exp_coef;
    double therm_exp_ref_temp;
    double struct_damp_coef;
    double stress_lim_tension;
    double stress_lim_compress;
    double stress_lim_shear;
    double therm_conductivity;
    double emissivity;
    double specific_heat;
    double hardness;
    ProLine condition;
    double init_bend_y_factor;
    ProName bend_table;
} ProMaterialData;
/* A new host array of the part's materials in the order it got them;
 * PRO_TK_E_NOT_FOUND and no array when it has none. */
ProError ProPartMaterialsGet(ProPart part, ProMaterial** materials);
/* PRO_TK_E_NOT_FOUND when the part has no current material. */
ProError ProMaterialCurrentGet(ProPart part, ProMaterial* material);
/* The material must be one of its part's (PRO_TK_E_NOT_FOUND otherwise); a change of
 * the current material marks the part modified. */
ProError ProMaterialCurrentSet(ProMaterial* material);
/* Reads a material file of the working directory, "steel.mtl" or "steel.mat" (named
 * with its extension, without folder; any other name PRO_TK_BAD_INPUTS), into the
 * part: the material "STEEL" (the base name in upper case, at most 31 characters)
 * joins the part's materials with the file's data, or takes the new data when the
 * part has it already, and the part is marked modified. No such file:
 * PRO_TK_E_NOT_FOUND; a file that cannot be read PRO_TK_CANT_OPEN; one that is not a
 * valid material file PRO_TK_INVALID_FILE, with a line on standard error and a
 * journal note naming the file and the fault. The format is in docs/model-files.md. */
ProError ProMaterialfileRead(ProPart part, const wchar_t* file_name);
/* The material must be one of its part's (PRO_TK_E_NOT_FOUND otherwise). */
ProError ProMaterialDataGet(ProMaterial* material, ProMaterialData* data);

/* ---- Manufacturing models ---------------------------------------------------------------------- */
enum {
    PRO_MFGTYPE_NONE = -1,
    PRO_MFGTYPE_MACH_ASSEM = 1,
    PRO_MFGTYPE_MACH_PART = 2,
    PRO_MFGTYPE_SHEET_METAL = 81,
    PRO_MFGTYPE_MOLD = -10,
    PRO_MFGTYPE_CAST = -20,
    PRO_MFGTYPE_CMM = 420
};
/* The stored manufacturing type (PRO_MFGTYPE_NONE when the file gives none). */
ProError ProMfgTypeGet(ProMdl mfg, int* type);
/* The assembly of a manufacturing model; PRO_TK_BAD_INPUTS for other kinds. */
ProError ProMfgAssemGet(ProMdl mfg, ProAssembly* assembly);

#ifdef __cplusplus
}
#endif

#endif
