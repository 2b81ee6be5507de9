// The structure walk: one level from a model's cache file or through the host, and the
// depth-first walk that numbers every relation met as a tree.
#include "structureWalk.h"

#include "ProUI.h"
#include "alc.h"
#include "failures.h"
#include "hostText.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

bool isOn(int setting) {
    return setting >= 0;
}

bool debugOn() {
    return isOn(settings.TRACE_DEBUG_ON);
}

void dumpAlc(const char* title, const alcFileInfo& header, const std::vector<alcStructInfo>& entries) {
    if (debugOn()) {
        traceMessage("%s", title);
        traceIndent();
        printAlcInfo(header, entries);
        traceOutdent();
    }
}

// A layout's declared models belong to its structure whatever RETRIEVE_DEPENDENCIES says.
bool isLayoutCache(const alcFileInfo& header) {
    std::string name;
    std::string type;
    splittFileNameToNameAndType(header.name, &name, &type);
    return platform::equalsNoCase(type, "lay");
}

// A model whose relations could not be had completely, said with the trace on whatever
// it is at work, and counted for the command's end.
void traceNotAnalysed(const std::string& modelFile, const hostFailureWatch& watch) {
    {
        forcedTraceBlock shown;
        traceMessage("*** could not analyse <%s>: %s\n", modelFile.c_str(), watch.first().c_str());
    }
    noteFailedAnalysis();
}

// The relations of a valid cache, trimmed as the settings in force ask.
int relationsFromCache(const alcFileInfo& header, std::vector<alcStructInfo>* entries,
                       std::optional<std::vector<visitModelStruct>>* list) {
    traceIndent();
    if (debugOn()) {
        printAlcInfo(header, *entries);
    }
    if (header.modelIs == modelIsGeneric && !isOn(checkInstancesRecursive)) {
        traceMessage("filter instances from generic ...\n");
        filterAlcInstancesFromGeneric(header, entries);
        dumpAlc("structure after filter instances:\n", header, *entries);
    }
    if (isOn(settings.FILTER_DRAWINGS)) {
        traceMessage("filter drawings ...\n");
        filterAlcDrawings(entries);
        dumpAlc("structure after filter drawings:\n", header, *entries);
    }
    if (!isOn(settings.RETRIEVE_DEPENDENCIES) && !isLayoutCache(header)) {
        filterAlcDependencies(entries);
        dumpAlc("structure after filter dependencies:\n", header, *entries);
    }
    std::vector<visitModelStruct> records;
    convertAlcStructInfoToVisitModelStruct(header, std::move(*entries), &records);
    int size = static_cast<int>(records.size());
    *list = std::move(records);
    traceOutdent();
    traceMessage("... ok\n");
    return size;
}

// The relations of a model visited through the host; its new cache holds the drawings
// also when they are filtered from what the walk gets. A level whose watch saw a failed
// host call writes no cache: what it found may be short of what the model has, and a
// cache would keep it so in every later walk.
int relationsFromHost(const std::string& modelFile, std::optional<std::vector<visitModelStruct>>* list,
                      const hostFailureWatch& level) {
    if (isOn(settings.USE_ALC_FILES)) {
        traceMessage("-> must retrieve model to analyze it ...\n");
    } else {
        traceMessage("must retrieve model to analyze it ...\n");
    }
    traceIndent();
    ProMdl model = nullptr;
    if (retrieveModelFromPath(modelFile, &model) != PRO_TK_NO_ERROR || model == nullptr) {
        traceMessage("*** could not retrieve <%s>. Please check!!\n", modelFile.c_str());
        traceOutdent();
        return 0;
    }
    std::vector<visitModelStruct> records;
    int size = visitModel(model, &records);
    // A cache written from unsaved changes would outlive them: newer than the model
    // file, it would stay valid for a structure that exists nowhere once they are
    // discarded.
    if (isModelModified(model) == 1) {
        traceMessage("model <%s> is modified -> do not write alc-file\n", getModelName(model).value_or("").c_str());
    } else {
        std::vector<alcStructInfo> entries;
        convertVisitModelStructToAlcStructInfo(records, &entries);
        alcFileInfo header;
        fillAlcFileInfoFromModel(model, &header);
        if (level.count() == 0) {
            writeAlcFile(header, entries);
            noteAlcFileWritten(header.path + header.name);
        }
    }
    if (isOn(settings.FILTER_DRAWINGS)) {
        traceMessage("filter drawings ...\n");
        filterDrawingsFromVisitModelList(&records);
        if (debugOn()) {
            traceMessage("structure after filter drawings:\n");
            traceIndent();
            printModelStructList(records);
            traceOutdent();
        }
        size = static_cast<int>(records.size());
    }
    *list = std::move(records);
    traceMessage("... ok\n");
    traceOutdent();
    return size;
}

