#include "Runtime/Utilities/AtomicFileReplace.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Utilities/FileSystemBackend.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
std::atomic<ReplaceHalfwayHook> s_HalfwayHook{nullptr};

bool WriteAll(int descriptor, const char* bytes, uint64_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(descriptor, bytes, static_cast<size_t>(size));
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<uint64_t>(written);
    }
    return true;
}

void SyncFolderPath(const core::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// The rename itself lives in the folder's entries; without this a power loss may forget it.
void SyncFolderOf(const core::string& path)
{
    const size_t slash = path.rfind('/');
    SyncFolderPath(slash == core::string::npos ? core::string(".") : path.substr(0, slash + 1));
}

bool EndsWithReplaceSuffix(const char* name)
{
    const size_t length = std::strlen(name);
    const size_t suffix = std::strlen(kAtomicReplaceSuffix);
    return length > suffix && std::strcmp(name + length - suffix, kAtomicReplaceSuffix) == 0;
}
} // namespace

bool ReplaceFileAtomically(const void* data, uint64_t size, core::string_ref path, uint32_t options)
{
    const core::string target = GetFileSystemBackend().ToAbsolutePath(path);
    const core::string temporary = target + kAtomicReplaceSuffix;
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    const uint64_t half = size / 2;
    bool ok = WriteAll(descriptor, bytes, half);
    if (ok)
    {
        if (ReplaceHalfwayHook hook = s_HalfwayHook.load(std::memory_order_acquire))
            hook(temporary.c_str());
        ok = WriteAll(descriptor, bytes + half, size - half);
    }
    ok = ok && ((options & kReplaceSkipDataSync) != 0 || ::fsync(descriptor) == 0);
    ok = ::close(descriptor) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    if ((options & kReplaceSkipFolderSync) == 0)
        SyncFolderOf(target);
    return true;
}

bool ReplaceFileAtomically(core::string_ref text, core::string_ref path, uint32_t options)
{
    return ReplaceFileAtomically(text.data(), text.size(), path, options);
}

void SyncFolder(core::string_ref folder)
{
    SyncFolderPath(GetFileSystemBackend().ToAbsolutePath(folder));
}

int32_t DeleteLeftoverReplaceFiles(core::string_ref folder, bool recursive)
{
    const core::string absolute = GetFileSystemBackend().ToAbsolutePath(folder);
    DIR* directory = ::opendir(absolute.c_str());
    if (directory == nullptr)
        return 0;
    int32_t deleted = 0;
    while (const dirent* entry = ::readdir(directory))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const core::string path = AppendPathName(absolute, entry->d_name);
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            if (recursive)
                deleted += DeleteLeftoverReplaceFiles(path, true);
        }
        else if (EndsWithReplaceSuffix(entry->d_name) && ::unlink(path.c_str()) == 0)
        {
            ++deleted;
        }
    }
    ::closedir(directory);
    return deleted;
}

void SetReplaceHalfwayHook(ReplaceHalfwayHook hook)
{
    s_HalfwayHook.store(hook, std::memory_order_release);
}
