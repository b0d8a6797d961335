#pragma once
#include <cstdint>

// The stand-in of the system's reachability of the internet (the zero address): flags in the
// platform's encoding, from the machine's network interfaces unless a test pins them.
enum NetworkReachabilityFlag : uint32_t
{
    kReachabilityReachable = 1u << 1,
    kReachabilityConnectionRequired = 1u << 2,
    // Reached through the carrier's network.
    kReachabilityIsWWAN = 1u << 18,
};

// False when the flags cannot be read. An interface that is up and running, not the loopback, with
// an address counts as a local network.
bool GetNetworkReachabilityFlags(uint32_t& flags);

// Pins the answer: readable false makes the flags unreadable.
void SetNetworkReachabilityOverride(bool readable, uint32_t flags);
void ClearNetworkReachabilityOverride();
