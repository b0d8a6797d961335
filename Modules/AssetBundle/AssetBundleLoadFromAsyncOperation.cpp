/*
 * Carries a bundle load from an archive file to a registered AssetBundle. OpenArchiveFile fills
 * m_Reader and checks the CRC; IntegrateReader, reached through IntegrateMainThread or
 * CompleteSynchronously, mounts the reader, loads its serialized files and finds or makes the
 * bundle object. Errors go through SetError, where the first code wins. The reader and the staged
 * path belong to the operation until CreateAssetBundleObject moves them to the bundle; whatever is
 * still here at destruction is cleaned up by the destructor.
 */
#include "Modules/AssetBundle/AssetBundleLoadFromAsyncOperation.h"
#include "Modules/AssetBundle/AssetBundle.h"
#include "Modules/AssetBundle/AssetBundleArchiveNaming.h"
#include "Modules/AssetBundle/AssetBundleManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Modules/AssetBundle/AssetBundleCompatibility.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/AssetBundleFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// Each pattern takes exactly one %s, the bundle's name, as FormatErrorMessage passes just that.
// Codes without a case of their own get the internal error text.
const char* ErrorTextPattern(int32_t code)
{
    switch (code)
    {
        case 1: return "Cancelled loading AssetBundle '%s'.";
        case 2: return "AssetBundle '%s' has invalid crc!";
        case 3: return "Failed to initialize cache for the AssetBundle '%s'.";
        case 4: return "The '%s' file is not a valid AssetBundle.";
        case 5: return "The AssetBundle '%s' can't be loaded because it doesn't have serialized data.";
        case 6:
            return "The AssetBundle '%s' can't be loaded because it was not built with the right version or build "
                   "target.";
        case 7:
            return "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already "
                   "loaded.";
        case 8: return "Failed to read data for the AssetBundle '%s'.";
        case 9: return "Failed to decompress data for the AssetBundle '%s'.";
        case 11:
            return "Failed to delete the target of a Recompression operation '%s' ahead of swapping temp file (it may "
                   "be locked or in use).";
        default: return "The AssetBundle '%s' can't be loaded because of internal error.";
    }
}
} // namespace

AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(MemLabelId label)
    : PreloadManagerOperation(label), m_PathIsCacheEntry(false), m_Reader(nullptr), m_AssetBundleInstanceID(0),
      m_ExpectedCRC(0), m_ArchiveStoredSize(0), m_ErrorCode(0), m_DisplayName("<no name>"),
      m_ValidateCompatibility(true), m_HoldsWorkReference(true)
{
    // This reference stands for the work in progress and keeps the operation alive until
    // ReleaseWorkReference gives it back.
    Retain();
}

AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    // The reader goes first, so it no longer uses the data that is deleted below.
    DestroyReader();
    // The path is still set only if the staged data was not handed to a bundle.
    if (!m_Path.empty())
    {
        if (m_PathIsCacheEntry)
            CachingManager::Get().EndUse(m_Path);
        else
        {
            DeleteFileOrDirectory(m_Path);
            GetFileSystem().ReleaseMemoryFileSystem();
        }
    }
}

bool AssetBundleLoadFromAsyncOperation::IsDone() const
{
    // An error counts as done at once, even if the base operation has not finished.
    return GetErrorCode() != kErrorNone || PreloadManagerOperation::IsDone();
}

void AssetBundleLoadFromAsyncOperation::IntegrateMainThread()
{
    if (!IntegrateReader())
        LogError();
}

void AssetBundleLoadFromAsyncOperation::Cancel()
{
    // Only records the code. The reader is dropped when IntegrateReader next sees the error, and
    // an error set earlier stays in place.
    SetError(kErrorCancelled);
}

