/* The stand-in host toolkit: base types, result codes, wide strings, host arrays,
 * the application entry and event processing. The add-in includes only the headers
 * of this folder; everything here is C linkage with the host's public names. */
#ifndef VK_PRO_TOOLKIT_H
#define VK_PRO_TOOLKIT_H

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every host function returns one of these codes; 0 is success. */
typedef int ProError;

enum {
    PRO_TK_NO_ERROR = 0,
    PRO_TK_GENERAL_ERROR = -1,
    PRO_TK_BAD_INPUTS = -2,
    PRO_TK_USER_ABORT = -3,
    PRO_TK_E_NOT_FOUND = -4,
    PRO_TK_E_FOUND = -5,
    PRO_TK_LINE_TOO_LONG = -6,
    PRO_TK_CONTINUE = -7,
    PRO_TK_BAD_CONTEXT = -8,
    PRO_TK_NOT_IMPLEMENTED = -9,
    PRO_TK_OUT_OF_MEMORY = -10,
    PRO_TK_COMM_ERROR = -11,
    PRO_TK_NO_CHANGE = -12,
    PRO_TK_SUPP_PARENTS = -13,
    PRO_TK_PICK_ABOVE = -14,
    PRO_TK_INVALID_DIR = -15,
    PRO_TK_INVALID_FILE = -16,
    PRO_TK_CANT_WRITE = -17,
    PRO_TK_INVALID_TYPE = -18,
    PRO_TK_INVALID_PTR = -19,
    PRO_TK_UNAV_SEC = -20,
    PRO_TK_INVALID_MATRIX = -21,
    PRO_TK_INVALID_NAME = -22,
    PRO_TK_NOT_EXIST = -23,
    PRO_TK_CANT_OPEN = -24,
    PRO_TK_ABORT = -25,
    PRO_TK_NOT_VALID = -26,
    PRO_TK_INVALID_ITEM = -27,
    PRO_TK_MSG_NOT_FOUND = -28,
    PRO_TK_MSG_NO_TRANS = -29,
    PRO_TK_MSG_FMT_ERROR = -30,
    PRO_TK_MSG_USER_QUIT = -31,
    PRO_TK_MSG_TOO_LONG = -32,
    PRO_TK_CANT_ACCESS = -33,
    PRO_TK_OBSOLETE_FUNC = -34,
    PRO_TK_NO_COORD_SYSTEM = -35,
    PRO_TK_E_AMBIGUOUS = -36,
    PRO_TK_E_DEADLOCK = -37,
    PRO_TK_E_BUSY = -38,
    PRO_TK_E_IN_USE = -39,
    PRO_TK_NO_LICENSE = -40,
    PRO_TK_BSPL_UNSUITABLE_DEGREE = -41,
    PRO_TK_BSPL_NON_STD_END_KNOTS = -42,
    PRO_TK_BSPL_MULTI_INNER_KNOTS = -43,
    PRO_TK_BAD_SRF_CRV = -44,
    PRO_TK_EMPTY = -45,
    PRO_TK_BAD_DIM_ATTACH = -46,
    PRO_TK_NOT_DISPLAYED = -47,
    PRO_TK_CANT_MODIFY = -48,
    PRO_TK_CHECKOUT_CONFLICT = -49,
    PRO_TK_CRE_VIEW_BAD_SHEET = -50,
    PRO_TK_CRE_VIEW_BAD_MODEL = -51,
    PRO_TK_CRE_VIEW_BAD_PARENT = -52,
    PRO_TK_CRE_VIEW_BAD_TYPE = -53,
    PRO_TK_CRE_VIEW_BAD_EXPLODE = -54,
    PRO_TK_UNATTACHED_FEATS = -55,
    PRO_TK_REGEN_AGAIN = -56,
    PRO_TK_DWGCREATE_ERRORS = -57,
    PRO_TK_UNSUPPORTED = -58,
    PRO_TK_APP_NO_LICENSE = -92,
    PRO_TK_APP_XS_CALLBACKS = -93,
    PRO_TK_APP_STARTUP_FAIL = -94,
    PRO_TK_APP_INIT_FAIL = -95,
    PRO_TK_APP_VERSION_MISMATCH = -96,
    PRO_TK_APP_COMM_FAILURE = -97,
    PRO_TK_APP_NEW_VERSION = -98,
    PRO_TK_APP_UNLOCK = -99
};

/* Wide strings of fixed capacity, terminator included. */
#define PRO_NAME_SIZE 32
#define PRO_LINE_SIZE 81
#define PRO_PATH_SIZE 260

typedef wchar_t ProName[PRO_NAME_SIZE];
typedef wchar_t ProLine[PRO_LINE_SIZE];
typedef wchar_t ProPath[PRO_PATH_SIZE];
typedef wchar_t ProFileName[PRO_PATH_SIZE];
typedef char ProCharName[PRO_NAME_SIZE];
typedef char ProCharLine[PRO_LINE_SIZE];
typedef char ProCharPath[PRO_PATH_SIZE];

typedef int ProBoolean;
#define PRO_B_FALSE 0
#define PRO_B_TRUE 1

/* ---- Host arrays ----------------------------------------------------------------
 * A host array is a growable block of equally sized elements. The handle points at
 * the first element, so callers index it as a C array. A null or freed array gives
 * PRO_TK_BAD_INPUTS, never a crash. */
typedef void* ProArray;

ProError ProArrayAlloc(int n_objects, int object_size, int reallocation_size, ProArray* p_array);
/* Inserts n_objects elements copied from p_object at index (-1: at the end). */
ProError ProArrayObjectAdd(ProArray* p_array, int index, int n_objects, void* p_object);
ProError ProArraySizeGet(ProArray array, int* p_size);
/* Frees the block (not what its elements point at) and sets *p_array to null. */
ProError ProArrayFree(ProArray* p_array);
/* The largest number of elements of this size that one array can hold. */
ProError ProArrayMaxCountGet(int object_size, int* p_max_count);

/* Arrays of heap wide strings (pick lists). */
ProError ProWstringArrayObjectAdd(wchar_t*** p_array, int n_objects, wchar_t** p_object);
ProError ProWstringArrayFree(wchar_t** array);

/* ---- Narrow and wide texts ---------------------------------------------------------
 * One byte is one wide character (Latin-1). Both copies write at most capacity
 * characters including the terminator; a longer text is cut, terminated, and the
 * copy answers PRO_TK_LINE_TOO_LONG so that a caller can refuse it. */
ProError ProStringToWstringN(wchar_t* out, const char* in, int capacity);
ProError ProWstringToStringN(char* out, const wchar_t* in, int capacity);

/* ---- Application entry -------------------------------------------------------------- */
ProError ProToolkitApplExecPathGet(wchar_t* path);
ProError ProToolkitApplTextPathGet(wchar_t* path);
/* Sets *date_code to a host-owned text, or leaves it as it is when the host has none. */
ProError ProEngineerDisplaydatecodeGet(char** date_code);
/* Does no work for an application that runs inside the host's process. */
ProError ProEventProcess(void);

/* The entries the add-in exports; the host calls them on load and unload. */
typedef int (*ProUserInitializeFn)(int argc, char* argv[], char* version, char* build, wchar_t err_buff[80]);
typedef void (*ProUserTerminateFn)(void);

#ifdef __cplusplus
}
#endif

#endif
