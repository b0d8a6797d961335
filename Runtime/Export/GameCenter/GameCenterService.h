#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

class Object;

// What the Game Center bindings ask of the shell's Game Center, which sits above them: the shell
// registers its service at launch. Without one the calls do nothing and the local user is an
// unauthenticated player without name. Callback objects are handed on untouched; the service
// answers them later through the managed GameCenterPlatform. Texts passed as null pointers stand for
// a missing value. Main thread.
class GameCenterService
{
public:
    virtual ~GameCenterService() = default;

    virtual void Authenticate() = 0;
    virtual bool IsAuthenticated() = 0;
    virtual core::string GetUserName() = 0;
    virtual core::string GetUserID() = 0;
    virtual bool IsUnderage() = 0;
    // The native texture of the player's photo, or null.
    virtual Object* GetUserImage() = 0;
    virtual void LoadFriends(ScriptingObjectPtr callback) = 0;
    virtual void LoadUsers(ScriptingArrayPtr userIDs, ScriptingObjectPtr callback) = 0;
    virtual void LoadAchievementDescriptions(ScriptingObjectPtr callback) = 0;
    virtual void LoadAchievements(ScriptingObjectPtr callback) = 0;
    virtual void ReportProgress(const char* achievementID, ScriptingObjectPtr callback, double progress) = 0;
    virtual void ReportScore(int64_t score, const char* leaderboardID, ScriptingObjectPtr callback) = 0;
    virtual void LoadScores(const char* leaderboardID, ScriptingObjectPtr callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowSpecificLeaderboardUI(const char* leaderboardID, int32_t timeScope) = 0;
    virtual void ResetAllAchievements() = 0;
    virtual void ShowDefaultAchievementBanner(bool show) = 0;

    // The shell's record of one managed leaderboard, which it holds weakly.
    virtual void* CreateLeaderboard(ScriptingObjectPtr managedLeaderboard) = 0;
    virtual void LoadLeaderboardScores(void* leaderboard, ScriptingArrayPtr userIDs, const core::string& leaderboardID,
                                       int32_t from, int32_t count, int32_t playerScope, int32_t timeScope,
                                       ScriptingObjectPtr callback) = 0;
    virtual bool IsLeaderboardLoading(void* leaderboard) = 0;
    // Ends the record's loads and frees it.
    virtual void ReleaseLeaderboard(void* leaderboard) = 0;
};

// Null until the shell registers.
GameCenterService* GetGameCenterService();
// Null unregisters; the caller keeps ownership.
void SetGameCenterService(GameCenterService* service);
