#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// The iOS layer's notification object: reference-counted like every platform object, deleted by its
// last release. Retain and release are atomic, so the managed finaliser thread may drop a reference.
class PlatformNotification
{
public:
    PlatformNotification() = default; // the creator holds the first reference
    PlatformNotification(const PlatformNotification&) = delete;
    PlatformNotification& operator=(const PlatformNotification&) = delete;

    void Retain();
    void Release();
    int32_t GetRetainCount() const { return m_RetainCount.load(std::memory_order_acquire); }

protected:
    virtual ~PlatformNotification();

private:
    std::atomic<int32_t> m_RetainCount{1};
};

// What a managed LocalNotification points at: one reference to the platform object. Allocated and
// freed under label Default.
struct LocalNotificationHolder
{
    PlatformNotification* notification;
};

// What a managed RemoteNotification points at: one reference to the platform object and the three
// texts the shell copied out of it when the notification arrived.
struct RemoteNotificationHolder
{
    PlatformNotification* notification;
    core::string alertBody;
    core::string alertTitle;
    core::string soundName;
};

// Each drops the holder's reference (a null one is skipped) and frees the holder, its texts with it;
// a null holder frees nothing.
void DestroyLocalNotification(LocalNotificationHolder* holder);
void DestroyRemoteNotification(RemoteNotificationHolder* holder);
