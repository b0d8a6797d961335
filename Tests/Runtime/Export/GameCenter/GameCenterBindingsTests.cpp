#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/GameServices/GameServices.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScriptingService.h"
#include "Runtime/Export/GameCenter/GameCenterService.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// Managed text is returned without quotes, so an empty string gives an empty result and a null
// reference gives "null".
std::string Text(ScriptingStringPtr text)
{
    return text != nullptr ? scripting_string_to_utf8(text) : "null";
}

// The quotes keep an empty identifier apart from a missing one: \"\" for the first, null for the
// second.
std::string Text(const char* text)
{
    return text != nullptr ? "\"" + std::string(text) + "\"" : "null";
}

// The shell's side as a recorder of what the bindings hand it.
class RecordingGameCenter : public GameCenterService
{
public:
    std::vector<std::string> calls;
    core::string userName;
    int released = 0;
    // The answer IsLeaderboardLoading gives; a test switches it to play the end of a load.
    bool loading = true;

    void Authenticate() override { calls.push_back("Authenticate"); }
    bool IsAuthenticated() override { return true; }
    core::string GetUserName() override { return userName; }
    core::string GetUserID() override { return "G:1"; }
    bool IsUnderage() override { return false; }
    Object* GetUserImage() override { return nullptr; }
    void LoadFriends(ScriptingObjectPtr) override {}
    void LoadUsers(ScriptingArrayPtr, ScriptingObjectPtr) override {}
    void LoadAchievementDescriptions(ScriptingObjectPtr) override {}
    void LoadAchievements(ScriptingObjectPtr) override {}
    void ReportProgress(const char* id, ScriptingObjectPtr, double progress) override
    {
        // std::to_string prints a double with six decimals, so a progress of 50.0 is recorded as
        // 50.000000.
        calls.push_back("ReportProgress " + Text(id) + " " + std::to_string(progress));
    }
    void ReportScore(int64_t score, const char* id, ScriptingObjectPtr callback) override
    {
        // The callback is read as a managed string so that the record can show which object
        // arrived. Tests must therefore pass a managed string or null here.
        calls.push_back("ReportScore " + std::to_string(score) + " " + Text(id) + " " +
                        Text(reinterpret_cast<ScriptingStringPtr>(callback)));
    }
    void LoadScores(const char* id, ScriptingObjectPtr) override { calls.push_back("LoadScores " + Text(id)); }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}
    void ShowSpecificLeaderboardUI(const char* id, int32_t timeScope) override
    {
        calls.push_back("ShowSpecificLeaderboardUI " + Text(id) + " " + std::to_string(timeScope));
    }
    void ResetAllAchievements() override {}
    void ShowDefaultAchievementBanner(bool) override {}
    // The address of a member serves as the leaderboard: it is not null and needs no allocation.
    // Each call returns the same one, so two leaderboards of one recorder cannot be told apart.
    void* CreateLeaderboard(ScriptingObjectPtr) override { return &m_Leaderboard; }
    void LoadLeaderboardScores(void*, ScriptingArrayPtr, const core::string& id, int32_t from, int32_t count,
                               int32_t playerScope, int32_t timeScope, ScriptingObjectPtr) override
    {
        // The identifier comes as a string reference, which cannot be null, so a missing one is
        // recorded as \"\".
        calls.push_back("LoadLeaderboardScores " + Text(id.c_str()) + " " + std::to_string(from) + " " +
                        std::to_string(count) + " " + std::to_string(playerScope) + " " + std::to_string(timeScope));
    }
    bool IsLeaderboardLoading(void*) override { return loading; }
    // The right pointer adds 1 and a foreign one adds 100, so a total of 1 means exactly one
    // release, of the right leaderboard.
    void ReleaseLeaderboard(void* leaderboard) override { released += leaderboard == &m_Leaderboard ? 1 : 100; }

private:
    int m_Leaderboard = 0;
};

ScriptingStringPtr Managed(const char* text)
{
    return CreateScriptingString(core::string(text));
}

class GameCenterBindingsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureScriptingTestRuntime()); }
    // The recorder is a local of the test that registers it, so its pointer must be gone before
    // another test starts.
    void TearDown() override { SetGameCenterService(nullptr); }
};

TEST_F(GameCenterBindingsTest, TheUserNameIsNeverNull)
{
    // No service is registered yet, and the binding still has to return an empty managed string
    // instead of null.
    ScriptingStringPtr withoutShell = InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName();
    ASSERT_NE(nullptr, withoutShell);
    EXPECT_EQ("", Text(withoutShell));
    RecordingGameCenter gameCenter;
    SetGameCenterService(&gameCenter);
    // Now a service answers, but with an empty name. The result must look the same as without a
    // service.
    ScriptingStringPtr withoutAlias = InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName();
    ASSERT_NE(nullptr, withoutAlias);
    EXPECT_EQ("", Text(withoutAlias));
    gameCenter.userName = "Ann";
    EXPECT_EQ("Ann", Text(InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName()));
    EXPECT_EQ("G:1", Text(InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID()));
}

