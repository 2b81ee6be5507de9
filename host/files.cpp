// The working directory, folder listings and the configuration options of the
// stand-in host.
#include <algorithm>

#include "noCaseMap.h"
#include "platform.h"
#include "standin.h"
#include "toolkit/ProFiles.h"
#include "toolkit/ProToolkit.h"

namespace {

// ---- Folder listings -------------------------------------------------------------------

// The name without its numeric last extension ("a.prt.3" -> "a.prt", version "3");
// false for a name that has none.
bool splitVersion(std::string_view name, std::string_view* base, std::string_view* version) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        return false;
    }
    for (size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    *base = name.substr(0, dot);
    *version = name.substr(dot + 1);
    return true;
}

// Versions compared as numbers of any length ("10" > "9", "007" == "7").
int compareVersions(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view* text) {
        size_t first = text->find_first_not_of('0');
        text->remove_prefix(first == std::string_view::npos ? text->size() : first);
    };
    strip(&a);
    strip(&b);
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// A caller's list: a live host array of ProPath.
bool isPathList(ProPath** list) {
    return list != nullptr && standin::hostArrayElementSize(*list) == static_cast<int>(sizeof(ProPath));
}

// Appends prefix + name for every name whose path fits a ProPath (the others cannot be
// handed out) in one growth of the array: a listing of many thousand paths would
// otherwise copy its kilobyte-sized entries again at every doubling.
ProError appendPaths(ProPath** list, const std::string& prefix, const std::vector<const std::string*>& names) {
    // What does not fit a path field is left out; the rest is written straight into the
    // array, grown once: a listing of many files is large (a path field per file).
    auto fits = [&prefix](const std::string* name) { return prefix.size() + name->size() < PRO_PATH_SIZE; };
    int kept = static_cast<int>(std::count_if(names.begin(), names.end(), fits));
    if (kept == 0) {
        return PRO_TK_NO_ERROR;
    }
    ProArray array = *list;
    void* room = nullptr;
    ProError result = standin::hostArrayAppendRoom(&array, kept, &room);
    *list = static_cast<ProPath*>(array);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    ProPath* path = static_cast<ProPath*>(room);
    std::string text = prefix;
    for (const std::string* name : names) {
        if (fits(name)) {
            text.resize(prefix.size());
            text.append(*name);
            standin::copyToWide(*path++, PRO_PATH_SIZE, text);
        }
    }
    return PRO_TK_NO_ERROR;
}

// ---- Configuration options ----------------------------------------------------------------

struct Option {
    std::string name;
    std::vector<std::string> values;
};

std::vector<Option>& options() {
    static std::vector<Option> store;
    return store;
}

Option* findOption(const std::string& name) {
    for (Option& option : options()) {
        if (platform::equalsNoCase(option.name, name)) {
            return &option;
        }
    }
    return nullptr;
}

bool isMultiValued(const std::string& name) {
    return platform::equalsNoCase(name, "search_path") || platform::equalsNoCase(name, "search_path_file");
}

struct OptionsReset {
    OptionsReset() {
        standin::onSessionReset([] { options().clear(); });
    }
} optionsReset;

// "/" becomes "\", runs of separators become one, and a closing "\" is added.
std::string folderForm(const std::string& path) {
    std::string out;
    for (char c : path) {
        char separator = c == '/' ? '\\' : c;
        if (separator == '\\' && !out.empty() && out.back() == '\\') {
            continue;
        }
        out += separator;
    }
    if (out.empty() || out.back() != '\\') {
        out += '\\';
    }
    return out;
}

}  // namespace

namespace standin {

std::vector<std::string> filterPatterns(const std::string& filter) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t comma = filter.find(',', start);
        if (comma == std::string::npos) {
            comma = filter.size();
        }
        std::string pattern = filter.substr(start, comma - start);
        size_t first = pattern.find_first_not_of(" \t");
        size_t last = pattern.find_last_not_of(" \t");
        // An empty pattern selects nothing: a listing that drives deletions must not
        // widen to the whole folder because of a stray ",".
        if (first != std::string::npos) {
            patterns.push_back(pattern.substr(first, last - first + 1));
        }
        start = comma + 1;
    }
    return patterns;
}

