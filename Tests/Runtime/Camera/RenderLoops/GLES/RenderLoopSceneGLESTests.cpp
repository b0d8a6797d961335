// A scene the data tool's writers describe, loaded through the scene manager and drawn by the
// render manager on the OpenGL ES device (Mesa, surfaceless), then read back.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Modules/ScreenCapture/ScreenCapture.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/HaloRendering.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/SpriteMask.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/GLESSceneDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"
#include "Tests/Runtime/Graphics/Sprite/BuiltinResourceFile.h"
#include "Tests/Runtime/PreloadManager/SceneLoading/SceneLoadingTestSupport.h"
#include "Tools/DataTool/Materials/MaterialWriter.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"
#include "Tools/DataTool/Sprites/SpriteWriter.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

namespace
{
constexpr int kSize = 64;

// Local IDs of the described assets, and the instance IDs that stand for them while the made
// objects are written.
enum Asset : int64_t
{
    kWhiteTexture = 1001,
    kQuadSprite,
    kOpaqueShader,
    kTransparentShader,
    kRedMaterial,
    kGreenMaterial,
    kHaloShader,
    kVertexOnlyShader,
    kVertexOnlyMaterial,
    kRedTransparentMaterial,
    kMaskShader,
    kMaskMaterial,
    kTwoSidedShader,
    kTwoSidedRedMaterial,
    kQuadMesh,
    // The built-in default sprite material refers to its shader by its built-in local ID.
    kSpriteDefaultShader = kBuiltinSpriteDefaultShaderLocalID,
    kSpriteDefaultMaterial = kBuiltinSpriteDefaultMaterialLocalID,
};
const Asset kAssets[] = {kWhiteTexture,         kQuadSprite,         kOpaqueShader,
                         kTransparentShader,    kRedMaterial,        kGreenMaterial,
                         kVertexOnlyShader,     kVertexOnlyMaterial, kRedTransparentMaterial,
                         kMaskShader,           kMaskMaterial,       kTwoSidedShader,
                         kTwoSidedRedMaterial,  kQuadMesh,           kSpriteDefaultShader,
                         kSpriteDefaultMaterial};
int32_t PlaceholderOf(Asset asset)
{
    return 0x7F000000 + static_cast<int32_t>(asset);
}

// Depth-tested and written, unblended.
const char kOpaqueShaderJson[] = R"({
  "name": "Test/UnlitColor",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}],
  "subShaders": [{"passes": [{
    "state": {"zTest": 4, "zWrite": 1, "srcBlend": 1, "destBlend": 0},
    "programs": {"vertex": [{"file": "UnlitColor.glsl"}], "fragment": [{"file": "UnlitColor.glsl"}]}
  }]}]
})";
// As the opaque one with both faces drawn: a strip's facing follows its points.
const char kTwoSidedShaderJson[] = R"({
  "name": "Test/UnlitColorTwoSided",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}],
  "subShaders": [{"passes": [{
    "state": {"zTest": 4, "zWrite": 1, "culling": 0, "srcBlend": 1, "destBlend": 0},
    "programs": {"vertex": [{"file": "UnlitColor.glsl"}], "fragment": [{"file": "UnlitColor.glsl"}]}
  }]}]
})";
// Adds each vertex's colour to what is there, in front of everything, both faces: a halo's strip as it
// reaches the target.
const char kHaloShaderJson[] = R"({
  "name": "Test/Halo",
  "subShaders": [{"passes": [{
    "state": {"zTest": 8, "zWrite": 0, "culling": 0, "srcBlend": 1, "destBlend": 1},
    "programs": {"vertex": [{"file": "VertexColorMVP.glsl"}], "fragment": [{"file": "VertexColorMVP.glsl"}]}
  }]}]
})";

// Its one pass has no fragment program, so no subshader is left for any device.
const char kVertexOnlyShaderJson[] = R"({
  "name": "Test/VertexOnly",
  "subShaders": [{"passes": [{"programs": {"vertex": [{"file": "UnlitColor.glsl"}]}}]}]
})";

