/*
 * Reads and writes a shared data object at a position that belongs to this file alone. Read and
 * Write forward to ReadAt and WriteAt with the current position, and those move it past the bytes
 * handled, so a positioned call also shifts where the next sequential one starts. After Close
 * there is no data object, and reads, writes and length changes answer false.
 */
#include "Runtime/VirtualFileSystem/MemoryFile.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"
#include "Runtime/VirtualFileSystem/MultiBlocksMemoryFileData.h"

MemoryFile::MemoryFile(MemLabelId label, MemoryFileData* data, int32_t mode)
    : m_Data(data), m_Mode(mode), m_Label(label), m_Position(0)
{
    // A new data object starts with a count of 1, which this file takes over; data passed in needs
    // a reference of its own. Close can then release exactly once in both cases.
    if (m_Data != nullptr)
        m_Data->Retain();
    else
        m_Data = VZ_NEW(MultiBlocksMemoryFileData, label)(label, MultiBlocksMemoryFileData::kDefaultBlockSize);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::IsOpen()
{
    return m_Data != nullptr;
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
    {
        m_Data->Release();
        // The cleared pointer makes a second Close, such as the destructor's, do nothing.
        m_Data = nullptr;
    }
    return true;
}

bool MemoryFile::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Data == nullptr || (m_Mode != kFileAccessRead && m_Mode != kFileAccessReadWrite))
        return false;
    bytesRead = m_Data->ReadData(position, size, buffer);
    if (bytesRead != 0)
    {
        m_Position = position + bytesRead;
        return true;
    }
    // Reading nothing is still a success up to the end: with 10 bytes of data, position 10 answers
    // true and 11 false.
    return position <= m_Data->GetDataSize();
}

bool MemoryFile::Read(uint64_t size, void* buffer, uint64_t& bytesRead)
{
    return ReadAt(m_Position, size, buffer, bytesRead);
}

bool MemoryFile::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    if (m_Data == nullptr || m_Mode == kFileAccessRead)
        return false;
    bytesWritten = m_Data->WriteData(position, size, data);
    m_Position = position + bytesWritten;
    return true;
}

bool MemoryFile::Write(uint64_t size, const void* data, uint64_t& bytesWritten)
{
    return WriteAt(m_Position, size, data, bytesWritten);
}

bool MemoryFile::Seek(int64_t offset, int32_t origin)
{
    uint64_t target = 0;
    if (!ComputeSeekTarget(offset, origin, m_Position, Size(), target))
        return false;
    m_Position = target;
    return true;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Data == nullptr || m_Mode == kFileAccessRead)
        return false;
    m_Data->SetDataSize(length);
    return true;
}

uint64_t MemoryFile::Size()
{
    return m_Data != nullptr ? m_Data->GetDataSize() : 0;
}
