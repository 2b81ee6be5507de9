// Reader and writer of the stand-in's model files.
#include "modelFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;

// One row ties a model type's text to its numeric code and the subtype a model of that type has by
// default. The rows hold the text in lower case, because the lookups lower the caller's text and
// then compare exactly.
struct TypeRow {
    const char* text;
    int code;
    int subtype;
};

// Searched from the top by text or by code, so both must stay unique. No code may be -1, which
// modelTypeCode returns for an unknown text. Adding a row makes the type valid in model files and
// in references at once, since both check against this table.
constexpr TypeRow typeTable[] = {
    {"asm", 1, 6},  {"prt", 2, 2},   {"drw", 4, 0},   {"sec", 7, 0},   {"lay", 19, 0},
    {"frm", 33, 0}, {"mfg", 37, 14}, {"rep", 105, 0}, {"mrk", 116, 0}, {"dgm", 121, 0},
};

struct ParamTypeRow {
    const char* text;
    int code;
};

// The reader turns names into codes with this table and parametersJson turns codes back into
// names, so a row serves both directions. A row with code 0 could never be read by name, because
// paramTypeCode uses 0 for "unknown".
constexpr ParamTypeRow paramTypeTable[] = {
    {"double", PARAM_DOUBLE},   {"string", PARAM_STRING},  {"integer", PARAM_INTEGER},
    {"boolean", PARAM_BOOLEAN}, {"noteId", PARAM_NOTE_ID}, {"void", PARAM_VOID},
};

std::string lower(std::string text) {
    for (char& c : text) {
        // The detour through unsigned char is needed because std::tolower is undefined for
        // negative values other than EOF, and a Latin-1 letter above 0x7F is negative where char
        // is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return lower(a) == lower(b);
}

// ---- Reading -------------------------------------------------------------------------------

// The reader stops at the first fault; every helper answers false once it has set it.
struct Reader {
    std::string fault;

    // Returns false so that a caller can record the fault and leave in one statement, "return
    // r.fail(...)". Each call overwrites the text before it, so a caller must pass a false result
    // straight up or the first fault is lost. An empty place stands for the top object.
    bool fail(const std::string& place, const std::string& what) {
        fault = (place.empty() ? std::string("(top)") : place) + ": " + what;
        return false;
    }
};

// The two overloads build the path shown in a fault step by step: at("features", 2) gives
// "features[2]", and at of that with "id" gives "features[2].id". An empty place adds no leading
// dot, so a top-level key stands alone.
std::string at(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
}

std::string at(const std::string& place, size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

// Names the JSON kind for the "expected ..., found ..." texts. Integers are tested before numbers
// because is_number() holds for them too; in the other order 3 would be called "a number" just
// like 3.5.
const char* kindOf(const Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array";
    }
    if (value.is_string()) {
        return "a string";
    }
    if (value.is_boolean()) {
        return "true or false";
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return "an integer";
    }
    if (value.is_number()) {
        return "a number";
    }
    return "null";
}

// The caller does the test and passes the result as `ok`; this only words the fault. It hands `ok`
// back, so it can be chained with || and && in the conditions of the readers.
bool expect(Reader& r, const std::string& place, const Json& value, bool ok, const char* wanted) {
    if (ok) {
        return true;
    }
    return r.fail(place, std::string("expected ") + wanted + ", found " + kindOf(value));
}

// Goes by how the number is written: 3 is an integer, while 3.0 and 3e0 are stored as floating
// point by the parser and are refused wherever an integer is wanted.
bool isInteger(const Json& value) {
    return value.is_number_integer() || value.is_number_unsigned();
}

// An object whose keys are all in `allowed`.
bool objectWith(Reader& r, const std::string& place, const Json& value, std::initializer_list<const char*> allowed) {
    if (!expect(r, place, value, value.is_object(), "an object")) {
        return false;
    }
    // Every object of the format is checked this way before its members are read. The member
    // readers treat a missing key as "keep the default", so without this check a misspelled key
    // would be ignored without a word.
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) {
            known = known || it.key() == key;
        }
        if (!known) {
            return r.fail(place, "unknown key \"" + it.key() + "\"");
        }
    }
    return true;
}

// Gives null for a missing key. The pointer leads into the object itself, so it holds only as long
// as the JSON tree is alive and unchanged. A key that is present with the value null still gives a
// pointer, and the kind check then refuses it.
const Json* member(const Json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Reads an integer and checks it against low..high, both ends included. `out` is written only on
// success.
bool readInt(Reader& r, const std::string& place, const Json& value, long long low, long long high, long long* out) {
    if (!expect(r, place, value, isInteger(value), "an integer")) {
        return false;
    }
    // The parser keeps non-negative integers as unsigned 64-bit numbers. Anything from
    // 9223372036854775808 up would turn negative in the conversion below and could then pass the
    // range check with a wrong value, so it is refused first.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        return r.fail(place, "the number is too large");
    }
    long long number = value.get<long long>();
    if (number < low || number > high) {
        return r.fail(place, "the value " + std::to_string(number) + " is outside " + std::to_string(low) + ".." +
                                 std::to_string(high));
    }
    *out = number;
    return true;
}

// Like the bool, string and double readers below, this counts a missing key as success and leaves
// `out` alone, so the default of the struct being filled stands. A caller for whom the key is
// required must test member() itself beforehand.
bool intMember(Reader& r, const std::string& place, const Json& object, const char* key, long long low, long long high,
               int* out) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return true;
    }
    long long number = 0;
    if (!readInt(r, at(place, key), *value, low, high, &number)) {
        return false;
    }
    *out = static_cast<int>(number);
    return true;
}

bool boolMember(Reader& r, const std::string& place, const Json& object, const char* key, bool* out) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return true;
    }
    if (!expect(r, at(place, key), *value, value->is_boolean(), "true or false")) {
        return false;
    }
    *out = value->get<bool>();
    return true;
}

bool stringMember(Reader& r, const std::string& place, const Json& object, const char* key, std::string* out) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return true;
    }
    if (!expect(r, at(place, key), *value, value->is_string(), "a string")) {
        return false;
    }
    *out = value->get<std::string>();
    return true;
}

// Accepts integers as well, since is_number() covers them: a width of 210 is read as 210.0.
bool doubleMember(Reader& r, const std::string& place, const Json& object, const char* key, double* out) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return true;
    }
    if (!expect(r, at(place, key), *value, value->is_number(), "a number")) {
        return false;
    }
    *out = value->get<double>();
    return true;
}

// Replaces what `out` held. When an element is faulty, the elements before it stay in the list;
// that does no harm because readModelText throws the whole half-read model away on any fault.
bool intList(Reader& r, const std::string& place, const Json& value, std::vector<int>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    out->clear();
    for (size_t i = 0; i < value.size(); ++i) {
        long long number = 0;
        if (!readInt(r, at(place, i), value[i], INT32_MIN, INT32_MAX, &number)) {
            return false;
        }
        out->push_back(static_cast<int>(number));
    }
    return true;
}

bool stringList(Reader& r, const std::string& place, const Json& value, std::vector<std::string>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    out->clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (!expect(r, at(place, i), value[i], value[i].is_string(), "a string")) {
            return false;
        }
        out->push_back(value[i].get<std::string>());
    }
    return true;
}

