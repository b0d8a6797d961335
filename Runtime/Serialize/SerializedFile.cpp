/*
 * Opens a serialized container, turns its metadata into tables of types, objects, script
 * references and external files, and reads single objects from it. OpenForRead runs ReadHeader,
 * which checks the header, loads the metadata block, has ReadMetadata parse it and then lets
 * PatchRemappedTypes redirect objects to replacement classes. The queries come after a successful
 * open: FindObject searches the object table, and an object's typeID indexes m_Types for its
 * class, script and stored layout. ReadObject compares that layout with the current one and picks
 * a straight or a converting read. BulkReadScope temporarily exchanges the reader these reads use.
 */
#include "Runtime/Serialize/SerializedFile.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/File/FileCacherRead.h"
#include "Runtime/File/FileLoadFailure.h"
#include "Runtime/File/ResourceImage.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/ClassIDRemap.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/Format.h"

const char* const kSerializedFileEngineVersion = "10.42.113f1";

namespace
{
// Four 32-bit words, then the byte order at offset 16 and three more bytes. Files before version 9
// have the same 20 bytes read, but keep their byte order elsewhere.
constexpr uint32_t kHeaderSize = 20;
// The limit itself is refused, so the longest container accepted is one byte shorter.
constexpr uint64_t kMaxContainerLength = 4294967295ull;
constexpr PersistentTypeID kMonoBehaviourClassID = 114;
// From version 13 on ReadType marks a type of this class as different in layout, unless it has a
// script index. ReadObject then skips the comparison and converts whenever a tree is stored.
constexpr PersistentTypeID kAlwaysConvertedClassID = 2089858483;
constexpr PersistentTypeID kBuiltinScriptReplacementClassID = 218;
constexpr int64_t kBuiltinScriptLocalID = 12000;
constexpr const char* kDefaultResourcesPath = "library/vuruz default resources";
// Layout comparison runs the generator with this bit so classes can tell it from a write.
constexpr uint32_t kGenerateForComparison = 0x2000;
// The persistent manager's reads (mode 1).
constexpr uint32_t kReadFromPersistentManager = 0x800000;
constexpr int32_t kBuiltinHideFlags = 63;

LoadedScriptClassNameFunction s_LoadedScriptClassName = nullptr;

void TellLoadFailed(const core::string& path)
{
    ReportFileLoadFailed(path.c_str());
}

// A moving read position inside the metadata block. Every read is checked against the block end,
// so truncated or hostile metadata fails instead of reading past it.
class MetadataCursor
{
public:
    MetadataCursor(const uint8_t* begin, const uint8_t* cursor, const uint8_t* end, bool swap)
        : m_Begin(begin), m_Cursor(cursor), m_End(end), m_Swap(swap)
    {
    }

    uint64_t Remaining() const { return static_cast<uint64_t>(m_End - m_Cursor); }
    bool AtEnd() const { return m_Cursor == m_End; }
    const uint8_t* Position() const { return m_Cursor; }
    void SetPosition(const uint8_t* cursor) { m_Cursor = cursor; }

    template <class T> bool Read(T& value)
    {
        // Checked before anything moves: on failure both the value and the position stay as they
        // were.
        if (Remaining() < sizeof(T))
            return false;
        // Copied byte by byte, because values in the block need not lie at an address aligned for
        // T.
        std::memcpy(&value, m_Cursor, sizeof(T));
        if (m_Swap)
            SwapEndianBytes(value);
        m_Cursor += sizeof(T);
        return true;
    }

    // Each word on its own.
    bool ReadHash(uint32_t (&words)[4])
    {
        // The swap works inside each 32-bit word and leaves the order of the four words alone.
        for (uint32_t& word : words)
            if (!Read(word))
                return false;
        return true;
    }

    bool Skip(uint64_t count)
    {
        // The count is compared with what is left instead of being added to the pointer first, so
        // a huge count cannot carry the position past the end.
        if (Remaining() < count)
            return false;
        m_Cursor += count;
        return true;
    }

    // Padding counted from the block start, whatever the padding bytes hold.
    bool Align()
    {
        const uint64_t offset = static_cast<uint64_t>(m_Cursor - m_Begin);
        // At offset 5 this skips (4 - 1) & 3 = 3 bytes to reach 8; at offset 8 the outer mask
        // turns 4 into 0 and nothing is skipped.
        return Skip((4 - (offset & 3)) & 3);
    }

    // A text must end with its zero byte inside the block.
    bool ReadText(const char*& text, size_t& length)
    {
        const void* zero = std::memchr(m_Cursor, 0, static_cast<size_t>(Remaining()));
        if (zero == nullptr)
            return false;
        // The text points into the metadata block and is not copied, so it can be used until
        // ReadHeader frees that block. The length leaves out the zero byte, while the position
        // moves past it.
        text = reinterpret_cast<const char*>(m_Cursor);
        length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - m_Cursor);
        m_Cursor += length + 1;
        return true;
    }

    bool SkipText()
    {
        const char* text;
        size_t length;
        return ReadText(text, length);
    }

    // Before 14 an i32 sign-extended; from 14 aligned i64.
    bool ReadLocalID(uint32_t version, int64_t& localID)
    {
        if (version >= 14)
            return Align() && Read(localID);
        int32_t narrow = 0;
        if (!Read(narrow))
            return false;
        localID = narrow;
        return true;
    }

private:
    // Serves Align alone, as the origin its offsets are counted from.
    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swap;
};

struct ClassIDAndIndex
{
    int32_t classID;
    int32_t index;
    // Entries with the same class ID are ordered by index, which lets the look-up in ReadMetadata
    // take the last of them.
    bool operator<(const ClassIDAndIndex& o) const { return classID != o.classID ? classID < o.classID : index < o.index; }
};

// A count can never exceed what the remaining bytes could hold; checked before any memory is
// reserved for it.
bool CountFits(int32_t count, uint64_t remaining, uint64_t minimumEntrySize)
{
    // Dividing the remaining bytes avoids a product that could overflow. With 100 bytes left and
    // entries of at least 20, a count of 5 passes and 6 fails; a negative count fails before the
    // cast could make it huge.
    return count >= 0 && static_cast<uint64_t>(count) <= remaining / minimumEntrySize;
}

