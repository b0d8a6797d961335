/*
 * Answers identifier and tracking queries from one process-wide state guarded by a mutex. A caller
 * first loads the bundle by path, then looks the class up by name, and finally asks the returned
 * manager. The manager object holds no data of its own, so the test setters change what pointers
 * already handed out report.
 */
#include "Platform/Device/AdvertisingIdentifierManager.h"
#include <cstring>
#include "Platform/Device/UUIDText.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// A device keeps its identifier until the user resets it: one per process stands in for that.
const core::string& ProcessIdentifier()
{
    // Made once, so the fresh State in ResetForTests gets the same identifier back.
    static const core::string identifier = MakeRandomUUIDText();
    return identifier;
}

struct State
{
    bool present = true;
    bool loaded = false;
    core::string identifier = ProcessIdentifier();
    bool trackingEnabled = false;
};

Mutex& StateMutex()
{
    static Mutex mutex;
    return mutex;
}

// Callers hold StateMutex for as long as they use the reference.
State& GetState()
{
    static State state;
    return state;
}
} // namespace

bool AdvertisingIdentifierManager::LoadFrameworkBundle(const char* path)
{
    Mutex::AutoLock lock(StateMutex());
    State& state = GetState();
    if (!state.present || path == nullptr || std::strcmp(path, kAdSupportFrameworkPath) != 0)
        return false;
    // SetFrameworkPresent leaves this flag alone: a framework made absent and then present again
    // needs no second load.
    state.loaded = true;
    return true;
}

AdvertisingIdentifierManager* AdvertisingIdentifierManager::SharedManagerOfClass(const char* className)
{
    static AdvertisingIdentifierManager shared;
    Mutex::AutoLock lock(StateMutex());
    const State& state = GetState();
    if (!state.present || !state.loaded || className == nullptr ||
        std::strcmp(className, kAdvertisingIdentifierManagerClassName) != 0)
        return nullptr;
    return &shared;
}

core::string AdvertisingIdentifierManager::GetAdvertisingIdentifier() const
{
    Mutex::AutoLock lock(StateMutex());
    // The copy is made before the lock is released, so a concurrent setter cannot change it
    // midway.
    return GetState().identifier;
}

bool AdvertisingIdentifierManager::IsAdvertisingTrackingEnabled() const
{
    Mutex::AutoLock lock(StateMutex());
    return GetState().trackingEnabled;
}

void AdvertisingIdentifierManager::SetFrameworkPresent(bool present)
{
    Mutex::AutoLock lock(StateMutex());
    GetState().present = present;
}

void AdvertisingIdentifierManager::SetAdvertisingIdentifier(const core::string& identifier)
{
    Mutex::AutoLock lock(StateMutex());
    GetState().identifier = identifier;
}

void AdvertisingIdentifierManager::SetAdvertisingTrackingEnabled(bool enabled)
{
    Mutex::AutoLock lock(StateMutex());
    GetState().trackingEnabled = enabled;
}

void AdvertisingIdentifierManager::ResetForTests()
{
    Mutex::AutoLock lock(StateMutex());
    GetState() = State();
}
