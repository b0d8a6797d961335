/*
 * Carries messages and connection events between scripts and the engine's player connection.
 * Outgoing calls go from the shared instance to whichever transport PlayerConnection_NativeApi
 * returns; incoming ones arrive at the static engine entries near the end, which find the instance
 * and raise its events. The instance keeps the subscribers and the list of connected players, and
 * the engine is told about a message id only while that id has subscribers. WaitForMessage joins
 * both directions by subscribing a temporary callback and polling the transport.
 */
#include "VuruzEngine/CoreModule/PlayerConnection.h"
#include <cstring>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/ConnectionNativeApi.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/PlayerConnectionInternal.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

namespace
{
typedef ManagedPlayerConnection Self;

constexpr int32_t kPlayerConnectionHideFlags = 61; // hidden, not saved, not unloaded

// What WaitForMessage's callback closes over.
struct WaitForMessageClosure
{
    ScriptingObject header;
    bool msgReceived;
};
} // namespace
// The unnamed namespace is closed before this line and opened again after it, so that the class
// declaration stands at global scope.
VO2ROD_DECLARE_CLASS(WaitForMessageClosure);

namespace
{
// Initializes the class before handing out its static storage, so the code here reads both statics
// through this function.
VuruzEngine_Networking_PlayerConnection_PlayerConnection_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_PlayerConnection));
    return VO2ROD_STATICS(VuruzEngine_Networking_PlayerConnection_PlayerConnection);
}

// The events and the list are made before the base constructor runs, so both are already set for
// anything that happens during it. m_IsInitialized is left at the false of a new object.
void PlayerConnection_ctor(Self* self)
{
    self->m_PlayerEditorConnectionEvents = ConnectionEvents_New();
    self->m_connectedPlayers = List_New<int32_t>();
    ScriptableObject_ctor(&self->base);
}

// Replaces s_Instance without looking at the old value. Callers should use
// PlayerConnection_get_instance, which comes here only when there is no live instance.
Self* PlayerConnection_CreatePlayerConnection()
{
    Self* instance = ScriptableObject_CreateInstance<Self>();
    Statics()->s_Instance = instance;
    EngineObject_set_hideFlags(&instance->base.base, kPlayerConnectionHideFlags);
    return instance;
}

// The adapter holds no state, so a new one per call is as good as a kept one.
ScriptingObject* PlayerConnection_NativeApi()
{
    ScriptingObject* injected = Statics()->connectionNative;
    // An injected transport takes precedence over the engine's adapter. Callers reach either one
    // through the ConnectionNativeApi functions, so they need not know which they got.
    return injected != nullptr ? injected : &PlayerConnectionInternal_New()->header;
}

void PlayerConnection_OnEnable(Self* self)
{
    if (self->m_IsInitialized)
        return;
    // Set before the call, so a second OnEnable on this object, even one made during
    // initialization, does not initialize the transport again.
    self->m_IsInitialized = true;
    ConnectionNativeApi_Initialize(PlayerConnection_NativeApi());
}

// Raises ArgumentException naming messageId. Callers run it first, before any subscriber or engine
// state is touched.
void RefuseEmptyId(System_Guid messageId)
{
    if (Guid_op_Equality(messageId, Guid_get_Empty()))
        RaiseArgumentException("Cant be Guid.Empty", "messageId");
}

// Target of the delegate made in WaitForMessage. The message itself is ignored; only its arrival
// counts.
void WaitForMessageClosure_MessageReceived(WaitForMessageClosure* self, ScriptingObject*)
{
    self->msgReceived = true;
}

double MillisecondsSince(int64_t startTicks)
{
    System_DateTime now = DateTime_get_Now();
    // A tick is 100 nanoseconds, so 10000 ticks make a millisecond: a difference of 25000 ticks
    // gives 2.5.
    return static_cast<double>(DateTime_get_Ticks(&now) - startTicks) / 10000.0;
}
} // namespace

Self* PlayerConnection_get_instance()
{
    Self* instance = Statics()->s_Instance;
    // Uses the engine's equality, not a pointer test, because the script object of a destroyed
    // engine object can still be a non-null pointer.
    if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(instance), nullptr))
        return PlayerConnection_CreatePlayerConnection();
    return instance;
}

bool PlayerConnection_get_isConnected(Self*)
{
    return ConnectionNativeApi_IsConnected(PlayerConnection_NativeApi());
}

void PlayerConnection_Register(Self* self, System_Guid messageId, MessageCallback* callback)
{
    RefuseEmptyId(messageId);
    // Only an id's first subscriber tells the engine about it.
    if (!ConnectionEvents_HasSubscribers(self->m_PlayerEditorConnectionEvents, messageId))
        ConnectionNativeApi_RegisterInternal(PlayerConnection_NativeApi(), messageId);
    // Must come after the subscriber test above. Adding the event first would make the id look
    // subscribed, and the engine would not be told. With two callbacks on one id, the first
    // registers the id and the second only adds a listener.
    MessageReceivedEvent* event = ConnectionEvents_AddAndCreate(self->m_PlayerEditorConnectionEvents, messageId);
    VuruzEventOf_AddListener<ScriptingObject*>(&event->base, callback);
}