// Checks that a text names a model and, when `onlyType` is given, that the model is of that type.
// `onlyType` must be in lower case, because parseModelRef lowers the type it returns: "A4.FRM"
// passes for "frm". What is stored is the text as written, not the lowered form.
bool modelRefText(Reader& r, const std::string& place, const Json& value, const char* onlyType, std::string* out) {
    if (!expect(r, place, value, value.is_string(), "a string")) {
        return false;
    }
    std::string text = value.get<std::string>();
    ModelRef ref;
    if (!parseModelRef(text, &ref)) {
        return r.fail(place, "\"" + text + "\" is not a model (\"name.type\" or \"INST<GEN>.type\")");
    }
    if (onlyType != nullptr && ref.type != onlyType) {
        return r.fail(place, "\"" + text + "\" is not of type " + onlyType);
    }
    *out = text;
    return true;
}

bool modelRefList(Reader& r, const std::string& place, const Json& value, std::vector<std::string>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    out->clear();
    for (size_t i = 0; i < value.size(); ++i) {
        std::string text;
        if (!modelRefText(r, at(place, i), value[i], nullptr, &text)) {
            return false;
        }
        out->push_back(text);
    }
    return true;
}

// Shared rule for names of parameters, columns, instances, models and layers. It runs on text
// already recoded to Latin-1, so size() counts characters: an accented letter takes one of the 31
// or 80 places, not two.
bool nameText(Reader& r, const std::string& place, const std::string& name, size_t capacity) {
    if (name.empty()) {
        return r.fail(place, "the name is empty");
    }
    // Looping over unsigned char keeps the letters from 0x80 up out of the test; as negative chars
    // they would all be below 0x20 and be taken for control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            return r.fail(place, "the name holds a control character");
        }
    }
    if (name.size() > capacity) {
        return r.fail(place, "the name is longer than " + std::to_string(capacity) + " characters");
    }
    return true;
}

// Matches the exact spelling, unlike modelTypeCode: "Double" is unknown. 0 means that no row fits,
// which readParameters reports as a fault.
int paramTypeCode(const std::string& text) {
    for (const ParamTypeRow& row : paramTypeTable) {
        if (text == row.text) {
            return row.code;
        }
    }
    return 0;
}

// The value of a given type from its JSON form.
bool valueOfType(Reader& r, const std::string& place, const Json& value, int type, ParamValue* out) {
    // Set before the value is read, so the type code is in place whichever field is filled below.
    // valueJson later picks the field by this code alone, so the cases of the two switches must
    // match.
    out->type = type;
    switch (type) {
        case PARAM_DOUBLE:
            if (!expect(r, place, value, value.is_number(), "a number")) {
                return false;
            }
            out->number = value.get<double>();
            return true;
        case PARAM_STRING:
            if (!expect(r, place, value, value.is_string(), "a string")) {
                return false;
            }
            out->text = value.get<std::string>();
            return true;
        case PARAM_BOOLEAN:
            if (!expect(r, place, value, value.is_boolean(), "true or false")) {
                return false;
            }
            out->boolean = value.get<bool>();
            return true;
        // Integers, note ids, void and every code without a name of its own share the integer
        // field and must fit in 32 bits.
        default: {
            long long number = 0;
            if (!readInt(r, place, value, INT32_MIN, INT32_MAX, &number)) {
                return false;
            }
            out->integer = number;
            return true;
        }
    }
}

// Appends the parameters of a model or of a feature to `out`. Each item needs a name and a type;
// whether it also needs a value depends on the type. Faults name the item by its index, as in
// "parameters[3].type".
bool readParameters(Reader& r, const std::string& place, const Json& value, std::vector<Parameter>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    // Names are kept in lower case here, so "Length" and "LENGTH" count as the same parameter.
    // findParameter compares without regard to case and returns the first hit, so a second one
    // could never be found.
    std::set<std::string> seen;
    for (size_t i = 0; i < value.size(); ++i) {
        std::string here = at(place, i);
        const Json& item = value[i];
        if (!objectWith(r, here, item, {"name", "type", "value", "unreadable"})) {
            return false;
        }
        Parameter parameter;
        const Json* name = member(item, "name");
        if (name == nullptr) {
            return r.fail(here, "the parameter has no \"name\"");
        }
        if (!stringMember(r, here, item, "name", &parameter.name) ||
            !nameText(r, at(here, "name"), parameter.name, 31)) {
            return false;
        }
        if (!seen.insert(lower(parameter.name)).second) {
            return r.fail(at(here, "name"), "the parameter \"" + parameter.name + "\" is given twice");
        }
        const Json* type = member(item, "type");
        if (type == nullptr) {
            return r.fail(here, "the parameter has no \"type\"");
        }
        // The type may be given as a name or as a number. The number form lets a file hold codes
        // that paramTypeTable has no name for, and it is not checked against the table. The 0 test
        // applies only to names.
        int code = 0;
        if (type->is_string()) {
            code = paramTypeCode(type->get<std::string>());
            if (code == 0) {
                return r.fail(at(here, "type"), "unknown value type \"" + type->get<std::string>() + "\"");
            }
        } else {
            long long number = 0;
            if (!expect(r, at(here, "type"), *type, isInteger(*type), "a value type name or code") ||
                !readInt(r, at(here, "type"), *type, INT32_MIN, INT32_MAX, &number)) {
                return false;
            }
            code = static_cast<int>(number);
        }
        // The five types listed below must have a value. A void parameter or one with an unnamed
        // code may go without; then only the type is set and the rest of the value keeps its
        // defaults.
        const Json* text = member(item, "value");
        if (text != nullptr) {
            if (!valueOfType(r, at(here, "value"), *text, code, &parameter.value)) {
                return false;
            }
        } else if (code == PARAM_DOUBLE || code == PARAM_STRING || code == PARAM_INTEGER || code == PARAM_BOOLEAN ||
                   code == PARAM_NOTE_ID) {
            return r.fail(here, "the parameter has no \"value\"");
        } else {
            parameter.value.type = code;
        }
        if (!boolMember(r, here, item, "unreadable", &parameter.unreadable)) {
            return false;
        }
        out->push_back(parameter);
    }
    return true;
}

// Reads what a regeneration is to answer, for a model or for a single family table instance. `out`
// keeps its default result when "result" is absent.
bool readRegeneration(Reader& r, const std::string& place, const Json& value, RegenerationOutcome* out) {
    if (!objectWith(r, place, value, {"result", "failingFeatures", "notifyResult"}) ||
        !intMember(r, place, value, "result", INT32_MIN, INT32_MAX, &out->result)) {
        return false;
    }
    // A regeneration that changed nothing answers 0; "nothing changed" reaches only
    // the solid-regeneration event (notifyResult).
    if (out->result == -12) {
        return r.fail(at(place, "result"), "-12 is never a regeneration's answer (use notifyResult)");
    }
    if (const Json* failing = member(value, "failingFeatures")) {
        if (!intList(r, at(place, "failingFeatures"), *failing, &out->failingFeatures)) {
            return false;
        }
    }
    // Stored only when the key is there, so an explicit 0 stays different from "not given".
    // regenerationJson relies on that to write the key back only when it was set.
    if (member(value, "notifyResult") != nullptr) {
        int notify = 0;
        if (!intMember(r, place, value, "notifyResult", INT32_MIN, INT32_MAX, &notify)) {
            return false;
        }
        out->notifyResult = notify;
    }
    return true;
}

