/*
 * Drives the game services bridge from a native request to the managed callback, with an in-memory
 * service as the framework and native functions as the managed methods. Those functions write each
 * call as a line of text into one shared list, which the tests compare. Calls made directly are in
 * the list once the service is idle; queued ones appear only when RunFrames executes them, one per
 * frame. A test therefore waits, takes the direct calls and then runs the frames, so a call in the
 * wrong group shows wrong timing. The fixture installs and removes the process-wide state.
 */
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/GameServices/InMemoryGameServices.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/GameServices/GameServicesViewController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/RunLoopClock.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievementCache.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievementDescriptions.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievements.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "PlatformDependent/iPhonePlayer/GameCenterLeaderboards.h"
#include "PlatformDependent/iPhonePlayer/GameCenterLocalUser.h"
#include "PlatformDependent/iPhonePlayer/GameCenterPlayers.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScores.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScreens.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "Tests/PlatformDependent/iPhonePlayer/WindowedTestDelegate.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// Immediate calls arrive on the service's worker thread, queued ones on the test's.
std::mutex s_CallsMutex;
// Reached through Record and TakeCalls alone, both of which hold the mutex. Lines stand in the
// order they were recorded, whichever thread they came from.
std::vector<std::string> s_Calls;

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    s_Calls.push_back(call);
}

// The swap reads and empties the list under one lock, so a call recorded at the same moment lands
// in this result or in the next one and is not lost.
std::vector<std::string> TakeCalls()
{
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    std::vector<std::string> calls;
    calls.swap(s_Calls);
    return calls;
}

// Keeps a null string apart from an empty one: null is written as a word, an empty string as
// nothing.
std::string Text(ScriptingString* s)
{
    if (s == nullptr)
        return "null";
    return scripting_string_to_utf8(s);
}

// The parameters of these functions have to agree with the type names registered for them below:
// int32_t for System.Int32, ScriptingString* for System.String, and a pointer for System.Object.
void AuthenticateCallbackWrapper(int32_t result, ScriptingString* error)
{
    Record("AuthenticateCallbackWrapper " + std::to_string(result) + " " + Text(error));
}

// Notes whether a callback object came through, not which one, so any non-null object serves as
// the callback in the tests.
void ProgressCallbackWrapper(ScriptingObject* callback, int32_t success)
{
    Record(std::string("ProgressCallbackWrapper ") + (callback != nullptr ? "callback " : "null ") +
           std::to_string(success));
}

// The callback is not recorded here, so a score line carries the success value alone.
void ScoreCallbackWrapper(ScriptingObject*, int32_t success)
{
    Record("ScoreCallbackWrapper " + std::to_string(success));
}

// "W x H" of the texture a managed texture object stands for.
std::string Size(ScriptingObject* texture)
{
    // The cast gives null both for a wrapper without a native object and for one whose native
    // object is not a Texture2D, so both read as "no texture".
    Texture2D* native = dynamic_cast<Texture2D*>(GetCachedPtrFromScriptingWrapper(texture));
    if (native == nullptr)
        return "no texture";
    return std::to_string(native->GetDataWidth()) + "x" + std::to_string(native->GetDataHeight());
}

// Writes method, index, name, identifier, friend flag and image size in that order. The image is
// reduced to its size, which is how the tests tell one photo from another.
std::string Profile(const char* method, const GameCenter::GcUserProfileData* data, int32_t index)
{
    return std::string(method) + " " + std::to_string(index) + " " + Text(data->userName) + " " + Text(data->userID) +
           " friend " + std::to_string(data->isFriend) + " " + Size(data->image);
}

// The two words are written side by side and not joined, so a value of 2^32 + 5 reads 5/1. The
// rank follows the # sign.
std::string Score(const GameCenter::GcScoreData& score)
{
    return Text(score.playerIdentifier) + " " + std::to_string(score.valueLow) + "/" + std::to_string(score.valueHigh) +
           " #" + std::to_string(score.rank);
}

// The array holds the records themselves and not references to them, so each element is addressed
// by the size of the whole record. An empty array gives [].
std::string Scores(ScriptingArray* scores)
{
    std::string text = "[";
    for (int64_t i = 0; i < scripting_array_length(scores); ++i)
        text += (i != 0 ? ", " : "") +
                Score(*static_cast<GameCenter::GcScoreData*>(scripting_array_element_address(
                    scores, sizeof(GameCenter::GcScoreData), static_cast<uintptr_t>(i))));
    return text + "]";
}

