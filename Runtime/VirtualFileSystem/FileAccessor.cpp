/*
 * Hands each file operation to the I/O object bound to the accessor's entry, which finds its
 * open-file state in that same entry. Both ways of opening bind the entry first and then meet in
 * OpenBoundEntry, which sets the flag that Close and the destructor go by. The two free functions
 * at the end stand apart: one repeats Write until a buffer is out, the other is plain seek
 * arithmetic that touches no file.
 */
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include <algorithm>
#include "Runtime/VirtualFileSystem/FileAccessorHandler.h"

FileAccessor::FileAccessor() : m_Opened(false) {}

FileAccessor::~FileAccessor()
{
    if (m_Opened && m_Entry.GetIO() != nullptr)
        m_Entry.GetIO()->Close(m_Entry);
}

bool FileAccessor::OpenBoundEntry(int32_t mode, uint32_t flags)
{
    // Cleared before anything can fail, so that a refused open leaves no stale handle for the
    // closing code to act on.
    m_Entry.SetHandle(nullptr);
    m_Opened = true;
    FileAccessorHandler* io = m_Entry.GetIO();
    if (io == nullptr)
        return false;
    // Every mode but reading can create or truncate: never on a path that was cut short.
    if (mode != kFileAccessRead && m_Entry.IsPathTruncated())
    {
        m_Entry.SetError(kFileSystemErrorFailure);
        return false;
    }
    return io->Open(m_Entry, mode, flags);
}

bool FileAccessor::Open(const char* path, int32_t mode, uint32_t flags)
{
    m_Entry.SetPath(path);
    return OpenBoundEntry(mode, flags);
}

bool FileAccessor::OpenEntry(const FileEntry& entry, int32_t mode, uint32_t flags)
{
    m_Entry.Assign(entry);
    return OpenBoundEntry(mode, flags);
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t& bytesRead)
{
    // Set before the I/O object is looked at, so the caller reads 0 bytes even when there is none.
    bytesRead = 0;
    return m_Entry.GetIO() != nullptr && m_Entry.GetIO()->Read(m_Entry, size, buffer, bytesRead);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    return m_Entry.GetIO() != nullptr && m_Entry.GetIO()->ReadAt(m_Entry, position, size, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return m_Entry.GetIO() != nullptr && m_Entry.GetIO()->Write(m_Entry, size, data, bytesWritten);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return m_Entry.GetIO() != nullptr && m_Entry.GetIO()->WriteAt(m_Entry, position, size, data, bytesWritten);
}

bool FileAccessor::Seek(int64_t offset, int32_t origin)
{
    return m_Entry.GetIO() != nullptr && m_Entry.GetIO()->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::Position()
{
    return m_Entry.GetIO() != nullptr ? m_Entry.GetIO()->Position(m_Entry) : 0;
}

bool FileAccessor::Truncate(uint64_t length)
{
    // Truncation goes by path on the local disk: a cut path would shorten some other file.
    if (m_Entry.IsPathTruncated())
    {
        m_Entry.SetError(kFileSystemErrorFailure);
        return false;
    }
    return m_Entry.GetIO() != nullptr && m_Entry.GetIO()->Truncate(m_Entry, length);
}

uint64_t FileAccessor::GetSize()
{
    return m_Entry.GetIO() != nullptr ? m_Entry.GetIO()->Size(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    if (!m_Opened)
        return true;
    // Closed once: the destructor must not close the handle again (its handler may be gone by then).
    m_Opened = false;
    return m_Entry.GetIO() != nullptr && m_Entry.GetIO()->Close(m_Entry);
}

bool WriteFully(FileAccessor& destination, const char* data, uint64_t size, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    while (bytesWritten < size)
    {
        uint64_t written = 0;
        // With 100 bytes and a first write that takes 60, the second asks for 40 from data + 60.
        // Bytes reported by a call that fails are not added to the count.
        if (!destination.Write(size - bytesWritten, data + bytesWritten, written) || written == 0)
            return false;
        bytesWritten += written;
    }
    return true;
}

// Valid targets run from 0 to length inclusive, and target is meaningful only when the answer is
// true.
bool ComputeSeekTarget(int64_t offset, int32_t origin, uint64_t position, uint64_t length, uint64_t& target)
{
    // Magnitudes in unsigned arithmetic: no offset can overflow the target.
    const uint64_t magnitude = offset < 0 ? static_cast<uint64_t>(-(offset + 1)) + 1 : static_cast<uint64_t>(offset);
    switch (origin)
    {
    case kFileSeekBegin:
        if (offset < 0)
            return false;
        target = magnitude;
        break;
    case kFileSeekCurrent:
        // Compared with the room left instead of adding, which could wrap: at position 40 of 100,
        // +60 passes and +61 fails. std::min makes the room 0 when the position is already past
        // the end.
        if (offset < 0 ? magnitude > position : magnitude > length - std::min(length, position))
            return false;
        target = offset < 0 ? position - magnitude : position + magnitude;
        break;
    case kFileSeekEnd:
        // Counted back from the end: a positive offset lands before it, a negative one beyond.
        if (offset < 0 || magnitude > length)
            return false;
        // Offset 10 in a file of 100 gives 90.
        target = length - magnitude;
        break;
    default:
        return false;
    }
    // Still needed for an offset from the beginning that exceeds the length, and for a position of
    // 150 in a file of 100 moved by -10 to 140.
    return target <= length;
}
