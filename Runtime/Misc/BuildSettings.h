#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/Hash128.h"

// How the player was built (manager slot 10): the scene list that defines build indices, the
// rendering feature switches, the version the data was made for, and the class and script hashes
// asset bundles check against this player.
class BuildSettings : public GlobalGameManager
{
public:
    typedef std::pair<const Vuruz::Type*, Hash128> ClassHash;
    typedef std::pair<Hash128, Hash128> ScriptHash;

    static constexpr int32_t kClassVersion = 2;
    static constexpr int32_t kFlagCount = 15;

    BuildSettings(MemLabelId label, ObjectCreationMode mode);
    ~BuildSettings() override;

    // Rebuilds the level file names ("level0", "level1", ...), one per scene.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    void Transfer(BinaryStreamWriteTransfer& transfer) override;
    void Transfer(BinaryStreamReadTransfer& transfer) override;
    void Transfer(PPtrRemapTransfer& transfer) override;
    void Transfer(TypeTreeGenerateTransfer& transfer) override;
    void Transfer(ConvertingReadTransfer& transfer) override;
    // The reading kinds end the process with status 1 when the data is older than "5.0.0a1".
    template <class TransferFunction> void TransferFields(TransferFunction& transfer);

    // Empty for an index outside the scene list.
    core::string GetLevelFileNameAt(int32_t index) const;
    core::string GetScenePathAt(int32_t index) const;
    // A scene name ("Menu"), a path without the extension ("scenes/menu") or a full asset path, all
    // without regard to case; -1 when the build has no such scene.
    int32_t GetSceneIndex(const core::string& nameOrPath) const;
    // All zero when the table has no entry.
    Hash128 GetRuntimeClassHash(const Vuruz::Type* type) const;
    Hash128 GetScriptHash(const Hash128& key) const;

    // Replace a table and keep it in search order.
    void SetRuntimeClassHashes(const std::vector<ClassHash>& hashes);
    void SetScriptHashes(const std::vector<ScriptHash>& hashes);
    const std::vector<ClassHash>& GetRuntimeClassHashes() const { return runtimeClassHashes; }
    const std::vector<ScriptHash>& GetScriptHashes() const { return scriptHashes; }

    // Members in declaration order, named as stored.
    std::vector<core::string> scenes;
    std::vector<core::string> m_LevelFileNames;
    std::vector<core::string> preloadedPlugins;
    std::vector<core::string> enabledVRDevices;
    std::vector<core::string> buildTags;
    uint32_t buildGUID[4];
    // Positions 1-7 and 11 are reserved: stored and carried, never used.
    bool m_ReservedFlags1to7[7];
    bool hasShadows;
    bool hasSoftShadows;
    bool hasLocalLightShadows;
    bool m_ReservedFlag11;
    bool enableDynamicBatching;
    bool isDebugBuild;
    bool usesOnMouseEvents;
    bool hasClusterRendering;
    core::string m_AuthToken;
    core::string m_Version;
    dynamic_array<int32_t> m_GraphicsAPIs;

private:
    std::vector<ClassHash> runtimeClassHashes;
    std::vector<ScriptHash> scriptHashes;
};

// The manager in slot 10. GetBuildSettings is for callers that run after start-up loaded it.
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

// "Assets/Scenes/Menu.vuruz" gives "Scenes/Menu": the extension goes, and a leading "Assets/" (in any
// case) too.
core::string SceneAssetPathToName(const core::string& path);
// "Scenes/Menu" gives "Assets/Scenes/Menu.vuruz"; a prefix or extension present in any case stays.
core::string SceneNameToAssetPath(const core::string& name);