// Reads the features in file order. The common keys come first, then the checks that tell
// components from other features, and the component flags last, because those checks need the type
// and the presence of "model".
bool readFeatures(Reader& r, const std::string& place, const Json& value, std::vector<Feature>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    std::set<int> ids;
    for (size_t i = 0; i < value.size(); ++i) {
        std::string here = at(place, i);
        const Json& item = value[i];
        if (!objectWith(r, here, item,
                        {"id", "type", "status", "name", "hidden", "embedded", "model", "bulk", "unplaced", "placed",
                         "substitute", "packaged", "frozen", "underconstrained", "group", "parameters"})) {
            return false;
        }
        Feature feature;
        if (member(item, "id") == nullptr) {
            return r.fail(here, "the feature has no \"id\"");
        }
        if (!intMember(r, here, item, "id", 1, INT32_MAX, &feature.id)) {
            return false;
        }
        // The insertion fails when the id is already in the set, which is how a duplicate shows.
        // Ids are unique within one model only, as the set lives for one call.
        if (!ids.insert(feature.id).second) {
            return r.fail(at(here, "id"), "the id " + std::to_string(feature.id) + " is given twice");
        }
        bool hasModel = member(item, "model") != nullptr;
        // A feature may leave out "type" when it has a "model". It then keeps the type Feature
        // starts with, and the component test below accepts it only if that is FEATURE_COMPONENT.
        // modelJson writes components without a type and counts on this.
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
        // From here a feature must be consistent: a component has a model and nothing else has
        // one. Testing both directions keeps feature.model filled exactly for components.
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
        // The mere presence of a flag is refused on a feature that is no component, even with the
        // value false. modelJson writes these flags only for components, so accepting one here
        // would lose it when the model is written again.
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
        // The group is stored whenever the key is present, even as an empty object; "udf" and
        // "instance" then keep their initial texts.
        if (const Json* group = member(item, "group")) {
            FeatureGroup g;
            if (!objectWith(r, at(here, "group"), *group, {"udf", "instance"}) ||
                !stringMember(r, at(here, "group"), *group, "udf", &g.udf) ||
                !stringMember(r, at(here, "group"), *group, "instance", &g.instance)) {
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

// Returns the first parameter of that name without regard to case, or null. The pointer leads into
// the vector and is lost when the vector grows.
const Parameter* findParameter(const std::vector<Parameter>& parameters, const std::string& name) {
    for (const Parameter& parameter : parameters) {
        if (equalNoCase(parameter.name, name)) {
            return &parameter;
        }
    }
    return nullptr;
}

// A cell takes the type of its column's parameter; a column without one takes the
// type the cell's text shows.
bool readCell(Reader& r, const std::string& place, const Json& value, const Parameter* parameter, FamilyCell* out) {
    // Tested before the column's type, so "*" means "take the default" even in a string column;
    // such a column cannot hold a lone star as its value.
    if (value.is_string() && value.get<std::string>() == "*") {
        out->isDefault = true;
        return true;
    }
    out->isDefault = false;
    int type = 0;
    // The parameter's type wins over what the cell looks like: with a double parameter, 5 is read
    // as 5.0, and with a string parameter, 5 is refused. Without a parameter, 5 is an integer and
    // 5.5 a double.
    if (parameter != nullptr) {
        type = parameter->value.type;
    } else if (value.is_string()) {
        type = PARAM_STRING;
    } else if (value.is_boolean()) {
        type = PARAM_BOOLEAN;
    } else if (isInteger(value)) {
        type = PARAM_INTEGER;
    } else if (value.is_number()) {
        type = PARAM_DOUBLE;
    } else {
        // Null, arrays and objects end up here. Passing false makes expect() word the fault and
        // return false.
        return expect(r, place, value, false, "a value or \"*\"");
    }
    return valueOfType(r, place, value, type, &out->value);
}

// Nested tables deeper than this are refused: no family is that deep, and the reader
// must not run out of stack on a hostile file.
constexpr int maxFamilyDepth = 16;

// Fills the columns first and then the instances, whatever the order of the keys in the file,
// because the cells are matched against out->columns. A nested table brings columns of its own but
// looks up its parameters in the same model's list.
bool readFamilyTable(Reader& r, const std::string& place, const Json& value, const std::vector<Parameter>& parameters,
                     FamilyTable* out, int depth = 1) {
    if (!objectWith(r, place, value, {"columns", "instances"})) {
        return false;
    }
    // The top table is depth 1, so a 17th level is refused. This limit bites before maxNesting
    // does: each table adds its object, the instances array and the row object, so 16 tables put
    // the innermost row at level 1 + 16 * 3 = 49, below 64.
    if (depth > maxFamilyDepth) {
        return r.fail(place, "family tables nested deeper than " + std::to_string(maxFamilyDepth));
    }
    if (const Json* columns = member(value, "columns")) {
        std::string here = at(place, "columns");
        if (!expect(r, here, *columns, columns->is_array(), "an array")) {
            return false;
        }
        std::set<std::string> seen;
        for (size_t i = 0; i < columns->size(); ++i) {
            const Json& item = (*columns)[i];
            std::string there = at(here, i);
            FamilyColumn column;
            // A bare string is the short form of a column and leaves the kind at the default of
            // FamilyColumn; the object form can set another kind. familyTableJson writes the short
            // form for kind 1.
            if (item.is_string()) {
                column.name = item.get<std::string>();
            } else {
                if (!objectWith(r, there, item, {"name", "kind"}) ||
                    !stringMember(r, there, item, "name", &column.name) ||
                    !intMember(r, there, item, "kind", INT32_MIN, INT32_MAX, &column.kind)) {
                    return false;
                }
            }
            if (!nameText(r, there, column.name, 31)) {
                return false;
            }
            // Cells are found by column name without regard to case, so two columns that differ
            // only in case would leave the second one out of reach.
            if (!seen.insert(lower(column.name)).second) {
                return r.fail(there, "the column \"" + column.name + "\" is given twice");
            }
            out->columns.push_back(column);
        }
    }
    if (const Json* rows = member(value, "instances")) {
        std::string here = at(place, "instances");
        if (!expect(r, here, *rows, rows->is_array(), "an array")) {
            return false;
        }
        for (size_t i = 0; i < rows->size(); ++i) {
            const Json& item = (*rows)[i];
            std::string there = at(here, i);
            if (!objectWith(r, there, item, {"name", "cells", "verification", "broken", "familyTable", "simulate"})) {
                return false;
            }
            FamilyRow row;
            if (member(item, "name") == nullptr) {
                return r.fail(there, "the instance has no \"name\"");
            }
            if (!stringMember(r, there, item, "name", &row.name) || !nameText(r, at(there, "name"), row.name, 31)) {
                return false;
            }
            // These characters have a meaning in references and paths: parseModelRef takes
            // "INST<GEN>.type" apart at <, > and the last dot, and refuses names with separators.
            // An instance named with one of them could not be referred to.
            if (row.name.find_first_of("<>.\\/:") != std::string::npos) {
                return r.fail(at(there, "name"), "an instance name holds none of < > . \\ / :");
            }
            // Gives the row one cell per column at the same index, so cells[i] belongs to
            // columns[i]. Columns the row does not mention keep a cell in its initial state.
            row.cells.resize(out->columns.size());
            if (const Json* cells = member(item, "cells")) {
                std::string cellsAt = at(there, "cells");
                if (!expect(r, cellsAt, *cells, cells->is_object(), "an object")) {
                    return false;
                }
                for (auto it = cells->begin(); it != cells->end(); ++it) {
                    // Searches for the column by name; `column` equal to the number of columns
                    // after the loop means the key names none, which is a fault rather than a cell
                    // to ignore.
                    size_t column = 0;
                    while (column < out->columns.size() && !equalNoCase(out->columns[column].name, it.key())) {
                        ++column;
                    }
                    if (column == out->columns.size()) {
                        return r.fail(cellsAt, "unknown column \"" + it.key() + "\"");
                    }
                    // Only columns of kind 1 take their type from a parameter. For other kinds,
                    // and for a name the model has no parameter for, the null pointer makes
                    // readCell go by the form of the value.
                    const Parameter* parameter =
                        out->columns[column].kind == 1 ? findParameter(parameters, it.key()) : nullptr;
                    if (!readCell(r, at(cellsAt, it.key()), it.value(), parameter, &row.cells[column])) {
                        return false;
                    }
                }
            }
            if (!intMember(r, there, item, "verification", 0, 2, &row.verification) ||
                !boolMember(r, there, item, "broken", &row.broken)) {
                return false;
            }
            // `nested` is a vector, but the reader puts at most one table in it, for the one
            // "familyTable" key. familyTableJson and familyRowAt use just the first element.
            if (const Json* nested = member(item, "familyTable")) {
                FamilyTable table;
                if (!readFamilyTable(r, at(there, "familyTable"), *nested, parameters, &table, depth + 1)) {
                    return false;
                }
                row.nested.push_back(table);
            }
            if (const Json* simulate = member(item, "simulate")) {
                std::string simAt = at(there, "simulate");
                if (!objectWith(r, simAt, *simulate, {"regeneration"})) {
                    return false;
                }
                if (const Json* regeneration = member(*simulate, "regeneration")) {
                    RegenerationOutcome outcome;
                    if (!readRegeneration(r, at(simAt, "regeneration"), *regeneration, &outcome)) {
                        return false;
                    }
                    row.regeneration = outcome;
                }
            }
            out->rows.push_back(row);
        }
    }
    return true;
}

// Reads the content of a drawing or a format; the type check is made by readModel. Every key is
// optional, and a format reference must name a model of type frm.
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
            Sheet sheet;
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

// Used for both children and parents. Each entry has a type from 1 to 20 and a list of targets; a
// target must name a model, while its state may be missing and then keeps its default.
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
                if (member(ref, "model") == nullptr) {
                    return r.fail(refAt, "the reference has no \"model\"");
                }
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

// Reads the scripted behaviour of a model. The parts stored as optionals are set only when their
// key is present; the others keep their defaults.
bool readSimulation(Reader& r, const std::string& place, const Json& value, Simulation* out) {
    if (!objectWith(r, place, value,
                    {"retrieval", "retrievalErrors", "failedFeatures", "regeneration", "regenerationStatus",
                     "modelCheck", "cannotSave"})) {
        return false;
    }
    if (member(value, "retrieval") != nullptr) {
        int code = 0;
        // Only negative codes are allowed, so a file cannot script a retrieval that "fails" with 0
        // or a positive answer. Leaving the key out is the way to have none scripted.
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
        // Pairs each key with the list it fills, so one loop reads all three. The pointers lead
        // into the local `lists`, which is why it is copied to `out` only after the loop.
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
        out->failedFeatures = lists;
    }
    if (const Json* regeneration = member(value, "regeneration")) {
        RegenerationOutcome outcome;
        if (!readRegeneration(r, at(place, "regeneration"), *regeneration, &outcome)) {
            return false;
        }
        out->regeneration = outcome;
    }
    if (!intMember(r, place, value, "regenerationStatus", 0, 2, &out->regenerationStatus)) {
        return false;
    }
    if (const Json* check = member(value, "modelCheck")) {
        std::string here = at(place, "modelCheck");
        if (!objectWith(r, here, *check, {"errors", "warnings", "saved"}) ||
            !intMember(r, here, *check, "errors", 0, INT32_MAX, &out->modelCheck.errors) ||
            !intMember(r, here, *check, "warnings", 0, INT32_MAX, &out->modelCheck.warnings) ||
            !boolMember(r, here, *check, "saved", &out->modelCheck.saved)) {
            return false;
        }
    }
    return boolMember(r, place, value, "cannotSave", &out->cannotSave);
}

// Instance names are unique in the whole tree of a family: each names one model.
bool uniqueRows(Reader& r, const FamilyTable& table, std::set<std::string>* seen) {
    for (const FamilyRow& row : table.rows) {
        // One set is passed down through all levels, so the same name in two different branches is
        // refused as well as a repeat in one table. findFamilyRow takes the first row of a name
        // and relies on there being no other.
        if (!seen->insert(lower(row.name)).second) {
            return r.fail("familyTable", "the instance \"" + row.name + "\" is given twice");
        }
        for (const FamilyTable& nested : row.nested) {
            if (!uniqueRows(r, nested, seen)) {
                return false;
            }
        }
    }
    return true;
}

// Checks the whole model and fills `out`. The order matters: the type comes first because the
// sections below are allowed only for certain types, and the parameters come before the family
// table because its cells take their types from them.
bool readModel(Reader& r, const Json& top, const std::string& fileName, ModelFile* out) {
    if (!objectWith(r, "", top,
                    {"name", "type", "subtype", "skeleton", "material", "materials", "parameters", "features",
                     "familyTable", "drawing", "mfg", "dependencies", "declared", "layers", "simplifiedReps",
                     "symbolicRep", "externalReferences", "simulate"})) {
        return false;
    }
    // What the file name says: "bolt.prt.3" names the model bolt of type prt.
    std::string fileBase;
    std::string fileType;
    if (!fileName.empty()) {
        // Takes the base apart in two steps. "bolt.prt.3" loses ".3" since only digits follow the
        // last dot, then splits into "bolt" and "prt". "bolt.prt" has no such suffix and only
        // splits. A name without a dot leaves both parts empty, and the checks against them are
        // then skipped.
        std::string base = fileName;
        size_t dot = base.rfind('.');
        if (dot != std::string::npos && dot + 1 < base.size() &&
            base.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
            base.erase(dot);
        }
        dot = base.rfind('.');
        if (dot != std::string::npos) {
            fileBase = base.substr(0, dot);
            fileType = lower(base.substr(dot + 1));
        }
    }
    const Json* type = member(top, "type");
    if (type == nullptr) {
        return r.fail("", "the model has no \"type\"");
    }
    if (!stringMember(r, "", top, "type", &out->type)) {
        return false;
    }
    // The lookup accepts any case, so "PRT" is valid. The text is lowered right after, which the
    // comparisons with "prt", "asm" and the others further down depend on.
    if (modelTypeCode(out->type) < 0) {
        return r.fail("type", "unknown model type \"" + out->type + "\"");
    }
    out->type = lower(out->type);
    if (!fileType.empty() && fileType != out->type) {
        return r.fail("type", "the model is of type \"" + out->type + "\" but its file name says \"" + fileType + "\"");
    }
    // The name is optional, since the file name can supply it. When both are there they must agree
    // without regard to case; the spelling in the file's content is the one kept.
    if (member(top, "name") != nullptr) {
        std::string name;
        if (!stringMember(r, "", top, "name", &name) || !nameText(r, "name", name, 80)) {
            return false;
        }
        if (name.find_first_of("<>.\\/:") != std::string::npos) {
            return r.fail("name", "a model name holds none of < > . \\ / :");
        }
        if (!fileBase.empty() && !equalNoCase(name, fileBase)) {
            return r.fail("name", "the model is named \"" + name + "\" but its file is \"" + fileName + "\"");
        }
        out->name = name;
    }
    // Kept as an optional, so that a model without the key can be told from one that states its
    // subtype, even if that equals the default for the type.
    if (member(top, "subtype") != nullptr) {
        int subtype = 0;
        if (!intMember(r, "", top, "subtype", 0, 30, &subtype)) {
            return false;
        }
        out->subtype = subtype;
    }
    if (!boolMember(r, "", top, "skeleton", &out->skeleton) || !stringMember(r, "", top, "material", &out->material)) {
        return false;
    }
    if (const Json* materials = member(top, "materials")) {
        if (!stringList(r, "materials", *materials, &out->materials)) {
            return false;
        }
    }
    if (const Json* parameters = member(top, "parameters")) {
        if (!readParameters(r, "parameters", *parameters, &out->parameters)) {
            return false;
        }
    }
    if (const Json* features = member(top, "features")) {
        if (!readFeatures(r, "features", *features, &out->features)) {
            return false;
        }
    }
    // Read into a local first and stored only after uniqueRows has gone through the whole tree,
    // which needs all levels read. readFamilyTable alone cannot see a name repeated in another
    // branch.
    if (const Json* table = member(top, "familyTable")) {
        if (out->type != "prt" && out->type != "asm") {
            return r.fail("familyTable", "only parts and assemblies have a family table");
        }
        FamilyTable familyTable;
        std::set<std::string> names;
        if (!readFamilyTable(r, "familyTable", *table, out->parameters, &familyTable) ||
            !uniqueRows(r, familyTable, &names)) {
            return false;
        }
        out->familyTable = familyTable;
    }
    if (const Json* drawing = member(top, "drawing")) {
        if (out->type != "drw" && out->type != "frm") {
            return r.fail("drawing", "only drawings and formats have drawing content");
        }
        DrawingContent content;
        if (!readDrawing(r, "drawing", *drawing, &content)) {
            return false;
        }
        out->drawing = content;
    }
    if (const Json* mfg = member(top, "mfg")) {
        if (out->type != "mfg") {
            return r.fail("mfg", "only manufacturing models have manufacturing content");
        }
        MfgContent content;
        if (!objectWith(r, "mfg", *mfg, {"type", "assembly"}) ||
            !intMember(r, "mfg", *mfg, "type", INT32_MIN, INT32_MAX, &content.type)) {
            return false;
        }
        if (const Json* assembly = member(*mfg, "assembly")) {
            if (!modelRefText(r, "mfg.assembly", *assembly, "asm", &content.assembly)) {
                return false;
            }
        }
        out->mfg = content;
    }
    if (const Json* dependencies = member(top, "dependencies")) {
        if (!modelRefList(r, "dependencies", *dependencies, &out->dependencies)) {
            return false;
        }
    }
    if (const Json* declared = member(top, "declared")) {
        if (!modelRefList(r, "declared", *declared, &out->declared)) {
            return false;
        }
    }
    if (const Json* layers = member(top, "layers")) {
        if (!expect(r, "layers", *layers, layers->is_array(), "an array")) {
            return false;
        }
        for (size_t i = 0; i < layers->size(); ++i) {
            std::string here = at("layers", i);
            const Json& item = (*layers)[i];
            Layer layer;
            if (!objectWith(r, here, item, {"name", "status"}) || !stringMember(r, here, item, "name", &layer.name) ||
                !nameText(r, at(here, "name"), layer.name, 31) ||
                !intMember(r, here, item, "status", -1, 5, &layer.status)) {
                return false;
            }
            // The range -1..5 still lets 0 and 4 through, so the two values that are no display
            // status are taken out here.
            if (layer.status == 0 || layer.status == 4) {
                return r.fail(at(here, "status"), "the display status is one of 1, 2, 3, 5, -1");
            }
            out->layers.push_back(layer);
        }
    }
    if (const Json* reps = member(top, "simplifiedReps")) {
        if (!intList(r, "simplifiedReps", *reps, &out->simplifiedReps)) {
            return false;
        }
    }
    if (!boolMember(r, "", top, "symbolicRep", &out->symbolicRep)) {
        return false;
    }
    if (const Json* refs = member(top, "externalReferences")) {
        if (!objectWith(r, "externalReferences", *refs, {"children", "parents"})) {
            return false;
        }
        if (const Json* children = member(*refs, "children")) {
            if (!readExtRefs(r, "externalReferences.children", *children, &out->externalChildren)) {
                return false;
            }
        }
        if (const Json* parents = member(*refs, "parents")) {
            if (!readExtRefs(r, "externalReferences.parents", *parents, &out->externalParents)) {
                return false;
            }
        }
    }
    if (const Json* simulate = member(top, "simulate")) {
        if (!readSimulation(r, "simulate", *simulate, &out->simulate)) {
            return false;
        }
    }
    return true;
}

// Keys that occur twice in one object are refused: the second would silently win.
struct DuplicateKeys {
    // One open object or array. An object uses `key` and `keys`; an array uses `index`, which
    // starts at -1 so that the first element moves it to 0.
    struct Frame {
        bool array = false;
        long index = -1;
        std::string key;
        std::set<std::string> keys;
    };
    // The containers open at this moment, the outermost first. The finished tree keeps no trace of
    // a repeated key, so the check has to follow the parser's events.
    std::vector<Frame> frames;
    std::string place;  // of the first duplicate, "" when there is none
    // The greatest number of containers open at once: 1 for a flat object, 0 for a lone number.
    // readModelText compares it with maxNesting before anything recursive runs.
    size_t deepest = 0;

    // Joins the positions of the outermost `depth` frames, an index for an array and the current
    // key for an object.
    std::string pathTo(size_t depth) const {
        std::string path;
        for (size_t i = 0; i < depth; ++i) {
            path = frames[i].array ? at(path, static_cast<size_t>(frames[i].index)) : at(path, frames[i].key);
        }
        return path;
    }

    // Called for each parser event. In {"a":[1,{"b":1,"b":2}]} the 1 moves the array's index to 0
    // and the inner object moves it to 1. The second "b" is then found in that object's keys,
    // pathTo(2) gives "a[1]", and the place becomes "a[1].b".
    void event(Json::parse_event_t kind, const Json& parsed) {
        switch (kind) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // A container that is itself an array element has to advance the index of its
                // parent before its own frame is pushed; afterwards back() would be the new frame.
                // Plain elements do the same under the value event.
                if (!frames.empty() && frames.back().array) {
                    ++frames.back().index;
                }
                frames.push_back(Frame());
                frames.back().array = kind == Json::parse_event_t::array_start;
                deepest = std::max(deepest, frames.size());
                break;
            case Json::parse_event_t::key: {
                Frame& frame = frames.back();
                frame.key = parsed.get<std::string>();
                // Only the first duplicate is recorded; the parse itself goes on to the end.
                if (!frame.keys.insert(frame.key).second && place.empty()) {
                    place = at(pathTo(frames.size() - 1), frame.key);
                }
                break;
            }
            case Json::parse_event_t::value:
                if (!frames.empty() && frames.back().array) {
                    ++frames.back().index;
                }
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames.empty()) {
                    frames.pop_back();
                }
                break;
        }
    }
};

// "syntax error while parsing value - invalid literal; last read: 'x'" from the
// parser's message, without its exception name and place.
std::string syntaxFault(const std::string& message) {
    std::string text = message;
    // Strips the exception name in brackets, then "parse error at line ..., column ...: ", as
    // readModelText gives its own place. A message of another kind, such as a number overflow,
    // loses only the bracketed part. A text of neither shape comes back unchanged.
    if (text.compare(0, 1, "[") == 0 && text.find("] ") != std::string::npos) {
        text = text.substr(text.find("] ") + 2);
    }
    size_t colon = text.find(": ");
    if (text.compare(0, 11, "parse error") == 0 && colon != std::string::npos) {
        text = text.substr(colon + 2);
    }
    return text;
}

// No model file nests this deep; a deeper one is refused before anything walks it.
constexpr size_t maxNesting = 64;

// The host's texts hold one character per byte (Latin-1); the files are UTF-8 JSON. A
// character the host cannot hold becomes "?".
std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    // Each byte from 0x80 up becomes two: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. Any
    // byte string therefore turns into valid UTF-8, which the JSON library demands when it writes.
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8ToLatin1(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the character takes. This is right only for valid
        // UTF-8, where a continuation byte never comes first; the parser has made sure of that.
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (length == 1) {
            out += static_cast<char>(c);
        } else if (length == 2 && i + 1 < text.size()) {
            // Joins five bits of the first byte with six of the second: C3 A9 gives (3 << 6) |
            // 0x29 = 0xE9, which fits in a byte. C4 81 gives 0x101, which does not, and becomes
            // "?". Three-byte and four-byte characters always lie above 0xFF and give one "?"
            // each.
            unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            out += code <= 0xFF ? static_cast<char>(code) : '?';
        } else {
            out += '?';
        }
        i += length;
    }
    return out;
}

// A copy with every string and key recoded (the parser has checked that the input is
// UTF-8 and not nested too deep).
Json recoded(const Json& value, bool toUtf8) {
    auto recode = [toUtf8](const std::string& text) { return toUtf8 ? latin1ToUtf8(text) : utf8ToLatin1(text); };
    if (value.is_string()) {
        return recode(value.get<std::string>());
    }
    if (value.is_array()) {
        // Starts as an explicit array, as the object below starts as an object. A default Json is
        // null, so an empty list or object would otherwise come out as null and fail its kind
        // check.
        Json copy = Json::array();
        for (const Json& item : value) {
            copy.push_back(recoded(item, toUtf8));
        }
        return copy;
    }
    if (value.is_object()) {
        Json copy = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Keys are recoded as well as values, because some of them are data: the keys of
            // "cells" are compared with column names, which are values. The ordered JSON type
            // keeps the members in their original order.
            copy[recode(it.key())] = recoded(it.value(), toUtf8);
        }
        return copy;
    }
    return value;
}

