#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Graphics/Format/TextureFormat.h"

// Copies up to count bytes to destination and returns how many it copied (0 at the end).
typedef size_t (*ImageReadFunction)(void* destination, size_t count, void* userData);

// Bytes in memory as a decoder reads them.
struct ImageMemorySource
{
    const uint8_t* data = nullptr;
    size_t remaining = 0;
};

// Reads from an ImageMemorySource: min(count, remaining) bytes, advancing it.
size_t ReadMemoryCallback(void* destination, size_t count, void* userData);

// Decodes one PNG or JPEG file. Open reads the header; Decode writes every row. Any failure inside the
// library comes back through its jump handler and leaves the error flag set and the size 0, so
// callers test HasError after each step. A decoder lives on the stack for one image.
class ImageDecoder
{
public:
    ImageDecoder();
    virtual ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Stores the read function and reads the header; false on error.
    bool Open(ImageReadFunction read, void* userData);
    // Open over bytes in memory; null data is an error.
    bool OpenMemory(const uint8_t* data, size_t size);
    // Writes width x height pixels of the format, rowBytes apart; flipVertically puts the file's first
    // row last (images are stored bottom row first). The format must be one the decoder writes.
    virtual void Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format) = 0;

    bool HasError() const { return m_Error; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

protected:
    virtual void ReadHeader() = 0;
    // Error flag set, size zero.
    void Fail();
    size_t Read(void* destination, size_t count) { return m_Read != nullptr ? m_Read(destination, count, m_UserData) : 0; }

    bool m_Error;
    uint32_t m_Width;
    uint32_t m_Height;
    ImageReadFunction m_Read;
    void* m_UserData;
    ImageMemorySource m_Memory;
};
