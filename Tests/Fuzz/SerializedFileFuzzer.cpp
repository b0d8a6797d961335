// Feeds one input to the serialized-file reader: when the first byte is odd, as a whole file opened
// through the file system, with every object of the fuzz class read back (fast and converting
// reads); when even, as a bare metadata block of the format version and byte order the next two
// bytes pick. The file lives in the memory file system, so a run leaves nothing on disk.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Fuzz/SerializedFileFuzzObject.h"

namespace
{
const char* const kFilePath = "mem:/serialized-file-fuzz";

bool Initialize()
{
    RunStaticInitializers();
    if (GetFileSystemPointer() == nullptr)
        CreateFileSystem(kMemFile);
    if (GetFileSystem().AcquireMemoryFileSystem() == nullptr)
        ReportFuzzSetUpFailure("no memory file system");
    if (GetAsyncReadManager() == nullptr)
        StartAsyncReadManager();
    SerializedFileFuzzObject::Register();
    return true;
}

// The read manager keeps the file of an accepted open in its cache: closed first, as it must be before
// a file is replaced.
bool WriteFile(const uint8_t* data, size_t size)
{
    GetAsyncReadManager()->CloseCachedFile(ToAbsolutePath(kFilePath));
    FileAccessor file;
    uint64_t written = 0;
    const bool ok =
        file.Open(kFilePath, kFileAccessWriteTruncate) && file.Write(size, data, written) && written == size;
    file.Close();
    return ok;
}

// Everything an accepted file hands out must be readable.
void Touch(SerializedFile& file)
{
    uint64_t sum = 0;
    for (const ObjectInfo& info : file.GetObjects())
    {
        sum += info.byteStart + info.byteSize + static_cast<uint64_t>(info.localIdentifierInFile);
        if (info.typeID >= file.GetTypes().size())
            std::abort();
    }
    for (size_t i = 0; i < file.GetExternalReferences().size(); ++i)
        sum += file.GetExternalReferences()[i].pathName.size();
    // The table is searched by halving and never sorted: only an ordered table finds every id.
    bool ordered = true;
    for (size_t i = 1; i < file.GetObjects().size(); ++i)
        ordered &= file.GetObjects()[i - 1].localIdentifierInFile < file.GetObjects()[i].localIdentifierInFile;
    dynamic_array<int64_t> ids(kMemTempAlloc);
    file.GetLocalIDs(ids);
    for (int64_t id : ids)
    {
        const Vuruz::Type* type = nullptr;
        ScriptReference script;
        MemLabelId label;
        if (!file.GetProduceInfo(id, &type, &script, &label) && ordered)
            std::abort();
        sum += static_cast<uint64_t>(script.fileIndex);
    }
    if (sum == 0x5555555555555555ull)
        std::abort();
}

void ReadObjects(SerializedFile& file)
{
    for (const ObjectInfo& info : file.GetObjects())
    {
        if (file.GetClassOfObject(info.localIdentifierInFile) != SerializedFileFuzzObject::GetStaticType())
            continue;
        SerializedFileFuzzObject* object = static_cast<SerializedFileFuzzObject*>(
            NativeObjectFactory<SerializedFileFuzzObject>(kMemBaseObject, kCreateObjectFromNonMainThread));
        const TypeTree* tree = nullptr;
        bool converted = false;
        file.ReadObject(info.localIdentifierInFile, 1, true, &tree, &converted, *object);
        DeleteObjectMemoryOnly(object);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool s_Initialized = Initialize();
    (void)s_Initialized;
    if (size < 3)
        return 0;

    if ((data[0] & 1) != 0)
    {
        if (!WriteFile(data + 1, size - 1))
        {
            ReportFuzzSetUpFailure(std::string("cannot write ") + kFilePath);
            return 0;
        }
        SerializedFile* file = SerializedFile::Create();
        if (file->OpenForRead(kFilePath, nullptr, 7168, false, data[0] & 0x80 ? 0x1000000u : 0u) == 0)
        {
            Touch(*file);
            ReadObjects(*file);
        }
        file->Release();
        return 0;
    }

    const uint32_t version = 2 + data[1] % 16;
    const uint8_t* metadata = data + 3;
    const uint64_t metadataSize = size - 3;
    SerializedFile* file = SerializedFile::Create();
    const bool ok = (data[2] & 1) != 0
                        ? file->ReadMetadataBigEndian(version, 0, metadata, metadataSize, 1u << 20)
                        : file->ReadMetadataLittleEndian(version, 0, metadata, metadataSize, 1u << 20);
    if (ok)
    {
        file->PatchRemappedTypes();
        Touch(*file);
    }
    file->Release();
    return 0;
}
