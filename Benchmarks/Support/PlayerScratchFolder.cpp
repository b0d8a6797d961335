#include "Benchmarks/Support/PlayerScratchFolder.h"
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
std::string s_Made;

void RemoveScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_Made, ignored);
}
} // namespace

const std::string& PlayerScratchFolder()
{
    static const std::string s_Folder = [] {
        char scratch[] = "/tmp/vuruz-game-XXXXXX";
        const bool made = mkdtemp(scratch) != nullptr;
        const std::string root = made ? scratch : "/tmp";
        if (made)
        {
            // Each run makes its own folder: remove it at exit so runs don't pile up under /tmp.
            s_Made = root;
            std::atexit(RemoveScratchFolder);
        }
        setenv("VURUZ_LIBRARY_PATH", (root + "/Library").c_str(), 1);
        setenv("VURUZ_CACHES_PATH", (root + "/Caches").c_str(), 1);
        setenv("VURUZ_DOCUMENTS_PATH", (root + "/Documents").c_str(), 1);
        return root;
    }();
    return s_Folder;
}
