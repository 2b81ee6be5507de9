// The name tables of host and add-in enumeration values and the trace printers built on them.
#include "nameTables.h"

#include <cstring>

#include "ProFeature.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProMfg.h"
#include "hostText.h"
#include "trace.h"

namespace {

// Codes stand here as plain numbers and run from 0 to 30 without a gap, yet a row is found by
// comparing its code and not by its position, so the order of the rows carries no meaning. One row
// serves two getters: 14 gives the name "PROMDLSTYPE_MFG_NCASM" and the description "Manufacturing
// Assembly". Neither text ends in a line break, so a caller can set it inside a line of its own.
constexpr hostNameText modelSubTypeRows[] = {
    {0, "PROMDLSTYPE_NONE", "no subtype"},
    {1, "PROMDLSTYPE_BULK", "Bulk items"},
    {2, "PROMDLSTYPE_PART_SOLID", "Solid Part"},
    {3, "PROMDLSTYPE_PART_COMPOSITE", "Composite Part"},
    {4, "PROMDLSTYPE_PART_SHEETMETAL", "Sheetmetal part"},
    {5, "PROMDLSTYPE_PART_CONCEPT_MODEL", "Concept Model"},
    {6, "PROMDLSTYPE_ASM_DESIGN", "Design Assembly"},
    {7, "PROMDLSTYPE_ASM_INTERCHANGE", "Interchange Assembly (both func & subst)"},
    {8, "PROMDLSTYPE_ASM_INTCHG_SUBST", "Substutional interchange"},
    {9, "PROMDLSTYPE_ASM_INTCHG_FUNC", "Functional interchange"},
    {10, "PROMDLSTYPE_ASM_CLASS_CAV", "CAV"},
    {11, "PROMDLSTYPE_ASM_VERIFY", "Verify"},
    {12, "PROMDLSTYPE_ASM_PROCPLAN", "Assembly Manufacturing plan"},
    {13, "PROMDLSTYPE_ASM_NCMODEL", "NC Model"},
    {14, "PROMDLSTYPE_MFG_NCASM", "Manufacturing Assembly"},
    {15, "PROMDLSTYPE_MFG_NCPART", "Part Manufacturing"},
    {16, "PROMDLSTYPE_MFG_EXPMACH", "Expert Machinist"},
    {17, "PROMDLSTYPE_MFG_CMM", "CMM Manufacturing"},
    {18, "PROMDLSTYPE_MFG_SHEETMETAL", "sheet metal"},
    {19, "PROMDLSTYPE_MFG_CAST", "cast"},
    {20, "PROMDLSTYPE_MFG_MOLD", "mold design"},
    {21, "PROMDLSTYPE_MFG_DIEFACE", "diaface"},
    {22, "PROMDLSTYPE_MFG_HARNESS", "Harness Manufacture"},
    {23, "PROMDLSTYPE_MFG_PROCPLAN", "Manufacturing Process"},
    {24, "PROMDLSTYPE_REGEN_BACKUP", "Regeneration Backup"},
    {25, "PROMDLSTYPE_OLD_REG_MFG", "Regular Manufacturing (outdated)"},
    {26, "PROMDLSTYPE_ASM_CLASS_SCAN_SET", "CAV scan set part"},
    {27, "PROMDLSTYPE_ASM_EXT_SIMP_REP", "External Simplify Representation"},
    {28, "PROMDLSTYPE_ASM_FIGURE", "Figure Assembly"},
    {29, "PROMDLSTYPE_MANIKIN_TOP", "Top level Manikin assembly"},
    {30, "PROMDLSTYPE_MANIKIN_SEG", "Sub-assembly/part Manikin"},
};

// The short name is meant for use inside another line; the longer text is a finished trace line
// with its own line break, written by printFeatureStatus through traceTableText. The
// PRO_FEAT_INVALID row begins with "*** " in both texts, and in the long one that prefix selects
// the branch for lines that appear even while the trace is off.
constexpr hostNameText featureStatusRows[] = {
    {PRO_FEAT_ACTIVE, "PRO_FEAT_ACTIVE", "PRO_FEAT_ACTIVE: feature is active\n"},
    {PRO_FEAT_INACTIVE, "PRO_FEAT_INACTIVE", "PRO_FEAT_INACTIVE: feature is inactive\n"},
    {PRO_FEAT_FAMTAB_SUPPRESSED, "PRO_FEAT_FAMTAB_SUPPRESSED",
     "PRO_FEAT_FAMTAB_SUPPRESSED: feature is suppessed by family table functionality\n"},
    {PRO_FEAT_SIMP_REP_SUPPRESSED, "PRO_FEAT_SIMP_REP_SUPPRESSED",
     "PRO_FEAT_SIMP_REP_SUPPRESSED: feature is suppressed by simplified reps functionality\n"},
    {PRO_FEAT_PROG_SUPPRESSED, "PRO_FEAT_PROG_SUPPRESSED",
     "PRO_FEAT_PROG_SUPPRESSED: feature is suppressed by Pro/PROGRAM functionality\n"},
    {PRO_FEAT_SUPPRESSED, "PRO_FEAT_SUPPRESSED", "PRO_FEAT_SUPPRESSED: feature is suppressed\n"},
    {PRO_FEAT_UNREGENERATED, "PRO_FEAT_UNREGENERATED", "PRO_FEAT_UNREGENERATED: feature is active but unregenerated\n"},
    {PRO_FEAT_INVALID, "*** PRO_FEAT_INVALID", "*** PRO_FEAT_INVALID: input was invalid\n"},
};
// Miss text of getFeatureStatusName; it has no line break because it stands where a row's name
// would.
const char* const unknownFeatureStatus = "*** unknown feature status";
// Miss text of printFeatureStatus; it carries its own line break, as the rows' long texts do,
// since traceTableText adds none.
const char* const unknownFeatureStatusLine = "*** unknown feature status\n";

// Codes 0 to 7 are covered; 8 or -1, for example, ends in the miss text that getVisitTypeName
// supplies.
constexpr hostName visitTypeRows[] = {
    {0, "None"},     {1, "Assembly"}, {2, "Drawing"},  {3, "Dependencies"},
    {4, "Declared"}, {5, "Generic"},  {6, "Instance"}, {7, "Other"},
};

// The look-up compares the whole value and tests no bits, so a model that is both instance and
// generic needs the row of its own, 3.
constexpr hostName modelIsRows[] = {
    {0, "modelIsNormal"},
    {1, "modelIsInstance"},
    {2, "modelIsGeneric"},
    {3, "modelIsInstanceAndGeneric"},
};

// The codes come from the host's header, so these rows follow its numbering without an edit here;
// only the quoted names are fixed text.
constexpr hostName layerDisplayStatusRows[] = {
    {PRO_LAYER_TYPE_NORMAL, "PRO_LAYER_TYPE_NORMAL"}, {PRO_LAYER_TYPE_DISPLAY, "PRO_LAYER_TYPE_DISPLAY"},
    {PRO_LAYER_TYPE_BLANK, "PRO_LAYER_TYPE_BLANK"},   {PRO_LAYER_TYPE_HIDDEN, "PRO_LAYER_TYPE_HIDDEN"},
    {PRO_LAYER_TYPE_NONE, "PRO_LAYER_TYPE_NONE"},
};

// The codes jump from 2 to 11, so 3 to 10 end in the unknown text, and the table cannot be indexed
// by code.
constexpr hostName unitTypeRows[] = {
    {1, "inches"}, {2, "feet"}, {11, "mm"}, {12, "cm"}, {13, "M"}, {14, "mcm"},
};

// One row is enough, because getProBooleanName passes "PRO_B_FALSE" as its miss text: whatever is
// not PRO_B_TRUE reads as false instead of as unknown.
constexpr hostName proBooleanRows[] = {
    {PRO_B_TRUE, "PRO_B_TRUE"},
};

// Sorted by value; the host's numbering leaves wide gaps.
constexpr hostName proTypeRows[] = {
    {-5, "PRO_TYPE_DIR"},
    {-2, "PRO_TYPE_INVALID"},
    {-1, "PRO_TYPE_UNUSED"},
    {1, "PRO_ASSEMBLY"},
    {2, "PRO_PART"},
    {3, "PRO_FEATURE"},
    {4, "PRO_DRAWING"},
    {5, "PRO_SURFACE"},
    {6, "PRO_EDGE"},
    {7, "PRO_3DSECTION"},
    {8, "PRO_DIMENSION"},
    {11, "PRO_2DSECTION"},
    {12, "PRO_PAT_MEMBER"},
    {13, "PRO_PAT_LEADER"},
    {19, "PRO_LAYOUT"},
    {21, "PRO_AXIS"},
    {25, "PRO_CSYS"},
    {28, "PRO_REF_DIMENSION"},
    {32, "PRO_GTOL"},
    {33, "PRO_DWGFORM"},
    {34, "PRO_SUB_ASSEMBLY"},
    {37, "PRO_MFG"},
    {42, "PRO_SURF_FIN"},
    {57, "PRO_QUILT"},
    {62, "PRO_CURVE"},
    {66, "PRO_POINT"},
    {68, "PRO_NOTE"},
    {69, "PRO_IPAR_NOTE"},
    {71, "PRO_EDGE_START"},
    {72, "PRO_EDGE_END"},
    {74, "PRO_CRV_START"},
    {75, "PRO_CRV_END"},
    {76, "PRO_SYMBOL_INSTANCE"},
    {77, "PRO_DRAFT_ENTITY"},
    {79, "PRO_DRAFT_DATUM"},
    {83, "PRO_DRAFT_GROUP"},
    {84, "PRO_DRAW_TABLE"},
    {92, "PRO_VIEW"},
    {96, "PRO_CABLE"},
    {105, "PRO_REPORT"},
    {116, "PRO_MARKUP"},
    {117, "PRO_LAYER"},
    {121, "PRO_DIAGRAM"},
    {133, "PRO_SKETCH_ENTITY"},
    {144, "PRO_DATUM_TEXT"},
    {145, "PRO_ENTITY_TEXT"},
    {147, "PRO_DRAW_TABLE_CELL"},
    {174, "PRO_PIPE_SEG"},
    {176, "PRO_DATUM_PLANE"},
    {180, "PRO_COMP_CRV"},
    {211, "PRO_BND_TABLE"},
    {219, "PRO_ANNOTATION_ELEM"},
    {220, "PRO_SET_DATUM_TAG"},
    {240, "PRO_PARAMETER"},
    {305, "PRO_DIAGRAM_OBJECT"},
    {308, "PRO_DIAGRAM_WIRE"},
    {309, "PRO_SIMP_REP"},
    {371, "PRO_WELD_PARAMS"},
    {377, "PRO_SNAP_LINE"},
    {385, "PRO_EXTOBJ"},
    {407, "PRO_CSYS_AXIS_X"},
    {408, "PRO_CSYS_AXIS_Y"},
    {409, "PRO_CSYS_AXIS_Z"},
    {414, "PRO_FEM_NEUTRAL_FILE"},
    {460, "PRO_STYLE_STATE"},
    {461, "PRO_VIS_STATE"},
    {462, "PRO_COLOR_STATE"},
    {463, "PRO_COMBINED_STATE"},
    {500, "PRO_EXPLD_STATE"},
    {504, "PRO_CABLE_LOCATION"},
    {533, "PRO_RELSET"},
    {555, "PRO_ANALYSIS"},
    {556, "PRO_SURF_CRV"},
    {622, "PRO_SOLID_GEOMETRY"},
    {625, "PRO_LOG_SRF"},
    {626, "PRO_LOG_EDG"},
    {627, "PRO_DESKTOP"},
    {628, "PRO_SYMBOL_DEFINITION"},
    {660, "PRO_EDGE_PNT"},
    {661, "PRO_CRV_PNT"},
    {804, "PRO_NC_STEP_MODEL"},
    {805, "PRO_NC_STEP_OBJECT"},
    {849, "PRO_ANNOT_PLANE"},
    {850, "PRO_CUSTOM_ANNOTATION"},
    {1000, "PRO_CONTOUR"},
    {1001, "PRO_GROUP"},
    {1002, "PRO_UDF"},
    {1003, "PRO_FAMILY_TABLE"},
    {10018, "PRO_PATREL_FIRST_DIR"},
    {10019, "PRO_PATREL_SECOND_DIR"},
    {10020, "PRO_JAR_FILE"},
    {11000, "PRO_SIMULATION_LOAD"},
    {11001, "PRO_SIMULATION_WCS"},
    {11004, "PRO_SIMULATION_BEAM"},
    {11005, "PRO_SIMULATION_SHELL"},
    {11007, "PRO_SIMULATION_BEAM_SECTION"},
    {11008, "PRO_SIMULATION_BEAM_ORIENT"},
    {11009, "PRO_SIMULATION_BEAM_RELEASE"},
    {11010, "PRO_SIMULATION_SHELL_PROPS"},
    {11011, "PRO_SIMULATION_MATL_ORIENT"},
    {11012, "PRO_SIMULATION_SPRING"},
    {11013, "PRO_SIMULATION_SPRING_PROPS"},
    {11014, "PRO_SIMULATION_GAP"},
    {11015, "PRO_SIMULATION_MASS"},
    {11016, "PRO_SIMULATION_MASS_PROPS"},
    {11017, "PRO_SIMULATION_MESH_CNTRL"},
    {11018, "PRO_SIMULATION_LOAD_SET"},
    {11019, "PRO_SIMULATION_FUNCTION"},
    {11020, "PRO_SIMULATION_CONSTRAINT"},
    {11021, "PRO_SIMULATION_CONSTR_SET"},
    {11022, "PRO_SIMULATION_SHELL_PAIR"},
    {11023, "PRO_SIMULATION_CONNECTION"},
    {11024, "PRO_SIMULATION_WELD"},
    {11025, "PRO_SIMULATION_MATL_ASSIGN"},
    {11026, "PRO_SIMULATION_MEASURE"},
    {11027, "PRO_SIMULATION_RUNNER"},
    {11028, "PRO_SIMULATION_ENTRANCE_PNT"},
    {11029, "PRO_SIMULATION_STIFF_COND"},
    {11030, "PRO_SIMULATION_RIGID_LINK"},
    {11033, "PRO_SIMULATION_WEIGHT_LINK"},
    {11035, "PRO_SIMULATION_BOLT"},
    {11036, "PRO_SIMULATION_CONT_REGION"},
    {11037, "PRO_SIMULATION_OBJECT"},
    {11200, "PRO_SIMULATION_VOLUME"},
    {11201, "PRO_SIMULATION_PNT_PATTERN"},
    {11999, "PRO_MESH_MESH"},
    {12000, "PRO_MESH_COMPONENT"},
    {12002, "PRO_MESH_SURFACE"},
    {12004, "PRO_MESH_EDGE"},
    {12005, "PRO_MESH_CURVE"},
    {12006, "PRO_MESH_VERTEX"},
    {12008, "PRO_MESH_HARD_POINT"},
    {12020, "PRO_MESH_NODE"},
    {12021, "PRO_MESH_ELEMENT"},
    {12900, "PRO_FEM_TM_FILE"},
    {12905, "PRO_MECH_DIR"},
    {13000, "PRO_DISPOBJ"},
    {17001, "PRO_RP_MATERIAL"},
    {17002, "PRO_RP_FUNCTION"},
    {70000, "PRO_MDO_BODY"},
    {70003, "PRO_MDO_CAM_CONN"},
    {70004, "PRO_MDO_GEAR_CONN"},
    {70005, "PRO_MDO_SERVO_MOTOR"},
    {70006, "PRO_MDO_FORCE_MOTOR"},
    {70007, "PRO_MDO_SPRING"},
    {70008, "PRO_MDO_DAMPER"},
    {70009, "PRO_MDO_FORCE"},
    {70010, "PRO_MDO_TORQUE"},
    {70011, "PRO_MDO_ANALYSIS"},
    {70012, "PRO_MDO_SNAPSHOT"},
    {70013, "PRO_MDO_INIT_COND"},
    {70014, "PRO_MDO_MEASURE"},
    {70015, "PRO_MDO_JAS"},
    {70016, "PRO_MDO_GRAVITY"},
    {70017, "PRO_MDO_MASSPROP"},
    {70018, "PRO_MDO_SETTINGS"},
    {70019, "PRO_MDO_CONN"},
    {70020, "PRO_MDO_CONN_AXIS"},
    {70021, "PRO_MDO_SLOT_CONN"},
    {70022, "PRO_MDO_CONN_PARAM"},
    {70023, "PRO_MDO_LOAD_XFER"},
    {70024, "PRO_MDO_SLOT_AXIS"},
    {71000, "PRO_COLSN_DATA"},
};

// The rows are not sorted (-1, 2, 1, 81, -10 and so on), which the linear look-up allows and a
// binary search would not. -1 has a row, so a model that reports it is printed by name, while 0,
// the start value in printMfgType, has none.
constexpr hostName mfgTypeRows[] = {
    {-1, "PRO_MFGTYPE_NONE"},        {2, "PRO_MFGTYPE_MACH_PART"}, {1, "PRO_MFGTYPE_MACH_ASSEM"},
    {81, "PRO_MFGTYPE_SHEET_METAL"}, {-10, "PRO_MFGTYPE_MOLD"},    {-20, "PRO_MFGTYPE_CAST"},
    {420, "PRO_MFGTYPE_CMM"},
};

// Bare names without a line break: printAssemblyConfiguration puts its label in front and ends the
// line itself.
constexpr hostName assemblyConfigurationRows[] = {
    {0, "PRO_OUTPUT_ASSEMBLY_FLAT_FILE"},
    {1, "PRO_OUTPUT_ASSEMBLY_SINGLE_FILE"},
    {2, "PRO_OUTPUT_ASSEMBLY_MULTI_FILES"},
    {3, "PRO_OUTPUT_ASSEMBLY_PARTS"},
};

// The name field holds a whole trace line here, line break included, so the text goes to
// traceTableText and not into another format. Neighbouring string literals in a row are joined
// into one text, so a row split over two source lines still prints as one trace line. Codes 21 to
// 99 have no row; 100 and 101 stand for groups of types.
constexpr hostName extRefTypeRows[] = {
    {1,
     "PRO_EXT_GEOM_REF: all out of solid references, created in assembly context, kept in plins, sections, "
     "draft sections\n"},
    {2, "PRO_LOC_GEOM_REF: local for solid references, kept in plins, sections, draft sections\n"},
    {3, "PRO_MERGE_REF: reference models of merge by ref feats\n"},
    {4,
     "PRO_EXT_REL_REF: out of solid references, , kept in symbols used for relations. Can be \"to solid\" or "
     "feature, geometry references.\n"},
    {5,
     "PRO_LOC_REL_REF: local for solid references, kept in symbols used for relations. Can be \"to solid\" or "
     "feature, geometry references.\n"},
    {6, "PRO_PRGM_REF: out of solid references, , kept in symbols used in Pro/Program. Always solid references\n"},
    {7, "PRO_MOVE_COMP_REF: Move Components external references. Kept in components and always \"to solid\"\n"},
    {8, "PRO_SUBS_REF: Substitute Component references. Kept in components and always \"to solid\"\n"},
    {9, "PRO_MFG_INFO_REF: Mfg Info references.  Kept in mfg feat, always \"to solid\"\n"},
    {10, "PRO_INTRCH_REF: Interchange Assembly references. Kept in the solid itself. Always \"to solid\"\n"},
    {11, "PRO_HARN_REF: Harness references. Kept in the solid itself. Always \"to solid\"\n"},
    {12,
     "PRO_FEAT_PAT_REF: Feature pattern references. Does not include pattern relation references. Always "
     "\"to solid\"\n"},
    {13,
     "PRO_NON_ASSY_GEOM_REF: Out of solid external geometry refs, created not in assembly context, kept in "
     "plins. (used in external geom copy feature).\n"},
    {14, "PRO_DIM_BOUND_REF: Dim. bound references. Kept in the solid itself. Always \"to solid\"\n"},
    {15, "PRO_HIDDEN_FEM_REFS: Hidden FEM features references. Kept in the solid itself. Always \"to solid\"\n"},
    {16, "PRO_ANALYSIS_REF: Hidden analysis features references. Kept in the solid itself. Always \"to solid\"\n"},
    {17, "PRO_FEAT_PAT_LOC_REF: References between pat. leader and member or between pat. group headers\n"},
    {18, "PRO_DEPENDENCY_REFS: All types of references collected via collect dependencies mechanism.\n"},
    {19, "PRO_IN_CIRCLE_REFS: References encountered in assembly loops\n"},
    {20, "PRO_MEMBER_REFS: Component models of assembly members.\n"},
    {100, "PRO_ALL_EXT_REF_TYPES: All the types except for PRO_LOC_GEOM_REF and PRO_LOC_REL_REF\n"},
    {101, "PRO_ALL_REF_TYPES: All ref types\n"},
};
// Without a leading "*** " this line takes the ordinary branch of traceTableText, unlike the
// unknown feature status line, so it is not forced out while the trace is off.
const char* const unknownExtRefTypeLine = "unknown reference type ...\n";

// State 2 has no name of its own in the host and prints as unknown.
constexpr hostName extRefStateRows[] = {
    {0, "PRO_REF_NOT_FOUND = PRO_COPIED_REF_NOT_FOUND: references are not found\n"},
    {1, "PRO_REF_ACTIVE = PRO_COPIED_REF_ACTIVE: referenced entity on the \"master\" model is up to date\n"},
    {3,
     "PRO_REF_EXCLUDED = PRO_COPIED_REF_EXCLUDED: \"master\" model currently is excluded by Simp Rep or by "
     "Family Table.\n"},
    {4, "PRO_REF_FROZEN = PRO_COPIED_REF_FROZEN: \"master\" model currently is not in the session\n"},
    {5, "PRO_REF_SUPPRESSED = PRO_COPIED_REF_SUPPRESSED: referenced entity is suppressed in the \"master\" model\n"},
    {6, "PRO_REF_MISSING = PRO_COPIED_REF_MISSING: referenced entity is missing in the \"master\" model\n"},
    {7,
     "PRO_REF_FROZEN_PLACE = PRO_COPIED_REF_FROZEN_PLACE: referenced entity on the \"master\" model is up to "
     "date but location of \"target\" model according to \"master\" model can not be updated\n"},
    {8,
     "PRO_REF_INVALID: Referenced entity is not valid. For example:\n"
     "                 - Straight edge becomes non straight\n"
     "                 - Planar surface becomes non planar\n"},
    {9, "PRO_REF_ALTERNATE: alternate ...\n"},
    {10, "PRO_REF_QUILT = PRO_COPIED_REF_QUILT: quilt ...\n"},
};
// Printed for state 2 as well as for values outside the table. Like the unknown type line it lacks
// the "*** " prefix and is traced as an ordinary line.
const char* const unknownExtRefStateLine = "unknown reference state ...\n";

// A null third member marks a line that is complete by itself. The other two rows are cut where
// the caller's word belongs, and the blanks around the word are part of the halves: "No " +
// "child" + " of type are found." There is no row for PRO_TK_NO_ERROR, so a success status handed
// to printExtRefError prints as an unknown error.
constexpr hostErrorLine extRefErrorRows[] = {
    {PRO_TK_E_IN_USE, "PRO_TK_E_IN_USE: infos is not NULL.\n", nullptr},
    {PRO_TK_NOT_VALID, "PRO_TK_NOT_VALID: The solid or the reference type is not valid for this query.\n", nullptr},
    {PRO_TK_OUT_OF_MEMORY,
     "PRO_TK_OUT_OF_MEMORY: There are too many references in model to fit them into an array. Some references "
     "will be excluded.\n",
     nullptr},
    {PRO_TK_E_NOT_FOUND, "PRO_TK_E_NOT_FOUND: No ", " of type are found.\n"},
    {PRO_TK_BAD_INPUTS, "PRO_TK_BAD_INPUTS: Invalid solid handler or invalid reference type, or ", " infos is NULL.\n"},
    {PRO_TK_GENERAL_ERROR, "PRO_TK_GENERAL_ERROR: The operation failed.\n", nullptr},
};

// Writes a table text that may hold several lines, one trace line each, so that every
// line gets its own time stamp and indentation. A line that begins "*** " is traced
// through a format of that form, so it still appears while the trace is off.
void traceTableText(const char* text) {
    // Each pass handles one line and moves text past it, so the loop ends at the terminating null;
    // an empty text traces nothing. The pointer must not be null.
    while (*text != '\0') {
        const char* end = std::strchr(text, '\n');
        // The count includes the line break, so it is passed on with its line and the next pass
        // starts right behind it. A last line without a break runs to the end of the text:
        // "ab\ncd" gives lengths 3 and 2.
        size_t length = end != nullptr ? static_cast<size_t>(end - text) + 1 : std::strlen(text);
        // The copy is needed because the line is not null-terminated inside the longer text, while
        // "%s" reads up to a null.
        std::string line(text, length);
        // The test is made for each line, not once for the text, so a multi-line text can mix both
        // kinds.
        if (line.starts_with("*** ")) {
            // The four characters of the prefix are skipped because the format writes them again:
            // "*** unknown feature status" is passed as "unknown feature status" and comes out
            // whole, not with doubled stars.
            traceMessage("*** %s", line.c_str() + 4);
        } else {
            // The text goes in as an argument and not as the format, so a percent sign in a table
            // text would be printed as it stands.
            traceMessage("%s", line.c_str());
        }
        text += length;
    }
}

// Takes the array by reference so that the compiler deduces its length; a plain pointer does not
// compile, which prevents a size being taken from something that has lost it.
template <size_t N>
int fieldSize(const wchar_t (&)[N]) {
    // The result counts wchar_t elements, not bytes, and includes the place of a terminating null.
    return static_cast<int>(N);
}

}  // namespace

