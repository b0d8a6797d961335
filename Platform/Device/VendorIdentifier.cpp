/*
 * Keeps one UUID in a file in the library folder and hands out the same text on later runs. A
 * request reads the file; a missing or malformed one is replaced by writing a complete temporary
 * file and renaming it into place. If another process publishes first, its file is read instead.
 * When no stored identifier can be had, the caller gets one that lasts only as long as the
 * process.
 */
#include "Platform/Device/VendorIdentifier.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include "Platform/Device/UUIDText.h"
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
Mutex& VendorMutex()
{
    static Mutex mutex;
    return mutex;
}

bool s_Available = true;

// Made on first need and then fixed, so repeated fallbacks within one run agree.
const core::string& ProcessIdentifier()
{
    static const core::string identifier = MakeRandomUUIDText();
    return identifier;
}

// Missing and malformed lead to a new file. Unreadable does not, so an identifier that may be
// intact is not overwritten because of an open or read error.
enum StoredState
{
    kStoredMissing,
    kStoredWellFormed,
    kStoredMalformed,
    kStoredUnreadable,
};

// The file holds the text and a line end; anything else is replaced.
StoredState ReadStored(const core::string& path, core::string& identifier)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? kStoredMissing : kStoredUnreadable;
    // One byte more than the 37 of a well-formed file: a longer file fills all 38 and fails the
    // length test instead of passing on its beginning.
    char buffer[kUUIDTextLength + 2];
    size_t filled = 0;
    bool failed = false;
    while (filled < sizeof(buffer))
    {
        const ssize_t got = ::read(fd, buffer + filled, sizeof(buffer) - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // Zero is the end of the file and leaves the content to be judged; only a negative
            // result is a failure.
            failed = got < 0;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    if (failed)
        return kStoredUnreadable;
    if (filled == kUUIDTextLength + 1 && buffer[kUUIDTextLength] == '\n' &&
        IsUUIDText(core::string_ref(buffer, kUUIDTextLength)))
    {
        identifier.assign(buffer, kUUIDTextLength);
        return kStoredWellFormed;
    }
    return kStoredMalformed;
}

// A temporary file beside the final one, holding the identifier; empty when it cannot be made.
core::string WriteTemporary(const core::string& path, const core::string& identifier)
{
    core::string temporary = path;
    temporary.append(".XXXXXX");
    // mkstemp fills in the X's in place, so temporary then holds the real name. Being in the same
    // folder keeps the later rename within one file system.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return core::string();
    core::string line = identifier;
    line.push_back('\n');
    const char* data = line.c_str();
    size_t left = line.size();
    bool ok = true;
    while (ok && left > 0)
    {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        ok = put > 0;
        if (ok)
        {
            data += put;
            left -= static_cast<size_t>(put);
        }
    }
    // Flushed before the rename, so the final name is not given to content still waiting to be
    // written.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return core::string();
    }
    return temporary;
}

// Two processes starting for the first time at once must not each keep their own identifier:
// the first file to arrive wins, and the other process reads it.
bool PublishFirst(const core::string& temporary, const core::string& path, bool& lost)
{
    lost = false;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
    {
        lost = true;
        return false;
    }
    // File systems without the no-replace form: the small window is accepted there.
    if (errno == EINVAL || errno == ENOSYS)
        return ::rename(temporary.c_str(), path.c_str()) == 0;
    return false;
}

bool StoredIdentifier(const core::string& path, core::string& identifier)
{
    StoredState state = ReadStored(path, identifier);
    // A second look covers losing the first-run race to another process.
    for (int attempt = 0;; ++attempt)
    {
        if (state == kStoredWellFormed)
            return true;
        // Attempts 0 and 1 may write a file; attempt 2 only accepts what the last read found.
        if (state == kStoredUnreadable || attempt == 2)
            return false;
        const core::string fresh = MakeRandomUUIDText();
        const core::string temporary = WriteTemporary(path, fresh);
        if (temporary.empty())
            return false;
        bool published;
        bool lost = false;
        // Only a missing file is published without replacing. A malformed one has to be
        // overwritten, or it would block every later run.
        if (state == kStoredMissing)
            published = PublishFirst(temporary, path, lost);
        else
            published = ::rename(temporary.c_str(), path.c_str()) == 0;
        if (published)
        {
            identifier = fresh;
            return true;
        }
        ::unlink(temporary.c_str());
        if (!lost)
            return false;
        state = ReadStored(path, identifier);
    }
}
} // namespace

core::string GetVendorIdentifier()
{
    // Held through the file work too, so threads of this process take turns and only other
    // processes can race for the first file.
    Mutex::AutoLock lock(VendorMutex());
    if (!s_Available)
        return core::string();
    const core::string library = ShellFolderLibraryPath();
    core::string identifier;
    if (!library.empty() && StoredIdentifier(AppendPathName(library, kVendorIdentifierFileName), identifier))
        return identifier;
    return ProcessIdentifier();
}

void SetVendorIdentifierAvailable(bool available)
{
    Mutex::AutoLock lock(VendorMutex());
    s_Available = available;
}
