/*
 * Implements the recording device and the fixture shared by the texture tests. The device
 * overrides store the arguments and a copy of the bytes of each upload, and most then hand the
 * call on to the base recorder. The fixture restarts the object system, grants capabilities and
 * makes its device the current one before each test, and undoes this afterwards. Its helpers
 * create textures, either empty or read from a stored body, and these stay alive until TearDown
 * deletes all objects.
 */
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include <algorithm>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

void TextureRecordingDevice::SetTextureParams(TextureID texture, const GfxSamplerSettings& settings)
{
    // Only the latest settings of a texture are kept; an earlier entry is overwritten.
    samplers[texture.m_ID] = settings;
    RecordingGfxDevice::SetTextureParams(texture, settings);
}

void TextureRecordingDevice::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data,
                                             uint32_t dataSize, int32_t width, int32_t height, GraphicsFormat format,
                                             int32_t mipCount, uint32_t uploadFlags)
{
    // The bytes are copied because the pointer belongs to the caller and may not outlive the call.
    // Null data is recorded as an upload with no bytes.
    uploads.push_back(Upload{texture.m_ID, width, height, mipCount,
                             data != nullptr ? std::vector<uint8_t>(data, data + dataSize) : std::vector<uint8_t>()});
    RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                        uploadFlags);
}

void TextureRecordingDevice::UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize,
                                               int32_t size, GraphicsFormat format, int32_t mipCount,
                                               uint32_t uploadFlags)
{
    // faceDataSize is the size of one face with its levels, and the six faces follow each other in
    // data.
    cubeUploads.push_back(Upload{texture.m_ID, size, size, mipCount,
                                 data != nullptr ? std::vector<uint8_t>(data, data + faceDataSize * 6u)
                                                 : std::vector<uint8_t>()});
    RecordingGfxDevice::UploadTextureCube(texture, data, faceDataSize, size, format, mipCount, uploadFlags);
}

namespace
{
// Accepts null and then ignores the size, so an upload without data can be recorded too.
std::vector<uint8_t> CopyOf(const uint8_t* data, uint64_t size)
{
    return data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}
} // namespace

void TextureRecordingDevice::UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width,
                                             int32_t height, int32_t depth, GraphicsFormat format, int32_t mipCount,
                                             uint32_t uploadFlags)
{
    layeredUploads.push_back(
        LayeredUpload{kTexDim3D, texture.m_ID, width, height, depth, mipCount, dataSize, CopyOf(data, dataSize)});
    RecordingGfxDevice::UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
}

void TextureRecordingDevice::UploadTexture2DArray(TextureID texture, const uint8_t* data, uint32_t sliceDataSize,
                                                  int32_t width, int32_t height, int32_t sliceCount, GraphicsFormat,
                                                  int32_t mipCount, uint32_t)
{
    // Widened to 64 bits before multiplying. A negative count becomes 0, as the cast to unsigned
    // would otherwise turn it into a huge size. This call is recorded here only and is not handed
    // on to the base.
    const uint64_t size = uint64_t(sliceDataSize) * static_cast<uint64_t>(std::max(sliceCount, 0));
    layeredUploads.push_back(LayeredUpload{kTexDim2DArray, texture.m_ID, width, height, sliceCount, mipCount,
                                           sliceDataSize, CopyOf(data, size)});
}

void TextureRecordingDevice::UploadTextureCubeArray(TextureID texture, const uint8_t* data, uint32_t faceDataSize,
                                                    int32_t size, int32_t cubeCount, GraphicsFormat, int32_t mipCount,
                                                    uint32_t)
{
    // Six faces per cube: 64 bytes a face and 2 cubes make 64 * 6 * 2 = 768 bytes. As with 2D
    // arrays, the base is not called.
    const uint64_t bytes = uint64_t(faceDataSize) * 6u * static_cast<uint64_t>(std::max(cubeCount, 0));
    layeredUploads.push_back(LayeredUpload{kTexDimCubeArray, texture.m_ID, size, size, cubeCount, mipCount,
                                           faceDataSize, CopyOf(data, bytes)});
}

void TextureTest::SetUp()
{
    RestartTestEngine(EngineStart::kClasses);
    // Reset first, then grant, so that changes made by an earlier test do not leak into this one.
    ResetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    for (uint32_t& usage : caps.formatUsage)
        usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
    caps.npotSupport = 2;
    caps.hasMirrorOnceWrap = true;
    caps.maxTextureSize = kMaxTextureSize2D;
    SetGfxDevice(&m_Device);
}

void TextureTest::TearDown()
{
    // Objects go first, while the classes and the device they may still use are in place. The
    // device pointer is cleared at the end because m_Device is a member of the fixture and dies
    // with it.
    DeleteAllObjects();
    TypeManager::Get().CallCleanupClass();
    CleanupObjectUnit();
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
}

Texture2D& TextureTest::NewTexture()
{
    return NewObject<Texture2D>();
}

Object& TextureTest::NewObjectOfType(const Vuruz::Type* type)
{
    // The returned object has its default fields but has not been through AwakeFromLoad. The
    // caller does not own it.
    Object* object = Produce(type, type, 0, kMemTexture, kCreateObjectDefault);
    object->ResetFields();
    return *object;
}

Texture2D& TextureTest::LoadTexture(const std::vector<uint8_t>& body)
{
    Texture2D& texture = NewTexture();
    // The stored fields have to be read before waking, since AwakeFromLoad works on what was read.
    StoredBytes(body).ReadBinary(texture);
    texture.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return texture;
}

std::vector<uint8_t> TextureTest::MakeBody(int32_t width, int32_t height, const GLTextureSettings& settings)
{
    Texture2DDescription description;
    description.width = width;
    description.height = height;
    description.settings = settings;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            description.pixels.insert(description.pixels.end(), 4, static_cast<uint8_t>(x + y));
    ObjectBody body;
    std::string error;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. After a failure the body is still returned.
    EXPECT_TRUE(MakeTexture2DBody(description, body, error)) << error;
    return body.bytes;
}

size_t TextureTest::CountLogged(const std::string& message) const
{
    const auto& entries = m_Log.Entries();
    // Compares the whole message, so a part of a text or a different number in it does not count.
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                             [&](const TestLogRecorder::Entry& e) { return e.message == message; }));
}