// The row arrays are private to this source file, and these spans are how other code reaches them.
// The header's extern declarations must come first, since a const object at namespace scope would
// otherwise be local to the file. A span only points at its array and takes the row count from it,
// so an added row needs no other change.
const std::span<const hostNameText> modelSubTypeTable(modelSubTypeRows);
const std::span<const hostNameText> featureStatusTable(featureStatusRows);
const std::span<const hostName> visitTypeTable(visitTypeRows);
const std::span<const hostName> modelIsTable(modelIsRows);
const std::span<const hostName> layerDisplayStatusTable(layerDisplayStatusRows);
const std::span<const hostName> unitTypeTable(unitTypeRows);
const std::span<const hostName> proBooleanTable(proBooleanRows);
const std::span<const hostName> proTypeTable(proTypeRows);
const std::span<const hostName> mfgTypeTable(mfgTypeRows);
const std::span<const hostName> assemblyConfigurationTable(assemblyConfigurationRows);
const std::span<const hostName> extRefTypeTable(extRefTypeRows);
const std::span<const hostName> extRefStateTable(extRefStateRows);
const std::span<const hostErrorLine> extRefErrorTable(extRefErrorRows);

// Searches from the front, so the first row wins if two share a code. The result is either the
// table's own pointer or unknown itself, not a copy; unknown must therefore outlive the use of the
// result, which the string literals passed in this file do.
const char* hostNameOf(std::span<const hostName> rows, int code, const char* unknown) {
    const hostName* row = findHostValue(rows, code);
    return row != nullptr ? row->name : unknown;
}

