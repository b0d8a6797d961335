#pragma once
// The archive an ArchiveBlockFuzzer input stands for, shared by the fuzzer, its seed writer and the
// regular tests that keep the inputs it found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveLegacyTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"

// Byte 0 of an input.
enum : uint8_t
{
    // Bits 0-1: the blocks' compression kind (0 none, 1 LZMA, 2 LZ4, 3 LZ4HC).
    kFuzzKindMask = 0x03,
    kFuzzStreamed = 0x04,
    // The payload is plain data, encoded by the fuzzer; else it is the stored bytes themselves.
    kFuzzEncode = 0x08,
    // Bits 4-5: the number of blocks less one; the payload is cut into that many equal parts.
    kFuzzBlockCountShift = 4,
    // Bits 6-7: how the archive is laid out.
    kFuzzContainerShift = 6,
};

enum ArchiveFuzzContainer : uint8_t
{
    // "VuruzFS", block info after the header.
    kFuzzContainerInfoAfterHeader = 0,
    // "VuruzFS", block info at the end of the archive.
    kFuzzContainerInfoAtEnd = 1,
    // "VuruzFS" inside a larger file, at kFuzzBaseOffset.
    kFuzzContainerAtOffset = 2,
    // One streamed block in a legacy layout: "VuruzWeb" for LZMA, else "VuruzRaw".
    kFuzzContainerLegacy = 3,
};

constexpr uint64_t kFuzzBaseOffset = 16;
constexpr size_t kFuzzHeaderSize = 5;

struct ArchiveFuzzArchive
{
    // The file; empty for an input too short to stand for one.
    std::string bytes;
    uint64_t baseOffset = 0;
    // Encode mode: the data stream the archive holds.
    std::string plain;
    // The reader must accept the archive and read plain back exactly.
    bool expectExact = false;
};

// The input that BuildArchiveFromFuzzInput turns into the given archive settings.
inline std::string MakeArchiveFuzzInput(uint8_t layout, uint32_t sizeWord, const std::string& payload)
{
    std::string input(1, char(layout));
    for (int i = 0; i < 4; ++i)
        input.push_back(char(sizeWord >> (8 * i)));
    return input + payload;
}

inline uint8_t MakeArchiveFuzzLayout(int32_t kind, bool streamed, bool encode, uint32_t blockCount,
                                     ArchiveFuzzContainer container)
{
    return uint8_t((kind & kFuzzKindMask) | (streamed ? kFuzzStreamed : 0) | (encode ? kFuzzEncode : 0) |
                   (((blockCount - 1) & 3) << kFuzzBlockCountShift) | (container << kFuzzContainerShift));
}

// A "VuruzFS" archive around the blocks, laid out as the container says.
inline std::string BuildFuzzFsArchive(const std::vector<ArchiveStorageBlock>& blocks, const std::string& stored,
                                      uint64_t streamSize, bool infoAtEnd)
{
    ArchiveBytes blob;
    blob.Zeros(16).U32(uint32_t(blocks.size()));
    for (const ArchiveStorageBlock& block : blocks)
        blob.Block(block.uncompressedSize, block.compressedSize, block.flags);
    blob.U32(1).Node(0, streamSize, kArchiveNodeSerializedFile, "CAB-fuzz");
    const uint32_t blobSize = uint32_t(blob.Size());
    const uint32_t flags = uint32_t(kArchiveDirectoryInBlockInfo) | (infoAtEnd ? uint32_t(kArchiveBlockInfoAtEnd) : 0u);
    const uint64_t total = ArchiveBytes().FsHeader(0, 0, 0, 0).Size() + blobSize + stored.size();
    const std::string header = ArchiveBytes().FsHeader(total, blobSize, blobSize, flags).Str();
    return infoAtEnd ? header + stored + blob.Str() : header + blob.Str() + stored;
}

// The directory of a legacy stream, one node over the content behind it.
inline std::string LegacyFuzzPayload(const std::string& content)
{
    const size_t directorySize = ArchiveBytes().U32(1).Text("level0").U32(0).U32(0).Size();
    return ArchiveBytes().U32(1).Text("level0").U32(uint32_t(directorySize)).U32(uint32_t(content.size())).Str() +
           content;
}

// One streamed block: "VuruzWeb" (LZMA, with the 8-byte size after the properties) or "VuruzRaw".
inline std::string BuildFuzzLegacyArchive(bool web, const std::string& stored, uint32_t uncompressedSize)
{
    std::string stream = stored;
    if (web && stream.size() >= 5)
        stream.insert(5, ArchiveBytes().U64(uncompressedSize).Str());
    const std::vector<std::pair<uint32_t, uint32_t>> levels = {{uint32_t(stream.size()), uncompressedSize}};
    const char* signature = web ? "VuruzWeb" : "VuruzRaw";
    const size_t headerSize = LegacyStreamHeader(signature, 3, 1, levels, 0).size();
    return LegacyStreamHeader(signature, 3, 1, levels, uint32_t(headerSize + stream.size())) + stream;
}

