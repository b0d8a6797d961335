/*
 * Checks how shadow casters are keyed, sorted, filtered by split and drawn, and how the camera's
 * clip planes are derived from the device matrices. The sort is tested alone, against std::sort on
 * the same keys. The drawing tests add casters to the node queue, turn them into entries and draw
 * records, and pass these to the split renderer. Their draw callbacks log the node and the
 * device's forced cull mode at that moment, which shows both the order and the state of each draw.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Stores each item's original position as its node index, so a sorted item can be traced back. A
// key range of 0 means full 64-bit keys; a range of 3 gives only the keys 0, 1 and 2 and so many
// duplicates. The fixed seed repeats the same data on each run.
std::vector<ShadowDrawItem> MakeItems(size_t count, uint32_t seed, uint64_t keyRange)
{
    std::mt19937_64 random(seed);
    std::vector<ShadowDrawItem> items(count);
    for (size_t i = 0; i < count; ++i)
        items[i] = ShadowDrawItem{keyRange == 0 ? random() : random() % keyRange, static_cast<uint32_t>(i), 0};
    return items;
}

// Takes the items by value because the sort works in place, leaving the caller's list as it was.
void ExpectSortedLikeStdSort(std::vector<ShadowDrawItem> items, int64_t budget, const char* name)
{
    std::vector<uint64_t> expected;
    for (const ShadowDrawItem& item : items)
        expected.push_back(item.key);
    // Compares keys only: items with equal keys may end up in either order, so the sort is not
    // required to be stable.
    std::sort(expected.begin(), expected.end());
    SortShadowCasterDrawItems(items.data(), items.data() + items.size(), budget);
    std::vector<bool> seen(items.size(), false);
    for (size_t i = 0; i < items.size(); ++i)
    {
        ASSERT_EQ(expected[i], items[i].key) << name << " at " << i;
        // A permutation: every item once, its payload kept with its key.
        ASSERT_LT(items[i].nodeIndex, seen.size());
        ASSERT_FALSE(seen[items[i].nodeIndex]) << name;
        // Marks the index as used. As many items as slots, all in range and none repeated, means
        // that none was lost or copied over another.
        seen[items[i].nodeIndex] = true;
    }
}

TEST(SortShadowCasterDrawItems, OrdersAscendingByTheUnsignedKeyForEveryPath)
{
    // Covers the empty and single-item cases, the neighbours of 32 and 66, and larger lists.
    const size_t sizes[] = {0, 1, 2, 31, 32, 33, 65, 66, 67, 500, 4097};
    for (size_t size : sizes)
    {
        ExpectSortedLikeStdSort(MakeItems(size, 7, 0), static_cast<int64_t>(size), "random");
        ExpectSortedLikeStdSort(MakeItems(size, 8, 3), static_cast<int64_t>(size), "few keys");
        // No budget: straight to the heap sort.
        ExpectSortedLikeStdSort(MakeItems(size, 9, 0), 0, "heap");
    }
    std::vector<ShadowDrawItem> ascending = MakeItems(3000, 10, 0);
    std::sort(ascending.begin(), ascending.end(),
              [](const ShadowDrawItem& a, const ShadowDrawItem& b) { return a.key < b.key; });
    // The reverse of the sorted list. Ordered input in either direction is a classic hard case for
    // quicksort-style partitioning.
    std::vector<ShadowDrawItem> descending(ascending.rbegin(), ascending.rend());
    ExpectSortedLikeStdSort(ascending, 3000, "ascending");
    ExpectSortedLikeStdSort(descending, 3000, "descending");
    // Keys with the top bit set sort last (unsigned order).
    std::vector<ShadowDrawItem> top = {{1ull << 63, 0, 0}, {5, 1, 0}, {(1ull << 63) | 1, 2, 0}, {0, 3, 0}};
    ExpectSortedLikeStdSort(top, 4, "top bit");
}

// Shadow drawing over the loop fixture, with draws that record the device's forced cull mode.
class ShadowCasterDrawTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        // The list is static and outlives each test, so it is emptied here.
        s_CullModes.clear();
        Shader& shader = MakeLightModeShader("Caster", {"FORWARDBASE", "SHADOWCASTER"});
        m_Caster = MakeMaterial(shader);
        // With an identity matrix a node's position is its clip position, so the tests can set
        // depth directly through z.
        m_WorldToClip.SetIdentity();
    }

    // Reads the cull mode from the device at the time of the draw, so it catches state that the
    // renderer sets before and restores after.
    static void RecordCullMode(const RenderNodeQueue&, uint32_t nodeIndex, int32_t, void*)
    {
        s_CullModes.push_back({nodeIndex, GetGfxDevice().GetForceCullMode()});
    }
    static void RecordBatchCullMode(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count,
                                    void*)
    {
        for (uint32_t i = 0; i < count; ++i)
            RecordCullMode(queue, subsets[i].nodeIndex, subsets[i].subsetIndex, nullptr);
    }

    uint32_t AddCaster(const Vector3f& position, bool twoSided)
    {
        const uint32_t index = AddNode(position, {{m_Caster, -1}});
        RenderNode& node = m_Queue.GetNodes()[index];
        // Replaces all flags, leaving just the shadow-casting value in its bit field: 1 for
        // one-sided, 2 for two-sided.
        node.rendererFlags = (twoSided ? 2u : 1u) << RenderNode::kShadowCastingShift;
        node.drawNode = &RecordCullMode;
        node.drawBatch = &RecordBatchCullMode;
        return index;
    }

    // Static because the draw callbacks are static functions and have no fixture instance to write
    // to.
    static std::vector<std::pair<uint32_t, int32_t>> s_CullModes;
    SharedMaterialData* m_Caster = nullptr;
    Matrix4x4f m_WorldToClip;
};

std::vector<std::pair<uint32_t, int32_t>> ShadowCasterDrawTest::s_CullModes;

TEST_F(ShadowCasterDrawTest, TwoSidedCastersSortAfterOneSidedOnesAndDrawWithCullingOff)
{
    // The two-sided caster is added first, so the expected order can only come from the sort key.
    const uint32_t twoSided = AddCaster(Vector3f(0, 0, 0.5f), true);
    const uint32_t oneSided = AddCaster(Vector3f(0, 0, 0.5f), false);
    dynamic_array<ShadowCasterEntry> casters(kMemTempAlloc);
    dynamic_array<ShadowCasterDrawRecord> records(kMemTempAlloc);
    const ReplacementShader noReplacement = {nullptr, 0};
    ASSERT_TRUE(AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(twoSided), twoSided, noReplacement));
    ASSERT_TRUE(AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(oneSided), oneSided, noReplacement));

    const uint64_t twoSidedKey = MakeShadowCasterSortKey(m_Queue.GetNode(twoSided), records[0], m_WorldToClip);
    const uint64_t oneSidedKey = MakeShadowCasterSortKey(m_Queue.GetNode(oneSided), records[1], m_WorldToClip);
    // Both casters share material and position, so their keys may differ in the two-sided bit
    // alone.
    EXPECT_EQ(oneSidedKey | kShadowKeyTwoSided, twoSidedKey);
    ShadowDrawItem items[2];
    uint32_t count = 0;
    // The count carries over between the calls: the first call writes at index 0 and the second
    // continues at index 1.
    BuildShadowCasterDrawItems(casters[0], m_Queue, records.data(), m_WorldToClip, count, items);
    BuildShadowCasterDrawItems(casters[1], m_Queue, records.data(), m_WorldToClip, count, items);
    SortShadowCasterDrawItems(items, items + count, count);
    ASSERT_EQ(2u, count);
    EXPECT_EQ(oneSided, items[0].nodeIndex);
    EXPECT_EQ(twoSided, items[1].nodeIndex);

    ShadowCullData cullData = {};
    cullData.worldToClip = m_WorldToClip;
    ShaderPassContext passContext;
    // Sets a known starting value, which the last check expects to find again.
    GetGfxDevice().SetForceCullMode(-1);
    // A null mask array means no filtering by split, so both casters are drawn.
    RenderShadowCastersForSplit(0, cullData, passContext, casters.data(), static_cast<uint32_t>(casters.size()),
                                nullptr, records.data(), m_Queue, false);
    ASSERT_EQ(2u, s_CullModes.size());
    EXPECT_EQ(oneSided, s_CullModes[0].first);
    EXPECT_EQ(-1, s_CullModes[0].second);
    EXPECT_EQ(twoSided, s_CullModes[1].first);
    // The two-sided caster is drawn with a forced mode of 0, while the one-sided draw before it
    // still saw -1.
    EXPECT_EQ(0, s_CullModes[1].second);
    // The pass leaves the device's culling as it found it.
    EXPECT_EQ(-1, GetGfxDevice().GetForceCullMode());
}

TEST_F(ShadowCasterDrawTest, OnlyCastersWithTheSplitBitAreDrawn)
{
    const uint32_t a = AddCaster(Vector3f(0, 0, 0.2f), false);
    const uint32_t b = AddCaster(Vector3f(0, 0, 0.4f), false);
    dynamic_array<ShadowCasterEntry> casters(kMemTempAlloc);
    dynamic_array<ShadowCasterDrawRecord> records(kMemTempAlloc);
    const ReplacementShader noReplacement = {nullptr, 0};
    AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(a), a, noReplacement);
    AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(b), b, noReplacement);
    // One mask per caster, where bit n stands for split n: caster a belongs to split 2 and caster
    // b to split 1. Drawing split 1 yields b alone, and split 3 yields nothing.
    const uint8_t masks[2] = {1u << 2, 1u << 1};
    ShadowCullData cullData = {};
    cullData.worldToClip = m_WorldToClip;
    ShaderPassContext passContext;
    RenderShadowCastersForSplit(1, cullData, passContext, casters.data(), 2, masks, records.data(), m_Queue, false);
    ASSERT_EQ(1u, s_CullModes.size());
    EXPECT_EQ(b, s_CullModes[0].first);
    // Without this the entry from split 1 would remain and the empty check would fail.
    s_CullModes.clear();
    RenderShadowCastersForSplit(3, cullData, passContext, casters.data(), 2, masks, records.data(), m_Queue, false);
    EXPECT_TRUE(s_CullModes.empty());
}

TEST_F(ShadowCasterDrawTest, DepthAndStaticBatchBitsOfTheKey)
{
    const uint32_t near = AddCaster(Vector3f(0, 0, 0.25f), false);
    const uint32_t behind = AddCaster(Vector3f(0, 0, -3.0f), false);
    dynamic_array<ShadowCasterEntry> casters(kMemTempAlloc);
    dynamic_array<ShadowCasterDrawRecord> records(kMemTempAlloc);
    const ReplacementShader noReplacement = {nullptr, 0};
    AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(near), near, noReplacement);
    AddShadowCasterDrawRecords(casters, records, m_Queue.GetNode(behind), behind, noReplacement);
    // Depth 0.25 scales to 4095.75, which is cut to 4095 in the key's low 16 bits.
    EXPECT_EQ(static_cast<uint64_t>(0.25f * 16383.0f),
              MakeShadowCasterSortKey(m_Queue.GetNode(near), records[0], m_WorldToClip) & 0xFFFF);
    // A depth of -3 is clamped to 0 and does not wrap into a large unsigned value.
    EXPECT_EQ(0u, MakeShadowCasterSortKey(m_Queue.GetNode(behind), records[1], m_WorldToClip) & 0xFFFF);
    RenderNode& node = m_Queue.GetNodes()[near];
    // Once the node belongs to a static batch, the low 24 bits hold its first submesh, 40, in
    // place of the depth value 4095, and bit 39 is set.
    node.staticBatchSubMeshCount = 3;
    node.staticBatchFirstSubMesh = 40;
    node.transformType = 4;
    const uint64_t key = MakeShadowCasterSortKey(node, records[0], m_WorldToClip);
    EXPECT_EQ(40u, key & 0xFFFFFF);
    EXPECT_NE(0u, key & (1ull << 39));
}
// Each shadow split sets its own matrices: the clip-plane built-ins follow the device's view.
TEST_F(ShadowCasterDrawTest, CameraClipPlanesFollowTheDeviceMatrices)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view;
    // Moving the view by -2 places its origin at world x = 2, so -1 <= x - 2 <= 1 gives the range
    // 1 to 3.
    view.SetTranslate(Vector3f(-2.0f, 0.0f, 0.0f));
    device.SetProjectionMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(view);
    // Called after both matrices are set, because it reads them from the device.
    UpdateCameraWorldClipPlanes(device);
    const DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    // The unit clip cube moved to x = 1..3: left plane x - 1 >= 0, right plane 3 - x >= 0.
    EXPECT_EQ(Vector4f(1.0f, 0.0f, 0.0f, -1.0f), builtins.vectors[kShaderVecCameraWorldClipPlanes0]);
    EXPECT_EQ(Vector4f(-1.0f, 0.0f, 0.0f, 3.0f), builtins.vectors[kShaderVecCameraWorldClipPlanes1]);
    // Updating the planes must also raise the dirty flag, which marks the built-in values as
    // changed.
    EXPECT_TRUE(builtins.dirty);
}
} // namespace
