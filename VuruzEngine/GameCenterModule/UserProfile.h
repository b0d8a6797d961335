#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

// VuruzEngine.SocialPlatforms.UserProfile: a player's name, id, friendship, state and picture.
struct VuruzEngine_SocialPlatforms_UserProfile
{
    ScriptingObject header;
    ScriptingString* m_UserName;
    ScriptingString* m_ID;
    bool m_IsFriend;
    int32_t m_State;
    VuruzEngine_Texture2D* m_Image;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_UserProfile);

// The id a profile has until the platform names it (a new string each time; compare by value). The
// local user is filled in while it has it.
ScriptingString* UserProfile_PlaceholderId();
// A placeholder name and id, not a friend, state 3, a new 32x32 picture.
void UserProfile_ctor(VuruzEngine_SocialPlatforms_UserProfile* self);
void UserProfile_ctor(VuruzEngine_SocialPlatforms_UserProfile* self, ScriptingString* name, ScriptingString* id,
                      bool friendFlag, int32_t state, VuruzEngine_Texture2D* image);
VuruzEngine_SocialPlatforms_UserProfile* UserProfile_New(ScriptingString* name, ScriptingString* id, bool friendFlag,
                                                         int32_t state, VuruzEngine_Texture2D* image);
void UserProfile_SetUserName(VuruzEngine_SocialPlatforms_UserProfile* self, ScriptingString* name);
void UserProfile_SetUserID(VuruzEngine_SocialPlatforms_UserProfile* self, ScriptingString* id);
void UserProfile_SetImage(VuruzEngine_SocialPlatforms_UserProfile* self, VuruzEngine_Texture2D* image);
ScriptingString* UserProfile_ToString(VuruzEngine_SocialPlatforms_UserProfile* self);
