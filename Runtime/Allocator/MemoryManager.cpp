/*
 * Routes allocations, reallocations and frees to an allocator chosen by memory label. The manager
 * sits in an arena with its built-in allocators, and the boot allocator serves the labels until
 * InitializeAllocators has filled the label table and set the active flag. After that, TempAlloc
 * requests try the calling thread's stack allocator and overflow to a heap, while frees that miss
 * their label's allocator search for the real owner. ThreadCleanup on the main thread ends this
 * phase and points the labels back at the boot allocator. A change to the label table takes effect
 * on the direct routes only through RefreshFastRoutes.
 */
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "Runtime/Allocator/DebugAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LeakChecked.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/PhysicalMemory.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Runtime/Allocator/VuruzDefaultAllocator.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
constexpr int32_t kLastTemporaryLabel = TempBackgroundJobAllocId;
constexpr size_t kOutOfMemoryTextSize = 32768;
constexpr size_t kOutOfMemoryLineSize = 256;
constexpr int kJobTempAllocatorBlocks = 64;

typedef VuruzDefaultAllocator<LowLevelAllocator> DefaultHeapAllocator;
const char kOutOfMemoryHeader[] = "Could not allocate memory: System out of memory!\n";
const char kMemoryOverview[] = "Memory overview\n\n";

[[noreturn]] void ArenaExhausted()
{
    // Nothing can be allocated to report this: write straight to the descriptor and stop.
    static const char message[] = "Memory manager: static arena exhausted\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof(message) - 1);
    (void)ignored;
    std::abort();
}

// Gives at least 16 and leaves larger powers of two alone: 8 becomes 16, since (8 - 1) | 15 is 15,
// while 64 stays 64.
size_t EffectiveAlignment(size_t alignment) { return ((alignment - 1) | 15) + 1; }

bool AcceptsNull(int options) { return (options & kAllocateOptionReturnNullIfOutOfMemory) != 0; }

// Set while this thread writes an out-of-memory report. Logging the report may allocate; when the
// heap is truly exhausted those allocations fail too, and reporting them would recurse without end.
thread_local bool t_ReportingOutOfMemory = false;

// Clears the flag on whichever return ReportOutOfMemory takes, so a later shortage on this thread
// is reported again.
class ReportingScope
{
public:
    ReportingScope() { t_ReportingOutOfMemory = true; }
    ~ReportingScope() { t_ReportingOutOfMemory = false; }
};
} // namespace

// The manager takes the first bytes of the arena, rounded up to 64, and its allocators follow: a
// manager of 1000 bytes would have them start at offset 1024. The arena has to outlive the manager
// that lives in it.
MemoryManager* MemoryManager::CreateInArena(void* arena, size_t arenaSize)
{
    const size_t managerBytes = (sizeof(MemoryManager) + 63) & ~size_t(63);
    if (arena == nullptr || (reinterpret_cast<uintptr_t>(arena) & 63) != 0 || arenaSize < managerBytes)
        ArenaExhausted();
    return new (arena) MemoryManager(static_cast<char*>(arena), arenaSize, managerBytes);
}

MemoryManager::MemoryManager(char* arena, size_t arenaSize, size_t managerBytes)
    : m_Arena(arena), m_ArenaSize(arenaSize), m_ArenaUsed(managerBytes)
{
    // Free custom slots form a list inside the slot array: each holds the index of the next free
    // slot, and the last holds kCustomAllocatorSlots as the end mark.
    for (int i = 0; i < kCustomAllocatorSlots; ++i)
        m_CustomSlots[i] = static_cast<uintptr_t>(i + 1);
    m_BootAllocator = NewInArena<IphoneNewLabelAllocator>("IOS new_delete");
    RouteAllLabelsToBootAllocator();
}

