#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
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

// The key sort against the comparator on random lists of 300 to 20,000 nodes (longer lists sort by
// fewer, wider digits): few distinct values make long runs of ties down to the entry index; spread
// over the fields' whole ranges they need more bits than one key. Lists of one item per entry (the
// first passes only), lists whose nodes are all statically batched or none of them, and lists where
// only the distances vary, all negative (as the perspective sort makes them) or all positive, take
// the sort's shorter ways.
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
    for (const uint32_t kNodes : {300u, 1000u, 10000u, 20000u})
    {
        while (m_Queue.GetNodeCount() < kNodes)
        {
            const Vector3f at(static_cast<float>(random() % 9), 0.0f, static_cast<float>(1 + random() % 40));
            AddNode(at, {{materials[random() % materials.size()], queues[random() % 3]}});
        }
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        BuildDrawLists(context, nullptr, 0);

        enum Spread
        {
            kSmallValues,       // ties on every field
            kFewFields,         // only some fields vary, within one key
            kWholeRanges,       // more varying bits than one key holds
            kNegativeDistances, // only the distances vary
            kPositiveDistances,
            kAllStatic, // ties on every field, every node statically batched
            kNoneStatic, // the same with none of them
        };
        struct Case
        {
            bool distanceSort;
            Spread spread;
            bool firstPassesOnly;
        };
        const Case cases[] = {
            {true, kSmallValues, false},       {false, kSmallValues, false},     {true, kFewFields, false},
            {false, kFewFields, false},        {true, kWholeRanges, false},      {false, kWholeRanges, false},
            {true, kSmallValues, true},        {true, kNegativeDistances, true}, {true, kNegativeDistances, false},
            {false, kNegativeDistances, true}, {true, kPositiveDistances, true}, {true, kAllStatic, false},
            {false, kAllStatic, true},         {true, kNoneStatic, false},       {true, kNoneStatic, true}};
        for (const Case& c : cases)
        {
            ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
            ASSERT_GT(loop->items.size(), kNodes);
            if (c.firstPassesOnly)
            {
                loop->items.erase(std::remove_if(loop->items.begin(), loop->items.end(),
                                                 [](const ForwardPassItem& item)
                                                 { return (item.flags & ForwardPassItem::kFirstPass) == 0; }),
                                  loop->items.end());
                ASSERT_EQ(loop->entries.size(), loop->items.size());
            }
            const bool wide = c.spread == kWholeRanges;
            const bool all = c.spread == kSmallValues || c.spread == kWholeRanges || c.spread == kAllStatic ||
                             c.spread == kNoneStatic;
            const bool distancesOnly = c.spread == kNegativeDistances || c.spread == kPositiveDistances;
            for (DrawListEntry& entry : loop->entries)
            {
                RenderNode& node = m_Queue.GetNodes()[entry.nodeIndex];
                if (distancesOnly)
                {
                    // One shader and material key for all; distances with ties, the two zeros among them.
                    const float distances[] = {0.0f, 1e-30f, 1.5f, 2.0f, 3.0f, 7e20f};
                    const float distance = distances[random() % 6];
                    entry.distanceKey = c.spread == kNegativeDistances ? -distance : distance;
                    entry.shader = loop->entries[0].shader;
                    entry.materialSortKey = 1;
                    entry.sortingValue = 0;
                    entry.instancingKey = 0;
                    node.canvasBatchOrder = 0;
                    node.lightmapIndex = 0xFFFF;
                    node.staticBatchSubMeshCount = 0;
                    continue;
                }
                // Instancing key, canvas order, sorting layer and order.
                entry.sortingValue =
                    all ? static_cast<int32_t>(Pick(random, wide, 3) << 16 | Pick(random, wide, 2)) : 0;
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
                node.lightmapIndex =
                    static_cast<uint16_t>(!all || Pick(random, wide, 2) == 0 ? 0xFFFF : Pick(random, wide, 3));
                const bool staticBatched =
                    c.spread == kAllStatic || (c.spread != kNoneStatic && all && random() % 4 == 0);
                node.staticBatchSubMeshCount = static_cast<uint16_t>(staticBatched ? 1 : 0);
                node.staticBatchFirstSubMesh = static_cast<uint16_t>(all ? Pick(random, wide, 3) : 0);
                node.batchKey = all ? Pick(random, wide, 3) : 0;
            }
            std::vector<ForwardPassItem> expected(loop->items.begin(), loop->items.end());
            std::sort(expected.begin(), expected.end(),
                      [&](const ForwardPassItem& a, const ForwardPassItem& b)
                      { return ForwardOpaqueItemLess(*loop, a, b, c.distanceSort); });
            // From a shuffle, and from entry and pass order (as the loop makes its items).
            for (const bool shuffled : {true, false})
            {
                if (shuffled)
                    std::shuffle(loop->items.begin(), loop->items.end(), random);
                else
                    std::sort(loop->items.begin(), loop->items.end(),
                              [](const ForwardPassItem& a, const ForwardPassItem& b)
                              {
                                  return a.entryIndex != b.entryIndex ? a.entryIndex < b.entryIndex
                                                                      : a.GetPassIndex() < b.GetPassIndex();
                              });
                SortForwardOpaqueItems(*loop, c.distanceSort);
                size_t same = 0;
                while (same < expected.size() && expected[same].entryIndex == loop->items[same].entryIndex &&
                       expected[same].pass == loop->items[same].pass)
                    ++same;
                EXPECT_EQ(expected.size(), same) << kNodes << " nodes, distance sort " << c.distanceSort
                                                 << ", spread " << c.spread << ", shuffled " << shuffled;
            }
            loop->Release();
        }
    }
}

