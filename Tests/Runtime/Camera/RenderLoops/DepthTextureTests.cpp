/*
 * Tests the passes that fill a camera's depth, depth-normals and motion-vector textures, and those
 * that draw leftover or pre-pass geometry into depth. The fixture sets up a render manager,
 * graphics settings, a scene snapshot and a recording device, and lends temporaries from one
 * camera stack. A test runs a pass, finds the texture it left on the stack or in the camera's
 * render data, and compares it with the recorded draws, clears and global texture IDs. Stack,
 * recorded draws and device are shared by the cases of a test, so they are reset between cases
 * where it matters. Services, managers and hooks are global, and whatever a test or the fixture
 * installs has to be taken out again.
 */
#include <algorithm>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Fixtures/Graphics/RenderableFormats.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Position of the motion mode within a node's renderer flags: mode 1 is stored as 1024, mode 2 as
// 2048.
const uint32_t kMotionModeShift = 10;

// A fixed size, so that anything sized after the screen comes out the same on every machine.
bool ScreenSize(int32_t& width, int32_t& height)
{
    width = 64;
    height = 64;
    return true;
}

bool AllPathsSupported(int32_t)
{
    return true;
}

// Keeps two failures apart: false when the ID doesn't name a shader, but true with a count of -1
// when the shader has no form or no valid active subshader. The sign is tested before the cast,
// since a negative index would turn into a huge size_t.
bool ShaderPassCount(int32_t shaderID, int32_t& passCount)
{
    Object* object = InstanceIDToObject(shaderID);
    if (object == nullptr || !object->Is<Shader>())
        return false;
    const Shader& shader = *static_cast<Shader*>(object);
    const ShaderFormShader* form = shader.GetShaderFormShader();
    const int active = shader.GetActiveSubShaderIndex();
    passCount = form != nullptr && active >= 0 && static_cast<size_t>(active) < form->m_SubShaders.size()
                    ? static_cast<int32_t>(form->m_SubShaders[active]->m_Passes.size())
                    : -1;
    return true;
}

// Returns 0 for an unknown ID, for an object that isn't a material and for a material without a
// shader alike.
int32_t MaterialShader(int32_t materialID)
{
    Object* object = InstanceIDToObject(materialID);
    if (object == nullptr || !object->Is<Material>())
        return 0;
    Shader* shader = static_cast<Material*>(object)->GetShader();
    return shader != nullptr ? shader->GetInstanceID() : 0;
}

// The ID has to name a shader, as the object is cast without a type check.
int32_t CreateMaterialFor(int32_t shaderID)
{
    Material* material = Material::CreateMaterial(static_cast<Shader*>(InstanceIDToObject(shaderID)), 61);
    return material != nullptr ? material->GetInstanceID() : 0;
}

// Per draw that followed a property upload: the "_ForceNoMotion" value the sheet carried (-1 none).
class SheetCapturingDevice : public RecordingGfxDevice
{
public:
    // Notes the flag first and then passes the upload on, so the base device records it as usual.
    // The value -1 can't be mistaken for the 0 or 1 that an object's own upload carries.
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        const int index = properties.FindPropertyIndex(FastPropertyName("_ForceNoMotion"), kSheetFloat);
        forceNoMotion.push_back(index >= 0 ? properties.GetFloat(index) : -1.0f);
        RecordingGfxDevice::SetShaderPropertiesCopied(properties);
    }
    // One value per upload, in upload order; it grows until a test clears it.
    std::vector<float> forceNoMotion;
};

// Read by the format hook below, which is a plain function and has no other way to learn what a
// test wants.
bool s_DepthFormatRenderable = true;
// With the switch off, format 144 alone is refused; other formats stay renderable.
bool RenderableUnlessDepthTextureFormat(GraphicsFormat format, int32_t, bool)
{
    return s_DepthFormatRenderable || static_cast<uint32_t>(format) != 144;
}

// Returns 0 when the global sheet has no texture of that name, which lets a test tell that a pass
// left the global unset.
uint32_t GlobalTextureID(const char* name)
{
    const ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    const int offset = globals.FindTexture(FastPropertyName(name));
    return offset < 0 ? 0 : globals.GetTextureEntry(offset).textureID;
}

