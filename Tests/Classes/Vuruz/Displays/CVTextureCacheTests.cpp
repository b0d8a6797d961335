/*
 * Drives the texture cache functions on both rendering APIs: a cache that cannot be made, an
 * OpenGL ES texture read back through a framebuffer, and a Metal texture compared with its
 * buffer's memory. The fixture selects OpenGL ES 3 for each test, and a test that needs Metal
 * overwrites the selected value before it makes a cache. A test that makes objects releases them
 * in reverse order: texture, buffer, then cache.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Vuruz/CVTextureCache.h"
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/GlesHelper.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/PixelBuffers/PixelBuffer.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Tests/Classes/Vuruz/Displays/DisplayTestSupport.h"

namespace
{
class CVTextureCacheTest : public ::testing::Test
{
protected:
    // The display manager, the Metal device and the backend registration outlive a fixture, so
    // they are put back here and the next test starts without this one's display.
    void TearDown() override
    {
        DisplayManager::DestroyForTests();
        // The Metal test passes a device that lives on its own stack, so the pointer is cleared
        // once the test body has returned.
        SetCVTextureCacheMetalDevice(nullptr, 80);
        RegisterDisplaySurfaceBackend(apiOpenGLES3, nullptr);
    }
    // The return value is the captured text, so the cache itself comes back through the pointer.
    static std::string NewCacheOutput(void** cache)
    {
        testing::internal::CaptureStdout();
        *cache = NewCVTextureCache();
        return testing::internal::GetCapturedStdout();
    }

    SelectedAPIScope api{apiOpenGLES3};
};

TEST_F(CVTextureCacheTest, AFailedCacheNamesTheGLESCallWithoutALineFeedOnEitherAPI)
{
    // OpenGL ES before the main display has a surface (no context), Metal without a device.
    for (int32_t code : {int32_t(apiOpenGLES3), int32_t(apiMetal)})
    {
        SelectedAPIScope::SelectedAPI() = code;
        // A non-null start value gives the null check below a meaning: it passes only if the
        // failed creation really returned null.
        void* cache = reinterpret_cast<void*>(1);
        EXPECT_EQ("Error at CVOpenGLESTextureCacheCreate: -6661", NewCacheOutput(&cache)) << code;
        EXPECT_EQ(nullptr, cache);
    }
}

TEST_F(CVTextureCacheTest, OnOpenGLESTheBGRABufferIsUploadedAsRGBA)
{
    // The context comes first, then the helper with every extension reported as present, then the
    // backend; initRendering runs last, once the window and view are attached.
    InstallGLESContextServices();
    ASSERT_TRUE(GLESContext_InitMain());
    InitRenderingGLES(apiOpenGLES3, [](const char*) { return true; });
    RegisterDisplaySurfaceBackendGLES();
    Window* window = new Window(CGRectMake(0, 0, 4, 4));
    View* view = new View(CGRectMake(0, 0, 4, 4));
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    main->createWithWindow(window, view);
    main->initRendering();
    void* cache = nullptr;
    EXPECT_EQ("", NewCacheOutput(&cache));
    ASSERT_NE(nullptr, cache);
    void* buffer = NewPixelBufferForCVTextureCache(2, 1);
    ASSERT_NE(nullptr, buffer);
    // Eight different values, so a swapped channel shows: the first pixel 30, 20, 10, 40 must read
    // back as 10, 20, 30, 40, with alpha in place.
    const uint8_t bgra[8] = {30, 20, 10, 40, 3, 2, 1, 4};
    std::copy(bgra, bgra + 8, static_cast<PixelBuffer*>(static_cast<CVObject*>(buffer))->GetBaseAddress());
    void* texture = CreateTextureFromCVTextureCache(cache, buffer, 2, 1);
    ASSERT_NE(nullptr, texture);
    const uint32_t name = GetGLTextureFromCVTextureCache(texture);
    ASSERT_NE(0u, name);
    // The general getter gives the same GL name, widened to a pointer.
    EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(name)), GetTextureFromCVTextureCache(texture));

    // OpenGL ES cannot read a texture's pixels directly, so the texture is attached to a temporary
    // framebuffer and read from there.
    const GLFunctions& gl = *GetPlatformGLFunctions();
    uint32_t framebuffer = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(0x8D40, framebuffer);
    gl.framebufferTexture2D(0x8D40, 0x8CE0, 0x0DE1, name, 0);
    std::vector<uint8_t> rgba(8, 0);
    gl.readPixels(0, 0, 2, 1, 0x1908, 0x1401, rgba.data());
    gl.bindFramebuffer(0x8D40, 0);
    gl.deleteFramebuffers(1, &framebuffer);
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 40, 1, 2, 3, 4}), rgba);

    ReleaseCVObject(texture);
    ReleaseCVObject(buffer);
    ReleaseCVObject(cache);
    view->Release();
    window->Release();
}

TEST_F(CVTextureCacheTest, OnMetalTheTextureSharesTheBuffersMemoryInTheMainDisplaysFormat)
{
    // The fixture's scope reads this value on each call, so writing it is enough to switch the
    // API.
    SelectedAPIScope::SelectedAPI() = apiMetal;
    MTLDevice device;
    SetCVTextureCacheMetalDevice(&device, MTLPixelFormatBGRA8Unorm_sRGB);
    void* cache = nullptr;
    EXPECT_EQ("", NewCacheOutput(&cache));
    ASSERT_NE(nullptr, cache);
    void* buffer = nullptr;
    void* texture = CreatePixelBufferTextureFromCVTextureCache(cache, 2, 2, &buffer);
    ASSERT_NE(nullptr, texture);
    ASSERT_NE(nullptr, buffer);
    MTLTexture* metal = static_cast<MTLTexture*>(GetMetalTextureFromCVTextureCache(texture));
    ASSERT_NE(nullptr, metal);
    EXPECT_EQ(MTLPixelFormatBGRA8Unorm_sRGB, metal->pixelFormat());
    // A write into the buffer after the texture was made shows in the texture.
    PixelBuffer* pixels = static_cast<PixelBuffer*>(static_cast<CVObject*>(buffer));
    // Byte 4 of the second row is the first byte of its second pixel. Buffer and texture each use
    // their own row length, because rows may be padded.
    pixels->GetBaseAddress()[pixels->GetBytesPerRow() + 4] = 99;
    EXPECT_EQ(99, metal->LevelMemory(0, 0)[metal->RowBytes(0) + 4]);
    ReleaseCVObject(texture);
    ReleaseCVObject(buffer);
    ReleaseCVObject(cache);
}
} // namespace
