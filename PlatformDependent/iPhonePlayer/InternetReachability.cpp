#include "PlatformDependent/iPhonePlayer/InternetReachability.h"
#include "Platform/Device/NetworkReachability.h"

int32_t InternetReachabilityFromFlags(bool readable, uint32_t flags)
{
    if (!readable || (flags & kReachabilityReachable) == 0)
        return kNotReachable;
    // A connection that must first be set up is only there when the carrier provides it.
    if ((flags & kReachabilityConnectionRequired) != 0 && (flags & kReachabilityIsWWAN) == 0)
        return kNotReachable;
    if ((flags & kReachabilityIsWWAN) != 0)
        return kReachableViaCarrierDataNetwork;
    return kReachableViaLocalAreaNetwork;
}

int32_t GetInternetReachability()
{
    uint32_t flags = 0;
    const bool readable = GetNetworkReachabilityFlags(flags);
    return InternetReachabilityFromFlags(readable, flags);
}
