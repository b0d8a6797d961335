#pragma once
#include <cstdint>

namespace Geo
{
class IGeoStream;

// An RGBX texture of 4-byte texels, loaded from an IFF form "RTEX".
class GeoRGBXTexture
{
public:
    GeoRGBXTexture() = default;
    virtual ~GeoRGBXTexture();
    GeoRGBXTexture(const GeoRGBXTexture&) = delete;
    GeoRGBXTexture& operator=(const GeoRGBXTexture&) = delete;

    // version: -1 for any. False on a short chunk, a form other than "RTEX", a first chunk other than
    // "VERS" or a body larger than its chunk; chunks of other names are reported and passed over.
    bool Load(IGeoStream& stream, int32_t version);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint32_t GetExtra(int i) const { return m_Extra[i]; }
    const uint8_t* GetTexels() const { return m_Texels; }

private:
    bool ReadBody(class IffReader& reader, uint32_t size);
    void FreeTexels();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_Extra[2] = {0, 0};
    uint8_t* m_Texels = nullptr;
};
} // namespace Geo
