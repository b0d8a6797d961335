/*
 * Tests a list of boxes against four packed boxes and stops at the first hit. The SSE2 build
 * handles the four lanes of a list box together, the other build walks them one by one. Both apply
 * the same rule per axis, so a change to one must be made in the other, and an empty list gives
 * false.
 */
#include "Runtime/Camera/BoxPacketOverlap.h"

#if defined(__SSE2__)
#include <emmintrin.h>

bool AnyBoxOverlapsBoxPacket(const BoxPacketLanes& centers, const BoxPacketLanes& extents, const BoxCenterExtent* boxes,
                             size_t count)
{
    const __m128 signBit = _mm_set1_ps(-0.0f);
    __m128 packetCenter[3], packetExtent[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        // The aligned load relies on the alignas(16) of lanes.
        packetCenter[axis] = _mm_load_ps(centers.lanes[axis]);
        packetExtent[axis] = _mm_load_ps(extents.lanes[axis]);
    }
    for (size_t i = 0; i < count; ++i)
    {
        const BoxCenterExtent& box = boxes[i];
        // All ones while every axis so far overlaps; cmple is an ordered compare, so NaN clears a lane.
        __m128 overlap = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (int axis = 0; axis < 3; ++axis)
        {
            // Clearing the sign bit gives the absolute distance. Centres 0 and 3 with half sizes 1
            // and 2 give 3 <= 3, an overlap.
            const __m128 distance = _mm_andnot_ps(signBit, _mm_sub_ps(packetCenter[axis], _mm_set1_ps(box.center[axis])));
            const __m128 reach = _mm_add_ps(packetExtent[axis], _mm_set1_ps(box.extent[axis]));
            overlap = _mm_and_ps(overlap, _mm_cmple_ps(distance, reach));
        }
        if (_mm_movemask_ps(overlap) != 0)
            return true;
    }
    return false;
}

#else
#include <cmath>

bool AnyBoxOverlapsBoxPacket(const BoxPacketLanes& centers, const BoxPacketLanes& extents, const BoxCenterExtent* boxes,
                             size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            bool overlap = true;
            for (int axis = 0; axis < 3; ++axis)
            {
                const float distance = std::fabs(centers.lanes[axis][lane] - boxes[i].center[axis]);
                overlap = overlap && distance <= extents.lanes[axis][lane] + boxes[i].extent[axis];
            }
            if (overlap)
                return true;
        }
    }
    return false;
}
#endif
