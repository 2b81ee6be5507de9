// Text, path and file helpers shared by the whole add-in, the text-file reader and the
// host's working directory.
#include "util.h"

#include <algorithm>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "ProFiles.h"
#include "failures.h"
#include "hostText.h"
#include "platform.h"
#include "settings.h"
#include "trace.h"

namespace {

// Just these four characters count as white, whatever the locale; trimView relies on this at both
// ends of a text.
bool isWhite(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// Callers may pass null for a part they do not want, so the split functions empty their outputs
// through this check.
void setEmpty(std::string* text) {
    if (text != nullptr) {
        text->clear();
    }
}

}  // namespace

// An absent text stays absent, so the caller can still tell it from an empty one.
std::optional<std::string> toLowerCopy(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::string copy = *text;
    for (char& character : copy) {
        // tolower is defined for unsigned char values and EOF; a plain char above 127 may be
        // negative, hence the cast on the way in. The conversion goes byte by byte, so the length
        // never changes.
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return copy;
}

std::optional<std::string> toUpperCopy(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::string copy = *text;
    for (char& character : copy) {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    return copy;
}

// Answers 1 or -1, never 0: both count as true in a bare condition, so callers must compare the
// result, as workingDirectoryScope::enter does.
int isEmptyString(const std::optional<std::string>& text) {
    return (!text || text->empty()) ? 1 : -1;
}

// Only the first character decides: "yes", "Ja" and "y1" give 1, while " yes" with a leading blank
// gives -1, as does an absent or empty text.
int isYes(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return -1;
    }
    char first = (*text)[0];
    return (first == 'J' || first == 'j' || first == 'Y' || first == 'y') ? 1 : -1;
}

// Reads leading digits and ignores what follows: "12abc" gives 12, and a text without a number
// gives 0, the same as "0". Values outside int are held at its limits, so "3000000000" gives
// INT_MAX instead of wrapping.
int textToInt(const std::string& text) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Takes the number after the last dot as the version: "part.prt.12" gives "part.prt" and 12.
// "part.prt" comes back whole with version 0, "part" whole with -1. The answer is a view into
// text, so the characters behind text must outlive it. version must not be null.
std::string_view withoutVersion(std::string_view text, int* version) {
    size_t dot = text.rfind('.');
    size_t separator = text.find_last_of("\\/");
    // A last dot in front of the last separator belongs to a folder name: in "c:\v1.2\part" the
    // dot is at 5 and the separator at 7, so nothing is cut.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && separator > dot)) {
        *version = -1;
        return text;
    }
    long number = 0;
    for (size_t i = dot + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = number * 10 + (text[i] - '0');
        // Held at the limit on each digit, not after the loop, so a long row of digits cannot keep
        // growing number.
        if (number > INT_MAX) {
            number = INT_MAX;
        }
    }
    *version = static_cast<int>(number);
    // Zero means that no usable number followed the dot, so the dot starts a type such as "prt"
    // and must stay.
    return number != 0 ? text.substr(0, dot) : text;
}

namespace {

void setText(std::string* target, std::string_view text) {
    if (target != nullptr) {
        target->assign(text);
    }
}

}  // namespace

// Without a file name both outputs keep their old values, unlike the other split functions here,
// which empty theirs first. A caller must therefore set them beforehand if the name may be absent.
void splittVersionFromFileName(std::optional<std::string_view> fileName, std::string* name, int* version) {
    if (!fileName) {
        return;
    }
    int found = 0;
    setText(name, withoutVersion(*fileName, &found));
    if (version != nullptr) {
        *version = found;
    }
}

// Answers 0 when there was something to split, else -1 with both outputs empty. The outputs are
// emptied before fileName is read, so fileName must not be a view into either of them.
int splittFileNameToNameAndType(std::optional<std::string_view> fileName, std::string* name, std::string* type) {
    const char* ownName = "splittFileNameToNameAndType";
    setEmpty(name);
    setEmpty(type);
    if (!fileName) {
        traceMessage("*** %s: splittFileName == NULL ?\n", ownName);
        return -1;
    }
    if (fileName->empty()) {
        traceMessage("*** %s: splittFileName = \"\" ?\n", ownName);
        return -1;
    }
    int version = 0;
    // The version has to go first, otherwise "part.prt.12" would give the type "12" instead of
    // "prt".
    std::string_view base = withoutVersion(*fileName, &version);
    size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) {
        setText(name, base);
    } else {
        // The last remaining dot separates the type, so "a.b.prt" gives "a.b" and "prt".
        setText(name, base.substr(0, dot));
        setText(type, base.substr(dot + 1));
    }
    return 0;
}

