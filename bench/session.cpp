// Measures of the stand-in's session: retrieving the assembly of every part, look-ups
// of models already in session, listing the folder, and reading the same model files
// once without a session (what a retrieval cannot do with less).
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProMdl.h"
#include "bench.h"
#include "modelFile.h"
#include "modelSession.h"
#include "platform.h"
#include "standin.h"

namespace bench {

namespace {

// The title of session_lookups in addSessionMeasures spells this number out; change both together.
constexpr int lookups = 10000;

// Widens byte by byte, which is right for plain ASCII such as the generated names and folders, but
// not for multi-byte text.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// A fresh host in the product's folder: nothing in session, nothing remembered.
bool freshSession(benchmark::State& state, const Product& product) {
    // On false the state already carries the error, so callers just leave without running their
    // loop.
    standin::resetSession();
    if (platform::changeDirectory(product.folder) != 0) {
        state.SkipWithError("cannot change into the product's folder");
        return false;
    }
    return true;
}

bool broughtEverythingIn(benchmark::State& state, ProError result, const Product& product) {
    // One session line is expected for each part and one for the assembly itself: 1,001 for a
    // product of 1,000 parts.
    if (result != PRO_TK_NO_ERROR || standin::sessionLines().size() != product.parts.size() + 1) {
        state.SkipWithError("open big.asm did not bring every part in");
        return false;
    }
    return true;
}

void retrieveAssembly(benchmark::State& state, const Product& product) {
    for (auto _ : state) {
        // Each iteration must start from an empty session, or the second would find the models
        // already there. The reset and the change of folder are kept out of the time.
        state.PauseTiming();
        if (!freshSession(state, product)) {
            break;
        }
        state.ResumeTiming();
        ProError result = standin::openModel("big.asm");
        state.PauseTiming();
        bool complete = broughtEverythingIn(state, result, product);
        state.ResumeTiming();
        if (!complete) {
            break;
        }
    }
    standin::resetSession();
}

void sessionLookups(benchmark::State& state, const Product& product) {
    // The assembly is opened only if the fresh session succeeded, because || stops at the first
    // failure. This one retrieval fills the session before the timed loop starts.
    if (!freshSession(state, product) || !broughtEverythingIn(state, standin::openModel("big.asm"), product)) {
        return;
    }
    // The names are widened ahead of the loop so that the conversion is not timed with the
    // look-ups.
    std::vector<std::wstring> names;
    for (const std::string& part : product.parts) {
        names.push_back(wide(part));
    }
    for (auto _ : state) {
        for (int i = 0; i < lookups; ++i) {
            ProMdl model = nullptr;
            // The index wraps, so the number of look-ups is the same at every size: with 1,000
            // parts each is asked for ten times, with 20,000 the first half once. Growth thus
            // shows what a fuller session costs per look-up.
            if (ProMdlRetrieve(names[static_cast<size_t>(i) % names.size()].c_str(), PRO_PART, &model) !=
                PRO_TK_NO_ERROR) {
                state.SkipWithError("a part in session was not found");
                break;
            }
            benchmark::DoNotOptimize(model);
        }
    }
    standin::resetSession();
}

void filesList(benchmark::State& state, const Product& product) {
    if (!freshSession(state, product)) {
        return;
    }
    std::wstring folder = wide(product.folder);
    for (auto _ : state) {
        ProPath* files = nullptr;
        ProPath* folders = nullptr;
        // Both arrays start empty in every iteration, and the count is read before they are freed.
        // Allocating and freeing are part of the measured time.
        ProArrayAlloc(0, sizeof(ProPath), 1, reinterpret_cast<ProArray*>(&files));
        ProArrayAlloc(0, sizeof(ProPath), 1, reinterpret_cast<ProArray*>(&folders));
        ProError result = ProFilesList(folder.c_str(), L"*.prt,*.asm", PRO_FILE_LIST_LATEST, &files, &folders);
        int count = 0;
        ProArraySizeGet(files, &count);
        ProArrayFree(reinterpret_cast<ProArray*>(&files));
        ProArrayFree(reinterpret_cast<ProArray*>(&folders));
        // Older versions must not be counted: 1,000 parts lie in the folder as 1,250 files, since
        // every fourth is saved twice, yet 1,001 entries are expected with the assembly.
        if (result != PRO_TK_NO_ERROR || count != static_cast<int>(product.parts.size()) + 1) {
            state.SkipWithError("ProFilesList did not list every model once");
            break;
        }
    }
    standin::resetSession();
}

void parseFiles(benchmark::State& state, const Product& product) {
    for (auto _ : state) {
        // The list names one file per model, the second version where there is one, so the files
        // read are those a retrieval reads.
        for (const std::string& path : product.modelFiles) {
            std::string text;
            standin::ModelFile model;
            std::string fault;
            if (!platform::readFile(path, &text) ||
                !standin::readModelText(text, path.substr(path.rfind('\\') + 1), &model, &fault)) {
                state.SkipWithError("a model file did not read");
                return;
            }
            // Keeps the compiler from dropping a parse whose result is otherwise unused. Text and
            // model are released after each file, so nothing builds up as a session would.
            benchmark::DoNotOptimize(model);
        }
    }
}

}  // namespace

void addSessionMeasures() {
    addMeasure(quick({"retrieve_assembly", "open big.asm of n parts", retrieveAssembly}));
    // The same 10,000 look-ups at every size: a session that grows may not slow each of
    // them down (a scan per look-up would grow as the session does).
    addMeasure(
        quick({"session_lookups", "10,000 ProMdlRetrieve of parts in session", sessionLookups, Unit::Time, 1.3}));
    // 2.3x since the folder's entries come from the platform's kept listing (the README
    // says why).
    addMeasure(quick({"files_list", "ProFilesList of the folder (latest)", filesList, Unit::Time, 2.3}));
    addMeasure(quick({"parse_files", "read and parse its model files once", parseFiles}));
    addTarget({"retrieve_assembly", "parse_files", 10000, 3.0});
}

}  // namespace bench
