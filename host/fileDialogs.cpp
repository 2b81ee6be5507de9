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

// What both dialogs do before they look at the path: the next answer, which must be of
// the dialog's own kind. False (and *code) when the dialog ends without a path.
bool takeAnswer(const char* what, Answer::Kind wanted, const std::string& title, std::string* path, ProError* code,
                std::string* outcome) {
    Answer answer;
    if (!nextAnswer(&answer) || answer.kind == Answer::Cancel) {
        *code = PRO_TK_USER_ABORT;
        *outcome = "<cancel>";
        return false;
    }
    if (answer.kind == Answer::Error) {
        *code = answer.code;
        *outcome = errorOutcome(answer.code);
        return false;
    }
    if (answer.kind != wanted || answer.text.empty()) {
        mdl::reportFault(std::string(what) + " \"" + title + "\": the scripted answer is no " +
                         (wanted == Answer::File ? "file" : "folder"));
        *code = PRO_TK_BAD_INPUTS;
        *outcome = errorOutcome(*code);
        return false;
    }
    *path = answer.text;
    return true;
}

// The chosen path into the caller's ProPath; a path that does not fit is refused, never
// cut (a cut path names another file).
bool handOver(const char* what, const std::string& title, const std::string& path, wchar_t* chosen, ProError* code,
              std::string* outcome) {
    if (path.size() >= PRO_PATH_SIZE) {
        mdl::reportFault(std::string(what) + " \"" + title + "\": the chosen path is longer than " +
                         std::to_string(PRO_PATH_SIZE - 1) + " characters: " + path);
        *code = PRO_TK_BAD_INPUTS;
        *outcome = errorOutcome(*code);
        return false;
    }
    copyToWide(chosen, PRO_PATH_SIZE, path);
    *code = PRO_TK_NO_ERROR;
    *outcome = path;
    return true;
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
    chosen[0] = L'\0';
    const char* what = "file dialog";
    std::string heading = narrowText(title);
    std::string filterText = narrowText(filter);
    std::string defaultFolder = narrowText(default_path);
    std::vector<std::string> patterns = filterPatterns(filterText);
    ProError code = PRO_TK_NO_ERROR;
    std::string outcome;
    std::string answer;
    if (takeAnswer(what, Answer::File, heading, &answer, &code, &outcome)) {
        std::string path = resolveAnswer(answer, defaultFolder);
        if (path.empty() || platform::kind(path) != platform::Kind::File) {
            mdl::reportFault(std::string(what) + " \"" + heading + "\": the scripted file " + answer +
                             " does not exist");
            code = PRO_TK_BAD_INPUTS;
            outcome = errorOutcome(code);
        } else if (!filterText.empty() && !matchesFilter(patterns, path.substr(mdl::folderOfFile(path).size()))) {
            mdl::reportFault(std::string(what) + " \"" + heading + "\": the scripted file " + answer +
                             " is not shown under the filter " + filterText);
            code = PRO_TK_BAD_INPUTS;
            outcome = errorOutcome(code);
        } else {
            handOver(what, heading, path, chosen, &code, &outcome);
        }
    }
    journalDialog("file", heading, patterns, defaultFolder, outcome);
    return code;
}

VK_TOOLKIT_FUNCTION(ProDirectoryChoose, (title, shortcut_paths, shortcut_names, default_path, chosen),
                    const wchar_t* title, ProPath* shortcut_paths, ProLine* shortcut_names, const wchar_t* default_path,
                    wchar_t* chosen) {
    (void)shortcut_paths;
    (void)shortcut_names;
    if (title == nullptr || chosen == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    chosen[0] = L'\0';
    const char* what = "folder dialog";
    std::string heading = narrowText(title);
    std::string defaultFolder = narrowText(default_path);
    ProError code = PRO_TK_NO_ERROR;
    std::string outcome;
    std::string answer;
    if (takeAnswer(what, Answer::Folder, heading, &answer, &code, &outcome)) {
        std::string path = resolveAnswer(answer, defaultFolder);
        if (path.empty() || platform::kind(path) != platform::Kind::Folder) {
            mdl::reportFault(std::string(what) + " \"" + heading + "\": the scripted folder " + answer +
                             " does not exist");
            code = PRO_TK_BAD_INPUTS;
            outcome = errorOutcome(code);
        } else {
            handOver(what, heading, withClosingBackslash(path), chosen, &code, &outcome);
        }
    }
    journalDialog("folder", heading, {}, defaultFolder, outcome);
    return code;
}

}  // extern "C"
