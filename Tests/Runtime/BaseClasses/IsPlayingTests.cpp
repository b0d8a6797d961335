/*
 * Drives the playing flag through off, on, a repeated on and off, reading it back directly and,
 * except after the repeat, through the context too.
 */
#include "Runtime/BaseClasses/IsPlaying.h"
#include <gtest/gtest.h>

TEST(IsPlaying, FollowsThePlayer)
{
    SetIsPlaying(false);
    EXPECT_FALSE(IsPlaying());
    EXPECT_FALSE(IsPlayingFromContext());
    SetIsPlaying(true);
    EXPECT_TRUE(IsPlaying());
    EXPECT_TRUE(IsPlayingFromContext());
    SetIsPlaying(true); // setting it again changes nothing
    EXPECT_TRUE(IsPlaying());
    SetIsPlaying(false);
    EXPECT_FALSE(IsPlaying());
    EXPECT_FALSE(IsPlayingFromContext());
}
