// The housekeeping commands: old file versions purged, configured files deleted, the
// session saved and erased, and analysis cache files removed. None needs a current
// model and none works in a model's folder; each shows its trace file as SHOW_TRACEFILE
// says.
#include "actions.h"

#include <optional>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProMdl.h"
#include "ProWindows.h"
#include "alc.h"
#include "driver.h"
#include "failures.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"
#include "trace.h"
#include "util.h"

namespace {

// The folders the commands build live in the host's path fields.
constexpr size_t folderLimit = 259;

void purgeSearchDirectories() {
    workingDirectoryScope scope;
    if (settings.REFERENCE_SEARCH_PATH) {
        nextToken entries(settings.REFERENCE_SEARCH_PATH, ';');
        for (std::optional<std::string> entry = entries.next(); entry; entry = entries.next()) {
            trimString(*entry);
            traceIndent();
            // A folder that cannot be entered is not purged: the purge would take the
            // folder it stayed in. An empty entry names no folder.
            if (!entry->empty() && scope.enterForWork(*entry) == PRO_TK_NO_ERROR) {
                doPurgeWorkingDirectory();
            }
            traceOutdent();
        }
    }
}

void cleanUpWorkingDirectory() {
    if (settings.FILES_TO_CLEAN_IN_WORKING_DIRECTORY) {
        doCleanUpWorkingDirectory();
    } else {
        traceMessage("parameter FILES_TO_CLEAN_IN_WORKING_DIRECTORY not set => nothing to do ...\n");
    }
}

void saveAndEraseSession() {
    const char* ownName = "EraseModels";
    ProMdl unsaved = nullptr;
    traceIndent();
    ProError saved = doSaveModelList(getModelsInSession(), 1, &unsaved);
    traceOutdent();

    traceStepHeading("erase models from session\n");
    // Erasing drops the changes of every model it takes: a model whose changes could not
    // be saved keeps the whole session as it is.
    if (saved != PRO_TK_NO_ERROR) {
        std::optional<std::string> name = getModelName(unsaved);
        traceMessage("*** could not save <%s> -> no model is erased\n", name ? name->c_str() : "");
    } else {
        ProMdl model = nullptr;
        if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
            eraseModelsFromSession(model);
        } else {
            printProError(ownName, "ProMdlEraseNotDisplayed", ProMdlEraseNotDisplayed());
        }
    }

    traceMessage("models in session after erase:\n");
    traceIndent();
    printModelList(getModelsInSession());
    traceOutdent();
}

void removeUnusedCacheFiles() {
    traceStepHeading("remove unused alc files\n");
    if (isEmptyString(settings.ALC_DIRECTORY) != 1) {
        std::string folder = *settings.ALC_DIRECTORY;
        if (folder.back() != '\\' && folder.back() != '/') {
            folder += "\\";
        }
        // A folder cut to fit would be another folder, whose files the sweep removes.
        if (folder.size() > folderLimit) {
            traceMessage("*** ALC_DIRECTORY <%s> is longer than %i characters -> not checked\n",
                         settings.ALC_DIRECTORY->c_str(), static_cast<int>(folderLimit) - 1);
        } else {
            doCheckAlcFiles(folder);
        }
    }
    ProMdl model = nullptr;
    if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
        std::optional<std::string> cacheFile = getAlcFileNameOfModel(model);
        std::string folder;
        std::string file;
        if (!cacheFile) {
            forcedTraceBlock shown;
            traceMessage("*** could not get the alc-file of the current model -> its folder not checked\n");
            noteFailedWork();
        } else if (splittFileNameToPathAndFileName(cacheFile, &folder, &file) == 0 && !folder.empty()) {
            doCheckAlcFiles(folder);
        }
    }
}

// The result of removing is not looked at: a cache file that is not there is passed over.
void removeCacheFile(const std::string& cacheFile, bool ofInstance) {
    if (ofInstance) {
        traceMessage("try to remove instance <%s>\n", cacheFile.c_str());
    } else {
        traceMessage("try to remove <%s>\n", cacheFile.c_str());
    }
    platform::removeFile(cacheFile);
}

