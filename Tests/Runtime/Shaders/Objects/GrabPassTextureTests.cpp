/*
 * Checks how a grab pass copies the current target into a temporary render texture and binds it by
 * name in the pass context. The fixture installs a 640 by 480 screen, a camera and the texture
 * pool, and the tests then drive MakeGrabTextureDesc directly or ApplyPass with a grab pass.
 * Results are read back from the surfaces and rectangles the recording device noted and from the
 * texture bound in the context's properties. The pool, the grab textures and the current camera
 * are process-wide, so SetUp and TearDown must stay paired.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ApplyPassGrabTextures.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fixtures/Graphics/RenderableFormats.h"
#include "Tests/Runtime/Shaders/Objects/ShaderObjectTestSupport.h"

namespace
{
bool ScreenSize(int32_t& width, int32_t& height)
{
    width = 640;
    height = 480;
    return true;
}

// Gives the colour format of a grab made from the camera's settings: 2 with HDR, 0 without. The
// expected formats and flags of the description test are built on these two numbers.
int32_t HalfForHDR(bool hdr, bool, bool)
{
    return hdr ? 2 : 0;
}

// Grab passes over the installed grab textures: a current camera, the temporary pool and the
// recording device's grab records.
class GrabPassTextureTest : public ShaderObjectTest
{
protected:
    void SetUp() override
    {
        ShaderObjectTest::SetUp();
        MakeEveryFormatRenderable();
        InitializeRenderBufferManager();
        CreateRenderManager();
        CameraServices services = {};
        services.getScreenSize = &ScreenSize;
        SetCameraServices(services);
        InstallGrabPassTextures(&HalfForHDR);
        Object* object =
            Produce(Camera::GetStaticType(), Camera::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Camera = static_cast<Camera*>(object);
        m_Camera->ResetFields();
        // The viewport is the right half of the screen at half height: x = 0.5 * 640 = 320, width
        // 320 and height 0.5 * 480 = 240. The grab rectangles are compared with these numbers.
        m_Camera->SetNormalizedViewportRect(Rectf{0.5f, 0.0f, 0.5f, 0.5f});
        m_Camera->SetAllowHDR(false);
        GetRenderManager().SetCurrentCamera(m_Camera, nullptr);
        m_Grab = ShaderFormPass::Create(ShaderFormPass::kGrab);
    }

    void TearDown() override
    {
        m_Grab->Release();
        // The active target is dropped and the grab textures are handed back while the pool still
        // exists; after CleanupRenderBufferManager there would be nothing to return them to.
        RenderTexture::SetActive(nullptr);
        ReleaseGrabTextures();
        RemoveGrabPassTextures();
        // The render manager must not keep the camera, because the base TearDown deletes it along
        // with the test's other objects.
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        DestroyRenderManager();
        CleanupRenderBufferManager();
        SetCameraServices(CameraServices{});
        ShaderObjectTest::TearDown();
    }

    // The render texture bound under the name in the global properties, or null.
    RenderTexture* Bound(ShaderPassContext& context, const char* name)
    {
        const int index = context.GetProperties().FindTexture(FastPropertyName(name));
        if (index < 0)
            return nullptr;
        return RenderTexture::FindByID(TextureID(context.GetProperties().GetTextureEntry(index).textureID));
    }

    Camera* m_Camera = nullptr;
    ShaderFormPass* m_Grab = nullptr;
};
} // namespace

TEST_F(GrabPassTextureTest, GrabDescriptionFollowsTheActiveTargetElseTheCamera)
{
    // Ties the literal 2 in the cases and in HalfForHDR to the default HDR format. If that default
    // changed, the 0x4 flag expectations below would no longer hold, so the test stops here first.
    const int32_t halfFormat =
        static_cast<int32_t>(GetGraphicsFormatRenderTextureFormat(GetGraphicsCaps().defaultHDRColorFormat));
    ASSERT_EQ(2, halfFormat);
    GetGraphicsCapsForUpdate().hasDynamicResolution = true;
    RenderTexture* target =
        RenderTexture::GetCreated(GetRenderBufferManager().GetTempBuffer(128, 64, 2, 0, 0, 0, 4, 0));
    ASSERT_NE(nullptr, target);
    ASSERT_NE(nullptr, target->GetColorSurface());
    RenderTextureDesc scalableDesc;
    scalableDesc.width = 96;
    scalableDesc.height = 32;
    scalableDesc.colorFormat = 2;
    scalableDesc.flags |= kRTCreationDynamicallyScalable;
    RenderTexture* scalable = RenderTexture::GetCreated(GetRenderBufferManager().GetTempBufferFromDesc(scalableDesc));
    ASSERT_NE(nullptr, scalable);
    ASSERT_NE(nullptr, scalable->GetColorSurface());
    // One row of input and expected output. In the rectangle, x stays 320 even for the 128 wide
    // target: the offset comes from the camera's viewport, the size from the target. The flags add
    // up from the parts named below: the scaled target has format 2, so 0x82 + 0x400 = 0x482
    // without 0x4, while format 0 gives 0x82 + 0x4 = 0x86.
    struct Case
    {
        const char* name;
        RenderTexture* active;
        bool hdr;
        int32_t width, height, colorFormat;
        uint32_t flags;
        GfxRectInt rect;
    };
    // 0x82 always; 0x4 marks a format other than the default HDR one; 0x400 a scaled target.
    const Case cases[] = {
        // The active target's size and format, a single sample and no depth whatever it has.
        {"active target", target, false, 128, 64, 0, 0x86u, {320, 0, 128, 64}},
        {"scaled active target", scalable, false, 96, 32, 2, 0x482u, {320, 0, 96, 32}},
        // The camera does not allow dynamic resolution, whatever the device can do.
        {"camera with HDR", nullptr, true, 320, 240, 2, 0x82u, {320, 0, 320, 240}},
        {"camera without HDR", nullptr, false, 320, 240, 0, 0x86u, {320, 0, 320, 240}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recording device reports the active target it is told to.
        m_Device.activeColorSurfaces[0] = c.active != nullptr ? c.active->GetColorSurface() : nullptr;
        m_Device.activeColorCount = c.active != nullptr ? 1 : 0;
        m_Camera->SetAllowHDR(c.hdr);
        RenderTextureDesc desc;
        GfxRectInt rect;
        MakeGrabTextureDesc(*m_Camera, desc, rect);
        EXPECT_EQ(c.width, desc.width);
        EXPECT_EQ(c.height, desc.height);
        EXPECT_EQ(c.colorFormat, desc.colorFormat);
        EXPECT_EQ(2, desc.dimension);
        EXPECT_EQ(1, desc.antiAliasing);
        EXPECT_EQ(0, desc.depthBufferFormat);
        EXPECT_EQ(c.flags, desc.flags);
        EXPECT_EQ(c.rect.x, rect.x);
        EXPECT_EQ(c.rect.y, rect.y);
        EXPECT_EQ(c.rect.width, rect.width);
        EXPECT_EQ(c.rect.height, rect.height);
    }
    // The device must stop pointing at a surface before its texture goes back to the pool.
    m_Device.activeColorSurfaces[0] = nullptr;
    m_Device.activeColorCount = 0;
    GetRenderBufferManager().ReleaseTempBuffer(scalable);
    GetRenderBufferManager().ReleaseTempBuffer(target);
    GetGraphicsCapsForUpdate().hasDynamicResolution = false;
}

TEST_F(GrabPassTextureTest, DefaultGrabsCopyTheTargetIntoAFreshTemporaryEachTime)
{
    ShaderPassContext context;
    m_Device.grabbedSurfaces.clear();
    // A grab pass returns -1 here and also in the test without a camera, so the return value
    // cannot tell whether a copy was made. The device's records can.
    EXPECT_EQ(-1, ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, nullptr, nullptr, nullptr));
    RenderTexture* first = Bound(context, "_GrabTexture");
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("GrabPass Temp", first->GetName());
    EXPECT_EQ(1, first->GetSettings().m_FilterMode);
    ASSERT_EQ(1u, m_Device.grabbedSurfaces.size());
    EXPECT_EQ(first->GetColorSurface(), m_Device.grabbedSurfaces[0]);
    EXPECT_EQ(320, m_Device.grabRects[0].x);
    EXPECT_EQ(320, m_Device.grabRects[0].width);
    EXPECT_EQ(240, m_Device.grabRects[0].height);
    // The previous default grab goes back to the pool first, so the pool lends it again.
    const int32_t firstID = first->GetInstanceID();
    // The ID was taken before this call because the call itself gives the first texture back. Two
    // recorded copies with one ID show that the contents are grabbed again while the texture is
    // reused.
    ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, nullptr, nullptr, nullptr);
    ASSERT_EQ(2u, m_Device.grabbedSurfaces.size());
    RenderTexture* second = Bound(context, "_GrabTexture");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(firstID, second->GetInstanceID());
}

TEST_F(GrabPassTextureTest, NamedGrabsHappenOncePerCameraUntilReleased)
{
    // A name of its own moves the pass from the default grab, which copies at each application, to
    // the named one, which copies once and is then shared.
    m_Grab->m_GrabTextureName = FastPropertyName("_BehindTexture");
    ShaderPassContext context;
    m_Device.grabbedSurfaces.clear();
    ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, nullptr, nullptr, nullptr);
    ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(1u, m_Device.grabbedSurfaces.size());
    RenderTexture* named = Bound(context, "_BehindTexture");
    ASSERT_NE(nullptr, named);
    EXPECT_EQ(nullptr, Bound(context, "_GrabTexture"));
    // The end of the camera returns it; the next camera grabs again.
    ReleaseGrabTextures();
    ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(2u, m_Device.grabbedSurfaces.size());
    // A render loop grabs once per name over its own record, through the same textures.
    GrabPassMap loop;
    // The count goes from 2 to 3 although the camera already holds a grab of this name: the loop's
    // map starts empty and is consulted instead. The second call finds the name in the map and
    // copies nothing.
    ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, &loop, nullptr, nullptr);
    ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, &loop, nullptr, nullptr);
    EXPECT_EQ(3u, m_Device.grabbedSurfaces.size());
    ClearGrabPassMap(loop);
}

TEST_F(GrabPassTextureTest, WithoutACurrentCameraNothingIsGrabbed)
{
    // m_Camera still exists; what counts for a grab is the camera the render manager has as
    // current.
    GetRenderManager().SetCurrentCamera(nullptr, nullptr);
    ShaderPassContext context;
    m_Device.grabbedSurfaces.clear();
    EXPECT_EQ(-1, ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, nullptr, nullptr, nullptr));
    GrabPassMap loop;
    ApplyPass(*m_Grab, 0, nullptr, context, nullptr, 0, &loop, nullptr, nullptr);
    // No entry may be left for the name, or a later application with the same map would take the
    // grab as done.
    EXPECT_TRUE(loop.empty());
    EXPECT_TRUE(m_Device.grabbedSurfaces.empty());
    EXPECT_EQ(nullptr, Bound(context, "_GrabTexture"));
}
