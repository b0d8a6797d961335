#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingResults.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Graphics/TextureStreaming/TextureStreamingTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// The full chain of a 64 x 64 RGBA32 texture.
constexpr uint32_t kChainBytes = 21844;

// Uploads again read the streamed pixels from a real file, on the read manager's thread. The upload
// manager lasts for the process and keeps what earlier cases left in it (the staging settings of its
// last time slice, its read slots and ring), which changes when reads start: each case begins on a
// fresh one, as a start does, and leaves a fresh one.
class TextureStreamingUploadTest : public TextureStreamingManagerTest
{
protected:
    void SetUp() override
    {
        RenewAsyncUploadManager();
        TextureStreamingManagerTest::SetUp();
    }
    void TearDown() override
    {
        TextureStreamingManagerTest::TearDown();
        RenewAsyncUploadManager();
    }
    static void RenewAsyncUploadManager()
    {
        DestroyAsyncUploadManager();
        CreateAsyncUploadManager();
    }

    std::vector<Texture2D*> StreamedTextures(int32_t count)
    {
        const std::string path = m_Folder / "textures.resS";
        WriteTestFile(path, std::string(kChainBytes * count, 'p'));
        std::vector<Texture2D*> textures;
        for (int32_t i = 0; i < count; ++i)
        {
            Texture2D& texture = NewTexture();
            texture.SetIsReadable(false);
            StreamingInfo& info = texture.GetStreamDataForUpdate();
            info.path = path.c_str();
            info.offset = kChainBytes * i;
            info.size = kChainBytes;
            textures.push_back(&texture);
        }
        return textures;
    }

    int32_t CountRequested(int32_t level) const
    {
        int32_t count = 0;
        for (const StreamingTexture& record : Data().GetTextures())
            if (!record.IsFree() && record.IsUploadInFlight() && record.GetRequestedLevel() == level)
                ++count;
        return count;
    }

    void FinishUploads(const std::vector<Texture2D*>& textures)
    {
        for (Texture2D* texture : textures)
            if (!texture->IsAsyncUploadDone())
                GetAsyncUploadManager()->WaitForUpload(&m_Device, texture->GetAsyncUploadHandle(),
                                                       AsyncUploadSettings());
        for (Texture2D* texture : textures)
            ASSERT_TRUE(texture->IsAsyncUploadDone());
    }

    // A camera inside every renderer's bounds: each texture wants full resolution.
    void UpdateWithCameraAtOrigin()
    {
        m_Manager->AddCamera(StreamingCamera{0, Vector3f(0.0f, 0.0f, 0.0f), 60.0f, 1080, 0.0f});
        m_Manager->Update();
    }

    TemporaryFolder m_Folder;
};
} // namespace

TEST_F(TextureStreamingUploadTest, LoadsFollowTheJobOneFrameLaterWithinTheRequestLimit)
{
    const std::vector<Texture2D*> textures = StreamedTextures(3);
    m_Manager->SetStreamingActive(true);
    m_Manager->SetMaxFileIORequests(2);
    for (Texture2D* texture : textures)
    {
        NewRenderer(*texture);
        ASSERT_EQ(2, m_Manager->GetLoadedMipLevel(*texture));
    }

    UpdateWithCameraAtOrigin();
    EXPECT_EQ(0, m_Manager->GetPendingLoads());
    // Two requests at a time: the third waits for a later list.
    EXPECT_EQ(2, m_Manager->GetResults().loadListLength);
    UpdateWithCameraAtOrigin();
    EXPECT_EQ(2, m_Manager->GetPendingLoads());
    EXPECT_EQ(2, m_Manager->GetLoadCount());
    EXPECT_EQ(2, CountRequested(0));
    // Uploads reach the device only in the upload manager's time slices: both are still on their
    // way, so the third load waits although the new list names it.
    UpdateWithCameraAtOrigin();
    EXPECT_EQ(1, m_Manager->GetResults().loadListLength);
    EXPECT_EQ(2, m_Manager->GetPendingLoads());
    EXPECT_EQ(0, m_Manager->GetLoadCount());
    EXPECT_EQ(2, CountRequested(0));

    FinishUploads(textures);
    UpdateWithCameraAtOrigin();
    int32_t atFull = 0;
    for (Texture2D* texture : textures)
        atFull += m_Manager->GetLoadedMipLevel(*texture) == 0 ? 1 : 0;
    EXPECT_EQ(2, atFull);
    EXPECT_EQ(1, m_Manager->GetPendingLoads());
    EXPECT_EQ(1, CountRequested(0));

    FinishUploads(textures);
    UpdateWithCameraAtOrigin();
    EXPECT_EQ(0, m_Manager->GetPendingLoads());
    for (Texture2D* texture : textures)
        EXPECT_EQ(0, m_Manager->GetLoadedMipLevel(*texture));
}

TEST_F(TextureStreamingUploadTest, ANoughtBudgetBringsEveryTextureBackToTheMasterLimit)
{
    const std::vector<Texture2D*> textures = StreamedTextures(3);
    m_Manager->SetStreamingActive(true);
    m_Manager->SetMaxFileIORequests(2);
    m_Manager->SetMemoryBudget(0.0f);
    EXPECT_FALSE(m_Manager->IsStreamingActive());

    m_Manager->Update();
    EXPECT_EQ(2, CountRequested(0));
    FinishUploads(textures);
    m_Manager->Update();
    EXPECT_EQ(1, CountRequested(0));
    FinishUploads(textures);
    m_Manager->Update();
    m_Manager->Update();
    EXPECT_EQ(0, m_Manager->GetPendingLoads());
    for (Texture2D* texture : textures)
        EXPECT_EQ(0, m_Manager->GetLoadedMipLevel(*texture));
}

// The quality level's "streamingMipmapsMemoryBudget" of 0 switches streaming off as the call does:
// textures that came up coarser than the master limit are brought to it, not to full resolution.
TEST_F(TextureStreamingUploadTest, ANoughtQualityBudgetBringsCoarserTexturesToANonZeroMasterLimit)
{
    const std::vector<Texture2D*> textures = StreamedTextures(2);
    Texture::SetMasterTextureLimit(1, false);
    QualitySetting level;
    level.streamingMipmapsActive = true;
    level.streamingMipmapsMaxLevelReduction = 3;
    level.streamingMipmapsMaxFileIORequests = 4;
    level.streamingMipmapsMemoryBudget = 0.0f;
    m_Manager->ApplyQualitySettings(level);
    EXPECT_FALSE(m_Manager->IsStreamingActive());
    for (Texture2D* texture : textures)
        ASSERT_GT(m_Manager->GetLoadedMipLevel(*texture), 1);

    m_Manager->Update();
    EXPECT_EQ(2, CountRequested(1));
    FinishUploads(textures);
    m_Manager->Update();
    m_Manager->Update();
    EXPECT_EQ(0, m_Manager->GetPendingLoads());
    for (Texture2D* texture : textures)
        EXPECT_EQ(1, m_Manager->GetLoadedMipLevel(*texture));
}
