// Host arrays and the narrow/wide text copies of the stand-in toolkit.
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "ProToolkit.h"
#include "support/fixture.h"

namespace {

// These tests drive the array calls and the bounded text copies directly and check both the
// returned code and what is left in memory. A ProArray handle points at its first element, so the
// tests cast it to read the contents. Growing may move the block, which is why the calls that add
// take the handle's address. Tests that watch for leaks compare standin::liveArrays() before and
// after.
class HostArrays : public HostFixture {};

std::vector<int> contents(ProArray array) {
    // If the size call fails, the -1 stays and the result is an empty vector, so no element is
    // read through a bad handle.
    int size = -1;
    EXPECT_EQ(ProArraySizeGet(array, &size), 0);
    const int* elements = static_cast<const int*>(array);
    return std::vector<int>(elements, elements + (size > 0 ? size : 0));
}

TEST_F(HostArrays, AppendsInsertsAndGrowsKeepingEveryElement) {
    // The count is compared with this starting value and not with zero, as other arrays may be
    // alive.
    int before = standin::liveArrays();
    ProArray array = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, &array), 0);
    EXPECT_EQ(standin::liveArrays(), before + 1);
    EXPECT_TRUE(contents(array).empty());

    int one = 1, two = 2, zero = 0, five = 5;
    // Index -1 appends; another index inserts before the element there. The contents go 1, then 1
    // 2, then 0 1 2, then 0 1 2 5, and the pair inserted at 2 gives 0 1 7 8 2 5.
    ASSERT_EQ(ProArrayObjectAdd(&array, -1, 1, &one), 0);
    ASSERT_EQ(ProArrayObjectAdd(&array, -1, 1, &two), 0);
    ASSERT_EQ(ProArrayObjectAdd(&array, 0, 1, &zero), 0);
    ASSERT_EQ(ProArrayObjectAdd(&array, 3, 1, &five), 0);  // index == size appends
    int pair[] = {7, 8};
    ASSERT_EQ(ProArrayObjectAdd(&array, 2, 2, pair), 0);
    EXPECT_EQ(contents(array), (std::vector<int>{0, 1, 7, 8, 2, 5}));

    // Many appends move the block again and again; each element must survive, also
    // when the added element is read from the array itself.
    std::vector<int> expected = contents(array);
    for (int i = 0; i < 1000; ++i) {
        // The source lies inside the array that grows: i % 3 picks 0, 1 or 7 from its front. The
        // value must be taken before the old block is released, or a moving append would copy
        // freed memory.
        ASSERT_EQ(ProArrayObjectAdd(&array, -1, 1, static_cast<int*>(array) + (i % 3)), 0);
        expected.push_back(expected[static_cast<size_t>(i % 3)]);
    }
    EXPECT_EQ(contents(array), expected);

    ASSERT_EQ(ProArrayFree(&array), 0);
    // Freeing through the handle's address also clears the caller's handle.
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(standin::liveArrays(), before);
}

TEST_F(HostArrays, AllocatedElementsAreZeroFilled) {
    ProArray array = nullptr;
    ASSERT_EQ(ProArrayAlloc(3, sizeof(double), 1, &array), 0);
    int size = 0;
    ASSERT_EQ(ProArraySizeGet(array, &size), 0);
    ASSERT_EQ(size, 3);
    for (int i = 0; i < 3; ++i) {
        // An element that is all zero bytes reads as 0.0.
        EXPECT_EQ(static_cast<double*>(array)[i], 0.0);
    }
    ASSERT_EQ(ProArrayFree(&array), 0);
}

