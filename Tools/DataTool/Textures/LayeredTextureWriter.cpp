/*
 * Turns the description of a cube map, cube array, volume or 2D array into a stored object body by
 * filling a temporary texture of the matching class. The classes differ in how they are
 * initialised and sized, so InitAndLayout reduces each to an ElementLayout, and the copying then
 * works on that alone. The error text steers the rest: the move to a resource file and the making
 * of the body go ahead only while it is empty. The kind must stay the same throughout, since the
 * helpers cast the texture by it without a check.
 */
#include "Tools/DataTool/Textures/LayeredTextureWriter.h"
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"
#include "Tools/DataTool/Textures/TextureResourceFile.h"

namespace
{
const Vuruz::Type* TypeOf(LayeredTextureKind kind)
{
    switch (kind)
    {
    case LayeredTextureKind::kCubemap: return Cubemap::GetStaticType();
    case LayeredTextureKind::kCubemapArray: return CubemapArray::GetStaticType();
    case LayeredTextureKind::kTexture3D: return Texture3D::GetStaticType();
    case LayeredTextureKind::kTexture2DArray: return Texture2DArray::GetStaticType();
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

// These numbers must name the same classes as TypeOf: the object is filed under this ID, while its
// body comes from the type given there.
int32_t ClassIDOf(LayeredTextureKind kind)
{
    switch (kind)
    {
    case LayeredTextureKind::kCubemap: return 89;
    case LayeredTextureKind::kCubemapArray: return 188;
    case LayeredTextureKind::kTexture3D: return 117;
    case LayeredTextureKind::kTexture2DArray: return 187;
    }
    return 0;
}

// Where the texture keeps its elements, once initialised.
struct ElementLayout
{
    // Element i starts at first + i * size, and its largest level fills the leading level0Size
    // bytes. The pointer goes into the texture's own memory, so it must not be used once the
    // pixels are dropped or the texture is deleted.
    uint8_t* first = nullptr;
    size_t count = 0;
    size_t size = 0;
    size_t level0Size = 0;
};

// Initialises the texture first, as the pointer and the sizes are read back from it afterwards. On
// a refused size or format it returns false and the layout keeps its empty defaults.
bool InitAndLayout(Texture& texture, const LayeredTextureDescription& d, ElementLayout& layout)
{
    switch (d.kind)
    {
    case LayeredTextureKind::kCubemap:
    {
        Cubemap& cube = static_cast<Cubemap&>(texture);
        if (!cube.InitTexture(d.width, d.width, d.format, d.mipChain ? kTextureCreateMipChain : 0u))
            return false;
        layout.first = cube.GetWritableImageData(0);
        layout.count = 6;
        // One face with all its levels. A 4 x 4 RGBA32 face with a packed mip chain takes 64 + 16
        // + 4 = 84 bytes, of which level0Size is 64.
        layout.size = static_cast<size_t>(cube.GetTextureData()->GetImageSize());
        layout.level0Size = static_cast<size_t>(CalculateImageSize(d.width, d.width, d.format));
        return layout.first != nullptr;
    }
    case LayeredTextureKind::kCubemapArray:
    {
        CubemapArray& array = static_cast<CubemapArray&>(texture);
        if (!array.InitTexture(d.width, d.width, d.depth, d.format, d.mipChain))
            return false;
        // The braces fill first, count, size and level0Size by position, so reordering the fields
        // of ElementLayout would silently mix them up. The elements here are single faces, not
        // whole cubes.
        layout = {array.GetData(), static_cast<size_t>(array.GetImageCount()), array.GetFaceSize(),
                  static_cast<size_t>(CalculateImageSize(d.width, d.width, d.format))};
        return true;
    }
    case LayeredTextureKind::kTexture3D:
    {
        Texture3D& volume = static_cast<Texture3D&>(texture);
        if (!volume.InitTexture(d.width, d.height, d.depth, d.format, d.mipChain))
            return false;
        // The volume counts as one element holding all its slices and levels. The cast on the
        // first factor makes the whole product size_t: 1024 x 1024 x 1024 at 4 bytes is
        // 4294967296, too much for 32 bits.
        layout = {volume.GetData(), 1, static_cast<size_t>(volume.GetDataSize()),
                  static_cast<size_t>(GetBytesPerPixel(d.format)) * d.width * d.height * d.depth};
        return true;
    }
    case LayeredTextureKind::kTexture2DArray:
    {
        Texture2DArray& array = static_cast<Texture2DArray&>(texture);
        if (!array.InitTexture(d.width, d.height, d.depth, d.format, d.mipChain))
            return false;
        layout = {array.GetData(), static_cast<size_t>(d.depth), static_cast<size_t>(array.GetSliceSize()),
                  static_cast<size_t>(CalculateImageSize(d.width, d.height, d.format))};
        return true;
    }
    }
    return false;
}

// Generates the smaller levels from level 0, so level 0 of every element must be in place before
// the call.
void RebuildLevels(Texture& texture, LayeredTextureKind kind)
{
    switch (kind)
    {
    case LayeredTextureKind::kCubemap: static_cast<Cubemap&>(texture).RebuildMipMap(); break;
    case LayeredTextureKind::kCubemapArray: static_cast<CubemapArray&>(texture).RebuildMipMaps(); break;
    case LayeredTextureKind::kTexture3D: static_cast<Texture3D&>(texture).RebuildMipMap(); break;
    case LayeredTextureKind::kTexture2DArray: static_cast<Texture2DArray&>(texture).RebuildMipMap(); break;
    }
}

void SetReadable(Texture& texture, LayeredTextureKind kind, bool readable)
{
    switch (kind)
    {
    case LayeredTextureKind::kCubemap: static_cast<Cubemap&>(texture).SetIsReadable(readable); break;
    case LayeredTextureKind::kCubemapArray: static_cast<CubemapArray&>(texture).SetIsReadable(readable); break;
    case LayeredTextureKind::kTexture3D: static_cast<Texture3D&>(texture).SetIsReadable(readable); break;
    case LayeredTextureKind::kTexture2DArray: static_cast<Texture2DArray&>(texture).SetIsReadable(readable); break;
    }
}

// The pixels go to the end of the file; the texture keeps its layout and names them in "m_StreamData".
bool MovePixelsToResource(Texture& texture, LayeredTextureKind kind, const ElementLayout& layout,
                          const std::string& path, std::string& error)
{
    // A cube map is handled as a Texture2D with six images, and that function both writes the
    // faces and drops them.
    if (kind == LayeredTextureKind::kCubemap)
        return MoveTexture2DImagesToResource(static_cast<Cubemap&>(texture), path, error);
    // The append comes before the drop because layout.first points at the very pixels that are
    // dropped; when it fails, the texture still has them.
    if (!AppendTextureResource(path, layout.first, layout.count * layout.size, texture.GetStreamDataForUpdate(),
                               error))
        return false;
    switch (kind)
    {
    case LayeredTextureKind::kCubemapArray: static_cast<CubemapArray&>(texture).DropPixelsKeepLayout(); break;
    case LayeredTextureKind::kTexture3D: static_cast<Texture3D&>(texture).DropPixelsKeepLayout(); break;
    case LayeredTextureKind::kTexture2DArray: static_cast<Texture2DArray&>(texture).DropPixelsKeepLayout(); break;
    // Cube maps have returned above; the case only keeps the switch complete.
    case LayeredTextureKind::kCubemap: break;
    }
    return true;
}
} // namespace

// The match is exact, upper and lower case included; for an unknown text the kind is left as it
// was.
bool ParseLayeredTextureKind(const std::string& text, LayeredTextureKind& kind)
{
    if (text == "cubemap")
        kind = LayeredTextureKind::kCubemap;
    else if (text == "cubemaparray")
        kind = LayeredTextureKind::kCubemapArray;
    else if (text == "texture3d")
        kind = LayeredTextureKind::kTexture3D;
    else if (text == "texture2darray")
        kind = LayeredTextureKind::kTexture2DArray;
    else
        return false;
    return true;
}

// The body is assigned only on success. After the object is produced, each failure puts a message
// in the error and falls through to the one DeleteObject at the end.
bool MakeLayeredTextureBody(const LayeredTextureDescription& description, ObjectBody& body, std::string& error)
{
    const Vuruz::Type* type = TypeOf(description.kind);
    Object* object = ProduceForWriting(type, kMemTexture, "texture", error);
    if (object == nullptr)
        return false;
    Texture& texture = *static_cast<Texture*>(object);
    texture.ResetFields();
    ElementLayout layout;
    if (!InitAndLayout(texture, description, layout))
        error = "the texture's size or format is refused";
    else
    {
        // The two accepted input sizes. For a cube map of 4 x 4 RGBA32 faces with packed mips they
        // are 6 * 84 = 504 bytes with every level and 6 * 64 = 384 for the first levels alone.
        // Without a mip chain both are equal, and the first branch takes the input with nothing to
        // rebuild.
        const size_t whole = layout.count * layout.size;
        const size_t level0 = layout.count * layout.level0Size;
        if (description.pixels.size() == whole)
            std::memcpy(layout.first, description.pixels.data(), whole);
        else if (description.pixels.size() == level0 && !IsCompressedTextureFormat(description.format))
        {
            // The input has the first levels back to back, but the texture leaves room for the
            // smaller levels after each. In the example above, face 2 is read from byte 128 and
            // written to byte 168.
            for (size_t element = 0; element < layout.count; ++element)
                std::memcpy(layout.first + element * layout.size,
                            description.pixels.data() + element * layout.level0Size, layout.level0Size);
            RebuildLevels(texture, description.kind);
        }
        else
            error = "the pixels hold " + std::to_string(description.pixels.size()) + " bytes, the texture needs " +
                    std::to_string(whole) +
                    (level0 != whole ? " (or " + std::to_string(level0) + " for the first levels)" : "");
    }
    // The move needs the finished levels, so it follows the copy and rebuild. Its result is not
    // looked at, because a failure leaves its message in the error, which is tested next.
    if (error.empty() && !description.resourcePath.empty())
    {
        if (description.readable)
            error = "a texture with a resource file must not be readable";
        else
            MovePixelsToResource(texture, description.kind, layout, description.resourcePath, error);
    }
    if (error.empty())
    {
        texture.SetName(description.name.c_str());
        SetReadable(texture, description.kind, description.readable);
        texture.GetSettingsForUpdate() = description.settings;
        // Made last, so that it holds the name, the settings and, after a move, the reference to
        // the resource file instead of the pixels.
        body = MakeObjectBody(texture);
    }
    DeleteObject(&texture);
    return error.empty();
}

bool AddLayeredTextureObject(SerializedFileWriter& writer, int64_t localID,
                             const LayeredTextureDescription& description, std::string* error)
{
    return AddMadeObject(writer, localID, ClassIDOf(description.kind), description, &MakeLayeredTextureBody, error,
                         description.resourcePath);
}
