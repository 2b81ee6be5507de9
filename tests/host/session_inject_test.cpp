// Every toolkit function of the stand-in can be made to fail by its own name, before
// it looks at its arguments; the tables below hold one call of each, and together they
// are the registry of the stand-in's toolkit functions.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ProAsmcomp.h"
#include "ProDevelop.h"
#include "ProDrawing.h"
#include "ProExport.h"
#include "ProExtRef.h"
#include "ProFamtable.h"
#include "ProFeature.h"
#include "ProFileDialog.h"
#include "ProFiles.h"
#include "ProIntfimport.h"
#include "ProLayer.h"
#include "ProMaterial.h"
#include "ProMdl.h"
#include "ProMenuBar.h"
#include "ProMfg.h"
#include "ProModelcheck.h"
#include "ProModelitem.h"
#include "ProNotify.h"
#include "ProParameter.h"
#include "ProPrint.h"
#include "ProSelection.h"
#include "ProSolid.h"
#include "ProUI.h"
#include "ProUIDialog.h"
#include "ProWindows.h"
#include "standin.h"
#include "support/fixture.h"

namespace {

// One row of a table: the name of a toolkit function and a call that reaches it. The tests hand
// the name to injectFailure and callCount and then run the call, so a row whose name differs from
// the function it calls would arm one function and run another.
struct Case {
    const char* function;
    std::function<ProError()> call;
};

// The core functions: arrays, texts, the application entry, messages, files and
// options. Each call works when nothing is injected.
std::vector<Case> coreCases() {
    // The test runs each row twice, first with a failure armed and then without. A row therefore
    // has to clean up after both outcomes and return the code of the function it is named after,
    // not that of a helper call.
    return {
        {"ProArrayAlloc",
         [] {
             // Starting from null gives the release below a defined value to look at when the
             // injected failure stops the allocation.
             ProArray a = nullptr;
             ProError r = ProArrayAlloc(0, 4, 1, &a);
             standin::hostArrayFree(&a);
             return r;
         }},
        {"ProArrayObjectAdd",
         [] {
             ProArray a = nullptr;
             standin::hostArrayAlloc(sizeof(int), &a);
             int v = 1;
             // The index -1 means append at the end. The array is passed by address since growing
             // it can move it, and the release afterwards uses the same variable, so it frees the
             // current block and not the earlier one.
             ProError r = ProArrayObjectAdd(&a, -1, 1, &v);
             standin::hostArrayFree(&a);
             return r;
         }},
        {"ProArraySizeGet",
         [] {
             ProArray a = nullptr;
             standin::hostArrayAlloc(sizeof(int), &a);
             int size = 0;
             ProError r = ProArraySizeGet(a, &size);
             standin::hostArrayFree(&a);
             return r;
         }},
        {"ProArrayFree",
         [] {
             ProArray a = nullptr;
             standin::hostArrayAlloc(sizeof(int), &a);
             // In the armed run the failure comes before the function touches its argument, so the
             // array is still allocated when ProArrayFree returns. The host release after it is
             // what brings the live count back to its starting value in that run.
             ProError r = ProArrayFree(&a);
             standin::hostArrayFree(&a);
             return r;
         }},
        {"ProArrayMaxCountGet",
         [] {
             int n = 0;
             return ProArrayMaxCountGet(4, &n);
         }},
        {"ProWstringArrayObjectAdd",
         [] {
             ProArray a = nullptr;
             standin::hostArrayAlloc(sizeof(wchar_t*), &a);
             wchar_t text[] = L"t";
             wchar_t* texts[] = {text};
             // The toolkit call wants a wchar_t** and may replace it, so it gets its own variable.
             // From here on list, and not a, is the address to release; a keeps the value from
             // before the add and would be out of date if the array had moved.
             wchar_t** list = static_cast<wchar_t**>(a);
             ProError r = ProWstringArrayObjectAdd(&list, 1, texts);
             // This runs in both passes, also when the add was refused. ProWstringArrayFree has
             // its own row next, so two calls of it are already counted when that row starts.
             ProWstringArrayFree(list);
             return r;
         }},
        {"ProWstringArrayFree",
         [] {
             ProArray a = nullptr;
             standin::hostArrayAlloc(sizeof(wchar_t*), &a);
             ProError r = ProWstringArrayFree(static_cast<wchar_t**>(a));
             standin::hostArrayFree(&a);
             return r;
         }},
        {"ProStringToWstringN",
         [] {
             // Only the returned code matters in this row, so the output buffer is left
             // uninitialised and is not read afterwards. The path and line buffers in the later
             // rows are handled the same way.
             ProLine out;
             return ProStringToWstringN(out, "a", PRO_LINE_SIZE);
         }},
        {"ProWstringToStringN",
         [] {
             ProCharLine out;
             return ProWstringToStringN(out, L"a", PRO_LINE_SIZE);
         }},
        {"ProToolkitApplExecPathGet",
         [] {
             ProPath out;
             return ProToolkitApplExecPathGet(out);
         }},
        {"ProToolkitApplTextPathGet",
         [] {
             ProPath out;
             return ProToolkitApplTextPathGet(out);
         }},
        {"ProEngineerDisplaydatecodeGet",
         [] {
             char* code = nullptr;
             return ProEngineerDisplaydatecodeGet(&code);
         }},
        {"ProEventProcess", [] { return ProEventProcess(); }},
        {"ProMessageDisplay", [] { return ProMessageDisplay(L"proemessage.txt", "USER goodbye!!"); }},
        {"ProMessageDoubleRead", [] { return ProMessageDoubleRead({}, {}); }},
        {"ProMessageIntegerRead", [] { return ProMessageIntegerRead({}, {}); }},
        {"ProMessageStringRead", [] { return ProMessageStringRead({}, {}); }},
        {"ProUIMessageDialogDisplay",
         [] {
             ProUIMessageButton pressed = 0;
             return ProUIMessageDialogDisplay(0, L"t", L"x", nullptr, PRO_UI_MESSAGE_OK, &pressed);
         }},
        {"ProInfoWindowDisplay", [] { return ProInfoWindowDisplay(L"c:\\work\\t.txt", nullptr, nullptr); }},
        {"ProUIDialogCreate", [] { return ProUIDialogCreate({}, {}); }},
        {"ProUIDialogTitleSet", [] { return ProUIDialogTitleSet({}, {}); }},
        {"ProUIDialogDefaultbuttonSet", [] { return ProUIDialogDefaultbuttonSet({}, {}); }},
        {"ProUIDialogCloseActionSet", [] { return ProUIDialogCloseActionSet({}, {}, {}); }},
        {"ProUIDialogAboveactivewindowSet", [] { return ProUIDialogAboveactivewindowSet({}, {}); }},
        {"ProUIDialogDialogstyleSet", [] { return ProUIDialogDialogstyleSet({}, {}); }},
        {"ProUIDialogEnableResizing", [] { return ProUIDialogEnableResizing({}, {}); }},
        {"ProUIDialogActivate", [] { return ProUIDialogActivate({}, {}); }},
        {"ProUIDialogExit", [] { return ProUIDialogExit({}, {}); }},
        {"ProUIDialogPlacementGet", [] { return ProUIDialogPlacementGet({}, {}, {}, {}, {}); }},
        {"ProUIDialogDestroy", [] { return ProUIDialogDestroy({}); }},
        {"ProUIDialogTableAdd", [] { return ProUIDialogTableAdd({}, {}, {}); }},
        {"ProUITableColumnsSet", [] { return ProUITableColumnsSet({}, {}, {}, {}, {}); }},
        {"ProUITableRowAdd", [] { return ProUITableRowAdd({}, {}, {}, {}); }},
        {"ProUITableScrollbarsShow", [] { return ProUITableScrollbarsShow({}, {}); }},
        {"ProUITableGridShow", [] { return ProUITableGridShow({}, {}); }},
        {"ProUITableCellLabelSet", [] { return ProUITableCellLabelSet({}, {}, {}, {}, {}); }},
        {"ProUITableCellColorsSet", [] { return ProUITableCellColorsSet({}, {}, {}, {}, {}, {}); }},
        {"ProFileEdit", [] { return ProFileEdit(L"c:\\work\\t.txt"); }},
        {"ProMenubarMenuAdd", [] { return ProMenubarMenuAdd({}, {}, {}, {}, {}); }},
        {"ProMenubarmenuMenuAdd", [] { return ProMenubarmenuMenuAdd({}, {}, {}, {}, {}, {}); }},
        {"ProCmdActionAdd", [] { return ProCmdActionAdd({}, {}, {}, {}, {}, {}, {}); }},
        {"ProMenubarmenuPushbuttonAdd", [] { return ProMenubarmenuPushbuttonAdd({}, {}, {}, {}, {}, {}, {}, {}); }},
        {"ProDirectoryCurrentGet",
         [] {
             ProPath out;
             return ProDirectoryCurrentGet(out);
         }},
        {"ProDirectoryChange", [] { return ProDirectoryChange(L"c:\\work\\"); }},
        {"ProDirectoryChoose",
         [] {
             ProPath out;
             return ProDirectoryChoose(L"t", nullptr, nullptr, nullptr, out);
         }},
        {"ProFileOpen",
         [] {
             ProPath out;
             return ProFileOpen(L"t", L"*.txt", nullptr, nullptr, nullptr, nullptr, out);
         }},
        {"ProFilesList",
         [] {
             ProArray a = nullptr;
             // The elements are whole ProPath buffers, not pointers, so the element size is
             // sizeof(ProPath). A pointer size here would not match the way files is indexed.
             standin::hostArrayAlloc(sizeof(ProPath), &a);
             ProPath* files = static_cast<ProPath*>(a);
             ProError r = ProFilesList(L"c:\\work\\", L"*", PRO_FILE_LIST_ALL, &files, nullptr);
             // Copies the possibly moved address back, since hostArrayFree takes a ProArray
             // variable. Without this line the release would work on the address from before the
             // call.
             a = files;
             standin::hostArrayFree(&a);
             return r;
         }},
        {"ProConfigoptGet",
         [] {
             ProLine out;
             return ProConfigoptGet(L"search_path", out);
         }},
        {"ProConfigoptArrayGet",
         [] {
             // Unlike the file list, no array is prepared: the function hands one over through
             // values and the row has to free it.
             ProPath* values = nullptr;
             ProError r = ProConfigoptArrayGet(L"search_path", &values);
             // The cast is there because ProArrayFree wants the address of a ProArray while values
             // is a ProPath*. Its own result is ignored, as in the armed run there is no array to
             // free. Leaving the call out would show as an extra live array after the unarmed run.
             ProArrayFree(reinterpret_cast<ProArray*>(&values));
             return r;
         }},
        {"ProConfigoptSet", [] { return ProConfigoptSet(L"display", L"shade"); }},
    };
}

// The model functions, called with empty arguments: the injected code must come first.
std::vector<Case> modelCases() {
    // Each {} turns into the empty value of its parameter: null for pointers, zero for numbers.
    // The rows build no model and have nothing to clean up. A function that checked such arguments
    // first could return its own code, so getting the injected one back shows the order of the two
    // steps.
    return {
        {"ProAsmcompIsBulkitem", [] { return ProAsmcompIsBulkitem({}, {}); }},
        {"ProAsmcompIsFrozen", [] { return ProAsmcompIsFrozen({}, {}); }},
        {"ProAsmcompIsPackaged", [] { return ProAsmcompIsPackaged({}, {}); }},
        {"ProAsmcompIsPlaced", [] { return ProAsmcompIsPlaced({}, {}); }},
        {"ProAsmcompIsSubstitute", [] { return ProAsmcompIsSubstitute({}, {}); }},
        {"ProAsmcompIsUnderconstrained", [] { return ProAsmcompIsUnderconstrained({}, {}); }},
        {"ProAsmcompIsUnplaced", [] { return ProAsmcompIsUnplaced({}, {}); }},
        {"ProAsmcompMdlGet", [] { return ProAsmcompMdlGet({}, {}); }},
        {"ProAsmcompMdlNameGet", [] { return ProAsmcompMdlNameGet({}, {}, {}); }},
        {"ProDrawingSheetInfoGet", [] { return ProDrawingSheetInfoGet({}, {}, {}); }},
        {"ProDrawingSheetsCount", [] { return ProDrawingSheetsCount({}, {}); }},
        {"ProDrawingSolidsCollect", [] { return ProDrawingSolidsCollect({}, {}); }},
        {"ProDwgDraftRegenerate", [] { return ProDwgDraftRegenerate({}); }},
        {"ProDwgSheetRegenerate", [] { return ProDwgSheetRegenerate({}, {}); }},
        {"ProExtRefInfoFree", [] { return ProExtRefInfoFree({}); }},
        {"ProExtRefMdlGet", [] { return ProExtRefMdlGet({}, {}); }},
        {"ProExtRefStateGet", [] { return ProExtRefStateGet({}, {}); }},
        {"ProFaminstanceCheck", [] { return ProFaminstanceCheck({}); }},
        {"ProFaminstanceErase", [] { return ProFaminstanceErase({}); }},
        {"ProFaminstanceFamtableItemIsDefault", [] { return ProFaminstanceFamtableItemIsDefault({}, {}, {}); }},
        {"ProFaminstanceGenericGet", [] { return ProFaminstanceGenericGet({}, {}, {}); }},
        {"ProFaminstanceImmediategenericinfoGet", [] { return ProFaminstanceImmediategenericinfoGet({}, {}, {}); }},
        {"ProFaminstanceInit", [] { return ProFaminstanceInit({}, {}, {}); }},
        {"ProFaminstanceIsVerified", [] { return ProFaminstanceIsVerified({}, {}); }},
        {"ProFaminstanceMdlGet", [] { return ProFaminstanceMdlGet({}, {}); }},
        {"ProFaminstanceRetrieve", [] { return ProFaminstanceRetrieve({}, {}); }},
        {"ProFaminstanceValueGet", [] { return ProFaminstanceValueGet({}, {}, {}); }},
        {"ProFaminstanceValueSet", [] { return ProFaminstanceValueSet({}, {}, {}); }},
        {"ProFamtableCheck", [] { return ProFamtableCheck({}); }},
        {"ProFamtableInit", [] { return ProFamtableInit({}, {}); }},
        {"ProFamtableInstanceVisit", [] { return ProFamtableInstanceVisit({}, {}, {}, {}); }},
        {"ProFamtableItemAdd", [] { return ProFamtableItemAdd({}, {}); }},
        {"ProFamtableItemInit", [] { return ProFamtableItemInit({}, {}, {}); }},
        {"ProFeatureGroupGet", [] { return ProFeatureGroupGet({}, {}); }},
        {"ProFeatureIsEmbedded", [] { return ProFeatureIsEmbedded({}, {}); }},
        {"ProFeatureStatusGet", [] { return ProFeatureStatusGet({}, {}); }},
        {"ProFeatureTypeGet", [] { return ProFeatureTypeGet({}, {}); }},
        {"ProIntfimportModelCreate", [] { return ProIntfimportModelCreate({}, {}, {}, {}, {}, {}, {}); }},
        {"ProIntfimportSourceTypeGet", [] { return ProIntfimportSourceTypeGet({}, {}, {}); }},
        {"ProLayerDisplaystatusGet", [] { return ProLayerDisplaystatusGet({}, {}); }},
        {"ProLayerDisplaystatusGetR19", [] { return ProLayerDisplaystatusGetR19({}, {}); }},
        {"ProLayerDisplaystatusSetR19", [] { return ProLayerDisplaystatusSetR19({}, {}); }},
        {"ProMaterialCurrentGet", [] { return ProMaterialCurrentGet({}, {}); }},
        {"ProMaterialCurrentSet", [] { return ProMaterialCurrentSet({}); }},
        {"ProMaterialDataGet", [] { return ProMaterialDataGet({}, {}); }},
        {"ProMaterialfileRead", [] { return ProMaterialfileRead({}, {}); }},
        {"ProMdlDataGet", [] { return ProMdlDataGet({}, {}); }},
        {"ProParameterCreate", [] { return ProParameterCreate({}, {}, {}, {}); }},
        {"ProParameterDelete", [] { return ProParameterDelete({}); }},
        {"ProParameterInit", [] { return ProParameterInit({}, {}, {}); }},
        {"ProParameterValueGet", [] { return ProParameterValueGet({}, {}); }},
        {"ProParameterValueSet", [] { return ProParameterValueSet({}, {}); }},
        {"ProParameterVisit", [] { return ProParameterVisit({}, {}, {}, {}); }},
        {"ProSolidGroupVisit", [] { return ProSolidGroupVisit({}, {}, {}, {}); }},
        {"ProUdfNameGet", [] { return ProUdfNameGet({}, {}, {}); }},
        {"protdo_get_column_info", [] { return protdo_get_column_info({}, {}, {}, {}); }},
        {"protdo_instance_name", [] { return protdo_instance_name({}, {}, {}); }},
        {"protdo_num_columns", [] { return protdo_num_columns({}); }},
        {"protdo_num_instances", [] { return protdo_num_instances({}); }},
        {"protdo_read_field", [] { return protdo_read_field({}, {}, {}, {}); }},
        {"ProMdlDeclaredList", [] { return ProMdlDeclaredList({}, {}, {}); }},
        {"ProMdlDependenciesList", [] { return ProMdlDependenciesList({}, {}, {}); }},
        {"ProMdlDisplay", [] { return ProMdlDisplay({}); }},
        {"ProMdlErase", [] { return ProMdlErase({}); }},
        {"ProMdlEraseNotDisplayed", [] { return ProMdlEraseNotDisplayed(); }},
        {"ProMdlInit", [] { return ProMdlInit({}, {}, {}); }},
        {"ProMdlIsSkeleton", [] { return ProMdlIsSkeleton({}, {}); }},
        {"ProMdlLayerNamesGetR19", [] { return ProMdlLayerNamesGetR19({}, {}); }},
        {"ProMdlLayerVisit", [] { return ProMdlLayerVisit({}, {}, {}, {}); }},
        {"ProMdlModificationVerify", [] { return ProMdlModificationVerify({}, {}); }},
        {"ProMdlNameGet", [] { return ProMdlNameGet({}, {}); }},
        {"ProMdlRetrieve", [] { return ProMdlRetrieve({}, {}, {}); }},
        {"ProMdlSave", [] { return ProMdlSave({}); }},
        {"ProMdlSubtypeGet", [] { return ProMdlSubtypeGet({}, {}); }},
        {"ProMdlToModelitem", [] { return ProMdlToModelitem({}, {}); }},
        {"ProMdlTypeGet", [] { return ProMdlTypeGet({}, {}); }},
        {"ProMdlWindowGet", [] { return ProMdlWindowGet({}, {}); }},
        {"ProMenuStringsSelect", [] { return ProMenuStringsSelect({}, {}, {}, {}, {}, {}); }},
        {"ProMfgAssemGet", [] { return ProMfgAssemGet({}, {}); }},
        {"ProMfgTypeGet", [] { return ProMfgTypeGet({}, {}); }},
        {"ProModelcheckExecute", [] { return ProModelcheckExecute({}, {}, {}, {}, {}, {}, {}, {}); }},
        {"ProModelitemInit", [] { return ProModelitemInit({}, {}, {}, {}); }},
        {"ProModelitemIsHidden", [] { return ProModelitemIsHidden({}, {}); }},
        {"ProModelitemNameGet", [] { return ProModelitemNameGet({}, {}); }},
        {"ProNotificationSet", [] { return ProNotificationSet({}, {}); }},
        {"ProNotificationUnset", [] { return ProNotificationUnset({}); }},
        {"ProObjectwindowCreate", [] { return ProObjectwindowCreate({}, {}, {}); }},
        {"ProPartSimprepRetrieve", [] { return ProPartSimprepRetrieve({}, {}, {}, {}); }},
        {"ProPartMaterialsGet", [] { return ProPartMaterialsGet({}, {}); }},
        {"ProSelectionAlloc", [] { return ProSelectionAlloc({}, {}, {}); }},
        {"ProSelectionFree", [] { return ProSelectionFree({}); }},
        {"ProSelectionHighlight", [] { return ProSelectionHighlight({}, {}); }},
        {"ProSelectionUnhighlight", [] { return ProSelectionUnhighlight({}); }},
        {"ProSessionMdlList", [] { return ProSessionMdlList({}, {}, {}); }},
        {"ProSolidExternChildrenGet", [] { return ProSolidExternChildrenGet({}, {}, {}, {}); }},
        {"ProSolidExternParentsGet", [] { return ProSolidExternParentsGet({}, {}, {}, {}); }},
        {"ProSolidFailedfeaturesList", [] { return ProSolidFailedfeaturesList({}, {}, {}, {}); }},
        {"ProSolidFeatVisit", [] { return ProSolidFeatVisit({}, {}, {}, {}); }},
        {"ProSolidRegenerate", [] { return ProSolidRegenerate({}, {}); }},
        {"ProSolidRegenerationstatusGet", [] { return ProSolidRegenerationstatusGet({}, {}); }},
        {"ProSolidRetrievalErrorsGet", [] { return ProSolidRetrievalErrorsGet({}, {}); }},
        {"ProSolidRetrievalerrsCount", [] { return ProSolidRetrievalerrsCount({}, {}); }},
        {"ProSymbSimprepRetrieve", [] { return ProSymbSimprepRetrieve({}, {}); }},
        {"ProWindowActivate", [] { return ProWindowActivate({}); }},
        {"ProWindowCurrentGet", [] { return ProWindowCurrentGet({}); }},
        {"ProWindowCurrentSet", [] { return ProWindowCurrentSet({}); }},
        {"ProWindowMdlGet", [] { return ProWindowMdlGet({}, {}); }},
        {"ProWindowRefresh", [] { return ProWindowRefresh({}); }},
        {"ProWindowsVisit", [] { return ProWindowsVisit({}, {}); }},
        {"pro_regenerate_object", [] { return pro_regenerate_object({}); }},
    };
}

// The export functions, called with empty arguments.
std::vector<Case> exportCases() {
    // The Alloc functions get a null output address here, so no options object can come back and
    // no row needs a matching Free. The Set and Free rows pass empty handles and do not depend on
    // an Alloc row having run before. The test appends this table to the model table, so a name
    // must not appear in both.
    return {
        {"Pro2dExport", [] { return Pro2dExport({}, {}, {}, {}); }},
        {"Pro2dExportdataAlloc", [] { return Pro2dExportdataAlloc({}); }},
        {"Pro2dExportdataFree", [] { return Pro2dExportdataFree({}); }},
        {"Pro2dExportdataSheetoptionSet", [] { return Pro2dExportdataSheetoptionSet({}, {}); }},
        {"Pro2dExportdataSheetsSet", [] { return Pro2dExportdataSheetsSet({}, {}); }},
        {"ProExportVRML", [] { return ProExportVRML({}, {}, {}, {}); }},
        {"ProIntf3DFileWrite", [] { return ProIntf3DFileWrite({}, {}, {}, {}, {}, {}, {}, {}); }},
        {"ProOutputAssemblyConfigurationIsSupported",
         [] { return ProOutputAssemblyConfigurationIsSupported({}, {}, {}); }},
        {"ProOutputBrepRepresentationAlloc", [] { return ProOutputBrepRepresentationAlloc({}); }},
        {"ProOutputBrepRepresentationFlagsSet", [] { return ProOutputBrepRepresentationFlagsSet({}, {}, {}, {}, {}); }},
        {"ProOutputBrepRepresentationFree", [] { return ProOutputBrepRepresentationFree({}); }},
        {"ProOutputBrepRepresentationIsSupported", [] { return ProOutputBrepRepresentationIsSupported({}, {}, {}); }},
        {"ProOutputFileWrite", [] { return ProOutputFileWrite({}, {}, {}, {}, {}, {}, {}); }},
        {"ProOutputInclusionAlloc", [] { return ProOutputInclusionAlloc({}); }},
        {"ProOutputInclusionFlagsSet", [] { return ProOutputInclusionFlagsSet({}, {}, {}, {}); }},
        {"ProOutputInclusionFree", [] { return ProOutputInclusionFree({}); }},
        {"ProOutputLayerOptionsAlloc", [] { return ProOutputLayerOptionsAlloc({}); }},
        {"ProOutputLayerOptionsAutoidSet", [] { return ProOutputLayerOptionsAutoidSet({}, {}); }},
        {"ProOutputLayerOptionsFree", [] { return ProOutputLayerOptionsFree({}); }},
        {"ProPDFExport", [] { return ProPDFExport({}, {}, {}); }},
        {"ProPDFWithProfileExport", [] { return ProPDFWithProfileExport({}, {}, {}); }},
        {"ProPDFoptionsAlloc", [] { return ProPDFoptionsAlloc({}); }},
        {"ProPDFoptionsBoolpropertySet", [] { return ProPDFoptionsBoolpropertySet({}, {}, {}); }},
        {"ProPDFoptionsFree", [] { return ProPDFoptionsFree({}); }},
        {"ProPDFoptionsIntpropertySet", [] { return ProPDFoptionsIntpropertySet({}, {}, {}); }},
        {"ProPDFoptionsStringpropertySet", [] { return ProPDFoptionsStringpropertySet({}, {}, {}); }},
        {"ProPlotfileWrite", [] { return ProPlotfileWrite({}, {}, {}); }},
        {"ProPrintExecute", [] { return ProPrintExecute({}, {}, {}, {}); }},
        {"ProPrintMdlOptionsGet", [] { return ProPrintMdlOptionsGet({}, {}); }},
        {"ProPrintPlacementOptionsGet", [] { return ProPrintPlacementOptionsGet({}); }},
        {"ProPrintPrinterOptionsGet", [] { return ProPrintPrinterOptionsGet({}, {}); }},
        {"ProProductviewFormattedExport", [] { return ProProductviewFormattedExport({}, {}, {}, {}); }},
        {"ProProductviewexportoptsAlloc", [] { return ProProductviewexportoptsAlloc({}); }},
        {"ProProductviewexportoptsFormatSet", [] { return ProProductviewexportoptsFormatSet({}, {}); }},
        {"ProProductviewexportoptsFree", [] { return ProProductviewexportoptsFree({}); }},
        {"ProRasterFileWrite", [] { return ProRasterFileWrite({}, {}, {}, {}, {}, {}, {}); }},
        {"ProShrinkwrapoptionsAlloc", [] { return ProShrinkwrapoptionsAlloc({}, {}); }},
        {"ProShrinkwrapoptionsAutoholefillingSet", [] { return ProShrinkwrapoptionsAutoholefillingSet({}, {}); }},
        {"ProShrinkwrapoptionsFacetedformatSet", [] { return ProShrinkwrapoptionsFacetedformatSet({}, {}); }},
        {"ProShrinkwrapoptionsFree", [] { return ProShrinkwrapoptionsFree({}); }},
        {"ProShrinkwrapoptionsQualitySet", [] { return ProShrinkwrapoptionsQualitySet({}, {}); }},
        {"ProSolidShrinkwrapCreate", [] { return ProSolidShrinkwrapCreate({}, {}, {}, {}); }},
    };
}

// Adds nothing to HostFixture; it gives the tests a suite name of their own and access to helpers
// such as writeFile.
class SessionInjection : public HostFixture {};

// Runs each core row twice and checks that the armed code comes back, that both calls are counted,
// that the first call uses the failure up and that no array is left over. State from the setup and
// from earlier rows stays in place, so counts are compared as differences.
TEST_F(SessionInjection, EveryCoreFunctionCanBeMadeToFail) {
    // Gives the two search_path rows something to read. This is also a call of ProConfigoptSet,
    // which has its own row at the end of the table, so that row starts with this call already
    // counted: a count of 1 here becomes 2 and then 3.
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\work"), 0);
    // ProInfoWindowDisplay and ProFileEdit name this file, and the journal check at the end
    // expects the unarmed call of each to get as far as being recorded.
    writeFile("c:\\work\\t.txt", "x");
    // Taken after the setup, so that arrays already held at this point do not count as leaks.
    int before = standin::liveArrays();
    for (const Case& c : coreCases()) {
        SCOPED_TRACE(c.function);
        // Read afresh for each row because rows also call functions that have rows of their own,
        // such as ProWstringArrayFree and ProArrayFree.
        int calls = standin::callCount(c.function);
        // The code has to be one that no row returns by itself. If a row could answer
        // PRO_TK_E_DEADLOCK unarmed, the check on the second call would fail, and the first would
        // no longer prove that the failure was injected.
        standin::injectFailure(c.function, PRO_TK_E_DEADLOCK);
        EXPECT_EQ(c.call(), PRO_TK_E_DEADLOCK);
        // A call that is made to fail is counted as well. With a starting count of 0 the armed
        // call gives 1 and the unarmed one 2.
        EXPECT_EQ(standin::callCount(c.function), calls + 1);
        // Any code except the injected one passes, so this check shows that the failure was used
        // up, not that the call succeeded.
        EXPECT_NE(c.call(), PRO_TK_E_DEADLOCK);  // only once
        EXPECT_EQ(standin::callCount(c.function), calls + 2);
        // Compared inside the loop, so a leak is reported under the row that caused it. It covers
        // both runs together: an array leaked in the armed run is still there after the unarmed
        // one.
        EXPECT_EQ(standin::liveArrays(), before);
    }
    // Both functions were called twice, yet each journal holds one entry. The armed call must
    // therefore have returned before doing its work; had it recorded itself first, the sizes would
    // be 2.
    EXPECT_TRUE(standin::journalOf("info").size() == 1 && standin::journalOf("edit").size() == 1);
    EXPECT_EQ(standin::liveArrays(), before);
}

// Checks the two tables of empty-argument calls for the injected code on the first call and some
// other code on the second. No baseline is taken, since each function is named once and its count
// is expected to start at zero.
TEST_F(SessionInjection, EveryModelFunctionFailsByItsOwnName) {
    std::vector<Case> cases = modelCases();
    std::vector<Case> exports = exportCases();
    cases.insert(cases.end(), exports.begin(), exports.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        standin::injectFailure(c.function, PRO_TK_E_DEADLOCK);
        EXPECT_EQ(c.call(), PRO_TK_E_DEADLOCK);
        // An absolute count, in contrast to the core test. It holds only while no earlier row
        // reaches this function through its counted name. A second row for the same function would
        // see 3 here: two calls from the first row and one of its own.
        EXPECT_EQ(standin::callCount(c.function), 1);
        EXPECT_NE(c.call(), PRO_TK_E_DEADLOCK) << "only once";
    }
}

// A function added to the stand-in without a case here, or a case for a name the
// stand-in does not define, shows at once.
TEST_F(SessionInjection, TheTablesCoverTheRegistryExactly) {
    // Collects the names as std::string, because sorting and comparing const char* values would go
    // by address and not by text.
    std::vector<std::string> named;
    // Builds all three tables but runs none of the calls, so no failure is armed and no count
    // changes. A table added later has to be listed here too, or its functions show up as a
    // difference.
    for (const std::vector<Case>& table : {coreCases(), modelCases(), exportCases()}) {
        for (const Case& c : table) {
            named.push_back(c.function);
        }
    }
    // Sorting puts equal names side by side for the duplicate search and lines the list up with
    // the registry. The order is by character code: Pro2dExport comes before ProArrayAlloc because
    // '2' is below 'A', and the lower-case pro_ and protdo_ names follow all the Pro names.
    std::sort(named.begin(), named.end());
    // adjacent_find returns end when no two neighbours are equal. Both checks are EXPECT, so after
    // a duplicate the comparison with the registry still runs and prints the two lists.
    EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end()) << "a function has two cases";
    // Compares element by element, so toolkitFunctions has to deliver its names in the same sorted
    // order with each name once. A function without a row makes this list shorter than the
    // registry, and a misspelled name makes the contents differ.
    EXPECT_EQ(named, standin::toolkitFunctions());
}

}  // namespace
