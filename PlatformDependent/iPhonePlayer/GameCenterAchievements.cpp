/*
 * Loads, reports and resets the player's achievements, with a process-wide cache between the
 * scripts and the framework. A progress report is first checked against the cache, and goes to the
 * framework only if it raises the stored value. When the cache is still empty of a load, the
 * report fetches the achievements first and continues in the completion. Script callbacks are held
 * by shared handles until the answer is queued or invoked.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterAchievements.h"
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include "Platform/GameServices/GameServices.h"
#include "PlatformDependent/iPhonePlayer/GameCenterAchievementCache.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Scripting/GameCenterScriptingClasses.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"

namespace GameCenter
{
namespace
{
// Set from the scripts' side and read in RaiseAndReport, which may run on a completion thread,
// hence atomic.
std::atomic<bool> s_ShowBanner{false};

void Report(const GameServicesAchievement& achievement, const std::shared_ptr<ScriptingGCHandle>& callback)
{
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        QueueResult("ProgressCallbackWrapper", callback, 0);
        return;
    }
    framework->ReportAchievement(achievement, [callback](const GameServicesError* error)
                                 { QueueResult("ProgressCallbackWrapper", callback, error == nullptr ? 1 : 0); });
}

// The cache decides first. With 50 cached, a report of 50 is answered with 0 and never reaches the
// framework, while 60 is stored and sent on. The cache must be loaded before this is called, or an
// older, higher value would go unnoticed.
void RaiseAndReport(const std::string& identifier, double percent, const std::shared_ptr<ScriptingGCHandle>& callback)
{
    GameServicesAchievement report;
    if (!GcAchievement::GetCache().RaiseProgress(identifier, percent, s_ShowBanner.load(), report))
    {
        QueueResult("ProgressCallbackWrapper", callback, 0);
        return;
    }
    Report(report, callback);
}
} // namespace

AchievementCache& GcAchievement::GetCache()
{
    // Created on first use and never deleted, so a completion that arrives while the process exits
    // still finds a valid cache.
    static AchievementCache* s_Cache = new AchievementCache();
    return *s_Cache;
}

GcAchievementData GcAchievement::ToData(const GameServicesAchievement& achievement)
{
    GcAchievementData data;
    data.identifier = scripting_string_new(achievement.identifier.c_str());
    data.percentComplete = achievement.percentComplete;
    data.completed = achievement.completed ? 1 : 0;
    data.hidden = achievement.hidden ? 1 : 0;
    data.lastReportedDate = static_cast<int32_t>(static_cast<int64_t>(achievement.lastReportedDate));
    return data;
}

void GcAchievement::LoadAchievements(ScriptingObjectPtr callback)
{
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
        return;
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    framework->LoadAchievements(
        [handle](const std::vector<GameServicesAchievement>& achievements, const GameServicesError* error)
        {
            // The array, the strings and the direct callback below all need a thread attached to
            // the scripting runtime.
            ScopedThreadAttach attach(scripting_domain_get());
            // Stays empty on an error. The cache is then left untouched, and the script is called
            // with an array of length 0.
            std::vector<GameServicesAchievement> loaded;
            if (error != nullptr)
                std::printf("Failed to load achievements %s\n", error->localizedDescription.c_str());
            else
            {
                loaded = achievements;
                GetCache().Replace(loaded);
            }
            ScriptingArrayPtr array = scripting_array_new(GetGameCenterScriptingClassesPublic().gcAchievementData,
                                                          sizeof(GcAchievementData), loaded.size());
            // Each element is written in place: the array holds the structs themselves, not
            // references to them.
            for (size_t i = 0; i < loaded.size(); ++i)
            {
                std::printf("Nr %d: %s - %d - %lld\n", static_cast<int>(i), loaded[i].identifier.c_str(),
                            loaded[i].completed ? 1 : 0, static_cast<long long>(loaded[i].lastReportedDate));
                *static_cast<GcAchievementData*>(scripting_array_element_address(array, sizeof(GcAchievementData), i)) =
                    ToData(loaded[i]);
            }
            ScriptingArguments arguments;
            arguments.AddObject(handle->Resolve());
            arguments.AddArray(array);
            InvokeCallback("AchievementCallbackWrapper", arguments);
        });
}

// The answer reaches the script through ProgressCallbackWrapper with 1 for success and 0 for a
// refusal or error.
void GcAchievement::ReportProgress(const char* identifier, ScriptingObjectPtr callback, double percent)
{
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    // Copied because the completion below may run after the caller's string is gone; null becomes
    // an empty identifier.
    const std::string id = identifier != nullptr ? identifier : "";
    if (GetCache().IsLoaded())
    {
        RaiseAndReport(id, percent, handle);
        return;
    }
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        QueueResult("ProgressCallbackWrapper", handle, 0);
        return;
    }
    framework->LoadAchievements(
        [handle, id, percent](const std::vector<GameServicesAchievement>& achievements, const GameServicesError* error)
        {
            // Without the stored progress there is nothing to compare with, so a failed load ends
            // the report and the cache stays unloaded. The next report tries the load again.
            if (error != nullptr)
            {
                QueueResult("ProgressCallbackWrapper", handle, 0);
                return;
            }
            // Two reports made before the first load each start their own. If the first has
            // already raised an entry from 10 to 40, the second must not put the 10 back, so a
            // filled cache is kept.
            GetCache().FillIfAbsent(achievements);
            RaiseAndReport(id, percent, handle);
        });
}

void GcAchievement::ResetAllAchievements()
{
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
        return;
    framework->ResetAchievements(
        [](const GameServicesError* error)
        {
            // Needed because the framework may complete on a thread of its own. The result is
            // queued without a callback handle, as this trigger takes just the success value.
            ScopedThreadAttach attach(scripting_domain_get());
            ScriptingArguments arguments;
            arguments.AddInt(error == nullptr ? 1 : 0);
            QueueCallback("TriggerResetAchievementCallback", nullptr, arguments);
        });
}

void GcAchievement::ShowDefaultAchievementBanner(bool show)
{
    s_ShowBanner.store(show);
}
} // namespace GameCenter
