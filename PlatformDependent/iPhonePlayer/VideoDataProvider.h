#pragma once
#include <cstdint>

// A read-only byte range that the media loader serves to the platform player in place of a file.
class VideoDataProvider
{
public:
    virtual ~VideoDataProvider() = default;
    // Size 0 means up to the end of the file.
    virtual bool Init(const char* path, uint64_t offset, uint64_t size) = 0;
    virtual uint64_t Read(uint64_t count, void* buffer) = 0;
    // Position counts from the start of the range.
    virtual uint64_t ReadAt(uint64_t position, uint64_t count, void* buffer) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t GetSize() const = 0;
    virtual uint64_t GetPosition() const = 0;
};
