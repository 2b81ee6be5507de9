// Names of the host's and the add-in's enumeration values, as the trace prints them:
// model subtypes, feature states, item types, layer display states, units, manufacturing
// types, output configurations, external-reference types, states and query errors.
// Every table maps a plain int to fixed text; a value outside a table gives that
// table's own "unknown" text, so nothing here fails. The texts are part of the trace
// format and stay exactly as they are, odd spellings included.
#ifndef VK_NAME_TABLES_H
#define VK_NAME_TABLES_H

#include <span>
#include <string>

#include "ProMdl.h"

// ---- Table rows and the one look-up they share -------------------------------------------
struct hostName {
    int code;
    const char* name;
};
// A value with its name and a longer text (a description or a whole trace line).
struct hostNameText {
    int code;
    const char* name;
    const char* text;
};
// An error line that may carry a word (`what`) between its two halves; `afterWord` is
// null for lines without the word.
struct hostErrorLine {
    int code;
    const char* line;
    const char* afterWord;
};

// The row of `code`, null when the table has none.
template <typename Row>
const Row* findHostValue(std::span<const Row> rows, int code) {
    for (const Row& row : rows) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}
// The name of `code`, or `unknown`.
const char* hostNameOf(std::span<const hostName> rows, int code, const char* unknown);

// ---- The tables --------------------------------------------------------------------------
extern const std::span<const hostNameText> modelSubTypeTable;   // name, description
extern const std::span<const hostNameText> featureStatusTable;  // name, trace line
extern const std::span<const hostName> visitTypeTable;
extern const std::span<const hostName> modelIsTable;
extern const std::span<const hostName> layerDisplayStatusTable;
extern const std::span<const hostName> unitTypeTable;
extern const std::span<const hostName> proBooleanTable;
extern const std::span<const hostName> proTypeTable;  // the host's item types
extern const std::span<const hostName> mfgTypeTable;
extern const std::span<const hostName> assemblyConfigurationTable;
extern const std::span<const hostName> extRefTypeTable;   // name = whole trace line
extern const std::span<const hostName> extRefStateTable;  // name = trace line(s)
extern const std::span<const hostErrorLine> extRefErrorTable;

// ---- Names --------------------------------------------------------------------------------
// The texts live as long as the program; none is overwritten by a later call.
const char* getModelSubTypeName(int subType);  // unknown: "*** unknown subType ???\n"
// The subtype's description for "subType <%s>: ..."; null outside the table.
const char* getModelSubTypeDescription(int subType);
const char* getFeatureStatusName(int status);
const char* getVisitTypeName(int visitType);
const char* getModelIsName(int modelIs);
const char* getLayerDisplayStatusName(int status);
const char* getUnitTypeName(int unitType);
const char* getProBooleanName(int value);  // 1 is true, every other value false
// An owned copy; "*** unknown ProType" for values the table lacks.
std::string getProTypeName(int type);

// ---- Printers (trace lines) ----------------------------------------------------------------
// The state's line, one indentation step deeper.
void printFeatureStatus(int status);
// "<label>: <configuration name>".
void printAssemblyConfiguration(const char* label, int configuration);
void printExtRefType(int type);
void printExtRefState(int state);
// `what` is the word the query was about ("child" or "parent").
void printExtRefError(ProError status, const char* what);
// The seven fields of a model data record, one line each.
void printModelData(const ProMdldata& data);

#endif
