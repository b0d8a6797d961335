#pragma once
#include <gtest/gtest.h>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

// An OpenGL ES 3.1 device (Mesa, surfaceless) on an offscreen back buffer, current and real while it
// is started, for tests that read back what was drawn.
class GLESTestDevice
{
public:
    // Fails the test (and stays null) without a GL context or a device.
    void Start(int32_t backBufferSize)
    {
        InstallGLESContextServices();
        ASSERT_TRUE(GLESContext_InitMain()) << "no GL context";
        ResetGraphicsCaps();
        m_SavedStartup = GetGfxDeviceStartupHooks();
        m_SavedStartupValid = true;
        // The shell's API code 4: OpenGL ES 3.1, so compute runs too.
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = [] { return int32_t(4); };
        RegisterGfxDeviceGLES();
        GfxDeviceGLES* device = nullptr;
        {
            CapturedOutput quiet;
            device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        }
        ASSERT_NE(nullptr, device);
        m_Device = device;
        ASSERT_TRUE(m_Device->CreateOffscreenBackBuffer(backBufferSize, backBufferSize));
        SetRealGfxDevice(m_Device);
        SetGfxDevice(m_Device);
    }
    void Stop()
    {
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        if (m_Device != nullptr)
            VZ_DELETE(m_Device, kMemGfxDevice);
        m_Device = nullptr;
        RegisterGfxDeviceGLESFactory(nullptr);
        if (m_SavedStartupValid)
            GetGfxDeviceStartupHooks() = m_SavedStartup;
        m_SavedStartupValid = false;
        ResetGraphicsCaps();
    }
    GfxDeviceGLES* Get() const { return m_Device; }

private:
    GfxDeviceGLES* m_Device = nullptr;
    GfxDeviceStartupHooks m_SavedStartup;
    bool m_SavedStartupValid = false;
};
