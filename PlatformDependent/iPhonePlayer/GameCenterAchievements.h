#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

struct GameServicesAchievement;

namespace GameCenter
{
class AchievementCache;

// The managed GcAchievementData, field for field.
struct GcAchievementData
{
    ScriptingStringPtr identifier;
    double percentComplete;
    int32_t completed;
    int32_t hidden;
    // Whole seconds since 1970, truncated.
    int32_t lastReportedDate;
};

// Achievement entry points of the managed GameCenterPlatform; main thread.
class GcAchievement
{
public:
    // "AchievementCallbackWrapper" with the loaded achievements (none on an error), at once from the
    // completion; a successful load replaces the cache.
    static void LoadAchievements(ScriptingObjectPtr callback);
    // Queues "ProgressCallbackWrapper" with 1 when the platform took the report, else 0; progress
    // that would not rise is never reported.
    static void ReportProgress(const char* identifier, ScriptingObjectPtr callback, double percent);
    // Queues "TriggerResetAchievementCallback"; the cache stays as it is.
    static void ResetAllAchievements();
    static void ShowDefaultAchievementBanner(bool show);

    static AchievementCache& GetCache();
    static GcAchievementData ToData(const GameServicesAchievement& achievement);
};
} // namespace GameCenter
