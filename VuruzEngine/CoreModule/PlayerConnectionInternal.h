#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGuid.h"

// VuruzEngine.PlayerConnectionInternal: the player connection's operations handed to the engine.
// Message ids cross as text in the Guid's "N" form (32 lower-case hexadecimal digits), the same for
// send, register and unregister.
struct VuruzEngine_PlayerConnectionInternal
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_PlayerConnectionInternal);

VuruzEngine_PlayerConnectionInternal* PlayerConnectionInternal_New();
void PlayerConnectionInternal_ctor(VuruzEngine_PlayerConnectionInternal* self);
// ArgumentException for the empty id, before anything reaches the engine.
void PlayerConnectionInternal_SendMessage(VuruzEngine_PlayerConnectionInternal* self, System_Guid messageId,
                                          ScriptingArray* data, int32_t playerId);
void PlayerConnectionInternal_Register(VuruzEngine_PlayerConnectionInternal* self, System_Guid messageId);
void PlayerConnectionInternal_Unregister(VuruzEngine_PlayerConnectionInternal* self, System_Guid messageId);
void PlayerConnectionInternal_Poll(VuruzEngine_PlayerConnectionInternal* self);
void PlayerConnectionInternal_Initialize(VuruzEngine_PlayerConnectionInternal* self);
bool PlayerConnectionInternal_IsConnected(VuruzEngine_PlayerConnectionInternal* self);
void PlayerConnectionInternal_DisconnectAll(VuruzEngine_PlayerConnectionInternal* self);
