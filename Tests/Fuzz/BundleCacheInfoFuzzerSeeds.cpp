// Writes the seed corpus of BundleCacheInfoFuzzer into the folder given: "__info" texts of cache
// entries (no file, one, several) and of a cache itself, as the caching manager writes them.
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheInfoFile.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
void Add(SeedCorpus& corpus, const char* name, const core::string& text)
{
    corpus.Add(name, std::string(text.c_str(), text.size()));
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    Add(corpus, "entry-empty", FormatBundleCacheEntryInfo(1700000000, {}));
    Add(corpus, "entry-one", FormatBundleCacheEntryInfo(1700000000, {"CAB-2f6a"}));
    Add(corpus, "entry-several", FormatBundleCacheEntryInfo(4102444800ll, {"CAB-2f6a", "CAB-2f6a.resS", "level0"}));
    Add(corpus, "root", FormatBundleCacheRootInfo(12960000, 1700000000));
    Add(corpus, "root-unused", FormatBundleCacheRootInfo(12960000, 0));
    return true;
}
