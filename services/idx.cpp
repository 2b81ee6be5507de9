// Family-table index files: finding a folder's file, reading its fixed columns, and
// selecting lines by generic or instance.
#include "idx.h"

#include <unordered_map>
#include <unordered_set>

#include "ProFiles.h"
#include "failures.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Zero already switches the debug trace on; only a negative setting keeps it quiet. Error lines in
// the readers do not ask this and are traced either way.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// The host's lines are read in pieces of at most this many characters.
const size_t idxLineLength = 1023;

// A fixed column of one line, trimmed; empty when the line ends before it.
std::string column(std::string_view line, size_t from, size_t width) {
    // The check must come first, since substr throws when its start lies past the end. A line that
    // ends inside the column is fine: for "1   ABC" the column at 4 with width 36 gives "ABC".
    if (from >= line.size()) {
        return "";
    }
    std::string text(line.substr(from, width));
    trimString(text);
    return text;
}

bool isHeaderLine(std::string_view line) {
    return line.substr(0, 8) == "INST_IDX";
}

// Turns the type column into the file extension that idxInstanceKey and idxGenericKey append, so
// "2" leads to keys ending in ".prt". Unknown codes pass through unchanged.
std::string typeOfCode(const std::string& code) {
    if (code == "1") {
        return "asm";
    }
    if (code == "2") {
        return "prt";
    }
    return code;
}

}  // namespace

// ---- Reading ---------------------------------------------------------------------------------

void readIdxText(std::string_view text, std::vector<idxFileStruct>* list) {
    std::vector<idxFileStruct> lines;
    std::string header;
    std::string counter;
    // What the host writes beside its blocks is not fixed: every line that is no header
    // stands for an instance line of the block it stands in, blank lines and lines
    // before the first header included, and a header's counter is only carried along.
    auto readPiece = [&](std::string_view piece) {
        if (isHeaderLine(piece)) {
            header = "INST_IDX";
            counter = column(piece, 8, 8);
            return;
        }
        idxFileStruct entry;
        entry.header = header;
        entry.counter = counter;
        entry.type = typeOfCode(column(piece, 0, 4));
        entry.instance = column(piece, 4, 36);
        entry.generic = column(piece, 40, 36);
        lines.push_back(std::move(entry));
    };

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // A "\r\n" line end belongs to the line end, not to the line.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A longer line is read as several, as every text file is.
        size_t at = 0;
        do {
            readPiece(line.substr(at, idxLineLength));
            at += idxLineLength;
        } while (at < line.size());
    }
    if (list != nullptr) {
        *list = std::move(lines);
    }
}

int readIdxFile(const std::string& path, std::vector<idxFileStruct>* list) {
    const char* ownName = "readIdxFile";
    if (list != nullptr) {
        list->clear();
    }
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, path.c_str());
    }
    traceIndent();
    // Columns count from a line's first character, so the lines are taken as they
    // stand rather than trimmed like other text files.
    std::string content;
    int result = 0;
    if (!platform::readFile(path, &content)) {
        traceMessage("could not open idx-file <%s>\n", path.c_str());
        result = -1;
    } else {
        readIdxText(content, list);
    }
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%s) -> out: status: %i, lines: %i\n", ownName, path.c_str(), result,
                     list != nullptr ? static_cast<int>(list->size()) : 0);
    }
    return result;
}

// ---- Finding the folder's file ------------------------------------------------------------------

int getIdxFileNameFromWorkingDirectory(const std::string& path, std::optional<std::string>* name) {
    const char* ownName = "getIdxFileNameFromWorkingDirectory";
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, path.c_str());
    }
    std::string folder = path;
    // Without this a path such as "C:\parts\" would give an empty last component instead of
    // "parts".
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    // Forward slashes count only when the path holds no backslash: "/data/gears" gives "gears".
    size_t separator = folder.find_last_of('\\');
    if (separator == std::string::npos) {
        separator = folder.find_last_of('/');
    }
    // A bare name without any separator is refused with -1, and the caller's name is reset.
    if (separator == std::string::npos) {
        if (name != nullptr) {
            name->reset();
        }
        if (debugOn()) {
            traceMessage("%s () -> out: <%i>\n", ownName, -1);
        }
        return -1;
    }
    std::string component = folder.substr(separator + 1);
    if (debugOn()) {
        traceMessage("%s () -> out: <%s>\n", ownName, component.c_str());
    }
    if (name != nullptr) {
        *name = component;
    }
    return 0;
}

