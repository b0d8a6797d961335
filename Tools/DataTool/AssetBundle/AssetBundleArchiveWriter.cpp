#include "Tools/DataTool/AssetBundle/AssetBundleArchiveWriter.h"
#include <cstdio>
#include <map>
#include "Modules/AssetBundle/AssetBundle.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tools/DataTool/AssetBundle/Lz4HCBlockCompressor.h"
#include "Tools/DataTool/AssetBundle/LzmaBlockCompressor.h"
#include "Tools/DataTool/PreloadData/PreloadDataWriter.h"
#include "Tools/DataTool/ScopedReferenceHook.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/TextAssets/TextAssetWriter.h"

namespace
{
constexpr int32_t kAssetBundleClassID = 142;
constexpr int64_t kFirstAssetLocalID = 2;

// References by instance ID while one file is written; placeholders of the bundle object's
// references are their local IDs in the bundle's file.
std::map<int32_t, LocalSerializedObjectIdentifier> s_References;

void StoredReferenceOf(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    const auto found = s_References.find(instanceID);
    identifier = found != s_References.end() ? found->second : LocalSerializedObjectIdentifier{0, 0};
}

class StoredReferences
{
public:
    explicit StoredReferences(std::map<int32_t, LocalSerializedObjectIdentifier> references) : m_Hook(&StoredReferenceOf)
    {
        s_References = std::move(references);
    }
    ~StoredReferences() { s_References.clear(); }

private:
    ScopedReferenceHook m_Hook;
};

// The two older layouts, which the engine class only reads.
struct StoredBundleVersion1
{
    std::string name;
    std::vector<std::pair<core::string, PPtr<Object>>> container;
    PPtr<Object> mainAsset;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        core::string text(name.c_str());
        transfer.Transfer(text, "m_Name");
        StoredPairs<std::pair<core::string, PPtr<Object>>> pairs{container};
        transfer.Transfer(pairs, "m_Container");
        transfer.Transfer(mainAsset, "m_MainAsset");
    }

    template <class Element> struct StoredPairs
    {
        std::vector<Element>& items;
        static const char* GetTypeString() { return "map"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.TransferSTLStyleArray(items);
        }
    };
};

struct StoredBundleVersion2
{
    AssetBundle* bundle;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        core::string name(bundle->GetName());
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(bundle->m_PreloadTable, "m_PreloadTable");
        transfer.Align();
        std::vector<std::pair<core::string, AssetInfo>> items(bundle->m_Container.begin(), bundle->m_Container.end());
        StoredBundleVersion1::StoredPairs<std::pair<core::string, AssetInfo>> container{items};
        transfer.Transfer(container, "m_Container");
        transfer.Transfer(bundle->m_MainAsset, "m_MainAsset");
        core::string bundleName(bundle->m_AssetBundleName.c_str() != nullptr ? bundle->m_AssetBundleName.c_str() : "");
        transfer.Transfer(bundleName, "m_AssetBundleName");
        std::vector<core::string> dependencies;
        for (const ConstantString& dependency : bundle->m_Dependencies)
            dependencies.emplace_back(dependency.c_str());
        transfer.Transfer(dependencies, "m_Dependencies");
        transfer.Align();
        transfer.Transfer(bundle->m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
        transfer.Align();
        int32_t explicitLayout = bundle->m_ExplicitDataLayout ? 1 : 0;
        transfer.Transfer(explicitLayout, "m_ExplicitDataLayout");
        transfer.Transfer(bundle->m_PathFlags, "m_PathFlags");
        std::vector<std::pair<core::string, core::string>> hashes;
        for (const auto& entry : bundle->m_SceneHashes)
            hashes.emplace_back(entry.key, entry.value);
        StoredBundleVersion1::StoredPairs<std::pair<core::string, core::string>> sceneHashes{hashes};
        transfer.Transfer(sceneHashes, "m_SceneHashes");
    }
};

template <class T> T* Make()
{
    const Vuruz::Type* type = T::GetStaticType();
    Object* object = Produce(type, type, 0, kMemTempAlloc, kCreateObjectDefault);
    if (object != nullptr)
        object->ResetFields();
    return static_cast<T*>(object);
}

