#include <gtest/gtest.h>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/AssetBundleFileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// As after runtime start: static initialisers have run and the global file system exists, since
// archives and staging folders are opened by path.
class BundleLoadTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RunStaticInitializers();
        CreateFileSystem(kMemFile);
    }
    void TearDown() override
    {
        AssetBundleFileSystem::Destroy();
        DestroyFileSystem();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new BundleLoadTestEnvironment);
} // namespace