bool matchesFilter(const std::vector<std::string>& patterns, const std::string& name) {
    std::string_view base;
    std::string_view version;
    bool versioned = splitVersion(name, &base, &version);
    for (const std::string& pattern : patterns) {
        if (platform::matchPattern(pattern, name) || (versioned && platform::matchPattern(pattern, base))) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> configValues(const std::string& name) {
    Option* option = findOption(name);
    return option == nullptr ? std::vector<std::string>() : option->values;
}

}  // namespace standin

extern "C" {

VK_TOOLKIT_FUNCTION(ProDirectoryCurrentGet, (path), wchar_t* path) {
    if (path == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return standin::copyToWide(path, PRO_PATH_SIZE, folderForm(platform::workingDirectory()));
}

VK_TOOLKIT_FUNCTION(ProDirectoryChange, (path), const wchar_t* path) {
    std::string folder = standin::narrowText(path);
    if (folder.empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    if (platform::kind(folder) != platform::Kind::Folder || platform::changeDirectory(folder) != 0) {
        return PRO_TK_INVALID_DIR;
    }
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProFilesList, (directory, filter, option, files, folders), const wchar_t* directory,
                    const wchar_t* filter, int option, ProPath** files, ProPath** folders) {
    if (directory == nullptr || filter == nullptr || !isPathList(files) ||
        (option != PRO_FILE_LIST_ALL && option != PRO_FILE_LIST_LATEST)) {
        return PRO_TK_BAD_INPUTS;
    }
    // The folder list is optional: a caller that does not want it passes none.
    bool wantFolders = folders != nullptr && *folders != nullptr;
    if (wantFolders && !isPathList(folders)) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string folder = standin::narrowText(directory);
    if (folder.empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    std::optional<std::vector<platform::Entry>> entries = platform::listFolder(folder);
    if (!entries) {
        return PRO_TK_INVALID_DIR;
    }
    // Entries carry the directory text as the caller gave it.
    std::string prefix = folder;
    if (prefix.back() != '\\' && prefix.back() != '/') {
        prefix += '\\';
    }
    std::vector<std::string> patterns = standin::filterPatterns(standin::narrowText(filter));

    // The listing comes sorted as the host sorts; picking entries out of it keeps that
    // order, so nothing is sorted again.
    std::vector<const std::string*> fileNames;
    std::vector<const std::string*> folderNames;
    // Latest versions by base name ("a.prt"), without regard to case: the entry chosen
    // so far and its version.
    struct Chosen {
        size_t entry = 0;
        std::string_view version;  // into the entry's name
    };
    platform::NoCaseMap<Chosen> latest;
    if (option != PRO_FILE_LIST_ALL) {
        latest.reserve(entries->size());
    }
    for (size_t i = 0; i < entries->size(); ++i) {
        const platform::Entry& entry = (*entries)[i];
        if (entry.folder) {
            // Patterns select files; the sub-folder list holds every sub-folder.
            folderNames.push_back(&entry.name);
            continue;
        }
        if (!entry.regular || !standin::matchesFilter(patterns, entry.name)) {
            continue;
        }
        if (option == PRO_FILE_LIST_ALL) {
            fileNames.push_back(&entry.name);
            continue;
        }
        std::string_view base = entry.name;
        std::string_view version = "0";
        splitVersion(entry.name, &base, &version);
        auto [found, added] = latest.try_emplace(base, Chosen{i, version});
        if (added) {
            continue;
        }
        const std::string& chosenName = (*entries)[found->second.entry].name;
        int order = compareVersions(version, found->second.version);
        // At an equal version the file with a version extension is the one the host
        // wrote last.
        if (order > 0 || (order == 0 && entry.name.size() > chosenName.size())) {
            found->second = Chosen{i, version};
        }
    }
    if (option != PRO_FILE_LIST_ALL) {
        // Each base's entry, in listing order.
        std::vector<bool> chosen(entries->size(), false);
        latest.forEach([&chosen](const std::string&, const Chosen& one) { chosen[one.entry] = true; });
        for (size_t i = 0; i < entries->size(); ++i) {
            if (chosen[i]) {
                fileNames.push_back(&(*entries)[i].name);
            }
        }
    }

    if (ProError result = appendPaths(files, prefix, fileNames); result != PRO_TK_NO_ERROR) {
        return result;
    }
    if (wantFolders) {
        if (ProError result = appendPaths(folders, prefix, folderNames); result != PRO_TK_NO_ERROR) {
            return result;
        }
    }
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProConfigoptGet, (option, value), const wchar_t* option, wchar_t* value) {
    if (option == nullptr || value == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    Option* found = findOption(standin::narrowText(option));
    if (found == nullptr || found->values.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    // Reading cuts a long value to the line, as the host does.
    standin::copyToWide(value, PRO_LINE_SIZE, found->values.front());
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProConfigoptArrayGet, (option, values), const wchar_t* option, ProPath** values) {
    if (option == nullptr || values == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    Option* found = findOption(standin::narrowText(option));
    if (found == nullptr || found->values.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    ProArray array = nullptr;
    ProError result = standin::hostArrayAlloc(sizeof(ProPath), &array);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    for (const std::string& text : found->values) {
        ProPath wide = {};
        standin::copyToWide(wide, PRO_PATH_SIZE, text);
        result = standin::hostArrayAppend(&array, wide);
        if (result != PRO_TK_NO_ERROR) {
            standin::hostArrayFree(&array);
            return result;
        }
    }
    *values = static_cast<ProPath*>(array);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProConfigoptSet, (option, value), const wchar_t* option, const wchar_t* value) {
    std::string name = standin::narrowText(option);
    if (name.empty() || value == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string text = standin::narrowText(value);
    std::vector<Option>& store = options();
    Option* found = findOption(name);
    if (text.empty()) {
        // Setting an option back to an empty remembered value un-sets it.
        if (found != nullptr) {
            store.erase(store.begin() + (found - store.data()));
        }
        return PRO_TK_NO_ERROR;
    }
    if (found == nullptr) {
        store.push_back(Option{name, {text}});
        return PRO_TK_NO_ERROR;
    }
    if (!isMultiValued(name)) {
        found->values = {text};
        return PRO_TK_NO_ERROR;
    }
    // Folders and files compare without regard to case, so one spelling is enough.
    for (const std::string& known : found->values) {
        if (platform::equalsNoCase(known, text)) {
            return PRO_TK_NO_ERROR;
        }
    }
    found->values.push_back(text);
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
