// The comparisons: two stored versions of one model file, or two models, handed to the
// host's difference report; and the import of a folder of foreign parts, which no
// button calls. The host writes the report; these commands pick and prepare the models
// and say why they refuse.
#include "actions.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProExport.h"
#include "ProFileDialog.h"
#include "ProFiles.h"
#include "ProIntfimport.h"
#include "ProMdl.h"
#include "driver.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsMenu.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

const char* const diffVersionsName = "ShowDiffVersions";
const char* const diffModelsName = "ShowDiffModels";

// The host's output type of its difference report.
constexpr int differenceReport = 39;

// Traced as an error line and shown in an error dialog titled with the command.
void refuse(const char* command, const std::string& text) {
    traceMessage("*** %s\n", text.c_str());
    messageDialogError(command, text.c_str());
}

// A refusal that a failed host call forced: the comparison the user asked for was not
// made, so the run ends with the failure message instead of the closing one.
void refuseAfterFailure(const char* command, const std::string& text) {
    refuse(command, text);
    noteFailedWork();
}

// Work that stops because a host call failed without a line of its own (a text
// conversion) or whose line does not say what was lost: said once, and the run ends
// as a failure.
void stopAfterFailure(const char* what, const hostFailureWatch& watch) {
    traceMessage("*** could not %s: %s\n", what, watch.first().c_str());
    noteFailedWork();
}

// 1 for a current model, 0 for none (no window, or one without a model), -1 when the
// host could not say: getCurrentModel has then said why and marked the run failed. A
// session whose current model is unknown is no session without one, so the command
// does not go on as if the user had no model open.
int currentModel(ProMdl* model) {
    if (getCurrentModel(model) == PRO_TK_NO_ERROR) {
        return 1;
    }
    return runFailed() ? -1 : 0;
}

// Whether the user chose in a host dialog. A cancel is the user's answer; any other
// failure is the host's (its line is the reporter's) and ends the run as a failure.
bool dialogAnswered(const char* caller, const char* label, ProError result) {
    printProError(caller, label, result);
    if (result != PRO_TK_NO_ERROR && result != PRO_TK_USER_ABORT) {
        noteFailedWork();
    }
    return result == PRO_TK_NO_ERROR;
}

// The path a dialog chose, as text; none when the host could not give it (an empty
// path would pass for the user's choice).
std::optional<std::string> chosenPath(const wchar_t* chosen) {
    hostFailureWatch read;
    std::string path = fromWide(chosen);
    if (read.count() > 0) {
        stopAfterFailure("read the chosen path", read);
        return std::nullopt;
    }
    return path;
}

// The file the user picks in the host's file dialog; none when the user cancels or the
// dialog fails (a failure ends the run as a failure).
std::optional<std::string> chooseFile(const char* caller, const char* title, const std::string& filter) {
    ProLine wideTitle;
    toWideCut(wideTitle, PRO_LINE_SIZE, title);
    ProLine wideFilter;
    if (!toWide(wideFilter, PRO_LINE_SIZE, filter, caller, "filter")) {
        // No dialog without its filter: the user was never asked.
        noteFailedWork();
        return std::nullopt;
    }
    ProPath chosen = {};
    ProError result = ProFileOpen(wideTitle, wideFilter, nullptr, nullptr, nullptr, nullptr, chosen);
    if (!dialogAnswered(caller, "ProFileOpen", result)) {
        return std::nullopt;
    }
    return chosenPath(chosen);
}

// The folder the user picks in the host's folder dialog; none as for chooseFile.
std::optional<std::string> chooseFolder(const char* caller, const char* title) {
    ProLine wideTitle;
    toWideCut(wideTitle, PRO_LINE_SIZE, title);
    ProPath chosen = {};
    ProError result = ProDirectoryChoose(wideTitle, nullptr, nullptr, nullptr, chosen);
    if (!dialogAnswered(caller, "ProDirectoryChoose", result)) {
        return std::nullopt;
    }
    return chosenPath(chosen);
}

// 1 for a part or an assembly, -1 for any other kind, 0 when the host cannot tell (the
// reporter has said why, and the run ends as a failure: no kind is refused for it).
int isPartOrAssembly(const char* caller, ProMdl model) {
    ProMdlType type = PRO_TYPE_UNUSED;
    ProError result = ProMdlTypeGet(model, &type);
    printProError(caller, "ProMdlTypeGet", result);
    if (result != PRO_TK_NO_ERROR) {
        noteFailedWork();
        return 0;
    }
    return type == PRO_PART || type == PRO_ASSEMBLY ? 1 : -1;
}

