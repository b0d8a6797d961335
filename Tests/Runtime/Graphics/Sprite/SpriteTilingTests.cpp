/*
 * Checks how a sprite is drawn at a chosen size by slicing or tiling it. The work has two steps:
 * Generate9Slice sizes the mesh and fills a job with sections, then GenerateTiled, called directly
 * or through ScheduleSpriteTilingJob, writes the vertices. After a successful first step the test
 * releases the mesh through the job. Tests that read the mesh after a refused call take an extra
 * reference beforehand.
 */
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/SpriteTiling.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Graphics/Sprite/SpriteTestSupport.h"

namespace
{
// The 16-bit index format matters: the tile limit depends on it, and the tests read the index
// buffer as uint16_t.
SharedMeshData* NewMesh()
{
    SharedMeshData* mesh = VZ_NEW(SharedMeshData, kMemSprites)(kMemSprites);
    mesh->indexFormat = kIndexFormat16;
    return mesh;
}

// Flattens a channel into one array, so component k of vertex i is at i * dimension + k. With
// three floats per position, p[9 * 3] is the x of vertex 9. The dimension must not exceed the
// floats the channel stores.
std::vector<float> Channel(const SharedMeshData& mesh, int channel, int dimension)
{
    std::vector<float> out(size_t(mesh.vertexData.GetVertexCount()) * dimension);
    StrideIterator it = mesh.vertexData.MakeStrideIterator(channel);
    for (uint32_t i = 0; i < mesh.vertexData.GetVertexCount(); ++i)
        std::memcpy(&out[size_t(i) * dimension], it.pointer + size_t(i) * it.stride, sizeof(float) * dimension);
    return out;
}
} // namespace

class SpriteTilingTest : public SpriteTest
{
protected:
    // A 100 x 100 pixel sprite, one unit square at 100 pixels per unit.
    Sprite& UnitSprite(const Vector4f& border, const Vector2f& pivot = Vector2f(0, 0))
    {
        Texture2D& texture = AlphaTexture(100, 100, [](int32_t, int32_t) { return true; });
        Sprite& sprite = NewObject<Sprite>();
        // Borders are given in pixels, so a border of 30 is 0.3 units wide when drawn.
        sprite.Initialize(&texture, Rectf{0, 0, 100, 100}, pivot, 0, kSpriteMeshTypeFullRect, border, false, 100, -1,
                          nullptr, nullptr, false);
        return sprite;
    }
};

TEST_F(SpriteTilingTest, TileCountLimitIsTheLastFittingTile)
{
    Sprite& sprite = UnitSprite(Vector4f(0, 0, 0, 0));
    struct Case
    {
        float width;
        bool fits;
        uint32_t vertices;
    };
    // Each tile takes 4 vertices and 6 indices. 16383 tiles need 65532 vertices and 98298 indices
    // and still fit; one more needs 65536 vertices, is refused and leaves a quad of 4.
    const Case cases[] = {{16383, true, 65532}, {16384, false, 4}};
    for (const Case& c : cases)
    {
        SharedMeshData* mesh = NewMesh();
        mesh->AddRef();
        SpriteTilingJobData job;
        const bool fits = Generate9Slice(mesh, Vector2f(c.width, 1), kSpriteDrawModeTiled, false, sprite, job, 0.5f);
        EXPECT_EQ(c.fits, fits);
        EXPECT_EQ(c.vertices, mesh->vertexData.GetVertexCount());
        if (fits)
        {
            EXPECT_EQ(98298u, mesh->GetIndexCount());
            // The mode is set by hand because GenerateTiled is called directly; the scheduling
            // call takes it as an argument instead.
            job.drawMode = kSpriteDrawModeTiled;
            GenerateTiled(job);
            const std::vector<float> p = Channel(*mesh, kShaderChannelVertex, 3);
            // The last tile has number 16382, so its vertices begin at 16382 * 4 = 65528. The one
            // after is its right-hand neighbour, one unit further.
            EXPECT_FLOAT_EQ(16382, p[size_t(65528) * 3]);
            EXPECT_FLOAT_EQ(16383, p[size_t(65529) * 3]);
            job.mesh->Release();
        }
        else
        {
            ASSERT_EQ(6u, mesh->GetIndexCount());
            const uint16_t* indices = reinterpret_cast<const uint16_t*>(mesh->indexBuffer.data());
            const uint16_t quad[6] = {0, 1, 3, 1, 2, 3};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(quad[i], indices[i]);
            // Vertex 2 is the quad's top right corner, so its x is the full requested width.
            EXPECT_FLOAT_EQ(16384, Channel(*mesh, kShaderChannelVertex, 3)[2 * 3]);
        }
        mesh->Release();
    }
    EXPECT_EQ(1u, CountLogged("Cannot generate 9 slice most likely because the size is too big. Requires 65536 "
                              "vertices and 98304 indices"));
}

