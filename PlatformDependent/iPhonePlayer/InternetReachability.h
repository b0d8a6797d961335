#pragma once
#include <cstdint>

// The scripting API's NetworkReachability values.
enum InternetReachability : int32_t
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};

// What reachability flags mean for the internet.
int32_t InternetReachabilityFromFlags(bool readable, uint32_t flags);
// Asked afresh on every call: the network comes and goes.
int32_t GetInternetReachability();
