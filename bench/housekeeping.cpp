// Measures of the clean-up commands over the product's folder: the sweep of the cache
// folder for caches whose models are gone, the search for the folder's top models from
// valid caches and without any, the reference search of a part without any cache, and
// the purges of old versions, of the working directory and of the reference search
// folders.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "actions.h"
#include "alc.h"
#include "bench.h"
#include "driver.h"
#include "hostText.h"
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

// One cache in this many is of a model whose file is gone: the sweep removes it.
constexpr int goneEvery = 10;
// The search folders the second purge goes through.
constexpr int searchFolders = 16;

std::string sizedFolder(int size, const char* leaf) {
    return "c:\\hk" + std::to_string(size) + "\\" + leaf + "\\";
}

std::string posixOf(const std::string& hostFolder) {
    return platform::mapPath(hostFolder).path;
}

void writeText(const std::string& posixPath, const std::string& text) {
    std::ofstream out(posixPath, std::ios::binary);
    out << text;
    if (!out.good()) {
        std::fprintf(stderr, "vk-bench: cannot write %s\n", posixPath.c_str());
        std::exit(1);
    }
}

// The add-in's settings with the trace off and the caches of the size in their own
// folder, and a fresh session in the product's folder.
bool prepare(benchmark::State& state, const Product& product) {
    standin::resetSession();
    standin::setCallLogging(false);
    initSettings(std::nullopt);
    settings.ALC_DIRECTORY = sizedFolder(product.size, "alc");
    settings.TOP_MODEL_TYPE = "PRT_AND_ASM";
    settings.SHOW_TRACEFILE = -1;
    checkInstancesRecursive = -1;
    traceEnabled = -1;
    resetDrawingSearch();
    const std::wstring messages = L"proemessage.txt";
    std::copy(messages.begin(), messages.end(), messageFileName);
    messageFileName[messages.size()] = L'\0';
    std::filesystem::create_directories(posixOf("c:\\Melgrun\\trace\\"));
    if (platform::changeDirectory(product.folder) != 0) {
        state.SkipWithError("cannot change into the product's folder");
        return false;
    }
    return true;
}

// The caches of every model of the product, made once by a search that brings them up
// to date, and the caches of models that are gone, written again before each sweep.
struct Caches {
    std::vector<std::string> gone;       // POSIX paths of the caches of missing models
    std::vector<std::string> goneTexts;  // their contents
};

void topModels(const Product& product, std::vector<std::string>* real) {
    std::vector<std::string> generics;
    std::vector<std::string> other;
    getTopModels(product.folder, real, &generics, &other);
}

const Caches& caches(const Product& product) {
    static std::map<int, std::unique_ptr<Caches>> made;
    auto& slot = made[product.size];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<Caches>();
    std::filesystem::create_directories(posixOf(sizedFolder(product.size, "alc")));
    std::vector<std::string> real;
    topModels(product, &real);
    standin::resetSession();
    for (size_t i = 0; i < product.parts.size(); i += goneEvery) {
        std::string name = "gone_" + product.parts[i] + ".prt";
        alcFileInfo header;
        header.name = name;
        header.path = product.folder;
        header.subType = 2;
        std::string cache = getAlcFileName(product.folder + name);
        slot->gone.push_back(posixOf(cache));
        slot->goneTexts.push_back(alcFileText(header, {}));
    }
    return *slot;
}

bool onlyTheAssembly(benchmark::State& state, const std::vector<std::string>& real, const Product& product) {
    if (real.size() != 1 || real[0] != product.folder + "big.asm") {
        state.SkipWithError("the top models are not big.asm alone");
        return false;
    }
    return true;
}

// Times `search` after `ready` made each run's state; its answer's check stops the
// loop while the timer is paused (a skipped benchmark's timer may not be resumed).
template <typename Ready, typename Search>
void timedSearch(benchmark::State& state, const Product& product, Ready ready, Search search) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!ready(state, product)) {
            break;
        }
        state.ResumeTiming();
        bool answered = search(state, product);
        if (!answered) {
            break;
        }
    }
    standin::resetSession();
}

// The top models, checked with the timer paused.
bool topModelsFound(benchmark::State& state, const Product& product) {
    std::vector<std::string> real;
    topModels(product, &real);
    state.PauseTiming();
    bool found = onlyTheAssembly(state, real, product);
    if (found) {
        state.ResumeTiming();
    }
    return found;
}

void topModelSearch(benchmark::State& state, const Product& product) {
    if (!prepare(state, product)) {
        return;
    }
    caches(product);
    timedSearch(state, product, prepare, topModelsFound);
}

// A search with no cache yet, as the reference and top-model commands make it: the
// drawings searched by reference, the caches in a folder of their own, emptied first.
// Every model is then retrieved, visited and cached on the way.
bool prepareCold(benchmark::State& state, const Product& product) {
    if (!prepare(state, product)) {
        return false;
    }
    settings.ALC_DIRECTORY = sizedFolder(product.size, "coldalc");
    settings.SEARCH_FOR_DRAWINGS = 1;
    settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    std::string posix = posixOf(*settings.ALC_DIRECTORY);
    std::filesystem::remove_all(posix);
    std::filesystem::create_directories(posix);
    return true;
}

void coldTopModelSearch(benchmark::State& state, const Product& product) {
    timedSearch(state, product, prepareCold, topModelsFound);
}

