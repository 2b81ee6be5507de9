// Whether a cache file may still stand for its model, the filters that trim a valid
// cache, and the collection of a generic's instances from cache files.
#include <unordered_map>
#include <unordered_set>

#include "alc.h"
#include "idx.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "modelsSave.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Switches in settings hold 1 or -1, so a test against 0 reads them as on or off. This one gates
// the trace lines written per entry; the step headings and the "***" findings are traced without
// asking it.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// The path ends with its separator, so plain joining gives the file: "c:\w\m\" + "a.prt" is
// "c:\w\m\a.prt".
std::string modelFileOf(const alcFileInfo& header) {
    return header.path + header.name;
}

// An entry whose folder is not known has an empty path, and the result is then the bare name.
// readAlcFileOfModel cannot compare a folder in that case, so the cache header goes unchecked.
std::string modelFileOf(const alcStructInfo& entry) {
    return entry.path + entry.name;
}

// The list without the entries `drop` answers true for.
template <typename Drop>
void filterEntries(std::vector<alcStructInfo>* list, Drop drop) {
    // The predicate sees each entry once, in list order and before its texts are moved, so it may
    // read every field. The kept entries replace the list in one step at the end.
    std::vector<alcStructInfo> kept;
    kept.reserve(list->size());
    for (alcStructInfo& entry : *list) {
        if (!drop(entry)) {
            kept.push_back(std::move(entry));
        }
    }
    *list = std::move(kept);
}

// Lower-case name -> first position, so that each look-up costs the same however long
// the list is.
std::unordered_map<std::string, size_t> positionsOf(const std::vector<std::string>& names) {
    std::unordered_map<std::string, size_t> positions;
    for (size_t i = 0; i < names.size(); ++i) {
        // emplace leaves an existing key alone, which is what makes the first position win. For
        // "A.prt", "b.prt", "a.prt" the map holds a.prt at 0 and b.prt at 1. Look-ups must lower
        // the case of their key in the same way.
        positions.emplace(platform::lowerCase(names[i]), i);
    }
    return positions;
}

// One cache file whose instances are being collected: the entries still to look at,
// and the status the collection below it gives.
struct collectedCache {
    const char* ownName = nullptr;  // the name its lines give
    std::string modelFile;
    std::vector<alcStructInfo> entries;
    size_t next = 0;
    int status = 0;
};

// Appends the instances that the cache of modelFile lists and that are not collected yet,
// each followed by its own instances. The first occurrence of a name wins, which also
// ends cycles between cache files. The status is the read's when the cache cannot be
// read, else that of the last new instance's collection (0 for one that could not be
// retrieved), else the read's. The caches open are kept on a stack of their own: a
// family nested however deep costs memory, never call depth.
int collectInstances(const char* ownName, const std::string& modelFile, std::vector<alcStructInfo>* result,
                     std::unordered_set<std::string>* names) {
    const char* internName = "readAlcStructRecursiveGenericIntern";
    std::vector<collectedCache> open;
    // A cache that cannot be read is done at once with the read's status.
    auto enter = [&open](const char* name, std::string file) {
        collectedCache cache;
        cache.ownName = name;
        cache.modelFile = std::move(file);
        alcFileInfo header;
        cache.status = readAlcFileOfModel(cache.modelFile, &header, &cache.entries);
        if (cache.status < 0) {
            cache.entries.clear();
        }
        open.push_back(std::move(cache));
    };
    enter(ownName, modelFile);
    for (;;) {
        collectedCache& cache = open.back();
        if (cache.next < cache.entries.size()) {
            const alcStructInfo& entry = cache.entries[cache.next++];
            if (entry.visitType != visitTypeGeneric || !names->insert(platform::lowerCase(entry.name)).second) {
                continue;
            }
            result->push_back(entry);
            cache.status = 0;
            if (entry.retrieveError < 0) {
                std::string nested = modelFileOf(entry);
                if (debugOn()) {
                    traceMessage("%s (%s) -> in\n", internName, nested.c_str());
                }
                traceIndent();
                enter(internName, std::move(nested));
            } else if (debugOn()) {
                traceMessage("%s: found alc-file with retrieve error: <%s>\n", cache.ownName, entry.name.c_str());
                if (entry.path.empty()) {
                    traceMessage("%s: path in alc-file is empty: <%s>\n", cache.ownName, entry.name.c_str());
                }
            }
            continue;
        }
        int status = cache.status;
        std::string done = std::move(cache.modelFile);
        open.pop_back();
        if (open.empty()) {
            return status;
        }
        traceOutdent();
        if (debugOn()) {
            traceMessage("%s (%s) -> out\n", internName, done.c_str());
        }
        open.back().status = status;
    }
}

