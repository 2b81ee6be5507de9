// The test build's settings seam: right after start-up stored the defaults, the
// settings the stand-in host was given (vkhost --set KEY=VALUE and --unset KEY, or a
// test) are applied.
// Only the test module and the test program contain this file.
#include <cstdlib>
#include <string>

#include "VkStandin.h"
#include "settings.h"
#include "startup.h"
#include "util.h"

extern "C" {
__attribute__((visibility("default"))) extern const char vk_module_kind[];
const char vk_module_kind[] = "test";
}

namespace {

// What the seam did goes to the host's note, not into the trace: the trace stays as
// the production build writes it.
void report(const std::string& line) {
    (void)VkStandinNote(line.c_str());
}

void applySettingOverrides() {
    const char* key = nullptr;
    const char* value = nullptr;
    for (int i = 0; VkStandinSettingOverrideGet(i, &key, &value) == 0; ++i) {
        const settingDefault* row = findSettingDefault(key);
        if (row == nullptr) {
            report(std::string("*** test settings: unknown setting <") + key + ">");
            continue;
        }
        if (value == nullptr) {
            if (row->kind != settingKind::text) {
                report(std::string("*** test settings: ") + row->name + " is no text setting and cannot be unset");
                continue;
            }
            settings.*(row->textField) = std::nullopt;
            report(std::string("test settings: ") + row->name + " unset");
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
                settings.*(row->textField) = text;
                break;
        }
        report(std::string("test settings: ") + row->name + " = <" + text + ">");
    }
}

struct seamInstaller {
    seamInstaller() {
        afterInitSettingsHook = applySettingOverrides;
    }
} installer;

}  // namespace
