// What the host says about the items of a model: features and components, layers,
// external references, manufacturing models, selections; and the visit convention.
#include <cwchar>
#include <string>
#include <vector>

#include "ProAsmcomp.h"
#include "ProExtRef.h"
#include "ProFeature.h"
#include "ProLayer.h"
#include "ProMdl.h"
#include "ProMfg.h"
#include "ProModelitem.h"
#include "ProSelection.h"
#include "modelSession.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Passed to the visits as their data pointer. Each action appends one entry to seen, the item
// followed by a colon and the status it was given, so the order, the number of calls and the
// filter's answer can all be read from one list.
struct Visit {
    std::vector<std::string> seen;
    int stopAt = 0;  // id whose action answers PRO_TK_CONTINUE
};

ProError featureAction(ProFeature* feature, ProError status, void* data) {
    auto* visit = static_cast<Visit*>(data);
    visit->seen.push_back(std::to_string(feature->id) + ":" + std::to_string(status));
    // From an action PRO_TK_CONTINUE is a non-zero answer and ends the visit, while the same value
    // from a filter means to skip the item.
    return feature->id == visit->stopAt ? PRO_TK_CONTINUE : PRO_TK_NO_ERROR;
}

// Skips datums, hands components on with status 1.
ProError componentsOnly(ProFeature* feature, void*) {
    int type = 0;
    ProFeatureTypeGet(feature, &type);
    // The 1 is passed on as the action's status, which is why filtered entries read 11:1 where
    // unfiltered ones read 11:0.
    return type == PRO_FEAT_COMPONENT ? 1 : PRO_TK_CONTINUE;
}

ProError layerAction(ProLayer* layer, ProError status, void* data) {
    wchar_t name[PRO_NAME_SIZE] = {};
    ProModelitemNameGet(layer, name);
    static_cast<Visit*>(data)->seen.push_back(standin::narrowText(name) + ":" + std::to_string(status));
    return PRO_TK_NO_ERROR;
}

class SessionItems : public HostFixture {
  protected:
    ProMdl retrieved(const std::string& name, int type) {
        std::wstring wide(name.begin(), name.end());
        ProMdl model = nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that has a result.
        EXPECT_EQ(ProMdlRetrieve(wide.c_str(), type, &model), 0) << name;
        return model;
    }

    // box.asm: a datum, a substitute component that is not placed, a suppressed bulk
    // item, an instance component.
    ProMdl box() {
        // lastFeature refers to the component added just before, so its flags have to be set
        // before the next one is added. Files for bolt.prt and M6<SCREW>.prt are not written; the
        // assembly is still expected to be retrieved, and its components keep their names.
        ModelBuilder box("asm");
        box.feature(5, 923, 0, "DTM1").component(11, "shaft.prt");
        box.lastFeature().substitute = true;
        box.lastFeature().placed = false;
        box.lastFeature().hidden = true;
        box.component(12, "bolt.prt", PRO_FEAT_SUPPRESSED);
        box.lastFeature().bulk = true;
        box.lastFeature().embedded = true;
        box.component(13, "M6<SCREW>.prt");
        box.write("c:\\work\\box.asm");
        ModelBuilder("prt").write("c:\\work\\shaft.prt");
        return retrieved("box", PRO_ASSEMBLY);
    }
};

