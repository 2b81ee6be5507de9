// The values every part of a model file is made of: model types, names, model references,
// parameters and regeneration outcomes, and the host's Latin-1 texts in UTF-8 files.
#include "modelFileJson.h"

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace standin {

namespace modelfile {

namespace {

// Checks JSON values and turns them into the host-side types, and translates between type texts
// and their numeric codes. The readers share one Reader: whichever finds something wrong stores
// the place and reason through fail and answers false, and its callers pass that false straight
// up. Small checks such as expect, readInt and member carry the larger readers, which extend the
// place text with at as they go down. An output may be partly filled when a reader answers false.
// recoded stands apart from that path and copies a whole JSON tree, while parseModelRef takes no
// Reader and leaves the wording of a fault to modelRefText.
struct TypeRow {
    const char* text;
    int code;
    int subtype;
};

// The texts must be lower case, because the lookups lower only the text they are asked for. Codes
// must not be negative: parseModelRef takes a negative code as "unknown type".
constexpr TypeRow typeTable[] = {
    {"asm", 1, 6},  {"prt", 2, 2},   {"drw", 4, 0},   {"sec", 7, 0},   {"lay", 19, 0},
    {"frm", 33, 0}, {"mfg", 37, 14}, {"rep", 105, 0}, {"mrk", 116, 0}, {"dgm", 121, 0},
};

// Words the "found ..." half of expect's message. The integer test has to come before is_number,
// which is true for integers as well.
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

// Reads an integer within low..high, both ends included. *out is written only on success.
bool readInt(Reader& r, const std::string& place, const Json& value, long long low, long long high, long long* out) {
    if (!expect(r, place, value, isInteger(value), "an integer")) {
        return false;
    }
    // The parser keeps large positive numbers as unsigned, and get<long long> would wrap them:
    // 18446744073709551615 would become -1 and could pass the range test below.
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

// Matches exactly, case included, unlike the model type lookups. 0 means "no such name", which
// readParameters turns into a fault.
int paramTypeCode(const std::string& text) {
    for (const ParamTypeRow& row : paramTypeTable) {
        if (text == row.text) {
            return row.code;
        }
    }
    return 0;
}

// The host's texts hold one character per byte (Latin-1); the files are UTF-8 JSON. A
// character the host cannot hold becomes "?".
std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A byte from 0x80 up becomes two: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
            // 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The reverse of latin1ToUtf8, relying on input already checked as UTF-8, since the lead byte
// alone decides how many bytes are skipped. A three- or four-byte character yields a single "?",
// not one per byte.
std::string utf8ToLatin1(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (length == 1) {
            out += static_cast<char>(c);
        } else if (length == 2 && i + 1 < text.size()) {
            // Joins five bits of the lead byte with six of the next: 0xC3 0xA9 gives (3 << 6) |
            // 0x29 = 0xE9, which fits. 0xC4 0x80 gives 0x100, one past the last Latin-1 character,
            // and becomes "?".
            unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            out += code <= 0xFF ? static_cast<char>(code) : '?';
        } else {
            out += '?';
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char matters: Latin-1 bytes from 0x80 up are negative where char is
        // signed, and tolower is undefined for such values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return lower(a) == lower(b);
}

// An empty place means the top of the file, so the key stands alone without a leading dot.
std::string at(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
}

std::string at(const std::string& place, size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

// The caller works out `ok` itself; `value` is looked at only to name its kind in the fault, and
// `wanted` completes "expected ...".
bool expect(Reader& r, const std::string& place, const Json& value, bool ok, const char* wanted) {
    if (ok) {
        return true;
    }
    return r.fail(place, std::string("expected ") + wanted + ", found " + kindOf(value));
}

bool isInteger(const Json& value) {
    return value.is_number_integer() || value.is_number_unsigned();
}

// Refusing unknown keys makes a misspelt optional key a fault instead of a silently missing value.
// It does not demand that any key be present; callers test that with member.
bool objectWith(Reader& r, const std::string& place, const Json& value, std::initializer_list<const char*> allowed) {
    if (!expect(r, place, value, value.is_object(), "an object")) {
        return false;
    }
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

// The pointer leads into `object` itself, so it is good only as long as that object lives
// unchanged.
const Json* member(const Json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// An absent key is no fault: the answer is true and *out keeps what the caller put there as the
// default. The other ...Member readers do the same, so a required key needs its own test with
// member. low and high must lie within int, as the result is narrowed without another check.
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

// Integers are accepted too, so 3 and 3.0 read alike.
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

bool intList(Reader& r, const std::string& place, const Json& value, std::vector<int>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    // The list replaces whatever *out held, whereas readParameters appends.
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

// Hands back the text as written, not the parsed parts. A null onlyType accepts every known type;
// otherwise it must be lower case, because parseModelRef lowers the type: "Bolt.PRT" passes for
// "prt" and is stored as "Bolt.PRT".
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

// The length is counted in bytes, which equals characters only for text already in Latin-1. Bytes
// from 0x80 up are allowed; only 0x00 to 0x1F and 0x7F are refused.
bool nameText(Reader& r, const std::string& place, const std::string& name, size_t capacity) {
    if (name.empty()) {
        return r.fail(place, "the name is empty");
    }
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

bool valueOfType(Reader& r, const std::string& place, const Json& value, int type, ParamValue* out) {
    // Set before the value is checked, so the type is already changed when the answer is false.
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
            // The host holds a string value in one line of its own.
            if (out->text.size() > 80) {
                return r.fail(place, "a string value is longer than 80 characters");
            }
            return true;
        case PARAM_BOOLEAN:
            if (!expect(r, place, value, value.is_boolean(), "true or false")) {
                return false;
            }
            out->boolean = value.get<bool>();
            return true;
        // Integers, note ids and any code without a case of its own are read as 32-bit integers. A
        // JSON 3.0 is refused here, since it parses as a floating-point number.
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

// Appends to *out. Duplicates are looked for only within this array, not among parameters *out
// already held.
bool readParameters(Reader& r, const std::string& place, const Json& value, std::vector<Parameter>* out) {
    if (!expect(r, place, value, value.is_array(), "an array")) {
        return false;
    }
    std::set<std::string> seen;
    out->reserve(out->size() + value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        std::string here = at(place, i);
        const Json& item = value[i];
        if (!objectWith(r, here, item, {"name", "type", "value", "unreadable"})) {
            return false;
        }
        Parameter parameter;
        // Tested separately because stringMember answers true for a missing key, and the fault
        // would then speak of an empty name.
        const Json* name = member(item, "name");
        if (name == nullptr) {
            return r.fail(here, "the parameter has no \"name\"");
        }
        if (!stringMember(r, here, item, "name", &parameter.name) ||
            !nameText(r, at(here, "name"), parameter.name, 31)) {
            return false;
        }
        // The set holds lowered names, so "Width" and "WIDTH" clash.
        if (!seen.insert(lower(parameter.name)).second) {
            return r.fail(at(here, "name"), "the parameter \"" + parameter.name + "\" is given twice");
        }
        // The type is settled before the value, because the code decides which JSON form
        // valueOfType accepts.
        const Json* type = member(item, "type");
        if (type == nullptr) {
            return r.fail(here, "the parameter has no \"type\"");
        }
        int code = 0;
        if (type->is_string()) {
            code = paramTypeCode(type->get<std::string>());
            if (code == 0) {
                return r.fail(at(here, "type"), "unknown value type \"" + type->get<std::string>() + "\"");
            }
        } else {
            long long number = 0;
            // This check comes before readInt only for its wording: readInt alone would ask for
            // "an integer" and not mention that a name is possible. A numeric code need not be in
            // paramTypeTable.
            if (!expect(r, at(here, "type"), *type, isInteger(*type), "a value type name or code") ||
                !readInt(r, at(here, "type"), *type, INT32_MIN, INT32_MAX, &number)) {
                return false;
            }
            code = static_cast<int>(number);
        }
        const Json* text = member(item, "value");
        if (text != nullptr) {
            if (!valueOfType(r, at(here, "value"), *text, code, &parameter.value)) {
                return false;
            }
        } else if (code == PARAM_DOUBLE || code == PARAM_STRING || code == PARAM_INTEGER || code == PARAM_BOOLEAN ||
                   code == PARAM_NOTE_ID) {
            return r.fail(here, "the parameter has no \"value\"");
        } else {
            // Void and codes outside the table may go without a value; only the type is recorded.
            // If they do give one, valueOfType reads it as an integer.
            parameter.value.type = code;
        }
        if (!boolMember(r, here, item, "unreadable", &parameter.unreadable)) {
            return false;
        }
        out->push_back(parameter);
    }
    return true;
}

bool readRegeneration(Reader& r, const std::string& place, const Json& value, RegenerationOutcome* out) {
    // The order counts: objectWith establishes that the value is an object before a member is
    // looked up in it.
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
    // intMember also answers true when the key is absent, so without this test a missing
    // notifyResult would be stored as 0.
    if (member(value, "notifyResult") != nullptr) {
        int notify = 0;
        if (!intMember(r, place, value, "notifyResult", INT32_MIN, INT32_MAX, &notify)) {
            return false;
        }
        out->notifyResult = notify;
    }
    return true;
}

// Walks the tree recursively and builds a new one, leaving the input untouched. Keys are recoded
// as well as strings; numbers, booleans and null are copied as they are.
Json recoded(const Json& value, bool toUtf8) {
    auto recode = [toUtf8](const std::string& text) { return toUtf8 ? latin1ToUtf8(text) : utf8ToLatin1(text); };
    if (value.is_string()) {
        return recode(value.get<std::string>());
    }
    if (value.is_array()) {
        // Starting from an explicit array keeps an empty one an array; a default Json is null. The
        // object branch does likewise.
        Json copy = Json::array();
        for (const Json& item : value) {
            copy.push_back(recoded(item, toUtf8));
        }
        return copy;
    }
    if (value.is_object()) {
        Json copy = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            copy[recode(it.key())] = recoded(it.value(), toUtf8);
        }
        return copy;
    }
    return value;
}

}  // namespace modelfile

using namespace modelfile;

// Takes the text in any case, so "PRT" gives 2. An unknown text gives -1.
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

std::string valueTypeName(int code) {
    for (const ParamTypeRow& row : paramTypeTable) {
        if (row.code == code) {
            return row.text;
        }
    }
    return "";
}

int valueTypeCode(const std::string& name) {
    return paramTypeCode(name);
}

// 0 is the answer both for an unknown type and for a known one whose row holds 0, such as "drw",
// so it cannot be used to test whether a type exists.
int defaultSubtype(const std::string& typeText) {
    std::string text = lower(typeText);
    for (const TypeRow& row : typeTable) {
        if (text == row.text) {
            return row.subtype;
        }
    }
    return 0;
}

// Splits "name.type" or "INST<GEN>.type" and writes *ref only when the whole text is valid. The
// name keeps its full "INST<GEN>" form beside the separate instance and generic.
bool parseModelRef(const std::string& text, ModelRef* ref) {
    // The last dot separates the type, so "box.asm.3" is refused because "3" is no type, and
    // "a.b.prt" because its name still holds a dot. Folders and drive letters fall to the same
    // character test.
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    ModelRef parsed;
    parsed.name = text.substr(0, dot);
    parsed.type = lower(text.substr(dot + 1));
    if (modelTypeCode(parsed.type) < 0 || parsed.name.find_first_of(".\\/:") != std::string::npos) {
        return false;
    }
    size_t open = parsed.name.find('<');
    if (open != std::string::npos) {
        size_t close = parsed.name.find('>');
        // Wants text before "<", text between the brackets and ">" as the last character.
        // "INST<GEN>" has open 4, close 8 and size 9, giving instance "INST" and, from position 5
        // with length 3, generic "GEN". "A<>" fails as close 2 <= open 1 + 1; a missing ">" fails
        // because npos is not the last position.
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

}  // namespace standin
