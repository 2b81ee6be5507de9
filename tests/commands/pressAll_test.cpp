// Every button of every menu variant pressed on the demo product: each press runs on a
// fresh copy of the demo drive, with the answers its picks, prompts and dialogs need,
// ends as its row says, and leaves the settings record (but for what a toggle sets) and
// the working directory as it found them.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ProFiles.h"
#include "modelSession.h"
#include "platform.h"
#include "standin.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Presses the buttons of a table of menu variants and checks how each press ends. allRows flattens
// the table into pairs of pointers, and each pair becomes one test: it copies the demo drive,
// starts the add-in with the variant's menu, opens the row's model, queues the user's answers,
// clears the journal and presses. The verdict comes from the journal, where the host's messages,
// dialogs and shown files are recorded in order. A last test compares the table with the menus, so
// a button added to a menu without a row here fails.
enum class Ends {
    closing,  // the last message is the closing message naming the command
    shown,    // no closing message; the last thing shown is the command's trace file
    refused,  // the button's rule refuses it, and nothing runs
};

struct Row {
    const char* button;
    const char* command;  // the callback's name (its trace file's name for `shown`)
    Ends ends;
    // What the user answers, in order, as vkhost's "answer" takes it ("pick A|B",
    // "text ...", "file PATH", "cancel"); an empty queue answers as a cancel.
    std::vector<std::string> answers = {};
    const char* open = "gearbox.asm";  // the model in the current window; "" for none
    const char* workDir = "c:\\work\\gearbox\\";
    // The settings the press changes for good, "NAME=value" each, in the record's order.
    std::vector<std::string> settingsAfter = {};
};

// A button may be offered by more than one variant and then has rows in each of them, because each
// variant is started and checked by itself.
struct Variant {
    const char* name;  // the value of SHOW_MENU
    std::vector<Row> rows;
};