// Cameras, a render manager whose current stack lends the built-in temporaries, the temporary pool
// with every format renderable at 64 x 64, and the graphics settings with their material hooks.
class DepthTextureTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RegisterQualitySettingsClass();
        RenderLoopTest::SetUp();
        // Both device slots get the capturing device. It is a member of the fixture, so TearDown
        // has to point the slots back to m_Device before the fixture goes away.
        SetGfxDevice(&m_Capture);
        SetRealGfxDevice(&m_Capture);
        MakeEveryFormatRenderable();
        InstallRenderTargetCameraHooks();
        // Starts from the services already in place and swaps two of them, so the others keep
        // working.
        CameraServices services = GetCameraServices();
        services.getScreenSize = &ScreenSize;
        services.supportsRenderingPath = &AllPathsSupported;
        SetCameraServices(services);
        CreateRenderManager();
        InitializeManagerContext();
        Object* graphics = Produce(GraphicsSettings::GetStaticType(), GraphicsSettings::GetStaticType(), 0, kMemDefault,
                                   kCreateObjectDefault);
        graphics->ResetFields();
        m_Graphics = static_cast<GraphicsSettings*>(graphics);
        // Code under test reaches the settings through the manager context and not through the
        // fixture, so the pointer has to be there before a pass runs.
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Graphics);
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        GraphicsSettingsHooks hooks = {};
        hooks.getShaderPassCount = &ShaderPassCount;
        hooks.getMaterialShader = &MaterialShader;
        hooks.createMaterial = &CreateMaterialFor;
        // Keeps the earlier hooks for TearDown to put back.
        m_PreviousHooks = SetGraphicsSettingsHooks(hooks);
        m_Snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
    }
    void TearDown() override
    {
        // A test need not make a camera. If there is one, its textures go back while the pool that
        // lent them still exists; the pool is cleaned up further down.
        if (m_Camera != nullptr)
            ReleaseTempRenderTextures(*m_Camera);
        m_Stack.ReleaseTemporaries();
        m_Snapshot->Release();
        // Makes the manager drop its pointers to the camera and the stack before it is destroyed.
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        DestroyRenderManager();
        CleanupRenderBufferManager();
        SetGraphicsSettingsHooks(m_PreviousHooks);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        RemoveRenderTargetCameraHooks();
        SetCameraServices(CameraServices{});
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        RenderLoopTest::TearDown();
    }

    // Makes a new camera current together with m_Stack. m_Camera remembers the latest one alone,
    // so a test that makes several must release the textures of the earlier ones itself.
    Camera& NewCamera()
    {
        GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Camera = gameObject.QueryComponent<Camera>();
        m_Camera->ResetFields();
        GetRenderManager().SetCurrentCamera(m_Camera, &m_Stack);
        return *m_Camera;
    }

    // The built-in motion-vector shader: the object pass first, then the two camera-motion passes.
    Shader& InstallMotionShader()
    {
        Shader& shader = MakeLightModeShader("Hidden/Internal-MotionVectors", {"MOTIONVECTORS", "ALWAYS", "ALWAYS"});
        m_Graphics->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderMotionVectors).m_Shader = shader.GetInstanceID();
        return shader;
    }

    SheetCapturingDevice m_Capture;
    // Shared by all cameras of a test. A built-in temporary is looked up here by kind, so one that
    // isn't released would still be found in the next case.
    CameraStackState m_Stack;
    GraphicsSettings* m_Graphics = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Camera* m_Camera = nullptr;
    RendererSceneSnapshot* m_Snapshot = nullptr;
    GraphicsSettingsHooks m_PreviousHooks = {};
};
} // namespace

