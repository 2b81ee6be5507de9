// The workers: opening the models of a kind from the working directory, the generic of
// an instance, the session listing, chosen parameters, cache and file clean-up.
#include "driver.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ProFiles.h"
#include "ProMaterial.h"
#include "ProMfg.h"
#include "ProSolid.h"
#include "alc.h"
#include "failures.h"
#include "hostText.h"
#include "idx.h"
#include "models.h"
#include "modelsMenu.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "noCaseMap.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "structureStep.h"
#include "structureWalk.h"
#include "trace.h"
#include "util.h"

namespace {

// Carries out commands over sets of models or files: list the candidates, trace them, then
// retrieve, display, check or delete them one at a time. The directory commands share openListed
// and differ in the directoryOpener they hand it. Work that needs another folder holds a
// workingDirectoryScope, which changes back on return, and the searches by reference force two
// settings in the same manner. The trace may be off during slow steps and has to be on again
// before results are printed. One item that fails is passed over, and the loop goes on with the
// next.
const char* const noteTitle = "Vostrakel";

// The pointer belongs to the optional passed in, so it is good only while that lives. A temporary,
// as in textOf(getModelName(model)), lasts to the end of the whole call statement, which is long
// enough for a trace line. A missing value becomes empty text, so %s never gets null.
const char* textOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : "";
}

// Turns the trace off only when the setting is 0 or more, while the callers call traceOn without a
// test. A new early return after this call needs its own traceOn.
void traceOffAtWork() {
    if (settings.TRACE_OFF_AT_WORK >= 0) {
        traceOff();
    }
}

// A search that met a failed host call may have missed what it looks for, and "none
// found" would pass for an answer: said with the trace on, and the run ends as a
// failure.
void traceIncompleteSearch(const char* what, const std::string& of, const hostFailureWatch& search) {
    if (search.count() == 0) {
        return;
    }
    {
        forcedTraceBlock shown;
        traceMessage("*** could not search all %s of <%s>: %s\n", what, of.c_str(), search.first().c_str());
    }
    noteFailedWork();
}

// ---- Directory openers ---------------------------------------------------------------------

enum class listStyle {
    numberedInBrackets,  // "<0>: <path>", indented
    plain,               // "<path>", indented
    numbered             // "0: <path>", not indented
};

// What tells one directory command from another: its texts and the switches that openListed tests.
// The four constants below are filled by position, so a new field has to be added at the same
// place in each of them.
struct directoryOpener {
    const char* heading;
    const char* noneFound;  // the note; the trace line is the same text
    bool noneFoundLineEnd;  // whether the trace line ends the line
    const char* listHeader;
    listStyle style;
    bool blankAfterList;
    bool blankBeforeEach;
    bool retrieveAndDisplayLine;  // "try to retrieve and display model", else "try to retrieve model"
    bool assemblyOfMfg;           // show a manufacturing model's assembly first
};

// The first file found is listed as <0>: <path>, and each retrieval line is set off by an empty
// line. doCreateNdfDrawingsWorkDir borrows the noneFound text for its own dialog.
const directoryOpener drawingsOpener = {"open drawings in working directory\n",
                                        "Could not found any drawing in working directory",
                                        true,
                                        "found drawings. try to retrieve and display them:\n",
                                        listStyle::numberedInBrackets,
                                        false,
                                        true,
                                        false,
                                        false};
// The plainest entry: paths without an index, no empty lines and no assembly step.
const directoryOpener layoutsOpener = {"open layouts in working directory\n",
                                       "Could not found any layout in working directory",
                                       true,
                                       "layouts in workingDirectory:\n",
                                       listStyle::plain,
                                       false,
                                       false,
                                       false,
                                       false};
// The one entry with assemblyOfMfg set, and the one whose noneFound line is traced without a line
// end. Its numbered style also keeps the list from being indented.
const directoryOpener mfgOpener = {"open MFG or ASM in working directory\n",
                                   "Could not found any MFG or assembly in working directory",
                                   false,
                                   "try to retrieve and display models:\n",
                                   listStyle::numbered,
                                   false,
                                   false,
                                   false,
                                   true};
// Its files come from genericsInWorkDir and not from a file pattern. It is the one entry that sets
// blankAfterList and retrieveAndDisplayLine.
const directoryOpener genericsOpener = {"open generics in working directory\n",
                                        "Could not found any generic in working directory -> please analyze models",
                                        true,
                                        "found generics:\n",
                                        listStyle::plain,
                                        true,
                                        false,
                                        true,
                                        false};

void traceEachLine(const directoryOpener& opener, const std::string& path) {
    if (opener.retrieveAndDisplayLine) {
        traceMessage("try to retrieve and display model: <%s>\n", path.c_str());
    } else {
        traceMessage("try to retrieve model: <%s>\n", path.c_str());
    }
}

