// vkhost's commands on the simulated CAD session: open and close windows, change,
// save, erase and regenerate models, list what is in session and show a model's
// parameters and family table. What the host's toolkit can do goes through its
// functions, so the call log shows it and an injected failure reaches it.
#include <cstdio>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProMdl.h"
#include "ProSolid.h"
#include "ProWindows.h"
#include "modelSession.h"
#include "shell.h"
#include "standin.h"

namespace vkhost {

namespace {

// The model named "name.type" in session, or the reason there is none.
std::string modelNamed(const std::string& nameDotType, ProMdl* model) {
    // Only the presence of a dot is checked, to give a more helpful message; whether the type
    // makes sense is left to findModel.
    if (nameDotType.find('.') == std::string::npos) {
        return "name the model as NAME.TYPE (bolt.prt)";
    }
    *model = standin::findModel(nameDotType);
    // Callers may use *model only when the returned text is empty: it is null here, and the check
    // above returns without setting it.
    if (*model == nullptr) {
        return nameDotType + " is not in session";
    }
    return "";
}

// Shows a retrieved model in the window that shows it already, else in a new one, and
// makes that window the current and active one.
std::string showModel(ProMdl model, const std::string& name, ProMdlType type, int* window) {
    ProError status = ProMdlWindowGet(model, window);
    // This one status means that the model has no window yet and leads to a new one; other errors
    // end the command.
    if (status == PRO_TK_E_NOT_FOUND) {
        // The name is read back from the model because the text the user typed may hold a folder
        // or the INST<GEN> form. That text serves only for messages.
        ProName modelName = {};
        status = ProMdlNameGet(model, modelName);
        if (status != PRO_TK_NO_ERROR) {
            return "cannot open " + name + ": " + answered("ProMdlNameGet", status);
        }
        status = ProObjectwindowCreate(modelName, type, window);
        if (status != PRO_TK_NO_ERROR) {
            return "cannot open " + name + ": " + answered("ProObjectwindowCreate", status);
        }
    } else if (status != PRO_TK_NO_ERROR) {
        return "cannot open " + name + ": " + answered("ProMdlWindowGet", status);
    }
    // Current and active are separate states of a window, so both are set, also for a window found
    // above. A failure from here on returns the reason but closes nothing: a window just created
    // stays open.
    status = ProWindowCurrentSet(*window);
    if (status != PRO_TK_NO_ERROR) {
        return "cannot open " + name + ": " + answered("ProWindowCurrentSet", status);
    }
    status = ProWindowActivate(*window);
    if (status != PRO_TK_NO_ERROR) {
        return "cannot open " + name + ": " + answered("ProWindowActivate", status);
    }
    return "";
}

// Retrieves "name" of a type from `folder` (searched first, through a change of the
// working directory that is undone at once) or from where the host searches.
ProError retrieveFrom(const std::string& folder, const std::string& name, ProMdlType type, ProMdl* model,
                      std::string* failed) {
    // *failed is set before each call, so on an error it names the function whose status is
    // returned. After a success it still holds a name, so look at the status first.
    if (folder.empty()) {
        *failed = "ProMdlRetrieve";
        return ProMdlRetrieve(wideText(name).c_str(), type, model);
    }
    // The old directory is read before anything changes, since it is needed for the way back; if
    // it cannot be read, the command stops with nothing to undo.
    ProPath before = {};
    ProError status = ProDirectoryCurrentGet(before);
    if (status != PRO_TK_NO_ERROR) {
        *failed = "ProDirectoryCurrentGet";
        return status;
    }
    status = ProDirectoryChange(wideText(folder).c_str());
    if (status != PRO_TK_NO_ERROR) {
        *failed = "ProDirectoryChange";
        return status;
    }
    *failed = "ProMdlRetrieve";
    // The result is held and not returned at once, because the working directory has to be
    // restored after a failed retrieval as well as after a good one.
    ProError result = ProMdlRetrieve(wideText(name).c_str(), type, model);
    status = ProDirectoryChange(before);
    // A failed return to the old directory is reported only when the retrieval worked. If both
    // fail, the retrieval's status wins and *failed still names ProMdlRetrieve.
    if (status != PRO_TK_NO_ERROR && result == PRO_TK_NO_ERROR) {
        *failed = "ProDirectoryChange";
        return status;
    }
    return result;
}

// A typed value as a person reads it: the type, then the value.
std::string shownValue(const standin::ParamValue& value) {
    switch (value.type) {
        case standin::PARAM_DOUBLE: {
            char text[64];
            // %g keeps six significant digits, so 0.1234567 shows as 0.123457: the output is for
            // reading, not for an exact comparison.
            std::snprintf(text, sizeof text, "%g", value.number);
            return std::string("double ") + text;
        }
        case standin::PARAM_STRING:
            return "string \"" + value.text + "\"";
        case standin::PARAM_INTEGER:
            return "integer " + std::to_string(value.integer);
        case standin::PARAM_BOOLEAN:
            return value.boolean ? "boolean true" : "boolean false";
        // A note id is kept in the same field as an integer; only the type word tells the two
        // apart in the output.
        case standin::PARAM_NOTE_ID:
            return "noteId " + std::to_string(value.integer);
        case standin::PARAM_VOID:
            return "void";
        // A type code without a case of its own is shown by its number together with the integer
        // field, so the parameter still appears in the list.
        default:
            return "type " + std::to_string(value.type) + " " + std::to_string(value.integer);
    }
}

void printParameters(const std::string& indent, const std::vector<standin::Parameter>& parameters) {
    for (const standin::Parameter& parameter : parameters) {
        std::printf("%s%s = %s%s\n", indent.c_str(), parameter.name.c_str(), shownValue(parameter.value).c_str(),
                    parameter.unreadable ? " (unreadable)" : "");
    }
}

// Prints a heading and one line per row, then calls itself for the tables nested in a row, each
// level indented four blanks more. A row m8 with the value 8 and one default cell reads "m8 |
// double 8 | * (verification 0)" if its verification is 0.
void printTable(const std::string& indent, const standin::FamilyTable& table) {
    std::string columns;
    for (const standin::FamilyColumn& column : table.columns) {
        // Columns of kind 1 are printed bare; the others carry their kind number, as in "X (kind
        // 2)".
        columns += " | " + column.name + (column.kind == 1 ? "" : " (kind " + std::to_string(column.kind) + ")");
    }
    std::printf("%sfamily table: instance%s\n", indent.c_str(), columns.c_str());
    for (const standin::FamilyRow& row : table.rows) {
        std::string cells;
        // Counts over the columns and not the cells, so each row lines up with the heading: with
        // three columns and a single cell of 8, the row shows "| double 8 | * | *".
        for (size_t i = 0; i < table.columns.size(); ++i) {
            // The size test must come first, as it keeps a short row from being read past its end.
            bool isDefault = i >= row.cells.size() || row.cells[i].isDefault;
            cells += " | " + (isDefault ? std::string("*") : shownValue(row.cells[i].value));
        }
        std::printf("%s  %s%s (verification %d)\n", indent.c_str(), row.name.c_str(), cells.c_str(), row.verification);
        for (const standin::FamilyTable& nested : row.nested) {
            printTable(indent + "    ", nested);
        }
    }
}

}  // namespace

std::string openCommand(Shell&, const std::string& arguments) {
    if (arguments.empty()) {
        return "usage: open FILE";
    }
    size_t slash = arguments.find_last_of("\\/");
    // The folder keeps its last separator, so "c:\bolt.prt" gives "c:\", the root of the drive,
    // and not "c:". Without a folder this is empty, and the next line takes the whole argument as
    // the file.
    std::string folder = slash == std::string::npos ? std::string() : arguments.substr(0, slash + 1);
    std::string file = arguments.substr(folder.size());
    size_t dot = file.rfind('.');
    // True when only digits follow the last dot: "bolt.prt.3" is versioned, "bolt.prt" is not. The
    // length test is needed for "bolt.", where the search finds no other character and would pass
    // for a number.
    bool versioned = dot != std::string::npos && dot + 1 < file.size() &&
                     file.find_first_not_of("0123456789", dot + 1) == std::string::npos;
    ProMdl model = nullptr;
    int window = 0;
    if (versioned) {
        // One version of one file, as the host's own file dialog opens it: the toolkit
        // has no retrieval of a given version.
        ProError status = standin::openModel(arguments, &model, &window);
        if (status != PRO_TK_NO_ERROR) {
            return "cannot open " + arguments + ": the host's open answered " + standin::codeText(status);
        }
    } else {
        // The case without a dot is handled apart because npos + 1 wraps to 0: the whole text
        // would be taken as the type, and a bare "prt" would seem valid.
        int type = dot == std::string::npos ? -1 : standin::modelTypeCode(file.substr(dot + 1));
        // A dot at index 0 leaves no name before the type, as in ".prt".
        if (type < 0 || dot == 0) {
            return "name the model as NAME.TYPE, INST<GEN>.TYPE or a file of a model type (bolt.prt)";
        }
        std::string failed;
        // Name and type travel separately: "bolt.prt" becomes "bolt" and the code for prt. For
        // "INST<GEN>.prt" the part in angle brackets stays with the name.
        ProError status = retrieveFrom(folder, file.substr(0, dot), type, &model, &failed);
        if (status != PRO_TK_NO_ERROR) {
            return "cannot open " + arguments + ": " + answered(failed.c_str(), status);
        }
        std::string reason = showModel(model, arguments, type, &window);
        if (!reason.empty()) {
            return reason;
        }
    }
    std::printf("opened model %u in window %d\n", standin::modelNumber(model), window);
    return "";
}

std::string closeCommand(Shell&, const std::string& arguments) {
    int window = 0;
    if (arguments.empty()) {
        // Without an argument the current window is looked up; window stays 0 when none is
        // current, which the check below relies on.
        for (const standin::WindowInfo& info : standin::windowList()) {
            if (info.current) {
                window = info.id;
            }
        }
        if (window == 0) {
            return "no window is current";
        }
    } else if (!parseInt(arguments, &window)) {
        return "usage: close [WINDOW]";
    }
    ProError status = standin::closeWindow(window);
    return status == PRO_TK_NO_ERROR ? ""
                                     : "cannot close window " + std::to_string(window) +
                                           ": the host's close answered " + standin::codeText(status);
}

std::string windowCommand(Shell&, const std::string& arguments) {
    int window = 0;
    if (!parseInt(arguments, &window)) {
        return "usage: window N";
    }
    // Makes the window current without activating it, unlike showModel, which does both.
    ProError status = ProWindowCurrentSet(window);
    return status == PRO_TK_NO_ERROR ? "" : answered("ProWindowCurrentSet", status);
}

std::string modifyCommand(Shell&, const std::string& arguments) {
    ProMdl model = nullptr;
    std::string reason = modelNamed(arguments, &model);
    if (!reason.empty()) {
        return reason;
    }
    ProError status = standin::markModified(model);
    return status == PRO_TK_NO_ERROR ? "" : "the change answered " + standin::codeText(status);
}

std::string saveCommand(Shell&, const std::string& arguments) {
    ProMdl model = nullptr;
    std::string reason = modelNamed(arguments, &model);
    if (!reason.empty()) {
        return reason;
    }
    // Saving goes through the toolkit's own function, so a failure is reported with that
    // function's name.
    ProError status = ProMdlSave(model);
    return status == PRO_TK_NO_ERROR ? "" : "cannot save " + arguments + ": " + answered("ProMdlSave", status);
}

std::string eraseCommand(Shell&, const std::string& arguments) {
    // An argument is refused and not ignored: "erase bolt.prt" would otherwise erase every model
    // not displayed, when the user meant one.
    if (!arguments.empty()) {
        return "usage: erase";
    }
    ProError status = ProMdlEraseNotDisplayed();
    return status == PRO_TK_NO_ERROR ? "" : answered("ProMdlEraseNotDisplayed", status);
}

std::string regenerateCommand(Shell&, const std::string& arguments) {
    std::string name = arguments;
    int flags = 0;
    // Splits at the first blank: "bolt.prt 2" gives the name bolt.prt and flags 2, and without a
    // blank the flags stay 0. The flags are read before the model is looked up, so a bad number
    // gives the usage text even if the model is not in session.
    size_t blank = arguments.find(' ');
    if (blank != std::string::npos) {
        name = arguments.substr(0, blank);
        if (!parseInt(arguments.substr(blank + 1), &flags)) {
            return "usage: regenerate NAME.TYPE [FLAGS]";
        }
    }
    ProMdl model = nullptr;
    std::string reason = modelNamed(name, &model);
    if (!reason.empty()) {
        return reason;
    }
    // The model's type is not checked here; a model that is no solid is left for
    // ProSolidRegenerate to answer.
    ProError status = ProSolidRegenerate(model, flags);
    return status == PRO_TK_NO_ERROR ? "" : "regeneration of " + name + ": " + answered("ProSolidRegenerate", status);
}

std::string listCommand(Shell&, const std::string& arguments) {
    if (!arguments.empty()) {
        return "usage: list";
    }
    std::printf("---- session ----\n");
    for (const std::string& line : standin::sessionLines()) {
        std::printf("%s\n", line.c_str());
    }
    for (const standin::WindowInfo& info : standin::windowList()) {
        // The text built for the model number is a temporary that lives until this printf returns.
        // Moving its c_str() into a variable before the call would leave a dangling pointer.
        std::printf(
            "window %d: %s%s%s\n", info.id,
            info.model != nullptr ? ("model " + std::to_string(standin::modelNumber(info.model))).c_str() : "empty",
            info.current ? ", current" : "", info.active ? ", active" : "");
    }
    std::vector<std::string> state = standin::sessionStateLines();
    // The heading is printed only when there is something to put under it, so a session without
    // state lines ends after its windows.
    if (!state.empty()) {
        std::printf("---- state ----\n");
    }
    for (const std::string& line : state) {
        std::printf("%s\n", line.c_str());
    }
    return "";
}

std::string paramCommand(Shell&, const std::string& arguments) {
    ProMdl model = nullptr;
    std::string reason = modelNamed(arguments, &model);
    if (!reason.empty()) {
        return reason;
    }
    // The content is looked up apart from the model handle, and a null answer is reported in the
    // same words modelNamed uses.
    const standin::ModelFile* content = standin::modelContent(model);
    if (content == nullptr) {
        return arguments + " is not in session";
    }
    std::printf("---- parameters of %s ----\n", arguments.c_str());
    printParameters("", content->parameters);
    for (const standin::Feature& feature : content->features) {
        // Features without parameters are left out, so a missing feature in the output does not
        // mean that the model lacks it.
        if (!feature.parameters.empty()) {
            std::printf("feature %d%s:\n", feature.id, feature.model.empty() ? "" : (" " + feature.model).c_str());
            printParameters("  ", feature.parameters);
        }
    }
    // The table is optional and may be dereferenced only after this test; a model without one
    // prints nothing about it.
    if (content->familyTable) {
        printTable("", *content->familyTable);
    }
    return "";
}

}  // namespace vkhost
