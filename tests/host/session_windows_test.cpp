// Windows of the simulated session and the erase of what no window needs.
#include <string>
#include <vector>

#include "ProFiles.h"
#include "ProMdl.h"
#include "ProNotify.h"
#include "ProWindows.h"
#include "modelSession.h"
#include "standin.h"
#include "support/fixture.h"
#include "support/modelBuilder.h"

namespace {

// Drives the simulated session through the host API and compares what its windows and
// notifications report with expected lists. Handlers registered by the fixture append one line per
// notification to this shared list: "91" for a vacated window, "10" for each erased model, "11" at
// the end of an erase. Tests compare the list as a whole, so order and absence count as much as
// content, and they clear it before the step they measure. The last two tests register handlers
// that change the session from inside a notification, on a fixture without the recording ones.
std::vector<std::string> events;

// Turns a handler of any signature into the type ProNotificationSet takes. GCC's
// -Wcast-function-type accepts void (*)() as matching every function type, so the cast goes
// through it. The compiler no longer checks the signature, so it must be the one the event calls.
template <typename F>
ProFunction asHandler(F function) {
    return reinterpret_cast<ProFunction>(reinterpret_cast<void (*)()>(function));
}

// Gives "-" when the model yields no data. Names come back in upper case: the part written as "a"
// is reported as "A".
std::string nameOf(ProMdl model) {
    ProMdldata data = {};
    return ProMdlDataGet(model, &data) == 0 ? standin::narrowText(data.name) : "-";
}

// The vacate event comes while the window still shows its model.
ProError onVacate(int window) {
    ProMdl model = nullptr;
    ProError result = ProWindowMdlGet(window, &model);
    // Window 1 showing part a gives "91 1 A". A "?" means the window refused the query, a "-" that
    // its model gave no data.
    events.push_back("91 " + std::to_string(window) + " " + (result == 0 ? nameOf(model) : "?"));
    return 0;
}

// Looks the name up both as a part and as an assembly and does not read a type from the record. A
// model of another type, such as a drawing, is not looked for.
ProError onErased(ProModelNotifyData* record) {
    ProMdl model = nullptr;
    // Erased models have left the session by the time the handler runs.
    bool gone = ProMdlInit(record->name, PRO_PART, &model) == PRO_TK_E_NOT_FOUND &&
                ProMdlInit(record->name, PRO_ASSEMBLY, &model) == PRO_TK_E_NOT_FOUND;
    // A model still found gets a suffix, which makes the exact list comparisons in the tests fail.
    events.push_back("10 " + standin::narrowText(record->name) + (gone ? "" : " (still in session)"));
    return 0;
}

// Comes once per erase call, after the "10" lines, and carries the name of the last model erased.
ProError onAllErased(ProModelNotifyData* record) {
    events.push_back("11 " + standin::narrowText(record->name));
    return 0;
}

class SessionWindows : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The list is global and outlives a test, so lines of an earlier test in the same process
        // must go first.
        events.clear();
        ASSERT_EQ(ProNotificationSet(PRO_WINDOW_VACATE_PRE, asHandler(onVacate)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_MDL_ERASE_POST, asHandler(onErased)), 0);
        ASSERT_EQ(ProNotificationSet(PRO_MDL_ERASE_POST_ALL, asHandler(onAllErased)), 0);
    }

    ProMdl part(const std::string& name) {
        ModelBuilder("prt").write("c:\\work\\" + name + ".prt");
        return retrieved(name, PRO_PART);
    }

    // The name has neither folder nor extension; the type picks the kind of file. A failed
    // retrieval is reported but the test goes on with the null model.
    ProMdl retrieved(const std::string& name, int type) {
        // Widens character by character, which is right for the ASCII names used here.
        std::wstring wide(name.begin(), name.end());
        ProMdl model = nullptr;
        // ASSERT_EQ returns without a value and does not compile in a function that returns one,
        // hence EXPECT_EQ.
        EXPECT_EQ(ProMdlRetrieve(wide.c_str(), type, &model), 0) << name;
        return model;
    }

    // Folds a failed query into -1, which no window has, so that a test can compare in one
    // expression.
    static int current() {
        int window = 0;
        return ProWindowCurrentGet(&window) == 0 ? window : -1;
    }

    static int windowOf(ProMdl model) {
        int window = 0;
        return ProMdlWindowGet(model, &window) == 0 ? window : -1;
    }
};