// A slash counts only when the path has no backslash at all: "a/b\c" splits into "a/b\" and "c",
// but "a\b/c" into "a\" and "b/c". The separator stays with the folder, so folder and file
// together are again the whole path. Both results are views into path.
void splitAtLastSeparator(std::string_view path, std::string_view* folder, std::string_view* file) {
    size_t separator = path.rfind('\\');
    if (separator == std::string_view::npos) {
        separator = path.rfind('/');
    }
    if (separator == std::string_view::npos) {
        *folder = std::string_view();
        *file = path;
        return;
    }
    *folder = path.substr(0, separator + 1);
    *file = path.substr(separator + 1);
}

// folder is written before filePart is read, so path must not be a view into the string behind
// folder.
void splittPathAndFile(std::string_view path, std::string* folder, std::string* file) {
    std::string_view folderPart;
    std::string_view filePart;
    splitAtLastSeparator(path, &folderPart, &filePart);
    if (folder != nullptr) {
        // The folder always ends in "\\", whichever separator the path used.
        folder->assign(folderPart);
        // back() is undefined on an empty string, and a path without a separator has an empty
        // folder part.
        if (!folder->empty()) {
            folder->back() = '\\';
        }
    }
    setText(file, filePart);
}

// The splitting itself, for a caller that already knows what the path is, so the disk is not asked
// here. The trace lines carry the name of the public function that looks the kind up.
int splittFileNameOfKind(std::optional<std::string_view> path, platform::Kind kind, std::string* folder,
                         std::string* file) {
    const char* ownName = "splittFileNameToPathAndFileName";
    setEmpty(folder);
    setEmpty(file);
    if (!path) {
        traceMessage("*** %s: splittFileName == NULL ?\n", ownName);
        return -1;
    }
    if (path->empty()) {
        traceMessage("*** %s: splittFileName = \"\" ?\n", ownName);
        return -1;
    }
    switch (kind) {
        // For an existing file the version is dropped along with the split: "c:\a\p.prt.3" gives
        // "c:\a\" and "p.prt".
        case platform::Kind::File: {
            int version = 0;
            splittPathAndFile(withoutVersion(*path, &version), folder, file);
            break;
        }
        // A folder goes over as it was given, without a separator added at its end, and file stays
        // empty.
        case platform::Kind::Folder:
            setText(folder, *path);
            break;
        // Split by its text alone, and a version number stays on the file name, since no file
        // confirms that it is one.
        case platform::Kind::None:
        case platform::Kind::Other:
            splittPathAndFile(*path, folder, file);
            break;
    }
    return 0;
}

int splittFileNameToPathAndFileName(std::optional<std::string_view> path, std::string* folder, std::string* file) {
    // An absent or empty path is not looked up on the disk; None merely carries it to the checks
    // in splittFileNameOfKind, which answer -1.
    platform::Kind kind = path && !path->empty() ? platform::kind(std::string(*path)) : platform::Kind::None;
    return splittFileNameOfKind(path, kind, folder, file);
}

