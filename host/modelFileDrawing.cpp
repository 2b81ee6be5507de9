// Reader of a model file's drawing content, external references and simulation section.
#include "modelFileJson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

namespace modelfile {

// Fills the drawing content from its JSON object, one key at a time, and stops at the first fault.
// Results go straight into out, so after a false return out may hold the parts read before the
// fault and should be dropped. A key that is left out leaves its member as the caller passed it; a
// missing or empty "sheets" therefore adds no sheet here, and supplying the single A4 sheet is
// left to the user of the content.
bool readDrawing(Reader& r, const std::string& place, const Json& value, DrawingContent* out) {
    if (!objectWith(r, place, value, {"models", "format", "sheets"})) {
        return false;
    }
    if (const Json* models = member(value, "models")) {
        if (!modelRefList(r, at(place, "models"), *models, &out->models)) {
            return false;
        }
    }
    if (const Json* format = member(value, "format")) {
        // The "frm" argument ties this reference to formats, while the models above go through the
        // list reader without such a limit.
        if (!modelRefText(r, at(place, "format"), *format, "frm", &out->format)) {
            return false;
        }
    }
    if (const Json* sheets = member(value, "sheets")) {
        std::string here = at(place, "sheets");
        if (!expect(r, here, *sheets, sheets->is_array(), "an array")) {
            return false;
        }
        for (size_t i = 0; i < sheets->size(); ++i) {
            std::string there = at(here, i);
            const Json& item = (*sheets)[i];
            // A new Sheet for each item brings back the defaults, so an item of {} becomes a 297
            // by 210 sheet in unit 11 and nothing carries over from the sheet before it.
            Sheet sheet;
            // The int32 bounds just keep the numbers within an int. The paper size and unit codes
            // listed with Sheet are not checked here, so another code is stored as given.
            if (!objectWith(r, there, item, {"paperSize", "width", "height", "units", "orientation", "regeneration"}) ||
                !intMember(r, there, item, "paperSize", INT32_MIN, INT32_MAX, &sheet.paperSize) ||
                !doubleMember(r, there, item, "width", &sheet.width) ||
                !doubleMember(r, there, item, "height", &sheet.height) ||
                !intMember(r, there, item, "units", INT32_MIN, INT32_MAX, &sheet.units) ||
                !intMember(r, there, item, "orientation", INT32_MIN, INT32_MAX, &sheet.orientation) ||
                !intMember(r, there, item, "regeneration", INT32_MIN, INT32_MAX, &sheet.regeneration)) {
                return false;
            }
            out->sheets.push_back(sheet);
        }
    }
    return true;
}

// Reads one list of external references, children or parents alike, since the caller chooses the
// place and the target vector. Entries are appended in file order, each one after its references
// have all been read, so a faulty entry is not added although earlier ones stay in out.
bool readExtRefs(Reader& r, const std::string& place, const Json& value, std::vector<ExtRefEntry>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        std::string here = at(place, i);
        const Json& item = value[i];
        ExtRefEntry entry;
        if (!objectWith(r, here, item, {"type", "references"}) ||
            !intMember(r, here, item, "type", 1, 20, &entry.type)) {
            return false;
        }
        // An entry without "references" is accepted and keeps an empty list.
        if (const Json* references = member(item, "references")) {
            std::string there = at(here, "references");
            if (!expect(r, there, *references, references->is_array(), "an array")) {
                return false;
            }
            for (size_t k = 0; k < references->size(); ++k) {
                std::string refAt = at(there, k);
                const Json& ref = (*references)[k];
                ExtRefTarget target;
                if (!objectWith(r, refAt, ref, {"model", "state"})) {
                    return false;
                }
                // The model is the one required key of a reference. The test must come before
                // ref["model"] below, because ref is const and the lookup cannot create a missing
                // key.
                if (member(ref, "model") == nullptr) {
                    return r.fail(refAt, "the reference has no \"model\"");
                }
                // The null in place of a type such as "frm" leaves the model's type open. State is
                // limited to 0..10 and stays 1 when the key is left out.
                if (!modelRefText(r, at(refAt, "model"), ref["model"], nullptr, &target.model) ||
                    !intMember(r, refAt, ref, "state", 0, 10, &target.state)) {
                    return false;
                }
                entry.references.push_back(target);
            }
        }
        out->push_back(entry);
    }
    return true;
}

