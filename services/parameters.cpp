// Component features of assemblies: the component's name, its feature status, and a
// trace block describing a model item.
#include "parameters.h"

#include <cstdint>

#include "ProAsmcomp.h"
#include "ProFeature.h"
#include "ProMdl.h"
#include "ProModelitem.h"
#include "hostText.h"
#include "models.h"
#include "nameTables.h"
#include "settings.h"
#include "trace.h"

namespace {

// One yes/no question about a component; the line only when the host answers yes.
using componentQuery = ProError (*)(ProAsmcomp*, ProBoolean*);

// The query is passed as a function pointer, and label is its name for the status report only, so
// the two must be kept in step at each call. The status is reported whatever the answer is; the
// line needs both success and PRO_B_TRUE.
void printWhenTrue(const char* ownName, const char* label, componentQuery query, ProModelitem* item, const char* line) {
    ProBoolean answer = PRO_B_FALSE;
    ProError result = query(item, &answer);
    printProError(ownName, label, result);
    if (result == PRO_TK_NO_ERROR && answer == PRO_B_TRUE) {
        traceMessage("%s", line);
    }
}

}  // namespace

std::optional<std::string> getFeatureName(ProFeature* feature) {
    const char* ownName = "getFeatureName";
    int featureType = 0;
    ProError result = ProFeatureTypeGet(feature, &featureType);
    printProError(ownName, "ProFeatureTypeGet", result);
    // The type check comes before the name query because only a component feature has a component
    // model to name. A failed type query ends the same way, with no name.
    if (result != PRO_TK_NO_ERROR || featureType != PRO_FEAT_COMPONENT) {
        return std::nullopt;
    }
    ProMdlType type = PRO_TYPE_UNUSED;
    wchar_t name[PRO_LINE_SIZE];
    // Makes the buffer a valid empty text before the call fills it.
    name[0] = L'\0';
    if (getAsmcompMdlName(feature, &type, name) != PRO_TK_NO_ERROR) {
        return std::nullopt;
    }
    // The dot is added here and the type's extension follows it, which gives the "m6.prt" pattern
    // of name and type.
    return fromWide(name, PRO_LINE_SIZE) + "." + getExtensionFromModelType(type);
}

ProError getFeatureStatus(ProFeature* feature, int* status) {
    const char* ownName = "getFeatureStatus";
    int featureStatus = PRO_FEAT_INVALID;
    ProError result = ProFeatureStatusGet(feature, &featureStatus);
    printProError(ownName, "ProFeatureStatusGet", result);
    // Only an active feature is examined further; any other state, or a failed query, is handed on
    // as it is.
    if (result == PRO_TK_NO_ERROR && featureStatus == PRO_FEAT_ACTIVE) {
        // A substitute that is not placed is not in the model's geometry, as if the
        // simplified representation had left it out.
        ProBoolean substitute = PRO_B_FALSE;
        ProBoolean placed = PRO_B_FALSE;
        result = ProAsmcompIsSubstitute(feature, &substitute);
        printProError(ownName, "ProAsmcompIsSubstitute", result);
        result = ProAsmcompIsPlaced(feature, &placed);
        printProError(ownName, "ProAsmcompIsPlaced", result);
        // Both answers start as false, and placed is tested as "not true", so a substitute counts
        // as unplaced unless the host confirms its place.
        if (substitute == PRO_B_TRUE && placed != PRO_B_TRUE) {
            traceMessage(
                "=> change featureStatus from PRO_FEAT_ACTIVE to PRO_FEAT_SIMP_REP_SUPPRESSED because feature is "
                "substitute and not placed !!!\n");
            featureStatus = PRO_FEAT_SIMP_REP_SUPPRESSED;
        }
    }
    // The state is stored even when a query failed, so callers must look at the returned status
    // too. For an active feature that is the status of ProAsmcompIsPlaced, not of the first query.
    if (status != nullptr) {
        *status = featureStatus;
    }
    return result;
}

void printFeatureData(ProModelitem* item, int flag) {
    const char* ownName = "printFeatureData";
    // Leaves before the indentation changes, so the step in below always meets its step out.
    if (item == nullptr) {
        return;
    }
    traceIndent();
    std::string typeName = getProTypeName(item->type);
    traceMessage("type:  <%s>\n", typeName.c_str());
    traceMessage("id:    <%i>\n", item->id);
    std::optional<std::string> owner = getModelName(item->owner);
    // Zero counts as on here; a negative setting leaves out the owner's handle.
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("owner: <%s> -> modelId: <%u>\n", owner ? owner->c_str() : "",
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(item->owner)));
    } else {
        traceMessage("owner: <%s>\n", owner ? owner->c_str() : "");
    }
    // A negative flag saves the nine host queries and their status reports; 0 already asks for
    // them.
    if (flag >= 0) {
        printWhenTrue(ownName, "ProAsmcompIsBulkitem", ProAsmcompIsBulkitem, item, "feature is bulk\n");
        printWhenTrue(ownName, "ProAsmcompIsUnplaced", ProAsmcompIsUnplaced, item, "feature is unplaced\n");
        printWhenTrue(ownName, "ProAsmcompIsPlaced", ProAsmcompIsPlaced, item, "feature is placed\n");
        printWhenTrue(ownName, "ProAsmcompIsSubstitute", ProAsmcompIsSubstitute, item, "feature is substitute\n");
        printWhenTrue(ownName, "ProAsmcompIsPackaged", ProAsmcompIsPackaged, item, "feature is packaged\n");
        printWhenTrue(ownName, "ProAsmcompIsFrozen", ProAsmcompIsFrozen, item, "feature is frozen\n");
        printWhenTrue(ownName, "ProAsmcompIsUnderconstrained", ProAsmcompIsUnderconstrained, item,
                      "feature is under constrained\n");
        printWhenTrue(ownName, "ProFeatureIsEmbedded", ProFeatureIsEmbedded, item, "feature is embedded\n");
        printWhenTrue(ownName, "ProModelitemIsHidden", ProModelitemIsHidden, item, "feature is hidden\n");
    }
    traceOutdent();
}