namespace {

// The index file of folder, looked for in it; the working directory is as before.
std::optional<std::string> lookForIdxFile(const char* ownName, const std::string& folder) {
    std::optional<std::string> remembered = getWorkingDirectory();

    std::optional<std::string> found;
    std::optional<std::string> folderName;
    // Listing the directory we happen to be in would take another folder's file.
    if (setWorkingDirectory(folder) != PRO_TK_NO_ERROR) {
        traceMessage("*** %s: could not change to directory <%s>\n", ownName, folder.c_str());
    } else if (getIdxFileNameFromWorkingDirectory(folder, &folderName) == 0) {
        std::vector<std::string> files = getFileTypesInWorkingDirectory("*.idx", PRO_FILE_LIST_LATEST);
        auto baseNameOf = [](const std::string& file) {
            std::string directory;
            std::string name;
            std::string type;
            splittFileNameToPathAndNameAndType(file, &directory, &name, &type);
            return name;
        };
        if (files.empty()) {
            if (debugOn()) {
                traceMessage("*** found no idx-file in directory <%s>\n", folder.c_str());
            }
        } else if (files.size() == 1) {
            std::string base = baseNameOf(files[0]);
            if (debugOn()) {
                traceMessage("=> found idx-file <%s> in directory <%s>\n", files[0].c_str(), folder.c_str());
                traceMessage("check if it is a correct name: <%s> <-> <%s>\n", base.c_str(), folderName->c_str());
            }
            if (folderName->find(base) != std::string::npos) {
                found = files[0];
            } else if (debugOn()) {
                traceMessage("*** no: <%s> is not the correct idx-file\n", base.c_str());
            }
        } else {
            if (debugOn()) {
                traceMessage("*** found more then one idx-file in directory <%s>. Try to find the correct one\n",
                             folder.c_str());
                traceIndent();
                for (const std::string& file : files) {
                    traceMessage("<%s>\n", file.c_str());
                }
                traceOutdent();
            }
            for (const std::string& file : files) {
                std::string base = baseNameOf(file);
                if (debugOn()) {
                    traceMessage("check <%s>\n", base.c_str());
                }
                if (folderName->find(base) != std::string::npos) {
                    if (debugOn()) {
                        traceMessage("found the correct idxFileName: <%s>\n", file.c_str());
                    }
                    found = file;
                    break;
                }
                if (debugOn()) {
                    traceMessage("*** no: <%s> is not the correct idx-file\n", base.c_str());
                }
            }
        }
    }

    if (remembered) {
        setWorkingDirectory(remembered);
    }
    return found;
}

// What the lookups found while a fileVersionsScope holds the model files' listings (a
// walk, a search's update pass, the work on a folder's models): each generic of a
// folder asks for the same file, which is looked for once. A save, which may write the
// file, drops what is held (heldFilesGeneration changes); a lookup that met a failed
// host call is not kept.
struct heldIdxFiles {
    long long generation = 0;
    // The folder as given, without its closing separator -> its file, or none.
    std::unordered_map<std::string, std::optional<std::string>> byFolder;
};

heldIdxFiles& heldIdx() {
    static heldIdxFiles held;
    long long generation = heldFilesGeneration();
    if (held.generation != generation) {
        held.byFolder.clear();
        held.generation = generation;
    }
    return held;
}

}  // namespace

int searchIdxFile(const std::string& folder, std::optional<std::string>* idxFileName) {
    const char* ownName = "searchIdxFile";
    if (idxFileName != nullptr) {
        idxFileName->reset();
    }
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, folder.c_str());
    }
    traceIndent();
    heldIdxFiles& held = heldIdx();
    // A folder without its drive names another one as the working directory changes;
    // the letter case of the folder's own name is part of the rule that finds the file.
    bool keep = held.generation != 0 && folder.size() > 2 && folder[1] == ':';
    std::string key = folder;
    while (!key.empty() && (key.back() == '\\' || key.back() == '/')) {
        key.pop_back();
    }
    std::optional<std::string> found;
    auto known = keep ? held.byFolder.find(key) : held.byFolder.end();
    if (known != held.byFolder.end()) {
        found = known->second;
    } else {
        hostFailureWatch looking;
        found = lookForIdxFile(ownName, folder);
        if (keep && looking.count() == 0) {
            held.byFolder.emplace(std::move(key), found);
        }
    }
    traceOutdent();
    if (!found) {
        if (debugOn()) {
            traceMessage("%s (%s) -> out: <%i>\n", ownName, folder.c_str(), -1);
        }
        return -1;
    }
    if (debugOn()) {
        traceMessage("%s (%s) -> out: <%s>\n", ownName, folder.c_str(), found->c_str());
    }
    if (idxFileName != nullptr) {
        *idxFileName = found;
    }
    return 1;
}