// One walk: the records so far, the names that count as visited and the tree counter.
struct walkState {
    std::vector<visitModelStruct>* result;
    // Only records that were expanded, or may still be: a name met only where it could
    // not be retrieved may be found from another father's folder.
    modelStructIndex visited;
    int counter = 0;
};

// A father whose relations are being walked: the relations still to come and what its
// end needs. The walk keeps its open fathers on a stack of its own: however deep a
// structure nests, it costs the walk memory, never call depth.
struct openFather {
    std::optional<std::vector<visitModelStruct>> relations;
    size_t next = 0;                 // the next relation to walk
    int serialId = 0;                // the father's number, which its relations get as treeMasterId
    const char* caller = nullptr;    // the name its relations' messages are reported under
    const char* walkedBy = nullptr;  // the name its own messages are reported under
    bool isRoot = false;             // the root ends with the walk, without lines of its own
    size_t position = 0;             // the father's record in the result
    std::string name;                // its name, for the progress message
    std::string shownName;           // the name its "-> in" and "-> out" lines give
    int count = 0;                   // its relations as the level gave them
    bool failed = false;             // a host call failed while its relations were sought
};

// A record whose model could neither be read from a cache nor retrieved is a failed
// one: marked for the tree and the list of failures, and no longer counted as visited,
// so that another father may still find it.
void markUnexpanded(walkState* walk, size_t position) {
    visitModelStruct& record = (*walk->result)[position];
    record.retrieveError = 1;
    auto found = walk->visited.names.find(record.name);
    if (found != walk->visited.names.end()) {
        walk->visited.names.erase(found);
    }
}

const char* const internName = "visitModelRecursiveIntern";

// Numbers one relation under its father and appends it. A new one is opened as a
// father in turn: its progress message shown and its relations had, to be walked
// before the next relation of its own father.
std::optional<openFather> walkRelation(walkState* walk, visitModelStruct relation, int fatherSerialId,
                                       const char* caller) {
    bool ofRoot = fatherSerialId == 0;
    traceMessage(ofRoot ? "check visited models <%s>\n" : "check <%s>\n", relation.name.c_str());
    relation.treeMasterId = fatherSerialId;
    relation.treeSerialId = walk->counter++;
    relation.visitedBefore = -1;
    relation.treePrinted = -1;
    if (relation.retrieveError == 1) {
        traceMessage("*** <%s> could not be retrieved ...\n", relation.name.c_str());
        walk->result->push_back(std::move(relation));
        return std::nullopt;
    }
    if (addUnlessInModelStructIndex(&walk->visited, relation) == 1) {
        traceMessage("<%s> was visited before ...\n", relation.name.c_str());
        relation.visitedBefore = 1;
        walk->result->push_back(std::move(relation));
        return std::nullopt;
    }
    std::string modelFile;
    if (relation.modelId != nullptr) {
        modelFile = getModelNameWithPath(relation.modelId).value_or(relation.path + relation.name);
    } else {
        modelFile = relation.path + relation.name;
    }
    // What the expansion needs of the record, which moves into the list (the list may
    // move again while the children are appended).
    openFather father;
    father.serialId = relation.treeSerialId;
    father.caller = internName;
    father.walkedBy = caller;
    father.position = walk->result->size();
    father.name = relation.name;
    ProMdl model = relation.modelId;
    walk->result->push_back(std::move(relation));

    {
        onlyShownCalls progress;
        ProError shown = ProMessageDisplay(messageFileName, "USER analyze: %0s", father.name.c_str());
        printProError(caller, "ProMessageDisplay: USER analyze", shown);
    }
    traceIndent();
    father.shownName = model != nullptr ? getModelName(model).value_or(modelFile) : modelFile;
    traceMessage("%s (%s, %i) -> in\n", internName, father.shownName.c_str(), father.serialId);
    traceIndent();
    father.count = visitModelOrReadAlcFile(modelFile, &father.relations, &father.failed);
    return father;
}

