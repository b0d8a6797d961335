#include "VuruzEngine/GameCenterModule/TimeScope.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

namespace
{
void TimeScope_cctor()
{
    VuruzEngine_SocialPlatforms_TimeScope_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_SocialPlatforms_TimeScope);
    statics->Today = kTimeScopeToday;
    statics->Week = kTimeScopeWeek;
    statics->AllTime = kTimeScopeAllTime;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_SocialPlatforms_TimeScope, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                  "TimeScope", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_TimeScope_StaticFields, Today,
                        "VuruzEngine.SocialPlatforms.TimeScope", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_TimeScope_StaticFields, Week,
                        "VuruzEngine.SocialPlatforms.TimeScope", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SocialPlatforms_TimeScope_StaticFields, AllTime,
                        "VuruzEngine.SocialPlatforms.TimeScope", kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&TimeScope_cctor);
VO2ROD_CLASS_END()
