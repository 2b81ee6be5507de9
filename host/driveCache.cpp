// What the stand-in remembers of the drive: folder files by name without version, and
// parsed model and index files, each checked against the file system's stamps.
#include "driveCache.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform.h"
#include "stamp.h"
#include "standin.h"

namespace standin::mdl {

namespace {

// The order of the platform's listings: without regard to case, bytes breaking ties.
bool listingBefore(const std::string& a, const std::string& b) {
    int order = platform::compareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
}

// "bolt.prt.3" -> "bolt.prt", 3; a name without a version of one to nine digits is its
// own base at version 0.
std::string baseOf(const std::string& lowerName, int* version) {
    *version = 0;
    size_t dot = lowerName.rfind('.');
    // Nine digits at most keep std::atoi within int (999999999 fits). "bolt.prt." has nothing
    // after its dot and "bolt.prt" has letters there, so both come back whole at version 0.
    if (dot == std::string::npos || dot + 1 >= lowerName.size() || lowerName.size() - dot - 1 > 9 ||
        lowerName.find_first_not_of("0123456789", dot + 1) != std::string::npos) {
        return lowerName;
    }
    *version = std::atoi(lowerName.c_str() + dot + 1);
    return lowerName.substr(0, dot);
}

template <typename List, typename Name>
void insertInOrder(List& list, typename List::value_type item, Name name) {
    // The list must already be in listing order for this binary search. upper_bound puts an item
    // after those that compare equal to it.
    auto at = std::upper_bound(list.begin(), list.end(), item,
                               [&name](const auto& a, const auto& b) { return listingBefore(name(a), name(b)); });
    list.insert(at, std::move(item));
}

// A listing is reused only while stamp still equals the folder's modification time and settled is
// true. With settled false it serves the call that made it, and the next look-up lists again.
struct Folder {
    long long stamp = 0;
    bool settled = false;
    // Keyed by lower-case base. add() creates a list and fills it in the same step, so no list
    // here is empty; highestVersion and modelBases rely on that when they take an element
    // unchecked.
    std::unordered_map<std::string, std::vector<StoredFile>> byBase;  // each in listing order
    std::unordered_map<std::string, std::string> byName;              // lower-case name -> stored
    std::vector<std::string> idx;                                     // listing order