// ---- Names ----------------------------------------------------------------------------------

const char* getModelSubTypeName(int subType) {
    // The span is passed and not the row array, because the template cannot deduce its row type
    // from an array. hostNameOf does not fit either, as it takes only rows of type hostName.
    const hostNameText* row = findHostValue(modelSubTypeTable, subType);
    // This miss text ends in a line break, unlike those of the other getters, so a caller that
    // adds its own break gets an empty line after it.
    return row != nullptr ? row->name : "*** unknown subType ???\n";
}

const char* getModelSubTypeDescription(int subType) {
    const hostNameText* row = findHostValue(modelSubTypeTable, subType);
    // Null tells the caller that there is no description; it must be tested before the result goes
    // to a "%s".
    return row != nullptr ? row->text : nullptr;
}

const char* getFeatureStatusName(int status) {
    const hostNameText* row = findHostValue(featureStatusTable, status);
    // Gives the short name, so the result for a known state fits inside a line; the row's whole
    // trace line is left to printFeatureStatus.
    return row != nullptr ? row->name : unknownFeatureStatus;
}

const char* getVisitTypeName(int visitType) {
    return hostNameOf(visitTypeTable, visitType, "*** unknown visitType");
}

const char* getModelIsName(int modelIs) {
    return hostNameOf(modelIsTable, modelIs, "*** unknown modelIs");
}