void ClearUsers(int32_t count)
{
    Record("ClearUsers " + std::to_string(count));
}
void ClearFriends(int32_t count)
{
    Record("ClearFriends " + std::to_string(count));
}
// The record is turned into text while the call runs, so nothing here holds on to its strings or
// its image afterwards.
void SetUser(GameCenter::GcUserProfileData* data, int32_t index)
{
    Record(Profile("SetUser", data, index));
}
void SetFriends(GameCenter::GcUserProfileData* data, int32_t index)
{
    Record(Profile("SetFriends", data, index));
}
void SetUserImage(ScriptingObject* texture, int32_t index)
{
    Record("SetUserImage " + std::to_string(index) + " " + Size(texture));
}
void SetFriendImage(ScriptingObject* texture, int32_t index)
{
    Record("SetFriendImage " + std::to_string(index) + " " + Size(texture));
}
void TriggerUsersCallbackWrapper(ScriptingObject* callback)
{
    Record(std::string("TriggerUsersCallbackWrapper ") + (callback != nullptr ? "callback" : "null"));
}
void TriggerFriendsCallbackWrapper(ScriptingObject* callback, int32_t result)
{
    Record(std::string("TriggerFriendsCallbackWrapper ") + (callback != nullptr ? "callback " : "null ") +
           std::to_string(result));
}
void ClearAchievementDescriptions(int32_t count)
{
    Record("ClearAchievementDescriptions " + std::to_string(count));
}
// Notes only whether an image is there. Descriptions are handed over without one, and the image
// follows by index through SetAchievementDescriptionImage.
void SetAchievementDescription(GameCenter::GcAchievementDescriptionData* data, int32_t index)
{
    Record("SetAchievementDescription " + std::to_string(index) + " " + Text(data->identifier) + " " +
           Text(data->title) + " " + Text(data->achievedDescription) + " " + Text(data->unachievedDescription) +
           " hidden " + std::to_string(data->hidden) + " points " + std::to_string(data->points) +
           (data->image == nullptr ? " no image" : " image"));
}
void SetAchievementDescriptionImage(ScriptingObject* texture, int32_t index)
{
    Record("SetAchievementDescriptionImage " + std::to_string(index) + " " + Size(texture));
}
void TriggerAchievementDescriptionCallback(ScriptingObject* callback)
{
    Record(std::string("TriggerAchievementDescriptionCallback ") + (callback != nullptr ? "callback" : "null"));
}
void ScoreLoaderCallbackWrapper(ScriptingObject* callback, ScriptingArray* scores)
{
    Record(std::string("ScoreLoaderCallbackWrapper ") + (callback != nullptr ? "callback " : "null ") + Scores(scores));
}
void LeaderboardCallbackWrapper(ScriptingObject* callback, int32_t success)
{
    Record(std::string("LeaderboardCallbackWrapper ") + (callback != nullptr ? "callback " : "null ") +
           std::to_string(success));
}

const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
// Each entry ties a managed class and method name to a native function, with its return type,
// parameter types and attributes. Parameters that are native records, such as the one of SetUser,
// are declared as System.Object.
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ClearUsers", ClearUsers, "System.Void", "System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ClearFriends", ClearFriends, "System.Void", "System.Int32",
                    kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "SetUser", SetUser, "System.Void",
                    "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "SetFriends", SetFriends, "System.Void",
                    "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "SetUserImage", SetUserImage, "System.Void",
                    "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "SetFriendImage", SetFriendImage, "System.Void",
                    "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "TriggerUsersCallbackWrapper", TriggerUsersCallbackWrapper,
                    "System.Void", "System.Object", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "TriggerFriendsCallbackWrapper",
                    TriggerFriendsCallbackWrapper, "System.Void", "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ClearAchievementDescriptions", ClearAchievementDescriptions,
                    "System.Void", "System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "SetAchievementDescription", SetAchievementDescription,
                    "System.Void", "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "SetAchievementDescriptionImage",
                    SetAchievementDescriptionImage, "System.Void", "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "TriggerAchievementDescriptionCallback",
                    TriggerAchievementDescriptionCallback, "System.Void", "System.Object", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ScoreLoaderCallbackWrapper", ScoreLoaderCallbackWrapper,
                    "System.Void", "System.Object,System.Object", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "LeaderboardCallbackWrapper", LeaderboardCallbackWrapper,
                    "System.Void", "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "AuthenticateCallbackWrapper", AuthenticateCallbackWrapper,
                    "System.Void", "System.Int32,System.String", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ProgressCallbackWrapper", ProgressCallbackWrapper,
                    "System.Void", "System.Object,System.Int32", kStatic);
VUZ_STAND_IN_METHOD("GameCenter", "GameCenterPlatform", "ScoreCallbackWrapper", ScoreCallbackWrapper, "System.Void",
                    "System.Object,System.Int32", kStatic);

} // namespace

// The managed leaderboard a load fills, and the managed texture class photos are handed out as.
struct GameCenterTests_Leaderboard
{
    // The header is the whole object: the setters below record what they are given and store
    // nothing in the leaderboard.
    ScriptingObject header;
};
struct GameCenterTests_Texture2D
{
    // Starts with the engine object's layout, so code that treats the texture as a
    // VuruzEngine_Object finds the fields where it expects them.
    VuruzEngine_Object base;
};

namespace
{
// An instance method receives the object as its first argument. It stays unnamed here because the
// recorded line does not depend on which leaderboard was filled.
void Leaderboard_SetScores(GameCenterTests_Leaderboard*, ScriptingArray* scores)
{
    Record("SetScores " + Scores(scores));
}
void Leaderboard_SetLocalScore(GameCenterTests_Leaderboard*, GameCenter::GcScoreData* score)
{
    Record("SetLocalScore " + Score(*score));
}
void Leaderboard_SetMaxRange(GameCenterTests_Leaderboard*, ScriptingObject* range)
{
    // The range arrives as a boxed value. Its class is compared before unboxing, since reading
    // another type as uint32_t would give a meaningless number; a mismatch is recorded in words.
    const bool isUInt32 = scripting_object_get_class(range) == scripting_class_from_full_name("System.UInt32");
    Record("SetMaxRange " + (isUInt32 ? std::to_string(*static_cast<uint32_t*>(scripting_object_unbox(range)))
                                      : std::string("not a UInt32")));
}
void Leaderboard_SetTitle(GameCenterTests_Leaderboard*, ScriptingString* title)
{
    Record("SetTitle " + Text(title));
}
} // namespace