// The generic's index file, made by saving the generic when there is none yet. A
// modified generic is not saved only to get it: that would write a version of the
// user's unsaved changes.
std::optional<std::string> idxFileOfGeneric(const alcFileInfo& header) {
    std::optional<std::string> idxFileName;
    // The common case ends here, without touching the model. What follows may retrieve and save
    // the generic, so it is worth reaching only when the search fails.
    if (searchIdxFile(header.path, &idxFileName) == 1) {
        return idxFileName;
    }
    traceMessage("*** could not found idx-file => save generic <%s> to get it ...\n", header.name.c_str());
    std::string name;
    std::string type;
    splittFileNameToNameAndType(header.name, &name, &type);
    ProMdl generic = nullptr;
    // The session is asked first, because a generic already loaded may carry unsaved changes, and
    // these must be tested before any save. One that is not in session is retrieved from its
    // folder and saved without that test.
    if (findModelInSession(name, type, &generic) == PRO_TK_NO_ERROR && generic != nullptr) {
        if (isModelModified(generic) == 1) {
            traceMessage("*** generic <%s> is modified -> it is not saved to get the idx-file\n", header.name.c_str());
            return std::nullopt;
        }
        saveModel(generic, -1);
    } else if (retrieveModel(header.path, name, type, &generic) == PRO_TK_NO_ERROR) {
        saveModel(generic, -1);
    }
    // The search is repeated whether or not the generic was found and saved; its answer alone
    // decides if there is an index file to use.
    traceMessage("try again to get the idx-file ...\n");
    if (searchIdxFile(header.path, &idxFileName) == 1) {
        return idxFileName;
    }
    traceMessage("*** could not found a correct idx-file => generic with no instances ???\n");
    return std::nullopt;
}

