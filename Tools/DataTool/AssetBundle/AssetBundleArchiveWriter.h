#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/DataTool/SerializedFileWriter.h"

// One bundle archive as the data tool writes it. Plain bundles: the file "CAB-<cab>" holds the
// bundle object at local ID 1 and the assets (text assets) from local ID 2 on. Scene bundles: the
// same file with the bundle object, then per scene "BuildPlayer-<scene>" (its game objects, each with
// a Transform) and "BuildPlayer-<scene>.sharedAssets" (its preload data).
struct AssetBundleArchiveDescription
{
    struct Asset
    {
        std::string path;
        std::string name;
        std::string text;
        // Indices of other assets loaded with this one; they form its slice of the preload table.
        std::vector<int32_t> preload;
        // False writes the asset without a container entry (a main asset the container leaves out).
        bool inContainer = true;
    };
    struct Scene
    {
        std::string path;
        std::vector<std::string> gameObjects;
        // The scene's file name when not "BuildPlayer-<scene>": stored in the bundle's scene hashes.
        std::string fileName;
    };
    struct Resource
    {
        std::string name;
        std::string text;
    };

    std::string cab;
    std::string bundleName;
    // Stored version of the bundle object: 1 (container and main asset only), 2 (no compatibility stamp) or 3.
    int32_t version = 3;
    // False leaves the bundle object out of the archive.
    bool bundleObject = true;
    // False leaves every serialized file out: only the resources are written.
    bool serializedFiles = true;
    int32_t compression = 0;
    uint32_t level = 5;
    bool streamed = false;
    uint32_t blockSize = 128 * 1024;
    bool blockInfoAtEnd = false;
    int32_t pathFlags = 7;
    bool explicitDataLayout = false;
    uint32_t runtimeCompatibility = 1;
    std::vector<std::string> dependencies;
    std::vector<Asset> assets;
    // Index into assets; none when negative.
    int32_t mainAsset = -1;
    std::vector<Scene> scenes;
    std::vector<Resource> resources;
};

// The name of the file holding the bundle object: "CAB-" and the cab text, else 32 hex digits
// hashed from the bundle name, so the same description always gives the same archive.
std::string AssetBundleCabFileName(const AssetBundleArchiveDescription& description);

// The bundle object's stored body at the description's version; its references name the assets by
// local ID in the bundle's file (file index 0).
bool MakeAssetBundleBody(const AssetBundleArchiveDescription& description, ObjectBody& body, std::string& error);

// Writes the archive at path through the engine's archive creator; crc is the CRC-32 of the
// archive's uncompressed data, the value a load checks against. The class registry must be set up.
// False with a message.
bool WriteAssetBundleArchive(const std::string& path, const AssetBundleArchiveDescription& description,
                             uint32_t& crc, std::string& error);
