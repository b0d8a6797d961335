#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include "Runtime/GfxDevice/TransientGfxBuffers.h"
#include "Runtime/Graphics/StereoRenderTexture.h"

namespace
{
RenderTexture* Borrow512()
{
    return GetRenderBufferManager().GetTempBuffer(512, 512, 2, 0, 0, 0, 1, 0);
}

bool CameraOf1334x750(int32_t& width, int32_t& height)
{
    width = 1334;
    height = 750;
    return true;
}
} // namespace

TEST_F(RenderTargetTest, BorrowsAreNamedWithTheCounterAndAReturnedOneComesBack)
{
    RenderTexture* first = Borrow512();
    RenderTexture* second = Borrow512();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_STREQ("TempBuffer 1 512x512", first->GetName());
    EXPECT_STREQ("TempBuffer 2 512x512", second->GetName());
    EXPECT_TRUE(first->IsCreated());
    GetRenderBufferManager().ReleaseTempBuffer(second);
    EXPECT_EQ(second, Borrow512());
    EXPECT_EQ(2u, GetRenderBufferManager().GetLentCount());
}

TEST_F(RenderTargetTest, PooledTextureIsDestroyedByTheFirstCollectionSixteenAfterItsReturn)
{
    RenderTexture* texture = Borrow512();
    const int32_t id = texture->GetInstanceID();
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    for (int32_t i = 1; i <= 15; ++i)
    {
        GetRenderBufferManager().GarbageCollect(15);
        ASSERT_NE(nullptr, InstanceIDToObject(id)) << "collection " << i;
    }
    GetRenderBufferManager().GarbageCollect(15);
    EXPECT_EQ(nullptr, InstanceIDToObject(id));
    EXPECT_EQ(0u, GetRenderBufferManager().GetPooledCount());
}

TEST_F(RenderTargetTest, CollectionWithAgeZeroDestroysEveryPooledTexture)
{
    RenderTexture* a = Borrow512();
    RenderTexture* b = GetRenderBufferManager().GetTempBuffer(64, 64, 0, 0, 0, 0, 1, 0);
    RenderTexture* kept = Borrow512();
    GetRenderBufferManager().ReleaseTempBuffer(a);
    GetRenderBufferManager().ReleaseTempBuffer(b);
    GetRenderBufferManager().GarbageCollect(0);
    EXPECT_EQ(0u, GetRenderBufferManager().GetPooledCount());
    EXPECT_TRUE(kept->IsCreated());
}

TEST_F(RenderTargetTest, ReleasingAScriptTextureIsReportedAndLeavesItAlone)
{
    RenderTexture& texture = NewRenderTexture();
    ASSERT_TRUE(texture.Create());
    GetRenderBufferManager().ReleaseTempBuffer(&texture);
    EXPECT_EQ(1u, CountLogged("Attempting to release a non-temporary RenderTexture as a temporary texture."));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(0u, GetRenderBufferManager().GetPooledCount());
}

TEST_F(RenderTargetTest, CameraRelativeSizesNeedACamera)
{
    RenderBufferManager::SetCameraPixelSizeFunction(nullptr);
    EXPECT_EQ(nullptr, GetRenderBufferManager().GetTempBuffer(-2, 0, 0, 0, 0, 0, 1, 0));
    RenderBufferManager::SetCameraPixelSizeFunction(&CameraOf1334x750);
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(-2, 0, 0, 0, 0, 0, 1, 0);
    RenderBufferManager::SetCameraPixelSizeFunction(nullptr);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(667, texture->GetDesc().width);
    EXPECT_EQ(750, texture->GetDesc().height);
}