uint64_t MinimumObjectEntrySize(uint32_t version)
{
    // Mirrors the reads of the object loop in ReadMetadata and has to change with them. Version 10
    // gives 4 + 12 + 2 + 2 = 20, version 15 gives 8 + 12 + 2 + 2 + 1 = 25 and version 17 gives 20.
    // Alignment padding is not counted, since an entry may have none.
    uint64_t size = (version >= 14 ? 8 : 4) + 12;
    if (version <= 15)
        size += 2;
    if (version <= 10)
        size += 2;
    if (version >= 11 && version <= 16)
        size += 2;
    if (version == 15 || version == 16)
        size += 1;
    return size;
}

uint64_t MinimumExternalEntrySize(uint32_t version)
{
    // An empty path still takes its zero byte. Version 5 adds 16 bytes of guid and 4 of type,
    // version 6 the zero byte of one more text, so an entry takes at least 1, 21 or 22 bytes.
    return 1 + (version >= 5 ? 20 : 0) + (version >= 6 ? 1 : 0);
}

const Vuruz::Type* ClassOfID(PersistentTypeID classID)
{
    // Null covers both a negative ID and a class this build does not register; callers have to
    // expect it.
    return classID < 0 ? nullptr : Vuruz::Type::FindTypeByPersistentTypeID(classID);
}

// Asked of the live registry: a static record keeps the numbers of a registry that is gone.
bool IsScriptClass(const Vuruz::Type* type)
{
    if (type == nullptr)
        return false;
    const Vuruz::Type* scriptBase = Vuruz::Type::FindTypeByPersistentTypeID(kMonoBehaviourClassID);
    return scriptBase != nullptr && type->IsDerivedFrom(scriptBase);
}

bool NodesEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& na = a.GetNode();
    const TypeTreeNode& nb = b.GetNode();
    // Of the meta flags just the alignment bit counts, because it changes where the following
    // bytes lie. A difference in the other flags does not make the layouts unequal.
    return na.m_Version == nb.m_Version && na.m_Level == nb.m_Level && na.m_IsArray == nb.m_IsArray &&
           na.m_ByteSize == nb.m_ByteSize && std::strcmp(a.Name(), b.Name()) == 0 &&
           std::strcmp(a.Type(), b.Type()) == 0 &&
           ((na.m_MetaFlag & kAlignBytesFlag) != 0) == ((nb.m_MetaFlag & kAlignBytesFlag) != 0);
}

bool LayoutsEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    if (!NodesEqual(a, b))
        return false;
    TypeTreeIterator ca = a.Children();
    TypeTreeIterator cb = b.Children();
    while (!ca.IsNull() && !cb.IsNull())
    {
        if (!LayoutsEqual(ca, cb))
            return false;
        ca = ca.Next();
        cb = cb.Next();
    }
    // Both child lists must end together: a tree with one extra field at the end is a different
    // layout.
    return ca.IsNull() && cb.IsNull();
}

bool HashIsZero(const uint32_t (&hash)[4])
{
    return (hash[0] | hash[1] | hash[2] | hash[3]) == 0;
}

// The version check of files without type trees: their layout is only known to this build.
bool EngineVersionMatches(const char* text, size_t length)
{
    // With a line break, the part before it is ignored and the rest must be exactly "2"; without
    // one, the whole text must equal this build's version. The strcmp calls rely on the zero byte
    // that ReadText has checked for.
    const char* lineBreak = static_cast<const char*>(std::memchr(text, '\n', length));
    if (lineBreak != nullptr)
        return std::strcmp(lineBreak + 1, "2") == 0;
    return std::strcmp(text, kSerializedFileEngineVersion) == 0;
}
} // namespace

// --- ExternalReferenceList ----------------------------------------------------------------------

ExternalReferenceList::ExternalReferenceList(MemLabelId label) : m_Chunks(label), m_Size(0) {}

ExternalReferenceList::~ExternalReferenceList()
{
    clear();
}

ExternalReference& ExternalReferenceList::push_back()
{
    // The existing chunks are full, or there are none yet. Growing adds a chunk and leaves the old
    // ones in place, so references returned earlier stay valid until clear.
    if (m_Size == m_Chunks.size() * kChunkSize)
    {
        ExternalReference* chunk = static_cast<ExternalReference*>(
            MallocWithLabel(sizeof(ExternalReference) * kChunkSize, m_Chunks.get_memory_label(),
                            alignof(ExternalReference), __FILE__, __LINE__));
        m_Chunks.push_back(chunk);
    }
    ExternalReference* slot = &m_Chunks[m_Size / kChunkSize][m_Size % kChunkSize];
    // The chunk is raw memory, so the entry is constructed in place. It starts with zero type and
    // guid, which is what files before version 5 leave in it.
    new (slot) ExternalReference{core::string(m_Chunks.get_memory_label()), 0, {0, 0, 0, 0}};
    ++m_Size;
    return *slot;
}

void ExternalReferenceList::clear()
{
    // Destructors run for the m_Size constructed entries; the rest of the last chunk was never
    // constructed and is just freed with it.
    for (size_t i = 0; i < m_Size; ++i)
        (*this)[i].~ExternalReference();
    for (ExternalReference* chunk : m_Chunks)
        FreeWithLabel(chunk, m_Chunks.get_memory_label());
    m_Chunks.clear_dealloc();
    m_Size = 0;
}

// --- SerializedFile -------------------------------------------------------------------------------

SerializedFile* SerializedFile::Create(MemLabelId label)
{
    return VZ_NEW(SerializedFile, label)(label);
}

// The count starts at 1 for whoever called Create, so that caller owes one Release.
SerializedFile::SerializedFile(MemLabelId label)
    : m_Types(label), m_MemLabel(label), m_BaseOffset(0), m_Length(0), m_Objects(label), m_IsBigEndian(0),
      m_ExplicitlyLoaded(0), m_Options(0), m_HasTypeTrees(0), m_TargetPlatform(0), m_ScriptTypes(label),
      m_Externals(label), m_ReadFile(nullptr), m_ResourceImages{}, m_RefCount(1)
{
}

SerializedFile::~SerializedFile()
{
    VZ_DELETE(m_ReadFile, m_MemLabel);
    m_ReadFile = nullptr;
    // OpenForRead takes over the images it is given, and they are freed here under kMemFile, so
    // they have to be allocated with that label.
    for (ResourceImage*& image : m_ResourceImages)
    {
        VZ_DELETE(image, kMemFile);
        image = nullptr;
    }
    m_Externals.clear();
    m_ScriptTypes.clear_dealloc();
    m_Objects.clear_dealloc();
    m_Types.clear_dealloc();
}

