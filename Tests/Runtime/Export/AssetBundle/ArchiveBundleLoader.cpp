/*
 * Loads asset bundles for tests by really unpacking an archive from memory, and writes small
 * archives to load. The loader hands out an operation; SetData gives it the bytes, and Process
 * copies them to an in-memory file, reads the archive directory and extracts the first serialized
 * file. The resulting object is a named placeholder kept in the loader's list, which destroys it
 * later. Failures are reported through GetError, with no bundle set.
 */
#include "Tests/Runtime/Export/AssetBundle/ArchiveBundleLoader.h"
#include <fstream>
#include <iterator>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Export/AssetBundle/AssetBundleLoadFromMemoryOperation.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// Mounts the file system's memory handler while it lives.
struct MemoryFileSystemUse
{
    // Acquire and release are tied to a scope so that the early return in Process also gives the
    // mount back.
    MemoryFileSystemUse() { GetFileSystem().AcquireMemoryFileSystem(); }
    ~MemoryFileSystemUse() { GetFileSystem().ReleaseMemoryFileSystem(); }
};

class ArchiveBundleLoad : public AssetBundleLoadFromMemoryOperation
{
public:
    explicit ArchiveBundleLoad(ArchiveBundleLoader& loader) : m_Loader(loader) {}

    // The checksum is only noted for the test to read; the data is not compared with it.
    void SetCRC(uint32_t crc) override { m_Loader.lastCRC = crc; }
    void SetData(const uint8_t* data, size_t size) override
    {
        // Only the pointer is kept, so the caller's buffer has to stay valid until Process has
        // run.
        m_Data = data;
        m_Size = size;
    }
    void Process() override
    {
        // The archive reader opens files by path, so the bytes become an in-memory file first.
        const char* path = "mem:/ArchiveBundleLoader/load.bundle";
        // Declared before the file accessor so that it is destroyed after it: the mount must
        // outlast what is opened on it.
        MemoryFileSystemUse use;
        FileAccessor file;
        // Every load uses the same path. Truncating keeps the tail of a longer earlier bundle from
        // surviving behind a shorter one.
        const bool copied = file.Open(path, kFileAccessWriteTruncate) &&
                            WriteFully(file, reinterpret_cast<const char*>(m_Data), m_Size);
        file.Close();
        ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
        // A failed copy skips the header read altogether, and both failures share one message. The
        // reader is released before returning, as it is not scope-bound.
        if (!copied || reader->ReadHeader(FileEntry(path), 0, true, false) != kArchiveHeaderOk)
        {
            m_Error = "the data is not an archive";
            reader->Release();
            return;
        }
        if (reader->GetDirectory().empty())
            m_Error = "the archive holds no serialized file";
        else
        {
            // Only the first directory entry is loaded; further ones are ignored.
            const ArchiveStorageNode& node = reader->GetDirectory()[0];
            m_Bytes.resize(static_cast<size_t>(node.size));
            uint64_t got = 0;
            // The byte count is checked as well as the result, so a short read is an error too.
            if (!reader->Read(node.offset, node.size, m_Bytes.data(), got) || got != node.size)
                m_Error = "the serialized file could not be read";
            else
            {
                // A TextAsset takes the bundle's place, and its name is the serialized file's
                // path, which lets a test see which archive was loaded.
                Object* bundle = Produce(TextAsset::GetStaticType(), TextAsset::GetStaticType(), 0, kMemBaseObject,
                                         kCreateObjectDefault);
                static_cast<NamedObject*>(bundle)->SetName(node.path.c_str());
                // The loader's list is what destroys the object. m_Bundle merely refers to it, so
                // it dangles once DestroyBundles has run.
                m_Loader.bundles.push_back(bundle);
                m_Bundle = bundle;
            }
        }
        reader->ReleaseFile();
        reader->Release();
    }
    // Process does all its work before returning, which leaves nothing to wait for.
    void WaitForCompletion() override {}
    Object* GetAssetBundle() override { return m_Bundle; }
    const core::string& GetError() const override { return m_Error; }

private:
    ArchiveBundleLoader& m_Loader;
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    std::vector<uint8_t> m_Bytes;
    Object* m_Bundle = nullptr;
    core::string m_Error;
};
} // namespace

ArchiveBundleLoader::~ArchiveBundleLoader()
{
    DestroyBundles();
}

AssetBundleLoadFromMemoryOperation* ArchiveBundleLoader::CreateLoadFromMemoryOperation()
{
    ++operationsMade;
    // The operation keeps a reference to this loader, so the loader has to outlive it.
    return new ArchiveBundleLoad(*this);
}

void ArchiveBundleLoader::DestroyBundles()
{
    for (Object* bundle : bundles)
        DestroySingleObject(bundle);
    // Emptying the list makes a second call harmless, including the one from the destructor after
    // an explicit call.
    bundles.clear();
}

// Builds a serialized file with one object, stores it as a single LZ4 block in an archive at path,
// and returns the archive's bytes. The result is empty if a step of writing fails.
std::vector<uint8_t> WriteOneBlockBundle(const std::string& path, const std::string& serializedFileName,
                                         size_t payloadSize)
{
    SerializedFileWriter writer(SerializedFileWriter::kNewestFormatVersion, false, false);
    SerializedTypeEntry type;
    type.classID = 49;
    const uint32_t typeIndex = writer.AddType(type);
    // Text-like payload, so that the block compresses as a real bundle's would.
    std::vector<uint8_t> payload(payloadSize);
    // The 21 characters repeat, and each 4096-byte stretch shifts them by 0, 1 or 2. Byte 4096 is
    // character 1, "e", shifted by one to "f".
    for (size_t i = 0; i < payloadSize; ++i)
        payload[i] = static_cast<uint8_t>("level chapter sprite "[i % 21] + (i / 4096) % 3);
    writer.AddObject(1, typeIndex, payload);
    const std::vector<uint8_t> file = writer.Write();

    ArchiveStorageCreator creator;
    uint32_t checksum = 0;
    // The chain stops at the first failing step. The one node starts at offset 0 and covers the
    // whole block.
    const bool written = creator.Begin(path.c_str(), kArchiveCreatorBlockInfoAtEnd) &&
                         creator.BeginBlock(false, kCompressionLz4, 5, static_cast<uint32_t>(file.size())) &&
                         creator.AddData(file.data(), file.size()) &&
                         creator.AddNode(serializedFileName.c_str(), 4, 0, file.size()) && creator.Finalize(checksum);
    if (!written)
        return {};
    // Reading back waits for Finalize because the block info goes at the end of the archive.
    std::ifstream input(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}