// The instance caches of a generic in an instance walk against each other and against
// the folder's index file; result as it stands, or -1.
int checkGenericInstances(const alcFileInfo& header, int result) {
    // Named after the public check, so that the error dialog below shows that name. The check runs
    // in four steps: collect the instances from the caches, test the nested generics, look for
    // index lines without a cached instance, then for cached instances without an index line. A
    // finding turns result to -1 and nothing here turns it back.
    const char* ownName = "checkAlcFile";
    std::string modelFile = modelFileOf(header);

    std::vector<alcStructInfo> collected;
    // A negative status is only traced. It may come from the last nested cache alone, and the
    // instances collected up to then are still compared below.
    if (readAlcStructRecursiveGeneric(modelFile, &collected) < 0) {
        traceMessage("*** could not found a alc file or found instance with errors of model <%s> ...\n",
                     modelFile.c_str());
    }
    if (debugOn()) {
        traceIndent();
        printAlcInfo(header, collected);
        traceOutdent();
    }
    // An empty collection is no finding by itself. If the index lists an instance for this
    // generic, the comparison below misses it and gives -1; if it lists none, result stays as it
    // was.
    if (collected.empty()) {
        traceMessage("found a empty alcFile but it is the current generic -> generic without instances ???\n");
    }

    // A nested generic whose cache holds at most one relation lost its instances.
    traceMessage("check the alc-files for hierarchical instances\n");
    traceIndent();
    for (size_t i = 0; i < collected.size(); ++i) {
        alcFileInfo nestedHeader;
        std::vector<alcStructInfo> nestedList;
        // The read is tested first, since after a failure the header may be only partly filled.
        // Plain instances are skipped too, because a short relation list says nothing about them.
        if (readAlcFileOfModel(modelFileOf(collected[i]), &nestedHeader, &nestedList) < 0 ||
            nestedHeader.modelIs != modelIsInstanceAndGeneric) {
            continue;
        }
        if (debugOn()) {
            traceMessage("%i: check <%s>\n", static_cast<int>(i), collected[i].name.c_str());
        }
        if (nestedList.size() <= 1) {
            traceMessage("*** found an empty alc-file: <%s> => delete it and analyse generic again!!!\n",
                         modelFileOf(collected[i]).c_str());
            // The loop goes on after a deletion, so one check removes the caches of all nested
            // generics that have lost their instances, not just the first.
            deleteAlcFile(modelFileOf(collected[i]));
            result = -1;
        }
    }
    traceOutdent();

    std::optional<std::string> idxFileName = idxFileOfGeneric(header);
    std::vector<idxFileStruct> fullIdx;
    if (!idxFileName || readIdxFile(*idxFileName, &fullIdx) < 0) {
        // No index lines to compare with: deleting every instance cache on that ground
        // would throw away what a later walk can still use.
        return -1;
    }
    // The index file covers the whole folder, so it is narrowed to this generic before comparing.
    // Instances of other generics would otherwise count as missing from the cache.
    std::vector<idxFileStruct> idxLines;
    filterIdxFile(header.name, "", fullIdx, &idxLines);
    if (debugOn()) {
        traceMessage("full idx-file:\n");
        printIdxFileStructList(fullIdx);
        traceMessage("idx-file after filter generic <%s>\n", header.name.c_str());
        printIdxFileStructList(idxLines);
    }

    // The names are copied in the order of collected, so a position found in the map is also an
    // index into collected.
    std::vector<std::string> collectedNames;
    collectedNames.reserve(collected.size());
    for (const alcStructInfo& entry : collected) {
        collectedNames.push_back(entry.name);
    }
    std::unordered_map<std::string, size_t> collectedAt = positionsOf(collectedNames);

    traceMessage("compare the entries in the idx-file with alc-struct\n");
    traceIndent();
    for (size_t j = 0; j < idxLines.size(); ++j) {
        std::string key = idxInstanceKey(idxLines[j]);
        // positionsOf stored its keys in lower case, so the key is lowered here as well; the trace
        // lines keep the index file's own spelling.
        auto match = collectedAt.find(platform::lowerCase(key));
        if (debugOn()) {
            traceMessage("%i: search for instance: <%s> from the idxList in the alcList\n", static_cast<int>(j),
                         key.c_str());
            traceIndent();
            size_t lookedAt = match == collectedAt.end() ? collected.size() : match->second + 1;
            for (size_t k = 0; k < lookedAt; ++k) {
                traceMessage("%i: check if i find the instance in the alcList: <%s>\n", static_cast<int>(k),
                             collected[k].name.c_str());
            }
            if (match != collectedAt.end()) {
                traceMessage("found instance: <%s> in the alcList -> ok\n", collected[match->second].name.c_str());
            }
            traceOutdent();
        }
        if (match != collectedAt.end()) {
            continue;
        }
        // These lines must be seen whatever the trace was switched to for the work.
        bool wasOn = traceEnabled >= 0;
        traceOn();
        traceMessage("\n");
        traceMessage(
            "*** could not find instance <%s> from the idxFile in the alcFile -> must analyse generic <%s>!!!\n",
            key.c_str(), header.name.c_str());
        traceMessage("*** generic model <%s>: instance <%s> could not retrieved => please check generic\n",
                     header.name.c_str(), key.c_str());
        traceMessage("\n");
        // The dialog is optional, while the trace lines above are written in either case.
        if (settings.SHOW_RETRIEVE_ERROR_DIALOG >= 0) {
            std::string text = "generic model <" + header.name + ">: instance <" + key +
                               "> could not retrieved => please check generic";
            // Texts of up to 1023 characters pass unchanged and longer ones are cut, so the trace
            // line and the dialog show the same text.
            text = text.substr(0, 1023);
            traceMessage("%s\n", text.c_str());
            messageDialogError(ownName, text.c_str());
        }
        // Puts the trace back as it was found. Leaving it on would flood the trace for the rest of
        // the walk if the caller had switched it off.
        if (!wasOn) {
            traceOff();
        }
        result = -1;
        // One missing instance is enough to have the generic analysed again, so the search stops
        // and the user sees at most one dialog per check. The comparison in the other direction
        // still runs.
        break;
    }
    traceOutdent();

    // The opposite direction needs only a yes or no per name, so a set does, with its keys in
    // lower case like the look-up below.
    std::unordered_set<std::string> idxKeys;
    for (const idxFileStruct& line : idxLines) {
        idxKeys.insert(platform::lowerCase(idxInstanceKey(line)));
    }
    traceMessage("delete the alc-Files that are not in the idx-File\n");
    traceIndent();
    for (size_t k = 0; k < collected.size(); ++k) {
        const alcStructInfo& entry = collected[k];
        if (debugOn()) {
            traceMessage("%i: search for instance: <%s> from the alcList in the idxList\n", static_cast<int>(k),
                         entry.name.c_str());
        }
        if (idxKeys.count(platform::lowerCase(entry.name)) != 0) {
            if (debugOn()) {
                traceMessage("found instance: <%s> in the idxList -> ok\n", entry.name.c_str());
            }
        } else if (entry.retrieveError >= 0) {
            traceMessage("*** instance <%s> had an error on retrieve -> ignore it ...\n", entry.name.c_str());
        } else {
            traceMessage(
                "*** instance <%s> seems to be not longer exist in generic <%s> -> delete it and reread the "
                "generic!!!\n",
                entry.name.c_str(), header.name.c_str());
            // No break here: each instance that is gone from the index loses its cache file in
            // this one pass.
            deleteAlcFile(modelFileOf(entry));
            result = -1;
        }
    }
    traceOutdent();
    return result;
}

