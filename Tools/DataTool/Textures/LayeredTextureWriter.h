#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// The texture kinds with more than one image, as the data tool writes them through their own transfers.
enum class LayeredTextureKind
{
    kCubemap,
    kCubemapArray,
    kTexture3D,
    kTexture2DArray,
};

struct LayeredTextureDescription
{
    LayeredTextureKind kind = LayeredTextureKind::kCubemap;
    std::string name;
    // Cube maps use width alone; depth is the slice count of a volume or array, the cube count of a
    // cube array, unused for a cube map.
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 1;
    TextureFormat format = kTexFormatRGBA32;
    bool mipChain = false;
    bool readable = true;
    GLTextureSettings settings;
    // The elements (faces, slices; a volume is one element) one after the other, each either with every
    // level as stored, or level 0 alone of an uncompressed format, whose other levels are then generated.
    std::vector<uint8_t> pixels;
    // When set, the elements go to the end of this file and the texture names them there ("m_StreamData"),
    // keeping its layout but no pixels; the runtime reads them back through the asynchronous upload. Only
    // for a texture that is not readable.
    std::string resourcePath;
};

// The kind's name on the command line ("cubemap", "cubemaparray", "texture3d", "texture2darray").
bool ParseLayeredTextureKind(const std::string& text, LayeredTextureKind& kind);
// The stored body of the described texture; the class registry must be set up (the tool's start-up),
// and the capabilities must allow the kind.
bool MakeLayeredTextureBody(const LayeredTextureDescription& description, ObjectBody& body, std::string& error);
// Adds it as an object of the kind's class.
bool AddLayeredTextureObject(SerializedFileWriter& writer, int64_t localID,
                             const LayeredTextureDescription& description, std::string* error = nullptr);
