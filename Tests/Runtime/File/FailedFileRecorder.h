#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/File/FileLoadFailure.h"

// While alive, the paths the engine's loaders report as failed to load, as the player is told them.
class FailedFileRecorder
{
public:
    FailedFileRecorder()
    {
        Paths().clear();
        SetFileLoadFailedFunction(&Record);
    }
    ~FailedFileRecorder() { SetFileLoadFailedFunction(nullptr); }
    std::vector<std::string> Reported() const
    {
        std::lock_guard<std::mutex> guard(Lock());
        return Paths();
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& Paths()
    {
        static std::vector<std::string> paths;
        return paths;
    }
    static void Record(const char* path)
    {
        std::lock_guard<std::mutex> guard(Lock());
        Paths().push_back(path);
    }
};
