// The generic checks from the menu: the structure settings they force and give back,
// and the logging notifications they take out of the way for the check and register
// again as the restored settings say.
#include <string>
#include <vector>

#include "ProMdl.h"
#include "commands/commandFixture.h"
#include "modelSession.h"
#include "notify.h"
#include "settings.h"
#include "standin.h"
#include "support/modelBuilder.h"

namespace {

class CheckCommandsTest : public FullMenuFixture {
  protected:
    void SetUp() override {
        FullMenuFixture::SetUp();
        // A generic with two instances and the index file its save writes.
        ModelBuilder("prt", "SCREW")
            .columns({"D"})
            .instance("M6", {}, 0)
            .instance("M8", {}, 0)
            .write("c:\\work\\screw.prt");
        ProMdl screw = open("c:\\work\\screw.prt");
        ASSERT_EQ(standin::saveModel(screw), PRO_TK_NO_ERROR);
        ASSERT_TRUE(fileExists("c:\\work\\work.idx"));
        freshSession();
    }

    // Registers the handlers as the settings say, as start-up and a reload do.
    static void registerAsSet(int useNotification, int debug) {
        settings.USE_NOTIFICATION = useNotification;
        settings.TRACE_DEBUG_ON = debug;
        setOrUnsetNotifications();
    }
};

const std::vector<std::string> unsetLogging = {"Unset 19", "Unset 18", "Unset 3",  "Unset 11",
                                               "Unset 10", "Unset 22", "Unset 36", "Unset 24"};
const std::vector<std::string> setLogging = {"Set 19", "Set 18", "Set 3", "Set 11", "Set 10", "Set 22", "Set 36"};

// The logging set is out of the way while a check runs, unless the debug trace wants
// it, and registered again afterwards when USE_NOTIFICATION is on; the settings are
// those from before the command.
TEST_F(CheckCommandsTest, TheChecksReRegisterTheLoggingNotifications) {
    auto with = [](std::vector<std::string> calls, const std::vector<std::string>& more) {
        calls.insert(calls.end(), more.begin(), more.end());
        return calls;
    };
    struct Case {
        const char* button;
        const char* command;
        int useNotification;
        int debug;
        std::vector<std::string> calls;
        bool loggedDuringCheck;
    } cases[] = {
        {"CheckActiveGeneric", "CheckActiveGeneric", 1, -1, with(unsetLogging, setLogging), false},
        {"CheckActiveGeneric", "CheckActiveGeneric", 1, 1, setLogging, true},
        {"CheckActiveGeneric", "CheckActiveGeneric", -1, -1, unsetLogging, false},
        {"CheckForWrongGenerics", "CheckWrongGenerics", 1, -1, with(unsetLogging, setLogging), false},
        {"CheckForWrongGenerics", "CheckWrongGenerics", 1, 1, setLogging, true},
        {"CheckForWrongGenerics", "CheckWrongGenerics", -1, -1, unsetLogging, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " notification " + std::to_string(c.useNotification) + " debug " +
                     std::to_string(c.debug));
        freshSession();
        registerAsSet(c.useNotification, c.debug);
        if (std::string(c.button) == "CheckActiveGeneric") {
            open("c:\\work\\screw.prt");
        }
        std::string before = settingsText();
        size_t from = standin::callLog().size();
        ASSERT_EQ(press(c.button), standin::Press::Ran);
        EXPECT_EQ(registrationsSince(from), c.calls);
        std::string trace = traceText(std::string(c.command) + ".txt");
        bool logged = false;
        for (size_t i = from; i < standin::callLog().size(); ++i) {
            const standin::CallRecord& call = standin::callLog()[i];
            logged = logged || (call.event && std::string(call.function) == "PRO_MDL_RETRIEVE_POST");
        }
        EXPECT_EQ(logged, c.loggedDuringCheck);
        EXPECT_TRUE(trace.find("check generic <") != std::string::npos) << trace;
        EXPECT_EQ(settingsText(), before);
        EXPECT_EQ(shownFiles(), std::vector<std::string>{"c:\\Melgrun\\trace\\" + std::string(c.command) + ".txt"});
        EXPECT_EQ(messages().back(), closingMessage(c.command));
    }
}

// Without a current model the active check shows only its closing message; the
// notifications are still put back as the settings say.
TEST_F(CheckCommandsTest, TheActiveCheckWithoutAModelOnlySaysItRan) {
    registerAsSet(1, -1);
    std::string before = settingsText();
    size_t from = standin::callLog().size();
    ASSERT_EQ(call("CheckActiveGeneric"), standin::Press::Ran);
    EXPECT_FALSE(hasTraceFile("CheckActiveGeneric"));
    EXPECT_EQ(messages(), std::vector<std::string>{closingMessage("CheckActiveGeneric")});
    EXPECT_EQ(registrationsSince(from).back(), "Set 36");
    EXPECT_EQ(settingsText(), before);
}

// The feature-regeneration-failure handler stays registered through the check, so a
// generic whose retrieval fails to regenerate is opened though its index file agrees.
TEST_F(CheckCommandsTest, ARegenerationFailureDuringTheCheckIsStillSeen) {
    ModelBuilder gear("prt", "GEAR");
    gear.feature(12, 917).columns({"D"}).instance("G1", {}, 0);
    gear.write("c:\\work\\gear.prt");
    ProMdl model = open("c:\\work\\gear.prt");
    ASSERT_EQ(standin::saveModel(model), PRO_TK_NO_ERROR);
    freshSession();
    gear.regenerationOnRetrieval(-55, {12}).write("c:\\work\\gear.prt.2");
    registerAsSet(-1, -1);
    ASSERT_EQ(press("CheckForWrongGenerics"), standin::Press::Ran);
    std::vector<std::string> shown;
    for (const standin::WindowInfo& window : standin::windowList()) {
        shown.push_back(window.model == standin::findModel("gear.prt") ? "gear.prt" : "other");
    }
    EXPECT_EQ(shown, std::vector<std::string>{"gear.prt"});
}

}  // namespace
