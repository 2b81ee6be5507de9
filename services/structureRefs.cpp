// The searches over cache files: the candidate model files of a search path, the files
// that reference a model, the top models of a folder, and the drawing lists. A search
// reads every candidate's cache once and indexes the names it holds, so that the
// answer for one model, or for every model of a folder, costs what the caches hold.
#include "structureWalk.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "ProUI.h"
#include "alc.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Zero counts as on here; off is a negative value.
bool isOn(int setting) {
    return setting >= 0;
}

// A name list that holds each entry once (without regard to case).
struct distinctNames {
    std::vector<std::string> list;
    std::unordered_set<std::string> keys;
    // The first spelling wins: after "A.PRT", adding "a.prt" changes nothing. The key set and the
    // list grow together, so the list keeps the order of first appearance.
    void add(const std::string& name) {
        if (keys.insert(platform::lowerCase(name)).second) {
            list.push_back(name);
        }
    }
    bool holds(const std::string& name) const {
        return keys.count(platform::lowerCase(name)) != 0;
    }
};

// Caches are looked up by the file name without its version, so "gear.prt.12" and "gear.prt" must
// come out the same. The base starts as the whole path.
std::string withoutVersion(const std::string& path) {
    std::string base = path;
    int version = 0;
    splittVersionFromFileName(path, &base, &version);
    return base;
}

// The file name of a model file path; while a walk or search holds its folders'
// listings, a full path is split from them instead of a look at the path.
std::string fileNameOf(const std::string& modelFile) {
    std::string folder;
    std::string file;
    splittModelFileToPathAndFileName(modelFile, &folder, &file);
    return file;
}

// A cache as the searches read it: one that cannot be read is empty.
struct cacheRead {
    alcFileInfo header;
    std::vector<alcStructInfo> entries;
    // Tells a cache that could not be read from one that was read and lists no relations; the
    // entries are empty in both cases.
    bool read = false;
};

// A negative return means the read failed. Header and entries are then reset, so that nothing a
// failed read left behind is taken for the model's data.
cacheRead readCache(const std::string& modelFile) {
    cacheRead cache;
    if (readAlcFileOfModel(modelFile, &cache.header, &cache.entries) >= 0) {
        cache.read = true;
    } else {
        cache.header = alcFileInfo{};
        cache.entries.clear();
    }
    return cache;
}

void showProgress(const char* caller, const char* key, const char* label, int number, int count,
                  const std::string& path) {
    onlyShownCalls progress;
    ProError shown = ProMessageDisplay(messageFileName, key, &number, &count, path.c_str());
    printProError(caller, label, shown);
}

// How one candidate uses one name: the first of the three ways the search looks at
// (its own generic, one of its relations, one of its instances), and what its relations
// of that name are (for the top models).
enum class useKind { asGeneric, asReference, asInstance };

struct candidateUse {
    // Position in referenceIndex::candidates; it has meaning only together with the index it was
    // built for.
    size_t candidate = 0;
    useKind kind = useKind::asReference;
    bool used = false;     // a component, a declared model, the generic of an instance
    bool generic = false;  // an instance in a family table, or the generic of a relation
    bool other = false;    // a drawing, a dependency, anything else
};

// The candidates of one search and, by lower-cased name, the candidates whose caches
// name it, in candidate order.
struct referenceIndex {
    // The uses in byName refer to these entries by position, so the list must not be sorted or
    // shortened once the index is built.
    std::vector<std::string> candidates;  // without version
    std::unordered_map<std::string, std::vector<candidateUse>> byName;
};

