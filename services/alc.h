// Analysis cache files: one text file per model file, holding that model's direct
// relations (one level of the structure walk) and the settings they were found with,
// so that a later walk can take them without retrieving the model.
// The walk names the file (getAlcFileName), reads it (readAlcFileOfModel), asks whether
// it still stands for the model (checkAlcFile), trims it (the filters) and converts
// it into structure records; or it visits the model through the host, converts the
// records back and writes the file (fillAlcFileInfoFromModel, writeAlcFile).
// The file is replaced whole or not at all. A file that is empty, truncated (a header
// line or an entry field missing, a number without digits), has an unknown line or
// key, binary bytes or texts longer than the host's names reads as no cache, with one
// "*** " line; so does a cache whose header names another model file than the one
// asked for (two folders can share a cache name: "c:\w\m.x\" and "c:\w\m\x\").
#ifndef VK_ALC_H
#define VK_ALC_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProMdl.h"
#include "structure.h"

// The header of a cache file: the cached model and the settings it was written with.
struct alcFileInfo {
    std::string name;         // "a.prt" (at most 80 characters)
    std::string path;         // "c:\w\m\" (at most 259), so that path + name is the file
    int modelIs = 0;          // modelIsNormal .. modelIsInstanceAndGeneric
    std::string genericName;  // "gen.prt": the immediate generic of an instance, else ""
    int subType = 0;          // PROMDLSTYPE_NONE .. 30
    // SEARCH_FOR_DRAWINGS, RETRIEVE_DEPENDENCIES and RETRIEVE_INST_RECURSIVE when the
    // file was written (1 / -1); a header built from a model holds -1.
    int withSearchForDrawings = 0;
    int withRetrieveDependencies = 0;
    int withRetrieveInstances = 0;
};

// One cached relation, one "#structure#" line.
struct alcStructInfo {
    std::string name;  // "bolt.prt"
    std::string path;  // "c:\w\m\"; "" when not known
    int modelIs = 0;
    std::string genericName;        // immediate generic of an instance, else ""
    int visitType = visitTypeNone;  // how the relation was found
    int featureId = 0;              // component feature id; 0 for no component
    int featureType = 0;            // PRO_FEATURE for a component, else 0
    int featureStatus = 0;          // PRO_FEAT_*
    int featureIsHidden = -1;       // 1 hidden, -1 not
    int subType = 0;
    int retrieveError = -1;  // 1 when the related model could not be retrieved
};

// ---- Names -----------------------------------------------------------------------------------
// "c:\w\m\a.prt" -> "<ALC_DIRECTORY>\c..w.m.a.prt.alc": ":", "\" and "/" of the folder
// become "."; an existing file's version is dropped; an instance "m6<bolt>.prt" uses
// the name of its own file m6.prt. Without ALC_DIRECTORY: "c:\w\m\_VostrakelTemp\a.prt.alc".
std::string getAlcFileName(const std::string& modelFile);
// The modification time (seconds, 0 when missing) of a cache file; while a walk holds
// its folders' versions, that of the file as the walk read it.
long long alcFileTime(const std::string& alcFileName);
// alcFileTime of the cache of a model file.
long long alcFileTimeOfModel(const std::string& modelFile);
// The cache name of the model's file; none when the host cannot describe the model.
std::optional<std::string> getAlcFileNameOfModel(ProMdl model);

// ---- Writing and reading -------------------------------------------------------------------------
// The file's text: eight header lines (the three settings lines with the settings in
// force now) and one "#structure#" line per entry.
std::string alcFileText(const alcFileInfo& header, const std::vector<alcStructInfo>& list);
// Writes the cache file of the model the header names, through a temporary file that
// replaces the old one only once written whole; nothing when USE_ALC_FILES is off.
void writeAlcFile(const alcFileInfo& header, const std::vector<alcStructInfo>& list);
// 0 and the header and entries; negative when caches are off or the file cannot be
// read or is refused (header and list then hold what was read before the fault).
int readAlcFile(const std::string& alcFileName, alcFileInfo* header, std::vector<alcStructInfo>* list);
// The same over a file's text; label names the file in the trace.
int readAlcText(std::string_view text, const std::string& label, alcFileInfo* header, std::vector<alcStructInfo>* list);
// readAlcFile of getAlcFileName(modelFile) ("c:\w\m\a.prt"), negative also when the
// header names another file (instance form and version aside; a model file without a
// folder is not checked).
int readAlcFileOfModel(const std::string& modelFile, alcFileInfo* header, std::vector<alcStructInfo>* list);

// ---- Conversions -----------------------------------------------------------------------------------
void convertVisitModelStructToAlcStructInfo(const std::vector<visitModelStruct>& records,
                                            std::vector<alcStructInfo>* list);
// Handles are found again among the models in session (null when not there); the
// generic of an instance in session is looked up, and may be retrieved.
// The entries' texts move into the records.
void convertAlcStructInfoToVisitModelStruct(const alcFileInfo& header, std::vector<alcStructInfo> list,
                                            std::vector<visitModelStruct>* records);
// The settings fields are -1; writeAlcFile writes the settings in force instead.
void fillAlcFileInfoFromModel(ProMdl model, alcFileInfo* header);

void deleteAlcFile(const std::string& modelFile);
void printAlcInfo(const alcFileInfo& header, const std::vector<alcStructInfo>& list);

// ---- Validity, filters, instance collection ------------------------------------------------------
// 1 when the cache just read may stand for its model, -1 when it is stale: caching
// off; a setting now YES that was NO (the stale caches are removed); for a generic in
// an instance walk, instances and the folder's index file that disagree; for a model
// that is no instance, a model file that is missing or newer than the cache, or the
// model modified in session; for an instance, the same of the generic at the top of
// its family, whose file the caches name (an instance's own generic, or for a nested
// family the generic its generic's cache names, and so on up).
int checkAlcFile(const alcFileInfo& header);
// Each filter keeps the order of what it keeps.
void filterAlcDrawings(std::vector<alcStructInfo>* list);
void filterAlcDependencies(std::vector<alcStructInfo>* list);
// Drops a generic's own instances, only for a generic that is no instance and while
// checkInstancesRecursive is off.
void filterAlcInstancesFromGeneric(const alcFileInfo& header, std::vector<alcStructInfo>* list);
// 1 when an entry has the same name (without regard to case), else -1.
int isInAlcStructInfoList(const std::vector<alcStructInfo>& list, const alcStructInfo& entry);
// Every instance of the generic whose file is modelFile, and of the generics among them,
// from cache files alone, depth first, each name once. Negative when the generic's
// cache cannot be read; else the status of the last nested collection (or 0).
int readAlcStructRecursiveGeneric(const std::string& modelFile, std::vector<alcStructInfo>* list);

#endif