// Retrieves and shows each of files as the opener says; files were listed with the
// trace off at work, and the heading is written already.
void openListed(const directoryOpener& opener, const std::vector<std::string>& files) {
    if (files.empty()) {
        if (opener.noneFoundLineEnd) {
            traceMessage("%s\n", opener.noneFound);
        } else {
            traceMessage("%s", opener.noneFound);
        }
        // The dialog gets the text without a line end, whichever form the trace line had.
        messageDialogNote(noteTitle, opener.noneFound);
        return;
    }
    traceMessage("%s", opener.listHeader);
    // The same condition guards the outdent after the loop, so the depth is level again for either
    // style.
    if (opener.style != listStyle::numbered) {
        traceIndent();
    }
    // The whole list is written before the first retrieval, because the trace may be off from then
    // on.
    for (size_t i = 0; i < files.size(); ++i) {
        switch (opener.style) {
            case listStyle::numberedInBrackets:
                traceMessage("<%i>: <%s>\n", static_cast<int>(i), files[i].c_str());
                break;
            case listStyle::plain:
                traceMessage("<%s>\n", files[i].c_str());
                break;
            case listStyle::numbered:
                traceMessage("%i: <%s>\n", static_cast<int>(i), files[i].c_str());
                break;
        }
    }
    if (opener.style != listStyle::numbered) {
        traceOutdent();
    }
    if (opener.blankAfterList) {
        traceMessage("\n");
    }

    // The return for an empty list lies before this point and so needs no traceOn; a return added
    // below would.
    traceOffAtWork();
    ProMdl last = nullptr;
    for (const std::string& file : files) {
        if (opener.blankBeforeEach) {
            traceMessage("\n");
        }
        traceEachLine(opener, file);
        traceIndent();
        ProMdl model = nullptr;
        // A model counts only when the call reports no error and the handle was filled. A file
        // that fails either test is passed over.
        if (retrieveModelFromPath(file, &model) == PRO_TK_NO_ERROR && model != nullptr) {
            // Keeps the latest success, not the last file: if the third of three files fails, the
            // second one's window is activated at the end.
            last = model;
            ProAssembly assembly = nullptr;
            // The left-hand test keeps ProMfgAssemGet from being called for the other openers. The
            // mfg list holds *.asm files as well; where the call gives no assembly, only the model
            // itself is displayed.
            if (opener.assemblyOfMfg && ProMfgAssemGet(model, &assembly) == PRO_TK_NO_ERROR && assembly != nullptr) {
                traceMessage("-> display the asm of the mfg\n");
                displayModel(assembly, 1);
            }
            displayModel(model, 1);
        }
        traceOutdent();
    }
    // Still null when no file could be retrieved, and then no window is activated.
    if (last != nullptr) {
        activateModelWindow(last);
    }
    traceOn();
}

// Writes the heading first, searches with the trace off at work, and has the trace on again before
// openListed writes its list. The filter may hold several patterns joined by commas, as in
// *.mfg,*.asm. PRO_FILE_LIST_LATEST asks for the newest version of each file, so older versions
// are not opened beside it.
void openInWorkDir(const directoryOpener& opener, const char* filter) {
    traceStepHeading("%s", opener.heading);
    traceOffAtWork();
    std::vector<std::string> files = getFileTypesInWorkingDirectory(filter, PRO_FILE_LIST_LATEST);
    traceOn();
    openListed(opener, files);
}

// The generics of the working directory, searched with the trace off at work.
std::vector<std::string> genericsInWorkDir() {
    std::vector<std::string> generics;
    traceOffAtWork();
    std::optional<std::string> workingDirectory = getWorkingDirectory();
    // Without a known working directory the list stays empty, which both callers treat as no
    // generic found.
    if (workingDirectory) {
        searchGenericsInWorkingDirectory(*workingDirectory, &generics);
    }
    traceOn();
    return generics;
}

}  // namespace

void doDisplayDrawingsInWorkDir() {
    openInWorkDir(drawingsOpener, "*.drw");
}

void doDisplayLayoutsInWorkDir() {
    openInWorkDir(layoutsOpener, "*.lay");
}

void doDisplayMfgOrAsmInWorkDir() {
    openInWorkDir(mfgOpener, "*.mfg,*.asm");
}

// Cannot go through openInWorkDir, as generics are found by a search and not by a pattern. It
// writes the heading itself because openListed expects it to be there already.
void doDisplayGenericsInWorkDir() {
    traceStepHeading("%s", genericsOpener.heading);
    openListed(genericsOpener, genericsInWorkDir());
}

// ---- Drawings ---------------------------------------------------------------------------------------

