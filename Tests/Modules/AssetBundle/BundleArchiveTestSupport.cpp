/*
 * Builds archives in memory for the bundle loading tests and offers small checks on bytes and
 * folders. Most compression types go through the engine's own creator and a file on disk, while
 * LZMA and LZ4HC archives are put together by hand from the block table, the node table and the
 * packed chunks. In both cases the nodes form one unpacked stream, and their offsets count within
 * that stream.
 */
#include "Tests/Modules/AssetBundle/BundleArchiveTestSupport.h"
#include <dirent.h>
#include <zlib.h>  // the reference the engine CRC must agree with
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

std::string TestArchiveData(const std::vector<TestArchiveNode>& nodes)
{
    std::string data;
    for (const TestArchiveNode& node : nodes)
        data += node.bytes;
    return data;
}

namespace
{
// The engine writes only stored and LZ4 blocks; LZMA and LZ4HC come from the encoders directly, in
// chunks of 64 KiB as a build tool would store them.
std::string MakeEncodedArchive(const std::vector<TestArchiveNode>& nodes, int32_t compression)
{
    const std::string data = TestArchiveData(nodes);
    const uint32_t chunk = 65536;
    // Rounds up so that a partial last chunk gets its block: 65536 bytes give 1 block and 65537
    // give 2.
    const uint32_t count = uint32_t((data.size() + chunk - 1) / chunk);
    ArchiveBytes blob;
    std::string stored;
    // The hash is left as zeros. The block count must match the number of entries added in the
    // loop.
    blob.Zeros(kArchiveHashSize).U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::string slice = data.substr(size_t(i) * chunk, chunk);
        const std::string packed =
            compression == kCompressionLzma ? EncodeLzmaForTest(slice) : EncodeLz4ForTest(slice, true);
        blob.Block(uint32_t(slice.size()), uint32_t(packed.size()), uint16_t(compression));
        // Packed bytes are gathered apart from the table, because the data may only follow once
        // all blocks and nodes are listed.
        stored += packed;
    }
    blob.U32(uint32_t(nodes.size()));
    uint64_t offset = 0;
    for (const TestArchiveNode& node : nodes)
    {
        // Offsets and sizes refer to unpacked data, so a node may start in the middle of a chunk
        // or span several.
        blob.Node(offset, node.bytes.size(), node.flags, node.path);
        offset += node.bytes.size();
    }
    const uint64_t total = 50 + blob.Size() + stored.size();
    // The same size is passed twice because the block info itself is not compressed.
    return ArchiveBytes()
               .FsHeader(total, uint32_t(blob.Size()), uint32_t(blob.Size()), kArchiveDirectoryInBlockInfo)
               .Str() +
           blob.Str() + stored;
}
} // namespace

std::string MakeTestArchive(const std::string& folder, const std::vector<TestArchiveNode>& nodes,
                            int32_t compression)
{
    if (compression == kCompressionLzma || compression == kCompressionLz4HC)
        return MakeEncodedArchive(nodes, compression);
    // The name is fixed, so calls for one folder share this path. That works because the bytes are
    // read back before returning.
    const std::string path = folder + "/made.archive";
    ArchiveStorageCreator creator;
    uint32_t checksum = 0;
    // Each step runs only if the ones before it succeeded. Any failure gives an empty string, so
    // callers notice it when they use the bytes.
    bool ok = creator.Begin(path.c_str(), kArchiveCreatorBlockInfoFirst) &&
              creator.BeginBlock(false, compression, 1, 65536);
    uint64_t offset = 0;
    for (const TestArchiveNode& node : nodes)
    {
        ok = ok && creator.AddData(node.bytes.data(), node.bytes.size()) &&
             creator.AddNode(node.path.c_str(), node.flags, offset, node.bytes.size());
        offset += node.bytes.size();
    }
    ok = ok && creator.EndBlock(true) && creator.Finalize(checksum);
    return ok ? ReadTestFile(path) : std::string();
}

uint32_t TestCrc32(const std::string& bytes)
{
    // The inner call with a null buffer returns zlib's starting value, which the outer call then
    // continues with the data.
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::set<std::string> FolderNames(const std::string& path)
{
    std::set<std::string> names;
    // A folder that cannot be opened gives an empty set, so a caller cannot tell a missing folder
    // from an empty one.
    if (DIR* folder = ::opendir(path.c_str()))
    {
        while (dirent* entry = ::readdir(folder))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        ::closedir(folder);
    }
    return names;
}