TEST_F(SessionItems, FeaturesAreVisitedInOrderUntilAnActionAnswersNonZero) {
    ProMdl assembly = box();
    Visit all;
    EXPECT_EQ(ProSolidFeatVisit(assembly, featureAction, nullptr, &all), 0);
    EXPECT_EQ(all.seen, (std::vector<std::string>{"5:0", "11:0", "12:0", "13:0"}));
    Visit stopped;
    // The visit returns the action's own code and goes no further than feature 11, whose entry is
    // recorded because the action runs before its answer is known.
    stopped.stopAt = 11;
    EXPECT_EQ(ProSolidFeatVisit(assembly, featureAction, nullptr, &stopped), PRO_TK_CONTINUE);
    EXPECT_EQ(stopped.seen, (std::vector<std::string>{"5:0", "11:0"}));
    Visit filtered;
    EXPECT_EQ(ProSolidFeatVisit(assembly, featureAction, componentsOnly, &filtered), 0);
    EXPECT_EQ(filtered.seen, (std::vector<std::string>{"11:1", "12:1", "13:1"}));

    // A part without features gives PRO_TK_E_NOT_FOUND and a drawing PRO_TK_BAD_INPUTS. Both calls
    // share one Visit, so the empty list at the end shows that the action ran for neither.
    ModelBuilder("prt").write("c:\\work\\bare.prt");
    Visit none;
    EXPECT_EQ(ProSolidFeatVisit(retrieved("bare", PRO_PART), featureAction, nullptr, &none), PRO_TK_E_NOT_FOUND);
    ModelBuilder("drw").write("c:\\work\\box.drw");
    EXPECT_EQ(ProSolidFeatVisit(retrieved("box", PRO_DRAWING), featureAction, nullptr, &none), PRO_TK_BAD_INPUTS);
    EXPECT_TRUE(none.seen.empty());
}

