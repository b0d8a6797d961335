/*
 * Checks how sorting groups become sort data: a packed layer and order turn into a key, queued
 * groups are refreshed and written to their slots, and a renderer snapshot takes a copy through a
 * callback. FakeGroup lets a test set position and sorting value by hand and see the refresh
 * order. The last test works on the global registry and the global table of snapshot sources, so
 * it destroys the one and resets the other before it ends.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Graphics/SortingGroupRegistry.h"

namespace
{
// With a list, a refresh appends the group's own address to it, so tests can check the order;
// without one, a refresh does nothing.
class FakeGroup : public SortingGroupNode
{
public:
    explicit FakeGroup(std::vector<FakeGroup*>* refreshed = nullptr) : m_Refreshed(refreshed) {}
    bool IsEnabledAndActive() const override { return true; }
    Vector3f GetWorldPosition() const override { return position; }
    void RefreshMembers() override
    {
        if (m_Refreshed != nullptr)
            m_Refreshed->push_back(this);
    }
    Vector3f position = Vector3f(0, 0, 0);

private:
    std::vector<FakeGroup*>* m_Refreshed;
};

// The casts through uint16_t stop sign extension: Packed(0, -1) has to be 0x0000FFFF, while
// widening -1 directly would fill the layer half too.
int32_t Packed(int16_t layer, int16_t order)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(layer)) << 16) |
                                static_cast<uint16_t>(order));
}
} // namespace

TEST(SortingGroupRegistryTest, KeysBiasBothHalvesAndPutTheLowHalfHigh)
{
    struct Case
    {
        int32_t value;
        uint32_t key;
    };
    // For Packed(-1, 0), layer -1 plus 0x8000 is 0x7FFF and lands in the low half, while order 0
    // becomes 0x8000 in the high half. The order therefore outweighs the layer when keys are
    // compared.
    const Case cases[] = {
        {0, 0x80008000u},
        {Packed(0, 1), 0x80018000u},
        {Packed(1, 0), 0x80008001u},
        {Packed(-1, 0), 0x80007FFFu},
        {Packed(0, -1), 0x7FFF8000u},
        {Packed(-32768, 32767), 0xFFFF0000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, MakeSortingGroupKey(c.value)) << std::hex << c.value;
}

TEST(SortingGroupRegistryTest, UpdateRefreshesQueuedGroupsInOrderAndWritesRootSortData)
{
    SortingGroupRegistry registry;
    std::vector<FakeGroup*> refreshed;
    FakeGroup root(&refreshed), child(&refreshed), other(&refreshed);
    registry.AddGroup(root);
    registry.AddGroup(child);
    registry.AddGroup(other);
    root.rootIndex = root.index;
    child.parentIndex = root.index;
    root.position = Vector3f(1, 2, 3);
    root.sortingValue = Packed(0, 2);
    other.position = Vector3f(-4, 0, 0);

    registry.QueueRefresh(other);
    registry.QueueRefresh(root);
    // Moving a group that is already last changes nothing; moving another sends it to the end.
    registry.QueueRefresh(root);
    registry.QueueRefresh(other);
    // The queue now reads root, other. The child was registered but not queued, so two refreshes
    // are expected from three groups.
    registry.Update();
    ASSERT_EQ(2u, refreshed.size());
    EXPECT_EQ(&root, refreshed[0]);
    EXPECT_EQ(&other, refreshed[1]);

    dynamic_array<SortingGroupSortData> data;
    registry.CopySortData(data);
    ASSERT_EQ(3u, data.size());
    EXPECT_EQ(1.0f, data[0].position[0]);
    EXPECT_EQ(3.0f, data[0].position[2]);
    EXPECT_EQ(1.0f, data[0].scale[1]);
    EXPECT_EQ(0x80028000u, data[0].key);
    // Non-root groups keep their slot as it was.
    EXPECT_EQ(0u, data[1].key);
    EXPECT_EQ(-4.0f, data[2].position[0]);

    // Removing swaps the last group into the hole.
    registry.RemoveGroup(root);
    EXPECT_EQ(kNoSortingGroup, root.index);
    EXPECT_FALSE(registry.IsQueued(root));
    // The last group moves from slot 2 to slot 0 and its own index has to follow, so an index
    // remembered elsewhere is stale after a removal.
    EXPECT_EQ(&other, registry.GetGroup(0));
    EXPECT_EQ(0u, other.index);
    registry.RemoveGroup(child);
    registry.RemoveGroup(other);
}

namespace
{
// Does nothing when called; its address is what the test compares, to see that the entry survives.
void CopyNoProbeScene(ReflectionProbeSceneData&) {}
} // namespace

TEST(SortingGroupRegistryTest, SnapshotSourceCopiesTheSortDataOnlyWhileTheRegistryExists)
{
    DestroySortingGroupRegistry();
    // The registry changes its own entry only.
    RendererSceneSnapshotSources others = {};
    others.copyReflectionProbeSceneData = &CopyNoProbeScene;
    SetRendererSceneSnapshotSources(others);
    CreateSortingGroupRegistry();
    SortingGroupRegistry& registry = *GetSortingGroupRegistry();
    const RendererSceneSnapshotSources& sources = GetRendererSceneSnapshotSources();
    ASSERT_NE(nullptr, sources.copySortingGroups);
    EXPECT_EQ(&CopyNoProbeScene, sources.copyReflectionProbeSceneData);

    // Starts at an unrelated address that is not read through, so the null found afterwards proves
    // that the callback wrote it for an empty registry.
    SortingGroupSortData* block = reinterpret_cast<SortingGroupSortData*>(&registry);
    EXPECT_EQ(0u, sources.copySortingGroups(kMemTempJobAlloc, block));
    EXPECT_EQ(nullptr, block);

    FakeGroup first, second;
    registry.AddGroup(first);
    registry.AddGroup(second);
    first.rootIndex = first.index;
    second.rootIndex = second.index;
    first.position = Vector3f(1, 2, 3);
    second.position = Vector3f(-7, 8, 9);
    second.sortingValue = Packed(3, -2);
    registry.QueueRefresh(first);
    registry.QueueRefresh(second);
    registry.Update();
    dynamic_array<SortingGroupSortData> expected;
    registry.CopySortData(expected);
    ASSERT_EQ(2u, expected.size());

    ASSERT_EQ(2u, sources.copySortingGroups(kMemTempJobAlloc, block));
    ASSERT_NE(nullptr, block);
    for (uint32_t i = 0; i < 2; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(expected[i].position[k], block[i].position[k]) << i;
            EXPECT_EQ(expected[i].scale[k], block[i].scale[k]) << i;
        }
        EXPECT_EQ(expected[i].key, block[i].key) << i;
    }
    // A fixed value as well, since the loop above compares two copies that could both be wrong in
    // the same way.
    EXPECT_EQ(-7.0f, block[1].position[0]);
    // The snapshot frees the block under the label it passed.
    VZ_FREE(kMemTempJobAlloc, block);

    registry.RemoveGroup(first);
    registry.RemoveGroup(second);
    DestroySortingGroupRegistry();
    EXPECT_EQ(nullptr, GetRendererSceneSnapshotSources().copySortingGroups);
    EXPECT_EQ(&CopyNoProbeScene, GetRendererSceneSnapshotSources().copyReflectionProbeSceneData);
    // The table outlives the test, so the probe callback must not stay in it for later tests.
    SetRendererSceneSnapshotSources(RendererSceneSnapshotSources{});
}
