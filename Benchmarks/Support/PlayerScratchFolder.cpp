/*
 * Makes the folder and sets the three variables inside one static initializer, replacing values
 * already set, so programs spawned after the first call inherit them; /tmp itself is the root when
 * no folder could be made.
 */
#include "Benchmarks/Support/PlayerScratchFolder.h"
#include <cstdlib>
#include "Benchmarks/Support/BenchmarkScratchFile.h"

const std::string& PlayerScratchFolder()
{
    static const std::string s_Folder = [] {
        const std::string made = MakeScratchFolderRemovedAtExit("vuruz-game");
        const std::string root = !made.empty() ? made : "/tmp";
        setenv("VURUZ_LIBRARY_PATH", (root + "/Library").c_str(), 1);
        setenv("VURUZ_CACHES_PATH", (root + "/Caches").c_str(), 1);
        setenv("VURUZ_DOCUMENTS_PATH", (root + "/Documents").c_str(), 1);
        return root;
    }();
    return s_Folder;
}
