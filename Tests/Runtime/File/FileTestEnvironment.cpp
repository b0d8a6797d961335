#include <gtest/gtest.h>
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// The runtime start as the player does it: file system first, then the read manager; shutdown in
// the reverse order.
class FileTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        CreateFileSystem(kMemFile);
        StartAsyncReadManager();
    }
    void TearDown() override
    {
        DestroyAsyncReadManager();
        FileSystem::SetCurrentDirectory("");
        DestroyFileSystem();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new FileTestEnvironment);
} // namespace
