// The session state that vkhost's list shows beside the models: regeneration statuses
// and layer display states.
#include <string>
#include <vector>

#include "ProLayer.h"
#include "ProSolid.h"
#include "mdlState.h"
#include "modelSession.h"

namespace standin {

namespace {

// Takes a plain int, so a status outside the three cases can arrive; it becomes "?" rather than
// null, which the string concatenation in sessionStateLines could not take.
const char* regenerationStatusName(int status) {
    switch (status) {
        case PRO_SOLID_REGENERATED:
            return "PRO_SOLID_REGENERATED";
        case PRO_SOLID_NEEDS_REGENERATION:
            return "PRO_SOLID_NEEDS_REGENERATION";
        case PRO_SOLID_FAILED_REGENERATION:
            return "PRO_SOLID_FAILED_REGENERATION";
        default:
            return "?";
    }
}

// Falls back to "?" in the same way, so a layer with an unlisted status still gets its line.
const char* layerStatusName(int status) {
    switch (status) {
        case PRO_LAYER_TYPE_NORMAL:
            return "PRO_LAYER_TYPE_NORMAL";
        case PRO_LAYER_TYPE_DISPLAY:
            return "PRO_LAYER_TYPE_DISPLAY";
        case PRO_LAYER_TYPE_BLANK:
            return "PRO_LAYER_TYPE_BLANK";
        case PRO_LAYER_TYPE_HIDDEN:
            return "PRO_LAYER_TYPE_HIDDEN";
        case PRO_LAYER_TYPE_NONE:
            return "PRO_LAYER_TYPE_NONE";
        default:
            return "?";
    }
}

}  // namespace

std::vector<std::string> sessionStateLines() {
    std::vector<std::string> lines;
    for (const auto& model : mdl::state().models) {
        // The list can still hold entries that are no longer alive; without this skip they would
        // show up as models in session.
        if (!model->alive) {
            continue;
        }
        std::string head = std::to_string(model->id) + " " + mdl::fileNameOf(*model) + " ";
        // Only the regeneration line depends on this test; layers are listed for other models too.
        // A solid with two layers gives three lines, a non-solid without layers none.
        if (mdl::isSolid(model->type)) {
            lines.push_back(head + "regeneration " + regenerationStatusName(model->regenerationStatus));
        }
        for (const Layer& layer : model->data.layers) {
            lines.push_back(head + "layer " + layer.name + " " + layerStatusName(layer.status));
        }
    }
    return lines;
}

}  // namespace standin
