/*
 * Writes the managed metadata file, once through the library call and once through the tool
 * program, and puts it through the same read and verify steps as the runtime. Refusals are checked
 * by their error text, by the absence of a file and by the exit status.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <string>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/ManagedMetadataWriter.h"

namespace
{
// Gives the exit status, or -1 when the program did not exit normally, so a crash matches neither
// 0 nor 1. Error output is discarded.
int RunProgram(const std::string& arguments)
{
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the runtime's start-up checks: the file reads back and matches this program's images.
void ExpectAccepted(const std::string& managedFolder)
{
    std::vector<MetadataFile::ImageEntry> images;
    std::string error;
    // Start-up links the class records before it checks the file.
    ASSERT_TRUE(ClassRegistry::Get().Link(error)) << error;
    ASSERT_TRUE(MetadataFile::Read(managedFolder + "/" + MetadataFile::kRelativePath, images, error)) << error;
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ("mscorlib.dll", images[0].name);
    EXPECT_TRUE(MetadataFile::Verify(images, error)) << error;
}
} // namespace

TEST(ManagedMetadataWriter, WritesAFileTheRuntimeAccepts)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The test creates neither of these two nested folders, so the writer has to.
    const std::string managed = folder.File("Data/Managed");
    std::string error;
    ASSERT_TRUE(WriteManagedMetadata(managed, {"mscorlib.dll"}, error)) << error;
    ExpectAccepted(managed);
}

TEST(ManagedMetadataWriter, RefusesAnImageThatIsNotCompiledIn)
{
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(WriteManagedMetadata(folder.File("Managed"), {"mscorlib.dll", "Nowhere.dll"}, error));
    EXPECT_EQ("image 'Nowhere.dll' is not compiled into this program", error);
    // One unknown name refuses the whole request: no file is left behind, although mscorlib.dll
    // comes first and is valid.
    EXPECT_FALSE(std::ifstream(folder.File("Managed") + "/" + MetadataFile::kRelativePath).good());
}

TEST(ManagedMetadataWriter, ProgramWritesTheFileAndFailsOnUnknownImages)
{
    TempFolder folder;
    const std::string managed = folder.File("Managed");
    EXPECT_EQ(0, RunProgram("metadata " + managed + " mscorlib.dll"));
    ExpectAccepted(managed);
    EXPECT_EQ(1, RunProgram("metadata " + folder.File("Other") + " Nowhere.dll"));
    // An empty image list counts as an error too, not as an empty file.
    EXPECT_EQ(1, RunProgram("metadata " + folder.File("Other")));
}
