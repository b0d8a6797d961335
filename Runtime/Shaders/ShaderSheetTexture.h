#pragma once
#include <cstdint>

// What a property sheet asks of a texture it binds. The texture classes implement it; the sheet
// never sees more of them than this.
class ShaderSheetTexture
{
public:
    virtual ~ShaderSheetTexture() {}
    virtual uint32_t GetTextureID() const = 0;
    // The id bound by the data-sized setters (a 2D texture may answer a second id here).
    virtual uint32_t GetBindingTextureID() const { return GetTextureID(); }
    virtual int32_t GetDimension() const = 0;
    // False only for textures that cannot be bound now (render textures without surfaces).
    virtual bool IsBindable() const { return true; }
    // The integer and boolean a texture class reports into texture entries (render textures only).
    virtual int32_t GetEntryInteger() const { return 0; }
    virtual bool GetEntryFlag() const { return false; }
    virtual float GetTexelSizeX() const = 0;
    virtual float GetTexelSizeY() const = 0;
    virtual int32_t GetGPUWidth() const = 0;
    virtual int32_t GetGPUHeight() const = 0;
    virtual int32_t GetDataWidth() const { return GetGPUWidth(); }
    virtual int32_t GetDataHeight() const { return GetGPUHeight(); }
    // Usage mode (0-9) and colour-space value that select the decode values.
    virtual int32_t GetUsageMode() const { return 0; }
    virtual int32_t GetColorSpace() const { return 0; }
};
