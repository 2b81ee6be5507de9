// The file-open and folder-choice dialogs: answered at once from the scripted answers
// of the user, and journaled with their title, filter, default folder and outcome.
#include <string>
#include <vector>

#include "mdlState.h"
#include "platform.h"
#include "standin.h"
#include "toolkit/ProFileDialog.h"

namespace {

using namespace standin;

void journalDialog(const char* kind, const std::string& title, const std::vector<std::string>& patterns,
                   const std::string& defaultFolder, const std::string& outcome) {
    JournalEntry entry;
    entry.kind = kind;
    entry.title = title;
    entry.items = patterns;
    entry.path = defaultFolder;
    entry.text = outcome;
    journalAdd(std::move(entry));
}

std::string errorOutcome(ProError code) {
    return "<error " + std::to_string(code) + ">";
}

// The absolute host form of a scripted answer: a relative one starts where the dialog
// opens, at its default folder. Empty when the path cannot be mapped.
std::string resolveAnswer(const std::string& answer, const std::string& defaultFolder) {
    bool relative = answer.find(':') == std::string::npos && answer[0] != '\\' && answer[0] != '/';
    return platform::absolutePath(relative && !defaultFolder.empty() ? defaultFolder + "\\" + answer : answer);
}

std::string withClosingBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') {
        folder += '\\';
    }
    return folder;
}

// One dialog, file or folder: the next answer, which must be of the dialog's own kind
// and name what the user could have chosen there. The chosen path goes into the
// caller's ProPath whole or not at all (a cut path names another file).
ProError runDialog(Answer::Kind kind, const wchar_t* title, const wchar_t* filter, const wchar_t* default_path,
                   wchar_t* chosen) {
    chosen[0] = L'\0';
    bool file = kind == Answer::File;
    std::string what = file ? "file" : "folder";
    std::string heading = narrowText(title);
    std::string filterText = narrowText(filter);
    std::string defaultFolder = narrowText(default_path);
    std::vector<std::string> patterns = filterPatterns(filterText);
    ProError code = PRO_TK_BAD_INPUTS;
    std::string outcome;
    std::string fault;
    Answer answer;
    if (!nextAnswer(&answer) || answer.kind == Answer::Cancel) {
        code = PRO_TK_USER_ABORT;
        outcome = "<cancel>";
    } else if (answer.kind == Answer::Error) {
        code = answer.code;
        outcome = errorOutcome(code);
    } else if (answer.kind != kind || answer.text.empty()) {
        fault = "the scripted answer is no " + what;
    } else {
        std::string path = resolveAnswer(answer.text, defaultFolder);
        platform::Kind found = path.empty() ? platform::Kind::None : platform::kind(path);
        if (!file && found == platform::Kind::Folder) {
            path = withClosingBackslash(path);
        }
        if (found != (file ? platform::Kind::File : platform::Kind::Folder)) {
            fault = "the scripted " + what + " " + answer.text + " does not exist";
        } else if (file && !filterText.empty() &&
                   !matchesFilter(patterns, path.substr(mdl::folderOfFile(path).size()))) {
            fault = "the scripted file " + answer.text + " is not shown under the filter " + filterText;
        } else if (path.size() >= PRO_PATH_SIZE) {
            fault = "the chosen path is longer than " + std::to_string(PRO_PATH_SIZE - 1) + " characters: " + path;
        } else {
            copyToWide(chosen, PRO_PATH_SIZE, path);
            code = PRO_TK_NO_ERROR;
            outcome = path;
        }
    }
    if (!fault.empty()) {
        mdl::reportFault(what + " dialog \"" + heading + "\": " + fault);
        outcome = errorOutcome(code);
    }
    journalDialog(file ? "file" : "folder", heading, patterns, defaultFolder, outcome);
    return code;
}

}  // namespace

extern "C" {

VK_TOOLKIT_FUNCTION(ProFileOpen, (title, filter, shortcut_paths, shortcut_names, default_path, default_name, chosen),
                    const wchar_t* title, const wchar_t* filter, ProPath* shortcut_paths, ProLine* shortcut_names,
                    const wchar_t* default_path, const wchar_t* default_name, wchar_t* chosen) {
    (void)shortcut_paths;
    (void)shortcut_names;
    (void)default_name;
    if (title == nullptr || chosen == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return runDialog(Answer::File, title, filter, default_path, chosen);
}

VK_TOOLKIT_FUNCTION(ProDirectoryChoose, (title, shortcut_paths, shortcut_names, default_path, chosen),
                    const wchar_t* title, ProPath* shortcut_paths, ProLine* shortcut_names, const wchar_t* default_path,
                    wchar_t* chosen) {
    (void)shortcut_paths;
    (void)shortcut_names;
    if (title == nullptr || chosen == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    return runDialog(Answer::Folder, title, nullptr, default_path, chosen);
}

}  // extern "C"
