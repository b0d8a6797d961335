/*
 * Runs the data tool's meshfilter command and compares the file it writes with bytes built in this
 * process by the library's own writers. Bad arguments must give exit code 1 and leave no output
 * behind. Each test works in its own temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Tools/DataTool/DataToolTestSupport.h"
#include "Tools/DataTool/Meshes/MeshFilterWriter.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"

namespace
{
class VuruzDataMeshFilterCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsValid());
        RestartTestEngine(EngineStart::kTypes);
    }
    void TearDown() override { CleanupObjectUnit(); }

    TempFolder m_Folder;
};
} // namespace

// Without --mesh the file holds the filter at 1 and the quad it names at 2; with --mesh the filter
// alone, naming the given object; the program's bytes are the library's.
TEST_F(VuruzDataMeshFilterCommandTest, WritesTheFilterTheLibraryWrites)
{
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2. Since whole
    // files are compared, these values and their order must match the quad the command makes.
    MeshDescription quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    std::string error;
    SerializedFileWriter withQuad;
    ASSERT_TRUE(AddMeshObject(withQuad, 2, quad, &error)) << error;
    ASSERT_TRUE(AddMeshFilterObject(withQuad, 1, MeshFilterDescription{{0, 2}}, &error)) << error;
    ASSERT_EQ(0, RunDataToolQuietly("meshfilter " + m_Folder.File("quad.assets")));
    EXPECT_EQ(withQuad.Write(), ReadTestFileBytes(m_Folder.File("quad.assets")));

    SerializedFileWriter named;
    // The pair {1, 5} is what the argument 1:5 below has to be parsed into.
    ASSERT_TRUE(AddMeshFilterObject(named, 1, MeshFilterDescription{{1, 5}}, &error)) << error;
    ASSERT_EQ(0, RunDataToolQuietly("meshfilter " + m_Folder.File("named.assets") + " --mesh 1:5"));
    EXPECT_EQ(named.Write(), ReadTestFileBytes(m_Folder.File("named.assets")));
}

TEST_F(VuruzDataMeshFilterCommandTest, BadArgumentsFailWithoutAFile)
{
    // In order: no colon, a part that is not a number, object 0, the option given twice, and an
    // unknown option.
    const char* cases[] = {"--mesh 1", "--mesh x:2", "--mesh 0:0", "--mesh 0:2 --mesh 0:3", "--lod 2"};
    for (const char* arguments : cases)
    {
        const std::string output = m_Folder.File("bad.assets");
        EXPECT_EQ(1, RunDataToolQuietly("meshfilter " + output + " " + arguments)) << arguments;
        // All cases share one path, so a file left by any of them would be seen here.
        EXPECT_TRUE(ReadTestFileBytes(output).empty()) << arguments;
    }
}