// The model's full file name as name gives it; none when a host call it made failed,
// even one that still left a text (a name built from a failed conversion names another
// file), said here. Whether the run failed by it is the caller's to say.
std::optional<std::string> modelFileName(ProMdl model, std::optional<std::string> (*name)(ProMdl)) {
    hostFailureWatch named;
    std::optional<std::string> file = name(model);
    if (!file || named.count() > 0) {
        traceMessage("*** could not get the model's file name: %s\n", named.first().c_str());
        return std::nullopt;
    }
    return file;
}

ProError writeDifferenceReport(const char* command, ProMdl first, ProMdl second) {
    ProName wideName;
    toWideCut(wideName, PRO_NAME_SIZE, command);
    ProError result = ProOutputFileWrite(first, wideName, differenceReport, nullptr, nullptr, nullptr, second);
    printProError(command, "ProOutputFileWrite", result);
    if (result != PRO_TK_NO_ERROR) {
        refuseAfterFailure(command, "sorry, could not call diff");
    }
    return result;
}

// ---- Versions of one model file ---------------------------------------------------------------------

// The file the versions are taken from: the current model's, or one the user picks.
// None when there is nothing to compare (refused, cancelled, or no type).
std::optional<std::string> versionsFile() {
    ProMdl model = nullptr;
    int current = currentModel(&model);
    if (current < 0) {
        return std::nullopt;
    }
    if (current > 0) {
        int kind = isPartOrAssembly(diffVersionsName, model);
        if (kind == 0) {
            return std::nullopt;
        }
        if (kind < 0) {
            refuse(diffVersionsName, "sorry, this function works only for parts and assemblies => break");
            return std::nullopt;
        }
        if (isInstanceModel(model) == 1) {
            refuse(diffVersionsName, "sorry, this function works not for instances => break");
            return std::nullopt;
        }
        std::optional<std::string> file = modelFileName(model, getModelNameWithPathAndVersion);
        if (!file) {
            noteFailedWork();
        }
        return file;
    }
    std::optional<std::string> chosen =
        chooseFile(diffVersionsName, "Select the file to compare different versions", "*.prt,*.asm");
    if (chosen && chosen->find_first_of("<>") != std::string::npos) {
        refuse(diffVersionsName, "sorry, this function works not for instances => break");
        return std::nullopt;
    }
    return chosen;
}

// The versions from 0 up to highest of the model file name ("c:\w\bolt.prt") that are
// stored as files, in ascending order: 0 is the file without a version, N the file
// "<name>.N". One listing of the folder serves them all, however high the version.
std::vector<int> storedVersions(const std::string& name, int highest) {
    std::string folder;
    std::string file;
    splittPathAndFile(name, &folder, &file);
    std::optional<std::vector<platform::Entry>> entries =
        platform::listFolder(folder.empty() ? platform::workingDirectory() : folder);
    std::vector<int> versions;
    if (!entries || file.empty()) {
        return versions;
    }
    for (const platform::Entry& entry : *entries) {
        if (!entry.regular || entry.name.size() < file.size() ||
            !platform::equalsNoCase(std::string_view(entry.name).substr(0, file.size()), file)) {
            continue;
        }
        std::string_view rest = std::string_view(entry.name).substr(file.size());
        if (rest.empty()) {
            if (highest >= 0) {
                versions.push_back(0);
            }
            continue;
        }
        // Only "<name>.N" with N as the host writes it: no sign, no leading zero.
        if (rest.size() < 2 || rest.size() > 10 || rest[0] != '.' || rest[1] == '0' ||
            rest.find_first_not_of("0123456789", 1) != std::string_view::npos) {
            continue;
        }
        long long version = std::stoll(std::string(rest.substr(1)));
        if (version <= highest) {
            versions.push_back(static_cast<int>(version));
        }
    }
    std::sort(versions.begin(), versions.end());
    versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
    return versions;
}

std::string versionFile(const std::string& name, int version) {
    return version < 1 ? name : name + "." + std::to_string(version);
}

enum class copyName { free, kept, failed };

// A model in session under a copy's name would be retrieved in the copy's place: one
// an earlier comparison left, or a model of that name from another folder. It is erased
// first. One the host keeps (shown, or needed by another model) or one with unsaved
// changes stays, and the copy cannot be opened (kept). A session the host could not
// search, or an erase that failed otherwise, is a failure.
copyName copyNameFree(const std::string& copy) {
    ProMdl inSession = nullptr;
    ProError found = findModelInSessionFromPath(copy, &inSession);
    if (found == PRO_TK_E_NOT_FOUND) {
        return copyName::free;
    }
    if (found != PRO_TK_NO_ERROR || inSession == nullptr) {
        return copyName::failed;
    }
    if (isModelModified(inSession) == 1) {
        traceMessage("*** <%s> is modified in session -> not erased\n", copy.c_str());
        return copyName::kept;
    }
    ProError erased = ProMdlErase(inSession);
    printProError(diffVersionsName, "ProMdlErase", erased);
    ProEventProcess();
    if (erased == PRO_TK_E_IN_USE) {
        return copyName::kept;
    }
    return erased == PRO_TK_NO_ERROR ? copyName::free : copyName::failed;
}

