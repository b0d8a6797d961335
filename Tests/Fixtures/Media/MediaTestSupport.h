/*
 * Keeps a media test's process-wide state to itself and supplies small clips. The constructor
 * installs a clock and a print hook and makes a folder for clip files; the destructor clears the
 * hooks, the notification centre and the clock. Captured lines sit in a static list, since the
 * hook is a plain function without an object, so two scopes alive at once would share them.
 */
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tools/DataTool/Video/MediaClipWriter.h"

// A test's own media clock, notification centre and log lines, all put back when it ends.
class MediaTestScope
{
public:
    MediaTestScope()
    {
        MediaClock::Set(&m_Clock);
        // The list outlives each scope, so lines from an earlier test are dropped here.
        Lines().clear();
        SetPrintHook(&Capture);
        m_Folder = NewTemporaryFolder("media");
    }
    ~MediaTestScope()
    {
        SetPrintHook(nullptr);
        // The constructor sets neither this hook nor the factory below; both are cleared in case
        // the test did.
        MediaURLAsset::SetKeyFailureHook(nullptr);
        MediaURLAsset::SetNetworkSourceFactory(nullptr);
        NotificationCenter::GetDefault().Reset();
        MediaClock::Set(nullptr);
    }
    MediaTestScope(const MediaTestScope&) = delete;
    MediaTestScope& operator=(const MediaTestScope&) = delete;

    MediaClock& Clock() { return m_Clock; }
    // The clip written to a new file of the test's folder.
    std::string WriteClip(const MediaClipSource& source, const std::string& name = "clip.raw")
    {
        // The same name gives the same path, so clips needed side by side want different names. An
        // empty result means the write failed.
        const std::string path = m_Folder + "/" + name;
        return WriteMediaClipFile(path, source) ? path : std::string();
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static int CountLines(const std::string& part)
    {
        int count = 0;
        for (const std::string& line : Lines())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    static bool Capture(LogType, const char* format, va_list args)
    {
        // A longer message is cut to 4095 characters and still terminated.
        char buffer[4096];
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        Lines().push_back(buffer);
        return false;
    }

    MediaClock m_Clock;
    std::string m_Folder;
};

// `frames` frames of 4 × 2 pixels at `fps`, no audio.
inline MediaClipSource SmallClip(uint32_t frames, uint32_t fps)
{
    // At 30 fps the timescale is 30 and a frame lasts 1 unit, so 60 frames run two seconds.
    MediaClipSource source;
    source.frameCount = frames;
    source.timescale = fps;
    source.frameDurationValue = 1;
    return source;
}
