/*
 * Checks the reflection half of deferred shading: the order in which probes are drawn, the stencil
 * and depth states of their boxes, the default reflection, and the pass that merges the result
 * into the lighting buffer. RenderDeferredReflections makes the target that
 * CombineDeferredReflections would later read, but each is tested alone here, the combine with
 * plain temporary textures. Probes live in a global registry that the fixture creates after the
 * base set-up and destroys before the base tear-down.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/DeferredReflections.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLightingTestSupport.h"

namespace
{
class DeferredReflectionsTest : public DeferredLightingTest
{
protected:
    void SetUp() override
    {
        DeferredLightingTest::SetUp();
        CreateReflectionProbes();
    }
    void TearDown() override
    {
        DestroyReflectionProbes();
        DeferredLightingTest::TearDown();
    }
    // Makes a cubic probe centred on the position. With no blend distance the drawn box is exactly
    // the given size, which the world matrix checks depend on.
    ReflectionProbe& NewProbe(const Vector3f& position, float size, int16_t importance)
    {
        GameObject& gameObject = CreateGameObject("Probe", "Transform", "ReflectionProbe", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        ReflectionProbe& probe = *gameObject.QueryComponent<ReflectionProbe>();
        probe.SetBoxSize(Vector3f(size, size, size));
        probe.SetBlendDistance(0.0f);
        probe.SetImportance(importance);
        // Creating the component may already have registered it, and a second entry would draw the
        // probe twice.
        if (!GetReflectionProbes().IsRegistered(probe))
            GetReflectionProbes().AddProbe(probe);
        return probe;
    }
    void RemoveProbes()
    {
        // Works on a copy, because RemoveProbe changes the registry's own list during the loop.
        std::vector<ReflectionProbe*> probes = GetReflectionProbes().GetProbes();
        for (ReflectionProbe* probe : probes)
            GetReflectionProbes().RemoveProbe(*probe);
    }
};
} // namespace

TEST_F(DeferredReflectionsTest, ProbesDrawByImportanceThenLargestFirst)
{
    ReflectionProbe& small = NewProbe(Vector3f(0, 0, 0), 2.0f, 1);
    ReflectionProbe& large = NewProbe(Vector3f(0, 0, 0), 8.0f, 1);
    ReflectionProbe& important = NewProbe(Vector3f(0, 0, 0), 1.0f, 3);
    ReflectionProbe& unimportant = NewProbe(Vector3f(0, 0, 0), 1.0f, 0);
    const struct
    {
        const ReflectionProbe* a;
        const ReflectionProbe* b;
        // True when a is drawn before b. Low importance goes first, so a more important probe is
        // drawn over it; within one importance the larger box goes first, so the size 8 probe
        // precedes the size 2 one.
        bool less;
    } cases[] = {
        {&large, &small, true},
        {&small, &large, false},
        {&small, &important, true},
        {&important, &large, false},
        {&unimportant, &large, true},
        {&small, &small, false},
        // A missing probe counts as importance 1 with no box.
        {&small, nullptr, true},
        {nullptr, &small, false},
        {nullptr, &important, true},
    };
    // The pointer difference prints the index of the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(c.less, ReflectionProbeDrawLess(c.a, c.b)) << &c - cases;
}

TEST_F(DeferredReflectionsTest, ProbeBoxesFollowTheNearAndFarPlanes)
{
    // The planes lie at 0.3 and 1000. Size 5000 at the origin reaches z 2500, past both; size 10
    // at z 2 spans -3 to 7 and holds the camera; size 10 at z 50 spans 45 to 55 and touches
    // neither, so it can be marked first.
    const struct Case
    {
        Vector3f position;
        float size;
        bool quad;
        bool marked;
        uint32_t cull;
        uint8_t depthFunc;
    } cases[] = {
        // Holds the camera and reaches past the far plane.
        {Vector3f(0, 0, 0), 5000.0f, true, false, kCullBack, kFuncAlways},
        // Holds the camera only.
        {Vector3f(0, 0, 2), 10.0f, false, false, kCullFront, kFuncGreater},
        {Vector3f(0, 0, 50), 10.0f, false, true, kCullOff, kFuncLEqual},
    };
    const Vector4f& boxMax = m_Capture.GetBuiltinValues().vectors[kShaderVecSpecCube0BoxMax];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " at z " << c.position.z);
        // Probes of earlier cases would add draws of their own and upset the count.
        RemoveProbes();
        NewProbe(c.position, c.size, 1);
        m_Capture.draws.clear();
        // Starts as null, so the assertion below proves that the call supplied the target.
        RenderTexture* target = nullptr;
        RenderDeferredReflections(PassState(true), nullptr, target);
        ASSERT_NE(nullptr, target);
        EXPECT_STREQ("Deferred Reflections", target->GetName());
        // Without a default reflection only the box is drawn; the rest stays cleared black.
        ASSERT_EQ(c.marked ? 2u : 1u, m_Capture.draws.size());
        // The box that adds the reflection is the last draw; a marking draw, if there is one,
        // comes before it.
        const LightingDraw& box = m_Capture.draws.back();
        EXPECT_EQ(c.quad, box.quad);
        if (!c.quad)
        {
            EXPECT_EQ(static_cast<uint32_t>(kCubeIndexCount), box.indexCount);
            // The cube mesh is scaled by the box size, so the matrix diagonal holds the size
            // itself.
            EXPECT_FLOAT_EQ(c.size, box.world.Get(0, 0));
            EXPECT_FLOAT_EQ(c.position.z, box.world.GetPosition().z);
        }
        if (!c.marked)
        {
            // With no mark to test, the stencil only separates deferred pixels, those with bit
            // 128, from the others.
            EXPECT_EQ(0x80, box.stencil.readMask);
            EXPECT_EQ(128, box.stencilRef);
        }
        else
        {
            const LightingDraw& mark = m_Capture.draws.front();
            // The marking draw accepts every stencil value, so depth alone decides which pixels
            // are toggled.
            EXPECT_EQ(kFuncAlways, mark.stencil.front.comparison);
            EXPECT_EQ(kStencilOpInvert, mark.stencil.front.depthFailOperation);
            EXPECT_EQ(128, mark.stencilRef);
            // Now both bits are needed, 128 + 16 = 144: the pixel is deferred and its surface lies
            // inside the box.
            EXPECT_EQ(0x90, box.stencil.readMask);
            EXPECT_EQ(0x10, box.stencil.writeMask);
            // Clearing the mark while drawing leaves the bit at zero for the next probe's
            // inverting pass.
            EXPECT_EQ(kStencilOpZero, box.stencil.front.passOperation);
            EXPECT_EQ(144, box.stencilRef);
        }
        if (c.quad)
            continue;
        // The far corner is the centre plus half the size: 2 + 5 = 7 for the second case and 50 +
        // 5 = 55 for the third.
        EXPECT_FLOAT_EQ(c.position.z + c.size * 0.5f, boxMax.z);
        if (c.depthFunc == kFuncGreater)
        {
            EXPECT_EQ(c.cull, box.raster.cullMode);
            EXPECT_EQ(c.depthFunc, box.depth.depthFunc);
        }
    }
    // The factors stay on the material after the last probe, so one check after the loop is
    // enough.
    EXPECT_EQ(5.0f, m_ReflectionsMaterial->GetFloat(FastPropertyName("_SrcBlend")));
    EXPECT_EQ(10.0f, m_ReflectionsMaterial->GetFloat(FastPropertyName("_DstBlend")));
}

TEST_F(DeferredReflectionsTest, TheDefaultReflectionFillsOnlyDeferredPixels)
{
    // Only the texture's ID is compared below, so it needs no pixels.
    Texture2D* sky = static_cast<Texture2D*>(
        Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemDefault, kCreateObjectDefault));
    ASSERT_NE(nullptr, sky);
    GetReflectionProbes().SetDefaultReflection(sky->GetInstanceID(), 1.0f);
    RenderTexture* target = nullptr;
    RenderDeferredReflections(PassState(false), nullptr, target);
    // No probes are registered, so the single draw is the default reflection's full-screen quad.
    ASSERT_EQ(1u, m_Capture.draws.size());
    const LightingDraw& quad = m_Capture.draws[0];
    EXPECT_TRUE(quad.quad);
    EXPECT_EQ(kFuncAlways, quad.depth.depthFunc);
    EXPECT_EQ(0x80, quad.stencil.readMask);
    EXPECT_EQ(128, quad.stencilRef);
    EXPECT_EQ(sky->GetTextureID(), m_Capture.GetBuiltinValues().textures[kShaderTexSpecCube0].textureID);
    // The default reflection has no box, and an infinite extent keeps every position inside it.
    EXPECT_TRUE(std::isinf(m_Capture.GetBuiltinValues().vectors[kShaderVecSpecCube0BoxMax].x));
}

TEST_F(DeferredReflectionsTest, TheCombinePassAddsForHdrMultipliesForLdrAndNeedsASecondPass)
{
    RenderTexture* reflections = TemporaryTexture(64, 64);
    RenderTexture* accumulation = TemporaryTexture(64, 64);
    ASSERT_NE(nullptr, reflections);
    ASSERT_NE(nullptr, accumulation);
    // The texture is created up front so that its colour surface exists for the target comparison.
    ASSERT_TRUE(accumulation->Create());
    const struct
    {
        bool hdr;
        float src;
        float dst;
    } cases[] = {{true, 1.0f, 1.0f}, {false, 2.0f, 0.0f}};
    for (const auto& c : cases)
    {
        m_Capture.draws.clear();
        // The same material serves both cases, so the LDR case also proves that the HDR factors
        // are replaced.
        CombineDeferredReflections(PassState(c.hdr), reflections, accumulation);
        ASSERT_EQ(1u, m_Capture.draws.size());
        EXPECT_TRUE(m_Capture.draws[0].quad);
        EXPECT_EQ(c.src, m_ReflectionsMaterial->GetFloat(FastPropertyName("_SrcBlend")));
        EXPECT_EQ(c.dst, m_ReflectionsMaterial->GetFloat(FastPropertyName("_DstBlend")));
        // Guards the call to back on the next line.
        ASSERT_FALSE(m_Capture.renderTargetSetups.empty());
        EXPECT_EQ(accumulation->GetColorSurface(), m_Capture.renderTargetSetups.back().color[0]);
    }
    Shader& onePass = MakeLightModeShader("Test/OnePassReflections", {"ALWAYS"});
    // Only this copy of the state gets the one-pass material; the fixture's own is untouched.
    DeferredPassState state = PassState(true);
    state.reflectionsMaterial = Material::CreateMaterial(&onePass, 61);
    m_Capture.draws.clear();
    CombineDeferredReflections(state, reflections, accumulation);
    // Combining uses the material's second pass, so with a single pass it draws nothing instead of
    // falling back to the first.
    EXPECT_TRUE(m_Capture.draws.empty());
    // Both textures were borrowed by the test, and the combine pass does not return them.
    GetRenderBufferManager().ReleaseTempBuffer(reflections);
    GetRenderBufferManager().ReleaseTempBuffer(accumulation);
}
