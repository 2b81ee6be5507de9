// Structure records and record lists: membership by name, merges, the filters that
// turn a structure into lists of files, handles or component features, the father
// look-up, and the list printers.
#include "structure.h"

#include <unordered_set>

#include "ProMdl.h"
#include "hostText.h"
#include "models.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"
#include "util.h"

namespace {

// Zero already counts as on; only a negative setting switches the debug lines off.
bool debugOn() {
    return settings.TRACE_DEBUG_ON >= 0;
}

// Path lists hold what fits the host's path field. A cut entry could match another
// file in isInPathList, so a text that does not fit is left out with an error line.
bool fitsPathList(const std::string& text, const char* caller) {
    // The wide copy is thrown away; only the verdict of the conversion counts. The caller's name
    // goes along so that a message can say which list lost the entry.
    ProPath field;
    return toWide(field, PRO_PATH_SIZE, text, caller, "path list entry");
}

// A path list that keeps each entry once (without regard to case), with its names
// indexed beside it so that building a list of n entries costs O(n).
struct distinctPaths {
    // Holds each entry as it was first spelled, in the order of arrival. Both members grow
    // together in add and must not be changed apart: a name indexed without its list entry would
    // suppress that entry for good.
    std::vector<std::string> list;
    std::unordered_set<std::string> names;  // lower-cased

    distinctPaths() = default;
    // Sized once for at most `expected` entries: rehashing a large set as it grows walks
    // all of it again each time.
    explicit distinctPaths(size_t expected) {
        list.reserve(expected);
        names.reserve(expected);
    }

    void add(const std::string& text, const char* caller) {
        // After "Bolt.prt" a later "BOLT.PRT" gives the same key "bolt.prt" and is dropped, so the
        // first spelling stays. The duplicate test comes before the length test, so known names
        // are not converted again. A text that does not fit is never indexed, so each repeat of it
        // is tested, and refused, anew.
        std::string key = platform::lowerCase(text);
        if (names.count(key) != 0 || !fitsPathList(text, caller)) {
            return;
        }
        // The key may be moved from because nothing reads it afterwards; the list takes the
        // caller's text, not the lower-cased key.
        names.insert(std::move(key));
        list.push_back(text);
    }
};

// A null pathList means that the caller does not want the result. Otherwise the old content is
// replaced, not extended. The list is moved out while the names stay behind, so paths must not be
// added to after this call.
void handOver(distinctPaths* paths, std::vector<std::string>* pathList) {
    if (pathList != nullptr) {
        *pathList = std::move(paths->list);
    }
}

// The records of a list by lower-cased name and by treeSerialId, each in list order,
// built once for look-ups of many names.
struct recordIndex {
    // The pointers lead into the indexed vector itself. The index is valid only while that vector
    // lives and is neither grown, shrunk nor reordered.
    std::unordered_map<std::string, std::vector<const visitModelStruct*>> byName;
    std::unordered_map<int, std::vector<const visitModelStruct*>> bySerialId;
};

recordIndex indexRecords(const std::vector<visitModelStruct>& list) {
    recordIndex index;
    // The loop variable has to be a reference: with a copy, the stored addresses would point to a
    // record that is gone after each turn.
    for (const visitModelStruct& record : list) {
        index.byName[platform::lowerCase(record.name)].push_back(&record);
        // A serial id can belong to several records, for instance -1 in a list that was never
        // numbered, hence a vector for each id and not a single pointer.
        index.bySerialId[record.treeSerialId].push_back(&record);
    }
    return index;
}

// Gives back a reference, so a look-up copies no vector. A miss needs something that outlives the
// call to refer to, which is the static empty vector; callers can loop over the answer without
// testing it. The name is lower-cased here, as the keys were in indexRecords.
const std::vector<const visitModelStruct*>& recordsOf(
    const std::unordered_map<std::string, std::vector<const visitModelStruct*>>& byName, const std::string& name) {
    static const std::vector<const visitModelStruct*> none;
    auto found = byName.find(platform::lowerCase(name));
    return found == byName.end() ? none : found->second;
}

// getNameOfMasterId over the records that carry the id.
std::optional<std::string> nameOfMaster(const std::vector<const visitModelStruct*>& records) {
    // Each turn overwrites the name, so with several records of one id the last in list order
    // wins. With no record at all the result stays empty, which differs from a record whose name
    // is "".
    std::optional<std::string> name;
    for (const visitModelStruct* record : records) {
        if (debugOn()) {
            traceMessage("found for treeMasterId treeSerialId: <%i>\n", record->treeSerialId);
            traceMessage("name of this model: <%s>\n", record->name.c_str());
        }
        name = record->name;
    }
    return name;
}

// The father search of one name over an index of the list.
void fathersOf(const std::string& name, const recordIndex& index, std::vector<std::string>* pathList) {
    // Messages carry the name of the public look-up, also when printFailedModelList calls this
    // helper directly.
    const char* ownName = "getFatherListFromVisitModelStructForModelName";
    distinctPaths fathers;
    if (debugOn()) {
        traceMessage("search for model <%s> in modelStruct\n", name.c_str());
    }
    // Goes from name to records, from each record's treeMasterId to the records with that serial
    // id, and from there to a name. Take top.asm (serial 0, master 0), sub.asm (1, 0), bolt.prt
    // (2, 1) and bolt.prt (3, 0): asking for "Bolt.prt" gives sub.asm and then top.asm. The list
    // must carry its tree numbers; where all ids are still -1, every record would seem to be the
    // father of every other.
    for (const visitModelStruct* record : recordsOf(index.byName, name)) {
        if (debugOn()) {
            traceMessage("found model <%s> in modelStruct with treeSerialId <%i>\n", record->name.c_str(),
                         record->treeSerialId);
            traceMessage("try to get the name of the master with treeMasterId <%i>\n", record->treeMasterId);
        }
        // A master id that no record carries is no error: the record simply adds no father.
        auto masters = index.bySerialId.find(record->treeMasterId);
        std::optional<std::string> father =
            masters == index.bySerialId.end() ? std::nullopt : nameOfMaster(masters->second);
        if (debugOn()) {
            traceMessage("name of treeMasterId <%i>: <%s>\n", record->treeMasterId, father ? father->c_str() : "");
        }
        if (father) {
            // A part placed several times in one assembly reaches the same father each time;
            // distinctPaths keeps it once.
            fathers.add(*father, ownName);
        }
    }
    handOver(&fathers, pathList);
}

}  // namespace

