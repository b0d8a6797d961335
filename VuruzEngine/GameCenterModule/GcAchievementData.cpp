#include "VuruzEngine/GameCenterModule/GcAchievementData.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/SocialDates.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_GameCenter_GcAchievementData Self;

VuruzEngine_SocialPlatforms_Achievement* ToAchievement(Self* self)
{
    return GcAchievementData_ToAchievement(*self);
}
} // namespace

VuruzEngine_SocialPlatforms_Achievement* GcAchievementData_ToAchievement(const Self& data)
{
    return Achievement_New(data.m_Identifier, data.m_PercentCompleted, data.m_Completed != 0, data.m_Hidden != 0,
                           SocialDateFromSeconds(data.m_LastReportedDate));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SocialPlatforms_GameCenter_GcAchievementData, VUZ_GAME_CENTER_MODULE_IMAGE,
                       "VuruzEngine.SocialPlatforms.GameCenter", "GcAchievementData", kTypeAttrPublic)
    VO2ROD_FIELD(m_Identifier, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_PercentCompleted, "System.Double", kFieldAttrPublic);
    VO2ROD_FIELD(m_Completed, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(m_Hidden, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(m_LastReportedDate, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("ToAchievement", ToAchievement, "VuruzEngine.SocialPlatforms.Achievement", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
