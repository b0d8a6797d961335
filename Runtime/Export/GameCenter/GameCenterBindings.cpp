/*
 * Forwards the managed Game Center calls to the service the shell has registered, looking it up
 * anew on each call because it may be absent. Simple requests pass straight through, with
 * identifiers converted to native text on the way. Leaderboards also have a lifetime: LoadScores
 * allocates a holder and returns its address, Loading queries through it, and Dispose gives the
 * service its record back and frees the holder.
 */
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Export/GameCenter/GameCenterService.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
// What a managed GcLeaderboard keeps the address of, from its first load to its dispose.
struct GcLeaderboardHolder
{
    // Weak: the managed leaderboard owns the holder.
    ScriptingGCHandle leaderboard;
    // The service's record from CreateLeaderboard. It stays null when no service was registered at
    // load time, and Loading and Dispose then leave the service alone.
    void* wrapper = nullptr;
};

// The shell tells a missing identifier from an empty one.
const char* TextOrNull(ScriptingStringArgument& text)
{
    // A null string gives a null pointer, an empty one a pointer to a terminator. The argument is
    // taken by non-const reference, so callers need a named local, not a temporary.
    return text.IsNull() ? nullptr : text.ToUTF8().c_str();
}
} // namespace

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate()
{
    if (GameCenterService* service = GetGameCenterService())
        service->Authenticate();
}

ScriptingBool InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_GetAuthenticated()
{
    GameCenterService* service = GetGameCenterService();
    // The null test comes first, so an absent service reads as not authenticated and is never
    // dereferenced.
    return service != nullptr && service->IsAuthenticated();
}

ScriptingStringPtr InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserName()
{
    GameCenterService* service = GetGameCenterService();
    // Without a service an empty string is converted, not a null one.
    return CreateScriptingString(service != nullptr ? service->GetUserName() : core::string());
}

ScriptingStringPtr InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_UserID()
{
    GameCenterService* service = GetGameCenterService();
    return CreateScriptingString(service != nullptr ? service->GetUserID() : core::string());
}

ScriptingBool InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_GetIsUnderage()
{
    GameCenterService* service = GetGameCenterService();
    return service != nullptr && service->IsUnderage();
}

