// The simulated session's state, its shared helpers and the C++ face that vkhost and
// the tests drive it through.
#include "modelSession.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <unordered_set>

#include "ProMdl.h"
#include "ProNotify.h"
#include "mdlState.h"
#include "platform.h"
#include "standin.h"

namespace standin::mdl {

// The state is built on the first call, so it can be used from the initialisers of other statics.
// References to it outlast a reset, because resetModelSession assigns a new State into the same
// object, but pointers to models inside it do not.
State& state() {
    static State current;
    return current;
}

std::string lower(const std::string& text) {
    return platform::lowerCase(text);
}

// The cast to unsigned char is required: std::toupper is undefined for a negative value other than
// EOF, which a plain char above 127 can be. The text is converted byte by byte.
std::string upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

bool sameText(const std::string& a, const std::string& b) {
    return platform::equalsNoCase(a, b);
}

// A handle is not an address but the model's number, counted from 1: handle 3 is models[2]. Null
// becomes 0 and is refused, as are numbers past the end and models already erased. The range must
// be tested before the element is read.
Model* modelOf(ProMdl handle) {
    auto serial = static_cast<size_t>(reinterpret_cast<uintptr_t>(handle));
    auto& models = state().models;
    if (serial == 0 || serial > models.size() || !models[serial - 1]->alive) {
        return nullptr;
    }
    return models[serial - 1].get();
}

// The reverse of modelOf. The pointer merely carries the number, so it must not be dereferenced.
ProMdl handleOf(const Model* model) {
    return model == nullptr ? nullptr : reinterpret_cast<ProMdl>(static_cast<uintptr_t>(model->id));
}

// Goes from type to name to a list of model numbers and takes the first, so among models of one
// name and type the earliest entered answers. front() needs a non-empty list, which is why takeOut
// drops a list once it has run empty.
Model* lookupModel(const std::string& name, int type) {
    auto typed = state().byName.find(type);
    if (typed == state().byName.end()) {
        return nullptr;
    }
    auto found = typed->second.find(name);
    return found == typed->second.end() ? nullptr : state().models[found->second.front() - 1].get();
}

// Takes ownership of the model and gives it its number. The number must be the position plus one,
// as modelOf and lookupModel rely on it: with four models present, the new one gets 5 and lands at
// index 4. Erased models keep their place, so a number is not used again before a reset.
Model* enterSession(std::unique_ptr<Model> model) {
    auto& models = state().models;
    model->id = static_cast<unsigned>(models.size() + 1);
    // Registered before the move below, which leaves model null. try_emplace keeps a list that is
    // already there, so a second model of the same name is added behind the first.
    state().byName[model->type].try_emplace(model->name).first->second.push_back(model->id);
    models.push_back(std::move(model));
    return models.back().get();
}

// Finds a feature through a map from id to position, kept with the model and rebuilt when it no
// longer fits the list. Nothing has to report changes to the features, as each lookup checks the
// map itself. The pointer returned is good until the feature list changes.
Feature* featureById(Model& model, int id) {
    std::vector<Feature>& features = model.data.features;
    // A hit is believed when the feature at that position still has the id. A miss has nothing to
    // check against, so it counts as final just while the list has the length and the memory block
    // the map was built for.
    auto lookUp = [&](bool* stale) -> Feature* {
        auto found = model.featurePositions.find(id);
        if (found == model.featurePositions.end()) {
            *stale =
                model.featurePositionsBuiltFor != features.size() || model.featurePositionsBlock != features.data();
            return nullptr;
        }
        // The position may lie past the end of a list that has shrunk, so the bound is tested
        // before the element is read.
        if (found->second >= features.size() || features[found->second].id != id) {
            *stale = true;
            return nullptr;
        }
        return &features[found->second];
    };
    // Zero stands for never built. An empty list records zero as well and is simply gone through
    // again, which costs nothing.
    bool stale = model.featurePositionsBuiltFor == 0;
    if (!stale) {
        if (Feature* feature = lookUp(&stale)) {
            return feature;
        }
        // The map fits the list and the id is not in it. Returning here spares a rebuild for each
        // lookup of an unknown id.
        if (!stale) {
            return nullptr;
        }
    }
    // Never built, or features were added, removed or read again since.
    model.featurePositions.clear();
    model.featurePositions.reserve(features.size());
    for (size_t i = 0; i < features.size(); ++i) {
        // try_emplace keeps the first position of a repeated id, so the answer is the one a search
        // from the front would give.
        model.featurePositions.try_emplace(features[i].id, i);
    }
    model.featurePositionsBuiltFor = features.size();
    model.featurePositionsBlock = features.data();
    // The map is fresh now, so this answer is final and what it leaves in stale no longer matters.
    return lookUp(&stale);
}

// A reference that names an instance is looked up under the instance's name, not its generic's.
// Null means that the text could not be parsed or that no such model is in session; nothing is
// retrieved.
Model* modelOfRef(const std::string& ref) {
    ModelRef parsed;
    if (!parseModelRef(ref, &parsed)) {
        return nullptr;
    }
    return lookupModel(parsed.instance.empty() ? parsed.name : parsed.instance, modelTypeCode(parsed.type));
}

bool isSolid(int type) {
    return type == PRO_PART || type == PRO_ASSEMBLY || type == PRO_MFG;
}

std::string typeTextOf(int code) {
    std::string text = modelTypeText(code);
    return text.empty() ? "???" : upper(text);
}

std::string fileNameOf(const Model& model) {
    return lower(model.name) + "." + modelTypeText(model.type);
}

// Null has two meanings here: the model is not an instance, or its top generic is not in session.
// Callers that need a model then fall back to the one they have.
Model* topGenericOf(const Model& model) {
    return model.instance ? lookupModel(model.topGeneric, model.type) : nullptr;
}

// An instance takes its place and version from its top generic. If that one is not in session, the
// instance's own fields are used.
Location locationOf(const Model& model) {
    const Model* owner = &model;
    if (model.instance) {
        if (const Model* top = topGenericOf(model)) {
            owner = top;
        }
    }
    return Location{owner->device, owner->path, owner->version};
}

// Splits at the first colon, which goes to neither part: "C:\work" gives the device "C" and the
// path "\work\". Without a colon the device is empty and the whole text is the path. The path ends
// in a backslash in each case, so an empty one becomes "\".
void splitFolder(const std::string& folder, std::string* device, std::string* path) {
    size_t colon = folder.find(':');
    if (colon == std::string::npos) {
        *device = "";
        *path = folder;
    } else {
        *device = folder.substr(0, colon);
        *path = folder.substr(colon + 1);
    }
    if (path->empty() || path->back() != '\\') {
        *path += "\\";
    }
}

// Keeps the closing slash, which openModel relies on when it cuts the folder's length off the
// front to get the name. "C:\work\arm.prt" gives "C:\work\", and a bare file name gives an empty
// text.
std::string folderOfFile(const std::string& file) {
    size_t slash = file.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

namespace {

// A folder as the search compares it: absolute, with its closing backslash; empty when
// it names no drive.
std::string searchForm(const std::string& folder) {
    std::string absolute = platform::absolutePath(folder);
    // With the closing backslash added, a folder written with and without it compares equal.
    if (!absolute.empty() && absolute.back() != '\\') {
        absolute += "\\";
    }
    return absolute;
}

// The configured search path in search form without repeats, made again only when the
// option's values or the working directory (which relative entries follow) changed.
struct ConfiguredFolders {
    // Needed beside the values: an option without entries is a valid result too, and would
    // otherwise look like one not yet made.
    bool made = false;
    // The option's entries as they were read, untrimmed, since they are compared with the next
    // reading.
    std::vector<std::string> values;
    std::string workingDirectory;
    std::vector<std::string> folders;
};

ConfiguredFolders& configuredFolders() {
    static ConfiguredFolders configured;
    return configured;
}

// The option and the working directory are read on each call; just the conversion of the folders
// is saved. The reference returned leads into the kept data, so it changes when a later call makes
// the list again.
const std::vector<std::string>& configuredSearchPath() {
    ConfiguredFolders& configured = configuredFolders();
    std::vector<std::string> values = configValues("search_path");
    std::string workingDirectory = platform::workingDirectory();
    if (configured.made && configured.values == values && configured.workingDirectory == workingDirectory) {
        return configured.folders;
    }
    configured = ConfiguredFolders();
    configured.made = true;
    std::unordered_set<std::string> seen;
    for (const std::string& value : values) {
        size_t begin = value.find_first_not_of(" \t");
        size_t end = value.find_last_not_of(" \t");
        // An entry of nothing but blanks is skipped. Without this test the substr below would
        // start at npos and throw.
        if (begin == std::string::npos) {
            continue;
        }
        std::string folder = searchForm(value.substr(begin, end - begin + 1));
        // The lower-case form serves the comparison alone; the folder keeps its own spelling. Of
        // two entries that differ just in case, the first stays, and with it its place in the
        // search order.
        if (!folder.empty() && seen.insert(lower(folder)).second) {
            configured.folders.push_back(std::move(folder));
        }
    }
    // Moved in after the loop, which still reads the entries.
    configured.values = std::move(values);
    configured.workingDirectory = std::move(workingDirectory);
    return configured.folders;
}

}  // namespace

// Gives positions in models, counted from 0, not model numbers. Each call looks just at models
// entered since the last one, so a family table that is added to a model already passed goes
// unnoticed until forgetSessionGenerics is called. A position also stays listed after takeOut has
// emptied its model.
const std::vector<size_t>& sessionGenerics() {
    State& session = state();
    // More models known than present means that the list was made for another set of models, so
    // the count starts again from 0.
    if (session.genericsKnown > session.models.size()) {
        forgetSessionGenerics();
    }
    for (size_t i = session.genericsKnown; i < session.models.size(); ++i) {
        const Model& model = *session.models[i];
        if (!model.instance && model.data.familyTable) {
            session.generics.push_back(i);
        }
    }
    session.genericsKnown = session.models.size();
    return session.generics;
}

void forgetSessionGenerics() {
    state().generics.clear();
    state().genericsKnown = 0;
}

// The order is the search order: the folder given, then the working directory, then the configured
// path. A folder that occurs twice keeps its earlier place.
std::vector<std::string> searchFolders(const std::string& first) {
    std::vector<std::string> folders;
    auto add = [&folders](std::string absolute) {
        // searchForm gives an empty text for a folder it cannot make absolute, and such a folder
        // is not searched.
        if (absolute.empty()) {
            return;
        }
        for (const std::string& known : folders) {
            if (sameText(known, absolute)) {
                return;
            }
        }
        folders.push_back(std::move(absolute));
    };
    if (!first.empty()) {
        add(searchForm(first));
    }
    add(searchForm(platform::workingDirectory()));
    const std::vector<std::string>& configured = configuredSearchPath();
    folders.reserve(folders.size() + configured.size());
    // Fixed before the loop, so each configured folder is compared just with those put in front.
    // The configured ones need no comparison among themselves, as they come without repeats. If
    // the folder given is the working directory, ahead is 1.
    size_t ahead = folders.size();
    for (const std::string& folder : configured) {
        // Only the first one or two can already stand there.
        bool known = false;
        for (size_t i = 0; i < ahead; ++i) {
            known = known || sameText(folders[i], folder);
        }
        if (!known) {
            folders.push_back(folder);
        }
    }
    return folders;
}

void fillModelData(const Model& model, ProMdldata* data) {
    *data = ProMdldata();
    Location where = locationOf(model);
    // What a model file says the host reports (an instance: its generic's file).
    const Model* owner = model.instance && topGenericOf(model) != nullptr ? topGenericOf(model) : &model;
    const ReportedData& reported = owner->data.simulate.modelData;
    copyToWide(data->name, 81, model.name);
    // Each of the three falls back on its own: a model file may report a device and leave the path
    // and type to what the session knows.
    copyToWide(data->type, 11, reported.type.value_or(typeTextOf(model.type)));
    copyToWide(data->path, 261, reported.path.value_or(where.path));
    copyToWide(data->device, 21, reported.device.value_or(where.device));
    copyToWide(data->host, 81, "");
    // Not among the reported values, so it comes from the model's location, which for an instance
    // is its top generic's where that is in session.
    data->version = where.version;
    data->subclass = 0;
}

// The line is passed as an argument to "%s", not as the format, so a percent sign in it is printed
// as it stands.
void reportFault(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    journalNote(line);
}

// Lists direct needs alone; a caller that wants the needs of those models must go on from there.
// References to models not in session are dropped without a word. The same model can appear more
// than once, for example as two components.
std::vector<Model*> neededBy(const Model& model) {
    std::vector<Model*> needed;
    auto add = [&needed](Model* other) {
        if (other != nullptr) {
            needed.push_back(other);
        }
    };
    for (const Feature& feature : model.data.features) {
        if (feature.type == FEATURE_COMPONENT) {
            add(modelOfRef(feature.model));
        }
    }
    if (model.data.drawing) {
        for (const std::string& ref : model.data.drawing->models) {
            add(modelOfRef(ref));
        }
        if (!model.data.drawing->format.empty()) {
            add(modelOfRef(model.data.drawing->format));
        }
    }
    if (model.data.mfg && !model.data.mfg->assembly.empty()) {
        add(modelOfRef(model.data.mfg->assembly));
    }
    // For an instance directly below the top generic both names lead to the same model, which is
    // then listed twice.
    if (model.instance) {
        add(lookupModel(model.genericName, model.type));
        add(lookupModel(model.topGeneric, model.type));
    }
    return needed;
}

// Empties the model but leaves its entry in models, because the numbers of the others depend on
// their positions. References to it, such as the callers hold, therefore stay usable, while
// pointers into its features do not.
void takeOut(Model& model) {
    auto typed = state().byName.find(model.type);
    auto named = typed == state().byName.end() ? nullptr : typed->second.find(model.name);
    if (named != nullptr) {
        // Just this model's number goes. If another of the same name and type is in session, the
        // next one in the list answers lookups from now on.
        std::erase(named->second, model.id);
        if (named->second.empty()) {
            typed->second.erase(named);
        }
    }
    model.alive = false;
    model.modified = false;
    model.data = ModelFile();
    // Fired last, when the handle no longer resolves through modelOf. The name, type and number
    // are still there for the event.
    fireModelEvent(PRO_MDL_ERASE_POST, model);
}

}  // namespace standin::mdl

namespace standin {

using namespace mdl;

namespace {

// The constant exists for its initialiser, which registers the callbacks while the program's
// statics are set up. Nothing reads its value.
[[maybe_unused]] const bool hooked = [] {
    onSessionReset(resetModelSession);
    // The kept search folders live outside State, so replacing the state would not clear them.
    onSessionReset([] { configuredFolders() = ConfiguredFolders(); });
    // The handlers of an add-in that is gone must never be called again.
    onAddinDropped([] { state().handlers.clear(); });
    return true;
}();

}  // namespace

// Retrieves the model, then shows it and makes its window current and active. The result pointers
// are optional. On failure no window is touched, and the model pointer, if given, has been set to
// null.
ProError openModel(const std::string& file, ProMdl* model, int* window) {
    if (model != nullptr) {
        *model = nullptr;
    }
    std::string folder = folderOfFile(file);
    std::string name = file.substr(folder.size());
    // A version given names that version: the folder is then searched for it alone.
    std::string base = name;
    size_t dot = base.rfind('.');
    // A version is a last part made of digits alone: "arm.prt.3" is versioned and leaves
    // "arm.prt", from which the type is then read. "arm.prt" is not versioned, and neither is a
    // name that ends in a dot.
    bool versioned = dot != std::string::npos && dot + 1 < base.size() &&
                     base.find_first_not_of("0123456789", dot + 1) == std::string::npos;
    if (versioned) {
        base.erase(dot);
    }
    dot = base.rfind('.');
    if (dot == std::string::npos || modelTypeCode(base.substr(dot + 1)) < 0) {
        return PRO_TK_BAD_INPUTS;
    }
    Model* found = nullptr;
    ProError result = PRO_TK_NO_ERROR;
    if (versioned) {
        // Exactly this file: retrieved as the model of its name, from its folder alone.
        std::string host = folder.empty() ? platform::workingDirectory() + name : file;
        // Tested before retrieving, so a version that does not exist is reported as not found.
        if (platform::kind(host) != platform::Kind::File) {
            return PRO_TK_E_NOT_FOUND;
        }
        result = retrieveFile(host, &found);
    } else {
        result = retrieve(base.substr(0, dot), modelTypeCode(base.substr(dot + 1)), folder, &found);
    }
    if (result != PRO_TK_NO_ERROR) {
        return result;
    }
    // A retrieval can report success and still give no model; without this test the next step
    // would read through a null pointer.
    if (found == nullptr) {
        return PRO_TK_GENERAL_ERROR;
    }
    // A window that already shows the model is used again. Window numbers start above 0, as 0
    // means none here.
    int id = windowShowing(found->id);
    if (id == 0) {
        id = newWindow(found->id);
    }
    state().current = id;
    state().active = id;
    if (model != nullptr) {
        *model = handleOf(found);
    }
    if (window != nullptr) {
        *window = id;
    }
    return PRO_TK_NO_ERROR;
}

ProMdl findModel(const std::string& name, const std::string& typeText) {
    int type = modelTypeCode(typeText);
    return type < 0 ? nullptr : handleOf(mdl::lookupModel(name, type));
}

// Splits at the last dot, so a name may contain dots itself: "a.b.prt" is looked up as "a.b" with
// the type "prt".
ProMdl findModel(const std::string& nameDotType) {
    size_t dot = nameDotType.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    return findModel(nameDotType.substr(0, dot), nameDotType.substr(dot + 1));
}

// Converts without asking the session, so the handle of an erased model still gives its number,
// and null gives 0.
unsigned modelNumber(ProMdl model) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(model));
}

