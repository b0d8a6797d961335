/*
 * Drives the streaming manager through its public calls and the per-frame update hook, with no
 * texture data read. The tests follow textures and renderers as they register, move between
 * records and leave, and check how switches, budget and limits combine. The fixture installs a new
 * manager with streaming switched off, so objects made before SetStreamingActive join at that call
 * and later ones join as they appear.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Graphics/TextureStreaming/TextureStreamingTestSupport.h"

TEST_F(TextureStreamingManagerTest, TexturesRegisterOnActivationAndOnlyChainsWithStreamedDataStream)
{
    struct Case
    {
        bool flag;
        bool mips;
        bool streamed;
        bool streams;
    };
    // The first row meets all three conditions; each of the others breaks exactly one, so a
    // missing check for any of them shows up as a wrong row.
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
        // Textures that do not stream receive an index as well; they differ in being counted as
        // non-streaming memory and in having all their mips loaded.
        EXPECT_LE(0, textures[i]->GetStreamingIndex()) << i;
        // Streaming textures start with the mips the manager leaves out.
        EXPECT_EQ(cases[i].streams ? 2 : 0, m_Manager->GetLoadedMipLevel(*textures[i])) << i;
    }

    for (Texture2D* texture : textures)
    {
        EXPECT_TRUE(m_Manager->RemoveTexture(*texture));
        // A second removal must report false and change nothing, otherwise the memory total
        // checked below would be reduced twice.
        EXPECT_FALSE(m_Manager->RemoveTexture(*texture));
        EXPECT_EQ(-1, texture->GetStreamingIndex());
    }
    EXPECT_EQ(0u, m_Manager->GetNonStreamingMemory());
    EXPECT_EQ(0, m_Manager->GetStreamingTextureCount());
    // Only the streaming texture had a record in the streaming data, so the four removals free
    // just one.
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
        // Both setters run in each case because the manager keeps its state from one case to the
        // next.
        m_Manager->SetStreamingActive(c.active);
        m_Manager->SetMemoryBudget(c.budget);
        EXPECT_EQ(c.streaming, m_Manager->IsStreamingActive()) << c.active << " " << c.budget;
    }
    // The budget is given in MiB as a fraction and kept in bytes: the 0.5 of the last case is
    // 524288.
    EXPECT_EQ(512u * 1024u, m_Manager->GetMemoryBudget());

    // The budget is not set here, so the 512 MiB expected below come from the default of the
    // quality level and replace the half MiB of the loop.
    QualitySetting level;
    level.streamingMipmapsActive = true;
    level.streamingMipmapsMaxLevelReduction = 3;
    m_Manager->ApplyQualitySettings(level);
    EXPECT_EQ(512ull * 1024 * 1024, m_Manager->GetMemoryBudget());
    EXPECT_EQ(3, m_Manager->GetStreamingMipSkip());
    // The skip is the larger of the level reduction and the master limit: 3 against 0 before, 3
    // against 5 now. The limit is static and outlives the test unless TearDown resets it.
    Texture::SetMasterTextureLimit(5, false);
    EXPECT_EQ(5, m_Manager->GetStreamingMipSkip());
}

TEST_F(TextureStreamingManagerTest, RenderersPerFrameTakesOnlyPositiveCountsWhileStreaming)
{
    // Streaming is still off, so the call is ignored and the count stays at 512.
    m_Manager->SetRenderersPerFrame(7);
    EXPECT_EQ(512, m_Manager->GetRenderersPerFrame());
    m_Manager->SetStreamingActive(true);
    // Zero and negative counts are ignored rather than clamped, which leaves the former value in
    // place.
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
    StreamingTestRenderer& a = NewRenderer(first);
    m_Manager->SetStreamingActive(true);
    StreamingTestRenderer& b = NewRenderer(second);
    ASSERT_EQ(0, a.GetTextureStreamingIndex());
    ASSERT_EQ(1, b.GetTextureStreamingIndex());
    // With one renderer per frame each update handles a single batch, so the two renderers take
    // turns and a full round takes two updates.
    m_Manager->SetRenderersPerFrame(1);

    GetPlayerFrameServices().textureStreamingUpdate();
    EXPECT_EQ(1, ReferenceCount(a));
    EXPECT_EQ(first.GetStreamingIndex(), FirstReferencedTexture(a));
    // The renderer is registered but its batch has not had its turn, so it refers to no texture
    // yet.
    EXPECT_EQ(0, ReferenceCount(b));
    GetPlayerFrameServices().textureStreamingUpdate();
    EXPECT_EQ(1, ReferenceCount(b));
    EXPECT_EQ(second.GetStreamingIndex(), FirstReferencedTexture(b));

    // The renderer's own material instance now shows the second texture.
    Material* instance = Material::GetInstanceForRenderer(a.GetMaterialSlot(0), a, true);
    ASSERT_NE(nullptr, instance);
    a.SetMaterialSlot(0, PPtr<Material>(instance));
    instance->SetTexture(FastPropertyName("_MainTex"), &second);
    // A material change drops the references at once; they are built again only when the
    // renderer's batch comes up, which is the next update since the round starts over.
    EXPECT_EQ(0, ReferenceCount(a));
    GetPlayerFrameServices().textureStreamingUpdate();
    EXPECT_EQ(1, ReferenceCount(a));
    EXPECT_EQ(second.GetStreamingIndex(), FirstReferencedTexture(a));

    // Leaving the scene moves the last record into the freed slot.
    a.SetEnabled(false);
    EXPECT_EQ(-1, a.GetTextureStreamingIndex());
    // Indices are not stable: b moved from 1 to 0, and the renderer itself has to be told so, or
    // it would go on using a record that is gone.
    EXPECT_EQ(0, b.GetTextureStreamingIndex());
    EXPECT_EQ(1u, Data().GetRenderers().size());
}
