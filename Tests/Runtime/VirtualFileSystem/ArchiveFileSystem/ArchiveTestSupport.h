/*
 * Supplies the building blocks for archive tests: an in-memory IFile, a big-endian byte builder,
 * repeatable test data and encoders for LZMA and LZ4 blocks. A test makes data, encodes it,
 * describes the blocks and nodes with ArchiveBytes, and puts a header in front once the sizes are
 * known. The bytes can be parsed through a MemoryTestFile opened with OpenMemoryFile, or used
 * directly. The data generators depend only on size and seed, so failures can be repeated.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <lz4.h>
#include <lz4hc.h>
#include <lzma/LzmaEnc.h>
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/IFile.h"

// A file over a byte string, so archives can be parsed without touching the disk.
class MemoryTestFile : public IFile
{
public:
    explicit MemoryTestFile(std::string bytes = std::string()) : m_Bytes(std::move(bytes)) {}
    ~MemoryTestFile() override {}

    bool IsOpen() override { return true; }
    // Closing changes nothing: the bytes stay available through Bytes() and the file still counts
    // as open.
    bool Close() override { return true; }
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        // A read past the end succeeds with fewer bytes, as a read at the end of a real file does.
        // With 10 bytes stored, reading 8 at position 6 gives 4, and reading at 10 gives 0.
        bytesRead = 0;
        if (position < m_Bytes.size())
        {
            bytesRead = std::min<uint64_t>(size, m_Bytes.size() - position);
            std::memcpy(buffer, m_Bytes.data() + position, static_cast<size_t>(bytesRead));
        }
        return true;
    }
    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        ReadAt(m_Position, size, buffer, bytesRead);
        // Moves by what was actually read, so a short read leaves the position at the end of the
        // data.
        m_Position += bytesRead;
        return true;
    }
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override
    {
        // Grows only when the write ends past the current size. A gap between the old end and
        // position is filled with zeros by resize.
        if (m_Bytes.size() < position + size)
            m_Bytes.resize(static_cast<size_t>(position + size));
        std::memcpy(&m_Bytes[static_cast<size_t>(position)], data, static_cast<size_t>(size));
        bytesWritten = size;
        return true;
    }
    bool Write(uint64_t size, const void* data, uint64_t& bytesWritten) override
    {
        WriteAt(m_Position, size, data, bytesWritten);
        m_Position += bytesWritten;
        return true;
    }
    bool Seek(int64_t offset, int32_t origin) override
    {
        // An origin other than current or end counts from the start of the file.
        const int64_t base = origin == kFileSeekCurrent ? int64_t(m_Position)
                             : origin == kFileSeekEnd   ? int64_t(m_Bytes.size())
                                                        : 0;
        // A target before the start is refused and leaves the position as it was. A target past
        // the end is allowed; a later Write there extends the file.
        if (base + offset < 0)
            return false;
        m_Position = static_cast<uint64_t>(base + offset);
        return true;
    }
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t length) override
    {
        // Growing pads with zeros. The position is not adjusted, so after shrinking it can lie
        // past the end, where reads give 0 bytes.
        m_Bytes.resize(static_cast<size_t>(length));
        return true;
    }
    uint64_t Size() override { return m_Bytes.size(); }
    bool ReservedCapability() override { return true; }

    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
    uint64_t m_Position = 0;
};

inline bool OpenMemoryFile(FileAccessor& accessor, MemoryTestFile& file)
{
    // The entry is made from the address of the caller's object, so file has to outlive its use
    // through the accessor.
    return accessor.OpenEntry(MakeFileEntryForFile(kMemFile, &file, false), kFileAccessRead);
}

// Builds archive bytes field by field, big-endian as on disk.
class ArchiveBytes
{
public:
    // The wider writers all reduce to Byte, high part first, so the order does not depend on the
    // machine: U32(2) appends 0, 0, 0, 2. Each returns the builder for chaining.
    ArchiveBytes& U16(uint16_t v) { return Byte(v >> 8).Byte(v); }
    ArchiveBytes& U32(uint32_t v) { return U16(uint16_t(v >> 16)).U16(uint16_t(v)); }
    ArchiveBytes& U64(uint64_t v) { return U32(uint32_t(v >> 32)).U32(uint32_t(v)); }
    // Ends the text with a zero byte, so the stored length is one more than the text's.
    ArchiveBytes& Text(const std::string& text) { return Raw(text).Byte(0); }
    ArchiveBytes& Raw(const std::string& bytes)
    {
        m_Bytes += bytes;
        return *this;
    }
    ArchiveBytes& Zeros(size_t count)
    {
        m_Bytes.append(count, '\0');
        return *this;
    }
    ArchiveBytes& Byte(uint32_t v)
    {
        // The mask keeps the low 8 bits, which lets U16 pass its value unmasked for the low byte.
        m_Bytes.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    // Block info blob steps.
    ArchiveBytes& Block(uint32_t uncompressed, uint32_t compressed, uint16_t flags)
    {
        // 4 + 4 + 2, so 10 bytes for each block record.
        return U32(uncompressed).U32(compressed).U16(flags);
    }
    ArchiveBytes& Node(uint64_t offset, uint64_t size, uint32_t flags, const std::string& path)
    {
        // 8 + 8 + 4 bytes, then the path and its zero: 21 bytes plus the path length.
        return U64(offset).U64(size).U32(flags).Text(path);
    }
    // A "VuruzFS" header with the writer's texts.
    ArchiveBytes& FsHeader(uint64_t totalSize, uint32_t compressedInfo, uint32_t uncompressedInfo, uint32_t flags,
                           uint32_t version = 6, const std::string& signature = "VuruzFS")
    {
        // With the default texts this is 8 + 4 + 6 + 12 + 8 + 12 = 50 bytes, a number the tests
        // use when they work out the total size. The total must include these bytes.
        return Text(signature).U32(version).Text("5.x.x").Text("10.42.113f1").U64(totalSize).U32(compressedInfo)
            .U32(uncompressedInfo).U32(flags);
    }

    // Refers into the builder, so copy the result if the builder is a temporary.
    const std::string& Str() const { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::string m_Bytes;
};

// Bytes that compress well but not trivially.
inline std::string MakeCompressibleData(size_t size, uint32_t seed = 1)
{
    std::string data(size, '\0');
    uint32_t state = seed;
    for (size_t i = 0; i < size; ++i)
    {
        // A linear congruential step; unsigned overflow wraps and is intended.
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the upper half picks the letter. 18
        // is the text's length without its terminator. For seed 1 the first state is 1103527590,
        // whose upper half 16838 leaves 8, the letter n.
        data[i] = "archive node data "[(state >> 16) % 18];
    }
    return data;
}

// Bytes no compressor can shrink.
inline std::string MakeRandomData(size_t size, uint32_t seed = 7)
{
    std::string data(size, '\0');
    // The xorshift steps below would stay at zero forever if started there; the added 1 keeps seed
    // 0 usable.
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (size_t i = 0; i < size; ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        data[i] = static_cast<char>(state >> 24);
    }
    return data;
}

// The SDK's encoder, as other tools make LZMA archive blocks: 5 property bytes, then the stream.
inline std::string EncodeLzmaForTest(const std::string& data, bool endMark = false)
{
    struct Allocator
    {
        static void* Alloc(void*, size_t size) { return std::malloc(size); }
        static void Free(void*, void* address) { std::free(address); }
    };
    // The SDK takes plain function pointers for its memory, which is why the two functions are
    // static.
    ISzAlloc alloc = {&Allocator::Alloc, &Allocator::Free};
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 5;
    props.dictSize = 1 << 16;
    // Room for input that does not shrink: half as much again plus 1024 bytes, so 226024 bytes for
    // 150000.
    std::string out(data.size() + data.size() / 2 + 1024, '\0');
    // In: the space left behind the property bytes. Out: the length of the stream, used for the
    // resize below.
    SizeT outSize = out.size() - LZMA_PROPS_SIZE;
    SizeT propsSize = LZMA_PROPS_SIZE;
    const SRes result = LzmaEncode(reinterpret_cast<Byte*>(&out[LZMA_PROPS_SIZE]), &outSize,
                                   reinterpret_cast<const Byte*>(data.data()), data.size(), &props,
                                   reinterpret_cast<Byte*>(&out[0]), &propsSize, endMark ? 1 : 0, nullptr, &alloc,
                                   &alloc);
    if (result != SZ_OK || propsSize != LZMA_PROPS_SIZE)
        return std::string();
    out.resize(LZMA_PROPS_SIZE + outSize);
    return out;
}

inline std::string EncodeLz4ForTest(const std::string& data, bool highCompression)
{
    // The bound is the worst case for LZ4, so even random data fits: 65809 bytes for a 65536-byte
    // chunk.
    std::string out(LZ4_compressBound(static_cast<int>(data.size())), '\0');
    const int size = highCompression
                         ? LZ4_compress_HC(data.data(), &out[0], static_cast<int>(data.size()),
                                           static_cast<int>(out.size()), LZ4HC_CLEVEL_MAX)
                         : LZ4_compress_default(data.data(), &out[0], static_cast<int>(data.size()),
                                                static_cast<int>(out.size()));
    // The encoders return 0 on failure, which becomes an empty string here.
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return out;
}
