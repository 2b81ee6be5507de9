// The files of the working directory: listings through the host, the version of a
// model file, its modification time, and the purge that keeps only the newest
// version of each file under its plain name.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ProFiles.h"
#include "ProMdl.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "noCaseMap.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// The host's field for a filter holds 80 characters.
const int filterCapacity = 81;

// The host's model files.
const char* const modelFileFilter = "*.prt,*.asm,*.drw,*.lay,*.mfg,*.frm,*.sec,*.dgm";

// A text from a settings value or a host call never reaches "%s" as null.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// A file name split at a version as the purge reads it: only a last extension made of
// digits is a version ("notes.7z" is no version 7 of "notes"), and a name that is only
// a version (".5", "..5") has no base in the folder: it names the folder itself or the
// one above. canonical: the extension is the number as the host writes it ("3", not
// "03"), so the file is "<base>.<version>".
struct versionedName {
    std::string base;
    int version = 0;
    bool canonical = false;
};

versionedName versionOf(const std::string& name) {
    versionedName split;
    split.base = name;
    std::string base;
    int version = 0;
    splittVersionFromFileName(name, &base, &version);
    size_t dot = name.find_last_of('.');
    if (version <= 0 || name.find_first_not_of("0123456789", dot + 1) != std::string::npos || base.empty() ||
        base == "." || base == "..") {
        return split;
    }
    split.base = base;
    split.version = version;
    split.canonical = name.compare(dot + 1, std::string::npos, std::to_string(version)) == 0;
    return split;
}

// Copies a host path list into narrow texts and frees it. complete turns false when
// the list could not be sized or a path could not be converted (it comes as "").
std::vector<std::string> takeHostList(ProPath** list, const char* caller, const char* label, bool* complete) {
    std::vector<std::string> paths;
    if (*list == nullptr) {
        return paths;
    }
    int count = 0;
    ProError sized = ProArraySizeGet(*list, &count);
    if (sized == PRO_TK_NO_ERROR) {
        for (int i = 0; i < count; ++i) {
            paths.push_back(fromWide((*list)[i], PRO_PATH_SIZE));
            if (paths.back().empty() && (*list)[i][0] != L'\0') {
                *complete = false;
            }
        }
    } else {
        printProError(caller, "ProArraySizeGet: localFileNameArray", sized);
        *complete = false;
    }
    printProError(caller, label, ProArrayFree(reinterpret_cast<ProArray*>(list)));
    return paths;
}

}  // namespace

std::vector<std::string> getFileTypesInWorkingDirectory(const std::string& filter, int option, bool* complete) {
    const char* ownName = "getFileTypesInWorkingDirectory";
    bool whole = false;
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (%s) -> in\n", ownName, filter.c_str());
    }
    traceIndent();

    std::vector<std::string> files;
    int count = 0;
    ProPath directory;
    directory[0] = L'\0';
    wchar_t wideFilter[filterCapacity];
    // A cut filter could select more than was asked for, and the clean-up deletes what
    // this lists: a filter that does not fit lists nothing.
    if (toWide(wideFilter, filterCapacity, filter, ownName, "filter")) {
        ProError result = ProDirectoryCurrentGet(directory);
        printProError(ownName, "ProDirectoryCurrentGet", result);
        if (result == PRO_TK_NO_ERROR) {
            ProPath* fileArray = nullptr;
            ProPath* subDirArray = nullptr;
            result = ProArrayAlloc(0, sizeof(ProPath), 1, reinterpret_cast<ProArray*>(&fileArray));
            printProError(ownName, "ProArrayAlloc: localFileNameArray", result);
            result = ProArrayAlloc(0, sizeof(ProPath), 1, reinterpret_cast<ProArray*>(&subDirArray));
            printProError(ownName, "ProArrayAlloc: localSubDirNameArray", result);
            if (fileArray != nullptr) {
                result = ProFilesList(directory, wideFilter, option, &fileArray, &subDirArray);
                if (result != PRO_TK_NO_ERROR) {
                    std::string narrowDirectory = fromWide(directory, PRO_PATH_SIZE);
                    traceMessage("could not read fileTypes <%s> from directory <%s>\n", filter.c_str(),
                                 narrowDirectory.c_str());
                    printProError(ownName, "ProFilesList", result);
                    int maxObjects = 0;
                    ProError maxResult = ProArrayMaxCountGet(sizeof(ProPath), &maxObjects);
                    printProError(ownName, "ProArrayMaxCountGet", maxResult);
                    traceMessage("<%s>: maxObjects to allocate: %i\n", ownName, maxObjects);
                    // What a failed listing may have left behind is not a result.
                    printProError(ownName, "ProArrayFree: localFileNameArray",
                                  ProArrayFree(reinterpret_cast<ProArray*>(&fileArray)));
                } else {
                    printProError(ownName, "ProArraySizeGet: localFileNameArray", ProArraySizeGet(fileArray, &count));
                    whole = true;
                }
            }
            if (subDirArray != nullptr) {
                printProError(ownName, "ProArrayFree: localSubDirNameArray",
                              ProArrayFree(reinterpret_cast<ProArray*>(&subDirArray)));
            }
            files = takeHostList(&fileArray, ownName, "ProArrayFree: localFileNameArray", &whole);
        }
    }
    if (complete != nullptr) {
        *complete = whole;
    }

    traceOutdent();
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (): <%d> -> out\n", ownName, static_cast<int>(files.size()));
    }
    return files;
}

