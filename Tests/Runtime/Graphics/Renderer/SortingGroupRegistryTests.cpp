#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/SortingGroupRegistry.h"

namespace
{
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
    EXPECT_EQ(&other, registry.GetGroup(0));
    EXPECT_EQ(0u, other.index);
    registry.RemoveGroup(child);
    registry.RemoveGroup(other);
}
