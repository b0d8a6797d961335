#include <cstdio>
#include <string>
#include <vector>
#include "Tools/LayeringCheck/LayeringChecker.h"
#include "Tools/LayeringCheck/LayeringManifest.h"

// vuruzlayering <manifest> [--as <target> <file>]...
// Without --as, checks every file of every target in the manifest; with it, only the files given,
// each as if that target compiled it; the whole check also holds the link graph to the layers. The
// stand-ins below the engine include nothing of it but the core folders the manifest names. Exit 0
// when every include stays inside the links and the links keep to the layers, 1 when not, 2 for a bad
// command line or manifest.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: vuruzlayering <manifest> [--as <target> <file>]...\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> only;
    for (int i = 2; i < argc; i += 3)
    {
        if (std::string(argv[i]) != "--as" || i + 2 >= argc)
        {
            std::fprintf(stderr, "usage: vuruzlayering <manifest> [--as <target> <file>]...\n");
            return 2;
        }
        only.emplace_back(argv[i + 1], argv[i + 2]);
    }

    LayeringManifest manifest;
    std::string error;
    if (!manifest.Load(argv[1], error))
    {
        std::fprintf(stderr, "vuruzlayering: %s\n", error.c_str());
        return 2;
    }
    const LayeringChecker checker(manifest);
    std::vector<std::string> faults;
    if (only.empty())
        faults = checker.CheckAll();
    for (const auto& file : only)
    {
        const std::vector<std::string> found = checker.CheckFile(file.first, file.second);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    for (const std::string& fault : faults)
        std::printf("%s\n", fault.c_str());
    if (!faults.empty())
    {
        std::printf("%zu layering fault%s: a library includes only its own headers and those of the libraries it links, "
                    "links no cycle outside the core link group, and from below the shell never links the shell; "
                    "a platform stand-in includes nothing of the engine but its core\n",
                    faults.size(), faults.size() == 1 ? "" : "s");
        return 1;
    }
    if (only.empty())
        std::printf("%zu files of %zu targets include only what their targets link\n", checker.FileCount(), manifest.Targets().size());
    return 0;
}
