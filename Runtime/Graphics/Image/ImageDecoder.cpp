/*
 * Holds what decoders share whatever their file type: the error state, the stored read callback
 * and a callback that reads from memory.
 */
#include "Runtime/Graphics/Image/ImageDecoder.h"
#include <algorithm>
#include <cstring>

size_t ReadMemoryCallback(void* destination, size_t count, void* userData)
{
    ImageMemorySource& source = *static_cast<ImageMemorySource*>(userData);
    const size_t copied = std::min(count, source.remaining);
    if (copied != 0)
        std::memcpy(destination, source.data, copied);
    source.data += copied;
    source.remaining -= copied;
    return copied;
}

ImageDecoder::ImageDecoder() : m_Error(false), m_Width(0), m_Height(0), m_Read(nullptr), m_UserData(nullptr) {}

ImageDecoder::~ImageDecoder() = default;

void ImageDecoder::Fail()
{
    m_Error = true;
    m_Width = 0;
    m_Height = 0;
}

bool ImageDecoder::Open(ImageReadFunction read, void* userData)
{
    m_Read = read;
    m_UserData = userData;
    // The callback and its data must be in place by now, because Read returns 0 bytes without a
    // callback.
    ReadHeader();
    return !m_Error;
}

bool ImageDecoder::OpenMemory(const uint8_t* data, size_t size)
{
    if (data == nullptr)
    {
        Fail();
        return false;
    }
    // Only the pointer is kept, so the bytes must outlive the decoding.
    m_Memory.data = data;
    m_Memory.remaining = size;
    return Open(&ReadMemoryCallback, &m_Memory);
}
