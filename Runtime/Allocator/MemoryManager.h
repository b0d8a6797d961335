#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"

class MemoryManager;

// What start-up takes from outside the allocator layer. The command line sits above this layer, so
// its look-up is plugged in here. The creation entries replace the manager's own allocators when set
// (tests use them to put controllable allocators behind the labels); left null, the manager creates
// the engine's allocators itself.
struct MemoryManagerHooks
{
    // Replaces the default allocator set: create (in the manager's arena), add to the list, route labels.
    void (*initializeDefaultAllocators)(MemoryManager& manager) = nullptr;
    // Replaces the debug allocator, created with guard mode 0, 1 or 2; null from it means none.
    BaseAllocator* (*createDebugAllocator)(MemoryManager& manager, int guardMode) = nullptr;
    // Replaces the thread temporary allocator "ALLOC_TEMP_THREAD".
    BaseAllocator* (*createThreadTemporaryAllocator)(MemoryManager& manager) = nullptr;
    // Replaces a thread's stack allocator of the given size.
    BaseAllocator* (*createStackAllocator)(MemoryManager& manager, size_t size, MemLabelId fallbackLabel) = nullptr;
    // The command line: true when the option is given; *value gets its value, or null without one.
    bool (*findCommandLineOption)(const char* name, const char** value) = nullptr;
};

