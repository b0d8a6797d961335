/*
 * Runs the light-probe callbacks of the scene snapshot's source table on hand-built probe records
 * and checks the contexts they return. A record goes in through the create callback; the tests
 * then read the context's fields, blend harmonics from it, search it for a cell and fill a render
 * node from it. Create and Destroy both go through the table, so a context has to be destroyed
 * before the source is removed. Coefficients and positions are read from the record while the
 * context lives, so the scene must outlive the context.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/LightProbeSearch.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightProbeData.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Five probes, each told apart by its last coefficient; the camera layer's cells carry neighbours
// and matrices that the context must not mistake for probe indices.
struct ProbeScene
{
    SphericalHarmonicsL2 coefficients[5];
    Tetrahedron cells[2];
    SharedLightProbeData data = {};

    ProbeScene(uint32_t probeCount, uint32_t cellCount)
    {
        // Probe i holds i + 0.5, so probe 3 reads 3.5 and a blended value shows which probes went
        // in and with what weight.
        for (int i = 0; i < 5; ++i)
            coefficients[i].GetPtr()[26] = static_cast<float>(i) + 0.5f;
        // The -1 makes cell 1 an outer cell with just three probes. Its indices skip probe 3, so a
        // cell number or slot taken for a probe index gives a different sum.
        const int32_t indices[2][4] = {{0, 1, 2, 3}, {1, 2, 4, -1}};
        for (int c = 0; c < 2; ++c)
        {
            for (int k = 0; k < 4; ++k)
            {
                cells[c].indices[k] = indices[c][k];
                cells[c].neighbors[k] = 77;
            }
            for (float& value : cells[c].matrix)
                value = 99.0f;
        }
        data.label = kMemDefault;
        // The scene counts as one holder. The record is a member of this struct and not a heap
        // block, so its count must not reach zero through a context's release.
        data.refCount.store(1);
        data.probeCount = probeCount;
        // A zero count goes with a null pointer, here and for the cells, so a case can leave out
        // either half. Positions stay null, which makes this scene fit for sampling by a given
        // index but not for the walk.
        data.coefficients = probeCount > 0 ? coefficients : nullptr;
        data.tetrahedronCount = cellCount;
        data.tetrahedra = cellCount > 0 ? cells : nullptr;
    }
};

// Four probes around one cell whose matrix gives the weights directly: P - q3 weighs probes 0, 1
// and 2, so the walk from any hint ends in cell 0.
struct WalkableProbeScene
{
    SphericalHarmonicsL2 coefficients[4];
    // Probe 3 is the origin, so P - q3 is P itself.
    Vector3f positions[4] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0)};
    Vector3f rays[4] = {};
    Tetrahedron cell = {};
    SharedLightProbeData data = {};

    WalkableProbeScene()
    {
        for (int i = 0; i < 4; ++i)
            cell.indices[i] = i;
        // These three elements are the diagonal of an identity. The point (0.1, 0.2, 0.3)
        // therefore gets its own coordinates as the first three weights, and the fourth is the
        // remainder, 1 - 0.6 = 0.4.
        cell.matrix[0] = cell.matrix[4] = cell.matrix[8] = 1.0f;
        data.label = kMemDefault;
        data.refCount.store(1);
        data.probeCount = 4;
        data.coefficients = coefficients;
        data.tetrahedronCount = 1;
        data.tetrahedra = &cell;
        data.positions = positions;
        data.hullRays = rays;
    }
};

// With interpolated at 1 the index names a cell and the weights apply to its probes; at 0 it names
// a single probe and the weights play no part.
LightProbeSample Sample(int32_t index, uint8_t interpolated, float w0, float w1, float w2, float w3)
{
    LightProbeSample sample = {{w0, w1, w2, w3}, index, interpolated};
    return sample;
}

class LightProbeContextSourceTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        // The table is shared between tests, so it is emptied first and then holds only what the
        // install adds.
        SetRendererSceneSnapshotSources(RendererSceneSnapshotSources{});
        InstallLightProbeContextSource();
    }
    void TearDown() override
    {
        RemoveLightProbeContextSource();
        // The manager entry is cleared before the object is destroyed, so it never points at a
        // dead object.
        SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
        if (m_Settings != nullptr)
            DestroySingleObject(m_Settings);
        RenderLoopTest::TearDown();
    }
    // Null probes are allowed and give a context without probes, not a null context. The memory
    // label has to match the one in Destroy.
    LightProbeContext* Create(const SharedLightProbeData* probes)
    {
        const RendererSceneSnapshotSources& sources = GetRendererSceneSnapshotSources();
        EXPECT_NE(nullptr, sources.destroyLightProbeContext);
        return sources.createLightProbeContext(kMemTempJobAlloc, probes);
    }
    void Destroy(LightProbeContext* context)
    {
        GetRendererSceneSnapshotSources().destroyLightProbeContext(context, kMemTempJobAlloc);
    }
    RenderSettings* m_Settings = nullptr;
};
} // namespace

TEST_F(LightProbeContextSourceTest, ContextStartsFromTheAmbientAndSamplesTheHeldProbesThroughItsOwnCells)
{
    m_Settings = static_cast<RenderSettings*>(Produce(RenderSettings::GetStaticType(), RenderSettings::GetStaticType(),
                                                      0, kMemBaseObject, kCreateObjectDefault));
    m_Settings->ResetFields();
    SetManagerPtrInContext(ManagerContext::kRenderSettings, m_Settings);
    SphericalHarmonicsL2 ambient;
    ambient.GetPtr()[0] = 0.25f;
    m_Settings->SetAmbientMode(4);
    m_Settings->SetAmbientProbe(ambient);
    // The update follows both setters so that it works from the new mode and probe, and the
    // context is created after it because it takes its ambient at creation.
    m_Settings->UpdateAmbientProbe();

    ProbeScene scene(5, 2);
    LightProbeContext* context = Create(&scene.data);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(0.25f, context->ambientProbe.GetPtr()[0]);
    EXPECT_TRUE(context->HasLightProbes());
    EXPECT_TRUE(context->HasLightProbeTetrahedra());
    // Coefficients are read in place; the cells are the context's own index copies.
    EXPECT_EQ(scene.coefficients, context->probeSH);
    EXPECT_EQ(5u, context->probeCount);
    ASSERT_EQ(2u, context->tetrahedronCount);
    EXPECT_NE(static_cast<const void*>(scene.cells), static_cast<const void*>(context->tetrahedra));

    struct Case
    {
        LightProbeSample sample;
        float expected;
    };
    // The first case gives 0.05 + 0.3 + 0.75 + 1.4 = 2.5 from probes 0 to 3, the second 0.75 +
    // 0.625 + 1.125 = 2.5 from probes 1, 2 and 4, and the third reads probe 4 alone.
    const Case cases[] = {
        {Sample(0, 1, 0.1f, 0.2f, 0.3f, 0.4f), 0.1f * 0.5f + 0.2f * 1.5f + 0.3f * 2.5f + 0.4f * 3.5f},
        // An outer cell takes three probes; its fourth weight must not reach a fourth probe.
        {Sample(1, 1, 0.5f, 0.25f, 0.25f, 9.0f), 0.5f * 1.5f + 0.25f * 2.5f + 0.25f * 4.5f},
        {Sample(4, 0, 0, 0, 0, 0), 4.5f},
    };
    for (const Case& c : cases)
    {
        SphericalHarmonicsL2 out;
        context->GetInterpolatedSH(c.sample, 2, out);
        EXPECT_FLOAT_EQ(c.expected, out.GetPtr()[26]) << c.sample.index;
    }
    Destroy(context);

    // TearDown removes the source again, so removal must also work when nothing is installed.
    RemoveLightProbeContextSource();
    EXPECT_EQ(nullptr, GetRendererSceneSnapshotSources().createLightProbeContext);
    EXPECT_EQ(nullptr, GetRendererSceneSnapshotSources().destroyLightProbeContext);
}

TEST_F(LightProbeContextSourceTest, MissingOrPartialProbeDataLeavesOnlyWhatCanBeRead)
{
    struct Case
    {
        const char* name;
        bool hasData;
        uint32_t probeCount;
        uint32_t cellCount;
        bool hasProbes;
        bool hasCells;
    };
    // Cells are useless without coefficients to blend, so the third case reports no cells although
    // the record has two. Probes alone still count.
    const Case cases[] = {
        {"no settings", false, 0, 0, false, false},
        {"default record", true, 0, 0, false, false},
        {"cells without coefficients", true, 0, 2, false, false},
        {"probes without cells", true, 5, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProbeScene scene(c.probeCount, c.cellCount);
        LightProbeContext* context = Create(c.hasData ? &scene.data : nullptr);
        ASSERT_NE(nullptr, context);
        // Without render settings the ambient is black.
        EXPECT_EQ(0.0f, context->ambientProbe.GetPtr()[0]);
        EXPECT_EQ(c.hasProbes, context->HasLightProbes());
        EXPECT_EQ(c.hasCells, context->HasLightProbeTetrahedra());
        EXPECT_EQ(c.hasProbes ? c.probeCount : 0u, context->probeCount);
        EXPECT_EQ(c.hasCells ? c.cellCount : 0u, context->tetrahedronCount);
        if (!c.hasCells)
        {
            EXPECT_EQ(nullptr, context->tetrahedra);
        }
        SphericalHarmonicsL2 out;
        // A blended sample needs cells and gives zero in all these cases. The single-probe sample
        // below needs only coefficients, so it reads 3.5 once probes exist.
        context->GetInterpolatedSH(Sample(1, 1, 1, 0, 0, 0), 2, out);
        EXPECT_EQ(0.0f, out.GetPtr()[26]);
        context->GetInterpolatedSH(Sample(3, 0, 0, 0, 0, 0), 2, out);
        EXPECT_EQ(c.hasProbes ? 3.5f : 0.0f, out.GetPtr()[26]);
        Destroy(context);
    }
}

// Nodes that blend probes sample them at their bounds' centre: the walk's cell and weights reach
// the node, and the renderer's hint becomes the cell found.
TEST_F(LightProbeContextSourceTest, NodesSampleTheProbesWhereTheirBoundsAreThroughTheWalk)
{
    WalkableProbeScene scene;
    SharedLightProbeData& data = scene.data;
    LightProbeContext* context = Create(&data);

    struct Case
    {
        uint32_t usage; // light-probe usage of the node
        bool positions;
        int32_t index;
        uint8_t interpolated;
    };
    // Blend probes, proxy volume without a volume (falls back to blending), off, and no positions.
    const Case cases[] = {{1, true, 0, 1}, {2, true, 0, 1}, {0, true, 7, 0}, {1, false, -1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.usage);
        // The context already exists here, so the change takes effect only because the walk reads
        // positions through the record and not from a copy.
        data.positions = c.positions ? scene.positions : nullptr;
        RenderNode node = {};
        // The usage sits in the flags from bit 15 up; usage 2 becomes 0x10000.
        node.rendererFlags = c.usage << 15;
        node.worldAABB = AABB(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(1, 1, 1));
        // Index 7 matches no cell or probe of this scene. It survives only when the sample is left
        // alone, as with usage 0; a walk that cannot run writes -1 instead.
        node.lightProbeSample = Sample(7, 0, 0, 0, 0, 0);
        // Hint 5 lies past the single cell, so the walk must cope with a stale hint before it
        // writes back 0.
        int32_t hint = 5;
        FillRenderNodeLightingData(0, hint, -1, context, node);
        EXPECT_EQ(c.index, node.lightProbeSample.index);
        EXPECT_EQ(c.interpolated, node.lightProbeSample.interpolated);
        if (c.interpolated != 0)
        {
            EXPECT_EQ(0, hint);
            EXPECT_FLOAT_EQ(0.1f, node.lightProbeSample.weights[0]);
            EXPECT_FLOAT_EQ(0.2f, node.lightProbeSample.weights[1]);
            EXPECT_FLOAT_EQ(0.3f, node.lightProbeSample.weights[2]);
            EXPECT_FLOAT_EQ(0.4f, node.lightProbeSample.weights[3]);
        }
    }
    Destroy(context);
}

TEST_F(LightProbeContextSourceTest, FindTetrahedronAnswersOnlyWhenTheContextHasCellsToWalk)
{
    struct Case
    {
        const char* name;
        uint32_t cellCount;
        bool positions;
        bool found;
    };
    const Case cases[] = {
        {"cells and positions", 1, true, true},
        {"no positions to walk", 1, false, false},
        {"probes without cells", 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WalkableProbeScene scene;
        // Cells are copied when the context is created, so the record is trimmed before Create.
        scene.data.tetrahedronCount = c.cellCount;
        scene.data.tetrahedra = c.cellCount > 0 ? &scene.cell : nullptr;
        scene.data.positions = c.positions ? scene.positions : nullptr;
        LightProbeContext* context = Create(&scene.data);
        // The sample starts with a wrong index, the flag set and weights of 1, which shows that a
        // failed search resets it to -1, 0 and zero weights.
        LightProbeSample sample = Sample(7, 1, 1, 1, 1, 1);
        int32_t hint = 3;
        EXPECT_EQ(c.found, context->FindTetrahedron(Vector3f(0.1f, 0.2f, 0.3f), hint, sample));
        EXPECT_EQ(c.found ? 0 : -1, sample.index);
        EXPECT_EQ(c.found ? 1 : 0, sample.interpolated);
        if (c.found)
        {
            EXPECT_EQ(0, hint);
            EXPECT_FLOAT_EQ(0.1f, sample.weights[0]);
            EXPECT_FLOAT_EQ(0.4f, sample.weights[3]);
        }
        else
        {
            EXPECT_EQ(0.0f, sample.weights[0]);
        }
        Destroy(context);
    }
}
