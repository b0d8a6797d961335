/*
 * Keeps an ordered list of visible lights in which every record owns one reference to its light.
 * Append and assignment take references and Clear returns them; the copy constructor and
 * destructor rest on those, which keeps the counts balanced. Append touches neither the section
 * counts nor the flags, so whoever fills the set must update them in step with the order of the
 * records.
 */
#include "Runtime/Camera/VisibleLights.h"

VisibleLightSet::VisibleLightSet()
    : records(kMemTempJobAlloc), hasMainLight(false), directionalCount(0), spotCount(0), pointCount(0),
      offScreenSpotCount(0), offScreenPointCount(0), directionalShadows(false), directionalShadowmask(false),
      localShadowmask(false)
{
}

VisibleLightSet::VisibleLightSet(const VisibleLightSet& other) : records(kMemTempJobAlloc)
{
    *this = other;
}

VisibleLightSet& VisibleLightSet::operator=(const VisibleLightSet& other)
{
    if (this == &other)
        return *this;
    // The incoming references are taken before Clear drops the old ones, so a light held by both
    // sets can't reach zero in between.
    for (const VisibleLightData& record : other.records)
        record.light->Retain();
    Clear();
    records.assign(other.records.begin(), other.records.end());
    hasMainLight = other.hasMainLight;
    directionalCount = other.directionalCount;
    spotCount = other.spotCount;
    pointCount = other.pointCount;
    offScreenSpotCount = other.offScreenSpotCount;
    offScreenPointCount = other.offScreenPointCount;
    directionalShadows = other.directionalShadows;
    directionalShadowmask = other.directionalShadowmask;
    localShadowmask = other.localShadowmask;
    return *this;
}

VisibleLightSet::~VisibleLightSet()
{
    Clear();
}

void VisibleLightSet::Append(const VisibleLightData& record)
{
    record.light->Retain();
    records.push_back(record);
}

void VisibleLightSet::Clear()
{
    for (const VisibleLightData& record : records)
        record.light->Release();
    records.clear_dealloc();
    hasMainLight = false;
    directionalCount = spotCount = pointCount = offScreenSpotCount = offScreenPointCount = 0;
    directionalShadows = directionalShadowmask = localShadowmask = false;
}
