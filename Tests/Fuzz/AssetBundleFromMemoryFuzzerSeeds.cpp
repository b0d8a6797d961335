// Writes the seed corpus of AssetBundleFromMemoryFuzzer into the folder given: bundle archives as the
// data tool writes them, plain and of a scene, in each block compression, and streamed LZMA.
#include <fstream>
#include <iterator>
#include <string>
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/AssetBundle/AssetBundleArchiveWriter.h"

namespace
{
// Each description becomes a seed by way of disk: the archive is written to the scratch folder,
// read back as raw bytes and added to the corpus under the name that also forms its file name.
// WriteSeeds reuses two descriptions and changes a few fields between calls, so a setting stays in
// force until it is overwritten. A failed write is reported and adds no seed.
bool AddArchive(SeedCorpus& corpus, const std::string& name, const AssetBundleArchiveDescription& description)
{
    const std::string path = FuzzScratchFolder() + "/" + name + ".bundle";
    uint32_t crc = 0;
    std::string error;
    if (!WriteAssetBundleArchive(path, description, crc, error))
    {
        ReportFuzzSetUpFailure(name + ": " + error);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    corpus.Add(name, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    return true;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    // The archive writer reaches its output by path.
    CreateFileSystem(kMemFile);
    AssetBundleArchiveDescription plain;
    plain.cab = "2f6a";
    plain.bundleName = "plain";
    plain.assets = {{"assets/art/hero.txt", "hero", "a hero", {1}, true}, {"assets/art/sword.txt", "sword", "", {}, true}};
    plain.mainAsset = 0;
    AssetBundleArchiveDescription scene;
    scene.cab = "abc";
    scene.bundleName = "levels";
    scene.scenes = {{"Assets/Scenes/Level1.vuruz", {"Hero", "Enemy"}, ""}};
    bool whole = true;
    // Indexed by the compression code, so code 2 gives "plain-lz4"; the order must match the codes
    // or seeds are mislabelled.
    const char* const compressions[] = {"none", "lzma", "lz4", "lz4hc"};
    for (int32_t compression = 0; compression < 4; ++compression)
    {
        plain.compression = compression;
        // AddArchive stands left of && so that it still runs after an earlier failure.
        whole = AddArchive(corpus, std::string("plain-") + compressions[compression], plain) && whole;
    }
    plain.compression = 1;
    plain.streamed = true;
    whole = AddArchive(corpus, "plain-lzma-streamed", plain) && whole;
    // plain is shared, so streaming is switched off before the version 1 archive is made from it.
    plain.streamed = false;
    scene.compression = 2;
    whole = AddArchive(corpus, "scene-lz4", scene) && whole;
    plain.version = 1;
    plain.compression = 0;
    whole = AddArchive(corpus, "plain-version1", plain) && whole;
    return whole;
}