// ---- Records and record lists ----------------------------------------------------------------

void initVisitModelStruct(visitModelStruct* record) {
    // Assigning a fresh record restores the defaults declared in the struct, including the -1
    // flags, so a field added there later is reset here without further work.
    if (record != nullptr) {
        *record = visitModelStruct{};
    }
}

namespace {

// The answer to a membership question once the first record of the name is known.
int foundInList(const visitModelStruct& record, ProMdl firstHandle, const std::string& firstName) {
    // Call this only once a name match is certain, since it cannot answer -1. The handle decides
    // only whether a line is traced. A null handle on one side and a real one on the other counts
    // as different too.
    if (firstHandle != record.modelId) {
        traceMessage("??? found model with the same name but different modelId: <%s>\n", firstName.c_str());
    }
    return 1;
}

}  // namespace

// Stops at the first record of the name, so the handle compared is that record's, even if a later
// one would fit better. The index functions below keep the first handle for the same reason.
int isInModelStructList(const std::vector<visitModelStruct>& list, const visitModelStruct& record) {
    for (const visitModelStruct& entry : list) {
        if (platform::equalsNoCase(entry.name, record.name)) {
            return foundInList(record, entry.modelId, entry.name);
        }
    }
    return -1;
}

void addToModelStructIndex(modelStructIndex* index, const visitModelStruct& record) {
    if (index != nullptr) {
        // try_emplace leaves an existing entry untouched, which is what keeps the first record's
        // spelling and handle.
        index->names.try_emplace(record.name, record.modelId);
    }
}

// After -1 the name is already in the index, so the caller must append the record to its list, or
// the two no longer agree. After 1 the index is unchanged. The index must not be null here, unlike
// in addToModelStructIndex.
int addUnlessInModelStructIndex(modelStructIndex* index, const visitModelStruct& record) {
    auto [found, added] = index->names.try_emplace(record.name, record.modelId);
    return added ? -1 : foundInList(record, found->second, found->first);
}

int isInModelStructIndex(const modelStructIndex& index, const visitModelStruct& record) {
    auto found = index.names.find(record.name);
    if (found == index.names.end()) {
        return -1;
    }
    return foundInList(record, found->second, found->first);
}

