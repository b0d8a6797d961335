#pragma once
#include <cstdint>
#include "Platform/GIKit/GpuTexture.h"

// Hands the kit a pointer straight into an atlas texture's pixel memory at one system's place, with
// the atlas's row pitch; the solve writes there and the atlas is uploaded later. Immutable once made,
// so the solving threads read it without a lock. It never owns the memory it points into.
class VuruzGPUTextureUpdater : public Enlighten::IGpuTextureUpdater
{
public:
    // Kit memory; null when the kit's allocator gives none.
    static VuruzGPUTextureUpdater* Create(int32_t formatCode, int32_t rowPitch, int32_t width, int32_t height,
                                          void* data, int32_t colorSpace, int32_t outputIndex);

    void Release() override;
    ~VuruzGPUTextureUpdater() override {}
    void* GetTextureData(int32_t) override { return m_Data; }
    int32_t GetRowPitch() override { return m_RowPitch; }
    int32_t GetSlicePitch() override { return 0; }
    int32_t GetLayerCount() override { return 1; }
    void EndUpdate() override {}
    void Reserved1() override {}
    void BeginUpdate() override {}
    void Reserved2() override {}
    bool IsFormat(int32_t format) override { return format == m_FormatCode; }
    int32_t GetWidth() override { return m_Width; }
    int32_t GetHeight() override { return m_Height; }

    int32_t GetColorSpace() const { return m_ColorSpace; }
    int32_t GetOutputIndex() const { return m_OutputIndex; }

private:
    VuruzGPUTextureUpdater(int32_t formatCode, int32_t rowPitch, int32_t width, int32_t height, void* data,
                           int32_t colorSpace, int32_t outputIndex)
        : m_FormatCode(formatCode)
        , m_RowPitch(rowPitch)
        , m_Width(width)
        , m_Height(height)
        , m_Data(data)
        , m_ColorSpace(colorSpace)
        , m_OutputIndex(outputIndex)
    {
    }

    const int32_t m_FormatCode;
    const int32_t m_RowPitch;
    const int32_t m_Width;
    const int32_t m_Height;
    void* const m_Data;
    const int32_t m_ColorSpace;
    const int32_t m_OutputIndex;
};

// The kit's format code of an output kept in the given engine texture format: shared-exponent
// irradiance is 11, everything else (RGBM irradiance, directionality) 3.
int32_t GetGIOutputFormatCode(int32_t outputIndex, int32_t engineFormat);
// Bytes from one row of a square atlas to the next: its size times the format's texel bytes.
int32_t GetGIOutputRowPitch(int32_t atlasSize, int32_t engineFormat);
// The first texel of a system placed at (offsetX, offsetY) in an atlas's pixel data.
uint8_t* GetGIOutputTexel(uint8_t* atlasPixels, int32_t rowPitch, int32_t offsetX, int32_t offsetY,
                          int32_t engineFormat);
