#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include <cstdlib>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
typedef std::pair<const char*, const char*> TypePair;
typedef std::map<TypePair, ConversionFunction, SerializeTextPairLess,
                 stl_allocator<std::pair<const TypePair, ConversionFunction>, SerializationId>>
    ConversionTable;

ConversionTable& GetConversionTable()
{
    static ConversionTable table;
    return table;
}

constexpr uint32_t kUnalignedInside = kAlignBytesFlag | kAnyChildUsesAlignBytesFlag;
constexpr int32_t kNoCachedElement = 2147483647;

// The fewest bytes the node's data can take: its size when fixed, 4 for an array (its count), else
// the sum over its children. Deep trees are cut off low rather than walked without bound.
uint64_t MinimumStoredSize(const TypeTreeIterator& node, int32_t depth)
{
    const TypeTreeNode& stored = node.GetNode();
    if (stored.m_ByteSize != -1)
        return static_cast<uint64_t>(static_cast<uint32_t>(stored.m_ByteSize));
    if (stored.m_IsArray)
        return 4;
    uint64_t sum = 0;
    if (depth < TypeTree::kMaxNestedDepth)
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
            sum += MinimumStoredSize(child, depth + 1);
    return sum;
}

// Fixed size and no padding anywhere inside: its bytes can be skipped or read in one piece.
bool IsFixedWithoutAlignment(const TypeTreeNode& node)
{
    return node.m_ByteSize != -1 && (node.m_MetaFlag & kUnalignedInside) == 0;
}
} // namespace

// --- Tables -----------------------------------------------------------------------------------------

FieldRenameTable::FieldRenameTable(bool ownsOldNames) : m_OwnsOldNames(ownsOldNames) {}

FieldRenameTable::~FieldRenameTable()
{
    Clear();
}

void FieldRenameTable::Add(const char* className, const char* oldName, const char* newName)
{
    FieldOldNameSet& oldNames = m_Map[Key(className, newName)];
    const char* stored = oldName;
    if (m_OwnsOldNames)
    {
        const size_t length = std::strlen(oldName) + 1;
        char* copy = static_cast<char*>(VZ_MALLOC(kMemSerialization, length));
        std::memcpy(copy, oldName, length);
        stored = copy;
    }
    if (!oldNames.insert(stored).second && m_OwnsOldNames)
        FreeWithLabel(const_cast<char*>(stored), kMemSerialization);
}

const FieldOldNameSet* FieldRenameTable::Find(const char* className, const char* newName) const
{
    const Map::const_iterator found = m_Map.find(Key(className, newName));
    return found != m_Map.end() ? &found->second : nullptr;
}

bool FieldRenameTable::Contains(const char* className, const char* newName, const char* storedName) const
{
    const FieldOldNameSet* oldNames = Find(className, newName);
    return oldNames != nullptr && oldNames->count(storedName) != 0;
}

void FieldRenameTable::Clear()
{
    if (m_OwnsOldNames)
    {
        for (Map::value_type& entry : m_Map)
            for (const char* oldName : entry.second)
                FreeWithLabel(const_cast<char*>(oldName), kMemSerialization);
    }
    m_Map.clear();
}

void RegisterTypeConversion(const char* storedType, const char* requestedType, ConversionFunction function)
{
    GetConversionTable()[TypePair(storedType, requestedType)] = function;
}

ConversionFunction FindTypeConversion(const char* storedType, const char* requestedType)
{
    const ConversionTable& table = GetConversionTable();
    const ConversionTable::const_iterator found = table.find(TypePair(storedType, requestedType));
    return found != table.end() ? found->second : nullptr;
}

void ClearTypeConversions()
{
    GetConversionTable().clear();
}

void RegisterFieldRename(const char* className, const char* oldName, const char* newName)
{
    GetFieldRenameTable().Add(className, oldName, newName);
}

FieldRenameTable& GetFieldRenameTable()
{
    static FieldRenameTable table(false);
    return table;
}

// --- Transfer ---------------------------------------------------------------------------------------

ConvertingReadTransfer::ConvertingReadTransfer()
    : m_Flags(kNoTransferInstructionFlags), m_UserData(nullptr), m_MemLabel(), m_DataStart(0), m_StoredSize(0),
      m_CurrentPosition(nullptr), m_CurrentArray(nullptr), m_PositionStack(kMemSerialization),
      m_ArrayStack(kMemSerialization), m_DidReadLastField(0), m_ExtraRenames(nullptr), m_FurthestPosition(0)
{
    m_Cache.Reset();
    m_PositionStack.reserve(64);
    m_ArrayStack.reserve(64);
}

CachedReader& ConvertingReadTransfer::Init(const TypeTreeIterator& storedRoot, uint64_t dataStart, uint64_t storedSize,
                                           TransferInstructionFlags flags, MemLabelId label)
{
    m_StoredRoot = storedRoot;
    m_DataStart = dataStart;
    m_StoredSize = storedSize;
    m_Flags = flags;
    m_MemLabel = label;
    m_ExtraRenames = nullptr;
    m_PositionStack.clear();
    m_ArrayStack.clear();
    m_CurrentPosition = nullptr;
    m_CurrentArray = nullptr;
    m_FurthestPosition = dataStart;
    return m_Cache;
}

