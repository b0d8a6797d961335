/*
 * Gives the enum's boxed layout, its static storage and the constants that native code uses for
 * it.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SocialPlatforms.PlayerScope: whose scores a leaderboard covers.
struct VuruzEngine_SocialPlatforms_PlayerScope
{
    int32_t value__;
};
struct VuruzEngine_SocialPlatforms_PlayerScope_StaticFields
{
    int32_t Global;
    int32_t FriendsOnly;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_PlayerScope);

enum : int32_t
{
    // Zero, so a zeroed scope field means Global.
    kPlayerScopeGlobal = 0,
    kPlayerScopeFriendsOnly = 1,
};
