// Measures of the structure walk over a generated product of about n models, five
// levels deep and spread over a fixed number of folders: the walk that retrieves every model through the
// stand-in and writes the caches, the walk that takes every level from a valid cache,
// the reference search over the product's folders, reading the same cache files' bytes
// (what a walk from caches cannot do with less), and the peak memory of a cold walk.
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ProFiles.h"
#include "alc.h"
#include "bench.h"
#include "hostText.h"
#include "modelFile.h"
#include "modelSession.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "structureWalk.h"
#include "trace.h"
#include "util.h"

namespace bench {

namespace {

// Per branch (one folder): a level-2 assembly, 4 level-3 and 16 level-4 assemblies, each
// with its drawing, and 8 parts of its own per level-4 assembly; in the library, 26
// parts that leaves of this and the next branch share and 2 generics of 4 instances.
constexpr int levelFanout = 4;
constexpr int ownParts = 8;
constexpr int sharedPerBranch = 26;
constexpr int genericsPerBranch = 2;
constexpr int instancesPerGeneric = 4;
// The search path stays short whatever the size: a fixed number of library folders, then
// a fixed number of group folders, each holding level-1 assemblies with their four
// branches, so that every other component is found in its assembly's own folder. (Every
// retrieval looks at the whole search path: one that grew with the product made the cold
// walk grow with the square of it.)
constexpr int libraries = 4;
constexpr int groups = 8;
constexpr int modelsPerBranch = 21 * 2 + 16 * ownParts + sharedPerBranch + genericsPerBranch;

struct WalkProduct {
    int models = 0;                    // model files written
    std::string topFile;               // "c:\walk1000\top\top.asm"
    std::vector<std::string> folders;  // every folder of the product, with its closing backslash
    std::string sharedPart;            // a library part that several branches use
    std::string cacheFolder;           // where its caches go
};

void writeModel(const std::string& hostFolder, const std::string& file, const standin::ModelFile& model) {
    platform::Mapped folder = platform::mapPath(hostFolder);
    std::filesystem::create_directories(folder.path);
    std::ofstream out(folder.path + "/" + file, std::ios::binary);
    out << standin::writeModelText(model);
    if (!folder.ok || !out.good()) {
        std::fprintf(stderr, "vk-bench: cannot write %s%s\n", hostFolder.c_str(), file.c_str());
        std::exit(1);
    }
}

standin::ModelFile assemblyOf(const std::vector<std::string>& components) {
    standin::ModelFile assembly;
    assembly.type = "asm";
    int id = 0;
    for (const std::string& component : components) {
        standin::Feature feature;
        feature.id = ++id;
        feature.model = component;
        assembly.features.push_back(feature);
    }
    return assembly;
}

struct Writer {
    WalkProduct* product;
    void model(const std::string& folder, const std::string& name, const standin::ModelFile& file) {
        writeModel(folder, name, file);
        ++product->models;
    }
    // An assembly with its drawing beside it.
    void assembly(const std::string& folder, const std::string& name, const std::vector<std::string>& components) {
        model(folder, name + ".asm", assemblyOf(components));
        standin::ModelFile drawing;
        drawing.type = "drw";
        drawing.drawing = standin::DrawingContent{{name + ".asm"}, "", {}};
        model(folder, name + ".drw", drawing);
    }
};

// The number with leading zeros to `width` digits.
std::string padded(int value, int width) {
    std::string digits = std::to_string(value);
    std::string text(digits.size() < static_cast<size_t>(width) ? width - digits.size() : 0, '0');
    text.append(digits);
    return text;
}

// The pieces one after the other.
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

std::string instanceName(int branch, int generic, int instance) {
    return join({"G", padded(branch, 4), "_", std::to_string(generic), "I", std::to_string(instance)});
}

WalkProduct make(int size) {
    // The bench drive is made with the first product.
    product(1000);
    WalkProduct made;
    Writer writer{&made};
    std::string root = join({"c:\\walk", std::to_string(size), "\\"});
    // Whole branches per thousand models, so that twice the size is twice the branches and
    // the models: the growth from one size to the next is then that of the work alone
    // (10,000 and 20,000 once had 9,928 and 20,052 models, 2.02 times as many).
    int branches = std::max(1, (1000 / modelsPerBranch) * (size / 1000));
    auto libraryOf = [](int branch) { return branch % libraries; };
    auto libraryFolder = [&root](int library) { return join({root, "lib", padded(library, 2), "\\"}); };

    for (int library = 0; library < libraries; ++library) {
        made.folders.push_back(libraryFolder(library));
    }
    for (int branch = 0; branch < branches; ++branch) {
        std::string library = libraryFolder(libraryOf(branch));
        for (int shared = 0; shared < sharedPerBranch; ++shared) {
            standin::ModelFile part;
            part.type = "prt";
            writer.model(library, join({"s", padded(branch, 4), "_", padded(shared, 2), ".prt"}), part);
        }
        for (int generic = 0; generic < genericsPerBranch; ++generic) {
            standin::ModelFile part;
            part.type = "prt";
            part.familyTable = standin::FamilyTable{};
            for (int instance = 0; instance < instancesPerGeneric; ++instance) {
                standin::FamilyRow row;
                row.name = instanceName(branch, generic, instance);
                part.familyTable->rows.push_back(row);
            }
            writer.model(library, join({"g", padded(branch, 4), "_", std::to_string(generic), ".prt"}), part);
        }
    }

    std::vector<std::string> levelOne;
    auto groupFolder = [&root](int levelOneNumber) {
        return join({root, "g", padded(levelOneNumber % groups, 4), "\\"});
    };
    for (int branch = 0; branch < branches; ++branch) {
        std::string folder = groupFolder(branch / levelFanout);
        if (branch % levelFanout == 0 && branch / levelFanout < groups) {
            made.folders.push_back(folder);
        }
        std::vector<std::string> levelThree;
        for (int three = 0; three < levelFanout; ++three) {
            std::vector<std::string> leaves;
            for (int four = 0; four < levelFanout; ++four) {
                int leaf = three * levelFanout + four;
                std::vector<std::string> components;
                for (int part = 0; part < ownParts; ++part) {
                    std::string name = join({"p", padded(branch, 4), "_", padded(leaf, 2), "_", std::to_string(part)});
                    standin::ModelFile file;
                    file.type = "prt";
                    writer.model(folder, name + ".prt", file);
                    components.push_back(name + ".prt");
                }
                for (int t = 0; t < 3; ++t) {
                    components.push_back(
                        join({"s", padded(branch, 4), "_", padded((leaf * 3 + t) % sharedPerBranch, 2), ".prt"}));
                }
                components.push_back(join({"s", padded((branch + 1) % branches, 4), "_", padded(leaf, 2), ".prt"}));
                int generic = (leaf / 8) % genericsPerBranch;
                int instance = leaf % instancesPerGeneric;
                components.push_back(join({instanceName(branch, generic, instance), "<G", padded(branch, 4), "_",
                                           std::to_string(generic), ">.prt"}));
                std::string name = join({"a", padded(branch, 4), "_4_", padded(leaf, 2)});
                writer.assembly(folder, name, components);
                leaves.push_back(name + ".asm");
            }
            std::string name = join({"a", padded(branch, 4), "_3_", std::to_string(three)});
            writer.assembly(folder, name, leaves);
            levelThree.push_back(name + ".asm");
        }
        std::string name = join({"a", padded(branch, 4), "_2"});
        writer.assembly(folder, name, levelThree);
        levelOne.push_back(name + ".asm");
    }

    std::string top = root + "top\\";
    std::vector<std::string> tops;
    for (size_t first = 0; first < levelOne.size(); first += levelFanout) {
        std::vector<std::string> group(
            levelOne.begin() + static_cast<long>(first),
            levelOne.begin() + static_cast<long>(std::min(first + levelFanout, levelOne.size())));
        int number = static_cast<int>(first / levelFanout);
        std::string name = join({"a", padded(number, 4), "_1"});
        writer.assembly(groupFolder(number), name, group);
        tops.push_back(name + ".asm");
    }
    writer.assembly(top, "top", tops);
    made.topFile = top + "top.asm";
    made.sharedPart = libraryFolder(0) + "s0000_00.prt";
    made.cacheFolder = root + "alc";
    return made;
}

const WalkProduct& walkProduct(int size) {
    static std::map<int, std::unique_ptr<WalkProduct>> made;
    auto& slot = made[size];
    if (!slot) {
        slot = std::make_unique<WalkProduct>(make(size));
    }
    return *slot;
}

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The add-in as ShowStructure runs the walk: default settings with the drawing search
// by reference, drawings filtered from the structure, the trace off; a fresh session
// in the top model's folder whose search path holds every folder of the product.
bool prepare(benchmark::State& state, const WalkProduct& product) {
    standin::resetSession();
    // The log of every call would outgrow what the walk itself holds.
    standin::setCallLogging(false);
    initSettings(std::nullopt);
    settings.SEARCH_FOR_DRAWINGS = 1;
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    settings.FILTER_DRAWINGS = 1;
    settings.ALC_DIRECTORY = product.cacheFolder;
    checkInstancesRecursive = -1;
    traceEnabled = -1;
    resetDrawingSearch();
    // The message file start-up names, so that the walk's progress is shown.
    const std::wstring messages = L"proemessage.txt";
    std::copy(messages.begin(), messages.end(), messageFileName);
    messageFileName[messages.size()] = L'\0';
    for (const std::string& folder : product.folders) {
        ProConfigoptSet(L"search_path", wide(folder).c_str());
    }
    std::string folder;
    std::string file;
    splittPathAndFile(product.topFile, &folder, &file);
    if (platform::changeDirectory(folder) != 0) {
        state.SkipWithError("cannot change into the top model's folder");
        return false;
    }
    return true;
}

// The products whose caches are all valid: made by one cold walk and not removed since.
std::set<const WalkProduct*>& cachesValid() {
    static std::set<const WalkProduct*> valid;
    return valid;
}

void removeCaches(const WalkProduct& product) {
    cachesValid().erase(&product);
    std::error_code ignored;
    std::filesystem::remove_all(platform::mapPath(product.cacheFolder).path, ignored);
    std::filesystem::create_directories(platform::mapPath(product.cacheFolder).path);
}

// Writes what the system still holds of the caches to the disk, so that its write-back
// does not run while the caches are read, which slowed the reads of the larger product
// more than in proportion.
void settle(const WalkProduct& product) {
    int folder = open(platform::mapPath(product.cacheFolder).path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        syncfs(folder);
        close(folder);
    }
}

int walkOnce(const WalkProduct& product, bool retrieveTop) {
    ProMdl top = nullptr;
    if (retrieveTop && standin::openModel(product.topFile, &top) != PRO_TK_NO_ERROR) {
        return -1;
    }
    std::vector<visitModelStruct> list;
    return visitModelRecursive(top, product.topFile, &list);
}

// The records a walk of the product gives, from the first cold walk.
std::map<const WalkProduct*, int>& recordCounts() {
    static std::map<const WalkProduct*, int> counts;
    return counts;
}

bool sameRecords(benchmark::State& state, const WalkProduct& product, int records) {
    auto [known, added] = recordCounts().try_emplace(&product, records);
    if (records <= 0 || known->second != records) {
        state.SkipWithError("the walk did not give the records of the first walk");
        return false;
    }
    return true;
}

// Every cache valid: one cold walk made them, once for every measure that reads them
// (Google Benchmark enters a measure several times per size), and settled on the disk.
bool cachesMade(benchmark::State& state, const WalkProduct& product) {
    if (!prepare(state, product)) {
        return false;
    }
    if (cachesValid().count(&product) != 0) {
        return true;
    }
    removeCaches(product);
    if (!sameRecords(state, product, walkOnce(product, true))) {
        return false;
    }
    standin::resetSession();
    settle(product);
    cachesValid().insert(&product);
    return prepare(state, product);
}

void coldWalk(benchmark::State& state, const Product& sized) {
    const WalkProduct& product = walkProduct(sized.size);
    // A failed check stops the loop while the timer is paused: a skipped benchmark's
    // timer may not be resumed.
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(state, product)) {
            break;
        }
        removeCaches(product);
        // The removal, and the last walk's writes, on the disk before the walk writes anew.
        settle(product);
        state.ResumeTiming();
        int records = walkOnce(product, true);
        state.PauseTiming();
        if (!sameRecords(state, product, records)) {
            break;
        }
        state.ResumeTiming();
    }
    state.counters["models"] = product.models;
    standin::resetSession();
}