// Every name one candidate's cache gives, each with its use.
std::unordered_map<std::string, candidateUse> usesOf(size_t candidate, const cacheRead& cache,
                                                     const std::string& modelFile) {
    std::unordered_map<std::string, candidateUse> uses;
    // Finds or creates the use of a name and returns it for flagging, or null for an empty name,
    // such as the generic name of a model that has none. The returned pointer stays valid while
    // further names are added, as an unordered_map does not move its elements.
    auto use = [&uses, candidate](const std::string& name, useKind kind) -> candidateUse* {
        if (name.empty()) {
            return nullptr;
        }
        auto [found, added] = uses.try_emplace(platform::lowerCase(name));
        if (added) {
            // Set only when the name is new, so the first call for a name decides its kind. The
            // order of the calls below is therefore the precedence: own generic, then relation,
            // then instance.
            found->second.candidate = candidate;
            found->second.kind = kind;
        }
        return &found->second;
    };
    use(cache.header.genericName, useKind::asGeneric);
    for (const alcStructInfo& entry : cache.entries) {
        // Flags add up over the entries. A name that appears once as a component and once as a
        // dependency ends with both used and other set, and keeps a single use record.
        if (candidateUse* named = use(entry.name, useKind::asReference)) {
            switch (entry.visitType) {
                case visitTypeAssembly:
                case visitTypeDeclared:
                case visitTypeInstance:
                    named->used = true;
                    break;
                case visitTypeGeneric:
                    named->generic = true;
                    break;
                default:
                    named->other = true;
                    break;
            }
        }
        // An entry can count twice: its own name gets the flag of its visit type, and the name of
        // its generic is marked as generic.
        if (candidateUse* genericOf = use(entry.genericName, useKind::asReference)) {
            genericOf->generic = true;
        }
    }
    // Only a generic has nested instances to read. Their names receive a kind but no flags, so a
    // name known solely from here counts as a reference and yet has used, generic and other all
    // false.
    if (cache.header.modelIs == modelIsGeneric) {
        std::vector<alcStructInfo> instances;
        readAlcStructRecursiveGeneric(modelFile, &instances);
        for (const alcStructInfo& instance : instances) {
            use(instance.name, useKind::asInstance);
            use(instance.genericName, useKind::asInstance);
        }
    }
    return uses;
}

// A candidate already listed returns before the trace, so it is neither added nor reported twice.
void addUse(const candidateUse& use, const std::string& candidate, distinctNames* references) {
    if (references->holds(candidate)) {
        return;
    }
    switch (use.kind) {
        case useKind::asGeneric:
            traceMessage("add as generic <%s>\n", candidate.c_str());
            break;
        case useKind::asReference:
            traceMessage("add as reference <%s>\n", candidate.c_str());
            break;
        case useKind::asInstance:
            traceMessage("add as instance <%s>\n", candidate.c_str());
            break;
    }
    references->add(candidate);
}

void beginDrawingSearchUnit();

// The update pass: every candidate's cache brought up to date through the walk. In a
// pass of its own, each candidate begins as a walk does (beginDrawingSearchUnit).
void updateCandidates(const char* ownName, const std::vector<std::string>& candidates, int instancesMode,
                      bool ownPass) {
    traceMessage("check the models:\n");
    traceIndent();
    int count = static_cast<int>(candidates.size());
    for (int i = 0; i < count; ++i) {
        const std::string& modelFile = candidates[static_cast<size_t>(i)];
        if (ownPass) {
            beginDrawingSearchUnit();
        }
        showProgress(ownName, "USER check %0d of %1d. model: %2s", "ProMessageDisplay: USER check", i + 1, count,
                     modelFile);
        traceMessage("check %i of %i: %s\n", i + 1, count, modelFile.c_str());
        traceIndent();
        std::optional<std::vector<visitModelStruct>> relations;
        if (instancesMode < 0) {
            visitModelOrReadAlcFile(modelFile, &relations);
        } else {
            alcFileInfo header;
            std::vector<alcStructInfo> entries;
            if (readAlcFileOfModel(modelFile, &header, &entries) < 0) {
                visitModelOrReadAlcFile(modelFile, &relations);
                if (readAlcFileOfModel(modelFile, &header, &entries) < 0) {
                    header = alcFileInfo{};
                }
            }
            if (header.modelIs == modelIsGeneric) {
                int saved = checkInstancesRecursive;
                checkInstancesRecursive = settings.RETRIEVE_INST_RECURSIVE;
                std::vector<visitModelStruct> structure;
                visitModelRecursive(nullptr, modelFile, &structure);
                checkInstancesRecursive = saved;
            } else {
                visitModelOrReadAlcFile(modelFile, &relations);
            }
        }
        traceOutdent();
    }
    traceOutdent();
}

