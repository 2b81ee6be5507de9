// A fixture for the commands: the walk's fixture (the add-in started, model files older
// than any cache) and the settings record as text, to compare before and after a run.
#ifndef VK_TEST_COMMAND_FIXTURE_H
#define VK_TEST_COMMAND_FIXTURE_H

#include <string>

#include "services/walkFixture.h"
#include "settings.h"
#include "support/golden.h"

class CommandFixture : public WalkFixture {
  protected:
    // Every setting by name with its value, one a line.
    static std::string settingsText() {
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
    // The settings that differ from a text of settingsText, as a line diff.
    static std::string settingsChangedSince(const std::string& before) {
        return lineDiff(before, settingsText());
    }
};

#endif