// True when the model of a file name ("a.prt") is in session with unsaved changes.
bool modifiedInSession(const std::string& fileName) {
    std::string name;
    std::string type;
    splittFileNameToNameAndType(fileName, &name, &type);
    ProMdl model = nullptr;
    return initModel(name, type, &model) == PRO_TK_NO_ERROR && model != nullptr && isModelModified(model) == 1;
}

// Where an instance's family is written: the file of the generic at its top. A generic
// that is itself an instance has no file of its own, so its cache header names the next
// generic up. The spec reached and the newest version's time, 0 when the chain ends
// without a file (a generic with neither file nor cache, a cache naming no generic, a
// cycle).
struct genericFile {
    std::string spec;
    long long time = 0;
};

// While the walk holds its folders' listings, the top generic found for a nested
// generic's spec: its instances would read the same caches again.
struct topGenericsHeld {
    long long generation = 0;
    std::unordered_map<std::string, genericFile> bySpec;  // lower-cased spec of a generic without a file
};

topGenericsHeld& heldTopGenerics() {
    static topGenericsHeld held;
    return held;
}

genericFile topGenericFileOf(const alcFileInfo& header) {
    genericFile found{header.path + header.genericName, getFileModificationTime(header.path + header.genericName, 0)};
    if (found.time > 0) {
        return found;
    }
    topGenericsHeld& held = heldTopGenerics();
    long long generation = heldFilesGeneration();
    if (held.generation != generation) {
        held.bySpec.clear();
        held.generation = generation;
    }
    std::string key = platform::lowerCase(found.spec);
    if (generation != 0) {
        auto known = held.bySpec.find(key);
        if (known != held.bySpec.end()) {
            return known->second;
        }
    }
    std::unordered_set<std::string> seen = {key};
    for (;;) {
        alcFileInfo generic;
        std::vector<alcStructInfo> entries;
        if (readAlcFileOfModel(found.spec, &generic, &entries) < 0 || generic.genericName.empty() ||
            (generic.modelIs != modelIsInstance && generic.modelIs != modelIsInstanceAndGeneric)) {
            break;
        }
        std::string next = generic.path + generic.genericName;
        if (!seen.insert(platform::lowerCase(next)).second) {
            break;
        }
        found.spec = next;
        found.time = getFileModificationTime(next, 0);
        if (found.time > 0) {
            break;
        }
    }
    if (generation != 0) {
        held.bySpec.emplace(std::move(key), found);
    }
    return found;
}

// An instance has no file of its own: its structure is its top generic's, so the cache
// is stale once that generic's file is newer or the generic has unsaved changes. A cache
// that names no generic cannot be judged and stands.
int checkInstanceGeneric(const alcFileInfo& header, const std::string& modelFile, int result) {
    if (header.genericName.empty()) {
        traceMessage("model is instance -> do not need to be checked ...\n");
        return result;
    }
    genericFile generic = topGenericFileOf(header);
    traceMessage("model is instance -> check if its generic <%s> is younger then the alcFile\n", generic.spec.c_str());
    if (generic.time == 0) {
        traceMessage("generic file <%s> not found -> check it ...\n", generic.spec.c_str());
        return -1;
    }
    if (generic.time > alcFileTimeOfModel(modelFile)) {
        traceMessage("generic is younger then the alcFile -> check it ...\n");
        result = -1;
    } else {
        traceMessage("alcFile is actual ...\n");
    }
    std::string folder;
    std::string genericName;
    splittFileNameToPathAndFileName(generic.spec, &folder, &genericName);
    if (modifiedInSession(genericName)) {
        traceMessage("generic <%s> is modified -> check it ...\n", genericName.c_str());
        result = -1;
    }
    return result;
}

}  // namespace