// Runs the loop twice over the same four nodes. Without the depth bit it must leave no trace; with
// it, it must make the texture, draw one quad for the camera's own motion, then the moving
// objects, and publish the texture.
TEST_F(DepthTextureTest, MotionVectorsNeedTheDepthBitThenDrawTheCameraQuadAndTheObjectsThatMove)
{
    InstallMotionShader();
    Shader& forward = MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
    SharedMaterialData* material = MakeMaterial(forward);
    struct Node
    {
        uint32_t mode;
        bool moved;
    };
    // Still with object motion: not drawn; moved: drawn; still but forced: drawn with the flag.
    const Node nodes[] = {{1, false}, {1, true}, {2, false}, {0, true}};
    // Nodes get the indices 0 to 3 in table order. The last one has moved, but its mode is 0, so
    // it must not draw either.
    for (const Node& n : nodes)
    {
        const uint32_t index = AddNode(Vector3f(0, 0, 5), {{material, -1}});
        RenderNode& node = m_Queue.GetNodes()[index];
        node.rendererFlags |= n.mode << kMotionModeShift;
        // The same 7 goes into the context as rendererUpdateCounter below, so the nodes count as
        // updated in the frame being drawn.
        node.transformFrame = 7;
        // The node stands at (0, 0, 5), so a previous position of (0, 1, 5) means that it moved by
        // one unit in y.
        if (n.moved)
            node.prevWorldMatrix.SetTranslate(Vector3f(0, 1, 5));
    }
    struct Case
    {
        int32_t depthTextureMode;
        bool draws;
    };
    // The case that draws nothing has to come first: it expects the global motion texture to be
    // unset, and the second case sets it.
    const Case cases[] = {{kDepthTextureModeMotionVectors, false},
                          {kDepthTextureModeDepth | kDepthTextureModeMotionVectors, true}};
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        camera.SetDepthTextureMode(c.depthTextureMode);
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        context.camera = &camera;
        context.rendererUpdateCounter = 7;
        BuildDrawLists(context, nullptr, 0);
        // Cleared after the draw lists are built, so what is recorded from here on comes from the
        // motion loop itself.
        m_Capture.ClearCalls();
        m_Capture.forceNoMotion.clear();
        RecordedDraws().clear();
        DoMotionVectorRenderLoop(context);
        // The context is no longer needed; the motion texture belongs to m_Stack and is still
        // found there.
        ReleaseCameraLoopContext(m_Holder);

        RenderTexture* motion = static_cast<RenderTexture*>(m_Stack.FindBuiltinTemporary(kTemporaryMotionVectors));
        if (!c.draws)
        {
            EXPECT_TRUE(m_Capture.GetCalls().empty()) << c.depthTextureMode;
            EXPECT_TRUE(RecordedDraws().empty());
            EXPECT_EQ(nullptr, motion);
            EXPECT_EQ(0u, GlobalTextureID("_CameraMotionVectorsTexture"));
            continue;
        }
        ASSERT_NE(nullptr, motion);
        EXPECT_EQ(13, motion->GetDesc().colorFormat);
        // A single quad, with a normal sent for each of its four corners.
        EXPECT_EQ(1u, m_Capture.CountCalls("ImmediateBegin"));
        EXPECT_EQ(4u, m_Capture.CountCalls("ImmediateNormal"));
        // The quad's corners go round the full viewport from its origin.
        const char* corners[] = {"0,0,0", "0,1,0", "1,1,0", "1,0,0"};
        for (size_t i = 0; i < 4; ++i)
        {
            const RecordedGfxCall* vertex = m_Capture.FindCall("ImmediateVertex", i);
            ASSERT_NE(nullptr, vertex);
            EXPECT_EQ(corners[i], vertex->arguments) << i;
        }
        std::vector<uint32_t> drawn;
        for (const RecordedNodeDraw& draw : RecordedDraws())
            drawn.push_back(draw.nodeIndex);
        // Node 1 moved with mode 1 and node 2 is still with mode 2. Node 0 is still with mode 1,
        // and node 3 has mode 0.
        EXPECT_EQ((std::vector<uint32_t>{1, 2}), drawn);
        // The camera quad's upload carries no object values; the two objects' do.
        ASSERT_GE(m_Capture.forceNoMotion.size(), 2u);
        const std::vector<float> objectFlags(m_Capture.forceNoMotion.end() - 2, m_Capture.forceNoMotion.end());
        // The moved node 1 carries 0, since its own motion counts; the still node 2 carries 1.
        EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), objectFlags);
        EXPECT_EQ(motion->GetTextureID(), GlobalTextureID("_CameraMotionVectorsTexture"));
        // The loop has to store this frame's matrix as the previous one, or the next frame would
        // measure camera motion from the wrong start. Jitter is left out, since it isn't movement.
        const Matrix4x4f expected = ComputeNonJitteredViewProjection(camera, Camera::kEyeMono);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(expected[i], camera.GetPreviousViewProjection()[i], 1e-6f) << i;
    }
}

// Depth format 0 is expected when the camera renders into a single-sampled target, whose depth can
// serve the motion texture. Without a target, or with one of 4 samples, the motion texture gets a
// depth buffer of its own, format 2.
TEST_F(DepthTextureTest, MotionTextureTakesItsOwnDepthUnlessTheTargetIsSingleSampled)
{
    InstallMotionShader();
    struct Case
    {
        bool hasTarget;
        int32_t targetSamples;
        int32_t expectedDepthFormat;
    };
    const Case cases[] = {{false, 1, 2}, {true, 1, 0}, {true, 4, 2}};
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        // Both bits are needed, because the motion bit alone makes no texture.
        camera.SetDepthTextureMode(kDepthTextureModeDepth | kDepthTextureModeMotionVectors);
        RenderTexture* target = nullptr;
        if (c.hasTarget)
        {
            Object* object = Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture,
                                     kCreateObjectDefault);
            // Defaults go in before the setters below, as they would otherwise overwrite the size
            // and the sample count.
            object->ResetFields();
            target = static_cast<RenderTexture*>(object);
            target->SetWidth(64);
            target->SetHeight(64);
            target->SetAntiAliasing(c.targetSamples);
            camera.SetTargetTexture(target);
        }
        CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
        context.camera = &camera;
        // No draw lists are built, since the texture's format is all that is checked and it is
        // made even with nothing to draw.
        DoMotionVectorRenderLoop(context);
        ReleaseCameraLoopContext(m_Holder);
        RenderTexture* motion = static_cast<RenderTexture*>(m_Stack.FindBuiltinTemporary(kTemporaryMotionVectors));
        ASSERT_NE(nullptr, motion) << c.targetSamples;
        EXPECT_EQ(c.expectedDepthFormat, motion->GetDesc().depthBufferFormat) << c.hasTarget << c.targetSamples;
        camera.SetTargetTexture(nullptr);
        // Without this the next lookup could return the motion texture of the case before.
        m_Stack.ReleaseTemporaries();
    }
}

