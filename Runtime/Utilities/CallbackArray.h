#pragma once
#include <atomic>
#include <cstdint>

// Fixed-capacity list of plain function callbacks for one engine event. Never allocates; callbacks
// may register and unregister (themselves or others) while the array is being invoked.
//
// An array may be invoked on several threads at once while another thread registers and removes
// (the log's array is invoked wherever a log is posted). A pass reads a slot's function before
// calling it; removal clears that function and then waits for the passes of other threads that may
// have read it, so once Unregister returns the callback is not running and will not be called.
// Slots are only moved together while no pass runs. Because removal waits for running passes, it
// must not be called while holding a lock that a callback of the same array takes.
// A removal made from inside a callback of the array does not wait for its own thread's passes,
// which skip the slot from then on; nor, while another removal is already waiting (it may be
// waiting for this very pass), for any pass.
class CallbackArrayBase
{
public:
    enum
    {
        kMaxCallback = 128
    };

    typedef void (*AnyFunction)();

    struct Entry
    {
        // The only field that changes under a running pass (removal clears it); the others are
        // written before the slot is published or while no pass runs.
        std::atomic<AnyFunction> function{nullptr};
        void* userData = nullptr;
        bool hasUserData = false;
    };

    constexpr CallbackArrayBase() {}

    uint32_t GetCount() const { return m_Count.load(std::memory_order_acquire); }
    // True while a pass runs on any thread.
    bool IsInvoking() const
    {
        return m_Passes[0].load(std::memory_order_relaxed) + m_Passes[1].load(std::memory_order_relaxed) > 0;
    }

protected:
    // One per running pass, on the invoking thread's stack. A thread's passes are chained so that a
    // removal made from inside a callback does not wait for the passes of its own thread.
    struct InvokeFrame
    {
        const CallbackArrayBase* array;
        InvokeFrame* outer;
        uint32_t side;
    };

    // Bits of m_State. The side new passes count on:
    static const uint32_t kSide = 1;
    // Slots are being moved: new passes hold off until it is over.
    static const uint32_t kCompacting = 2;
    // Some slots were cleared and wait to be compacted.
    static const uint32_t kDirty = 4;
    // A removal is waiting for passes; switching sides is its alone.
    static const uint32_t kWaiting = 8;

    void RegisterEntry(AnyFunction function, void* userData, bool hasUserData);
    void UnregisterEntry(AnyFunction function, void* userData);
    bool IsRegisteredEntry(AnyFunction function, void* userData) const;

    // Inline, and no store between the locked operations of two passes in a row: a locked add waits
    // for the stores before it to land, and a pass costs little more than its two locked operations.
    void BeginInvoke(InvokeFrame& frame)
    {
        const uint32_t side = m_State.load(std::memory_order_relaxed) & kSide;
        m_Passes[side].fetch_add(1, std::memory_order_seq_cst);
        // Looked at after counting this pass: a compaction either sees the count or is seen here.
        frame.side = (m_State.load(std::memory_order_seq_cst) & kCompacting) != 0 ? HoldOffCompaction(side) : side;
        InvokeFrame*& passes = ThreadPasses();
        frame.array = this;
        frame.outer = passes;
        passes = &frame;
    }
    void EndInvoke(InvokeFrame& frame)
    {
        ThreadPasses() = frame.outer;
        m_Passes[frame.side].fetch_sub(1, std::memory_order_seq_cst);
        // A removal that found passes running left its slot for the last of them to compact.
        if ((m_State.load(std::memory_order_seq_cst) & kDirty) != 0)
            Compact();
    }

    Entry m_Entries[kMaxCallback] = {};
    std::atomic<uint32_t> m_Count{0};

private:
    // Innermost pass running on this thread, of any array. Constant-initialised, so reading it
    // needs no guard.
    static InvokeFrame*& ThreadPasses()
    {
        static thread_local InvokeFrame* s_Passes = nullptr;
        return s_Passes;
    }

    uint32_t HoldOffCompaction(uint32_t side);
    void Compact();
    void WaitForOtherPasses();
    bool AcquireStateFlag(uint32_t flag, bool wait);
    void LockWriter() const;
    void UnlockWriter() const;

    // Running passes, counted on two sides: a removal moves new passes to the other side before it
    // waits for one to drain, so new passes never keep it waiting.
    std::atomic<int32_t> m_Passes[2] = {{0}, {0}};
    // Side for new passes, and the flags above.
    std::atomic<uint32_t> m_State{0};
    // Serialises the writers (register, remove, look-up, compaction); never held across a callback.
    mutable std::atomic<bool> m_Writing{false};
};

// One instantiation per event signature. A callback with user data receives it before the event's
// arguments.
template <typename... Args> class CallbackArray : public CallbackArrayBase
{
public:
    typedef void (*Callback)(Args...);
    typedef void (*CallbackWithUserData)(void* userData, Args...);

    constexpr CallbackArray() {}

    // Exactly one of the two functions is given.
    void Register(Callback callback, CallbackWithUserData callbackWithUserData = nullptr, void* userData = nullptr)
    {
        if (callback != nullptr)
            RegisterEntry(reinterpret_cast<AnyFunction>(callback), userData, false);
        else
            RegisterEntry(reinterpret_cast<AnyFunction>(callbackWithUserData), userData, true);
    }
    void Register(CallbackWithUserData callbackWithUserData, void* userData)
    {
        RegisterEntry(reinterpret_cast<AnyFunction>(callbackWithUserData), userData, true);
    }

    void Unregister(Callback callback, void* userData = nullptr)
    {
        UnregisterEntry(reinterpret_cast<AnyFunction>(callback), userData);
    }
    void Unregister(CallbackWithUserData callback, void* userData)
    {
        UnregisterEntry(reinterpret_cast<AnyFunction>(callback), userData);
    }

    bool IsRegistered(Callback callback, void* userData = nullptr) const
    {
        return IsRegisteredEntry(reinterpret_cast<AnyFunction>(callback), userData);
    }
    bool IsRegistered(CallbackWithUserData callback, void* userData) const
    {
        return IsRegisteredEntry(reinterpret_cast<AnyFunction>(callback), userData);
    }

    void Invoke(Args... args)
    {
        InvokeFrame frame;
        BeginInvoke(frame);
        // Count is re-read each turn: callbacks appended during the pass run in the same pass.
        for (uint32_t i = 0; i < m_Count.load(std::memory_order_acquire); ++i)
        {
            const Entry& entry = m_Entries[i];
            // Ordered against removal, which clears the function before it counts the passes.
            const AnyFunction function = entry.function.load(std::memory_order_seq_cst);
            if (function == nullptr)
                continue;
            if (entry.hasUserData)
                reinterpret_cast<CallbackWithUserData>(function)(entry.userData, args...);
            else
                reinterpret_cast<Callback>(function)(args...);
        }
        EndInvoke(frame);
    }
};
