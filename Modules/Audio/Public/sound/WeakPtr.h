#pragma once
#include <atomic>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryMacros.h"

// A counted block that outlives its target: handles point at the block, the target clears it when
// it goes, and the last reference frees it. Counts change atomically because handles are copied
// wherever the audio objects are referenced; the target itself is only touched on the main thread.
template <class T> class WeakPtr
{
public:
    class SharedData
    {
    public:
        explicit SharedData(T* target) : m_Label(kMemAudio.identifier), m_RefCount(1), m_Target(target) {}
        virtual ~SharedData() = default;
        virtual T* GetTarget() const { return m_Target; }

        static SharedData* Create(T* target) { return VZ_NEW(SharedData, kMemAudio)(target); }

        void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
        // Frees the block with the last reference.
        void Release()
        {
            if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
                VZ_DELETE(this, MemLabelId(m_Label));
        }
        int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
        void ClearTarget() { m_Target = nullptr; }

    private:
        int m_Label;
        std::atomic<int> m_RefCount;
        T* m_Target;
    };
};
