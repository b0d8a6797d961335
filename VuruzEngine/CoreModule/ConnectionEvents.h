#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGuid.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/MessageArgs.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// ConnectionEvents/MessageReceivedEvent: raised with each message of one id (a MessageArgs; reference
// arguments share the System.Object shape of the typed events).
struct VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageReceivedEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageReceivedEvent);
typedef VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageReceivedEvent MessageReceivedEvent;
typedef VuruzEngine_Events_EventCallback_1<ScriptingObject*> MessageCallback;

// ConnectionEvents/PlayerIdEvent: raised with a player id on connection or disconnection.
struct VuruzEngine_Networking_PlayerConnection_ConnectionEvents_PlayerIdEvent
{
    VuruzEngine_Events_VuruzEvent_1<int32_t> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_PlayerIdEvent);
typedef VuruzEngine_Networking_PlayerConnection_ConnectionEvents_PlayerIdEvent PlayerIdEvent;
typedef VuruzEngine_Events_EventCallback_1<int32_t> PlayerIdCallback;

// ConnectionEvents/MessageSubscription: the subscribers of one message id. The id is kept as text
// and parsed on every read.
struct VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageSubscription
{
    ScriptingObject header;
    ScriptingString* m_messageTypeId;
    int32_t subscriberCount;
    MessageReceivedEvent* messageCallback;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageSubscription);
typedef VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageSubscription MessageSubscription;
VO2ROD_MANAGED_TYPE(MessageSubscription*, "VuruzEngine.Networking.PlayerConnection.ConnectionEvents/MessageSubscription",
                    VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageSubscription);

// VuruzEngine.Networking.PlayerConnection.ConnectionEvents: message subscriptions in the order made,
// and the connection and disconnection events.
struct VuruzEngine_Networking_PlayerConnection_ConnectionEvents
{
    ScriptingObject header;
    ManagedList<MessageSubscription*>* messageTypeSubscribers;
    PlayerIdEvent* connectionEvent;
    PlayerIdEvent* disconnectionEvent;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents);
typedef VuruzEngine_Networking_PlayerConnection_ConnectionEvents ConnectionEvents;

System_Guid MessageSubscription_get_MessageTypeId(MessageSubscription* self);
void MessageSubscription_set_MessageTypeId(MessageSubscription* self, System_Guid value);

ConnectionEvents* ConnectionEvents_New();
// The single subscription of the id, or null; more than one raises InvalidOperationException.
MessageSubscription* ConnectionEvents_FindSubscription(ConnectionEvents* self, System_Guid messageId);
bool ConnectionEvents_HasSubscribers(ConnectionEvents* self, System_Guid messageId);
// Counts one more subscriber of the id (making its subscription on the first) and returns its event.
MessageReceivedEvent* ConnectionEvents_AddAndCreate(ConnectionEvents* self, System_Guid messageId);
// Counts one fewer and removes the callback's listeners; the subscription goes with its last subscriber.
void ConnectionEvents_UnregisterManagedCallback(ConnectionEvents* self, System_Guid messageId, MessageCallback* callback);
// Every subscription of the id gets one shared argument, in list order; without any an error is logged.
void ConnectionEvents_InvokeMessageIdSubscribers(ConnectionEvents* self, System_Guid messageId, ScriptingArray* data,
                                                 int32_t playerId);