// The two picked versions copied under names of their own (the copy of version 3 of
// c:\w\bolt.prt is c:\w\bolt_version_3_.prt), retrieved and compared. The copies
// leave the session again after the report, and their files are removed: a copy left
// in session would stand in for the copy of another folder's model of the same name,
// or of a version saved anew, and a later save of the session would write it into the
// user's folder.
void compareVersions(const std::string& name, int firstVersion, int secondVersion) {
    std::string folder;
    std::string base;
    std::string type;
    splittFileNameToPathAndNameAndType(name, &folder, &base, &type);
    const int versions[2] = {firstVersion, secondVersion};
    std::string sources[2];
    std::string copies[2];
    for (int i = 0; i < 2; ++i) {
        sources[i] = versionFile(name, versions[i]);
        copies[i] = folder + base + "_version_" + std::to_string(versions[i]) + "_." + type;
    }
    for (int i = 0; i < 2; ++i) {
        if (platform::exists(copies[i])) {
            refuse(diffVersionsName,
                   "sorry, could not copy file from <" + sources[i] + "> to <" + copies[i] + ">: file exist => break");
            return;
        }
    }
    for (int i = 0; i < 2; ++i) {
        copyName state = copyNameFree(copies[i]);
        if (state != copyName::free) {
            std::string text = "sorry, could not open tmp-file <" + copies[i] + ">";
            if (state == copyName::failed) {
                refuseAfterFailure(diffVersionsName, text);
            } else {
                refuse(diffVersionsName, text);
            }
            return;
        }
    }
    // A copy that failed is reported by the copy; its retrieval then refuses it.
    bool made[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        made[i] = copyFileFromTo(sources[i], copies[i]) == 0;
    }
    ProMdl models[2] = {nullptr, nullptr};
    bool ready = true;
    for (int i = 0; i < 2 && ready; ++i) {
        if (retrieveModelFromPath(copies[i], &models[i]) != PRO_TK_NO_ERROR || models[i] == nullptr) {
            models[i] = nullptr;
            refuseAfterFailure(diffVersionsName, "sorry, could not open tmp-file <" + copies[i] + ">");
            ready = false;
        }
    }
    if (ready) {
        (void)writeDifferenceReport(diffVersionsName, models[0], models[1]);
    }
    for (int i = 0; i < 2; ++i) {
        if (models[i] != nullptr) {
            // A copy left in session would be written into the user's folder by a later
            // save of the session: the run did not end as it should.
            ProError erased = ProMdlErase(models[i]);
            printProError(diffVersionsName, ("ProMdlErase: " + copies[i]).c_str(), erased);
            if (erased != PRO_TK_NO_ERROR) {
                noteFailedWork();
            }
        }
    }
    ProEventProcess();
    for (int i = 0; i < 2; ++i) {
        if (made[i] && platform::exists(copies[i])) {
            platform::removeFile(copies[i]);
        }
    }
}

void diffVersions(commandFrame& frame) {
    std::optional<std::string> file = versionsFile();
    if (!file) {
        return;
    }
    frame.openTraceFile();
    traceStepHeading("diff ProE files\n");
    std::string name;
    int version = -1;
    splittVersionFromFileName(file, &name, &version);
    traceMessage("user selected model <%s> with version <%i>\n", name.c_str(), version);

    std::vector<int> versions = storedVersions(name, version);
    if (versions.size() < 2) {
        refuse(diffVersionsName, "sorry, found for <" + name + "> only one version => break");
    } else {
        std::string candidates;
        for (int stored : versions) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal
            // joined to a temporary string.
            if (!candidates.empty()) {
                candidates += ';';
            }
            candidates += std::to_string(stored);
        }
        hostFailureWatch menu;
        std::optional<std::string> choice = selectMenu(diffVersionsName, candidates, 2, ';');
        std::string first;
        std::string second;
        // One pick is no pair: nothing is compared. Two picks that came back whole are
        // the user's, whatever else the menu met; without them, a menu that met a failed
        // host call is no answer of the user's.
        if (choice && stringSplitt(choice, ';', &first, &second) == 0 && !first.empty() && !second.empty()) {
            compareVersions(name, textToInt(first), textToInt(second));
        } else if (menu.count() > 0) {
            stopAfterFailure(("offer the versions of <" + name + ">").c_str(), menu);
        }
    }
    frame.closeTraceFile(settings.SHOW_TRACEFILE);
}

// ---- Two models ------------------------------------------------------------------------------------

