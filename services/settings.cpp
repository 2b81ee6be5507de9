// The settings record with its defaults table, the full-trace toggle, the lookup of
// the settings-file name and the host's configuration options.
#include "settings.h"

#include "ProFiles.h"
#include "hostText.h"
#include "platform.h"
#include "structure.h"
#include "trace.h"

// Shared by the whole program. Until initSettings has run, the record does not hold the defaults
// of the table below.
settingsStruct settings;
int regenerationFailed = 0;
// Holds 0 at program start and after resetSettingsState, but -1, the table's value for "no", after
// initSettings.
int checkInstancesRecursive = 0;

namespace {

// The full trace saves five settings and forces them; the flag keeps a second set
// from saving the forced values and a reset without a set from storing the zeros.
bool fullTraceActive = false;
// These five copies mean something only while fullTraceActive is true; setFullTrace fills them and
// resetFullTrace writes them back.
int savedDoAnalyzeModelStruct = 0;
int savedPrintModelsInSession = 0;
int savedTraceOffAtWork = 0;
int savedShowTracefile = 0;
int savedUseNotification = 0;

// Both capacities count the terminator, which is why they are one larger than the character counts
// beside them.
const int optionNameCapacity = PRO_NAME_SIZE;   // 31 characters
const int optionValueCapacity = PRO_PATH_SIZE;  // 259 characters

// The length is compared first because substr shortens silently at the end of the text; a text
// shorter than the start can never match.
bool beginsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && platform::equalsNoCase(text.substr(0, start.size()), start);
}

// Sets the option of every line that holds one; comments, key macros and lines with
// characters the host cannot take are passed over.
void applyConfigurationLines(const std::vector<textFileLine>& lines) {
    for (const textFileLine& line : lines) {
        const std::string& text = line.text;
        // Only the beginning of the line decides about key macros and comments, and "mapkey"
        // counts in upper or lower case alike. A line passed over leaves no trace message here.
        if (text.empty() || beginsWithNoCase(text, "mapkey") || text[0] == '!' || checkPrintableString(text) != 0) {
            continue;
        }
        std::string option;
        std::string value;
        stringSplitt(text, ' ', &option, &value);
        // The result is dropped on purpose of the loop: an option the host refuses is traced by
        // setConfigProOption, and the lines after it are still applied.
        setConfigProOption(option.c_str(), value.c_str());
    }
}

// Host arrays of option values belong to the caller once handed over.
struct hostValueArray {
    // The host writes its array pointer straight into this member, and the destructor frees it on
    // every way out of the scope. Null means there is nothing to free. Keep one object per array,
    // since a copy would free the same array a second time.
    ProPath* values = nullptr;
    ~hostValueArray() {
        if (values != nullptr) {
            ProArray array = values;
            ProError result = ProArrayFree(&array);
            printProError("getConfigProOptions", "ProArrayFree: wConfigProArray", result);
        }
    }
};

}  // namespace