// ---- Writing -------------------------------------------------------------------------------

Json valueJson(const ParamValue& value) {
    // The counterpart of valueOfType: the type code decides which field is valid, and every code
    // without its own case is taken from the integer field.
    switch (value.type) {
        case PARAM_DOUBLE:
            return value.number;
        case PARAM_STRING:
            return value.text;
        case PARAM_BOOLEAN:
            return value.boolean;
        default:
            return value.integer;
    }
}

Json parametersJson(const std::vector<Parameter>& parameters) {
    Json list = Json::array();
    for (const Parameter& parameter : parameters) {
        Json item = Json::object();
        item["name"] = parameter.name;
        std::string typeName;
        for (const ParamTypeRow& row : paramTypeTable) {
            if (row.code == parameter.value.type) {
                typeName = row.text;
            }
        }
        // A code without a name in the table is written as a number, the form readParameters
        // accepts for it.
        if (typeName.empty()) {
            item["type"] = parameter.value.type;
        } else {
            item["type"] = typeName;
        }
        // A void parameter or an unnamed code with integer 0 is written without a value, which the
        // reader allows for just these types. A value other than 0 is written, so it is not lost.
        // Named types always get their value, as the reader insists on it.
        bool valueless = (parameter.value.type == PARAM_VOID || typeName.empty()) && parameter.value.integer == 0;
        if (!valueless) {
            item["value"] = valueJson(parameter.value);
        }
        if (parameter.unreadable) {
            item["unreadable"] = true;
        }
        list.push_back(item);
    }
    return list;
}

