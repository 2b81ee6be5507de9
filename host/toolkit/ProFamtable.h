/* The stand-in host toolkit: family tables and their instances. Instances live in
 * their generic's file; a table belongs to the generic that holds it. */
#ifndef VK_PRO_FAMTABLE_H
#define VK_PRO_FAMTABLE_H

#include "ProMdl.h"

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

#ifdef __cplusplus
}
#endif

#endif
