// What the files of the model-file reader and writer share: the JSON type, the reader's
// fault record, and the helpers that read one key or value and set the fault when it is
// wrong. Internal to the model-file code; everything else goes through modelFile.h.
#ifndef VK_MODEL_FILE_JSON_H
#define VK_MODEL_FILE_JSON_H

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "modelFile.h"

namespace standin::modelfile {

using Json = nlohmann::ordered_json;

// The reader stops at the first fault; every helper answers false once it has set it.
struct Reader {
    std::string fault;

    bool fail(const std::string& place, const std::string& what) {
        fault = (place.empty() ? std::string("(top)") : place) + ": " + what;
        return false;
    }
};

struct ParamTypeRow {
    const char* text;
    int code;
};

inline constexpr ParamTypeRow paramTypeTable[] = {
    {"double", PARAM_DOUBLE},   {"string", PARAM_STRING},  {"integer", PARAM_INTEGER},
    {"boolean", PARAM_BOOLEAN}, {"noteId", PARAM_NOTE_ID}, {"void", PARAM_VOID},
};

// Texts compared as the host compares names.
std::string lower(std::string text);
bool equalNoCase(const std::string& a, const std::string& b);

// The place of a fault: "features[1].status".
std::string at(const std::string& place, const std::string& key);
std::string at(const std::string& place, size_t index);

// Readers of one value or key: each answers false once it has set the reader's fault.
bool expect(Reader& r, const std::string& place, const Json& value, bool ok, const char* wanted);
bool isInteger(const Json& value);
// An object whose keys are all in `allowed`.
bool objectWith(Reader& r, const std::string& place, const Json& value, std::initializer_list<const char*> allowed);
// The member of that key, null when the object has none.
const Json* member(const Json& object, const char* key);
bool intMember(Reader& r, const std::string& place, const Json& object, const char* key, long long low, long long high,
               int* out);
bool boolMember(Reader& r, const std::string& place, const Json& object, const char* key, bool* out);
bool stringMember(Reader& r, const std::string& place, const Json& object, const char* key, std::string* out);
bool doubleMember(Reader& r, const std::string& place, const Json& object, const char* key, double* out);
bool intList(Reader& r, const std::string& place, const Json& value, std::vector<int>* out);
bool stringList(Reader& r, const std::string& place, const Json& value, std::vector<std::string>* out);
bool modelRefText(Reader& r, const std::string& place, const Json& value, const char* onlyType, std::string* out);
bool modelRefList(Reader& r, const std::string& place, const Json& value, std::vector<std::string>* out);
bool nameText(Reader& r, const std::string& place, const std::string& name, size_t capacity);
// The value of a given type from its JSON form.
bool valueOfType(Reader& r, const std::string& place, const Json& value, int type, ParamValue* out);
bool readParameters(Reader& r, const std::string& place, const Json& value, std::vector<Parameter>* out);
bool readRegeneration(Reader& r, const std::string& place, const Json& value, RegenerationOutcome* out);

// Readers of the model's sections.
bool readFeatures(Reader& r, const std::string& place, const Json& value, std::vector<Feature>* out);
bool readFamilyTable(Reader& r, const std::string& place, const Json& value, const std::vector<Parameter>& parameters,
                     FamilyTable* out, int depth = 1);
// Instance names are unique in the whole tree of a family: each names one model.
bool uniqueRows(Reader& r, const FamilyTable& table, std::set<std::string>* seen);
bool readDrawing(Reader& r, const std::string& place, const Json& value, DrawingContent* out);
bool readExtRefs(Reader& r, const std::string& place, const Json& value, std::vector<ExtRefEntry>* out);
bool readSimulation(Reader& r, const std::string& place, const Json& value, Simulation* out);

// A copy with every string and key recoded between the host's Latin-1 and UTF-8 (the
// parser has checked that the input is UTF-8 and not nested too deep).
Json recoded(const Json& value, bool toUtf8);

}  // namespace standin::modelfile

#endif
