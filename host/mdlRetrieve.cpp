// Retrieval: finding a model's file, bringing the model and what it needs into
// session, instances of family tables, and what a retrieval records.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

// One retrieval: the models it brought in, in load order, and the files being loaded
// (a model that needs itself is refused instead of looping).
struct Load {
    // Ids of the entered models. A model is entered after its needs, so components come before the
    // assembly that uses them, and finish sends the events in that order.
    std::vector<unsigned> broughtIn;
    // Lower-case names without version, such as "gear.asm". Instances use the same form, so files
    // and instances are checked against one list.
    std::vector<std::string> stack;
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

// Declared ahead because the loading is recursive: resolve calls loadFile, which calls loadNeeds,
// which calls resolve again for each reference.
ProError resolve(const std::string& name, int type, const std::string& firstFolder, bool needed, Load& load,
                 Model** out);

// Components that are active (0 or 6), a drawing's models and format, the assembly of
// a manufacturing model. What cannot be brought in is recorded, not fatal.
void loadNeeds(Model& model, Load& load) {
    std::vector<std::string> refs;
    for (const Feature& feature : model.data.features) {
        if (feature.type == FEATURE_COMPONENT &&
            (feature.status == PRO_FEAT_ACTIVE || feature.status == PRO_FEAT_UNREGENERATED)) {
            refs.push_back(feature.model);
        }
    }
    if (model.data.drawing) {
        refs.insert(refs.end(), model.data.drawing->models.begin(), model.data.drawing->models.end());
        if (!model.data.drawing->format.empty()) {
            refs.push_back(model.data.drawing->format);
        }
    }
    if (model.data.mfg && !model.data.mfg->assembly.empty()) {
        refs.push_back(model.data.mfg->assembly);
    }
    // References are looked for with the model's own folder as the first one, so files lying
    // beside an assembly are preferred to those elsewhere on the search path.
    std::string folder = model.device + ":" + model.path;
    for (const std::string& ref : refs) {
        ModelRef parsed;
        parseModelRef(ref, &parsed);
        Model* child = nullptr;
        // Passing true for needed lets a model already in session satisfy the reference without
        // looking for its file.
        ProError result = resolve(parsed.name, modelTypeCode(parsed.type), folder, true, load, &child);
        // The failure stays with the model that made the reference, and the remaining references
        // are still tried. An assembly thus loads even if one of its components is missing.
        if (result != PRO_TK_NO_ERROR) {
            model.retrievalErrors.push_back(ref + ": " + describe(result));
        }
    }
}

ProError loadFile(const FoundFile& file, int type, Load& load, Model** out) {
    std::string base = lower(withoutVersion(file.entry));
    // If a.asm needs b.asm and b.asm needs a.asm, the stack holds both names when a.asm comes up
    // again. That load is refused, b.asm records "it needs itself" for the reference, and both
    // models still load.
    if (std::find(load.stack.begin(), load.stack.end(), base) != load.stack.end()) {
        return PRO_TK_E_DEADLOCK;
    }
    // A mark gives the result before the file is read, so it applies whatever the file contains.
    auto marks = state().marks.find(base);
    if (marks != state().marks.end() && marks->second.retrieve) {
        return *marks->second.retrieve;
    }
    ModelFile data;
    ProError result = readForSession(file, &data);
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    // This knob is part of the file's content, so a file that cannot be read has already returned
    // its own error.
    if (data.simulate.retrieval) {
        return *data.simulate.retrieval;
    }
    auto model = std::make_unique<Model>();
    // Works on the stored spelling: "Bolt.prt.3" becomes "Bolt", then "BOLT" as the model name,
    // unless the content gives a name, which is used unchanged.
    std::string stem = withoutVersion(file.entry);
    stem = stem.substr(0, stem.rfind('.'));
    model->name = data.name ? *data.name : upper(stem);
    model->type = type;
    // The content is moved, so the name has to be taken from data before this line and the knobs
    // below are read through model->data.
    model->data = std::move(data);
    splitFolder(file.folder, &model->device, &model->path);
    model->file = file.path;
    model->version = file.version;
    model->regenerationStatus = model->data.simulate.regenerationStatus;
    // Must come before loadNeeds, which appends to this list. Assigned later, it would wipe out
    // the errors recorded for missing components.
    model->retrievalErrors = model->data.simulate.retrievalErrors;
    model->failedFeatures = model->data.simulate.failedFeatures;
    // The name is on the stack only while the needs load. Two components may thus share a part:
    // the second reference finds it in session and is not mistaken for a loop.
    load.stack.push_back(base);
    loadNeeds(*model, load);
    load.stack.pop_back();
    *out = enter(std::move(model), load);
    return PRO_TK_NO_ERROR;
}

// The instance at rowPath of the top generic's table, with the instances above it
// (nested generics) brought in first. An instance already in session is taken as it is.
ProError loadInstance(Model& top, const std::vector<std::string>& rowPath, Load& load, Model** out) {
    if (!top.data.familyTable || rowPath.empty()) {
        return PRO_TK_E_NOT_FOUND;
    }
    Model* parent = &top;
    for (size_t depth = 1; depth <= rowPath.size(); ++depth) {
        std::vector<std::string> path(rowPath.begin(), rowPath.begin() + static_cast<long>(depth));
        const FamilyRow* row = familyRowAt(*top.data.familyTable, path);
        if (row == nullptr) {
            return PRO_TK_E_NOT_FOUND;
        }
        // Tested before the broken flag, so an instance already in session is usable whatever its
        // row says. Rows deeper in the path are then built on its current data.
        if (Model* existing = lookupModel(row->name, top.type)) {
            parent = existing;
            continue;
        }
        // Instances entered at earlier depths stay in session and in broughtIn, so they still get
        // their events although the request fails.
        if (row->broken) {
            return PRO_TK_GENERAL_ERROR;
        }
        // The row's values have to be applied with the table the row belongs to: the top table at
        // depth 1, and below that the nested table of the row above.
        const FamilyTable* table = &*top.data.familyTable;
        if (depth > 1) {
            const FamilyRow* above =
                familyRowAt(*top.data.familyTable, std::vector<std::string>(path.begin(), path.end() - 1));
            if (above == nullptr || above->nested.empty()) {
                return PRO_TK_E_NOT_FOUND;
            }
            table = &above->nested.front();
        }
        auto instance = std::make_unique<Model>();
        instance->name = row->name;
        instance->type = top.type;
        // Starting from the parent's data, not the top generic's, carries the values of the rows
        // above down a nested path.
        instance->data = parent->data;
        instance->data.name = row->name;
        // The copied table is the parent's and lists this instance among its rows. The instance
        // gets a table only if its own row has a nested one.
        instance->data.familyTable.reset();
        if (!row->nested.empty()) {
            instance->data.familyTable = row->nested.front();
        }
        // These knobs were copied from the parent and would make the instance repeat its failures.
        // They are cleared, and the regeneration outcome is taken from the row. Since finish
        // regenerates instances even without a retrieval knob, that outcome is used there.
        Simulation& simulate = instance->data.simulate;
        simulate.retrieval.reset();
        simulate.retrievalErrors.clear();
        simulate.failedFeatures.reset();
        simulate.regenerationStatus = 0;
        simulate.regeneration = row->regeneration;
        simulate.regenerationOnRetrieval.reset();
        bool replaced = applyRow(*table, *row, &instance->data);
        instance->instance = true;
        // genericName is the direct parent and topGeneric the model with the file. For B nested
        // under A in GEN they are A and GEN, and rowPath is A, B, counted from GEN's table.
        instance->genericName = parent->name;
        instance->topGeneric = top.name;
        instance->rowPath = path;
        instance->device = top.device;
        instance->path = top.path;
        instance->version = top.version;
        // Without a replacement the components are the parent's, whose needs were already asked
        // for when it was brought in.
        if (replaced) {
            // The row gave a component another model, which the instance needs first.
            std::string key = lower(row->name) + "." + modelTypeText(top.type);
            // The instance enters the session only after its needs, so a component leading back to
            // it would not be found there. The stack stops that loop.
            if (std::find(load.stack.begin(), load.stack.end(), key) != load.stack.end()) {
                return PRO_TK_E_DEADLOCK;
            }
            load.stack.push_back(key);
            loadNeeds(*instance, load);
            load.stack.pop_back();
        }
        parent = enter(std::move(instance), load);
    }
    *out = parent;
    return PRO_TK_NO_ERROR;
}

// A bare instance name: through a generic in session, the index files of the searched
// folders, and (with instance_search_exhaustive "yes") every generic file there.
ProError resolveInstance(const std::string& name, int type, const std::vector<std::string>& folders, Load& load,
                         Model** out) {
    // Instances in session are passed over because the row path must count from a top generic's
    // table. The first generic holding the name decides, even if loadInstance then fails.
    for (size_t i : sessionGenerics()) {
        Model& model = *state().models[i];
        std::vector<std::string> path;
        if (model.alive && !model.instance && model.type == type && model.data.familyTable &&
            findFamilyRow(*model.data.familyTable, name, &path)) {
            return loadInstance(model, path, load, out);
        }
    }
    std::string typeText = modelTypeText(type);
    std::string key = lower(name);
    for (const std::string& folder : folders) {
        for (const std::string& idxName : idxFiles(folder)) {
            const IdxFile* idx = idxFileContent(folder + idxName);
            auto lines = idx == nullptr ? idx->byInstance.end() : idx->byInstance.find(key);
            if (idx == nullptr || lines == idx->byInstance.end()) {
                continue;
            }
            // Copied: loading a generic may read the index file again.
            std::vector<IdxLine> matches;
            for (size_t at : lines->second) {
                matches.push_back(idx->entries[at]);
            }
            for (const IdxLine& line : matches) {
                // An index line of use here has the requested type and names a generic.
                if (line.type != type || line.generic.empty()) {
                    continue;
                }
                Model* generic = lookupModel(line.generic, type);
                if (generic == nullptr) {
                    // The generic's file is sought only in the folder of the index file that names
                    // it, not along the whole search path.
                    auto file = findInFolder(folder, lower(line.generic) + "." + typeText);
                    if (!file) {
                        continue;
                    }
                    ProError result = loadFile(*file, type, load, &generic);
                    // A generic that is found but does not load ends the whole search with its
                    // error. A generic with no file merely moves on to the next line.
                    if (result != PRO_TK_NO_ERROR) {
                        return result;
                    }
                }
                std::vector<std::string> path;
                // The index line is just a hint and the generic's table decides. If the row is not
                // there the search goes on, and a generic loaded for the test remains in session.
                if (generic->data.familyTable && findFamilyRow(*generic->data.familyTable, name, &path)) {
                    return loadInstance(*generic, path, load, out);
                }
            }
        }
    }
    if (!exhaustiveSearch()) {
        return PRO_TK_E_NOT_FOUND;
    }
    for (const std::string& folder : folders) {
        for (const std::string& base : modelBases(folder, typeText)) {
            std::string stem = base.substr(0, base.rfind('.'));
            if (lookupModel(stem, type) != nullptr) {
                continue;  // a generic in session was asked above
            }
            auto file = findInFolder(folder, base);
            if (!file) {
                continue;
            }
            // The content is examined before anything is loaded, so generics without the wanted
            // row do not enter the session.
            const ModelRead& read = modelFileContent(file->path, file->entry);
            std::vector<std::string> path;
            // Unreadable files are passed over here without a report, as are files without a
            // family table or without the row.
            if (read.code != PRO_TK_NO_ERROR || !read.data.familyTable ||
                !findFamilyRow(*read.data.familyTable, name, &path)) {
                continue;
            }
            Model* generic = nullptr;
            // The path found above owns its strings, so it can still be used after the generic has
            // been loaded.
            ProError result = loadFile(*file, type, load, &generic);
            if (result != PRO_TK_NO_ERROR) {
                return result;
            }
            return loadInstance(*generic, path, load, out);
        }
    }
    return PRO_TK_E_NOT_FOUND;
}

// Turns a name into a model by one of four routes: the "inst<gen>" form, the session, a file of
// that name, or a search for an instance. It sends no events; those wait until answer. When needed
// is true the session alone is enough.
ProError resolve(const std::string& name, int type, const std::string& firstFolder, bool needed, Load& load,
                 Model** out) {
    size_t open = name.find('<');
    if (open != std::string::npos) {
        // "inst<gen>": the row inst of gen's own table.
        if (open == 0 || name.back() != '>' || open + 2 >= name.size()) {
            return PRO_TK_E_NOT_FOUND;
        }
        std::string instance = name.substr(0, open);
        // For "bolt<screw>" open is 4 and the length 11, so five characters from position 5 give
        // "screw". In "a<b<c>>" the generic is "b<c>", which the call below takes apart in turn.
        std::string genericName = name.substr(open + 1, name.size() - open - 2);
        Model* generic = nullptr;
        ProError result = resolve(genericName, type, firstFolder, needed, load, &generic);
        if (result != PRO_TK_NO_ERROR) {
            return result;
        }
        if (!generic->data.familyTable) {
            return PRO_TK_E_NOT_FOUND;
        }
        // Only direct rows are compared. A row of a nested table has to be asked for through the
        // instance that owns that table.
        for (const FamilyRow& row : generic->data.familyTable->rows) {
            if (!sameText(row.name, instance)) {
                continue;
            }
            // A generic that is not an instance is itself the top, so the path is the single row
            // name.
            if (!generic->instance) {
                return loadInstance(*generic, {row.name}, load, out);
            }
            Model* top = topGenericOf(*generic);
            if (top == nullptr) {
                return PRO_TK_E_NOT_FOUND;
            }
            // loadInstance counts paths from the top generic. If the generic is the instance A,
            // its path A is extended by the row B, giving A, B.
            std::vector<std::string> path = generic->rowPath;
            path.push_back(row.name);
            return loadInstance(*top, path, load, out);
        }
        return PRO_TK_E_NOT_FOUND;
    }
    // The session first: a model in it is taken as it is, wherever its file lies now;
    // one asked for by name only when a file of its name still resolves.
    Model* inSession = lookupModel(name, type);
    if (inSession != nullptr && needed) {
        *out = inSession;
        return PRO_TK_NO_ERROR;
    }
    std::vector<std::string> folders = searchFolders(firstFolder);
    if (auto file = findFile(folders, lower(name) + "." + modelTypeText(type))) {
        // The file only proves that the name still resolves. It is not read again, so a newer
        // version on disk does not replace the model in session.
        if (inSession != nullptr) {
            *out = inSession;
            return PRO_TK_NO_ERROR;
        }
        return loadFile(*file, type, load, out);
    }
    // An instance already in session also comes this way when asked for by name, as it has no
    // file. Its generic is found and loadInstance then returns the existing model.
    return resolveInstance(name, type, folders, load, out);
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

// Passes false for needed, so a model in session is not accepted on its name alone as it is for a
// component.
ProError retrieve(const std::string& name, int type, const std::string& firstFolder, Model** out) {
    Load load;
    Model* model = nullptr;
    ProError result = resolve(name, type, firstFolder, false, load, &model);
    return answer(load, result, model, out);
}

ProError retrieveFile(const std::string& hostPath, Model** out) {
    *out = nullptr;
    std::string absolute = platform::absolutePath(hostPath);
    std::string folder = folderOfFile(absolute);
    // For a path ending in "Bolt.prt.3" the entry is "Bolt.prt.3" and base becomes "bolt.prt",
    // whose ending gives the type.
    std::string entry = absolute.substr(folder.size());
    std::string base = lower(withoutVersion(entry));
    size_t dot = base.rfind('.');
    // The order of the tests matters: the ending is cut out only once a dot is known to exist.
    if (folder.empty() || dot == std::string::npos || modelTypeCode(base.substr(dot + 1)) < 0) {
        return PRO_TK_BAD_INPUTS;
    }
    int type = modelTypeCode(base.substr(dot + 1));
    if (platform::kind(absolute) != platform::Kind::File) {
        return PRO_TK_E_NOT_FOUND;
    }
    // A model of this name and type in session wins even if the path points to another folder or
    // version. The empty Load means no events are sent and the model's old retrieval errors are
    // cleared.
    if (Model* model = lookupModel(base.substr(0, dot), type)) {
        return answer(Load(), PRO_TK_NO_ERROR, model, out);
    }
    // The version is the one in the given name, not the highest in the folder: "bolt.prt.3" loads
    // version 3 even beside a version 5.
    FoundFile file{absolute, folder, entry, versionOf(entry, base)};
    // Takes over the spelling stored in the folder, since the model's name may be derived from the
    // entry.
    if (auto stored = storedName(folder, entry)) {
        file.entry = *stored;
        file.path = folder + *stored;
    }
    Load load;
    Model* model = nullptr;
    ProError result = loadFile(file, type, load, &model);
    return answer(load, result, model, out);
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