Json regenerationJson(const RegenerationOutcome& outcome) {
    Json item = Json::object();
    item["result"] = outcome.result;
    if (!outcome.failingFeatures.empty()) {
        item["failingFeatures"] = outcome.failingFeatures;
    }
    if (outcome.notifyResult) {
        item["notifyResult"] = *outcome.notifyResult;
    }
    return item;
}

// Writes the table in the form readFamilyTable reads, calling itself for nested tables. Defaults
// are left out of the rows, so the defaults of FamilyRow and the conditions here have to change
// together.
Json familyTableJson(const FamilyTable& table) {
    Json item = Json::object();
    Json columns = Json::array();
    for (const FamilyColumn& column : table.columns) {
        if (column.kind == 1) {
            columns.push_back(column.name);
        } else {
            Json entry = Json::object();
            entry["name"] = column.name;
            entry["kind"] = column.kind;
            columns.push_back(entry);
        }
    }
    item["columns"] = columns;
    Json rows = Json::array();
    for (const FamilyRow& row : table.rows) {
        Json entry = Json::object();
        entry["name"] = row.name;
        // Every column gets a cell, "*" where the row has the default. A row with fewer cells than
        // there are columns, as code can build one, counts as having defaults for the rest.
        if (!table.columns.empty()) {
            Json cells = Json::object();
            for (size_t i = 0; i < table.columns.size(); ++i) {
                bool isDefault = i >= row.cells.size() || row.cells[i].isDefault;
                cells[table.columns[i].name] = isDefault ? Json("*") : valueJson(row.cells[i].value);
            }
            entry["cells"] = cells;
        }
        // 2 is left out as the default; the reader then leaves FamilyRow's initial value in place.
        if (row.verification != 2) {
            entry["verification"] = row.verification;
        }
        if (row.broken) {
            entry["broken"] = true;
        }
        if (!row.nested.empty()) {
            entry["familyTable"] = familyTableJson(row.nested.front());
        }
        if (row.regeneration) {
            entry["simulate"] = Json::object();
            entry["simulate"]["regeneration"] = regenerationJson(*row.regeneration);
        }
        rows.push_back(entry);
    }
    item["instances"] = rows;
    return item;
}