// Shares the set-up and handlers; the separate name puts the erase tests into a suite of their
// own.
class SessionErase : public SessionWindows {};

TEST_F(SessionWindows, NoWindowAtFirstThenADisplayMakesOneCurrent) {
    ProMdl bolt = part("bolt");
    int window = 0;
    EXPECT_EQ(ProWindowCurrentGet(&window), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProMdlWindowGet(bolt, &window), PRO_TK_E_NOT_FOUND);
    ASSERT_EQ(ProMdlDisplay(bolt), 0);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(windowOf(bolt), 1);
    ProMdl shown = nullptr;
    EXPECT_EQ(ProWindowMdlGet(1, &shown), 0);
    EXPECT_EQ(shown, bolt);
    std::vector<standin::WindowInfo> windows = standin::windowList();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0].current && windows[0].active);
    EXPECT_TRUE(events.empty());
}

TEST_F(SessionWindows, ADisplayReplacesTheCurrentWindowsModelAfterTheVacateEvent) {
    ProMdl a = part("a");
    ProMdl b = part("b");
    ASSERT_EQ(ProMdlDisplay(a), 0);
    ASSERT_EQ(ProMdlDisplay(b), 0);
    // The line names A, the model that leaves, although b is being displayed: the handler asked
    // window 1 before its model was replaced.
    EXPECT_EQ(events, std::vector<std::string>{"91 1 A"});
    EXPECT_EQ(windowOf(b), 1);
    EXPECT_EQ(windowOf(a), -1) << "a is no longer displayed";
    events.clear();
    ASSERT_EQ(ProMdlDisplay(b), 0);
    EXPECT_TRUE(events.empty()) << "a model already shown stays where it is";
    EXPECT_EQ(standin::windowList().size(), 1u);
}

