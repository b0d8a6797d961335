/*
 * Checks how instancing caps are computed from plain arguments and how a two-bit mode is stored in
 * a word, without a device or a layout.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Instancing.h"

namespace
{
struct CapsCase
{
    bool instancing;
    int32_t constantBufferSize;
    int32_t renderer;
    int32_t expectedFlags;
};

TEST(Instancing, CapsFlagsFollowTheRendererType)
{
    // Renderer 8 (OpenGL ES 2), 24 and a device without constant buffers keep instancing only.
    const CapsCase cases[] = {
        {true, 16384, 16, 1 + 2 + 8}, {true, 16384, 11, 1 + 2 + 4}, {true, 16384, 17, 1 + 2 + 4},
        {true, 16384, 14, 1 + 2},     {true, 16384, 23, 1 + 2},     {true, 16384, 21, 1 + 2 + 8},
        {true, 16384, 8, 1},          {true, 16384, 24, 1},         {true, 0, 16, 1},
        {false, 16384, 16, 0},
    };
    for (const CapsCase& c : cases)
        EXPECT_EQ(c.expectedFlags, Instancing::ComputeCaps(c.instancing, c.constantBufferSize, c.renderer, 500).flags)
            << "renderer " << c.renderer << ", buffer size " << c.constantBufferSize;
}

// The size of 100,000 is cut to 65,536 and 16,384 passes unchanged. Renderer 16 drops the instance
// limit of 250, while renderer 11, which has flag 4, keeps it.
TEST(Instancing, LimitsAreCappedAndOnlyRoundingDevicesTakeTheInstanceLimit)
{
    const Instancing::Caps metal = Instancing::ComputeCaps(true, 100000, 16, 250);
    EXPECT_EQ(65536, metal.maxConstantBufferSize);
    EXPECT_EQ(Instancing::kUnlimitedInstanceCount, metal.maxInstanceCount);

    const Instancing::Caps gles = Instancing::ComputeCaps(true, 16384, 11, 250);
    EXPECT_EQ(16384, gles.maxConstantBufferSize);
    EXPECT_EQ(250u, gles.maxInstanceCount);
}

// The mode sits in bits 25 and 26, so mode 2 sets bit 26. The old pair must be cleared first, or
// going from 2 to 1 would leave both bits set. Bits 0 and 31 must survive.
TEST(Instancing, SetModeBitsReplacesThePairOnly)
{
    uint32_t word = 0x80000001u | (1u << 25);
    Instancing::SetModeBits(word, 2);
    EXPECT_EQ(0x80000001u | (1u << 26), word);
    Instancing::SetModeBits(word, 1);
    EXPECT_EQ(0x80000001u | (1u << 25), word);
    Instancing::SetModeBits(word, 0);
    EXPECT_EQ(0x80000001u, word);
}
} // namespace