bool FillBundle(AssetBundle& bundle, const AssetBundleArchiveDescription& description, std::string& error)
{
    bundle.SetName(description.bundleName.c_str());
    bundle.m_AssetBundleName.AssignText(description.bundleName.c_str(), kMemTempAlloc);
    for (const std::string& dependency : description.dependencies)
        bundle.m_Dependencies.emplace_back(dependency.c_str(), kMemTempAlloc);
    bundle.m_RuntimeCompatibility = description.runtimeCompatibility;
    bundle.m_ExplicitDataLayout = description.explicitDataLayout;
    bundle.m_PathFlags = description.pathFlags;
    const auto assetID = [](size_t index) { return static_cast<int32_t>(kFirstAssetLocalID + int64_t(index)); };
    for (size_t i = 0; i < description.assets.size(); ++i)
    {
        const AssetBundleArchiveDescription::Asset& asset = description.assets[i];
        AssetInfo info;
        info.preloadIndex = static_cast<int32_t>(bundle.m_PreloadTable.size());
        for (int32_t preload : asset.preload)
        {
            if (preload < 0 || static_cast<size_t>(preload) >= description.assets.size())
            {
                error = "asset '" + asset.path + "' preloads asset " + std::to_string(preload) + ", which is not listed";
                return false;
            }
            bundle.m_PreloadTable.push_back(PPtr<Object>(assetID(size_t(preload))));
        }
        info.preloadSize = static_cast<int32_t>(asset.preload.size());
        info.asset = PPtr<Object>(assetID(i));
        if (asset.inContainer)
            bundle.m_Container.insert(std::make_pair(core::string(asset.path.c_str()), info));
    }
    if (description.mainAsset >= 0)
    {
        if (static_cast<size_t>(description.mainAsset) >= description.assets.size())
        {
            error = "the main asset " + std::to_string(description.mainAsset) + " is not listed";
            return false;
        }
        bundle.m_MainAsset.asset = PPtr<Object>(assetID(size_t(description.mainAsset)));
    }
    bundle.m_IsStreamedSceneAssetBundle = !description.scenes.empty();
    for (const AssetBundleArchiveDescription::Scene& scene : description.scenes)
    {
        bundle.m_Container.insert(std::make_pair(core::string(scene.path.c_str()), AssetInfo()));
        if (!scene.fileName.empty())
            bundle.m_SceneHashes.insert(core::string(scene.path.c_str()), core::string(scene.fileName.c_str()));
    }
    return true;
}

} // namespace

bool MakeAssetBundleBody(const AssetBundleArchiveDescription& description, ObjectBody& body, std::string& error)
{
    AssetBundle* bundle = Make<AssetBundle>();
    if (bundle == nullptr)
    {
        error = "no AssetBundle could be made";
        return false;
    }
    bool made = FillBundle(*bundle, description, error);
    std::map<int32_t, LocalSerializedObjectIdentifier> references;
    for (size_t i = 0; i < description.assets.size(); ++i)
    {
        const int64_t localID = kFirstAssetLocalID + int64_t(i);
        references[static_cast<int32_t>(localID)] = LocalSerializedObjectIdentifier{0, localID};
    }
    if (made)
    {
        StoredReferences stored(references);
        if (description.version >= 3)
            body = MakeObjectBody(*bundle);
        else if (description.version == 2)
        {
            StoredBundleVersion2 legacy{bundle};
            body = MakeObjectBody(legacy, "AssetBundle");
        }
        else
        {
            StoredBundleVersion1 legacy;
            legacy.name = description.bundleName;
            for (const auto& entry : bundle->m_Container)
                legacy.container.emplace_back(entry.first, entry.second.asset);
            legacy.mainAsset = bundle->m_MainAsset.asset;
            body = MakeObjectBody(legacy, "AssetBundle");
        }
    }
    DeleteObject(bundle);
    return made;
}