TEST_F(SessionWindows, AnObjectWindowIsBoundToItsModelAndNotMadeCurrent) {
    ProMdl a = part("a");
    ProMdl b = part("b");
    ModelBuilder("mfg").write("c:\\work\\cell.mfg");
    ProMdl cell = retrieved("cell", PRO_MFG);
    ASSERT_EQ(ProMdlDisplay(a), 0);
    int window = 0;
    ASSERT_EQ(ProObjectwindowCreate(L"B", PRO_PART, &window), 0);
    EXPECT_EQ(window, 2);
    EXPECT_EQ(current(), 1);
    // Were b shown in the current window instead, window 1 would lose a and the list would hold
    // "91 1 A".
    ASSERT_EQ(ProMdlDisplay(b), 0);
    EXPECT_EQ(windowOf(b), 2) << "shown in its own window";
    EXPECT_EQ(windowOf(a), 1);
    EXPECT_TRUE(events.empty());
    // The add-in names a manufacturing model as an assembly.
    ASSERT_EQ(ProObjectwindowCreate(L"cell", PRO_ASSEMBLY, &window), 0);
    // The same handle was retrieved as PRO_MFG, so the creation under PRO_ASSEMBLY has to find the
    // model already in session.
    EXPECT_EQ(windowOf(cell), 3);
    EXPECT_EQ(ProObjectwindowCreate(L"nothing", PRO_PART, &window), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionWindows, AnEmptyWindowGivesNoModel) {
    ProMdl a = part("a");
    // The empty window becomes current at once, which is why the display below fills it instead of
    // making a second window.
    int empty = standin::openEmptyWindow();
    EXPECT_EQ(current(), empty);
    // The start value is not null, so the check below proves that the call itself writes null. The
    // pointer is not dereferenced.
    ProMdl shown = reinterpret_cast<ProMdl>(99);
    EXPECT_EQ(ProWindowMdlGet(empty, &shown), 0);
    EXPECT_EQ(shown, nullptr);
    ASSERT_EQ(ProMdlDisplay(a), 0);
    EXPECT_EQ(windowOf(a), empty);
    EXPECT_TRUE(events.empty()) << "an empty window has nothing to vacate";
}

TEST_F(SessionWindows, UnknownWindowsAreRefusedAndRefreshesCounted) {
    ProMdl a = part("a");
    ASSERT_EQ(ProMdlDisplay(a), 0);
    ProMdl shown = nullptr;
    EXPECT_EQ(ProWindowCurrentSet(7), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProWindowActivate(0), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProWindowRefresh(-1), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProWindowMdlGet(2, &shown), PRO_TK_BAD_INPUTS);
    int second = standin::openEmptyWindow();
    // Opening the second window made it current. Setting window 1 current and activating the
    // second pulls the two states apart, as the flags below show.
    EXPECT_EQ(ProWindowCurrentSet(1), 0);
    EXPECT_EQ(ProWindowActivate(second), 0);
    EXPECT_EQ(ProWindowRefresh(1), 0);
    EXPECT_EQ(ProWindowRefresh(1), 0);
    std::vector<standin::WindowInfo> windows = standin::windowList();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_TRUE(windows[0].current && !windows[0].active);
    EXPECT_TRUE(!windows[1].current && windows[1].active);
    EXPECT_EQ(windows[0].refreshes, 2);
}

TEST_F(SessionWindows, ClosingAWindowFiresTheVacateEventFirst) {
    ProMdl a = part("a");
    int window = 0;
    ASSERT_EQ(standin::openModel("a.prt", nullptr, &window), 0);
    EXPECT_EQ(window, 1);
    EXPECT_EQ(windowOf(a), 1);
    // The event still names the model, so it fires before the window lets go of it.
    ASSERT_EQ(standin::closeWindow(window), 0);
    EXPECT_EQ(events, std::vector<std::string>{"91 1 A"});
    EXPECT_EQ(current(), -1);
    EXPECT_EQ(windowOf(a), -1);
    EXPECT_EQ(standin::closeWindow(window), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionWindows, OpeningAFileRetrievesItIntoANewCurrentWindow) {
    // Version 2 has a component and version 3 has none, so the session lines below show which file
    // was really read.
    ModelBuilder("asm").component(11, "a.prt").write("c:\\lib\\box.asm.2");
    ModelBuilder("asm").write("c:\\lib\\box.asm.3");
    ModelBuilder("prt").write("c:\\lib\\a.prt");
    ProMdl box = nullptr;
    int window = 0;
    ASSERT_EQ(standin::openModel("c:\\lib\\box.asm.2", &box, &window), 0);
    EXPECT_EQ(current(), window);
    EXPECT_EQ(windowOf(box), window);
    // The component stands before the assembly that needs it. A file without a version number is
    // listed as v0.
    EXPECT_EQ(standin::sessionLines(),
              (std::vector<std::string>{"1 a.prt c:\\lib\\a.prt v0", "2 box.asm c:\\lib\\box.asm.2 v2 window 1"}));
    ProMdl again = nullptr;
    // Without a version the name still answers with the model in session, although box.asm.3 is on
    // disk.
    EXPECT_EQ(standin::openModel("c:\\lib\\box.asm", &again), 0);
    EXPECT_EQ(again, box);
    EXPECT_EQ(standin::openModel("c:\\lib\\nothing.prt"), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(standin::openModel("c:\\lib\\box.xyz"), PRO_TK_BAD_INPUTS);
}

// Notes the window it is given and answers non-zero for window 2, which is what ends a visit.
ProError countWindow(int window, void* data) {
    auto* seen = static_cast<std::vector<int>*>(data);
    seen->push_back(window);
    return window == 2 ? PRO_TK_CONTINUE : PRO_TK_NO_ERROR;
}

ProError acceptWindow(int window, void* data) {
    static_cast<std::vector<int>*>(data)->push_back(window);
    return PRO_TK_NO_ERROR;
}

TEST_F(SessionWindows, TheWindowVisitStopsOnTheFirstNonZeroAnswer) {
    std::vector<int> seen;
    // With no window open the visit reports not found and does not call the function.
    EXPECT_EQ(ProWindowsVisit(acceptWindow, &seen), PRO_TK_E_NOT_FOUND);
    EXPECT_TRUE(seen.empty());
    for (int i = 0; i < 3; ++i) {
        standin::openEmptyWindow();
    }
    // Closing 1 of the windows 1, 2 and 3 and opening another gives 2, 3 and 4: a closed window's
    // number is not handed out again.
    ASSERT_EQ(standin::closeWindow(1), 0);
    standin::openEmptyWindow();
    EXPECT_EQ(ProWindowsVisit(acceptWindow, &seen), 0);
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
    seen.clear();
    // Window 2 comes first and answers PRO_TK_CONTINUE, so 3 and 4 are not visited and that answer
    // becomes the result.
    EXPECT_EQ(ProWindowsVisit(countWindow, &seen), PRO_TK_CONTINUE);
    EXPECT_EQ(seen, std::vector<int>{2});
}

int startRegisteringAndFailing(int, char*[], char*, char*, wchar_t[80]) {
    ProNotificationSet(PRO_WINDOW_VACATE_PRE, asHandler(onVacate));
    return -1;
}

TEST_F(SessionWindows, TheHandlersOfAnAddinThatFailedItsStartAreDropped) {
    ProMdl a = part("a");
    ProMdl b = part("b");
    // The fixture's own vacate handler has to go, or it would record the event whatever became of
    // the add-in's.
    ASSERT_EQ(ProNotificationUnset(PRO_WINDOW_VACATE_PRE), 0);
    ASSERT_EQ(standin::startAddin(startRegisteringAndFailing, nullptr), -1);
    ASSERT_EQ(ProMdlDisplay(a), 0);
    ASSERT_EQ(ProMdlDisplay(b), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(SessionErase, KeepsDisplayedModelsAndWhatTheyNeed) {
    // The generic screw.prt lies in c:\lib, outside the work folder, and is found through the
    // search path.
    ASSERT_EQ(ProConfigoptSet(L"search_path", L"c:\\lib"), 0);
    // The box needs shaft and the instance m6, which in turn needs its generic screw. The drawing
    // needs nut and its format a4, and spare needs washer. Nothing needs lone.
    ModelBuilder("asm").component(11, "shaft.prt").component(12, "m6<screw>.prt").write("c:\\work\\box.asm");
    ModelBuilder("drw").drawingModel("nut.prt").format("a4.frm").write("c:\\work\\nut.drw");
    ModelBuilder("asm").component(11, "washer.prt").write("c:\\work\\spare.asm");
    ModelBuilder("prt").columns({}).instance("M6").write("c:\\lib\\screw.prt");
    ModelBuilder("frm").write("c:\\work\\a4.frm");
    for (const char* name : {"shaft", "nut", "washer", "lone"}) {
        ModelBuilder("prt").write(std::string("c:\\work\\") + name + ".prt");
    }
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    ProMdl drawing = retrieved("nut", PRO_DRAWING);
    retrieved("spare", PRO_ASSEMBLY);
    ProMdl lone = retrieved("lone", PRO_PART);
    // Unsaved changes do not protect a model from the erase.
    ASSERT_EQ(standin::markModified(lone), 0);
    ASSERT_EQ(ProMdlDisplay(box), 0);
    int second = 0;
    ASSERT_EQ(ProObjectwindowCreate(L"nut", PRO_DRAWING, &second), 0);
    ASSERT_EQ(ProMdlDisplay(drawing), 0);
    events.clear();

    ASSERT_EQ(ProMdlEraseNotDisplayed(), 0);
    // Washer goes before spare, the assembly it was loaded for. The single "11" line follows the
    // last "10" and repeats its name.
    EXPECT_EQ(events, (std::vector<std::string>{"10 WASHER", "10 SPARE", "10 LONE", "11 LONE"}));
    std::vector<std::string> kept;
    for (const std::string& line : standin::sessionLines()) {
        // Cuts at the second space, so that "2 box.asm c:\lib\box.asm.2 v2" would become "2
        // box.asm"; path, version and window are not compared here.
        kept.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"1 shaft.prt", "2 screw.prt", "3 m6.prt", "4 box.asm", "5 nut.prt",
                                              "6 a4.frm", "7 nut.drw"}));
    ProBoolean modified = PRO_B_FALSE;
    EXPECT_EQ(ProMdlModificationVerify(lone, &modified), PRO_TK_BAD_INPUTS) << "its changes are gone with it";

    events.clear();
    ASSERT_EQ(ProMdlEraseNotDisplayed(), 0);
    EXPECT_TRUE(events.empty()) << "nothing left to erase";
}

TEST_F(SessionErase, OneModelOnlyWhenNothingNeedsIt) {
    ModelBuilder("asm").component(11, "shaft.prt").write("c:\\work\\box.asm");
    ModelBuilder("prt").write("c:\\work\\shaft.prt");
    ModelBuilder("prt").write("c:\\work\\lone.prt");
    ProMdl box = retrieved("box", PRO_ASSEMBLY);
    // Shaft came into the session with box, so it is looked up there, not retrieved.
    ProMdl shaft = standin::findModel("shaft.prt");
    ProMdl lone = retrieved("lone", PRO_PART);
    ASSERT_EQ(ProMdlDisplay(lone), 0);
    events.clear();
    // Two reasons to refuse: box needs shaft, and lone is on display.
    EXPECT_EQ(ProMdlErase(shaft), PRO_TK_E_IN_USE);
    EXPECT_EQ(ProMdlErase(lone), PRO_TK_E_IN_USE);
    EXPECT_TRUE(events.empty());
    // Erasing box frees shaft but leaves it in session, or the next erase would have no model to
    // work on.
    EXPECT_EQ(ProMdlErase(box), 0);
    EXPECT_EQ(ProMdlErase(shaft), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"10 BOX", "11 BOX", "10 SHAFT", "11 SHAFT"}));
    EXPECT_EQ(ProMdlErase(shaft), PRO_TK_BAD_INPUTS);
}

}  // namespace