void warmWalk(benchmark::State& state, const Product& sized) {
    const WalkProduct& product = walkProduct(sized.size);
    if (!cachesMade(state, product)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(state, product)) {
            break;
        }
        state.ResumeTiming();
        int records = walkOnce(product, false);
        state.PauseTiming();
        if (!sameRecords(state, product, records)) {
            break;
        }
        if (!standin::sessionLines().empty()) {
            state.SkipWithError("the walk from caches brought a model into session");
            break;
        }
        state.ResumeTiming();
    }
    standin::resetSession();
}

void referenceSearch(benchmark::State& state, const Product& sized) {
    const WalkProduct& product = walkProduct(sized.size);
    if (!cachesMade(state, product)) {
        return;
    }
    std::string searchPath;
    for (const std::string& folder : product.folders) {
        searchPath += (searchPath.empty() ? "" : ";") + folder;
    }
    for (auto _ : state) {
        std::vector<std::string> references;
        findReferences(product.sharedPart, searchPath, "*.prt,*.asm", -1, -1, &references);
        // Used by two leaves of its own branch and one of the branch before.
        if (references.size() < 2) {
            state.SkipWithError("the reference search missed the assemblies that use the part");
            break;
        }
    }
    standin::resetSession();
}

void cacheRead(benchmark::State& state, const Product& sized) {
    const WalkProduct& product = walkProduct(sized.size);
    if (!cachesMade(state, product)) {
        return;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(platform::mapPath(product.cacheFolder).path)) {
        files.push_back(product.cacheFolder + "\\" + entry.path().filename().string());
    }
    // By name, which groups them by folder as the walk meets them, and the same in every
    // run: the folder's own order is that of its index, which scatters the reads of a
    // large folder over the disk's tables and the caches of the machine.
    std::sort(files.begin(), files.end());
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& file : files) {
            std::string text;
            if (!platform::readFile(file, &text)) {
                state.SkipWithError("a cache file did not read");
                return;
            }
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = static_cast<double>(files.size());
    standin::resetSession();
}

