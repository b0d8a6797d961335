/*
 * Checks the sprite object itself: bounds, the full-rectangle mesh, texture coordinates, ids, mesh
 * sharing and the ready state of its render data. Many cases initialise a sprite without a
 * texture, because geometry follows from rectangle, pivot and pixels per unit alone. Those that
 * need texture coordinates or prepared render data make a texture first. Vertex data is copied out
 * through the helpers below before it is compared.
 */
#include <cmath>
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Graphics/Texture/TextureHooks.h"
#include "Tests/Runtime/Graphics/Sprite/SpriteTestSupport.h"

namespace
{
// Steps by the channel's stride, because other channels may lie between two positions. Copying
// with memcpy avoids relying on the alignment of the raw bytes.
std::vector<Vector3f> Positions(const SharedMeshData& mesh)
{
    std::vector<Vector3f> out(mesh.vertexData.GetVertexCount());
    StrideIterator it = mesh.vertexData.MakeStrideIterator(kShaderChannelVertex);
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], it.pointer + i * it.stride, sizeof(Vector3f));
    return out;
}

std::vector<Vector2f> UVs(const SharedMeshData& mesh)
{
    std::vector<Vector2f> out(mesh.vertexData.GetVertexCount());
    StrideIterator it = mesh.vertexData.MakeStrideIterator(kShaderChannelTexCoord0);
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], it.pointer + i * it.stride, sizeof(Vector2f));
    return out;
}

// Extents are half sizes, so a box 0.64 wide has an extent of 0.32. A failure prints the axis
// number.
void ExpectBox(const AABB& box, Vector3f centre, Vector3f extent)
{
    for (int a = 0; a < 3; ++a)
    {
        EXPECT_NEAR(centre[a], box.center[a], 1e-5f) << a;
        EXPECT_NEAR(extent[a], box.extent[a], 1e-5f) << a;
    }
}
} // namespace

TEST_F(SpriteTest, BoundsOfARectangleWithCornerPivot)
{
    Sprite& sprite = NewObject<Sprite>();
    // At 100 pixels per unit the 64 x 32 rectangle measures 0.64 x 0.32 units. A pivot in the
    // lower left corner puts its centre at (0.32, 0.16).
    sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, Vector2f(0, 0), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0),
                      false, 100, -1, nullptr, nullptr, false);
    EXPECT_FLOAT_EQ(-32, sprite.GetOffset().x);
    EXPECT_FLOAT_EQ(-16, sprite.GetOffset().y);
    ExpectBox(sprite.GetBounds(), Vector3f(0.32f, 0.16f, 0), Vector3f(0.32f, 0.16f, 0.1f));
    // Mirroring horizontally happens about the pivot, so just the sign of the centre's x changes.
    ExpectBox(sprite.GetBounds(true, false, false), Vector3f(-0.32f, 0.16f, 0), Vector3f(0.32f, 0.16f, 0.1f));
    // This form is centred on the pivot and reaches as far as the farthest corner on both sides,
    // which doubles the extents in x and y. The depth extent stays 0.1.
    ExpectBox(sprite.GetBounds(false, false, true), Vector3f(0, 0, 0), Vector3f(0.64f, 0.32f, 0.1f));
}

TEST_F(SpriteTest, FullRectangleMeshCorners)
{
    Sprite& sprite = NewObject<Sprite>();
    sprite.Initialize(nullptr, Rectf{10, 20, 100, 50}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
    const SharedMeshData& mesh = sprite.GetRenderData().GetMeshData();
    const std::vector<Vector3f> p = Positions(mesh);
    ASSERT_EQ(4u, p.size());
    // The vertex order is top left, top right, bottom left, bottom right. Sizes come from 100 x 50
    // pixels at 100 per unit; the rectangle's position (10, 20) does not move the mesh.
    const float expected[4][2] = {{-0.5f, 0.25f}, {0.5f, 0.25f}, {-0.5f, -0.25f}, {0.5f, -0.25f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i][0], p[i].x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], p[i].y) << i;
    }
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(mesh.indexBuffer.data());
    // The two triangles share the diagonal between vertices 1 and 2.
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(6u, mesh.GetIndexCount());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(order[i], indices[i]);
}

