/*
 * Serves a byte range of a regular file through positional reads. The open function checks the
 * file and fixes the range, then the source owns the descriptor until it is destroyed.
 */
#include "Platform/Media/MediaByteSource.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class FileByteSource : public MediaByteSource
{
public:
    FileByteSource(int fd, uint64_t offset, uint64_t size) : m_Fd(fd), m_Offset(offset), m_Size(size) {}
    ~FileByteSource() override { ::close(m_Fd); }

    uint64_t GetSize() const override { return m_Size; }
    size_t ReadAt(uint64_t offset, void* destination, size_t count) const override
    {
        count = CountInside(m_Size, offset, count);
        size_t done = 0;
        while (done < count)
        {
            // pread leaves the shared file position alone, so threads can read at once; it may
            // return fewer bytes than asked, hence the loop.
            const ssize_t got = ::pread(m_Fd, static_cast<char*>(destination) + done, count - done,
                                        off_t(m_Offset + offset + done));
            if (got <= 0)
                break;
            done += size_t(got);
        }
        return done;
    }

private:
    int m_Fd;
    uint64_t m_Offset;
    uint64_t m_Size;
};
} // namespace

std::shared_ptr<MediaByteSource> OpenMediaFileByteSource(const std::string& path, uint64_t offset, uint64_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info = {};
    // No source owns the descriptor yet, so it is closed here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return nullptr;
    }
    const uint64_t fileSize = uint64_t(info.st_size);
    const uint64_t available = offset < fileSize ? fileSize - offset : 0;
    // With a 100-byte file, offset 40 and size 90, the source covers 60 bytes.
    return std::make_shared<FileByteSource>(fd, offset, size == 0 || size > available ? available : size);
}
