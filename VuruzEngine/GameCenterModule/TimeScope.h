#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SocialPlatforms.TimeScope: the period a leaderboard covers, passed to the platform unchanged.
struct VuruzEngine_SocialPlatforms_TimeScope
{
    int32_t value__;
};
struct VuruzEngine_SocialPlatforms_TimeScope_StaticFields
{
    int32_t Today;
    int32_t Week;
    int32_t AllTime;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_TimeScope);

enum : int32_t
{
    kTimeScopeToday = 0,
    kTimeScopeWeek = 1,
    kTimeScopeAllTime = 2,
};