const char* getLayerDisplayStatusName(int status) {
    return hostNameOf(layerDisplayStatusTable, status, "*** unknown layer display status type");
}

const char* getUnitTypeName(int unitType) {
    return hostNameOf(unitTypeTable, unitType, "*** unknown unit type");
}

const char* getProBooleanName(int value) {
    // The miss text doubles as the answer for false, so 0 and any other value without a row give
    // "PRO_B_FALSE" and no unknown text exists here.
    return hostNameOf(proBooleanTable, value, "PRO_B_FALSE");
}

std::string getProTypeName(int type) {
    // The string is built from a pointer that must not be null; the literal miss text ensures this
    // for types without a row, such as 9 or 10.
    return hostNameOf(proTypeTable, type, "*** unknown ProType");
}

// ---- Printers -------------------------------------------------------------------------------

void printFeatureStatus(int status) {
    const hostNameText* row = findHostValue(featureStatusTable, status);
    // The step in and the step out must stay paired around the line, or the lines traced later
    // would keep the wrong depth.
    traceIndent();
    traceTableText(row != nullptr ? row->text : unknownFeatureStatusLine);
    traceOutdent();
}

void printAssemblyConfiguration(const char* label, int configuration) {
    // A null label becomes an empty text, since a null pointer must not reach "%s".
    const char* shown = label != nullptr ? label : "";
    const hostName* row = findHostValue(assemblyConfigurationTable, configuration);
    if (row != nullptr) {
        // With the label "out" and configuration 2 this writes "out:
        // PRO_OUTPUT_ASSEMBLY_MULTI_FILES".
        traceMessage("%s: %s\n", shown, row->name);
    } else {
        // Only the label identifies the failing setting here; the rejected number is not part of
        // the line.
        traceMessage("*** assemblyConfiguration: no correct value for <%s>!!!\n", shown);
    }
}

