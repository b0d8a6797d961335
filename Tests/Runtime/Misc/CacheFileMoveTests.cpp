/*
 * Runs MoveCacheFile on real files in a temporary folder, driven by one table of cases: a
 * destination whose folders don't exist yet, a destination already taken and a missing source.
 * Each case writes its files, moves under a fresh log recorder, then checks the result, the log
 * and what is left on disk.
 */
#include "Runtime/Misc/CacheFileMove.h"
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(CacheFileMove, CreatesTheDestinationFolderAndNeverReplacesAFile)
{
    // Only a file system created here is destroyed at the end; one that was already running is
    // left alone.
    const bool ownsFileSystem = GetFileSystemPointer() == nullptr;
    if (ownsFileSystem)
        CreateFileSystem(kMemFile);
    {
        // The inner block ends this folder's lifetime before DestroyFileSystem runs.
        TemporaryFolder folder;
        struct Case
        {
            const char* name;
            std::string source, destination;
            bool sourceExists, destinationExists;
            bool moved;
            // Compared only when moved is false; a successful move must log nothing.
            std::string message;
        };
        const std::string source = folder / "download.tmp";
        const std::string nested = folder / "cache/ab/cd/entry";
        const std::string existing = folder / "present";
        const std::string lost = folder / "missing-folder/download.tmp";
        const Case cases[] = {
            {"into a folder that does not exist yet", source, nested, true, false, true, ""},
            {"onto an existing file", source, existing, true, true, false,
             "Unable to move cache file '" + source + "' to '" + existing + "': destination exists"},
            {"from a missing source", lost, folder / "other", false, false, false,
             "Unable to move cache file '" + lost + "' to '" + (folder / "other") + "': error code - 2"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The temporary stream closes at the end of the statement, so the payload is on disk
            // before the move. The second case needs it written again, because the first moved it
            // away.
            if (c.sourceExists)
                std::ofstream(c.source, std::ios::binary) << "payload";
            if (c.destinationExists)
                std::ofstream(c.destination, std::ios::binary) << "kept";
            TestLogRecorder log;
            EXPECT_EQ(c.moved, MoveCacheFile(c.source.c_str(), c.destination.c_str()));
            if (c.moved)
            {
                EXPECT_EQ("payload", Contents(c.destination));
                EXPECT_FALSE(Exists(c.source));
                EXPECT_TRUE(log.Entries().empty());
            }
            else
            {
                ASSERT_EQ(1u, log.Entries().size());
                EXPECT_EQ(c.message, log.Entries()[0].message);
                EXPECT_EQ(kLogModeError, log.Entries()[0].mode & kLogModeError);
                // A refused move leaves the source as it was: present in the second case, absent
                // in the third.
                EXPECT_EQ(c.sourceExists, Exists(c.source));
            }
            if (c.destinationExists)
            {
                EXPECT_EQ("kept", Contents(c.destination));
            }
        }
        // The source's folder is the caller's business: a missing one stays missing.
        EXPECT_FALSE(Exists(folder / "missing-folder"));
    }
    if (ownsFileSystem)
        DestroyFileSystem();
}
