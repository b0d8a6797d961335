#pragma once
#include <cstdint>

// The 128-bit identifier of a plug-in interface: high half first.
struct PluginInterfaceGUID
{
    uint64_t high;
    uint64_t low;
};

// An interface is a table of functions; the registry only keeps its address.
typedef void PluginInterface;

// The process-wide registry through which native plug-ins and engine modules find each other's
// interfaces. Registration happens at start-up on the main thread; later look-ups only read, so
// neither side locks. Registering an identifier twice keeps the first interface.
struct PluginInterfaceRegistry
{
    PluginInterface* (*GetInterface)(const PluginInterfaceGUID* guid);
    void (*RegisterInterface)(const PluginInterfaceGUID* guid, PluginInterface* pluginInterface);
    PluginInterface* (*GetInterfaceSplit)(uint64_t high, uint64_t low);
    void (*RegisterInterfaceSplit)(uint64_t high, uint64_t low, PluginInterface* pluginInterface);
};

// The registry's function table, the same for the whole process. The registry is made by its
// start-up step, or by the first call here when start-up has not run (tests, early modules).
PluginInterfaceRegistry* GetPluginInterfaces();
