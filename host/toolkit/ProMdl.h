/* The stand-in host toolkit: the model handle and its kinds, type codes and subtypes,
 * what the host says about a model's file, model items, and the models in session:
 * look-up, retrieval, names and types, erasing and saving. A null or stale (erased)
 * model handle gives PRO_TK_BAD_INPUTS, never a crash. */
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

/* A model's name and type text, as dependency and declared lists give them. */
typedef struct {
    wchar_t name[81];
    wchar_t type[11];
} ProMdlnameTypeRecord;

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

#ifdef __cplusplus
}
#endif

#endif
