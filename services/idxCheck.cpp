// The generic checks: the generics of a folder from its cache files and its index file,
// and one generic's walk with its instances against the folder's index file.
#include "idx.h"

#include <unordered_map>
#include <unordered_set>

#include "ProFiles.h"
#include "alc.h"
#include "hostText.h"
#include "models.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "structure.h"
#include "structureWalk.h"
#include "trace.h"
#include "util.h"

namespace {

// A setting counts as on from 0 upwards, so 0 means on and only a negative value turns it off.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// The caller's list with a name index beside it, so that appending n paths costs O(n)
// however long the list already is.
struct genericPaths {
    // Not owned: the caller's vector must outlive this object, and it must grow only through add()
    // while the object is in use, or the names fall out of step with it.
    std::vector<std::string>* list;
    std::unordered_set<std::string> names;  // lower-cased

    // Paths already in the list are indexed first, so a generic appended by an earlier call is not
    // appended again.
    explicit genericPaths(std::vector<std::string>* paths) : list(paths) {
        for (const std::string& path : *paths) {
            names.insert(platform::lowerCase(path));
        }
    }
    // Only the lookup key is lower-cased; the list keeps the spelling given. After
    // "c:\lib\bolt.prt", a later "c:\lib\BOLT.prt" is dropped and the first spelling stays.
    void add(const std::string& path, const char* caller) {
        // A cut path could name another model, so one that does not fit is left out.
        ProPath field;
        // The converted field is thrown away; the conversion only tests whether the path fits into
        // PRO_PATH_SIZE.
        if (names.count(platform::lowerCase(path)) != 0 || !toWide(field, PRO_PATH_SIZE, path, caller, "generic")) {
            return;
        }
        names.insert(platform::lowerCase(path));
        list->push_back(path);
    }
};

}  // namespace

int searchGenericsInWorkingDirectory(const std::string& folder, std::vector<std::string>* generics) {
    const char* ownName = "searchGenericsInWorkingDirectory";
    if (generics == nullptr) {
        return 0;
    }
    std::optional<std::string> remembered = getWorkingDirectory();
    // The listings below are of the working directory: in any other folder they would
    // name another folder's models.
    if (setWorkingDirectory(folder) != PRO_TK_NO_ERROR) {
        traceMessage("*** could not change to <%s>\n", folder.c_str());
        return 0;
    }
    genericPaths paths(generics);

    if (settings.USE_ALC_FILES >= 0) {
        for (const std::string& file : getFileTypesInWorkingDirectory("*.prt,*.asm", PRO_FILE_LIST_LATEST)) {
            std::string spec;
            int version = 0;
            splittVersionFromFileName(file, &spec, &version);
            alcFileInfo header;
            std::vector<alcStructInfo> entries;
            if (readAlcFileOfModel(spec, &header, &entries) >= 0 && header.modelIs == modelIsGeneric) {
                paths.add(spec, ownName);
            }
        }
    }

    std::optional<std::string> idxFileName;
    if (searchIdxFile(folder, &idxFileName) == 1) {
        std::vector<idxFileStruct> fullIdx;
        readIdxFile(*idxFileName, &fullIdx);
        if (debugOn()) {
            traceMessage("full idx-file:\n");
            printIdxFileStructList(fullIdx);
        }
        std::vector<idxFileStruct> genericLines;
        filterIdxFile("", "", fullIdx, &genericLines);
        if (debugOn()) {
            traceMessage("idx-file after filter all generics:\n");
            printIdxFileStructList(genericLines);
        }
        for (const idxFileStruct& line : genericLines) {
            // A blank line, or one that ends before its generic's column, names none.
            if (!line.generic.empty()) {
                paths.add(folder + line.generic + "." + line.type, ownName);
            }
        }
    }

    if (remembered) {
        setWorkingDirectory(remembered);
    }
    return 0;
}

namespace {

// The walk of a generic with its instances, whatever the instance flag was.
std::vector<visitModelStruct> walkWithInstances(ProMdl model, const std::string& modelFile) {
    if (settings.TRACE_OFF_AT_WORK >= 0) {
        traceOff();
    }
    // The flag is global and steers the recursive walk. A return added between here and the line
    // that puts it back would leave it on for later walks.
    int remembered = checkInstancesRecursive;
    checkInstancesRecursive = 1;
    std::vector<visitModelStruct> list;
    visitModelRecursive(model, modelFile, &list);
    checkInstancesRecursive = remembered;
    traceOn();
    return list;
}

}  // namespace