void doCreateNdfDrawingsWorkDir() {
    traceStepHeading("ndf drawings in working directory\n");
    bool complete = false;
    std::vector<std::string> drawings = getFileTypesInWorkingDirectory("*.drw", PRO_FILE_LIST_LATEST, &complete);
    if (!complete) {
        // A drawing the listing left out gets no files, and "none found" is no answer.
        forcedTraceBlock shown;
        traceMessage("*** could not list all drawings of the working directory -> their ndf files are missing\n");
        noteFailedWork();
    } else if (drawings.empty()) {
        messageDialogNote(noteTitle, drawingsOpener.noneFound);
        return;
    }
    for (const std::string& path : drawings) {
        traceMessage("try to retrieve model: <%s>\n", path.c_str());
        traceIndent();
        ProMdl drawing = nullptr;
        if (retrieveModelFromPath(path, &drawing) == PRO_TK_NO_ERROR && drawing != nullptr) {
            displayModel(drawing, -1);
            doCreateNdfCurrentModel(drawing);
        } else {
            forcedTraceBlock shown;
            traceMessage("*** could not retrieve <%s> -> no ndf files\n", path.c_str());
            noteFailedWork();
        }
        traceOutdent();
    }
}

void doDisplayDrawingsStructure(ProMdl model) {
    // Entered before the trace goes off, so that a folder that cannot be entered is seen.
    workingDirectoryScope scope;
    if (scope.enter(getModelPath(model).value_or("")) != PRO_TK_NO_ERROR) {
        // Analysed elsewhere, the structure would not be the model's.
        noteFailedWork();
        return;
    }
    traceOffAtWork();
    std::vector<visitModelStruct> structure;
    std::vector<ProMdl> models;
    doAnalyzeModelStruct(model, &structure, &models);
    doPrintModifiedModels(models);
    traceOn();

    std::vector<ProMdl> drawings;
    getDrawingsFromModelStruct(structure, &drawings);
    if (drawings.empty()) {
        traceMessage("Could not found any drawing in structure\n");
        messageDialogNote(noteTitle, "Could not found any drawing in structure");
        return;
    }
    traceStepHeading("display drawings ...\n");
    traceMessage("found drawings in structure:\n");
    traceIndent();
    for (size_t i = 0; i < drawings.size(); ++i) {
        traceMessage("%i: <%s>\n", static_cast<int>(i), textOf(getModelName(drawings[i])));
    }
    traceOutdent();
    traceOffAtWork();
    for (ProMdl drawing : drawings) {
        displayModel(drawing, 1);
    }
    activateModelWindow(drawings.back());
    traceOn();
}

// ---- Generics against the index file --------------------------------------------------------

namespace {

// Erases the models that entered the session since `before` was taken, as far as the
// host lets go of them: a displayed model stays, and so does one another model still
// needs. What was in session before is the user's and is never erased.
void eraseModelsBroughtIn(const char* ownName, const std::unordered_set<ProMdl>& before) {
    // The session now, less the snapshot: with A and B before and A, B, C and D now, added holds C
    // and D.
    std::vector<ProMdl> added;
    for (ProMdl model : getModelsInSession()) {
        if (before.count(model) == 0) {
            added.push_back(model);
        }
    }
    // The host lets go of a model another one needs only once that one is gone: take
    // them against the session's order and go round again while a round erases one.
    std::reverse(added.begin(), added.end());
    // Suppose the list is P, A and A needs P. The first round finds P in use and keeps it, then
    // erases A; the second round erases P and the list is empty. A round that erases nothing
    // leaves the flag false and ends the loop, so models the host holds on to cannot keep it
    // running.
    bool erased = true;
    while (erased && !added.empty()) {
        erased = false;
        std::vector<ProMdl> kept;
        for (ProMdl model : added) {
            ProError result = ProMdlErase(model);
            if (result == PRO_TK_NO_ERROR) {
                erased = true;
                continue;
            }
            // In use is the expected answer for a model that is displayed or still needed, so it
            // is not reported. Any other error is printed, but the model is kept for a further
            // round either way.
            if (result != PRO_TK_E_IN_USE) {
                printProError(ownName, "ProMdlErase", result);
            }
            kept.push_back(model);
        }
        // Only what could not be erased goes into the next round, in the same order.
        added = std::move(kept);
    }
    // Called once after the last round, not for each model.
    ProEventProcess();
}

}  // namespace

void doDisplayWrongGenericsInWorkDir() {
    const char* ownName = "doDisplayWrongGenericsInWorkDir";
    traceStepHeading("open wrong generics in working directory <%s>\n", textOf(getWorkingDirectory()));
    // Each generic's check walks it and looks for its folder's index file: held for the
    // whole folder, the folder is listed once, not once per generic.
    drawingSearchPass pass;
    std::vector<std::string> generics = genericsInWorkDir();
    for (const std::string& path : generics) {
        traceMessage("check generic <%s>\n", path.c_str());
        traceIndent();
        regenerationFailed = -1;
        std::unordered_set<ProMdl> before;
        for (ProMdl model : getModelsInSession()) {
            before.insert(model);
        }
        traceOffAtWork();
        ProMdl generic = nullptr;
        ProError retrieved = retrieveModelFromPath(path, &generic);
        traceOn();
        if (retrieved != PRO_TK_NO_ERROR || generic == nullptr) {
            traceMessage("*** could not retrieve model <%s>!\n", path.c_str());
        } else {
            if (checkGenericAgainstTheIdxFile(generic) != 0 || regenerationFailed >= 0) {
                displayModel(generic, 1);
            }
            eraseModelsBroughtIn(ownName, before);
        }
        traceOutdent();
    }
    if (generics.empty()) {
        messageDialogNote(noteTitle, "Could not found any generic in working directory -> please check models");
    }
}

