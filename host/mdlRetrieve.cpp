// Retrieval: finding a model's file, bringing the model and what it needs into
// session, instances of family tables, and what a retrieval records.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_set>
#include <variant>

#include "ProFeature.h"
#include "ProMdl.h"
#include "ProNotify.h"
#include "ProSolid.h"
#include "driveCache.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"

namespace standin::mdl {

namespace {

// One retrieval: the models it brought in, in load order, and the models being loaded
// by their lower-case "name.type" (a model that needs itself is refused instead of
// looping).
struct Load {
    std::vector<unsigned> broughtIn;
    std::unordered_set<std::string> loading;
};

struct FoundFile {
    std::string path;    // host path
    std::string folder;  // with its closing backslash
    std::string entry;   // file name as stored
    int version = 0;
};

// 0 for "name.type", N for "name.type.N", -1 for any other name.
int versionOf(const std::string& entry, const std::string& base) {
    std::string name = lower(entry);
    if (name == base) {
        return 0;
    }
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') {
        return -1;
    }
    std::string digits = name.substr(base.size() + 1);
    // Nine digits at most keep the number within an int: 999999999 fits, and a longer suffix is
    // treated as another name.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::atoi(digits.c_str());
}

// The folder must end with its backslash, because the path is made by plain joining.
std::optional<FoundFile> findInFolder(const std::string& folder, const std::string& base) {
    auto stored = highestVersion(folder, base);
    if (!stored) {
        return std::nullopt;
    }
    return FoundFile{folder + stored->name, folder, stored->name, stored->version};
}

// The first folder that has the model wins, at its highest version there.
std::optional<FoundFile> findFile(const std::vector<std::string>& folders, const std::string& base) {
    for (const std::string& folder : folders) {
        if (auto found = findInFolder(folder, base)) {
            return found;
        }
    }
    return std::nullopt;
}

// "bolt.prt.3" -> "bolt.prt"
std::string withoutVersion(const std::string& entry) {
    size_t dot = entry.rfind('.');
    // Strips one purely numeric suffix. "bolt.prt" stays whole because "prt" is not a number, and
    // a name ending in a dot is left as it is.
    if (dot != std::string::npos && dot + 1 < entry.size() &&
        entry.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
        return entry.substr(0, dot);
    }
    return entry;
}

// Only the first configured value counts, and a missing option means no.
bool exhaustiveSearch() {
    std::vector<std::string> values = configValues("instance_search_exhaustive");
    return !values.empty() && sameText(values.front(), "yes");
}

// Gives the text that loadNeeds puts after a reference, as in "bolt.prt: not found". Codes without
// wording of their own are shown by number.
std::string describe(ProError code) {
    switch (code) {
        case PRO_TK_E_NOT_FOUND:
            return "not found";
        case PRO_TK_INVALID_FILE:
            return "its file is not a valid model file";
        case PRO_TK_CANT_OPEN:
            return "its file cannot be read";
        case PRO_TK_E_DEADLOCK:
            return "it needs itself";
        default:
            return "retrieval failed (" + std::to_string(code) + ")";
    }
}

// A model file's content for the session: reported when it cannot be read.
ProError readForSession(const FoundFile& file, ModelFile* data) {
    ModelRead read = takeModelFileContent(file.path, file.entry);
    if (read.code != PRO_TK_NO_ERROR) {
        reportFault(read.fault);
        return read.code;
    }
    *data = std::move(read.data);
    return PRO_TK_NO_ERROR;
}

// Ownership passes to the session and the returned pointer is only borrowed. Models must enter
// through here during a retrieval, since finish sends events just for the ids listed in broughtIn.
Model* enter(std::unique_ptr<Model> model, Load& load) {
    Model* entered = enterSession(std::move(model));
    load.broughtIn.push_back(entered->id);
    return entered;
}

// A retrieval runs as a stack of steps instead of nested calls, so that an assembly
// chain thousands of levels deep needs no more of the call stack than a flat one. A
// step either finishes with an outcome, which the step below it takes up, or asks for
// another step first and is continued with that step's outcome.
struct Outcome {
    ProError result = PRO_TK_NO_ERROR;
    Model* model = nullptr;
};

// A model by name: from the session, from a file of the searched folders, or as an
// instance of a family table.
struct ResolveStep {
    std::string name;
    int type = 0;
    std::string firstFolder;
    bool needed = false;
    std::string instance;  // "inst<gen>": inst, while gen is resolved
};

// A bare instance name: through a generic in session, the index files of the searched
// folders, and (with instance_search_exhaustive "yes") every generic file there.
struct SearchStep {
    std::string name;
    int type = 0;
    std::vector<std::string> folders;
    bool sessionAsked = false;
    bool exhaustive = false;  // the index files are done, the model files are searched
    // Where the search stands: the folder, its index files (or model bases), the
    // lines of the current index file that name the instance.
    size_t folder = 0;
    bool listed = false;
    std::vector<std::string> names;
    size_t nameAt = 0;
    bool matched = false;
    // Copied: loading a generic may read the index file again.
    std::vector<IdxLine> matches;
    size_t matchAt = 0;
    enum { Searching, IndexGeneric, FileGeneric } waiting = Searching;
    std::vector<std::string> rowPath;  // FileGeneric: the instance's row in the generic coming in
};

// A model that enters the session once what it needs is in: its active components (0
// or 6), a drawing's models and format, the assembly of a manufacturing model. What
// cannot be brought in is recorded on the model, not fatal.
struct NeedsStep {
    std::unique_ptr<Model> model;
    std::string key;  // in Load::loading while the step runs
    std::vector<std::string> refs;
    std::string folder;  // searched first for each of them
    size_t next = 0;
    bool waiting = false;  // refs[next] is being brought in
};

// The instance at rowPath of the top generic's table, with the instances above it
// (nested generics) brought in first. An instance already in session is taken as it is.
struct InstanceStep {
    Model* top = nullptr;
    std::vector<std::string> rowPath;
    size_t depth = 1;
    Model* parent = nullptr;  // null until the step starts
    bool waiting = false;     // the instance at depth waits for what it needs
};

using Step = std::variant<ResolveStep, SearchStep, NeedsStep, InstanceStep>;

Step resolving(std::string name, int type, std::string firstFolder, bool needed) {
    ResolveStep step;
    step.name = std::move(name);
    step.type = type;
    step.firstFolder = std::move(firstFolder);
    step.needed = needed;
    return step;
}

Step instanceAt(Model* top, std::vector<std::string> rowPath) {
    InstanceStep step;
    step.top = top;
    step.rowPath = std::move(rowPath);
    return step;
}

// What a step does next: finish with an outcome, ask for another step and be continued
// with its outcome, or hand its place to another step (a tail call).
struct Next {
    std::optional<Step> step;
    bool tail = false;
    Outcome outcome;
};

Next done(ProError result, Model* model = nullptr) {
    Next next;
    next.outcome = Outcome{result, model};
    return next;
}

Next call(Step step) {
    Next next;
    next.step = std::move(step);
    return next;
}

Next tail(Step step) {
    Next next = call(std::move(step));
    next.tail = true;
    return next;
}

// The model starts loading: it is marked as being loaded, and what it needs follows.
NeedsStep startLoading(std::unique_ptr<Model> model, std::string key, Load& load) {
    NeedsStep step;
    for (const Feature& feature : model->data.features) {
        if (feature.type == FEATURE_COMPONENT &&
            (feature.status == PRO_FEAT_ACTIVE || feature.status == PRO_FEAT_UNREGENERATED)) {
            step.refs.push_back(feature.model);
        }
    }
    if (model->data.drawing) {
        step.refs.insert(step.refs.end(), model->data.drawing->models.begin(), model->data.drawing->models.end());
        if (!model->data.drawing->format.empty()) {
            step.refs.push_back(model->data.drawing->format);
        }
    }
    if (model->data.mfg && !model->data.mfg->assembly.empty()) {
        step.refs.push_back(model->data.mfg->assembly);
    }
    step.folder = model->device + ":" + model->path;
    load.loading.insert(key);
    step.key = std::move(key);
    step.model = std::move(model);
    return step;
}

// The model of a file, read and ready to load what it needs; or why it cannot come in.
ProError loadFile(const FoundFile& file, int type, Load& load, NeedsStep* step) {
    std::string base = lower(withoutVersion(file.entry));
    if (load.loading.count(base) != 0) {
        return PRO_TK_E_DEADLOCK;
    }
    auto marks = state().marks.find(base);
    if (marks != state().marks.end() && marks->second.retrieve) {
        return *marks->second.retrieve;
    }
    ModelFile data;
    ProError result = readForSession(file, &data);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    if (data.simulate.retrieval) {
        return *data.simulate.retrieval;
    }
    auto model = std::make_unique<Model>();
    std::string stem = withoutVersion(file.entry);
    stem = stem.substr(0, stem.rfind('.'));
    model->name = data.name ? *data.name : upper(stem);
    model->type = type;
    model->data = std::move(data);
    splitFolder(file.folder, &model->device, &model->path);
    model->file = file.path;
    model->version = file.version;
    model->regenerationStatus = model->data.simulate.regenerationStatus;
    model->retrievalErrors = model->data.simulate.retrievalErrors;
    model->failedFeatures = model->data.simulate.failedFeatures;
    *step = startLoading(std::move(model), base, load);
    return PRO_TK_NO_ERROR;
}

Next advance(NeedsStep& step, const Outcome& child, Load& load) {
    if (step.waiting) {
        step.waiting = false;
        if (child.result != PRO_TK_NO_ERROR) {
            step.model->retrievalErrors.push_back(step.refs[step.next] + ": " + describe(child.result));
        }
        ++step.next;
    }
    if (step.next < step.refs.size()) {
        ModelRef parsed;
        parseModelRef(step.refs[step.next], &parsed);
        step.waiting = true;
        return call(resolving(parsed.name, modelTypeCode(parsed.type), step.folder, true));
    }
    load.loading.erase(step.key);
    return done(PRO_TK_NO_ERROR, enter(std::move(step.model), load));
}

Next advance(InstanceStep& step, const Outcome& child, Load& load) {
    Model& top = *step.top;
    if (step.waiting) {
        step.waiting = false;
        step.parent = child.model;
        ++step.depth;
    } else if (step.parent == nullptr) {
        if (!top.data.familyTable || step.rowPath.empty()) {
            return done(PRO_TK_E_NOT_FOUND);
        }
        step.parent = &top;
    }
    for (; step.depth <= step.rowPath.size(); ++step.depth) {
        std::vector<std::string> path(step.rowPath.begin(), step.rowPath.begin() + static_cast<long>(step.depth));
        const FamilyRow* row = familyRowAt(*top.data.familyTable, path);
        if (row == nullptr) {
            return done(PRO_TK_E_NOT_FOUND);
        }
        if (Model* existing = lookupModel(row->name, top.type)) {
            step.parent = existing;
            continue;
        }
        if (row->broken) {
            return done(PRO_TK_GENERAL_ERROR);
        }
        const FamilyTable* table = &*top.data.familyTable;
        if (step.depth > 1) {
            const FamilyRow* above =
                familyRowAt(*top.data.familyTable, std::vector<std::string>(path.begin(), path.end() - 1));
            if (above == nullptr || above->nested.empty()) {
                return done(PRO_TK_E_NOT_FOUND);
            }
            table = &above->nested.front();
        }
        Model& parent = *step.parent;
        auto instance = std::make_unique<Model>();
        instance->name = row->name;
        instance->type = top.type;
        instance->data = parent.data;
        instance->data.name = row->name;
        instance->data.familyTable.reset();
        if (!row->nested.empty()) {
            instance->data.familyTable = row->nested.front();
        }
        Simulation& simulate = instance->data.simulate;
        simulate.retrieval.reset();
        simulate.retrievalErrors.clear();
        simulate.failedFeatures.reset();
        simulate.regenerationStatus = 0;
        simulate.regeneration = row->regeneration;
        simulate.regenerationOnRetrieval.reset();
        bool replaced = applyRow(*table, *row, &instance->data);
        instance->instance = true;
        instance->genericName = parent.name;
        instance->topGeneric = top.name;
        instance->rowPath = path;
        instance->device = top.device;
        instance->path = top.path;
        instance->version = top.version;
        if (replaced) {
            // The row gave a component another model, which the instance needs first.
            std::string key = lower(row->name) + "." + modelTypeText(top.type);
            if (load.loading.count(key) != 0) {
                return done(PRO_TK_E_DEADLOCK);
            }
            step.waiting = true;
            return call(startLoading(std::move(instance), std::move(key), load));
        }
        step.parent = enter(std::move(instance), load);
    }
    return done(PRO_TK_NO_ERROR, step.parent);
}

// The next line of the folders' index files that may name the instance's generic,
// from where the search stands; null when none is left.
const IdxLine* nextIndexLine(SearchStep& step) {
    while (step.folder < step.folders.size()) {
        if (!step.listed) {
            step.names = idxFiles(step.folders[step.folder]);
            step.nameAt = 0;
            step.matched = false;
            step.listed = true;
        }
        while (step.nameAt < step.names.size()) {
            if (!step.matched) {
                step.matches.clear();
                step.matchAt = 0;
                step.matched = true;
                const IdxFile* idx = idxFileContent(step.folders[step.folder] + step.names[step.nameAt]);
                if (idx != nullptr) {
                    auto lines = idx->byInstance.find(lower(step.name));
                    if (lines != idx->byInstance.end()) {
                        for (size_t at : lines->second) {
                            step.matches.push_back(idx->entries[at]);
                        }
                    }
                }
            }
            while (step.matchAt < step.matches.size()) {
                const IdxLine& line = step.matches[step.matchAt++];
                if (line.type == step.type && !line.generic.empty()) {
                    return &line;
                }
            }
            ++step.nameAt;
            step.matched = false;
        }
        ++step.folder;
        step.listed = false;
    }
    return nullptr;
}

// The next model file base of the folders, from where the search stands; null when
// none is left.
const std::string* nextModelBase(SearchStep& step) {
    while (step.folder < step.folders.size()) {
        if (!step.listed) {
            step.names = modelBases(step.folders[step.folder], modelTypeText(step.type));
            step.nameAt = 0;
            step.listed = true;
        }
        if (step.nameAt < step.names.size()) {
            return &step.names[step.nameAt++];
        }
        ++step.folder;
        step.listed = false;
    }
    return nullptr;
}

Next advance(SearchStep& step, const Outcome& child, Load& load) {
    std::vector<std::string> path;
    if (step.waiting == SearchStep::FileGeneric) {
        return tail(instanceAt(child.model, std::move(step.rowPath)));
    }
    if (step.waiting == SearchStep::IndexGeneric) {
        step.waiting = SearchStep::Searching;
        Model* generic = child.model;
        if (generic->data.familyTable && findFamilyRow(*generic->data.familyTable, step.name, &path)) {
            return tail(instanceAt(generic, std::move(path)));
        }
    }
    if (!step.sessionAsked) {
        step.sessionAsked = true;
        for (size_t i : sessionGenerics()) {
            Model& model = *state().models[i];
            if (model.alive && !model.instance && model.type == step.type && model.data.familyTable &&
                findFamilyRow(*model.data.familyTable, step.name, &path)) {
                return tail(instanceAt(&model, std::move(path)));
            }
        }
    }
    std::string typeText = modelTypeText(step.type);
    if (!step.exhaustive) {
        while (const IdxLine* line = nextIndexLine(step)) {
            Model* generic = lookupModel(line->generic, step.type);
            if (generic == nullptr) {
                auto file = findInFolder(step.folders[step.folder], lower(line->generic) + "." + typeText);
                if (!file) {
                    continue;
                }
                NeedsStep loading;
                ProError result = loadFile(*file, step.type, load, &loading);
                if (result != PRO_TK_NO_ERROR) {
                    return done(result);
                }
                step.waiting = SearchStep::IndexGeneric;
                return call(std::move(loading));
            }
            if (generic->data.familyTable && findFamilyRow(*generic->data.familyTable, step.name, &path)) {
                return tail(instanceAt(generic, std::move(path)));
            }
        }
        if (!exhaustiveSearch()) {
            return done(PRO_TK_E_NOT_FOUND);
        }
        step.exhaustive = true;
        step.folder = 0;
        step.listed = false;
    }
    while (const std::string* base = nextModelBase(step)) {
        std::string stem = base->substr(0, base->rfind('.'));
        if (lookupModel(stem, step.type) != nullptr) {
            continue;  // a generic in session was asked above
        }
        auto file = findInFolder(step.folders[step.folder], *base);
        if (!file) {
            continue;
        }
        const ModelRead& read = modelFileContent(file->path, file->entry);
        if (read.code != PRO_TK_NO_ERROR || !read.data.familyTable ||
            !findFamilyRow(*read.data.familyTable, step.name, &path)) {
            continue;
        }
        NeedsStep loading;
        ProError result = loadFile(*file, step.type, load, &loading);
        if (result != PRO_TK_NO_ERROR) {
            return done(result);
        }
        step.rowPath = std::move(path);
        step.waiting = SearchStep::FileGeneric;
        return call(std::move(loading));
    }
    return done(PRO_TK_E_NOT_FOUND);
}

Next advance(ResolveStep& step, const Outcome& child, Load& load) {
    if (!step.instance.empty()) {
        // The generic of "inst<gen>" is in: the row inst of its own table.
        Model* generic = child.model;
        if (child.result != PRO_TK_NO_ERROR) {
            return done(child.result);
        }
        if (!generic->data.familyTable) {
            return done(PRO_TK_E_NOT_FOUND);
        }
        for (const FamilyRow& row : generic->data.familyTable->rows) {
            if (!sameText(row.name, step.instance)) {
                continue;
            }
            if (!generic->instance) {
                return tail(instanceAt(generic, {row.name}));
            }
            Model* top = topGenericOf(*generic);
            if (top == nullptr) {
                return done(PRO_TK_E_NOT_FOUND);
            }
            std::vector<std::string> path = generic->rowPath;
            path.push_back(row.name);
            return tail(instanceAt(top, std::move(path)));
        }
        return done(PRO_TK_E_NOT_FOUND);
    }
    const std::string& name = step.name;
    size_t open = name.find('<');
    if (open != std::string::npos) {
        if (open == 0 || name.back() != '>' || open + 2 >= name.size()) {
            return done(PRO_TK_E_NOT_FOUND);
        }
        step.instance = name.substr(0, open);
        return call(resolving(name.substr(open + 1, name.size() - open - 2), step.type, step.firstFolder, step.needed));
    }
    // The session first: a model in it is taken as it is, wherever its file lies now;
    // one asked for by name only when a file of its name still resolves.
    Model* inSession = lookupModel(name, step.type);
    if (inSession != nullptr && step.needed) {
        return done(PRO_TK_NO_ERROR, inSession);
    }
    std::vector<std::string> folders = searchFolders(step.firstFolder);
    if (auto file = findFile(folders, lower(name) + "." + modelTypeText(step.type))) {
        if (inSession != nullptr) {
            return done(PRO_TK_NO_ERROR, inSession);
        }
        NeedsStep loading;
        ProError result = loadFile(*file, step.type, load, &loading);
        return result == PRO_TK_NO_ERROR ? tail(std::move(loading)) : done(result);
    }
    SearchStep search;
    search.name = name;
    search.type = step.type;
    search.folders = std::move(folders);
    return tail(std::move(search));
}

// Runs the first step and every step it asks for; the first step's outcome.
Outcome run(Step first, Load& load) {
    std::vector<Step> steps;
    steps.push_back(std::move(first));
    Outcome last;
    while (!steps.empty()) {
        Next next = std::visit([&](auto& step) { return advance(step, last, load); }, steps.back());
        if (next.step) {
            if (next.tail) {
                steps.pop_back();
            }
            steps.push_back(std::move(*next.step));
        } else {
            last = next.outcome;
            steps.pop_back();
        }
    }
    return last;
}

// The retrieval's events, once everything is in: per model brought in (an instance, or
// a model whose file asks for it, regenerated first) event 18, then 19 for the model
// asked for.
void finish(const Load& load, Model* top) {
    // Ids are positions in state().models counted from 1, hence the id - 1. Erased models are
    // recognised by their alive flag.
    for (unsigned id : load.broughtIn) {
        Model* model = state().models[id - 1].get();
        if (model->alive && (model->instance || model->data.simulate.regenerationOnRetrieval)) {
            regenerate(*model, 0, true);
        }
        // Tested again because regenerate sends events too, and a handler may have erased the
        // model in the meantime.
        if (model->alive) {
            fireModelEvent(PRO_MDL_RETRIEVE_POST, *model);
        }
    }
    // When everything was already in session, broughtIn is empty and no closing event is sent.
    if (top != nullptr && top->alive && !load.broughtIn.empty()) {
        fireModelEvent(PRO_MDL_RETRIEVE_POST_ALL, *top);
    }
}

// Refuses names that carry a folder or device. Angle brackets pass, so "inst<gen>" can be asked
// for.
bool validName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos;
}

