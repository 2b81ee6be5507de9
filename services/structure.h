// Structure records and the lists built from them. An analysed structure is one flat
// list of visitModelStruct records in depth-first order; treeSerialId numbers them
// from 0 (the root) and treeMasterId names the father, so the list prints as a tree.
// Lists are plain vectors that own their records; appending copies a record whole.
// A model is "in a list" when a record has its file name ("bolt.prt"), compared
// without regard to case: folders and handles do not count.
//
// Where each part is built: records, lists, filters, tests and printers in
// structure.cpp; the relation visitors of one model in structureVisit.cpp; the
// family-table instances and the drawing of a model in structureFamily.cpp. The walk
// over these, its tree printout and the searches over cache files are in
// structureWalk.h (structureWalk.cpp, structureTree.cpp, structureRefs.cpp).
#ifndef VK_STRUCTURE_H
#define VK_STRUCTURE_H

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ProFamtable.h"
#include "ProFeature.h"
#include "ProMdl.h"
#include "ProSolid.h"
#include "ProToolkit.h"
#include "noCaseMap.h"

// How a record was found.
enum {
    visitTypeNone = 0,          // the root of a walk
    visitTypeAssembly = 1,      // a component of an assembly
    visitTypeDrawing = 2,       // a solid shown in a drawing
    visitTypeDependencies = 3,  // a model the visited model depends on
    visitTypeDeclared = 4,      // a model the visited model declares
    visitTypeGeneric = 5,       // an instance met in a generic's family table
    visitTypeInstance = 6,      // the immediate generic met from an instance
    visitTypeOther = 7          // a drawing found for the visited model
};

// One model met in a structure. Handles are not owned: dropping a record never
// erases a model. The 1 / -1 fields hold only those two values.
struct visitModelStruct {
    ProMdl modelId = nullptr;  // null when the model is not in session
    std::string name;          // file name "bolt.prt" (lower case when taken from the model)
    std::string path;          // folder "c:\w\" so that path + name is the file; "" when unknown
    int visitType = visitTypeNone;
    // The component feature as a model item (type, id, owner).
    int featureType = 0;
    int featureId = 0;              // 0 for a record that is no component
    ProMdl featureOwner = nullptr;  // the assembly (cache records: the cached model)
    int featureStatus = 0;          // PRO_FEAT_INVALID .. PRO_FEAT_UNREGENERATED
    int featureIsHidden = -1;
    int subType = 0;                  // PROMDLSTYPE_NONE .. 30
    int modelIs = 0;                  // modelIsNormal .. modelIsInstanceAndGeneric
    ProMdl genericModelId = nullptr;  // the immediate generic of an instance, where known
    int retrieveError = -1;           // 1 when the model could not be retrieved
    // 1 when a host call failed while the walk sought the model's relations: those it
    // lists may be incomplete (and no cache was written from them).
    int analysisFailed = -1;
    int treeMasterId = -1;   // the father's treeSerialId; the root and its relations: 0
    int treeSerialId = -1;   // walk order; the root is 0
    int visitedBefore = -1;  // 1 when the name was met before, so not expanded again
    int treePrinted = -1;    // 1 once the tree printout has printed the record
};

// ---- Records and record lists --------------------------------------------------------------
void initVisitModelStruct(visitModelStruct* record);
// 1 when a record of the list has the record's name (without regard to case), else -1.
// A match with another handle is traced, and still answers 1.
int isInModelStructList(const std::vector<visitModelStruct>& list, const visitModelStruct& record);

