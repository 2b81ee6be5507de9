// The benchmark program's entry: registers every measure at every size, runs them
// through Google Benchmark (its usual flags work, e.g. --benchmark_filter) and prints
// the table of figures, growth and ratios with the targets beside them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench.h"

namespace bench {

namespace {

// The list is built on the first call and lives until the program ends, so the groups, main and
// printTable share one list. Its order is the order of the table's rows.
std::vector<Measure>& measures() {
    static std::vector<Measure> all;
    return all;
}

std::vector<Target>& targets() {
    static std::vector<Target> all;
    return all;
}

// Joins registration and look-up: main registers under this name and printTable searches the
// figures by it, so both must build it here. Measure "files_list" at 1000 gives "files_list/1000".
std::string benchmarkName(const std::string& measure, int size) {
    return measure + "/" + std::to_string(size);
}

// Keeps the least of each benchmark's repetitions (seconds, or the counter of a Bytes
// measure): on a shared machine other work only ever adds to a figure. The console
// reporter shows the runs as they come.
class Collector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A measure whose check failed (a walk that gave other records, a search
            // that missed) has no figure: it is a target missed, not one left out.
            if (run.error_occurred) {
                failed.insert(run.run_name.function_name);
                continue;
            }
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "least") {
                continue;
            }
            std::string name = run.run_name.function_name;
            auto bytes = run.counters.find("bytes");
            if (bytes != run.counters.end()) {
                figures[name] = bytes->second.value;
            } else {
                figures[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
            for (const auto& [counter, value] : run.counters) {
                figures[name + "#" + counter] = value.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> figures;
    std::set<std::string> failed;  // the benchmarks that stopped on an error
};

std::string withCommas(int number) {
    std::string digits = std::to_string(number);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: in 20000 that is i = 2, giving "20,000". The number must not be negative, since a
        // sign would count as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string figureText(std::optional<double> figure, Unit unit) {
    if (!figure) {
        return "-";
    }
    char text[32];
    if (unit == Unit::Bytes) {
        std::snprintf(text, sizeof text, "%.1f MB", *figure / (1024.0 * 1024.0));
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", *figure * 1000.0);
    }
    return text;
}

struct Verdicts {
    int held = 0;
    int missed = 0;
    // Counts as well as words the verdict, so it must be called exactly once per printed target or
    // the closing totals drift.
    const char* judge(bool holds) {
        ++(holds ? held : missed);
        return holds ? "holds" : "MISSED";
    }
};

const std::vector<int>& sizesOf(const Measure& measure) {
    return measure.only.empty() ? sizes : measure.only;
}

bool isDerived(const Measure& measure) {
    return !measure.minuend.empty() || !measure.source.empty();
}

// Every size some measure runs at, in order: the table's columns.
std::vector<int> columns() {
    std::vector<int> all;
    for (const Measure& measure : measures()) {
        for (int size : sizesOf(measure)) {
            if (std::find(all.begin(), all.end(), size) == all.end()) {
                all.push_back(size);
            }
        }
    }
    std::sort(all.begin(), all.end());
    return all;
}

// The figures of the derived rows: first those of a counter, then the differences
// (which may take them apart).
void addDerived(std::map<std::string, double>* figures) {
    for (const Measure& measure : measures()) {
        if (measure.source.empty()) {
            continue;
        }
        for (int size : sizesOf(measure)) {
            auto counter = figures->find(benchmarkName(measure.source, size) + "#" + measure.counter);
            if (counter != figures->end()) {
                (*figures)[benchmarkName(measure.name, size)] = counter->second;
            }
        }
    }
    for (const Measure& measure : measures()) {
        if (measure.minuend.empty()) {
            continue;
        }
        for (int size : sizesOf(measure)) {
            auto minuend = figures->find(benchmarkName(measure.minuend, size));
            auto subtrahend = figures->find(benchmarkName(measure.subtrahend, size));
            if (minuend != figures->end() && subtrahend != figures->end()) {
                (*figures)[benchmarkName(measure.name, size)] = minuend->second - subtrahend->second;
            }
        }
    }
}

// Prints the table; the number of targets missed, each measure that failed counted as one.
int printTable(const std::map<std::string, double>& figures, const std::set<std::string>& failed) {
    auto figureOf = [&figures](const std::string& measure, int size) -> std::optional<double> {
        auto found = figures.find(benchmarkName(measure, size));
        return found == figures.end() ? std::nullopt : std::optional<double>(found->second);
    };
    Verdicts verdicts;
    const int before = sizes[sizes.size() - 2];
    std::printf("\n%-52s", "measure (least of its repetitions)");
    for (int size : columns()) {
        std::printf("%14s", withCommas(size).c_str());
    }
    std::printf("   growth %s->%s\n", withCommas(before).c_str(), withCommas(sizes.back()).c_str());
    for (const Measure& measure : measures()) {
        if (measure.title.empty()) {
            continue;
        }
        std::printf("%-52s", measure.title.c_str());
        for (int size : columns()) {
            std::printf("%14s", figureText(figureOf(measure.name, size), measure.unit).c_str());
        }
        const std::vector<int>& own = sizesOf(measure);
        bool growthShown = std::find(own.begin(), own.end(), before) != own.end() &&
                           std::find(own.begin(), own.end(), sizes.back()) != own.end();
        auto first = figureOf(measure.name, before);
        auto last = figureOf(measure.name, sizes.back());
        if (growthShown && first && last && *first > 0.0) {
            double growth = *last / *first;
            std::printf("   %5.2fx", growth);
            if (measure.maxGrowth > 0.0) {
                std::printf(" (target <= %.1fx: %s)", measure.maxGrowth, verdicts.judge(growth <= measure.maxGrowth));
            }
        }
        std::printf("\n");
    }
    for (const Target& target : targets()) {
        auto figure = figureOf(target.measure, target.size);
        auto base = figureOf(target.base, target.size);
        if (!figure || !base || *base <= 0.0) {
            continue;
        }
        double ratio = *figure / *base;
        std::printf("%s / %s at %s: %.2fx (target <= %.1fx: %s)\n", target.measure.c_str(), target.base.c_str(),
                    withCommas(target.size).c_str(), ratio, target.maxRatio, verdicts.judge(ratio <= target.maxRatio));
    }
    for (const std::string& name : failed) {
        std::printf("%s: failed, no figure (MISSED)\n", name.c_str());
        ++verdicts.missed;
    }
    if (verdicts.missed == 0) {
        std::printf("all %d targets hold\n", verdicts.held);
    } else {
        std::printf("%d of %d targets MISSED\n", verdicts.missed, verdicts.held + verdicts.missed);
    }
    return verdicts.missed;
}

}  // namespace

void addMeasure(Measure measure) {
    measures().push_back(std::move(measure));
}

void addTarget(Target target) {
    targets().push_back(std::move(target));
}

}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    addSessionMeasures();
    addListMeasures();
    addWalkMeasures();
    addHousekeepingMeasures();
    addProcessMeasures();
    for (const Measure& measure : measures()) {
        if (isDerived(measure)) {
            continue;
        }
        for (int size : sizesOf(measure)) {
            auto run = measure.run;
            benchmark::RegisterBenchmark(benchmarkName(measure.name, size).c_str(),
                                         [run, size](benchmark::State& state) { run(state, product(size)); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.3)
                ->Repetitions(measure.repetitions)
                ->ComputeStatistics("least",
                                    [](const std::vector<double>& figures) {
                                        return *std::min_element(figures.begin(), figures.end());
                                    })
                ->ReportAggregatesOnly(true);
        }
    }
    // The repetitions of all measures run interleaved in random order, unless asked
    // otherwise: the machine's load drifts over minutes, and the least of repetitions
    // spread over the whole run sees every size of a measure at its quietest alike, where
    // sizes run one after the other saw different minutes.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    bool given = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!given) {
        arguments.insert(arguments.begin() + 1, interleaved.data());
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 2;
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    addDerived(&collector.figures);
    return printTable(collector.figures, collector.failed) == 0 ? 0 : 1;
}
