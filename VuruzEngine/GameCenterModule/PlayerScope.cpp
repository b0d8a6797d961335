/*
 * Registers the player scope as a managed enum over Int32 and fills its static values from the
 * header's constants, so native and managed code use the same numbers.
 */
#include "VuruzEngine/GameCenterModule/PlayerScope.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

namespace
{
// Runs as the class constructor; the statics hold their values only once it has run.
void PlayerScope_cctor()
{
    VuruzEngine_SocialPlatforms_PlayerScope_StaticFields* statics =
        VO2ROD_STATICS(VuruzEngine_SocialPlatforms_PlayerScope);
    statics->Global = kPlayerScopeGlobal;
    statics->FriendsOnly = kPlayerScopeFriendsOnly;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_SocialPlatforms_PlayerScope, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                  "PlayerScope", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    // Each literal has the enum itself as its type, as managed enums require.
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_PlayerScope_StaticFields, Global,
                        "VuruzEngine.SocialPlatforms.PlayerScope", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_PlayerScope_StaticFields, FriendsOnly,
                        "VuruzEngine.SocialPlatforms.PlayerScope", kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&PlayerScope_cctor);
VO2ROD_CLASS_END()