// A name index kept beside a record list that grows record by record and is asked for
// names all along, so that each question costs the same however long the list: every
// lower-cased name with the name and handle of its first record.
struct modelStructIndex {
    // The name as the first record spells it -> that record's model.
    platform::NoCaseMap<ProMdl> names;
};
// Adds a record appended to the list; a name already in keeps its first record.
void addToModelStructIndex(modelStructIndex* index, const visitModelStruct& record);
// isInModelStructList asked of the list the index stands beside: the same answer and
// the same trace line.
int isInModelStructIndex(const modelStructIndex& index, const visitModelStruct& record);
// isInModelStructIndex, and addToModelStructIndex when the answer is not 1: one look-up.
int addUnlessInModelStructIndex(modelStructIndex* index, const visitModelStruct& record);
// Appends a copy; a null list does nothing.
void addSingleToModelStructList(std::vector<visitModelStruct>* list, const visitModelStruct& record);
// Appends copies of every record of addList, in order; a null list does nothing.
void addToModelStructList(std::vector<visitModelStruct>* list, const std::vector<visitModelStruct>& addList);
// mergedList: every record of baseList, then each record of otherList whose name is
// not yet in the merged list. Traced under label. 0.
ProError checkModelStructList(const char* label, const std::vector<visitModelStruct>& baseList,
                              const std::vector<visitModelStruct>& otherList,
                              std::vector<visitModelStruct>* mergedList);
ProError checkDeclaredList(const std::vector<visitModelStruct>& baseList,
                           const std::vector<visitModelStruct>& declaredList,
                           std::vector<visitModelStruct>* mergedList);
ProError checkDependenciesList(const std::vector<visitModelStruct>& baseList,
                               const std::vector<visitModelStruct>& dependenciesList,
                               std::vector<visitModelStruct>* mergedList);

// ---- Filters (each result list is made anew; 0 or a host result) ----------------------------
// Drops the records whose type is "drw" (without regard to case), in place.
ProError filterDrawingsFromVisitModelList(std::vector<visitModelStruct>* list);
// The distinct non-null handles, in list order.
ProError filterModelListFromModelStruct(const std::vector<visitModelStruct>& list, std::vector<ProMdl>* modelList);
// The distinct files path + name (without regard to case).
ProError filterModelNameFromModelStruct(const std::vector<visitModelStruct>& list, std::vector<std::string>* pathList);
// The distinct names of the records that could not be retrieved.
ProError filterFailedModelFromModelStruct(const std::vector<visitModelStruct>& list,
                                          std::vector<std::string>* pathList);
// The distinct names of the records whose analysis met a failed host call.
ProError filterNotAnalysedModelFromModelStruct(const std::vector<visitModelStruct>& list,
                                               std::vector<std::string>* pathList);
// The names of the models the host reports as modified.
ProError filterModifiedModelFromModelList(const std::vector<ProMdl>& modelList, std::vector<std::string>* pathList);
// The component features (type, id, owner) of the records whose owner is model and
// that are components (feature id not 0), in list order, duplicates kept.
ProError filterFeatureListForModelIdFromModelStruct(ProMdl model, const std::vector<visitModelStruct>& list,
                                                    std::vector<ProModelitem>* featureList);
// The same for every owner at once, found in one pass.
std::unordered_map<ProMdl, std::vector<ProModelitem>> componentFeaturesByOwner(
    const std::vector<visitModelStruct>& list);
// Copies of the instance records whose top-level generic is generic, each name once.
// Records without a handle are skipped.
ProError filterInstancesOfGenericFromModelList(ProMdl generic, const std::vector<visitModelStruct>& list,
                                               std::vector<visitModelStruct>* instanceList);
// The distinct names of the fathers of every record named name (without regard to
// case). The root is its own father.
ProError getFatherListFromVisitModelStructForModelName(const std::string& name,
                                                       const std::vector<visitModelStruct>& list,
                                                       std::vector<std::string>* pathList);
ProError getFatherListForWideModelName(const wchar_t* name, const std::vector<visitModelStruct>& list,
                                       std::vector<std::string>* pathList);
// The name of the (last) record with that treeSerialId; none when no record has it.
std::optional<std::string> getNameOfMasterId(const std::vector<visitModelStruct>& list, int treeMasterId);

// ---- Tests on the other lists (1 / -1) --------------------------------------------------------
// Entries are compared without regard to case.
int isInPathList(const std::vector<std::string>& pathList, const std::string& name);
int isInModelList(const std::vector<ProMdl>& modelList, ProMdl model);
// Appends the handle unless present; a null list does nothing. No command calls it.
void addToModelList(std::vector<ProMdl>* modelList, ProMdl model);