// Reads the simulation section. For the optional members, a missing key and a key with an empty or
// default value mean different things, so these are tested for presence or built in a local first
// and assigned only once read.
bool readSimulation(Reader& r, const std::string& place, const Json& value, Simulation* out) {
    if (!objectWith(r, place, value,
                    {"retrieval", "retrievalErrors", "failedFeatures", "regeneration", "regenerationOnRetrieval",
                     "regenerationStatus", "modelCheck", "cannotSave", "modelData"})) {
        return false;
    }
    // Without this presence test the local 0 would be stored for a file that has no "retrieval",
    // and the optional would look set.
    if (member(value, "retrieval") != nullptr) {
        int code = 0;
        // Only negative codes count as a failure: -1 is accepted, 0 is refused.
        if (!intMember(r, place, value, "retrieval", INT32_MIN, -1, &code)) {
            return false;
        }
        out->retrieval = code;
    }
    if (const Json* errors = member(value, "retrievalErrors")) {
        if (!stringList(r, at(place, "retrievalErrors"), *errors, &out->retrievalErrors)) {
            return false;
        }
    }
    if (const Json* failed = member(value, "failedFeatures")) {
        std::string here = at(place, "failedFeatures");
        FailedFeatures lists;
        if (!objectWith(r, here, *failed, {"failed", "childrenOfFailed", "childrenOfExternalFailed"})) {
            return false;
        }
        // Pairs each key with the list it fills, so the loop below treats the three alike. The
        // pointers refer to the local lists, which must outlive the loop.
        const std::pair<const char*, std::vector<int>*> parts[] = {
            {"failed", &lists.failed},
            {"childrenOfFailed", &lists.childrenOfFailed},
            {"childrenOfExternalFailed", &lists.childrenOfExternalFailed},
        };
        for (const auto& part : parts) {
            if (const Json* list = member(*failed, part.first)) {
                if (!intList(r, at(here, part.first), *list, part.second)) {
                    return false;
                }
            }
        }
        // Reached once every given list has been read. An empty object {} therefore sets the
        // optional with three empty lists, which differs from leaving the key out.
        out->failedFeatures = lists;
    }
    if (const Json* regeneration = member(value, "regeneration")) {
        RegenerationOutcome outcome;
        if (!readRegeneration(r, at(place, "regeneration"), *regeneration, &outcome)) {
            return false;
        }
        out->regeneration = outcome;
    }
    // Kept apart from "regeneration" above: both share one format and one reader, but this outcome
    // applies to the retrieval itself, and either may be given without the other.
    if (const Json* regeneration = member(value, "regenerationOnRetrieval")) {
        RegenerationOutcome outcome;
        if (!readRegeneration(r, at(place, "regenerationOnRetrieval"), *regeneration, &outcome)) {
            return false;
        }
        out->regenerationOnRetrieval = outcome;
    }
    if (!intMember(r, place, value, "regenerationStatus", 0, 2, &out->regenerationStatus)) {
        return false;
    }
    // These counts are plain members and not optional, so they are written in place and keep 0, 0
    // and false where the file is silent.
    if (const Json* check = member(value, "modelCheck")) {
        std::string here = at(place, "modelCheck");
        if (!objectWith(r, here, *check, {"errors", "warnings", "saved"}) ||
            !intMember(r, here, *check, "errors", 0, INT32_MAX, &out->modelCheck.errors) ||
            !intMember(r, here, *check, "warnings", 0, INT32_MAX, &out->modelCheck.warnings) ||
            !boolMember(r, here, *check, "saved", &out->modelCheck.saved)) {
            return false;
        }
    }
    if (const Json* data = member(value, "modelData")) {
        std::string here = at(place, "modelData");
        if (!objectWith(r, here, *data, {"device", "path", "type"})) {
            return false;
        }
        const std::pair<const char*, std::optional<std::string>*> fields[] = {
            {"device", &out->modelData.device}, {"path", &out->modelData.path}, {"type", &out->modelData.type}};
        for (const auto& field : fields) {
            // Presence decides, not content: "path": "" sets the optional to an empty text, while
            // a missing key leaves it unset so that the model's own path is reported.
            if (member(*data, field.first) != nullptr) {
                std::string text;
                if (!stringMember(r, here, *data, field.first, &text)) {
                    return false;
                }
                *field.second = text;
            }
        }
    }
    // The last key's result is the result of the whole section, as every earlier fault has already
    // returned.
    return boolMember(r, place, value, "cannotSave", &out->cannotSave);
}

}  // namespace modelfile

}  // namespace standin
