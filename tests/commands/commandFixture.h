// A fixture for the commands: the walk's fixture (the add-in started, model files older
// than any cache), the settings record as text, to compare before and after a run, and
// what a press left behind: the command's trace file, whether the host showed it, the
// closing message. FullMenuFixture starts the add-in with the full menu, whose buttons
// the save, regenerate and parameter commands are pressed through.
#ifndef VK_TEST_COMMAND_FIXTURE_H
#define VK_TEST_COMMAND_FIXTURE_H

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "alc.h"
#include "commands/registrations.h"
#include "modelSession.h"
#include "parameters.h"
#include "platform.h"
#include "services/walkFixture.h"
#include "settings.h"
#include "standin.h"
#include "support/golden.h"

class CommandFixture : public WalkFixture {
  protected:
    // The settings that differ from a text of settingsText, as a line diff.
    static std::string settingsChangedSince(const std::string& before) {
        return lineDiff(before, settingsText());
    }

    // No window shows a model any more (the models stay in session).
    static void closeWindows() {
        for (const standin::WindowInfo& window : standin::windowList()) {
            standin::closeWindow(window.id);
        }
    }

    static void pick(const std::vector<std::string>& picks) {
        standin::Answer answer;
        answer.kind = standin::Answer::Pick;
        answer.picks = picks;
        standin::queueAnswer(answer);
    }
    static void type(const std::string& text) {
        answerWith(standin::Answer::Text, text);
    }
    static void cancel() {
        standin::queueAnswer(standin::Answer{});
    }
    // The file or folder the user picks in a file or folder dialog.
    static void answerFile(const std::string& hostPath) {
        answerWith(standin::Answer::File, hostPath);
    }
    static void answerFolder(const std::string& hostPath) {
        answerWith(standin::Answer::Folder, hostPath);
    }
    static void answerWith(standin::Answer::Kind kind, const std::string& text) {
        standin::Answer answer;
        answer.kind = kind;
        answer.text = text;
        standin::queueAnswer(answer);
    }
    // "title: text" of each error (0) or note (2) dialog, in order.
    static std::vector<std::string> dialogs(int type) {
        std::vector<std::string> texts;
        for (const standin::JournalEntry& entry : standin::journalOf("dialog")) {
            if (entry.type == type) {
                texts.push_back(entry.title + ": " + entry.text);
            }
        }
        return texts;
    }

    static std::string traceFileOf(const std::string& command) {
        return "c:\\Melgrun\\trace\\" + command + ".txt";
    }
    // The command's trace file with its time stamps masked; none when there is none.
    std::optional<std::string> commandTrace(const std::string& command) const {
        if (!fileExists(traceFileOf(command))) {
            return std::nullopt;
        }
        return traceText(command + ".txt");
    }
    // Every cache file by name, with its text.
    std::map<std::string, std::string> cacheFiles() const {
        std::map<std::string, std::string> caches;
        const std::vector<platform::Entry> none;
        for (const platform::Entry& entry : platform::listFolder("c:\\Melgrun\\alc\\").value_or(none)) {
            caches[entry.name] = readFile("c:\\Melgrun\\alc\\" + entry.name);
        }
        return caches;
    }
    // Whether the cache of modelFile can be read and has an entry of that name.
    static bool cacheNames(const std::string& modelFile, const std::string& name) {
        alcFileInfo header;
        std::vector<alcStructInfo> entries;
        return readAlcFileOfModel(modelFile, &header, &entries) >= 0 &&
               std::any_of(entries.begin(), entries.end(),
                           [&name](const alcStructInfo& entry) { return entry.name == name; });
    }
    // Forgets what earlier presses left: trace files of commands, journal, call counts.
    void forgetPresses() const {
        const std::vector<platform::Entry> none;
        for (const platform::Entry& entry : platform::listFolder("c:\\Melgrun\\trace\\").value_or(none)) {
            if (entry.name != "Vostrakel.txt") {
                removeTree("c:\\Melgrun\\trace\\" + entry.name);
            }
        }
        standin::journalClear();
    }
    // The host showed the command's trace file.
    static bool shown(const std::string& command) {
        for (const standin::JournalEntry& entry : standin::journalOf("info")) {
            if (platform::equalsNoCase(entry.path, traceFileOf(command))) {
                return true;
            }
        }
        return false;
    }
    // The command names of the closing messages shown, in order.
    static std::vector<std::string> closingMessages() {
        return messagesWithKey("USER successfully run action: %0s");
    }
    // The command names of the failure messages that ended runs, in order.
    static std::vector<std::string> failureMessages() {
        return messagesWithKey("USER action failed: %0s");
    }
    static std::vector<std::string> messagesWithKey(const std::string& key) {
        std::vector<std::string> names;
        for (const standin::JournalEntry& entry : standin::journalOf("message")) {
            if (entry.title == key && !entry.items.empty()) {
                names.push_back(entry.items[0]);
            }
        }
        return names;
    }
    struct PickMenu {
        std::string title;
        std::vector<std::string> items;
        int count = 0;  // the most picks allowed, -1: any number
        bool operator==(const PickMenu&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const PickMenu& menu) {
            out << menu.title << " (" << menu.count << "):";
            for (const std::string& item : menu.items) {
                out << " <" << item << ">";
            }
            return out;
        }
    };
    // The pick menus shown since the journal was last cleared, in order.
    static std::vector<PickMenu> pickMenus() {
        std::vector<PickMenu> menus;
        for (const standin::JournalEntry& entry : standin::journalOf("select")) {
            menus.push_back({entry.title, entry.items, entry.type});
        }
        return menus;
    }
    // A trace file of a command that found no window: the window query's report and the
    // closing line.
    static std::string traceWithoutCurrentModel(const std::string& command) {
        return "  *** getCurrentModel() -> ProWindowCurrentGet() : -4 = PRO_TK_E_NOT_FOUND\n"
               "  \n  ----------- end " +
               command + " -----------\n";
    }

