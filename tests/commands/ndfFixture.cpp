// The fixture of the neutral-data-file tests.
#include "commands/ndfFixture.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "ProPrint.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "standinExport.h"

namespace fs = std::filesystem;

void NdfFixture::SetUp() {
    AddinFixture::SetUp();
    makeFolder("c:\\models");
}

ProMdl NdfFixture::load(ModelBuilder builder, const std::string& file) {
    builder.write("c:\\models\\" + file);
    ProMdl model = nullptr;
    // A failed retrieval is recorded but does not stop the test, so the caller may get a null
    // model.
    EXPECT_EQ(retrieveModelFromPath("c:\\models\\" + file, &model), 0) << file;
    return model;
}

ProMdl NdfFixture::part() {
    return load(ModelBuilder("prt", "BRACKET"), "bracket.prt");
}

ProMdl NdfFixture::assembly() {
    // Both component files are on disk before the assembly that names them is retrieved.
    ModelBuilder("prt", "SHAFT").write("c:\\models\\shaft.prt");
    ModelBuilder("prt", "BRACKET").write("c:\\models\\bracket.prt");
    return load(ModelBuilder("asm", "GEARBOX").component(11, "bracket.prt").component(12, "shaft.prt"), "gearbox.asm");
}

ProMdl NdfFixture::drawing() {
    ModelBuilder("prt", "BRACKET").write("c:\\models\\bracket.prt");
    ModelBuilder housing("drw", "HOUSING");
    // The A3 sheet goes first: whole-drawing plots and prints are expected to take their paper
    // size from it.
    housing.drawingModel("bracket.prt").sheet(standin::Sheet{A3_SIZE_PLOT, 420.0, 297.0, 11, 1, 0});
    for (int i = 0; i < 3; ++i) {
        housing.sheet(standin::Sheet{});
    }
    return load(housing, "housing.drw");
}

ProMdl NdfFixture::modelOfKind(char kind) {
    switch (kind) {
        case 'p':
            return part();
        case 'a':
            return assembly();
        case 'g':
            return load(ModelBuilder("dgm", "WIRING"), "wiring.dgm");
        case 'f':
            return load(ModelBuilder("frm", "A3"), "a3.frm");
        default:
            return drawing();
    }
}

void NdfFixture::freshSession() {
    removeTree("c:\\models");
    makeFolder("c:\\models");
    standin::resetSession();
}

std::map<std::string, std::string> NdfFixture::exportFile(const std::string& hostPath) const {
    std::map<std::string, std::string> keys;
    if (!fileExists(hostPath)) {
        return keys;
    }
    std::stringstream in(readFile(hostPath));
    std::string line;
    while (std::getline(in, line)) {
        // Checked before the search for "=", so a marked line that contains "=" still yields the
        // function. Other lines split at their first "=": "range=2,4" gives key "range" and value
        // "2,4".
        if (line.rfind(standin::exportFileMark, 0) == 0) {
            keys["function"] = line.substr(std::string(standin::exportFileMark).size());
        } else if (size_t at = line.find('='); at != std::string::npos) {
            keys[line.substr(0, at)] = line.substr(at + 1);
        }
    }
    return keys;
}

std::vector<std::string> NdfFixture::filesIn(const std::string& hostPath) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(posix(hostPath))) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

void NdfFixture::mark() {
    mark_ = traceText().size();
}

std::string NdfFixture::traceSinceMark() {
    std::string text = traceText();
    // substr() throws when the start lies past the end, so a trace shorter than the mark is
    // returned whole.
    return mark_ <= text.size() ? text.substr(mark_) : text;
}

void NdfFixture::writePostCommand(const std::string& hostPath) {
    // $# adds the argument count as a seventh field.
    writeFile(hostPath,
              "#!/bin/sh\n"
              "echo \"$vk_modpath|$vk_modname|$vk_ndfpath|$vk_ndfname|$vk_ndfwidth|$vk_ndfheight|$#\" >> post.out\n");
    // Without the execute bit the script could not be started as a program.
    fs::permissions(posix(hostPath), fs::perms::owner_all, fs::perm_options::add);
}
