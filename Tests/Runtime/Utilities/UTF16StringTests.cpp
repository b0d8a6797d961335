/*
 * Checks how UTF16String converts UTF-8 and who owns the resulting buffer. A string either owns a
 * labelled buffer or merely points at the caller's units, and the tests follow data, length, owns
 * and label through construction, copying, assignment and views.
 */
#include "Runtime/Utilities/UTF16String.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<uint16_t> Units(const UTF16String& s)
{
    // Also works for an empty string, as null plus a length of 0 gives an empty range.
    return std::vector<uint16_t>(s.data, s.data + s.length);
}
} // namespace

TEST(UTF16String, ConvertsUTF8IntoAnOwnedBuffer)
{
    const UTF16String s("a\xC3\xA9\xE2\x82\xAC", kMemUTF16String);
    EXPECT_EQ((std::vector<uint16_t>{'a', 0xE9, 0x20AC}), Units(s));
    EXPECT_TRUE(s.owns);
    EXPECT_EQ(kMemUTF16String, s.label);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(s.data) % 16);
}

TEST(UTF16String, EmptyOrIllFormedTextGivesNoBuffer)
{
    // The last text starts with two valid letters, yet the illegal bytes after them discard the
    // whole result.
    const char* texts[] = {"", nullptr, "ok\xC0\x80"};
    for (const char* text : texts)
    {
        const UTF16String s(text);
        EXPECT_EQ(nullptr, s.data);
        EXPECT_EQ(0, s.length);
        EXPECT_FALSE(s.owns);
    }
}

TEST(UTF16String, CopiesTakeTheirOwnBufferAndLabel)
{
    const UTF16String source("hello", kMemUTF16String);
    const UTF16String copy(source, kMemString);
    EXPECT_NE(source.data, copy.data);
    EXPECT_EQ(Units(source), Units(copy));
    EXPECT_TRUE(copy.owns);
    EXPECT_EQ(kMemString, copy.label);

    UTF16String target("previous", kMemTempAlloc);
    target = source;
    EXPECT_EQ(Units(source), Units(target));
    // Assignment copies the text but keeps the target's own label.
    EXPECT_EQ(kMemTempAlloc, target.label);

    target = UTF16String();
    EXPECT_EQ(nullptr, target.data);
    EXPECT_FALSE(target.owns);

    UTF16String self("self");
    // The buffer must not be released before it has been read, as source and target are the same.
    self = *&self;
    EXPECT_EQ((std::vector<uint16_t>{'s', 'e', 'l', 'f'}), Units(self));
}

TEST(UTF16String, ViewsNeverOwnAndCopiesOfViewsDo)
{
    const uint16_t managed[] = {'x', 'y', 'z'};
    // Starts with a buffer of its own, so that setting the view has to replace an owned one.
    UTF16String view("owned first");
    view.SetView(managed, 3);
    EXPECT_EQ(managed, view.data);
    EXPECT_EQ(3, view.length);
    EXPECT_FALSE(view.owns);

    const UTF16String copy(view);
    EXPECT_NE(managed, copy.data);
    EXPECT_TRUE(copy.owns);

    view.SetView(nullptr, 0);
    EXPECT_EQ(nullptr, view.data);
    EXPECT_EQ(0, view.length);
}

TEST(UTF16String, AssignUsesTheGivenLength)
{
    UTF16String s;
    s.Assign("abcdef", 3);
    EXPECT_EQ((std::vector<uint16_t>{'a', 'b', 'c'}), Units(s));
    s.Assign("\xE2\x82\xAC\xE2\x82", 5); // truncated tail dropped
    EXPECT_EQ((std::vector<uint16_t>{0x20AC}), Units(s));
    s.Assign("abc", 0);
    EXPECT_EQ(nullptr, s.data);
}