TEST_F(SpriteTest, PackingRotationMirrorsOrLeavesTextureCoordinates)
{
    Texture2D& texture = AlphaTexture(128, 64, [](int32_t, int32_t) { return true; });
    Sprite& sprite = NewObject<Sprite>();
    sprite.Initialize(&texture, Rectf{32, 0, 64, 64}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
    SpriteRenderData& rd = sprite.GetRenderDataForWrite();
    rd.GenerateUVs(true, sprite.GetPivot(), sprite.GetRect());
    const std::vector<Vector2f> plain = UVs(rd.GetMeshData());
    // The rectangle covers texels 32 to 96 of 128, which gives u from 0.25 to 0.75. It takes the
    // full height, so the top row has v = 1.
    EXPECT_FLOAT_EQ(0.25f, plain[0].x);
    EXPECT_FLOAT_EQ(0.75f, plain[1].x);
    EXPECT_FLOAT_EQ(1.0f, plain[0].y);

    // The packing rotation sits two bits up in the settings. The old value is masked out before
    // the new one is added, or the bits of both would mix.
    rd.settingsRaw = (rd.settingsRaw & ~kSpritePackingRotationMask) | (kSpritePackingRotationFlipHorizontal << 2);
    rd.GenerateUVs(true, sprite.GetPivot(), sprite.GetRect());
    const std::vector<Vector2f> mirrored = UVs(rd.GetMeshData());
    for (int i = 0; i < 4; ++i)
    {
        // i ^ 1 pairs 0 with 1 and 2 with 3, the left and right corners of one row.
        EXPECT_FLOAT_EQ(plain[i ^ 1].x, mirrored[i].x) << i;
        EXPECT_FLOAT_EQ(plain[i].y, mirrored[i].y) << i;
    }

    rd.settingsRaw = (rd.settingsRaw & ~kSpritePackingRotationMask) | (kSpritePackingRotation90 << 2);
    rd.GenerateUVs(true, sprite.GetPivot(), sprite.GetRect());
    // With the 90 degree rotation the call leaves the coordinates as they are, so they still match
    // the mirrored set and not the plain one.
    const std::vector<Vector2f> untouched = UVs(rd.GetMeshData());
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(mirrored[i].x, untouched[i].x) << i;
}

TEST_F(SpriteTest, IdsStartAtOneAndAreReused)
{
    Sprite& first = NewObject<Sprite>();
    first.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    const uint32_t id = first.GetSpriteID();
    EXPECT_NE(0u, id);
    // Cleaning up gives the id back and resets the sprite's own to 0, the value for no id. The
    // next sprite to wake then receives the freed id.
    first.MainThreadCleanup();
    EXPECT_EQ(0u, first.GetSpriteID());
    Sprite& second = NewObject<Sprite>();
    second.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    EXPECT_EQ(id, second.GetSpriteID());
}

TEST_F(SpriteTest, MeshWithTwoSubmeshesWarnsAtEveryCheck)
{
    Sprite& sprite = NewObject<Sprite>();
    sprite.Initialize(nullptr, Rectf{0, 0, 16, 16}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
    SharedMeshData& mesh = sprite.GetRenderDataForWrite().GetMeshDataForWrite();
    EXPECT_TRUE(CheckSpriteMeshDrawable(mesh, &sprite));
    mesh.subMeshes.push_back(mesh.subMeshes[0]);
    EXPECT_FALSE(CheckSpriteMeshDrawable(mesh, &sprite));
    // The repeated call is intended: the warning is logged per check and not once per mesh, so the
    // count below is 2. The check that passed adds nothing.
    EXPECT_FALSE(CheckSpriteMeshDrawable(mesh, &sprite));
    EXPECT_EQ(2u, CountLogged(kIncompleteSpriteMeshMessage));
}

TEST_F(SpriteTest, SizedBoundsAroundThePivot)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(2, 1, 0.1f));
    // With a centre pivot the extents 2 and 1 come back as 1 and 0.5, while the depth extent stays
    // 0.1.
    ExpectBox(CalculateSizedSpriteLocalBounds(box, Vector2f(0.5f, 0.5f), false, false), Vector3f(0, 0, 0),
              Vector3f(1, 0.5f, 0.1f));
    // A corner pivot moves the box by its extent and keeps it whole; flipping mirrors the pivot.
    ExpectBox(CalculateSizedSpriteLocalBounds(box, Vector2f(0, 0), false, false), Vector3f(-2, -1, 0),
              Vector3f(2, 1, 0.1f));
    ExpectBox(CalculateSizedSpriteLocalBounds(box, Vector2f(0, 0), true, false), Vector3f(2, -1, 0),
              Vector3f(2, 1, 0.1f));
}

TEST_F(SpriteTest, CopiedMeshStaysWithTheHolderWhenTheSpriteChanges)
{
    Sprite& sprite = NewObject<Sprite>();
    sprite.Initialize(nullptr, Rectf{0, 0, 100, 50}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
    // Takes a reference that this test must release. While it is held, initialising the sprite
    // again must build a separate mesh and leave this one unchanged.
    SharedMeshData* held = sprite.GetRenderData().AcquireMeshData();
    sprite.Initialize(nullptr, Rectf{0, 0, 200, 50}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
    // The held mesh still has the left edge of the 100 pixel rectangle, -0.5, while the sprite's
    // new mesh has that of the 200 pixel one, -1.
    EXPECT_FLOAT_EQ(-0.5f, Positions(*held)[0].x);
    EXPECT_FLOAT_EQ(-1.0f, Positions(sprite.GetRenderData().GetMeshData())[0].x);
    held->Release();
}

TEST_F(SpriteTest, MarkingAllSpritesDirtyReachesLoadedSprites)
{
    Texture2D& texture = AlphaTexture(16, 16, [](int32_t, int32_t) { return true; });
    Sprite& sprite = NewObject<Sprite>();
    sprite.Initialize(&texture, Rectf{0, 0, 16, 16}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
    ASSERT_TRUE(sprite.PrepareRenderData(true));
    EXPECT_TRUE(sprite.IsRenderDataReady());
    ASSERT_NE(nullptr, GetTextureHooks().markAllSpritesDirty);
    // The hook receives no sprite, so it has to find the loaded ones itself. It is a pointer that
    // could be unset, hence the assertion before the call.
    GetTextureHooks().markAllSpritesDirty();
    EXPECT_FALSE(sprite.IsRenderDataReady());
}
