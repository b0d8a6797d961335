#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The "__info" texts of the bundle cache. Numbers are decimal lines ended by "\n"; they are read as
// 64-bit values so that a time or size past 2^31 is not misread as negative.

constexpr const char* kBundleCacheInfoFileName = "__info";
constexpr const char* kBundleCacheDataFileName = "__data";
constexpr const char* kBundleCacheLockFileName = "__lock";

struct BundleCacheEntryInfo
{
    // The first line is negative (the layout marker) and the count matches the names that follow.
    bool valid = false;
    // The second line was there; time is 0 otherwise.
    bool hasTime = false;
    int64_t time = 0;
    std::vector<core::string> fileNames;
};

// An entry's "__info": "-1", the last-use time, the count, one file name per line.
BundleCacheEntryInfo ParseBundleCacheEntryInfo(core::string_ref text);
core::string FormatBundleCacheEntryInfo(int64_t time, const std::vector<core::string>& fileNames);

struct BundleCacheRootInfo
{
    bool hasExpiration = false;
    uint64_t expiration = 0;
    // Taken only when the second line is above 0.
    bool hasLeastRecentTime = false;
    uint64_t leastRecentTime = 0;
};

// A cache's own "__info": expiration, 1, the least recently used entry's time.
BundleCacheRootInfo ParseBundleCacheRootInfo(core::string_ref text);
core::string FormatBundleCacheRootInfo(uint64_t expiration, uint64_t leastRecentTime);
