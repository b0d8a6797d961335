// Feeds one input as a preferences file. Whatever a store makes of it, saved and read again by a
// second store it must come back to the very same file. The file lives in the run's scratch folder,
// which goes when the run ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
const char kSentinel[] = "\xFF sentinel";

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

bool WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::string& folder = FuzzScratchFolder();
    if (folder.empty())
        return 0;
    const std::string path = folder + "/prefs";
    if (!WriteInput(path, data, size))
    {
        ReportFuzzSetUpFailure("cannot write " + path);
        return 0;
    }
    const std::vector<uint8_t> once = LoadAndSave(path);
    const std::vector<uint8_t> twice = LoadAndSave(path);
    if (once != twice)
        std::abort();
    return 0;
}