// The end of a top-level retrieval: its events, and the model it answers with.
ProError answer(const Load& load, ProError result, Model* model, Model** out) {
    // Runs after a failure too, because models brought in before the error remain in session and
    // are due their events. Passing null for the model leaves out the closing one.
    finish(load, result == PRO_TK_NO_ERROR ? model : nullptr);
    // Has to follow finish, since it is the event handlers that could have erased the model.
    if (result == PRO_TK_NO_ERROR && !model->alive) {
        result = PRO_TK_GENERAL_ERROR;  // a handler erased it again
    }
    if (result == PRO_TK_NO_ERROR &&
        std::find(load.broughtIn.begin(), load.broughtIn.end(), model->id) == load.broughtIn.end()) {
        // Found in session: what went wrong belongs to the retrieval that brought it in.
        model->retrievalErrors.clear();
    }
    *out = result == PRO_TK_NO_ERROR ? model : nullptr;
    return result;
}

}  // namespace

ProError retrieve(const std::string& name, int type, const std::string& firstFolder, Model** out) {
    Load load;
    Outcome outcome = run(resolving(name, type, firstFolder, false), load);
    return answer(load, outcome.result, outcome.model, out);
}

ProError retrieveFile(const std::string& hostPath, Model** out) {
    *out = nullptr;
    std::string absolute = platform::absolutePath(hostPath);
    std::string folder = folderOfFile(absolute);
    std::string entry = absolute.substr(folder.size());
    std::string base = lower(withoutVersion(entry));
    size_t dot = base.rfind('.');
    if (folder.empty() || dot == std::string::npos || modelTypeCode(base.substr(dot + 1)) < 0) {
        return PRO_TK_BAD_INPUTS;
    }
    int type = modelTypeCode(base.substr(dot + 1));
    if (platform::kind(absolute) != platform::Kind::File) {
        return PRO_TK_E_NOT_FOUND;
    }
    if (Model* model = lookupModel(base.substr(0, dot), type)) {
        return answer(Load(), PRO_TK_NO_ERROR, model, out);
    }
    FoundFile file{absolute, folder, entry, versionOf(entry, base)};
    if (auto stored = storedName(folder, entry)) {
        file.entry = *stored;
        file.path = folder + *stored;
    }
    Load load;
    NeedsStep loading;
    Outcome outcome;
    outcome.result = loadFile(file, type, load, &loading);
    if (outcome.result == PRO_TK_NO_ERROR) {
        outcome = run(std::move(loading), load);
    }
    return answer(load, outcome.result, outcome.model, out);
}