    // Call it once per stored name: byName would absorb a repeat, but byBase and idx would hold
    // the file twice.
    void add(const std::string& name) {
        std::string lowerName = platform::lowerCase(name);
        auto known = byName.find(lowerName);
        // Two spellings that differ only in case share one key, and the later in listing order
        // wins whichever is added first: of "Bolt.prt" and "bolt.prt", the second stays.
        if (known == byName.end() || listingBefore(known->second, name)) {
            byName[lowerName] = name;
        }
        int version = 0;
        std::string base = baseOf(lowerName, &version);
        insertInOrder(byBase[base], StoredFile{name, version}, [](const StoredFile& file) { return file.name; });
        if (platform::matchPattern("*.idx", name)) {
            insertInOrder(idx, name, [](const std::string& text) { return text; });
        }
    }
};

template <typename Content>
struct Kept {
    platform::Stamp stamp;
    Content content;
};

// Models and index files are keyed by the path exactly as passed, unlike folders, so two spellings
// of one path make two entries.
struct Cache {
    std::unordered_map<std::string, Folder> folders;  // by lower-case folder
    std::unordered_map<std::string, Kept<ModelRead>> models;
    std::unordered_map<std::string, Kept<IdxFile>> idxFiles;
    // The next fresh content overwrites this slot, which is why a result of modelFileContent is
    // valid only until the next call.
    ModelRead once;  // a content too fresh to keep
    IdxFile idxOnce;
};

Cache& cache() {
    static Cache current;
    return current;
}

// The initializer runs during static initialization and registers forgetDrive for session resets;
// the value itself is never read.
[[maybe_unused]] const bool hooked = [] {
    onSessionReset(forgetDrive);
    return true;
}();

// The folder's files as they are now; null when it cannot be listed.
const Folder* current(const std::string& folder) {
    auto& folders = cache().folders;
    std::string key = platform::lowerCase(folder);
    auto found = folders.find(key);
    long long stamp = platform::folderModificationTime(folder);
    // A modification time of 0 counts as "cannot be listed", so it never confirms a kept listing.
    if (found != folders.end() && stamp != 0 && found->second.stamp == stamp && found->second.settled) {
        return &found->second;
    }
    // The order matters: clock first, then the stamp, then the listing, then the stamp once more
    // for keepListing. A change made while the folder is being listed can then show as a
    // difference between the two stamps.
    long long clock = platform::fileClock();
    stamp = platform::folderModificationTime(folder);
    auto entries = stamp == 0 ? std::nullopt : platform::listFolder(folder);
    if (!entries) {
        // A folder that can no longer be listed loses its old entry, so stale names cannot come
        // back later.
        if (found != folders.end()) {
            folders.erase(found);
        }
        return nullptr;
    }
    Folder listed;
    listed.stamp = stamp;
    listed.settled = platform::keepListing(stamp, platform::folderModificationTime(folder), clock);
    for (const platform::Entry& entry : *entries) {
        if (entry.regular) {
            listed.add(entry.name);
        }
    }
    // Even an unsettled listing is stored, because the returned pointer needs an object that
    // outlives this call. The pointer ends when the folder is listed again, erased or forgotten.
    Folder& slot = folders[key];
    slot = std::move(listed);
    return &slot;
}

ModelRead readModel(const std::string& path, const std::string& entry) {
    ModelRead read;
    std::string text;
    if (!platform::readFile(path, &text)) {
        read.code = PRO_TK_CANT_OPEN;
        read.fault = "model file " + path + ": cannot be read: " + std::strerror(errno);
        return read;
    }
    std::string fault;
    if (!readModelText(text, entry, &read.data, &fault)) {
        read.code = PRO_TK_INVALID_FILE;
        read.fault = "model file " + path + ": " + fault;
        // Drops whatever the parser had filled in before it failed, so a faulty read carries only
        // its code and fault text.
        read.data = ModelFile();
    }
    return read;
}

// A file's content kept under its stamp and read again once the stamp moved. read gives
// the content (none when the file cannot be read) and whether it may be kept at all; a
// content whose stamp is too fresh is handed out once from `once`.
template <typename Content, typename Read>
const Content* keptContent(std::unordered_map<std::string, Kept<Content>>& store, Content* once,
                           const std::string& path, Read read) {
    // Clock and stamp are taken before the content is read. If the file changes during the read,
    // the content is kept under the older stamp and the next look-up reads again.
    long long clock = platform::fileClock();
    platform::Stamp stamp = platform::stampOf(path);
    auto found = store.find(path);
    if (found != store.end()) {
        if (stamp.exists && found->second.stamp == stamp) {
            return &found->second.content;
        }
        // The outdated entry goes before the read, so a failed read leaves nothing behind.
        store.erase(found);
    }
    bool keep = false;
    std::optional<Content> content = read(stamp, &keep);
    if (!content) {
        return nullptr;
    }
    // Three conditions for keeping: the reader allows it, the file existed when stamped, and the
    // stamp is old enough against the clock. Otherwise the content goes to the shared one-time
    // slot.
    if (keep && stamp.exists && platform::settled(stamp.modified, clock)) {
        Kept<Content>& slot = store[path];
        slot = {stamp, std::move(*content)};
        return &slot.content;
    }
    *once = std::move(*content);
    return once;
}

}  // namespace

// base is looked up as given, so it must already be lower-case.
std::optional<StoredFile> highestVersion(const std::string& folder, const std::string& base) {
    const Folder* files = current(folder);
    if (files == nullptr) {
        return std::nullopt;
    }
    auto found = files->byBase.find(base);
    if (found == files->byBase.end()) {
        return std::nullopt;
    }
    const StoredFile* best = nullptr;
    for (const StoredFile& file : found->second) {
        // Versions compare as numbers: "bolt.prt.10" beats "bolt.prt.2" although it is listed
        // first. The strict comparison keeps the first file among equals, such as "bolt.prt.03"
        // and "bolt.prt.3".
        if (best == nullptr || file.version > best->version) {
            best = &file;
        }
    }
    return *best;
}

std::optional<std::string> storedName(const std::string& folder, const std::string& name) {
    const Folder* files = current(folder);
    if (files == nullptr) {
        return std::nullopt;
    }
    auto found = files->byName.find(platform::lowerCase(name));
    return found == files->byName.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::vector<std::string> idxFiles(const std::string& folder) {
    const Folder* files = current(folder);
    return files == nullptr ? std::vector<std::string>() : files->idx;
}

std::vector<std::string> modelBases(const std::string& folder, const std::string& typeText) {
    const Folder* files = current(folder);
    if (files == nullptr) {
        return {};
    }
    std::vector<std::pair<std::string, std::string>> found;  // first stored name, base
    std::string suffix = "." + typeText;
    for (const auto& [base, stored] : files->byBase) {
        // The base must be longer than the suffix, so a file named just ".prt" is no model.
        // typeText must be lower-case, as the bases are.
        if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found.emplace_back(stored.front().name, base);
        }
    }
    // byBase has no order of its own; sorting by each base's first stored name gives the listing
    // order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return listingBefore(a.first, b.first); });
    std::vector<std::string> bases;
    for (auto& each : found) {
        bases.push_back(std::move(each.second));
    }
    return bases;
}

long long beforeWrite(const std::string& folder) {
    return platform::folderModificationTime(folder);
}

void noteWritten(const std::string& folder, const std::string& name, long long before) {
    auto& folders = cache().folders;
    auto found = folders.find(platform::lowerCase(folder));
    // Nothing is known of this folder, so there is nothing to update; the next look-up lists it.
    if (found == folders.end()) {
        return;
    }
    Folder& files = found->second;
    long long stamp = platform::folderModificationTime(folder);
    // Only a listing that was true just before the write stays true with it; the
    // written name may stand for an existing file under another spelling.
    if (!files.settled || files.stamp != before || stamp == 0) {
        folders.erase(found);
        return;
    }
    // Replacing a listed file changes no names, and adding it again would duplicate it.
    if (files.byName.count(platform::lowerCase(name)) == 0) {
        files.add(name);
    }
    // Adopting the stamp the write left behind lets the next look-up reuse this listing.
    files.stamp = stamp;
}

const ModelRead& modelFileContent(const std::string& path, const std::string& entry) {
    Cache& kept = cache();
    return *keptContent(kept.models, &kept.once, path, [&](const platform::Stamp&, bool* keep) {
        // A file that was read but does not parse is kept with its fault, so it is not parsed
        // again until its stamp moves; one that could not be opened is tried anew on each call.
        // The lambda always returns a value, so the result is never null.
        ModelRead read = readModel(path, entry);
        *keep = read.code != PRO_TK_CANT_OPEN;
        return std::optional<ModelRead>(std::move(read));
    });
}

ModelRead takeModelFileContent(const std::string& path, const std::string& entry) {
    Cache& kept = cache();
    auto found = kept.models.find(path);
    if (found != kept.models.end()) {
        // The stamp is compared before the content is moved out. The entry is erased either way,
        // since a moved-from model must not be served again.
        bool valid = found->second.stamp == platform::stampOf(path);
        ModelRead read = std::move(found->second.content);
        kept.models.erase(found);
        if (valid) {
            return read;
        }
    }
    return readModel(path, entry);
}

const IdxFile* idxFileContent(const std::string& path) {
    Cache& kept = cache();
    return keptContent(kept.idxFiles, &kept.idxOnce, path, [&](const platform::Stamp& stamp, bool* keep) {
        std::string text;
        // No content makes keptContent return null, and nothing is stored.
        if (!stamp.exists || !platform::readFile(path, &text)) {
            return std::optional<IdxFile>();
        }
        *keep = true;
        return std::optional<IdxFile>(readIdxText(text));
    });
}

void forgetDrive() {
    // Also clears the one-time slots; pointers and references handed out earlier end here.
    cache() = Cache();
}

}  // namespace standin::mdl
