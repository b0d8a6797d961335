#pragma once
#include <gtest/gtest.h>

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalValidation.h"

#include <mutex>
#include <string>
#include <vector>

// Collects validation reports; a report the test did not take is a failure.
class MetalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = SetMTLValidationHandler([this](const std::string& message) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Messages.push_back(message);
        });
    }

    void TearDown() override
    {
        m_Device.reset();
        SetMTLValidationHandler(m_Previous);
        for (const std::string& message : m_Messages)
            ADD_FAILURE() << "unexpected validation report: " << message;
    }

    std::vector<std::string> TakeMessages()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> messages;
        messages.swap(m_Messages);
        return messages;
    }

    MTLDevice& Device()
    {
        if (!m_Device)
            m_Device = std::make_shared<MTLDevice>(m_Settings);
        return *m_Device;
    }

    std::shared_ptr<MTLTexture> NewTexture(MTLPixelFormat format, uint32_t width, uint32_t height, uint32_t mips = 1,
        uint32_t samples = 1, MTLStorageMode storage = MTLStorageModeShared)
    {
        MTLTextureDescriptor descriptor;
        descriptor.pixelFormat = format;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.mipmapLevelCount = mips;
        descriptor.sampleCount = samples;
        descriptor.textureType = samples > 1 ? MTLTextureType2DMultisample : MTLTextureType2D;
        descriptor.storageMode = storage;
        descriptor.usage = MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget;
        return Device().newTextureWithDescriptor(descriptor);
    }

    MTLDeviceSettings m_Settings;
    std::shared_ptr<MTLDevice> m_Device;

private:
    MTLValidationHandler m_Previous;
    std::mutex m_Mutex;
    std::vector<std::string> m_Messages;
};
