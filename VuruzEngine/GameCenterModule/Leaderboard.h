#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/GameCenterModule/Range.h"
#include "VuruzEngine/GameCenterModule/Score.h"

// VuruzEngine.SocialPlatforms.Leaderboard: what a load asks for (id, filter, scope, range) and what
// it brought back (scores, the local player's score, title, size).
struct VuruzEngine_SocialPlatforms_Leaderboard
{
    ScriptingObject header;
    bool m_Loading;
    ScriptingObject* m_LocalUserScore; // IScore
    uint32_t m_MaxRange;
    ScriptingArray* m_Scores; // IScore[]
    ScriptingString* m_Title;
    ScriptingArray* m_UserIDs; // string[]
    ScriptingString* id;
    int32_t userScope;
    VuruzEngine_SocialPlatforms_Range range;
    int32_t timeScope;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_Leaderboard);

// A placeholder id and title, range (1, 10), Global, AllTime, no scores, an empty filter.
VuruzEngine_SocialPlatforms_Leaderboard* Leaderboard_New();
void Leaderboard_SetLocalUserScore(VuruzEngine_SocialPlatforms_Leaderboard* self, ScriptingObject* score);
void Leaderboard_SetMaxRange(VuruzEngine_SocialPlatforms_Leaderboard* self, uint32_t maxRange);
void Leaderboard_SetScores(VuruzEngine_SocialPlatforms_Leaderboard* self, ScriptingArray* scores);
void Leaderboard_SetTitle(VuruzEngine_SocialPlatforms_Leaderboard* self, ScriptingString* title);
ScriptingString* Leaderboard_ToString(VuruzEngine_SocialPlatforms_Leaderboard* self);
