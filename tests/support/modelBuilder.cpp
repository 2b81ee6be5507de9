// Model files for tests.
#include "support/modelBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform.h"

namespace {

standin::FamilyRow* rowIn(standin::FamilyTable& table, const std::string& name) {
    std::vector<std::string> path;
    // The search gives the path to the row, which familyRowAt then resolves to a row that can be
    // changed.
    if (!standin::findFamilyRow(table, name, &path)) {
        return nullptr;
    }
    return standin::familyRowAt(table, path);
}

void setCells(standin::FamilyRow* row, const standin::FamilyTable& table, const ModelBuilder::Cells& cells) {
    // Makes one cell for each column known at this moment; columns added later leave the row
    // short. With columns D1 and D2 and a cell given for "d2", the first cell stays as created and
    // the second takes the value, since names match without regard to case.
    row->cells.resize(table.columns.size());
    for (const auto& [column, value] : cells) {
        bool found = false;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (platform::equalsNoCase(table.columns[i].name, column)) {
                row->cells[i].isDefault = false;
                row->cells[i].value = value;
                found = true;
            }
        }
        // A misspelt column fails the test but the remaining cells are still set.
        EXPECT_TRUE(found) << "no column " << column;
    }
}

}  // namespace

ModelBuilder::ModelBuilder(const std::string& type, std::optional<std::string> name) {
    file_.type = type;
    file_.name = std::move(name);
}

// The type and the member that holds the value are set together; the other members keep their
// initial state. The three makers below follow the same pattern.
standin::ParamValue ModelBuilder::number(double value) {
    standin::ParamValue made;
    made.type = standin::PARAM_DOUBLE;
    made.number = value;
    return made;
}

standin::ParamValue ModelBuilder::text(const std::string& value) {
    standin::ParamValue made;
    made.type = standin::PARAM_STRING;
    made.text = value;
    return made;
}

standin::ParamValue ModelBuilder::integer(long long value) {
    standin::ParamValue made;
    made.type = standin::PARAM_INTEGER;
    made.integer = value;
    return made;
}

standin::ParamValue ModelBuilder::boolean(bool value) {
    standin::ParamValue made;
    made.type = standin::PARAM_BOOLEAN;
    made.boolean = value;
    return made;
}

ModelBuilder& ModelBuilder::subtype(int subtype) {
    file_.subtype = subtype;
    return *this;
}

ModelBuilder& ModelBuilder::skeleton() {
    file_.skeleton = true;
    return *this;
}

ModelBuilder& ModelBuilder::parameter(const std::string& name, const standin::ParamValue& value) {
    file_.parameters.push_back(standin::Parameter{name, value, false});
    return *this;
}

ModelBuilder& ModelBuilder::feature(int id, int type, int status, const std::string& name) {
    standin::Feature made;
    made.id = id;
    made.type = type;
    made.status = status;
    made.name = name;
    file_.features.push_back(made);
    return *this;
}

ModelBuilder& ModelBuilder::component(int id, const std::string& model, int status) {
    standin::Feature made;
    made.id = id;
    made.type = standin::FEATURE_COMPONENT;
    made.status = status;
    // Kept as the text given; nothing here checks that such a model file exists.
    made.model = model;
    file_.features.push_back(made);
    return *this;
}

// The reference points into the feature list, so use it before adding another feature or
// component, which may move the elements.
standin::Feature& ModelBuilder::lastFeature() {
    if (file_.features.empty()) {
        ADD_FAILURE() << "no feature yet";
        // Added so that there is something to refer to after the failure is recorded.
        file_.features.emplace_back();
    }
    return file_.features.back();
}

// Creates the table on first use, so even looking up a row gives the model a family table.
standin::FamilyTable& ModelBuilder::table() {
    if (!file_.familyTable) {
        file_.familyTable = standin::FamilyTable{};
    }
    return *file_.familyTable;
}

ModelBuilder& ModelBuilder::columns(const std::vector<std::string>& names) {
    // Repeated calls append. An empty list creates no table, because table() is reached only
    // inside the loop.
    for (const std::string& name : names) {
        table().columns.push_back(standin::FamilyColumn{name, 1});
    }
    return *this;
}

ModelBuilder& ModelBuilder::instance(const std::string& name, const Cells& cells, int verification) {
    standin::FamilyRow made;
    made.name = name;
    made.verification = verification;
    // Checked against the columns added so far, so columns() has to come first.
    setCells(&made, table(), cells);
    table().rows.push_back(made);
    return *this;
}

ModelBuilder& ModelBuilder::nestedColumns(const std::string& parent, const std::vector<std::string>& names) {
    // The parent is looked up by name through row(), so it can itself be a nested instance.
    standin::FamilyRow& above = row(parent);
    // A row gets at most one nested table from these calls; later ones go on with the first.
    if (above.nested.empty()) {
        above.nested.emplace_back();
    }
    for (const std::string& name : names) {
        above.nested.front().columns.push_back(standin::FamilyColumn{name, 1});
    }
    return *this;
}

