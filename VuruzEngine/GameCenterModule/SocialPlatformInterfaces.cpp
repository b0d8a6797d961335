#include "VuruzEngine/GameCenterModule/SocialPlatformInterfaces.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

#define VUZ_SOCIAL_INTERFACE(Token, name)                                                                              \
    VO2ROD_INTERFACE_BEGIN(Token, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms", name, kTypeAttrPublic)  \
    VO2ROD_CLASS_END()

VUZ_SOCIAL_INTERFACE(VuruzEngine_SocialPlatforms_ISocialPlatform, "ISocialPlatform")
VUZ_SOCIAL_INTERFACE(VuruzEngine_SocialPlatforms_IUserProfile, "IUserProfile")
VUZ_SOCIAL_INTERFACE(VuruzEngine_SocialPlatforms_ILocalUser, "ILocalUser")
VUZ_SOCIAL_INTERFACE(VuruzEngine_SocialPlatforms_IAchievement, "IAchievement")
VUZ_SOCIAL_INTERFACE(VuruzEngine_SocialPlatforms_IAchievementDescription, "IAchievementDescription")
VUZ_SOCIAL_INTERFACE(VuruzEngine_SocialPlatforms_IScore, "IScore")
VUZ_SOCIAL_INTERFACE(VuruzEngine_SocialPlatforms_ILeaderboard, "ILeaderboard")
