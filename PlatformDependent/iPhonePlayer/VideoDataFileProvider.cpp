/*
 * Maps positions in a clip onto a larger file by adding m_Offset and cutting each read at m_Size.
 * Init fixes both limits after opening the file, and the reads and seeks rely on them. Without an
 * open file, reads give 0 bytes and Seek gives false.
 */
#include "PlatformDependent/iPhonePlayer/VideoDataFileProvider.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileSystemBackend.h"

VideoDataFileProvider::VideoDataFileProvider() : m_Path(kMemVideo)
{
}

VideoDataFileProvider::~VideoDataFileProvider()
{
    CloseFile();
}

void VideoDataFileProvider::CloseFile()
{
    if (m_File == nullptr)
        return;
    m_File->Close();
    VZ_DELETE(m_File, kMemVideo);
    m_File = nullptr;
}

bool VideoDataFileProvider::HasOpenFile() const
{
    return m_File != nullptr && m_File->IsOpen();
}

bool VideoDataFileProvider::Init(const char* path, uint64_t offset, uint64_t size)
{
    CloseFile();
    // Cleared before the open, so a failed Init leaves an empty range rather than the previous
    // clip's size.
    m_Size = 0;
    m_File = VZ_NEW(File, kMemVideo)();
    // A failed open keeps the File until destruction; every read checks that it is open.
    if (path == nullptr || !m_File->Open(path, kFileReadMode, kFileOpenFlagNone))
        return false;
    const int64_t length = std::max<int64_t>(m_File->GetSize(), 0);
    const uint64_t fileLength = static_cast<uint64_t>(length);
    m_Offset = std::min(offset, fileLength);
    const uint64_t available = fileLength - m_Offset;
    // In a 1000-byte file, offset 900 leaves 100 available: size 50 is kept, while 0 or 200
    // becomes 100. Comparing with what is available avoids an offset + size sum that could
    // overflow.
    m_Size = size > 0 && size <= available ? size : available;
    m_Path = path;
    // Comes last because Seek uses the new m_Offset and m_Size.
    Seek(0);
    return true;
}

uint64_t VideoDataFileProvider::Read(uint64_t count, void* buffer)
{
    if (!HasOpenFile())
        return 0;
    const uint64_t position = GetPosition();
    const uint64_t n = std::min(m_Size > position ? m_Size - position : 0, count);
    // Positioned at the file's own position: the accessor's cursor does not follow positioned reads.
    return n == 0 ? 0 : m_File->Read(m_File->GetPosition(), n, buffer);
}

uint64_t VideoDataFileProvider::ReadAt(uint64_t position, uint64_t count, void* buffer)
{
    if (position >= m_Size || !HasOpenFile())
        return 0;
    // The check above keeps the subtraction from wrapping: in a 100-byte range, 20 bytes asked at
    // 90 become 10.
    return m_File->Read(m_Offset + position, std::min(m_Size - position, count), buffer);
}

bool VideoDataFileProvider::Seek(uint64_t position)
{
    if (!HasOpenFile())
        return false;
    // A read of nothing is how the file's position is set.
    m_File->Read(m_Offset + std::min(position, m_Size), 0, nullptr);
    return true;
}

uint64_t VideoDataFileProvider::GetPosition() const
{
    if (!HasOpenFile())
        return 0;
    const uint64_t position = m_File->GetPosition();
    return position > m_Offset ? position - m_Offset : 0;
}
