/* The stand-in host toolkit: family tables and their instances. Instances live in
 * their generic's file; a table belongs to the generic that holds it (for a nested
 * family, the instance that is a generic too). Rows and columns are found by name
 * without regard to case. A null or stale handle gives PRO_TK_BAD_INPUTS. */
#ifndef VK_PRO_FAMTABLE_H
#define VK_PRO_FAMTABLE_H

#include "ProMdl.h"
#include "ProParameter.h"

#ifdef __cplusplus
extern "C" {
#endif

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

/* One row of a table: the instance's name without type, and the table. */
typedef struct {
    ProName name;
    ProFamtable table;
} ProFaminstance;
/* A column: its item type and name. Columns of user parameters (PRO_FAM_ITEM_PARAMETER)
 * hold typed values; other kinds (a feature kept or suppressed, a component replaced)
 * show only through the older interface. */
#define PRO_FAM_ITEM_PARAMETER 1
typedef struct {
    int type;
    ProName name;
} ProFamtableItem;

/* Build the records; a name that does not fit its field: PRO_TK_BAD_INPUTS. Whether
 * the row or column exists is not asked. */
ProError ProFaminstanceInit(const wchar_t* name, ProFamtable* table, ProFaminstance* instance);
ProError ProFamtableItemInit(int type, const wchar_t* name, ProFamtableItem* item);

typedef ProError (*ProFamtableInstanceAction)(ProFaminstance* instance, ProError status, void* app_data);
typedef ProError (*ProFamtableInstanceFilter)(ProFaminstance* instance, void* app_data);
/* The rows in table order, as every visit of this toolkit goes. */
ProError ProFamtableInstanceVisit(ProFamtable* table, ProFamtableInstanceAction action,
                                  ProFamtableInstanceFilter filter, void* app_data);
/* A new column of a parameter the table's generic has, every cell "*";
 * PRO_TK_E_FOUND when the table has a column of that name, PRO_TK_E_NOT_FOUND when
 * the generic has no such parameter. Marks the generic modified. */
ProError ProFamtableItemAdd(ProFamtable* table, ProFamtableItem* item);
/* 0 when the table has the row, PRO_TK_E_NOT_FOUND when not. */
ProError ProFaminstanceCheck(ProFaminstance* instance);
/* 0 verified, 1 verification failed, 2 not verified. */
ProError ProFaminstanceIsVerified(ProFaminstance* instance, int* status);
/* The instance's model when it is in session; PRO_TK_E_NOT_FOUND when not. */
ProError ProFaminstanceMdlGet(ProFaminstance* instance, ProMdl* model);
/* Brings the instance into session as ProMdlRetrieve does with "inst<gen>" (an
 * instance already in session is returned as it is; a broken row answers
 * PRO_TK_GENERAL_ERROR). */
ProError ProFaminstanceRetrieve(ProFaminstance* instance, ProMdl* model);
/* Erases the instance's model; PRO_TK_E_NOT_FOUND when it is not in session,
 * PRO_TK_E_IN_USE when it is in a window or another model in session needs it. */
ProError ProFaminstanceErase(ProFaminstance* instance);
/* A cell; a default cell ("*") reads as the generic's own value. Missing row or
 * column (or a column of another kind): PRO_TK_E_NOT_FOUND. */
ProError ProFaminstanceValueGet(ProFaminstance* instance, ProFamtableItem* item, ProParamvalue* value);
/* Writes a cell; the string "*" makes it default again. A value of another type than
 * the column's parameter: PRO_TK_BAD_INPUTS. Missing row or column: PRO_TK_E_NOT_FOUND.
 * Marks the generic modified. */
ProError ProFaminstanceValueSet(ProFaminstance* instance, ProFamtableItem* item, ProParamvalue* value);
ProError ProFaminstanceFamtableItemIsDefault(ProFaminstance* instance, ProFamtableItem* item, ProBoolean* is_default);

#ifdef __cplusplus
}
#endif

#endif
