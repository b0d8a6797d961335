#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/GameCenterModule/Achievement.h"

// VuruzEngine.SocialPlatforms.GameCenter.GcAchievementData: one achievement's progress from the platform.
struct VuruzEngine_SocialPlatforms_GameCenter_GcAchievementData
{
    ScriptingString* m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    int32_t m_LastReportedDate; // seconds since 1970
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GcAchievementData);

// Any non-zero flag is set.
VuruzEngine_SocialPlatforms_Achievement*
GcAchievementData_ToAchievement(const VuruzEngine_SocialPlatforms_GameCenter_GcAchievementData& data);
