// The benchmark program: measures of the stand-in host and the add-in over generated
// products of growing size, timed with Google Benchmark and printed as one table with
// the targets beside the figures. A group of measures (session, record lists, walks,
// whole vkhost processes) registers itself from its own file through addMeasure and
// addTarget; main runs every measure at its sizes and prints what holds.
#ifndef VK_BENCH_H
#define VK_BENCH_H

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The product sizes every measure runs at; growth targets compare the last two.
inline const std::vector<int> sizes = {1000, 10000, 20000};

// A product on the bench drive: one folder holding `size` parts (every fourth of them
// saved twice, so the folder has older versions too) and an assembly "big.asm" whose
// components are all of them. Made once per size, removed when the program ends.
struct Product {
    int size = 0;
    std::string folder;                   // host folder with its closing backslash
    std::vector<std::string> parts;       // part names without type, in component order
    std::vector<std::string> modelFiles;  // host paths of the files retrieving big.asm reads
};
const Product& product(int size);

// What a measure's figure is: the time of one iteration, or a counter the measure
// sets on the state ("bytes" for a peak of memory).
enum class Unit { Time, Bytes };

struct Measure {
    std::string name;   // the benchmark's name (with "/<size>"), for --benchmark_filter
    std::string title;  // the table's row
    std::function<void(benchmark::State&, const Product&)> run;
    Unit unit = Unit::Time;
    // The figure may grow at most this much from the second-last size to the last;
    // 0: no growth target.
    double maxGrowth = 2.2;
    // The sizes it runs at; empty: every size of `sizes`. Growth is shown only for a
    // measure that has both of the last two.
    std::vector<int> only = {};
    // A row of no run of its own: at each size, the figure of `minuend` less that of
    // `subtrahend`, each the least of its repetitions.
    std::string minuend = {};
    std::string subtrahend = {};
    // A row of no run of its own either: the counter `counter` (seconds) that the runs of
    // measure `source` set, the least of its repetitions. Figures a run takes in turn
    // within each round see the machine alike, so that their ratios do not move with it.
    // A measure without a title is run but shows no row.
    std::string source = {};
    std::string counter = {};
    // How many repetitions its least is taken of: more for a measure whose run is short,
    // where a few give a noisy least on a loaded machine.
    int repetitions = 5;
};
// A measure whose run takes well under a second, with more repetitions.
inline Measure quick(Measure measure) {
    measure.repetitions = 11;
    return measure;
}
void addMeasure(Measure measure);

// At `size`, the figure of `measure` is at most `maxRatio` times that of `base`.
struct Target {
    std::string measure;
    std::string base;
    int size = 0;
    double maxRatio = 0.0;
};
void addTarget(Target target);

// The bytes the heap holds for C++ objects now, and the most it held since
// restartHeapPeak (heap.cpp counts every operator new and delete of the program).
double heapInUse();
double heapPeak();
void restartHeapPeak();

// The groups (one function per file that registers measures).
void addSessionMeasures();
void addListMeasures();
void addWalkMeasures();
void addHousekeepingMeasures();
void addProcessMeasures();

}  // namespace bench

#endif
