#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <string>
#include "Runtime/VirtualFileSystem/MappedFileBytes.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return bytes;
}

class MappedFile
{
public:
    explicit MappedFile(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~MappedFile() { close(m_Descriptor); }
    int Descriptor() const { return m_Descriptor; }

private:
    int m_Descriptor;
};

TEST(MappedFileBytes, CopiesRangesInsideTheFileAndRefusesOthers)
{
    TemporaryFolder folder;
    const std::string bytes = Pattern(3 * 4096 + 100);
    const std::string path = folder / "data.bin";
    WriteTestFile(path, bytes);
    MappedFile file(path);
    MappedFileBytes mapped;
    ASSERT_TRUE(mapped.Map(file.Descriptor()));
    EXPECT_EQ(bytes.size(), mapped.GetSize());
    const struct
    {
        uint64_t offset;
        uint64_t size;
        bool inside;
    } cases[] = {{0, bytes.size(), true}, {4090, 20, true},   {bytes.size() - 1, 1, true}, {bytes.size(), 0, true},
                 {0, bytes.size() + 1, false}, {bytes.size(), 1, false}, {~uint64_t(0), 2, false}};
    for (const auto& c : cases)
    {
        std::string out(c.inside ? c.size : 0, '\0');
        EXPECT_EQ(c.inside, mapped.Copy(c.offset, c.size, &out[0])) << c.offset << "+" << c.size;
        if (c.inside)
        {
            EXPECT_TRUE(out == bytes.substr(c.offset, c.size)) << c.offset << "+" << c.size;
        }
    }

    WriteTestFile(folder / "empty.bin", "");
    MappedFile empty(folder / "empty.bin");
    EXPECT_FALSE(mapped.Map(empty.Descriptor()));
    EXPECT_FALSE(mapped.IsMapped());
    EXPECT_FALSE(mapped.Map(-1));
}

TEST(MappedFileBytes, AFileCutShortUnderTheMappingFailsTheCopyInsteadOfFaulting)
{
    TemporaryFolder folder;
    const std::string bytes = Pattern(8 * 4096);
    const std::string path = folder / "data.bin";
    WriteTestFile(path, bytes);
    MappedFile file(path);
    MappedFileBytes mapped;
    ASSERT_TRUE(mapped.Map(file.Descriptor()));
    ASSERT_EQ(0, truncate(path.c_str(), 4096));

    std::string out(bytes.size(), '\0');
    EXPECT_FALSE(mapped.Copy(0, bytes.size(), &out[0]));
    EXPECT_FALSE(mapped.Copy(5 * 4096, 10, &out[0]));
    // The pages still in the file read as before, and the guard is ready for the next fault.
    EXPECT_TRUE(mapped.Copy(0, 4096, &out[0]));
    EXPECT_TRUE(out.compare(0, 4096, bytes, 0, 4096) == 0);
    EXPECT_FALSE(mapped.Copy(7 * 4096, 4096, &out[0]));
}
TEST(MappedFileBytes, AHeldRangeIsNeverConfirmedPastTheEndOfAFileCutShortUnderTheMapping)
{
    TemporaryFolder folder;
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const std::string bytes = Pattern(size_t(8 * page + 50));
    const std::string path = folder / "data.bin";
    WriteTestFile(path, bytes);
    MappedFile file(path);
    MappedFileBytes mapped;
    ASSERT_TRUE(mapped.Map(file.Descriptor()));
    // Whether the range may be taken from the mapping while the file is whole, and once it is cut
    // to 5 pages and 100 bytes.
    const struct
    {
        uint64_t offset;
        uint64_t size;
        bool whole;
        bool cut;
    } cases[] = {
        {0, page, true, true},
        {page + 7, 3 * page, true, true},
        {5 * page, 100, true, false},       // ends on the page that holds the new end
        {5 * page + 50, 100, true, false},  // the new end falls inside the range, on one page
        {5 * page, page, true, false},      // the rest of that page reads as zeros
        {4 * page, 3 * page, true, false},  // pages wholly past the new end fault
        {7 * page, 100, true, false},
        {8 * page, 50, false, false},       // ends on the mapping's last page: nothing after it answers
        {0, bytes.size() + 1, false, false},
    };
    for (const bool cutShort : {false, true})
    {
        if (cutShort)
        {
            ASSERT_EQ(0, truncate(path.c_str(), static_cast<off_t>(5 * page + 100)));
        }
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.size) + (cutShort ? " cut" : ""));
            std::string out(size_t(c.size), '\0');
            const bool copied = mapped.CopyHeldRange(c.offset, c.size, &out[0]);
            EXPECT_EQ(cutShort ? c.cut : c.whole, copied);
            if (copied)
            {
                EXPECT_TRUE(out == bytes.substr(size_t(c.offset), size_t(c.size)));
            }
        }
    }
}

TEST(MappedFileBytes, TheCurrentFileSizeFollowsTheMappedFileAsItShrinksAndGrows)
{
    TemporaryFolder folder;
    const std::string path = folder / "data.bin";
    WriteTestFile(path, Pattern(3 * 4096));
    MappedFile file(path);
    MappedFileBytes mapped;
    EXPECT_EQ(0u, mapped.GetCurrentFileSize());
    ASSERT_TRUE(mapped.Map(file.Descriptor()));
    EXPECT_EQ(3u * 4096, mapped.GetCurrentFileSize());
    ASSERT_EQ(0, truncate(path.c_str(), 100));
    EXPECT_EQ(100u, mapped.GetCurrentFileSize());
    ASSERT_EQ(0, truncate(path.c_str(), 5 * 4096));
    EXPECT_EQ(5u * 4096, mapped.GetCurrentFileSize());
    // The mapping keeps the size it was made with.
    EXPECT_EQ(3u * 4096, mapped.GetSize());
    mapped.Unmap();
    EXPECT_EQ(0u, mapped.GetCurrentFileSize());
}

TEST(MappedFileBytes, ACaughtFaultLeavesTheThreadsSignalMaskAsItWas)
{
    TemporaryFolder folder;
    const std::string path = folder / "data.bin";
    WriteTestFile(path, Pattern(4 * 4096));
    MappedFile file(path);
    MappedFileBytes mapped;
    ASSERT_TRUE(mapped.Map(file.Descriptor()));
    ASSERT_EQ(0, truncate(path.c_str(), 4096));

    // With and without another signal blocked by the caller: it stays as the caller set it, and
    // SIGBUS is not left blocked (a blocked fault would end the process at the next one).
    for (const bool blockUser : {false, true})
    {
        sigset_t before;
        sigemptyset(&before);
        if (blockUser)
            sigaddset(&before, SIGUSR2);
        ASSERT_EQ(0, pthread_sigmask(SIG_SETMASK, &before, nullptr));
        std::string out(4096, '\0');
        for (int fault = 0; fault < 3; ++fault)
            EXPECT_FALSE(mapped.Copy(2 * 4096, 16, &out[0]));
        sigset_t after;
        ASSERT_EQ(0, pthread_sigmask(SIG_SETMASK, nullptr, &after));
        EXPECT_EQ(blockUser, sigismember(&after, SIGUSR2) == 1);
        EXPECT_EQ(0, sigismember(&after, SIGBUS));
        EXPECT_TRUE(mapped.Copy(0, 4096, &out[0]));
    }
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
}
} // namespace
