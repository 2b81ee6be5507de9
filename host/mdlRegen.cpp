// Regeneration by kind (solids, drawings and their sheets, the older interface for
// layouts and formats), drawings' models and sheets, and the model check.
#include <set>

#include "ProDevelop.h"
#include "ProDrawing.h"
#include "ProFeature.h"
#include "ProMdl.h"
#include "ProModelcheck.h"
#include "ProNotify.h"
#include "ProSolid.h"
#include "mdlState.h"
#include "standin.h"

namespace standin::mdl {

namespace {

// The list is never empty: a model with no sheets on record counts as having one default sheet.
// Sheet numbers from 1 therefore have something to refer to, and callers work on a copy, not on
// the model's own list.
std::vector<Sheet> sheetsOf(const Model& model) {
    if (model.data.drawing && !model.data.drawing->sheets.empty()) {
        return model.data.drawing->sheets;
    }
    return {Sheet()};
}

bool isDrawingOrFormat(int type) {
    return type == PRO_DRAWING || type == PRO_DWGFORM;
}

}  // namespace

// Picks an outcome, plays it out as feature and solid events, then stores the resulting status in
// the model. ProSolidRegenerate calls it with onRetrieval false; the end of a retrieval calls it
// with true, which changes both the choice of outcome and what is recorded.
ProError regenerate(Model& model, int flags, bool onRetrieval) {
    (void)flags;  // the outcome comes from the knobs, whatever was asked for
    // The first source that is set wins: the retrieval knob (during a retrieval), the model's
    // override, the file's general knob, and otherwise a default outcome. A retrieval without its
    // own knob falls through to the other two.
    RegenerationOutcome outcome;
    if (onRetrieval && model.data.simulate.regenerationOnRetrieval) {
        outcome = *model.data.simulate.regenerationOnRetrieval;
    } else if (model.regenerationOverride) {
        outcome = *model.regenerationOverride;
    } else if (model.data.simulate.regeneration) {
        outcome = *model.data.simulate.regeneration;
    }
    // A mark on the file replaces just the result code. The failing features and the notify result
    // still come from the outcome chosen above, so the events for single features do not change
    // with it.
    auto marks = state().marks.find(fileNameOf(model));
    if (marks != state().marks.end() && marks->second.regenerate) {
        outcome.result = *marks->second.regenerate;
    }
    std::set<int> failing(outcome.failingFeatures.begin(), outcome.failingFeatures.end());
    // Ids and statuses are copied before any event goes out, so a handler that changes the model's
    // feature list cannot disturb this loop.
    std::vector<std::pair<int, int>> features;  // id, status
    for (const Feature& feature : model.data.features) {
        features.emplace_back(feature.id, feature.status);
    }
    int firstFailing = 0;
    bool anyFailing = false;
    for (const auto& [id, status] : features) {
        if (status != PRO_FEAT_ACTIVE && status != PRO_FEAT_UNREGENERATED) {
            continue;  // suppressed features are not regenerated
        }
        // A failing feature does not end the loop. With active features 1, 2, 3 and failing ids 2
        // and 3, the events are post for 1 and failure for 2 and 3, and firstFailing stays 2.
        if (failing.count(id) != 0) {
            if (!anyFailing) {
                firstFailing = id;
                anyFailing = true;
            }
            fireFeatureEvent(PRO_FEATURE_REGEN_FAILURE, model, id);
        } else {
            fireFeatureEvent(PRO_FEATURE_REGEN_POST, model, id);
        }
        // A handler may have erased the model. The solid event and the status update are then
        // skipped, but the chosen result is still returned.
        if (!model.alive) {
            return outcome.result;
        }
    }
    // The notification can carry another result than the caller gets: notifyResult replaces it
    // here when set, while the return value stays outcome.result.
    fireSolidRegen(model, anyFailing ? &firstFailing : nullptr, outcome.notifyResult.value_or(outcome.result));
    model.regenerationStatus =
        outcome.result == PRO_TK_NO_ERROR ? PRO_SOLID_REGENERATED : PRO_SOLID_FAILED_REGENERATION;
    // A retrieval keeps the failing ids for ProSolidFailedfeaturesList and leaves the modified
    // flag alone. An explicit regeneration does the reverse: it sets modified on success and
    // records no failed features.
    if (onRetrieval) {
        if (!outcome.failingFeatures.empty()) {
            FailedFeatures failed;
            failed.failed = outcome.failingFeatures;
            model.failedFeatures = failed;
        }
    } else if (model.regenerationStatus == PRO_SOLID_REGENERATED) {
        model.modified = true;
    }
    return outcome.result;
}

}  // namespace standin::mdl

using namespace standin;
using namespace standin::mdl;

