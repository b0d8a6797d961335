#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// Start-up changes process-wide state for good, so a start-up test runs in a child of its own. What
// the child did goes, in order, to a file that it writes just before it exits; the parent reads it.
inline std::vector<std::string>& ChildEvents()
{
    static std::vector<std::string> events;
    return events;
}

inline void Event(const std::string& text)
{
    ChildEvents().push_back(text);
}

// One line per event, each ended by a newline.
inline bool WriteChildEvents(const std::string& path)
{
    std::string text;
    for (const std::string& event : ChildEvents())
        text += event + "\n";
    return WriteTestFile(path, text);
}

inline std::string ReadChildEvents(const std::string& path)
{
    std::string text;
    ReadTestFile(path, text);
    return text;
}

// The runtime and the player's subsystems in a fresh child, then body; the child exits 0 when body
// answered true and its events reached eventsPath.
template <typename Body> void RunPlayerChild(const std::string& eventsPath, Body body)
{
    EXPECT_EXIT(
        {
            RuntimeInitialize();
            InstallPlayerSubsystems();
            const bool ok = body();
            const bool written = WriteChildEvents(eventsPath);
            _exit(ok && written ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
