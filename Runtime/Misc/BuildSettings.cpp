#include "Runtime/Misc/BuildSettings.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StoredIdentifiers.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/Utilities/Version.h"

namespace
{
const bool s_BuildSettingsHooksSet =
    SetNativeClassHooks(TypeRecords::BuildSettings,
                        NativeClassHooks{&NativeObjectFactory<BuildSettings>,
                                         static_cast<int32_t>(sizeof(BuildSettings)), nullptr, nullptr, nullptr});

// Data older than this was built for a player whose formats this one cannot read.
const char* const kOldestCompatibleVersion = "5.0.0a1";
const char* const kAssetsPrefix = "Assets/";
const size_t kAssetsPrefixLength = 7;
const char* const kSceneExtension = ".vuruz";
const size_t kSceneExtensionLength = 6;

bool HashLess(const Hash128& a, const Hash128& b)
{
    return a.u64[0] != b.u64[0] ? a.u64[0] < b.u64[0] : a.u64[1] < b.u64[1];
}

bool ClassHashLess(const BuildSettings::ClassHash& a, const BuildSettings::ClassHash& b)
{
    if (a.first != b.first)
        return std::less<const Vuruz::Type*>()(a.first, b.first);
    return HashLess(a.second, b.second);
}

bool ScriptHashLess(const BuildSettings::ScriptHash& a, const BuildSettings::ScriptHash& b)
{
    return HashLess(a.first, b.first);
}

bool EqualIgnoringCase(const core::string& a, const core::string& b)
{
    return a.size() == b.size() && StrNICmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A class record as stored: its persistent class ID, -1 for none.
struct StoredClassID
{
    int32_t persistentID = -1;

    static const char* GetTypeString() { return "Type*"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferBasicData(persistentID);
    }
};

// A sorted table stored under the type name "map".
template <class Element> struct StoredMap
{
    std::vector<Element>* entries = nullptr;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(*entries);
    }
};

const Vuruz::Type* ResolveStoredClass(int32_t persistentID)
{
    if (persistentID == -1)
        return nullptr;
    if (const Vuruz::Type* type = Vuruz::Type::FindTypeByPersistentTypeID(persistentID))
        return type;
    return TypeManager::Get().FindTypeByPersistentTypeIDLocked(persistentID);
}

void CheckDataVersion(const core::string& versionText)
{
    Version version;
    ParseVersion(version, versionText.c_str());
    Version oldest;
    ParseVersion(oldest, kOldestCompatibleVersion);
    if (VersionLess(version, oldest))
    {
        ErrorString("Incompatible build settings.");
        // The exit's static clean-up must not run under workers still running jobs.
        StopJobWorkers();
        std::exit(1);
    }
}
} // namespace

BuildSettings::BuildSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), buildGUID{0, 0, 0, 0}, m_ReservedFlags1to7{true,  false, false, false,
                                                                                 false, false, true},
      hasShadows(true), hasSoftShadows(true), hasLocalLightShadows(true), m_ReservedFlag11(true),
      enableDynamicBatching(true), isDebugBuild(true), usesOnMouseEvents(true), hasClusterRendering(false),
      m_AuthToken(label), m_Version("1.6.0", label), m_GraphicsAPIs(label)
{
    (void)s_BuildSettingsHooksSet;
}

BuildSettings::~BuildSettings() = default;

const Vuruz::Type* BuildSettings::GetType() const
{
    return &TypeRecords::BuildSettings;
}

const Vuruz::Type* BuildSettings::GetStaticType()
{
    return &TypeRecords::BuildSettings;
}

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    m_LevelFileNames.resize(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
        m_LevelFileNames[i] = FormatString("level%d", static_cast<int>(i));
}

core::string BuildSettings::GetLevelFileNameAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_LevelFileNames.size())
        return core::string();
    return m_LevelFileNames[index];
}

core::string BuildSettings::GetScenePathAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= scenes.size())
        return core::string();
    return scenes[static_cast<size_t>(index)];
}

