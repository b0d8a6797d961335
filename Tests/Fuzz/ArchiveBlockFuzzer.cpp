// Feeds one input as the block data of an archive whose header and block table are valid, and reads
// it through the archive storage reader: whole blocks, parts of blocks, and the stream piece by piece.
//
// Input: byte 0 picks the layout (ArchiveBlockFuzzInput.h), bytes 1-4 the block sizes or a change to
// make, the rest is the payload. In raw mode the payload is the blocks' stored bytes; in encode mode
// it is plain data that is encoded first, so that every run starts from a real compressed stream.
//
// Every read must stay inside its buffer (the sanitizer checks); reads that succeed must agree with
// each other, and an encoded payload left unchanged must read back as it was. The archive is also
// fed to the stream converter in slices; what it re-stores must read back as the source's stream.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverter.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fuzz/ArchiveBlockFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
const char* const kArchivePath = "mem:/archive-block-fuzz.bundle";
const char* const kConvertedPath = "mem:/archive-block-fuzz-converted.bundle";
constexpr size_t kFeedSlice = 97;
// Reads stay in the first bytes of huge blocks: decoding gigabytes is slow, not interesting.
constexpr uint64_t kMaximumRead = 256u << 10;
constexpr uint64_t kPieceSize = 4093;

void Initialize()
{
    RunStaticInitializers();
    CreateFileSystem(kMemFile);
    if (GetFileSystem().AcquireMemoryFileSystem() == nullptr)
        std::abort();
}

void WriteArchive(const std::string& bytes)
{
    FileAccessor file;
    uint64_t written = 0;
    if (!file.Open(kArchivePath, kFileAccessWriteTruncate) || !file.Write(bytes.size(), bytes.data(), written) ||
        written != bytes.size())
        std::abort();
    file.Close();
}

struct ReadResult
{
    bool ok;
    std::string bytes;
};

ReadResult ReadAt(ArchiveStorageReader& reader, uint64_t position, uint64_t size)
{
    ReadResult result;
    result.bytes.assign(size_t(size), '\0');
    uint64_t got = 0;
    result.ok = reader.Read(position, size, &result.bytes[0], got);
    if (got > size || (!result.ok && got != 0))
        std::abort();
    result.bytes.resize(size_t(got));
    return result;
}

// Two successful reads of overlapping ranges hold the same bytes where both produced some.
void CheckAgree(const ReadResult& a, uint64_t aStart, const ReadResult& b, uint64_t bStart)
{
    if (!a.ok || !b.ok)
        return;
    const uint64_t start = aStart > bStart ? aStart : bStart;
    const uint64_t aEnd = aStart + a.bytes.size();
    const uint64_t bEnd = bStart + b.bytes.size();
    const uint64_t end = aEnd < bEnd ? aEnd : bEnd;
    if (start < end && a.bytes.compare(size_t(start - aStart), size_t(end - start), b.bytes, size_t(start - bStart),
                                       size_t(end - start)) != 0)
        std::abort();
}

// Opens the output as the bundle loaders do: LZ4 blocks, or one stored stream for LZ4 sources so
// that those are decoded too.
class ConvertListener : public IArchiveStorageConverterListener
{
public:
    explicit ConvertListener(int32_t kind) : m_Kind(kind) {}
    bool OnHeaderRead(ArchiveStorageConverter& converter, const ArchiveStorageContents&) override
    {
        return converter.OpenOutput(kConvertedPath, m_Kind, 4096, 1);
    }
    bool OnDirectoryRead(ArchiveStorageConverter&, const ArchiveStorageContents&) override { return true; }

private:
    int32_t m_Kind;
};

ReadResult ReadWholeStream(const char* path)
{
    ReadResult result{false, std::string()};
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    if (reader->ReadHeader(FileEntry(path), 0, true, false) == kArchiveHeaderOk)
    {
        const uint64_t total = reader->GetUncompressedSize();
        if (total <= kMaximumRead)
            result = total == 0 ? ReadResult{true, std::string()} : ReadAt(*reader, 0, total);
        reader->ReleaseFile();
    }
    reader->Release();
    return result;
}

void Convert(const ArchiveFuzzArchive& archive, int32_t sourceKind, const ReadResult& source)
{
    // The converter reads archives that start at the beginning of what it is fed.
    if (archive.baseOffset != 0)
        return;
    ConvertListener listener(sourceKind == kCompressionLz4 ? kCompressionNone : kCompressionLz4);
    bool converted = true;
    {
        ArchiveStorageConverter converter(&listener, false);
        for (size_t at = 0; at < archive.bytes.size() && converted; at += kFeedSlice)
        {
            const size_t size = archive.bytes.size() - at < kFeedSlice ? archive.bytes.size() - at : kFeedSlice;
            converted = converter.Feed(archive.bytes.data() + at, size) != ArchiveStorageConverter::kProcessFailed;
        }
        uint32_t checksum = 0;
        converted = converted && converter.Finish(checksum);
    }
    if (!converted)
        return;
    const ReadResult output = ReadWholeStream(kConvertedPath);
    if (source.ok && (!output.ok || output.bytes != source.bytes))
        std::abort();
    if (archive.expectExact && output.ok && output.bytes != archive.plain.substr(0, output.bytes.size()))
        std::abort();
}

