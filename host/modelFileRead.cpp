// Reader of a model file: the JSON text and the keys every model kind has.
#include "modelFileJson.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace standin {

namespace modelfile {

namespace {

// Turns JSON text into a ModelFile in two stages. readModelText runs the parser through
// CheckedBuilder, which builds the document and reports each key, value and bracket to
// DuplicateKeys on the way. If depth and keys pass, the document is recoded to the host's Latin-1
// and handed to readModel, which fills the model section by section and keeps its first fault in
// the Reader. The type is read early because later sections test it, and the parameters come
// before the family table, which is read against them. The caller's model is assigned only after
// the whole text has passed.
bool readModel(Reader& r, const Json& top, const std::string& fileName, ModelFile* out) {
    if (!objectWith(r, "", top,
                    {"name", "type", "subtype", "skeleton", "material", "materials", "parameters", "features",
                     "familyTable", "drawing", "mfg", "dependencies", "declared", "layers", "simplifiedReps",
                     "symbolicRep", "externalReferences", "simulate"})) {
        return false;
    }
    // What the file name says: "bolt.prt.3" names the model bolt of type prt.
    std::string fileBase;
    // Both stay empty without a file name or when it has no dot, and the comparisons below are
    // then skipped.
    std::string fileType;
    if (!fileName.empty()) {
        std::string base = fileName;
        size_t dot = base.rfind('.');
        // In "bolt.prt.3" the last dot is at 8 and only digits follow, so ".3" is cut off. The
        // size test is needed for "bolt.prt.", where the digit search starts at the end and also
        // finds nothing.
        if (dot != std::string::npos && dot + 1 < base.size() &&
            base.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
            base.erase(dot);
        }
        // Searched again because the number may be gone: in "bolt.prt" the dot is at 4, which
        // gives "bolt" and "prt".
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
    // modelTypeCode ignores case, so "PRT" passes here; the text is lowered right after, and the
    // comparisons with "prt", "asm" and the like further down depend on that.
    if (modelTypeCode(out->type) < 0) {
        return r.fail("type", "unknown model type \"" + out->type + "\"");
    }
    out->type = lower(out->type);
    if (!fileType.empty() && fileType != out->type) {
        return r.fail("type", "the model is of type \"" + out->type + "\" but its file name says \"" + fileType + "\"");
    }
    if (member(top, "name") != nullptr) {
        std::string name;
        if (!stringMember(r, "", top, "name", &name) || !nameText(r, "name", name, 80)) {
            return false;
        }
        // parseModelRef splits at the dot and the angle brackets and refuses the other three, so a
        // name holding one of these could not be referred to as "name.type".
        if (name.find_first_of("<>.\\/:") != std::string::npos) {
            return r.fail("name", "a model name holds none of < > . \\ / :");
        }
        // A file copied or renamed outside the host still carries the old name; the host
        // retrieves it under its file name, so the name counts only as the case of that.
        if (fileBase.empty() || equalNoCase(name, fileBase)) {
            // For the file "bolt.prt.3" the name "BOLT" is kept with its capitals, while "nut" is
            // passed over without a fault and out->name stays as it was.
            out->name = name;
        }
    }
    // Read through a local so that out->subtype is set only when the key is present.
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
    if (const Json* table = member(top, "familyTable")) {
        if (out->type != "prt" && out->type != "asm") {
            return r.fail("familyTable", "only parts and assemblies have a family table");
        }
        FamilyTable familyTable;
        // Starts empty and is shared by uniqueRows over the whole table, so that a name repeated
        // anywhere in the tree is found.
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
        // The assembly may be left out, but when given it must be a reference of type "asm".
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
            // The range check above lets -1 to 5 through, so the two values inside it that are no
            // display status are taken out here. A missing status leaves Layer's default, which
            // passes through this test too.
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
    // The two lists are independent: either may be missing, and its vector in out is then left
    // alone.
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
    // One array or object that is still open. An array uses index; an object uses key, the latest
    // one read, and keys, those met so far.
    struct Frame {
        bool array = false;
        // Starts before the first element, because value() moves it on as an element begins, which
        // makes the first one 0.
        long index = -1;
        std::string key;
        std::set<std::string> keys;
    };
    std::vector<Frame> frames;
    std::string place;  // of the first duplicate, "" when there is none
    // The greatest number of containers open at once. It is only measured during the parse;
    // readModelText compares it with the limit afterwards.
    size_t deepest = 0;

    // Joins the current index or key of the outermost depth frames. In {"features": [{}, {"id": 1,
    // "id": 2}]} the second "id" is met with three frames open; the first two give "features[1]",
    // and key() adds ".id".
    std::string pathTo(size_t depth) const {
        std::string path;
        for (size_t i = 0; i < depth; ++i) {
            path = frames[i].array ? at(path, static_cast<size_t>(frames[i].index)) : at(path, frames[i].key);
        }
        return path;
    }

    // The new container is itself an element of the array around it, so value() has to run before
    // the push. Afterwards it would count against the new frame and put indexes in the reported
    // place off by one.
    void open(bool array) {
        value();
        frames.push_back(Frame());
        frames.back().array = array;
        deepest = std::max(deepest, frames.size());
    }
    // Needs an open object, which the parser guarantees by reporting keys only inside one. The
    // place is set once, so later duplicates do not replace the first.
    void key(const std::string& name) {
        Frame& frame = frames.back();
        frame.key = name;
        if (!frame.keys.insert(frame.key).second && place.empty()) {
            place = at(pathTo(frames.size() - 1), frame.key);
        }
    }
    // A value in an array moves its index on.
    void value() {
        if (!frames.empty() && frames.back().array) {
            ++frames.back().index;
        }
    }
    void close() {
        if (!frames.empty()) {
            frames.pop_back();
        }
    }
};

// The parser's own document builder, watching keys and depth on the way. (The parser's
// callback form would look through the parent for values to discard at every closed
// object: an array of n objects would cost n * n.)
struct CheckedBuilder {
    nlohmann::detail::json_sax_dom_parser<Json> dom;
    // A reference, because readModelText reads the findings after the builder has gone.
    DuplicateKeys& duplicates;

    // As in the other value callbacks, the position is moved on first and the call then passed to
    // dom, whose answer tells the parser whether to go on.
    bool null() {
        duplicates.value();
        return dom.null();
    }
    bool boolean(bool value) {
        duplicates.value();
        return dom.boolean(value);
    }
    bool number_integer(Json::number_integer_t value) {
        duplicates.value();
        return dom.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        duplicates.value();
        return dom.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        duplicates.value();
        return dom.number_float(value, text);
    }
    bool string(Json::string_t& value) {
        duplicates.value();
        return dom.string(value);
    }
    bool binary(Json::binary_t& value) {
        duplicates.value();
        return dom.binary(value);
    }
    bool start_object(std::size_t elements) {
        duplicates.open(false);
        return dom.start_object(elements);
    }
    bool key(Json::string_t& name) {
        duplicates.key(name);
        return dom.key(name);
    }
    bool end_object() {
        duplicates.close();
        return dom.end_object();
    }
    bool start_array(std::size_t elements) {
        duplicates.open(true);
        return dom.start_array(elements);
    }
    bool end_array() {
        duplicates.close();
        return dom.end_array();
    }
    // dom is made with exceptions allowed, so this call throws and the fault is handled by the
    // catch in readModelText.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return dom.parse_error(position, token, error);
    }
};

// "syntax error while parsing value - invalid literal; last read: 'x'" from the
// parser's message, without its exception name and place.
std::string syntaxFault(const std::string& message) {
    std::string text = message;
    // Cuts the leading "[json.exception...] " part, which parse errors and number overflows both
    // have.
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

}  // namespace

}  // namespace modelfile

using namespace modelfile;

// Answers false with "place: what" in fault when the text is refused, and then leaves model
// untouched. Either pointer may be null; with a null model the text is merely checked.
bool readModelText(const std::string& text, const std::string& fileName, ModelFile* model, std::string* fault) {
    Reader r;
    DuplicateKeys duplicates;
    Json top;
    try {
        // The builder writes into top by reference. The true makes it throw on a syntax error
        // instead of marking the document as discarded.
        CheckedBuilder builder{nlohmann::detail::json_sax_dom_parser<Json>(top, true), duplicates};
        Json::sax_parse(text, &builder);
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
    ModelFile parsed;
    bool ok = true;
    // Depth comes first because recoded calls itself for each level. The top object counts as one
    // level, so 64 open containers pass and 65 do not.
    if (duplicates.deepest > maxNesting) {
        ok = r.fail("", "nested deeper than " + std::to_string(maxNesting) + " levels");
    } else if (!duplicates.place.empty()) {
        ok = r.fail(duplicates.place, "the key is given twice");
    } else {
        // Recoding before the checks makes one byte one character, so the length limits in
        // nameText and valueOfType count characters and not UTF-8 bytes.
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

}  // namespace standin
