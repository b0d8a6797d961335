/*
 * Checks the filters that reduce a list of renderer indices by masks, LOD, layer distance, planes
 * and occlusion. The fixture builds one small scene whose rows mostly fail for one reason each, so
 * the surviving indices show which checks a filter applies. Indices address the entries and the
 * bounds alike, and the filters shrink a list in place while keeping its order, so each case
 * starts from a fresh full list.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Camera/CullingListFilters.h"
#include "Tests/Runtime/Camera/FakeRenderer.h"

namespace
{
struct EntryRow
{
    const char* what;
    int32_t layer;
    float x;
    // 3 marks a renderer that only casts shadows; the other rows use 1.
    uint32_t shadowMode;
    bool removalPending;
    uint8_t lodMask; // 0: no LOD group
};

// Row i is entry i. The parameters hide layer 1, cull layer 2 beyond 10 units (sphere mode) and keep
// x <= 100; LOD group 1 shows level bit 1 only.
const EntryRow kRows[] = {
    {"plain", 0, 0.0f, 1, false, 0},
    {"hidden layer", 1, 0.0f, 1, false, 0},
    {"shadows only", 0, 0.0f, 3, false, 0},
    {"beyond its layer distance", 2, 50.0f, 1, false, 0},
    {"being removed", 0, 0.0f, 1, true, 0},
    {"inactive LOD level", 0, 0.0f, 1, false, 1},
    {"layer without a distance", 4, 80.0f, 1, false, 0},
    {"outside the planes", 0, 200.0f, 1, false, 0},
    {"active LOD level", 0, 0.0f, 1, false, 2},
};
constexpr int32_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// The case tables reach the scene through the fixture, so it is all public.
class CullingListFilters : public ::testing::Test
{
public:
    void SetUp() override
    {
        for (int32_t i = 0; i < kRowCount; ++i)
        {
            const EntryRow& row = kRows[i];
            RendererEntry entry = {};
            // Shares a bit with the all-ones scene mask set below, so the scene mask rejects no
            // row.
            entry.sceneCullingMask = 1;
            entry.renderer = &m_Renderer;
            entry.layer = row.layer;
            // The low bits carry the LOD group index, with 0 for no group. Rows with a LOD mask
            // all use group 1, which selects slot 1 of the LOD set.
            entry.packed = (row.shadowMode << RendererEntry::kShadowCastingShift) |
                           (row.removalPending ? uint32_t(RendererEntry::kRemovalPending) : 0u) |
                           (row.lodMask != 0 ? 1u : 0u);
            entry.lodMask = row.lodMask;
            entry.dynamicOccludee = i % 3 == 0 ? 1 : 0;
            m_Entries.push_back(entry);
            // Center and extents: the row at x = 200 covers 199 to 201.
            m_Bounds.push_back(AABB(Vector3f(row.x, 0, 0), Vector3f(1, 1, 1)));
        }
        // Zeroing also gives each layer a cull distance of 0, which means no limit. That is why
        // the row on layer 4 at x = 80 is kept.
        std::memset(&m_Parameters, 0, sizeof(m_Parameters));
        m_Parameters.cullingMask = ~(1u << 1);
        m_Parameters.sceneCullingMask = ~0ull;
        m_Parameters.layerCull = 2;
        m_Parameters.layerCullDistances[2] = 10.0f;
        // A point is inside when normal dot point plus distance is not negative, here -x + 100 >=
        // 0. The box at x = 200 gives -100, and its extent of 1 cannot bring it back.
        m_Parameters.cullingPlanes[0] = Plane{Vector3f(-1, 0, 0), 100.0f};
        m_Parameters.cullingPlaneCount = 1;
        // The active level bits of LOD group 1. Mask 1 & 2 is 0, so row 5 is inactive, while mask
        // 2 & 2 keeps row 8.
        m_LODSlots[1] = 2;
        m_LODSets[0] = m_LODSlots;
        m_LOD = LODOutput{m_LODSets, 1, nullptr};
    }

    // A list of every entry, in order.
    VisibleIndexList All()
    {
        // Every list made here points into the same storage, so another call refills the indices
        // under a list that is still held.
        m_Storage.resize(kRowCount);
        for (int32_t i = 0; i < kRowCount; ++i)
            m_Storage[i] = i;
        return VisibleIndexList{m_Storage.data(), kRowCount, kRowCount};
    }

    static std::vector<int32_t> Listed(const VisibleIndexList& list)
    {
        return std::vector<int32_t>(list.indices, list.indices + list.size);
    }

    FakeRenderer m_Renderer;
    std::vector<RendererEntry> m_Entries;
    std::vector<AABB> m_Bounds;
    std::vector<int32_t> m_Storage;
    CullingParameters m_Parameters;
    uint8_t m_LODSlots[2] = {0, 0};
    const uint8_t* m_LODSets[1];
    LODOutput m_LOD;
};

// Each expected list is all nine rows minus those the filter rejects. The visible filter drops 1
// by layer, 2 as shadows only, 3 by distance, 4 as pending and 5 by LOD, but keeps 7 because it
// does not test planes. The plane filter drops 7 and nothing else.
TEST_F(CullingListFilters, EachFilterKeepsItsEntriesInOrder)
{
    struct Case
    {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and so receive the fixture as an
        // argument.
        void (*run)(CullingListFilters& test, VisibleIndexList& list);
        std::vector<int32_t> kept;
    };
    const Case cases[] = {
        {"layer distance",
         [](CullingListFilters& t, VisibleIndexList& list)
         { CullListByLayerDistance(t.m_Parameters, t.m_Entries.data(), t.m_Bounds.data(), list); },
         {0, 1, 2, 4, 5, 6, 7, 8}},
        {"visible masks and distance",
         [](CullingListFilters& t, VisibleIndexList& list)
         { CullVisibleListByMasksAndDistance(t.m_Parameters, &t.m_LOD, t.m_Entries.data(), t.m_Bounds.data(), list); },
         {0, 6, 7, 8}},
        // Shadows-only renderers stay among a light's casters.
        {"caster masks and distance",
         [](CullingListFilters& t, VisibleIndexList& list)
         { CullCasterListByMasksAndDistance(t.m_Parameters, &t.m_LOD, t.m_Entries.data(), t.m_Bounds.data(), list); },
         {0, 2, 6, 7, 8}},
        {"planes",
         [](CullingListFilters& t, VisibleIndexList& list) { CullListByPlanes(t.m_Parameters, t.m_Bounds.data(), list); },
         {0, 1, 2, 3, 4, 5, 6, 8}},
    };
    for (const Case& c : cases)
    {
        VisibleIndexList list = All();
        c.run(*this, list);
        EXPECT_EQ(c.kept, Listed(list)) << c.name;
    }
}

// Distance and planes are not tested here, so rows 3 and 7 stay. Each call starts the list over
// instead of appending, and the end of the range is exclusive: 4 to 7 looks at rows 4, 5 and 6 and
// keeps only 6.
TEST_F(CullingListFilters, CollectingByMasksLeavesShadowsOnlyRenderersOut)
{
    std::vector<int32_t> out(kRowCount, -1);
    VisibleIndexList list = {out.data(), 0, kRowCount};
    CollectEntriesByMasks(m_Parameters, &m_LOD, m_Entries.data(), 0, kRowCount, list);
    EXPECT_EQ((std::vector<int32_t>{0, 3, 6, 7, 8}), Listed(list));
    CollectEntriesByMasks(m_Parameters, &m_LOD, m_Entries.data(), 4, 7, list);
    EXPECT_EQ((std::vector<int32_t>{6}), Listed(list));
    // Without a LOD selection no level of a LOD group is active.
    CollectEntriesByMasks(m_Parameters, nullptr, m_Entries.data(), 5, 9, list);
    EXPECT_EQ((std::vector<int32_t>{6, 7}), Listed(list));
}

// The return value is the number of indices written. Unlike collecting by masks, this keeps the
// shadows-only row 2, while row 3 falls to the distance and row 7 to the plane.
TEST_F(CullingListFilters, RangeCullingByPlanesAppliesMasksDistanceAndPlanes)
{
    std::vector<int32_t> out(kRowCount, -1);
    EXPECT_EQ(4, CullEntryRangeByPlanes(out.data(), m_Parameters, &m_LOD, m_Entries.data(), m_Bounds.data(), 0,
                                        kRowCount));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 6, 8}), std::vector<int32_t>(out.begin(), out.begin() + 4));
    // Without planes the list is left as it was.
    m_Parameters.cullingPlaneCount = 0;
    std::vector<int32_t> untouched(kRowCount, -7);
    EXPECT_EQ(0, CullEntryRangeByPlanes(untouched.data(), m_Parameters, &m_LOD, m_Entries.data(), m_Bounds.data(), 0,
                                        kRowCount));
    EXPECT_EQ(std::vector<int32_t>(kRowCount, -7), untouched);
}

TEST_F(CullingListFilters, LayerDistanceModes)
{
    // Plane mode: the layer's value is the distance of a plane with the far plane's normal; a camera
    // looking down -z keeps z >= -20 on layer 3.
    m_Parameters.layerCull = 1;
    // Only the normal is taken from this plane. Its own distance of 1000 would keep all three
    // boxes, whereas the layer's 20 rejects the one at z = -50.
    m_Parameters.cullingPlanes[kPlaneFrustumFar] = Plane{Vector3f(0, 0, 1), 1000.0f};
    m_Parameters.layerCullDistances[3] = 20.0f;
    RendererEntry entry = m_Entries[0];
    entry.layer = 3;
    const AABB near(Vector3f(0, 0, -5), Vector3f(1, 1, 1));
    // Spans z = -22 to -20 and so just reaches the limit: -21 + 20 is -1, and the extent of 1
    // brings it to 0, which is kept.
    const AABB touching(Vector3f(0, 0, -21), Vector3f(1, 1, 1));
    const AABB far(Vector3f(0, 0, -50), Vector3f(1, 1, 1));
    EXPECT_TRUE(IsEntryWithinLayerDistance(entry, near, m_Parameters));
    EXPECT_TRUE(IsEntryWithinLayerDistance(entry, touching, m_Parameters));
    EXPECT_FALSE(IsEntryWithinLayerDistance(entry, far, m_Parameters));
    // Sphere mode: a distance of 0 culls nothing; the edge of the distance is kept.
    m_Parameters.layerCull = 2;
    EXPECT_FALSE(IsEntryWithinLayerDistance(entry, far, m_Parameters));
    // The length of (0, 12, -16) is exactly 20, the layer's distance, and the zero extents turn
    // the box into a point.
    EXPECT_TRUE(IsEntryWithinLayerDistance(entry, AABB(Vector3f(0, 12, -16), Vector3f(0, 0, 0)), m_Parameters));
    m_Parameters.layerCullDistances[3] = 0.0f;
    EXPECT_TRUE(IsEntryWithinLayerDistance(entry, far, m_Parameters));
    EXPECT_FALSE(IsBeyondLayerSphereDistance(3, Vector3f(1e6f, 0, 0), m_Parameters));
    // No mode, or one this system does not know: no distance culling.
    m_Parameters.layerCullDistances[3] = 1.0f;
    // The box is 50 away and the layer's distance is 1, so plane or sphere mode would reject it;
    // only an inactive mode keeps it.
    for (int32_t mode : {0, 7})
    {
        m_Parameters.layerCull = mode;
        EXPECT_TRUE(IsEntryWithinLayerDistance(entry, far, m_Parameters)) << mode;
    }
}

TEST_F(CullingListFilters, OcclusionSplitAndBounds)
{
    // The query sees the list and the bounds; here it hides the entries right of x = 10.
    OcclusionQuery query = {[](void* userData, const AABB* bounds, VisibleIndexList& list)
                            {
                                // The user data counts the calls, to show that the query runs once
                                // for the whole list and not once per entry.
                                ++*static_cast<int32_t*>(userData);
                                int32_t kept = 0;
                                // Compacts in place: kept never passes i, so no index is
                                // overwritten before it is read.
                                for (int32_t i = 0; i < list.size; ++i)
                                    if (bounds[list.indices[i]].center.x <= 10.0f)
                                        list.indices[kept++] = list.indices[i];
                                list.size = kept;
                            },
                            nullptr};
    int32_t queries = 0;
    query.userData = &queries;
    VisibleIndexList list = All();
    CullListByOcclusion(m_Bounds.data(), &query, list);
    EXPECT_EQ(1, queries);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 4, 5, 8}), Listed(list));
    // Without a query the list stays as it was, still holding 6 entries.
    CullListByOcclusion(m_Bounds.data(), nullptr, list);
    EXPECT_EQ(6, list.size);

    // Entries 0, 3 and 6 are dynamic occludees.
    std::vector<int32_t> secondStorage(kRowCount, -1);
    // Needs storage of its own, since the split shrinks the first list in place while it fills
    // this one.
    VisibleIndexList second = {secondStorage.data(), 0, kRowCount};
    VisibleIndexList all = All();
    SplitListByDynamicOccludee(m_Entries.data(), all, second);
    EXPECT_EQ((std::vector<int32_t>{0, 3, 6}), Listed(all));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 4, 5, 7, 8}), Listed(second));

    // An empty list gives bounds that are recognisably empty; there is no index to read behind the
    // null pointer.
    EXPECT_TRUE(IsEmptyMinMaxAABB(ComputeListBounds(m_Bounds.data(), VisibleIndexList{nullptr, 0, 0})));
    const MinMaxAABB bounds = ComputeListBounds(m_Bounds.data(), all);
    EXPECT_EQ(Vector3f(-1, -1, -1), bounds.minimum);
    // Entries 0, 3 and 6 sit at x = 0, 50 and 80 with extents of 1, so x runs from -1 to 81.
    EXPECT_EQ(Vector3f(81, 1, 1), bounds.maximum);
}
} // namespace