// Leads into the session's own data, not to a copy. After the model is erased the same pointer
// shows empty content, and after a reset it must not be used.
const ModelFile* modelContent(ProMdl model) {
    Model* found = modelOf(model);
    return found == nullptr ? nullptr : &found->data;
}

std::vector<std::string> sessionLines() {
    std::vector<std::string> lines;
    for (const auto& model : state().models) {
        if (!model->alive) {
            continue;
        }
        std::string line = std::to_string(model->id) + " " + fileNameOf(*model) + " ";
        // Asked before the file, so an instance names its immediate generic even if it has a file
        // recorded.
        if (model->instance) {
            line += "instance of " + lower(model->genericName) + "." + modelTypeText(model->type);
        } else if (model->file.empty()) {
            line += "(no file)";
        } else {
            line += model->file;
        }
        // Taken from locationOf, so an instance shows the version of its top generic when that is
        // in session.
        line += " v" + std::to_string(locationOf(*model).version);
        if (model->modified) {
            line += " modified";
        }
        int window = windowShowing(model->id);
        if (window != 0) {
            line += " window " + std::to_string(window);
        }
        lines.push_back(line);
    }
    return lines;
}

ProError markModified(ProMdl model) {
    Model* found = modelOf(model);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    found->modified = true;
    return PRO_TK_NO_ERROR;
}

