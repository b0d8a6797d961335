/*
 * Builds and registers MessageArgs, a serializable object pairing a player id with a byte array.
 * Native code gets a filled instance from MessageArgs_New, while managed code can use the
 * registered public constructor and set the public fields itself.
 */
#include "VuruzEngine/CoreModule/MessageArgs.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void MessageArgs_ctor(VuruzEngine_Networking_PlayerConnection_MessageArgs*)
{
}
} // namespace

VuruzEngine_Networking_PlayerConnection_MessageArgs* MessageArgs_New(int32_t playerId, ScriptingArray* data)
{
    auto* args = vo2rod_collections::NewObject<VuruzEngine_Networking_PlayerConnection_MessageArgs>(
        VO2ROD_CLASS(VuruzEngine_Networking_PlayerConnection_MessageArgs));
    // The constructor sets nothing, so both fields get their values from the stores that follow.
    MessageArgs_ctor(args);
    args->playerId = playerId;
    // Stores the reference, not a copy: later writes to the caller's array show here too.
    args->data = data;
    return args;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_PlayerConnection_MessageArgs, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Networking.PlayerConnection", "MessageArgs", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(playerId, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(data, "System.Byte[]", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", MessageArgs_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