// findReferences, read candidate by candidate; index (when given) receives every name
// the candidates' caches hold, for later searches over the same candidates.
void searchReferences(const std::string& modelSpec, const std::optional<std::string>& searchPath,
                      const std::string& filter, int check, int instancesMode, std::vector<std::string>* references,
                      referenceIndex* index) {
    const char* ownName = "findReferences";
    traceMessage("search for model <%s>\n", modelSpec.c_str());
    // Bringing the candidates' caches up to date asks for their files' versions, and
    // each candidate visited through the host searches its folder's drawings. As in a
    // walk, each folder is listed, and its drawings brought up to date, once for the
    // whole pass (drawingSearchPass): searching them again for every candidate would
    // list the folder as many times as it has candidates.
    fileVersionsScope versions;
    std::optional<drawingSearchPass> pass;
    if (check >= 0) {
        pass.emplace();
    }
    std::vector<std::string> listed;
    getModelsSearchPath(searchPath, filter, &listed);
    traceMessage("found <%i> models\n", static_cast<int>(listed.size()));
    printFullModelNameList(listed);
    std::vector<std::string> candidates;
    candidates.reserve(listed.size());
    for (const std::string& file : listed) {
        candidates.push_back(withoutVersion(file));
    }
    if (check >= 0) {
        updateCandidates(ownName, candidates, instancesMode, pass->owner());
    }

    std::string wanted = platform::lowerCase(fileNameOf(modelSpec));
    distinctNames found;
    int count = static_cast<int>(candidates.size());
    for (int i = 0; i < count; ++i) {
        const std::string& modelFile = candidates[static_cast<size_t>(i)];
        showProgress(ownName, "USER search references %0d of %1d. model: %2s",
                     "ProMessageDisplay: USER search references", i + 1, count, modelFile);
        traceMessage("search %i of %i: %s\n", i + 1, count, modelFile.c_str());
        std::unordered_map<std::string, candidateUse> uses =
            usesOf(static_cast<size_t>(i), readCache(modelFile), modelFile);
        traceIndent();
        auto use = uses.find(wanted);
        if (use != uses.end()) {
            addUse(use->second, modelFile, &found);
        }
        traceOutdent();
        if (index != nullptr) {
            for (auto& [name, each] : uses) {
                index->byName[name].push_back(each);
            }
        }
    }
    if (index != nullptr) {
        index->candidates = std::move(candidates);
    }
    if (references != nullptr) {
        *references = std::move(found.list);
    }
}

// A later search over the candidates an index was built from.
void referencesFromIndex(const std::string& modelSpec, const referenceIndex& index,
                         std::vector<std::string>* references) {
    traceMessage("search for model <%s>\n", modelSpec.c_str());
    traceMessage("found <%i> models\n", static_cast<int>(index.candidates.size()));
    distinctNames found;
    // The key must be formed as in searchReferences. A name that no candidate uses has no entry,
    // and the result is then an empty list.
    auto uses = index.byName.find(platform::lowerCase(fileNameOf(modelSpec)));
    if (uses != index.byName.end()) {
        traceIndent();
        // The uses are stored in candidate order, so the result has the same order as a fresh
        // search would give.
        for (const candidateUse& use : uses->second) {
            addUse(use, index.candidates[use.candidate], &found);
        }
        traceOutdent();
    }
    if (references != nullptr) {
        *references = std::move(found.list);
    }
}

// ---- The drawing searches of one walk or update pass ---------------------------------------------

struct drawingFolder {
    referenceIndex index;
    bool built = false;
    bool refreshed = false;  // its caches were brought up to date in this walk or pass
    bool stale = false;      // a cache it read was written again
    // The first host call that failed while it was built, "" for none: every answer from
    // it may miss a drawing, so each tells the failure again to the level that asks,
    // until the walk or candidate that met it ends.
    std::string failure;
};

struct drawingSearches {
    // The walks in progress: only a walk checks its caches' drawings against a search.
    int walks = 0;
    // The state of the model files the folders were read in (heldFilesGeneration), and
    // how many of them met a failed host call.
    long long generation = 0;
    int failed = 0;
    // By the folder searched and the working directory, which the search also lists.
    std::unordered_map<std::string, drawingFolder> folders;
    // Lower-cased model file -> the keys of the folders whose search read its cache.
    std::unordered_map<std::string, std::vector<std::string>> readBy;
    // The search asked for last, by folder and the folder searched from as given: a
    // walk asks for the models of one folder in a row.
    std::string lastFolder;
    std::string lastFrom;
    drawingFolder* last = nullptr;
};

// Holds the searches shared by one walk, or null when no drawingSearchScope is alive. It returns a
// reference to the pointer itself so that the scope can fill and reset it.
std::unique_ptr<drawingSearches>& currentSearches() {
    static std::unique_ptr<drawingSearches> searches;
    return searches;
}