// The memory a cold walk adds at its peak to what was in use when it began: the
// session it fills, the records, the caches' texts.
void walkMemory(benchmark::State& state, const Product& sized) {
    const WalkProduct& product = walkProduct(sized.size);
    double added = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(state, product)) {
            break;
        }
        removeCaches(product);
        settle(product);
        restartHeapPeak();
        double before = heapInUse();
        state.ResumeTiming();
        int records = walkOnce(product, true);
        state.PauseTiming();
        added = std::max(added, heapPeak() - before);
        bool same = sameRecords(state, product, records);
        standin::resetSession();
        if (!same) {
            break;
        }
        state.ResumeTiming();
    }
    state.counters["bytes"] = added;
}

}  // namespace

void addWalkMeasures() {
    // The walk's figures may grow at most 2.2 times from 10,000 models to 20,000, as the
    // others may (the README says why it is no longer 2.1).
    const double growth = 2.2;
    addMeasure({"walk_cold", "cold walk of ~n models (all retrieved)", coldWalk, Unit::Time, growth});
    // Runs of a fifth of a second or less.
    addMeasure(quick({"walk_warm", "warm walk (every cache valid)", warmWalk, Unit::Time, growth}));
    addMeasure(
        quick({"walk_references", "reference search over the product's folders", referenceSearch, Unit::Time, growth}));
    addMeasure(quick({"walk_cache_read", "read the same cache files' bytes", cacheRead, Unit::Time, growth}));
    // The heap's count moves little with the machine's load (2.04-2.09x in five runs):
    // it keeps the 2.1x that the timed measures had to give up.
    addMeasure({"walk_memory", "memory a cold walk adds at its peak", walkMemory, Unit::Bytes, 2.1});
    // 2.0 once, then 2.2 once the read itself got twice as fast, and 2.8 since the walk
    // brings each folder's drawings up to date before it trusts a cache (the README says
    // why, with the figures).
    addTarget({"walk_warm", "walk_cache_read", 20000, 2.8});
}

}  // namespace bench