// clang-format off
const Variant variants[] = {
    {"NDF_DRW", {
        {"NdfCurrent",          "NdfCurrentModel",          Ends::closing, {}, "gearbox.drw"},
        {"NdfCurrent",          "NdfCurrentModel",          Ends::refused},  // not a drawing
        {"NdfRecursiveDrawing", "NdfRecursiveOnlyDrawings", Ends::closing, {}, "gearbox.drw"},
        {"NdfDrawingsWorkDir",  "NdfDrawingsWorkDir",       Ends::closing, {}, ""},
        {"NdfDrawingsWorkDir",  "NdfDrawingsWorkDir",       Ends::refused},  // a model in session
    }},
    {"NDF", {
        {"NdfCurrent",          "NdfCurrentModel",          Ends::closing},
        {"NdfRecursive",        "NdfRecursive",             Ends::closing},
        {"NdfRecursiveSelect",  "NdfRecursiveSelect",       Ends::closing, {"pick PDF"}},
        {"NdfRecursiveSelect",  "NdfRecursiveSelect",       Ends::closing, {"cancel"}},
        {"NdfRecursiveDrawing", "NdfRecursiveOnlyDrawings", Ends::closing},
        {"NdfDrawingsWorkDir",  "NdfDrawingsWorkDir",       Ends::closing, {}, ""},
    }},
    {"YES", {
        {"ShowStructure",                "ShowStructure",                      Ends::closing},
        {"ShowStructDrawings",           "ShowStructureWithDrawings",          Ends::closing},
        {"ShowBOM",                      "ShowBom",                            Ends::closing},
        {"ShowModelsInSession",          "ShowModelsInSession",                Ends::closing},
        {"ShowReference",                "ShowReferenceWithCheck",             Ends::closing, {}, "shaft.prt"},
        {"ShowReferencesLocal",          "ShowReferenceWithCheckLocal",        Ends::closing, {}, "shaft.prt"},
        {"ShowReferenceWithoutCheck",    "ShowReferenceWithoutCheck",          Ends::closing, {}, "shaft.prt"},
        {"ShowTopModels",                "ShowTopModelsInWorkingDirectory",    Ends::closing},
        {"ShowParameterCurrent",         "ShowParameterCurrentModel",          Ends::closing},
        {"ShowParameterRecursive",       "ShowParameterRecursive",             Ends::closing},
        {"ShowModsWithSelParameter",     "ShowModelsWithSelectedParameter",    Ends::closing, {"pick DESCRIPTION|L"}},
        {"ShowModsWithSelParNotOrEmpty", "ShowModelsSelParamNotOrEmpty",       Ends::closing, {"pick DESCRIPTION"}},
        {"ShowModifiedStructure",        "ShowModifiedModelsStructure",        Ends::closing},
        {"ShowModifiedSession",          "ShowModifiedModelsInSession",        Ends::closing},
        {"DiffProeVersion",              "ShowDiffVersions",                   Ends::closing, {"pick #1"}, "shaft.prt"},
        {"DiffProeVersion",              "ShowDiffVersions",                   Ends::closing},  // one version only
        {"DiffTwoProeModels",            "ShowDiffModels",                     Ends::closing,
                                         {"file c:\\work\\gearbox\\shaft.prt.1"}, "shaft.prt"},
        {"DiffTwoProeModels",            "ShowDiffModels",                     Ends::closing, {"cancel"}},
        {"OpenDrawings",                 "DisplayAllDrawingsInWorkDir",        Ends::closing},
        {"OpenDrawingsStructure",        "DisplayAllDrawingsStructure",        Ends::closing},
        {"OpenHigherGeneric",            "DisplayHigherGeneric",               Ends::closing, {}, "m6<bolt>.prt"},
        {"OpenHigherGeneric",            "DisplayHigherGeneric",               Ends::refused},  // no instance
        {"OpenGenerics",                 "DisplayAllGenerics",                 Ends::closing},
        {"OpenLayouts",                  "DisplayAllLayoutsInWorkDir",         Ends::closing},
        {"OpenMfgOrAsm",                 "DisplayAllMfgOrAsmInWorkDir",        Ends::closing},
        {"OpenReferences",               "DisplayReferenceWithCheck",          Ends::closing, {}, "shaft.prt"},
        {"OpenReferencesLocal",          "DisplayReferenceWithCheckLocal",     Ends::closing, {}, "shaft.prt"},
        {"OpenReferencesWithoutCheck",   "DisplayReferenceWithoutCheck",       Ends::closing, {}, "shaft.prt"},
        {"OpenTopModels",                "DisplayTopModelsInWorkingDirectory", Ends::closing},
        {"SaveCurrentModel",             "SaveCurrentModel",                   Ends::closing},
        {"SaveAllModelsSession",         "SaveAllModelsInSession",             Ends::closing},
        {"SaveModModelsSession",         "SaveModifiedModelsInSession",        Ends::closing},
        {"SaveModModelsStrukt",          "SaveModifiedModelsStructure",        Ends::closing},
        {"SaveModelsRecursive",          "SaveModelsRecursiveStructure",       Ends::closing},
        {"NdfCurrent",                   "NdfCurrentModel",                    Ends::closing},
        {"NdfRecursive",                 "NdfRecursive",                       Ends::closing},
        {"NdfRecursiveSelect",           "NdfRecursiveSelect",                 Ends::closing, {"pick STEP"}},
        {"NdfRecursiveDrawing",          "NdfRecursiveOnlyDrawings",           Ends::closing},
        {"NdfDrawingsWorkDir",           "NdfDrawingsWorkDir",                 Ends::closing, {}, ""},
        {"ProcessModel",                 "ProcessModel",                       Ends::closing},
        {"ProcessDirectory",             "ProcessDirectory",                   Ends::closing, {}, ""},
        {"ProcessDirectory",             "ProcessDirectory",                   Ends::refused},  // a model in session
        {"ProcessDirSelType",            "ProcessDirectorySelect",             Ends::closing, {"pick #1"}, ""},
        {"DeleteParameterCurrent",       "DeleteParametersCurrentModel",       Ends::closing},
        {"DelParameterRecursive",        "DeleteParameterRecursive",           Ends::closing},
        {"DelParamRecSel",               "DeleteParametersRecursiveSelect",    Ends::closing, {"pick QTY"}},
        {"DelParamRecSelExist",          "DelParamRecSelectExist",             Ends::closing, {"pick LENGTH"}},
        {"SetParameter",                 "SetParametersCurrentModel",          Ends::closing},
        {"SetParameterRecursive",        "SetParametersRecursive",             Ends::closing},
        {"SetParamRecSel",               "SetParametersRecursiveSelect",       Ends::closing, {"pick FINISH,matt"}},
        {"SetParamRecSelExist",          "SetParamRecSelectExist",             Ends::closing,
                                         {"pick DESCRIPTION", "text Gear box, one stage"}},
        {"SetParamRecSelExist",          "SetParamRecSelectExist",             Ends::closing, {"pick DESCRIPTION", "cancel"}},
        {"SetParamCurParamFile",         "SetParamCurParamFile",               Ends::closing},
        {"SetParamRecParamFile",         "SetParamRecParamFile",               Ends::closing},
        {"CreateParamFileRec",           "CreateParameterFileRecursive",       Ends::closing},
        {"RegenerateRecursive",          "RegenerateRecursive",                Ends::closing},
        {"RegenRecSel",                  "RegenerateRecursiveSelect",          Ends::closing, {"pick PRO_REGEN_FORCE_REGEN"}},
        {"CheckActiveGeneric",           "CheckActiveGeneric",                 Ends::closing, {}, "bolt.prt"},
        {"CheckActiveGeneric",           "CheckActiveGeneric",                 Ends::refused},  // no generic
        {"CheckForWrongGenerics",        "CheckWrongGenerics",                 Ends::closing, {}, "", "c:\\lib\\screws\\"},
        {"CheckForWrongGenerics",        "CheckWrongGenerics",                 Ends::refused},  // no index file
        {"PurgeWorkingDirectory",        "PurgeWorkingDirectory",              Ends::closing},
        {"PurgeAlcSearchDirectory",      "PurgeAlcSearchDirectory",            Ends::closing},
        {"CleanWorkingDirectory",        "CleanUpWorkingDirectory",            Ends::closing},
        {"EraseModels",                  "EraseModels",                        Ends::closing},
        {"RemoveUnusedAlcFiles",         "RemoveUnusedAlcFiles",               Ends::closing},
        {"RemoveAlcFiles",               "RemoveAlcFiles",                     Ends::closing},
        {"FullTrace",                    "SetTmpSettings",                     Ends::shown, {"pick YES"},
                                         "gearbox.asm", "c:\\work\\gearbox\\",
                                         {"TRACE_OFF_AT_WORK=-1", "SET_FULL_TRACE=1", "USE_NOTIFICATION=1",
                                          "DO_ANALYZE_MODELSTRUCT=1", "PRINT_MODELS_IN_SESSION=1"}},
        {"UseAlcFiles",                  "SetTmpSettings",                     Ends::shown, {"pick NO"},
                                         "gearbox.asm", "c:\\work\\gearbox\\", {"USE_ALC_FILES=-1"}},
        {"RetrieveDependencies",         "SetTmpSettings",                     Ends::shown, {"pick NO"},
                                         "gearbox.asm", "c:\\work\\gearbox\\", {"RETRIEVE_DEPENDENCIES=-1"}},
        {"RetrieveInstancesRecursive",   "SetTmpSettings",                     Ends::shown, {"pick YES"},
                                         "gearbox.asm", "c:\\work\\gearbox\\", {"RETRIEVE_INST_RECURSIVE=1"}},
        {"RetrieveSuppressed",           "SetTmpSettings",                     Ends::shown, {"pick NO"},
                                         "gearbox.asm", "c:\\work\\gearbox\\", {"RETRIEVE_SUPPRESSED=-1"}},
        {"RetrieveSimpRep",              "SetTmpSettings",                     Ends::shown, {"pick YES"},
                                         "gearbox.asm", "c:\\work\\gearbox\\", {"RETRIEVE_SIMP_REP=1"}},
        {"SearchForDrawings",            "SetTmpSettings",                     Ends::shown, {"cancel"},
                                         "gearbox.asm", "c:\\work\\gearbox\\", {"SEARCH_FOR_DRAWINGS=-1"}},
        {"LoadSettingsFile",             "LoadSettingsFile",                   Ends::closing, {"cancel"}},
        {"MyInfo",                       "Info",                               Ends::shown},
    }},
    {"REFERENCE", {
        {"ShowStructure",  "ShowStructure",             Ends::closing},
        {"ShowReference",  "ShowReferenceWithCheck",    Ends::closing, {}, "shaft.prt"},
        {"OpenReferences", "DisplayReferenceWithCheck", Ends::closing, {}, "shaft.prt"},
        {"OpenReferences", "DisplayReferenceWithCheck", Ends::refused, {}, ""},  // no window
    }},
};
// clang-format on