MemoryManager::~MemoryManager()
{
    // Only managers made for a test are ever destroyed; the engine's lives until the process ends.
    m_Active.store(false);
    // Runs after m_Active is cleared, because it reads that flag to decide whether routes are
    // published or withdrawn.
    RefreshFastRoutes();
    m_ThreadTemporaryAllocator = nullptr;
    while (m_AllocatorCount > 0)
    {
        BaseAllocator* allocator = m_Allocators[--m_AllocatorCount];
        m_Allocators[m_AllocatorCount] = nullptr;
        allocator->~BaseAllocator();
    }
    m_BootAllocator->~BaseAllocator();
}

// Moves a mark forward and never takes bytes back. The address is aligned, not the offset: with
// 100 bytes used in a 64-aligned arena, 40 bytes at alignment 64 start at offset 128 and leave 168
// used. The alignment must be a power of two.
void* MemoryManager::AllocateInArena(size_t size, size_t alignment)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(m_Arena);
    const uintptr_t start = (base + m_ArenaUsed + alignment - 1) & ~(uintptr_t(alignment) - 1);
    if (start + size > base + m_ArenaSize)
        ArenaExhausted();
    m_ArenaUsed = start + size - base;
    return reinterpret_cast<void*>(start);
}

void MemoryManager::RouteAllLabelsToBootAllocator()
{
    for (LabelEntry& entry : m_Labels)
        entry = LabelEntry{m_BootAllocator, 0};
    RefreshFastRoutes();
}

// Publishes a label's allocator only while the manager is active and not in debug mode; otherwise
// the route is null. TempAlloc stays null throughout, because its requests must try the thread's
// stack allocator before the overflow label. The release store lets a thread that loads the
// pointer with acquire see the allocator fully built.
void MemoryManager::RefreshFastRoutes()
{
    const bool routed = IsActive() && !m_DebugMode;
    for (int32_t id = 0; id < kMemLabelCount; ++id)
        m_FastRoutes[id].store(routed && id != TempAllocId ? m_Labels[id].allocator : nullptr,
                               std::memory_order_release);
}

// Keeps room for the alignment padding plus 65537 bytes, which allocators may add without
// wrapping. At alignment 16 the margin is 15 + 65537 = 65552: a size of SIZE_MAX - 65552 passes
// and one byte more is refused.
bool MemoryManager::IsRequestOverflowing(size_t size, size_t alignment, int options) const
{
    size_t total;
    if (!__builtin_add_overflow(size, (alignment - 1) | 15, &total) && !__builtin_add_overflow(total, 65537, &total))
        return false;
    if (AcceptsNull(options))
        WarningString("Overflow in memory allocator.");
    else
        ErrorString("Overflow in memory allocator.");
    return true;
}

void* MemoryManager::AllocateSlow(size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                                  int line)
{
    // An empty request still gets a block of its own.
    if (size == 0)
        size = 1;
    if (IsRequestOverflowing(size, alignment, options))
        return nullptr;
    alignment = EffectiveAlignment(alignment);

    BaseAllocator* allocator;
    if (!IsActive())
    {
        allocator = m_BootAllocator;
    }
    else
    {
        if (label.identifier == TempAllocId)
        {
            if (m_ThreadTemporaryAllocator != nullptr)
                if (void* ptr = m_ThreadTemporaryAllocator->Allocate(size, alignment))
                    return ptr;
            // The label changes with the route, so an out-of-memory report names the overflow
            // label. DeallocateSlow makes the same switch when the stack allocator does not take
            // the pointer.
            label = kMemTempOverflow;
        }
        allocator = GetAllocator(label);
    }

    // A custom label whose slot is free has no allocator and counts as an ordinary failure.
    void* ptr = allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
    if (ptr == nullptr && !AcceptsNull(options))
        ReportOutOfMemory(size, alignment, label, line, file);
    return ptr;
}

