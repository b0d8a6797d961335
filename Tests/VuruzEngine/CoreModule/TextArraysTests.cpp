/*
 * Checks the lengths that text arrays get when they are resized to a given size or grown by one
 * step, and which forms accept a missing array.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/TextArrays.h"

namespace
{
typedef TextArrays<int32_t> Codes;

class TextArraysTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
};
} // namespace

TEST_F(TextArraysTest, ASizeRoundsToAPowerOfTwoUpTo1024ThenAdds256)
{
    const struct
    {
        // 5 rounds up to 8 and 1024 is already a power of two. Past that, 256 is added instead:
        // 1025 gives 1281 and 3000 gives 3256.
        int32_t size;
        uintptr_t length;
    } cases[] = {{0, 0}, {1, 1}, {5, 8}, {1024, 1024}, {1025, 1281}, {3000, 3256}};
    for (const auto& row : cases)
    {
        ScriptingArray* array = nullptr; // the to-a-size form creates a missing array
        Codes::ResizeTo(&array, row.size);
        ASSERT_NE(nullptr, array);
        EXPECT_EQ(row.length, array->length) << "size " << row.size;
    }
}

TEST_F(TextArraysTest, GrowingByOneStepHasNoUpperLimitAndKeepsTheElements)
{
    const struct
    {
        // A length that is already a power of two still moves to the next one, 8 to 16, and 1024
        // doubles rather than gaining 256.
        int32_t length;
        uintptr_t grown;
    } cases[] = {{0, 1}, {8, 16}, {16, 32}, {1024, 2048}};
    for (const auto& row : cases)
    {
        ScriptingArray* array = vo2rod_collections::NewArray<int32_t>(row.length);
        // Marks the last element, the first to be lost if the copy were too short. An empty array
        // has none to mark.
        if (row.length > 0)
            vo2rod_collections::Elements<int32_t>(array)[row.length - 1] = 77;
        Codes::Grow(&array);
        EXPECT_EQ(row.grown, array->length) << "length " << row.length;
        if (row.length > 0)
        {
            EXPECT_EQ(77, vo2rod_collections::Elements<int32_t>(array)[row.length - 1]);
        }
    }
}

TEST_F(TextArraysTest, UnroundedToTheCurrentLengthKeepsTheSameArray)
{
    ScriptingArray* array = vo2rod_collections::NewArray<ScriptingObject*>(24);
    ScriptingArray* before = array;
    // Unrounded, 24 equals the present length and nothing is replaced; rounded, the same request
    // becomes 32 and needs a new array.
    TextArrays<ScriptingObject*>::ResizeRounded(&array, 24, false);
    EXPECT_EQ(before, array);
    TextArrays<ScriptingObject*>::ResizeRounded(&array, 24, true);
    EXPECT_EQ(32u, array->length);
}

TEST_F(TextArraysTest, TheFormsThatReadTheLengthRaiseForAMissingArray)
{
    ScriptingArray* array = nullptr;
    // Growing starts from the present length, so a null array raises here, although ResizeTo would
    // create one.
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { Codes::Grow(&array); }).klass);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { Codes::ResizeRounded(&array, 4, true); }).klass);
}