void SerializedFile::Retain()
{
    // Relaxed order is enough, because the caller already holds a reference that keeps the file
    // alive.
    __atomic_add_fetch(&m_RefCount, 1, __ATOMIC_RELAXED);
}

void SerializedFile::Release()
{
    // The acquire-release order makes the writes of the other holders visible to the thread that
    // drops the last reference and destroys the file.
    if (__atomic_sub_fetch(&m_RefCount, 1, __ATOMIC_ACQ_REL) != 0)
        return;
    // Copied out first: the member is gone once the destructor has run, but the memory still has
    // to be freed under its label.
    const MemLabelId label = m_MemLabel;
    this->~SerializedFile();
    FreeWithLabel(this, label);
}

core::string SerializedFile::GetPathName() const
{
    return m_ReadFile != nullptr ? m_ReadFile->GetPathName() : core::string();
}

int32_t SerializedFile::OpenForRead(core::string_ref path, ResourceImage* const* resourceImages, uint64_t cacheSize,
                                    bool readAhead, uint32_t options, uint32_t baseOffset, int64_t lengthLimit)
{
    // Positions inside the file have this added when they are read. The length limit, in contrast,
    // counts from the start of the container: a file of 500 bytes at base 1000 needs a limit of at
    // least 1500 to pass ReadHeader.
    m_BaseOffset = baseOffset;
    FileCacherRead* readFile = VZ_NEW(FileCacherRead, m_MemLabel)(m_MemLabel, path, cacheSize, readAhead);
    m_ReadFile = readFile;
    const uint64_t containerLength = m_ReadFile->GetFileLength();
    // Owned whatever the outcome, so a refused file frees them with everything else.
    for (int i = 0; i < CachedReader::kResourceImageCount; ++i)
        m_ResourceImages[i] = resourceImages != nullptr ? resourceImages[i] : nullptr;

    int32_t status;
    if (containerLength >= kMaxContainerLength)
        status = kSerializedFileLoadTooLarge;
    else
    {
        // A limit cannot make bytes the container does not have.
        m_Length = lengthLimit >= 0 ? std::min(static_cast<uint64_t>(lengthLimit), containerLength) : containerLength;
        m_Options = options | kSerializedFileAlwaysOptions;
        // A starting value from the caller; ReadHeader replaces it with the byte order stored in
        // the file once that has been checked.
        m_IsBigEndian = (options & kSerializedFileBigEndianOption) != 0 ? 1 : 0;
        status = ReadHeader();
    }
    if (status != kSerializedFileLoadSuccess)
    {
        // The header reads left the file open in the read manager's cache, and nothing reads a refused
        // file again: kept open, a file system that will not replace an open file (the memory one)
        // could not have it rewritten.
        readFile->CloseCachedFile();
        ReportSerializedFileLoadError(path, containerLength, status);
    }
    return status;
}

int32_t SerializedFile::ReadHeader()
{
    if (m_ReadFile == nullptr || m_Length < kHeaderSize)
        return kSerializedFileLoadError;
    uint8_t header[kHeaderSize];
    if (!m_ReadFile->DirectRead(header, m_BaseOffset, kHeaderSize))
        return kSerializedFileLoadError;
    uint32_t fields[4];
    std::memcpy(fields, header, sizeof(fields));
    // The four header words are stored big-endian whatever the byte order of the rest, so they are
    // swapped unconditionally.
    for (uint32_t& field : fields)
        field = __builtin_bswap32(field);
    const uint32_t metadataSize = fields[0];
    const uint64_t fileSize = fields[1];
    const uint32_t version = fields[2];
    uint32_t dataOffset = fields[3];

    if (metadataSize == 0xFFFFFFFFu || version == 1)
        return kSerializedFileLoadError;
    if (version > kSerializedFileNewestVersion)
        return kSerializedFileLoadNewerVersion;

    // Sums in 64 bits: a base offset near the 32-bit limit must not wrap past the checks.
    if (static_cast<uint64_t>(m_BaseOffset) + fileSize > m_Length)
        return kSerializedFileLoadError;

    uint8_t endianness;
    uint64_t metadataStart;
    uint64_t metadataLength;
    uint64_t dataEnd;
    // From version 9 the metadata follows the header and the header says where object data starts.
    // Earlier files keep the metadata at their end, with the byte order as its first byte, and
    // object positions count from the start of the file.
    if (version >= 9)
    {
        if (dataOffset > fileSize || fileSize == 0 || fileSize == 0xFFFFFFFFu)
            return kSerializedFileLoadError;
        endianness = header[16];
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        dataEnd = fileSize;
    }
    else
    {
        if (metadataSize == 0 || fileSize < metadataSize)
            return kSerializedFileLoadError;
        if (!m_ReadFile->DirectRead(&endianness, m_BaseOffset + fileSize - metadataSize, 1))
            return kSerializedFileLoadError;
        // For a file size of 1000 and a metadata size of 200, the byte order is at 800, the
        // metadata runs from 801 for 199 bytes, and object data must end by 800.
        metadataStart = fileSize - metadataSize + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = fileSize - metadataSize;
    }
    if (endianness > 1)
        return kSerializedFileLoadError;
    // Checked before the block is allocated: a hostile size must not become a huge allocation.
    if (metadataStart + metadataLength > fileSize)
        return kSerializedFileLoadError;

    // Kept beyond the metadata: ReadObject uses the same byte order for the object data.
    m_IsBigEndian = endianness;
    // At least one byte is asked for, so that null can mean a failed allocation. An empty block
    // still fails, because the first read in ReadMetadata finds nothing.
    uint8_t* metadata = static_cast<uint8_t*>(
        MallocWithLabel(metadataLength != 0 ? metadataLength : 1, kMemSerialization, 16, __FILE__, __LINE__));
    bool ok = metadata != nullptr &&
              (metadataLength == 0 || m_ReadFile->DirectRead(metadata, m_BaseOffset + metadataStart, metadataLength));
    if (ok)
    {
        ok = endianness == 0 ? ReadMetadataLittleEndian(version, dataOffset, metadata, metadataLength, dataEnd)
                             : ReadMetadataBigEndian(version, dataOffset, metadata, metadataLength, dataEnd);
    }
    // Freed on success and failure alike. The external paths were copied out of the block, so the
    // tables do not depend on it for them.
    FreeWithLabel(metadata, kMemSerialization);
    if (!ok)
        return kSerializedFileLoadError;
    // Has to wait for the whole metadata: the script references and externals it looks at are
    // stored after the objects.
    PatchRemappedTypes();
    return kSerializedFileLoadSuccess;
}

