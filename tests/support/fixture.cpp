// The shared test fixture.
#include "support/fixture.h"

#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>

#include "platform.h"
#include "settings.h"
#include "startup.h"
#include "structure.h"
#include "trace.h"

namespace fs = std::filesystem;

void HostFixture::SetUp() {
    char pattern[] = "/tmp/vk-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    root_ = made;
    fs::create_directories(root_ + "/c/Melgrun/trace");
    fs::create_directories(root_ + "/c/Melgrun/alc");
    fs::create_directories(root_ + "/c/work");
    fs::create_directories(root_ + "/c/vostrakel/text");
    for (const auto& entry : fs::directory_iterator(std::string(VK_SOURCE_DIR) + "/text")) {
        fs::copy(entry.path(), root_ + "/c/vostrakel/text/" + entry.path().filename().string(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    platform::clearDrives();
    platform::setRoot(root_);
    ASSERT_EQ(platform::changeDirectory("c:\\work\\"), 0);
    standin::resetSession();
    resetTraceState();
    resetSettingsState();
    resetStartupState();
    resetDrawingSearch();
    platform::unsetEnv("TRACE_DEBUG_ON");
    platform::unsetEnv("SETTINGS_FILENAME");
    // The variables the add-in hands to the commands it runs stay in the process after
    // an export or a start-up; a later test starts without them, as a fresh host does.
    for (const char* name : {"vk_execpath", "vk_workpath", "vk_modpath", "vk_modname", "vk_ndfpath", "vk_ndfname",
                             "vk_ndfwidth", "vk_ndfheight"}) {
        platform::unsetEnv(name);
    }
}

void HostFixture::TearDown() {
    stopAddin();
    resetTraceState();
    standin::resetSession();
    // The process must not stand in the folder about to be removed. A failure here is only
    // recorded, so the rest of the cleanup still runs.
    if (chdir("/tmp") != 0) {
        ADD_FAILURE() << "could not leave the test drive";
    }
    platform::clearDrives();
    std::error_code ignored;
    // With the error code, a failed removal neither throws nor fails the test.
    fs::remove_all(root_, ignored);
}

std::string HostFixture::settingsText() {
    std::string text;
    for (const settingDefault& row : settingDefaults()) {
        text += std::string(row.name) + "=";
        if (row.kind == settingKind::text) {
            const std::optional<std::string>& value = settings.*(row.textField);
            text += value ? "\"" + *value + "\"" : "<none>";
        } else {
            text += std::to_string(settings.*(row.intField));
        }
        text += "\n";
    }
    return text;
}

void HostFixture::useServiceDefaults(bool openTrace) {
    initSettings(std::nullopt);
    // Set after initSettings, so that the defaults cannot put the time stamp back.
    settings.TRACE_TIME_STAMP = -1;
    if (openTrace) {
        traceFile = platform::openFile(getTracePath("Vostrakel.txt"), "w");
        ASSERT_NE(traceFile, nullptr);
    }
}

int HostFixture::startAddin() {
    return standin::startAddin(user_initialize, user_terminate);
}

void HostFixture::stopAddin() {
    // TearDown comes here for tests that never started the add-in or have already stopped it,
    // hence the check.
    if (standin::addinLoaded()) {
        standin::unloadAddin();
    }
}

standin::Press HostFixture::press(const std::string& button) {
    return standin::pressButton(button);
}

standin::Press HostFixture::call(const std::string& button) {
    return standin::callButton(button);
}

std::string HostFixture::posix(const std::string& hostPath) const {
    platform::Mapped mapped = platform::mapPath(hostPath);
    EXPECT_TRUE(mapped.ok) << hostPath << ": " << mapped.error;
    return mapped.path;
}

void HostFixture::writeFile(const std::string& hostPath, const std::string& content) const {
    std::string path = posix(hostPath);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as an empty string without a failure; fileExists tells the
// two cases apart.
std::string HostFixture::readFile(const std::string& hostPath) const {
    std::ifstream in(posix(hostPath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HostFixture::fileExists(const std::string& hostPath) const {
    return platform::exists(hostPath);
}

void HostFixture::makeFolder(const std::string& hostPath) const {
    fs::create_directories(posix(hostPath));
}

void HostFixture::removeTree(const std::string& hostPath) const {
    fs::remove_all(posix(hostPath));
}

std::vector<std::string> HostFixture::putChain(const std::string& folder, int assemblies, long long time) const {
    makeFolder(folder);
    const std::string posixFolder = posix(folder);
    std::vector<std::string> names;
    for (int level = 0; level < assemblies; ++level) {
        names.push_back("a" + std::to_string(level) + ".asm");
    }
    names.push_back("p.prt");
    for (size_t level = 0; level < names.size(); ++level) {
        std::string file = posixFolder + "/" + names[level];
        {
            std::ofstream out(file);
            if (level + 1 < names.size()) {
                out << R"({"type": "asm", "features": [{"id": 1, "model": ")" << names[level + 1] << "\"}]}\n";
            } else {
                out << R"({"type": "prt"})"
                    << "\n";
            }
            EXPECT_TRUE(out.good()) << file;
        }
        utimbuf times = {time, time};
        EXPECT_EQ(utime(file.c_str(), &times), 0) << file;
    }
    return names;
}

std::string HostFixture::traceText(const std::string& fileName) const {
    return maskTime(readFile("c:\\Melgrun\\trace\\" + fileName));
}

int folderListings(const std::string& filter) {
    const std::string argument = "\"" + filter + "\"";
    int count = 0;
    for (const standin::CallRecord& call : standin::callLog()) {
        if (std::string_view(call.function) == "ProFilesList" &&
            (filter.empty() || call.arguments.find(argument) != std::string::npos)) {
            ++count;
        }
    }
    return count;
}

std::string maskTime(const std::string& text) {
    // Matches by shape only: "-12:34:56-" becomes "-<T>-", and so would "-99:99:99-".
    static const std::regex stamp("-[0-9]{2}:[0-9]{2}:[0-9]{2}-");
    return std::regex_replace(text, stamp, "-<T>-");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    // A final line end adds no empty line, so "a\nb" and "a\nb\n" both give two lines.
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

::testing::AssertionResult containsBlock(const std::string& text, const std::string& block) {
    std::vector<std::string> all = linesOf(text);
    std::vector<std::string> wanted = linesOf(block);
    if (wanted.empty()) {
        return ::testing::AssertionSuccess();
    }
    // Written as a sum because the sizes are unsigned: all.size() - wanted.size() would wrap for a
    // block longer than the text. With 5 lines and a block of 2, the starts tried are 0 to 3.
    for (size_t start = 0; start + wanted.size() <= all.size(); ++start) {
        bool same = true;
        for (size_t i = 0; i < wanted.size() && same; ++i) {
            same = all[start + i] == wanted[i];
        }
        if (same) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "block not found:\n" << block << "\n---- in ----\n" << text;
}
