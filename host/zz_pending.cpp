// Temporary weak placeholders so the tree links while the model session is written;
// every real definition replaces its placeholder. This file is deleted before commit.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "toolkit/ProMdl.h"
#include "toolkit/ProUI.h"
extern "C" {
// A weak definition gives way at link time to an ordinary one of the same name, without a
// duplicate symbol error. The real definition's object has to take part in the link: a linker does
// not normally fetch an archive member merely to override a weak symbol. Each placeholder here
// returns -9 and touches none of its arguments, so a caller must test the result before it reads
// an output.
__attribute__((weak)) ProError ProMdlInit(const wchar_t* name, ProMdlType type, ProMdl* model) { return -9; }
__attribute__((weak)) ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model) { return -9; }
__attribute__((weak)) ProError ProPartSimprepRetrieve(const wchar_t* name, int rep_type, const wchar_t* rep_name, ProPart* part) { return -9; }
__attribute__((weak)) ProError ProSymbSimprepRetrieve(const wchar_t* name, ProAssembly* assembly) { return -9; }
// The error handle is not filled in, so it must not be passed on to the count call below after
// this one fails.
__attribute__((weak)) ProError ProSolidRetrievalErrorsGet(ProSolid solid, ProSolidretrievalerrs* errors) { return -9; }
__attribute__((weak)) ProError ProSolidRetrievalerrsCount(ProSolidretrievalerrs errors, int* count) { return -9; }
// None of the three array pointers is set. A caller that walks or frees them after a failure works
// on whatever they held before.
__attribute__((weak)) ProError ProSolidFailedfeaturesList(ProSolid solid, int** failed, int** co_failed, int** co_x_failed) { return -9; }
__attribute__((weak)) ProError ProMdlDataGet(ProMdl model, ProMdldata* data) { return -9; }
__attribute__((weak)) ProError ProMdlTypeGet(ProMdl model, ProMdlType* type) { return -9; }
__attribute__((weak)) ProError ProMdlSubtypeGet(ProMdl model, ProMdlsubtype* subtype) { return -9; }
// The name buffer is not even terminated. A caller that prints it regardless needs to have set its
// first character to zero.
__attribute__((weak)) ProError ProMdlNameGet(ProMdl model, wchar_t* name) { return -9; }
__attribute__((weak)) ProError ProMdlIsSkeleton(ProMdl model, ProBoolean* skeleton) { return -9; }
__attribute__((weak)) ProError ProMdlToModelitem(ProMdl model, ProModelitem* item) { return -9; }
__attribute__((weak)) ProError ProMdlModificationVerify(ProMdl model, ProBoolean* modified) { return -9; }
// Neither the array nor the count is written, so a loop over the session's models must depend on
// the result and not on a count left from earlier.
__attribute__((weak)) ProError ProSessionMdlList(ProMdlType type, ProMdl** models, int* count) { return -9; }
__attribute__((weak)) ProError ProMdlDependenciesList(ProMdl model, ProMdlnameTypeRecord** list, int* count) { return -9; }
__attribute__((weak)) ProError ProMdlDeclaredList(ProMdl model, ProMdlnameTypeRecord** list, int* count) { return -9; }
// Has no output, so the result is the one sign that nothing was erased.
__attribute__((weak)) ProError ProMdlEraseNotDisplayed(void) { return -9; }
__attribute__((weak)) ProError ProMdlSave(ProMdl model) { return -9; }
__attribute__((weak)) ProError ProMdlDisplay(ProMdl model) { return -9; }
__attribute__((weak)) ProError ProMdlWindowGet(ProMdl model, int* window) { return -9; }
__attribute__((weak)) ProError ProObjectwindowCreate(const wchar_t* name, ProType type, int* window) { return -9; }
// ProWindows.h describes PRO_TK_E_NOT_FOUND as the answer when no window is current. The
// placeholder gives its fixed value whatever the session holds, so it says nothing about windows.
__attribute__((weak)) ProError ProWindowCurrentGet(int* window) { return -9; }
__attribute__((weak)) ProError ProWindowCurrentSet(int window) { return -9; }
__attribute__((weak)) ProError ProWindowActivate(int window) { return -9; }
__attribute__((weak)) ProError ProWindowRefresh(int window) { return -9; }
__attribute__((weak)) ProError ProWindowMdlGet(int window, ProMdl* model) { return -9; }
// The action is not called, so what app_data points to stays as the caller prepared it. The real
// call also passes on an action's non-zero answer, which a caller cannot tell from this fixed
// result by its sign alone.
__attribute__((weak)) ProError ProWindowsVisit(ProWindowVisitAction action, void* app_data) { return -9; }
// Neither the filter nor the action runs. A caller that collects features through app_data ends
// with its starting value, for example an empty list.
__attribute__((weak)) ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action, ProFeatureFilterAction filter, void* app_data) { return -9; }
__attribute__((weak)) ProError ProFeatureTypeGet(ProFeature* feature, int* type) { return -9; }
__attribute__((weak)) ProError ProFeatureStatusGet(ProFeature* feature, int* status) { return -9; }
__attribute__((weak)) ProError ProFeatureIsEmbedded(ProFeature* feature, ProBoolean* embedded) { return -9; }
// The item is left unfilled, so later calls that take a ProModelitem must not be given it after
// this failure.
__attribute__((weak)) ProError ProModelitemInit(ProMdl owner, int id, ProType type, ProModelitem* item) { return -9; }
__attribute__((weak)) ProError ProModelitemIsHidden(ProModelitem* item, ProBoolean* hidden) { return -9; }
__attribute__((weak)) ProError ProModelitemNameGet(ProModelitem* item, wchar_t* name) { return -9; }
__attribute__((weak)) ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* model) { return -9; }
__attribute__((weak)) ProError ProAsmcompMdlNameGet(ProAsmcomp* component, ProMdlType* type, wchar_t* name) { return -9; }
// The flag keeps its earlier value in this and the following component queries. A caller that
// ignores the result reads its own initial value as the answer.
__attribute__((weak)) ProError ProAsmcompIsBulkitem(ProAsmcomp* component, ProBoolean* flag) { return -9; }
__attribute__((weak)) ProError ProAsmcompIsUnplaced(ProAsmcomp* component, ProBoolean* flag) { return -9; }
__attribute__((weak)) ProError ProAsmcompIsPlaced(ProAsmcomp* component, ProBoolean* flag) { return -9; }
__attribute__((weak)) ProError ProAsmcompIsSubstitute(ProAsmcomp* component, ProBoolean* flag) { return -9; }
__attribute__((weak)) ProError ProAsmcompIsPackaged(ProAsmcomp* component, ProBoolean* flag) { return -9; }
__attribute__((weak)) ProError ProAsmcompIsFrozen(ProAsmcomp* component, ProBoolean* flag) { return -9; }
__attribute__((weak)) ProError ProAsmcompIsUnderconstrained(ProAsmcomp* component, ProBoolean* flag) { return -9; }
__attribute__((weak)) ProError ProFamtableInit(ProMdl model, ProFamtable* table) { return -9; }
__attribute__((weak)) ProError ProFamtableCheck(ProFamtable* table) { return -9; }
__attribute__((weak)) ProError ProFaminstanceGenericGet(ProMdl instance, ProBoolean immediate, ProMdl* generic) { return -9; }
__attribute__((weak)) ProError ProFaminstanceImmediategenericinfoGet(ProMdl instance, wchar_t* name , ProMdlType* type) { return -9; }
// As with the feature visit, no callback runs and app_data is unchanged.
__attribute__((weak)) ProError ProMdlLayerVisit(ProMdl model, ProLayerVisitAction action, ProLayerFilterAction filter, void* app_data) { return -9; }
__attribute__((weak)) ProError ProMdlLayerNamesGetR19(ProMdl model, ProName** names) { return -9; }
__attribute__((weak)) ProError ProLayerDisplaystatusGetR19(ProLayerItemR19* layer, ProLayerDisplay* status) { return -9; }
// The status is not stored anywhere, so setting and then reading it back does not give the value
// that was set.
__attribute__((weak)) ProError ProLayerDisplaystatusSetR19(ProLayerItemR19* layer, ProLayerDisplay status) { return -9; }
__attribute__((weak)) ProError ProLayerDisplaystatusGet(ProLayer* layer, ProLayerDisplay* status) { return -9; }
__attribute__((weak)) ProError ProDrawingSolidsCollect(ProDrawing drawing, ProSolid** solids) { return -9; }
__attribute__((weak)) ProError ProDrawingSheetsCount(ProDrawing drawing, int* count) { return -9; }
__attribute__((weak)) ProError ProDrawingSheetInfoGet(ProDrawing drawing, int sheet, ProSheetInfo* info) { return -9; }
// No regeneration takes place, and the status query below does not report one either.
__attribute__((weak)) ProError ProSolidRegenerate(ProSolid solid, int flags) { return -9; }
__attribute__((weak)) ProError ProSolidRegenerationstatusGet(ProSolid solid, int* status) { return -9; }
__attribute__((weak)) ProError ProDwgDraftRegenerate(ProDrawing drawing) { return -9; }
__attribute__((weak)) ProError ProDwgSheetRegenerate(ProDrawing drawing, int sheet) { return -9; }
// Returns a plain int where the neighbours return ProError, but follows the same rule: non-zero,
// and the model is untouched.
__attribute__((weak)) int pro_regenerate_object(ProMdl model) { return -9; }
// The error and warning counts and the saved flag are all left alone. Counts initialised to 0
// would look like a check without findings unless the result is tested.
__attribute__((weak)) ProError ProModelcheckExecute(ProMdl model, int show_ui, int mode, int config, const wchar_t* output, int* errors, int* warnings, ProBoolean* saved) { return -9; }
// The handler is not remembered, so no event reaches it and there is nothing for the unset call to
// remove.
__attribute__((weak)) ProError ProNotificationSet(int event, ProFunction handler) { return -9; }
__attribute__((weak)) ProError ProNotificationUnset(int event) { return -9; }
__attribute__((weak)) ProError ProSolidExternChildrenGet(ProSolid solid, int type, ProExtRefInfo** infos, int* n_infos) { return -9; }
__attribute__((weak)) ProError ProSolidExternParentsGet(ProSolid solid, int type, ProExtRefInfo** infos, int* n_infos) { return -9; }
// Frees nothing and does not null the pointer. That fits the two calls above, which hand out no
// array.
__attribute__((weak)) ProError ProExtRefInfoFree(ProExtRefInfo** infos) { return -9; }
__attribute__((weak)) ProError ProExtRefMdlGet(ProExtRef reference, ProMdl* model) { return -9; }
__attribute__((weak)) ProError ProExtRefStateGet(ProExtRef reference, int* state) { return -9; }
// No selection is allocated and the handle is not written. The highlight and free calls below
// accept whatever handle they get, because they do not look at it.
__attribute__((weak)) ProError ProSelectionAlloc(void* component_path, ProModelitem* item, ProSelection* selection) { return -9; }
__attribute__((weak)) ProError ProSelectionHighlight(ProSelection selection, int colour) { return -9; }
__attribute__((weak)) ProError ProSelectionUnhighlight(ProSelection selection) { return -9; }
__attribute__((weak)) ProError ProSelectionFree(ProSelection* selection) { return -9; }
__attribute__((weak)) ProError ProMfgTypeGet(ProMdl mfg, int* type) { return -9; }
__attribute__((weak)) ProError ProMfgAssemGet(ProMdl mfg, ProAssembly* assembly) { return -9; }
// The last one leaves its parameters unnamed, which the language allows for unused ones. No menu
// is shown, and the picked array and its count stay as the caller had them.
__attribute__((weak)) ProError ProMenuStringsSelect(const wchar_t*, wchar_t**, int, wchar_t**, wchar_t***, int*) { return -9; }
}