ProError saveModel(ProMdl model) {
    Model* found = modelOf(model);
    return found == nullptr ? PRO_TK_BAD_INPUTS : save(*found);
}

ProError regenerateModel(ProMdl model, int flags) {
    Model* found = modelOf(model);
    // The null test must come first, as isSolid reads the model's type. Drawings and other models
    // that are not solids are refused.
    if (found == nullptr || !isSolid(found->type)) {
        return PRO_TK_BAD_INPUTS;
    }
    return regenerate(*found, flags, false);
}

ProError eraseNotDisplayed() {
    return mdl::eraseUnneeded();
}

ProError eraseModel(ProMdl model) {
    Model* found = modelOf(model);
    if (found == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Done before takeOut fires its event, so that a handler finds no window showing the erased
    // model. The windows themselves stay open, empty.
    for (Window& window : state().windows) {
        if (window.model == found->id) {
            window.model = 0;
        }
    }
    takeOut(*found);
    // Follows the event that takeOut fires, so a handler sees ERASE_POST first. The model can
    // still be passed on because its entry stays in models.
    fireModelEvent(PRO_MDL_ERASE_POST_ALL, *found);
    return PRO_TK_NO_ERROR;
}

int openEmptyWindow() {
    int id = newWindow(0);
    state().current = id;
    state().active = id;
    return id;
}

// Announces the closing first, while the window is still open and shows its model, and changes the
// state afterwards.
ProError closeWindow(int window) {
    if (windowOf(window) == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    fireWindowEvent(PRO_WINDOW_VACATE_PRE, window);
    // The handler may have closed it itself.
    Window* open = windowOf(window);
    // The window is looked up again instead of kept from the first test. One that is gone by now
    // counts as closed, hence success.
    if (open == nullptr) {
        return PRO_TK_NO_ERROR;
    }
    // The entry is marked, not removed; windowList passes over it from then on.
    open->open = false;
    open->model = 0;
    // Compared after the event, so a window that the handler made current in the meantime stays
    // current.
    if (state().current == window) {
        state().current = 0;
    }
    if (state().active == window) {
        state().active = 0;
    }
    return PRO_TK_NO_ERROR;
}

std::vector<WindowInfo> windowList() {
    std::vector<WindowInfo> list;
    for (const Window& window : state().windows) {
        if (!window.open) {
            continue;
        }
        WindowInfo info;
        info.id = window.id;
        // Made from the number directly, without asking whether the model is alive. That works
        // because a handle is nothing but this number.
        info.model = window.model == 0 ? nullptr : reinterpret_cast<ProMdl>(static_cast<uintptr_t>(window.model));
        info.current = state().current == window.id;
        info.active = state().active == window.id;
        info.refreshes = window.refreshes;
        list.push_back(info);
    }
    return list;
}

void failModelFile(const std::string& fileName, FileFault fault, ProError code) {
    // Creates the entry on first use. Marks for one file add up: a call for Save leaves an earlier
    // Retrieve code in place. Names are kept in lower case, so their spelling does not matter.
    FileMarks& marks = state().marks[lower(fileName)];
    switch (fault) {
        case FileFault::Retrieve:
            marks.retrieve = code;
            break;
        case FileFault::Save:
            // Saving has just a yes or no mark, so the code passed in is not used for it.
            marks.save = true;
            break;
        case FileFault::Regenerate:
            marks.regenerate = code;
            break;
    }
}

void clearModelFileFailures() {
    state().marks.clear();
}

// A copy of the outcome is kept with the model. A handle that no longer resolves is passed over
// without an error.
void setRegenerationOutcome(ProMdl model, const RegenerationOutcome& outcome) {
    if (Model* found = modelOf(model)) {
        found->regenerationOverride = outcome;
    }
}

void setIdxStyle(const IdxStyle& style) {
    state().idx = style;
}

void fireDbmsFailure(const std::string& operation, ProMdl model1, ProMdl model2, ProError code) {
    // The handles are turned into models here; one that is null or erased arrives as a null
    // pointer.
    mdl::fireDbms(operation.c_str(), modelOf(model1), modelOf(model2), code);
}

void setModelCheckInstalled(bool installed) {
    state().modelCheckInstalled = installed;
}

std::vector<ModelCheckCall> modelCheckCalls() {
    // Returned as a copy, so what the caller holds does not grow with later checks.
    return state().modelChecks;
}

std::vector<int> regenerateFlags() {
    return state().regenerateFlags;
}

std::vector<std::string> highlightLog() {
    return state().highlights;
}

void resetModelSession() {
    // Destroys the models, windows, marks, logs and handlers together, and with them whatever
    // pointers lead into them. Numbering starts again at 1, so a handle kept from before may
    // resolve to a different model afterwards.
    state() = State();
}

}  // namespace standin
