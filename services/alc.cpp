// Analysis cache files: their names, their text with its writer and reader, and the
// conversions between cache entries and structure records.
#include "alc.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "failures.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "nameTables.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// What the host's names can hold; a longer text was not written by us.
const size_t nameCapacity = 80;
const size_t pathCapacity = 259;

// Compared here, letter by letter: a cache line asks this of every key it holds.
bool beginsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (size_t i = 0; i < start.size(); ++i) {
        if (platform::lowerChar(text[i]) != platform::lowerChar(start[i])) {
            return false;
        }
    }
    return true;
}

// The decimal integer at the start of the text (blanks skipped, optional sign), clamped
// to int; none when there is no digit, which the writer never produces.
std::optional<int> numberOf(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    if (at >= text.size() || text[at] < '0' || text[at] > '9') {
        return std::nullopt;
    }
    // Past INT_MAX + 1 the value only matters as "too large".
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = std::min(limit, value * 10 + (text[at] - '0'));
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// One field of a cache line: its key and either a text of at most capacity
// characters or a number. The tables list the fields in the order in which they are
// written and in which a key is classified by its beginning.
template <typename Record>
struct alcField {
    const char* key;
    std::string Record::*text;
    size_t capacity;
    int Record::*number;
    // Settings lines: the key alone marks the line ("withRetrieveInstancesX=1" counts),
    // and the value written is the setting in force, not the header's.
    int settingsStruct::*setting;
};

const alcField<alcFileInfo> headerFields[] = {
    {"name", &alcFileInfo::name, nameCapacity, nullptr, nullptr},
    {"path", &alcFileInfo::path, pathCapacity, nullptr, nullptr},
    {"modelIs", nullptr, 0, &alcFileInfo::modelIs, nullptr},
    {"subType", nullptr, 0, &alcFileInfo::subType, nullptr},
    {"genericName", &alcFileInfo::genericName, nameCapacity, nullptr, nullptr},
    {"withSearchForDrawings", nullptr, 0, &alcFileInfo::withSearchForDrawings, &settingsStruct::SEARCH_FOR_DRAWINGS},
    {"withRetrieveDependencies", nullptr, 0, &alcFileInfo::withRetrieveDependencies,
     &settingsStruct::RETRIEVE_DEPENDENCIES},
    {"withRetrieveInstances", nullptr, 0, &alcFileInfo::withRetrieveInstances,
     &settingsStruct::RETRIEVE_INST_RECURSIVE},
};
const size_t headerFieldCount = std::size(headerFields);

const alcField<alcStructInfo> entryFields[] = {
    {"name", &alcStructInfo::name, nameCapacity, nullptr, nullptr},
    {"path", &alcStructInfo::path, pathCapacity, nullptr, nullptr},
    {"modelIs", nullptr, 0, &alcStructInfo::modelIs, nullptr},
    {"genericName", &alcStructInfo::genericName, nameCapacity, nullptr, nullptr},
    {"featureId", nullptr, 0, &alcStructInfo::featureId, nullptr},
    {"featureType", nullptr, 0, &alcStructInfo::featureType, nullptr},
    {"featureStatus", nullptr, 0, &alcStructInfo::featureStatus, nullptr},
    {"featureIsHidden", nullptr, 0, &alcStructInfo::featureIsHidden, nullptr},
    {"visitType", nullptr, 0, &alcStructInfo::visitType, nullptr},
    {"subType", nullptr, 0, &alcStructInfo::subType, nullptr},
    {"retrieveError", nullptr, 0, &alcStructInfo::retrieveError, nullptr},
};
const size_t entryFieldCount = std::size(entryFields);

template <typename Record>
std::string valueText(const alcField<Record>& field, const Record& record) {
    if (field.setting != nullptr) {
        return std::to_string(settings.*field.setting);
    }
    return field.text != nullptr ? record.*field.text : std::to_string(record.*field.number);
}

// Stores the values of one file; each check that fails traces one line and ends the read.
struct alcReader {
    const std::string& label;
    int lineNumber = 0;

    template <typename Record>
    bool store(const alcField<Record>& field, std::string_view value, std::string_view line, Record* record) {
        if (field.text != nullptr) {
            if (value.size() > field.capacity) {
                traceMessage("*** alc-file <%s>: line %i holds a text longer than %i characters <%s>\n", label.c_str(),
                             lineNumber, static_cast<int>(field.capacity), std::string(line).c_str());
                return false;
            }
            record->*field.text = value;
            return true;
        }
        std::optional<int> parsed = numberOf(value);
        if (!parsed) {
            traceMessage("*** alc-file <%s>: line %i holds no number in <%s>\n", label.c_str(), lineNumber,
                         std::string(line).c_str());
            return false;
        }
        record->*field.number = *parsed;
        return true;
    }

    // A header value is the text after the first "=" as it stands.
    bool headerLine(std::string_view line, const alcField<alcFileInfo>& field, alcFileInfo* header) {
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            traceMessage("*** alc-file <%s>: line %i has no \"=\" <%s>\n", label.c_str(), lineNumber,
                         std::string(line).c_str());
            return false;
        }
        return store(field, line.substr(equals + 1), line, header);
    }

    // Each piece between ";" is a key and a value, both trimmed.
    bool entryLine(std::string_view line, alcStructInfo* entry) {
        bool seen[entryFieldCount] = {};
        size_t expected = 0;
        // Every piece counts, also an empty one between two ";" or after the last.
        std::string_view rest = line;
        for (bool more = true; more;) {
            size_t at = rest.find(';');
            std::string_view piece = rest.substr(0, at);
            more = at != std::string_view::npos;
            if (more) {
                rest.remove_prefix(at + 1);
            }
            size_t equals = piece.find('=');
            std::string_view key = trimView(piece.substr(0, equals));
            std::string_view value =
                equals == std::string_view::npos ? std::string_view() : trimView(piece.substr(equals + 1));
            if (beginsWithNoCase(key, "#structure#")) {
                continue;
            }
            // No key is the beginning of another, so at most one field fits; the writer's
            // order is tried first.
            size_t field = expected;
            if (field >= entryFieldCount || !beginsWithNoCase(key, entryFields[field].key)) {
                field = 0;
                while (field < entryFieldCount && !beginsWithNoCase(key, entryFields[field].key)) {
                    ++field;
                }
            }
            if (field == entryFieldCount) {
                traceMessage("*** unknown parameter <%s>\n", std::string(key).c_str());
                return false;
            }
            expected = field + 1;
            if (!store(entryFields[field], value, line, entry)) {
                return false;
            }
            seen[field] = true;
        }
        // The writer always writes every field: a line that lacks one was cut short.
        for (size_t field = 0; field < entryFieldCount; ++field) {
            if (!seen[field]) {
                traceMessage("*** alc-file <%s>: line %i lacks <%s> <%s>\n", label.c_str(), lineNumber,
                             entryFields[field].key, std::string(line).c_str());
                return false;
            }
        }
        return true;
    }
};

