#pragma once
#include <atomic>
#include <cstdint>

// Fixed-capacity list of plain function callbacks for one engine event. Never allocates; callbacks
// may register and unregister (themselves or others) while the array is being invoked.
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
        AnyFunction function = nullptr;
        void* userData = nullptr;
        bool hasUserData = false;
    };

    constexpr CallbackArrayBase() {}

    uint32_t GetCount() const { return m_Count; }
    bool IsInvoking() const { return m_InvokeDepth.load(std::memory_order_relaxed) > 0; }

protected:
    void RegisterEntry(AnyFunction function, void* userData, bool hasUserData);
    void UnregisterEntry(AnyFunction function, void* userData);
    bool IsRegisteredEntry(AnyFunction function, void* userData) const;
    void BeginInvoke() { m_InvokeDepth.fetch_add(1, std::memory_order_acq_rel); }
    void EndInvoke();

    Entry m_Entries[kMaxCallback] = {};
    uint32_t m_Count = 0;
    // Invocations in progress: arrays such as the log's are invoked from several threads at once.
    std::atomic<int> m_InvokeDepth{0};
    std::atomic<bool> m_Dirty{false};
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
        BeginInvoke();
        // Count is re-read each turn: callbacks appended during the pass run in the same pass.
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry entry = m_Entries[i];
            if (entry.function == nullptr)
                continue;
            if (entry.hasUserData)
                reinterpret_cast<CallbackWithUserData>(entry.function)(entry.userData, args...);
            else
                reinterpret_cast<Callback>(entry.function)(args...);
        }
        EndInvoke();
    }
};