// The settings that offer the parameter, regeneration, neutral-data-file and local
// reference buttons at all.
const standin::SettingOverrides demoSettings = {
    {"TRACE_TIME_STAMP", "NO"},
    {"NDF_TYPES", "PDF;STEP"},
    {"SET_PARAMETERS", "FINISH,matt"},
    {"DELETE_PARAMETERS", "QTY"},
    {"PARAMETER_FILE_NAME", "params.txt"},
    {"REGENERATE_MODELS", "1"},
    {"REFERENCE_SEARCH_PATH", "c:\\lib"},
};

// The lines of `after` that differ from the line at the same place in `before`.
std::vector<std::string> changedLines(const std::string& before, const std::string& after) {
    std::vector<std::string> was = linesOf(before);
    std::vector<std::string> is = linesOf(after);
    std::vector<std::string> changed;
    for (size_t i = 0; i < is.size(); ++i) {
        if (i >= was.size() || was[i] != is[i]) {
            changed.push_back(is[i]);
        }
    }
    return changed;
}

// Turns the short text of a row into the answer the host takes from its queue. The first word is
// the kind and the rest, blanks included, belongs to it: "text Gear box, one stage" gives the kind
// "text" and the text "Gear box, one stage". "cancel" has no rest and returns the answer as it was
// constructed.
standin::Answer answerOf(const std::string& text) {
    standin::Answer answer;
    // Without a blank, find gives npos and substr takes the whole text, so "cancel" is its own
    // kind.
    std::string kind = text.substr(0, text.find(' '));
    // The length is tested first because "cancel" has no character after the kind, and substr from
    // one past the end plus one would throw.
    std::string rest = text.size() > kind.size() ? text.substr(kind.size() + 1) : "";
    if (kind == "pick") {
        answer.kind = standin::Answer::Pick;
        // Splits at "|". For "DESCRIPTION|L", 13 characters long, the first pass finds the bar at
        // 11 and goes on from 12, the second finds none, takes "L" and sets from to 14, which ends
        // the loop. The comparison is <= so that an empty piece after a last "|" counts too; a
        // "pick" with nothing behind it therefore gives one empty pick.
        for (size_t from = 0; from <= rest.size();) {
            size_t bar = rest.find('|', from);
            // With no further bar the piece runs to the end of the text. Putting the size in place
            // of npos also keeps bar + 1 below from wrapping round to 0, which would start the
            // loop again.
            bar = bar == std::string::npos ? rest.size() : bar;
            answer.picks.push_back(rest.substr(from, bar - from));
            from = bar + 1;
        }
    } else if (kind == "text" || kind == "file" || kind == "folder") {
        // The three kinds share the text field and differ just in the kind the host compares with
        // its question.
        answer.kind = kind == "text"   ? standin::Answer::Text
                      : kind == "file" ? standin::Answer::File
                                       : standin::Answer::Folder;
        answer.text = rest;
    } else {
        // A misspelt kind in the table fails the test here, with the whole text in the message,
        // instead of passing unnoticed as a cancel.
        EXPECT_EQ(kind, "cancel") << "unknown answer " << text;
    }
    return answer;
}