void AssetBundleLoadFromAsyncOperation::SetError(int32_t code, const core::string& text)
{
    // A quick way out without the lock; success is never recorded as an error.
    if (code == kErrorNone || GetErrorCode() != kErrorNone)
        return;
    Mutex::AutoLock lock(m_ErrorMutex);
    // Asked again under the lock, because another thread may have set its error since the first
    // test.
    if (GetErrorCode() != kErrorNone)
        return;
    // The text is in place before the code is seen, so a reader that sees a code finds its text.
    m_ErrorMessage = text.empty() ? FormatErrorMessage(code, m_DisplayName) : text;
    int32_t expected = kErrorNone;
    m_ErrorCode.compare_exchange_strong(expected, code, std::memory_order_acq_rel);
}

core::string AssetBundleLoadFromAsyncOperation::GetErrorMessage() const
{
    // The text is copied under the lock, since SetError may be writing it on another thread.
    Mutex::AutoLock lock(m_ErrorMutex);
    return m_ErrorMessage;
}

core::string AssetBundleLoadFromAsyncOperation::FormatErrorMessage(int32_t code, core::string_ref name)
{
    if (code == kErrorNone)
        return core::string();
    return FormatString(ErrorTextPattern(code), core::string(name).c_str());
}

void AssetBundleLoadFromAsyncOperation::LogError()
{
    const int32_t code = GetErrorCode();
    // A cancelled load was asked for, so it is not logged as an error.
    if (code == kErrorNone || code == kErrorCancelled)
        return;
    Mutex::AutoLock lock(m_ErrorMutex);
    DebugStringToFile(m_ErrorMessage.c_str(), __FILE__, __LINE__, kLogModeError);
}

void AssetBundleLoadFromAsyncOperation::DestroyReader()
{
    if (m_Reader == nullptr)
        return;
    m_Reader->Release();
    m_Reader = nullptr;
}

// Returns 0 when the reader is ready, 1 when the header was read but the directory is not loaded
// or blocks are stream-compressed, and -1 when the header or the CRC fails. Except for 0, m_Reader
// is null afterwards. Of these failures only a CRC mismatch sets an error here; the others are
// left to the caller.
int32_t AssetBundleLoadFromAsyncOperation::OpenArchiveFile(core::string_ref path, uint64_t offset)
{
    DestroyReader();
    m_Reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    if (m_Reader->ReadHeader(FileEntry(core::string(path).c_str()), offset, true, true) != kArchiveHeaderOk)
    {
        DestroyReader();
        return -1;
    }
    if (!m_Reader->IsDirectoryLoaded() || m_Reader->HasStreamedCompressedBlocks())
    {
        m_Reader->ReleaseFile();
        DestroyReader();
        return 1;
    }
    m_ArchiveStoredSize = 0;
    for (const ArchiveStorageBlock& block : m_Reader->GetBlocks())
        m_ArchiveStoredSize += block.compressedSize;
    // Runs before the file is released, because checking the CRC may read the whole archive.
    const bool verified = VerifyCRC();
    // Many loaded bundles must not keep their files open: the reader reopens on demand.
    m_Reader->ReleaseFile();
    if (!verified)
    {
        DestroyReader();
        return -1;
    }
    return 0;
}

// The sum covers the uncompressed data, so it does not depend on how the blocks are compressed.
uint32_t AssetBundleLoadFromAsyncOperation::ComputeArchiveCRC()
{
    const uint64_t total = m_Reader->GetUncompressedSize();
    // Blocks up to kCRCWholeBlockLimit are read whole, which decodes them straight into the buffer
    // instead of through the reader's cache; larger or streamed ones in pieces. One reused buffer:
    // the archive may be far larger than what is worth holding at once.
    const dynamic_array<ArchiveStorageBlock>& blocks = m_Reader->GetBlocks();
    uint32_t largest = 0;
    for (const ArchiveStorageBlock& block : blocks)
        largest = block.uncompressedSize > largest ? block.uncompressedSize : largest;
    const bool whole = largest <= kCRCWholeBlockLimit && !m_Reader->HasStreamedCompressedBlocks();
    // In whole-block mode the buffer is at least as large as the largest block, so a block always
    // fits in one read.
    const uint64_t bufferSize = whole && largest > kCRCReadSize ? largest : kCRCReadSize;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(static_cast<size_t>(bufferSize));
    uint32_t crc = Crc32Begin();
    size_t blockIndex = 0;
    uint64_t blockEnd = 0;
    for (uint64_t position = 0; position < total;)
    {
        uint64_t wanted = total - position < bufferSize ? total - position : bufferSize;
        if (whole)
        {
            // Up to the end of the block holding the position.
            while (blockIndex < blocks.size() && blockEnd <= position)
                blockEnd += blocks[blockIndex++].uncompressedSize;
            // Stops the read at the block's end. Blocks of 100 and 60 bytes are read as 0 to 100
            // and then 100 to 160, never across the border.
            if (blockEnd > position && blockEnd - position < wanted)
                wanted = blockEnd - position;
        }
        uint64_t got = 0;
        // A read that yields nothing has to end the loop, as the position would not move again.
        if (!m_Reader->Read(position, wanted, buffer.data(), got) || got == 0)
            break;
        Crc32Update(crc, buffer.data(), buffer.data() + got);
        position += got;
    }
    return Crc32End(crc);
}

