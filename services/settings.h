// The settings record: every setting that governs the add-in, with its built-in
// defaults stored by initSettings at start-up and at each reload. Also the lookup of
// the settings-file name and the host's configuration options (read one, read all
// values, set one, apply a configuration file or the option list of a setting).
#ifndef VK_SETTINGS_H
#define VK_SETTINGS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProToolkit.h"
#include "util.h"

// YES/NO fields hold 1 (YES) or -1 (NO); >= 0 reads as on. Text fields are absent
// when not set. The "= 0" of every number field is the state of a freshly loaded
// add-in before start-up stores the defaults (so it reads as on); the defaults
// themselves are the rows of settingDefaults() in settings.cpp.
//
// A new setting touches: its field here, with its comment above it; its row in the
// defaults table (settings.cpp), which also gives it to vkhost's `settings` and
// `--set`; and the table of defaults in tests/services/settings_test.cpp. A setting
// that changes what a structure walk finds needs a thought for the caches: their
// header records only the settings of headerFields (alc.cpp), so a cache written
// under another value of any other setting still reads as valid.
struct settingsStruct {
    // YES/NO: debug trace: "-> in"/"-> out" lines, lists after filters, dumps of cache and index files, debug-only
    // messages; while on, the generic checks keep the notification handlers registered
    int TRACE_DEBUG_ON = 0;
    // YES/NO: switch the trace off during long work (analysis, retrieval loops, exports) and on again for the lines
    // that matter; forced error lines are written at indentation 2
    int TRACE_OFF_AT_WORK = 0;
    // YES/NO: write trace lines whose format begins with "*** " even while the trace is off
    int TRACE_ERRORS_ALWAYS = 0;
    // YES/NO: state of the session toggle FullTrace
    int SET_FULL_TRACE = 0;
    // YES/NO: put the local time in front of every trace line
    int TRACE_TIME_STAMP = 0;
    // YES/NO: the tree printout shows an instance together with the name of its generic
    int TREE_SHOW_GENERIC_NAME = 0;
    // YES/NO: the tree printout ends each line with the feature id and the model handle
    int TREE_SHOW_IDS = 0;
    // YES/NO: show the command's trace file when the command ends, for the commands that pass this setting to
    // closeActionTraceFile
    int SHOW_TRACEFILE = 0;
    // YES/NO: show trace files in the host's file editor instead of its information window
    int SHOW_TRACEFILE_IN_EDITOR = 0;
    // int: display flag of the batch driver: in directory runs each model is displayed when zero or more; a named
    // model only when exactly 0
    int DISPLAY_MODELS_AT_PROCESS = 0;
    // text: host configuration file whose options are applied at start-up and at each reload
    std::optional<std::string> CONFIG_PRO_FILE;
    // text, list of option and value pairs: host configuration options set at start-up and at each reload
    std::optional<std::string> CONFIG_PRO_OPTIONS;
    // YES/NO: register the logging notification handlers
    int USE_NOTIFICATION = 0;
    // YES/NO: set and read an instance's parameter through the family table of its generic
    int USE_FAMTAB_FOR_INSTANCES = 0;
    // text: value of the parameter created on the generic when the family table has no such column (empty when none)
    std::optional<std::string> FAMTAB_NEW_PARAMETER_VALUE;
    // text: when set, a new family-table column is added and this value written into every instance
    std::optional<std::string> FAMTAB_RESET_VALUE;
    // YES/NO: retry a failed part or assembly retrieval with the host option for an exhaustive instance search, then
    // restore the option
    int RETRY_INSTANCE_SEARCH_EXHAUSTIVE = 0;
    // text: file type that limits a directory run of the batch driver
    std::optional<std::string> ANALYZE_ONLY_TYPE;
    // YES/NO: batch step: analyse the structure
    int DO_ANALYZE_MODELSTRUCT = 0;
    // YES/NO: show a message dialog when a retrieval fails or reports errors
    int SHOW_RETRIEVE_ERROR_DIALOG = 0;
    // YES/NO: include dependencies and declared models in the structure; recorded in cache files
    int RETRIEVE_DEPENDENCIES = 0;
    // YES/NO: also list the dependencies of layout models
    int RETRIEVE_LAYOUT_DEPENDENCIES = 0;
    // YES/NO: include the family-table instances of generics (sets checkInstancesRecursive for a walk); recorded in
    // cache files
    int RETRIEVE_INST_RECURSIVE = 0;
    // YES/NO: retrieve suppressed components during the walk; NO only looks them up in session
    int RETRIEVE_SUPPRESSED = 0;
    // YES/NO: retrieve parts and assemblies as simplified representations first
    int RETRIEVE_SIMP_REP = 0;
    // YES/NO: look for the drawings of parts and assemblies during the walk; recorded in cache files
    int SEARCH_FOR_DRAWINGS = 0;
    // YES/NO: find drawings among the drawing files of a directory by their references to the model, instead of by
    // the model's name
    int SEARCH_DRAWINGS_BY_REFERENCE = 0;
    // text: directory searched for drawings instead of the model's own
    std::optional<std::string> DRAWING_SEARCH_DIRECTORY;
    // YES/NO: drop drawings from each level of the walk (the cache keeps them)
    int FILTER_DRAWINGS = 0;
    // YES/NO: batch step: model check
    int DO_MODEL_CHECK = 0;
    // text: output directory of the model check (else the model's directory)
    std::optional<std::string> MODEL_CHECK_DIRECTORY;
    // YES/NO: read, check and write the analysis cache files
    int USE_ALC_FILES = 0;
    // text: folder of the analysis cache files
    std::optional<std::string> ALC_DIRECTORY;
    // text, list of directories: directories searched for referencing models and purged by the purge command for
    // them; the full menu offers the local reference buttons only when set
    std::optional<std::string> REFERENCE_SEARCH_PATH;
    // YES/NO: batch step: print the models in session
    int PRINT_MODELS_IN_SESSION = 0;
    // YES/NO: batch step: print the parameters of all models of the structure
    int PRINT_PARAMETERS_RECURSIVE = 0;
    // YES/NO: batch step: print the parameters of the model
    int PRINT_PARAMETERS_CURRENT_MODEL = 0;
    // YES/NO: batch step: print the bill of materials of an assembly
    int PRINT_BOM = 0;
    // text: name of a component parameter whose value steers the bill-of-materials tree
    std::optional<std::string> BOM_CONTROL_PARAMETER;
    // YES/NO: list only active components in the bill of materials
    int BOM_ONLY_ACTIVE = 0;
    // text: file kinds searched for top models: "PRT_AND_ASM" parts and assemblies, anything else assemblies
    std::optional<std::string> TOP_MODEL_TYPE;
    // text, list of names separated by ",": parameters printed per model by the models-in-session listing
    std::optional<std::string> PARAMETERS_TO_SHOW;
    // text, list of names: parameters deleted by the delete steps
    std::optional<std::string> DELETE_PARAMETERS;
    // YES/NO: batch step: delete parameters in the model
    int DELETE_PARAMETERS_CURRENT_MODEL = 0;
    // YES/NO: batch step: delete parameters in all models of the structure
    int DELETE_PARAMETERS_RECURSIVE = 0;
    // text, list of name and value pairs: parameters set by the set steps
    std::optional<std::string> SET_PARAMETERS;
    // YES/NO: batch step: set parameters in the model (with PARAMETER_FILE_NAME: from the parameter file)
    int SET_PARAMETERS_CURRENT_MODEL = 0;
    // YES/NO: batch step: set parameters in all models of the structure (likewise)
    int SET_PARAMETERS_RECURSIVE = 0;
    // text: name of the parameter file
    std::optional<std::string> PARAMETER_FILE_NAME;
    // YES/NO: batch step: save the models of the structure
    int SAVE_MODELS_RECURSIVE = 0;
    // YES/NO: batch step: save the model
    int SAVE_CURRENT_MODEL = 0;
    // YES/NO: the save service also saves family-table instances
    int SAVE_INSTANCES = 0;
    // text, list of layer and status pairs: layer display states set in drawings and drawing formats
    std::optional<std::string> SET_LAYER_STATUS;
    // int: regeneration flags for the regeneration steps; below zero: no regeneration
    int REGENERATE_MODELS = 0;
    // YES/NO: batch step: regenerate all models of the structure
    int REGENERATE_RECURSIVE = 0;
    // YES/NO: batch step: regenerate the model
    int REGENERATE_CURRENT_MODEL = 0;
    // YES/NO: batch step: neutral data files of the model
    int CREATE_NDF_CURRENT_MODEL = 0;
    // YES/NO: batch step: neutral data files of all models of the structure
    int CREATE_NDF_RECURSIVE = 0;
    // text, list of neutral data file types: the types written by the neutral-data-file steps; the export buttons are
    // available only when set
    std::optional<std::string> NDF_TYPES;
    // text: size (width, a colon, height) or paper name for raster, plot and print exports
    std::optional<std::string> NDF_FORMAT;
    // text: output directory of neutral data files (else the model's directory)
    std::optional<std::string> NDF_DIRECTORY;
    // YES/NO: add an underscore and the model type to the output name
    int NDF_NAME_WITH_TYPE = 0;
    // text: sheets of a drawing to export: "all", "current" or a range
    std::optional<std::string> NDF_SHEET_RANGE;
    // int: above zero: rotate PostScript output
    int NDF_ROTATE = 0;
    // YES/NO: write PostScript types as plot files instead of printing them
    int NDF_POSTSCRIPT_AS_PLOTFILE = 0;
    // YES/NO: write DXF through the output-file export instead of the 2D export
    int NDF_DXF_AS_OUTPUT_FILE = 0;
    // text: PDF export profile used for drawings
    std::optional<std::string> NDF_PDF_PROFILE;
    // YES/NO: write the neutral data files of a drawing after it is saved
    int CREATE_NDF_FOR_DRAWINGS_ON_SAVE = 0;
    // YES/NO: write the neutral data files of a drawing when its window is vacated
    int CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW = 0;
    // YES/NO: the model path listing (an operation no command calls) also reports two metadata files
    int PRINT_XML_INFO = 0;
    // text: menu variant: "NDF_DRW", "NDF", "YES" (full menu) or "REFERENCE"; none: no menu
    std::optional<std::string> SHOW_MENU;
    // YES/NO: erase each model from the session after it was processed in a directory run
    int ERASE_MODELS_AFTER_PROCESS = 0;
    // YES/NO: purge the working directory after a directory run
    int PURGE_AFTER_PROCESS = 0;
    // text, list of file patterns: files deleted from the working directory by the clean-up command
    std::optional<std::string> FILES_TO_CLEAN_IN_WORKING_DIRECTORY;
    // text: directory the system changes to at start-up
    std::optional<std::string> WORKING_DIRECTORY;
    // text: command run at start-up
    std::optional<std::string> START_COMMAND;
    // text: command run at shut-down
    std::optional<std::string> END_COMMAND;
    // text: command run after each neutral data file
    std::optional<std::string> NDF_SYSTEM_COMMAND;
};

