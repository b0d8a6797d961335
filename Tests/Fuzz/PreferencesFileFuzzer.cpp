// Feeds one input as a preferences file. Whatever a store makes of it, saved and read again by a
// second store it must come back to the very same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
const char kSentinel[] = "\xFF sentinel";

std::string& FolderPath()
{
    static std::string folder;
    if (folder.empty())
    {
        char pattern[] = "/tmp/vuruz-prefs-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            std::abort();
        folder = pattern;
        std::atexit([] {
            ::unlink((FolderPath() + "/prefs").c_str());
            ::rmdir(FolderPath().c_str());
        });
        // Damaged inputs are the rule here; their reports would only slow the run down.
        SetLogOutputStream(std::fopen("/dev/null", "w"));
    }
    return folder;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        std::abort();
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// Sets the sentinel so that the store has something to save, and saves.
std::vector<uint8_t> LoadAndSave(const std::string& path)
{
    FileDefaultsStore store(path.c_str());
    int32_t value = 0;
    if (!store.SetInt(kSentinel, 1) || !store.GetInt(kSentinel, value) || value != 1 || !store.Sync())
        std::abort();
    return ReadAll(path);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FolderPath() + "/prefs";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    const std::vector<uint8_t> once = LoadAndSave(path);
    const std::vector<uint8_t> twice = LoadAndSave(path);
    if (once != twice)
        std::abort();
    ::unlink(path.c_str());
    return 0;
}
