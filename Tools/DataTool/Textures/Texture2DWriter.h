#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Tools/DataTool/SerializedFileWriter.h"

class Texture2D;

// A 2D texture as the data tool writes it: the current stored version through Texture2D's own transfer.
struct Texture2DDescription
{
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    TextureFormat format = kTexFormatRGBA32;
    bool mipChain = false;
    bool readable = true;
    int32_t usageMode = 0;
    int32_t colorSpace = 0;
    // Mip streaming: whether the texture takes part, and its priority among those that do.
    bool streamingMipmaps = false;
    int32_t streamingMipmapsPriority = 0;
    GLTextureSettings settings;
    // Rows bottom first, tightly packed in the format: either the whole stored image (every level), or
    // level 0 alone of an uncompressed format, whose other levels are then generated.
    std::vector<uint8_t> pixels;
    // When set, the image bytes go to the end of this file and the texture names them there ("m_StreamData"),
    // keeping none itself; the runtime reads them back through the asynchronous upload. Only for a texture
    // that is not readable: a readable one must hold its pixels.
    std::string resourcePath;
};

// The tool writes for every platform: every format counts as sampled, and the stored mip chain is the
// image's own (a device without non-power-of-two support would lengthen it). Call before making bodies.
void AllowEveryTextureOnWrite();
// Size and pixels from a PNG file, decoded by the engine's own decoder and converted to the
// description's format (uncompressed formats only).
bool ReadPNGIntoDescription(const std::string& path, Texture2DDescription& description, std::string& error);
// The stored body of the described texture. The class registry must be set up (the tool's start-up).
// As in InitTexture, the chain's length follows the current capabilities (the tool gives full
// non-power-of-two support, so that it is the image's own).
bool MakeTexture2DBody(const Texture2DDescription& description, ObjectBody& body, std::string& error);
// Appends every image of the texture (faces too) to the resource file, names them in "m_StreamData" and
// leaves the texture with the layout alone. The error names the file when it cannot be written.
bool MoveTexture2DImagesToResource(Texture2D& texture, const std::string& path, std::string& error);
// Adds it as a class-28 object of the file.
bool AddTexture2DObject(SerializedFileWriter& writer, int64_t localID, const Texture2DDescription& description,
                        std::string* error = nullptr);