void addSingleToModelStructList(std::vector<visitModelStruct>* list, const visitModelStruct& record) {
    if (list != nullptr) {
        // Growing the vector can move its records, which makes any recordIndex or pointer built
        // over the list invalid.
        list->push_back(record);
    }
}

void addToModelStructList(std::vector<visitModelStruct>* list, const std::vector<visitModelStruct>& addList) {
    if (list == nullptr) {
        return;
    }
    // The list may be added to itself; copy first so that nothing moves under the loop.
    std::vector<visitModelStruct> copies = addList;
    list->insert(list->end(), copies.begin(), copies.end());
}

// Repeats inside baseList survive; only records from otherList are tested. Base a.prt, A.PRT,
// b.prt with other B.PRT, c.prt, C.prt gives a.prt, A.PRT, b.prt, c.prt. The result is built in a
// local vector and handed over last, so mergedList may point to one of the two input lists.
ProError checkModelStructList(const char* label, const std::vector<visitModelStruct>& baseList,
                              const std::vector<visitModelStruct>& otherList,
                              std::vector<visitModelStruct>* mergedList) {
    traceMessage("%s () -> in\n", label);
    // Sized once for the largest outcome: growing a large list or its index part by part
    // moves every record again.
    std::vector<visitModelStruct> merged;
    merged.reserve(baseList.size() + otherList.size());
    merged = baseList;
    modelStructIndex index;
    index.names.reserve(baseList.size() + otherList.size());
    for (const visitModelStruct& record : merged) {
        addToModelStructIndex(&index, record);
    }
    for (const visitModelStruct& record : otherList) {
        traceMessage("check <%s>\n", record.name.c_str());
        // Against the merged list as it stands, so a name twice in otherList comes once.
        if (isInModelStructIndex(index, record) == 1) {
            traceMessage("=> was in the list before\n");
        } else {
            traceMessage("=> add it to the list\n");
            merged.push_back(record);
            // The index has to follow each append at once, or the next record of the same name in
            // otherList would be added again.
            addToModelStructIndex(&index, record);
        }
    }
    // The count is traced before the move below, after which the size of merged can no longer be
    // relied on.
    traceMessage("%s () -> out: %i\n", label, static_cast<int>(merged.size()));
    if (mergedList != nullptr) {
        *mergedList = std::move(merged);
    }
    return PRO_TK_NO_ERROR;
}

ProError checkDeclaredList(const std::vector<visitModelStruct>& baseList,
                           const std::vector<visitModelStruct>& declaredList,
                           std::vector<visitModelStruct>* mergedList) {
    // Only the trace label tells this merge from checkDependenciesList; the rule for names is the
    // same.
    return checkModelStructList("checkDeclaredList", baseList, declaredList, mergedList);
}

ProError checkDependenciesList(const std::vector<visitModelStruct>& baseList,
                               const std::vector<visitModelStruct>& dependenciesList,
                               std::vector<visitModelStruct>* mergedList) {
    return checkModelStructList("checkDependenciesList", baseList, dependenciesList, mergedList);
}

// ---- Filters ------------------------------------------------------------------------------------

ProError filterDrawingsFromVisitModelList(std::vector<visitModelStruct>* list) {
    if (list == nullptr) {
        return PRO_TK_NO_ERROR;
    }
    // Survivors are copied into a new vector in their old order, and the list is replaced only
    // after the loop has finished reading it.
    std::vector<visitModelStruct> kept;
    for (const visitModelStruct& record : *list) {
        std::string name;
        std::string type;
        // The type is taken from the file name, not asked of the model, so records without a
        // handle are filtered as well.
        splittFileNameToNameAndType(record.name, &name, &type);
        if (!platform::equalsNoCase(type, "drw")) {
            kept.push_back(record);
        }
    }
    *list = std::move(kept);
    return PRO_TK_NO_ERROR;
}

ProError filterModelListFromModelStruct(const std::vector<visitModelStruct>& list, std::vector<ProMdl>* modelList) {
    std::vector<ProMdl> models;
    std::unordered_set<ProMdl> seen;
    for (const visitModelStruct& record : list) {
        // The null test comes first so that records without a model never enter the set. insert
        // reports in the same step whether the handle is new, and the separate vector keeps the
        // list order, which the set would lose.
        if (record.modelId != nullptr && seen.insert(record.modelId).second) {
            models.push_back(record.modelId);
        }
    }
    if (modelList != nullptr) {
        *modelList = std::move(models);
    }
    return PRO_TK_NO_ERROR;
}

