// The stand-in's model files: what one file holds, its reader and its writer. Files
// are JSON ("bolt.prt", "bolt.prt.3"), described in docs/model-files.md. The reader
// takes text from memory (so a fuzz target can call it) and refuses anything it does
// not know, naming the place and the fault; the writer gives the canonical form
// (keys in a fixed order, default values left out), so a file written by it and read
// back is written again byte for byte.
#ifndef VK_MODEL_FILE_H
#define VK_MODEL_FILE_H

#include <optional>
#include <string>
#include <vector>

namespace standin {

// Parameter value types (the host's codes).
enum ParamType {
    PARAM_DOUBLE = 50,
    PARAM_STRING = 51,
    PARAM_INTEGER = 52,
    PARAM_BOOLEAN = 53,
    PARAM_NOTE_ID = 54,
    PARAM_VOID = 57
};

// A typed value. Only the member of the type is used; a type code the host does not
// name (55, 56, ...) carries an integer.
struct ParamValue {
    int type = PARAM_STRING;
    double number = 0.0;    // double
    std::string text;       // string
    long long integer = 0;  // integer, note id, void, other codes
    bool boolean = false;   // boolean
};

struct Parameter {
    std::string name;  // at most 31 characters, unique without regard to case
    ParamValue value;
    bool unreadable = false;  // simulation: the host cannot read the value
};

struct FeatureGroup {
    std::string udf;       // name of the user-defined feature
    std::string instance;  // its instance name ("" for the generic)
};

// Feature type of an assembly component.
constexpr int FEATURE_COMPONENT = 1000;

struct Feature {
    int id = 0;  // positive, unique in the model
    int type = FEATURE_COMPONENT;
    int status = 0;  // -1..6
    std::string name;
    bool hidden = false;
    bool embedded = false;
    // Components only: the model as "name.type" or "INST<GEN>.type", and its flags.
    std::string model;
    bool bulk = false;
    bool unplaced = false;
    bool placed = true;
    bool substitute = false;
    bool packaged = false;
    bool frozen = false;
    bool underconstrained = false;
    std::optional<FeatureGroup> group;
    std::vector<Parameter> parameters;
};

// Column kinds.
constexpr int COLUMN_PARAMETER = 1;  // cells hold values of the generic's parameter
constexpr int COLUMN_FEATURE = 3;    // named by a feature id: "Y" kept, "N" suppressed, or a component's new model

struct FamilyColumn {
    std::string name;             // the parameter's name, or the feature's id
    int kind = COLUMN_PARAMETER;  // other kinds are kept as they are
};

struct FamilyCell {
    bool isDefault = true;  // "*": the generic's own value
    ParamValue value;
};

struct RegenerationOutcome {
    int result = 0;                    // what ProSolidRegenerate answers
    std::vector<int> failingFeatures;  // ids, each fires a failure event
    std::optional<int> notifyResult;   // result handed to the solid-regeneration event instead
};

struct FamilyTable;

struct FamilyRow {
    std::string name;                                 // instance name without type
    std::vector<FamilyCell> cells;                    // one per column, in column order
    int verification = 2;                             // 0 verified, 1 failed, 2 not verified
    bool broken = false;                              // simulation: retrieving the instance fails (-1)
    std::optional<RegenerationOutcome> regeneration;  // simulation: its regeneration on retrieval
    std::vector<FamilyTable> nested;                  // empty, or the one table of an instance that is a generic too
};

struct FamilyTable {
    std::vector<FamilyColumn> columns;
    std::vector<FamilyRow> rows;
};

struct Sheet {
    int paperSize = 5;  // host paper size value (0-10, 99, 100)
    double width = 297.0;
    double height = 210.0;
    int units = 11;  // 1 inch, 2 foot, 11 mm, 12 cm, 13 m, 14 micrometre
    int orientation = 1;
    int regeneration = 0;  // what ProDwgSheetRegenerate answers for the sheet
};

struct DrawingContent {
    std::vector<std::string> models;  // "name.type", in order
    std::string format;               // "name.frm", or "" for none
    std::vector<Sheet> sheets;        // none given: one A4 sheet
};

struct MfgContent {
    int type = -1;         // manufacturing type (-1 none, 1, 2, 81, -10, -20, 420)
    std::string assembly;  // "name.asm", loaded with the model
};

struct ExtRefTarget {
    std::string model;  // "name.type"
    int state = 1;      // 0..10
};

struct ExtRefEntry {
    int type = 1;  // reference type 1..20
    std::vector<ExtRefTarget> references;
};

struct FailedFeatures {
    std::vector<int> failed;
    std::vector<int> childrenOfFailed;
    std::vector<int> childrenOfExternalFailed;
};

struct ModelCheckCounts {
    int errors = 0;
    int warnings = 0;
    bool saved = false;
};

struct Layer {
    std::string name;  // at most 31 characters
    int status = 1;    // 1 normal, 2 display, 3 blank, 5 hidden, -1 none
};

// What ProMdlDataGet reports in place of the model's own device, path and type text
// (the model stays where its file is); texts longer than the record's fields are cut.
struct ReportedData {
    std::optional<std::string> device;
    std::optional<std::string> path;
    std::optional<std::string> type;
};

struct Simulation {
    std::optional<int> retrieval;              // retrieving the file fails with this code
    std::vector<std::string> retrievalErrors;  // recorded when it is retrieved
    std::optional<FailedFeatures> failedFeatures;
    std::optional<RegenerationOutcome> regeneration;
    // The retrieval regenerates the model with this outcome (events and all), as the
    // host does with a model stored unregenerated.
    std::optional<RegenerationOutcome> regenerationOnRetrieval;
    int regenerationStatus = 0;  // after retrieval: 0 regenerated, 1 needs it, 2 failed
    ModelCheckCounts modelCheck;
    bool cannotSave = false;
    ReportedData modelData;
};

struct ModelFile {
    std::optional<std::string> name;  // the model's name with its case; none: the file name in upper case
    std::string type;                 // "prt", "asm", "drw", "sec", "lay", "frm", "mfg", "rep", "mrk", "dgm"
    std::optional<int> subtype;       // 0..30; none: defaultSubtype(type)
    bool skeleton = false;
    std::string material;                // current material, "" for none
    std::vector<std::string> materials;  // materials the part has
    std::vector<Parameter> parameters;
    std::vector<Feature> features;
    std::optional<FamilyTable> familyTable;
    std::optional<DrawingContent> drawing;  // drawings and formats
    std::optional<MfgContent> mfg;          // manufacturing models
    std::vector<std::string> dependencies;  // "name.type"
    std::vector<std::string> declared;      // "name.type"
    std::vector<Layer> layers;
    std::vector<int> simplifiedReps;  // representation types the model has
    bool symbolicRep = false;
    std::vector<ExtRefEntry> externalChildren;
    std::vector<ExtRefEntry> externalParents;
    Simulation simulate;
};

// Type code of a model type text (any case): 2 "prt", 1 "asm", 4 "drw", 7 "sec",
// 19 "lay", 33 "frm", 37 "mfg", 105 "rep", 116 "mrk", 121 "dgm"; -1 for any other.
int modelTypeCode(const std::string& typeText);
// Lower-case type text of a code ("prt"); "" for a code no file can have.
std::string modelTypeText(int code);
// The name a parameter value type has in the files ("double", "string", "integer",
// "boolean", "noteId", "void"); "" for a code of its own. valueTypeCode is the way back
// (0 for a name the files do not use).
std::string valueTypeName(int code);
int valueTypeCode(const std::string& name);
// The subtype a model of this type has when its file gives none.
int defaultSubtype(const std::string& typeText);

// A model reference "name.type" or "INST<GEN>.type" split into its parts; false when
// the text is not of that form or the type is unknown.
struct ModelRef {
    std::string name;      // "shaft", or "INST<GEN>" as written
    std::string type;      // lower case
    std::string instance;  // "INST" of the instance form, else ""
    std::string generic;   // "GEN" of the instance form, else ""
};
bool parseModelRef(const std::string& text, ModelRef* ref);

// Reads a model file's text. fileName ("bolt.prt.3"; may be empty) is checked against
// the "type" and "name" the text gives. On a fault: false and *fault = "<place>:
// <what is wrong>" (the place is "line L, column C" for text that is not JSON, else the
// key path such as "features[1].status").
bool readModelText(const std::string& text, const std::string& fileName, ModelFile* model, std::string* fault);
// The canonical text of a model file, ending with a line end.
std::string writeModelText(const ModelFile& model);

// The row of a family table tree, found without regard to case: the path of row names
// from this table down to it (rows of nested tables included, depth first).
bool findFamilyRow(const FamilyTable& table, const std::string& name, std::vector<std::string>* path);
// The row at a path of row names; null when there is none.
const FamilyRow* familyRowAt(const FamilyTable& table, const std::vector<std::string>& path);
FamilyRow* familyRowAt(FamilyTable& table, const std::vector<std::string>& path);

}  // namespace standin

#endif
