#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// The social interfaces the Game Center classes implement. Members are called on the classes
// themselves, so the records carry only the names scripts type against.
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_ISocialPlatform);
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_IUserProfile);
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_ILocalUser);
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_IAchievement);
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_IAchievementDescription);
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_IScore);
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_ILeaderboard);
