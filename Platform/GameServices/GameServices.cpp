/*
 * Publishes the framework pointer between threads: the release store pairs with the acquire load,
 * so readers see a fully built object.
 */
#include "Platform/GameServices/GameServices.h"
#include <atomic>

namespace
{
std::atomic<GameServices*> s_Framework{nullptr};
} // namespace

GameServices* OpenGameServicesFramework()
{
    return s_Framework.load(std::memory_order_acquire);
}

void InstallGameServicesFramework(GameServices* framework)
{
    s_Framework.store(framework, std::memory_order_release);
}
