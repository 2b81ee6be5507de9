// Every model function of the stand-in can be made to fail by its own name, before it
// looks at its arguments.
#include <functional>
#include <string>

#include "ProAsmcomp.h"
#include "ProDevelop.h"
#include "ProDrawing.h"
#include "ProExtRef.h"
#include "ProFamtable.h"
#include "ProFeature.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProMfg.h"
#include "ProModelcheck.h"
#include "ProModelitem.h"
#include "ProNotify.h"
#include "ProSelection.h"
#include "ProSolid.h"
#include "ProUI.h"
#include "ProWindows.h"
#include "standin.h"
#include "support/fixture.h"

namespace {

class SessionInjection : public HostFixture {};

TEST_F(SessionInjection, EveryModelFunctionFailsByItsOwnName) {
    struct Case {
        const char* function;
        std::function<int()> call;  // with empty arguments: the injected code must come first
    };
    const Case cases[] = {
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
        {"ProFaminstanceGenericGet", [] { return ProFaminstanceGenericGet({}, {}, {}); }},
        {"ProFaminstanceImmediategenericinfoGet", [] { return ProFaminstanceImmediategenericinfoGet({}, {}, {}); }},
        {"ProFamtableCheck", [] { return ProFamtableCheck({}); }},
        {"ProFamtableInit", [] { return ProFamtableInit({}, {}); }},
        {"ProFeatureIsEmbedded", [] { return ProFeatureIsEmbedded({}, {}); }},
        {"ProFeatureStatusGet", [] { return ProFeatureStatusGet({}, {}); }},
        {"ProFeatureTypeGet", [] { return ProFeatureTypeGet({}, {}); }},
        {"ProLayerDisplaystatusGet", [] { return ProLayerDisplaystatusGet({}, {}); }},
        {"ProLayerDisplaystatusGetR19", [] { return ProLayerDisplaystatusGetR19({}, {}); }},
        {"ProLayerDisplaystatusSetR19", [] { return ProLayerDisplaystatusSetR19({}, {}); }},
        {"ProMdlDataGet", [] { return ProMdlDataGet({}, {}); }},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        standin::injectFailure(c.function, PRO_TK_E_DEADLOCK);
        EXPECT_EQ(c.call(), PRO_TK_E_DEADLOCK);
        EXPECT_EQ(standin::callCount(c.function), 1);
        EXPECT_NE(c.call(), PRO_TK_E_DEADLOCK) << "only once";
    }
}

}  // namespace
