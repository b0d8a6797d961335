#include "Platform/Device/NetworkReachability.h"
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include "Runtime/Threads/Mutex.h"

namespace
{
Mutex& OverrideMutex()
{
    static Mutex mutex;
    return mutex;
}

bool s_Pinned = false;
bool s_PinnedReadable = false;
uint32_t s_PinnedFlags = 0;
} // namespace

bool GetNetworkReachabilityFlags(uint32_t& flags)
{
    {
        Mutex::AutoLock lock(OverrideMutex());
        if (s_Pinned)
        {
            flags = s_PinnedFlags;
            return s_PinnedReadable;
        }
    }
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return false;
    flags = 0;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        const unsigned wanted = IFF_UP | IFF_RUNNING;
        if ((entry->ifa_flags & wanted) != wanted || (entry->ifa_flags & IFF_LOOPBACK) != 0 || entry->ifa_addr == nullptr)
            continue;
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6)
            flags = kReachabilityReachable;
    }
    ::freeifaddrs(interfaces);
    return true;
}

void SetNetworkReachabilityOverride(bool readable, uint32_t flags)
{
    Mutex::AutoLock lock(OverrideMutex());
    s_Pinned = true;
    s_PinnedReadable = readable;
    s_PinnedFlags = flags;
}

void ClearNetworkReachabilityOverride()
{
    Mutex::AutoLock lock(OverrideMutex());
    s_Pinned = false;
}