TEST_F(SessionItems, FeatureAndComponentFacts) {
    ProMdl assembly = box();
    struct Case {
        int id;
        int type;
        int status;
        bool hidden;
        bool embedded;
        const char* model;  // component's model name, "" for other features
    };
    const Case cases[] = {
        {5, 923, 0, false, false, ""},
        {11, PRO_FEAT_COMPONENT, 0, true, false, "shaft"},
        {12, PRO_FEAT_COMPONENT, PRO_FEAT_SUPPRESSED, false, true, "bolt"},
        {13, PRO_FEAT_COMPONENT, 0, false, false, "M6<SCREW>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ProFeature feature = {};
        ASSERT_EQ(ProModelitemInit(assembly, c.id, PRO_FEATURE, &feature), 0);
        int type = 0;
        // The starting values are ones the rows do not expect, so a query that returns 0 without
        // writing its output is noticed.
        int status = -9;
        ProBoolean hidden = -1;
        ProBoolean embedded = -1;
        EXPECT_EQ(ProFeatureTypeGet(&feature, &type), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(ProFeatureStatusGet(&feature, &status), 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(ProModelitemIsHidden(&feature, &hidden), 0);
        EXPECT_EQ(hidden, c.hidden ? PRO_B_TRUE : PRO_B_FALSE);
        EXPECT_EQ(ProFeatureIsEmbedded(&feature, &embedded), 0);
        EXPECT_EQ(embedded, c.embedded ? PRO_B_TRUE : PRO_B_FALSE);
        ProMdlType modelType = 0;
        wchar_t name[PRO_LINE_SIZE] = {};
        // The datum has no model, so its row expects a refusal, and the zeroed name then has to
        // equal the empty text.
        EXPECT_EQ(ProAsmcompMdlNameGet(&feature, &modelType, name), *c.model == '\0' ? PRO_TK_BAD_INPUTS : 0);
        EXPECT_EQ(standin::narrowText(name), c.model);
    }
    ProAsmcomp shaft = {PRO_FEATURE, 11, assembly};
    ProAsmcomp bolt = {PRO_FEATURE, 12, assembly};
    struct Flag {
        const char* name;
        ProError (*query)(ProAsmcomp*, ProBoolean*);
        ProBoolean shaft;
        ProBoolean bolt;
    };
    // The expected values follow from the flags set in box: the shaft is a substitute and not
    // placed, the bolt is bulk and keeps the default for placed. Placed and unplaced are not
    // opposites here, as the shaft answers 0 to both.
    const Flag flags[] = {
        {"bulk", ProAsmcompIsBulkitem, 0, 1},
        {"unplaced", ProAsmcompIsUnplaced, 0, 0},
        {"placed", ProAsmcompIsPlaced, 0, 1},
        {"substitute", ProAsmcompIsSubstitute, 1, 0},
        {"packaged", ProAsmcompIsPackaged, 0, 0},
        {"frozen", ProAsmcompIsFrozen, 0, 0},
        {"underconstrained", ProAsmcompIsUnderconstrained, 0, 0},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.name);
        ProBoolean value = -1;
        EXPECT_EQ(f.query(&shaft, &value), 0);
        EXPECT_EQ(value, f.shaft);
        EXPECT_EQ(f.query(&bolt, &value), 0);
        EXPECT_EQ(value, f.bolt);
    }
    // An id the assembly does not have gives PRO_TK_E_NOT_FOUND from the query and from the init
    // call alike, while an item without an owner gives PRO_TK_BAD_INPUTS.
    ProFeature missing = {PRO_FEATURE, 99, assembly};
    int type = 0;
    EXPECT_EQ(ProFeatureTypeGet(&missing, &type), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProModelitemInit(assembly, 99, PRO_FEATURE, &missing), PRO_TK_E_NOT_FOUND);
    ProFeature stale = {PRO_FEATURE, 11, nullptr};
    EXPECT_EQ(ProFeatureTypeGet(&stale, &type), PRO_TK_BAD_INPUTS);
    wchar_t name[PRO_NAME_SIZE] = {};
    ProFeature datum = {PRO_FEATURE, 5, assembly};
    EXPECT_EQ(ProModelitemNameGet(&datum, name), 0);
    EXPECT_EQ(standin::narrowText(name), "DTM1");
}

TEST_F(SessionItems, TheModelsOwnFacts) {
    ModelBuilder("prt").skeleton().write("c:\\work\\skel.prt");
    ModelBuilder("prt").subtype(PROMDLSTYPE_BULK).write("c:\\work\\glue.prt");
    ModelBuilder("asm").write("c:\\work\\box.asm");
    ModelBuilder("drw").write("c:\\work\\box.drw");
    ProMdl skel = retrieved("skel", PRO_PART);
    ProMdlsubtype subtype = -1;
    ProBoolean skeleton = -1;
    EXPECT_EQ(ProMdlSubtypeGet(skel, &subtype), 0);
    // Being a skeleton is a separate fact and does not change the subtype.
    EXPECT_EQ(subtype, PROMDLSTYPE_PART_SOLID);
    EXPECT_EQ(ProMdlIsSkeleton(skel, &skeleton), 0);
    EXPECT_EQ(skeleton, PRO_B_TRUE);
    EXPECT_EQ(ProMdlSubtypeGet(retrieved("glue", PRO_PART), &subtype), 0);
    EXPECT_EQ(subtype, PROMDLSTYPE_BULK);
    EXPECT_EQ(ProMdlSubtypeGet(retrieved("box", PRO_ASSEMBLY), &subtype), 0);
    EXPECT_EQ(subtype, PROMDLSTYPE_ASM_DESIGN);
    ProMdl drawing = retrieved("box", PRO_DRAWING);
    EXPECT_EQ(ProMdlSubtypeGet(drawing, &subtype), PRO_TK_BAD_INPUTS);
    ProModelitem item = {};
    EXPECT_EQ(ProMdlToModelitem(drawing, &item), 0);
    // An item made from a whole model carries the model's type and has the model itself as owner.
    EXPECT_EQ(item.type, PRO_DRAWING);
    EXPECT_EQ(item.owner, drawing);
    wchar_t name[PRO_NAME_SIZE] = {};
    EXPECT_EQ(ProMdlNameGet(drawing, name), 0);
    // ProMdlNameGet answers in capitals although the file is box.drw, unlike ProAsmcompMdlNameGet,
    // which gives shaft as written.
    EXPECT_EQ(standin::narrowText(name), "BOX");
}

TEST_F(SessionItems, LayersAndTheirDisplayStates) {
    ModelBuilder("drw").layer("DATUMS", 3).layer("Notes", 1).write("c:\\work\\sheet.drw");
    ModelBuilder("frm").write("c:\\work\\a4.frm");
    ProMdl sheet = retrieved("sheet", PRO_DRAWING);
    Visit visit;
    EXPECT_EQ(ProMdlLayerVisit(sheet, layerAction, nullptr, &visit), 0);
    EXPECT_EQ(visit.seen, (std::vector<std::string>{"DATUMS:0", "Notes:0"}));
    Visit none;
    EXPECT_EQ(ProMdlLayerVisit(retrieved("a4", PRO_DWGFORM), layerAction, nullptr, &none), PRO_TK_E_NOT_FOUND);
    ProName* names = nullptr;
    ASSERT_EQ(ProMdlLayerNamesGetR19(sheet, &names), 0);
    int count = 0;
    ASSERT_EQ(ProArraySizeGet(names, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(standin::narrowText(names[1]), "Notes");
    ProArrayFree(reinterpret_cast<ProArray*>(&names));

    struct Case {
        const wchar_t* layer;
        int status;
        ProError result;
    };
    // Layer names are matched without regard to case, as notes finds Notes. The statuses 0 and 4
    // are refused for a layer that exists, so it is the value that is turned down; an accepted
    // kind of status for an unknown layer gives PRO_TK_E_NOT_FOUND.
    const Case cases[] = {
        {L"notes", PRO_LAYER_TYPE_HIDDEN, 0},
        {L"NOTES", 0, PRO_TK_BAD_INPUTS},
        {L"NOTES", 4, PRO_TK_BAD_INPUTS},
        {L"GONE", PRO_LAYER_TYPE_BLANK, PRO_TK_E_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ProLayerItemR19 record = {sheet, {}};
        // Copies at most one character less than the field holds. The record was zeroed, so the
        // last place stays a terminator even for a name of full length.
        std::wcsncpy(record.layer_name, c.layer, PRO_NAME_SIZE - 1);
        EXPECT_EQ(ProLayerDisplaystatusSetR19(&record, c.status), c.result);
    }
    ProLayerItemR19 notes = {sheet, L"Notes"};
    ProLayerDisplay status = 0;
    EXPECT_EQ(ProLayerDisplaystatusGetR19(&notes, &status), 0);
    EXPECT_EQ(status, PRO_LAYER_TYPE_HIDDEN);
    ProLayer item = {PRO_LAYER, 1, sheet};
    EXPECT_EQ(ProLayerDisplaystatusGet(&item, &status), 0);
    EXPECT_EQ(status, PRO_LAYER_TYPE_BLANK);
    ProBoolean modified = PRO_B_FALSE;
    EXPECT_EQ(ProMdlModificationVerify(sheet, &modified), 0);
    EXPECT_EQ(modified, PRO_B_TRUE);
}

TEST_F(SessionItems, ExternalReferencesByType) {
    ModelBuilder box("asm");
    // Each entry is a reference type with its list of references, each a model name and a state.
    // Type 7 has an empty list and is reported all the same.
    box.file().externalChildren = {{1, {{"shaft.prt", 1}}}, {2, {{"bolt.prt", 4}}}, {7, {}}};
    box.write("c:\\work\\box.asm");
    ModelBuilder("prt").write("c:\\work\\shaft.prt");
    ModelBuilder("drw").write("c:\\work\\box.drw");
    ProMdl assembly = retrieved("box", PRO_ASSEMBLY);
    ProMdl shaft = retrieved("shaft", PRO_PART);
    int baseline = standin::liveArrays();
    struct Case {
        int type;
        ProError result;
        std::vector<int> types;
    };
    // The types 101 and 100 gather several entries: 101 returns all three, 100 leaves out type 2.
    // Type 2 returns its own entry, type 3 finds none and 21 is not accepted.
    const Case cases[] = {
        {101, 0, {1, 2, 7}}, {100, 0, {1, 7}}, {2, 0, {2}}, {3, PRO_TK_E_NOT_FOUND, {}}, {21, PRO_TK_BAD_INPUTS, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ProExtRefInfo* infos = nullptr;
        int count = -1;
        EXPECT_EQ(ProSolidExternChildrenGet(assembly, c.type, &infos, &count), c.result);
        std::vector<int> types;
        // The result is tested first, because after a refusal infos may be null and count may
        // still be -1.
        for (int i = 0; c.result == 0 && i < count; ++i) {
            types.push_back(infos[i].type);
        }
        EXPECT_EQ(types, c.types);
        if (infos != nullptr) {
            EXPECT_EQ(ProExtRefInfoFree(&infos), 0);
            EXPECT_EQ(infos, nullptr);
        }
    }
    EXPECT_EQ(standin::liveArrays(), baseline);

    ProExtRefInfo* infos = nullptr;
    int count = 0;
    // The entries come in the order 1, 2, 7, so index 0 leads to shaft, index 1 to bolt with state
    // 4 and index 2 to the empty list. The shaft was retrieved above; bolt.prt has no file and is
    // known by reference alone.
    ASSERT_EQ(ProSolidExternChildrenGet(assembly, 101, &infos, &count), 0);
    ProMdl referenced = nullptr;
    int state = -1;
    EXPECT_EQ(ProExtRefMdlGet(infos[0].ext_refs[0], &referenced), 0);
    EXPECT_EQ(referenced, shaft);
    EXPECT_EQ(ProExtRefStateGet(infos[1].ext_refs[0], &state), 0);
    EXPECT_EQ(state, 4);
    EXPECT_EQ(ProExtRefMdlGet(infos[1].ext_refs[0], &referenced), PRO_TK_E_NOT_FOUND) << "bolt is not in session";
    EXPECT_EQ(infos[2].n_refs, 0);
    EXPECT_EQ(ProSolidExternChildrenGet(assembly, 101, &infos, &count), PRO_TK_E_IN_USE) << "infos must be null";
    EXPECT_EQ(ProExtRefInfoFree(&infos), 0);
    // The first free sets infos to null, so a second one is refused. The parents calls below start
    // from that null as well.
    EXPECT_EQ(ProExtRefInfoFree(&infos), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProSolidExternParentsGet(assembly, 101, &infos, &count), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProSolidExternParentsGet(retrieved("box", PRO_DRAWING), 101, &infos, &count), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(standin::liveArrays(), baseline);
}

TEST_F(SessionItems, AManufacturingModelBringsItsAssemblyIn) {
    ModelBuilder cell("mfg");
    cell.file().mfg = standin::MfgContent{420, "rig.asm"};
    cell.write("c:\\work\\cell.mfg");
    // rig.asm has to be on disk before cell is retrieved, since its handle is later looked up in
    // the session without a retrieval of its own.
    ModelBuilder("asm").write("c:\\work\\rig.asm");
    ProMdl mfg = retrieved("cell", PRO_MFG);
    int type = 0;
    EXPECT_EQ(ProMfgTypeGet(mfg, &type), 0);
    EXPECT_EQ(type, 420);
    ProAssembly assembly = nullptr;
    EXPECT_EQ(ProMfgAssemGet(mfg, &assembly), 0);
    EXPECT_EQ(assembly, standin::findModel("rig.asm"));
    // Both calls refuse an assembly, even one that came from a manufacturing model.
    EXPECT_EQ(ProMfgAssemGet(assembly, &assembly), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProMfgTypeGet(assembly, &type), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionItems, SelectionsHighlightTheirModel) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt");
    ProMdl bolt = retrieved("bolt", PRO_PART);
    ProModelitem item = {};
    ASSERT_EQ(ProMdlToModelitem(bolt, &item), 0);
    ProSelection selection = nullptr;
    // The null first argument means no component path, as the item is the model itself.
    ASSERT_EQ(ProSelectionAlloc(nullptr, &item, &selection), 0);
    EXPECT_EQ(ProSelectionHighlight(selection, 1), 0);
    EXPECT_EQ(ProSelectionUnhighlight(selection), 0);
    EXPECT_EQ(ProSelectionFree(&selection), 0);
    EXPECT_EQ(selection, nullptr);
    EXPECT_EQ(ProSelectionFree(&selection), PRO_TK_BAD_INPUTS);
    // The colour given to highlight, 1, is part of its entry; unhighlight has none. Freeing the
    // selection adds no entry.
    EXPECT_EQ(standin::highlightLog(), (std::vector<std::string>{"highlight bolt.prt 1", "unhighlight bolt.prt"}));
}

}  // namespace
