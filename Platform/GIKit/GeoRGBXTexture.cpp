/*
 * Load takes a texture from an IFF form: it checks the form header, the form type and a leading
 * VERS chunk, then walks the remaining chunks up to the form's end and hands each BODY to
 * ReadBody. ReadBody fills the size, the two extra words and the texel memory, which the object
 * owns until a later body or the destructor frees it.
 */
#include "Platform/GIKit/GeoRGBXTexture.h"
#include <cstdio>
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoStream.h"
#include "Platform/GIKit/IffReader.h"

namespace Geo
{
GeoRGBXTexture::~GeoRGBXTexture()
{
    FreeTexels();
}

void GeoRGBXTexture::FreeTexels()
{
    AlignedFree(m_Texels, "GeoRGBXTexture");
    m_Texels = nullptr;
}

bool GeoRGBXTexture::Load(IGeoStream& stream, int32_t)
{
    IffReader reader(stream);
    uint32_t id = 0;
    uint32_t size = 0;
    if (!reader.ReadChunkHeader(id, size) || id != IffId("FORM") || size < 4)
        return false;
    // The form's size counts the type word read next, so the end is taken before that read: a form
    // of size 40 at offset 0 has Tell() at 8 and ends at 48.
    const int64_t end = reader.Tell() + size;
    uint32_t formType = 0;
    if (!reader.ReadWord(formType))
        return false;
    if (formType != IffId("RTEX"))
    {
        ReportError("Stream is not a GeoRGBXTexture object");
        return false;
    }
    uint32_t version = 0;
    if (!reader.ReadChunkHeader(id, size) || id != IffId("VERS") || size < 4 || !reader.ReadWord(version) ||
        !reader.SkipBytes(size - 4))
        return false;
    bool hasBody = false;
    while (reader.Tell() < end)
    {
        if (!reader.ReadChunkHeader(id, size))
            return false;
        if (id == IffId("BODY"))
        {
            if (!ReadBody(reader, size))
                return false;
            hasBody = true;
            continue;
        }
        std::printf("Unknown block : %c%c%c%c\n", char(id), char(id >> 8), char(id >> 16), char(id >> 24));
        if (!reader.SkipBytes(size))
            return false;
    }
    return hasBody && stream.IsOk();
}

bool GeoRGBXTexture::ReadBody(IffReader& reader, uint32_t size)
{
    int32_t fields[4];
    if (size < sizeof(fields) || !reader.GetStream().ReadAll(fields, 4, 4))
        return false;
    if (fields[0] < 0 || fields[1] < 0)
        return false;
    // Widened before multiplying so that it cannot wrap: 65536 x 65536 x 4 is 2^34, which the next
    // test then rejects.
    const uint64_t texelBytes = uint64_t(fields[0]) * uint64_t(fields[1]) * 4u;
    if (texelBytes > size - sizeof(fields) || !StreamHolds(reader.GetStream(), texelBytes))
        return false;
    // Reached only once the header is accepted, so a refused body leaves the earlier texture as it
    // was.
    FreeTexels();
    m_Width = fields[0];
    m_Height = fields[1];
    m_Extra[0] = uint32_t(fields[2]);
    m_Extra[1] = uint32_t(fields[3]);
    if (texelBytes == 0)
        return reader.SkipBytes(size - sizeof(fields));
    m_Texels = static_cast<uint8_t*>(AlignedMalloc(texelBytes, 16, "GeoRGBXTexture"));
    if (m_Texels == nullptr || !reader.GetStream().ReadAll(m_Texels, 1, texelBytes))
        return false;
    // Steps over payload left after the texels, so the next header is read at the chunk boundary.
    return reader.SkipBytes(size - uint32_t(sizeof(fields) + texelBytes));
}
} // namespace Geo