void removeStructureCacheFiles(ProMdl model) {
    traceMessage("found current model: delete only alc-files of model struct\n");
    std::vector<visitModelStruct> structList;
    std::vector<ProMdl> modelList;
    doAnalyzeModelStruct(model, &structList, &modelList);
    for (ProMdl member : modelList) {
        if (std::optional<std::string> cacheFile = getAlcFileNameOfModel(member)) {
            removeCacheFile(*cacheFile, false);
        }
    }
}

void removeWorkingDirectoryCacheFiles() {
    traceMessage("found no current model: delete alc-files of the working directory\n");
    bool complete = false;
    std::vector<std::string> files = getProeFilesInWorkingDirectory(PRO_FILE_LIST_LATEST, &complete);
    if (!complete) {
        // The caches of the models the listing left out stay, and "none found" is no answer.
        forcedTraceBlock shown;
        traceMessage("*** could not list the models of the working directory -> not all alc-files removed\n");
        noteFailedWork();
    }
    traceMessage("found <%i> models in workingDirectory\n", static_cast<int>(files.size()));
    for (const std::string& file : files) {
        std::string modelFile;
        splittVersionFromFileName(file, &modelFile, nullptr);
        alcFileInfo header;
        std::vector<alcStructInfo> entries;
        // Only a cache that stands for this file names instances of its own.
        if (readAlcFileOfModel(modelFile, &header, &entries) >= 0 &&
            (header.modelIs == modelIsGeneric || header.modelIs == modelIsInstanceAndGeneric)) {
            for (const alcStructInfo& entry : entries) {
                if (entry.modelIs == modelIsInstance) {
                    removeCacheFile(getAlcFileName(entry.path + entry.name), true);
                }
            }
        }
        removeCacheFile(getAlcFileName(modelFile), false);
    }
}

// Whether the session has no current model: no window is current, or the current one
// shows no model. getCurrentModel answers a host that failed to tell the same way, so
// the host is asked again which it was; only a plain "none" counts.
bool noCurrentModel() {
    int window = 0;
    ProError current = ProWindowCurrentGet(&window);
    if (current == PRO_TK_E_NOT_FOUND) {
        return true;
    }
    ProMdl shown = nullptr;
    return current == PRO_TK_NO_ERROR && ProWindowMdlGet(window, &shown) == PRO_TK_NO_ERROR && shown == nullptr;
}

void removeCacheFiles() {
    traceStepHeading("remove alc files\n");
    ProMdl model = nullptr;
    if (getCurrentModel(&model) == PRO_TK_NO_ERROR) {
        removeStructureCacheFiles(model);
    } else if (noCurrentModel()) {
        removeWorkingDirectoryCacheFiles();
    } else {
        // Without a current model every cache of the working directory goes: a model
        // that could not be had must not be taken for none.
        traceMessage("*** could not get the current model -> no alc-file removed\n");
    }
}

}  // namespace

int PurgeWorkingDirectory() {
    return runCommand("PurgeWorkingDirectory",
                      [](commandFrame& frame) { runTracedWork(frame, false, doPurgeWorkingDirectory); });
}

int PurgeAlcSearchDirectory() {
    return runCommand("PurgeAlcSearchDirectory",
                      [](commandFrame& frame) { runTracedWork(frame, false, purgeSearchDirectories); });
}

int CleanUpWorkingDirectory() {
    return runCommand("CleanUpWorkingDirectory",
                      [](commandFrame& frame) { runTracedWork(frame, false, cleanUpWorkingDirectory); });
}

int EraseModels() {
    return runCommand("EraseModels", [](commandFrame& frame) {
        // The save step saves only with its setting on.
        frame.force(&settingsStruct::SAVE_MODELS_RECURSIVE, 1);
        runTracedWork(frame, false, saveAndEraseSession);
    });
}

int RemoveUnusedAlcFiles() {
    return runCommand("RemoveUnusedAlcFiles",
                      [](commandFrame& frame) { runTracedWork(frame, false, removeUnusedCacheFiles); });
}

int RemoveAlcFiles() {
    return runCommand("RemoveAlcFiles", [](commandFrame& frame) { runTracedWork(frame, false, removeCacheFiles); });
}
