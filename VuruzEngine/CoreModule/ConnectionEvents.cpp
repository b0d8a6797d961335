/*
 * Keeps the message subscriptions of a player connection and dispatches incoming messages to them
 * by id. ConnectionEvents_AddAndCreate finds or makes the subscription of an id, counts one
 * subscriber and hands back its event; it adds no listener, so that is left to the caller.
 * ConnectionEvents_UnregisterManagedCallback takes back both the count and the listener.
 * ConnectionEvents_InvokeMessageIdSubscribers wraps the data in an argument object and raises the
 * event of each matching subscription. They all work on the list messageTypeSubscribers and
 * compare ids through Matches. The class definitions at the end make the types known to the
 * scripting runtime.
 */
#include "VuruzEngine/CoreModule/ConnectionEvents.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
typedef VuruzEngine_Networking_PlayerConnection_MessageArgs Args;

void MessageReceivedEvent_ctor(MessageReceivedEvent* self)
{
    VuruzEventOf_ctor<ScriptingObject*>(&self->base);
}

void PlayerIdEvent_ctor(PlayerIdEvent* self)
{
    VuruzEventOf_ctor<int32_t>(&self->base);
}

// Allocation and construction are separate steps: NewObject makes an object of the given class,
// then the passed constructor sets up its event base. Both event types are made here, so neither
// is handed out before its constructor has run.
template <typename Event> Event* NewEvent(ScriptingClass* klass, void (*ctor)(Event*))
{
    Event* event = vo2rod_collections::NewObject<Event>(klass);
    ctor(event);
    return event;
}

// Leaves m_messageTypeId unset. A new subscription needs MessageSubscription_set_MessageTypeId
// before it enters the list, since Matches parses that text for the entries it meets.
void MessageSubscription_ctor(MessageSubscription* self)
{
    // Zero, because ConnectionEvents_AddAndCreate adds one for the first subscriber just as for
    // later ones.
    self->subscriberCount = 0;
    self->messageCallback = NewEvent<MessageReceivedEvent>(
        VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageReceivedEvent),
        &MessageReceivedEvent_ctor);
}

void ConnectionEvents_ctor(ConnectionEvents* self)
{
    // Made here so that the searches below can read the list's count without a null check.
    self->messageTypeSubscribers = List_New<MessageSubscription*>();
    ScriptingClass* eventClass = VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_PlayerIdEvent);
    // The two events share a class but are separate objects, so a listener added to one is not
    // called when the other is raised.
    self->connectionEvent = NewEvent<PlayerIdEvent>(eventClass, &PlayerIdEvent_ctor);
    self->disconnectionEvent = NewEvent<PlayerIdEvent>(eventClass, &PlayerIdEvent_ctor);
}

// Compares parsed values rather than text, so letter case in the stored id does not matter. Each
// call costs a parse: a search that passes ten entries parses ten times.
bool Matches(MessageSubscription* subscription, System_Guid messageId)
{
    return Guid_op_Equality(MessageSubscription_get_MessageTypeId(subscription), messageId);
}
} // namespace

System_Guid MessageSubscription_get_MessageTypeId(MessageSubscription* self)
{
    return Guid_Parse(self->m_messageTypeId);
}

void MessageSubscription_set_MessageTypeId(MessageSubscription* self, System_Guid value)
{
    self->m_messageTypeId = Guid_ToString(&value);
}

ConnectionEvents* ConnectionEvents_New()
{
    ConnectionEvents* self =
        vo2rod_collections::NewObject<ConnectionEvents>(VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents));
    ConnectionEvents_ctor(self);
    return self;
}

// Walks on after a hit, because a second match has to be detected. With stored ids A, B, A, a
// search for B returns the second entry, a search for A raises at the third, and a search for C
// returns null.
MessageSubscription* ConnectionEvents_FindSubscription(ConnectionEvents* self, System_Guid messageId)
{
    MessageSubscription* found = nullptr;
    ManagedList<MessageSubscription*>* list = self->messageTypeSubscribers;
    for (int32_t i = 0; i < List_get_Count(list); ++i)
    {
        MessageSubscription* subscription = List_get_Item(list, i);
        if (!Matches(subscription, messageId))
            continue;
        if (found != nullptr)
            RaiseCorlibException("System", "InvalidOperationException", "Sequence contains more than one matching element");
        found = subscription;
    }
    return found;
}

// Stops at the first match and so does not notice duplicates, unlike
// ConnectionEvents_FindSubscription. An entry in the list is enough; subscriberCount is not
// consulted.
bool ConnectionEvents_HasSubscribers(ConnectionEvents* self, System_Guid messageId)
{
    ManagedList<MessageSubscription*>* list = self->messageTypeSubscribers;
    for (int32_t i = 0; i < List_get_Count(list); ++i)
        if (Matches(List_get_Item(list, i), messageId))
            return true;
    return false;
}

MessageReceivedEvent* ConnectionEvents_AddAndCreate(ConnectionEvents* self, System_Guid messageId)
{
    MessageSubscription* subscription = ConnectionEvents_FindSubscription(self, messageId);
    if (subscription == nullptr)
    {
        subscription = vo2rod_collections::NewObject<MessageSubscription>(
            VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageSubscription));
        MessageSubscription_ctor(subscription);
        // The id is stored before the entry joins the list, so a search does not meet an entry
        // without one.
        MessageSubscription_set_MessageTypeId(subscription, messageId);
        List_Add(self->messageTypeSubscribers, subscription);
    }
    // Runs for new and existing entries alike: the first call for an id leaves 1, a second call
    // leaves 2 and returns the same event object.
    subscription->subscriberCount++;
    return subscription->messageCallback;
}