Json extRefsJson(const std::vector<ExtRefEntry>& entries) {
    Json list = Json::array();
    for (const ExtRefEntry& entry : entries) {
        Json item = Json::object();
        item["type"] = entry.type;
        Json refs = Json::array();
        for (const ExtRefTarget& target : entry.references) {
            Json ref = Json::object();
            ref["model"] = target.model;
            // State 1 is left out, so a target without "state" must start out as 1 when it is read
            // back.
            if (target.state != 1) {
                ref["state"] = target.state;
            }
            refs.push_back(ref);
        }
        item["references"] = refs;
        list.push_back(item);
    }
    return list;
}

// Builds the JSON of a model, leaving out members that are empty or at their default to keep the
// files short. Each condition must agree with the default of its struct, or a model changes when
// it is written and read again. The keys appear in the file in the order they are added here.
Json modelJson(const ModelFile& model) {
    Json top = Json::object();
    if (model.name) {
        top["name"] = *model.name;
    }
    top["type"] = model.type;
    if (model.subtype) {
        top["subtype"] = *model.subtype;
    }
    if (model.skeleton) {
        top["skeleton"] = true;
    }
    if (!model.material.empty()) {
        top["material"] = model.material;
    }
    if (!model.materials.empty()) {
        top["materials"] = model.materials;
    }
    if (!model.parameters.empty()) {
        top["parameters"] = parametersJson(model.parameters);
    }
    if (!model.features.empty()) {
        Json features = Json::array();
        for (const Feature& feature : model.features) {
            Json item = Json::object();
            item["id"] = feature.id;
            // A component is recognised on reading by its "model", so its type is not written;
            // other features always carry theirs.
            bool component = feature.type == FEATURE_COMPONENT;
            if (!component) {
                item["type"] = feature.type;
            }
            if (feature.status != 0) {
                item["status"] = feature.status;
            }
            if (!feature.name.empty()) {
                item["name"] = feature.name;
            }
            if (feature.hidden) {
                item["hidden"] = true;
            }
            if (feature.embedded) {
                item["embedded"] = true;
            }
            if (component) {
                item["model"] = feature.model;
                if (feature.bulk) {
                    item["bulk"] = true;
                }
                if (feature.unplaced) {
                    item["unplaced"] = true;
                }
                // Components are placed unless the file says otherwise.
                if (!feature.placed) {
                    item["placed"] = false;
                }
                if (feature.substitute) {
                    item["substitute"] = true;
                }
                if (feature.packaged) {
                    item["packaged"] = true;
                }
                if (feature.frozen) {
                    item["frozen"] = true;
                }
                if (feature.underconstrained) {
                    item["underconstrained"] = true;
                }
            }
            if (feature.group) {
                item["group"] = Json::object();
                item["group"]["udf"] = feature.group->udf;
                item["group"]["instance"] = feature.group->instance;
            }
            if (!feature.parameters.empty()) {
                item["parameters"] = parametersJson(feature.parameters);
            }
            features.push_back(item);
        }
        top["features"] = features;
    }
    if (model.familyTable) {
        top["familyTable"] = familyTableJson(*model.familyTable);
    }
    if (model.drawing) {
        Json drawing = Json::object();
        if (!model.drawing->models.empty()) {
            drawing["models"] = model.drawing->models;
        }
        if (!model.drawing->format.empty()) {
            drawing["format"] = model.drawing->format;
        }
        if (!model.drawing->sheets.empty()) {
            Json sheets = Json::array();
            for (const Sheet& sheet : model.drawing->sheets) {
                Json item = Json::object();
                item["paperSize"] = sheet.paperSize;
                item["width"] = sheet.width;
                item["height"] = sheet.height;
                item["units"] = sheet.units;
                item["orientation"] = sheet.orientation;
                if (sheet.regeneration != 0) {
                    item["regeneration"] = sheet.regeneration;
                }
                sheets.push_back(item);
            }
            drawing["sheets"] = sheets;
        }
        top["drawing"] = drawing;
    }
    if (model.mfg) {
        Json mfg = Json::object();
        mfg["type"] = model.mfg->type;
        if (!model.mfg->assembly.empty()) {
            mfg["assembly"] = model.mfg->assembly;
        }
        top["mfg"] = mfg;
    }
    if (!model.dependencies.empty()) {
        top["dependencies"] = model.dependencies;
    }
    if (!model.declared.empty()) {
        top["declared"] = model.declared;
    }
    if (!model.layers.empty()) {
        Json layers = Json::array();
        for (const Layer& layer : model.layers) {
            Json item = Json::object();
            item["name"] = layer.name;
            item["status"] = layer.status;
            layers.push_back(item);
        }
        top["layers"] = layers;
    }
    if (!model.simplifiedReps.empty()) {
        top["simplifiedReps"] = model.simplifiedReps;
    }
    if (model.symbolicRep) {
        top["symbolicRep"] = true;
    }
    if (!model.externalChildren.empty() || !model.externalParents.empty()) {
        Json refs = Json::object();
        if (!model.externalChildren.empty()) {
            refs["children"] = extRefsJson(model.externalChildren);
        }
        if (!model.externalParents.empty()) {
            refs["parents"] = extRefsJson(model.externalParents);
        }
        top["externalReferences"] = refs;
    }
    const Simulation& sim = model.simulate;
    // Filled bit by bit and attached at the end only if something was added, so a model without
    // scripted behaviour gets no "simulate" key.
    Json simulate = Json::object();
    if (sim.retrieval) {
        simulate["retrieval"] = *sim.retrieval;
    }
    if (!sim.retrievalErrors.empty()) {
        simulate["retrievalErrors"] = sim.retrievalErrors;
    }
    // Present lists are written even when all three are empty, since an optional that is set
    // differs from one that is not.
    if (sim.failedFeatures) {
        Json lists = Json::object();
        lists["failed"] = sim.failedFeatures->failed;
        lists["childrenOfFailed"] = sim.failedFeatures->childrenOfFailed;
        lists["childrenOfExternalFailed"] = sim.failedFeatures->childrenOfExternalFailed;
        simulate["failedFeatures"] = lists;
    }
    if (sim.regeneration) {
        simulate["regeneration"] = regenerationJson(*sim.regeneration);
    }
    if (sim.regenerationStatus != 0) {
        simulate["regenerationStatus"] = sim.regenerationStatus;
    }
    // If any of the three differs from its default, all three are written together.
    if (sim.modelCheck.errors != 0 || sim.modelCheck.warnings != 0 || sim.modelCheck.saved) {
        Json check = Json::object();
        check["errors"] = sim.modelCheck.errors;
        check["warnings"] = sim.modelCheck.warnings;
        check["saved"] = sim.modelCheck.saved;
        simulate["modelCheck"] = check;
    }
    if (sim.cannotSave) {
        simulate["cannotSave"] = true;
    }
    if (!simulate.empty()) {
        top["simulate"] = simulate;
    }
    return top;
}

}  // namespace

