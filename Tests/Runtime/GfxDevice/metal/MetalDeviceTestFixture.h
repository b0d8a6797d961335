/*
 * Provides the shared base for the Metal device tests: a test shell, a console capture and a
 * fixture that builds the device on first use. MetalDevice() creates the Metal device and its
 * shell, and Device() adds the graphics device on top and starts a frame. DestroyDevice takes
 * these down in reverse and resets the globals they touched, so that tests do not affect each
 * other.
 */
#pragma once
#include <gtest/gtest.h>

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDrawable.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalValidation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/Logging/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The shell of the tests: one display with a ring of three drawables, a configured OS version.
class MetalTestShell : public MetalShell
{
public:
    // m_Layer is built from m_Device, because the parameter has already been moved from. This
    // relies on m_Device being declared before m_Layer.
    explicit MetalTestShell(std::shared_ptr<MTLDevice> device, uint32_t width = 320, uint32_t height = 100)
        : m_Device(std::move(device)), m_Layer(*m_Device, width, height, 80)
    {
    }

    std::shared_ptr<MTLDevice> MetalDevice() override { return hasMetal ? m_Device : nullptr; }
    std::shared_ptr<MTLCommandQueue> ShellMainDisplayCommandQueue() override
    {
        if (!m_Queue)
            m_Queue = m_Device->newCommandQueue();
        return m_Queue;
    }
    std::shared_ptr<MTLTexture> NextDrawableTexture() override
    {
        // The drawable is kept until NotifyPresent, so repeated calls within a frame return the
        // same texture. The result is null when the layer has no drawable to give.
        if (!m_Drawable)
            m_Drawable = m_Layer.nextDrawable();
        return m_Drawable ? m_Drawable->texture() : nullptr;
    }
    std::shared_ptr<MTLTexture> MainDisplayDepthTexture() override { return DisplayTexture(m_Depth, MTLPixelFormatDepth32Float); }
    std::shared_ptr<MTLTexture> MainDisplayStencilTexture() override { return DisplayTexture(m_Stencil, MTLPixelFormatStencil8); }
    void NotifyPresent(const VuruzFrameStats* stats) override
    {
        if (stats != nullptr)
            lastStats = *stats;
        // Presentation is tied to the current command buffer. Without one nothing is shown, but
        // the drawable is still released below, so the next frame asks the layer for a new one.
        std::shared_ptr<MTLCommandBuffer> commandBuffer = VuruzCurrentMTLCommandBuffer();
        if (m_Drawable && commandBuffer)
            commandBuffer->presentDrawable(m_Drawable);
        m_Drawable.reset();
        ++presents;
    }
    void GetMainDisplaySize(int32_t& width, int32_t& height) override
    {
        width = int32_t(m_Layer.GetWidth());
        height = int32_t(m_Layer.GetHeight());
    }
    int32_t GetOSVersionNumbers() override { return osVersion; }
    int32_t GetGraphicsMemoryMB() override { return 1024; }

    MTLDisplayLayer& GetLayer() { return m_Layer; }

    bool hasMetal = true;
    int32_t osVersion = 130000;
    int presents = 0;
    VuruzFrameStats lastStats = {};

private:
    std::shared_ptr<MTLTexture> DisplayTexture(std::shared_ptr<MTLTexture>& texture, MTLPixelFormat format)
    {
        // Made once with the layer's size at that moment and then reused. A later change of the
        // layer's size does not reach a texture that already exists.
        if (!texture)
        {
            MTLTextureDescriptor desc;
            desc.pixelFormat = format;
            desc.width = m_Layer.GetWidth();
            desc.height = m_Layer.GetHeight();
            desc.storageMode = MTLStorageModePrivate;
            desc.usage = MTLTextureUsageRenderTarget;
            texture = m_Device->newTextureWithDescriptor(desc);
        }
        return texture;
    }

    std::shared_ptr<MTLDevice> m_Device;
    std::shared_ptr<MTLCommandQueue> m_Queue;
    std::shared_ptr<MTLTexture> m_Depth, m_Stencil;
    MTLDisplayLayer m_Layer;
    // Declared last and so destroyed first, which lets the drawable go before the layer and the
    // device it came from.
    std::shared_ptr<MTLDrawable> m_Drawable;
};

