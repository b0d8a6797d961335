/*
 * Transfers the fields of a bundle object, builds the indexes its look-ups use, and takes a bundle
 * down. A reading transfer ends in RebuildLookupTables, which derives the name indexes and the
 * by-ID tables from m_Container, m_PreloadTable and m_PathFlags. The by-ID table holds pointers
 * into m_Container, so a change to the container has to be followed by a rebuild.
 * UnloadAssetBundle works from outside the object: it copies what it needs, destroys the object,
 * closes the streams, unmounts the reader and last disposes of the backing data.
 */
#include "Modules/AssetBundle/AssetBundle.h"
#include <algorithm>
#include <set>
#include <type_traits>
#include "Modules/AssetBundle/AssetBundleManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/AssetBundleFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"

namespace
{
const bool s_AssetBundleHooksSet = SetNativeClassHooks(
    TypeRecords::AssetBundle, NativeClassHooks{&NativeObjectFactory<AssetBundle>,
                                               static_cast<int32_t>(sizeof(AssetBundle)), nullptr, nullptr, nullptr});

constexpr int32_t kAssetBundleVersion = 3;
// Bundles were stamped from version 3 on: older ones may come from a player this one cannot read.
constexpr int32_t kFirstVersionWithCompatibility = 3;

// A stored "map" is an array of pairs; the engine keeps the multimap itself.
template <class Element> struct StoredMap
{
    std::vector<Element> items;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(items);
    }
};

typedef std::pair<core::string, AssetInfo> ContainerPair;
typedef std::pair<core::string, core::string> SceneHashPair;

// Drops the folders and the extension: "assets/ui/icon.png" gives "icon".
core::string ShortName(const core::string& path)
{
    return DeletePathNameExtension(GetLastPathNameComponent(path));
}
} // namespace