void doCheckActiveGeneric(ProMdl model) {
    traceStepHeading("check generic <%s>\n", textOf(getModelName(model)));
    // A negative setting is passed on as 0, other values as they are: -1 gives 0, 2 gives 2. The
    // regeneration comes first, so the check sees the model as it is afterwards.
    regenerateModel(model, settings.REGENERATE_MODELS >= 0 ? settings.REGENERATE_MODELS : 0);
    checkGenericAgainstTheIdxFile(model);
}

// ---- The generic of an instance --------------------------------------------------------------

void doDisplayHigherGeneric() {
    traceStepHeading("open higher generic\n");
    ProMdl model = nullptr;
    // An error and a null handle are treated alike, here and for the generic below. Each ends with
    // a trace line and a dialog, and no window is changed.
    if (getCurrentModel(&model) != PRO_TK_NO_ERROR || model == nullptr) {
        traceMessage("no current/active model!!!\n");
        messageDialogNote(noteTitle, "no current/active model!!!");
        return;
    }
    std::optional<std::string> name = getModelName(model);
    ProMdl generic = nullptr;
    if (getGenericModelId(model, &generic) != PRO_TK_NO_ERROR || generic == nullptr) {
        traceMessage("*** could not get the modelId of the generic for model <%s>!!!\n", textOf(name));
        messageDialogNote(noteTitle, "Could not get the generic of the active model!!!");
        return;
    }
    traceMessage("found generic of model <%s>: <%s>\n", textOf(name), textOf(getModelName(generic)));
    displayModel(generic, 1);
    activateModelWindow(generic);
}

// ---- Chosen parameters ------------------------------------------------------------------------

void doPrintModelsWithFiltertParameter(const std::vector<ProMdl>& models, const std::optional<std::string>& names) {
    traceStepHeading("model(s) with filtert parameter(s):\n");
    // How often each name was asked for: a parameter prints once per entry naming it.
    std::unordered_map<std::string, int> wanted;
    // Without names the map stays empty, and each model gets its name line and nothing more.
    if (names) {
        nextToken tokens(names, ';');
        for (std::optional<std::string> entry = tokens.next(); entry; entry = tokens.next()) {
            // A new name starts at 0 and is counted in lower case: Mass;MASS;length gives mass 2
            // and length 1, so a parameter MASS prints twice.
            ++wanted[platform::lowerCase(*entry)];
        }
    }
    for (ProMdl model : models) {
        traceMessage("%s:\n", textOf(getModelName(model)));
        std::vector<parameterData> parameters;
        visitModelParameter(model, &parameters);
        traceIndent();
        for (const parameterData& parameter : parameters) {
            // Lowered in the same way as the names were when counted, or the two would not meet.
            // The output follows the order of the model's parameters, not that of the names asked
            // for.
            auto asked = wanted.find(platform::lowerCase(parameter.parameterName));
            // asked is compared with end() before it is read, since for a parameter nobody named
            // there is no entry behind it.
            for (int i = 0; asked != wanted.end() && i < asked->second; ++i) {
                traceMessage("<%s>: <%s>\n", parameter.parameterName.c_str(), parameter.parameterValue.c_str());
            }
        }
        traceOutdent();
        traceMessage("\n");
    }
}

// ---- Cache files whose models are gone -----------------------------------------------------------

namespace {

// What existModel answers besides 1 and -1: the host could not tell (the folder could
// not be entered or listed), so nothing may be deleted on the answer.
constexpr int couldNotCheck = 0;

// A file name without the version the host lists as its last extension ("bolt.prt" of
// "bolt.prt.3"), as the host's filters match it; the name itself when it has none.
std::string_view withoutListedVersion(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() ||
        name.find_first_not_of("0123456789", dot + 1) != std::string_view::npos) {
        return name;
    }
    return name.substr(0, dot);
}

// A name the host's filter takes as it stands: one pattern without wildcards, as a
// look-up in a listing of the whole folder answers it.
bool isPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("*?,") == std::string_view::npos && name.front() != ' ' &&
           name.front() != '\t' && name.back() != ' ' && name.back() != '\t';
}