class RenderLoopSceneGLESTest : public SceneLoadingFixture
{
protected:
    void SetUp() override
    {
        SceneLoadingFixture::SetUp();
        m_Screen.Start(kSize, kSize, [this] { return MakeDevice(); });
        m_Device = m_Screen.Get();
        ASSERT_NE(nullptr, m_Device);
        WriteGlobalGameManagers({"Assets/Scenes/Quads.vuruz"});
    }
    void TearDown() override
    {
        if (m_UsesBuiltinShaders)
        {
            Shader::CleanupGraphics();
            StopUsingBuiltinResourceFile(m_MadePersistentManager);
        }
        SceneLoadingFixture::TearDown();
        m_Screen.Stop();
    }

    virtual GfxDeviceGLES* MakeDevice()
    {
        return static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
    }

    static GameObject& MakeGameObject(const char* name, const Vector3f& position, std::vector<Object*>& objects)
    {
        GameObject& gameObject = static_cast<GameObject&>(MakeObject(&TypeRecords::GameObject));
        gameObject.SetName(name);
        Transform& transform = static_cast<Transform&>(MakeObject(&TypeRecords::Transform));
        gameObject.AppendComponentPair(transform);
        gameObject.SetActive(true);
        transform.SetLocalPosition(position);
        objects.push_back(&gameObject);
        objects.push_back(&transform);
        return gameObject;
    }
    static void AddQuad(GameObject& gameObject, Asset material, std::vector<Object*>& objects)
    {
        SpriteRenderer& renderer = static_cast<SpriteRenderer&>(MakeObject(SpriteRenderer::GetStaticType()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterialSlot(0, PPtr<Material>(PlaceholderOf(material)));
        renderer.SetStoredSpriteID(PlaceholderOf(kQuadSprite));
        gameObject.AppendComponentPair(renderer);
        objects.push_back(&renderer);
    }
    static void AddMeshQuad(GameObject& gameObject, Asset material, std::vector<Object*>& objects)
    {
        MeshFilter& filter = static_cast<MeshFilter&>(MakeObject(MeshFilter::GetStaticType()));
        MeshRenderer& renderer = static_cast<MeshRenderer&>(MakeObject(MeshRenderer::GetStaticType()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterialSlot(0, PPtr<Material>(PlaceholderOf(material)));
        gameObject.AppendComponentPair(filter);
        gameObject.AppendComponentPair(renderer);
        filter.SetSharedMesh(PlaceholderOf(kQuadMesh));
        objects.push_back(&filter);
        objects.push_back(&renderer);
    }
    static void AddShader(SerializedFileWriter& writer, Asset asset, const char* json)
    {
        SerializedShaderObject shader;
        std::string error;
        ASSERT_TRUE(ReadShaderJson(json, &LoadGLSLFixture, shader, error)) << error;
        ASSERT_TRUE(AddShaderObject(writer, asset, shader, &error)) << error;
    }
    static void AddMaterial(SerializedFileWriter& writer, Asset asset, Asset shader, const ColorRGBAf& color)
    {
        MaterialDescription material;
        material.name = "Quad";
        material.shader = LocalSerializedObjectIdentifier{0, shader};
        material.colors.emplace_back("_Color", color);
        std::string error;
        ASSERT_TRUE(AddMaterialObject(writer, asset, material, &error)) << error;
    }
    // A 1 x 1 unit sprite of a white 4 x 4 texture.
    static void AddDescribedAssets(SerializedFileWriter& writer)
    {
        Texture2DDescription texture;
        texture.name = "White";
        texture.width = texture.height = 4;
        texture.pixels.assign(4 * 4 * 4, 255);
        std::string error;
        ASSERT_TRUE(AddTexture2DObject(writer, kWhiteTexture, texture, &error)) << error;
        SpriteDescription sprite;
        sprite.name = "Quad";
        sprite.texture = LocalSerializedObjectIdentifier{0, kWhiteTexture};
        sprite.rect = Rectf{0, 0, 4, 4};
        sprite.pixelsPerUnit = 4;
        sprite.textureWidth = sprite.textureHeight = 4;
        ASSERT_TRUE(AddSpriteObject(writer, kQuadSprite, sprite, &error)) << error;
        AddShader(writer, kOpaqueShader, kOpaqueShaderJson);
        AddShader(writer, kTransparentShader, kTransparentColorShaderJson);
        AddMaterial(writer, kRedMaterial, kOpaqueShader, ColorRGBAf(1, 0, 0, 1));
        AddMaterial(writer, kGreenMaterial, kTransparentShader, ColorRGBAf(0, 1, 0, 0.5f));
        AddShader(writer, kVertexOnlyShader, kVertexOnlyShaderJson);
        AddMaterial(writer, kVertexOnlyMaterial, kVertexOnlyShader, ColorRGBAf(1, 1, 1, 1));
        AddMaterial(writer, kRedTransparentMaterial, kTransparentShader, ColorRGBAf(1, 0, 0, 1));
        // The built-in "Sprites/Mask" as the data tool makes it for OpenGL ES 3.
        BuiltinShaderResources builtin;
        MakeBuiltinShaders(builtin, 4);
        ASSERT_TRUE(AddShaderObject(writer, kMaskShader, builtin.spriteMaskShader, &error)) << error;
        ASSERT_TRUE(AddShaderObject(writer, kSpriteDefaultShader, builtin.spriteDefaultShader, &error)) << error;
        ASSERT_TRUE(AddBuiltinSpriteDefaultMaterial(writer, &error)) << error;
        AddMaterial(writer, kMaskMaterial, kMaskShader, ColorRGBAf(1, 1, 1, 1));
        AddShader(writer, kTwoSidedShader, kTwoSidedShaderJson);
        AddMaterial(writer, kTwoSidedRedMaterial, kTwoSidedShader, ColorRGBAf(1, 0, 0, 1));
        // Half a unit square around the origin, clockwise as the camera sees it.
        MeshDescription mesh;
        mesh.name = "Quad";
        mesh.positions = {{-0.25f, -0.25f, 0}, {-0.25f, 0.25f, 0}, {0.25f, 0.25f, 0}, {0.25f, -0.25f, 0}};
        mesh.indices = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(AddMeshObject(writer, kQuadMesh, mesh, &error)) << error;
    }

    // The data tool's built-in shaders for OpenGL ES 3 as the built-in resource file, the error shader
    // loaded as graphics start-up loads it.
    void UseBuiltinShaders()
    {
        BuiltinShaderResources shaders;
        MakeBuiltinShaders(shaders, 4);
        const std::string path = m_Folder / "vuruz default resources";
        std::string error;
        ASSERT_TRUE(WriteBuiltinShaderResources(path, shaders, &error)) << error;
        UseBuiltinResourceFile(path, m_MadePersistentManager);
        m_UsesBuiltinShaders = true;
        ASSERT_NE(nullptr, Shader::GetDefault());
        ASSERT_NE(nullptr, Shader::GetClearShader());
    }

    RuntimeScene& LoadScene()
    {
        const LoadSceneParameters parameters = {LoadSceneOperation::kSingle, 0, false};
        LoadSceneOperation* operation = Scenes().LoadSceneByBuildIndex(nullptr, 0, parameters);
        EXPECT_NE(nullptr, operation);
        EXPECT_TRUE(RunFramesUntil([operation] { return operation->IsDone(); }));
        RuntimeScene& scene = operation->GetScene();
        operation->Release();
        return scene;
    }

    // An orthographic camera 10 units in front of the origin, 2 units high, clearing to blue.
    static std::vector<Object*> CameraOverBlue()
    {
        std::vector<Object*> objects;
        GameObject& cameraObject = MakeGameObject("Camera", Vector3f(0, 0, -10), objects);
        Camera& camera = static_cast<Camera&>(MakeObject(Camera::GetStaticType()));
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetClearFlags(2);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        cameraObject.AppendComponentPair(camera);
        objects.push_back(&camera);
        return objects;
    }
    // The objects with the described assets as level 0, loaded and drawn by the render manager in one frame.
    void DrawLevel(const std::vector<Object*>& objects)
    {
        std::map<int32_t, int64_t> placeholders;
        for (Asset asset : kAssets)
            placeholders[PlaceholderOf(asset)] = asset;
        WriteLevelObjects(0, objects, placeholders, &AddDescribedAssets);
        LoadScene();
        // The frame's renderer step ("PostLateUpdate/UpdateAllRenderers") brings the world matrices up to date.
        ASSERT_NE(nullptr, GetPlayerFrameServices().updateAllRenderers);
        GetPlayerFrameServices().updateAllRenderers();
        m_Device->BeginFrame();
        GetRenderManager().RenderCameras(0);
        m_Device->EndFrame();
    }

    // The back buffer as RGBA bytes, rows bottom first.
    std::vector<uint8_t> ReadBack() { return m_Screen.ReadBack(); }
    static std::vector<uint8_t> Pixel(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t at = (size_t(y) * kSize + x) * 4;
        return std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
    }

    GfxDeviceGLES* m_Device = nullptr;

private:
    GLESSceneDevice m_Screen;
    bool m_UsesBuiltinShaders = false;
    bool m_MadePersistentManager = false;
};
} // namespace

TEST_F(RenderLoopSceneGLESTest, OrthographicCameraDrawsTheOpaqueQuadOverItsBackgroundAndTheTransparentOneBehindIt)
{
    std::vector<Object*> objects = CameraOverBlue();
    AddQuad(MakeGameObject("Opaque", Vector3f(0, 0, 0), objects), kRedMaterial, objects);
    // Half a unit to the right of the opaque quad and farther from the camera.
    AddQuad(MakeGameObject("Transparent", Vector3f(0.5f, 0, 2), objects), kGreenMaterial, objects);
    DrawLevel(objects);

    // The camera's height of 2 units covers 64 pixels: the opaque quad spans pixels 16 to 47, the
    // transparent one 32 to 63.
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(pixels, 32, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, 1, 1));
    // Behind the opaque quad the transparent one fails the depth test; beside it, it blends half
    // its green over the background.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(pixels, 44, 32));
    const std::vector<uint8_t> blended = Pixel(pixels, 56, 32);
    const int expected[4] = {0, 128, 128, 128};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[c], blended[c], 1) << "channel " << c;
}

namespace
{
// Counts the jobs of every geometry-job schedule.
class JobCountingGLESDevice : public GfxDeviceGLES
{
public:
    void ScheduleGeometryJobs(GeometryJobFence& fence, GeometryJobFunction jobFunction,
                              GeometryJobFunction combineFunction, GeometryJobFenceCallback fenceCallback,
                              GeometryJobRequest* requests, int32_t count, GfxBuffer* vertexBuffer,
                              GfxBuffer* indexBuffer) override
    {
        scheduledJobs.push_back(count);
        GfxDeviceGLES::ScheduleGeometryJobs(fence, jobFunction, combineFunction, fenceCallback, requests, count,
                                            vertexBuffer, indexBuffer);
    }

