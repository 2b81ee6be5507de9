// The fault sweep's verdicts: a run compared with the clean run of the same command by
// the rules of faults/main.cpp, on small made-up results.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "faults.h"

namespace {

using faults::Sections;

const char* const model = "c:\\work\\a.prt";
const char* const cache = "c:\\Melgrun\\alc\\c..work.a.prt.alc";

faults::CommandCase command(faults::Kind kind, unsigned probes) {
    return {"Command", "Command", kind, probes, {}, {}};
}

// A file's line as a run lists it: hash, size, host path.
std::string fileLine(const std::string& hash, const std::string& path) {
    return hash + " 1 " + path;
}

std::set<std::string> kindsOf(const std::vector<faults::Finding>& findings) {
    std::set<std::string> kinds;
    for (const faults::Finding& finding : findings) {
        kinds.insert(finding.kind);
    }
    return kinds;
}

// Before the command, after the clean run, after the injected run: a hash, or none for
// no file.
struct FileCase {
    const char* name;
    bool isCache;
    std::optional<std::string> before, clean, run;
    bool data;      // data changed
    bool poisoned;  // a new cache other than the clean run's
};

TEST(FaultVerdict, FilesAreJudgedByWhatTheCleanRunDoesWithThem) {
    const FileCase cases[] = {
        {"left alone and kept", false, "A", "A", "A", false, false},
        {"left alone and lost", false, "A", "A", std::nullopt, true, false},
        {"left alone and changed", false, "A", "A", "B", true, false},
        {"rewritten, kept as it was", false, "A", "B", "A", false, false},
        {"rewritten as the clean run does", false, "A", "B", "B", false, false},
        {"rewritten, then lost", false, "A", "B", std::nullopt, true, false},
        {"rewritten otherwise", false, "A", "B", "C", true, false},
        {"removed by the clean run, kept", false, "A", std::nullopt, "A", false, false},
        {"removed by the clean run, changed", false, "A", std::nullopt, "B", true, false},
        {"new, as the clean run writes it", false, std::nullopt, "A", "A", false, false},
        {"new, not written", false, std::nullopt, "A", std::nullopt, false, false},
        {"new, written otherwise", false, std::nullopt, "A", "B", true, false},
        {"a file the clean run does not write", false, std::nullopt, std::nullopt, "A", true, false},
        {"a cache left alone and lost", true, "A", "A", std::nullopt, true, false},
        {"a new cache written otherwise", true, std::nullopt, "A", "B", false, true},
        {"a new cache the clean run does not write", true, std::nullopt, std::nullopt, "A", false, false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* path = c.isCache ? cache : model;
        Sections clean;
        Sections run;
        if (c.before) {
            run["before"].push_back(fileLine(*c.before, path));
        }
        if (c.clean) {
            clean["after"].push_back(fileLine(*c.clean, path));
        }
        if (c.run) {
            run["after"].push_back(fileLine(*c.run, path));
        }
        // A run that says so and ends without the success message: only the files decide.
        run["stars"].push_back("*** it failed");
        bool checkNeeded = false;
        std::set<std::string> kinds =
            kindsOf(faults::judgeRun(command(faults::Kind::Acts, faults::Files), clean, run, &checkNeeded));
        EXPECT_EQ(kinds.count("data") == 1, c.data);
        EXPECT_EQ(kinds.count("poisoned") == 1, c.poisoned);
        EXPECT_EQ(kinds.count("silent"), 0u);
        // Only the fresh check can tell whether caches that differ are harmless.
        EXPECT_EQ(checkNeeded, c.isCache && c.clean != c.run);
    }
}

struct SilentCase {
    const char* name;
    faults::Kind kind;
    unsigned probes;
    bool reportDiffers;
    bool modelDiffers;  // the run left the model file otherwise than the clean run
    bool cacheDiffers;  // the run left the cache otherwise than the clean run
    bool directoryDiffers;
    std::vector<std::string> cleanStars, runStars;
    bool dialog;
    bool success;  // the run ends with the success message
    bool silent;
};

TEST(FaultVerdict, ARunThatDidLessSaysSo) {
    using faults::Kind;
    const SilentCase cases[] = {
        {"same report, nothing said",
         Kind::Shows,
         faults::Report,
         false,
         false,
         false,
         false,
         {},
         {},
         false,
         true,
         false},
        {"shorter report, nothing said",
         Kind::Shows,
         faults::Report,
         true,
         false,
         false,
         false,
         {},
         {},
         false,
         true,
         true},
        {"shorter report with a line",
         Kind::Shows,
         faults::Report,
         true,
         false,
         false,
         false,
         {},
         {"*** x"},
         false,
         false,
         false},
        // A report that is wrong is no success, however much the trace says.
        {"shorter report with a line, success",
         Kind::Shows,
         faults::Report,
         true,
         false,
         false,
         false,
         {},
         {"*** x"},
         false,
         true,
         true},
        {"shorter report, only the clean run's line",
         Kind::Shows,
         faults::Report,
         true,
         false,
         false,
         false,
         {"*** x"},
         {"*** x"},
         false,
         true,
         true},
        {"shorter report with a dialog",
         Kind::Shows,
         faults::Report,
         true,
         false,
         false,
         false,
         {},
         {},
         true,
         false,
         false},
        {"another working directory",
         Kind::Shows,
         faults::Report,
         false,
         false,
         false,
         true,
         {},
         {},
         false,
         true,
         true},
        {"a model not saved, said, success",
         Kind::Acts,
         faults::Files,
         false,
         true,
         false,
         false,
         {},
         {"*** x"},
         false,
         true,
         true},
        {"a model not saved, said, no success",
         Kind::Acts,
         faults::Files,
         false,
         true,
         false,
         false,
         {},
         {"*** x"},
         false,
         false,
         false},
        {"a model not saved, not said",
         Kind::Acts,
         faults::Files,
         false,
         true,
         false,
         false,
         {},
         {},
         false,
         false,
         true},
        {"the same result after a harmless failure",
         Kind::Acts,
         faults::Files,
         false,
         false,
         false,
         false,
         {},
         {},
         false,
         true,
         false},
        {"a cache as a by-product", Kind::Acts, faults::Files, false, false, true, false, {}, {}, false, true, false},
        {"a cache the command is to remove, said",
         Kind::Acts,
         faults::Files | faults::Caches,
         false,
         false,
         true,
         false,
         {},
         {"*** x"},
         false,
         false,
         false},
        {"a cache the command is to remove, not said",
         Kind::Acts,
         faults::Files | faults::Caches,
         false,
         false,
         true,
         false,
         {},
         {},
         false,
         false,
         true},
        {"another report of a command that acts",
         Kind::Acts,
         faults::Files,
         true,
         false,
         false,
         false,
         {},
         {},
         false,
         true,
         false},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sections clean;
        Sections run;
        for (Sections* sections : {&clean, &run}) {
            (*sections)["report"] = {"tree:", "  a.prt"};
            (*sections)["directory"] = {"c:\\work\\"};
            (*sections)["after"] = {fileLine("M", model), fileLine("C", cache)};
        }
        run["before"] = clean["after"];
        if (c.reportDiffers) {
            run["report"].pop_back();
        }
        if (c.modelDiffers) {
            run["after"][0] = fileLine("N", model);
            run["before"][0] = run["after"][0];
        }
        if (c.cacheDiffers) {
            run["after"].pop_back();
            run["before"].pop_back();
        }
        if (c.directoryDiffers) {
            run["directory"] = {"c:\\"};
        }
        clean["stars"] = c.cleanStars;
        run["stars"] = c.runStars;
        if (c.dialog) {
            run["dialogs"].push_back("Vostrakel: it failed");
        }
        for (Sections* sections : {&clean, &run}) {
            (*sections)["messages"].push_back("USER successfully run action: %0s");
        }
        if (!c.success) {
            run["messages"].clear();
        }
        bool checkNeeded = false;
        std::vector<faults::Finding> findings = faults::judgeRun(command(c.kind, c.probes), clean, run, &checkNeeded);
        EXPECT_EQ(kindsOf(findings), c.silent ? std::set<std::string>{"silent"} : std::set<std::string>{});
    }
}

TEST(FaultVerdict, AFreshCheckMustGiveTheCleanAnswer) {
    Sections reference;
    reference["ShowStructure"] = {"7 models:", "  gearbox.asm"};
    reference["ShowReference"] = {"found <1> references"};
    EXPECT_FALSE(faults::judgeCheck(reference, reference));

    Sections shorter = reference;
    shorter["ShowStructure"] = {"1 models:", "  gearbox.asm"};
    std::optional<faults::Finding> finding = faults::judgeCheck(reference, shorter);
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->kind, "poisoned");
    EXPECT_NE(finding->detail.find("-7 models:"), std::string::npos) << finding->detail;
    EXPECT_NE(finding->detail.find("+1 models:"), std::string::npos) << finding->detail;

    Sections broken = reference;
    broken["problem"] = {"the add-in did not start"};
    ASSERT_TRUE(faults::judgeCheck(reference, broken));
}

TEST(FaultVerdict, ChangesNameTheLinesRemovedAndAdded) {
    std::vector<std::string> clean = {"head", "a", "b", "c", "tail"};
    std::vector<std::string> run = {"head", "a", "x", "c", "tail"};
    EXPECT_EQ(faults::lineChanges(clean, run, 3), (std::vector<std::string>{"-b", "+x"}));
    EXPECT_EQ(faults::lineChanges(clean, clean, 3), std::vector<std::string>{});
    std::vector<std::string> dropped = {"head", "tail"};
    EXPECT_EQ(faults::lineChanges(clean, dropped, 1), (std::vector<std::string>{"-a", "(3 lines removed, 0 added)"}));
}

}  // namespace