// Console lines printed while a capture is installed.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        // The target is set before the hook is installed and cleared after the hook is removed.
        // Just one capture can be active at a time, since both are shared.
        s_Lines = &lines;
        SetPrintHook(&Capture);
    }
    ~ConsoleCapture()
    {
        SetPrintHook(nullptr);
        s_Lines = nullptr;
    }
    std::vector<std::string> lines;

private:
    static bool Capture(LogType, const char* format, va_list args)
    {
        // Text beyond 511 characters is cut, so expected lines have to be shorter than that.
        char text[512];
        std::vsnprintf(text, sizeof(text), format, args);
        if (s_Lines != nullptr)
            s_Lines->push_back(text);
        return false;
    }
    static std::vector<std::string>* s_Lines;
};
inline std::vector<std::string>* ConsoleCapture::s_Lines = nullptr;

// A Metal device over the stand-in and the test shell; validation reports fail the test.
class MetalDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler captures this, so TearDown must replace it before the fixture is destroyed.
        // The lock guards the list against reports from several threads at once.
        m_PreviousValidation = SetMTLValidationHandler([this](const std::string& message) {
            std::lock_guard<std::mutex> lock(m_ValidationMutex);
            m_ValidationMessages.push_back(message);
        });
        // These counters are global and would otherwise carry on from the previous test.
        gMetalFrameCounter = 0;
        gLastCompletedFrame = 0;
    }

    void TearDown() override
    {
        // The device goes while the handler is still installed, so reports raised during
        // destruction also fail the test.
        DestroyDevice();
        SetMTLValidationHandler(m_PreviousValidation);
        for (const std::string& message : m_ValidationMessages)
            ADD_FAILURE() << "unexpected validation report: " << message;
    }

    MTLDevice& MetalDevice()
    {
        if (!m_MetalDevice)
        {
            m_MetalDevice = std::make_shared<MTLDevice>(m_Settings);
            m_Shell.reset(new MetalTestShell(m_MetalDevice));
            SetMetalShell(m_Shell.get());
        }
        return *m_MetalDevice;
    }

    MetalTestShell& Shell()
    {
        MetalDevice();
        return *m_Shell;
    }

    // Creates the device as the factory does and starts its first frame as the shell's bridge does.
    GfxDeviceMetal& Device()
    {
        if (m_Device == nullptr)
        {
            // The shell has to be in place before the factory runs, because the factory takes no
            // arguments and gets its Metal device through the shell.
            MetalDevice();
            m_Device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetalBackend());
            EXPECT_NE(nullptr, m_Device);
            m_Device->StartFrameOnSurfaces();
        }
        return *m_Device;
    }

    // Can be called more than once: a test may call it, and TearDown calls it again. The pointers
    // are checked and cleared, so the second call finds nothing left to delete.
    void DestroyDevice()
    {
        // Frames in flight give their slots back before the device can go.
        if (m_MetalDevice && m_MetalDevice->IsManualCompletion())
            m_MetalDevice->CompleteAllCommandBuffers();
        if (m_Device != nullptr)
            VZ_DELETE(m_Device, kMemGfxDevice);
        m_Device = nullptr;
        if (m_MetalDevice)
        {
            // Deleting the device may leave further command buffers open. In manual mode they have
            // to be completed here, before the wait for idle.
            if (m_MetalDevice->IsManualCompletion())
                m_MetalDevice->CompleteAllCommandBuffers();
            m_MetalDevice->WaitUntilIdle();
        }
        PurgeRetiredScratchRecords(true);
        // The global shell pointer is cleared before the shell is destroyed, so it is not left
        // dangling.
        SetMetalShell(nullptr);
        gMetalDevice.reset();
        m_Shell.reset();
        m_MetalDevice.reset();
        // Tests write to the global caps, for example metalIndirectDraw, so both sets return to
        // their defaults.
        ResetGraphicsCaps();
        GetGraphicsCapsMetalForUpdate() = GraphicsCapsMetal();
    }

    MTLDeviceSettings m_Settings;
    std::shared_ptr<MTLDevice> m_MetalDevice;
    std::unique_ptr<MetalTestShell> m_Shell;
    // Owned by the fixture and released with VZ_DELETE in DestroyDevice, under the same memory
    // label as other graphics device objects.
    GfxDeviceMetal* m_Device = nullptr;

private:
    MTLValidationHandler m_PreviousValidation;
    std::mutex m_ValidationMutex;
    std::vector<std::string> m_ValidationMessages;
};