    std::vector<int32_t> scheduledJobs;
};

// Halos round a perspective camera at the origin, looking down +z over black, drawn by the render
// loop with geometry jobs on two workers.
class HaloGLESTest : public RenderLoopSceneGLESTest
{
protected:
    enum
    {
        kHiddenLayer = 1u << 5,
    };

    void SetUp() override
    {
        CreateJobQueue("HaloJobs", "Worker", 2);
        RenderLoopSceneGLESTest::SetUp();
        ResetHaloMaterial();
    }
    void TearDown() override
    {
        for (int32_t handle : m_Halos)
            GetHaloManagerPtr()->DeleteHalo(handle);
        ResetHaloMaterial();
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        RenderLoopSceneGLESTest::TearDown();
        DestroyJobQueue();
    }
    GfxDeviceGLES* MakeDevice() override
    {
        JobCountingGLESDevice* device = VZ_NEW_ALIGNED(JobCountingGLESDevice, kMemGfxDevice, 64)();
        // Level 2: OpenGL ES 3.0, as the selected API asks.
        if (!device->Init(2))
        {
            VZ_DELETE(device, kMemGfxDevice);
            return nullptr;
        }
        m_Counting = device;
        return device;
    }

    // The scene's camera, and the loaded halo shader in the graphics settings' light-halo slot.
    void LoadCameraScene()
    {
        std::vector<Object*> objects;
        GameObject& cameraObject = MakeGameObject("Camera", Vector3f(0, 0, 0), objects);
        Camera& camera = static_cast<Camera&>(MakeObject(Camera::GetStaticType()));
        camera.SetClearFlags(2);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetCullingMask(~uint32_t(kHiddenLayer));
        cameraObject.AppendComponentPair(camera);
        objects.push_back(&camera);
        WriteLevelObjects(0, objects, {{PlaceholderOf(kHaloShader), kHaloShader}},
                          [](SerializedFileWriter& writer) { AddShader(writer, kHaloShader, kHaloShaderJson); });
        LoadScene();

        // Nothing in the scene refers to the shader: it is loaded from the level file by its local ID.
        Object* loaded = LoadFileObject("level0", kHaloShader);
        Shader* halo = loaded != nullptr && loaded->Is<Shader>() ? static_cast<Shader*>(loaded) : nullptr;
        ASSERT_NE(nullptr, halo);
        GraphicsSettings& settings = static_cast<GraphicsSettings&>(MakeObject(GraphicsSettings::GetStaticType()));
        settings.GetBuiltinShaderSettingsForUpdate(kBuiltinShaderLightHalo).m_Shader = halo->GetInstanceID();
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, &settings);
    }