ProError filterModelNameFromModelStruct(const std::vector<visitModelStruct>& list, std::vector<std::string>* pathList) {
    distinctPaths files(list.size());
    for (const visitModelStruct& record : list) {
        // Here the folder counts, unlike in the membership tests: "c:\w\bolt.prt" and
        // "c:\v\bolt.prt" are two entries. A record with an empty path gives its bare name.
        files.add(record.path + record.name, "filterModelNameFromModelStruct");
    }
    handOver(&files, pathList);
    return PRO_TK_NO_ERROR;
}

namespace {

// The distinct names of the records that carry a mark (1) in one of their fields.
void markedNames(const std::vector<visitModelStruct>& list, int visitModelStruct::*mark, const char* caller,
                 std::vector<std::string>* pathList) {
    distinctPaths marked;
    for (const visitModelStruct& record : list) {
        if (record.*mark == 1) {
            marked.add(record.name, caller);
        }
    }
    handOver(&marked, pathList);
}

}  // namespace

ProError filterFailedModelFromModelStruct(const std::vector<visitModelStruct>& list,
                                          std::vector<std::string>* pathList) {
    markedNames(list, &visitModelStruct::retrieveError, "filterFailedModelFromModelStruct", pathList);
    return PRO_TK_NO_ERROR;
}

ProError filterNotAnalysedModelFromModelStruct(const std::vector<visitModelStruct>& list,
                                               std::vector<std::string>* pathList) {
    markedNames(list, &visitModelStruct::analysisFailed, "filterNotAnalysedModelFromModelStruct", pathList);
    return PRO_TK_NO_ERROR;
}

ProError filterModifiedModelFromModelList(const std::vector<ProMdl>& modelList, std::vector<std::string>* pathList) {
    const char* ownName = "filterModifiedModelFromModelList";
    distinctPaths modified;
    for (ProMdl model : modelList) {
        ProBoolean isModified = PRO_B_FALSE;
        ProError result = ProMdlModificationVerify(model, &isModified);
        printProError(ownName, "ProMdlModificationVerify", result);
        // A model whose state the host cannot tell is passed over like an unmodified one, and the
        // filter still answers PRO_TK_NO_ERROR. An empty result therefore does not prove that
        // nothing was modified.
        if (result != PRO_TK_NO_ERROR || isModified != PRO_B_TRUE) {
            continue;
        }
        // A modified model without an obtainable name is left out without ending the loop.
        if (std::optional<std::string> name = getModelName(model)) {
            modified.add(*name, ownName);
        }
    }
    handOver(&modified, pathList);
    return PRO_TK_NO_ERROR;
}

namespace {

// Records read back from a cache file carry the cached model as owner also when they
// are no component; only a component has a feature id.
bool isComponentRecord(const visitModelStruct& record) {
    return record.featureOwner != nullptr && record.featureId != 0;
}

ProModelitem componentItemOf(const visitModelStruct& record) {
    // Clearing the whole item first leaves no field undefined besides the three set below.
    ProModelitem item = {};
    item.type = record.featureType;
    item.id = record.featureId;
    item.owner = record.featureOwner;
    return item;
}

}  // namespace

ProError filterFeatureListForModelIdFromModelStruct(ProMdl model, const std::vector<visitModelStruct>& list,
                                                    std::vector<ProModelitem>* featureList) {
    std::vector<ProModelitem> features;
    for (const visitModelStruct& record : list) {
        // A null model gives an empty list: records with a null owner do match it, but
        // isComponentRecord turns them away.
        if (record.featureOwner == model && isComponentRecord(record)) {
            features.push_back(componentItemOf(record));
        }
    }
    if (featureList != nullptr) {
        *featureList = std::move(features);
    }
    return PRO_TK_NO_ERROR;
}

std::unordered_map<ProMdl, std::vector<ProModelitem>> componentFeaturesByOwner(
    const std::vector<visitModelStruct>& list) {
    std::unordered_map<ProMdl, std::vector<ProModelitem>> byOwner;
    for (const visitModelStruct& record : list) {
        if (isComponentRecord(record)) {
            // The subscript creates an owner's vector at its first component, so an owner without
            // components has no key; look it up with find. Each vector has the content and order
            // that filterFeatureListForModelIdFromModelStruct gives for that owner.
            byOwner[record.featureOwner].push_back(componentItemOf(record));
        }
    }
    return byOwner;
}