TEST_F(SpriteTilingTest, WideBordersSqueezeAndDropTheMiddle)
{
    Sprite& sprite = UnitSprite(Vector4f(30, 0, 30, 0));
    SharedMeshData* mesh = NewMesh();
    SpriteTilingJobData job;
    // The two borders need 0.6 units but only 0.4 are available, so each shrinks to 0.2. That
    // leaves no width for the middle column, which gets no section.
    ASSERT_TRUE(Generate9Slice(mesh, Vector2f(0.4f, 1), kSpriteDrawModeSliced, false, sprite, job, 0.5f));
    ASSERT_EQ(2, job.sectionCount);
    // Sections are numbered row by row in a 3 x 3 grid. With no top or bottom border just the
    // middle row remains, and its outer columns are 3 and 5.
    EXPECT_EQ(3, job.sections[0].index);
    EXPECT_EQ(5, job.sections[1].index);
    EXPECT_FLOAT_EQ(0.2f, job.sections[0].drawSize.x);
    EXPECT_FLOAT_EQ(0.2f, job.sections[1].drawSize.x);
    EXPECT_FLOAT_EQ(0.0f, job.sections[0].drawPosition.x);
    EXPECT_FLOAT_EQ(0.2f, job.sections[1].drawPosition.x);
    // The right column shows the right border of the image.
    EXPECT_FLOAT_EQ(0.7f, job.sections[1].textureOrigin.x);
    EXPECT_EQ(8u, mesh->vertexData.GetVertexCount());
    job.mesh->Release();
}

TEST_F(SpriteTilingTest, ContinuousTilesCutTheLastOne)
{
    Sprite& sprite = UnitSprite(Vector4f(0, 0, 0, 0));
    SharedMeshData* mesh = NewMesh();
    SpriteTilingJobData job;
    ASSERT_TRUE(Generate9Slice(mesh, Vector2f(2.5f, 1), kSpriteDrawModeTiled, false, sprite, job, 0.5f));
    job.drawMode = kSpriteDrawModeTiled;
    GenerateTiled(job);
    // A width of 2.5 needs two whole tiles and a cut one, 3 * 4 = 12 vertices, with the third tile
    // starting at vertex 8.
    ASSERT_EQ(12u, mesh->vertexData.GetVertexCount());
    const std::vector<float> p = Channel(*mesh, kShaderChannelVertex, 3);
    const std::vector<float> uv = Channel(*mesh, kShaderChannelTexCoord0, 2);
    // Third tile: from 2 to 2.5, showing u 0 to 0.5.
    EXPECT_FLOAT_EQ(2.0f, p[8 * 3]);
    EXPECT_FLOAT_EQ(2.5f, p[9 * 3]);
    EXPECT_FLOAT_EQ(0.0f, uv[8 * 2]);
    EXPECT_FLOAT_EQ(0.5f, uv[9 * 2]);
    job.mesh->Release();
}

