// Model names, folders, type codes and texts, family-table roles, the current model
// and the splitting of instance names.
#include "models.h"

#include <cstdint>
#include <initializer_list>

#include "ProAsmcomp.h"
#include "ProDrawing.h"
#include "ProFamtable.h"
#include "ProMdl.h"
#include "ProMfg.h"
#include "ProUI.h"
#include "ProWindows.h"
#include "failures.h"
#include "hostText.h"
#include "nameTables.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// The key is looked up in the message file, so its text must match the entry there letter for
// letter. The host puts the first argument, here "MFG", in place of %0s.
const char* const mfgMessageKey = "USER In Pro/Engineer not longer supported: %0s";
// The same text with the argument already filled in, used as the call's name when its result is
// reported.
const char* const mfgMessageLabel = "USER In Pro/Engineer not longer supported: MFG";

// The table of these rows is searched in both directions, by code and by text, so each code and
// each text must stand in it only once.
struct typeRow {
    int code;
    const char* text;
};

// The type texts are also the model files' extensions. A sketch (11) has no text of
// its own: "SEC" is the 3D section's.
const typeRow typeTable[] = {
    {PRO_ASSEMBLY, "ASM"}, {PRO_PART, "PRT"}, {PRO_DRAWING, "DRW"}, {PRO_3DSECTION, "SEC"}, {PRO_LAYOUT, "LAY"},
    {PRO_DWGFORM, "FRM"},  {PRO_MFG, "MFG"},  {PRO_REPORT, "REP"},  {PRO_MARKUP, "MRK"},    {PRO_DIAGRAM, "DGM"},
};

// Besides the trace lines this guards some name look-ups, which cost a host call and are needed
// only for those lines.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// The pointer belongs to the optional's own string: use it only while that optional lives
// unchanged, as within one trace call. A missing text prints as "".
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// The host's description of a model; false (reported) when it has none.
bool modelData(ProMdl model, const char* caller, ProMdldata* data) {
    *data = {};
    // The structure is cleared beforehand, so a failed call does not leave the caller with fields
    // of an earlier model.
    ProError result = ProMdlDataGet(model, data);
    printProError(caller, "ProMdlDataGet", result);
    return result == PRO_TK_NO_ERROR;
}

struct wideField {
    const wchar_t* text;
    size_t capacity;
    std::string* narrow;
};

// The fields a name or folder is made of; false (reported under caller) at the first the
// host could not convert, which leaves the name none: "<.asm>" or ":\work\" would name
// another model or folder.
bool fieldTexts(const char* caller, std::initializer_list<wideField> fields) {
    for (const wideField& field : fields) {
        std::optional<std::string> text = fromWideChecked(field.text, static_cast<int>(field.capacity), caller);
        if (!text) {
            return false;
        }
        *field.narrow = std::move(*text);
    }
    return true;
}

// The name warning the full and short file names share.
void warnName(const char* caller, const std::string& name) {
    // This only warns: the name is neither cut nor refused and goes on at its full length.
    if (name.size() >= PRO_NAME_SIZE) {
        traceMessage("*** %s (%s): name is longer than PRO_NAME_SIZE\n", caller, name.c_str());
    }
}

void showMfgMessage(const char* caller, ProError* shown) {
    onlyShownCalls message;
    ProError result = ProMessageDisplay(messageFileName, mfgMessageKey, "MFG");
    printProError(caller, mfgMessageLabel, result);
    if (shown != nullptr) {
        *shown = result;
    }
}

// Names and types leave this file in lower case, so "BOLT" and "PRT" become "bolt.prt". Device and
// path keep their case.
std::string lower(const std::string& text) {
    return platform::lowerCase(text);
}

}  // namespace

// ---- Names and paths ------------------------------------------------------------------------------

