#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/GameCenterModule/GcAchievementDescriptionData.h"
#include "VuruzEngine/GameCenterModule/GcLeaderboard.h"
#include "VuruzEngine/GameCenterModule/GcUserProfileData.h"
#include "VuruzEngine/GameCenterModule/LocalUser.h"

// Action<bool, string>: the authentication callback with the platform's error text.
VO2ROD_DECLARE_CLASS(System_Action_2_Boolean_String);

// VuruzEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the social platform over Game Center.
// Requests go out through internal calls; the engine hands results back through the static entry
// points, which keep them here until the request's callback has them. Callbacks taking arrays are
// held as plain delegates. Main thread only.
struct VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform
{
    ScriptingObject header;
};
struct VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform_StaticFields
{
    System_MulticastDelegate* s_PendingAuthenticateCallback; // Action<bool, string>
    ScriptingArray* s_AchievementDescriptions;               // AchievementDescription[]
    ScriptingArray* s_Friends;                               // UserProfile[]
    ScriptingArray* s_Users;                                 // UserProfile[]
    System_MulticastDelegate* s_PendingResetCallback;        // Action<bool>
    VuruzEngine_SocialPlatforms_LocalUser* s_LocalUser;
    ManagedList<VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard*>* s_LoadingBoards;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform);

typedef VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform GameCenterPlatform;

GameCenterPlatform* GameCenterPlatform_New();
VuruzEngine_SocialPlatforms_GameCenter_GameCenterPlatform_StaticFields* GameCenterPlatform_Statics();

// The social interface.
VuruzEngine_SocialPlatforms_LocalUser* GameCenterPlatform_get_localUser(GameCenterPlatform* self);
void GameCenterPlatform_Authenticate(GameCenterPlatform* self, ScriptingObject* user,
                                     System_MulticastDelegate* callback);
void GameCenterPlatform_AuthenticateWithError(GameCenterPlatform* self, ScriptingObject* user,
                                              System_MulticastDelegate* callback);
void GameCenterPlatform_LoadFriends(GameCenterPlatform* self, ScriptingObject* user,
                                    System_MulticastDelegate* callback);
void GameCenterPlatform_LoadUsers(GameCenterPlatform* self, ScriptingArray* userIDs,
                                  System_MulticastDelegate* callback);
void GameCenterPlatform_ReportProgress(GameCenterPlatform* self, ScriptingString* id, double progress,
                                       System_MulticastDelegate* callback);
void GameCenterPlatform_LoadAchievementDescriptions(GameCenterPlatform* self, System_MulticastDelegate* callback);
void GameCenterPlatform_LoadAchievements(GameCenterPlatform* self, System_MulticastDelegate* callback);
void GameCenterPlatform_ReportScore(GameCenterPlatform* self, int64_t score, ScriptingString* board,
                                    System_MulticastDelegate* callback);
void GameCenterPlatform_LoadScoresById(GameCenterPlatform* self, ScriptingString* category,
                                       System_MulticastDelegate* callback);
// A board of another class raises InvalidCastException; a null one NullReferenceException after
// its load was listed.
void GameCenterPlatform_LoadScores(GameCenterPlatform* self, ScriptingObject* board,
                                   System_MulticastDelegate* callback);
bool GameCenterPlatform_GetLoading(GameCenterPlatform* self, ScriptingObject* board);
void GameCenterPlatform_ShowAchievementsUI(GameCenterPlatform* self);
void GameCenterPlatform_ShowLeaderboardUI(GameCenterPlatform* self);
void GameCenterPlatform_ResetAllAchievements(System_MulticastDelegate* callback);

// Engine entry points.
void GameCenterPlatform_AuthenticateCallbackWrapper(int32_t result, ScriptingString* error);
void GameCenterPlatform_PopulateLocalUser();
void GameCenterPlatform_ClearFriends(int32_t size);
void GameCenterPlatform_SetFriends(VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData data, int32_t index);
void GameCenterPlatform_SetFriendImage(VuruzEngine_Texture2D* texture, int32_t index);
void GameCenterPlatform_TriggerFriendsCallbackWrapper(System_MulticastDelegate* callback, int32_t result);
void GameCenterPlatform_ClearUsers(int32_t size);
void GameCenterPlatform_SetUser(VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData data, int32_t index);
void GameCenterPlatform_SetUserImage(VuruzEngine_Texture2D* texture, int32_t index);
void GameCenterPlatform_TriggerUsersCallbackWrapper(System_MulticastDelegate* callback);
void GameCenterPlatform_ClearAchievementDescriptions(int32_t size);
void GameCenterPlatform_SetAchievementDescription(
    VuruzEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData data, int32_t index);
void GameCenterPlatform_SetAchievementDescriptionImage(VuruzEngine_Texture2D* texture, int32_t index);
void GameCenterPlatform_TriggerAchievementDescriptionCallback(System_MulticastDelegate* callback);
void GameCenterPlatform_AchievementCallbackWrapper(System_MulticastDelegate* callback, ScriptingArray* results);
void GameCenterPlatform_ScoreLoaderCallbackWrapper(System_MulticastDelegate* callback, ScriptingArray* results);
void GameCenterPlatform_ProgressCallbackWrapper(System_MulticastDelegate* callback, bool success);
void GameCenterPlatform_ScoreCallbackWrapper(System_MulticastDelegate* callback, bool success);
// Also ends the load that holds the callback: it leaves the loading list and releases its board.
void GameCenterPlatform_LeaderboardCallbackWrapper(System_MulticastDelegate* callback, bool success);
void GameCenterPlatform_TriggerResetAchievementCallback(bool result);
// Logs twice and stores nothing when the index is out of range.
void GameCenterPlatform_SafeSetUserImage(ScriptingArray** array, VuruzEngine_Texture2D* texture, int32_t index);
