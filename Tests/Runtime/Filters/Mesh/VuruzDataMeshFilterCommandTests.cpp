#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/Meshes/MeshFilterWriter.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"

namespace
{
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunMeshFilterCommand(const std::string& arguments)
{
    const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " meshfilter " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class VuruzDataMeshFilterCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsValid());
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
    }
    void TearDown() override { CleanupObjectUnit(); }

    TempFolder m_Folder;
};
} // namespace

// Without --mesh the file holds the filter at 1 and the quad it names at 2; with --mesh the filter
// alone, naming the given object; the program's bytes are the library's.
TEST_F(VuruzDataMeshFilterCommandTest, WritesTheFilterTheLibraryWrites)
{
    MeshDescription quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    std::string error;
    SerializedFileWriter withQuad;
    ASSERT_TRUE(AddMeshObject(withQuad, 2, quad, &error)) << error;
    ASSERT_TRUE(AddMeshFilterObject(withQuad, 1, MeshFilterDescription{{0, 2}}, &error)) << error;
    ASSERT_EQ(0, RunMeshFilterCommand(m_Folder.File("quad.assets")));
    EXPECT_EQ(withQuad.Write(), ReadBytes(m_Folder.File("quad.assets")));

    SerializedFileWriter named;
    ASSERT_TRUE(AddMeshFilterObject(named, 1, MeshFilterDescription{{1, 5}}, &error)) << error;
    ASSERT_EQ(0, RunMeshFilterCommand(m_Folder.File("named.assets") + " --mesh 1:5"));
    EXPECT_EQ(named.Write(), ReadBytes(m_Folder.File("named.assets")));
}

TEST_F(VuruzDataMeshFilterCommandTest, BadArgumentsFailWithoutAFile)
{
    const char* cases[] = {"--mesh 1", "--mesh x:2", "--mesh 0:0", "--mesh 0:2 --mesh 0:3", "--lod 2"};
    for (const char* arguments : cases)
    {
        const std::string output = m_Folder.File("bad.assets");
        EXPECT_EQ(1, RunMeshFilterCommand(output + " " + arguments)) << arguments;
        EXPECT_TRUE(ReadBytes(output).empty()) << arguments;
    }
}
