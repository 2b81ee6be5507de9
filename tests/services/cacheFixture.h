// A fixture for the cache-file and index-file tests: the add-in started, the time
// stamp off, the trace read from a mark on, cache headers, and index lines in the
// host's columns.
#ifndef VK_TEST_CACHE_FIXTURE_H
#define VK_TEST_CACHE_FIXTURE_H

#include <string>
#include <utility>
#include <vector>

#include "alc.h"
#include "models.h"
#include "settings.h"
#include "support/addinFixture.h"

class CacheFixture : public AddinFixture {
  protected:
    void SetUp() override {
        AddinFixture::SetUp();
        settings.TRACE_TIME_STAMP = -1;
        mark();
    }
    // The trace from the last mark on.
    void mark() {
        start_ = traceText().size();
    }
    std::string trace() const {
        return traceText().substr(start_);
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    // A cache header of a solid part's subtype.
    static alcFileInfo headerOf(const std::string& name, const std::string& path, int modelIs = modelIsNormal) {
        alcFileInfo header;
        header.name = name;
        header.path = path;
        header.modelIs = modelIs;
        header.subType = 2;
        return header;
    }
    // One instance line: type code, instance and generic in columns of 4, 36 and 36.
    static std::string idxLine(const std::string& code, const std::string& instance, const std::string& generic) {
        std::string text = code;
        text.resize(4, ' ');
        text += instance;
        text.resize(40, ' ');
        text += generic;
        text.resize(76, ' ');
        return text;
    }

    // An index file's text: one block per generic (name, its instances), part lines.
    static std::string idxBlocks(const std::vector<std::pair<std::string, std::vector<std::string>>>& blocks) {
        std::string text;
        for (const auto& [generic, instances] : blocks) {
            text += "INST_IDX       " + std::to_string(instances.size()) + "\n";
            for (const std::string& instance : instances) {
                text += idxLine("2", instance, generic) + "\n";
            }
        }
        return text;
    }

    // Index files of SCREW with the instances M6 and M8 that hold more than their
    // blocks, or a counter that is not the block's size: name and text.
    static std::vector<std::pair<std::string, std::string>> screwIndexFilesOfOddShape() {
        const std::string m6 = idxLine("2", "M6", "SCREW") + "\n";
        const std::string m8 = idxLine("2", "M8", "SCREW") + "\n";
        return {
            {"a trailing blank line", "INST_IDX       2\n" + m6 + m8 + "\n"},
            {"an instance line before the first header", m8 + "INST_IDX       1\n" + m6},
            {"a counter that differs from the block's lines", "INST_IDX       5\n" + m6 + m8},
        };
    }

    size_t start_ = 0;
};

#endif