// The preparation copies each entry as it reaches it and looks at the entries for the sort as it
// reads them: its entries are the list's with the subshader they draw, and the order it leaves is the
// comparator's, for lists of one material (one item per entry, all of one pass) and of several
// (passes of two kinds), with nodes statically batched, lightmapped and in canvas order or not.
TEST_F(ForwardOpaqueOrderTest, ThePreparedEntriesAreTheListsAndTheirItemsInTheComparatorsOrder)
{
    std::mt19937 random(5);
    Shader& onePass = MakeLightModeShader("Test/OnePass", {"FORWARDBASE"});
    Shader& twoPasses = MakeLightModeShader("Test/TwoPasses", {"ALWAYS", "FORWARDBASE"});
    const std::vector<SharedMaterialData*> one = {MakeMaterial(onePass)};
    const std::vector<SharedMaterialData*> several = {one[0], MakeMaterial(onePass), MakeMaterial(twoPasses)};
    struct Case
    {
        const std::vector<SharedMaterialData*>* materials;
        bool mixedNodes;
        uint32_t nodes;
    };
    const Case cases[] = {{&one, false, 100},      {&one, false, 1000},     {&one, false, 3000},
                          {&one, true, 1000},      {&several, false, 1000}, {&several, true, 300},
                          {&several, true, 3000}};
    for (const Case& c : cases)
    {
        m_Queue.ResizeNodes(0);
        for (uint32_t i = 0; i < c.nodes; ++i)
        {
            const Vector3f at(static_cast<float>(random() % 9), 0.0f, static_cast<float>(1 + random() % 400) / 8.0f);
            const uint32_t index = AddNode(at, {{(*c.materials)[random() % c.materials->size()], -1}});
            RenderNode& node = m_Queue.GetNodes()[index];
            if (c.mixedNodes)
            {
                node.lightmapIndex = static_cast<uint16_t>(random() % 3 == 0 ? random() % 2 : 0xFFFF);
                node.staticBatchSubMeshCount = static_cast<uint16_t>(random() % 4 == 0 ? 1 : 0);
                node.staticBatchFirstSubMesh = static_cast<uint16_t>(random() % 3);
                node.batchKey = static_cast<uint32_t>(random() % 3);
                node.canvasBatchOrder = static_cast<uint16_t>(random() % 2);
            }
        }
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        BuildDrawLists(context, nullptr, 0);
        ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
        ASSERT_EQ(context.opaqueList.size(), loop->entries.size()) << c.nodes;
        for (size_t e = 0; e < loop->entries.size(); ++e)
        {
            const DrawListEntry& listed = context.opaqueList[e];
            const DrawListEntry& copied = loop->entries[e];
            const bool same = listed.shader == copied.shader && listed.materialSortKey == copied.materialSortKey &&
                              listed.nodeIndex == copied.nodeIndex && listed.renderQueue == copied.renderQueue &&
                              listed.subMeshIndex == copied.subMeshIndex &&
                              listed.rendererPriority == copied.rendererPriority &&
                              listed.materialIndex == copied.materialIndex &&
                              listed.distanceKey == copied.distanceKey && listed.depth == copied.depth &&
                              listed.instancingKey == copied.instancingKey &&
                              listed.sortingValue == copied.sortingValue &&
                              listed.sortingGroup == copied.sortingGroup && copied.subShaderIndex == 0;
            ASSERT_TRUE(same) << c.nodes << " nodes, entry " << e;
        }
        const bool distanceSort = UseOpaqueDistanceSort(context);
        std::vector<ForwardPassItem> expected(loop->items.begin(), loop->items.end());
        std::sort(expected.begin(), expected.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b)
                  { return ForwardOpaqueItemLess(*loop, a, b, distanceSort); });
        size_t same = 0;
        while (same < expected.size() && expected[same].entryIndex == loop->items[same].entryIndex &&
               expected[same].pass == loop->items[same].pass && expected[same].flags == loop->items[same].flags)
            ++same;
        EXPECT_EQ(expected.size(), same) << c.nodes << " nodes, " << c.materials->size() << " materials, mixed "
                                         << c.mixedNodes;
        loop->Release();
    }
}

