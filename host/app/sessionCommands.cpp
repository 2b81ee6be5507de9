// vkhost's commands on the simulated CAD session: open and close windows, change,
// save, erase and regenerate models, list what is in session.
#include <cstdio>
#include <string>

#include "ProMdl.h"
#include "modelSession.h"
#include "shell.h"

namespace vkhost {

namespace {

// The model named "name.type" in session, or the reason there is none.
std::string modelNamed(const std::string& nameDotType, ProMdl* model) {
    if (nameDotType.find('.') == std::string::npos) {
        return "name the model as NAME.TYPE (bolt.prt)";
    }
    *model = standin::findModel(nameDotType);
    if (*model == nullptr) {
        return nameDotType + " is not in session";
    }
    return "";
}

std::string answered(const char* operation, ProError status) {
    return std::string(operation) + " answered " + std::to_string(status);
}

}  // namespace

std::string openCommand(Shell&, const std::string& arguments) {
    if (arguments.empty()) {
        return "usage: open FILE";
    }
    ProMdl model = nullptr;
    int window = 0;
    ProError status = standin::openModel(arguments, &model, &window);
    if (status != PRO_TK_NO_ERROR) {
        return "cannot open " + arguments + ": " + answered("the retrieval", status);
    }
    std::printf("opened model %u in window %d\n", standin::modelNumber(model), window);
    return "";
}

std::string closeCommand(Shell&, const std::string& arguments) {
    int window = 0;
    if (arguments.empty()) {
        for (const standin::WindowInfo& info : standin::windowList()) {
            if (info.current) {
                window = info.id;
            }
        }
        if (window == 0) {
            return "no window is current";
        }
    } else if (!parseInt(arguments, &window)) {
        return "usage: close [WINDOW]";
    }
    ProError status = standin::closeWindow(window);
    return status == PRO_TK_NO_ERROR
               ? ""
               : "cannot close window " + std::to_string(window) + ": " + answered("the close", status);
}

std::string modifyCommand(Shell&, const std::string& arguments) {
    ProMdl model = nullptr;
    std::string reason = modelNamed(arguments, &model);
    if (!reason.empty()) {
        return reason;
    }
    ProError status = standin::markModified(model);
    return status == PRO_TK_NO_ERROR ? "" : answered("the change", status);
}

std::string saveCommand(Shell&, const std::string& arguments) {
    ProMdl model = nullptr;
    std::string reason = modelNamed(arguments, &model);
    if (!reason.empty()) {
        return reason;
    }
    ProError status = standin::saveModel(model);
    return status == PRO_TK_NO_ERROR ? "" : "cannot save " + arguments + ": " + answered("the save", status);
}

std::string eraseCommand(Shell&, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: erase";
    }
    ProError status = standin::eraseNotDisplayed();
    return status == PRO_TK_NO_ERROR ? "" : answered("the erase", status);
}

std::string regenerateCommand(Shell&, const std::string& arguments) {
    std::string name = arguments;
    int flags = 0;
    size_t blank = arguments.find(' ');
    if (blank != std::string::npos) {
        name = arguments.substr(0, blank);
        if (!parseInt(arguments.substr(blank + 1), &flags)) {
            return "usage: regenerate NAME.TYPE [FLAGS]";
        }
    }
    ProMdl model = nullptr;
    std::string reason = modelNamed(name, &model);
    if (!reason.empty()) {
        return reason;
    }
    ProError status = standin::regenerateModel(model, flags);
    return status == PRO_TK_NO_ERROR ? "" : "regeneration of " + name + ": " + answered("the host", status);
}

std::string listCommand(Shell&, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: list";
    }
    std::printf("---- session ----\n");
    for (const std::string& line : standin::sessionLines()) {
        std::printf("%s\n", line.c_str());
    }
    for (const standin::WindowInfo& info : standin::windowList()) {
        std::printf(
            "window %d: %s%s%s\n", info.id,
            info.model != nullptr ? ("model " + std::to_string(standin::modelNumber(info.model))).c_str() : "empty",
            info.current ? ", current" : "", info.active ? ", active" : "");
    }
    return "";
}

}  // namespace vkhost
