#pragma once
// The definitions of VuruzDefaultAllocator, for the one .cpp that instantiates it for the engine and
// for tests that instantiate it over a controlled low-level heap. Include nowhere else.
#include "Runtime/Allocator/VuruzDefaultAllocator.h"
#include <cstring>
#include "Runtime/Allocator/MemoryManager.h"

// The pointer map: one bit per 16-byte granule of user pointers, four levels below each region root.
// Every node counts the live pointers below it and is freed when that count returns to zero.
namespace DefaultHeapMap
{
struct BitNode // address bits 9-12 pick the word, bits 4-8 the bit
{
    uint32_t words[16];
    int32_t count;
};
struct Level3Node // bits 13-17
{
    BitNode* children[32];
    int32_t count;
};
struct Level2Node // bits 18-24
{
    Level3Node* children[128];
    int32_t count;
};
static_assert(sizeof(BitNode) == 68 && sizeof(Level3Node) == 264 && sizeof(Level2Node) == 1032,
              "node sizes are part of the overhead accounting");

struct PointerPath
{
    unsigned level1, level2, level3, word;
    uint32_t bit;
};

inline PointerPath PathOf(uintptr_t a)
{
    return PointerPath{unsigned(a >> 25) & 127, unsigned(a >> 18) & 127, unsigned(a >> 13) & 31, unsigned(a >> 9) & 15,
                       uint32_t(1) << ((a >> 4) & 31)};
}

template <class LowLevel, class Node> Node* NewNode()
{
    return static_cast<Node*>(LowLevel::CallocChecked(1, sizeof(Node)));
}

template <class LowLevel, class Node> void FreeNode(Node* node)
{
    LowLevel::Free(node, sizeof(Node));
}
} // namespace DefaultHeapMap

template <class LowLevel> struct VuruzDefaultAllocator<LowLevel>::RootNode // bits 25-31
{
    DefaultHeapMap::Level2Node* children[128];
    int32_t count;
};

template <class LowLevel>
VuruzDefaultAllocator<LowLevel>::VuruzDefaultAllocator(const char* name) : BaseAllocator(name), m_Regions()
{
    static_assert(sizeof(RootNode) == 1032, "node sizes are part of the overhead accounting");
}

template <class LowLevel> VuruzDefaultAllocator<LowLevel>::~VuruzDefaultAllocator()
{
    // Blocks still live are left alone; only the map's own nodes go.
    for (RegionSlot& region : m_Regions)
    {
        RootNode* root = region.root;
        if (root == nullptr)
            continue;
        for (DefaultHeapMap::Level2Node* l2 : root->children)
        {
            if (l2 == nullptr)
                continue;
            for (DefaultHeapMap::Level3Node* l3 : l2->children)
            {
                if (l3 == nullptr)
                    continue;
                for (DefaultHeapMap::BitNode* bits : l3->children)
                    if (bits != nullptr)
                        DefaultHeapMap::FreeNode<LowLevel>(bits);
                DefaultHeapMap::FreeNode<LowLevel>(l3);
            }
            DefaultHeapMap::FreeNode<LowLevel>(l2);
        }
        DefaultHeapMap::FreeNode<LowLevel>(root);
        region.root = nullptr;
    }
}