// The model folders a sweep asks about, each listed once through the host: a sweep asks
// for one file per cache, mostly of few folders, and a listing per question would cost
// the whole folder each time. A file counts under its name and under its name without
// the version, with the number of files standing for each, so that what the sweep
// removes goes out of the answers.
class modelFolders {
  public:
    // 1 a file of that folder and name (any version) exists, -1 none, couldNotCheck.
    int exists(const std::string& folder, const std::string& file) {
        if (!isPlainName(file)) {
            return listMatching(folder, file);
        }
        const listing& held = listingOf(folder);
        if (!held.listed) {
            return couldNotCheck;
        }
        auto found = held.names.find(file);
        return found != held.names.end() && found->second > 0 ? 1 : -1;
    }
    // Removes a file; a held listing of its folder loses it.
    int remove(const std::string& path) {
        int result = platform::removeFile(path);
        size_t slash = path.find_last_of("\\/");
        if (result != 0 || slash == std::string::npos) {
            return result;
        }
        auto held = folders_.find(keyOf(std::string_view(path).substr(0, slash + 1)));
        if (held != folders_.end() && held->second.listed) {
            std::string_view name = std::string_view(path).substr(slash + 1);
            count(held->second, name, -1);
        }
        return result;
    }

  private:
    struct listing {
        bool listed = false;
        platform::NoCaseMap<int> names;
    };

    // The same folder however its separators are written.
    static std::string keyOf(std::string_view folder) {
        std::string key = platform::lowerCase(folder);
        std::replace(key.begin(), key.end(), '/', '\\');
        return key;
    }
    static void count(listing& held, std::string_view name, int step) {
        std::string_view base = withoutListedVersion(name);
        for (std::string_view key : {name, base}) {
            held.names.try_emplace(std::string(key), 0).first->second += step;
            if (base == name) {
                break;
            }
        }
    }

    // Lists in the folder and changes back; false when the host could not give the whole
    // listing, the folder could not be entered, or there would be no way back.
    static bool listIn(const std::string& folder, const std::string& filter, int option,
                       std::vector<std::string>* files) {
        workingDirectoryScope scope;
        if (scope.enter(folder) != PRO_TK_NO_ERROR) {
            return false;
        }
        bool complete = false;
        *files = getFileTypesInWorkingDirectory(filter, option, &complete);
        return complete;
    }

    const listing& listingOf(const std::string& folder) {
        auto [held, added] = folders_.try_emplace(keyOf(folder));
        if (added) {
            std::vector<std::string> files;
            held->second.listed = listIn(folder, "*", PRO_FILE_LIST_ALL, &files);
            if (held->second.listed) {
                held->second.names.reserve(files.size() * 2);
                for (const std::string& file : files) {
                    size_t slash = file.find_last_of("\\/");
                    count(held->second, std::string_view(file).substr(slash == std::string::npos ? 0 : slash + 1), 1);
                }
            }
        }
        return held->second;
    }

    // A name with wildcards is a pattern to the host: asked as it stands.
    static int listMatching(const std::string& folder, const std::string& file) {
        std::vector<std::string> files;
        if (!listIn(folder, file, PRO_FILE_LIST_LATEST, &files)) {
            return couldNotCheck;
        }
        return files.empty() ? -1 : 1;
    }

    std::unordered_map<std::string, listing> folders_;
};

int existModelIn(modelFolders& folders, const std::string& path) {
    std::string folder;
    std::string file;
    splittFileNameToPathAndFileName(path, &folder, &file);
    if (platform::kind(folder) != platform::Kind::Folder) {
        return -1;
    }
    return folders.exists(folder, file);
}

}  // namespace

int existModel(const std::string& path) {
    modelFolders folders;
    return existModelIn(folders, path);
}

void removeUnusedAlcFiles(const std::string& dir) {
    std::optional<std::vector<platform::Entry>> entries = platform::listFolder(dir);
    if (!entries) {
        return;
    }
    modelFolders folders;
    for (const platform::Entry& entry : *entries) {
        // A folder is never a cache file, and never removed.
        if (!entry.regular) {
            continue;
        }
        std::string cacheFile = dir + entry.name;
        traceMessage("check <%s>\n", cacheFile.c_str());
        alcFileInfo header;
        std::vector<alcStructInfo> list;
        if (readAlcFile(cacheFile, &header, &list) < 0) {
            continue;
        }
        traceIndent();
        std::string modelFile = header.path + header.name;
        if (platform::kind(header.path) != platform::Kind::Folder) {
            traceMessage("path <%s> not exist: -> remove alc file <%s>\n", header.path.c_str(), cacheFile.c_str());
            folders.remove(cacheFile);
        } else if (header.modelIs == modelIsInstance || header.modelIs == modelIsInstanceAndGeneric) {
            traceMessage("<%s> is instance -> ignore it -> check it with the generic\n", cacheFile.c_str());
        } else {
            // One answer serves both questions about a generic: asked twice, a host that
            // fails once could say it exists and then that it does not.
            int exists = existModelIn(folders, modelFile);
            if (exists == couldNotCheck) {
                // Kept, the cache may be one of a model that is gone.
                traceMessage("*** could not check <%s> -> alc-file kept\n", modelFile.c_str());
                noteFailedWork();
            } else {
                if (header.modelIs == modelIsGeneric) {
                    if (exists == 1) {
                        traceMessage("<%s> model exists. Do not need further checks ...\n", modelFile.c_str());
                    } else {
                        traceMessage("generic <%s> not exists -> check also the structure!\n", modelFile.c_str());
                        std::vector<alcStructInfo> instances;
                        readAlcStructRecursiveGeneric(modelFile, &instances);
                        for (const alcStructInfo& instance : instances) {
                            std::string instanceCache = getAlcFileName(instance.path + instance.name);
                            if (instanceCache.empty()) {
                                traceMessage(
                                    "*** alc file (instance) could not be removed: could not get alc file: <%s>\n",
                                    instance.name.c_str());
                                continue;
                            }
                            traceMessage("remove alc file (instance) <%s>\n", instanceCache.c_str());
                            folders.remove(instanceCache);
                        }
                    }
                }
                if (exists == -1) {
                    traceMessage("remove alc file <%s>\n", cacheFile.c_str());
                    folders.remove(cacheFile);
                } else {
                    traceMessage("<%s> model exists. Do not need further checks ...\n", modelFile.c_str());
                }
            }
        }
        traceOutdent();
    }
}

