#include <gtest/gtest.h>
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// The engine runs its static initialisers at start-up; the test program does the same once.
class StaticInitEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { RunStaticInitializers(); }
};
const ::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new StaticInitEnvironment);
} // namespace
