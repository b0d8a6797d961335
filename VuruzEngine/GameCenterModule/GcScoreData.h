#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/GameCenterModule/Score.h"

// VuruzEngine.SocialPlatforms.GameCenter.GcScoreData: a score as the engine fills it; the value
// comes in two 32-bit halves.
struct VuruzEngine_SocialPlatforms_GameCenter_GcScoreData
{
    ScriptingString* m_Category;
    uint32_t m_ValueLow;
    int32_t m_ValueHigh;
    int32_t m_Date; // seconds since 1970
    ScriptingString* m_FormattedValue;
    ScriptingString* m_PlayerID;
    int32_t m_Rank;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GcScoreData);

// The halves read as one little-endian 64-bit value.
int64_t GcScoreData_Value(const VuruzEngine_SocialPlatforms_GameCenter_GcScoreData& data);
VuruzEngine_SocialPlatforms_Score* GcScoreData_ToScore(const VuruzEngine_SocialPlatforms_GameCenter_GcScoreData& data);
// A new Score array of the converted elements; a null array raises NullReferenceException.
ScriptingArray* GcScoreData_ToScores(ScriptingArray* results);
