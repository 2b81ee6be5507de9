// The test build's settings seam: right after start-up stored the defaults, the
// settings the stand-in host was given (vkhost --set KEY=VALUE, or a test) are applied.
// Only the test module and the test program contain this file.
#include <cstdlib>
#include <string>

#include "VkStandin.h"
#include "settings.h"
#include "startup.h"
#include "trace.h"
#include "util.h"

extern "C" {
__attribute__((visibility("default"))) extern const char vk_module_kind[];
const char vk_module_kind[] = "test";
}

namespace {

void applySettingOverrides() {
    const char* key = nullptr;
    const char* value = nullptr;
    for (int i = 0; VkStandinSettingOverrideGet(i, &key, &value) == 0; ++i) {
        const settingDefault* row = findSettingDefault(key);
        if (row == nullptr) {
            traceMessage("*** test settings: unknown setting <%s>\n", key);
            continue;
        }
        std::string text = value;
        switch (row->kind) {
            case settingKind::yesNo:
                settings.*(row->intField) = isYes(text) == 1 ? 1 : -1;
                break;
            case settingKind::number:
                settings.*(row->intField) = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
                break;
            case settingKind::text:
                if (text.empty()) {
                    settings.*(row->textField) = std::nullopt;
                } else {
                    settings.*(row->textField) = text;
                }
                break;
        }
        traceMessage("test settings: %s = <%s>\n", row->name, text.c_str());
    }
}

struct seamInstaller {
    seamInstaller() {
        afterInitSettingsHook = applySettingOverrides;
    }
} installer;

}  // namespace