// ---- Validity ------------------------------------------------------------------------------------

int checkAlcFile(const alcFileInfo& header) {
    const char* ownName = "checkAlcFile";
    traceMessage("%s (%s) -> in\n", ownName, header.name.c_str());
    traceIndent();
    int result = 1;
    std::string modelFile = modelFileOf(header);
    bool instance = header.modelIs == modelIsInstance || header.modelIs == modelIsInstanceAndGeneric;

    // Each step that applies runs and may add its finding; only caching off, grown
    // settings and a generic that needs no checking end the check early.
    bool done = false;
    if (settings.USE_ALC_FILES < 0) {
        traceMessage("do not use alc-files ...\n");
        result = -1;
        done = true;
    }

    if (!done) {
        traceMessage("check the settings vor RETRIEVE_DEPENDENCIES, RETRIEVE_INST_RECURSIVE and SEARCH_FOR_DRAWINGS\n");
        // A setting that went from NO to YES means relations the cache never looked
        // for; one that went from YES to NO is handled by the filters.
        if (settings.RETRIEVE_INST_RECURSIVE > header.withRetrieveInstances ||
            settings.RETRIEVE_DEPENDENCIES > header.withRetrieveDependencies ||
            settings.SEARCH_FOR_DRAWINGS > header.withSearchForDrawings) {
            if (header.modelIs == modelIsGeneric || header.modelIs == modelIsInstanceAndGeneric) {
                traceMessage("settings have changed -> delete recursive the alc-file of model <%s>\n",
                             modelFile.c_str());
                std::vector<alcStructInfo> instances;
                readAlcStructRecursiveGeneric(modelFile, &instances);
                for (const alcStructInfo& entry : instances) {
                    deleteAlcFile(modelFileOf(entry));
                }
            } else {
                traceMessage("settings have changed -> delete the alc-file of model <%s>\n", modelFile.c_str());
                deleteAlcFile(modelFile);
            }
            result = -1;
            done = true;
        }
    }

    if (!done && header.modelIs == modelIsGeneric) {
        traceMessage("model is generic: check if it is actual current model ...\n");
        if (checkInstancesRecursive < 0) {
            traceMessage("... is not current model or the user do not wants to check generics recursive ...\n");
        } else if (settings.RETRIEVE_INST_RECURSIVE < 0) {
            traceMessage("... it is current model -> but the user do not want the instances recursive\n");
            result = 1;
            done = true;
        } else {
            traceMessage("... it is current model -> try to check the alcFile\n");
            result = checkGenericInstances(header, result);
        }
    }

    if (!done && instance) {
        result = checkInstanceGeneric(header, modelFile, result);
        done = true;
    }

    if (!done) {
        traceMessage("check if the model is younger then the alcFile\n");
        long long modelTime = getFileModificationTime(modelFile, 0);
        long long alcTime = alcFileTimeOfModel(modelFile);
        // Without its file the model shows nothing the cache could stand for.
        if (modelTime == 0) {
            traceMessage("model file <%s> not found -> check it ...\n", modelFile.c_str());
            result = -1;
        } else if (modelTime > alcTime) {
            traceMessage("model is younger then the alcFile -> check it ...\n");
            result = -1;
        } else {
            traceMessage("alcFile is actual ...\n");
        }

        if (modifiedInSession(header.name)) {
            traceMessage("model <%s> is modified -> check it ...\n", header.name.c_str());
            result = -1;
        }
    }

    traceOutdent();
    traceMessage("%s (%s) -> out: %i\n", ownName, header.name.c_str(), result);
    return result;
}

// ---- Filters -------------------------------------------------------------------------------------------

