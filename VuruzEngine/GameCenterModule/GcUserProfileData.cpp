/*
 * Turns a player record that the engine fills into a managed UserProfile, either as a return value
 * or straight into a slot of a result array. The array path checks its target first and then uses
 * the same conversion, so both give equal profiles.
 */
#include "VuruzEngine/GameCenterModule/GcUserProfileData.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/UserState.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData Self;

VuruzEngine_SocialPlatforms_UserProfile* ToUserProfile(Self* self)
{
    return GcUserProfileData_ToUserProfile(*self);
}

void AddToArray(Self* self, ScriptingArray* array, int32_t index)
{
    GcUserProfileData_AddToArray(*self, array, index);
}
} // namespace

VuruzEngine_SocialPlatforms_UserProfile* GcUserProfileData_ToUserProfile(const Self& data)
{
    // The record has no presence field, so each converted profile starts as offline. An isFriend
    // of 0, 2 or -1 gives false.
    return UserProfile_New(data.userName, data.userID, data.isFriend == 1, kUserStateOffline, data.image);
}

void GcUserProfileData_AddToArray(const Self& data, ScriptingArray* array, int32_t index)
{
    if (array == nullptr)
        vo2rod_collections::RaiseNullReference();
    // The index is signed, so both ends need a test: with a length of 3, indexes 0 to 2 pass,
    // while -1 and 3 are logged.
    if (index < 0 || index >= scripting_array_length32(array))
    {
        Debug_Log(reinterpret_cast<ScriptingObject*>(
            scripting_string_new("Failed to store user profile: index out of range of the result array.")));
        // Leaves before the conversion, so a rejected index builds no profile and the array keeps
        // what it had.
        return;
    }
    vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_UserProfile*>(array)[index] =
        GcUserProfileData_ToUserProfile(data);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData, VUZ_GAME_CENTER_MODULE_IMAGE,
                       "VuruzEngine.SocialPlatforms.GameCenter", "GcUserProfileData", kTypeAttrPublic)
    VO2ROD_FIELD(userName, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(userID, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(isFriend, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(image, "VuruzEngine.Texture2D", kFieldAttrPublic);
    VO2ROD_METHOD("ToUserProfile", ToUserProfile, "VuruzEngine.SocialPlatforms.UserProfile", "", kMethodAttrPublic);
    VO2ROD_METHOD("AddToArray", AddToArray, "System.Void", "VuruzEngine.SocialPlatforms.UserProfile[],System.Int32",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()
