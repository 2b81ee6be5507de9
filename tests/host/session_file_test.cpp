// The stand-in's model file format: what the reader takes, what it refuses and how,
// and the canonical form the writer gives.
#include <optional>
#include <string>
#include <vector>

#include "modelFile.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Every section of the format, written compactly and in another key order than the
// writer's, as a person might write it.
const char* handWritten = R"({
  "simulate": {"regenerationStatus": 1, "cannotSave": true, "modelCheck": {"errors": 2, "warnings": 3, "saved": true},
               "regeneration": {"result": -55, "failingFeatures": [12], "notifyResult": -12},
               "regenerationOnRetrieval": {"result": -1, "failingFeatures": [11]},
               "retrievalErrors": ["lost reference"], "failedFeatures": {"failed": [12], "childrenOfFailed": [13],
               "childrenOfExternalFailed": []}, "retrieval": -1},
  "type": "ASM", "name": "Gearbox", "subtype": 7, "skeleton": true,
  "parameters": [{"name": "DESCRIPTION", "type": "string", "value": "Gear box"},
                 {"name": "MASS", "type": "double", "value": 2},
                 {"name": "QTY", "type": "integer", "value": 4},
                 {"name": "OK", "type": "boolean", "value": true},
                 {"name": "NOTE", "type": "noteId", "value": 7},
                 {"name": "EMPTY", "type": "void"},
                 {"name": "ODD", "type": 55, "value": 3, "unreadable": true}],
  "features": [{"id": 5, "type": 923, "name": "DTM1", "hidden": true, "embedded": true},
               {"id": 11, "model": "shaft.prt", "status": 6, "bulk": true, "placed": false, "substitute": true,
                "unplaced": true, "packaged": true, "frozen": true, "underconstrained": true,
                "group": {"udf": "HOLE", "instance": ""},
                "parameters": [{"name": "BOM_REPORT_QUANTITY", "type": "integer", "value": 4}]},
               {"id": 12, "model": "M6<SCREW>.prt", "status": 5}],
  "familyTable": {"columns": ["MASS", {"name": "11", "kind": 3}],
                  "instances": [{"name": "G1", "cells": {"mass": 2.5}, "verification": 0},
                                {"name": "G2", "broken": true, "cells": {"11": "*", "MASS": "*"},
                                 "simulate": {"regeneration": {"result": -1, "failingFeatures": [11]}},
                                 "familyTable": {"columns": ["QTY"], "instances": [{"name": "G2A", "cells": {"QTY": 8}}]}}]},
  "dependencies": ["skel.prt", "Top.asm"], "declared": ["lay1.lay"],
  "layers": [{"name": "DATUMS", "status": 3}, {"name": "NOTES", "status": -1}],
  "simplifiedReps": [4, 2], "symbolicRep": true, "material": "STEEL", "materials": ["STEEL", "ALU"],
  "externalReferences": {"children": [{"type": 1, "references": [{"model": "a.prt", "state": 4}]}],
                         "parents": [{"type": 18, "references": [{"model": "b.asm"}]}]}
})";