// Calls the pass first without and then with the combine shader. The order can't be turned round,
// because the mapper keeps the shader once it is added.
TEST_F(DepthTextureTest, DepthNormalsTextureIsClearedToFlatNormalsBeforeTheCombine)
{
    Camera& camera = NewCamera();
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    context.camera = &camera;
    // Without the combine shader nothing is made.
    EXPECT_EQ(nullptr, RenderDepthNormalsTexture(context, context.opaqueList, GetDefaultPassContext()));
    EXPECT_EQ(0u, m_Capture.CountCalls("Clear"));

    Shader& combine = MakeLightModeShader("Hidden/Internal-CombineDepthNormals", {"ALWAYS"});
    // This shader is made known to the script mapper by name, unlike the motion-vector shader,
    // which has a slot in the graphics settings.
    m_Mapper->AddShader(combine.GetInstanceID(), core::string("Hidden/Internal-CombineDepthNormals"));
    RenderTexture* texture = RenderDepthNormalsTexture(context, context.opaqueList, GetDefaultPassContext());
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Camera DepthNormals", texture->GetName());
    EXPECT_EQ(0, texture->GetDesc().colorFormat);
    EXPECT_EQ(0, texture->GetDesc().depthBufferFormat);
    // Calling front on an empty vector is undefined, so a missing clear has to end the test here.
    ASSERT_FALSE(m_Capture.clearColors.empty());
    const ColorRGBAf& clear = m_Capture.clearColors.front();
    EXPECT_EQ(0.5f, clear.r);
    EXPECT_EQ(0.5f, clear.g);
    EXPECT_EQ(1.0f, clear.b);
    EXPECT_EQ(1.0f, clear.a);
    EXPECT_EQ(texture->GetTextureID(), GlobalTextureID("_CameraDepthNormalsTexture"));
    EXPECT_EQ(texture->GetTextureID(), GlobalTextureID("_LastCameraDepthNormalsTexture"));
}

// The replacement shader has a Transparent subshader with one pass, followed by an Opaque one with
// two. Opaque objects must be matched by their RenderType tag and so draw twice; taking the first
// subshader would draw them once.
TEST_F(DepthTextureTest, ReplacementPassDrawsEveryPassOfTheMatchingSubShaderPerObjectInSortingOrder)
{
    const ShaderTagID renderType = ShaderTagNameToID("RenderType");
    SerializedShader serialized;
    SerializedSubShader transparent;
    transparent.m_Passes.push_back(PlainPass("T"));
    transparent.m_Tags.tags[renderType] = ShaderTagNameToID("Transparent");
    SerializedSubShader opaque;
    opaque.m_Passes.push_back(PlainPass("A"));
    opaque.m_Passes.push_back(PlainPass("B"));
    opaque.m_Tags.tags[renderType] = ShaderTagNameToID("Opaque");
    serialized.m_SubShaders.push_back(transparent);
    serialized.m_SubShaders.push_back(opaque);
    Shader& replacement = MakeShader("Test/DepthNormalsLike", serialized);

    SerializedShader own;
    SerializedSubShader ownSub;
    ownSub.m_Passes.push_back(PlainPass("Own"));
    ownSub.m_Tags.tags[renderType] = ShaderTagNameToID("Opaque");
    own.m_SubShaders.push_back(ownSub);
    SharedMaterialData* opaqueMaterial = MakeMaterial(MakeShader("Test/Opaque", own));
    // Its shader carries no RenderType tag, so neither replacement subshader matches and its node
    // must not draw.
    SharedMaterialData* untagged = MakeMaterial(MakeLightModeShader("Test/Untagged", {"ALWAYS"}));

    const uint32_t later = AddNode(Vector3f(0, 0, 5), {{opaqueMaterial, -1}});
    const uint32_t skipped = AddNode(Vector3f(0, 0, 5), {{untagged, -1}});
    const uint32_t first = AddNode(Vector3f(0, 0, 9), {{opaqueMaterial, -1}});
    // The sorting keys run against the order of adding: the node added last has key 1 and must
    // draw before the node added first, which has key 2.
    m_Queue.GetNodes()[later].sortingKey = 2;
    m_Queue.GetNodes()[first].sortingKey = 1;
    // Shadows-only nodes take part in replacement passes.
    m_Queue.GetNodes()[first].rendererFlags |= 3u << RenderNode::kShadowCastingShift;
    (void)skipped;

    Matrix4x4f view;
    view.SetIdentity();
    RenderReplacementPassForNodes(m_Queue, view, renderType, &replacement, GetDefaultPassContext());
    std::vector<uint32_t> drawn;
    for (const RecordedNodeDraw& draw : RecordedDraws())
        drawn.push_back(draw.nodeIndex);
    // In node indices this is {2, 2, 0, 0}. Both passes of one object come before the next object;
    // drawing pass by pass would give {2, 0, 2, 0}.
    EXPECT_EQ((std::vector<uint32_t>{first, first, later, later}), drawn);

    // No replacement shader: nothing.
    RecordedDraws().clear();
    RenderReplacementPassForNodes(m_Queue, view, renderType, nullptr, GetDefaultPassContext());
    EXPECT_TRUE(RecordedDraws().empty());
}

