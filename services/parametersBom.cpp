// Bill of materials: the component list with its counts and the tree of an assembly.
#include "parametersBom.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ProAsmcomp.h"
#include "models.h"
#include "nameTables.h"
#include "parameters.h"
#include "platform.h"
#include "structure.h"
#include "trace.h"
#include "util.h"

namespace {

using featuresByOwner = std::unordered_map<ProMdl, std::vector<ProFeature>>;

// An unregenerated feature is still part of the assembly, so it counts as active here. Every other
// status counts as suppressed, and that includes PRO_FEAT_INVALID, the value callers set before
// they ask the host.
bool isActiveStatus(int status) {
    return status == PRO_FEAT_ACTIVE || status == PRO_FEAT_UNREGENERATED;
}

// The component's model when it is in session, else null.
ProMdl componentModel(const char* ownName, ProFeature* feature) {
    ProMdl model = nullptr;
    ProError result = ProAsmcompMdlGet(feature, &model);
    printProError(ownName, "ProAsmcompMdlGet", result);
    // The pointer is handed on only when the call succeeded, so callers need to test nothing but
    // null.
    return result == PRO_TK_NO_ERROR ? model : nullptr;
}

// What the control parameter asks for one component.
enum class control { none, ignore, moveUp, moveUpCheckSuppressed };

// Turns the text of the control parameter into a decision. The whole value is compared without
// regard to case, so "move_up" works, while an unknown text falls through to none and the
// component is treated as an ordinary one.
control controlOf(ProMdl model, const std::optional<std::string>& controlParameter) {
    if (isEmptyString(controlParameter) > 0) {
        return control::none;
    }
    // Only the component's own value counts: no default, nothing inherited.
    std::optional<std::string> value;
    // A failed read, for instance because the component does not have the parameter, means no
    // control and not an error. The test of value must stay in front of its use below.
    if (getModelParameter(model, *controlParameter, &value) != PRO_TK_NO_ERROR || !value) {
        return control::none;
    }
    if (platform::equalsNoCase(*value, "IGNORE") || platform::equalsNoCase(*value, "IGNORE_COMPLETE")) {
        return control::ignore;
    }
    if (platform::equalsNoCase(*value, "MOVE_UP")) {
        return control::moveUp;
    }
    if (platform::equalsNoCase(*value, "MOVE_UP_CHECK_SUPPRESSED")) {
        return control::moveUpCheckSuppressed;
    }
    return control::none;
}

// The components of one model, at the caller's indentation, each followed by its own
// components one step deeper, or in its place where its control parameter says so. The
// models whose components are being listed are kept on a stack of their own, so that an
// assembly nested however deep costs memory, never call depth; a component that is one
// of them (an assembly that holds itself) is listed without its components, which would
// repeat the path to it without end.
void printProFileBomIntern(ProMdl model, const featuresByOwner& components,
                           const std::optional<std::string>& controlParameter, int onlyActive) {
    const char* ownName = "printProFileBomIntern";
    const bool listSuppressed = onlyActive < 0;
    struct listing {
        ProMdl model;
        const std::vector<ProFeature>* features;  // null for a model without components
        size_t next;
        bool indented;  // its components stand one step deeper than its father's
    };
    std::vector<listing> open;
    std::unordered_set<ProMdl> onPath;
    auto enter = [&](ProMdl owner, bool indented) {
        if (indented) {
            traceIndent();
        }
        auto found = components.find(owner);
        open.push_back({owner, found != components.end() ? &found->second : nullptr, 0, indented});
        onPath.insert(owner);
    };
    enter(model, false);
    while (!open.empty()) {
        listing& current = open.back();
        if (current.features == nullptr || current.next == current.features->size()) {
            if (current.indented) {
                traceOutdent();
            }
            onPath.erase(current.model);
            open.pop_back();
            continue;
        }
        ProFeature feature = (*current.features)[current.next++];
        ProMdl component = componentModel(ownName, &feature);
        if (component == nullptr) {
            if (listSuppressed) {
                traceMessage("|-S- %s (%i)\n", getFeatureName(&feature).value_or("").c_str(), feature.id);
            }
            continue;
        }
        int status = PRO_FEAT_INVALID;
        (void)getFeatureStatus(&feature, &status);
        const bool active = isActiveStatus(status);
        bool moveUp = false;
        switch (controlOf(component, controlParameter)) {
            case control::ignore:
                continue;
            case control::moveUp:
                moveUp = true;
                break;
            case control::moveUpCheckSuppressed:
                if (!listSuppressed) {
                    if (!active) {
                        continue;
                    }
                    moveUp = true;
                }
                break;
            case control::none:
                break;
        }
        if (moveUp) {
            if (onPath.count(component) == 0) {
                enter(component, false);
            }
            continue;
        }
        if (!active && !listSuppressed) {
            continue;
        }
        traceMessage(active ? "|--- %s (%i)\n" : "|-s- %s (%i)\n", getModelName(component).value_or("").c_str(),
                     feature.id);
        if (onPath.count(component) == 0) {
            enter(component, true);
        }
    }
}

}  // namespace