// Builds with the builder what handWritten says in JSON, so the two must be changed together: a
// field added to one alone makes the text comparison in the first test fail. Where a field is not
// set through a builder call, the code edits file() or the last feature directly. Since
// lastFeature() follows what was just added, each edit has to come straight after its feature or
// component call.
ModelBuilder gearbox() {
    ModelBuilder gearbox("asm", "Gearbox");
    gearbox.subtype(7)
        .skeleton()
        .parameter("DESCRIPTION", ModelBuilder::text("Gear box"))
        .parameter("MASS", ModelBuilder::number(2.0))
        .parameter("QTY", ModelBuilder::integer(4))
        .parameter("OK", ModelBuilder::boolean(true));
    standin::ModelFile& file = gearbox.file();
    // The three initialisers are name, value and the unreadable flag. A note id has no field of
    // its own in the value: its number 7 goes into integer, and the type tells how to read it.
    standin::Parameter note{"NOTE", {}, false};
    note.value.type = standin::PARAM_NOTE_ID;
    note.value.integer = 7;
    standin::Parameter empty{"EMPTY", {}, false};
    empty.value.type = standin::PARAM_VOID;
    // Type 55 has no named constant here, and handWritten gives it as a bare number instead of a
    // word. It is kept with its integer 3, so an unfamiliar numeric type has to survive reading
    // and writing, while an unfamiliar word such as "real" is refused further down.
    standin::Parameter odd{"ODD", {}, true};
    odd.value.type = 55;
    odd.value.integer = 3;
    file.parameters.insert(file.parameters.end(), {note, empty, odd});
    gearbox.feature(5, 923, 0, "DTM1");
    gearbox.lastFeature().hidden = true;
    gearbox.lastFeature().embedded = true;
    gearbox.component(11, "shaft.prt", 6);
    // The reference is used up before component(12) adds the next feature. Adding an element can
    // move the stored features, so edits to shaft must stay above that call.
    standin::Feature& shaft = gearbox.lastFeature();
    shaft.bulk = shaft.substitute = shaft.unplaced = shaft.packaged = shaft.frozen = shaft.underconstrained = true;
    // The one flag set to false, because true is its default: component 12 leaves "placed" out of
    // the JSON and still reads as placed.
    shaft.placed = false;
    shaft.group = standin::FeatureGroup{"HOLE", ""};
    shaft.parameters.push_back(standin::Parameter{"BOM_REPORT_QUANTITY", ModelBuilder::integer(4), false});
    gearbox.component(12, "M6<SCREW>.prt", 5);
    // At this point the table has one column, so G1 gets one cell. The trailing 0 is G1's
    // verification. G2 names no cells and is filled in below.
    gearbox.columns({"MASS"}).instance("G1", {{"MASS", ModelBuilder::number(2.5)}}, 0).instance("G2");
    // A feature column is named by the feature's id as text, so "11" refers to the shaft component
    // above. Kind 3 in handWritten is the same as COLUMN_FEATURE.
    file.familyTable->columns.push_back(standin::FamilyColumn{"11", standin::COLUMN_FEATURE});
    // The rows were made before the second column, so they are widened to keep one cell per
    // column, in column order. The added cells are default ones: G1 simply has no entry for "11"
    // in handWritten, and G2 has "*", and both must come out the same in the written text.
    file.familyTable->rows[0].cells.resize(2);
    file.familyTable->rows[1].cells.resize(2);
    gearbox.row("G2").broken = true;
    // The last member is the optional notifyResult, left empty for G2. The gearbox itself has one,
    // the -12 passed to regeneration() below, so both the present and the absent case are covered.
    gearbox.row("G2").regeneration = standin::RegenerationOutcome{-1, {11}, std::nullopt};
    // The nested table has its own columns, independent of MASS and "11" in the outer one. They
    // are set before G2A is added, because G2A's cell for QTY refers to them.
    gearbox.nestedColumns("G2", {"QTY"}).nestedInstance("G2", "G2A", {{"QTY", ModelBuilder::integer(8)}});
    // The entries of each list are added in the order handWritten has them, for instance 4 before
    // 2 for the simplified representations. failedFeatures gets two lists where the JSON has
    // three: the third is an empty array there, and an empty list must write the same as one never
    // given.
    gearbox.dependency("skel.prt")
        .dependency("Top.asm")
        .declared("lay1.lay")
        .layer("DATUMS", 3)
        .layer("NOTES", -1)
        .simplifiedRep(4)
        .simplifiedRep(2)
        .symbolicRep()
        .regeneration(-55, {12}, -12)
        .regenerationOnRetrieval(-1, {11})
        .retrievalError("lost reference")
        .failedFeatures({12}, {13})
        .retrievalFails(-1)
        .cannotSave()
        .modelCheck(2, 3, true);
    file.material = "STEEL";
    file.materials = {"STEEL", "ALU"};
    file.simulate.regenerationStatus = 1;
    file.externalChildren.push_back(standin::ExtRefEntry{1, {standin::ExtRefTarget{"a.prt", 4}}});
    // The state 1 is spelled out here but left out for b.asm in handWritten: it is what the reader
    // fills in when a reference has no "state".
    file.externalParents.push_back(standin::ExtRefEntry{18, {standin::ExtRefTarget{"b.asm", 1}}});
    return gearbox;
}

// Returns false with the reason in fault when the text is refused. An empty fileName means the
// text is read without a file to compare with, which several tests use to keep the name and type
// checks out of the way.
bool read(const std::string& text, const std::string& fileName, standin::ModelFile* model, std::string* fault) {
    return standin::readModelText(text, fileName, model, fault);
}

