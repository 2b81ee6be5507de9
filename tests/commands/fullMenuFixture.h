// A fixture for the commands of the full menu: the commands' fixture with the add-in
// started again with SHOW_MENU YES (the time stamp off), and what a command run left
// behind: its trace file, its messages and dialogs, the pick menus it offered.
#ifndef VK_TEST_FULL_MENU_FIXTURE_H
#define VK_TEST_FULL_MENU_FIXTURE_H

#include <string>
#include <vector>

#include "commands/commandFixture.h"
#include "commands/registrations.h"
#include "standin.h"

class FullMenuFixture : public CommandFixture {
  protected:
    void SetUp() override {
        CommandFixture::SetUp();
        stopAddin();
        standin::setSettingOverrides({{"SHOW_MENU", "YES"}, {"TRACE_TIME_STAMP", "NO"}});
        ASSERT_EQ(startAddin(), 0);
        standin::journalClear();
    }

    // An empty session and journal; the add-in and its menu stay.
    static void freshSession() {
        emptySession();
        standin::journalClear();
    }

    // The models whose "save current model" step ran, in the order of a trace text.
    static std::vector<std::string> savedModelsIn(const std::string& trace) {
        std::vector<std::string> names;
        const std::string mark = "save current model: <";
        for (size_t at = trace.find(mark); at != std::string::npos; at = trace.find(mark, at + 1)) {
            size_t start = at + mark.size();
            names.push_back(trace.substr(start, trace.find('>', start) - start));
        }
        return names;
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
    // The texts of the message dialogs shown, in order.
    static std::vector<std::string> dialogTexts() {
        std::vector<std::string> texts;
        for (const standin::JournalEntry& entry : standin::journalOf("dialog")) {
            texts.push_back(entry.text);
        }
        return texts;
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