// All three path flags start set (1 + 2 + 4 = 7). Compatibility starts at 1, which
// CheckRuntimeCompatibility accepts, so a bundle made at run time is refused only after something
// sets it to 0.
AssetBundle::AssetBundle(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_RuntimeCompatibility(1), m_PreloadTable(label), m_AssetInfoByID(label),
      m_AssetTypeByID(label), m_ArchiveReader(nullptr), m_ArchivePath(kMemString), m_ArchivePathIsCacheEntry(false),
      m_IsStreamedSceneAssetBundle(false), m_ExplicitDataLayout(false), m_PathFlags(7), m_SceneHashes(kMemHashMap)
{
    (void)s_AssetBundleHooksSet;
    SetHideFlags(61);
}

AssetBundle::~AssetBundle()
{
    // The reader is the unload path's to release.
    m_SceneHashes.clear();
    for (ConstantString& dependency : m_Dependencies)
        dependency.Release();
    m_AssetBundleName.Release();
}

const Vuruz::Type* AssetBundle::GetType() const
{
    return &TypeRecords::AssetBundle;
}

const Vuruz::Type* AssetBundle::GetStaticType()
{
    return &TypeRecords::AssetBundle;
}

// The ConstantString members travel through temporary core::strings. These are filled first, so a
// write carries the current values, and are copied back only on a read. A null text travels as an
// empty string.
template <class TransferFunction> void AssetBundle::TransferNames(TransferFunction& transfer)
{
    constexpr bool reading = IsReadingTransfer<TransferFunction>::value;
    core::string name(m_AssetBundleName.c_str() != nullptr ? m_AssetBundleName.c_str() : "", kMemTempAlloc);
    transfer.Transfer(name, "m_AssetBundleName");
    std::vector<core::string> dependencies;
    for (const ConstantString& dependency : m_Dependencies)
        dependencies.emplace_back(dependency.c_str() != nullptr ? dependency.c_str() : "");
    transfer.Transfer(dependencies, "m_Dependencies");
    transfer.Align();
    if (reading)
    {
        m_AssetBundleName.AssignTextWithLength(name.c_str(), name.size(), GetMemoryLabel());
        // The old texts are released before the resize, because the slots are then assigned anew
        // and a shrinking list would drop some of them.
        for (ConstantString& dependency : m_Dependencies)
            dependency.Release();
        m_Dependencies.resize(dependencies.size());
        for (size_t i = 0; i < dependencies.size(); ++i)
            m_Dependencies[i].AssignTextWithLength(dependencies[i].c_str(), dependencies[i].size(), GetMemoryLabel());
    }
}

template <class TransferFunction> void AssetBundle::TransferLayout(TransferFunction& transfer)
{
    constexpr bool reading = IsReadingTransfer<TransferFunction>::value;
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
    // The bool travels as a 32-bit integer; on a read, anything but 0 counts as true.
    int32_t explicitLayout = m_ExplicitDataLayout ? 1 : 0;
    transfer.Transfer(explicitLayout, "m_ExplicitDataLayout");
    transfer.Transfer(m_PathFlags, "m_PathFlags");
    if (reading)
        m_ExplicitDataLayout = explicitLayout != 0;
    // Has to come after both the flags and the explicit-layout value are in place, since it
    // decides from the two together.
    FixPathFlags();

    StoredMap<SceneHashPair> hashes;
    for (const auto& entry : m_SceneHashes)
        hashes.items.emplace_back(entry.key, entry.value);
    // The table's own order is not stable: sorted keys keep written files reproducible.
    std::sort(hashes.items.begin(), hashes.items.end(),
              [](const SceneHashPair& a, const SceneHashPair& b) { return AssetPathLess()(a.first, b.first); });
    transfer.Transfer(hashes, "m_SceneHashes");
    if (reading)
    {
        // Emptied first, so scenes known before the read do not survive beside the ones just read.
        m_SceneHashes.clear();
        for (const SceneHashPair& entry : hashes.items)
            m_SceneHashes.insert(entry.first, entry.second);
    }
}

template <class TransferFunction> void AssetBundle::TransferFields(TransferFunction& transfer)
{
    constexpr bool reading = IsReadingTransfer<TransferFunction>::value;
    // Remapping touches only object references: the preload table, the container's assets and the
    // main asset. Names, flags and hashes are left alone.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        for (PPtr<Object>& reference : m_PreloadTable)
            transfer.Transfer(reference, "data");
        for (auto& entry : m_Container)
            transfer.Transfer(entry.second.asset, "asset");
        transfer.Transfer(m_MainAsset.asset, "asset");
        // The ID tables are keyed by the instance IDs of these references, so keys made before the
        // remap would no longer match.
        RebuildLookupTables();
        return;
    }
    else
    {
        NamedObject::TransferFields(transfer);
        transfer.SetVersion(kAssetBundleVersion);
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // These two values stand where the data has no such field: version 2 data skips the
            // stamp below, leaving 0, which CheckRuntimeCompatibility refuses, and version 1
            // returns before the path flags are read, leaving 7.
            m_RuntimeCompatibility = 0;
            m_PathFlags = 7;
            if (transfer.IsVersionAtMost(1))
            {
                ReadVersion1(transfer);
                FixPathFlags();
                RebuildLookupTables();
                return;
            }
        }
        transfer.Transfer(m_PreloadTable, "m_PreloadTable");
        transfer.Align();

        StoredMap<ContainerPair> container;
        // The multimap's own pairs have const keys and cannot be read into, so a vector of plain
        // pairs stands between it and the transfer.
        container.items.assign(m_Container.begin(), m_Container.end());
        transfer.Transfer(container, "m_Container");
        if (reading)
        {
            // Being a multimap, the container keeps entries with equal paths side by side, in the
            // order they were stored.
            m_Container.clear();
            for (const ContainerPair& entry : container.items)
                m_Container.insert(entry);
        }
        transfer.Transfer(m_MainAsset, "m_MainAsset");
        bool stamped = true;
        // The limit works out as 3 - 1 = 2: a converting read of version 2 or older skips the
        // field, and the other transfers always handle it.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            stamped = !transfer.IsVersionAtMost(kFirstVersionWithCompatibility - 1);
        if (stamped)
            transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
        TransferNames(transfer);
        TransferLayout(transfer);
        if (reading)
            RebuildLookupTables();
    }
}
IMPLEMENT_OBJECT_TRANSFER(AssetBundle)

void AssetBundle::ReadVersion1(ConvertingReadTransfer& transfer)
{
    // Version 1 stored a bare reference for each path and no preload range. The AssetInfo made for
    // it keeps index 0 and size 0, so AppendAssetPreloadIDs finds the asset but adds no IDs for
    // it.
    StoredMap<std::pair<core::string, PPtr<Object>>> container;
    PPtr<Object> mainAsset;
    transfer.Transfer(container, "m_Container");
    transfer.Transfer(mainAsset, "m_MainAsset");
    m_Container.clear();
    for (const auto& entry : container.items)
    {
        AssetInfo info;
        info.asset = entry.second;
        m_Container.insert(ContainerPair(entry.first, info));
    }
    m_MainAsset = AssetInfo();
    m_MainAsset.asset = mainAsset;
}