// Chains the two splits: "c:\a\p.prt.3" gives "c:\a\", "p" and "prt". An answer of 0 does not
// promise a name, because a folder also gives 0 with all three outputs empty; callers that need a
// name must check for it.
int splittFileNameToPathAndNameAndType(std::optional<std::string_view> path, std::string* folder, std::string* name,
                                       std::string* type) {
    const char* ownName = "splittFileNameToPathAndNameAndType";
    setEmpty(folder);
    setEmpty(name);
    setEmpty(type);
    if (!path) {
        traceMessage("*** %s: splittFileName == NULL ?\n", ownName);
        return -1;
    }
    if (path->empty()) {
        traceMessage("*** %s: splittFileName == \"\" ?\n", ownName);
        return -1;
    }
    int version = 0;
    // The lookup that follows sees the path without its version. Even when no file of that shorter
    // name exists, the split by text gives the same folder and file name.
    std::string_view base = withoutVersion(*path, &version);
    // The parts are gathered in locals and handed over together at the end, so that a folder found
    // by the first split does not reach the caller when the second finds no name.
    std::string localFolder;
    std::string fileName;
    std::string localName;
    std::string localType;
    if (splittFileNameToPathAndFileName(base, &localFolder, &fileName) != 0 ||
        splittFileNameToNameAndType(fileName, &localName, &localType) != 0) {
        // A folder, or a path ending in a separator: no name to give.
        return 0;
    }
    setText(folder, localFolder);
    setText(name, localName);
    setText(type, localType);
    return 0;
}

// Moves only the ends of the view and copies nothing; a text of white characters alone ends as an
// empty view. The result is good only as long as the characters behind text.
std::string_view trimView(std::string_view text) {
    while (!text.empty() && isWhite(text.back())) {
        text.remove_suffix(1);
    }
    while (!text.empty() && isWhite(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string& trimString(std::string& text) {
    // The view points into text itself, so a separate string is built from it before text is
    // overwritten.
    text = std::string(trimView(text));
    return text;
}

// Splits at the first occurrence only: "a=b=c" at '=' gives "a" and "b=c". A text without the
// character goes whole to left, so "a" and "a=" give the same answer.
int stringSplitt(const std::optional<std::string>& text, char character, std::string* left, std::string* right) {
    const char* ownName = "stringSplitt";
    setEmpty(left);
    setEmpty(right);
    if (!text) {
        traceMessage("%s: stringSplitt == NULL ?\n", ownName);
        return -1;
    }
    if (text->empty()) {
        traceMessage("%s: stringSplitt == \"\" ?\n", ownName);
        return -1;
    }
    size_t at = text->find(character);
    if (at == std::string::npos) {
        setText(left, *text);
    } else {
        setText(left, text->substr(0, at));
        setText(right, text->substr(at + 1));
    }
    return 0;
}

nextToken::nextToken(const std::optional<std::string>& text, char separator) : rest_(text), separator_(separator) {}

// Empty tokens are kept: "a;;b" at ';' gives "a", "", "b" and then nothing. An empty text gives
// one empty token, and an absent one ends at once. An absent rest_ is the mark for the end.
std::optional<std::string> nextToken::next() {
    if (!rest_) {
        return std::nullopt;
    }
    size_t at = rest_->find(separator_);
    if (at == std::string::npos) {
        std::optional<std::string> token = std::move(rest_);
        // A moved-from optional still holds a value, so without the reset the next call would hand
        // out another token instead of ending.
        rest_.reset();
        return token;
    }
    std::string token = rest_->substr(0, at);
    rest_ = rest_->substr(at + 1);
    return token;
}

std::optional<std::string> removeChar(const std::optional<std::string>& text, char character) {
    if (!text) {
        return std::nullopt;
    }
    std::string copy;
    copy.reserve(text->size());
    for (char c : *text) {
        if (c != character) {
            copy.push_back(c);
        }
    }
    return copy;
}

// Accepts only the bytes 32 to 126, so a tab or any byte outside ASCII gives -1. holdsBinaryBytes
// is more lenient: it lets tabs and bytes from 128 up pass.
int checkPrintableString(const std::string& text) {
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127) {
            if (settings.TRACE_DEBUG_ON >= 0) {
                traceMessage("<%s> has characters that could made problems ...\n", text.c_str());
            }
            return -1;
        }
    }
    return 0;
}

bool holdsBinaryBytes(std::string_view text) {
    // Without an early exit the loop is a reduction the compiler vectorises; lines are
    // short, and a binary byte is a fault.
    unsigned char binary = 0;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        // The single & and | work on the comparison results without short-circuiting, which keeps
        // branches out of the loop body.
        binary |= static_cast<unsigned char>(((byte < 32) & (byte != '\t')) | (byte == 127));
    }
    return binary != 0;
}