// Room the host fills in place is zero-filled, in the block that has room left as in
// a new one, and the elements before it are kept when the block moves.
TEST_F(HostArrays, AppendedRoomIsZeroFilledAndKeepsTheElements) {
    ProArray array = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, &array), 0);
    for (int value : {1, 2, 3}) {
        ASSERT_EQ(ProArrayObjectAdd(&array, -1, 1, &value), 0);
    }
    // Grown by doubling: room for a fourth element is left in the block.
    void* block = array;
    void* room = nullptr;
    // The call adds the elements itself and hands back the address of the first new one.
    // Capacities of 1, 2 and 4 leave one place after three elements, so this append must not move
    // the block.
    ASSERT_EQ(standin::hostArrayAppendRoom(&array, 1, &room), 0);
    EXPECT_EQ(array, block);
    EXPECT_EQ(room, static_cast<int*>(array) + 3);
    EXPECT_EQ(contents(array), (std::vector<int>{1, 2, 3, 0}));
    // The value written through the returned pointer must outlast the move that the next append
    // forces.
    static_cast<int*>(room)[0] = 9;
    // 4 elements and 1000 new ones need more than the block holds, so the handle must change and
    // the new room starts at index 4.
    ASSERT_EQ(standin::hostArrayAppendRoom(&array, 1000, &room), 0);
    EXPECT_NE(array, block);
    EXPECT_EQ(room, static_cast<int*>(array) + 4);
    std::vector<int> expected = {1, 2, 3, 9};
    expected.resize(1004, 0);
    EXPECT_EQ(contents(array), expected);
    // A count of zero succeeds and changes nothing, while a negative count is refused.
    ASSERT_EQ(standin::hostArrayAppendRoom(&array, 0, &room), 0);
    EXPECT_EQ(contents(array).size(), 1004u);
    EXPECT_EQ(standin::hostArrayAppendRoom(&array, -1, &room), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(standin::hostArrayAppendRoom(&array, 1, nullptr), PRO_TK_BAD_INPUTS);
    ASSERT_EQ(ProArrayFree(&array), 0);
    // The free above has set the handle to null, so this is the null case.
    EXPECT_EQ(standin::hostArrayAppendRoom(&array, 1, &room), PRO_TK_BAD_INPUTS);
}

TEST_F(HostArrays, NullFreedAndForeignHandlesAnswerBadInputs) {
    ProArray freed = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, &freed), 0);
    // ProArrayFree clears the variable it is given, so a copy is needed to keep the address of the
    // freed array.
    ProArray stale = freed;
    ASSERT_EQ(ProArrayFree(&freed), 0);
    int onStack[4] = {};
    int before = standin::liveArrays();

    struct Case {
        const char* name;
        // The foreign handle points into the middle of a stack array: readable memory that the
        // host never allocated.
        ProArray handle;
    } cases[] = {{"null", nullptr}, {"freed", stale}, {"foreign", onStack + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 42 shows that a refused call leaves the output as it was.
        int size = 42;
        EXPECT_EQ(ProArraySizeGet(c.handle, &size), PRO_TK_BAD_INPUTS);
        EXPECT_EQ(size, 42);
        int value = 1;
        // The calls take the handle by address and may rewrite it, so they work on a copy of the
        // case's handle.
        ProArray handle = c.handle;
        EXPECT_EQ(ProArrayObjectAdd(&handle, -1, 1, &value), PRO_TK_BAD_INPUTS);
        EXPECT_EQ(ProArrayFree(&handle), PRO_TK_BAD_INPUTS);
    }
    EXPECT_EQ(ProArrayFree(nullptr), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(standin::liveArrays(), before);
}

TEST_F(HostArrays, RefusesBadArguments) {
    ProArray array = nullptr;
    EXPECT_EQ(ProArrayAlloc(0, 0, 1, &array), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProArrayAlloc(-1, 4, 1, &array), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProArrayAlloc(0, 4, 1, nullptr), PRO_TK_BAD_INPUTS);
    // The refused allocations must leave the output handle untouched.
    EXPECT_EQ(array, nullptr);

    ASSERT_EQ(ProArrayAlloc(1, sizeof(int), 1, &array), 0);
    int value = 3;
    // The array has one element, so index 1 would append and 2 is past the end. Of the negative
    // indexes -1 means append and -2 is refused. A count of zero is refused here, unlike in
    // hostArrayAppendRoom.
    EXPECT_EQ(ProArrayObjectAdd(&array, 2, 1, &value), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProArrayObjectAdd(&array, -2, 1, &value), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProArrayObjectAdd(&array, -1, 0, &value), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProArrayObjectAdd(&array, -1, 1, nullptr), PRO_TK_BAD_INPUTS);
    // After the four refusals the single zero-filled element is still the whole contents.
    EXPECT_EQ(contents(array), std::vector<int>{0});
    ASSERT_EQ(ProArrayFree(&array), 0);
}

TEST_F(HostArrays, MaxCountDependsOnTheElementSize) {
    int small = 0;
    int large = 0;
    ASSERT_EQ(ProArrayMaxCountGet(sizeof(int), &small), 0);
    ASSERT_EQ(ProArrayMaxCountGet(sizeof(ProPath), &large), 0);
    EXPECT_GT(large, 1000);
    // The larger the element, the fewer fit in one array, so the limit for int must exceed the one
    // for ProPath.
    EXPECT_GT(small, large);
    EXPECT_EQ(ProArrayMaxCountGet(0, &small), PRO_TK_BAD_INPUTS);
}

TEST_F(HostArrays, WideStringArraysHoldCopiesAndFreeThem) {
    int before = standin::liveArrays();
    wchar_t** list = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(wchar_t*), 1, reinterpret_cast<ProArray*>(&list)), 0);
    wchar_t first[] = L"first";
    wchar_t empty[] = L"";
    // The second entry is empty: it must still get a string of its own, not a null pointer.
    wchar_t* entries[] = {first, empty};
    ASSERT_EQ(ProWstringArrayObjectAdd(&list, 2, entries), 0);
    first[0] = L'F';  // the array holds its own copy

    int size = 0;
    ASSERT_EQ(ProArraySizeGet(list, &size), 0);
    ASSERT_EQ(size, 2);
    EXPECT_STREQ(list[0], L"first");
    EXPECT_STREQ(list[1], L"");
    // Together with the changed first letter this shows that the strings are duplicated, not just
    // their pointers stored.
    EXPECT_NE(list[0], first);

    EXPECT_EQ(ProWstringArrayObjectAdd(nullptr, 1, entries), PRO_TK_BAD_INPUTS);
    ASSERT_EQ(ProWstringArrayFree(list), 0);
    EXPECT_EQ(standin::liveArrays(), before);
    // ProWstringArrayFree takes the list by value, so the variable still holds the old address and
    // the second call tests a freed list.
    EXPECT_EQ(ProWstringArrayFree(list), PRO_TK_BAD_INPUTS);

    // A list of other elements is not a wide string list.
    ProArray ints = nullptr;
    ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, &ints), 0);
    wchar_t** notStrings = static_cast<wchar_t**>(ints);
    EXPECT_EQ(ProWstringArrayObjectAdd(&notStrings, 1, entries), PRO_TK_BAD_INPUTS);
    ASSERT_EQ(ProArrayFree(&ints), 0);
}

