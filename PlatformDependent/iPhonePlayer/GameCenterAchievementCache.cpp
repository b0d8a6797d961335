/*
 * Keeps the player's achievements in memory and decides whether a progress report is worth
 * sending. Each method holds the lock for its whole body and hands results out as copies, so no
 * caller keeps a reference into the map.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterAchievementCache.h"

namespace GameCenter
{
bool AchievementCache::IsLoaded()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Loaded;
}

void AchievementCache::Replace(const std::vector<GameServicesAchievement>& achievements)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Achievements.clear();
    for (const GameServicesAchievement& achievement : achievements)
        m_Achievements[achievement.identifier] = achievement;
    m_Loaded = true;
}

void AchievementCache::FillIfAbsent(const std::vector<GameServicesAchievement>& achievements)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Loaded)
        return;
    // The loaded flag is tested under the same lock as the fill, so two loads finishing together
    // cannot both write.
    for (const GameServicesAchievement& achievement : achievements)
        m_Achievements[achievement.identifier] = achievement;
    m_Loaded = true;
}

bool AchievementCache::RaiseProgress(const std::string& identifier, double percent, bool banner,
                                     GameServicesAchievement& report)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Achievements.find(identifier);
    if (found != m_Achievements.end())
    {
        GameServicesAchievement& cached = found->second;
        // With 50 cached, 50 is refused and 60 accepted. The negated comparison also refuses NaN,
        // which compares false with everything.
        if (cached.percentComplete >= 100.0 || !(percent > cached.percentComplete))
            return false;
        cached.showsCompletionBanner = banner;
        cached.percentComplete = percent;
        report = cached;
        return true;
    }
    // A missing entry has nothing to compare with, so even 0 percent is stored and reported.
    GameServicesAchievement created;
    created.identifier = identifier;
    created.percentComplete = percent;
    created.showsCompletionBanner = banner;
    m_Achievements[identifier] = created;
    report = created;
    return true;
}

bool AchievementCache::Find(const std::string& identifier, GameServicesAchievement& out)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Achievements.find(identifier);
    if (found == m_Achievements.end())
        return false;
    out = found->second;
    return true;
}
} // namespace GameCenter
