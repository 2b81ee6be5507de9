// The generated products: a drive in a temporary folder, one folder per size with its
// parts and the assembly of them all, written in the stand-in's model-file format.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "bench.h"
#include "modelFile.h"
#include "platform.h"

namespace bench {

namespace {

// The bench drive c, removed again at exit.
struct Drive {
    std::string root;
    Drive() {
        char pattern[] = "/tmp/vk-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            std::perror("vk-bench: temporary folder");
            std::exit(1);
        }
        root = made;
        std::filesystem::create_directories(root + "/c");
        // The add-in's texts where the host looks for them, as an installed add-in has
        // them: the walk shows its progress through the message file.
        std::error_code failed;
        std::filesystem::create_directories(root + "/c/vostrakel", failed);
        std::filesystem::copy(std::string(VK_SOURCE_DIR) + "/text", root + "/c/vostrakel/text",
                              std::filesystem::copy_options::recursive, failed);
        if (failed) {
            std::fprintf(stderr, "vk-bench: cannot copy the add-in's texts: %s\n", failed.message().c_str());
            std::exit(1);
        }
        platform::clearDrives();
        platform::setRoot(root);
    }
    ~Drive() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

Drive& drive() {
    static Drive made;
    return made;
}

// Written beside the platform layer, straight into the drive's folder: a new name
// costs the platform a search of the folder without regard to case, which would make
// the generation (not measured) grow with the square of the size.
void writeModel(const std::string& folder, const std::string& name, const standin::ModelFile& model) {
    std::string text = standin::writeModelText(model);
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << text;
    if (!out.good()) {
        std::fprintf(stderr, "vk-bench: cannot write %s/%s\n", folder.c_str(), name.c_str());
        std::exit(1);
    }
}

// A part of a few parameters and features, so that reading it is not trivial.
standin::ModelFile partModel(int number) {
    standin::ModelFile part;
    part.type = "prt";
    part.material = "STEEL";
    standin::Parameter description;
    description.name = "DESCRIPTION";
    description.value.text = std::to_string(number);
    standin::Parameter mass;
    mass.name = "MASS";
    mass.value.type = standin::PARAM_DOUBLE;
    mass.value.number = 0.25 * number;
    standin::Parameter revision;
    revision.name = "REVISION";
    revision.value.type = standin::PARAM_INTEGER;
    revision.value.integer = number % 7;
    part.parameters = {description, mass, revision};
    for (int id = 1; id <= 3; ++id) {
        standin::Feature feature;
        feature.id = id;
        feature.type = 917;
        feature.name = std::string(1, 'F') + std::to_string(id);
        part.features.push_back(feature);
    }
    return part;
}

Product make(int size) {
    std::string posixFolder = drive().root + "/c/big" + std::to_string(size);
    std::filesystem::create_directories(posixFolder);
    Product made;
    made.size = size;
    made.folder = "c:\\big" + std::to_string(size) + "\\";
    standin::ModelFile assembly;
    assembly.type = "asm";
    for (int number = 1; number <= size; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "p%05d", number);
        made.parts.push_back(name);
        std::string file = std::string(name) + ".prt.1";
        writeModel(posixFolder, file, partModel(number));
        if (number % 4 == 0) {
            file = std::string(name) + ".prt.2";
            writeModel(posixFolder, file, partModel(number));
        }
        made.modelFiles.push_back(made.folder + file);
        standin::Feature component;
        component.id = number;
        component.model = std::string(name) + ".prt";
        assembly.features.push_back(component);
    }
    writeModel(posixFolder, "big.asm", assembly);
    made.modelFiles.push_back(made.folder + "big.asm");
    return made;
}

}  // namespace

const Product& product(int size) {
    static std::map<int, std::unique_ptr<Product>> made;
    auto& slot = made[size];
    if (!slot) {
        slot = std::make_unique<Product>(make(size));
    }
    return *slot;
}

}  // namespace bench
