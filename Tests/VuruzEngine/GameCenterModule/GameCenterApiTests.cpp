/*
 * Drives the managed Game Center platform against the fake native layer and checks callbacks,
 * converted data and the list of loading boards. Requests go through the platform into the fake,
 * which records them; answers come back when a test runs a frame, and the listener functions note
 * them in a shared list. The fixture resets the platform's statics and that list before each test,
 * since both outlive a single test. Some tests only convert native structures and need no frame.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/GameCenterScriptingClasses.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "Tests/VuruzEngine/GameCenterModule/FakeGameCenter.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/GameCenterPlatform.h"
#include "VuruzEngine/GameCenterModule/GcAchievementData.h"
#include "VuruzEngine/GameCenterModule/GcScoreData.h"
#include "VuruzEngine/GameCenterModule/PlayerScope.h"
#include "VuruzEngine/GameCenterModule/SocialDates.h"
#include "VuruzEngine/GameCenterModule/TimeScope.h"

// Scripts' callbacks for the requests.
struct GameCenterTests_Listener
{
    // Only the object header: the listener's methods are static, so no instance is needed.
    ScriptingObject header;
};
// Declared here because Callback uses the class long before its definition at the end.
VO2ROD_DECLARE_CLASS(GameCenterTests_Listener);

namespace
{
// What the listeners heard, in order of arrival. Comparing the whole list also catches a callback
// that ran twice.
std::vector<std::string> s_Heard;

void Listener_Flag(bool success)
{
    s_Heard.push_back(std::string("flag ") + (success ? "true" : "false"));
}

void Listener_FlagAndError(bool success, ScriptingString* error)
{
    // A null text is written as "<null>", which keeps it apart from an empty one.
    s_Heard.push_back(std::string("flag ") + (success ? "true" : "false") + " " +
                      (error == nullptr ? "<null>" : scripting_string_to_utf8(error)));
}

System_MulticastDelegate* Callback(ScriptingClass* type, const char* method)
{
    // The target is null because both listener methods are static. The method is found by its
    // name, so the name must match the class definition at the end.
    return ManagedDelegate::Create(
        type, nullptr, scripting_class_get_method_from_name(VO2ROD_CLASS(GameCenterTests_Listener), method, -1));
}

System_MulticastDelegate* FlagCallback()
{
    return Callback(VO2ROD_CLASS(System_Action_1_Boolean), "Flag");
}

// Profiles get a picture of their own; no device stands behind it here.
ScriptingBool CreateTexture(ScriptingObjectPtr, int32_t, int32_t, int32_t, int32_t, intptr_t)
{
    // Reports success without making anything, so code that builds a profile picture can go on.
    return true;
}

ScriptingBool SupportsFormat(int32_t)
{
    return true;
}

class GameCenterApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        ASSERT_NE(nullptr,
                  CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_GAME_CENTER_MODULE_IMAGE},
                                        {0, 2, 2}));
        CleanupGameCenterScriptingClasses();
        s_Heard.clear();
        // A fresh process: no local user yet, nothing pending, no loads.
        auto* statics = GameCenterPlatform_Statics();
        // The statics survive from test to test. A user left here would defeat the test that
        // expects the authentication answer to create one.
        statics->s_LocalUser = nullptr;
        statics->s_PendingAuthenticateCallback = nullptr;
        statics->s_PendingResetCallback = nullptr;
        List_Clear(statics->s_LoadingBoards);
        // Comes before the platform is made, so anything the platform asks from then on reaches
        // the fake.
        FakeGameCenter::Get().Install();
        m_Platform = GameCenterPlatform_New();
    }
    void TearDown() override
    {
        // Takes queued callbacks away while the manager and its classes still exist.
        FakeGameCenter::Get().Uninstall();
        CleanupGameCenterScriptingClasses();
        DestroyTestMonoManager();
    }

    FakeGameCenter& Fake() { return FakeGameCenter::Get(); }

    // Both texture slots are members, so they are filled before SetUp runs.
    ScopedInternalCallSlot<Binding::Texture2D_Internal_CreateImpl> m_Texture{&CreateTexture};
    ScopedInternalCallSlot<Binding::SystemInfo_SupportsTextureFormatNative> m_Format{&SupportsFormat};
    GameCenterPlatform* m_Platform = nullptr;
};

TEST_F(GameCenterApiTest, EveryRowOfTheEngineTableFindsItsMember)
{
    const GameCenterScriptingClasses& table = GetGameCenterScriptingClassesPublic();
    // Collects names rather than a count, so a failure prints which members were not found.
    std::vector<std::string> missing;
#define VUZ_SCRIPTING_ROWS "Runtime/Scripting/GameCenterScriptingClasses.inc"
#include "Tests/VuruzEngine/MissingScriptingRows.inc"
    EXPECT_EQ(std::vector<std::string>{}, missing);
}

TEST_F(GameCenterApiTest, UnavailableGameCenterAnswersTheCallbackWithFalseOnALaterFrame)
{
    GameCenterPlatform_Authenticate(m_Platform, nullptr, FlagCallback());
    // Nothing may be heard inside the call itself; the answer needs the frame below.
    EXPECT_TRUE(s_Heard.empty());
    Fake().Frame();
    EXPECT_EQ(std::vector<std::string>{"flag false"}, s_Heard);
    // The pending callback is cleared once answered, so a later answer cannot run it again.
    EXPECT_EQ(nullptr, GameCenterPlatform_Statics()->s_PendingAuthenticateCallback);
}

TEST_F(GameCenterApiTest, TheTwoCallbackFormGetsThePlatformsErrorText)
{
    GameCenterPlatform_AuthenticateWithError(m_Platform, nullptr,
                                             Callback(VO2ROD_CLASS(System_Action_2_Boolean_String), "FlagAndError"));
    Fake().Frame();
    EXPECT_EQ(std::vector<std::string>{"flag false GameCenter is not supported"}, s_Heard);
}

// The answer may be the first thing that touches the local user.
TEST_F(GameCenterApiTest, AnAuthenticationAnswerRunsAndFillsTheUserThatWasNeverRead)
{
    // The fixture left the local user null, and nothing here reads it before the answer arrives.
    // The name and ID checked below therefore come from the fake through the answer itself.
    Fake().available = true;
    GameCenterPlatform_Authenticate(m_Platform, nullptr, FlagCallback());
    Fake().Frame();
    EXPECT_EQ(std::vector<std::string>{"flag true"}, s_Heard);
    VuruzEngine_SocialPlatforms_LocalUser* user = GameCenterPlatform_Statics()->s_LocalUser;
    ASSERT_NE(nullptr, user);
    EXPECT_TRUE(user->m_Authenticated);
    EXPECT_EQ("G:1", scripting_string_to_utf8(user->base.m_ID));
    EXPECT_EQ("Player One", scripting_string_to_utf8(user->base.m_UserName));
}

TEST_F(GameCenterApiTest, RequestsWithoutAuthenticationAnswerAtOnceAndLogOnce)
{
    CapturedLogRecords log;
    GameCenterPlatform_LoadFriends(m_Platform, nullptr, FlagCallback());
    // Heard without a frame: the refusal is given inside the call, and the empty call list below
    // shows that the native layer was not asked.
    EXPECT_EQ(std::vector<std::string>{"flag false"}, s_Heard);
    EXPECT_EQ(1u, log.Records().size());
    EXPECT_EQ(std::vector<std::string>{}, Fake().calls);
}

TEST_F(GameCenterApiTest, ScoreHalvesReadAsOneLittleEndianValue)
{
    VuruzEngine_SocialPlatforms_GameCenter_GcScoreData data{};
    // The low half is unsigned and must not be sign-extended: all ones with a high half of 0 is
    // 4294967295, and only a high half of -1 makes the value -1.
    data.m_ValueLow = 4294967295u;
    data.m_ValueHigh = 0;
    EXPECT_EQ(4294967295, GcScoreData_Value(data));
    data.m_ValueHigh = -1;
    EXPECT_EQ(-1, GcScoreData_Value(data));
    // A high half of 1 counts 4294967296, so the score is 4294967303.
    data.m_ValueLow = 7;
    data.m_ValueHigh = 1;
    EXPECT_EQ((int64_t(1) << 32) + 7, GcScoreData_ToScore(data)->value);
}

TEST_F(GameCenterApiTest, DatesCountSecondsFrom1970WithoutAKind)
{
    struct Row
    {
        int32_t seconds;
        int64_t ticks;
    };
    // The rows cover the epoch itself, one day before it, and the largest 32-bit second count. The
    // last needs 64-bit arithmetic, as its ticks are far beyond 32 bits.
    const Row rows[] = {
        {0, kDateTimeUnixEpochTicks},
        {-86400, kDateTimeUnixEpochTicks - 86400 * kDateTimeTicksPerSecond},
        {2147483647, kDateTimeUnixEpochTicks + int64_t(2147483647) * kDateTimeTicksPerSecond},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.seconds);
        System_DateTime date = SocialDateFromSeconds(row.seconds);
        EXPECT_EQ(row.ticks, DateTime_get_Ticks(&date));
        EXPECT_EQ(kDateTimeKindUnspecified, DateTime_get_Kind(&date));
    }
    VuruzEngine_SocialPlatforms_GameCenter_GcAchievementData achievement{};
    // Any value but zero counts as completed, so 2 must become true and not be compared with 1.
    achievement.m_Completed = 2;
    VuruzEngine_SocialPlatforms_Achievement* converted = GcAchievementData_ToAchievement(achievement);
    EXPECT_TRUE(converted->m_Completed);
    EXPECT_FALSE(converted->m_Hidden);
    // An unset date of 0 seconds becomes the 1970 epoch, not the zero DateTime.
    EXPECT_EQ(kDateTimeUnixEpochTicks, DateTime_get_Ticks(&converted->m_LastReportedDate));
}

TEST_F(GameCenterApiTest, ANewLeaderboardCoversTheTopTenOfEveryoneForAllTime)
{
    VuruzEngine_SocialPlatforms_Leaderboard* board = Leaderboard_New();
    // Ranks start at 1, so from 1 with a count of 10 covers ranks 1 to 10.
    EXPECT_EQ(1, board->range.from);
    EXPECT_EQ(10, board->range.count);
    EXPECT_EQ(kPlayerScopeGlobal, board->userScope);
    EXPECT_EQ(kTimeScopeAllTime, board->timeScope);
    // The user list is an empty array rather than null.
    EXPECT_EQ(0, scripting_array_length(board->m_UserIDs));
}

TEST_F(GameCenterApiTest, AFriendImageOutOfRangeLogsTwiceAndChangesNothing)
{
    GameCenterPlatform_ClearFriends(3);
    ScriptingArray* friends = GameCenterPlatform_Statics()->s_Friends;
    for (int32_t i = 0; i < 3; ++i)
    {
        VuruzEngine_SocialPlatforms_GameCenter_GcUserProfileData data{};
        data.userID = scripting_string_new(std::to_string(i).c_str());
        // Passes 0, 1 and 2 on purpose: only the value 1 makes a friend, so the profile given 2
        // must read false, unlike the completed flag of an achievement.
        data.isFriend = i;
        GameCenterPlatform_SetFriends(data, i);
    }
    auto* texture = reinterpret_cast<VuruzEngine_Texture2D*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Texture2D)));
    CapturedLogRecords log;
    // The valid indexes are 0 to 2. Index 5 must leave the array and every picture as they were.
    GameCenterPlatform_SetFriendImage(texture, 5);
    EXPECT_EQ(2u, log.Records().size());
    EXPECT_EQ(friends, GameCenterPlatform_Statics()->s_Friends);
    auto* profiles = vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_UserProfile*>(friends);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(nullptr, profiles[i]->m_Image);
        EXPECT_EQ(i == 1, profiles[i]->m_IsFriend) << i;
    }
    // Sizing again to the same length keeps the profiles in place.
    GameCenterPlatform_ClearFriends(3);
    // The same array object is expected, not just an equal length.
    EXPECT_EQ(friends, GameCenterPlatform_Statics()->s_Friends);
}

TEST_F(GameCenterApiTest, AFinishedLoadLeavesTheLoadingListAndReleasesItsBoardOnce)
{
    // Both flags are set directly instead of calling Authenticate, so the recorded calls hold
    // nothing but loads and releases.
    Fake().available = true;
    Fake().authenticated = true;
    VuruzEngine_SocialPlatforms_Leaderboard* board = Leaderboard_New();
    VuruzEngine_SocialPlatforms_Leaderboard* other = Leaderboard_New();
    System_MulticastDelegate* callback = FlagCallback();
    GameCenterPlatform_LoadScores(m_Platform, &board->header, callback);
    GameCenterPlatform_LoadScores(m_Platform, &other->header, callback);
    EXPECT_TRUE(GameCenterPlatform_GetLoading(m_Platform, &board->header));
    EXPECT_EQ(2, GameCenterPlatform_Statics()->s_LoadingBoards->_size);

    // The second load finishes first, which shows that a result is matched to its own board and
    // not to the oldest one in the list.
    Fake().FinishLoad(1, true, "Weekly");
    Fake().Frame();
    EXPECT_EQ("Weekly", scripting_string_to_utf8(other->m_Title));
    EXPECT_EQ(std::vector<std::string>{"flag true"}, s_Heard);
    EXPECT_EQ(1, GameCenterPlatform_Statics()->s_LoadingBoards->_size);
    EXPECT_TRUE(GameCenterPlatform_GetLoading(m_Platform, &board->header));
    EXPECT_FALSE(GameCenterPlatform_GetLoading(m_Platform, &other->header));
    // Only the finished board gives up its native handle; the one still loading keeps it.
    EXPECT_TRUE(Fake().boards[1].disposed);
    EXPECT_FALSE(Fake().boards[0].disposed);

    // A failed load must leave the list and release its board just like a successful one.
    Fake().FinishLoad(0, false, nullptr);
    Fake().Frame();
    EXPECT_EQ(0, GameCenterPlatform_Statics()->s_LoadingBoards->_size);
    // The new board's default ID is sent as "Invalid", and its empty user list as null, hence
    // "all". Releases follow the order of finishing: 113 is the second board, 112 the first.
    EXPECT_EQ((std::vector<std::string>{"LoadScores Invalid 1 10 all 0 2", "LoadScores Invalid 1 10 all 0 2",
                                        "Dispose 113", "Dispose 112"}),
              Fake().calls);
}

TEST_F(GameCenterApiTest, ABoardOfAnotherClassIsRefusedAndANullOneIsListedFirst)
{
    Fake().authenticated = true;
    // A score is a valid object of the wrong class. The cast fails before anything is listed, so
    // the count stays 0.
    ScriptingObject* notABoard = &Score_New(scripting_string_new("x"), 1)->header;
    EXPECT_EQ("System.InvalidCastException",
              RaisedBy([&] { GameCenterPlatform_LoadScores(m_Platform, notABoard, nullptr); }).klass);
    EXPECT_EQ(0, GameCenterPlatform_Statics()->s_LoadingBoards->_size);
    // A null reference passes the cast and is added to the list before its use raises, so one
    // entry stays behind. The next SetUp clears it.
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([&] { GameCenterPlatform_LoadScores(m_Platform, nullptr, nullptr); }).klass);
    EXPECT_EQ(1, GameCenterPlatform_Statics()->s_LoadingBoards->_size);
}
} // namespace

// Sealed and abstract together is how the runtime's metadata marks a static class.
VO2ROD_CLASS_BEGIN(GameCenterTests_Listener, VUZ_TEST_IMAGE, "GameCenterTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // The signature text must agree with the function's parameters and with the delegate type that
    // Callback is given.
    VO2ROD_METHOD("Flag", Listener_Flag, "System.Void", "System.Boolean", flags);
    VO2ROD_METHOD("FlagAndError", Listener_FlagAndError, "System.Void", "System.Boolean,System.String", flags);
VO2ROD_CLASS_END()
