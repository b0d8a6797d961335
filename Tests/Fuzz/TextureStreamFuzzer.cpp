// Reads one input as the stored body of a texture and wakes it, uploading to a device that reads every
// byte each upload call names (so that a layout the pixels do not cover shows as an overread). The
// first byte picks the class (2D, cube map, volume, 2D array, cube array) and the bytes: the rest of
// the input as it is, or a data-tool body of that class with the (offset, value) byte pairs after the
// first two bytes written over it. Layouts that ask for more than 64 MiB are skipped.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Fuzz/TextureStreamFuzzInput.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

namespace
{
volatile uint8_t s_Touched;

void Touch(const uint8_t* data, uint64_t size)
{
    uint8_t sum = 0;
    for (uint64_t i = 0; data != nullptr && i < size; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    s_Touched = sum;
}

class ReadingDevice : public RecordingGfxDevice
{
public:
    void UploadTexture2D(TextureID, int32_t, const uint8_t* data, uint32_t dataSize, int32_t, int32_t, GraphicsFormat,
                         int32_t, uint32_t) override
    {
        Touch(data, dataSize);
    }
    void UploadTextureCube(TextureID, const uint8_t* data, uint32_t faceDataSize, int32_t, GraphicsFormat, int32_t,
                           uint32_t) override
    {
        Touch(data, uint64_t(faceDataSize) * 6);
    }
    void UploadTexture3D(TextureID, const uint8_t* data, uint32_t dataSize, int32_t, int32_t, int32_t, GraphicsFormat,
                         int32_t, uint32_t) override
    {
        Touch(data, dataSize);
    }
    void UploadTexture2DArray(TextureID, const uint8_t* data, uint32_t sliceDataSize, int32_t, int32_t,
                              int32_t sliceCount, GraphicsFormat, int32_t, uint32_t) override
    {
        Touch(data, uint64_t(sliceDataSize) * static_cast<uint64_t>(sliceCount > 0 ? sliceCount : 0));
    }
    void UploadTextureCubeArray(TextureID, const uint8_t* data, uint32_t faceDataSize, int32_t, int32_t cubeCount,
                                GraphicsFormat, int32_t, uint32_t) override
    {
        Touch(data, uint64_t(faceDataSize) * 6 * static_cast<uint64_t>(cubeCount > 0 ? cubeCount : 0));
    }
};

const Vuruz::Type* ClassOf(int index)
{
    switch (index)
    {
    case 0:
        return &TypeRecords::Texture2D;
    case 1:
        return &TypeRecords::Cubemap;
    case 2:
        return &TypeRecords::Texture3D;
    case 3:
        return &TypeRecords::Texture2DArray;
    default:
        return &TypeRecords::CubemapArray;
    }
}

// The int at offset of the bytes, negatives as 0 (loading refuses those before it allocates).
uint64_t StoredCount(const std::vector<uint8_t>& bytes, uint64_t offset)
{
    int32_t value = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, 4);
    return value > 0 ? static_cast<uint64_t>(value) : 0;
}

// Layouts within the limits may still ask for gigabytes, which a readable texture without stored bytes
// allocates: skipped, as their cost is the size, not the bytes. The fields follow the name (length,
// bytes, aligned) and the two fallback fields.
bool PromisesLargeBlock(const std::vector<uint8_t>& bytes, int index)
{
    const uint64_t first = ((4 + StoredCount(bytes, 0) + 3) & ~uint64_t(3)) + 8;
    const uint64_t a = StoredCount(bytes, first), b = StoredCount(bytes, first + 4);
    const uint64_t c = StoredCount(bytes, first + 8);
    uint64_t size = 0;
    if (index <= 1)
        size = c * StoredCount(bytes, first + 28); // image size x image count
    else if (index <= 3)
        size = a * b * c * 16;
    else
        size = a * a * 6 * b * 16;
    return size > (64u << 20);
}

const std::vector<std::vector<uint8_t>>& Start()
{
    static const std::vector<std::vector<uint8_t>> bases = []
    {
        StartFuzzTypeSystem();
        SetTextureStreamFuzzCaps();
        static ReadingDevice device;
        SetGfxDevice(&device);
        std::vector<std::vector<uint8_t>> bodies;
        for (int index = 0; index < kTextureStreamFuzzClassCount; ++index)
            bodies.push_back(TextureStreamFuzzBody(index));
        return bodies;
    }();
    return bases;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::vector<std::vector<uint8_t>>& bases = Start();
    if (size < 2)
        return 0;
    const int index = data[0] % kTextureStreamFuzzClassCount;
    std::vector<uint8_t> bytes;
    if ((data[0] / kTextureStreamFuzzClassCount) % 2 == 0)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = bases[index];
        PatchBytes(bytes, data, size, 2);
    }
    if (PromisesLargeBlock(bytes, index))
        return 0;
    const Vuruz::Type* type = ClassOf(index);
    Object* object = Produce(type, type, 0, kMemTexture, kCreateObjectDefault);
    object->ResetFields();
    Texture& texture = *static_cast<Texture*>(object);
    StoredBytes(bytes).ReadBinary(texture);
    // A stored resource path would start a file read; the stream alone is what is tested here.
    texture.GetStreamDataForUpdate() = StreamingInfo();
    texture.AwakeFromLoad(kAwakeFromLoadDidLoad);
    DeleteObject(&texture);
    static_cast<RecordingGfxDevice&>(GetGfxDevice()).ClearCalls();
    return 0;
}