// Whether a line stands for the header field: the key, and "=" after it unless the
// field is a setting's.
bool isHeaderLineOf(std::string_view line, const alcField<alcFileInfo>& field) {
    std::string_view key = field.key;
    return beginsWithNoCase(line, key) &&
           (field.setting != nullptr || (line.size() > key.size() && line[key.size()] == '='));
}

// The header field a line stands for, or null. The one the writer puts next (expected)
// is tried first; no other can fit too, since no key begins another.
const alcField<alcFileInfo>* headerFieldOf(std::string_view line, size_t expected) {
    if (expected < headerFieldCount && isHeaderLineOf(line, headerFields[expected])) {
        return &headerFields[expected];
    }
    for (const alcField<alcFileInfo>& field : headerFields) {
        if (isHeaderLineOf(line, field)) {
            return &field;
        }
    }
    return nullptr;
}

int parseAlcLines(const std::vector<textLineView>& lines, const std::string& label, alcFileInfo* header,
                  std::vector<alcStructInfo>* list) {
    if (lines.empty()) {
        traceMessage("*** alc-file <%s> is empty\n", label.c_str());
        return -1;
    }
    alcReader reader{label};
    bool seen[headerFieldCount] = {};
    size_t expected = 0;
    for (const textLineView& line : lines) {
        reader.lineNumber = line.lineNumber;
        if (holdsBinaryBytes(line.text)) {
            traceMessage("*** alc-file <%s>: line %i holds binary bytes\n", label.c_str(), line.lineNumber);
            return -1;
        }
        // No header key begins with "#": the order of the two tests does not matter.
        if (beginsWithNoCase(line.text, "#structure#")) {
            alcStructInfo entry;
            if (!reader.entryLine(line.text, &entry)) {
                return -1;
            }
            list->push_back(std::move(entry));
        } else if (const alcField<alcFileInfo>* field = headerFieldOf(line.text, expected)) {
            if (!reader.headerLine(line.text, *field, header)) {
                return -1;
            }
            seen[field - headerFields] = true;
            expected = static_cast<size_t>(field - headerFields) + 1;
        } else {
            traceMessage("*** unknown line entry <%s>\n", std::string(line.text).c_str());
            return -1;
        }
    }
    // Every file we write starts with all eight header lines: one that lacks any was
    // cut short or is not ours.
    for (size_t field = 0; field < headerFieldCount; ++field) {
        if (!seen[field]) {
            traceMessage("*** alc-file <%s> lacks the line <%s>\n", label.c_str(), headerFields[field].key);
            return -1;
        }
    }
    return 0;
}