void checkProMdlDataGet(const std::string& name, std::string* type, int capacity) {
    const char* ownName = "checkProMdlDataGet";
    // Any type text other than "MFG", in whatever case, is left as it is, so callers can pass
    // every type through here.
    if (type == nullptr || !platform::equalsNoCase(*type, "MFG")) {
        return;
    }
    traceMessage("*** WF5 <%s>: type of <%s><%s> is wrong! -> is not longer supported\n", ownName, name.c_str(),
                 type->c_str());
    showMfgMessage(ownName, nullptr);
    std::string replacement = "ASM";
    // The capacity counts a closing zero. With 4, "ASM" fits whole, as 3 is less than 4; with 3 it
    // would be cut to "AS". A capacity of 0 or less means no cut.
    if (capacity > 0 && replacement.size() >= static_cast<size_t>(capacity)) {
        replacement.resize(static_cast<size_t>(capacity - 1));
    }
    *type = replacement;
}

void getModelNameAndType(ProMdl model, std::optional<std::string>* name, std::optional<std::string>* type) {
    const char* ownName = "getModelNameAndType";
    ProMdldata data;
    if (!modelData(model, ownName, &data)) {
        return;
    }
    std::string tmpName;
    std::string tmpType;
    if (!fieldTexts(ownName,
                    {{data.name, std::size(data.name), &tmpName}, {data.type, std::size(data.type), &tmpType}})) {
        return;
    }
    if (tmpName.size() >= PRO_NAME_SIZE) {
        traceMessage("*** %s (%s): tmpName is longer than PRO_NAME_SIZE\n", ownName, tmpName.c_str());
    }
    if (tmpType.size() >= 4) {
        traceMessage("*** %s (%s): tmpType is longer than PRO_TYPE_SIZE\n", ownName, tmpType.c_str());
    }
    checkProMdlDataGet(tmpName, &tmpType, 4);
    if (name != nullptr) {
        *name = lower(tmpName);
    }
    if (type != nullptr) {
        *type = lower(tmpType);
    }
}

std::optional<std::string> getModelName(ProMdl model) {
    const char* ownName = "getModelName";
    ProMdldata data;
    if (!modelData(model, ownName, &data)) {
        return std::nullopt;
    }
    std::string name;
    std::string type;
    if (!fieldTexts(ownName, {{data.name, std::size(data.name), &name}, {data.type, std::size(data.type), &type}})) {
        return std::nullopt;
    }
    warnName(ownName, name);
    if (type.size() >= 4) {
        traceMessage("*** %s (%s): type is longer than PRO_TYPE_SIZE\n", ownName, type.c_str());
    }
    checkProMdlDataGet(name, &type, 4);
    return lower(name) + "." + lower(type);
}

std::optional<std::string> getModelPath(ProMdl model) {
    const char* ownName = "getModelPath";
    ProMdldata data;
    if (!modelData(model, ownName, &data)) {
        return std::nullopt;
    }
    std::string device;
    std::string path;
    if (!fieldTexts(ownName,
                    {{data.device, std::size(data.device), &device}, {data.path, std::size(data.path), &path}})) {
        return std::nullopt;
    }
    if (device.size() > 20) {
        traceMessage("*** %s (%s): device is longer than 20\n", ownName, device.c_str());
    }
    if (path.size() >= PRO_PATH_SIZE) {
        traceMessage("*** %s (%s): path is longer than PRO_PATH_SIZE\n", ownName, path.c_str());
    }
    return device + ":" + path;
}