int checkGenericAgainstTheIdxFile(ProMdl model) {
    if (model == nullptr) {
        return -1;
    }
    if (isGenericModel(model) != 1) {
        return 0;
    }
    int result = 0;
    std::string name = getModelName(model).value_or("");
    std::string modelFile = getModelNameWithPath(model).value_or("");
    std::string folder = getModelPath(model).value_or("");

    std::vector<visitModelStruct> walk = walkWithInstances(model, modelFile);
    if (walk.empty()) {
        traceMessage("*** could not found any model in this generic!?\n");
        return -1;
    }
    if (debugOn()) {
        traceMessage("found this models:\n");
        traceIndent();
        printTree(&walk);
        traceOutdent();
    }

    std::vector<std::string> failed;
    filterFailedModelFromModelStruct(walk, &failed);
    if (!failed.empty()) {
        traceMessage("*** models that could not retrieved:\n");
        printFailedModelList(failed, walk);
        result = -1;
    }

    std::vector<visitModelStruct> instances;
    filterInstancesOfGenericFromModelList(model, walk, &instances);
    if (debugOn()) {
        traceMessage("models after filter instances:\n");
        printModelStructList(instances);
    }

    std::vector<idxFileStruct> fullIdx;
    std::vector<idxFileStruct> idxLines;
    std::optional<std::string> idxFileName;
    if (searchIdxFile(folder, &idxFileName) == 1) {
        readIdxFile(*idxFileName, &fullIdx);
        filterIdxFile(name, "", fullIdx, &idxLines);
        if (debugOn()) {
            traceMessage("full idx-file:\n");
            printIdxFileStructList(fullIdx);
            traceMessage("idx-file after filter generic <%s>\n", name.c_str());
            printIdxFileStructList(idxLines);
        }
    }

    traceMessage("found <%i> instances in the generic\n", static_cast<int>(instances.size()));
    traceMessage("found <%i> instances in the idx-file\n", static_cast<int>(idxLines.size()));
    if (instances.size() != idxLines.size()) {
        traceMessage("*** different count of instances?!\n");
        result = -1;
    }

    bool allVerified = true;
    for (const visitModelStruct& instance : instances) {
        if (instance.modelId == nullptr) {
            traceMessage("*** <%s> -> not ok, because not in session\n", instance.name.c_str());
            allVerified = false;
            continue;
        }
        int verified = isInstanceVerified(instance.modelId);
        if (verified == 0) {
            if (debugOn()) {
                traceMessage("<%s> -> is success verified\n", instance.name.c_str());
            }
            continue;
        }
        allVerified = false;
        if (verified == 1) {
            traceMessage("*** <%s> -> is failed verified\n", instance.name.c_str());
        } else if (verified == 2) {
            traceMessage("*** <%s> -> is not verified\n", instance.name.c_str());
        } else {
            traceMessage("*** <%s> -> unknown verified status\n", instance.name.c_str());
        }
    }
    if (allVerified) {
        traceMessage("all models seems to be verified\n");
    } else {
        result = -1;
    }

    // Both sides by name, each looked up in an index built once.
    std::unordered_set<std::string> instanceNames;
    for (const visitModelStruct& instance : instances) {
        instanceNames.insert(platform::lowerCase(instance.name));
    }
    std::unordered_set<std::string> idxNames;
    for (const idxFileStruct& line : idxLines) {
        std::string key = idxInstanceKey(line);
        idxNames.insert(platform::lowerCase(key));
        if (instanceNames.count(platform::lowerCase(key)) == 0) {
            traceMessage("*** could not found <%s> from the idx-file in the modelList!?\n", key.c_str());
            result = -1;
        }
    }
    for (const visitModelStruct& instance : instances) {
        if (idxNames.count(platform::lowerCase(instance.name)) == 0) {
            traceMessage("*** could not found <%s> from the modelList in the idx-file?!\n", instance.name.c_str());
            result = -1;
        }
    }

    // The lines of the whole file for each instance, for the instances listed under
    // several generics. In debug the file's filter selects them, instance by instance,
    // so that the trace shows each selection; otherwise one index of the file serves
    // every instance with the same lines in the same order, at one pass over the file
    // however many instances the generic has.
    bool debug = debugOn();
    std::unordered_map<std::string, std::vector<size_t>> linesOfInstance;
    if (!debug) {
        for (size_t i = 0; i < fullIdx.size(); ++i) {
            linesOfInstance[platform::lowerCase(idxInstanceKey(fullIdx[i]))].push_back(i);
        }
    }
    for (const visitModelStruct& instance : instances) {
        std::vector<idxFileStruct> ofInstance;
        if (debug) {
            filterIdxFile("", instance.name, fullIdx, &ofInstance);
            traceMessage("idx-file after filter instance <%s>\n", instance.name.c_str());
            printIdxFileStructList(ofInstance);
        } else if (auto found = linesOfInstance.find(platform::lowerCase(instance.name));
                   found != linesOfInstance.end()) {
            for (size_t i : found->second) {
                ofInstance.push_back(fullIdx[i]);
            }
        }
        if (ofInstance.size() > 1) {
            traceMessage("*** instance <%s> found in different generics:\n", instance.name.c_str());
            traceIndent();
            for (const idxFileStruct& line : ofInstance) {
                traceMessage("<%s>.<%s>\n", line.generic.c_str(), line.type.c_str());
            }
            traceOutdent();
            result = -1;
        }
    }
    return result;
}