void resetOutputs(alcFileInfo* header, std::vector<alcStructInfo>* list) {
    *header = alcFileInfo{};
    list->clear();
}

// The model of "a.prt" in session, or null; complaint names what the name came from.
// quiet (when given) tells whether the answer came without a line in the trace: a
// model found, or one the host does not hold.
ProMdl modelInSession(const std::string& fileName, const char* complaint, bool* quiet = nullptr) {
    if (quiet != nullptr) {
        *quiet = false;
    }
    std::string name;
    std::string type;
    splittFileNameToNameAndType(fileName, &name, &type);
    if (type.empty()) {
        traceMessage("*** please check %s for model <%s.*>\n", complaint, name.c_str());
        return nullptr;
    }
    if (name.empty()) {
        traceMessage("*** please check %s for model <*.%s>\n", complaint, type.c_str());
        return nullptr;
    }
    ProMdl model = nullptr;
    ProError status = initModel(name, type, &model);
    if (quiet != nullptr) {
        *quiet = status == PRO_TK_NO_ERROR || status == PRO_TK_E_NOT_FOUND;
    }
    if (status != PRO_TK_NO_ERROR) {
        return nullptr;
    }
    return model;
}

std::string genericNameOf(ProMdl generic) {
    return generic != nullptr ? getModelName(generic).value_or("") : "";
}

bool isInstanceRole(int modelIs) {
    return modelIs == modelIsInstance || modelIs == modelIsInstanceAndGeneric;
}

