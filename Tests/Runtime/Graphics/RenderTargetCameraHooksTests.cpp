/*
 * Checks that cameras, render textures and the screen agree on sizes and targets once the camera
 * hooks are installed. The fixture puts a fixed 1000 x 500 screen and the hooks on top of the base
 * set-up, and takes them down again before the base tear-down runs. Tests build a camera and
 * perhaps a target texture, make the camera current in the render manager where sizes depend on
 * it, and read the outcome from the camera, the texture description or the viewport held by the
 * recording device. The current camera is global state, so it is cleared between tests.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1000; }
    int32_t GetHeight() const override { return 500; }
};

// Cameras reach the render textures and the screen through the installed hooks.
class RenderTargetCameraHooksTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        // The base restarts the engine and makes the recording device current, so it has to run
        // before the screen and the hooks are added.
        RenderTargetTest::SetUp();
        InitScreenManager(new FixedScreen());
        InstallRenderTargetCameraHooks();
    }

    void TearDown() override
    {
        // The manager must let go of its current camera before the game objects below are
        // destroyed. The pointer is tested first because the reference form cannot express a
        // missing manager.
        if (GetRenderManagerPtr() != nullptr)
            GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        RemoveRenderTargetCameraHooks();
        ReleaseScreenManager();
        // Game objects are gathered into a list first, so that destroying them does not disturb
        // the search that finds them.
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
        for (size_t i = 0; i < objects.size(); ++i)
            DestroyObjectInternal(objects[i]);
        RenderTargetTest::TearDown();
    }

    // The camera belongs to its game object, which TearDown destroys, so a test must not delete
    // the returned reference.
    static Camera& NewCamera()
    {
        GameObject& gameObject = CreateGameObject("Cam", "Transform", "Camera", nullptr);
        Camera& camera = *gameObject.QueryComponent<Camera>();
        camera.ResetFields();
        return camera;
    }

    RenderTexture& NewTarget(int32_t width, int32_t height)
    {
        RenderTexture& texture = NewRenderTexture();
        // The size is set before anything can create the surfaces, because the setters refuse a
        // change on a created texture.
        texture.SetWidth(width);
        texture.SetHeight(height);
        texture.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        return texture;
    }
};
} // namespace

TEST_F(RenderTargetCameraHooksTest, PixelRectComesFromTheTargetTextureElseTheScreen)
{
    struct Case
    {
        int32_t targetWidth, targetHeight; // 0: the screen
        RectInt expected;
    };
    // The viewport is the right half at full height: x is 0.5 * 1000 = 500 on the screen, but 0.5
    // * 256 = 128 on the texture.
    const Case cases[] = {
        {0, 0, {500, 0, 500, 500}},
        {256, 128, {128, 0, 128, 128}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.targetWidth);
        Camera& camera = NewCamera();
        camera.SetNormalizedViewportRect(Rectf{0.5f, 0.0f, 0.5f, 1.0f});
        if (c.targetWidth != 0)
            camera.SetTargetTexture(&NewTarget(c.targetWidth, c.targetHeight));
        const RectInt rect = camera.GetScreenViewportRectInt(false);
        EXPECT_EQ(c.expected.x, rect.x);
        EXPECT_EQ(c.expected.y, rect.y);
        EXPECT_EQ(c.expected.width, rect.width);
        EXPECT_EQ(c.expected.height, rect.height);
    }
}

TEST_F(RenderTargetCameraHooksTest, TargetTextureSurfacesBecomeTheCameraBuffersAndReleasingDropsThem)
{
    Camera& camera = NewCamera();
    RenderTexture& texture = NewTarget(64, 32);
    camera.SetTargetTexture(&texture);
    // The test never calls Create, so waking the texture and assigning it as a target must already
    // have made its surfaces.
    ASSERT_TRUE(texture.IsCreated());
    EXPECT_EQ(&texture, camera.GetTargetTexture());
    // The camera is not touched after this call, so the release itself has to clear the camera's
    // target. Otherwise the camera would go on rendering to surfaces that are gone.
    texture.Release();
    EXPECT_EQ(nullptr, camera.GetTargetTexture());
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTargetCameraHooksTest, CameraRelativeBorrowUsesTheCurrentCameraPixelSize)
{
    Camera& camera = NewCamera();
    GetRenderManager().SetCurrentCamera(&camera, nullptr);
    // The camera covers 1000 x 500 pixels. A width of -2 gives 1000 / 2 = 500, while a height of 0
    // gives the undivided 500.
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(-2, 0, 0, 0, 0, 0, 1, 0);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(500, texture->GetDesc().width);
    EXPECT_EQ(500, texture->GetDesc().height);
    GetRenderManager().SetCurrentCamera(nullptr, nullptr);
    // Without a current camera there is no size to derive, and the result is null rather than a
    // buffer of screen size.
    EXPECT_EQ(nullptr, GetRenderBufferManager().GetTempBuffer(-2, 0, 0, 0, 0, 0, 1, 0));
}

TEST_F(RenderTargetCameraHooksTest, SingleCameraIntoAnIntermediateTextureMakesItTheCurrentTarget)
{
    Camera& camera = NewCamera();
    camera.SetForceIntoRenderTexture(true);
    GetRenderManager().SetCurrentCamera(&camera, nullptr);
    {
        CameraStackState state;
        Object* target = state.BeginSingleCamera(camera);
        ASSERT_NE(nullptr, target);
        EXPECT_EQ(target, camera.GetCurrentTargetTexture());
        const RenderTexture* texture = static_cast<RenderTexture*>(target);
        EXPECT_EQ(1000, texture->GetDesc().width);
        EXPECT_EQ(500, texture->GetDesc().height);
        // A temporary buffer entry shows that the texture was borrowed from the buffer manager.
        EXPECT_NE(nullptr, texture->GetTempBufferEntry());
    }
    camera.SetForceIntoRenderTexture(false);
    CameraStackState plain;
    // Null means that the camera needs no intermediate texture, and its current target is then
    // null as well.
    EXPECT_EQ(nullptr, plain.BeginSingleCamera(camera));
    EXPECT_EQ(nullptr, camera.GetCurrentTargetTexture());
}

TEST_F(RenderTargetCameraHooksTest, ActivationSetsTheViewportOfTheTargetOrTheRenderingCamera)
{
    RenderTexture& texture = NewTarget(64, 32);
    texture.SetMipMap(true);
    texture.SetAutoGenerateMips(false);
    // Mip level 1 of a 64 x 32 texture is 32 x 16, which is the viewport expected below.
    ASSERT_TRUE(RenderTexture::SetActive(&texture, 1, -1, 0, 0));
    EXPECT_EQ(0, m_Device.viewport.x);
    EXPECT_EQ(32, m_Device.viewport.width);
    EXPECT_EQ(16, m_Device.viewport.height);

    // The back buffer: the whole screen without a rendering camera, else the camera's pixels.
    RenderSurfaceBase backBuffer = {};
    // The back buffer is twice the size of the screen, so a viewport taken from the surface
    // instead of the screen would fail the checks.
    backBuffer.width = 2000;
    backBuffer.height = 1000;
    backBuffer.colorSurface = true;
    backBuffer.backBuffer = true;
    m_Device.SetBackBufferColorDepthSurface(&backBuffer, nullptr);
    Camera& camera = NewCamera();
    camera.SetNormalizedViewportRect(Rectf{0.5f, 0.0f, 0.5f, 1.0f});
    GetRenderManager().SetCurrentCamera(&camera, nullptr);
    struct Case
    {
        bool rendering;
        GfxRectInt expected;
    };
    // The camera stays current in both cases, so its rendering flag alone decides between the
    // whole screen and the right half.
    const Case cases[] = {{false, {0, 0, 1000, 500}}, {true, {500, 0, 500, 500}}};
    for (const Case& c : cases)
    {
        camera.SetIsRendering(c.rendering);
        ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
        EXPECT_EQ(c.expected.x, m_Device.viewport.x);
        EXPECT_EQ(c.expected.width, m_Device.viewport.width);
        EXPECT_EQ(c.expected.height, m_Device.viewport.height);
    }
    camera.SetIsRendering(false);
    // An empty viewport makes an unwanted write visible, since activating the 64 x 32 texture
    // would otherwise set a width of 64.
    m_Device.viewport = GfxRectInt{};
    // Flag bit 0 keeps the viewport.
    ASSERT_TRUE(RenderTexture::SetActive(&texture, 0, -1, 0, 1));
    EXPECT_EQ(0, m_Device.viewport.width);
    // The device holds the address of a local surface, so it has to be detached before the test
    // returns.
    m_Device.SetBackBufferColorDepthSurface(nullptr, nullptr);
}
