#pragma once
#include <cstddef>

// One element of the colliders' box list.
struct BoxCenterExtent
{
    float center[3];
    float extent[3]; // half size
};

// Four boxes in structure-of-arrays form: [0] the x of boxes 0-3, [1] the y, [2] the z.
struct BoxPacketLanes
{
    alignas(16) float lanes[3][4];
};

// True when some list box overlaps (touching counts) any of the packet's four boxes on every axis;
// a comparison with NaN never overlaps.
bool AnyBoxOverlapsBoxPacket(const BoxPacketLanes& centers, const BoxPacketLanes& extents, const BoxCenterExtent* boxes,
                             size_t count);
