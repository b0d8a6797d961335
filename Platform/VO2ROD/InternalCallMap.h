#pragma once
#include <atomic>
#include <map>
#include <string>

// Name to native function of the internal calls. Filled on the main thread before start-up and only
// read afterwards, so it takes no lock.
class InternalCallMap
{
public:
    static InternalCallMap& Get();

    // A name already present gets the new function.
    void Add(const char* name, void* function);
    // The whole signature first ("NS.C::m(System.Int32)"), then the text before the first "(".
    void* Resolve(const char* signature) const;
    size_t GetCount() const { return m_Calls.size(); }
    // How many look-ups have been made: a bound wrapper makes no further ones.
    size_t GetResolveCount() const { return m_ResolveCount.load(std::memory_order_relaxed); }

private:
    InternalCallMap() = default;
    std::map<std::string, void*> m_Calls;
    mutable std::atomic<size_t> m_ResolveCount{0};
};

void vo2rod_add_internal_call(const char* name, void* function);
void* runtime_resolve_internal_call(const char* signature);