// Calls the copy once per device type. On the OpenGL ones it must return true, set the flag,
// resolve the depth once and hand back a texture with its ID; on the others it must do none of
// that.
TEST_F(DepthTextureTest, OnlyTheOpenGLDevicesMakeADeferredDepthCopy)
{
    // Made for its side effect: NewCamera makes m_Stack current, and that is where the temporary
    // comes from.
    Camera& camera = NewCamera();
    (void)camera;
    struct Case
    {
        GfxDeviceRenderer renderer;
        bool made;
    };
    const Case cases[] = {{kGfxRendererMetal, false},
                          {kGfxRendererOpenGLES20, false},
                          {kGfxRendererOpenGLES3x, true},
                          {kGfxRendererOpenGLESOther, true}};
    for (const Case& c : cases)
    {
        // Lives for one pass of the loop, so the global slot must point elsewhere before the loop
        // body ends.
        RecordingGfxDevice device(c.renderer);
        SetGfxDevice(&device);
        RenderTexture* texture = nullptr;
        uint32_t textureID = 0;
        bool flag = false;
        EXPECT_EQ(c.made, CreateDeferredDepthTexture(device, 3, texture, textureID, flag)) << c.renderer;
        EXPECT_EQ(c.made, flag);
        EXPECT_EQ(c.made ? 1u : 0u, device.CountCalls("ResolveDepthIntoTexture"));
        if (c.made)
        {
            ASSERT_NE(nullptr, texture);
            EXPECT_STREQ("Deferred Depth", texture->GetName());
            EXPECT_EQ(texture->GetTextureID(), textureID);
        }
        // The textures are given up while the device that was current when they were made is still
        // in place; only then does the slot go back to m_Capture.
        m_Stack.ReleaseTemporaries();
        CleanupRenderBufferManager();
        SetGfxDevice(&m_Capture);
    }
}