// The managed score record, laid out as the engine writes it; its strings are fields, so the collector
// sees them inside score arrays.
struct GameCenterTests_GcScoreData
{
    ScriptingStringPtr leaderboardIdentifier;
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingStringPtr formattedValue;
    ScriptingStringPtr playerIdentifier;
    int32_t rank;
};
// Equal sizes do not prove equal order, so a change to a field has to be made in both structs at
// the same place.
static_assert(sizeof(GameCenterTests_GcScoreData) == sizeof(GameCenter::GcScoreData), "score record layout");

// Registered as a value type, so that score arrays hold the records in line, which is how Scores
// walks through them.
VO2ROD_VALUETYPE_BEGIN(GameCenterTests_GcScoreData, "VuruzEngine.GameCenterModule.dll",
                       "VuruzEngine.SocialPlatforms.GameCenter", "GcScoreData", kTypeAttrPublic)
    VO2ROD_FIELD(leaderboardIdentifier, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(valueLow, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(valueHigh, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(date, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(formattedValue, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(playerIdentifier, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(rank, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(GameCenterTests_Leaderboard, "VuruzEngine.GameCenterModule.dll",
                   "VuruzEngine.SocialPlatforms.GameCenter", "GcLeaderboard", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("SetScores", Leaderboard_SetScores, "System.Void", "System.Object", kMethodAttrPublic);
    // Declared as System.Object although the function behind it receives a pointer to a native
    // score record.
    VO2ROD_METHOD("SetLocalScore", Leaderboard_SetLocalScore, "System.Void", "System.Object", kMethodAttrPublic);
    VO2ROD_METHOD("SetMaxRange", Leaderboard_SetMaxRange, "System.Void", "System.Object", kMethodAttrPublic);
    VO2ROD_METHOD("SetTitle", Leaderboard_SetTitle, "System.Void", "System.String", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(GameCenterTests_Texture2D, "VuruzEngine.CoreModule.dll", "VuruzEngine", "Texture2D",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

namespace
{

// Holds what one test needs: the service, the hooks, a clock and, once ShowWindow has run, a
// window. Tests choose between UseService, UsePlayers, and no framework at all.
class GameCenterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        const StandInAssemblyList list = GetStandInAssemblyList();
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        // Photos become managed textures of the test's class.
        s_ManagerHooks = *GetScriptingManagerHooks();
        // Starts as a full copy, so only the class lookup changes. The saved set serves both for
        // forwarding other types and for restoring in TearDown.
        m_Hooks = s_ManagerHooks;
        m_Hooks.getScriptingClassForNativeType = &ClassForNativeType;
        // The address of a fixture member is handed over, so other hooks have to be installed
        // before the fixture is destroyed.
        SetScriptingManagerHooks(&m_Hooks);
        // The queue, the achievement cache and the recorded calls all outlive a fixture, so each
        // is emptied before the test begins.
        GameCenter::ClearQueuedCallbacks();
        GameCenter::GcAchievement::GetCache().Replace({});
        TakeCalls();
    }
    void TearDown() override
    {
        // The worker thread may still be delivering results, which use the queue and the hooks, so
        // it has to be idle before anything is taken down.
        m_Services.WaitUntilIdle();
        // A sign-in's answer left on the main queue would reach the next test's user.
        RunLoop::GetMain().Reset();
        // Set by ShowWindow alone, so a test without a window has no application to destroy and no
        // player state to put back.
        if (m_Delegate != nullptr)
        {
            Application::DestroyForTests();
            GetPlayerFrameServices().hasBuildSettings = nullptr;
            SetPlayerHasFocusRaw(true);
        }
        // Queued entries refer to managed callbacks, so they are dropped while the scripting
        // manager still exists.
        GameCenter::ClearQueuedCallbacks();
        // m_Services is destroyed with the fixture, so it is uninstalled first, and the unload
        // then lets go of the framework that was opened from it.
        InstallGameServicesFramework(nullptr);
        GameCenter::UnloadGameKit();
        SetScriptingManagerHooks(&s_ManagerHooks);
        DestroyTestMonoManager();
    }
    // The service as the platform's framework, opened afresh.
    void UseService()
    {
        // The order matters: the unload makes the next use open the framework again, and by then
        // this service has to be the one installed.
        InstallGameServicesFramework(&m_Services);
        GameCenter::UnloadGameKit();
    }
    // Runs the main queue and the frame step until the queue is empty: one call per frame.
    std::vector<std::vector<std::string>> RunFrames()
    {
        // Without the wait, a result still on its way from the worker could miss the queue check
        // below.
        m_Services.WaitUntilIdle();
        // The past deadline keeps RunOnce from waiting, so the loop ends as soon as there is
        // nothing ready to run. What ran may have started new work on the service, hence another
        // wait after each pass.
        while (RunLoop::GetMain().RunOnce(RunLoop::kDefaultMode, RunLoop::kDistantPast))
            m_Services.WaitUntilIdle();
        std::vector<std::vector<std::string>> frames;
        while (GameCenter::GetQueuedCallbackCount() != 0)
        {
            // Executes one frame's share, and its calls are taken separately, so two queued
            // results give two inner lists. Direct calls that were not taken beforehand would turn
            // up in the first of them.
            GameCenter::ExecuteCallbacks();
            frames.push_back(TakeCalls());
        }
        return frames;
    }
    // A managed string plays the callback object, which is enough because the recorders look only
    // at whether it is null.
    static ScriptingObjectPtr Callback() { return reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("cb")); }
    static ScriptingArrayPtr Identifiers(const std::vector<std::string>& ids)
    {
        // The elements are references to strings, so the element size is that of a reference and
        // not of the text.
        ScriptingArrayPtr array =
            scripting_array_new(scripting_class_from_full_name("System.String"), sizeof(ScriptingStringPtr), ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            *static_cast<ScriptingStringPtr*>(scripting_array_element_address(array, sizeof(ScriptingStringPtr), i)) =
                scripting_string_new(ids[i].c_str());
        return array;
    }
    // Sizes are fractional on this side, which lets a test see them cut to whole pixels: 5.9 by
    // 3.2 arrives as 5x3.
    static GameServicesImage Photo(double width, double height)
    {
        GameServicesImage photo;
        photo.width = width;
        photo.height = height;
        return photo;
    }
    // The window the framework's views are shown in, and a player whose focus can change.
    ViewController* ShowWindow()
    {
        // Views and queued work then run on virtual time, as the test asks for it, and not on the
        // machine's clock.
        RunLoop::GetMain().SetClock(&m_Clock);
        m_Delegate = new WindowedTestDelegate();
        Application::CreateForTests(m_Delegate);
        m_Delegate->Release();
        GetPlayerFrameServices().hasBuildSettings = [] { return true; };
        // Starts with the focus held, so a screen that takes it shows up as a change.
        SetPlayerHasFocusRaw(true);
        return m_Delegate->Root();
    }
    void AddScores(const std::string& board, const std::vector<std::pair<std::string, int64_t>>& scores)
    {
        for (const auto& entry : scores)
        {
            GameServicesScore score;
            score.leaderboardIdentifier = board;
            score.playerID = entry.first;
            // No rank is given here; the service works it out from the values. With 30, 10, 20 and
            // 40 on a board, the 40 becomes #1.
            score.value = entry.second;
            score.formattedValue = std::to_string(entry.second);
            m_Services.AddScore(score);
        }
    }
    void UsePlayers()
    {
        UseService();
        GameServicesPlayer ann{"Ann", "G:a", false};
        // The one player whose own friend flag is set. The friends lists used by the tests leave
        // this player out, so the two sources of friendship give opposite answers.
        GameServicesPlayer bob{"Bob", "G:b", true};
        GameServicesPlayer cid{"Cid", "G:c", false};
        m_Services.SetPlayers({ann, bob, cid});
        // Two photos of different sizes make a mix-up visible, and G:b is left without one to
        // bring out the placeholder.
        m_Services.SetPlayerPhoto("G:a", Photo(5.9, 3.2));
        m_Services.SetPlayerPhoto("G:c", Photo(8, 8));
    }

    // Static because the hook is a plain function pointer and carries no fixture. Texture2D gets
    // the test's own class, and each other type goes on to the saved hooks.
    static ScriptingClassPtr ClassForNativeType(const Vuruz::Type* type)
    {
        if (type == Texture2D::GetStaticType())
            return VO2ROD_CLASS(GameCenterTests_Texture2D);
        return s_ManagerHooks.getScriptingClassForNativeType(type);
    }
    // Static so that ClassForNativeType can reach it without a fixture object.
    static ScriptingManagerHooks s_ManagerHooks;
    ScriptingManagerHooks m_Hooks;
    InMemoryGameServices m_Services;
    VirtualRunLoopClock m_Clock;
    WindowedTestDelegate* m_Delegate = nullptr;
};

ScriptingManagerHooks GameCenterTest::s_ManagerHooks;

// An unsupported service is answered inside the call itself: the line is there as soon as
// Authenticate returns, and the queue stays empty.
TEST_F(GameCenterTest, WithoutTheFrameworkAuthenticateAnswersOnceAtOnce)
{
    InstallGameServicesFramework(nullptr);
    GameCenter::UnloadGameKit();
    GameCenter::GcLocalUser& user = GameCenter::GcLocalUser::GetInstance();
    user.Authenticate();
    EXPECT_EQ((std::vector<std::string>{"AuthenticateCallbackWrapper 0 GameCenter is not supported"}), TakeCalls());
    EXPECT_EQ(0u, GameCenter::GetQueuedCallbackCount());
    EXPECT_FALSE(user.IsAuthenticated());
    // Questions about the user have to work without a framework too, and then give empty text and
    // false.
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
    // Nothing is recorded yet, as the request stays open until the service settles the sign-in.
    EXPECT_EQ(std::vector<std::string>{}, TakeCalls());
    m_Services.CompleteSignIn(true);
    // The answer passes through the main run loop and then through the callback queue, which is
    // why RunFrames has to run both.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"AuthenticateCallbackWrapper 1 null"}}), RunFrames());
    EXPECT_TRUE(user.IsAuthenticated());
    EXPECT_EQ("Ann", user.GetUserName());
    EXPECT_EQ("G:1", user.GetUserID());
    EXPECT_TRUE(user.IsUnderage());
    // The player is signed in by now, so the second request is answered inside the call, with no
    // trip through the queue.
    user.Authenticate();
    EXPECT_EQ((std::vector<std::string>{"AuthenticateCallbackWrapper 1 null"}), TakeCalls());
    EXPECT_EQ(0u, GameCenter::GetQueuedCallbackCount());
    // The user object is shared by the tests, so the sign-in is taken back before the test ends.
    m_Services.CompleteSignIn(false);
}

TEST_F(GameCenterTest, TwoResultsQueuedInOneFrameArriveOnConsecutiveFrames)
{
    UseService();
    GameCenter::GcScore::ReportScore(10, "board", Callback());
    // Both results wait in the queue: no frame runs in between.
    m_Services.WaitUntilIdle();
    // Set only once the first report is through. The service works on its own thread, so an
    // earlier failure could hit the first report as well.
    m_Services.SetFailure("offline");
    GameCenter::GcScore::ReportScore(20, "board", Callback());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"ScoreCallbackWrapper 1"}, {"ScoreCallbackWrapper 0"}}),
              RunFrames());
    // The failed report is not counted; it only reaches the callback with 0.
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
    // The cache is filled beforehand, so the first row is judged against 50 percent straight away.
    cache.Replace({half});
    // The rows run in order on one cache. 50 and 40 are no rise over 50 and are refused, 60 and
    // 100 go through, and 120 is no rise once 100 is reached. An unknown identifier counts as a
    // rise and gets an entry of its own.
    const struct
    {
        const char* identifier;
        double percent;
        int32_t success;
        // A running total for the whole test, not a count for the row: a refused report leaves it
        // where it was.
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
        // A refused report is answered as well, through the same queue and with 0, so a caller is
        // not left waiting.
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
    // 2^32 + 5 splits into 5 and 1, and -1 has all bits set in both words. 2^31 fits in the low
    // word but sets its top bit, so the word reads INT32_MIN while the high word stays 0. Whoever
    // joins the words has to take the low one as unsigned.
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
        // The date is cut to whole seconds and not rounded, so 1234.9 becomes 1234.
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
    // A cache of the test's own, so the two threads do not disturb the shared one behind
    // GcAchievement.
    GameCenter::AchievementCache cache;
    std::vector<GameServicesAchievement> loaded(8);
    for (size_t i = 0; i < loaded.size(); ++i)
        loaded[i].identifier = "a" + std::to_string(i);
    std::thread loader(
        [&]
        {
            for (int round = 0; round < 200; ++round)
            {
                // The two ways of filling take turns, so the reports below meet both of them.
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
        // Each identifier comes round every eighth time and is then 3.2 higher; the last
        // percentage is 1.0 + 199 * 0.4 = 80.6. The raise has to succeed even before the loader's
        // first round, when the cache may not hold the identifier yet.
        EXPECT_TRUE(cache.RaiseProgress("a" + std::to_string(round % 8), percent, false, report));
        EXPECT_EQ(percent, report.percentComplete);
    }
    // Joined before the last check, so the loader's rounds are certain to be over. A std::thread
    // destroyed while still joinable would end the process.
    loader.join();
    EXPECT_TRUE(cache.IsLoaded());
}

TEST_F(GameCenterTest, WithoutTheFrameworkLoadsEndEmpty)
{
    InstallGameServicesFramework(nullptr);
    GameCenter::UnloadGameKit();
    GameCenter::GcLocalUser& user = GameCenter::GcLocalUser::GetInstance();
    user.LoadFriends(Callback());
    user.LoadUsers(Identifiers({"G:a"}), Callback());
    GameCenter::GcAchievementDescription::LoadAchievementDescriptions(Callback());
    GameCenter::GcLeaderboard leaderboard(scripting_object_new(VO2ROD_CLASS(GameCenterTests_Leaderboard)));
    leaderboard.LoadScores(nullptr, "board", 1, 10, 0, 2, Callback());
    GameCenter::GcScore::LoadScores("board", Callback());
    // The score load is the one request here answered inside its call, with an empty array. The
    // other four go through the queue.
    EXPECT_EQ((std::vector<std::string>{"ScoreLoaderCallbackWrapper callback []"}), TakeCalls());
    // The queued answers come one per frame in the order of the requests. Friends report 1 even
    // without a framework, while the leaderboard reports 0.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"TriggerFriendsCallbackWrapper callback 1"},
                                                     {"TriggerUsersCallbackWrapper callback"},
                                                     {"TriggerAchievementDescriptionCallback callback"},
                                                     {"LeaderboardCallbackWrapper callback 0"}}),
              RunFrames());
    // The loading mark has to be gone on this path too, although no load ever began at the
    // service.
    EXPECT_FALSE(leaderboard.IsLoading());
    // A window is opened so that the null below means the screens were not shown, and not that
    // there was nowhere to show them.
    ViewController* root = ShowWindow();
    GameCenter::GcAchievementDescription::ShowAchievementsUI();
    GameCenter::GcLeaderboard::ShowLeaderboardUI();
    EXPECT_EQ(nullptr, root->GetPresentedViewController());
    EXPECT_TRUE(GetPlayerHasFocus());
}

// Players come in list order, photos as they load (a player without one gets the placeholder), and
// the trigger once, after the last photo, on the next frame.
TEST_F(GameCenterTest, PlayersByIdentifierArriveInOrderWithTheirPhotos)
{
    UsePlayers();
    const struct
    {
        bool canLoadFriendPlayers;
        const char* bobFriend;
    } cases[] = {
        // Friendship from the friends list, or from the player's own flag on older systems.
        {true, "0"},
        {false, "1"},
    };
    // The list names G:c while the player's own flag marks G:b, so the two rows of the table
    // expect opposite answers for both players.
    m_Services.SetFriends({"G:c"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.canLoadFriendPlayers);
        m_Services.SetCanLoadFriendPlayers(c.canLoadFriendPlayers);
        GameCenter::GcLocalUser::GetInstance().LoadUsers(Identifiers({"G:a", "G:b", "G:c"}), Callback());
        m_Services.WaitUntilIdle();
        const std::string cidFriend = c.canLoadFriendPlayers ? "1" : "0";
        // All players are set first, each with the 76x76 placeholder, and the images follow by
        // index. The photo of 5.9 by 3.2 arrives as 5x3, and the player without a photo is given
        // the placeholder once more.
        EXPECT_EQ((std::vector<std::string>{"ClearUsers 3", "SetUser 0 Ann G:a friend 0 76x76",
                                            std::string("SetUser 1 Bob G:b friend ") + c.bobFriend + " 76x76",
                                            "SetUser 2 Cid G:c friend " + cidFriend + " 76x76", "SetUserImage 0 5x3",
                                            "SetUserImage 1 76x76", "SetUserImage 2 8x8"}),
                  TakeCalls());
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"TriggerUsersCallbackWrapper callback"}}), RunFrames());
    }
}

// An empty list or players the service cannot load end with the trigger alone.
TEST_F(GameCenterTest, NoPlayersGiveTheTriggerAlone)
{
    UsePlayers();
    // The second list names a player the service does not have, which has to end just like asking
    // for nobody.
    const std::vector<std::vector<std::string>> lists = {{}, {"G:nobody"}};
    for (const std::vector<std::string>& ids : lists)
    {
        SCOPED_TRACE(ids.size());
        GameCenter::GcLocalUser::GetInstance().LoadUsers(Identifiers(ids), Callback());
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"TriggerUsersCallbackWrapper callback"}}), RunFrames());
        // RunFrames has already taken the calls made before its first frame, so a stray ClearUsers
        // would show up above. This checks that nothing came after the trigger.
        EXPECT_EQ(std::vector<std::string>{}, TakeCalls());
    }
}

