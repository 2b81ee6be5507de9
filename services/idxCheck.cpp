// The generic checks: the generics of a folder from its cache files and its index file,
// and one generic's walk with its instances against the folder's index file.
#include <unordered_set>

#include "ProFiles.h"
#include "alc.h"
#include "hostText.h"
#include "idx.h"
#include "models.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// The caller's list with a name index beside it, so that appending n paths costs O(n)
// however long the list already is.
struct genericPaths {
    std::vector<std::string>* list;
    std::unordered_set<std::string> names;  // lower-cased

    explicit genericPaths(std::vector<std::string>* paths) : list(paths) {
        for (const std::string& path : *paths) {
            names.insert(platform::lowerCase(path));
        }
    }
    void add(const std::string& path, const char* caller) {
        // A cut path could name another model, so one that does not fit is left out.
        ProPath field;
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
            paths.add(folder + line.generic + "." + line.type, ownName);
        }
    }

    if (remembered) {
        setWorkingDirectory(remembered);
    }
    return 0;
}