void doCheckAlcFiles(const std::string& dir) {
    workingDirectoryScope scope;
    if (scope.enterForWork(dir) != PRO_TK_NO_ERROR) {
        return;
    }
    traceMessage("check alc-files:\n");
    traceIndent();
    removeUnusedAlcFiles(dir);
    traceOutdent();
}

// ---- External references, the session ------------------------------------------------------------

void doPrintExternReferences(ProMdl model, int referenceType) {
    traceStepHeading("try to print ext references of the current model\n");
    printExternReferences(model, referenceType);
}

namespace {

// One model of the session listing, below its name line.
void traceSessionModel(const char* ownName, ProMdl model, ProMdlType type, const std::optional<std::string>& folder,
                       const std::optional<std::string>& workingDirectory) {
    // The path is left out when it is the working directory, compared without regard to case. If
    // the working directory is unknown, each known path is printed.
    if (folder && !(workingDirectory && platform::equalsNoCase(*folder, *workingDirectory))) {
        traceMessage("path: <%s>\n", folder->c_str());
    }
    if (isInstanceModel(model) == 1) {
        // Only 0 prints as verified; any other value gives the Not0k line.
        int verified = isInstanceVerified(model);
        ProMdl generic = nullptr;
        std::optional<std::string> genericName;
        // If the generic cannot be had, genericName stays missing and the line shows an empty
        // name.
        if (getGenericModelId(model, &generic) == PRO_TK_NO_ERROR && generic != nullptr) {
            genericName = getModelName(generic);
        }
        if (verified == 0) {
            traceMessage("instance => isVerified: 0k, generic: <%s>\n", textOf(genericName));
        } else {
            traceMessage("instance => isVerified: Not0k, generic: <%s>\n", textOf(genericName));
        }
    }
    // Not an else branch: a model can be an instance and a generic at once, and then gets both
    // lines.
    if (isGenericModel(model) == 1) {
        traceMessage("generic\n");
    }
    // Parts and assemblies are solids, so their handles can go to a ProSolid call; the handle of a
    // drawing could not.
    if (type == PRO_PART || type == PRO_ASSEMBLY) {
        int status = 0;
        ProError result = ProSolidRegenerationstatusGet(model, &status);
        printProError(ownName, "ProSolidRegenerationstatusGet", result);
        // status is used only after a good result; the 0 it starts with would otherwise be printed
        // as if the host had given it.
        if (result == PRO_TK_NO_ERROR) {
            printRegenerationStatus(status);
        }
    }
    if (type == PRO_PART) {
        ProMaterial material = {};
        // A failed call just leaves the line out. The name is wide text in an array of
        // PRO_NAME_SIZE, hence the conversion before it is traced.
        if (ProMaterialCurrentGet(model, &material) == PRO_TK_NO_ERROR) {
            traceMessage("material: <%s>\n", fromWide(material.name, PRO_NAME_SIZE).c_str());
        }
    }
    if (settings.PARAMETERS_TO_SHOW) {
        // Split at commas, whereas doPrintModelsWithFiltertParameter splits its names at
        // semicolons. A name whose lookup fails prints nothing; one found without a value prints
        // an empty value.
        nextToken tokens(settings.PARAMETERS_TO_SHOW, ',');
        for (std::optional<std::string> name = tokens.next(); name; name = tokens.next()) {
            std::optional<std::string> value;
            if (getModelParameter(model, *name, &value) == PRO_TK_NO_ERROR) {
                traceMessage("parameter: <%s> value: <%s>\n", name->c_str(), textOf(value));
            }
        }
    }
    traceMessage("\n");
}

void traceExists(const std::string& path) {
    if (platform::exists(path)) {
        traceMessage("<%s> ok\n", path.c_str());
    } else {
        traceMessage("<%s> NOK\n", path.c_str());
    }
}

}  // namespace

