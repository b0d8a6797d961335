#include "Platform/VO2ROD/InternalCallMap.h"
#include <cstring>

InternalCallMap& InternalCallMap::Get()
{
    // Never destroyed: threads still running at process exit may use it.
    static InternalCallMap& map = *new InternalCallMap();
    return map;
}

void InternalCallMap::Add(const char* name, void* function)
{
    if (name == nullptr)
        return;
    m_Calls[name] = function;
}

void* InternalCallMap::Resolve(const char* signature) const
{
    m_ResolveCount.fetch_add(1, std::memory_order_relaxed);
    if (signature == nullptr)
        return nullptr;
    auto it = m_Calls.find(signature);
    if (it != m_Calls.end())
        return it->second;
    const char* open = std::strchr(signature, '(');
    if (open == nullptr)
        return nullptr;
    it = m_Calls.find(std::string(signature, open));
    return it != m_Calls.end() ? it->second : nullptr;
}

void vo2rod_add_internal_call(const char* name, void* function)
{
    InternalCallMap::Get().Add(name, function);
}

void* runtime_resolve_internal_call(const char* signature)
{
    return InternalCallMap::Get().Resolve(signature);
}
