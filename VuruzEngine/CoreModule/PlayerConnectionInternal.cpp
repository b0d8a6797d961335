/*
 * Adapts the ConnectionNativeApi transport interface to the engine's connection bindings. Calls
 * from PlayerConnection arrive through the interface entries registered at the end, have their
 * message id turned into text where there is one, and go straight to a binding. The object holds
 * no state, so separate instances behave alike.
 */
#include "VuruzEngine/CoreModule/PlayerConnectionInternal.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/ConnectionNativeApi.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Format N writes the id as 32 hexadecimal digits without hyphens or braces:
// 00112233-4455-6677-8899-aabbccddeeff becomes 00112233445566778899aabbccddeeff. Sending,
// registering and unregistering all use it, so the engine sees one spelling for an id.
ScriptingString* MessageIdText(System_Guid messageId)
{
    ScriptingString* format = scripting_string_new("N");
    return Guid_ToStringFormat(&messageId, format);
}

[[noreturn]] void RaiseEmptyMessageId()
{
    ScriptingObject* exception = scripting_exception_from_name_msg(
        scripting_get_corlib(), "System", "ArgumentException", "Cannot send a message with an empty message id.");
    // The exception is created from a message alone, so the parameter name is filled in
    // afterwards. The cast relies on the class named above being ArgumentException.
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new("messageId");
    scripting_raise_exception(exception);
}
} // namespace

VuruzEngine_PlayerConnectionInternal* PlayerConnectionInternal_New()
{
    VuruzEngine_PlayerConnectionInternal* connection = reinterpret_cast<VuruzEngine_PlayerConnectionInternal*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_PlayerConnectionInternal)));
    // Allocation does not run the constructor, so it is called here by hand.
    PlayerConnectionInternal_ctor(connection);
    return connection;
}

// Nothing to set up, but the method table needs a function for .ctor.
void PlayerConnectionInternal_ctor(VuruzEngine_PlayerConnectionInternal*)
{
}

void PlayerConnectionInternal_SendMessage(VuruzEngine_PlayerConnectionInternal*, System_Guid messageId,
                                          ScriptingArray* data, int32_t playerId)
{
    // Checked here as well as in PlayerConnection_Send, so a caller that uses the transport
    // directly also gets the exception before the engine is called.
    if (Guid_op_Equality(messageId, Guid_get_Empty()))
        RaiseEmptyMessageId();
    Binding::PlayerConnectionInternal_SendMessage::Call(MessageIdText(messageId), data, playerId);
}

// Does no check for the empty id; PlayerConnection_Register refuses it before calling the
// transport.
void PlayerConnectionInternal_Register(VuruzEngine_PlayerConnectionInternal*, System_Guid messageId)
{
    Binding::PlayerConnectionInternal_RegisterInternal::Call(MessageIdText(messageId));
}

void PlayerConnectionInternal_Unregister(VuruzEngine_PlayerConnectionInternal*, System_Guid messageId)
{
    Binding::PlayerConnectionInternal_UnregisterInternal::Call(MessageIdText(messageId));
}

// Makes one engine poll and returns; repeating it and keeping the time-out are up to the caller,
// as in PlayerConnection_WaitForMessage.
void PlayerConnectionInternal_Poll(VuruzEngine_PlayerConnectionInternal*)
{
    Binding::PlayerConnectionInternal_PollInternal::Call();
}

// Does not guard against repeated calls; PlayerConnection_OnEnable does that with its own flag.
void PlayerConnectionInternal_Initialize(VuruzEngine_PlayerConnectionInternal*)
{
    Binding::PlayerConnectionInternal_Initialize::Call();
}

bool PlayerConnectionInternal_IsConnected(VuruzEngine_PlayerConnectionInternal*)
{
    // The binding's result is a number, and a nonzero one means connected.
    return Binding::PlayerConnectionInternal_IsConnected::Call() != 0;
}

void PlayerConnectionInternal_DisconnectAll(VuruzEngine_PlayerConnectionInternal*)
{
    Binding::PlayerConnectionInternal_DisconnectAll::Call();
}

VO2ROD_CLASS_BEGIN(VuruzEngine_PlayerConnectionInternal, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "PlayerConnectionInternal", VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed)
    const uint32_t pub = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", PlayerConnectionInternal_ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("SendMessage", PlayerConnectionInternal_SendMessage, "System.Void",
                  "System.Guid,System.Byte[],System.Int32", pub);
    VO2ROD_METHOD("Register", PlayerConnectionInternal_Register, "System.Void", "System.Guid", pub);
    VO2ROD_METHOD("Unregister", PlayerConnectionInternal_Unregister, "System.Void", "System.Guid", pub);
    VO2ROD_METHOD("Poll", PlayerConnectionInternal_Poll, "System.Void", "", pub);
    VO2ROD_METHOD("Initialize", PlayerConnectionInternal_Initialize, "System.Void", "", pub);
    VO2ROD_METHOD("IsConnected", PlayerConnectionInternal_IsConnected, "System.Boolean", "", pub);
    VO2ROD_METHOD("DisconnectAll", PlayerConnectionInternal_DisconnectAll, "System.Void", "", pub);
    // The player connection reaches these through its transport interface.
    builder.Interface("VuruzEngine.Networking.PlayerConnection.ConnectionNativeApi");
    // The flags of an explicit interface implementation: private, so reachable only through the
    // interface, and virtual and final, so it fills the interface slot and cannot be overridden.
    // Each entry reuses the native function of a public method above, so both routes behave the
    // same.
    const uint32_t explicitMember = kMethodAttrPrivate | kMethodAttrVirtual | kMethodAttrFinal | kMethodAttrNewSlot;
    VO2ROD_METHOD(CONNECTION_NATIVE_API_MEMBER("Initialize"), PlayerConnectionInternal_Initialize, "System.Void", "",
                  explicitMember);
    VO2ROD_METHOD(CONNECTION_NATIVE_API_MEMBER("DisconnectAll"), PlayerConnectionInternal_DisconnectAll, "System.Void",
                  "", explicitMember);
    VO2ROD_METHOD(CONNECTION_NATIVE_API_MEMBER("SendMessage"), PlayerConnectionInternal_SendMessage, "System.Void",
                  "System.Guid,System.Byte[],System.Int32", explicitMember);
    VO2ROD_METHOD(CONNECTION_NATIVE_API_MEMBER("Poll"), PlayerConnectionInternal_Poll, "System.Void", "",
                  explicitMember);
    // The interface calls this RegisterInternal and the class calls it Register; the same holds
    // for unregistering. Keep the interface's spelling here, since the entry is matched by name.
    VO2ROD_METHOD(CONNECTION_NATIVE_API_MEMBER("RegisterInternal"), PlayerConnectionInternal_Register, "System.Void",
                  "System.Guid", explicitMember);
    VO2ROD_METHOD(CONNECTION_NATIVE_API_MEMBER("UnregisterInternal"), PlayerConnectionInternal_Unregister,
                  "System.Void", "System.Guid", explicitMember);
    VO2ROD_METHOD(CONNECTION_NATIVE_API_MEMBER("IsConnected"), PlayerConnectionInternal_IsConnected, "System.Boolean",
                  "", explicitMember);
VO2ROD_CLASS_END()
