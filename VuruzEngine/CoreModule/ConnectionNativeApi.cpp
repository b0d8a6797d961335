/*
 * Lets native code call a managed implementation of the ConnectionNativeApi interface. Each
 * wrapper names a slot and a function signature, Resolve finds the object's own implementation for
 * that slot, and the wrapper calls it with the object as first argument. The interface definition
 * at the end fixes which method each slot stands for.
 */
#include "VuruzEngine/CoreModule/ConnectionNativeApi.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"

namespace
{
// Slots follow the declaration order below.
enum Slot : uint32_t
{
    // Slots count up from 0 and must keep step with the VO2ROD_ABSTRACT_METHOD lines at the end:
    // Poll is the fourth method there and kSlotPoll is 3. A method inserted in one place alone
    // would shift the later calls onto the wrong implementation.
    kSlotInitialize = 0,
    kSlotDisconnectAll,
    kSlotSendMessage,
    kSlotPoll,
    kSlotRegisterInternal,
    kSlotUnregisterInternal,
    kSlotIsConnected,
};

// The cast is unchecked, so Function must repeat the slot's signature exactly, with the receiver
// added in front. The method is resolved on every call, so nothing is cached between different api
// objects.
template <typename Function> Function Resolve(ScriptingObject* api, Slot slot)
{
    return reinterpret_cast<Function>(
        ResolveInterfaceMethod(api, VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_ConnectionNativeApi), slot));
}
} // namespace

void ConnectionNativeApi_Initialize(ScriptingObject* api)
{
    Resolve<void (*)(ScriptingObject*)>(api, kSlotInitialize)(api);
}

void ConnectionNativeApi_DisconnectAll(ScriptingObject* api)
{
    Resolve<void (*)(ScriptingObject*)>(api, kSlotDisconnectAll)(api);
}

void ConnectionNativeApi_SendMessage(ScriptingObject* api, System_Guid messageId, ScriptingArray* data, int32_t playerId)
{
    Resolve<void (*)(ScriptingObject*, System_Guid, ScriptingArray*, int32_t)>(api, kSlotSendMessage)(api, messageId,
                                                                                                      data, playerId);
}

void ConnectionNativeApi_Poll(ScriptingObject* api)
{
    Resolve<void (*)(ScriptingObject*)>(api, kSlotPoll)(api);
}

void ConnectionNativeApi_RegisterInternal(ScriptingObject* api, System_Guid messageId)
{
    Resolve<void (*)(ScriptingObject*, System_Guid)>(api, kSlotRegisterInternal)(api, messageId);
}

void ConnectionNativeApi_UnregisterInternal(ScriptingObject* api, System_Guid messageId)
{
    Resolve<void (*)(ScriptingObject*, System_Guid)>(api, kSlotUnregisterInternal)(api, messageId);
}

bool ConnectionNativeApi_IsConnected(ScriptingObject* api)
{
    return Resolve<bool (*)(ScriptingObject*)>(api, kSlotIsConnected)(api);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_Networking_PlayerConnection_ConnectionNativeApi, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Networking.PlayerConnection", "ConnectionNativeApi", kTypeAttrNotPublic)
    const uint32_t member = kMethodAttrPublic;
    VO2ROD_ABSTRACT_METHOD("Initialize", "System.Void", "", member);
    VO2ROD_ABSTRACT_METHOD("DisconnectAll", "System.Void", "", member);
    VO2ROD_ABSTRACT_METHOD("SendMessage", "System.Void", "System.Guid,System.Byte[],System.Int32", member);
    VO2ROD_ABSTRACT_METHOD("Poll", "System.Void", "", member);
    VO2ROD_ABSTRACT_METHOD("RegisterInternal", "System.Void", "System.Guid", member);
    VO2ROD_ABSTRACT_METHOD("UnregisterInternal", "System.Void", "System.Guid", member);
    VO2ROD_ABSTRACT_METHOD("IsConnected", "System.Boolean", "", member);
VO2ROD_CLASS_END()