ScriptingObjectPtr InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_GetUserImage()
{
    GameCenterService* service = GetGameCenterService();
    // The service returns a native object, so it is exchanged for its managed wrapper before
    // scripts see it.
    return service != nullptr ? GetOrCreateScriptingWrapper(service->GetUserImage()) : nullptr;
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_LoadFriends(ScriptingObjectPtr callback)
{
    // With no service the callback is dropped without being invoked, so a script waiting for it
    // gets no answer. The other loading and reporting calls behave the same way.
    if (GameCenterService* service = GetGameCenterService())
        service->LoadFriends(callback);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalLoadAchievementDescriptions(
    ScriptingObjectPtr callback)
{
    if (GameCenterService* service = GetGameCenterService())
        service->LoadAchievementDescriptions(callback);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalLoadAchievements(ScriptingObjectPtr callback)
{
    if (GameCenterService* service = GetGameCenterService())
        service->LoadAchievements(callback);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalReportProgress(ScriptingStringPtr id,
                                                                                         double progress,
                                                                                         ScriptingObjectPtr callback)
{
    GameCenterService* service = GetGameCenterService();
    // Leaves before the identifier is converted, as nobody would take the text.
    if (service == nullptr)
        return;
    ScriptingStringArgument identifier(id);
    // The service takes the callback before the progress, the reverse of the managed order.
    service->ReportProgress(TextOrNull(identifier), callback, progress);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalReportScore(int64_t score,
                                                                                      ScriptingStringPtr category,
                                                                                      ScriptingObjectPtr callback)
{
    GameCenterService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    ScriptingStringArgument identifier(category);
    service->ReportScore(score, TextOrNull(identifier), callback);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_InternalLoadScores(ScriptingStringPtr category,
                                                                                     ScriptingObjectPtr callback)
{
    GameCenterService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    ScriptingStringArgument identifier(category);
    service->LoadScores(TextOrNull(identifier), callback);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowAchievementsUI()
{
    if (GameCenterService* service = GetGameCenterService())
        service->ShowAchievementsUI();
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    if (GameCenterService* service = GetGameCenterService())
        service->ShowLeaderboardUI();
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_Internal_LoadUsers(ScriptingArrayPtr userIds,
                                                                                     ScriptingObjectPtr callback)
{
    // The managed array is handed on unconverted; reading its elements is left to the service.
    if (GameCenterService* service = GetGameCenterService())
        service->LoadUsers(userIds, callback);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_ResetAllAchievements()
{
    if (GameCenterService* service = GetGameCenterService())
        service->ResetAllAchievements();
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_ShowDefaultAchievementBanner(ScriptingBool value)
{
    if (GameCenterService* service = GetGameCenterService())
        service->ShowDefaultAchievementBanner(value != 0);
}

void InternalCalls::SocialPlatforms_GameCenter_GameCenterPlatform_ShowSpecificLeaderboardUI(
    ScriptingStringPtr leaderboardID, int32_t timeScope)
{
    GameCenterService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    ScriptingStringArgument identifier(leaderboardID);
    // The time scope is passed on as a plain number, with no range check here.
    service->ShowSpecificLeaderboardUI(TextOrNull(identifier), timeScope);
}

intptr_t InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_LoadScores(
    ScriptingObjectPtr leaderboard, ScriptingStringPtr id, int32_t from, int32_t count, ScriptingArrayPtr userIDs,
    int32_t playerScope, int32_t timeScope, ScriptingObjectPtr callback)
{
    // The holder is made even without a service, so the managed side gets an address it can query
    // and dispose in either case.
    GcLeaderboardHolder* holder = new GcLeaderboardHolder();
    // A strong handle would keep the managed leaderboard reachable for as long as the holder
    // exists, although the leaderboard is what decides when the holder goes.
    holder->leaderboard.AcquireWeak(leaderboard);
    GameCenterService* service = GetGameCenterService();
    if (service != nullptr)
    {
        // The record has to exist before the load starts, since the load is filed under it and
        // Loading later asks about the same pointer.
        holder->wrapper = service->CreateLeaderboard(leaderboard);
        ScriptingStringArgument identifier(id);
        // The identifier goes as a string reference here, not through TextOrNull, so this path has
        // no null pointer to mark a missing one.
        service->LoadLeaderboardScores(holder->wrapper, userIDs, identifier.ToUTF8(), from, count, playerScope,
                                       timeScope, callback);
    }
    // Ownership passes to the managed side with this integer; each call makes a new holder, and
    // each needs its own Dispose.
    return reinterpret_cast<intptr_t>(holder);
}

ScriptingBool InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading(intptr_t leaderboard)
{
    const GcLeaderboardHolder* holder = reinterpret_cast<const GcLeaderboardHolder*>(leaderboard);
    GameCenterService* service = GetGameCenterService();
    // Tested left to right: a zero address, a holder without a record or an absent service all
    // answer "not loading" before the service is asked.
    return holder != nullptr && holder->wrapper != nullptr && service != nullptr &&
           service->IsLeaderboardLoading(holder->wrapper);
}

void InternalCalls::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose(intptr_t leaderboard)
{
    GcLeaderboardHolder* holder = reinterpret_cast<GcLeaderboardHolder*>(leaderboard);
    // A zero address means nothing was loaded, so disposing it does nothing.
    if (holder == nullptr)
        return;
    GameCenterService* service = GetGameCenterService();
    // The record belongs to the service and is returned while the holder still has its address;
    // the holder itself is freed whether or not there is a service.
    if (holder->wrapper != nullptr && service != nullptr)
        service->ReleaseLeaderboard(holder->wrapper);
    // The handle is released before its storage is deleted. After that the managed side's integer
    // is stale and must not be passed to Loading or Dispose again.
    holder->leaderboard.Release();
    delete holder;
}
