// What Tab offers at vkhost's prompt for a line and a cursor.
#include <string>
#include <vector>

#include "app/shell.h"
#include "standin.h"
#include "support/fixture.h"

namespace {

// The fixture fills c:\work with two versions of a part, an assembly and two folders, one of them
// with a blank in its name, and starts the add-in so that its buttons exist. The tests pass a line
// and a cursor to vkhost::complete and compare the candidates and the start, the offset at which
// the replaced word begins. As the cases show, command, button and function names match with case,
// while paths match without it.
class PromptCompletion : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeFile("c:\\work\\bolt.prt.1", "");
        writeFile("c:\\work\\bolt.prt.2", "");
        writeFile("c:\\work\\Box.asm", "");
        makeFolder("c:\\work\\Sub");
        makeFolder("c:\\work\\my folder");
        writeFile("c:\\work\\my folder\\gear.prt", "");
        ASSERT_EQ(startAddin(), 0);
    }
};

TEST_F(PromptCompletion, OffersWhatTheWordBeforeTheCursorCanBecome) {
    // A marker, not a usable offset: the loop turns it into line.size() before the call.
    const size_t end = std::string::npos;
    struct Case {
        const char* line;
        size_t cursor;  // end: the line's end
        size_t start;
        std::vector<std::string> candidates;
    };
    // In "press ShowStructure extra" the cursor 8 stands after "Sh", so the word starts at 6, its
    // prefix is "Sh" and both Show buttons fit; the text behind the cursor plays no part. A path
    // keeps the letters as typed and takes the rest from the disk: "cd s" offers "sub\" for the
    // folder Sub.
    const std::vector<Case> cases = {
        {"jo", end, 0, {"journal"}},
        {"p", end, 0, {"param", "pick", "press", "pwd"}},
        {"  pr", end, 2, {"press"}},
        {"pressed", end, 0, {}},
        {"# jo", end, 0, {}},
        {"press Show", end, 6, {"ShowReference", "ShowStructure"}},
        {"call  O", end, 6, {"OpenReferences"}},
        {"press show", end, 6, {}},
        {"press ShowStructure extra", 8, 6, {"ShowReference", "ShowStructure"}},
        {"fail ProMdlSa", end, 5, {"ProMdlSave"}},
        {"fail ProMdlEr", end, 5, {"ProMdlErase", "ProMdlEraseNotDisplayed"}},
        {"fail ProMdlSave -1 Pro", end, 5, {}},
        {"journal ProArrayF", end, 8, {"ProArrayFree"}},
        {"journal promdlsave", end, 8, {}},
        {"cd ", end, 3, {"my folder\\", "Sub\\"}},
        {"cd s", end, 3, {"sub\\"}},
        {"cd c:\\WORK\\S", end, 3, {"c:\\WORK\\Sub\\"}},
        {"ls c:\\work\\my f", end, 3, {"c:\\work\\my folder\\"}},
        {"ls c:\\work\\my folder\\", end, 3, {"c:\\work\\my folder\\gear.prt"}},
        {"open b", end, 5, {"bolt.prt.1", "bolt.prt.2", "box.asm"}},
        {"open B", end, 5, {"Bolt.prt.1", "Bolt.prt.2", "Box.asm"}},
        {"open c:/work/bolt", end, 5, {"c:/work/bolt.prt.1", "c:/work/bolt.prt.2"}},
        {"ls c:", end, 3, {"c:\\"}},
        {"ls q:\\", end, 3, {}},
        {"cd c:\\no\\such\\", end, 3, {}},
        {"trace Vo", end, 6, {"Vostrakel.txt"}},
        {"trace c:\\", end, 6, {}},
        {"modify b", end, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        vkhost::Completion found = vkhost::complete(line, c.cursor == end ? line.size() : c.cursor);
        EXPECT_EQ(found.candidates, c.candidates);
        EXPECT_EQ(found.start, c.start);
    }
}

// With no prefix nothing is filtered out, so the count must equal that of commands().
TEST_F(PromptCompletion, AnEmptyLineOffersEveryCommand) {
    vkhost::Completion found = vkhost::complete("", 0);
    EXPECT_EQ(found.start, 0u);
    ASSERT_EQ(found.candidates.size(), vkhost::commands().size());
    EXPECT_EQ(found.candidates.front(), "answer");
    EXPECT_EQ(found.candidates.back(), "window");
}

// The buttons are the menu bar's as it stands: none before the add-in made its menu.
TEST_F(PromptCompletion, ButtonsComeFromTheMenuBarAsItStands) {
    // SetUp has already started the add-in, so it must be stopped to reach a menu bar without its
    // buttons.
    stopAddin();
    EXPECT_TRUE(vkhost::complete("press ", 6).candidates.empty());
    ASSERT_EQ(startAddin(), 0);
    EXPECT_EQ(vkhost::complete("press ", 6).candidates,
              (std::vector<std::string>{"OpenReferences", "ShowReference", "ShowStructure"}));
}

}  // namespace
