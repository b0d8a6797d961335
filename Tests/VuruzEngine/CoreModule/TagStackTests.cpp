/*
 * Pins down the edge cases of a stack that is a plain struct around a managed array. The index
 * counts the entries, so the current item sits one slot below it. Add and Remove treat slot 0 as a
 * floor and drop what does not fit, while Push and Pop grow the array and can empty the stack.
 * Several tests write or read slots directly, to tell a value taken from the array apart from a
 * zero made up for the caller.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/TagStack.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

namespace
{
typedef TagStackOps<int32_t> Ints;
typedef TagStackOps<VuruzEngine_Color32> Colors;

// As the text component makes its stacks: over a new 16-element array.
Typeset_TagStack<int32_t> NewIntStack(int32_t length = 16)
{
    // The braces zero the fields before the constructor takes the array. A length of 0 gives a
    // stack that is full from the start.
    Typeset_TagStack<int32_t> stack{};
    Ints::ctor(&stack, vo2rod_collections::NewArray<int32_t>(length));
    return stack;
}

// Ignores the index, so it also shows values left above the top. The slot must lie inside the
// array.
int32_t SlotOf(const Typeset_TagStack<int32_t>& stack, int32_t slot)
{
    return vo2rod_collections::Elements<int32_t>(stack.itemStack)[slot];
}

class TagStackTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureCoreModuleTestRuntime()); }
};
} // namespace

TEST_F(TagStackTest, RemoveNeverTakesTheDefaultAway)
{
    Typeset_TagStack<int32_t> stack = NewIntStack();
    // The default fills slot 0 and 700 fills slot 1. The first Remove steps the index from 2 to 1
    // and returns 400; later ones stay at 1.
    Ints::SetDefault(&stack, 400);
    Ints::Add(&stack, 700);
    EXPECT_EQ(400, Ints::Remove(&stack));
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(400, Ints::Remove(&stack));
        EXPECT_EQ(1, stack.index);
    }
    EXPECT_EQ(400, Ints::CurrentItem(&stack));
}

TEST_F(TagStackTest, RemoveOnAnEmptyStackStandsOnSlotZero)
{
    Typeset_TagStack<int32_t> stack = NewIntStack();
    // Written behind the stack's back while its index is 0, so the 9 can come from nowhere but
    // slot 0. Remove then lifts the index to 1.
    vo2rod_collections::Elements<int32_t>(stack.itemStack)[0] = 9;
    EXPECT_EQ(9, Ints::Remove(&stack));
    EXPECT_EQ(1, stack.index);
}

// Kept as the text engine has it: a dropped opening tag still has its closing tag step down.
TEST_F(TagStackTest, AFullStackDropsTheValueButItsRemoveStillPopsTheLevelBelow)
{
    Typeset_TagStack<int32_t> stack = NewIntStack();
    Ints::SetDefault(&stack, 0);
    // With the default in slot 0, levels 1 to 15 fill the other slots, so that slot n holds n.
    for (int32_t level = 1; level <= 15; ++level)
        Ints::Add(&stack, level);
    Ints::Add(&stack, 16); // the 17th value has no slot
    EXPECT_EQ(16, stack.index);
    EXPECT_EQ(15, Ints::CurrentItem(&stack));
    // The index goes from 16 to 15, which makes slot 14 current although level 15 was never
    // closed.
    EXPECT_EQ(14, Ints::Remove(&stack)); // the closing tag of the dropped one
}

TEST_F(TagStackTest, PushOnAFullStackDoublesTheArrayKeepingItsSlots)
{
    Typeset_TagStack<int32_t> stack = NewIntStack();
    for (int32_t i = 0; i < 16; ++i)
        Ints::Push(&stack, 100 + i);
    // Growth puts a new array in the struct, so an array pointer taken earlier no longer belongs
    // to the stack.
    ScriptingArray* before = stack.itemStack;
    Ints::Push(&stack, 116);
    EXPECT_NE(before, stack.itemStack);
    EXPECT_EQ(32u, stack.itemStack->length);
    EXPECT_EQ(32, stack.m_Capacity);
    for (int32_t i = 0; i <= 16; ++i)
        EXPECT_EQ(100 + i, SlotOf(stack, i)) << "slot " << i;
    EXPECT_EQ(17, stack.index);
}

TEST_F(TagStackTest, PushOnANeverConstructedStackMakesFourSlots)
{
    // The array is null and the capacity 0, so doubling would give no room; Push starts with four
    // slots instead.
    Typeset_TagStack<int32_t> stack{};
    Ints::Push(&stack, 5);
    ASSERT_NE(nullptr, stack.itemStack);
    EXPECT_EQ(4u, stack.itemStack->length);
    EXPECT_EQ(4, stack.m_Capacity);
    EXPECT_EQ(5, Ints::Pop(&stack));
}

TEST_F(TagStackTest, PopOnAnEmptyStackReturnsTheZeroValueAndChangesNothing)
{
    Typeset_TagStack<VuruzEngine_Color32> stack{};
    Colors::ctor(&stack, vo2rod_collections::NewArray<VuruzEngine_Color32>(16));
    // A non-zero slot 0 proves that Pop returns a zero value of its own here, where Remove would
    // return that slot.
    vo2rod_collections::Elements<VuruzEngine_Color32>(stack.itemStack)[0] = VuruzEngine_Color32{1, 2, 3, 4};
    const VuruzEngine_Color32 popped = Colors::Pop(&stack);
    EXPECT_EQ(0, popped.r | popped.g | popped.b | popped.a);
    EXPECT_EQ(0, stack.index);
    EXPECT_EQ(16, stack.m_Capacity);
}

TEST_F(TagStackTest, PopVacatesItsSlotWithTheZeroValue)
{
    Typeset_TagStack<int32_t> stack = NewIntStack();
    Ints::Push(&stack, 3);
    Ints::Push(&stack, 8);
    EXPECT_EQ(8, Ints::Pop(&stack));
    EXPECT_EQ(0, SlotOf(stack, 1));
    EXPECT_EQ(3, Ints::CurrentItem(&stack));
}

TEST_F(TagStackTest, PriorItemFallsBackToSlotZeroBelowTwoEntries)
{
    Typeset_TagStack<int32_t> stack = NewIntStack();
    // With one entry there is nothing below it, so slot 0 answers. With three, the prior item is
    // slot 1, which holds 2.
    Ints::SetDefault(&stack, 1);
    EXPECT_EQ(1, Ints::PriorItem(&stack));
    Ints::Add(&stack, 2);
    EXPECT_EQ(1, Ints::PriorItem(&stack));
    Ints::Add(&stack, 3);
    EXPECT_EQ(2, Ints::PriorItem(&stack));
    EXPECT_EQ(3, Ints::CurrentItem(&stack));
}

// The layout passes save every stack by copying it and restore by copying back.
TEST_F(TagStackTest, ARestoredCopyRestoresIndexCapacityAndDefaultButNotTheSharedSlots)
{
    Typeset_TagStack<int32_t> stack = NewIntStack();
    Ints::SetDefault(&stack, 10);
    Ints::Add(&stack, 20);
    // Copies the index, the capacity, the default field and the array pointer, but not the
    // elements.
    const Typeset_TagStack<int32_t> saved = stack;
    Ints::Add(&stack, 30);
    // The two calls take the index from 3 to 1 without clearing slots, so 30 is still in slot 2 at
    // the end.
    Ints::Remove(&stack);
    Ints::Remove(&stack);
    Ints::Add(&stack, 99); // overwrites slot 1, which the copy shares
    stack = saved;
    EXPECT_EQ(2, stack.index);
    EXPECT_EQ(16, stack.m_Capacity);
    // SetDefault(10) wrote slot 0 and left this field at zero.
    EXPECT_EQ(0, stack.m_DefaultItem);
    EXPECT_EQ(99, Ints::CurrentItem(&stack));
    EXPECT_EQ(30, SlotOf(stack, 2));
}

TEST_F(TagStackTest, AMissingOrEmptyArrayRaisesTheRuntimesErrors)
{
    Typeset_TagStack<int32_t> none{};
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { Ints::Add(&none, 1); }).klass);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { Ints::ctor(&none, nullptr); }).klass);
    Typeset_TagStack<int32_t> empty = NewIntStack(0);
    // Setting the default and reading the current item touch an element and so raise, whereas Add
    // checks for room first.
    EXPECT_EQ("System.IndexOutOfRangeException", RaisedBy([&] { Ints::SetDefault(&empty, 1); }).klass);
    EXPECT_EQ("System.IndexOutOfRangeException", RaisedBy([&] { Ints::CurrentItem(&empty); }).klass);
    Ints::Add(&empty, 1); // full from the start: dropped, no error
    EXPECT_EQ(0, empty.index);
}

TEST_F(TagStackTest, ValueTypesHaveTheirOwnRecordAndReferencesShareTheObjectOne)
{
    for (ScriptingClass* klass : {VO2ROD_CLASS(Typeset_TagStack_Int32), VO2ROD_CLASS(Typeset_TagStack_Single),
                                  VO2ROD_CLASS(Typeset_TagStack_Color32), VO2ROD_CLASS(Typeset_TagStack_Object)})
    {
        ASSERT_NE(nullptr, klass);
        EXPECT_TRUE(klass->IsValueType());
        EXPECT_NE(nullptr, scripting_class_get_method_from_name(klass, "Push", 1));
    }
    // The shared instance for reference types carries Object as its type argument.
    EXPECT_EQ(VO2ROD_CLASS(System_Object), VO2ROD_CLASS(Typeset_TagStack_Object)->genericArguments[0]);
}
