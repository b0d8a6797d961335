/*
 * Checks the size and the radial falloff of the generated soft texture by sampling single pixels.
 */
#include <gtest/gtest.h>
#include "Tools/DataTool/Textures/SoftTexture.h"

namespace
{
TEST(SoftTextureTest, IsAnAlphaDiscOpaqueAtTheCentreAndClearAtTheRim)
{
    const Texture2DDescription soft = MakeSoftTexture();
    ASSERT_EQ(64, soft.width);
    ASSERT_EQ(64, soft.height);
    ASSERT_EQ(size_t(64 * 64), soft.pixels.size());
    const auto at = [&](int x, int y) { return soft.pixels[size_t(y) * 64 + size_t(x)]; };
    // With an even width the centre falls between pixels 31 and 32, hence a threshold below 255.
    EXPECT_GE(at(31, 31), 250);
    EXPECT_EQ(0, at(0, 0));
    EXPECT_EQ(0, at(63, 32));
    // Falling from the centre outwards along a row.
    for (int x = 32; x < 63; ++x)
        EXPECT_GE(at(x, 32), at(x + 1, 32)) << x;
}
} // namespace
