#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/GameServices/InMemoryGameServices.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievementCache.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievements.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "PlatformDependent/iPhonePlayer/GameCenterLocalUser.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScores.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// Immediate calls arrive on the service's worker thread, queued ones on the test's.
std::mutex s_CallsMutex;
std::vector<std::string> s_Calls;

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    s_Calls.push_back(call);
}

std::vector<std::string> TakeCalls()
{
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    std::vector<std::string> calls;
    calls.swap(s_Calls);
    return calls;
}

std::string Text(ScriptingString* s)
{
    if (s == nullptr)
        return "null";
    return scripting_string_to_utf8(s);
}

void AuthenticateCallbackWrapper(int32_t result, ScriptingString* error)
{
    Record("AuthenticateCallbackWrapper " + std::to_string(result) + " " + Text(error));
}

void ProgressCallbackWrapper(ScriptingObject* callback, int32_t success)
{
    Record(std::string("ProgressCallbackWrapper ") + (callback != nullptr ? "callback " : "null ") +
           std::to_string(success));
}

void ScoreCallbackWrapper(ScriptingObject*, int32_t success)
{
    Record("ScoreCallbackWrapper " + std::to_string(success));
}

const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "AuthenticateCallbackWrapper", AuthenticateCallbackWrapper,
                    "System.Void", "System.Int32,System.String", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ProgressCallbackWrapper", ProgressCallbackWrapper,
                    "System.Void", "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ScoreCallbackWrapper", ScoreCallbackWrapper, "System.Void",
                    "System.Object,System.Int32", kStatic);

class GameCenterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        const StandInAssemblyList list = GetStandInAssemblyList();
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        GameCenter::ClearQueuedCallbacks();
        GameCenter::GcAchievement::GetCache().Replace({});
        TakeCalls();
    }
    void TearDown() override
    {
        m_Services.WaitUntilIdle();
        GameCenter::ClearQueuedCallbacks();
        InstallGameServicesFramework(nullptr);
        GameCenter::UnloadGameKit();
        DestroyTestMonoManager();
    }
    // The service as the platform's framework, opened afresh.
    void UseService()
    {
        InstallGameServicesFramework(&m_Services);
        GameCenter::UnloadGameKit();
    }
    // Runs the frame step until the queue is empty: one call per frame.
    std::vector<std::vector<std::string>> RunFrames()
    {
        m_Services.WaitUntilIdle();
        std::vector<std::vector<std::string>> frames;
        while (GameCenter::GetQueuedCallbackCount() != 0)
        {
            GameCenter::ExecuteCallbacks();
            frames.push_back(TakeCalls());
        }
        return frames;
    }
    static ScriptingObjectPtr Callback() { return reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("cb")); }

    InMemoryGameServices m_Services;
};

TEST_F(GameCenterTest, WithoutTheFrameworkAuthenticateAnswersOnceAtOnce)
{
    InstallGameServicesFramework(nullptr);
    GameCenter::UnloadGameKit();
    GameCenter::GcLocalUser& user = GameCenter::GcLocalUser::GetInstance();
    user.Authenticate();
    EXPECT_EQ((std::vector<std::string>{"AuthenticateCallbackWrapper 0 GameCenter is not supported"}), TakeCalls());
    EXPECT_EQ(0u, GameCenter::GetQueuedCallbackCount());
    EXPECT_FALSE(user.IsAuthenticated());
    EXPECT_EQ("", user.GetUserName());
    EXPECT_EQ("", user.GetUserID());
    EXPECT_FALSE(user.IsUnderage());
}

TEST_F(GameCenterTest, SignInIsQueuedAndOnceSignedInAnsweredAtOnce)
{
    UseService();
    m_Services.SetLocalPlayer("Ann", "G:1", true);
    GameCenter::GcLocalUser& user = GameCenter::GcLocalUser::GetInstance();
    user.Authenticate();
    EXPECT_EQ(std::vector<std::string>{}, TakeCalls());
    m_Services.CompleteSignIn(true);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"AuthenticateCallbackWrapper 1 null"}}), RunFrames());
    EXPECT_TRUE(user.IsAuthenticated());
    EXPECT_EQ("Ann", user.GetUserName());
    EXPECT_EQ("G:1", user.GetUserID());
    EXPECT_TRUE(user.IsUnderage());
    user.Authenticate();
    EXPECT_EQ((std::vector<std::string>{"AuthenticateCallbackWrapper 1 null"}), TakeCalls());
    EXPECT_EQ(0u, GameCenter::GetQueuedCallbackCount());
    m_Services.CompleteSignIn(false);
}