// The friends list, loaded as players or, on older systems, by identifier: every one a friend.
TEST_F(GameCenterTest, FriendsArriveAsTheFriendsList)
{
    UsePlayers();
    // The order differs from the one in UsePlayers, so the result shows that the friends list
    // decides the order of arrival.
    m_Services.SetFriends({"G:c", "G:a"});
    for (bool canLoadFriendPlayers : {true, false})
    {
        SCOPED_TRACE(canLoadFriendPlayers);
        m_Services.SetCanLoadFriendPlayers(canLoadFriendPlayers);
        GameCenter::GcLocalUser::GetInstance().LoadFriends(Callback());
        m_Services.WaitUntilIdle();
        // G:a counts as a friend here although its own flag is off, since being in the list is
        // what matters.
        EXPECT_EQ((std::vector<std::string>{"ClearFriends 2", "SetFriends 0 Cid G:c friend 1 76x76",
                                            "SetFriends 1 Ann G:a friend 1 76x76", "SetFriendImage 0 8x8",
                                            "SetFriendImage 1 5x3"}),
                  TakeCalls());
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"TriggerFriendsCallbackWrapper callback 1"}}), RunFrames());
    }
    // The loop ended with the older way of loading, so this switches back before the failure is
    // tried.
    m_Services.SetCanLoadFriendPlayers(true);
    m_Services.SetFailure("offline");
    GameCenter::GcLocalUser::GetInstance().LoadFriends(Callback());
    m_Services.WaitUntilIdle();
    // A failed load clears the list with a count of zero, and the trigger still carries 1.
    EXPECT_EQ((std::vector<std::string>{"ClearFriends 0"}), TakeCalls());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"TriggerFriendsCallbackWrapper callback 1"}}), RunFrames());
}

