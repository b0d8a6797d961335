#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SocialPlatforms.Score: one entry of a leaderboard.
struct VuruzEngine_SocialPlatforms_Score
{
    ScriptingObject header;
    System_DateTime m_Date;
    ScriptingString* m_FormattedValue;
    ScriptingString* m_UserID;
    int32_t m_Rank;
    ScriptingString* leaderboardID;
    int64_t value;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_Score);

// Now as the date, no formatted text, the placeholder user, rank -1.
VuruzEngine_SocialPlatforms_Score* Score_New(ScriptingString* leaderboardID, int64_t value);
VuruzEngine_SocialPlatforms_Score* Score_New(ScriptingString* leaderboardID, int64_t value, ScriptingString* userID,
                                             System_DateTime date, ScriptingString* formattedValue, int32_t rank);
ScriptingString* Score_ToString(VuruzEngine_SocialPlatforms_Score* self);
