#include "Tests/Fuzz/FuzzSetUp.h"
#include <cstdio>
#include <cstdlib>
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
bool s_SetUpFailed = false;

// Made on the first call, so it is destroyed after the exit handler that removes the folder has run.
std::string& Folder()
{
    static std::string folder;
    return folder;
}

void RemoveFolder()
{
    RemoveFolderTree(Folder());
}
} // namespace

const std::string& FuzzScratchFolder()
{
    static const bool s_Made = []
    {
        Folder() = NewTemporaryFolder("vuruz-fuzz");
        if (Folder().empty())
        {
            ReportFuzzSetUpFailure("cannot make a scratch folder under " + TemporaryRoot());
            return false;
        }
        std::atexit(&RemoveFolder);
        return true;
    }();
    (void)s_Made;
    return Folder();
}

void ReportFuzzSetUpFailure(const std::string& what)
{
    if (!s_SetUpFailed)
        std::fprintf(stderr, "fuzz set-up failed (%s): the input is skipped, and later failures are not reported\n",
                     what.c_str());
    s_SetUpFailed = true;
}

bool FuzzSetUpFailed()
{
    return s_SetUpFailed;
}