    struct NoModelCase {
        const char* button;
        const char* command;
        bool message;    // the closing message is shown
        bool traceFile;  // a trace file without any work in it is written and shown
    };
    // With no window: the button is unavailable, and its command called anyway ends as
    // the case says, with no menu shown and every setting as before.
    void expectEndWithoutCurrentModel(const NoModelCase& c) {
        SCOPED_TRACE(c.button);
        forgetPresses();
        std::string before = settingsText();
        EXPECT_EQ(press(c.button), standin::Press::Unavailable);
        ASSERT_EQ(call(c.button), standin::Press::Ran);
        EXPECT_EQ(closingMessages(), c.message ? std::vector<std::string>{c.command} : std::vector<std::string>{});
        EXPECT_EQ(shown(c.command), c.traceFile);
        if (c.traceFile) {
            EXPECT_EQ(commandTrace(c.command), traceWithoutCurrentModel(c.command));
        } else {
            EXPECT_FALSE(commandTrace(c.command));
        }
        EXPECT_TRUE(pickMenus().empty());
        EXPECT_EQ(settingsChangedSince(before), "");
    }

    struct GenericRuleCase {
        const char* button;
        bool rule;  // the walk goes without simplified representations
    };
    // With a family-table generic as the current model and RETRIEVE_INST_RECURSIVE and
    // RETRIEVE_SIMP_REP on, presses each button (its menus answered with their first
    // entry, no cache file left from before): the walk retrieves without simplified
    // representations exactly for the commands that apply the generic rule, and
    // RETRIEVE_SIMP_REP is on again afterwards.
    void expectGenericRule(const std::vector<GenericRuleCase>& cases) {
        ModelBuilder screw("prt");
        screw.columns({}).instance("M6");
        put("c:\\models\\screw.prt", screw);
        open("c:\\models\\screw.prt");
        settings.RETRIEVE_INST_RECURSIVE = 1;
        settings.RETRIEVE_SIMP_REP = 1;
        for (const GenericRuleCase& c : cases) {
            SCOPED_TRACE(c.button);
            removeTree("c:\\Melgrun\\alc");
            makeFolder("c:\\Melgrun\\alc");
            int before = standin::callCount("ProPartSimprepRetrieve");
            pick({"#1"});
            ASSERT_EQ(press(c.button), standin::Press::Ran);
            standin::clearAnswers();
            EXPECT_EQ(standin::callCount("ProPartSimprepRetrieve") == before, c.rule);
            EXPECT_EQ(settings.RETRIEVE_SIMP_REP, 1);
        }
    }

    static std::optional<std::string> parameterOf(ProMdl model, const std::string& name) {
        std::optional<std::string> value;
        if (getModelParameter(model, name, &value) != PRO_TK_NO_ERROR) {
            return std::nullopt;
        }
        return value;
    }
};

// The add-in started again with the menu "YES", the time stamp off and an empty journal.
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

// box.asm (shaft.prt and bolt.prt) in "c:\models\", box.asm current, the working
// directory "c:\work\". MASS is a double in shaft.prt and an integer in bolt.prt.
class ParameterProduct : public FullMenuFixture {
  protected:
    void SetUp() override {
        FullMenuFixture::SetUp();
        ModelBuilder box("asm");
        box.component(11, "shaft.prt").component(12, "bolt.prt").parameter("DESC", ModelBuilder::text("box"));
        put(file("box.asm"), box);
        put(file("shaft.prt"), ModelBuilder("prt")
                                   .parameter("DESC", ModelBuilder::text("shaft"))
                                   .parameter("MASS", ModelBuilder::number(1.5))
                                   .parameter("OLD", ModelBuilder::text("x")));
        put(file("bolt.prt"),
            ModelBuilder("prt").parameter("MASS", ModelBuilder::integer(3)).parameter("OLD", ModelBuilder::text("y")));
        open(file("box.asm"));
        settings.SET_PARAMETERS = "COLOR,red;FINISH,matt";
        settings.DELETE_PARAMETERS = "OLD;DESC";
        settings.PARAMETER_FILE_NAME = "params.txt";
    }

    static std::string file(const std::string& name) {
        return "c:\\models\\" + name;
    }
    // Per model of the structure the parameters it has among those the tests use.
    static std::vector<std::string> state() {
        std::vector<std::string> lines;
        for (const char* name : {"box.asm", "shaft.prt", "bolt.prt"}) {
            std::string line = name;
            for (const char* parameter : {"DESC", "MASS", "OLD", "COLOR", "FINISH"}) {
                if (std::optional<std::string> value = parameterOf(standin::findModel(name), parameter)) {
                    line += std::string(" ") + parameter + "=" + *value;
                }
            }
            lines.push_back(line);
        }
        return lines;
    }
};

// state() of ParameterProduct before any command ran.
inline const std::vector<std::string> untouched = {
    "box.asm DESC=box",
    "shaft.prt DESC=shaft MASS=1.500000 OLD=x",
    "bolt.prt MASS=3 OLD=y",
};

#endif