// The SDK's encoder at its fastest: a small dictionary, the hash-chain match finder, and one
// encoder kept for every call, so that its tables are not made anew for each fuzz input.
inline std::string EncodeLzmaQuickly(const std::string& data)
{
    struct Allocator
    {
        static void* Alloc(void*, size_t size) { return std::malloc(size); }
        static void Free(void*, void* address) { std::free(address); }
    };
    static ISzAlloc s_Alloc = {&Allocator::Alloc, &Allocator::Free};
    static const CLzmaEncHandle s_Encoder = []
    {
        CLzmaEncProps props;
        LzmaEncProps_Init(&props);
        props.level = 1;
        props.dictSize = 1 << 12;
        props.algo = 0;
        props.btMode = 0;
        props.numHashBytes = 4;
        props.fb = 32;
        props.mc = 16;
        const CLzmaEncHandle encoder = LzmaEnc_Create(&s_Alloc);
        if (encoder != nullptr && LzmaEnc_SetProps(encoder, &props) != SZ_OK)
            std::abort();
        return encoder;
    }();
    if (s_Encoder == nullptr)
        return std::string();
    std::string out(data.size() + data.size() / 2 + 64, '\0');
    SizeT propsSize = LZMA_PROPS_SIZE;
    SizeT outSize = out.size() - LZMA_PROPS_SIZE;
    if (LzmaEnc_WriteProperties(s_Encoder, reinterpret_cast<Byte*>(&out[0]), &propsSize) != SZ_OK ||
        LzmaEnc_MemEncode(s_Encoder, reinterpret_cast<Byte*>(&out[LZMA_PROPS_SIZE]), &outSize,
                          reinterpret_cast<const Byte*>(data.data()), data.size(), 0, nullptr, &s_Alloc,
                          &s_Alloc) != SZ_OK)
        return std::string();
    out.resize(LZMA_PROPS_SIZE + outSize);
    return out;
}

inline std::string EncodeFuzzBlock(const std::string& data, int32_t kind)
{
    return kind == kCompressionLzma ? EncodeLzmaQuickly(data) : EncodeTestBlock(data, kind);
}

inline uint32_t ReadFuzzWord(const uint8_t* data)
{
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

inline ArchiveFuzzArchive BuildArchiveFromFuzzInput(const uint8_t* data, size_t size)
{
    ArchiveFuzzArchive archive;
    if (size < kFuzzHeaderSize)
        return archive;
    const uint8_t layout = data[0];
    const int32_t kind = layout & kFuzzKindMask;
    const bool streamed = (layout & kFuzzStreamed) != 0;
    const bool encode = (layout & kFuzzEncode) != 0;
    const ArchiveFuzzContainer container = ArchiveFuzzContainer(layout >> kFuzzContainerShift);
    const uint32_t word = ReadFuzzWord(data + 1);
    std::string payload(reinterpret_cast<const char*>(data + kFuzzHeaderSize), size - kFuzzHeaderSize);

    if (container == kFuzzContainerLegacy)
    {
        const bool web = kind == kCompressionLzma;
        if (!encode)
        {
            archive.bytes = BuildFuzzLegacyArchive(web, payload, word);
            return archive;
        }
        archive.plain = LegacyFuzzPayload(payload);
        std::string stored = web ? EncodeLzmaQuickly(archive.plain) : archive.plain;
        const uint16_t at = uint16_t(word >> 8);
        const uint8_t change = uint8_t(word >> 24);
        if (!stored.empty())
            stored[at % stored.size()] ^= char(change);
        const int8_t delta = int8_t(word);
        archive.bytes = BuildFuzzLegacyArchive(web, stored, uint32_t(archive.plain.size() + delta));
        archive.expectExact = delta == 0 && change == 0;
        return archive;
    }

    const uint32_t blockCount = ((layout >> kFuzzBlockCountShift) & 3) + 1;
    const uint16_t flags = uint16_t(kind | (streamed ? kArchiveBlockStreamed : 0));
    std::vector<ArchiveStorageBlock> blocks;
    std::string stored;
    uint64_t streamSize = 0;
    const size_t part = payload.size() / blockCount;
    for (uint32_t i = 0; i < blockCount; ++i)
    {
        const std::string piece = payload.substr(i * part, i + 1 == blockCount ? std::string::npos : part);
        if (!encode)
        {
            blocks.push_back({word, uint32_t(piece.size()), flags});
            streamSize += word;
            stored += piece;
            continue;
        }
        std::string encoded = EncodeFuzzBlock(piece, kind);
        // As the writer does: a block that did not shrink is kept as it was.
        if (!streamed && encoded.size() == piece.size())
            encoded = piece;
        const uint32_t uncompressed = uint32_t(piece.size() + int8_t(word));
        blocks.push_back({uncompressed, uint32_t(encoded.size()), flags});
        streamSize += uncompressed;
        stored += encoded;
    }
    if (encode)
    {
        archive.plain = payload;
        const uint16_t at = uint16_t(word >> 8);
        const uint8_t change = uint8_t(word >> 24);
        if (!stored.empty())
            stored[at % stored.size()] ^= char(change);
        // LZ4 has no stream form: such blocks cannot be read.
        const bool readable = !streamed || kind == kCompressionNone || kind == kCompressionLzma;
        archive.expectExact = int8_t(word) == 0 && change == 0 && readable;
    }
    archive.bytes = BuildFuzzFsArchive(blocks, stored, streamSize, container == kFuzzContainerInfoAtEnd);
    if (container == kFuzzContainerAtOffset)
    {
        archive.bytes = std::string(kFuzzBaseOffset, '\x7F') + archive.bytes;
        archive.baseOffset = kFuzzBaseOffset;
    }
    return archive;
}