void PlayerConnection_Unregister(Self* self, System_Guid messageId, MessageCallback* callback)
{
    // Here the order is the reverse of Register: the callback is removed first, so the test that
    // follows sees what is left. With two callbacks on an id, removing the first keeps the engine
    // registration and removing the second ends it.
    ConnectionEvents_UnregisterManagedCallback(self->m_PlayerEditorConnectionEvents, messageId, callback);
    if (!ConnectionEvents_HasSubscribers(self->m_PlayerEditorConnectionEvents, messageId))
        ConnectionNativeApi_UnregisterInternal(PlayerConnection_NativeApi(), messageId);
}

void PlayerConnection_RegisterConnection(Self* self, PlayerIdCallback* callback)
{
    ManagedList<int32_t>* players = self->m_connectedPlayers;
    // The count is read again on each pass, so a player added by a callback during the loop is
    // reached too. The listener is added only afterwards, so such a player is not reported twice.
    for (int32_t i = 0; i < List_get_Count(players); ++i)
        EventCallback1_Invoke<int32_t>(callback, List_get_Item(players, i));
    VuruzEventOf_AddListener<int32_t>(&self->m_PlayerEditorConnectionEvents->connectionEvent->base, callback);
}

void PlayerConnection_RegisterDisconnection(Self* self, PlayerIdCallback* callback)
{
    VuruzEventOf_AddListener<int32_t>(&self->m_PlayerEditorConnectionEvents->disconnectionEvent->base, callback);
}

void PlayerConnection_Send(Self*, System_Guid messageId, ScriptingArray* data)
{
    RefuseEmptyId(messageId);
    ConnectionNativeApi_SendMessage(PlayerConnection_NativeApi(), messageId, data, 0);
}

bool PlayerConnection_WaitForMessage(Self* self, System_Guid messageId, int32_t timeout)
{
    WaitForMessageClosure* closure =
        vo2rod_collections::NewObject<WaitForMessageClosure>(VO2ROD_CLASS(WaitForMessageClosure));
    closure->msgReceived = false;
    // The delegate is bound to the closure through a lookup by name and parameter count. The name
    // must match the one registered for WaitForMessageClosure below, and the 1 is its single
    // parameter.
    MessageCallback* callback = reinterpret_cast<MessageCallback*>(ManagedDelegate::Create(
        EventCallbackRecords<ScriptingObject*>::Class(), &closure->header,
        scripting_class_get_method_from_name(VO2ROD_CLASS(WaitForMessageClosure), "<WaitForMessage>b__0", 1)));
    // The clock starts before the registration, so time spent there counts towards the time-out.
    System_DateTime start = DateTime_get_Now();
    const int64_t startTicks = DateTime_get_Ticks(&start);
    // Raises for the empty id before any polling. The same delegate object is passed to Unregister
    // later, so that the temporary listener is the one removed.
    PlayerConnection_Register(self, messageId, callback);
    // The time-out is tested before each poll, so a time-out of 0 never polls.
    while (MillisecondsSince(startTicks) < static_cast<double>(timeout) && !closure->msgReceived)
        ConnectionNativeApi_Poll(PlayerConnection_NativeApi());
    PlayerConnection_Unregister(self, messageId, callback);
    // Returns the flag, not whether time ran out. With a time-out of 100, a poll that starts at 99
    // ms and delivers the message at 120 ms still gives true.
    return closure->msgReceived;
}

void PlayerConnection_DisconnectAll(Self*)
{
    ConnectionNativeApi_DisconnectAll(PlayerConnection_NativeApi());
}

void PlayerConnection_MessageCallbackInternal(intptr_t data, uint64_t size, uint64_t guid, ScriptingString* messageId)
{
    // Stays null for a message of size 0, so subscribers get no array instead of an empty one.
    ScriptingArray* bytes = nullptr;
    if (size > 0)
    {
        // Tested before allocating, since array lengths are limited to INT32_MAX: 2147483647
        // passes and 2147483648 raises.
        if (size > static_cast<uint64_t>(INT32_MAX))
            RaiseCorlibException("System", "OverflowException", "Arithmetic operation resulted in an overflow.");
        bytes = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, static_cast<uintptr_t>(size));
        // The bytes are copied into a managed array, so subscribers do not depend on the engine's
        // buffer.
        std::memcpy(ScriptingArrayElements(bytes), reinterpret_cast<const void*>(data), static_cast<size_t>(size));
    }
    const System_Guid id = Guid_Parse(messageId);
    // Keeps the low 32 bits of the sender's value: 0x100000002 becomes player 2.
    const int32_t playerId = static_cast<int32_t>(guid);
    ConnectionEvents_InvokeMessageIdSubscribers(PlayerConnection_get_instance()->m_PlayerEditorConnectionEvents, id,
                                                bytes, playerId);
}