// Gives a view of a model's content without entering it into the session. The pointer is borrowed,
// so callers read what they need before they retrieve. A name with no file of its own, such as an
// instance's, gives null even when that model is in session.
const ModelFile* peekModelFile(const std::string& name, int type) {
    auto file = findFile(searchFolders(""), lower(name) + "." + modelTypeText(type));
    if (!file) {
        return nullptr;
    }
    // The session's data goes before the file's content, so changes made in session are what the
    // caller sees.
    if (Model* model = lookupModel(name, type)) {
        return &model->data;
    }
    // Kept, so that the retrieval that follows does not parse the file again.
    const ModelRead& read = modelFileContent(file->path, file->entry);
    return read.code == PRO_TK_NO_ERROR ? &read.data : nullptr;
}

}  // namespace standin::mdl

using namespace standin;
using namespace standin::mdl;

extern "C" {

VK_TOOLKIT_FUNCTION(ProMdlRetrieve, (name, type, model), const wchar_t* name, ProMdlType type, ProMdl* model) {
    if (name == nullptr || model == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *model = nullptr;
    std::string text = narrowText(name);
    // A type without a text form is refused here, because the file name to look for is built from
    // that text.
    if (!validName(text) || modelTypeText(type).empty()) {
        return PRO_TK_BAD_INPUTS;
    }
    Model* found = nullptr;
    ProError result = retrieve(text, type, "", &found);
    *model = handleOf(found);
    return result;
}

VK_TOOLKIT_FUNCTION(ProPartSimprepRetrieve, (name, rep_type, rep_name, part), const wchar_t* name, int rep_type,
                    const wchar_t* rep_name, ProPart* part) {
    (void)rep_name;
    if (name == nullptr || part == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *part = nullptr;
    std::string text = narrowText(name);
    if (!validName(text)) {
        return PRO_TK_BAD_INPUTS;
    }
    // The representation is checked on the peeked content first, so a missing one loads nothing
    // and sends no events. If it exists, the part is retrieved just as ProMdlRetrieve would do it.
    auto data = peekModelFile(text, PRO_PART);
    if (!data ||
        std::find(data->simplifiedReps.begin(), data->simplifiedReps.end(), rep_type) == data->simplifiedReps.end()) {
        return PRO_TK_E_NOT_FOUND;
    }
    Model* found = nullptr;
    ProError result = retrieve(text, PRO_PART, "", &found);
    *part = handleOf(found);
    return result;
}

VK_TOOLKIT_FUNCTION(ProSymbSimprepRetrieve, (name, assembly), const wchar_t* name, ProAssembly* assembly) {
    if (name == nullptr || assembly == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *assembly = nullptr;
    std::string text = narrowText(name);
    if (!validName(text)) {
        return PRO_TK_BAD_INPUTS;
    }
    // The same check before loading as for parts, here on the symbolic representation of an
    // assembly.
    auto data = peekModelFile(text, PRO_ASSEMBLY);
    if (!data || !data->symbolicRep) {
        return PRO_TK_E_NOT_FOUND;
    }
    Model* found = nullptr;
    ProError result = retrieve(text, PRO_ASSEMBLY, "", &found);
    *assembly = handleOf(found);
    return result;
}

VK_TOOLKIT_FUNCTION(ProSolidRetrievalErrorsGet, (solid, errors), ProSolid solid, ProSolidretrievalerrs* errors) {
    Model* model = modelOf(solid);
    if (model == nullptr || !isSolid(model->type) || errors == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // An empty record is answered with not found, so a successful call means there is at least one
    // error to count at that moment.
    if (model->retrievalErrors.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    // The errors object stands for the model's record.
    *errors = reinterpret_cast<ProSolidretrievalerrs>(static_cast<uintptr_t>(model->id));
    return PRO_TK_NO_ERROR;
}

// The errors value is the model's id in pointer form and is looked up like a model handle. The
// count is read at the time of the call, so it becomes 0 once a later retrieval has cleared the
// record.
VK_TOOLKIT_FUNCTION(ProSolidRetrievalerrsCount, (errors, count), ProSolidretrievalerrs errors, int* count) {
    Model* model = modelOf(reinterpret_cast<ProMdl>(errors));
    if (model == nullptr || count == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *count = static_cast<int>(model->retrievalErrors.size());
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProSolidFailedfeaturesList, (solid, failed, co_failed, co_x_failed), ProSolid solid, int** failed,
                    int** co_failed, int** co_x_failed) {
    Model* model = modelOf(solid);
    if (model == nullptr || !isSolid(model->type) || failed == nullptr || co_failed == nullptr ||
        co_x_failed == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // The record comes from the file's knobs or from a retrieval whose regeneration named failing
    // features. Without one, the three outputs are left unwritten.
    if (!model->failedFeatures) {
        return PRO_TK_E_NOT_FOUND;
    }
    // Lists and outputs are paired by position, so both arrays must keep the same order.
    const std::vector<int>* lists[] = {&model->failedFeatures->failed, &model->failedFeatures->childrenOfFailed,
                                       &model->failedFeatures->childrenOfExternalFailed};
    int** outs[] = {failed, co_failed, co_x_failed};
    for (int i = 0; i < 3; ++i) {
        // Every output gets an array of its own, even for an empty list, so a success never leaves
        // one of them unset.
        ProArray array = nullptr;
        hostArrayAlloc(sizeof(int), &array);
        for (int id : *lists[i]) {
            hostArrayAppend(&array, &id);
        }
        *outs[i] = static_cast<int*>(array);
    }
    return PRO_TK_NO_ERROR;
}

}  // extern "C"