// Ignores case and returns -1 for an unknown type, never 0 or above. readModel and parseModelRef
// use the sign as their test for a valid type.
int modelTypeCode(const std::string& typeText) {
    std::string text = lower(typeText);
    for (const TypeRow& row : typeTable) {
        if (text == row.text) {
            return row.code;
        }
    }
    return -1;
}

std::string modelTypeText(int code) {
    for (const TypeRow& row : typeTable) {
        if (row.code == code) {
            return row.text;
        }
    }
    return "";
}

// Gives 6 for "asm", 2 for "prt" and 14 for "mfg". 0 is both the subtype of several known types
// and the answer for an unknown one, so it cannot serve to check a type.
int defaultSubtype(const std::string& typeText) {
    std::string text = lower(typeText);
    for (const TypeRow& row : typeTable) {
        if (text == row.text) {
            return row.subtype;
        }
    }
    return 0;
}

// Splits "name.type" at the last dot. `ref` is written only on success, with the type in lower
// case and the name as given. For a family instance, `name` keeps the whole "INST<GEN>" text, and
// `instance` and `generic` hold its two parts.
bool parseModelRef(const std::string& text, ModelRef* ref) {
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    ModelRef parsed;
    parsed.name = text.substr(0, dot);
    parsed.type = lower(text.substr(dot + 1));
    // Since the split is at the last dot, a dot left in the name means a text such as "a.b.prt". A
    // file name with a version, "bolt.prt.3", fails on its type "3". Path separators are refused,
    // so a reference never holds a folder.
    if (modelTypeCode(parsed.type) < 0 || parsed.name.find_first_of(".\\/:") != std::string::npos) {
        return false;
    }
    size_t open = parsed.name.find('<');
    if (open != std::string::npos) {
        size_t close = parsed.name.find('>');
        // In "M8<BOLT>.prt" the name is "M8<BOLT>" with open 2 and close 7, its last index, so the
        // instance is "M8" and the generic "BOLT". Refused are an empty instance "<BOLT>", an
        // empty generic "M8<>", text after the first ">", a missing ">" and a second "<".
        if (open == 0 || close != parsed.name.size() - 1 || close <= open + 1 ||
            parsed.name.find('<', open + 1) != std::string::npos) {
            return false;
        }
        parsed.instance = parsed.name.substr(0, open);
        parsed.generic = parsed.name.substr(open + 1, close - open - 1);
    } else if (parsed.name.find('>') != std::string::npos) {
        return false;
    }
    *ref = parsed;
    return true;
}