// A description whose image fails gets none, yet the trigger waits for every image load.
TEST_F(GameCenterTest, AchievementDescriptionsArriveWithTheirImages)
{
    UseService();
    GameServicesAchievementDescription first{"first", "First", "done", "to do", false, 10};
    GameServicesAchievementDescription secret{"secret", "Secret", "found", "hidden", true, 50};
    m_Services.SetAchievementDescriptions({first, secret});
    // Only the first description has an image, so the load for the second one fails.
    m_Services.SetAchievementDescriptionImage("first", Photo(4, 2));
    GameCenter::GcAchievementDescription::LoadAchievementDescriptions(Callback());
    m_Services.WaitUntilIdle();
    // The descriptions arrive without images, and the one image that loads follows by index.
    // Unlike players, a description without an image gets no placeholder.
    EXPECT_EQ((std::vector<std::string>{"ClearAchievementDescriptions 2",
                                        "SetAchievementDescription 0 first First done to do hidden 0 points 10 no image",
                                        "SetAchievementDescription 1 secret Secret found hidden hidden 1 points 50 no image",
                                        "SetAchievementDescriptionImage 0 4x2"}),
              TakeCalls());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"TriggerAchievementDescriptionCallback callback"}}), RunFrames());
}

TEST_F(GameCenterTest, NoAchievementDescriptionsOrAnErrorStillTrigger)
{
    UseService();
    GameCenter::GcAchievementDescription::LoadAchievementDescriptions(Callback());
    m_Services.WaitUntilIdle();
    // Having no descriptions is a successful load, so the clear is made directly and only the
    // trigger waits for a frame.
    EXPECT_EQ((std::vector<std::string>{"ClearAchievementDescriptions 0"}), TakeCalls());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"TriggerAchievementDescriptionCallback callback"}}), RunFrames());
    // On an error the clear is queued as well.
    m_Services.SetFailure("offline");
    GameCenter::GcAchievementDescription::LoadAchievementDescriptions(Callback());
    m_Services.WaitUntilIdle();
    EXPECT_EQ(std::vector<std::string>{}, TakeCalls());
    // Both calls are queued and take one frame each, with the clear first, so the list is empty by
    // the time the callback runs.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"ClearAchievementDescriptions 0"},
                                                     {"TriggerAchievementDescriptionCallback callback"}}),
              RunFrames());
}