// Lower-case look-ups are forced on as soon as one of the name indexes is wanted or the layout is
// not explicit. Flags 1 become 5, for example, while flags 0 with an explicit layout stay 0 and
// keep look-ups case-sensitive.
void AssetBundle::FixPathFlags()
{
    if ((m_PathFlags & (kIndexShortNames | kIndexFileNames)) != 0 || !m_ExplicitDataLayout)
        m_PathFlags |= kLowerCaseLookups;
}

// Clears the four derived tables before filling them, so it can be run again after any change to
// the container, the preload table or the flags.
void AssetBundle::RebuildLookupTables()
{
    m_ShortNameIndex.clear();
    m_FileNameIndex.clear();
    m_AssetInfoByID.clear();
    m_AssetTypeByID.clear();
    dynamic_array<int32_t> ids(kMemTempAlloc);
    bool rangePastTable = false;
    for (const auto& entry : m_Container)
    {
        const AssetInfo& info = entry.second;
        ids.push_back(info.asset.GetInstanceID());
        if ((m_PathFlags & kIndexShortNames) != 0)
            m_ShortNameIndex.insert(ContainerPair(ShortName(entry.first), info));
        if ((m_PathFlags & kIndexFileNames) != 0)
            m_FileNameIndex.insert(ContainerPair(GetLastPathNameComponent(entry.first), info));
        // The pointer aims at the entry inside m_Container. Map nodes do not move on inserts, but
        // clearing or erasing entries leaves it dangling until the next rebuild.
        m_AssetInfoByID.insert(info.asset.GetInstanceID(), &info);
        int32_t first = 0, count = 0;
        // Only the verdict is used here; the range itself is worked out again when it is needed.
        // The verdicts are gathered so that one rebuild warns once, however many entries are out
        // of range.
        rangePastTable |= !ClampPreloadRange(info, first, count);
    }
    if (rangePastTable)
        WarningString(Format("AssetBundle '%s' lists preload ranges past its preload table of %zu entries; they are cut "
                             "to the table.",
                             GetName(), m_PreloadTable.size())
                          .c_str());
    // Without a manager the type table stays empty. The look-up before the insert means an asset
    // listed under several paths is asked for once.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        for (int32_t id : ids)
            if (m_AssetTypeByID.find(id) == m_AssetTypeByID.end())
                m_AssetTypeByID.insert(id, manager->GetSerializedClass(id));
}

// Cuts the range to the table and returns whether it fitted uncut. With 10 table entries, index 8
// and size 5 give first 8, count 2 and false; index -2 and size 5 give first 0, count 3 and false.
// A size of 0 or less gives count 0 and true, whatever the index. The sums are done in 64 bits
// because index plus size could overflow 32.
bool AssetBundle::ClampPreloadRange(const AssetInfo& info, int32_t& first, int32_t& count) const
{
    const int64_t tableSize = static_cast<int64_t>(m_PreloadTable.size());
    const int64_t begin = std::min<int64_t>(std::max<int64_t>(info.preloadIndex, 0), tableSize);
    const int64_t end = std::min<int64_t>(std::max<int64_t>(int64_t(info.preloadIndex) + info.preloadSize, begin), tableSize);
    first = static_cast<int32_t>(begin);
    count = static_cast<int32_t>(end - begin);
    return info.preloadSize <= 0 || (info.preloadIndex >= 0 && int64_t(info.preloadIndex) + info.preloadSize <= tableSize);
}

