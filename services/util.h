// Small operations on texts that the whole add-in shares (case copies, trimming,
// splitting, the ";"/"," tokenizer, yes/no answers), the splitting of model file names
// ("c:\w\a.prt.3": folder, name, type, version), a file copy, the text-file reader,
// and the host's working directory. Splitters never leave an output unset: on bad
// input they store empty texts and answer -1.
#ifndef VK_UTIL_H
#define VK_UTIL_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProToolkit.h"
#include "platform.h"

// One line of a text file: numbered from 1, trimmed at both ends.
struct textFileLine {
    int lineNumber = 0;
    std::string text;
    bool whole = true;  // false for each piece of a line longer than 1023 characters
    bool ended = true;  // false for the last line of a text that stops without a line end
};

std::optional<std::string> toLowerCopy(const std::optional<std::string>& text);
std::optional<std::string> toUpperCopy(const std::optional<std::string>& text);
int isEmptyString(const std::optional<std::string>& text);  // 1 none or empty, else -1
int isYes(const std::optional<std::string>& text);          // 1 for J, j, Y, y first
// The standard text-to-integer reading: leading blanks and digits count, no digits
// give 0, a number beyond int is clamped.
int textToInt(const std::string& text);

// "a.prt.3" -> "a.prt", 3; "a.prt" -> "a.prt", 0; "a" -> "a", -1. Only a dot in the
// last path component counts ("c:\rel.2\a" -> itself, -1). None: outputs untouched.
void splittVersionFromFileName(std::optional<std::string_view> fileName, std::string* name, int* version);
int splittFileNameToNameAndType(std::optional<std::string_view> fileName, std::string* name, std::string* type);
int splittFileNameToPathAndFileName(std::optional<std::string_view> path, std::string* folder, std::string* file);
// The same for a model file, whose kind a walk looks at once (modelFileKind).
int splittModelFileToPathAndFileName(std::string_view modelFile, std::string* folder, std::string* file);
// The same split of a path whose kind the caller has looked at already.
int splittFileNameOfKind(std::optional<std::string_view> path, platform::Kind kind, std::string* folder,
                         std::string* file);
void splittPathAndFile(std::string_view path, std::string* folder, std::string* file);
int splittFileNameToPathAndNameAndType(std::optional<std::string_view> path, std::string* folder, std::string* name,
                                       std::string* type);
// The same splits as views into the text, for look-ups that keep nothing. withoutVersion:
// the name splittVersionFromFileName gives, and its version. splitAtLastSeparator: the
// folder with its own last separator (splittPathAndFile writes it as "\") and the file.
std::string_view withoutVersion(std::string_view fileName, int* version);
void splitAtLastSeparator(std::string_view path, std::string_view* folder, std::string_view* file);

// Removes white space (blank, TAB, CR, LF) at both ends, in place.
std::string& trimString(std::string& text);
// The text without the blanks trimString removes.
std::string_view trimView(std::string_view text);
// Splits at the first occurrence of character.
int stringSplitt(const std::optional<std::string>& text, char character, std::string* left, std::string* right);

// Tokenizer over one text: "a;;b" gives "a", "", "b", then none; "" gives one empty
// token. Each loop keeps its own.
class nextToken {
  public:
    nextToken(const std::optional<std::string>& text, char separator);
    std::optional<std::string> next();

  private:
    std::optional<std::string> rest_;
    char separator_;
};

std::optional<std::string> removeChar(const std::optional<std::string>& text, char character);
int checkPrintableString(const std::string& text);  // 0, or -1 for control and non-ASCII bytes
// True when the text holds a control byte other than TAB (NUL, CR, ESC, DEL ...): no
// text file the host or the add-in writes has one inside a line.
bool holdsBinaryBytes(std::string_view text);
void replaceChar(std::string& text, char oldChar, char newChar);
void removeTrailingChar(std::string& text, char character);

// Byte copy; the target is replaced only by a whole copy, and is as it was after any
// failure. 0 or -1.
int copyFileFromTo(const std::string& source, const std::string& target);
// The lines of a text: split at "\n" (a "\r" before it belongs to the line end), each
// trimmed and numbered from 1; a last line without a line end counts (marked not
// ended), an empty text has none. A line longer than 1023 characters arrives as
// several entries, numbered on and marked as pieces. Every other byte, NUL included,
// is kept as it is.
std::vector<textFileLine> splitTextLines(std::string_view text);
// The same lines as views into the text, for readers that keep none of them.
struct textLineView {
    int lineNumber = 0;
    std::string_view text;
    bool whole = true;
    bool ended = true;
};
std::vector<textLineView> splitTextLineViews(std::string_view text);
// The same into a list whose room is kept from text to text.
void splitTextLineViews(std::string_view text, std::vector<textLineView>* lines);
// splitTextLines of a file: 0 and every line; -1 when the path names no regular file
// or it cannot be read (content left empty).
// modified (when given) receives the modification time (seconds) of the file read.
int readTextFile(const std::string& path, std::vector<textFileLine>* fileContent, long long* modified = nullptr);
// readTextFile's bytes before they are split, with the same trace.
int readTextFileBytes(const std::string& path, std::string* text, long long* modified = nullptr);

