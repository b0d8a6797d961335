#include <gtest/gtest.h>
#include <fcntl.h>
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
} // namespace
