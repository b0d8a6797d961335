/*
 * Feeds made-up display lists to the cache of displays and reads the slots back by index. A handle
 * is a small number cast to a pointer, and the installed size function makes the width from it, so
 * display 4 is 40 wide. The tests cover which slot a display gets, when its size is read again,
 * and when a list counts as news for scripts. The cache is process-wide, hence the reset on both
 * sides of each fixture test.
 */
#include <gtest/gtest.h>
#include <vector>
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
// The pointer is never followed here. The same number gives the same handle, which is how a
// display is recognised from one list to the next.
void* Handle(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

void SizeOf(void* handle, int32_t& width, int32_t& height)
{
    width = static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)) * 10;
    height = 7;
}

class DisplayListCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDisplayListCache();
        SetDisplaySystemSizeFunction(&SizeOf);
    }
    void TearDown() override
    {
        ResetDisplayListCache();
        SetDisplaySystemSizeFunction(nullptr);
    }

    // The array lives only for the call, so later checks see what the cache took from it.
    static void Update(const std::vector<intptr_t>& ids)
    {
        std::vector<void*> handles;
        for (intptr_t id : ids)
            handles.push_back(Handle(id));
        iPhonePlayerUpdateDisplayListCache(handles.data(), static_cast<int32_t>(handles.size()));
    }
};
} // namespace

TEST_F(DisplayListCacheTest, NinthDisplayIsIgnoredAndAFreedSlotIsReused)
{
    // Nine displays meet eight slots: indexes 0 to 7 hold displays 1 to 8, and index 8 answers
    // null.
    Update({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(kMaxDisplaySlots, GetDisplaySlotCount());
    EXPECT_EQ(nullptr, GetDisplayInfo(8));
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Handle(i + 1), GetDisplayInfo(i)->handle);

    // Display 3 goes; the new display 9 takes its slot, the others keep theirs.
    Update({1, 2, 4, 5, 6, 7, 8, 9});
    ASSERT_NE(nullptr, GetDisplayInfo(2));
    EXPECT_EQ(Handle(9), GetDisplayInfo(2)->handle);
    EXPECT_EQ(Handle(4), GetDisplayInfo(3)->handle);

    // A shorter list frees the other slots but leaves display 1 at index 0. An empty slot and a
    // negative index both answer null.
    Update({1});
    EXPECT_EQ(nullptr, GetDisplayInfo(1));
    EXPECT_EQ(nullptr, GetDisplayInfo(-1));
    EXPECT_EQ(Handle(1), GetDisplayInfo(0)->handle);
}

TEST_F(DisplayListCacheTest, StaleSizesAreReadFromTheShellOnNextUse)
{
    Update({4});
    DisplayInfo* info = GetDisplayInfo(0);
    ASSERT_NE(nullptr, info);
    EXPECT_FALSE(info->stale);
    EXPECT_EQ(40, info->systemWidth);
    EXPECT_EQ(40, info->renderingWidth);
    // Writes through the pointer into the cache itself. The size function gives 40 for this
    // handle, so a 0 that stays shows that nothing was read again.
    info->systemWidth = 0;
    EXPECT_EQ(0, GetDisplayInfo(0)->systemWidth); // fresh: not read again
    iPhonePlayerDisplayInfoStale(Handle(4));
    EXPECT_EQ(40, GetDisplayInfo(0)->systemWidth);
}

TEST(DisplayQueries, OnlyTheMainDisplayRendersAndMiceMapNowhere)
{
    EXPECT_TRUE(ShouldRenderDisplay(0));
    for (int32_t index : {1, 2, 7, 8, -1})
        EXPECT_FALSE(ShouldRenderDisplay(index));
    // Both start away from zero, so the zeros below prove that the call wrote them.
    float x = 5.0f, y = 5.0f;
    EXPECT_EQ(0, DisplayRelativeMouseAt(3.0f, 4.0f, x, y));
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
}

// Every list the shell hands over is news for scripts until it is published, the one at load too
// (without scripting the publish itself does nothing).
TEST_F(DisplayListCacheTest, AListIsPendingForScriptsUntilPublished)
{
    EXPECT_FALSE(DisplayListChangedSincePublished());
    Update({1});
    EXPECT_TRUE(DisplayListChangedSincePublished());
    PublishDisplayListToScripts(false);
    EXPECT_FALSE(DisplayListChangedSincePublished());
    Update({1, 2});
    EXPECT_TRUE(DisplayListChangedSincePublished());
}