// True when no holder was there: the searches are then held until this one ends.
bool holdSearches() {
    if (currentSearches()) {
        return false;
    }
    currentSearches() = std::make_unique<drawingSearches>();
    currentSearches()->generation = heldFilesGeneration();
    return true;
}

// A walk, or a candidate of an update pass, begins within held searches. Each used to
// search afresh: what earlier ones read serves it, as long as no model file was saved
// since (a save may make a drawing's cache stale) and the search that read a folder
// met no failed host call. Such a failure is told again only to the walk or candidate
// that met it; the next one searches the folder again.
void beginDrawingSearchUnit() {
    drawingSearches* searches = currentSearches().get();
    if (searches == nullptr) {
        return;
    }
    if (searches->generation != heldFilesGeneration()) {
        int walks = searches->walks;
        *searches = drawingSearches{};
        searches->walks = walks;
        searches->generation = heldFilesGeneration();
        return;
    }
    if (searches->failed == 0) {
        return;
    }
    for (auto folder = searches->folders.begin(); folder != searches->folders.end();) {
        if (folder->second.failure.empty()) {
            ++folder;
            continue;
        }
        for (const std::string& candidate : folder->second.index.candidates) {
            std::vector<std::string>& readers = searches->readBy[platform::lowerCase(candidate)];
            readers.erase(std::remove(readers.begin(), readers.end(), folder->first), readers.end());
        }
        folder = searches->folders.erase(folder);
    }
    searches->failed = 0;
    searches->last = nullptr;
}

}  // namespace

// ---- Candidates and references --------------------------------------------------------------------

void getModelsSearchPath(const std::optional<std::string>& searchPath, const std::string& filter,
                         std::vector<std::string>* list) {
    std::optional<std::string> remembered = getWorkingDirectory();
    distinctNames files;
    // Folders listed already, lower-cased with their closing backslash.
    std::unordered_set<std::string> listedFolders;
    auto folderKey = [](std::string folder) {
        if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
            folder.push_back('\\');
        }
        return platform::lowerCase(folder);
    };
    auto listHere = [&files, &filter] {
        traceIndent();
        std::vector<std::string> listed = getFileTypesInWorkingDirectory(filter, PRO_FILE_LIST_LATEST);
        traceOutdent();
        for (const std::string& file : listed) {
            files.add(file);
        }
    };
    if (searchPath) {
        nextToken folders(*searchPath, ';');
        for (std::optional<std::string> folder = folders.next(); folder; folder = folders.next()) {
            trimString(*folder);
            traceMessage("get models in searchPath: <%s>\n", folder->c_str());
            // A folder that cannot be entered would list the one we are in.
            if (setWorkingDirectory(*folder) == PRO_TK_NO_ERROR) {
                listHere();
                listedFolders.insert(folderKey(*folder));
            }
        }
    }
    if (remembered) {
        setWorkingDirectory(remembered);
    }
    traceMessage("get models in workingDirectory: <%s>\n", remembered.value_or("").c_str());
    // A working directory that is one of the folders listed would give its files again.
    if (!remembered || listedFolders.count(folderKey(*remembered)) == 0) {
        listHere();
    }
    if (list != nullptr) {
        *list = std::move(files.list);
    }
}

// A check of 0 or more brings the caches up to date first; a negative one searches them as they
// are. instancesMode matters only in that update. The result replaces the contents of references.
void findReferences(const std::string& modelSpec, const std::optional<std::string>& searchPath,
                    const std::string& filter, int check, int instancesMode, std::vector<std::string>* references) {
    searchReferences(modelSpec, searchPath, filter, check, instancesMode, references, nullptr);
}