TEST_F(GameCenterTest, TwoResultsQueuedInOneFrameArriveOnConsecutiveFrames)
{
    UseService();
    GameCenter::GcScore::ReportScore(10, "board", Callback());
    // Both results wait in the queue: no frame runs in between.
    m_Services.WaitUntilIdle();
    m_Services.SetFailure("offline");
    GameCenter::GcScore::ReportScore(20, "board", Callback());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"ScoreCallbackWrapper 1"}, {"ScoreCallbackWrapper 0"}}),
              RunFrames());
    EXPECT_EQ(1, m_Services.GetReportedScoreCount());
}

// Progress only rises; the first report without a cache loads the achievements first.
TEST_F(GameCenterTest, ProgressIsReportedOnlyWhenItRises)
{
    UseService();
    GameServicesAchievement half;
    half.identifier = "half";
    half.percentComplete = 50.0;
    m_Services.SetAchievements({half});
    GameCenter::AchievementCache& cache = GameCenter::GcAchievement::GetCache();
    cache.Replace({half});
    const struct
    {
        const char* identifier;
        double percent;
        int32_t success;
        int32_t reported;
        double cached;
    } cases[] = {
        {"half", 50.0, 0, 0, 50.0},  {"half", 40.0, 0, 0, 50.0},   {"half", 60.0, 1, 1, 60.0},
        {"half", 100.0, 1, 2, 100.0}, {"half", 120.0, 0, 2, 100.0}, {"new", 10.0, 1, 3, 10.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.identifier) + " " + std::to_string(c.percent));
        GameCenter::GcAchievement::ReportProgress(c.identifier, Callback(), c.percent);
        EXPECT_EQ((std::vector<std::vector<std::string>>{
                      {"ProgressCallbackWrapper callback " + std::to_string(c.success)}}),
                  RunFrames());
        EXPECT_EQ(c.reported, m_Services.GetReportedAchievementCount());
        GameServicesAchievement cached;
        ASSERT_TRUE(cache.Find(c.identifier, cached));
        EXPECT_EQ(c.cached, cached.percentComplete);
    }
}

TEST_F(GameCenterTest, ScoreValuesSplitIntoLowAndHighWords)
{
    const struct
    {
        int64_t value;
        int32_t low;
        int32_t high;
    } cases[] = {
        {(int64_t(1) << 32) + 5, 5, 1},
        {7, 7, 0},
        {-1, -1, -1},
        {int64_t(0x7fffffff) + 1, INT32_MIN, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        GameServicesScore score;
        score.value = c.value;
        score.date = 1234.9;
        const GameCenter::GcScoreData data = GameCenter::GcScore::ToData(score);
        EXPECT_EQ(c.low, data.valueLow);
        EXPECT_EQ(c.high, data.valueHigh);
        EXPECT_EQ(1234, data.date);
    }
}

// Reports from the main thread while the service's thread fills and replaces the cache.
TEST_F(GameCenterTest, TwoThreadsShareTheAchievementCache)
{
    GameCenter::AchievementCache cache;
    std::vector<GameServicesAchievement> loaded(8);
    for (size_t i = 0; i < loaded.size(); ++i)
        loaded[i].identifier = "a" + std::to_string(i);
    std::thread loader(
        [&]
        {
            for (int round = 0; round < 200; ++round)
            {
                if (round % 2 == 0)
                    cache.Replace(loaded);
                else
                    cache.FillIfAbsent(loaded);
            }
        });
    for (int round = 0; round < 200; ++round)
    {
        GameServicesAchievement report;
        // Rising per identifier and below 100: a replace only lowers the cached value.
        const double percent = 1.0 + round * 0.4;
        EXPECT_TRUE(cache.RaiseProgress("a" + std::to_string(round % 8), percent, false, report));
        EXPECT_EQ(percent, report.percentComplete);
    }
    loader.join();
    EXPECT_TRUE(cache.IsLoaded());
}
} // namespace
