#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGuid.h"

// VuruzEngine.Networking.PlayerConnection.ConnectionNativeApi: the transport under the player
// connection. The engine's adapter implements it; tests put their own in its place.
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionNativeApi);

// Interface calls through the object's class; a null api raises NullReferenceException.
void ConnectionNativeApi_Initialize(ScriptingObject* api);
void ConnectionNativeApi_DisconnectAll(ScriptingObject* api);
void ConnectionNativeApi_SendMessage(ScriptingObject* api, System_Guid messageId, ScriptingArray* data, int32_t playerId);
void ConnectionNativeApi_Poll(ScriptingObject* api);
void ConnectionNativeApi_RegisterInternal(ScriptingObject* api, System_Guid messageId);
void ConnectionNativeApi_UnregisterInternal(ScriptingObject* api, System_Guid messageId);
bool ConnectionNativeApi_IsConnected(ScriptingObject* api);

// "VuruzEngine.Networking.PlayerConnection.ConnectionNativeApi.<name>": what an explicit
// implementation of a member is called.
#define CONNECTION_NATIVE_API_MEMBER(name) "VuruzEngine.Networking.PlayerConnection.ConnectionNativeApi." name
