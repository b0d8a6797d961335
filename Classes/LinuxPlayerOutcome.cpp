#include "Classes/LinuxPlayerOutcome.h"
#include <mutex>
#include <vector>
#include "Platform/Foundation/SystemLog.h"

namespace
{
std::mutex s_Lock;
std::string s_BundleFolder;
std::vector<std::string> s_FailedFiles;
} // namespace

void ResetLinuxPlayerOutcome(const std::string& bundleFolder)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_BundleFolder = bundleFolder;
    while (s_BundleFolder.size() > 1 && s_BundleFolder.back() == '/')
        s_BundleFolder.pop_back();
    s_FailedFiles.clear();
}

void RecordFailedBundleFile(const char* path)
{
    const std::string file = path;
    std::lock_guard<std::mutex> guard(s_Lock);
    // Downloaded bundles and caches are the game's business, not the bundle's.
    if (s_BundleFolder.empty() || file.compare(0, s_BundleFolder.size() + 1, s_BundleFolder + "/") != 0)
        return;
    // A damaged file is tried again on each use; it counts once.
    for (const std::string& failed : s_FailedFiles)
        if (failed == file)
            return;
    s_FailedFiles.push_back(file);
}

int FinishLinuxPlayerOutcome()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    for (const std::string& file : s_FailedFiles)
        SystemLog("player: the bundle's file %s failed to load", file.c_str());
    if (s_FailedFiles.empty())
        return 0;
    SystemLog("player: exit status 1: %zu bundle files failed to load", s_FailedFiles.size());
    return 1;
}