namespace {

// Handlers that change the session while the host is busy with it.
ProError eraseEverything(ProModelNotifyData*) {
    // Runs while the host is still in the retrieval that raised the event.
    return ProMdlEraseNotDisplayed();
}

ProError showShaftOnErase(ProModelNotifyData*) {
    ProMdl shaft = nullptr;
    if (ProMdlRetrieve(L"shaft", PRO_PART, &shaft) == 0) {
        ProMdlDisplay(shaft);
    }
    return 0;
}

class SessionHandlers : public HostFixture {};

TEST_F(SessionHandlers, AModelErasedByAHandlerDuringItsOpenIsAFailureNotACrash) {
    ModelBuilder("prt").write("c:\\work\\bolt.prt");
    // The event fires before the new model has a window, so the handler's erase takes it along
    // with everything else not displayed.
    ASSERT_EQ(ProNotificationSet(PRO_MDL_RETRIEVE_POST_ALL, asHandler(eraseEverything)), 0);
    ProMdl model = nullptr;
    EXPECT_NE(standin::openModel("bolt.prt", &model), 0);
    EXPECT_EQ(model, nullptr);
    EXPECT_TRUE(standin::windowList().empty());
}

TEST_F(SessionHandlers, AnEraseLeavesWhatAHandlerShowedMeanwhile) {
    ModelBuilder("prt").write("c:\\work\\lone.prt");
    ModelBuilder("prt").write("c:\\work\\shaft.prt");
    ProMdl lone = nullptr;
    ASSERT_EQ(ProMdlRetrieve(L"lone", PRO_PART, &lone), 0);
    // Registered after lone is in session, so the erase starts with lone alone and shaft arrives
    // in the middle of it.
    ASSERT_EQ(ProNotificationSet(PRO_MDL_ERASE_POST, asHandler(showShaftOnErase)), 0);
    ASSERT_EQ(ProMdlEraseNotDisplayed(), 0);
    std::vector<standin::WindowInfo> windows = standin::windowList();
    ASSERT_EQ(windows.size(), 1u);
    ProMdldata data = {};
    EXPECT_EQ(ProMdlDataGet(windows[0].model, &data), 0) << "the window shows a model in session";
}

}  // namespace
