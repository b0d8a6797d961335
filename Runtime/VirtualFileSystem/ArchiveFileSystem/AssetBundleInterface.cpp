/*
 * Holds the registered asset-bundle module in one atomic pointer and answers root queries from it,
 * or with the default root.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/AssetBundleInterface.h"
#include <atomic>

namespace
{
std::atomic<AssetBundleInterfaceImpl*> s_Interface(nullptr);
}

AssetBundleInterfaceImpl* GetAssetBundleInterface()
{
    return s_Interface.load(std::memory_order_acquire);
}

void SetAssetBundleInterface(AssetBundleInterfaceImpl* impl)
{
    s_Interface.store(impl, std::memory_order_release);
}

const char* GetAssetBundleArchiveRoot()
{
    // Loaded once, so the null check and the call use the same pointer.
    AssetBundleInterfaceImpl* impl = GetAssetBundleInterface();
    return impl != nullptr ? impl->GetArchiveRoot() : AssetBundleInterfaceImpl::kDefaultArchiveRoot;
}