namespace
{
bool AddBundleObject(SerializedFileWriter& writer, const AssetBundleArchiveDescription& description, std::string& error)
{
    ObjectBody body;
    return MakeAssetBundleBody(description, body, error) && writer.AddObject(1, kAssetBundleClassID, body, &error);
}

bool WriteSceneFile(const AssetBundleArchiveDescription::Scene& scene, std::vector<uint8_t>& bytes, std::string& error)
{
    std::vector<Object*> made;
    std::map<int32_t, LocalSerializedObjectIdentifier> references;
    int64_t nextLocalID = 1;
    for (const std::string& name : scene.gameObjects)
    {
        GameObject* gameObject = Make<GameObject>();
        Transform* transform = Make<Transform>();
        if (gameObject == nullptr || transform == nullptr)
        {
            error = "no game object could be made";
            return false;
        }
        gameObject->SetName(name.c_str());
        gameObject->AppendComponentPair(*transform);
        gameObject->SetActive(true);
        made.push_back(transform);
        made.push_back(gameObject);
        references[gameObject->GetInstanceID()] = LocalSerializedObjectIdentifier{0, nextLocalID++};
        references[transform->GetInstanceID()] = LocalSerializedObjectIdentifier{0, nextLocalID++};
    }
    SerializedFileWriter level;
    bool added = true;
    {
        StoredReferences stored(references);
        for (Object* object : made)
            added = added && level.AddLiveObject(references[object->GetInstanceID()].localIdentifierInFile, *object, &error);
    }
    for (Object* object : made)
        if (object->Is<GameObject>())
            static_cast<GameObject*>(object)->SetIsDestroying();
    for (Object* object : made)
        DeleteObject(object);
    if (added)
        bytes = level.Write();
    return added;
}

struct ArchiveNode
{
    std::string path;
    uint32_t flags;
    std::vector<uint8_t> bytes;
};

bool CollectNodes(const AssetBundleArchiveDescription& description, std::vector<ArchiveNode>& nodes, std::string& error)
{
    if (description.version < 1 || description.version > 3)
    {
        error = "bundle version " + std::to_string(description.version) + " is not 1, 2 or 3";
        return false;
    }
    if (description.serializedFiles)
    {
        SerializedFileWriter cab;
        for (size_t i = 0; i < description.assets.size(); ++i)
        {
            const AssetBundleArchiveDescription::Asset& asset = description.assets[i];
            if (!AddTextAsset(cab, kFirstAssetLocalID + int64_t(i), asset.name.empty() ? asset.path : asset.name,
                              asset.text, &error))
                return false;
        }
        if (description.bundleObject && !AddBundleObject(cab, description, error))
            return false;
        nodes.push_back(ArchiveNode{AssetBundleCabFileName(description), kArchiveNodeSerializedFile, cab.Write()});
        for (const AssetBundleArchiveDescription::Scene& scene : description.scenes)
        {
            const std::string stem = scene.fileName.empty()
                                         ? std::string("BuildPlayer-") + DeletePathNameExtension(GetLastPathNameComponent(scene.path.c_str())).c_str()
                                         : scene.fileName;
            ArchiveNode level{stem, kArchiveNodeSerializedFile, {}};
            if (!WriteSceneFile(scene, level.bytes, error))
                return false;
            SerializedFileWriter shared;
            if (!AddPreloadData(shared, PreloadDataDescription(), &error))
                return false;
            nodes.push_back(std::move(level));
            nodes.push_back(ArchiveNode{stem + ".sharedAssets", kArchiveNodeSerializedFile, shared.Write()});
        }
    }
    for (const AssetBundleArchiveDescription::Resource& resource : description.resources)
        nodes.push_back(ArchiveNode{resource.name, 0, std::vector<uint8_t>(resource.text.begin(), resource.text.end())});
    if (nodes.empty())
    {
        error = "the archive would hold no file";
        return false;
    }
    return true;
}

uint64_t Fnv1a(const std::string& text, uint64_t hash)
{
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}
} // namespace

std::string AssetBundleCabFileName(const AssetBundleArchiveDescription& description)
{
    if (!description.cab.empty())
        return "CAB-" + description.cab;
    char hex[33];
    std::snprintf(hex, sizeof(hex), "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a(description.bundleName, 0xcbf29ce484222325ull)),
                  static_cast<unsigned long long>(Fnv1a(description.bundleName, 0x84222325cbf29ce4ull)));
    return std::string("CAB-") + hex;
}

bool WriteAssetBundleArchive(const std::string& path, const AssetBundleArchiveDescription& description, uint32_t& crc,
                             std::string& error)
{
    std::vector<ArchiveNode> nodes;
    if (!CollectNodes(description, nodes, error))
        return false;
    if (description.compression < kCompressionNone || description.compression >= kCompressionCount)
    {
        error = "compression " + std::to_string(description.compression) + " has no code";
        return false;
    }
    const bool lz4 = description.compression == kCompressionLz4 || description.compression == kCompressionLz4HC;
    if (description.streamed && lz4)
    {
        error = "LZ4 blocks are chunked: archives have no LZ4 stream";
        return false;
    }
    ArchiveStorageCreator creator(kMemFile);
    uint32_t checksum = 0;
    bool written = creator.Begin(path.c_str(), description.blockInfoAtEnd ? kArchiveCreatorBlockInfoAtEnd
                                                                          : kArchiveCreatorBlockInfoFirst);
    if (description.compression == kCompressionLzma)
        creator.AdoptCompressor(VZ_NEW(LzmaBlockCompressor, kMemFile)());
    else if (description.compression == kCompressionLz4HC)
        creator.AdoptCompressor(VZ_NEW(Lz4HCBlockCompressor, kMemFile)());
    written = written && creator.BeginBlock(description.streamed, description.compression, description.level,
                                      description.blockSize);
    uint64_t offset = 0;
    crc = Crc32Begin();
    for (const ArchiveNode& node : nodes)
    {
        written = written && creator.AddData(node.bytes.data(), node.bytes.size()) &&
                  creator.AddNode(node.path.c_str(), node.flags, offset, node.bytes.size());
        Crc32Update(crc, node.bytes.data(), node.bytes.data() + node.bytes.size());
        offset += node.bytes.size();
    }
    crc = Crc32End(crc);
    written = written && creator.EndBlock(true) && creator.Finalize(checksum);
    if (!written)
        error = "the archive '" + path + "' could not be written (see the log)";
    return written;
}