// Reads the JSON, checks chosen fields, then writes the model and compares it with the builder's
// text. The comparison covers whatever the writer puts out, so key order and spelling in
// handWritten do not matter, but it is blind to a field that is missing from both texts.
TEST(SessionModelFile, AHandWrittenFileMeansWhatTheBuilderWrites) {
    standin::ModelFile model;
    std::string fault;
    // The file name has a version, 3, and differs from "Gearbox" in case. Neither counts as a
    // mismatch, so the name from the JSON stays, capital letter included, as the final comparison
    // needs. The type "ASM" is brought to lower case.
    ASSERT_TRUE(read(handWritten, "gearbox.asm.3", &model, &fault)) << fault;
    // A few fields by hand, so that a field both sides dropped would show.
    EXPECT_EQ(model.type, "asm");
    EXPECT_EQ(model.subtype, 7);
    ASSERT_EQ(model.parameters.size(), 7u);
    EXPECT_EQ(model.parameters[1].value.type, standin::PARAM_DOUBLE);
    // The JSON has a plain 2, an integer, for a parameter declared double. The reader widens it to
    // 2.0. The other direction is refused: a subtype of 2.0 is a fault in a later test.
    EXPECT_EQ(model.parameters[1].value.number, 2.0);
    EXPECT_TRUE(model.parameters[6].unreadable);
    ASSERT_EQ(model.features.size(), 3u);
    // Feature 11 gives a model but no "type", and a feature without a type is taken as a
    // component.
    EXPECT_EQ(model.features[1].type, standin::FEATURE_COMPONENT);
    EXPECT_FALSE(model.features[1].placed);
    EXPECT_TRUE(model.features[2].placed);
    ASSERT_TRUE(model.familyTable);
    // The cell key in the JSON is "mass" and the column is "MASS": keys are matched to columns
    // without regard to case. Cells are then stored by column position, so index 0 is MASS and
    // index 1 is the feature column, for which G1 gave nothing.
    EXPECT_EQ(model.familyTable->rows[0].cells[0].value.number, 2.5);
    EXPECT_TRUE(model.familyTable->rows[0].cells[1].isDefault);
    // nested holds the table below G2, and its first row is G2A. The at() calls throw when an
    // element is missing, so a lost nested table fails the test instead of reading past the end.
    EXPECT_EQ(model.familyTable->rows[1].nested.at(0).rows.at(0).cells.at(0).value.integer, 8);
    EXPECT_EQ(model.simulate.regeneration->notifyResult, -12);
    EXPECT_EQ(model.externalParents.at(0).references.at(0).state, 1);

    // Comparing texts spares the test an equality operator for each type of the model. It relies
    // on the writer's fixed key order.
    EXPECT_EQ(standin::writeModelText(model), gearbox().text());
}

// The canonical form has to be a fixed point: reading it and writing it again must not change a
// byte. Otherwise a model would change on disk by being loaded and saved.
TEST(SessionModelFile, TheWrittenFormReadsBackToTheSameText) {
    std::string text = gearbox().text();
    standin::ModelFile model;
    std::string fault;
    ASSERT_TRUE(read(text, "gearbox.asm", &model, &fault)) << fault;
    EXPECT_EQ(standin::writeModelText(model), text);
}

