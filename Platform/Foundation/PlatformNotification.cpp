/*
 * Counts references to a notification atomically and deletes the object when the last one goes;
 * the two destroy functions give back a holder's single reference before freeing the holder
 * itself.
 */
#include "Platform/Foundation/PlatformNotification.h"
#include "Runtime/Allocator/MemoryMacros.h"

PlatformNotification::~PlatformNotification() = default;

void PlatformNotification::Retain()
{
    // Relaxed is enough: the caller already holds a reference, which keeps the object alive.
    m_RetainCount.fetch_add(1, std::memory_order_relaxed);
}

void PlatformNotification::Release()
{
    // acq_rel: the thread that deletes sees every write made before the other releases.
    if (m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void DestroyLocalNotification(LocalNotificationHolder* holder)
{
    if (holder == nullptr)
        return;
    if (holder->notification != nullptr)
        holder->notification->Release();
    VZ_DELETE(holder, kMemDefault);
}

void DestroyRemoteNotification(RemoteNotificationHolder* holder)
{
    if (holder == nullptr)
        return;
    if (holder->notification != nullptr)
        holder->notification->Release();
    VZ_DELETE(holder, kMemDefault);
}
