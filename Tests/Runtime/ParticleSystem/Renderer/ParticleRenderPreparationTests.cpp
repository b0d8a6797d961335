/*
 * Checks the steps that turn a particle system and a camera into the input of geometry building:
 * the draw order, the camera-derived normals and size limits, and the number of mesh particles
 * that fit the index format. Most tests fill particle storage or a camera context by hand, call
 * one preparation function and read back the sort entries, parameters or mesh block. The expected
 * numbers depend on the camera looking down -z, so depths in front of it are negative in view
 * space.
 */
#include <cmath>
#include <vector>
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderPreparation.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
class ParticleRenderPreparationTest : public ParticleRendererTest
{
protected:
    void TearDown() override
    {
        // The vertex limit test changes the global graphics caps, which would otherwise carry over
        // into later tests.
        ResetGraphicsCaps();
        ParticleRendererTest::TearDown();
    }

    static ParticleSystem& NewSystem()
    {
        const Vuruz::Type* type = ParticleSystem::GetStaticType();
        return *static_cast<ParticleSystem*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // Particles at the given z, all at the given age of a 2 second life.
    static void Fill(ParticleStorage& particles, const std::vector<float>& z, const std::vector<float>& age)
    {
        // Capacity is given in multiples of 32 here and in the vertex limit test, while resize()
        // sets the number of live particles.
        particles.reserve(32);
        particles.resize(z.size());
        for (size_t i = 0; i < z.size(); ++i)
        {
            particles.position[0][i] = particles.position[1][i] = 0.0f;
            particles.position[2][i] = z[i];
            particles.agePercent[i] = age[i];
            particles.invStartLifetime[i] = 0.5f;
        }
    }

    // An unrotated camera at the origin looking down -z, a system in world space.
    static ParticleGeometryParams Unrotated()
    {
        ParticleGeometryParams params = {};
        params.viewMatrix.SetIdentity();
        params.systemMatrix.SetIdentity();
        params.nearPlane = 0.3f;
        return params;
    }

    // Drops the keys and keeps the padding entries, so callers compare the whole buffer.
    static std::vector<uint32_t> Order(const std::vector<ParticleSortEntry>& entries)
    {
        std::vector<uint32_t> order;
        for (const ParticleSortEntry& e : entries)
            order.push_back(e.index);
        return order;
    }
};
} // namespace

TEST_F(ParticleRenderPreparationTest, AgeModesDrawTheLongestRemainingLifeFirstOrLast)
{
    ParticleSystem& system = NewSystem();
    ParticleStorage& particles = system.GetParticles();
    // Keys: 200, 50, 0 (dead), 100, 150.
    Fill(particles, {0, 0, 0, 0, 0}, {0.0f, 75.0f, 120.0f, 50.0f, 25.0f});
    std::vector<ParticleSortEntry> order(8);
    // A key works out as the percentage of life left over invStartLifetime: (100 - 75) / 0.5 = 50.
    // An age of 120 would be negative and is held at 0. Keys are in descending order here and
    // ascending in the next call.
    SortParticles(Unrotated(), ParticleSystemSortMode::kOldestInFront, particles, order.data());
    // Five particles fill eight entries: the last one sorted is repeated to complete the group.
    // The buffer must have room for that padding.
    EXPECT_EQ((std::vector<uint32_t>{0, 4, 3, 1, 2, 2, 2, 2}), Order(order));
    EXPECT_EQ(200.0f, order[0].key);
    SortParticles(Unrotated(), ParticleSystemSortMode::kYoungestInFront, particles, order.data());
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 3, 4, 0, 0, 0, 0}), Order(order));
}

TEST_F(ParticleRenderPreparationTest, DistanceDrawsBackToFrontAndClampsWhatIsNearerThanTheNearPlane)
{
    ParticleSystem& system = NewSystem();
    ParticleStorage& particles = system.GetParticles();
    Fill(particles, {-5.0f, -20.0f, -0.3f, 2.0f, -10.0f}, {0, 0, 0, 0, 0});
    std::vector<ParticleSortEntry> order(8);
    // The key is the view-space z plus the near plane distance, in ascending order: -20 + 0.3 =
    // -19.7 comes first, then -9.7 and -4.7. Particles 2 and 3 would give 0 and 2.3, so both are
    // clamped to just below zero.
    SortParticles(Unrotated(), ParticleSystemSortMode::kDistance, particles, order.data());
    EXPECT_EQ(1u, order[0].index);
    EXPECT_EQ(4u, order[1].index);
    EXPECT_EQ(0u, order[2].index);
    EXPECT_FLOAT_EQ(-19.7f, order[0].key);
    // On the near plane and behind the camera: the nearest key, in either order.
    EXPECT_EQ(-0.000001f, order[3].key);
    EXPECT_EQ(-0.000001f, order[4].key);
}