const std::vector<settingDefault>& settingDefaults() {
    // Built on the first call and kept until the program ends, so references and pointers to rows
    // stay valid. Each row gives name, kind, numeric default, text default, and then two member
    // pointers of which exactly one is set: the text member for the text kind, the integer member
    // for yesNo and number. initSettings picks the pointer by the kind alone, so a row with the
    // wrong pairing would go through a null member pointer. In yesNo rows 1 stands for yes and -1
    // for no; the 0 in text rows is not read there.
    static const std::vector<settingDefault> table = {
        {"TRACE_DEBUG_ON", settingKind::yesNo, -1, nullptr, &settingsStruct::TRACE_DEBUG_ON, nullptr},
        {"TRACE_OFF_AT_WORK", settingKind::yesNo, 1, nullptr, &settingsStruct::TRACE_OFF_AT_WORK, nullptr},
        {"TRACE_ERRORS_ALWAYS", settingKind::yesNo, -1, nullptr, &settingsStruct::TRACE_ERRORS_ALWAYS, nullptr},
        {"SET_FULL_TRACE", settingKind::yesNo, -1, nullptr, &settingsStruct::SET_FULL_TRACE, nullptr},
        {"TRACE_TIME_STAMP", settingKind::yesNo, 1, nullptr, &settingsStruct::TRACE_TIME_STAMP, nullptr},
        {"TREE_SHOW_GENERIC_NAME", settingKind::yesNo, -1, nullptr, &settingsStruct::TREE_SHOW_GENERIC_NAME, nullptr},
        {"TREE_SHOW_IDS", settingKind::yesNo, 1, nullptr, &settingsStruct::TREE_SHOW_IDS, nullptr},
        {"SHOW_TRACEFILE", settingKind::yesNo, 1, nullptr, &settingsStruct::SHOW_TRACEFILE, nullptr},
        {"SHOW_TRACEFILE_IN_EDITOR", settingKind::yesNo, -1, nullptr, &settingsStruct::SHOW_TRACEFILE_IN_EDITOR,
         nullptr},
        {"DISPLAY_MODELS_AT_PROCESS", settingKind::number, -1, nullptr, &settingsStruct::DISPLAY_MODELS_AT_PROCESS,
         nullptr},
        {"CONFIG_PRO_FILE", settingKind::text, 0, nullptr, nullptr, &settingsStruct::CONFIG_PRO_FILE},
        {"CONFIG_PRO_OPTIONS", settingKind::text, 0, nullptr, nullptr, &settingsStruct::CONFIG_PRO_OPTIONS},
        {"USE_NOTIFICATION", settingKind::yesNo, -1, nullptr, &settingsStruct::USE_NOTIFICATION, nullptr},
        {"USE_FAMTAB_FOR_INSTANCES", settingKind::yesNo, -1, nullptr, &settingsStruct::USE_FAMTAB_FOR_INSTANCES,
         nullptr},
        {"FAMTAB_NEW_PARAMETER_VALUE", settingKind::text, 0, nullptr, nullptr,
         &settingsStruct::FAMTAB_NEW_PARAMETER_VALUE},
        {"FAMTAB_RESET_VALUE", settingKind::text, 0, nullptr, nullptr, &settingsStruct::FAMTAB_RESET_VALUE},
        {"RETRY_INSTANCE_SEARCH_EXHAUSTIVE", settingKind::yesNo, -1, nullptr,
         &settingsStruct::RETRY_INSTANCE_SEARCH_EXHAUSTIVE, nullptr},
        {"ANALYZE_ONLY_TYPE", settingKind::text, 0, nullptr, nullptr, &settingsStruct::ANALYZE_ONLY_TYPE},
        {"DO_ANALYZE_MODELSTRUCT", settingKind::yesNo, -1, nullptr, &settingsStruct::DO_ANALYZE_MODELSTRUCT, nullptr},
        {"SHOW_RETRIEVE_ERROR_DIALOG", settingKind::yesNo, -1, nullptr, &settingsStruct::SHOW_RETRIEVE_ERROR_DIALOG,
         nullptr},
        {"RETRIEVE_DEPENDENCIES", settingKind::yesNo, 1, nullptr, &settingsStruct::RETRIEVE_DEPENDENCIES, nullptr},
        {"RETRIEVE_LAYOUT_DEPENDENCIES", settingKind::yesNo, 1, nullptr, &settingsStruct::RETRIEVE_LAYOUT_DEPENDENCIES,
         nullptr},
        {"RETRIEVE_INST_RECURSIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::RETRIEVE_INST_RECURSIVE, nullptr},
        {"RETRIEVE_SUPPRESSED", settingKind::yesNo, 1, nullptr, &settingsStruct::RETRIEVE_SUPPRESSED, nullptr},
        {"RETRIEVE_SIMP_REP", settingKind::yesNo, -1, nullptr, &settingsStruct::RETRIEVE_SIMP_REP, nullptr},
        {"SEARCH_FOR_DRAWINGS", settingKind::yesNo, 1, nullptr, &settingsStruct::SEARCH_FOR_DRAWINGS, nullptr},
        {"SEARCH_DRAWINGS_BY_REFERENCE", settingKind::yesNo, -1, nullptr, &settingsStruct::SEARCH_DRAWINGS_BY_REFERENCE,
         nullptr},
        {"DRAWING_SEARCH_DIRECTORY", settingKind::text, 0, nullptr, nullptr, &settingsStruct::DRAWING_SEARCH_DIRECTORY},
        {"FILTER_DRAWINGS", settingKind::yesNo, -1, nullptr, &settingsStruct::FILTER_DRAWINGS, nullptr},
        {"DO_MODEL_CHECK", settingKind::yesNo, -1, nullptr, &settingsStruct::DO_MODEL_CHECK, nullptr},
        {"MODEL_CHECK_DIRECTORY", settingKind::text, 0, nullptr, nullptr, &settingsStruct::MODEL_CHECK_DIRECTORY},
        {"USE_ALC_FILES", settingKind::yesNo, 1, nullptr, &settingsStruct::USE_ALC_FILES, nullptr},
        {"ALC_DIRECTORY", settingKind::text, 0, "c:\\Melgrun\\alc", nullptr, &settingsStruct::ALC_DIRECTORY},
        {"REFERENCE_SEARCH_PATH", settingKind::text, 0, nullptr, nullptr, &settingsStruct::REFERENCE_SEARCH_PATH},
        {"PRINT_MODELS_IN_SESSION", settingKind::yesNo, -1, nullptr, &settingsStruct::PRINT_MODELS_IN_SESSION, nullptr},
        {"PRINT_PARAMETERS_RECURSIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::PRINT_PARAMETERS_RECURSIVE,
         nullptr},
        {"PRINT_PARAMETERS_CURRENT_MODEL", settingKind::yesNo, -1, nullptr,
         &settingsStruct::PRINT_PARAMETERS_CURRENT_MODEL, nullptr},
        {"PRINT_BOM", settingKind::yesNo, -1, nullptr, &settingsStruct::PRINT_BOM, nullptr},
        {"BOM_CONTROL_PARAMETER", settingKind::text, 0, nullptr, nullptr, &settingsStruct::BOM_CONTROL_PARAMETER},
        {"BOM_ONLY_ACTIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::BOM_ONLY_ACTIVE, nullptr},
        {"TOP_MODEL_TYPE", settingKind::text, 0, "ASM", nullptr, &settingsStruct::TOP_MODEL_TYPE},
        {"PARAMETERS_TO_SHOW", settingKind::text, 0, nullptr, nullptr, &settingsStruct::PARAMETERS_TO_SHOW},
        {"DELETE_PARAMETERS", settingKind::text, 0, nullptr, nullptr, &settingsStruct::DELETE_PARAMETERS},
        {"DELETE_PARAMETERS_CURRENT_MODEL", settingKind::yesNo, -1, nullptr,
         &settingsStruct::DELETE_PARAMETERS_CURRENT_MODEL, nullptr},
        {"DELETE_PARAMETERS_RECURSIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::DELETE_PARAMETERS_RECURSIVE,
         nullptr},
        {"SET_PARAMETERS", settingKind::text, 0, nullptr, nullptr, &settingsStruct::SET_PARAMETERS},
        {"SET_PARAMETERS_CURRENT_MODEL", settingKind::yesNo, -1, nullptr, &settingsStruct::SET_PARAMETERS_CURRENT_MODEL,
         nullptr},
        {"SET_PARAMETERS_RECURSIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::SET_PARAMETERS_RECURSIVE,
         nullptr},
        {"PARAMETER_FILE_NAME", settingKind::text, 0, nullptr, nullptr, &settingsStruct::PARAMETER_FILE_NAME},
        {"SAVE_MODELS_RECURSIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::SAVE_MODELS_RECURSIVE, nullptr},
        {"SAVE_CURRENT_MODEL", settingKind::yesNo, -1, nullptr, &settingsStruct::SAVE_CURRENT_MODEL, nullptr},
        {"SAVE_INSTANCES", settingKind::yesNo, -1, nullptr, &settingsStruct::SAVE_INSTANCES, nullptr},
        {"SET_LAYER_STATUS", settingKind::text, 0, nullptr, nullptr, &settingsStruct::SET_LAYER_STATUS},
        {"REGENERATE_MODELS", settingKind::number, -1, nullptr, &settingsStruct::REGENERATE_MODELS, nullptr},
        {"REGENERATE_RECURSIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::REGENERATE_RECURSIVE, nullptr},
        {"REGENERATE_CURRENT_MODEL", settingKind::yesNo, -1, nullptr, &settingsStruct::REGENERATE_CURRENT_MODEL,
         nullptr},
        {"CREATE_NDF_CURRENT_MODEL", settingKind::yesNo, -1, nullptr, &settingsStruct::CREATE_NDF_CURRENT_MODEL,
         nullptr},
        {"CREATE_NDF_RECURSIVE", settingKind::yesNo, -1, nullptr, &settingsStruct::CREATE_NDF_RECURSIVE, nullptr},
        {"NDF_TYPES", settingKind::text, 0, nullptr, nullptr, &settingsStruct::NDF_TYPES},
        {"NDF_FORMAT", settingKind::text, 0, nullptr, nullptr, &settingsStruct::NDF_FORMAT},
        {"NDF_DIRECTORY", settingKind::text, 0, nullptr, nullptr, &settingsStruct::NDF_DIRECTORY},
        {"NDF_NAME_WITH_TYPE", settingKind::yesNo, -1, nullptr, &settingsStruct::NDF_NAME_WITH_TYPE, nullptr},
        {"NDF_SHEET_RANGE", settingKind::text, 0, nullptr, nullptr, &settingsStruct::NDF_SHEET_RANGE},
        {"NDF_ROTATE", settingKind::number, -1, nullptr, &settingsStruct::NDF_ROTATE, nullptr},
        {"NDF_POSTSCRIPT_AS_PLOTFILE", settingKind::yesNo, -1, nullptr, &settingsStruct::NDF_POSTSCRIPT_AS_PLOTFILE,
         nullptr},
        {"NDF_DXF_AS_OUTPUT_FILE", settingKind::yesNo, -1, nullptr, &settingsStruct::NDF_DXF_AS_OUTPUT_FILE, nullptr},
        {"NDF_PDF_PROFILE", settingKind::text, 0, nullptr, nullptr, &settingsStruct::NDF_PDF_PROFILE},
        {"CREATE_NDF_FOR_DRAWINGS_ON_SAVE", settingKind::yesNo, -1, nullptr,
         &settingsStruct::CREATE_NDF_FOR_DRAWINGS_ON_SAVE, nullptr},
        {"CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW", settingKind::yesNo, -1, nullptr,
         &settingsStruct::CREATE_NDF_FOR_DRAWINGS_ON_CLOSE_WINDOW, nullptr},
        {"PRINT_XML_INFO", settingKind::yesNo, -1, nullptr, &settingsStruct::PRINT_XML_INFO, nullptr},
        {"SHOW_MENU", settingKind::text, 0, "REFERENCE", nullptr, &settingsStruct::SHOW_MENU},
        {"ERASE_MODELS_AFTER_PROCESS", settingKind::yesNo, -1, nullptr, &settingsStruct::ERASE_MODELS_AFTER_PROCESS,
         nullptr},
        {"PURGE_AFTER_PROCESS", settingKind::yesNo, -1, nullptr, &settingsStruct::PURGE_AFTER_PROCESS, nullptr},
        {"FILES_TO_CLEAN_IN_WORKING_DIRECTORY", settingKind::text, 0, nullptr, nullptr,
         &settingsStruct::FILES_TO_CLEAN_IN_WORKING_DIRECTORY},
        {"WORKING_DIRECTORY", settingKind::text, 0, nullptr, nullptr, &settingsStruct::WORKING_DIRECTORY},
        {"START_COMMAND", settingKind::text, 0, nullptr, nullptr, &settingsStruct::START_COMMAND},
        {"END_COMMAND", settingKind::text, 0, nullptr, nullptr, &settingsStruct::END_COMMAND},
        {"NDF_SYSTEM_COMMAND", settingKind::text, 0, nullptr, nullptr, &settingsStruct::NDF_SYSTEM_COMMAND},
    };
    return table;
}

// Searches the table row by row without regard to case, so "print_bom" finds PRINT_BOM. The result
// points into the static table and must not be freed; an unknown name gives null.
const settingDefault* findSettingDefault(const std::string& name) {
    for (const settingDefault& row : settingDefaults()) {
        if (platform::equalsNoCase(row.name, name)) {
            return &row;
        }
    }
    return nullptr;
}

void initSettings(const std::optional<std::string>& fileName) {
    // The settings file is only named here; the record takes the built-in defaults.
    (void)fileName;
    // A setting without a row in the table is not touched by this loop and keeps whatever value it
    // had before.
    for (const settingDefault& row : settingDefaults()) {
        if (row.kind == settingKind::text) {
            if (row.text != nullptr) {
                settings.*(row.textField) = std::string(row.text);
            } else {
                // No default means an absent value, not an empty text. doReadConfigPro and
                // doSetConfigProOptions depend on the difference: they return at once when their
                // setting is absent.
                settings.*(row.textField) = std::nullopt;
            }
        } else {
            // Takes yesNo and number rows alike; both keep their default in the same integer
            // column.
            settings.*(row.intField) = row.number;
        }
    }
    checkInstancesRecursive = -1;
    // The defaults have undone a full trace already.
    fullTraceActive = false;
}

void setFullTrace() {
    // Decided once at the start, because the flag itself changes inside the next block. A repeated
    // call still writes all five messages but neither saves nor forces anything.
    bool force = !fullTraceActive;
    if (force) {
        // All five values must be saved before the first one is forced. With the defaults,
        // TRACE_OFF_AT_WORK is saved as 1 and then forced to -1; saving again on a second call
        // would store that -1, and the reset could no longer bring back the 1.
        savedDoAnalyzeModelStruct = settings.DO_ANALYZE_MODELSTRUCT;
        savedPrintModelsInSession = settings.PRINT_MODELS_IN_SESSION;
        savedTraceOffAtWork = settings.TRACE_OFF_AT_WORK;
        savedShowTracefile = settings.SHOW_TRACEFILE;
        savedUseNotification = settings.USE_NOTIFICATION;
        fullTraceActive = true;
    }
    traceMessage("=> set DO_ANALYZE_MODELSTRUCT to YES\n");
    if (force) {
        settings.DO_ANALYZE_MODELSTRUCT = 1;
    }
    traceMessage("=> set PRINT_MODELS_IN_SESSION to YES\n");
    if (force) {
        settings.PRINT_MODELS_IN_SESSION = 1;
    }
    traceMessage("=> set TRACE_OFF_AT_WORK to NO\n");
    if (force) {
        // The one setting of the five that is forced to no; the other four are forced to yes.
        settings.TRACE_OFF_AT_WORK = -1;
    }
    traceMessage("=> set SHOW_TRACEFILE to YES\n");
    if (force) {
        settings.SHOW_TRACEFILE = 1;
    }
    traceMessage("=> set USE_NOTIFICATION to YES\n");
    if (force) {
        settings.USE_NOTIFICATION = 1;
    }
}

void resetFullTrace() {
    // Without an active full trace only the messages are written and the settings stay as they
    // are. With one, the saved values replace whatever the five settings hold now, including
    // changes made since setFullTrace.
    bool restore = fullTraceActive;
    if (restore) {
        settings.DO_ANALYZE_MODELSTRUCT = savedDoAnalyzeModelStruct;
    }
    traceMessage("=> reset DO_ANALYZE_MODELSTRUCT\n");
    if (restore) {
        settings.PRINT_MODELS_IN_SESSION = savedPrintModelsInSession;
    }
    traceMessage("=> reset PRINT_MODELS_IN_SESSION\n");
    if (restore) {
        settings.TRACE_OFF_AT_WORK = savedTraceOffAtWork;
    }
    traceMessage("=> reset TRACE_OFF_AT_WORK\n");
    if (restore) {
        settings.SHOW_TRACEFILE = savedShowTracefile;
    }
    traceMessage("=> reset SHOW_TRACEFILE\n");
    if (restore) {
        settings.USE_NOTIFICATION = savedUseNotification;
    }
    traceMessage("=> reset USE_NOTIFICATION\n");
    // Clearing the flag lets the next setFullTrace save afresh, and it keeps a second reset from
    // writing the old copies over newer settings.
    fullTraceActive = false;
}

void resetSettingsState() {
    // Puts the state of these variables back to that of a fresh program start, which is not the
    // same as initSettings: the table defaults are not applied, so initSettings has to run again
    // before they count.
    settings = settingsStruct{};
    regenerationFailed = 0;
    checkInstancesRecursive = 0;
    fullTraceActive = false;
    savedDoAnalyzeModelStruct = 0;
    savedPrintModelsInSession = 0;
    savedTraceOffAtWork = 0;
    savedShowTracefile = 0;
    savedUseNotification = 0;
}

// ---- Settings file ---------------------------------------------------------------------------

std::string getSettingsFileName(const std::string& directory) {
    std::string path = directory;
    // The test for empty comes first because back() is undefined on an empty string. "c:\work" and
    // "c:\work\" both lead to "c:\work\settings.dat"; an empty directory gives "\settings.dat".
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) {
        path += "\\";
    }
    path += "settings.dat";

    std::vector<textFileLine> lines;
    // An unreadable file ends the search here, with the default path as the answer. The
    // environment is not asked in that case, since only readSettingsParameterValue looks there.
    if (readTextFile(path, &lines) != 0) {
        return path;
    }
    std::string value = readSettingsParameterValue("SETTINGS_FILENAME", lines);
    // Values from the file arrive trimmed, but one from the environment comes back as it stands,
    // so the trim is needed before the test for empty.
    trimString(value);
    if (value.empty()) {
        return path;
    }
    // Returned as written: a relative name is not joined with the directory.
    return value;
}

// Looks through the file lines first and then lets an environment variable of the same name win
// over them. The key is compared without regard to case in the file, and a null key is treated as
// an empty one.
std::string readSettingsParameterValue(const char* key, const std::vector<textFileLine>& fileContent) {
    std::string wanted = key != nullptr ? key : "";
    std::optional<std::string> fileValue;
    for (const textFileLine& line : fileContent) {
        if (!beginsWithNoCase(line.text, "set ")) {
            continue;
        }
        // The 4 is the length of "set " with its blank, which the test above has just matched, so
        // the cut cannot run past the end.
        std::string rest = line.text.substr(4);
        // Must see the text before the trimming below, as it is the surplus blanks it looks for.
        // It only reports; the line is used all the same. Each "set" line is checked, not just the
        // one for the wanted key.
        checkSettingsLine(rest);
        std::string lineKey;
        std::string lineValue;
        stringSplitt(rest, '=', &lineKey, &lineValue);
        trimString(lineKey);
        trimString(lineValue);
        if (platform::equalsNoCase(lineKey, wanted)) {
            // The loop goes on after a match, so with several lines for one key the last one
            // counts: "set A=1" followed by "set A=2" gives "2".
            fileValue = lineValue;
        }
    }

    std::optional<std::string> environmentValue = platform::getEnv(wanted);
    if (environmentValue) {
        if (fileValue) {
            traceMessage("found <%s> in the environment -> override value <%s> with value <%s>\n", wanted.c_str(),
                         fileValue->c_str(), environmentValue->c_str());
        } else {
            traceMessage("found <%s> in the environment -> use value <%s>\n", wanted.c_str(),
                         environmentValue->c_str());
        }
        return *environmentValue;
    }
    // A key found nowhere gives an empty text, so the caller cannot tell it from a key that is set
    // to nothing.
    return fileValue ? *fileValue : std::string();
}

void checkSettingsLine(const std::string& text) {
    std::string key;
    std::string value;
    stringSplitt(text, '=', &key, &value);
    size_t keyLength = key.size();
    size_t valueLength = value.size();
    trimString(key);
    trimString(value);
    // Trimming shortens a part only if it had blanks at an end. "A = 1" splits into "A " and " 1",
    // each going from 2 characters to 1, and is reported; "A=1" keeps its lengths and passes
    // silently.
    if (key.size() < keyLength || value.size() < valueLength) {
        traceMessage("*** error in settingsFile in line: <%s>\n", text.c_str());
        traceMessage("*** please remove the signs around \"=\" !!!!\n");
    }
}

// ---- Host configuration options ---------------------------------------------------------

ProError getConfigProOption(const char* option, std::string* value, size_t size) {
    const char* ownName = "getConfigProOption";
    std::string name = option != nullptr ? option : "";
    traceMessage("%s (<%s>) -> in\n", ownName, name.c_str());
    // There is no return between here and the matching traceOutdent, so the depth of the trace
    // stays balanced on failure too. Keep it that way when adding a check.
    traceIndent();

    std::string found;
    // This is the answer when the name does not fit the host's field; the host is then not asked
    // at all.
    ProError result = PRO_TK_LINE_TOO_LONG;
    ProName wideName;
    if (toWide(wideName, optionNameCapacity, name, ownName, "option name")) {
        ProLine wideValue;
        // Terminated beforehand, so the buffer never holds undefined text.
        wideValue[0] = L'\0';
        result = ProConfigoptGet(wideName, wideValue);
        printProError(ownName, "ProConfigoptGet", result);
        if (result == PRO_TK_NO_ERROR) {
            found = fromWide(wideValue, PRO_LINE_SIZE);
        }
    }
    // The size counts a terminator, as for a character buffer: size 10 leaves at most 9
    // characters. Zero is handled apart because size - 1 would wrap to the largest number and keep
    // the whole text.
    found = size > 0 ? found.substr(0, size - 1) : std::string();
    // Written on failure as well, so the caller's old text is replaced by an empty one. A null
    // pointer is allowed for callers who need only the result code.
    if (value != nullptr) {
        *value = found;
    }

    traceOutdent();
    traceMessage("%s (<%s>, <%s>) -> out\n", ownName, name.c_str(), found.c_str());
    return result;
}

int getConfigProOptions(const char* option, std::vector<std::string>* valueList) {
    const char* ownName = "getConfigProOptions";
    std::string name = option != nullptr ? option : "";
    std::vector<std::string> values;
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (<%s>) -> in\n", ownName, name.c_str());
    }
    traceIndent();

    int count = -1;
    ProName wideName;
    if (toWide(wideName, optionNameCapacity, name, ownName, "option name")) {
        hostValueArray hostValues;
        // An option that is not set gives no list; that is an answer, not a fault.
        ProError result = ProConfigoptArrayGet(wideName, &hostValues.values);
        if (result != PRO_TK_E_NOT_FOUND) {
            printProError(ownName, "ProConfigoptArrayGet", result);
        }
        if (result == PRO_TK_NO_ERROR && hostValues.values != nullptr) {
            int size = 0;
            result = ProArraySizeGet(hostValues.values, &size);
            printProError(ownName, "ProArraySizeGet: wConfigProArray", result);
            for (int i = 0; result == PRO_TK_NO_ERROR && i < size; ++i) {
                values.push_back(fromWide(hostValues.values[i], PRO_PATH_SIZE));
            }
            count = static_cast<int>(values.size());
        } else {
            hostValues.values = nullptr;
        }

        if (count <= 0) {
            traceMessage("config.pro option <%s> not set\n", name.c_str());
        } else if (count == 1) {
            traceMessage("config.pro option <%s> has only one value: <%s>\n", name.c_str(), values[0].c_str());
        } else {
            traceMessage("config.pro option <%s> has <%i> values:\n", name.c_str(), count);
            traceIndent();
            printCharProPathList(values);
            traceOutdent();
        }
    }

    traceOutdent();
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (<%s>) -> out\n", ownName, name.c_str());
    }
    if (valueList != nullptr) {
        *valueList = std::move(values);
    }
    return count;
}

ProError setConfigProOption(const char* option, const char* value) {
    const char* ownName = "setConfigProOption";
    std::string name = option != nullptr ? option : "";
    std::string text = value != nullptr ? value : "";
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (<%s>, <%s>) -> in\n", ownName, name.c_str(), text.c_str());
    }
    traceIndent();
    traceMessage("set config.pro option <%s> to <%s>\n", name.c_str(), text.c_str());

    // A cut name or value would set another option or a wrong value: refuse instead.
    ProError result = PRO_TK_LINE_TOO_LONG;
    ProName wideName;
    ProPath wideValue;
    // Both texts must fit before the host is called. The value is converted only if the name went
    // through, so a refused name leaves the host's option unchanged and returns
    // PRO_TK_LINE_TOO_LONG.
    if (toWide(wideName, optionNameCapacity, name, ownName, "option name") &&
        toWide(wideValue, optionValueCapacity, text, ownName, "option value")) {
        result = ProConfigoptSet(wideName, wideValue);
        if (result != PRO_TK_NO_ERROR) {
            printProError(ownName, "ProConfigoptSet", result);
        }
    }

    traceOutdent();
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (<%s>, <%s>) -> out\n", ownName, name.c_str(), text.c_str());
    }
    return result;
}