bool ConvertingReadTransfer::MatchesStoredName(const char* storedName, const char* name, bool useRenames) const
{
    if (CommonStringEqual(storedName, name))
        return true;
    if (!useRenames)
        return false;
    const char* className = m_CurrentPosition->requestedType;
    if (className == nullptr)
        return false;
    if (m_ExtraRenames != nullptr && m_ExtraRenames->Contains(className, name, storedName))
        return true;
    return GetFieldRenameTable().Contains(className, name, storedName);
}

bool ConvertingReadTransfer::CanContinueAt(uint64_t position) const
{
    // Once a position has left the range, every later count reads as garbage or zero.
    return !m_Cache.IsOutOfBounds() && position <= m_Cache.GetRangeEnd();
}

void ConvertingReadTransfer::SkipNode(const TypeTreeIterator& node, uint64_t& position)
{
    const TypeTreeNode& stored = node.GetNode();
    // A fixed size is the node's own unless padding inside it must be walked; a node without
    // children has no inside, whatever its flags say.
    if (stored.m_ByteSize != -1 &&
        ((stored.m_MetaFlag & kAnyChildUsesAlignBytesFlag) == 0 || node.Children().IsNull()))
        position += static_cast<uint64_t>(static_cast<int64_t>(stored.m_ByteSize));
    else if (stored.m_IsArray)
    {
        int32_t count = 0;
        m_Cache.ReadAt(count, position);
        if (ConvertEndianess())
            SwapEndianBytes(count);
        position += 4;
        const TypeTreeIterator size = node.Children();
        const TypeTreeIterator element = size.IsNull() ? TypeTreeIterator() : size.Next();
        if (!element.IsNull() && count > 0)
        {
            if (IsFixedWithoutAlignment(element.GetNode()))
                position += static_cast<uint64_t>(count) * static_cast<uint64_t>(element.GetNode().m_ByteSize);
            else
                for (int32_t i = 0; i < count && CanContinueAt(position); ++i)
                {
                    // An element layout that holds no data takes no bytes for any element.
                    const uint64_t before = position;
                    SkipNode(element, position);
                    if (position == before && i > 0)
                        break;
                }
        }
    }
    else
    {
        for (TypeTreeIterator child = node.Children(); !child.IsNull() && CanContinueAt(position); child = child.Next())
            SkipNode(child, position);
    }
    if (stored.m_MetaFlag & kAlignBytesFlag)
        position = static_cast<uint32_t>(position + 3) & ~3u;
}

int32_t ConvertingReadTransfer::BeginTransfer(const char* name, const char* typeName, ConversionFunction* conversion,
                                              int32_t matchFlags)
{
    if (conversion != nullptr)
        *conversion = nullptr;
    m_DidReadLastField = 0;

    if (m_PositionStack.empty())
    {
        if (!CommonStringEqual(m_StoredRoot.Name(), name))
            ErrorString("name != m_OldBaseType.Name()");
        PositionEntry& root = m_PositionStack.emplace_back();
        root.node = m_StoredRoot;
        root.requestedType = typeName;
        root.position = m_DataStart;
        root.version = 1;
        root.searchNode = m_StoredRoot.Children();
        root.searchPosition = m_DataStart;
        m_CurrentPosition = &root;
        return kMatchesType;
    }

    PositionEntry& parent = *m_CurrentPosition;
    TypeTreeIterator match;
    uint64_t position = parent.searchPosition;
    for (TypeTreeIterator child = parent.searchNode; !child.IsNull(); child = child.Next())
    {
        if (MatchesStoredName(child.Name(), name, false))
        {
            match = child;
            break;
        }
        SkipNode(child, position);
    }
    if (match.IsNull())
    {
        position = parent.position;
        for (TypeTreeIterator child = parent.node.Children(); !child.IsNull(); child = child.Next())
        {
            if (MatchesStoredName(child.Name(), name, true))
            {
                match = child;
                break;
            }
            SkipNode(child, position);
        }
    }
    if (match.IsNull())
        return kNotFound;

    parent.searchNode = match;
    parent.searchPosition = position;

    const TypeTreeNode& matched = match.GetNode();
    if (parent.node.GetNode().m_IsArray && match != parent.node.Children())
    {
        ArrayEntry* array = m_CurrentArray;
        const int32_t element = array != nullptr ? array->elementCounter : 0;
        if (!IsFixedWithoutAlignment(matched))
        {
            int32_t number = 0;
            if (array != nullptr && element >= array->cachedElement)
            {
                number = array->cachedElement;
                position = array->cachedPosition;
            }
            for (; number < element && CanContinueAt(position); ++number)
                SkipNode(match, position);
            if (array != nullptr)
            {
                array->cachedElement = element;
                array->cachedPosition = position;
            }
        }
        else
            position += static_cast<uint64_t>(element) * static_cast<uint64_t>(matched.m_ByteSize);
        if (array != nullptr)
            ++array->elementCounter;
    }

    PositionEntry& entry = m_PositionStack.emplace_back();
    entry.node = match;
    entry.requestedType = typeName;
    entry.position = position;
    entry.version = 1;
    entry.searchNode = match.Children();
    entry.searchPosition = position;
    m_CurrentPosition = &entry;

    if (CommonStringEqual(match.Type(), typeName) || (matchFlags & kMatchAnyType) != 0)
        return IsFixedWithoutAlignment(matched) ? kFastPathMatchesType : kMatchesType;
    if (conversion != nullptr)
        *conversion = FindTypeConversion(match.Type(), typeName);
    return kNeedConversion;
}

