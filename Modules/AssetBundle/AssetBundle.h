#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

class ArchiveStorageReader;

// One asset of a bundle: its slice of the preload table and the asset itself.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

// The engine's text order (bytes unsigned, then the shorter first), inline: bundle look-ups compare
// a key per tree level.
struct AssetPathLess
{
    bool operator()(const core::string& a, const core::string& b) const
    {
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        const int order = common != 0 ? std::memcmp(a.data(), b.data(), common) : 0;
        return order != 0 ? order < 0 : a.size() < b.size();
    }
};

// The object that stands for one loaded bundle archive: what it offers under which paths, what each
// asset needs loaded with it, its scenes and the bundles it depends on. It owns the mounted archive.
class AssetBundle : public NamedObject
{
public:
    typedef std::multimap<core::string, AssetInfo, AssetPathLess> AssetMap;
    typedef std::pair<AssetMap::const_iterator, AssetMap::const_iterator> Range;

    enum PathFlags : int32_t
    {
        kIndexShortNames = 1,
        kIndexFileNames = 2,
        kLowerCaseLookups = 4,
    };

    AssetBundle(MemLabelId label, ObjectCreationMode mode);
    ~AssetBundle() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    bool GetFlagSlotB() const override { return true; }
    DECLARE_OBJECT_TRANSFER()

    void RebuildLookupTables();
    // Full container paths first; a name without '/' also matches file names.
    Range FindContainerEntries(const core::string& name) const;
    bool AppendAssetPreloadIDs(int32_t instanceID, dynamic_array<int32_t>& ids) const;
    bool GetSceneHash(const core::string& scenePath, core::string& fileName) const;
    void CollectScenePaths(std::vector<core::string>& paths) const;

    uint32_t m_RuntimeCompatibility;
    AssetInfo m_MainAsset;
    dynamic_array<PPtr<Object>> m_PreloadTable;
    AssetMap m_Container;
    AssetMap m_ShortNameIndex;
    AssetMap m_FileNameIndex;
    core::hash_map<int32_t, const AssetInfo*> m_AssetInfoByID;
    core::hash_map<int32_t, const Vuruz::Type*> m_AssetTypeByID;
    ArchiveStorageReader* m_ArchiveReader;
    core::string m_ArchivePath;
    bool m_ArchivePathIsCacheEntry;
    ConstantString m_AssetBundleName;
    std::vector<ConstantString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle;
    bool m_ExplicitDataLayout;
    int32_t m_PathFlags;
    core::hash_map<core::string, core::string> m_SceneHashes;

private:
    template <class TransferFunction> void TransferNames(TransferFunction& transfer);
    template <class TransferFunction> void TransferLayout(TransferFunction& transfer);
    void ReadVersion1(ConvertingReadTransfer& transfer);
    void FixPathFlags();
    // A preload range past the table is cut to it; the first such bundle says so once.
    bool ClampPreloadRange(const AssetInfo& info, int32_t& first, int32_t& count) const;
};

// Unregisters and tears the bundle down with its archive and backing data.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects, bool unmap);
// ASCII A-Z only: paths are bytes, and bundle keys are written lower case by the same rule.
core::string ToLower(const core::string& text);