void PlayerConnection_ConnectedCallbackInternal(int32_t playerId)
{
    Self* instance = PlayerConnection_get_instance();
    // Added before the event is raised, so a listener that looks at the connected players already
    // finds this one.
    List_Add(instance->m_connectedPlayers, playerId);
    VuruzEventOf_Invoke<int32_t>(&instance->m_PlayerEditorConnectionEvents->connectionEvent->base, playerId);
}

void PlayerConnection_DisconnectedCallback(int32_t playerId)
{
    Self* instance = PlayerConnection_get_instance();
    // Removed before the event is raised, so listeners no longer find the player in the list.
    List_Remove(instance->m_connectedPlayers, playerId);
    VuruzEventOf_Invoke<int32_t>(&instance->m_PlayerEditorConnectionEvents->disconnectionEvent->base, playerId);
}

#define MESSAGE_CALLBACK "VuruzEngine.Events.EventCallback`1<System.Object>"
#define PLAYER_ID_CALLBACK "VuruzEngine.Events.EventCallback`1<System.Int32>"

VO2ROD_CLASS_BEGIN(WaitForMessageClosure, VUZ_CORE_MODULE_IMAGE, "", "<>c__DisplayClass0_0", VO2ROD_DEF(System_Object),
                   kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Networking_PlayerConnection_PlayerConnection));
    VO2ROD_FIELD(msgReceived, "System.Boolean", kFieldAttrPublic);
    // WaitForMessage looks this method up by its text, so rename both together.
    VO2ROD_METHOD("<WaitForMessage>b__0", WaitForMessageClosure_MessageReceived, "System.Void", "System.Object",
                  kMethodAttrFamily);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_PlayerConnection_PlayerConnection, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Networking.PlayerConnection", "PlayerConnection", VO2ROD_DEF(VuruzEngine_ScriptableObject),
                   kTypeAttrPublic | kTypeAttrSerializable)
    typedef VuruzEngine_Networking_PlayerConnection_PlayerConnection_StaticFields Statics;
    // Inside this block Statics is the type defined just above, not the function of the same name.
    VO2ROD_STATIC_FIELD(Statics, connectionNative, "VuruzEngine.Networking.PlayerConnection.ConnectionNativeApi",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "VuruzEngine.Networking.PlayerConnection.PlayerConnection",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_FIELD(m_PlayerEditorConnectionEvents, "VuruzEngine.Networking.PlayerConnection.ConnectionEvents",
                 kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_connectedPlayers, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_IsInitialized, "System.Boolean", kFieldAttrPrivate);
    const uint32_t member = kMethodAttrPublic;
    // For the private static methods, which include the entries that take calls from the engine.
    // Their signature strings must follow the C++ parameter order.
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", PlayerConnection_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_instance", PlayerConnection_get_instance,
                  "VuruzEngine.Networking.PlayerConnection.PlayerConnection", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_isConnected", PlayerConnection_get_isConnected, "System.Boolean", "",
                  member | kMethodAttrSpecialName);
    VO2ROD_METHOD("CreatePlayerConnection", PlayerConnection_CreatePlayerConnection,
                  "VuruzEngine.Networking.PlayerConnection.PlayerConnection", "", entry);
    VO2ROD_METHOD("NativeApi", PlayerConnection_NativeApi, "VuruzEngine.Networking.PlayerConnection.ConnectionNativeApi",
                  "", entry);
    VO2ROD_METHOD("OnEnable", PlayerConnection_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Register", PlayerConnection_Register, "System.Void", "System.Guid," MESSAGE_CALLBACK, member);
    VO2ROD_METHOD("Unregister", PlayerConnection_Unregister, "System.Void", "System.Guid," MESSAGE_CALLBACK, member);
    VO2ROD_METHOD("RegisterConnection", PlayerConnection_RegisterConnection, "System.Void", PLAYER_ID_CALLBACK, member);
    VO2ROD_METHOD("RegisterDisconnection", PlayerConnection_RegisterDisconnection, "System.Void", PLAYER_ID_CALLBACK,
                  member);
    VO2ROD_METHOD("Send", PlayerConnection_Send, "System.Void", "System.Guid,System.Byte[]", member);
    VO2ROD_METHOD("WaitForMessage", PlayerConnection_WaitForMessage, "System.Boolean", "System.Guid,System.Int32",
                  member);
    VO2ROD_METHOD("DisconnectAll", PlayerConnection_DisconnectAll, "System.Void", "", member);
    VO2ROD_METHOD("MessageCallbackInternal", PlayerConnection_MessageCallbackInternal, "System.Void",
                  "System.IntPtr,System.UInt64,System.UInt64,System.String", entry);
    VO2ROD_METHOD("ConnectedCallbackInternal", PlayerConnection_ConnectedCallbackInternal, "System.Void",
                  "System.Int32", entry);
    VO2ROD_METHOD("DisconnectedCallback", PlayerConnection_DisconnectedCallback, "System.Void", "System.Int32", entry);
VO2ROD_CLASS_END()
