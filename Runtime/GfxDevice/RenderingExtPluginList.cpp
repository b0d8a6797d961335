/*
 * Keeps one lazily created list of plug-in records and walks it in order to send events or combine
 * query answers, skipping null function pointers.
 */
#include "Runtime/GfxDevice/RenderingExtPluginList.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
struct RenderingExtPluginListHolder
{
    dynamic_array<RenderingExtPlugin> plugins{kMemDynamicArray};
};

LazyStatic<RenderingExtPluginListHolder> s_List(kMemGfxDevice, "RenderingExtPluginList", "GfxDevice");
} // namespace

dynamic_array<RenderingExtPlugin>& GetRenderingExtPluginList()
{
    return s_List.Get().plugins;
}

void InvokeRenderingExtEvent(int32_t eventID, void* data)
{
    for (const RenderingExtPlugin& plugin : GetRenderingExtPluginList())
    {
        if (plugin.eventFunction != nullptr)
            plugin.eventFunction(eventID, data);
    }
}

bool QueryRenderingExtPlugins(int32_t queryID, int32_t mode)
{
    const dynamic_array<RenderingExtPlugin>& plugins = GetRenderingExtPluginList();
    // Without the empty test, mode 0 on an empty list would reach !anyTrue and answer true.
    if (plugins.empty() || mode < 0 || mode > 2)
        return false;
    bool anyTrue = false;
    for (const RenderingExtPlugin& plugin : plugins)
    {
        // There is no early exit after a true answer, so the later query functions are still
        // called.
        if (plugin.queryFunction != nullptr && plugin.queryFunction(queryID, mode))
            anyTrue = true;
    }
    if (mode == 1)
        return anyTrue;
    if (mode == 0)
        return !anyTrue;
    return false;
}
