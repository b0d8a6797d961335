/*
 * Tests the life of a shader object: loading from the resource file, falling back to the error
 * shader, losing subshaders when programs fail, and being cloned or searched by tag. Failures at
 * draw time and queued requests are handled in two steps: the pass is marked broken or the shader
 * is queued, possibly on a job thread, and a later Shader::HandleErrors changes the shader. Those
 * tests therefore look at a shader after that call and count material rebuilds to see whether any
 * work was done.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Shaders/Objects/ShaderObjectTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
int s_MaterialRebuilds = 0;
void CountRebuild(bool)
{
    ++s_MaterialRebuilds;
}

// Indices are not checked. HandleErrors can remove subshaders and so shift the indices, which is
// why the tests fetch the pass anew instead of keeping the reference.
ShaderFormPass& PassOf(Shader& shader, int subShader, int pass = 0)
{
    return *shader.GetShaderFormShader()->m_SubShaders[static_cast<size_t>(subShader)]->m_Passes[static_cast<size_t>(pass)];
}

// Applies the pass with no keywords while program creation fails: the lazily made variant of the
// vertex stage fails, and with it the variant set without keywords, which was the fragment stage's
// only one; the pass breaks and the draw borrows the error shader's programs.
void DrawWithFailingPrograms(Shader& shader, ShaderFormPass& pass)
{
    ShaderPassContext context;
    ShaderObjectTest::failPrograms = true;
    ApplyPass(pass, 0, nullptr, context, &shader, 0, nullptr, nullptr, nullptr);
    ShaderObjectTest::failPrograms = false;
}

using ShaderTest = ShaderObjectTest;
} // namespace

TEST_F(ShaderTest, BuiltinShadersComeFromTheResourceFile)
{
    Shader* error = Shader::GetDefault();
    ASSERT_NE(nullptr, error);
    EXPECT_STREQ("Hidden/InternalErrorShader", error->GetShaderName());
    EXPECT_EQ(error->GetShaderFormShader(), Shader::GetErrorShaderForm());
    EXPECT_EQ(error, Shader::GetDefault());
    Shader* clear = Shader::GetClearShader();
    ASSERT_NE(nullptr, clear);
    ASSERT_NE(nullptr, clear->GetShaderFormShader());
    EXPECT_EQ(8u, clear->GetShaderFormShader()->m_SubShaders[0]->m_Passes.size());

    // Unloading the error shader forgets it; the next request loads it again onto the same error form.
    ShaderFormShader* form = Shader::GetErrorShaderForm();
    GetBuiltinResourceTable().UnloadResource(Shader::GetStaticType(), core::string("Internal-ErrorShader.shader"));
    // Asks without loading; GetDefault here would bring the shader back and hide that it was
    // forgotten.
    EXPECT_EQ(nullptr, Shader::GetDefaultIfLoaded());
    Shader* again = Shader::GetDefault();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(form, again->GetShaderFormShader());
}

TEST_F(ShaderTest, UnsupportedShaderUsesTheErrorForm)
{
    // Loaded up front, so its form is there to fall back to.
    ASSERT_NE(nullptr, Shader::GetDefault());
    SerializedShader serialized;
    // Neither subshader has a fragment program.
    serialized.m_SubShaders.push_back(SubShader({Pass("A", {{}}, {})}));
    serialized.m_SubShaders.push_back(SubShader({Pass("B", {{}}, {})}));
    // Placed before MakeShader, because support is decided while the shader awakes and the
    // messages come then.
    TestLogRecorder log;
    Shader& shader = MakeShader("Test/Unsupported", serialized);
    const std::string console = log.Text();
    const std::string warning = "WARNING: Shader Unsupported: 'Test/Unsupported' - Setting to default shader.\n";
    ASSERT_NE(std::string::npos, console.find(warning)) << console;
    // The builder's message is a line of its own, before the warning.
    EXPECT_NE(std::string::npos, console.find("ERROR: Shader Shader is not supported on this GPU (none of "
                                              "subshaders/fallbacks are suitable)\n" + warning))
        << console;
    EXPECT_FALSE(shader.IsSupported());
    EXPECT_EQ(Shader::GetDefault()->GetShaderFormShader(), shader.GetShaderFormShader());
    EXPECT_EQ(nullptr, shader.GetParsedForm());
}

TEST_F(ShaderTest, FailingProgramsDropSubShadersAtTheNextHandleErrors)
{
    ASSERT_NE(nullptr, Shader::GetDefault());
    SetShaderMaterialHooks(ShaderMaterialHooks{&CountRebuild, nullptr});
    s_MaterialRebuilds = 0;
    Shader::HandleErrors();
    EXPECT_EQ(0, s_MaterialRebuilds);

    // Subshader 0 is above the maximum LOD, so subshader 1 is the active one.
    SetGlobalMaximumShaderLOD(150);
    SerializedShader serialized;
    // The vertex stage lists two variants, so the one without keywords is made lazily and its
    // creation falls into the failing draw.
    serialized.m_SubShaders.push_back(SubShader({Pass("High", {{"KW_FIRST"}, {}})}, 200));
    serialized.m_SubShaders.push_back(SubShader({Pass("Low", {{"KW_FIRST"}, {}})}, 100));
    Shader& shader = MakeShader("Test/Failing", serialized);
    ASSERT_TRUE(shader.IsSupported());
    ASSERT_EQ(1, shader.GetActiveSubShaderIndex());

    DrawWithFailingPrograms(shader, PassOf(shader, 1));
    EXPECT_TRUE(PassOf(shader, 1).m_Broken);
    // Breaking a pass does not touch the subshader list; the count stays 2 until HandleErrors
    // drops the broken entry and leaves 1.
    EXPECT_EQ(2u, shader.GetShaderFormShader()->m_SubShaders.size());
    TestLogRecorder log;
    Shader::HandleErrors();
    ASSERT_EQ(1u, shader.GetShaderFormShader()->m_SubShaders.size());
    // The active index follows the list: it must not point past it.
    EXPECT_EQ(0, shader.GetActiveSubShaderIndex());
    EXPECT_TRUE(shader.IsSupported());
    EXPECT_EQ(1, s_MaterialRebuilds);

    // The remaining subshader has LOD 200, above the old limit of 150, so the limit is raised
    // before it is drawn. When it breaks too, nothing is left and the error form takes over.
    SetGlobalMaximumShaderLOD(1000);
    shader.UpdateShadowCasterPass();
    DrawWithFailingPrograms(shader, PassOf(shader, 0));
    Shader::HandleErrors();
    EXPECT_FALSE(shader.IsSupported());
    EXPECT_EQ(Shader::GetErrorShaderForm(), shader.GetShaderFormShader());
    // Two calls of HandleErrors had something to do, and each rebuilt the materials once: 1 + 1 =
    // 2.
    EXPECT_EQ(2, s_MaterialRebuilds);
}

TEST_F(ShaderTest, ReplaceQueueIsSettledByTheFrameStep)
{
    ASSERT_NE(nullptr, Shader::GetDefault());
    SetShaderMaterialHooks(ShaderMaterialHooks{&CountRebuild, nullptr});
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("P")}));
    Shader& shader = MakeShader("Test/Replaced", serialized);
    ASSERT_TRUE(shader.IsSupported());
    RegisterShaderHandleErrorsStep();
    void (*step)() = GetPlayerFrameServices().shaderHandleErrors;
    ASSERT_NE(nullptr, step);
    s_MaterialRebuilds = 0;
    // Queued twice, switched once; an empty queue touches no material.
    Shader::QueueReplaceWithErrorShader(&shader);
    Shader::QueueReplaceWithErrorShader(&shader);
    step();
    EXPECT_FALSE(shader.IsSupported());
    EXPECT_EQ(Shader::GetErrorShaderForm(), shader.GetShaderFormShader());
    EXPECT_EQ(nullptr, shader.GetShadowCasterPass());
    step();
    // The first step empties the queue and rebuilds once for both requests. The second finds it
    // empty, so the count stays at 1.
    EXPECT_EQ(1, s_MaterialRebuilds);
    UnregisterShaderHandleErrorsStep();
    EXPECT_EQ(nullptr, GetPlayerFrameServices().shaderHandleErrors);
}

TEST_F(ShaderTest, QueuesTakeRequestsFromJobThreads)
{
    ASSERT_NE(nullptr, Shader::GetDefault());
    SetShaderMaterialHooks(ShaderMaterialHooks{&CountRebuild, nullptr});
    // The queues get 8 * 100 = 800 re-evaluation requests for real shaders. Thread t replaces the
    // shaders with i % 8 == t, so shader 13 falls to thread 5 and no shader is replaced twice.
    constexpr size_t kShaders = 100;
    constexpr size_t kThreads = 8;
    std::vector<Shader*> shaders;
    for (size_t i = 0; i < kShaders; ++i)
    {
        SerializedShader serialized;
        serialized.m_SubShaders.push_back(SubShader({Pass("P")}));
        shaders.push_back(&MakeShader(("Test/Queued" + std::to_string(i)).c_str(), serialized));
        ASSERT_TRUE(shaders.back()->IsSupported());
    }

    // Every thread re-evaluates every shader; each shader is replaced by exactly one thread.
    std::atomic<size_t> running{kThreads};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&shaders, &running, t] {
            for (size_t i = 0; i < kShaders; ++i)
            {
                // Requests to re-evaluate a shader can arrive before and after its replacement,
                // since the other threads run at their own pace. Neither order may keep it from
                // ending on the error form.
                Shader::QueueReevaluate(shaders[i]);
                if (i % kThreads == t)
                    Shader::QueueReplaceWithErrorShader(shaders[i]);
            }
            Shader::QueueReevaluate(nullptr);
            running.fetch_sub(1);
        });
    // Errors are handled while the threads are still queueing, so taking from the queues and
    // adding to them overlap.
    while (running.load() != 0)
    {
        Shader::HandleErrors();
        std::this_thread::yield();
    }
    for (std::thread& thread : threads)
        thread.join();
    // Requests can arrive after the last round of the loop looked at the queues and before the
    // count reached zero, so one more call is needed once the threads have joined.
    Shader::HandleErrors();

    for (size_t i = 0; i < kShaders; ++i)
        EXPECT_EQ(Shader::GetErrorShaderForm(), shaders[i]->GetShaderFormShader()) << shaders[i]->GetShaderName();
    // Nothing was left behind for a later frame.
    s_MaterialRebuilds = 0;
    Shader::HandleErrors();
    EXPECT_EQ(0, s_MaterialRebuilds);
}

TEST_F(ShaderTest, CloningAParsedShaderGivesAnEmptyCopy)
{
    ASSERT_NE(nullptr, Shader::GetDefault());
    SerializedShader serialized;
    serialized.m_SubShaders.push_back(SubShader({Pass("P")}));
    Shader& shader = MakeShader("Test/Clone", serialized);
    // The object name differs from the shader name Test/Clone, so the message and the copy show
    // which of the two is used.
    shader.NamedObject::SetName("CloneSource");
    ASSERT_TRUE(shader.IsSupported());

    TestLogRecorder log;
    const ObjectBody body = MakeObjectBody(shader);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Trying to clone shader (CloneSource) at runtime.\nAs we unload shader source data after loading it, we "
              "cannot create a copy, so error shader will be used instead.",
              log.Entries()[0].message);

    Object* object = Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
    Shader& copy = *static_cast<Shader*>(object);
    // The bytes must be read before the awake steps, which turn the parsed form into the shader. A
    // form without subshaders offers nothing to draw with, so the copy ends up unsupported.
    StoredBytes(body.bytes).ReadBinary(copy);
    ASSERT_NE(nullptr, copy.GetParsedForm());
    EXPECT_TRUE(copy.GetParsedForm()->m_SubShaders.empty());
    copy.AwakeFromLoadThreaded();
    copy.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_FALSE(copy.IsSupported());
    EXPECT_STREQ("CloneSource", copy.NamedObject::GetName());
}

TEST_F(ShaderTest, ShadowCasterPassAndTagSearch)
{
    SerializedShader serialized;
    SerializedPass caster = Pass("Caster");
    caster.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID("ShadowCaster");
    SerializedPass forward = Pass("Forward");
    forward.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID("ForwardBase");
    serialized.m_SubShaders.push_back(SubShader({forward}));
    // The caster is the second pass of the second subshader, so the shader's caster pass index is
    // 1.
    serialized.m_SubShaders.push_back(SubShader({forward, caster}));
    // The tag sits on the subshader, not on its passes, and the search needs both name and value
    // to match: Second is found at index 1, Third gives -1.
    serialized.m_SubShaders[1].m_Tags.tags[ShaderTagNameToID("Kind")] = ShaderTagNameToID("Second");
    Shader& shader = MakeShader("Test/Shadows", serialized);
    ASSERT_NE(nullptr, shader.GetShadowCasterPass());
    EXPECT_EQ(1, shader.GetShadowCasterPassIndex());
    // Starts at -1, so a 1 afterwards must have been written by the call.
    int index = -1;
    // The first subshader has no caster of its own and takes the shader's.
    EXPECT_EQ(shader.GetShadowCasterPass(), shader.GetShadowCasterPassForSubShader(0, index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(1, shader.FindSubShaderWithTagValue(ShaderTagNameToID("Kind"), ShaderTagNameToID("Second")));
    EXPECT_EQ(-1, shader.FindSubShaderWithTagValue(ShaderTagNameToID("Kind"), ShaderTagNameToID("Third")));
}
