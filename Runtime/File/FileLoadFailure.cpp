/*
 * Holds one process-wide callback in an atomic, so it can be set and called from different
 * threads.
 */
#include "Runtime/File/FileLoadFailure.h"
#include <atomic>

namespace
{
std::atomic<FileLoadFailedFunction> s_LoadFailed{nullptr};
} // namespace

void SetFileLoadFailedFunction(FileLoadFailedFunction function)
{
    s_LoadFailed.store(function, std::memory_order_release);
}

void ReportFileLoadFailed(const char* path)
{
    // Loaded once, so the pointer tested is the one called.
    if (FileLoadFailedFunction function = s_LoadFailed.load(std::memory_order_acquire))
        function(path);
}