    void AddHalo(const Vector3f& position, uint32_t layerMask)
    {
        GameObject& holder = CreateGameObject("Halo", "Transform", nullptr);
        Transform& transform = *holder.QueryComponent<Transform>();
        transform.SetPosition(position);
        const int32_t handle = GetHaloManagerPtr()->AddHalo(0);
        GetHaloManagerPtr()->UpdateHalo(handle, &transform, 0xFFFFFFFFu, layerMask, nullptr, 1.0f);
        m_Halos.push_back(handle);
    }
    void RemoveHalos()
    {
        for (int32_t handle : m_Halos)
            GetHaloManagerPtr()->DeleteHalo(handle);
        m_Halos.clear();
    }

    // One frame; answers the draw calls it made.
    int32_t RenderFrame()
    {
        const int32_t before = m_Device->GetFrameStats().draws.drawCalls;
        GetPlayerFrameServices().updateAllRenderers();
        m_Device->BeginFrame();
        GetRenderManager().RenderCameras(0);
        m_Device->EndFrame();
        return m_Device->GetFrameStats().draws.drawCalls - before;
    }

    JobCountingGLESDevice* m_Counting = nullptr;
    std::vector<int32_t> m_Halos;
};
} // namespace

TEST_F(HaloGLESTest, HaloInFrontBrightensItsPixelBehindOrOnAHiddenLayerItLeavesTheFrame)
{
    LoadCameraScene();
    const std::vector<uint8_t> black = {0, 0, 0, 255};
    // Five units away a halo of radius 1 covers about 22 pixels round the centre.
    struct Case
    {
        const char* what;
        Vector3f position;
        uint32_t layerMask;
        int halos;
        // The jobs of the one schedule, or none.
        std::vector<int32_t> jobs;
        int32_t drawCalls;
    };
    const Case cases[] = {
        {"five units in front", Vector3f(0, 0, 5), 1u, 1, {1}, 1},
        {"behind the camera", Vector3f(0, 0, -5), 1u, 1, {}, 0},
        {"outside the culling mask", Vector3f(0, 0, 5), uint32_t(kHiddenLayer), 1, {}, 0},
        {"65 in front: a full batch and one of one", Vector3f(0, 0, 5), 1u, 65, {2}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.halos; ++i)
            AddHalo(c.position, c.layerMask);
        m_Counting->scheduledJobs.clear();
        EXPECT_EQ(c.drawCalls, RenderFrame());
        EXPECT_EQ(c.jobs, m_Counting->scheduledJobs);
        const std::vector<uint8_t> pixels = ReadBack();
        const std::vector<uint8_t> centre = Pixel(pixels, kSize / 2, kSize / 2);
        if (c.drawCalls != 0)
        {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_GT(centre[channel], black[channel]) << "channel " << channel;
            EXPECT_EQ(black, Pixel(pixels, 0, 0));
        }
        else
        {
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    ASSERT_EQ(black, Pixel(pixels, x, y)) << x << ", " << y;
        }
        RemoveHalos();
    }
}

