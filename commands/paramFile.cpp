// The parameter file: its writer for a structure, its reader, and the setting of the
// parameters it holds.
#include "paramFile.h"

#include <functional>
#include <optional>
#include <unordered_map>

#include "driver.h"
#include "failures.h"
#include "models.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "structure.h"
#include "structureStep.h"
#include "trace.h"

namespace {

bool isLineEnd(unsigned char c) {
    return c == '\r' || c == '\n';
}

// Control bytes other than TAB never come from a value the writer wrote.
bool isControl(unsigned char c) {
    return c < 0x20 && c != '\t';
}

bool holdsControl(std::string_view text) {
    for (unsigned char c : text) {
        if (isControl(c)) {
            return true;
        }
    }
    return false;
}

// Why a value would not read back as it was written, or null. Lines are trimmed
// when they are read, and each line end starts another line.
const char* valueFault(std::string_view value) {
    for (unsigned char c : value) {
        if (isLineEnd(c)) {
            return "holds a line end";
        }
    }
    if (holdsControl(value)) {
        return "holds a control character";
    }
    if (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
        return "ends in white space";
    }
    return nullptr;
}

parameterFileLine parseLine(const textFileLine& line) {
    parameterFileLine parsed;
    parsed.lineNumber = line.lineNumber;
    const std::string& text = line.text;
    if (!line.whole) {
        parsed.fault = "is longer than 1023 characters";
    } else if (text.empty()) {
        parsed.fault = "is empty";
    } else if (holdsControl(text)) {
        parsed.fault = "holds control characters";
    } else {
        size_t first = text.find(';');
        size_t second = first == std::string::npos ? std::string::npos : text.find(';', first + 1);
        // With one ";" only, the rest is the parameter's name and its value is empty.
        size_t nameEnd = second == std::string::npos ? text.size() : second;
        if (first == std::string::npos) {
            parsed.fault = "has no \";\"";
        } else if (first == 0) {
            parsed.fault = "has no model name";
        } else if (nameEnd == first + 1) {
            parsed.fault = "has no parameter name";
        } else {
            parsed.modelName = text.substr(0, first);
            parsed.parameterName = text.substr(first + 1, nameEnd - first - 1);
            if (second != std::string::npos) {
                parsed.parameterValue = text.substr(second + 1);
            }
        }
    }
    return parsed;
}

// The steps call the file's functions only with a name set; without one there is no file.
bool parameterFileNameSet() {
    if (isEmptyString(settings.PARAMETER_FILE_NAME) > 0) {
        traceMessage("parameter PARAMETER_FILE_NAME is not set\n");
        return false;
    }
    return true;
}

// The folder text followed directly by the name; a folder without its closing
// separator gets one.
std::string fileInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
        return folder + name;
    }
    return folder + "\\" + name;
}

// Sets the good lines' parameters in every model of that name. For a list, the work
// for the models of a line is indented under its check line.
void applyParameterFile(const std::vector<ProMdl>& models, bool indentPerModel) {
    if (!parameterFileNameSet()) {
        return;
    }
    std::string path = fileInFolder(getWorkingDirectory().value_or(""), *settings.PARAMETER_FILE_NAME);
    std::vector<textFileLine> text;
    if (readTextFile(path, &text) != 0) {
        traceMessage("could not set parameter from parameter file <%s>: file does not exist ...\n", path.c_str());
        return;
    }
    std::unordered_map<std::string, std::vector<ProMdl>> byName;
    for (ProMdl model : models) {
        if (std::optional<std::string> name = getModelName(model)) {
            byName[platform::lowerCase(*name)].push_back(model);
        }
    }
    for (const parameterFileLine& line : parseParameterFileLines(text)) {
        if (line.fault != nullptr) {
            traceMessage("*** parameter file <%s> line %i %s => skipped\n", path.c_str(), line.lineNumber, line.fault);
            continue;
        }
        traceMessage("check model <%s>\n", line.modelName.c_str());
        auto found = byName.find(platform::lowerCase(line.modelName));
        if (found == byName.end()) {
            continue;
        }
        if (indentPerModel) {
            traceIndent();
        }
        for (ProMdl model : found->second) {
            (void)setModelParameter(model, line.parameterName, line.parameterValue);
        }
        if (indentPerModel) {
            traceOutdent();
        }
    }
}

}  // namespace

std::vector<parameterFileLine> parseParameterFileLines(const std::vector<textFileLine>& lines) {
    std::vector<parameterFileLine> parsed;
    parsed.reserve(lines.size());
    for (const textFileLine& line : lines) {
        parsed.push_back(parseLine(line));
    }
    return parsed;
}