TEST_F(SpriteTilingTest, AdaptiveTilesStretch)
{
    struct Case
    {
        float width;
        int32_t tiles;
    };
    // Adaptive tiling uses whole tiles and stretches them to fill the width: 2.4 gives 2 tiles of
    // 1.2, and 2.6 gives 3 of about 0.867. A width of 0.3 still gets one tile, shrunk to fit.
    const Case cases[] = {{2.4f, 2}, {2.6f, 3}, {0.3f, 1}};
    Sprite& sprite = UnitSprite(Vector4f(0, 0, 0, 0));
    for (const Case& c : cases)
    {
        SharedMeshData* mesh = NewMesh();
        SpriteTilingJobData job;
        ASSERT_TRUE(Generate9Slice(mesh, Vector2f(c.width, 1), kSpriteDrawModeTiled, true, sprite, job, 0.5f));
        job.drawMode = kSpriteDrawModeTiled;
        GenerateTiled(job);
        ASSERT_EQ(uint32_t(c.tiles * 4), mesh->vertexData.GetVertexCount()) << c.width;
        const std::vector<float> p = Channel(*mesh, kShaderChannelVertex, 3);
        EXPECT_NEAR(c.width / float(c.tiles), p[1 * 3] - p[0], 1e-5f) << c.width;
        // Vertex tiles * 4 - 3 is the second of the last tile, on its right edge. For 2 tiles that
        // is vertex 5.
        EXPECT_NEAR(c.width, p[size_t(c.tiles * 4 - 3) * 3], 1e-5f) << c.width;
        job.mesh->Release();
    }
}

TEST_F(SpriteTilingTest, RotatedPackingTakesTheOuterTextureCoordinates)
{
    Sprite& sprite = UnitSprite(Vector4f(0, 0, 0, 0), Vector2f(0.5f, 0.5f));
    SpriteRenderData& rd = sprite.GetRenderDataForWrite();
    rd.settingsRaw |= kSpritePackingRotation90 << 2;
    // Half of the 100 texel width makes the outer right coordinate 0.5, so the outer values differ
    // from those of the full image.
    rd.textureRect = Rectf{0, 0, 50, 100};
    const Vector4f outer = sprite.GetOuterUVs();
    SharedMeshData* mesh = NewMesh();
    mesh->AddRef();
    SpriteTilingJobData job;
    // A zero size writes the fallback quad with the outer coordinates.
    EXPECT_FALSE(Generate9Slice(mesh, Vector2f(0, 0), kSpriteDrawModeSliced, false, sprite, job, 0.5f));
    const std::vector<float> uv = Channel(*mesh, kShaderChannelTexCoord0, 2);
    ASSERT_EQ(8u, uv.size());
    // The corners run bottom left, top left, top right, bottom right, with x and y the lower and z
    // and w the upper coordinates.
    const float expected[8] = {outer.x, outer.y, outer.x, outer.w, outer.z, outer.w, outer.z, outer.y};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(expected[i], uv[i]) << i;
    EXPECT_FLOAT_EQ(0.5f, outer.z);
    EXPECT_EQ(0u, CountLogged("Cannot generate 9 slice"));
    mesh->Release();
}

TEST_F(SpriteTilingTest, ScheduledFillWritesThePresizedMeshOnAWorker)
{
    // Another user may already have created the job queue, so this test makes one only when none
    // exists and destroys only its own.
    const bool created = !JobQueueIsCreated();
    if (created)
        CreateJobQueue("Job", "Worker", 2);
    Sprite& sprite = UnitSprite(Vector4f(25, 25, 25, 25));
    SharedMeshData* mesh = NewMesh();
    SpriteTilingJobData job;
    ASSERT_TRUE(Generate9Slice(mesh, Vector2f(3, 2), kSpriteDrawModeTiled, false, sprite, job, 0.5f));
    JobFence fence;
    ScheduleSpriteTilingJob(fence, kSpriteDrawModeTiled, job);
    // The mesh is written by the job, so nothing may read it before the fence is complete.
    SyncFence(fence);
    ASSERT_EQ(1u, mesh->subMeshes.size());
    EXPECT_EQ(mesh->GetIndexCount(), mesh->subMeshes[0].indexCount);
    EXPECT_EQ(mesh->vertexData.GetVertexCount(), mesh->subMeshes[0].vertexCount);
    // The last tile's top-right corner reaches the drawn size.
    const std::vector<float> p = Channel(*mesh, kShaderChannelVertex, 3);
    // Six floats from the end is the x of the second-to-last vertex, and the float after it is
    // that vertex's y.
    EXPECT_FLOAT_EQ(3.0f, p[p.size() - 6]);
    EXPECT_FLOAT_EQ(2.0f, p[p.size() - 5]);
    // The finished job keeps no reference of its own, which leaves just the one released on the
    // next line.
    EXPECT_EQ(1, mesh->GetRefCount());
    job.mesh->Release();
    if (created)
        DestroyJobQueue();
}
