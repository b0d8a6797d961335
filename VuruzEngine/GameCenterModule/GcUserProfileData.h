#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/GameCenterModule/UserProfile.h"

// VuruzEngine.SocialPlatforms.GameCenter.GcUserProfileData: a player as the engine fills it, field by field.
struct VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData
{
    ScriptingString* userName;
    ScriptingString* userID;
    int32_t isFriend; // only 1 makes a friend
    VuruzEngine_Texture2D* image;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData);

VuruzEngine_SocialPlatforms_UserProfile*
GcUserProfileData_ToUserProfile(const VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData& data);
// Stores the converted profile at index when it is in range, else logs and stores nothing; a null
// array raises NullReferenceException.
void GcUserProfileData_AddToArray(const VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData& data,
                                  ScriptingArray* array, int32_t index);
