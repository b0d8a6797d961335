#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/IAssetBundle.h"

class Object;

// The asset-bundle module as tests need it: a load reads the archive with the engine's archive
// reader, decodes its first node (the bundle's serialized file) whole, and yields a stand-in bundle
// object named after that node. Bundles live until DestroyBundles.
class ArchiveBundleLoader : public IAssetBundle
{
public:
    ~ArchiveBundleLoader();
    AssetBundleLoadFromMemoryOperation* CreateLoadFromMemoryOperation() override;
    // Scenes, preloads and requests are not the bindings' business.
    const char* GetArchivePrefix() const override { return "archive:/"; }
    bool ResolveScenePath(const core::string&, core::string&, core::string&, core::string&) override { return false; }
    void CollectPreloadDependencies(const std::vector<ConstantString>&, dynamic_array<int32_t>&, bool) override {}
    void CollectRequestedIDs(dynamic_array<int32_t>&) override {}
    bool IsAssetBundleClass(const Vuruz::Type*) const override { return false; }
    bool AppendAssetPreloadIDs(Object*, const core::string&, dynamic_array<int32_t>&) override { return false; }

    int operationsMade = 0;
    uint32_t lastCRC = 0;
    std::vector<Object*> bundles;

    void DestroyBundles();
};

// A one-block LZ4 archive around a serialized file of one object with payloadSize bytes, written at
// path (in a folder the caller owns) and read back.
std::vector<uint8_t> WriteOneBlockBundle(const std::string& path, const std::string& serializedFileName,
                                         size_t payloadSize);
