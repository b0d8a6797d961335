/*
 * Runs the texture streaming job directly on hand-built records and checks the mip levels and load
 * lists it writes. A test fills the fixture's data object through AddTexture and AddRenderer, then
 * calls Run, which sizes the results object, calls the job as a plain function and leaves the
 * outcome for Result and LoadList to read. Successive runs within one test share both objects, so
 * the levels of one batch are still there when another batch is computed. The last test leaves the
 * job out and checks how the data object reuses, moves and packs its records.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingData.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingJob.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingResults.h"

namespace
{
// 1024 x 1024 RGBA32: dropping level 0 frees 4 MiB, level 1 another 1 MiB.
constexpr int32_t kSide = 1024;
constexpr int64_t kLevel0Bytes = 4 * 1024 * 1024;
constexpr int64_t kLevel1Bytes = 1024 * 1024;
// 1 TiB, far above what the few textures of a test can need, so the budget has no influence on the
// result.
constexpr uint64_t kRoomy = 1ull << 40;

// A camera looking along z with a 90 degree view and 1024 pixel rows: a 1024-texel texture on a
// renderer at distance d from the camera wants level floor(log2(2 d)).
StreamingCamera CameraAt(float z)
{
    // At distance d a 90 degree view is 2 d units high. With as many pixel rows as texels per
    // unit, that makes 2 d texels per pixel: d = 4.2 gives 8.4, whose log2 is 3.07, hence level 3.
    return StreamingCamera{0, Vector3f(0.0f, 0.0f, z), 90.0f, kSide, 0.0f};
}

class TextureStreamingJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Data = VZ_NEW(TextureStreamingData, kMemTextureStreaming)();
        m_Results = VZ_NEW(TextureStreamingResults, kMemTextureStreaming)();
    }
    void TearDown() override
    {
        // The job gives back the references Run retains for it, so one Release per object is all
        // that is left to do here.
        m_Data->Release();
        m_Results->Release();
    }

    // The start level is the one the texture counts as having loaded. It matters wherever a test
    // looks at the load list or at finer levels being kept.
    int32_t AddTexture(int32_t priority, int32_t startLevel)
    {
        return m_Data->AddTexture(kSide, kSide, kTexFormatRGBA32, kStreamingLevelFromCameras, priority, startLevel);
    }
    // A unit box (extent 0.5) on the z axis using the textures.
    int32_t AddRenderer(const std::vector<int32_t>& textures, float centerZ = 0.0f, float factor = 1.0f)
    {
        const int32_t index = m_Data->AddRenderer();
        // This reference points into the renderer array, so it must not be held across another
        // AddRenderer, which adds to the same array.
        StreamingRenderer& record = m_Data->GetRenderers()[index];
        record.center = Vector3f(0.0f, 0.0f, centerZ);
        record.extents = Vector3f(0.5f, 0.5f, 0.5f);
        // Without this bit the job passes over the renderer and its textures fall back to the
        // maximum level.
        record.packed |= StreamingRenderer::kActive;
        std::vector<StreamingTextureRef> references;
        for (int32_t texture : textures)
            references.push_back(StreamingTextureRef{texture, factor});
        m_Data->SetReferences(index, references.data(), static_cast<int32_t>(references.size()));
        return index;
    }
    // Computes one batch of renderers. The limits go into both the results and the job, and the
    // results are resized to the current record counts first. The batch index selects a run of
    // renderersPerBatch renderers: with a size of 1, batch 1 is the second renderer alone.
    void Run(const std::vector<StreamingCamera>& cameras, uint64_t budget, int32_t minLevel, int32_t maxLevel,
             int32_t loadCapacity = 16, int32_t renderersPerBatch = 512, int32_t batch = 0)
    {
        m_Results->maxLevel = static_cast<uint8_t>(maxLevel);
        m_Results->minLevel = static_cast<uint8_t>(minLevel);
        m_Results->Resize(static_cast<int32_t>(m_Data->GetTextures().size()),
                          static_cast<int32_t>(m_Data->GetRenderers().size()), renderersPerBatch, loadCapacity);
        m_Data->RefreshActiveFlags();
        TextureStreamingJobData job;
        job.batchIndex = batch;
        job.memoryBudget = budget;
        job.maxLevel = static_cast<uint8_t>(maxLevel);
        job.minLevel = static_cast<uint8_t>(minLevel);
        job.cameras = cameras;
        // The job takes over one reference to each object and drops it when done. Retaining first
        // keeps the fixture's own references alive, and the IsShared checks below prove that the
        // job dropped exactly its share.
        m_Data->Retain();
        m_Results->Retain();
        job.data = m_Data;
        job.results = m_Results;
        TextureStreamingJob(job);
        EXPECT_FALSE(m_Data->IsShared());
        EXPECT_FALSE(m_Results->IsShared());
    }
    const StreamingTextureResult& Result(int32_t texture) const { return m_Results->textures[texture]; }
    // Only the first loadListLength entries belong to the latest run; the array itself may be
    // longer, so it is cut before comparing.
    std::vector<int32_t> LoadList() const
    {
        return std::vector<int32_t>(m_Results->loadList.begin(), m_Results->loadList.begin() + m_Results->loadListLength);
    }

    TextureStreamingData* m_Data = nullptr;
    TextureStreamingResults* m_Results = nullptr;
};
} // namespace

// Distances count from the near face of the box, half a unit in front of its center: a camera at
// 4.7 is 4.2 away and gets level 3, while 4.4 is 3.9 away, 7.8 texels per pixel, and still gets
// level 2.
TEST_F(TextureStreamingJobTest, CameraDistanceChoosesTheLevelWithinTheLimits)
{
    struct Case
    {
        float cameraZ;
        int32_t minLevel;
        int32_t maxLevel;
        int32_t level;
    };
    const Case cases[] = {
        {0.0f, 0, 7, 0},   // inside the bounds
        {0.0f, 1, 7, 1},   // inside, clamped to the master limit
        {1.0f, 0, 7, 0},   // 0.5 away
        {1.7f, 0, 7, 1},   // 1.2 away
        {4.7f, 0, 7, 3},   // 4.2 away
        {4.4f, 0, 7, 2},   // 3.9 away
        {100.5f, 0, 7, 7}, // far: clamped to the maximum
        {100.5f, 0, 2, 2},
    };
    for (const Case& c : cases)
    {
        // A fresh pair of objects for each case, so no record or level of the previous one
        // remains. The framework's own TearDown releases the last pair.
        TearDown();
        SetUp();
        const int32_t texture = AddTexture(0, 0);
        AddRenderer({texture});
        Run({CameraAt(c.cameraZ)}, kRoomy, c.minLevel, c.maxLevel);
        EXPECT_EQ(c.level, Result(texture).desiredLevel) << c.cameraZ << " " << c.minLevel;
    }
}

TEST_F(TextureStreamingJobTest, NearestCameraAndForcedLevelsWinAndUnusedTexturesWantTheMaximum)
{
    const int32_t seen = AddTexture(0, 7);
    const int32_t forced = AddTexture(0, 7);
    const int32_t unused = AddTexture(0, 7);
    m_Data->GetTextures()[forced].forcedLevel = 5;
    AddRenderer({seen, forced});
    // The first camera alone would ask for level 7, being 100 units away. The second is 4.2 away
    // and decides the level.
    Run({CameraAt(100.5f), CameraAt(4.7f)}, kRoomy, 0, 7);
    EXPECT_EQ(3, Result(seen).desiredLevel);
    // The metric is the squared distance to the nearest camera: 4.2 * 4.2 = 17.64.
    EXPECT_NEAR(17.64f, Result(seen).metric, 1e-3f);
    EXPECT_EQ(5, Result(forced).desiredLevel);
    // A forced level bypasses the cameras, so no metric is recorded although a renderer in view
    // uses the texture.
    EXPECT_EQ(kStreamingNoMetric, Result(forced).metric);
    EXPECT_EQ(7, Result(unused).desiredLevel);
}

TEST_F(TextureStreamingJobTest, InactiveRenderersAndOtherBatchesKeepTheirLevels)
{
    const int32_t first = AddTexture(0, 7);
    const int32_t second = AddTexture(0, 7);
    AddRenderer({first});
    const int32_t hidden = AddRenderer({second});
    // Batch 1 (the second renderer) was computed earlier with the camera inside its bounds.
    Run({CameraAt(0.0f)}, kRoomy, 0, 7, 16, 1, 1);
    EXPECT_EQ(0, Result(second).desiredLevel);
    // The renderer is switched off, but its batch is not the next one to run, so its texture has
    // to keep level 0 until batch 1 comes round again.
    m_Data->GetRenderers()[hidden].packed &= ~StreamingRenderer::kActive;
    Run({CameraAt(4.7f)}, kRoomy, 0, 7, 16, 1, 0);
    EXPECT_EQ(3, Result(first).desiredLevel);
    EXPECT_EQ(0, Result(second).desiredLevel);
    Run({CameraAt(4.7f)}, kRoomy, 0, 7, 16, 1, 1);
    // Batch 1 now finds no active renderer for the texture, which therefore counts as unused and
    // goes to the maximum.
    EXPECT_EQ(7, Result(second).desiredLevel);
}

// Each case gives the budget as the number of bytes missing for all three textures at level 0.
// Short by 5 MiB and one byte, the low-priority texture goes to level 2 and frees 5 MiB; the far
// one then goes to level 1 and frees 4 MiB more, which is enough to leave the near one alone.
TEST_F(TextureStreamingJobTest, ShortBudgetTakesLevelsFromFarAndLowPriorityTexturesFirst)
{
    struct Case
    {
        int64_t shortBy;
        int32_t maxLevel;
        int32_t nearLevel;
        int32_t farLevel;
        int32_t lowLevel;
    };
    // The low-priority texture is reduced in the first walk; the others, of equal priority, join
    // in the second, the farther first. The far renderer's large factor keeps it at level 0.
    const Case cases[] = {
        {1, 7, 0, 0, 1},
        {kLevel0Bytes, 7, 0, 0, 1},
        {kLevel0Bytes + 1, 7, 0, 0, 2},
        {kLevel0Bytes + kLevel1Bytes + 1, 7, 0, 1, 2},
        {2 * kLevel0Bytes + kLevel1Bytes + 1, 7, 1, 1, 2},
        {1ll << 40, 2, 2, 2, 2},
        // Never beyond level 8.
        {1ll << 40, 12, 8, 8, 8},
    };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        // Starting at level 12 means nothing finer is resident, so keeping loaded levels cannot
        // blur the effect of the budget.
        const int32_t nearTexture = AddTexture(1, 12);
        const int32_t farTexture = AddTexture(1, 12);
        const int32_t lowTexture = AddTexture(0, 12);
        AddRenderer({nearTexture, lowTexture}, 0.0f);
        // The near face is 3 units away, which with a factor of 1 would give level 2. The factor
        // of 100 brings the wish to level 0, so all three textures start the reduction equal and
        // differ only in priority and distance.
        AddRenderer({farTexture}, 3.5f, 100.0f);
        const int64_t full = 3 * m_Data->GetTextures()[0].SizeAt(0);
        // A shortage larger than the full size would wrap around in the unsigned budget, so it
        // becomes a budget of 0.
        const uint64_t budget = c.shortBy >= full ? 0 : static_cast<uint64_t>(full - c.shortBy);
        Run({CameraAt(0.0f)}, budget, 0, c.maxLevel);
        ASSERT_EQ(0, Result(farTexture).desiredLevel);
        EXPECT_EQ(c.nearLevel, Result(nearTexture).budgetedLevel) << c.shortBy;
        EXPECT_EQ(c.farLevel, Result(farTexture).budgetedLevel) << c.shortBy;
        EXPECT_EQ(c.lowLevel, Result(lowTexture).budgetedLevel) << c.shortBy;
    }
}

// The near texture is 2.2 away and wants level 2 by itself; the far one is 4.2 away and wants 3,
// clamped to 2. With equal wishes, only the distance decides which one keeps its finer level.
TEST_F(TextureStreamingJobTest, FinerResidentLevelsAreKeptWhileTheyFit)
{
    const int32_t nearTexture = AddTexture(0, 0);
    const int32_t farTexture = AddTexture(0, 0);
    AddRenderer({nearTexture}, 2.0f);
    AddRenderer({farTexture}, 0.0f);
    // Both loaded at 0; the camera wants 2 for both. Room for one to stay at 0: the nearer one.
    const int64_t atTwo = m_Data->GetTextures()[0].SizeAt(2);
    const int64_t atZero = m_Data->GetTextures()[0].SizeAt(0);
    Run({CameraAt(4.7f)}, static_cast<uint64_t>(atZero + atTwo), 0, 2);
    ASSERT_EQ(2, Result(nearTexture).desiredLevel);
    EXPECT_EQ(0, Result(nearTexture).budgetedLevel);
    EXPECT_EQ(2, Result(farTexture).budgetedLevel);
    // Going coarser takes an entry in the load list too, while the texture that stays at its
    // loaded level needs none.
    EXPECT_EQ(std::vector<int32_t>{farTexture}, LoadList());
}

TEST_F(TextureStreamingJobTest, LoadListTakesTheNearestFirstUpToItsCapacityAndSkipsUploadsInFlight)
{
    std::vector<int32_t> textures;
    for (int32_t i = 0; i < 4; ++i)
    {
        // The centers lie at 7, 5, 3 and 1, so the order of distance is the reverse of the order
        // of creation.
        textures.push_back(AddTexture(0, 2));
        // A large factor: every texture wants level 0; the later ones are nearer.
        AddRenderer({textures.back()}, 1.0f + 2.0f * static_cast<float>(3 - i), 1.0e4f);
    }
    // The third texture already has an upload on its way.
    m_Data->GetTextures()[textures[2]].requestedLevel = 1;
    // The third texture would come second by distance. Being skipped, it takes up no place in the
    // list, and the two places go to the fourth and the second.
    Run({CameraAt(0.0f)}, kRoomy, 0, 2, 2);
    EXPECT_EQ((std::vector<int32_t>{textures[3], textures[1]}), LoadList());
    Run({CameraAt(0.0f)}, kRoomy, 0, 2, 8);
    EXPECT_EQ((std::vector<int32_t>{textures[3], textures[1], textures[0]}), LoadList());
}

TEST_F(TextureStreamingJobTest, UnloadsMakeRoomForLoadsThatDoNotFit)
{
    const int32_t wanted = AddTexture(0, 2);
    const int32_t unwanted = AddTexture(0, 0);
    AddRenderer({wanted}, 0.0f);
    // Budget for one texture at 0 and one at 2: the loaded one must drop first.
    const int64_t atZero = m_Data->GetTextures()[0].SizeAt(0);
    const int64_t atTwo = m_Data->GetTextures()[0].SizeAt(2);
    Run({CameraAt(0.0f)}, static_cast<uint64_t>(atZero + atTwo), 0, 2);
    // The resident levels already fill the budget exactly. Loading the wanted texture before the
    // other has dropped to level 2 would exceed it, so the order within the list matters here, not
    // just its content.
    ASSERT_EQ(0, Result(wanted).budgetedLevel);
    ASSERT_EQ(2, Result(unwanted).budgetedLevel);
    EXPECT_EQ((std::vector<int32_t>{unwanted, wanted}), LoadList());
}

TEST(TextureStreamingDataTest, FreedRecordsAndReferenceBlocksAreReusedAndPackedAway)
{
    TextureStreamingData* data = VZ_NEW(TextureStreamingData, kMemTextureStreaming)();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(i, data->AddTexture(4, 4, kTexFormatRGBA32, kStreamingLevelFromCameras, 300, 0));
    // Priorities are clamped to the range -128 to 127: 300 becomes 127, and -500 further down
    // becomes -128.
    EXPECT_EQ(127, data->GetTextures()[0].priority);
    // An entry holds the bytes of its level and all coarser ones up to level 8. A 4 x 4 texture
    // has three real levels of 64, 16 and 4 bytes; the six entries past the end of its chain count
    // 4 bytes each.
    EXPECT_EQ(64 + 16 + 4 + 4 * 6, data->GetTextures()[0].levelSizes[0]);
    EXPECT_EQ(4, data->GetTextures()[0].levelSizes[8]);
    data->RemoveTexture(1);
    data->RemoveTexture(0);
    EXPECT_TRUE(data->GetTextures()[1].IsFree());
    EXPECT_EQ(1, data->GetActiveTextureCount());
    EXPECT_EQ(2, data->GetFreeTextureCount());
    // Freed slots are filled before the array grows, so the size stays 3 and the index of texture
    // 2 never changes.
    EXPECT_EQ(0, data->AddTexture(8, 8, kTexFormatRGBA32, 3, -500, 2));
    EXPECT_EQ(1, data->AddTexture(8, 8, kTexFormatRGBA32, 3, 0, 2));
    EXPECT_EQ(-128, data->GetTextures()[0].priority);
    EXPECT_EQ(3u, data->GetTextures().size());

    const StreamingTextureRef three[] = {{0, 1.0f}, {1, 2.0f}, {2, 3.0f}};
    const int32_t a = data->AddRenderer();
    const int32_t b = data->AddRenderer();
    data->SetReferences(a, three, 3);
    data->SetReferences(b, three, 2);
    const StreamingTextureRef* blockOfA = data->GetReferences(a);
    data->FreeReferences(a);
    // The block of three is free out of five references in total: 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(0.6f, data->GetFreeReferenceRatio());
    const int32_t c = data->AddRenderer();
    data->SetReferences(c, three + 0, 3);
    EXPECT_EQ(blockOfA, data->GetReferences(c));
    EXPECT_EQ(5, data->GetUsedReferenceCount());
    data->FreeReferences(b);

    // Removing a renderer moves the last record into its place.
    EXPECT_EQ(c, data->RemoveRenderer(a));
    // The record of c, the last one, now lives at index a and has brought its three references
    // along. From here on c is no longer a valid index.
    EXPECT_EQ(3, data->GetRenderers()[a].GetReferenceCount());
    // The two references freed from b are squeezed out; the block of three must survive with its
    // content and still be found through its renderer.
    data->DefragmentReferences();
    EXPECT_EQ(0, data->GetFreeReferenceCount());
    EXPECT_EQ(3, data->GetUsedReferenceCount());
    EXPECT_FLOAT_EQ(3.0f, data->GetReferences(a)[2].factor);

    // Leaves a free block of one reference behind, so that the clone has something to pack away.
    data->SetReferences(b, three, 1);
    data->FreeReferences(b);
    TextureStreamingData* copy = data->Clone();
    EXPECT_EQ(0, copy->GetFreeReferenceCount());
    EXPECT_EQ(0, copy->GetReferences(a)->textureIndex);
    EXPECT_EQ(-1, copy->GetRenderers()[b].firstReference);
    copy->Release();
    data->Release();
}