void ConvertingReadTransfer::EndTransfer()
{
    const uint64_t position = m_Cache.GetPosition();
    if (position > m_FurthestPosition)
        m_FurthestPosition = position;
    m_PositionStack.pop_back();
    m_DidReadLastField = 1;
    if (!m_PositionStack.empty())
    {
        m_CurrentPosition = &m_PositionStack.back();
        return;
    }
    m_CurrentPosition = nullptr;
    // The object is done: the reader's end is what its caller checks against the stored size, so it
    // must not lie before a field that was read earlier at a later position.
    if (m_FurthestPosition > position && m_Cache.GetCacher() != nullptr)
        m_Cache.LockBlockAt(m_FurthestPosition);
}

bool ConvertingReadTransfer::BeginArrayTransfer(const char* name, const char* typeName, int32_t& count)
{
    if (BeginTransfer(name, typeName, nullptr, 0) == kNotFound)
        return false;
    ConversionFunction conversion = nullptr;
    const int32_t sizeResult = BeginTransfer("size", "int", &conversion, 0);
    if (sizeResult > 0)
        ReadCurrentValue(count);
    else if (sizeResult < 0 && conversion != nullptr)
        conversion(&count, *this);
    if (sizeResult != kNotFound)
        EndTransfer();

    ArrayEntry& array = m_ArrayStack.emplace_back();
    array.elementCounter = 0;
    array.cachedPosition = static_cast<uint64_t>(-1);
    array.cachedElement = kNoCachedElement;
    m_CurrentArray = &array;
    return true;
}

void ConvertingReadTransfer::EndArrayTransfer()
{
    m_ArrayStack.pop_back();
    m_CurrentArray = m_ArrayStack.empty() ? nullptr : &m_ArrayStack.back();
    EndTransfer();
}

size_t ConvertingReadTransfer::ClampStoredElementCount(int32_t count)
{
    // The elements follow the i32 count at the array's position.
    const uint64_t elementsStart = m_CurrentPosition->position + 4;
    uint64_t minimumElementSize = 1;
    const TypeTreeIterator size = m_CurrentPosition->node.Children();
    const TypeTreeIterator element = size.IsNull() ? TypeTreeIterator() : size.Next();
    if (!element.IsNull())
    {
        const uint64_t stored = MinimumStoredSize(element, 0);
        if (stored > minimumElementSize)
            minimumElementSize = stored;
    }
    return AcceptStoredCount(count, elementsStart, minimumElementSize);
}

size_t ConvertingReadTransfer::AcceptStoredCount(int32_t count, uint64_t elementsStart, uint64_t elementSize)
{
    return m_Cache.AcceptStoredCount(count, elementsStart, elementSize);
}

void ConvertingReadTransfer::MoveCurrentTo(uint64_t position)
{
    m_CurrentPosition->position = position;
    m_CurrentPosition->searchNode = m_CurrentPosition->node.Children();
    m_CurrentPosition->searchPosition = position;
}

bool ConvertingReadTransfer::IsCurrentVersion() const
{
    return m_CurrentPosition->node.GetNode().m_Version == m_CurrentPosition->version;
}

bool ConvertingReadTransfer::IsOldVersion(int32_t version) const
{
    return m_CurrentPosition->node.GetNode().m_Version == version;
}

bool ConvertingReadTransfer::IsVersionAtMost(int32_t version) const
{
    return m_CurrentPosition->node.GetNode().m_Version <= version;
}

void ConvertingReadTransfer::TransferTypelessData(uint32_t& byteCount, const char* name, TransferMetaFlags)
{
    int32_t count = 0;
    if (BeginArrayTransfer(name, "TypelessData", count))
    {
        // The caller allocates byteCount before the bytes are read.
        byteCount = static_cast<uint32_t>(AcceptStoredCount(count, m_CurrentPosition->position + 4, 1));
        EndArrayTransfer();
    }
    else
        byteCount = 0;
}

void ConvertingReadTransfer::TransferTypelessBytes(uint32_t byteCount, void* buffer)
{
    if (byteCount != 0 && buffer != nullptr)
        m_Cache.ReadRange(buffer, byteCount);
}

void ConvertingReadTransfer::TransferStreamingInfo(const char* name, StreamingInfo& info)
{
    if (BeginTransfer(name, "StreamingInfo", nullptr, kMatchAnyType) == kNotFound)
        return;
    Transfer(info.offset, "offset");
    Transfer(info.size, "size");
    Transfer(info.path, "path");
    EndTransfer();
}
