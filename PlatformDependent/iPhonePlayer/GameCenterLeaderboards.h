#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"

class GameServicesLeaderboard;
class ScriptingGCHandle;

namespace GameCenter
{
// The native side of one managed GcLeaderboard, made by its binding: the platform leaderboard, once
// made by a load, and the managed object that the loads fill. Entry points run on the main thread.
class GcLeaderboard
{
public:
    // The managed object owns the record, so the record holds it weakly.
    explicit GcLeaderboard(ScriptingObjectPtr managed);
    ~GcLeaderboard();

    // Makes the platform leaderboard (for the players when their identifiers load, else without a
    // player filter) with ranks firstRank to firstRank + count - 1, then loads it: the managed object
    // gets "SetScores", "SetLocalScore" (when the local player has a score), "SetMaxRange" and
    // "SetTitle", and "LeaderboardCallbackWrapper" is queued with 1, or with 0 on an error.
    void LoadScores(ScriptingArrayPtr playerIDs, const std::string& identifier, int32_t firstRank, int32_t count,
                    int32_t playerScope, int32_t timeScope, ScriptingObjectPtr callback);
    // False while no platform leaderboard exists.
    bool IsLoading();
    void Release();

    static void ShowLeaderboardUI();
    static void ShowLeaderboardUI(const char* identifier, int32_t timeScope);

    // Loads the scores of a platform leaderboard. With a managed leaderboard it is filled as above;
    // without one, "ScoreLoaderCallbackWrapper" gets the scores (none on an error) at once.
    static void LoadPlatformScores(const std::shared_ptr<GameServicesLeaderboard>& leaderboard,
                                   const std::shared_ptr<ScriptingGCHandle>& callback,
                                   const std::shared_ptr<ScriptingGCHandle>& managedLeaderboard);

    struct State;

private:
    // Shared with completions, which may outlive the record.
    std::shared_ptr<State> m_State;
};
} // namespace GameCenter