TEST_F(RenderLoopSceneGLESTest, AQuadWhoseShaderNoSubshaderSupportsDrawsInTheErrorColour)
{
    UseBuiltinShaders();
    std::vector<Object*> objects = CameraOverBlue();
    AddQuad(MakeGameObject("Unsupported", Vector3f(0, 0, 0), objects), kVertexOnlyMaterial, objects);
    DrawLevel(objects);

    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 255, 255}), Pixel(pixels, 32, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, 1, 1));
}

TEST_F(RenderLoopSceneGLESTest, ClearingByDrawingFillsOnlyTheViewportWithTheColour)
{
    UseBuiltinShaders();
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    m_Device->SetViewport(GfxRectInt{0, 0, kSize / 2, kSize});
    ClearByDrawing(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), GetDefaultPassContext());
    m_Device->EndFrame();

    const std::vector<uint8_t> pixels = ReadBack();
    for (int x : {0, kSize / 2 - 1})
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(pixels, x, kSize / 2)) << "x " << x;
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, kSize / 2, kSize / 2));
}

// The mask raises the stencil over its sprite before the red sprite draws and lowers it after: the
// sprite, visible inside masks, shows only where the two overlap, and the mask itself draws no colour.
TEST_F(RenderLoopSceneGLESTest, ASpriteVisibleInsideAMaskShowsOnlyWhereTheMaskCoversIt)
{
    SpriteRenderer::CreateMaskInteractionStates();
    SpriteMask::CreateStencilStates();
    std::vector<Object*> objects = CameraOverBlue();
    GameObject& spriteObject = MakeGameObject("Sprite", Vector3f(0, 0, 0), objects);
    AddQuad(spriteObject, kRedTransparentMaterial, objects);
    static_cast<SpriteRenderer*>(objects.back())->SetMaskInteraction(1);
    // One unit to the left: it covers the sprite's left half.
    GameObject& maskObject = MakeGameObject("Mask", Vector3f(-0.5f, 0, 0), objects);
    SpriteMask& mask = static_cast<SpriteMask&>(MakeObject(SpriteMask::GetStaticType()));
    mask.SetMaterialCount(1);
    mask.SetMaterialSlot(0, PPtr<Material>(PlaceholderOf(kMaskMaterial)));
    mask.SetStoredSpriteID(PlaceholderOf(kQuadSprite));
    maskObject.AppendComponentPair(mask);
    objects.push_back(&mask);
    DrawLevel(objects);

    // The sprite spans pixels 16 to 47, the mask 0 to 31.
    const std::vector<uint8_t> pixels = ReadBack();
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const std::vector<uint8_t> blue = {0, 0, 255, 255};
    for (const int x : {17, 24, 30})
        EXPECT_EQ(red, Pixel(pixels, x, 32)) << x;
    for (const int x : {1, 10, 15, 33, 40, 46, 60})
        EXPECT_EQ(blue, Pixel(pixels, x, 32)) << x;
    SpriteMask::ReleaseStencilStates();
}