// ---- Printers (through the trace; header one step deeper than the caller, entries two) ----
void printVisitModelStruct(const visitModelStruct& record);
void printModelStructList(const std::vector<visitModelStruct>& list);
void printModelList(const std::vector<ProMdl>& modelList);
void printProPathList(const std::vector<std::string>& pathList);
void printFullModelNameList(const std::vector<std::string>& nameStructList);
// Each failed name with the models it is referenced in.
void printFailedModelList(const std::vector<std::string>& failedList, const std::vector<visitModelStruct>& list);
// "0: <...>" lines at the caller's indentation.
void printCharProPathList(const std::vector<std::string>& charProPathList);
// No command calls the next two.
void printProFeatureList(const std::vector<ProModelitem>& featureList);
// Each path with the highest version of its file (and the metadata files with PRINT_XML_INFO).
void printCheckModelsPathList(const std::vector<std::string>& pathList);

// ---- Relation visitors of one model ---------------------------------------------------------
// Each lists the models directly related to a model in session as new records (no
// tree numbers), in a fixed order, and answers their count. Related models that are
// not in session are looked up and, as a rule, retrieved; one that cannot be had
// still gets a record, with retrieveError 1, so the walk lists it unexpanded.
// The dispatcher: by the model's type, its components, drawing solids, family-table
// instances, generic, declared models, dependencies and drawings, merged so that a
// name comes once. It works inside the model's folder and changes back; the trace's
// indentation is as it found it.
int visitModel(ProMdl model, std::vector<visitModelStruct>* list);
// Assemblies (and manufacturing models) only: one record per component feature, a
// bulk item as often as its BOM_REPORT_QUANTITY says.
int visitAssembly(ProMdl model, std::vector<visitModelStruct>* list);
// The feature-visit action of visitAssembly (list: a std::vector<visitModelStruct>*); always 0.
ProError visitModelFeatureAction(ProFeature* feature, ProError status, void* list);
int visitDrawing(ProMdl model, std::vector<visitModelStruct>* list);
int visitDependencies(ProMdl model, std::vector<visitModelStruct>* list);
int visitDeclared(ProMdl model, std::vector<visitModelStruct>* list);
// The immediate generic of an instance.
int visitInstance(ProMdl model, std::vector<visitModelStruct>* list);
// Traces the model's user-defined-feature groups; the group visit's status. No
// command calls it.
ProError visitModelGroups(ProMdl model);
ProError visitModelGroupAction(ProGroup* group, ProError status, void* data);

// ---- Family-table instances and drawings of a model --------------------------------------------
// The instances of a generic's table: mode >= 0 brings each into session (one that
// cannot be retrieved gets retrieveError 1), mode < 0 only lists their names.
int visitGeneric(ProMdl model, std::vector<visitModelStruct>* list, int mode);
// The family-table visit actions of visitGeneric (list: a std::vector<visitModelStruct>*); always 0.
ProError visitFamTableActionRetrieveInstances(ProFaminstance* instance, ProError status, void* list);
ProError visitFamTableActionVisitInstances(ProFaminstance* instance, ProError status, void* list);
// The instance names of a generic's table through the host's older table interface,
// each at most 37 characters, in table order; a name the host cannot give is traced
// and passed over. No command calls it.
int visitFamTabDevelop(ProMdl model, std::vector<std::string>* list);
// The two halves of every walk over that interface. The count of the table's
// instances, traced as "<%i> instances"; a negative one (no such model in session)
// also traces that the walk aborts, and the caller visits nothing.
int countTableInstances(ProMdl generic);
// Hands visit the name of each of the first count rows in order, until it answers
// false; a row whose name the host cannot give traces "*** %i: could not get
// instanceName" and the next row follows.
void visitTableInstanceNames(ProMdl generic, int count, const std::function<bool(const std::string&)>& visit);
// The drawings of a model: the one of its own name, when the host can retrieve one, or
// with SEARCH_DRAWINGS_BY_REFERENCE the drawing files whose caches show that they use
// it (among those of DRAWING_SEARCH_DIRECTORY, else of the model's folder).
int findDrawing(ProMdl model, std::vector<visitModelStruct>* list);
// Forgets the folder of the last search by reference, as a fresh load does.
void resetDrawingSearch();

#endif