// On path 1 each mode bit gives the texture it names, and mode 0 gives none. On path 3, the
// deferred one, the depth-normals mode gives the plain depth texture and no depth-normals texture.
TEST_F(DepthTextureTest, CameraDepthTexturesFollowTheModeAndThePath)
{
    Shader& caster = MakeLightModeShader("Test/Caster", {"FORWARDBASE", "SHADOWCASTER"});
    SerializedShader normals;
    SerializedSubShader normalsSub;
    normalsSub.m_Passes.push_back(PlainPass("DepthNormals"));
    normalsSub.m_Tags.tags[ShaderTagNameToID("RenderType")] = ShaderTagNameToID("Opaque");
    normals.m_SubShaders.push_back(normalsSub);
    Shader& depthNormals = MakeShader("Hidden/Internal-DepthNormalsTexture", normals);
    m_Graphics->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderDepthNormals).m_Shader = depthNormals.GetInstanceID();
    Material& opaque = NewMaterial();
    opaque.SetShader(&caster);
    // The caster shader has no RenderType tag of its own; the override on the material is what
    // lets the depth-normals shader's Opaque subshader match.
    opaque.SetOverrideTag(ShaderTagNameToID("RenderType"), ShaderTagNameToID("Opaque"));
    SharedMaterialData* material = opaque.GetSharedMaterialData();
    // The material was made with NewMaterial to get at its override tag, so its shared data is
    // added to the fixture's list by hand.
    m_Materials.push_back(material);
    // UpdateDepthTextures takes the whole snapshot, so the node goes into the snapshot's main
    // queue and not into m_Queue.
    AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 5), {{material, -1}});

    struct Case
    {
        int32_t path;
        int32_t mode;
        bool depth;
        bool depthNormals;
    };
    const Case cases[] = {
        {1, 0, false, false},
        {1, kDepthTextureModeDepth, true, false},
        {1, kDepthTextureModeDepthNormals, false, true},
        {3, kDepthTextureModeDepthNormals, true, false},
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        camera.SetRenderingPath(c.path);
        camera.SetDepthTextureMode(c.mode);
        CullResults results;
        m_Capture.clearColors.clear();
        RecordedDraws().clear();
        UpdateDepthTextures(camera, results, m_Snapshot, 0);
        // Held by reference, so the checks after the release see the camera's own fields become
        // null.
        CameraRenderData& data = GetCameraRenderData(camera);
        RenderTexture* depth = static_cast<RenderTexture*>(data.depthTexture);
        RenderTexture* normalsTexture = static_cast<RenderTexture*>(data.depthNormalsTexture);
        EXPECT_EQ(c.depth, depth != nullptr) << c.path << " " << c.mode;
        EXPECT_EQ(c.depthNormals, normalsTexture != nullptr) << c.path << " " << c.mode;
        // Gets one color for each texture the case should make. Its size is therefore also the
        // number of draws expected, as the scene holds a single object.
        std::vector<ColorRGBAf> expectedClears;
        if (c.depth)
        {
            EXPECT_STREQ("Camera DepthTexture", depth->GetName());
            EXPECT_EQ(1, depth->GetDesc().colorFormat);
            EXPECT_EQ(depth->GetTextureID(), GlobalTextureID("_CameraDepthTexture"));
            EXPECT_EQ(depth->GetTextureID(), GlobalTextureID("_LastCameraDepthTexture"));
            expectedClears.push_back(ColorRGBAf(1, 1, 1, 1));
        }
        if (c.depthNormals)
        {
            EXPECT_STREQ("Camera DepthNormalsTexture", normalsTexture->GetName());
            EXPECT_EQ(0, normalsTexture->GetDesc().colorFormat);
            EXPECT_EQ(normalsTexture->GetTextureID(), GlobalTextureID("_CameraDepthNormalsTexture"));
            expectedClears.push_back(ColorRGBAf(0.5f, 0.5f, 1, 1));
        }
        // The loop below indexes both lists with the same counter, so their sizes have to agree
        // first.
        ASSERT_EQ(expectedClears.size(), m_Capture.clearColors.size()) << c.path << " " << c.mode;
        for (size_t i = 0; i < expectedClears.size(); ++i)
        {
            // Red tells the two clears apart: 1 for depth and 0.5 for depth normals.
            EXPECT_EQ(expectedClears[i].r, m_Capture.clearColors[i].r);
            EXPECT_EQ(expectedClears[i].b, m_Capture.clearColors[i].b);
        }
        // One draw of the object per texture: its caster pass, or its depth-normals subshader's pass.
        EXPECT_EQ(expectedClears.size(), RecordedDraws().size());
        ReleaseTempRenderTextures(camera);
        EXPECT_EQ(nullptr, data.depthTexture);
        EXPECT_EQ(nullptr, data.depthNormalsTexture);
        // Nothing may stay on loan after the release; a texture that was made but not recorded in
        // the camera's data would show up here.
        EXPECT_EQ(0u, GetRenderBufferManager().GetLentCount());
    }
}

// Checks the soft-particle keyword and the depth texture separately, because they don't always go
// together: an orthographic camera gets the texture without the keyword, and a deferred one can
// have the keyword without the texture.
TEST_F(DepthTextureTest, SoftParticlesNeedAPerspectiveCameraWithADepthTextureOrADeferredPath)
{
    QualitySettings* quality = static_cast<QualitySettings*>(Produce(
        QualitySettings::GetStaticType(), QualitySettings::GetStaticType(), 0, kMemDefault, kCreateObjectDefault));
    quality->ResetFields();
    // Set on each level, so it doesn't matter which one is current.
    for (QualitySetting& level : quality->GetLevelsForUpdate())
        level.softParticles = true;
    SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
    GetGraphicsCapsForUpdate().isFormatSupported = &RenderableUnlessDepthTextureFormat;
    struct Case
    {
        int32_t path;
        bool orthographic;
        int32_t mode;
        bool depthFormatRenderable;
        bool keyword;
        bool depthTexture;
    };
    // The last two refusals differ in cause. The orthographic camera has its depth texture and is
    // still turned down; the final case asks for depth, but the format can't be rendered, so there
    // is no texture for the particles to read.
    const Case cases[] = {
        // A deferred camera asks for soft particles even when no depth texture can be made.
        {3, false, 0, false, true, false},
        {1, false, kDepthTextureModeDepth, true, true, true},
        {1, false, 0, true, false, false},
        {1, true, kDepthTextureModeDepth, true, false, true},
        {1, false, kDepthTextureModeDepth, false, false, false},
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        camera.SetRenderingPath(c.path);
        camera.SetOrthographic(c.orthographic);
        camera.SetDepthTextureMode(c.mode);
        s_DepthFormatRenderable = c.depthFormatRenderable;
        // Switched on beforehand, so that finding it off afterwards proves the update turned it
        // off and didn't merely leave it alone.
        GetDefaultPassContext().keywords.Enable(kKeywordSoftParticlesOn);
        CullResults results;
        UpdateDepthTextures(camera, results, m_Snapshot, 0);
        EXPECT_EQ(c.keyword, GetDefaultPassContext().keywords.IsEnabled(kKeywordSoftParticlesOn))
            << c.path << " " << c.orthographic << " " << c.mode << " " << c.depthFormatRenderable;
        EXPECT_EQ(c.depthTexture, GetCameraRenderData(camera).depthTexture != nullptr) << c.path << " " << c.mode;
        ReleaseTempRenderTextures(camera);
    }
    // Puts the format hook back to accepting every format.
    s_DepthFormatRenderable = true;
    GetDefaultPassContext().keywords.Disable(kKeywordSoftParticlesOn);
    // This test made the quality settings itself and TearDown doesn't remove them, so the context
    // is emptied here.
    SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
}

