/*
 * Builds a bundle, runs it in a child process on OpenGL ES and returns what the child printed. The
 * child sends its standard output to a file in a temporary folder, starts the engine, installs the
 * rendering hooks and runs frames until the caller's check has passed twice. The parent reads that
 * file after the child has ended, as nothing else comes back from the child's memory.
 */
#include "Tests/Tools/DataTool/Bundle/BundleRunOnGLES.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"
#include "Tests/Tools/DataTool/Bundle/ReadManagerStoppedForChild.h"

namespace
{
// The GLES device's back buffer.
constexpr int kSize = 64;
} // namespace

std::string RunBundleOnGLES(const std::string& description, bool (*ready)(), void (*print)())
{
    TemporaryFolder folder;
    EXPECT_EQ("", WriteBundleWithDataTool(folder.Path(), description));
    const std::string bundle = folder / "bundle";
    const std::string console = folder / "console.txt";
    const std::string home = folder.Path();
    // Stays alive until the function returns, so it covers the whole run of the child.
    const ReadManagerStoppedForChild readManagerStopped;
    // The block runs in the child, and its exit code names the step: 3 when the output cannot be
    // redirected, 1 when the bundle does not start, 0 after printing.
    EXPECT_EXIT(
        {
            if (std::freopen(console.c_str(), "w", stdout) == nullptr)
                _exit(3);
            setenv("HOME", home.c_str(), 1);
            // The shell's screen and the cameras' view of it: the back buffer's size.
            InitScreenManager(new FixedScreen(kSize, kSize));
            PrepareGameModulesAsThePlayerDoes();
            if (!StartBundleInProcessOnGLES(bundle))
                _exit(1);
            // What the shell's graphics start-up installs for cameras, frames and passes.
            InstallCameraRendering();
            InstallPlayerRendering();
            InitializePassApplication();
            CameraServices services = GetCameraServices();
            services.getScreenSize = [](int32_t& width, int32_t& height) {
                width = height = kSize;
                return true;
            };
            SetCameraServices(services);
            int loaded = 0;
            for (int frame = 0; frame < 600 && loaded < 2; ++frame)
            {
                PlayerLoop();
                // Counts frames on which the check passed: if it first holds after frame 5 and
                // again after frame 6, the loop ends there. Running out of 600 frames still prints
                // and exits with 0, so callers must judge by the text.
                loaded += ready() ? 1 : 0;
            }
            print();
            std::fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Complete by now: the child flushed stdout itself, because _exit does not.
    return ReadTextFile(console);
}
