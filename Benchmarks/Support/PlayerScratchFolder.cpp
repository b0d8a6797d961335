#include "Benchmarks/Support/PlayerScratchFolder.h"
#include <cstdlib>

const std::string& PlayerScratchFolder()
{
    static const std::string s_Folder = [] {
        char scratch[] = "/tmp/vuruz-game-XXXXXX";
        const std::string root = mkdtemp(scratch) != nullptr ? scratch : "/tmp";
        setenv("VURUZ_LIBRARY_PATH", (root + "/Library").c_str(), 1);
        setenv("VURUZ_CACHES_PATH", (root + "/Caches").c_str(), 1);
        setenv("VURUZ_DOCUMENTS_PATH", (root + "/Documents").c_str(), 1);
        return root;
    }();
    return s_Folder;
}