// Applies text already in memory by the same line rules as a file. There is no reading that could
// fail, so the answer is 0 even if the host refused single options.
int applyConfigurationText(std::string_view text) {
    applyConfigurationLines(splitTextLines(text));
    return 0;
}

int readAndSetConfigPro(const std::string& path) {
    std::vector<textFileLine> lines;
    int result = readTextFile(path, &lines);
    if (result != 0) {
        traceMessage("*** could not read config.pro: <%s>\n", path.c_str());
        // The reader's code is passed on and no option has been set. A 0 from this function says
        // that the file was read, not that the host took each option.
        return result;
    }
    applyConfigurationLines(lines);
    return 0;
}

void doReadConfigPro() {
    if (!settings.CONFIG_PRO_FILE) {
        return;
    }
    std::string file = *settings.CONFIG_PRO_FILE;
    traceStepHeading("read config.pro file <%s>\n", file.c_str());
    if (readAndSetConfigPro(file) != 0) {
        traceMessage("*** could not read the config.pro-file\n");
    }
}

void doSetConfigProOptions() {
    if (!settings.CONFIG_PRO_OPTIONS) {
        return;
    }
    traceStepHeading("set some config.pro options\n");
    nextToken entries(settings.CONFIG_PRO_OPTIONS, ';');
    for (std::optional<std::string> entry = entries.next(); entry; entry = entries.next()) {
        std::string option;
        std::string value;
        stringSplitt(*entry, ',', &option, &value);
        trimString(option);
        trimString(value);
        setConfigProOption(option.c_str(), value.c_str());
    }
}