void filterAlcDrawings(std::vector<alcStructInfo>* list) {
    const char* ownName = "filterAlcDrawings";
    traceMessage("%s () -> in\n", ownName);
    traceIndent();
    // Recognised by type alone: a drawing is one whatever the relation it came by.
    filterEntries(list, [](const alcStructInfo& entry) {
        std::string name;
        std::string type;
        splittFileNameToNameAndType(entry.name, &name, &type);
        bool drawing = platform::equalsNoCase(type, "drw");
        if (debugOn()) {
            // Both formats take exactly one text, the entry's name, so the choice between them
            // cannot upset the arguments. Keep it so when changing either.
            traceMessage(drawing ? "filter drawing <%s>\n" : "leave <%s>\n", entry.name.c_str());
        }
        return drawing;
    });
    traceOutdent();
    traceMessage("%s () -> out\n", ownName);
}

// Used to trim a cache written while dependencies were wanted, so that it serves a walk that does
// not want them.
void filterAlcDependencies(std::vector<alcStructInfo>* list) {
    const char* ownName = "filterAlcDependencies";
    traceMessage("%s () -> in\n", ownName);
    traceIndent();
    filterEntries(list, [](const alcStructInfo& entry) {
        // The way the relation was found decides, not the model's type. A part that is placed as a
        // component stays, while the same part listed as a dependency goes.
        bool dependency = entry.visitType == visitTypeDependencies || entry.visitType == visitTypeDeclared;
        if (debugOn()) {
            traceMessage(dependency ? "filter dependencies <%s>\n" : "leave <%s>\n", entry.name.c_str());
        }
        return dependency;
    });
    traceOutdent();
    traceMessage("%s () -> out\n", ownName);
}

// Leaves the list untouched in an instance walk, which needs these entries to reach the instances.
// The list of a model that is both instance and generic also stays whole.
void filterAlcInstancesFromGeneric(const alcFileInfo& header, std::vector<alcStructInfo>* list) {
    const char* ownName = "filterAlcInstancesFromGeneric";
    if (header.modelIs != modelIsGeneric || checkInstancesRecursive >= 0) {
        return;
    }
    traceMessage("%s (%s) -> in\n", ownName, header.name.c_str());
    traceIndent();
    // Instances that could not be retrieved were cached without their generic's name;
    // in a generic's cache every entry found through its family table is its own.
    filterEntries(list, [&header](const alcStructInfo& entry) {
        // Either sign is enough. The second catches an instance of this generic that came by
        // another relation: with the header "gen.prt", an entry whose genericName is "GEN.PRT" is
        // dropped.
        bool own = entry.visitType == visitTypeGeneric || platform::equalsNoCase(entry.genericName, header.name);
        if (debugOn()) {
            // Both formats take the entry's name and then the generic's name, in that order.
            traceMessage(own ? "filter instance <%s> from generic <%s>\n" : "add model <%s> to generic <%s>\n",
                         entry.name.c_str(), header.name.c_str());
        }
        return own;
    });
    traceOutdent();
    traceMessage("%s (%s) -> out\n", ownName, header.name.c_str());
}

// Compares names only, so entries of the same name from different folders count as equal. It scans
// from the front at each call, and an empty list gives -1.
int isInAlcStructInfoList(const std::vector<alcStructInfo>& list, const alcStructInfo& entry) {
    for (const alcStructInfo& each : list) {
        if (platform::equalsNoCase(each.name, entry.name)) {
            return 1;
        }
    }
    return -1;
}

// ---- Instance collection ---------------------------------------------------------------------------------

int readAlcStructRecursiveGeneric(const std::string& modelFile, std::vector<alcStructInfo>* list) {
    const char* ownName = "readAlcStructRecursiveGeneric";
    if (debugOn()) {
        traceMessage("%s (%s) -> in\n", ownName, modelFile.c_str());
    }
    traceIndent();
    // Collected apart from the caller's list, which is replaced and not added to. The set of names
    // starts empty, so names seen in an earlier call have no effect on this one.
    std::vector<alcStructInfo> collected;
    std::unordered_set<std::string> names;
    // Calls collectInstances directly, since this function already writes the trace lines for the
    // top level. The generic's own name is not put into the set.
    int status = collectInstances(ownName, modelFile, &collected, &names);
    traceOutdent();
    if (debugOn()) {
        traceMessage("%s (%s) -> out: %i\n", ownName, modelFile.c_str(), static_cast<int>(collected.size()));
    }
    // The list is handed over even when the status is negative, and callers rely on that to use a
    // partial collection. A null list is allowed and leaves just the status.
    if (list != nullptr) {
        *list = std::move(collected);
    }
    return status;
}
