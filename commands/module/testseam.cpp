// The test build's settings seam: right after start-up stored the defaults, the
// settings the stand-in host was given (vkhost --set KEY=VALUE and --unset KEY, or a
// test) are applied; vkhost can print the record as it stands. Only the test module and
// the test program contain this file.
#include <cstdlib>
#include <string>

#include "VkStandin.h"
#include "settings.h"
#include "startup.h"
#include "util.h"

extern "C" {
__attribute__((visibility("default"))) extern const char vk_module_kind[];
const char vk_module_kind[] = "test";
__attribute__((visibility("default"))) const char* vk_settings_text(void);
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

std::string settingValue(const settingDefault& row) {
    switch (row.kind) {
        case settingKind::yesNo: {
            int value = settings.*(row.intField);
            return value == 1 ? "YES" : value == -1 ? "NO" : std::to_string(value);
        }
        case settingKind::number:
            return std::to_string(settings.*(row.intField));
        case settingKind::text: {
            const std::optional<std::string>& text = settings.*(row.textField);
            return text ? "<" + *text + ">" : "none";
        }
    }
    return "";
}

struct seamInstaller {
    seamInstaller() {
        afterInitSettingsHook = applySettingOverrides;
    }
} installer;

}  // namespace

const char* vk_settings_text(void) {
    static std::string text;
    try {
        text.clear();
        for (const settingDefault& row : settingDefaults()) {
            text += std::string(row.name) + " = " + settingValue(row) + "\n";
        }
    } catch (...) {
        text.clear();
    }
    return text.c_str();
}