void replaceChar(std::string& text, char oldChar, char newChar) {
    for (char& c : text) {
        if (c == oldChar) {
            c = newChar;
        }
    }
}

// Takes off one character at most: "a;;" becomes "a;".
void removeTrailingChar(std::string& text, char character) {
    if (!text.empty() && text.back() == character) {
        text.pop_back();
    }
}

int copyFileFromTo(const std::string& source, const std::string& target) {
    const char* ownName = "copyFileFromTo";
    // Two spellings of one file would be emptied by opening the target.
    if (platform::equalsNoCase(source, target) || platform::sameEntry(source, target)) {
        traceMessage("*** %s : files are the same : <%s> <-> <%s> ?\n", ownName, source.c_str(), target.c_str());
        return -1;
    }
    traceMessage("%s : copy file <%s> to <%s>\n", ownName, source.c_str(), target.c_str());

    // The target is touched only once the source is known to be readable: a folder
    // opens on this platform, but nothing can be read from it.
    FILE* in = platform::kind(source) == platform::Kind::File ? platform::openFile(source, "rb") : nullptr;
    if (in == nullptr) {
        traceMessage("*** %s : could not open <%s>\n", ownName, source.c_str());
        return -1;
    }
    // The copy goes beside the target and replaces it only when whole, so a failed copy
    // leaves the target as it was instead of half written. Its source stays or is an
    // export made again at will, so the copy is not flushed to the disk.
    platform::ReplacingWriter out(target, platform::WriteKind::Rebuildable);
    if (!out.ok()) {
        traceMessage("*** %s : could not open <%s>\n", ownName, target.c_str());
        std::fclose(in);
        return -1;
    }

    int failure = 0;
    // Cleared so that a value left from before the loop is not reported as the read error; if the
    // failed read sets none, -1 stands in, since failure must not stay 0.
    errno = 0;
    char block[2048];
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, in);
        // A short block is still written; only a read of nothing ends the loop. ferror then
        // separates a failed read from the plain end of the file, which would otherwise pass for a
        // complete copy.
        if (got == 0) {
            if (std::ferror(in)) {
                failure = errno != 0 ? errno : -1;
            }
            break;
        }
        if (!out.write(std::string_view(block, got))) {
            failure = out.errorNumber();
            traceMessage("*** %s : error on write file <%s>\n", ownName, target.c_str());
            break;
        }
    }
    // The last blocks may still wait in the stream's buffer: they are written here.
    if (failure == 0 && !out.flush()) {
        failure = out.errorNumber();
        traceMessage("*** %s : error on write file <%s>\n", ownName, target.c_str());
    }
    std::fclose(in);
    // The target is replaced only after every read, write and the flush went well. A failure of
    // the replacing itself joins the others below, so all of them end in discard and one closing
    // line.
    if (failure == 0 && !out.commit()) {
        failure = out.errorNumber();
    }
    if (failure != 0) {
        out.discard();
        traceMessage("*** %s : could not copy <%s> to <%s>! Error : %i\n", ownName, source.c_str(), target.c_str(),
                     failure);
        return -1;
    }
    return 0;
}

// The views point into text, which must outlive the lines. The reserve counts line ends plus one,
// enough as long as no line is longer than one piece.
std::vector<textLineView> splitTextLineViews(std::string_view text) {
    std::vector<textLineView> lines;
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    splitTextLineViews(text, &lines);
    return lines;
}