bool SerializedFile::ReadMetadataLittleEndian(uint32_t version, uint32_t dataOffset, const uint8_t* metadata,
                                              uint64_t metadataSize, uint64_t dataEnd)
{
    return ReadMetadata(false, version, dataOffset, metadata, metadataSize, dataEnd);
}

bool SerializedFile::ReadMetadataBigEndian(uint32_t version, uint32_t dataOffset, const uint8_t* metadata,
                                           uint64_t metadataSize, uint64_t dataEnd)
{
    return ReadMetadata(true, version, dataOffset, metadata, metadataSize, dataEnd);
}

// Parses one type entry whose fields depend on the version. The caller's cursor moves on success
// alone; after a failure the type may be partly filled, and ReadMetadata gives up the whole file.
bool SerializedFile::ReadType(SerializedType& type, uint32_t version, bool typeTreeEnabled, const uint8_t*& cursor,
                              const uint8_t* end, int32_t* originalClassID, bool swap)
{
    // This cursor takes the entry as its origin, not the metadata block, so Align would count from
    // the wrong place here. The entry's own fields are read without alignment.
    MetadataCursor in(cursor, cursor, end, swap);
    int32_t classID = 0;
    if (!in.Read(classID))
        return false;
    if (version >= 16)
    {
        if (!in.Read(type.m_IsStrippedType))
            return false;
    }
    else
    {
        // Reported before negative IDs are folded to -1, because objects up to version 15 name
        // their type by the stored ID. A stored -3 is reported as -3, while the type itself ends
        // up without a class.
        if (originalClassID != nullptr)
            *originalClassID = classID;
        type.m_IsStrippedType = 0;
        type.m_ScriptTypeIndex = -1;
        if (classID < 0)
            classID = -1;
    }
    type.m_Class = ClassOfID(classID);
    // Version 16 stores no script index here; ReadMetadata fills it in from the first object that
    // uses the type.
    if (version >= 17 && !in.Read(type.m_ScriptTypeIndex))
        return false;
    if (version >= 13)
    {
        // These types carry one more hash in front of the layout hash. The test must match the
        // stored form exactly, or every later field would be read from the wrong place.
        if (classID == -1 || classID == kMonoBehaviourClassID || type.m_ScriptTypeIndex >= 0)
        {
            if (!in.ReadHash(type.m_ScriptID))
                return false;
        }
        else if (classID == kAlwaysConvertedClassID)
            type.m_EqualState = SerializedType::kLayoutDifferent;
        if (!in.ReadHash(type.m_OldTypeHash))
            return false;
    }
    if (typeTreeEnabled)
    {
        TypeTree* tree = VZ_NEW(TypeTree, kMemTypeTree)(kMemTypeTree);
        const uint8_t* treeCursor = in.Position();
        // The reader moves a cursor of its own, which is taken over after success. On failure the
        // tree has not been handed to the type yet, so it is deleted here.
        if (!tree->ReadTypeTree(treeCursor, end, static_cast<int32_t>(version), swap))
        {
            VZ_DELETE(tree, kMemTypeTree);
            return false;
        }
        in.SetPosition(treeCursor);
        type.SetOldTypeTree(tree);
    }
    cursor = in.Position();
    return true;
}