std::vector<parameterFileLine> parseParameterFileText(std::string_view text) {
    return parseParameterFileLines(splitTextLines(text));
}

namespace {

// A folder text that names a folder: "c:" alone (the device, no path) names none, and a
// file built on it would land in whatever the device's current folder is.
bool namesFolder(const std::string& folder) {
    size_t colon = folder.find(':');
    return !folder.empty() && (colon == std::string::npos || colon + 1 < folder.size());
}

// The user's file is not rebuildable: an incomplete list of parameters does not replace
// it, and the run does not end as if it had been written.
void keepParameterFile(const char* ownName, const std::string& reason, const std::string& path) {
    {
        forcedTraceBlock shown;
        traceMessage("*** %s: %s -> parameter file <%s> kept\n", ownName, reason.c_str(), path.c_str());
    }
    noteFailedWork();
}

// Writes the file for the models that `analyse` gives (the number of models it could not
// analyse is its result). The file is written only once the analysis is done, so a walk
// that is stopped leaves nothing behind, and only from a whole structure.
void writeParameterFile(ProMdl model, const std::function<int(std::vector<ProMdl>*)>& analyse) {
    const char* ownName = "doCreateParameterFile";
    if (!parameterFileNameSet()) {
        return;
    }
    workingDirectoryScope directory;
    std::string folder = getModelPath(model).value_or("");
    if (!folder.empty() && !namesFolder(folder)) {
        traceMessage("*** %s: the model's folder <%s> names no folder -> no parameter file\n", ownName, folder.c_str());
        noteFailedWork();
        return;
    }
    // Nothing is written anywhere but in the model's own folder, also when the way back
    // cannot be had (the scope then says so on leaving).
    if (directory.enterWithoutWayBack(folder) != PRO_TK_NO_ERROR) {
        noteFailedWork();
        return;
    }
    std::string path = fileInFolder(folder, *settings.PARAMETER_FILE_NAME);
    std::vector<ProMdl> models;
    int notAnalysed = analyse(&models);
    if (notAnalysed > 0) {
        keepParameterFile(ownName, std::to_string(notAnalysed) + " models could not be analysed", path);
    } else if (models.empty()) {
        keepParameterFile(ownName, "the structure has no model in session", path);
    } else {
        hostFailureWatch read;
        std::string text;
        for (ProMdl member : models) {
            std::optional<std::string> name = getModelName(member);
            if (!name) {
                traceMessage("*** %s: a model without a name: its parameters are left out\n", ownName);
                continue;
            }
            std::vector<parameterData> parameters;
            (void)visitModelParameter(member, &parameters);
            for (const parameterData& parameter : parameters) {
                if (const char* fault = valueFault(parameter.parameterValue)) {
                    traceMessage("*** leave out parameter <%s> of model <%s>: its value %s\n",
                                 parameter.parameterName.c_str(), name->c_str(), fault);
                    continue;
                }
                traceMessage("add for model <%s> parameter <%s> with value <%s>\n", name->c_str(),
                             parameter.parameterName.c_str(), parameter.parameterValue.c_str());
                text += *name + ";" + parameter.parameterName + ";" + parameter.parameterValue + "\n";
            }
        }
        std::string error;
        if (read.count() > 0) {
            keepParameterFile(ownName, read.first(), path);
        } else if (!platform::writeFileReplacing(path, text, &error)) {
            std::string failure = "could not create file: " + path;
            traceMessage("*** %s: %s (%s)\n", ownName, failure.c_str(), error.c_str());
            messageDialogError("create parameter file", failure.c_str());
            noteFailedWork();
        }
    }
}

}  // namespace

void doCreateParameterFile(ProMdl model) {
    writeParameterFile(model, [model](std::vector<ProMdl>* models) {
        if (settings.TRACE_OFF_AT_WORK >= 0) {
            traceOff();
        }
        std::vector<visitModelStruct> structureList;
        int notAnalysed = doAnalyzeModelStruct(model, &structureList, models);
        traceOn();
        return notAnalysed;
    });
}

void doCreateParameterFile(ProMdl model, const std::vector<visitModelStruct>& structureList) {
    writeParameterFile(model, [&structureList](std::vector<ProMdl>* models) {
        (void)filterModelListFromModelStruct(structureList, models);
        std::vector<std::string> notAnalysed;
        (void)filterNotAnalysedModelFromModelStruct(structureList, &notAnalysed);
        return static_cast<int>(notAnalysed.size());
    });
}

void applyParameterFileToModel(ProMdl model) {
    applyParameterFile({model}, false);
}

void applyParameterFileToModelList(const std::vector<ProMdl>& models) {
    applyParameterFile(models, true);
}
