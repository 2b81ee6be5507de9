// The tree printout of a walk's records: a legend, then one line per record with its
// letter code, tree numbers, name and folder, each level two blanks deeper.
#include <cstdint>
#include <unordered_map>

#include "ProMdl.h"
#include "alc.h"
#include "models.h"
#include "modelsRetrieve.h"
#include "parameters.h"
#include "platform.h"
#include "settings.h"
#include "structureWalk.h"
#include "trace.h"

namespace {

// Settings hold a negative value for off, so 0 already counts as on; a plain non-zero test would
// read -1 as on.
bool isOn(int setting) {
    return setting >= 0;
}

const char* const legend[] = {
    "# = error on retrieve\n",
    "f = featureStatus:     # = invalid\n",
    "                       I = inactive\n",
    "                       F = famTab suppr.\n",
    "                       R = simpRep suppr.\n",
    "                       P = prog suppr.\n",
    "                       S = suppressed\n",
    "                       U = unregenerated\n",
    "H = feature is hidden\n",
    "v = visitType:         D = dependencies\n",
    "                       d = declared\n",
    "                       i = instance\n",
    "                       g = generic\n",
    "m = genericType:       G = generic\n",
    "                       I = instance\n",
    "                       X = generic and instance\n",
    "v = instance verified: s = succes verified\n",
    "                       f = failed verified\n",
    "                       n = not verified\n",
    "r = recursive\n",
    "* = modified\n",
    "t = subType:           B = Bulk\n",
    "                       I = InterChange\n",
    "                       M = MFG\n",
    "                       A = Manikin\n",
    "                       S = Skeleton\n",
};

const char* const rule = "---------------------------------------------------\n";

// Both roles have a generic above them, so the verified letter and the generic's name in angle
// brackets apply to either. A pure generic gets neither.
bool isInstanceRole(int modelIs) {
    return modelIs == modelIsInstance || modelIs == modelIsInstanceAndGeneric;
}

char featureStatusLetter(int status) {
    switch (status) {
        case PRO_FEAT_INVALID:
            return '#';
        case PRO_FEAT_INACTIVE:
            return 'I';
        case PRO_FEAT_FAMTAB_SUPPRESSED:
            return 'F';
        case PRO_FEAT_SIMP_REP_SUPPRESSED:
            return 'R';
        case PRO_FEAT_PROG_SUPPRESSED:
            return 'P';
        case PRO_FEAT_SUPPRESSED:
            return 'S';
        case PRO_FEAT_UNREGENERATED:
            return 'U';
        default:
            return '-';
    }
}

char visitTypeLetter(int visitType) {
    switch (visitType) {
        case visitTypeDependencies:
            return 'D';
        case visitTypeDeclared:
            return 'd';
        case visitTypeGeneric:
            return 'g';
        case visitTypeInstance:
            return 'i';
        default:
            return '-';
    }
}

char modelIsLetter(int modelIs) {
    switch (modelIs) {
        case modelIsInstanceAndGeneric:
            return 'X';
        case modelIsGeneric:
            return 'G';
        case modelIsInstance:
            return 'I';
        default:
            return '-';
    }
}

// The question goes to isInstanceVerified only when the record has a model handle and an instance
// role; other records show '-'. Its answers 0, 1 and 2 become s, f and n, and any other answer
// also ends as '-'.
char verifiedLetter(const visitModelStruct& record) {
    if (record.modelId == nullptr || !isInstanceRole(record.modelIs)) {
        return '-';
    }
    switch (isInstanceVerified(record.modelId)) {
        case 0:
            return 's';
        case 1:
            return 'f';
        case 2:
            return 'n';
        default:
            return '-';
    }
}

char subTypeLetter(const visitModelStruct& record) {
    int subType = record.subType;
    if (subType == PROMDLSTYPE_BULK) {
        return 'B';
    }
    // This test and the MFG one below compare ranges, so they rely on the numeric order of the
    // Toolkit constants: a subtype lying between the two ends takes the same letter.
    if (subType >= PROMDLSTYPE_ASM_INTERCHANGE && subType <= PROMDLSTYPE_ASM_INTCHG_FUNC) {
        return 'I';
    }
    if (subType >= PROMDLSTYPE_MFG_NCASM && subType <= PROMDLSTYPE_MFG_PROCPLAN) {
        return 'M';
    }
    if (subType == PROMDLSTYPE_MANIKIN_TOP || subType == PROMDLSTYPE_MANIKIN_SEG) {
        return 'A';
    }
    // A skeleton is not recognised by its stored subtype but by asking the model, which needs a
    // handle. A failed query is reported and falls through to '-'.
    if (subType == PROMDLSTYPE_NONE && record.modelId != nullptr) {
        ProBoolean skeleton = PRO_B_FALSE;
        ProError result = ProMdlIsSkeleton(record.modelId, &skeleton);
        printProError("printTreeLine", "ProMdlIsSkeleton", result);
        if (result == PRO_TK_NO_ERROR && skeleton == PRO_B_TRUE) {
            return 'S';
        }
    }
    return '-';
}

// The name with its top-level generic for instances, when the tree shows it.
std::string shownName(const visitModelStruct& record) {
    if (!isOn(settings.TREE_SHOW_GENERIC_NAME) || !isInstanceRole(record.modelIs)) {
        return record.name;
    }
    // Stays empty until a generic is found, and the return line then puts "..." in its place: an
    // instance m6.prt with no known generic prints as m6.prt<...>. A loaded model is asked
    // directly and the alc file is not tried after a failure; the file serves only records without
    // a model handle.
    std::optional<std::string> generic;
    if (record.modelId != nullptr) {
        ProMdl top = nullptr;
        if (getHighestGenericModelId(record.modelId, &top) == PRO_TK_NO_ERROR && top != nullptr) {
            generic = getModelName(top);
        }
    } else if (isOn(settings.USE_ALC_FILES)) {
        alcFileInfo header;
        std::vector<alcStructInfo> entries;
        // Path and name are joined with nothing between them, so the path has to bring its own
        // trailing separator. A negative result or an empty generic name leaves the placeholder in
        // force.
        if (readAlcFileOfModel(record.path + record.name, &header, &entries) >= 0 && !header.genericName.empty()) {
            generic = header.genericName;
        }
    }
    return record.name + "<" + generic.value_or("...") + ">";
}

void printTreeLine(const visitModelStruct& record, const std::optional<std::string>& workingDirectory) {
    std::string infoCode = "|-----------";
    if (record.retrieveError >= 0) {
        infoCode[2] = '#';
    }
    infoCode[3] = featureStatusLetter(record.featureStatus);
    if (record.featureIsHidden >= 0) {
        infoCode[4] = 'H';
    }
    infoCode[5] = visitTypeLetter(record.visitType);
    infoCode[6] = modelIsLetter(record.modelIs);
    infoCode[7] = verifiedLetter(record);
    // The thresholds differ between the marks: a retrieveError or featureIsHidden of 0 sets its
    // letter, while visitedBefore has to be above 0.
    if (record.visitedBefore > 0) {
        infoCode[8] = 'r';
    }
    if (record.modelId != nullptr && isModelModified(record.modelId) >= 0) {
        infoCode[9] = '*';
    }
    infoCode[10] = subTypeLetter(record);

    std::string name = shownName(record);
    // A folder equal to the working directory, ignoring case, is left out as the expected place.
    // If the working directory could not be read, any non-empty folder is shown.
    bool folderShown =
        !record.path.empty() && !(workingDirectory && platform::equalsNoCase(record.path, *workingDirectory));
    // The handle is narrowed to unsigned to fit %u, so the number serves for comparing lines and
    // cannot be turned back into a handle.
    auto modelId = static_cast<unsigned>(reinterpret_cast<uintptr_t>(record.modelId));
    if (folderShown && isOn(settings.TREE_SHOW_IDS)) {
        traceMessage("%s [%i][%i] %s [%s] [featureId: <%i>, modelId: <%u>]\n", infoCode.c_str(), record.treeMasterId,
                     record.treeSerialId, name.c_str(), record.path.c_str(), record.featureId, modelId);
    } else if (folderShown) {
        traceMessage("%s [%i][%i] %s [%s]\n", infoCode.c_str(), record.treeMasterId, record.treeSerialId, name.c_str(),
                     record.path.c_str());
    } else if (isOn(settings.TREE_SHOW_IDS)) {
        traceMessage("%s [%i][%i] %s [featureId: <%i>, modelId: <%u>]\n", infoCode.c_str(), record.treeMasterId,
                     record.treeSerialId, name.c_str(), record.featureId, modelId);
    } else {
        traceMessage("%s [%i][%i] %s\n", infoCode.c_str(), record.treeMasterId, record.treeSerialId, name.c_str());
    }
}

// The records by father, each in list order, built once for the whole printout.
struct treePrinter {
    // Refers to the caller's own vector: the treePrinted marks are written there, and the
    // positions in children hold only while it is neither resized nor reordered.
    std::vector<visitModelStruct>& list;
    std::unordered_map<int, std::vector<size_t>> children;
    std::optional<std::string> workingDirectory;