// Parses the sections in their stored order. Nothing in the block says where a section starts, so
// each field must be consumed for exactly the versions that have it, or everything after it
// shifts. Counts are checked against the remaining bytes before memory is sized by them.
bool SerializedFile::ReadMetadata(bool swap, uint32_t version, uint32_t dataOffset, const uint8_t* metadata,
                                  uint64_t metadataSize, uint64_t dataEnd)
{
    const uint8_t* const end = metadata + metadataSize;
    MetadataCursor in(metadata, metadata, end, swap);

    const char* engineVersion = "";
    size_t engineVersionLength = 0;
    if (version >= 7 && !in.ReadText(engineVersion, engineVersionLength))
        return false;

    if (version >= 8)
    {
        if (!in.Read(m_TargetPlatform))
            return false;
        // Files before version 8 store no target and skip this check.
        if (m_TargetPlatform != 9)
        {
            ErrorString(FormatString("The file can not be loaded because it was created for another build target "
                                     "that is not compatible with this platform.\nPlease make sure to build "
                                     "AssetBundles using the build target platform that it is used by.\nFile's "
                                     "Build target is: %d\n",
                                     m_TargetPlatform)
                            .c_str());
            return false;
        }
    }

    // Before version 13 there is no flag and the types are read as having trees.
    m_HasTypeTrees = 1;
    if (version >= 13 && !in.Read(m_HasTypeTrees))
        return false;

    int32_t typeCount = 0;
    if (!in.Read(typeCount))
        return false;
    // Up to version 15 an object whose type ID is not found falls back to entry 0, so at least one
    // entry has to exist.
    if (version <= 15 && typeCount <= 0)
    {
        ErrorString("Unable to load type information from this file.");
        return false;
    }
    if (!CountFits(typeCount, in.Remaining(), 4))
        return false;

    // Up to 15 objects name their type by class id: the last entry of each stored id.
    dynamic_array<ClassIDAndIndex> typeByClassID(kMemTempAlloc);
    m_Types.resize(static_cast<size_t>(typeCount));
    for (int32_t i = 0; i < typeCount; ++i)
    {
        int32_t storedClassID = -1;
        const uint8_t* cursor = in.Position();
        if (!ReadType(m_Types[i], version, m_HasTypeTrees != 0, cursor, end, &storedClassID, swap))
            return false;
        in.SetPosition(cursor);
        if (version <= 15)
            typeByClassID.push_back(ClassIDAndIndex{storedClassID, i});
    }
    std::sort(typeByClassID.begin(), typeByClassID.end());
    auto typeIndexOfClassID = [&typeByClassID](int32_t classID) -> int32_t {
        // Paired with the largest index, the key sorts behind all entries of its class. With
        // (1,0), (114,1), (114,3), looking up 114 stops past the last entry and the one before it
        // gives index 3. Looking up 50 stops at (114,1); the one before has class 1, so the answer
        // is 0.
        const ClassIDAndIndex last = {classID, std::numeric_limits<int32_t>::max()};
        const ClassIDAndIndex* it = std::upper_bound(typeByClassID.begin(), typeByClassID.end(), last);
        if (it == typeByClassID.begin() || (it - 1)->classID != classID)
            return 0;
        return (it - 1)->index;
    };

    if (version >= 7 && version <= 13 && !in.Skip(4))
        return false;

    int32_t objectCount = 0;
    if (!in.Read(objectCount) || !CountFits(objectCount, in.Remaining(), MinimumObjectEntrySize(version)))
        return false;
    m_Objects.reserve(static_cast<size_t>(objectCount));
    // Marks the types whose stripped flag and script index have been set by an object. From
    // version 17 on both come from the type entry and the table stays empty.
    dynamic_array<uint8_t> typeSeen(kMemTempAlloc);
    if (version <= 16)
        typeSeen.resize(m_Types.size());

    for (int32_t i = 0; i < objectCount; ++i)
    {
        ObjectInfo info = {};
        int16_t objectClassID = -1;
        int16_t scriptTypeIndex = -1;
        uint8_t stripped = 0;
        if (!in.ReadLocalID(version, info.localIdentifierInFile) || !in.Read(info.byteStart) ||
            !in.Read(info.byteSize) || !in.Read(info.typeID))
            return false;
        if (version <= 15 && !in.Read(objectClassID))
            return false;
        if (version <= 10 && !in.Skip(2))
            return false;
        if (version >= 11 && version <= 16 && !in.Read(scriptTypeIndex))
            return false;
        if ((version == 15 || version == 16) && !in.Read(stripped))
            return false;

        // Up to version 15 typeID holds a stored type ID and is turned into an index into m_Types
        // here. Later versions store the index itself, which needs just a range check.
        if (version <= 15)
        {
            const int32_t mapped = typeIndexOfClassID(static_cast<int32_t>(info.typeID));
            info.typeID = static_cast<uint32_t>(mapped);
            SerializedType& entry = m_Types[mapped];
            const PersistentTypeID wanted = objectClassID < 0 ? -1 : objectClassID;
            // The entry has no class of its own, so it takes the one this object names. With
            // comparison switched off its layout is not found equal, and ReadObject converts from
            // the stored tree if there is one.
            if (entry.m_Class == nullptr || entry.GetClassID() == -1)
            {
                entry.m_PerClassCompareAllowed = 0;
                entry.m_Class = ClassOfID(wanted);
            }
            else if (entry.GetClassID() != wanted)
            {
                // The object names another class than its type entry, so it gets an entry for that
                // class which keeps the layout of the mapped one. The call may grow m_Types, and
                // the entry reference is not used after it.
                const int32_t added = FindOrAddType(ClassOfID(wanted), stripped, scriptTypeIndex, mapped);
                info.typeID = static_cast<uint32_t>(added);
                m_Types[added].m_PerClassCompareAllowed = 0;
            }
        }
        else if (info.typeID >= m_Types.size())
            return false;

        // Object entries up to version 10 have no script index, so it is taken from the object's
        // own data. The position adds dataOffset by hand, because byteStart does not include it
        // until the end of this pass.
        if (version <= 10 && m_Types[info.typeID].GetClassID() == kMonoBehaviourClassID)
        {
            const uint64_t position = static_cast<uint64_t>(m_BaseOffset) + dataOffset + info.byteStart;
            if (!ExtractScriptFromObjectData(swap, m_Types[info.typeID], position, info.byteSize, scriptTypeIndex))
            {
                ErrorString("Script extraction failure");
                return false;
            }
        }

        if (version <= 16)
        {
            if (typeSeen.size() < m_Types.size())
                typeSeen.resize(m_Types.size());
            // Fetched again, because FindOrAddType may have grown the table since the last
            // reference was taken.
            SerializedType& entry = m_Types[info.typeID];
            // The first object decides the type's stripped flag and script index. If it set script
            // 0 and a later object of the same type brings script 1, that object moves to another
            // entry with index 1; a different stripped flag refuses the file.
            if (typeSeen[info.typeID] == 0)
            {
                typeSeen[info.typeID] = 1;
                entry.m_IsStrippedType = stripped;
                entry.m_ScriptTypeIndex = scriptTypeIndex;
            }
            else if (entry.m_IsStrippedType != stripped)
            {
                ErrorString(FormatString("Invalid serialized file. File: \"%s\"", GetPathName().c_str()).c_str());
                return false;
            }
            else if (entry.m_ScriptTypeIndex != scriptTypeIndex)
            {
                const int32_t added = FindOrAddType(entry.m_Class, stripped, scriptTypeIndex,
                                                    static_cast<int32_t>(info.typeID));
                info.typeID = static_cast<uint32_t>(added);
            }
        }

        // Summed in 64 bits and then held to 32, since ObjectInfo stores the result in 32 bits.
        // The object must also end before dataEnd, which in files before version 9 keeps it out of
        // the metadata.
        const uint64_t byteStart = static_cast<uint64_t>(info.byteStart) + dataOffset;
        if (byteStart + info.byteSize > 0xFFFFFFFFull || byteStart + info.byteSize > dataEnd)
            return false;
        info.byteStart = static_cast<uint32_t>(byteStart);
        // The table is searched by halving and never sorted: an entry that does not rise above the
        // ones before it cannot be found, so it is left out rather than left to mislead the search
        // for the others.
        if (!m_Objects.empty() && m_Objects.back().localIdentifierInFile >= info.localIdentifierInFile)
            continue;
        m_Objects.push_back(info);
    }

    // Without trees ReadObject has to assume this build's own layout, so the versions must match.
    // A file without objects has nothing to misread and is accepted, and builtin resources are
    // exempt.
    if (!m_Objects.empty() && m_HasTypeTrees == 0 && (m_Options & kSerializedFileIsBuiltinResources) == 0 &&
        !EngineVersionMatches(engineVersion, engineVersionLength))
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual "
                                 "version: %s.",
                                 GetPathName().c_str(), kSerializedFileEngineVersion, engineVersion)
                        .c_str());
        return false;
    }

    // Older files have no such section; their table was filled by ExtractScriptFromObjectData in
    // the object loop.
    if (version >= 11)
    {
        int32_t scriptCount = 0;
        // A 4-byte file index and a local ID of 8 or 4 bytes make 12 or 8; padding is left out, as
        // it can be absent.
        if (!in.Read(scriptCount) || !CountFits(scriptCount, in.Remaining(), version >= 14 ? 12 : 8))
            return false;
        m_ScriptTypes.reserve(m_ScriptTypes.size() + static_cast<size_t>(scriptCount));
        for (int32_t i = 0; i < scriptCount; ++i)
        {
            ScriptReference script = {};
            if (!in.Read(script.fileIndex) || !in.ReadLocalID(version, script.localIdentifierInFile))
                return false;
            m_ScriptTypes.push_back(script);
        }
    }

    int32_t externalCount = 0;
    if (!in.Read(externalCount) || !CountFits(externalCount, in.Remaining(), MinimumExternalEntrySize(version)))
        return false;
    for (int32_t i = 0; i < externalCount; ++i)
    {
        // Appended first and filled in place. If a later read fails, the half-filled entry stays
        // in the list and is freed with the file.
        ExternalReference& external = m_Externals.push_back();
        if (version >= 6 && !in.SkipText())
            return false;
        if (version >= 5 && (!in.ReadHash(external.guid) || !in.Read(external.type)))
            return false;
        const char* path;
        size_t pathLength;
        if (!in.ReadText(path, pathLength))
            return false;
        // Copied, because the text lies in the block that ReadHeader frees.
        external.pathName.assign(path, pathLength);
    }

    if (version >= 5 && !in.SkipText())
        return false;
    // Left-over bytes refuse the file: they mean that the sections were not read the way they were
    // written.
    return in.AtEnd();
}

