/*
 * Tests blits between render textures, chains of image effects built on them, and the camera's
 * copy of its target into an intermediate texture. The device and its dynamic vertex buffer are
 * recording doubles: a blit shows up as counted quad draws, recorded device calls and render
 * target setups. Image effects are replaced by a function that only notes its arguments, so any
 * quad drawn during a chain comes from the chain's own copying. The fixture must register a copy
 * shader with the script mapper before a plain blit can run.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/ImageEffects.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
// Name and format are stored by value at the time of the call, because a temporary output goes
// back to its pool when the chain is done.
struct EffectCall
{
    RenderTexture* input;
    RenderTexture* output;
    std::string outputName;
    int32_t outputFormat;
};
std::vector<EffectCall> s_EffectCalls;

// Draws nothing itself. A missing output is recorded with format -1.
void RecordEffect(Vuruz::Component*, RenderTexture* input, RenderTexture* output)
{
    s_EffectCalls.push_back(EffectCall{input, output, output != nullptr ? output->GetName() : "",
                                       output != nullptr ? output->GetDesc().colorFormat : -1});
}

class BlitTest : public CameraRenderingTest
{
protected:
    // The base fixture comes first, then the manager context, which has to exist before the mapper
    // is placed in it. Blit materials are cleared here and again in TearDown so that none made
    // from one test's shader is reused by the next.
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        MakeEveryFormatRenderable();
        InitializeManagerContext();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        Shader& copy = MakeShader("Hidden/BlitCopy", 1);
        m_Mapper->AddShader(copy.GetInstanceID(), core::string("Hidden/BlitCopy"));
        ClearBlitMaterials();
        s_EffectCalls.clear();
    }
    // Pooled buffers are released and the mapper is taken out of the global context while the base
    // fixture's device is still up.
    void TearDown() override
    {
        ClearBlitMaterials();
        CleanupRenderBufferManager();
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        CameraRenderingTest::TearDown();
    }
    // Only describes the texture; no surface is made here. Tests that compare surfaces have to
    // create it explicitly first.
    static RenderTexture& NewRenderTexture(const char* name, int32_t width, int32_t height, int32_t format)
    {
        Object* object = Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture,
                                 kCreateObjectDefault);
        object->ResetFields();
        RenderTexture& texture = static_cast<RenderTexture&>(*object);
        texture.SetName(name);
        texture.SetWidth(width);
        texture.SetHeight(height);
        texture.SetColorFormat(format);
        return texture;
    }
    // A running total since the vertex buffer was made, so a test that blits repeatedly takes the
    // difference between two readings.
    size_t QuadDraws()
    {
        return static_cast<CountingDynamicVBO*>(device.GetDynamicVBO())->draws.size();
    }

    ScriptMapper* m_Mapper = nullptr;
};
} // namespace

// With three passes, 0 to 2 select a single pass and -1 selects all of them. The cases sit just
// outside both ends, 3 and -2, to pin the limits.
TEST_F(BlitTest, PassOutOfRangeIsRefusedBeforeAnyDeviceCallAndMinusOneDrawsEveryPass)
{
    Material& material = NewMaterial(MakeShader("Three", 3));
    material.SetName("M");
    RenderTexture& destination = NewRenderTexture("Dst", 64, 32, 0);
    struct Case
    {
        int32_t pass;
        size_t draws;
        const char* error;
    };
    const Case cases[] = {{3, 0, "Invalid pass number (3) for Graphics.Blit (Material \"M\" with 3 passes)"},
                          {-2, 0, "Invalid pass number (-2) for Graphics.Blit (Material \"M\" with 3 passes)"},
                          {-1, 3, nullptr},
                          {1, 1, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        const size_t drawsBefore = QuadDraws();
        device.ClearCalls();
        log.clear();
        BlitWithMaterial(context, nullptr, &destination, 0, material, c.pass, kBlitSetRenderTarget, -1,
                         Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        EXPECT_EQ(c.draws, QuadDraws() - drawsBefore);
        if (c.error != nullptr)
        {
            EXPECT_EQ(std::vector<std::string>{c.error}, log);
            // The refusal has to come before the destination is bound, so a bad pass number leaves
            // the device untouched.
            EXPECT_TRUE(device.GetCalls().empty());
        }
        else
        {
            EXPECT_TRUE(log.empty());
        }
    }
}

// Projection, view, wireframe and keywords are all given unusual values first, so a blit that
// reset them to defaults instead of restoring them would be noticed.
TEST_F(BlitTest, BlitLeavesMatricesAndKeywordsAsItFoundThem)
{
    Material& material = NewMaterial(MakeShader("One", 1));
    RenderTexture& destination = NewRenderTexture("Dst", 64, 32, 0);
    Matrix4x4f marker;
    marker.SetTranslate(Vector3f(7.0f, 8.0f, 9.0f));
    device.SetProjectionMatrix(marker);
    device.SetViewMatrix(marker);
    device.SetWireframe(true);
    const ShaderKeywordSet keywords = context.keywords;
    BlitWithMaterial(context, nullptr, &destination, 0, material, -1, kBlitSetRenderTarget, -1, Vector2f(1.0f, 1.0f),
                     Vector2f(0.0f, 0.0f));
    EXPECT_EQ(1u, QuadDraws());
    // Element 14 is the z translation of the marker matrix.
    EXPECT_EQ(9.0f, device.GetProjectionMatrix()[14]);
    EXPECT_EQ(9.0f, device.GetViewMatrix()[14]);
    EXPECT_TRUE(device.GetWireframe());
    EXPECT_EQ(keywords, context.keywords);
}

TEST_F(BlitTest, SameSourceAndDestinationCopiesNothing)
{
    RenderTexture& texture = NewRenderTexture("T", 16, 16, 0);
    BlitTexture(context, &texture, &texture, 0, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), kBlitSetRenderTarget);
    // Two null textures also count as the same one, so no copy is made and nothing is logged.
    BlitTexture(context, nullptr, nullptr, 0, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), kBlitSetRenderTarget);
    EXPECT_EQ(0u, QuadDraws());
    EXPECT_TRUE(log.empty());
}

// One effect cannot read and write the same texture, so it gets a temporary of the target's size
// as its output and one blit brings the result home. With separate source and destination that
// extra copy is not needed.
TEST_F(BlitTest, InPlaceChainOfOneEffectRendersIntoATemporaryAndCopiesBack)
{
    RenderTexture& target = NewRenderTexture("Target", 64, 32, 0);
    std::vector<ImageEffectEntry> list(1);
    list[0].renderFunction = &RecordEffect;
    RenderImageEffectChain(context, &target, &target, list);
    ASSERT_EQ(1u, s_EffectCalls.size());
    EXPECT_EQ(&target, s_EffectCalls[0].input);
    ASSERT_NE(nullptr, s_EffectCalls[0].output);
    EXPECT_NE(&target, s_EffectCalls[0].output);
    EXPECT_EQ("ImageEffects Temp", s_EffectCalls[0].outputName);
    EXPECT_EQ(64, s_EffectCalls[0].output->GetDesc().width);
    EXPECT_EQ(32, s_EffectCalls[0].output->GetDesc().height);
    // The copy back draws one quad into the target.
    EXPECT_EQ(1u, QuadDraws());
    ASSERT_FALSE(device.renderTargetSetups.empty());
    // The target has to be the last thing bound, which shows that the single quad went into it and
    // not into the temporary.
    EXPECT_EQ(target.GetColorSurface(), device.renderTargetSetups.back().color[0]);
}

// The temporary between the two effects normally takes the source's format, 2. When the first
// effect is flagged as converting to LDR, its own output already gets format 0. The second effect
// writes straight to the destination, so there is one temporary and no final copy.
TEST_F(BlitTest, EffectTransformingToLDRMakesLaterTemporariesLDR)
{
    RenderTexture& source = NewRenderTexture("Source", 64, 32, 2);
    RenderTexture& destination = NewRenderTexture("Destination", 64, 32, 0);
    for (bool toLDR : {false, true})
    {
        SCOPED_TRACE(toLDR);
        s_EffectCalls.clear();
        std::vector<ImageEffectEntry> list(2);
        list[0].renderFunction = &RecordEffect;
        list[0].transformsToLDR = toLDR ? 1 : 0;
        list[1].renderFunction = &RecordEffect;
        RenderImageEffectChain(context, &source, &destination, list);
        ASSERT_EQ(2u, s_EffectCalls.size());
        EXPECT_EQ(&source, s_EffectCalls[0].input);
        EXPECT_EQ("ImageEffects Temp", s_EffectCalls[0].outputName);
        EXPECT_EQ(toLDR ? 0 : 2, s_EffectCalls[0].outputFormat);
        EXPECT_EQ(s_EffectCalls[0].output, s_EffectCalls[1].input);
        EXPECT_EQ(&destination, s_EffectCalls[1].output);
    }
}

TEST_F(BlitTest, EmptyChainCopiesOnlyBetweenDifferentTextures)
{
    RenderTexture& source = NewRenderTexture("Source", 64, 32, 0);
    RenderTexture& destination = NewRenderTexture("Destination", 64, 32, 0);
    const std::vector<ImageEffectEntry> none;
    RenderImageEffectChain(context, &source, &source, none);
    EXPECT_EQ(0u, QuadDraws());
    RenderImageEffectChain(context, &source, &destination, none);
    EXPECT_EQ(1u, QuadDraws());
}

namespace
{
// Lets the camera learn the size of its target through the services table, which it needs to turn
// a normalized viewport into pixels. Anything that is not a render texture reports failure.
bool RenderTextureSize(Object* texture, bool, int32_t& width, int32_t& height)
{
    RenderTexture* rt = dynamic_cast<RenderTexture*>(texture);
    if (rt == nullptr)
        return false;
    width = rt->GetDesc().width;
    height = rt->GetDesc().height;
    return true;
}
} // namespace

// The viewport (0.25, 0, 0.5, 0.5) on 64 by 32 is the pixel rect (16, 0, 32, 16). Texture rows
// count from the top, so y becomes 32 - 0 - 16 = 16.
TEST_F(BlitTest, CopyTargetIntoIntermediateGrabsTheCameraRectDirectlyOrThroughATemporary)
{
    CameraServices services = GetCameraServices();
    services.getTextureSize = &RenderTextureSize;
    SetCameraServices(services);
    RenderTexture& target = NewRenderTexture("Target", 64, 32, 0);
    struct Case
    {
        const char* name;
        int32_t intermediateFormat; // -1: no intermediate
        int32_t clearFlags;
        bool throughTemporary;
        size_t depthClears;
    };
    // Format 2 is a half-float format: the grab cannot go straight into it.
    const Case cases[] = {{"same format", 0, 3, false, 0},
                          {"other format", 2, 3, true, 0},
                          {"clear nothing", 0, 4, false, 1},
                          {"no intermediate", -1, 3, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& camera = NewCamera("Cam");
        camera.SetTargetTexture(&target);
        camera.SetNormalizedViewportRect(Rectf{0.25f, 0.0f, 0.5f, 0.5f});
        camera.SetClearFlags(c.clearFlags);
        RenderTexture* intermediate =
            c.intermediateFormat >= 0 ? &NewRenderTexture("Intermediate", 64, 32, c.intermediateFormat) : nullptr;
        // The colour surface must exist before the grab, since it is later compared with the
        // surface that was grabbed into.
        if (intermediate != nullptr)
            RenderTexture::GetCreated(intermediate);
        camera.SetCurrentTargetTexture(intermediate);
        device.grabbedSurfaces.clear();
        device.grabRects.clear();
        device.ClearCalls();
        const size_t quads = QuadDraws();
        camera.CopyTargetIntoIntermediate();
        if (intermediate == nullptr)
        {
            EXPECT_TRUE(device.grabbedSurfaces.empty());
            continue;
        }
        ASSERT_EQ(1u, device.grabbedSurfaces.size());
        // Pixel rect (16, 0, 32, 16), flipped into the texture's top-down rows.
        EXPECT_EQ(16, device.grabRects[0].x);
        EXPECT_EQ(16, device.grabRects[0].y);
        EXPECT_EQ(32, device.grabRects[0].width);
        EXPECT_EQ(16, device.grabRects[0].height);
        EXPECT_EQ(c.throughTemporary, device.grabbedSurfaces[0] != intermediate->GetColorSurface());
        // A temporary is blitted into the intermediate with one quad and goes back to the pool.
        EXPECT_EQ(c.throughTemporary ? 1u : 0u, QuadDraws() - quads);
        // A lent count above zero would mean that the temporary never went back to the pool.
        EXPECT_EQ(0u, GetRenderBufferManager().GetLentCount());
        EXPECT_EQ(c.depthClears, device.CountCalls("Clear"));
        camera.SetCurrentTargetTexture(nullptr);
    }
}

// A full copy overwrites every pixel, so the old colour need not be loaded and the old depth no
// longer matches. The empty effect list makes the chain a plain copy.
TEST_F(BlitTest, OverwrittenTargetDiscardsItsColourAndForgetsItsDepth)
{
    RenderTexture& source = NewRenderTexture("Source", 64, 32, 0);
    RenderTexture& destination = NewRenderTexture("Destination", 64, 32, 0);
    destination.SetDepthFormat(2);
    ASSERT_TRUE(destination.Create());
    ASSERT_NE(nullptr, destination.GetDepthSurface());
    // Creating the surfaces may itself issue device calls, so the record is emptied only
    // afterwards.
    device.ClearCalls();
    RenderImageEffectChain(context, &source, &destination, std::vector<ImageEffectEntry>());
    EXPECT_EQ(1u, device.CountCalls("DiscardContents"));
    EXPECT_EQ(1u, device.CountCalls("ResetSurfaceMark"));
    // Both hints come before the copy binds the destination.
    const std::vector<std::string> names = device.GetCallNames();
    const auto bind = std::find(names.begin(), names.end(), "SetRenderTargets");
    ASSERT_NE(names.end(), bind);
    // Searching only up to the bind returns bind when the name is absent, so a different result
    // means the call came earlier.
    EXPECT_NE(bind, std::find(names.begin(), bind, "DiscardContents"));
    EXPECT_NE(bind, std::find(names.begin(), bind, "ResetSurfaceMark"));
}
