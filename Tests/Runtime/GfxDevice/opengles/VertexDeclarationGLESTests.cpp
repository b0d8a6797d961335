#include <gtest/gtest.h>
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

    cache.DestroyAll();
    EXPECT_NE(nullptr, cache.GetVertexDeclaration(position));
}
} // namespace