namespace {

// Device, path, name and type of the model's file, warned and checked as the full
// names need them.
bool fullNameParts(ProMdl model, const char* caller, std::string* prefix, std::string* nameAndType, int* version) {
    ProMdldata data;
    if (!modelData(model, caller, &data)) {
        return false;
    }
    std::string device;
    std::string path;
    std::string name;
    std::string type;
    if (!fieldTexts(caller, {{data.device, std::size(data.device), &device},
                             {data.path, std::size(data.path), &path},
                             {data.name, std::size(data.name), &name},
                             {data.type, std::size(data.type), &type}})) {
        return false;
    }
    if (device.size() >= 20) {
        traceMessage("*** %s (%s): device is longer than 20\n", caller, device.c_str());
    }
    if (path.size() >= PRO_PATH_SIZE) {
        traceMessage("*** %s (%s): path is longer than PRO_PATH_SIZE\n", caller, path.c_str());
    }
    warnName(caller, name);
    if (type.size() >= 4) {
        traceMessage("*** %s (%s): type is longer than PRO_TYPE_SIZE\n", caller, type.c_str());
    }
    checkProMdlDataGet(name, &type, 4);
    *prefix = device + ":" + path;
    *nameAndType = lower(name) + "." + lower(type);
    *version = data.version;
    return true;
}

}  // namespace

std::optional<std::string> getModelNameWithPath(ProMdl model) {
    std::string prefix;
    std::string nameAndType;
    int version = 0;
    if (!fullNameParts(model, "getModelNameWithPath", &prefix, &nameAndType, &version)) {
        return std::nullopt;
    }
    // Joined without a separator, relying on the path's own last one: "c:\lib\" and "bolt.prt"
    // give "c:\lib\bolt.prt".
    return prefix + nameAndType;
}

std::optional<std::string> getModelNameWithPathAndVersion(ProMdl model) {
    std::string prefix;
    std::string nameAndType;
    int version = 0;
    if (!fullNameParts(model, "getModelNameWithPathAndVersion", &prefix, &nameAndType, &version)) {
        return std::nullopt;
    }
    // The same name with the file version as its last part: version 3 gives "c:\lib\bolt.prt.3".
    return prefix + nameAndType + "." + std::to_string(version);
}

// The host writes the name without being told a size, so the buffer must have room for a full
// ProName.
ProError getAsmcompMdlName(ProAsmcomp* component, ProMdlType* type, wchar_t* name) {
    ProError result = ProAsmcompMdlNameGet(component, type, name);
    printProError("getAsmcompMdlName", "ProAsmcompMdlNameGet", result);
    return result;
}

// ---- Types ------------------------------------------------------------------------------------------

ProError getModelType(ProMdl model, ProMdlType* type) {
    const char* ownName = "getModelType";
    ProMdlType code = 0;
    ProError status = ProMdlTypeGet(model, &code);
    printProError(ownName, "ProMdlTypeGet", status);
    if (status != PRO_TK_NO_ERROR) {
        // A failed call always yields type 0, whatever the host may have written. Callers that
        // ignore the status rely on 0 matching none of the types they test for.
        code = 0;
    } else if (code == PRO_MFG) {
        std::optional<std::string> name;
        std::optional<std::string> typeText;
        getModelNameAndType(model, &name, &typeText);
        traceMessage("*** WF5 <%s>: type of <%s><%s> is wrong: <%s>\n", ownName, textOf(name), textOf(typeText),
                     getExtensionFromModelType(PRO_MFG));
        showMfgMessage(ownName, &status);
        // Callers never see PRO_MFG: a manufacturing model is treated as an assembly from here on,
        // whether or not the message could be shown.
        code = PRO_ASSEMBLY;
    }
    if (type != nullptr) {
        *type = code;
    }
    return status;
}

int getModelSubType(ProMdl model) {
    std::optional<std::string> name = getModelName(model);
    ProMdlType type = 0;
    (void)getModelType(model, &type);
    // A model whose type could not be read has type 0 and leaves here too, with 0 as the answer.
    if (type != PRO_PART && type != PRO_ASSEMBLY) {
        traceMessage("<%s> has no sybType ...\n", textOf(name));
        return 0;
    }
    ProMdlsubtype subType = PROMDLSTYPE_NONE;
    ProError result = ProMdlSubtypeGet(model, &subType);
    printProError("getModelSubType", "ProMdlSubtypeGet", result);
    if (result != PRO_TK_NO_ERROR) {
        // Set again after a failure, so that a value left behind by the host is not taken for a
        // subtype.
        subType = PROMDLSTYPE_NONE;
    }
    // Descriptions are asked for only from 0 to 30. A value outside is traced as not found, but
    // returned all the same.
    if (subType >= 0 && subType <= 30) {
        traceMessage("subType <%s>: %s\n", textOf(name), getModelSubTypeDescription(subType));
    } else {
        traceMessage("*** subType <%s>: no subType found ???\n", textOf(name));
    }
    return subType;
}

