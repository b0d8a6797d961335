/*
 * Checks the test that tells whether at least one box of a list overlaps one of the four boxes of
 * a packet. The packet is stored by axis and then by box, and its boxes stand far enough apart for
 * a case to aim at one of them.
 */
#include <gtest/gtest.h>
#include <limits>
#include <vector>
#include "Runtime/Camera/BoxPacketOverlap.h"

namespace
{
// Packet box i centred at (10i, 0, 0) with half size 1 on every axis.
void MakePacket(BoxPacketLanes& centers, BoxPacketLanes& extents)
{
    // Box i spans 10i - 1 to 10i + 1 on x, which leaves a gap of 8 to the next one.
    for (int lane = 0; lane < 4; ++lane)
    {
        centers.lanes[0][lane] = 10.0f * lane;
        centers.lanes[1][lane] = 0.0f;
        centers.lanes[2][lane] = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
            extents.lanes[axis][lane] = 1.0f;
    }
}

BoxCenterExtent Box(float cx, float cy, float cz, float e)
{
    return {{cx, cy, cz}, {e, e, e}};
}
} // namespace

TEST(BoxPacketOverlap, HitsAndMisses)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<BoxCenterExtent> boxes;
        bool expected;
    };
    // Touching counts as a hit: a centre distance of 1.5 equals the summed half sizes 1 + 0.5.
    // With 0.25 the sum is 1.25 and the box misses. Comparisons with NaN are false, so a NaN in
    // the centre or the extent must give no hit.
    const Case cases[] = {
        {"no boxes", {}, false},
        {"inside packet box 0", {Box(0.5f, 0.5f, 0.5f, 0.25f)}, true},
        {"touching packet box 0 on its +x face", {Box(1.5f, 0, 0, 0.5f)}, true},
        {"touching packet box 2 on its -y face", {Box(20, -1.5f, 0, 0.5f)}, true},
        {"just short of packet box 0", {Box(1.5f, 0, 0, 0.25f)}, false},
        {"overlapping only packet box 3", {Box(30, 0.5f, -0.5f, 0.1f)}, true},
        {"between packet boxes", {Box(5, 0, 0, 1)}, false},
        {"overlapping on x and y only", {Box(10, 0, 3, 1)}, false},
        {"a later box hits", {Box(5, 0, 0, 1), Box(-100, 0, 0, 1), Box(10, 1.9f, 0, 1)}, true},
        {"every box misses", {Box(5, 0, 0, 1), Box(15, 0, 0, 1), Box(25, 0, 0, 1), Box(35, 0, 0, 1)}, false},
        {"NaN centre", {Box(nan, 0, 0, 1)}, false},
        {"NaN extent", {{{0, 0, 0}, {nan, 1, 1}}}, false},
    };
    BoxPacketLanes centers, extents;
    MakePacket(centers, extents);
    for (const Case& c : cases)
        EXPECT_EQ(AnyBoxOverlapsBoxPacket(centers, extents, c.boxes.data(), c.boxes.size()), c.expected) << c.name;
}

TEST(BoxPacketOverlap, EachPacketLaneUsesItsOwnExtents)
{
    BoxPacketLanes centers, extents;
    MakePacket(centers, extents);
    // Packet box 1 reaches 3 along z, the others 1.
    extents.lanes[2][1] = 3.0f;
    // At z 3.5 the summed half sizes are 3 + 0.5 for box 1, which just touches, but 1 + 0.5 for
    // box 0, which misses.
    const BoxCenterExtent reachesBox1 = Box(10, 0, 3.5f, 0.5f);
    const BoxCenterExtent reachesNone = Box(0, 0, 3.5f, 0.5f);
    EXPECT_TRUE(AnyBoxOverlapsBoxPacket(centers, extents, &reachesBox1, 1));
    EXPECT_FALSE(AnyBoxOverlapsBoxPacket(centers, extents, &reachesNone, 1));
}
