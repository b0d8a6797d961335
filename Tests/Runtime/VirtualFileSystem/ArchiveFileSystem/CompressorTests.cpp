#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/Lz4Compressor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/Lz4Decompressor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/LzmaDecompressor.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"

namespace
{
struct FactoryCase
{
    int32_t kind;
    int32_t expectedKind; // -1: none
    const char* message;  // nullptr: silent
};

TEST(CompressionFactory, CompressorsExistOnlyForLz4)
{
    const FactoryCase cases[] = {
        {0, -1, nullptr},
        {1, -1, "Compressing this format (1) is not supported on this platform."},
        {2, 2, nullptr},
        {3, -1, "Compressing this format (3) is not supported on this platform."},
        {9, -1, "Compressing this format (9) is not supported on this platform."},
    };
    for (const FactoryCase& c : cases)
    {
        LogRecorder log;
        ICompressor* compressor = CreateCompressor(c.kind, kMemFile);
        EXPECT_EQ(c.expectedKind, compressor != nullptr ? compressor->GetCompressionType() : -1) << c.kind;
        if (c.message != nullptr)
        {
            ASSERT_EQ(1u, log.entries.size()) << c.kind;
            EXPECT_EQ(c.message, log.entries[0].message);
            EXPECT_EQ(kLogModeError, log.entries[0].mode & kLogModeError);
        }
        else
        {
            EXPECT_TRUE(log.entries.empty()) << c.kind;
        }
        VZ_DELETE(compressor, kMemFile);
    }
}

TEST(CompressionFactory, DecompressorsForLzmaLz4AndLz4HC)
{
    const FactoryCase cases[] = {
        {0, -1, nullptr},
        {1, 1, nullptr},
        {2, 2, nullptr},
        // LZ4HC blocks are plain LZ4 blocks to the decoder.
        {3, 2, nullptr},
        {4, -1, "Decompressing this format (4) is not supported on this platform."},
        {63, -1, "Decompressing this format (63) is not supported on this platform."},
    };
    for (const FactoryCase& c : cases)
    {
        LogRecorder log;
        IDecompressor* decompressor = CreateDecompressor(c.kind, kMemFile);
        EXPECT_EQ(c.expectedKind, decompressor != nullptr ? decompressor->GetCompressionType() : -1) << c.kind;
        if (c.message != nullptr)
        {
            ASSERT_EQ(1u, log.entries.size()) << c.kind;
            EXPECT_EQ(c.message, log.entries[0].message);
        }
        else
        {
            EXPECT_TRUE(log.entries.empty()) << c.kind;
        }
        VZ_DELETE(decompressor, kMemFile);
    }
}

TEST(Lz4Compressor, BoundFollowsLz4WorstCase)
{
    const Lz4Compressor compressor;
    const struct
    {
        size_t input;
        size_t bound;
    } cases[] = {
        {0, 16}, {1, 17}, {255, 272}, {131072, 131072 + 514 + 16}, {2113929216, 2113929216 + 8289918 + 16},
        {2113929217, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bound, compressor.GetMaxCompressedSize(c.input)) << c.input;
}

TEST(Lz4Compressor, RoundTripsThroughTheDecompressor)
{
    const std::string data = MakeCompressibleData(100000);
    const Lz4Compressor compressor;
    std::vector<char> packed(compressor.GetMaxCompressedSize(data.size()));
    size_t packedSize = packed.size();
    ASSERT_TRUE(compressor.Compress(data.data(), data.size(), packed.data(), packedSize, 9));
    EXPECT_LT(packedSize, data.size());
    // The stream is LZ4's own block format: the library decodes it too.
    std::string viaLibrary(data.size(), '\0');
    EXPECT_EQ(int(data.size()), LZ4_decompress_safe(packed.data(), &viaLibrary[0], int(packedSize), int(data.size())));
    EXPECT_EQ(data, viaLibrary);

    const Lz4Decompressor decompressor;
    std::string out(data.size(), '\0');
    size_t sourceSize = packedSize;
    size_t outSize = out.size();
    ASSERT_TRUE(decompressor.Decompress(packed.data(), sourceSize, &out[0], outSize));
    EXPECT_EQ(data.size(), outSize);
    EXPECT_EQ(packedSize, sourceSize);
    EXPECT_EQ(data, out);
}

TEST(Lz4Compressor, IncompressibleInputIntoItsOwnSizeFailsWithoutOverrun)
{
    const std::string data = MakeRandomData(4096);
    const Lz4Compressor compressor;
    std::vector<char> destination(data.size() + 64, '\x5A');
    size_t size = data.size();
    EXPECT_FALSE(compressor.Compress(data.data(), data.size(), destination.data(), size, 5));
    EXPECT_EQ(0u, size);
    for (size_t i = data.size(); i < destination.size(); ++i)
        ASSERT_EQ('\x5A', destination[i]) << i;
}

TEST(Lz4Compressor, CannotStream)
{
    const Lz4Compressor compressor;
    void* state = nullptr;
    EXPECT_FALSE(compressor.BeginStream(state, 5));
    char byte = 0;
    size_t in = 1;
    size_t out = 1;
    EXPECT_FALSE(compressor.CompressStream(state, &byte, in, &byte, out, true));
    compressor.EndStream(state);

    const Lz4Decompressor decompressor;
    EXPECT_FALSE(decompressor.BeginStream(state, 1));
    EXPECT_FALSE(decompressor.DecompressStream(state, &byte, in, &byte, out, true));
}

TEST(Lz4Decompressor, DecodesLz4HCBlocks)
{
    const std::string data = MakeCompressibleData(70000, 3);
    const std::string packed = EncodeLz4ForTest(data, true);
    ASSERT_FALSE(packed.empty());
    IDecompressor* decompressor = CreateDecompressor(kCompressionLz4HC, kMemFile);
    ASSERT_NE(nullptr, decompressor);
    std::string out(data.size(), '\0');
    size_t sourceSize = packed.size();
    size_t outSize = out.size();
    EXPECT_TRUE(decompressor->Decompress(packed.data(), sourceSize, &out[0], outSize));
    EXPECT_EQ(data.size(), outSize);
    EXPECT_EQ(data, out);
    VZ_DELETE(decompressor, kMemFile);
}

TEST(Lz4Decompressor, RefusesBadBlocks)
{
    const std::string data = MakeCompressibleData(5000);
    const std::string packed = EncodeLz4ForTest(data, false);
    const Lz4Decompressor decompressor;
    const struct
    {
        const char* name;
        std::string source;
        size_t capacity;
    } cases[] = {
        {"destination too small", packed, data.size() - 1},
        {"cut short", packed.substr(0, packed.size() / 2), data.size()},
        {"garbage", std::string("\xF0\xFF\xFF\xFF\xFF\xFF\x01\x00", 8), data.size()},
        {"empty", std::string(), data.size()},
    };
    for (const auto& c : cases)
    {
        std::vector<char> out(c.capacity + 16, '\x33');
        size_t sourceSize = c.source.size();
        size_t outSize = c.capacity;
        EXPECT_FALSE(decompressor.Decompress(c.source.data(), sourceSize, out.data(), outSize)) << c.name;
        EXPECT_EQ(0u, outSize) << c.name;
        for (size_t i = c.capacity; i < out.size(); ++i)
            ASSERT_EQ('\x33', out[i]) << c.name;
    }
}

TEST(LzmaDecompressor, DecodesSdkEncoderOutputInOneCall)
{
    for (bool endMark : {false, true})
    {
        const std::string data = MakeCompressibleData(200000, 11);
        const std::string packed = EncodeLzmaForTest(data, endMark);
        ASSERT_FALSE(packed.empty());
        const LzmaDecompressor decompressor;
        std::string out(data.size(), '\0');
        size_t sourceSize = packed.size();
        size_t outSize = out.size();
        ASSERT_TRUE(decompressor.Decompress(packed.data(), sourceSize, &out[0], outSize)) << endMark;
        EXPECT_EQ(data.size(), outSize);
        // With a mark the decoder stops once the output is full, before it reads the mark.
        if (endMark)
            EXPECT_GE(packed.size(), sourceSize);
        else
            EXPECT_EQ(packed.size(), sourceSize);
        EXPECT_EQ(data, out);
    }
}

TEST(LzmaDecompressor, OneCallRefusesBadInput)
{
    const std::string packed = EncodeLzmaForTest(MakeCompressibleData(1000));
    const LzmaDecompressor decompressor;
    const struct
    {
        const char* name;
        std::string source;
    } cases[] = {
        {"no properties", packed.substr(0, 4)},
        // lc/lp/pb beyond their ranges.
        {"bad properties", std::string("\xFF\x00\x00\x01\x00", 5) + packed.substr(5)},
    };
    for (const auto& c : cases)
    {
        std::string out(1000, '\0');
        size_t sourceSize = c.source.size();
        size_t outSize = out.size();
        EXPECT_FALSE(decompressor.Decompress(c.source.data(), sourceSize, &out[0], outSize)) << c.name;
        EXPECT_EQ(0u, outSize) << c.name;
    }
}

// Feeds the stream in steps: the first of `first` bytes, then `step` bytes at a time, output
// space `window` bytes per call.
std::string DecodeLzmaInSteps(const std::string& packed, size_t expected, size_t first, size_t step, size_t window)
{
    const LzmaDecompressor decompressor;
    void* state = nullptr;
    EXPECT_TRUE(decompressor.BeginStream(state, expected));
    std::string out;
    size_t position = 0;
    size_t chunkSize = first;
    int stalls = 0;
    while (out.size() < expected && stalls < 4)
    {
        const size_t available = std::min(chunkSize, packed.size() - position);
        // Final only once this window reaches the end of the output, as block readers call it.
        const bool final = position + available == packed.size() && out.size() + window >= expected;
        std::string chunk(window, '\0');
        size_t consumed = available;
        size_t produced = chunk.size();
        if (!decompressor.DecompressStream(state, packed.data() + position, consumed, &chunk[0], produced, final))
            break;
        stalls = consumed == 0 && produced == 0 ? stalls + 1 : 0;
        position += consumed;
        out.append(chunk, 0, produced);
        chunkSize = step;
    }
    decompressor.EndStream(state);
    return out;
}

TEST(LzmaDecompressor, StreamInSmallStepsMatchesOneCall)
{
    const std::string data = MakeCompressibleData(30000, 5);
    const std::string packed = EncodeLzmaForTest(data);
    const struct
    {
        size_t first;
        size_t step;
        size_t window;
    } cases[] = {{5, 1, 65536}, {6, 1, 100}, {37, 1, 1}, {5, 4096, 65536}, {packed.size(), 0, 65536}};
    for (const auto& c : cases)
        EXPECT_EQ(data, DecodeLzmaInSteps(packed, data.size(), c.first, c.step, c.window))
            << c.first << " " << c.step << " " << c.window;
}

TEST(LzmaDecompressor, StreamNeedsThePropertiesFirst)
{
    const std::string packed = EncodeLzmaForTest(MakeCompressibleData(1000));
    const LzmaDecompressor decompressor;
    void* state = nullptr;
    char out[64];
    size_t consumed = 4;
    size_t produced = sizeof(out);
    EXPECT_FALSE(decompressor.DecompressStream(state, packed.data(), consumed, out, produced, false));

    ASSERT_TRUE(decompressor.BeginStream(state, 1000));
    EXPECT_FALSE(decompressor.DecompressStream(state, packed.data(), consumed, out, produced, false));
    EXPECT_EQ(0u, consumed);
    EXPECT_EQ(0u, produced);

    // Exactly the properties: consumed, nothing produced yet.
    consumed = 5;
    produced = sizeof(out);
    EXPECT_TRUE(decompressor.DecompressStream(state, packed.data(), consumed, out, produced, false));
    EXPECT_EQ(5u, consumed);
    EXPECT_EQ(0u, produced);
    decompressor.EndStream(state);
}

TEST(LzmaDecompressor, BeginStreamRestartsAnExistingState)
{
    const std::string data = MakeCompressibleData(5000, 9);
    const std::string packed = EncodeLzmaForTest(data);
    const LzmaDecompressor decompressor;
    void* state = nullptr;
    ASSERT_TRUE(decompressor.BeginStream(state, data.size()));
    std::string out(data.size(), '\0');
    size_t consumed = packed.size() / 2;
    size_t produced = 100;
    ASSERT_TRUE(decompressor.DecompressStream(state, packed.data(), consumed, &out[0], produced, false));

    void* const first = state;
    ASSERT_TRUE(decompressor.BeginStream(state, data.size()));
    EXPECT_EQ(first, state);
    consumed = packed.size();
    produced = out.size();
    ASSERT_TRUE(decompressor.DecompressStream(state, packed.data(), consumed, &out[0], produced, true));
    EXPECT_EQ(data.size(), produced);
    EXPECT_EQ(data, out);
    decompressor.EndStream(state);
    decompressor.EndStream(nullptr);
}
} // namespace