TEST_F(ParticleRenderPreparationTest, DistanceDrawsBackToFrontAtEveryCameraAngle)
{
    struct Case
    {
        const char* name;
        Vector3f axis;
        float degrees;
    };
    const Case cases[] = {
        {"yawed 90", Vector3f(0, 1, 0), 90.0f},   {"yawed -90", Vector3f(0, 1, 0), -90.0f},
        {"yawed 180", Vector3f(0, 1, 0), 180.0f}, {"pitched 60", Vector3f(1, 0, 0), 60.0f},
        {"rolled 45", Vector3f(0, 0, 1), 45.0f},  {"tilted 130", Vector3f(1, 1, 0), 130.0f},
    };
    // Depths in front of the camera; the fourth is behind it, the fifth nearer than the near plane.
    const float depths[] = {5.0f, 20.0f, 10.0f, -2.0f, 0.1f};
    const Vector3f cameraPosition(3.0f, -1.0f, 4.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float half = c.degrees * 0.5f * 3.14159265f / 180.0f;
        // A rotation quaternion needs a unit axis times the sine of the half angle. The division
        // matters for the tilted case, whose axis (1, 1, 0) has length 1.414.
        const Vector3f axis = c.axis / std::sqrt(Dot(c.axis, c.axis)) * std::sin(half);
        const Quaternionf rotation(axis.x, axis.y, axis.z, std::cos(half));
        ParticleGeometryParams params = Unrotated();
        params.viewMatrix.SetTRInverse(cameraPosition, rotation);
        const Vector3f forward = RotateVectorByQuat(rotation, Vector3f(0, 0, -1));
        // The side vector is perpendicular to the view direction, so it moves particles apart
        // without changing their depth. Particle 1 lies sqrt(400 + 1.25) = 20.03 from the camera,
        // yet its key must stay 0.3 - 20: depth is sorted, not straight-line distance.
        const Vector3f side = RotateVectorByQuat(rotation, Vector3f(1, 0.5f, 0));

        ParticleSystem& system = NewSystem();
        ParticleStorage& particles = system.GetParticles();
        Fill(particles, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
        for (size_t i = 0; i < 5; ++i)
        {
            const Vector3f p = cameraPosition + forward * depths[i] + side * float(i);
            for (int axisIndex = 0; axisIndex < 3; ++axisIndex)
                particles.position[axisIndex][i] = p[axisIndex];
        }
        std::vector<ParticleSortEntry> order(8);
        SortParticles(params, ParticleSystemSortMode::kDistance, particles, order.data());
        EXPECT_EQ(1u, order[0].index);
        EXPECT_EQ(2u, order[1].index);
        EXPECT_EQ(0u, order[2].index);
        // Rotation and translation bring rounding, hence the tolerance. The clamped keys further
        // down are a constant and can be compared exactly.
        EXPECT_NEAR(-19.7f, order[0].key, 1e-4f);
        EXPECT_NEAR(-4.7f, order[2].key, 1e-4f);
        EXPECT_EQ(-0.000001f, order[3].key);
        EXPECT_EQ(-0.000001f, order[4].key);
    }
}

TEST_F(ParticleRenderPreparationTest, BillboardNormalsFaceTheCameraOrPointThroughTheCorners)
{
    ParticleRendererSettings settings = {};
    settings.fields.ResetToDefaults();
    ParticleSystem& system = NewSystem();
    ParticleGeometryParams params = Unrotated();
    params.cameraBack = Vector3f(0, 0, 1);
    settings.fields.normalDirection = 0.0f;
    PrepareCameraAndSort(params, settings, system.GetParticles(), nullptr);
    EXPECT_EQ(Vector3f(0, 0, 0), params.normalBend);
    // With a direction of 0 the normal comes from the corner alone. The factor is the square root
    // of one half, which gives a (1, 1) corner offset unit length.
    EXPECT_EQ(0.70710677f, params.normalCornerFactor);
    // The flat axes lie in the xz plane, and their cross product points along +y.
    EXPECT_EQ(Vector3f(-1, 0, 0), params.flatRight);
    EXPECT_EQ(Vector3f(0, 0, 1), params.flatUp);

    settings.fields.normalDirection = 1.0f;
    settings.fields.renderMode = ParticleSystemRenderMode::kStretch;
    PrepareCameraAndSort(params, settings, system.GetParticles(), nullptr);
    // With a direction of 1 the corner part vanishes and the bend becomes the camera's back
    // vector, so the normals of a quad agree.
    EXPECT_NEAR(0.0f, params.normalCornerFactor, 1e-6f);
    EXPECT_NEAR(1.0f, params.normalBend.z, 1e-6f);
}

TEST_F(ParticleRenderPreparationTest, SizeLimitsAreFractionsOfTheViewWidth)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    ParticleSystem& system = NewSystem();
    ParticleRendererFields f = renderer.GetFields();
    f.minParticleSize = 0.1f;
    // An infinite maximum means no limit and comes out as -1 in both projections.
    f.maxParticleSize = INFINITY;
    renderer.SetFields(f);
    RendererListContext context = {};
    context.matrix.SetIdentity();
    context.worldToCamera.SetIdentity();
    context.rotation = Quaternionf(0, 0, 0, 1);
    context.farClip = 100.0f;
    context.farPlaneWidth = 50.0f;
    ParticleGeometryParams params = {};
    ParticleRendererSettings settings = {};
    PrepareGeometryJob(renderer, system, context, params, settings);
    // The view is 50 wide at depth 100, so the limit grows with depth. The minus sign cancels the
    // negative view-space z: at z = -10 the view is 5 wide, and -0.05 * -10 = 0.5 is a tenth of
    // it.
    EXPECT_FLOAT_EQ(0.1f * -50.0f / 100.0f, params.minSizeScale);
    EXPECT_EQ(-1.0f, params.maxSizeScale);
    EXPECT_EQ(0.0f, params.minSizeOffset);

    // An orthographic view has the same width at every depth, so the limit becomes the constant
    // 0.1 * 50 = 5. The same params are passed again, so this call also has to overwrite the scale
    // left by the first.
    context.orthographic = true;
    PrepareGeometryJob(renderer, system, context, params, settings);
    EXPECT_FLOAT_EQ(5.0f, params.minSizeOffset);
    EXPECT_EQ(-1.0f, params.maxSizeOffset);
    EXPECT_EQ(0.0f, params.minSizeScale);
    EXPECT_EQ(Vector3f(0, 0, 1), params.cameraBack);
}