namespace
{
// Answer of the shadow hook below, set anew for each case.
bool s_CameraShadowsActive = false;
bool CameraShadowsActive()
{
    return s_CameraShadowsActive;
}
} // namespace

// A depth texture is due only if the shadow hook is installed, it reports active shadows and the
// culling results contain directional ones. The cases take away one condition at a time.
TEST_F(DepthTextureTest, ForwardScreenSpaceShadowsNeedADepthTextureOnlyWhileCameraShadowsAreActive)
{
    Shader& caster = MakeLightModeShader("Test/Caster", {"FORWARDBASE", "SHADOWCASTER"});
    AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 5), {{MakeMaterial(caster), -1}});
    // Cascades on the current tier and a shader in the screen-space shadow slot are set once and
    // stay in place, so the outcome depends on the case alone.
    m_Graphics->GetTierSettingsForUpdate(GetGraphicsCaps().graphicsTier).useCascadedShadowMaps = true;
    m_Graphics->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderScreenSpaceShadows).m_Shader = caster.GetInstanceID();
    struct Case
    {
        bool shadowLayer; // the shadow layer installed its test
        bool active;
        bool directionalShadows;
        bool depthTexture;
    };
    const Case cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {true, true, false, false},
        {false, true, true, false},
    };
    for (const Case& c : cases)
    {
        // Built afresh for each case, so a case without the shadow layer doesn't inherit the
        // callback of the one before.
        ForwardShadowHooks hooks;
        if (c.shadowLayer)
            hooks.shadowsActive = &CameraShadowsActive;
        SetForwardShadowHooks(hooks);
        s_CameraShadowsActive = c.active;
        // Without an installed callback the answer is false, even though the last case sets the
        // active switch to true.
        EXPECT_EQ(c.shadowLayer && c.active, AreCameraShadowsActive());
        Camera& camera = NewCamera();
        camera.SetRenderingPath(1);
        CullResults results;
        // The camera isn't given a depth mode, so a depth texture can come from the shadow request
        // alone.
        results.visibleLights.directionalShadows = c.directionalShadows;
        UpdateDepthTextures(camera, results, m_Snapshot, 0);
        EXPECT_EQ(c.depthTexture, GetCameraRenderData(camera).depthTexture != nullptr)
            << c.shadowLayer << " " << c.active << " " << c.directionalShadows;
        ReleaseTempRenderTextures(camera);
    }
    // These hooks are global and TearDown doesn't touch them, so the test clears them itself.
    SetForwardShadowHooks(ForwardShadowHooks{});
    m_Graphics->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderScreenSpaceShadows).m_Shader = 0;
}