// The text is the bare extension without a dot, in any case: "prt" and "PRT" both give PRO_PART. A
// missing or unknown text gives -1.
int getModelTypeFromExtension(const std::optional<std::string>& text) {
    if (!text) {
        return -1;
    }
    for (const typeRow& row : typeTable) {
        if (platform::equalsNoCase(*text, row.text)) {
            return row.code;
        }
    }
    return -1;
}

const char* getExtensionFromModelType(int code) {
    for (const typeRow& row : typeTable) {
        if (row.code == code) {
            return row.text;
        }
    }
    return "???";
}

void printMfgType(ProMdl model) {
    std::optional<std::string> name = getModelName(model);
    const char* shown = name ? name->c_str() : "";
    int mfgType = 0;
    ProError result = ProMfgTypeGet(model, &mfgType);
    printProError("printMfgType", "ProMfgTypeGet", result);
    const hostName* row = result == PRO_TK_NO_ERROR ? findHostValue(mfgTypeTable, mfgType) : nullptr;
    if (row != nullptr) {
        traceMessage("mfgType <%s>: %s\n", shown, row->name);
    } else {
        traceMessage("*** mfgType <%s>: unknow mfgType?\n", shown);
    }
}

// ---- Family-table roles ---------------------------------------------------------------------------------

int isGenericModel(ProMdl model) {
    std::optional<std::string> name;
    if (debugOn()) {
        name = getModelName(model);
    }
    ProFamtable table = {};
    ProError result = ProFamtableInit(model, &table);
    if (result != PRO_TK_NO_ERROR) {
        // The question has no answer, and "no" would pass for one.
        noteHostFailure("isGenericModel", "ProFamtableInit", result);
    } else {
        result = ProFamtableCheck(&table);
        // No table and an empty table are answers; anything else is not.
        if (result != PRO_TK_NO_ERROR && result != PRO_TK_E_NOT_FOUND && result != PRO_TK_EMPTY) {
            noteHostFailure("isGenericModel", "ProFamtableCheck", result);
        }
    }
    if (result == PRO_TK_NO_ERROR) {
        if (debugOn()) {
            traceMessage("model is generic: <%s>\n", textOf(name));
        }
        return 1;
    }
    if (debugOn()) {
        traceMessage("model is NOT generic: <%s>\n", textOf(name));
    }
    return -1;
}

ProError queryInstanceModel(ProMdl model, int* answer) {
    std::optional<std::string> name = getModelName(model);
    ProMdl generic = nullptr;
    ProError result = ProFaminstanceGenericGet(model, PRO_B_TRUE, &generic);
    int instance = -1;
    if (result == PRO_TK_NO_ERROR) {
        if (debugOn()) {
            traceMessage("model is instance: <%s>\n", textOf(name));
        }
        instance = 1;
    } else if (result == PRO_TK_CANT_OPEN) {
        if (debugOn()) {
            traceMessage("model is instance: <%s> but generic cant open ...\n", textOf(name));
        }
        instance = 1;
    } else {
        // "Not found" is the host's answer for a model that is no instance; any other
        // failure leaves the question open, and "no" would pass for an answer.
        if (result != PRO_TK_E_NOT_FOUND) {
            noteHostFailure("isInstanceModel", "ProFaminstanceGenericGet", result);
        }
        if (debugOn()) {
            traceMessage("model is NOT instance: <%s>\n", textOf(name));
        }
    }
    if (answer != nullptr) {
        *answer = instance;
    }
    return result == PRO_TK_CANT_OPEN || result == PRO_TK_E_NOT_FOUND ? PRO_TK_NO_ERROR : result;
}

