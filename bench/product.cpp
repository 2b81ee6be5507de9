// The generated products: a drive in a temporary folder, one folder per size with its
// parts and the assembly of them all, written in the stand-in's model-file format.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

void writeModel(const std::string& hostPath, const standin::ModelFile& model) {
    std::string text = standin::writeModelText(model);
    FILE* out = platform::openFile(hostPath, "wb");
    bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out == nullptr || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "vk-bench: cannot write %s\n", hostPath.c_str());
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
    drive();
    Product made;
    made.size = size;
    made.folder = "c:\\big" + std::to_string(size) + "\\";
    if (platform::makeFolder(made.folder) != 0) {
        std::fprintf(stderr, "vk-bench: cannot make %s\n", made.folder.c_str());
        std::exit(1);
    }
    standin::ModelFile assembly;
    assembly.type = "asm";
    for (int number = 1; number <= size; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "p%05d", number);
        made.parts.push_back(name);
        std::string file = made.folder + name + ".prt.1";
        writeModel(file, partModel(number));
        ++made.filesInFolder;
        if (number % 4 == 0) {
            file = made.folder + name + ".prt.2";
            writeModel(file, partModel(number));
            ++made.filesInFolder;
        }
        made.modelFiles.push_back(file);
        standin::Feature component;
        component.id = number;
        component.model = std::string(name) + ".prt";
        assembly.features.push_back(component);
    }
    writeModel(made.folder + "big.asm", assembly);
    ++made.filesInFolder;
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