void MemoryManager::DeallocateSlow(void* ptr, MemLabelId label)
{
    if (ptr == nullptr)
        return;
    if (!IsActive())
    {
        // While inactive the label says nothing about ownership, so the owner is searched for by
        // address.
        DeallocateFallback(ptr);
        return;
    }

    int32_t id = label.identifier;
    if (id == TempAllocId)
    {
        if (m_ThreadTemporaryAllocator != nullptr && m_ThreadTemporaryAllocator->TryDeallocate(ptr))
            return;
        id = TempOverflowId;
    }
    if (id >= 0 && id <= kLastTemporaryLabel)
    {
        // The temporary allocators each own all of their label's blocks.
        m_Labels[id].allocator->Deallocate(ptr);
        return;
    }
    BaseAllocator* allocator = GetAllocator(MemLabelId(id));
    // The block may come from another label, or from the boot allocator before start-up ended;
    // TryDeallocate refuses it and the fallback looks for its owner.
    if (allocator == nullptr || !allocator->TryDeallocate(ptr))
        DeallocateFallback(ptr);
}

// Resizes within the label's allocator where it can and moves the contents otherwise. A null ptr
// turns into an allocation and size 0 into a free with a null result, so null does not by itself
// mean failure.
void* MemoryManager::Reallocate(void* ptr, size_t size, size_t alignment, MemLabelId label, int options,
                                const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(ptr, label);
        return nullptr;
    }
    if (IsRequestOverflowing(size, alignment, options))
        return nullptr;
    alignment = EffectiveAlignment(alignment);

    if (!IsActive())
        return ReallocateWithAllocator(m_BootAllocator, ptr, size, alignment, label, options, file, line);

    const int32_t id = label.identifier;
    if (id < 0 || id > kLastTemporaryLabel)
        return ReallocateWithAllocator(GetAllocator(label), ptr, size, alignment, label, options, file, line);

    // For temporary labels a failed resize is not yet an error: the block can still move to the
    // overflow allocator below.
    BaseAllocator* allocator = id == TempAllocId ? m_ThreadTemporaryAllocator : m_Labels[id].allocator;
    if (allocator != nullptr)
        if (void* newPtr = allocator->Reallocate(ptr, size, alignment))
            return newPtr;

    // The overflow allocator may only reallocate its own blocks; a block of the stack or job
    // allocators must move by copy, or the overflow allocator would misread its header.
    BaseAllocator* overflow = m_Labels[TempOverflowId].allocator;
    // False only when the overflow allocator has just refused to resize its own block: asking it
    // again would gain nothing, so that case goes on to the report.
    if (id != TempOverflowId || !overflow->Contains(ptr))
        return ReallocateWithAllocator(overflow, ptr, size, alignment, kMemTempOverflow, options, file, line);
    if (!AcceptsNull(options))
        ReportOutOfMemory(size, alignment, kMemTempOverflow, line, file);
    return nullptr;
}

// Uses the given allocator only for a block it owns; a block from another label or from boot time
// is moved by ReallocateFromOtherAllocator.
void* MemoryManager::ReallocateWithAllocator(BaseAllocator* allocator, void* ptr, size_t size, size_t alignment,
                                             MemLabelId label, int options, const char* file, int line)
{
    if (allocator == nullptr || !allocator->Contains(ptr))
        return ReallocateFromOtherAllocator(ptr, size, alignment, label, options, file, line);
    void* newPtr = allocator->Reallocate(ptr, size, alignment);
    if (newPtr == nullptr && !AcceptsNull(options))
        ReportOutOfMemory(size, alignment, label, line, file);
    return newPtr;
}

void* MemoryManager::ReallocateFromOtherAllocator(void* ptr, size_t size, size_t alignment, MemLabelId label,
                                                  int options, const char* file, int line)
{
    BaseAllocator* owner = FindOwningAllocator(ptr);
    if (owner == nullptr)
    {
        // Without an owner the old size is unknown; copying anything would read foreign memory.
        ReportFreeOfUnownedPointer(ptr);
        return nullptr;
    }
    // The new block comes first: if this fails, Allocate has done the reporting and the old block
    // keeps its contents.
    void* newPtr = Allocate(size, alignment, label, options, file, line);
    if (newPtr == nullptr)
        return nullptr;
    const size_t oldSize = owner->GetPtrSize(ptr);
    // Copies the smaller of the two sizes: growing 64 to 256 copies 64 bytes, and shrinking 256 to
    // 64 copies 64 as well.
    std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
    owner->Deallocate(ptr);
    return newPtr;
}