std::vector<std::string> getProeFilesInWorkingDirectory(int option, bool* complete) {
    const char* ownName = "getProeFilesInWorkingDirectory";
    traceMessage("%s () -> in\n", ownName);
    traceIndent();
    std::vector<std::string> files = getFileTypesInWorkingDirectory(modelFileFilter, option, complete);
    traceOutdent();
    traceMessage("%s () -> out\n", ownName);
    return files;
}

namespace {

// What one listing of a folder's files told: file name of a base ("a.prt" of
// "c:\w\a.prt.3") in any letter case -> its highest version.
using heldListing = platform::NoCaseMap<int>;

// The key of a path in its folder's listing: its last component.
std::string_view versionKey(std::string_view path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The listings of the folders whose versions were asked for while a fileVersionsScope
// lives: per folder one of all its model files, and one per other type asked for.
struct heldVersions {
    std::unordered_map<std::string, heldListing> listings;
    // The listing asked for last, by folder and type as given: a walk asks for one
    // folder's files in a row.
    std::string lastListingFolder;
    std::string lastListingType;
    const heldListing* lastListing = nullptr;
    // Per folder (lower-cased, as given) its entries from one listing, for their kinds
    // and times: name as stored (in any letter case) -> kind. A name under several
    // spellings or a link is looked at itself; a folder that could not be listed holds
    // nothing (listed false). The folder is held open for the times of its files while
    // few are.
    struct entry {
        platform::Kind kind = platform::Kind::None;
        bool look = false;
    };
    struct folderEntries {
        bool listed = false;
        platform::FolderHandle handle;
        platform::NoCaseMap<entry> byName;
    };
    std::unordered_map<std::string, folderEntries> folders;
    std::string lastFolder;  // as given, with the entries it stands for
    const folderEntries* lastEntries = nullptr;
    int handles = 0;
    // The path whose held entry was asked for last, and the answer: a walk asks for a
    // model file's kind and then for its time.
    std::string lastEntryPath;
    bool lastEntryKnown = false;
    const entry* lastEntry = nullptr;
    const folderEntries* lastEntryFolder = nullptr;
    const std::string* lastEntryStored = nullptr;
    // A versioned path being asked about, kept for its capacity.
    std::string versioned;
    long long generation = 0;
};

// Folders a scope holds open at most; the times of the others' files take their paths.
const int heldHandles = 64;

// Counts scopes and the saves within them, so that each state of held knowledge has its own number.
long long lastGeneration = 0;

std::unique_ptr<heldVersions>& currentVersions() {
    static std::unique_ptr<heldVersions> held;
    return held;
}

bool isModelFileType(std::string_view type) {
    for (const char* known : {"prt", "asm", "drw", "lay", "mfg", "frm", "sec", "dgm"}) {
        if (platform::equalsNoCase(type, known)) {
            return true;
        }
    }
    return false;
}

// Names of folders and files are the same in any letter case on the host.
std::string listingKey(const std::string& folder, const std::string& type) {
    std::string key = platform::lowerCase(folder);
    key.push_back('\n');
    key.append(platform::lowerCase(type));
    return key;
}

// The versions of the files of folder that filter lists (a path of that type), as the
// host lists them, the working directory as before. The first file of a base counts, as
// the host lists each model once.
heldListing listVersions(const std::string& folder, const std::string& type, const std::string& filter) {
    heldListing versions;
    workingDirectoryScope scope;
    // A path without a folder names a file of the working directory. Listing another
    // folder than the model's would give another file's version.
    bool inFolder = folder.empty() || scope.enter(folder) == PRO_TK_NO_ERROR;
    if (inFolder && !type.empty()) {
        std::vector<std::string> files = getFileTypesInWorkingDirectory(filter, PRO_FILE_LIST_LATEST);
        versions.reserve(files.size());
        for (const std::string& file : files) {
            int fileVersion = -1;
            versions.emplace(versionKey(withoutVersion(file, &fileVersion)), fileVersion);
        }
    }
    return versions;
}

// The folder and type of a path as views into it (the folder's last separator as
// given, none without a folder), as splitModelPath gives them for a listed path; false
// where the split needs a look at what the path names: a name with a second version.
bool splitListedPath(std::string_view path, std::string_view* folder, std::string_view* type) {
    int version = 0;
    std::string_view base = withoutVersion(path, &version);
    if (withoutVersion(base, &version) != base) {
        return false;
    }
    std::string_view file;
    splitAtLastSeparator(base, folder, &file);
    std::string_view plain = withoutVersion(file, &version);
    size_t dot = plain.rfind('.');
    *type = dot == std::string_view::npos ? std::string_view() : plain.substr(dot + 1);
    return true;
}

// Folder (ending in "\") and type of a model file path. The split looks at what the
// path names only to tell a folder or a file whose name ends in a second version; where
// neither can change the answer (a listing holds no folder), a walk is spared the look.
void splitModelPath(const std::string& path, bool listed, std::string* folder, std::string* type) {
    std::string_view folderView;
    std::string_view typeView;
    if (!listed || !splitListedPath(path, &folderView, &typeView)) {
        splittFileNameToPathAndNameAndType(path, folder, nullptr, type);
        return;
    }
    folder->assign(folderView);
    if (!folder->empty()) {
        folder->back() = '\\';
    }
    type->assign(typeView);
}

}  // namespace

fileVersionsScope::fileVersionsScope() {
    if (!currentVersions()) {
        currentVersions() = std::make_unique<heldVersions>();
        currentVersions()->generation = ++lastGeneration;
        owner_ = true;
    }
}

fileVersionsScope::~fileVersionsScope() {
    if (owner_) {
        currentVersions().reset();
    }
}

void forgetHeldFileVersions() {
    if (heldVersions* held = currentVersions().get()) {
        held->listings.clear();
        held->folders.clear();
        held->handles = 0;
        held->lastEntries = nullptr;
        held->lastFolder.clear();
        held->lastListing = nullptr;
        held->lastEntryKnown = false;
        held->generation = ++lastGeneration;
    }
}

namespace {

bool isDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The held entry an absolute path names, from one listing of its folder (made at the
// first question); null where only a look at the path itself can tell: a path that is
// not absolute or names no entry of a folder, a folder that could not be listed, a link,
// a name under several spellings. A name its folder lacks gives the missing entry; the
// name as stored comes with a held entry.
const heldVersions::entry* heldEntryOf(heldVersions* held, std::string_view path,
                                       const heldVersions::folderEntries** folder, const std::string** stored) {
    static const heldVersions::entry missing;
    bool absolute = path.size() > 3 && isDriveLetter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    size_t slash = path.find_last_of("\\/");
    if (!absolute || slash == std::string_view::npos) {
        return nullptr;
    }
    std::string_view name = path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return nullptr;
    }
    std::string_view given = path.substr(0, slash + 1);
    if (held->lastEntries == nullptr || held->lastFolder != given) {
        std::string text(given);
        auto [listing, added] = held->folders.try_emplace(platform::lowerCase(text));
        heldVersions::folderEntries& entries = listing->second;
        if (added) {
            std::optional<std::vector<platform::Entry>> listed = platform::listFolderAsStored(text);
            platform::Mapped mapped = platform::mapPath(text);
            entries.listed = listed.has_value() && mapped.ok;
            if (entries.listed) {
                if (held->handles < heldHandles) {
                    entries.handle = platform::FolderHandle(mapped);
                    held->handles += entries.handle.valid() ? 1 : 0;
                }
                entries.byName.reserve(listed->size());
                for (platform::Entry& one : *listed) {
                    platform::Kind kind = one.folder    ? platform::Kind::Folder
                                          : one.regular ? platform::Kind::File
                                                        : platform::Kind::Other;
                    auto [known, first] =
                        entries.byName.try_emplace(std::move(one.name), heldVersions::entry{kind, false});
                    known->second.look = !first || one.link;
                }
            }
        }
        held->lastFolder = std::move(text);
        held->lastEntries = &entries;
    }
    *folder = held->lastEntries;
    if (!held->lastEntries->listed) {
        return nullptr;
    }
    auto found = held->lastEntries->byName.find(name);
    if (found == held->lastEntries->byName.end()) {
        return &missing;
    }
    if (found->second.look) {
        return nullptr;
    }
    if (stored != nullptr) {
        *stored = &found->first;
    }
    return &found->second;
}

// heldEntryOf while a scope lives; null without one.
const heldVersions::entry* heldEntry(std::string_view path, const heldVersions::folderEntries** folder,
                                     const std::string** stored) {
    heldVersions* held = currentVersions().get();
    if (held == nullptr) {
        return nullptr;
    }
    // What is held does not change while it is held: the answer for the same path stands.
    if (!held->lastEntryKnown || held->lastEntryPath != path) {
        held->lastEntryFolder = nullptr;
        held->lastEntryStored = nullptr;
        held->lastEntry = heldEntryOf(held, path, &held->lastEntryFolder, &held->lastEntryStored);
        held->lastEntryPath.assign(path);
        held->lastEntryKnown = true;
    }
    *folder = held->lastEntryFolder;
    if (stored != nullptr) {
        *stored = held->lastEntryStored;
    }
    return held->lastEntry;
}

// What a look at the path would give, from its folder's held listing where it can tell.
platform::Kind kindOf(std::string_view path) {
    const heldVersions::folderEntries* folder = nullptr;
    const heldVersions::entry* entry = heldEntry(path, &folder, nullptr);
    return entry != nullptr ? entry->kind : platform::kind(std::string(path));
}

// Seconds; the time of a file its folder's held listing names is taken in the folder
// held open, without walking the path again.
long long modificationTimeOf(const std::string& path) {
    const heldVersions::folderEntries* folder = nullptr;
    const std::string* stored = nullptr;
    const heldVersions::entry* entry = heldEntry(path, &folder, &stored);
    if (entry != nullptr && entry->kind == platform::Kind::File && folder->handle.valid()) {
        if (std::optional<long long> time = platform::entryModificationTime(folder->handle, *stored)) {
            return *time;
        }
    }
    return platform::modificationTime(path);
}

}  // namespace

platform::Kind modelFileKind(std::string_view path) {
    return kindOf(path);
}

int splittModelFileToPathAndFileName(std::string_view modelFile, std::string* folder, std::string* file) {
    platform::Kind kind = modelFile.empty() ? platform::Kind::None : modelFileKind(modelFile);
    return splittFileNameOfKind(modelFile, kind, folder, file);
}

long long heldFilesGeneration() {
    return currentVersions() ? currentVersions()->generation : 0;
}

int getHighestProeFileVersion(const std::string& path) {
    const char* ownName = "getHighestProeFileVersion";
    traceMessage("%s (%s) -> in\n", ownName, path.c_str());
    traceIndent();

    heldVersions* held = currentVersions().get();
    heldListing listed;
    const heldListing* versions = &listed;
    std::string_view folderView;
    std::string_view typeView;
    if (held != nullptr && splitListedPath(path, &folderView, &typeView) && !folderView.empty() &&
        held->lastListing != nullptr && held->lastListingType == (isModelFileType(typeView) ? "*" : typeView) &&
        held->lastListingFolder.size() == folderView.size() &&
        held->lastListingFolder.compare(0, folderView.size() - 1, folderView.substr(0, folderView.size() - 1)) == 0) {
        // The folder asked for last (its last separator given either way).
        versions = held->lastListing;
    } else {
        std::string folder;
        std::string type;
        splitModelPath(path, held != nullptr, &folder, &type);
        // The working directory's listing is held only under its own name: a path without a
        // folder is listed each time.
        if (folder.empty()) {
            held = nullptr;
        }
        if (held != nullptr) {
            // The model files of every kind come from one listing of the folder; each version
            // is found under its own base, type included, matched on the path's last
            // component. While a scope holds the listings a folder is listed (and its listing
            // traced in debug) once, not once per file asked about: a walk asks for every
            // file of a folder, and the versions it finds are the same.
            bool modelType = isModelFileType(type);
            const std::string listedType = modelType ? std::string("*") : type;
            if (held->lastListing == nullptr || held->lastListingFolder != folder ||
                held->lastListingType != listedType) {
                std::string key = listingKey(folder, listedType);
                auto found = held->listings.find(key);
                if (found == held->listings.end()) {
                    heldListing made = listVersions(folder, type, modelType ? modelFileFilter : "*." + type);
                    found = held->listings.emplace(std::move(key), std::move(made)).first;
                }
                held->lastListing = &found->second;
                held->lastListingFolder = folder;
                held->lastListingType = listedType;
            }
            versions = held->lastListing;
        } else {
            listed = listVersions(folder, type, "*." + type);
        }
    }
    auto match = versions->find(versionKey(path));
    int version = match == versions->end() ? -1 : match->second;

    traceOutdent();
    traceMessage("%s (%s) -> out: <%i>\n", ownName, path.c_str(), version);
    return version;
}

long long getFileModificationTime(const std::string& path, int mode) {
    if (mode < 0) {
        return platform::modificationTime(path);
    }
    int version = getHighestProeFileVersion(path);
    if (version <= 0) {
        return modificationTimeOf(path);
    }
    heldVersions* held = currentVersions().get();
    if (held == nullptr) {
        return modificationTimeOf(path + "." + std::to_string(version));
    }
    // The scope's own text, so that a walk's many looks build no path each.
    char digits[16];
    int length = std::snprintf(digits, sizeof digits, ".%d", version);
    held->versioned.assign(path).append(digits, static_cast<size_t>(length));
    return modificationTimeOf(held->versioned);
}

void purgeWorkingDirectory() {
    const char* ownName = "purgeWorkingDirectory";
    std::optional<std::string> directory = getWorkingDirectory();
    traceMessage("%s (%s) -> in\n", ownName, textOf(directory));
    traceIndent();

    std::optional<std::vector<platform::Entry>> entries;
    if (directory) {
        entries = platform::listFolder(*directory);
    }
    if (!entries) {
        // Nothing purged is no answer the user could tell from a folder without versions.
        {
            forcedTraceBlock shown;
            if (directory) {
                traceMessage("*** could not list <%s> -> nothing purged\n", directory->c_str());
            } else {
                traceMessage("*** could not get the working directory -> nothing purged\n");
            }
        }
        noteFailedWork();
    } else {
        // Base and version of every entry first, so that only the highest version of
        // each base is treated whatever the order of the listing.
        struct candidate {
            std::string fullName;
            versionedName name;
            bool regular = false;
            bool link = false;
        };
        // Per base (lower-cased): its highest version in the listing, and the files
        // "<base>.<version>" as they stand while the purge renames and removes, so that
        // the older versions come from the listing instead of being looked for one by one.
        struct baseFiles {
            int highest = 0;
            std::map<int, bool> present;
        };
        std::unordered_map<std::string, baseFiles> bases;
        std::vector<candidate> candidates;
        candidates.reserve(entries->size());
        // Symbolic links by name (lower-cased). A link is never removed, renamed or
        // renamed onto: removing what it leads to, or moving it, could leave the newest
        // version's name leading nowhere.
        std::unordered_set<std::string> links;
        for (const platform::Entry& entry : *entries) {
            candidate one;
            one.fullName = *directory + entry.name;
            one.name = versionOf(entry.name);
            // Folders are listed, never renamed or deleted.
            one.regular = entry.regular;
            one.link = entry.link;
            if (one.link) {
                links.insert(platform::lowerCase(entry.name));
            }
            if ((one.regular || one.link) && one.name.version > 0) {
                baseFiles& files = bases[platform::lowerCase(one.name.base)];
                files.highest = std::max(files.highest, one.name.version);
                if (one.name.canonical) {
                    files.present[one.name.version] = true;
                }
            }
            candidates.push_back(std::move(one));
        }
        auto isLink = [&links, &directory](const std::string& fullName) {
            return !links.empty() && links.count(platform::lowerCase(fullName.substr(directory->size()))) > 0;
        };
        auto leftAlone = [](const std::string& fullName) {
            traceMessage("*** <%s> is a link -> left alone\n", fullName.c_str());
        };
        // The file named name.base + "." + name.version appears or goes.
        auto mark = [&bases](const versionedName& name, bool present) {
            if (name.version <= 0 || !name.canonical) {
                return;
            }
            if (present) {
                bases[platform::lowerCase(name.base)].present[name.version] = true;
                return;
            }
            auto found = bases.find(platform::lowerCase(name.base));
            if (found != bases.end()) {
                found->second.present[name.version] = false;
            }
        };
        for (const candidate& one : candidates) {
            traceMessage("check: <%s>\n", one.fullName.c_str());
            if ((!one.regular && !one.link) || one.name.version <= 0) {
                continue;
            }
            baseFiles& files = bases[platform::lowerCase(one.name.base)];
            if (one.name.version < files.highest) {
                continue;
            }
            std::string base = *directory + one.name.base;
            // The newest version or the plain name a link: the base is left as it is.
            if (one.link || isLink(base)) {
                leftAlone(one.link ? one.fullName : base);
                continue;
            }
            for (auto& [version, present] : files.present) {
                if (version >= one.name.version) {
                    break;
                }
                if (!present) {
                    continue;
                }
                std::string older = base + "." + std::to_string(version);
                if (isLink(older)) {
                    leftAlone(older);
                    continue;
                }
                traceMessage("remove: <%s>\n", older.c_str());
                if (platform::removeFile(older) != 0) {
                    traceMessage("purge: error on remove <%s>\n", older.c_str());
                } else {
                    present = false;
                }
            }
            versionedName plain = versionOf(one.name.base);
            if (platform::exists(base)) {
                traceMessage("remove: <%s>\n", base.c_str());
                if (platform::removeFile(base) != 0) {
                    traceMessage("purge: error on remove <%s>\n", base.c_str());
                } else {
                    mark(plain, false);
                }
            }
            traceMessage("rename: <%s> -> <%s>\n", one.fullName.c_str(), base.c_str());
            if (platform::renameFile(one.fullName, base) != 0) {
                traceMessage("purge: error on rename <%s> to <%s>\n", one.fullName.c_str(), base.c_str());
            } else {
                mark(one.name, false);
                mark(plain, true);
            }
        }
    }

    traceOutdent();
    traceMessage("%s (%s) -> out\n", ownName, textOf(directory));
}

std::vector<std::string> getUnusedModels(ProMdl model, const std::vector<ProMdl>& modelList) {
    const char* ownName = "getUnusedModels";
    std::optional<std::string> modelName = getModelName(model);
    traceMessage("%s (%s) -> in\n", ownName, textOf(modelName));
    traceIndent();
    traceMessage("search for models in the working directory who are unused with the current model\n");

    std::vector<std::string> names;
    for (ProMdl used : modelList) {
        if (std::optional<std::string> name = getModelName(used)) {
            names.push_back(*name);
        }
    }
    std::vector<std::string> unused;
    for (const std::string& file : getProeFilesInWorkingDirectory(PRO_FILE_LIST_LATEST)) {
        bool used = std::any_of(names.begin(), names.end(),
                                [&file](const std::string& name) { return file.find(name) != std::string::npos; });
        if (!used) {
            unused.push_back(file);
        }
    }

    if (unused.empty()) {
        traceMessage("<%s> is the highest model ...\n", textOf(modelName));
    }
    traceOutdent();
    traceMessage("%s (%s) -> out: <%i>\n", ownName, textOf(modelName), static_cast<int>(unused.size()));
    return unused;
}