template <class LowLevel>
typename VuruzDefaultAllocator<LowLevel>::RegionSlot* VuruzDefaultAllocator<LowLevel>::FindRegion(uintptr_t address,
                                                                                                  bool claim)
{
    const uint32_t highWord = static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32);
    if (highWord == 0)
        return &m_Regions[0];
    RegionSlot* free = nullptr;
    for (int i = 1; i < kRegionSlots; ++i)
    {
        RegionSlot& region = m_Regions[i];
        if (region.root == nullptr)
        {
            if (free == nullptr)
                free = &region;
        }
        else if (region.highWord == highWord)
        {
            return &region;
        }
    }
    if (!claim || free == nullptr)
        return nullptr;
    free->highWord = highWord;
    return free;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::RegisterPointer(const void* ptr)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    RegionSlot* region = FindRegion(address, true);
    if (region == nullptr)
    {
        if (!m_OtherRegionPointers.Insert(ptr))
            return false;
        ++m_OtherRegionCount;
        return true;
    }

    // Create the missing nodes first, so a failed node leaves the map exactly as it was.
    const DefaultHeapMap::PointerPath path = DefaultHeapMap::PathOf(address);
    RootNode* root = region->root;
    DefaultHeapMap::Level2Node* l2 = root != nullptr ? root->children[path.level1] : nullptr;
    DefaultHeapMap::Level3Node* l3 = l2 != nullptr ? l2->children[path.level2] : nullptr;
    DefaultHeapMap::BitNode* bits = l3 != nullptr ? l3->children[path.level3] : nullptr;
    RootNode* newRoot = root == nullptr ? DefaultHeapMap::NewNode<LowLevel, RootNode>() : nullptr;
    DefaultHeapMap::Level2Node* newL2 =
        l2 == nullptr ? DefaultHeapMap::NewNode<LowLevel, DefaultHeapMap::Level2Node>() : nullptr;
    DefaultHeapMap::Level3Node* newL3 =
        l3 == nullptr ? DefaultHeapMap::NewNode<LowLevel, DefaultHeapMap::Level3Node>() : nullptr;
    DefaultHeapMap::BitNode* newBits =
        bits == nullptr ? DefaultHeapMap::NewNode<LowLevel, DefaultHeapMap::BitNode>() : nullptr;
    if ((root == nullptr && newRoot == nullptr) || (l2 == nullptr && newL2 == nullptr) ||
        (l3 == nullptr && newL3 == nullptr) || (bits == nullptr && newBits == nullptr))
    {
        LowLevel::Free(newRoot, sizeof(RootNode));
        LowLevel::Free(newL2, sizeof(DefaultHeapMap::Level2Node));
        LowLevel::Free(newL3, sizeof(DefaultHeapMap::Level3Node));
        LowLevel::Free(newBits, sizeof(DefaultHeapMap::BitNode));
        return false;
    }

    int64_t nodeBytes = 0;
    if (newRoot != nullptr)
    {
        root = region->root = newRoot;
        nodeBytes += sizeof(RootNode);
    }
    if (newL2 != nullptr)
    {
        l2 = root->children[path.level1] = newL2;
        nodeBytes += sizeof(DefaultHeapMap::Level2Node);
    }
    if (newL3 != nullptr)
    {
        l3 = l2->children[path.level2] = newL3;
        nodeBytes += sizeof(DefaultHeapMap::Level3Node);
    }
    if (newBits != nullptr)
    {
        bits = l3->children[path.level3] = newBits;
        nodeBytes += sizeof(DefaultHeapMap::BitNode);
    }
    if (nodeBytes != 0)
        AddOverheadBytes(nodeBytes);

    uint32_t& word = bits->words[path.word];
    if ((word & path.bit) == 0)
    {
        word |= path.bit;
        ++bits->count;
        ++l3->count;
        ++l2->count;
        ++root->count;
    }
    return true;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::UnregisterPointer(const void* ptr)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    RegionSlot* region = FindRegion(address, false);
    const DefaultHeapMap::PointerPath path = DefaultHeapMap::PathOf(address);
    RootNode* root = region != nullptr ? region->root : nullptr;
    DefaultHeapMap::Level2Node* l2 = root != nullptr ? root->children[path.level1] : nullptr;
    DefaultHeapMap::Level3Node* l3 = l2 != nullptr ? l2->children[path.level2] : nullptr;
    DefaultHeapMap::BitNode* bits = l3 != nullptr ? l3->children[path.level3] : nullptr;
    if (bits == nullptr || (bits->words[path.word] & path.bit) == 0)
    {
        // The block may date from a time when its region had no slot.
        if (m_OtherRegionCount == 0 || !m_OtherRegionPointers.Erase(ptr))
            return false;
        --m_OtherRegionCount;
        return true;
    }

    bits->words[path.word] &= ~path.bit;
    int64_t nodeBytes = 0;
    if (--bits->count == 0)
    {
        DefaultHeapMap::FreeNode<LowLevel>(bits);
        l3->children[path.level3] = nullptr;
        nodeBytes += sizeof(DefaultHeapMap::BitNode);
    }
    if (--l3->count == 0)
    {
        DefaultHeapMap::FreeNode<LowLevel>(l3);
        l2->children[path.level2] = nullptr;
        nodeBytes += sizeof(DefaultHeapMap::Level3Node);
    }
    if (--l2->count == 0)
    {
        DefaultHeapMap::FreeNode<LowLevel>(l2);
        root->children[path.level1] = nullptr;
        nodeBytes += sizeof(DefaultHeapMap::Level2Node);
    }
    if (--root->count == 0)
    {
        DefaultHeapMap::FreeNode<LowLevel>(root);
        region->root = nullptr; // the slot may now serve another region
        nodeBytes += sizeof(RootNode);
    }
    if (nodeBytes != 0)
        AddOverheadBytes(-nodeBytes);
    return true;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::IsRegistered(const void* ptr) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    RegionSlot* region = const_cast<VuruzDefaultAllocator*>(this)->FindRegion(address, false);
    if (region != nullptr && region->root != nullptr)
    {
        const DefaultHeapMap::PointerPath path = DefaultHeapMap::PathOf(address);
        DefaultHeapMap::Level2Node* l2 = region->root->children[path.level1];
        DefaultHeapMap::Level3Node* l3 = l2 != nullptr ? l2->children[path.level2] : nullptr;
        DefaultHeapMap::BitNode* bits = l3 != nullptr ? l3->children[path.level3] : nullptr;
        if (bits != nullptr && (bits->words[path.word] & path.bit) != 0)
            return true;
    }
    return m_OtherRegionCount != 0 && m_OtherRegionPointers.Contains(ptr);
}

