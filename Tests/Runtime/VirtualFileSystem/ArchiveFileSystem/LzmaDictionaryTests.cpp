#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/LzmaDecompressor.h"
#include "Tests/Fixtures/Allocator/ScopedAddressSpaceCap.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// The SDK's encoder output with the dictionary size of its properties replaced: the stream stays
// the same, only the claim changes.
std::string EncodeClaimingDictionary(const std::string& data, uint32_t dictionarySize)
{
    std::string packed = EncodeLzmaForTest(data);
    for (int i = 0; i < 4; ++i)
        packed[1 + i] = char(dictionarySize >> (8 * i));
    return packed;
}

TEST(LzmaDictionary, TheAddressSpaceCapFailsALargeRequest)
{
    // The checks below would pass vacuously if a large request went through under the cap.
    const LogRecorder log;
    const ScopedAddressSpaceCap cap;
    if (!cap.IsActive())
        GTEST_SKIP() << "no address-space cap in sanitizer builds";
    void* block = VZ_MALLOC(kMemFile, 2 * kAddressSpaceHeadroom);
    EXPECT_EQ(nullptr, block);
    VZ_FREE(kMemFile, block);
    EXPECT_NE(-1, log.ModeOf(kOutOfMemoryMessage));
}

std::string DecodeAsOneStream(const std::string& packed, uint64_t streamSize, size_t capacity, bool& ok)
{
    const LzmaDecompressor decompressor;
    void* state = nullptr;
    EXPECT_TRUE(decompressor.BeginStream(state, streamSize));
    std::string out(capacity, '\0');
    size_t consumed = packed.size();
    size_t produced = out.size();
    ok = decompressor.DecompressStream(state, packed.data(), consumed, &out[0], produced, true);
    decompressor.EndStream(state);
    out.resize(produced);
    return out;
}

TEST(LzmaDictionary, AStreamAllocatesNoMoreDictionaryThanItDecodesTo)
{
    const std::string data = MakeCompressibleData(30000, 4);
    for (uint32_t claim : {1u << 16, 1u << 29, LzmaDecompressor::kMaximumDictionarySize})
    {
        SCOPED_TRACE(claim);
        const LogRecorder log;
        const ScopedAddressSpaceCap cap;
        bool ok = false;
        EXPECT_EQ(data, DecodeAsOneStream(EncodeClaimingDictionary(data, claim), data.size(), data.size(), ok));
        EXPECT_TRUE(ok);
        EXPECT_EQ(-1, log.ModeOf(kOutOfMemoryMessage));
    }
}

TEST(LzmaDictionary, AClaimAboveTheMaximumIsRefusedWithoutAllocatingIt)
{
    const std::string data = MakeCompressibleData(30000, 4);
    const LzmaDecompressor decompressor;
    for (uint32_t claim : {LzmaDecompressor::kMaximumDictionarySize + 1, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(claim);
        const std::string packed = EncodeClaimingDictionary(data, claim);
        const LogRecorder log;
        const ScopedAddressSpaceCap cap;
        bool ok = true;
        // A stream as large as its claim would otherwise be allowed the whole dictionary.
        DecodeAsOneStream(packed, 0xFFFFFFFFu, data.size(), ok);
        EXPECT_FALSE(ok);

        std::string out(data.size(), '\0');
        size_t consumed = packed.size();
        size_t produced = out.size();
        EXPECT_FALSE(decompressor.Decompress(packed.data(), consumed, &out[0], produced));
        EXPECT_EQ(0u, produced);
        EXPECT_EQ(-1, log.ModeOf(kOutOfMemoryMessage));
    }
}

// A one-block archive read through the storage reader, whole and in a part.
struct ReadOutcome
{
    bool wholeOk;
    std::string whole;
    bool partOk;
    std::string part;
};

ReadOutcome ReadOneBlockArchive(const std::string& packed, size_t dataSize, bool streamed)
{
    const uint16_t flags = uint16_t(kCompressionLzma | (streamed ? kArchiveBlockStreamed : 0));
    const std::string archive = BuildTestArchiveWithBlocks({{uint32_t(dataSize), uint32_t(packed.size()), flags}},
                                                           packed, {{"CAB-node", 0, dataSize, 0}});
    TemporaryFolder folder;
    const std::string path = folder / "dictionary.bundle";
    WriteTestFile(path, archive);
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    ReadOutcome outcome = {false, std::string(), false, std::string()};
    EXPECT_EQ(kArchiveHeaderOk, reader->ReadHeader(FileEntry(path.c_str()), 0, true, true));
    uint64_t got = 0;
    outcome.whole.assign(dataSize, '\0');
    outcome.wholeOk = reader->Read(0, dataSize, &outcome.whole[0], got);
    outcome.whole.resize(outcome.wholeOk ? size_t(got) : 0);
    outcome.part.assign(100, '\0');
    outcome.partOk = reader->Read(1000, 100, &outcome.part[0], got);
    outcome.part.resize(outcome.partOk ? size_t(got) : 0);
    reader->ReleaseFile();
    reader->Release();
    return outcome;
}

TEST(LzmaDictionary, ABlockClaimingAFourGigabyteDictionaryFailsToDecodeAndAllocatesNothingLarge)
{
    const std::string data = MakeCompressibleData(100000, 8);
    for (bool streamed : {true, false})
    {
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        const LogRecorder log;
        const ScopedAddressSpaceCap cap;
        const ReadOutcome bad = ReadOneBlockArchive(EncodeClaimingDictionary(data, 0xFFFFFFFFu), data.size(), streamed);
        EXPECT_FALSE(bad.wholeOk);
        EXPECT_FALSE(bad.partOk);
        EXPECT_EQ(-1, log.ModeOf(kOutOfMemoryMessage));

        // The same stream with the largest claim allowed reads back, its dictionary cut to the block.
        const ReadOutcome good = ReadOneBlockArchive(
            EncodeClaimingDictionary(data, LzmaDecompressor::kMaximumDictionarySize), data.size(), streamed);
        EXPECT_TRUE(good.wholeOk);
        EXPECT_EQ(data, good.whole);
        EXPECT_TRUE(good.partOk);
        EXPECT_EQ(data.substr(1000, 100), good.part);
        EXPECT_EQ(-1, log.ModeOf(kOutOfMemoryMessage));
    }
}
} // namespace