// Refills a vector the caller may keep between texts, so its storage is used again. lineNumber
// counts pieces, not lines: a first line of 2000 characters gives pieces 1 and 2, of 1023 and 977
// characters, and the next line is number 3.
void splitTextLineViews(std::string_view text, std::vector<textLineView>* into) {
    const size_t pieceLength = 1023;
    std::vector<textLineView>& lines = *into;
    lines.clear();
    int pieces = 0;
    size_t start = 0;
    // A closing line end starts no further line: "a\n" gives one entry with ended set, "a" one
    // entry without it, and an empty text none.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
        // A line end of "\r\n" belongs to the line end, not to a piece of its own.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        size_t at = 0;
        // The test stands at the end so that an empty line still gives its one entry and keeps the
        // count right. A line of exactly 1023 characters stops after one piece.
        do {
            textLineView entry;
            entry.lineNumber = ++pieces;
            // Trimming follows the cut, so blanks beside a cut are lost and joined pieces need not
            // give back the line; whole tells the reader when a line was cut.
            entry.text = trimView(line.substr(at, pieceLength));
            entry.whole = line.size() <= pieceLength;
            entry.ended = end != std::string_view::npos;
            lines.push_back(entry);
            at += pieceLength;
        } while (at < line.size());
        start = next;
    }
}

// For callers that keep the lines longer than the text: each line gets its own copy of the
// characters.
std::vector<textFileLine> splitTextLines(std::string_view text) {
    std::vector<textLineView> views = splitTextLineViews(text);
    std::vector<textFileLine> lines;
    lines.reserve(views.size());
    for (const textLineView& view : views) {
        textFileLine line;
        line.lineNumber = view.lineNumber;
        line.text = std::string(view.text);
        line.whole = view.whole;
        line.ended = view.ended;
        lines.push_back(std::move(line));
    }
    return lines;
}

int readTextFileBytes(const std::string& path, std::string* text, long long* modified) {
    const char* ownName = "readTextFile";
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (%s) -> in\n", ownName, path.c_str());
    }
    // Every path from here must reach the outdent below, so a failure only sets result and does
    // not return early.
    traceIndent();

    int result = 0;
    bool opened = false;
    // What is no regular file is a file that cannot be opened, not a read error.
    if (!platform::readFile(path, text, &opened, modified)) {
        if (!opened) {
            // A file that cannot be opened is left to the caller's answer of -1 and traced only
            // when debugging; a read that breaks off is traced regardless of that setting.
            if (settings.TRACE_DEBUG_ON >= 0) {
                traceMessage("*** could not open <%s>\n", path.c_str());
            }
        } else {
            traceMessage("*** %s: error on read <%s>\n", ownName, path.c_str());
        }
        result = -1;
    }

    traceOutdent();
    if (settings.TRACE_DEBUG_ON >= 0) {
        traceMessage("%s (%s) -> out:%i\n", ownName, path.c_str(), result);
    }
    return result;
}

// After a failure fileContent is empty, never holding old lines or a partly read file. With a null
// fileContent the file is still read, for the result and for modified.
int readTextFile(const std::string& path, std::vector<textFileLine>* fileContent, long long* modified) {
    if (fileContent != nullptr) {
        fileContent->clear();
    }
    std::string text;
    int result = readTextFileBytes(path, &text, modified);
    if (result == 0 && fileContent != nullptr) {
        *fileContent = splitTextLines(text);
    }
    return result;
}

// ---- Working directory ------------------------------------------------------------------------

std::optional<std::string> getWorkingDirectory() {
    ProPath directory;
    directory[0] = L'\0';
    ProError result = ProDirectoryCurrentGet(directory);
    printProError("getWorkingDirectory", "ProDirectoryCurrentGet", result);
    if (result != PRO_TK_NO_ERROR) {
        return std::nullopt;
    }
    return fromWideChecked(directory, PRO_PATH_SIZE, "getWorkingDirectory");
}