TEST_F(HostArrays, NarrowToWideCopiesAreBounded) {
    // The capacity counts the terminator: "abcd" into 4 leaves "abc" and reports
    // PRO_TK_LINE_TOO_LONG, and with a capacity of 1 there is room for the terminator alone.
    struct Case {
        const char* in;
        int capacity;
        std::wstring out;
        ProError code;
    } cases[] = {
        {"abc", 4, L"abc", 0},
        {"abcd", 4, L"abc", PRO_TK_LINE_TOO_LONG},
        {"", 1, L"", 0},
        {"a", 1, L"", PRO_TK_LINE_TOO_LONG},
        {"caf\xE9", 8, L"caf\xE9", 0},  // Latin-1: the byte is the character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        wchar_t buffer[16];
        // The filler makes a write past the capacity visible, since the buffer is larger than any
        // capacity in the table.
        std::wmemset(buffer, L'#', 16);
        EXPECT_EQ(ProStringToWstringN(buffer, c.in, c.capacity), c.code);
        EXPECT_EQ(std::wstring(buffer), c.out);
        EXPECT_EQ(buffer[c.capacity], L'#');  // nothing written past the field
    }
    wchar_t buffer[8] = L"old";
    EXPECT_EQ(ProStringToWstringN(buffer, nullptr, 8), PRO_TK_BAD_INPUTS);
    // A null source is refused, yet the target is emptied, so a caller that ignores the code does
    // not read the old text.
    EXPECT_STREQ(buffer, L"");
}

TEST_F(HostArrays, WideToNarrowCopiesAreBounded) {
    // The same bounds hold in the other direction. A character that one Latin-1 byte cannot hold
    // becomes "?", and the call still reports success.
    struct Case {
        std::wstring in;
        int capacity;
        std::string out;
        ProError code;
    } cases[] = {
        {L"abc", 4, "abc", 0},
        {L"abcde", 4, "abc", PRO_TK_LINE_TOO_LONG},
        {L"caf\xE9", 8, "caf\xE9", 0},
        {L"\x20AC", 4, "?", 0},  // beyond Latin-1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        char buffer[16];
        std::memset(buffer, '#', 16);
        EXPECT_EQ(ProWstringToStringN(buffer, c.in.c_str(), c.capacity), c.code);
        EXPECT_EQ(std::string(buffer), c.out);
        EXPECT_EQ(buffer[c.capacity], '#');
    }
    char buffer[8] = "old";
    EXPECT_EQ(ProWstringToStringN(buffer, nullptr, 8), PRO_TK_BAD_INPUTS);
    // Here too a null source empties the target.
    EXPECT_STREQ(buffer, "");
}

}  // namespace
