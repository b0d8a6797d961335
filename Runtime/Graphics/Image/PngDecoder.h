#pragma once
#include "Runtime/Graphics/Image/ImageDecoder.h"

struct png_struct_def;
struct png_info_def;

// PNG through libpng. Decodes into RGBA32, ARGB32 or BGRA32: 16-bit channels become 8, palettes,
// grey and packed pixels become RGB, transparency becomes alpha, alpha 255 is added where the file
// has none, and a file gamma is corrected for a screen gamma of 2.0. CRC errors are ignored.
class PngDecoder : public ImageDecoder
{
public:
    PngDecoder();
    ~PngDecoder() override;

    void Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format) override;

protected:
    void ReadHeader() override;

private:
    // The steps that run under libpng's jump handler; false when it jumped.
    bool ReadInfo();
    bool ReadRows(uint8_t** rows, TextureFormat format, int rowBytes);
    void Destroy();
    static void ReadData(png_struct_def* png, unsigned char* data, size_t length);

    png_struct_def* m_Png;
    png_info_def* m_Info;
};