// changed tells a real move from being there already, since both answer PRO_TK_NO_ERROR;
// workingDirectoryScope needs the difference. An absent or empty directory is refused before the
// host is asked.
ProError setWorkingDirectory(const std::optional<std::string>& directory, bool* changed) {
    const char* ownName = "setWorkingDirectory";
    if (changed != nullptr) {
        *changed = false;
    }
    if (!directory || directory->empty()) {
        return PRO_TK_GENERAL_ERROR;
    }
    std::optional<std::string> current = getWorkingDirectory();
    // When the current directory cannot be read, the comparison is skipped and the change is tried
    // anyway.
    if (current && platform::equalsNoCase(*current, *directory)) {
        return PRO_TK_NO_ERROR;
    }
    ProPath wideDirectory;
    if (!toWide(wideDirectory, PRO_PATH_SIZE, *directory, ownName, "directory")) {
        return PRO_TK_LINE_TOO_LONG;
    }
    ProError result = ProDirectoryChange(wideDirectory);
    printProError(ownName, "ProDirectoryChange", result);
    if (changed != nullptr) {
        *changed = result == PRO_TK_NO_ERROR;
    }
    return result;
}

// The directory to return to is read once, here, so the scope must be created before anything else
// changes it. Failing to read it shows only later, in enter or leave.
workingDirectoryScope::workingDirectoryScope() : remembered_(getWorkingDirectory()) {}

workingDirectoryScope::~workingDirectoryScope() {
    leave();
}

ProError workingDirectoryScope::enter(const std::optional<std::string>& folder) {
    // Without a known way back the host is not moved at all. An absent or empty folder passes on
    // to change, which reports it as refused; this also guarantees that folder holds a value in
    // the trace line.
    if (!remembered_ && isEmptyString(folder) != 1) {
        traceMessage("*** could not get the working directory -> <%s> not entered\n", folder->c_str());
        return PRO_TK_GENERAL_ERROR;
    }
    return change(folder);
}

ProError workingDirectoryScope::enterForWork(const std::string& folder) {
    ProError result = enter(folder);
    // Only a folder that exists and still could not be entered counts as failed work; for a
    // missing one the caller just gets the result.
    if (result != PRO_TK_NO_ERROR && !folder.empty() && platform::kind(folder) == platform::Kind::Folder) {
        noteFailedWork();
    }
    return result;
}

// Skips the check for a way back. If the host did move and the start was never known, leave
// reports that it could not return.
ProError workingDirectoryScope::enterWithoutWayBack(const std::optional<std::string>& folder) {
    return change(folder);
}

// A failed change leaves entered_ and changed_ alone, so an earlier successful one is still undone
// by leave.
ProError workingDirectoryScope::change(const std::optional<std::string>& folder) {
    bool changed = false;
    ProError result = setWorkingDirectory(folder, &changed);
    if (result != PRO_TK_NO_ERROR) {
        traceMessage("*** could not change to <%s>\n", folder ? folder->c_str() : "");
        return result;
    }
    entered_ = folder;
    // Once set, it stays set until leave: entering a second folder that is already current must
    // not hide that the first one moved the host.
    changed_ = changed_ || changed;
    return PRO_TK_NO_ERROR;
}

void workingDirectoryScope::leave() {
    if (!entered_) {
        return;
    }
    // The state is cleared before the way back is tried, so a second call, such as the
    // destructor's after an explicit leave, does nothing, and a failed return is reported once and
    // not tried again.
    std::string entered = std::move(*entered_);
    entered_.reset();
    bool changed = changed_;
    changed_ = false;
    // Without the directory left, there is nothing to come back to only when the work
    // stayed where it was.
    if (remembered_ ? setWorkingDirectory(remembered_) == PRO_TK_NO_ERROR : !changed) {
        return;
    }
    {
        // Lives only for these lines, so they appear even with the trace off and the former trace
        // state is back before the failure is noted.
        forcedTraceBlock shown;
        if (remembered_) {
            traceMessage("*** could not change back to the working directory <%s>\n", remembered_->c_str());
        } else {
            traceMessage("*** could not get the working directory -> not changed back from <%s>\n", entered.c_str());
        }
    }
    noteFailedWork();
}