// The caller must hold m_CustomMutex and pass a slot in range. Values up to kCustomAllocatorSlots
// are free-list links; larger ones are allocator addresses.
BaseAllocator* MemoryManager::GetCustomAllocator(int32_t slot)
{
    const uintptr_t value = m_CustomSlots[slot];
    return value <= static_cast<uintptr_t>(kCustomAllocatorSlots) ? nullptr : reinterpret_cast<BaseAllocator*>(value);
}

BaseAllocator* MemoryManager::GetAllocator(MemLabelId label)
{
    const int32_t id = label.identifier;
    if (id >= 0 && id < kMemLabelCount)
        return m_DebugMode ? m_Allocators[0] : m_Labels[id].allocator;
    // Label 150 + n names slot n, so 152 reads slot 2. The lock covers the look-up alone: the
    // allocator has to stay registered while the caller uses it.
    if (id >= kFirstCustomMemLabel && id < kFirstCustomMemLabel + kCustomAllocatorSlots)
    {
        Mutex::AutoLock lock(m_CustomMutex);
        return GetCustomAllocator(id - kFirstCustomMemLabel);
    }
    return nullptr;
}

// Asks the allocators one by one, which costs far more than a label look-up, so it serves where
// the label did not lead to the owner.
BaseAllocator* MemoryManager::FindOwningAllocator(const void* ptr)
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        if (m_Allocators[i]->IsUsable() && m_Allocators[i]->Contains(ptr))
            return m_Allocators[i];
    if (m_BootAllocator->Contains(ptr))
        return m_BootAllocator;
    {
        Mutex::AutoLock lock(m_CustomMutex);
        for (int slot = 0; slot < kCustomAllocatorSlots; ++slot)
        {
            BaseAllocator* allocator = GetCustomAllocator(slot);
            if (allocator != nullptr && allocator->Contains(ptr))
                return allocator;
        }
    }
    // Asked last and only for its own blocks: answering for any pointer would pass foreign memory
    // down to the stack allocator's fallback.
    if (m_ThreadTemporaryAllocator != nullptr && m_ThreadTemporaryAllocator->Contains(ptr))
        return m_ThreadTemporaryAllocator;
    return nullptr;
}

void MemoryManager::DeallocateFallback(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (BaseAllocator* owner = FindOwningAllocator(ptr))
    {
        owner->Deallocate(ptr);
        return;
    }
    // Handing an unknown pointer to the C heap would corrupt it. After shutdown the allocators that
    // owned late frees are gone, so those are dropped silently.
    if (IsActive())
        ReportFreeOfUnownedPointer(ptr);
#ifdef VURUZ_LEAK_CHECKED
    else
        // Its owner did free it: the leak checker must not report what only the gone allocator could take back.
        __lsan_ignore_object(ptr);
#endif
}

void MemoryManager::ReportFreeOfUnownedPointer(const void* ptr)
{
    char message[128];
    std::snprintf(message, sizeof(message), "Could not free memory: pointer %p is not owned by any allocator.", ptr);
    ErrorString(message);
}

void MemoryManager::InitializeAllocators()
{
    if (IsInitialized())
        return;
    const char* value = nullptr;
    // If the debug allocator cannot be set up, m_DebugMode stays false and the default allocators
    // are built instead.
    if (m_Hooks.findCommandLineOption != nullptr && m_Hooks.findCommandLineOption("debugallocator", &value) &&
        InitializeDebugAllocator(value))
        m_DebugMode = true;
    else if (!m_DebugMode)
        InitializeDefaultAllocators();

    if (m_Hooks.createThreadTemporaryAllocator != nullptr)
        m_ThreadTemporaryAllocator = m_Hooks.createThreadTemporaryAllocator(*this);
    else
        m_ThreadTemporaryAllocator = NewInArena<TLSAllocator<StackAllocator>>("ALLOC_TEMP_THREAD", this);
    if (m_ThreadTemporaryAllocator != nullptr)
    {
        // Comes after the set-up above, which routes all fixed labels at once and would overwrite
        // this entry.
        m_Labels[TempAllocId].allocator = m_ThreadTemporaryAllocator;
        AddAllocator(m_ThreadTemporaryAllocator);
    }
    // Temporary memory handed to other threads must outlive the frame: TempJobAlloc does.
    m_Labels[TempAllocId].correspondingThreadLabel = TempJobAllocId;

    // The order matters: the label table is complete before m_Active lets requests use it, and
    // RefreshFastRoutes publishes nothing until it sees that flag.
    m_Initialized.store(true);
    m_Active.store(true);
    RefreshFastRoutes();
}

