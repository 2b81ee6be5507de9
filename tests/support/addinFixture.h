// A fixture for the model services: the shared test drive with the add-in started
// (settings, trace file, message file in place) and an empty journal, plus model files
// written from the stand-in's own records.
#ifndef VK_TEST_ADDIN_FIXTURE_H
#define VK_TEST_ADDIN_FIXTURE_H

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alc.h"
#include "modelFile.h"
#include "standin.h"
#include "support/fixture.h"

class AddinFixture : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_EQ(startAddin(), 0);
        standin::journalClear();
    }

    void putModel(const std::string& hostPath, const standin::ModelFile& model) {
        writeFile(hostPath, standin::writeModelText(model));
    }
    // Cache files in the writer's own format, written straight into the cache folder for
    // the many a deep structure needs: the writer's replacement of one file at a time is
    // no part of what such a test is about.
    void putCacheFiles(const std::vector<std::pair<alcFileInfo, std::vector<alcStructInfo>>>& caches) const {
        const std::string folder = posix("c:\\Melgrun\\alc");
        for (const auto& [header, entries] : caches) {
            std::string name = getAlcFileName(header.path + header.name);
            std::ofstream out(folder + "/" + name.substr(name.rfind('\\') + 1));
            out << alcFileText(header, entries);
            EXPECT_TRUE(out.good()) << name;
        }
    }
    // A model of that type with nothing else in it (the type's default subtype).
    static standin::ModelFile modelOf(const std::string& type, std::optional<std::string> name = std::nullopt) {
        standin::ModelFile model;
        model.type = type;
        model.name = std::move(name);
        return model;
    }
};

#endif