// Finds the script of an object by walking the top-level fields of the stored tree and adding up
// their sizes until "m_Script". The reference there is matched with m_ScriptTypes or appended to
// it, and its index is returned.
bool SerializedFile::ExtractScriptFromObjectData(bool swap, const SerializedType& type, uint64_t dataPosition,
                                                 uint64_t dataSize, int16_t& scriptTypeIndex)
{
    const TypeTree* tree = type.GetOldTypeTree();
    if (tree == nullptr || m_ReadFile == nullptr)
        return false;
    uint64_t position = dataPosition;
    for (TypeTreeIterator child = tree->Root().Children(); !child.IsNull(); child = child.Next())
    {
        const TypeTreeNode& node = child.GetNode();
        // A size of -1 gives no distance to step over, so the position of anything behind this
        // field is unknown.
        if (node.m_ByteSize == -1)
            return false;
        if (std::strcmp(child.Name(), "m_Script") == 0)
        {
            // The reference must lie inside the object's own bytes.
            if (position + 8 > dataPosition + dataSize)
                return false;
            int32_t words[2];
            if (!m_ReadFile->DirectRead(words, position, sizeof(words)))
                return false;
            if (swap)
            {
                SwapEndianBytes(words[0]);
                SwapEndianBytes(words[1]);
            }
            const ScriptReference script = {words[0], static_cast<int64_t>(words[1])};
            // Reusing an equal entry gives all objects of one script the same index, and the type
            // matching in FindOrAddType compares those indices.
            for (size_t i = 0; i < m_ScriptTypes.size(); ++i)
            {
                if (m_ScriptTypes[i].fileIndex == script.fileIndex &&
                    m_ScriptTypes[i].localIdentifierInFile == script.localIdentifierInFile)
                {
                    scriptTypeIndex = static_cast<int16_t>(i);
                    return true;
                }
            }
            // The index has to fit a signed 16-bit value, where negative means no script. At 32767
            // entries the table is full, so the largest index given out is 32766.
            if (m_ScriptTypes.size() >= 0x7FFF)
                return false;
            scriptTypeIndex = static_cast<int16_t>(m_ScriptTypes.size());
            m_ScriptTypes.push_back(script);
            return true;
        }
        position += static_cast<uint32_t>(node.m_ByteSize);
        // Rounds up to a multiple of four: 13 becomes 16, and 16 stays.
        if ((node.m_MetaFlag & kAlignBytesFlag) != 0)
            position = (position + 3) & ~3ull;
    }
    return false;
}

// Returns the index of an entry with this class, stripped flag and script index, adding one if
// needed. A new entry inherits hash and tree from the source entry, since the object's bytes still
// have the source's layout.
int32_t SerializedFile::FindOrAddType(const Vuruz::Type* type, uint8_t stripped, int16_t scriptTypeIndex,
                                      int32_t sourceIndex)
{
    const PersistentTypeID wantedID = type != nullptr ? type->GetPersistentTypeID() : -1;
    const bool sourceValid = sourceIndex >= 0 && static_cast<size_t>(sourceIndex) < m_Types.size();
    // When the class changes, the search is skipped and an entry is added: an existing entry of
    // the wanted class may describe a different layout from the one these bytes were written in.
    const bool sourceDiffers = sourceValid && m_Types[sourceIndex].GetClassID() != wantedID;
    if (!sourceDiffers)
    {
        for (size_t i = 0; i < m_Types.size(); ++i)
        {
            const SerializedType& candidate = m_Types[i];
            if (candidate.GetClassID() == wantedID && candidate.m_IsStrippedType == stripped &&
                candidate.m_ScriptTypeIndex == scriptTypeIndex)
                return static_cast<int32_t>(i);
        }
    }

    SerializedType& added = m_Types.emplace_back();
    added.m_Class = type;
    added.m_IsStrippedType = stripped;
    added.m_ScriptTypeIndex = scriptTypeIndex;
    if (sourceValid)
    {
        // Looked up after emplace_back, because growing the table may move the entries and leave
        // an earlier reference dangling.
        const SerializedType& source = m_Types[sourceIndex];
        if (!HashIsZero(source.m_OldTypeHash))
        {
            std::memcpy(added.m_OldTypeHash, source.m_OldTypeHash, sizeof(added.m_OldTypeHash));
            if (source.GetOldTypeTree() != nullptr)
            {
                // The tree is copied, not shared, so each entry has one of its own.
                TypeTree* copy = VZ_NEW(TypeTree, kMemTypeTree)(kMemTypeTree);
                *copy = *source.GetOldTypeTree();
                added.SetOldTypeTree(copy);
            }
        }
    }
    return static_cast<int32_t>(m_Types.size() - 1);
}

