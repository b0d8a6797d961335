/*
 * Maps class names to factories behind one mutex, so that launch code can create a delegate
 * knowing only its name.
 */
#include "Platform/UIKit/ApplicationDelegate.h"
#include <mutex>

namespace
{
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::function<ApplicationDelegate*()>>& Registry()
{
    static std::map<std::string, std::function<ApplicationDelegate*()>> registry;
    return registry;
}
} // namespace

void RegisterApplicationDelegateClass(const std::string& name, std::function<ApplicationDelegate*()> factory)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry()[name] = std::move(factory);
}

ApplicationDelegate* CreateApplicationDelegate(const std::string& name)
{
    std::function<ApplicationDelegate*()> factory;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        auto it = Registry().find(name);
        if (it == Registry().end() || !it->second)
            return nullptr;
        // Copied so the factory runs after the lock is released; one that registers another class
        // would otherwise block on the mutex its own thread holds.
        factory = it->second;
    }
    return factory();
}