// The top score of all time only; large values arrive split into their low and high words.
TEST_F(GameCenterTest, TheTopScoreLoadGivesAtMostOneScore)
{
    UseService();
    // The best value is 2^32 + 5, which wins only if both words count: by its low word alone it
    // would be 5 and lose to 9.
    AddScores("board", {{"G:x", 7}, {"G:y", (int64_t(1) << 32) + 5}, {"G:z", 9}});
    GameCenter::GcScore::LoadScores("board", Callback());
    GameCenter::GcScore::LoadScores("empty", Callback());
    // The first two loads have to be finished before the failure is set, or it could reach them
    // too.
    m_Services.WaitUntilIdle();
    m_Services.SetFailure("offline");
    GameCenter::GcScore::LoadScores("board", Callback());
    m_Services.WaitUntilIdle();
    // An empty board and a failed load look the same to the callback: an empty array.
    EXPECT_EQ((std::vector<std::string>{"ScoreLoaderCallbackWrapper callback [G:y 5/1 #1]",
                                        "ScoreLoaderCallbackWrapper callback []",
                                        "ScoreLoaderCallbackWrapper callback []"}),
              TakeCalls());
    // This load makes its callback directly and puts nothing in the queue, even when it fails.
    EXPECT_EQ(0u, GameCenter::GetQueuedCallbackCount());
}

