#pragma once
#include <chrono>
#include <functional>
#include <thread>
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"

// The connect settings the client reads, made and published as the player's would be; null when the
// class cannot be made.
inline VuruzConnectSettings* PublishTestConnectSettings()
{
    LinkVuruzConnectSettingsClass();
    Object* object = Produce(&TypeRecords::VuruzConnectSettings, &TypeRecords::VuruzConnectSettings, 0, kMemManager,
                             kCreateObjectDefault);
    VuruzConnectSettings* settings = static_cast<VuruzConnectSettings*>(object);
    SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, settings);
    return settings;
}

inline void WithdrawTestConnectSettings(VuruzConnectSettings*& settings)
{
    SetManagerPtrInContext(ManagerContext::kVuruzConnectSettings, nullptr);
    if (settings != nullptr)
        DeleteObject(settings);
    settings = nullptr;
}

// Runs the main thread's share until done holds; false after 20 s.
inline bool RunMainThreadUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        GetBackgroundJobQueue()->ExecuteMainThreadJobs();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