void ConnectionEvents_UnregisterManagedCallback(ConnectionEvents* self, System_Guid messageId, MessageCallback* callback)
{
    MessageSubscription* subscription = ConnectionEvents_FindSubscription(self, messageId);
    // An id without a subscription is ignored: nothing is counted down and no listener is touched.
    if (subscription == nullptr)
        return;
    subscription->subscriberCount--;
    VuruzEventOf_RemoveListener<ScriptingObject*>(&subscription->messageCallback->base, callback);
    // With two subscribers the count goes 2 to 1 and the entry stays; the next call takes it to 0
    // and the entry goes. A later ConnectionEvents_AddAndCreate for the id then makes a new event,
    // so an event kept from before no longer receives its messages.
    if (subscription->subscriberCount <= 0)
        List_Remove(self->messageTypeSubscribers, subscription);
}

void ConnectionEvents_InvokeMessageIdSubscribers(ConnectionEvents* self, System_Guid messageId, ScriptingArray* data,
                                                 int32_t playerId)
{
    // Checked first, so a message nobody subscribed to is logged without an argument object being
    // made.
    if (!ConnectionEvents_HasSubscribers(self, messageId))
    {
        ScriptingString* text = String_Concat2(scripting_string_new("No actions found for messageId: "),
                                               Guid_ToString(&messageId));
        Debug_LogError(reinterpret_cast<ScriptingObject*>(text));
        return;
    }
    Args* args = MessageArgs_New(playerId, data);
    // The list is walked afresh, as a lazy filter would be: a subscriber may change it.
    ManagedList<MessageSubscription*>* list = self->messageTypeSubscribers;
    // The count is read again on each pass. This keeps the index in range when a listener's
    // removal shortens the list, and an entry appended by a listener is still reached in the same
    // walk.
    for (int32_t i = 0; i < List_get_Count(list); ++i)
    {
        MessageSubscription* subscription = List_get_Item(list, i);
        if (Matches(subscription, messageId))
            VuruzEventOf_Invoke<ScriptingObject*>(&subscription->messageCallback->base, &args->header);
    }
}

// A string literal, so that it joins with a following "/Name" into the full name of a nested type
// in the signatures below.
#define CONNECTION_EVENTS "VuruzEngine.Networking.PlayerConnection.ConnectionEvents"

// Nested classes are defined with an empty namespace and attached to ConnectionEvents through
// DeclaringType.
VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageReceivedEvent, VUZ_CORE_MODULE_IMAGE,
                   "", "MessageReceivedEvent",
                   &VuruzEventRecords<ScriptingObject*>::definition,
                   kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Networking_PlayerConnection_ConnectionEvents));
    VO2ROD_METHOD(".ctor", MessageReceivedEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_PlayerIdEvent, VUZ_CORE_MODULE_IMAGE, "",
                   "PlayerIdEvent", &VuruzEventRecords<int32_t>::definition,
                   kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Networking_PlayerConnection_ConnectionEvents));
    VO2ROD_METHOD(".ctor", PlayerIdEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_PlayerConnection_ConnectionEvents_MessageSubscription, VUZ_CORE_MODULE_IMAGE,
                   "", "MessageSubscription", VO2ROD_DEF(System_Object), kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Networking_PlayerConnection_ConnectionEvents));
    VO2ROD_FIELD(m_messageTypeId, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(subscriberCount, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(messageCallback, CONNECTION_EVENTS "/MessageReceivedEvent", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", MessageSubscription_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_MessageTypeId", MessageSubscription_get_MessageTypeId, "System.Guid", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_MessageTypeId", MessageSubscription_set_MessageTypeId, "System.Void", "System.Guid",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_PlayerConnection_ConnectionEvents, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Networking.PlayerConnection", "ConnectionEvents", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(messageTypeSubscribers,
                 "System.Collections.Generic.List`1<" CONNECTION_EVENTS "/MessageSubscription>", kFieldAttrPublic);
    VO2ROD_FIELD(connectionEvent, CONNECTION_EVENTS "/PlayerIdEvent", kFieldAttrPublic);
    VO2ROD_FIELD(disconnectionEvent, CONNECTION_EVENTS "/PlayerIdEvent", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", ConnectionEvents_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Shared by the three methods below. The two search functions are not registered here and
    // serve native callers.
    const uint32_t member = kMethodAttrPublic;
    VO2ROD_METHOD("AddAndCreate", ConnectionEvents_AddAndCreate, CONNECTION_EVENTS "/MessageReceivedEvent",
                  "System.Guid", member);
    VO2ROD_METHOD("UnregisterManagedCallback", ConnectionEvents_UnregisterManagedCallback, "System.Void",
                  "System.Guid,VuruzEngine.Events.EventCallback`1<System.Object>",
                  member);
    VO2ROD_METHOD("InvokeMessageIdSubscribers", ConnectionEvents_InvokeMessageIdSubscribers, "System.Void",
                  "System.Guid,System.Byte[],System.Int32", member);
VO2ROD_CLASS_END()
