#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SocialPlatforms.UserState: every profile made here is Offline (3).
struct VuruzEngine_SocialPlatforms_UserState
{
    int32_t value__;
};
struct VuruzEngine_SocialPlatforms_UserState_StaticFields
{
    int32_t Online;
    int32_t OnlineAndAway;
    int32_t OnlineAndBusy;
    int32_t Offline;
    int32_t Playing;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_UserState);

enum : int32_t
{
    kUserStateOnline = 0,
    kUserStateOnlineAndAway = 1,
    kUserStateOnlineAndBusy = 2,
    kUserStateOffline = 3,
    kUserStatePlaying = 4,
};
