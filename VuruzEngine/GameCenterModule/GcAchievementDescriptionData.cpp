#include "VuruzEngine/GameCenterModule/GcAchievementDescriptionData.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData Self;

VuruzEngine_SocialPlatforms_AchievementDescription* ToAchievementDescription(Self* self)
{
    return GcAchievementDescriptionData_ToAchievementDescription(*self);
}
} // namespace

VuruzEngine_SocialPlatforms_AchievementDescription*
GcAchievementDescriptionData_ToAchievementDescription(const Self& data)
{
    return AchievementDescription_New(data.m_Identifier, data.m_Title, data.m_Image, data.m_AchievedDescription,
                                      data.m_UnachievedDescription, data.m_Hidden != 0, data.m_Points);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData,
                       VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms.GameCenter",
                       "GcAchievementDescriptionData", kTypeAttrPublic)
    VO2ROD_FIELD(m_Identifier, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_Title, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_Image, "VuruzEngine.Texture2D", kFieldAttrPublic);
    VO2ROD_FIELD(m_AchievedDescription, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_UnachievedDescription, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_Hidden, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(m_Points, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("ToAchievementDescription", ToAchievementDescription,
                  "VuruzEngine.SocialPlatforms.AchievementDescription", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
