#include <gtest/gtest.h>
#include <string>
#include "Tests/Classes/PlayerRunFixture.h"

// The player on a bundle whose non-looping particle system, ten times faster than real time, ends
// its duration and its particles' lives well before the run quits.
namespace
{
class ParticleStopRunTest : public PlayerRunFixture
{
};
} // namespace

TEST_F(ParticleStopRunTest, TheStopCallbackReachesTheScriptOnceWhenTheLastParticleDies)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/ParticleStop.json", "\"quitAfterSeconds\": 1.2",
                "\"quitAfterSeconds\": 1.2");
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "StopLogger: OnParticleSystemStopped\n")) << run.output;
}
