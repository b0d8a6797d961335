#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/GameCenterModule/GcScoreData.h"
#include "VuruzEngine/GameCenterModule/Leaderboard.h"

// VuruzEngine.SocialPlatforms.GameCenter.GcLeaderboard: one load of a Leaderboard, with the native
// board that runs it. The engine fills the leaderboard through the Set entry points.
struct VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard
{
    ScriptingObject header;
    intptr_t m_InternalLeaderboard;
    VuruzEngine_SocialPlatforms_Leaderboard* m_GenericLeaderboard;
    // The load's callback, by which its completion finds this load again.
    System_MulticastDelegate* m_Callback;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard);

VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* GcLeaderboard_New(VuruzEngine_SocialPlatforms_Leaderboard* board);
bool GcLeaderboard_Contains(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self,
                            VuruzEngine_SocialPlatforms_Leaderboard* board);
void GcLeaderboard_Internal_LoadScores(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self, ScriptingString* id,
                                       int32_t from, int32_t count, ScriptingArray* userIDs, int32_t playerScope,
                                       int32_t timeScope, System_MulticastDelegate* callback);
bool GcLeaderboard_Loading(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self);
// Releases the native board once and zeroes the handle; without one it does nothing.
void GcLeaderboard_Dispose(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self);
// Engine entry points; each does nothing without a leaderboard.
void GcLeaderboard_SetScores(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self, ScriptingArray* scoreDatas);
void GcLeaderboard_SetLocalScore(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self,
                                 VuruzEngine_SocialPlatforms_GameCenter_GcScoreData scoreData);
void GcLeaderboard_SetMaxRange(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self, uint32_t maxRange);
void GcLeaderboard_SetTitle(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard* self, ScriptingString* title);
