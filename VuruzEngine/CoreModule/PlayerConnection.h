#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGuid.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/ConnectionEvents.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Networking.PlayerConnection.PlayerConnection: the one hidden scriptable object through
// which scripts talk to a connected development host. Main thread only.
struct VuruzEngine_Networking_PlayerConnection_PlayerConnection
{
    VuruzEngine_ScriptableObject base;
    ConnectionEvents* m_PlayerEditorConnectionEvents;
    ManagedList<int32_t>* m_connectedPlayers; // in connection order
    bool m_IsInitialized;
};
struct VuruzEngine_Networking_PlayerConnection_PlayerConnection_StaticFields
{
    ScriptingObject* connectionNative; // ConnectionNativeApi put in place of the engine's adapter
    VuruzEngine_Networking_PlayerConnection_PlayerConnection* s_Instance;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_PlayerConnection_PlayerConnection);
VO2ROD_MANAGED_TYPE(VuruzEngine_Networking_PlayerConnection_PlayerConnection*,
                    "VuruzEngine.Networking.PlayerConnection.PlayerConnection",
                    VuruzEngine_Networking_PlayerConnection_PlayerConnection);
typedef VuruzEngine_Networking_PlayerConnection_PlayerConnection ManagedPlayerConnection;

// The shared instance; made again when it was destroyed.
ManagedPlayerConnection* PlayerConnection_get_instance();
bool PlayerConnection_get_isConnected(ManagedPlayerConnection* self);
// The empty id raises ArgumentException before anything changes.
void PlayerConnection_Register(ManagedPlayerConnection* self, System_Guid messageId, MessageCallback* callback);
void PlayerConnection_Unregister(ManagedPlayerConnection* self, System_Guid messageId, MessageCallback* callback);
// Called at once for each player already connected, then on each later connection.
void PlayerConnection_RegisterConnection(ManagedPlayerConnection* self, PlayerIdCallback* callback);
void PlayerConnection_RegisterDisconnection(ManagedPlayerConnection* self, PlayerIdCallback* callback);
void PlayerConnection_Send(ManagedPlayerConnection* self, System_Guid messageId, ScriptingArray* data);
// Polls until a message of the id arrives or the time-out (milliseconds) passes; 0 or less never polls.
bool PlayerConnection_WaitForMessage(ManagedPlayerConnection* self, System_Guid messageId, int32_t timeout);
void PlayerConnection_DisconnectAll(ManagedPlayerConnection* self);

// Engine entries. A message without subscribers logs an error; a size beyond an array's raises
// OverflowException.
void PlayerConnection_MessageCallbackInternal(intptr_t data, uint64_t size, uint64_t guid, ScriptingString* messageId);
void PlayerConnection_ConnectedCallbackInternal(int32_t playerId);
void PlayerConnection_DisconnectedCallback(int32_t playerId);