// The default sprite material premultiplies the texture times the renderer's colour by its alpha and
// blends that over what is there: half-transparent red over blue is half of each.
TEST_F(RenderLoopSceneGLESTest, TheDefaultSpriteMaterialBlendsTheTintedTextureOverTheBackground)
{
    std::vector<Object*> objects = CameraOverBlue();
    AddQuad(MakeGameObject("Sprite", Vector3f(0, 0, 0), objects), kSpriteDefaultMaterial, objects);
    static_cast<SpriteRenderer*>(objects.back())->SetColor(ColorRGBAf(1, 0, 0, 0.5f));
    DrawLevel(objects);

    const std::vector<uint8_t> pixels = ReadBack();
    const std::vector<uint8_t> inside = Pixel(pixels, 32, 32);
    const int expected[4] = {128, 0, 127, 255};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[c], inside[c], 1) << "channel " << c;
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, 8, 32));
}

TEST_F(RenderLoopSceneGLESTest, ATwoPointLineEightPixelsWideCoversItsSegmentAndNothingBeside)
{
    std::vector<Object*> objects = CameraOverBlue();
    GameObject& gameObject = MakeGameObject("Line", Vector3f(0, 0, 0), objects);
    LineRenderer& line = static_cast<LineRenderer&>(MakeObject(LineRenderer::GetStaticType()));
    line.SetMaterialCount(1);
    line.SetMaterialSlot(0, PPtr<Material>(PlaceholderOf(kTwoSidedRedMaterial)));
    line.SetUseWorldSpace(true);
    const Vector3f positions[2] = {Vector3f(-0.75f, 0, 0), Vector3f(0.75f, 0, 0)};
    line.SetPositions(positions, 2);
    // 32 pixels a unit: 8 pixels are a quarter unit.
    line.GetWritableParameters().widthMultiplier = 0.25f;
    gameObject.AppendComponentPair(line);
    objects.push_back(&line);
    DrawLevel(objects);

    // The segment runs from pixel 8 to 56 along row 32, rows 28 to 35.
    const std::vector<uint8_t> pixels = ReadBack();
    for (int x : {12, 32, 52})
        for (int y : {29, 32, 34})
            EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(pixels, x, y)) << x << ", " << y;
    for (int x : {12, 32, 52})
    {
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, x, 42)) << x;
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, x, 22)) << x;
    }
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, 60, 32));
}