// Whether a cache's header names the model file asked for: its folder (in either
// separator, with or without the last one) and name equal, in any letter case, to the
// file without version and instance form ("c:\w\m6<bolt>.prt.3" -> "c:\w\m6.prt"). A
// file without a folder is taken as named. Compared piece by piece, without building
// either text.
bool headerNamesModelFile(const std::string& modelFile, const alcFileInfo& header) {
    std::string_view folder;
    std::string_view file;
    splitAtLastSeparator(modelFile, &folder, &file);
    if (folder.empty()) {
        return true;
    }
    int version = 0;
    std::string_view base = withoutVersion(file, &version);
    // "m6<bolt>.prt" stands for "m6" + ".prt".
    std::string_view baseEnd;
    size_t open = base.find('<');
    size_t dot = base.rfind('.');
    if (base.find('>') != std::string_view::npos && open != std::string_view::npos && dot != std::string_view::npos &&
        dot > open) {
        baseEnd = base.substr(dot);
        base = base.substr(0, open);
    }
    // A text as folderForm(folder) + rest builds it: "/" in the folder reads as "\", and
    // a folder not ending in one is followed by "\".
    struct joined {
        std::string_view folder;
        bool separator;
        std::string_view rest;
        std::string_view restEnd;
        size_t size() const {
            return folder.size() + (separator ? 1 : 0) + rest.size() + restEnd.size();
        }
        char at(size_t i) const {
            if (i < folder.size()) {
                return folder[i] == '/' ? '\\' : folder[i];
            }
            i -= folder.size();
            if (separator) {
                if (i == 0) {
                    return '\\';
                }
                --i;
            }
            return i < rest.size() ? rest[i] : restEnd[i - rest.size()];
        }
    };
    auto needsSeparator = [](std::string_view text) {
        return !text.empty() && text.back() != '\\' && text.back() != '/';
    };
    joined wanted{folder, needsSeparator(folder), base, baseEnd};
    joined held{header.path, needsSeparator(header.path), header.name, std::string_view()};
    if (wanted.size() != held.size()) {
        return false;
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (platform::lowerChar(wanted.at(i)) != platform::lowerChar(held.at(i))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- Names -------------------------------------------------------------------------------------

namespace {

std::string makeAlcFileName(const std::string& modelFile);

// What a walk keeps of its caches: the cache file name asked for last (a model's read,
// check and write ask for it in turn; it depends on whether the model file exists as a
// file or a folder, which is held for the walk too), and the modification time of the
// cache file read last as it was read, so that its check, which follows the read, does
// not look again; the walk's own writes and deletes of that cache drop it. The texts
// keep their capacity from model to model.
//
// It also keeps what the drawings' caches read: a walk reads each of them up to three
// times (bringing the folder's drawings up to date, indexing whom they reference, and
// as a relation of its model), and the later reads take what the first one read, until
// the walk writes or deletes that cache.
struct keptAlcRead {
    alcFileInfo header;
    std::vector<alcStructInfo> entries;
    int status = 0;
    long long time = 0;
};

struct heldAlcNames {
    long long generation = 0;
    std::string lastModelFile;
    std::string lastName;
    bool timeHeld = false;
    std::string timeOfFile;  // the cache whose time is held
    long long time = 0;
    std::unordered_map<std::string, keptAlcRead> kept;  // by lower-cased cache file name
};

// What is held for the walk in progress; null without one.
heldAlcNames* heldForWalk() {
    static heldAlcNames held;
    long long generation = heldFilesGeneration();
    if (held.generation != generation) {
        held = heldAlcNames();
        held.generation = generation;
    }
    return generation == 0 ? nullptr : &held;
}

void forgetTimeOfRead(const std::string& alcFileName) {
    heldAlcNames* held = heldForWalk();
    if (held == nullptr) {
        return;
    }
    // Any spelling of the file: the platform finds the same file under each.
    if (held->timeHeld && platform::equalsNoCase(held->timeOfFile, alcFileName)) {
        held->timeHeld = false;
    }
    if (!held->kept.empty()) {
        held->kept.erase(platform::lowerCase(alcFileName));
    }
}

// The caches whose reads the walk keeps: those of drawings (in debug every read is
// traced, so each is made).
bool keepsRead(const std::string& modelFile) {
    constexpr std::string_view type = ".drw";
    return settings.TRACE_DEBUG_ON < 0 && modelFile.size() > type.size() &&
           platform::equalsNoCase(std::string_view(modelFile).substr(modelFile.size() - type.size()), type);
}

// The cache name of a model file: the walk's held one (valid until the next question),
// or one made into *made.
const std::string& alcFileNameOf(const std::string& modelFile, std::string* made) {
    heldAlcNames* held = heldForWalk();
    if (held == nullptr) {
        *made = makeAlcFileName(modelFile);
        return *made;
    }
    if (held->lastModelFile != modelFile || held->lastName.empty()) {
        held->lastName = makeAlcFileName(modelFile);
        held->lastModelFile = modelFile;
    }
    return held->lastName;
}

}  // namespace

long long alcFileTime(const std::string& alcFileName) {
    heldAlcNames* held = heldForWalk();
    if (held != nullptr && held->timeHeld && held->timeOfFile == alcFileName) {
        return held->time;
    }
    return getFileModificationTime(alcFileName, -1);
}

long long alcFileTimeOfModel(const std::string& modelFile) {
    std::string made;
    return alcFileTime(alcFileNameOf(modelFile, &made));
}

std::string getAlcFileName(const std::string& modelFile) {
    std::string made;
    const std::string& name = alcFileNameOf(modelFile, &made);
    return &name == &made ? std::move(made) : name;
}

namespace {

std::string makeAlcFileName(const std::string& modelFile) {
    // Folder (without its last separator) and file as splittModelFileToPathAndFileName
    // gives them, as views: an existing file's version is dropped, a folder has no file.
    std::string_view folder;
    std::string_view file;
    platform::Kind kind = modelFile.empty() ? platform::Kind::None : modelFileKind(modelFile);
    if (modelFile.empty()) {
        // Traced as the split traces it; no folder and no file.
        splittModelFileToPathAndFileName(modelFile, nullptr, nullptr);
    } else if (kind == platform::Kind::Folder) {
        folder = modelFile;
    } else {
        int version = 0;
        std::string_view path = modelFile;
        if (kind == platform::Kind::File) {
            path = withoutVersion(path, &version);
        }
        splitAtLastSeparator(path, &folder, &file);
    }
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.remove_suffix(1);
    }
    bool instanceForm = modelFile.find('<') != std::string::npos || modelFile.find('>') != std::string::npos;
    std::string instanceFile;
    if (instanceForm) {
        std::string instance;
        std::string generic;
        std::string type;
        splittFeatureName(std::string(file), &instance, &generic, &type);
        instanceFile = instance + "." + type;
    }
    std::string_view fileName = instanceForm ? std::string_view(instanceFile) : file;

    std::string name;
    if (isEmptyString(settings.ALC_DIRECTORY) == 1) {
        const std::string_view temp = "\\_VostrakelTemp\\";
        name.reserve(folder.size() + temp.size() + fileName.size() + 4);
        name.append(folder).append(temp).append(fileName).append(".alc");
        return name;
    }
    std::string_view cacheFolder = *settings.ALC_DIRECTORY;
    if (cacheFolder.back() == '\\') {
        cacheFolder.remove_suffix(1);
    }
    // "c:\w\m" -> "c..w.m"
    name.reserve(cacheFolder.size() + folder.size() + fileName.size() + 6);
    name.append(cacheFolder).push_back('\\');
    for (char c : folder) {
        name.push_back(c == ':' || c == '\\' || c == '/' ? '.' : c);
    }
    name.push_back('.');
    name.append(fileName).append(".alc");
    return name;
}

}  // namespace

std::optional<std::string> getAlcFileNameOfModel(ProMdl model) {
    std::optional<std::string> modelFile = getModelNameWithPath(model);
    if (!modelFile) {
        return std::nullopt;
    }
    return getAlcFileName(*modelFile);
}

// ---- Writing and reading ---------------------------------------------------------------------------

namespace {

// A full disk or a read-only folder fails every write of a command alike: the first one
// is said with the trace on, the frame counts them all at the command's end.
void traceFailedWrite(const std::string& fileName, const std::string& reason) {
    if (noteFailedAlcWrite()) {
        forcedTraceBlock shown;
        traceMessage("*** could not write alc-file <%s>: %s\n", fileName.c_str(), reason.c_str());
    }
}

}  // namespace

std::string alcFileText(const alcFileInfo& header, const std::vector<alcStructInfo>& list) {
    std::string text;
    for (const alcField<alcFileInfo>& field : headerFields) {
        text += std::string(field.key) + "=" + valueText(field, header) + "\n";
    }
    for (const alcStructInfo& entry : list) {
        text += "#structure#";
        for (const alcField<alcStructInfo>& field : entryFields) {
            text += std::string(";") + field.key + "=" + valueText(field, entry);
        }
        text += "\n";
    }
    return text;
}

void writeAlcFile(const alcFileInfo& header, const std::vector<alcStructInfo>& list) {
    const char* ownName = "writeAlcFile";
    if (settings.USE_ALC_FILES < 0) {
        traceMessage("do not write alc-file ...\n");
        return;
    }
    // A nameless header would give every such model one shared cache file.
    if (header.name.empty()) {
        traceMessage("*** %s: no model name -> no alc-file\n", ownName);
        return;
    }
    std::string fileName = getAlcFileName(header.path + header.name);
    traceMessage("try to create alc-fileName <%s>\n", fileName.c_str());

    std::string folder;
    std::string file;
    splittPathAndFile(fileName, &folder, &file);
    removeTrailingChar(folder, '\\');
    if (!folder.empty() && platform::kind(folder) != platform::Kind::Folder) {
        traceMessage("%s: try to create dir <%s>\n", ownName, folder.c_str());
        if (platform::makeFolder(folder) != 0) {
            traceMessage("*** could not create dir <%s>\n", folder.c_str());
        }
    }

    forgetTimeOfRead(fileName);
    // A cache lost to a power cut is made again by the next walk: no flush to the disk.
    platform::ReplacingWriter writer(fileName, platform::WriteKind::Rebuildable);
    if (!writer.ok()) {
        traceMessage("*** %s: alcFile could not be opened for creating <%s>!!!\n", ownName, fileName.c_str());
        traceFailedWrite(fileName, writer.error());
        return;
    }
    writer.write(alcFileText(header, list));
    if (!writer.commit()) {
        traceMessage("*** %s: alcFile could not be written <%s>: %s\n", ownName, fileName.c_str(),
                     writer.error().c_str());
        traceFailedWrite(fileName, writer.error());
    }
}

int readAlcText(std::string_view text, const std::string& label, alcFileInfo* header,
                std::vector<alcStructInfo>* list) {
    resetOutputs(header, list);
    return parseAlcLines(splitTextLineViews(text), label, header, list);
}

namespace {

int readAlcFileKept(const std::string& alcFileName, alcFileInfo* header, std::vector<alcStructInfo>* list, bool keep) {
    resetOutputs(header, list);
    if (settings.USE_ALC_FILES < 0) {
        traceMessage("do not read alc-file ...\n");
        return -1;
    }
    if (debugOn()) {
        traceMessage("try to read alc-filename <%s>\n", alcFileName.c_str());
    }
    heldAlcNames* held = keep ? heldForWalk() : nullptr;
    std::string key;
    if (held != nullptr) {
        key = platform::lowerCase(alcFileName);
        auto kept = held->kept.find(key);
        if (kept != held->kept.end()) {
            held->timeHeld = true;
            held->timeOfFile.assign(alcFileName);
            held->time = kept->second.time;
            *header = kept->second.header;
            *list = kept->second.entries;
            return kept->second.status;
        }
    }
    // A walk reads one cache after the other: the text and its lines keep their room
    // from file to file (one thread; nothing read here reads another cache), unless a
    // large file made it large.
    static std::string text;
    static std::vector<textLineView> lines;
    struct shrink {
        ~shrink() {
            const size_t kept = 1 << 20;
            if (text.capacity() > kept) {
                std::string().swap(text);
            }
            if (lines.capacity() * sizeof(textLineView) > kept) {
                std::vector<textLineView>().swap(lines);
            }
        }
    } keepSmall;
    long long modified = 0;
    int status = readTextFileBytes(alcFileName, &text, &modified);
    if (status < 0) {
        traceMessage("could not read alcFile <%s>\n", alcFileName.c_str());
        return status;
    }
    if (heldAlcNames* walk = heldForWalk()) {
        walk->timeHeld = true;
        walk->timeOfFile.assign(alcFileName);
        walk->time = modified;
    }
    splitTextLineViews(text, &lines);
    int parsed = parseAlcLines(lines, alcFileName, header, list);
    if (held != nullptr && parsed >= 0) {
        held->kept[key] = keptAlcRead{*header, *list, parsed, modified};
    }
    return parsed;
}

}  // namespace

int readAlcFile(const std::string& alcFileName, alcFileInfo* header, std::vector<alcStructInfo>* list) {
    return readAlcFileKept(alcFileName, header, list, false);
}

int readAlcFileOfModel(const std::string& modelFile, alcFileInfo* header, std::vector<alcStructInfo>* list) {
    std::string made;
    const std::string& fileName = alcFileNameOf(modelFile, &made);
    int status = readAlcFileKept(fileName, header, list, keepsRead(modelFile));
    if (status < 0) {
        return status;
    }
    if (!headerNamesModelFile(modelFile, *header)) {
        traceMessage("*** alc-file <%s> holds <%s%s>, not <%s> -> do not use it\n", fileName.c_str(),
                     header->path.c_str(), header->name.c_str(), modelFile.c_str());
        return -1;
    }
    return status;
}

// ---- Conversions ---------------------------------------------------------------------------------------

void convertVisitModelStructToAlcStructInfo(const std::vector<visitModelStruct>& records,
                                            std::vector<alcStructInfo>* list) {
    std::vector<alcStructInfo> entries;
    entries.reserve(records.size());
    for (const visitModelStruct& record : records) {
        alcStructInfo entry;
        entry.name = record.name;
        entry.path = record.path;
        if (record.featureOwner != nullptr) {
            entry.featureId = record.featureId;
            entry.featureType = record.featureType;
        }
        entry.featureStatus = record.featureStatus;
        entry.featureIsHidden = record.featureIsHidden;
        entry.modelIs = record.modelIs;
        entry.subType = record.subType;
        entry.visitType = record.visitType;
        entry.retrieveError = record.retrieveError;
        if (isInstanceRole(record.modelIs)) {
            ProMdl generic = record.genericModelId;
            // Without a model the host has nothing to look the generic up from.
            if (generic == nullptr && record.modelId != nullptr) {
                getGenericModelId(record.modelId, &generic);
            }
            entry.genericName = genericNameOf(generic);
        }
        entries.push_back(std::move(entry));
    }
    *list = std::move(entries);
}

void convertAlcStructInfoToVisitModelStruct(const alcFileInfo& header, std::vector<alcStructInfo> list,
                                            std::vector<visitModelStruct>* records) {
    std::vector<visitModelStruct> converted;
    converted.reserve(list.size());
    // The cache's own model owns every entry: it is looked up for the first entry and
    // kept, since nothing here takes a model out of session. One not in session is looked
    // for again only after an entry's generic was asked for, which may retrieve it; a
    // look that reported a fault is made again for each entry, as each would report it.
    ProMdl owner = nullptr;
    bool ownerKnown = false;
    for (alcStructInfo& entry : list) {
        visitModelStruct record = {};
        initVisitModelStruct(&record);
        record.featureId = entry.featureId;
        record.featureType = entry.featureType;
        if (!ownerKnown) {
            owner = modelInSession(header.name, "alcFile", &ownerKnown);
        }
        record.featureOwner = owner;
        record.modelId = modelInSession(entry.name, "#structure");
        record.name = std::move(entry.name);
        record.path = std::move(entry.path);
        record.modelIs = entry.modelIs;
        if (record.modelId != nullptr && isInstanceRole(entry.modelIs)) {
            ProMdl generic = nullptr;
            getGenericModelId(record.modelId, &generic);
            record.genericModelId = generic;
            ownerKnown = ownerKnown && owner != nullptr;
        }
        record.subType = entry.subType;
        record.featureStatus = entry.featureStatus;
        record.featureIsHidden = entry.featureIsHidden;
        record.visitType = entry.visitType;
        record.retrieveError = entry.retrieveError;
        converted.push_back(std::move(record));
    }
    *records = std::move(converted);
}

void fillAlcFileInfoFromModel(ProMdl model, alcFileInfo* header) {
    alcFileInfo filled;
    filled.name = getModelName(model).value_or("");
    filled.path = getModelPath(model).value_or("");
    filled.subType = getModelSubType(model);
    filled.modelIs = getModelIs(model);
    if (isInstanceRole(filled.modelIs)) {
        ProMdl generic = nullptr;
        getGenericModelId(model, &generic);
        filled.genericName = genericNameOf(generic);
    }
    filled.withSearchForDrawings = -1;
    filled.withRetrieveDependencies = -1;
    filled.withRetrieveInstances = -1;
    *header = filled;
}

void deleteAlcFile(const std::string& modelFile) {
    std::string fileName = getAlcFileName(modelFile);
    forgetTimeOfRead(fileName);
    traceMessage("delete alcFile <%s>\n", fileName.c_str());
    if (platform::removeFile(fileName) != 0) {
        traceMessage("could not delete <%s>\n", fileName.c_str());
    }
}

void printAlcInfo(const alcFileInfo& header, const std::vector<alcStructInfo>& list) {
    traceMessage("name: <%s>; path: <%s>\n", header.name.c_str(), header.path.c_str());
    traceIndent();
    traceMessage("subType: <%s>; modelIs: <%s>; genericName: <%s>\n", getModelSubTypeName(header.subType),
                 getModelIsName(header.modelIs), header.genericName.c_str());
    if (!list.empty()) {
        traceIndent();
        traceMessage("structure:\n");
        traceIndent();
        for (const alcStructInfo& entry : list) {
            traceMessage("name: <%s>, visitType: <%s>, modelIs: <%s>, featureStatus: <%s>\n", entry.name.c_str(),
                         getVisitTypeName(entry.visitType), getModelIsName(entry.modelIs),
                         getFeatureStatusName(entry.featureStatus));
        }
        traceOutdent();
        traceOutdent();
    }
    traceOutdent();
}