// The managed leaderboard is filled at once, then the result is queued.
TEST_F(GameCenterTest, ALeaderboardLoadFillsTheManagedLeaderboard)
{
    UsePlayers();
    m_Services.SetLocalPlayer("Me", "G:me", false);
    // Signs the local player in, so that there is a local score for the load to hand over.
    m_Services.CompleteSignIn(true);
    m_Services.SetLeaderboardTitle("board", "High scores");
    AddScores("board", {{"G:a", 30}, {"G:me", 10}, {"G:b", 20}, {"G:c", 40}});
    // The board sorts to 40, 30, 20, 10. Asking for two scores from rank 2 gives G:a and G:b,
    // while the local score comes from rank 4, outside the range asked for, and the maximum range
    // counts all four.
    const struct
    {
        std::vector<std::string> playerIDs;
        int32_t firstRank;
        int32_t count;
        // With a filter the ranks are counted among the named players, so G:a is #1 and not #2,
        // and the maximum range is 2. No local score arrives because G:me is not among them.
        std::vector<std::string> calls;
    } cases[] = {
        {{},
         2,
         2,
         {"SetScores [G:a 30/0 #2, G:b 20/0 #3]", "SetLocalScore G:me 10/0 #4", "SetMaxRange 4", "SetTitle High scores"}},
        // Only the named players; unknown ones leave the leaderboard without a filter.
        {{"G:b", "G:a"}, 1, 10, {"SetScores [G:a 30/0 #1, G:b 20/0 #2]", "SetMaxRange 2", "SetTitle High scores"}},
        {{"G:nobody"},
         1,
         1,
         {"Failed to init", "SetScores [G:c 40/0 #1]", "SetLocalScore G:me 10/0 #4", "SetMaxRange 4",
          "SetTitle High scores"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.playerIDs.size());
        // The managed leaderboard owns its record, so it is alive while it loads; here a strong handle
        // keeps it, since the record holds it weakly.
        ScriptingGCHandle managed;
        managed.AcquireStrong(scripting_object_new(VO2ROD_CLASS(GameCenterTests_Leaderboard)));
        GameCenter::GcLeaderboard leaderboard(managed.Resolve());
        EXPECT_FALSE(leaderboard.IsLoading());
        // A filter that cannot be made is only printed, so the output is captured for the check
        // below.
        testing::internal::CaptureStdout();
        leaderboard.LoadScores(c.playerIDs.empty() ? nullptr : Identifiers(c.playerIDs), "board", c.firstRank, c.count,
                               0, 2, Callback());
        m_Services.WaitUntilIdle();
        const std::string log = testing::internal::GetCapturedStdout();
        std::vector<std::string> calls = TakeCalls();
        // Puts the printed message in front of the recorded calls as one more entry, so a row can
        // expect it in the same list.
        if (log.find("Failed to init leaderboard with player ids (G:nobody)\n") != std::string::npos)
            calls.insert(calls.begin(), "Failed to init");
        EXPECT_EQ(c.calls, calls);
        // The result is 1 for the unknown player as well, because the load goes on without the
        // filter.
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"LeaderboardCallbackWrapper callback 1"}}), RunFrames());
        EXPECT_FALSE(leaderboard.IsLoading());
        // The record lets go first, while the strong handle still keeps the managed leaderboard
        // alive.
        leaderboard.Release();
        managed.Release();
    }
}

