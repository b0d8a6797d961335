#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

// The recording device, also keeping the sampler settings and the bytes of every 2D upload.
class TextureRecordingDevice : public RecordingGfxDevice
{
public:
    struct Upload
    {
        uint32_t texture;
        int32_t width;
        int32_t height;
        int32_t mipCount;
        std::vector<uint8_t> bytes;
    };

    void SetTextureParams(TextureID texture, const GfxSamplerSettings& settings) override;
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, uint32_t dataSize, int32_t width,
                         int32_t height, GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;

    void UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                           GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    // Volumes, 2D arrays and cube arrays: the kind (texture dimension), sizes and every byte the call names.
    struct LayeredUpload
    {
        int32_t dimension;
        uint32_t texture;
        int32_t width;
        int32_t height;
        int32_t depth;
        int32_t mipCount;
        // Bytes of the volume, of one slice, of one face.
        uint32_t unitSize;
        std::vector<uint8_t> bytes;
    };
    void UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width, int32_t height,
                         int32_t depth, GraphicsFormat format, int32_t mipCount, uint32_t uploadFlags) override;
    void UploadTexture2DArray(TextureID texture, const uint8_t* data, uint32_t sliceDataSize, int32_t width,
                              int32_t height, int32_t sliceCount, GraphicsFormat format, int32_t mipCount,
                              uint32_t uploadFlags) override;
    void UploadTextureCubeArray(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                                int32_t cubeCount, GraphicsFormat format, int32_t mipCount,
                                uint32_t uploadFlags) override;
    std::vector<LayeredUpload> layeredUploads;

    void SetTextureName(TextureID texture, const char* name) override { names[texture.m_ID] = name; }
    std::map<uint32_t, std::string> names;

    std::map<uint32_t, GfxSamplerSettings> samplers;
    std::vector<Upload> uploads;
    // Cube maps: all six faces, width and height the face size.
    std::vector<Upload> cubeUploads;
};

// Objects with the native classes and their class hooks, the device above as the current one, and
// capabilities that sample every format with full non-power-of-two support and mirror-once wrapping.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static Texture2D& NewTexture();
    // A fresh object of any texture class, reset.
    template <class T> static T& NewObject() { return static_cast<T&>(NewObjectOfType(T::GetStaticType())); }
    static Object& NewObjectOfType(const Vuruz::Type* type);
    // A texture read from a stored body and woken as loaded from a file.
    static Texture2D& LoadTexture(const std::vector<uint8_t>& body);
    // A stored RGBA32 body through the data tool, pixels (x + y) in every channel.
    static std::vector<uint8_t> MakeBody(int32_t width, int32_t height,
                                         const GLTextureSettings& settings = GLTextureSettings());
    size_t CountLogged(const std::string& message) const;

    TextureRecordingDevice m_Device;
    TestLogRecorder m_Log;
};