// ---- Selecting and printing ----------------------------------------------------------------------

std::string idxInstanceKey(const idxFileStruct& line) {
    // Gives keys such as "gear_10.prt". A line has one type column, so its instance and its
    // generic share the extension.
    return line.instance + "." + line.type;
}

std::string idxGenericKey(const idxFileStruct& line) {
    return line.generic + "." + line.type;
}

// Keeps lines by key, in list order. With both keys empty it returns one line for each different
// generic; otherwise a line stays when its generic or its instance matches a given key. Two given
// keys therefore widen the result instead of narrowing it.
void filterIdxFile(const std::string& genericKey, const std::string& instanceKey,
                   const std::vector<idxFileStruct>& list, std::vector<idxFileStruct>* filtered) {
    const char* ownName = "filterIdxFile";
    std::vector<idxFileStruct> kept;
    bool byGeneric = !genericKey.empty();
    bool byInstance = !instanceKey.empty();
    // A call with both keys is left out of the trace, as the messages below name only one key.
    bool debug = debugOn() && !(byGeneric && byInstance);
    if (debug) {
        if (!byGeneric && !byInstance) {
            traceMessage("%s -> in => return all generics\n", ownName);
        } else if (byInstance) {
            traceMessage("%s -> in => return generics of <%s>", ownName, instanceKey.c_str());
        } else {
            traceMessage("%s -> in => return all instances of generic <%s>\n", ownName, genericKey.c_str());
        }
    }

    if (!byGeneric && !byInstance) {
        // The same generic name may stand for a part and an assembly of one folder.
        std::unordered_set<std::string> seen;
        for (const idxFileStruct& line : list) {
            // insert reports whether the key was new, so the first line of each generic stays.
            // Lower case makes "GEAR.prt" and "gear.prt" one key, in step with the comparisons of
            // the other branch.
            if (seen.insert(platform::lowerCase(idxGenericKey(line))).second) {
                kept.push_back(line);
            }
        }
    } else {
        for (const idxFileStruct& line : list) {
            if ((byGeneric && platform::equalsNoCase(idxGenericKey(line), genericKey)) ||
                (byInstance && platform::equalsNoCase(idxInstanceKey(line), instanceKey))) {
                kept.push_back(line);
            }
        }
    }

    if (debug) {
        int in = static_cast<int>(list.size());
        int out = static_cast<int>(kept.size());
        if (!byGeneric && !byInstance) {
            traceMessage("%s -> out: %i -> %i\n", ownName, in, out);
        } else {
            traceMessage("%s -> <%s> out: %i -> %i\n", ownName, byInstance ? instanceKey.c_str() : genericKey.c_str(),
                         in, out);
        }
    }
    // The result is assigned only after the last use of list, so a caller may pass the same vector
    // as source and target.
    if (filtered != nullptr) {
        *filtered = std::move(kept);
    }
}

// Answers 1 or -1, and both count as true in a condition, so callers must compare the value. The
// key needs its extension, as in "gear.prt"; case does not matter.
int genericIsInIdxFileStructList(const std::vector<idxFileStruct>& list, const std::string& genericKey) {
    for (const idxFileStruct& line : list) {
        if (platform::equalsNoCase(idxGenericKey(line), genericKey)) {
            return 1;
        }
    }
    return -1;
}

void printIdxFileStructList(const std::vector<idxFileStruct>& list) {
    traceIndent();
    // Header and counter are taken from the first entry alone, so for a list of several blocks the
    // other counters are not shown. The guard keeps list[0] from being read in an empty list.
    if (!list.empty()) {
        traceMessage("header: <%s>, counter: <%s>\n", list[0].header.c_str(), list[0].counter.c_str());
    }
    int number = 0;
    for (const idxFileStruct& line : list) {
        traceMessage("%i: instance: <%s.%s>, generic: <%s.%s>\n", number++, line.instance.c_str(), line.type.c_str(),
                     line.generic.c_str(), line.type.c_str());
    }
    traceOutdent();
}