    void print(visitModelStruct& record) {
        printTreeLine(record, workingDirectory);
        record.treePrinted = 1;
    }

    // Every record below the father, each followed by its own children, each level one
    // step deeper. The levels open are kept on a stack of their own: a tree as deep as a
    // walk can make it costs memory, never call depth.
    void printChildren(int fatherSerialId) {
        struct level {
            const std::vector<size_t>* positions;  // null for a father without children
            size_t next;
        };
        std::vector<level> open;
        auto enter = [this, &open](int serialId) {
            traceIndent();
            auto found = children.find(serialId);
            open.push_back({found != children.end() ? &found->second : nullptr, 0});
        };
        enter(fatherSerialId);
        while (!open.empty()) {
            level& current = open.back();
            if (current.positions == nullptr || current.next == current.positions->size()) {
                traceOutdent();
                open.pop_back();
                continue;
            }
            visitModelStruct& child = list[(*current.positions)[current.next++]];
            if (child.treePrinted < 0) {
                print(child);
                enter(child.treeSerialId);
            }
        }
    }
};

}  // namespace

// Children are printed only while treePrinted is negative, so the records need that mark unset
// before the call; printing changes it in the caller's list.
void printTree(std::vector<visitModelStruct>* list) {
    if (list == nullptr) {
        return;
    }
    traceMessage("\n");
    traceMessage("%s", rule);
    traceMessage("\n");
    // These columns mirror the indexes written in printTreeLine, from 2 for # to 10 for t. Moving
    // a mark means changing both.
    traceMessage("infoCode: |-#fHvmvr*t-\n");
    for (const char* line : legend) {
        traceMessage("%s", line);
    }
    traceMessage("\n");
    traceMessage("[number father][number model]\n");
    traceMessage("\n");

    treePrinter printer{*list, {}, getWorkingDirectory()};
    // The root has father number 0 as well and so lands among the children of 0. It is not printed
    // twice, because print marks it before printChildren(0) runs.
    for (size_t i = 0; i < list->size(); ++i) {
        printer.children[(*list)[i].treeMasterId].push_back(i);
    }
    // The root is the first record numbered [0][0], wherever it stands in the list. Without one no
    // tree line is printed and the unmarked records appear in the error list below.
    for (visitModelStruct& record : *list) {
        if (record.treeMasterId == 0 && record.treeSerialId == 0) {
            printer.print(record);
            printer.printChildren(0);
            break;
        }
    }

    traceMessage("\n");
    traceMessage("%s", rule);
    traceMessage("\n");
    // What is left was not reachable from the root: a record [7][9] shows up here when no printed
    // record has the serial number 7.
    for (const visitModelStruct& record : *list) {
        if (record.treePrinted != 1) {
            traceMessage("*** treeError: <%s>, <%i>, <%i>\n", record.name.c_str(), record.treeMasterId,
                         record.treeSerialId);
        }
    }
}
