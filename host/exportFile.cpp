// The export files of the stand-in: one format for every export function.
#include "exportFile.h"

#include <cstdint>
#include <cstdio>

#include "platform.h"
#include "standin.h"
#include "standinExport.h"

namespace standin::exports {

// Builds the text of an export and writes it to disk: key and value pairs become "key=value"
// lines, a first line naming the function goes on top, and the file is replaced as a whole.
// Callers collect the pairs, starting with the model's own, and pass them to writeExportFile,
// which hands the joined body to writeExportText; a body of another form goes there directly. A
// successful write is journaled. The argumentOf overloads give the call log its text for option
// handles and printer records.
void addModelLines(ExportLines* lines, const mdl::Model& model) {
    lines->emplace_back("model", model.name);
    lines->emplace_back("type", mdl::typeTextOf(model.type));
}

std::string number(double value) {
    // "%g" keeps six significant digits: 0.1234567 becomes "0.123457" and 1234567 becomes
    // "1.23457e+06".
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string flag(int value) {
    return value == 1 ? "true" : "false";
}

ProError writeExportFile(const std::string& function, const std::string& name, const ExportLines& lines, bool append) {
    std::string body;
    for (const auto& [key, value] : lines) {
        body += key + "=" + value + "\n";
    }
    return writeExportText(function, name, body, append);
}

ProError writeExportText(const std::string& function, const std::string& name, const std::string& body, bool append) {
    if (name.empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    std::string content;
    // With append, a missing file simply starts empty, but an existing one that cannot be read
    // stops the export; going on would replace its earlier blocks with the new one alone.
    if (append && platform::kind(name) == platform::Kind::File && !platform::readFile(name, &content)) {
        return PRO_TK_CANT_WRITE;
    }
    content += std::string(exportFileMark) + function + "\n" + body;
    std::string error;
    // An export is written again from its model at will.
    if (!platform::writeFileReplacing(name, content, &error, platform::WriteKind::Rebuildable)) {
        return PRO_TK_CANT_WRITE;
    }
    // Reached only after the write succeeded, so a failed export leaves no journal entry.
    JournalEntry entry;
    entry.kind = "export";
    entry.title = function;
    entry.path = platform::absolutePath(name);
    entry.text = function + " -> " + entry.path;
    journalAdd(std::move(entry));
    return PRO_TK_NO_ERROR;
}

std::string displayOption() {
    // With several values set, the first one counts.
    std::vector<std::string> values = configValues("display");
    return values.empty() ? std::string() : values.front();
}

}  // namespace standin::exports

namespace {

std::string optionText(const void* handle) {
    // The handle's pointer value itself is printed as a decimal number; nothing is dereferenced.
    return handle == nullptr ? "null" : "options " + std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace

std::string argumentOf(Pro2dExportdata data) {
    return optionText(data);
}
std::string argumentOf(ProPDFOptions options) {
    return optionText(options);
}
std::string argumentOf(ProOutputBrepRepresentation representation) {
    return optionText(representation);
}
std::string argumentOf(ProOutputInclusion inclusion) {
    return optionText(inclusion);
}
std::string argumentOf(ProOutputLayerOptions layers) {
    return optionText(layers);
}
std::string argumentOf(ProProductviewExportOptions options) {
    return optionText(options);
}
std::string argumentOf(ProShrinkwrapOptions options) {
    return optionText(options);
}
std::string argumentOf(const ProPrintPrinterOpts* printer) {
    if (printer == nullptr) {
        return "null";
    }
    return "printer \"" + standin::narrowText(printer->printer_type) + "\" file \"" +
           standin::narrowText(printer->filename) + "\"";
}