// A model the user picks in the file dialog, retrieved; none when cancelled or refused.
std::optional<ProMdl> chosenModel(const char* title, const std::string& filter) {
    std::optional<std::string> chosen = chooseFile(diffModelsName, title, filter);
    if (!chosen) {
        return std::nullopt;
    }
    std::string name;
    splittVersionFromFileName(chosen, &name, nullptr);
    ProMdl model = nullptr;
    if (retrieveModelFromPath(name, &model) != PRO_TK_NO_ERROR || model == nullptr) {
        refuseAfterFailure(diffModelsName, "sorry, could not retrieve selected model");
        return std::nullopt;
    }
    return model;
}

std::optional<ProMdl> firstModel() {
    ProMdl model = nullptr;
    int current = currentModel(&model);
    if (current < 0) {
        return std::nullopt;
    }
    if (current == 0) {
        return chosenModel("Select the first model to compare", "*.prt,*.asm");
    }
    int kind = isPartOrAssembly(diffModelsName, model);
    if (kind == 0) {
        return std::nullopt;
    }
    if (kind < 0) {
        refuse(diffModelsName, "sorry, this function works only for parts and assemblies => break");
        return std::nullopt;
    }
    return model;
}

void diffModels(commandFrame& frame) {
    frame.openTraceFile();
    traceStepHeading("diff ProE files\n");
    std::optional<ProMdl> first = firstModel();
    // The second model is of the first one's type: without the first one's file name
    // there is no filter to offer.
    std::optional<std::string> firstName = first ? modelFileName(*first, getModelNameWithPath) : std::nullopt;
    if (first && !firstName) {
        noteFailedWork();
    }
    if (firstName) {
        std::string folder;
        std::string name;
        std::string type;
        splittFileNameToPathAndNameAndType(firstName, &folder, &name, &type);
        std::optional<ProMdl> second = chosenModel("Select the second model to compare", "*." + type);
        if (second) {
            // Only shown: a name that could not be had is said, and the comparison goes on.
            std::optional<std::string> secondName = modelFileName(*second, getModelNameWithPath);
            traceMessage("user will compare:\n");
            traceMessage("<%s>\n", firstName->c_str());
            traceMessage("with\n");
            traceMessage("<%s>\n", secondName ? secondName->c_str() : "");
            (void)writeDifferenceReport(diffModelsName, *first, *second);
        }
    }
    frame.closeTraceFile(settings.SHOW_TRACEFILE);
}

}  // namespace

int ShowDiffVersions() {
    return runCommand(diffVersionsName, [](commandFrame& frame) {
        diffVersions(frame);
        frame.showClosingMessage();
    });
}

int ShowDiffModels() {
    return runCommand(diffModelsName, [](commandFrame& frame) {
        diffModels(frame);
        frame.showClosingMessage();
    });
}

// ---- Import of a folder -------------------------------------------------------------------------------

void ImportDirectory(int importType) {
    const char* ownName = "ImportDirectory";
    std::optional<std::string> folder = chooseFolder(ownName, "Select the directory to import");
    // Nothing is listed in a folder that could not be entered: that would be another one.
    if (!folder || setWorkingDirectory(folder) != PRO_TK_NO_ERROR) {
        return;
    }
    std::vector<std::string> files = getFileTypesInWorkingDirectory("*.prt", PRO_FILE_LIST_ALL);
    traceStepHeading("import models\n");
    for (const std::string& file : files) {
        traceMessage("check file <%s>\n", file.c_str());
        ProPath wideFile;
        if (!toWide(wideFile, PRO_PATH_SIZE, file, ownName, "file")) {
            continue;
        }
        ProMdlType sourceType = PRO_TYPE_UNUSED;
        ProError found = ProIntfimportSourceTypeGet(wideFile, importType, &sourceType);
        printProError(ownName, "ProIntfimportSourceTypeGet", found);
        std::string fileFolder;
        std::string name;
        std::string type;
        splittFileNameToPathAndNameAndType(file, &fileFolder, &name, &type);
        ProName wideName;
        if (found != PRO_TK_NO_ERROR || !toWide(wideName, PRO_NAME_SIZE, name, ownName, "model name")) {
            continue;
        }
        ProMdl model = nullptr;
        printProError(ownName, "ProIntfimportModelCreate",
                      ProIntfimportModelCreate(wideFile, importType, sourceType, wideName, nullptr, nullptr, &model));
    }

    std::vector<ProMdl> models = getModelsInSession();
    if (models.empty()) {
        messageDialogError("Import", "sorry, could not import any file :-(");
        return;
    }
    std::optional<std::string> target = chooseFolder(ownName, "Select the directory to save the imported data");
    // A model without a folder is saved into the working directory: it must be the one
    // the user chose.
    if (!target || setWorkingDirectory(target) != PRO_TK_NO_ERROR) {
        return;
    }
    for (ProMdl model : models) {
        (void)saveModel(model, -1);
    }
}

int ImportDirectoryAction() {
    ImportDirectory(VK_INTF_IMPORT_FOREIGN_PART);
    return 0;
}
