#include <gtest/gtest.h>
#include <memory>
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Platform/Foundation/FoundationTestEnvironment.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
// The file system exists as the runtime start leaves it, and no test can reach the user's real
// folders: home and every data, cache and application folder point into a temporary folder.
class FoundationTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_Home = std::make_unique<TemporaryFolder>();
        m_Environment = std::make_unique<ScopedEnvironment>();
        m_Environment->Set("HOME", m_Home->Path().c_str());
        m_Environment->Set("XDG_DATA_HOME", (*m_Home / "data").c_str());
        m_Environment->Set("XDG_CACHE_HOME", (*m_Home / "cache").c_str());
        m_Environment->Set("XDG_CONFIG_HOME", (*m_Home / "config").c_str());
        m_Environment->Set("VURUZ_BUNDLE_PATH", (*m_Home / "bundle").c_str());
        m_Environment->Set("VURUZ_LIBRARY_PATH", nullptr);
        m_Environment->Set("VURUZ_CACHES_PATH", nullptr);
        m_Environment->Set("VURUZ_DOCUMENTS_PATH", nullptr);
        CreateFileSystem(kMemFile);
    }
    void TearDown() override
    {
        DestroyFileSystem();
        m_Environment.reset();
        m_Home.reset();
    }

private:
    // Owned, so that a test process that exits inside a test (a death test's child) still frees them.
    std::unique_ptr<TemporaryFolder> m_Home;
    std::unique_ptr<ScopedEnvironment> m_Environment;
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new FoundationTestEnvironment);
} // namespace