void coldReferenceSearch(benchmark::State& state, const Product& product) {
    timedSearch(state, product, prepareCold, [](benchmark::State& timed, const Product& searched) {
        std::vector<std::string> references;
        findReferences(searched.folder + searched.parts.back() + ".prt", searched.folder, "*.prt,*.asm", 1, -1,
                       &references);
        timed.PauseTiming();
        bool found = references == std::vector<std::string>{searched.folder + "big.asm"};
        if (!found) {
            timed.SkipWithError("the cold reference search did not find big.asm alone");
        } else {
            timed.ResumeTiming();
        }
        return found;
    });
}

void unusedCacheSweep(benchmark::State& state, const Product& product) {
    if (!prepare(state, product)) {
        return;
    }
    const Caches& made = caches(product);
    std::string folder = sizedFolder(product.size, "alc");
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(state, product)) {
            break;
        }
        for (size_t i = 0; i < made.gone.size(); ++i) {
            writeText(made.gone[i], made.goneTexts[i]);
        }
        state.ResumeTiming();
        doCheckAlcFiles(folder);
        state.PauseTiming();
        // Every cache of a model that is gone removed, and those of big.asm and of each
        // of its parts still there.
        size_t left = 0;
        for (const auto& entry : std::filesystem::directory_iterator(posixOf(folder))) {
            left += entry.is_regular_file() ? 1 : 0;
        }
        bool swept = !std::filesystem::exists(made.gone.front()) && !std::filesystem::exists(made.gone.back()) &&
                     std::filesystem::exists(posixOf(getAlcFileName(product.folder + "big.asm"))) &&
                     left == product.parts.size() + 1;
        state.ResumeTiming();
        if (!swept) {
            state.SkipWithError("the sweep did not remove just the caches of the models that are gone");
            break;
        }
    }
    standin::resetSession();
}

// Folders of `bases` model files, each saved twice (one of every two at a dated
// version, ".20240101"), spread over `folders` folders.
void writeVersions(const std::vector<std::string>& posixFolders, int bases) {
    for (const std::string& folder : posixFolders) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    for (int number = 0; number < bases; ++number) {
        const std::string& folder = posixFolders[static_cast<size_t>(number) % posixFolders.size()];
        char name[16];
        std::snprintf(name, sizeof name, "v%05d.prt", number);
        writeText(folder + "/" + name + ".1", "old");
        writeText(folder + "/" + name + (number % 2 == 0 ? ".2" : ".20240101"), "new");
    }
}

// Each folder holds one plain file per base it was given, of the newest content.
bool purged(const std::vector<std::string>& posixFolders, int bases) {
    size_t files = 0;
    for (const std::string& folder : posixFolders) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (entry.path().extension() != ".prt" || content != "new") {
                return false;
            }
            ++files;
        }
    }
    return files == static_cast<size_t>(bases);
}

void purgeWorkingDirectoryMeasure(benchmark::State& state, const Product& product) {
    std::string folder = sizedFolder(product.size, "purge");
    std::vector<std::string> posixFolders = {posixOf(folder)};
    int bases = static_cast<int>(product.parts.size());
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(state, product)) {
            break;
        }
        writeVersions(posixFolders, bases);
        if (setWorkingDirectory(folder) != PRO_TK_NO_ERROR) {
            state.SkipWithError("cannot change into the folder to purge");
            break;
        }
        state.ResumeTiming();
        purgeWorkingDirectory();
        state.PauseTiming();
        bool done = purged(posixFolders, bases);
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the purge did not leave the newest version of each file alone");
            break;
        }
    }
    standin::resetSession();
}

void purgeSearchFolders(benchmark::State& state, const Product& product) {
    std::vector<std::string> folders;
    std::vector<std::string> posixFolders;
    std::string searchPath;
    for (int i = 0; i < searchFolders; ++i) {
        folders.push_back(sizedFolder(product.size, ("search" + std::to_string(i)).c_str()));
        std::filesystem::create_directories(posixOf(folders.back()));
        posixFolders.push_back(posixOf(folders.back()));
        searchPath += (searchPath.empty() ? "" : "; ") + folders.back();
    }
    int bases = static_cast<int>(product.parts.size());
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(state, product)) {
            break;
        }
        settings.REFERENCE_SEARCH_PATH = searchPath;
        writeVersions(posixFolders, bases);
        state.ResumeTiming();
        PurgeAlcSearchDirectory();
        state.PauseTiming();
        bool done = purged(posixFolders, bases);
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("the purge of the search folders did not leave the newest versions");
            break;
        }
    }
    standin::resetSession();
}

}  // namespace

void addHousekeepingMeasures() {
    addMeasure({"top_models", "top models of the folder (caches valid)", topModelSearch});
    addMeasure({"top_models_cold", "top models of the folder (no cache)", coldTopModelSearch});
    addMeasure({"references_cold", "reference search of a part (no cache)", coldReferenceSearch});
    addMeasure({"sweep_unused_caches", "sweep of n caches for models gone", unusedCacheSweep});
    addMeasure({"purge_working_directory", "purge of n files of two versions", purgeWorkingDirectoryMeasure});
    addMeasure({"purge_search_folders", "purge of the same over 16 search folders", purgeSearchFolders});
}

}  // namespace bench