// One press: the demo drive as the demo installs it, the host's search path on the
// screws, the add-in started with the variant's menu.
class DemoDrive : public HostFixture {
  protected:
    // The add-in is started last, because the settings, the search path and the current folder
    // have to be in place when it starts. The method returns void because the ASSERT macros leave
    // it with a plain return.
    void startOnDemoDrive(const char* variant, const char* workDir) {
        // Existing files are overwritten, so the method can be called again on the same root, as
        // the table test does for each variant. What an earlier press changed in a copied file is
        // undone, but files it added remain.
        fs::copy(std::string(VK_SOURCE_DIR) + "/examples/drive", root_ + "/c",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Works on a copy, since the demo settings are shared by all variants and just SHOW_MENU
        // differs.
        standin::SettingOverrides overrides = demoSettings;
        overrides.emplace_back("SHOW_MENU", variant);
        standin::setSettingOverrides(overrides);
        ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib\\screws"), PRO_TK_NO_ERROR);
        // The working folder must be set before the start, because the commands that work on a
        // directory are judged from here on.
        ASSERT_EQ(platform::changeDirectory(workDir), 0);
        ASSERT_EQ(startAddin(), 0);
    }

    // What the user saw, one line an entry, for a failure's message.
    static std::string journalText() {
        std::string text;
        for (const standin::JournalEntry& entry : standin::journal()) {
            std::string line = standin::describe(entry);
            // Keeps the first line of a description, so an entry with a long text still takes one
            // line. Without a line end, find gives npos and the whole text is kept.
            text += "  " + line.substr(0, line.find('\n')) + "\n";
        }
        return text;
    }
};

using RowOf = std::pair<const Variant*, const Row*>;
// Adds the table row to the fixture as a parameter. The pair holds pointers into the constant
// table, which lives as long as the program, so copying the parameter copies no row.
class PressAll : public DemoDrive, public ::testing::WithParamInterface<RowOf> {};

// A failing row names itself by its variant, button and where it was pressed (found by
// argument-dependent lookup through Variant and Row). The test list that CMake reads
// holds this text, where a backslash would escape what follows it: folders print with
// "/".
void PrintTo(const RowOf& row, std::ostream* out) {
    std::string folder = row.second->workDir;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    *out << row.first->name << " " << row.second->button << " on <" << row.second->open << "> in <" << folder << ">";
}

// The loops take references on purpose: the addresses stored must be those of the table's own
// elements, and a copy made by the loop would be gone when the tests run. The order is that of the
// table, and with it the index at the end of a test's name.
std::vector<RowOf> allRows() {
    std::vector<RowOf> rows;
    for (const Variant& variant : variants) {
        for (const Row& row : variant.rows) {
            rows.emplace_back(&variant, &row);
        }
    }
    return rows;
}

TEST_P(PressAll, EndsAsItsRowSays) {
    const auto [variant, row] = GetParam();
    startOnDemoDrive(variant->name, row->workDir);
    if (*row->open != '\0') {
        ASSERT_EQ(standin::openModel(row->open), PRO_TK_NO_ERROR);
    }
    for (const std::string& answer : row->answers) {
        standin::queueAnswer(answerOf(answer));
    }
    standin::journalClear();
    const std::string settingsBefore = settingsText();
    const std::string folderBefore = platform::workingDirectory();

    standin::Press pressed = press(row->button);
    // Whatever a command forces for its run is given back, and the folder it works in is
    // left again.
    EXPECT_EQ(changedLines(settingsBefore, settingsText()), row->settingsAfter);
    EXPECT_EQ(platform::workingDirectory(), folderBefore);
    if (row->ends == Ends::refused) {
        EXPECT_EQ(pressed, standin::Press::Unavailable);
        EXPECT_TRUE(standin::journal().empty()) << journalText();
        return;
    }
    ASSERT_EQ(pressed, standin::Press::Ran);
    EXPECT_EQ(standin::pendingAnswers(), 0u) << "answers the command never asked for";
    std::vector<standin::JournalEntry> messages = standin::journalOf("message");
    const std::string closingKey = "USER successfully run action: %0s";
    if (row->ends == Ends::closing) {
        ASSERT_FALSE(messages.empty()) << journalText();
        EXPECT_EQ(messages.back().title, closingKey) << journalText();
        EXPECT_EQ(messages.back().items, std::vector<std::string>{row->command}) << journalText();
    } else {
        for (const standin::JournalEntry& message : messages) {
            EXPECT_NE(message.title, closingKey) << journalText();
        }
        const standin::JournalEntry& last = standin::journal().back();
        EXPECT_EQ(last.kind, "info") << journalText();
        EXPECT_TRUE(platform::equalsNoCase(last.path, "c:\\Melgrun\\trace\\" + std::string(row->command) + ".txt"))
            << journalText();
    }
}

// Builds the name GoogleTest lists for a row, from variant, button and index. The index is needed
// because names must be unique and a button can have several rows: the first two rows give
// NDF_DRW_NdfCurrent_0 and NDF_DRW_NdfCurrent_1.
std::string rowName(const ::testing::TestParamInfo<RowOf>& info) {
    std::string name =
        std::string(info.param.first->name) + "_" + info.param.second->button + "_" + std::to_string(info.index);
    for (char& c : name) {
        // GoogleTest accepts just letters, digits and underscores in a name. The cast is needed
        // because isalnum is undefined for negative values, which a plain char can have.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// Makes one test of each row, so a failing press does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(DemoProduct, PressAll, ::testing::ValuesIn(allRows()), rowName);

// The table and the menus agree: every button of a variant has a row, every row a button.
using PressAllTable = DemoDrive;

// Reads the menus from the running add-in, so it has to be started once for each variant. Within
// this single test the fixture does not clean up between rounds, which the loop does itself.
TEST_F(PressAllTable, HoldsEveryButtonOfEachVariant) {
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        // Stop, reset, start: the old add-in has to be gone before the session is emptied, and the
        // session before the next variant builds its menu. In the first round there is no add-in
        // of this test to stop.
        stopAddin();
        standin::resetSession();
        startOnDemoDrive(variant.name, "c:\\work\\gearbox\\");
        // A set, because the comparison is about which names exist. It also puts both sides into
        // the same order, whatever the order in menu and table.
        std::set<std::string> buttons;
        for (const standin::MenuItem& item : standin::menuTree()) {
            // The tree also holds items that are no buttons. They cannot be pressed and need no
            // row.
            if (item.button) {
                buttons.insert(item.name);
            }
        }
        std::set<std::string> rows;
        for (const Row& row : variant.rows) {
            // Several rows for one button fall together here, so the two NdfCurrent rows of
            // NDF_DRW count as one name.
            rows.insert(row.button);
        }
        // Equality works both ways: it finds a button without a row as well as a row whose button
        // the variant no longer offers.
        EXPECT_EQ(rows, buttons);
    }
}

}  // namespace
