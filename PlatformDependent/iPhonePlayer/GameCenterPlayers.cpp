/*
 * Turns platform player records into rows of the managed friend or user list. Identifiers or the
 * friend list are resolved to players, then the managed list is cleared, each row is sent with a
 * placeholder image, and a photo request follows for it. An atomic counter shared by one list's
 * photo completions decides which of them runs the list's completion. The managed calls are made
 * at once on the thread that delivers the platform's answer, attached for the purpose.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterPlayers.h"
#include <atomic>
#include <memory>
#include <set>
#include "Platform/GameServices/GameServices.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"

namespace GameCenter
{
namespace
{
// One list's photos still to come; the list's completion runs when the last one is in.
struct PhotoCount
{
    explicit PhotoCount(int32_t total) : remaining(total) {}
    std::atomic<int32_t> remaining;
};

void LoadUserPhotoAsync(GameServices& framework, const GameServicesPlayer& player, bool friendsList, int32_t index,
                        const std::shared_ptr<PhotoCount>& count, const PlayerWrapper::Completion& completion)
{
    framework.LoadPlayerPhoto(
        player.playerID,
        [friendsList, index, count, completion](const GameServicesImage* photo, const GameServicesError* error)
        {
            {
                ScopedThreadAttach attach(scripting_domain_get());
                ScriptingArguments arguments;
                arguments.AddObject(GetOrCreateScriptingWrapper(ImageFromPhoto(photo, error)));
                arguments.AddInt(index);
                InvokeCallback(friendsList ? "SetFriendImage" : "SetUserImage", arguments);
            }
            // fetch_sub returns the value before the subtraction: with three photos the
            // completions read 3, 2 and 1, and the one that reads 1 is the last. The image is set
            // before the count drops, so all images have been handed over by then.
            if (count->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
                completion();
        });
}
} // namespace

std::vector<std::string> PlayerWrapper::IdentifiersFromArray(ScriptingArrayPtr playerIDs)
{
    std::vector<std::string> ids;
    const int64_t count = playerIDs != nullptr ? scripting_array_length(playerIDs) : 0;
    for (int64_t i = 0; i < count; ++i)
    {
        ScriptingStringPtr id = *static_cast<ScriptingStringPtr*>(
            scripting_array_element_address(playerIDs, sizeof(ScriptingStringPtr), static_cast<uintptr_t>(i)));
        // A null entry becomes an empty string rather than being skipped, so the result has as
        // many entries as the array.
        ids.push_back(id != nullptr ? scripting_string_to_utf8(id) : std::string());
    }
    return ids;
}

void PlayerWrapper::LoadFriends(GameServices& framework, const Completion& completion)
{
    // Completions keep this bare pointer, so the framework object has to outlive the requests.
    GameServices* services = &framework;
    if (framework.CanLoadFriendPlayers())
    {
        framework.LoadFriendPlayers(
            [services, completion](const std::vector<GameServicesPlayer>& players, const GameServicesError* error)
            {
                // An error is treated as an empty list: ProcessUsers clears the managed friends
                // and completes.
                const std::vector<GameServicesPlayer> none;
                ProcessUsers(*services, error != nullptr ? none : players, true, completion,
                             [](const GameServicesPlayer&) { return true; });
            });
        return;
    }
    framework.LoadFriendIdentifiers(
        [services, completion](const std::vector<std::string>& playerIDs, const GameServicesError*)
        { LoadUserIds(*services, playerIDs, true, completion); });
}

void PlayerWrapper::LoadUserIds(GameServices& framework, const std::vector<std::string>& playerIDs, bool friendsList,
                                const Completion& completion)
{
    // With nothing to ask for, the completion runs on the calling thread and the managed list is
    // not cleared.
    if (playerIDs.empty())
    {
        completion();
        return;
    }
    GameServices* services = &framework;
    framework.LoadPlayers(
        playerIDs,
        [services, friendsList, completion](const std::vector<GameServicesPlayer>& players,
                                            const GameServicesError* error)
        {
            if (error != nullptr || players.empty())
            {
                completion();
                return;
            }
            if (friendsList)
            {
                ProcessUsers(*services, players, true, completion, [](const GameServicesPlayer&) { return true; });
                return;
            }
            // The friend flag has two sources: without the friend-player call the player record's
            // own isFriend is used, otherwise membership in the loaded friend list.
            if (!services->CanLoadFriendPlayers())
            {
                ProcessUsers(*services, players, false, completion,
                             [](const GameServicesPlayer& player) { return player.isFriend; });
                return;
            }
            // The players are captured by copy, because they are needed after this completion has
            // returned.
            services->LoadFriendPlayers(
                [services, players, completion](const std::vector<GameServicesPlayer>& friends, const GameServicesError*)
                { ProcessNonFriendUsersUsingNewAPI(*services, players, completion, friends); });
        });
}

void PlayerWrapper::ProcessNonFriendUsersUsingNewAPI(GameServices& framework,
                                                     const std::vector<GameServicesPlayer>& players,
                                                     const Completion& completion,
                                                     const std::vector<GameServicesPlayer>& friends)
{
    // Shared, so copying the predicate does not copy the set. With friends a and b, a user b gets
    // isFriend 1 and a user c gets 0.
    std::shared_ptr<std::set<std::string>> friendIDs = std::make_shared<std::set<std::string>>();
    for (const GameServicesPlayer& player : friends)
        friendIDs->insert(player.playerID);
    ProcessUsers(framework, players, false, completion,
                 [friendIDs](const GameServicesPlayer& player) { return friendIDs->count(player.playerID) != 0; });
}

void PlayerWrapper::ProcessUsers(GameServices& framework, const std::vector<GameServicesPlayer>& players,
                                 bool friendsList, const Completion& completion, const IsFriend& isFriend)
{
    const int32_t n = static_cast<int32_t>(players.size());
    {
        ScopedThreadAttach attach(scripting_domain_get());
        ScriptingArguments clear;
        clear.AddInt(n);
        InvokeCallback(friendsList ? "ClearFriends" : "ClearUsers", clear);
    }
    // No photo completion would ever count down for an empty list, so it completes here.
    if (n == 0)
    {
        completion();
        return;
    }
    // Set to the full number before the first request. With two players, a first photo that
    // arrives at once takes it from 2 to 1 and cannot end the list early.
    std::shared_ptr<PhotoCount> count = std::make_shared<PhotoCount>(n);
    for (int32_t i = 0; i < n; ++i)
    {
        const GameServicesPlayer& player = players[static_cast<size_t>(i)];
        {
            ScopedThreadAttach attach(scripting_domain_get());
            GcUserProfileData data;
            data.userName = scripting_string_new(player.alias.c_str());
            data.userID = scripting_string_new(player.playerID.c_str());
            data.isFriend = isFriend(player) ? 1 : 0;
            data.image = GetOrCreateScriptingWrapper(PlaceholderTexture());
            ScriptingArguments arguments;
            arguments.AddStruct(&data);
            arguments.AddInt(i);
            InvokeCallback(friendsList ? "SetFriends" : "SetUser", arguments);
        }
        // Asked for after the row has been sent, so the photo replaces the placeholder and is not
        // overwritten by it.
        LoadUserPhotoAsync(framework, player, friendsList, i, count, completion);
    }
}
} // namespace GameCenter
