#pragma once
#include <cstdint>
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

VuruzEngine_Networking_PlayerConnection_MessageArgs* MessageArgs_New(int32_t playerId, ScriptingArray* data);