// As many items as entries need not be one per entry: with the passes of some entries gone and both
// passes of the others kept, an entry may have two items and another none, both in entry and pass
// order and shuffled; so may items all of one pass and flags, where an entry's first pass comes twice
// in place of its neighbour's, beside the first passes each once. Each item must come out once, in
// the comparator's order.
TEST_F(ForwardOpaqueOrderTest, AsManyItemsAsEntriesWithSomeEntriesTwiceSortLikeTheComparator)
{
    std::mt19937 random(5);
    Shader& shader = MakeLightModeShader("Test/TwoPasses", {"ALWAYS", "FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    for (uint32_t i = 0; i < 600; ++i)
        AddNode(Vector3f(static_cast<float>(random() % 9), 0.0f, static_cast<float>(1 + random() % 40)),
                {{material, -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    // Every other entry keeps both passes, or the first half does; the others keep none. Or every
    // entry keeps its first pass alone, with each odd entry's made its even neighbour's or not.
    enum Kept
    {
        kFirstHalf,
        kEveryOtherEntry,
        kFirstPasses,
        kFirstPassesTwice
    };
    struct Case
    {
        const char* name;
        Kept kept;
        bool shuffled;
    };
    const Case cases[] = {{"first half, in order", kFirstHalf, false},
                          {"first half, shuffled", kFirstHalf, true},
                          {"every other entry, in order", kEveryOtherEntry, false},
                          {"every other entry, shuffled", kEveryOtherEntry, true},
                          {"first passes, shuffled", kFirstPasses, true},
                          {"first passes twice, in order", kFirstPassesTwice, false},
                          {"first passes twice, shuffled", kFirstPassesTwice, true}};
    for (const Case& c : cases)
    {
        ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
        const size_t entryCount = loop->entries.size();
        ASSERT_EQ(2 * entryCount, loop->items.size());
        loop->items.erase(std::remove_if(loop->items.begin(), loop->items.end(),
                                         [&](const ForwardPassItem& item)
                                         {
                                             switch (c.kept)
                                             {
                                             case kFirstHalf:
                                                 return item.entryIndex >= entryCount / 2;
                                             case kEveryOtherEntry:
                                                 return item.entryIndex % 2 != 0;
                                             default:
                                                 return (item.flags & ForwardPassItem::kFirstPass) == 0;
                                             }
                                         }),
                          loop->items.end());
        ASSERT_EQ(entryCount, loop->items.size());
        if (c.kept == kFirstPassesTwice)
        {
            for (ForwardPassItem& item : loop->items)
                item.entryIndex &= ~1u;
        }
        std::vector<ForwardPassItem> expected(loop->items.begin(), loop->items.end());
        std::sort(expected.begin(), expected.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b)
                  { return ForwardOpaqueItemLess(*loop, a, b, true); });
        if (c.shuffled)
            std::shuffle(loop->items.begin(), loop->items.end(), random);
        else
            std::sort(loop->items.begin(), loop->items.end(), [](const ForwardPassItem& a, const ForwardPassItem& b)
                      { return a.entryIndex != b.entryIndex ? a.entryIndex < b.entryIndex
                                                            : a.GetPassIndex() < b.GetPassIndex(); });
        SortForwardOpaqueItems(*loop, true);
        size_t same = 0;
        while (same < expected.size() && expected[same].entryIndex == loop->items[same].entryIndex &&
               expected[same].pass == loop->items[same].pass)
            ++same;
        EXPECT_EQ(expected.size(), same) << c.name;
        loop->Release();
    }
}

// Items one per entry, all of one pass and flags (lists of one material), in entry order, reversed
// and shuffled: lists shorter and longer than each of the key sort's ways and of odd lengths, with
// ties in distance, come out in the comparator's order with every item whole.
TEST_F(ForwardOpaqueOrderTest, ItemsOfOnePassOnePerEntrySortLikeTheComparatorFromAnyOrder)
{
    std::mt19937 random(9);
    Shader& shader = MakeLightModeShader("Test/OnePass", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(shader);
    enum Order
    {
        kEntryOrder,
        kReversed,
        kShuffled
    };
    for (const uint32_t kNodes : {3u, 255u, 257u, 999u, 4097u})
    {
        while (m_Queue.GetNodeCount() < kNodes)
            AddNode(Vector3f(static_cast<float>(random() % 9), 0.0f, static_cast<float>(1 + random() % 400) / 8.0f),
                    {{material, -1}});
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        BuildDrawLists(context, nullptr, 0);
        for (const Order order : {kEntryOrder, kReversed, kShuffled})
        {
            ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
            ASSERT_EQ(loop->entries.size(), loop->items.size());
            // The items made again in entry order, each entry's own, whatever the preparation left.
            const ForwardPassItem first = loop->items[0];
            for (size_t e = 0; e < loop->items.size(); ++e)
                loop->items[e] = ForwardPassItem{first.pass, static_cast<uint32_t>(e), first.flags};
            std::vector<ForwardPassItem> expected(loop->items.begin(), loop->items.end());
            std::sort(expected.begin(), expected.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b)
                      { return ForwardOpaqueItemLess(*loop, a, b, true); });
            if (order == kReversed)
                std::reverse(loop->items.begin(), loop->items.end());
            else if (order == kShuffled)
                std::shuffle(loop->items.begin(), loop->items.end(), random);
            SortForwardOpaqueItems(*loop, true);
            size_t same = 0;
            while (same < expected.size() && expected[same].entryIndex == loop->items[same].entryIndex &&
                   expected[same].pass == loop->items[same].pass && expected[same].flags == loop->items[same].flags)
                ++same;
            EXPECT_EQ(expected.size(), same) << kNodes << " nodes, order " << order;
            loop->Release();
        }
    }
}

namespace
{
struct SHDraw
{
    uint32_t node;
    uint32_t batchCount;
    Vector4f shAr;
};
std::vector<SHDraw> s_SHDraws;

void RecordSHBatch(const RenderNodeQueue&, const RenderNodeSubset* subsets, uint32_t count, void*)
{
    for (uint32_t i = 0; i < count; ++i)
        s_SHDraws.push_back(
            SHDraw{subsets[i].nodeIndex, count, GetGfxDevice().GetBuiltinValues().vectors[kShaderVecSHAr]});
}

void RecordSHDraw(const RenderNodeQueue& queue, uint32_t node, int32_t subMesh, void*)
{
    const RenderNodeSubset subset = {node, subMesh};
    RecordSHBatch(queue, &subset, 1, nullptr);
}
} // namespace

// Neighbours with equal lights share one light set and one run; a node whose light set differs (an
// unimportant directional light in its SH) draws alone with its own SH, and the next node gets the
// plain SH back although its set repeats an earlier one.
TEST_F(ForwardOpaqueOrderTest, EqualLightSetsShareARunAndADifferentSetWritesItsOwnSH)
{
    SharedMaterialData* material = MakeMaterial(MakeLightModeShader("Test/Forward", {"FORWARDBASE"}));
    const uint32_t kNodes = 4;
    for (uint32_t i = 0; i < kNodes; ++i)
    {
        const uint32_t node = AddNode(Vector3f(0, 0, 5.0f + static_cast<float>(i)), {{material, -1}});
        m_Queue.GetNodes()[node].drawNode = &RecordSHDraw;
        m_Queue.GetNodes()[node].drawBatch = &RecordSHBatch;
    }
    RendererSceneSnapshot* snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
    SharedLightState* light = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
    light->m_Type = kLightDirectional;
    light->m_FinalColor = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    light->m_LocalToWorld.SetIdentity();
    light->m_WorldToLocal.SetIdentity();
    VisibleLightData record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.light = light;
    record.renderMode = 2; // not important: into the SH
    record.lightType = kLightDirectional;
    record.cullingMask = 0xFFFFFFFFu;
    record.fade = 1.0f;
    snapshot->lights.Append(record);
    light->Release();
    // Only the third node is lit by it.
    const uint32_t offsets[kNodes + 1] = {0, 0, 0, 1, 1};
    snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
    snapshot->nodeLights.offsets.assign(offsets, offsets + kNodes + 1);

    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    context.cullingOutput = snapshot;
    BuildDrawLists(context, nullptr, 0);
    s_SHDraws.clear();
    DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);

    ASSERT_EQ(kNodes, s_SHDraws.size());
    const uint32_t nodes[kNodes] = {s_SHDraws[0].node, s_SHDraws[1].node, s_SHDraws[2].node, s_SHDraws[3].node};
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), std::vector<uint32_t>(nodes, nodes + kNodes));
    const uint32_t counts[kNodes] = {s_SHDraws[0].batchCount, s_SHDraws[1].batchCount, s_SHDraws[2].batchCount,
                                     s_SHDraws[3].batchCount};
    EXPECT_EQ((std::vector<uint32_t>{2, 2, 1, 1}), std::vector<uint32_t>(counts, counts + kNodes));
    EXPECT_EQ(s_SHDraws[0].shAr, s_SHDraws[1].shAr);
    EXPECT_NE(s_SHDraws[0].shAr, s_SHDraws[2].shAr);
    EXPECT_EQ(s_SHDraws[0].shAr, s_SHDraws[3].shAr);
}

namespace
{
SharedLightState* AddSnapshotLight(RendererSceneSnapshot& snapshot, int32_t type, const Vector3f& at,
                                   int32_t renderMode, uint32_t cullingMask)
{
    SharedLightState* light = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
    light->m_Type = type;
    light->m_FinalColor = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    light->m_Range = 10.0f;
    light->m_LocalToWorld.SetTranslate(at);
    light->m_WorldToLocal.SetTranslate(-at);
    VisibleLightData record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.light = light;
    record.renderMode = renderMode;
    record.lightType = type;
    record.cullingMask = cullingMask;
    record.fade = 1.0f;
    snapshot.lights.Append(record);
    light->Release();
    return light;
}
} // namespace

// Neighbours with the same light list may still need their own sets: a point light in the SH (the
// fifth unimportant one, after four vertex lights) depends on where the node is, the main light on
// the node's layer. Each row: the second node's position and layer, the point lights, and whether
// its set and its SH must equal the first node's.
TEST_F(ForwardOpaqueOrderTest, NeighboursWithTheSameLightListGetTheSetsTheirPlaceAndLayerMake)
{
    struct Case
    {
        float secondX;
        int32_t secondLayer;
        int32_t pointLights;
        bool sameSet;
        bool sameSH;
    };
    const Case cases[] = {{0.0f, 0, 5, true, true},
                          {3.0f, 0, 5, false, false},
                          {3.0f, 0, 2, true, true},
                          {0.0f, 3, 2, false, true},
                          {0.0f, 3, 5, false, true}};
    SharedMaterialData* material = MakeMaterial(MakeLightModeShader("Test/Forward", {"FORWARDBASE"}));
    for (const Case& c : cases)
    {
        m_Queue.ResizeNodes(0);
        AddNode(Vector3f(0.0f, 0.0f, 5.0f), {{material, -1}});
        const uint32_t second = AddNode(Vector3f(c.secondX, 0.0f, 5.0f), {{material, -1}});
        m_Queue.GetNodes()[second].layer = c.secondLayer;
        RendererSceneSnapshot* snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
        // The main light misses layer 3.
        AddSnapshotLight(*snapshot, kLightDirectional, Vector3f(0, 0, 0), 1, ~(1u << 3));
        snapshot->lights.hasMainLight = true;
        for (int32_t i = 0; i < c.pointLights; ++i)
            AddSnapshotLight(*snapshot, kLightPoint, Vector3f(static_cast<float>(i), 1.0f, 5.0f), 2, ~0u);
        for (uint32_t node = 0; node < 2; ++node)
        {
            snapshot->nodeLights.offsets.push_back(static_cast<uint32_t>(snapshot->nodeLights.entries.size()));
            for (int32_t i = 1; i <= c.pointLights; ++i)
                snapshot->nodeLights.entries.push_back(PerNodeLightEntry{i, 1.0f / static_cast<float>(i)});
        }
        snapshot->nodeLights.offsets.push_back(static_cast<uint32_t>(snapshot->nodeLights.entries.size()));

        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        context.cullingOutput = snapshot;
        BuildDrawLists(context, nullptr, 0);
        ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
        ASSERT_EQ(2u, loop->entries.size());
        const ObjectLightSet* sets[2] = {};
        for (size_t e = 0; e < 2; ++e)
            sets[loop->entries[e].nodeIndex] = &GetObjectLightSet(loop->lightData, loop->lightOffsets[e]);
        ASSERT_EQ(std::min(c.pointLights, 4), sets[0]->vertexLightCount);
        EXPECT_EQ(0, sets[0]->mainLight);
        EXPECT_EQ(c.secondLayer == 3 ? -1 : 0, sets[1]->mainLight)
            << c.secondX << " " << c.secondLayer << " " << c.pointLights;
        EXPECT_EQ(c.sameSet, sets[0]->Equals(*sets[1])) << c.secondX << " " << c.secondLayer << " " << c.pointLights;
        EXPECT_EQ(c.sameSH, sets[0]->sh == sets[1]->sh) << c.secondX << " " << c.secondLayer << " " << c.pointLights;
        loop->Release();
    }
}

// Neighbours of one material draw the passes their own lights ask for: the additive pass only for a
// node with a pixel light. Each row says which of three neighbouring nodes one important point
// light reaches.
TEST_F(ForwardOpaqueOrderTest, NeighboursOfOneMaterialDrawThePassesTheirOwnLightsAskFor)
{
    const bool rows[][3] = {{true, false, true}, {false, true, false}, {true, true, false}, {false, false, true}};
    SharedMaterialData* material = MakeMaterial(MakeLightModeShader("Test/BaseAdd", {"FORWARDBASE", "FORWARDADD"}));
    for (const auto& lit : rows)
    {
        m_Queue.ResizeNodes(0);
        for (int32_t i = 0; i < 3; ++i)
            AddNode(Vector3f(0.0f, 0.0f, 5.0f + static_cast<float>(i)), {{material, -1}});
        RendererSceneSnapshot* snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
        AddSnapshotLight(*snapshot, kLightPoint, Vector3f(0.0f, 1.0f, 5.0f), 1, ~0u);
        for (int32_t i = 0; i < 3; ++i)
        {
            snapshot->nodeLights.offsets.push_back(static_cast<uint32_t>(snapshot->nodeLights.entries.size()));
            if (lit[i])
                snapshot->nodeLights.entries.push_back(PerNodeLightEntry{0, 1.0f});
        }
        snapshot->nodeLights.offsets.push_back(static_cast<uint32_t>(snapshot->nodeLights.entries.size()));

        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        context.cullingOutput = snapshot;
        BuildDrawLists(context, nullptr, 0);
        ForwardShaderRenderLoop* loop = PrepareForwardShaderRenderLoop(context, context.opaqueList, 1, true);
        std::vector<int32_t> passes(3, 0);
        for (const ForwardPassItem& item : loop->items)
            passes[loop->entries[item.entryIndex].nodeIndex] += 1 << item.GetPassIndex();
        const std::vector<int32_t> expected = {lit[0] ? 3 : 1, lit[1] ? 3 : 1, lit[2] ? 3 : 1};
        EXPECT_EQ(expected, passes) << lit[0] << lit[1] << lit[2];
        loop->Release();
    }
}

// Nodes of two materials of one shader, with the same (empty) lights, interleaved in the list and
// drawn near and far: the draws compare a group per entry for shader, material and light set, so each
// stretch of one material in the drawn order must be one run, ended by the next material, however
// the list had them.
TEST_F(ForwardOpaqueOrderTest, EveryStretchOfOneMaterialInTheDrawnOrderIsOneRun)
{
    Shader& shader = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* first = MakeMaterial(shader);
    SharedMaterialData* second = MakeMaterial(shader);
    struct Case
    {
        const char* what;
        std::vector<int32_t> materials; // 0 first, 1 second, per node in list order
    };
    const Case cases[] = {
        {"alternating", {0, 1, 0, 1, 0, 1, 0, 1}},
        {"pairs", {0, 0, 1, 1, 0, 0, 1, 1}},
        {"one in the middle", {0, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        m_Queue.ResizeNodes(0);
        std::vector<SharedMaterialData*> ofNode;
        for (size_t i = 0; i < c.materials.size(); ++i)
        {
            // Two depth bands far apart, two nodes at a time: the distance orders the bands before the
            // materials, which order each band.
            const float depth = ((i / 2) % 2 == 0 ? 2.0f : 40.0f) + 0.1f * static_cast<float>(i);
            SharedMaterialData* material = c.materials[i] == 0 ? first : second;
            const uint32_t node = AddNode(Vector3f(0, 0, depth), {{material, -1}});
            m_Queue.GetNodes()[node].drawNode = &RecordSHDraw;
            m_Queue.GetNodes()[node].drawBatch = &RecordSHBatch;
            ofNode.push_back(material);
        }
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        BuildDrawLists(context, nullptr, 0);
        s_SHDraws.clear();
        DoForwardShaderRenderLoop(context, context.opaqueList, 1, true, false, false, 0);

        ASSERT_EQ(c.materials.size(), s_SHDraws.size()) << c.what;
        for (size_t i = 0; i < s_SHDraws.size();)
        {
            size_t end = i + 1;
            while (end < s_SHDraws.size() && ofNode[s_SHDraws[end].node] == ofNode[s_SHDraws[i].node])
                ++end;
            for (size_t j = i; j < end; ++j)
                EXPECT_EQ(end - i, s_SHDraws[j].batchCount) << c.what << ", draw " << j;
            i = end;
        }
    }
}
