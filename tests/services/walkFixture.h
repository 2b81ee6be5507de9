// A fixture for the structure walk, the tree printout and the searches over cache
// files: the add-in started with the time stamp off, model files written older than
// any cache the walk writes, and the records of a walk in a compact form.
#ifndef VK_TEST_WALK_FIXTURE_H
#define VK_TEST_WALK_FIXTURE_H

#include <string>
#include <vector>

#include "alc.h"
#include "modelSession.h"
#include "models.h"
#include "platform.h"
#include "settings.h"
#include "standin.h"
#include "structureWalk.h"
#include "support/addinFixture.h"
#include "support/modelBuilder.h"
#include "trace.h"

class WalkFixture : public AddinFixture {
  protected:
    using Names = std::vector<std::string>;

    void SetUp() override {
        AddinFixture::SetUp();
        settings.TRACE_TIME_STAMP = -1;
    }

    // A model file written long before any cache, so that a cache written now is valid.
    void put(const std::string& hostPath, const ModelBuilder& model) {
        model.write(hostPath);
        ASSERT_EQ(platform::setModificationTime(hostPath, modelTime), 0) << hostPath;
    }

    ProMdl open(const std::string& file) {
        ProMdl model = nullptr;
        EXPECT_EQ(standin::openModel(file, &model), PRO_TK_NO_ERROR) << file;
        return model;
    }

    // Closes every window and erases every model, as a user ending a session would.
    static void emptySession() {
        for (const standin::WindowInfo& window : standin::windowList()) {
            standin::closeWindow(window.id);
        }
        standin::eraseNotDisplayed();
        ASSERT_TRUE(standin::sessionLines().empty());
    }

    // Removes every cache file.
    void clearCaches() {
        removeTree("c:\\Melgrun\\alc");
        makeFolder("c:\\Melgrun\\alc");
    }

    // Walks the model of a file (retrieved first unless fromFile) and keeps its trace.
    std::vector<visitModelStruct> walk(const std::string& file, bool fromFile = false) {
        ProMdl model = fromFile ? nullptr : open(file);
        std::vector<visitModelStruct> list;
        int indentation = traceIndentWidth;
        trace_ = stdoutOf([&] { count_ = visitModelRecursive(model, file, &list); });
        EXPECT_EQ(traceIndentWidth, indentation);
        EXPECT_EQ(count_, static_cast<int>(list.size()));
        return list;
    }

    // "name [father][serial]" and the marks "r" (visited before) and "#" (failed).
    static Names shapeOf(const std::vector<visitModelStruct>& list) {
        Names shape;
        for (const visitModelStruct& record : list) {
            std::string line = record.name + " [" + std::to_string(record.treeMasterId) + "][" +
                               std::to_string(record.treeSerialId) + "]";
            if (record.visitedBefore == 1) {
                line += " r";
            }
            if (record.retrieveError == 1) {
                line += " #";
            }
            shape.push_back(line);
        }
        return shape;
    }

    // Retrievals of model files and of family-table instances so far.
    static int retrievals() {
        int count = 0;
        for (const char* function :
             {"ProMdlRetrieve", "ProPartSimprepRetrieve", "ProSymbSimprepRetrieve", "ProFaminstanceRetrieve"}) {
            count += standin::callCount(function);
        }
        return count;
    }

    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    static constexpr long long modelTime = 1000000;
    std::string trace_;
    int count_ = 0;
};

#endif
