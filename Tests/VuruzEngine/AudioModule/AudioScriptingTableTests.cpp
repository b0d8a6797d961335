/*
 * Loads the core images and the audio image, then walks the engine's audio class table and
 * collects each required row that stayed null.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

namespace
{
// The engine's look-ups into the audio image, as a player whose bundle lists it makes them.
TEST(AudioScriptingTableTest, EveryRequiredRowFindsItsClassOrMethodInTheAudioImage)
{
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_AUDIO_MODULE_IMAGE},
                                             {0, 2, 2}));
    // Drops a table filled under earlier images, so the look-ups run against those just loaded.
    CleanupAudioScriptingClasses();
    const AudioScriptingClasses& table = GetAudioScriptingClasses();
    std::vector<std::string> missing;
// Turns each row of the .inc file into a check; rows of another kind may stay null. Collecting the
// names lets one run list all the gaps.
#define SCRIPTING_CLASS(member, kind, namespaze, klass)                                                                \
    if (std::strcmp(#kind, "Required") == 0 && table.member == nullptr)                                                \
        missing.push_back(#member);
#define SCRIPTING_METHOD(member, kind, namespaze, klass, method) SCRIPTING_CLASS(member, kind, namespaze, klass)
#include "Runtime/Scripting/AudioScriptingClasses.inc"
#undef SCRIPTING_CLASS
#undef SCRIPTING_METHOD
    EXPECT_EQ(std::vector<std::string>{}, missing);
    CleanupAudioScriptingClasses();
    DestroyTestMonoManager();
}
} // namespace
