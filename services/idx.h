// Family-table index files: the host writes one per folder when it saves a generic,
// listing each instance with its generic; the add-in only finds and reads them. Find
// the folder's file (searchIdxFile), read it (readIdxFile, or readIdxText from memory),
// then select lines by generic or instance (filterIdxFile). The generic checks build on
// them: the generics a folder knows of, and one generic's walk against its index lines.
// The reader refuses nothing it can open: what the host writes beside its blocks is
// its own, so every line that is not a header line ("INST_IDX" in its first eight
// characters, with case) is an instance line of the block it stands in, a blank line
// and a line before the first header included (their texts then empty); a header's
// counter is kept as it stands, whatever number of lines follows it. A line longer
// than 1023 characters is read as several.
#ifndef VK_IDX_H
#define VK_IDX_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProMdl.h"

// One instance line, with the header and counter of the block it stands in. Each text
// comes from a fixed column, so none is longer than its column: header and counter 8,
// type 4, instance and generic 36 characters.
struct idxFileStruct {
    std::string header;    // "INST_IDX" once a header line came before the line, else ""
    std::string counter;   // the counter text of that header line
    std::string type;      // "asm" for the code 1, "prt" for 2, else the code text itself
    std::string instance;  // instance name, without type
    std::string generic;   // generic name, without type
};

// The folder's index file: the "*.idx" file there whose base name occurs, with case,
// in the folder's own name. 1 and its full path, or -1 and none. The working
// directory is as before; a folder the host cannot change into is not listed.
int searchIdxFile(const std::string& folder, std::optional<std::string>* idxFileName);
// The last component of a folder path ("c:\lib\screws\" -> "screws"); 0, or -1 and
// none when the path has no separator.
int getIdxFileNameFromWorkingDirectory(const std::string& path, std::optional<std::string>* name);

// 0 and every instance line; -1 and an empty list only when the file cannot be opened.
int readIdxFile(const std::string& path, std::vector<idxFileStruct>* list);
// The instance lines of a file's whole text.
void readIdxText(std::string_view text, std::vector<idxFileStruct>* list);

// Keys are model names "name.type", compared without regard to case. Both empty: the
// first line of each generic (by name and type); only instanceKey: the lines of that
// instance; only genericKey: the lines of that generic; both: the lines of either.
// Input order is kept.
void filterIdxFile(const std::string& genericKey, const std::string& instanceKey,
                   const std::vector<idxFileStruct>& list, std::vector<idxFileStruct>* filtered);
// 1 when a line's generic key ("name.type") equals genericKey without regard to case.
int genericIsInIdxFileStructList(const std::vector<idxFileStruct>& list, const std::string& genericKey);
// "name.type" of the line's instance and of its generic.
std::string idxInstanceKey(const idxFileStruct& line);
std::string idxGenericKey(const idxFileStruct& line);
void printIdxFileStructList(const std::vector<idxFileStruct>& list);

// ---- Generics against the index file --------------------------------------------------------
// Appends to generics the generics of folder ("c:\lib\screws\") that are not yet in it
// (without regard to case), as full paths without version: first those whose cache
// file says so (only while USE_ALC_FILES is on), then those the folder's index file
// names. Nothing is appended when the host cannot change into the folder; the working
// directory is as before. 0.
int searchGenericsInWorkingDirectory(const std::string& folder, std::vector<std::string>* generics);
// Walks a generic with its instances and compares the walk with the folder's index
// lines of that generic: models that could not be retrieved, the count of instances,
// each instance's verification, instances missing on either side and instances listed
// under several generics, each traced with "*** ". 0 when the model is no generic or
// everything agrees; -1 for a null handle or any disagreement. The instance flag is as
// before.
int checkGenericAgainstTheIdxFile(ProMdl model);

#endif
