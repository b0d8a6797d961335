#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/File/CachedReader.h"
#include "Runtime/Serialize/ObjectInfo.h"
#include "Runtime/Serialize/SerializedType.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class CacheReaderBase;
class Object;
class ResourceImage;
class TypeTree;

// Status values of SerializedFile::OpenForRead and ReportSerializedFileLoadError.
enum SerializedFileLoadStatus : int32_t
{
    kSerializedFileLoadError = -1,
    kSerializedFileLoadSuccess = 0,
    kSerializedFileLoadNewerVersion = 1,
    kSerializedFileLoadTooLarge = 2
};

// Option bits a SerializedFile keeps and passes to its object reads.
enum : uint32_t
{
    kSerializedFileAlwaysOptions = 0x100,
    // Presets the byte order before the header is read.
    kSerializedFileBigEndianOption = 0x200,
    // Built-in resources: no version check, read objects are hidden.
    kSerializedFileIsBuiltinResources = 0x1000000
};

// The newest format version the reader accepts, and the engine version text of files without trees.
constexpr uint32_t kSerializedFileNewestVersion = 17;
extern const char* const kSerializedFileEngineVersion;

// The three resource images a file and its object reads carry ("resG", "res", "resS").
typedef ResourceImage* SerializedFileResourceImages[CachedReader::kResourceImageCount];

// External entries in fixed blocks of 64, so entries never move once added.
class ExternalReferenceList
{
public:
    enum
    {
        kChunkSize = 64
    };
    explicit ExternalReferenceList(MemLabelId label);
    ~ExternalReferenceList();
    ExternalReferenceList(const ExternalReferenceList&) = delete;
    ExternalReferenceList& operator=(const ExternalReferenceList&) = delete;

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    ExternalReference& operator[](size_t i) { return m_Chunks[i / kChunkSize][i % kChunkSize]; }
    const ExternalReference& operator[](size_t i) const { return m_Chunks[i / kChunkSize][i % kChunkSize]; }
    ExternalReference& push_back();
    void clear();

private:
    dynamic_array<ExternalReference*> m_Chunks;
    size_t m_Size;
};

// One serialized file opened for reading: its types, its object table sorted by local id, its
// script references and externals, and the reader over its container. Owned by the persistent
// manager, which changes it only under its main lock; no lock of its own.
class SerializedFile
{
public:
    // Allocated under its own label (Create, or VZ_NEW with the same label); freed only by Release.
    static SerializedFile* Create(MemLabelId label = kMemSerialization);
    explicit SerializedFile(MemLabelId label = kMemSerialization);
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Status: 0 success, -1 unreadable, 1 newer format version, 2 too large. Takes ownership of the
    // images (may be null; allocated with VZ_NEW under kMemFile). A negative length limit means the container's length. Failures are
    // reported; the caller releases the file.
    int32_t OpenForRead(core::string_ref path, ResourceImage* const* resourceImages, uint64_t cacheSize,
                        bool readAhead, uint32_t options, uint32_t baseOffset = 0, int64_t lengthLimit = -1);

    // Reads one object's stored bytes into an already produced object. typeTree receives the
    // stored tree of its type (null when none), converted whether the converting read ran.
    void ReadObject(int64_t localID, int32_t mode, bool persistent, const TypeTree** typeTree, bool* converted,
                    Object& object);

    // False when the local id is not in the table. The script reference is {-1, 0} when none.
    bool GetProduceInfo(int64_t localID, const Vuruz::Type** type, ScriptReference* script, MemLabelId* label) const;
    const Vuruz::Type* GetClassOfObject(int64_t localID) const;
    // Appends the local ids of objects whose class is registered with a factory, in table order.
    void GetLocalIDs(dynamic_array<int64_t>& result) const;
    bool IsAvailable(int64_t localID) const { return FindObject(localID) != nullptr; }

    // Destroys the file when the count reaches zero. Safe from any thread.
    void Release();
    void Retain();

