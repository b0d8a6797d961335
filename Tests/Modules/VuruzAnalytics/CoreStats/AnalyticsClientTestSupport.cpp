/*
 * Shared helpers that publish connect settings for a client under test, take them back, and wait
 * while running main thread jobs.
 */
#include "Tests/Modules/VuruzAnalytics/CoreStats/AnalyticsClientTestSupport.h"
#include <chrono>
#include <thread>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"

VuruzConnectSettings* PublishTestConnectSettings()
{
    LinkVuruzConnectSettingsClass();
    Object* object = Produce(&TypeRecords::VuruzConnectSettings, &TypeRecords::VuruzConnectSettings, 0, kMemManager,
                             kCreateObjectDefault);
    VuruzConnectSettings* settings = static_cast<VuruzConnectSettings*>(object);
    SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, settings);
    return settings;
}

void WithdrawTestConnectSettings(VuruzConnectSettings*& settings)
{
    // Unpublished before it is deleted, so the context never holds a dangling pointer; clearing
    // the caller's pointer makes a second call harmless.
    SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, nullptr);
    if (settings != nullptr)
        DeleteObject(settings);
    settings = nullptr;
}

bool RunMainThreadUntil(const std::function<bool()>& done)
{
    // The steady clock keeps the timeout real even when a test replaces the engine's time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Completions queued for the main thread run here; sleeping alone would never let them
        // happen.
        GetBackgroundJobQueue()->ExecuteMainThreadJobs();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