// Reads the caches of the given files again and writes to the trace only. The model name is
// compared whole, without regard to case, so it must have the same form as the names in the
// caches.
void printReferences(const std::string& modelName, const std::vector<std::string>& references) {
    traceMessage("found for <%s> <%i> references. print it ...\n", modelName.c_str(),
                 static_cast<int>(references.size()));
    traceIndent();
    for (const std::string& reference : references) {
        std::string modelFile = withoutVersion(reference);
        cacheRead cache = readCache(modelFile);
        const alcFileInfo& header = cache.header;
        if (header.modelIs == modelIsGeneric) {
            std::vector<alcStructInfo> instances;
            readAlcStructRecursiveGeneric(modelFile, &instances);
            // Not ended at the first match: a generic can be the parent of several instances, and
            // each of them gets its own line. The instance match leaves out the model's own cache.
            for (const alcStructInfo& instance : instances) {
                if (platform::equalsNoCase(instance.name, modelName) &&
                    !platform::equalsNoCase(header.name, modelName)) {
                    traceMessage("found <%s> as instance in <%s>. path: <%s>\n", modelName.c_str(), header.name.c_str(),
                                 header.path.c_str());
                }
                if (platform::equalsNoCase(instance.genericName, modelName)) {
                    traceMessage("found <%s> as generic for instance <%s> in <%s>. path: <%s>\n", modelName.c_str(),
                                 instance.name.c_str(), header.name.c_str(), header.path.c_str());
                }
            }
        }
        // The model's own cache does not reference itself, so only its nested instances above are
        // of interest.
        if (platform::equalsNoCase(header.name, modelName)) {
            continue;
        }
        for (const alcStructInfo& entry : cache.entries) {
            if (platform::equalsNoCase(entry.name, modelName) || platform::equalsNoCase(entry.genericName, modelName)) {
                traceMessage("found <%s> as reference in <%s>. path: <%s>\n", modelName.c_str(), header.name.c_str(),
                             header.path.c_str());
                // One line per file is enough, however many of its entries name the model.
                break;
            }
        }
    }
    traceOutdent();
}

// ---- Top models ------------------------------------------------------------------------------------

void getTopModels(const std::optional<std::string>& searchPath, std::vector<std::string>* realTopObjects,
                  std::vector<std::string>* genericModels, std::vector<std::string>* topObjectsOther) {
    const char* ownName = "getTopModels";
    // Without the setting, or with another value, only assemblies are examined. The same filter
    // selects the files to judge and the candidates, so with assemblies alone a part is neither
    // judged nor searched.
    bool partsToo = settings.TOP_MODEL_TYPE && platform::equalsNoCase(*settings.TOP_MODEL_TYPE, "PRT_AND_ASM");
    std::string kindFilter = partsToo ? "*.prt,*.asm" : "*.asm";
    std::vector<std::string> files = getFileTypesInWorkingDirectory(kindFilter, PRO_FILE_LIST_LATEST);
    int instancesMode = settings.RETRIEVE_INST_RECURSIVE;

    // Every file is searched for among the same candidates, whose caches are brought up
    // to date once, at the first search: one reading of them answers every file. Only
    // that first search traces each candidate and shows its progress; the later ones
    // answer from the index with the search's summary lines. Tracing every candidate
    // again for each file would cost files times candidates in lines and messages, for
    // the same answers.
    referenceIndex index;
    int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
        std::string modelFile = withoutVersion(files[static_cast<size_t>(i)]);
        traceMessage("check references for model <%s>\n", modelFile.c_str());
        showProgress(ownName, "USER search for top-objects %0d of %1d. model: %2s",
                     "ProMessageDisplay: USER search for top-objects", i + 1, count, modelFile);
        std::vector<std::string> references;
        traceIndent();
        // The first file pays for updating and reading all caches and fills the index; the rest
        // are looked up in it. With 200 files the candidates' caches are read for the search once,
        // not 200 times.
        if (i == 0) {
            searchReferences(modelFile, searchPath, kindFilter, 1, instancesMode, &references, &index);
        } else {
            referencesFromIndex(modelFile, index, &references);
        }
        traceOutdent();

        if (references.empty()) {
            traceMessage("found 0 references => is topModel\n");
            // A model nobody names is a top model. Its own cache decides the list, and one that
            // cannot be read goes by the default header.
            if (readCache(modelFile).header.modelIs == modelIsGeneric) {
                traceMessage("<%s> is generic ...\n", modelFile.c_str());
                genericModels->push_back(modelFile);
            } else {
                traceMessage("<%s> is real top object ...\n", modelFile.c_str());
                realTopObjects->push_back(modelFile);
            }
            continue;
        }
        traceMessage("found references: check it ...\n");
        // Kept as -1 for no and 1 for yes. The loop below sets a flag if at least one candidate
        // has it and never clears it again.
        int used = -1;
        int generic = -1;
        int other = -1;
        auto uses = index.byName.find(platform::lowerCase(fileNameOf(modelFile)));
        if (uses != index.byName.end()) {
            for (const candidateUse& use : uses->second) {
                used = use.used ? 1 : used;
                generic = use.generic ? 1 : generic;
                other = use.other ? 1 : other;
            }
        }
        // One real use outweighs the rest: a model that is a component in one assembly and a
        // generic elsewhere is in none of the three lists.
        if (used == 1) {
            traceMessage("<%s> is not a top model ...\n", modelFile.c_str());
            continue;
        }
        if (generic == 1) {
            traceMessage("<%s> is a generic top model ...\n", modelFile.c_str());
            genericModels->push_back(modelFile);
        }
        // Independent of the generic test, so a model with both flags lands in both lists. One
        // whose uses carry no flag at all, such as a name found only among nested instances, lands
        // in neither.
        if (other == 1) {
            traceMessage("<%s> is a other top model ...\n", modelFile.c_str());
            topObjectsOther->push_back(modelFile);
        }
    }
}