template <class LowLevel>
void VuruzDefaultAllocator<LowLevel>::InitializeBlock(char* raw, size_t size, size_t alignment, size_t pad)
{
    (void)alignment;
    char* header = raw + pad;
    const uint64_t word = (static_cast<uint64_t>(size) << 1) | (pad != 0 ? 1u : 0u);
    std::memcpy(header, &word, sizeof(word));
    if (pad != 0)
    {
        // The low-level heap gives at least 8-aligned blocks, so a padding leaves room for its marker.
        const uint32_t marker = static_cast<uint32_t>(pad << 1) | 1u;
        std::memcpy(header - 4, &marker, sizeof(marker));
        if (pad >= 5)
            std::memset(raw, 0xAB, pad - 4);
    }
}

namespace DefaultHeapMap
{
inline size_t PaddingFor(const void* raw, size_t alignment)
{
    return (0 - (reinterpret_cast<uintptr_t>(raw) + 8)) & (alignment - 1);
}

inline uint64_t HeaderWord(const void* ptr)
{
    uint64_t word;
    std::memcpy(&word, static_cast<const char*>(ptr) - 8, sizeof(word));
    return word;
}

inline size_t PaddingOf(const void* ptr)
{
    if ((HeaderWord(ptr) & 1) == 0)
        return 0;
    uint32_t marker;
    std::memcpy(&marker, static_cast<const char*>(ptr) - 12, sizeof(marker));
    return marker >> 1;
}
} // namespace DefaultHeapMap

template <class LowLevel> void* VuruzDefaultAllocator<LowLevel>::Allocate(size_t size, size_t alignment)
{
    const size_t rawSize = size + alignment + 7;
    char* raw = static_cast<char*>(LowLevel::Malloc(rawSize));
    if (raw == nullptr)
        return nullptr;
    const size_t pad = DefaultHeapMap::PaddingFor(raw, alignment);
    InitializeBlock(raw, size, alignment, pad);
    char* ptr = raw + pad + 8;

    bool registered;
    {
        Mutex::AutoLock lock(m_Mutex);
        registered = RegisterPointer(ptr);
        if (registered)
            RegisterAllocationData(size, kBlockOverhead);
    }
    if (!registered)
    {
        // An untracked block could never be found again at free time.
        LowLevel::Free(raw, rawSize);
        return nullptr;
    }
    return ptr;
}

template <class LowLevel> void VuruzDefaultAllocator<LowLevel>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (!TryDeallocate(ptr))
        MemoryManager::ReportFreeOfUnownedPointer(ptr);
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return false;
    size_t size, pad;
    {
        // One look-up that both answers ownership and releases it: this runs on most frees.
        Mutex::AutoLock lock(m_Mutex);
        if (!UnregisterPointer(ptr))
            return false;
        size = static_cast<size_t>(DefaultHeapMap::HeaderWord(ptr) >> 1);
        pad = DefaultHeapMap::PaddingOf(ptr);
        RegisterDeallocationData(size, kBlockOverhead);
    }
    LowLevel::Free(static_cast<char*>(ptr) - 8 - pad, size);
    return true;
}

template <class LowLevel> void* VuruzDefaultAllocator<LowLevel>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    size_t oldSize, oldPad;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!UnregisterPointer(ptr))
            return nullptr; // not ours: its size and layout are unknown
        oldSize = static_cast<size_t>(DefaultHeapMap::HeaderWord(ptr) >> 1);
        oldPad = DefaultHeapMap::PaddingOf(ptr);
        RegisterDeallocationData(oldSize, kBlockOverhead);
    }

    char* oldRaw = static_cast<char*>(ptr) - 8 - oldPad;
    // The kept bytes sit behind the old padding until they are moved; a smaller alignment than the
    // block was made with must not cut them off.
    const size_t kept = oldSize < size ? oldSize : size;
    size_t rawSize = size + alignment + 7;
    if (rawSize < oldPad + 8 + kept)
        rawSize = oldPad + 8 + kept;
    char* raw = static_cast<char*>(LowLevel::Realloc(oldRaw, rawSize, oldSize + oldPad + 8));
    if (raw == nullptr)
    {
        // The old block is untouched and still the caller's: it must stay findable and freeable.
        Mutex::AutoLock lock(m_Mutex);
        if (RegisterPointer(ptr))
            RegisterAllocationData(oldSize, kBlockOverhead);
        return nullptr;
    }

    const size_t pad = DefaultHeapMap::PaddingFor(raw, alignment);
    if (pad != oldPad)
        std::memmove(raw + pad + 8, raw + oldPad + 8, kept);
    InitializeBlock(raw, size, alignment, pad);
    char* newPtr = raw + pad + 8;
    bool registered;
    {
        Mutex::AutoLock lock(m_Mutex);
        registered = RegisterPointer(newPtr);
        if (registered)
            RegisterAllocationData(size, kBlockOverhead);
    }
    if (!registered)
    {
        LowLevel::Free(raw, rawSize);
        return nullptr;
    }
    return newPtr;
}

template <class LowLevel> bool VuruzDefaultAllocator<LowLevel>::Contains(const void* ptr) const
{
    if (ptr == nullptr)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    return IsRegistered(ptr);
}

template <class LowLevel> size_t VuruzDefaultAllocator<LowLevel>::GetPtrSize(const void* ptr) const
{
    return static_cast<size_t>(DefaultHeapMap::HeaderWord(ptr) >> 1);
}
