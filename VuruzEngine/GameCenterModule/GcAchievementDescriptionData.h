#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/GameCenterModule/AchievementDescription.h"

// VuruzEngine.SocialPlatforms.GameCenter.GcAchievementDescriptionData: a description as delivered;
// the image arrives later on its own.
struct VuruzEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData
{
    ScriptingString* m_Identifier;
    ScriptingString* m_Title;
    VuruzEngine_Texture2D* m_Image;
    ScriptingString* m_AchievedDescription;
    ScriptingString* m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData);

VuruzEngine_SocialPlatforms_AchievementDescription* GcAchievementDescriptionData_ToAchievementDescription(
    const VuruzEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData& data);