TEST_F(GameCenterBindingsTest, AMissingIdentifierReachesTheShellAsNullExceptInLeaderboardLoads)
{
    RecordingGameCenter gameCenter;
    SetGameCenterService(&gameCenter);
    ScriptingObjectPtr callback = reinterpret_cast<ScriptingObjectPtr>(Managed("cb"));
    InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalReportScore(42, nullptr, callback);
    // The score 5000000000 does not fit in 32 bits, so it arrives intact only if the whole path is
    // 64 bits wide. The empty identifier must stay empty and not turn into null.
    InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalReportScore(5000000000ll, Managed(""),
                                                                                     callback);
    InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalLoadScores(nullptr, nullptr);
    InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalReportProgress(Managed("a1"), 50.0, nullptr);
    InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_ShowSpecificLeaderboardUI(Managed("board"), 2);
    // Both the managed leaderboard and the identifier are null. The load goes ahead all the same
    // and returns a holder, which the test has to dispose of.
    const intptr_t holder = InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_LoadScores(
        nullptr, nullptr, 1, 25, nullptr, 0, 2, callback);
    EXPECT_EQ((std::vector<std::string>{"ReportScore 42 null cb", "ReportScore 5000000000 \"\" cb", "LoadScores null",
                                        "ReportProgress \"a1\" 50.000000", "ShowSpecificLeaderboardUI \"board\" 2",
                                        "LoadLeaderboardScores \"\" 1 25 0 2"}),
              gameCenter.calls);
    InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose(holder);
}

TEST_F(GameCenterBindingsTest, ALeaderboardHolderLivesFromItsLoadToItsDispose)
{
    RecordingGameCenter gameCenter;
    SetGameCenterService(&gameCenter);
    // A holder of 0 is accepted and never reaches the service: nothing is released, and Loading
    // answers false although the recorder's flag is true.
    InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose(0);
    EXPECT_FALSE(InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading(0));
    EXPECT_EQ(0, gameCenter.released);

    const intptr_t holder = InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_LoadScores(
        reinterpret_cast<ScriptingObjectPtr>(Managed("board")), Managed("top"), 1, 10, nullptr, 0, 0, nullptr);
    ASSERT_NE(0, holder);
    EXPECT_TRUE(InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading(holder));
    // The holder keeps no loading state of its own, so changing the service's answer changes the
    // result of the next call.
    gameCenter.loading = false;
    EXPECT_FALSE(InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading(holder));
    InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose(holder);
    EXPECT_EQ(1, gameCenter.released);
}

// Over the shell's own Game Center, on a device without the framework.
const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
// Guards s_Answers; the callback and the test both take it for each access.
std::mutex s_AnswersMutex;
std::vector<std::string> s_Answers;

void AuthenticateCallbackWrapper(int32_t result, ScriptingString* error)
{
    std::lock_guard<std::mutex> lock(s_AnswersMutex);
    s_Answers.push_back(std::to_string(result) + " " + Text(error));
}
// The registered signature has to match the function above: a static method, so no object comes
// first, then a 32-bit integer and a string.
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "AuthenticateCallbackWrapper", AuthenticateCallbackWrapper,
                    "System.Void", "System.Int32,System.String", kStatic);

TEST_F(GameCenterBindingsTest, WithoutTheFrameworkTheShellAnswersNotSupported)
{
    const StandInAssemblyList list = GetStandInAssemblyList();
    ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
    // The null framework goes in before GameKit is unloaded and before the service is installed,
    // so the service starts out with no framework to use.
    InstallGameServicesFramework(nullptr);
    GameCenter::UnloadGameKit();
    GameCenter::InstallGameCenterScriptingService();
    {
        // Held for this block only. The callback takes the same mutex, which is not recursive, so
        // keeping it while the callbacks run could deadlock.
        std::lock_guard<std::mutex> lock(s_AnswersMutex);
        s_Answers.clear();
    }

    InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate();
    // The answer to Authenticate waits in a queue and arrives only when callbacks are executed.
    // The loop runs until the queue is empty, which also covers callbacks queued by other
    // callbacks.
    while (GameCenter::GetQueuedCallbackCount() != 0)
        GameCenter::ExecuteCallbacks();
    {
        std::lock_guard<std::mutex> lock(s_AnswersMutex);
        EXPECT_EQ((std::vector<std::string>{"0 GameCenter is not supported"}), s_Answers);
    }
    EXPECT_FALSE(InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_GetAuthenticated());
    EXPECT_EQ("", Text(InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName()));
    // The holder is not checked for 0, since Loading and Dispose accept 0 as well.
    const intptr_t holder = InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_LoadScores(
        nullptr, Managed("top"), 1, 10, nullptr, 0, 0, nullptr);
    EXPECT_FALSE(InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading(holder));
    InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose(holder);
    // Nothing may stay queued once the managed runtime is taken down, because a leftover callback
    // would have no managed method to call.
    GameCenter::ClearQueuedCallbacks();
    DestroyTestMonoManager();
}
} // namespace
