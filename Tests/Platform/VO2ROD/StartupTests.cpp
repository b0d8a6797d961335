/*
 * Starts the runtime against data folders whose metadata file is missing, cut short, altered or
 * correct, and checks that the correct one is accepted and the rest are refused. GoodFile supplies
 * the bytes, each test damages its own copy, MakeDataFolder puts them on disk, and StartWith
 * points the runtime at that folder before starting it. The reason for a refusal is read from
 * vo2rod_get_startup_error. The accepting test stands last and leaves the runtime started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
// A data folder whose metadata file holds exactly these bytes (no file at all for null).
std::string MakeDataFolder(const std::vector<uint8_t>* bytes)
{
    std::string folder = MakeTemporaryFolder();
    EXPECT_EQ(0, mkdir((folder + "/Metadata").c_str(), 0755));
    // The Metadata folder exists by now in either case, so null leaves just the file itself
    // missing.
    if (bytes != nullptr)
    {
        FILE* file = std::fopen((folder + "/" + MetadataFile::kRelativePath).c_str(), "wb");
        EXPECT_NE(nullptr, file);
        // An empty vector still creates a file of zero bytes, which the length 0 case relies on;
        // there is nothing to write and data() may be null.
        if (!bytes->empty())
            std::fwrite(bytes->data(), 1, bytes->size(), file);
        std::fclose(file);
    }
    return folder;
}

bool StartWith(const std::string& folder)
{
    vo2rod_set_data_dir(folder.c_str());
    return vo2rod_init("VO2ROD Root Domain");
}

std::vector<uint8_t> GoodFile()
{
    return MetadataFile::Serialize(MetadataFile::DescribeCompiledImages({"mscorlib.dll", VUZ_TEST_IMAGE}));
}
} // namespace

TEST(Startup, RefusesAMissingMetadataFile)
{
    EXPECT_FALSE(StartWith(MakeDataFolder(nullptr)));
    EXPECT_NE(std::string::npos, vo2rod_get_startup_error().find("cannot open"));
}

TEST(Startup, RefusesATruncatedMetadataFile)
{
    const std::vector<uint8_t> good = GoodFile();
    // 3 stops inside the four-byte signature, 4 right after it, and size() - 1 loses only the last
    // byte.
    const size_t lengths[] = {0, 3, 4, 15, 16, 20, good.size() / 2, good.size() - 5, good.size() - 1};
    for (size_t length : lengths)
    {
        std::vector<uint8_t> cut(good.begin(), good.begin() + length);
        EXPECT_FALSE(StartWith(MakeDataFolder(&cut))) << "length " << length;
    }
}

TEST(Startup, RefusesDamagedOrForeignMetadata)
{
    const std::vector<uint8_t> good = GoodFile();
    std::vector<uint8_t> badSignature = good;
    badSignature[0] = 'X';
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // The first entry is true to the compiled mscorlib.dll, so the refusal has to come from the
    // second.
    std::vector<uint8_t> unknownImage =
        MetadataFile::Serialize({{"mscorlib.dll", MetadataFile::DescribeCompiledImages({"mscorlib.dll"})[0].classCount,
                                  MetadataFile::DescribeCompiledImages({"mscorlib.dll"})[0].checksum},
                                 {"NotCompiledIn.dll", 1, 0}});
    std::vector<MetadataFile::ImageEntry> otherBuild = MetadataFile::DescribeCompiledImages({"mscorlib.dll"});
    // Flipping one bit gives a different checksum whatever its value was.
    otherBuild[0].checksum ^= 1;
    std::vector<uint8_t> wrongChecksum = MetadataFile::Serialize(otherBuild);
    std::vector<uint8_t> noCorlib = MetadataFile::Serialize(MetadataFile::DescribeCompiledImages({VUZ_TEST_IMAGE}));
    struct Case
    {
        const char* what;
        const std::vector<uint8_t>* bytes;
        // An empty reason matches any error text, since find("") returns 0; such a case checks
        // only the refusal.
        const char* reason;
    };
    const Case cases[] = {
        {"bad signature", &badSignature, "signature"},
        {"flipped bit", &flipped, ""},
        {"trailing byte", &trailing, ""},
        {"image not compiled in", &unknownImage, "NotCompiledIn.dll"},
        {"checksum of another build", &wrongChecksum, "does not match"},
        {"no core library", &noCorlib, "mscorlib.dll"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(StartWith(MakeDataFolder(c.bytes))) << c.what;
        EXPECT_NE(std::string::npos, vo2rod_get_startup_error().find(c.reason))
            << c.what << ": " << vo2rod_get_startup_error();
    }
}

TEST(Startup, AcceptsTheFileDescribingTheCompiledImages)
{
    const std::vector<uint8_t> good = GoodFile();
    std::vector<MetadataFile::ImageEntry> read;
    std::string error;
    std::string folder = MakeDataFolder(&good);
    // Reading the file directly first tells a fault in the format apart from a refused start.
    ASSERT_TRUE(MetadataFile::Read(folder + "/" + MetadataFile::kRelativePath, read, error)) << error;
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("mscorlib.dll", read[0].name);
    EXPECT_EQ(VUZ_TEST_IMAGE, read[1].name);
    EXPECT_TRUE(StartWith(folder)) << vo2rod_get_startup_error();
    EXPECT_TRUE(vo2rod_is_initialized());
    // The literal contains zero bytes, so the length 12 is given; a string comparison would stop
    // at the first zero.
    EXPECT_EQ(0, std::memcmp(good.data(), "VO2M\x01\0\0\0\x02\0\0\0", 12));
}
