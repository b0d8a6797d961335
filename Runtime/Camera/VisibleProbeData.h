#pragma once
#include <cstdint>
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Geometry/AABB.h"

// One candidate reflection probe of a culling pass: a copy of its manager record, its world box, its
// index in the manager's arrays and whether it passed the camera's planes. Probes out of view stay
// listed: renderers in view may still reach into their boxes.
struct VisibleProbeData
{
    ReflectionProbeRecord probe;
    AABB bounds;
    uint64_t index;
    bool inView;
};
