/*
 * Builds a bundle from a JSON scene, plays it in a child process, and checks the child's captured
 * stdout. The parent writes the bundle first. The child then redirects stdout to a file, installs
 * a clock that moves when the test moves it, runs player frames until the particle system exists,
 * and prints what the trigger module's shape reference resolves to. The parent counts the lines in
 * that file once the child has exited.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Tests/Fixtures/Text/OccurrenceCount.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"

namespace
{
// Sparks born inside a solid box that the trigger module names; a script beside the system.
const char kDescription[] = R"({
  "graphicsAPIs": [11, 16],
  "managedImages": ["PlayerSample.dll"],
  "scenes": [
    { "path": "Assets/Scenes/Trigger.vuruz",
      "gameObjects": [
        { "name": "Floor", "position": [0, 0, 0],
          "components": [ { "rigidbody2D": { "bodyType": 2 } }, { "boxCollider2D": { "size": [4, 4] } } ] },
        { "name": "Sparks", "position": [0, 0, 0],
          "components": [ { "particleSystem": { "modules": {
                              "ShapeModule": { "enabled": false },
                              "InitialModule": { "startSpeed": 0, "startLifetime": 5 },
                              "TriggerModule": { "enabled": true, "inside": 2, "collisionShapes": ["Floor"] } } } },
                          { "script": "PlayerSample.ParticleTriggerLogger" } ] }
      ] }
  ]
})";

// Stands still at 1.0 while the scene loads; the child's second frame loop is what advances it.
double s_Now = 1.0;
double Clock()
{
    return s_Now;
}

// Null unless exactly one system exists, so the loading loop goes on while there are none, and two
// or more also count as not found.
ParticleSystem* FindSystem()
{
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(ParticleSystem::GetStaticType(), found, true);
    return found.size() == 1 ? static_cast<ParticleSystem*>(found[0]) : nullptr;
}

// The stored reference names the floor's collider, and the message reaches the script in the frames
// that found particles inside.
TEST(ParticleTriggerBundleTest, ParticlesInsideASolidBoxReachTheScriptThroughOnParticleTrigger)
{
    TemporaryFolder folder;
    ASSERT_EQ("", WriteBundleWithDataTool(folder.Path(), kDescription));
    const std::string bundle = folder / "bundle";
    const std::string console = folder / "console.txt";
    const std::string home = folder.Path();
    const ReadManagerStoppedForChild readManagerStopped;
    // The block runs in the child, and its exit code tells which step failed: 3 for the redirect,
    // 1 for starting the bundle, 4 for no particle system after the 600-frame limit. _exit does
    // not flush stdio, so the explicit fflush before it is what gets the buffered lines into the
    // file.
    EXPECT_EXIT(
        {
            if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                _exit(3);
            setenv("HOME", home.c_str(), 1);
            SetTimeSinceStartupFunction(&Clock);
            PrepareGameModulesAsThePlayerDoes();
            InstallParticleSystemModuleCallbacks();
            if (!StartBundleInProcess(bundle))
                _exit(1);
            for (int frame = 0; frame < 600 && FindSystem() == nullptr; ++frame)
                PlayerLoop();
            ParticleSystem* system = FindSystem();
            if (system == nullptr)
                _exit(4);
            const int32_t shape = system->GetModules().trigger.collisionShapes[0].GetInstanceID();
            Object* named = InstanceIDToObjectMap::find(shape);
            std::printf("shape %s\n", named != nullptr ? named->GetType()->GetName() : "none");
            for (int frame = 0; frame < 30; ++frame)
            {
                // 30 steps of 0.05 add up to 1.5, well under the startLifetime of 5, so sparks
                // born in this loop do not expire during it. With a start speed of 0 they also
                // have no launch speed to carry them out of the box.
                s_Now += 0.05;
                PlayerLoop();
            }
            std::printf("done\n");
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string output = ReadTextFile(console);
    EXPECT_EQ(1, CountOf(output, "shape BoxCollider2D\n")) << output;
    // A minimum, not an exact count: at least 10 messages over the run are enough.
    EXPECT_LE(10, CountOf(output, "ParticleTriggerLogger: OnParticleTrigger\n")) << output;
    EXPECT_EQ(1, CountOf(output, "done\n")) << output;
}
} // namespace