extern settingsStruct settings;

// Run-time values kept beside the settings.
extern int regenerationFailed;       // 1 after a failed regeneration; -1 reset before a generic
extern int checkInstancesRecursive;  // YES/NO: walks include family-table instances

// One row of the defaults table that initSettings walks.
enum class settingKind { yesNo, number, text };
struct settingDefault {
    const char* name;
    settingKind kind;
    int number;        // default of a YES/NO or int field
    const char* text;  // default of a text field (null: none)
    int settingsStruct::*intField;
    std::optional<std::string> settingsStruct::*textField;
};
const std::vector<settingDefault>& settingDefaults();
// The row of a setting by name (compared without regard to case), or null.
const settingDefault* findSettingDefault(const std::string& name);

// Stores every default (fileName is the settings file found; it is not read) and NO
// in checkInstancesRecursive; ends a full trace.
void initSettings(const std::optional<std::string>& fileName);
void setFullTrace();
void resetFullTrace();
// The record, the run-time values and the full-trace save places back to the zeros
// of a freshly loaded add-in. For tests.
void resetSettingsState();

// ---- Settings file ---------------------------------------------------------------------
// The value of SETTINGS_FILENAME in "<directory>settings.dat" (the environment
// overrides it), else the settings file's own path.
std::string getSettingsFileName(const std::string& directory);
std::string readSettingsParameterValue(const char* key, const std::vector<textFileLine>& fileContent);
void checkSettingsLine(const std::string& text);

// ---- Host configuration options ---------------------------------------------------------
// Option names of 32 or more characters and values of 260 or more are refused with a
// "*** " line and no host call (PRO_TK_LINE_TOO_LONG); a cut name would name another
// option. The option's value, cut to size - 1 characters; "" when the host call failed.
ProError getConfigProOption(const char* option, std::string* value, size_t size);
// Every value of an option; the count, or -1 when the option is not set.
int getConfigProOptions(const char* option, std::vector<std::string>* valueList);
ProError setConfigProOption(const char* option, const char* value);
// Applies a host configuration text: one option per line, its name, one blank and its
// value (the rest of the line as it stands). Empty lines, lines that begin with "!" or
// "mapkey" (any case) and lines with a TAB or a byte outside the printable range set
// nothing. 0.
int applyConfigurationText(std::string_view text);
// applyConfigurationText of a file; its reader's failure when the file cannot be read.
int readAndSetConfigPro(const std::string& path);
void doReadConfigPro();
void doSetConfigProOptions();

#endif
