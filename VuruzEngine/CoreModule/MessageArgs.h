#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Networking.PlayerConnection.MessageArgs: one received message, handed to every
// subscriber of its id.
struct VuruzEngine_Networking_PlayerConnection_MessageArgs
{
    ScriptingObject header;
    int32_t playerId;
    ScriptingArray* data; // null for an empty message
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_PlayerConnection_MessageArgs);
VO2ROD_MANAGED_TYPE(VuruzEngine_Networking_PlayerConnection_MessageArgs*,
                    "VuruzEngine.Networking.PlayerConnection.MessageArgs",
                    VuruzEngine_Networking_PlayerConnection_MessageArgs);

VuruzEngine_Networking_PlayerConnection_MessageArgs* MessageArgs_New(int32_t playerId, ScriptingArray* data);