// Routes every allocation of the engine by its label. Lives in a static arena so that it works from
// the first static initialiser on; until InitializeAllocators the boot allocator serves every label.
class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr int kCustomAllocatorSlots = 512;
    static constexpr size_t kDefaultArenaSize = 64 * 1024;

    // Places a manager at the start of the arena (64-aligned); the rest holds its built-in allocators.
    static MemoryManager* CreateInArena(void* arena, size_t arenaSize);
    ~MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // The common case (routed, a fixed label other than TempAlloc) is inline; the rest is out of line.
    // The size test also turns away 0 and anything the slow path's overflow test could refuse.
    void* Allocate(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line)
    {
        const uint32_t id = static_cast<uint32_t>(label.identifier);
        if (__builtin_expect(id < kMemLabelCount && ((size - 1) | (alignment - 1)) < kLargestFastRequest, 1))
        {
            if (BaseAllocator* allocator = m_FastRoutes[id].load(std::memory_order_acquire))
            {
                const size_t effective = ((alignment - 1) | 15) + 1;
                if (void* ptr = allocator->Allocate(size, effective))
                    return ptr;
                if ((options & 1) == 0)
                    ReportOutOfMemory(size, effective, label, line, file);
                return nullptr;
            }
        }
        return AllocateSlow(size, alignment, label, options, file, line);
    }
    void* Reallocate(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                     int line);
    void Deallocate(void* ptr, MemLabelId label)
    {
        const uint32_t id = static_cast<uint32_t>(label.identifier);
        if (__builtin_expect(ptr != nullptr && id < kMemLabelCount, 1))
        {
            if (BaseAllocator* allocator = m_FastRoutes[id].load(std::memory_order_acquire))
            {
                // The temporary allocators own every block of their labels.
                if (id <= TempBackgroundJobAllocId)
                {
                    allocator->Deallocate(ptr);
                    return;
                }
                if (!allocator->TryDeallocate(ptr))
                    DeallocateFallback(ptr);
                return;
            }
        }
        DeallocateSlow(ptr, label);
    }

    BaseAllocator* GetAllocator(MemLabelId label);
    BaseAllocator* FindOwningAllocator(const void* ptr);
    void DeallocateFallback(void* ptr);

    void InitializeAllocators();
    void InitializeDefaultAllocators();
    // Installs the debug allocator for every fixed label; false when none could be created.
    bool InitializeDebugAllocator(const char* optionValue);

    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);
    // Every allocator's ReleaseFreeMemory, for after an unload.
    void ReleaseFreeMemory();
    // Frame maintenance of the calling thread's temporary allocator only (loops off the main thread).
    void ThreadTemporaryFrameMaintenance(bool cleanup);

    MemLabelId GetCorrespondingThreadLabel(MemLabelId label) const;
    // Indexes below GetAllocatorCount give the list; the next 512 the custom slots (null when free).
    BaseAllocator* GetAllocatorAtIndex(int index);
    int GetAllocatorCount() const { return m_AllocatorCount; }
    int GetCustomAllocatorCount();
    uint64_t GetTotalAllocatedMemory();
    uint64_t GetTotalReservedMemory();
    void ReportOutOfMemory(size_t size, size_t alignment, MemLabelId label, int line, const char* file);

    // Called around the unused-asset sweep; the allocators here need nothing then.
    static void OnWorldStopped() {}
    static void OnWorldRestarted() {}

    // Block size of the two job temporary allocators: 1 MB on devices with 2048 MB or more, else 256 KB.
    static size_t GetJobTempAllocatorBlockSize();

    // Custom allocators: the returned label is 150 + slot, or -1 when all 512 slots are taken.
    MemLabelId RegisterCustomAllocator(BaseAllocator* allocator);
    void UnregisterCustomAllocator(MemLabelId label);

    // Start-up wiring (main thread, before InitializeAllocators).
    void SetHooks(const MemoryManagerHooks& hooks) { m_Hooks = hooks; }
    const MemoryManagerHooks& GetHooks() const { return m_Hooks; }
    void* AllocateInArena(size_t size, size_t alignment);
    template <typename T, typename... Args>
    T* NewInArena(Args&&... args)
    {
        return new (AllocateInArena(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    // Appends to the allocator list (at most 16); returns the index.
    int AddAllocator(BaseAllocator* allocator);
    void SetLabelAllocator(MemLabelId label, BaseAllocator* allocator, int32_t correspondingThreadLabel = 0);
    void SetAllFixedLabelsAllocator(BaseAllocator* allocator);

    BaseAllocator* GetBootAllocator() const { return m_BootAllocator; }
    BaseAllocator* GetThreadTemporaryAllocator() const { return m_ThreadTemporaryAllocator; }
    bool IsInitialized() const { return m_Initialized.load(std::memory_order_relaxed); }
    bool IsActive() const { return m_Active.load(std::memory_order_acquire); }
    bool IsDebugMode() const { return m_DebugMode; }

    // Logged when a free reaches a pointer that no allocator owns; the pointer is left alone.
    static void ReportFreeOfUnownedPointer(const void* ptr);

private:
    MemoryManager(char* arena, size_t arenaSize, size_t managerBytes);
    void* AllocateSlow(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line);
    // Sets the inline paths' routes from the labels and the manager's state.
    void RefreshFastRoutes();
    void DeallocateSlow(void* ptr, MemLabelId label);

    struct LabelEntry
    {
        BaseAllocator* allocator;
        int32_t correspondingThreadLabel; // 0 = none
    };

    bool IsRequestOverflowing(size_t size, size_t alignment, int options) const;
    void* ReallocateWithAllocator(BaseAllocator* allocator, void* ptr, size_t size, size_t alignment,
                                  MemLabelId label, int options, const char* file, int line);
    void* ReallocateFromOtherAllocator(void* ptr, size_t size, size_t alignment, MemLabelId label, int options,
                                       const char* file, int line);
    BaseAllocator* GetCustomAllocator(int32_t slot);
    void RouteAllLabelsToBootAllocator();

    // Below 2^62 neither size nor alignment can overflow the sums the slow path tests.
    static constexpr size_t kLargestFastRequest = size_t(1) << 62;

    std::atomic<bool> m_Initialized{false};
    std::atomic<bool> m_Active{false};
    bool m_DebugMode = false;
    // Per fixed label, the allocator the inline paths call, or null where they must not: before
    // InitializeAllocators and after cleanup, in debug mode, and for TempAlloc. One load answers
    // what would otherwise take the state flags and the label table.
    std::atomic<BaseAllocator*> m_FastRoutes[kMemLabelCount] = {};

    char* m_Arena;
    size_t m_ArenaSize;
    size_t m_ArenaUsed;

    BaseAllocator* m_BootAllocator = nullptr;
    BaseAllocator* m_ThreadTemporaryAllocator = nullptr;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    int m_AllocatorCount = 0;
    LabelEntry m_Labels[kMemLabelCount];

    // Free slots hold the number (1..512) of the next free slot; occupied ones an allocator pointer.
    uintptr_t m_CustomSlots[kCustomAllocatorSlots];
    int32_t m_CustomFreeHead = 0;
    int32_t m_CustomCount = 0;
    Mutex m_CustomMutex;

    MemoryManagerHooks m_Hooks;
};

// The engine-wide manager; constructed in its static arena on first use.
MemoryManager& CreateMemoryManager();
extern MemoryManager* gMemoryManager;
inline MemoryManager& GetMemoryManager()
{
    MemoryManager* manager = __atomic_load_n(&gMemoryManager, __ATOMIC_ACQUIRE);
    return __builtin_expect(manager != nullptr, 1) ? *manager : CreateMemoryManager();
}