// Lists the models in session, then tests whether the entries of search_path exist, then the
// entries inside the files that search_path_file names. The working directory is read once, so
// each model's path is compared with the same folder.
void doShowModelsInSession() {
    const char* ownName = "doShowModelsInSession";
    traceStepHeading("get models in session:\n");
    std::optional<std::string> workingDirectory = getWorkingDirectory();
    traceMessage("workingDirectory is set to: <%s>\n", textOf(workingDirectory));
    traceMessage("\n");

    std::vector<ProMdl> models = getModelsInSession();
    for (size_t i = 0; i < models.size(); ++i) {
        ProMdl model = models[i];
        // If the type cannot be read, this start value matches neither part nor assembly, and the
        // lines for those kinds are left out.
        ProMdlType type = PRO_TYPE_UNUSED;
        printProError(ownName, "ProMdlTypeGet", ProMdlTypeGet(model, &type));
        std::optional<std::string> folder = getModelPath(model);
        std::optional<std::string> name = getModelName(model);
        // A star marks a modified model: index 3 with the name BOLT reads 3: <BOLT>*.
        if (isModelModified(model) == 1) {
            traceMessage("%i: <%s>*\n", static_cast<int>(i), textOf(name));
        } else {
            traceMessage("%i: <%s>\n", static_cast<int>(i), textOf(name));
        }
        traceIndent();
        traceSessionModel(ownName, model, type, folder, workingDirectory);
        traceOutdent();
    }

    traceMessage("\n");
    traceMessage("search path:\n");
    std::vector<std::string> searchPath;
    // Takes both a positive result and a filled list; otherwise only the heading above appears.
    if (getConfigProOptions("search_path", &searchPath) > 0 && !searchPath.empty()) {
        traceMessage("\n");
        traceMessage("check search_path:\n");
        traceIndent();
        for (const std::string& entry : searchPath) {
            traceExists(entry);
        }
        traceOutdent();
    }

    std::vector<std::string> searchPathFiles;
    if (getConfigProOptions("search_path_file", &searchPathFiles) > 0 && !searchPathFiles.empty()) {
        traceMessage("\n");
        traceMessage("check search_path_file:\n");
        traceIndent();
        for (const std::string& file : searchPathFiles) {
            std::vector<textFileLine> lines;
            // A file that cannot be read is passed over without a line of its own. As this comes
            // before the inner indent, the depth stays level.
            if (readTextFile(file, &lines) < 0) {
                continue;
            }
            traceMessage("check entries in <%s>:\n", file.c_str());
            traceIndent();
            for (const textFileLine& line : lines) {
                if (platform::exists(line.text)) {
                    // The number is the entry's line in its own file, so an entry marked NOK below
                    // can be found there.
                    traceMessage("%i <%s> ok\n", line.lineNumber, line.text.c_str());
                } else {
                    traceMessage("%i <%s> NOK\n", line.lineNumber, line.text.c_str());
                }
            }
            traceOutdent();
        }
        traceOutdent();
    }
}

// ---- References and top models ---------------------------------------------------------------------

namespace {

// One list joined by commas, in the same form as the filter of the mfg opener.
const char* const referenceFilter = "*.prt,*.asm,*.drw,*.lay,*.mfg,*.frm,*.sec,*.dgm";

// Drawings are found by their references to a model for as long as this lives; the two
// settings are as before afterwards.
class drawingSearchByReference {
  public:
    // The initialisers run before the body, so the old values are saved before the two settings
    // are overwritten.
    drawingSearchByReference()
        : searchForDrawings_(settings.SEARCH_FOR_DRAWINGS), byReference_(settings.SEARCH_DRAWINGS_BY_REFERENCE) {
        settings.SEARCH_FOR_DRAWINGS = 1;
        settings.SEARCH_DRAWINGS_BY_REFERENCE = 1;
    }
    // Runs on each way out, so the early returns in doGetReference put the settings back too.
    ~drawingSearchByReference() {
        settings.SEARCH_FOR_DRAWINGS = searchForDrawings_;
        settings.SEARCH_DRAWINGS_BY_REFERENCE = byReference_;
    }
    // A copy would put the saved values back a second time, at a moment of its own.
    drawingSearchByReference(const drawingSearchByReference&) = delete;
    drawingSearchByReference& operator=(const drawingSearchByReference&) = delete;

