/*
 * Declares the local user's layout and the native calls that create it, fill in its friends and
 * flags, and read whether it is authenticated.
 */
#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/GameCenterModule/UserProfile.h"

// VuruzEngine.SocialPlatforms.LocalUser: the device's player, with friends and the platform's flags.
struct VuruzEngine_SocialPlatforms_LocalUser
{
    // Must stay the first member, so that a pointer to a local user also points to a valid
    // UserProfile.
    VuruzEngine_SocialPlatforms_UserProfile base;
    ScriptingArray* m_Friends; // IUserProfile[]
    bool m_Authenticated;
    bool m_Underage;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_LocalUser);

VuruzEngine_SocialPlatforms_LocalUser* LocalUser_New();
void LocalUser_SetFriends(VuruzEngine_SocialPlatforms_LocalUser* self, ScriptingArray* friends);
void LocalUser_SetAuthenticated(VuruzEngine_SocialPlatforms_LocalUser* self, bool value);
void LocalUser_SetUnderage(VuruzEngine_SocialPlatforms_LocalUser* self, bool value);
bool LocalUser_get_authenticated(VuruzEngine_SocialPlatforms_LocalUser* self);
