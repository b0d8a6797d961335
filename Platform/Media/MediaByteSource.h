#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Where an asset's bytes come from: a file, a range inside one, or whatever a resource loader or a
// test serves. Reads may come from any thread.
class MediaByteSource
{
public:
    virtual ~MediaByteSource() = default;
    virtual uint64_t GetSize() const = 0;
    // Bytes read, fewer at the end; 0 past it or on failure.
    virtual size_t ReadAt(uint64_t offset, void* destination, size_t count) const = 0;

protected:
    // The part of a read of count bytes at offset that lies inside size bytes.
    static size_t CountInside(uint64_t size, uint64_t offset, size_t count)
    {
        return offset >= size ? 0 : (count > size - offset ? size_t(size - offset) : count);
    }
};

// The bytes [offset, offset + size) of a file; size 0 means up to the end. Null when the file cannot be
// opened.
std::shared_ptr<MediaByteSource> OpenMediaFileByteSource(const std::string& path, uint64_t offset = 0,
                                                         uint64_t size = 0);