  private:
    int searchForDrawings_;
    int byReference_;
};

// Retrieves and shows each path in a new window with the trace off at work, then
// activates the last one retrieved.
void openPaths(const std::vector<const std::vector<std::string>*>& lists) {
    traceOffAtWork();
    ProMdl last = nullptr;
    // The lists come as pointers, so several can be taken in the given order without copying their
    // paths. The vectors have to outlive the call, as the callers' local ones do.
    for (const std::vector<std::string>* list : lists) {
        for (const std::string& path : *list) {
            ProMdl model = nullptr;
            if (retrieveModelFromPath(path, &model) == PRO_TK_NO_ERROR && model != nullptr) {
                displayModel(model, 1);
                // Counts across all lists: if nothing in the second can be retrieved, the last
                // model of the first is activated.
                last = model;
            }
        }
    }
    if (last != nullptr) {
        activateModelWindow(last);
    }
    traceOn();
}

// The title has to bring its own line end. An empty list shows as the title alone.
void tracePaths(const char* title, const std::vector<std::string>& paths) {
    traceMessage("\n");
    traceMessage("%s", title);
    traceIndent();
    for (const std::string& path : paths) {
        traceMessage("%s\n", path.c_str());
    }
    traceOutdent();
}

}  // namespace

void doGetReference(int check, int displayFound) {
    drawingSearchByReference forced;
    ProMdl model = nullptr;
    if (getCurrentModel(&model) != PRO_TK_NO_ERROR || model == nullptr) {
        return;
    }
    hostFailureWatch search;
    std::string name = getModelName(model).value_or("");
    workingDirectoryScope scope;
    if (scope.enter(getModelPath(model).value_or("")) != PRO_TK_NO_ERROR) {
        traceIncompleteSearch("references", name, search);
        return;
    }
    std::string spec = getModelNameWithPath(model).value_or("");
    if (displayFound < 0) {
        traceStepHeading("find references for <%s>\n", name.c_str());
    } else {
        traceStepHeading("display references for <%s>\n", name.c_str());
    }

    traceOffAtWork();
    std::vector<std::string> references;
    findReferences(spec, settings.REFERENCE_SEARCH_PATH, referenceFilter, check, settings.RETRIEVE_INST_RECURSIVE,
                   &references);
    traceOn();
    traceIncompleteSearch("references", name, search);
    if (references.empty()) {
        traceMessage("Could not found any reference\n");
        messageDialogNote(noteTitle, "Could not found any reference");
        return;
    }
    printReferences(name, references);

    if (displayFound >= 0) {
        traceMessage("\n");
        traceMessage("try to retrieve and display models ...\n");
        for (size_t i = 0; i < references.size(); ++i) {
            traceMessage("%i: <%s>\n", static_cast<int>(i), references[i].c_str());
        }
        openPaths({&references});
    }
}

void GetTopObjects(int open) {
    drawingSearchByReference forced;
    std::vector<std::string> genericModels;
    std::vector<std::string> realTopObjects;
    std::vector<std::string> topObjectsOther;
    hostFailureWatch search;
    std::optional<std::string> workingDirectory = getWorkingDirectory();
    traceStepHeading("find top objects in workingdirectory <%s>\n", textOf(workingDirectory));
    traceOffAtWork();
    traceIndent();
    getTopModels(workingDirectory, &realTopObjects, &genericModels, &topObjectsOther);
    traceOutdent();
    traceOn();
    traceIncompleteSearch("top objects", textOf(workingDirectory), search);

    tracePaths("top objects without any reference:\n", realTopObjects);
    tracePaths("top objects who are in a drawing or are dependencies:\n", topObjectsOther);
    tracePaths("top objects who are generic models:\n", genericModels);

    if (open > 0) {
        traceMessage("\n");
        traceMessage("try to open the models ...\n");
        if (realTopObjects.empty() && topObjectsOther.empty()) {
            openPaths({&genericModels});
        } else {
            openPaths({&realTopObjects, &topObjectsOther});
        }
    }
}

// ---- Files by pattern ---------------------------------------------------------------------------------

void doCleanUpWorkingDirectory() {
    traceStepHeading("clean up working directory\n");
    traceMessage("try to clean working directory <%s>: <%s>\n", textOf(getWorkingDirectory()),
                 textOf(settings.FILES_TO_CLEAN_IN_WORKING_DIRECTORY));
    nextToken tokens(settings.FILES_TO_CLEAN_IN_WORKING_DIRECTORY, ';');
    for (std::optional<std::string> entry = tokens.next(); entry; entry = tokens.next()) {
        trimString(*entry);
        // An empty pattern is no pattern: a host that lists everything for it would have
        // every file of the folder deleted.
        if (entry->empty()) {
            continue;
        }
        bool complete = false;
        std::vector<std::string> files = getFileTypesInWorkingDirectory(*entry, PRO_FILE_LIST_ALL, &complete);
        if (!complete) {
            // What the listing left out is not deleted, and "nothing to delete" is no answer.
            forcedTraceBlock shown;
            traceMessage("*** could not list <%s> of the working directory -> not all deleted\n", entry->c_str());
            noteFailedWork();
        }
        traceMessage("check file type <%s>\n", entry->c_str());
        traceIndent();
        for (const std::string& file : files) {
            traceMessage("try delete <%s>\n", file.c_str());
            if (platform::removeFile(file) != 0) {
                traceMessage("could not delete file ...\n");
            }
        }
        traceOutdent();
    }
}