extern "C" {

VK_TOOLKIT_FUNCTION(ProSolidRegenerate, (solid, flags), ProSolid solid, int flags) {
    Model* model = modelOf(solid);
    if (model == nullptr || !isSolid(model->type)) {
        return PRO_TK_BAD_INPUTS;
    }
    // Flags are recorded after the checks, so a refused call leaves no entry.
    state().regenerateFlags.push_back(flags);
    return regenerate(*model, flags, false);
}

VK_TOOLKIT_FUNCTION(ProSolidRegenerationstatusGet, (solid, status), ProSolid solid, int* status) {
    Model* model = modelOf(solid);
    if (model == nullptr || !isSolid(model->type) || status == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *status = model->regenerationStatus;
    return PRO_TK_NO_ERROR;
}

// Checks that the handle is a drawing and changes nothing in it. A format is refused here, unlike
// in the sheet queries further down.
VK_TOOLKIT_FUNCTION(ProDwgDraftRegenerate, (drawing), ProDrawing drawing) {
    Model* model = modelOf(drawing);
    if (model == nullptr || model->type != PRO_DRAWING) {
        return PRO_TK_BAD_INPUTS;
    }
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProDwgSheetRegenerate, (drawing, sheet), ProDrawing drawing, int sheet) {
    Model* model = modelOf(drawing);
    if (model == nullptr || model->type != PRO_DRAWING) {
        return PRO_TK_BAD_INPUTS;
    }
    std::vector<Sheet> sheets = sheetsOf(*model);
    // Sheets are numbered from 1. With two sheets, 0 and 3 are refused and 2 reads sheets[1].
    if (sheet < 1 || static_cast<size_t>(sheet) > sheets.size()) {
        return PRO_TK_BAD_INPUTS;
    }
    return sheets[sheet - 1].regeneration;
}

// Accepts a model of whatever type, since it only asks whether the handle leads to one.
VK_TOOLKIT_FUNCTION(pro_regenerate_object, (model), ProMdl model) {
    return modelOf(model) == nullptr ? PRO_TK_BAD_INPUTS : PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProModelcheckExecute, (model, show_ui, mode, config, output, errors, warnings, saved), ProMdl model,
                    int show_ui, int mode, int config, const wchar_t* output, int* errors, int* warnings,
                    ProBoolean* saved) {
    Model* found = modelOf(model);
    if (found == nullptr || errors == nullptr || warnings == nullptr || saved == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The call is recorded before the installation test, so a check that ends in
    // PRO_TK_NOT_IMPLEMENTED is on record too, with the three outputs left unwritten.
    state().modelChecks.push_back(ModelCheckCall{fileNameOf(*found), show_ui, mode, config, narrowText(output)});
    if (!state().modelCheckInstalled) {
        return PRO_TK_NOT_IMPLEMENTED;
    }
    const ModelCheckCounts& counts = found->data.simulate.modelCheck;
    *errors = counts.errors;
    *warnings = counts.warnings;
    *saved = counts.saved ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProDrawingSolidsCollect, (drawing, solids), ProDrawing drawing, ProSolid** solids) {
    Model* model = modelOf(drawing);
    if (model == nullptr || model->type != PRO_DRAWING || solids == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    ProArray array = nullptr;
    // The array is allocated before the models are looked at, so a drawing without models yields
    // an empty array and success. A model listed twice appears twice.
    hostArrayAlloc(sizeof(ProSolid), &array);
    if (model->data.drawing) {
        for (const std::string& ref : model->data.drawing->models) {
            // Only what the retrieval could bring in is the drawing's in session.
            if (Model* solid = modelOfRef(ref)) {
                ProSolid handle = handleOf(solid);
                hostArrayAppend(&array, &handle);
            }
        }
    }
    *solids = static_cast<ProSolid*>(array);
    return PRO_TK_NO_ERROR;
}

// Formats are accepted as well as drawings, and the count is at least 1 because of the default
// sheet from sheetsOf.
VK_TOOLKIT_FUNCTION(ProDrawingSheetsCount, (drawing, count), ProDrawing drawing, int* count) {
    Model* model = modelOf(drawing);
    if (model == nullptr || !isDrawingOrFormat(model->type) || count == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *count = static_cast<int>(sheetsOf(*model).size());
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProDrawingSheetInfoGet, (drawing, sheet, info), ProDrawing drawing, int sheet, ProSheetInfo* info) {
    Model* model = modelOf(drawing);
    if (model == nullptr || !isDrawingOrFormat(model->type) || info == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::vector<Sheet> sheets = sheetsOf(*model);
    if (sheet < 1 || static_cast<size_t>(sheet) > sheets.size()) {
        return PRO_TK_BAD_INPUTS;
    }
    // This refers into the local copy of the sheets, so the values have to be copied into info
    // before the function returns.
    const Sheet& found = sheets[sheet - 1];
    *info = ProSheetInfo{found.paperSize, found.width, found.height, found.units, found.orientation};
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