TEST_F(RenderTargetTest, UnsatisfiableRequestsReturnNull)
{
    EXPECT_EQ(nullptr, GetRenderBufferManager().GetTempBuffer(256, 128, 0, 0, 0, kTempRTCubemap, 1, 0));
    EXPECT_EQ(nullptr, GetRenderBufferManager().GetTempBuffer(96, 96, 0, 0, 0, kTempRTCubemap, 1, 0));
    EXPECT_EQ(nullptr, GetRenderBufferManager().GetTempBuffer(64, 64, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(RenderTargetTest, StereoPairAllocatesOnceAndReleasesOnce)
{
    RenderTextureDesc desc;
    desc.width = desc.height = 128;
    StereoRenderTexture pair;
    pair.Release();
    EXPECT_EQ(1u, CountLogged("Can't release a temp StereoRenderTexture that is not allocated."));
    pair.Allocate(desc);
    RenderTexture* eye = pair.GetEyeTexture(0);
    ASSERT_NE(nullptr, eye);
    EXPECT_EQ(eye, pair.GetEyeTexture(1));
    pair.Allocate(desc);
    EXPECT_EQ(1u, CountLogged("StereoRenderTexture already allocated."));
    EXPECT_EQ(eye, pair.GetEyeTexture(0));
    EXPECT_EQ(1u, GetRenderBufferManager().GetLentCount());
    pair.Release();
    EXPECT_EQ(1u, GetRenderBufferManager().GetPooledCount());

    desc.surfaceUsage = 1;
    StereoRenderTexture perEye;
    perEye.Allocate(desc);
    EXPECT_NE(perEye.GetEyeTexture(0), perEye.GetEyeTexture(1));
}

TEST_F(RenderTargetTest, BorrowHintsEverySurfaceAndReturnMarksThem)
{
    RenderTexture* texture = Borrow512();
    ASSERT_NE(nullptr, texture);
    ASSERT_EQ(1u, m_Device.CountCalls("SetColorSurfaceClearValue"));
    EXPECT_EQ("ptr,0,1,0,1", m_Device.FindCall("SetColorSurfaceClearValue")->arguments);
    ASSERT_EQ(1u, m_Device.CountCalls("SetDepthSurfaceClearValue"));
    EXPECT_EQ("ptr,0,0,1,0,1", m_Device.FindCall("SetDepthSurfaceClearValue")->arguments);
    GetRenderBufferManager().ReleaseTempBuffer(texture);
    EXPECT_EQ(1u, m_Device.CountCalls("MarkColorSurface"));
    EXPECT_EQ(1u, m_Device.CountCalls("MarkDepthSurface"));
}

TEST_F(RenderTargetTest, GpuBuffersArePooledByKeyAndCollectedWithTheirIds)
{
    RenderBufferManager& manager = GetRenderBufferManager();
    GfxBuffer* compute = manager.GetTempGfxBuffer(1024, 0x10, 16);
    ASSERT_NE(nullptr, compute);
    EXPECT_EQ("1024,16,16,0", m_Device.FindCall("CreateBuffer")->arguments);
    EXPECT_EQ("ptr,null", m_Device.FindCall("InitBuffer")->arguments);
    EXPECT_EQ(1u, m_Device.CountCalls("CreateBufferID"));
    GfxBuffer* vertices = manager.GetTempGfxBuffer(1024, 0x1, 16);
    EXPECT_EQ(1u, m_Device.CountCalls("CreateBufferID"));
    manager.ReleaseTempGfxBuffer(compute);
    manager.ReleaseTempGfxBuffer(vertices);
    EXPECT_EQ(compute, manager.GetTempGfxBuffer(1024, 0x10, 16));
    GfxBuffer* wider = manager.GetTempGfxBuffer(1024, 0x10, 32);
    EXPECT_NE(compute, wider);
    EXPECT_EQ(3u, m_Device.CountCalls("CreateBuffer"));
    manager.ReleaseTempGfxBuffer(compute);

    for (int32_t i = 1; i <= 15; ++i)
        manager.GarbageCollect(15);
    EXPECT_EQ(0u, m_Device.CountCalls("DeleteBuffer"));
    manager.GarbageCollect(15);
    EXPECT_EQ(2u, m_Device.CountCalls("DeleteBuffer"));
    EXPECT_EQ(1u, m_Device.CountCalls("ReleaseBufferID"));
    EXPECT_EQ(0u, manager.GetPooledGfxBufferCount());
    // A lent buffer is the borrower's until it comes back; the pool's cleanup frees it then.
    manager.ReleaseTempGfxBuffer(wider);
}

TEST_F(RenderTargetTest, GpuBufferLargerThanTheDeviceCanAddressIsRefused)
{
    EXPECT_EQ(nullptr, GetRenderBufferManager().GetTempGfxBuffer((uint64_t(1) << 32) + 16, 0x1, 4));
    EXPECT_EQ(0u, m_Device.CountCalls("CreateBuffer"));
}

TEST_F(RenderTargetTest, PooledTextureDestroyedElsewhereIsSkippedByTheNextBorrow)
{
    RenderTexture* destroyed = Borrow512();
    RenderTexture* kept = Borrow512();
    GetRenderBufferManager().ReleaseTempBuffer(kept);
    GetRenderBufferManager().ReleaseTempBuffer(destroyed);
    DeleteObject(destroyed);
    EXPECT_EQ(kept, Borrow512());
    RenderTexture* fresh = Borrow512();
    ASSERT_NE(nullptr, fresh);
    EXPECT_STREQ("TempBuffer 3 512x512", fresh->GetName());
    EXPECT_EQ(0u, GetRenderBufferManager().GetPooledCount());
}

// On a device without scratch memory the frame's transient buffers are the manager's temporary ones.
TEST_F(RenderTargetTest, TransientBuffersAreBorrowedFromThePoolAndReturnedAtTheEndOfTheFrame)
{
    RecordingGfxDevice gles(kGfxRendererOpenGLES3x);
    SetGfxDevice(&gles);
    InitializeRenderBufferManager();
    RenderBufferManager& manager = GetRenderBufferManager();
    const DynamicBufferHandle handle = AllocateTransientGfxBuffer(gles, kDynamicBufferIndex, 3000);
    ASSERT_NE(nullptr, handle.buffer);
    EXPECT_EQ("4096,0,2,0", gles.FindCall("CreateBuffer")->arguments);
    EXPECT_EQ(0u, manager.GetPooledGfxBufferCount());
    ProcessPendingGfxBufferReleases();
    EXPECT_EQ(1u, manager.GetPooledGfxBufferCount());
    EXPECT_EQ(handle.buffer, AllocateTransientGfxBuffer(gles, kDynamicBufferIndex, 4000).buffer);
    EXPECT_EQ(1u, gles.CountCalls("CreateBuffer"));
    CleanupRenderBufferManager();
    EXPECT_EQ(1u, gles.CountCalls("DeleteBuffer"));
    ReleaseAllDynamicBuffers();
    SetGfxDevice(&m_Device);
}