// Parses, checks nesting and duplicate keys, recodes to Latin-1 and then reads the model. `model`
// and `fault` may be null when the caller has no use for them. On false, `model` is untouched and
// `fault` says where and why; on true, `fault` is untouched.
bool readModelText(const std::string& text, const std::string& fileName, ModelFile* model, std::string* fault) {
    Reader r;
    DuplicateKeys duplicates;
    Json top;
    try {
        // The callback only watches; returning true keeps every value in the tree.
        top = Json::parse(text, [&duplicates](int, Json::parse_event_t kind, Json& parsed) {
            duplicates.event(kind, parsed);
            return true;
        });
    } catch (const Json::parse_error& error) {
        size_t end = error.byte == 0 ? 0 : std::min<size_t>(error.byte - 1, text.size());
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        r.fail("line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1),
               "not valid JSON: " + syntaxFault(error.what()));
        if (fault != nullptr) {
            *fault = r.fault;
        }
        return false;
    } catch (const Json::exception& error) {
        // A number too large for any value ("1e400") is no parse error to the parser.
        r.fail("", "not valid JSON: " + syntaxFault(error.what()));
        if (fault != nullptr) {
            *fault = r.fault;
        }
        return false;
    }
    // The model is built in a local, so a fault halfway leaves the caller's model as it was.
    ModelFile parsed;
    bool ok = true;
    // Nesting is tested first because recoded() calls itself once per level. Duplicates have to be
    // reported before reading, as the tree no longer shows them.
    if (duplicates.deepest > maxNesting) {
        ok = r.fail("", "nested deeper than " + std::to_string(maxNesting) + " levels");
    } else if (!duplicates.place.empty()) {
        ok = r.fail(duplicates.place, "the key is given twice");
    } else {
        // From here on all texts are in the host's encoding, so names, their lengths and the texts
        // of the faults from readModel are counted and shown in single-byte characters.
        top = recoded(top, false);
        ok = readModel(r, top, fileName, &parsed);
    }
    if (!ok) {
        if (fault != nullptr) {
            *fault = r.fault;
        }
        return false;
    }
    if (model != nullptr) {
        *model = std::move(parsed);
    }
    return true;
}

std::string writeModelText(const ModelFile& model) {
    // The recoding has to come before dump(), which throws on strings that are not valid UTF-8.
    // The result is indented by two spaces and ends with a newline.
    return recoded(modelJson(model), true).dump(2) + "\n";
}

// Searches depth first without regard to case. On success `path` holds the row names from the top
// table down to the instance, spelled as in the table, ready for familyRowAt. On failure `path` is
// left alone.
bool findFamilyRow(const FamilyTable& table, const std::string& name, std::vector<std::string>* path) {
    for (const FamilyRow& row : table.rows) {
        if (equalNoCase(row.name, name)) {
            path->assign(1, row.name);
            return true;
        }
        for (const FamilyTable& nested : row.nested) {
            // The nested call fills its own vector, which is then put behind this row's name. A
            // row B in the table nested under A gives {"A", "B"}.
            std::vector<std::string> below;
            if (findFamilyRow(nested, name, &below)) {
                path->assign(1, row.name);
                path->insert(path->end(), below.begin(), below.end());
                return true;
            }
        }
    }
    return false;
}

// Follows a path of instance names, one table level per name. An empty path gives null, as does a
// name that is not in its table. The pointer leads into `table` and holds only until the rows are
// changed.
const FamilyRow* familyRowAt(const FamilyTable& table, const std::vector<std::string>& path) {
    const FamilyTable* current = &table;
    const FamilyRow* found = nullptr;
    for (size_t depth = 0; depth < path.size(); ++depth) {
        if (current == nullptr) {
            return nullptr;
        }
        found = nullptr;
        for (const FamilyRow& row : current->rows) {
            if (equalNoCase(row.name, path[depth])) {
                found = &row;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        // Moves to the table nested in the row just found. Null is no fault yet: if the path ends
        // here the row is the answer, and only a further name makes the check at the top of the
        // loop give up.
        current = found->nested.empty() ? nullptr : &found->nested.front();
    }
    return found;
}

FamilyRow* familyRowAt(FamilyTable& table, const std::vector<std::string>& path) {
    // The cast to const picks the other overload; without it this function would call itself
    // forever. Taking the const away again is allowed because the table was passed in as
    // non-const.
    return const_cast<FamilyRow*>(familyRowAt(static_cast<const FamilyTable&>(table), path));
}

}  // namespace standin
