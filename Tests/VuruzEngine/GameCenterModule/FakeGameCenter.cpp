/*
 * Swaps the Game Center internal calls for functions that record requests and answer from one
 * shared object. Authenticate queues its answer at once, while a score load stays open until
 * FinishLoad queues its result. Queued answers reach managed code only when Frame runs the
 * callback step, so a test decides when they arrive. Install has to come before any request, and
 * Uninstall resets the shared state for the next test.
 */
#include "Tests/VuruzEngine/GameCenterModule/FakeGameCenter.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
FakeGameCenter& Fake()
{
    return FakeGameCenter::Get();
}

// Both answers carry a number and a text, in that order. A refusal sends 0 with the message; a
// success sends 1 with a null string.
void Authenticate()
{
    Fake().calls.push_back("Authenticate");
    ScriptingArguments arguments;
    if (!Fake().available)
    {
        arguments.AddInt(0);
        arguments.AddString("GameCenter is not supported");
    }
    else
    {
        // Set before the answer is queued, so GetAuthenticated is already true while the callback
        // still waits for a frame.
        Fake().authenticated = true;
        arguments.AddInt(1);
        arguments.AddManagedString(nullptr);
    }
    GameCenter::QueueCallback("AuthenticateCallbackWrapper", nullptr, arguments);
}

ScriptingBool GetAuthenticated()
{
    return Fake().authenticated;
}

ScriptingStringPtr UserName()
{
    return scripting_string_new(Fake().userName.c_str());
}

ScriptingStringPtr UserID()
{
    return scripting_string_new(Fake().userID.c_str());
}

ScriptingBool IsUnderage()
{
    return false;
}

ScriptingObjectPtr UserImage()
{
    return nullptr;
}

void LoadFriends(ScriptingObjectPtr)
{
    Fake().calls.push_back("LoadFriends");
}

intptr_t LoadScores(ScriptingObjectPtr load, ScriptingStringPtr id, int32_t from, int32_t count,
                    ScriptingArrayPtr users, int32_t playerScope, int32_t timeScope, ScriptingObjectPtr callback)
{
    // A load of ten rows from rank 1 without a user filter is recorded as "LoadScores Invalid 1 10
    // all 0 2"; tests compare this text exactly.
    Fake().calls.push_back("LoadScores " + scripting_string_to_utf8(id) + " " + std::to_string(from) + " " +
                           std::to_string(count) + (users == nullptr ? " all" : " filtered") + " " +
                           std::to_string(playerScope) + " " + std::to_string(timeScope));
    // Handles follow the position in the list: the first board gets 0x70, which is 112, and the
    // second 113. Boards are not removed one by one, so no handle repeats until the list is reset.
    const intptr_t handle = 0x70 + static_cast<intptr_t>(Fake().boards.size());
    Fake().boards.push_back({handle, load, callback, true, false});
    return handle;
}

// The pointer leads into a vector, so it must not be kept across a LoadScores, which may move the
// elements. An unknown handle gives null.
FakeGameCenter::Board* BoardOf(intptr_t handle)
{
    for (FakeGameCenter::Board& board : Fake().boards)
        if (board.handle == handle)
            return &board;
    return nullptr;
}

// False for an unknown handle as well as for a finished or disposed board.
ScriptingBool Loading(intptr_t handle)
{
    FakeGameCenter::Board* board = BoardOf(handle);
    return board != nullptr && board->loading && !board->disposed;
}

void Dispose(intptr_t handle)
{
    // Recorded before the lookup, so a second or mismatched release also shows up in the calls.
    Fake().calls.push_back("Dispose " + std::to_string(handle));
    if (FakeGameCenter::Board* board = BoardOf(handle))
        board->disposed = true;
}

// The previous pointer is returned, but Install and Uninstall ignore it and do not restore it.
// Relaxed order makes the exchange atomic without ordering other memory.
template <typename Wrapper> typename Wrapper::Pointer Swap(typename Wrapper::Pointer function)
{
    return Wrapper::slot.exchange(function, std::memory_order_relaxed);
}
} // namespace

FakeGameCenter& FakeGameCenter::Get()
{
    static FakeGameCenter s_Fake;
    return s_Fake;
}

void FakeGameCenter::Install()
{
    using namespace Binding;
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate>(&Authenticate);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_GetAuthenticated>(&GetAuthenticated);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName>(&UserName);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID>(&UserID);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_GetIsUnderage>(&IsUnderage);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_GetUserImage>(&UserImage);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_LoadFriends>(&LoadFriends);
    Swap<SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_LoadScores>(&LoadScores);
    Swap<SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading>(&Loading);
    Swap<SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose>(&Dispose);
    GameCenter::InstallGameCenterCallbackStep();
}

// The object is a static that outlives each test. The final assignment restores the default names
// and flags and empties the calls and boards.
void FakeGameCenter::Uninstall()
{
    // Answers still queued hold objects of the ending test, so they are dropped before the step is
    // removed.
    GameCenter::ClearQueuedCallbacks();
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_ExecuteGameCenterCallbacks] = nullptr;
    // The slots go back to unresolved: the rows are stubs, so a later call raises as before.
    using namespace Binding;
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate>(nullptr);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_GetAuthenticated>(nullptr);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName>(nullptr);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID>(nullptr);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_GetIsUnderage>(nullptr);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_GetUserImage>(nullptr);
    Swap<SocialPlatforms_GameCenter_GameCenterPlatform_LoadFriends>(nullptr);
    Swap<SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_LoadScores>(nullptr);
    Swap<SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading>(nullptr);
    Swap<SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose>(nullptr);
    *this = FakeGameCenter();
}

void FakeGameCenter::Frame()
{
    // The slot is null after Uninstall, and the frame then does nothing.
    if (PlayerLoopStepFunction step =
            GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_ExecuteGameCenterCallbacks])
        step();
}

void FakeGameCenter::FinishLoad(size_t index, bool success, const char* title)
{
    // An index without a load throws std::out_of_range instead of touching a wrong board.
    Board& board = boards.at(index);
    // Cleared before the result is queued, so Loading already answers false when the callback
    // runs.
    board.loading = false;
    // The title reaches the managed board immediately, ahead of the queued result. After a failure
    // it is not read and may be null.
    if (success)
    {
        ScriptingArguments titleArgument;
        titleArgument.AddString(title);
        GameCenter::InvokeMethod(board.load, "SetTitle", titleArgument);
    }
    ScriptingArguments result;
    // The callback travels twice: as the object given to QueueCallback and as the first argument
    // of the wrapper, followed by the success flag.
    result.AddObject(board.callback);
    result.AddBoolean(success);
    GameCenter::QueueCallback("LeaderboardCallbackWrapper", board.callback, result);
}
