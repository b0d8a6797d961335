#pragma once
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/File/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeIterator.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/STLAllocator.h"

class ConvertingReadTransfer;

// Reads the stored value at the current field's position (swapped under kSwapEndianess), converts
// it and writes it to data.
typedef bool (*ConversionFunction)(void* data, ConvertingReadTransfer& transfer);

struct SerializeTextLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct SerializeTextPairLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int first = std::strcmp(a.first, b.first);
        return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
    }
};

typedef std::set<const char*, SerializeTextLess, stl_allocator<const char*, SerializationId>> FieldOldNameSet;

// (class type name, current field name) -> the field's old names. Keys are referenced, never copied;
// an owning table copies the old names it adds.
class FieldRenameTable
{
public:
    explicit FieldRenameTable(bool ownsOldNames = false);
    ~FieldRenameTable();
    FieldRenameTable(const FieldRenameTable&) = delete;
    FieldRenameTable& operator=(const FieldRenameTable&) = delete;

    void Add(const char* className, const char* oldName, const char* newName);
    // Null when the field has no registered old names.
    const FieldOldNameSet* Find(const char* className, const char* newName) const;
    bool Contains(const char* className, const char* newName, const char* storedName) const;
    void Clear();

private:
    typedef std::pair<const char*, const char*> Key;
    typedef std::map<Key, FieldOldNameSet, SerializeTextPairLess,
                     stl_allocator<std::pair<const Key, FieldOldNameSet>, SerializationId>>
        Map;
    Map m_Map;
    bool m_OwnsOldNames;
};

// The global tables. Names passed in must outlive the tables (literals or registered class names).
void RegisterTypeConversion(const char* storedType, const char* requestedType, ConversionFunction function);
// Null when no conversion exists.
ConversionFunction FindTypeConversion(const char* storedType, const char* requestedType);
// At player shutdown.
void ClearTypeConversions();
void RegisterFieldRename(const char* className, const char* oldName, const char* newName);
FieldRenameTable& GetFieldRenameTable();

// Reads an object against its stored type tree: each field the transfer function names is looked up
// by name (or a registered old name), positioned from the stored byte sizes, and read directly,
// converted from its stored type, or left untouched when it is not stored.
class ConvertingReadTransfer
{
public:
    // BeginTransfer results.
    enum : int32_t
    {
        kNotFound = 0,
        kMatchesType = 1,
        kFastPathMatchesType = 2,
        kNeedConversion = -1
    };
    // Match flag: any stored type counts as the requested one.
    static constexpr int32_t kMatchAnyType = 1;

    ConvertingReadTransfer();

    // The caller binds the returned reader to [dataStart, dataStart + storedSize) next.
    CachedReader& Init(const TypeTreeIterator& storedRoot, uint64_t dataStart, uint64_t storedSize,
                       TransferInstructionFlags flags, MemLabelId label);

    TransferInstructionFlags GetFlags() const { return m_Flags; }
    bool ConvertEndianess() const { return (m_Flags & kSwapEndianess) != 0; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    MemLabelId GetMemoryLabel() const { return m_MemLabel; }
    CachedReader& GetCachedReader() { return m_Cache; }
    // Consulted before the global table; not owned.
    void SetExtraRenameTable(const FieldRenameTable* table) { m_ExtraRenames = table; }

    template <class T> void Transfer(T& data, const char* name, TransferMetaFlags = kNoTransferMetaFlags)
    {
        ConversionFunction conversion = nullptr;
        const int32_t result = BeginTransfer(name, SerializeTraits<T>::GetTypeString(), &conversion, 0);
        if (result == kNotFound)
            return;
        if (result > 0)
            SerializeTraits<T>::Transfer(data, *this);
        else if (conversion != nullptr)
            conversion(&data, *this);
        EndTransfer();
    }

    template <class T> void TransferBasicData(T& data) { ReadCurrentValue(data); }
    // As the plain read: any stored byte other than 0 is true.
    void TransferBasicData(bool& data)
    {
        uint8_t stored = 0;
        ReadCurrentValue(stored);
        data = stored != 0;
    }

    // The stored value of the current field, read with T's width and swapped when needed.
    template <class T> void ReadCurrentValue(T& data)
    {
        m_Cache.ReadAt(data, m_CurrentPosition->position);
        if (ConvertEndianess())
            SwapEndianBytes(data);
    }

    template <class Container> void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferMetaFlags);

    int32_t BeginTransfer(const char* name, const char* typeName, ConversionFunction* conversion, int32_t matchFlags);
    // Ending the root leaves the reader behind the furthest field read, for CachedReader::End.
    void EndTransfer();
    bool BeginArrayTransfer(const char* name, const char* typeName, int32_t& count);
    void EndArrayTransfer();

