#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/GIKit/GeoStream.h"

class FileAccessor;

// The GI kit's stream over one open file, on the loader's stack for that file. Small reads come out
// of a 4096-byte window; large ones go straight from the file to their destination.
class VuruzGeoStream : public Geo::IGeoInputStream
{
public:
    static constexpr size_t kWindowSize = 4096;

    explicit VuruzGeoStream(FileAccessor& accessor);
    ~VuruzGeoStream() override {}
    VuruzGeoStream(const VuruzGeoStream&) = delete;
    VuruzGeoStream& operator=(const VuruzGeoStream&) = delete;

    size_t Read(void* destination, size_t elementSize, size_t count) override;
    int64_t Tell() override { return static_cast<int64_t>(m_Position); }
    bool Seek(int64_t position) override;
    bool IsEof() override { return m_Eof; }
    bool IsOk() override { return m_Ok; }
    size_t Write(const void* source, size_t elementSize, size_t count) override;
    int64_t BytesLeft() override;
    // Writes the pending window; true only when every byte went out.
    bool Flush();

private:
    // False for nothing to move, or for a size x count that wraps (which also fails the stream).
    bool RequestedBytes(size_t elementSize, size_t count, uint64_t& total);
    bool WindowHolds(uint64_t total) const;
    bool WindowTakes(uint64_t total) const;

    FileAccessor* m_Accessor;
    bool m_Ok;
    bool m_Eof;
    uint64_t m_Position;
    uint64_t m_WindowStart;
    uint64_t m_WindowFill;
    // The file's size when the stream was made: lengths read from the file are checked against it.
    uint64_t m_FileSize;
    uint8_t m_Window[kWindowSize];
};
