// Loads one input laid out as an event container directory. Whatever the bytes, every line is whole
// (no line feed inside), the flagged count matches the flags, and a save of what was read loads back
// to the same lines.
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Fuzz/EventContainerLoadFuzzInput.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// The one-letter names of the files the current input has.
std::string s_Written;

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    s_Written += path.back();
}

void CheckLines(const EventContainer& container)
{
    uint32_t flagged = 0;
    for (size_t i = 0; i < container.GetLineCount(); ++i)
    {
        if (container.GetLines()[i].find('\n') != core::string::npos)
            std::abort();
        flagged += container.GetLineFlags()[i] & 1;
    }
    if (flagged != container.m_FlaggedCount)
        std::abort();
}

// Saves what was read and loads it back. Without flags an empty line, or one that opens with "(",
// cannot be written as it is; the queue only ever gets JSON objects, so those are left out of the copy.
void CheckRoundTrip(const EventContainer& read, EventContainer& copy, const std::string& folder, char* scratch,
                    uint32_t scratchSize)
{
    copy.m_SessionHeader = read.m_SessionHeader;
    copy.m_WriteHeaderFiles = true;
    for (size_t i = 0; i < read.GetLineCount(); ++i)
        if (read.GetLineFlags()[i] != 0 || (!read.GetLines()[i].empty() && read.GetLines()[i][0] != '('))
            copy.AddLine(read.GetLines()[i], read.GetLineFlags()[i]);
    if (!copy.Save())
        return;
    EventContainer again;
    again.SetFolder(folder.c_str());
    if (!again.Load(copy.GetName(), scratch, scratchSize) || again.GetLineCount() != copy.GetLineCount())
        std::abort();
    for (size_t i = 0; i < copy.GetLineCount(); ++i)
        if (again.GetLines()[i] != copy.GetLines()[i] || again.GetLineFlags()[i] != copy.GetLineFlags()[i])
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::string& scratchFolder = FuzzScratchFolder();
    if (scratchFolder.empty())
        return 0;
    // The folders are made once and only the files change: removing and making them again for each
    // input took most of its time.
    const std::string folder = scratchFolder + "/archive";
    const std::string name = "1700000000.00000000";
    const std::string directory = folder + "/" + name;
    const std::string copyFolder = folder + "/copy";
    static const bool s_Made = mkdir(folder.c_str(), 0755) == 0 && mkdir(directory.c_str(), 0755) == 0 &&
                               mkdir(copyFolder.c_str(), 0755) == 0;
    if (!s_Made)
    {
        ReportFuzzSetUpFailure("cannot make the container folders under " + scratchFolder);
        return 0;
    }
    s_Written.clear();
    WriteEventContainerFuzzFiles(data, size, directory, &WriteFile);
    for (const char* file : {"e", "s", "g", "p"})
        if (s_Written.find(file[0]) == std::string::npos)
            unlink((directory + "/" + file).c_str());

    char scratch[61];
    EventContainer read;
    read.SetFolder(folder.c_str());
    if (!read.Load(name.c_str(), scratch, sizeof(scratch)))
        return 0;
    CheckLines(read);

    // Each save makes a directory of its own, which goes after the check.
    EventContainer copy;
    copy.SetFolder(copyFolder.c_str());
    CheckRoundTrip(read, copy, copyFolder, scratch, sizeof(scratch));
    copy.DeleteDirectory();
    return 0;
}