    void SetVersion(int32_t version) { m_CurrentPosition->version = version; }
    bool IsCurrentVersion() const;
    bool IsOldVersion(int32_t version) const;
    bool IsVersionAtMost(int32_t version) const;
    void SetCurrentTypeName(const char* typeName) { m_CurrentPosition->requestedType = typeName; }

    // Positions are absolute, taken from the stored sizes, so there is nothing to align.
    void Align() {}
    void TransferTypelessData(uint32_t& byteCount, const char* name, TransferMetaFlags = kNoTransferMetaFlags);
    void TransferTypelessBytes(uint32_t byteCount, void* buffer);
    void TransferStreamingInfo(const char* name, StreamingInfo& info);

    const TypeTreeIterator& GetCurrentNode() const { return m_CurrentPosition->node; }
    uint64_t GetCurrentDataPosition() const { return m_CurrentPosition->position; }
    bool DidReadLastField() const { return m_DidReadLastField != 0; }

private:
    struct PositionEntry
    {
        TypeTreeIterator node;
        const char* requestedType;
        uint64_t position;
        int32_t version;
        uint64_t searchPosition;
        TypeTreeIterator searchNode;
    };
    struct ArrayEntry
    {
        int32_t elementCounter;
        uint64_t cachedPosition;
        int32_t cachedElement;
    };

    bool MatchesStoredName(const char* storedName, const char* name, bool useRenames) const;
    void SkipNode(const TypeTreeIterator& node, uint64_t& position);
    // Stored elements cannot outnumber what the bytes left in the range hold at the element's least
    // stored size; such a count is corruption, reported and read as empty. Negative counts read as empty.
    size_t ClampStoredElementCount(int32_t count);
    // As above for a count at the current position whose elements take elementSize bytes at least.
    size_t AcceptStoredCount(int32_t count, uint64_t elementsStart, uint64_t elementSize);
    // Rereads the current fixed-size element at another position (elements read back to back).
    void MoveCurrentTo(uint64_t position);
    bool CanContinueAt(uint64_t position) const;

    TransferInstructionFlags m_Flags;
    void* m_UserData;
    MemLabelId m_MemLabel;
    CachedReader m_Cache;
    uint64_t m_DataStart;
    uint64_t m_StoredSize;
    TypeTreeIterator m_StoredRoot;
    PositionEntry* m_CurrentPosition;
    ArrayEntry* m_CurrentArray;
    dynamic_array<PositionEntry> m_PositionStack;
    dynamic_array<ArrayEntry> m_ArrayStack;
    uint8_t m_DidReadLastField;
    const FieldRenameTable* m_ExtraRenames;
    // The furthest stream position a finished field left the reader at: fields are read at their
    // own positions, in any order, and the read ends behind the furthest of them.
    uint64_t m_FurthestPosition;
};

template <class Container> void ConvertingReadTransfer::TransferSTLStyleArray(Container& data, TransferMetaFlags)
{
    typedef typename Container::value_type Element;
    int32_t storedCount = static_cast<int32_t>(data.size());
    if (!BeginArrayTransfer("Array", "Array", storedCount))
        return;
    const size_t count = ClampStoredElementCount(storedCount);
    ResizeForRead(data, count);
    const char* elementType = SerializeTraits<Element>::GetTypeString();
    typename Container::iterator element = data.begin();
    for (size_t i = 0; i < count && !m_Cache.IsOutOfBounds();)
    {
        ConversionFunction conversion = nullptr;
        const int32_t result = BeginTransfer("data", elementType, &conversion, 0);
        // An element the stored layout lacks is skipped and keeps what the resize gave it. Every
        // element is looked up in the same stored array node, so when one is absent all the rest are:
        // skipping them all is stopping here.
        if (result == kNotFound)
            break;
        if (result == kFastPathMatchesType)
        {
            // Fixed-size elements lie back to back: no further look-ups.
            const uint64_t first = m_CurrentPosition->position;
            const uint64_t size = static_cast<uint64_t>(m_CurrentPosition->node.GetNode().m_ByteSize);
            for (size_t j = 0; i < count && !m_Cache.IsOutOfBounds(); ++i, ++j, ++element)
            {
                MoveCurrentTo(first + j * size);
                SerializeTraits<Element>::Transfer(*element, *this);
            }
            EndTransfer();
            break;
        }
        if (result > 0)
            SerializeTraits<Element>::Transfer(*element, *this);
        else if (conversion != nullptr)
            conversion(&*element, *this);
        EndTransfer();
        ++i;
        ++element;
    }
    EndArrayTransfer();
}