// A father whose relations have all been walked, with everything below them.
void closeFather(walkState* walk, const openFather& father) {
    traceOutdent();
    traceMessage("%s (%s, %i) -> out: %i\n", internName, father.shownName.c_str(), father.serialId, father.count);
    traceOutdent();
    {
        onlyShownCalls progress;
        ProError shown = ProMessageDisplay(messageFileName, "USER succesfully analyzed: %0s", father.name.c_str());
        printProError(father.walkedBy, "ProMessageDisplay: USER succesfully analyzed", shown);
    }
    if (!father.relations) {
        markUnexpanded(walk, father.position);
    }
    if (father.failed) {
        (*walk->result)[father.position].analysisFailed = 1;
    }
}

// Every relation of the root, depth first: each with everything below it before the
// next. The root's relations must be in place.
void walkBelow(walkState* walk, openFather root) {
    std::vector<openFather> fathers;
    fathers.push_back(std::move(root));
    while (!fathers.empty()) {
        openFather& father = fathers.back();
        if (father.relations && father.next < father.relations->size()) {
            visitModelStruct relation = std::move((*father.relations)[father.next++]);
            std::optional<openFather> opened = walkRelation(walk, std::move(relation), father.serialId, father.caller);
            if (opened) {
                fathers.push_back(std::move(*opened));
            }
            continue;
        }
        if (!father.isRoot) {
            closeFather(walk, father);
        }
        fathers.pop_back();
    }
}

}  // namespace

int visitModelOrReadAlcFile(const std::string& modelFile, std::optional<std::vector<visitModelStruct>>* list,
                            bool* failed) {
    const char* ownName = "visitModelOrReadAlcFile";
    traceMessage("%s (%s) -> in\n", ownName, modelFile.c_str());
    traceIndent();
    // Everything the level asks the host, the cache's check included: a failure anywhere
    // may have changed what it gives.
    hostFailureWatch level;
    std::optional<std::vector<visitModelStruct>> relations;
    int result = 0;
    alcFileInfo header;
    std::vector<alcStructInfo> entries;
    if (readAlcFileOfModel(modelFile, &header, &entries) >= 0 && checkAlcFile(header) >= 0 &&
        checkAlcFileDrawings(header, entries) >= 0) {
        if (traceEnabled >= 0) {
            traceMessage("read successfully alcFileName <%s>\n", getAlcFileName(modelFile).c_str());
        }
        result = relationsFromCache(header, &entries, &relations);
    } else {
        entries.clear();
        result = relationsFromHost(modelFile, &relations, level);
    }
    if (level.count() > 0) {
        traceNotAnalysed(modelFile, level);
    }
    if (failed != nullptr) {
        *failed = level.count() > 0;
    }
    traceOutdent();
    traceMessage("%s (%s) -> out\n", ownName, modelFile.c_str());
    if (relations && list != nullptr) {
        *list = std::move(relations);
    }
    return result;
}

int visitModelRecursive(ProMdl model, const std::string& modelFile, std::vector<visitModelStruct>* list) {
    const char* ownName = "visitModelRecursive";
    std::string folder;
    std::string fileName;
    splittFileNameToPathAndFileName(modelFile, &folder, &fileName);
    traceMessage("%s (%s) -> in\n", ownName, fileName.c_str());
    traceIndent();
    // Drawing searches by reference during the walk read each folder once.
    drawingSearchScope drawingSearches;
    // Each cache's check asks for its model file's version: each folder is listed once.
    fileVersionsScope versions;

    std::vector<visitModelStruct> result;
    walkState walk{&result, {}, 0};
    visitModelStruct root;
    initVisitModelStruct(&root);
    root.name = fileName;
    root.path = folder;
    root.modelId = model;
    if (model != nullptr) {
        hostFailureWatch described;
        root.subType = getModelSubType(model);
        root.modelIs = getModelIs(model);
        if (described.count() > 0) {
            traceNotAnalysed(modelFile, described);
            root.analysisFailed = 1;
        }
    }
    root.visitType = visitTypeNone;
    root.treeMasterId = 0;
    root.treeSerialId = 0;
    walk.counter = 1;
    result.push_back(root);
    addToModelStructIndex(&walk.visited, root);

    openFather below;
    below.serialId = 0;
    below.caller = ownName;
    below.isRoot = true;
    visitModelOrReadAlcFile(modelFile, &below.relations, &below.failed);
    if (below.failed) {
        result[0].analysisFailed = 1;
    }
    if (below.relations) {
        walkBelow(&walk, std::move(below));
    } else {
        markUnexpanded(&walk, 0);
    }

    int size = static_cast<int>(result.size());
    if (list != nullptr) {
        *list = std::move(result);
    }
    traceOutdent();
    traceMessage("%s (%s) -> out: count: %i\n", ownName, fileName.c_str(), size);
    return size;
}