int isInstanceModel(ProMdl model) {
    int answer = -1;
    (void)queryInstanceModel(model, &answer);
    return answer;
}

int getModelIs(ProMdl model) {
    // The double role must be tested first. In a nested family table a model can be an instance of
    // one generic and the generic of others; the tests below would call it a plain instance.
    if (isInstanceModel(model) == 1 && isGenericModel(model) == 1) {
        return modelIsInstanceAndGeneric;
    }
    if (isInstanceModel(model) == 1) {
        return modelIsInstance;
    }
    if (isGenericModel(model) == 1) {
        return modelIsGeneric;
    }
    return modelIsNormal;
}

ProError getHighestGenericModelId(ProMdl instance, ProMdl* generic) {
    ProMdl found = nullptr;
    // PRO_B_FALSE asks for the top of a nested table, where getGenericModelId asks for the next
    // level. With a under b and b under c, that method gives b for a and this one c. There is no
    // second try here when the generic cannot be opened.
    ProError status = ProFaminstanceGenericGet(instance, PRO_B_FALSE, &found);
    printProError("getHighestGenericModelId", "ProFaminstanceGenericGet", status);
    if (generic != nullptr) {
        *generic = status == PRO_TK_NO_ERROR ? found : nullptr;
    }
    return status;
}

namespace {

// The kind's word goes into the debug line: "model is drawing: <a.drw>".
int isModelOfType(ProMdl model, ProMdlType wanted, const char* kind) {
    std::optional<std::string> name;
    if (debugOn()) {
        name = getModelName(model);
    }
    // The status can be ignored: a failed call gives type 0, which is neither of the wanted types,
    // so the answer is -1.
    ProMdlType type = 0;
    (void)getModelType(model, &type);
    bool yes = type == wanted;
    if (debugOn()) {
        traceMessage("model is %s%s: <%s>\n", yes ? "" : "NOT ", kind, textOf(name));
    }
    return yes ? 1 : -1;
}

}  // namespace

int traceDrawingSheetCount(ProMdl model, const char* caller) {
    int count = 0;
    ProError status = ProDrawingSheetsCount(model, &count);
    printProError(caller, "ProDrawingSheetsCount", status);
    if (status != PRO_TK_NO_ERROR) {
        // On an error, as for a model that is no drawing, the count is traced and returned as 0.
        count = 0;
    }
    traceMessage("found <%i> sheets in drawing\n", count);
    return count;
}

int isDrawingModel(ProMdl model) {
    return isModelOfType(model, PRO_DRAWING, "drawing");
}

int isAssemblyModel(ProMdl model) {
    // A manufacturing model also answers 1, since getModelType turns its type into PRO_ASSEMBLY.
    return isModelOfType(model, PRO_ASSEMBLY, "assembly");
}

// ---- Session look-ups, current model, windows --------------------------------------------------------------

ProError getCurrentModel(ProMdl* model) {
    const char* ownName = "getCurrentModel";
    ProMdl found = nullptr;
    int window = 0;
    ProError status = ProWindowCurrentGet(&window);
    printProError(ownName, "ProWindowCurrentGet", status);
    // No current window, or one that shows no model, is an answer; any other failure
    // means the host could not tell, and a command that stops on it did not do its work.
    bool none = status == PRO_TK_E_NOT_FOUND;
    if (status == PRO_TK_NO_ERROR) {
        status = ProWindowMdlGet(window, &found);
        printProError(ownName, "ProWindowMdlGet", status);
        if (status == PRO_TK_NO_ERROR && found == nullptr) {
            none = true;
            status = PRO_TK_GENERAL_ERROR;
        }
    }
    if (status != PRO_TK_NO_ERROR && !none) {
        noteFailedWork();
    }
    if (model != nullptr) {
        *model = status == PRO_TK_NO_ERROR ? found : nullptr;
    }
    return status;
}

