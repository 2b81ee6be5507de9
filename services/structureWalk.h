// The structure walk, its tree printout and the searches over cache files. The walk
// collects every model reachable from one model file, depth first, into one flat list
// of records numbered as a tree (each level from the model's cache file when it is
// valid, else through the host, writing a new cache); printTree writes that list as an
// indented tree. findReferences and getTopModels answer which model files use a model
// and which assemblies nobody uses, from the cache files alone unless asked to bring
// them up to date first.
// Order: a walk (visitModelRecursive) or one level of it (visitModelOrReadAlcFile),
// then printTree on its result. The searches stand alone. A model that cannot be had
// is listed with retrieveError 1 and never expanded; one whose level met a failed host
// call is listed with analysisFailed 1, walked on with what was found, and gets no
// cache (failures.h); nothing here throws.
#ifndef VK_STRUCTURE_WALK_H
#define VK_STRUCTURE_WALK_H

#include <optional>
#include <string>
#include <vector>

#include "ProMdl.h"
#include "alc.h"
#include "structure.h"
#include "util.h"

// ---- The walk ------------------------------------------------------------------------------------
// The direct relations of one model file ("c:\w\a.prt", or a name alone, also in the
// instance form "m6<bolt>.prt"), from its cache or by visiting the model, drawings
// filtered out when FILTER_DRAWINGS says so. The count; list is set only when the
// relations could be had (not when the cache is missing or stale and the model cannot
// be retrieved: then 0 and list untouched). When a host call failed meanwhile, the
// relations may be incomplete: no cache is written from them, a "*** could not
// analyse" line says so with the trace on, the run's tally counts the model, and failed
// (when given) is set.
int visitModelOrReadAlcFile(const std::string& modelFile, std::optional<std::vector<visitModelStruct>>* list,
                            bool* failed = nullptr);
// The whole structure below modelFile, the root first; model is the model of modelFile
// when it is in session, else null. The number of records, the root included. A record
// whose relations could not be had completely has analysisFailed 1; what was found
// below it is walked all the same.
int visitModelRecursive(ProMdl model, const std::string& modelFile, std::vector<visitModelStruct>* list);

// ---- The tree printout ---------------------------------------------------------------------------
// Prints the records reachable from the root (treeMasterId and treeSerialId 0) as a
// tree and marks them printed; every other record gets a "*** treeError" line.
void printTree(std::vector<visitModelStruct>* list);

// ---- References, top models, drawing lists ---------------------------------------------------------
// The model files (full paths with their version) of the folders of searchPath (";"
// separated, may be none) and then of the working directory that match filter
// ("*.prt,*.asm"), each once. The working directory is as before.
void getModelsSearchPath(const std::optional<std::string>& searchPath, const std::string& filter,
                         std::vector<std::string>* list);
// The files among those candidates (full paths without version) whose caches show that
// they use modelSpec's model ("c:\w\a.prt" or "a.prt"): as a relation, as the generic
// of their own model, or through one of their family-table instances; each once, in
// candidate order. check >= 0 brings every candidate's cache up to date first
// (instancesMode >= 0: the whole structure below generics, their instances included).
void findReferences(const std::string& modelSpec, const std::optional<std::string>& searchPath,
                    const std::string& filter, int check, int instancesMode, std::vector<std::string>* references);
// How each of references uses modelName ("a.prt").
void printReferences(const std::string& modelName, const std::vector<std::string>& references);
// Classifies the assemblies (TOP_MODEL_TYPE "PRT_AND_ASM": parts and assemblies) of the
// working directory that no other file uses, appending them to the caller's lists.
void getTopModels(const std::optional<std::string>& searchPath, std::vector<std::string>* realTopObjects,
                  std::vector<std::string>* genericModels, std::vector<std::string>* topObjectsOther);
// The drawings of a structure as handles, each once, retrieved when not in session.
void getDrawingsFromModelStruct(const std::vector<visitModelStruct>& structList, std::vector<ProMdl>* drawings);
// The models each drawing of pathList shows (other files are passed over).
void printDrawingsPathList(const std::vector<std::string>& pathList);
void printDrawingsModelList(const std::vector<ProMdl>& drawings);
// 1 when an entry equals name without regard to case, else -1.
int isInFullModelNameList(const std::vector<std::string>& list, const std::string& name);

// ---- The drawing search by reference, between the walk and findDrawing ---------------------------
// findReferences of the drawing files of folder for modelName ("a.prt"), made from the
// working directory, whose files the search lists too, or from the folder `from` (the
// model's folder, where the walk visits it; nothing is found when it cannot be entered).
// While a drawingSearchScope or a drawingSearchPass lives (the update pass of a search,
// findReferences with check >= 0 or getTopModels, holds one), each folder's drawings are
// listed, brought up to date (refresh >= 0) and read once, and later searches there
// answer from what was read.
void findReferencedDrawings(const std::string& modelName, const std::string& folder, int refresh,
                            std::vector<std::string>* references,
                            const std::optional<std::string>& from = std::nullopt);
// A walk's scope. The outermost of nested scopes (an update pass's among them) holds
// what the searches read until it ends.
class drawingSearchScope {
  public:
    drawingSearchScope();
    ~drawingSearchScope();
    drawingSearchScope(const drawingSearchScope&) = delete;
    drawingSearchScope& operator=(const drawingSearchScope&) = delete;
    // True while one lives: a walk is in progress (an update pass alone is none).
    static bool held();

  private:
    bool owner_ = false;
};
// Work that walks or brings up to date many models one after another (the update pass
// of a search, the directory batch, the generic check of a folder) holds the drawing
// searches, and the listings of a fileVersionsScope, for its whole length: a folder's
// drawings are then listed and brought up to date once for all of them. Each walk, and
// each candidate of an update pass, answers from what earlier ones read, unless a model
// file was saved since or the search of that folder met a failed host call: a failure
// is told again only within the walk or candidate that met it.
class drawingSearchPass {
  public:
    drawingSearchPass();
    ~drawingSearchPass();
    drawingSearchPass(const drawingSearchPass&) = delete;
    drawingSearchPass& operator=(const drawingSearchPass&) = delete;
    // True when no pass or walk held the searches before this one.
    bool owner() const {
        return owner_;
    }

  private:
    fileVersionsScope versions_;
    bool owner_ = false;
};
// A cache file the walk has just written for modelFile ("c:\w\a.drw"): a search that
// read the old one reads its folder again.
void noteAlcFileWritten(const std::string& modelFile);
// 1 when a valid cache still holds the drawings the walk would find for its model now,
// -1 when it is stale: only for a part, assembly or manufacturing model cached while
// drawings were searched, in a walk that searches them. By name: the drawing of the model's name is newer than
// the cache, or the cache lacks one that is there in the model's folder. By reference,
// while a drawingSearchScope lives: a drawing file that references the model, once its
// folder's drawings are up to date, is missing from the cache.
int checkAlcFileDrawings(const alcFileInfo& header, const std::vector<alcStructInfo>& entries);

#endif
