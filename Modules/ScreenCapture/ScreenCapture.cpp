/*
 * Holds at most one screenshot request and turns it into a PNG file. A request sits in s_Request
 * until CapturePendingScreenshot reads the frame back on the calling thread; its path and image
 * then go to the saver thread as a separate job. s_Request has no lock, so requests and captures
 * belong on one thread, while s_Done is atomic because the saver reads it too.
 */
#include "Modules/ScreenCapture/ScreenCapture.h"
#include <algorithm>
#include <atomic>
#include <mutex>
#include "Modules/ScreenCapture/CaptureScreenshotImplementation.h"
#include "Modules/ScreenCapture/SuperSizeCapture.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
const int32_t kMaxSuperSize = 16;

struct PendingRequest
{
    core::string path;
    bool pending = false;
    int32_t superSize = 0;
    int32_t stereoMode = 0;
};
PendingRequest s_Request;

// The saver owns the job from Run on and frees it.
struct SaveJob
{
    core::string path;
    ImageBuffer* image;
};
Thread s_Saver;
CaptureScreenshotImplementation* s_Implementation = nullptr;
std::atomic<ScreenshotDoneFunction> s_Done{nullptr};

void TellDone(const core::string& path, bool written)
{
    // Loaded once into a local, so a change of the function between the test and the call has no
    // effect on this report.
    if (ScreenshotDoneFunction done = s_Done.load(std::memory_order_acquire))
        done(path.c_str(), written);
}

void* SaveScreenshotJob(void* userData)
{
    SaveJob* job = static_cast<SaveJob*>(userData);
    ImageBuffer& image = *job->image;
    // The capture arrives as RGBA32; converting to RGB24 drops the alpha channel from the file.
    if (image.GetFormat() != kTexFormatRGB24)
        image.ReformatIfNeeded(image.GetWidth(), image.GetHeight(), kTexFormatRGB24, kImageBlitCopy);
    const bool written = EncodeImageToPNGFile(image, job->path.c_str());
    if (!written)
        ErrorString(FormatString("Failed to store screen shot (%s)", job->path.c_str()).c_str());
    // Reported before the job is deleted, since the path lives in it. A failed write takes the
    // same way out, so the image is freed either way.
    TellDone(job->path, written);
    delete job->image;
    delete job;
    return nullptr;
}

// Metal reads the back buffer here; OpenGL ES in the shell's pre-present step.
void UpdateCaptureScreenshot()
{
    // On a frame that is not rendered the request stays pending for a later one.
    if (ShouldRenderThisFrame() && GetGfxDevice().GetRenderer() == kGfxRendererMetal)
        CapturePendingScreenshot();
}

void ScreenCaptureBindings() {}

void InitializeScreenCapture()
{
    // A second call without a cleanup in between does nothing.
    if (s_Implementation != nullptr)
        return;
    s_Saver.SetName("ScreenshotSaver");
    s_Implementation = VZ_NEW(CaptureScreenshotImplementation, kMemScreenCapture)();
    SetICaptureScreenshot(s_Implementation);
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_UpdateCaptureScreenshot] = &UpdateCaptureScreenshot;
}

void CleanupScreenCapture()
{
    if (s_Implementation == nullptr)
        return;
    // The step is unhooked first, so the player loop starts no new capture while the module goes
    // down; the wait at the end lets a running save finish.
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_UpdateCaptureScreenshot] = nullptr;
    VZ_DELETE(s_Implementation, kMemScreenCapture);
    s_Implementation = nullptr;
    SetICaptureScreenshot(nullptr);
    WaitForScreenshotSaver();
}
} // namespace

void CaptureScreenshotToFile(const char* fileName, int32_t superSize, int32_t stereoMode)
{
    // A null name is treated as an empty one.
    const core::string path = AppendPathName(ShellDocumentsPath(), fileName != nullptr ? fileName : "");
    CaptureScreenshotToPath(path.c_str(), superSize, stereoMode);
}

void CaptureScreenshotToPath(const char* path, int32_t superSize, int32_t stereoMode)
{
    // The old request is reported as not written while its path is still there to report.
    if (s_Request.pending)
        TellDone(s_Request.path, false);
    s_Request.path = path;
    s_Request.pending = true;
    // A super-size of 40 becomes 16, and -3 becomes 0.
    s_Request.superSize = std::min(std::max(superSize, 0), kMaxSuperSize);
    s_Request.stereoMode = stereoMode;
}

bool IsScreenshotPending()
{
    return s_Request.pending;
}

void CapturePendingScreenshot()
{
    if (!s_Request.pending)
        return;
    if (ImageBuffer* image = CaptureScreenshotImage(s_Request.superSize))
    {
        // The job gets its own copy of the path, because s_Request is cleared below while the
        // saver may still be writing.
        SaveJob* job = new SaveJob{s_Request.path, image};
        // One thread object serves all saves, so the previous one must end before Run. Captures in
        // quick succession therefore block here until the earlier PNG is done.
        s_Saver.WaitForExit(true);
        s_Saver.Run(&SaveScreenshotJob, job);
    }
    else
    {
        ErrorString("Failed to capture screen shot");
        TellDone(s_Request.path, false);
    }
    s_Request = PendingRequest();
}

void WaitForScreenshotSaver()
{
    s_Saver.WaitForExit(true);
}

void SetScreenshotDoneFunction(ScreenshotDoneFunction function)
{
    s_Done.store(function, std::memory_order_release);
}

void InstallScreenCaptureModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_ScreenCapture,
                             StaticModuleCallbacks{&ScreenCaptureBindings, &InitializeScreenCapture,
                                                   &CleanupScreenCapture});
}