TEST_F(ParticleRenderPreparationTest, TheVertexLimitCutsParticlesWithItsWarning)
{
    struct Case
    {
        bool wideIndices;
        uint32_t vertices;
        size_t particles;
        uint32_t drawn;
        const char* warning;
    };
    // The drawn count is the index limit divided by the mesh's vertices, rounded down: 65535 / 300
    // = 218. A mesh that is too large on its own gives 0 and preparation still succeeds. 70000 *
    // 70000 = 4900000000 exceeds 32 bits, so the total in the warning has to be computed wider.
    const Case cases[] = {
        {false, 300, 300, 218, "(90000 exceeds limit of 65535)"},
        {false, 70000, 4, 0, "(280000 exceeds limit of 65535)"},
        {false, 300, 200, 200, nullptr},
        {true, 70000, 70000, 61356, "(4900000000 exceeds limit of 4294967295)"},
    };
    for (const Case& c : cases)
    {
        GetGraphicsCapsForUpdate().has32BitIndexBuffer = c.wideIndices;
        // The recorder outlives the loop pass, so without clearing it the warnings of earlier
        // cases would be counted again.
        m_Log.Clear();
        ParticleSystemRenderer& renderer = NewRenderer();
        ParticleRendererFields f = renderer.GetFields();
        f.renderMode = ParticleSystemRenderMode::kMesh;
        // Without instancing the batch holds one copy of the mesh for each accepted particle,
        // which is what makes the vertex limit apply.
        f.enableGPUInstancing = false;
        renderer.SetFields(f);
        Mesh& mesh = NewMesh(c.vertices);
        renderer.SetMesh(0, PPtr<Mesh>(mesh.GetInstanceID()));
        renderer.UpdateCachedMeshes();
        ParticleSystem& system = NewSystem();
        // Rounds the capacity up to a multiple of 32: 300 becomes 320 and 70000 becomes 70016.
        system.GetParticles().reserve((c.particles + 31) & ~size_t(31));
        system.GetParticles().resize(c.particles);
        ParticleRendererSettings settings = {};
        renderer.FillSettings(settings);
        ParticleMeshBlock block = {};
        EXPECT_TRUE(PrepareMeshParticles(renderer, block, system, Unrotated(), settings, false)) << c.vertices;
        EXPECT_EQ(c.drawn, block.acceptedParticles) << c.vertices;
        // The product stays within uint32_t even in the wide case: 61356 * 70000 = 4294920000.
        EXPECT_EQ(c.drawn * c.vertices, block.vertexCount) << c.vertices;
        EXPECT_EQ(c.drawn * 3u, block.indexCount) << c.vertices;
        EXPECT_EQ(c.wideIndices ? int32_t(kIndexFormat32) : int32_t(kIndexFormat16), block.batchIndexFormat);
        const std::string prefix = "Mesh particle system has too many vertices - some particles will be ignored ";
        EXPECT_EQ(c.warning != nullptr ? 1u : 0u, CountLogged(prefix)) << c.vertices;
        if (c.warning != nullptr)
        {
            EXPECT_EQ(1u, CountLogged(prefix + c.warning)) << c.vertices;
        }
        // The block belongs to the caller and is released here on each pass, before a new one is
        // declared.
        ReleaseParticleMeshBlock(block);
    }
}
