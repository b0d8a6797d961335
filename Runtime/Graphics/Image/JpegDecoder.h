#pragma once
#include "Runtime/Graphics/Image/ImageDecoder.h"

struct JpegDecoderState;

// JPEG through libjpeg-turbo, into RGB24, RGBA32, ARGB32, BGR24 or BGRA32. Data that ends early reads
// on as the end of the image, so a cut file decodes as far as it goes.
class JpegDecoder : public ImageDecoder
{
public:
    JpegDecoder();
    ~JpegDecoder() override;

    void Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format) override;

    // The source manager's refill: up to its buffer's size from the read function, end of image after.
    size_t Refill(uint8_t* buffer, size_t capacity) { return Read(buffer, capacity); }

protected:
    void ReadHeader() override;

private:
    bool ReadHeaderProtected();
    bool DecodeProtected(uint8_t* destination, int rowBytes, bool flipVertically, int colorSpace, int components);
    void Release();

    JpegDecoderState* m_State;
};
