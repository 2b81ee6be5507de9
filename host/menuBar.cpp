// The stand-in's menu bar and command registry: menus, sub-menus and push buttons
// labelled from the application's menu files, commands with their availability rules,
// and the presses of a user or a test. The bar holds the host's own "Help" menu; what
// an add-in added goes when the add-in goes.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "standin.h"
#include "toolkit/ProMenuBar.h"
#include "toolkit/ProToolkit.h"

namespace {

constexpr size_t nameCapacity = 31;  // characters of a menu, button or command name

struct Node {
    std::string name;
    std::string label;
    std::string help;
    uiCmdCmdId command = 0;     // a button's command; 0 for a menu
    std::vector<int> children;  // a menu's entries, in order
};

struct Command {
    std::string name;
    uiCmdCmdActFn callback = nullptr;
    uiCmdAccessFn rule = nullptr;
    uiCmdPriority priority = 0;
    ProBoolean flags[2] = {};
};

// The texts of one menu or button file, by key; read once per load of the add-in, as
// the host reads its menu files once.
struct TextFile {
    bool found = false;
    std::unordered_map<std::string, std::string> texts;
};

struct MenuBar {
    std::vector<Node> nodes;                      // [0] is the bar
    std::unordered_map<std::string, int> byName;  // menus and buttons share one name space
    std::vector<Command> commands;                // id - 1
    std::unordered_map<std::string, uiCmdCmdId> commandIds;
    std::map<std::string, TextFile> files;
    bool busy = false;  // a command or a rule runs
};

MenuBar freshBar() {
    MenuBar bar;
    bar.nodes.push_back(Node{});
    Node help;
    help.name = "Help";
    help.label = "Help";
    bar.nodes.push_back(help);
    bar.nodes[0].children.push_back(1);
    bar.byName["Help"] = 1;
    return bar;
}

MenuBar& bar() {
    static MenuBar state = freshBar();
    return state;
}

[[maybe_unused]] const bool hooked = [] {
    standin::onSessionReset([] { bar() = freshBar(); });
    // A command of an add-in that is gone must never be called again.
    standin::onAddinDropped([] { bar() = freshBar(); });
    return true;
}();

bool validName(const char* name) {
    return name != nullptr && name[0] != '\0' && std::char_traits<char>::length(name) <= nameCapacity;
}

// The text of a key in a menu or button file; the key itself, with a note, when the
// file or the key is missing.
std::string textOf(const wchar_t* file, const std::string& key) {
    std::string fileName = standin::narrowText(file);
    auto [entry, added] = bar().files.try_emplace(fileName);
    TextFile& table = entry->second;
    if (added) {
        std::optional<std::string> path = standin::findTextFile(fileName);
        std::optional<std::string> content = path ? standin::readHostFile(*path) : std::nullopt;
        table.found = content.has_value();
        if (content) {
            for (auto& [name, text] : standin::parseMessageText(*content)) {
                table.texts.emplace(std::move(name), std::move(text));
            }
        } else {
            standin::journalNote("the menu file \"" + fileName +
                                 "\" is not in the text folder; its entries show their keys");
        }
    }
    auto found = table.texts.find(key);
    if (found != table.texts.end()) {
        return found->second;
    }
    if (table.found) {
        standin::journalNote("the menu file \"" + fileName + "\" has no text for \"" + key + "\"");
    }
    return key;
}

// The menu of that name (-1 when there is none, or it is a button).
int menuIndex(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    auto found = bar().byName.find(name);
    if (found == bar().byName.end() || bar().nodes[found->second].command != 0) {
        return -1;
    }
    return found->second;
}

// Where a new entry goes among the parent's entries; -1 when the neighbour is not one.
int placeIn(int parent, const char* neighbour, ProBoolean addAfter) {
    const std::vector<int>& entries = bar().nodes[parent].children;
    if (neighbour == nullptr) {
        return addAfter ? static_cast<int>(entries.size()) : 0;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (bar().nodes[entries[i]].name == neighbour) {
            return static_cast<int>(i) + (addAfter ? 1 : 0);
        }
    }
    return -1;
}

// An entry of the menu at index `parent` (0: the bar itself; -1: none), placed by its
// neighbour. The label and help text are looked up only once the call is known to
// succeed, so that a refused call leaves no note.
ProError addEntry(int parent, const char* name, const char* label, const char* help, const char* neighbour,
                  ProBoolean addAfter, uiCmdCmdId command, const wchar_t* file) {
    if (!validName(name) || label == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    if (parent < 0) {
        return PRO_TK_E_NOT_FOUND;
    }
    int at = placeIn(parent, neighbour, addAfter);
    if (at < 0) {
        return PRO_TK_E_NOT_FOUND;
    }
    if (bar().byName.count(name) != 0) {
        return PRO_TK_E_FOUND;
    }
    Node node;
    node.name = name;
    node.label = textOf(file, label);
    node.help = help != nullptr ? textOf(file, help) : std::string();
    node.command = command;

    standin::JournalEntry entry;
    entry.kind = command == 0 ? "menu" : "button";
    entry.title = node.name;
    entry.path = parent == 0 ? "" : bar().nodes[parent].name;
    entry.items.push_back(node.label);
    if (command != 0) {
        entry.items.push_back(node.help);
        entry.type = command;
    }
    entry.text = node.name + " \"" + node.label + "\" in " + (parent == 0 ? "the menu bar" : entry.path);

    int index = static_cast<int>(bar().nodes.size());
    bar().byName[node.name] = index;
    std::vector<int>& entries = bar().nodes[parent].children;
    entries.insert(entries.begin() + at, index);
    bar().nodes.push_back(std::move(node));
    standin::journalAdd(std::move(entry));
    return PRO_TK_NO_ERROR;
}

const Command* buttonCommand(const std::string& button) {
    auto found = bar().byName.find(button);
    if (found == bar().byName.end()) {
        return nullptr;
    }
    uiCmdCmdId id = bar().nodes[found->second].command;
    return id == 0 ? nullptr : &bar().commands[static_cast<size_t>(id - 1)];
}

// The command of a button the user can press now; null and *refused when there is no
// such button or a command runs.
const Command* pressable(const std::string& button, standin::Press* refused) {
    const Command* command = buttonCommand(button);
    if (command == nullptr) {
        *refused = standin::Press::NoSuchButton;
    } else if (bar().busy) {
        *refused = standin::Press::Busy;
        command = nullptr;
    }
    return command;
}

// Marks the bar busy while a command or a rule of the add-in runs.
class BusyScope {
  public:
    BusyScope() : before_(bar().busy) {
        bar().busy = true;
    }
    ~BusyScope() {
        bar().busy = before_;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool before_;
};

int askRule(const Command& command) {
    if (command.rule == nullptr) {
        return ACCESS_AVAILABLE;
    }
    // Copied first: the add-in's code may change the bar (a test resetting the session).
    uiCmdAccessFn rule = command.rule;
    std::string name = command.name;
    BusyScope busy;
    try {
        return rule(0);
    } catch (...) {
        standin::journalNote("the availability rule of " + name + " let an exception escape");
        return ACCESS_UNAVAILABLE;
    }
}

void runCommand(const Command& command) {
    // Copied first, as for a rule.
    uiCmdCmdActFn callback = command.callback;
    std::string name = command.name;
    BusyScope busy;
    try {
        (void)callback();
    } catch (...) {
        standin::journalNote("the command " + name + " let an exception escape");
    }
}

void appendItems(int node, int depth, std::vector<standin::MenuItem>* items) {
    for (int child : bar().nodes[node].children) {
        const Node& entry = bar().nodes[child];
        standin::MenuItem item;
        item.depth = depth;
        item.name = entry.name;
        item.label = entry.label;
        item.help = entry.help;
        item.button = entry.command != 0;
        if (item.button) {
            item.command = bar().commands[static_cast<size_t>(entry.command - 1)].name;
        }
        items->push_back(std::move(item));
        appendItems(child, depth + 1, items);
    }
}

}  // namespace

namespace standin {

std::vector<MenuItem> menuTree() {
    std::vector<MenuItem> items;
    appendItems(0, 0, &items);
    return items;
}

std::optional<int> askAvailability(const std::string& button) {
    const Command* command = buttonCommand(button);
    if (command == nullptr || bar().busy) {
        return std::nullopt;
    }
    return askRule(*command);
}

Press pressButton(const std::string& button) {
    Press refused = Press::Ran;
    const Command* command = pressable(button, &refused);
    if (command == nullptr) {
        return refused;
    }
    if (askRule(*command) != ACCESS_AVAILABLE) {
        return Press::Unavailable;
    }
    // Looked up again there: the rule may have changed the registry.
    return callButton(button);
}

Press callButton(const std::string& button) {
    Press refused = Press::Ran;
    const Command* command = pressable(button, &refused);
    if (command == nullptr) {
        return refused;
    }
    runCommand(*command);
    return Press::Ran;
}

}  // namespace standin

VK_TOOLKIT_FUNCTION(ProMenubarMenuAdd, (name, label, neighbour, add_after, menu_file), const char* name,
                    const char* label, const char* neighbour, ProBoolean add_after, const wchar_t* menu_file) {
    return addEntry(0, name, label, nullptr, neighbour, add_after, 0, menu_file);
}

VK_TOOLKIT_FUNCTION(ProMenubarmenuMenuAdd, (parent, name, label, neighbour, add_after, menu_file), const char* parent,
                    const char* name, const char* label, const char* neighbour, ProBoolean add_after,
                    const wchar_t* menu_file) {
    return addEntry(menuIndex(parent), name, label, nullptr, neighbour, add_after, 0, menu_file);
}

VK_TOOLKIT_FUNCTION(ProCmdActionAdd, (name, callback, priority, rule, flag_one, flag_two, command), const char* name,
                    uiCmdCmdActFn callback, uiCmdPriority priority, uiCmdAccessFn rule, ProBoolean flag_one,
                    ProBoolean flag_two, uiCmdCmdId* command) {
    if (!validName(name) || callback == nullptr || command == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    if (bar().commandIds.count(name) != 0) {
        return PRO_TK_E_FOUND;
    }
    Command entry;
    entry.name = name;
    entry.callback = callback;
    entry.rule = rule;
    entry.priority = priority;
    entry.flags[0] = flag_one;
    entry.flags[1] = flag_two;
    bar().commands.push_back(std::move(entry));
    uiCmdCmdId id = static_cast<uiCmdCmdId>(bar().commands.size());
    bar().commandIds[name] = id;
    *command = id;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProMenubarmenuPushbuttonAdd,
                    (parent, name, label, help, neighbour, add_after, command, button_file), const char* parent,
                    const char* name, const char* label, const char* help, const char* neighbour, ProBoolean add_after,
                    uiCmdCmdId command, const wchar_t* button_file) {
    if (command < 1 || static_cast<size_t>(command) > bar().commands.size()) {
        return PRO_TK_E_NOT_FOUND;
    }
    return addEntry(menuIndex(parent), name, label, help, neighbour, add_after, command, button_file);
}