TEST_F(RenderLoopSceneGLESTest, AMeshRendererDrawsTheMeshItsFilterNames)
{
    std::vector<Object*> objects = CameraOverBlue();
    AddMeshQuad(MakeGameObject("Mesh", Vector3f(0, 0, 0), objects), kRedMaterial, objects);
    DrawLevel(objects);

    // Half a unit of the camera's 2 covers pixels 24 to 39.
    const std::vector<uint8_t> pixels = ReadBack();
    for (int at : {25, 32, 38})
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(pixels, at, at)) << at;
    for (int at : {22, 41})
        EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(pixels, at, 32)) << at;
}

namespace
{
int32_t s_ScreenWidth = kSize;
int32_t s_ScreenHeight = kSize;
std::string s_Documents;

class CaptureScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return s_ScreenWidth; }
    int32_t GetHeight() const override { return s_ScreenHeight; }
};

core::string TestDocuments()
{
    return core::string(s_Documents.c_str());
}

// A drawn frame in the back buffer of a 64 x 64 screen, the documents folder in the test's folder.
class ScreenCaptureGLESTest : public RenderLoopSceneGLESTest
{
protected:
    void SetUp() override
    {
        RenderLoopSceneGLESTest::SetUp();
        s_ScreenWidth = s_ScreenHeight = kSize;
        InitScreenManager(new CaptureScreen());
        s_Documents = m_Folder / "Documents";
        std::filesystem::create_directories(s_Documents);
        ShellPathFunctions paths = {};
        paths.documentsPath = &TestDocuments;
        m_SavedPaths = SetShellPathFunctions(paths);
        // Past the splash, as a player is by the time its scene shows.
        PlayerSplashScreen::SetState(PlayerSplashScreen::kDone);
    }
    void TearDown() override
    {
        WaitForScreenshotSaver();
        PlayerSplashScreen::Reset();
        SetShellPathFunctions(m_SavedPaths);
        ReleaseScreenManager();
        RenderLoopSceneGLESTest::TearDown();
    }

    // The opaque red quad at the centre of the blue background.
    void DrawQuadOverBlue()
    {
        std::vector<Object*> objects = CameraOverBlue();
        AddQuad(MakeGameObject("Opaque", Vector3f(0, 0, 0), objects), kRedMaterial, objects);
        DrawLevel(objects);
    }
    static void Decode(const std::string& path, ImageBuffer& image) { DecodePngFile(path, image); }

    static std::vector<uint8_t> PixelOf(const ImageReference& image, int x, int y)
    {
        const uint8_t* p = image.GetRowPtr(y) + size_t(x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }

private:
    ShellPathFunctions m_SavedPaths;
};
} // namespace

// Super-size 2 renders the frame four times with the projection a quarter pixel off each way, so the
// image is twice the screen and every pixel away from the quad's edges is the colour of the screen
// pixel it came from; afterwards the camera and the textures are as before.
TEST_F(ScreenCaptureGLESTest, SuperSizeTwoWritesTwiceTheScreenWithTheDrawnPixelsAndRestoresTheCameras)
{
    DrawQuadOverBlue();
    const std::vector<uint8_t> screen = ReadBack();
    std::vector<Camera*> cameras(GetRenderManager().GetAllCamerasCount());
    cameras.resize(GetRenderManager().GetAllCameras(cameras.data()));
    ASSERT_EQ(1u, cameras.size());
    Camera* camera = cameras[0];
    const Matrix4x4f projection = camera->GetProjectionMatrix();
    const int32_t mode = camera->GetProjectionMatrixMode();
    const Rectf viewport = camera->GetNormalizedViewportRect();
    dynamic_array<Object*> textures;
    Object::FindObjectsOfType(Texture::GetStaticType(), textures, false);
    ASSERT_FALSE(textures.empty());
    std::vector<float> biases;
    for (Object* texture : textures)
        biases.push_back(static_cast<Texture*>(texture)->GetSettings().m_MipBias);
    int32_t anisoMinimum = 0, anisoMaximum = 0;
    Texture::GetGlobalAnisoLimits(anisoMinimum, anisoMaximum);

    CaptureScreenshotToFile("shot.png", 2, 0);
    EXPECT_TRUE(IsScreenshotPending());
    CapturePendingScreenshot();
    EXPECT_FALSE(IsScreenshotPending());
    WaitForScreenshotSaver();

    ImageBuffer image;
    Decode(s_Documents + "/shot.png", image);
    ASSERT_TRUE(image.IsValid());
    ASSERT_EQ(2 * kSize, image.GetWidth());
    ASSERT_EQ(2 * kSize, image.GetHeight());
    int compared = 0;
    for (int y = 1; y < kSize - 1; ++y)
        for (int x = 1; x < kSize - 1; ++x)
        {
            const std::vector<uint8_t> here = Pixel(screen, x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform = uniform && Pixel(screen, x + dx, y + dy) == here;
            if (!uniform)
                continue;
            ++compared;
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 2; ++column)
                    ASSERT_EQ(here, PixelOf(image, 2 * x + column, 2 * y + row)) << x << ", " << y;
        }
    // Both colours are in the comparison: the quad's 32 x 32 pixels and the background around it.
    EXPECT_GT(compared, 2000);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), PixelOf(image, 64, 64));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), PixelOf(image, 2, 2));

    EXPECT_EQ(mode, camera->GetProjectionMatrixMode());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], camera->GetProjectionMatrix()[i]) << i;
    EXPECT_EQ(viewport.width, camera->GetNormalizedViewportRect().width);
    for (size_t i = 0; i < textures.size(); ++i)
        EXPECT_EQ(biases[i], static_cast<Texture*>(textures[i])->GetSettings().m_MipBias);
    int32_t minimumAfter = 0, maximumAfter = 0;
    Texture::GetGlobalAnisoLimits(minimumAfter, maximumAfter);
    EXPECT_EQ(anisoMinimum, minimumAfter);
    EXPECT_EQ(anisoMaximum, maximumAfter);
}

