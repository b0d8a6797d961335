#include <gtest/gtest.h>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// As after runtime start: static initialisers have run (the CRC table is one) and the global file
// system exists, since the writer opens its files by path.
class ArchiveTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RunStaticInitializers();
        CreateFileSystem(kMemFile);
    }
    void TearDown() override { DestroyFileSystem(); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ArchiveTestEnvironment);
} // namespace
