/*
 * Checks a managed wrapper around an engine-side set of four margins: reading them, shrinking a
 * rectangle by them, and above all who frees the engine object. A wrapper built with its own
 * margins owns that object; one built from a style and an existing handle only borrows it.
 * Finalising and explicit destruction are both run on each kind, and most tests end by destroying
 * the offset they own.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/FinalizerThread.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tests/Fixtures/Allocator/LiveBlockCounter.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/RectOffset.h"

namespace
{
// Only allocates the managed object. One of the RectOffset_ctor overloads must run on it before
// the margins are used.
VuruzEngine_RectOffset* NewOffset()
{
    return reinterpret_cast<VuruzEngine_RectOffset*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_RectOffset)));
}

VuruzEngine_RectOffset* NewOffset(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    VuruzEngine_RectOffset* offset = NewOffset();
    RectOffset_ctor(offset, left, right, top, bottom);
    return offset;
}

// Distinct margins, so that a setter writing the wrong side shows.
TEST(RectOffset, FourArgumentConstructorSetsEachSide)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_RectOffset* offset = NewOffset(1, 2, 3, 4);
    ASSERT_NE(offset->nativePtr, 0);
    EXPECT_EQ(offset->sourceStyle, nullptr);
    EXPECT_EQ(RectOffset_get_left(offset), 1);
    EXPECT_EQ(RectOffset_get_right(offset), 2);
    EXPECT_EQ(RectOffset_get_top(offset), 3);
    EXPECT_EQ(RectOffset_get_bottom(offset), 4);
    // Horizontal is left plus right, 1 + 2 = 3, and vertical is top plus bottom, 3 + 4 = 7.
    EXPECT_EQ(RectOffset_get_horizontal(offset), 3);
    EXPECT_EQ(RectOffset_get_vertical(offset), 7);
    EXPECT_EQ(scripting_string_to_utf8(VirtualToString(&offset->header)), "RectOffset (l:1 r:2 t:3 b:4)");
    RectOffset_Destroy(offset);
}

TEST(RectOffset, RemoveShrinksTheRectangleByTheMargins)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_RectOffset* offset = NewOffset(1, 2, 3, 4);
    VuruzEngine_Rect rect;
    Rect_ctor(&rect, 10, 20, 100, 50);
    // The origin moves in by left and top, 10 + 1 and 20 + 3, while the size loses both margins of
    // its axis: 100 - 1 - 2 = 97 and 50 - 3 - 4 = 43. The input rectangle keeps its own values.
    const VuruzEngine_Rect removed = RectOffset_Remove(offset, rect);
    EXPECT_EQ(removed.x, 11);
    EXPECT_EQ(removed.y, 23);
    EXPECT_EQ(removed.width, 97);
    EXPECT_EQ(removed.height, 43);
    EXPECT_EQ(rect.x, 10);
    RectOffset_Destroy(offset);
}

// The collector's finaliser call: an owned offset is freed once and its handle cleared; a style's
// offset is left to the style.
TEST(RectOffset, FinaliserFreesOnlyWhatTheWrapperOwns)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_RectOffset* owner = NewOffset(5, 6, 7, 8);
    ScriptingObject* style = scripting_object_new(VO2ROD_CLASS(System_Object));
    VuruzEngine_RectOffset* borrowed = NewOffset();
    // Both wrappers now hold the same handle, and the one with a source style is the borrower.
    RectOffset_ctor(borrowed, style, owner->nativePtr);
    EXPECT_EQ(borrowed->sourceStyle, style);
    EXPECT_EQ(borrowed->nativePtr, owner->nativePtr);

    // The borrower goes first, while the engine object is still alive, so that reading the margins
    // through both wrappers afterwards shows it was not freed.
    FinalizerThread::FinalizeObject(&borrowed->header);
    EXPECT_EQ(borrowed->nativePtr, owner->nativePtr);
    EXPECT_EQ(RectOffset_get_left(owner), 5);
    EXPECT_EQ(RectOffset_get_bottom(borrowed), 8);

    // From here on the borrower's handle points to a freed object and must not be used to read
    // margins.
    FinalizerThread::FinalizeObject(&owner->header);
    EXPECT_EQ(owner->nativePtr, 0);
    // A second finaliser run (a resurrected wrapper) and an explicit Destroy find nothing to free.
    FinalizerThread::FinalizeObject(&owner->header);
    RectOffset_Destroy(owner);
    EXPECT_EQ(owner->nativePtr, 0);
}

// Destroy on a style's offset lets go of it and leaves the style's engine object to the style.
TEST(RectOffset, DestroyOnABorrowedOffsetFreesNothing)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    HeapAllocationCounter::InstallMemoryManager();
    // Created before the offset so that the offset's engine block is included in the count, which
    // is 1 while the owner lives.
    LiveBlockCounter blocks(kMemDefault);
    VuruzEngine_RectOffset* owner = NewOffset(5, 6, 7, 8);
    ASSERT_EQ(1u, blocks.GetLiveCount());
    VuruzEngine_RectOffset* borrowed = NewOffset();
    RectOffset_ctor(borrowed, scripting_object_new(VO2ROD_CLASS(System_Object)), owner->nativePtr);
    // Unlike the finaliser, which leaves a borrower's handle in place, Destroy clears it. The
    // block count stays at 1, and the owner can still read its bottom margin of 8.
    RectOffset_Destroy(borrowed);
    EXPECT_EQ(0, borrowed->nativePtr);
    EXPECT_EQ(1u, blocks.GetLiveCount());
    EXPECT_EQ(8, RectOffset_get_bottom(owner));
    RectOffset_Destroy(owner);
    EXPECT_EQ(0u, blocks.GetLiveCount());
}

// The managed-field transfer creates missing offsets through the parameterless constructor.
TEST(RectOffset, ConstructedByTheRuntimeOwnsAZeroedOffset)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    ScriptingExceptionPtr exception = nullptr;
    // Allocates and constructs in one step, unlike NewOffset, so the handle must already be set on
    // return. With no source style the wrapper is an owner and has to be destroyed.
    ScriptingObject* object = scripting_object_new_and_construct(VO2ROD_CLASS(VuruzEngine_RectOffset), &exception);
    ASSERT_EQ(exception, nullptr);
    VuruzEngine_RectOffset* offset = reinterpret_cast<VuruzEngine_RectOffset*>(object);
    ASSERT_NE(offset->nativePtr, 0);
    EXPECT_EQ(offset->sourceStyle, nullptr);
    EXPECT_EQ(RectOffset_get_horizontal(offset), 0);
    EXPECT_EQ(RectOffset_get_vertical(offset), 0);
    RectOffset_Destroy(offset);
}
} // namespace
