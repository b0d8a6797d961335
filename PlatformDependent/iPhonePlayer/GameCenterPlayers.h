#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

class GameServices;
struct GameServicesPlayer;

namespace GameCenter
{
// The managed GcUserProfileData, field for field.
struct GcUserProfileData
{
    ScriptingStringPtr userName;
    ScriptingStringPtr userID;
    int32_t isFriend;
    ScriptingObjectPtr image;
};

// Loads player lists and hands them to scripts: "Clear..." with the count, "Set..." per player in
// order, then "Set...Image" as each photo arrives; the list's completion runs once, after its last
// photo. The "Friend" methods when the list is the friends list, the "User" ones otherwise. Calls
// run on the framework's threads.
class PlayerWrapper
{
public:
    typedef std::function<void()> Completion;
    typedef std::function<bool(const GameServicesPlayer& player)> IsFriend;

    // The managed string array's texts in order; none for null.
    static std::vector<std::string> IdentifiersFromArray(ScriptingArrayPtr playerIDs);

    static void LoadFriends(GameServices& framework, const Completion& completion);
    static void LoadUserIds(GameServices& framework, const std::vector<std::string>& playerIDs, bool friendsList,
                            const Completion& completion);
    static void ProcessUsers(GameServices& framework, const std::vector<GameServicesPlayer>& players, bool friendsList,
                             const Completion& completion, const IsFriend& isFriend);
    // Friendship from the friends' identifiers, for systems whose players no longer say it.
    static void ProcessNonFriendUsersUsingNewAPI(GameServices& framework, const std::vector<GameServicesPlayer>& players,
                                                 const Completion& completion,
                                                 const std::vector<GameServicesPlayer>& friends);
};
} // namespace GameCenter