// Three nodes separate the two conditions: a receiver with a caster pass, a non-receiver with one,
// and a receiver without one. Asking for all entries lifts the receiver condition, but the node
// without a caster pass stays out in both cases.
TEST_F(DepthTextureTest, LeftoverDepthDrawsShadowReceiversWithACasterPassUnlessAllEntriesAreAsked)
{
    Shader& caster = MakeLightModeShader("Test/Caster", {"FORWARDBASE", "SHADOWCASTER"});
    Shader& plain = MakeLightModeShader("Test/Plain", {"FORWARDBASE"});
    SharedMaterialData* casterMaterial = MakeMaterial(caster);
    SharedMaterialData* plainMaterial = MakeMaterial(plain);
    const uint32_t receiver = AddNode(Vector3f(0, 0, 5), {{casterMaterial, -1}});
    const uint32_t nonReceiver = AddNode(Vector3f(0, 0, 6), {{casterMaterial, -1}});
    const uint32_t noCaster = AddNode(Vector3f(0, 0, 7), {{plainMaterial, -1}});
    m_Queue.GetNodes()[receiver].rendererFlags |= RenderNode::kReceiveShadows;
    m_Queue.GetNodes()[noCaster].rendererFlags |= RenderNode::kReceiveShadows;
    (void)nonReceiver;
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    // Left empty on purpose: the test compares their addresses with those the device was given and
    // doesn't look inside.
    RenderSurfaceBase color = {};
    RenderSurfaceBase depth = {};

    struct Case
    {
        bool allEntries;
        std::vector<uint32_t> drawn;
    };
    const Case cases[] = {{false, {receiver}}, {true, {receiver, nonReceiver}}};
    for (const Case& c : cases)
    {
        RecordedDraws().clear();
        m_Capture.renderTargetSetups.clear();
        // A bias other than zero is set first, so the zeros read back below prove that the pass
        // reset it.
        m_Capture.SetGlobalDepthBias(0.25f, 1.0f);
        DrawLeftoverDepth(context, nullptr, &context.opaqueList, &color, &depth, c.allEntries, GetDefaultPassContext());
        std::vector<uint32_t> drawn;
        for (const RecordedNodeDraw& draw : RecordedDraws())
            drawn.push_back(draw.nodeIndex);
        // Sorted because the check is about which nodes draw and not in what order. The expected
        // lists are already ascending, as node indices follow the order of adding.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(c.drawn, drawn) << c.allEntries;
        ASSERT_FALSE(m_Capture.renderTargetSetups.empty());
        EXPECT_EQ(&color, m_Capture.renderTargetSetups.front().color[0]);
        EXPECT_EQ(&depth, m_Capture.renderTargetSetups.front().depth);
        // Starting at -1 makes sure that a zero found below was written by the getter.
        float bias = -1.0f, slope = -1.0f;
        m_Capture.GetGlobalDepthBias(bias, slope);
        EXPECT_EQ(0.0f, bias);
        EXPECT_EQ(0.0f, slope);
    }
    // An empty or missing list touches nothing.
    m_Capture.ClearCalls();
    // Both calls ask for all entries, so the lack of entries is the one thing that can stop them.
    // Even setting a render target would be recorded and fail the check.
    DrawList empty(kMemTempAlloc);
    DrawLeftoverDepth(context, nullptr, &empty, &color, &depth, true, GetDefaultPassContext());
    DrawLeftoverDepth(context, nullptr, nullptr, &color, &depth, true, GetDefaultPassContext());
    EXPECT_TRUE(m_Capture.GetCalls().empty());
}

// Hands the pass an explicit order, the reverse of the list, and expects the draws to follow it.
// The texture is cleared exactly once, and the entry without a base pass is skipped without
// upsetting the rest.
TEST_F(DepthTextureTest, PrePassBaseDepthDrawsTheBasePassesInTheGivenOrder)
{
    // Needed for its side effect, as NewCamera makes the stack current that lends the depth
    // texture.
    Camera& camera = NewCamera();
    (void)camera;
    // Two base passes with a final pass between them: a search that stops at the first match would
    // draw the object once instead of twice.
    Shader& prePass = MakeLightModeShader("Test/PrePass", {"PREPASSBASE", "PREPASSFINAL", "PREPASSBASE"});
    Shader& forward = MakeLightModeShader("Test/ForwardOnly", {"FORWARDBASE"});
    SharedMaterialData* prePassMaterial = MakeMaterial(prePass);
    SharedMaterialData* forwardMaterial = MakeMaterial(forward);
    AddNode(Vector3f(0, 0, 5), {{prePassMaterial, -1}});
    AddNode(Vector3f(0, 0, 6), {{forwardMaterial, -1}});
    AddNode(Vector3f(0, 0, 7), {{prePassMaterial, -1}});
    CameraLoopContext& context = MakeContext(kTransparencySortPerspective);
    BuildDrawLists(context, nullptr, 0);
    // The order below holds positions 0 to 2, which are valid only if the list has three entries.
    ASSERT_EQ(3u, context.opaqueList.size());
    dynamic_array<uint32_t> order(kMemTempAlloc);
    // Tests before it decrements, so an unsigned counter can run down to zero: the body sees 2, 1
    // and 0. These are positions in the opaque list, which here match the node indices.
    for (uint32_t i = 3; i-- > 0;)
        order.push_back(i);
    RenderTexture* texture = RenderPrePassBaseDepth(context, context.opaqueList, order, GetDefaultPassContext());
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Deferred BasePassDepth", texture->GetName());
    EXPECT_EQ(2, texture->GetDesc().depthBufferFormat);
    ASSERT_EQ(1u, m_Capture.clearColors.size());
    EXPECT_EQ(0.0f, m_Capture.clearColors[0].a);
    std::vector<uint32_t> drawn;
    for (const RecordedNodeDraw& draw : RecordedDraws())
        drawn.push_back(draw.nodeIndex);
    // Two base passes per pre-pass object, the forward-only object left out, in the given order.
    EXPECT_EQ((std::vector<uint32_t>{2, 2, 0, 0}), drawn);
}
