#include <gtest/gtest.h>
#include <cstdarg>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingData.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/BaseClasses/DeleteAllObjects.h"

namespace
{
Vuruz::Type s_TestRendererType;
constexpr uint32_t kTestRendererType = 4;

class TestRenderer : public Renderer
{
public:
    TestRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kTestRendererType, label, mode) {}
    const Vuruz::Type* GetType() const override { return &s_TestRendererType; }
};

bool IgnoreLog(LogType, const char*, va_list)
{
    return true;
}

class TextureStreamingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeRegistrationDesc desc = {};
        desc.init.base = &TypeRecords::Renderer;
        desc.init.factory = &NativeObjectFactory<TestRenderer>;
        desc.init.className = "StreamingTestRenderer";
        desc.init.classNamespace = "";
        desc.init.module = "Tests";
        desc.init.persistentTypeID = 920233;
        desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
        desc.type = &s_TestRendererType;
        TypeManager::Get().RegisterType(desc);
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
        TypeManager::Get().CallInitializeClass();
        ResetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        for (uint32_t& usage : caps.formatUsage)
            usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
        caps.npotSupport = 2;
        caps.maxTextureSize = kMaxTextureSize2D;
        SetGfxDevice(&m_Device);
        SetPrintHook(&IgnoreLog);
        InstallTextureStreaming();
        m_Manager = GetTextureStreamingManager();
    }

    void TearDown() override
    {
        RemoveTextureStreaming();
        Texture::SetMasterTextureLimit(0, false);
        dynamic_array<Object*> objects(kMemTempAlloc);
        for (;;)
        {
            objects.clear();
            Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
            if (objects.empty())
                break;
            DestroyObjectInternal(objects[0]);
        }
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        SetPrintHook(nullptr);
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    template <class T> static T& NewObject()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }

    // A 64 x 64 texture with a full chain, streamed from a resource file; variants leave one of the
    // three conditions out.
    static Texture2D& NewTexture(bool flag = true, bool mips = true, bool streamed = true)
    {
        Texture2D& texture = NewObject<Texture2D>();
        texture.SetStreamingMipmaps(flag, 0);
        if (streamed)
            texture.GetStreamDataForUpdate().path = "archive:/texture.resS";
        EXPECT_TRUE(texture.InitTexture(64, 64, kTexFormatRGBA32, mips ? uint32_t(kTextureCreateMipChain) : 0u));
        return texture;
    }

    // A game object with a mesh that has texture coordinates and a renderer whose material shows
    // the texture as "_MainTex".
    TestRenderer& NewRenderer(Texture2D& texture)
    {
        GameObject& gameObject = CreateGameObject("Streamed", "Transform", "MeshFilter", nullptr);
        Mesh& mesh = NewObject<Mesh>();
        const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
        const float uvs[6] = {0, 0, 1, 0, 0, 1};
        mesh.SetVertices(positions, 3);
        mesh.SetUVs(0, uvs, 2, 3);
        gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(mesh.GetInstanceID());
        Material& material = NewObject<Material>();
        material.GetSavedPropertiesForUpdate().m_TexEnvs[FastPropertyName("_MainTex")].m_Texture =
            PPtr<Texture>(&texture);
        TestRenderer& renderer = *static_cast<TestRenderer*>(
            GameObject::AddComponentInternal(gameObject, &s_TestRendererType, nullptr, nullptr, nullptr));
        renderer.SetMaterialCount(1);
        renderer.SetMaterialSlot(0, PPtr<Material>(&material));
        return renderer;
    }

    const TextureStreamingData& Data() const { return m_Manager->GetData(); }
    int32_t ReferenceCount(const Renderer& renderer) const
    {
        return Data().GetRenderers()[renderer.GetTextureStreamingIndex()].GetReferenceCount();
    }
    int32_t FirstReferencedTexture(const Renderer& renderer) const
    {
        return Data().GetReferences(renderer.GetTextureStreamingIndex())[0].textureIndex;
    }

    RecordingGfxDevice m_Device;
    TextureStreamingManager* m_Manager = nullptr;
};
} // namespace

