// vkhost's commands on the add-in's menu: the menu tree with what each button's rule
// answers, pressing a button as a user does, calling its command as a test does, and
// the test build's settings record.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ProMenuBar.h"
#include "VkStandin.h"
#include "shell.h"
#include "standin.h"

namespace vkhost {

namespace {

std::string pressed(standin::Press result, const std::string& button) {
    switch (result) {
        case standin::Press::Ran:
            return "";
        case standin::Press::Unavailable:
            return "the button " + button + " is unavailable";
        case standin::Press::NoSuchButton:
            return "no button " + button + " in the menu bar (menu lists them)";
        case standin::Press::Busy:
            return "a command is running";
    }
    return "";
}

}  // namespace

std::string menuCommand(Shell&, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: menu";
    }
    // Every rule is asked before the tree is printed: what the rules trace comes first
    // and the tree stays one block.
    std::vector<standin::MenuItem> items = standin::menuTree();
    std::vector<std::string> answers;
    for (const standin::MenuItem& item : items) {
        std::string answer;
        if (item.button) {
            std::optional<int> state = standin::askAvailability(item.name);
            answer = state && *state == ACCESS_AVAILABLE ? " available" : " unavailable";
        }
        answers.push_back(answer);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        std::printf("%*s%s \"%s\"%s\n", items[i].depth * 2, "", items[i].name.c_str(), items[i].label.c_str(),
                    answers[i].c_str());
    }
    return "";
}

std::string pressCommand(Shell&, const std::string& arguments) {
    if (arguments.empty() || arguments.find_first_of(" \t") != std::string::npos) {
        return "usage: press BUTTON";
    }
    return pressed(standin::pressButton(arguments), arguments);
}

std::string callCommand(Shell&, const std::string& arguments) {
    if (arguments.empty() || arguments.find_first_of(" \t") != std::string::npos) {
        return "usage: call BUTTON";
    }
    return pressed(standin::callButton(arguments), arguments);
}

std::string settingsCommand(Shell&, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: settings";
    }
    auto text = reinterpret_cast<VkSettingsTextFn>(standin::addinSymbol(VK_SETTINGS_TEXT_SYMBOL));
    if (text == nullptr) {
        return "settings needs the test build of the add-in (vostrakel_test)";
    }
    std::fputs(text(), stdout);
    return "";
}

}  // namespace vkhost