TEST_F(GameCenterTest, AFailedLeaderboardLoadQueuesZeroAndFillsNothing)
{
    UseService();
    AddScores("board", {{"G:a", 30}});
    m_Services.SetFailure("offline");
    GameCenter::GcLeaderboard leaderboard(scripting_object_new(VO2ROD_CLASS(GameCenterTests_Leaderboard)));
    testing::internal::CaptureStdout();
    leaderboard.LoadScores(nullptr, "board", 1, 10, 0, 2, Callback());
    m_Services.WaitUntilIdle();
    // The whole output is compared, so the service's error text has to be passed on and nothing
    // else may be printed.
    EXPECT_EQ("Failed to load scores offline\n", testing::internal::GetCapturedStdout());
    // On a failure none of the leaderboard's setters is called, so what it held before stays as it
    // was.
    EXPECT_EQ(std::vector<std::string>{}, TakeCalls());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"LeaderboardCallbackWrapper callback 0"}}), RunFrames());
}

// The game has no focus while a screen is shown; closing it drops the screen's holder.
TEST_F(GameCenterTest, TheScreensTakeTheFocusUntilTheyAreClosed)
{
    UseService();
    ViewController* root = ShowWindow();
    const int32_t kAchievements = GameServicesViewController::kViewStateAchievements;
    const int32_t kLeaderboards = GameServicesViewController::kViewStateLeaderboards;
    const struct
    {
        const char* name;
        // A plain function pointer; the lambdas in the table capture nothing, so they convert to
        // it.
        void (*show)();
        int32_t viewState;
        // When this is false the screen has no identifier property, and the board's name goes into
        // the category instead, as in the last row.
        bool hasIdentifierProperty;
        const char* identifier;
        const char* category;
        // Rows that name no board expect 2; the others expect the scope passed to
        // ShowLeaderboardUI.
        int32_t timeScope;
    } cases[] = {
        {"achievements", [] { GameCenter::GcAchievementDescription::ShowAchievementsUI(); }, kAchievements, true, "", "",
         2},
        {"all leaderboards", [] { GameCenter::GcLeaderboard::ShowLeaderboardUI(); }, kLeaderboards, true, "", "", 2},
        {"one leaderboard", [] { GameCenter::GcLeaderboard::ShowLeaderboardUI("board", 1); }, kLeaderboards, true,
         "board", "", 1},
        {"older system", [] { GameCenter::GcLeaderboard::ShowLeaderboardUI("board", 0); }, kLeaderboards, false, "",
         "board", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Has to be set before the screen is shown, since that is when its properties are filled
        // in.
        m_Services.SetScreensHaveLeaderboardIdentifier(c.hasIdentifierProperty);
        c.show();
        // Looked up by view state, the same key that has to give null after the close. Neither
        // this pointer nor the screen is used after Done, which drops the holder.
        GameCenter::ScreenWrapper* wrapper = GameCenter::ScreenWrapper::GetShown(c.viewState);
        ASSERT_NE(nullptr, wrapper);
        GameServicesViewController* screen = wrapper->GetController();
        ASSERT_NE(nullptr, screen);
        EXPECT_EQ(screen, root->GetPresentedViewController());
        EXPECT_EQ(c.viewState, screen->GetViewState());
        EXPECT_EQ(c.identifier, screen->GetLeaderboardIdentifier());
        EXPECT_EQ(c.category, screen->GetLeaderboardCategory());
        EXPECT_EQ(c.timeScope, screen->GetLeaderboardTimeScope());
        EXPECT_FALSE(GetPlayerHasFocus());
        // Acts as the player closing the screen, which has to dismiss it and hand the focus back
        // within the call.
        screen->Done();
        EXPECT_EQ(nullptr, root->GetPresentedViewController());
        EXPECT_EQ(nullptr, GameCenter::ScreenWrapper::GetShown(c.viewState));
        EXPECT_TRUE(GetPlayerHasFocus());
    }
}

// The sign-in view is shown on the root controller and the game gets its focus back once sign-in
// settles without a view, on the main thread as the platform answers.
TEST_F(GameCenterTest, TheSignInViewTakesTheFocusWhileShown)
{
    UseService();
    m_Services.SetLocalPlayer("Ann", "G:1", false);
    ViewController* root = ShowWindow();
    GameCenter::GcLocalUser& user = GameCenter::GcLocalUser::GetInstance();
    user.Authenticate();
    // Comes after Authenticate, so that there is a request for the sign-in view to belong to.
    m_Services.RequestSignInView();
    ASSERT_NE(nullptr, m_Services.GetSignInView());
    EXPECT_EQ(m_Services.GetSignInView(), root->GetPresentedViewController());
    EXPECT_TRUE(user.IsPresentingSignIn());
    EXPECT_FALSE(GetPlayerHasFocus());
    // Showing the view is not yet an answer, so nothing may be queued for the scripts.
    EXPECT_EQ(0u, GameCenter::GetQueuedCallbackCount());
    m_Services.CompleteSignIn(true);
    m_Services.WaitUntilIdle();
    EXPECT_TRUE(user.IsPresentingSignIn()) << "the answer waits for the main thread";
    EXPECT_FALSE(GetPlayerHasFocus());
    // RunFrames first runs the main loop, where the view goes away and the result is queued, and
    // then the frame that delivers it.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"AuthenticateCallbackWrapper 1 null"}}), RunFrames());
    EXPECT_EQ(nullptr, root->GetPresentedViewController());
    EXPECT_FALSE(user.IsPresentingSignIn());
    EXPECT_TRUE(GetPlayerHasFocus());
    // Signs out again, as the user object is shared with the other tests.
    m_Services.CompleteSignIn(false);
}
} // namespace
