#include "VuruzEngine/GameCenterModule/UserState.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

namespace
{
void UserState_cctor()
{
    VuruzEngine_SocialPlatforms_UserState_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_SocialPlatforms_UserState);
    statics->Online = kUserStateOnline;
    statics->OnlineAndAway = kUserStateOnlineAndAway;
    statics->OnlineAndBusy = kUserStateOnlineAndBusy;
    statics->Offline = kUserStateOffline;
    statics->Playing = kUserStatePlaying;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_SocialPlatforms_UserState, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                  "UserState", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_UserState_StaticFields, Online,
                        "VuruzEngine.SocialPlatforms.UserState", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_UserState_StaticFields, OnlineAndAway,
                        "VuruzEngine.SocialPlatforms.UserState", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_UserState_StaticFields, OnlineAndBusy,
                        "VuruzEngine.SocialPlatforms.UserState", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_UserState_StaticFields, Offline,
                        "VuruzEngine.SocialPlatforms.UserState", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_UserState_StaticFields, Playing,
                        "VuruzEngine.SocialPlatforms.UserState", kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&UserState_cctor);
VO2ROD_CLASS_END()
