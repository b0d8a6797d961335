/*
 * Checks that a vertex declaration cache hands out one declaration per distinct channel layout,
 * and that each declaration it makes carries a serial of its own. Layouts are compared by content,
 * so a changed offset alone is enough for a second declaration.
 */
#include <gtest/gtest.h>
#include <set>
#include "Runtime/GfxDevice/opengles/VertexDeclarationCacheGLES.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"

namespace
{
TEST(VertexDeclarationCacheGLESTest, EqualLayoutsShareOneDeclarationThatKeepsTheLayout)
{
    VertexChannelsInfo position = {};
    position.channels[0] = {0, 0, 0, 3};
    VertexChannelsInfo moved = position;
    moved.channels[0].offset = 4;

    VertexDeclarationCacheGLES cache;
    VertexDeclaration* first = cache.GetVertexDeclaration(position);
    EXPECT_EQ(first, cache.GetVertexDeclaration(position));
    EXPECT_NE(first, cache.GetVertexDeclaration(moved));
    const VertexDeclarationGLES* declaration = static_cast<const VertexDeclarationGLES*>(first);
    EXPECT_TRUE(declaration->channels == position);
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0}),
              (std::vector<int>{declaration->streamUsed[0], declaration->streamUsed[1], declaration->streamUsed[2],
                                declaration->streamUsed[3]}));

    // The cache stays usable afterwards: the same layout gets a declaration again. The old pointer
    // is not touched from here on.
    cache.DestroyAll();
    EXPECT_NE(nullptr, cache.GetVertexDeclaration(position));
}

// Draws tell layouts apart by serial: a declaration made after others were destroyed, possibly in their
// memory, never carries one of theirs.
TEST(VertexDeclarationCacheGLESTest, SerialsAreNonZeroAndNeverRepeatAcrossDestruction)
{
    VertexDeclarationCacheGLES cache;
    std::set<uint32_t> seen;
    for (int round = 0; round < 3; ++round)
    {
        for (uint8_t offset = 0; offset < 4; ++offset)
        {
            VertexChannelsInfo layout = {};
            layout.channels[0] = {0, offset, 0, 3};
            VertexDeclaration* made = cache.GetVertexDeclaration(layout);
            // The serial is read while the declaration still exists; it may be destroyed a few
            // lines below.
            const uint32_t serial = static_cast<const VertexDeclarationGLES*>(made)->serial;
            EXPECT_NE(0u, serial);
            EXPECT_TRUE(seen.insert(serial).second) << "round " << round << " offset " << int(offset);
            // One declaration per round goes singly and the rest through DestroyAll, so both paths
            // are covered. Three rounds of four must give 12 different serials.
            if (offset == 3)
                cache.DestroyVertexDeclaration(made);
        }
        cache.DestroyAll();
    }
}
} // namespace