    bool HasTypeTrees() const { return m_HasTypeTrees != 0; }
    bool IsBigEndian() const { return m_IsBigEndian != 0; }
    bool IsExplicitlyLoaded() const { return m_ExplicitlyLoaded != 0; }
    void SetExplicitlyLoaded(bool loaded) { m_ExplicitlyLoaded = loaded ? 1 : 0; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    MemLabelId GetMemoryLabel() const { return m_MemLabel; }
    uint32_t GetBaseOffset() const { return m_BaseOffset; }
    uint64_t GetLength() const { return m_Length; }
    core::string GetPathName() const;

    const dynamic_array<SerializedType>& GetTypes() const { return m_Types; }
    const dynamic_array<ObjectInfo>& GetObjects() const { return m_Objects; }
    const dynamic_array<ScriptReference>& GetScriptReferences() const { return m_ScriptTypes; }
    const ExternalReferenceList& GetExternalReferences() const { return m_Externals; }
    CacheReaderBase* GetCacher() const { return m_ReadFile; }
    ResourceImage* GetResourceImage(int index) const { return m_ResourceImages[index]; }

    // Steps of OpenForRead, public for the reader's tests and the fuzzer.
    int32_t ReadHeader();
    bool ReadMetadataLittleEndian(uint32_t version, uint32_t dataOffset, const uint8_t* metadata,
                                  uint64_t metadataSize, uint64_t dataEnd);
    bool ReadMetadataBigEndian(uint32_t version, uint32_t dataOffset, const uint8_t* metadata, uint64_t metadataSize,
                               uint64_t dataEnd);
    bool ReadType(SerializedType& type, uint32_t version, bool typeTreeEnabled, const uint8_t*& cursor,
                  const uint8_t* end, int32_t* originalClassID, bool swap);
    // sourceIndex < 0: none.
    int32_t FindOrAddType(const Vuruz::Type* type, uint8_t stripped, int16_t scriptTypeIndex, int32_t sourceIndex);
    void PatchRemappedTypes();

private:
    friend class BulkReadScope;
    ~SerializedFile();

    bool ReadMetadata(bool swap, uint32_t version, uint32_t dataOffset, const uint8_t* metadata,
                      uint64_t metadataSize, uint64_t dataEnd);
    bool ExtractScriptFromObjectData(bool swap, const SerializedType& type, uint64_t dataPosition,
                                     uint64_t dataSize, int16_t& scriptTypeIndex);
    const ObjectInfo* FindObject(int64_t localID) const;

    dynamic_array<SerializedType> m_Types;
    MemLabelId m_MemLabel;
    uint32_t m_BaseOffset;
    uint64_t m_Length;
    dynamic_array<ObjectInfo> m_Objects;
    // Where FindObject last found an entry (a hint only; any thread may move it).
    mutable std::atomic<size_t> m_FindHint{0};
    uint8_t m_IsBigEndian;
    uint8_t m_ExplicitlyLoaded;
    uint32_t m_Options;
    uint8_t m_HasTypeTrees;
    int32_t m_TargetPlatform;
    dynamic_array<ScriptReference> m_ScriptTypes;
    ExternalReferenceList m_Externals;
    CacheReaderBase* m_ReadFile;
    SerializedFileResourceImages m_ResourceImages;
    int32_t m_RefCount;
};

// For its lifetime the file reads through a reader with 1 MB blocks and read-ahead.
class BulkReadScope
{
public:
    explicit BulkReadScope(SerializedFile& file);
    ~BulkReadScope();
    BulkReadScope(const BulkReadScope&) = delete;
    BulkReadScope& operator=(const BulkReadScope&) = delete;

private:
    SerializedFile& m_File;
    CacheReaderBase* m_Saved;
};

// Logs the message of a failed OpenForRead status; 0 and unknown values log nothing.
void ReportSerializedFileLoadError(core::string_ref path, uint64_t length, int32_t status);
// Logs that a file whose objects are wanted is not there; path is the file's absolute path.
void ReportMissingSerializedFile(core::string_ref path);
// Both reports tell the player's failed-file seam (Runtime/File/FileLoadFailure.h) of the file.

// An object read that did not consume its stored size.
void ReportScriptLayoutMismatch(const Vuruz::Type* type, int64_t expectedSize, int64_t readSize, Object& object);

// Scripting fills this in: the full class name of the already loaded script of a scripted
// object, or false when there is none in memory (never loads).
typedef bool (*LoadedScriptClassNameFunction)(Object& object, core::string& name);
void SetLoadedScriptClassNameFunction(LoadedScriptClassNameFunction function);