void printBomCountList(const std::vector<ProFeature>& featureList) {
    // One group per component name, in order of first appearance, holding the
    // features of that name; each feature's status is asked once, group by group.
    struct group {
        std::string name;
        std::vector<size_t> members;
    };
    // For the names Bolt, NUT, BOLT the first loop builds the groups bolt with members 0 and 2,
    // and nut with member 1. The second loop then prints one line for each group.
    std::vector<group> groups;
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < featureList.size(); ++i) {
        ProFeature feature = featureList[i];
        std::optional<std::string> name = getFeatureName(&feature);
        if (!name) {
            continue;
        }
        std::string key = platform::lowerCase(*name);
        // The index offered is the one the next group will get. A known name keeps its earlier
        // index and adds nothing, so the push must directly follow a successful insert to keep map
        // and vector in step.
        auto [at, added] = byName.try_emplace(key, groups.size());
        if (added) {
            groups.push_back({key, {}});
        }
        groups[at->second].members.push_back(i);
    }
    for (const group& g : groups) {
        int active = 0;
        int suppressed = 0;
        for (size_t i : g.members) {
            ProFeature feature = featureList[i];
            // Set anew for each member, so a failed query counts as suppressed and does not repeat
            // the previous member's status.
            int status = PRO_FEAT_INVALID;
            (void)getFeatureStatus(&feature, &status);
            ++(isActiveStatus(status) ? active : suppressed);
        }
        traceMessage("%s: active: %i, suppressed: %i\n", g.name.c_str(), active, suppressed);
    }
}

void printBomList(const std::vector<ProFeature>& featureList) {
    const char* ownName = "printBomList";
    traceIndent();
    traceMessage("%i features\n", static_cast<int>(featureList.size()));
    traceIndent();
    int number = 0;
    for (ProFeature feature : featureList) {
        // Counted before the name is looked up, so an unknown feature uses up its number and the
        // printed numbers stay the positions in the list, starting at 1.
        ++number;
        std::optional<std::string> name;
        // The model's name is preferred; the feature's own name stands in when the model is not in
        // session or has no name.
        if (ProMdl model = componentModel(ownName, &feature); model != nullptr) {
            name = getModelName(model);
        }
        if (!name) {
            name = getFeatureName(&feature);
        }
        if (!name) {
            traceMessage("*** unknown feature ***\n");
            continue;
        }
        int status = PRO_FEAT_INVALID;
        (void)getFeatureStatus(&feature, &status);
        traceMessage("%i: <%s> (%i) -> <%s>\n", number, name->c_str(), feature.id, getFeatureStatusName(status));
    }
    traceMessage("\n");
    // Closes the inner level first, so that the count lines stand one step left of the component
    // lines.
    traceOutdent();
    printBomCountList(featureList);
    traceMessage("\n");
    traceOutdent();
}

void printProFileBom(ProMdl assembly, const std::vector<visitModelStruct>& structureList,
                     const std::optional<std::string>& controlParameter, int onlyActive) {
    traceMessage("%s\n", getModelName(assembly).value_or("").c_str());
    traceIndent();
    // The assembly itself is printed above without asking its status or control parameter. The map
    // is built once here and lives until the call returns, so the whole recursion can share it by
    // reference.
    printProFileBomIntern(assembly, componentFeaturesByOwner(structureList), controlParameter, onlyActive);
    traceOutdent();
}
