// vkhost's command table and its handlers.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProToolkit.h"
#include "platform.h"
#include "shell.h"
#include "standin.h"

namespace vkhost {

namespace {

std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    // Blanks alone leave no first position, and substr would throw on npos.
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// First word and the rest of the line (trimmed, may be empty).
void splitFirst(const std::string& text, std::string* first, std::string* rest) {
    // The text must not begin with a blank: the search would then stop at 0 and give an empty
    // first word. The callers pass text that is already trimmed.
    size_t end = text.find_first_of(" \t");
    if (end == std::string::npos) {
        *first = text;
        rest->clear();
        return;
    }
    *first = text.substr(0, end);
    *rest = trim(text.substr(end));
}

std::string cdCommand(Shell&, const std::string& arguments) {
    if (arguments.empty()) {
        return "usage: cd HOSTPATH";
    }
    // PRO_PATH_SIZE counts the closing null as well, so a path of exactly that many characters is
    // already too long. wideText makes one wide character of each byte, so the byte count is the
    // right measure.
    if (arguments.size() >= PRO_PATH_SIZE) {
        return "the path is longer than " + std::to_string(PRO_PATH_SIZE - 1) + " characters";
    }
    ProError status = ProDirectoryChange(wideText(arguments).c_str());
    if (status != PRO_TK_NO_ERROR) {
        return "cannot change the working directory: " + answered("ProDirectoryChange", status);
    }
    return "";
}

std::string pwdCommand(Shell&, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: pwd";
    }
    ProPath path = {};
    ProError status = ProDirectoryCurrentGet(path);
    if (status != PRO_TK_NO_ERROR) {
        return answered("ProDirectoryCurrentGet", status);
    }
    std::printf("%s\n", standin::narrowText(path).c_str());
    return "";
}

std::string configCommand(Shell&, const std::string& arguments) {
    std::string option;
    std::string value;
    splitFirst(arguments, &option, &value);
    if (option.empty()) {
        return "usage: config OPTION VALUE";
    }
    // A line with an option alone arrives here with an empty value, which is how an option is
    // cleared, so it is not refused as a usage error.
    ProError status = ProConfigoptSet(wideText(option).c_str(), wideText(value).c_str());
    if (status != PRO_TK_NO_ERROR) {
        return answered("ProConfigoptSet", status);
    }
    return "";
}

std::string traceCommand(Shell&, const std::string& arguments) {
    std::string name = arguments.empty() ? std::string("Vostrakel.txt") : arguments;
    // Only the trace folder is shown: a name that climbs out of it is not a trace file.
    if (name.find_first_of("\\/:") != std::string::npos || name == "." || name == "..") {
        return "usage: trace [FILE] (a file name of " + std::string(traceFolder) + ")";
    }
    std::string path = traceFolder + name;
    std::string content;
    if (!platform::readFile(path, &content)) {
        return "cannot read " + path + ": " + std::strerror(errno);
    }
    std::printf("---- trace file %s ----\n", path.c_str());
    std::fputs(content.c_str(), stdout);
    // Ends an unfinished last line, so that the next output starts on a line of its own.
    if (!content.empty() && content.back() != '\n') {
        std::fputs("\n", stdout);
    }
    return "";
}

std::string answerCommand(Shell&, const std::string& arguments) {
    const char* usage = "usage: answer pick TEXT...|cancel|error CODE|text TEXT|file HOSTPATH|folder HOSTPATH";
    std::string kind;
    std::string rest;
    splitFirst(arguments, &kind, &rest);
    // Filled in step by step and queued only at the end, so each early return below leaves the
    // queue as it was.
    standin::Answer answer;
    if (kind == "pick") {
        std::string reason;
        // Quotes keep an entry with blanks together: pick "PART A" B gives the two picks PART A
        // and B.
        if (!splitWords(rest, &answer.picks, &reason)) {
            return reason;
        }
        if (answer.picks.empty()) {
            return usage;
        }
        answer.kind = standin::Answer::Pick;
    } else if (kind == "cancel") {
        if (!rest.empty()) {
            return usage;
        }
        answer.kind = standin::Answer::Cancel;
    } else if (kind == "error") {
        if (!parseInt(rest, &answer.code)) {
            return usage;
        }
        answer.kind = standin::Answer::Error;
    } else if (kind == "text") {
        // The rest of the line as typed; an empty text is a user who typed nothing.
        answer.kind = standin::Answer::Text;
        answer.text = rest;
    } else if (kind == "file" || kind == "folder") {
        // The rest of the line, so a path may hold blanks; whether it exists is the
        // dialog's question, asked when the dialog opens.
        if (rest.empty()) {
            return usage;
        }
        answer.kind = kind == "file" ? standin::Answer::File : standin::Answer::Folder;
        answer.text = rest;
    } else {
        return usage;
    }
    standin::queueAnswer(answer);
    return "";
}

std::string failCommand(Shell&, const std::string& arguments) {
    const char* usage = "usage: fail FUNCTION CODE [TIMES [SKIP]]";
    std::vector<std::string> words;
    std::string reason;
    if (!splitWords(arguments, &words, &reason)) {
        return reason;
    }
    if (words.size() < 2 || words.size() > 4) {
        return usage;
    }
    int code = 0;
    // With only FUNCTION and CODE given, the rule holds for one call, starting with the next.
    int times = 1;
    int skip = 0;
    if (!parseInt(words[1], &code)) {
        return usage;
    }
    // parseInt must come first in the condition, as times has the typed value only once it
    // succeeds. -1 is the one negative count let through.
    if (words.size() > 2 && (!parseInt(words[2], &times) || times < -1)) {
        return "TIMES is a count of 0 or more (0 drops the rule), or -1 for every further call";
    }
    if (words.size() > 3 && (!parseInt(words[3], &skip) || skip < 0)) {
        return "SKIP is a count of 0 or more";
    }
    const std::string& function = words[0];
    // Asked before the rule is stored, so a misspelled name is reported here and does not become a
    // rule that no call would ever meet.
    if (!standin::isToolkitFunction(function)) {
        return unknownFunction(function);
    }
    // A count of 0 is passed on too, since that is what drops an earlier rule; the branch below
    // only words the message differently.
    standin::injectFailure(function, code, times, skip);
    if (times == 0) {
        std::printf("%s answers as it does again\n", function.c_str());
        return "";
    }
    // Only -1 can be below 0 here. TIMES 3 with SKIP 1 reads "3 times, after 1 call that works".
    std::string when = times == 1 ? "once" : times < 0 ? "on every call" : std::to_string(times) + " times";
    if (skip > 0) {
        when += ", after " + std::to_string(skip) + (skip == 1 ? " call that works" : " calls that work");
    }
    std::printf("%s will answer %s %s\n", function.c_str(), standin::codeText(code).c_str(), when.c_str());
    return "";
}

std::string pickCommand(Shell& shell, const std::string& arguments) {
    // Goes through the same parsing as "answer pick", so quoting works alike. Without entries the
    // text is "pick " and the usage of answer comes back.
    return answerCommand(shell, "pick " + arguments);
}

std::string cancelCommand(Shell& shell, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: cancel";
    }
    return answerCommand(shell, "cancel");
}

