// Reader of a model file's family table, and the look-up of rows in nested tables.
#include "modelFileJson.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace standin {

namespace modelfile {

namespace {

// Linear search without regard to case, matching the rule that parameter names are unique that
// way. The result points into the caller's vector and holds only while that vector is unchanged;
// null means the column has no parameter to take a type from.
const Parameter* findParameter(const std::vector<Parameter>& parameters, const std::string& name) {
    for (const Parameter& parameter : parameters) {
        if (equalNoCase(parameter.name, name)) {
            return &parameter;
        }
    }
    return nullptr;
}

// A cell takes the type of its column's parameter; a column without one takes the
// type the cell's text shows.
bool readCell(Reader& r, const std::string& place, const Json& value, const Parameter* parameter, FamilyCell* out) {
    // Tested before the type is chosen, so a plain "*" means the generic's value even in a column
    // whose parameter is a string.
    if (value.is_string() && value.get<std::string>() == "*") {
        out->isDefault = true;
        return true;
    }
    out->isDefault = false;
    int type = 0;
    if (parameter != nullptr) {
        type = parameter->value.type;
    } else if (value.is_string()) {
        type = PARAM_STRING;
    } else if (value.is_boolean()) {
        // Integers must be tested before numbers in general, since an integer is a number too: 3
        // becomes PARAM_INTEGER, while 2.5 falls through to PARAM_DOUBLE.
        type = PARAM_BOOLEAN;
    } else if (isInteger(value)) {
        type = PARAM_INTEGER;
    } else if (value.is_number()) {
        type = PARAM_DOUBLE;
    } else {
        // The condition is a constant false because no accepted kind is left, so this call just
        // reports the fault in the usual wording.
        return expect(r, place, value, false, "a value or \"*\"");
    }
    return valueOfType(r, place, value, type, &out->value);
}

// A feature column's cell: "Y" keeps the feature, "N" suppresses it, a model
// reference replaces a component's model.
bool readFeatureCell(Reader& r, const std::string& place, const Json& value, FamilyCell* out) {
    if (!expect(r, place, value, value.is_string(), "\"Y\", \"N\", \"*\" or a model \"name.type\"")) {
        return false;
    }
    std::string text = value.get<std::string>();
    if (text == "*") {
        out->isDefault = true;
        return true;
    }
    ModelRef ref;
    // "Y" and "N" count in upper case only; "y" goes on to the reference parser and is refused for
    // lack of a type. The parsed ref serves as a check and is then dropped, because the cell keeps
    // the text as written.
    if (text != "Y" && text != "N" && !parseModelRef(text, &ref)) {
        return r.fail(place, "expected \"Y\", \"N\", \"*\" or a model \"name.type\", found \"" + text + "\"");
    }
    out->isDefault = false;
    out->value.type = PARAM_STRING;
    out->value.text = text;
    return true;
}

// Nested tables deeper than this are refused: no family is that deep, and the reader
// must not run out of stack on a hostile file.
constexpr int maxFamilyDepth = 16;

}  // namespace

// Reads one table and calls itself for the table of an instance that is a generic too. Each level
// has its own columns, but the same parameters, those of the top model, give the cell types at
// every level. Names are not compared between instances here; uniqueRows does that over a whole
// tree.
bool readFamilyTable(Reader& r, const std::string& place, const Json& value, const std::vector<Parameter>& parameters,
                     FamilyTable* out, int depth) {
    if (!objectWith(r, place, value, {"columns", "instances"})) {
        return false;
    }
    // Checked on entry, before any row can lead deeper: a table at depth 16 is read, one at depth
    // 17 is refused.
    if (depth > maxFamilyDepth) {
        return r.fail(place, "family tables nested deeper than " + std::to_string(maxFamilyDepth));
    }
    // Columns come before instances whatever the order in the file, because the rows below size
    // their cells and look up their keys by them.
    if (const Json* columns = member(value, "columns")) {
        std::string here = at(place, "columns");
        if (!expect(r, here, *columns, columns->is_array(), "an array")) {
            return false;
        }
        std::set<std::string> seen;
        for (size_t i = 0; i < columns->size(); ++i) {
            const Json& item = (*columns)[i];
            std::string there = at(here, i);
            FamilyColumn column;
            // A bare string is short for a parameter column: "LEN" gives the same column as
            // {"name": "LEN", "kind": 1}.
            if (item.is_string()) {
                column.name = item.get<std::string>();
            } else {
                if (!objectWith(r, there, item, {"name", "kind"}) ||
                    !stringMember(r, there, item, "name", &column.name) ||
                    !intMember(r, there, item, "kind", INT32_MIN, INT32_MAX, &column.kind)) {
                    return false;
                }
            }
            if (!nameText(r, there, column.name, 31)) {
                return false;
            }
            // At most nine digits keeps the id within an int: 999999999 fits, while ten digits
            // could exceed 2147483647. A sign or a blank is refused as well.
            if (column.kind == COLUMN_FEATURE && (column.name.empty() || column.name.size() > 9 ||
                                                  column.name.find_first_not_of("0123456789") != std::string::npos)) {
                return r.fail(there, "a feature column is named by the feature's id");
            }
            // Compared in lower case because cell keys find their column without regard to case;
            // with both "Len" and "LEN" the second column could not be reached.
            if (!seen.insert(lower(column.name)).second) {
                return r.fail(there, "the column \"" + column.name + "\" is given twice");
            }
            out->columns.push_back(column);
        }
    }
    if (const Json* rows = member(value, "instances")) {
        std::string here = at(place, "instances");
        if (!expect(r, here, *rows, rows->is_array(), "an array")) {
            return false;
        }
        for (size_t i = 0; i < rows->size(); ++i) {
            const Json& item = (*rows)[i];
            std::string there = at(here, i);
            if (!objectWith(r, there, item, {"name", "cells", "verification", "broken", "familyTable", "simulate"})) {
                return false;
            }
            FamilyRow row;
            if (member(item, "name") == nullptr) {
                return r.fail(there, "the instance has no \"name\"");
            }
            if (!stringMember(r, there, item, "name", &row.name) || !nameText(r, at(there, "name"), row.name, 31)) {
                return false;
            }
            // These characters separate the parts of "INST<GEN>.type" and of file paths, so a name
            // holding one could not be split back out of a reference.
            if (row.name.find_first_of("<>.\\/:") != std::string::npos) {
                return r.fail(at(there, "name"), "an instance name holds none of < > . \\ / :");
            }
            // Gives the row one cell per column, each starting as the generic's value. A column
            // that "cells" does not mention thus stays at "*", and cell i belongs to column i
            // whatever the key order.
            row.cells.resize(out->columns.size());
            if (const Json* cells = member(item, "cells")) {
                std::string cellsAt = at(there, "cells");
                if (!expect(r, cellsAt, *cells, cells->is_object(), "an object")) {
                    return false;
                }
                for (auto it = cells->begin(); it != cells->end(); ++it) {
                    size_t column = 0;
                    // Ends either at the matching column or at columns.size(), which stands for an
                    // unknown key and must be ruled out before the index is used.
                    while (column < out->columns.size() && !equalNoCase(out->columns[column].name, it.key())) {
                        ++column;
                    }
                    if (column == out->columns.size()) {
                        return r.fail(cellsAt, "unknown column \"" + it.key() + "\"");
                    }
                    int kind = out->columns[column].kind;
                    // Kinds other than parameter get no parameter, so apart from feature columns
                    // their cells take the type that the JSON value shows.
                    const Parameter* parameter =
                        kind == COLUMN_PARAMETER ? findParameter(parameters, it.key()) : nullptr;
                    bool read = kind == COLUMN_FEATURE
                                    ? readFeatureCell(r, at(cellsAt, it.key()), it.value(), &row.cells[column])
                                    : readCell(r, at(cellsAt, it.key()), it.value(), parameter, &row.cells[column]);
                    if (!read) {
                        return false;
                    }
                }
            }
            if (!intMember(r, there, item, "verification", 0, 2, &row.verification) ||
                !boolMember(r, there, item, "broken", &row.broken)) {
                return false;
            }
            if (const Json* nested = member(item, "familyTable")) {
                FamilyTable table;
                // Read into a local table and added when complete, which leaves nested with no
                // element or exactly one; familyRowAt relies on that by looking at the first
                // alone.
                if (!readFamilyTable(r, at(there, "familyTable"), *nested, parameters, &table, depth + 1)) {
                    return false;
                }
                row.nested.push_back(table);
            }
            if (const Json* simulate = member(item, "simulate")) {
                std::string simAt = at(there, "simulate");
                if (!objectWith(r, simAt, *simulate, {"regeneration"})) {
                    return false;
                }
                if (const Json* regeneration = member(*simulate, "regeneration")) {
                    RegenerationOutcome outcome;
                    if (!readRegeneration(r, at(simAt, "regeneration"), *regeneration, &outcome)) {
                        return false;
                    }
                    row.regeneration = outcome;
                }
            }
            out->rows.push_back(row);
        }
    }
    return true;
}

// Walks the tree depth first with one set for all levels, so an instance may not reuse a name from
// another nested table either: "M8" at the top and "m8" further down clash. Names already in seen
// count as taken, so a new tree needs an empty set.
bool uniqueRows(Reader& r, const FamilyTable& table, std::set<std::string>* seen) {
    for (const FamilyRow& row : table.rows) {
        if (!seen->insert(lower(row.name)).second) {
            return r.fail("familyTable", "the instance \"" + row.name + "\" is given twice");
        }
        for (const FamilyTable& nested : row.nested) {
            if (!uniqueRows(r, nested, seen)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace modelfile

using namespace modelfile;

// Tests a row, then everything nested below it, then the next row, and stops at the first match.
// The path holds the names as the table spells them: looking for "m8x20" below the row "M8" may
// give {"M8", "M8X20"}. When nothing matches, path is left untouched.
bool findFamilyRow(const FamilyTable& table, const std::string& name, std::vector<std::string>* path) {
    for (const FamilyRow& row : table.rows) {
        if (equalNoCase(row.name, name)) {
            path->assign(1, row.name);
            return true;
        }
        for (const FamilyTable& nested : row.nested) {
            std::vector<std::string> below;
            if (findFamilyRow(nested, name, &below)) {
                // The path is built on the way back up: each level puts its own row name in front
                // of what the level below found.
                path->assign(1, row.name);
                path->insert(path->end(), below.begin(), below.end());
                return true;
            }
        }
    }
    return false;
}

// Follows a path such as findFamilyRow gives, one name per level, without searching elsewhere in
// the tree. An empty path gives null, as does one that goes on below a row without a nested table.
// The pointer refers into the table and is lost when the rows holding it are changed.
const FamilyRow* familyRowAt(const FamilyTable& table, const std::vector<std::string>& path) {
    const FamilyTable* current = &table;
    const FamilyRow* found = nullptr;
    for (size_t depth = 0; depth < path.size(); ++depth) {
        if (current == nullptr) {
            return nullptr;
        }
        // Cleared at each level; otherwise a name that is missing here would return the row found
        // one level up.
        found = nullptr;
        for (const FamilyRow& row : current->rows) {
            if (equalNoCase(row.name, path[depth])) {
                found = &row;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        current = found->nested.empty() ? nullptr : &found->nested.front();
    }
    return found;
}

// The cast to const selects the overload above; without it this function would call itself.
// Removing const from the result gives back the access the caller already had through the
// non-const table.
FamilyRow* familyRowAt(FamilyTable& table, const std::vector<std::string>& path) {
    return const_cast<FamilyRow*>(familyRowAt(static_cast<const FamilyTable&>(table), path));
}

}  // namespace standin