void printExtRefType(int type) {
    // Known and unknown types alike yield a complete line, so no format or line break is added
    // here.
    traceTableText(hostNameOf(extRefTypeTable, type, unknownExtRefTypeLine));
}

void printExtRefState(int state) {
    // One state can give several trace lines: 8 prints its heading and two examples as three
    // lines, each traced separately, while 2 prints the unknown line.
    traceTableText(hostNameOf(extRefStateTable, state, unknownExtRefStateLine));
}

// Chooses between three forms: a status without a row prints its number, a row without a second
// half prints as it is, and a split row gets what in the middle. Meant for a query that did not
// succeed, as success has no row.
void printExtRefError(ProError status, const char* what) {
    const hostErrorLine* row = findHostValue(extRefErrorTable, status);
    if (row == nullptr) {
        traceMessage("*** unknown error: <%i>\n", status);
    } else if (row->afterWord == nullptr) {
        traceMessage("%s", row->line);
    } else {
        // A null what is replaced by an empty text, which leaves the blanks of both halves side by
        // side: "No  of type are found."
        traceMessage("%s%s%s", row->line, what != nullptr ? what : "", row->afterWord);
    }
}

void printModelData(const ProMdldata& data) {
    // The temporary string lives until the end of the whole statement, so its c_str() stays valid
    // during the trace call; keeping that pointer for a later line would not work. The size is
    // taken from the field itself, so each field is read with its own length, whatever the host's
    // header declares.
    traceMessage("name:     <%s>\n", fromWide(data.name, fieldSize(data.name)).c_str());
    traceMessage("type:     <%s>\n", fromWide(data.type, fieldSize(data.type)).c_str());
    traceMessage("path:     <%s>\n", fromWide(data.path, fieldSize(data.path)).c_str());
    traceMessage("device:   <%s>\n", fromWide(data.device, fieldSize(data.device)).c_str());
    traceMessage("host:     <%s>\n", fromWide(data.host, fieldSize(data.host)).c_str());
    // The last two fields are numbers and are printed as they are, without a look-up in the name
    // tables.
    traceMessage("version:  <%i>\n", data.version);
    traceMessage("subclass: <%i>\n", data.subclass);
}
