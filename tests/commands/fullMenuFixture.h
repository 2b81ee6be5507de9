// A fixture for the commands of the full menu: the add-in started with SHOW_MENU YES
// and the time stamp off, models written to the test drive and opened as a user opens
// them, and what a command run left behind: its trace file, its closing message, the
// settings record.
#ifndef VK_TEST_FULL_MENU_FIXTURE_H
#define VK_TEST_FULL_MENU_FIXTURE_H

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "modelSession.h"
#include "settings.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

class FullMenuFixture : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        standin::setSettingOverrides({{"SHOW_MENU", "YES"}, {"TRACE_TIME_STAMP", "NO"}});
        ASSERT_EQ(startAddin(), 0);
        standin::journalClear();
    }

    static ProMdl open(const std::string& file) {
        ProMdl model = nullptr;
        EXPECT_EQ(standin::openModel(file, &model), PRO_TK_NO_ERROR) << file;
        return model;
    }

    // Closes every window and erases every model, as a user ending a session would; the
    // add-in and its menu stay.
    static void emptySession() {
        for (const standin::WindowInfo& window : standin::windowList()) {
            standin::closeWindow(window.id);
        }
        standin::eraseNotDisplayed();
        standin::journalClear();
    }

    // The texts of the messages shown in the message area, in order.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const standin::JournalEntry& entry : standin::journalOf("message")) {
            texts.push_back(entry.title + (entry.items.empty() ? "" : " | " + joined(entry.items)));
        }
        return texts;
    }
    static std::string closingMessage(const std::string& command) {
        return "USER successfully run action: %0s | " + command;
    }
    bool hasTraceFile(const std::string& command) const {
        return fileExists("c:\\Melgrun\\trace\\" + command + ".txt");
    }
    // The paths of the files shown in the information window, in order.
    static std::vector<std::string> shownFiles() {
        std::vector<std::string> paths;
        for (const standin::JournalEntry& entry : standin::journalOf("info")) {
            paths.push_back(entry.path);
        }
        return paths;
    }
    // The titles of the pick menus offered, in order.
    static std::vector<std::string> pickTitles() {
        std::vector<std::string> titles;
        for (const standin::JournalEntry& entry : standin::journalOf("select")) {
            titles.push_back(entry.title);
        }
        return titles;
    }
    static void pick(const std::vector<std::string>& picks) {
        standin::Answer answer;
        answer.kind = standin::Answer::Pick;
        answer.picks = picks;
        standin::queueAnswer(answer);
    }

    // Every setting by name with its value, one a line, to compare before and after.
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

  private:
    static std::string joined(const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) {
            text += (text.empty() ? "" : ", ") + item;
        }
        return text;
    }
};

#endif