// The factor as the file's size shows it; the second request of a frame replaces the first.
TEST_F(ScreenCaptureGLESTest, TheFactorIsClampedAndTheLastRequestOfAFrameIsTheOneWritten)
{
    DrawQuadOverBlue();
    const struct
    {
        int32_t superSize;
        int32_t scale;
    } cases[] = {{0, 1}, {1, 1}, {-3, 1}, {3, 3}, {17, 16}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("super-size " + std::to_string(c.superSize));
        std::filesystem::remove(s_Documents + "/first.png");
        CaptureScreenshotToFile("first.png", c.superSize, 0);
        CaptureScreenshotToFile("second.png", c.superSize, 0);
        CapturePendingScreenshot();
        WaitForScreenshotSaver();
        EXPECT_FALSE(std::filesystem::exists(s_Documents + "/first.png"));
        ImageBuffer image;
        Decode(s_Documents + "/second.png", image);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(kSize * c.scale, image.GetWidth());
        EXPECT_EQ(kSize * c.scale, image.GetHeight());
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), PixelOf(image, image.GetWidth() / 2, image.GetHeight() / 2));
    }
}

TEST_F(ScreenCaptureGLESTest, AFileThatCannotBeWrittenIsLoggedWithItsPath)
{
    DrawQuadOverBlue();
    TestLogRecorder log;
    CaptureScreenshotToFile("no such folder/shot.png", 0, 0);
    CapturePendingScreenshot();
    WaitForScreenshotSaver();
    const std::string expected = "Failed to store screen shot (" + s_Documents + "/no such folder/shot.png)";
    int found = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        found += entry.message == expected ? 1 : 0;
    EXPECT_EQ(1, found);
    EXPECT_FALSE(IsScreenshotPending());
}

// Child of the death test: exits 0 when the capture failed with its one message and dropped the request.
static void CaptureWithBoundedMemory()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
    const rlimit bound = {limit, limit};
    setrlimit(RLIMIT_AS, &bound);
    TestLogRecorder log;
    CaptureScreenshotToFile("huge.png", 16, 0);
    CapturePendingScreenshot();
    int failed = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        failed += entry.message == "Failed to capture screen shot" ? 1 : 0;
    std::_Exit(failed == 1 && !IsScreenshotPending() ? 0 : 1);
}

// 16 times a 2436 x 1125 screen is about 2.8 GB; with the address space held to 1 GB more than the
// process uses, the request is logged and dropped instead of ending the process.
TEST_F(ScreenCaptureGLESTest, ASuperSizedImageTooLargeForMemoryIsDroppedWithAMessage)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's allocator ends the process instead of failing the allocation";
#endif
    DrawQuadOverBlue();
    s_ScreenWidth = 2436;
    s_ScreenHeight = 1125;
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(CaptureWithBoundedMemory(), ::testing::ExitedWithCode(0), "");
}
