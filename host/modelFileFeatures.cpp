// Reader of a model file's features and assembly components.
#include "modelFileJson.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace standin {

namespace modelfile {

// Appends one Feature to *out per array element, in file order, and stops at the first fault by
// returning false. Features read before the fault stay in *out, so a caller that gets false must
// not take the list as complete. Each check passes on the key path built with at(), so a fault
// names its exact place.
bool readFeatures(Reader& r, const std::string& place, const Json& value, std::vector<Feature>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    // Holds the ids of this one call, so uniqueness is checked within this array and not against
    // features already in *out.
    std::set<int> ids;
    out->reserve(out->size() + value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        std::string here = at(place, i);
        const Json& item = value[i];
        if (!objectWith(r, here, item,
                        {"id", "type", "status", "name", "hidden", "embedded", "model", "bulk", "unplaced", "placed",
                         "substitute", "packaged", "frozen", "underconstrained", "group", "parameters"})) {
            return false;
        }
        Feature feature;
        // Asked for by presence, because a Feature starts with id 0, which lies outside the range
        // from 1 accepted below.
        if (member(item, "id") == nullptr) {
            return r.fail(here, "the feature has no \"id\"");
        }
        if (!intMember(r, here, item, "id", 1, INT32_MAX, &feature.id)) {
            return false;
        }
        // insert() reports false in .second when the id is already there: with ids 4, 7, 4 the
        // third element fails at its "id".
        if (!ids.insert(feature.id).second) {
            return r.fail(at(here, "id"), "the id " + std::to_string(feature.id) + " is given twice");
        }
        bool hasModel = member(item, "model") != nullptr;
        // Feature::type starts as FEATURE_COMPONENT, so "model" alone is enough to make a
        // component. With neither key the element would silently count as one too, hence this
        // fault.
        if (member(item, "type") == nullptr && !hasModel) {
            return r.fail(here, "the feature has neither \"type\" nor \"model\"");
        }
        if (!intMember(r, here, item, "type", INT32_MIN, INT32_MAX, &feature.type) ||
            !intMember(r, here, item, "status", -1, 6, &feature.status) ||
            !stringMember(r, here, item, "name", &feature.name) ||
            !boolMember(r, here, item, "hidden", &feature.hidden) ||
            !boolMember(r, here, item, "embedded", &feature.embedded)) {
            return false;
        }
        // Decided from the value and not from the key: an element without "type" and one with
        // "type" 1000 are both components, and both need a "model".
        bool component = feature.type == FEATURE_COMPONENT;
        if (hasModel && !component) {
            return r.fail(at(here, "model"), "only a component (type 1000) has a model");
        }
        if (component && !hasModel) {
            return r.fail(here, "the component has no \"model\"");
        }
        if (hasModel && !modelRefText(r, at(here, "model"), item["model"], nullptr, &feature.model)) {
            return false;
        }
        // Presence alone is refused here, so even "frozen": false on a feature of another type is
        // a fault.
        for (const char* flag :
             {"bulk", "unplaced", "placed", "substitute", "packaged", "frozen", "underconstrained"}) {
            if (!component && member(item, flag) != nullptr) {
                return r.fail(at(here, flag), "only a component has this flag");
            }
        }
        if (!boolMember(r, here, item, "bulk", &feature.bulk) ||
            !boolMember(r, here, item, "unplaced", &feature.unplaced) ||
            !boolMember(r, here, item, "placed", &feature.placed) ||
            !boolMember(r, here, item, "substitute", &feature.substitute) ||
            !boolMember(r, here, item, "packaged", &feature.packaged) ||
            !boolMember(r, here, item, "frozen", &feature.frozen) ||
            !boolMember(r, here, item, "underconstrained", &feature.underconstrained)) {
            return false;
        }
        // "instance" may be empty, which stands for the generic, while "udf" is checked even when
        // empty. feature.group is set only after every check has passed.
        if (const Json* group = member(item, "group")) {
            FeatureGroup g;
            if (!objectWith(r, at(here, "group"), *group, {"udf", "instance"}) ||
                !stringMember(r, at(here, "group"), *group, "udf", &g.udf) ||
                !stringMember(r, at(here, "group"), *group, "instance", &g.instance) ||
                !nameText(r, at(at(here, "group"), "udf"), g.udf, 31) ||
                (!g.instance.empty() && !nameText(r, at(at(here, "group"), "instance"), g.instance, 31))) {
                return false;
            }
            feature.group = g;
        }
        if (const Json* parameters = member(item, "parameters")) {
            if (!readParameters(r, at(here, "parameters"), *parameters, &feature.parameters)) {
                return false;
            }
        }
        out->push_back(feature);
    }
    return true;
}

}  // namespace modelfile

}  // namespace standin
