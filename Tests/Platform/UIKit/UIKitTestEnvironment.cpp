#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
// A global, so a test that exits the process (Terminate) leaves it reachable rather than leaked.
TemporaryFolder* s_Home = nullptr;

// Nothing here should touch the user's folders; if anything does, it lands in a temporary one.
class UIKitTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        s_Home = new TemporaryFolder();
        ::setenv("HOME", s_Home->Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (*s_Home / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (*s_Home / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (*s_Home / "config").c_str(), 1);
    }
    void TearDown() override
    {
        delete s_Home;
        s_Home = nullptr;
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new UIKitTestEnvironment);
} // namespace
