// What the stand-in's export functions (host/mdlExport.cpp, host/mdlPrint.cpp) share:
// the file each one writes, naming the function and listing what it was asked for,
// and the keys that describe the exported model. Nothing outside host/ includes it.
#ifndef VK_EXPORT_FILE_H
#define VK_EXPORT_FILE_H

#include <string>
#include <utility>
#include <vector>

#include "mdlState.h"
#include "standin.h"
#include "toolkit/ProExport.h"
#include "toolkit/ProPrint.h"
#include "toolkit/ProToolkit.h"

namespace standin::exports {

// "key=value" lines, in order.
using ExportLines = std::vector<std::pair<std::string, std::string>>;

// "model=<name as the host has it>", "type=<type text>".
void addModelLines(ExportLines* lines, const mdl::Model& model);
std::string number(double value);
std::string flag(int value);  // "true" for PRO_B_TRUE, "false" for anything else

// Writes "VKSTANDIN-EXPORT <function>" and the lines to the host path `name` (a
// relative name lands in the working directory), replacing a file of that name; with
// append, adds the block after what the file holds. Journals an "export" entry.
// PRO_TK_BAD_INPUTS for an empty name, PRO_TK_CANT_WRITE when it cannot be written.
ProError writeExportFile(const std::string& function, const std::string& name, const ExportLines& lines,
                         bool append = false);
// The same for a body of the function's own form (lines ending with "\n") after the
// first line.
ProError writeExportText(const std::string& function, const std::string& name, const std::string& body,
                         bool append = false);

// The printer types the session added to the host's own.
const std::vector<std::string>& extraPrinterTypes();

// The configuration option "display" as the exports see it ("" when not set).
std::string displayOption();

}  // namespace standin::exports

// Option objects show in the call log by their serial ("options 3"), so a test can
// follow one object from its allocation through the export to its release. Declared
// beside the handle types, where the call log's argument text finds them.
std::string argumentOf(Pro2dExportdata data);
std::string argumentOf(ProPDFOptions options);
std::string argumentOf(ProOutputBrepRepresentation representation);
std::string argumentOf(ProOutputInclusion inclusion);
std::string argumentOf(ProOutputLayerOptions layers);
std::string argumentOf(ProProductviewExportOptions options);
std::string argumentOf(ProShrinkwrapOptions options);
// A printer's record shows its type and the file it saves to.
std::string argumentOf(const ProPrintPrinterOpts* printer);

#endif
