// What the stand-in remembers of the drive between calls, so that a look-up lists no
// folder and a file is parsed once: per folder its regular files by name without
// version, parsed model files and parsed index files. Each is checked against the file
// system before use (a folder's modification time; a file's time, size and identity)
// and read again when that moved, so the answers are those of a fresh listing or read.
// A content whose stamp is too fresh to show a change made in the same clock tick is
// used once and not kept (a folder's listing by the one rule of the platform's own
// names, platform::keepListing). The stand-in's own writes update their folder's files
// in place, when what it knew of the folder was true just before; a change that another
// program makes there in the same tick of the file system's clock as such a write shows
// only once the folder changes again (the kernels that stamp a change after a stat
// with a fresh time never leave that gap). standin::resetSession() forgets everything.
#ifndef VK_DRIVE_CACHE_H
#define VK_DRIVE_CACHE_H

#include <optional>
#include <string>
#include <vector>

#include "idxFile.h"
#include "modelFile.h"
#include "toolkit/ProToolkit.h"

namespace standin::mdl {

// ---- Folders (host folders with their closing backslash) -------------------------------
struct StoredFile {
    std::string name;  // as stored ("Bolt.prt.3")
    int version = 0;   // 0 for a name without version ("bolt.prt")
};
// The highest version of a lower-case "name.type" among the folder's regular files (the
// first in listing order at that version); none when there is none or the folder cannot
// be listed.
std::optional<StoredFile> highestVersion(const std::string& folder, const std::string& base);
// The stored name of a regular file of the folder, found without regard to case (the
// last in listing order).
std::optional<std::string> storedName(const std::string& folder, const std::string& name);
// The regular files "*.idx" of the folder, in listing order.
std::vector<std::string> idxFiles(const std::string& folder);
// The distinct lower-case "name.<typeText>" of the folder's regular files, in listing
// order of each one's first file.
std::vector<std::string> modelBases(const std::string& folder, const std::string& typeText);

// The stand-in is about to create or replace a file in a folder: the folder's stamp, to
// be handed to noteWritten once the file is written.
long long beforeWrite(const std::string& folder);
void noteWritten(const std::string& folder, const std::string& name, long long before);

// ---- Model files -------------------------------------------------------------------------
struct ModelRead {
    ProError code = PRO_TK_NO_ERROR;  // PRO_TK_CANT_OPEN, PRO_TK_INVALID_FILE
    std::string fault;                // the fault line naming the file
    ModelFile data;
};
// The content of a model file (path: host path; entry: its stored name), kept for later
// calls; valid until the next call of this part.
const ModelRead& modelFileContent(const std::string& path, const std::string& entry);
// The content for a model that enters the session: what is kept is handed over.
ModelRead takeModelFileContent(const std::string& path, const std::string& entry);

// ---- Index files -------------------------------------------------------------------------
// The parsed index file; null when it cannot be read. Valid until the next call of this part.
const IdxFile* idxFileContent(const std::string& path);

void forgetDrive();

}  // namespace standin::mdl

#endif
