/*
 * Loads the achievement descriptions from the game services framework and passes them to the
 * managed side piece by piece. The list is first sized, then each entry is set, and images follow
 * whenever their own loads complete. A shared counter finds the last image, and only then is the
 * script's callback triggered. The callback's handle is carried through the nested completions by
 * shared ownership, which keeps it alive until the last of them is done.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterAchievementDescriptions.h"
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>
#include "Platform/GameServices/GameServices.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScreens.h"
#include "PlatformDependent/iPhonePlayer/GameCenterTextures.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"

namespace GameCenter
{
namespace
{
constexpr const char* kClear = "ClearAchievementDescriptions";
constexpr const char* kTrigger = "TriggerAchievementDescriptionCallback";

void QueueTrigger(const std::shared_ptr<ScriptingGCHandle>& callback)
{
    QueueResult(kTrigger, callback);
}
} // namespace

// Creates managed strings, so the calling thread must be attached to the scripting runtime.
GcAchievementDescriptionData GcAchievementDescription::ToData(const GameServicesAchievementDescription& description)
{
    GcAchievementDescriptionData data;
    data.identifier = scripting_string_new(description.identifier.c_str());
    data.title = scripting_string_new(description.title.c_str());
    data.image = nullptr;
    data.achievedDescription = scripting_string_new(description.achievedDescription.c_str());
    data.unachievedDescription = scripting_string_new(description.unachievedDescription.c_str());
    data.hidden = description.hidden ? 1 : 0;
    data.points = description.maximumPoints;
    return data;
}

void GcAchievementDescription::LoadAchievementDescriptions(ScriptingObjectPtr callback)
{
    // Held before the framework is looked up, so the script gets its trigger even when there is no
    // framework.
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        QueueTrigger(handle);
        return;
    }
    framework->LoadAchievementDescriptions(
        [framework, handle](const std::vector<GameServicesAchievementDescription>& descriptions,
                            const GameServicesError* error)
        {
            // The completion can arrive on a thread the scripting runtime does not know; it must
            // be attached before any managed call.
            ScopedThreadAttach attach(scripting_domain_get());
            if (error != nullptr)
            {
                std::printf("Failed to load achievement descriptions %s\n", error->localizedDescription.c_str());
                ScriptingArguments none;
                // A failed load leaves the script with an empty list: clear to size 0, then
                // trigger.
                none.AddInt(0);
                QueueCallback(kClear, nullptr, none);
                QueueTrigger(handle);
                return;
            }
            const int32_t n = static_cast<int32_t>(descriptions.size());
            ScriptingArguments clear;
            clear.AddInt(n);
            InvokeCallback(kClear, clear);
            // With no descriptions there are no image loads to bring the counter down, so the
            // trigger is queued here.
            if (n == 0)
            {
                QueueTrigger(handle);
                return;
            }
            // Set to the full count before the first request, so an image that completes
            // immediately cannot end the count early. With three images fetch_sub returns 3, 2 and
            // 1, and the completion that sees 1 queues the trigger. It is shared because the
            // completions can outlive this function.
            std::shared_ptr<std::atomic<int32_t>> remaining = std::make_shared<std::atomic<int32_t>>(n);
            for (int32_t i = 0; i < n; ++i)
            {
                const GameServicesAchievementDescription& description = descriptions[static_cast<size_t>(i)];
                GcAchievementDescriptionData data = ToData(description);
                ScriptingArguments set;
                set.AddStruct(&data);
                set.AddInt(i);
                InvokeCallback("SetAchievementDescription", set);
                // The inner completion captures the index and not the description, which is a
                // reference into the framework's list and may be gone by then.
                framework->LoadAchievementDescriptionImage(
                    description.identifier,
                    [handle, remaining, i](const GameServicesImage* image, const GameServicesError* imageError)
                    {
                        // A failed image is not passed on, so that entry keeps the null image it
                        // was set with.
                        if (imageError == nullptr && image != nullptr)
                        {
                            // Attached separately, since an image may complete on another thread
                            // than the list did.
                            ScopedThreadAttach imageAttach(scripting_domain_get());
                            ScriptingArguments arguments;
                            arguments.AddObject(GetOrCreateScriptingWrapper(TextureFromImage(*image)));
                            arguments.AddInt(i);
                            InvokeCallback("SetAchievementDescriptionImage", arguments);
                        }
                        // Failed loads count too: the trigger waits for every one.
                        if (remaining->fetch_sub(1, std::memory_order_acq_rel) == 1)
                            QueueTrigger(handle);
                    });
            }
        });
}

void GcAchievementDescription::ShowAchievementsUI()
{
    ScreenWrapper::ShowAchievements();
}
} // namespace GameCenter
