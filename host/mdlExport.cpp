// The stand-in's model exports (PDF, 2D exports, output files, 3D interfaces, VRML,
// ProductView, shrinkwrap) and the option objects they take.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "exportFile.h"
#include "mdlCompare.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"
#include "standinExport.h"
#include "toolkit/ProExport.h"

namespace standin {

namespace {

using exports::addModelLines;
using exports::ExportLines;
using exports::flag;
using exports::number;
using exports::writeExportFile;

// Answers export calls by checking the request and then writing a short record of it: key and
// value lines handed to writeExportFile, with no geometry built here. Option objects live in one
// shared ExportState and reach the caller as opaque serial handles. The usual path is an Alloc
// call, setters that store text under a key, an export call that looks the objects up by handle
// and kind, then Free. Setters check what they can judge alone, while rules that need the model,
// such as sheet limits, wait for the export. A session reset discards all of this state at once.
enum class OptionKind { pdf, export2d, brep, inclusion, layers, productview, shrinkwrap };

// An option object: what was set on it, by key, in the order first set.
struct OptionObject {
    // Fixed at allocation and compared on each lookup, so a PDF handle passed where a layer handle
    // belongs is refused like an unknown one.
    OptionKind kind;
    // The order here is the order of the lines in the written file, which is why this is a list
    // searched from the front and not a sorted map.
    ExportLines values;

