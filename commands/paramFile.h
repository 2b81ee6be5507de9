// The parameter file: the parameters of every model of a structure as plain text, so
// that they can be edited outside the host and set again. One line a parameter,
// "<model>;<parameter>;<value>\n" (model as "bolt.prt", the value in its text form),
// nothing quoted. It is written into the model's folder and read from the working
// directory, both under the name PARAMETER_FILE_NAME.
//
// The writer leaves out, with a "*** " line, a parameter whose value would not read
// back as written: one ending in white space or holding a line end or another control
// character. The reader applies the good lines in file order, the last one also when
// the file ends without a line end; a line with one ";" only names a parameter with an
// empty value. It traces and skips each bad line: no ";", no model or parameter name,
// empty, too long, or holding control bytes. Names and values too long for the host
// are refused by the parameter service.
#ifndef VK_PARAM_FILE_H
#define VK_PARAM_FILE_H

#include <string>
#include <string_view>
#include <vector>

#include "ProMdl.h"
#include "util.h"

struct visitModelStruct;

// One line of a parameter file as read.
struct parameterFileLine {
    int lineNumber = 0;
    const char* fault = nullptr;  // why the line is skipped ("has no \";\"", ...); null for a good line
    std::string modelName;        // before the first ";"
    std::string parameterName;    // up to the next ";" (or the line's end)
    std::string parameterValue;   // the rest, further ";" included; "" without a second ";"
};

// Readers from memory; every line of the text comes back, in order.
std::vector<parameterFileLine> parseParameterFileLines(const std::vector<textFileLine>& lines);
std::vector<parameterFileLine> parseParameterFileText(std::string_view text);

// Writes the parameter file of the model's structure: the parameters of each distinct
// model of the structure that is in session, in list order, each in the host's order.
// It is written into the model's folder (a model whose folder text names none, "c:",
// gets no file) once the structure is analysed, and replaces the old file only when the
// analysis was complete, the structure has models in session and every parameter
// could be read; otherwise "*** ... -> parameter file <%s> kept" says why and the old
// file stays. The file is replaced only once it was written whole; when it cannot be,
// an error dialog says so and the old file stays. Each of these ends counts as failed
// work of the run. The first form analyses the structure itself (in the model's folder,
// the trace off meanwhile with TRACE_OFF_AT_WORK); the second writes for a structure
// already analysed.
void doCreateParameterFile(ProMdl model);
void doCreateParameterFile(ProMdl model, const std::vector<visitModelStruct>& structureList);

// Sets the parameters the parameter file of the working directory holds for the model,
// or for every model of the list (each line applied to each model of its name).
void applyParameterFileToModel(ProMdl model);
void applyParameterFileToModelList(const std::vector<ProMdl>& models);

#endif