ModelBuilder& ModelBuilder::nestedInstance(const std::string& parent, const std::string& name, const Cells& cells) {
    standin::FamilyRow& above = row(parent);
    if (above.nested.empty()) {
        above.nested.emplace_back();
    }
    standin::FamilyRow made;
    made.name = name;
    // The cells belong to the nested table's own columns, not to the outer ones: a cell "d3" for
    // an instance under "A" needs nestedColumns("A", {"d3"}) before it. The verification is left
    // at its initial value, whereas instance() sets it.
    setCells(&made, above.nested.front(), cells);
    row(parent).nested.front().rows.push_back(made);
    return *this;
}

standin::FamilyRow& ModelBuilder::row(const std::string& name) {
    standin::FamilyRow* found = rowIn(table(), name);
    if (found == nullptr) {
        ADD_FAILURE() << "no instance " << name;
        // An unknown name fails the test and still yields a usable row. It is added at the top
        // level and has no cells, even when the table has columns.
        table().rows.emplace_back();
        table().rows.back().name = name;
        return table().rows.back();
    }
    return *found;
}

ModelBuilder& ModelBuilder::drawingModel(const std::string& model) {
    // The same check stands in format and sheet, so the three calls can come in any order without
    // losing what an earlier one stored.
    if (!file_.drawing) {
        file_.drawing = standin::DrawingContent{};
    }
    file_.drawing->models.push_back(model);
    return *this;
}

ModelBuilder& ModelBuilder::format(const std::string& model) {
    if (!file_.drawing) {
        file_.drawing = standin::DrawingContent{};
    }
    // There is one format, so a later call replaces an earlier one, while models and sheets add
    // up.
    file_.drawing->format = model;
    return *this;
}

ModelBuilder& ModelBuilder::sheet(const standin::Sheet& sheet) {
    if (!file_.drawing) {
        file_.drawing = standin::DrawingContent{};
    }
    file_.drawing->sheets.push_back(sheet);
    return *this;
}

ModelBuilder& ModelBuilder::dependency(const std::string& model) {
    file_.dependencies.push_back(model);
    return *this;
}

ModelBuilder& ModelBuilder::declared(const std::string& model) {
    file_.declared.push_back(model);
    return *this;
}

ModelBuilder& ModelBuilder::layer(const std::string& name, int status) {
    file_.layers.push_back(standin::Layer{name, status});
    return *this;
}

ModelBuilder& ModelBuilder::simplifiedRep(int type) {
    file_.simplifiedReps.push_back(type);
    return *this;
}

ModelBuilder& ModelBuilder::symbolicRep() {
    file_.symbolicRep = true;
    return *this;
}

ModelBuilder& ModelBuilder::regenerationOnRetrieval(int result, const std::vector<int>& failing) {
    // Stored apart from the outcome set by regeneration(), and without a notify result. Calling
    // again replaces the outcome.
    file_.simulate.regenerationOnRetrieval = standin::RegenerationOutcome{result, failing, std::nullopt};
    return *this;
}

ModelBuilder& ModelBuilder::regeneration(int result, const std::vector<int>& failing, std::optional<int> notifyResult) {
    file_.simulate.regeneration = standin::RegenerationOutcome{result, failing, notifyResult};
    return *this;
}

ModelBuilder& ModelBuilder::retrievalError(const std::string& text) {
    // Texts add up over several calls and do not set the result code; that is left to
    // retrievalFails, where the last call wins.
    file_.simulate.retrievalErrors.push_back(text);
    return *this;
}

ModelBuilder& ModelBuilder::failedFeatures(const std::vector<int>& failed, const std::vector<int>& children,
                                           const std::vector<int>& externalChildren) {
    // Replaces all three lists at once; the numbers are not checked against the features added.
    file_.simulate.failedFeatures = standin::FailedFeatures{failed, children, externalChildren};
    return *this;
}

ModelBuilder& ModelBuilder::retrievalFails(int code) {
    file_.simulate.retrieval = code;
    return *this;
}

ModelBuilder& ModelBuilder::cannotSave() {
    file_.simulate.cannotSave = true;
    return *this;
}

ModelBuilder& ModelBuilder::modelCheck(int errors, int warnings, bool saved) {
    file_.simulate.modelCheck = standin::ModelCheckCounts{errors, warnings, saved};
    return *this;
}

standin::ModelFile& ModelBuilder::file() {
    // A reference, not a copy: changes made through it show up in the next text() or write(). It
    // must not outlive the builder, which matters when the builder is a temporary in a chain.
    return file_;
}

std::string ModelBuilder::text() const {
    return standin::writeModelText(file_);
}

void ModelBuilder::write(const std::string& hostPath) const {
    platform::Mapped mapped = platform::mapPath(hostPath);
    // A failed assertion leaves only this function. The calling test goes on with the failure
    // recorded, unless it checks for it.
    ASSERT_TRUE(mapped.ok) << hostPath << ": " << mapped.error;
    std::filesystem::create_directories(std::filesystem::path(mapped.path).parent_path());
    // Replaces a file already at this path; binary mode keeps the line ends as text() gives them.
    std::ofstream out(mapped.path, std::ios::binary);
    out << text();
    ASSERT_TRUE(out.good()) << mapped.path;
}
