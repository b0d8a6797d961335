// Loads one input into a 2D texture as image file bytes. The first byte picks the bytes: the rest of
// the input as it is, or a small valid PNG or JPEG made at start-up, cut to the length the next two
// bytes give and with the (offset, value) byte pairs after them written over it. The texture starts
// as ARGB32 or, for odd inputs, DXT5 (a compression request); a loaded image is encoded back to PNG.
// Files whose header promises more than a million pixels are skipped: their cost is the size (a cut
// JPEG decodes whole, its missing rows grey), not their bytes.
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/JpegDecoder.h"
#include "Runtime/Graphics/Image/PngDecoder.h"
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/LoadImageFuzzInput.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
struct Bases
{
    std::vector<uint8_t> png;
    std::vector<uint8_t> jpeg;
};

bool IsLarge(const std::vector<uint8_t>& bytes)
{
    PngDecoder png;
    JpegDecoder jpeg;
    ImageDecoder& decoder = !bytes.empty() && bytes[0] == 0xFF ? static_cast<ImageDecoder&>(jpeg) : png;
    return decoder.OpenMemory(bytes.data(), bytes.size()) &&
           static_cast<uint64_t>(decoder.GetWidth()) * decoder.GetHeight() > (1u << 20);
}

const Bases& Start()
{
    static const Bases bases = []
    {
        StartFuzzTypeSystem();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        caps.npotSupport = 2;
        caps.maxTextureSize = kMaxTextureSize2D;
        static RecordingGfxDevice device;
        SetGfxDevice(&device);
        return Bases{LoadImageFuzzBase(false), LoadImageFuzzBase(true)};
    }();
    return bases;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const Bases& bases = Start();
    if (size < 1)
        return 0;
    std::vector<uint8_t> bytes;
    const int mode = data[0] % 3;
    if (mode == 0)
        bytes.assign(data + 1, data + size);
    else if (size >= 3)
    {
        bytes = mode == 1 ? bases.png : bases.jpeg;
        bytes.resize(((data[1] << 8) | data[2]) % (bytes.size() + 1));
        PatchBytes(bytes, data, size, 3);
    }
    if (IsLarge(bytes))
        return 0;

    Object* object =
        Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
    object->ResetFields();
    Texture2D& texture = *static_cast<Texture2D*>(object);
    texture.InitTexture(4, 4, (size & 1) != 0 ? kTexFormatDXT5 : kTexFormatARGB32);
    if (LoadImage(texture, bytes.data(), bytes.size(), false))
    {
        dynamic_array<uint8_t> png(kMemTempAlloc);
        EncodeTextureToPNG(texture, png);
    }
    DeleteObject(&texture);
    static_cast<RecordingGfxDevice&>(GetGfxDevice()).ClearCalls();
    return 0;
}
