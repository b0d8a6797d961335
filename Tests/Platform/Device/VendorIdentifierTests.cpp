/*
 * Checks that the vendor identifier is kept in a file in the library folder and shared by later
 * runs of the application. The fixture points the shell's library path at a temporary folder, and
 * a helper program started with the same folder plays the other run. Tests compare the identifier
 * seen in this process, the one the helper prints and the text in the stored file. A final test
 * covers the UUID text form that these comparisons rely on.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include "Platform/Device/UUIDText.h"
#include "Platform/Device/VendorIdentifier.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

namespace
{
// LibraryFolder reads this whenever it is called, so a test can move or clear the library folder
// halfway through.
std::string s_LibraryFolder;

core::string LibraryFolder()
{
    return core::string(s_LibraryFolder.c_str());
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    // The marker tells an absent file from an empty one, which is a malformed identifier in its
    // own right.
    return ReadTestFile(path, text) ? text : "(missing)";
}

// The application's library folder is a temporary one, as the shell would report it.
class VendorIdentifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_LibraryFolder = m_Library.Path();
        ShellPathFunctions functions = {};
        functions.libraryPath = &LibraryFolder;
        m_Previous = SetShellPathFunctions(functions);
    }
    void TearDown() override
    {
        SetShellPathFunctions(m_Previous);
        // Availability is process-wide and would otherwise stay off for the tests that follow.
        SetVendorIdentifierAvailable(true);
    }

    // What another run of the application with this library folder gets.
    static std::string RunAnotherProcess(const std::string& library)
    {
        // The quotes keep a path with spaces in one piece. They also pass an empty folder on as an
        // empty argument, which the helper needs because it insists on exactly one.
        const std::string command = std::string("'") + VURUZ_VENDOR_IDENTIFIER_HELPER + "' '" + library + "'";
        FILE* output = ::popen(command.c_str(), "r");
        if (output == nullptr)
            return "(no helper)";
        std::string text;
        char buffer[128];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), output)) > 0)
            text.append(buffer, got);
        // The helper exits with 2 on wrong usage. The bracketed texts returned on failure are not
        // UUIDs, so they fail the callers' checks and show up in the message.
        if (::pclose(output) != 0)
            return "(helper failed)";
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    std::string StoredFile() const { return m_Library / kVendorIdentifierFileName; }

    TemporaryFolder m_Library;
    ShellPathFunctions m_Previous = {};
};

TEST_F(VendorIdentifierTest, EveryRunOfTheApplicationGetsTheSameIdentifier)
{
    // The other process comes first: this one must find what it stored, not make its own.
    const std::string first = RunAnotherProcess(m_Library.Path());
    ASSERT_TRUE(IsUUIDText(first.c_str())) << first;
    EXPECT_EQ(first, GetVendorIdentifier().c_str());
    EXPECT_EQ(first, RunAnotherProcess(m_Library.Path()));
    // The stored form is the identifier and one newline, nothing else.
    EXPECT_EQ(first + "\n", ReadFile(StoredFile()));

    // Another application (another library folder) has its own.
    TemporaryFolder other;
    const std::string second = RunAnotherProcess(other.Path());
    EXPECT_TRUE(IsUUIDText(second.c_str())) << second;
    EXPECT_NE(first, second);
}

TEST_F(VendorIdentifierTest, AMalformedStoredIdentifierIsReplaced)
{
    const std::string valid = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    // Most of these miss the stored form by one detail: lower case, a digit short, no final
    // newline, a second line, or a plus sign for a hyphen. None of them may be repaired into the
    // valid identifier.
    const char* const contents[] = {
        "",
        "not an identifier\n",
        "e621e1f8-c36c-495a-93fc-0c247a3e6e5f\n",
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5\n",
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5F\nE621E1F8-C36C-495A-93FC-0C247A3E6E5F\n",
        "E621E1F8+C36C-495A-93FC-0C247A3E6E5F\n",
    };
    for (const char* content : contents)
    {
        ASSERT_TRUE(WriteTestFile(StoredFile(), content));
        // The file is rewritten between calls in the same process, so this also shows that an
        // answer given earlier does not hide what is stored now.
        const std::string identifier = GetVendorIdentifier().c_str();
        EXPECT_TRUE(IsUUIDText(identifier.c_str())) << content;
        EXPECT_NE(valid, identifier) << content;
        EXPECT_EQ(identifier + "\n", ReadFile(StoredFile())) << content;
        // The replacement must have been written to the file, since the other process can learn of
        // it nowhere else.
        EXPECT_EQ(identifier, RunAnotherProcess(m_Library.Path())) << content;
    }
    // A well-formed one is kept as it is.
    ASSERT_TRUE(WriteTestFile(StoredFile(), valid + "\n"));
    EXPECT_EQ(valid, GetVendorIdentifier().c_str());
    EXPECT_EQ(valid + "\n", ReadFile(StoredFile()));
}

TEST_F(VendorIdentifierTest, WithoutALibraryFolderEachProcessHasItsOwn)
{
    s_LibraryFolder.clear();
    const std::string own = GetVendorIdentifier().c_str();
    ASSERT_TRUE(IsUUIDText(own.c_str())) << own;
    // With nowhere to store it, the identifier still has to stay the same for the life of the
    // process.
    EXPECT_EQ(own, GetVendorIdentifier().c_str());
    const std::string other = RunAnotherProcess("");
    EXPECT_TRUE(IsUUIDText(other.c_str())) << other;
    EXPECT_NE(own, other);

    // A library folder that is not there cannot keep one either; nothing is made up in its place.
    s_LibraryFolder = m_Library / "Missing";
    // The process falls back on the identifier it already used without a folder, and the missing
    // folder is not created.
    EXPECT_EQ(own, GetVendorIdentifier().c_str());
    struct stat info;
    EXPECT_NE(0, ::stat(s_LibraryFolder.c_str(), &info));
}

TEST_F(VendorIdentifierTest, ADeviceWithoutOneAnswersNone)
{
    SetVendorIdentifierAvailable(false);
    EXPECT_TRUE(GetVendorIdentifier().empty());
    // Answering with none must not leave a file behind either.
    EXPECT_EQ("(missing)", ReadFile(StoredFile()));
    SetVendorIdentifierAvailable(true);
    EXPECT_TRUE(IsUUIDText(GetVendorIdentifier()));
}

TEST(UUIDTextTest, SixteenBytesInTheSystemsForm)
{
    // The bytes are written in order as upper-case hex, in groups of 4, 2, 2, 2 and 6.
    const uint8_t bytes[16] = {0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A,
                               0x93, 0xFC, 0x0C, 0x24, 0x7A, 0x3E, 0x6E, 0x5F};
    EXPECT_STREQ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F", UUIDTextFromBytes(bytes).c_str());
    const core::string fresh = MakeRandomUUIDText();
    EXPECT_TRUE(IsUUIDText(fresh));
    // Version 4, variant 10.
    EXPECT_EQ('4', fresh[14]);
    EXPECT_NE(nullptr, std::strchr("89AB", fresh[19]));
    EXPECT_NE(std::string(fresh.c_str()), MakeRandomUUIDText().c_str());
}
} // namespace
