// Feeds one input as an archive file to the header reader (at base offset 0 and at an offset taken
// from the first byte), and as a decompressed block-info blob and a legacy directory from memory.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveByteReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"

namespace
{
// Everything a successful read hands out must be readable.
void Touch(const ArchiveStorageContents& contents)
{
    uint64_t sum = contents.dataStart + contents.header.GetDataOffset() + contents.header.GetBytesNeededForBlockList();
    for (const ArchiveStorageBlock& block : contents.blocks)
        sum += block.uncompressedSize + block.compressedSize + block.flags;
    for (const ArchiveStorageNode& node : contents.directory)
        sum += node.offset + node.size + node.flags + node.path.size() + static_cast<uint8_t>(node.path.c_str()[0]);
    if (sum == 0x5555555555555555ull)
        std::abort();
}

void ReadAsFile(const std::string& bytes, uint64_t base)
{
    MemoryTestFile file(bytes);
    FileAccessor accessor;
    if (!OpenMemoryFile(accessor, file))
        std::abort();
    ArchiveStorageContents contents;
    const int32_t result = ReadArchiveStorageHeader(accessor, base, contents, false);
    if (result != kArchiveHeaderOk && result != kArchiveHeaderTruncated && result != kArchiveHeaderUnsupported)
        std::abort();
    if (result == kArchiveHeaderOk)
        Touch(contents);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAsFile(bytes, 0);
    if (size > 0)
        ReadAsFile(bytes, data[0] & 0x1F);

    ArchiveStorageContents contents;
    ArchiveByteReader blob(data, size);
    if (ParseArchiveBlockInfo(blob, true, contents))
        Touch(contents);
    ArchiveByteReader legacy(data, size);
    if (ParseLegacyArchiveDirectory(legacy, contents.directory))
        Touch(contents);
    return 0;
}