ProError filterInstancesOfGenericFromModelList(ProMdl generic, const std::vector<visitModelStruct>& list,
                                               std::vector<visitModelStruct>* instanceList) {
    std::vector<visitModelStruct> instances;
    modelStructIndex index;
    for (const visitModelStruct& record : list) {
        // Only the two instance kinds can have a generic above them, so other records are dropped
        // before the generic is looked up.
        if (record.modelIs != modelIsInstance && record.modelIs != modelIsInstanceAndGeneric) {
            continue;
        }
        // Without a model in session the top-level generic cannot be asked for.
        if (record.modelId == nullptr) {
            continue;
        }
        ProMdl topGeneric = nullptr;
        // The comparison is with the top of the family tree, not with the immediate generic. If G
        // has the instance A and A is itself the generic of B, then asking for G finds both A and
        // B, while asking for A finds nothing. A failed look-up skips the record and does not end
        // the filter.
        if (getHighestGenericModelId(record.modelId, &topGeneric) != PRO_TK_NO_ERROR || topGeneric != generic) {
            continue;
        }
        // The index stands beside instances, not beside list, so only records already accepted
        // count as repeats.
        if (isInModelStructIndex(index, record) == -1) {
            instances.push_back(record);
            addToModelStructIndex(&index, record);
        }
    }
    if (instanceList != nullptr) {
        *instanceList = std::move(instances);
    }
    return PRO_TK_NO_ERROR;
}

ProError getFatherListFromVisitModelStructForModelName(const std::string& name,
                                                       const std::vector<visitModelStruct>& list,
                                                       std::vector<std::string>* pathList) {
    // The temporary index lives until fathersOf returns, which is long enough since the result
    // holds copied names. Each call indexes the whole list; for many names over one list, build
    // the index once as printFailedModelList does.
    fathersOf(name, indexRecords(list), pathList);
    return PRO_TK_NO_ERROR;
}

ProError getFatherListForWideModelName(const wchar_t* name, const std::vector<visitModelStruct>& list,
                                       std::vector<std::string>* pathList) {
    std::optional<std::string> narrow = fromWideChecked(name, PRO_PATH_SIZE, "getFatherListForWideModelName");
    if (!narrow) {
        // No name finds no fathers, and that would pass for the answer.
        if (pathList != nullptr) {
            pathList->clear();
        }
        return PRO_TK_GENERAL_ERROR;
    }
    return getFatherListFromVisitModelStructForModelName(*narrow, list, pathList);
}

std::optional<std::string> getNameOfMasterId(const std::vector<visitModelStruct>& list, int treeMasterId) {
    // Collects every match and leaves the choice to nameOfMaster, so the trace lines and the
    // last-wins rule are the same as in the father search.
    std::vector<const visitModelStruct*> records;
    for (const visitModelStruct& record : list) {
        if (record.treeSerialId == treeMasterId) {
            records.push_back(&record);
        }
    }
    return nameOfMaster(records);
}

// ---- Tests on the other lists ------------------------------------------------------------------

int isInPathList(const std::vector<std::string>& pathList, const std::string& name) {
    // Walks the whole list for a missing name, unlike distinctPaths. The answer must be compared
    // with 1 or -1: used as a condition, both are true.
    for (const std::string& entry : pathList) {
        if (platform::equalsNoCase(entry, name)) {
            return 1;
        }
    }
    return -1;
}

int isInModelList(const std::vector<ProMdl>& modelList, ProMdl model) {
    for (ProMdl entry : modelList) {
        // Compares the handles themselves and asks the model nothing, so a null handle is found
        // like any other entry.
        if (entry == model) {
            return 1;
        }
    }
    return -1;
}

void addToModelList(std::vector<ProMdl>* modelList, ProMdl model) {
    // The test against -1 makes repeated calls harmless. A null handle is not filtered out and
    // would be added once.
    if (modelList != nullptr && isInModelList(*modelList, model) == -1) {
        modelList->push_back(model);
    }
}

// ---- Printers -------------------------------------------------------------------------------------

void printVisitModelStruct(const visitModelStruct& record) {
    traceMessage("name: <%s>, visitType: <%i>, featureStatus: <%i>, error?: <%i>\n", record.name.c_str(),
                 record.visitType, record.featureStatus, record.retrieveError);
}

