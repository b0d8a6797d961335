/*
 * Publishes one interface pointer between threads: the release store pairs with the acquire load,
 * so a reader that sees the pointer also sees the writes made before registration.
 */
#include "Runtime/Scripting/AssetBundleInterface.h"
#include <atomic>

namespace
{
std::atomic<AssetBundleInterface*> s_AssetBundleInterface{nullptr};
}

AssetBundleInterface* GetAssetBundleInterface()
{
    return s_AssetBundleInterface.load(std::memory_order_acquire);
}

void SetAssetBundleInterface(AssetBundleInterface* assetBundleInterface)
{
    s_AssetBundleInterface.store(assetBundleInterface, std::memory_order_release);
}
