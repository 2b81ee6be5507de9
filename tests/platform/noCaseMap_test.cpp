// The table of names in any letter case, against a plain map of lower-cased names.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "noCaseMap.h"
#include "platform.h"

namespace {

TEST(NoCaseMapTest, FindsANameInAnyCaseAndKeepsItsFirstSpelling) {
    platform::NoCaseMap<int> table;
    EXPECT_EQ(table.find("a.prt"), table.end());
    auto [first, added] = table.try_emplace(std::string("Bolt.PRT"), 1);
    EXPECT_TRUE(added);
    auto [again, addedAgain] = table.try_emplace(std::string_view("bolt.prt"), 2);
    EXPECT_FALSE(addedAgain);
    EXPECT_EQ(again->first, "Bolt.PRT");
    EXPECT_EQ(again->second, 1);
    for (const char* spelling : {"bolt.prt", "BOLT.PRT", "bOlT.pRt"}) {
        ASSERT_NE(table.find(spelling), table.end()) << spelling;
        EXPECT_EQ(table.find(spelling)->second, 1);
    }
    // Only ASCII letters fold; other bytes and lengths differ.
    for (const char* other : {"bolt.prt ", "bolt.pr", "bolt_prt", "bolt.prt\xc4", ""}) {
        EXPECT_EQ(table.find(other), table.end()) << other;
    }
    EXPECT_EQ(table.size(), 1u);
}

// Many names added, some erased and added again, through several growths: every answer
// is that of a map of lower-cased names.
TEST(NoCaseMapTest, AnswersAsAMapOfLowerCasedNamesThroughGrowthAndErasure) {
    platform::NoCaseMap<int> table;
    std::map<std::string, int> expected;
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal joined to
    // a temporary string.
    auto nameOf = [](int i) {
        std::string name(i % 2 ? "P" : "p");
        name.append(std::to_string(i % 7000)).append(".Prt");
        return name;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string name = nameOf(i);
        auto [entry, added] = table.try_emplace(name, i);
        auto [known, expectedAdded] = expected.try_emplace(platform::lowerCase(name), i);
        ASSERT_EQ(added, expectedAdded) << name;
        ASSERT_EQ(entry->second, known->second) << name;
        if (i % 5 == 0) {
            table.erase(table.find(name));
            expected.erase(platform::lowerCase(name));
        }
    }
    EXPECT_EQ(table.size(), expected.size());
    for (int i = 0; i < 7000; ++i) {
        std::string name = platform::lowerCase(nameOf(i));
        auto found = table.find(name);
        auto known = expected.find(name);
        ASSERT_EQ(found == table.end(), known == expected.end()) << name;
        if (found != table.end()) {
            EXPECT_EQ(found->second, known->second) << name;
        }
    }
    table.erase(table.end());
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(nameOf(1)), table.end());
    table.reserve(100);
    EXPECT_TRUE(table.try_emplace(nameOf(1), 5).second);
    EXPECT_EQ(table.find(nameOf(1))->second, 5);
}

}  // namespace
