#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

struct GameServicesScore;

namespace GameCenter
{
// The managed GcScoreData, field for field.
struct GcScoreData
{
    ScriptingStringPtr leaderboardIdentifier;
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingStringPtr formattedValue;
    ScriptingStringPtr playerIdentifier;
    int32_t rank;
};

class GcScore
{
public:
    // Queues "ScoreCallbackWrapper" with 1 when the platform took the score, else 0.
    static void ReportScore(int64_t value, const char* leaderboardIdentifier, ScriptingObjectPtr callback);
    // The top score of all time: "ScoreLoaderCallbackWrapper" with at most one score, at once from
    // the completion.
    static void LoadScores(const char* leaderboardIdentifier, ScriptingObjectPtr callback);
    // The value splits into its low and high 32 bits.
    static GcScoreData ToData(const GameServicesScore& score);
};
} // namespace GameCenter