// ---- The drawing search by reference ---------------------------------------------------------------

drawingSearchPass::drawingSearchPass() : owner_(holdSearches()) {}

drawingSearchPass::~drawingSearchPass() {
    if (owner_) {
        currentSearches().reset();
    }
}

drawingSearchScope::drawingSearchScope() : owner_(holdSearches()) {
    if (!owner_) {
        beginDrawingSearchUnit();
    }
    ++currentSearches()->walks;
}

drawingSearchScope::~drawingSearchScope() {
    --currentSearches()->walks;
    if (owner_) {
        currentSearches().reset();
    }
}

// To be called when a model's cache file was written. The file name must have the form of the
// candidates, with folder and without version, or no folder is found. Outside a scope nothing is
// remembered and the call does nothing.
void noteAlcFileWritten(const std::string& modelFile) {
    drawingSearches* searches = currentSearches().get();
    if (searches == nullptr) {
        return;
    }
    auto readers = searches->readBy.find(platform::lowerCase(modelFile));
    if (readers == searches->readBy.end()) {
        return;
    }
    for (const std::string& key : readers->second) {
        // Only marked here; the index is rebuilt when the folder is next searched, so several
        // writes in a row cost one rebuild.
        searches->folders[key].stale = true;
    }
}

bool drawingSearchScope::held() {
    return currentSearches() != nullptr && currentSearches()->walks > 0;
}

void findReferencedDrawings(const std::string& modelName, const std::string& folder, int refresh,
                            std::vector<std::string>* references, const std::optional<std::string>& from) {
    // The search lists the folder it is made from after the folder searched: a search
    // from another folder than the working directory is made there, or not at all.
    std::optional<std::string> current;
    if (!from) {
        current = getWorkingDirectory();
    }
    auto search = [&](int check, referenceIndex* index) {
        std::optional<std::string> back;
        if (from) {
            back = getWorkingDirectory();
            if (setWorkingDirectory(*from) != PRO_TK_NO_ERROR) {
                if (references != nullptr) {
                    references->clear();
                }
                return false;
            }
        }
        searchReferences(modelName, folder, "*.drw", check, -1, references, index);
        if (back) {
            setWorkingDirectory(back);
        }
        return true;
    };
    drawingSearches* searches = currentSearches().get();
    if (searches == nullptr) {
        search(refresh, nullptr);
        return;
    }
    const std::string& here = from ? *from : current.value_or("");
    if (searches->last == nullptr || searches->lastFolder != folder || searches->lastFrom != here) {
        // Node addresses stay as they are while the map grows.
        searches->last = &searches->folders[platform::lowerCase(folder) + "|" + platform::lowerCase(here)];
        searches->lastFolder = folder;
        searches->lastFrom = here;
    }
    drawingFolder& searched = *searches->last;
    // Brought up to date once in a walk or update pass: nothing either does in between
    // makes a cache that was valid stale. The first search of a folder traces each of
    // its drawings; later searches of it answer from the index with the search's summary
    // lines, the same drawings a full search would find.
    bool update = refresh >= 0 && !searched.refreshed;
    if (searched.built && !searched.stale && !update) {
        if (!searched.failure.empty()) {
            noteHostFailure(searched.failure);
        }
        referencesFromIndex(modelName, searched.index, references);
        return;
    }
    std::string key = platform::lowerCase(folder) + "|" + platform::lowerCase(here);
    referenceIndex index;
    hostFailureWatch building;
    if (!search(update ? 1 : -1, &index)) {
        return;
    }
    drawingFolder& rebuilt = searches->folders[key];
    searches->failed += (building.first().empty() ? 0 : 1) - (rebuilt.failure.empty() ? 0 : 1);
    rebuilt.failure = building.first();
    if (!rebuilt.built) {
        for (const std::string& candidate : index.candidates) {
            searches->readBy[platform::lowerCase(candidate)].push_back(key);
        }
    }
    rebuilt.index = std::move(index);
    rebuilt.built = true;
    rebuilt.refreshed = rebuilt.refreshed || update;
    rebuilt.stale = false;
}

