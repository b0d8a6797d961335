/*
 * Collects what goes wrong during a run in static stores behind one mutex and turns them into an
 * exit status at the end. An output file is first announced as pending, then settled by a later
 * record with the same path; whatever is still pending at the finish counts as not written. The
 * reset also drops announced outputs, so it has to run before them.
 */
#include "Classes/LinuxPlayerOutcome.h"
#include <mutex>
#include <vector>
#include "Platform/Foundation/SystemLog.h"

namespace
{
struct Output
{
    std::string option;
    std::string path;
    enum State
    {
        kPending,
        kWritten,
        kFailed,
    } state;
};

std::mutex s_Lock;
std::string s_BundleFolder;
std::vector<std::string> s_FailedFiles;
std::vector<Output> s_Outputs;
size_t s_OptionFailures = 0;
} // namespace

void ResetLinuxPlayerOutcome(const std::string& bundleFolder)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_BundleFolder = bundleFolder;
    // Trailing slashes go because the prefix test adds its own: "/game/Data/" is kept as
    // "/game/Data".
    while (s_BundleFolder.size() > 1 && s_BundleFolder.back() == '/')
        s_BundleFolder.pop_back();
    s_FailedFiles.clear();
    s_Outputs.clear();
    s_OptionFailures = 0;
}

// Matches the folder plus a slash, so with "/game/Data" the file "/game/Data/level0" counts and
// "/game/Data2/level0" does not. Until a folder is set nothing counts.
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

void ExpectLinuxPlayerOutput(const std::string& option, const std::string& path)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Outputs.push_back({option, path, Output::kPending});
}

void RecordLinuxPlayerOutput(const std::string& path, bool written, const std::string& reason)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    // Settles the first pending entry with exactly this path, so two options naming one file need
    // two records. A path that was not announced changes nothing and logs nothing.
    for (Output& output : s_Outputs)
    {
        if (output.state != Output::kPending || output.path != path)
            continue;
        output.state = written ? Output::kWritten : Output::kFailed;
        if (written)
            SystemLog("%s: wrote %s", output.option.c_str(), path.c_str());
        else
            SystemLog("%s: could not write %s%s%s", output.option.c_str(), path.c_str(), reason.empty() ? "" : ": ",
                      reason.c_str());
        return;
    }
}

void RecordLinuxPlayerFailure(const std::string& reason)
{
    std::lock_guard<std::mutex> guard(s_Lock);
    ++s_OptionFailures;
    SystemLog("%s", reason.c_str());
}

int FinishLinuxPlayerOutcome()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    size_t unwritten = 0;
    for (const Output& output : s_Outputs)
    {
        if (output.state == Output::kPending)
            SystemLog("%s: %s was not written: the run ended first", output.option.c_str(), output.path.c_str());
        // Pending and failed entries both add one: a written, a failed and a pending output give
        // 2.
        unwritten += output.state != Output::kWritten;
    }
    for (const std::string& file : s_FailedFiles)
        SystemLog("player: the bundle's file %s failed to load", file.c_str());
    if (unwritten == 0 && s_FailedFiles.empty() && s_OptionFailures == 0)
        return 0;
    if (s_OptionFailures != 0)
        SystemLog("player: options not carried out: %zu", s_OptionFailures);
    SystemLog("player: exit status 1 (bundle files that failed to load: %zu; files of the options not written: %zu)",
              s_FailedFiles.size(), unwritten);
    return 1;
}
