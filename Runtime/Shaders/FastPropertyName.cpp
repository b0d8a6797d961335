/*
 * Turns shader property names into integer indices through one process-wide table, and back. Names
 * met before the table exists wait in a fixed array; StaticInitialize builds the table and writes
 * an index into each waiting handle. From then on Init goes straight to Resolve, which finds or
 * adds the name under a read-write lock. A null s_Table means the table is not up, and GetName,
 * the hash search and the count test for that before they take the lock. The map owns the copied
 * texts; the names array only points at the plain ones.
 */
#include "Runtime/Shaders/FastPropertyName.h"
#include <cstring>
#include <map>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderNames.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"

namespace
{
const char kNonInit[] = "<noninit>";

// Orders by text, not by address, so a caller's string finds the stored copy of the same name.
struct ByteLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct NameTable
{
    std::map<const char*, int32_t, ByteLess> map;
    dynamic_array<const char*> names{kMemShader};
    int32_t nextIndex = 0;
};

struct PendingName
{
    // Points into the waiting handle itself, which must not move or die before StaticInitialize
    // writes through it.
    int32_t* index;
    const char* name;
};

// Filled only by static initialisers, on one thread, before the table exists.
constexpr int kMaxPendingNames = 500;
PendingName s_Pending[kMaxPendingNames];
int s_PendingCount = 0;

NameTable* s_Table = nullptr;
ReadWriteSpinLock s_Lock;

char* CopyName(const char* name)
{
    const size_t length = std::strlen(name) + 1;
    char* copy = static_cast<char*>(VZ_MALLOC_ALIGNED(kMemShader, length, 16));
    std::memcpy(copy, name, length);
    return copy;
}

int32_t FindBuiltin(const char* name)
{
    int index = 0;
    if (BuiltinShaderNames::FindVector(name, index))
        return static_cast<int32_t>(static_cast<uint32_t>(index) | FastPropertyName::kBuiltinVectorTag);
    if (BuiltinShaderNames::FindMatrix(name, index))
        return static_cast<int32_t>(static_cast<uint32_t>(index) | FastPropertyName::kBuiltinMatrixTag);
    if (BuiltinShaderNames::FindTexture(name, index))
        return static_cast<int32_t>(static_cast<uint32_t>(index) | FastPropertyName::kBuiltinTextureTag);
    return -1;
}

int32_t Resolve(const char* name)
{
    // GetName answers this text for -1, so it maps back to -1 instead of being registered as a
    // name.
    if (std::strcmp(name, kNonInit) == 0)
        return -1;
    s_Lock.ReadLock();
    auto found = s_Table->map.find(name);
    if (found != s_Table->map.end())
    {
        const int32_t index = found->second;
        s_Lock.ReadUnlock();
        return index;
    }
    s_Lock.ReadUnlock();

    const int32_t builtin = FindBuiltin(name);
    // Copied before the write lock is taken, which keeps the allocation out of the locked stretch.
    // Another thread may add the name meanwhile, hence the second search and the release of the
    // spare copy.
    char* copy = CopyName(name);
    s_Lock.WriteLock();
    found = s_Table->map.find(name);
    if (found != s_Table->map.end())
    {
        const int32_t index = found->second;
        s_Lock.WriteUnlock();
        VZ_FREE(kMemShader, copy);
        return index;
    }
    // Only plain names draw on nextIndex and enter names, both under the write lock, so names[i]
    // stays the text of index i: with two plain names stored, the next gets 2 and lands in
    // names[2]. A built-in goes into the map alone, under its tagged index.
    int32_t index = builtin;
    if (index == -1)
        index = s_Table->nextIndex++;
    s_Table->map.emplace(copy, index);
    if (builtin == -1)
        s_Table->names.push_back(copy);
    s_Lock.WriteUnlock();
    return index;
}

StaticInitRegistration s_Registration(&ShaderPropertyNames::StaticInitialize, &ShaderPropertyNames::StaticCleanup, 0);
} // namespace

void FastPropertyName::Init(const char* name)
{
    if (s_Table == nullptr)
    {
        if (s_PendingCount < kMaxPendingNames)
            s_Pending[s_PendingCount++] = PendingName{&index, name};
        return;
    }
    index = Resolve(name);
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return kNonInit;
    // 0x40000005 splits into the vector tag and 5, so it names built-in vector 5; a bare 5 has no
    // tag and is looked up in names.
    const uint32_t bits = static_cast<uint32_t>(index);
    const int low = static_cast<int>(bits & kIndexMask);
    switch (bits & kTagMask)
    {
    case kBuiltinVectorTag:
        return BuiltinShaderNames::GetVectorName(low);
    case kBuiltinMatrixTag:
        return BuiltinShaderNames::GetMatrixName(low);
    case kBuiltinTextureTag:
        return BuiltinShaderNames::GetTextureName(low);
    default:
        break;
    }
    if (s_Table == nullptr)
        return kNonInit;
    s_Lock.ReadLock();
    const char* name = static_cast<size_t>(index) < s_Table->names.size() ? s_Table->names[index] : kNonInit;
    s_Lock.ReadUnlock();
    // Still valid after the unlock, because stored texts are freed only in StaticCleanup.
    return name;
}

uint32_t GetPropertyNameHash(const char* name)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, name, name + std::strlen(name));
    return Crc32End(crc) & 0x0FFFFFFFu;
}

int32_t FindPropertyIndexByNameHash(uint32_t hash)
{
    int32_t result = -1;
    if (s_Table == nullptr)
        return result;
    s_Lock.ReadLock();
    // The map is not keyed by hash, so each registered name is hashed again: the cost grows with
    // the table, and writers wait meanwhile.
    for (const auto& entry : s_Table->map)
        if (GetPropertyNameHash(entry.first) == hash)
            result = entry.second;
    s_Lock.ReadUnlock();
    return result;
}

namespace ShaderPropertyNames
{
void StaticInitialize(void*)
{
    if (s_Table != nullptr)
        return;
    // Must come before the first Resolve, which asks the built-in names; the table in turn must
    // exist before the waiting names are resolved.
    BuiltinShaderNames::Initialize();
    s_Table = VZ_NEW(NameTable, kMemShader)();
    Resolve("");
    for (int i = 0; i < s_PendingCount; ++i)
        *s_Pending[i].index = Resolve(s_Pending[i].name);
    s_PendingCount = 0;
    RegisterShaderPropertyLookup();
}

void StaticCleanup(void*)
{
    if (s_Table == nullptr)
        return;
    UnregisterShaderPropertyLookup();
    // The map holds plain and built-in copies alike, so this walk frees each text once; names must
    // not be freed as well.
    for (const auto& entry : s_Table->map)
        VZ_FREE(kMemShader, const_cast<char*>(entry.first));
    VZ_DELETE(s_Table, kMemShader);
    s_Table = nullptr;
    BuiltinShaderNames::Cleanup();
}

bool IsInitialized()
{
    return s_Table != nullptr;
}

int32_t GetPlainNameCount()
{
    if (s_Table == nullptr)
        return 0;
    s_Lock.ReadLock();
    const int32_t count = s_Table->nextIndex;
    s_Lock.ReadUnlock();
    return count;
}
} // namespace ShaderPropertyNames