bool AssetBundleLoadFromAsyncOperation::VerifyCRC()
{
    if (m_Reader == nullptr)
        return false;
    // An expected CRC of 0 turns the check off, and the archive is not read for it.
    if (m_ExpectedCRC == 0)
        return true;
    const uint32_t crc = ComputeArchiveCRC();
    if (crc == m_ExpectedCRC)
        return true;
    SetCRCMismatch(crc);
    return false;
}

void AssetBundleLoadFromAsyncOperation::SetCRCMismatch(uint32_t calculated)
{
    SetError(kErrorInvalidCRC,
             FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'",
                          m_ExpectedCRC, calculated, m_DisplayName.c_str()));
}

bool AssetBundleLoadFromAsyncOperation::HasSerializedFileNode(const dynamic_array<ArchiveStorageNode>& directory)
{
    for (const ArchiveStorageNode& node : directory)
        if ((node.flags & kArchiveNodeSerializedFile) != 0)
            return true;
    return false;
}

// Mounts the whole archive under the folder of its first node: a first node "CAB-1234" puts the
// nodes under "archive:/CAB-1234/". Only serialized files are added to the paths, and false means
// there were none.
bool AssetBundleLoadFromAsyncOperation::CollectStreamPaths(std::vector<core::string>& paths)
{
    const dynamic_array<ArchiveStorageNode>& directory = m_Reader->GetDirectory();
    const core::string root = directory.empty() ? core::string() : GetArchiveMountFolder(directory[0].path);
    // The file system keys the nodes by the prefix; unloading finds the streams by the folder.
    m_Reader->SetMountPrefix(root);
    m_Reader->SetArchiveFolder(root);
    const core::string base = core::string("archive:/") + root;
    for (const ArchiveStorageNode& node : directory)
        if ((node.flags & kArchiveNodeSerializedFile) != 0)
            paths.push_back(AppendPathName(base, node.path));
    return !paths.empty();
}