// Redirects objects after parsing. Builtin classes go through RemapClassID; objects with a script
// class or no class are tested for one particular script of the default resources. Just the
// object's typeID changes, so other objects of the old entry are judged on their own.
void SerializedFile::PatchRemappedTypes()
{
    for (ObjectInfo& info : m_Objects)
    {
        const SerializedType& entry = m_Types[info.typeID];
        if (entry.m_Class != nullptr && !IsScriptClass(entry.m_Class))
        {
            const PersistentTypeID classID = entry.GetClassID();
            // The new entry gets script index -1 but keeps the old entry's layout as its source,
            // so the data can be converted to the replacement class.
            const PersistentTypeID remapped = RemapClassID(classID);
            if (remapped != classID)
                info.typeID = static_cast<uint32_t>(
                    FindOrAddType(ClassOfID(remapped), entry.m_IsStrippedType, -1, static_cast<int32_t>(info.typeID)));
            continue;
        }
        if (entry.m_ScriptTypeIndex < 0 || static_cast<size_t>(entry.m_ScriptTypeIndex) >= m_ScriptTypes.size())
            continue;
        const ScriptReference& script = m_ScriptTypes[entry.m_ScriptTypeIndex];
        // File indices for externals start at 1, so index 1 means m_Externals[0]. With 0 or less
        // there is no external to look at.
        if (script.fileIndex < 1 || static_cast<size_t>(script.fileIndex) > m_Externals.size() ||
            script.localIdentifierInFile != kBuiltinScriptLocalID)
            continue;
        const ExternalReference& external = m_Externals[script.fileIndex - 1];
        // Either the path or the guid is enough to recognise the default resources.
        const bool builtin = external.pathName == kDefaultResourcesPath ||
                             (external.guid[0] == 0 && external.guid[1] == 0 && external.guid[2] == 14 &&
                              external.guid[3] == 0);
        if (builtin)
            info.typeID = static_cast<uint32_t>(FindOrAddType(ClassOfID(kBuiltinScriptReplacementClassID),
                                                              entry.m_IsStrippedType, -1,
                                                              static_cast<int32_t>(info.typeID)));
    }
}

const ObjectInfo* SerializedFile::FindObject(int64_t localID) const
{
    // Loads ask for one object several times and for whole files in table order: the last entry
    // found and the one after it answer most look-ups without a search. The table is strictly
    // ordered, so that is the entry the search would find.
    const size_t hint = m_FindHint.load(std::memory_order_relaxed);
    // The bound on the table size covers an empty table and a hint on the last entry. The hint is
    // checked against the ID each time, so one changed by another thread costs a search, not a
    // wrong answer.
    for (size_t i = hint; i < hint + 2 && i < m_Objects.size(); ++i)
        if (m_Objects[i].localIdentifierInFile == localID)
        {
            m_FindHint.store(i, std::memory_order_relaxed);
            return &m_Objects[i];
        }
    const ObjectInfo* it = std::lower_bound(
        m_Objects.begin(), m_Objects.end(), localID,
        [](const ObjectInfo& info, int64_t id) { return info.localIdentifierInFile < id; });
    // The search gives the first ID that is not below the wanted one. Among 10, 20 and 30, asking
    // for 15 stops at 20, so equality has to be tested.
    if (it == m_Objects.end() || it->localIdentifierInFile != localID)
        return nullptr;
    m_FindHint.store(static_cast<size_t>(it - m_Objects.begin()), std::memory_order_relaxed);
    return it;
}

// Fills an existing object from its stored bytes. An unknown ID returns early with converted set
// to false, leaving the object and the typeTree output untouched.
void SerializedFile::ReadObject(int64_t localID, int32_t mode, bool persistent, const TypeTree** typeTree,
                                bool* converted, Object& object)
{
    if (converted != nullptr)
        *converted = false;
    const ObjectInfo* info = FindObject(localID);
    if (info == nullptr)
        return;
    SerializedType& type = m_Types[info->typeID];
    const TypeTree* stored = type.GetOldTypeTree();

    // Done once per type, on the first object read from it; the result is stored in the type and
    // serves its other objects. A missing stored tree counts as different.
    if (m_HasTypeTrees != 0 && type.m_PerClassCompareAllowed != 0 &&
        type.m_EqualState == SerializedType::kLayoutNotCompared)
    {
        TypeTree current(kMemTypeTree);
        GenerateTypeTree(object, current, m_Options | kGenerateForComparison);
        const bool equal = stored != nullptr && LayoutsEqual(stored->Root(), current.Root());
        type.m_EqualState = equal ? SerializedType::kLayoutEqual : SerializedType::kLayoutDifferent;
    }

    uint32_t options = m_Options | kReadWriteFromSerializedFile;
    if (m_IsBigEndian != 0)
        options |= kSwapEndianess;
    if (mode == 1)
        options |= kReadFromPersistentManager;
    object.SetIsPersistent(persistent);

    const uint64_t position = static_cast<uint64_t>(m_BaseOffset) + info->byteStart;
    // Conversion needs a stored tree, and is used when the layout is not known to be equal or the
    // bytes need swapping. Without a tree, little-endian data takes the straight read below.
    if (stored != nullptr && (type.m_EqualState != SerializedType::kLayoutEqual || m_IsBigEndian != 0))
    {
        ConvertingReadTransfer transfer;
        CachedReader& reader = transfer.Init(stored->Root(), position, info->byteSize, options, object.GetMemoryLabel());
        reader.Init(m_ReadFile, position, info->byteSize);
        // Reset first, so that fields the stored tree does not have end up with defaults instead
        // of whatever the object held before.
        object.ResetFields();
        object.Transfer(transfer);
        const uint64_t end = reader.End();
        // Reading less than the stored size is accepted here, because a conversion may leave out
        // stored fields this build no longer has. The straight read below has to end exactly at
        // the object's end.
        if (end > position + info->byteSize)
            ReportScriptLayoutMismatch(type.m_Class, info->byteSize, static_cast<int64_t>(end - position), object);
        if (converted != nullptr)
            *converted = true;
    }
    else if (stored == nullptr && m_IsBigEndian != 0)
    {
        // Only a stored tree can say how to swap the fields: keep the defaults, but say so.
        ErrorString(FormatString("The object with local id %lld of '%s' is stored in big-endian byte order without "
                                 "a type tree and cannot be read; it keeps its default values.",
                                 static_cast<long long>(localID), GetPathName().c_str())
                        .c_str());
    }
    else
    {
        BinaryStreamReadTransfer transfer(options, nullptr, object.GetMemoryLabel());
        CachedReader& reader = transfer.GetCachedReader();
        reader.Init(m_ReadFile, position, info->byteSize);
        reader.SetResourceImages(m_ResourceImages);
        object.Transfer(transfer);
        // The end is an absolute position. For an object of 120 bytes at 4096, an end of 4220 is
        // reported as 124 bytes read where 120 were expected.
        const uint64_t end = reader.End();
        if (end != position + info->byteSize)
            ReportScriptLayoutMismatch(type.m_Class, info->byteSize, static_cast<int64_t>(end - position), object);
    }

    // The tree stays with the file's type entry, so the caller must not free it.
    if (typeTree != nullptr)
        *typeTree = stored;
    // Set after the transfer, so that values read from the file cannot replace them.
    if ((m_Options & kSerializedFileIsBuiltinResources) != 0)
        object.SetHideFlags(kBuiltinHideFlags);
}

