// Loads one input laid out as an event container directory. Whatever the bytes, every line is whole
// (no line feed inside), the flagged count matches the flags, and a save of what was read loads back
// to the same lines.
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Fuzz/EventContainerLoadFuzzInput.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::string& scratchFolder = FuzzScratchFolder();
    if (scratchFolder.empty())
        return 0;
    const std::string folder = scratchFolder + "/archive";
    DeletePathIfExists(folder.c_str(), true);
    mkdir(folder.c_str(), 0755);
    const std::string name = "1700000000.00000000";
    mkdir((folder + "/" + name).c_str(), 0755);
    WriteEventContainerFuzzFiles(data, size, folder + "/" + name, &WriteFile);

    char scratch[61];
    EventContainer read;
    read.SetFolder(folder.c_str());
    if (!read.Load(name.c_str(), scratch, sizeof(scratch)))
        return 0;
    CheckLines(read);

    // Without flags an empty line, or one that opens with "(", cannot be written as it is; the queue
    // only ever gets JSON objects, so those are left out of the copy.
    EventContainer copy;
    copy.SetFolder((folder + "/copy").c_str());
    mkdir((folder + "/copy").c_str(), 0755);
    copy.m_SessionHeader = read.m_SessionHeader;
    copy.m_WriteHeaderFiles = true;
    for (size_t i = 0; i < read.GetLineCount(); ++i)
        if (read.GetLineFlags()[i] != 0 || (!read.GetLines()[i].empty() && read.GetLines()[i][0] != '('))
            copy.AddLine(read.GetLines()[i], read.GetLineFlags()[i]);
    if (!copy.Save())
        return 0;
    EventContainer again;
    again.SetFolder((folder + "/copy").c_str());
    if (!again.Load(copy.GetName(), scratch, sizeof(scratch)) || again.GetLineCount() != copy.GetLineCount())
        std::abort();
    for (size_t i = 0; i < copy.GetLineCount(); ++i)
        if (again.GetLines()[i] != copy.GetLines()[i] || again.GetLineFlags()[i] != copy.GetLineFlags()[i])
            std::abort();
    return 0;
}
