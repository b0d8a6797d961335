/*
 * Keeps a map from 128-bit identifiers to interface addresses and exposes it through one static
 * table of function pointers. The pointer and split forms both end in FindInterface or
 * AddInterface, which reach the map through GetInterfaceMap. That accessor builds the map and
 * fills the table on first use, so callers need not wait for the start-up step.
 */
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include <functional>
#include <map>
#include <utility>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/STLAllocator.h"

namespace
{
struct GUIDLess
{
    bool operator()(const PluginInterfaceGUID& a, const PluginInterfaceGUID& b) const
    {
        // The low halves count only when the high ones tie: {1, 9} sorts before {2, 0}.
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
};

typedef std::map<PluginInterfaceGUID, PluginInterface*, GUIDLess,
                 stl_allocator<std::pair<const PluginInterfaceGUID, PluginInterface*>, PermanentId, 16>>
    InterfaceMap;

InterfaceMap* s_Interfaces = nullptr;
PluginInterfaceRegistry s_Table = {};

InterfaceMap& GetInterfaceMap();

PluginInterface* FindInterface(const PluginInterfaceGUID& guid)
{
    InterfaceMap& map = GetInterfaceMap();
    InterfaceMap::const_iterator it = map.find(guid);
    return it != map.end() ? it->second : nullptr;
}

void AddInterface(const PluginInterfaceGUID& guid, PluginInterface* pluginInterface)
{
    // emplace leaves an existing entry alone: the first registration stays.
    GetInterfaceMap().emplace(guid, pluginInterface);
}

PluginInterface* GetInterface(const PluginInterfaceGUID* guid)
{
    return guid != nullptr ? FindInterface(*guid) : nullptr;
}

void RegisterInterface(const PluginInterfaceGUID* guid, PluginInterface* pluginInterface)
{
    if (guid != nullptr)
        AddInterface(*guid, pluginInterface);
}

PluginInterface* GetInterfaceSplit(uint64_t high, uint64_t low)
{
    return FindInterface(PluginInterfaceGUID{high, low});
}

void RegisterInterfaceSplit(uint64_t high, uint64_t low, PluginInterface* pluginInterface)
{
    AddInterface(PluginInterfaceGUID{high, low}, pluginInterface);
}

void CreateRegistry(void*)
{
    // A second run must keep the map, or interfaces registered before the start-up step would be
    // lost.
    if (s_Interfaces != nullptr)
        return;
    s_Interfaces = VZ_NEW(InterfaceMap, kMemPermanent)();
    s_Table.GetInterface = &GetInterface;
    s_Table.RegisterInterface = &RegisterInterface;
    s_Table.GetInterfaceSplit = &GetInterfaceSplit;
    s_Table.RegisterInterfaceSplit = &RegisterInterfaceSplit;
}

void DestroyRegistry(void*)
{
    VZ_DELETE(s_Interfaces, kMemPermanent);
    // With null here, a later GetInterfaceMap builds a fresh map instead of using the deleted one.
    s_Interfaces = nullptr;
}

InterfaceMap& GetInterfaceMap()
{
    if (s_Interfaces == nullptr)
        CreateRegistry(nullptr);
    return *s_Interfaces;
}

StaticInitRegistration s_RegistryInit(&CreateRegistry, &DestroyRegistry, -10);
} // namespace

PluginInterfaceRegistry* GetPluginInterfaces()
{
    // Called for its side effect: the table's pointers stay null until CreateRegistry has run.
    GetInterfaceMap();
    return &s_Table;
}