void MemoryManager::InitializeDefaultAllocators()
{
    if (m_Hooks.initializeDefaultAllocators != nullptr)
    {
        m_Hooks.initializeDefaultAllocators(*this);
    }
    else
    {
        // Creation order is the list order the out-of-memory report shows.
        const int blockSize = static_cast<int>(GetJobTempAllocatorBlockSize());
        BaseAllocator* defaultAllocator = NewInArena<DefaultHeapAllocator>("ALLOC_DEFAULT");
        BaseAllocator* tempJob =
            NewInArena<ThreadsafeLinearAllocator>(blockSize, kJobTempAllocatorBlocks, true, "ALLOC_TEMP_JOB", this);
        BaseAllocator* tempBackgroundJob = NewInArena<ThreadsafeLinearAllocator>(
            blockSize, kJobTempAllocatorBlocks, false, "ALLOC_TEMP_BACKGROUND_JOB", this);
        BaseAllocator* newDelete = NewInArena<IphoneNewLabelAllocator>("IOS new_delete");
        BaseAllocator* gameObject = NewInArena<DefaultHeapAllocator>("ALLOC_GAMEOBJECT");
        BaseAllocator* gfx = NewInArena<DefaultHeapAllocator>("ALLOC_GFX");
        for (BaseAllocator* allocator : {defaultAllocator, tempJob, tempBackgroundJob, newDelete, gameObject, gfx})
            AddAllocator(allocator);

        // Everything goes to the default heap first and the exceptions follow; the other way
        // round, this call would wipe them out.
        SetAllFixedLabelsAllocator(defaultAllocator);
        SetLabelAllocator(kMemTempJobAlloc, tempJob);
        SetLabelAllocator(kMemTempBackgroundJobAlloc, tempBackgroundJob);
        SetLabelAllocator(kMemNewDelete, newDelete);
        SetLabelAllocator(kMemBaseObject, gameObject);
        for (MemLabelId label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                                 kMemBatchedGeometry, kMemTexture})
            SetLabelAllocator(label, gfx);
    }
    // Bootstrap memory stays with the boot allocator, which survives ThreadCleanup. The entry is
    // written directly, so the routes need the refresh below.
    m_Labels[BootstrapId].allocator = m_BootAllocator;
    RefreshFastRoutes();
}

bool MemoryManager::InitializeDebugAllocator(const char* optionValue)
{
    if (m_AllocatorCount >= kMaxAllocators)
        return false;
    // Only the first character of the option counts: 0 keeps the guard page writable, 1 makes it
    // read-only, and a missing or different value allows no access.
    int guardMode = DebugAllocator::kGuardNoAccess;
    if (optionValue != nullptr && optionValue[0] == '0')
        guardMode = DebugAllocator::kGuardWritable;
    else if (optionValue != nullptr && optionValue[0] == '1')
        guardMode = DebugAllocator::kGuardReadOnly;
    BaseAllocator* debugAllocator;
    if (m_Hooks.createDebugAllocator != nullptr)
    {
        debugAllocator = m_Hooks.createDebugAllocator(*this, guardMode);
    }
    else
    {
        DebugAllocator* allocator = NewInArena<DebugAllocator>("ALLOC_DEBUG");
        allocator->SetGuardMode(guardMode);
        debugAllocator = allocator;
    }
    if (debugAllocator == nullptr)
        return false;
    // First in the list: GetAllocator answers with the first allocator in debug mode.
    for (int i = m_AllocatorCount; i > 0; --i)
        m_Allocators[i] = m_Allocators[i - 1];
    m_Allocators[0] = debugAllocator;
    ++m_AllocatorCount;
    SetAllFixedLabelsAllocator(debugAllocator);
    return true;
}