    // Overwriting keeps the key's first position: setting format 1, then another key, then format
    // 4 leaves format first with the value 4, and no key appears twice.
    void set(const std::string& key, const std::string& value) {
        for (auto& entry : values) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        values.emplace_back(key, value);
    }
    // The result points into the stored values, so use it before the next set on this object,
    // which may overwrite or move the text. Null means the key was never set, which differs from
    // being set to an empty text.
    const std::string* get(const std::string& key) const {
        for (const auto& entry : values) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    // std::stoi throws on text that does not begin with an integer, so call this only for keys
    // whose setters store std::to_string output. The fallback covers a key never set, not a
    // malformed one.
    int number(const std::string& key, int fallback) const {
        const std::string* text = get(key);
        return text == nullptr ? fallback : std::stoi(*text);
    }
};

// A default-constructed value is the clean state the reset returns to; anything added here is
// therefore reset too, provided its initial value is its default.
struct ExportState {
    // Handles are serials, never reused, so a freed handle stays recognisable.
    std::map<std::uintptr_t, OptionObject> options;
    // Starts at 1 so that a null handle, which converts to 0, never matches an object.
    std::uintptr_t nextHandle = 1;
    // Overrides per interface type. A missing type means the default list of configurationsOf,
    // whereas a type present with an empty list supports no configuration.
    std::map<int, std::vector<int>> configurations;
    // Each array holds wireframe, surfaces, solid and quilts as 0 or 1, in the order flagsOf
    // produces; another order would make the comparisons miss.
    std::map<int, std::vector<std::array<int, 4>>> representations;
    // Not read by the exports below; it is kept here so that a session reset clears it with the
    // rest, and extraPrinterTypes hands it out.
    std::vector<std::string> printerTypes;
};

// The function-local static is built on first use, so code running during static initialisation in
// another source file can call this without depending on the order of initialisation.
ExportState& exportState() {
    static ExportState state;
    return state;
}

// This constant exists for the side effect of its initialiser, which registers the reset hook once
// during static initialisation without anyone having to call a setup function.
const bool resetHookInstalled = [] {
    onSessionReset([] { exportState() = ExportState(); });
    return true;
}();

// A template because each option family has its own handle type while the bookkeeping is the same.
// On a null out pointer nothing is allocated and no serial is used up.
template <typename Handle>
ProError allocOption(OptionKind kind, Handle* out) {
    if (out == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The serial itself becomes the pointer value given to the caller. It addresses no memory, so
    // it must be looked up through optionOf and never dereferenced.
    std::uintptr_t serial = exportState().nextHandle++;
    exportState().options.emplace(serial, OptionObject{kind, {}});
    *out = reinterpret_cast<Handle>(serial);
    return PRO_TK_NO_ERROR;
}

// The handle is only compared as a number, so null, freed and wrong-kind handles all come back as
// nullptr without touching memory. The pointer returned stays valid while other objects are added
// or freed, since map nodes do not move, but ends with this object's own free or a session reset.
OptionObject* optionOf(const void* handle, OptionKind kind) {
    auto found = exportState().options.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == exportState().options.end() || found->second.kind != kind) {
        return nullptr;
    }
    return &found->second;
}

// Freeing the same handle twice gives PRO_TK_BAD_INPUTS the second time, because the first call
// removed its entry. A handle of another kind is refused and its object left alone.
ProError freeOption(const void* handle, OptionKind kind) {
    if (optionOf(handle, kind) == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    exportState().options.erase(reinterpret_cast<std::uintptr_t>(handle));
    return PRO_TK_NO_ERROR;
}

// Only options that were set produce a line; defaults applied by an export are not written out.
// With the prefix "geometry_" the key "solid" becomes "geometry_solid".
void addOptionLines(ExportLines* lines, const std::string& prefix, const OptionObject& option) {
    for (const auto& [key, value] : option.values) {
        lines->emplace_back(prefix + key, value);
    }
}

// Diagrams are not included; ProPDFExport admits them by a test of its own.
bool isDrawingKind(int type) {
    return type == PRO_DRAWING || type == PRO_DWGFORM;
}

bool isPartOrAssembly(int type) {
    return type == PRO_PART || type == PRO_ASSEMBLY;
}

// The sheets an export may name: a drawing's, at least one; any other model has one.
int sheetCountOf(const mdl::Model& model) {
    // A drawing whose sheet list is empty counts as one sheet, so a request for sheet 1 passes for
    // any model that reaches the check.
    return model.data.drawing && !model.data.drawing->sheets.empty()
               ? static_cast<int>(model.data.drawing->sheets.size())
               : 1;
}

// A sheet number of a range text, 1 to sheets; 0 for anything else.
int sheetNumber(std::string_view text, int sheets) {
    // Spaces are dropped at the two ends only: " 2 " reads as 2, but "1 2" keeps its inner space
    // and fails the digit test below.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // Nine digits at most keep the value at or below 999999999, which fits a 32-bit int, so
    // std::stoi cannot throw. The digit test also refuses signs, since stoi alone would accept
    // "+2".
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return 0;
    }
    // Leading zeros are harmless, "03" is 3, and a plain "0" yields 0, which callers already take
    // as the failure value.
    int number = std::stoi(std::string(text));
    return number <= sheets ? number : 0;
}

// A PDF sheet range as the host reads it: sheet numbers and "first-last" ranges joined
// by "," ("3", "2,3", "1-3,5"), each within the model's sheets.
bool pdfRangeFits(const std::string& text, int sheets) {
    size_t start = 0;
    // The bound is inclusive so that an empty text and a trailing comma still produce one empty
    // item, which is refused. For "1," the second pass starts at 2, equal to the size, and finds
    // nothing there.
    while (start <= text.size()) {
        // Without a further comma, find gives npos, and the cap turns that into the end of the
        // text. The start then becomes size + 1 and ends the loop.
        size_t comma = std::min(text.find(',', start), text.size());
        std::string_view item = std::string_view(text).substr(start, comma - start);
        size_t dash = item.find('-');
        // Without a dash the count is npos, so the whole item is taken as one sheet number.
        int first = sheetNumber(item.substr(0, dash), sheets);
        // Everything after the first dash must be one number, so "1-2-3" fails because "2-3" is
        // not all digits.
        int last = dash == std::string_view::npos ? first : sheetNumber(item.substr(dash + 1), sheets);
        // A bad last number is 0 and so falls below any valid first, which lets one comparison
        // catch both it and a reversed range. With 4 sheets, "1-3,5" passes its first item and
        // fails on 5, "3-1" fails as reversed and "2-9" fails with last 0. The separate test of
        // first is needed for "0", where both are 0.
        if (first == 0 || last < first) {
            return false;
        }
        start = comma + 1;
    }
    return true;
}

// ---- Value tables -------------------------------------------------------------------------

const std::set<int>& twoDTypes() {
    static const std::set<int> types = {PRO_IGES_FILE,   PRO_DXF_FILE,    PRO_STEP_FILE,
                                        PRO_SET_FILE,    PRO_CGM_FILE,    PRO_DWG_FILE,
                                        PRO_MEDUSA_FILE, PRO_STHENO_FILE, PRO_SNAP_TIFF_FILE};
    return types;
}

// Being listed here is only the first test: ProOutputFileWrite then decides by type which kinds of
// model may be written.
const std::set<int>& outputFileTypes() {
    static const std::set<int> types = {PRO_RELATION_FILE,
                                        PRO_MODEL_INFO,
                                        PRO_PROGRAM_FILE,
                                        PRO_DXF_FILE,
                                        PRO_RENDER_FILE,
                                        PRO_SLA_ASCII_FILE,
                                        PRO_SLA_BINARY_FILE,
                                        PRO_CATIAFACETS_FILE,
                                        PRO_BOM_FILE,
                                        PRO_DWG_SETUP_FILE,
                                        PRO_MATERIAL_FILE,
                                        PRO_IGES_3D_FILE,
                                        PRO_STEP_FILE,
                                        PRO_VDA_FILE,
                                        PRO_SET_FILE,
                                        PRO_INVENTOR_FILE,
                                        PRO_FIAT_FILE,
                                        PRO_CONNECTOR_PARAMS_FILE,
                                        PRO_CATIA_FILE,
                                        PRO_CABLE_PARAMS_FILE,
                                        PRO_OPTEGRA_VIS_FILE,
                                        PRO_OPTEGRA_VIS_BINARY_FILE,
                                        PRO_ACIS_FILE,
                                        PRO_CATIA_DIRECT_FILE,
                                        PRO_DIFFERENCE_REPORT_FILE};
    return types;
}

// The stand-in's extension per 3D interface; none is a model file's extension, so an
// export never shadows a model.
const char* interfaceExtension(int type) {
    // The table also defines which interface types exist: callers treat the null returned for an
    // unlisted type as a bad argument. A new interface therefore needs an entry here before any
    // call accepts it.
    static const std::map<int, const char*> extensions = {{PRO_INTF_EXPORT_STEP, "stp"},
                                                          {PRO_INTF_EXPORT_SET, "set"},
                                                          {PRO_INTF_EXPORT_VDA, "vda"},
                                                          {PRO_INTF_EXPORT_IGES, "igs"},
                                                          {PRO_INTF_EXPORT_CATIA, "cat"},
                                                          {PRO_INTF_EXPORT_CATIA_MODEL, "model"},
                                                          {PRO_INTF_EXPORT_SAT, "sat"},
                                                          {PRO_INTF_EXPORT_NEUTRAL, "neu"},
                                                          {PRO_INTF_EXPORT_CADDS, "cadds"},
                                                          {PRO_INTF_EXPORT_PARASOLID, "x_t"},
                                                          {PRO_INTF_EXPORT_UG, "ug"},
                                                          {PRO_INTF_EXPORT_RESERVED, "rsv"},
                                                          {PRO_INTF_EXPORT_CATIA_PART, "CATPart"},
                                                          {PRO_INTF_EXPORT_CATIA_PRODUCT, "CATProduct"},
                                                          {PRO_INTF_EXPORT_CATIA_CGR, "cgr"},
                                                          {PRO_INTF_EXPORT_JT, "jt"}};
    auto found = extensions.find(type);
    return found == extensions.end() ? nullptr : found->second;
}

// Returns a copy, with the flat file as the sole configuration until setAssemblyConfigurations
// stores a list for the type.
std::vector<int> configurationsOf(int type) {
    auto found = exportState().configurations.find(type);
    return found == exportState().configurations.end() ? std::vector<int>{PRO_OUTPUT_ASSEMBLY_FLAT_FILE}
                                                       : found->second;
}

std::vector<std::array<int, 4>> representationsOf(int type) {
    auto found = exportState().representations.find(type);
    // A stored list wins before the special case below is looked at, so even the reserved
    // interface can be given representations.
    if (found != exportState().representations.end()) {
        return found->second;
    }
    // Without a stored list this interface supports no representation, so ProIntf3DFileWrite
    // refuses it whatever flags are set.
    if (type == PRO_INTF_EXPORT_RESERVED) {
        return {};
    }
    // Solid alone is the default. A representation object on which no flags were set reads as
    // 0,0,0,0 and so does not match it.
    return {{0, 0, 1, 0}};
}

// A flag never set counts as 0. The order must stay that of the stored representation lists.
std::array<int, 4> flagsOf(const OptionObject& representation) {
    return {representation.number("wireframe", 0), representation.number("surfaces", 0),
            representation.number("solid", 0), representation.number("quilts", 0)};
}

// The parts an assembly holds, through its components in session, each once.
void collectParts(const mdl::Model& model, std::set<unsigned>* seen, std::vector<std::string>* parts) {
    // Walks depth first and appends names in the order met. One seen set is shared by the whole
    // recursion, which both removes repeats and stops an assembly that contains itself; the caller
    // puts the starting model's own id in first.
    for (const Feature& feature : model.data.features) {
        if (feature.type != FEATURE_COMPONENT) {
            continue;
        }
        mdl::Model* component = mdl::modelOfRef(feature.model);
        // The insert tests and marks in one step, so a part placed four times gives one name. The
        // null test must come first, and a component that does not resolve is skipped together
        // with anything below it.
        if (component == nullptr || !seen->insert(component->id).second) {
            continue;
        }
        if (component->type == PRO_PART) {
            parts->push_back(mdl::lower(component->name));
        } else if (component->type == PRO_ASSEMBLY) {
            // Subassemblies add only their parts to the list, not their own names; components of
            // other types add nothing.
            collectParts(*component, seen, parts);
        }
    }
}

std::string extensionOf(const std::string& name) {
    // A dot counts only after the last separator of either style: "out.v2\plan" has no extension,
    // while "out\plan.dxf" gives "dxf". A name ending in a dot also gives the empty text.
    size_t slash = name.find_last_of("\\/");
    size_t dot = name.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(dot + 1) : "";
}

}  // namespace

// Counts objects of all kinds that were allocated and not yet freed, so a caller that pairs each
// Alloc with its Free brings the number back to where it began.
int liveExportOptions() {
    return static_cast<int>(exportState().options.size());
}

void addPrinterType(const std::string& name) {
    exportState().printerTypes.push_back(name);
}

// Returns the live list and not a copy; later additions and a session reset show through the
// reference.
const std::vector<std::string>& exports::extraPrinterTypes() {
    return exportState().printerTypes;
}

// Replaces the whole list for the type and does not merge. An empty list makes every configuration
// of that interface unsupported, which is not the same as leaving the type unset.
void setAssemblyConfigurations(int interfaceType, const std::vector<int>& configurations) {
    exportState().configurations[interfaceType] = configurations;
}

// Replaces the list like setAssemblyConfigurations. Each entry is matched as a complete
// combination, so allowing wireframe with solid does not allow either alone.
void setBrepRepresentations(int interfaceType, const std::vector<std::array<int, 4>>& representations) {
    exportState().representations[interfaceType] = representations;
}

}  // namespace standin

using namespace standin;
using namespace standin::mdl;

extern "C" {

// ---- Output files -------------------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(ProOutputFileWrite, (model, name, type, arg1, arg2, quality, second_model), ProMdl model,
                    const wchar_t* name, int type, const wchar_t* arg1, const wchar_t* arg2, const double* quality,
                    ProMdl second_model) {
    (void)arg1;
    (void)arg2;
    Model* found = modelOf(model);
    std::string fileName = narrowText(name);
    // These checks apply to every file type and come before any branch, so an unknown type is
    // refused whatever the model is.
    if (found == nullptr || fileName.empty() || outputFileTypes().count(type) == 0) {
        return PRO_TK_BAD_INPUTS;
    }
    // Branches off before the model-kind and quality rules, which do not apply to a comparison.
    // The second model is used only here and is passed on unchecked, because writeDifferenceReport
    // itself refuses a null or stale one.
    if (type == PRO_DIFFERENCE_REPORT_FILE) {
        return writeDifferenceReport(model, second_model, fileName + ".txt");
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    // Recorded before a possible ".dxf" is added below, so this line holds the name as the caller
    // gave it.
    lines.emplace_back("name", fileName);
    lines.emplace_back("file_type", std::to_string(type));
    bool drawingType = type == PRO_DXF_FILE || type == PRO_DWG_SETUP_FILE;
    // Three rules in one test: DXF and drawing setup files need a drawing or format, a relation
    // file takes any model, and everything else needs a solid. A bill of materials of a drawing
    // and a DXF of a part are both refused.
    if (drawingType ? !isDrawingKind(found->type) : (type != PRO_RELATION_FILE && !isSolid(found->type))) {
        return PRO_TK_BAD_INPUTS;
    }
    // Quality is optional, but when given it must point to two values, both above zero.
    if (quality != nullptr) {
        if (quality[0] <= 0.0 || quality[1] <= 0.0) {
            return PRO_TK_BAD_INPUTS;
        }
        lines.emplace_back("quality", number(quality[0]) + "," + number(quality[1]));
    }
    // Only a name without an extension is completed: "plan" becomes "plan.dxf", while "plan.v2"
    // stays as it is.
    if (type == PRO_DXF_FILE && extensionOf(fileName).empty()) {
        fileName += ".dxf";
    }
    return writeExportFile("ProOutputFileWrite", fileName, lines);
}

// ---- 2D exports -----------------------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(Pro2dExportdataAlloc, (data), Pro2dExportdata* data) {
    return allocOption(OptionKind::export2d, data);
}

VK_TOOLKIT_FUNCTION(Pro2dExportdataSheetoptionSet, (data, option), Pro2dExportdata data, int option) {
    OptionObject* found = optionOf(data, OptionKind::export2d);
    if (found == nullptr || (option != PRO2DEXPORT_CURRENT_SHEET && option != PRO2DEXPORT_ALL_SHEETS &&
                             option != PRO2DEXPORT_SELECTED_SHEETS)) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("sheet_option", std::to_string(option));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(Pro2dExportdataSheetsSet, (data, sheets), Pro2dExportdata data, const int sheets[2]) {
    OptionObject* found = optionOf(data, OptionKind::export2d);
    if (found == nullptr || sheets == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Stored without a range check, since the number of sheets is known only once Pro2dExport has
    // the model.
    found->set("first_sheet", std::to_string(sheets[0]));
    found->set("last_sheet", std::to_string(sheets[1]));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(Pro2dExportdataFree, (data), Pro2dExportdata data) {
    return freeOption(data, OptionKind::export2d);
}

VK_TOOLKIT_FUNCTION(Pro2dExport, (type, name, model, data), int type, const wchar_t* name, ProMdl model,
                    Pro2dExportdata data) {
    Model* found = modelOf(model);
    OptionObject* options = optionOf(data, OptionKind::export2d);
    std::string fileName = narrowText(name);
    if (found == nullptr || options == nullptr || fileName.empty() || twoDTypes().count(type) == 0 ||
        !isDrawingKind(found->type)) {
        return PRO_TK_BAD_INPUTS;
    }
    // With no sheet option set the export counts as all sheets. The two sheet numbers matter only
    // for the selected-sheets option, though they are written to the record whenever they were
    // set.
    if (options->number("sheet_option", PRO2DEXPORT_ALL_SHEETS) == PRO2DEXPORT_SELECTED_SHEETS) {
        int sheetCount = sheetCountOf(*found);
        int first = options->number("first_sheet", 0);
        int last = options->number("last_sheet", 0);
        // Sheets count from 1 and both ends are included: for a three-sheet drawing 2 to 3 passes
        // and 2 to 4 is refused. Numbers never set read as 0 and fail the first test.
        if (first < 1 || last < first || last > sheetCount) {
            return PRO_TK_BAD_INPUTS;
        }
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("name", fileName);
    lines.emplace_back("file_type", std::to_string(type));
    addOptionLines(&lines, "", *options);
    return writeExportFile("Pro2dExport", fileName, lines);
}

// ---- PDF -------------------------------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(ProPDFoptionsAlloc, (options), ProPDFOptions* options) {
    return allocOption(OptionKind::pdf, options);
}

VK_TOOLKIT_FUNCTION(ProPDFoptionsIntpropertySet, (options, property, value), ProPDFOptions options, int property,
                    int value) {
    OptionObject* found = optionOf(options, OptionKind::pdf);
    // Each property has its own range of values, so a sheets value is not accepted for the export
    // mode merely because the number exists. The comparisons rely on the constants of each group
    // being consecutive.
    bool known = (property == PRO_PDFOPT_EXPORT_MODE && value >= PRO_PDF_2D_DRAWING && value <= PRO_PDF_3D_AS_U3D) ||
                 (property == PRO_PDFOPT_SHEETS && value >= PRO_PDF_CURRENT_SHEET && value <= PRO_PDF_SHEET_RANGE);
    if (found == nullptr || !known) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set(property == PRO_PDFOPT_EXPORT_MODE ? "export_mode" : "sheets", std::to_string(value));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProPDFoptionsBoolpropertySet, (options, property, value), ProPDFOptions options, int property,
                    ProBoolean value) {
    OptionObject* found = optionOf(options, OptionKind::pdf);
    if (found == nullptr || property != PRO_PDFOPT_LAUNCH_VIEWER) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("launch_viewer", flag(value));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProPDFoptionsStringpropertySet, (options, property, value), ProPDFOptions options, int property,
                    const wchar_t* value) {
    OptionObject* found = optionOf(options, OptionKind::pdf);
    if (found == nullptr || property != PRO_PDFOPT_SHEET_RANGE || value == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Kept as text without parsing, because whether a range fits depends on the model. It may be
    // set before or after the sheets property; ProPDFExport looks at both together.
    found->set("sheet_range", narrowText(value));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProPDFoptionsFree, (options), ProPDFOptions options) {
    return freeOption(options, OptionKind::pdf);
}

VK_TOOLKIT_FUNCTION(ProPDFExport, (model, name, options), ProMdl model, const wchar_t* name, ProPDFOptions options) {
    Model* found = modelOf(model);
    OptionObject* pdf = optionOf(options, OptionKind::pdf);
    std::string fileName = narrowText(name);
    if (found == nullptr || pdf == nullptr || fileName.empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    // Options left untouched mean a 2D drawing export, so a part needs an explicit 3D mode before
    // it can be exported.
    int mode = pdf->number("export_mode", PRO_PDF_2D_DRAWING);
    bool flat = isDrawingKind(found->type) || found->type == PRO_DIAGRAM;
    // The 2D mode takes drawings, formats and diagrams; each other mode takes only parts and
    // assemblies. A part with the default mode and a drawing with a 3D mode both fail here.
    if (mode == PRO_PDF_2D_DRAWING ? !flat : !isPartOrAssembly(found->type)) {
        return PRO_TK_BAD_INPUTS;
    }
    const std::string* range = pdf->get("sheet_range");
    // The range text is required and checked only when the sheets property asks for a range. Under
    // another setting even an ill-formed text is ignored by this test, yet still appears in the
    // record.
    if (pdf->number("sheets", PRO_PDF_ALL_SHEETS) == PRO_PDF_SHEET_RANGE &&
        (range == nullptr || !pdfRangeFits(*range, sheetCountOf(*found)))) {
        return PRO_TK_BAD_INPUTS;
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("name", fileName);
    addOptionLines(&lines, "", *pdf);
    return writeExportFile("ProPDFExport", fileName, lines);
}

VK_TOOLKIT_FUNCTION(ProPDFWithProfileExport, (drawing, name, profile), ProMdl drawing, const wchar_t* name,
                    const wchar_t* profile) {
    Model* found = modelOf(drawing);
    std::string fileName = narrowText(name);
    std::string profileName = narrowText(profile);
    if (found == nullptr || found->type != PRO_DRAWING || fileName.empty() || profileName.empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    // A missing profile gets its own error, separate from bad arguments. Only the presence of the
    // file is tested; its path is recorded and its contents are not read here.
    if (platform::kind(profileName) != platform::Kind::File) {
        return PRO_TK_E_NOT_FOUND;
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("name", fileName);
    lines.emplace_back("profile", profileName);
    return writeExportFile("ProPDFWithProfileExport", fileName, lines);
}

// ---- 3D interfaces -----------------------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(ProOutputAssemblyConfigurationIsSupported, (type, configuration, supported), int type,
                    int configuration, ProBoolean* supported) {
    // An error means the question itself was invalid. A valid configuration that the interface
    // does not support returns PRO_TK_NO_ERROR with the answer false.
    if (interfaceExtension(type) == nullptr || supported == nullptr || configuration < PRO_OUTPUT_ASSEMBLY_FLAT_FILE ||
        configuration > PRO_OUTPUT_ASSEMBLY_PARTS) {
        return PRO_TK_BAD_INPUTS;
    }
    // Held in a local because configurationsOf returns a new vector each time, and begin and end
    // must come from the same one.
    std::vector<int> all = configurationsOf(type);
    *supported = std::find(all.begin(), all.end(), configuration) != all.end() ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProOutputBrepRepresentationAlloc, (representation), ProOutputBrepRepresentation* representation) {
    return allocOption(OptionKind::brep, representation);
}

VK_TOOLKIT_FUNCTION(ProOutputBrepRepresentationFlagsSet, (representation, wireframe, surfaces, solid, quilts),
                    ProOutputBrepRepresentation representation, ProBoolean wireframe, ProBoolean surfaces,
                    ProBoolean solid, ProBoolean quilts) {
    OptionObject* found = optionOf(representation, OptionKind::brep);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Written as "0" or "1" through std::to_string and not with flag, because flagsOf reads these
    // four back as integers.
    found->set("wireframe", std::to_string(wireframe == PRO_B_TRUE));
    found->set("surfaces", std::to_string(surfaces == PRO_B_TRUE));
    found->set("solid", std::to_string(solid == PRO_B_TRUE));
    found->set("quilts", std::to_string(quilts == PRO_B_TRUE));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProOutputBrepRepresentationIsSupported, (type, representation, supported), int type,
                    ProOutputBrepRepresentation representation, ProBoolean* supported) {
    OptionObject* found = optionOf(representation, OptionKind::brep);
    if (found == nullptr || interfaceExtension(type) == nullptr || supported == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The four flags must equal one listed combination exactly; solid together with quilts is not
    // covered by an entry for solid alone.
    std::vector<std::array<int, 4>> all = representationsOf(type);
    *supported = std::find(all.begin(), all.end(), flagsOf(*found)) != all.end() ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProOutputBrepRepresentationFree, (representation), ProOutputBrepRepresentation representation) {
    return freeOption(representation, OptionKind::brep);
}

VK_TOOLKIT_FUNCTION(ProOutputInclusionAlloc, (inclusion), ProOutputInclusion* inclusion) {
    return allocOption(OptionKind::inclusion, inclusion);
}

VK_TOOLKIT_FUNCTION(ProOutputInclusionFlagsSet, (inclusion, datums, blanked, facets), ProOutputInclusion inclusion,
                    ProBoolean datums, ProBoolean blanked, ProBoolean facets) {
    OptionObject* found = optionOf(inclusion, OptionKind::inclusion);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("datums", flag(datums));
    found->set("blanked", flag(blanked));
    found->set("facets", flag(facets));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProOutputInclusionFree, (inclusion), ProOutputInclusion inclusion) {
    return freeOption(inclusion, OptionKind::inclusion);
}

VK_TOOLKIT_FUNCTION(ProOutputLayerOptionsAlloc, (layers), ProOutputLayerOptions* layers) {
    return allocOption(OptionKind::layers, layers);
}

VK_TOOLKIT_FUNCTION(ProOutputLayerOptionsAutoidSet, (layers, auto_id), ProOutputLayerOptions layers,
                    ProBoolean auto_id) {
    OptionObject* found = optionOf(layers, OptionKind::layers);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("auto_id", flag(auto_id));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProOutputLayerOptionsFree, (layers), ProOutputLayerOptions layers) {
    return freeOption(layers, OptionKind::layers);
}

VK_TOOLKIT_FUNCTION(ProIntf3DFileWrite,
                    (model, type, name, configuration, reference, representation, inclusion, layers), ProMdl model,
                    int type, const wchar_t* name, int configuration, void* reference,
                    ProOutputBrepRepresentation representation, ProOutputInclusion inclusion,
                    ProOutputLayerOptions layers) {
    (void)reference;
    Model* found = modelOf(model);
    // All three option objects are required, even when their defaults suffice. Inclusion and layer
    // objects may be left unset, but a geometry object without flags passes only if the interface
    // lists 0,0,0,0.
    OptionObject* brep = optionOf(representation, OptionKind::brep);
    OptionObject* included = optionOf(inclusion, OptionKind::inclusion);
    OptionObject* layerOptions = optionOf(layers, OptionKind::layers);
    const char* extension = interfaceExtension(type);
    std::string stem = narrowText(name);
    if (found == nullptr || brep == nullptr || included == nullptr || layerOptions == nullptr || extension == nullptr ||
        stem.empty() || !isPartOrAssembly(found->type)) {
        return PRO_TK_BAD_INPUTS;
    }
    std::vector<int> configurations = configurationsOf(type);
    std::vector<std::array<int, 4>> representations = representationsOf(type);
    // Uses the same lists as the two IsSupported calls, so a combination they both accept is not
    // refused here on those grounds.
    if (std::find(configurations.begin(), configurations.end(), configuration) == configurations.end() ||
        std::find(representations.begin(), representations.end(), flagsOf(*brep)) == representations.end()) {
        return PRO_TK_BAD_INPUTS;
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("name", stem);
    lines.emplace_back("interface", std::to_string(type));
    lines.emplace_back("configuration", std::to_string(configuration));
    // The prefixes show which object each line came from and keep the three sets of keys apart in
    // one record.
    addOptionLines(&lines, "geometry_", *brep);
    addOptionLines(&lines, "include_", *included);
    addOptionLines(&lines, "layers_", *layerOptions);
    // The interface's extension is added even when the name already has one: STEP with
    // "bracket.stp" gives "bracket.stp.stp".
    return writeExportFile("ProIntf3DFileWrite", stem + "." + extension, lines);
}

// ---- VRML -----------------------------------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(ProExportVRML, (input_file, model, output_file, folder), const wchar_t* input_file, ProMdl model,
                    const wchar_t* output_file, const wchar_t* folder) {
    (void)input_file;
    (void)output_file;
    Model* found = modelOf(model);
    std::string where = narrowText(folder);
    if (found == nullptr || where.empty() || platform::kind(where) != platform::Kind::Folder) {
        return PRO_TK_BAD_INPUTS;
    }
    // back() may be called because an empty folder was refused above. Either separator is accepted
    // as given, so no second one is added.
    if (where.back() != '\\' && where.back() != '/') {
        where += '\\';
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("folder", where);
    // The file is named after the model in lower case; the input and output file arguments have no
    // effect on it.
    return writeExportFile("ProExportVRML", where + lower(found->name) + ".wrl", lines);
}

// ---- ProductView -------------------------------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(ProProductviewexportoptsAlloc, (options), ProProductviewExportOptions* options) {
    return allocOption(OptionKind::productview, options);
}

VK_TOOLKIT_FUNCTION(ProProductviewexportoptsFormatSet, (options, format), ProProductviewExportOptions options,
                    int format) {
    OptionObject* found = optionOf(options, OptionKind::productview);
    if (found == nullptr || format < PRO_PV_FORMAT_PVS || format > PRO_PV_FORMAT_PVZ) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("format", std::to_string(format));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProProductviewexportoptsFree, (options), ProProductviewExportOptions options) {
    return freeOption(options, OptionKind::productview);
}

VK_TOOLKIT_FUNCTION(ProProductviewFormattedExport, (model, folder, name, options), ProMdl model, const wchar_t* folder,
                    const wchar_t* name, ProProductviewExportOptions options) {
    Model* found = modelOf(model);
    OptionObject* pv = optionOf(options, OptionKind::productview);
    std::string stem = narrowText(name);
    std::string where = folder == nullptr ? std::string() : narrowText(folder);
    // 0 stands both for a missing object and for a format never set, and either is refused below,
    // so this export has no default format.
    int format = pv == nullptr ? 0 : pv->number("format", 0);
    if (found == nullptr || pv == nullptr || stem.empty() || format == 0) {
        return PRO_TK_BAD_INPUTS;
    }
    // Unlike the other exports here, this one requires the model to be shown in a window, and says
    // so with an error of its own after the arguments have passed.
    if (windowShowing(found->id) == 0) {
        return PRO_TK_NOT_DISPLAYED;
    }
    // An empty folder is left empty so that the file names stay relative; adding a separator would
    // point them at the root of the drive.
    if (!where.empty() && where.back() != '\\' && where.back() != '/') {
        where += '\\';
    }
    // Indexed directly by the format, so it relies on the format constants running from 1 to 4 in
    // this order. Slot 0 only fills the place of the unset format refused above, and a new format
    // needs an entry here as well as a wider check in the setter.
    static const char* const mainExtension[] = {"", "pvs", "ed", "edz", "pvz"};
    std::vector<std::string> files = {stem + "." + mainExtension[format]};
    // Only these two formats write companion files; the others produce the main file alone. An
    // assembly "pump" holding parts "rod" and "cap", exported as ED, gives "pump.ed", "rod.ol" and
    // "cap.ol".
    if (format == PRO_PV_FORMAT_PVS || format == PRO_PV_FORMAT_ED) {
        if (found->type == PRO_PART) {
            files.push_back(stem + ".ol");
        } else if (found->type == PRO_ASSEMBLY) {
            // Starting with the assembly's own id keeps a component that leads back to it from
            // being walked again.
            std::set<unsigned> seen = {found->id};
            std::vector<std::string> parts;
            collectParts(*found, &seen, &parts);
            for (const std::string& part : parts) {
                files.push_back(part + ".ol");
            }
        } else if (found->type == PRO_DRAWING) {
            files.push_back(stem + ".plt");
        }
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("name", stem);
    addOptionLines(&lines, "", *pv);
    // Each file receives the same lines. The first failure ends the call and is returned as it is,
    // and files written before it stay on disk.
    for (const std::string& file : files) {
        ProError written = writeExportFile("ProProductviewFormattedExport", where + file, lines);
        if (written != PRO_TK_NO_ERROR) {
            return written;
        }
    }
    return PRO_TK_NO_ERROR;
}

// ---- Shrinkwrap -------------------------------------------------------------------------------------------

VK_TOOLKIT_FUNCTION(ProShrinkwrapoptionsAlloc, (method, options), int method, ProShrinkwrapOptions* options) {
    // The method has a lower bound but no upper one. It is given at allocation because there is no
    // setter for it, so a shrinkwrap object cannot exist without it.
    if (method < 1) {
        return PRO_TK_BAD_INPUTS;
    }
    ProError result = allocOption(OptionKind::shrinkwrap, options);
    if (result == PRO_TK_NO_ERROR) {
        // The lookup cannot fail, since the object was added just above. Setting the method now
        // also makes it the first option line of the record.
        optionOf(*options, OptionKind::shrinkwrap)->set("method", std::to_string(method));
    }
    return result;
}

VK_TOOLKIT_FUNCTION(ProShrinkwrapoptionsQualitySet, (options, quality), ProShrinkwrapOptions options, int quality) {
    OptionObject* found = optionOf(options, OptionKind::shrinkwrap);
    if (found == nullptr || quality < 1 || quality > 10) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("quality", std::to_string(quality));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProShrinkwrapoptionsAutoholefillingSet, (options, fill), ProShrinkwrapOptions options,
                    ProBoolean fill) {
    OptionObject* found = optionOf(options, OptionKind::shrinkwrap);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("auto_hole_filling", flag(fill));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProShrinkwrapoptionsFacetedformatSet, (options, format), ProShrinkwrapOptions options, int format) {
    OptionObject* found = optionOf(options, OptionKind::shrinkwrap);
    if (found == nullptr || (format != PRO_SWFACETED_STL && format != PRO_SWFACETED_VRML)) {
        return PRO_TK_BAD_INPUTS;
    }
    found->set("faceted_format", std::to_string(format));
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProShrinkwrapoptionsFree, (options), ProShrinkwrapOptions options) {
    return freeOption(options, OptionKind::shrinkwrap);
}

VK_TOOLKIT_FUNCTION(ProSolidShrinkwrapCreate, (solid, reference, name, options), ProSolid solid, void* reference,
                    const wchar_t* name, ProShrinkwrapOptions options) {
    (void)reference;
    Model* found = modelOf(solid);
    OptionObject* shrinkwrap = optionOf(options, OptionKind::shrinkwrap);
    std::string stem = narrowText(name);
    // As with ProductView, 0 means that no format was chosen, and the export is refused since the
    // file extension depends on it.
    int format = shrinkwrap == nullptr ? 0 : shrinkwrap->number("faceted_format", 0);
    if (found == nullptr || shrinkwrap == nullptr || stem.empty() || format == 0 || !isPartOrAssembly(found->type)) {
        return PRO_TK_BAD_INPUTS;
    }
    ExportLines lines;
    addModelLines(&lines, *found);
    lines.emplace_back("name", stem);
    addOptionLines(&lines, "", *shrinkwrap);
    // The format setter admits only STL and VRML, so whatever is not STL here is VRML and takes
    // ".wrl".
    return writeExportFile("ProSolidShrinkwrapCreate", stem + (format == PRO_SWFACETED_STL ? ".stl" : ".wrl"), lines);
}

}  // extern "C"
