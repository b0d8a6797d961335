/*
 * Builds the small engine that the manager tests run in and the scene objects they stream. SetUp
 * brings up types, messages, graphics capabilities and the device in that order and installs
 * streaming last; TearDown removes streaming first and the device near the end. NewTexture and
 * NewRenderer rely on this state, so they work only between the two.
 */
#include "Tests/Runtime/Graphics/TextureStreaming/TextureStreamingTestSupport.h"
#include <cstdarg>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"

namespace
{
// Has static storage because objects return its address as their type; each SetUp registers it
// anew.
Vuruz::Type s_TestRendererType;
// An unused renderer row, so the test type owns it.
constexpr uint32_t kTestRendererType = 4;

bool IgnoreLog(LogType, const char*, va_list)
{
    return true;
}
} // namespace

StreamingTestRenderer::StreamingTestRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kTestRendererType, label, mode)
{
}

const Vuruz::Type* StreamingTestRenderer::GetType() const
{
    return &s_TestRendererType;
}

void TextureStreamingManagerTest::SetUp()
{
    RestartTestEngine(EngineStart::kRegistered);
    // The test class has to be registered before the types are initialized below. The factory
    // given here is what lets AddComponentInternal create the renderer from its type alone.
    RegisterTestClass(s_TestRendererType, "StreamingTestRenderer", 920233, &TypeRecords::Renderer,
                      &NativeObjectFactory<StreamingTestRenderer>);
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    GetMessageHandler().SetRootType(&TypeRecords::Object);
    GetMessageHandler().Initialize();
    TypeManager::Get().CallInitializeClass();
    ResetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // Every format is marked as usable for sampling, so that creating a texture does not depend on
    // what the recording device supports.
    for (uint32_t& usage : caps.formatUsage)
        usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
    caps.npotSupport = 2;
    caps.maxTextureSize = kMaxTextureSize2D;
    SetGfxDevice(&m_Device);
    SetPrintHook(&IgnoreLog);
    InstallTextureStreaming();
    // Fetched only after the installation; the pointer must not be used once TearDown has removed
    // streaming.
    m_Manager = GetTextureStreamingManager();
}

void TextureStreamingManagerTest::TearDown()
{
    RemoveTextureStreaming();
    // The limit is static, so a value set by one test would otherwise carry over into the next.
    Texture::SetMasterTextureLimit(0, false);
    dynamic_array<Object*> objects(kMemTempAlloc);
    // Destroying a game object destroys its components: look again after each one.
    for (;;)
    {
        objects.clear();
        Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
        if (objects.empty())
            break;
        // Only the first entry is used, since destroying it may leave the other pointers of the
        // list dangling.
        DestroyObjectInternal(objects[0]);
    }
    // Meshes, materials and textures belong to no game object and are still alive here. They have
    // to go while their types are still set up.
    DeleteAllObjects();
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    CleanupObjectUnit();
    SetPrintHook(nullptr);
    // The device is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
}

Texture2D& TextureStreamingManagerTest::NewTexture(bool flag, bool mips, bool streamed)
{
    Texture2D& texture = NewObject<Texture2D>();
    // The flag and the stream path are set before InitTexture, so that all three conditions are
    // already settled when the texture is initialized.
    texture.SetStreamingMipmaps(flag, 0);
    if (streamed)
        texture.GetStreamDataForUpdate().path = "archive:/texture.resS";
    EXPECT_TRUE(texture.InitTexture(64, 64, kTexFormatRGBA32, mips ? uint32_t(kTextureCreateMipChain) : 0u));
    return texture;
}

StreamingTestRenderer& TextureStreamingManagerTest::NewRenderer(Texture2D& texture)
{
    GameObject& gameObject = CreateGameObject("Streamed", "Transform", "MeshFilter", nullptr);
    Mesh& mesh = NewObject<Mesh>();
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    // The coordinates equal the x and y of the vertices, so the texture spans exactly one unit of
    // the mesh.
    const float uvs[6] = {0, 0, 1, 0, 0, 1};
    mesh.SetVertices(positions, 3);
    mesh.SetUVs(0, uvs, 2, 3);
    gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(mesh.GetInstanceID());
    Material& material = NewObject<Material>();
    material.GetSavedPropertiesForUpdate().m_TexEnvs[FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(&texture);
    StreamingTestRenderer& renderer = *static_cast<StreamingTestRenderer*>(
        GameObject::AddComponentInternal(gameObject, &s_TestRendererType, nullptr, nullptr, nullptr));
    // The count comes first: slot 0 has to exist before a material can be put into it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterialSlot(0, PPtr<Material>(&material));
    return renderer;
}