// ---- Working directory --------------------------------------------------------------------
// The host's working directory ("c:\w\"), or none when the host cannot give it (also
// when its text cannot be converted: an empty folder would name another one).
std::optional<std::string> getWorkingDirectory();
// Changes only when the folder differs without regard to case (0 then). None or ""
// makes no host call and answers -1. changed (when given): whether the host was asked
// to change (also when the current directory could not be had to compare).
ProError setWorkingDirectory(const std::optional<std::string>& directory, bool* changed = nullptr);
// The working directory that work in another folder leaves, and changes back to when
// the scope ends, on every way out. A folder is entered only with a way back: without
// the directory it left, the work would leave the user in another folder for good. A
// change back that fails is said with the trace on and ends the run as failed: the
// user's working directory is not where the command found it.
class workingDirectoryScope {
  public:
    workingDirectoryScope();
    ~workingDirectoryScope();
    workingDirectoryScope(const workingDirectoryScope&) = delete;
    workingDirectoryScope& operator=(const workingDirectoryScope&) = delete;

    // 0 once the working directory is folder. Without a way back nothing changes:
    // "*** could not get the working directory -> <%s> not entered"; a change that
    // fails (none or "" too) traces "*** could not change to <%s>".
    ProError enter(const std::optional<std::string>& folder);
    // enter, for work that is to be done in folder: when the folder is there but could
    // not be entered, the run ends as failed (a folder that is not there holds no work).
    ProError enterForWork(const std::string& folder);
    // enter, also without a way back: for a command whose files belong in the folder,
    // which must not be written elsewhere. leave then says that it did not change back
    // ("*** could not get the working directory -> not changed back from <%s>") and
    // ends the run as failed.
    ProError enterWithoutWayBack(const std::optional<std::string>& folder);
    // Back to the directory left, when a folder was entered; then as if none was.
    void leave();

  private:
    ProError change(const std::optional<std::string>& folder);

    std::optional<std::string> remembered_;
    std::optional<std::string> entered_;
    bool changed_ = false;  // the host changed the directory on entering
};

// ---- Files of the working directory, versions and purge -----------------------------------
// The host keeps versions as a last extension: "c:\w\a.prt.7" is version 7 of a.prt;
// a plain "a.prt" counts as version 0.
#include "ProFiles.h"
#include "ProMdl.h"

// Full paths of the working directory's files that match a ","-separated filter
// ("*.prt,*.asm"). option 3 (PRO_FILE_LIST_LATEST): one entry per model file at its
// highest version; 0 (PRO_FILE_LIST_ALL): every matching file. Empty when the host
// cannot list, and for a filter longer than 80 characters (refused, never cut).
// complete (when given) tells an empty or short listing from a folder that holds no
// more: false when the host could not give the whole listing.
std::vector<std::string> getFileTypesInWorkingDirectory(const std::string& filter, int option,
                                                        bool* complete = nullptr);
// The model files (*.prt, *.asm, *.drw, *.lay, *.mfg, *.frm, *.sec, *.dgm); complete as
// getFileTypesInWorkingDirectory gives it.
std::vector<std::string> getProeFilesInWorkingDirectory(int option, bool* complete = nullptr);
// The highest version of the model file "c:\w\a.prt" in its folder, 0 for a plain
// file, -1 when there is none. The working directory is as before.
int getHighestProeFileVersion(const std::string& path);
// While the outermost of nested scopes lives, each folder's listing for the versions
// is made once and answers every later question about that folder's files; the add-in's
// own saves drop what is held. For the walks and searches that ask for the versions of
// many files of few folders.
class fileVersionsScope {
  public:
    fileVersionsScope();
    ~fileVersionsScope();
    fileVersionsScope(const fileVersionsScope&) = delete;
    fileVersionsScope& operator=(const fileVersionsScope&) = delete;

  private:
    bool owner_ = false;
};
// A model file was written, renamed or removed: held listings are made again.
void forgetHeldFileVersions();
// The kind of what a model file path names; while a fileVersionsScope lives, from one
// listing of its folder (or, for a link or a name under several spellings, from the
// first look at the path).
platform::Kind modelFileKind(std::string_view path);
// 0 without a scope; else a number that changes when what is held is dropped, for other
// knowledge of model files that may be kept as long as it stays the same.
long long heldFilesGeneration();
// Seconds; mode < 0: of path itself, else of its highest version. 0 when missing.
long long getFileModificationTime(const std::string& path, int mode);
// Keeps only the highest version of each file of the working directory, renamed to
// its plain name. Folders are never touched; nor is a model whose newest version or
// plain name is a symbolic link, nor an older version that is one ("*** <%s> is a link
// -> left alone").
void purgeWorkingDirectory();
// The model files of the working directory whose path holds none of the names of
// modelList (with case). No command calls it.
std::vector<std::string> getUnusedModels(ProMdl model, const std::vector<ProMdl>& modelList);

#endif