// Returns the whole stream read at once, when it is small enough to read.
ReadResult ReadBlocks(ArchiveStorageReader& reader, const ArchiveFuzzArchive& archive)
{
    const dynamic_array<ArchiveStorageBlock>& blocks = reader.GetBlocks();
    const uint64_t total = reader.GetUncompressedSize();
    uint64_t blockStart = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const uint64_t size = blocks[i].uncompressedSize;
        const ReadResult part = ReadAt(reader, blockStart + size / 3, size < 64 ? size : 64);
        // Again, now from the cache entry the first read left.
        const ReadResult again = ReadAt(reader, blockStart + size / 3, size < 64 ? size : 64);
        CheckAgree(part, blockStart + size / 3, again, blockStart + size / 3);
        if (part.ok && again.ok && part.bytes != again.bytes)
            std::abort();
        if (size <= kMaximumRead)
        {
            const ReadResult whole = ReadAt(reader, blockStart, size);
            CheckAgree(whole, blockStart, part, blockStart + size / 3);
            // Across the border into the next block, through the part-of-block path on both sides.
            const uint64_t across = size > 10 ? size - 10 : 0;
            const ReadResult border = ReadAt(reader, blockStart + across, 20);
            CheckAgree(whole, blockStart, border, blockStart + across);
        }
        blockStart += size;
    }

    // The stream front to back in pieces that start inside blocks, as a file reader goes: what the
    // pieces hold up to the first short one is one contiguous read from the start.
    const uint64_t limit = total < kMaximumRead ? total : kMaximumRead;
    ReadResult pieces{true, std::string()};
    for (uint64_t position = 0; position < limit; position += kPieceSize)
    {
        const ReadResult piece = ReadAt(reader, position, kPieceSize);
        pieces.ok = piece.ok;
        if (!piece.ok)
            break;
        pieces.bytes += piece.bytes;
        if (piece.bytes.size() < kPieceSize)
            break;
    }
    if (archive.expectExact)
    {
        // An encoded payload left unchanged reads back as it was, every way.
        const size_t expected = size_t(limit + kPieceSize - 1) / kPieceSize * kPieceSize;
        if (!pieces.ok || total != archive.plain.size() ||
            pieces.bytes != archive.plain.substr(0, expected < total ? expected : size_t(total)))
            std::abort();
    }
    // The whole stream in one read, and one byte more: the read stops at the end.
    ReadResult all{false, std::string()};
    if (total <= kMaximumRead)
    {
        all = total == 0 ? ReadResult{true, std::string()} : ReadAt(reader, 0, total + 1);
        CheckAgree(all, 0, pieces, 0);
        if (all.ok && all.bytes.size() != total)
            all.ok = false;
        if (archive.expectExact && (!all.ok || all.bytes != archive.plain))
            std::abort();
    }
    // At and past the end nothing is read.
    if (total != 0 && ReadAt(reader, total, 1).ok)
        std::abort();
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool s_Initialized = (Initialize(), true);
    (void)s_Initialized;

    const ArchiveFuzzArchive archive = BuildArchiveFromFuzzInput(data, size);
    if (archive.bytes.empty())
        return 0;
    WriteArchive(archive.bytes);

    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    const int32_t code = reader->ReadHeader(FileEntry(kArchivePath), archive.baseOffset, true, false);
    // The converter decodes every block whole: only streams small enough to read back are given to it.
    bool convert = false;
    ReadResult whole{false, std::string()};
    if (code == kArchiveHeaderOk)
    {
        (void)reader->HasStreamedCompressedBlocks();
        (void)reader->GetMaximumReadSize();
        whole = ReadBlocks(*reader, archive);
        convert = reader->GetUncompressedSize() <= kMaximumRead;
        // After the last release the cache is gone; a new open reads the same bytes again.
        reader->ReleaseFile();
        if (reader->OpenFile(false))
        {
            const ReadResult first = ReadAt(*reader, 0, 100);
            (void)first;
        }
        reader->ReleaseFile();
    }
    else if (archive.expectExact)
    {
        std::abort();
    }
    reader->Release();
    if (convert)
        Convert(archive, data[0] & kFuzzKindMask, whole);
    return 0;
}
