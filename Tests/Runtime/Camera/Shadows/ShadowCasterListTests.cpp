#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/Vector4.h"

namespace
{
class CasterRenderer : public BaseRenderer
{
public:
    CasterRenderer() : BaseRenderer(1) {}
    int32_t AddAsRenderNode(RenderNodeQueue&, const RenderNodeAddRequest&) override { return -1; }
    int32_t GetLayer() const override { return 0; }
};

// A camera at the origin looking down -z with its far plane at 100; no layer distances.
class ShadowCasterLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::memset(&m_CullData, 0, sizeof(m_CullData));
        m_CullData.cameraCullPlanes[kPlaneFrustumFar] = Plane{Vector3f(0, 0, 1), 100.0f};
        std::memset(&m_Filter, 0, sizeof(m_Filter));
        m_Filter.cullData = &m_CullData;
        m_Filter.layerMask = ~(1u << 5);
        m_Filter.lightRange = 5.0f;
    }

    void Add(uint32_t shadowMode, int32_t layer, const Vector3f& center, float extent, CasterRenderer* renderer)
    {
        RendererEntry entry = {};
        entry.renderer = renderer;
        entry.layer = layer;
        entry.packed = shadowMode << RendererEntry::kShadowCastingShift;
        m_Entries.push_back(entry);
        m_Bounds.push_back(AABB(center, Vector3f(extent, extent, extent)));
    }

    template <class Cull> std::vector<int32_t> Run(Cull cull)
    {
        m_Storage.clear();
        for (int32_t i = 0; i < static_cast<int32_t>(m_Entries.size()); ++i)
            m_Storage.push_back(i);
        VisibleIndexList list = {m_Storage.data(), static_cast<int32_t>(m_Storage.size()),
                                 static_cast<int32_t>(m_Storage.size())};
        cull(list, m_Entries.data(), m_Bounds.data(), m_Filter);
        return std::vector<int32_t>(list.indices, list.indices + list.size);
    }

    ShadowCullData m_CullData;
    ShadowCasterFilter m_Filter;
    std::vector<RendererEntry> m_Entries;
    std::vector<AABB> m_Bounds;
    std::vector<int32_t> m_Storage;
};

TEST_F(ShadowCasterLists, CasterAndPointLightFilters)
{
    CasterRenderer plain, lightmapped;
    plain.lightmapIndex = 0xFFFF;
    lightmapped.lightmapIndex = 2;
    Add(1, 0, Vector3f(0, 0, -3), 1.0f, &plain);       // 0 casts
    Add(0, 0, Vector3f(0, 0, -3), 1.0f, &plain);       // 1 shadows off
    Add(3, 0, Vector3f(0, 0, -3), 1.0f, &plain);       // 2 shadows only
    Add(1, 0, Vector3f(0, 0, -3), 1.0f, &lightmapped); // 3 baked into a lightmap
    Add(1, 0, Vector3f(0, 0, -6), 1.0f, &plain);       // 4 touches the point light's range
    Add(1, 5, Vector3f(0, 0, -3), 1.0f, &plain);       // 5 in a layer the light leaves out
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3, 4}), Run(CullShadowCasterList));
    EXPECT_EQ((std::vector<int32_t>{0, 2, 3}), Run(CullPointLightShadowCasters));
    m_Filter.skipLightmapped = true;
    EXPECT_EQ((std::vector<int32_t>{0, 2, 4}), Run(CullShadowCasterList));
    m_Filter.lightRange = 5.01f;
    EXPECT_EQ((std::vector<int32_t>{0, 2, 4}), Run(CullPointLightShadowCasters));
}

TEST_F(ShadowCasterLists, SpotLightCastersPassBothTheWorldBoundsAndTheirOwnBox)
{
    // The spot looks down -z from the origin with a 60 degree cone out to 20.
    Matrix4x4f spot;
    spot.SetPerspective(60.0f, 1.0f, 0.1f, 20.0f);
    ExtractFrustumPlanes(spot, m_Filter.spotPlanes);
    // A thin rod parallel to the cone's right side, one unit outside it: its world box still reaches
    // into the cone, its own box does not.
    CasterRenderer rod;
    rod.lightmapIndex = 0xFFFF;
    rod.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(3.0f, 0.05f, 0.05f));
    rod.worldMatrix.SetBasisAndPosition(Vector3f(6.64f, 0, -9.5f), Vector3f(0.5f, 0, -0.8660254f),
                                        Vector3f(0, 1, 0), Vector3f(0.8660254f, 0, 0.5f));
    AABB rodWorld;
    TransformAABB(rod.localBounds, rod.worldMatrix, rodWorld);
    CasterRenderer inside = rod;
    inside.worldMatrix.SetColumn(3, Vector4f(0, 0, -9.5f, 1));
    AABB insideWorld;
    TransformAABB(inside.localBounds, inside.worldMatrix, insideWorld);

    Add(1, 0, Vector3f(0, 0, -5), 1.0f, nullptr);     // 0 no renderer: the world box alone decides
    Add(1, 0, Vector3f(50, 0, -5), 1.0f, nullptr);    // 1 beside the cone
    Add(1, 0, rodWorld.center, 1.0f, &rod);           // 2 the rod outside
    Add(1, 0, insideWorld.center, 1.0f, &inside);     // 3 the rod inside
    Add(0, 0, Vector3f(0, 0, -5), 1.0f, nullptr);     // 4 casts no shadows
    m_Bounds[2] = rodWorld;
    m_Bounds[3] = insideWorld;
    EXPECT_TRUE(IntersectAABBPlanes(rodWorld, m_Filter.spotPlanes, kPlaneFrustumCount));
    EXPECT_EQ((std::vector<int32_t>{0, 3}), Run(CullSpotLightShadowCasters));
}

TEST_F(ShadowCasterLists, ShadowRangeVolumeIsTheSphereOrTheFarPlane)
{
    struct Case
    {
        bool hasSphere;
        Vector3f center;
        float extent;
        bool inside;
    };
    const Case cases[] = {
        {false, Vector3f(0, 0, -50), 1.0f, true},
        {false, Vector3f(0, 0, -101), 1.0f, true}, // touches the far plane from beyond
        {false, Vector3f(0, 0, -150), 1.0f, false},
        {true, Vector3f(3, 0, -20), 0.0f, true},   // its centre inside the sphere
        {true, Vector3f(0, 0, -35), 5.0f, false},  // touches the sphere: strict
        {true, Vector3f(0, 0, -35), 5.1f, true},
    };
    m_CullData.sphereCenter = Vector3f(0, 0, -20);
    m_CullData.sphereRadius = 10.0f;
    m_CullData.sphereRadiusSq = 100.0f;
    for (const Case& c : cases)
    {
        m_CullData.hasSphere = c.hasSphere;
        const AABB box(c.center, Vector3f(c.extent, c.extent, c.extent));
        EXPECT_EQ(c.inside, IsAABBInsideCullingVolume(m_CullData, box)) << c.center.z << " " << c.extent;
    }
}
} // namespace
