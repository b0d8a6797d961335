/*
 * Connects the engine's Game Center interface to the classes of this namespace. One adapter object
 * is registered at launch and passes each call on: user calls to the GcLocalUser instance,
 * achievement and score calls to static methods. Leaderboards are separate objects that the caller
 * holds as untyped pointers: CreateLeaderboard makes one, the load and the loading query use it,
 * and ReleaseLeaderboard ends it.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterScriptingService.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievementDescriptions.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievements.h"
#include "PlatformDependent/iPhonePlayer/GameCenterLeaderboards.h"
#include "PlatformDependent/iPhonePlayer/GameCenterLocalUser.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScores.h"
#include "Runtime/Export/GameCenter/GameCenterService.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace GameCenter
{
namespace
{
// Has no fields of its own. What must last between calls lives in GcLocalUser or in the
// leaderboard objects, so a single instance can serve every caller.
class ShellGameCenterService : public GameCenterService
{
public:
    void Authenticate() override { GcLocalUser::GetInstance().Authenticate(); }
    bool IsAuthenticated() override { return GcLocalUser::GetInstance().IsAuthenticated(); }
    // The text crosses from std::string to the engine's string through c_str(), so it ends at its
    // first zero byte; the user ID below is passed the same way.
    core::string GetUserName() override { return core::string(GcLocalUser::GetInstance().GetUserName().c_str()); }
    core::string GetUserID() override { return core::string(GcLocalUser::GetInstance().GetUserID().c_str()); }
    bool IsUnderage() override { return GcLocalUser::GetInstance().IsUnderage(); }
    Object* GetUserImage() override { return GcLocalUser::GetInstance().GetUserImage(); }
    void LoadFriends(ScriptingObjectPtr callback) override { GcLocalUser::GetInstance().LoadFriends(callback); }
    void LoadUsers(ScriptingArrayPtr userIDs, ScriptingObjectPtr callback) override
    {
        GcLocalUser::GetInstance().LoadUsers(userIDs, callback);
    }
    void LoadAchievementDescriptions(ScriptingObjectPtr callback) override
    {
        GcAchievementDescription::LoadAchievementDescriptions(callback);
    }
    void LoadAchievements(ScriptingObjectPtr callback) override { GcAchievement::LoadAchievements(callback); }
    void ReportProgress(const char* achievementID, ScriptingObjectPtr callback, double progress) override
    {
        GcAchievement::ReportProgress(achievementID, callback, progress);
    }
    void ReportScore(int64_t score, const char* leaderboardID, ScriptingObjectPtr callback) override
    {
        GcScore::ReportScore(score, leaderboardID, callback);
    }
    void LoadScores(const char* leaderboardID, ScriptingObjectPtr callback) override
    {
        GcScore::LoadScores(leaderboardID, callback);
    }
    void ShowAchievementsUI() override { GcAchievementDescription::ShowAchievementsUI(); }
    void ShowLeaderboardUI() override { GcLeaderboard::ShowLeaderboardUI(); }
    void ShowSpecificLeaderboardUI(const char* leaderboardID, int32_t timeScope) override
    {
        GcLeaderboard::ShowLeaderboardUI(leaderboardID, timeScope);
    }
    void ResetAllAchievements() override { GcAchievement::ResetAllAchievements(); }
    void ShowDefaultAchievementBanner(bool show) override { GcAchievement::ShowDefaultAchievementBanner(show); }

    void* CreateLeaderboard(ScriptingObjectPtr managedLeaderboard) override
    {
        // The caller owns the new object. No list of them is kept here, so the returned pointer is
        // the one way to reach it again and it must come back through ReleaseLeaderboard.
        return new GcLeaderboard(managedLeaderboard);
    }
    void LoadLeaderboardScores(void* leaderboard, ScriptingArrayPtr userIDs, const core::string& leaderboardID,
                               int32_t from, int32_t count, int32_t playerScope, int32_t timeScope,
                               ScriptingObjectPtr callback) override
    {
        // The cast takes the pointer as it is, so it must come from CreateLeaderboard and not have
        // been released yet. The identifier is built with its explicit size and would keep a zero
        // byte inside it.
        static_cast<GcLeaderboard*>(leaderboard)
            ->LoadScores(userIDs, std::string(leaderboardID.c_str(), leaderboardID.size()), from, count, playerScope,
                         timeScope, callback);
    }
    bool IsLeaderboardLoading(void* leaderboard) override
    {
        // Same rule for the pointer as in LoadLeaderboardScores.
        return static_cast<GcLeaderboard*>(leaderboard)->IsLoading();
    }
    void ReleaseLeaderboard(void* leaderboard) override
    {
        // The type has to be restored before the delete, since deleting through void* would not
        // run the destructor. Release comes first, while the object is still whole; afterwards the
        // caller's pointer is dead.
        GcLeaderboard* record = static_cast<GcLeaderboard*>(leaderboard);
        record->Release();
        delete record;
    }
};
} // namespace

void InstallGameCenterScriptingService()
{
    // Built on the first call and kept until the process ends, so the registered address stays
    // valid. A repeated call registers the same object again.
    static ShellGameCenterService s_Service;
    SetGameCenterService(&s_Service);
}
} // namespace GameCenter
