// Measures of the add-in's record lists: the distinct files of a structure and the
// merge that drops the names already present, over lists of the product's size.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench.h"
#include "settings.h"
#include "standin.h"
#include "structure.h"
#include "trace.h"

namespace bench {

namespace {

visitModelStruct record(int number, bool upperCase) {
    char name[32];
    std::snprintf(name, sizeof name, upperCase ? "P%05d.PRT" : "p%05d.prt", number);
    visitModelStruct made;
    made.name = name;
    made.path = "c:\\big\\";
    made.visitType = visitTypeAssembly;
    return made;
}

// The add-in as it runs at work: default settings, trace off. The stand-in's log of
// every call (each entry of a path list is checked against the host's path field)
// would grow with every iteration and make the figure that of the log.
void quietAddin() {
    standin::resetSession();
    standin::setCallLogging(false);
    initSettings(std::nullopt);
    traceEnabled = -1;
}

// Runs a measure's body on a thread of its own, whose allocations come from a heap
// arena apart from the main thread's: that one holds what the product-sized measures
// left, and its free lists scattered these small lists' strings, so that the figures
// moved with the order in which the measures happened to run.
template <typename Body>
void apart(Body body) {
    std::thread thread(body);
    thread.join();
}

// A structure of n records in which every part comes twice, the second time in
// upper case: n / 2 distinct files.
void filterNamesApart(benchmark::State& state, const Product& product) {
    std::vector<visitModelStruct> list;
    int distinct = product.size / 2;
    for (int i = 0; i < product.size; ++i) {
        list.push_back(record(i % distinct, i >= distinct));
    }
    for (auto _ : state) {
        std::vector<std::string> files;
        filterModelNameFromModelStruct(list, &files);
        if (files.size() != static_cast<size_t>(distinct)) {
            state.SkipWithError("filterModelNameFromModelStruct kept duplicates");
            break;
        }
    }
}

// n records merged into n others, half of them already there (in another case).
void dropDuplicatesApart(benchmark::State& state, const Product& product) {
    std::vector<visitModelStruct> base;
    std::vector<visitModelStruct> other;
    for (int i = 0; i < product.size; ++i) {
        base.push_back(record(i, false));
        other.push_back(record(i + product.size / 2, true));
    }
    for (auto _ : state) {
        std::vector<visitModelStruct> merged;
        checkDependenciesList(base, other, &merged);
        if (merged.size() != static_cast<size_t>(product.size + product.size / 2)) {
            state.SkipWithError("checkDependenciesList kept duplicates");
            break;
        }
    }
}

void filterNames(benchmark::State& state, const Product& product) {
    quietAddin();
    apart([&] { filterNamesApart(state, product); });
}

void dropDuplicates(benchmark::State& state, const Product& product) {
    quietAddin();
    apart([&] { dropDuplicatesApart(state, product); });
}

}  // namespace

void addListMeasures() {
    addMeasure(quick({"filter_names", "filterModelNameFromModelStruct of n records", filterNames}));
    addMeasure(quick({"drop_duplicates", "merge of n records into n (checkDependenciesList)", dropDuplicates}));
}

}  // namespace bench