// Every traceIndent needs its traceOutdent before the function returns, or all later trace output
// stays shifted; keep the pairs equal when adding an early return.
void printModelStructList(const std::vector<visitModelStruct>& list) {
    traceIndent();
    traceMessage("%i models\n", static_cast<int>(list.size()));
    traceIndent();
    for (const visitModelStruct& record : list) {
        printVisitModelStruct(record);
    }
    traceOutdent();
    traceOutdent();
}

void printModelList(const std::vector<ProMdl>& modelList) {
    traceIndent();
    traceMessage("%i models\n", static_cast<int>(modelList.size()));
    // The entry printer indents one step of its own.
    for (ProMdl model : modelList) {
        printModelNameWithPath(model);
    }
    traceOutdent();
}

void printProPathList(const std::vector<std::string>& pathList) {
    traceIndent();
    traceMessage("%i models:\n", static_cast<int>(pathList.size()));
    traceIndent();
    int number = 0;
    for (const std::string& entry : pathList) {
        // Counts from 1, whereas printCharProPathList counts from 0.
        traceMessage("%i. <%s>\n", ++number, entry.c_str());
    }
    traceOutdent();
    traceOutdent();
}

void printFullModelNameList(const std::vector<std::string>& nameStructList) {
    printProPathList(nameStructList);
}

void printFailedModelList(const std::vector<std::string>& failedList, const std::vector<visitModelStruct>& list) {
    traceIndent();
    traceMessage("%i models:\n", static_cast<int>(failedList.size()));
    traceIndent();
    int number = 0;
    // One index serves all failed names, so the record list is walked once and not once for each
    // name.
    recordIndex index = indexRecords(list);
    for (const std::string& failed : failedList) {
        traceMessage("%i. <%s>\n", ++number, failed.c_str());
        traceIndent();
        traceMessage("referenced in:\n");
        traceIndent();
        // A new vector for each failed name. When no father is found, the "referenced in:" line
        // stands with nothing below it; a failed root lists itself, because its master id is its
        // own serial id.
        std::vector<std::string> fathers;
        fathersOf(failed, index, &fathers);
        for (const std::string& father : fathers) {
            traceMessage("<%s>\n", father.c_str());
        }
        traceOutdent();
        traceOutdent();
    }
    traceOutdent();
    traceOutdent();
}

void printCharProPathList(const std::vector<std::string>& charProPathList) {
    int number = 0;
    for (const std::string& entry : charProPathList) {
        // The number is raised after printing, so the first line shows 0.
        traceMessage("%i: <%s>\n", number++, entry.c_str());
    }
}

void printProFeatureList(const std::vector<ProModelitem>& featureList) {
    traceIndent();
    traceMessage("%i features\n", static_cast<int>(featureList.size()));
    // The block printer indents one step of its own.
    for (ProModelitem item : featureList) {
        // item is the loop's own copy, so its address can be passed on without exposing the
        // caller's const list.
        printFeatureData(&item, 1);
    }
    traceOutdent();
}

void printCheckModelsPathList(const std::vector<std::string>& pathList) {
    traceIndent();
    traceMessage("%i models:\n", static_cast<int>(pathList.size()));
    traceIndent();
    int number = 0;
    for (const std::string& entry : pathList) {
        traceMessage("%i. <%s>\n", ++number, entry.c_str());
        traceIndent();
        traceMessage("-> version:     <%i>\n", getHighestProeFileVersion(entry));
        // As with the debug setting, 0 already switches this part on.
        if (settings.PRINT_XML_INFO >= 0) {
            std::string folder;
            std::string name;
            std::string type;
            splittFileNameToPathAndNameAndType(entry, &folder, &name, &type);
            // Common stem of both metadata files, ending in a dot so that only the suffix is
            // missing. For bolt.prt the two file names become "bolt.prt.xml" and
            // "bolt.prt.cadinfo.xml", in a subfolder of the model's folder.
            std::string metadata = folder + "\\_dravenul_\\" + name + "." + type + ".";
            std::string xml = metadata + "xml";
            std::string cadInfo = metadata + "cadinfo.xml";
            // Prints 0 for a file that exists and -1 for one that does not, not the 1 and -1 of
            // the list tests.
            traceMessage("-> xml:         <%i>\n", platform::exists(xml) ? 0 : -1);
            traceMessage("-> cadinfo.xml: <%i>\n", platform::exists(cadInfo) ? 0 : -1);
        }
        traceOutdent();
    }
    traceOutdent();
    traceOutdent();
}
