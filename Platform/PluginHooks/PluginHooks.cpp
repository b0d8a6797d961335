#include "Platform/PluginHooks/PluginHooks.h"
#include <mutex>
#include "Platform/Device/URLOpener.h"

namespace
{
std::mutex s_Lock;
std::vector<PluginHookCall> s_Calls;

void Record(PluginHookCall::Kind kind, const std::string& argument)
{
    std::lock_guard<std::mutex> hold(s_Lock);
    s_Calls.push_back(PluginHookCall{kind, argument});
}
} // namespace

void PluginHooks_ApplySettings(const std::string& settingsName)
{
    Record(PluginHookCall::kSettings, settingsName);
}

void PluginHooks_Share(const std::string& text)
{
    Record(PluginHookCall::kShare, text);
}

void PluginHooks_Rate(const std::string& storeURL)
{
    Record(PluginHookCall::kRate, storeURL);
    // The URL goes to the opener as one argument; nothing here ever builds a command line from it.
    if (IsParsableURLText(storeURL.c_str()))
        ApplicationOpenURL(core::string(storeURL.c_str()));
}

std::vector<PluginHookCall> PluginHooks_TakeCalls()
{
    std::lock_guard<std::mutex> hold(s_Lock);
    std::vector<PluginHookCall> calls;
    calls.swap(s_Calls);
    return calls;
}
