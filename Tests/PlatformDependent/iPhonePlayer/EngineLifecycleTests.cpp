#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Fixtures/GfxDevice/CountingVertexDeclarationCache.h"
#include "Tests/PlatformDependent/iPhonePlayer/PlayerChildRun.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

// The shell's graphics start-up installs the player loop's end of frame as the device's, and its
// clean-up drains it. Start-up changes process-wide state for good, so each test runs in a child.
namespace
{
int32_t SelectOpenGLES3()
{
    return kShellAPIOpenGLES3;
}

// A table that must grow replaces the published one, which waits for the end of frame; it does not
// need the cache any more.
void GrowTable(CountingVertexDeclarationCache& cache)
{
    for (int n = 0; n < 17; ++n)
        cache.GetVertexDeclaration(CountingVertexDeclarationCache::Layout(n));
}

std::string Pending()
{
    return "pending " + std::to_string(DelayedDeletor::GetPendingCount());
}

class EngineLifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, mkdir(DataPath().c_str(), 0755));
        const std::string tool = VURUZ_DATATOOL_PROGRAM;
        const std::string managers = tool + " globalgamemanagers '" + DataPath() + "/globalgamemanagers' > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(managers.c_str()));
        const std::string assets =
            tool + " sharedassets '" + DataPath() + "/globalgamemanagers.assets' > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(assets.c_str()));
    }

    std::string DataPath() const { return m_Folder / "Data"; }
    std::string OutputFile() const { return m_Folder / "events.txt"; }

    // The player's start-up with graphics on OpenGL ES 3 and its first scene (there is none) in a
    // fresh child, then the body; the events go to OutputFile().
    template <typename Body> void RunChild(Body body) const
    {
        const std::string data = DataPath();
        const std::string app = m_Folder.Path();
        RunPlayerChild(OutputFile(),
                       [&]
                       {
                           ShellServiceFunctions shell = {};
                           shell.selectedRenderingAPI = &SelectOpenGLES3;
                           SetShellServiceFunctions(shell);
                           if (!PlayerInitEngineNoGraphics(data.c_str(), app.c_str()) || GetPlayerSettingsPtr() == nullptr)
                               return false;
                           // Frames run the whole loop at once, without the splash's frames first.
                           GetPlayerSettingsPtr()->GetSplashScreenSettings().m_ShowSplashScreen = false;
                           iPhonePlayerInitGraphics();
                           iPhonePlayerLoadApplication();
                           return body();
                       });
    }

    TemporaryFolder m_Folder;
};
} // namespace

TEST_F(EngineLifecycleTest, AReplacedDeclarationTableIsFreedAtTheSecondEndOfFrameOfThePlayerLoop)
{
    RunChild(
        []
        {
            {
                CountingVertexDeclarationCache cache(kGfxThreadingModeThreaded);
                GrowTable(cache);
                Event("kept by the cache " + std::to_string(cache.GetConcurrentCache().GetUnqueuedTableCount()));
            }
            Event(Pending());
            for (int frame = 1; frame <= 3; ++frame)
            {
                iPhonePlayerFrameStep(true);
                Event(Pending());
            }
            iPhonePlayerCleanup();
            return true;
        });
    EXPECT_EQ("kept by the cache 0\npending 1\npending 1\npending 0\npending 0\n", ReadChildEvents(OutputFile()));
}

// What still waits at shutdown runs while the device is up: a replaced table is freed, and a mesh
// gone while a node held it has its device buffers deleted even though the node never let go.
TEST_F(EngineLifecycleTest, CleanUpDrainsTheEndOfFrameQueueWhileTheDeviceIsUp)
{
    RunChild(
        []
        {
            {
                CountingVertexDeclarationCache cache(kGfxThreadingModeThreaded);
                GrowTable(cache);
            }
            Object* object =
                Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemGeometry, kCreateObjectDefault);
            object->ResetFields();
            Mesh& mesh = static_cast<Mesh&>(*object);
            const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
            mesh.SetVertices(positions, 3);
            const uint32_t indices[3] = {0, 1, 2};
            mesh.SetTriangles(0, kPrimitiveTriangles, indices, 3, true, 0);
            MeshRenderingData node;
            node.Init(mesh, nullptr, nullptr, nullptr);
            MeshBuffers& held = *node.meshBuffers;
            Event(held.indexBuffer != nullptr && held.vertexStreams[0].buffer != nullptr ? "node draws" : "no buffers");
            DeleteObject(&mesh);
            Event(Pending());

            iPhonePlayerCleanup();
            Event(Pending());
            Event(GetGfxEndOfFrameQueue() == nullptr ? "queue removed" : "queue left");
            Event(held.indexBuffer == nullptr && held.vertexStreams[0].buffer == nullptr ? "buffers deleted"
                                                                                           : "buffers left");
            Event("node's reference " + std::to_string(held.GetRefCount()));
            node.Release();
            return true;
        });
    EXPECT_EQ("node draws\npending 1\npending 0\nqueue removed\nbuffers deleted\nnode's reference 1\n",
              ReadChildEvents(OutputFile()));
}
