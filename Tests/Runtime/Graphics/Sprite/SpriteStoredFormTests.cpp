/*
 * Writes sprite and atlas descriptions with the data tool's body makers, reads the bytes into
 * fresh runtime objects and compares the two. The byte count returned by the read must equal the
 * whole body, which catches a writer and reader that disagree on the layout even where the
 * compared fields happen to match.
 */
#include "Tests/Runtime/Graphics/Sprite/SpriteTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Sprites/SpriteWriter.h"

TEST_F(SpriteTest, WrittenSpriteReadsBackItsFieldsAndMesh)
{
    SpriteDescription d;
    d.name = "hero";
    d.rect = Rectf{8, 4, 64, 32};
    d.pivot = Vector2f(0, 0);
    d.border = Vector4f(1, 2, 3, 4);
    d.atlasTags = {"ui", "hud"};
    d.renderDataKey.guid[2] = 0xABCDu;
    d.renderDataKey.second = -5;
    // The texture is given by its size alone; the corner coordinates checked below are texels
    // divided by these two numbers.
    d.textureWidth = 128;
    d.textureHeight = 64;
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeSpriteBody(d, body, error)) << error;
    ASSERT_NE(nullptr, body.tree);

    Sprite& read = NewObject<Sprite>();
    EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(read));
    EXPECT_STREQ("hero", read.GetName());
    EXPECT_FLOAT_EQ(64, read.GetRect().width);
    // The offset is the pivot's distance from the rectangle's centre in pixels: (0 - 0.5) * 64 =
    // -32.
    EXPECT_FLOAT_EQ(-32, read.GetOffset().x);
    EXPECT_FLOAT_EQ(3, read.GetBorder().z);
    ASSERT_EQ(2u, read.GetAtlasTags().size());
    EXPECT_TRUE(read.GetAtlasTags()[1] == "hud");
    EXPECT_TRUE(read.GetRenderDataKey() == d.renderDataKey);
    const SharedMeshData& mesh = read.GetRenderData().GetMeshData();
    ASSERT_EQ(4u, mesh.vertexData.GetVertexCount());
    ASSERT_EQ(6u, mesh.GetIndexCount());
    ASSERT_EQ(1u, mesh.subMeshes.size());
    StrideIterator uv = mesh.vertexData.MakeStrideIterator(kShaderChannelTexCoord0);
    float corner[2];
    std::memcpy(corner, uv.pointer + 3 * uv.stride, sizeof(corner));
    // Bottom-right corner of the rectangle: texel (72, 4) of 128 x 64.
    EXPECT_FLOAT_EQ(72.0f / 128.0f, corner[0]);
    EXPECT_FLOAT_EQ(4.0f / 64.0f, corner[1]);
    // The flag is set after reading although the mesh already came with coordinates.
    EXPECT_TRUE(read.GetRenderData().AreUVsDirty());
}

TEST_F(SpriteTest, WrittenAtlasReadsBackItsPlacements)
{
    SpriteAtlasDescription d;
    d.name = "atlas";
    d.tag = "ui";
    d.isVariant = true;
    d.packedSpriteNames = {"a", "b"};
    // The two entries differ in each field set here. The second has guid[0] 2, second 41, x 1 and
    // settings 1 << 2 = 4, which are the values looked up at the end.
    for (int i = 0; i < 2; ++i)
    {
        SpriteAtlasDescription::Entry e;
        e.key.guid[0] = uint32_t(i + 1);
        e.key.second = 40 + i;
        e.textureRect = Rectf{float(i), 0, 8, 8};
        e.settingsRaw = uint32_t(i) << 2;
        d.entries.push_back(e);
    }
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeSpriteAtlasBody(d, body, error)) << error;
    SpriteAtlas& read = NewObject<SpriteAtlas>();
    EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(read));
    EXPECT_TRUE(read.GetTag() == "ui");
    EXPECT_TRUE(read.IsVariant());
    ASSERT_EQ(2u, read.GetPackedSpriteNames().size());
    ASSERT_EQ(2u, read.GetRenderDataMap().size());
    SpriteRenderDataKey key;
    key.guid[0] = 2;
    key.second = 41;
    // Presence is asserted first, so the reads below concern an entry that was really stored under
    // this key.
    ASSERT_EQ(1u, read.GetRenderDataMap().count(key));
    EXPECT_FLOAT_EQ(1, read.GetRenderDataMap()[key].textureRect.x);
    EXPECT_EQ(4u, read.GetRenderDataMap()[key].settingsRaw);
}