// Follows the same rule as getCurrentModel for an empty window, but a failure is only returned and
// not reported here.
ProError getWindowModel(int window, ProMdl* model) {
    ProMdl found = nullptr;
    ProError status = ProWindowMdlGet(window, &found);
    if (status == PRO_TK_NO_ERROR && found == nullptr) {
        status = PRO_TK_GENERAL_ERROR;
    }
    if (model != nullptr) {
        *model = status == PRO_TK_NO_ERROR ? found : nullptr;
    }
    return status;
}

// ---- Instance names ------------------------------------------------------------------------------------------

int splittFeatureName(const std::optional<std::string>& text, std::string* instance, std::string* generic,
                      std::string* type) {
    std::string name;
    std::string localType;
    std::string localInstance;
    std::string localGeneric;
    // The type is taken off first: "bolt10<bolt>.prt" gives the name "bolt10<bolt>" and the type
    // "prt". Splitting the name at "<" then leaves "bolt10" and "bolt>".
    splittFileNameToNameAndType(text, &name, &localType);
    int status = -1;
    if (text && text->find('>') != std::string::npos) {
        stringSplitt(name, '<', &localInstance, &localGeneric);
        // The generic part keeps its closing ">" until here.
        if (!localGeneric.empty()) {
            // The guard is needed because pop_back on an empty string is undefined, and a text can
            // contain ">" without a generic part.
            localGeneric.pop_back();
        }
        status = 0;
    } else {
        // A plain name stands for both parts: "bolt.prt" gives instance and generic "bolt". The
        // status -1 then means "no instance name", and the outputs are filled all the same.
        localInstance = name;
        localGeneric = name;
    }
    traceMessage("%s (%s) -> instance: <%s>, generic: <%s>, type: <%s>, status: <%i>\n", "splittFeatureName",
                 textOf(text), localInstance.c_str(), localGeneric.c_str(), localType.c_str(), status);
    if (instance != nullptr) {
        *instance = localInstance;
    }
    if (generic != nullptr) {
        *generic = localGeneric;
    }
    if (type != nullptr) {
        *type = localType;
    }
    return status;
}

// ---- Lists of names ------------------------------------------------------------------------------------------

void getDiffOfCharModelNameLists(const std::vector<std::string>& listOne, const std::vector<std::string>& listTwo,
                                 std::vector<std::string>* diffList) {
    // Holds the entries of listOne that listTwo lacks, in their order and with repeats: {a, b, b}
    // against {A, c} gives {b, b}. The c is not reported; for that, call again with the lists
    // swapped.
    std::vector<std::string> diff;
    for (const std::string& one : listOne) {
        bool found = false;
        for (const std::string& two : listTwo) {
            if (platform::equalsNoCase(one, two)) {
                found = true;
                break;
            }
        }
        if (!found) {
            diff.push_back(one);
        }
    }
    if (!diff.empty()) {
        traceMessage("diffList:\n");
        traceIndent();
        for (size_t i = 0; i < diff.size(); ++i) {
            traceMessage("%i: %s\n", static_cast<int>(i), diff[i].c_str());
        }
        traceOutdent();
    }
    // The old content of diffList is replaced, not added to. As this happens after both lists were
    // read, diffList may be one of them.
    if (diffList != nullptr) {
        *diffList = std::move(diff);
    }
}

void printModelNameWithPath(ProMdl model) {
    std::optional<std::string> name = getModelNameWithPath(model);
    traceIndent();
    if (debugOn()) {
        // The handle is cut to the size of unsigned, so with 64-bit pointers only the low half is
        // shown. It helps to tell models apart in the trace and cannot be turned back into a
        // handle.
        traceMessage("<%s>\tmodelId: <%u>\n", textOf(name), static_cast<unsigned>(reinterpret_cast<uintptr_t>(model)));
    } else {
        traceMessage("<%s>\n", textOf(name));
    }
    traceOutdent();
}