TEST(SessionModelFile, DefaultsAreLeftOutAndKeysComeInAFixedOrder) {
    // The smallest model: no name was given, so no "name" key appears, and the empty lists leave
    // no trace either. The type is written, since a text without it is refused, and the text ends
    // in a newline.
    EXPECT_EQ(ModelBuilder("prt").text(), "{\n  \"type\": \"prt\"\n}\n");
    ModelBuilder part("prt", "Bolt");
    // The component is added before the parameter, yet the expected text has parameters ahead of
    // features: the order of the sections comes from the writer, not from the calls. The
    // component's type is left out as the default, which leaves its id and model.
    part.component(11, "a.prt");  // no component of a part makes sense; the format does not judge
    part.parameter("L", ModelBuilder::number(1.5)).layer("A", 1);
    EXPECT_EQ(part.text(),
              "{\n"
              "  \"name\": \"Bolt\",\n"
              "  \"type\": \"prt\",\n"
              "  \"parameters\": [\n"
              "    {\n"
              "      \"name\": \"L\",\n"
              "      \"type\": \"double\",\n"
              "      \"value\": 1.5\n"
              "    }\n"
              "  ],\n"
              "  \"features\": [\n"
              "    {\n"
              "      \"id\": 11,\n"
              "      \"model\": \"a.prt\"\n"
              "    }\n"
              "  ],\n"
              "  \"layers\": [\n"
              "    {\n"
              "      \"name\": \"A\",\n"
              "      \"status\": 1\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

// A name in the text that disagrees with the file's name is dropped without a fault, leaving name
// empty so that the file name can count. This is milder than for the type, where a disagreement
// refuses the file.
TEST(SessionModelFile, ANameThatIsNotTheFilesGivesWayToTheFileName) {
    struct Case {
        const char* fileName;
        std::optional<std::string> name;
    };
    // "bolt.prt.3" without type and version is "bolt", which matches "Bolt" apart from case, so
    // the name stays. "bolt_version_3_" is another name, so the result is nullopt. Without a file
    // name there is nothing to disagree with, and "Bolt" stays.
    const Case cases[] = {{"bolt.prt.3", "Bolt"}, {"bolt_version_3_.prt", std::nullopt}, {"", "Bolt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        standin::ModelFile model;
        std::string fault;
        ASSERT_TRUE(read("{\"type\": \"prt\", \"name\": \"Bolt\"}", c.fileName, &model, &fault)) << fault;
        EXPECT_EQ(model.name, c.name);
    }
}

// A fault reads as place, colon, reason. The place is the path of keys with array positions
// counted from 0, such as parameters[1].name, or "(top)" for the outermost object. The whole
// string is compared, so rewording a message means changing its case here.
TEST(SessionModelFile, RefusesWhatItDoesNotKnowNamingThePlace) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Most limits are tried just past the edge: subtype 31 where 30 is the highest, a 32-character
    // parameter name where 31 fit, id 0 where ids start at 1. Names are compared without case, so
    // "A" and "a" clash. Instance names must differ across the whole family table, nested tables
    // included, which is why "m6" below "M6" is refused. A cell must suit its column: D is a
    // double parameter, so "six" is no value for it.
    const Case cases[] = {
        {"[1]", "(top): expected an object, found an array"},
        {"{\"type\": \"prt\", \"subtype\": 1e400}", "(top): not valid JSON: number overflow parsing '1e400'"},
        {"{\"type\": \"prt\", \"x\": "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         "(top): nested deeper than 64 levels"},
        {"{\"type\": \"prt\", \"name\": \"bo\\u0000lt\"}", "name: the name holds a control character"},
        {"{}", "(top): the model has no \"type\""},
        {"{\"type\": 2}", "type: expected a string, found an integer"},
        {"{\"type\": \"prt\", \"name\": \"a.b\"}", "name: a model name holds none of < > . \\ / :"},
        {"{\"type\": \"prt\", \"subtype\": 31}", "subtype: the value 31 is outside 0..30"},
        {"{\"type\": \"prt\", \"subtype\": 2.0}", "subtype: expected an integer, found a number"},
        {"{\"type\": \"prt\", \"parameters\": {\"A\": 1}}", "parameters: expected an array, found an object"},
        {"{\"type\": \"prt\", \"parameters\": [{\"name\": \"A\", \"type\": \"double\"}]}",
         "parameters[0]: the parameter has no \"value\""},
        {"{\"type\": \"prt\", \"parameters\": [{\"name\": \"A\", \"type\": \"real\", \"value\": 1}]}",
         "parameters[0].type: unknown value type \"real\""},
        {"{\"type\": \"prt\", \"parameters\": [{\"name\": \"A\", \"type\": \"string\", \"value\": 1}]}",
         "parameters[0].value: expected a string, found an integer"},
        {"{\"type\": \"prt\", \"parameters\": [{\"name\": \"A\", \"type\": \"void\"}, {\"name\": \"a\", \"type\": "
         "\"void\"}]}",
         "parameters[1].name: the parameter \"a\" is given twice"},
        {"{\"type\": \"prt\", \"parameters\": [{\"name\": \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\", \"type\": \"void\"}]}",
         "parameters[0].name: the name is longer than 31 characters"},
        {"{\"type\": \"prt\", \"features\": [{\"id\": 1, \"type\": 1000}]}",
         "features[0]: the component has no \"model\""},
        {"{\"type\": \"prt\", \"features\": [{\"id\": 1, \"type\": 900, \"model\": \"a.prt\"}]}",
         "features[0].model: only a component (type 1000) has a model"},
        {"{\"type\": \"prt\", \"features\": [{\"id\": 1, \"type\": 900, \"bulk\": true}]}",
         "features[0].bulk: only a component has this flag"},
        {"{\"type\": \"prt\", \"features\": [{\"id\": 1, \"model\": \"a.xyz\"}]}",
         "features[0].model: \"a.xyz\" is not a model (\"name.type\" or \"INST<GEN>.type\")"},
        {"{\"type\": \"prt\", \"features\": [{\"id\": 1, \"model\": \"a<b.prt\"}]}",
         "features[0].model: \"a<b.prt\" is not a model (\"name.type\" or \"INST<GEN>.type\")"},
        {"{\"type\": \"prt\", \"features\": [{\"id\": 1, \"type\": 900}, {\"id\": 1, \"type\": 900}]}",
         "features[1].id: the id 1 is given twice"},
        {"{\"type\": \"prt\", \"features\": [{\"id\": 0, \"type\": 900}]}",
         "features[0].id: the value 0 is outside 1..2147483647"},
        {"{\"type\": \"prt\", \"familyTable\": {\"columns\": [\"D\"], \"instances\": [{\"name\": \"M6\", \"cells\": "
         "{\"E\": 1}}]}}",
         "familyTable.instances[0].cells: unknown column \"E\""},
        {"{\"type\": \"prt\", \"parameters\": [{\"name\": \"D\", \"type\": \"double\", \"value\": 5}], "
         "\"familyTable\": "
         "{\"columns\": [\"D\"], \"instances\": [{\"name\": \"M6\", \"cells\": {\"D\": \"six\"}}]}}",
         "familyTable.instances[0].cells.D: expected a number, found a string"},
        {"{\"type\": \"prt\", \"familyTable\": {\"instances\": [{\"name\": \"M6\", \"familyTable\": {\"instances\": "
         "[{\"name\": \"m6\"}]}}]}}",
         "familyTable: the instance \"m6\" is given twice"},
        {"{\"type\": \"prt\", \"familyTable\": {\"instances\": [{\"name\": \"M6\", \"verification\": 3}]}}",
         "familyTable.instances[0].verification: the value 3 is outside 0..2"},
        {"{\"type\": \"prt\", \"familyTable\": {\"columns\": [{\"name\": \"HOLE\", \"kind\": 3}]}}",
         "familyTable.columns[0]: a feature column is named by the feature's id"},
        {"{\"type\": \"prt\", \"familyTable\": {\"columns\": [{\"name\": \"11\", \"kind\": 3}], \"instances\": "
         "[{\"name\": \"M6\", \"cells\": {\"11\": \"off\"}}]}}",
         "familyTable.instances[0].cells.11: expected \"Y\", \"N\", \"*\" or a model \"name.type\", found \"off\""},
        {"{\"type\": \"prt\", \"parameters\": [{\"name\": \"D\", \"type\": \"string\", \"value\": "
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"}]}",
         "parameters[0].value: a string value is longer than 80 characters"},
        {"{\"type\": \"prt\", \"drawing\": {}}", "drawing: only drawings and formats have drawing content"},
        {"{\"type\": \"prt\", \"mfg\": {}}", "mfg: only manufacturing models have manufacturing content"},
        {"{\"type\": \"prt\", \"simulate\": {\"regeneration\": {\"result\": -12}}}",
         "simulate.regeneration.result: -12 is never a regeneration's answer (use notifyResult)"},
        {"{\"type\": \"prt\", \"layers\": [{\"name\": \"A\", \"status\": 0}]}",
         "layers[0].status: the display status is one of 1, 2, 3, 5, -1"},
        {"{\"type\": \"prt\", \"externalReferences\": {\"children\": [{\"type\": 21}]}}",
         "externalReferences.children[0].type: the value 21 is outside 1..20"},
        {"{\"type\": \"prt\", \"simulate\": {\"retrieval\": 0}}",
         "simulate.retrieval: the value 0 is outside -2147483648..-1"},
        {"{\"type\": \"prt\", \"simulate\": {\"regeneration\": {\"failing\": [1]}}}",
         "simulate.regeneration: unknown key \"failing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        standin::ModelFile model;
        // A marker to show whether the reader wrote to the model. Some cases fail late, after the
        // type has been read without fault, so the reader must hand over its result only once the
        // whole text is accepted.
        model.type = "untouched";
        std::string fault;
        // The file name is of type prt like the cases that give a valid type, so no refusal can
        // come from a type that disagrees with the file.
        EXPECT_FALSE(read(c.text, "bolt.prt", &model, &fault));
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(model.type, "untouched") << "a refused file gives no model";
    }
}

TEST(SessionModelFile, OnlyPartsAndAssembliesHaveAFamilyTable) {
    standin::ModelFile model;
    std::string fault;
    // An empty family table is still a family table: the key alone is enough to refuse a drawing,
    // though it lists no columns or instances. The same empty table is accepted for an assembly
    // below.
    EXPECT_FALSE(read("{\"type\": \"drw\", \"familyTable\": {}}", "", &model, &fault));
    EXPECT_EQ(fault, "familyTable: only parts and assemblies have a family table");
    EXPECT_TRUE(read("{\"type\": \"asm\", \"familyTable\": {}}", "", &model, &fault)) << fault;
}

// In memory a text has one byte per character, while the file is UTF-8. The writer widens on the
// way out and the reader narrows on the way in, so both directions are checked.
TEST(SessionModelFile, TextsAreTheHostsOneBytePerCharacterAndUtf8InTheFile) {
    ModelBuilder part("prt");
    // The byte e4 is the a-umlaut in the host's encoding and becomes the two bytes c3 a4 in the
    // file. The escape ends before "hl" because h is no hex digit; a letter from a to f in that
    // place would be taken into the escape.
    part.parameter("MAT", ModelBuilder::text("St\xe4hl"));
    std::string text = part.text();
    EXPECT_NE(text.find("\"St\xc3\xa4hl\""), std::string::npos) << text;
    standin::ModelFile model;
    std::string fault;
    ASSERT_TRUE(read(text, "", &model, &fault)) << fault;
    EXPECT_EQ(model.parameters.at(0).value.text, "St\xe4hl");
    // The doubled backslash leaves the escape for the JSON parser to decode. The character has no
    // single-byte form, and the reader puts a question mark in its place instead of refusing the
    // file.
    ASSERT_TRUE(read("{\"type\": \"prt\", \"material\": \"\\u4e00\"}", "", &model, &fault)) << fault;
    EXPECT_EQ(model.material, "?") << "a character the host cannot hold";
}

TEST(SessionModelFile, AFileReadWithoutItsNameIsNotCheckedAgainstIt) {
    standin::ModelFile model;
    std::string fault;
    EXPECT_TRUE(read("{\"type\": \"drw\", \"name\": \"Any\"}", "", &model, &fault)) << fault;
    EXPECT_EQ(model.name, "Any");
    // The version 12 is set aside before the type is taken from the file name, so "prt" is
    // compared with "prt". With "bolt.asm.12" the types differ, and that refuses the file even
    // though no name is given in the text.
    EXPECT_TRUE(read("{\"type\": \"prt\"}", "bolt.prt.12", &model, &fault)) << fault;
    EXPECT_FALSE(read("{\"type\": \"prt\"}", "bolt.asm.12", &model, &fault));
    EXPECT_EQ(fault, "type: the model is of type \"prt\" but its file name says \"asm\"");
}

TEST(SessionModelFile, ModelReferences) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        const char* type;
        const char* instance;
        const char* generic;
    };
    // The name keeps its case while the type is lowered: "Box.ASM" gives "Box" and "asm". For an
    // instance, name holds the full "M6<SCREW>" and the two parts are given separately as well.
    // Both parts must be non-empty, the closing bracket must come right before the dot, and
    // neither a second dot nor a path is accepted.
    const Case cases[] = {
        {"shaft.prt", true, "shaft", "prt", "", ""},
        {"Box.ASM", true, "Box", "asm", "", ""},
        {"M6<SCREW>.prt", true, "M6<SCREW>", "prt", "M6", "SCREW"},
        {"shaft", false, "", "", "", ""},
        {".prt", false, "", "", "", ""},
        {"a.b.prt", false, "", "", "", ""},
        {"<SCREW>.prt", false, "", "", "", ""},
        {"M6<>.prt", false, "", "", "", ""},
        {"M6<SCREW>x.prt", false, "", "", "", ""},
        {"M6>.prt", false, "", "", "", ""},
        {"c:\\a.prt", false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        standin::ModelRef ref;
        ASSERT_EQ(standin::parseModelRef(c.text, &ref), c.ok);
        // The parts are compared for accepted references alone. What ref holds after a refusal is
        // not checked, so callers should not count on it.
        if (c.ok) {
            EXPECT_EQ(ref.name, c.name);
            EXPECT_EQ(ref.type, c.type);
            EXPECT_EQ(ref.instance, c.instance);
            EXPECT_EQ(ref.generic, c.generic);
        }
    }
}

}  // namespace
