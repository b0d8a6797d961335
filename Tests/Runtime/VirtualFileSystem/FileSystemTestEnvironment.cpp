#include <gtest/gtest.h>
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// Every test here runs with the global file system in place, as the runtime start leaves it.
class FileSystemTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { CreateFileSystem(kMemFile); }
    void TearDown() override
    {
        FileSystem::SetCurrentDirectory("");
        DestroyFileSystem();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new FileSystemTestEnvironment);
} // namespace
