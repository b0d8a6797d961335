/*
 * Checks that a message queued from a second thread reaches a scene script exactly once, in the
 * frame that follows. A child process plays a one-object bundle for three frames with the queue's
 * delivery hooked into the player's frame services, printing a marker before each frame. The
 * parent then compares where the script's line and the markers stand in the captured output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include "PlatformDependent/iPhonePlayer/SendMessageQueue.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Fixtures/Text/OccurrenceCount.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"

namespace
{
const char kDescription[] = R"({
  "graphicsAPIs": [11, 16],
  "managedImages": ["PlayerSample.dll"],
  "scenes": [
    { "path": "Assets/Scenes/Target.vuruz",
      "gameObjects": [ { "name": "Target", "components": [ { "script": "PlayerSample.MessageLogger" } ] } ] }
  ]
})";

// A message queued by a plug-in thread between two frames reaches the scene's script in the next
// frame's delivery step, once.
TEST(QueuedMessageBundleTest, AMessageQueuedFromAnotherThreadArrivesInTheNextFrameOnce)
{
    TemporaryFolder folder;
    ASSERT_EQ("", WriteBundleWithDataTool(folder.Path(), kDescription));
    const std::string bundle = folder / "bundle";
    const std::string console = folder / "console.txt";
    const std::string home = folder.Path();
    const ReadManagerStoppedForChild readManagerStopped;
    // Exit code 3 means the redirect failed and 1 that the bundle did not start; only 0 passes.
    EXPECT_EXIT(
        {
            if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                _exit(3);
            setenv("HOME", home.c_str(), 1);
            if (!StartBundleInProcess(bundle))
                _exit(1);
            GetPlayerFrameServices().processWebSendMessages = &ProcessQueuedSendMessages;
            for (int frame = 1; frame <= 3; ++frame)
            {
                // join makes sure the message is in the queue before frame 2 runs, so the result
                // does not depend on thread timing.
                if (frame == 2)
                    std::thread([] { QueueSendMessage("Target", "Ping", "x"); }).join();
                std::printf("frame %d begins\n", frame);
                // Flushed before the frame runs, so the marker is in the file ahead of anything
                // the frame writes.
                std::fflush(stdout);
                PlayerLoop();
            }
            std::printf("done\n");
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string output = ReadTextFile(console);
    EXPECT_EQ(1, CountOf(output, "MessageLogger: Ping x\n")) << output;
    // If the line is missing, ping is npos. The first comparison below could then still hold, but
    // the second fails because nothing is greater than npos.
    const size_t ping = output.find("MessageLogger: Ping x\n");
    EXPECT_LT(output.find("frame 2 begins\n"), ping) << output;
    EXPECT_LT(ping, output.find("frame 3 begins\n")) << output;
}
} // namespace
