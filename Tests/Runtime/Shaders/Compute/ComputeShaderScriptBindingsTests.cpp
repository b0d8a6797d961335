/*
 * Checks the static entry points that turn names into numbers for scripts: kernel names into
 * indices and property names into IDs. A failed kernel look-up reports twice, once in the log
 * against the shader's instance ID and once through the message the caller passes in.
 */
#include <string>
#include <vector>
#include "Runtime/Shaders/ComputeShaderScriptBindings.h"
#include "Tests/Runtime/Shaders/Compute/ComputeTestSupport.h"

namespace
{
class ComputeShaderScriptingTest : public ComputeTest
{
};
} // namespace

TEST_F(ComputeShaderScriptingTest, FindKernelNamesTheMissingKernelTwice)
{
    ComputeShader& shader = NewComputeShader("Blur");
    ComputeShaderVariant variant;
    variant.targetRenderer = kGfxRendererMetal;
    variant.kernels.push_back(MakeKernel("Main"));
    variant.kernels.push_back(MakeKernel("Second"));
    shader.GetVariants().push_back(variant);
    // An index is the kernel's position in the variant's list, so "Second" is 1.
    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);

    core::string message;
    EXPECT_EQ(1, ComputeShaderScripting::FindKernel(shader, "Second", message));
    EXPECT_TRUE(message.empty());

    struct Case
    {
        const char* name;
        const char* logged;
        const char* raised;
    };
    // The raised text ends with a full stop and the logged one does not; a null name fails like an
    // unknown one.
    const Case cases[] = {{"Missing", "Kernel 'Missing' not found", "Kernel 'Missing' not found."},
                          {nullptr, "Kernel '<noninit>' not found", "Kernel '<noninit>' not found."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        ComputeLog log;
        message.clear();
        EXPECT_EQ(-1, ComputeShaderScripting::FindKernel(shader, c.name, message));
        EXPECT_EQ(c.raised, std::string(message.c_str()));
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(c.logged, log.entries[0].message);
        EXPECT_EQ(kLogModeError, log.entries[0].mode);
        EXPECT_EQ(shader.GetInstanceID(), log.entries[0].instanceID);
    }
}

TEST_F(ComputeShaderScriptingTest, PropertyToIDRegistersEachNameOnce)
{
    EXPECT_EQ(-1, ShaderScripting::PropertyToID(nullptr));
    const int32_t first = ShaderScripting::PropertyToID("_ScriptOnlyName");
    EXPECT_NE(-1, first);
    EXPECT_EQ(first, ShaderScripting::PropertyToID("_ScriptOnlyName"));
    EXPECT_NE(first, ShaderScripting::PropertyToID("_AnotherScriptName"));
    // The ID is an index into the table of names, so setting it by hand must lead back to the same
    // text.
    FastPropertyName name;
    name.index = first;
    EXPECT_STREQ("_ScriptOnlyName", name.GetName());
}