std::string helpCommand(Shell&, const std::string&) {
    printCommands(stdout);
    return "";
}

std::string quitCommand(Shell& shell, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: quit";
    }
    // Only sets the flag and returns as a success, so runLine still finishes this line; ending the
    // session is left to whoever reads shell.quit.
    shell.quit = true;
    return "";
}

}  // namespace

// Splits at blanks and tabs, with double quotes around a word that holds blanks; "" gives an empty
// word. A quote counts only where a word begins, so ab"c d" becomes ab"c and d". On an unclosed
// quote it returns false, with the words found so far still in the list.
bool splitWords(const std::string& text, std::vector<std::string>* words, std::string* reason) {
    words->clear();
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        if (text[at] == '"') {
            size_t close = text.find('"', at + 1);
            if (close == std::string::npos) {
                *reason = "a double quote is not closed";
                return false;
            }
            words->push_back(text.substr(at + 1, close - at - 1));
            // Goes on right behind the closing quote, with no blank required: "a"b gives the two
            // words a and b.
            at = close + 1;
            continue;
        }
        size_t end = text.find_first_of(" \t", at);
        if (end == std::string::npos) {
            end = text.size();
        }
        words->push_back(text.substr(at, end - at));
        at = end;
    }
    return true;
}

// Widens byte by byte without decoding. The loop variable is unsigned so that a byte from 0x80 up
// becomes 0x80 to 0xFF and not a negative number extended to a huge character.
std::wstring wideText(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

std::string unknownFunction(const std::string& name) {
    return name + " is no toolkit function of the stand-in (names are case-sensitive)";
}

std::string answered(const char* function, ProError status) {
    return std::string(function) + " answered " + standin::codeText(status);
}

// Takes a whole decimal number that fits an int, and leaves *value alone when it returns false, so
// a caller's default survives a bad text.
bool parseInt(const std::string& text, int* value) {
    if (text.empty()) {
        return false;
    }
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // The end pointer must have reached the closing null: "12x" stops at x and is refused, and so
    // is "-", where nothing is converted. The int limits matter where long is wider than int.
    if (*end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// Built once, on the first call, and kept, so references to its entries stay valid. The order here
// is the order help prints, and the names are matched exactly, letter case included.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"cd", "HOSTPATH", "change the working directory", cdCommand},
        {"pwd", "", "print the working directory", pwdCommand},
        {"config", "OPTION VALUE", "set a configuration option (an empty VALUE clears it)", configCommand},
        {"trace", "[FILE]", "print a trace file of c:\\Melgrun\\trace (default Vostrakel.txt)", traceCommand},
        {"answer", "pick TEXT...|cancel|error CODE|text TEXT|file HOSTPATH|folder HOSTPATH",
         "queue the user's next answer to a menu, prompt or dialog (text: what is typed at a prompt, also a number)",
         answerCommand},
        {"fail", "FUNCTION CODE [TIMES [SKIP]]", "make a toolkit function answer CODE (TIMES -1: always, 0: no more)",
         failCommand},
        {"open", "FILE",
         "retrieve a model (NAME.TYPE, INST<GEN>.TYPE, a path, NAME.TYPE.VERSION) into a current window", openCommand},
        {"close", "[WINDOW]", "close a window (default: the current one)", closeCommand},
        {"modify", "NAME.TYPE", "mark a model in session as modified", modifyCommand},
        {"save", "NAME.TYPE", "save a model (the next version in its folder)", saveCommand},
        {"erase", "", "erase the models that are not displayed", eraseCommand},
        {"regenerate", "NAME.TYPE [FLAGS]", "regenerate a model", regenerateCommand},
        {"list", "", "list the models in session, the windows, regeneration statuses and layer states", listCommand},
        {"window", "N", "make window N the current one", windowCommand},
        {"option", "NAME", "print the values of a configuration option", optionCommand},
        {"ls", "[HOSTPATH]", "list a folder of the drive (default: the working directory)", lsCommand},
        {"touch", "HOSTPATH [TIME]", "make a file (empty) or set its time: now, seconds, or YYYY-MM-DD HH:MM:SS UTC",
         touchCommand},
        {"rm", "HOSTPATH", "remove a file of the drive", rmCommand},
        {"journal", "[FUNCTION]",
         "print the host's call log (its last 100000 records): every toolkit call, or one function's", journalCommand},
        {"param", "NAME.TYPE", "show a model's parameters, its features' and its family table", paramCommand},
        {"menu", "", "print the menu bar: menus, buttons and what each button's rule answers", menuCommand},
        {"press", "BUTTON", "press a button: its rule is asked first, then its command runs", pressCommand},
        {"call", "BUTTON", "run a button's command without asking its rule", callCommand},
        {"settings", "", "print the add-in's settings record (test build)", settingsCommand},
        {"pick", "TEXT...", "answer the next pick menu with these entries", pickCommand},
        {"cancel", "", "cancel the next pick menu, prompt or dialog", cancelCommand},
        {"help", "", "list the commands", helpCommand},
        {"quit", "", "unload the add-in and end", quitCommand},
    };
    return table;
}

// Needs two passes: the first builds each command's call text and finds the longest, the second
// prints them padded to that width so that the help texts line up.
void printCommands(FILE* out) {
    std::vector<std::string> calls;
    int width = 0;
    for (const Command& command : commands()) {
        std::string call = command.name;
        if (command.arguments[0] != '\0') {
            call += std::string(" ") + command.arguments;
        }
        width = std::max(width, static_cast<int>(call.size()));
        calls.push_back(call);
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        // calls was filled in table order, so the same index finds the command's help.
        std::fprintf(out, "  %-*s  %s\n", width, calls[i].c_str(), commands()[i].help);
    }
}

// Runs one line, typed or from a script. Empty lines and those starting with # are skipped before
// the echo, so they leave no trace in the output and count as no failure.
void runLine(Shell& shell, const std::string& line, bool echo) {
    std::string text = trim(line);
    if (text.empty() || text[0] == '#') {
        return;
    }
    if (echo) {
        std::printf("vkhost> %s\n", text.c_str());
    }
    std::string name;
    std::string arguments;
    splitFirst(text, &name, &arguments);
    // Stays as it is when no name matches; otherwise the handler's result replaces it, and an
    // empty one means success.
    std::string reason = "unknown command (help lists them)";
    for (const Command& command : commands()) {
        if (name == command.name) {
            reason = command.run(shell, arguments);
            break;
        }
    }
    // Flushed before the error line so that a shared terminal shows both in order.
    std::fflush(stdout);
    if (!reason.empty()) {
        std::string where = shell.source.empty() ? "" : shell.source + ":" + std::to_string(shell.line) + ": ";
        std::fprintf(stderr, "vkhost: %s%s: %s\n", where.c_str(), text.c_str(), reason.c_str());
        ++shell.failures;
    }
}

}  // namespace vkhost