int32_t BuildSettings::GetSceneIndex(const core::string& nameOrPath) const
{
    if (nameOrPath.find('/') == core::string::npos)
    {
        for (size_t i = 0; i < scenes.size(); ++i)
            if (EqualIgnoringCase(DeletePathNameExtension(GetLastPathNameComponent(scenes[i])), nameOrPath))
                return static_cast<int32_t>(i);
        return -1;
    }
    for (size_t i = 0; i < scenes.size(); ++i)
        if (EqualIgnoringCase(scenes[i], nameOrPath))
            return static_cast<int32_t>(i);
    for (size_t i = 0; i < scenes.size(); ++i)
        if (EqualIgnoringCase(SceneAssetPathToName(scenes[i]), nameOrPath))
            return static_cast<int32_t>(i);
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(const Vuruz::Type* type) const
{
    // The first entry of the class: the table is ordered by class, then hash.
    const ClassHash key(type, Hash128());
    std::vector<ClassHash>::const_iterator it = std::lower_bound(
        runtimeClassHashes.begin(), runtimeClassHashes.end(), key,
        [](const ClassHash& a, const ClassHash& b) { return std::less<const Vuruz::Type*>()(a.first, b.first); });
    return it != runtimeClassHashes.end() && it->first == type ? it->second : Hash128();
}

Hash128 BuildSettings::GetScriptHash(const Hash128& key) const
{
    const ScriptHash probe(key, Hash128());
    std::vector<ScriptHash>::const_iterator it =
        std::lower_bound(scriptHashes.begin(), scriptHashes.end(), probe, &ScriptHashLess);
    return it != scriptHashes.end() && it->first == key ? it->second : Hash128();
}

void BuildSettings::SetRuntimeClassHashes(const std::vector<ClassHash>& hashes)
{
    runtimeClassHashes = hashes;
    std::sort(runtimeClassHashes.begin(), runtimeClassHashes.end(), &ClassHashLess);
}

void BuildSettings::SetScriptHashes(const std::vector<ScriptHash>& hashes)
{
    scriptHashes = hashes;
    std::stable_sort(scriptHashes.begin(), scriptHashes.end(), &ScriptHashLess);
}

template <class TransferFunction> void BuildSettings::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    transfer.Transfer(scenes, "scenes");
    transfer.Align();
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    transfer.Align();
    transfer.Transfer(enabledVRDevices, "enabledVRDevices");
    transfer.Align();
    transfer.Transfer(buildTags, "buildTags");
    transfer.Align();
    StoredGUID guid;
    guid.words = buildGUID;
    transfer.Transfer(guid, "buildGUID");

    static const char* const kReservedNames[7] = {"m_ReservedFlag1", "m_ReservedFlag2", "m_ReservedFlag3",
                                                  "m_ReservedFlag4", "m_ReservedFlag5", "m_ReservedFlag6",
                                                  "m_ReservedFlag7"};
    for (int i = 0; i < 7; ++i)
        transfer.Transfer(m_ReservedFlags1to7[i], kReservedNames[i]);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(m_ReservedFlag11, "m_ReservedFlag11");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    transfer.Align();

    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    // Data cut short is corrupt rather than old: its reader reports it and the process goes on.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        if (!transfer.GetCachedReader().IsOutOfBounds())
            CheckDataVersion(m_Version);

    // The class records go through their persistent IDs.
    typedef std::pair<StoredClassID, StoredHash128> StoredClassHash;
    // Filled for the reading kinds too, so a table the stored data lacks keeps its entries.
    std::vector<StoredClassHash> storedClassHashes;
    storedClassHashes.reserve(runtimeClassHashes.size());
    for (const ClassHash& entry : runtimeClassHashes)
    {
        StoredClassID id;
        id.persistentID = entry.first != nullptr ? entry.first->GetPersistentTypeID() : -1;
        storedClassHashes.push_back(StoredClassHash(id, StoredHash128(entry.second)));
    }
    StoredMap<StoredClassHash> classMap;
    classMap.entries = &storedClassHashes;
    transfer.Transfer(classMap, "runtimeClassHashes");
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        std::vector<ClassHash> resolved;
        resolved.reserve(storedClassHashes.size());
        for (const StoredClassHash& entry : storedClassHashes)
            resolved.push_back(ClassHash(ResolveStoredClass(entry.first.persistentID), entry.second.ToHash()));
        SetRuntimeClassHashes(resolved);
    }

    typedef std::pair<StoredHash128, StoredHash128> StoredScriptHash;
    std::vector<StoredScriptHash> storedScriptHashes;
    storedScriptHashes.reserve(scriptHashes.size());
    for (const ScriptHash& entry : scriptHashes)
        storedScriptHashes.push_back(StoredScriptHash(StoredHash128(entry.first), StoredHash128(entry.second)));
    StoredMap<StoredScriptHash> scriptMap;
    scriptMap.entries = &storedScriptHashes;
    transfer.Transfer(scriptMap, "scriptHashes");
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        std::vector<ScriptHash> read;
        read.reserve(storedScriptHashes.size());
        for (const StoredScriptHash& entry : storedScriptHashes)
            read.push_back(ScriptHash(entry.first.ToHash(), entry.second.ToHash()));
        SetScriptHashes(read);
    }

    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
    transfer.Align();
}

void BuildSettings::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void BuildSettings::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

void BuildSettings::Transfer(PPtrRemapTransfer&)
{
    // Nothing to remap: the settings hold no object references.
}

void BuildSettings::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void BuildSettings::Transfer(ConvertingReadTransfer& transfer)
{
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

template void BuildSettings::TransferFields(BinaryStreamWriteTransfer&);
template void BuildSettings::TransferFields(BinaryStreamReadTransfer&);
template void BuildSettings::TransferFields(TypeTreeGenerateTransfer&);
template void BuildSettings::TransferFields(ConvertingReadTransfer&);

BuildSettings& GetBuildSettings()
{
    return *GetBuildSettingsPtr();
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerFromContext(ManagerContext::kBuildSettings));
}

core::string SceneAssetPathToName(const core::string& path)
{
    const core::string withoutExtension = DeletePathNameExtension(path);
    if (BeginsWithCaseInsensitive(withoutExtension.c_str(), kAssetsPrefix))
        return core::string(withoutExtension.c_str() + kAssetsPrefixLength);
    return withoutExtension;
}

core::string SceneNameToAssetPath(const core::string& name)
{
    core::string path =
        BeginsWithCaseInsensitive(name.c_str(), kAssetsPrefix) ? name : ConcatStrings(kAssetsPrefix, name.c_str());
    if (!EndsWithCaseInsensitive(path.c_str(), path.size(), kSceneExtension, kSceneExtensionLength))
        path += kSceneExtension;
    return path;
}
