#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/GameServices/GameServices.h"

namespace GameCenter
{
// The player's achievements by identifier, absent until the first successful load. Entry points and
// the framework's completion threads both use it, so it has its own lock.
class AchievementCache
{
public:
    bool IsLoaded();
    void Replace(const std::vector<GameServicesAchievement>& achievements);
    // Fills it only when still absent (another load may have come first).
    void FillIfAbsent(const std::vector<GameServicesAchievement>& achievements);
    // Progress may only rise: false, with nothing changed, for a completed achievement or a
    // percentage not above the cached one. Otherwise the entry (created when missing) takes the
    // percentage and banner flag, and report receives it.
    bool RaiseProgress(const std::string& identifier, double percent, bool banner, GameServicesAchievement& report);
    bool Find(const std::string& identifier, GameServicesAchievement& out);

private:
    std::mutex m_Mutex;
    bool m_Loaded = false;
    std::map<std::string, GameServicesAchievement> m_Achievements;
};
} // namespace GameCenter
