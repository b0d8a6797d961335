/*
 * Keeps two process-wide closer hooks that readers install from above and handlers call from
 * below. Each hook is swapped and read atomically.
 */
#include "Runtime/VirtualFileSystem/CachedFileHooks.h"
#include <atomic>

namespace
{
std::atomic<CloseCachedFileHook> s_CloseCachedFile{nullptr};
std::atomic<CloseCachedFilesOfHandlerHook> s_CloseCachedFilesOfHandler{nullptr};
} // namespace

CloseCachedFileHook SetCloseCachedFileHook(CloseCachedFileHook hook)
{
    return s_CloseCachedFile.exchange(hook);
}

CloseCachedFilesOfHandlerHook SetCloseCachedFilesOfHandlerHook(CloseCachedFilesOfHandlerHook hook)
{
    return s_CloseCachedFilesOfHandler.exchange(hook);
}

void CloseCachedFileAbove(const core::string& path)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread swaps the
    // hook in between.
    const CloseCachedFileHook hook = s_CloseCachedFile.load();
    if (hook != nullptr)
        hook(path);
}

void CloseCachedFilesOfHandlerAbove(const FileSystemHandler* handler)
{
    const CloseCachedFilesOfHandlerHook hook = s_CloseCachedFilesOfHandler.load();
    if (hook != nullptr)
        hook(handler);
}