// Tells what is needed to produce an object without reading its data. False leaves the outputs
// untouched; true can still come with a null type, when the class is not known to this build.
bool SerializedFile::GetProduceInfo(int64_t localID, const Vuruz::Type** type, ScriptReference* script,
                                    MemLabelId* label) const
{
    const ObjectInfo* info = FindObject(localID);
    if (info == nullptr)
        return false;
    const SerializedType& entry = m_Types[info->typeID];
    if (type != nullptr)
        *type = entry.m_Class;
    if (script != nullptr)
    {
        // The index comes from the file, so it is checked against the table. A missing or
        // out-of-range one gives file index -1, which stands for no script.
        const int16_t index = entry.m_ScriptTypeIndex;
        if (index >= 0 && static_cast<size_t>(index) < m_ScriptTypes.size())
            *script = m_ScriptTypes[index];
        else
            *script = ScriptReference{-1, 0};
    }
    if (label != nullptr)
        *label = m_MemLabel;
    return true;
}

const Vuruz::Type* SerializedFile::GetClassOfObject(int64_t localID) const
{
    const ObjectInfo* info = FindObject(localID);
    // Null means either an unknown object or one whose type has no class here.
    return info != nullptr ? m_Types[info->typeID].m_Class : nullptr;
}

void SerializedFile::GetLocalIDs(dynamic_array<int64_t>& result) const
{
    // Appends in ascending ID order and does not clear the result first. Objects whose class is
    // unknown or has no factory are left out, since they could not be produced.
    for (const ObjectInfo& info : m_Objects)
    {
        const Vuruz::Type* type = m_Types[info.typeID].m_Class;
        if (type != nullptr && type->GetFactory() != nullptr)
            result.push_back(info.localIdentifierInFile);
    }
}

// --- BulkReadScope --------------------------------------------------------------------------------

BulkReadScope::BulkReadScope(SerializedFile& file) : m_File(file), m_Saved(file.m_ReadFile)
{
    const core::string path = m_Saved != nullptr ? m_Saved->GetPathName() : core::string();
    // Reads of the file go through this temporary reader, with a 1048576-byte cache and
    // read-ahead, until the scope ends. The usual reader is set aside, not closed.
    m_File.m_ReadFile = VZ_NEW(FileCacherRead, kMemTempAlloc)(kMemTempAlloc, path, 1048576, true);
}

BulkReadScope::~BulkReadScope()
{
    // The temporary reader must go before the saved one is put back, as m_ReadFile is the one
    // pointer to it. The scope holds no counted reference, so the file has to outlive it, and
    // nested scopes have to end in reverse order.
    VZ_DELETE(m_File.m_ReadFile, kMemTempAlloc);
    m_File.m_ReadFile = m_Saved;
}

// --- Reports --------------------------------------------------------------------------------------

void ReportSerializedFileLoadError(core::string_ref path, uint64_t length, int32_t status)
{
    const core::string name(path);
    core::string message;
    if (status == kSerializedFileLoadError)
        message = FormatString("Unknown error occurred while loading '%s'.", name.c_str());
    else if (status == kSerializedFileLoadNewerVersion)
        message = FormatString("Failed to load '%s' because it was serialized with a newer version of Vuruz. (Has a "
                               "higher SerializedFile version)",
                               name.c_str());
    else if (status == kSerializedFileLoadTooLarge)
        message = FormatString("Serialized file size of %s (%llu bytes) exceeds maximum. File name: '%s'.  "
                               "Serialized files over %s (%llu bytes) cannot be loaded by the player.  Some likely "
                               "ways to reduce this are utilizing asset bundles, re-balancing asset locations, or "
                               "limiting their serialized size e.g. limiting the maximum texture sizes.",
                               FormatBytes(static_cast<int64_t>(length)).c_str(),
                               static_cast<unsigned long long>(length), name.c_str(),
                               FormatBytes(static_cast<int64_t>(kMaxContainerLength)).c_str(),
                               static_cast<unsigned long long>(kMaxContainerLength));
    // A status without a text of its own, success included, reports nothing and does not notify
    // the load-failure hook.
    if (message.empty())
        return;
    ErrorString(message.c_str());
    TellLoadFailed(name);
}

void ReportMissingSerializedFile(core::string_ref path)
{
    const core::string name(path);
    ErrorString(FormatString("Could not open file %s for read", name.c_str()).c_str());
    TellLoadFailed(name);
}

// Chooses the text by what is known of the class. The script test comes before the factory test,
// so a scripted object gets the hint about its script even if its class has a factory.
void ReportScriptLayoutMismatch(const Vuruz::Type* type, int64_t expectedSize, int64_t readSize, Object& object)
{
    const int expected = static_cast<int>(expectedSize);
    const int read = static_cast<int>(readSize);
    core::string message;
    if (type == nullptr)
        message = FormatString("Mismatched serialization in an unknown class. (Read %d bytes but expected %d bytes)",
                               read, expected);
    else if (IsScriptClass(type))
    {
        core::string name("script unknown or not yet loaded");
        core::string scriptName;
        // The hook may be absent or not know the script; the general wording set above then stays.
        if (s_LoadedScriptClassName != nullptr && s_LoadedScriptClassName(object, scriptName))
            name = FormatString("probably %s?", scriptName.c_str());
        message = FormatString("A scripted object (%s) has a different serialization layout when loading. (Read %d "
                               "bytes but expected %d bytes)\nDid you #ifdef VURUZ_EDITOR a section of your "
                               "serialized properties in any of your scripts?",
                               name.c_str(), read, expected);
    }
    else if (type->GetFactory() != nullptr)
        message = FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d "
                               "bytes)",
                               type->GetName(), read, expected);
    else
        message = FormatString("Mismatched serialization in the unknown class with type id '%d'. (Read %d bytes but "
                               "expected %d bytes)",
                               type->GetPersistentTypeID(), read, expected);
    // Logged with the instance ID, which ties the message to the object concerned.
    ErrorStringObject(message.c_str(), object.GetInstanceID());
}

void SetLoadedScriptClassNameFunction(LoadedScriptClassNameFunction function)
{
    s_LoadedScriptClassName = function;
}