// Start-up happens in the main thread's first call, so that call has to come before those of other
// threads: without a thread temporary allocator they return with no stack of their own.
void MemoryManager::ThreadInitialize(size_t stackSize)
{
    const bool mainThread = CurrentThreadIsMainThread();
    if (mainThread && !IsInitialized())
        InitializeAllocators();
    if (m_DebugMode || m_ThreadTemporaryAllocator == nullptr)
        return;
    // The main thread's overflow outlives a frame's worth of jobs; other threads overflow to the heap.
    const MemLabelId fallback = mainThread ? kMemTempJobAlloc : kMemTempOverflow;
    BaseAllocator* stack = nullptr;
    if (m_Hooks.createStackAllocator != nullptr)
    {
        stack = m_Hooks.createStackAllocator(*this, stackSize, fallback);
    }
    else if (void* memory = Allocate(sizeof(StackAllocator), 64, kMemManager, kAllocateOptionNone, __FILE__, __LINE__))
    {
        // The thread temporary allocator takes this object over below. If the memory was refused,
        // that has been reported and the thread runs without a stack allocator.
        stack = new (memory) StackAllocator(stackSize, fallback, "ALLOC_TEMP_THREAD", this);
    }
    if (stack != nullptr)
        m_ThreadTemporaryAllocator->ThreadInitialize(stack);
}

// The main thread has to come last, because its call destroys the allocators that other threads
// still use. On another thread only the per-thread clean-up runs.
void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (!CurrentThreadIsMainThread())
        return;

    m_ThreadTemporaryAllocator = nullptr;
    // Cleared before the destructors run: memory they free then goes through DeallocateFallback,
    // which finds the owner among the allocators still in the list.
    m_Active.store(false);
    RefreshFastRoutes();
    // Last first, and each one out of the list before it goes: a destructor that frees memory (the
    // thread temporary allocator frees its threads' stack allocators) finds the owners still alive.
    while (m_AllocatorCount > 0)
    {
        BaseAllocator* allocator = m_Allocators[--m_AllocatorCount];
        m_Allocators[m_AllocatorCount] = nullptr;
        allocator->~BaseAllocator();
    }
    m_DebugMode = false;
    // Until this call the label entries still point at the destroyed allocators.
    RouteAllLabelsToBootAllocator();
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ReleaseFreeMemory()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ReleaseFreeMemory();
}

void MemoryManager::ThreadTemporaryFrameMaintenance(bool cleanup)
{
    if (m_ThreadTemporaryAllocator != nullptr)
        m_ThreadTemporaryAllocator->FrameMaintenance(cleanup);
}

// Translates a label for memory that passes to another thread: TempAlloc becomes TempJobAlloc,
// while a custom label, or one whose entry holds 0, comes back unchanged.
MemLabelId MemoryManager::GetCorrespondingThreadLabel(MemLabelId label) const
{
    const int32_t id = label.identifier;
    if (id >= 0 && id < kMemLabelCount && m_Labels[id].correspondingThreadLabel != 0)
        return MemLabelId(m_Labels[id].correspondingThreadLabel);
    return label;
}

BaseAllocator* MemoryManager::GetAllocatorAtIndex(int index)
{
    if (index < 0)
        return nullptr;
    if (index < m_AllocatorCount)
        return m_Allocators[index];
    // Custom slots continue after the built-in list: with 7 built-in allocators, index 9 means
    // slot 2. A null result may be a gap rather than the end.
    index -= m_AllocatorCount;
    if (index >= kCustomAllocatorSlots)
        return nullptr;
    Mutex::AutoLock lock(m_CustomMutex);
    return GetCustomAllocator(index);
}

int MemoryManager::GetCustomAllocatorCount()
{
    Mutex::AutoLock lock(m_CustomMutex);
    return m_CustomCount;
}

