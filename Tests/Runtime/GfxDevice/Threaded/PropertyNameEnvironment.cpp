#include <gtest/gtest.h>
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"

namespace
{
// Property names made before the name table exists wait for it by address, which a test's
// temporaries do not survive; so the table comes up before the first test. Its start-up also
// installs the shader layer's look-ups, which tests install themselves when they want them.
class PropertyNameEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ShaderPropertyNames::StaticInitialize();
        UnregisterShaderPropertyLookup();
    }
};
const ::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new PropertyNameEnvironment);
} // namespace
