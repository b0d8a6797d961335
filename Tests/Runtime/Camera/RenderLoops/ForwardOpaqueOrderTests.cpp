#include <algorithm>
#include <random>
#include <vector>
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
class ForwardOpaqueOrderTest : public RenderLoopTest
{
};

// One of a few values (ties), small ones or spread over the whole range of the field.
uint32_t Pick(std::mt19937& random, bool wide, uint32_t few)
{
    const uint32_t value = static_cast<uint32_t>(random() % few);
    return wide ? (value + 1) * 2654435761u : value;
}
} // namespace

// The key sort against the comparator on 10,000 random nodes: few distinct values make long runs of
// ties down to the entry index; spread over the fields' whole ranges they need more bits than one key.
TEST_F(ForwardOpaqueOrderTest, KeySortGivesTheComparatorsOrder)
{
    std::mt19937 random(11);
    std::vector<SharedMaterialData*> materials;
    for (int32_t s = 0; s < 3; ++s)
    {
        const char* names[] = {"Test/A", "Test/B", "Test/C"};
        Shader& shader = s == 2 ? MakeLightModeShader(names[s], {"ALWAYS", "FORWARDBASE"})
                                : MakeLightModeShader(names[s], {"FORWARDBASE"});
        for (int32_t m = 0; m < 2; ++m)
            materials.push_back(MakeMaterial(shader));
    }
    const int32_t queues[] = {-1, 1000, 2450};
    const uint32_t kNodes = 10000;
    for (uint32_t i = 0; i < kNodes; ++i)
    {
        const Vector3f at(static_cast<float>(random() % 9), 0.0f, static_cast<float>(1 + random() % 40));
        AddNode(at, {{materials[random() % materials.size()], queues[random() % 3]}});
    }
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);

    enum Spread
    {
        kSmallValues,  // ties on every field
        kFewFields,    // only some fields vary, within one key
        kWholeRanges,  // more varying bits than one key holds
    };
    struct Case
    {
        bool distanceSort;
        Spread spread;
    };
    const Case cases[] = {{true, kSmallValues}, {false, kSmallValues}, {true, kFewFields},
                          {false, kFewFields},  {true, kWholeRanges},  {false, kWholeRanges}};
    for (const Case& c : cases)
    {
        ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
        ASSERT_GT(loop->items.size(), kNodes);
        const bool wide = c.spread == kWholeRanges;
        const bool all = c.spread != kFewFields;
        for (DrawListEntry& entry : loop->entries)
        {
            RenderNode& node = m_Queue.GetNodes()[entry.nodeIndex];
            // Instancing key, canvas order, sorting layer and order.
            entry.sortingValue = all ? static_cast<int32_t>(Pick(random, wide, 3) << 16 | Pick(random, wide, 2)) : 0;
            entry.instancingKey = Pick(random, wide, 2);
            node.canvasBatchOrder = static_cast<uint16_t>(Pick(random, wide, 2));
            if (wide)
            {
                const float distances[] = {0.0f, -0.0f, 1.5f, -2.0f, 1e30f, -3e-20f};
                entry.distanceKey = distances[random() % 6];
                entry.materialSortKey = Pick(random, true, 3);
            }
            else if (!all)
            {
                // The two zeros are one distance (but two distance bytes).
                const float distances[] = {0.0f, -0.0f, 2.0f, 3.0f};
                entry.distanceKey = distances[random() % 4];
            }
            node.lightmapIndex = static_cast<uint16_t>(!all || Pick(random, wide, 2) == 0 ? 0xFFFF : Pick(random, wide, 3));
            node.staticBatchSubMeshCount = static_cast<uint16_t>(all && random() % 4 == 0 ? 1 : 0);
            node.staticBatchFirstSubMesh = static_cast<uint16_t>(all ? Pick(random, wide, 3) : 0);
            node.batchKey = all ? Pick(random, wide, 3) : 0;
        }
        std::vector<ForwardPassItem> expected(loop->items.begin(), loop->items.end());
        std::shuffle(loop->items.begin(), loop->items.end(), random);
        std::sort(expected.begin(), expected.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
            return ForwardOpaqueItemLess(*loop, a, b, c.distanceSort);
        });
        SortForwardOpaqueItems(*loop, c.distanceSort);
        size_t same = 0;
        while (same < expected.size() && expected[same].entryIndex == loop->items[same].entryIndex &&
               expected[same].pass == loop->items[same].pass)
            ++same;
        EXPECT_EQ(expected.size(), same) << "distance sort " << c.distanceSort << ", spread " << c.spread;
        loop->Release();
    }
}