uint64_t MemoryManager::GetTotalAllocatedMemory()
{
    // Added by itself, as the boot allocator is not in the list.
    uint64_t total = m_BootAllocator->GetAllocatedBytes();
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->GetAllocatedBytes();
    Mutex::AutoLock lock(m_CustomMutex);
    for (int slot = 0; slot < kCustomAllocatorSlots; ++slot)
        if (BaseAllocator* allocator = GetCustomAllocator(slot))
            total += allocator->GetAllocatedBytes();
    return total;
}

uint64_t MemoryManager::GetTotalReservedMemory()
{
    uint64_t total = m_BootAllocator->GetReservedBytes();
    for (int i = 0; i < m_AllocatorCount; ++i)
        total += m_Allocators[i]->GetReservedBytes();
    Mutex::AutoLock lock(m_CustomMutex);
    for (int slot = 0; slot < kCustomAllocatorSlots; ++slot)
        if (BaseAllocator* allocator = GetCustomAllocator(slot))
            total += allocator->GetReservedBytes();
    return total;
}

void MemoryManager::ReportOutOfMemory(size_t size, size_t alignment, MemLabelId label, int line, const char* file)
{
    if (t_ReportingOutOfMemory)
        return;
    ReportingScope reporting;
    char stackText[512];
    // Accepting null keeps a refused buffer from starting another report; the 512-byte stack
    // buffer then takes its place.
    char* text = static_cast<char*>(Allocate(kOutOfMemoryTextSize, kDefaultMemoryAlignment, kMemTempAlloc,
                                             kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    const bool large = text != nullptr;
    const size_t capacity = large ? kOutOfMemoryTextSize : sizeof(stackText);
    if (!large)
        text = stackText;

    const int written = std::snprintf(text, capacity,
                                      "Could not allocate memory: System out of memory!\nTrying to allocate: %zuB "
                                      "with %zu alignment. MemoryLabel: %s\nAllocation happened at: Line:%d in %s\n",
                                      size, alignment, GetMemLabelName(label), line, file);
    // snprintf returns the length it wanted, so 512 characters in the 512-byte buffer count as cut
    // off, the terminator having no room. Only the fixed header is then written.
    if (written < 0 || static_cast<size_t>(written) >= capacity)
    {
        std::printf("%s", kOutOfMemoryHeader);
        std::fflush(stdout);
        ErrorString(kOutOfMemoryHeader);
        if (large)
            Deallocate(text, kMemTempAlloc);
        return;
    }

    size_t used = static_cast<size_t>(written);
    if (large && capacity - used - 1 >= sizeof(kMemoryOverview) - 1)
    {
        // The copy includes the terminator but used does not count it, so the next line overwrites
        // it and the text stays terminated after each step.
        std::memcpy(text + used, kMemoryOverview, sizeof(kMemoryOverview));
        used += sizeof(kMemoryOverview) - 1;
        // Every custom slot is visited: after unregistering, occupied slots need not be the first ones.
        const int indexCount = GetAllocatorCount() + kCustomAllocatorSlots;
        for (int index = 0; index < indexCount; ++index)
        {
            BaseAllocator* allocator = GetAllocatorAtIndex(index);
            if (allocator == nullptr)
                continue;
            char lineText[kOutOfMemoryLineSize];
            const int length = std::snprintf(lineText, sizeof(lineText),
                                             "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                                             static_cast<size_t>(allocator->GetAllocatedBytes()),
                                             static_cast<size_t>(allocator->GetPeakAllocatedBytes()),
                                             static_cast<size_t>(allocator->GetReservedBytes()));
            if (length < 0 || static_cast<size_t>(length) >= sizeof(lineText))
                continue;
            // Equality stops here too, because the terminator needs one more byte.
            if (used + static_cast<size_t>(length) >= capacity)
                break;
            std::memcpy(text + used, lineText, static_cast<size_t>(length) + 1);
            used += static_cast<size_t>(length);
        }
    }

    std::printf("%s", text);
    std::fflush(stdout);
    ErrorString(text);
    if (large)
        Deallocate(text, kMemTempAlloc);
}

size_t MemoryManager::GetJobTempAllocatorBlockSize()
{
    // A device with 4096 MB gets blocks of 1 MB, one with 1024 MB gets 256 KB.
    return GetPhysicalMemoryMB() >= 2048 ? 1024 * 1024 : 256 * 1024;
}

// Takes the first free slot and makes that slot's link the new head: from head 0 the label is 150
// and the head becomes 1. Null or a full table gives label -1, for which GetAllocator answers
// null. The allocator stays the caller's: the manager does not destroy it.
MemLabelId MemoryManager::RegisterCustomAllocator(BaseAllocator* allocator)
{
    Mutex::AutoLock lock(m_CustomMutex);
    if (allocator == nullptr || m_CustomFreeHead >= kCustomAllocatorSlots)
        return MemLabelId(-1);
    const int32_t slot = m_CustomFreeHead;
    m_CustomFreeHead = static_cast<int32_t>(m_CustomSlots[slot]);
    m_CustomSlots[slot] = reinterpret_cast<uintptr_t>(allocator);
    ++m_CustomCount;
    return MemLabelId(kFirstCustomMemLabel + slot);
}

void MemoryManager::UnregisterCustomAllocator(MemLabelId label)
{
    const int32_t slot = label.identifier - kFirstCustomMemLabel;
    if (slot < 0 || slot >= kCustomAllocatorSlots)
        return;
    Mutex::AutoLock lock(m_CustomMutex);
    if (GetCustomAllocator(slot) == nullptr)
        return;
    // The freed slot becomes the head, so the next registration reuses its label, and an old copy
    // of that label then names the newcomer. Unregistering twice in a row does nothing the second
    // time, as the slot already holds a link.
    m_CustomSlots[slot] = static_cast<uintptr_t>(m_CustomFreeHead);
    m_CustomFreeHead = slot;
    --m_CustomCount;
}

// Returns the list index, or -1 for null or a full list. The manager later runs the allocator's
// destructor but does not free its storage. The list has no lock of its own.
int MemoryManager::AddAllocator(BaseAllocator* allocator)
{
    AssertMsg(m_AllocatorCount < kMaxAllocators, "The memory manager holds at most 16 allocators.");
    if (allocator == nullptr || m_AllocatorCount >= kMaxAllocators)
        return -1;
    m_Allocators[m_AllocatorCount] = allocator;
    return m_AllocatorCount++;
}

// Replaces the whole entry, thread label included, whereas SetAllFixedLabelsAllocator keeps the
// thread labels. A label outside the fixed range or a null allocator changes nothing.
void MemoryManager::SetLabelAllocator(MemLabelId label, BaseAllocator* allocator, int32_t correspondingThreadLabel)
{
    if (label.identifier < 0 || label.identifier >= kMemLabelCount || allocator == nullptr)
        return;
    m_Labels[label.identifier] = LabelEntry{allocator, correspondingThreadLabel};
    RefreshFastRoutes();
}

void MemoryManager::SetAllFixedLabelsAllocator(BaseAllocator* allocator)
{
    if (allocator == nullptr)
        return;
    for (LabelEntry& entry : m_Labels)
        entry.allocator = allocator;
    RefreshFastRoutes();
}

namespace
{
// The manager and its built-in allocators; zero-filled at load, so usable before any constructor runs.
alignas(64) char s_MemoryManagerArena[MemoryManager::kDefaultArenaSize];
} // namespace

MemoryManager* gMemoryManager = nullptr;

// The function-local static builds the manager once, even when threads race here. It holds only a
// pointer, so no destructor runs at exit and late frees still find a manager. Building in the
// arena matters because operator new itself asks for the manager.
MemoryManager& CreateMemoryManager()
{
    static MemoryManager* const manager =
        MemoryManager::CreateInArena(s_MemoryManagerArena, sizeof(s_MemoryManagerArena));
    __atomic_store_n(&gMemoryManager, manager, __ATOMIC_RELEASE);
    return *manager;
}
