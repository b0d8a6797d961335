#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReadFile.h"
#include <algorithm>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveStorageNode* node)
    : m_Reader(reader), m_Node(node), m_Position(0)
{
    m_Reader->AddRef();
    m_Reader->OpenFile(true);
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Close()
{
    if (m_Reader != nullptr)
    {
        m_Reader->ReleaseFile();
        m_Reader->Release();
        m_Reader = nullptr;
    }
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Reader == nullptr || position > m_Node->size)
        return false;
    const uint64_t wanted = std::min(size, m_Node->size - position);
    if (wanted == 0)
    {
        m_Position = position;
        return true;
    }
    const bool ok = m_Reader->Read(m_Node->offset + position, wanted, buffer, bytesRead);
    m_Position = ok ? position + bytesRead : position;
    return ok;
}

bool ArchiveReadFile::Read(uint64_t size, void* buffer, uint64_t& bytesRead)
{
    return ReadAt(m_Position, size, buffer, bytesRead);
}

bool ArchiveReadFile::WriteAt(uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::Write(uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::Seek(int64_t offset, int32_t origin)
{
    uint64_t target;
    if (origin == kFileSeekBegin)
        target = uint64_t(offset);
    else if (origin == kFileSeekCurrent)
        target = m_Position + uint64_t(offset);
    else if (origin == kFileSeekEnd)
        target = m_Node->size - uint64_t(offset);
    else
        return false;
    // Unsigned arithmetic: a target before the start wraps and is refused with the rest.
    if (target >= m_Node->size)
        return false;
    m_Position = target;
    return true;
}

bool ArchiveReadFile::SetLength(uint64_t)
{
    return false;
}

uint64_t ArchiveReadFile::Size()
{
    return m_Node->size;
}
