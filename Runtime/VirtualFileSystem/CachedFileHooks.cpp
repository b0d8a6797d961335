#include "Runtime/VirtualFileSystem/CachedFileHooks.h"
#include <atomic>

namespace
{
std::atomic<CloseCachedFileHook> s_CloseCachedFile{nullptr};
} // namespace

CloseCachedFileHook SetCloseCachedFileHook(CloseCachedFileHook hook)
{
    return s_CloseCachedFile.exchange(hook);
}

void CloseCachedFileAbove(const core::string& path)
{
    const CloseCachedFileHook hook = s_CloseCachedFile.load();
    if (hook != nullptr)
        hook(path);
}