// Only the key is folded, not the stored paths: with lower-case look-ups "Assets\UI\Icon.png" is
// searched as "assets/ui/icon.png", and a container path holding capitals would not match. The
// result is a range within one of the three maps, so its ends may only be compared with each
// other.
AssetBundle::Range AssetBundle::FindContainerEntries(const core::string& name) const
{
    core::string key(name.c_str(), name.size(), kMemTempAlloc);
    const bool lower = (m_PathFlags & kLowerCaseLookups) != 0;
    // One pass over the copy: separators and, for lower-case bundles, letters.
    for (char& c : key)
    {
        if (c == '\\')
            c = '/';
        else if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const Range full = m_Container.equal_range(key);
    // A key with a slash is taken as a full path, so a miss returns the container's empty range
    // and the name indexes are not tried.
    if (full.first != full.second || key.find('/') != core::string::npos)
        return full;
    // Names without extension go first: for "assets/ui/icon.png", "icon" is found here and
    // "icon.png" in the file name index. An index whose flag is off is empty and simply never
    // matches.
    const Range shortName = m_ShortNameIndex.equal_range(key);
    if (shortName.first != shortName.second)
        return shortName;
    return m_FileNameIndex.equal_range(key);
}

// Adds to the list without clearing it or removing duplicates. True means that the asset is known,
// even if its range is empty and nothing was added.
bool AssetBundle::AppendAssetPreloadIDs(int32_t instanceID, dynamic_array<int32_t>& ids) const
{
    const auto* found = m_AssetInfoByID.FindBucket(instanceID);
    if (found == nullptr)
        return false;
    int32_t first = 0, count = 0;
    ClampPreloadRange(*found->value, first, count);
    for (int32_t i = first; i < first + count; ++i)
        ids.push_back(m_PreloadTable[i].GetInstanceID());
    return true;
}

// On a miss fileName keeps its old content.
bool AssetBundle::GetSceneHash(const core::string& scenePath, core::string& fileName) const
{
    const auto* found = m_SceneHashes.FindBucket(scenePath);
    if (found == nullptr)
        return false;
    fileName = found->value;
    return true;
}

// In a streamed scene bundle the container's keys are the scene paths. They are added to what the
// caller's list already holds; other bundles add nothing.
void AssetBundle::CollectScenePaths(std::vector<core::string>& paths) const
{
    if (!m_IsStreamedSceneAssetBundle)
        return;
    for (const auto& entry : m_Container)
        paths.push_back(entry.first);
}

// Folds letters as FindContainerEntries does, but leaves backslashes as they are.
core::string ToLower(const core::string& text)
{
    core::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects, bool unmap)
{
    GetAssetBundleManager().UnregisterAssetBundle(&bundle);
    ArchiveStorageReader* reader = bundle.m_ArchiveReader;
    // A bundle without a reader has no archive left to take down, so the call ends here with the
    // bundle unregistered but not destroyed.
    if (reader == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    // Copied now because the object, and its members with it, is destroyed further down while
    // these are still needed.
    const core::string backingPath = bundle.m_ArchivePath;
    const bool backingIsCached = bundle.m_ArchivePathIsCacheEntry;
    // Has to give the same paths that CollectStreamPaths built from this folder at load time, or
    // the streams would not be found.
    const core::string root = core::string("archive:/") + reader->GetArchiveFolder();
    std::vector<core::string> serializedFiles;
    for (const ArchiveStorageNode& node : reader->GetDirectory())
        if ((node.flags & kArchiveNodeSerializedFile) != 0)
            serializedFiles.push_back(AppendPathName(root, node.path));

    PersistentManager* persistent = GetPersistentManagerPtr();
    if (unloadAllLoadedObjects && persistent != nullptr)
        for (const core::string& path : serializedFiles)
        {
            std::set<int32_t> ids;
            persistent->GetLoadedInstanceIDsAtPath(path, ids);
            // The bundle can be among the objects of its own files. It is left out here because it
            // is destroyed separately below, with the caller's unmap choice.
            ids.erase(bundle.GetInstanceID());
            LockObjectCreation();
            // Each ID is looked up just before use, so one whose object no longer exists is passed
            // over.
            for (int32_t id : ids)
                if (Object* object = InstanceIDToObjectMap::find(id))
                    DestroySingleObject(object);
            UnlockObjectCreation();
        }

    bundle.m_ArchiveReader = nullptr;
    DestroyObjectFromInstanceID(bundle.GetInstanceID(), unmap);
    if (persistent != nullptr)
        for (const core::string& path : serializedFiles)
        {
            // Done whether or not the loaded objects were destroyed above, because the file behind
            // these IDs is going away in both cases.
            persistent->ForgetInstanceIDsOfFile(path);
            // An open stream would refuse the same bundle's next load as already loaded.
            if (persistent->IsStreamLoaded(path))
                persistent->UnloadStream(path, true);
        }
    // The reader leaves the file system only after the streams that read through it are closed,
    // and its reference is dropped last.
    AssetBundleFileSystem::Get().RemoveReader(reader);
    reader->Release();

    // An empty path means that the bundle owns no staged data, so there is nothing to dispose of.
    if (backingPath.empty())
        return;
    // A cache entry only has its use ended, while other staged data belongs to this bundle alone
    // and is deleted.
    if (backingIsCached)
        CachingManager::Get().EndUse(backingPath);
    else
        DeleteFileOrDirectory(backingPath);
}
