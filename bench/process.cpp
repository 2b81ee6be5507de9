// Measures of whole processes, as a user meets the add-in: vkhost started on the bench
// drive with the add-in installed, opening the assembly of n parts in one folder, and
// opening it and pressing ShowStructure with every cache valid; the warm walk is the
// one less the other. Beside them `cat` of the same cache files, what reading them
// costs a process that does nothing else. The three run in turn in every round. Every
// process writes to /dev/null.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench.h"
#include "platform.h"

extern char** environ;

namespace bench {

namespace {

// The product's size these measures run at.
constexpr int processSize = 16000;

std::string posixOf(const std::string& hostPath) {
    return platform::mapPath(hostPath).path;
}

// Runs a program with its output thrown away, in `folder` when one is given; its exit
// status, or -1 when it could not be started or did not end by itself.
int runQuietly(const std::vector<std::string>& arguments, const std::string& folder = std::string()) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The drive as an installed add-in finds it: the module as c:\vostrakel\vostrakel.dll
// (its texts are there already) and the fixed trace and cache folders; the two vkhost
// scripts beside the drive. Made once, with the caches of a first ShowStructure.
struct Installed {
    bool ok = false;
    std::string error;
    std::string root;  // POSIX folder of drive c
    std::string open;  // the scripts
    std::string press;
    std::string caches;                   // POSIX folder of c:\Melgrun\alc
    std::vector<std::string> cacheFiles;  // their names
};

std::vector<std::string> vkhostRun(const Installed& installed, const std::string& script) {
    return {std::string(VK_BINARY_DIR) + "/vkhost", "--root",
            std::filesystem::path(installed.root).parent_path().string(), "--script", script};
}

Installed install(const Product& product) {
    Installed made;
    made.root = posixOf("c:\\");
    made.caches = posixOf("c:\\Melgrun\\alc");
    std::error_code failed;
    std::filesystem::create_directories(posixOf("c:\\Melgrun\\trace"), failed);
    std::filesystem::create_directories(made.caches, failed);
    std::filesystem::copy_file(std::string(VK_BINARY_DIR) + "/libvostrakel.so", posixOf("c:\\vostrakel\\vostrakel.dll"),
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        made.error = "cannot install the add-in: " + failed.message();
        return made;
    }
    std::string folder = product.folder.substr(0, product.folder.size() - 1);
    made.open = made.root + "/bench-open.vk";
    made.press = made.root + "/bench-press.vk";
    std::ofstream(made.open) << "cd " << folder << "\nopen big.asm\n";
    std::ofstream(made.press) << "cd " << folder << "\nopen big.asm\npress ShowStructure\n";
    // The first press writes every cache; once they are on the disk (so that no write-back
    // runs while they are measured), the second reads them as every measured one will.
    for (int run = 0; run < 2; ++run) {
        if (runQuietly(vkhostRun(made, made.press)) != 0) {
            made.error = "vkhost did not run ShowStructure";
            return made;
        }
        int caches = open(made.caches.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (caches >= 0) {
            syncfs(caches);
            close(caches);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(made.caches)) {
        made.cacheFiles.push_back(entry.path().filename().string());
    }
    std::sort(made.cacheFiles.begin(), made.cacheFiles.end());
    if (made.cacheFiles.size() != product.parts.size() + 1) {
        made.error = "ShowStructure did not write a cache for every model";
        return made;
    }
    made.ok = true;
    return made;
}

const Installed& installed(benchmark::State& state, const Product& product) {
    static std::map<int, Installed> made;
    auto found = made.find(product.size);
    if (found == made.end()) {
        found = made.emplace(product.size, install(product)).first;
    }
    if (!found->second.ok) {
        state.SkipWithError(found->second.error.c_str());
    }
    return found->second;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each round starts vkhost to open big.asm, vkhost to open it and press ShowStructure,
// and cat of the caches, one after the other: what the machine does meanwhile touches
// all three alike. Each counter is the least of the repetition's rounds.
void processRounds(benchmark::State& state, const Product& product) {
    const Installed& drive = installed(state, product);
    if (!drive.ok) {
        return;
    }
    std::vector<std::string> cat = {"cat"};
    cat.insert(cat.end(), drive.cacheFiles.begin(), drive.cacheFiles.end());
    struct Step {
        const char* counter;
        std::vector<std::string> arguments;
        std::string folder;
        const char* failure;
        double least = 0.0;
    };
    Step steps[] = {
        {"open", vkhostRun(drive, drive.open), std::string(), "vkhost did not open big.asm"},
        {"press", vkhostRun(drive, drive.press), std::string(), "vkhost did not run ShowStructure"},
        {"cat", cat, drive.caches, "cat did not read the cache files"},
    };
    bool first = true;
    for (auto _ : state) {
        for (Step& step : steps) {
            auto start = std::chrono::steady_clock::now();
            if (runQuietly(step.arguments, step.folder) != 0) {
                state.SkipWithError(step.failure);
                return;
            }
            double seconds = secondsSince(start);
            step.least = first ? seconds : std::min(step.least, seconds);
        }
        first = false;
    }
    for (const Step& step : steps) {
        state.counters[step.counter] = step.least;
    }
}

}  // namespace

void addProcessMeasures() {
    const std::vector<int> at = {processSize};
    addMeasure({"vkhost", "", processRounds, Unit::Time, 0.0, at});
    Measure open = {"vkhost_open", "vkhost: open big.asm of n parts", nullptr, Unit::Time, 0.0, at};
    open.source = "vkhost";
    open.counter = "open";
    addMeasure(open);
    Measure press = {"vkhost_press", "vkhost: open it, press ShowStructure (warm)", nullptr, Unit::Time, 0.0, at};
    press.source = "vkhost";
    press.counter = "press";
    addMeasure(press);
    addMeasure({"vkhost_walk", "vkhost: warm walk (press less open)", nullptr, Unit::Time, 0.0, at, "vkhost_press",
                "vkhost_open"});
    Measure cat = {"vkhost_cat", "cat of its cache files", nullptr, Unit::Time, 0.0, at};
    cat.source = "vkhost";
    cat.counter = "cat";
    addMeasure(cat);
    addTarget({"vkhost_walk", "vkhost_cat", processSize, 2.0});
}

}  // namespace bench