TEST_F(TextureStreamingManagerTest, TexturesRegisterOnActivationAndOnlyChainsWithStreamedDataStream)
{
    struct Case
    {
        bool flag;
        bool mips;
        bool streamed;
        bool streams;
    };
    const Case cases[] = {{true, true, true, true},
                          {false, true, true, false},
                          {true, false, true, false},
                          {true, true, false, false}};
    std::vector<Texture2D*> textures;
    for (const Case& c : cases)
        textures.push_back(&NewTexture(c.flag, c.mips, c.streamed));
    // Nothing registers before streaming was first switched on.
    for (Texture2D* texture : textures)
        EXPECT_EQ(-1, texture->GetStreamingIndex());

    m_Manager->SetStreamingActive(true);
    ASSERT_TRUE(m_Manager->IsStreamingActive());
    EXPECT_EQ(1, m_Manager->GetStreamingTextureCount());
    // Single-mip RGBA32 64 x 64 is 16384 bytes; the chains add a third.
    EXPECT_EQ(21844u + 16384u + 21844u, m_Manager->GetNonStreamingMemory());
    for (size_t i = 0; i < textures.size(); ++i)
    {
        EXPECT_LE(0, textures[i]->GetStreamingIndex()) << i;
        // Streaming textures start with the mips the manager leaves out.
        EXPECT_EQ(cases[i].streams ? 2 : 0, m_Manager->GetLoadedMipLevel(*textures[i])) << i;
    }

    for (Texture2D* texture : textures)
    {
        EXPECT_TRUE(m_Manager->RemoveTexture(*texture));
        EXPECT_FALSE(m_Manager->RemoveTexture(*texture));
        EXPECT_EQ(-1, texture->GetStreamingIndex());
    }
    EXPECT_EQ(0u, m_Manager->GetNonStreamingMemory());
    EXPECT_EQ(0, m_Manager->GetStreamingTextureCount());
    EXPECT_EQ(1, Data().GetFreeTextureCount());

    // Registered again as it is re-initialised; the freed record is taken.
    NewTexture();
    EXPECT_EQ(1, m_Manager->GetStreamingTextureCount());
    EXPECT_EQ(0, Data().GetFreeTextureCount());
}

TEST_F(TextureStreamingManagerTest, StreamingNeedsTheSwitchAndABudgetAndSkipsAtLeastTheMasterLimit)
{
    struct Case
    {
        bool active;
        float budget;
        bool streaming;
    };
    const Case cases[] = {{true, 512.0f, true}, {false, 512.0f, false}, {true, 0.0f, false}, {true, 0.5f, true}};
    for (const Case& c : cases)
    {
        m_Manager->SetStreamingActive(c.active);
        m_Manager->SetMemoryBudget(c.budget);
        EXPECT_EQ(c.streaming, m_Manager->IsStreamingActive()) << c.active << " " << c.budget;
    }
    EXPECT_EQ(512u * 1024u, m_Manager->GetMemoryBudget());

    QualitySetting level;
    level.streamingMipmapsActive = true;
    level.streamingMipmapsMaxLevelReduction = 3;
    m_Manager->ApplyQualitySettings(level);
    EXPECT_EQ(512ull * 1024 * 1024, m_Manager->GetMemoryBudget());
    EXPECT_EQ(3, m_Manager->GetStreamingMipSkip());
    Texture::SetMasterTextureLimit(5, false);
    EXPECT_EQ(5, m_Manager->GetStreamingMipSkip());
}

TEST_F(TextureStreamingManagerTest, RenderersPerFrameTakesOnlyPositiveCountsWhileStreaming)
{
    m_Manager->SetRenderersPerFrame(7);
    EXPECT_EQ(512, m_Manager->GetRenderersPerFrame());
    m_Manager->SetStreamingActive(true);
    m_Manager->SetRenderersPerFrame(0);
    m_Manager->SetRenderersPerFrame(-3);
    EXPECT_EQ(512, m_Manager->GetRenderersPerFrame());
    m_Manager->SetRenderersPerFrame(7);
    EXPECT_EQ(7, m_Manager->GetRenderersPerFrame());
}

TEST_F(TextureStreamingManagerTest, RenderersRebuildTheirTexturesInTheirOwnBatchAndAfterMaterialChanges)
{
    Texture2D& first = NewTexture();
    Texture2D& second = NewTexture();
    // Existing renderers in the scene join on activation; later ones as they enter it.
    TestRenderer& a = NewRenderer(first);
    m_Manager->SetStreamingActive(true);
    TestRenderer& b = NewRenderer(second);
    ASSERT_EQ(0, a.GetTextureStreamingIndex());
    ASSERT_EQ(1, b.GetTextureStreamingIndex());
    m_Manager->SetRenderersPerFrame(1);

    GetPlayerFrameServices().textureStreamingUpdate();
    EXPECT_EQ(1, ReferenceCount(a));
    EXPECT_EQ(first.GetStreamingIndex(), FirstReferencedTexture(a));
    EXPECT_EQ(0, ReferenceCount(b));
    GetPlayerFrameServices().textureStreamingUpdate();
    EXPECT_EQ(1, ReferenceCount(b));
    EXPECT_EQ(second.GetStreamingIndex(), FirstReferencedTexture(b));

    // The renderer's own material instance now shows the second texture.
    Material* instance = Material::GetInstanceForRenderer(a.GetMaterialSlot(0), a, true);
    ASSERT_NE(nullptr, instance);
    a.SetMaterialSlot(0, PPtr<Material>(instance));
    instance->SetTexture(FastPropertyName("_MainTex"), &second);
    EXPECT_EQ(0, ReferenceCount(a));
    GetPlayerFrameServices().textureStreamingUpdate();
    EXPECT_EQ(1, ReferenceCount(a));
    EXPECT_EQ(second.GetStreamingIndex(), FirstReferencedTexture(a));

    // Leaving the scene moves the last record into the freed slot.
    a.SetEnabled(false);
    EXPECT_EQ(-1, a.GetTextureStreamingIndex());
    EXPECT_EQ(0, b.GetTextureStreamingIndex());
    EXPECT_EQ(1u, Data().GetRenderers().size());
}