// ---- Drawing lists ---------------------------------------------------------------------------------

void getDrawingsFromModelStruct(const std::vector<visitModelStruct>& structList, std::vector<ProMdl>* drawings) {
    std::vector<ProMdl> found;
    // Duplicates are recognised by model handle and not by name, so two records that lead to the
    // same loaded drawing give one entry, at the place of the first.
    std::unordered_set<ProMdl> seen;
    for (const visitModelStruct& record : structList) {
        std::string name;
        std::string type;
        splittFileNameToNameAndType(record.name, &name, &type);
        if (!platform::equalsNoCase(type, "drw")) {
            continue;
        }
        ProMdl drawing = nullptr;
        // The session is asked first, which saves loading a drawing that is already open. The
        // handle is reset before the retrieval and after a failed one, so null reliably means that
        // there is no drawing to add.
        if (findModelInSession(name, type, &drawing) != PRO_TK_NO_ERROR || drawing == nullptr) {
            drawing = nullptr;
            if (retrieveModel(record.path, name, type, &drawing) != PRO_TK_NO_ERROR) {
                drawing = nullptr;
            }
        }
        if (drawing != nullptr && seen.insert(drawing).second) {
            found.push_back(drawing);
        }
    }
    if (drawings != nullptr) {
        *drawings = std::move(found);
    }
}

// Entries that are not drawings are skipped. With caches the models of a drawing come from its
// cache file and nothing is loaded; without them each drawing is opened and visited.
void printDrawingsPathList(const std::vector<std::string>& pathList) {
    for (const std::string& path : pathList) {
        std::string modelFile = withoutVersion(path);
        std::string folder;
        std::string name;
        std::string type;
        splittFileNameToPathAndNameAndType(modelFile, &folder, &name, &type);
        if (!platform::equalsNoCase(type, "drw")) {
            continue;
        }
        if (isOn(settings.USE_ALC_FILES)) {
            cacheRead cache = readCache(modelFile);
            // Skipped without a heading, so that an unreadable cache does not look like a drawing
            // without models.
            if (!cache.read) {
                continue;
            }
            traceMessage("models in drawing <%s.%s>\n", name.c_str(), type.c_str());
            traceIndent();
            for (const alcStructInfo& entry : cache.entries) {
                traceMessage("name: <%s>, path: <%s>\n", entry.name.c_str(), entry.path.c_str());
            }
            traceOutdent();
            traceMessage("\n");
        } else {
            ProMdl drawing = nullptr;
            // A drawing that cannot be opened is left out and the list goes on with the next path.
            if (initModelFromPath(modelFile, &drawing) != PRO_TK_NO_ERROR || drawing == nullptr) {
                continue;
            }
            std::vector<visitModelStruct> solids;
            visitDrawing(drawing, &solids);
            traceMessage("models in drawing <%s.%s>:\n", name.c_str(), type.c_str());
            traceIndent();
            for (const visitModelStruct& solid : solids) {
                traceMessage("name: <%s>, path: <%s>\n", solid.name.c_str(), solid.path.c_str());
            }
            traceOutdent();
        }
    }
}

// For drawings already held as models: the relations are visited live, whatever the cache setting
// says.
void printDrawingsModelList(const std::vector<ProMdl>& drawings) {
    for (ProMdl drawing : drawings) {
        traceMessage("models in drawing <%s>\n", getModelName(drawing).value_or("").c_str());
        std::vector<visitModelStruct> solids;
        visitDrawing(drawing, &solids);
        traceIndent();
        for (const visitModelStruct& solid : solids) {
            traceMessage("name: <%s>, path: <%s>\n", solid.name.c_str(), solid.path.c_str());
        }
        traceOutdent();
    }
}

// Returns 1 or -1, so the result must be compared and not used as a truth value, since -1 would
// count as true. Whole entries are compared without regard to case: "gear.prt.3" in the list does
// not match "gear.prt".
int isInFullModelNameList(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& entry : list) {
        if (platform::equalsNoCase(entry, name)) {
            return 1;
        }
    }
    return -1;
}