bool AssetBundleLoadFromAsyncOperation::IntegrateReader()
{
    // A cancel or an earlier failure ends here, before anything is mounted.
    if (GetErrorCode() != kErrorNone)
    {
        DestroyReader();
        return false;
    }
    if (m_Reader == nullptr)
        return false;
    std::vector<core::string> paths;
    if (!CollectStreamPaths(paths))
    {
        SetError(kErrorNoSerializedData);
        return false;
    }
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
    {
        SetError(kErrorInternal);
        return false;
    }
    // Held from the test for loaded streams until the last stream is open and checked, so that no
    // other thread loads the same path in between. Each return on the way unlocks first.
    manager->Lock(kMutexLock);
    for (const core::string& path : paths)
    {
        // All paths are tested before the reader is mounted, so this failure has nothing to undo.
        if (manager->IsStreamLoaded(path))
        {
            manager->Unlock(kMutexLock);
            SetError(kErrorAlreadyLoaded);
            return false;
        }
    }
    AssetBundleFileSystem& fileSystem = AssetBundleFileSystem::Get();
    // Comes before LoadStream, which opens paths that exist only once the reader is mounted.
    fileSystem.AddReader(m_Reader);
    for (const core::string& path : paths)
    {
        if (!manager->LoadStream(path, path, 0))
        {
            manager->Unlock(kMutexLock);
            SetError(kErrorIncompatible);
            // Streams are closed before the reader they read through is removed. The reader itself
            // stays with the operation, whose destructor releases it.
            CloseArchiveStreams(paths);
            fileSystem.RemoveReader(m_Reader);
            return false;
        }
    }
    if (m_ValidateCompatibility)
    {
        for (const core::string& path : paths)
        {
            core::string message;
            if (!CheckTypeHashCompatibility(path, m_DisplayName, message))
            {
                manager->Unlock(kMutexLock);
                SetError(kErrorIncompatible, message);
                CloseArchiveStreams(paths);
                fileSystem.RemoveReader(m_Reader);
                return false;
            }
        }
    }
    manager->Unlock(kMutexLock);
    // Only the first serialized file is searched for the bundle object.
    return CreateAssetBundleObject(paths[0]);
}

void AssetBundleLoadFromAsyncOperation::CompleteSynchronously()
{
    if (!IntegrateReader())
        LogError();
    // Has to stay the last statement, since dropping this reference may destroy the operation.
    ReleaseWorkReference();
}

void AssetBundleLoadFromAsyncOperation::ReleaseWorkReference()
{
    // The exchange lets only the first caller see true, so the reference is not given back twice.
    if (m_HoldsWorkReference.exchange(false, std::memory_order_acq_rel))
        Release();
}

bool AssetBundleLoadFromAsyncOperation::CreateAssetBundleObject(core::string_ref streamPath)
{
    PersistentManager& manager = GetPersistentManager();
    const Vuruz::Type* bundleType = AssetBundle::GetStaticType();
    // The bundle object is looked for under local ID 1, then 2; 0 means that neither holds one.
    int64_t localID = 0;
    if (manager.GetSerializedClassAtPath(streamPath, 1) == bundleType)
        localID = 1;
    else if (manager.GetSerializedClassAtPath(streamPath, 2) == bundleType)
        localID = 2;
    AssetBundle* bundle = nullptr;
    if (localID != 0)
    {
        Object* object = InstanceIDToObject(manager.GetInstanceIDFromPathAndLocalID(streamPath, localID));
        if (object != nullptr && object->GetType() == bundleType)
            bundle = static_cast<AssetBundle*>(object);
    }
    if (bundle == nullptr)
    {
        // An archive without a bundle object still mounts; the runtime check below refuses it.
        bundle = static_cast<AssetBundle*>(Produce(bundleType, bundleType, 0, kMemBaseObject, kCreateObjectDefault));
        bundle->Reset();
        bundle->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        // Set after Reset and AwakeFromLoad, so that neither can overwrite it. With validation
        // off, such a bundle is registered like any other.
        bundle->m_RuntimeCompatibility = 0;
    }
    // Ownership moves before the compatibility test, so that on refusal UnloadAssetBundle finds
    // the reader and the path in the bundle, and the operation's destructor does not release them
    // again.
    bundle->m_ArchiveReader = m_Reader;
    m_Reader = nullptr;
    bundle->m_ArchivePath = m_Path;
    bundle->m_ArchivePathIsCacheEntry = m_PathIsCacheEntry;
    // The bundle owns the staged data from here.
    m_Path = core::string();

    core::string message;
    if (m_ValidateCompatibility && !CheckRuntimeCompatibility(bundle->m_RuntimeCompatibility, m_DisplayName, message))
    {
        SetError(kErrorIncompatible, message);
        UnloadAssetBundle(*bundle, true, true);
        return false;
    }
    GetAssetBundleManager().RegisterAssetBundle(bundle);
    // Stored after the registration, so whoever reads the new ID finds the bundle already
    // registered.
    m_AssetBundleInstanceID.store(bundle->GetInstanceID(), std::memory_order_seq_cst);
    return true;
}
