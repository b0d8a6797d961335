/*
 * Sets up an OpenGL ES 3 device that draws into an offscreen back buffer and reads that buffer
 * back for pixel checks. Start saves the startup hooks and camera services before replacing them,
 * and Stop puts the saved ones back. The size is kept in the object for ReadBack and also in
 * file-wide variables, because the screen size hook is a plain function without access to the
 * object. ReadBack needs the live device, so it belongs between Start and Stop.
 */
#include "Tests/Runtime/Camera/RenderLoops/GLES/GLESSceneDevice.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Shaders/ApplyPass.h"

namespace
{
int32_t s_ScreenWidth = 0;
int32_t s_ScreenHeight = 0;

int32_t SelectOpenGLES3()
{
    return 3;
}

bool ScreenOfTheTarget(int32_t& width, int32_t& height)
{
    width = s_ScreenWidth;
    height = s_ScreenHeight;
    return true;
}
} // namespace

const char kTransparentColorShaderJson[] = R"({
  "name": "Test/UnlitColorTransparent",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}],
  "subShaders": [{
    "tags": {"Queue": "Transparent"},
    "passes": [{
      "state": {"zTest": 4, "zWrite": 0, "srcBlend": 5, "destBlend": 10},
      "programs": {"vertex": [{"file": "UnlitColor.glsl"}], "fragment": [{"file": "UnlitColor.glsl"}]}
    }]
  }]
})";

// Leaves bytes untouched when the file cannot be opened; otherwise replaces their contents.
bool LoadGLSLFixture(const std::string& file, std::vector<uint8_t>& bytes)
{
    std::ifstream input(std::string(VURUZ_FIXTURES_DIR) + "/Shaders/GLSL/" + file, std::ios::binary);
    if (!input)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return true;
}

void GLESSceneDevice::Start(int32_t width, int32_t height, const std::function<GfxDeviceGLES*()>& make)
{
    m_Width = s_ScreenWidth = width;
    m_Height = s_ScreenHeight = height;
    InstallGLESContextServices();
    ASSERT_TRUE(GLESContext_InitMain()) << "no GL context";
    ResetGraphicsCaps();
    m_SavedStartup = GetGfxDeviceStartupHooks();
    // Set before the device is created, so that version 3 is already the selected API by then.
    GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectOpenGLES3;
    RegisterGfxDeviceGLES();
    m_Device = make != nullptr ? make() : static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
    ASSERT_NE(nullptr, m_Device);
    ASSERT_TRUE(m_Device->CreateOffscreenBackBuffer(width, height));
    SetRealGfxDevice(m_Device);
    SetGfxDevice(m_Device);
    m_SavedServices = GetCameraServices();
    InstallCameraRendering();
    InstallPlayerRendering();
    // Taken after the installs and changed in one member only, so the services they registered
    // stay in place.
    CameraServices services = GetCameraServices();
    services.getScreenSize = &ScreenOfTheTarget;
    SetCameraServices(services);
    InitializePassApplication();
}

void GLESSceneDevice::Stop()
{
    CleanupPassApplication();
    RemovePlayerRendering();
    RemoveCameraRendering();
    SetCameraServices(m_SavedServices);
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    if (m_Device != nullptr)
        VZ_DELETE(m_Device, kMemGfxDevice);
    m_Device = nullptr;
    RegisterGfxDeviceGLESFactory(nullptr);
    GetGfxDeviceStartupHooks() = m_SavedStartup;
    ResetGraphicsCaps();
}

std::vector<uint8_t> GLESSceneDevice::ReadBack() const
{
    std::vector<uint8_t> pixels(size_t(m_Width) * m_Height * 4, 0);
    // Wraps the vector's memory without padding: a row is width * 4 bytes, 512 for a width of 128.
    ImageReference image(m_Width, m_Height, m_Width * 4, kTexFormatRGBA32, pixels.data());
    EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, m_Width, m_Height, 0, 0));
    return pixels;
}
